// VornaDefaultAllocator: C library blocks with an aligned header, recorded in a radix bitmap at
// 16-byte granularity (root by address bits 25-31, then 18-24, then 13-17, leaves of 8 KiB).
//
// Rules kept:
// - The ownership table is a sorted array of regions grown on demand (five 4 GiB regions missed Linux's mmap'ed
//   chunks and arenas, and a reallocation under another label lost the old size); every block given out is recorded.
// - Reallocation takes the old block out of the bitmap before the C library may hand its address to another thread,
//   and puts it back if the reallocation fails. Sizes the 32-bit header word (size x 2) cannot hold fail.
// - Raw blocks come in size classes (16-byte steps to 1 KiB, then eight steps per power of two to 128 KiB); up to 8
//   freed blocks a class, 256 KiB in all, wait for the next request of their class (neither used nor reserved in the
//   counters; `Contains` false for them), so blocks that come and go mostly skip glibc. A waiting block at least 16
//   bytes into its raw block keeps its bit, marked as waiting in its size word, and one taken again at the same place
//   finds its bit set: a block that comes and goes neither clears nor sets a bit.
// - The classes of raw sizes up to 8 KiB come from a table (checked against the computation when compiled): the
//   branch between the two kinds of steps followed the callers' mix of sizes and was mispredicted on about a third
//   of the calls. Allocate's and Deallocate's common cases (a tabled class; a freed block that keeps its bit, of a
//   class with room) take the mutex once and call nothing; every other case goes to a path of its own.
// - The latest region and the leaves of 256 recent 8 KiB ranges are remembered; a leaf whose count reaches 0 stays
//   in the tree, cleared, for the next block of its range; more than 64 empty leaves and more empty than live ones
//   are swept at once, up to 64 tables kept for new leaves. A leaf is counted as 17 words (136 bytes).
#include "Runtime/Memory/VornaDefaultAllocator.h"

#include <cstring>

#include "Runtime/Memory/AlignedBlockHeader.h"

