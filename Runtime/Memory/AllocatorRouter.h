// The memory manager: maps each memory label to one allocator, reports exhaustion, gives each thread
// its temporary stack allocator. Lives in a static start-up arena from the first allocation on.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryManager.h"

class BaseAllocator;
class StackAllocator;
class TempAllocString;
template <class LLAlloc>
class DynamicHeapAllocator;
template <class U>
class TLSAllocator;
struct LowLevelAllocator;

class AllocatorRouter
{
public:
    static constexpr int kMaxAllocators = 16;
    static constexpr int kMaxCustomAllocators = 16;
    static constexpr size_t kMainThreadTempSize = 524288;
    static constexpr size_t kThreadTempSize = 65536;

    AllocatorRouter();

    void* Allocate(size_t size, size_t alignment, MemoryLabel label, uint32_t options, const char* file, int line);
    void* Reallocate(void* block, size_t size, size_t alignment, MemoryLabel label, uint32_t options, const char* file,
                     int line);
    void Deallocate(void* block, MemoryLabel label);
    void DeallocateAnyLabel(void* block);

    BaseAllocator* GetAllocatorForLabel(MemoryLabel label);
    BaseAllocator* FindOwningAllocator(const void* block);

    // Main thread first: creates the standard allocators (512 KB stack); other threads get 64 KB.
    void InitializeThread(size_t blockSize);
    void InitializeThreadDefault() { InitializeThread(0); }
    void CleanupThread();
    void CleanupThreadDefault() { CleanupThread(); }
    void SetTempAllocatorBlockSize(size_t size);
    void PerFrameMaintenance(bool cleanup);
    void AppendMemoryOverview(TempAllocString& text);
    void HeapScanStarted() {}
    void HeapScanFinished() {}

    // Records the calling thread as the main thread (the player's run-time initialisation does this);
    // without it the first thread that initialises its temp allocator is taken as the main thread.
    void SetMainThread();
    bool IsMainThread() const;

    // Custom labels (identifiers above 87). The system itself registers none.
    bool RegisterCustomAllocator(int32_t identifier, BaseAllocator* allocator);

    bool IsActive() const { return m_IsActive.load(std::memory_order_acquire); }
    int GetAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetAllocator(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetFallbackAllocator() const;
    TLSAllocator<StackAllocator>* GetTempAllocator() const { return m_TempAllocator; }

private:
    void CreateStandardAllocators();
    void* AllocateFromFallback(size_t size, size_t alignment, MemoryLabel label, uint32_t options, const char* file,
                               int line);
    void PointAllLabelsAt(BaseAllocator* allocator);
    BaseAllocator* FindCustomAllocator(int32_t identifier) const;

    int m_NumAllocators = 0;
    bool m_StandardAllocatorsCreated = false;
    std::atomic<bool> m_IsActive{false};
    TLSAllocator<StackAllocator>* m_TempAllocator = nullptr;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator = nullptr;
    BaseAllocator* m_Allocators[kMaxAllocators] = {};
    BaseAllocator* m_LabelAllocators[kMemLabelCount] = {};

    struct CustomEntry
    {
        int32_t identifier;
        BaseAllocator* allocator;
    };
    // Sorted by identifier.
    CustomEntry m_CustomAllocators[kMaxCustomAllocators] = {};
    int m_NumCustomAllocators = 0;

    bool m_HasMainThread = false;
    unsigned long m_MainThread = 0;
};

// The router, built on first use.
AllocatorRouter* GetAllocatorRouter();

// The out-of-memory report: console copy, then the central log call as an error.
void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file);
