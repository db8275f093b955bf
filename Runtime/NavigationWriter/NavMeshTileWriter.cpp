// Tile and tile-set writer over polygon layouts.
#include "Runtime/NavigationWriter/NavMeshTileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/NavMeshGeometry.h"

namespace
{
// Turns a polygon layout into the bytes of a navmesh tile and packs tiles into a set. Every value
// goes out through put, which appends the raw memory of its argument, so the type passed fixes the
// width and the byte order is the machine's. BuildTileBytes first works out edge codes, counts and
// the bounds tree, since the header written in front needs their sizes, and then appends the
// sections in a fixed order. BuildGridTileSet runs the whole path for a simple grid: bounds,
// layout, tile bytes, reference, set.
template <class T>
void put(std::vector<uint8_t>& out, const T& value)
{
    const size_t at = out.size();
    out.resize(at + sizeof(T));
    std::memcpy(out.data() + at, &value, sizeof(T));
}

// Quantised box of one ground polygon. The polygon index travels with the box because subdivide
// reorders the items.
struct BvItem
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int polygon;
};

// Lower bounds round down and upper bounds round up, so the stored box never gets smaller than the
// real one: with q = 100, 1.234 becomes 123 as a minimum and 124 as a maximum. Clamping comes
// before the cast because converting an out-of-range float to uint16_t is undefined.
uint16_t quantise(float v, float q, bool up)
{
    float scaled = v * q;
    scaled = up ? std::ceil(scaled) : std::floor(scaled);
    return uint16_t(std::clamp(scaled, 0.0f, 65535.0f));
}

// Writes the tree over items [imin, imax) in depth-first order, each parent before its left and
// then its right subtree. The range must hold at least one item, since an empty one would never
// reach the leaf case. n items give 2n - 1 nodes.
void subdivide(std::vector<BvItem>& items, int imin, int imax, std::vector<dtBoundsNode>& nodes)
{
    // Kept as an index, not a reference, because the recursive calls push nodes and may reallocate
    // the vector.
    const int current = int(nodes.size());
    nodes.push_back(dtBoundsNode{});
    if (imax - imin == 1)
    {
        dtBoundsNode& node = nodes[current];
        std::memcpy(node.bmin, items[imin].bmin, sizeof(node.bmin));
        std::memcpy(node.bmax, items[imin].bmax, sizeof(node.bmax));
        node.i = items[imin].polygon;
        return;
    }
    uint16_t bmin[3] = {0xFFFF, 0xFFFF, 0xFFFF}, bmax[3] = {0, 0, 0};
    for (int i = imin; i < imax; ++i)
        for (int k = 0; k < 3; ++k)
        {
            bmin[k] = std::min(bmin[k], items[i].bmin[k]);
            bmax[k] = std::max(bmax[k], items[i].bmax[k]);
        }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (bmax[k] - bmin[k] > bmax[axis] - bmin[axis])
            axis = k;
    // Sorting is by lower bound along the longest axis. The stable sort keeps the order of equal
    // items, so the same layout gives the same bytes.
    std::stable_sort(items.begin() + imin, items.begin() + imax,
                     [axis](const BvItem& a, const BvItem& b) { return a.bmin[axis] < b.bmin[axis]; });
    const int split = imin + (imax - imin) / 2;
    subdivide(items, imin, split, nodes);
    subdivide(items, split, imax, nodes);
    dtBoundsNode& node = nodes[current];
    std::memcpy(node.bmin, bmin, sizeof(bmin));
    std::memcpy(node.bmax, bmax, sizeof(bmax));
    // A leaf holds a polygon index of 0 or more; an inner node holds the negated size of its
    // subtree, itself included, which is the distance to the next node outside it. For three items
    // the root gets -5, and its right child, with two leaves, gets -3.
    node.i = -(int(nodes.size()) - current);
}
} // namespace

void CellBounds(const dtMeshParams& params, int x, int y, float minY, float maxY, TileLayout& layout)
{
    layout.x = x;
    layout.y = y;
    // The upper bound uses the same expression as the lower bound of the next cell, so
    // neighbouring tiles agree exactly on their common border. With origin 0 and width 10, cell 2
    // spans 20 to 30.
    layout.bmin = {params.origin[0] + x * params.tileWidth, minY, params.origin[2] + y * params.tileDepth};
    layout.bmax = {params.origin[0] + (x + 1) * params.tileWidth, maxY, params.origin[2] + (y + 1) * params.tileDepth};
}

