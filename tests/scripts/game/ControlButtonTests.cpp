// The on-screen buttons (their widget kind): press, hold and release with the hold time, sliding off,
// release on exit off, touches that must begin on the button, toggles, pressing by code, the up and down
// looks, the start-up checks; and the battle screen's wiring of its buttons to the hero commands. Frames
// are 0.02 s; the button's box is 100 x 100 pixels at (500, 300) of the screen.
#include "ControlsFixture.h"

namespace control_button_tests
{
using namespace controls_test;

class ControlButtonTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        Tracker();
    }
};

// Pressed in the step the finger lands (the press once, no hold in that frame); held from the next frame on,
// its hold time the sum of the frames; released in the step that finds the finger off it, the hold time
// back to 0.
TEST_F(ControlButtonTest, AFingerPressesHoldsAndSlidingOffReleases)
{
    ButtonRef button = Button("Fire", 500, 300);
    Frame();
    EXPECT_EQ(Step({Finger(1, kBegan, 520, 310)}), (Lines{"Fire pressed"}));
    EXPECT_TRUE(button->pressed);
    EXPECT_TRUE(button->justPressed);
    EXPECT_EQ(Step({Moved(1, 530, 310)}), (Lines{"Fire held 0.02 s"}));
    EXPECT_FALSE(button->justPressed);
    EXPECT_EQ(Step({Moved(1, 540, 310)}), (Lines{"Fire held 0.04 s"}));
    EXPECT_NEAR(button->holdTime, 0.04f, 1e-5);
    EXPECT_EQ(Step({Moved(1, 551, 310)}), (Lines{"Fire released"}));
    EXPECT_FALSE(button->pressed);
    EXPECT_TRUE(button->justReleased);
    EXPECT_EQ(button->holdTime, 0.0f);
    EXPECT_EQ(button->touch, nullptr);
    // Sliding back on does not press it again: the finger did not begin there.
    EXPECT_EQ(Step({Moved(1, 500, 300)}), Lines{});
}

// Without release on exit the finger may leave; only lifting it releases the button.
TEST_F(ControlButtonTest, WithoutReleaseOnExitOnlyLiftingReleases)
{
    ButtonRef button = Button("Fire", 500, 300, 100, 100, [](ButtonRef b) { b->releaseOnExit = false; });
    Frame();
    Step({Finger(1, kBegan, 500, 300)});
    EXPECT_EQ(Step({Moved(1, 700, 300)}), (Lines{"Fire held 0.02 s"}));
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(Step({Finger(1, kEnded, 700, 300)}), (Lines{"Fire released"}));
}

// A finger that lands beside the button and slides onto it presses it only when touches need not begin on it.
TEST_F(ControlButtonTest, ASlideOntoTheButtonPressesOnlyWhenTouchesNeedNotBeginThere)
{
    ButtonRef strict = Button("Strict", 500, 300);
    ButtonRef loose = Button("Loose", 500, 500, 100, 100, [](ButtonRef b) { b->requireTouchBegin = false; });
    Frame();
    Step({Finger(1, kBegan, 300, 300), Finger(2, kBegan, 300, 500)});
    EXPECT_EQ(Step({Moved(1, 500, 300), Moved(2, 500, 500)}), (Lines{"Loose pressed"}));
    EXPECT_FALSE(strict->pressed);
    EXPECT_TRUE(loose->pressed);
}

// A toggle: a tap presses it, lifting keeps it pressed, the second tap releases it.
TEST_F(ControlButtonTest, AToggleFlipsOnEachTap)
{
    ButtonRef button = Button("Mode", 500, 300, 100, 100, [](ButtonRef b) { b->toggleMode = true; });
    Frame();
    EXPECT_EQ(Step({Finger(1, kBegan, 500, 300)}), (Lines{"Mode pressed"}));
    Step({Finger(1, kEnded, 500, 300)});
    Step({});
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(Step({Finger(2, kBegan, 500, 300)}), (Lines{"Mode released"}));
    EXPECT_FALSE(button->pressed);
}