namespace
{
constexpr size_t kDefaultBlockOverhead = 19;

// A recycled raw block holds the list's link in its first word and, in the next four bytes, the offset of
// the block that kept its ownership bit while it waits (0 when it left the bitmap). Only a block at least
// 16 bytes in keeps its bit, so that its size word lies clear of both; that word then holds kRecycledMark,
// the word of an unpadded block of the largest size, which no block that `Contains` can name has: an
// unpadded block lies 4 bytes after a 16-aligned raw block. The padding word may be overwritten meanwhile:
// nothing reads it before the block is laid out again.
constexpr size_t kKeptOffsetAt = 8;
constexpr size_t kMinKeptOffset = 16;
constexpr uint32_t kRecycledMark = 0xFFFFFFFEu;

struct UpperTable
{
    void* entries[128];
    size_t count;
};
struct ThirdTable
{
    void* entries[32];
    size_t count;
};
// Taken and counted as 17 words (the count and the bitmap use the first 68 bytes).
constexpr size_t kLeafBytes = 17 * 8;
struct Leaf
{
    int32_t count; // first, next to the words it counts
    uint32_t words[16];
};
static_assert(sizeof(Leaf) <= kLeafBytes, "a leaf fits the 17 words it is counted as");

// Size classes of raw blocks: 16-byte steps up to 1 KiB, then eight steps per power of two. Answers the
// class of a raw size and its capacity (the raw size rounded up); the caller keeps to kMaxRecycledRaw.
constexpr size_t kMaxRecycledRaw = size_t(128) << 10;
constexpr int RecycledClassOf(size_t raw, size_t* capacity)
{
    if (raw <= 1024)
    {
        *capacity = (raw + 15) & ~size_t(15);
        return static_cast<int>(*capacity >> 4);
    }
    const unsigned power = 63 - static_cast<unsigned>(__builtin_clzll(raw - 1)); // 2^power < raw <= 2^(power+1)
    const unsigned shift = power - 3;
    const size_t steps = (raw + (size_t(1) << shift) - 1) >> shift; // 9..16
    *capacity = steps << shift;
    return static_cast<int>(64 + (power - 10) * 8 + (steps - 8));
}

// The classes of raw sizes up to kTabledRaw by 16-byte steps (class boundaries are multiples of 16), and
// every class's capacity, so that the common sizes find their class without the branch between the two
// kinds of steps, whose outcome follows the caller's mix of sizes.
constexpr size_t kTabledRaw = 8192;
constexpr int kClassCount = 121;
struct RecycledClassTables
{
    uint8_t classOfStep[kTabledRaw / 16 + 1]; // by (raw + 15) / 16
    uint32_t capacity[kClassCount];
};
constexpr RecycledClassTables MakeRecycledClassTables()
{
    RecycledClassTables tables{};
    for (size_t raw = 16; raw <= kMaxRecycledRaw; raw += 16) // every capacity is a multiple of 16
    {
        size_t capacity = 0;
        const int sizeClass = RecycledClassOf(raw, &capacity);
        tables.capacity[sizeClass] = static_cast<uint32_t>(capacity);
        if (raw <= kTabledRaw)
            tables.classOfStep[raw / 16] = static_cast<uint8_t>(sizeClass);
    }
    return tables;
}
constexpr RecycledClassTables kClassTables = MakeRecycledClassTables();
// Every raw size of the tables answers the class and the capacity the computation does.
constexpr bool TablesAgreeWithTheComputation()
{
    for (size_t raw = 1; raw <= kTabledRaw; ++raw)
    {
        size_t capacity = 0;
        const int sizeClass = RecycledClassOf(raw, &capacity);
        const int tabled = kClassTables.classOfStep[(raw + 15) / 16];
        if (tabled != sizeClass || kClassTables.capacity[tabled] != capacity)
            return false;
    }
    return true;
}
static_assert(TablesAgreeWithTheComputation(), "the tabled classes are the computed ones");

inline unsigned RootIndex(uintptr_t a) { return (a >> 25) & 127; }
inline unsigned SecondIndex(uintptr_t a) { return (a >> 18) & 127; }
inline unsigned ThirdIndex(uintptr_t a) { return (a >> 13) & 31; }
inline unsigned WordIndex(uintptr_t a) { return (a >> 9) & 15; }
inline unsigned BitIndex(uintptr_t a) { return (a >> 4) & 31; }
inline uint32_t KeyOf(uintptr_t a) { return static_cast<uint32_t>(static_cast<uint64_t>(a) >> 32); }
}

template <class LLAlloc>
VornaDefaultAllocator<LLAlloc>::VornaDefaultAllocator(const char* name) : BaseAllocator(name)
{
}

template <class LLAlloc>
VornaDefaultAllocator<LLAlloc>::~VornaDefaultAllocator()
{
    for (int r = 0; r < m_RegionCount; ++r)
    {
        UpperTable* root = reinterpret_cast<UpperTable*>(m_Regions[r].root);
        for (void* s : root->entries)
        {
            UpperTable* second = static_cast<UpperTable*>(s);
            if (second == nullptr)
                continue;
            for (void* t : second->entries)
            {
                ThirdTable* third = static_cast<ThirdTable*>(t);
                if (third == nullptr)
                    continue;
                for (void* leaf : third->entries)
                    LLAlloc::Free(leaf);
                LLAlloc::Free(third);
            }
            LLAlloc::Free(second);
        }
        LLAlloc::Free(root);
    }
    LLAlloc::Free(m_Regions);
    for (int i = 0; i < m_SpareLeafCount; ++i)
        LLAlloc::Free(m_SpareLeaves[i]);
    for (RecycledClass& recycled : m_Recycled)
        while (void* raw = recycled.head)
        {
            recycled.head = *static_cast<void**>(raw);
            LLAlloc::Free(raw);
        }
}

template <class LLAlloc>
void* VornaDefaultAllocator<LLAlloc>::AllocateTable(size_t bytes)
{
    void* table = LLAlloc::Calloc(1, bytes);
    if (table != nullptr)
        m_BookKeepingBytes += bytes;
    return table;
}

