// Game.VCDirectionPad and VCDirectionPadButtons: four direction flags (up 1, down 2, left 4, right 8) from a
// linked joystick's axes or from the pad's own buttons; linked to a joystick, the button pad presses its
// buttons by code to show the joystick's directions. The three monitors copy a joystick's, a button's or a
// pad's state into plain fields every frame.
#include "scripts/game/battle/ControlSupport.h"

namespace cs = controls;
using game::Text;
using zentu::vm::ZentuMethod;

namespace
{
using Pad = Game::VCDirectionPad;
using ButtonPad = Game::VCDirectionPadButtons;
using Button = Game::VCButtonBase;

// Each direction is one bit, so held directions add up in pressedFlags: up with right is 1 + 8 =
// 9. kNone has no bit and stands for the state with nothing held.
constexpr int32_t kNone = 0, kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

// The slot is a reference to the pad's own button field, so the lookup is stored as well as
// returned. With a null or destroyed holder the field keeps its value, which lets a button given
// through a setter stay in use.
Button* ButtonOf(Game::VCButtonBase*& slot, VornaEngine::GameObject* holder)
{
    if (holder != nullptr && game::Alive(holder))
        slot = Component<Game::VCButtonBase>(holder);
    return slot;
}
// A linked pad's buttons only show: each that takes touches is set to ignore them, warned.
void IgnoreTouches(Button* button, const char* warning)
{
    // A button that already ignores touches is passed over without a warning, so the log names
    // just the buttons whose setting is changed here.
    if (button == nullptr || !game::Alive(button) || button->ignoreTouches)
        return;
    button->ignoreTouches = true;
    cs::LogWarning(warning);
}
// A missing or destroyed button counts as not held, so its direction is released rather than left
// on.
bool ButtonHeld(Button* button) { return button != nullptr && game::Alive(button) && button->pressed; }
} // namespace

void Game_VCDirectionPad_ctor(Pad* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->controlName = Text("");
    self->horizontalEnabled = true;
    self->verticalEnabled = true;
    self->leftKey = 260;
    self->rightKey = 262;
    self->upKey = 264;
    self->downKey = 261;
}
// Chaining to the pad's constructor gives the button pad the same defaults, among them both axes
// enabled.
void Game_VCDirectionPadButtons_ctor(ButtonPad* self, const ZentuMethod*) { Call_Game_VCDirectionPad_ctor(self); }

Pad* Game_VCDirectionPad_GetInstance_String(zentu::vm::ManagedString* name_, const ZentuMethod*)
{
    // This reads the static registry that RegisterName writes to. A pad is entered there during
    // Init, under the controlName it has at that moment.
    return IsInst_Game_VCDirectionPad(cs::RegisteredControl(Statics_Game_VCDirectionPad()->registry, name_));
}
void Game_VCDirectionPad_RegisterName(Pad* self, const ZentuMethod*)
{
    cs::RegisterControlName(Statics_Game_VCDirectionPad()->registry, self->controlName, game::AsObject(self));
}

bool Game_VCDirectionPad_IsPressed_Game_VCDirection(Pad* self, int32_t direction_, const ZentuMethod*)
{
    // kNone asks whether nothing at all is held. Any other value is a mask, and one shared bit is
    // enough: with flags 9, asking for 5 (up and left) gives 9 & 5 = 1, so true.
    return direction_ == kNone ? self->pressedFlags == 0 : (self->pressedFlags & direction_) != 0;
}
bool Game_VCDirectionPad_get_Up(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kUp) != 0; }
bool Game_VCDirectionPad_get_Down(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kDown) != 0; }
bool Game_VCDirectionPad_get_Left(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kLeft) != 0; }
bool Game_VCDirectionPad_get_Right(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kRight) != 0; }
bool Game_VCDirectionPad_get_IsJoystickLinked(Pad* self, const ZentuMethod*)
{
    // A joystick destroyed later counts as not linked, so callers may use the pointer after this
    // returns true.
    return self->joystick != nullptr && game::Alive(self->joystick);
}

