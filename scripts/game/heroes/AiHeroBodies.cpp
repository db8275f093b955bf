// Game.HeroTypeD, the versus AI hero: its start-up (the battle's objects, the body's parts, the speech
// bubble's copy, the ten effects, the skill spawner, the skill slots), the per-frame update (the request
// latch, the cool-down clocks, the bound ahead, the end-of-battle zoom, walk then run), the commands its
// auto-pilot calls, the small operations, the action coroutines (dash, the strike chain, the air strike,
// the jump), the hit effects, the speech bubble and the body's animation events. Every time is a fixed
// number of seconds on the engine's scaled time.
#include "scripts/game/heroes/ControlCodes.h"
#include <algorithm>

#include "scripts/game/heroes/HeroActions.h"

using namespace game;
using namespace hero;
using zentu::vm::ZentuMethod;

namespace
{
using Ai = Game::HeroTypeD;

void StrikeFade(Ai* self, const char* state, float seconds)
{
    Call_VornaEngine_Animator_CrossFade_String_Single(BodyAnimator(self), Text(state), seconds);
}
bool InState(Ai* self, const char* state) { return self->IsInAnimatorState(Text(state)); }
// A horizontal lunge of the body (the rise-and-dash ease).
void Lunge(Ai* self, float by, float seconds)
{
    TweenLocal(self->body, true, roles::kTweenXKey, by, seconds, roles::kDashEase);
}
void FallTo(Ai* self, float y, float seconds, const char* ease)
{
    TweenLocal(self->body, false, roles::kTweenYKey, y, seconds, ease);
}

float& Fill(Ai* self, int slot)
{
    float* values[] = {&self->skill1Fill, &self->skill2Fill, &self->skill3Fill, &self->skill4Fill};
    return *values[slot - 1];
}

// Stops one strike coroutine by name when its flag is set, clearing the flag; true when it was set.
bool StopStrike(Ai* self, bool& running, const char* coroutine)
{
    if (!running)
        return false;
    StopCoroutineNamed(self, coroutine);
    running = false;
    return true;
}
// Every running strike stopped (the jump and the hit reaction).
void StopStrikes(Ai* self)
{
    StopStrike(self, self->followUpQueued, roles::kFollowUpAttackCoroutine);
    StopStrike(self, self->attackStep1Running, roles::kFirstAttackCoroutine);
    StopStrike(self, self->attackStep2Queued, roles::kSecondAttackCoroutine);
    StopStrike(self, self->attackStep3Queued, roles::kThirdAttackCoroutine);
}

// A skill of the slot: only when its cool-down is over and the health's status A is clear.
void UseSkill(Ai* self, int slot)
{
    if (Fill(self, slot) > 0.0f)
        return;
    if (self->health != nullptr && self->health->statusAActive)
        return;
    zentu::gen::NotNull(self->skillSpawner)->UseSkill(SlotSkillId(self, slot));
}

// The skill-animation request at the end of a strike with a combo ready: the body cross-fades to the skill
// state in 0.1 s, as the follow-up strike's does, and the chain ends there. (Starting the player hero's
// coroutine of that name, which this class does not have, logged an error at every ready combo.)
void RequestSkillAnimation(Ai* self) { StrikeFade(self, roles::kHeroSkillState, 0.1f); }
} // namespace

// ---- start-up and frame ----

