// A heap of TLSF pools made on demand and released when empty, plus large blocks taken straight
// from the system. Serves "ALLOC_FALLBACK".
#pragma once

#include <mutex>

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Memory/LowLevelAllocator.h"

template <class LLAlloc>
class DynamicHeapAllocator : public BaseAllocator
{
public:
    DynamicHeapAllocator(size_t poolSize, size_t splitLimit, bool useLocking, const char* name);
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    bool CheckIntegrity() override;
    void CountFreeBlocksBySize(uint32_t* histogram, int bucketCount) override;
    void CountUsedBlocksBySize(uint32_t* histogram, int bucketCount) override;
    size_t GetBlockSize(const void* block) const override;
    void* GetAllocationHeader(const void* block) const override { return const_cast<void*>(block); }

    int GetPoolCount() const;
    int GetLargeAllocationCount() const;
    // Bytes a request takes inside a pool: size + alignment - 1 + 4, rounded to a 32nd of its
    // power-of-two range above 32 bytes; 0 when the size cannot be held.
    static size_t NeededBytes(size_t size, size_t alignment);

private:
    struct PoolElement
    {
        PoolElement* prev;
        PoolElement* next;
        void* tlsf;
        void* memory;
        uint32_t size;
        int32_t allocationCount;
        int64_t allocationBytes; // 64-bit: a 32-bit sum of block sizes could wrap
    };
    struct PoolList
    {
        PoolElement* head = nullptr;
        PoolElement* tail = nullptr;
    };
    struct LargeAllocation
    {
        LargeAllocation* next;
        void* memory;
        void* block;
        size_t size;
    };

    PoolList& ListFor(size_t needed) { return needed < m_SplitLimit ? m_SmallPools : m_LargePools; }
    void Unlink(PoolList& list, PoolElement* pool);
    void PushFront(PoolList& list, PoolElement* pool);
    PoolElement* FindPool(const void* raw, PoolList** list);
    void* AllocateLocked(size_t size, int alignment);
    void DeallocateLocked(void* block);
    void* ReallocateLocked(void* block, size_t size, int alignment);

    size_t m_SplitLimit;
    PoolList m_SmallPools;
    PoolList m_LargePools;
    mutable std::recursive_mutex m_Mutex;
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_FirstLargeAllocation = nullptr;
};

using DynamicHeap = DynamicHeapAllocator<LowLevelAllocator>;