template <class LLAlloc>
void VornaDefaultAllocator<LLAlloc>::FreeTable(void* table, size_t bytes)
{
    LLAlloc::Free(table);
    m_BookKeepingBytes -= bytes;
}

template <class LLAlloc>
void* VornaDefaultAllocator<LLAlloc>::AllocateLeaf()
{
    if (m_SpareLeafCount == 0)
        return AllocateTable(kLeafBytes);
    void* leaf = m_SpareLeaves[--m_SpareLeafCount];
    memset(leaf, 0, kLeafBytes);
    m_BookKeepingBytes += kLeafBytes;
    return leaf;
}

template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::RetireLeaf()
{
    m_BookKeepingBytes -= kLeafBytes;
    --m_LiveLeafCount;
    if (++m_EmptyLeafCount > kEmptyLeaves && m_EmptyLeafCount > m_LiveLeafCount)
        SweepEmptyLeaves();
}

template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::ReviveLeaf()
{
    m_BookKeepingBytes += kLeafBytes;
    ++m_LiveLeafCount;
    --m_EmptyLeafCount;
}

// Caller holds the mutex. Takes every empty leaf out of the tree; the leaf cache starts over.
template <class LLAlloc>
__attribute__((noinline)) void VornaDefaultAllocator<LLAlloc>::SweepEmptyLeaves()
{
    for (int r = 0; r < m_RegionCount; ++r)
        for (void* s : reinterpret_cast<UpperTable*>(m_Regions[r].root)->entries)
        {
            if (s == nullptr)
                continue;
            for (void* t : static_cast<UpperTable*>(s)->entries)
            {
                if (t == nullptr)
                    continue;
                ThirdTable* third = static_cast<ThirdTable*>(t);
                for (void*& entry : third->entries)
                {
                    Leaf* leaf = static_cast<Leaf*>(entry);
                    if (leaf == nullptr || leaf->count != 0)
                        continue;
                    entry = nullptr;
                    --third->count;
                    if (m_SpareLeafCount == kSpareLeaves)
                        LLAlloc::Free(leaf);
                    else
                        m_SpareLeaves[m_SpareLeafCount++] = leaf;
                }
            }
        }
    m_EmptyLeafCount = 0;
    for (CachedLeaf& cached : m_LeafCache)
        cached.key = kNoCachedLeaf;
}

template <class LLAlloc>
inline void* VornaDefaultAllocator<LLAlloc>::TakeRecycled(int sizeClass, size_t capacity)
{
    RecycledClass& recycled = m_Recycled[sizeClass];
    void* raw = recycled.head;
    if (raw == nullptr)
        return nullptr;
    recycled.head = *static_cast<void**>(raw);
    --recycled.count;
    m_RecycledByteCount -= capacity;
    return raw;
}

template <class LLAlloc>
inline bool VornaDefaultAllocator<LLAlloc>::Recycle(void* raw, size_t stored)
{
    size_t capacity;
    int sizeClass;
    if (stored - 1 < kTabledRaw)
    {
        sizeClass = kClassTables.classOfStep[(stored + 15) >> 4];
        capacity = kClassTables.capacity[sizeClass];
    }
    else if (stored <= kMaxRecycledRaw && stored != 0)
        sizeClass = RecycledClassOf(stored, &capacity);
    else
        return false;
    // Only blocks taken at their class's capacity: a reallocated one may hold less.
    if (capacity != stored)
        return false;
    RecycledClass& recycled = m_Recycled[sizeClass];
    if (recycled.count == kRecycledPerClass || m_RecycledByteCount + capacity > kRecycledBytes)
        return false;
    *static_cast<void**>(raw) = recycled.head;
    recycled.head = raw;
    ++recycled.count;
    m_RecycledByteCount += capacity;
    return true;
}