// The sections follow each other without gaps: header, vertices, polygons, link space, detail
// meshes, detail vertices, detail triangles, bounds nodes, off-mesh links. The header holds the
// counts, so a change to what a section writes needs the same change in its count.
std::vector<uint8_t> BuildTileBytes(const TileLayout& layout)
{
    const int groundCount = int(layout.polys.size());
    const int linkCount = int(layout.offMeshLinks.size());
    // Each off-mesh link adds its two end points behind the layout's own vertices.
    const int vertCount = int(layout.verts.size()) + 2 * linkCount;

    // Edge codes: shared edges first, then portals on the tile border.
    std::vector<std::array<uint16_t, kMaxPolygonVertices>> codes(groundCount);
    int edgeCount = 0, portalCount = 0;
    for (int p = 0; p < groundCount; ++p)
    {
        const std::vector<uint16_t>& v = layout.polys[p].verts;
        const int n = int(v.size());
        codes[p].fill(0);
        edgeCount += n;
        for (int e = 0; e < n; ++e)
        {
            const uint16_t a = v[e], b = v[(e + 1) % n];
            for (int q = 0; q < groundCount && !codes[p][e]; ++q)
            {
                if (q == p)
                    continue;
                const std::vector<uint16_t>& w = layout.polys[q].verts;
                // Polygons with the same winding run along a common edge in opposite directions,
                // so edge a-b is looked up as b-a. The match is by vertex index, so two vertices
                // at the same position but with different indices do not connect.
                for (size_t f = 0; f < w.size(); ++f)
                    if (w[f] == b && w[(f + 1) % w.size()] == a)
                    {
                        // Stored plus one, because 0 means that no neighbour was found. The first
                        // matching polygon wins, as the outer loop stops once the code is set.
                        codes[p][e] = uint16_t(q + 1);
                        break;
                    }
            }
            if (!codes[p][e])
            {
                // Only edges without a neighbour inside the tile are tested against the border. An
                // edge that gets 0 here as well keeps code 0.
                codes[p][e] = portalCodeOfBorderEdge(layout.verts[a].data(), layout.verts[b].data(), layout.bmin.data(),
                                                     layout.bmax.data());
                if (codes[p][e])
                    ++portalCount;
            }
        }
    }

    int detailVertCount = 0, detailTriCount = 0;
    for (const LayoutPolygon& polygon : layout.polys)
    {
        // A fan over n corners has n - 2 triangles and needs no extra points. This count has to
        // agree with the sub-meshes and triangles written below.
        if (polygon.detailTris.empty())
            detailTriCount += int(polygon.verts.size()) - 2;
        else
        {
            detailVertCount += int(polygon.detailVerts.size());
            detailTriCount += int(polygon.detailTris.size());
        }
    }
    // A portal edge counts four times in all, once as an edge and three times more. One square
    // with two portal edges and one off-mesh link gives 4 + 6 + 4 = 14.
    const int linkCapacity = edgeCount + 3 * portalCount + 4 * linkCount;

    std::vector<dtBoundsNode> nodes;
    // The tree covers ground polygons only; off-mesh links never enter it. Without it the header's
    // node count is 0 and the section is empty.
    if (layout.bvTree && groundCount > 0)
    {
        std::vector<BvItem> items(groundCount);
        for (int p = 0; p < groundCount; ++p)
        {
            float pmin[3], pmax[3];
            navCopy(pmin, layout.verts[layout.polys[p].verts[0]].data());
            navCopy(pmax, pmin);
            for (uint16_t index : layout.polys[p].verts)
            {
                navMin(pmin, layout.verts[index].data());
                navMax(pmax, layout.verts[index].data());
            }
            for (int k = 0; k < 3; ++k)
            {
                // Taken relative to the tile's lower corner, so the 16-bit range is spent on the
                // tile's extent and not on world coordinates.
                items[p].bmin[k] = quantise(pmin[k] - layout.bmin[k], layout.bvQuantFactor, false);
                items[p].bmax[k] = quantise(pmax[k] - layout.bmin[k], layout.bvQuantFactor, true);
            }
            items[p].polygon = p;
        }
        subdivide(items, 0, groundCount, nodes);
    }

    dtTileHeader header{};
    header.magic = kTileMagic;
    header.version = kTileVersion;
    header.x = layout.x;
    header.y = layout.y;
    header.layer = layout.layer;
    header.reserved = layout.reserved;
    header.polyCount = groundCount + linkCount;
    header.vertCount = vertCount;
    header.linkCapacity = linkCapacity;
    header.detailMeshCount = groundCount;
    header.detailVertCount = detailVertCount;
    header.detailTriCount = detailTriCount;
    header.bvNodeCount = int(nodes.size());
    header.offMeshLinkCount = linkCount;
    header.offMeshBase = groundCount;
    header.flags = layout.heightMesh ? kTileFlagHeightMesh : 0;
    header.walkableHeight = layout.walkableHeight;
    header.walkableRadius = layout.walkableRadius;
    header.walkableClimb = layout.walkableClimb;
    navCopy(header.bmin, layout.bmin.data());
    navCopy(header.bmax, layout.bmax.data());
    header.bvQuantFactor = layout.bvQuantFactor;

    std::vector<uint8_t> out;
    put(out, header);
    for (const LayoutPoint& v : layout.verts)
        put(out, v);
    for (const LayoutOffMeshLink& link : layout.offMeshLinks)
    {
        put(out, link.start);
        put(out, link.end);
    }
    for (int p = 0; p < groundCount; ++p)
    {
        dtPolygon polygon{};
        polygon.firstLink = kNullLink;
        const LayoutPolygon& source = layout.polys[p];
        for (size_t k = 0; k < source.verts.size(); ++k)
        {
            polygon.verts[k] = source.verts[k];
            polygon.neis[k] = codes[p][k];
        }
        polygon.vertCount = uint8_t(source.verts.size());
        polygon.areaAndType = source.area & 0x3F;
        polygon.areaMask = source.enabled ? (1u << (source.area & 31)) : 0u;
        put(out, polygon);
    }
    for (int i = 0; i < linkCount; ++i)
    {
        dtPolygon polygon{};
        polygon.firstLink = kNullLink;
        // Matches the order in which the end points were written: with 10 layout vertices, link 1
        // starts at vertex 12 and ends at vertex 13.
        polygon.verts[0] = uint16_t(layout.verts.size() + 2 * i);
        polygon.verts[1] = uint16_t(layout.verts.size() + 2 * i + 1);
        polygon.vertCount = 2;
        // The low six bits carry the area and the two above them the polygon type.
        polygon.areaAndType = uint8_t((layout.offMeshLinks[i].area & 0x3F) | (kPolygonOffMesh << 6));
        polygon.areaMask = 1u << (layout.offMeshLinks[i].area & 31);
        put(out, polygon);
    }
    // Only space for the links, 12 zero bytes for each; every polygon starts with kNullLink as its
    // first link.
    out.resize(out.size() + 12 * size_t(linkCapacity), 0);
    uint32_t vertBase = 0, triBase = 0;
    for (const LayoutPolygon& polygon : layout.polys)
    {
        dtDetailSubMesh mesh{};
        // Running totals of the sub-meshes before this one, so each polygon finds its own run in
        // the common detail arrays.
        mesh.vertBase = vertBase;
        mesh.triBase = triBase;
        if (polygon.detailTris.empty())
        {
            mesh.vertCount = 0;
            mesh.triCount = uint16_t(polygon.verts.size() - 2);
        }
        else
        {
            mesh.vertCount = uint16_t(polygon.detailVerts.size());
            mesh.triCount = uint16_t(polygon.detailTris.size());
        }
        vertBase += mesh.vertCount;
        triBase += mesh.triCount;
        put(out, mesh);
    }
    for (const LayoutPolygon& polygon : layout.polys)
        for (const LayoutPoint& v : polygon.detailVerts)
            put(out, v);
    for (const LayoutPolygon& polygon : layout.polys)
    {
        if (polygon.detailTris.empty())
        {
            for (size_t k = 0; k + 2 < polygon.verts.size(); ++k)
            {
                // Every triangle of the fan starts at corner 0: a square gives 0, 1, 2 and 0, 2,
                // 3.
                const uint16_t tri[4] = {0, uint16_t(k + 1), uint16_t(k + 2), 0};
                put(out, tri);
            }
        }
        else
        {
            for (const std::array<uint8_t, 3>& t : polygon.detailTris)
            {
                const uint16_t tri[4] = {t[0], t[1], t[2], 0};
                put(out, tri);
            }
        }
    }
    for (const dtBoundsNode& node : nodes)
        put(out, node);
    for (int i = 0; i < linkCount; ++i)
    {
        const LayoutOffMeshLink& source = layout.offMeshLinks[i];
        dtTileOffMeshLink link{};
        navCopy(&link.pos[0], source.start.data());
        navCopy(&link.pos[3], source.end.data());
        link.radius = source.radius;
        link.costOverride = source.costOverride;
        // Off-mesh polygons were written right after the ground polygons, so link i belongs to
        // polygon groundCount + i.
        link.poly = uint16_t(groundCount + i);
        link.flags = source.twoWay ? kOffMeshTwoWay : 0;
        link.side = sideOfPointOutsideBox(source.end.data(), layout.bmin.data(), layout.bmax.data());
        link.userId = source.userId;
        put(out, link);
    }
    return out;
}