void Game_HeroTypeD_Start(Ai* self, const ZentuMethod*)
{
    GameObject* own = GameObjectOf(self);
    // 1.-2. The battle manager's director and screen, the UI root and the camera.
    GameObject* manager = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->stageDirector = Component<Game::StageDirector>(manager);
    self->battleScreen = Component<Game::BattleScreenController>(manager);
    self->uiRoot = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    self->cameraObject = VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
    // 3. The controls root, the combo counter's Animator and badge.
    self->controlsRoot = ChildAt(self->uiRoot, roles::kControlsRootChild);
    GameObject* counter = ChildAt(self->controlsRoot, roles::kComboCounterChild);
    self->comboAnimator = Component<VornaEngine::Animator>(counter);
    self->comboBadge = ChildAt(counter, roles::kComboBadgeChild);
    // 4. The own object as the body, its sprite child's Animator and rig, the hitbox, the joystick knob.
    self->body = own;
    FindBodyParts(self);
    self->hitbox = ChildAt(own, roles::kAiHeroHitboxChild);
    // The knob's path is the one the player's hero finds it by, from the UI root.
    self->joystickKnob = ChildAt(self->uiRoot, roles::kJoystickKnobChild);
    // 5. The speech bubble: a copy of the UI's template, on the own object.
    MakeSpeechBubble(self, own);
    // 6. The jump mover and the health beside it.
    self->jumpMover = Component<Game::RiderJumpArc>(own);
    self->health = Component<Game::HeroHealthB>(own);
    // 7. The stage's bounds.
    self->leftBound = zentu::gen::NotNull(self->stageDirector)->leftBound;
    self->rightBound = self->stageDirector->rightBound;
    // 8.-9. The ten effects, the strikes' six in the opponent's skill colour.
    MakeEffects(self, Game::GameState::GetVersusSkillColor());
    // 10. Kind 5 is made anew at each use.
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(self->effectKind5, 1.0f);
    // 11. The skill spawner.
    self->skillSpawner = AddComponent<Game::AttackEffectSpawnerB>(own);
    zentu::gen::NotNull(self->skillSpawner)->hero = self;
    // The four skills: the opponent's, taken by the spawner as the player's hero takes its weapon's.
    self->skillSpawner->TakeOpponentSkills();
    // 12. The slots' cool-downs.
    self->InitCoolDowns();
}

void Game_HeroTypeD_InitCoolDowns(Ai* self, const ZentuMethod*)
{
    Game::SkillTable* table = zentu::gen::NotNull(Game::SkillTable::Instance());
    for (int slot = 1; slot <= 4; ++slot)
    {
        const float c = static_cast<float>(table->GetRecord(SlotSkillId(self, slot)).coolDown);
        SlotCoolDown(self, slot) = c;
        SlotElapsed(self, slot) = c;
        Fill(self, slot) = 0.0f;
    }
}

void Game_HeroTypeD_Update(Ai* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
    const V3 at = LocalPosition(self->body);
    // 1. A body at z 0 stops the game's time.
    if (at.z == 0.0f)
        VornaEngine::Time::set_timeScale(0.0f);
    // 2. The attack request latch, released on a fixed 0.2 s cadence.
    if (self->attackLockTimer < 0.2f)
        self->attackLockTimer += dt;
    else
    {
        self->attackRequestLatch = false;
        self->attackLockTimer = 0.0f;
    }
    // 3. The cool-down clocks and fills.
    for (int slot = 1; slot <= 4; ++slot)
    {
        if (!SlotBusy(self, slot))
            SlotElapsed(self, slot) += dt;
        const float elapsed = SlotElapsed(self, slot), coolDown = SlotCoolDown(self, slot);
        Fill(self, slot) = elapsed < coolDown ? 1.0f - elapsed / coolDown : 0.0f;
    }
    // 4. The bound in the facing direction.
    self->blockedByBound = FacesLeft(self) ? at.x < self->leftBound : at.x > self->rightBound;
    // 5. Finished: the camera zooms in and the time scale climbs back.
    if (self->finished)
    {
        if (self->jumping || self->knockedDown)
        {
            StopCoroutineNamed(self, roles::kJumpCoroutine);
            self->jumping = false;
            zentu::gen::NotNull(self->jumpMover)->active = false;
        }
        ZoomInAfterBattle(self->cameraObject, dt);
        return;
    }
    // 6.-8. The input, then nothing more while an action or a skill owns the body.
    self->moving = self->moveInput != 0.0f;
    if (self->knockedDown || self->followUpQueued || self->attackStep1Running || self->attackStep2Queued ||
        self->attackStep3Queued || self->jumping || self->dashing)
        return;
    if (SkillBusy(self) || self->skillAnimPlaying)
        return;
    // 9.-10. Idle, or walking for 0.1 s and then running.
    if (self->moveInput == 0.0f)
        self->ReturnToIdle();
    else
    {
        SetBool(self, roles::kIdleParameter, false);
        if (self->runTime < 0.1f)
        {
            SetBool(self, roles::kWalkParameter, true);
            self->moveSpeed = 6.0f;
            self->runTime += dt;
        }
        else
        {
            SetBool(self, roles::kRunParameter, true);
            self->moveSpeed = 10.0f;
        }
        if (!self->blockedByBound)
            Call_VornaEngine_Transform_Translate_Single_Single_Single(
                TransformOf(self->body), (FacesLeft(self) ? -1.0f : 1.0f) * dt * self->moveSpeed, 0.0f, 0.0f);
    }
    // 11. Facing follows the input.
    self->UpdateFacing();
}

