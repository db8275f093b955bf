// The ad wrappers over the host's ad views: banner layout by code and type, rotation hiding, the engine
// paused inside an ad's action, the pending ad events, and the interstitial's pause state and reloads.
#include "Classes/AdWrappers.h"
#include "Classes/AppStateNotifications.h"
#include "Classes/UI/VornaView.h"
#include "Platform/Host/RunLoop.h"
#include "ShellTestSupport.h"

namespace ad_wrapper_tests
{
namespace
{

// Fixture whose tests run with an ad network that answers at once: it is available, and its
// failures have no delay, so a turn of the main run loop delivers a load or an error. The run
// loop, the network settings, the interstitial pause state and the pending events outlive a single
// test, which is why they are reset on both sides of it.
class AdWrapperTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        HostRunLoop::Main().Clear();
        HostAdNetwork::SetAvailable(true);
        HostAdNetwork::SetFailureDelaySeconds(0.0);
        ResetInterstitialPauseStateForTesting();
        PendingAppEvents = PendingAppEventFlags{};
        // Cleared last, so that counts in a test start at zero whatever the steps above recorded.
        Trace().clear();
    }
    // Ads declared in a test body are already destroyed here. Clearing the run loop drops the work
    // they left queued before the next test can run it.
    void TearDown() override
    {
        HostRunLoop::Main().Clear();
        HostAdNetwork::SetAvailable(false);
        HostAdNetwork::SetFailureDelaySeconds(30.0);
        ResetInterstitialPauseStateForTesting();
        PendingAppEvents = PendingAppEventFlags{};
        ShellTest::TearDown();
    }
    static HostPoint Center(const HostView& view)
    {
        // Origins are top left with y growing downwards, so a 480 x 50 banner at the top of the
        // parent has its centre at (240, 25).
        return HostPoint{view.frame.origin.x + view.frame.size.width / 2.0f, view.frame.origin.y + view.frame.size.height / 2.0f};
    }

    // A parent the size of a landscape phone screen.
    HostView m_Parent{HostRectMake(0, 0, 480, 320)};
};

// A view controller whose appearance callbacks post the main-view notifications, as the game view's does.
class PostingController : public HostViewController
{
public:
    // The interstitial tests depend on the two disappearance posts: they tell the ad wrapper that
    // the game view is covered, and the pause follows from that.
    void ViewWillAppear(bool) override { HostNotificationCenter::Default().Post(kVornaMainViewWillAppear); }
    void ViewDidAppear(bool) override { HostNotificationCenter::Default().Post(kVornaMainViewDidAppear); }
    void ViewWillDisappear(bool) override { HostNotificationCenter::Default().Post(kVornaMainViewWillDisappear); }
    void ViewDidDisappear(bool) override { HostNotificationCenter::Default().Post(kVornaMainViewDidDisappear); }
};

TEST_F(AdWrapperTest, BannersArePlacedByTheirLayoutCode)
{
    // Parent 480 x 320; a standard banner is 480 x 50, a medium rectangle 300 x 250. Expected centres
    // worked out from the codes: bits 0-1 vertical, bits 2-3 horizontal (rectangles only).
    struct Case
    {
        const char* what;
        int type;
        int layout;
        float x;
        float y;
    };
    // Code 5 is binary 0101: vertical 1 is bottom and horizontal 1 is right, giving (330, 195).
    // Code 10 is 1010, value 2 in both pairs, which centres a rectangle. Code 15 has 3 in both
    // pairs, meaning manual, and -1 has all bits set and gives the same result for a rectangle.
    const Case cases[] = {
        {"rectangle, 5: bottom right", kHostAdTypeMediumRectangle, 5, 480 - 150, 320 - 125},
        {"rectangle, 0: top left", kHostAdTypeMediumRectangle, 0, 150, 125},
        {"rectangle, 10: centre, centre", kHostAdTypeMediumRectangle, 10, 240, 160},
        {"rectangle, 15: manual x and y", kHostAdTypeMediumRectangle, 15, 100, 200},
        {"rectangle, -1: manual", kHostAdTypeMediumRectangle, -1, 100, 200},
        {"standard, 6: vertical bits 2 masked to top, centred", kHostAdTypeBanner, 6, 240, 25},
        {"standard, 1: bottom", kHostAdTypeBanner, 1, 240, 320 - 25},
        {"standard, 13: bottom, horizontal bits ignored", kHostAdTypeBanner, 13, 240, 320 - 25},
        {"standard, -1: parent's centre, manual y", kHostAdTypeBanner, -1, 240, 200},
    };
    for (const Case& c : cases)
    {
        VornaADBanner banner(&m_Parent, c.layout, c.type);
        // The manual position is given in all cases, so the rows with other codes also prove that
        // it is ignored there.
        banner.positionForUserLayout(HostPoint{100, 200});
        banner.showBanner(true);
        const HostPoint center = Center(*banner.view());
        EXPECT_FLOAT_EQ(center.x, c.x) << c.what;
        EXPECT_FLOAT_EQ(center.y, c.y) << c.what;
        EXPECT_TRUE(banner.adVisible());
    }
}

