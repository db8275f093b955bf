// The family-B enemy types 20, 23 and 27 to 37: the attacks that fit the family's skeleton as shapes
// (MinorEnemyAttack.h), and the ones that run through several moves and sounds written as their own steps in
// the same words (the gate, the kind attack, the close attack, the tags, the sounds, then the recovery and the
// tail as a sub-sequence); their lunges, the leap and the tweened shots.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/enemies/EnemySupport.h"
#include "scripts/game/enemies/MinorEnemyAttack.h"

using zentu::vm::ZentuMethod;
using namespace minor_enemy_attack;
namespace roles = game::roles;

namespace minor_last_types
{
using game::Wait;
using zentu::gen::Finish;
} // namespace minor_last_types

using namespace minor_last_types;

// MinorEnemyType20: the kind attack for every kind; the plain-hit kind tags its first part and after 0.3 s
// steps 3 toward a hero farther than 5 (0.65 s either way); the fourth and the second kind tag it with a
// sound at 0.5 s for 1.1 s; the fifth tags it by the guard rule with sounds at 0.7, 0.9 and 0.11 s for 1.6 s;
// another kind recovers at once.
MINOR_STOP(20)
MINOR_OWN_STEPS(20)
{
    Game::MinorEnemyBase* self = it->m_This;
    auto kind = [self]
    {
        return MinorKindAmong(
            self, {roles::kPlainHit, roles::kFourthKindName, roles::kFifthKindName, roles::kSecondKindName});
    };
    ZENTU_ITERATOR(it);
    if (!MinorAttackBegins(self, false))
        ZENTU_YIELD_BREAK();
    MinorPlayKindAttack(self);
    if (kind() == 0)
    {
        MinorTagFirstPart(self, false);
        ZENTU_YIELD(Wait(0.3f));
        MinorStepTowardHero(self, self->heroDistance > 5.0f, 3.0f, 0.3f);
        ZENTU_YIELD(Wait(0.65f));
    }
    else if (kind() == 2)
    {
        MinorTagFirstPart(self, true);
        for (float delay : {0.7f, 0.9f, 0.11f})
            MinorAttackSound(roles::kEnemySecondAttackSound, delay);
        ZENTU_YIELD(Wait(1.6f));
    }
    else if (kind() == 1 || kind() == 3)
    {
        MinorTagFirstPart(self, false);
        MinorAttackSound(roles::kEnemySecondAttackSound, 0.5f);
        ZENTU_YIELD(Wait(1.1f));
    }
    ZENTU_YIELD_FROM(MinorRecoverSteps, self, self->attackRecoverTime);
    ZENTU_ITERATOR_END();
}

// MinorEnemyType23: one attack at a time, its first part tagged, a recovery 1.2 s short. The first kind: the
// kind attack, after 1.0 s a step of 2 toward a hero farther than 2, 0.5 s. The second kind with the hero
// farther than 4: the kind attack turned and locked toward the hero, after 0.66 s slides of 2 and then 3 that
// way (0.35 s and 0.8 s); closer: the second close attack with a sound at 0.7 s, 1.0 s. The third kind: tagged
// by the guard rule, the kind attack locked for 2.5 s. Another kind recovers at once.
MINOR_STOP_UNLOCKS(23)
MINOR_OWN_STEPS(23)
{
    Game::MinorEnemyType23* self = it->m_This;
    const float shortRecover = self->attackRecoverTime - 1.2f;
    ZENTU_ITERATOR(it);
    if (!MinorAttackBegins(self, true))
        ZENTU_YIELD_BREAK();
    self->slideDirection = 0.0f;
    MinorTagFirstPart(self, false);
    if (MinorKindIndex(self) == 0)
    {
        MinorPlayKindAttack(self);
        ZENTU_YIELD(Wait(1.0f));
        MinorStepTowardHero(self, self->heroDistance > 2.0f, 2.0f, 0.33f);
        ZENTU_YIELD(Wait(0.5f));
    }
    else if (MinorKindIndex(self) == 1 && self->heroDistance > 4.0f)
    {
        {
            const bool heroLeft = self->heroX < self->selfX;
            MinorPlayKindAttack(self);
            self->facingLocked = true;
            MinorSetFlip(self, !heroLeft);
            self->slideDirection = heroLeft ? -1.0f : 1.0f;
        }
        ZENTU_YIELD(Wait(0.66f));
        enemy_support::EnemyTweenX(self->selfObject, true, self->slideDirection * 2.0f, roles::kFirstEase, 0.33f);
        ZENTU_YIELD(Wait(0.35f));
        enemy_support::EnemyTweenX(self->selfObject, true, self->slideDirection * 3.0f, roles::kKnockBackEase, 0.33f);
        ZENTU_YIELD(Wait(0.8f));
        self->facingLocked = false;
    }
    else if (MinorKindIndex(self) == 1)
    {
        MinorCloseAttack(self, roles::kEnemySecondCloseAttackState, 0.2f);
        MinorAttackSound(roles::kEnemySecondAttackSound, 0.7f);
        ZENTU_YIELD(Wait(1.0f));
    }
    else if (MinorKindIndex(self) == 2)
    {
        MinorTagFirstPart(self, true);
        MinorPlayKindAttack(self);
        self->facingLocked = true;
        ZENTU_YIELD(Wait(2.5f));
        self->facingLocked = false;
    }
    ZENTU_YIELD_FROM(MinorRecoverSteps, self, shortRecover);
    ZENTU_ITERATOR_END();
}

