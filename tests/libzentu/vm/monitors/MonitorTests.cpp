// Monitors: mutual exclusion under contention, recursion, time-outs, wait and pulse hand-off, the
// exceptions for misuse, and interruption of a wait.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Monitor.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"
#include "tests/libzentu/vm/FixtureRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Polls a condition for at most ten seconds.
template <typename F>
bool WaitUntil(F condition)
{
    // A steady clock keeps the limit right when the system time is changed. The condition is
    // tested before the clock, so one that already holds returns true without a yield.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// Narrows each UTF-16 unit to one char, which keeps the text intact only when it is ASCII. A null
// string gives an empty result because the loop tests the pointer before it reads the length.
std::string Ascii(const ManagedString* text)
{
    std::string out;
    for (int32_t i = 0; text && i < text->length; ++i)
        out += static_cast<char>(text->chars[i]);
    return out;
}

// "Class: message" of the managed exception the call raises, or "" when it raises none.
template <typename F>
std::string Raised(F call)
{
    // Catches only the managed exception wrapper; another C++ exception passes through to the
    // caller.
    try
    {
        call();
    }
    catch (const ZentuExceptionWrapper& raised)
    {
        return std::string(ZentuExceptionGetClassName(raised.ex)) + ": " +
               Ascii(reinterpret_cast<ZentuException*>(raised.ex)->message);
    }
    return "";
}

// A managed thread for the length of a body.
template <typename F>
std::thread Attached(F body)
{
    // The body is copied into the thread, but what it captured by reference is not: a test must
    // join the thread before those locals go out of scope. The body runs between attach and
    // detach, so the monitor calls in it are made by an attached thread.
    return std::thread(
        [body]() mutable
        {
            ManagedThread* thread = ZentuThreadAttach(nullptr);
            body(thread);
            ZentuThreadDetach(thread);
        });
}

// Gives each test its own object to lock, so monitor state does not carry over from one test to
// the next. The test's own thread is attached too, since it enters monitors itself.
class MonitorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        zentu::test::StartFixtureRuntime();
        ZentuGcStart();
        ASSERT_TRUE(ZentuThreadInitialize());
        ZentuThreadAttach(nullptr);
        // The handle keeps the object reachable while `lock` and the threads hold only raw
        // pointers to it.
        handle = ZentuGcHandleNew(ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Holder)), false);
        lock = ZentuGcHandleGetTarget(handle);
    }
    void TearDown() override { ZentuGcHandleFree(handle); }

    uint32_t handle = 0;
    ManagedObject* lock = nullptr;
};

// The two texts separate the cases: this one when no thread owns the object, the next when another
// thread does.
const char kNotLocked[] = "SynchronizationLockException: Object is not locked.";
const char kNotOwner[] = "SynchronizationLockException: Object has not been locked by this thread.";

} // namespace

TEST_F(MonitorTest, ContendedCounterUnderTheLockGivesTheExactTotal)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 5000;
    int64_t counter = 0; // guarded by the monitor alone
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.push_back(Attached(
            [&](ManagedThread*)
            {
                for (int r = 0; r < kRounds; ++r)
                {
                    ZentuMonitorEnter(lock);
                    int64_t seen = counter;
                    // Yielding between the read and the write widens the window for a lost update:
                    // without exclusion another thread could read the same value, and one of the
                    // two increments would vanish. It happens at r = 0, 64, ..., 4992, so 79 times
                    // in each thread.
                    if (r % 64 == 0)
                        std::this_thread::yield();
                    counter = seen + 1;
                    ZentuMonitorExit(lock);
                }
            }));
    // The joins order the threads' writes before the plain read of `counter` below, which must be
    // 8 * 5000 = 40000.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, int64_t{kThreads} * kRounds);
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
    EXPECT_EQ(lock->monitor, nullptr) << "the record goes back to its pool at the last exit";
}

TEST_F(MonitorTest, RecursionKeepsTheRecordUntilTheLastExit)
{
    ZentuMonitorEnter(lock);
    // Remembered so that the checks below can tell the same record from a replacement. The first
    // exit takes the count from 2 to 1 and must leave this record attached.
    ZentuMonitor* record = lock->monitor;
    ASSERT_NE(record, nullptr);
    ZentuMonitorEnter(lock);
    ZentuMonitorExit(lock);
    EXPECT_EQ(lock->monitor, record);
    EXPECT_TRUE(ZentuMonitorIsLocked(lock));
    ZentuMonitorExit(lock);
    EXPECT_EQ(lock->monitor, nullptr);
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));

    ManagedObject* other = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ZentuMonitorEnter(other);
    EXPECT_EQ(other->monitor, record) << "a pooled record is used again";
    ZentuMonitorExit(other);
}

