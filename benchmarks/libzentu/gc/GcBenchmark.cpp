// Allocation and collection throughput of small objects: the runtime's object allocation against plain
// GC_malloc on the same pattern (every tenth object kept in a ring of roots). The ratio benchmark runs
// both in one iteration and reports runtime time / plain time; the allocation ratio keeps collections out
// of the timed rounds.
#define GC_THREADS 1
#define GC_NO_THREAD_REDIRECTS 1
#include <gc/gc.h>

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "Fixture.gen.h"
#include "libzentu/utils/StartupCallbacks.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/RuntimeSettings.h"

using namespace zentu::vm;

namespace
{

constexpr int kObjectsPerRound = 1000;
constexpr int kRingSize = 256;

ManagedClass* HolderClass()
{
    static ManagedClass* klass = []
    {
        ZentuApiSetDataDir(ZENTU_FIXTURE_DATA_DIR);
        ZentuMetadataPoolsCreate();
        zentu::utils::ZentuRunStartupCallbacks(nullptr);
        std::string error;
        if (!ZentuReadMetadataHeader(&error))
        {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        ZentuInitStringLiteralsAndGenericMethods();
        ZentuGcStart();
        return ZentuTypeFromIndex(zentu::gen::kType_Fixture_Holder);
    }();
    return klass;
}

// Uncollectable, so the kept objects are roots for both patterns.
void** Ring()
{
    static void** ring = static_cast<void**>(ZentuGcAllocFixed(kRingSize * sizeof(void*), nullptr));
    return ring;
}

void RuntimeRound(ManagedClass* klass, void** ring, unsigned& cursor)
{
    for (int i = 0; i < kObjectsPerRound; ++i)
    {
        ManagedObject* object = ZentuObjectNew(klass);
        if (i % 10 == 0)
            ring[cursor++ % kRingSize] = object;
    }
}

void PlainRound(ManagedClass* klass, void** ring, unsigned& cursor)
{
    for (int i = 0; i < kObjectsPerRound; ++i)
    {
        auto* object = static_cast<ManagedObject*>(GC_malloc(klass->instanceSize));
        object->klass = klass;
        if (i % 10 == 0)
            ring[cursor++ % kRingSize] = object;
    }
}

void BM_RuntimeObjectNew(benchmark::State& state)
{
    ManagedClass* klass = HolderClass();
    unsigned cursor = 0;
    for (auto _ : state)
        RuntimeRound(klass, Ring(), cursor);
    state.SetItemsProcessed(state.iterations() * kObjectsPerRound);
}
BENCHMARK(BM_RuntimeObjectNew);

void BM_PlainGcMalloc(benchmark::State& state)
{
    ManagedClass* klass = HolderClass();
    unsigned cursor = 0;
    for (auto _ : state)
        PlainRound(klass, Ring(), cursor);
    state.SetItemsProcessed(state.iterations() * kObjectsPerRound);
}
BENCHMARK(BM_PlainGcMalloc);

// One runtime round then one plain round, each timed into its sum.
void TimedRounds(ManagedClass* klass, unsigned& cursor, double& runtimeSeconds, double& plainSeconds)
{
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    RuntimeRound(klass, Ring(), cursor);
    auto middle = Clock::now();
    PlainRound(klass, Ring(), cursor);
    auto end = Clock::now();
    runtimeSeconds += std::chrono::duration<double>(middle - start).count();
    plainSeconds += std::chrono::duration<double>(end - middle).count();
}

void BM_RuntimeToPlainRatio(benchmark::State& state)
{
    ManagedClass* klass = HolderClass();
    unsigned cursor = 0;
    double runtimeSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state)
        TimedRounds(klass, cursor, runtimeSeconds, plainSeconds);
    state.counters["ratio"] = plainSeconds > 0 ? runtimeSeconds / plainSeconds : 0;
    state.counters["collections"] = static_cast<double>(ZentuGcGetCollectionCount());
}
BENCHMARK(BM_RuntimeToPlainRatio);

// The allocation paths alone: collections are held off while the rounds are timed and run between them,
// outside the timing, every 32 iterations. Where a collection lands otherwise decides which half it is
// charged to, and that, not the allocation path, made the ratio above swing from run to run.
void BM_RuntimeToPlainAllocationRatio(benchmark::State& state)
{
    ManagedClass* klass = HolderClass();
    unsigned cursor = 0;
    double runtimeSeconds = 0;
    double plainSeconds = 0;
    int64_t rounds = 0;
    GC_disable();
    for (auto _ : state)
    {
        TimedRounds(klass, cursor, runtimeSeconds, plainSeconds);
        if (++rounds % 32 == 0)
        {
            state.PauseTiming();
            GC_enable();
            GC_gcollect();
            GC_disable();
            state.ResumeTiming();
        }
    }
    GC_enable();
    state.counters["ratio"] = plainSeconds > 0 ? runtimeSeconds / plainSeconds : 0;
}
BENCHMARK(BM_RuntimeToPlainAllocationRatio);

// The collector's parallel marking as set up: marker threads in use, the initiating one included.
void BM_CollectorMarkers(benchmark::State& state)
{
    HolderClass();
    for (auto _ : state)
        benchmark::DoNotOptimize(GC_get_parallel());
    state.counters["markers"] = GC_get_parallel() + 1;
}
BENCHMARK(BM_CollectorMarkers)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
