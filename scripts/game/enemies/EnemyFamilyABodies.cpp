// The family-A pattern (EnemyFamilyA.h): the helpers every family-A type is written with, the base's
// animation switch, and the two types the pattern is described on: EnemyType8 (bands 4 and 8, the blocked
// wait, the standing blow and the dash) and EnemyType9 (chase from 10, three attacks that tag body part 0).
#include <cmath>

#include "EnemyFamilyA.h"
#include "EnemySupport.h"

using namespace game;
using namespace enemy_support;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace enemy_family_a
{
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;

namespace
{
// Drives enemies that share one frame decision, one chase, one hit reaction and one death, while
// each type supplies its own distances and animation lists. On each update FaUpdateHead samples
// positions and says whether a decision may be made; the type then faces the hero, chases or
// starts an attack coroutine by name, and FaWalk does the moving. Flags on the Enemy such as
// isChasing, isAttacking, isHeavyHit and isDead link the update, the coroutines and the contact
// handler. FaTriggerStep turns a contact into a recovery, a stun or a death, and FaEnterDeath is
// the common way into dying.
VornaEngine::Animator* AnimatorOf(Enemy* self) { return zentu::gen::NotNull(self->animator); }
void SetParameter(VornaEngine::Animator* animator, const char* name, bool on) { animator->SetBool(Text(name), on); }
Game::SpriteRigController* MirrorOf(Enemy* self) { return zentu::gen::NotNull(EnemyMirrorOf(self->mirror)); }
} // namespace

// Leaves one parameter on: it clears the listed ones, then sets the requested one. The name
// kNoParameter is a sentinel that clears them and sets nothing.
void FaPlayAnim(Enemy* self, ManagedString* name, const FamilyAType& type)
{
    VornaEngine::Animator* animator = AnimatorOf(self);
    const bool sentinel = SameText(name, Text(roles::kNoParameter));
    // A parameter that is already on is left alone, so asking for the same animation every frame
    // neither toggles it nor touches the speed.
    if (!sentinel && animator->GetBool(name))
        return;
    // Only a type without a guard parameter has its animator speed managed here: walkAnimSpeed for
    // the walk and 1 for everything else.
    if (type.guardParameter == nullptr)
        animator->set_speed(SameText(name, Text(roles::kWalkParameter)) ? self->walkAnimSpeed : 1.0f);
    SetParameter(animator, roles::kIdleParameter, false);
    // A guarding type has its guard cleared in this place instead of the walk parameter.
    SetParameter(animator, type.guardParameter != nullptr ? type.guardParameter : roles::kWalkParameter, false);
    for (int32_t i = 0; i < type.attackParameterCount; ++i)
        SetParameter(animator, type.attackParameters[i], false);
    SetParameter(animator, roles::kDeathParameter, false);
    if (!sentinel)
        animator->SetBool(name, true);
}

// Goes through the enemy's PlayAnim because no FamilyAType is at hand here; the PlayAnim body
// chooses the list, for example kType9 for EnemyType9.
void FaAnim(Enemy* self, const char* parameter) { self->PlayAnim(Text(parameter)); }

bool FaBattleHalted(Enemy* self) { return EnemyBattleHalted(self->battleScreen); }
bool FaHitsIgnored(Enemy* self) { return EnemyHitsIgnored(self->battleScreen); }

// Returns false when Setup leaves no body object; the Start methods then return before they set
// distances or look up an anchor.
bool FaStartUp(Enemy* self)
{
    self->selfObject = self->gameObject();
    self->Setup();
    return self->bodyObject != nullptr;
}

VornaEngine::Transform* FaChildTransform(GameObject* under, const char* name)
{
    return TransformOf(ChildAt(under, name));
}

void FaPlaceDeathEffect(Enemy* self, float x, float y)
{
    FaChildTransform(self->selfObject, roles::kDeathEffectChild)->set_localPosition(V3{x, y, 0.0f});
}

// The x offset changes sign with the facing: a deathEffectFlippedX of 80 gives 80 when flipped and
// -80 when not.
void FaPlaceTypeDeathEffect(Enemy* self, const FamilyAType& type)
{
    FaPlaceDeathEffect(self, FaFlipped(self) ? type.deathEffectFlippedX : -type.deathEffectFlippedX, -4.0f);
}

bool FaFlipped(Enemy* self) { return MirrorOf(self)->Flip; }

// Returns true only when the caller may decide this frame. The positions are refreshed even when
// the battle is halted or the enemy is stunned, but heroDistance and the blocked state only when
// the result is true.
bool FaUpdateHead(Enemy* self, bool measureBlocked)
{
    if (self->isHitStunned || self->isDead || self->isAttacking || self->isHeavyHit)
        return false;
    self->heroX = LocalPosition(self->heroObject).x;
    self->selfX = LocalPosition(self->selfObject).x;
    GameObject* bar = zentu::gen::NotNull(self->hpBarObject);
    if (FaBattleHalted(self))
    {
        if (bar->activeSelf())
            bar->SetActive(false);
        // isChasing stays set through a halt, so idle is requested again each frame; the early
        // return in FaPlayAnim makes the repeats harmless.
        if (self->isChasing)
            FaAnim(self, roles::kIdleParameter);
        return false;
    }
    bar->SetActive(true);
    if (self->isStunned)
        return false;
    // Distance is horizontal only: the enemy at 12 and the hero at 5 give 7, whatever their
    // heights.
    self->heroDistance = std::fabs(self->selfX - self->heroX);
    // Measured before returning, so a decision that reads isBlocked, as EnemyType8's does, sees
    // this frame's value.
    if (measureBlocked)
        self->UpdateBlocked();
    return true;
}

// Flip is on when the hero is to the right or at the same x, the same tie rule as the walking
// direction in FaWalk.
void FaFaceHero(Enemy* self) { MirrorOf(self)->Flip = !(self->heroX < self->selfX); }

void FaFaceHeroUnlessStunned(Enemy* self)
{
    if (!self->isStunned)
        FaFaceHero(self);
}

// Moves only while isChasing is set, so clearing that flag is enough to stop the walk. With a
// moveSpeed of 3 and a frame of 0.02 s the step is 0.06 units.
void FaWalk(Enemy* self)
{
    if (!self->isChasing)
        return;
    const float direction = self->heroX < self->selfX ? -1.0f : 1.0f;
    Call_VornaEngine_Transform_Translate_Single_Single_Single(
        TransformOf(self->selfObject), direction * VornaEngine::Time::deltaTime() * self->moveSpeed, 0.0f, 0.0f);
}

// The chase coroutine lasts as long as the decision keeps choosing it: a running one (it stepped in this or
// the previous frame) is only asked for its next step, so no coroutine is made per frame. A chase stopped
// from outside leaves a stale step frame and is started again.
void FaChase(Enemy* self)
{
    const int32_t frame = VornaEngine::Time::frameCount();
    // After a step on frame 100, a request on frame 101 differs by 1 and is queued; on frame 102
    // it differs by 2, so the coroutine counts as stopped and a new one starts.
    if (self->chaseActive && frame - self->chaseStepFrame <= 1)
        self->chaseQueued = true;
    else
        StartCoroutineNamed(self, roles::kChaseCoroutine);
    // Set here as well as in the chase step, so the FaWalk later in the same update already moves
    // the enemy.
    self->isChasing = true;
}

namespace
{
// The decision's tail once the chase is known: the chase, else the attack pick names for d, then the walk.
void FaChaseOrAttack(Enemy* self, bool chase, const char* (*pick)(Enemy* self, float d))
{
    // When the chase is off and pick returns null, isChasing keeps its value, so an enemy that was
    // already walking goes on walking.
    if (chase)
        FaChase(self);
    else if (const char* attack = pick(self, self->heroDistance))
    {
        // Makes the FaWalk below do nothing, so the enemy does not slide on the frame its attack
        // begins.
        self->isChasing = false;
        StartCoroutineNamed(self, attack);
    }
    FaWalk(self);
}
} // namespace

// Faces the hero first, then tests the chase before any attack. With chaseFrom 10, a distance of
// exactly 10 chases in a closed band (sight range permitting), while in an open one it is handed
// to pick.
void FaDecideChaseFirst(Enemy* self, float chaseFrom, const char* (*pick)(Enemy* self, float d),
                        void (*face)(Enemy* self), ChaseBand band)
{
    face(self);
    const float d = self->heroDistance;
    FaChaseOrAttack(self,
                    band == ChaseBand::Closed ? d >= chaseFrom && d <= self->sightRange
                                              : d > chaseFrom && d < self->sightRange,
                    pick);
}

// The same order for a type whose chase condition is not a single range: inChase gets the distance
// and decides alone.
void FaDecideChaseFirst(Enemy* self, bool (*inChase)(Enemy* self, float d), const char* (*pick)(Enemy* self, float d),
                        void (*face)(Enemy* self))
{
    face(self);
    FaChaseOrAttack(self, inChase(self, self->heroDistance), pick);
}

// The reverse priority: a named attack wins over the chase, and sightRange is consulted only when
// named is null. sightStrict decides whether a distance equal to sightRange still chases.
void FaDecideBandsFirst(Enemy* self, const char* named, FaFacing facing, bool sightStrict)
{
    if (facing == FaFacing::First)
        FaFaceHero(self);
    const float d = self->heroDistance;
    if (named != nullptr)
    {
        StartCoroutineNamed(self, named);
        self->isChasing = false;
    }
    else if (sightStrict ? d < self->sightRange : d <= self->sightRange)
        FaChase(self);
    FaWalk(self);
    // isAttacking is read after the coroutine was started, so UnlessAttacking keeps the facing of
    // an attack that has already set the flag.
    if (facing == FaFacing::Always || (facing == FaFacing::UnlessAttacking && !self->isAttacking))
        FaFaceHero(self);
}

// A real attack wins over the wait, and the wait is offered only while blocked. Null means that
// neither applies.
const char* FaOrWait(Enemy* self, const char* attack)
{
    return attack != nullptr ? attack : self->isBlocked ? roles::kWaitCoroutine : nullptr;
}

float FaTowardHero(Enemy* self, float amount) { return self->heroX < self->selfX ? -amount : amount; }

// The target is the hero's x as last sampled by FaUpdateHead, so a hero who moves afterwards is
// not followed.
void FaMoveOntoHero(Enemy* self, float seconds)
{
    FaFaceHero(self);
    FaTweenX(self, false, self->heroX, roles::kFirstEase, seconds);
}

// Only the bound on the side of travel limits the dash. From 3 with a step of 9 to the left the
// target would be -6; a leftBound of -5 makes it -5.
float FaDashTarget(Enemy* self, float step)
{
    Game::StageDirector* director = zentu::gen::NotNull(self->stageDirector);
    return self->heroX < self->selfX ? std::max(self->selfX - step, director->leftBound)
                                     : std::min(self->selfX + step, director->rightBound);
}

void FaDashWithinStage(Enemy* self, float step, float seconds)
{
    FaTweenX(self, false, FaDashTarget(self, step), roles::kEnemyDashEase, seconds);
}

// Unlike the dash, dx is relative to where the enemy stands, and no stage bound is applied. A dead
// enemy neither turns nor starts a tween.
void FaLunge(Enemy* self, bool face, float dx, float seconds)
{
    if (self->isDead)
        return;
    if (face)
        FaFaceHero(self);
    FaTweenX(self, true, dx, roles::kFirstEase, seconds);
}

bool FaChaseStep(Enemy* self, int32_t state, ChaseShape shape)
{
    // State 0 is the coroutine's first step and needs no request. Each later step needs a FaChase
    // call since the previous one; without it the chase ends, and clearing chaseActive makes the
    // next FaChase start a fresh coroutine.
    if (state != 0 && !self->chaseQueued)
    {
        self->chaseActive = false;
        return false;
    }
    // The request is used up here, so one FaChase call pays for one further step.
    self->chaseQueued = false;
    if (shape == ChaseShape::Always)
    {
        // This shape lets the chase override an attack: isAttacking is dropped, which allows
        // FaUpdateHead to decide again.
        self->isAttacking = false;
        self->isChasing = true;
        FaAnim(self, roles::kWalkParameter);
    }
    else if (!self->isAttacking)
    {
        FaAnim(self, roles::kWalkParameter);
        self->isChasing = true;
    }
    // Recorded even when a running attack kept the walk animation off, because FaChase judges by
    // these two fields whether the coroutine is alive.
    self->chaseActive = true;
    self->chaseStepFrame = VornaEngine::Time::frameCount();
    return true;
}

// A null tag leaves body part 0 with the tag it has.
void FaAttackBegin(Enemy* self, ManagedString* tag, const char* parameter)
{
    if (tag != nullptr)
        At<GameObject*>(self->bodyParts, 0)->set_tag(tag);
    // While this is set FaUpdateHead returns false, so no second attack is chosen on top of this
    // one.
    self->isAttacking = true;
    FaAnim(self, parameter);
}

void FaTagAllParts(Enemy* self, ManagedString* tag)
{
    ManagedArray* parts = zentu::gen::NotNull(self->bodyParts);
    for (uint64_t i = 0; i < parts->length; ++i)
        ElementsOf<GameObject*>(parts)[i]->set_tag(tag);
}

// Maps the "no attack tag" text to null, the value FaAttackBegin takes as leaving the tag alone.
ManagedString* FaRecordTag(ManagedString* tag) { return SameText(tag, Text(roles::kNoAttackTagText)) ? nullptr : tag; }

// Stops movement and the named coroutines, then shows idle. isAttacking and isChasing are not
// changed here.
void FaHaltAttacks(Enemy* self, const char* const* coroutines, int32_t count)
{
    Call_Game_TweenDriver_StopTweens_VornaEngine_GameObject(zentu::gen::NotNull(self->selfObject));
    for (int32_t i = 0; i < count; ++i)
        Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, Text(coroutines[i]));
    FaAnim(self, roles::kIdleParameter);
}

