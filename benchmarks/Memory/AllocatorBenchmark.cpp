// The engine's allocators against malloc/free on the same mixed allocation patterns.
// Run: build/benchmarks/Memory/VornaMemoryBenchmarks; compare each time with the Malloc line of its pattern.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/VornaDefaultAllocator.h"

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
template <class Policy>
void RunWindow(benchmark::State& state, Policy policy)
{
    const std::vector<size_t>& sizes = Sizes();
    void* live[256] = {};
    size_t step = 0;
    uint32_t pick = 777;
    for (auto _ : state)
    {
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
    for (void*& slot : live)
        if (slot)
            policy.Free(slot);
    state.SetItemsProcessed(state.iterations() * 256);
}

// Temporary pattern: 64 blocks allocated, then freed in reverse order (the stack allocator's use).
template <class Policy>
void RunLifo(benchmark::State& state, Policy policy)
{
    const std::vector<size_t>& sizes = Sizes();
    void* blocks[64];
    size_t step = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 64; ++i, ++step)
        {
            blocks[i] = policy.Allocate(sizes[step % sizes.size()] & 4095);
            static_cast<char*>(blocks[i])[0] = 1;
        }
        for (int i = 63; i >= 0; --i)
            policy.Free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * 64);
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
}

BENCHMARK(BM_Window_Malloc);
BENCHMARK(BM_Window_DefaultHeap);
BENCHMARK(BM_Window_DynamicHeap);
BENCHMARK(BM_Lifo_Malloc);
BENCHMARK(BM_Lifo_DefaultHeap);
BENCHMARK(BM_Lifo_DynamicHeap);
BENCHMARK(BM_Lifo_StackAllocator);
BENCHMARK_MAIN();
