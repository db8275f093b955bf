// The GUI-texture kinds of the joystick and the button on the 1024 x 768 screen of the controls' tests.
// A GUI texture's position is its centre in viewport units (fractions of the screen from the bottom left)
// and its size here its pixel inset (the transform's scale 0), so a texture of w x h pixels at (u, v) covers
// x from 1024 u - w / 2 and y from 768 v - h / 2. Without a collider a control's hit area is that rectangle
// scaled about its centre by hitRectScale, its left and bottom edges inside, its right and top edges outside;
// the joystick's knob moves in viewport units by its pixel offset over the screen's size.
#include "ControlsFixture.h"
#include "Runtime/Text/GUIElements.h"

namespace gui_texture_control_tests
{
using namespace controls_test;
using StickRef = Game_VCAnalogJoystickGuiTexture_t*;
using GuiButtonRef = Game_VCButtonGuiTexture_t*;

class GuiTextureControlTest : public ControlsTest
{
protected:
    void RegisterExtraClasses() override
    {
        ControlsTest::RegisterExtraClasses();
        RegisterClass_GUIElement();
        RegisterClass_GUITexture();
    }
    // A GUI texture of w x h pixels centred at the viewport point (u, v), depth z.
    GameObject& Picture(const char* name, float u, float v, float w, float h, float z = 0)
    {
        GameObject& object = Place(name, V3{u, v, z});
        object.GetTransform().SetLocalScale(Vector3f(0, 0, 1));
        AddNative<GUITexture>(object).SetPixelInset(Rectf(-w / 2, -h / 2, w, h));
        return object;
    }
    static VornaEngine_Behaviour_t* LookOf(GameObject& object)
    {
        return reinterpret_cast<VornaEngine_Behaviour_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            G(object), TypeOfIndex(zentu::gen::kType_VornaEngine_GUITexture)));
    }
    static bool Shown(GameObject& object) { return Call_VornaEngine_Behaviour_get_enabled(LookOf(object)); }
    // A GUI-texture joystick on the base picture, its knob another picture; settings by `configure`
    // before its start, which the next frame runs.
    template <typename Configure>
    StickRef Stick(GameObject& base, GameObject& knob, Configure configure)
    {
        StickRef stick = Wrap<Game_VCAnalogJoystickGuiTexture_t>(AddScript(base, "VCAnalogJoystickGuiTexture", -200));
        stick->controlName = Str("Stick");
        stick->knob = G(knob);
        configure(stick);
        return stick;
    }
    // A GUI-texture button whose up and down looks are the two pictures; events to the log's handlers.
    template <typename Configure>
    GuiButtonRef GuiButton(const char* name, GameObject& up, GameObject* down, Configure configure)
    {
        GameObject& object = Place(name, V3{0, 0, 0});
        GuiButtonRef button = Wrap<Game_VCButtonGuiTexture_t>(AddScript(object, "VCButtonGuiTexture", -200));
        button->controlName = Str(name);
        button->upObject = G(up);
        button->downObject = down != nullptr ? G(*down) : nullptr;
        Listen(button->onPress, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonPress_Game_VCButtonBase);
        Listen(button->onRelease, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonRelease_Game_VCButtonBase);
        configure(button);
        return button;
    }
    static V3 WorldOf(void* object)
    {
        return Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(static_cast<VornaEngine_GameObject_t*>(object)));
    }
    static bool Touching(StickRef stick) { return Call_Game_VCAnalogJoystickBase_get_IsTouching(stick); }
};

