// Touch input: the slot table between frames, the published touches of each frame, and the mouse and GUI
// events emulated from them. Touches come through the headless back end onto the main view (32 x 16 points
// on a 64 x 32 pixel screen, so screen x = 2 x and screen y = 32 - 2 y).
#include <cfloat>

#include "Classes/PlayerEntryPoints.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/VornaView.h"
#include "ShellTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Starts the application once for each test and then drops what the start recorded. Tests feed
// touches with Run and end a frame by calling PublishTouches themselves, so each decides which
// events share a frame.
class TouchInput : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartApplication();
        // Catches what the launch prints, to keep it out of the test output; the text is thrown
        // away.
        testing::internal::CaptureStdout();
        Run("launch active");
        testing::internal::GetCapturedStdout();
        // The frames of the start published nothing; the tests publish frames themselves.
        Trace().clear();
        EngineStandInInput().guiEvents.clear();
    }
    // Copies the touches of the last published frame in slot order and checks on the way that each
    // index below the count can be read.
    static std::vector<Touch> Published()
    {
        std::vector<Touch> touches(GetTouchCount());
        for (size_t i = 0; i < touches.size(); ++i)
            EXPECT_TRUE(GetTouch((int)i, &touches[i]));
        return touches;
    }
    // The GUI events queued since the last call, as "type/button".
    static std::vector<std::string> GuiEvents()
    {
        std::vector<std::string> events;
        // As the tests below use them, type 0 is a press, 1 a release, 2 a move and 3 a drag.
        // "/away" marks an event with both coordinates at FLT_MAX, which puts the pointer off any
        // control.
        for (const VornaGUIMouseEvent& event : EngineStandInInput().guiEvents)
            events.push_back(std::to_string(event.type) + "/" + std::to_string(event.button) +
                             (event.position[0] == FLT_MAX && event.position[1] == FLT_MAX ? "/away" : ""));
        EngineStandInInput().guiEvents.clear();
        return events;
    }
    // Clears the whole trace, not just the button calls it returns, so other checks on the trace
    // have to come first. A button that stays held is written again each frame and shows up in
    // each result.
    static std::vector<std::string> Buttons()
    {
        std::vector<std::string> calls;
        for (const std::string& call : Trace())
            if (call.rfind("SetKeyPressed", 0) == 0)
                calls.push_back(call);
        Trace().clear();
        return calls;
    }
};
}

TEST_F(TouchInput, ATapIsPublishedOnceAsBeganThenOnceAsEnded)
{
    // Both events arrive before one frame. Publishing only the latest phase would lose the press,
    // so the end is held back until the next frame.
    Run("touch:began:7:5:6 touch:ended:7:5:6");
    PublishTouches();
    std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    // The phases are numbers: 0 began, 1 moved, 2 stationary, 3 ended and 4 cancelled.
    EXPECT_EQ(touches[0].phase, 0);
    // Point (5, 6) becomes screen (2 * 5, 32 - 2 * 6) = (10, 20). The raw position below stays in
    // points with y counted downwards.
    EXPECT_FLOAT_EQ(touches[0].position[0], 10.0f);
    EXPECT_FLOAT_EQ(touches[0].position[1], 20.0f);
    EXPECT_FLOAT_EQ(touches[0].rawPosition[0], 5.0f);
    EXPECT_FLOAT_EQ(touches[0].rawPosition[1], 6.0f);
    EXPECT_EQ(touches[0].tapCount, 1);
    EXPECT_EQ(GetActiveTouchCount(), 1);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"SetKeyPressed(323,true)"}));
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"2/0", "0/0"}))
        << "the pointer moves onto the touch, then presses";
    EXPECT_FLOAT_EQ(EngineStandInInput().mousePosition[0], 10.0f);
    EXPECT_FLOAT_EQ(EngineStandInInput().mousePosition[1], 20.0f);

    PublishTouches();
    touches = Published();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, 3);
    // The ended touch is still published in this frame but no longer counts as active.
    EXPECT_EQ(GetActiveTouchCount(), 0);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"SetKeyPressed(323,false)"}));
    // The release goes to where the finger was; a second one away from everything follows.
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"1/0", "1/0/away"}));

    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0) << "the ended touch is not published again";
}

