// Game.HeroTypeB (the shooting hero: pooled shots of the stage director's shared pool, a charged shot after
// a long press) and Game.HeroTypeC (the melee hero: a buffered three-strike combo, a follow-up strike, the
// air strike with its follow-up). Both run the base's per-frame update and its jump and dash. The combo is
// written over the hero's class: the standalone hero (HeroTypeABodies.cpp) runs the same input and strikes.
#include "scripts/game/heroes/HeroActions.h"

using namespace game;
using namespace hero;
using zentu::vm::ZentuMethod;

namespace
{
using TypeB = Game::HeroTypeB;
using TypeC = Game::HeroTypeC;

V3 BodyWorld(Hero* self) { return TransformOf(self->body)->position(); }

Game::GameObjectPool* ShotPool(Hero* self)
{
    return zentu::gen::NotNull(zentu::gen::NotNull(self->stageDirector)->sharedPoolC);
}

// The first empty slot (engine null test), or -1 when every slot is busy.
int32_t FreeSlot(TypeB* self)
{
    zentu::vm::ManagedArray* slots = zentu::gen::NotNull(self->shotSlots);
    for (int32_t i = 0; i < static_cast<int32_t>(slots->length); ++i)
        if (!Alive(At<GameObject*>(slots, i)))
            return i;
    return -1;
}

// A shot's start: out of any parent, at the body, at its scale.
void PlaceAtBody(TypeB* self, GameObject* shot, V3 scale)
{
    Transform* t = TransformOf(shot);
    t->set_parent(nullptr);
    t->set_position(BodyWorld(self));
    t->set_localScale(scale);
}

// A placed shot turned the way the input faces, shown, and flying `distance` units that way from the body.
void FlyFromBody(TypeB* self, GameObject* shot, float distance)
{
    const float offset = self->faceLeftInput ? -distance : distance;
    const float angle = self->faceLeftInput ? 0.0f : 180.0f;
    TransformOf(shot)->set_localRotation(Call_VornaEngine_Quaternion_Euler_Single_Single_Single(0.0f, 0.0f, angle));
    SetShown(shot, true);
    const V3 from = BodyWorld(self);
    TweenShotTo(shot, from.x + offset, from.y);
}

// One pooled shot in slot i: from the body, flying 15 units the way the input faces.
GameObject* PlaceShot(TypeB* self, int32_t i)
{
    GameObject* shot = IsInst_VornaEngine_GameObject(ShotPool(self)->Take());
    At<GameObject*>(self->shotSlots, i) = shot;
    PlaceAtBody(self, shot, V3{0.7f, 0.7f, 1.0f});
    FlyFromBody(self, shot, 15.0f);
    return shot;
}

// Takes a shot back: into the pool, its tween component gone, the slot emptied.
void ReturnShot(TypeB* self, int32_t i)
{
    GameObject* shot = At<GameObject*>(self->shotSlots, i);
    if (!Alive(shot))
        return;
    ShotPool(self)->Return(shot);
    ManagedObject* tween = HeroComponent(shot, zentu::gen::kType_Game_TweenDriver);
    if (tween != nullptr)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(game::Cast<VornaEngine::Object>(tween));
    At<GameObject*>(self->shotSlots, i) = nullptr;
}

} // namespace