template <class LLAlloc>
typename VornaDefaultAllocator<LLAlloc>::Region* VornaDefaultAllocator<LLAlloc>::FindRegion(uint32_t key)
{
    if (m_LastRegion < m_RegionCount && m_Regions[m_LastRegion].key == key)
        return &m_Regions[m_LastRegion];
    int lo = 0, hi = m_RegionCount;
    while (lo < hi)
    {
        const int mid = (lo + hi) / 2;
        if (m_Regions[mid].key < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_RegionCount && m_Regions[lo].key == key)
    {
        m_LastRegion = lo;
        return &m_Regions[lo];
    }
    return nullptr;
}

template <class LLAlloc>
typename VornaDefaultAllocator<LLAlloc>::Region* VornaDefaultAllocator<LLAlloc>::FindOrAddRegion(uint32_t key)
{
    if (Region* found = FindRegion(key))
        return found;
    if (m_RegionCount == m_RegionCapacity)
    {
        const int capacity = m_RegionCapacity == 0 ? 8 : m_RegionCapacity * 2;
        Region* grown = static_cast<Region*>(LLAlloc::Realloc(m_Regions, sizeof(Region) * capacity));
        if (grown == nullptr)
            return nullptr;
        m_BookKeepingBytes += sizeof(Region) * (capacity - m_RegionCapacity);
        m_Regions = grown;
        m_RegionCapacity = capacity;
    }
    void** root = static_cast<void**>(AllocateTable(sizeof(UpperTable)));
    if (root == nullptr)
        return nullptr;
    int at = 0;
    while (at < m_RegionCount && m_Regions[at].key < key)
        ++at;
    memmove(m_Regions + at + 1, m_Regions + at, sizeof(Region) * (m_RegionCount - at));
    m_Regions[at] = Region{key, root};
    ++m_RegionCount;
    return &m_Regions[at];
}

template <class LLAlloc>
int VornaDefaultAllocator<LLAlloc>::GetRegionCount()
{
    HeapMutex::Hold hold(m_Mutex);
    return m_RegionCount;
}

// Caller holds the mutex. The walk from the region down to the leaf, making missing tables; null when a
// table cannot be made (only under exhaustion): the block then stays unrecorded.
template <class LLAlloc>
__attribute__((noinline)) void* VornaDefaultAllocator<LLAlloc>::FindOrMakeLeaf(uintptr_t a)
{
    Region* region = FindOrAddRegion(KeyOf(a));
    if (region == nullptr)
        return nullptr;
    UpperTable* root = reinterpret_cast<UpperTable*>(region->root);
    UpperTable*& second = reinterpret_cast<UpperTable*&>(root->entries[RootIndex(a)]);
    if (second == nullptr)
    {
        if ((second = static_cast<UpperTable*>(AllocateTable(sizeof(UpperTable)))) == nullptr)
            return nullptr;
        ++root->count;
    }
    ThirdTable*& third = reinterpret_cast<ThirdTable*&>(second->entries[SecondIndex(a)]);
    if (third == nullptr)
    {
        if ((third = static_cast<ThirdTable*>(AllocateTable(sizeof(ThirdTable)))) == nullptr)
            return nullptr;
        ++second->count;
    }
    void*& entry = third->entries[ThirdIndex(a)];
    if (entry == nullptr)
    {
        if ((entry = AllocateLeaf()) == nullptr)
            return nullptr;
        ++third->count;
        // Made as an empty leaf in place (count 0): the registration revives it.
        m_BookKeepingBytes -= kLeafBytes;
        ++m_EmptyLeafCount;
    }
    CacheLeaf(a, entry);
    return entry;
}

// Caller holds the mutex. The entry of an address's leaf in its third-level table (and that table), without
// making anything; null when a table on the way is missing. The entry itself may still be null.
template <class LLAlloc>
void** VornaDefaultAllocator<LLAlloc>::LeafEntry(uintptr_t a, void** third)
{
    Region* region = FindRegion(KeyOf(a));
    if (region == nullptr)
        return nullptr;
    UpperTable* second = static_cast<UpperTable*>(reinterpret_cast<UpperTable*>(region->root)->entries[RootIndex(a)]);
    if (second == nullptr)
        return nullptr;
    ThirdTable* table = static_cast<ThirdTable*>(second->entries[SecondIndex(a)]);
    if (table == nullptr)
        return nullptr;
    *third = table;
    return &table->entries[ThirdIndex(a)];
}

// Caller holds the mutex. Caches the leaf of an address; false when there is none.
template <class LLAlloc>
__attribute__((noinline)) bool VornaDefaultAllocator<LLAlloc>::FindLeaf(uintptr_t a)
{
    void* third = nullptr;
    void** entry = LeafEntry(a, &third);
    if (entry == nullptr || *entry == nullptr)
        return false;
    CacheLeaf(a, *entry);
    return true;
}

// Caller holds the mutex.
template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::CountBlock(size_t size)
{
    RegisterAllocationData(size, kDefaultBlockOverhead);
    m_ReservedBytes += size + kDefaultBlockOverhead;
}

// Caller holds the mutex.
template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::UncountBlock(size_t size)
{
    RegisterDeallocationData(size, kDefaultBlockOverhead);
    m_ReservedBytes -= size + kDefaultBlockOverhead;
}

// Caller holds the mutex.
template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::SetOwnershipBit(const void* block)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(block);
    const CachedLeaf& cached = m_LeafCache[(a >> 13) & (kLeafCacheSize - 1)];
    Leaf* leaf = static_cast<Leaf*>((a >> 13) == cached.key ? cached.leaf : FindOrMakeLeaf(a));
    if (leaf == nullptr)
        return;
    const uint32_t bit = 1u << BitIndex(a);
    uint32_t& word = leaf->words[WordIndex(a)];
    if ((word & bit) == 0)
    {
        word |= bit;
        if (leaf->count++ == 0)
            ReviveLeaf();
    }
}

