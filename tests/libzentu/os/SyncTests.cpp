// Waits with time-outs and interruption, the mutex, events, semaphores, sleep and poll.
#include <atomic>
#include <chrono>
#include <poll.h>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "tests/support/BoundedWait.h"

using namespace zentu::os;
using Clock = std::chrono::steady_clock;

namespace
{

// Exercises waits, locks and polling with real threads and real time. Workers put their results in
// atomics or captured locals, which the test thread reads after a join or through a bounded wait.
// To queue a callback on another thread, a test first waits until that worker has published its
// Thread pointer. The two tests that count callbacks share gApcRuns and zero it first. Checks on
// elapsed time are lower bounds, one millisecond under the time requested.
long ElapsedMs(Clock::time_point start)
{
    // The cast drops the fraction, so 29.9 ms reads as 29; the callers' one millisecond of slack
    // covers this.
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// Polls a condition for at most two seconds.
template <typename F>
bool Eventually(F condition)
{
    // Each round sleeps for at least 1 ms, so a condition that stays false gets about two seconds
    // before the loop gives up.
    for (int i = 0; i < 2000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Checks once more, because the condition may have come true during the last sleep.
    return condition();
}

// Atomic because a callback can run on a worker while the test thread resets or reads the count.
std::atomic<int> gApcRuns{0};
void CountApc(void*) { gApcRuns.fetch_add(1); }

// A type of its own, so that the catch in the sleep test accepts this interruption and no other
// exception.
struct Interrupted : std::runtime_error
{
    Interrupted() : std::runtime_error("interrupted") {}
};
// Thrown on the thread that runs the callback, so it unwinds out of that thread's wait and into
// the code that called it.
void ThrowApc(void*) { throw Interrupted(); }

} // namespace

TEST(Wait, ZeroTimeoutTestsOnlyAndRunsNoCallbacks)
{
    // The first argument selects manual reset, the second the initial signal; this is an
    // unsignalled auto-reset event.
    Event event(false, false);
    Thread* self = ZentuOsThreadGetOrCreateCurrent();
    gApcRuns = 0;
    ZentuOsThreadQueueUserApc(self, CountApc, nullptr);
    // The wait is interruptible (second argument true), so only the zero time-out keeps the queued
    // callback from running.
    EXPECT_EQ(event.Wait(0, true), kWaitTimeout);
    EXPECT_EQ(gApcRuns.load(), 0);
    // Running the queue by hand shows that the callback was still pending, not lost. It also
    // leaves nothing behind for a later interruptible wait on this same thread.
    ZentuOsThreadRunUserApcs(self);
    EXPECT_EQ(gApcRuns.load(), 1);
}

TEST(Wait, TimedWaitTimesOutAfterItsTime)
{
    Event event(true, false);
    auto start = Clock::now();
    EXPECT_EQ(event.Wait(30, false), kWaitTimeout);
    EXPECT_GE(ElapsedMs(start), 29);
    event.Set();
    EXPECT_EQ(event.Wait(30, false), kWaitSuccess);
}

TEST(Event, AutoResetReleasesExactlyOneWaiter)
{
    Event event(false, false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i)
        waiters.emplace_back(
            [&]
            {
                // One of the two waits has to run out, so 400 ms must be well beyond the 50 ms
                // head start yet short enough for the join.
                if (event.Wait(400, false) == kWaitSuccess)
                    released.fetch_add(1);
            });
    // Gives both threads time to block. A late one does not change the count, since the signal
    // stays until one wait takes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    event.Set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released.load(), 1);
    EXPECT_EQ(event.Wait(0, false), kWaitTimeout) << "the one release consumed the signal";
}

TEST(Event, ManualResetReleasesAllAndStaysSet)
{
    Event event(true, false);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back(
            [&]
            {
                if (event.Wait(2000, false) == kWaitSuccess)
                    released.fetch_add(1);
            });
    // A thread that arrives after Set still succeeds, because nothing resets the event before the
    // joins.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    event.Set();
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released.load(), 3);
    EXPECT_EQ(event.Wait(0, false), kWaitSuccess);
    event.Reset();
    EXPECT_EQ(event.Wait(0, false), kWaitTimeout);
}

TEST(Semaphore, PostBeyondMaximumAndPreviousCount)
{
    // The arguments are the initial count and the maximum: a post of 1 would make 2, above the
    // maximum of 1.
    Semaphore full(1, 1);
    EXPECT_FALSE(full.Post(1));
    EXPECT_EQ(full.Wait(0, false), kWaitSuccess);
    EXPECT_EQ(full.Wait(0, false), kWaitTimeout) << "the failed post changed nothing";

    Semaphore empty(0, 1);
    // Starts at a value that cannot be the previous count here, so the 0 below proves that Post
    // wrote it.
    uint32_t previous = 99;
    EXPECT_TRUE(empty.Post(1, &previous));
    EXPECT_EQ(previous, 0u);

    // 0xFFFFFFF0 + 0x20 is 0x100000010. Cut to 32 bits it would be 0x10, which is below the
    // maximum, and the post would wrongly succeed.
    Semaphore wide(0xFFFFFFF0u, 0xFFFFFFFFu);
    EXPECT_FALSE(wide.Post(0x20)) << "the sum is taken in 64 bits";
}

TEST(Semaphore, OnePostOfThreeReleasesThreeWaiters)
{
    Semaphore semaphore(0, 5);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i)
        waiters.emplace_back(
            [&]
            {
                if (semaphore.Wait(2000, false) == kWaitSuccess)
                    released.fetch_add(1);
            });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(semaphore.Post(3));
    for (auto& t : waiters)
        t.join();
    EXPECT_EQ(released.load(), 3);
    // Three were added and each waiter took one, so the count is back at 0.
    EXPECT_EQ(semaphore.Wait(0, false), kWaitTimeout);
}

