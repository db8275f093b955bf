// The direction pads and the control monitors: the opposite of each direction; a button pad linked to a
// joystick that follows its axes (diagonals set two flags, a disabled axis none) and presses its buttons by
// code, once as a direction starts and once as it ends, though they ignore touches; a pad of its own buttons;
// the start-up warnings; the name registry; the monitors' copies and their removal without a source. Frames
// are 0.02 s; the joystick's box is 100 x 100 pixels at (200, 200) with a range of 50.
#include "ControlsFixture.h"

namespace direction_pad_tests
{
using namespace controls_test;

constexpr int32_t kNone = 0, kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

class DirectionPadTest : public ControlsTest
{
protected:
    using Pad = Game_VCDirectionPadButtons_t;
    // A pad with the four buttons (left, right, up, down) in a row at y 600, linked to the joystick when
    // one is given; it starts in the next frame, after the controls it reads.
    template <typename Configure>
    Pad* ButtonPad(JoystickRef stick, Configure configure)
    {
        ButtonRef left = m_LeftButton = Button("Left", 600, 600, 60, 60);
        ButtonRef right = Button("Right", 700, 600, 60, 60);
        ButtonRef up = Button("Up", 800, 600, 60, 60);
        ButtonRef down = Button("Down", 900, 600, 60, 60);
        GameObject& holder = Place("Pad", V3{0, 0, 0});
        Pad* pad = Wrap<Pad>(AddScript(holder, "VCDirectionPadButtons", -100));
        pad->controlName = Str("Pad");
        pad->joystick = stick;
        pad->leftObject = OwnerOf(left);
        pad->rightObject = OwnerOf(right);
        pad->upObject = OwnerOf(up);
        pad->downObject = OwnerOf(down);
        configure(pad);
        m_PadHolder = &holder;
        return pad;
    }
    Pad* ButtonPad(JoystickRef stick)
    {
        return ButtonPad(stick, [](Pad*) {});
    }
    static VornaEngine_GameObject_t* OwnerOf(void* component) { return Call_VornaEngine_Component_get_gameObject(static_cast<VornaEngine_Component_t*>(component)); }
    // The press and release lines of a frame (a held button also reports its hold time).
    Lines Changes(std::vector<Touch> touches)
    {
        Lines changes;
        for (const std::string& line : Step(std::move(touches)))
            if (line.find(" held ") == std::string::npos)
                changes.push_back(line);
        return changes;
    }
    static int Flags(Pad* pad) { return pad->pressedFlags; }
    static bool IsPressed(Pad* pad, int32_t d) { return Call_Game_VCDirectionPad_IsPressed_Game_VCDirection(pad, d); }
    JoystickRef Stick()
    {
        return Joystick("Stick", 200, 200, 100, 100, [](JoystickRef s) { s->measureFromCenter = true; });
    }

