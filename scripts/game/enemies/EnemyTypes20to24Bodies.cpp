// Five family-A types on the pattern of EnemyFamilyA.h: EnemyType20 and EnemyType21 with the EnemyType9 shape
// of decision (the hero faced first, the chase band, fixed limits), EnemyType23 and EnemyType24 with the
// EnemyType8 shape (the attack bands, the blocked wait, the chase), and EnemyType22, which never walks: its
// attacks are charges past the hero, a strike and a guard that takes no hits.
#include "EnemyFamilyA.h"
#include "EnemySupport.h"

using namespace game;
using namespace enemy_family_a;
using namespace enemy_support;
using zentu::vm::ZentuMethod;

namespace
{
// EnemyType22's three attack coroutines, in the order its death entry and a stun stop them: the charge or
// strike, the charge to the hero, the guard or charge.
constexpr const char* kType22Coroutines[] = {roles::kEnemyType22AttackCoroutine, roles::kSecondAttackCoroutine,
                                             roles::kFamilyBAttackCoroutine};
void Type22Stun(Game::EnemyBase* self) { FaHaltAttacks(self, kType22Coroutines, 3); }
constexpr FamilyAType kType22 = {
    kTwoParameters, 2, kType22Coroutines, 3, nullptr, Type22Stun, 0.0f, nullptr, roles::kEnemyType22GuardParameter};

// The strike of EnemyType23 and EnemyType24: every body part tagged first (when tag is given), the
// parameter, the strike sound, 1.5 s.
template <typename It>
bool Types23And24Strike(It* it, ManagedString* tag, const char* parameter)
{
    if (it->m_State == 0 && tag != nullptr)
        FaTagAllParts(it->m_This, tag);
    return FaOneWaitAttack(it, nullptr, parameter, roles::kEnemyStrikeSound, 0.0f, 1.5f);
}

// EnemyType22's run at the hero after the wind-up: to the hero's x of the attack's first frame (with a side
// offset of 10 away from the section centre when sided) over `seconds`; 2.0 s; the charge-end sound; 1.5 s.
// The attack's tail follows it.
bool Type22RunSteps(zentu::gen::SubSteps* sub, Game::EnemyBase* self, bool sided, float seconds)
{
    ZENTU_ITERATOR(sub);
    {
        float offset = 0.0f;
        if (sided)
            offset =
                zentu::gen::NotNull(self->stageDirector)->midX < LocalPosition(self->selfObject).x ? -10.0f : 10.0f;
        FaTweenX(self, false, self->heroX + offset, roles::kFirstEase, seconds);
    }
    ZENTU_YIELD(Wait(2.0f));
    FaAttackSound(roles::kEnemyType22ChargeEndSound, 0.0f);
    ZENTU_YIELD(Wait(1.5f));
    ZENTU_ITERATOR_END();
}

// The wind-up of a charge: the second attack parameter (the run follows its wait).
void Type22WindUp(Game::EnemyBase* self) { FaAnim(self, roles::kSecondAttackParameter); }

// The draw of attacks 1 and 3: 1 to 9; below 4 (3 in 9) the charge.
bool Type22DrawsCharge(Game::EnemyBase* self)
{
    const int32_t draw = Call_VornaEngine_Random_Range_Int32_Int32(1, 10);
    self->isAttacking = true;
    return draw < 4;
}

} // namespace

// ---- EnemyType20 ----

void Game_EnemyType20_Start(Game::EnemyType20* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kDamageAnchorChild);
}

// Between 6 and 10 the first attack, at 6 and nearer the second.
static const char* Type20Pick(Game::EnemyBase*, float d)
{
    return d > 6.0f && d < 10.0f ? roles::kFirstAttackCoroutine : d <= 6.0f ? roles::kSecondAttackCoroutine : nullptr;
}
void Game_EnemyType20_Update(Game::EnemyType20* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 10.0f, Type20Pick, FaFaceHero);
}

void Game_EnemyType20_FaceHero(Game::EnemyType20* self, const ZentuMethod*) { FaFaceHero(self); }
void Game_EnemyType20_PlayAnim_String(Game::EnemyType20* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}

bool Game_EnemyType20_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType20_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The silent blow: the attack tag on body part 0, the first parameter, 1.3 s.
bool Game_EnemyType20_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType20_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return FaOneWaitAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kFirstAttackParameter,
                           nullptr, 0.0f, 1.3f);
}

// The dash: body part 0 takes the record's tag A on a roll above 500, else its tag B (a no-tag value leaves
// the tag as it is); the second parameter, the hero faced, a move to the hero's x over 0.8 s; 1.3 s.
bool Game_EnemyType20_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType20_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Game::EnemyType20* self = it->m_This;
    if (it->m_State == 0)
    {
        ManagedString* tagA = FaRecordTag(self->attackTagA);
        ManagedString* tag =
            Game::EnemyBase::RollPermille() > 500 && tagA != nullptr ? tagA : FaRecordTag(self->attackTagB);
        FaAttackBegin(self, tag, roles::kSecondAttackParameter);
        FaMoveOntoHero(self, 0.8f);
        return zentu::gen::Yield(it, 1, Wait(1.3f));
    }
    return FaAttackTail(it, 1, false);
}

