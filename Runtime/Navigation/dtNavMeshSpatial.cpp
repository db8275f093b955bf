// Polygon queries of the tile store by position: grid cells, box queries through the bounding-volume
// trees in batches of 32, the nearest polygon of a tile and the closest point on a polygon.
#include <cmath>

#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/dtNavMesh.h"

namespace
{
constexpr int kBatchSize = 32;

// Gathers polygons of one tile and hands them to the callback in groups. A full batch is sent only
// when the next polygon arrives, so 70 polygons go out as 32, 32 and 6, and the user must call
// `flush` at the end, even after exactly 32. The arrays are reused, so a callback must copy what
// it wants to keep.
class Batch
{
public:
    Batch(const dtMeshTile* tile, dtQueryCallback& callback) : m_Tile(tile), m_Callback(callback) {}
    void add(PolyRef reference, const dtPolygon* polygon)
    {
        if (m_Count == kBatchSize)
            flush();
        m_References[m_Count] = reference;
        m_Polygons[m_Count] = polygon;
        ++m_Count;
    }
    void flush()
    {
        if (m_Count > 0)
            m_Callback.handleBatch(m_Tile, m_References, m_Polygons, m_Count);
        m_Count = 0;
    }

private:
    const dtMeshTile* m_Tile;
    dtQueryCallback& m_Callback;
    PolyRef m_References[kBatchSize];
    const dtPolygon* m_Polygons[kBatchSize];
    int m_Count = 0;
};

// Keeps the best polygon over all batches of a search, so one object serves exactly one centre
// point.
class NearestQuery : public dtQueryCallback
{
public:
    NearestQuery(const dtNavMesh& store, const float* centre) : m_Store(store) { navCopy(m_Centre, centre); }
    void handleBatch(const dtMeshTile* tile, const PolyRef* references, const dtPolygon* const* polygons,
                     int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            // A sub-mesh without triangles leaves the point far away, so it is never kept.
            float closest[3] = {kNavFloatMax, kNavFloatMax, kNavFloatMax};
            m_Store.closestPointInTile(tile, polygons[i], m_Centre, closest);
            m_Nearest.offer(references[i], m_Centre, closest);
        }
    }

    const dtNavMesh& m_Store;
    float m_Centre[3];
    NearestPolygon m_Nearest;
};

// Rounds the lower bound of a query down to an even number: 7.6 becomes 6. Together with
// `quantiseUp` this can widen the box but not shrink it, so rounding loses no overlapping node.
uint16_t quantiseDown(float value)
{
    const float v = value < 0.0f ? 0.0f : (value > 65535.0f ? 65535.0f : value);
    return uint16_t(uint32_t(v) & 0xFFFEu);
}

// Rounds the upper bound up to an odd number: 7.6 becomes 8 and then 9. The clamp stops at 65534
// so that adding one still fits in 16 bits.
uint16_t quantiseUp(float value)
{
    const float v = value < 0.0f ? 0.0f : (value > 65534.0f ? 65534.0f : value);
    return uint16_t((uint32_t(v) + 1) | 1u);
}

float clampTo(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
} // namespace

// Cells lie in the horizontal plane, so the cell's y comes from the point's third coordinate.
// Floor is needed because a cast would round towards zero: one unit below the origin with a tile
// width of 32 must give cell -1, not 0.
void dtNavMesh::tileCellOf(const float* point, int& x, int& y) const
{
    // fmax/fmin also turn a NaN quotient into a bound, so the conversion stays defined.
    const double limit = 16777216.0;
    const double qx = std::fmin(std::fmax((point[0] - m_Params.origin[0]) / m_Params.tileWidth, -limit), limit);
    const double qy = std::fmin(std::fmax((point[2] - m_Params.origin[2]) / m_Params.tileDepth, -limit), limit);
    x = int(std::floor(qx));
    y = int(std::floor(qy));
}

