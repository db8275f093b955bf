// Profiler hook points on allocation, collection events and heap resizes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

struct ManagedClass;
struct ManagedObject;

enum : int32_t
{
    kProfilerAllocationEvents = 1 << 7,
    kProfilerCollectionEvents = 1 << 8,
};

struct ZentuProfilerDesc
{
    void* user;
    int32_t eventMask;
    // Slots this runtime never calls.
    void* unused[3];
    void (*allocation)(void* user, ManagedObject* object, ManagedClass* klass);
    void (*collectionEvent)(void* user, int32_t eventCode, int32_t generation);
    void (*heapResize)(void* user, int64_t newSize);
};

// Adds a profiler (kept, not copied, for the process) at the end of the process-wide list, which holds
// up to kProfilerMaximum. False when the list is full. Nothing in the runtime calls this: it is for
// tools and tests, before the runtime does its work.
constexpr size_t kProfilerMaximum = 8;
bool ZentuProfilerInstall(const ZentuProfilerDesc* profiler);

// The union of the installed profilers' event masks; only ZentuProfilerInstall writes it.
extern std::atomic<int32_t> gZentuProfilerEventMask;

// Whether some profiler asked for allocation events: the allocation paths test it before reporting, so it
// is one relaxed load in the caller.
inline bool ZentuProfilerAllocationEventsEnabled()
{
    return (gZentuProfilerEventMask.load(std::memory_order_relaxed) & kProfilerAllocationEvents) != 0;
}

// Each calls the matching callback of every profiler in order whose mask has the event's bit.
void ZentuProfilerAllocation(ManagedObject* object, ManagedClass* klass);
void ZentuProfilerGcEvent(int32_t eventCode); // generation 0
void ZentuProfilerGcHeapResize(int64_t newSize);

} // namespace zentu::vm
