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
using Pad = Game_VCDirectionPad_t;
using ButtonPad = Game_VCDirectionPadButtons_t;
using Button = Game_VCButtonBase_t;

constexpr int32_t kNone = 0, kUp = 1, kDown = 2, kLeft = 4, kRight = 8;

Button* ButtonOf(Game_VCButtonBase_t*& slot, VornaEngine_GameObject_t* holder)
{
    if (holder != nullptr && game::Alive(holder))
        slot = Component<Game_VCButtonBase_t>(holder);
    return slot;
}
// A linked pad's buttons only show: each that takes touches is set to ignore them, warned.
void IgnoreTouches(Button* button, const char* warning)
{
    if (button == nullptr || !game::Alive(button) || button->ignoreTouches)
        return;
    button->ignoreTouches = true;
    cs::LogWarning(warning);
}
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
void Game_VCDirectionPadButtons_ctor(ButtonPad* self, const ZentuMethod*) { Call_Game_VCDirectionPad_ctor(self); }

Pad* Game_VCDirectionPad_GetInstance_String(zentu::vm::ManagedString* name_, const ZentuMethod*)
{
    return IsInst_Game_VCDirectionPad(cs::RegisteredControl(Statics_Game_VCDirectionPad()->registry, name_));
}
void Game_VCDirectionPad_RegisterName(Pad* self, const ZentuMethod*)
{
    cs::RegisterControlName(Statics_Game_VCDirectionPad()->registry, self->controlName, game::AsObject(self));
}

bool Game_VCDirectionPad_IsPressed_Game_VCDirection(Pad* self, int32_t direction_, const ZentuMethod*)
{
    return direction_ == kNone ? self->pressedFlags == 0 : (self->pressedFlags & direction_) != 0;
}
bool Game_VCDirectionPad_get_Up(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kUp) != 0; }
bool Game_VCDirectionPad_get_Down(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kDown) != 0; }
bool Game_VCDirectionPad_get_Left(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kLeft) != 0; }
bool Game_VCDirectionPad_get_Right(Pad* self, const ZentuMethod*) { return (self->pressedFlags & kRight) != 0; }
bool Game_VCDirectionPad_get_IsJoystickLinked(Pad* self, const ZentuMethod*)
{
    return self->joystick != nullptr && game::Alive(self->joystick);
}

void Game_VCDirectionPad_SetPressedSilently_Game_VCDirection_Boolean(Pad* self, int32_t direction_, bool pressed_,
                                                                     const ZentuMethod*)
{
    self->pressedFlags &= ~direction_;
    if (pressed_)
        self->pressedFlags |= direction_;
}
void Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(Pad* self, int32_t direction_, bool pressed_,
                                                             const ZentuMethod*)
{
    if (Call_Game_VCDirectionPad_IsPressed_Game_VCDirection(self, direction_) == pressed_)
        return;
    Call_Game_VCDirectionPad_SetPressedSilently_Game_VCDirection_Boolean(self, direction_, pressed_);
    CallVirtual_Game_VCDirectionPad_OnDirectionChanged_Game_VCDirection_Boolean(self, direction_, pressed_);
}

int32_t Game_VCDirectionPad_Opposite_Game_VCDirection(int32_t direction_, const ZentuMethod*)
{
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

void Game_VCDirectionPad_OnDirectionChanged_Game_VCDirection_Boolean(Pad*, int32_t, bool, const ZentuMethod*) {}

void Game_VCDirectionPad_Start(Pad* self, const ZentuMethod*) { CallVirtual_Game_VCDirectionPad_Init(self); }

bool Game_VCDirectionPad_Init(Pad* self, const ZentuMethod*)
{
    cs::PrepareControl(self);
    if (Call_Game_VCDirectionPad_get_IsJoystickLinked(self) && !self->joystick->measureFromCenter)
        cs::LogWarning(cs::kPadJoystickNotCenteredWarning);
    Call_Game_VCDirectionPad_RegisterName(self);
    return true;
}

void Game_VCDirectionPad_Update(Pad* self, const ZentuMethod*)
{
    if (Call_Game_VCDirectionPad_get_IsJoystickLinked(self))
        CallVirtual_Game_VCDirectionPad_UpdateFromJoystick(self);
    else
        CallVirtual_Game_VCDirectionPad_UpdateFromControls(self);
}

void Game_VCDirectionPad_UpdateFromJoystick(Pad* self, const ZentuMethod*)
{
    Game_VCAnalogJoystickBase_t* stick = self->joystick;
    const float x = Call_Game_VCAnalogJoystickBase_get_AxisX(stick);
    const float y = Call_Game_VCAnalogJoystickBase_get_AxisY(stick);
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kRight,
                                                                        x > 0.0f && self->horizontalEnabled);
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kLeft,
                                                                        x < 0.0f && self->horizontalEnabled);
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kUp, y > 0.0f && self->verticalEnabled);
    CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kDown, y < 0.0f && self->verticalEnabled);
}

void Game_VCDirectionPad_UpdateFromControls(Pad*, const ZentuMethod*) {}

// ---- The button pad ----