// The last frame before the application resigns runs although the player is paused: its touches move on
// like any frame's, so a tap that ended in the frame before is not seen a second time (it acted twice), and
// an end that arrived after that frame is published there, once.
TEST_F(TouchInput, TheResigningFrameSeesEachTouchPhaseOnce)
{
    Run("touch:began:7:5:6 touch:ended:7:5:6");
    PublishTouches();
    // The second frame publishes the held-back end, so the tap is finished before the application
    // resigns.
    PublishTouches();
    ASSERT_EQ(Published().size(), 1u);
    ASSERT_EQ(Published()[0].phase, 3);
    testing::internal::CaptureStdout();
    // Resigning runs a frame of its own, which is why PublishTouches is not called before the
    // count is read.
    Run("resign");
    EXPECT_EQ(GetTouchCount(), 0) << "the resigning frame saw the ended tap again";
    Run("active");

    Run("touch:began:8:5:6");
    PublishTouches();
    ASSERT_EQ(Published().size(), 1u);
    // The end and the resign share one script, so the resigning frame is the first that can
    // publish this end.
    Run("touch:ended:8:5:6 resign");
    std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, 3) << "the end is published in the resigning frame";
    Run("active");
    testing::internal::GetCapturedStdout();
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0) << "and not again after the resume";
}

TEST_F(TouchInput, AFingerAtRestIsStationaryWithZeroDeltaAndKeepsItsDeltaTime)
{
    Run("touch:began:1:4:4");
    PublishTouches();
    // The wait moves the virtual clock, which makes the delta time exact. Moving from x = 4 to 6
    // points is 4 pixels.
    Run("wait:0.25 touch:moved:1:6:4");
    PublishTouches();
    std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, 1);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition[0], 4.0f);
    EXPECT_NEAR(touches[0].deltaTime, 0.25f, 1e-4);
    // No touch event arrived since the last frame, so the moved finger becomes stationary by
    // itself.
    PublishTouches();
    touches = Published();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, 2);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition[0], 0.0f);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition[1], 0.0f);
    EXPECT_NEAR(touches[0].deltaTime, 0.25f, 1e-4) << "the delta time of the last callback stays";
    EXPECT_FLOAT_EQ(EngineStandInInput().mouseDelta[0], 0.0f);
}

TEST_F(TouchInput, MovesWithinOneFrameAccumulateAndAStationaryReportKeepsMoved)
{
    Run("touch:began:1:2:2");
    PublishTouches();
    // The finger goes from (2, 2) over (3, 2) to (5, 1): 3 points right give 6 pixels, and 1 point
    // up gives +2 because screen y grows upwards. The two waits add up to 0.2 seconds. The
    // optional last number of an event is its tap count.
    Run("wait:0.1 touch:moved:1:3:2 wait:0.1 touch:moved:1:5:1:2 touch:stationary:1:5:1:3");
    PublishTouches();
    const std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 1u);
    // The stationary report came last, but it must not hide the movement of the same frame.
    EXPECT_EQ(touches[0].phase, 1);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition[0], 6.0f);
    EXPECT_FLOAT_EQ(touches[0].deltaPosition[1], 2.0f);
    EXPECT_NEAR(touches[0].deltaTime, 0.2f, 1e-4);
    EXPECT_EQ(touches[0].tapCount, 3) << "the latest tap count";
}