namespace hero
{
namespace
{
template <typename H>
bool AttackAllowed(H* self)
{
    return ScreenOf(self)->enemiesActive && !Frozen(self) && !self->hitInvulnerable && !self->dashing &&
           !self->attackStep3Queued && !SkillBusy(self);
}

// The attack input's lock of 0.12 s around one press (states 0 and 90); the decision runs when the attack
// is allowed.
template <typename H, typename Decide>
bool LockedInputStep(H* self, int32_t& state, ManagedObject*& wait, Decide decide)
{
    switch (state)
    {
    case 0:
        if (self->attackInputLocked)
        {
            state = 91;
            wait = nullptr;
            return true;
        }
        self->attackInputLocked = true;
        if (AttackAllowed(self))
            decide();
        state = 90;
        wait = Wait(0.12f);
        return true;
    case 90:
        self->attackInputLocked = false;
        return false;
    default:
        return false;
    }
}

// The end of a strike without a queued next one: back to idle and the combo window open for comboWindow.
template <typename H>
bool OpenWindow(H* self, bool& window, int32_t resumeAt, int32_t& state, ManagedObject*& wait)
{
    HeroReturnToIdle(self);
    window = true;
    state = resumeAt;
    wait = Wait(self->comboWindow);
    return true;
}

// A step's yield: resume at the state after the wait (none: one frame).
inline bool StepOn(int32_t at, ManagedObject* after, int32_t& state, ManagedObject*& wait)
{
    state = at;
    wait = after;
    return true;
}

// The end of a strike: the queued next strike started (one frame, then the end), else back to idle with the
// window open; and the window's close (one frame, then the end).
template <typename H>
bool ChainOrOpen(H* self, bool next, const char* nextCoroutine, bool& window, int32_t resumeAt, int32_t& state,
                 ManagedObject*& wait)
{
    if (!next)
        return OpenWindow(self, window, resumeAt, state, wait);
    StartCoroutineNamed(self, nextCoroutine);
    return StepOn(99, nullptr, state, wait);
}
inline bool CloseWindow(bool& window, int32_t& state, ManagedObject*& wait)
{
    window = false;
    return StepOn(99, nullptr, state, wait);
}

// After a streak past the combo threshold a strike plays the skill animation instead.
template <typename H>
bool PlaysSkillInstead(H* self)
{
    if (!self->comboReady)
        return false;
    HeroPlaySkillAnimation(self);
    return true;
}

// The start of a follow-up or a third strike: none while dashing or when the skill animation plays instead
// (false); else the animator at the attack speed, the strike's state faded in over `fade` with its sound, and
// the strike's hit named.
template <typename H>
bool StartStrike(H* self, int32_t strikeState, float fade, const char* sound)
{
    if (self->dashing || PlaysSkillInstead(self))
        return false;
    SetAnimatorSpeed(self, self->attackAnimSpeed);
    CrossFade(self, strikeState, fade);
    PlaySound(sound);
    SetHitName(self, roles::kStrikeHit);
    return true;
}

// A horizontal lunge of the body (the rise-and-dash ease).
void StrikeLunge(GameObject* body, float by, float seconds)
{
    TweenLocal(body, true, roles::kTweenXKey, by, seconds, roles::kDashEase);
}
} // namespace

// One press: the first matching rule of the combo.
template <typename H>
bool ComboInputStep(H* self, int32_t& state, ManagedObject*& wait)
{
    return LockedInputStep(self, state, wait,
                           [self]
                           {
                               if (self->step2Window)
                               {
                                   self->step2Window = false;
                                   self->attackStep2Queued = true;
                                   StartCoroutineNamed(self, roles::kSecondAttackCoroutine);
                               }
                               else if (self->step3Window)
                               {
                                   self->step3Window = false;
                                   self->attackStep3Queued = true;
                                   StartCoroutineNamed(self, roles::kThirdAttackCoroutine);
                               }
                               else if (self->step1Window)
                               {
                                   self->step1Window = false;
                                   self->attackStep1Running = true;
                                   StartCoroutineNamed(self, roles::kFirstAttackCoroutine);
                               }
                               else if (self->skillAnimPlaying)
                                   self->attackStep2Queued = true;
                               else if (self->jumping)
                               {
                                   if (!self->attackStep1Running)
                                       StartCoroutineNamed(self, roles::kFirstAttackCoroutine);
                                   else if (self->airFollowUpQueued)
                                       self->attackStep2Queued = true;
                                   else
                                       self->airFollowUpQueued = true;
                               }
                               else if (HeroInState(self, self->followUpReadyState))
                               {
                                   // The first strike starts a queued follow-up at its end; with none
                                   // running (its window closed, the pose kept), nothing would, and the
                                   // queued flag held the hero still for good: the follow-up starts now
                                   // (unless one is queued or under way already).
                                   const bool startNow = !self->attackStep1Running && !self->followUpQueued;
                                   self->followUpQueued = true;
                                   if (startNow)
                                       StartCoroutineNamed(self, roles::kFollowUpAttackCoroutine);
                               }
                               else if (self->attackStep1Running || self->followUpQueued)
                                   self->attackStep2Queued = true;
                               else if (self->attackStep2Queued)
                                   self->attackStep3Queued = true;
                               else
                                   StartCoroutineNamed(self, roles::kFirstAttackCoroutine);
                           });
}

// The first strike: in the air the air strike (above 2.4 only), on the ground by the run state.
// States: 0 start; 10-16 the air strike; 20-22 the ground strike's ends; 30 its window; 99 one frame, end.
template <typename H>
bool FirstStrikeStep(H* self, int32_t& state, ManagedObject*& wait)
{
    const float af = self->attackFactor;
    switch (state)
    {
    case 0:
        self->strikeStartY = LocalPosition(self->body).y;
        SetAnimatorSpeed(self, self->attackAnimSpeed);
        if (self->jumping)
        {
            if (!(self->strikeStartY > 2.4f))
                return StepOn(99, nullptr, state, wait);
            if (self->hitInvulnerable || SkillBusy(self))
                return false;
            self->attackStep1Running = true;
            StopCoroutineNamed(self, roles::kJumpCoroutine);
            SetHitName(self, roles::kStrikeHit);
            HeroUpdateFacing(self);
            self->launchX = self->moveInput != 0.0f && !self->blockedByBound ? ByInput(self, 1.5f) : 0.0f;
            CrossFade(self, self->airAttackState, af * 0.05f);
            PlaySound(roles::kAirStrikeSound);
            return StepOn(10, Wait(af * 0.1f), state, wait);
        }
        if (PlaysSkillInstead(self))
            return false;
        if (HeroInState(self, self->attack1State))
            return false;
        self->attackStep1Running = true;
        HeroUpdateFacing(self);
        SetHitName(self, roles::kStrikeHit);
        if (BodyAnimator(self)->GetBool(Text(roles::kRunParameter)))
        {
            if (self->blockedByBound)
            {
                CrossFade(self, self->attack3State, af * 0.05f);
                PlaySound(roles::kHeavyStrikeSound);
                return StepOn(20, Wait(af * 0.1f), state, wait);
            }
            CrossFade(self, self->runAttackState, af * 0.05f);
            PlaySound(roles::kSkillStartSound);
            return StepOn(21, Wait(af * 0.1f), state, wait);
        }
        CrossFade(self, self->attack1State, af * 0.05f);
        PlaySound(roles::kStrikeSwingSound);
        if (!self->blockedByBound)
            StrikeLunge(self->body, ByInput(self, 2.0f), af * 0.25f);
        return StepOn(22, Wait(af * 0.15f), state, wait);
    // The air strike.
    case 10:
        Effect(self, 1);
        zentu::gen::NotNull(self->jumpMover)->active = false;
        return StepOn(11, Wait(af * 0.2f), state, wait);
    case 11:
        if (self->airFollowUpQueued)
        {
            CrossFade(self, self->airFollowUpState, af * 0.05f);
            PlaySound(roles::kJumpSound);
            SetHitName(self, roles::kAirFollowUpHit);
            TweenLocal(self->body, false, roles::kTweenYKey, self->strikeStartY + 3.0f, af * 0.15f,
                       roles::kAirRiseEase);
            return StepOn(12, Wait(af * 0.3f), state, wait);
        }
        self->fallHold = af * 0.2f * (self->strikeStartY * 0.25f);
        TweenLocal(self->body, false, roles::kTweenYKey, 0.0f, self->fallHold, roles::kFallEase);
        return StepOn(15, Wait(self->fallHold), state, wait);
    case 12:
        TweenLocal(self->body, false, roles::kTweenYKey, 0.0f, af * 0.2f, roles::kFallEase);
        return StepOn(13, Wait(af * 0.2f), state, wait);
    case 13:
        Effect(self, 4);
        return StepOn(15, Wait(af * 0.2f), state, wait);
    case 15:
        self->attackStep1Running = false;
        self->airFollowUpQueued = false;
        self->jumping = false;
        if (!self->attackStep2Queued)
            Call_VornaEngine_Animator_CrossFade_String_Single(BodyAnimator(self), Text(roles::kHeroAfterStrikeState),
                                                              0.1f);
        return ChainOrOpen(self, self->attackStep2Queued, roles::kSecondAttackCoroutine, self->step2Window, 30, state,
                           wait);
    // The ground strike's three ways.
    case 20:
        StrikeLunge(self->body, 0.0f, af * 0.16f);
        return StepOn(25, Wait(af * 0.32f), state, wait);
    case 21:
        if (!self->blockedByBound)
            StrikeLunge(self->body, FacesLeft(self) ? -3.0f : 3.0f, af * 0.16f);
        return StepOn(25, Wait(af * 0.28f), state, wait);
    case 22:
        Effect(self, 1);
        return StepOn(25, Wait(af * 0.23f), state, wait);
    case 25:
        self->attackStep1Running = false;
        if (self->followUpQueued)
            return ChainOrOpen(self, true, roles::kFollowUpAttackCoroutine, self->step2Window, 30, state, wait);
        return ChainOrOpen(self, self->attackStep2Queued, roles::kSecondAttackCoroutine, self->step2Window, 30, state,
                           wait);
    case 30:
        return CloseWindow(self->step2Window, state, wait);
    default:
        return false;
    }
}

template <typename H>
bool FollowUpStrikeStep(H* self, int32_t& state, ManagedObject*& wait)
{
    const float af = self->attackFactor;
    switch (state)
    {
    case 0:
        if (!StartStrike(self, self->attack1State, af * 0.01f, roles::kStrikeSwingSound))
            return false;
        if (!self->blockedByBound)
            StrikeLunge(self->body, ByInput(self, 3.0f), af * 0.25f);
        return StepOn(1, Wait(af * 0.15f), state, wait);
    case 1:
        Effect(self, 1);
        return StepOn(2, Wait(af * 0.23f), state, wait);
    case 2:
        self->followUpQueued = false;
        return ChainOrOpen(self, self->attackStep2Queued, roles::kSecondAttackCoroutine, self->step2Window, 3, state,
                           wait);
    case 3:
        return CloseWindow(self->step2Window, state, wait);
    default:
        return false;
    }
}

template <typename H>
bool SecondStrikeStep(H* self, int32_t& state, ManagedObject*& wait)
{
    const float af = self->attackFactor;
    switch (state)
    {
    case 0:
        if (HeroInState(self, self->attack2State) || self->dashing)
            return false;
        if (PlaysSkillInstead(self))
            return false;
        SetAnimatorSpeed(self, self->attackAnimSpeed);
        HeroUpdateFacing(self);
        CrossFade(self, self->attack2State, af * 0.1f);
        PlaySound(roles::kStrikeSwingSound);
        SetHitName(self, roles::kStrikeHit);
        return StepOn(1, Wait(af * 0.2f), state, wait);
    case 1:
        Effect(self, 2);
        if (!self->blockedByBound)
            StrikeLunge(self->body, ByInput(self, 2.0f), af * 0.15f);
        return StepOn(2, Wait(af * 0.22f), state, wait);
    case 2:
        self->attackStep2Queued = false;
        if (self->attackStep3Queued)
        {
            StartCoroutineNamed(self, roles::kThirdAttackCoroutine);
            return false;
        }
        return OpenWindow(self, self->step3Window, 3, state, wait);
    case 3:
        self->step3Window = false;
        return false;
    default:
        return false;
    }
}

template <typename H>
bool ThirdStrikeStep(H* self, int32_t& state, ManagedObject*& wait)
{
    const float af = self->attackFactor;
    switch (state)
    {
    case 0:
        if (!StartStrike(self, self->attack3State, af * 0.1f, roles::kHeavyStrikeSound))
            return false;
        HeroUpdateFacing(self);
        return StepOn(1, Wait(af * 0.1f), state, wait);
    case 1:
        if (!self->blockedByBound)
            StrikeLunge(self->body, FacesLeft(self) ? -2.4f : 2.4f, af * 0.16f);
        return StepOn(2, Wait(af * 0.32f), state, wait);
    case 2:
        self->attackStep3Queued = false;
        return ChainOrOpen(self, self->attackStep1Running, roles::kFirstAttackCoroutine, self->step1Window, 3, state,
                           wait);
    case 3:
        return CloseWindow(self->step1Window, state, wait);
    default:
        return false;
    }
}

// The combo for both melee heroes.
#define HERO_COMBO_FOR(H)                                                                                              \
    template bool ComboInputStep<H>(H*, int32_t&, ManagedObject*&);                                                    \
    template bool FirstStrikeStep<H>(H*, int32_t&, ManagedObject*&);                                                   \
    template bool FollowUpStrikeStep<H>(H*, int32_t&, ManagedObject*&);                                                \
    template bool SecondStrikeStep<H>(H*, int32_t&, ManagedObject*&);                                                  \
    template bool ThirdStrikeStep<H>(H*, int32_t&, ManagedObject*&);
HERO_COMBO_FOR(Hero)
HERO_COMBO_FOR(Standalone)
#undef HERO_COMBO_FOR
} // namespace hero

