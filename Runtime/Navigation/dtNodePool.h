// Search nodes of the graph searches: a fixed pool hashed by polygon reference with 16-bit chains, and
// the binary min-heap on total cost that is the path search's open list. Both are made once per query
// object and cleared, never freed, between searches.
#pragma once

#include <cstdint>

#include "Runtime/Navigation/NavMeshTypes.h"

struct dtSearchNode
{
    float position[3];
    float cost;
    float total;
    uint32_t state; // bits 0-29 parent index + 1 (0: none), bit 30 open, bit 31 closed
    PolyRef reference;
    // The path search's heuristic of this node's polygon, valid while heuristicStamp is the search's
    // current stamp (0: never computed).
    float heuristic;
    uint32_t heuristicStamp;

    static constexpr uint32_t kOpen = 1u << 30;
    static constexpr uint32_t kClosed = 1u << 31;
    static constexpr uint32_t kParentMask = (1u << 30) - 1;
    uint32_t parentIndexPlusOne() const { return state & kParentMask; }
    void setParentIndexPlusOne(uint32_t p) { state = (state & ~kParentMask) | (p & kParentMask); }
    bool isOpen() const { return (state & kOpen) != 0; }
    bool isClosed() const { return (state & kClosed) != 0; }
};

class dtSearchNodePool
{
public:
    ~dtSearchNodePool();
    // At most 65535 nodes; the bucket count must be a power of two.
    bool create(int capacity, int bucketCount);
    void clear();
    dtSearchNode* lookupNode(PolyRef reference) const;
    dtSearchNode* acquireNode(PolyRef reference);
    uint32_t nodeIndex(const dtSearchNode* node) const { return uint32_t(node - m_Nodes); }
    dtSearchNode* nodeAt(uint32_t index) const { return &m_Nodes[index]; }
    int capacity() const { return m_Capacity; }
    int count() const { return m_Count; }

private:
    dtSearchNode* m_Nodes = nullptr;
    uint16_t* m_Buckets = nullptr;
    uint16_t* m_Next = nullptr;
    int m_Capacity = 0;
    int m_BucketCount = 0;
    int m_Count = 0;
};

class dtOpenList
{
public:
    ~dtOpenList();
    bool create(int capacity);
    void clear() { m_Size = 0; }
    void push(dtSearchNode* node);
    dtSearchNode* pop();
    void decreaseKey(dtSearchNode* node);
    bool empty() const { return m_Size == 0; }
    int size() const { return m_Size; }

private:
    void siftUp(int i, dtSearchNode* node);
    void trickleDown(int i, dtSearchNode* node);

    dtSearchNode** m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};

uint32_t hashNodeReference(PolyRef reference);

// Writes the references of the parent chain ending at `last`, from its first node on, and returns the
// count written. At the capacity the detail bit 0x10 is added (also for a chain of exactly capacity).
// A chain longer than the pool's node count has a cycle: it is written no further than that.
int writeParentChain(const dtSearchNodePool& pool, const dtSearchNode* last, PolyRef* path, int capacity,
                     NavStatus& detail);
