// The screen manager: resolution requests against the orientation, surface bookkeeping, sleep timeout,
// cursor switches and the refused orientation setter.
#include <gtest/gtest.h>

#include "Platform/Host/Application.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/ScreenServices.h"
#include "Runtime/Textures/LowerResBlitTexture.h"

namespace
{
// Exercises the screen manager through its own methods and the Vorna entry points, then compares
// the manager's getters with the global state record that both sides share. Each fixture test
// starts from a fresh state record and a newly created manager, and leaves neither the manager nor
// its shell calls behind. Requests are stored first and turned to fit the orientation; a surface
// update or an explicit apply then makes them current. The tests of the base class build their own
// manager and use no fixture.
class ScreenManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The state record is a global that outlives the manager, so it is reset before the
        // manager is created. Without this, a size or orientation requested by one test would
        // still be there in the next.
        GetScreenManagerIPhoneState() = ScreenManagerIPhoneState();
        CreateScreenManagerIPhone();
    }
    void TearDown() override
    {
        ReleaseScreenManager();
        // Default-constructed calls replace the lambdas a test installed, so later tests do not
        // reach them.
        SetScreenManagerShellCalls(ScreenManagerShellCalls());
    }
};

TEST_F(ScreenManagerTest, RequestResolutionFollowsPortraitRequest)
{
    ScreenManager& screen = GetScreenManager();
    // The orientation comes first because the request is turned to match it while it is stored:
    // 1136 x 640 asked for in portrait is kept as 640 x 1136.
    screen.SetRequestedOrientation(kPortrait);
    screen.RequestResolution(1136, 640, true, -1);
    EXPECT_EQ(GetScreenManagerIPhoneState().requestedWidth, 640);
    EXPECT_EQ(GetScreenManagerIPhoneState().requestedHeight, 1136);
    int width = 0, height = 0;
    // This test reports no surface size, so the rendering size seen here follows the stored
    // request.
    VornaGetRenderingSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 1136);
    // A later landscape request swaps the stored size back.
    screen.SetRequestedOrientation(kLandscapeRight);
    EXPECT_EQ(GetScreenManagerIPhoneState().requestedWidth, 1136);
    EXPECT_EQ(VornaRequestedOrientation(), kLandscapeRight);
}

TEST_F(ScreenManagerTest, AutoRotationRequestUsesCurrentOrientation)
{
    // Auto-rotation names no side itself, so the landscape surface reported here decides: 640 x
    // 1136 is stored as 1136 x 640.
    VornaUpdateSurfaceSize(1334, 750, kLandscapeLeft);
    GetScreenManager().SetRequestedOrientation(kAutoRotation);
    GetScreenManager().RequestResolution(640, 1136, true, -1);
    EXPECT_EQ(GetScreenManagerIPhoneState().requestedWidth, 1136);
    EXPECT_EQ(GetScreenManagerIPhoneState().requestedHeight, 640);
    // The request alone does not touch the current size, which still reads the surface's 1334.
    EXPECT_EQ(GetScreenManager().GetWidth(), 1334);
}

TEST_F(ScreenManagerTest, SurfaceUpdateCorrectsOrientationByAspect)
{
    const struct
    {
        // Orientations 1 and 2 belong to tall surfaces, 3 and 4 to wide ones. A contradicting
        // value is replaced (3 by 2, 4 by 1, 1 by 3, 2 by 4), which is not a plain swap: 1 goes to
        // 3, but 3 goes to 2. Matching values stay, and so does any value on the square 800 x 800
        // surface.
        int width, height, orientation, expected;
    } kCases[] = {{750, 1334, 3, 2}, {750, 1334, 4, 1}, {1334, 750, 1, 3}, {1334, 750, 2, 4},
                  {750, 1334, 1, 1}, {1334, 750, 4, 4}, {800, 800, 3, 3}};
    // The rows run against one manager, each overwriting the last, so the surface size read after
    // the loop is that of the 800 x 800 row.
    for (const auto& c : kCases)
    {
        VornaUpdateSurfaceSize(c.width, c.height, c.orientation);
        EXPECT_EQ(GetScreenManager().GetScreenOrientation(), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(GetScreenManager().GetWidth(), c.width);
        EXPECT_EQ(GetScreenManager().GetHeight(), c.height);
    }
    int width = 0, height = 0;
    VornaGetSurfaceSize(&width, &height);
    EXPECT_EQ(width, 800);
}

TEST_F(ScreenManagerTest, SurfaceUpdateSwapsContradictingRequest)
{
    GetScreenManager().RequestResolution(1136, 640, true, -1);
    // The pending 1136 x 640 is wide and the surface is tall, so the request is turned and becomes
    // the current size: 640 x 1136, not the surface's 750 x 1334.
    VornaUpdateSurfaceSize(750, 1334, kPortrait);
    EXPECT_EQ(GetScreenManager().GetWidth(), 640);
    EXPECT_EQ(GetScreenManager().GetHeight(), 1136);
    // A recreated surface sets the current size directly, and the render manager's window
    // rectangle follows it from the origin.
    ScreenManagerSurfaceRecreated(320, 480);
    EXPECT_EQ(GetScreenManager().GetWidth(), 320);
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0.0f, 0.0f, 320.0f, 480.0f));
    EXPECT_EQ(GetScreenManager().GetCurrentResolution().refreshRate, 60);
}