// MinorEnemyType27: one attack at a time; by kind 1.0, 2.2 or 1.1 s with the facing locked, no animation for
// another kind.
MINOR_STOP_UNLOCKS(27)
MINOR_ATTACK(27, (MinorAttackShape{
                     .facingLock = true, .endsIfAttacking = true, .kindTimes = {1.0f, 2.2f, 1.1f}, .byKind = true}))

// MinorEnemyType28: the kind attack for every kind, a recovery 1.7 s short. Its first kind: after 0.85 s a
// step of 1.2 along the facing when the hero is farther than 2.5, with its third attack sound, 0.7 s; its
// second: locked, after 0.85 s a slide of 6 along the facing with the fourth attack sound at 0.3 s, 0.8 s;
// its third: the third attack sound, 1.9 s. Another kind recovers at once.
MINOR_STOP_UNLOCKS(28)
MINOR_OWN_STEPS(28)
{
    Game::MinorEnemyBase* self = it->m_This;
    const float shortRecover = self->attackRecoverTime - 1.7f;
    auto kind = [self]
    {
        return MinorKindAmong(self,
                              {roles::kType28FirstKindName, roles::kType28SecondKindName, roles::kType28ThirdKindName});
    };
    ZENTU_ITERATOR(it);
    if (!MinorAttackBegins(self, false))
        ZENTU_YIELD_BREAK();
    MinorPlayKindAttack(self);
    if (kind() == 0)
    {
        ZENTU_YIELD(Wait(0.85f));
        if (self->heroDistance > 2.5f)
            MinorSlideAlongFacing(self, 1.2f, roles::kFirstEase, 0.15f);
        MinorAttackSound(roles::kEnemyThirdAttackSound, 0.0f);
        ZENTU_YIELD(Wait(0.7f));
    }
    else if (kind() == 1)
    {
        self->facingLocked = true;
        ZENTU_YIELD(Wait(0.85f));
        MinorSlideAlongFacing(self, 6.0f, roles::kFirstEase, 0.3f);
        MinorAttackSound(roles::kEnemyFourthAttackSound, 0.3f);
        ZENTU_YIELD(Wait(0.8f));
        self->facingLocked = false;
    }
    else if (kind() == 2)
    {
        MinorAttackSound(roles::kEnemyThirdAttackSound, 0.0f);
        ZENTU_YIELD(Wait(1.9f));
    }
    ZENTU_YIELD_FROM(MinorRecoverSteps, self, shortRecover);
    ZENTU_ITERATOR_END();
}

