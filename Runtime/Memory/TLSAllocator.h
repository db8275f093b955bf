// The process-wide front of the temporary allocators: finds the calling thread's StackAllocator
// through thread-local storage, so "TempAlloc" traffic takes no lock.
#pragma once

#include <atomic>

#include "Runtime/Memory/BaseAllocator.h"

class StackAllocator;

template <class UnderlyingAllocator>
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreads = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    bool IsActive() override { return GetCurrentAllocator() != nullptr; }
    bool CheckIntegrity() override { return true; }
    size_t GetUsedBytes() const override;
    size_t GetUsedBytesWithOverhead() const override;
    size_t GetReservedBytes() const override;
    size_t GetBlockSize(const void* block) const override;
    void* GetAllocationHeader(const void*) const override { return nullptr; }
    void InitializeThread(BaseAllocator* allocator) override;
    void CleanupThread() override;
    void PerFrameMaintenance(bool) override {}

    // The "TempAlloc" free: frees the block when the calling thread's allocator owns it.
    bool TryDeallocate(void* block);

    // The calling thread's allocator, or null.
    static UnderlyingAllocator* GetCurrentAllocator();

private:
    std::atomic<UnderlyingAllocator*> m_ThreadAllocators[kMaxThreads];
};

// The stack allocators' front reads its thread-local slot directly (TLSAllocator.cpp).
template <>
StackAllocator* TLSAllocator<StackAllocator>::GetCurrentAllocator();