// ---- small operations ----

void Game_HeroTypeD_ReturnToIdle(Ai* self, const ZentuMethod*)
{
    if (self->knockedDown)
        return;
    self->jumping = false;
    self->followUpQueued = false;
    self->attackStep1Running = false;
    self->attackStep2Queued = false;
    self->attackStep3Queued = false;
    SetBool(self, roles::kWalkParameter, false);
    SetBool(self, roles::kRunParameter, false);
    SetBool(self, roles::kIdleParameter, true);
    self->runTime = 0.0f;
}

void Game_HeroTypeD_UpdateFacing(Ai* self, const ZentuMethod*)
{
    if (self->moveInput > 0.0f)
        zentu::gen::NotNull(self->bodySprite)->Flip = false;
    else if (self->moveInput < 0.0f)
        zentu::gen::NotNull(self->bodySprite)->Flip = true;
}

bool Game_HeroTypeD_IsInAnimatorState_String(Ai* self, ManagedString* stateName_, const ZentuMethod*)
{
    VornaEngine::AnimatorStateInfo info = BodyAnimator(self)->GetCurrentAnimatorStateInfo(0);
    return info.IsName(stateName_);
}

void Game_HeroTypeD_RegisterHit(Ai* self, const ZentuMethod*)
{
    PlaySound(roles::kHitSound);
    self->comboCount += 1;
    const int32_t streak = self->comboStreak;
    self->comboStreak = streak + 1;
    if (streak >= self->comboThreshold)
        self->comboReady = true;
}

void Game_HeroTypeD_Say_String_Single(Ai* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}
void Game_HeroTypeD_SayFor_String_Single(Ai* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}
void Game_HeroTypeD_Speak_String_Single(Ai* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}
void Game_HeroTypeD_ShowSpeech_String_Single(Ai* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}

void Game_HeroTypeD_DimScreen_Boolean(Ai* self, bool undim_, const ZentuMethod*)
{
    self->battleScreen->FadeSkillOverlay(undim_);
}

void Game_HeroTypeD_OnHurt(Ai* self, const ZentuMethod*)
{
    StopStrike(self, self->jumping, roles::kJumpCoroutine);
    StopStrikes(self);
    self->airFollowUpQueued = false;
    self->runTime = 0.0f;
    self->launchX = self->blockedByBound ? 0.0f : (FacesLeft(self) ? 2.0f : -2.0f);
    self->jumpMover->Jump(self->launchX, 3.0f, 0.26f);
    SetBool(self, roles::kWalkParameter, false);
    SetBool(self, roles::kRunParameter, false);
    SetBool(self, roles::kIdleParameter, false);
    Call_VornaEngine_Animator_Play_String_Int32_Single(BodyAnimator(self), Text(roles::kHeroHurtState), 0, 0.0f);
    PlaySound(roles::kHurtSound);
}

void Game_HeroTypeD_ShowHitEffectKind6(Ai* self, const ZentuMethod*) { Effect(self, 6); }

void Game_HeroTypeD_ResetForResult_Int32(Ai* self, int32_t mode_, const ZentuMethod*)
{
    self->finished = true;
    for (const char* name : {roles::kFirstAttackCoroutine, roles::kSecondAttackCoroutine, roles::kThirdAttackCoroutine,
                             roles::kSkillAnimationCoroutine})
        StopCoroutineNamed(self, name);
    FallTo(self, 0.0f, 0.3f, roles::kDashEase);
    SetLocalPosition(self->joystickKnob, V3{0.0f, 0.0f, 0.0f});
    if (mode_ == 1)
        self->ReturnToIdle();
    else
        StrikeFade(self, roles::kHeroFinishState, 0.1f);
}

void Game_HeroTypeD_StopForBattleEnd_Int32(Ai* self, int32_t pose_, const ZentuMethod*)
{
    Game_HeroTypeD_ResetForResult_Int32(self, pose_, nullptr);
}

