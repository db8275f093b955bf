// Views, view controllers, orientation and the splash screen, driven through the headless back end: device
// rotations, engine orientation requests, surface recreation at the new size and the splash's life.
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VornaView.h"
#include "Classes/UI/VornaViewController.h"
#include "Classes/Vorna/DisplayManager.h"
#include "ShellTestSupport.h"

namespace
{
class Orientation : public ShellTest
{
protected:
    // Starts the application and plays the script with standard output captured and thrown away,
    // so start-up messages do not clutter the test log.
    void Launch(const std::string& script)
    {
        StartApplication();
        testing::internal::CaptureStdout();
        Run(script);
        testing::internal::GetCapturedStdout();
    }
    // Asks the controller anew on each call, so a test does not hold on to a surface pointer
    // across a rotation that remakes it.
    const VornaDisplaySurfaceBase* Surface() const { return m_Controller->mainDisplay()->surface(); }
};
}

TEST_F(Orientation, ADeviceRotationRemakesTheSurfacesAtTheNewSizeAndTheEngineSeesItAtOnce)
{
    Launch("launch active ticks:2");
    ASSERT_NE(Surface(), nullptr);
    EXPECT_EQ(EngineStandInScreen().contentOrientation, 3) << "the wide screen starts in landscape";
    // Sizes here are in pixels: the 32x16 view at scale 2 gives 64x32.
    EXPECT_EQ(Surface()->systemWidth, 64u);
    int rotations = 0;
    // The address of the local counter serves as the observer's key, and the closure changes it by
    // reference.
    HostNotificationCenter::Default().AddObserver(&rotations, kVornaViewDidRotate,
                                                  [&](const HostNotification&) { ++rotations; });
    // Drops what the launch has recorded, so the positions searched below belong to the rotation
    // alone.
    Trace().clear();
    Run("rotate:1");
    EXPECT_EQ(m_App->InterfaceOrientation(), 1);
    EXPECT_EQ(m_Controller->vornaView()->contentOrientation(), 1);
    EXPECT_EQ(EngineStandInScreen().contentOrientation, 1);
    EXPECT_EQ(EngineStandInScreen().surfaceWidth, 32);
    EXPECT_EQ(EngineStandInScreen().surfaceHeight, 64);
    EXPECT_EQ(Surface()->systemWidth, 32u);
    EXPECT_EQ(Surface()->systemHeight, 64u);
    // The target size is compared as well, since a surface could have the new system size and
    // still render at the old one.
    EXPECT_EQ(Surface()->targetWidth, 32u);
    // The surface is remade within the rotation, and the engine renders its frame in portrait right away.
    const int recreated = IndexOf("DisplaySurfaceRecreated(32x64)");
    // IndexOf gives -1 when nothing matches, and the search below would then start before the
    // beginning of the trace.
    ASSERT_GE(recreated, 0);
    // Searches from the recreation onwards, so a frame run before it does not count.
    const auto loop = std::find(Trace().begin() + recreated, Trace().end(), "PlayerLoop");
    EXPECT_NE(loop, Trace().end());
    EXPECT_EQ(rotations, 1);
    // A frame runs on every second refresh, so two ticks guarantee one presented frame, now with
    // width and height exchanged.
    Run("ticks:2");
    EXPECT_EQ(HostLastPresentedFrame().width, 32);
    EXPECT_EQ(HostLastPresentedFrame().height, 64);
}

