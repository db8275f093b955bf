/*
 * Each update discards the old list and rebuilds it: the query gathers polygons around the agent,
 * each polygon yields its wall segments, and those within range on the ground plane pass through
 * insertWall. Insertion keeps the list sorted and capped as it grows, so no sorting follows. A
 * null polygon reference resets instead, leaving no segments and a centre of kNavFloatMax.
 */
#include "Runtime/Navigation/AgentBoundary.h"

#include <cstring>

namespace
{
constexpr int kNearbyPolygons = 16;
constexpr int kWallSegments = 18;
} // namespace

void AgentBoundary::reset()
{
    navSet(m_Centre, kNavFloatMax, kNavFloatMax, kNavFloatMax);
    m_Count = 0;
}

void AgentBoundary::insertWall(const float* segment, float distanceSq)
{
    int at;
    if (m_Count == 0)
        at = 0;
    else if (distanceSq >= m_Segments[m_Count - 1].distanceSq)
    {
        if (m_Count >= kMaxSegments)
            return;
        at = m_Count;
    }
    else
    {
        at = 0;
        while (at < m_Count && m_Segments[at].distanceSq < distanceSq)
            ++at;
        // In a full list the shift overwrites the last entry: with 8 stored and a new wall at
        // index 2, 7 - 2 = 5 entries move up and the farthest is lost.
        const int moved = (m_Count < kMaxSegments ? m_Count : kMaxSegments - 1) - at;
        if (moved > 0)
            std::memmove(&m_Segments[at + 1], &m_Segments[at], sizeof(Segment) * size_t(moved));
    }
    std::memcpy(m_Segments[at].points, segment, sizeof(float) * 6);
    m_Segments[at].distanceSq = distanceSq;
    if (m_Count < kMaxSegments)
        ++m_Count;
}

void AgentBoundary::update(PolyRef reference, const float* position, float range, const dtNavMeshQuery& query,
                           const dtQueryFilter& filter)
{
    if (!reference)
    {
        reset();
        return;
    }
    navCopy(m_Centre, position);
    m_Count = 0;
    PolyRef polygons[kNearbyPolygons];
    int npolygons = 0;
    query.collectNearbyPolygons(reference, position, range, filter, polygons, nullptr, &npolygons, kNearbyPolygons);
    const float rangeSq = range * range;
    for (int p = 0; p < npolygons; ++p)
    {
        float segments[kWallSegments * 6];
        PolyRef neighbours[kWallSegments];
        int nsegments = 0;
        query.polygonWallSegments(polygons[p], filter, segments, neighbours, &nsegments, kWallSegments);
        for (int s = 0; s < nsegments; ++s)
        {
            // An edge whose neighbour passes the filter can be crossed, so it is no wall.
            if (neighbours[s] && query.passesFilter(neighbours[s], filter))
                continue;
            float t;
            const float d = distanceToSegmentSq2D(position, &segments[s * 6], &segments[s * 6 + 3], t);
            if (d <= rangeSq)
                insertWall(&segments[s * 6], d);
        }
    }
}