    GameObject* m_PadHolder = nullptr;
    ButtonRef m_LeftButton = nullptr;
};

TEST_F(DirectionPadTest, EachDirectionHasItsOppositeAndEveryOtherValueNone)
{
    const std::pair<int32_t, int32_t> table[] = {{kUp, kDown}, {kDown, kUp}, {kLeft, kRight}, {kRight, kLeft}, {kNone, kNone}, {3, kNone}, {16, kNone}};
    for (const auto& [direction, opposite] : table)
        EXPECT_EQ(Call_Game_VCDirectionPad_Opposite_Game_VCDirection(direction), opposite) << direction;
}

// Pushed to the upper right beyond the dead zones: Right and Up, each button pressed once; the push held
// changes nothing; the release clears both and releases both buttons. A push left presses the left button,
// which ignores touches.
TEST_F(DirectionPadTest, ALinkedPadFollowsTheJoystickAndPressesItsButtonsByCode)
{
    Tracker();
    JoystickRef stick = Joystick("Stick", 200, 200, 100, 100, [](JoystickRef s) {
        s->measureFromCenter = true;
        s->deadZone = V2{0.2f, 0.2f};
    });
    Pad* pad = ButtonPad(stick);
    Step({});
    EXPECT_EQ(Flags(pad), 0);
    EXPECT_TRUE(IsPressed(pad, kNone));
    EXPECT_TRUE(pad->leftButton->ignoreTouches);

    // Inside the dead zone (5 of 50 pixels): nothing yet.
    EXPECT_EQ(Changes({Finger(1, kBegan, 200, 200)}), Lines{});
    EXPECT_EQ(Changes({Moved(1, 205, 205)}), Lines{});
    EXPECT_EQ(Flags(pad), 0);
    EXPECT_EQ(Changes({Moved(1, 230, 230)}), (Lines{"Right pressed", "Up pressed"}));
    EXPECT_EQ(Flags(pad), kRight | kUp);
    EXPECT_TRUE(Call_Game_VCDirectionPad_get_Right(pad));
    EXPECT_TRUE(Call_Game_VCDirectionPad_get_Up(pad));
    EXPECT_FALSE(IsPressed(pad, kNone));
    EXPECT_TRUE(IsPressed(pad, kLeft | kUp));
    EXPECT_FALSE(IsPressed(pad, kLeft | kDown));
    EXPECT_EQ(Changes({Moved(1, 235, 232)}), Lines{});
    EXPECT_EQ(Changes({Finger(1, kEnded, 235, 232)}), (Lines{"Right released", "Up released"}));
    EXPECT_EQ(Flags(pad), 0);

    EXPECT_EQ(Changes({Finger(2, kBegan, 200, 200)}), Lines{});
    EXPECT_EQ(Changes({Moved(2, 170, 200)}), (Lines{"Left pressed"}));
    EXPECT_TRUE(pad->leftButton->pressed);
    EXPECT_EQ(Flags(pad), kLeft);
    // A touch on the left button itself does nothing more: it ignores touches.
    EXPECT_EQ(Changes({Moved(2, 170, 200), Finger(3, kBegan, 600, 600)}), Lines{});
}

TEST_F(DirectionPadTest, ADisabledAxisGivesNoDirections)
{
    Tracker();
    JoystickRef stick = Stick();
    Pad* pad = ButtonPad(stick, [](Pad* p) { p->horizontalEnabled = false; });
    Step({});
    Step({Finger(1, kBegan, 200, 200)});
    EXPECT_EQ(Changes({Moved(1, 160, 240)}), (Lines{"Up pressed"}));
    EXPECT_EQ(Flags(pad), kUp);
    EXPECT_EQ(Changes({Moved(1, 240, 160)}), (Lines{"Up released", "Down pressed"}));
    EXPECT_EQ(Flags(pad), kDown);
}

TEST_F(DirectionPadTest, SettingADirectionSilentlyAndThenTheSameWayChangesNoButton)
{
    Tracker();
    JoystickRef stick = Stick();
    Pad* pad = ButtonPad(stick);
    Step({});
    Call_Game_VCDirectionPad_SetPressedSilently_Game_VCDirection_Boolean(pad, kDown, true);
    EXPECT_EQ(Flags(pad), kDown);
    EXPECT_FALSE(pad->downButton->pressed);
    LogCapture capture;
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(pad, kDown, true);
    EXPECT_FALSE(pad->downButton->pressed);
    EXPECT_FALSE(capture.Contains("Controls: Down pressed"));
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(pad, kDown, false);
    EXPECT_EQ(Flags(pad), 0);
    // From clear, the change reaches the button: pressed by code, then released.
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(pad, kDown, true);
    EXPECT_TRUE(capture.Contains("Controls: Down pressed"));
    EXPECT_TRUE(pad->downButton->pressed);
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(pad, kDown, false);
    EXPECT_TRUE(capture.Contains("Controls: Down released"));
    EXPECT_FALSE(pad->downButton->pressed);
}

// Without a joystick the pad reads its buttons: a finger on the left one is Left, one on the down one Down.
TEST_F(DirectionPadTest, APadOfItsOwnButtonsSetsTheDirectionsOfThePressedOnes)
{
    Tracker();
    Pad* pad = ButtonPad(nullptr);
    Step({});
    EXPECT_FALSE(pad->leftButton->ignoreTouches);
    Step({Finger(1, kBegan, 600, 600)});
    EXPECT_EQ(Flags(pad), kLeft);
    Step({Moved(1, 600, 600), Finger(2, kBegan, 900, 600)});
    EXPECT_EQ(Flags(pad), kLeft | kDown);
    Step({Finger(1, kEnded, 600, 600), Moved(2, 900, 600)});
    EXPECT_EQ(Flags(pad), kDown);
    EXPECT_EQ(Call_Game_VCDirectionPad_GetInstance_String(Str("Pad")), reinterpret_cast<Game_VCDirectionPad_t*>(pad));
    EXPECT_EQ(Call_Game_VCDirectionPad_get_IsJoystickLinked(pad), false);
}

// A pad whose joystick measures from the touch-down point, whose buttons take touches, in a scene without
// a tracker: the tracker's warning, the joystick's, then one per button, left, right, down and up.
TEST_F(DirectionPadTest, StartUpWarnsOfTheMissingTrackerTheJoystickAndEachButtonThatTookTouches)
{
    JoystickRef stick = Joystick("Stick", 200, 200);
    Step({});
    Pad* pad = ButtonPad(stick);
    LogCapture capture;
    Frame();
    std::vector<std::string> warnings;
    for (const auto& line : capture.Lines())
        if (line.text.rfind("VCDirectionPad", 0) == 0 || line.text.rfind("The scene has no touch tracker", 0) == 0)
            warnings.push_back(line.text.substr(0, line.text.find('\n')));
    const std::vector<std::string> expected = {
        "VCDirectionPad: the linked joystick does not measure from its centre; its directions start off the touch-down point",
        "VCDirectionPadButtons: the left button took touches; a pad linked to a joystick only shows them, so it now ignores touches",
        "VCDirectionPadButtons: the right button took touches; a pad linked to a joystick only shows them, so it now ignores touches",
        "VCDirectionPadButtons: the down button took touches; a pad linked to a joystick only shows them, so it now ignores touches",
        "VCDirectionPadButtons: the up button took touches; a pad linked to a joystick only shows them, so it now ignores touches",
    };
    EXPECT_EQ(warnings, expected);
    EXPECT_TRUE(pad->upButton->ignoreTouches);
}

TEST_F(DirectionPadTest, MonitorsCopyTheirSourcesEveryFrameAndGoWithoutOne)
{
    Tracker();
    JoystickRef stick = Stick();
    Pad* pad = ButtonPad(stick);
    auto* stickMonitor = Wrap<Game_VCJoystickMonitor_t>(AddScript(Place("StickWatch", V3{0, 0, 0}), "VCJoystickMonitor"));
    stickMonitor->joystick = stick;
    auto* buttonMonitor = Wrap<Game_VCButtonMonitor_t>(AddScript(Place("ButtonWatch", V3{0, 0, 0}), "VCButtonMonitor"));
    buttonMonitor->button = m_LeftButton;
    // The pad's monitor finds the pad on its own object.
    auto* padMonitor = Wrap<Game_VCDirectionPadMonitor_t>(AddScript(*m_PadHolder, "VCDirectionPadMonitor"));
    Step({});
    EXPECT_EQ(padMonitor->pad, reinterpret_cast<Game_VCDirectionPad_t*>(pad));
    Step({Finger(1, kBegan, 200, 200)});
    Step({Moved(1, 180, 240)});
    // 20 left and 40 up of 50: axes -0.4 and 0.8.
    EXPECT_NEAR(stickMonitor->AxisX, -0.4f, 1e-5f);
    EXPECT_NEAR(stickMonitor->AxisY, 0.8f, 1e-5f);
    EXPECT_NEAR(stickMonitor->RawAxisX, -0.4f, 1e-5f);
    EXPECT_NEAR(stickMonitor->RawAxisY, 0.8f, 1e-5f);
    EXPECT_TRUE(padMonitor->left);
    EXPECT_TRUE(padMonitor->up);
    EXPECT_FALSE(padMonitor->right);
    EXPECT_FALSE(padMonitor->down);
    Step({Moved(1, 180, 240)});
    EXPECT_TRUE(buttonMonitor->pressed);
    EXPECT_TRUE(buttonMonitor->forcePressed);
    EXPECT_GT(buttonMonitor->holdTime, 0.0f);

    // Monitors with nothing to watch remove their object with their errors.
    const std::pair<const char*, const char*> kinds[] = {
        {"VCJoystickMonitor", "VCJoystickMonitor: there is no joystick to watch; the monitor is removed"},
        {"VCButtonMonitor", "VCButtonMonitor: there is no button to watch; the monitor is removed"},
        {"VCDirectionPadMonitor", "VCDirectionPadMonitor: there is no direction pad to watch; the monitor is removed"},
    };
    for (const auto& [kind, error] : kinds)
    {
        GameObject& lonely = Place("Lonely", V3{0, 0, 0});
        auto* monitor = AddScript(lonely, kind);
        VornaEngine_GameObject_t* holder = OwnerOf(Wrap<VornaEngine_Component_t>(monitor));
        LogCapture capture;
        Step({Moved(1, 180, 240)});
        EXPECT_TRUE(capture.Contains(error)) << kind;
        Step({Moved(1, 180, 240)});
        EXPECT_FALSE(Alive(holder)) << kind;
    }
}

} // namespace direction_pad_tests
