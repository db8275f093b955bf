// The application controller's life cycle driven through the headless back end.
#include <unistd.h>

#include "Classes/PlayerEntryPoints.h"
#include "Classes/UI/VornaView.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Platform/Host/DisplayLink.h"
#include "Platform/Host/RunLoop.h"
#include "ShellTestSupport.h"

using LifeCycle = ShellTest;

TEST_F(LifeCycle, LaunchAndFirstActivationRunTheTwoStartUpStepsInOrder)
{
    StartApplication();
    // The capture runs across both steps and is read once after the activation, so the printed
    // lines of launch and activation are compared as one string.
    testing::internal::CaptureStdout();
    Run("launch");
    const std::string bundle = m_Home + "/bundle";
    // The first step brings up the scripting runtime and then the engine without graphics. Device,
    // surfaces and first level wait for the activation.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ScriptingRuntimeInit(" + bundle + "/Data/Managed,1)",
                                                 "PlayerInitEngineNoGraphics(" + bundle + "/Data," + bundle + ")",
                                                 "SetAllowedAutorotation(15)", "RequestOrientation(5)"}));
    EXPECT_EQ(VornaSelectedRenderingAPI(), apiOpenGLES3) << "Metal is absent, OpenGL ES 3 comes next";
    EXPECT_STREQ(VornaRenderingView::layerClass(), "CAEAGLLayer");
    ASSERT_NE(m_Controller->mainDisplay(), nullptr);
    EXPECT_EQ(m_Controller->window(), m_Controller->mainDisplay()->window());
    EXPECT_EQ(m_App->KeyWindow(), m_Controller->window());
    EXPECT_NE(m_Controller->rootViewController(), nullptr);
    EXPECT_TRUE(m_App->generatesDeviceOrientationNotifications);
    EXPECT_FALSE(ShellFlagEngineStarted);

    // Separates the two steps: the next list must hold only what the activation caused.
    Trace().clear();
    Run("active");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "-> applicationDidFinishLaunching()\n-> applicationDidBecomeActive()\nRequesting Resolution: 64x32\n");
    // The device's creation sets up the main display; its surface is made when graphics are up and again
    // (with nothing to rebuild) when the game UI shows; the game UI renders a forced frame, then repaints.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "CreateGfxDevice", "RequestResolution(64,32,true,-1)", "SetRenderWindowRect(64x32)",
                           "CreateColorSurface(64x32,0)", "CreateDepthSurface(64x32,0)",
                           "DisplaySurfaceRecreated(64x32)", "PlayerInitEngineGraphics",
                           "Display.RecreateDisplayList(1)", "PlayerLoadFirstLevel", "GfxDeviceStartFrameTiming",
                           "DisplaySurfaceRecreated(64x32)", "PlayerLoop", "PlayerLoop", "PlayerSetFocus(true)"}));
    EXPECT_TRUE(ShellFlagEngineStarted);
    EXPECT_TRUE(ShellFlagGraphicsInited);
    ASSERT_NE(m_Controller->mainDisplay()->surface(), nullptr);
    EXPECT_TRUE(m_Controller->mainDisplay()->surface()->screenshotAllowed);
    ASSERT_NE(m_Controller->displayLink(), nullptr);
    // The link fires on every second refresh. The tick counts in the other tests are worked out
    // from this value.
    EXPECT_EQ(m_Controller->displayLink()->frameInterval, 2);
    EXPECT_EQ(HostPresentedFrameCount(), 1) << "the forced frame presents nothing, the first repaint one frame";
}

TEST_F(LifeCycle, TicksRenderEveryOtherRefreshAndPresentTheMainSurface)
{
    StartApplication();
    Run("launch active");
    // The activation has already run PlayerLoop, so the trace is cleared to count only the ticks.
    // Presented frames cannot be cleared this way and are compared with a saved count instead.
    Trace().clear();
    const long before = HostPresentedFrameCount();
    Run("ticks:6");
    // Six refreshes at an interval of 2 fire the link three times, and each firing samples motion,
    // runs the player loop and presents one frame.
    EXPECT_EQ(Count("PlayerLoop"), 3);
    EXPECT_EQ(Count("SetMotion"), 3);
    EXPECT_EQ(HostPresentedFrameCount(), before + 3);
    EXPECT_EQ(HostLastPresentedFrame().width, 64);
    EXPECT_EQ(HostLastPresentedFrame().height, 32);
    EXPECT_FALSE(m_Controller->displayLink()->paused);
}

