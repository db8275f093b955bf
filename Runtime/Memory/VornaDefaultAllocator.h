// The general heap over the C library, with a bitmap of block addresses that answers ownership questions.
#pragma once

#include <mutex>

#include "Runtime/Memory/BaseAllocator.h"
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
        uint32_t key;  // high 32 bits of the addresses it covers
        void** root;
    };

    void RegisterBlock(void* block, size_t size);
    void UnregisterBlock(void* block, size_t size);
    Region* FindRegion(uint32_t key);
    Region* FindOrAddRegion(uint32_t key);
    void* AllocateTable(size_t bytes);
    void FreeTable(void* table, size_t bytes);

    // One region per high address word, sorted by key and grown on demand, so every block the heap
    // gives out is recorded wherever the C library places it.
    Region* m_Regions = nullptr;
    int m_RegionCount = 0;
    int m_RegionCapacity = 0;
    std::recursive_mutex m_Mutex;
};

using DefaultHeapAllocator = VornaDefaultAllocator<LowLevelAllocator>;
