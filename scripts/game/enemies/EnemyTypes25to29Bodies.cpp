// Five family-A types on the pattern of EnemyFamilyA.h. Three decide bands first, facing the hero on every
// decision: EnemyType25 (the first attack below 5, the second below 10, both tagging body part 0), EnemyType27
// (the near attack below 3, the second below 6, the first below 9; the lunge of 2, the death effect at -+60)
// and EnemyType28 (below 3 a draw of 1 to 9 picks the first attack (up to 5) or the second, below 6 the
// second: the charge of 10 held by the stage's bounds). Two decide the chase first with their bands in
// bandLimitA and bandLimitB: EnemyType26 (the side effect toward the hero, the dash of 5) and EnemyType29
// (every distance within 8 rolls its attack, 40 % the first; the death effect at -+40, and a lethal hit
// hides its aura).
#include "EnemyFamilyA.h"
#include "EnemySupport.h"

using namespace game;
using namespace enemy_family_a;
using namespace enemy_support;
using zentu::vm::ZentuMethod;

namespace
{
// EnemyType28's tails: the hero faced with the idle, before the recovery.
constexpr FaTail kFaceAtIdle{true};

constexpr FamilyAType kType27 = {kThreeParameters, 3, kThreeCoroutines, 3, nullptr, nullptr, -60.0f};

void HideAura(Game::EnemyBase* self)
{
    EnemyRequiredChild(self->selfObject, roles::kEnemyType29DeathHiddenChild)->SetActive(false);
}
constexpr FamilyAType kType29 = {kTwoParameters, 2, kTwoCoroutines, 2, nullptr, nullptr, -40.0f, HideAura};

// The chase-first bands of the fields: the chase over bandLimitB up to the sight range.
bool ChasesBeyondLimitB(Game::EnemyBase* self, float d) { return self->bandLimitB < d && d <= self->sightRange; }
// EnemyType26: the second attack over bandLimitA up to bandLimitB, the first at bandLimitA and below.
const char* Type26Pick(Game::EnemyBase* self, float d)
{
    return self->bandLimitA < d && d <= self->bandLimitB ? roles::kSecondAttackCoroutine
           : d <= self->bandLimitA                       ? roles::kFirstAttackCoroutine
                                                         : nullptr;
}
// EnemyType28's draw at close range: 1 to 5 the first attack, 6 to 9 the second.
const char* Type28NearChoice()
{
    return Call_VornaEngine_Random_Range_Int32_Int32(1, 10) <= 5 ? roles::kFirstAttackCoroutine
                                                                 : roles::kSecondAttackCoroutine;
}
// EnemyType29's roll: above 600 the first attack, else the second.
const char* Type29Choice()
{
    return Game::EnemyBase::RollPermille() > 600 ? roles::kFirstAttackCoroutine : roles::kSecondAttackCoroutine;
}
// Both of EnemyType29's attack bands (over bandLimitA up to bandLimitB, and bandLimitA and below) roll.
const char* Type29Pick(Game::EnemyBase* self, float d) { return d <= self->bandLimitB ? Type29Choice() : nullptr; }
} // namespace

// ---- EnemyType25 ----

void Game_EnemyType25_Start(Game::EnemyType25* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemySharedBodyAnchorChild);
}

void Game_EnemyType25_Update(Game::EnemyType25* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    FaDecideBandsFirst(self,
                       FaOrWait(self, d < 5.0f    ? roles::kFirstAttackCoroutine
                                      : d < 10.0f ? roles::kSecondAttackCoroutine
                                                  : nullptr),
                       FaFacing::Always);
}

void Game_EnemyType25_PlayAnim_String(Game::EnemyType25* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}

bool Game_EnemyType25_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType25_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType25_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType25_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType25_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType25_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.0f}, {roles::kEnemyAttackSound, 1.8f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kFirstAttackParameter,
                         kSounds, 2.0f);
}
bool Game_EnemyType25_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType25_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.5f}, {roles::kEnemySecondAttackSound, 2.0f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kSecondAttackTag) : nullptr, roles::kSecondAttackParameter,
                         kSounds, 2.3f);
}

