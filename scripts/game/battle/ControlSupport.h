// Helpers the on-screen controls' bodies share (TouchTrackerBodies.cpp, JoystickBodies.cpp,
// ControlButtonBodies.cpp, DirectionPadBodies.cpp): their log texts, the name registries, the tracker's
// records, components by type.
#pragma once

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

namespace controls
{
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using Record = Game::VCTouchRecord;
using RecordList = System_Collections_Generic_List_1_Game_VCTouchRecord_t;
using V2 = VornaEngine::Vector2;
using V3 = VornaEngine::Vector3;
using zentu::vm::ManagedObject;
using namespace game::objects;

// The engine's touch phases the controls test.
inline constexpr int32_t kPhaseBegan = 0, kPhaseEnded = 3, kPhaseCanceled = 4;

// The controls' own texts: start-up errors (the control is removed) and warnings (it is repaired).
inline constexpr const char* kSecondTrackerError =
    "VCTouchTracker: the scene already has a touch tracker; this one is removed";
inline constexpr const char* kTooManyTouchesWarning =
    "VCTouchTracker: more than five touches at once; the touch is ignored";
inline constexpr const char* kMissingTrackerWarning =
    "The scene has no touch tracker; one is added to the control's object";
inline constexpr const char* kNoKnobError = "VCAnalogJoystick: the joystick has no knob; it is removed";
inline constexpr const char* kZonesError =
    "VCAnalogJoystick: the full zone must lie above the dead zone on both axes; the joystick is removed";
inline constexpr const char* kWidgetJoystickColliderError =
    "VCAnalogJoystickWidget: the joystick's collider object has no collider; it is removed";
inline constexpr const char* kSpriteKitMissingError =
    "The sprite kit is not part of this program; the control is removed";
inline constexpr const char* kWidgetKitMissingError =
    "The UI toolkit's widgets are not part of this program; the control is removed";
inline constexpr const char* kNoUpDownObjectsWarning =
    "VCButton: the button has no up and no down object; its own object shows its state";
inline constexpr const char* kNeitherColliderNorTextureError =
    "VCButtonGuiTexture: the button's collider object has neither a collider nor a GUI texture; it is removed";
inline constexpr const char* kButtonNeedsColliderError =
    "VCButton: the button's collider object has no collider; it is removed";
inline constexpr const char* kPadJoystickNotCenteredWarning =
    "VCDirectionPad: the linked joystick does not measure from its centre; its directions start off the touch-down "
    "point";
// A direction pad button that took touches while its pad is linked to a joystick (the button's name given).
#define CONTROLS_PAD_IGNORES_WARNING(button)                                                                           \
    "VCDirectionPadButtons: the " button " button took touches; a pad linked to a joystick only shows them, so it "    \
    "now ignores touches"
inline constexpr const char* kPadLeftIgnoresWarning = CONTROLS_PAD_IGNORES_WARNING("left");
inline constexpr const char* kPadRightIgnoresWarning = CONTROLS_PAD_IGNORES_WARNING("right");
inline constexpr const char* kPadDownIgnoresWarning = CONTROLS_PAD_IGNORES_WARNING("down");
inline constexpr const char* kPadUpIgnoresWarning = CONTROLS_PAD_IGNORES_WARNING("up");
#undef CONTROLS_PAD_IGNORES_WARNING
inline constexpr const char* kJoystickMonitorError =
    "VCJoystickMonitor: there is no joystick to watch; the monitor is removed";
inline constexpr const char* kButtonMonitorError =
    "VCButtonMonitor: there is no button to watch; the monitor is removed";
inline constexpr const char* kPadMonitorError =
    "VCDirectionPadMonitor: there is no direction pad to watch; the monitor is removed";
inline constexpr const char* kDuplicateNameSuffix = "+";
inline constexpr const char* kDuplicateNameWarning =
    "A control of that name is registered already; this one is renamed ";
// The member whose presence marks a kit's class as a placeholder.
inline constexpr const char* kPlaceholderMarker = "kitPlaceholder";

inline ManagedObject* ComponentOf(GameObject* o, int32_t type)
{
    return zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(o)->GetComponent(game::TypeObjectOf(type)));
}
inline void LogError(const char* text) { Call_VornaEngine_Debug_LogError_Object(game::AsObject(game::Text(text))); }
inline void LogWarning(const char* text) { Call_VornaEngine_Debug_LogWarning_Object(game::AsObject(game::Text(text))); }

inline int32_t RecordCount(RecordList* list)
{
    return Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Count(zentu::gen::NotNull(list));
}
inline Record* RecordAt(RecordList* list, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Game_VCTouchRecord_get_Item_Int32(list, i);
}
// The tracker's five records, or none while the scene has no tracker.
inline RecordList* TrackerRecords()
{
    Game::VCTouchTracker* tracker = Game::VCTouchTracker::Instance();
    return tracker != nullptr && Alive(tracker) ? tracker->touches : nullptr;
}
// The control's start: no immediate-mode layout pass; a tracker added when the scene has none.
void PrepareControl(VornaEngine::MonoBehaviour* control);

// Registers the control under its name (an empty name is not registered): a destroyed holder of the name
// gives it up, a live one makes this control take the name with the suffix appended, warned.
void RegisterControlName(System::Collections::Hashtable*& registry, zentu::vm::ManagedString*& name,
                         ManagedObject* control);
// The control registered under the name, or null.
ManagedObject* RegisteredControl(System::Collections::Hashtable* registry, zentu::vm::ManagedString* name);
} // namespace controls