void FaAttackSound(const char* sound, float delay) { EnemyPlaySound(sound, delay); }

// With by set, x is an offset from the current position; otherwise it is the position to reach.
void FaTweenX(Enemy* self, bool by, float x, const char* ease, float seconds)
{
    EnemyTweenX(self->selfObject, by, x, ease, seconds);
}

// The death-stop name is the trigger coroutine's own: a hit reaction still waiting ends with the enemy and
// does not later clear isHitStunned or wake the body of the dead enemy.
void FaEnterDeath(Enemy* self, const FamilyAType& type)
{
    // Both a lethal contact and Die lead here, so a second call must not start the death coroutine
    // or place the effect again.
    if (self->isDead)
        return;
    self->isDead = true;
    Call_Game_TweenDriver_StopTweens_VornaEngine_GameObject(self->gameObject());
    Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, Text(roles::kDeathStopCoroutine));
    // An attack left running could change the animation or move the enemy after the death has
    // begun.
    for (int32_t i = 0; i < type.attackCoroutineCount; ++i)
        Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, Text(type.attackCoroutines[i]));
    FaAnim(self, roles::kDeathParameter);
    StartCoroutineNamed(self, roles::kDeathCoroutine);
    if (type.afterDeath != nullptr)
        type.afterDeath(self);
    // Zero means the type has no placement through this field.
    if (type.deathEffectFlippedX != 0.0f)
        FaPlaceTypeDeathEffect(self, type);
}

