// Local walks over the mesh: sliding along the surface, ray casts, line walks with area costs, the
// polygons around a point and the wall segments of a polygon. Baked links only; small pool or none.
//
// Rules kept: `walkCost` counts no length past the end point; walks that follow links are bounded (a ray cast and a
// walk cost stop with 0x80000008 after as many polygons as the store can address), so a tile whose polygons link
// where they do not meet cannot hang them.
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"

namespace
{
constexpr int kSearchListSize = 48;

// The local searches' first-in, first-out list, on the caller's frame.
struct SearchList
{
    dtSearchNode* nodes[kSearchListSize];
    int count = 0;

    bool empty() const { return count == 0; }
    bool full() const { return count >= kSearchListSize; }
    // Does not check for room: callers test full() first, except for the start node of a fresh
    // list.
    void append(dtSearchNode* node) { nodes[count++] = node; }
    // Needs a non-empty list, since count - 1 sizes the move. Shifting the rest down keeps them in
    // order and moves at most 47 pointers.
    dtSearchNode* takeFirst()
    {
        dtSearchNode* first = nodes[0];
        std::memmove(nodes, nodes + 1, sizeof(dtSearchNode*) * size_t(count - 1));
        --count;
        return first;
    }
};

int polygonVertices(const dtMeshTile* tile, const dtPolygon* polygon, float* verts)
{
    for (int i = 0; i < polygon->vertCount; ++i)
        navCopy(&verts[i * 3], &tile->verts[polygon->verts[i] * 3]);
    return polygon->vertCount;
}

// A stretch of a portal edge in 255ths of its length, with the polygon behind it or 0 for none.
// The bounds are signed 16-bit because the end markers use -1 and 256, which a byte cannot hold.
struct Interval
{
    PolyRef ref;
    int16_t tmin;
    int16_t tmax;
};

// Keeps the list sorted along the edge: the new interval goes before the first one that starts at
// or after its end. With 0-100 and 200-255 stored, 100-150 lands between them. A full list ignores
// the interval.
void insertInterval(Interval* intervals, int& count, int capacity, int16_t tmin, int16_t tmax, PolyRef ref)
{
    if (count + 1 > capacity)
        return;
    int index = 0;
    while (index < count && !(intervals[index].tmin >= tmax))
        ++index;
    std::memmove(intervals + index + 1, intervals + index, sizeof(Interval) * size_t(count - index));
    intervals[index] = Interval{ref, tmin, tmax};
    ++count;
}

void normaliseOrZero(float* v)
{
    // A zero vector stays zero instead of being divided by zero, so an edge of no length gives a
    // zero normal.
    const float length = std::sqrt(navDot(v, v));
    if (length > 0.0f)
        for (int i = 0; i < 3; ++i)
            v[i] /= length;
}
} // namespace

