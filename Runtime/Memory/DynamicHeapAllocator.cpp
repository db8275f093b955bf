// DynamicHeapAllocator: requests below a quarter of the pool size go to TLSF pools (the most recently
// successful one first); larger ones, or ones no pool can hold, become large allocations.
//
// Rules kept: requests of a quarter of the pool size or more always become large allocations; raw-size and room
// computations are made in 64 bits.
#include "Runtime/Memory/DynamicHeapAllocator.h"

#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/AlignedBlockHeader.h"
#include "Runtime/Memory/Tlsf.h"

namespace
{
// Turns each request into raw memory, from a pool or straight from LLAlloc, and lets
// AlignedBlockHeader record the size and raw address that later frees and resizes read back. The
// public Allocate, Deallocate and Reallocate take the optional lock, run their Locked counterpart,
// and print messages once the lock is gone. Pools sit in two lists, chosen by the rounded request
// size. An owner is found by address range for pools and by walking a linked list for large
// blocks. A pool goes back to LLAlloc when its last block is freed.
constexpr size_t kHeapBlockOverhead = 19;

// Holds the mutex for its scope, or does nothing when take is false. The null pointer remembers
// that choice, so the destructor unlocks exactly what the constructor locked.
class OptionalLock
{
public:
    OptionalLock(std::recursive_mutex& mutex, bool take) : m_Mutex(take ? &mutex : nullptr)
    {
        if (m_Mutex)
            m_Mutex->lock();
    }
    ~OptionalLock()
    {
        if (m_Mutex)
            m_Mutex->unlock();
    }

private:
    std::recursive_mutex* m_Mutex;
};

// x must not be zero, because __builtin_clzll is undefined for it. For 100 there are 57 leading
// zeros, which gives 6.
int FloorLog2(size_t x) { return 63 - __builtin_clzll(static_cast<unsigned long long>(x)); }

struct HistogramWalk
{
    uint32_t* histogram;
    int bucketCount;
    bool used;
};

// Callback for tlsf_walk_pool. A block of 100 bytes lands in bucket 6 (64 to 127), and sizes past
// the last bucket are counted in the last one. Size 0 is skipped because it has no logarithm.
void CountBlock(void*, size_t size, int used, void* user)
{
    HistogramWalk* walk = static_cast<HistogramWalk*>(user);
    if ((used != 0) != walk->used || size == 0)
        return;
    int bucket = FloorLog2(size);
    if (bucket > walk->bucketCount - 1)
        bucket = walk->bucketCount - 1;
    ++walk->histogram[bucket];
}
}

template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::DynamicHeapAllocator(size_t poolSize, size_t splitLimit, bool useLocking,
                                                    const char* name)
    : BaseAllocator(name), m_SplitLimit(splitLimit), m_UseLocking(useLocking), m_PoolSize(poolSize)
{
}

// Takes no lock, so no other thread may still use the heap. Blocks not yet freed become invalid
// with their pool or large record. Each next pointer is read before its node is freed.
template <class LLAlloc>
DynamicHeapAllocator<LLAlloc>::~DynamicHeapAllocator()
{
    for (PoolList* list : {&m_SmallPools, &m_LargePools})
    {
        PoolElement* pool = list->head;
        while (pool != nullptr)
        {
            PoolElement* next = pool->next;
            tlsf_destroy(pool->tlsf);
            LLAlloc::Free(pool->memory);
            LLAlloc::Free(pool);
            pool = next;
        }
        list->head = list->tail = nullptr;
    }
    LargeAllocation* large = m_FirstLargeAllocation;
    while (large != nullptr)
    {
        LargeAllocation* next = large->next;
        LLAlloc::Free(large->memory);
        LLAlloc::Free(large);
        large = next;
    }
    m_FirstLargeAllocation = nullptr;
}

// Size 100 with alignment 16 gives a raw size of 119; its power of two is 64, so the step is 2 and
// the result 120. From 33 to 63 the step is 1 and nothing changes. A raw size of 0 means the
// request cannot be held and is passed on as 0.
template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::NeededBytes(size_t size, size_t alignment)
{
    size_t needed = AlignedBlockHeader::RawSize(size, alignment);
    if (needed == 0)
        return 0;
    if (needed > 32)
    {
        const size_t step = size_t(1) << (FloorLog2(needed) - 5);
        needed = (needed + step - 1) & ~(step - 1);
    }
    return needed;
}