// ---- the auto-pilot's commands ----

void Game_HeroTypeD_StartAirAttack(Ai* self, const ZentuMethod*) { StartCoroutineNamed(self, roles::kJumpCoroutine); }
void Game_HeroTypeD_StartDashAttack(Ai* self, const ZentuMethod*) { StartCoroutineNamed(self, roles::kDashCoroutine); }
void Game_HeroTypeD_UseSkill1(Ai* self, const ZentuMethod*) { UseSkill(self, 1); }
void Game_HeroTypeD_UseSkill2(Ai* self, const ZentuMethod*) { UseSkill(self, 2); }
void Game_HeroTypeD_UseSkill3(Ai* self, const ZentuMethod*) { UseSkill(self, 3); }
void Game_HeroTypeD_UseSkill4(Ai* self, const ZentuMethod*) { UseSkill(self, 4); }

// The attack button: one request per latch period; a busy hero ignores it; in the air a second request
// queues the air follow-up, on the ground each request queues the next strike of the chain.
void Game_HeroTypeD_RequestAttack(Ai* self, const ZentuMethod*)
{
    if (self->attackRequestLatch)
        return;
    self->attackRequestLatch = true;
    if ((self->health != nullptr && self->health->statusAActive) || self->knockedDown || self->dashing ||
        self->attackStep3Queued || SkillBusy(self))
        return;
    if (InState(self, roles::kHeroJumpStrikeState) || InState(self, roles::kHeroDashState) ||
        InState(self, roles::kHeroStandingStrikeState) || self->skillAnimPlaying)
        return;
    if (self->jumping && self->attackStep1Running)
    {
        if (self->airFollowUpQueued)
            self->attackStep2Queued = true;
        else
            self->airFollowUpQueued = true;
        return;
    }
    if (InState(self, roles::kHeroRunAttackState))
    {
        // The running strike starts a queued follow-up at its end; its pose outlasts it, and a request in
        // the pose after it had ended queued a follow-up nothing started, whose flag held the hero still
        // until it was hit: with no strike running and none queued, the follow-up starts now.
        const bool unstarted = !self->attackStep1Running && !self->followUpQueued;
        self->followUpQueued = true;
        if (unstarted)
            StartCoroutineNamed(self, roles::kFollowUpAttackCoroutine);
    }
    if (self->attackStep1Running || self->followUpQueued)
        self->attackStep2Queued = true;
    else if (self->attackStep2Queued)
        self->attackStep3Queued = true;
    else
        StartCoroutineNamed(self, roles::kFirstAttackCoroutine);
}

// ---- the animation events ----

void Game_HeroTypeD_OnAnimationEvent_Int32(Ai* self, int32_t eventNumber_, const ZentuMethod*)
{
    AnimationEvent(self, eventNumber_);
}

// ---- the action coroutines ----

// The dash: to the bound ahead, 7 units at most; one running strike cancelled; the facing kept.
bool Game_HeroTypeD_U3CDashU3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CDashU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Ai* self = it->m_This;
    ZENTU_ITERATOR(it);
    {
        if (self->dashing || self->jumping || self->skillAnimPlaying || self->knockedDown || SkillBusy(self))
            ZENTU_YIELD_BREAK();
        self->dashing = true;
        if (StopStrike(self, self->followUpQueued, roles::kFollowUpAttackCoroutine) ||
            StopStrike(self, self->attackStep1Running, roles::kFirstAttackCoroutine) ||
            StopStrike(self, self->attackStep2Queued, roles::kSecondAttackCoroutine) ||
            StopStrike(self, self->attackStep3Queued, roles::kThirdAttackCoroutine))
            Call_Game_TweenDriver_StopTweens_VornaEngine_GameObject(self->body);
        SetBool(self, roles::kWalkParameter, false);
        SetBool(self, roles::kRunParameter, false);
        SetBool(self, roles::kIdleParameter, false);
        SetBool(self, roles::kDashParameter, true);
        const float distance = DashDistance(self);
        Lunge(self, distance, 0.6f);
    }
    ZENTU_YIELD(Wait(0.15f));
    PlaySound(roles::kDashSound);
    ZENTU_YIELD(Wait(0.5f));
    self->dashing = false;
    SetBool(self, roles::kDashParameter, false);
    self->ReturnToIdle();
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