bool Game_EnemyType25_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType25_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType25_Die(Game::EnemyType25* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType26 ----

// The side effects are found before the set-up.
void Game_EnemyType26_Start(Game::EnemyType26* self, const ZentuMethod*)
{
    self->selfObject = self->gameObject();
    self->effectRight = EnemyRequiredChild(self->selfObject, roles::kEnemyType26RightEffectChild);
    self->effectLeft = EnemyRequiredChild(self->selfObject, roles::kEnemyType26LeftEffectChild);
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 3.0f;
    self->bandLimitB = 6.0f;
    self->damageAnchor = TransformOf(self->selfObject);
}

void Game_EnemyType26_Update(Game::EnemyType26* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, ChasesBeyondLimitB, Type26Pick, FaFaceHero);
}

void Game_EnemyType26_PlayAnim_String(Game::EnemyType26* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}
void Game_EnemyType26_FaceHero(Game::EnemyType26* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType26_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType26_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The side effect: the attack sound; 0.5 s; the follow-up sound, the hero faced and the effect on the hero's
// side shown; 1.0 s; the effect off with the idle and the recovery.
bool Game_EnemyType26_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType26_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Game::EnemyType26* self = it->m_This;
    ZENTU_ITERATOR(it);
    FaAttackBegin(self, nullptr, roles::kFirstAttackParameter);
    FaAttackSound(roles::kEnemyAttackSound, 0.0f);
    ZENTU_YIELD(Wait(0.5f));
    FaAttackSound(roles::kEnemyFollowUpSound, 0.0f);
    FaFaceHero(self);
    self->shownEffect = self->heroX < self->selfX ? self->effectLeft : self->effectRight;
    self->shownEffect->SetActive(true);
    ZENTU_YIELD(Wait(1.0f));
    self->shownEffect->SetActive(false);
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{});
    ZENTU_ITERATOR_END();
}

// The dash: the attack sound and the offset of 5 toward the hero fixed; 0.5 s; the move by it in 0.25 s with
// the dash sound; 1.0 s.
bool Game_EnemyType26_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType26_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, nullptr, roles::kSecondAttackParameter);
             FaAttackSound(roles::kEnemyAttackSound, 0.0f);
             game::Cast<Game::EnemyType26>(self)->dashOffset = FaTowardHero(self, 5.0f);
         },
         0.5f},
        {[](Enemy* self)
         {
             FaTweenX(self, true, game::Cast<Game::EnemyType26>(self)->dashOffset, roles::kFirstEase, 0.25f);
             FaAttackSound(roles::kEnemyType26DashSound, 0.0f);
         },
         1.0f},
    };
    return FaStepAttack(it, kSteps);
}

bool Game_EnemyType26_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType26_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType26_Die(Game::EnemyType26* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType27 ----

void Game_EnemyType27_Start(Game::EnemyType27* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemySharedBodyAnchorChild);
}

void Game_EnemyType27_Update(Game::EnemyType27* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    const char* named = d < 3.0f   ? roles::kNearAttackCoroutine
                        : d < 6.0f ? roles::kSecondAttackCoroutine
                        : d < 9.0f ? roles::kFirstAttackCoroutine
                                   : nullptr;
    FaDecideBandsFirst(self, FaOrWait(self, named), FaFacing::Always);
}

void Game_EnemyType27_PlayAnim_String(Game::EnemyType27* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType27);
}

bool Game_EnemyType27_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType27_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType27_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType27_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType27_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType27_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.7f}, {roles::kEnemySecondAttackSound, 0.8f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kSecondAttackTag) : nullptr, roles::kFirstAttackParameter,
                         kSounds, 2.35f);
}
bool Game_EnemyType27_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType27_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.5f}, {roles::kEnemyAttackSound, 0.85f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kSecondAttackParameter,
                         kSounds, 1.2f);
}
bool Game_EnemyType27_U3CNearAttackU3Ec_Iterator_MoveNext(Game_EnemyType27_U3CNearAttackU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.5f}, {roles::kEnemySecondAttackSound, 0.6f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kThirdAttackParameter,
                         kSounds, 1.6f);
}

bool Game_EnemyType27_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType27_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType27);
}

// Two toward the hero in 0.34 s, facing it, from the positions the last decision sampled.
void Game_EnemyType27_Lunge(Game::EnemyType27* self, const ZentuMethod*)
{
    FaLunge(self, true, FaTowardHero(self, 2.0f), 0.34f);
}
void Game_EnemyType27_PlaceDeathEffect(Game::EnemyType27* self, const ZentuMethod*)
{
    FaPlaceTypeDeathEffect(self, kType27);
}
void Game_EnemyType27_Die(Game::EnemyType27* self, const ZentuMethod*) { FaEnterDeath(self, kType27); }

