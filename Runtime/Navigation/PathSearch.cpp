// The sliced A* path search over polygons and runtime off-mesh links, and its two finalisers.
//
// Speed without changing the paths (PathSearchTests.cpp checks them against a plain search from the rules): each
// neighbour's reference is resolved once; a polygon reached again within one `stepSlicedSearch` call skips the
// filter and look-ups; a node whose stored total is not above the cost so far plus its heuristic is skipped without
// measuring the step; the heuristic (0.999 x the distance from the goal to the polygon's closest point) is computed
// once per polygon and call, with no triangle test on a flat polygon. The heuristic is looser than the peer
// library's (more polygons reached); a tighter one would change which equal-cost path is found.
#include <cmath>

#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"

NavStatus dtNavMeshQuery::startSlicedSearch(PolyRef start, PolyRef end, const float* startPosition,
                                            const float* endPosition, const dtQueryFilter* filter)
{
    m_Sliced = SlicedState();
    m_Sliced.status = kNavFailure;
    m_Sliced.start = start;
    m_Sliced.end = end;
    navCopy(m_Sliced.startPosition, startPosition);
    navCopy(m_Sliced.endPosition, endPosition);
    m_Sliced.filter = filter;

    if (!start || !end || !m_Store->isLiveReference(start) || !m_Store->isLiveReference(end) || !filter)
        return m_Sliced.status = kNavFailure | kNavInvalidParam;
    if (!passesFilter(start, *filter))
        return m_Sliced.status = kNavFailure;
    if (start == end)
        return m_Sliced.status = kNavSuccess;
    if (!m_HasMainPool)
        return m_Sliced.status = kNavFailure;

    m_MainPool.clear();
    m_OpenList.clear();
    float closest[3];
    closestPointOnPolygon(start, endPosition, closest);
    const float h = 0.999f * navDist(endPosition, closest);
    dtSearchNode* node = m_MainPool.acquireNode(start);
    navCopy(node->position, startPosition);
    node->cost = 0.0f;
    node->total = h;
    node->state = dtSearchNode::kOpen;
    node->reference = start;
    m_OpenList.push(node);
    m_Sliced.bestNode = node;
    m_Sliced.bestHeuristic = h;
    return m_Sliced.status = kNavInProgress;
}

// Inline in the step loop: most links lead back to the parent or to a polygon already reached.
[[gnu::always_inline]] inline void dtNavMeshQuery::expandLink(const Expansion& expansion, PolyRef neighbour,
                                                              const dtPolyLink* link)
{
    if (!neighbour || neighbour == expansion.parent)
        return;
    dtSearchNode* node = expansion.node;
    const float fromCost = expansion.cost;
    dtSearchNode* next = m_MainPool.lookupNode(neighbour);
    // A polygon whose heuristic this call has worked out passed the filter then, has its position and is
    // open or closed; neither the store nor the filter changes within a call. The start and end polygons
    // take the full way (the start's position is the caller's point, the end adds its own term).
    if (next && next->heuristicStamp == m_HeuristicStamp && neighbour != m_Sliced.end && neighbour != m_Sliced.start)
    {
        const float heuristic = next->heuristic;
        if (heuristic < m_Sliced.bestHeuristic)
        {
            m_Sliced.bestHeuristic = heuristic;
            m_Sliced.bestNode = next;
        }
        // With a positive finite crossing cost the step adds a length >= 0, and rounding keeps the order:
        // a node no cheaper even without that step is not reached more cheaply through it. A node other
        // than the start with a finite cost has a finite position, so the length is never NaN and this
        // never skips a node that the full test would take.
        if (expansion.stepNeverCheaper && node->cost + heuristic >= next->total)
            return;
        const float cost = node->cost + navDist(node->position, next->position) * fromCost;
        const float total = cost + heuristic;
        if (total >= next->total)
            return;
        reopenNode(node, next, cost, total);
        return;
    }
    reachNeighbour(expansion, neighbour, link, next);
}

