// Allocation and collection throughput of small objects: the runtime's object allocation against plain
// GC_malloc of the same objects on the same pattern (every tenth object kept in a ring of roots).
// Run: build/benchmarks/libzentu/gc/ZentuGcBenchmark. The rows run each side as a case of its own
// (repetitions interleaved, CPU times, the ratio printed at the end):
// - GcObjects: collections included, wherever the collector starts them;
// - GcAllocation: the allocation paths alone, collections held off in the timed rounds and run between
//   them, outside the timing, every 32 rounds.
// Both sides do the same work every run: a fixed number of rounds per case, each case starting from a
// full collection with the same live objects and a heap grown to its settled size before the first case,
// so they see the same collections ("collections" counts those of the case itself). Timed against each
// other in one iteration, with a collection every so many rounds, one half was charged every collection
// whenever the period locked to the round (the counts and the ratio then swung from run to run).
#define GC_THREADS 1
#define GC_NO_THREAD_REDIRECTS 1
#include <gc/gc.h>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#include "Fixture.gen.h"
#include "benchmarks/RatioMain.h"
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
// Rounds per case: enough for a few hundred collections of the pattern on either side.
constexpr int kRoundsPerCase = 2000;
constexpr int kRoundsBetweenCollections = 32;
// More than the allocation rows need between two collections (32 rounds of about 32 KB).
constexpr size_t kHeapBytes = 4u << 20;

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
        // A heap of fixed size from the start: the collector starts a collection when the heap's free
        // blocks run out, so a heap grown by an earlier case (the allocation rows hold collections off)
        // would space the collections of every later case further apart.
        GC_expand_hp(kHeapBytes);
        ManagedClass* holder = ZentuTypeFromIndex(zentu::gen::kType_Fixture_Holder);
        // Both patterns once, so the heap has grown to what they need before any case is timed.
        unsigned cursor = 0;
        for (int i = 0; i < kRoundsPerCase / 4; ++i)
        {
            RuntimeRound(holder, Ring(), cursor);
            PlainRound(holder, Ring(), cursor);
        }
        return holder;
    }();
    return klass;
}

using RoundFunction = void (*)(ManagedClass*, void**, unsigned&);

// Every case starts from a full collection with the ring as the previous case left it (full, the same
// number of live objects) and its cursor at 0.
void RunObjects(benchmark::State& state, RoundFunction round)
{
    ManagedClass* klass = HolderClass();
    GC_gcollect();
    const size_t collectionsBefore = ZentuGcGetCollectionCount();
    unsigned cursor = 0;
    for (auto _ : state)
        round(klass, Ring(), cursor);
    state.counters["collections"] = static_cast<double>(ZentuGcGetCollectionCount() - collectionsBefore);
    state.counters["heap_KiB"] = static_cast<double>(GC_get_heap_size() >> 10);
    state.SetItemsProcessed(state.iterations() * kObjectsPerRound);
}

void RunAllocation(benchmark::State& state, RoundFunction round)
{
    ManagedClass* klass = HolderClass();
    GC_gcollect();
    unsigned cursor = 0;
    int64_t rounds = 0;
    GC_disable();
    for (auto _ : state)
    {
        round(klass, Ring(), cursor);
        if (++rounds % kRoundsBetweenCollections == 0)
        {
            state.PauseTiming();
            GC_enable();
            GC_gcollect();
            GC_disable();
            state.ResumeTiming();
        }
    }
    GC_enable();
    state.SetItemsProcessed(state.iterations() * kObjectsPerRound);
}

void BM_RuntimeObjects(benchmark::State& state) { RunObjects(state, RuntimeRound); }
void BM_PlainObjects(benchmark::State& state) { RunObjects(state, PlainRound); }
void BM_RuntimeAllocation(benchmark::State& state) { RunAllocation(state, RuntimeRound); }
void BM_PlainAllocation(benchmark::State& state) { RunAllocation(state, PlainRound); }

BENCHMARK(BM_RuntimeObjects)->Name("GcObjects:engine")->Iterations(kRoundsPerCase);
BENCHMARK(BM_PlainObjects)->Name("GcObjects:reference")->Iterations(kRoundsPerCase);
BENCHMARK(BM_RuntimeAllocation)->Name("GcAllocation:engine")->Iterations(kRoundsPerCase);
BENCHMARK(BM_PlainAllocation)->Name("GcAllocation:reference")->Iterations(kRoundsPerCase);

// The collector's parallel marking as set up: marker threads in use, the initiating one included.
void BM_CollectorMarkers(benchmark::State& state)
{
    HolderClass();
    for (auto _ : state)
        benchmark::DoNotOptimize(GC_get_parallel());
    state.counters["markers"] = GC_get_parallel() + 1;
}
BENCHMARK(BM_CollectorMarkers)->Iterations(1)->Repetitions(1);

} // namespace

VORNA_BENCHMARK_RATIO_MAIN();