Button* Game_VCDirectionPadButtons_get_LeftButton(ButtonPad* self, const ZentuMethod*) { return self->leftButton; }
void Game_VCDirectionPadButtons_set_LeftButton_Game_VCButtonBase(ButtonPad* self, Button* value_, const ZentuMethod*)
{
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
    Game_VCDirectionPad_Init(self, nullptr);
    ButtonOf(self->leftButton, self->leftObject);
    ButtonOf(self->rightButton, self->rightObject);
    ButtonOf(self->upButton, self->upObject);
    ButtonOf(self->downButton, self->downObject);
    CallVirtual_Game_VCDirectionPad_OnDirectionChanged_Game_VCDirection_Boolean(self, kLeft, false);
    CallVirtual_Game_VCDirectionPad_OnDirectionChanged_Game_VCDirection_Boolean(self, kRight, false);
    CallVirtual_Game_VCDirectionPad_OnDirectionChanged_Game_VCDirection_Boolean(self, kUp, false);
    CallVirtual_Game_VCDirectionPad_OnDirectionChanged_Game_VCDirection_Boolean(self, kDown, false);
    if (Call_Game_VCDirectionPad_get_IsJoystickLinked(self))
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
    if (!Call_Game_VCDirectionPad_get_IsJoystickLinked(self))
        return;
    Button* button = direction_ == kUp      ? self->upButton
                     : direction_ == kDown  ? self->downButton
                     : direction_ == kLeft  ? self->leftButton
                     : direction_ == kRight ? self->rightButton
                                            : nullptr;
    if (button != nullptr && game::Alive(button))
        Call_Game_VCButtonBase_SetForcePressed_Boolean(button, pressed_);
}

void Game_VCDirectionPadButtons_UpdateFromControls(ButtonPad* self, const ZentuMethod*)
{
    if (self->horizontalEnabled)
    {
        CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kLeft, ButtonHeld(self->leftButton));
        CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kRight,
                                                                            ButtonHeld(self->rightButton));
    }
    if (self->verticalEnabled)
    {
        CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kUp, ButtonHeld(self->upButton));
        CallVirtual_Game_VCDirectionPad_SetPressed_Game_VCDirection_Boolean(self, kDown, ButtonHeld(self->downButton));
    }
}

// ---- The monitors ----

namespace
{
// The source set on the monitor, else the one on its own object; none removes the monitor's object.
template <typename T>
T* MonitorSource(void* monitor, T*& source, int32_t type, const char* error)
{
    if (source == nullptr || !game::Alive(source))
        source = reinterpret_cast<T*>(cs::ComponentOf(game::GameObjectOf(monitor), type));
    if (source == nullptr || !game::Alive(source))
    {
        source = nullptr;
        Call_Game_VCControlUtil_DestroyWithError_VornaEngine_GameObject_String(game::GameObjectOf(monitor),
                                                                               Text(error));
    }
    return source;
}
} // namespace

void Game_VCJoystickMonitor_ctor(Game_VCJoystickMonitor_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VCJoystickMonitor_Start(Game_VCJoystickMonitor_t* self, const ZentuMethod*)
{
    MonitorSource(self, self->joystick, zentu::gen::kType_Game_VCAnalogJoystickBase, cs::kJoystickMonitorError);
}
void Game_VCJoystickMonitor_Update(Game_VCJoystickMonitor_t* self, const ZentuMethod*)
{
    Game_VCAnalogJoystickBase_t* stick = self->joystick;
    if (stick == nullptr || !game::Alive(stick))
        return;
    self->AxisX = Call_Game_VCAnalogJoystickBase_get_AxisX(stick);
    self->AxisY = Call_Game_VCAnalogJoystickBase_get_AxisY(stick);
    self->RawAxisX = Call_Game_VCAnalogJoystickBase_get_RawAxisX(stick);
    self->RawAxisY = Call_Game_VCAnalogJoystickBase_get_RawAxisY(stick);
    self->tapCount = Call_Game_VCAnalogJoystickBase_get_TapCount(stick);
}

void Game_VCButtonMonitor_ctor(Game_VCButtonMonitor_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VCButtonMonitor_Start(Game_VCButtonMonitor_t* self, const ZentuMethod*)
{
    MonitorSource(self, self->button, zentu::gen::kType_Game_VCButtonBase, cs::kButtonMonitorError);
}
void Game_VCButtonMonitor_Update(Game_VCButtonMonitor_t* self, const ZentuMethod*)
{
    Button* button = self->button;
    if (button == nullptr || !game::Alive(button))
        return;
    self->pressed = button->pressed;
    self->forcePressed = button->forcePressed;
    self->holdTime = button->holdTime;
}

void Game_VCDirectionPadMonitor_ctor(Game_VCDirectionPadMonitor_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_VCDirectionPadMonitor_Start(Game_VCDirectionPadMonitor_t* self, const ZentuMethod*)
{
    MonitorSource(self, self->pad, zentu::gen::kType_Game_VCDirectionPad, cs::kPadMonitorError);
}
void Game_VCDirectionPadMonitor_Update(Game_VCDirectionPadMonitor_t* self, const ZentuMethod*)
{
    Pad* pad = self->pad;
    if (pad == nullptr || !game::Alive(pad))
        return;
    self->up = Call_Game_VCDirectionPad_get_Up(pad);
    self->down = Call_Game_VCDirectionPad_get_Down(pad);
    self->left = Call_Game_VCDirectionPad_get_Left(pad);
    self->right = Call_Game_VCDirectionPad_get_Right(pad);
}