void dtNavMesh::collectPolygonsInTile(const dtMeshTile* tile, const float* centre, const float* extents,
                                      dtQueryCallback& callback) const
{
    float qmin[3], qmax[3];
    navSub(qmin, centre, extents);
    navAdd(qmax, centre, extents);
    Batch batch(tile, callback);
    // A polygon's reference is made by OR-ing its index into the tile's reference.
    const PolyRef base = referenceOfTile(tile);
    const dtTileHeader* header = tile->header;

    if (tile->bvTree)
    {
        const float* tbmin = header->bmin;
        const float* tbmax = header->bmax;
        const float q = header->bvQuantFactor;
        uint16_t bmin[3], bmax[3];
        for (int i = 0; i < 3; ++i)
        {
            // Clamping to the tile's box keeps the offset from going negative before it is scaled.
            // A query beyond the box shrinks onto its face: 12 to 14 against a tile of 0 to 10
            // becomes 10 to 10 and can still match nodes there. Results are therefore candidates,
            // not exact hits.
            const float lo = clampTo(qmin[i], tbmin[i], tbmax[i]) - tbmin[i];
            const float hi = clampTo(qmax[i], tbmin[i], tbmax[i]) - tbmin[i];
            bmin[i] = quantiseDown(q * lo);
            bmax[i] = quantiseUp(q * hi);
        }
        // Walks the tree without a stack, relying on each node being followed directly by its
        // subtree. A leaf holds a polygon index; an inner node holds the negated number of nodes
        // to jump when its box is missed. At node 3 with -5, a miss continues at node 8 and a hit
        // at node 4.
        int64_t node = 0;
        const int64_t end = header->bvNodeCount;
        while (node < end)
        {
            const dtBoundsNode& n = tile->bvTree[node];
            const bool overlap = bmin[0] <= n.bmax[0] && bmax[0] >= n.bmin[0] && bmin[1] <= n.bmax[1] &&
                                 bmax[1] >= n.bmin[1] && bmin[2] <= n.bmax[2] && bmax[2] >= n.bmin[2];
            const bool leaf = n.i >= 0;
            if (leaf && overlap)
                batch.add(base | PolyRef(n.i), &tile->polys[n.i]);
            if (overlap || leaf)
                ++node;
            else
                node += -int64_t(n.i);
        }
    }
    else
    {
        // Without a tree each polygon's bounds are computed from its vertices and compared
        // unquantised. Off-mesh polygons are left out, and boxes that merely touch count as
        // overlapping.
        for (int i = 0; i < header->polyCount; ++i)
        {
            const dtPolygon* polygon = &tile->polys[i];
            if (polygon->GetType() == kPolygonOffMesh)
                continue;
            float pmin[3], pmax[3];
            navCopy(pmin, &tile->verts[polygon->verts[0] * 3]);
            navCopy(pmax, pmin);
            for (int j = 1; j < polygon->vertCount; ++j)
            {
                navMin(pmin, &tile->verts[polygon->verts[j] * 3]);
                navMax(pmax, &tile->verts[polygon->verts[j] * 3]);
            }
            bool overlap = true;
            for (int k = 0; k < 3; ++k)
                if (qmin[k] > pmax[k] || qmax[k] < pmin[k])
                    overlap = false;
            if (overlap)
                batch.add(base | PolyRef(i), polygon);
        }
    }
    // Sends the last, partly filled batch; without this call its polygons would be lost.
    batch.flush();
}

NavStatus dtNavMesh::collectPolygons(const float* centre, const float* extents, dtQueryCallback& callback) const
{
    float qmin[3], qmax[3];
    navSub(qmin, centre, extents);
    navAdd(qmax, centre, extents);
    int minx, miny, maxx, maxy;
    tileCellOf(qmin, minx, miny);
    tileCellOf(qmax, maxx, maxy);
    // Limiting the range to the cells in use keeps a huge box from looping over empty cells. If
    // the box misses them all, say cells 12 to 14 when the last is 9, the minimum exceeds the
    // maximum, the loops do not run and the result is still success.
    if (minx < m_MinCellX)
        minx = m_MinCellX;
    if (miny < m_MinCellY)
        miny = m_MinCellY;
    if (maxx > m_MaxCellX)
        maxx = m_MaxCellX;
    if (maxy > m_MaxCellY)
        maxy = m_MaxCellY;
    const dtMeshTile* tiles[32];
    // The 64-bit counters can step past any int maximum without overflowing.
    for (int64_t y = miny; y <= maxy; ++y)
        for (int64_t x = minx; x <= maxx; ++x)
        {
            const int count = tilesInCell(int(x), int(y), tiles, 32);
            for (int i = 0; i < count; ++i)
                collectPolygonsInTile(tiles[i], centre, extents, callback);
        }
    return kNavSuccess;
}

// The extents only choose which polygons are examined; the point found may lie outside the box, so
// callers that need a limit check the distance themselves, as `addRuntimeOffMeshLink` does. The
// point means something only if the returned reference is not 0.
PolyRef dtNavMesh::findNearestPolyInTile(const dtMeshTile* tile, const float* centre, const float* extents,
                                         float* nearestPoint) const
{
    NearestQuery query(*this, centre);
    collectPolygonsInTile(tile, centre, extents, query);
    if (nearestPoint)
        navCopy(nearestPoint, query.m_Nearest.point);
    return query.m_Nearest.reference;
}

void dtNavMesh::closestPointInTile(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                                   float* closest) const
{
    if (tile->header->flags & kTileFlagHeightMesh)
    {
        navSet(closest, kNavFloatMax, kNavFloatMax, kNavFloatMax);
        float best = kNavFloatMax;
        const float* v0 = &tile->verts[polygon->verts[0] * 3];
        // With this flag set, the polygon itself is split into a fan around its first vertex, so 5
        // vertices give 3 triangles. With fewer than 3 vertices the point stays at the far value.
        for (int i = 1; i + 1 < polygon->vertCount; ++i)
        {
            float candidate[3];
            closestPointOnTriangle(candidate, point, v0, &tile->verts[polygon->verts[i] * 3],
                                   &tile->verts[polygon->verts[i + 1] * 3]);
            const float d = navDistSq(point, candidate);
            if (d < best)
            {
                navCopy(closest, candidate);
                best = d;
            }
        }
        return;
    }
    // `polygon` must point into this tile's own array, because its position there selects the
    // detail mesh.
    const int ip = int(polygon - tile->polys);
    const dtDetailSubMesh& mesh = tile->detailMeshes[ip];
    float best = kNavFloatMax;
    // `closest` is written only when a triangle is found, so the caller has to fill it beforehand,
    // as `NearestQuery` does. On equal distances the earlier triangle wins.
    for (int j = 0; j < mesh.triCount; ++j)
    {
        const float* v[3];
        detailTriangleVertices(tile, polygon, mesh, j, v);
        float candidate[3];
        closestPointOnTriangle(candidate, point, v[0], v[1], v[2]);
        const float d = navDistSq(point, candidate);
        if (d < best)
        {
            navCopy(closest, candidate);
            best = d;
        }
    }
}
