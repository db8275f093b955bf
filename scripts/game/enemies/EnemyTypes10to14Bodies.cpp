// Five family-A types on the pattern of EnemyFamilyA.h, each its bands and its attacks' steps:
// EnemyType10 (chase from 8, the double lunge and the dash onto the hero), EnemyType11 (near first with
// fixed limits 3.5 and 10, the silent blow and DashAtHero), EnemyType12 (bands 4/8 with the blocked wait, a
// blow drawn at random and one or two short dashes inside the stage), EnemyType13 (bands 4/10 with the
// blocked wait, the blow and the charge) and EnemyType14 (chase from 10, the lunge the way it faces, the
// standing blow, the death effect at -60 or 60).
#include "EnemyFamilyA.h"
#include "EnemySupport.h"

using namespace game;
using namespace enemy_family_a;
using zentu::vm::ZentuMethod;

namespace
{
// The moves of these types: a MoveBy of `amount` toward the hero, or the way the enemy faces, with the
// first ease.
void Type10To14MoveToward(Enemy* self, float amount, float seconds)
{
    FaTweenX(self, true, FaTowardHero(self, amount), roles::kFirstEase, seconds);
}
void Type10To14MoveFacing(Enemy* self, float amount, float seconds)
{
    FaTweenX(self, true, FaFlipped(self) ? amount : -amount, roles::kFirstEase, seconds);
}

void Type14PlaceDeathEffect(Enemy* self) { FaPlaceDeathEffect(self, FaFlipped(self) ? -60.0f : 60.0f, -4.0f); }
constexpr FamilyAType kType14 = {kTwoParameters, 2, kTwoCoroutines, 2, Type14PlaceDeathEffect, nullptr};

// The bands below the chase: EnemyType10 the second attack between 6 and 8 and at 2 and nearer, the first
// between 2 and 6, nothing at exactly 6; EnemyType14 the first between 8 and 10, and at 8 and nearer a roll
// of 599 or less the second, else the first.
const char* Type10Pick(Enemy*, float d)
{
    if (d > 6.0f && d < 8.0f)
        return roles::kSecondAttackCoroutine;
    if (d > 2.0f && d < 6.0f)
        return roles::kFirstAttackCoroutine;
    return d <= 2.0f ? roles::kSecondAttackCoroutine : nullptr;
}
const char* Type14Pick(Enemy*, float d)
{
    if (d > 8.0f && d < 10.0f)
        return roles::kFirstAttackCoroutine;
    if (d <= 8.0f)
        return Game::EnemyBase::RollPermille() <= 599 ? roles::kSecondAttackCoroutine : roles::kFirstAttackCoroutine;
    return nullptr;
}

// The near attacks: EnemyType12 draws 1 to 9 from the engine's generator (8 or less the first attack),
// EnemyType13 rolls its per mille (599 or less the first attack).
const char* Type12NearPick()
{
    return Call_VornaEngine_Random_Range_Int32_Int32(1, 10) <= 8 ? roles::kFirstAttackCoroutine
                                                                 : roles::kSecondAttackCoroutine;
}
const char* Type13NearPick()
{
    return Game::EnemyBase::RollPermille() <= 599 ? roles::kFirstAttackCoroutine : roles::kSecondAttackCoroutine;
}

// The near-first decision with blocking of EnemyType12 and EnemyType13: below bandLimitB the near pick, below
// bandLimitA the second attack, blocked the wait, else the chase within sight; the hero faced last.
void Type12And13Decide(Enemy* self, const char* (*nearPick)())
{
    const float d = self->heroDistance;
    const char* named = d < self->bandLimitB   ? nearPick()
                        : d < self->bandLimitA ? roles::kSecondAttackCoroutine
                                               : nullptr;
    FaDecideBandsFirst(self, FaOrWait(self, named), FaFacing::Always);
}

// The two sounds EnemyType12's blow with the second parameter and its dashes start together.
void Type12DashSounds()
{
    FaAttackSound(roles::kEnemyFollowUpSound, 0.3f);
    FaAttackSound(roles::kEnemyAttackSound, 0.3f);
}
} // namespace

// ---- EnemyType10: chase from 8; the double lunge between 2 and 6, the dash onto the hero from 6 to 8 and at 2 and nearer ----

void Game_EnemyType10_Start(Game::EnemyType10* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kEnemyTopAnchorChild);
}

void Game_EnemyType10_Update(Game::EnemyType10* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 8.0f, Type10Pick, FaFaceHero);
}

