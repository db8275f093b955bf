// The allocator router and the labelled allocation entry points. The router and its first allocators
// are carved from a static arena, so allocation works before any constructor of the program has run.
//
// Rules kept: the router exists from the first allocation (in a static start-up arena), every label going to
// "ALLOC_FALLBACK" until `InitializeThreadDefault` makes the standard allocators and the main thread's 512 KB stack
// allocator; shut-down returns to the fallback, later frees going through the owner search. The out-of-memory report
// has a per-thread guard against a nested failure and prints its fixed lines from a stack buffer when its storage
// cannot be had. A reallocation of a block no allocator owns answers null (with the report). The throwing global
// `operator new` forms return null after the report, so exhaustion ends the process in practice.
#include "Runtime/Memory/AllocatorRouter.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Memory/TempAllocString.h"
#include "Runtime/Memory/VornaDefaultAllocator.h"

static_assert(sizeof(unsigned long) == sizeof(pthread_t), "thread ids are kept as unsigned long");

int32_t LabelIdentifiers[kMemLabelCount];

namespace
{
using TempAllocator = TLSAllocator<StackAllocator>;

constexpr size_t kFallbackPoolSize = 1048576;
constexpr size_t kTransformPoolSize = 1048576;

constexpr size_t ArenaSlot(size_t bytes) { return (bytes + 15) & ~size_t(15); }

// The router, the fallback allocator, the temp allocator and the six standard allocators, in that order.
constexpr size_t kStartupArenaSize = ArenaSlot(sizeof(AllocatorRouter)) + 2 * ArenaSlot(sizeof(DynamicHeap)) +
                                     ArenaSlot(sizeof(TempAllocator)) + 4 * ArenaSlot(sizeof(DefaultHeapAllocator)) +
                                     ArenaSlot(sizeof(IphoneNewLabelAllocator));
static_assert(alignof(AllocatorRouter) <= 16 && alignof(DynamicHeap) <= 16 && alignof(TempAllocator) <= 16 &&
                  alignof(DefaultHeapAllocator) <= 16 && alignof(IphoneNewLabelAllocator) <= 16,
              "arena slots are 16-byte aligned");

struct StartupArena
{
    alignas(16) unsigned char bytes[kStartupArenaSize];
    size_t used;
};
constinit StartupArena gStartupArena{};

// Nothing is ever returned to the arena; running past its end stops the process.
void* ArenaAllocate(size_t bytes)
{
    const size_t slot = ArenaSlot(bytes);
    if (gStartupArena.used + slot > kStartupArenaSize)
    {
        fputs("Start-up arena exhausted\n", stderr);
        abort();
    }
    void* at = gStartupArena.bytes + gStartupArena.used;
    gStartupArena.used += slot;
    return at;
}

// The standard allocators' arena slots, carved once and reused if they are created again after a clean-up.
struct StandardSlots
{
    void* temp;
    void* defaultHeap;
    void* newDelete;
    void* gameObject;
    void* gfx;
    void* profiler;
    void* transform;
};
constinit StandardSlots gSlots{};

// Set while this thread builds an out-of-memory report; a nested failure is not reported again.
constinit thread_local bool tReportingOutOfMemory = false;

AllocatorRouter* CreateRouter()
{
    for (int i = 0; i < kMemLabelCount; ++i)
        LabelIdentifiers[i] = i;
    return new (ArenaAllocate(sizeof(AllocatorRouter))) AllocatorRouter();
}

inline bool IsTempLabel(MemoryLabel label) { return label.identifier == kMemTempAllocId; }
}

AllocatorRouter* GetAllocatorRouter()
{
    static AllocatorRouter* const router = CreateRouter();
    return router;
}