// Caller holds the mutex.
template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::ClearOwnershipBit(const void* block)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(block);
    CachedLeaf& cached = m_LeafCache[(a >> 13) & (kLeafCacheSize - 1)];
    if ((a >> 13) != cached.key && !FindLeaf(a))
        return;
    Leaf* leaf = static_cast<Leaf*>(cached.leaf);
    const uint32_t bit = 1u << BitIndex(a);
    uint32_t& word = leaf->words[WordIndex(a)];
    if (word & bit)
    {
        word &= ~bit;
        if (--leaf->count == 0)
            RetireLeaf();
    }
}

// Caller holds the mutex.
template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::RegisterBlock(void* block, size_t size)
{
    CountBlock(size);
    SetOwnershipBit(block);
}

// Caller holds the mutex.
template <class LLAlloc>
inline void VornaDefaultAllocator<LLAlloc>::UnregisterBlock(void* block, size_t size)
{
    UncountBlock(size);
    ClearOwnershipBit(block);
}

template <class LLAlloc>
void VornaDefaultAllocator<LLAlloc>::CacheLeaf(uintptr_t address, void* leaf)
{
    m_LeafCache[(address >> 13) & (kLeafCacheSize - 1)] = CachedLeaf{address >> 13, leaf};
}

// Caller holds the mutex. A recycled block laid out elsewhere than its bit was kept (offset 0: no bit kept).
template <class LLAlloc>
__attribute__((noinline)) void VornaDefaultAllocator<LLAlloc>::MoveOwnershipBit(char* raw, uint32_t keptOffset,
                                                                               void* block)
{
    if (keptOffset != 0)
        ClearOwnershipBit(raw + keptOffset);
    SetOwnershipBit(block);
}

// Caller holds the mutex. Lays a recycled raw block out for its new block and records it.
template <class LLAlloc>
__attribute__((always_inline)) inline void* VornaDefaultAllocator<LLAlloc>::LayOutRecycled(void* raw, size_t size,
                                                                                         int alignment)
{
    // A block that kept its bit while it waited: at the same place the bit stands as it is.
    const uint32_t keptOffset = AlignedBlockHeader::ReadWord(static_cast<char*>(raw) + kKeptOffsetAt);
    void* block = AlignedBlockHeader::Setup(raw, size, alignment);
    CountBlock(size);
    if (static_cast<char*>(raw) + keptOffset != block)
        MoveOwnershipBit(static_cast<char*>(raw), keptOffset, block);
    return block;
}

