// Writes navmesh tiles and tile sets from simple polygon layouts, for tests and content: neighbours and
// border portals are found from the shared edges and the tile bounds, detail meshes are polygon fans
// unless given, and a bounding-volume tree is built on request.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "Runtime/Navigation/NavMeshTypes.h"

typedef std::array<float, 3> LayoutPoint;

struct LayoutPolygon
{
    std::vector<uint16_t> verts; // 3 to 6 indices into TileLayout::verts, in the tile winding
    uint8_t area = 0;
    bool enabled = true; // false writes area mask 0
    // Optional detail mesh: extra points and triangles whose indices name polygon vertices first, then
    // the extra points. Without them the polygon is written as a fan.
    std::vector<LayoutPoint> detailVerts;
    std::vector<std::array<uint8_t, 3>> detailTris;
};

struct LayoutOffMeshLink
{
    LayoutPoint start;
    LayoutPoint end;
    float radius = 0.5f;
    bool twoWay = true;
    uint8_t area = 2;
    uint32_t userId = 0;
    float costOverride = -1.0f;
};

struct TileLayout
{
    int x = 0;
    int y = 0;
    int layer = 0;
    LayoutPoint bmin{};
    LayoutPoint bmax{};
    std::vector<LayoutPoint> verts;
    std::vector<LayoutPolygon> polys;
    std::vector<LayoutOffMeshLink> offMeshLinks;
    float walkableHeight = 2.0f;
    float walkableRadius = 0.5f;
    float walkableClimb = 0.5f;
    bool heightMesh = false;
    bool bvTree = false;
    float bvQuantFactor = 100.0f;
    uint32_t reserved = 0;
};

struct TileSetEntry
{
    uint32_t reference; // 0 writes an empty entry
    std::vector<uint8_t> data;
};

// Tile bounds of grid cell (x, y) with the given height range.
void CellBounds(const dtMeshParams& params, int x, int y, float minY, float maxY, TileLayout& layout);

std::vector<uint8_t> BuildTileBytes(const TileLayout& layout);
// The reference a freshly initialised store gives the tile in slot `index` (salt 1).
uint32_t FirstTileReference(const dtMeshParams& params, int index);
std::vector<uint8_t> BuildTileSet(const dtMeshParams& params, const std::vector<TileSetEntry>& entries);

// One tile of n x n unit squares on the x-z plane at height 0, with a bounding-volume tree: the open cells
// (blocked[z * n + x] == 0) in row order as polygons 0, 1, ...; neighbouring squares share their corners.
// The cells of the polygons go to `cells` when given. Empty for n outside 1..256 or a mask of another size.
std::vector<uint8_t> BuildGridTileSet(int n, const std::vector<uint8_t>& blocked,
                                      std::vector<std::pair<int, int>>* cells = nullptr);