// An attack that is showing is not interrupted: if any of the type's attack parameters is on, the
// hit state is not played.
void FaPlayHitState(Enemy* self, const FamilyAType& type)
{
    VornaEngine::Animator* animator = AnimatorOf(self);
    for (int32_t i = 0; i < type.attackParameterCount; ++i)
        if (animator->GetBool(Text(type.attackParameters[i])))
            return;
    FaAnim(self, roles::kNoParameter);
    Call_VornaEngine_Animator_Play_String_Int32_Single(animator, Text(roles::kEnemyHitState), 0, 0.0f);
}

// States: 0 the contact; 1 after an ordinary hit's recovery; 2 after a heavy hit's recovery; 3 two seconds
// later, when the heavy hit is over.
int32_t FaTriggerStep(Enemy* self, VornaEngine::Collider* other, int32_t state, const FamilyAType& type, float* wait)
{
    // The result is the state to continue in after *wait seconds, or -1 when the reaction is over;
    // *wait is written only when there is a state to continue in.
    switch (state)
    {
    case 0:
    {
        // A type that guards takes no contact while its guard shows.
        if (self->isHitStunned || self->isDead ||
            (type.guardParameter != nullptr && AnimatorOf(self)->GetBool(Text(type.guardParameter))) ||
            FaHitsIgnored(self))
            return -1;
        ManagedString* hitterName = zentu::gen::Upcast<VornaEngine::Object>(other->gameObject())->name();
        const bool stun = SameText(hitterName, Text(roles::kStunHit));
        // A stun hit on an already stunned enemy is dropped before any damage is taken.
        if (stun && self->isStunned)
            return -1;
        self->pendingDamage = self->baseDamage;
        self->RecordHitPoint(other);
        // A refused hit ends here, before the death check and every reaction.
        if (!self->TakeHit(hitterName))
            return -1;
        Game::EnemyBase::HandleHitter(other, hitterName);
        // Tested before the heavy and stun branches, so a killing blow starts no stun and waits
        // for no recovery.
        if (self->hp <= 0)
        {
            FaEnterDeath(self, type);
            if (type.afterLethalHit != nullptr)
                type.afterLethalHit(self);
            return -1;
        }
        // Blocks FaUpdateHead until state 3 clears it: with a heavyRecoverTime of 0.5 the enemy
        // makes no decision for 2.5 s.
        if (SameText(hitterName, Text(roles::kHeavyHit)))
            self->isHeavyHit = true;
        if (stun && !self->isStunned)
        {
            if (type.ownStun != nullptr)
                type.ownStun(self);
            else
                FaPlayHitState(self, type);
            StartCoroutineNamed(self, roles::kStunCoroutine);
            return -1;
        }
        // Tests the flag and not this hitter, so an ordinary hit accepted while an earlier heavy
        // hit is still running also takes the heavy path. The ordinary path plays no hit state.
        if (!self->isHeavyHit)
        {
            *wait = self->hitRecoverTime;
            return 1;
        }
        // A type with its own stun reaction gets no shared hit state for a heavy hit either.
        if (type.ownStun == nullptr)
            FaPlayHitState(self, type);
        *wait = self->heavyRecoverTime;
        return 2;
    }
    case 1:
        self->isHitStunned = false;
        EnemyWakeBody(self);
        return -1;
    case 2:
        // The enemy can be hit again from here on, but isHeavyHit still keeps it from deciding for
        // two more seconds.
        self->isHitStunned = false;
        EnemyWakeBody(self);
        *wait = 2.0f;
        return 3;
    case 3:
        self->isHeavyHit = false;
        return -1;
    default:
        return -1;
    }
}

} // namespace enemy_family_a