// Pressed by code: at once with the press event, held while forced even with no finger (also when touches
// are ignored), released at once by code unless a finger is still on it.
TEST_F(ControlButtonTest, PressingByCodeHoldsUntilCodeLetsGo)
{
    ButtonRef button = Button("Pad", 500, 300, 100, 100, [](ButtonRef b) { b->ignoreTouches = true; });
    Frame();
    {
        LogCapture capture;
        Call_Game_VCButtonBase_SetForcePressed_Boolean(button, true);
        EXPECT_TRUE(capture.Contains("Controls: Pad pressed"));
    }
    EXPECT_TRUE(button->pressed);
    EXPECT_EQ(Step({}), (Lines{"Pad held 0.02 s"}));
    EXPECT_EQ(Step({}), (Lines{"Pad held 0.04 s"}));
    {
        LogCapture capture;
        Call_Game_VCButtonBase_SetForcePressed_Boolean(button, false);
        EXPECT_TRUE(capture.Contains("Controls: Pad released"));
    }
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(button->holdTime, 0.0f);

    // A touch button pressed by code while a finger is on it stays pressed when code lets go.
    ButtonRef touched = Button("Touched", 500, 500);
    Frame();
    Step({Finger(3, kBegan, 500, 500)});
    Call_Game_VCButtonBase_SetForcePressed_Boolean(touched, true);
    Step({Moved(3, 500, 500)});
    Call_Game_VCButtonBase_SetForcePressed_Boolean(touched, false);
    EXPECT_TRUE(touched->pressed);
    Call_Game_VCButtonBase_ForceRelease(touched);
    EXPECT_FALSE(touched->pressed);
}

// The looks (on objects of their own; the box is the button's): the up look shows until the press, the
// down look while pressed.
TEST_F(ControlButtonTest, TheUpAndDownLooksShowTheState)
{
    GameObject& up = Place("Up", V3{0, 0, 0});
    GameObject& down = Place("Down", V3{0, 0, 0});
    Button("Fire", 500, 300, 100, 100, [&](ButtonRef b) {
        b->colliderObject = b->upObject;
        b->upObject = G(up);
        b->downObject = G(down);
    });
    auto* upLook = Wrap<Game_Widget_t>(AddScript(up, "AtlasSprite"));
    auto* downLook = Wrap<Game_Widget_t>(AddScript(down, "AtlasSprite"));
    auto enabled = [](void* widget) { return Call_VornaEngine_Behaviour_get_enabled(static_cast<VornaEngine_Behaviour_t*>(widget)); };
    Frame();
    EXPECT_TRUE(enabled(upLook));
    EXPECT_FALSE(enabled(downLook));
    Step({Finger(1, kBegan, 500, 300)});
    EXPECT_FALSE(enabled(upLook));
    EXPECT_TRUE(enabled(downLook));
    Step({Finger(1, kEnded, 500, 300)});
    EXPECT_TRUE(enabled(upLook));
    EXPECT_FALSE(enabled(downLook));
}

// Start-up: a button whose collider object has no collider is removed; one with neither look uses its
// own object, warned.
TEST_F(ControlButtonTest, AButtonWithoutColliderIsRemovedAndOneWithoutLooksUsesItsObject)
{
    GameObject& bare = Place("Bare", V3{0, 0, 0});
    AddScript(bare, "VCButtonWidget", -200);
    ButtonRef plain = Button("Plain", 500, 300, 100, 100, [](ButtonRef b) { b->upObject = nullptr; });
    LogCapture capture;
    Frame();
    EXPECT_EQ(capture.Count("VCButton: the button's collider object has no collider; it is removed"), 1);
    EXPECT_EQ(capture.Count("VCButton: the button has no up and no down object; its own object shows its state"), 2);
    EXPECT_FALSE(IsLiveObject(&bare));
    EXPECT_TRUE(Alive(plain));
    EXPECT_EQ(&ObjectOf(Call_VornaEngine_GameObject_get_transform(plain->upObject)), &ObjectOf(plain));
    EXPECT_EQ(Call_Game_VCButtonBase_GetInstance_String(Str("Plain")), plain);
}

} // namespace control_button_tests