void Game_VCDirectionPad_SetPressedSilently_Game_VCDirection_Boolean(Pad* self, int32_t direction_, bool pressed_,
                                                                     const ZentuMethod*)
{
    // The bit is cleared first and set again only for a press, so one path serves both cases:
    // releasing 8 from flags 9 leaves 1. OnDirectionChanged is not called from here.
    self->pressedFlags &= ~direction_;
    if (pressed_)
        self->pressedFlags |= direction_;
}
void Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(Pad* self, int32_t direction_, bool pressed_,
                                                             const ZentuMethod*)
{
    // The pad's update sets its directions again every frame; this test lets just the changes
    // through, so holding a direction does not repeat OnDirectionChanged.
    if (self->IsPressed(direction_) == pressed_)
        return;
    // The flags are written before the notification, so code reached from OnDirectionChanged
    // already reads the new state.
    self->SetPressedSilently(direction_, pressed_);
    self->OnDirectionChanged(direction_, pressed_);
}

int32_t Game_VCDirectionPad_Opposite_Game_VCDirection(int32_t direction_, const ZentuMethod*)
{
    // Only single directions have an opposite; a combination such as 5 falls to the default and
    // gives kNone.
    switch (direction_)
    {
    case kUp:
        return kDown;
    case kDown:
        return kUp;
    case kLeft:
        return kRight;
    case kRight:
        return kLeft;
    default:
        return kNone;
    }
}

// The plain pad has nothing to show on a change; the button pad has its own version, which presses
// its buttons.
void Game_VCDirectionPad_OnDirectionChanged_Game_VCDirection_Boolean(Pad*, int32_t, bool, const ZentuMethod*) {}

void Game_VCDirectionPad_Start(Pad* self, const ZentuMethod*) { self->Init(); }

bool Game_VCDirectionPad_Init(Pad* self, const ZentuMethod*)
{
    cs::PrepareControl(self);
    // This only warns: the pad is still registered and still follows the joystick.
    if (self->IsJoystickLinked() && !self->joystick->measureFromCenter)
        cs::LogWarning(cs::kPadJoystickNotCenteredWarning);
    self->RegisterName();
    return true;
}

void Game_VCDirectionPad_Update(Pad* self, const ZentuMethod*)
{
    // The link is tested every frame, so the pad changes its source of input as soon as the
    // joystick is set or destroyed, without another Init.
    if (self->IsJoystickLinked())
        self->UpdateFromJoystick();
    else
        self->UpdateFromControls();
}

void Game_VCDirectionPad_UpdateFromJoystick(Pad* self, const ZentuMethod*)
{
    Game::VCAnalogJoystickBase* stick = self->joystick;
    // Each axis is read once, so both of its directions are judged from the same value.
    const float x = stick->AxisX();
    const float y = stick->AxisY();
    // The comparisons are strict, so an axis at exactly 0 releases both of its directions, and a
    // disabled axis also releases both. For x = -0.4 right becomes false and left true. When the
    // stick flips from left to right, right is set before left is cleared, so the flags pass
    // through 4, 12 and 8 within this one update.
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kRight,
                                                                        x > 0.0f && self->horizontalEnabled);
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kLeft,
                                                                        x < 0.0f && self->horizontalEnabled);
    // Positive y is up. The vertical pair has its own switch, so a pad can be limited to one axis.
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kUp, y > 0.0f && self->verticalEnabled);
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kDown, y < 0.0f && self->verticalEnabled);
}

// The plain pad has no buttons to read, so without a joystick its flags stay as calls to
// SetPressed or SetPressedSilently leave them.
void Game_VCDirectionPad_UpdateFromControls(Pad*, const ZentuMethod*) {}

// ---- The button pad ----

