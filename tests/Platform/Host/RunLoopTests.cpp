// Run loop, main queue and display link.
#include <gtest/gtest.h>
#include <algorithm>
#include <fstream>
#include <pthread.h>
#include <sched.h>
#include <sstream>

#include <string>
#include <thread>
#include <vector>

#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"

namespace
{
// FakeNow returns this value, so a test moves time by adding to it instead of sleeping.
double gFakeNow = 50.0;
double FakeNow() { return gFakeNow; }

// Puts the fake clock in place for one scope. The destructor hands the source back even when a
// failed ASSERT leaves the test early, so the fake time can't leak into the next test.
struct FakeClock
{
    FakeClock()
    {
        gFakeNow = 50.0;
        HostSetMonotonicClockSource(&FakeNow);
    }
    ~FakeClock() { HostSetMonotonicClockSource(nullptr); }
};
}

TEST(HostRunLoop, ZeroDelayRunsOnTheNextTurnNotBefore)
{
    HostRunLoop loop;
    std::vector<std::string> order;
    loop.PerformAfterDelay([&] { order.push_back("delayed"); }, 0.0);
    order.push_back("posted");
    EXPECT_EQ(order, (std::vector<std::string>{"posted"}));
    EXPECT_EQ(loop.RunOnce(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "delayed"}));
    EXPECT_FALSE(loop.HasPendingWork());
}

