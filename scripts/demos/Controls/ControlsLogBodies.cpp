// The on-screen controls' session log: the player's battle loaded, and every change the controls and the
// hero show logged as "Controls: ...", in the frame it is seen (after the controls' and the hero's steps).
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
using SessionLog = VornaDemos_ControlsSessionLog_t;
// The position of a name here is also its index in self->buttons, and each name is the exact key
// passed to GetInstance. A name added or removed needs kControlButtonCount changed with it, since
// the count sizes both the loop and the managed array.
const char* const kControlButtonNames[] = {"Attack", "Jump", "Dash", "Skill1", "Skill2", "Skill3", "Skill4"};
constexpr int32_t kControlButtonCount = 7;

// Logged, and shown as the caption's status line.
void ControlsSay(const std::string& line)
{
    // The log gets the "Controls: " prefix so its lines can be told from other output, while the
    // caption gets the bare line.
    game::Log(game::Text("Controls: " + line));
    Call_VornaDemos_DemoCaption_Say_String(game::Text(line));
}
// Two decimals, whatever the process locale.
std::string ControlsNumber(float value)
{
    // Works in whole hundredths so the sign, the units and the padding can be built by hand:
    // -3.456 becomes -346, then "-3.46", and 2.05 becomes 205, whose part 5 needs the extra zero
    // to read "2.05". A value that rounds to zero, such as -0.004, prints as "0.00" without a
    // minus sign.
    const long long hundredths = std::llround(static_cast<double>(value) * 100.0);
    const long long whole = std::llabs(hundredths) / 100, part = std::llabs(hundredths) % 100;
    return std::string(hundredths < 0 ? "-" : "") + std::to_string(whole) + (part < 10 ? ".0" : ".") + std::to_string(part);
}
// The x is relative to the parent, so hero and knob figures are each in their own parent's units
// and are not comparable with each other.
float LocalX(VornaEngine_GameObject_t* o) { return Call_VornaEngine_Transform_get_localPosition(Call_VornaEngine_GameObject_get_transform(o)).x; }
const char* ControlsFlag(bool value) { return value ? "True" : "False"; }
void JoinButtonEvent(Game_VCButtonHandler_t*& event, SessionLog* self, uint32_t token)
{
    // The delegate binds this log object to the method the token names, so the token must belong
    // to a method that takes a button.
    auto* handler = New_Game_VCButtonHandler_Object_IntPtr(game::AsObject(self), game::MethodOfToken(token));
    // Combine returns a new delegate instead of changing the old one, so the result has to be
    // stored back through the reference. Handlers already on the event stay, and a null event
    // simply becomes the new handler.
    event = Cast_Game_VCButtonHandler(Call_System_Delegate_Combine_System_Delegate_System_Delegate(reinterpret_cast<System_Delegate_t*>(event),
                                                                                                    reinterpret_cast<System_Delegate_t*>(handler)));
}
std::string ButtonName(Game_VCButtonBase_t* button) { return game::Utf8(button->controlName); }
} // namespace

void VornaDemos_ControlsSessionLog_ctor(SessionLog* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }

void VornaDemos_ControlsSessionLog_Awake(SessionLog* self, const ZentuMethod*)
{
    // Must come before the level load, which would otherwise destroy this object along with its
    // scene and end the log.
    Call_VornaEngine_Object_DontDestroyOnLoad_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(self));
    // The hero's stats as the menus leave them before a battle (its hit points among them).
    Call_Game_CharacterData_Refresh();
    // The load is asynchronous, so nothing of the battle can be used yet; Update polls for it.
    Call_VornaEngine_Application_LoadLevelAsync_String(game::Text("Battle"));
}

void VornaDemos_ControlsSessionLog_OnDoubleTap_Game_VCAnalogJoystickBase(SessionLog*, Game_VCAnalogJoystickBase_t* joystick_, const ZentuMethod*)
{
    ControlsSay("joystick double tap, tap count " + std::to_string(joystick_->tapCount));
}

