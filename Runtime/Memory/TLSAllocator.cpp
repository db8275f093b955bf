// TLSAllocator<StackAllocator>: the thread-local key and the slots of live threads' stack allocators.
#include "Runtime/Memory/TLSAllocator.h"

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StackAllocator.h"

namespace
{
// The calling thread's stack allocator; constant-initialised, so valid before any constructor runs.
constinit thread_local StackAllocator* tStackAllocator = nullptr;
// Shared by all fronts, because tStackAllocator is one variable per thread and not one per front.
std::atomic<int> gTLSAllocatorInstances{0};
}

template <>
StackAllocator* TLSAllocator<StackAllocator>::GetCurrentAllocator()
{
    return tStackAllocator;
}

template <class U>
TLSAllocator<U>::TLSAllocator(const char* name) : BaseAllocator(name)
{
    // fetch_add returns the count before the addition, so 0 means that this is the first live
    // instance.
    if (gTLSAllocatorInstances.fetch_add(1) != 0)
        ErrorString("Only one instance of the TLS allocator is allowed because of TLS implementation");
    // InitializeThread takes a null slot as unclaimed, so the slots must be null before a thread
    // registers.
    for (auto& slot : m_ThreadAllocators)
        slot.store(nullptr, std::memory_order_relaxed);
}

template <class U>
TLSAllocator<U>::~TLSAllocator()
{
    gTLSAllocatorInstances.fetch_sub(1);
}

template <class U>
void* TLSAllocator<U>::Allocate(size_t size, int alignment)
{
    // Null on a thread that has not run InitializeThread or has already run CleanupThread; the
    // request then fails with null.
    U* allocator = GetCurrentAllocator();
    return allocator ? allocator->Allocate(size, alignment) : nullptr;
}

template <class U>
void* TLSAllocator<U>::Reallocate(void* block, size_t size, int alignment)
{
    U* allocator = GetCurrentAllocator();
    if (allocator == nullptr)
        return nullptr;
    // A block outside the calling thread's allocator is refused with null and left untouched; a
    // null block skips this test and goes on to the allocator.
    if (block != nullptr && !allocator->Contains(block))
        return nullptr;
    return allocator->Reallocate(block, size, alignment);
}

template <class U>
void TLSAllocator<U>::Deallocate(void* block)
{
    // Makes no ownership test, unlike TryDeallocate, so the block must belong to the calling
    // thread's allocator.
    if (U* allocator = GetCurrentAllocator())
        allocator->Deallocate(block);
}

template <class U>
bool TLSAllocator<U>::TryDeallocate(void* block)
{
    U* allocator = GetCurrentAllocator();
    if (allocator == nullptr || !allocator->Contains(block))
        return false;
    allocator->Deallocate(block);
    return true;
}

template <class U>
bool TLSAllocator<U>::Contains(const void* block)
{
    U* allocator = GetCurrentAllocator();
    return allocator != nullptr && allocator->Contains(block);
}

template <class U>
size_t TLSAllocator<U>::GetUsedBytes() const
{
    size_t total = 0;
    // Adds up the allocators of all registered threads, not just the caller's. Threads may
    // allocate while the loop runs, so the sum need not match one single instant.
    for (const auto& slot : m_ThreadAllocators)
        if (U* allocator = slot.load(std::memory_order_acquire))
            total += allocator->GetUsedBytes();
    return total;
}

template <class U>
size_t TLSAllocator<U>::GetUsedBytesWithOverhead() const
{
    size_t total = 0;
    for (const auto& slot : m_ThreadAllocators)
        if (U* allocator = slot.load(std::memory_order_acquire))
            total += allocator->GetUsedBytesWithOverhead();
    return total;
}

template <class U>
size_t TLSAllocator<U>::GetReservedBytes() const
{
    size_t total = 0;
    for (const auto& slot : m_ThreadAllocators)
        if (U* allocator = slot.load(std::memory_order_acquire))
            total += allocator->GetReservedBytes();
    return total;
}

template <class U>
size_t TLSAllocator<U>::GetBlockSize(const void* block) const
{
    U* allocator = GetCurrentAllocator();
    return allocator ? allocator->GetBlockSize(block) : 0;
}

template <class U>
void TLSAllocator<U>::InitializeThread(BaseAllocator* allocator)
{
    tStackAllocator = static_cast<U*>(allocator);
    for (auto& slot : m_ThreadAllocators)
    {
        // Reset in each round, because a failed exchange overwrites it with the pointer found
        // there. The exchange claims a slot only while it is null, so two starting threads cannot
        // take the same one.
        U* expected = nullptr;
        if (slot.compare_exchange_strong(expected, static_cast<U*>(allocator)))
            return;
    }
    // All slots taken: the allocator still serves its thread but is left out of the totals.
}

template <class U>
void TLSAllocator<U>::CleanupThread()
{
    U* allocator = GetCurrentAllocator();
    if (allocator == nullptr)
        return;
    // The thread-local pointer and the slot are cleared before the destructor runs, so later
    // lookups and totals no longer find the allocator.
    tStackAllocator = nullptr;
    for (auto& slot : m_ThreadAllocators)
    {
        U* expected = allocator;
        if (slot.compare_exchange_strong(expected, nullptr))
            break;
    }
    // The object is destroyed by hand and its memory returned separately, so the allocator given
    // to InitializeThread must sit in a block from label Manager.
    allocator->~U();
    FreeMemory(allocator, VORNA_MEMLABEL(Manager));
}

// The member templates are defined in this source file, so other files can link to them only
// through this instantiation.
template class TLSAllocator<StackAllocator>;
