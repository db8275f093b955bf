// Render-plugin delegates, pending application events, the web view controller and process preparation.
#include <cstdlib>

#include "Classes/AppStateNotifications.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/WebViewController.h"
#include "ShellTestSupport.h"

namespace
{
// One log shared by the recording plugins, so the order of calls across several of them can be
// compared. It outlives a test, so a test that reads it clears it first.
std::vector<std::string> gPluginCalls;

// Two of the overridden hooks are left out of the answered selectors whatever the constructor is
// given. Their "(unanswered)" text in the log would show a caller that invoked a hook without
// asking first.
class RecordingPlugin : public RenderPluginDelegate
{
public:
    explicit RecordingPlugin(const char* name, bool answersOptional) : m_Name(name)
    {
        // Overriding a hook does not make the plugin answer it; the selector has to be named here.
        // With false, the plugin still logs mainDisplayInited, as "b inited" in the array test
        // shows.
        if (answersOptional)
        {
            AnswerSelector(ShellSelector::onOrientationChange);
            AnswerSelector(ShellSelector::onFrameResolved);
            AnswerSelector(ShellSelector::willResignActive);
        }
    }
    void mainDisplayInited(VornaDisplaySurfaceBase* surface) override
    {
        // The base version does the work the tests look for, remembering the surface and
        // registering the notifications. Without this call mainDisplaySurface would not be set and
        // the observer counts would stay 0.
        RenderPluginDelegate::mainDisplayInited(surface);
        gPluginCalls.push_back(m_Name + " inited");
    }
    void onOrientationChange(int orientation) override
    {
        gPluginCalls.push_back(m_Name + " orientation " + std::to_string(orientation));
    }
    void onFrameResolved() override { gPluginCalls.push_back(m_Name + " frame"); }
    void onAfterMainDisplaySurfaceRecreate() override { gPluginCalls.push_back(m_Name + " after (unanswered)"); }
    void willResignActive(const HostNotification&) override { gPluginCalls.push_back(m_Name + " resign"); }
    void didBecomeActive(const HostNotification&) override { gPluginCalls.push_back(m_Name + " active (unanswered)"); }

private:
    std::string m_Name;
};

// Can be stored in delegateArray because it is a ShellObject, yet it is no RenderPluginDelegate.
class NotADelegate : public ShellObject
{
};

std::vector<std::string> gScriptCalls;
}

using Plugins = ShellTest;

TEST_F(Plugins, ArrayDelegateForwardsOnlyAnsweredSelectors)
{
    gPluginCalls.clear();
    RenderPluginArrayDelegate array;
    array.delegateArray = {std::make_shared<RecordingPlugin>("a", true), std::make_shared<RecordingPlugin>("b", false)};
    VornaDisplaySurfaceBase surface;
    array.mainDisplayInited(&surface);
    EXPECT_EQ(array.mainDisplaySurface, &surface);
    array.onOrientationChange(4);
    array.onFrameResolved();
    array.onAfterMainDisplaySurfaceRecreate();
    // RecordingPlugin neither overrides nor answers this one, so it must pass without a log entry.
    array.onWillTerminate();
    EXPECT_EQ(gPluginCalls, (std::vector<std::string>{"a inited", "b inited", "a orientation 4", "a frame"}));
}

TEST_F(Plugins, ArrayDelegateAssertsOnAnElementThatIsNotARenderDelegate)
{
    gPluginCalls.clear();
    RenderPluginArrayDelegate array;
    array.delegateArray = {std::make_shared<NotADelegate>(), std::make_shared<RecordingPlugin>("late", true)};
    // EXPECT_DEATH runs the call in a child process, so this process goes on afterwards. The
    // (.|\n)* lets the class name and the message stand on different lines of the output.
    EXPECT_DEATH(array.onFrameResolved(), "RenderPluginDelegate(.|\n)*only render delegates can be added to "
                                          "RenderPluginArrayDelegate");
}