TEST(Mutex, RecursiveForOwnerOnly)
{
    Mutex mutex;
    mutex.Lock();
    mutex.Lock();
    std::atomic<bool> taken{false};
    // Tries from a fresh thread because the owner's own attempt would succeed by recursion. The
    // join makes the helper synchronous, so taken is up to date when it returns.
    auto tryFromOther = [&]
    {
        std::thread(
            [&]
            {
                taken = mutex.TryLock(0);
                // Ownership belongs to the thread that locked, so this thread must unlock before
                // it ends.
                if (taken)
                    mutex.Unlock();
            })
            .join();
    };
    tryFromOther();
    EXPECT_FALSE(taken.load());
    mutex.Unlock();
    tryFromOther();
    EXPECT_FALSE(taken.load()) << "one unlock of two leaves it owned";
    mutex.Unlock();
    tryFromOther();
    EXPECT_TRUE(taken.load());
}

TEST(Mutex, InitiallyOwnedAndTimedTryLock)
{
    Mutex mutex(true);
    // Starts true so that the check for false proves the timed attempt really stored its failure.
    std::atomic<bool> taken{true};
    // The test thread owns the mutex and is blocked in join, so nobody can release it during the
    // 20 ms.
    std::thread([&] { taken = mutex.TryLock(20); }).join();
    EXPECT_FALSE(taken.load());
    mutex.Unlock();
    std::thread(
        [&]
        {
            taken = mutex.TryLock(1000);
            mutex.Unlock();
        })
        .join();
    EXPECT_TRUE(taken.load());
}