// -1 disables the idle timer, any other value (0 included) enables it; the timeout then reads -1 or 15.
// Without an application object the value is kept all the same; with one, it is the application's flag.
TEST_F(ScreenManagerTest, SleepTimeoutDrivesIdleTimer)
{
    // The first loop covers the case without an application, so an application object left over
    // from elsewhere has to stop the test here.
    ASSERT_EQ(HostApplication::Shared(), nullptr);
    ScreenManager& screen = GetScreenManager();
    const int values[] = {-1, 0, 30, -1, 5};
    for (int value : values)
    {
        screen.SetSleepTimeout(value);
        EXPECT_EQ(screen.GetSleepTimeout(), value == -1 ? -1 : 15) << "without an application, " << value;
    }
    {
        // The application lives only in this block, so the calls after it run without one again.
        HostApplication application(nullptr);
        EXPECT_EQ(screen.GetSleepTimeout(), 15);
        for (int value : values)
        {
            screen.SetSleepTimeout(value);
            EXPECT_EQ(application.idleTimerDisabled, value == -1) << value;
            EXPECT_EQ(screen.GetSleepTimeout(), value == -1 ? -1 : 15) << value;
        }
        screen.SetSleepTimeout(-1);
    }
    screen.SetSleepTimeout(0);
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
}

TEST_F(ScreenManagerTest, ApplyRequestedResolution)
{
    ScreenManager& screen = GetScreenManager();
    // With nothing requested there is nothing to apply, and the result is false.
    EXPECT_FALSE(screen.ApplyRequestedResolution());
    screen.RequestResolution(100, 200, false, 30);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    // Applying uses the request up: its fields go back to -1, the mark for "not requested".
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);
    // Only a full-screen request equal to the current state: nothing done, still true, request cleared.
    screen.RequestResolution(-1, -1, false, -1);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_EQ(screen.GetRequestedFullScreen(), -1);
    EXPECT_FALSE(screen.ApplyRequestedResolution());
}

TEST_F(ScreenManagerTest, SetScreenOrientationIsRefused)
{
    VornaUpdateSurfaceSize(750, 1334, kPortrait);
    // The refusal is printed to standard output and not raised as an error, so the capture has to
    // begin before the call. The orientation must stay as the surface update left it.
    testing::internal::CaptureStdout();
    GetScreenManager().SetScreenOrientation(kLandscapeLeft);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    EXPECT_EQ(GetScreenManager().GetScreenOrientation(), kPortrait);
}

// At namespace scope so that the lambda below can count without capturing anything.
int gRotationChecks = 0;

TEST_F(ScreenManagerTest, AutorotationBitsAndCursorSwitches)
{
    gRotationChecks = 0;
    ScreenManagerShellCalls calls;
    calls.attemptRotationToDeviceOrientation = [] { ++gRotationChecks; };
    calls.deviceDPI = [] { return 326.0f; };
    SetScreenManagerShellCalls(calls);
    ScreenManager& screen = GetScreenManager();
    // The mask goes from 1 to 9 (1 | 8) and then to 8 as the portrait bit is cleared. Each of the
    // three calls asks the shell for a rotation check, switching off included, hence the count of
    // 3.
    screen.SetAllowedAutorotation(kAutorotateToPortrait, true);
    screen.SetAllowedAutorotation(kAutorotateToLandscapeRight, true);
    screen.SetAllowedAutorotation(kAutorotateToPortrait, false);
    EXPECT_EQ(screen.GetAllowedAutorotationMask(), 8);
    EXPECT_TRUE(VornaIsAutorotationAllowed(8));
    EXPECT_FALSE(VornaIsAutorotationAllowed(1));
    EXPECT_EQ(gRotationChecks, 3);
    EXPECT_EQ(screen.GetDPI(), 326.0f);
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    screen.SetWindowSize(10.4f, 10.6f);
}