TEST_F(Orientation, AForcedOrientationTurnsTheInterfaceOnTheFrameThatSeesTheRequest)
{
    Launch("launch active ticks:2");
    Trace().clear();
    // Written straight into the engine's state, the way a game would ask. The shell notices it
    // only when it runs its next frame.
    EngineStandInScreen().requestedOrientation = 1;
    Run("ticks:1");
    EXPECT_EQ(Count("PlayerLoop"), 0) << "frames run every other refresh";
    Run("ticks:1");
    auto* controller = dynamic_cast<VornaPortraitOnlyViewController*>(m_Controller->rootViewController());
    ASSERT_NE(controller, nullptr);
    // The mask has the bit numbered by the orientation: 1 << 1 is 2 for portrait, and 1 << 4 is 16
    // for landscape right.
    EXPECT_EQ(controller->SupportedInterfaceOrientations(), 2);
    EXPECT_EQ(m_App->KeyWindow()->rootViewController, controller);
    EXPECT_EQ(m_App->statusBarOrientation, 1);
    EXPECT_EQ(m_App->InterfaceOrientation(), 1);
    EXPECT_EQ(m_Controller->vornaView()->contentOrientation(), 1);
    // Finish, new surface at the portrait size, then this frame's player loop.
    const int finish = IndexOf("FinishRendering");
    const int recreated = IndexOf("DisplaySurfaceRecreated(32x64)");
    const int loop = IndexOf("PlayerLoop");
    // Only this index needs its own check against -1. The two comparisons after it then force the
    // others to be present as well, each later than the one before.
    EXPECT_GE(finish, 0);
    EXPECT_LT(finish, recreated);
    EXPECT_LT(recreated, loop);
    EXPECT_EQ(EngineStandInScreen().contentOrientation, 1);
    // The same request again changes nothing.
    Trace().clear();
    // Two ticks are one frame. The request is still 1 and the interface already stands that way,
    // so rendering is not interrupted and the same controller object stays.
    Run("ticks:2");
    EXPECT_EQ(Count("FinishRendering"), 0);
    EXPECT_EQ(m_Controller->rootViewController(), controller);
}

TEST_F(Orientation, AnAutoRotationRequestTransitionsToANewControllerOnlyOnceUntilAnotherRequest)
{
    Launch("launch active ticks:2");
    // The launch leaves the request at auto-rotation, which is served by the default controller.
    HostViewController* first = m_Controller->rootViewController();
    ASSERT_NE(dynamic_cast<VornaDefaultViewController*>(first), nullptr);
    // Two frames, enough for the pending transition to happen. The controller found afterwards is
    // the one that must survive the next two frames.
    Run("ticks:4");
    HostViewController* second = m_Controller->rootViewController();
    Run("ticks:4");
    EXPECT_EQ(m_Controller->rootViewController(), second) << "one transition per auto-rotation request";
    // A fixed orientation in between ends the auto-rotation state, so the later request for 5
    // counts as a new one and brings the default controller back.
    EngineStandInScreen().requestedOrientation = 4;
    Run("ticks:2");
    ASSERT_NE(dynamic_cast<VornaLandscapeRightOnlyViewController*>(m_Controller->rootViewController()), nullptr);
    EXPECT_EQ(m_Controller->rootViewController()->SupportedInterfaceOrientations(), 16);
    EngineStandInScreen().requestedOrientation = 5;
    Run("ticks:2");
    EXPECT_NE(dynamic_cast<VornaDefaultViewController*>(m_Controller->rootViewController()), nullptr);
}

TEST_F(Orientation, RootControllerFollowsTheRequestAndTheSystemVersion)
{
    struct Case
    {
        const char* version;
        // Values 1 to 4 fix one orientation and 5 asks for auto-rotation.
        int request;
        // For a fixed request this is 1 << request. For 5 it is 30, the sum 2 + 4 + 8 + 16 of all
        // four orientations.
        int mask;
    };
    // Before 8.0 every request gets the autorotating controller; its mask follows the request.
    const Case cases[] = {{"9.0", 5, 30}, {"9.0", 1, 2}, {"9.0", 2, 4}, {"9.0", 3, 8},
                          {"9.0", 4, 16}, {"7.0", 3, 8}, {"7.0", 5, 30}};
    for (const Case& c : cases)
    {
        // Has to precede the creation of the root controller, whose class depends on the version.
        ShellSetOSVersionFlags(c.version);
        EngineStandInScreen().requestedOrientation = c.request;
        VornaAppController controller;
        // The caller owns the controller that is returned, so it is held in a unique_ptr and
        // released on each pass.
        std::unique_ptr<HostViewController> root(controller.createRootViewController());
        EXPECT_EQ(dynamic_cast<VornaDefaultViewController*>(root.get()) != nullptr,
                  c.request == 5 || std::string(c.version) == "7.0")
            << c.version << " request " << c.request;
        EXPECT_EQ(root->SupportedInterfaceOrientations(), c.mask) << c.version << " request " << c.request;
    }
}

