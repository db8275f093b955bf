// Engine threads: running, quitting, joining (also itself), names, main thread id, sleeping, priorities.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Threads/PosixThread.h"
#include "Runtime/Threads/SanitizerBuild.h"
#include "Runtime/Threads/Thread.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Carries results from an entry to the test that started its thread; the test passes it as the
// user data. It lives on the test's stack, so the entry must have finished before it goes out of
// scope. Fields that both sides may touch while the thread runs are atomic. The plain ones depend
// on order instead: thread is set before Run, and name is read only after the join.
struct EntryRecord
{
    std::atomic<int> calls{0};
    // Starts as true, so the later check for false passes only if the entry really stored its own
    // answer.
    std::atomic<bool> ranOnMainThread{true};
    std::atomic<bool> release{false};
    std::atomic<bool> sawQuit{false};
    Thread* thread = nullptr;
    // Linux limits a thread name to 16 bytes with its terminator, so this buffer holds the longest
    // possible one.
    char name[16] = {};
};

// Fills the record and returns at once. The count is raised last, so a count of 1 means that the
// other fields are already written.
void* RecordingEntry(void* data)
{
    EntryRecord* record = static_cast<EntryRecord*>(data);
    record->ranOnMainThread = Thread::CurrentThreadIsMainThread();
    pthread_getname_np(pthread_self(), record->name, sizeof(record->name));
    record->calls.fetch_add(1);
    return data;
}

// Raises the count first, which tells the test that the entry is running, and then blocks. It
// watches release alone, so a quit request does not end it. The bound of 20.0 lets the thread
// finish even if a failed assertion leaves release unset.
void* WaitForReleaseEntry(void* data)
{
    EntryRecord* record = static_cast<EntryRecord*>(data);
    record->calls.fetch_add(1);
    WaitUntil([&] { return record->release.load(); }, 20.0);
    return nullptr;
}

// Polls the quit flag of the thread it runs on, through the pointer in the record. sawQuit stays
// false if the bound runs out before the flag is seen.
void* LoopUntilQuitEntry(void* data)
{
    EntryRecord* record = static_cast<EntryRecord*>(data);
    record->calls.fetch_add(1);
    record->sawQuit = WaitUntil([&] { return record->thread->IsQuitSignaled(); }, 20.0);
    return nullptr;
}
}

TEST(Thread, NewThreadIsIdleWithNormalPriorityAndNoName)
{
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    EXPECT_STREQ(thread.GetName(), "");
    EXPECT_FALSE(thread.GetPlatformThread().HasHandle());
}