// ---- HeroTypeB ----

void Game_HeroTypeB_Update(TypeB* self, const ZentuMethod*)
{
    // 0. The shot slots are the stage director's shared slots, once the director exists.
    if (self->shotSlots == nullptr && self->stageDirector != nullptr &&
        Call_VornaEngine_Object_op_Inequality_VornaEngine_Object_VornaEngine_Object(self->stageDirector, nullptr))
        self->shotSlots = self->stageDirector->sharedSlotsC;
    FrameUpdate<Hero>(self);
}

bool Game_HeroTypeB_U3CAttackInputU3Ec_Iterator_MoveNext(Game_HeroTypeB_U3CAttackInputU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    TypeB* shooter = it->m_This;
    const float charge = it->charge;
    return RunStep(it,
                   [shooter, charge](Hero* self, int32_t& state, ManagedObject*& wait)
                   {
                       return LockedInputStep(self, state, wait,
                                              [shooter, charge]
                                              {
                                                  if (charge > 4.0f)
                                                      StartCoroutineNamed(shooter, roles::kChargedShotCoroutine);
                                                  else if (!shooter->shooting)
                                                      StartCoroutineNamed(shooter, roles::kFirstAttackCoroutine);
                                              });
                   });
}

// The pooled shot: one shot in the first empty slot, taken back after its 0.22 s flight; then the wait.
bool Game_HeroTypeB_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_HeroTypeB_U3CAttackStep1U3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    TypeB* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->shooting = true;
    self->shotSlot = self->shotSlots == nullptr ? -1 : FreeSlot(self);
    if (self->shotSlot >= 0)
    {
        PlaceShot(self, self->shotSlot);
        ZENTU_YIELD(Wait(0.22f));
        ReturnShot(self, self->shotSlot);
    }
    ZENTU_YIELD(Wait(self->comboWindow));
    self->shooting = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

