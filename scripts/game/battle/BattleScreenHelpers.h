// The battle screen's small helpers, shared by its bodies (BattleScreenBodies.cpp defines them): children by
// path, components, showing and placing objects, labels, panel fades and alphas, the click, tween moves and
// localised texts. A helper given a missing object does nothing, as the screen passes by what its UI lacks.
#pragma once

#include <initializer_list>
#include <utility>

#include "scripts/game/services/GameScript.h"

namespace zentu::vm
{
class ZentuExceptionWrapper;
}

namespace battle_screen
{
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;
using game::ManagedString;
using namespace game::objects;

zentu::vm::ManagedObject* ScreenComponent(GameObject* o, int32_t type);
void Place(GameObject* o, V3 at);
void ShowIfAny(GameObject* o, bool shown);
void SetLabelIfAny(Game::UILabel* label, ManagedString* text);
// A tween of the object's panel (or widget) alpha to the value over the seconds.
void Fade(GameObject* o, float seconds, float alpha);
void SetPanelAlpha(GameObject* o, float alpha);
void SetTouchControls(Game::BattleScreenController* self, bool enabled);
// The UI units across a screen of the given size in points: the battle's root keeps its height (640 units on
// 16:9 and wider screens, more on narrower ones), so a 4:3 screen holds 852 of the 1136 a 16:9 one does. The
// default's 1136 without a root or a screen size.
float UnitsAcross(Game::BattleScreenController* self, float screenWidth, float screenHeight);
// The common button sound at the origin with the manager's default volume and pitch.
void Click();
// A move of the tween engine to one coordinate in local space over the seconds, with an ease when given.
void MoveLocal(GameObject* o, const char* axis, float value, float seconds, const char* ease);
// The same to several coordinates at once (axis, value), in one move.
void MoveLocalTo(GameObject* o, std::initializer_list<std::pair<const char*, float>> to, float seconds,
                 const char* ease);
// The tutorial guide's boxes (BattleGuideBodies.cpp): a box's collider on or off (a box without one is the
// runtime's null reference), and a box's text label set to the localised text of the key.
void SetBoxTappable(GameObject* box, bool tappable);
// How long a guide box stays untappable after it shows (fading in meanwhile: SetBoxTappable).
constexpr float kGuideUntappableSeconds = 1.0f;
void PrepareGuideBox(GameObject* box, const char* key);
Game::UILabel* LabelAt(GameObject* panel, const char* path);
// A stage dialogue belongs to a story battle (BattleGuideBodies.cpp): the event's, the challenge's and the
// timed battles play none, whatever stage the game state's current stage still names.
bool StageDialogueBattle();
// The stage is cleared (BattleScreenBodies.cpp): the opening, the dialogue and the guide give nothing back after it.
bool StageClearedDuringOpening(const Game::BattleScreenController* self);
ManagedString* Localised(const char* key);
// The result's helpers (ResultExperienceBodies.cpp, ResultCountUpBodies.cpp): a number with one decimal and
// one with thousands separators ("1,250"), whatever the process's locale; the reward sound after a delay;
// the busy message to the scene-flow object.
ManagedString* PercentText(float value);
ManagedString* GroupedNumber(int64_t value);
void PlayRewardSound(float delay);
void SendBusy(Game::BattleScreenController* self, bool busy);
// The screen's ways out (BattleExitBodies.cpp): the director's progress value reported to Game Center (the
// director is required), and a message with one argument to the scene-flow object (required).
void ReportLeaving(Game::BattleScreenController* self);
void SendToReceiver(Game::BattleScreenController* self, const char* message, zentu::vm::ManagedObject* argument);
// The localised format text of the key with its one placeholder filled.
ManagedString* LocalisedFormat(const char* key, ManagedString* argument);

// The result's item slots (DropSlotBodies.cpp defines these). Unlike the helpers above, a missing object or
// component here is the runtime's null reference: these panels are the result's own.
// The item panels found under the result panel and the UI root (each field kept once found).
void FindItemPanels(Game::BattleScreenController* self);
// Slot 0 to 4 under the item slots root, and its data entry.
GameObject* DropSlot(Game::BattleScreenController* self, int32_t index);
Game::ListEntryData* EntryOf(GameObject* slot);
GameObject* PartOf(GameObject* parent, const char* path);
Game::UILabel* LabelOf(GameObject* holder);
void SetLabelAt(GameObject* parent, const char* path, ManagedString* text);
void SetSpriteName(GameObject* holder, ManagedString* name);
void SetWidgetAlpha(GameObject* holder, float alpha);
void SetTint(GameObject* holder, VornaEngine::Color colour);
void SetTappable(GameObject* holder, bool tappable);
// An emptied slot: no text, the empty sprite, no item, dimmed and not tappable.
void EmptySlot(GameObject* slot);
// Whether a slot holds an unequipped equipment item (the sell button stays unlocked while one does).
bool AnySellableSlot(Game::BattleScreenController* self);
// The slots' EQUIP as the slots stand: offered only while a slot holds equipment, and done (no touch, its
// marker shown) once every such item is worn.
void RefreshSlotAction(Game::BattleScreenController* self);
// The slot holding equipment that is not worn, first in the row (-1 for none).
int32_t FirstUnwornSlot(Game::BattleScreenController* self);
// The drops' OK or sell button locked (collider off, lock overlay shown) or unlocked.
void LockDropButton(GameObject* button, bool locked);
void PlayEffectSound(const char* name);
// The result's slot count; the player stats singleton; an item's record; element k of a list as an int (an
// element of another type raises the runtime's cast error); a material's localised name; the sale message.
inline constexpr int32_t kResultSlotCount = 5;
Game::PlayerStats* Stats();
Game::ItemRecord RecordOf(int32_t itemId);
int32_t IntAt(System::Collections::ArrayList* list, int32_t k);
ManagedString* MaterialName(int32_t id);
ManagedString* SoldText(int32_t gold);
// The exception's message, for the log line of a step that failed on a saved table.
ManagedString* FailureText(const zentu::vm::ZentuExceptionWrapper& raised);
} // namespace battle_screen