TEST_F(AdWrapperTest, AHiddenBannerWaitsBelowTheParentAndRotationsHideIt)
{
    VornaADBanner banner(&m_Parent, 0, kHostAdTypeBanner);
    EXPECT_EQ(banner.view()->Superview(), &m_Parent);
    // The centre at 370 puts the banner's top edge at 345, which is 25 points clear of the
    // parent's bottom edge at 320.
    EXPECT_FLOAT_EQ(Center(*banner.view()).y, 320 + 50) << "off screen by the banner's height";
    banner.showBanner(true);
    EXPECT_FLOAT_EQ(Center(*banner.view()).y, 25);
    HostNotificationCenter::Default().Post(kVornaViewWillRotate);
    EXPECT_TRUE(banner.view()->hidden);
    // The parent's size changes between the two notices because the layout is redone on the second
    // one and reads the new size; the new centre is 320 / 2 = 160.
    m_Parent.frame.size = HostSize{320, 480};
    HostNotificationCenter::Default().Post(kVornaViewDidRotate);
    EXPECT_FALSE(banner.view()->hidden);
    EXPECT_FLOAT_EQ(Center(*banner.view()).x, 160) << "laid out again for the turned parent";
    banner.showBanner(false);
    EXPECT_FLOAT_EQ(Center(*banner.view()).y, 480 + 50);
    // The hidden flag is separate from the off-screen position. The second notice clears it only
    // for a banner that is showing, as the first rotation above did.
    HostNotificationCenter::Default().Post(kVornaViewWillRotate);
    HostNotificationCenter::Default().Post(kVornaViewDidRotate);
    EXPECT_TRUE(banner.view()->hidden) << "a banner not showing stays hidden after the rotation";
}

TEST_F(AdWrapperTest, ABannerActionPausesTheEngineUnlessItLeavesTheApplication)
{
    VornaADBanner banner(&m_Parent, 1, kHostAdTypeBanner);
    // Loading finishes on the run loop, not in the constructor, so the flag is still false until
    // the drain.
    EXPECT_FALSE(PendingAppEvents.bannerLoaded);
    HostRunLoop::Main().Drain();
    EXPECT_TRUE(PendingAppEvents.bannerLoaded) << "the loaded ad is an event for the scripts";
    banner.showBanner(true);

    // The argument says whether the action leaves the application. With false the ad covers the
    // game, so the engine is paused until the action finishes.
    ASSERT_TRUE(banner.view()->Tap(false));
    EXPECT_EQ(Count("PlayerSetPause(2)"), 1);
    // The click becomes an event for the scripts when the action ends, not when the tap arrives.
    EXPECT_FALSE(PendingAppEvents.bannerClicked);
    banner.view()->FinishAction();
    EXPECT_EQ(Count("PlayerSetPause(0)"), 1);
    EXPECT_TRUE(PendingAppEvents.bannerClicked);

    // The first tap recorded a PlayerSetPause(2); without this the zero expected below could not
    // hold.
    Trace().clear();
    ASSERT_TRUE(banner.view()->Tap(true));
    EXPECT_EQ(Count("PlayerSetPause(2)"), 0) << "an action that leaves the application does not pause";
}

TEST_F(AdWrapperTest, WithoutAnAdNetworkTheBannerFailsAndGoesOffScreen)
{
    // Must come before the banner is made, so that its first request already meets the missing
    // network.
    HostAdNetwork::SetAvailable(false);
    testing::internal::CaptureStdout();
    VornaADBanner banner(&m_Parent, 0, kHostAdTypeBanner);
    banner.showBanner(true);
    // The banner is placed normally at first, since the failure has not been delivered. The drain
    // then reports it and moves the centre from 25 to 370.
    EXPECT_FLOAT_EQ(Center(*banner.view()).y, 25);
    HostRunLoop::Main().Drain();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ADBannerView error: The ad service is not available on this host.\n"), std::string::npos) << printed;
    EXPECT_FALSE(banner.adVisible());
    EXPECT_FLOAT_EQ(Center(*banner.view()).y, 320 + 50);
    EXPECT_FALSE(banner.view()->Tap(false)) << "no ad, no action";
    EXPECT_FALSE(PendingAppEvents.bannerLoaded);
}