TEST_F(MonitorTest, MisuseRaisesSynchronizationLockExceptionAndChangesNothing)
{
    EXPECT_EQ(Raised([&] { ZentuMonitorExit(lock); }), kNotLocked);
    EXPECT_EQ(Raised([&] { ZentuMonitorPulse(lock); }), kNotLocked);
    EXPECT_EQ(Raised([&] { ZentuMonitorWait(lock, 0); }), kNotLocked);

    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread owner = Attached(
        [&](ManagedThread*)
        {
            ZentuMonitorEnter(lock);
            held = true;
            WaitUntil([&] { return release.load(); });
            ZentuMonitorExit(lock);
        });
    // The flag is set after the enter, so once it is seen the other thread owns the lock.
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));
    EXPECT_EQ(Raised([&] { ZentuMonitorExit(lock); }), kNotOwner);
    EXPECT_EQ(Raised([&] { ZentuMonitorPulse(lock); }), kNotOwner);
    EXPECT_EQ(Raised([&] { ZentuMonitorWait(lock, 10); }), kNotOwner);
    EXPECT_TRUE(ZentuMonitorIsLocked(lock)) << "the owner keeps the lock";
    release = true;
    owner.join();
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
}

TEST_F(MonitorTest, TryEnterTimesOutWhileAnotherThreadOwnsTheLock)
{
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    std::thread owner = Attached(
        [&](ManagedThread*)
        {
            ZentuMonitorEnter(lock);
            held = true;
            WaitUntil([&] { return release.load(); });
            ZentuMonitorExit(lock);
        });
    ASSERT_TRUE(WaitUntil([&] { return held.load(); }));
    EXPECT_FALSE(ZentuMonitorTryEnter(lock, 0));
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ZentuMonitorTryEnter(lock, 50));
    // Only the lower bound is checked, since a loaded machine may return later than 50 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(ZentuThreadGetState(ZentuThreadCurrent()) & kThreadStateWaitSleepJoin, 0)
        << "the wait flag is cleared after a time-out";
    release = true;
    // The owner may still be polling `release` when this call starts, so the call needs time to
    // wait; 10000 ms is only an upper limit.
    EXPECT_TRUE(ZentuMonitorTryEnter(lock, 10000)) << "the lock passes on once released";
    ZentuMonitorExit(lock);
    owner.join();
}

TEST_F(MonitorTest, WaitWithoutTimeReleasesAndReturnsAtOnce)
{
    ZentuMonitorEnter(lock);
    ZentuMonitorEnter(lock);
    // The wait gives up both levels and takes them back, and it reports true although no thread
    // pulses.
    EXPECT_TRUE(ZentuMonitorWait(lock, 0));
    EXPECT_TRUE(ZentuMonitorIsLocked(lock));
    ZentuMonitorExit(lock);
    EXPECT_TRUE(ZentuMonitorIsLocked(lock)) << "the recursion count was kept";
    ZentuMonitorExit(lock);
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
}

TEST_F(MonitorTest, PulseHandsOffToAWaiterThatKeepsItsRecursion)
{
    std::atomic<bool> waiting{false};
    // -1 marks a wait that has not returned, apart from 0 for a time-out and 1 for a pulse.
    std::atomic<int> result{-1};
    std::atomic<bool> lockedAfterTwoExits{false};
    std::thread waiter = Attached(
        [&](ManagedThread*)
        {
            for (int i = 0; i < 3; ++i)
                ZentuMonitorEnter(lock);
            // Set with the lock already held: set before the enters, it could let the test thread
            // enter and pulse before there is a waiter.
            waiting = true;
            result = ZentuMonitorWait(lock, 10000) ? 1 : 0;
            ZentuMonitorExit(lock);
            ZentuMonitorExit(lock);
            // Three enters less two exits leave a count of 1, so this must be read before the last
            // exit.
            lockedAfterTwoExits = ZentuMonitorIsLocked(lock);
            ZentuMonitorExit(lock);
        });
    ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
    // Entering succeeds only once the waiter's wait has released the lock.
    ZentuMonitorEnter(lock);
    // The pulse needs ownership, and the waiter can return only after the exit below frees the
    // lock.
    ZentuMonitorPulse(lock);
    ZentuMonitorExit(lock);
    waiter.join();
    EXPECT_EQ(result.load(), 1);
    EXPECT_TRUE(lockedAfterTwoExits.load()) << "three exits are needed after entering three times";
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
}