// Floods outwards from start through edges the filter lets pass and keeps the point nearest the
// end in xz. visited receives the chain of parents, not every polygon searched. Although const, it
// overwrites m_SmallPool, which collectNearbyPolygons also uses, so the two must not be
// interleaved on one query object.
NavStatus dtNavMeshQuery::slideAlongSurface(PolyRef start, const float* startPosition, const float* endPosition,
                                            const dtQueryFilter& filter, float* resultPosition, PolyRef* visited,
                                            int* visitedCount, int capacity) const
{
    *visitedCount = 0;
    const dtMeshTile* startTile;
    const dtPolygon* startPoly;
    if (!start || NavFailed(m_Store->resolveReference(start, &startTile, &startPoly)))
        return kNavFailure | kNavInvalidParam;
    if (!filter.passes(startPoly))
        return kNavFailure;

    m_SmallPool.clear();
    SearchList list;
    dtSearchNode* startNode = m_SmallPool.acquireNode(start);
    startNode->state = dtSearchNode::kClosed;
    list.append(startNode);

    float bestPosition[3];
    navCopy(bestPosition, startPosition);
    float bestDistance = kNavFloatMax;
    dtSearchNode* bestNode = nullptr;
    float searchCentre[3];
    // Only edges that touch a circle round the middle of the move are crossed. A move of 4 units
    // gives a radius of 2.001; the margin keeps the circle from shrinking to a point when start
    // and end coincide.
    navLerp(searchCentre, startPosition, endPosition, 0.5f);
    const float radius = navDist(startPosition, endPosition) * 0.5f + 0.001f;
    const float searchRadiusSq = radius * radius;

    while (!list.empty())
    {
        dtSearchNode* current = list.takeFirst();
        const dtMeshTile* tile;
        const dtPolygon* polygon;
        m_Store->resolveReferenceUnchecked(current->reference, &tile, &polygon);
        float verts[kMaxPolygonVertices * 3];
        const int nv = polygonVertices(tile, polygon, verts);
        // Nothing can be nearer than the end point itself, so the search stops. The point is
        // copied as given: its y is the caller's, not the surface height.
        if (pointInConvexPolygon2D(endPosition, verts, nv))
        {
            bestNode = current;
            navCopy(bestPosition, endPosition);
            break;
        }
        const PolyRef base = m_Store->referenceOfTile(tile);
        // Edge j runs from vertex j to vertex i, the next one round, so the first pass takes the
        // closing edge from the last vertex to vertex 0.
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            PolyRef neighbours[8];
            int count = 0;
            // A portal edge can have several polygons behind it, so its links are searched;
            // passable ones past the eighth are ignored.
            if (polygon->neis[j] & kPortalFlag)
            {
                for (uint32_t k = polygon->firstLink; k != kNullLink; k = tile->links[k].next)
                {
                    const dtPolyLink& link = tile->links[k];
                    if (link.edge != j || !link.ref)
                        continue;
                    const dtMeshTile* nt;
                    const dtPolygon* np;
                    m_Store->resolveReferenceUnchecked(link.ref, &nt, &np);
                    if (filter.passes(np) && count < 8)
                        neighbours[count++] = link.ref;
                }
            }
            else if (polygon->neis[j])
            {
                // An inner edge stores the neighbour's index plus one so that 0 can mean none: a
                // value of 5 is polygon 4. Or-ing the index into the tile's base gives the
                // reference.
                const uint32_t index = polygon->neis[j] - 1u;
                if (filter.passes(&tile->polys[index]))
                    neighbours[count++] = base | index;
            }

            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            float t;
            const float d = distanceToSegmentSq2D(endPosition, vj, vi, t);
            // Each edge is a candidate, even one that can be crossed, so there is an answer when
            // the polygon behind it is never searched. On equal distances the first edge found
            // stays.
            if (d < bestDistance)
            {
                navLerp(bestPosition, vj, vi, t);
                bestDistance = d;
                bestNode = current;
            }
            for (int k = 0; k < count; ++k)
            {
                dtSearchNode* node = m_SmallPool.acquireNode(neighbours[k]);
                // Nodes are closed when queued, so a polygon enters the list at most once and the
                // search must end.
                if (!node || node->isClosed())
                    continue;
                float tc;
                // A neighbour turned down here or by a full list is not closed, so another edge
                // can still reach it.
                if (distanceToSegmentSq2D(searchCentre, vj, vi, tc) > searchRadiusSq)
                    continue;
                if (list.full())
                    continue;
                node->state = dtSearchNode::kClosed;
                node->setParentIndexPlusOne(m_SmallPool.nodeIndex(current) + 1);
                list.append(node);
            }
        }
    }

    NavStatus status = kNavSuccess;
    if (bestNode)
    {
        *visitedCount = writeParentChain(m_SmallPool, bestNode, visited, capacity, status);
    }
    navCopy(resultPosition, bestPosition);
    return status;
}