#define HERO_EMPTY(Iterator)                                                                                           \
    bool Iterator##_MoveNext(Iterator##_t* it, const ZentuMethod*)                                                     \
    {                                                                                                                  \
        return it->m_State == 0 ? zentu::gen::Yield(it, 1, nullptr) : zentu::gen::Finish(it);                          \
    }
HERO_EMPTY(Game_HeroTypeB_U3CFollowUpAttackU3Ec_Iterator)
HERO_EMPTY(Game_HeroTypeB_U3CAttackStep2U3Ec_Iterator)
HERO_EMPTY(Game_HeroTypeB_U3CAttackStep3U3Ec_Iterator)

bool Game_HeroTypeB_U3CJumpU3Ec_Iterator_MoveNext(Game_HeroTypeB_U3CJumpU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunStep(it, JumpStep<Hero>);
}
bool Game_HeroTypeB_U3CDashU3Ec_Iterator_MoveNext(Game_HeroTypeB_U3CDashU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunStep(it, DashStep<Hero>);
}

// The charged shot: a copy of the prefab with its own hit name, flying 14 units from the body for 0.2 s.
bool Game_HeroTypeB_U3CChargedShotU3Ec_Iterator_MoveNext(Game_HeroTypeB_U3CChargedShotU3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    TypeB* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        if (self->chargedShotBusy)
            ZENTU_YIELD_BREAK();
        // The scene data may give the prefab; a hero added by the battle's set-up loads it by its path.
        if (self->chargedShotPrefab == nullptr)
            self->chargedShotPrefab =
                IsInst_VornaEngine_GameObject(Call_VornaEngine_Resources_Load_String(Text(roles::kChargedShotPrefab)));
        GameObject* shot = IsInst_VornaEngine_GameObject(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
                zentu::gen::NotNull(self->chargedShotPrefab), V3{0.0f, 0.0f, 0.0f},
                VornaEngine::Quaternion::identity()));
        ChildAt(shot, roles::kHitboxChild)->set_name(Text(roles::kChargedShotHit));
        PlaceAtBody(self, shot, V3{1.0f, 1.0f, 1.0f});
        SetShown(ChildAt(shot, roles::kChargedShotTrailChild), true);
        FlyFromBody(self, shot, 14.0f);
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(shot, 0.22f);
        self->chargedShotBusy = true;
    }
    ZENTU_YIELD(Wait(self->comboWindow));
    self->chargedShotBusy = false;
    ZENTU_ITERATOR_END();
}