bool Game_EnemyType20_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType20_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType20_Die(Game::EnemyType20* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType21 ----

void Game_EnemyType21_Start(Game::EnemyType21* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kEnemyTopAnchorChild);
}

// Above 6 up to 10 the second attack, above 3 up to 6 the near attack, at 3 and nearer the first.
static const char* Type21Pick(Game::EnemyBase*, float d)
{
    return d > 6.0f && d <= 10.0f  ? roles::kSecondAttackCoroutine
           : d > 3.0f && d <= 6.0f ? roles::kNearAttackCoroutine
           : d <= 3.0f             ? roles::kFirstAttackCoroutine
                                   : nullptr;
}
void Game_EnemyType21_Update(Game::EnemyType21* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 10.0f, Type21Pick, FaFaceHero, ChaseBand::Open);
}

void Game_EnemyType21_FaceHero(Game::EnemyType21* self, const ZentuMethod*) { FaFaceHero(self); }
void Game_EnemyType21_PlayAnim_String(Game::EnemyType21* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kThreeAttacks);
}

bool Game_EnemyType21_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType21_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The three blows, each with the attack sound: the second parameter for 1.3 s, the third for 1.7 s, the
// first for 1.6 s.
bool Game_EnemyType21_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType21_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return FaOneWaitAttack(it, nullptr, roles::kSecondAttackParameter, roles::kEnemyAttackSound, 0.0f, 1.3f);
}
bool Game_EnemyType21_U3CNearAttackU3Ec_Iterator_MoveNext(Game_EnemyType21_U3CNearAttackU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaOneWaitAttack(it, nullptr, roles::kThirdAttackParameter, roles::kEnemyAttackSound, 0.0f, 1.7f);
}
bool Game_EnemyType21_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType21_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return FaOneWaitAttack(it, nullptr, roles::kFirstAttackParameter, roles::kEnemyAttackSound, 0.0f, 1.6f);
}

bool Game_EnemyType21_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType21_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kThreeAttacks);
}

void Game_EnemyType21_Die(Game::EnemyType21* self, const ZentuMethod*) { FaEnterDeath(self, kThreeAttacks); }

// ---- EnemyType22 ----

void Game_EnemyType22_Start(Game::EnemyType22* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 7.0f;
    self->bandLimitB = 12.0f;
    self->damageAnchor = self->presetDamageAnchor;
}

// Within sight the charge or strike; else below 7 the guard or charge; else below 12 the charge to the hero.
// Nothing sets isChasing, so beyond every band it stands.
void Game_EnemyType22_Update(Game::EnemyType22* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self, false))
        return;
    const float d = self->heroDistance;
    const char* named = d < self->sightRange   ? roles::kEnemyType22AttackCoroutine
                        : d < self->bandLimitA ? roles::kFamilyBAttackCoroutine
                        : d < self->bandLimitB ? roles::kSecondAttackCoroutine
                                               : nullptr;
    if (named != nullptr)
    {
        StartCoroutineNamed(self, named);
        self->isChasing = false;
    }
    else
        FaWalk(self);
    FaFaceHero(self);
}

void Game_EnemyType22_PlayAnim_String(Game::EnemyType22* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType22);
}

// The chase flag coroutine, which no band starts.
bool Game_EnemyType22_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType22_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    it->m_This->isAttacking = false;
    it->m_This->isChasing = true;
    return zentu::gen::Yield(it, 1, nullptr);
}

// Attack 1: the charge after a 2.5 s wind-up (3 in 9), else the strike: the first parameter, the strike
// sound, 1.7 s.
bool Game_EnemyType22_U3CChargeOrStrikeU3Ec_Iterator_MoveNext(Game_EnemyType22_U3CChargeOrStrikeU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    Game::EnemyType22* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (Type22DrawsCharge(self))
    {
        Type22WindUp(self);
        ZENTU_YIELD(Wait(2.5f));
        ZENTU_YIELD_FROM(Type22RunSteps, self, true, 1.0f);
    }
    else
    {
        FaAnim(self, roles::kFirstAttackParameter);
        FaAttackSound(roles::kEnemyStrikeSound, 0.0f);
        ZENTU_YIELD(Wait(1.7f));
    }
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{});
    ZENTU_ITERATOR_END();
}

// Attack 2: 2.0 s wound up, then straight to the hero's x over 1.5 s.
bool Game_EnemyType22_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType22_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Game::EnemyType22* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->isAttacking = true;
    Type22WindUp(self);
    ZENTU_YIELD(Wait(2.0f));
    ZENTU_YIELD_FROM(Type22RunSteps, self, false, 1.5f);
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{});
    ZENTU_ITERATOR_END();
}

