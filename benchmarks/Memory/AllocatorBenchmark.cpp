// The engine's allocators against malloc/free on the same mixed allocation patterns.
// Run: build/benchmarks/Memory/VornaMemoryBenchmarks; compare each time with the Malloc line of its pattern.
// The ...ToMallocRatio lines run the general heap and malloc in turn inside every iteration and report the
// heap's time over malloc's ("ratio", wall clock), so both see the same machine load. The AllocDefault_ rows
// run the two sides as cases of their own, repetitions interleaved, and compare CPU times.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/VornaDefaultAllocator.h"
#include "benchmarks/RatioMain.h"

namespace
{
// A fixed, seeded mix: mostly small blocks, some medium, a few of 16-64 KB.
std::vector<size_t> MakeSizes(size_t count)
{
    std::vector<size_t> sizes(count);
    uint32_t state = 12345;
    for (size_t& size : sizes)
    {
        state = state * 1664525u + 1013904223u;
        const uint32_t r = state >> 8;
        const uint32_t kind = r % 100;
        if (kind < 70)
            size = 8 + r % 248;
        else if (kind < 97)
            size = 256 + r % 3840;
        else
            size = 16384 + r % 49152;
    }
    return sizes;
}

const std::vector<size_t>& Sizes()
{
    static const std::vector<size_t> sizes = MakeSizes(4096);
    return sizes;
}

struct MallocPolicy
{
    void* Allocate(size_t size) { return malloc(size); }
    void Free(void* p) { free(p); }
};

template <class Allocator>
struct EnginePolicy
{
    Allocator& allocator;
    void* Allocate(size_t size) { return allocator.Allocate(size, 16); }
    void Free(void* p) { allocator.Deallocate(p); }
};

// Heap pattern: a window of 256 live blocks; each step frees a pseudo-random one and allocates anew.
struct WindowPattern
{
    void* live[256] = {};
    size_t step = 0;
    uint32_t pick = 777;

    template <class Policy>
    void Round(Policy& policy)
    {
        const std::vector<size_t>& sizes = Sizes();
        for (int i = 0; i < 256; ++i, ++step)
        {
            pick = pick * 1103515245u + 12345u;
            void*& slot = live[(pick >> 16) & 255];
            if (slot)
                policy.Free(slot);
            slot = policy.Allocate(sizes[step % sizes.size()]);
            static_cast<char*>(slot)[0] = 1;
        }
    }
    template <class Policy>
    void Finish(Policy& policy)
    {
        for (void*& slot : live)
            if (slot)
                policy.Free(slot);
    }
};

// Temporary pattern: 64 blocks allocated, then freed in reverse order (the stack allocator's use).
struct LifoPattern
{
    void* blocks[64];
    size_t step = 0;

    template <class Policy>
    void Round(Policy& policy)
    {
        const std::vector<size_t>& sizes = Sizes();
        for (int i = 0; i < 64; ++i, ++step)
        {
            blocks[i] = policy.Allocate(sizes[step % sizes.size()] & 4095);
            static_cast<char*>(blocks[i])[0] = 1;
        }
        for (int i = 63; i >= 0; --i)
            policy.Free(blocks[i]);
    }
    template <class Policy>
    void Finish(Policy&)
    {
    }
};

template <class Pattern, class Policy>
void RunPattern(benchmark::State& state, Policy policy, int64_t itemsPerRound)
{
    Pattern pattern;
    for (auto _ : state)
        pattern.Round(policy);
    pattern.Finish(policy);
    state.SetItemsProcessed(state.iterations() * itemsPerRound);
}

template <class Policy>
void RunWindow(benchmark::State& state, Policy policy)
{
    RunPattern<WindowPattern>(state, policy, 256);
}

template <class Policy>
void RunLifo(benchmark::State& state, Policy policy)
{
    RunPattern<LifoPattern>(state, policy, 64);
}

// The general heap's time over malloc's, each pattern with its own state, in turn in every iteration.
template <class Pattern>
void RunRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    DefaultHeapAllocator heap("ALLOC_DEFAULT");
    EnginePolicy<DefaultHeapAllocator> engine{heap};
    MallocPolicy plain;
    Pattern enginePattern;
    Pattern plainPattern;
    double engineSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        enginePattern.Round(engine);
        const auto middle = Clock::now();
        plainPattern.Round(plain);
        const auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        plainSeconds += std::chrono::duration<double>(end - middle).count();
    }
    enginePattern.Finish(engine);
    plainPattern.Finish(plain);
    state.counters["ratio"] = plainSeconds > 0 ? engineSeconds / plainSeconds : 0;
}

void BM_Window_Malloc(benchmark::State& state) { RunWindow(state, MallocPolicy{}); }
void BM_Window_DefaultHeap(benchmark::State& state)
{
    DefaultHeapAllocator heap("ALLOC_DEFAULT");
    RunWindow(state, EnginePolicy<DefaultHeapAllocator>{heap});
}
void BM_Window_DynamicHeap(benchmark::State& state)
{
    DynamicHeap heap(1048576, 0, true, "ALLOC_FALLBACK");
    RunWindow(state, EnginePolicy<DynamicHeap>{heap});
}

void BM_Lifo_Malloc(benchmark::State& state) { RunLifo(state, MallocPolicy{}); }
void BM_Lifo_DefaultHeap(benchmark::State& state)
{
    DefaultHeapAllocator heap("ALLOC_DEFAULT");
    RunLifo(state, EnginePolicy<DefaultHeapAllocator>{heap});
}
void BM_Lifo_DynamicHeap(benchmark::State& state)
{
    DynamicHeap heap(1048576, 0, true, "ALLOC_FALLBACK");
    RunLifo(state, EnginePolicy<DynamicHeap>{heap});
}
void BM_Lifo_StackAllocator(benchmark::State& state)
{
    StackAllocator stack(524288, "ALLOC_TEMP_THREAD");
    RunLifo(state, EnginePolicy<StackAllocator>{stack});
}
void BM_Window_DefaultHeapToMallocRatio(benchmark::State& state) { RunRatio<WindowPattern>(state); }
void BM_Lifo_DefaultHeapToMallocRatio(benchmark::State& state) { RunRatio<LifoPattern>(state); }
}

BENCHMARK(BM_Window_Malloc);
BENCHMARK(BM_Window_DefaultHeap);
BENCHMARK(BM_Window_DynamicHeap);
BENCHMARK(BM_Lifo_Malloc);
BENCHMARK(BM_Lifo_DefaultHeap);
BENCHMARK(BM_Lifo_DynamicHeap);
BENCHMARK(BM_Lifo_StackAllocator);
BENCHMARK(BM_Window_DefaultHeapToMallocRatio);
BENCHMARK(BM_Lifo_DefaultHeapToMallocRatio);
// The general heap and malloc as cases of their own for the ratio main (repetitions interleaved, CPU time).
BENCHMARK(BM_Lifo_DefaultHeap)->Name("AllocDefault_Lifo64:engine");
BENCHMARK(BM_Lifo_Malloc)->Name("AllocDefault_Lifo64:reference");
BENCHMARK(BM_Window_DefaultHeap)->Name("AllocDefault_Window256:engine");
BENCHMARK(BM_Window_Malloc)->Name("AllocDefault_Window256:reference");
VORNA_BENCHMARK_RATIO_MAIN();