TEST(Thread, RunsEntryWithUserDataOffTheMainThreadAndClearsRunningWhenDone)
{
    EntryRecord record;
    Thread thread;
    thread.Run(RecordingEntry, &record);
    // Polls instead of joining, to show that the running flag drops when the entry ends and does
    // not wait for WaitForExit. The handle is checked only after the join below.
    EXPECT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    EXPECT_EQ(record.calls.load(), 1);
    EXPECT_FALSE(record.ranOnMainThread.load());
    EXPECT_TRUE(Thread::CurrentThreadIsMainThread());
    thread.WaitForExit();
    EXPECT_FALSE(thread.GetPlatformThread().HasHandle());

    // A joined thread may run again.
    thread.Run(RecordingEntry, &record, 256 * 1024, 3);
    thread.WaitForExit();
    // Both runs share one record, so the count goes on from 1 to 2.
    EXPECT_EQ(record.calls.load(), 2);
    EXPECT_EQ(thread.GetPlatformThread().GetProcessor(), 3);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, RunningStaysSetWhileTheEntryWorks)
{
    EntryRecord record;
    Thread thread;
    thread.Run(WaitForReleaseEntry, &record);
    ASSERT_TRUE(WaitUntil([&] { return record.calls.load() == 1; }));
    EXPECT_TRUE(thread.IsRunning());
    // Must come before the join: WaitForExit(false) sends no quit request, and this entry would
    // otherwise hold the join until its own bound runs out.
    record.release = true;
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST(Thread, WaitForExitSignalsQuitOnlyWhenAsked)
{
    EntryRecord record;
    Thread thread;
    // Must be set before Run, because the entry dereferences this pointer without a null check.
    record.thread = &thread;
    thread.Run(LoopUntilQuitEntry, &record);
    ASSERT_TRUE(WaitUntil([&] { return record.calls.load() == 1; }));
    // The limit is larger than the entry's own bound of 20.0, so a quit request that does not
    // arrive shows up as a false sawQuit after the entry gave up by itself.
    RunWithin(30.0, [&] { thread.WaitForExit(true); });
    EXPECT_TRUE(record.sawQuit.load());
    EXPECT_TRUE(thread.IsQuitSignaled());

    // Run clears the request again.
    record.release = true;
    // release is already set here, so the entry returns without blocking and the join needs no
    // quit request.
    thread.Run(WaitForReleaseEntry, &record);
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(false);
    EXPECT_FALSE(thread.IsQuitSignaled());
}

TEST(Thread, SystemSeesTheNameCutTo15Bytes)
{
    struct Case
    {
        const char* name;
        const char* seen;
    };
    const Case cases[] = {{"VornaWorker", "VornaWorker"}, {"VornaGfxDeviceWorker", "VornaGfxDevice"}};
    for (const Case& c : cases)
    {
        EntryRecord record;
        Thread thread;
        thread.SetName(c.name);
        thread.Run(RecordingEntry, &record);
        thread.WaitForExit();
        // The name is cut by length: "VornaWorker" has 11 characters and stays whole, while
        // "VornaGfxDeviceWorker" becomes "VornaGfxDeviceW". The table's 14-character
        // "VornaGfxDevice" is therefore compared only as a prefix below.
        EXPECT_STREQ(record.name, std::string(c.name).substr(0, 15).c_str());
        EXPECT_EQ(strncmp(record.name, c.seen, strlen(c.seen)), 0);
    }
}

namespace
{
// The entry gets no user data, so it finds its thread object here. The pointer has to be stored
// before Run, since the entry loads it without a check.
std::atomic<Thread*> gSelfJoiner{nullptr};
std::atomic<bool> gSelfJoinReturned{false};

// Joins the very thread it runs on. The join reports EDEADLK instead of blocking, so control comes
// back and the flag can be set.
void* JoinItselfEntry(void*)
{
    gSelfJoiner.load()->WaitForExit(false);
    gSelfJoinReturned = true;
    return nullptr;
}
}

TEST(Thread, JoiningItselfLogsAndForgetsTheHandle)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Error joining threads: 35");
    ExpectLoggedError("***Thread 'SelfJoiner' tried to join itself!***");
#if VORNA_THREAD_SANITIZER
    GTEST_SKIP() << "the thread sanitizer cannot release a thread that tried to join itself";
#endif
    // Never deleted: nobody can join the thread, and its body still touches the object after the
    // entry returned. Each run's object stays in a list of its own, so a repeated run leaks none.
    static std::vector<Thread*>* const kept = new std::vector<Thread*>;
    Thread* joiner = new Thread;
    kept->push_back(joiner);
    gSelfJoiner = joiner;
    gSelfJoinReturned = false;
    // Opened before Run so that it catches what the new thread logs.
    LogCapture capture;
    joiner->SetName("SelfJoiner");
    joiner->Run(JoinItselfEntry, nullptr);
    // The flag is set after WaitForExit returned inside the entry, so both messages have been
    // logged by the time it is seen.
    ASSERT_TRUE(WaitUntil([] { return gSelfJoinReturned.load(); }));
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("***Thread 'SelfJoiner' tried to join itself!***"));
    // EDEADLK is 35 on Linux, which is the number in the error text announced at the top of this
    // test.
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("Error joining threads: " + std::to_string(EDEADLK)));
    EXPECT_EQ(lines[0].level, kConsoleLevelError);
    EXPECT_FALSE(joiner->GetPlatformThread().HasHandle());
    // Polled because the running flag is cleared only after the entry returned, which can be later
    // than the flag the test waited for.
    EXPECT_TRUE(WaitUntil([&] { return !joiner->IsRunning(); }));
    // Without a handle a later wait returns at once and prints nothing.
    capture.Clear();
    joiner->WaitForExit();
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(Thread, SleepSplitsIntoWholeSecondsAndTruncatedMicroseconds)
{
    struct Case
    {
        double seconds;
        int64_t wholeSeconds;
        int64_t microseconds;
    };
    // The fraction is cut, not rounded: 0.0000019 s is 1.9 microseconds and gives 1.
    const Case cases[] = {{1.25, 1, 250000}, {0.0, 0, 0}, {2.5, 2, 500000}, {0.0000019, 0, 1}, {3.0, 3, 0}};
    for (const Case& c : cases)
    {
        const SleepInterval interval = GetSleepInterval(c.seconds);
        EXPECT_EQ(interval.seconds, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(interval.microseconds, c.microseconds) << c.seconds;
    }

    const auto start = std::chrono::steady_clock::now();
    Thread::Sleep(0.05);
    // Allows one millisecond less than the 0.05 s asked for.
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.049);
}

