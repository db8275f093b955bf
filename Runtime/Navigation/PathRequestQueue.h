// PathRequestQueue: the crowd's path searches, at most 8 in flight on one query object, served in
// round-robin order within a search-iteration budget per update. A finished result waits two more
// updates for its owner; on request the search nodes of a finished search are kept for debugging.
#pragma once

#include <vector>

#include "Runtime/Navigation/dtNavMeshQuery.h"

struct SearchSnapshot
{
    int agentIndex = -1;
    PolyRef startReference = 0;
    PolyRef endReference = 0;
    float startPosition[3] = {0, 0, 0};
    float endPosition[3] = {0, 0, 0};
    std::vector<float> positions; // 3 per node
    std::vector<int> parents;     // index in the snapshot, -1 = none
    int nodeCount() const { return int(parents.size()); }
};

class PathRequestQueue
{
public:
    static constexpr int kSlots = 8;
    static constexpr NavStatus kUnknownHandle = kNavFailure;

    PathRequestQueue() = default;
    ~PathRequestQueue() { release(); }
    PathRequestQueue(const PathRequestQueue&) = delete;
    PathRequestQueue& operator=(const PathRequestQueue&) = delete;

    bool init(int maxPathSize, int nodeCount, const dtNavMesh* store);
    void release();
    uint32_t request(PolyRef startReference, PolyRef endReference, const float* startPosition,
                     const float* endPosition, const dtQueryFilter& filter, bool keepNodes);
    void update(int budget);
    NavStatus requestStatus(uint32_t handle) const;
    NavStatus takeResult(uint32_t handle, PolyRef* path, int* count, uint32_t* changeSnapshot,
                         SearchSnapshot** snapshot, int capacity);
    void invalidate(uint32_t handle);
    static void takeSnapshot(SearchSnapshot& holder, PolyRef startReference, PolyRef endReference,
                             const float* startPosition, const float* endPosition, const dtNavMeshQuery& query);

    dtNavMeshQuery* query() const { return m_Query; }
    int head() const { return m_Head; }

private:
    struct Request
    {
        uint32_t handle = 0;
        float startPosition[3];
        float endPosition[3];
        PolyRef startReference = 0;
        PolyRef endReference = 0;
        PolyRef* path = nullptr;
        int count = 0;
        NavStatus status = 0;
        int keepAlive = 0;
        uint32_t changeSnapshot = 0;
        dtQueryFilter filter;
        bool keepNodes = false;
        SearchSnapshot* snapshot = nullptr;
    };
    Request* slotOf(uint32_t handle);
    void freeSlot(Request& slot);

    Request m_Requests[kSlots];
    uint32_t m_NextHandle = 1;
    int m_MaxPathSize = 0;
    int m_Head = 0;
    dtNavMeshQuery* m_Query = nullptr;
    const dtNavMesh* m_Store = nullptr;
};