GameObject* Game_HeroTypeB_FireShot(TypeB* self, const ZentuMethod*)
{
    const int32_t slot = self->shotSlots == nullptr ? -1 : FreeSlot(self);
    return slot < 0 ? nullptr : PlaceShot(self, slot);
}

// The held shot: taken from the pool into its slot under the anchor, at the hero; let go of the anchor; back
// to the pool (a destroyed one is left).
void TakeHeldShot(TypeB* self, VornaEngine::Transform* anchor)
{
    GameObject* shot = IsInst_VornaEngine_GameObject(ShotPool(self)->Take());
    At<GameObject*>(self->shotSlots, self->heldShotSlot) = shot;
    TransformOf(shot)->set_parent(anchor);
    SetLocalPosition(shot, LocalPosition(GameObjectOf(self)));
}
void ReleaseHeldShot(TypeB* self)
{
    GameObject* shot = At<GameObject*>(self->shotSlots, self->heldShotSlot);
    if (Alive(shot))
        TransformOf(shot)->set_parent(nullptr);
}
void ReturnHeldShot(TypeB* self)
{
    GameObject* shot = At<GameObject*>(self->shotSlots, self->heldShotSlot);
    if (Alive(shot))
    {
        ShotPool(self)->Return(shot);
        At<GameObject*>(self->shotSlots, self->heldShotSlot) = nullptr;
    }
}

