// The crowd's path request queue: requests served by one sliced search within a budget per update.
//
// Rules kept: one search at a time on one query object: a search the budget did not finish keeps the queue's head,
// so the next update goes on with it (advancing the head would hand the first request the second's path).

#include "Runtime/Navigation/PathRequestQueue.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Navigation/NavAlloc.h"

// Runs from both init and the destructor. Pointers are nulled once freed, so a second pass finds
// nothing left to free twice.
void PathRequestQueue::release()
{
    for (Request& slot : m_Requests)
    {
        // The path buffer is freed here because freeSlot leaves it in place for the slot's next
        // request.
        navFree(slot.path);
        slot.path = nullptr;
        freeSlot(slot);
    }
    if (m_Query)
        destroyNavMeshQuery(m_Query);
    m_Query = nullptr;
    m_Store = nullptr;
    m_MaxPathSize = 0;
}

bool PathRequestQueue::init(int maxPathSize, int nodeCount, const dtNavMesh* store)
{
    release();
    m_Query = createNavMeshQuery(store, nodeCount);
    if (!m_Query)
        return false;
    m_Store = store;
    m_MaxPathSize = maxPathSize;
    for (Request& slot : m_Requests)
    {
        slot.path = static_cast<PolyRef*>(navAlloc(sizeof(PolyRef) * size_t(maxPathSize)));
        if (!slot.path)
            return false;
    }
    // m_NextHandle is not reset, so a handle from before a repeated init matches no new request
    // until the counter wraps.
    m_Head = 0;
    return true;
}

void PathRequestQueue::freeSlot(Request& slot)
{
    slot.handle = 0;
    slot.status = 0;
    slot.count = 0;
    slot.keepAlive = 0;
    delete slot.snapshot;
    slot.snapshot = nullptr;
}

PathRequestQueue::Request* PathRequestQueue::slotOf(uint32_t handle)
{
    // Free slots carry handle 0, so without this test a zero handle would match the first free
    // slot.
    if (handle == 0)
        return nullptr;
    for (Request& slot : m_Requests)
        if (slot.handle == handle)
            return &slot;
    return nullptr;
}

// Takes the first free slot and queues the search; the search itself starts in update. Returns 0,
// which is no valid handle, when there is no query object or all slots are taken.
uint32_t PathRequestQueue::request(PolyRef startReference, PolyRef endReference, const float* startPosition,
                                   const float* endPosition, const dtQueryFilter& filter, bool keepNodes)
{
    if (!m_Query)
        return 0;
    for (Request& slot : m_Requests)
    {
        if (slot.handle != 0)
            continue;
        slot.handle = m_NextHandle;
        // Steps over 0 on wrap-around: 0xFFFFFFFF + 2 wraps to 1.
        m_NextHandle += m_NextHandle == 0xFFFFFFFFu ? 2 : 1;
        navCopy(slot.startPosition, startPosition);
        navCopy(slot.endPosition, endPosition);
        slot.startReference = startReference;
        slot.endReference = endReference;
        slot.count = 0;
        slot.status = 0;
        slot.keepAlive = 0;
        slot.changeSnapshot = 0;
        // The slot needs its own copy, since startSlicedSearch keeps a pointer to the filter and
        // later updates still read through it.
        slot.filter = filter;
        slot.keepNodes = keepNodes;
        return slot.handle;
    }
    return 0;
}