TEST(ThreadPriority, SchedulingPriorityFollowsTheEnginePriority)
{
    struct Case
    {
        int priority, creation, minimum, maximum, expected;
    };
    // The rows for priority 1 fit minimum + (creation - minimum) / 2 in integers: 15 + 32 / 2 =
    // 31, 15 + 1 / 2 = 15 and 15 + (-5) / 2 = 15 - 2 = 13. Averaging the two as (15 + 10) / 2
    // would give 12 in the last case.
    const Case cases[] = {
        {1, 47, 15, 60, 31}, // halfway from the minimum to the creation priority
        {3, 47, 15, 60, 15}, // values without their own rule take the minimum
        {0, 47, 15, 60, 15}, {4, 47, 15, 60, 60}, {2, 47, 15, 60, 47}, {1, 16, 15, 60, 15}, // truncated
        {1, 10, 15, 60, 13}, // below the minimum: truncated toward zero
        {1, 0, 0, 0, 0},     // the host's default policy has one level
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeThreadSchedulingPriority(c.priority, c.creation, c.minimum, c.maximum), c.expected)
            << c.priority << " " << c.creation << " " << c.minimum;
}

namespace
{
// A scheduling policy with priorities 15 to 60 whose threads start at 47.
struct FakeScheduler
{
    std::atomic<int> current{47};
    std::atomic<int> gets{0};
    std::atomic<int> sets{0};
    // -1 lies outside the range 15 to 60 and so means that no set call has been made.
    std::atomic<int> lastSet{-1};
    std::atomic<bool> failGet{false};
    std::atomic<bool> failSet{false};
};
FakeScheduler gFake;

// On failure policy and param stay untouched, so the caller keeps whatever it had in them.
int FakeGet(pthread_t, int* policy, sched_param* param)
{
    gFake.gets.fetch_add(1);
    if (gFake.failGet)
        return EPERM;
    *policy = 7;
    param->sched_priority = gFake.current.load();
    return 0;
}
// Counts the call and records the priority before it may refuse, so refused attempts are visible
// too. It accepts only the policy that FakeGet reports.
int FakeSet(pthread_t, int policy, const sched_param* param)
{
    gFake.sets.fetch_add(1);
    gFake.lastSet = param->sched_priority;
    if (gFake.failSet || policy != 7)
        return EPERM;
    gFake.current = param->sched_priority;
    return 0;
}
int FakeMin(int) { return 15; }
int FakeMax(int) { return 60; }
const ThreadSchedulingCalls kFakeCalls = {FakeGet, FakeSet, FakeMin, FakeMax};

// Resets gFake before each test, because that one object is shared by all tests of this fixture,
// and then installs the fake calls.
class ThreadPriorityWithFakeScheduler : public testing::Test
{
protected:
    void SetUp() override
    {
        gFake.current = 47;
        gFake.gets = 0;
        gFake.sets = 0;
        gFake.lastSet = -1;
        gFake.failGet = false;
        gFake.failSet = false;
        SetThreadSchedulingCalls(&kFakeCalls);
    }
    void TearDown() override { SetThreadSchedulingCalls(nullptr); }
};
}