Button* Game_VCDirectionPadButtons_get_LeftButton(ButtonPad* self, const ZentuMethod*) { return self->leftButton; }
void Game_VCDirectionPadButtons_set_LeftButton_Game_VCButtonBase(ButtonPad* self, Button* value_, const ZentuMethod*)
{
    // Init replaces this value when leftObject is alive. A button set after Init does not go
    // through IgnoreTouches, even on a linked pad; the other three setters work the same way.
    self->leftButton = value_;
}
Button* Game_VCDirectionPadButtons_get_RightButton(ButtonPad* self, const ZentuMethod*) { return self->rightButton; }
void Game_VCDirectionPadButtons_set_RightButton_Game_VCButtonBase(ButtonPad* self, Button* value_, const ZentuMethod*)
{
    self->rightButton = value_;
}
Button* Game_VCDirectionPadButtons_get_UpButton(ButtonPad* self, const ZentuMethod*) { return self->upButton; }
void Game_VCDirectionPadButtons_set_UpButton_Game_VCButtonBase(ButtonPad* self, Button* value_, const ZentuMethod*)
{
    self->upButton = value_;
}
Button* Game_VCDirectionPadButtons_get_DownButton(ButtonPad* self, const ZentuMethod*) { return self->downButton; }
void Game_VCDirectionPadButtons_set_DownButton_Game_VCButtonBase(ButtonPad* self, Button* value_, const ZentuMethod*)
{
    self->downButton = value_;
}

bool Game_VCDirectionPadButtons_Init(ButtonPad* self, const ZentuMethod*)
{
    // The pad's own Init is called by its full name, so the control is prepared and registered
    // before the buttons are looked up.
    Game_VCDirectionPad_Init(self, nullptr);
    // The four fields must be filled before the calls below, because OnDirectionChanged picks its
    // button from them.
    ButtonOf(self->leftButton, self->leftObject);
    ButtonOf(self->rightButton, self->rightObject);
    ButtonOf(self->upButton, self->upObject);
    ButtonOf(self->downButton, self->downObject);
    // These calls take any forced press off the buttons of a linked pad. They go straight to
    // OnDirectionChanged because SetPressed would return early while the flags are still 0.
    // Without a joystick they do nothing.
    self->OnDirectionChanged(kLeft, false);
    self->OnDirectionChanged(kRight, false);
    self->OnDirectionChanged(kUp, false);
    self->OnDirectionChanged(kDown, false);
    // While a joystick is linked, Update does not read the buttons, so touching them would not
    // move the pad.
    if (self->IsJoystickLinked())
    {
        IgnoreTouches(self->leftButton, cs::kPadLeftIgnoresWarning);
        IgnoreTouches(self->rightButton, cs::kPadRightIgnoresWarning);
        IgnoreTouches(self->downButton, cs::kPadDownIgnoresWarning);
        IgnoreTouches(self->upButton, cs::kPadUpIgnoresWarning);
    }
    return true;
}

void Game_VCDirectionPadButtons_OnDirectionChanged_Game_VCDirection_Boolean(ButtonPad* self, int32_t direction_,
                                                                            bool pressed_, const ZentuMethod*)
{
    // Without a joystick the buttons are the source of the flags, so a change is not written back
    // to them.
    if (!self->IsJoystickLinked())
        return;
    // Exactly one direction selects a button; kNone or a combination such as 5 gives null and
    // nothing is pressed.
    Button* button = direction_ == kUp      ? self->upButton
                     : direction_ == kDown  ? self->downButton
                     : direction_ == kLeft  ? self->leftButton
                     : direction_ == kRight ? self->rightButton
                                            : nullptr;
    if (button != nullptr && game::Alive(button))
        button->SetForcePressed(pressed_);
}