TEST_F(LifeCycle, ResignBeforeStartStillStartsExactlyOnceAndSendsNothingEarly)
{
    StartApplication();
    Run("launch");
    Trace().clear();
    // No run-loop turn between these: startVorna: is still pending when the resign arrives.
    m_App->SendDidBecomeActive();
    m_App->SendWillResignActive();
    // Two activations have now been sent around one resign, while the start is still queued. The
    // counts after the drain prove that they lead to a single start.
    m_App->SendDidBecomeActive();
    EXPECT_EQ(Trace().size(), 0u) << "no pause or focus before the engine has started";
    HostRunLoop::Main().Drain();
    EXPECT_EQ(Count("CreateGfxDevice"), 1);
    EXPECT_EQ(Count("PlayerSetFocus(true)"), 1);
    // The resign came before the engine ran, so it sent no pause, and the start must not send an
    // unpause for it either.
    EXPECT_EQ(Count("PlayerSetPause(0)"), 0);
    EXPECT_EQ(Count("PlayerSetPause(2)"), 0);
    // A further activation with the engine running must neither start it again nor unpause it.
    Run("active ticks:2");
    EXPECT_EQ(Count("CreateGfxDevice"), 1);
    EXPECT_EQ(Count("PlayerSetPause(0)"), 0) << "no unpause without a resign after the start";
}

TEST_F(LifeCycle, ResignPausesAndRendersALastFrameThenActivationUnpauses)
{
    StartApplication();
    Run("launch active ticks:2");
    Trace().clear();
    // Covers the resign and the later activation together, since the output is not read until both
    // have run.
    testing::internal::CaptureStdout();
    Run("resign");
    // Focus is dropped before the pause, and one more player loop runs after it, so the last frame
    // is rendered in the paused state.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerSetFocus(false)", "PlayerSetPause(2)", "PlayerLoop"}));
    EXPECT_EQ(Count("SetMotion"), 0) << "input is not sampled while paused";
    EXPECT_TRUE(m_Controller->paused());
    EXPECT_TRUE(ShellFlagResigned);
    // Entering the background and returning to the foreground add no player calls, so the list
    // below comes from the activation alone. It unpauses first and gives focus second.
    Trace().clear();
    Run("background foreground active");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "-> applicationWillResignActive()\n-> applicationDidEnterBackground()\n"
              "-> applicationWillEnterForeground()\n-> applicationDidBecomeActive()\n");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerSetPause(0)", "PlayerSetFocus(true)"}));
    EXPECT_FALSE(ShellFlagResigned);
    EXPECT_FALSE(m_Controller->paused());
}

TEST_F(LifeCycle, TickWhileResignedRendersNothingButUnpausesTheLink)
{
    StartApplication();
    Run("launch active resign");
    Trace().clear();
    const long firedBefore = m_Controller->displayLink()->FireCount();
    const long framesBefore = HostPresentedFrameCount();
    Run("ticks:4");
    // Four refreshes at an interval of 2 make two firings. This shows that the ticks did reach the
    // link; without it, the absence of player loops below would prove nothing.
    EXPECT_EQ(m_Controller->displayLink()->FireCount(), firedBefore + 2);
    EXPECT_EQ(Count("PlayerLoop"), 0);
    EXPECT_EQ(HostPresentedFrameCount(), framesBefore);
    EXPECT_FALSE(m_Controller->displayLink()->paused);
}

TEST_F(LifeCycle, PresentIsDroppedDuringAForcedFrame)
{
    StartApplication();
    Run("launch active");
    const long before = HostPresentedFrameCount();
    // The flag is a global that stays set until it is cleared by hand, so it is lowered before the
    // second render.
    ShellFlagForcedFrame = true;
    ShellRenderFrame(false);
    ShellFlagForcedFrame = false;
    EXPECT_EQ(HostPresentedFrameCount(), before);
    // The same call with the flag down presents one frame, which ties the missing frame above to
    // the flag.
    ShellRenderFrame(false);
    EXPECT_EQ(HostPresentedFrameCount(), before + 1);
}

TEST_F(LifeCycle, MessagesAndTerminateRunTheCleanUp)
{
    StartApplication();
    Run("launch active");
    Trace().clear();
    testing::internal::CaptureStdout();
    Run("memory terminate");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING -> applicationDidReceiveMemoryWarning()\n-> applicationWillTerminate()\n");
    // The memory warning only prints its line; all three calls come from the termination. The
    // player is cleaned up before the scripting runtime that was started ahead of it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerCleanup(true,true)", "PlayerMainThreadCleanup",
                                                 "ScriptingRuntimeCleanup"}));
    // Asked with a null window and after the termination, so the answer depends on neither a
    // window nor a running player.
    EXPECT_EQ(m_Controller->SupportedInterfaceOrientationsForWindow(*m_App, nullptr), 30);
}

