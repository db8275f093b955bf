// Three family-A types on the pattern of EnemyFamilyA.h, with the EnemyType9 shape of decision (the hero
// faced first, fixed limits, the blocked flag never read): EnemyType1 (chase from 5, two blows),
// EnemyType3 (chase from 10, a leap to the hero and a slide toward it, no sounds) and EnemyType4 (chase
// from 10, two aimed parts, three attacks; its first hands over to the second while the hero's action lock is on).
#include "EnemyFamilyA.h"
#include "EnemySupport.h"

using namespace game;
using namespace enemy_family_a;
using zentu::vm::ZentuMethod;

// ---- EnemyType1 ----

namespace
{
void Type1PlaceDeathEffect(Game::EnemyBase* self) { FaPlaceDeathEffect(self, FaFlipped(self) ? -38.0f : 38.0f, -4.0f); }
constexpr FamilyAType kType1 = {kTwoParameters, 2, kTwoCoroutines, 2, Type1PlaceDeathEffect, nullptr};
} // namespace

void Game_EnemyType1_Start(Game::EnemyType1* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kEnemyTopAnchorChild);
}

// Between 3 and 5 the first attack, at 3 and nearer the second.
static const char* Type1Pick(Game::EnemyBase*, float d)
{
    return d > 3.0f && d < 5.0f ? roles::kFirstAttackCoroutine : d <= 3.0f ? roles::kSecondAttackCoroutine : nullptr;
}
void Game_EnemyType1_Update(Game::EnemyType1* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 5.0f, Type1Pick, FaFaceHero);
}

void Game_EnemyType1_PlayAnim_String(Game::EnemyType1* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType1);
}
void Game_EnemyType1_FaceHero(Game::EnemyType1* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType1_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType1_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// Two swings: the sound, 1.0 s, the hero faced again, the sound, 1.1 s.
bool Game_EnemyType1_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType1_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    FaAttackBegin(it->m_This, nullptr, roles::kFirstAttackParameter);
    FaAttackSound(roles::kEnemyAttackSound, 0.0f);
    ZENTU_YIELD(Wait(1.0f));
    FaFaceHero(it->m_This);
    FaAttackSound(roles::kEnemyAttackSound, 0.0f);
    ZENTU_YIELD(Wait(1.1f));
    ZENTU_YIELD_FROM(FaAttackTailSteps, it->m_This, FaTail{});
    ZENTU_ITERATOR_END();
}

// One blow whose sound comes 1.0 s in; 1.8 s.
bool Game_EnemyType1_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType1_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaOneWaitAttack(it, nullptr, roles::kSecondAttackParameter, roles::kEnemyAttackSound, 1.0f, 1.8f);
}

bool Game_EnemyType1_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType1_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType1);
}

void Game_EnemyType1_Die(Game::EnemyType1* self, const ZentuMethod*) { FaEnterDeath(self, kType1); }
void Game_EnemyType1_PlaceDeathEffect(Game::EnemyType1* self, const ZentuMethod*) { Type1PlaceDeathEffect(self); }

// ---- EnemyType3 ----

void Game_EnemyType3_Start(Game::EnemyType3* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->selfObject, roles::kDamageAnchorChild);
}

// Between 8 and 10 the first attack; at 8 and nearer a roll below 600 gives the second, else the first.
static const char* Type3Pick(Game::EnemyBase*, float d)
{
    if (d > 8.0f && d < 10.0f)
        return roles::kFirstAttackCoroutine;
    if (d <= 8.0f)
        return Game::EnemyBase::RollPermille() < 600 ? roles::kSecondAttackCoroutine : roles::kFirstAttackCoroutine;
    return nullptr;
}
void Game_EnemyType3_Update(Game::EnemyType3* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 10.0f, Type3Pick, FaFaceHero);
}

void Game_EnemyType3_PlayAnim_String(Game::EnemyType3* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}
void Game_EnemyType3_FaceHero(Game::EnemyType3* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType3_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType3_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// The leap: 0.5 s in, the hero faced and a move to the hero's x (as it stood when the attack began) in 0.6 s; 1.6 s.
bool Game_EnemyType3_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType3_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::EnemyType3* self = it->m_This;
    ZENTU_ITERATOR(it);
    FaAttackBegin(self, Text(roles::kSecondAttackTag), roles::kFirstAttackParameter);
    ZENTU_YIELD(Wait(0.5f));
    FaMoveOntoHero(self, 0.6f);
    ZENTU_YIELD(Wait(1.6f));
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{});
    ZENTU_ITERATOR_END();
}

