// Costs of the uncontended lock, a job batch through the scheduler and the ring between two threads.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <thread>

#include "Runtime/Threads/CommandRingBuffer.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Semaphore.h"

namespace
{
// Does no work of its own, so JobBatch measures the cost of queueing, running and awaiting.
void* TrivialJob(void* data) { return data; }

void UncontendedSemaphoreLock(benchmark::State& state)
{
    SemaphoreLock lock;
    for (auto _ : state)
    {
        lock.Lock();
        lock.Unlock();
    }
}
BENCHMARK(UncontendedSemaphoreLock);

void JobBatch(benchmark::State& state)
{
    const int jobs = (int)state.range(0);
    // Created outside the loop, so scheduler start-up isn't part of the measured batches.
    JobScheduler scheduler(3, 16, -1);
    for (auto _ : state)
    {
        // The group is opened for exactly as many jobs as the loop below queues.
        const int group = scheduler.OpenGroup(jobs);
        for (int i = 0; i < jobs; ++i)
            scheduler.QueueJob(group, TrivialJob, nullptr, nullptr);
        scheduler.AwaitGroup(group);
    }
    state.SetItemsProcessed(state.iterations() * jobs);
}
BENCHMARK(JobBatch)->Arg(16)->Arg(256)->Arg(4096);

void RingBetweenTwoThreads(benchmark::State& state)
{
    const int32_t items = 1 << 16;
    for (auto _ : state)
    {
        // The ring and the reader thread are made anew in each iteration; their cost is spread
        // over 65536 items.
        CommandRingBuffer ring;
        ring.Create(kCommandRingBufferRing, (int32_t)state.range(0));
        std::thread reader(
            [&]
            {
                int64_t sum = 0;
                for (int32_t i = 0; i < items; ++i)
                {
                    sum += ring.ReadValueType<int32_t>();
                    // Releasing after each value lets the writer reuse the space. The values total
                    // 262144 bytes, 64 times the 4096 size, so the writer depends on it.
                    ring.ReleaseReads();
                }
                benchmark::DoNotOptimize(sum);
            });
        for (int32_t i = 0; i < items; ++i)
        {
            ring.WriteValueType<int32_t>(i);
            ring.PublishWrites();
        }
        // The reader captures the ring by reference, so it must finish before the ring goes out of
        // scope.
        reader.join();
    }
    state.SetItemsProcessed(state.iterations() * items);
}
BENCHMARK(RingBetweenTwoThreads)->Arg(4096)->Arg(CommandRingBuffer::kDefaultRingSize);
}

BENCHMARK_MAIN();