namespace
{
// The chain at the end of a strike: the skill-animation request with a combo ready, else the first queued
// next strike, else back to idle.
void ChainAfter(Ai* self, bool& next, const char* nextCoroutine)
{
    if (self->comboReady)
        RequestSkillAnimation(self);
    else if (next)
        StartCoroutineNamed(self, nextCoroutine);
    else
        self->ReturnToIdle();
}

// Whether the body's animator runs.
bool Running(Ai* self) { return BodyAnimator(self)->GetBool(Text(roles::kRunParameter)); }
} // namespace

bool Game_HeroTypeD_U3CAttackStep1U3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CAttackStep1U3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Ai* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->strikeStartY = LocalPosition(self->body).y;
    if (self->jumping)
    {
        // The air strike: only above a height of 2.
        if (self->strikeStartY <= 2.0f)
        {
            ZENTU_YIELD(nullptr);
            ZENTU_YIELD_BREAK();
        }
        if (self->knockedDown || SkillBusy(self))
            ZENTU_YIELD_BREAK();
        self->attackStep1Running = true;
        StopCoroutineNamed(self, roles::kJumpCoroutine);
        SetHitName(self, roles::kStrikeHit);
        self->UpdateFacing();
        self->launchX = self->blockedByBound ? 0.0f : ByInput(self, 1.5f);
        zentu::gen::NotNull(self->jumpMover)->active = false;
        StrikeFade(self, roles::kHeroAirAttackState, 0.05f);
        PlaySound(roles::kAirStrikeSound);
        self->launchY = 0.3f;
        ZENTU_YIELD(Wait(0.1f));
        Effect(self, 1);
        ZENTU_YIELD(Wait(0.2f));
        if (self->airFollowUpQueued)
        {
            StrikeFade(self, roles::kHeroAirFollowUpState, 0.05f);
            PlaySound(roles::kJumpSound);
            FallTo(self, self->strikeStartY + 3.0f, 0.15f, roles::kAirRiseEase);
            ZENTU_YIELD(Wait(0.3f));
            FallTo(self, 0.0f, 0.2f, roles::kFallEase);
            ZENTU_YIELD(Wait(0.2f));
            Effect(self, 4);
            PlaySound(roles::kEvent6Sound);
            ZENTU_YIELD(Wait(0.2f));
        }
        else
        {
            FallTo(self, 0.0f, 0.2f, roles::kFallEase);
            ZENTU_YIELD(Wait(0.2f));
        }
        self->attackStep1Running = false;
        self->airFollowUpQueued = false;
        self->jumping = false;
        ChainAfter(self, self->attackStep2Queued, roles::kSecondAttackCoroutine);
        ZENTU_YIELD(nullptr);
        ZENTU_YIELD_BREAK();
    }
    // The ground strike.
    if (InState(self, roles::kHeroAttack1State))
        ZENTU_YIELD_BREAK();
    self->attackStep1Running = true;
    self->UpdateFacing();
    SetHitName(self, roles::kStrikeHit);
    // Running is read from the animator as the strike starts (the test below reads it again only when the
    // first fails, in the same call).
    if (self->blockedByBound && Running(self))
    {
        StrikeFade(self, roles::kHeroAttack3State, 0.05f);
        PlaySound(roles::kHeavyStrikeSound);
        ZENTU_YIELD(Wait(0.1f));
        Lunge(self, 0.0f, 0.16f);
        ZENTU_YIELD(Wait(0.32f));
    }
    else if (Running(self))
    {
        StrikeFade(self, roles::kHeroRunAttackState, 0.05f);
        PlaySound(roles::kSkillStartSound);
        ZENTU_YIELD(Wait(0.1f));
        if (!self->blockedByBound)
            Lunge(self, FacesLeft(self) ? -3.0f : 3.0f, 0.16f);
        ZENTU_YIELD(Wait(0.28f));
    }
    else
    {
        StrikeFade(self, roles::kHeroAttack1State, 0.05f);
        PlaySound(roles::kStrikeSwingSound);
        if (!self->blockedByBound)
            Lunge(self, ByInput(self, 2.0f), 0.25f);
        ZENTU_YIELD(Wait(0.15f));
        Effect(self, 1);
        ZENTU_YIELD(Wait(0.23f));
    }
    self->attackStep1Running = false;
    if (self->comboReady)
        RequestSkillAnimation(self);
    else if (self->followUpQueued)
        StartCoroutineNamed(self, roles::kFollowUpAttackCoroutine);
    else if (self->attackStep2Queued)
        StartCoroutineNamed(self, roles::kSecondAttackCoroutine);
    else
        self->ReturnToIdle();
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The follow-up strike: no guard, the hitbox keeps its name.
bool Game_HeroTypeD_U3CFollowUpAttackU3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CFollowUpAttackU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Ai* self = it->m_This;
    ZENTU_ITERATOR(it);
    StrikeFade(self, roles::kHeroAttack1State, 0.01f);
    PlaySound(roles::kStrikeSwingSound);
    if (!self->blockedByBound)
        Lunge(self, ByInput(self, 2.0f), 0.25f);
    ZENTU_YIELD(Wait(0.15f));
    Effect(self, 1);
    ZENTU_YIELD(Wait(0.23f));
    self->followUpQueued = false;
    if (self->comboReady)
        StrikeFade(self, roles::kHeroSkillState, 0.1f);
    else if (self->attackStep2Queued)
        StartCoroutineNamed(self, roles::kSecondAttackCoroutine);
    else
        self->ReturnToIdle();
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_HeroTypeD_U3CAttackStep2U3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CAttackStep2U3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Ai* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (InState(self, roles::kHeroAttack2State))
        ZENTU_YIELD_BREAK();
    self->UpdateFacing();
    StrikeFade(self, roles::kHeroAttack2State, 0.05f);
    PlaySound(roles::kStrikeSwingSound);
    SetHitName(self, roles::kStrikeHit);
    ZENTU_YIELD(Wait(0.2f));
    Effect(self, 2);
    if (!self->blockedByBound)
        Lunge(self, ByInput(self, 2.0f), 0.15f);
    ZENTU_YIELD(Wait(0.22f));
    self->attackStep2Queued = false;
    ChainAfter(self, self->attackStep3Queued, roles::kThirdAttackCoroutine);
    ZENTU_ITERATOR_END();
}

