// Managed threads: attach and detach, the thread list, thread statics, interruption and the last error.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Thread.h"
#include "tests/libzentu/vm/FixtureRuntime.h"
#include "tests/support/BoundedWait.h"

using namespace zentu::vm;

namespace
{

class ThreadTest : public testing::Test
{
protected:
    // Runs before every test in the process, so both the runtime start and the thread
    // initialization have to accept being repeated.
    void SetUp() override
    {
        zentu::test::StartFixtureRuntime();
        ASSERT_TRUE(ZentuThreadInitialize());
    }
};

// Polls about once a millisecond for up to 2000 rounds, so it gives up after 2 seconds or a little
// more. The condition is checked once more after the last sleep, so a change during that sleep
// still counts. The condition is called many times and must not have side effects.
template <typename F>
bool Eventually(F condition)
{
    for (int i = 0; i < 2000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

} // namespace

// Runs first in its process: the last error has no index yet.
TEST_F(ThreadTest, LastErrorReadsZeroBeforeAndAfterItsIndex)
{
    ZentuThreadAttach(nullptr);
    EXPECT_EQ(ZentuLastErrorGet(), 0u);
    ZentuLastErrorInitialize();
    // The second call is deliberate: initializing again must do no harm, and the error must still
    // read zero.
    ZentuLastErrorInitialize();
    EXPECT_EQ(ZentuLastErrorGet(), 0u);
    // Starts at 1 so that the zero checked below can only come from the read inside the new
    // thread, which attaches after the index exists.
    uint32_t fresh = 1;
    std::thread(
        [&]
        {
            ManagedThread* thread = ZentuThreadAttach(nullptr);
            fresh = ZentuLastErrorGet();
            ZentuThreadDetach(thread);
        })
        .join();
    EXPECT_EQ(fresh, 0u);
}

TEST_F(ThreadTest, AttachIsIdempotentAndDetachRemoves)
{
    // The test thread is not detached at the end, so a later test that attaches it may get this
    // same object back.
    ManagedThread* main = ZentuThreadAttach(nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ZentuThreadAttach(nullptr), main);
    EXPECT_EQ(ZentuThreadCurrent(), main);
    EXPECT_EQ(main->object.klass, ZentuThreadGetClass());
    EXPECT_EQ(main->nativeHandle, zentu::os::ZentuOsThreadGetCurrent());
    // Taken after the test thread is attached, so it is already counted and the worker accounts
    // for exactly one more.
    int32_t count = ZentuThreadGetAttachedCount();

    ManagedThread* other = nullptr;
    // A non-null marker, so that null afterwards proves that the worker asked for its current
    // thread after detaching and got none.
    ManagedThread* afterDetach = reinterpret_cast<ManagedThread*>(1);
    bool listedWhileAttached = false;
    std::thread(
        [&]
        {
            other = ZentuThreadAttach(nullptr);
            listedWhileAttached = ZentuThreadIsAttached(other);
            EXPECT_EQ(ZentuThreadAttach(nullptr), other);
            EXPECT_EQ(ZentuThreadGetAttachedCount(), count + 1) << "attaching twice lists once";
            // Detaching must undo both sides: the current managed thread and the current OS thread
            // object are each read as null afterwards, from the same native thread.
            ZentuThreadDetach(other);
            afterDetach = ZentuThreadCurrent();
            EXPECT_EQ(zentu::os::ZentuOsThreadGetCurrent(), nullptr);
        })
        .join();
    EXPECT_NE(other, main);
    EXPECT_TRUE(listedWhileAttached);
    EXPECT_EQ(afterDetach, nullptr);
    EXPECT_FALSE(ZentuThreadIsAttached(other));
    EXPECT_EQ(ZentuThreadGetAttachedCount(), count);
    // Detaching also gives up the thread's static blocks, so the pointer to them is null although
    // the object is still held here.
    EXPECT_EQ(other->staticData, nullptr);
}

// Covers two ways to get a block. Three workers attach first and wait, so a reservation has to
// reach threads that are already running; one more thread attaches after the reservation and must
// find its block ready.
TEST_F(ThreadTest, ThreadStaticBlocksForAttachedAndLaterThreads)
{
    ZentuThreadAttach(nullptr);
    constexpr int kThreads = 3;
    std::atomic<int> attached{0};
    std::atomic<bool> reserved{false};
    std::atomic<int> sawBlock{0};
    std::atomic<int32_t> index{-1};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(
            [&]
            {
                ManagedThread* thread = ZentuThreadAttach(nullptr);
                attached.fetch_add(1);
                // The main thread stores `index` before it sets `reserved`, so a worker that
                // leaves this loop reads the real index and not the initial -1.
                while (!reserved)
                    std::this_thread::yield();
                auto* block = static_cast<int64_t*>(ZentuThreadGetStaticData(index));
                // The block at index - 1 is the 16-byte one reserved just before, so this checks
                // that two indices do not share memory. Writing the thread's address then marks
                // the block: if two workers shared one, the later could find it non-zero and would
                // not be counted.
                if (block && *block == 0 && block != ZentuThreadGetStaticData(index - 1))
                {
                    *block = reinterpret_cast<intptr_t>(thread);
                    sawBlock.fetch_add(1);
                }
                ZentuThreadDetach(thread);
            });
    // Nothing may be reserved until all three are attached. A worker that came later would get its
    // block while attaching, which is the other case.
    ASSERT_TRUE(Eventually([&] { return attached.load() == kThreads; }));
    int32_t first = ZentuThreadAllocStaticData(16);
    index = ZentuThreadAllocStaticData(8);
    reserved = true;
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(index.load(), first + 1) << "indices are dense";
    EXPECT_EQ(sawBlock.load(), kThreads) << "each attached thread got its own zeroed block at once";

    void* mainBlock = ZentuThreadGetStaticData(index);
    ASSERT_NE(mainBlock, nullptr);
    void* laterBlock = nullptr;
    std::thread(
        [&]
        {
            ManagedThread* thread = ZentuThreadAttach(nullptr);
            laterBlock = ZentuThreadGetStaticData(index);
            ZentuThreadDetach(thread);
        })
        .join();
    EXPECT_NE(laterBlock, nullptr) << "a thread attached later gets the block at set-up";
    EXPECT_NE(laterBlock, mainBlock);
}

TEST_F(ThreadTest, StateFlags)
{
    ManagedThread* thread = ZentuThreadAttach(nullptr);
    ZentuThreadSetState(thread, kThreadStateBackground | kThreadStateStopped);
    EXPECT_EQ(ZentuThreadGetState(thread) & (kThreadStateBackground | kThreadStateStopped),
              kThreadStateBackground | kThreadStateStopped);
    ZentuThreadClearState(thread, kThreadStateStopped);
    // Only the named flag goes: the background flag set in the same call must survive. The mask
    // leaves out other state bits, which this test says nothing about.
    EXPECT_EQ(ZentuThreadGetState(thread) & (kThreadStateBackground | kThreadStateStopped), kThreadStateBackground);
    // The test thread stays attached, so the flag is removed before another test can see it.
    ZentuThreadClearState(thread, kThreadStateBackground);
}

// An interruption is only a request until the thread is in an interruptible wait with the
// wait-sleep-join flag set. The worker first sleeps without the flag, where the request must stay
// pending, and then with it, where the sleep must end by an exception that uses up the request and
// clears the flag.
TEST_F(ThreadTest, InterruptionWaitsForAnInterruptibleWaitInWaitSleepJoin)
{
    std::atomic<ManagedThread*> target{nullptr};
    std::atomic<bool> requested{false};
    std::atomic<bool> raisedWhileRunning{false};
    std::atomic<bool> raisedInWait{false};
    // The starting values are the opposite of what is expected, so an assignment that is skipped
    // shows as a failure. The -1 below has every bit set, the wait-sleep-join flag included.
    std::atomic<int32_t> pendingAfterRunning{0};
    std::atomic<int32_t> pendingAfterWait{1};
    std::atomic<int32_t> stateAfterWait{-1};
    std::thread worker(
        [&]
        {
            ManagedThread* thread = ZentuThreadAttach(nullptr);
            target = thread;
            while (!requested)
                std::this_thread::yield();
            // Running (no wait-sleep-join flag): the interruption stays pending.
            try
            {
                zentu::os::ZentuOsSleep(1, true);
            }
            catch (const ZentuExceptionWrapper&)
            {
                raisedWhileRunning = true;
            }
            // Read before the next request is made. After it, a 1 would no longer show that the
            // first request had survived the sleep.
            pendingAfterRunning = thread->interruptionRequested;
            ZentuThreadRequestInterrupt(thread);
            ZentuThreadSetState(thread, kThreadStateWaitSleepJoin);
            try
            {
                // Five seconds is only the upper bound: the request is already pending, so the
                // exception should come without the sleep running out.
                zentu::os::ZentuOsSleep(5000, true);
            }
            catch (const ZentuExceptionWrapper& wrapper)
            {
                raisedInWait = std::string(ZentuExceptionGetClassName(wrapper.ex)) == "ThreadInterruptedException";
            }
            pendingAfterWait = thread->interruptionRequested;
            stateAfterWait = ZentuThreadGetState(thread);
            ZentuThreadDetach(thread);
        });
    ASSERT_TRUE(Eventually([&] { return target.load() != nullptr; }));
    ZentuThreadRequestInterrupt(target);
    // Set only after the request is made, so the interruption is already pending when the worker
    // begins its first sleep.
    requested = true;
    worker.join();
    EXPECT_FALSE(raisedWhileRunning.load());
    EXPECT_EQ(pendingAfterRunning.load(), 1);
    EXPECT_TRUE(raisedInWait.load());
    EXPECT_EQ(pendingAfterWait.load(), 0);
    EXPECT_EQ(stateAfterWait.load() & kThreadStateWaitSleepJoin, 0);
}

TEST_F(ThreadTest, AnInterruptionWakesAThreadBlockedInAWait)
{
    std::atomic<ManagedThread*> target{nullptr};
    std::atomic<bool> raised{false};
    // Nothing sets this event, so the wait can end only by the interruption or by its 60 second
    // limit. It lives on this stack and the worker is joined before the test returns.
    zentu::os::Event never(true, false);
    std::thread worker(
        [&]
        {
            ManagedThread* thread = ZentuThreadAttach(nullptr);
            // The flag is set before the thread is published through `target`, so the main thread
            // cannot request the interruption before the flag is there.
            ZentuThreadSetState(thread, kThreadStateWaitSleepJoin);
            target = thread;
            try
            {
                never.Wait(60000, true);
            }
            catch (const ZentuExceptionWrapper&)
            {
                raised = true;
            }
            ZentuThreadDetach(thread);
        });
    ASSERT_TRUE(Eventually([&] { return target.load() != nullptr; }));
    // Gives the worker time to block, so that the request has to wake a wait already under way. If
    // the worker is slower than this, the request is pending when the wait starts, which is the
    // case of the test above.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ZentuThreadRequestInterrupt(target);
    // The wait is far longer than the bound: only the interruption ends it in time.
    EXPECT_TRUE(WaitUntil([&] { return raised.load(); }, 10.0));
    worker.join();
}
