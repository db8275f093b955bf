// Throughput of the render-thread command stream against a plain mutex-and-deque queue: one writer thread
// sends matrix commands (an id and 64 bytes, as SetWorldMatrix does) to one reader thread that sums them.
// Both threads count (process CPU time). The stream side publishes every 64 commands and releases after every command, as the client and the
// worker do; the reference locks per command and wakes a waiting reader through a condition variable.
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "benchmarks/RatioMain.h"

namespace
{
// Passes 100,000 matrix commands from the benchmark thread to a reader thread, once through
// StreamQueue and once through a locked deque. Every iteration creates its own queue and reader,
// sends a quit command behind the matrices and joins, so the time covers start-up and draining as
// well. The reader's sum goes to DoNotOptimize so that the reads cannot be removed.
constexpr int kCommandsPerIteration = 100000;
constexpr int32_t kQuitCommand = 0;

struct MatrixCommand
{
    int32_t id;
    float matrix[16];
};

void FillMatrix(float m[16], int i)
{
    for (int k = 0; k < 16; ++k)
        m[k] = float(i + k);
}

void CommandStream(benchmark::State& state)
{
    for (auto _ : state)
    {
        StreamQueue queue;
        queue.Create(kCommandRingBufferRing, int32_t(state.range(0)));
        double sum = 0.0;
        std::thread reader(
            [&]
            {
                for (;;)
                {
                    int32_t id = 0;
                    // Reads must mirror the writes in size and alignment, 4 bytes of id and then
                    // 64 of matrix, since nothing else in the stream marks where a command begins.
                    std::memcpy(&id, queue.GetReadDataPointer(4, 4), 4);
                    if (id == kQuitCommand)
                        break;
                    const auto* m = static_cast<const float*>(queue.GetReadDataPointer(64, 4));
                    sum += m[0] + m[15];
                    // Comes after the sum because m points into the ring, and released space may
                    // be overwritten by the writer.
                    queue.ReleaseReads();
                }
            });
        float m[16];
        for (int i = 0; i < kCommandsPerIteration; ++i)
        {
            FillMatrix(m, i);
            queue.WriteValueType(int32_t(kGfxCmd_SetWorldMatrix), 4);
            std::memcpy(queue.GetWriteDataPointer(64, 4), m, 64);
            // True at i = 63, 127 and so on. 100,000 is 1562 * 64 + 32, so the last 32 commands
            // become visible only with the publish after the quit command.
            if ((i & 63) == 63)
                queue.PublishWrites();
        }
        queue.WriteValueType(kQuitCommand, 4);
        queue.PublishWrites();
        reader.join();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
}

void MutexDeque(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::mutex lock;
        std::condition_variable ready;
        std::deque<MatrixCommand> queue;
        double sum = 0.0;
        std::thread reader(
            [&]
            {
                for (;;)
                {
                    MatrixCommand command;
                    {
                        std::unique_lock<std::mutex> hold(lock);
                        // The predicate covers both a notification sent before the reader began to
                        // wait and a spurious wake-up.
                        ready.wait(hold, [&] { return !queue.empty(); });
                        // Copied out so that the summing runs without holding the lock.
                        command = queue.front();
                        queue.pop_front();
                    }
                    if (command.id == kQuitCommand)
                        break;
                    sum += command.matrix[0] + command.matrix[15];
                }
            });
        for (int i = 0; i < kCommandsPerIteration; ++i)
        {
            MatrixCommand command;
            command.id = kGfxCmd_SetWorldMatrix;
            FillMatrix(command.matrix, i);
            {
                std::lock_guard<std::mutex> hold(lock);
                queue.push_back(command);
            }
            // Sent after the lock is released, so the woken reader does not run straight into a
            // held mutex.
            ready.notify_one();
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            queue.push_back(MatrixCommand{kQuitCommand, {}});
        }
        ready.notify_one();
        reader.join();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerIteration);
}

void MatrixCommandsEngine(benchmark::State& state) { CommandStream(state); }
void MatrixCommandsReference(benchmark::State& state) { MutexDeque(state); }
} // namespace

// The argument is the ring size. At 68 bytes a command, 8 MiB has room for all 100,000, while 64
// KiB holds about 963 and is cycled through roughly 104 times per iteration. The reference ignores
// the argument and carries it only to pair the rows.
BENCHMARK(MatrixCommandsEngine)->Name("MatrixCommands/8MiB:engine")->Arg(8388608)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(MatrixCommandsReference)->Name("MatrixCommands/8MiB:reference")->Arg(8388608)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(MatrixCommandsEngine)->Name("MatrixCommands/64KiB:engine")->Arg(65536)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(MatrixCommandsReference)->Name("MatrixCommands/64KiB:reference")->Arg(65536)->MeasureProcessCPUTime()->UseRealTime();

VORNA_BENCHMARK_RATIO_MAIN()
