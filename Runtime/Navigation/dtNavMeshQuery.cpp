// The query core: creation, nearest polygon, filters and costs, closest points, heights and portals.
#include "Runtime/Navigation/dtNavMeshQuery.h"

#include <cmath>

#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/dtNavMesh.h"

namespace
{
// Answers nearest-polygon, filter, cost, closest-point, height and portal questions by turning a
// reference into its tile and polygon through the store, then handing the geometry to inline
// helpers. Baked polygons resolve to a real polygon, while runtime off-mesh links have only a
// record in the store, so filter, cost and portal code has a separate branch for them. The nearest
// search is driven by callbacks: the store passes batches to this collector, which filters them
// and keeps the closest in m_Nearest. init must succeed before anything else is called, because
// the other methods use m_Store without a test.
class NearestQuery : public dtQueryCallback
{
public:
    NearestQuery(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* centre)
        : m_Query(query), m_Filter(filter)
    {
        navCopy(m_Centre, centre);
    }
    void handleBatch(const dtMeshTile* tile, const PolyRef* references, const dtPolygon* const* polygons,
                     int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            // Filtering comes first, so a rejected polygon costs no geometry work and can't hide a
            // farther one that passes.
            if (!m_Filter.passes(polygons[i]))
                continue;
            float closest[3];
            m_Query.groundClosestPoint(tile, polygons[i], references[i], m_Centre, closest);
            // Distance is measured in 3D after the height correction, so a polygon straight above
            // or below the centre competes by its vertical gap.
            m_Nearest.offer(references[i], m_Centre, closest);
        }
    }

    const dtNavMeshQuery& m_Query;
    const dtQueryFilter& m_Filter;
    float m_Centre[3];
    NearestPolygon m_Nearest;
};

} // namespace

// Returns null when allocation or init fails; a half-built query is deleted here. The query keeps
// a plain pointer to the store and doesn't own it, so the store must outlive the query.
dtNavMeshQuery* createNavMeshQuery(const dtNavMesh* store, int nodeCount)
{
    dtNavMeshQuery* query = navNew<dtNavMeshQuery>();
    if (!query)
        return nullptr;
    if (!query->init(store, nodeCount))
    {
        navDelete(query);
        return nullptr;
    }
    return query;
}

void destroyNavMeshQuery(dtNavMeshQuery* query) { navDelete(query); }

bool dtNavMeshQuery::init(const dtNavMesh* store, int nodeCount)
{
    m_Store = store;
    if (!m_SmallPool.create(64, 32))
        return false;
    // A count of zero or less still succeeds, leaving m_HasMainPool false and only the small
    // scratch pool created.
    if (nodeCount > 0)
    {
        // One hash bucket for about four nodes, rounded up to a power of two: 1000 nodes give 250,
        // hence 256 buckets. Below 4 nodes the quarter is 0 and a single bucket is used.
        const uint32_t quarter = uint32_t(nodeCount) / 4;
        const int buckets = int(quarter == 0 ? 1 : navNextPowerOfTwo(quarter));
        if (!m_MainPool.create(nodeCount, buckets) || !m_OpenList.create(nodeCount))
            return false;
        m_HasMainPool = true;
    }
    return true;
}

// When no polygon passes, the reference is 0 and the point stays (0, 0, 0). The status comes from
// the box query alone and doesn't reflect the filter, so callers must test the reference before
// using the point.
NavStatus dtNavMeshQuery::findNearestPoly(const float* centre, const float* extents, const dtQueryFilter& filter,
                                          PolyRef* reference, float* nearestPoint) const
{
    NearestQuery query(*this, filter, centre);
    const NavStatus status = m_Store->collectPolygons(centre, extents, query);
    if (reference)
        *reference = query.m_Nearest.reference;
    if (nearestPoint)
        navCopy(nearestPoint, query.m_Nearest.point);
    return status;
}

bool dtNavMeshQuery::passesFilter(PolyRef reference, const dtQueryFilter& filter) const
{
    // A runtime link holds an area number rather than a mask, so its bit is built here: area 3
    // tests mask bit 8. A record with no first link is refused whatever its area.
    if (const dtRuntimeOffMeshLink* link = m_Store->runtimeLinkOf(reference))
        return (filter.areaMask & (1u << (link->area & 31))) != 0 && link->firstLink != -1;
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    if (NavFailed(m_Store->resolveReference(reference, &tile, &polygon)))
        return false;
    return filter.passes(polygon);
}

float dtNavMeshQuery::polygonCost(const dtQueryFilter& filter, PolyRef reference) const
{
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    if (!NavFailed(m_Store->resolveReference(reference, &tile, &polygon)))
    {
        const dtTileOffMeshLink* record;
        // -1 marks "no override"; any other value replaces the area cost entirely, it doesn't
        // scale it.
        if (polygon->GetType() == kPolygonOffMesh && m_Store->tileOffMeshLinkOf(reference, &record, nullptr) &&
            record->costOverride != -1.0f)
            return record->costOverride;
        return filter.costOfArea(polygon->GetArea());
    }
    if (const dtRuntimeOffMeshLink* link = m_Store->runtimeLinkOf(reference))
        return link->costOverride != -1.0f ? link->costOverride : filter.costOfArea(link->area & 0xFF);
    // A reference that is neither baked nor runtime gets the largest cost instead of an error.
    return kNavFloatMax;
}