// A shot held at an anchor for 0.06 s, then let go and taken back 0.3 s later.
bool Game_HeroTypeB_U3CHoldShotAtU3Ec_Iterator_MoveNext(Game_HeroTypeB_U3CHoldShotAtU3Ec_Iterator_t* it,
                                                        const ZentuMethod*)
{
    TypeB* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->heldShotSlot = self->shotSlots == nullptr ? -1 : FreeSlot(self);
    if (self->heldShotSlot >= 0)
    {
        TakeHeldShot(self, it->anchor);
        ZENTU_YIELD(Wait(0.06f));
        ReleaseHeldShot(self);
        ZENTU_YIELD(Wait(0.3f));
        ReturnHeldShot(self);
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// ---- HeroTypeC ----

void Game_HeroTypeC_Update(TypeC* self, const ZentuMethod*) { FrameUpdate<Hero>(self); }

#define HERO_TYPE_C_STEP(Iterator, Step)                                                                               \
    bool Iterator##_MoveNext(Iterator##_t* it, const ZentuMethod*) { return RunStep(it, Step<Hero>); }
HERO_TYPE_C_STEP(Game_HeroTypeC_U3CAttackInputU3Ec_Iterator, ComboInputStep)
HERO_TYPE_C_STEP(Game_HeroTypeC_U3CAttackStep1U3Ec_Iterator, FirstStrikeStep)
HERO_TYPE_C_STEP(Game_HeroTypeC_U3CFollowUpAttackU3Ec_Iterator, FollowUpStrikeStep)
HERO_TYPE_C_STEP(Game_HeroTypeC_U3CAttackStep2U3Ec_Iterator, SecondStrikeStep)
HERO_TYPE_C_STEP(Game_HeroTypeC_U3CAttackStep3U3Ec_Iterator, ThirdStrikeStep)
HERO_TYPE_C_STEP(Game_HeroTypeC_U3CJumpU3Ec_Iterator, JumpStep)
HERO_TYPE_C_STEP(Game_HeroTypeC_U3CDashU3Ec_Iterator, DashStep)
#undef HERO_TYPE_C_STEP
