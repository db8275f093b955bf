// The recursive mutex, the semaphore with its failure texts, and the SemaphoreLock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

TEST(Mutex, IsRecursiveAndIsLockedOnlySeesOtherThreads)
{
    Mutex mutex;
    EXPECT_FALSE(mutex.IsLocked());
    mutex.Lock();
    mutex.Lock();
    // The third lock by this thread, so three unlocks are needed before another thread can take
    // the mutex.
    EXPECT_TRUE(mutex.TryLock());
    // Held by the calling thread: the recursive try succeeds, so it reads as not locked.
    EXPECT_FALSE(mutex.IsLocked());

    // Both start at the opposite of the expected answer, so a check that never ran would fail the
    // test.
    bool lockedSeenByOther = false;
    bool tryLockByOther = true;
    // The question has to come from another thread, because a recursive mutex lets its owner in
    // again.
    RunWithin(10.0,
              [&]
              {
                  lockedSeenByOther = mutex.IsLocked();
                  tryLockByOther = mutex.TryLock();
              });
    EXPECT_TRUE(lockedSeenByOther);
    EXPECT_FALSE(tryLockByOther);

    mutex.Unlock();
    mutex.Unlock();
    RunWithin(10.0, [&] { lockedSeenByOther = mutex.IsLocked(); });
    EXPECT_TRUE(lockedSeenByOther); // still held once
    mutex.Unlock();
    RunWithin(10.0,
              [&]
              {
                  lockedSeenByOther = mutex.IsLocked();
                  tryLockByOther = mutex.TryLock();
                  // A successful try makes the helper thread the owner, so that same thread has to
                  // unlock before it ends.
                  if (tryLockByOther)
                      mutex.Unlock();
              });
    EXPECT_FALSE(lockedSeenByOther);
    EXPECT_TRUE(tryLockByOther);
}

TEST(Mutex, AutoLockHoldsForItsScope)
{
    Mutex mutex;
    bool locked = false;
    {
        Mutex::AutoLock lock(mutex);
        // Asked from a helper thread, since IsLocked answers false to the thread that holds the
        // lock.
        RunWithin(10.0, [&] { locked = mutex.IsLocked(); });
        EXPECT_TRUE(locked);
    }
    RunWithin(10.0, [&] { locked = mutex.IsLocked(); });
    EXPECT_FALSE(locked);
}

TEST(Semaphore, WaitReturnsOncePerSignal)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    // Both signals were sent before anyone waited. They must be counted and not merged into one,
    // or the second wait would block until the time bound.
    RunWithin(10.0,
              [&]
              {
                  semaphore.WaitForSignal();
                  semaphore.WaitForSignal();
              });

    std::atomic<bool> woke{false};
    BoundedTask waiter(
        [&]
        {
            semaphore.WaitForSignal();
            woke = true;
        });
    // The two signals are used up, so the waiter should still be blocked. A slow machine cannot
    // make this check fail wrongly; it could at most let an early wake-up go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(woke.load());
    semaphore.Signal();
    waiter.Finish(10.0);
    EXPECT_TRUE(woke.load());
}

TEST(Semaphore, FailureMessagesNameTheOperationAndTheCode)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Failed to open a semaphore (errno:22)");
    ExpectLoggedError("Failed to close a semaphore (errno:16)");
    ExpectLoggedError("Failed to wait on a semaphore (errno:4)");
    ExpectLoggedError("Failed to post to a semaphore (errno:75)");
    struct Case
    {
        // Fills the gap in "Failed to ... a semaphore", which is why two of the verbs carry their
        // preposition.
        const char* verb;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"open", 22, "Failed to open a semaphore (errno:22)\n"},
        {"close", 16, "Failed to close a semaphore (errno:16)\n"},
        {"wait on", 4, "Failed to wait on a semaphore (errno:4)\n"},
        {"post to", 75, "Failed to post to a semaphore (errno:75)\n"},
    };
    for (const Case& c : cases)
    {
        // A new capture for each case, so exactly one line is expected every time.
        LogCapture capture;
        // Called directly with a chosen code, so no real semaphore has to fail.
        ReportSemaphoreFailure(c.verb, c.code);
        const auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, LogCapture::FormatEntry(c.text));
        EXPECT_EQ(lines[0].level, kConsoleLevelError);
    }
}

TEST(SemaphoreLock, SecondLockerBlocksUntilTheFirstUnlocks)
{
    SemaphoreLock lock;
    // Uncontended rounds must leave no signal behind: a stray one would let the contended locker
    // below pass while the lock is held.
    for (int i = 0; i < 100; ++i)
    {
        lock.Lock();
        lock.Unlock();
    }

    lock.Lock();
    std::atomic<bool> entered{false};
    BoundedTask second(
        [&]
        {
            // Blocks here while the main thread holds the lock; entered is set only once the lock
            // has been obtained.
            lock.Lock();
            entered = true;
            lock.Unlock();
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered.load());
    lock.Unlock();
    second.Finish(10.0);
    EXPECT_TRUE(entered.load());
}

TEST(SemaphoreLock, GuardsACounterUnderContention)
{
    SemaphoreLock lock;
    // A plain int on purpose: if two threads were inside the lock together, increments could be
    // lost and the total would fall short of 4 * 20000 = 80000.
    int counter = 0; // guarded by lock
    const int kThreads = 4, kRounds = 20000;
    {
        std::vector<std::unique_ptr<BoundedTask>> tasks;
        // All tasks are created before any is waited for, so that they compete for the lock.
        for (int t = 0; t < kThreads; ++t)
            tasks.push_back(std::make_unique<BoundedTask>(
                [&]
                {
                    for (int i = 0; i < kRounds; ++i)
                    {
                        lock.Lock();
                        ++counter;
                        lock.Unlock();
                    }
                }));
        // Every task is finished before the counter is read without the lock below.
        for (auto& task : tasks)
            task->Finish(60.0);
    }
    EXPECT_EQ(counter, kThreads * kRounds);
}