// The knob (40 x 40 at (0.25, 0.5): x 236 to 276, y 364 to 404) with hitRectScale (2, 1) takes touches on
// x 216 to 296: a finger on the right edge (296) is refused, one on the left and bottom edges (216, 364)
// taken. Its offset from that touch-down point moves the knob by offset / 1024 across, at its own height:
// 40 pixels right is 0.0390625, the x axis 0.8; (100, 40) is clamped to the range 50, (46.42, 18.57) = 50
// (100, 40) / 107.70. Lifted, the knob is back at its rest place.
TEST_F(GuiTextureControlTest, TheScaledKnobRectangleTakesTouchesAndTheKnobFollowsInViewportUnits)
{
    Tracker();
    GameObject& base = Picture("Base", 0.25f, 0.5f, 120, 120);
    GameObject& knob = Picture("Knob", 0.25f, 0.5f, 40, 40, 1);
    StickRef stick = Stick(base, knob, [](StickRef s) { s->hitRectScale = V2{2, 1}; });
    Frame();
    ASSERT_NE(stick->knobTexture, nullptr);
    EXPECT_FLOAT_EQ(stick->screenOrigin.x, 256);
    EXPECT_FLOAT_EQ(stick->screenOrigin.y, 384);

    Step({Finger(1, kBegan, 296, 384)});
    EXPECT_FALSE(Touching(stick));
    Step({Finger(1, kEnded, 296, 384)});
    Step({Finger(2, kBegan, 256, 404)});
    EXPECT_FALSE(Touching(stick)) << "the top edge is outside";
    Step({Finger(2, kEnded, 256, 404)});
    Step({Finger(3, kBegan, 216, 364)});
    ASSERT_TRUE(Touching(stick));
    EXPECT_FLOAT_EQ(stick->screenOrigin.x, 216);
    EXPECT_FLOAT_EQ(stick->screenOrigin.y, 364);
    EXPECT_FLOAT_EQ(stick->originPoint.x, 216.0f / 1024);
    EXPECT_FLOAT_EQ(stick->originPoint.y, 364.0f / 768);

    Step({Moved(3, 256, 364)});
    EXPECT_NEAR(WorldOf(stick->knob).x, 0.2890625f, 1e-6);
    EXPECT_NEAR(WorldOf(stick->knob).y, 0.5f, 1e-6);
    EXPECT_NEAR(Call_Game_VCAnalogJoystickBase_get_AxisX(stick), 0.8f, 1e-5);
    EXPECT_NEAR(stick->knobOffset.x, 40.0f / 1024, 1e-7);

    Step({Moved(3, 316, 404)});
    EXPECT_NEAR(stick->rawOffset.x, 46.424f, 1e-3);
    EXPECT_NEAR(stick->rawOffset.y, 18.570f, 1e-3);
    EXPECT_NEAR(stick->knobOffset.y, 18.570f / 768, 1e-6);
    EXPECT_NEAR(WorldOf(stick->knob).x, 0.25f + 46.424f / 1024, 1e-5);
    EXPECT_NEAR(WorldOf(stick->knob).y, 0.5f, 1e-6) << "the knob moves sideways only";
    EXPECT_NEAR(Call_Game_VCAnalogJoystickBase_get_AxisY(stick), 0.3714f, 1e-4);

    Step({Finger(3, kEnded, 316, 404)});
    Step({});
    EXPECT_FALSE(Touching(stick));
    EXPECT_FLOAT_EQ(WorldOf(stick->knob).x, 0.25f);
    EXPECT_FLOAT_EQ(WorldOf(stick->knob).y, 0.5f);
    EXPECT_FLOAT_EQ(WorldOf(stick->knob).z, 1.0f);
}