// A raw block of the given capacity from the C library, laid out and recorded.
template <class LLAlloc>
__attribute__((noinline)) void* VornaDefaultAllocator<LLAlloc>::AllocateRaw(size_t capacity, size_t size,
                                                                           int alignment)
{
    void* raw = LLAlloc::Malloc(capacity);
    if (raw == nullptr)
        return nullptr;
    void* block = AlignedBlockHeader::Setup(raw, size, alignment);
    HeapMutex::Hold hold(m_Mutex);
    RegisterBlock(block, size);
    return block;
}

// Raw sizes above the tables: their class computed, or none above the largest.
template <class LLAlloc>
__attribute__((noinline)) void* VornaDefaultAllocator<LLAlloc>::AllocateLarge(size_t size, int alignment,
                                                                             size_t rawSize)
{
    if (rawSize == 0)
        return nullptr;
    if (rawSize <= kMaxRecycledRaw)
    {
        const int sizeClass = RecycledClassOf(rawSize, &rawSize);
        HeapMutex::Hold hold(m_Mutex);
        if (void* raw = TakeRecycled(sizeClass, rawSize))
            return LayOutRecycled(raw, size, alignment);
    }
    return AllocateRaw(rawSize, size, alignment);
}

template <class LLAlloc>
void* VornaDefaultAllocator<LLAlloc>::Allocate(size_t size, int alignment)
{
    static_assert(kClassCount == kRecycledClasses, "one recycled list per class");
    const size_t rawSize = AlignedBlockHeader::RawSize(size, alignment);
    // 1..kTabledRaw; 0 (a size the header cannot hold) wraps above.
    if (rawSize - 1 >= kTabledRaw)
        return AllocateLarge(size, alignment, rawSize);
    const int sizeClass = kClassTables.classOfStep[(rawSize + 15) >> 4];
    const size_t capacity = kClassTables.capacity[sizeClass];
    {
        HeapMutex::Hold hold(m_Mutex);
        if (void* raw = TakeRecycled(sizeClass, capacity))
            return LayOutRecycled(raw, size, alignment);
    }
    return AllocateRaw(capacity, size, alignment);
}

// The common free: a block that keeps its bit, of a tabled class taken at its capacity, into a list with room.
template <class LLAlloc>
void VornaDefaultAllocator<LLAlloc>::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    char* raw = static_cast<char*>(AlignedBlockHeader::GetRaw(block));
    const size_t offset = static_cast<char*>(block) - raw;
    const size_t stored = LLAlloc::GetSize(raw);
    if (offset >= kMinKeptOffset && stored - 1 < kTabledRaw)
    {
        const int sizeClass = kClassTables.classOfStep[(stored + 15) >> 4];
        if (kClassTables.capacity[sizeClass] == stored)
        {
            HeapMutex::Hold hold(m_Mutex);
            RecycledClass& recycled = m_Recycled[sizeClass];
            if (recycled.count < kRecycledPerClass && m_RecycledByteCount + stored <= kRecycledBytes)
            {
                UncountBlock(AlignedBlockHeader::GetSize(block));
                *reinterpret_cast<void**>(raw) = recycled.head;
                recycled.head = raw;
                ++recycled.count;
                m_RecycledByteCount += stored;
                AlignedBlockHeader::WriteWord(static_cast<char*>(block) - 4, kRecycledMark);
                AlignedBlockHeader::WriteWord(raw + kKeptOffsetAt, static_cast<uint32_t>(offset));
                return;
            }
        }
    }
    DeallocateGeneral(block);
}

