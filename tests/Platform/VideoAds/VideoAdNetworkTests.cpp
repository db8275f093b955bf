// The host's rewarded-video network on a test clock: loading, the ad's length, skip, break-off, shows
// without an ad, and one answer per show.
#include "Platform/VideoAds/VideoAdNetwork.h"

#include <gtest/gtest.h>

#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"

namespace
{

// Drives the shared ad network on a clock moved by hand, so load time, ad length and skip point
// are checked without waiting. Advance steps the time and gives the run loop a turn after each
// step, which is when due work and answers arrive. TakeResult hands out each answer once and gives
// -1 when none is waiting. Network, run loop and clock are shared between tests, so SetUp and
// TearDown reset them.
double g_TestSeconds = 0.0;
double TestClock() { return g_TestSeconds; }

class VideoAdNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_TestSeconds = 1000.0;
        HostSetMonotonicClockSource(TestClock);
        GetMonotonicSeconds();
        HostRunLoop::Main().Clear();
        Net().Reset();
        Net().SetServesAds(true);
        Net().SetAdSeconds(15.0);
    }
    void TearDown() override
    {
        Net().Reset();
        HostRunLoop::Main().Clear();
        // The test clock is removed last, after the network and the loop have dropped work that
        // was timed by it.
        HostSetMonotonicClockSource(nullptr);
    }
    static videoads::VideoAdNetwork& Net() { return videoads::VideoAdNetwork::Shared(); }
    // Moves the test clock on in steps of a sixtieth of a second, a run-loop turn after each.
    static void Advance(double seconds)
    {
        // Adding 0.5 rounds to the nearest step, so 1.1 seconds is 66 steps even if the product
        // falls just below 66.
        const int steps = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < steps; ++i)
        {
            g_TestSeconds += 1.0 / 60.0;
            HostRunLoop::Main().RunOnce();
        }
    }
};

TEST_F(VideoAdNetworkTest, AnAdLoadsAfterTheLoadTimeAndPlaysItsLengthToTheEnd)
{
    Net().Initialize("1046281", true);
    EXPECT_TRUE(Net().Initialized());
    EXPECT_EQ(Net().GameId(), "1046281");
    EXPECT_FALSE(Net().IsReady());
    Advance(0.5);
    EXPECT_FALSE(Net().IsReady());
    // Not ready after 0.5 seconds but ready after 1.1, so the load time lies between the two.
    Advance(0.6);
    ASSERT_TRUE(Net().IsReady());

    Net().Show("rewardedVideo");
    EXPECT_TRUE(Net().IsShowing());
    EXPECT_FALSE(Net().IsReady());
    EXPECT_EQ(Net().ShowingPlacement(), "rewardedVideo");
    Advance(14.9);
    EXPECT_TRUE(Net().IsShowing());
    EXPECT_EQ(Net().TakeResult(), -1);
    // 14.9 + 0.2 = 15.1 seconds, just past the 15 set in SetUp.
    Advance(0.2);
    EXPECT_FALSE(Net().IsShowing());
    EXPECT_EQ(Net().TakeResult(), static_cast<int>(videoads::ShowResult::Finished));
    EXPECT_EQ(Net().TakeResult(), -1);
    // The next ad loads after the first one ended.
    Advance(1.1);
    EXPECT_TRUE(Net().IsReady());
}

TEST_F(VideoAdNetworkTest, SkipCountsOnlyPastTheSkipPointAndAnswersOnce)
{
    Net().Initialize("g", false);
    Advance(1.1);
    Net().Show("p");
    Advance(4.0);
    EXPECT_FALSE(Net().Skip());
    EXPECT_TRUE(Net().IsShowing());
    // A skip is refused at 4 seconds and accepted at 5.5.
    Advance(1.5);
    EXPECT_TRUE(Net().Skip());
    EXPECT_FALSE(Net().Skip());
    // The ad's length passes: the skipped ad does not answer again.
    Advance(12.0);
    EXPECT_EQ(Net().TakeResult(), static_cast<int>(videoads::ShowResult::Skipped));
    EXPECT_EQ(Net().TakeResult(), -1);
}

TEST_F(VideoAdNetworkTest, ABrokenOffAdAnswersFailedOnce)
{
    Net().Initialize("g", false);
    Advance(1.1);
    Net().Show("p");
    Advance(2.0);
    EXPECT_TRUE(Net().Interrupt());
    EXPECT_FALSE(Net().Interrupt());
    Advance(20.0);
    EXPECT_EQ(Net().TakeResult(), static_cast<int>(videoads::ShowResult::Failed));
    EXPECT_EQ(Net().TakeResult(), -1);
}

TEST_F(VideoAdNetworkTest, AShowWithoutAReadyAdFailsOnTheNextTurn)
{
    struct Case
    {
        const char* name;
        bool serves;
        bool initialize;
    };
    for (const Case& c : {Case{"no ads on this host", false, true}, Case{"not initialised", true, false}})
    {
        SCOPED_TRACE(c.name);
        Net().Reset();
        Net().SetServesAds(c.serves);
        if (c.initialize)
            Net().Initialize("g", false);
        Advance(2.0);
        EXPECT_FALSE(Net().IsReady());
        Net().Show("p");
        // Show itself leaves no answer; the failure arrives with the next run-loop turn.
        EXPECT_EQ(Net().TakeResult(), -1);
        Advance(1.0 / 60.0);
        EXPECT_EQ(Net().TakeResult(), static_cast<int>(videoads::ShowResult::Failed));
        EXPECT_FALSE(Net().IsShowing());
    }
}

TEST_F(VideoAdNetworkTest, ASecondShowWhileOnePlaysFailsAndLeavesThePlayingAdToFinish)
{
    Net().Initialize("g", false);
    Advance(1.1);
    Net().Show("p");
    Advance(1.0);
    Net().Show("p");
    Advance(14.5);
    // Answers come out in the order they arose: the second show failed at once, and the first
    // ended at 15 of the 15.5 seconds played.
    EXPECT_EQ(Net().TakeResult(), static_cast<int>(videoads::ShowResult::Failed));
    EXPECT_EQ(Net().TakeResult(), static_cast<int>(videoads::ShowResult::Finished));
    EXPECT_EQ(Net().TakeResult(), -1);
    EXPECT_EQ(Net().ShowCount(), 2);
}

TEST_F(VideoAdNetworkTest, ResetDropsTheWorkItHadPosted)
{
    Net().Initialize("g", false);
    Advance(1.1);
    Net().Show("p");
    Net().Reset();
    // Longer than the ad, so an end posted before the reset would have shown up here.
    Advance(20.0);
    EXPECT_EQ(Net().TakeResult(), -1);
    EXPECT_FALSE(Net().IsShowing());
    EXPECT_FALSE(Net().Initialized());
}

} // namespace
