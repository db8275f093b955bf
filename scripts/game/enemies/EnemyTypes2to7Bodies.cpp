// Four family-A types on the pattern of EnemyFamilyA.h, with the EnemyType8 shape of decision (the attack
// bands first, then the blocked wait, then the chase): EnemyType2 (bands 4/12, three attack names of which
// the near one only waits a frame, the lunge, the death effect at +-60), EnemyType5 (the leap over the hero
// and the count of blows that hands over to it, no hit state), EnemyType6 (bands 6/11 with the stage test,
// the dash beside the hero and the shot) and EnemyType7 (bands 3/7, the hero faced after each attack).
#include <algorithm>

#include "EnemyFamilyA.h"
#include "EnemySupport.h"

using namespace game;
using namespace enemy_family_a;
using namespace enemy_support;
using zentu::vm::ZentuMethod;

namespace
{
void SetFlip(Game::EnemyBase* self, bool flip) { zentu::gen::NotNull(EnemyMirrorOf(self->mirror))->Flip = flip; }

void Type2PlaceDeathEffect(Game::EnemyBase* self) { FaPlaceDeathEffect(self, FaFlipped(self) ? -60.0f : 60.0f, -4.0f); }
constexpr FamilyAType kType2 = {kThreeParameters, 3, kThreeCoroutines, 3, Type2PlaceDeathEffect, nullptr};

// EnemyType5 plays no hit state: a stun stops its moves and its attacks and idles it.
void Type5Stun(Game::EnemyBase* self) { FaHaltAttacks(self, kTwoCoroutines, 2); }
constexpr FamilyAType kType5 = {kTwoParameters, 2, kTwoCoroutines, 2, nullptr, Type5Stun};
constexpr FamilyAType kType7 = {kThreeParameters, 3, kTwoCoroutines, 2, nullptr, nullptr};
} // namespace

// ---- EnemyType2 ----

void Game_EnemyType2_Start(Game::EnemyType2* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyType2AnchorChild);
}

void Game_EnemyType2_Update(Game::EnemyType2* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    FaDecideBandsFirst(self,
                       FaOrWait(self, d < 4.0f    ? roles::kFirstAttackCoroutine
                                      : d < 12.0f ? roles::kSecondAttackCoroutine
                                                  : nullptr),
                       FaFacing::UnlessAttacking);
}

void Game_EnemyType2_PlayAnim_String(Game::EnemyType2* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType2);
}

bool Game_EnemyType2_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType2_U3CWaitAroundU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType2_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType2_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType2_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType2_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.8f}, {roles::kEnemySecondAttackSound, 1.0f}};
    return FaTimedAttack(it, nullptr, roles::kFirstAttackParameter, kSounds, 1.85f);
}

bool Game_EnemyType2_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType2_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.5f}};
    return FaTimedAttack(it, nullptr, roles::kSecondAttackParameter, kSounds, 1.8f);
}

// The near attack name only waits one frame: it sets no flag and plays nothing.
bool Game_EnemyType2_U3CNearAttackU3Ec_Iterator_MoveNext(Game_EnemyType2_U3CNearAttackU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    if (it->m_State == 0)
        return zentu::gen::Yield(it, 1, nullptr);
    return zentu::gen::Finish(it);
}

bool Game_EnemyType2_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType2_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType2);
}

void Game_EnemyType2_PlaceDeathEffect(Game::EnemyType2* self, const ZentuMethod*) { Type2PlaceDeathEffect(self); }

// Ten units toward the hero's side in 0.7 s.
void Game_EnemyType2_Lunge(Game::EnemyType2* self, const ZentuMethod*)
{
    FaLunge(self, true, FaTowardHero(self, 10.0f), 0.7f);
}

void Game_EnemyType2_Die(Game::EnemyType2* self, const ZentuMethod*) { FaEnterDeath(self, kType2); }

// ---- EnemyType5 ----

void Game_EnemyType5_Start(Game::EnemyType5* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 10.0f;
    self->bandLimitB = 14.0f;
    self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyType5AnchorChild);
}

// The leap whenever the hero stands right of the enemy or less than 2 to its left, and between 20 and 25;
// the blow below 10, the leap below 14. It never faces the hero here.
void Game_EnemyType5_Update(Game::EnemyType5* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    const char* named = self->selfX - 2.0f < self->heroX ? roles::kSecondAttackCoroutine
                        : d > 20.0f && d < 25.0f         ? roles::kSecondAttackCoroutine
                        : d < self->bandLimitA           ? roles::kFirstAttackCoroutine
                        : d < self->bandLimitB           ? roles::kSecondAttackCoroutine
                                                         : nullptr;
    FaDecideBandsFirst(self, FaOrWait(self, named), FaFacing::Never);
}

