// The family-B enemy types: each one's attack (its shape of the family's skeleton, MinorEnemyAttack.h), the
// StopAttack that ends it, and the moves some of them make during it.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/enemies/EnemySupport.h"
#include "scripts/game/enemies/MinorEnemyAttack.h"

using zentu::vm::ZentuMethod;
using namespace minor_enemy_attack;

// MinorEnemyType1: the skeleton, 1.5 s.
void Game_MinorEnemyType1_StopAttack(Game_MinorEnemyType1_t* self, const ZentuMethod*) { MinorStopAttackCoroutine(self); }
bool Game_MinorEnemyType1_U3CKindAttackU3Ec_Iterator0_MoveNext(Game_MinorEnemyType1_U3CKindAttackU3Ec_Iterator0_t* it, const ZentuMethod*)
{
    static const MinorAttackShape shape{.attackTime = 1.5f};
    return MinorAttackMoveNext(it, shape);
}

// MinorEnemyType2: a back-step to distance 3 when the hero is closer, 1.2 s.
void Game_MinorEnemyType2_StopAttack(Game_MinorEnemyType2_t* self, const ZentuMethod*) { MinorStopAttackCoroutine(self); }
bool Game_MinorEnemyType2_U3CKindAttackU3Ec_Iterator0_MoveNext(Game_MinorEnemyType2_U3CKindAttackU3Ec_Iterator0_t* it, const ZentuMethod*)
{
    static const MinorAttackShape shape{.attackTime = 1.2f, .backStepTo = 3.0f};
    return MinorAttackMoveNext(it, shape);
}

// MinorEnemyType4: the close attack (1.0 s) below 4, else the kind attack with the facing locked, 1.6 s; the
// lunge of 6 toward the facing.
void Game_MinorEnemyType4_StopAttack(Game_MinorEnemyType4_t* self, const ZentuMethod*)
{
    MinorStopAttackCoroutine(self);
    self->facingLocked = false;
}
bool Game_MinorEnemyType4_U3CKindAttackU3Ec_Iterator0_MoveNext(Game_MinorEnemyType4_U3CKindAttackU3Ec_Iterator0_t* it, const ZentuMethod*)
{
    static const MinorAttackShape shape{.attackTime = 1.6f, .facingLock = true, .closeLimit = 4.0f, .closeFade = 0.2f, .closeTime = 1.0f};
    return MinorAttackMoveNext(it, shape);
}
void Game_MinorEnemyType4_LungeForward(Game_MinorEnemyType4_t* self, const ZentuMethod*)
{
    if (self->isDead)
        return;
    const bool flip = zentu::gen::NotNull(enemy_support::EnemyMirrorOf(self->mirror))->Flip;
    enemy_support::EnemyTweenX(self->selfObject, false, flip ? self->selfX + 6.0f : self->selfX - 6.0f, game::roles::kKnockBackEase, 0.2f);
}
