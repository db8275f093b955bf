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
    uint32_t state;    // bits 0-29 parent index + 1 (0: none), bit 30 open, bit 31 closed
    PolyRef reference; // set by the pool when the node is taken; the pool's look-ups rely on it staying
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
    // A new node for a reference that has none in the pool (null when the pool is full).
    dtSearchNode* addNode(PolyRef reference);
    uint32_t nodeIndex(const dtSearchNode* node) const { return uint32_t(node - m_Nodes); }
    dtSearchNode* nodeAt(uint32_t index) const { return &m_Nodes[index]; }
    int capacity() const { return m_Capacity; }
    int count() const { return m_Count; }

private:
    dtSearchNode* m_Nodes = nullptr;
    uint16_t* m_Buckets = nullptr;
    uint16_t* m_Next = nullptr;
    // The reference of each node in use, beside the chains: a look-up walks these small arrays and
    // touches a node only when it is found.
    PolyRef* m_Keys = nullptr;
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
    // A node with a copy of its total, so that sifting compares within the heap array; the copy is taken
    // at push and decreaseKey, the only times a queued node's total changes.
    struct Entry
    {
        float total;
        dtSearchNode* node;
    };
    void siftUp(int i, Entry entry);
    void trickleDown(int i, Entry entry);

    Entry* m_Heap = nullptr;
    int m_Capacity = 0;
    int m_Size = 0;
};

inline uint32_t hashNodeReference(PolyRef reference)
{
    uint32_t r = reference;
    r = ~(r * 0x7FFFu);
    r ^= r >> 10;
    r *= 9;
    r ^= r >> 6;
    r += ~(r << 11);
    r ^= r >> 16;
    return r;
}

// Inline: every neighbour the path search reaches takes a node.
inline dtSearchNode* dtSearchNodePool::lookupNode(PolyRef reference) const
{
    const uint32_t bucket = hashNodeReference(reference) & uint32_t(m_BucketCount - 1);
    for (uint16_t i = m_Buckets[bucket]; i != 0xFFFF; i = m_Next[i])
        if (m_Keys[i] == reference)
            return &m_Nodes[i];
    return nullptr;
}

inline dtSearchNode* dtSearchNodePool::addNode(PolyRef reference)
{
    if (m_Count >= m_Capacity)
        return nullptr;
    const uint32_t bucket = hashNodeReference(reference) & uint32_t(m_BucketCount - 1);
    const uint16_t index = uint16_t(m_Count++);
    dtSearchNode* node = &m_Nodes[index];
    node->cost = 0.0f;
    node->total = 0.0f;
    node->state = 0;
    node->reference = reference;
    node->heuristic = 0.0f;
    node->heuristicStamp = 0;
    m_Keys[index] = reference;
    m_Next[index] = m_Buckets[bucket];
    m_Buckets[bucket] = index;
    return node;
}

inline dtSearchNode* dtSearchNodePool::acquireNode(PolyRef reference)
{
    dtSearchNode* node = lookupNode(reference);
    return node ? node : addNode(reference);
}

// Writes the references of the parent chain ending at `last`, from its first node on, and returns the
// count written. At the capacity the detail bit 0x10 is added (also for a chain of exactly capacity).
// A chain longer than the pool's node count has a cycle: it is written no further than that.
int writeParentChain(const dtSearchNodePool& pool, const dtSearchNode* last, PolyRef* path, int capacity,
                     NavStatus& detail);