// The type's parameters, then its extra parameter, which nothing sets.
void Game_EnemyType5_PlayAnim_String(Game::EnemyType5* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType5);
    if (!SameText(name, Text(roles::kEnemyType5ExtraParameter)))
        zentu::gen::NotNull(self->animator)->SetBool(Text(roles::kEnemyType5ExtraParameter), false);
}

void Game_EnemyType5_FaceHero(Game::EnemyType5* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType5_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType5_U3CWaitAroundU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType5_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType5_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

// The blow; the run that finds four blows since the last leap hands over to the leap.
bool Game_EnemyType5_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType5_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::EnemyType5* self = it->m_This;
    if (it->m_State == 0)
    {
        if (self->firstAttackCount > 3)
        {
            StartCoroutineNamed(self, roles::kSecondAttackCoroutine);
            return zentu::gen::Finish(it);
        }
        ++self->firstAttackCount;
    }
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.0f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kFirstAttackParameter,
                         kSounds, 1.6f);
}

// The leap: 2 s crouched; up to 20 past the camera's x on the side away from the hero (2.5 s), 3 s; down 2 past
// the hero's x of the start, pulled 8 back inside a stage bound it stood beyond (3 s), 3.8 s; the landing.
// heroX and selfX keep the values of the attack's start, so the direction is the same in every step.
bool Game_EnemyType5_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType5_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    Game::EnemyType5* self = it->m_This;
    const float dir = self->heroX < self->selfX ? 1.0f : -1.0f;
    ZENTU_ITERATOR(it);
    self->firstAttackCount = 0;
    FaAttackBegin(self, nullptr, roles::kSecondAttackParameter);
    ZENTU_YIELD(Wait(2.0f));
    {
        zentu::gen::NotNull(At<GameObject*>(self->bodyParts, 0))->set_tag(Text(roles::kSecondAttackTag));
        GameObject* left = ChildAt(self->bodyObject, roles::kEnemyType5LeapEffectLeft);
        GameObject* right = ChildAt(self->bodyObject, roles::kEnemyType5LeapEffectRight);
        left->SetActive(false);
        right->SetActive(false);
        FaFaceHero(self);
        Call_VornaEngine_GameObject_SetActive_Boolean(dir > 0.0f ? left : right, true);
        Call_VornaEngine_GameObject_SendMessage_String(self->battleScreen->gameObject(),
                                                       Text(roles::kEnemyType5LeapMessage));
        GameObject* camera = VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
        const float cameraX = LocalPosition(camera).x;
        FaTweenX(self, false, cameraX + 20.0f * dir, roles::kEnemyDashEase, 2.5f);
    }
    ZENTU_YIELD(Wait(3.0f));
    {
        Game::StageDirector* director = zentu::gen::NotNull(self->stageDirector);
        const float offset = self->selfX > director->rightBound  ? -8.0f
                             : self->selfX < director->leftBound ? 8.0f
                                                                 : 0.0f;
        FaAttackSound(roles::kEnemyAttackSound, 0.0f);
        FaTweenX(self, false, self->heroX + 2.0f * dir + offset, roles::kEnemyDashEase, 3.0f);
    }
    ZENTU_YIELD(Wait(3.8f));
    Call_VornaEngine_Animator_CrossFade_String_Single(zentu::gen::NotNull(self->animator),
                                                      Text(roles::kEnemyType5LandingState), 0.1f);
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, FaTail{});
    ZENTU_ITERATOR_END();
}

bool Game_EnemyType5_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType5_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType5);
}

void Game_EnemyType5_Die(Game::EnemyType5* self, const ZentuMethod*) { FaEnterDeath(self, kType5); }

// ---- EnemyType6 ----

void Game_EnemyType6_Start(Game::EnemyType6* self, const ZentuMethod*)
{
    if (FaStartUp(self))
        self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemySharedBodyAnchorChild);
}

// The first attack below 6; the second below 11 only while the enemy stands between the stage's right bound
// and the left view limit.
void Game_EnemyType6_Update(Game::EnemyType6* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    Game::StageDirector* director = zentu::gen::NotNull(self->stageDirector);
    const char* named = d < 6.0f ? roles::kFirstAttackCoroutine
                        : d < 11.0f && director->rightBound < self->selfX && self->selfX < director->cameraLeftBound
                            ? roles::kSecondAttackCoroutine
                            : nullptr;
    FaDecideBandsFirst(self, FaOrWait(self, named), FaFacing::Always);
}

void Game_EnemyType6_PlayAnim_String(Game::EnemyType6* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}

bool Game_EnemyType6_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType6_U3CWaitAroundU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType6_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType6_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType6_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType6_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 0.6f}, {roles::kEnemySecondAttackSound, 0.66f}};
    return FaTimedAttack(it, nullptr, roles::kFirstAttackParameter, kSounds, 1.28f);
}