// Attack 3: the guard (6 in 9): the guard parameter, 1.15 s, the guard sound, 1.35 s, idle, a fixed 2.0 s
// rest; else the charge after a 2.0 s wind-up.
bool Game_EnemyType22_U3CKindAttackU3Ec_Iterator_MoveNext(Game_EnemyType22_U3CKindAttackU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::EnemyType22* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (Type22DrawsCharge(self))
    {
        Type22WindUp(self);
        ZENTU_YIELD(Wait(2.0f));
        ZENTU_YIELD_FROM(Type22RunSteps, self, true, 1.0f);
        ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{});
        ZENTU_YIELD_BREAK();
    }
    FaAnim(self, roles::kEnemyType22GuardParameter);
    ZENTU_YIELD(Wait(1.15f));
    FaAttackSound(roles::kEnemyType22GuardSound, 0.0f);
    ZENTU_YIELD(Wait(1.35f));
    FaAnim(self, roles::kIdleParameter);
    ZENTU_YIELD(Wait(2.0f));
    self->isAttacking = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_EnemyType22_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType22_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType22);
}

void Game_EnemyType22_Die(Game::EnemyType22* self, const ZentuMethod*) { FaEnterDeath(self, kType22); }

// ---- EnemyType23 ----

void Game_EnemyType23_Start(Game::EnemyType23* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 5.0f;
    self->bandLimitB = 3.0f;
    self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyStrikeAnchorChild);
}

// Below 3 the second attack, below 5 the first.
void Game_EnemyType23_Update(Game::EnemyType23* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    FaDecideBandsFirst(self,
                       FaOrWait(self, d < self->bandLimitB   ? roles::kSecondAttackCoroutine
                                      : d < self->bandLimitA ? roles::kFirstAttackCoroutine
                                                             : nullptr),
                       FaFacing::Always);
}

void Game_EnemyType23_PlayAnim_String(Game::EnemyType23* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}

bool Game_EnemyType23_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType23_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType23_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType23_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType23_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType23_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return Types23And24Strike(it, nullptr, roles::kFirstAttackParameter);
}
bool Game_EnemyType23_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType23_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return Types23And24Strike(it, nullptr, roles::kSecondAttackParameter);
}

bool Game_EnemyType23_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType23_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType23_Die(Game::EnemyType23* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType24 ----

void Game_EnemyType24_Start(Game::EnemyType24* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyStrikeAnchorChild);
}

// Below 4 the second attack, below 6 the first, below 9 the near one.
void Game_EnemyType24_Update(Game::EnemyType24* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    const char* named = d < 4.0f   ? roles::kSecondAttackCoroutine
                        : d < 6.0f ? roles::kFirstAttackCoroutine
                        : d < 9.0f ? roles::kNearAttackCoroutine
                                   : nullptr;
    FaDecideBandsFirst(self, FaOrWait(self, named), FaFacing::Always);
}

void Game_EnemyType24_PlayAnim_String(Game::EnemyType24* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kThreeAttacks);
}

bool Game_EnemyType24_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType24_U3CWaitAroundU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType24_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType24_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

// Every body part tagged: the attack tag with the first parameter, the second attack tag with the second.
bool Game_EnemyType24_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType24_U3CAttackStep1U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return Types23And24Strike(it, Text(roles::kAttackTag), roles::kFirstAttackParameter);
}
bool Game_EnemyType24_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType24_U3CAttackStep2U3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    return Types23And24Strike(it, Text(roles::kSecondAttackTag), roles::kSecondAttackParameter);
}

// The near attack: unless the record's tag A is the no-tag value, each part in turn takes tag A, or the attack
// tag while the hero's action lock is on at that moment; the third parameter.
bool Game_EnemyType24_U3CNearAttackU3Ec_Iterator_MoveNext(Game_EnemyType24_U3CNearAttackU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::EnemyType24* self = it->m_This;
    if (it->m_State == 0)
        if (ManagedString* tagA = FaRecordTag(self->attackTagA))
        {
            ManagedArray* parts = zentu::gen::NotNull(self->bodyParts);
            for (uint64_t i = 0; i < parts->length; ++i)
            {
                GameObject* part = zentu::gen::NotNull(ElementsOf<GameObject*>(parts)[i]);
                part->set_tag(tagA);
                if (zentu::gen::NotNull(zentu::gen::NotNull(EnemyHeroOf(self->hero))->guardState)->actionLock)
                    part->set_tag(Text(roles::kAttackTag));
            }
        }
    return Types23And24Strike(it, nullptr, roles::kThirdAttackParameter);
}

bool Game_EnemyType24_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType24_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kThreeAttacks);
}

void Game_EnemyType24_Die(Game::EnemyType24* self, const ZentuMethod*) { FaEnterDeath(self, kThreeAttacks); }