NavStatus dtNavMeshQuery::closestPointOnPolygon(PolyRef reference, const float* point, float* closest) const
{
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    if (NavFailed(m_Store->resolveReference(reference, &tile, &polygon)))
        return kNavFailure | kNavInvalidParam;
    closestPointOnResolved(tile, polygon, reference, point, closest);
    return kNavSuccess;
}

// A point inside the polygon in 2D comes back unchanged, height included; only an outside point is
// moved to the nearest edge. Runtime links don't resolve here and fail.
NavStatus dtNavMeshQuery::closestPointOnPolygonEdge(PolyRef reference, const float* point, float* closest) const
{
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    if (NavFailed(m_Store->resolveReference(reference, &tile, &polygon)))
        return kNavFailure | kNavInvalidParam;
    navBoundaryClosestPoint(tile, polygon, point, closest);
    return kNavSuccess;
}

NavStatus dtNavMeshQuery::polygonHeight(PolyRef reference, const float* point, float* height) const
{
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    if (NavFailed(m_Store->resolveReference(reference, &tile, &polygon)))
        return kNavFailure | kNavInvalidParam;
    return heightOnPolygon(tile, polygon, point, height);
}

// Accepts both kinds of reference. A null polygon with a true result is how callers recognise a
// runtime link; on false the tile is left unwritten.
bool dtNavMeshQuery::resolveAny(PolyRef reference, const dtMeshTile** tile, const dtPolygon** polygon) const
{
    if (!NavFailed(m_Store->resolveReference(reference, tile, polygon)))
        return true;
    *polygon = nullptr;
    if (m_Store->runtimeLinkOf(reference))
    {
        *tile = m_Store->tileOfReference(reference);
        return true;
    }
    return false;
}

// The type outputs are optional and, like left and right, are written only on success.
NavStatus dtNavMeshQuery::portalBetween(PolyRef from, PolyRef to, float* left, float* right, uint8_t* fromType,
                                        uint8_t* toType) const
{
    const dtMeshTile *fromTile, *toTile;
    const dtPolygon *fromPoly, *toPoly;
    if (!resolveAny(from, &fromTile, &fromPoly) || !resolveAny(to, &toTile, &toPoly))
        return kNavFailure | kNavInvalidParam;

    // Past this branch at least one side is a runtime link, which runtimePortal relies on when it
    // picks the record.
    if (fromPoly && toPoly)
    {
        const NavStatus status = bakedPortal(fromTile, fromPoly, from, toTile, toPoly, to, left, right);
        if (NavFailed(status))
            return status;
        if (fromType)
            *fromType = fromPoly->GetType();
        if (toType)
            *toType = toPoly->GetType();
        return kNavSuccess;
    }
    return runtimePortal(fromTile, fromPoly, from, toPoly, to, left, right, fromType, toType);
}

NavStatus dtNavMeshQuery::bakedPortal(const dtMeshTile* fromTile, const dtPolygon* fromPoly, PolyRef from,
                                      const dtMeshTile* toTile, const dtPolygon* toPoly, PolyRef to, float* left,
                                      float* right) const
{
    // Only links out of the first polygon are searched, so a connection that exists solely in the
    // opposite direction fails.
    const dtPolyLink* link = navLinkTo(fromTile, fromPoly, to);
    if (!link)
        return kNavFailure | kNavInvalidParam;
    return portalOfLink(fromTile, fromPoly, from, *link, toTile, toPoly, left, right);
}

NavStatus dtNavMeshQuery::runtimePortal(const dtMeshTile* fromTile, const dtPolygon* fromPoly, PolyRef from,
                                        const dtPolygon* toPoly, PolyRef to, float* left, float* right,
                                        uint8_t* fromType, uint8_t* toType) const
{
    const dtPolyLink* found = nullptr;
    // The list belongs to the from side, ground polygon or runtime link alike, so a one-way link
    // yields a portal only in the direction it is stored.
    for (const dtPolyLink* l = m_Store->firstRuntimeLinkOf(fromTile, from); l;
         l = m_Store->nextRuntimeLinkOf(fromTile, l))
        if (l->ref == to)
        {
            found = l;
            break;
        }
    if (!found)
        return kNavFailure;
    // With a baked from side, the other side must be the runtime link; otherwise from itself is.
    // Either way resolveAny has already found the record, so it isn't null.
    const dtRuntimeOffMeshLink* record = m_Store->runtimeLinkOf(fromPoly ? to : from);
    // The link's edge selects the end: 0 reads pos[0..2], the start, and 1 reads pos[3..5], the
    // end. Both sides of the portal get that one point, so its width is zero.
    const float* point = &record->pos[(found->edge ? 1 : 0) * 3];
    navCopy(left, point);
    navCopy(right, point);
    // A runtime link has no polygon to ask, so it is reported as an off-mesh polygon, the same
    // type a baked link has.
    if (fromType)
        *fromType = fromPoly ? fromPoly->GetType() : uint8_t(kPolygonOffMesh);
    if (toType)
        *toType = toPoly ? toPoly->GetType() : uint8_t(kPolygonOffMesh);
    return kNavSuccess;
}