void Game_EnemyType10_PlayAnim_String(Game::EnemyType10* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}
void Game_EnemyType10_FaceHero(Game::EnemyType10* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType10_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType10_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// 0.66 s in, two moves of 3 toward the hero of 0.165 s each, 0.3 s apart; 0.5 s after the second, the tail.
bool Game_EnemyType10_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType10_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, Text(roles::kAttackTag), roles::kFirstAttackParameter);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
         },
         0.66f},
        {[](Enemy* self)
         {
             FaFaceHero(self);
             Type10To14MoveToward(self, 3.0f, 0.165f);
         },
         0.3f},
        {[](Enemy* self) { Type10To14MoveToward(self, 3.0f, 0.165f); }, 0.5f},
    };
    return FaStepAttack(it, kSteps);
}

// 0.5 s in, onto the hero's x (of the frame the attack began in) in 0.5 s; 0.9 s later, the tail.
bool Game_EnemyType10_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType10_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, Text(roles::kSecondAttackTag), roles::kSecondAttackParameter);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
         },
         0.5f},
        {[](Enemy* self) { FaMoveOntoHero(self, 0.5f); }, 0.9f},
    };
    return FaStepAttack(it, kSteps);
}

bool Game_EnemyType10_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType10_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType10_Die(Game::EnemyType10* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType11: the blow below 3.5, the dash onto the hero below 10, the chase below sight ----

void Game_EnemyType11_Start(Game::EnemyType11* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kDamageAnchorChild);
}

// The chase only strictly within sight.
void Game_EnemyType11_Update(Game::EnemyType11* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    FaDecideBandsFirst(self,
                       d < 3.5f    ? roles::kFirstAttackCoroutine
                       : d < 10.0f ? roles::kSecondAttackCoroutine
                                   : nullptr,
                       FaFacing::First, true);
}

void Game_EnemyType11_PlayAnim_String(Game::EnemyType11* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}
void Game_EnemyType11_FaceHero(Game::EnemyType11* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType11_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType11_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The standing blow: no sound, 1.8 s.
bool Game_EnemyType11_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType11_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return FaOneWaitAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kFirstAttackParameter,
                           nullptr, 0.0f, 1.8f);
}

// The dash onto the hero from the first frame, the sound 0.9 s in; 1.8 s.
bool Game_EnemyType11_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType11_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, self->attackTagA, roles::kSecondAttackParameter);
             FaAttackSound(roles::kEnemyAttackSound, 0.9f);
             game::Cast<Game::EnemyType11>(self)->DashAtHero();
         },
         1.8f},
    };
    return FaStepAttack(it, kSteps);
}

bool Game_EnemyType11_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType11_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType11_DashAtHero(Game::EnemyType11* self, const ZentuMethod*)
{
    if (!self->isDead)
        FaMoveOntoHero(self, 0.9f);
}

void Game_EnemyType11_Die(Game::EnemyType11* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType12: the near pick below 4, the dashes below 8, the wait while blocked, the chase within sight ----

void Game_EnemyType12_Start(Game::EnemyType12* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 8.0f;
    self->bandLimitB = 4.0f;
    self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyType12AnchorChild);
}

void Game_EnemyType12_Update(Game::EnemyType12* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        Type12And13Decide(self, Type12NearPick);
}

void Game_EnemyType12_PlayAnim_String(Game::EnemyType12* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}
void Game_EnemyType12_FaceHero(Game::EnemyType12* self, const ZentuMethod*) { FaFaceHero(self); }
void Game_EnemyType12_PickNearAttack(Game::EnemyType12* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, Type12NearPick());
}

bool Game_EnemyType12_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType12_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType12_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType12_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

// One of two blows, drawn 1 to 9: 3 or less the second parameter for 1.7 s and the table's recovery; else the
// first parameter for 2.0 s and a fixed 1.0 s. Either faces the hero as it idles.
bool Game_EnemyType12_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType12_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    constexpr int32_t kOtherBlowTail = 4;
    if (it->m_State == 0)
    {
        Game::EnemyType12* self = it->m_This;
        self->isAttacking = true;
        if (Call_VornaEngine_Random_Range_Int32_Int32(1, 10) <= 3)
        {
            FaAttackBegin(self, nullptr, roles::kSecondAttackParameter);
            Type12DashSounds();
            return zentu::gen::Yield(it, 1, Wait(1.7f));
        }
        FaAttackBegin(self, nullptr, roles::kFirstAttackParameter);
        FaAttackSound(roles::kEnemyAttackSound, 0.0f);
        FaAttackSound(roles::kEnemySecondAttackSound, 0.3f);
        return zentu::gen::Yield(it, kOtherBlowTail, Wait(2.0f));
    }
    if (it->m_State < kOtherBlowTail)
        return FaAttackTailWith(it, 1, FaTail{true, -1.0f, false});
    return FaAttackTailWith(it, kOtherBlowTail, FaTail{true, 1.0f, false});
}

