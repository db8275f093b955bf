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

    void RegisterBlock(void* block, size_t size);
    void UnregisterBlock(void* block, size_t size);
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
    // A leaf whose count reached 0 leaves the tree and the bookkeeping bytes at once, as a freed one does,
    // but its memory waits here for the next new leaf (cleared then) instead of going back to the C
    // library: freeing and taking small tables between the heap's own blocks fragments the C heap, and
    // the same leaves empty and fill again whenever blocks come and go in order. At most kSpareLeaves wait;
    // more are freed, and the rest are freed with the allocator.
    void* AllocateLeaf();
    void ReleaseLeaf(void* leaf);
    // Remembers the leaf entry (and its third-level table) of the 8 KiB the address lies in.
    void CacheLeaf(uintptr_t address, void** entry, void* third);

    // One region per high address word, sorted by key and grown on demand, so every block the heap
    // gives out is recorded wherever the C library places it.
    Region* m_Regions = nullptr;
    int m_RegionCount = 0;
    int m_RegionCapacity = 0;
    // The region of the latest lookup (index into m_Regions; under the mutex): blocks come in runs.
    int m_LastRegion = 0;
    // Leaves of recent registrations and unregistrations, by the low bits of address >> 13 (under the
    // mutex): that key, the leaf's entry in its third-level table (never null while cached) and the table.
    // An entry is dropped when its leaf is released.
    static constexpr uintptr_t kNoCachedLeaf = ~uintptr_t(0);
    static constexpr int kLeafCacheSize = 32;
    struct CachedLeaf
    {
        uintptr_t key = kNoCachedLeaf;
        void** slot = nullptr;
        void* table = nullptr;
    };
    CachedLeaf m_LeafCache[kLeafCacheSize];
    static constexpr int kSpareLeaves = 64;
    void* m_SpareLeaves[kSpareLeaves]; // owned; the first m_SpareLeafCount are set
    int m_SpareLeafCount = 0;
    HeapMutex m_Mutex;
};

using DefaultHeapAllocator = VornaDefaultAllocator<LowLevelAllocator>;