TEST_F(AdWrapperTest, AnInterstitialPausesTheEngineWhileItCoversTheGameView)
{
    PostingController controller;
    VornaInterstitialAd ad(&controller, true);
    HostRunLoop::Main().Drain();
    EXPECT_TRUE(PendingAppEvents.interstitialLoaded);
    // Kept to drive the first ad directly. After Close the test asks the wrapper again, because
    // the wrapper has replaced the ad by then.
    HostInterstitialAd* first = ad.view();
    ASSERT_TRUE(first->Loaded());

    ad.show();
    EXPECT_TRUE(first->OnScreen());
    // The state goes to 1 when show is called and to 2 when the game view has disappeared, which
    // is when the pause is sent. Closing the ad returns it to 0 and unpauses.
    EXPECT_EQ(InterstitialPauseState(), 2) << "shown, then the game view disappeared";
    EXPECT_EQ(Count("PlayerSetPause(2)"), 1);
    first->Close();
    EXPECT_EQ(InterstitialPauseState(), 0);
    EXPECT_EQ(Count("PlayerSetPause(0)"), 1);
    ASSERT_NE(ad.view(), nullptr);
    EXPECT_FALSE(ad.view()->Loaded()) << "reloaded: a new interstitial, not loaded yet";
    HostRunLoop::Main().Drain();
    EXPECT_TRUE(ad.view()->Loaded());
}

TEST_F(AdWrapperTest, WithoutAutoReloadAFinishedInterstitialIsUnloaded)
{
    PostingController controller;
    VornaInterstitialAd ad(&controller, false);
    HostRunLoop::Main().Drain();
    ad.show();
    ad.view()->Close();
    EXPECT_EQ(ad.view(), nullptr);
    // With no ad left, show still moves the state to 1, but no disappearance notice follows to
    // take it to 2.
    ad.show();
    EXPECT_EQ(InterstitialPauseState(), 1) << "nothing covers the game view, so the engine is not paused";
    // The single pause belongs to the first show; the trace is not cleared in between.
    EXPECT_EQ(Count("PlayerSetPause(2)"), 1);
}

TEST_F(AdWrapperTest, AFailedInterstitialIsReloadedAtTheNetworksPace)
{
    HostAdNetwork::SetAvailable(false);
    PostingController controller;
    testing::internal::CaptureStdout();
    VornaInterstitialAd ad(&controller, true);
    // One turn only: with no delay, a failure queues a new request, so there is more work after
    // it.
    HostRunLoop::Main().RunOnce();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ADInterstitialAd error: The ad service is not available on this host.\n"), std::string::npos) << printed;
    ASSERT_NE(ad.view(), nullptr);
    EXPECT_TRUE(HostRunLoop::Main().HasPendingWork()) << "a failure asks again at once";

    // At the network's pace the next failure waits for its time-out instead of coming on the next turn.
    HostAdNetwork::SetFailureDelaySeconds(30.0);
    // Asked again after the delay was changed, so that this request waits 30 seconds. The
    // unchanged pointer after the drain shows that no failure has replaced the ad.
    ad.reloadAD();
    HostInterstitialAd* waiting = ad.view();
    HostRunLoop::Main().Drain();
    EXPECT_EQ(ad.view(), waiting);
    EXPECT_TRUE(HostRunLoop::Main().HasPendingWork());
    EXPECT_FALSE(PendingAppEvents.interstitialLoaded);
}

TEST_F(AdWrapperTest, MainViewNoticesReachOnlyTheSelectorsAnObjectAnswers)
{
    class Watcher : public ShellObject
    {
    public:
        // The object answers this one selector, so of the four notices posted below only one
        // reaches PerformSelector.
        Watcher() { AnswerSelector(ShellSelector::viewDidAppear); }
        void PerformSelector(ShellSelector selector, const void*) override { seen.push_back(selector); }
        std::vector<ShellSelector> seen;
    } watcher;
    ObserveMainViewNotifications(&watcher);
    for (const char* name : {kVornaMainViewWillAppear, kVornaMainViewDidAppear, kVornaMainViewWillDisappear, kVornaMainViewDidDisappear})
        HostNotificationCenter::Default().Post(name);
    EXPECT_EQ(watcher.seen, std::vector<ShellSelector>({ShellSelector::viewDidAppear}));
    // The registration holds the address of a local object, so it is ended before the object goes
    // out of scope; the last post confirms that nothing more arrives.
    StopObservingMainViewNotifications(&watcher);
    HostNotificationCenter::Default().Post(kVornaMainViewDidAppear);
    EXPECT_EQ(watcher.seen.size(), 1u);
}

} // namespace
} // namespace ad_wrapper_tests