TEST(HostRunLoop, BlocksRunFirstInFirstOutAndNestedPostsWaitATurn)
{
    HostRunLoop loop;
    std::vector<int> order;
    loop.DispatchAsync(
        [&]
        {
            order.push_back(1);
            loop.DispatchAsync([&] { order.push_back(3); });
        });
    loop.DispatchAsync([&] { order.push_back(2); });
    // RunOnce answers how many blocks it ran. Block 3 is posted while this turn is running, so the
    // turn counts 2 and leaves it for the next one.
    EXPECT_EQ(loop.RunOnce(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(loop.RunOnce(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(HostRunLoop, DelayedWorkWaitsForTheClock)
{
    FakeClock clock;
    HostRunLoop loop;
    int runs = 0;
    loop.PerformAfterDelay([&] { ++runs; }, 0.5);
    EXPECT_EQ(loop.RunOnce(), 0);
    // The work is due at 50.5. The clock goes to 50.4 and then 50.6, so no check depends on a
    // floating-point sum landing exactly on the due time.
    gFakeNow += 0.4;
    EXPECT_EQ(loop.RunOnce(), 0);
    gFakeNow += 0.2;
    EXPECT_EQ(loop.RunOnce(), 1);
    EXPECT_EQ(runs, 1);
}

// Turns that only run blocks leave delayed work alone: it runs at its own due time, with the blocks of
// that turn, and a later delay is not brought forward by an earlier one coming due.
TEST(HostRunLoop, DelayedWorkBesideBlocksRunsOnlyWhenDue)
{
    FakeClock clock;
    HostRunLoop loop;
    std::vector<std::string> order;
    loop.DispatchAsync([&] { order.push_back("block 1"); });
    EXPECT_EQ(loop.RunOnce(), 1);
    loop.PerformAfterDelay([&] { order.push_back("after 0.5"); }, 0.5);
    loop.PerformAfterDelay([&] { order.push_back("after 1.0"); }, 1.0);
    gFakeNow += 0.3;
    loop.DispatchAsync([&] { order.push_back("block 2"); });
    EXPECT_EQ(loop.RunOnce(), 1);
    gFakeNow += 0.3; // 0.6 s after the posts
    loop.DispatchAsync([&] { order.push_back("block 3"); });
    // At 50.6 the delay due at 50.5 joins block 3 and runs ahead of it, which makes 2; the one due
    // at 51.0 stays queued.
    EXPECT_EQ(loop.RunOnce(), 2);
    EXPECT_EQ(loop.RunOnce(), 0);
    gFakeNow += 0.5;
    EXPECT_EQ(loop.RunOnce(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"block 1", "block 2", "after 0.5", "block 3", "after 1.0"}));
    EXPECT_FALSE(loop.HasPendingWork());
}

TEST(HostRunLoop, DrainIsBoundedForSelfReposting)
{
    HostRunLoop loop;
    int runs = 0;
    // The block captures its own variable by reference in order to post itself again, so the
    // variable must live as long as a posted run may still happen.
    std::function<void()> again = [&]
    {
        ++runs;
        loop.DispatchAsync(again);
    };
    loop.DispatchAsync(again);
    EXPECT_EQ(loop.Drain(10), 10);
    EXPECT_EQ(runs, 10);
    // The tenth run has posted an eleventh, so the queue is not empty when Drain returns.
    loop.Clear();
}

TEST(HostRunLoop, BlocksFromAnotherThreadRunOnTheDrainingThread)
{
    HostRunLoop loop;
    std::thread::id ranOn;
    std::thread poster([&] { loop.DispatchAsync([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first guarantees that the block is queued before the turn below, and that the
    // posting thread has ended without running it.
    poster.join();
    loop.RunOnce();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(HostDisplayLink, FiresEveryIntervalRefreshesUnlessPaused)
{
    int fired = 0;
    HostDisplayLink link([&](HostDisplayLink*) { ++fired; });
    link.frameInterval = 2;
    HostDisplayLink::ScreenRefresh(0.0);
    EXPECT_EQ(fired, 0) << "not yet added to the run loop";
    link.AddToRunLoop();
    for (int i = 0; i < 6; ++i)
        HostDisplayLink::ScreenRefresh(i / 60.0);
    // An interval of 2 fires on every second refresh: 6 refreshes give 3 calls.
    EXPECT_EQ(fired, 3);
    link.paused = true;
    for (int i = 0; i < 6; ++i)
        HostDisplayLink::ScreenRefresh(i / 60.0);
    EXPECT_EQ(fired, 3);
    link.paused = false;
    link.frameInterval = 0; // treated as 1
    HostDisplayLink::ScreenRefresh(1.0);
    EXPECT_EQ(fired, 4);
    EXPECT_DOUBLE_EQ(link.Timestamp(), 1.0);
    link.Invalidate();
    // The links are counted for the whole process, so one left active here would also be driven by
    // the refreshes of other tests.
    EXPECT_EQ(HostDisplayLink::ActiveLinkCount(), 0);
}

TEST(HostSystemInfo, MonotonicClockStartsAtZeroAndFollowsTheSource)
{
    FakeClock clock;
    gFakeNow = 123.0;
    // The origin is the first reading, not the moment the source was set: the clock stood at 50.0
    // then, and 123.0 still reads as 0. From there 125.5 gives 2.5.
    EXPECT_EQ(GetMonotonicSeconds(), 0.0);
    gFakeNow = 125.5;
    EXPECT_DOUBLE_EQ(GetMonotonicSeconds(), 2.5);
    EXPECT_GE(GetProcessorCount(), 1);
    EXPECT_EQ(GetProcessorCount(), QueryHardwareCpuCount());
}

// The usable count follows the calling thread's affinity mask: one processor when the thread is held to one,
// and the mask's size (as the kernel lists it in /proc) otherwise.
TEST(HostSystemInfo, UsableProcessorsFollowTheAffinityMask)
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof(mask), &mask), 0);
    int listed = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Cpus_allowed_list:", 0) == 0)
        {
            // 18 is the length of "Cpus_allowed_list:"; stoi skips the blank space that follows
            // it.
            std::stringstream ranges(line.substr(18));
            for (std::string range; std::getline(ranges, range, ',');)
            {
                const size_t dash = range.find('-');
                const int first = std::stoi(range);
                // stoi stops at the dash, so first is the range's lower end. For "0-3,6" this adds
                // 3 - 0 + 1 = 4 and then 1, five in all.
                listed += dash == std::string::npos ? 1 : std::stoi(range.substr(dash + 1)) - first + 1;
            }
        }
    ASSERT_GT(listed, 0);
    EXPECT_EQ(QueryUsableCpuCount(), std::min(listed, QueryHardwareCpuCount()));

    int first = 0;
    // The thread is pinned to a processor already in its mask, since one outside it might be
    // refused. The loop ends because a mask read successfully has at least one bit set.
    while (!CPU_ISSET(first, &mask))
        ++first;
    int heldToOne = 0;
    // Affinity belongs to a thread, so a separate one is pinned and the test's own thread keeps
    // its mask. If pinning fails, heldToOne stays 0 and the final check fails.
    std::thread held([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof(one), &one) == 0)
            heldToOne = QueryUsableCpuCount();
    });
    held.join();
    EXPECT_EQ(heldToOne, 1);
}