// Measured from its centre, a finger 14 pixels right of the knob's centre (inside the default rectangle,
// x 236 to 276) puts the knob under it at once (0.25 + 14 / 1024). A floating joystick takes a finger
// anywhere in its activation zone (the lower left quarter) and moves its base there, (400 / 1024,
// 200 / 768); the knob then moves from that place, and returns to it when the finger lifts. A finger
// outside the zone and off the knob is refused.
TEST_F(GuiTextureControlTest, MeasuredFromItsCentreOrFloatingTheOriginMoves)
{
    Tracker();
    GameObject& base = Picture("Base", 0.25f, 0.5f, 120, 120);
    GameObject& knob = Picture("Knob", 0.25f, 0.5f, 40, 40, 1);
    StickRef stick = Stick(base, knob, [](StickRef s) { s->measureFromCenter = true; });
    Frame();
    Step({Finger(1, kBegan, 270, 384)});
    ASSERT_TRUE(Touching(stick));
    EXPECT_FLOAT_EQ(stick->screenOrigin.x, 256);
    Step({Moved(1, 270, 384)});
    EXPECT_NEAR(WorldOf(stick->knob).x, 0.25f + 14.0f / 1024, 1e-6);
    Step({Finger(1, kEnded, 270, 384)});
    Step({});
    EXPECT_FLOAT_EQ(WorldOf(stick->knob).x, 0.25f);

    GameObject& floatingBase = Picture("Floating Base", 0.75f, 0.75f, 120, 120);
    GameObject& floatingKnob = Picture("Floating Knob", 0.75f, 0.75f, 40, 40, 1);
    StickRef floating = Stick(floatingBase, floatingKnob, [](StickRef s) {
        s->controlName = Str("Floating");
        s->floating = true;
        s->activationZoneMax = V2{0.5f, 0.5f};
    });
    Frame();
    Step({Finger(2, kBegan, 600, 200)});
    EXPECT_FALSE(Touching(floating));
    Step({Finger(2, kEnded, 600, 200)});
    Step({Finger(3, kBegan, 400, 200)});
    ASSERT_TRUE(Touching(floating));
    EXPECT_NEAR(WorldOf(G(floatingBase)).x, 400.0f / 1024, 1e-6);
    EXPECT_NEAR(WorldOf(G(floatingBase)).y, 200.0f / 768, 1e-6);
    Step({Moved(3, 430, 200)});
    EXPECT_NEAR(WorldOf(floating->knob).x, (400.0f + 30.0f) / 1024, 1e-6);
    EXPECT_NEAR(WorldOf(floating->knob).y, 200.0f / 768, 1e-6);
    Step({Finger(3, kEnded, 430, 200)});
    Step({});
    EXPECT_NEAR(WorldOf(floating->knob).x, 400.0f / 1024, 1e-6);
}

// With a collider object that has a collider, the joystick's hit area is that box (100 x 100 centred at
// (800, 200)), not the knob's texture: a finger on the texture is refused, one on the box taken.
TEST_F(GuiTextureControlTest, WithAColliderTheJoystickTakesTouchesOnItsBox)
{
    Tracker();
    GameObject& base = Picture("Base", 0.25f, 0.5f, 120, 120);
    GameObject& knob = Picture("Knob", 0.25f, 0.5f, 40, 40, 1);
    GameObject& box = Box("Pad", 800, 200, 100, 100, 0, false);
    StickRef stick = Stick(base, knob, [&](StickRef s) { s->colliderObject = G(box); });
    Frame();
    ASSERT_NE(stick->touchCollider, nullptr);
    Step({Finger(1, kBegan, 256, 384)});
    EXPECT_FALSE(Touching(stick));
    Step({Finger(1, kEnded, 256, 384)});
    Step({Finger(2, kBegan, 845, 245)});
    EXPECT_TRUE(Touching(stick));
}

// Shown only while touched: the GUI textures on the base and below it (an inactive child's excluded) and
// the knob's are off until a finger is taken and off again when it lifts; with hideKnob the knob stays off.
TEST_F(GuiTextureControlTest, AJoystickShownOnlyWhileTouchedShowsAndHidesItsTextures)
{
    Tracker();
    // The base's pictures keep the transform's scale of one (a zero-scaled parent would take its
    // children's places with it); only the knob's place matters here.
    GameObject& base = Place("Base", V3{0.25f, 0.5f, 0});
    AddNative<GUITexture>(base);
    GameObject& ring = Child(&base);
    AddNative<GUITexture>(ring);
    GameObject& parked = Child(&base);
    AddNative<GUITexture>(parked);
    Call_VornaEngine_GameObject_SetActive_Boolean(G(parked), false);
    GameObject& knob = Picture("Knob", 0.25f, 0.5f, 40, 40, 1);
    StickRef stick = Stick(base, knob, [](StickRef s) { s->alwaysVisible = false; });
    Frame();
    Step({});
    EXPECT_FALSE(Shown(base));
    EXPECT_FALSE(Shown(ring));
    EXPECT_FALSE(Shown(knob));
    EXPECT_TRUE(Shown(parked));
    Step({Finger(1, kBegan, 256, 384)});
    EXPECT_TRUE(Shown(base));
    EXPECT_TRUE(Shown(ring));
    EXPECT_TRUE(Shown(knob));
    Step({Finger(1, kEnded, 256, 384)});
    Step({});
    EXPECT_FALSE(Shown(base));
    EXPECT_FALSE(Shown(knob));

    stick->hideKnob = true;
    Step({Finger(2, kBegan, 256, 384)});
    EXPECT_TRUE(Shown(base));
    EXPECT_FALSE(Shown(knob));
}