// The pool must be in the list given here: at either end it is that list's head or tail which gets
// rewritten.
template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Unlink(PoolList& list, PoolElement* pool)
{
    if (pool->prev)
        pool->prev->next = pool->next;
    else
        list.head = pool->next;
    if (pool->next)
        pool->next->prev = pool->prev;
    else
        list.tail = pool->prev;
    pool->prev = pool->next = nullptr;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::PushFront(PoolList& list, PoolElement* pool)
{
    pool->prev = nullptr;
    pool->next = list.head;
    if (list.head)
        list.head->prev = pool;
    else
        list.tail = pool;
    list.head = pool;
}

// Scans both lists linearly for the pool whose half-open address range holds raw. On a match it
// also reports the list, if asked, since Unlink needs it; on a miss the list argument is left
// unset.
template <class LLAlloc>
typename DynamicHeapAllocator<LLAlloc>::PoolElement* DynamicHeapAllocator<LLAlloc>::FindPool(const void* raw,
                                                                                             PoolList** list)
{
    const char* p = static_cast<const char*>(raw);
    for (PoolList* l : {&m_SmallPools, &m_LargePools})
    {
        for (PoolElement* pool = l->head; pool != nullptr; pool = pool->next)
        {
            const char* start = static_cast<const char*>(pool->memory);
            if (p >= start && p < start + pool->size)
            {
                if (list)
                    *list = l;
                return pool;
            }
        }
    }
    return nullptr;
}

namespace
{
// Messages are printed after the heap's lock is released: printing may allocate and take other locks.
constinit thread_local bool tLargeAllocationFailed = false;
constinit thread_local bool tUnknownBlockFreed = false;

// Each flag is cleared before its message is printed, so that if printing comes back into this
// heap on the same thread, the same message is not issued again.
void PrintDeferredMessages()
{
    if (tLargeAllocationFailed)
    {
        tLargeAllocationFailed = false;
        LogToConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation");
    }
    if (tUnknownBlockFreed)
    {
        tUnknownBlockFreed = false;
        ErrorString("Could not find reallocpointer in LargeAllocationlist");
    }
}
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Allocate(size_t size, int alignment)
{
    void* block;
    {
        OptionalLock lock(m_Mutex, m_UseLocking);
        block = AllocateLocked(size, alignment);
    }
    PrintDeferredMessages();
    return block;
}

// Tries the head pool, then the other pools, then a new pool, and last a large allocation. With
// m_UseLocking set, the caller already holds m_Mutex.
template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::AllocateLocked(size_t size, int alignment)
{
    const size_t needed = NeededBytes(size, alignment);
    if (needed == 0)
        return nullptr;
    PoolList& list = ListFor(needed);
    PoolElement* served = nullptr;
    void* raw = nullptr;

    // Requests of a quarter of the pool size or more always become large allocations.
    const bool pooled = size < m_PoolSize / 4;
    if (pooled && list.head != nullptr)
    {
        raw = tlsf_malloc(list.head->tlsf, needed);
        if (raw != nullptr)
            served = list.head;
    }
    if (pooled && raw == nullptr)
    {
        // Walks from the tail and stops before the head, which has just failed. The pool that
        // serves moves to the front, so the next request tries it first.
        for (PoolElement* pool = list.tail; pool != nullptr && pool != list.head; pool = pool->prev)
        {
            raw = tlsf_malloc(pool->tlsf, needed);
            if (raw != nullptr)
            {
                served = pool;
                // Contains locks even when m_UseLocking is false, so list changes here are guarded
                // in that mode too. When the caller already holds the mutex, its being recursive
                // makes this second lock harmless.
                std::lock_guard<std::recursive_mutex> reorder(m_Mutex);
                Unlink(list, pool);
                PushFront(list, pool);
                break;
            }
        }
    }
    if (pooled && raw == nullptr && m_PoolSize > 2 * size)
    {
        size_t poolSize = m_PoolSize;
        void* memory = nullptr;
        // Halves the pool size after each failed attempt, but stays above twice the request. With
        // 1048576 and a request of 200000, it tries 1048576, then 524288, and stops at 262144
        // because that is not above 400000.
        while (poolSize > 2 * size && poolSize >= kTlsfMinimumPoolBytes)
        {
            memory = LLAlloc::Malloc(poolSize);
            if (memory != nullptr)
                break;
            poolSize /= 2;
        }
        // The pool record is allocated apart from the pool memory. If it cannot be had, the memory
        // is given back and the request falls through to a large allocation.
        PoolElement* pool = memory ? static_cast<PoolElement*>(LLAlloc::Malloc(sizeof(PoolElement))) : nullptr;
        if (pool == nullptr)
            LLAlloc::Free(memory);
        else
        {
            m_ReservedBytes += poolSize;
            pool->tlsf = tlsf_create(memory, poolSize);
            pool->memory = memory;
            pool->size = static_cast<uint32_t>(poolSize);
            pool->allocationCount = 0;
            pool->allocationBytes = 0;
            {
                std::lock_guard<std::recursive_mutex> reorder(m_Mutex);
                PushFront(list, pool);
            }
            raw = tlsf_malloc(pool->tlsf, needed);
            if (raw != nullptr)
                served = pool;
        }
    }

    void* block;
    if (raw != nullptr)
    {
        served->allocationCount += 1;
        served->allocationBytes += static_cast<int64_t>(size);
        block = AlignedBlockHeader::Setup(raw, size, alignment);
    }
    else
    {
        // Reached when the request is too big for pools or no pool could serve it. Both the memory
        // and its record are needed; if either fails, null is returned with no counter changed.
        void* memory = LLAlloc::Malloc(needed);
        LargeAllocation* record =
            memory ? static_cast<LargeAllocation*>(LLAlloc::Malloc(sizeof(LargeAllocation))) : nullptr;
        if (record == nullptr)
        {
            LLAlloc::Free(memory);
            tLargeAllocationFailed = true;
            return nullptr;
        }
        block = AlignedBlockHeader::Setup(memory, size, alignment);
        record->memory = memory;
        record->block = block;
        record->size = size;
        {
            std::lock_guard<std::recursive_mutex> push(m_Mutex);
            record->next = m_FirstLargeAllocation;
            m_FirstLargeAllocation = record;
        }
        m_ReservedBytes += size;
    }
    // Counts the requested size, not the rounded one. The header stores the same size, so
    // DeallocateLocked can subtract exactly what was added here.
    RegisterAllocationData(size, kHeapBlockOverhead);
    return block;
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    {
        OptionalLock lock(m_Mutex, m_UseLocking);
        DeallocateLocked(block);
    }
    PrintDeferredMessages();
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::DeallocateLocked(void* block)
{
    // Size and raw address come from the block's header, so they must be read before the memory is
    // released.
    const size_t size = AlignedBlockHeader::GetSize(block);
    void* raw = AlignedBlockHeader::GetRaw(block);
    PoolList* list = nullptr;
    if (PoolElement* pool = FindPool(raw, &list))
    {
        RegisterDeallocationData(size, kHeapBlockOverhead);
        pool->allocationCount -= 1;
        pool->allocationBytes -= static_cast<int64_t>(size);
        tlsf_free(pool->tlsf, raw);
        // No block is left in the pool, so it is taken out of its list before its memory goes.
        // tlsf_destroy comes before the free because the TLSF state was created over that memory,
        // and pool->size is read before the record is freed.
        if (pool->allocationCount == 0)
        {
            Unlink(*list, pool);
            tlsf_destroy(pool->tlsf);
            LLAlloc::Free(pool->memory);
            m_ReservedBytes -= pool->size;
            LLAlloc::Free(pool);
        }
        return;
    }
    // Following the address of each link lets the first record and a later one be removed by the
    // same assignment.
    LargeAllocation** link = &m_FirstLargeAllocation;
    while (*link != nullptr && (*link)->memory != raw)
        link = &(*link)->next;
    if (*link == nullptr)
    {
        // Not one of ours: the counters stay as they were.
        tUnknownBlockFreed = true;
        return;
    }
    RegisterDeallocationData(size, kHeapBlockOverhead);
    LargeAllocation* record = *link;
    *link = record->next;
    m_ReservedBytes -= record->size;
    LLAlloc::Free(record->memory);
    LLAlloc::Free(record);
}

template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::Reallocate(void* block, size_t size, int alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    void* result;
    {
        OptionalLock lock(m_Mutex, m_UseLocking);
        result = ReallocateLocked(block, size, alignment);
    }
    PrintDeferredMessages();
    return result;
}

// Resizes inside the owning pool when possible, otherwise allocates, copies and frees. If it
// returns null, the old block is still valid and still counted.
template <class LLAlloc>
void* DynamicHeapAllocator<LLAlloc>::ReallocateLocked(void* block, size_t size, int alignment)
{
    const size_t oldSize = AlignedBlockHeader::GetSize(block);
    void* raw = AlignedBlockHeader::GetRaw(block);
    const size_t oldOffset = static_cast<char*>(block) - static_cast<char*>(raw);
    PoolElement* pool = FindPool(raw, nullptr);
    const size_t rawSize = AlignedBlockHeader::RawSize(size, alignment);
    if (pool != nullptr && rawSize != 0)
    {
        // When shrinking from an old offset of 64 to 10 bytes with alignment 1, the raw size is
        // only 14, yet the kept bytes end at 74, so 74 is requested.
        const size_t keep = oldSize < size ? oldSize : size;
        // The pool block must hold the kept bytes at their old offset until they are moved.
        const size_t request = rawSize > oldOffset + keep ? rawSize : oldOffset + keep;
        char* fresh = static_cast<char*>(tlsf_realloc(pool->tlsf, raw, request));
        if (fresh != nullptr)
        {
            // The old size is taken off before the new one is added, so the peak does not count
            // both. The pool's allocationCount stays as it is, since the block remains a single
            // allocation.
            RegisterDeallocationData(oldSize, kHeapBlockOverhead);
            pool->allocationBytes -= static_cast<int64_t>(oldSize);
            PoolElement* owner = pool;
            if (fresh != raw)
            {
                // tlsf_realloc may move within the pool only.
                owner = FindPool(fresh, nullptr);
            }
            // The new address or alignment may call for another offset. If the data was at 8 and
            // the padding is now 12, it belongs at 16. The ranges can overlap, hence memmove, and
            // Setup has to follow it because the new header could overwrite bytes not yet moved.
            const size_t padding = AlignedBlockHeader::PaddingFor(fresh, alignment);
            if (padding + 4 != oldOffset)
                memmove(fresh + 4 + padding, fresh + oldOffset, keep);
            void* result = AlignedBlockHeader::Setup(fresh, size, alignment);
            owner->allocationBytes += static_cast<int64_t>(size);
            RegisterAllocationData(size, kHeapBlockOverhead);
            return result;
        }
    }
    // Large blocks come here, as do pooled ones their pool could not resize. Old and new block are
    // both live during the copy, so the peak includes both.
    void* fresh = AllocateLocked(size, alignment);
    if (fresh == nullptr)
        return nullptr;
    memcpy(fresh, block, oldSize < size ? oldSize : size);
    DeallocateLocked(block);
    return fresh;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::Contains(const void* block)
{
    // Always locked: pools come and go while other threads allocate.
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    if (block == nullptr)
        return false;
    // Any address within a pool's range counts as contained, even one inside a block or in free
    // space. A large allocation matches only on the exact block address.
    if (FindPool(block, nullptr) != nullptr)
        return true;
    for (LargeAllocation* large = m_FirstLargeAllocation; large != nullptr; large = large->next)
        if (large->block == block)
            return true;
    return false;
}

template <class LLAlloc>
bool DynamicHeapAllocator<LLAlloc>::CheckIntegrity()
{
    OptionalLock lock(m_Mutex, m_UseLocking);
    for (PoolList* l : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = l->head; pool != nullptr; pool = pool->next)
            tlsf_check(pool->tlsf);
    return true;
}

// Clears the histogram, then adds up the free blocks of all pools in both lists. Large allocations
// are not in a pool and do not appear.
template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountFreeBlocksBySize(uint32_t* histogram, int bucketCount)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    memset(histogram, 0, sizeof(uint32_t) * bucketCount);
    HistogramWalk walk{histogram, bucketCount, false};
    for (PoolList* l : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = l->head; pool != nullptr; pool = pool->next)
            tlsf_walk_pool(pool->tlsf, CountBlock, &walk);
}

template <class LLAlloc>
void DynamicHeapAllocator<LLAlloc>::CountUsedBlocksBySize(uint32_t* histogram, int bucketCount)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    HistogramWalk walk{histogram, bucketCount, true};
    for (PoolList* l : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = l->head; pool != nullptr; pool = pool->next)
            tlsf_walk_pool(pool->tlsf, CountBlock, &walk);
}

// Gives the size the caller asked for, without padding or rounding. The block must have come from
// this heap, since its header is read unchecked.
template <class LLAlloc>
size_t DynamicHeapAllocator<LLAlloc>::GetBlockSize(const void* block) const
{
    return AlignedBlockHeader::GetSize(block);
}

template <class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetPoolCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    int count = 0;
    for (const PoolList* l : {&m_SmallPools, &m_LargePools})
        for (PoolElement* pool = l->head; pool != nullptr; pool = pool->next)
            ++count;
    return count;
}

template <class LLAlloc>
int DynamicHeapAllocator<LLAlloc>::GetLargeAllocationCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    int count = 0;
    for (LargeAllocation* large = m_FirstLargeAllocation; large != nullptr; large = large->next)
        ++count;
    return count;
}

// The member definitions live in this source file, so using the heap with another LLAlloc needs a
// further instantiation here, or linking fails.
template class DynamicHeapAllocator<LowLevelAllocator>;