void dtNavMeshQuery::reachNeighbour(const Expansion& expansion, PolyRef neighbour, const dtPolyLink* link,
                                    dtSearchNode* next)
{
    const dtQueryFilter& filter = *m_Sliced.filter;
    dtSearchNode* node = expansion.node;
    const float fromCost = expansion.cost;
    // A baked polygon is resolved once here and its tile and polygon handed on; anything else must be a
    // runtime off-mesh link, which takes the general look-ups.
    const dtMeshTile* toTile = nullptr;
    const dtPolygon* toPoly = nullptr;
    const bool baked = !NavFailed(m_Store->resolveReference(neighbour, &toTile, &toPoly));
    if (baked ? !filter.passes(toPoly) : !passesFilter(neighbour, filter))
        return;
    if (!next)
        next = m_MainPool.addNode(neighbour);
    if (!next)
    {
        m_Sliced.status |= kNavOutOfNodes;
        return;
    }
    if ((next->state & (dtSearchNode::kOpen | dtSearchNode::kClosed)) == 0)
    {
        // A baked link in hand is the polygon's first link to the neighbour here: through an earlier one
        // the neighbour would have been given its position already, or failed on its own side alone.
        float left[3], right[3];
        NavStatus portal;
        const PolyRef from = expansion.reference;
        if (baked && expansion.polygon)
            portal = link
                         ? portalOfLink(expansion.tile, expansion.polygon, from, *link, toTile, toPoly, left, right)
                         : bakedPortal(expansion.tile, expansion.polygon, from, toTile, toPoly, neighbour, left, right);
        else
            portal = portalBetween(from, neighbour, left, right, nullptr, nullptr);
        if (NavFailed(portal))
            return;
        const float lengthSq = navDistSq(left, right);
        if (lengthSq <= 1e-4f)
        {
            navCopy(next->position, left);
        }
        else
        {
            float d[3], p[3];
            navSub(d, right, left);
            navSub(p, node->position, left);
            float t = navDot(p, d) / lengthSq;
            t = t < 0.05f ? 0.05f : (t > 0.95f ? 0.95f : t);
            navLerp(next->position, left, right, t);
        }
    }

    float cost = node->cost + navDist(node->position, next->position) * fromCost;
    float heuristic;
    if (neighbour == m_Sliced.end)
    {
        const float endCost = baked ? bakedPolygonCost(filter, neighbour, toPoly) : polygonCost(filter, neighbour);
        cost += navDist(next->position, m_Sliced.endPosition) * endCost;
        heuristic = 0.0f;
    }
    else if (!baked)
    {
        const dtRuntimeOffMeshLink* link = m_Store->runtimeLinkOf(neighbour);
        const float a = navDist(m_Sliced.endPosition, &link->pos[0]);
        const float b = navDist(m_Sliced.endPosition, &link->pos[3]);
        heuristic = a < b ? a : b;
    }
    else if (next->heuristicStamp == m_HeuristicStamp)
        heuristic = next->heuristic;
    else
    {
        // A polygon's distance to the end is the same every time it is reached within one step call (the
        // store cannot change during a call), so it is worked out once per call.
        heuristic = 0.999f * distanceToResolved(toTile, toPoly, neighbour, m_Sliced.endPosition);
        next->heuristic = heuristic;
        next->heuristicStamp = m_HeuristicStamp;
    }
    if (heuristic < m_Sliced.bestHeuristic)
    {
        m_Sliced.bestHeuristic = heuristic;
        m_Sliced.bestNode = next;
    }
    const float total = cost + heuristic;
    if ((next->state & (dtSearchNode::kOpen | dtSearchNode::kClosed)) && total >= next->total)
        return;
    reopenNode(node, next, cost, total);
}

void dtNavMeshQuery::reopenNode(dtSearchNode* node, dtSearchNode* next, float cost, float total)
{
    next->setParentIndexPlusOne(m_MainPool.nodeIndex(node) + 1);
    next->cost = cost;
    next->total = total;
    next->state &= ~dtSearchNode::kClosed;
    if (next->state & dtSearchNode::kOpen)
    {
        m_OpenList.decreaseKey(next);
    }
    else
    {
        next->state |= dtSearchNode::kOpen;
        m_OpenList.push(next);
    }
}