// Follows the segment from polygon to polygon: clips it, finds the edge it leaves by, then a link
// on that edge covering the crossing. t is kNavFloatMax when the end is reached, otherwise the
// fraction where the ray stopped. A full path buffer only sets a status bit; the cast goes on, so
// t and the hit do not depend on capacity.
NavStatus dtNavMeshQuery::castRay(PolyRef start, const float* startPosition, const float* endPosition,
                                  const dtQueryFilter& filter, float* t, float* hitPoint, float* hitNormal,
                                  PolyRef* path, int* pathCount, int capacity) const
{
    *t = 0.0f;
    *pathCount = 0;
    if (!start || !m_Store->isLiveReference(start))
        return kNavFailure | kNavInvalidParam;
    navSet(hitNormal, 0.0f, 0.0f, 0.0f);
    NavStatus status = kNavSuccess;
    int n = 0;
    PolyRef current = start;
    // On sound data a ray enters each polygon once; linked polygons that do not meet could send it
    // round a cycle, so the walk is bounded by the polygons the store can hold.
    uint64_t steps = m_Store->polygonCapacity();
    while (current)
    {
        if (steps-- == 0)
        {
            *pathCount = n;
            return kNavFailure | kNavInvalidParam;
        }
        const dtMeshTile* tile;
        const dtPolygon* polygon;
        m_Store->resolveReferenceUnchecked(current, &tile, &polygon);
        float verts[kMaxPolygonVertices * 3];
        const int nv = polygonVertices(tile, polygon, verts);
        float tmin, tmax;
        int entering, leaving;
        // A ray that misses the polygon it was led into ends here, with t as reached so far and a
        // zero normal.
        if (!clipSegmentToPolygon2D(startPosition, endPosition, verts, nv, tmin, tmax, entering, leaving) &&
            leaving != -1)
        {
            *pathCount = n;
            return status;
        }
        if (tmax > *t)
            *t = tmax;
        if (n < capacity)
            path[n++] = current;
        else
            status |= kNavBufferTooSmall;
        if (leaving == -1)
        {
            *t = kNavFloatMax;
            navCopy(hitPoint, endPosition);
            *pathCount = n;
            return status;
        }

        PolyRef next = 0;
        for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
        {
            const dtPolyLink& link = tile->links[i];
            if (link.edge != leaving)
                continue;
            const dtMeshTile* nt;
            const dtPolygon* np;
            m_Store->resolveReferenceUnchecked(link.ref, &nt, &np);
            if (np->GetType() == kPolygonOffMesh || !filter.passes(np))
                continue;
            // Such a link covers the whole edge, so the crossing point need not be compared.
            if (link.side == kLinkInsideTile || (link.bmin == 0 && link.bmax == 255))
            {
                next = link.ref;
                break;
            }
            const float* v0 = &verts[link.edge * 3];
            const float* v1 = &verts[((link.edge + 1) % nv) * 3];
            // A partial link is compared along one axis, chosen by its side: z for 0 and 4, x for
            // 2 and 6. Partial links on other sides are skipped.
            int axis = -1;
            if (link.side == 0 || link.side == 4)
                axis = 2;
            else if (link.side == 2 || link.side == 6)
                axis = 0;
            if (axis < 0)
                continue;
            const float s = 1.0f / 255.0f;
            // bmin and bmax are 255ths of the edge. On an edge from z = 0 to z = 10, 51 and 102
            // give 2 and 4, so a ray leaving at z = 3 takes this link and one at z = 5 looks
            // further.
            float lower = v0[axis] + (v1[axis] - v0[axis]) * (link.bmin * s);
            float upper = v0[axis] + (v1[axis] - v0[axis]) * (link.bmax * s);
            if (lower > upper)
            {
                const float swap = lower;
                lower = upper;
                upper = swap;
            }
            const float exit = startPosition[axis] + (endPosition[axis] - startPosition[axis]) * tmax;
            if (exit >= lower && exit <= upper)
            {
                next = link.ref;
                break;
            }
        }
        if (!next)
        {
            const float* va = &verts[leaving * 3];
            const float* vb = &verts[((leaving + 1) % nv) * 3];
            const float dx = vb[0] - va[0];
            const float dz = vb[2] - va[2];
            // The edge turned a quarter in xz: an edge along +x gives a normal along -z.
            navSet(hitNormal, dz, 0.0f, -dx);
            normaliseOrZero(hitNormal);
            navLerp(hitPoint, startPosition, endPosition, *t);
            float te;
            distanceToSegmentSq2D(hitPoint, va, vb, te);
            // The height comes from the wall edge, since the straight line from start to end can
            // run above or below the surface.
            hitPoint[1] = va[1] + (vb[1] - va[1]) * te;
            *pathCount = n;
            return status;
        }
        current = next;
    }
    *pathCount = n;
    return status;
}