// From the top, the reference holds the salt, the tile index and the polygon index, here 0. With 4
// tiles and 100 polygons the fields take 2 and 7 bits, so index 3 gives 512 + 384 = 896.
uint32_t FirstTileReference(const dtMeshParams& params, int index)
{
    // The smallest r for which 2 to the power r is at least v: 100 gives 7, and 1 gives 0.
    auto bits = [](uint32_t v)
    {
        uint32_t p = 1, r = 0;
        while (p < v)
        {
            p <<= 1;
            ++r;
        }
        return r;
    };
    // A store of a single tile would get no tile bits, so the field is kept at least one bit wide.
    uint32_t tileBits = bits(uint32_t(params.maxTiles));
    if (tileBits == 0)
        tileBits = 1;
    const uint32_t polyBits = bits(uint32_t(params.maxPolys));
    return (1u << (tileBits + polyBits)) | (uint32_t(index) << polyBits);
}

std::vector<uint8_t> BuildTileSet(const dtMeshParams& params, const std::vector<TileSetEntry>& entries)
{
    std::vector<uint8_t> out;
    put(out, kTileSetMagic);
    put(out, kTileSetVersion);
    // The casts to int32_t here and below fix the width in the file, as size_t differs between
    // platforms.
    put(out, int32_t(entries.size()));
    put(out, params);
    for (const TileSetEntry& entry : entries)
    {
        put(out, entry.reference);
        put(out, int32_t(entry.data.size()));
        out.insert(out.end(), entry.data.begin(), entry.data.end());
    }
    return out;
}

