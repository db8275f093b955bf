// The process-wide profiler list: a fixed array filled once, its count published with release order, so
// the hooks read it without a lock.
#include "libzentu/vm/Profiler.h"

#include <atomic>

namespace zentu::vm
{
namespace
{

std::atomic<const ZentuProfilerDesc*> gProfilers[kProfilerMaximum];
std::atomic<size_t> gCount{0};

template <typename Call>
void ForEach(int32_t bit, Call call)
{
    const size_t count = gCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < count; ++i)
    {
        const ZentuProfilerDesc* profiler = gProfilers[i].load(std::memory_order_acquire);
        if (profiler && (profiler->eventMask & bit))
            call(*profiler);
    }
}

} // namespace

std::atomic<int32_t> gZentuProfilerEventMask{0};

bool ZentuProfilerInstall(const ZentuProfilerDesc* profiler)
{
    static std::atomic<size_t> reserved{0};
    const size_t slot = reserved.fetch_add(1, std::memory_order_relaxed);
    if (slot >= kProfilerMaximum)
        return false;
    gProfilers[slot].store(profiler, std::memory_order_release);
    // Slots fill in the order they were reserved; the count moves past a slot only once it is written.
    size_t expected = slot;
    while (!gCount.compare_exchange_weak(expected, slot + 1, std::memory_order_release, std::memory_order_relaxed))
        expected = slot;
    gZentuProfilerEventMask.fetch_or(profiler->eventMask, std::memory_order_release);
    return true;
}

void ZentuProfilerAllocation(ManagedObject* object, ManagedClass* klass)
{
    ForEach(kProfilerAllocationEvents,
            [&](const ZentuProfilerDesc& p)
            {
                if (p.allocation)
                    p.allocation(p.user, object, klass);
            });
}

void ZentuProfilerGcEvent(int32_t eventCode)
{
    ForEach(kProfilerCollectionEvents,
            [&](const ZentuProfilerDesc& p)
            {
                if (p.collectionEvent)
                    p.collectionEvent(p.user, eventCode, 0);
            });
}

void ZentuProfilerGcHeapResize(int64_t newSize)
{
    ForEach(kProfilerCollectionEvents,
            [&](const ZentuProfilerDesc& p)
            {
                if (p.heapResize)
                    p.heapResize(p.user, newSize);
            });
}

} // namespace zentu::vm