// A dash of 4 toward the hero inside the stage in 0.35 s, 0.15 s in; above half health 1.0 s later the tail.
// Otherwise 0.8 s later idle facing the hero for 0.2 s, then the same dash again (to the same place: the
// attack keeps the positions of its first frame) and 1.0 s before the tail.
bool Game_EnemyType12_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType12_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Game::EnemyType12* self = it->m_This;
    ZENTU_ITERATOR(it);
    FaAttackBegin(self, nullptr, roles::kSecondAttackParameter);
    Type12DashSounds();
    ZENTU_YIELD(Wait(0.15f));
    FaDashWithinStage(self, 4.0f, 0.35f);
    if (!(self->hpBarFill->fillAmount() > 0.5f))
    {
        ZENTU_YIELD(Wait(0.8f));
        FaAnim(self, roles::kIdleParameter);
        FaFaceHero(self);
        ZENTU_YIELD(Wait(0.2f));
        FaAnim(self, roles::kSecondAttackParameter);
        Type12DashSounds();
        ZENTU_YIELD(Wait(0.15f));
        FaDashWithinStage(self, 4.0f, 0.35f);
    }
    ZENTU_YIELD(Wait(1.0f));
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{true, -1.0f, false});
    ZENTU_ITERATOR_END();
}

bool Game_EnemyType12_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType12_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType12_Die(Game::EnemyType12* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType13: the near pick below 4, the charge below 10, the wait while blocked, the chase within sight ----

void Game_EnemyType13_Start(Game::EnemyType13* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 10.0f;
    self->bandLimitB = 4.0f;
    self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyBodyAnchorChild);
}

void Game_EnemyType13_Update(Game::EnemyType13* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        Type12And13Decide(self, Type13NearPick);
}

void Game_EnemyType13_PlayAnim_String(Game::EnemyType13* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}
void Game_EnemyType13_FaceHero(Game::EnemyType13* self, const ZentuMethod*) { FaFaceHero(self); }
void Game_EnemyType13_PickNearAttack(Game::EnemyType13* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, Type13NearPick());
}

bool Game_EnemyType13_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType13_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType13_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType13_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

// The blow: 0.5 s, the hero faced, 1.3 s; the tail faces the hero as it idles.
bool Game_EnemyType13_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType13_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, nullptr, roles::kFirstAttackParameter);
             FaAttackSound(roles::kEnemyFollowUpSound, 0.3f);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
         },
         0.5f},
        {[](Enemy* self) { FaFaceHero(self); }, 1.3f},
    };
    return FaStepAttack(it, kSteps, FaTail{true, -1.0f, false});
}

// The charge: 0.5 s crouched, then 10 toward the hero in 0.35 s and 1.1 s; the tail faces the hero as it idles.
bool Game_EnemyType13_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType13_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self) { FaAttackBegin(self, nullptr, roles::kSecondAttackParameter); }, 0.5f},
        {[](Enemy* self)
         {
             FaAttackSound(roles::kEnemyChargeSound, 0.0f);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
             Type10To14MoveToward(self, 10.0f, 0.35f);
         },
         1.1f},
    };
    return FaStepAttack(it, kSteps, FaTail{true, -1.0f, false});
}

bool Game_EnemyType13_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType13_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType13_Die(Game::EnemyType13* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType14: chase from 10; the lunge between 8 and 10; at 8 and nearer the blow 599 times in 1000 ----

void Game_EnemyType14_Start(Game::EnemyType14* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kDamageAnchorChild);
}

void Game_EnemyType14_Update(Game::EnemyType14* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 10.0f, Type14Pick, FaFaceHero);
}

void Game_EnemyType14_PlayAnim_String(Game::EnemyType14* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType14);
}
void Game_EnemyType14_FaceHero(Game::EnemyType14* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType14_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType14_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The lunge: 1.33 s in, 3 the way the enemy faces in 0.5 s, then 1.16 s; the attack sound 1.35 s and 2.0 s in.
bool Game_EnemyType14_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType14_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, Text(roles::kSecondAttackTag), roles::kFirstAttackParameter);
             FaAttackSound(roles::kEnemyAttackSound, 1.35f);
             FaAttackSound(roles::kEnemyAttackSound, 2.0f);
         },
         1.33f},
        {[](Enemy* self) { Type10To14MoveFacing(self, 3.0f, 0.5f); }, 1.16f},
    };
    return FaStepAttack(it, kSteps);
}

// The standing blow: 1.6 s, the sound 1.0 s in.
bool Game_EnemyType14_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType14_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return FaOneWaitAttack(it, it->m_This->attackTagA, roles::kSecondAttackParameter, roles::kEnemyAttackSound, 1.0f,
                           1.6f);
}

bool Game_EnemyType14_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType14_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType14);
}

void Game_EnemyType14_PlaceDeathEffect(Game::EnemyType14* self, const ZentuMethod*) { Type14PlaceDeathEffect(self); }
void Game_EnemyType14_Die(Game::EnemyType14* self, const ZentuMethod*) { FaEnterDeath(self, kType14); }
