// Motion sensors, game controllers and the location delegate, driven through the headless back end.
#include "Classes/DeviceHelpers.h"
#include "Classes/MotionInput.h"
#include "Classes/UI/VornaView.h"
#include "Platform/Host/Alerts.h"
#include "Platform/Host/Motion.h"
#include "Platform/Host/TextInput.h"
#include "ShellTestSupport.h"

namespace
{
// Feeds sensor, controller and Escape events to the running application as script text and checks
// what the engine recorded, while the location delegate and the script parser are called directly.
// Launch must come before events are sent. Run queues the events, and the "ticks:2" after them
// gives the one input frame in which controller and key states are written. The engine's tables
// keep growing through a test, so tests clear the samples, key events or trace just before the
// step they measure.
class MotionInput : public ShellTest
{
protected:
    // Settings that decide how the sensors start, such as the accelerometer frequency, must be
    // changed before this call, because the sensors start during it.
    void Launch()
    {
        // What ShellPreInit does first in the process.
        LoadGameControllerSupport();
        StartApplication();
        Run("launch active ticks:2");
    }
    static std::vector<std::array<double, 4>> Samples()
    {
        // The vector is copied into the return value before the lock is released, so the caller
        // gets a whole snapshot.
        std::lock_guard<std::mutex> lock(RecordedAccelerationLock());
        return EngineStandInInput().accelerations;
    }
    static bool Key(const std::string& name)
    {
        // A key that was never written reads as false, just like a released one; Writes tells the
        // two apart. Using find keeps the lookup from adding an entry.
        auto found = EngineStandInInput().keys.find(name);
        return found != EngineStandInInput().keys.end() && found->second;
    }
    static float Axis(int joystick, int axis)
    {
        auto found = EngineStandInInput().joystickAxes.find({joystick, axis});
        // -99 lies outside the range of a stick, so an axis nobody wrote cannot be mistaken for
        // one at rest at 0.
        return found == EngineStandInInput().joystickAxes.end() ? -99.0f : found->second;
    }
    // The states the named key was written with, in order ("1" pressed, "0" released).
    static std::string Writes(const std::string& name)
    {
        // The "=" is part of the prefix, so asking for "joystick 1 button 1" does not also collect
        // "joystick 1 button 14=1". Events "…button 0=1" and then "…button 0=0" give "10".
        std::string out;
        for (const std::string& event : EngineStandInInput().keyEvents)
            if (event.rfind(name + "=", 0) == 0)
                out += event.substr(name.size() + 1);
        return out;
    }
};
}

TEST_F(MotionInput, AccelerometerSamplesReachTheEngineTurnedByTheContentOrientation)
{
    Launch();
    ASSERT_TRUE(MotionSensorsAccelerometerActive()) << "the default frequency is 60";
    // (0.5, 0.2, 1) as the device reads it, stored per content orientation with z unchanged.
    const struct
    {
        int orientation;
        double x, y;
    } cases[] = {{1, 0.5, 0.2}, {2, -0.5, -0.2}, {3, -0.2, 0.5}, {4, 0.2, -0.5}};
    for (const auto& c : cases)
    {
        Run("rotate:" + std::to_string(c.orientation));
        // The expected values hold only if the view has really taken the orientation, so a refused
        // rotation stops the test here.
        ASSERT_EQ(m_Controller->vornaView()->contentOrientation(), c.orientation);
        EngineStandInInput().accelerations.clear();
        Run("accel:0.5:0.2:1");
        const auto samples = Samples();
        ASSERT_EQ(samples.size(), 1u) << c.orientation;
        EXPECT_FLOAT_EQ((float)samples[0][0], (float)c.x) << c.orientation;
        EXPECT_FLOAT_EQ((float)samples[0][1], (float)c.y) << c.orientation;
        EXPECT_FLOAT_EQ((float)samples[0][2], 1.0f) << c.orientation;
        EXPECT_GT(samples[0][3], 0.0) << "the sample's timestamp";
    }
}

TEST_F(MotionInput, NoAccelerometerWithoutAPositiveFrequencyAndASecondStartStartsNothing)
{
    GetShellPlayerSettings().accelerometerFrequency = 0;
    Launch();
    EXPECT_FALSE(MotionSensorsAccelerometerActive());
    Run("accel:0.5:0.2:1");
    EXPECT_TRUE(Samples().empty());
    // A new frequency alone changes nothing: the manager made during launch is still there, and
    // StartMotionSensors leaves an existing one as it is. Only after StopMotionSensors does a
    // start read the setting again.
    GetShellPlayerSettings().accelerometerFrequency = 30;
    StartMotionSensors();
    EXPECT_FALSE(MotionSensorsAccelerometerActive()) << "the manager existed: updates are not started again";
    StopMotionSensors();
    StartMotionSensors();
    EXPECT_TRUE(MotionSensorsAccelerometerActive()) << "a new manager starts them";
}

