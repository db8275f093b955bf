// The collector interface over bdwgc: start-up, collections, thread registration, weak links,
// descriptors, stopping the world, allocation by kind and finalizer registration. The only file that
// includes the collector's headers.
//
// Rules kept on Linux: the program's own data and bss stay scanned (turning off dynamic-library segments also drops
// the executable's, and objects held only from C++ globals would be freed); the world is stopped with bdwgc's
// external pair alone; built with `GC_NO_THREAD_REDIRECTS`, so every allocating thread must be attached or
// registered and an attached thread detaches before it ends. Every allocation asks whether the collector started
// with one acquire load. Parallel markers are sized to the CPUs the process may run on (`sched_getaffinity`, at most
// 16) unless `GC_MARKERS` or `GC_NPROCS` is set (sized for every CPU of the machine, eight markers took turns on two
// pinned CPUs). The heap's first 32 MiB are made at the start in one piece advised for huge pages
// (`PrepareHeapStretch`; `ZENTU_GC_PLAIN_PAGES` set keeps small pages).
#define GC_THREADS 1
#define GC_NO_THREAD_REDIRECTS 1
#include <gc/gc.h>
#include <gc/gc_gcj.h>
#include <gc/gc_mark.h>
#include <gc/gc_typed.h>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Profiler.h"