TEST_F(TouchInput, TwoFingersHoldTwoButtonsAtTheirAverageAndAMoveDragsWithButtonOne)
{
    Run("touch:began:1:2:4 touch:began:2:6:8");
    PublishTouches();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"SetKeyPressed(323,true)", "SetKeyPressed(324,true)"}));
    // The average of (2, 4) and (6, 8) is point (4, 6), which is screen (8, 20).
    EXPECT_FLOAT_EQ(EngineStandInInput().mousePosition[0], 8.0f);
    EXPECT_FLOAT_EQ(EngineStandInInput().mousePosition[1], 20.0f);
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"2/0", "0/0", "0/1"}));
    const std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[1].fingerId, 1);
    Run("touch:moved:1:3:4 touch:moved:2:7:8");
    PublishTouches();
    // Two moved fingers make a single drag event, for the higher of the two held buttons.
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"3/1"}));
    // The average goes from x = 4 to 5 points, so the mouse moves 2 pixels, not the sum over both
    // fingers.
    EXPECT_FLOAT_EQ(EngineStandInInput().mouseDelta[0], 2.0f);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"SetKeyPressed(323,true)", "SetKeyPressed(324,true)"}));
    Run("touch:cancelled:2:7:8");
    PublishTouches();
    EXPECT_EQ(Published()[1].phase, 4);
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"SetKeyPressed(323,true)", "SetKeyPressed(324,false)"}));
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"1/1", "1/0/away"}));
}

TEST_F(TouchInput, AFrameWithoutTouchesLeavesTheMouseWhereItWas)
{
    Run("touch:began:1:2:4 touch:ended:1:2:4");
    PublishTouches();
    // The first frame publishes the press and this one the end, so the next frame has no touches.
    PublishTouches();
    // Called only to empty the queue before the frame under test.
    GuiEvents();
    // The input manager clears the movement at the end of a frame.
    EngineStandInInput().mouseDelta[0] = EngineStandInInput().mouseDelta[1] = 0;
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0);
    EXPECT_FLOAT_EQ(EngineStandInInput().mousePosition[0], 4.0f);
    EXPECT_FLOAT_EQ(EngineStandInInput().mouseDelta[0], 0.0f);
    EXPECT_EQ(GuiEvents().size(), 0u) << "no movement, no button change";
}

TEST_F(TouchInput, The129thFingerIsIgnoredAndALiftedFingersSlotIsTakenAgain)
{
    std::string script;
    // Identifiers 0 to 128 are 129 fingers, one more than the table has slots.
    for (int id = 0; id < 129; ++id)
        script += "touch:began:" + std::to_string(id) + ":1:1 ";
    Run(script);
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 128);
    EXPECT_EQ(Buttons().size(), 3u) << "three emulated buttons at most";
    // The end has to be published before the new finger arrives; only then is slot 5 free to take.
    Run("touch:ended:5:1:1");
    PublishTouches();
    Run("touch:began:500:2:2");
    PublishTouches();
    const std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 128u);
    // The published finger id is the slot index, not the platform's identifier, which is 500 here.
    EXPECT_EQ(touches[5].fingerId, 5);
    EXPECT_EQ(touches[5].phase, 0) << "the new finger took the lowest free slot";
    EXPECT_FLOAT_EQ(touches[5].rawPosition[0], 2.0f);
    Touch outside;
    // 128 is one past the last index; a negative index is refused too.
    EXPECT_FALSE(GetTouch(128, &outside));
    EXPECT_FALSE(GetTouch(-1, &outside));
}

TEST_F(TouchInput, ATouchThePlatformStoppedReportingIsCancelledAsStale)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Stale touch detected!");
    // The touches are built by hand and passed straight to ProcessTouches, so that one can vanish
    // from the event without an end or a cancel.
    HostTouch first;
    first.identifier = 1;
    first.phase = kHostTouchBegan;
    HostTouch second = first;
    second.identifier = 2;
    ProcessTouches({first}, {first}, m_Controller->vornaView());
    LogCapture log;
    // The event's set no longer holds the first touch.
    ProcessTouches({second}, {second}, m_Controller->vornaView());
    // Comparing the whole text also shows that the message is logged once and nothing else with
    // it.
    EXPECT_EQ(log.Text(), LogCapture::FormatEntry("Stale touch detected!"));
    PublishTouches();
    const std::vector<Touch> touches = Published();
    ASSERT_EQ(touches.size(), 2u);
    // The first touch was never published as began, yet it shows up as cancelled at once. It is
    // not held back a frame like the end of a quick tap.
    EXPECT_EQ(touches[0].phase, 4);
    EXPECT_EQ(touches[1].phase, 0);
}

