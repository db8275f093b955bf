// The battle screen's small helpers, shared by its bodies (BattleScreenBodies.cpp defines them): children by
// path, components, showing and placing objects, labels, panel fades and alphas, the click, tween moves and
// localised texts. A helper given a missing object does nothing, as the screen passes by what its UI lacks.
#pragma once

#include <initializer_list>
#include <utility>

#include "scripts/game/services/ScriptText.h"

namespace battle_screen
{
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;
using game::ManagedString;

GameObject* ScreenFind(GameObject* parent, const char* path);
zentu::vm::ManagedObject* ScreenComponent(GameObject* o, int32_t type);
void Place(GameObject* o, V3 at);
void ShowIfAny(GameObject* o, bool shown);
void SetLabel(Game_UILabel_t* label, ManagedString* text);
// A tween of the object's panel (or widget) alpha to the value over the seconds.
void Fade(GameObject* o, float seconds, float alpha);
void SetPanelAlpha(GameObject* o, float alpha);
void SetTouchControls(Game_BattleScreenController_t* self, bool enabled);
// The common button sound at the origin with the manager's default volume and pitch.
void Click();
// A move of the tween engine to one coordinate in local space over the seconds, with an ease when given.
void MoveLocal(GameObject* o, const char* axis, float value, float seconds, const char* ease);
// The same to several coordinates at once (axis, value), in one move.
void MoveLocalTo(GameObject* o, std::initializer_list<std::pair<const char*, float>> to, float seconds, const char* ease);
// The tutorial guide's boxes (BattleGuideBodies.cpp): a box's collider on or off (a box without one is the
// runtime's null reference), and a box's text label set to the localised text of the key.
void SetBoxTappable(GameObject* box, bool tappable);
void PrepareGuideBox(GameObject* box, const char* key);
Game_UILabel_t* LabelAt(GameObject* panel, const char* path);
ManagedString* Localised(const char* key);
// The result's helpers (ResultExperienceBodies.cpp, ResultCountUpBodies.cpp): a number with one decimal and
// one with thousands separators ("1,250"), whatever the process's locale; the reward sound after a delay;
// the busy message to the scene-flow object.
ManagedString* PercentText(float value);
ManagedString* GroupedNumber(int64_t value);
void PlayRewardSound(float delay);
void SendBusy(Game_BattleScreenController_t* self, bool busy);
} // namespace battle_screen
