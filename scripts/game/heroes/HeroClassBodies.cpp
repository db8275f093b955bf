// The constructors of the heroes' classes declared ahead of their bodies: each runs its base's constructor and
// sets the fields that have constructor values (the combo threshold and window, the animator state hashes,
// the empty captions and renderer lists); the other fields keep their zero values.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

using zentu::vm::ZentuMethod;

namespace
{

// The hits in a row that make a combo, and the seconds a combo window stays open.
constexpr int32_t kComboThreshold = 8;
constexpr float kComboWindow = 0.4f;

zentu::vm::ManagedArray* EmptyArray(int32_t elementTypeIndex)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(elementTypeIndex), 0);
}

int32_t StateHash(const char* state) { return VornaEngine::Animator::StringToHash(game::Text(state)); }

// The player heroes' constructor values: the combo threshold and window and the hashes of the eleven
// animator states, in their fields' order.
template <typename Hero>
void SetHeroDefaults(Hero* self)
{
    self->comboThreshold = kComboThreshold;
    self->attack1State = StateHash(game::roles::kHeroAttack1State);
    self->attack2State = StateHash(game::roles::kHeroAttack2State);
    self->attack3State = StateHash(game::roles::kHeroAttack3State);
    self->skillState = StateHash(game::roles::kHeroSkillState);
    self->jumpState = StateHash(game::roles::kHeroJumpState);
    self->followUpReadyState = StateHash(game::roles::kHeroFollowUpReadyState);
    self->runAttackState = StateHash(game::roles::kHeroRunAttackState);
    self->hurtState = StateHash(game::roles::kHeroHurtState);
    self->airFollowUpState = StateHash(game::roles::kHeroAirFollowUpState);
    self->airAttackState = StateHash(game::roles::kHeroAirAttackState);
    self->finishState = StateHash(game::roles::kHeroFinishState);
    self->comboWindow = kComboWindow;
}

} // namespace

// The pilot decides every 0.3 s, starts 10 short of its target and forces a jump attack after five close calls.
void Game_HeroAutoPilot_ctor(Game::HeroAutoPilot* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->interval = 0.3f;
    self->dx = 10.0f;
    self->closeLimit = 5;
}
void Game_HeroTypeD_ctor(Game::HeroTypeD* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->comboThreshold = kComboThreshold;
}
void Game_AttackEffectSpawnerB_ctor(Game::AttackEffectSpawnerB* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->skillCaption = game::Text("");
}
void Game_PlayerAutoPilot_ctor(Game::PlayerAutoPilot* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->dx = 10.0f;
    self->priorityLimit = 8;
}
void Game_HeroBase_ctor(Game::HeroBase* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    SetHeroDefaults(self);
    self->deathStateHash = StateHash(game::roles::kHeroDeathState);
    self->guardState = New_Game_HeroGuardState();
}
// No guard until a skill raises one.
void Game_HeroGuardState_ctor(Game::HeroGuardState* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_HeroHealth_ctor(Game::HeroHealth* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->versusCritFactor = 1.2f;
    self->lastHitterName = game::Text("");
    self->allRenderers = EmptyArray(zentu::gen::kType_VornaEngine_SpriteRenderer);
    self->outlineRenderers = EmptyArray(zentu::gen::kType_VornaEngine_SpriteRenderer);
    self->tintRenderers = EmptyArray(zentu::gen::kType_VornaEngine_SpriteRenderer);
}
void Game_HeroTypeB_ctor(Game::HeroTypeB* self, const ZentuMethod*) { Call_Game_HeroBase_ctor(self); }
void Game_HeroTypeC_ctor(Game::HeroTypeC* self, const ZentuMethod*) { Call_Game_HeroBase_ctor(self); }
void Game_AttackEffectSpawner_ctor(Game::AttackEffectSpawner* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->skillCaption = game::Text("");
}
void Game_HeroTypeA_ctor(Game::HeroTypeA* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    SetHeroDefaults(self);
}
void Game_HeroHealthB_ctor(Game::HeroHealthB* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->critFactor = 1.2f;
    self->allRenderers = EmptyArray(zentu::gen::kType_VornaEngine_SpriteRenderer);
    self->outlineRenderers = EmptyArray(zentu::gen::kType_VornaEngine_SpriteRenderer);
    self->tintRenderers = EmptyArray(zentu::gen::kType_VornaEngine_SpriteRenderer);
}
// The companion flies 10 world units a second.
void Game_HeroCompanion_ctor(Game::HeroCompanion* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->moveSpeed = 10.0f;
}
void Game_OpponentHeroDisplay_ctor(Game::OpponentHeroDisplay* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
