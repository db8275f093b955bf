// What the scene flow's bodies share: the scene names, the saved keys of the facility and the display
// name, the game clock, localised texts, scene tests and loads, components by type, and the helpers the
// controller's two body files call of each other.
#pragma once

#include <cstdint>

#include "scripts/game/services/GameScript.h"

namespace game::flow
{

// Game data: the scenes the controller knows.
inline constexpr const char* kTitleScene = "Title";
inline constexpr const char* kHubScene = "Hub";
inline constexpr const char* kBattleSceneA = "Battle";
inline constexpr const char* kBattleSceneB = "BattleB";
inline constexpr const char* kQuietScene = "Loading";
inline constexpr const char* kSecondMenuScene = "Shop";
inline constexpr const char* kHubMenuObjectName = "HubMenu";

// Saved keys (plain preferences). The game state's reset of the scene flow writes the same keys.
inline constexpr const char* kPlayerNameKey = "flow.Text";
inline constexpr const char* kRenameStateKey = "flow.Step";
inline constexpr const char* kFacilityLevelKey = "flow.Flag";
inline constexpr const char* kUpgradeStateKey = "flow.Counter";
inline constexpr const char* kUnlockAtKey = "flow.BaseDate";
inline constexpr const char* kUpgradeEndKey = "flow.SecondDate";
inline constexpr const char* kBoostEndKey = "flow.NextStepDate";
inline constexpr const char* kUnlockedKey = "flow.Unlocked";
inline constexpr const char* kBoostStateKey = "flow.Boost";
inline constexpr double kUnlockDays = 5.0;
using game::kClickSound;
inline constexpr const char* kGemsRefreshMessage = "RefreshGems";

inline zentu::vm::ManagedObject* ComponentOf(VornaEngine_GameObject_t* holder, int32_t typeIndex)
{
    return reinterpret_cast<zentu::vm::ManagedObject*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(holder, TypeObjectOf(typeIndex)));
}
inline zentu::vm::ManagedObject* IsInstOf(zentu::vm::ManagedObject* object, int32_t typeIndex)
{
    return object == nullptr ? nullptr
                             : zentu::vm::ZentuObjectIsInstanceOf(object, zentu::vm::ZentuTypeFromIndex(typeIndex));
}
// The camera component of the object (null when it has none); a null object raises NullReferenceException.
inline VornaEngine_Camera_t* CameraOn(VornaEngine_GameObject_t* holder)
{
    return Component<VornaEngine_Camera_t>(zentu::gen::NotNull(holder));
}
using game::BoxBool;
using game::BoxInt;
using game::Wait;

inline System_DateTime_t FlowNow()
{
    return Call_Game_ClockService_get_Now(zentu::gen::NotNull(Call_Game_ClockService_get_Instance()));
}
inline System_DateTime_t PlusSeconds(System_DateTime_t date, double seconds)
{
    return Call_System_DateTime_AddSeconds_Double(&date, seconds);
}
// end - game time, as a time span.
inline System_TimeSpan_t Remaining(System_DateTime_t end)
{
    return Call_System_DateTime_Subtract_System_DateTime(&end, FlowNow());
}
inline double SecondsOf(System_TimeSpan_t span) { return Call_System_TimeSpan_get_TotalSeconds(&span); }

using game::Localized;
inline bool InScene(const char* name)
{
    return SameText(Call_VornaEngine_Application_get_loadedLevelName(), Text(name));
}
inline void LoadScene(const char* name) { Call_VornaEngine_Application_LoadLevelAsync_String(Text(name)); }
// The UI toolkit's label on an object (null when it has none; a null object raises NullReferenceException),
// its text, and a fade of the object's widgets.
inline Game_UILabel_t* LabelOn(VornaEngine_GameObject_t* holder)
{
    return Component<Game_UILabel_t>(zentu::gen::NotNull(holder));
}
// The value of the UI toolkit's input field on an object (an object without one raises NullReferenceException).
inline void SetInputValue(VornaEngine_GameObject_t* holder, ManagedString* value)
{
    auto* input = Component<Game_UIInput_t>(zentu::gen::NotNull(holder));
    Call_Game_UIInput_set_value_String(zentu::gen::NotNull(input), value);
}
inline void FadeTo(VornaEngine_GameObject_t* target, float seconds, float alpha)
{
    Call_Game_TweenAlpha_Begin_VornaEngine_GameObject_Single_Single(target, seconds, alpha);
}
// The draw depth of the object's panel (0 without one); a panel's geometry marked for rebuilding.
inline int32_t PanelDepth(VornaEngine_GameObject_t* holder)
{
    auto* panel = Component<Game_Panel_t>(zentu::gen::NotNull(holder));
    return panel == nullptr ? 0 : Call_Game_Panel_get_depth(panel);
}
inline void InvalidatePanel(Game_Panel_t* panel)
{
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(panel))
        CallVirtual_Game_RectBase_MarkStale_Boolean(panel, false);
}
// A sound effect by clip name at the default position, volume and pitch (the sound manager's marker value).
inline void PlayEffect(const char* clipName)
{
    constexpr float kManagerDefault = 3.4028235e38f;
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(clipName), false, 0.0f, kManagerDefault, kManagerDefault, VornaEngine_Vector3_t{0.0f, 0.0f, 0.0f}, nullptr,
        0, 0.0f, 1.0f);
}
inline void PlayClick() { PlayEffect(kClickSound); }
inline ManagedString* RenameState()
{
    return Call_VornaEngine_PlayerPrefs_GetString_String_String(Text(kRenameStateKey), Statics_Game_GameState()->TextG);
}
inline int32_t SavedInt(const char* key, int32_t fallback)
{
    return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(key), fallback);
}
inline void SaveInt(const char* key, int32_t value)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(Text(key), value);
}
inline void SaveDate(const char* key, System_DateTime_t value)
{
    Call_Game_GameState_SaveTimestamp_String_System_DateTime(Text(key), value);
}

// The hub menu of the hub scene, looked up again when it is missing or destroyed; null elsewhere.
Game_MenuScreenControllerB_t* HubMenu(Game_SceneFlowController_t* self);
// Premium currency: lowers it by the cost (then the hub's refresh) and answers true, or toasts the
// not-enough text and answers false.
bool SpendGems(Game_SceneFlowController_t* self, int32_t cost);
void FindFacilityPanels(Game_SceneFlowController_t* self);
void FindFacilityLabels(Game_SceneFlowController_t* self);
void SetCaptions(Game_SceneFlowController_t* self);
// Runs the set-up, the labels' look-up and the captions once, outside the title, when the title's start-up did not.
void EnsureSetUp(Game_SceneFlowController_t* self);

} // namespace game::flow