TEST_F(MonitorTest, OnePulseWakesTheLastWaiterAndTheOtherTimesOut)
{
    std::atomic<bool> firstWaiting{false};
    std::atomic<bool> secondWaiting{false};
    std::atomic<int> first{-1};
    std::atomic<int> second{-1};
    std::thread a = Attached(
        [&](ManagedThread*)
        {
            ZentuMonitorEnter(lock);
            firstWaiting = true;
            // The 1500 ms must outlast the start of the second waiter and the pulse, or there are
            // no longer two waiters to choose between. A pulse that went to this waiter instead
            // would show as first = 1 and second = 0.
            first = ZentuMonitorWait(lock, 1500) ? 1 : 0;
            ZentuMonitorExit(lock);
        });
    ASSERT_TRUE(WaitUntil([&] { return firstWaiting.load(); }));
    ZentuMonitorEnter(lock);
    // The first waiter is on the wait list and nobody owns the lock: attached, but not locked.
    ZentuMonitorExit(lock);
    // The waiter still needs the record, so the exit must not pool it although the lock is free.
    EXPECT_NE(lock->monitor, nullptr);
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
    std::thread b = Attached(
        [&](ManagedThread*)
        {
            ZentuMonitorEnter(lock);
            secondWaiting = true;
            second = ZentuMonitorWait(lock, 10000) ? 1 : 0;
            ZentuMonitorExit(lock);
        });
    ASSERT_TRUE(WaitUntil([&] { return secondWaiting.load(); }));
    ZentuMonitorEnter(lock);
    ZentuMonitorPulse(lock);
    ZentuMonitorExit(lock);
    b.join();
    a.join();
    EXPECT_EQ(second.load(), 1) << "the waiter that waited last was woken";
    // Which of the two takes the lock back first is the scheduler's: on a loaded machine the first waiter's
    // time-out can come before the woken one runs. The answers tell which was pulsed.
    EXPECT_EQ(first.load(), 0) << "the other waited until its time-out";
    EXPECT_EQ(lock->monitor, nullptr);
}

TEST_F(MonitorTest, AnInterruptedWaitRaisesWithTheLockHeldAgain)
{
    std::atomic<bool> waiting{false};
    std::atomic<ManagedThread*> target{nullptr};
    // This string and the flag below are plain variables: the waiter writes them, and the test
    // reads them only after the join.
    std::string raised;
    bool heldWhenRaised = false;
    std::thread waiter = Attached(
        [&](ManagedThread* self)
        {
            // Stored before `waiting`, so the pointer is set by the time the test thread sees the
            // flag.
            target = self;
            ZentuMonitorEnter(lock);
            ZentuMonitorEnter(lock);
            waiting = true;
            raised = Raised([&] { ZentuMonitorWait(lock, 10000); });
            heldWhenRaised = ZentuMonitorIsLocked(lock);
            // Both exits succeed: the recursion count was restored before the raise.
            ZentuMonitorExit(lock);
            ZentuMonitorExit(lock);
        });
    ASSERT_TRUE(WaitUntil([&] { return waiting.load(); }));
    ZentuMonitorEnter(lock); // the waiter is now in its wait
    // Requested while this thread holds the lock: the waiter cannot leave its wait, and so cannot
    // detach, before the exit below. The target is therefore still attached here.
    ZentuThreadRequestInterrupt(target.load());
    ZentuMonitorExit(lock);
    waiter.join();
    // Compares only the class name before the colon. If nothing was raised, find gives npos and
    // the whole empty string is compared, so the check fails without throwing.
    EXPECT_EQ(raised.substr(0, raised.find(':')), "ThreadInterruptedException");
    EXPECT_TRUE(heldWhenRaised);
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
    EXPECT_EQ(lock->monitor, nullptr);
}
