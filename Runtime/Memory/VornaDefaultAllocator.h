// The general heap over the C library, with a bitmap of block addresses that answers ownership questions.
#pragma once

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/HeapMutex.h"
#include "Runtime/Memory/LowLevelAllocator.h"

template <class LLAlloc>
class VornaDefaultAllocator : public BaseAllocator
{
public:
    explicit VornaDefaultAllocator(const char* name);
    ~VornaDefaultAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    size_t GetBlockSize(const void* block) const override;
    void* GetAllocationHeader(const void* block) const override { return const_cast<void*>(block); }

    // Number of 4 GiB address regions that hold at least one table.
    int GetRegionCount();

private:
    struct Region
    {
        uint32_t key; // high 32 bits of the addresses it covers
        void** root;
    };

    // The paths of Allocate past the tabled classes' recycled lists.
    void* LayOutRecycled(void* raw, size_t size, int alignment);
    void MoveOwnershipBit(char* raw, uint32_t keptOffset, void* block);
    // Every free past Deallocate's common one.
    void DeallocateGeneral(void* block);
    void* AllocateRaw(size_t capacity, size_t size, int alignment);
    void* AllocateLarge(size_t size, int alignment, size_t rawSize);
    void RegisterBlock(void* block, size_t size);
    void UnregisterBlock(void* block, size_t size);
    // The counters of a block given out or given back, and its bit in the bitmap, each alone.
    void CountBlock(size_t size);
    void UncountBlock(size_t size);
    void SetOwnershipBit(const void* block);
    void ClearOwnershipBit(const void* block);
    // The leaf of an address, made when missing (null if it cannot be), and cached.
    void* FindOrMakeLeaf(uintptr_t address);
    // Caches the leaf of an address; false when there is none.
    bool FindLeaf(uintptr_t address);
    // The leaf entry of an address in its third-level table, which goes to `third`; null when a table is missing.
    void** LeafEntry(uintptr_t address, void** third);
    Region* FindRegion(uint32_t key);
    Region* FindOrAddRegion(uint32_t key);
    void* AllocateTable(size_t bytes);
    void FreeTable(void* table, size_t bytes);
    // A leaf that was just made, from the spare leaves when there are any.
    void* AllocateLeaf();
    // A leaf whose count reached 0 leaves the bookkeeping bytes at once, as a freed one would, but stays
    // in the tree, cleared, as an empty leaf: blocks come and go at the same places, and the next block in
    // its 8 KiB takes it back without a walk or a clear. Once there are more than kEmptyLeaves empty
    // leaves and more empty than live ones, a sweep takes them all out of the tree.
    void RetireLeaf();
    void ReviveLeaf();
    // Empty leaves go to the spares, where they wait for the next new leaf instead of going back to the C
    // library: freeing and taking small tables between the heap's own blocks fragments the C heap. At most
    // kSpareLeaves wait; more are freed.
    void SweepEmptyLeaves();
    // Remembers the leaf of the 8 KiB the address lies in.
    void CacheLeaf(uintptr_t address, void* leaf);
    // Raw blocks of a recycled size class kept for the next request of that class; null when empty.
    void* TakeRecycled(int sizeClass, size_t capacity);
    // Keeps a raw block of its class's capacity; false when the class or the whole store is full.
    bool Recycle(void* raw, size_t capacity);

    // One region per high address word, sorted by key and grown on demand, so every block the heap
    // gives out is recorded wherever the C library places it.
    Region* m_Regions = nullptr;
    int m_RegionCount = 0;
    int m_RegionCapacity = 0;
    // The region of the latest lookup (index into m_Regions; under the mutex): blocks come in runs.
    int m_LastRegion = 0;
    // Leaves of recent registrations and unregistrations, by the low bits of address >> 13 (under the
    // mutex): that key and the leaf, which may be empty. An entry is dropped when its leaf leaves the tree.
    static constexpr uintptr_t kNoCachedLeaf = ~uintptr_t(0);
    static constexpr int kLeafCacheSize = 256;
    struct CachedLeaf
    {
        uintptr_t key = kNoCachedLeaf;
        void* leaf = nullptr;
    };
    CachedLeaf m_LeafCache[kLeafCacheSize];
    static constexpr int kEmptyLeaves = 64;
    int m_EmptyLeafCount = 0; // leaves in the tree with count 0
    int m_LiveLeafCount = 0;
    static constexpr int kSpareLeaves = 64;
    void* m_SpareLeaves[kSpareLeaves]; // owned; the first m_SpareLeafCount are set
    int m_SpareLeafCount = 0;

    // Freed raw blocks by size class (under the mutex), linked through their first word, so that the
    // blocks of a working set that comes and goes do not go through the C library each time. Raw sizes are
    // rounded up to their class when taken from the C library; a class holds at most kRecycledPerClass
    // blocks and all classes together at most kRecycledBytes. Owned; freed with the allocator.
    struct RecycledClass
    {
        void* head = nullptr;
        int count = 0;
    };
    static constexpr int kRecycledClasses = 121; // raw sizes up to 128 KiB
    static constexpr int kRecycledPerClass = 8;
    static constexpr size_t kRecycledBytes = size_t(256) << 10;
    RecycledClass m_Recycled[kRecycledClasses];
    size_t m_RecycledByteCount = 0;
    HeapMutex m_Mutex;
};

using DefaultHeapAllocator = VornaDefaultAllocator<LowLevelAllocator>;
