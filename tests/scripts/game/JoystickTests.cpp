// The analog joystick (its widget kind): a captured finger's offset from the touch-down point clamped to
// the range, the knob moved sideways only, the axis values with dead and full zones, the release, the
// taps and their double-tap event, the start-up errors, the name registry, exclusive touches, release when
// outside and the show/hide rule. Frames are 0.02 s; the joystick's box is 100 x 100 pixels at (200, 200).
#include <cmath>

#include "ControlsFixture.h"

namespace joystick_tests
{
using namespace controls_test;

class JoystickTest : public ControlsTest
{
protected:
    float AxisX(JoystickRef s) { return Call_Game_VCAnalogJoystickBase_get_AxisX(s); }
    float AxisY(JoystickRef s) { return Call_Game_VCAnalogJoystickBase_get_AxisY(s); }
};

// A drag of 80 pixels at 45 degrees with a range of 50: the offset is clamped to (35.36, 35.36), both axes
// read about 0.707, the magnitude about 1; the knob goes 35.36 to the right and stays at height 0. The
// lifted finger puts the knob back and zeroes the offset.
TEST_F(JoystickTest, ADiagonalDragIsClampedToTheRangeAndMovesTheKnobSideways)
{
    Tracker();
    JoystickRef stick = Joystick("Stick", 200, 200);
    Frame();
    const V3 rest = KnobAt(stick);
    Step({Finger(1, kBegan, 190, 195)});
    EXPECT_TRUE(Call_Game_VCAnalogJoystickBase_get_IsTouching(stick));
    EXPECT_FLOAT_EQ(stick->screenOrigin.x, 190);
    EXPECT_FLOAT_EQ(stick->screenOrigin.y, 195);
    const float d = 80.0f / std::sqrt(2.0f);
    Step({Moved(1, 190 + d, 195 + d)});
    const float c = 50.0f / std::sqrt(2.0f);
    EXPECT_NEAR(stick->rawOffset.x, c, 1e-3);
    EXPECT_NEAR(stick->rawOffset.y, c, 1e-3);
    EXPECT_NEAR(AxisX(stick), 0.7071f, 1e-4);
    EXPECT_NEAR(AxisY(stick), 0.7071f, 1e-4);
    EXPECT_NEAR(Call_Game_VCAnalogJoystickBase_get_MagnitudeSqr(stick), 1.0f, 1e-4);
    EXPECT_NEAR(Call_Game_VCAnalogJoystickBase_get_AngleDegrees(stick), 45.0f, 1e-3);
    EXPECT_NEAR(KnobAt(stick).x, rest.x + 35.355f, 1e-2);
    EXPECT_FLOAT_EQ(KnobAt(stick).y, 0.0f);

    // Straight up, inside the range: the y axis reads it, the knob still stays at height 0.
    Step({Moved(1, 190, 195 + 40)});
    EXPECT_NEAR(AxisY(stick), 0.8f, 1e-5);
    EXPECT_NEAR(AxisX(stick), 0.0f, 1e-5);
    EXPECT_NEAR(Call_Game_VCAnalogJoystickBase_get_AngleDegrees(stick), 90.0f, 1e-3);
    EXPECT_NEAR(KnobAt(stick).x, rest.x, 1e-4);
    EXPECT_FLOAT_EQ(KnobAt(stick).y, 0.0f);

    Step({Finger(1, kEnded, 190, 235)});
    Step({});
    EXPECT_FALSE(Call_Game_VCAnalogJoystickBase_get_IsTouching(stick));
    EXPECT_EQ(stick->capturedTouch, nullptr);
    EXPECT_FLOAT_EQ(stick->rawOffset.y, 0.0f);
    EXPECT_NEAR(KnobAt(stick).x, rest.x, 1e-4);
    EXPECT_NEAR(KnobAt(stick).y, rest.y, 1e-4);
}

// A finger that lands beside the joystick is not captured, nor one that slides onto it.
TEST_F(JoystickTest, OnlyAFingerThatBeginsOnTheJoystickIsCaptured)
{
    Tracker();
    JoystickRef stick = Joystick("Stick", 200, 200);
    Frame();
    Step({Finger(1, kBegan, 300, 200)});
    Step({Moved(1, 200, 200)});
    EXPECT_FALSE(Call_Game_VCAnalogJoystickBase_get_IsTouching(stick));
    Step({Moved(1, 200, 200), Finger(2, kBegan, 249, 151)});
    EXPECT_TRUE(Call_Game_VCAnalogJoystickBase_get_IsTouching(stick));
    EXPECT_EQ(stick->capturedTouch->fingerId, 2);
}

// The zones: with dead 0.2 and full 0.8 an offset of half the range reads 0.5, a tenth 0, nine tenths 1;
// the defaults read the raw value.
TEST_F(JoystickTest, TheDeadAndFullZonesMapTheAxes)
{
    const struct
    {
        float value, dead, full, expected;
    } cases[] = {{0.5f, 0.2f, 0.8f, 0.5f}, {0.1f, 0.2f, 0.8f, 0.0f}, {0.9f, 0.2f, 0.8f, 1.0f}, {-0.5f, 0.2f, 0.8f, -0.5f},
                 {-0.9f, 0.2f, 0.8f, -1.0f}, {0.35f, 0.0f, 1.0f, 0.35f}, {0.2f, 0.2f, 0.8f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Call_Game_VCAnalogJoystickBase_ApplyZones_Single_Single_Single(c.value, c.dead, c.full), c.expected, 1e-6) << c.value;

    Tracker();
    JoystickRef stick = Joystick("Stick", 200, 200, 100, 100, [](JoystickRef s) {
        s->deadZone = V2{0.2f, 0.2f};
        s->fullZone = V2{0.8f, 0.8f};
    });
    Frame();
    Step({Finger(1, kBegan, 200, 200)});
    Step({Moved(1, 225, 195)});
    EXPECT_NEAR(AxisX(stick), 0.5f, 1e-5);
    EXPECT_NEAR(AxisY(stick), 0.0f, 1e-5);
    EXPECT_NEAR(Call_Game_VCAnalogJoystickBase_get_RawAxisY(stick), -0.1f, 1e-5);
}

// Taps at 0, 0.14, 0.16 and 0.18 s raise the event on the second and the fourth; 0.26 s after the first, a
// tap starts a new window and counts 1.
TEST_F(JoystickTest, EverySecondTapInsideTheWindowRaisesTheDoubleTap)
{
    Tracker();
    JoystickRef stick = Joystick("Stick", 200, 200);
    ListenForDoubleTaps(stick);
    Frame();
    Lines said;
    auto add = [&](Lines lines) { said.insert(said.end(), lines.begin(), lines.end()); };
    add(Step({Finger(1, kBegan, 200, 200)}));   // 0.00
    EXPECT_EQ(Call_Game_VCAnalogJoystickBase_get_TapCount(stick), 1);
    add(Step({Finger(1, kEnded, 200, 200)}));   // 0.02
    for (int i = 0; i < 5; ++i)
        add(Step({}));                           // 0.04 - 0.12
    add(Step({Finger(2, kBegan, 200, 200)}));   // 0.14
    EXPECT_EQ(said, (Lines{"joystick double tap, tap count 2"}));
    add(Step({Finger(2, kEnded, 200, 200), Finger(3, kBegan, 200, 200)}));   // 0.16
    EXPECT_EQ(Call_Game_VCAnalogJoystickBase_get_TapCount(stick), 3);
    add(Step({Finger(3, kEnded, 200, 200), Finger(4, kBegan, 200, 200)}));   // 0.18
    EXPECT_EQ(said, (Lines{"joystick double tap, tap count 2", "joystick double tap, tap count 4"}));
    add(Step({Finger(4, kEnded, 200, 200)}));   // 0.20
    for (int i = 0; i < 2; ++i)
        add(Step({}));                           // 0.22, 0.24
    add(Step({Finger(5, kBegan, 200, 200)}));   // 0.26
    EXPECT_EQ(Call_Game_VCAnalogJoystickBase_get_TapCount(stick), 1);
    EXPECT_EQ(said.size(), 2u);
}

// Start-up errors remove the whole object: no knob, or a full zone not above the dead zone.
TEST_F(JoystickTest, AJoystickWithoutKnobOrWithEmptyZonesIsRemovedAtStart)
{
    Tracker();
    JoystickRef noKnob = Joystick("No knob", 200, 200, 100, 100, [](JoystickRef s) { s->knob = nullptr; });
    JoystickRef flat = Joystick("Flat", 400, 200, 100, 100, [](JoystickRef s) {
        s->deadZone = V2{0.3f, 0.0f};
        s->fullZone = V2{0.3f, 1.0f};
    });
    JoystickRef fine = Joystick("Fine", 600, 200);
    LogCapture capture;
    Frame();
    EXPECT_EQ(capture.Count("VCAnalogJoystick: the joystick has no knob; it is removed"), 1);
    EXPECT_EQ(capture.Count("VCAnalogJoystick: the full zone must lie above the dead zone on both axes; the joystick is removed"), 1);
    EXPECT_FALSE(Alive(noKnob));
    EXPECT_FALSE(Alive(flat));
    EXPECT_TRUE(Alive(fine));
}

// Two joysticks of one name: the second takes the name with the suffix, warned; the name finds the first.
// A joystick without a tracker in the scene adds one, warned.
TEST_F(JoystickTest, NamesAreRegisteredOnceAndAMissingTrackerIsAdded)
{
    JoystickRef first = Joystick("One", 200, 200, 100, 100, [](JoystickRef s) { s->controlName = game::Text("Move"); });
    JoystickRef second = Joystick("Two", 400, 200, 100, 100, [](JoystickRef s) { s->controlName = game::Text("Move"); });
    LogCapture capture;
    Frame();
    EXPECT_EQ(capture.Count("The scene has no touch tracker; one is added to the control's object"), 1);
    EXPECT_NE(Call_Game_VCTouchTracker_get_Instance(), nullptr);
    EXPECT_EQ(capture.Count("A control of that name is registered already; this one is renamed Move+"), 1);
    EXPECT_EQ(Call_Game_VCAnalogJoystickBase_GetInstance_String(Str("Move")), first);
    EXPECT_EQ(Call_Game_VCAnalogJoystickBase_GetInstance_String(Str("Move+")), second);
    EXPECT_EQ(Text(second->controlName), "Move+");
    EXPECT_EQ(Call_Game_VCAnalogJoystickBase_GetInstance_String(Str("Other")), nullptr);
}

// Two overlapping exclusive joysticks: one finger drives only the one that captured it first in the frame.
TEST_F(JoystickTest, AnExclusiveTouchDrivesOneJoystickOnly)
{
    Tracker();
    auto exclusive = [](JoystickRef s) { s->exclusiveTouches = true; };
    JoystickRef a = Joystick("A", 200, 200, 100, 100, exclusive);
    JoystickRef b = Joystick("B", 220, 200, 100, 100, exclusive);
    Frame();
    Step({Finger(1, kBegan, 210, 200)});
    EXPECT_NE(Call_Game_VCAnalogJoystickBase_get_IsTouching(a), Call_Game_VCAnalogJoystickBase_get_IsTouching(b));
}

// Released when outside: the knob goes back in the step the finger leaves the box.
TEST_F(JoystickTest, ReleaseWhenOutsideLetsGoInTheStepTheFingerLeaves)
{
    Tracker();
    JoystickRef stick = Joystick("Stick", 200, 200, 100, 100, [](JoystickRef s) { s->releaseWhenOutside = true; });
    Frame();
    const V3 rest = KnobAt(stick);
    Step({Finger(1, kBegan, 200, 200)});
    Step({Moved(1, 240, 200)});
    EXPECT_NEAR(KnobAt(stick).x, rest.x + 40, 1e-3);
    Step({Moved(1, 260, 200)});
    EXPECT_FALSE(Call_Game_VCAnalogJoystickBase_get_IsTouching(stick));
    EXPECT_NEAR(KnobAt(stick).x, rest.x, 1e-4);
    EXPECT_FLOAT_EQ(stick->rawOffset.x, 0);
}

// Not always visible: the widgets under the base part and the knob's own show in the step that captures a
// finger and hide in the step that lets it go; a hidden knob stays hidden while the rest shows. (The looks
// stand apart from the box, whose hit test a panel made for them would change.)
TEST_F(JoystickTest, AJoystickShownOnlyWhileTouchedShowsAndHidesItsWidgets)
{
    Tracker();
    GameObject& base = Place("Base", V3{0, 0, 0});
    GameObject& look = Place("Look", V3{0, 0, 0});
    look.GetTransform().SetParent(&base.GetTransform());
    GameObject& knob = Place("Knob look", V3{0, 0, 0});
    JoystickRef stick = Joystick("Stick", 200, 200, 100, 100, [&](JoystickRef s) {
        s->alwaysVisible = false;
        s->basePart = G(base);
        s->knob = G(knob);
    });
    auto* baseLook = Wrap<Game_Widget_t>(AddScript(look, "AtlasSprite"));
    auto* knobLook = Wrap<Game_Widget_t>(AddScript(knob, "AtlasSprite"));
    auto enabled = [](void* widget) { return Call_VornaEngine_Behaviour_get_enabled(static_cast<VornaEngine_Behaviour_t*>(widget)); };
    Frame();
    EXPECT_FALSE(enabled(baseLook));
    EXPECT_FALSE(enabled(knobLook));
    Step({Finger(1, kBegan, 200, 200)});
    EXPECT_TRUE(enabled(baseLook));
    EXPECT_TRUE(enabled(knobLook));
    Step({Finger(1, kEnded, 200, 200)});
    Step({});
    EXPECT_FALSE(enabled(baseLook));
    EXPECT_FALSE(enabled(knobLook));

    stick->hideKnob = true;
    Step({Finger(2, kBegan, 200, 200)});
    EXPECT_TRUE(enabled(baseLook));
    EXPECT_FALSE(enabled(knobLook));
}

} // namespace joystick_tests