namespace zentu::vm
{

void ZentuGcRunFinalizer(ManagedObject* object);
void ZentuGcNotifyFinalizers();

namespace
{

// The collector's own limit on marker threads.
constexpr int kMaximumMarkers = 16;

std::once_flag gStartOnce;
std::atomic<bool> gStarted{false};
std::atomic<size_t> gCollections{0};
std::atomic<size_t> gHeapSize{0};

// Counted here, then handed to the profiler hooks.
void OnCollectionEvent(GC_EventType event)
{
    ZentuProfilerGcEvent(static_cast<int32_t>(event));
    if (event == GC_EVENT_END)
        gCollections.fetch_add(1, std::memory_order_relaxed);
}

void OnHeapResize(GC_word size)
{
    gHeapSize.store(static_cast<size_t>(size), std::memory_order_relaxed);
    ZentuProfilerGcHeapResize(static_cast<int64_t>(size));
}

void FinalizerProc(void* object, void*) { ZentuGcRunFinalizer(static_cast<ManagedObject*>(object)); }

// Marker threads for the CPUs this process may run on (its affinity mask), not every CPU of the machine:
// more markers than usable CPUs only take turns. GC_MARKERS or GC_NPROCS in the environment still decide.
void SizeParallelMarking()
{
    if (getenv("GC_MARKERS") != nullptr || getenv("GC_NPROCS") != nullptr)
        return;
    cpu_set_t usable;
    CPU_ZERO(&usable);
    if (sched_getaffinity(0, sizeof(usable), &usable) != 0)
        return;
    const int count = CPU_COUNT(&usable);
    if (count >= 1)
        GC_set_markers_count(static_cast<unsigned>(count < kMaximumMarkers ? count : kMaximumMarkers));
}

// The process's anonymous read-write mappings, as [start, end) ranges (none where /proc cannot be read).
std::vector<std::pair<uintptr_t, uintptr_t>> AnonymousMappings()
{
    std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    FILE* maps = fopen("/proc/self/maps", "re");
    if (maps == nullptr)
        return ranges;
    char line[512];
    bool lineStart = true;
    while (fgets(line, sizeof line, maps) != nullptr)
    {
        // The rest of a line longer than the buffer (a long path) is passed over.
        const bool wasLineStart = lineStart;
        lineStart = strchr(line, '\n') != nullptr;
        if (!wasLineStart)
            continue;
        unsigned long start = 0, end = 0, inode = 0;
        char perms[8] = {};
        int consumed = 0;
        if (sscanf(line, "%lx-%lx %7s %*s %*s %lu%n", &start, &end, perms, &inode, &consumed) < 4 || end <= start)
            continue;
        // Anonymous: no inode and no name after it.
        const char* rest = line + consumed;
        while (*rest == ' ')
            ++rest;
        if (inode == 0 && (*rest == '\n' || *rest == '\0') && perms[0] == 'r' && perms[1] == 'w')
            ranges.emplace_back(start, end);
    }
    fclose(maps);
    return ranges;
}

// The heap's first stretch, 32 MiB made in one piece at the start and advised for huge pages (unless
// ZENTU_GC_PLAIN_PAGES is set). Grown in pieces of under 2 MiB, each touched as it arrives, the heap never
// gets a huge page, and a frame that walks thousands of managed objects (a UI panel of thousands of widgets)
// touches thousands of small pages, more than the processor's page cache holds. The stretch is the new
// mapping (or the one it grew) of at least its size within the collector's bounds; the advice covers only
// the part within those bounds. Later growth, and blocks the collector gives back to the system and takes
// again, stay on small pages.
void PrepareHeapStretch()
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t kStretchBytes = size_t(32) << 20;
    if (getenv("ZENTU_GC_PLAIN_PAGES") != nullptr)
        return;
    const auto before = AnonymousMappings();
    if (!GC_expand_hp(kStretchBytes))
        return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t least = reinterpret_cast<uintptr_t>(GC_least_plausible_heap_addr) & ~(page - 1);
    const uintptr_t greatest = (reinterpret_cast<uintptr_t>(GC_greatest_plausible_heap_addr) + page) & ~(page - 1);
    for (const auto& range : AnonymousMappings())
    {
        if (range.second - range.first < kStretchBytes || range.second <= least || range.first >= greatest ||
            std::find(before.begin(), before.end(), range) != before.end())
            continue;
        const uintptr_t from = std::max(range.first, least), to = std::min(range.second, greatest);
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
#endif
}

void StartCollector()
{
    SizeParallelMarking();
    // The data and bss of the program itself stay scanned: with dynamic-library segments off, bdwgc
    // on Linux no longer sees the executable's own segments, and objects referenced only from C++
    // globals would be freed.
    GC_set_on_collection_event(OnCollectionEvent);
    GC_set_on_heap_resize(OnHeapResize);
    GC_init();
    PrepareHeapStretch();
    GC_set_finalize_on_demand(1);
    GC_set_finalizer_notifier(ZentuGcNotifyFinalizers);
    GC_allow_register_threads();
    GC_init_gcj_malloc(0, nullptr);
    gStarted.store(true, std::memory_order_release);
}

void* ReadWeakLink(void* slot)
{
    uintptr_t hidden = *static_cast<volatile uintptr_t*>(slot);
    return reinterpret_cast<void*>(~hidden);
}

} // namespace

// Every allocation asks: once started, one acquire load answers, without entering call_once.
void ZentuGcStart()
{
    if (gStarted.load(std::memory_order_acquire))
        return;
    std::call_once(gStartOnce, StartCollector);
}
bool ZentuGcIsStarted() { return gStarted.load(); }
void ZentuGcCollect() { GC_gcollect(); }
void ZentuGcDisable() { GC_disable(); }
void ZentuGcEnable() { GC_enable(); }

bool ZentuGcRegisterThread(void* stackBaseHint)
{
    ZentuGcStart();
    GC_stack_base base;
    if (GC_get_stack_base(&base) != GC_SUCCESS)
        base.mem_base = stackBaseHint;
    int result = GC_register_my_thread(&base);
    return result == GC_SUCCESS || result == GC_DUPLICATE;
}

bool ZentuGcUnregisterThread() { return GC_unregister_my_thread() == GC_SUCCESS; }

void ZentuGcAddWeakLink(void** slot, ManagedObject* object)
{
    *reinterpret_cast<uintptr_t*>(slot) = ~reinterpret_cast<uintptr_t>(object);
    if (object && GC_is_heap_ptr(object))
        GC_general_register_disappearing_link(slot, object);
}

void ZentuGcRemoveWeakLink(void** slot)
{
    ManagedObject* target = ZentuGcGetWeakLink(slot);
    if (target && GC_is_heap_ptr(target))
        GC_unregister_disappearing_link(slot);
    *slot = nullptr;
}

ManagedObject* ZentuGcGetWeakLink(void** slot)
{
    void* target = GC_call_with_alloc_lock(ReadWeakLink, slot);
    if (reinterpret_cast<uintptr_t>(target) == ~uintptr_t{0})
        return nullptr;
    return static_cast<ManagedObject*>(target);
}

uintptr_t ZentuGcMakeDescriptor(const uintptr_t* bitmap, size_t bitCount)
{
    if (bitCount >= 30)
        return 0;
    GC_word words[1] = {bitCount ? static_cast<GC_word>(bitmap[0]) : 0};
    return static_cast<uintptr_t>(GC_make_descriptor(words, bitCount));
}

// The external pair takes the allocation lock itself; taking it first would deadlock.
void ZentuGcStopWorld() { GC_stop_world_external(); }
void ZentuGcStartWorld() { GC_start_world_external(); }

void* ZentuGcAllocFixed(size_t size, void*)
{
    ZentuGcStart();
    void* block = GC_malloc_uncollectable(size ? size : 1);
    if (!block)
        ZentuRaiseOutOfMemory();
    return block;
}

void ZentuGcFreeFixed(void* block) { GC_free(block); }

int32_t ZentuGcInvokeFinalizers() { return GC_invoke_finalizers(); }

void ZentuGcRegisterFinalizer(ManagedObject* object)
{
    if (!object)
        ZentuRaiseException(ZentuExceptionNewArgumentNull("obj"));
    GC_register_finalizer_no_order(object, FinalizerProc, nullptr, nullptr, nullptr);
}

void ZentuGcSuppressFinalizer(ManagedObject* object)
{
    if (!object)
        ZentuRaiseException(ZentuExceptionNewArgumentNull("obj"));
    GC_register_finalizer_no_order(object, nullptr, nullptr, nullptr, nullptr);
}

// Each allocation starts the collector itself when it has not started yet, so callers need no call of
// their own before it: one load here instead of a call per object.
void* ZentuGcAllocTyped(size_t size, void* klass)
{
    if (!gStarted.load(std::memory_order_acquire))
        ZentuGcStart();
    return GC_gcj_malloc(size, klass);
}

void* ZentuGcAllocTypedOrRaise(size_t size, void* klass)
{
    if (!gStarted.load(std::memory_order_acquire))
        ZentuGcStart();
    void* block = GC_gcj_malloc(size, klass);
    if (!block)
        ZentuRaiseOutOfMemory();
    return block;
}

void* ZentuGcAlloc(size_t size)
{
    if (!gStarted.load(std::memory_order_acquire))
        ZentuGcStart();
    return GC_malloc(size);
}

void* ZentuGcAllocPointerFree(size_t size)
{
    if (!gStarted.load(std::memory_order_acquire))
        ZentuGcStart();
    return GC_malloc_atomic(size);
}
size_t ZentuGcGetHeapSize() { return GC_get_heap_size(); }
size_t ZentuGcGetCollectionCount() { return gCollections.load(); }

} // namespace zentu::vm