TEST_F(ThreadPriorityWithFakeScheduler, SetPriorityAppliesOnlyChangesWhileRunning)
{
    EntryRecord record;
    Thread thread;
    // Not running: nothing is stored or applied.
    thread.SetPriority(kBelowNormalPriority);
    EXPECT_EQ(thread.GetPriority(), kNormalPriority);
    EXPECT_EQ(gFake.gets.load(), 0);

    thread.Run(WaitForReleaseEntry, &record);
    ASSERT_TRUE(WaitUntil([&] { return record.calls.load() == 1; }));
    EXPECT_EQ(thread.GetPlatformThread().GetCreationPriority(), 47);
    EXPECT_EQ(gFake.sets.load(), 0); // normal priority is not applied at start

    thread.SetPriority(kBelowNormalPriority);
    // Halfway between 15 and the creation priority 47: 15 + 32 / 2.
    EXPECT_EQ(gFake.lastSet.load(), 31);
    const int getsAfterFirst = gFake.gets.load();
    const int setsAfterFirst = gFake.sets.load();
    thread.SetPriority(kBelowNormalPriority); // the same again: no system call
    EXPECT_EQ(gFake.gets.load(), getsAfterFirst);
    EXPECT_EQ(gFake.sets.load(), setsAfterFirst);

    thread.SetPriority(3);
    EXPECT_EQ(gFake.lastSet.load(), 15);
    thread.SetPriority(kHighPriority);
    EXPECT_EQ(gFake.lastSet.load(), 60);
    thread.SetPriority(kNormalPriority);
    // Normal priority goes back to the 47 recorded at creation, although the current value is 60
    // by now.
    EXPECT_EQ(gFake.lastSet.load(), 47);

    // A target equal to the current priority is not set.
    const int setsBefore = gFake.sets.load();
    // Changed behind the thread's back, so that the target for low priority, 15, is already in
    // force.
    gFake.current = 15;
    thread.SetPriority(kLowPriority);
    EXPECT_EQ(gFake.sets.load(), setsBefore);

    record.release = true;
    thread.WaitForExit();
}

TEST_F(ThreadPriorityWithFakeScheduler, StoredPriorityIsAppliedWhenTheThreadStartsAgain)
{
    EntryRecord record;
    Thread thread;
    thread.Run(WaitForReleaseEntry, &record);
    ASSERT_TRUE(WaitUntil([&] { return record.calls.load() == 1; }));
    thread.SetPriority(kBelowNormalPriority);
    record.release = true;
    thread.WaitForExit();

    // Restores the start value that the first run lowered to 31. A creation priority of 31 would
    // put the target at 15 + 16 / 2 = 23.
    gFake.current = 47;
    gFake.sets = 0;
    thread.Run(RecordingEntry, &record);
    // Checked right after Run without waiting, so the stored priority has to be applied before Run
    // returns.
    EXPECT_EQ(gFake.sets.load(), 1);
    EXPECT_EQ(gFake.lastSet.load(), 31);
    thread.WaitForExit();
}

TEST_F(ThreadPriorityWithFakeScheduler, SchedulingFailuresAreLoggedAndIgnored)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("pthread_setschedparam(m_Thread, policy, &param)", 2);
    ExpectLoggedError("pthread_getschedparam(m_Thread, &policy, &param)");
    EntryRecord record;
    Thread thread;
    thread.Run(WaitForReleaseEntry, &record);
    ASSERT_TRUE(WaitUntil([&] { return record.calls.load() == 1; }));

    LogCapture capture;
    gFake.failSet = true;
    thread.SetPriority(kHighPriority);
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("pthread_setschedparam(m_Thread, policy, &param)"));
    // The request is stored even though the system call failed.
    EXPECT_EQ(thread.GetPriority(), kHighPriority);

    capture.Clear();
    // With failSet off again, the second refusal can come only from the policy check in FakeSet.
    gFake.failSet = false;
    gFake.failGet = true;
    thread.SetPriority(kBelowNormalPriority);
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("pthread_getschedparam(m_Thread, &policy, &param)"));
    // The failed read leaves the policy unknown, so the fake refuses the set as well.
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("pthread_setschedparam(m_Thread, policy, &param)"));

    record.release = true;
    thread.WaitForExit();
}