TEST_F(Plugins, MainDisplayInitedRegistersTheAnsweredLifeCycleNotifications)
{
    gPluginCalls.clear();
    auto plugin = std::make_shared<RecordingPlugin>("p", true);
    VornaDisplaySurfaceBase surface;
    plugin->mainDisplayInited(&surface);
    // One observer for the answered resign selector and none for the active one, although the
    // plugin overrides both hooks.
    EXPECT_EQ(HostNotificationCenter::Default().ObserverCount(kHostApplicationWillResignActiveNotification), 1);
    EXPECT_EQ(HostNotificationCenter::Default().ObserverCount(kHostApplicationDidBecomeActiveNotification), 0);
    HostApplication app(nullptr);
    app.SendDidBecomeActive();
    app.SendWillResignActive();
    EXPECT_EQ(gPluginCalls, (std::vector<std::string>{"p inited", "p resign"}));
    // Drops the last reference; the plugin's destruction must take its observer out, or the center
    // would go on notifying an object that is gone.
    plugin.reset();
    EXPECT_EQ(HostNotificationCenter::Default().ObserverCount(kHostApplicationWillResignActiveNotification), 0);
}

TEST_F(Plugins, ControllerSendsMainDisplayInitedAndOrientationToItsDelegate)
{
    gPluginCalls.clear();
    StartApplication();
    ShellNotifyRenderDelegate(ShellSelector::onFrameResolved); // no delegate: nothing
    // Set before the launch, so that the delegate is there when the main display is set up.
    m_Controller->setRenderDelegate(std::make_shared<RecordingPlugin>("d", true));
    Run("launch active ticks:2");
    // An ASSERT, since the two lines below index the log and would read past its end if it were
    // shorter.
    ASSERT_GE(gPluginCalls.size(), 2u);
    EXPECT_EQ(gPluginCalls[0], "d inited");
    EXPECT_EQ(gPluginCalls[1], "d orientation 3");
    EXPECT_EQ(std::count(gPluginCalls.begin(), gPluginCalls.end(), "d frame"), 2)
        << "two presented frames: the game UI's first repaint and one tick";
    EXPECT_EQ(static_cast<RecordingPlugin*>(m_Controller->renderDelegate())->mainDisplaySurface,
              m_Controller->mainDisplay()->surface());
}

using PendingEvents = ShellTest;

TEST_F(PendingEvents, ManyRaisesBetweenFramesDeliverOnce)
{
    // A raise marks the event as pending and does not queue another copy: three raises give one
    // script call, and the second delivery finds nothing left.
    SetBannerLoadedPending();
    SetBannerLoadedPending();
    SetBannerLoadedPending();
    DeliverPendingAppEvents();
    DeliverPendingAppEvents();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ADBannerView.FireBannerWasLoaded"}));
}

TEST_F(PendingEvents, DeliveredInTableOrder)
{
    // Raised in exactly the reverse of the expected delivery order, so an implementation that kept
    // the raise order would fail.
    SetInterstitialLoadedPending();
    VornaBannerWasLoaded();
    VornaBannerWasClicked();
    SetDisplaysUpdatedPending();
    DeliverPendingAppEvents();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Display.FireDisplaysUpdated", "ADBannerView.FireBannerWasClicked",
                                                 "ADBannerView.FireBannerWasLoaded",
                                                 "ADInterstitialAd.FireInterstitialWasLoaded"}));
}

TEST_F(PendingEvents, RaisesDuringDeliveryFollowTheRowOrder)
{
    // During banner-clicked delivery: the same event again (lost), a later row (this pass), an earlier row
    // (next frame).
    EngineStandInOnScriptCall(
        [](const char* call)
        {
            if (std::string(call) == "ADBannerView.FireBannerWasClicked")
            {
                SetBannerClickedPending();
                SetInterstitialLoadedPending();
                SetDisplaysUpdatedPending();
            }
        });
    SetBannerClickedPending();
    DeliverPendingAppEvents();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ADBannerView.FireBannerWasClicked",
                                                 "ADInterstitialAd.FireInterstitialWasLoaded"}));
    // The hook comes off before the second pass, and the trace is emptied, so what follows shows
    // just the event left over from the first pass.
    EngineStandInOnScriptCall(nullptr);
    Trace().clear();
    DeliverPendingAppEvents();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Display.FireDisplaysUpdated"}));
    EXPECT_EQ(PendingAppEvents.unused, 0);
}