using namespace enemy_family_a;

// The base's switch: the two-attack parameter list.
void Game_EnemyBase_PlayAnim_String(Game::EnemyBase* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}

// ---- EnemyType8: the standing blow below 4, the dash below 8, the wait while blocked, else the chase ----

void Game_EnemyType8_Start(Game::EnemyType8* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    // bandLimitB has to stay below bandLimitA, because Update tests it first and would otherwise
    // never reach the dash.
    self->bandLimitB = 4.0f;
    self->bandLimitA = 8.0f;
    self->damageAnchor = FaChildTransform(self->bodyObject, roles::kEnemyBodyAnchorChild);
}

void Game_EnemyType8_Update(Game::EnemyType8* self, const ZentuMethod*)
{
    if (!FaUpdateHead(self))
        return;
    const float d = self->heroDistance;
    // The nearest band is tested first: 3 gives the first attack, 4 and 6 the second, and 9 the
    // wait if blocked. A distance of 9 without a block leaves null and falls through to the chase.
    const char* attack = d < self->bandLimitB   ? roles::kFirstAttackCoroutine
                         : d < self->bandLimitA ? roles::kSecondAttackCoroutine
                         : self->isBlocked      ? roles::kWaitCoroutine
                                                : nullptr;
    if (attack != nullptr)
    {
        StartCoroutineNamed(self, attack);
        // Cleared after the start, so FaWalk stands still whatever the coroutine's first step did
        // to the flag.
        self->isChasing = false;
    }
    else if (d <= self->sightRange)
        FaChase(self);
    FaWalk(self);
    // Turns after the walk and also on the frame an attack starts; during the attack FaUpdateHead
    // returns false and the facing is left alone.
    FaFaceHero(self);
}