// MinorEnemyType29: with the hero closer than 3 the second attack parameter for 0.9 s, then off; farther the
// kind attack, after 0.66 s a slide of the hero's distance along the facing over 0.5 s, 0.6 s more.
MINOR_STOP(29)
MINOR_OWN_STEPS(29)
{
    Game::MinorEnemyBase* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (!MinorAttackBegins(self, false))
        ZENTU_YIELD_BREAK();
    if (self->heroDistance < 3.0f)
    {
        self->PlayAnim(game::Text(roles::kSecondAttackParameter));
        ZENTU_YIELD(Wait(0.9f));
        MinorClearParameter(self, roles::kSecondAttackParameter);
    }
    else
    {
        MinorPlayKindAttack(self);
        ZENTU_YIELD(Wait(0.66f));
        // The attack range less what the hero stands inside it: the distance to the hero.
        MinorSlideAlongFacing(self, self->attackRange - (self->attackRange - self->heroDistance), roles::kKnockBackEase,
                              0.5f);
        ZENTU_YIELD(Wait(0.6f));
    }
    ZENTU_YIELD_FROM(MinorRecoverSteps, self, self->attackRecoverTime);
    ZENTU_ITERATOR_END();
}

// MinorEnemyType30: after 0.1 s it backs off to 6 from a hero closer than 5, then the kind attack locked for
// 1.2 s; its shot flies 11 toward the hero.
MINOR_STOP_UNLOCKS(30)
MINOR_OWN_STEPS(30)
{
    Game::MinorEnemyBase* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (!MinorAttackBegins(self, false))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(0.1f));
    if (self->heroDistance < 5.0f)
        enemy_support::EnemyTweenX(self->selfObject, false, self->heroX + (self->heroX < self->selfX ? 6.0f : -6.0f),
                                   roles::kFirstEase, 0.3f);
    MinorPlayKindAttack(self);
    self->facingLocked = true;
    ZENTU_YIELD(Wait(1.2f));
    self->facingLocked = false;
    ZENTU_YIELD_FROM(MinorRecoverSteps, self, self->attackRecoverTime);
    ZENTU_ITERATOR_END();
}
// The shot at scale (0.72, 0.72, 1), tilted 22.2 degrees up toward the hero, to 11 from the enemy toward it.
bool Game_MinorEnemyType30_U3CThrowProjectileU3Ec_Iterator_MoveNext(
    Game_MinorEnemyType30_U3CThrowProjectileU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::MinorEnemyType30* self = it->m_This;
    MinorTweenedShot(self, self->projectilePrefab, enemy_support::V3{0.72f, 0.72f, 1.0f},
                     [self](VornaEngine::GameObject* shot, VornaEngine::Transform* at)
                     {
                         const bool heroLeft = self->heroX < self->selfX;
                         at->set_localRotation(Call_VornaEngine_Quaternion_Euler_Single_Single_Single(
                             0.0f, 0.0f, heroLeft ? 22.2f : -22.2f));
                         shot->SetActive(true);
                         return self->selfX + (heroLeft ? -11.0f : 11.0f);
                     });
    return Finish(it);
}

// MinorEnemyType31: the close attack below 4 (faded over 0.1 s, 0.7 s), else the kind attack locked for 1.2 s;
// the lunge of 5.
MINOR_STOP_UNLOCKS(31)
MINOR_ATTACK(31, (MinorAttackShape{
                     .attackTime = 1.2f, .facingLock = true, .closeLimit = 4.0f, .closeFade = 0.1f, .closeTime = 0.7f}))
void Game_MinorEnemyType31_LungeForward(Game::MinorEnemyType31* self, const ZentuMethod*)
{
    MinorLunge(self, 5.0f, roles::kKnockBackEase, 0.8f);
}

// MinorEnemyType32: the kind attack locked for 1.1 s.
MINOR_STOP_UNLOCKS(32)
MINOR_ATTACK(32, (MinorAttackShape{.attackTime = 1.1f, .facingLock = true}))

// MinorEnemyType33: one attack at a time; the close attack below 3 (faded over 0.1 s, 0.85 s), else the kind
// attack locked for 1.3 s; the lunge of 4, quick or slow.
MINOR_STOP_UNLOCKS(33)
MINOR_ATTACK(33, (MinorAttackShape{.attackTime = 1.3f,
                                   .facingLock = true,
                                   .closeLimit = 3.0f,
                                   .closeFade = 0.1f,
                                   .closeTime = 0.85f,
                                   .endsIfAttacking = true}))