using WebView = ShellTest;

TEST_F(WebView, ErrorTextIsEscapedIntoTheErrorPage)
{
    WebViewController controller;
    // The text holds all five escaped characters. "<" must come out as "&lt;"; replacing
    // ampersands after the other characters would turn it into "&amp;lt;".
    controller.WebViewDidFailLoadWithError(controller.m_webView, "<script>alert('x')</script> & \"more\"");
    EXPECT_EQ(controller.m_webView->LoadedHTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>"
              "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;</font></center></html>");
    EXPECT_EQ(controller.m_webView->LoadedURL(), "");
}

TEST_F(WebView, LoadShowsThePageAndCloseResumesThePlayer)
{
    HostApplication app(nullptr);
    HostWindow window(&HostScreen::Main());
    window.MakeKeyAndVisible();
    app.AddWindow(&window);
    // Starts hidden, so that both the change to shown on load and the return to hidden on close
    // can be seen.
    app.statusBarHidden = true;
    {
        WebViewController controller;
        // The views stack without a gap: the page starts at 16 and is 432 high, so it ends at 448,
        // where the close button begins.
        EXPECT_EQ(controller.m_webView->frame.origin.y, 16.0f);
        EXPECT_EQ(controller.m_webView->frame.size.height, 432.0f);
        EXPECT_TRUE(controller.m_webView->scalesPageToFit);
        EXPECT_EQ(controller.m_closeButton->title, "Close");
        EXPECT_EQ(controller.m_closeButton->buttonType, 1);
        EXPECT_EQ(controller.m_closeButton->frame.origin.y, 448.0f);
        controller.load("https://example.invalid/help");
        ASSERT_EQ(window.Subviews().size(), 2u);
        EXPECT_EQ(window.Subviews()[0], controller.m_webView);
        EXPECT_EQ(window.Subviews()[1], controller.m_closeButton);
        EXPECT_FALSE(app.statusBarHidden);
        EXPECT_EQ(controller.m_webView->LoadedURL(), "https://example.invalid/help");
        // A paused state for the close button to end. The trace is cleared after it, so the
        // expected list holds nothing but the button's own call.
        PlayerSetPause(2);
        Trace().clear();
        controller.m_closeButton->SendTouchUpInside();
        EXPECT_TRUE(window.Subviews().empty());
        EXPECT_TRUE(app.statusBarHidden);
        EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerSetPause(0)"}));
        // Loaded again and left open, so both views are in the window when the controller goes out
        // of scope.
        controller.load("https://example.invalid/again");
    }
    EXPECT_TRUE(window.Subviews().empty()) << "dealloc removes both views";
    // The window is declared after the application and is destroyed before it, so it is taken out
    // while both still exist.
    app.RemoveWindow(&window);
}

using Process = ShellTest;

TEST_F(Process, PreInitPointsXdgConfigHomeAtDocuments)
{
    // An existing value, to show that ShellPreInit overwrites the variable and does not merely
    // fill it in when unset.
    setenv("XDG_CONFIG_HOME", "/somewhere/else", 1);
    // Saved and put back below, so a hook installed by ShellPreInit does not stay in place for
    // later tests.
    const ConsoleOutputHook previous = GetConsoleOutputHook();
    testing::internal::CaptureStdout();
    ShellPreInit();
    // Ends the capture and drops the text. It stands before the expectations so that their failure
    // messages reach the real output.
    testing::internal::GetCapturedStdout();
    SetConsoleOutputHook(previous);
    EXPECT_STREQ(getenv("XDG_CONFIG_HOME"), (m_Home + "/Documents").c_str());
    EXPECT_TRUE(ShellFacilityFlag);
    EXPECT_TRUE(ShellOSVersion9_0) << "the host provides the 9.0 feature set";
}
