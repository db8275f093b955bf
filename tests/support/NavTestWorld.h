// Navmesh worlds the navigation tests share, written with the project's tile writer.
//
// Path world: tiles 10 x 10 on the x-z plane at height 0; references are 64 | tile << 4 | polygon.
//   tile 0, cell (0,0): T0 = x 0..10, z 0..7.5.
//   tile 1, cell (1,0): a wall block x 12.5..15, z 0..7.5 with a way round it over the top:
//     P0a x 10..12.5 z 0..7.5, P0b x 10..12.5 z 7.5..10, P1 x 12.5..15 z 7.5..10,
//     P2b x 15..20 z 7.5..10, P2a x 15..20 z 0..7.5, and a baked two-way off-mesh link
//     (polygon 5) from (19, 0, 1) in P2a to (23, 0, 1) in tile 2.
//   tile 2, cell (2,0): two islands that do not reach the border: I1 x 22..26 z 0..4 (reached by the
//     link), I2 x 22..26 z 6.5..10 (reached by nothing).
#pragma once

#include <utility>
#include <vector>

#include "Runtime/NavigationWriter/NavMeshTileWriter.h"

namespace navtest
{
constexpr uint32_t kT0 = 64;
constexpr uint32_t kP0a = 80, kP0b = 81, kP1 = 82, kP2b = 83, kP2a = 84, kLinkPoly = 85;
constexpr uint32_t kI1 = 96, kI2 = 97;

inline dtMeshParams PathWorldParams()
{
    dtMeshParams params{};
    params.tileWidth = 10.0f;
    params.tileDepth = 10.0f;
    params.maxTiles = 4;
    params.maxPolys = 16;
    return params;
}

// Adds an axis-aligned quad x0..x1, z0..z1 at height y, in the tile winding.
inline void AddQuad(TileLayout& layout, float x0, float z0, float x1, float z1, float y = 0.0f, uint8_t area = 0)
{
    const uint16_t base = uint16_t(layout.verts.size());
    layout.verts.push_back({x0, y, z0});
    layout.verts.push_back({x0, y, z1});
    layout.verts.push_back({x1, y, z1});
    layout.verts.push_back({x1, y, z0});
    LayoutPolygon polygon;
    polygon.verts = {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 3)};
    polygon.area = area;
    layout.polys.push_back(polygon);
}

inline TileLayout PathWorldTile0()
{
    TileLayout layout;
    CellBounds(PathWorldParams(), 0, 0, -1.0f, 1.0f, layout);
    AddQuad(layout, 0, 0, 10, 7.5f);
    return layout;
}

inline TileLayout PathWorldTile1()
{
    TileLayout layout;
    CellBounds(PathWorldParams(), 1, 0, -1.0f, 1.0f, layout);
    layout.verts = {{10, 0, 0},    {10, 0, 7.5f}, {10, 0, 10}, {12.5f, 0, 0}, {12.5f, 0, 7.5f}, {12.5f, 0, 10},
                    {15, 0, 7.5f}, {15, 0, 10},   {15, 0, 0},  {20, 0, 0},    {20, 0, 7.5f},    {20, 0, 10}};
    const std::vector<std::vector<uint16_t>> polys = {
        {0, 1, 4, 3}, {1, 2, 5, 4}, {4, 5, 7, 6}, {6, 7, 11, 10}, {8, 6, 10, 9}};
    for (const auto& verts : polys)
    {
        LayoutPolygon polygon;
        polygon.verts = verts;
        layout.polys.push_back(polygon);
    }
    LayoutOffMeshLink link;
    link.start = {19, 0, 1};
    link.end = {23, 0, 1};
    link.radius = 0.5f;
    link.twoWay = true;
    link.area = 2;
    link.userId = 77;
    layout.offMeshLinks.push_back(link);
    return layout;
}

inline TileLayout PathWorldTile2()
{
    TileLayout layout;
    CellBounds(PathWorldParams(), 2, 0, -1.0f, 1.0f, layout);
    AddQuad(layout, 22, 0, 26, 4);
    AddQuad(layout, 22, 6.5f, 26, 10);
    return layout;
}

// Tile 0 a square x 0..10, z 0..10; tile 1 one quad x 10..20, z 2.5..7.5 meeting the middle half of
// tile 0's x = 10 edge (the link spans 63..191 of that edge, which runs from (10, 10) to (10, 0)).
inline std::vector<TileLayout> PartialBorderTiles()
{
    const dtMeshParams params = PathWorldParams();
    TileLayout wide, narrow;
    CellBounds(params, 0, 0, -1, 1, wide);
    AddQuad(wide, 0, 0, 10, 10);
    CellBounds(params, 1, 0, -1, 1, narrow);
    AddQuad(narrow, 10, 2.5f, 20, 7.5f);
    return {wide, narrow};
}

// One tile of n x n unit squares on the x-z plane at height 0, the open cells (those `blocked` refuses)
// in row order as polygons 0, 1, ...; neighbouring squares share their corners. With a bounding-volume
// tree. The cells of the polygons go to `cells` when given.
template <class Blocked>
inline std::vector<uint8_t> GridTileSet(int n, Blocked blocked, std::vector<std::pair<int, int>>* cells = nullptr)
{
    std::vector<uint8_t> mask(size_t(n) * size_t(n), 0);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            mask[size_t(z) * size_t(n) + size_t(x)] = blocked(x, z) ? 1 : 0;
    return BuildGridTileSet(n, mask, cells);
}

inline std::vector<uint8_t> PathWorldTileSet()
{
    const dtMeshParams params = PathWorldParams();
    return BuildTileSet(params, {{FirstTileReference(params, 0), BuildTileBytes(PathWorldTile0())},
                                 {FirstTileReference(params, 1), BuildTileBytes(PathWorldTile1())},
                                 {FirstTileReference(params, 2), BuildTileBytes(PathWorldTile2())}});
}
} // namespace navtest