TEST_F(Orientation, DefaultControllerAnswersFromTheAllowedAutorotationBits)
{
    VornaDefaultViewController controller;
    EngineStandInScreen().requestedOrientation = 5;
    // In this mask, bit n stands for orientation n + 1: 1 is portrait and 8 is landscape right.
    // The interface mask is the same set shifted left by one, so 1 | 8 becomes 2 | 16.
    EngineStandInScreen().allowedAutorotation = 1 | 8;
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 2 | 16);
    EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(1));
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(3));
    EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(4));
    EngineStandInScreen().requestedOrientation = 0;
    EXPECT_EQ(controller.SupportedInterfaceOrientations(), 2) << "no request: portrait";
    // A fixed request overrides the allowed bits: orientation 2 is accepted although 1 | 8 does
    // not contain it, and 1 is refused although it does.
    EngineStandInScreen().requestedOrientation = 2;
    EXPECT_TRUE(controller.shouldAutorotateToInterfaceOrientation(2));
    EXPECT_FALSE(controller.shouldAutorotateToInterfaceOrientation(1));
    // Values outside the known orientations fall back to 1, portrait, in both directions.
    EXPECT_EQ(InterfaceOrientationToOrientation(7), 1);
    EXPECT_EQ(OrientationToInterfaceOrientation(0), 1);
}

TEST_F(Orientation, ADeviceTurnOutsideTheAllowedOrientationsIsRefused)
{
    Launch("launch active ticks:2");
    // Allows the two landscape orientations 3 and 4 only.
    EngineStandInScreen().allowedAutorotation = 4 | 8;
    Trace().clear();
    Run("rotate:2");
    // The turn to 2 is refused, so the interface keeps the 3 it had since launch, and no surface
    // is made for a portrait size.
    EXPECT_EQ(m_App->InterfaceOrientation(), 3);
    EXPECT_EQ(IndexOf("DisplaySurfaceRecreated(32x64)"), -1);
    Run("rotate:4");
    EXPECT_EQ(m_App->InterfaceOrientation(), 4);
    EXPECT_EQ(EngineStandInScreen().contentOrientation, 4);
    EXPECT_EQ(IndexOf("DisplaySurfaceRecreated(64x32)"), -1) << "a half turn keeps the size: nothing to remake";
}

TEST_F(Orientation, ABoundsChangeRecreatesTheSurfaceEvenWhenTheSizesMatch)
{
    Launch("launch active ticks:2");
    VornaView* view = m_Controller->vornaView();
    // The view goes to another size and back, with a layout each time. The bounds end where they
    // began, but the change has been noted, and the note alone triggers the recreation.
    view->frame.size = HostSize{30, 16};
    view->LayoutSubviews();
    view->frame.size = HostSize{32, 16};
    view->LayoutSubviews();
    EXPECT_TRUE(view->recreateViewPending());
    Trace().clear();
    // Recreates the surface and clears the note, which is why the second call below does nothing.
    view->recreateGLESSurfaceIfNeeded();
    EXPECT_EQ(Count("DisplaySurfaceRecreated(64x32)"), 1);
    EXPECT_FALSE(view->recreateViewPending());
    Trace().clear();
    view->recreateGLESSurfaceIfNeeded();
    EXPECT_EQ(Count("DisplaySurfaceRecreated(64x32)"), 0);
}

TEST_F(Orientation, AResizedScreenRemakesTheSurfaceAtItsNewSize)
{
    Launch("launch active ticks:2");
    Trace().clear();
    // The number after @ is the scale, so 40x20 at scale 1 gives a surface of 40x20 pixels.
    Run("screen:40x20@1 ticks:2");
    EXPECT_EQ(Surface()->systemWidth, 40u);
    EXPECT_EQ(Surface()->systemHeight, 20u);
    EXPECT_EQ(Count("DisplaySurfaceRecreated(40x20)"), 1);
    EXPECT_EQ(HostLastPresentedFrame().width, 40);
    // The rendering resolution the shell asked for at start follows the new size (the old one was drawn
    // stretched over the new surface), and a resize back asks again.
    EXPECT_EQ(Count("RequestResolution(40,20,true,-1)"), 1);
    Trace().clear();
    // 32x16 at scale 2 is 64x32 pixels again, so the request carries pixels and not view units.
    Run("screen:32x16@2 ticks:2");
    EXPECT_EQ(Count("RequestResolution(64,32,true,-1)"), 1);
}