template <class LLAlloc>
__attribute__((noinline)) void VornaDefaultAllocator<LLAlloc>::DeallocateGeneral(void* block)
{
    void* raw = AlignedBlockHeader::GetRaw(block);
    const size_t offset = static_cast<char*>(block) - static_cast<char*>(raw);
    const size_t stored = LLAlloc::GetSize(raw);
    {
        HeapMutex::Hold hold(m_Mutex);
        UncountBlock(AlignedBlockHeader::GetSize(block));
        // A block whose header lies clear of the list link and the kept offset waits with its bit set and
        // the recycled mark in its header (which `Contains` reads); any other leaves the bitmap first.
        const bool keepBit = offset >= kMinKeptOffset;
        if (!keepBit)
            ClearOwnershipBit(block);
        if (Recycle(raw, stored))
        {
            if (keepBit)
                AlignedBlockHeader::WriteWord(static_cast<char*>(block) - 4, kRecycledMark);
            AlignedBlockHeader::WriteWord(static_cast<char*>(raw) + kKeptOffsetAt,
                                          keepBit ? static_cast<uint32_t>(offset) : 0u);
            return;
        }
        if (keepBit)
            ClearOwnershipBit(block);
    }
    LLAlloc::Free(raw);
}

template <class LLAlloc>
void* VornaDefaultAllocator<LLAlloc>::Reallocate(void* block, size_t size, int alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    const size_t rawSize = AlignedBlockHeader::RawSize(size, alignment);
    if (rawSize == 0)
        return nullptr;
    const size_t oldSize = AlignedBlockHeader::GetSize(block);
    const size_t oldOffset = static_cast<char*>(block) - static_cast<char*>(AlignedBlockHeader::GetRaw(block));
    const size_t keep = oldSize < size ? oldSize : size;
    // The raw block must still hold the kept bytes at their old offset until they are moved, also when
    // the alignment shrinks.
    size_t needed = rawSize > oldOffset + keep ? rawSize : oldOffset + keep;
    // At its class's capacity, so the block can be recycled when it is freed.
    if (needed <= kMaxRecycledRaw)
        RecycledClassOf(needed, &needed);

    // The old block leaves the bitmap before the C library may hand its address to another thread;
    // it returns there if the raw memory cannot be grown.
    {
        HeapMutex::Hold hold(m_Mutex);
        UnregisterBlock(block, oldSize);
    }
    char* raw = static_cast<char*>(LLAlloc::Realloc(AlignedBlockHeader::GetRaw(block), needed));
    if (raw == nullptr)
    {
        HeapMutex::Hold hold(m_Mutex);
        RegisterBlock(block, oldSize);
        return nullptr;
    }
    const size_t newPadding = AlignedBlockHeader::PaddingFor(raw, alignment);
    if (newPadding + 4 != oldOffset)
        memmove(raw + 4 + newPadding, raw + oldOffset, keep);
    void* fresh = AlignedBlockHeader::Setup(raw, size, alignment);
    HeapMutex::Hold hold(m_Mutex);
    RegisterBlock(fresh, size);
    return fresh;
}

template <class LLAlloc>
bool VornaDefaultAllocator<LLAlloc>::Contains(const void* block)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(block);
    if (a == 0 || (a & 15) != 0) // every block is aligned to at least 16
        return false;
    HeapMutex::Hold hold(m_Mutex);
    void* third = nullptr;
    void** entry = LeafEntry(a, &third);
    Leaf* leaf = entry != nullptr ? static_cast<Leaf*>(*entry) : nullptr;
    if (leaf == nullptr || ((leaf->words[WordIndex(a)] >> BitIndex(a)) & 1) == 0)
        return false;
    // The bit stands for a live block or one waiting in the recycled lists; either way the word before it
    // is the heap's own to read.
    return AlignedBlockHeader::ReadWord(static_cast<const char*>(block) - 4) != kRecycledMark;
}

template <class LLAlloc>
size_t VornaDefaultAllocator<LLAlloc>::GetBlockSize(const void* block) const
{
    return AlignedBlockHeader::GetSize(block);
}

template class VornaDefaultAllocator<LowLevelAllocator>;