void Game_EnemyType8_PlayAnim_String(Game::EnemyType8* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kTwoAttacks);
}

bool Game_EnemyType8_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType8_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return FaChaseMoveNext(it, ChaseShape::Always);
}

bool Game_EnemyType8_U3CWaitAroundU3Ec_Iterator_MoveNext(Game_EnemyType8_U3CWaitAroundU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    return FaWaitMoveNext(it);
}

// The standing blow: the second parameter for 1.3 s.
bool Game_EnemyType8_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType8_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    if (it->m_State == 0)
    {
        FaAttackBegin(it->m_This, nullptr, roles::kSecondAttackParameter);
        FaAttackSound(roles::kEnemyAttackSound, 0.0f);
        // Resumes in state 1, the state FaAttackTail is given below.
        return zentu::gen::Yield(it, 1, Wait(1.3f));
    }
    return FaAttackTail(it, 1, true);
}

// The dash: 9 units past the side the hero stands on, within the stage's bounds, 0.5 s after the start,
// over 0.8 s; the coroutine returns to idle 0.5 s after the dash began.
bool Game_EnemyType8_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType8_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    // MoveNext is entered anew for each step, so self is read from the iterator before the macro
    // resumes the sequence.
    Game::EnemyType8* self = it->m_This;
    ZENTU_ITERATOR(it);
    FaAttackBegin(self, nullptr, roles::kFirstAttackParameter);
    FaAttackSound(roles::kEnemyAttackSound, 0.0f);
    ZENTU_YIELD(Wait(0.5f));
    // heroX and selfX keep the values of the frame the attack began in (the decision samples nothing while an
    // attack runs).
    FaDashWithinStage(self, 9.0f, 0.8f);
    // Shorter than the 0.8 s tween, so the tail begins while the last 0.3 s of the dash are still
    // running.
    ZENTU_YIELD(Wait(0.5f));
    ZENTU_YIELD_FROM(FaAttackTailSteps, self, kFaceAfterTail);
    ZENTU_ITERATOR_END();
}

