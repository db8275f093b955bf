// dtNavMeshQuery: the questions asked of a navmesh above the tile store — nearest polygon, closest
// points, heights, portals and costs, the sliced path search, straight paths and the local surface
// walks. A query object holds search memory and one sliced search's state: one thread at a time.
#pragma once

#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/NavMeshTypes.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNodePool.h"

// Area costs (index = area) and the area mask a polygon must meet.
struct dtQueryFilter
{
    float areaCost[32];
    uint32_t areaMask;

    dtQueryFilter()
    {
        for (float& c : areaCost)
            c = 1.0f;
        areaMask = 0xFFFFFFFFu;
    }
    bool passes(const dtPolygon* polygon) const { return (polygon->areaMask & areaMask) != 0; }
    float costOfArea(unsigned area) const { return areaCost[area & 31]; }
};

// The height hook of a query: how high the ground is under a point of a ground polygon.
class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() = default;
    virtual NavStatus heightAt(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                               float* height) const = 0;
};

enum StraightPathFlags : uint8_t
{
    kStraightPathStart = 1,
    kStraightPathEnd = 2,
    kStraightPathOffMeshLink = 4,
};

class dtNavMeshQuery
{
public:
    dtNavMeshQuery() = default;
    ~dtNavMeshQuery() = default;
    dtNavMeshQuery(const dtNavMeshQuery&) = delete;
    dtNavMeshQuery& operator=(const dtNavMeshQuery&) = delete;

