// The GUI-texture controls' log: the scene's joystick "Stick" and buttons "Fire" and "Guard" found by name
// once they have started, then every change they show logged as "GUI controls: ...", in the frame it is
// seen (after the controls' steps, which run earlier in the frame).
#include <cmath>
#include <cstdlib>
#include <string>

#include "Game.gen.h"
#include "VornaDemos.gen.h"
#include "scripts/game/services/EventChains.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using GuiLog = VornaDemos_GuiControlsLog_t;
// Update needs both buttons before it attaches, and tests found[0] and found[1] by hand. A longer
// list needs that test extended as well as the count.
const char* const kGuiButtonNames[] = {"Fire", "Guard"};
constexpr int32_t kGuiButtonCount = 2;

// Logged, and shown as the caption's status line.
void GuiSay(const std::string& line)
{
    game::Log(game::Text("GUI controls: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
// Two decimals, whatever the process locale.
std::string GuiNumber(float value)
{
    // Rounds to whole hundredths first, then splits them: 0.07 becomes 7, giving whole 0 and part
    // 7, printed "0.07"; -0.5 becomes -50, printed "-0.50". The sign is added separately because
    // whole would lose it for values between -1 and 0.
    const long long hundredths = std::llround(static_cast<double>(value) * 100.0);
    const long long whole = std::llabs(hundredths) / 100, part = std::llabs(hundredths) % 100;
    return std::string(hundredths < 0 ? "-" : "") + std::to_string(whole) + (part < 10 ? ".0" : ".") + std::to_string(part);
}
std::string GuiPoint(VornaEngine_Vector2_t p) { return GuiNumber(p.x) + " " + GuiNumber(p.y); }
void GuiJoin(Game_VCButtonHandler_t*& event, GuiLog* self, uint32_t token)
{
    auto* handler = New_Game_VCButtonHandler_Object_IntPtr(game::AsObject(self), game::MethodOfToken(token));
    // The combined delegate is a new object, so it is written back to the button's field; handlers
    // joined earlier are kept.
    event = Cast_Game_VCButtonHandler(Call_System_Delegate_Combine_System_Delegate_System_Delegate(reinterpret_cast<System_Delegate_t*>(event),
                                                                                                    reinterpret_cast<System_Delegate_t*>(handler)));
}
const char* GuiShown(VornaEngine_Behaviour_t* look)
{
    // "off" covers both a look that is disabled and one that is not set.
    return look != nullptr && Call_VornaEngine_Behaviour_get_enabled(look) ? "on" : "off";
}
// The knob's centre in screen pixels: its position is in viewport units.
VornaEngine_Vector2_t GuiKnobPixels(Game_VCAnalogJoystickGuiTexture_t* stick)
{
    // Scaling by the current screen size gives pixels: on an 800 by 480 screen, a knob at 0.25,
    // 0.25 is at 200, 120. The size is read on each call, so a resize shows up as a moved knob.
    const VornaEngine_Vector3_t p = Call_VornaEngine_Transform_get_position(Call_VornaEngine_GameObject_get_transform(stick->knob));
    return VornaEngine_Vector2_t{p.x * static_cast<float>(Call_VornaEngine_Screen_get_width()),
                                 p.y * static_cast<float>(Call_VornaEngine_Screen_get_height())};
}
} // namespace

void VornaDemos_GuiControlsLog_ctor(GuiLog* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_GuiControlsLog_Update(GuiLog* self, const ZentuMethod*)
{
    // The joystick field doubles as the "attached" mark: while it is null, each update repeats the
    // search.
    if (self->joystick == nullptr)
    {
        // A control named "Stick" of another type gives null here and is treated as not found.
        auto* stick = IsInst_Game_VCAnalogJoystickGuiTexture(game::AsObject(Call_Game_VCAnalogJoystickBase_GetInstance_String(game::Text("Stick"))));
        // The buttons are gathered in a local array first, and nothing is stored or joined until
        // all three controls exist. Joining during a partial search would add the same handler
        // again on the next try and log each press more than once.
        Game_VCButtonBase_t* found[kGuiButtonCount] = {};
        for (int32_t i = 0; i < kGuiButtonCount; ++i)
            found[i] = Call_Game_VCButtonBase_GetInstance_String(game::Text(kGuiButtonNames[i]));
        if (stick == nullptr || found[0] == nullptr || found[1] == nullptr)
            return;
        self->joystick = stick;
        self->buttons = game::NewArray(zentu::gen::kType_Game_VCButtonBase, kGuiButtonCount);
        for (int32_t i = 0; i < kGuiButtonCount; ++i)
        {
            game::At<Game_VCButtonBase_t*>(self->buttons, i) = found[i];
            GuiJoin(found[i]->onPress, self, zentu::gen::kToken_VornaDemos_GuiControlsLog_OnButtonPress_Game_VCButtonBase);
            GuiJoin(found[i]->onRelease, self, zentu::gen::kToken_VornaDemos_GuiControlsLog_OnButtonRelease_Game_VCButtonBase);
        }
        // There is no return after this, so the frame that attaches also goes through the checks
        // below.
        GuiSay("joystick and buttons ready, knob at " + GuiPoint(GuiKnobPixels(stick)));
    }
    Game_VCAnalogJoystickGuiTexture_t* stick = self->joystick;
    // Each finger that came down this frame, and what took it.
    Game_VCTouchTracker_t* tracker = Call_Game_VCTouchTracker_get_Instance();
    // Without a tracker the list stays null and the loop is skipped, while the knob and the looks
    // are still checked.
    auto* records = tracker != nullptr ? tracker->touches : nullptr;
    for (int32_t r = 0; records != nullptr && r < Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Count(records); ++r)
    {
        Game_VCTouchRecord_t* record = Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Item_Int32(records, r);
        if (record->phase != 0)
            continue;
        std::string taken;
        // Records are matched by identity, so the finger is credited to whichever control holds
        // this very record.
        if (stick->capturedTouch == record)
            taken = "taken by the joystick";
        for (int32_t i = 0; i < kGuiButtonCount; ++i)
        {
            Game_VCButtonBase_t* button = game::At<Game_VCButtonBase_t*>(self->buttons, i);
            // justPressed is required as well as the matching record, so a button counts only in
            // the frame its press begins. Takers are joined with commas, as in "taken by the
            // joystick, pressed Fire"; if there are none, the line says "refused".
            if (button->touch == record && button->justPressed)
                taken += std::string(taken.empty() ? "" : ", ") + "pressed " + game::Utf8(button->controlName);
        }
        GuiSay("finger " + std::to_string(record->fingerId) + " down at " + GuiPoint(record->position) + ": " + (taken.empty() ? "refused" : taken));
    }
    // The knob while held, and its return.
    const bool touching = Call_Game_VCAnalogJoystickBase_get_IsTouching(stick);
    const VornaEngine_Vector2_t knob = GuiKnobPixels(stick);
    // Logs the first frame of a hold even if the knob has not moved, then only frames where its
    // pixel position differs from the last update. A finger held still adds no lines.
    if (touching && (!self->touching || knob.x != self->knobShown.x || knob.y != self->knobShown.y))
        GuiSay("knob at " + GuiPoint(knob) + ", axes " + GuiNumber(Call_Game_VCAnalogJoystickBase_get_AxisX(stick)) + " " +
               GuiNumber(Call_Game_VCAnalogJoystickBase_get_AxisY(stick)));
    else if (!touching && self->touching)
        GuiSay("joystick let go, knob back at " + GuiPoint(knob));
    self->touching = touching;
    // Updated whether or not the stick is held, and only after the comparison above has used the
    // old position.
    self->knobShown = knob;
    // The looks the buttons show after a change.
    for (int32_t i = 0; i < kGuiButtonCount; ++i)
    {
        // The array holds the base button type, so each entry is cast again; a button without the
        // up and down looks gives null and is passed over.
        auto* button = IsInst_Game_VCButtonVisual(game::AsObject(game::At<Game_VCButtonBase_t*>(self->buttons, i)));
        if (button != nullptr && (button->justPressed || button->justReleased))
            GuiSay(game::Utf8(button->controlName) + " shows up " + GuiShown(button->upVisual) + ", down " + GuiShown(button->downVisual));
    }
}

// Runs from the button's own event and not from Update's polling, so a press gives this line as
// well as the finger line and the looks line.
void VornaDemos_GuiControlsLog_OnButtonPress_Game_VCButtonBase(GuiLog*, Game_VCButtonBase_t* button_, const ZentuMethod*)
{
    GuiSay(game::Utf8(button_->controlName) + " pressed");
}
void VornaDemos_GuiControlsLog_OnButtonRelease_Game_VCButtonBase(GuiLog*, Game_VCButtonBase_t* button_, const ZentuMethod*)
{
    GuiSay(game::Utf8(button_->controlName) + " released");
}