bool Game_EnemyType8_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType8_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kTwoAttacks);
}

void Game_EnemyType8_Die(Game::EnemyType8* self, const ZentuMethod*) { FaEnterDeath(self, kTwoAttacks); }

// ---- EnemyType9: chase from 10, the near attack below 3, the first below 6, the second below 10 ----

namespace
{
// The sign is opposite to FaPlaceTypeDeathEffect with a positive offset: flipped gives -80 here.
void Type9PlaceDeathEffect(Game::EnemyBase* self) { FaPlaceDeathEffect(self, FaFlipped(self) ? -80.0f : 80.0f, -4.0f); }
const FamilyAType kType9 = {kThreeParameters, 3, kThreeCoroutines, 3, Type9PlaceDeathEffect, nullptr};
} // namespace

void Game_EnemyType9_Start(Game::EnemyType9* self, const ZentuMethod*)
{
    if (!FaStartUp(self))
        return;
    self->damageAnchor = FaChildTransform(self->selfObject, roles::kDamageAnchorChild);
}

// Below 3 the near attack, below 6 the first, below 10 the second.
static const char* Type9Pick(Game::EnemyBase*, float d)
{
    // Each limit belongs to the farther band: exactly 3 gives the first attack and exactly 6 the
    // second. From 10 on there is no attack.
    return d < 3.0f    ? roles::kNearAttackCoroutine
           : d < 6.0f  ? roles::kFirstAttackCoroutine
           : d < 10.0f ? roles::kSecondAttackCoroutine
                       : nullptr;
}
void Game_EnemyType9_Update(Game::EnemyType9* self, const ZentuMethod*)
{
    // The chase starts where Type9Pick's last band ends. Beyond sightRange neither applies, and
    // isChasing keeps its value.
    if (FaUpdateHead(self))
        FaDecideChaseFirst(self, 10.0f, Type9Pick, FaFaceHero);
}

void Game_EnemyType9_PlayAnim_String(Game::EnemyType9* self, ManagedString* name, const ZentuMethod*)
{
    FaPlayAnim(self, name, kType9);
}

bool Game_EnemyType9_U3CChaseU3Ec_Iterator_MoveNext(Game_EnemyType9_U3CChaseU3Ec_Iterator_t* it, const ZentuMethod*)
{
    // This chase never clears isAttacking, so a step that falls within an attack leaves the
    // attack's animation alone.
    return FaChaseMoveNext(it, ChaseShape::UnlessAttacking);
}

bool Game_EnemyType9_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_EnemyType9_U3CAttackStep1U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    // The tag text is made only for the first step; later steps pass null.
    return FaOneWaitAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kFirstAttackParameter,
                           roles::kEnemyAttackSound, 0.0f, 1.0f);
}
bool Game_EnemyType9_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_EnemyType9_U3CAttackStep2U3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return FaOneWaitAttack(it, it->m_State == 0 ? Text(roles::kAttackTag) : nullptr, roles::kSecondAttackParameter,
                           roles::kEnemyAttackSound, 0.0f, 1.8f);
}
bool Game_EnemyType9_U3CNearAttackU3Ec_Iterator_MoveNext(Game_EnemyType9_U3CNearAttackU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    return FaOneWaitAttack(it, it->m_This->attackTagA, roles::kThirdAttackParameter, roles::kEnemyAttackSound, 0.0f,
                           1.4f);
}

bool Game_EnemyType9_U3COnTriggerEnterU3Ec_Iterator_MoveNext(Game_EnemyType9_U3COnTriggerEnterU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return FaTriggerMoveNext(it, kType9);
}

void Game_EnemyType9_Die(Game::EnemyType9* self, const ZentuMethod*) { FaEnterDeath(self, kType9); }
void Game_EnemyType9_PlaceDeathEffect(Game::EnemyType9* self, const ZentuMethod*) { Type9PlaceDeathEffect(self); }