TEST(Wait, QueuedCallbacksRunInOrderAtTheNextInterruptibleWait)
{
    std::atomic<Thread*> target{nullptr};
    std::atomic<bool> go{false};
    std::vector<int> order;
    Event done(true, false);
    std::thread worker(
        [&]
        {
            target = ZentuOsThreadGetOrCreateCurrent();
            // Spins instead of waiting, so that both callbacks are queued before the worker
            // reaches its first interruptible wait.
            while (!go)
                std::this_thread::yield();
            ZentuOsSleep(20, true);
            done.Set();
        });
    ASSERT_TRUE(Eventually([&] { return target.load() != nullptr; }));
    // A lambda passed as a plain function pointer cannot capture, but it can name a static; the
    // pointer is set anew on each run.
    static std::vector<int>* gOrder;
    gOrder = &order;
    // The argument carries a small integer in the pointer value itself and is never dereferenced.
    ZentuOsThreadQueueUserApc(
        target, [](void* a) { gOrder->push_back(static_cast<int>(reinterpret_cast<intptr_t>(a))); },
        reinterpret_cast<void*>(1));
    ZentuOsThreadQueueUserApc(
        target, [](void* a) { gOrder->push_back(static_cast<int>(reinterpret_cast<intptr_t>(a))); },
        reinterpret_cast<void*>(2));
    go = true;
    EXPECT_EQ(done.Wait(2000, false), kWaitSuccess);
    worker.join();
    // The vector has no lock: the worker alone appends to it, and it is read only after the join.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Wait, CallbackOnThreadThatNeverWaitsInterruptiblyNeverRuns)
{
    gApcRuns = 0;
    std::atomic<Thread*> target{nullptr};
    std::atomic<bool> queued{false};
    std::thread worker(
        [&]
        {
            target = ZentuOsThreadGetOrCreateCurrent();
            while (!queued)
                std::this_thread::yield();
            // The callback is already queued when this sleep begins; the false makes the sleep one
            // that does not run it.
            ZentuOsSleep(10, false);
        });
    ASSERT_TRUE(Eventually([&] { return target.load() != nullptr; }));
    ZentuOsThreadQueueUserApc(target, CountApc, nullptr);
    queued = true;
    worker.join();
    EXPECT_EQ(gApcRuns.load(), 0);
}

TEST(Sleep, ReturnsTimeoutAndAnInterruptionEndsItEarly)
{
    auto start = Clock::now();
    EXPECT_EQ(ZentuOsSleep(10, true), kWaitTimeout);
    EXPECT_GE(ElapsedMs(start), 9);

    // The sleep is far longer than the bounded wait: only the interruption ends it in time.
    std::atomic<Thread*> target{nullptr};
    std::atomic<bool> interrupted{false};
    std::thread sleeper(
        [&]
        {
            target = ZentuOsThreadGetOrCreateCurrent();
            try
            {
                ZentuOsSleep(60000, true);
            }
            catch (const Interrupted&)
            {
                interrupted = true;
            }
        });
    ASSERT_TRUE(Eventually([&] { return target.load() != nullptr; }));
    // Lets the sleeper normally enter its sleep first. A callback queued earlier would still run
    // once the interruptible sleep begins.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ZentuOsThreadQueueUserApc(target, ThrowApc, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return interrupted.load(); }, 10.0));
    sleeper.join();
}

TEST(Poll, TimeoutConversionAndResult)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pollfd entry{fds[0], POLLIN, 0};
    // The time-out is in microseconds; the pipe is empty, so the result is 0 ready entries.
    EXPECT_EQ(ZentuOsPoll(&entry, 1, 1500), 0);
    // 20000 microseconds wait 20 ms: at least that, and far less than the 20 s a reading in milliseconds
    // would wait.
    std::atomic<long> waitedMs{-1};
    {
        BoundedTask poll(
            [&]
            {
                const auto start = Clock::now();
                EXPECT_EQ(ZentuOsPoll(&entry, 1, 20000), 0);
                waitedMs = ElapsedMs(start);
            });
        EXPECT_TRUE(WaitUntil([&] { return poll.IsDone(); }, 10.0)) << "20000 microseconds is 20 ms";
    }
    // The initial -1 makes this fail too if the poll never finished.
    EXPECT_GE(waitedMs.load(), 19);
    std::thread writer(
        [&]
        {
            // The delay lets the poll below block on an empty pipe before the byte arrives.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(write(fds[1], "x", 1), 1);
        });
    EXPECT_EQ(ZentuOsPoll(&entry, 1, -5), 1) << "a negative time-out waits without limit";
    writer.join();
    EXPECT_TRUE(entry.revents & POLLIN);
    close(fds[0]);
    close(fds[1]);
}

TEST(FastMutex, IsRecursive)
{
    FastMutex mutex;
    mutex.Lock();
    mutex.Lock();
    // Two locks less one unlock leave the mutex held, so the other thread must stay blocked.
    mutex.Unlock();
    std::atomic<bool> entered{false};
    std::thread other(
        [&]
        {
            mutex.Lock();
            entered = true;
            mutex.Unlock();
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load());
    // Has to come before the join: the other thread's Lock has no time-out and would otherwise
    // never return.
    mutex.Unlock();
    other.join();
    EXPECT_TRUE(entered.load());
}