bool Game_EnemyType6_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType6_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.0f}, {roles::kEnemySecondAttackSound, 1.3f}};
    return FaTimedAttack(it, nullptr, roles::kSecondAttackParameter, kSounds, 1.33f);
}

bool Game_EnemyType6_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType6_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

// To 6 short of the hero on the enemy's own side, inside the stage bounds, in 0.36 s.
void Game_EnemyType6_DashBesideHero(Game::EnemyType6* self, const ZentuMethod*)
{
    if (self->isDead)
        return;
    Game::StageDirector* director = zentu::gen::NotNull(self->stageDirector);
    const bool heroLeft = self->heroX < self->selfX;
    SetFlip(self, !heroLeft);
    const float target = heroLeft ? std::min(self->heroX + 6.0f, director->rightBound)
                                  : std::max(self->heroX - 6.0f, director->leftBound);
    FaTweenX(self, false, target, roles::kFirstEase, 0.36f);
}

// A clone of the shot prefab at the prefab's place, flying 14 toward the hero's side and down to y -2 in
// 0.4 s, destroyed 0.5 s after it started.
void Game_EnemyType6_FireShot(Game::EnemyType6* self, const ZentuMethod*)
{
    if (self->isDead)
        return;
    GameObject* prefab = zentu::gen::NotNull(self->shotPrefab);
    auto* made = Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
        zentu::gen::Upcast<VornaEngine::Object>(prefab), V3{0.0f, 0.0f, 0.0f}, VornaEngine::Quaternion::identity());
    GameObject* shot = zentu::gen::NotNull(IsInst_VornaEngine_GameObject(made));
    VornaEngine::Transform* at = TransformOf(shot);
    at->set_parent(nullptr);
    at->set_position(TransformOf(prefab)->position());
    at->set_localScale(V3{1.027f, 1.027f, 1.027f});
    shot->SetActive(true);
    FaFaceHero(self);
    ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, 10);
    At<ManagedObject*>(pairs, 0) = AsObject(Text(roles::kTweenXKey));
    At<ManagedObject*>(pairs, 1) = BoxFloat(self->heroX < self->selfX ? self->selfX - 14.0f : self->selfX + 14.0f);
    At<ManagedObject*>(pairs, 2) = AsObject(Text(roles::kTweenYKey));
    At<ManagedObject*>(pairs, 3) = BoxFloat(-2.0f);
    At<ManagedObject*>(pairs, 4) = AsObject(Text(roles::kTweenLocalKey));
    At<ManagedObject*>(pairs, 5) = BoxBool(true);
    At<ManagedObject*>(pairs, 6) = AsObject(Text(roles::kTweenEaseKey));
    At<ManagedObject*>(pairs, 7) = AsObject(Text(roles::kFirstEase));
    At<ManagedObject*>(pairs, 8) = AsObject(Text(roles::kTweenTimeKey));
    At<ManagedObject*>(pairs, 9) = BoxFloat(0.4f);
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        shot, Game::TweenDriver::MakeTweenArgs(pairs));
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(zentu::gen::Upcast<VornaEngine::Object>(shot), 0.5f);
}

void Game_EnemyType6_Die(Game::EnemyType6* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType7 ----

void Game_EnemyType7_Start(Game::EnemyType7* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->bandLimitA = 3.0f;
    self->bandLimitB = 7.0f;
    self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyBodyAnchorChild);
}

// The second attack below 3, the first below 7.
void Game_EnemyType7_Update(Game::EnemyType7* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    FaDecideBandsFirst(self,
                       FaOrWait(self, d < self->bandLimitA   ? roles::kSecondAttackCoroutine
                                      : d < self->bandLimitB ? roles::kFirstAttackCoroutine
                                                             : nullptr),
                       FaFacing::Always);
}

void Game_EnemyType7_PlayAnim_String(Game::EnemyType7* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType7);
}
void Game_EnemyType7_FaceHero(Game::EnemyType7* self, const ZentuMethod*) { FaFaceHero(self); }

bool Game_EnemyType7_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType7_U3CWaitAroundU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}
bool Game_EnemyType7_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType7_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType7_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType7_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {
        {roles::kEnemyFollowUpSound, 1.0f}, {roles::kEnemyAttackSound, 0.5f}, {roles::kEnemySecondAttackSound, 1.3f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kFirstAttackParameter,
                         kSounds, 1.8f, kFaceAfterTail);
}

bool Game_EnemyType7_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType7_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    static constexpr TimedSound kSounds[] = {{roles::kEnemyAttackSound, 1.0f}};
    return FaTimedAttack(it, it->m_State == 0 ? Text(roles::kSecondAttackTag) : nullptr, roles::kSecondAttackParameter,
                         kSounds, 2.6f, kFaceAfterTail);
}

bool Game_EnemyType7_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType7_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType7);
}

void Game_EnemyType7_Die(Game::EnemyType7* self, const ZentuMethod*) { FaEnterDeath(self, kType7); }
