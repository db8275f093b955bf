// The toolkit's buttons through the event camera: the button colour frame by frame on hover, press,
// release and disable against colours worked out from the fade durations, the click list and
// Button.current, the touch and controller releases, dragging over, the disabled look; the transform
// reactions, the activation, the message senders; the event trigger's lists and the forwarding of events.
#include <cmath>
#include <string>
#include <vector>

#include "UIInteractionFixture.h"
#include "tests/support/ManagedExceptions.h"

namespace ui_button_tests
{
using namespace ui_interaction_test;
using ButtonRef = Game_Button_t*;
using GO = VornaEngine_GameObject_t;

// Two boxes side by side across the screen's middle: A over x 412..512, B over 512..612.
constexpr float kAx = 462, kBx = 562, kY = 384;
constexpr float kFrame = 0.02f; // the fixture's frame, on the toolkit's unscaled clock

const Colour kWhite{1, 1, 1, 1};
const Colour kHover{225.0f / 255, 200.0f / 255, 150.0f / 255, 1};
const Colour kPressed{183.0f / 255, 163.0f / 255, 123.0f / 255, 1};
const Colour kGrey{0.5f, 0.5f, 0.5f, 1};

Colour Mix(Colour a, Colour b, float f)
{
    f = f < 0 ? 0 : (f > 1 ? 1 : f);
    return Colour{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}
// A linear fade of that duration after `steps` frames.
Colour Faded(Colour from, Colour to, float duration, int steps) { return Mix(from, to, steps * kFrame / duration); }
::testing::AssertionResult Near(Colour got, Colour want)
{
    const float d = std::fabs(got.r - want.r) + std::fabs(got.g - want.g) + std::fabs(got.b - want.b) + std::fabs(got.a - want.a);
    if (d < 4e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << ") want ("
                                         << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

class UIButtonTest : public UIInteractionTest
{
protected:
    // A white quad under a panel: the colour target.
    QuadRef Target()
    {
        PanelRef panel = NewPanel();
        return NewQuad(ObjectOf(panel), NewMaterial("m"), 0, V3{0, 0, 0});
    }
    static Colour ColourOf(QuadRef q) { return Call_Game_Widget_get_color(q); }
    // A button on a box at the screen point, tinting the target.
    ButtonRef NewButton(const char* name, float sx, float sy, QuadRef target)
    {
        GameObject& box = Box(name, sx, sy);
        ButtonRef button = Add<Game_Button_t>(box, "Button");
        button->colorTarget = Wrap<GO>(&ObjectOf(target));
        return button;
    }
    // `frames` frames of the mouse resting at (x, y), the target's colour after each.
    std::vector<Colour> Rest(QuadRef q, float x, float y, bool held, int frames)
    {
        std::vector<Colour> out;
        for (int i = 0; i < frames; ++i)
        {
            Mouse(x, y, held);
            out.push_back(ColourOf(q));
        }
        return out;
    }
    // The colours of a fade of that duration over frames, the first of them after `firstSteps` steps.
    static void ExpectFade(const std::vector<Colour>& got, Colour from, Colour to, float duration, int firstSteps, const char* what)
    {
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(Near(got[i], Faded(from, to, duration, firstSteps + int(i)))) << what << " frame " << i;
    }
};

// The button colour by frames of 0.02 s: each fade moves 0.1 of the way per frame over its 0.2 s (0.15 s
// for the disabled look), from the colour it had when it started.
TEST_F(UIButtonTest, ColourFadesByFrameOnHoverPressReleaseAndDisable)
{
    QuadRef q = Target();
    ButtonRef button = NewButton("A", kAx, kY, q);
    Probe* clicked = NewProbe("click");
    AddCall(button->onClick, clicked);
    Frame(); // Start reads the normal colour
    EXPECT_TRUE(Near(Call_Game_ButtonColor_get_normalColor(button), kWhite));
    EXPECT_TRUE(Call_Game_Button_get_isEnabled(button));

    // Hover: the new tween steps once in the frame that made it (its start runs that frame), then once a
    // frame.
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnHover True"}));
    EXPECT_TRUE(Near(ColourOf(q), Faded(kWhite, kHover, 0.2f, 1)));
    ExpectFade(Rest(q, kAx, kY, false, 12), kWhite, kHover, 0.2f, 2, "hover");

    // Press: the finished tween, switched on again during the frame's input, first steps in the next frame.
    EXPECT_EQ(Mouse(kAx, kY, true), (Lines{"A OnPress True"}));
    EXPECT_TRUE(Near(ColourOf(q), kHover));
    ExpectFade(Rest(q, kAx, kY, true, 11), kHover, kPressed, 0.2f, 1, "press");

    // Release under the mouse: back to normal, then the hover that follows wins; the click runs the list
    // with the button published, and nothing is published afterwards.
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnPress False", "A OnHover True", "A OnSelect True", "A OnClick"}));
    EXPECT_EQ(Journal(), "click ");
    EXPECT_EQ(clicked->seenButton, button);
    EXPECT_EQ(Statics_Game_Button()->current, nullptr);
    EXPECT_TRUE(Near(ColourOf(q), kPressed));
    ExpectFade(Rest(q, kAx, kY, false, 11), kPressed, kHover, 0.2f, 1, "release");

    // Leaving: back to white.
    EXPECT_EQ(Mouse(900, 700, false), (Lines{"A OnHover False"}));
    ExpectFade(Rest(q, 900, 700, false, 11), kHover, kWhite, 0.2f, 1, "leave");

    // Disabled: the collider is switched off and the look fades to grey over 0.15 s.
    Call_Game_Button_set_isEnabled_Boolean(button, false);
    EXPECT_FALSE(Call_VornaEngine_Collider_get_enabled(Call_VornaEngine_Component_get_collider(button)));
    EXPECT_TRUE(On(button)) << "a button with a collider keeps its component on";
    ExpectFade(Rest(q, 900, 700, false, 9), kWhite, kGrey, 0.15f, 1, "disable");
    // The disabled button is hit by nothing (its collider is off): no messages, no colour, no click.
    EXPECT_EQ(Mouse(kAx, kY, false), Lines{});
    Mouse(kAx, kY, true);
    EXPECT_EQ(Mouse(kAx, kY, false), Lines{});
    EXPECT_EQ(Journal(), "");
    EXPECT_TRUE(Near(ColourOf(q), kGrey));
}

// Messages sent straight to a disabled button change nothing; clicking runs nothing.
TEST_F(UIButtonTest, ADisabledButtonIgnoresHoverPressSelectAndClick)
{
    QuadRef q = Target();
    ButtonRef button = NewButton("A", kAx, kY, q);
    Probe* clicked = NewProbe("click");
    AddCall(button->onClick, clicked);
    Frame();
    Call_VornaEngine_Collider_set_enabled_Boolean(Call_VornaEngine_Component_get_collider(button), false);
    GO* g = Wrap<GO>(&ObjectOf(button));
    for (const char* message : {"OnHover", "OnSelect", "OnPress"})
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(g, Str(message), tween::BoxBool(true), 1);
    Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(g, Str("OnClick"), 1);
    Frames(12);
    EXPECT_TRUE(Near(ColourOf(q), kWhite));
    EXPECT_EQ(Journal(), "");
    EXPECT_EQ(clicked->calls, 0);
}

// An object without a collider reads as disabled; setting isEnabled switches the component itself.
TEST_F(UIButtonTest, WithoutAColliderIsEnabledSwitchesTheComponent)
{
    QuadRef q = Target();
    GameObject& plain = NewGameObject();
    ButtonRef button = Add<Game_Button_t>(plain, "Button");
    button->colorTarget = Wrap<GO>(&ObjectOf(q));
    Frame();
    EXPECT_TRUE(On(button));
    EXPECT_FALSE(Call_Game_Button_get_isEnabled(button));
    Call_Game_Button_set_isEnabled_Boolean(button, false);
    EXPECT_FALSE(On(button));
    Call_Game_Button_set_isEnabled_Boolean(button, true);
    EXPECT_TRUE(On(button));
    EXPECT_FALSE(Call_Game_Button_get_isEnabled(button)) << "still no collider";
}

// A button enabled while its collider is off shows the disabled colour at once; enabled with its collider
// on under the touch scheme it fades back to normal.
TEST_F(UIButtonTest, EnablingADisabledButtonShowsTheDisabledColourAtOnce)
{
    QuadRef q = Target();
    ButtonRef button = NewButton("A", kAx, kY, q);
    Frame();
    SetOn(button, false);
    Call_VornaEngine_Collider_set_enabled_Boolean(Call_VornaEngine_Component_get_collider(button), false);
    SetOn(button, true);
    EXPECT_TRUE(Near(ColourOf(q), kGrey));
    Frames(3);
    EXPECT_TRUE(Near(ColourOf(q), kGrey)) << "the instant tween is switched off";

    SetOn(button, false); // snaps back to normal
    EXPECT_TRUE(Near(ColourOf(q), kWhite));
    Call_VornaEngine_Collider_set_enabled_Boolean(Call_VornaEngine_Component_get_collider(button), true);
    Statics_Game_UICamera()->currentScheme = 1;
    SetOn(button, true);
    Frames(9);
    EXPECT_TRUE(Near(ColourOf(q), kWhite));
}

// A target without widget, renderer or light: a warning with the object's path, and the component stops.
TEST_F(UIButtonTest, ATargetWithNothingToTintWarnsAndDisables)
{
    GameObject& parent = NewGameObject();
    parent.SetName("Menu");
    GameObject& plain = Child(&parent);
    plain.SetName("Plain");
    ButtonRef button = Add<Game_Button_t>(plain, "Button");
    LogCapture log;
    Frame();
    EXPECT_EQ(log.Count("Menu/Plain has nothing for its button colour to tint (no widget, renderer or light)"), 1);
    EXPECT_FALSE(On(button));
    EXPECT_EQ(button->colorTarget, nullptr);
}

// Under touch a release returns to normal even with the finger still on the button; under the controller
// scheme it returns to the hover colour.
TEST_F(UIButtonTest, ReleaseByTouchGoesToNormalAndByControllerToHover)
{
    QuadRef q = Target();
    ButtonRef button = NewButton("A", kAx, kY, q);
    Frame();
    EXPECT_EQ(Fingers({Finger(1, kBegan, kAx, kY)}), (Lines{"A OnPress True"}));
    for (int i = 0; i < 12; ++i)
        Fingers({Finger(1, kStationary, kAx, kY)});
    EXPECT_TRUE(Near(ColourOf(q), kPressed));
    EXPECT_EQ(Fingers({Finger(1, kEnded, kAx, kY)}), (Lines{"A OnPress False", "A OnSelect True", "A OnClick"}));
    for (int i = 0; i < 12; ++i)
        Fingers({});
    EXPECT_TRUE(Near(ColourOf(q), kWhite));

    // The controller's release over the button (its current target) goes to the hover colour.
    auto* s = Statics_Game_UICamera();
    auto* touch = New_Game_UICamera_TouchState();
    touch->currentTarget = Wrap<GO>(&ObjectOf(button));
    s->currentTouch = touch;
    s->currentScheme = 2;
    Call_Game_Button_OnPress_Boolean(button, false);
    s->currentTouch = nullptr;
    s->currentScheme = 0;
    Frames(12);
    EXPECT_TRUE(Near(ColourOf(q), kHover));
}

// A drag that started on another object tints the button only with highlightWhileDragging.
TEST_F(UIButtonTest, DraggingOverTintsOnlyWhenHighlightWhileDragging)
{
    for (bool highlight : {false, true})
    {
        const float y = highlight ? kY + 200 : kY;
        QuadRef q = Target();
        Box(highlight ? "A1" : "A0", kAx, y);
        ButtonRef button = NewButton(highlight ? "B1" : "B0", kBx, y, q);
        button->highlightWhileDragging = highlight;
        Frame();
        Mouse(kAx, y, false);
        Mouse(kAx, y, true);
        Mouse(kAx + 6, y, true);
        TakeLines();
        const std::string a = highlight ? "A1" : "A0", b = highlight ? "B1" : "B0";
        EXPECT_EQ(Mouse(kBx, y, true), (Lines{a + " OnDragOut " + a, b + " OnDragOver " + a, a + " OnDrag (94.0, 0.0)"}));
        for (int i = 0; i < 12; ++i)
            Mouse(kBx, y, true);
        EXPECT_TRUE(Near(ColourOf(q), highlight ? kPressed : kWhite)) << highlight;
        // Dragging out again fades back.
        for (int i = 0; i < 13; ++i)
            Mouse(kAx, y, true);
        EXPECT_TRUE(Near(ColourOf(q), kWhite)) << highlight;
        Mouse(kAx, y, false);
        TakeLines();
        Now() += 1.0;
    }
}

// The image button swaps its sprite by state; a name the atlas lacks keeps the present sprite.
TEST_F(UIButtonTest, ImageButtonShowsTheSpriteOfEachState)
{
    GameObject& atlasObject = Child(nullptr);
    auto* atlas = Add<Game_Atlas_t>(atlasObject, "Atlas");
    atlas->material = Wrap<VornaEngine_Material_t>(NewMaterial("Atlas"));
    for (const char* name : {"idle", "lit", "down", "off"})
    {
        auto* r = New_Game_SpriteRecord();
        r->name = Str(name);
        Call_Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(r, 0, 0, 8, 8);
        Call_System_Collections_Generic_List_1_Game_SpriteRecord_Add_T(atlas->sprites, r);
    }
    // The sprite in a panel of its own, away from the box.
    GameObject& a = Box("A", kAx, kY);
    GameObject& face = Child(&ObjectOf(NewPanel()), V3{0, -300, 0});
    auto* sprite = Add<Game_AtlasSprite_t>(face, "AtlasSprite");
    Call_Game_AtlasSprite_set_atlas_Game_Atlas(sprite, atlas);
    Call_Game_AtlasSprite_set_spriteName_String(sprite, Str("idle"));
    auto* image = Add<Game_ImageButton_t>(a, "ImageButton");
    EXPECT_EQ(image->targetSprite, nullptr);
    image->targetSprite = sprite;
    image->snapToPixels = false;
    image->normalSprite = Str("idle");
    image->hoverSprite = Str("lit");
    image->pressedSprite = Str("down");
    image->disabledSprite = Str("off");
    Frame();

    auto name = [&] { return Text(Call_Game_AtlasSprite_get_spriteName(sprite)); };
    EXPECT_EQ(Mouse(kAx, kY, false), (Lines{"A OnHover True"}));
    EXPECT_EQ(name(), "lit");
    Mouse(kAx, kY, true);
    EXPECT_EQ(name(), "down");
    Mouse(kAx, kY, false);
    EXPECT_EQ(name(), "lit");
    Mouse(900, 700, false);
    EXPECT_EQ(name(), "idle");
    Call_Game_ImageButton_set_isEnabled_Boolean(image, false);
    EXPECT_EQ(name(), "off");
    Call_Game_ImageButton_set_isEnabled_Boolean(image, true);
    EXPECT_EQ(name(), "idle");
    image->hoverSprite = Str("nope");
    Mouse(kAx, kY, false);
    EXPECT_EQ(name(), "idle") << "the atlas has no such sprite";
}

// A callback that raises ends the click, and no button is left published (nor trigger).
TEST_F(UIButtonTest, ARaisingCallbackLeavesNothingPublished)
{
    QuadRef q = Target();
    ButtonRef button = NewButton("A", kAx, kY, q);
    Probe* probe = NewProbe("p");
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
        button->onClick, New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(probe),
                                                                                Str("NoSuchMethod")));
    Frame();
    EXPECT_NE(test_support::RaisedBy([&] { Call_Game_Button_OnClick(button); }).find("ArgumentException"), std::string::npos);
    EXPECT_EQ(Statics_Game_Button()->current, nullptr);
    auto* trigger = Add<Game_EventTrigger_t>(ObjectOf(button), "EventTrigger");
    Call_Game_EventDelegate_Add_System_Collections_Generic_List_1_Game_EventDelegate_Game_EventDelegate(
        trigger->onClick, New_Game_EventDelegate_VornaEngine_MonoBehaviour_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(probe),
                                                                                 Str("NoSuchMethod")));
    EXPECT_FALSE(test_support::RaisedBy([&] { Call_Game_EventTrigger_OnClick(trigger); }).empty());
    EXPECT_EQ(Statics_Game_EventTrigger()->current, nullptr);
}

} // namespace ui_button_tests
