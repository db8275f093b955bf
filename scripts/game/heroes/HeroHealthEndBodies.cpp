// Game.HeroHealth as the battle's end uses it: the potion's heal and the revive, each with the gauge brought
// up to date.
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

// The revive: full hit points, and the lock that the defeating hit left set let go, so the hero can be hit
// again.
void Game_HeroHealth_Revive(Game_HeroHealth_t* self, const ZentuMethod*)
{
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