// Walks the line in xz and sums, per polygon, the length inside times its area cost; t is the
// fraction walked. lastAreaMask is the mask of the polygon holding the end or refused by the
// filter, and 0 when an edge without a link stops the walk. From a passable start, a move of no
// length crosses no edge and gives t = 1.
NavStatus dtNavMeshQuery::walkCost(PolyRef start, const float* startPosition, const float* endPosition,
                                   const dtQueryFilter& filter, float* t, float* hitNormal, uint32_t* lastAreaMask,
                                   float* cost, float* height) const
{
    if (!start || !m_Store->isLiveReference(start))
        return kNavFailure | kNavInvalidParam;
    const float d[2] = {endPosition[0] - startPosition[0], endPosition[2] - startPosition[2]};
    const float lengthSq = d[0] * d[0] + d[1] * d[1];
    const float length = std::sqrt(lengthSq);
    float walked = 0.0f;
    float total = 0.0f;
    float exitEdge[2] = {0.0f, 0.0f};
    uint32_t areaMask = 0;
    PolyRef current = start;
    PolyRef last = start;
    uint64_t steps = m_Store->polygonCapacity(); // bounded as the ray cast is
    while (current)
    {
        if (steps-- == 0)
            return kNavFailure | kNavInvalidParam;
        last = current;
        const dtMeshTile* tile;
        const dtPolygon* polygon;
        m_Store->resolveReferenceUnchecked(current, &tile, &polygon);
        // Neighbours are filtered only here, on entry. walked stays at the fraction where the line
        // came in, and exitEdge still holds the edge it crossed, or zero if start itself is
        // refused.
        if (!filter.passes(polygon))
        {
            total = kNavFloatMax;
            areaMask = polygon->areaMask;
            break;
        }
        const int nv = polygon->vertCount;
        float best = kNavFloatMax;
        bool crossed = false;
        PolyRef neighbour = 0;
        for (int j = nv - 1, i = 0; i < nv; j = i++)
        {
            const float* pa = &tile->verts[polygon->verts[j] * 3];
            const float* pb = &tile->verts[polygon->verts[i] * 3];
            const float a[2] = {pa[0] - startPosition[0], pa[2] - startPosition[2]};
            const float b[2] = {pb[0] - startPosition[0], pb[2] - startPosition[2]};
            // The signs tell on which side of the line the edge's ends lie. Only a change from
            // positive to negative counts, so the opposite crossing of a convex polygon is passed
            // over; the winding decides which one is the exit.
            const float s1 = -d[1] * a[0] + d[0] * a[1];
            const float s2 = -d[1] * b[0] + d[0] * b[1];
            if (!((s1 > 0.0001f && s2 <= 0.0f) || (s1 >= 0.0f && s2 < -0.0001f)))
                continue;
            // The fraction of the line at the crossing. With d = (10,0), a = (4,1) and b = (4,-1),
            // s1 is 10 and s2 is -10, giving (400 + 400) / 20 / 100 = 0.4.
            const float param =
                (s1 * (d[0] * b[0] + d[1] * b[1]) - s2 * (d[0] * a[0] + d[1] * a[1])) / (s1 - s2) / lengthSq;
            // A line through a vertex meets two edges at the same fraction. The second replaces
            // the first if that one had no link, so the walk does not stop at a corner it can
            // pass.
            if (param < best || (param == best && !neighbour))
            {
                best = param;
                crossed = true;
                exitEdge[0] = pb[0] - pa[0];
                exitEdge[1] = pb[2] - pa[2];
                neighbour = 0;
                for (uint32_t k = polygon->firstLink; k != kNullLink; k = tile->links[k].next)
                    if (tile->links[k].edge == j)
                    {
                        neighbour = tile->links[k].ref;
                        break;
                    }
            }
        }
        const float exitParam = crossed ? best : 1.0f;
        // The line ends at the end point: an exit edge beyond it adds no length past the end.
        const float inside = (exitParam < 1.0f ? exitParam : 1.0f) - walked;
        total += length * inside * filter.costOfArea(polygon->GetArea());
        if (exitParam > 0.9999f)
        {
            // Set to exactly 1 because the choice of normal below tests for equality.
            walked = 1.0f;
            areaMask = polygon->areaMask;
            break;
        }
        walked = exitParam > 0.0f ? exitParam : 0.0f;
        if (!neighbour)
        {
            areaMask = 0;
            break;
        }
        current = neighbour;
    }
    *t = walked;
    *cost = total;
    *lastAreaMask = areaMask;
    if (hitNormal)
    {
        if (walked == 1.0f)
            navSet(hitNormal, 0.0f, 0.0f, 0.0f);
        else
        {
            navSet(hitNormal, exitEdge[1], 0.0f, -exitEdge[0]);
            normaliseOrZero(hitNormal);
        }
    }
    if (height)
    {
        float point[3];
        // If the last polygon gives no height at this point, the y of the line itself is used.
        navLerp(point, startPosition, endPosition, walked);
        float h;
        *height = NavFailed(polygonHeight(last, point, &h)) ? point[1] : h;
    }
    return kNavSuccess;
}