TEST_F(TouchInput, TouchesOfAnIgnoredViewNeverReachTheTable)
{
    HostView* view = m_Controller->vornaView();
    // Mode 0 makes the view's touches ignored, and mode 1 below lets them through.
    VornaRegisterTouchView(view, 0);
    Run("touch:began:1:2:2");
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 0);
    VornaRegisterTouchView(view, 1);
    Run("touch:began:2:2:2");
    PublishTouches();
    EXPECT_EQ(GetTouchCount(), 1) << "located in the main view";
    // The registration is made with the view's pointer, so it is taken back while the view still
    // exists.
    VornaUnregisterTouchView(view);
    SetMultiTouchEnabled(false);
    EXPECT_FALSE(m_Controller->vornaView()->multipleTouchEnabled);
}

TEST_F(TouchInput, MouseButtonsAreLeftAloneWhenTheManagerDoesNotEmulateThem)
{
    // Switches off only the button emulation; pointer events for the GUI are queued regardless.
    EngineStandInInput().mouseFromTouches = false;
    Run("touch:began:1:2:2");
    PublishTouches();
    EXPECT_EQ(Buttons().size(), 0u);
    EXPECT_EQ(GuiEvents(), (std::vector<std::string>{"2/0", "0/0"})) << "the GUI still sees the touch";
}

TEST_F(TouchInput, TheScriptApiReadsThePublishedTouchesThroughTheInstalledTable)
{
    InstallShellInputServices();
    Run("touch:began:1:2:4 touch:began:2:6:8 touch:ended:2:6:8");
    PublishTouches();
    const ShellInputServices& services = GetShellInputServices();
    EXPECT_EQ(services.GetTouchCount(), 2);
    EXPECT_EQ(services.GetActiveTouchCount(), 2) << "the second touch shows began before its end";
    Touch touch;
    ASSERT_TRUE(services.GetTouch(1, &touch));
    EXPECT_EQ(touch.fingerId, 1);
    EXPECT_FALSE(services.GetTouch(2, &touch));
    // The held-back end of the second touch is published now, which leaves one active.
    PublishTouches();
    EXPECT_EQ(services.GetActiveTouchCount(), 1);
    services.SetMultiTouchEnabled(false);
    EXPECT_FALSE(m_Controller->vornaView()->multipleTouchEnabled);
    // Takes the table out again, since it would otherwise stay installed for the tests that follow
    // in this process.
    InstallShellInputServicesTable(nullptr);
}

TEST_F(TouchInput, ResetFreesEverySlotAndPlatformTextsAreCheckedUtf8)
{
    Run("touch:began:1:2:2");
    PublishTouches();
    // The finger is still down: the reset drops it without an end or a cancel and sets the frame
    // counter back to 1.
    InitShellInput();
    EXPECT_EQ(GetTouchCount(), 0);
    EXPECT_EQ(CurrentInputFrame(), 1u);
    // Switched on by hand so that the shutdown has something to switch off.
    m_App->generatesDeviceOrientationNotifications = true;
    ShutdownShellInput();
    EXPECT_FALSE(m_App->generatesDeviceOrientationNotifications);
    const std::string valid = "h\xC3\xA9";
    // C3 opens a two-byte UTF-8 sequence and needs a byte from 80 to BF after it; "(" is 28, so
    // the whole text is refused rather than cut or repaired.
    const std::string invalid = "\xC3(";
    EXPECT_EQ(StringFromNSString(&valid), valid);
    EXPECT_EQ(StringFromNSString(&invalid), "");
    EXPECT_EQ(StringFromNSString(nullptr), "");
    EXPECT_EQ(NSStringFromCString(nullptr), "");
    // The byte FF never occurs in UTF-8, so this direction gives an empty text as well.
    EXPECT_EQ(NSStringFromCString("\xFF"), "");
}