// The slide: 6 units toward the hero in 1.5 s from the start; 1.5 s, the hero faced, 1.0 s.
bool Game_EnemyType3_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType3_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::EnemyType3* self = it->m_This;
    ZENTU_ITERATOR(it);
    FaAttackBegin(self, Text(roles::kAttackTag), roles::kSecondAttackParameter);
    FaTweenX(self, true, FaTowardHero(self, 6.0f), roles::kFirstEase, 1.5f);
    ZENTU_YIELD(Wait(1.5f));
    FaFaceHero(self);
    ZENTU_YIELD(Wait(1.0f));
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{});
    ZENTU_ITERATOR_END();
}

bool Game_EnemyType3_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType3_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType3_Die(Game::EnemyType3* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType4 ----

void Game_EnemyType4_Start(Game::EnemyType4* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->damageAnchor = FaChildTransform(self->selfObject, roles::kEnemyType4AnchorChild);
    self->aimPartA = ChildAt(self->selfObject, roles::kEnemyType4AimChildA);
    self->aimPartB = ChildAt(self->selfObject, roles::kEnemyType4AimChildB);
}

// Between 4 and 10 a roll below 500 gives the first attack, else the second; at 4 and nearer the near attack.
static const char* Type4Pick(Game::EnemyBase*, float d)
{
    if (d > 4.0f && d < 10.0f)
        return Game::EnemyBase::RollPermille() < 500 ? roles::kFirstAttackCoroutine : roles::kSecondAttackCoroutine;
    return d <= 4.0f ? roles::kNearAttackCoroutine : nullptr;
}
static void Type4Face(Game::EnemyBase* self) { game::Cast<Game::EnemyType4>(self)->FaceHeroAndAim(); }
void Game_EnemyType4_Update(Game::EnemyType4* self, const ZentuMethod*)
{
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 10.0f, Type4Pick, Type4Face);
}

void Game_EnemyType4_PlayAnim_String(Game::EnemyType4* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kThreeAttacks);
}

// Faced left: the first part at 340 degrees, the second at 0; faced right (the hero at or right of the enemy):
// 120 and 110.
void Game_EnemyType4_FaceHeroAndAim(Game::EnemyType4* self, const ZentuMethod*)
{
    const bool left = self->heroX < self->selfX;
    FaFaceHero(self);
    auto aim = [](VornaEngine::GameObject* part, float degrees) {
        part->transform()->set_localRotation(
            Call_VornaEngine_Quaternion_Euler_Single_Single_Single(0.0f, 0.0f, degrees));
    };
    aim(self->aimPartA, left ? 340.0f : 120.0f);
    aim(self->aimPartB, left ? 0.0f : 110.0f);
}

bool Game_EnemyType4_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType4_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

// While the hero's action lock is on the first attack hands over to the second at once; else attack tag A,
// the sound, 2.3 s.
bool Game_EnemyType4_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType4_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::EnemyType4* self = it->m_This;
    if (it->m_State == 0)
    {
        Game::HeroBase* hero = enemy_support::EnemyHeroOf(self->hero);
        if (zentu::gen::NotNull(zentu::gen::NotNull(hero)->guardState)->actionLock)
        {
            StartCoroutineNamed(self, roles::kSecondAttackCoroutine);
            return zentu::gen::Finish(it);
        }
    }
    return FaOneWaitAttack(it, it->m_State == 0 ? self->attackTagA : nullptr, roles::kFirstAttackParameter,
                           roles::kEnemyAttackSound, 0.0f, 2.3f);
}

bool Game_EnemyType4_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType4_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaOneWaitAttack(it, it->m_This->attackTagB, roles::kSecondAttackParameter, roles::kEnemyAttackSound, 0.0f,
                           2.8f);
}

bool Game_EnemyType4_U3CNearAttackU3Ec_Iterator_MoveNext(Game_EnemyType4_U3CNearAttackU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    return FaOneWaitAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kThirdAttackParameter,
                           roles::kEnemyAttackSound, 0.0f, 1.6f);
}

bool Game_EnemyType4_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType4_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kThreeAttacks);
}

void Game_EnemyType4_Die(Game::EnemyType4* self, const ZentuMethod*) { FaEnterDeath(self, kThreeAttacks); }