// ---- EnemyType28 ----

void Game_EnemyType28_Start(Game::EnemyType28* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 6.0f;
    self->bandLimitB = 3.0f;
    self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyType28AnchorChild);
}

void Game_EnemyType28_Update(Game::EnemyType28* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    const char* named = d < self->bandLimitB   ? Type28NearChoice()
                        : d < self->bandLimitA ? roles::kSecondAttackCoroutine
                                               : nullptr;
    FaDecideBandsFirst(self, FaOrWait(self, named), FaFacing::Always);
}

void Game_EnemyType28_PlayAnim_String(Game::EnemyType28* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}
void Game_EnemyType28_FaceHero(Game::EnemyType28* self, const ZentuMethod*) { FaFaceHero(self); }
void Game_EnemyType28_PickNearAttack(Game::EnemyType28* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, Type28NearChoice());
}

bool Game_EnemyType28_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType28_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType28_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType28_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

// Its own sound at 1.3 s and 2.4 s; 2.8 s; the hero faced with the idle, before the recovery.
bool Game_EnemyType28_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType28_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyType28AttackSound, 1.3f},
                                             {roles::kEnemyType28AttackSound, 2.4f}};
    return FaTimedAttack(it, nullptr, roles::kFirstAttackParameter, kSounds, 2.8f, kFaceAtIdle);
}

// The charge: the target 10 past the enemy toward the hero, inside the stage's bounds, fixed at the start;
// 0.33 s; the move there in 0.8 s; 1.1 s; the hero faced with the idle, before the recovery.
bool Game_EnemyType28_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType28_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self)
         {
             FaAttackBegin(self, nullptr, roles::kSecondAttackParameter);
             FaAttackSound(roles::kEnemyChargeSound, 0.0f);
             game::Cast<Game::EnemyType28>(self)->chargeTargetX = FaDashTarget(self, 10.0f);
         },
         0.33f},
        {[](Enemy* self)
         { FaTweenX(self, false, game::Cast<Game::EnemyType28>(self)->chargeTargetX, roles::kEnemyDashEase, 0.8f); },
         1.1f},
    };
    return FaStepAttack(it, kSteps, kFaceAtIdle);
}

bool Game_EnemyType28_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType28_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType28_Die(Game::EnemyType28* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType29 ----

void Game_EnemyType29_Start(Game::EnemyType29* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 4.0f;
    self->bandLimitB = 8.0f;
    self->damageAnchor = FaChildTransform(self->selfObject, roles::kDamageAnchorChild);
}

void Game_EnemyType29_Update(Game::EnemyType29* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, ChasesBeyondLimitB, Type29Pick, FaFaceHero);
}

void Game_EnemyType29_PlayAnim_String(Game::EnemyType29* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType29);
}
void Game_EnemyType29_FaceHero(Game::EnemyType29* self, const ZentuMethod*) { FaFaceHero(self); }
void Game_EnemyType29_PickAttack(Game::EnemyType29* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, Type29Choice());
}

bool Game_EnemyType29_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType29_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// Silent: the row's tag A for 2.5 s.
bool Game_EnemyType29_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType29_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self) { FaAttackBegin(self, self->attackTagA, roles::kFirstAttackParameter); }, 2.5f}};
    return FaStepAttack(it, kSteps);
}
// Silent: the attack tag; 0.7 s; the hero faced; 1.0 s.
bool Game_EnemyType29_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType29_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    static constexpr FaStep kSteps[] = {
        {[](Enemy* self) { FaAttackBegin(self, Text(roles::kAttackTag), roles::kSecondAttackParameter); }, 0.7f},
        {FaFaceHero, 1.0f}};
    return FaStepAttack(it, kSteps);
}

bool Game_EnemyType29_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType29_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType29);
}

void Game_EnemyType29_PlaceDeathEffect(Game::EnemyType29* self, const ZentuMethod*)
{
    FaPlaceTypeDeathEffect(self, kType29);
}
void Game_EnemyType29_Die(Game::EnemyType29* self, const ZentuMethod*) { FaEnterDeath(self, kType29); }