void Game_VCDirectionPadButtons_UpdateFromControls(ButtonPad* self, const ZentuMethod*)
{
    // The two sides are read independently, so holding left and right together gives 4 + 8 = 12;
    // neither cancels the other.
    if (self->horizontalEnabled)
    {
        self->SetPressed(kLeft, ButtonHeld(self->leftButton));
        self->SetPressed(kRight, ButtonHeld(self->rightButton));
    }
    if (self->verticalEnabled)
    {
        self->SetPressed(kUp, ButtonHeld(self->upButton));
        self->SetPressed(kDown, ButtonHeld(self->downButton));
    }
}

// ---- The monitors ----

namespace
{
// The source set on the monitor, else the one on its own object; none removes the monitor's object.
template <typename T>
T* MonitorSource(void* monitor, T*& source, int32_t type, const char* error)
{
    // The source is a reference to the monitor's field, so a component found here is what the
    // monitor's Update reads from then on. A live source set beforehand is kept and no lookup is
    // made.
    if (source == nullptr || !game::Alive(source))
        source = game::Cast<T>(cs::ComponentOf(game::GameObjectOf(monitor), type));
    if (source == nullptr || !game::Alive(source))
    {
        // The field is cleared before the object is destroyed, so an Update that still runs stops
        // at its null check.
        source = nullptr;
        Game::VCControlUtil::DestroyWithError(game::GameObjectOf(monitor), Text(error));
    }
    return source;
}
} // namespace

void Game_VCJoystickMonitor_ctor(Game::VCJoystickMonitor* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VCJoystickMonitor_Start(Game::VCJoystickMonitor* self, const ZentuMethod*)
{
    // The type index must name the same class as the field, since the component found by that
    // index is cast to the field's type.
    MonitorSource(self, self->joystick, zentu::gen::kType_Game_VCAnalogJoystickBase, cs::kJoystickMonitorError);
}
void Game_VCJoystickMonitor_Update(Game::VCJoystickMonitor* self, const ZentuMethod*)
{
    Game::VCAnalogJoystickBase* stick = self->joystick;
    // The joystick can be destroyed after Start; the plain fields then keep the last values
    // copied.
    if (stick == nullptr || !game::Alive(stick))
        return;
    self->AxisX = stick->AxisX();
    self->AxisY = stick->AxisY();
    self->RawAxisX = stick->RawAxisX();
    self->RawAxisY = stick->RawAxisY();
    self->tapCount = stick->TapCount();
}

void Game_VCButtonMonitor_ctor(Game::VCButtonMonitor* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VCButtonMonitor_Start(Game::VCButtonMonitor* self, const ZentuMethod*)
{
    MonitorSource(self, self->button, zentu::gen::kType_Game_VCButtonBase, cs::kButtonMonitorError);
}
void Game_VCButtonMonitor_Update(Game::VCButtonMonitor* self, const ZentuMethod*)
{
    Button* button = self->button;
    if (button == nullptr || !game::Alive(button))
        return;
    // The values are copied as they stand when this Update runs. Nothing here orders it after the
    // button's own update, so they may be a frame old.
    self->pressed = button->pressed;
    self->forcePressed = button->forcePressed;
    self->holdTime = button->holdTime;
}

void Game_VCDirectionPadMonitor_ctor(Game::VCDirectionPadMonitor* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VCDirectionPadMonitor_Start(Game::VCDirectionPadMonitor* self, const ZentuMethod*)
{
    MonitorSource(self, self->pad, zentu::gen::kType_Game_VCDirectionPad, cs::kPadMonitorError);
}
void Game_VCDirectionPadMonitor_Update(Game::VCDirectionPadMonitor* self, const ZentuMethod*)
{
    Pad* pad = self->pad;
    if (pad == nullptr || !game::Alive(pad))
        return;
    // Each getter tests one bit of the pad's flags, so a diagonal sets two fields: flags 9 give up
    // and right.
    self->up = pad->Up();
    self->down = pad->Down();
    self->left = pad->Left();
    self->right = pad->Right();
}
