// Helpers the skill spawners' bodies share (SkillSpawnerBodies.cpp, JumpStrikeSkillBodies.cpp,
// GroundSkillBodies.cpp, AiSkillSpawnerBodies.cpp): the hero it plays for, sounds with a delay, body tweens to
// a point, effect prefabs, the caption, dimming, the camera effect and the slot's skill button; and the skill
// sequences the player's hero's spawner and the AI hero's spawner share, over what the two do differently.
#pragma once

#include <cstddef>
#include <string>

#include "scripts/game/heroes/HeroActions.h"

namespace skill_spawner
{
using Spawner = Game::AttackEffectSpawner;
using hero::GameObject;
using hero::Hero;
using hero::V3;
using zentu::vm::ManagedObject;

// The hero the spawner plays for; a spawner without one raises the runtime's null-reference error.
inline Hero* SkillHero(Spawner* self) { return zentu::gen::NotNull(self->hero); }

// A sound effect at the origin with the manager's default volume and pitch, after the delay (0: at once).
void SkillSound(const char* name, float delay = 0.0f);

// Tweens the body to the local point in the seconds with the ease; a coordinate given as NaN is left out of
// the argument table, so the tween keeps it.
void SkillMoveBody(GameObject* body, float x, float y, float seconds, const char* ease);
// Tweens the body by dx along x in the seconds with the ease.
void SkillMoveBodyBy(GameObject* body, float dx, float seconds, const char* ease);

// The prefab at the path instantiated without a parent; null (and nothing spawned) when the path does not
// load or the clone is not a game object, so a sequence goes on without that effect.
GameObject* SkillSpawn(const char* prefabPath);
// Sends the colour message with the colour to a spawned effect (nothing for a missing one).
void SkillTint(GameObject* effect, VornaEngine::Color colour);
// Destroys a spawned effect at once (nothing for a missing one).
void SkillDestroy(GameObject* effect);
// Parents a spawned effect under the transform at the local position (nothing for a missing one).
void SkillMount(GameObject* effect, hero::Transform* parent, V3 at);
// The child of the body sprite that carries the buff effects.
hero::Transform* SkillBuffMount(Hero* hero);

// The caption (the localised skill name and suffix) in the hero's speech bubble for the seconds.
inline void SkillShowCaption(Spawner* self, float seconds) { SkillHero(self)->Say(self->skillCaption, seconds); }
// Dims (false) or undims (true) the battle screen through the hero.
inline void SkillDim(Spawner* self, bool undim) { SkillHero(self)->DimScreen(undim); }
// The camera-effect message for the seconds to the hero's camera controller, when it has one.
void SkillCameraEffect(Hero* hero, float seconds);
// Disables the box collider of the skill button so that it cannot be pressed.
void SkillDisableButton(GameObject* button);
// The equipped weapon's item id.
inline int32_t SkillWeaponId() { return Game::GameState::FindIntInTableKind4(game::Text(hero::kWeaponSlotKey)); }

// Runs one step of a sequence on its generated iterator: `step` gets the state and the object to yield
// (a wait, or none for one frame) and answers whether the sequence goes on.
template <typename Iterator, typename StepFn>
bool SkillRun(Iterator* it, StepFn step)
{
    int32_t state = it->m_State;
    ManagedObject* wait = nullptr;
    if (state < 0 || !step(it->m_This, state, wait))
        return zentu::gen::Finish(it);
    return zentu::gen::Yield(it, state, wait);
}

// ---- What the two spawners do differently in the sequences they share

// The player's hero's spawner: its hero's caption and dimming, the camera effect, the saved skill colour,
// the equipped weapon on the weapon rain, the skill-invincible flag, and the buff's button switched off.
struct PlayerSkills
{
    using Spawner = Game::AttackEffectSpawner;
    using Hero = Game::HeroBase;
    static Hero* HeroOf(Spawner* self) { return SkillHero(self); }
    static void Lock(Spawner* self, bool restartOnly) { self->LockSkillSlot(restartOnly); }
    static void Release(Spawner* self) { self->ReleaseSkillSlot(); }
    static void Cancel(Spawner* self) { self->CancelHeroActions(); }
    static void Caption(Spawner* self, float seconds) { SkillShowCaption(self, seconds); }
    static void Dim(Spawner* self, bool undim) { SkillDim(self, undim); }
    static void CameraEffect(Hero* hero, float seconds) { SkillCameraEffect(hero, seconds); }
    static VornaEngine::Color Colour() { return hero::EffectColour(); }
    static int32_t RainItemId() { return SkillWeaponId(); }
    static bool& Invincible(Hero* hero) { return hero->skillInvincible; }
    static void InvincibilityButtonOff(Hero* hero) { SkillDisableButton(hero->skillButton3); }
};

// The AI hero's spawner: no camera effect and no skill buttons, the versus skill colour, the opponent's
// item on the item clone, and the AI hero's invincible flag.
struct RivalSkills
{
    using Spawner = Game::AttackEffectSpawnerB;
    using Hero = Game::HeroTypeD;
    static Hero* HeroOf(Spawner* self) { return zentu::gen::NotNull(self->hero); }
    static void Lock(Spawner* self, bool restartOnly) { self->LockSkillSlot(restartOnly); }
    static void Release(Spawner* self) { self->ReleaseSkillSlot(); }
    static void Cancel(Spawner* self) { self->CancelHeroActions(); }
    static void Caption(Spawner* self, float seconds) { HeroOf(self)->Say(self->skillCaption, seconds); }
    static void Dim(Spawner* self, bool undim) { HeroOf(self)->DimScreen(undim); }
    // This hero's sequences send no camera effect, and its invincibility buff turns no skill button off.
    static void CameraEffect(Hero*, float) {}
    static VornaEngine::Color Colour() { return Game::GameState::GetVersusSkillColor(); }
    static int32_t RainItemId() { return Game::GameState::IntD(); }
    static bool& Invincible(Hero* hero) { return hero->invincible; }
    static void InvincibilityButtonOff(Hero*) {}
};

// The six jump strikes of one shape (JumpStrikeSkillBodies.cpp).
enum class JumpStrikeKind
{
    ItemRain,     // turns to the input; the item rain at the top of the jump
    ColourEffect, // turns to the input; the colour effect at the top of the jump
    GroundA,      // jumps the way it faces; ground effect A on landing
    GroundB,
    GroundC,
    Body, // jumps the way it faces; the body effect under the hero on landing
};

// One step of a shared sequence at its state, with the sequence's locals; true while it goes on, `wait`
// receiving the object to yield. Instantiated for PlayerSkills and RivalSkills.
template <typename Side>
bool JumpStrikeStep(JumpStrikeKind kind, typename Side::Spawner* self, int32_t& state, float& startX, float& startY,
                    GameObject*& effect, ManagedObject*& wait);
template <typename Side>
bool LongJumpStrikeStep(typename Side::Spawner* self, int32_t& state, float& startX, float& startY, GameObject*& effect,
                        Game::WeaponStrikeEffect*& effectProp, ManagedObject*& wait);
template <typename Side>
bool TripleDashStep(typename Side::Spawner* self, int32_t& state, float& dashDistance, float& toBound,
                    ManagedObject*& wait);
template <typename Side>
bool InvincibilityBuffStep(typename Side::Spawner* self, int32_t& state, GameObject*& effect, ManagedObject*& wait);
// The guard after a skill: invincible for 0.6 s, left so while the invincibility buff holds.
template <typename Side>
bool PostSkillGuardStep(typename Side::Spawner* self, int32_t& state, ManagedObject*& wait);
// Stops the hero's running strikes by name, clearing their flags, and sets its idle and run bools false.
template <typename Side>
void CancelStrikes(typename Side::Spawner* self);

// The skill's record into the spawner: the caption ("skill.name.<id>" localised and the suffix), the
// power and the slot; answers the record.
template <typename SpawnerT>
Game::SkillRecord StoreSkillRecord(SpawnerT* self, int32_t skillId)
{
    const Game::SkillRecord record = Game::SkillTable::Instance()->GetRecord(skillId);
    self->skillCaption = game::Concat(
        {game::Localized((std::string(game::roles::kSkillNameKeyPrefix) + std::to_string(skillId)).c_str()),
         game::Text(game::roles::kSkillCaptionSuffix)});
    self->skillPower = static_cast<float>(record.value2);
    self->skillSlot = record.value5;
    return record;
}
inline bool SkillSlotValid(int32_t slot) { return slot >= 1 && slot <= 4; }

// A spawner's sequence registry: the skill id whose decimal text, after the skill-sequence prefix, names
// the sequence, and the sequence's iterator made with its locals at zero.
template <typename SpawnerT>
struct SkillSequenceEntry
{
    int32_t skillId;
    ManagedObject* (*make)(SpawnerT*);
};
// Starts the sequence the registry holds under the skill's sequence name; its first step runs inside this
// call. A name without a sequence starts nothing.
template <typename SpawnerT, size_t N>
void StartSkillSequence(SpawnerT* self, const SkillSequenceEntry<SpawnerT> (&registry)[N], int32_t skillId)
{
    const std::string name = std::string(game::roles::kSkillSequencePrefix) + std::to_string(skillId);
    for (const SkillSequenceEntry<SpawnerT>& entry : registry)
        if (std::string(game::roles::kSkillSequencePrefix) + std::to_string(entry.skillId) == name)
        {
            Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self, entry.make(self));
            return;
        }
}
} // namespace skill_spawner
