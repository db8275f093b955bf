// Search node pool and open list.
//
// Rules kept: a parent chain is written no longer than the pool's node count.
#include "Runtime/Navigation/dtNodePool.h"

#include <cstring>

#include "Runtime/Navigation/NavAlloc.h"

// Allocates and resets the storage of a graph search, keeps its open list as a binary min-heap in
// one array, and turns the parent links of a finished search into a path. Nodes sit in one fixed
// array and are named by index, in the hash chains and, plus one, in a node's parent link. Heap
// entries only point at pool nodes, so pool and heap have to be cleared together before a new
// search.
dtSearchNodePool::~dtSearchNodePool()
{
    navFree(m_Nodes);
    navFree(m_Buckets);
    navFree(m_Next);
    navFree(m_Keys);
}

bool dtSearchNodePool::create(int capacity, int bucketCount)
{
    // Node indices end at 65534, which leaves 0xFFFF free as the end mark of a chain. A power of
    // two lets the look-up mask the hash.
    if (capacity <= 0 || capacity > 65535 || bucketCount <= 0 || (bucketCount & (bucketCount - 1)) != 0)
        return false;
    m_Nodes = static_cast<dtSearchNode*>(navAlloc(sizeof(dtSearchNode) * size_t(capacity)));
    m_Next = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(capacity)));
    m_Buckets = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(bucketCount)));
    m_Keys = static_cast<PolyRef*>(navAlloc(sizeof(PolyRef) * size_t(capacity)));
    if (!m_Nodes || !m_Next || !m_Buckets || !m_Keys)
        return false;
    std::memset(m_Nodes, 0, sizeof(dtSearchNode) * size_t(capacity));
    std::memset(m_Next, 0xFF, sizeof(uint16_t) * size_t(capacity));
    std::memset(m_Keys, 0, sizeof(PolyRef) * size_t(capacity));
    std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(bucketCount));
    m_Capacity = capacity;
    m_BucketCount = bucketCount;
    m_Count = 0;
    return true;
}

void dtSearchNodePool::clear()
{
    // Emptying the buckets is enough: old nodes, keys and links can no longer be reached, and
    // addNode rewrites them when it hands an index out again.
    std::memset(m_Buckets, 0xFF, sizeof(uint16_t) * size_t(m_BucketCount));
    m_Count = 0;
}

dtOpenList::~dtOpenList() { navFree(m_Heap); }

bool dtOpenList::create(int capacity)
{
    if (capacity <= 0)
        return false;
    // The extra slot takes the entry that push still accepts when m_Size equals m_Capacity.
    m_Heap = static_cast<Entry*>(navAlloc(sizeof(Entry) * size_t(capacity + 1)));
    if (!m_Heap)
        return false;
    m_Capacity = capacity;
    m_Size = 0;
    return true;
}

void dtOpenList::siftUp(int i, Entry entry)
{
    while (i > 0)
    {
        const int parent = (i - 1) / 2;
        if (entry.total < m_Heap[parent].total)
        {
            m_Heap[i] = m_Heap[parent];
            i = parent;
        }
        else
        {
            break;
        }
    }
    m_Heap[i] = entry;
}

// Pulls the smaller child up until the hole reaches a leaf, without comparing the entry, then
// siftUp lifts the entry from there. Popping from totals 1, 3, 2, 7 moves 2 to the root and puts 7
// in its old place.
void dtOpenList::trickleDown(int i, Entry entry)
{
    int child = 2 * i + 1;
    while (child < m_Size)
    {
        if (child + 1 < m_Size && m_Heap[child].total > m_Heap[child + 1].total)
            ++child;
        m_Heap[i] = m_Heap[child];
        i = child;
        child = 2 * i + 1;
    }
    siftUp(i, entry);
}

void dtOpenList::push(dtSearchNode* node)
{
    // The pool holds no more nodes than the heap can; a full heap drops the push rather than overrun.
    if (m_Size > m_Capacity)
        return;
    ++m_Size;
    siftUp(m_Size - 1, Entry{node->total, node});
}

// The list must not be empty: the root is read without a check.
dtSearchNode* dtOpenList::pop()
{
    dtSearchNode* result = m_Heap[0].node;
    --m_Size;
    trickleDown(0, m_Heap[m_Size]);
    return result;
}

// The caller lowers node->total first; the heap's copy is stale until this call. Finding the entry
// is a linear scan, and a node that is not queued changes nothing.
void dtOpenList::decreaseKey(dtSearchNode* node)
{
    for (int i = 0; i < m_Size; ++i)
    {
        if (m_Heap[i].node == node)
        {
            siftUp(i, Entry{node->total, node});
            return;
        }
    }
}

int writeParentChain(const dtSearchNodePool& pool, const dtSearchNode* last, PolyRef* path, int capacity,
                     NavStatus& detail)
{
    auto parentOf = [&pool](const dtSearchNode* n) -> const dtSearchNode*
    { return n->parentIndexPlusOne() ? pool.nodeAt(n->parentIndexPlusOne() - 1) : nullptr; };
    int length = 0;
    for (const dtSearchNode* n = last; n && length <= pool.count(); n = parentOf(n))
        ++length;
    if (length > pool.count())
        length = pool.count();
    // Filling runs backwards from the last node. With 5 nodes and capacity 3, indices 4 and 3 are
    // skipped, so the path keeps the first three nodes of the chain.
    int index = length - 1;
    for (const dtSearchNode* n = last; n && index >= 0; n = parentOf(n), --index)
        if (index < capacity)
            path[index] = n->reference;
    if (length >= capacity)
    {
        detail |= kNavBufferTooSmall;
        return capacity;
    }
    return length;
}
