// What the event camera's bodies share: its types, the touch dictionary's calls, the input queries and the
// boxed message arguments.
#pragma once

#include "scripts/game/ui/UISupport.h"

namespace ui
{
using EventCamera = Game::UICamera;
using TouchState = Game_UICamera_TouchState_t;
using DepthHit = Game_UICamera_DepthHit_t;
using Hit = VornaEngine::RaycastHit;
using CameraList = System_Collections_Generic_List_1_Game_UICamera_t;

// Gives the event code one set of names for its integer settings and key codes, plus thin inline
// wrappers over the camera list, the clock, the input queries and boxing. It keeps no state of its
// own.
constexpr int32_t kSchemeMouse = 0;
constexpr int32_t kSchemeTouch = 1;
constexpr int32_t kSchemeController = 2;
// Written to a touch's clickMode to decide about its click; SpinWithMouse sets the first two.
constexpr int32_t kClickNever = 0;
constexpr int32_t kClickAlways = 1;
constexpr int32_t kClickWithinThreshold = 2;
constexpr int32_t kModeWorld = 0;
constexpr int32_t kModeUI = 1;

// These go to the engine's input calls as they are and are boxed as its KeyCode, so the values
// must match that enumeration.
constexpr int32_t kKeyTab = 9;
constexpr int32_t kKeyReturn = 13;
constexpr int32_t kKeyEscape = 27;
constexpr int32_t kKeyDelete = 127;
constexpr int32_t kKeyUp = 273;
constexpr int32_t kKeyDown = 274;
constexpr int32_t kKeyRight = 275;
constexpr int32_t kKeyLeft = 276;
constexpr int32_t kKeyW = 119;
constexpr int32_t kKeyS = 115;
constexpr int32_t kKeyD = 100;
constexpr int32_t kKeyA = 97;
constexpr int32_t kKeyRightShift = 303;
constexpr int32_t kKeyLeftShift = 304;
constexpr int32_t kKeyMouse0 = 323;
constexpr int32_t kKeyJoystick0 = 330;
constexpr int32_t kKeyJoystick1 = 331;

inline int32_t CameraCount(CameraList* l) { return Call_System_Collections_Generic_List_1_Game_UICamera_get_Count(l); }
inline EventCamera* CameraAt(CameraList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_UICamera_get_Item_Int32(l, i);
}

inline float Clock() { return Game::UnscaledClock::time(); }
// Key 0 means no key is assigned: the test short-circuits and the engine is not asked. KeyUp and
// KeyHeld keep the same rule.
inline bool KeyDown(int32_t key) { return key != 0 && VornaEngine::Input::GetKeyDown(key); }
inline bool KeyUp(int32_t key) { return key != 0 && VornaEngine::Input::GetKeyUp(key); }
inline bool KeyHeld(int32_t key) { return key != 0 && VornaEngine::Input::GetKey(key); }

inline zentu::vm::ManagedObject* BoxV2(V2 v) { return tween::Box(zentu::gen::kType_VornaEngine_Vector2, v); }
inline zentu::vm::ManagedObject* BoxKey(int32_t key)
{
    // The box carries the KeyCode type although the value is an int32_t, so the receiver sees the
    // enumeration and not a bare integer.
    return tween::Box<int32_t>(zentu::gen::kType_VornaEngine_KeyCode, key);
}

inline float Length2(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Notify with the message by its literal name.
#define UI_NOTIFY(target, name, argument)                                                                              \
    Call_Game_UICamera_Notify_VornaEngine_GameObject_String_Object((target), UI_TEXT(EventMessage_##name), (argument))

} // namespace ui
