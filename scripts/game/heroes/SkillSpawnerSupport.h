// Helpers the skill spawner's bodies share (SkillSpawnerBodies.cpp, JumpStrikeSkillBodies.cpp,
// GroundSkillBodies.cpp): the hero it plays for, sounds with a delay, body tweens to a point, effect prefabs,
// the caption, dimming, the camera effect and the slot's skill button.
#pragma once

#include "scripts/game/heroes/HeroActions.h"

namespace skill_spawner
{
using Spawner = Game_AttackEffectSpawner_t;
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
void SkillMoveBody(Hero* hero, float x, float y, float seconds, const char* ease);
// Tweens the body by dx along x in the seconds with the ease.
void SkillMoveBodyBy(Hero* hero, float dx, float seconds, const char* ease);

// The prefab at the path instantiated without a parent; null (and nothing spawned) when the path does not
// load or the clone is not a game object, so a sequence goes on without that effect.
GameObject* SkillSpawn(const char* prefabPath);
// Sends the colour message with the skill colour to a spawned effect (nothing for a missing one).
void SkillTint(GameObject* effect);
// Destroys a spawned effect at once (nothing for a missing one).
void SkillDestroy(GameObject* effect);
// Parents a spawned effect under the transform at the local position (nothing for a missing one).
void SkillMount(GameObject* effect, hero::Transform* parent, V3 at);
// The child of the body sprite that carries the buff effects.
hero::Transform* SkillBuffMount(Hero* hero);

// The caption (the localised skill name and suffix) in the hero's speech bubble for the seconds.
inline void SkillShowCaption(Spawner* self, float seconds) { Call_Game_HeroBase_Say_String_Single(SkillHero(self), self->skillCaption, seconds); }
// Dims (false) or undims (true) the battle screen through the hero.
inline void SkillDim(Spawner* self, bool undim) { Call_Game_HeroBase_DimScreen_Boolean(SkillHero(self), undim); }
// The camera-effect message for the seconds to the hero's camera controller, when it has one.
void SkillCameraEffect(Hero* hero, float seconds);
// Disables the box collider of the skill button so that it cannot be pressed.
void SkillDisableButton(GameObject* button);
// The equipped weapon's item id.
inline int32_t SkillWeaponId() { return Call_Game_GameState_FindIntInTableKind4_String(game::Text(hero::kWeaponSlotKey)); }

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
} // namespace skill_spawner