TEST_F(LifeCycle, StartVornaASecondTimeAsserts)
{
    StartApplication();
    Run("launch active");
    // The death test runs the call in a child process, so the abort leaves this test's controller
    // untouched. The expected text is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(m_Controller->startVorna(m_App.get()),
                 "\\[VornaAppController startVorna:\\] called after Vorna has been initialized");
}

TEST_F(LifeCycle, SelectingTheRenderingApiTwiceAsserts)
{
    StartApplication();
    Run("launch");
    // The launch has already selected an API, so this first explicit call is the second selection.
    EXPECT_DEATH(m_Controller->selectRenderingAPI(), "\\[VornaAppController selectRenderingApi\\] called twice");
}

TEST_F(LifeCycle, RemoteRegistrationUsesTheSettingsPathWhenOffered)
{
    // Each round builds a new application, so the round without the settings path cannot see types
    // registered by the round before.
    for (bool offered : {true, false})
    {
        StartApplication();
        // Set between creating the application and launching it, because the registration takes
        // place during the launch.
        m_App->respondsToIsRegisteredForRemoteNotifications = offered;
        Run("launch");
        EXPECT_EQ(m_App->UserNotificationTypes(), offered ? 7 : 0);
        EXPECT_EQ(m_App->LegacyRemoteNotificationTypes(), offered ? 0 : 7);
        EXPECT_EQ(m_App->RemoteRegistrationCount(), 1);
        // The application is destroyed first because it was given a plain pointer to the
        // controller. The shared shell state is reset last, once neither object exists.
        m_App.reset();
        m_Controller.reset();
        ShellResetStateForTesting();
    }
}

TEST_F(LifeCycle, LaunchOptionsNotificationsAreRecorded)
{
    // Built by hand instead of through StartApplication and the launch step, so that the test can
    // pass its own launch options.
    m_Controller = std::make_unique<VornaAppController>();
    m_App = std::make_unique<HostApplication>(m_Controller.get());
    HostLaunchOptions options;
    options.localNotification = HostLocalNotification{"wake up", "", "", 0, {}};
    options.remoteNotification = HostDictionary{{"aps", "{}"}, {"extra", "1"}};
    m_App->SendDidFinishLaunching(options);
    // Both notifications are recorded before the engine is initialised, the local one first. No
    // run loop turn is made here, so all of it happens inside the launch call.
    EXPECT_LT(IndexOf("RecordLocalNotification(wake up)"), IndexOf("RecordRemoteNotification(2)"));
    EXPECT_LT(IndexOf("RecordRemoteNotification(2)"),
              IndexOf("PlayerInitEngineNoGraphics(" + m_Home + "/bundle/Data," + m_Home + "/bundle)"));
}

TEST_F(LifeCycle, PausedPropertyReachesThePlayer)
{
    StartApplication();
    Run("launch active");
    Trace().clear();
    m_Controller->setPaused(true);
    EXPECT_TRUE(m_Controller->paused());
    m_Controller->setPaused(false);
    EXPECT_FALSE(m_Controller->paused());
    // True reaches the player as 2 and false as 0, and setting the property sends no focus change
    // along with it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PlayerSetPause(2)", "PlayerSetPause(0)"}));
}

TEST_F(LifeCycle, AccessorsForPluginsAnswerTheRunningController)
{
    // Asked before any controller exists: the accessor answers null instead of requiring a running
    // application.
    EXPECT_EQ(ShellGetRootViewController(), nullptr);
    StartApplication();
    Run("launch");
    EXPECT_EQ(GetAppController(), m_Controller.get());
    EXPECT_EQ(ShellGetRootViewController(), m_Controller->rootViewController());
    EXPECT_EQ(ShellGetMainView(), m_Controller->vornaView());
    EXPECT_EQ(ShellGetRootView(), m_Controller->rootView());
    EXPECT_EQ(VornaCurrentOrientation(), m_Controller->vornaView()->contentOrientation());
    // Only the address of this variable matters; it identifies the observer to the notification
    // centre.
    int observer = 0;
    const void* seenObject = nullptr;
    HostNotificationCenter::Default().AddObserver(&observer, "kVornaMainViewDidAppear",
                                                  [&](const HostNotification& n) { seenObject = n.object; });
    // The caller passes only a name. The root view controller is attached as the notification's
    // object on the way, which is what the observer checks.
    ShellPostMainViewNotification("kVornaMainViewDidAppear");
    EXPECT_EQ(seenObject, m_Controller->rootViewController());
}