TEST(ScreenManagerBase, WindowSizeRoundsAndDefaults)
{
    ScreenManager base;
    EXPECT_EQ(base.GetScreenOrientation(), kPortrait);
    EXPECT_FALSE(base.SetResolutionImmediate(1, 1, true, 0));
    // Sizes are rounded to the nearest integer: 10.4 gives 10 and 10.6 gives 11, where truncation
    // would give 10 for both.
    base.SetWindowSize(10.4f, 10.6f);
    EXPECT_EQ(base.GetWidth(), 10);
    EXPECT_EQ(base.GetHeight(), 11);
    EXPECT_EQ(base.GetCurrentResolution().refreshRate, 0);
    EXPECT_EQ(base.GetSleepTimeout(), -1);
}

// The blit texture is made once, on first use, as an object made in code; it takes the blit's size and
// texel size and registers the target's native texture for its own id.
TEST(ScreenManagerBase, TheLowerResolutionBlitTextureIsMadeOnceAndWrapsTheTarget)
{
    // The device is declared outside the inner block so that it outlives the screen manager and
    // its texture. The global device pointers are cleared before it goes out of scope.
    RecordingGfxDevice device;
    device.SetKeepCalls(true);
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    {
        ScreenManager screen;
        LowerResBlitTexture* texture = screen.GetLowerResBlitTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(screen.GetLowerResBlitTexture(), texture);
        EXPECT_EQ(texture->GetHideFlags(), 13);
        EXPECT_NE(texture->GetInstanceID(), 0);
        EXPECT_EQ(texture->GetDimension(), 2);
        EXPECT_FALSE(texture->HasMipMap());
        texture->SetBlitTarget(320, 200, 77);
        EXPECT_EQ(texture->GetDataWidth(), 320);
        EXPECT_EQ(texture->GetDataHeight(), 200);
        EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / 320.0f);
        EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), 1.0f / 200.0f);
        EXPECT_EQ(device.CountCalls("UpdateExternalTextureFromNative"), 1);
        // The last argument turns the vertical texel size negative, from 1/200 to -1/200, with the
        // size itself unchanged.
        texture->SetBlitTarget(320, 200, 77, true);
        EXPECT_FLOAT_EQ(texture->GetTexelSizeY(), -1.0f / 200.0f);
    }
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
}
}

// The quality settings' request made again: the pending request as it stands, each part without one taken
// from the screen (1334 x 750 in landscape, windowed, 60 Hz); no screen manager, nothing.
TEST_F(ScreenManagerTest, TheScreenServicesRequestThePendingResolutionAgain)
{
    InstallScreenServicesProvider();
    VornaUpdateSurfaceSize(1334, 750, kLandscapeLeft);
    ScreenManager& screen = GetScreenManager();
    // Nothing may be pending at this point, or the values expected below would not prove that they
    // were taken from the screen.
    ASSERT_EQ(screen.GetRequestedWidth(), -1);
    RequestScreenResolutionAgain();
    EXPECT_EQ(screen.GetRequestedWidth(), 1334);
    EXPECT_EQ(screen.GetRequestedHeight(), 750);
    EXPECT_EQ(screen.GetRequestedFullScreen(), 0);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), 60);
    EXPECT_EQ(GetScreenManagerIPhoneState().requestedWidth, 1334);
    EXPECT_EQ(GetScreenManagerIPhoneState().requestedHeight, 750);

    // Here every part is pending, so the repeated request must keep all four values and take none
    // from the screen.
    screen.RequestResolution(1136, 640, true, 30);
    RequestScreenResolutionAgain();
    EXPECT_EQ(screen.GetRequestedWidth(), 1136);
    EXPECT_EQ(screen.GetRequestedHeight(), 640);
    EXPECT_EQ(screen.GetRequestedFullScreen(), 1);
    EXPECT_EQ(screen.GetRequestedRefreshRate(), 30);

    // The reference held in screen is dead from here on. A manager is created again at the end so
    // that the fixture's release finds one, as after the other tests.
    ReleaseScreenManager();
    RequestScreenResolutionAgain();
    EXPECT_EQ(GetScreenManagerPtr(), nullptr);
    CreateScreenManagerIPhone();
}