// A button's hit area is its collider object's GUI texture (here the up look, 100 x 100 at the centre:
// x 462 to 562, y 334 to 434) scaled by hitRectScale. Shrunk by half (x 487 to 537, y 359 to 409) a finger
// inside the texture but outside that is refused; one on the area's left and bottom edges presses, the
// down look replacing the up look; sliding to its right edge releases, the up look back. Grown by 1.5
// (x 437 to 587) a finger beside the texture presses.
TEST_F(GuiTextureControlTest, TheScaledTextureRectangleIsTheButtonsHitAreaAndTheLooksShowTheState)
{
    const struct
    {
        float scale, refusedX, pressedX, pressedY, releasedX;
    } cases[] = {{0.5f, 470, 487, 359, 537}, {1.5f, 436, 440, 384, 587}};
    int finger = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        ResetControlStatics();
        Tracker();
        GameObject& up = Picture("Up", 0.5f, 0.5f, 100, 100);
        GameObject& down = Picture("Down", 0.5f, 0.5f, 100, 100);
        GuiButtonRef button = GuiButton("Fire", up, &down, [&](GuiButtonRef b) { b->hitRectScale = V2{c.scale, c.scale}; });
        Frame();
        EXPECT_FALSE(button->requireCollider);
        EXPECT_EQ(button->colliderTexture, reinterpret_cast<VornaEngine_GUITexture_t*>(LookOf(up)));
        EXPECT_TRUE(Shown(up));
        EXPECT_FALSE(Shown(down));

        ++finger;
        EXPECT_EQ(Step({Finger(finger, kBegan, c.refusedX, 384)}), Lines{});
        EXPECT_FALSE(button->pressed);
        Step({Finger(finger, kEnded, c.refusedX, 384)});
        ++finger;
        EXPECT_EQ(Step({Finger(finger, kBegan, c.pressedX, c.pressedY)}), Lines{"Fire pressed"});
        EXPECT_FALSE(Shown(up));
        EXPECT_TRUE(Shown(down));
        EXPECT_EQ(Step({Moved(finger, c.releasedX - 0.5f, c.pressedY)}), Lines{});
        EXPECT_TRUE(button->pressed);
        EXPECT_EQ(Step({Moved(finger, c.releasedX, c.pressedY)}), Lines{"Fire released"});
        EXPECT_TRUE(Shown(up));
        EXPECT_FALSE(Shown(down));
        Step({Finger(finger, kEnded, c.releasedX, c.pressedY)});
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(button));
    }
}

// Start-up: a button whose collider object has neither a collider nor a GUI texture is removed with the
// error; one with a collider takes its hit test from the collider (its projected box, not the texture).
TEST_F(GuiTextureControlTest, AButtonNeedsAColliderOrATexture)
{
    Tracker();
    GameObject& bare = Place("Bare Look", V3{0, 0, 0});
    GuiButtonRef lost = GuiButton("Lost", bare, nullptr, [](GuiButtonRef) {});
    GameObject& lostObject = ObjectOf(lost);
    GameObject& up = Picture("Up", 0.5f, 0.5f, 100, 100);
    GameObject& box = Box("Box", 800, 200, 100, 100, 0, false);
    GuiButtonRef boxed = GuiButton("Boxed", up, nullptr, [&](GuiButtonRef b) { b->colliderObject = G(box); });
    LogCapture capture;
    Frame();
    EXPECT_EQ(capture.Count("VCButtonGuiTexture: the button's collider object has neither a collider nor a GUI texture; it is removed"), 1);
    EXPECT_FALSE(IsLiveObject(&lostObject));
    ASSERT_TRUE(Alive(boxed));
    EXPECT_EQ(boxed->colliderTexture, nullptr);
    EXPECT_EQ(Step({Finger(1, kBegan, 512, 384)}), Lines{}) << "the texture is not the hit area";
    Step({Finger(1, kEnded, 512, 384)});
    EXPECT_EQ(Step({Finger(2, kBegan, 760, 160)}), Lines{"Boxed pressed"});
}

} // namespace gui_texture_control_tests