    bool init(const dtNavMesh* store, int nodeCount);
    const dtNavMesh* store() const { return m_Store; }
    void setHeightQuery(const dtHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const dtHeightQuery* heightQuery() const { return m_HeightQuery; }
    // The search nodes of the last sliced search (for debugging views of it).
    const dtSearchNodePool& mainPool() const { return m_MainPool; }

    // Core.
    NavStatus findNearestPoly(const float* centre, const float* extents, const dtQueryFilter& filter,
                              PolyRef* reference, float* nearestPoint) const;
    bool passesFilter(PolyRef reference, const dtQueryFilter& filter) const;
    float polygonCost(const dtQueryFilter& filter, PolyRef reference) const;
    NavStatus closestPointOnPolygon(PolyRef reference, const float* point, float* closest) const;
    NavStatus closestPointOnPolygonEdge(PolyRef reference, const float* point, float* closest) const;
    NavStatus polygonHeight(PolyRef reference, const float* point, float* height) const;
    NavStatus portalBetween(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType,
                            uint8_t* toType) const;

    // Sliced path search.
    NavStatus startSlicedSearch(PolyRef start, PolyRef end, const float* startPosition, const float* endPosition,
                                const dtQueryFilter* filter);
    NavStatus stepSlicedSearch(int budget, int* iterationsDone);
    NavStatus finishSlicedSearch(PolyRef* path, int* count, int capacity);
    NavStatus finishSlicedSearchPartial(const PolyRef* existing, int existingCount, PolyRef* path, int* count,
                                        int capacity);

    // Straight path.
    NavStatus buildStraightPath(const float* startPosition, const float* endPosition, const PolyRef* path,
                                int pathCount, float* points, uint8_t* flags, PolyRef* references, int* count,
                                int capacity) const;

    // Surface queries.
    NavStatus slideAlongSurface(PolyRef start, const float* startPosition, const float* endPosition,
                                const dtQueryFilter& filter, float* resultPosition, PolyRef* visited, int* visitedCount,
                                int capacity) const;
    NavStatus castRay(PolyRef start, const float* startPosition, const float* endPosition, const dtQueryFilter& filter,
                      float* t, float* hitPoint, float* hitNormal, PolyRef* path, int* pathCount, int capacity) const;
    NavStatus walkCost(PolyRef start, const float* startPosition, const float* endPosition, const dtQueryFilter& filter,
                       float* t, float* hitNormal, uint32_t* lastAreaMask, float* cost, float* height) const;
    NavStatus collectNearbyPolygons(PolyRef start, const float* centre, float radius, const dtQueryFilter& filter,
                                    PolyRef* references, PolyRef* parents, int* count, int capacity) const;
    NavStatus polygonWallSegments(PolyRef reference, const dtQueryFilter& filter, float* segments, PolyRef* references,
                                  int* count, int capacity) const;

    // The ground-polygon closest point (x, z on the polygon, height corrected).
    void groundClosestPoint(const dtMeshTile* tile, const dtPolygon* polygon, PolyRef reference, const float* point,
                            float* closest) const;

private:
    struct SlicedState
    {
        NavStatus status = 0;
        dtSearchNode* bestNode = nullptr;
        float bestHeuristic = 0.0f;
        PolyRef start = 0;
        PolyRef end = 0;
        float startPosition[3] = {0, 0, 0};
        float endPosition[3] = {0, 0, 0};
        const dtQueryFilter* filter = nullptr;
    };

    bool resolveAny(PolyRef reference, const dtMeshTile** tile, const dtPolygon** polygon) const;
    // The bodies of closestPointOnPolygon, polygonHeight and portalBetween for references already resolved.
    void closestPointOnResolved(const dtMeshTile* tile, const dtPolygon* polygon, PolyRef reference, const float* point,
                                float* closest) const;
    NavStatus heightOnPolygon(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                              float* height) const;
    // The portal of A's given link to B, both baked.
    NavStatus portalOfLink(const dtMeshTile* fromTile, const dtPolygon* fromPoly, PolyRef from, const dtPolyLink& link,
                           const dtMeshTile* toTile, const dtPolygon* toPoly, float* left, float* right) const;
    NavStatus bakedPortal(const dtMeshTile* fromTile, const dtPolygon* fromPoly, PolyRef from, const dtMeshTile* toTile,
                          const dtPolygon* toPoly, PolyRef to, float* left, float* right) const;
    // A portal with a runtime off-mesh link on either side (the link's polygon is null).
    NavStatus runtimePortal(const dtMeshTile* fromTile, const dtPolygon* fromPoly, PolyRef from,
                            const dtPolygon* toPoly, PolyRef to, float* left, float* right, uint8_t* fromType,
                            uint8_t* toType) const;
    // The 3D distance from `point` to the closest point of a resolved baked polygon (closestPointOnPolygon).
    float distanceToResolved(const dtMeshTile* tile, const dtPolygon* polygon, PolyRef reference,
                             const float* point) const;
    // polygonCost of a baked polygon already resolved.
    float bakedPolygonCost(const dtQueryFilter& filter, PolyRef reference, const dtPolygon* polygon) const
    {
        return polygon->GetType() == kPolygonOffMesh ? polygonCost(filter, reference)
                                                     : filter.costOfArea(polygon->GetArea());
    }
    // The node being expanded, the same for every link out of it.
    struct Expansion
    {
        dtSearchNode* node;
        const dtMeshTile* tile;
        const dtPolygon* polygon; // null for a runtime off-mesh link
        PolyRef reference;
        PolyRef parent;
        float cost; // of crossing the polygon
        // The crossing cost and the node's cost are finite, the first positive, and the node is not the
        // start: see expandLink.
        bool stepNeverCheaper;
    };
    // `link`: the baked link to the neighbour, null for a runtime one.
    void expandLink(const Expansion& from, PolyRef neighbour, const dtPolyLink* link);
    // The rest of expandLink: a neighbour not reached in this call, the start or the end. `next` is its
    // node when it has one.
    void reachNeighbour(const Expansion& from, PolyRef neighbour, const dtPolyLink* link, dtSearchNode* next);
    // Stores the cheaper way to `next` through `node` and queues `next` (again).
    void reopenNode(dtSearchNode* node, dtSearchNode* next, float cost, float total);
    int writePathFrom(dtSearchNode* node, PolyRef* path, int capacity, NavStatus& detail) const;
    // Writes the path (the start alone when start equals end), resets the state, returns success.
    NavStatus finishPath(dtSearchNode* last, PolyRef* path, int* count, int capacity, NavStatus detail);

    const dtNavMesh* m_Store = nullptr;
    const dtHeightQuery* m_HeightQuery = nullptr;
    SlicedState m_Sliced;
    uint32_t m_HeuristicStamp = 0; // advanced by every step call; see dtSearchNode::heuristicStamp
    // mutable: the local searches of const queries use the small pool as scratch.
    mutable dtSearchNodePool m_SmallPool;
    dtSearchNodePool m_MainPool;
    dtOpenList m_OpenList;
    bool m_HasMainPool = false;
};

dtNavMeshQuery* createNavMeshQuery(const dtNavMesh* store, int nodeCount);
void destroyNavMeshQuery(dtNavMeshQuery* query);

// Inline below: the path search works these out for every polygon it reaches.

// The nearest point of a polygon's boundary to `point` from its n vertices, when the point lies outside in
// 2D (false), else the point itself (true). N > 0 fixes the count at compile time so that the edge loop
// unrolls; the work and its order are the same.
template <int N>
inline bool navBoundaryClosestPointOf(const float* const* v, int n, const float* point, float* closest)
{
    if (N > 0)
        n = N;
    float distances[kMaxPolygonVertices];
    float t[kMaxPolygonVertices];
    const bool inside = edgeDistances2DOf(
        point, [v](int i) { return v[i]; }, n, distances, t);
    if (inside)
    {
        navCopy(closest, point);
        return true;
    }
    int best = 0;
    for (int i = 1; i < n; ++i)
        if (distances[i] < distances[best])
            best = i;
    navLerp(closest, v[best], v[best + 1 < n ? best + 1 : 0], t[best]);
    return false;
}

// The boundary point of navBoundaryClosestPointOf for a polygon of 3 to kMaxPolygonVertices vertices.
inline bool navBoundaryClosestPointOfVertices(const float* const* v, int nv, const float* point, float* closest)
{
    switch (nv)
    {
    case 3:
        return navBoundaryClosestPointOf<3>(v, nv, point, closest);
    case 4:
        return navBoundaryClosestPointOf<4>(v, nv, point, closest);
    default:
        return navBoundaryClosestPointOf<0>(v, nv, point, closest);
    }
}

// The nearest point of a polygon's boundary when the point lies outside it in 2D, else the point itself.
inline bool navBoundaryClosestPoint(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                                    float* closest)
{
    // Tiles are checked to hold at most kMaxPolygonVertices vertices per polygon.
    const int nv = polygon->vertCount;
    const float* v[kMaxPolygonVertices];
    for (int i = 0; i < nv; ++i)
        v[i] = &tile->verts[polygon->verts[i] * 3];
    return navBoundaryClosestPointOfVertices(v, nv, point, closest);
}

inline NavStatus dtNavMeshQuery::heightOnPolygon(const dtMeshTile* tile, const dtPolygon* polygon, const float* point,
                                                 float* height) const
{
    if (polygon->GetType() == kPolygonOffMesh)
    {
        const float* v0 = &tile->verts[polygon->verts[0] * 3];
        const float* v1 = &tile->verts[polygon->verts[1] * 3];
        const float p = navDist(point, v0);
        const float q = navDist(point, v1);
        // Both ends at the point: its height is theirs (the ratio would be 0/0).
        *height = (p + q) > 0.0f ? v0[1] + p / (p + q) * (v1[1] - v0[1]) : v0[1];
        return kNavSuccess;
    }
    if (m_HeightQuery)
        return m_HeightQuery->heightAt(tile, polygon, point, height);
    if (tile->header->flags & kTileFlagHeightMesh)
        return kNavFailure;
    const int ip = int(polygon - tile->polys);
    const dtDetailSubMesh& mesh = tile->detailMeshes[ip];
    if (mesh.triCount == 0)
        return kNavFailure | kNavInvalidParam;
    for (int j = 0; j < mesh.triCount; ++j)
    {
        const float* v[3];
        detailTriangleVertices(tile, polygon, mesh, j, v);
        float h;
        if (heightOnTriangle(point, v[0], v[1], v[2], h))
        {
            *height = h;
            return kNavSuccess;
        }
    }
    return kNavFailure | kNavInvalidParam;
}

inline void dtNavMeshQuery::groundClosestPoint(const dtMeshTile* tile, const dtPolygon* polygon, PolyRef reference,
                                               const float* point, float* closest) const
{
    (void)reference;
    navBoundaryClosestPoint(tile, polygon, point, closest);
    float h;
    if (!NavFailed(heightOnPolygon(tile, polygon, closest, &h)))
    {
        closest[1] = h;
        return;
    }
    if (tile->header->flags & kTileFlagHeightMesh)
    {
        const float* v0 = &tile->verts[polygon->verts[0] * 3];
        for (int i = 0; i + 2 < polygon->vertCount; ++i)
        {
            if (heightOnTriangle(closest, v0, &tile->verts[polygon->verts[i + 1] * 3],
                                 &tile->verts[polygon->verts[i + 2] * 3], h))
            {
                closest[1] = h;
                return;
            }
        }
    }
}

inline void dtNavMeshQuery::closestPointOnResolved(const dtMeshTile* tile, const dtPolygon* polygon, PolyRef reference,
                                                   const float* point, float* closest) const
{
    if (polygon->GetType() == kPolygonOffMesh)
    {
        const float* v0 = &tile->verts[polygon->verts[0] * 3];
        const float* v1 = &tile->verts[polygon->verts[1] * 3];
        navCopy(closest, navDistSq(point, v1) < navDistSq(point, v0) ? v1 : v0);
        return;
    }
    groundClosestPoint(tile, polygon, reference, point, closest);
}

// The closest point's height only moves it up or down: on a ground polygon whose vertices and detail
// vertices all lie at one height, with no height query, a closest point on the boundary is at that height
// whichever way the height is found (detail triangle, fan triangle or none), so its distance needs no
// triangle test. A point inside keeps its own height when no triangle holds it, so it takes the full way.
inline float dtNavMeshQuery::distanceToResolved(const dtMeshTile* tile, const dtPolygon* polygon, PolyRef reference,
                                                const float* point) const
{
    float closest[3];
    if (!m_HeightQuery && polygon->GetType() == kPolygonGround && polygon->vertCount >= 3)
    {
        const int nv = polygon->vertCount;
        const float* v[kMaxPolygonVertices];
        for (int i = 0; i < nv; ++i)
            v[i] = &tile->verts[polygon->verts[i] * 3];
        bool flat = true;
        for (int i = 1; i < nv; ++i)
            flat = flat && v[i][1] == v[0][1];
        const dtDetailSubMesh& mesh = tile->detailMeshes[polygon - tile->polys];
        for (uint32_t i = 0; flat && i < mesh.vertCount; ++i)
            flat = tile->detailVerts[(mesh.vertBase + i) * 3 + 1] == v[0][1];
        if (flat && !navBoundaryClosestPointOfVertices(v, nv, point, closest))
            return navDist(point, closest);
    }
    closestPointOnResolved(tile, polygon, reference, point, closest);
    return navDist(point, closest);
}

// The link of a polygon's list that leads to `to`; null when it has none.
inline const dtPolyLink* navLinkTo(const dtMeshTile* tile, const dtPolygon* polygon, PolyRef to)
{
    for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
        if (tile->links[i].ref == to)
            return &tile->links[i];
    return nullptr;
}

inline NavStatus dtNavMeshQuery::portalOfLink(const dtMeshTile* fromTile, const dtPolygon* fromPoly, PolyRef from,
                                              const dtPolyLink& link, const dtMeshTile* toTile, const dtPolygon* toPoly,
                                              float* left, float* right) const
{
    if (toPoly->GetType() == kPolygonOffMesh)
    {
        const dtPolyLink* back = navLinkTo(toTile, toPoly, from);
        if (!back)
            return kNavFailure | kNavInvalidParam;
        const float* v = &toTile->verts[toPoly->verts[back->edge] * 3];
        navCopy(left, v);
        navCopy(right, v);
    }
    else if (fromPoly->GetType() == kPolygonOffMesh)
    {
        const float* v = &fromTile->verts[fromPoly->verts[link.edge] * 3];
        navCopy(left, v);
        navCopy(right, v);
    }
    else
    {
        const int next = link.edge + 1;
        const float* v0 = &fromTile->verts[fromPoly->verts[link.edge] * 3];
        const float* v1 =
            &fromTile->verts[fromPoly->verts[next < fromPoly->vertCount ? next : next % fromPoly->vertCount] * 3];
        if (link.side == kLinkInsideTile || (link.bmin == 0 && link.bmax == 255))
        {
            navCopy(left, v0);
            navCopy(right, v1);
        }
        else
        {
            const float s = 1.0f / 255.0f;
            const float tmin = link.bmin * s > 0.0f ? link.bmin * s : 0.0f;
            const float tmax = link.bmax * s < 1.0f ? link.bmax * s : 1.0f;
            navLerp(left, v0, v1, tmin);
            navLerp(right, v0, v1, tmax);
        }
    }
    return kNavSuccess;
}