NavStatus dtNavMeshQuery::stepSlicedSearch(int budget, int* iterationsDone)
{
    int iterations = 0;
    if (!NavInProgress(m_Sliced.status))
    {
        if (iterationsDone)
            *iterationsDone = 0;
        return m_Sliced.status;
    }
    if (!m_Store->isLiveReference(m_Sliced.start) || !m_Store->isLiveReference(m_Sliced.end))
    {
        m_Sliced.status = kNavFailure;
        if (iterationsDone)
            *iterationsDone = 0;
        return m_Sliced.status;
    }
    // Heuristics kept from an earlier call may be stale: tiles can change between calls.
    m_HeuristicStamp = m_HeuristicStamp + 1 != 0 ? m_HeuristicStamp + 1 : 1;
    while (iterations < budget && !m_OpenList.empty())
    {
        dtSearchNode* node = m_OpenList.pop();
        node->state = (node->state & ~dtSearchNode::kOpen) | dtSearchNode::kClosed;
        ++iterations;
        const PolyRef reference = node->reference;
        if (reference == m_Sliced.end)
        {
            m_Sliced.bestNode = node;
            m_Sliced.status = kNavSuccess | (m_Sliced.status & kNavStatusDetailMask);
            if (iterationsDone)
                *iterationsDone = iterations;
            return m_Sliced.status;
        }
        const dtMeshTile* tile;
        const dtPolygon* polygon;
        const bool resolved =
            !NavFailed(m_Store->resolveReference(reference, &tile, &polygon)) || resolveAny(reference, &tile, &polygon);
        if (!resolved || !tile || !tile->header)
        {
            m_Sliced.status = kNavFailure;
            if (iterationsDone)
                *iterationsDone = iterations;
            return m_Sliced.status;
        }
        PolyRef parent = 0;
        if (node->parentIndexPlusOne())
        {
            // The parent must still be a live polygon or runtime link.
            parent = m_MainPool.nodeAt(node->parentIndexPlusOne() - 1)->reference;
            const dtMeshTile* parentTile;
            const dtPolygon* parentPoly;
            if (NavFailed(m_Store->resolveReference(parent, &parentTile, &parentPoly)) &&
                !m_Store->runtimeLinkOf(parent))
            {
                m_Sliced.status = kNavFailure;
                if (iterationsDone)
                    *iterationsDone = iterations;
                return m_Sliced.status;
            }
        }
        Expansion expansion;
        expansion.node = node;
        expansion.tile = tile;
        expansion.polygon = polygon;
        expansion.reference = reference;
        expansion.parent = parent;
        // The cost of crossing this node's polygon, the same for every link out of it.
        expansion.cost =
            polygon ? bakedPolygonCost(*m_Sliced.filter, reference, polygon) : polygonCost(*m_Sliced.filter, reference);
        expansion.stepNeverCheaper = expansion.cost > 0.0f && expansion.cost <= kNavFloatMax &&
                                     node->cost <= kNavFloatMax && reference != m_Sliced.start;
        for (const dtPolyLink* l = m_Store->firstRuntimeLinkOf(tile, reference); l;
             l = m_Store->nextRuntimeLinkOf(tile, l))
            expandLink(expansion, l->ref, nullptr);
        if (polygon)
            for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
                expandLink(expansion, tile->links[i].ref, &tile->links[i]);
    }
    if (m_OpenList.empty())
        m_Sliced.status = kNavSuccess | (m_Sliced.status & kNavStatusDetailMask);
    if (iterationsDone)
        *iterationsDone = iterations;
    return m_Sliced.status;
}

int dtNavMeshQuery::writePathFrom(dtSearchNode* node, PolyRef* path, int capacity, NavStatus& detail) const
{
    return writeParentChain(m_MainPool, node, path, capacity, detail);
}

NavStatus dtNavMeshQuery::finishPath(dtSearchNode* last, PolyRef* path, int* count, int capacity, NavStatus detail)
{
    int n = 0;
    if (m_Sliced.start == m_Sliced.end)
    {
        if (capacity > 0)
            path[n++] = m_Sliced.start;
        else
            detail |= kNavBufferTooSmall;
    }
    else if (last)
    {
        n = writePathFrom(last, path, capacity, detail);
    }
    *count = n;
    m_Sliced = SlicedState();
    return kNavSuccess | detail;
}

NavStatus dtNavMeshQuery::finishSlicedSearch(PolyRef* path, int* count, int capacity)
{
    *count = 0;
    if (NavFailed(m_Sliced.status))
    {
        m_Sliced = SlicedState();
        return kNavFailure;
    }
    NavStatus detail = m_Sliced.status & kNavStatusDetailMask;
    dtSearchNode* last = m_Sliced.bestNode;
    if (last && m_Sliced.start != m_Sliced.end && last->reference != m_Sliced.end)
        detail |= kNavPartialResult;
    return finishPath(last, path, count, capacity, detail);
}

NavStatus dtNavMeshQuery::finishSlicedSearchPartial(const PolyRef* existing, int existingCount, PolyRef* path,
                                                    int* count, int capacity)
{
    *count = 0;
    if (existingCount == 0 || NavFailed(m_Sliced.status))
    {
        m_Sliced = SlicedState();
        return kNavFailure;
    }
    dtSearchNode* node = nullptr;
    if (m_Sliced.start != m_Sliced.end)
    {
        for (int i = existingCount - 1; i >= 0 && !node; --i)
            node = m_HasMainPool ? m_MainPool.lookupNode(existing[i]) : nullptr;
        if (!node)
        {
            m_Sliced = SlicedState();
            return kNavFailure;
        }
    }
    return finishPath(node, path, count, capacity, m_Sliced.status & kNavStatusDetailMask);
}