void VornaDemos_ControlsSessionLog_Update(SessionLog* self, const ZentuMethod*)
{
    // A null hero means the log is not attached yet. Until the block below succeeds, each update
    // tries again from the start.
    Game_HeroBase_t* hero = self->hero;
    if (hero == nullptr)
    {
        VornaEngine_GameObject_t* manager = Call_VornaEngine_GameObject_Find_String(game::Text("BattleManager"));
        if (manager == nullptr)
            return;
        hero = IsInst_Game_HeroBase(reinterpret_cast<ManagedObject*>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(manager, game::TypeObjectOf(zentu::gen::kType_Game_HeroBase))));
        Game_VCAnalogJoystickBase_t* joystick = Call_Game_VCAnalogJoystickBase_GetInstance_String(game::Text("Joystick"));
        // The battle runs once the opening has handed over and switched the touch tracker on.
        if (hero == nullptr || hero->battleScreen == nullptr || hero->body == nullptr || !hero->battleScreen->enemiesActive || joystick == nullptr ||
            hero->battleScreen->touchControls == nullptr || !Call_VornaEngine_Behaviour_get_enabled(hero->battleScreen->touchControls))
            return;
        // Stored only after every check has passed. This ends the polling, so the handlers below
        // are joined once, and the code after this block can rely on both hero and joystick being
        // set.
        self->hero = hero;
        self->joystick = joystick;
        self->buttons = game::NewArray(zentu::gen::kType_Game_VCButtonBase, kControlButtonCount);
        std::string found;
        for (int32_t i = 0; i < kControlButtonCount; ++i)
        {
            Game_VCButtonBase_t* button = Call_Game_VCButtonBase_GetInstance_String(game::Text(kControlButtonNames[i]));
            // A button that was not found keeps a null entry, so the indexes still match
            // kControlButtonNames. It gets no handlers and is left out of the logged list.
            game::At<Game_VCButtonBase_t*>(self->buttons, i) = button;
            if (button == nullptr)
                continue;
            found += std::string(found.empty() ? "" : " ") + kControlButtonNames[i];
            JoinButtonEvent(button->onPress, self, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonPress_Game_VCButtonBase);
            JoinButtonEvent(button->onHold, self, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonHold_Game_VCButtonBase);
            JoinButtonEvent(button->onRelease, self, zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnButtonRelease_Game_VCButtonBase);
        }
        auto* handler = New_Game_VCJoystickHandler_Object_IntPtr(
            game::AsObject(self), game::MethodOfToken(zentu::gen::kToken_VornaDemos_ControlsSessionLog_OnDoubleTap_Game_VCAnalogJoystickBase));
        joystick->onDoubleTap = Cast_Game_VCJoystickHandler(Call_System_Delegate_Combine_System_Delegate_System_Delegate(
            reinterpret_cast<System_Delegate_t*>(joystick->onDoubleTap), reinterpret_cast<System_Delegate_t*>(handler)));
        ControlsSay("the battle runs; hero at x " + ControlsNumber(LocalX(hero->body)) + ", knob at x " + ControlsNumber(LocalX(hero->joystickKnob)) +
                    "; buttons " + found);
        // Change tracking starts with the next update, so the attaching frame logs only the line
        // above.
        return;
    }
    Game_VCAnalogJoystickBase_t* joystick = self->joystick;
    const float heroX = LocalX(hero->body), knobX = LocalX(hero->joystickKnob);
    const bool touching = Call_Game_VCAnalogJoystickBase_get_IsTouching(joystick);
    // True only in the first frame of a hold: touched now, but not when the previous update ended.
    // The captured touch is read only here, while the joystick reports being touched.
    if (touching && !self->touching)
    {
        ControlsSay("joystick holds finger " + std::to_string(joystick->capturedTouch->fingerId) + " from " +
                    ControlsNumber(joystick->screenOrigin.x) + " " + ControlsNumber(joystick->screenOrigin.y) + "; hero at x " + ControlsNumber(heroX));
        // Each hold starts its own record, so the let-go line describes this hold and not an
        // earlier one.
        self->knobFarthest = 0.0f;
        self->heroFrom = heroX;
    }
    // Magnitudes are compared but the signed value is kept, so the side survives: positions 10,
    // -44 and 20 leave -44.
    if (touching && std::fabs(knobX) > std::fabs(self->knobFarthest))
        self->knobFarthest = knobX;
    if (!touching && self->touching)
        ControlsSay("joystick let go: the knob went to x " + ControlsNumber(self->knobFarthest) + " and is back at x " + ControlsNumber(knobX) +
                    "; the hero went from x " + ControlsNumber(self->heroFrom) + " to x " + ControlsNumber(heroX));
    // Stored after both edge tests above, which need the previous frame's value.
    self->touching = touching;
    // Four flags are folded into one, so a combo gives a single True and a single False as long as
    // one flag is set in each frame. Passing from the first step to a queued second step logs
    // nothing.
    const bool striking = hero->attackStep1Running || hero->followUpQueued || hero->attackStep2Queued || hero->attackStep3Queued;
    if (hero->jumping != self->jumping)
        ControlsSay(std::string("hero jumping ") + ControlsFlag(hero->jumping));
    if (hero->dashing != self->dashing)
        ControlsSay(std::string("hero dashing ") + ControlsFlag(hero->dashing));
    if (striking != self->striking)
        ControlsSay(std::string("hero striking ") + ControlsFlag(striking));
    // These become the values the next update compares against, so they must follow the three
    // tests.
    self->jumping = hero->jumping;
    self->dashing = hero->dashing;
    self->striking = striking;
}

void VornaDemos_ControlsSessionLog_OnButtonPress_Game_VCButtonBase(SessionLog*, Game_VCButtonBase_t* button_, const ZentuMethod*)
{
    ControlsSay(ButtonName(button_) + " pressed");
}
void VornaDemos_ControlsSessionLog_OnButtonHold_Game_VCButtonBase(SessionLog*, Game_VCButtonBase_t* button_, const ZentuMethod*)
{
    ControlsSay(ButtonName(button_) + " held " + ControlsNumber(button_->holdTime) + " s");
}
void VornaDemos_ControlsSessionLog_OnButtonRelease_Game_VCButtonBase(SessionLog*, Game_VCButtonBase_t* button_, const ZentuMethod*)
{
    ControlsSay(ButtonName(button_) + " released");
}