bool Game_HeroTypeD_U3CAttackStep3U3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CAttackStep3U3Ec_Iterator_t* it,
                                                         const ZentuMethod*)
{
    Ai* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->UpdateFacing();
    StrikeFade(self, roles::kHeroAttack3State, 0.1f);
    PlaySound(roles::kHeavyStrikeSound);
    SetHitName(self, roles::kStrikeHit);
    ZENTU_YIELD(Wait(0.1f));
    if (!self->blockedByBound)
        Lunge(self, FacesLeft(self) ? -2.4f : 2.4f, 0.16f);
    ZENTU_YIELD(Wait(0.32f));
    self->attackStep3Queued = false;
    ChainAfter(self, self->attackStep1Running, roles::kFirstAttackCoroutine);
    ZENTU_ITERATOR_END();
}

// The jump: 4.5 up and 6.5 along the input (straight up without input), the strikes cancelled.
bool Game_HeroTypeD_U3CJumpU3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CJumpU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Ai* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (InState(self, roles::kHeroJumpState) || self->knockedDown || SkillBusy(self) || self->jumping ||
        self->skillAnimPlaying || self->dashing)
        ZENTU_YIELD_BREAK();
    StopStrikes(self);
    StrikeFade(self, roles::kHeroJumpState, 0.04f);
    self->launchX = 0.0f;
    self->launchY = 4.5f;
    self->jumping = true;
    if (self->moveInput != 0.0f && !self->blockedByBound)
    {
        const bool left = self->moveInput <= 0.0f;
        zentu::gen::NotNull(self->bodySprite)->Flip = left;
        self->launchX = left ? -6.5f : 6.5f;
    }
    self->jumpMover->Jump(self->launchX, 4.5f, 0.35f);
    ZENTU_YIELD(Wait(0.45f));
    self->UpdateFacing();
    ZENTU_YIELD(Wait(0.2f));
    self->jumping = false;
    self->ReturnToIdle();
    ZENTU_ITERATOR_END();
}