std::vector<uint8_t> BuildGridTileSet(int n, const std::vector<uint8_t>& blocked, std::vector<std::pair<int, int>>* cells)
{
    if (n < 1 || n > 256 || blocked.size() != size_t(n) * size_t(n))
        return {};
    dtMeshParams params{};
    params.tileWidth = float(n);
    params.tileDepth = float(n);
    params.maxTiles = 1;
    // Sized for the full grid and not for the open cells, so the reference does not change with
    // the mask.
    params.maxPolys = n * n;
    TileLayout layout;
    CellBounds(params, 0, 0, -1.0f, 1.0f, layout);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            layout.verts.push_back({float(x), 0.0f, float(z)});
    auto corner = [&](int x, int z) { return uint16_t(z * (n + 1) + x); };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            if (!blocked[size_t(z) * size_t(n) + size_t(x)])
            {
                // Appended together with the polygon, so entry i is the cell of polygon i if the
                // vector came in empty; it is not cleared here.
                if (cells != nullptr)
                    cells->push_back({x, z});
                LayoutPolygon polygon;
                // With n = 3, cell (0, 0) has corners 0, 4, 5, 1 and cell (1, 0) has 1, 5, 6, 2.
                // The first runs 5 to 1 and the second 1 to 5, which is the reversed edge the
                // neighbour search looks for.
                polygon.verts = {corner(x, z), corner(x, z + 1), corner(x + 1, z + 1), corner(x + 1, z)};
                layout.polys.push_back(polygon);
            }
    layout.bvTree = true;
    return BuildTileSet(params, {{FirstTileReference(params, 0), BuildTileBytes(layout)}});
}
