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

inline zentu::vm::ManagedObject* ComponentOf(VornaEngine::GameObject* holder, int32_t typeIndex)
{
    return zentu::gen::Upcast<zentu::vm::ManagedObject>(holder->GetComponent(TypeObjectOf(typeIndex)));
}
inline zentu::vm::ManagedObject* IsInstOf(zentu::vm::ManagedObject* object, int32_t typeIndex)
{
    return object == nullptr ? nullptr
                             : zentu::vm::ZentuObjectIsInstanceOf(object, zentu::vm::ZentuTypeFromIndex(typeIndex));
}
// The camera component of the object (null when it has none); a null object raises NullReferenceException.
inline VornaEngine::Camera* CameraOn(VornaEngine::GameObject* holder)
{
    return Component<VornaEngine::Camera>(zentu::gen::NotNull(holder));
}
using game::BoxBool;
using game::BoxInt;
using game::Wait;

inline System::DateTime FlowNow() { return Game::ClockService::Instance()->Now(); }
inline System::DateTime PlusSeconds(System::DateTime date, double seconds) { return date.AddSeconds(seconds); }
// end - game time, as a time span.
inline System::TimeSpan Remaining(System::DateTime end)
{
    return Call_System_DateTime_Subtract_System_DateTime(&end, FlowNow());
}
inline double SecondsOf(System::TimeSpan span) { return span.TotalSeconds(); }

using game::Localized;
inline bool InScene(const char* name) { return SameText(VornaEngine::Application::loadedLevelName(), Text(name)); }
inline void LoadScene(const char* name) { Call_VornaEngine_Application_LoadLevelAsync_String(Text(name)); }
// The UI toolkit's label on an object (null when it has none; a null object raises NullReferenceException),
// its text, and a fade of the object's widgets.
inline Game::UILabel* LabelOn(VornaEngine::GameObject* holder)
{
    return Component<Game::UILabel>(zentu::gen::NotNull(holder));
}
// The value of the UI toolkit's input field on an object (an object without one raises NullReferenceException).
inline void SetInputValue(VornaEngine::GameObject* holder, ManagedString* value)
{
    auto* input = Component<Game::UIInput>(zentu::gen::NotNull(holder));
    input->set_value(value);
}
inline void FadeTo(VornaEngine::GameObject* target, float seconds, float alpha)
{
    Game::TweenAlpha::Begin(target, seconds, alpha);
}
// The draw depth of the object's panel (0 without one); a panel's geometry marked for rebuilding.
inline int32_t PanelDepth(VornaEngine::GameObject* holder)
{
    auto* panel = Component<Game::Panel>(zentu::gen::NotNull(holder));
    return panel == nullptr ? 0 : panel->depth();
}
inline void InvalidatePanel(Game::Panel* panel)
{
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(panel))
        panel->MarkStale(false);
}
// A sound effect by clip name at the default position, volume and pitch (the sound manager's marker value).
inline void PlayEffect(const char* clipName)
{
    constexpr float kManagerDefault = 3.4028235e38f;
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(clipName), false, 0.0f, kManagerDefault, kManagerDefault, VornaEngine::Vector3{0.0f, 0.0f, 0.0f}, nullptr,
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
inline void SaveInt(const char* key, int32_t value) { VornaEngine::PlayerPrefs::SetInt(Text(key), value); }
inline void SaveDate(const char* key, System::DateTime value) { Game::GameState::SaveTimestamp(Text(key), value); }

// The hub menu of the hub scene, looked up again when it is missing or destroyed; null elsewhere.
Game::MenuScreenControllerB* HubMenu(Game::SceneFlowController* self);
// Premium currency: lowers it by the cost (then the hub's refresh) and answers true, or toasts the
// not-enough text and answers false.
bool SpendGems(Game::SceneFlowController* self, int32_t cost);
void FindFacilityPanels(Game::SceneFlowController* self);
void FindFacilityLabels(Game::SceneFlowController* self);
void SetCaptions(Game::SceneFlowController* self);
// Runs the set-up, the labels' look-up and the captions once, outside the title, when the title's start-up did not.
void EnsureSetUp(Game::SceneFlowController* self);

} // namespace game::flow