bool Game_HeroTypeD_U3CShowSpeechBubbleU3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CShowSpeechBubbleU3Ec_Iterator_t* it,
                                                              const ZentuMethod*)
{
    Ai* self = it->m_This;
    ZENTU_ITERATOR(it);
    ShowBubble(self);
    ZENTU_YIELD(nullptr);
    // Placed again every frame while its seconds of game time last (the body moves and jumps under it).
    while ((it->seconds -= VornaEngine::Time::deltaTime()) > 0.0f)
    {
        PlaceBubble(self);
        ZENTU_YIELD(nullptr);
    }
    SetShown(self->speechBubble, false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

namespace
{
// The seconds an effect of the kind stays shown; 0 for a kind that shows nothing.
float AiEffectSeconds(int32_t kind)
{
    switch (kind)
    {
    case 1:
    case 10:
        return 0.3f;
    case 2:
        return 0.4f;
    case 4:
        return 1.0f;
    case 5:
        return 0.9f;
    case 6:
        return 0.2f;
    default:
        return 0.0f;
    }
}
} // namespace

// One effect shown on the body: the effect object of the kind and the facing (kind 5 a new copy), parented
// to the body; its own run hides it again, so overlapping effects each hide their own.
bool Game_HeroTypeD_U3CShowHitEffectU3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CShowHitEffectU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Ai* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    const bool left = FacesLeft(self);
    const char* visualChild = nullptr;
    GameObject* effect = EffectOfKind(self, it->kind, visualChild);
    if (effect == nullptr)
        return zentu::gen::Finish(it);
    GameObject* visual = ChildAt(effect, visualChild);
    Transform* t = TransformOf(effect);
    t->set_parent(TransformOf(self->body));
    if (it->kind == 5)
    {
        t->set_localRotation(left ? VornaEngine::Quaternion{0.0f, 180.0f, 0.0f, 0.0f}
                                  : VornaEngine::Quaternion{0.0f, 0.0f, 0.0f, 0.0f});
        Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(effect, 1.0f);
    }
    t->set_localPosition(V3{0.0f, 0.0f, 0.0f});
    SetShown(visual, true);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
        self, self->HoldHitEffect(effect, visual, AiEffectSeconds(it->kind)));
    return zentu::gen::Finish(it);
}

bool Game_HeroTypeD_U3CHoldHitEffectU3Ec_Iterator_MoveNext(Game_HeroTypeD_U3CHoldHitEffectU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(it->seconds));
    // A kind-5 copy may be gone by now (destroyed after its second).
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(it->visual))
        SetShown(it->visual, false);
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(it->effect))
        TransformOf(it->effect)->set_parent(nullptr);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// ---- the body's relay ----

void Game_AiHeroEventRelay_ctor(Game::AiHeroEventRelay* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_AiHeroEventRelay_OnAnimationEvent_Int32(Game::AiHeroEventRelay* self, int32_t eventNumber_,
                                                  const ZentuMethod*)
{
    if (self->hero == nullptr)
    {
        Transform* parent = self->transform()->parent();
        if (parent != nullptr)
            self->hero = Component<Game::HeroTypeD>(parent->gameObject());
    }
    if (self->hero != nullptr)
        self->hero->OnAnimationEvent(eventNumber_);
}

// The on-screen controls' codes, as the control relay passes them: the attack request, the jump and dash
// coroutines and the four skills; an unknown code is logged the first time and ignored.
void Game_HeroTypeD_HandleControl_Int32(Ai* self, int32_t code_, const ZentuMethod*)
{
    namespace controls = game::hero_controls;
    switch (code_)
    {
    case controls::kAttack:
        self->RequestAttack();
        return;
    case controls::kJump:
        self->StartAirAttack();
        return;
    case controls::kDash:
        self->StartDashAttack();
        return;
    case controls::kSkill1:
        self->UseSkill1();
        return;
    case controls::kSkill2:
        self->UseSkill2();
        return;
    case controls::kSkill3:
        self->UseSkill3();
        return;
    case controls::kSkill4:
        self->UseSkill4();
        return;
    default:
        if (!self->unknownControlLogged)
        {
            self->unknownControlLogged = true;
            game::Log(game::Concat(
                {game::Text("HeroTypeD: unknown control code "), game::Decimal(code_), game::Text(", ignored")}));
        }
    }
}