void PathRequestQueue::update(int budget)
{
    if (!m_Query)
        return;
    // At most kSlots visits, so a slot is seen no more than once per update and a finished result
    // ages by at most one step.
    for (int visited = 0; visited < kSlots; ++visited)
    {
        Request& slot = m_Requests[m_Head];
        if (slot.handle == 0)
        {
            m_Head = (m_Head + 1) % kSlots;
            continue;
        }
        if (slot.status < kNavSuccess) // not started or in progress
        {
            if (slot.status == 0)
            {
                slot.status = m_Query->startSlicedSearch(slot.startReference, slot.endReference, slot.startPosition,
                                                         slot.endPosition, &slot.filter);
                // Read when the search starts, not when it was requested, so the stamp matches the
                // mesh state the search began on.
                slot.changeSnapshot = m_Store ? m_Store->changeCounter() : 0;
            }
            // Tested separately from the start above, because a search whose start and end
            // polygons are equal succeeds at once and has nothing to step.
            if (NavInProgress(slot.status))
            {
                int done = 0;
                slot.status = m_Query->stepSlicedSearch(budget, &done);
                // The budget is shared by the slots: with 100 iterations, a search that finishes
                // after 60 leaves 40 for the next one.
                budget -= done;
            }
            if (NavSucceeded(slot.status))
            {
                slot.status = m_Query->finishSlicedSearch(slot.path, &slot.count, m_MaxPathSize);
                if (slot.keepNodes)
                {
                    if (!slot.snapshot)
                        slot.snapshot = new SearchSnapshot();
                    // finishSlicedSearch resets the search state but not the node pool, which the
                    // next startSlicedSearch clears, so the nodes are copied before another slot
                    // is served.
                    takeSnapshot(*slot.snapshot, slot.startReference, slot.endReference, slot.startPosition,
                                 slot.endPosition, *m_Query);
                }
            }
            // The query holds one search at a time: a search the budget did not finish keeps the head, so
            // the next update goes on with it rather than starting another over it.
            if (slot.status >= kNavSuccess)
                m_Head = (m_Head + 1) % kSlots;
            if (budget <= 0)
                break;
            continue;
        }
        m_Head = (m_Head + 1) % kSlots;
        // The update that finished the search does not count. Later visits raise the count from 0
        // to 1 and from 1 to 2, and the third finds 2 and frees the slot. An update that runs out
        // of budget before this slot does not age it.
        if (slot.keepAlive++ > 1)
            freeSlot(slot);
    }
}

// A result that was taken or has expired reads as kUnknownHandle, the same value as a plain
// failure. Polling does not extend a result's life.
NavStatus PathRequestQueue::requestStatus(uint32_t handle) const
{
    if (handle == 0)
        return kUnknownHandle;
    for (const Request& slot : m_Requests)
        if (slot.handle == handle)
            return slot.status;
    return kUnknownHandle;
}

NavStatus PathRequestQueue::takeResult(uint32_t handle, PolyRef* path, int* count, uint32_t* changeSnapshot,
                                       SearchSnapshot** snapshot, int capacity)
{
    Request* slot = slotOf(handle);
    if (!slot)
        return kUnknownHandle;
    // Cuts the copy to the caller's buffer: 12 polygons with a capacity of 8 give 8, and a
    // negative capacity gives 0.
    const int n = std::max(0, std::min(slot->count, capacity));
    std::memcpy(path, slot->path, sizeof(PolyRef) * size_t(n));
    *count = n;
    if (changeSnapshot)
        *changeSnapshot = slot->changeSnapshot;
    if (snapshot)
    {
        *snapshot = slot->snapshot;
        // Ownership passes to the caller, who must delete the snapshot; left set, the pointer
        // would be deleted by freeSlot below. A caller that passes no snapshot argument leaves the
        // deletion to freeSlot.
        slot->snapshot = nullptr;
    }
    // Read before freeSlot, which zeroes it.
    const NavStatus status = slot->status;
    freeSlot(*slot);
    return status;
}

// Zeroes the stamp of an unfinished request. One still waiting gets a new stamp when its search
// starts, and a finished one keeps its own.
void PathRequestQueue::invalidate(uint32_t handle)
{
    Request* slot = slotOf(handle);
    if (slot && slot->status < kNavSuccess)
        slot->changeSnapshot = 0;
}

void PathRequestQueue::takeSnapshot(SearchSnapshot& holder, PolyRef startReference, PolyRef endReference,
                                    const float* startPosition, const float* endPosition,
                                    const dtNavMeshQuery& query)
{
    const dtSearchNodePool& pool = query.mainPool();
    const int n = pool.count();
    holder.startReference = startReference;
    holder.endReference = endReference;
    navCopy(holder.startPosition, startPosition);
    navCopy(holder.endPosition, endPosition);
    // assign overwrites whatever the holder had, so a snapshot object can be filled again.
    holder.positions.assign(size_t(n) * 3, 0.0f);
    holder.parents.assign(size_t(n), -1);
    // Nodes are numbered in the pool in the order they were taken; a parent's number is its pool index.
    for (int i = 0; i < n; ++i)
    {
        const dtSearchNode* node = pool.nodeAt(uint32_t(i));
        std::memcpy(&holder.positions[size_t(i) * 3], node->position, sizeof(float) * 3);
        const uint32_t parent = node->parentIndexPlusOne();
        // Parents are stored one-based with 0 for none: 3 becomes index 2, while 0 or a number
        // beyond the copied nodes becomes -1.
        holder.parents[size_t(i)] = parent > 0 && int(parent) <= n ? int(parent) - 1 : -1;
    }
}