TEST_F(MotionInput, SampledMotionIsZeroVectorsAndTheAttitudeTurnedByOrientation)
{
    Launch();
    // Half the square root of two, the sine and cosine of 45 degrees, as a quarter turn needs in a
    // quaternion. Orientation 2 is a half turn about z, 3 and 4 are quarter turns in opposite
    // directions. The check goes by component, so signs matter even though a quaternion and its
    // negative describe the same rotation.
    const float s = 0.70710677f;
    const struct
    {
        int orientation;
        float q[4];
    } cases[] = {{1, {0, 0, 0, 1}}, {2, {0, 0, 1, 0}}, {3, {0, 0, s, -s}}, {4, {0, 0, -s, -s}}};
    for (const auto& c : cases)
    {
        Run("rotate:" + std::to_string(c.orientation) + " ticks:2");
        // Entries 0 to 3 are three-component vectors; entry 4 is the attitude, with four
        // components.
        for (int v = 0; v < 4; ++v)
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(EngineStandInInput().motion[v][i], 0.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(EngineStandInInput().motion[4][i], c.q[i], 1e-6f) << c.orientation << " " << i;
    }
}

TEST_F(MotionInput, AnExtendedGamepadsSticksAndButtonsReachTheJoystickTable)
{
    Launch();
    // Script pads count from 0 and joysticks from 1, so pad 0 is read back as joystick 1. All the
    // changes come before the ticks and so land in the same input frame.
    Run("pad:connect pad:0:lx:0.5 pad:0:ly:0.25 pad:0:rx:-1 pad:0:ry:0.75 pad:0:a:1 pad:0:l2:1 pad:0:left:1 ticks:2");
    EXPECT_FLOAT_EQ(Axis(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(Axis(1, 1), -0.25f) << "y is inverted";
    EXPECT_FLOAT_EQ(Axis(1, 2), -1.0f);
    EXPECT_FLOAT_EQ(Axis(1, 3), -0.75f);
    // A is button 14, the left trigger 10, pad left 7.
    for (const char* name : {"joystick 1 button 14", "joystick button 14", "joystick 1 button 10",
                             "joystick 1 button 7", "joystick button 7"})
        EXPECT_TRUE(Key(name)) << name;
    for (const char* name : {"joystick 1 button 12", "joystick 1 button 13", "joystick 1 button 15",
                             "joystick 1 button 4", "joystick 1 button 11", "joystick 1 button 0"})
        EXPECT_FALSE(Key(name)) << name;
    Run("pad:0:a:0 ticks:2");
    EXPECT_FALSE(Key("joystick 1 button 14"));
}

TEST_F(MotionInput, APausePressHoldsButtonZeroForOneFrame)
{
    Launch();
    Run("pad:connect ticks:2");
    // Connecting already ran a frame that wrote this button, so those writes are dropped before
    // the press is measured.
    EngineStandInInput().keyEvents.clear();
    // Ticks render every other refresh: two refreshes are one input frame.
    Run("pad:0:pause ticks:2 ticks:2");
    // The script has no release for pause. The first frame writes 1 and the second writes 0 by
    // itself, which makes "10"; a flag that was not used up would give "11".
    EXPECT_EQ(Writes("joystick 1 button 0"), "10");
    EXPECT_EQ(Writes("joystick button 0"), "10");
}

// A system alert takes the controllers while it is up: the game reads them let go (a stick held as the alert comes
// up is released), a pause press is dropped, and once OK has taken the alert away the held controls reach it again.
TEST_F(MotionInput, WhileAnAlertIsUpTheGameReadsTheControllersLetGo)
{
    // A failed ASSERT returns from the test at once; the destructor still runs then and keeps
    // leftover alerts from taking the next test's input.
    struct Clear
    {
        ~Clear() { HostRemoveAllAlerts(); }
    } clear;
    Launch();
    Run("pad:connect pad:0:lx:0.5 pad:0:b:1 ticks:2");
    ASSERT_FLOAT_EQ(Axis(1, 0), 0.5f);
    ASSERT_TRUE(Key("joystick 1 button 13"));
    HostAlert alert;
    alert.title = "Alert";
    HostShowAlert(alert);
    EngineStandInInput().keyEvents.clear();
    // The stick and button B from before the alert are never let go by the script, so the zeros
    // below come from the alert alone.
    Run("pad:0:rx:1 pad:0:a:1 pad:0:up:1 pad:0:pause ticks:2 ticks:2");
    for (int axis = 0; axis < 4; ++axis)
        EXPECT_FLOAT_EQ(Axis(1, axis), 0.0f) << "axis " << axis;
    for (const char* name : {"joystick 1 button 13", "joystick 1 button 14", "joystick 1 button 4", "joystick button 14"})
        EXPECT_FALSE(Key(name)) << name;
    // Releases may still be written while the alert is up, so the check looks for a missing "1"
    // and not for an empty string.
    EXPECT_EQ(Writes("joystick 1 button 0").find('1'), std::string::npos) << "the pause press is the alert's";
    ASSERT_TRUE(HostDismissFrontAlert());
    EngineStandInInput().keyEvents.clear();
    Run("ticks:2 ticks:2");
    // These controls return without new events, since they are still held: the left stick from
    // before the alert, the right stick, A and up from during it. Pause is a single press and not
    // a held state, so it does not come back.
    EXPECT_FLOAT_EQ(Axis(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(Axis(1, 2), 1.0f);
    for (const char* name : {"joystick 1 button 13", "joystick 1 button 14", "joystick 1 button 4"})
        EXPECT_TRUE(Key(name)) << name;
    EXPECT_EQ(Writes("joystick 1 button 0").find('1'), std::string::npos) << "a press made under the alert stays dropped";
}

namespace
{
// Counts Cancel and ignores every other call, so the count shows that Escape arrived as Cancel.
class EscapeField final : public HostTextInputClient
{
public:
    int cancels = 0;
    void InsertText(const std::string&) override {}
    void DeleteBackward() override {}
    void ReturnKey() override {}
    void DoneButton() override {}
    void CancelButton() override { ++cancels; }
};
} // namespace

// The host's Escape outside a text field and an alert is the back key, "escape" (27): down for one input frame,
// then let go; two presses within one frame are one press. The text being edited takes it as the keyboard's
// Cancel, an alert that is up as its button, and the game then sees no back key.
TEST_F(MotionInput, EscapeIsTheBackKeyForOneFrameUnlessATextFieldOrAnAlertTakesIt)
{
    struct Clear
    {
        ~Clear() { HostRemoveAllAlerts(); }
    } clear;
    Launch();
    const std::string down = "SetKeyPressed(27,true)", up = "SetKeyPressed(27,false)";
    Trace().clear();
    // One input frame only: the press has been sent and its release waits for the next frame.
    Run("keyboard:escape ticks:2");
    EXPECT_EQ(Count(down), 1);
    EXPECT_EQ(Count(up), 0) << "held through the frame of its press";
    Run("ticks:2 ticks:2");
    EXPECT_EQ(Count(down), 1);
    EXPECT_EQ(Count(up), 1);
    EXPECT_LT(IndexOf(down), IndexOf(up));

    Trace().clear();
    // Three frames follow, enough for a second press to show up late if it had been queued instead
    // of merged.
    Run("keyboard:escape keyboard:escape ticks:2 ticks:2 ticks:2");
    EXPECT_EQ(Count(down), 1) << "two presses in one frame";
    EXPECT_EQ(Count(up), 1);

    EscapeField field;
    HostBecomeFirstResponder(&field);
    Trace().clear();
    Run("keyboard:escape ticks:2 ticks:2");
    // The host was given this local object's address, so it has to resign before the test ends. It
    // also has to do so here, so that the next Escape finds the alert and not the field.
    HostResignFirstResponder(&field);
    EXPECT_EQ(field.cancels, 1);
    int dismissed = 0;
    HostAlert alert;
    alert.title = "Alert";
    alert.dismissed = [&dismissed] { ++dismissed; };
    HostShowAlert(alert);
    Run("keyboard:escape ticks:2 ticks:2");
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(HostFrontAlert(), nullptr);
    // The trace was last cleared before the field's Escape, so this one count covers both presses.
    EXPECT_EQ(Count(down), 0) << "the field's and the alert's Escape are no back key";
}

// A controller's confirm button (A) acts as the alert's button: a press begun under the alert dismisses the
// front alert when it is let go, one alert a press, and the game never sees that press; a press held from
// before the alert came up, and the other buttons, dismiss nothing.
TEST_F(MotionInput, TheConfirmButtonPressedAndLetGoUnderAnAlertDismissesIt)
{
    struct Clear
    {
        ~Clear() { HostRemoveAllAlerts(); }
    } clear;
    Launch();
    // A goes down before the alerts exist, which makes its later release one that must not dismiss
    // them.
    Run("pad:connect pad:0:a:1 ticks:2");
    ASSERT_TRUE(Key("joystick 1 button 14"));
    std::vector<std::string> titles;
    for (const char* title : {"first", "second"})
    {
        HostAlert alert;
        alert.title = title;
        // The title pointer is captured by value because the loop variable changes; the list is
        // captured by reference so that the order of dismissal can be read below. The alert shown
        // first is the front one.
        alert.dismissed = [&titles, title] { titles.push_back(title); };
        HostShowAlert(alert);
    }
    EngineStandInInput().keyEvents.clear();
    // Lets go of the old A press first, then presses and releases B, X and Y, with ticks between
    // so that the presses and releases are seen in separate frames.
    Run("pad:0:a:0 ticks:2 pad:0:b:1 ticks:2 pad:0:b:0 pad:0:x:1 pad:0:y:1 ticks:2 pad:0:x:0 pad:0:y:0 ticks:2");
    EXPECT_TRUE(titles.empty()) << "a press held from before the alert, and the other buttons, dismiss nothing";
    Run("pad:0:a:1 ticks:2");
    EXPECT_TRUE(titles.empty()) << "the alert goes when the button is let go";
    Run("pad:0:a:0 ticks:2");
    EXPECT_EQ(titles, (std::vector<std::string>{"first"}));
    Run("pad:0:a:1 ticks:2 pad:0:a:0 ticks:2");
    EXPECT_EQ(titles, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(HostFrontAlert(), nullptr);
    // Key events were cleared after the first A press, so a "1" here could only come from presses
    // made under the alerts.
    EXPECT_EQ(Writes("joystick 1 button 14").find('1'), std::string::npos) << "the alert's presses reach no game";
    // With no alert up the button is the game's again.
    Run("pad:0:a:1 ticks:2");
    EXPECT_TRUE(Key("joystick 1 button 14"));
}

TEST_F(MotionInput, ABasicGamepadLeavesTheSecondStickAndTheTriggersUntouched)
{
    Launch();
    // The direction pad stands in for the left stick on a basic pad, with y inverted as for a
    // stick: dy of -1 gives 1 on axis 1.
    Run("pad:connect:basic pad:0:dx:1 pad:0:dy:-1 pad:0:x:1 pad:0:r1:1 ticks:2");
    EXPECT_FLOAT_EQ(Axis(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(Axis(1, 1), 1.0f);
    EXPECT_EQ(Axis(1, 2), -99.0f) << "never written";
    EXPECT_EQ(Axis(1, 3), -99.0f);
    EXPECT_TRUE(Key("joystick 1 button 15"));
    EXPECT_TRUE(Key("joystick 1 button 9"));
    // An empty string means that not even a release was written, so values from elsewhere would
    // stay as they are.
    EXPECT_EQ(Writes("joystick 1 button 10"), "");
    EXPECT_EQ(Writes("joystick 1 button 11"), "");
}

TEST_F(MotionInput, TwoControllersWriteTheAnyJoystickKeysInTurn)
{
    Launch();
    Run("pad:connect pad:connect pad:0:y:1 ticks:2");
    EngineStandInInput().keyEvents.clear();
    // Four ticks are two input frames, hence two writes per numbered button and four for the
    // shared one. The last writer wins: after each frame "joystick button 12" holds controller 2's
    // 0, although controller 1's button is still down.
    Run("ticks:4");
    EXPECT_EQ(Writes("joystick 1 button 12"), "11");
    EXPECT_EQ(Writes("joystick 2 button 12"), "00");
    EXPECT_EQ(Writes("joystick button 12"), "1010") << "controller 1's state, then controller 2's, each frame";
}

TEST_F(MotionInput, ControllersFromTheTwelfthJoystickOnHaveNoKeysAndTheFifthNoPauseFlag)
{
    Launch();
    for (int i = 0; i < 12; ++i)
        Run("pad:connect");
    // Pad 4 is joystick 5 and pad 11 is joystick 12. The connects ran without ticks, so this is
    // the first input frame, and joystick 5's button 0 is written exactly once.
    Run("pad:4:pause pad:11:a:1 ticks:2");
    EXPECT_EQ(Writes("joystick 5 button 0"), "0") << "no pause flag past the fourth";
    EXPECT_FALSE(Key("joystick 12 button 14"));
    EXPECT_NE(Writes("0"), "") << "joystick 12's names have no code: key 0";
}

TEST_F(MotionInput, TheLocationDelegateWritesFixesAndHeadingsTurnedByOrientation)
{
    Launch();
    // A reference, so the checks further down read the status as the delegate calls change it.
    const LocationServiceState& state = GetLocationServiceState();
    EXPECT_EQ(state.locationStatus, 0);
    EXPECT_EQ(state.headingStatus, 0);
    EXPECT_EQ(state.desiredAccuracy, 1000.0);
    EXPECT_EQ(state.distanceFilter, 500.0f);
    LocationServiceDelegate delegate;
    HostLocationFix fix;
    fix.timestamp = 1.5e9;
    // 52.5 and 13.25 are exact in binary, so the stored floats can be compared for equality.
    fix.latitude = 52.5;
    fix.longitude = 13.25;
    fix.altitude = 34;
    fix.horizontalAccuracy = 5;
    fix.verticalAccuracy = 8;
    delegate.didUpdateToLocation(fix, HostLocationFix());
    EXPECT_EQ(state.locationStatus, 2);
    EXPECT_EQ(GetLastLocation().latitude, 52.5f);
    EXPECT_EQ(GetLastLocation().longitude, 13.25f);
    EXPECT_EQ(GetLastLocation().verticalAccuracy, 8.0f);
    EXPECT_EQ(GetLastLocation().timestamp, 1.5e9);
    EXPECT_FALSE(delegate.shouldDisplayHeadingCalibration());
    // Heading 100 (magnetic) and 350 (true), raw (3, 4, 5), per orientation.
    const struct
    {
        int orientation;
        float magnetic, trueHeading, x, y;
    } cases[] = {{1, 100, 350, 3, 4}, {2, 280, 170, -3, -4}, {3, 190, 80, -4, 3}, {4, 10, 260, 4, -3}};
    for (const auto& c : cases)
    {
        Run("rotate:" + std::to_string(c.orientation));
        HostHeadingFix heading;
        heading.magneticHeading = 100;
        heading.trueHeading = 350;
        heading.x = 3, heading.y = 4, heading.z = 5;
        heading.timestamp = 7;
        delegate.didUpdateHeading(heading);
        EXPECT_FLOAT_EQ(GetLastHeading().magneticHeading, c.magnetic) << c.orientation;
        EXPECT_FLOAT_EQ(GetLastHeading().trueHeading, c.trueHeading) << c.orientation;
        EXPECT_EQ(GetLastHeading().rawX, c.x) << c.orientation;
        EXPECT_EQ(GetLastHeading().rawY, c.y) << c.orientation;
        EXPECT_EQ(GetLastHeading().rawZ, 5.0f);
    }
    EXPECT_EQ(state.headingStatus, 2);
    // One failure moves both statuses from 2 to 3, although fixes and headings arrive through
    // separate calls.
    delegate.didFailWithError();
    EXPECT_EQ(state.locationStatus, 3);
    EXPECT_EQ(state.headingStatus, 3);
}

TEST_F(MotionInput, ScriptEntriesForSensorsAndControllersAreChecked)
{
    std::vector<HostScriptEvent> events;
    std::string error;
    // Covers a missing value, text for a number, a value out of range, a bad pad index, an unknown
    // control, a button state other than 0 or 1, an unknown pad kind and a pad without a control.
    // The error is the rejected entry itself.
    for (const char* bad : {"accel:1:2", "accel:a:0:0", "accel:1000:0:0", "pad:x:a:1", "pad:0:z:1", "pad:0:a:2",
                            "pad:connect:other", "pad:0"})
    {
        EXPECT_FALSE(HostParseScript(bad, events, &error)) << bad;
        EXPECT_EQ(error, bad);
    }
    ASSERT_TRUE(HostParseScript("accel:0.5:-0.25:1 pad:connect:basic pad:3:pause pad:1:lx:-0.5", events, &error));
    // The failed calls were given the same vector, so a count of four also shows that nothing of
    // theirs is left in it. The pad index lands in count, and pad 3 parses though the script
    // connects only one pad.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].values[1], -0.25);
    EXPECT_EQ(events[1].text, "connect-basic");
    EXPECT_EQ(events[2].count, 3);
    EXPECT_EQ(events[3].values[0], -0.5);
}
