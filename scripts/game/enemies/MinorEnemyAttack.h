// The one attack of a family-B enemy type as a shape: the skeleton every type follows (the gate on the running
// battle, the attack flag, the kind attack animation, the attack time, the recovery) with the recurring
// variants the types pick: the facing lock, the back-step and the close attack below a limit. A type's
// attack coroutine hands its iterator and its shape to MinorAttackMoveNext.
#pragma once

#include "scripts/game/enemies/EnemySupport.h"

namespace minor_enemy_attack
{
using zentu::vm::ManagedString;

struct MinorAttackShape
{
    // The wait of the kind attack animation.
    float attackTime = 0.0f;
    // The facing stays as it is from the animation to the recovery.
    bool facingLock = false;
    // Above 0: closer than this, the enemy first steps back to this distance from the hero.
    float backStepTo = 0.0f;
    // Above 0: closer than this, the close attack replaces the kind animation (cross-faded over
    // `closeFade`, waited for `closeTime`).
    float closeLimit = 0.0f;
    float closeFade = 0.2f;
    float closeTime = 0.0f;
};

// The kind attack parameter: the prefix followed by the enemy's kind text.
inline ManagedString* MinorKindAttackParameter(Game_MinorEnemyBase_t* self)
{
    return game::Concat({game::Text(game::roles::kKindAttackPrefix), self->kindName});
}

// Stops the type's attack coroutine (the types' StopAttack).
inline void MinorStopAttackCoroutine(Game_MinorEnemyBase_t* self)
{
    Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, game::Text(game::roles::kFamilyBAttackCoroutine));
}

// Steps: 0 the gate and the attack's start, waiting its time; 1 the recovery (idle, then the recover time);
// 2 the flag cleared, one frame; then the end.
template <typename It>
bool MinorAttackMoveNext(It* it, const MinorAttackShape& shape)
{
    using namespace game;
    using namespace enemy_support;
    Game_MinorEnemyBase_t* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        // Outside the running battle the attack ends without touching a flag.
        if (!EnemyBattleRunning(self->battleScreen))
            return zentu::gen::Finish(it);
        self->isAttacking = true;
        if (shape.closeLimit > 0.0f && self->heroDistance < shape.closeLimit)
        {
            Call_Game_MinorEnemyBase_PlayAnim_String(self, Text(roles::kNoParameter));
            Call_VornaEngine_Animator_CrossFade_String_Single(zentu::gen::NotNull(self->animator), Text(roles::kEnemyCloseAttackState), shape.closeFade);
            return zentu::gen::Yield(it, 1, Wait(shape.closeTime));
        }
        Call_Game_MinorEnemyBase_PlayAnim_String(self, MinorKindAttackParameter(self));
        if (shape.facingLock)
            self->facingLocked = true;
        if (shape.backStepTo > 0.0f && self->heroDistance < shape.backStepTo)
        {
            // Away from the hero: left when the enemy faces right (the hero at or to its right).
            const float step = shape.backStepTo - self->heroDistance;
            const bool facingRight = zentu::gen::NotNull(EnemyMirrorOf(self->mirror))->Flip;
            EnemyTweenX(self->selfObject, true, facingRight ? -step : step, roles::kKnockBackEase, 0.3f);
        }
        return zentu::gen::Yield(it, 1, Wait(shape.attackTime));
    }
    case 1:
        if (shape.facingLock)
            self->facingLocked = false;
        Call_Game_MinorEnemyBase_PlayAnim_String(self, Text(roles::kIdleParameter));
        return zentu::gen::Yield(it, 2, Wait(self->attackRecoverTime));
    case 2:
        self->isAttacking = false;
        return zentu::gen::Yield(it, 3, nullptr);
    default:
        return zentu::gen::Finish(it);
    }
}
} // namespace minor_enemy_attack