// A resolution the game asked for itself stays through a resize; a rotation asks for none (the turned
// request follows the orientation).
TEST_F(Orientation, AResizeKeepsTheGamesOwnResolutionAndARotationAsksForNone)
{
    Launch("launch active ticks:2");
    // A size other than -1 marks a resolution that the game has chosen.
    EngineStandInScreen().requestedWidth = 50;
    EngineStandInScreen().requestedHeight = 24;
    Trace().clear();
    Run("screen:40x20@1 ticks:2");
    // The screen is now 40x20, but the new surface keeps to 50x24, and the shell sends no request
    // that would replace the game's choice.
    EXPECT_EQ(Count("DisplaySurfaceRecreated(50x24)"), 1) << "the surface made again, at the game's resolution";
    EXPECT_EQ(IndexOf("RequestResolution(40,20,true,-1)"), -1);
    // -1 in both fields takes the game's request back, so the rotation is tested without it.
    EngineStandInScreen().requestedWidth = EngineStandInScreen().requestedHeight = -1;
    Trace().clear();
    Run("rotate:1 ticks:2");
    // The screen is still 40x20 from the step before, so turning it gives 20x40.
    EXPECT_GE(IndexOf("DisplaySurfaceRecreated(20x40)"), 0);
    EXPECT_EQ(IndexOf("RequestResolution(20,40,true,-1)"), -1);
}

TEST_F(Orientation, TheSplashShowsFromLaunchUntilTheGameUI)
{
    // The bundle value outlives the test and is removed on the last line. The style is stored as
    // text and read as the number 2.
    HostSetBundleInfoValue("Vorna_LoadingActivityIndicatorStyle", std::string("2"));
    // Stops short of "active", because that step already removes the splash.
    Launch("launch");
    SplashScreen* splash = SplashScreen::Instance();
    ASSERT_NE(splash, nullptr);
    // While the splash is up, its own controller is the root of the window, not the one of the
    // game.
    EXPECT_EQ(m_App->KeyWindow()->rootViewController, SplashScreenController::Instance());
    EXPECT_EQ(splash->Superview(), m_App->KeyWindow());
    ASSERT_NE(splash->imageView(), nullptr);
    EXPECT_EQ(splash->imageName(), "LaunchImage-700@2x");
    EXPECT_EQ(ShellActivityIndicatorStyle(), 2);
    // View animations are off during the splash and must be on again after the hand-over.
    EXPECT_FALSE(ShellViewAnimationsEnabled());
    Run("active");
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(SplashScreenController::Instance(), nullptr);
    // -1 means that no activity indicator is shown.
    EXPECT_EQ(ShellActivityIndicatorStyle(), -1);
    EXPECT_EQ(m_App->KeyWindow()->rootViewController, m_Controller->rootViewController());
    EXPECT_EQ(m_Controller->rootView()->Superview(), m_App->KeyWindow());
    EXPECT_TRUE(ShellViewAnimationsEnabled());
    HostSetBundleInfoValue("Vorna_LoadingActivityIndicatorStyle", std::nullopt);
}

TEST_F(Orientation, MainViewAppearanceIsPostedWithTheRootController)
{
    StartApplication();
    std::vector<std::string> seen;
    // Both names are observed before the launch script runs, since the posts happen during it.
    // They share one list, so the order between them can be compared.
    for (const char* name : {kVornaMainViewWillAppear, kVornaMainViewDidAppear})
        HostNotificationCenter::Default().AddObserver(&seen, name,
                                                      [&](const HostNotification& n)
                                                      {
                                                          // Compared at the moment of the post, so the
                                                          // controller must already be installed as the root
                                                          // when the first of the two is sent.
                                                          EXPECT_EQ(n.object, m_Controller->rootViewController());
                                                          seen.push_back(n.name);
                                                      });
    testing::internal::CaptureStdout();
    Run("launch active");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(seen, (std::vector<std::string>{kVornaMainViewWillAppear, kVornaMainViewDidAppear}));
}