AllocatorRouter::AllocatorRouter()
{
    m_FallbackAllocator =
        new (ArenaAllocate(sizeof(DynamicHeap))) DynamicHeap(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    PointAllLabelsAt(m_FallbackAllocator);
}

BaseAllocator* AllocatorRouter::GetFallbackAllocator() const { return m_FallbackAllocator; }

void AllocatorRouter::PointAllLabelsAt(BaseAllocator* allocator)
{
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = allocator;
}

void AllocatorRouter::SetMainThread()
{
    m_MainThread = pthread_self();
    m_HasMainThread = true;
}

bool AllocatorRouter::IsMainThread() const
{
    return m_HasMainThread && pthread_equal(static_cast<pthread_t>(m_MainThread), pthread_self());
}

BaseAllocator* AllocatorRouter::FindCustomAllocator(int32_t identifier) const
{
    for (int i = 0; i < m_NumCustomAllocators; ++i)
        if (m_CustomAllocators[i].identifier == identifier)
            return m_CustomAllocators[i].allocator;
    return nullptr;
}

bool AllocatorRouter::RegisterCustomAllocator(int32_t identifier, BaseAllocator* allocator)
{
    if (identifier <= kMemNoLabelId || m_NumCustomAllocators == kMaxCustomAllocators ||
        FindCustomAllocator(identifier) != nullptr)
        return false;
    int at = m_NumCustomAllocators;
    while (at > 0 && m_CustomAllocators[at - 1].identifier > identifier)
    {
        m_CustomAllocators[at] = m_CustomAllocators[at - 1];
        --at;
    }
    m_CustomAllocators[at] = CustomEntry{identifier, allocator};
    ++m_NumCustomAllocators;
    return true;
}

BaseAllocator* AllocatorRouter::GetAllocatorForLabel(MemoryLabel label)
{
    if (label.identifier >= 0 && label.identifier < kMemLabelCount)
        return m_LabelAllocators[label.identifier];
    if (label.identifier == kMemNoLabelId)
        return nullptr;
    return FindCustomAllocator(label.identifier);
}

BaseAllocator* AllocatorRouter::FindOwningAllocator(const void* block)
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        if (allocator->IsActive() && allocator->Contains(block))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(block))
        return m_FallbackAllocator;
    for (int i = 0; i < m_NumCustomAllocators; ++i)
        if (m_CustomAllocators[i].allocator->Contains(block))
            return m_CustomAllocators[i].allocator;
    if (m_TempAllocator != nullptr && m_TempAllocator->Contains(block))
        return m_TempAllocator;
    return nullptr;
}