// Searches breadth-first from start through portals within radius of centre in xz. start comes
// first, without a filter test and with parent 0. A full buffer sets a status bit but does not
// stop the search.
NavStatus dtNavMeshQuery::collectNearbyPolygons(PolyRef start, const float* centre, float radius,
                                                const dtQueryFilter& filter, PolyRef* references, PolyRef* parents,
                                                int* count, int capacity) const
{
    *count = 0;
    if (!start || !m_Store->isLiveReference(start))
        return kNavFailure | kNavInvalidParam;
    m_SmallPool.clear();
    SearchList list;
    dtSearchNode* startNode = m_SmallPool.acquireNode(start);
    startNode->state = dtSearchNode::kClosed;
    list.append(startNode);
    NavStatus status = kNavSuccess;
    int n = 0;
    if (capacity > 0)
    {
        references[n] = start;
        if (parents)
            parents[n] = 0;
        ++n;
    }
    else
    {
        status |= kNavBufferTooSmall;
    }
    const float radiusSq = radius * radius;

    while (!list.empty())
    {
        dtSearchNode* current = list.takeFirst();
        const dtMeshTile* tile;
        const dtPolygon* polygon;
        m_Store->resolveReferenceUnchecked(current->reference, &tile, &polygon);
        for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
        {
            const PolyRef ref = tile->links[i].ref;
            if (!ref)
                continue;
            dtSearchNode* node = m_SmallPool.acquireNode(ref);
            if (!node || node->isClosed())
                continue;
            const dtMeshTile* nt;
            const dtPolygon* np;
            m_Store->resolveReferenceUnchecked(ref, &nt, &np);
            if (np->GetType() == kPolygonOffMesh || !filter.passes(np))
                continue;
            float va[3], vb[3];
            if (NavFailed(portalBetween(current->reference, ref, va, vb, nullptr, nullptr)))
                continue;
            float tseg;
            if (distanceToSegmentSq2D(centre, va, vb, tseg) > radiusSq)
                continue;
            // Closed before the overlap test, so a polygon refused there is not tried again
            // through another link.
            node->state = dtSearchNode::kClosed;
            node->setParentIndexPlusOne(m_SmallPool.nodeIndex(current) + 1);

            float neighbourVerts[kMaxPolygonVertices * 3];
            const int nn = polygonVertices(nt, np, neighbourVerts);
            bool overlap = false;
            // Walkable surfaces can lie above one another, so a polygon that overlaps an earlier
            // result in xz is left out. Results linked to the current polygon are exempt from the
            // test.
            for (int k = 0; k < n && !overlap; ++k)
            {
                const PolyRef past = references[k];
                bool linked = false;
                for (uint32_t l = polygon->firstLink; l != kNullLink; l = tile->links[l].next)
                    if (tile->links[l].ref == past)
                    {
                        linked = true;
                        break;
                    }
                if (linked)
                    continue;
                const dtMeshTile* pt;
                const dtPolygon* pp;
                m_Store->resolveReferenceUnchecked(past, &pt, &pp);
                float pastVerts[kMaxPolygonVertices * 3];
                const int np2 = polygonVertices(pt, pp, pastVerts);
                overlap = polygonsOverlap2D(neighbourVerts, nn, pastVerts, np2);
            }
            if (overlap)
                continue;
            if (n < capacity)
            {
                references[n] = ref;
                if (parents)
                    parents[n] = current->reference;
                ++n;
            }
            else
            {
                status |= kNavBufferTooSmall;
            }
            // With a full list the polygon can still be reported, but the search does not go on
            // from it.
            if (!list.full())
                list.append(node);
        }
    }
    *count = n;
    return status;
}

