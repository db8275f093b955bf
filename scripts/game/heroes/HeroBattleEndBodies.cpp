// What the battle's end asks of the player's hero: the stop in the final pose (Game.HeroBase), and of its
// health (Game.HeroHealth) the potion's heal and the revive's restore, each with the gauge brought up to date.
#include <algorithm>
#include <cmath>

#include "scripts/game/heroes/HeroActions.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{
using Health = Game_HeroHealth_t;

// Game data: the separator of the gauge's text (hit points, separator, maximum).
constexpr const char* kHpSeparator = " / ";

// The gauge: the bar's fill the share of the maximum (0 at 0 hit points), the text the two numbers.
void RefreshGauge(Health* self)
{
    if (self->hpBar != nullptr)
        Call_Game_AtlasSprite_set_fillAmount_Single(self->hpBar, self->maxHp > 0 ? static_cast<float>(double(self->hp) / double(self->maxHp)) : 0.0f);
    if (self->hpLabel != nullptr)
        Call_Game_UILabel_set_text_String(self->hpLabel, Concat({Decimal(self->hp), Text(kHpSeparator), Decimal(self->maxHp)}));
}
} // namespace

// Stops every action as for the result screen, then strikes the pose: 2 the defeat pose (the stand flag off
// and a cross-fade of 0.1 s to the defeat state), any other the standing pose.
void Game_HeroBase_StopForBattleEnd_Int32(Game_HeroBase_t* self, int32_t pose_, const ZentuMethod*)
{
    Call_Game_HeroBase_ResetForResult_Int32(self, 1);
    self->chargeValue = 0.0f;
    if (pose_ != 2)
        return;
    hero::SetBool(self, roles::kIdleParameter, false);
    hero::CrossFade(self, self->deathStateHash, 0.1f);
}

// A potion: 35 % of the maximum, rounded to the nearest (halves to even), never above the maximum.
void Game_HeroHealth_UsePotion(Game_HeroHealth_t* self, const ZentuMethod*)
{
    const int64_t heal = static_cast<int64_t>(std::nearbyint(static_cast<double>(self->maxHp) * 0.35));
    self->hp = std::min(self->maxHp, self->hp + heal);
    hero::PlaySound(roles::kHealSound);
    if (self->healEffect != nullptr && !Call_VornaEngine_GameObject_get_activeInHierarchy(self->healEffect))
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kHealEffectCoroutine));
    RefreshGauge(self);
}

// The revive: a fallen hero gets its full health back (one revived at a time-up keeps what it had), and
// whatever hit was being applied lets go of the lock, so the hero can be hit again.
void Game_HeroHealth_RestoreAfterRevive(Game_HeroHealth_t* self, const ZentuMethod*)
{
    if (self->hp <= 0)
        self->hp = self->maxHp;
    self->hitLocked = false;
    self->bossHit = false;
    self->lastHitEvaded = false;
    RefreshGauge(self);
    // Triggers still overlapping the body are reported again.
    VornaEngine_GameObject_t* body = Call_VornaEngine_Component_get_gameObject(self);
    if (auto* rigidbody = IsInst_VornaEngine_Rigidbody(hero::HeroComponent(body, zentu::gen::kType_VornaEngine_Rigidbody)))
        Call_VornaEngine_Rigidbody_WakeUp(rigidbody);
}