void* AllocatorRouter::AllocateFromFallback(size_t size, size_t alignment, MemoryLabel label, uint32_t options,
                                            const char* file, int line)
{
    void* block = m_FallbackAllocator->Allocate(size, static_cast<int>(alignment));
    if (block == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return block;
}

void* AllocatorRouter::Allocate(size_t size, size_t alignment, MemoryLabel label, uint32_t options, const char* file,
                                int line)
{
    alignment = RoundAllocationAlignment(alignment);
    if (!IsActive())
        return AllocateFromFallback(size, alignment, label, options, file, line);
    if (IsTempLabel(label))
    {
        if (m_TempAllocator != nullptr)
            if (void* block = m_TempAllocator->Allocate(size, static_cast<int>(alignment)))
                return block;
        // No stack allocator on this thread (or it could not serve): "Default" takes the request.
        return Allocate(size, alignment, VORNA_MEMLABEL(Default), options, file, line);
    }
    BaseAllocator* allocator = GetAllocatorForLabel(label);
    void* block = allocator ? allocator->Allocate(size, static_cast<int>(alignment)) : nullptr;
    if (block == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
        ReportOutOfMemory(size, alignment, label, line, file);
    return block;
}

void AllocatorRouter::Deallocate(void* block, MemoryLabel label)
{
    if (block == nullptr)
        return;
    if (!IsActive())
    {
        DeallocateAnyLabel(block);
        return;
    }
    if (IsTempLabel(label))
    {
        if (m_TempAllocator != nullptr && m_TempAllocator->TryDeallocate(block))
            return;
        label = VORNA_MEMLABEL(Default);
    }
    BaseAllocator* allocator = GetAllocatorForLabel(label);
    if (allocator != nullptr && allocator->Contains(block))
        allocator->Deallocate(block);
    else
        DeallocateAnyLabel(block);
}

void AllocatorRouter::DeallocateAnyLabel(void* block)
{
    if (block == nullptr)
        return;
    if (BaseAllocator* owner = FindOwningAllocator(block))
    {
        if (owner == m_TempAllocator)
            m_TempAllocator->TryDeallocate(block);
        else
            owner->Deallocate(block);
        return;
    }
    if (IsActive())
        free(block);
}

void* AllocatorRouter::Reallocate(void* block, size_t size, size_t alignment, MemoryLabel label, uint32_t options,
                                  const char* file, int line)
{
    if (block == nullptr)
        return Allocate(size, alignment, label, options, file, line);
    alignment = RoundAllocationAlignment(alignment);
    if (!IsActive())
    {
        void* fresh = m_FallbackAllocator->Contains(block)
                          ? m_FallbackAllocator->Reallocate(block, size, static_cast<int>(alignment))
                          : nullptr;
        if (fresh == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, alignment, label, line, file);
        return fresh;
    }
    if (IsTempLabel(label))
    {
        if (m_TempAllocator != nullptr)
            if (void* fresh = m_TempAllocator->Reallocate(block, size, static_cast<int>(alignment)))
                return fresh;
        label = VORNA_MEMLABEL(Default);
    }
    BaseAllocator* allocator = GetAllocatorForLabel(label);
    if (allocator != nullptr && allocator->Contains(block))
    {
        void* fresh = allocator->Reallocate(block, size, static_cast<int>(alignment));
        if (fresh == nullptr && !(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, alignment, label, line, file);
        return fresh;
    }
    BaseAllocator* owner = FindOwningAllocator(block);
    if (owner == nullptr)
    {
        // The old size cannot be known: copying would read past the block.
        if (!(options & kAllocateOptionReturnNullIfOutOfMemory))
            ReportOutOfMemory(size, alignment, label, line, file);
        return nullptr;
    }
    void* fresh = Allocate(size, alignment, label, options, file, line);
    if (fresh == nullptr)
        return nullptr;
    const size_t oldSize = owner->GetBlockSize(block);
    memcpy(fresh, block, oldSize < size ? oldSize : size);
    DeallocateAnyLabel(block);
    return fresh;
}

void AllocatorRouter::CreateStandardAllocators()
{
    if (gSlots.temp == nullptr)
    {
        gSlots.temp = new (ArenaAllocate(sizeof(TempAllocator))) TempAllocator("ALLOC_TEMP_THREAD");
        gSlots.defaultHeap = ArenaAllocate(sizeof(DefaultHeapAllocator));
        gSlots.newDelete = ArenaAllocate(sizeof(IphoneNewLabelAllocator));
        gSlots.gameObject = ArenaAllocate(sizeof(DefaultHeapAllocator));
        gSlots.gfx = ArenaAllocate(sizeof(DefaultHeapAllocator));
        gSlots.profiler = ArenaAllocate(sizeof(DefaultHeapAllocator));
        gSlots.transform = ArenaAllocate(sizeof(DynamicHeap));
    }
    // The temp allocator is made once: a second instance would complain, and it holds no memory itself.
    m_TempAllocator = static_cast<TempAllocator*>(gSlots.temp);

    BaseAllocator* defaultHeap = new (gSlots.defaultHeap) DefaultHeapAllocator("ALLOC_DEFAULT");
    m_Allocators[m_NumAllocators++] = defaultHeap;
    PointAllLabelsAt(defaultHeap);
    m_LabelAllocators[kMemTempAllocId] = m_TempAllocator;
    m_LabelAllocators[kMemStaticStringId] = m_FallbackAllocator;

    BaseAllocator* newDelete = new (gSlots.newDelete) IphoneNewLabelAllocator("IOS new_delete");
    m_Allocators[m_NumAllocators++] = newDelete;
    m_LabelAllocators[kMemNewDeleteId] = newDelete;

    BaseAllocator* gameObject = new (gSlots.gameObject) DefaultHeapAllocator("ALLOC_GAMEOBJECT");
    BaseAllocator* gfx = new (gSlots.gfx) DefaultHeapAllocator("ALLOC_GFX");
    BaseAllocator* profiler = new (gSlots.profiler) DefaultHeapAllocator("ALLOC_PROFILER");
    m_Allocators[m_NumAllocators++] = gameObject;
    m_Allocators[m_NumAllocators++] = gfx;
    m_Allocators[m_NumAllocators++] = profiler;
    // Transforms in pools of their own, apart from the GameObjects and components made with them (which share the C
    // library's heap): a pass over many objects' transforms (a panel's widgets asking each whether it moved) reads
    // them packed, a dozen to a page, instead of one a page or two.
    BaseAllocator* transform = new (gSlots.transform) DynamicHeap(kTransformPoolSize, 0, true, "ALLOC_TRANSFORM");
    m_Allocators[m_NumAllocators++] = transform;

    for (int id : {kMemDynamicGeometryId, kMemVertexDataId, kMemImmediateGeometryId, kMemGeometryId,
                   kMemBatchedGeometryId, kMemTextureId})
        m_LabelAllocators[id] = gfx;
    m_LabelAllocators[kMemBaseObjectId] = gameObject;
    m_LabelAllocators[kMemTransformId] = transform;
    for (int id : {kMemProfilerId, kMemMemoryProfilerId, kMemMemoryProfilerStringId})
        m_LabelAllocators[id] = profiler;

    m_StandardAllocatorsCreated = true;
    m_IsActive.store(true, std::memory_order_release);
}

void AllocatorRouter::InitializeThread(size_t blockSize)
{
    size_t defaultSize = kThreadTempSize;
    // Only the main thread creates the standard allocators. When start-up has not named the main thread,
    // the process's initial thread is taken as main: a worker that starts first must neither create them
    // (two workers would race) nor, at its clean-up, tear them down.
    if (!m_HasMainThread && syscall(SYS_gettid) == getpid())
        SetMainThread();
    if (!m_StandardAllocatorsCreated && IsMainThread())
    {
        CreateStandardAllocators();
        defaultSize = kMainThreadTempSize;
    }
    if (m_TempAllocator == nullptr)
        return;
    void* memory =
        AllocateMemory(sizeof(StackAllocator), 16, VORNA_MEMLABEL(Manager), kAllocateOptionNone, "", __LINE__);
    if (memory == nullptr)
        return;
    StackAllocator* stack = new (memory) StackAllocator(blockSize ? blockSize : defaultSize, "ALLOC_TEMP_THREAD");
    m_TempAllocator->InitializeThread(stack);
}

void AllocatorRouter::CleanupThread()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->CleanupThread();
    if (m_TempAllocator != nullptr)
        m_TempAllocator->CleanupThread();
    if (!IsMainThread() || !m_StandardAllocatorsCreated)
        return;
    m_TempAllocator = nullptr;
    m_IsActive.store(false, std::memory_order_release);
    PointAllLabelsAt(m_FallbackAllocator);
    for (int i = m_NumAllocators - 1; i >= 0; --i)
    {
        m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    m_StandardAllocatorsCreated = false;
}

void AllocatorRouter::SetTempAllocatorBlockSize(size_t size)
{
    if (StackAllocator* stack = TempAllocator::GetCurrentAllocator())
        stack->SetRegionSize(size);
}

// The temp allocator does not pass the call on: stack regions grow only when a stack allocator's own
// PerFrameMaintenance is called.
void AllocatorRouter::PerFrameMaintenance(bool cleanup)
{
    if (m_TempAllocator != nullptr)
        m_TempAllocator->PerFrameMaintenance(cleanup);
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->PerFrameMaintenance(cleanup);
}

void AllocatorRouter::AppendMemoryOverview(TempAllocString& text)
{
    text += "Memory overview\n\n";
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        BaseAllocator* allocator = m_Allocators[i];
        char line[512];
        snprintf(line, sizeof(line), "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                 allocator->GetUsedBytes(), allocator->GetPeakUsedBytes(), allocator->GetReservedBytes());
        text += line;
    }
}

void ReportOutOfMemory(size_t size, size_t alignment, MemoryLabel label, int line, const char* file)
{
    // Building the report allocates: a failure inside it must not start another report.
    if (tReportingOutOfMemory)
        return;
    tReportingOutOfMemory = true;
    if (file == nullptr)
        file = "";
    const char* labelName = GetMemoryLabelName(label.identifier);
    {
        TempAllocString report;
        if (report.Reserve(30720))
        {
            report += "Could not allocate memory: System out of memory!\n";
            char text[1024];
            snprintf(text, sizeof(text), "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n", size,
                     static_cast<int>(alignment), labelName);
            report += text;
            snprintf(text, sizeof(text), "Allocation happend at: Line:%d in %s\n", line, file);
            report += text;
            GetAllocatorRouter()->AppendMemoryOverview(report);
            LogToConsole("%s", report.c_str());
            LogMessage(report.c_str(), 0, "", 0, 0x8011, 0);
        }
        else
        {
            // Not even the report's storage could be had: the fixed lines from a stack buffer.
            char text[2048];
            snprintf(text, sizeof(text),
                     "Could not allocate memory: System out of memory!\n"
                     "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                     "Allocation happend at: Line:%d in %s\n",
                     size, static_cast<int>(alignment), labelName, line, file);
            LogToConsole("%s", text);
            LogMessage(text, 0, "", 0, 0x8011, 0);
        }
    }
    tReportingOutOfMemory = false;
}

void* AllocateMemory(size_t size, size_t alignment, MemoryLabel label, uint32_t options, const char* file, int line)
{
    return GetAllocatorRouter()->Allocate(size, alignment, label, options, file, line);
}

void* ReallocateMemory(void* block, size_t newSize, size_t alignment, MemoryLabel label, uint32_t options,
                       const char* file, int line)
{
    return GetAllocatorRouter()->Reallocate(block, newSize, alignment, label, options, file, line);
}

void FreeMemory(void* block, MemoryLabel label)
{
    if (block != nullptr)
        GetAllocatorRouter()->Deallocate(block, label);
}

void FreeMemoryWithLabel(void* block, MemoryLabel label) { FreeMemory(block, label); }

void* operator new(size_t size, MemoryLabel label, int alignment, const char* file, int line)
{
    return AllocateMemory(size, static_cast<size_t>(alignment), label, kAllocateOptionNone, file, line);
}

void operator delete(void* block, MemoryLabel label, int, const char*, int) { FreeMemory(block, label); }