void Game_MinorEnemyType33_LungeForward(Game::MinorEnemyType33* self, const ZentuMethod*)
{
    MinorLunge(self, 4.0f, roles::kLeapEase, 0.38f);
}
void Game_MinorEnemyType33_LungeForwardSlow(Game::MinorEnemyType33* self, const ZentuMethod*)
{
    MinorLunge(self, 4.0f, roles::kLeapEase, 0.66f);
}

// MinorEnemyType34: the close attack below 3 (faded over 0.1 s, 0.65 s), else the kind attack locked for
// 1.1 s; its shot flies to 1 beyond the hero.
MINOR_STOP_UNLOCKS(34)
MINOR_ATTACK(34,
             (MinorAttackShape{
                 .attackTime = 1.1f, .facingLock = true, .closeLimit = 3.0f, .closeFade = 0.1f, .closeTime = 0.65f}))
// The shot at scale 2.23, to 1 beyond the hero.
bool Game_MinorEnemyType34_U3CThrowProjectileU3Ec_Iterator_MoveNext(
    Game_MinorEnemyType34_U3CThrowProjectileU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Game::MinorEnemyType34* self = it->m_This;
    MinorTweenedShot(self, self->projectilePrefab, enemy_support::V3{2.23f, 2.23f, 2.23f},
                     [self](VornaEngine::GameObject* shot, VornaEngine::Transform*)
                     {
                         shot->SetActive(true);
                         return self->heroX + (self->heroX < self->selfX ? -1.0f : 1.0f);
                     });
    return Finish(it);
}

// MinorEnemyType35: one attack at a time; the close attack below 3 (faded over 0.1 s, 0.65 s); farther by
// kind, the second 1.3 s and the third 1.2 s locked, no animation for another kind (the first too); the lunge
// of 3.
MINOR_STOP_UNLOCKS(35)
MINOR_ATTACK(35, (MinorAttackShape{.facingLock = true,
                                   .closeLimit = 3.0f,
                                   .closeFade = 0.1f,
                                   .closeTime = 0.65f,
                                   .endsIfAttacking = true,
                                   .kindTimes = {0.0f, 1.3f, 1.2f},
                                   .byKind = true}))
void Game_MinorEnemyType35_LungeForward(Game::MinorEnemyType35* self, const ZentuMethod*)
{
    MinorLunge(self, 3.0f, roles::kKnockBackEase, 0.12f);
}

// MinorEnemyType36: the kind attack, 1.4 s; the leap onto the hero over 0.5 s.
MINOR_STOP(36)
MINOR_ATTACK(36, (MinorAttackShape{.attackTime = 1.4f}))
void Game_MinorEnemyType36_LeapToHero(Game::MinorEnemyType36* self, const ZentuMethod*) { MinorLeapToHero(self, 0.5f); }

// MinorEnemyType37's start after the gate: the kind attack, the first part's tag and the kind's wait.
static float Type37Start(Game::MinorEnemyBase* self)
{
    MinorPlayKindAttack(self);
    MinorTagFirstPart(self, false);
    float attackTime = 0.0f;
    switch (
        MinorKindAmong(self, {roles::kPlainHit, roles::kFourthKindName, roles::kSixthKindName, roles::kFifthKindName}))
    {
    case 0:
        attackTime = 1.0f;
        break;
    case 1:
        attackTime = 0.9f;
        self->facingLocked = true;
        break;
    case 2:
        attackTime = 1.5f;
        break;
    case 3:
        attackTime = 2.4f;
        MinorTagFirstPart(self, true);
        self->facingLocked = true;
        break;
    default:
        break;
    }
    return attackTime;
}

// MinorEnemyType37: the kind attack first, its first part tagged; by kind the plain-hit kind 1.0 s, the fourth
// 0.9 s locked, the sixth 1.5 s, the fifth 2.4 s locked and tagged by the guard rule; another kind waits 0.
// The facing is freed at the recovery only: a hit leaves it locked.
MINOR_STOP(37)
MINOR_OWN_STEPS(37)
{
    Game::MinorEnemyBase* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (!MinorAttackBegins(self, false))
        ZENTU_YIELD_BREAK();
    ZENTU_YIELD(Wait(Type37Start(self)));
    self->facingLocked = false;
    ZENTU_YIELD_FROM(MinorRecoverSteps, self, self->attackRecoverTime);
    ZENTU_ITERATOR_END();
}