// Without references it returns only walls: edges, or parts of portal edges, with no passable
// polygon behind them. Passing references also asks for the stretches that lead to a neighbour. A
// segment takes six floats, so segment 2 fills 12 to 17.
NavStatus dtNavMeshQuery::polygonWallSegments(PolyRef reference, const dtQueryFilter& filter, float* segments,
                                              PolyRef* references, int* count, int capacity) const
{
    *count = 0;
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    if (NavFailed(m_Store->resolveReference(reference, &tile, &polygon)))
        return kNavFailure | kNavInvalidParam;
    NavStatus status = kNavSuccess;
    int n = 0;
    const bool storePortals = references != nullptr;
    auto emit = [&](const float* vj, const float* vi, float tmin, float tmax, PolyRef ref)
    {
        if (n >= capacity)
        {
            status |= kNavBufferTooSmall;
            return;
        }
        navLerp(&segments[n * 6], vj, vi, tmin);
        navLerp(&segments[n * 6 + 3], vj, vi, tmax);
        if (references)
            references[n] = ref;
        ++n;
    };
    const PolyRef base = m_Store->referenceOfTile(tile);
    const int nv = polygon->vertCount;
    for (int i = 0, j = nv - 1; i < nv; j = i++)
    {
        const float* vj = &tile->verts[polygon->verts[j] * 3];
        const float* vi = &tile->verts[polygon->verts[i] * 3];
        if (polygon->neis[j] & kPortalFlag)
        {
            Interval intervals[16];
            int ni = 0;
            for (uint32_t k = polygon->firstLink; k != kNullLink; k = tile->links[k].next)
            {
                const dtPolyLink& link = tile->links[k];
                if (link.edge != j || !link.ref)
                    continue;
                const dtMeshTile* nt;
                const dtPolygon* np;
                m_Store->resolveReferenceUnchecked(link.ref, &nt, &np);
                if (filter.passes(np))
                    insertInterval(intervals, ni, 16, link.bmin, link.bmax, link.ref);
            }
            // Markers just outside both ends make the gaps before the first and after the last
            // link show up. One link at 51-102 leaves 0-51 and 102-255, emitted as walls from 0 to
            // 0.2 and from 0.4 to 1; with no links the whole edge is one wall.
            insertInterval(intervals, ni, 16, -1, 0, 0);
            insertInterval(intervals, ni, 16, 255, 256, 0);
            for (int k = 1; k < ni; ++k)
            {
                if (storePortals && intervals[k].ref)
                    emit(vj, vi, intervals[k].tmin / 255.0f, intervals[k].tmax / 255.0f, intervals[k].ref);
                const int16_t imin = intervals[k - 1].tmax;
                const int16_t imax = intervals[k].tmin;
                if (imin != imax)
                    emit(vj, vi, imin / 255.0f, imax / 255.0f, 0);
            }
            continue;
        }
        PolyRef neighbour = 0;
        if (polygon->neis[j])
            neighbour = base | PolyRef(polygon->neis[j] - 1);
        if (storePortals)
        {
            emit(vj, vi, 0.0f, 1.0f, neighbour);
            continue;
        }
        // Only walls are wanted here, so an edge with a passable neighbour gives nothing.
        if (neighbour && filter.passes(&tile->polys[polygon->neis[j] - 1]))
            continue;
        emit(vj, vi, 0.0f, 1.0f, 0);
    }
    *count = n;
    return status;
}
