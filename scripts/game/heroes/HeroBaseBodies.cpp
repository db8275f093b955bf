// Game.HeroBase: the player's hero controller on the battle manager object. Its start-up finds the body, the
// on-screen controls (skill panel, buttons with their cool-down overlays, the joystick knob, the combo
// counter), the speech bubble and the effects; the per-frame update both hero types run (keys, cool-downs,
// bounds, the end-of-battle zoom, walking and running); the commands the controls call; the jump and the
// dash; the hit reaction; the body's animation events; the combo counter; the hit effects, the speech bubble
// and the skill panel slide. Each is a template over the hero's class, instantiated for the hero base and
// for the standalone hero (HeroTypeABodies.cpp), which runs the same code on its own fields.
#include <vector>

#include "scripts/game/heroes/ControlCodes.h"
#include "scripts/game/heroes/HeroActions.h"
#include "scripts/game/ui/UISupport.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace hero
{
namespace
{
constexpr const char* kCoolDownLogPrefix = "Skill cool-down factor: ";
constexpr const char* kEmptySlotSprite = "button_base";
constexpr float kManagerDefault = 3.4028235e38f;

// Engine key codes of the keyboard shortcuts.
enum Key : int32_t
{
    kSpace = 32,
    kKeyA = 97,
    kKeyB = 98,
    kKeyD = 100,
    kKeyF = 102,
    kKeyM = 109,
    kKeyN = 110,
    kKeyV = 118,
    kKeyW = 119,
};
bool KeyDown(int32_t key) { return VornaEngine::Input::GetKeyDown(key); }
bool KeyUp(int32_t key) { return VornaEngine::Input::GetKeyUp(key); }

VornaEngine::Collider* ColliderOf(GameObject* o) { return Component<VornaEngine::Collider>(o); }
void EnableCollider(GameObject* button, bool enabled) { ColliderOf(button)->set_enabled(enabled); }

Game::AtlasSprite* SpriteOf(GameObject* o) { return Component<Game::AtlasSprite>(o); }

std::string SlotName(int slot) { return std::string(roles::kSkillButtonPrefix) + std::to_string(slot); }
} // namespace

GameObject* Instantiated(const char* prefabPath)
{
    VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(Text(prefabPath));
    return IsInst_VornaEngine_GameObject(
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(prefab)));
}

void TintEffect(GameObject* effect, VornaEngine::Color colour)
{
    GameObject* visual = ChildAt(effect, roles::kEffectVisualChild);
    auto* renderer = Component<VornaEngine::Renderer>(visual);
    renderer->material()->set_color(colour);
}

void ZoomInAfterBattle(GameObject* cameraObject, float dt)
{
    auto* camera = Component<VornaEngine::Camera>(cameraObject);
    const float size = camera->orthographicSize();
    if (size >= 3.2f)
        camera->set_orthographicSize(size - 3.0f * dt);
    const float scale = VornaEngine::Time::timeScale();
    if (scale < 1.0f)
        VornaEngine::Time::set_timeScale(std::min(1.0f, scale + 3.0f * dt));
}

void PlaySound(const char* name)
{
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        Text(name), false, 0.0f, kManagerDefault, kManagerDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
}

namespace
{
// The tween's argument array: the keys and values are written into it one by one as they are made.
zentu::vm::ManagedArray* TweenPairs(int32_t pairs) { return NewArray(zentu::gen::kType_System_Object, pairs * 2); }
void Put(zentu::vm::ManagedArray* array, int32_t pair, const char* key, ManagedObject* value)
{
    At<ManagedObject*>(array, pair * 2) = AsObject(Text(key));
    At<ManagedObject*>(array, pair * 2 + 1) = value;
}
void PutFloat(zentu::vm::ManagedArray* array, int32_t pair, const char* key, float value)
{
    At<ManagedObject*>(array, pair * 2) = AsObject(Text(key));
    At<ManagedObject*>(array, pair * 2 + 1) = BoxFloat(value);
}
} // namespace

void TweenLocal(GameObject* o, bool by, const char* axis, float value, float seconds, const char* ease)
{
    zentu::vm::ManagedArray* pairs = TweenPairs(ease != nullptr ? 4 : 3);
    PutFloat(pairs, 0, axis, value);
    Put(pairs, 1, roles::kTweenLocalKey, BoxBool(true));
    PutFloat(pairs, 2, roles::kTweenTimeKey, seconds);
    if (ease != nullptr)
        Put(pairs, 3, roles::kTweenEaseKey, AsObject(Text(ease)));
    System::Collections::Hashtable* args = Game::TweenDriver::MakeTweenArgs(pairs);
    if (by)
        Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(o, args);
    else
        Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(o, args);
}

void TweenShotTo(GameObject* shot, float x, float y)
{
    zentu::vm::ManagedArray* pairs = TweenPairs(5);
    PutFloat(pairs, 0, roles::kTweenXKey, x);
    PutFloat(pairs, 1, roles::kTweenYKey, y);
    Put(pairs, 2, roles::kTweenLocalKey, BoxBool(true));
    Put(pairs, 3, roles::kTweenEaseKey, AsObject(Text(roles::kShotEase)));
    PutFloat(pairs, 4, roles::kTweenTimeKey, 0.2f);
    Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(
        shot, Game::TweenDriver::MakeTweenArgs(pairs));
}

namespace
{
// Stops one strike coroutine by name when its flag is set, clearing the flag and the window it closes.
void StopStrike(void* self, bool& running, const char* coroutine, bool& window)
{
    if (!running)
        return;
    StopCoroutineNamed(self, coroutine);
    running = false;
    window = false;
}
} // namespace

template <typename H>
void StopStrikes(H* self)
{
    StopStrike(self, self->followUpQueued, roles::kFollowUpAttackCoroutine, self->step3Window);
    StopStrike(self, self->attackStep1Running, roles::kFirstAttackCoroutine, self->step3Window);
    StopStrike(self, self->attackStep2Queued, roles::kSecondAttackCoroutine, self->step1Window);
    StopStrike(self, self->attackStep3Queued, roles::kThirdAttackCoroutine, self->step2Window);
}

namespace
{
template <typename H>
void HideShownEffect(H* self)
{
    if (self->effectVisual != nullptr)
        SetShown(self->effectVisual->gameObject(), false);
}
} // namespace

template <typename H>
bool JumpStep(H* self, int32_t& state, ManagedObject*& wait)
{
    switch (state)
    {
    case 0:
    {
        if (Frozen(self))
            return false;
        SetAnimatorSpeed(self, 1.0f);
        if (self->jumping || self->skillAnimPlaying || self->hitInvulnerable || self->dashing || SkillBusy(self))
            return false;
        HideShownEffect(self);
        self->jumping = true;
        StopStrikes(self);
        PlayState(self, self->jumpState);
        self->launchX = 0.0f;
        self->launchY = 4.5f;
        if (self->moveInput != 0.0f && !self->blockedByBound)
        {
            const bool left = self->moveInput < 0.0f;
            zentu::gen::NotNull(self->bodySprite)->Flip = left;
            self->launchX = left ? -6.5f : 6.5f;
        }
        self->jumpMover->Jump(self->launchX, 4.5f, 0.35f);
        state = 1;
        wait = Wait(0.45f);
        return true;
    }
    case 1:
        if (ScreenOf(self)->battleOver)
            return false; // the finished battle keeps `jumping` set
        HeroUpdateFacing(self);
        state = 2;
        wait = Wait(0.2f);
        return true;
    case 2:
        HeroReturnToIdle(self);
        self->jumping = false;
        return false;
    default:
        return false;
    }
}

template <typename H>
bool DashStep(H* self, int32_t& state, ManagedObject*& wait)
{
    switch (state)
    {
    case 0:
    {
        if (Frozen(self) || self->dashing || self->jumping || self->skillAnimPlaying || self->hitInvulnerable ||
            SkillBusy(self))
            return false;
        HideShownEffect(self);
        self->dashing = true;
        SetAnimatorSpeed(self, self->moveAnimSpeed);
        StopStrikes(self);
        Call_Game_TweenDriver_StopTweens_VornaEngine_GameObject(self->body);
        SetBool(self, roles::kWalkParameter, false);
        SetBool(self, roles::kRunParameter, false);
        SetBool(self, roles::kIdleParameter, false);
        SetBool(self, roles::kDashParameter, true);
        HeroUpdateFacing(self);
        const float distance = DashDistance(self);
        TweenLocal(self->body, true, roles::kTweenXKey, distance, self->moveFactor * 0.6f, roles::kDashEase);
        state = 1;
        wait = Wait(self->moveFactor * 0.2f);
        return true;
    }
    case 1:
        PlaySound(roles::kDashSound);
        state = 2;
        wait = Wait(self->moveFactor * 0.4f);
        return true;
    case 2:
        self->dashing = false;
        SetBool(self, roles::kDashParameter, false);
        HeroReturnToIdle(self);
        state = 3;
        wait = nullptr;
        return true;
    default:
        return false;
    }
}

template <typename H>
void FrameUpdate(H* self)
{
    Game::BattleScreenController* screen = ScreenOf(self);
    // 2. Keyboard shortcuts.
    if (!screen->battleOver)
    {
        if (KeyDown(kSpace))
            HeroAttackKey(self);
        if (KeyDown(kKeyF))
            HeroStartDash(self);
        if (KeyDown(kKeyW))
            HeroStartJump(self);
        if (KeyDown(kKeyV))
            HeroUseSkill(self, 1);
        if (KeyDown(kKeyB))
            HeroUseSkill(self, 2);
        if (KeyDown(kKeyN))
            HeroUseSkill(self, 3);
        if (KeyDown(kKeyM))
            HeroUseSkill(self, 4);
    }
    // 3.-4. Cool-down clocks and the slots' buttons and overlays.
    const float dt = VornaEngine::Time::deltaTime();
    for (int slot = 1; slot <= 4; ++slot)
        if (!SlotBusy(self, slot))
            SlotElapsed(self, slot) += dt;
    for (int slot = 1; slot <= 4; ++slot)
        Game::HeroBase::UpdateSkillCoolDown(SlotSkillId(self, slot), SlotButton(self, slot), SlotOverlay(self, slot),
                                            SlotElapsed(self, slot), SlotCoolDown(self, slot));
    // 5. The bound in the facing direction (strictly beyond it).
    const float x = LocalPosition(self->body).x;
    self->blockedByBound = FacesLeft(self) ? x < self->leftBound : x > self->rightBound;
    // 6. The finished battle: no input; the camera zooms in and slow motion wears off.
    if (screen->battleOver)
    {
        if (self->jumping || self->hitInvulnerable)
        {
            StopCoroutineNamed(self, roles::kJumpCoroutine);
            zentu::gen::NotNull(self->jumpMover)->active = false;
        }
        ZoomInAfterBattle(self->cameraObject, dt);
        return;
    }
    // 7. Frozen: nothing more.
    if (Frozen(self))
        return;
    // 8. The knob's local x is the move input (the facing it asks for kept by the hero base).
    self->moveInput = LocalPosition(self->joystickKnob).x;
    self->moving = self->moveInput != 0.0f;
    if (self->moving)
        HeroFaceInput(self, self->moveInput < 0.0f);
    // 9. Hurt: no input.
    if (self->hitInvulnerable)
        return;
    // 10. Keyboard movement sets the knob (read as input on the next frame).
    const bool downA = KeyDown(kKeyA), downD = KeyDown(kKeyD);
    if (downA)
    {
        HeroFaceInput(self, true);
        SetLocalPosition(self->joystickKnob, V3{-44.0f, 0.0f, 0.0f});
    }
    else if (downD)
    {
        HeroFaceInput(self, false);
        SetLocalPosition(self->joystickKnob, V3{44.0f, 0.0f, 0.0f});
    }
    if ((KeyUp(kKeyA) && !downD) || (KeyUp(kKeyD) && !downA))
        SetLocalPosition(self->joystickKnob, V3{0.0f, 0.0f, 0.0f});
    // 11. An action runs: it owns the body.
    if (self->followUpQueued || self->attackStep1Running || self->attackStep2Queued || self->attackStep3Queued ||
        self->jumping || self->dashing || self->skillAnimPlaying || SkillBusy(self))
        return;
    // 12. Walking (the first 0.1 s) then running, or back to idle.
    if (self->moving)
    {
        SetBool(self, roles::kIdleParameter, false);
        SetAnimatorSpeed(self, self->moveAnimSpeed);
        if (self->runTime < 0.1f)
        {
            SetBool(self, roles::kWalkParameter, true);
            self->moveSpeed = self->moveAnimSpeed * 6.0f;
            self->runTime += dt;
        }
        else
        {
            SetBool(self, roles::kRunParameter, true);
            self->moveSpeed = self->moveAnimSpeed * 10.0f;
        }
        if (!self->blockedByBound)
            Call_VornaEngine_Transform_Translate_Single_Single_Single(
                TransformOf(self->body), (FacesLeft(self) ? -1.0f : 1.0f) * dt * self->moveSpeed, 0.0f, 0.0f);
    }
    else
        HeroReturnToIdle(self);
    // 13. Facing follows the input unless a skill plays.
    if (SkillBusy(self) || self->skillAnimPlaying)
        return;
    HeroUpdateFacing(self);
}

template <typename H>
void StartUp(H* self)
{
    GameObject* own = GameObjectOf(self);
    // 1.-2. The components beside the hero, the UI root and the camera.
    self->stageDirector = Component<Game::StageDirector>(own);
    self->battleScreen = Component<Game::BattleScreenController>(own);
    self->cameraController = Component<Game::BattleCameraRig>(own);
    self->uiRoot = VornaEngine::GameObject::Find(Text(roles::kBattleUiRoot));
    self->cameraObject = VornaEngine::GameObject::Find(Text(roles::kMainCameraObject));
    // 3. The controls root, the skill panel with its parts, the buttons and their overlays.
    self->controlsRoot = ChildAt(self->uiRoot, roles::kControlsRootChild);
    self->skillPanel = ChildAt(self->controlsRoot, roles::kSkillPanelChild);
    self->skillPanelPartB = ChildAt(self->skillPanel, roles::kSkillPanelPartBChild);
    self->skillPanelPartA = ChildAt(self->skillPanel, roles::kSkillPanelPartAChild);
    self->skillButton1 = ChildAt(self->skillPanel, SlotName(1).c_str());
    self->skillButton2 = ChildAt(self->skillPanel, SlotName(2).c_str());
    self->skillButton3 = ChildAt(self->skillPanel, SlotName(3).c_str());
    self->skillButton4 = ChildAt(self->skillPanel, SlotName(4).c_str());
    self->skill1Overlay = SpriteOf(ChildAt(self->skillButton1, roles::kSkillOverlayChild));
    self->skill2Overlay = SpriteOf(ChildAt(self->skillButton2, roles::kSkillOverlayChild));
    self->skill3Overlay = SpriteOf(ChildAt(self->skillButton3, roles::kSkillOverlayChild));
    self->skill4Overlay = SpriteOf(ChildAt(self->skillButton4, roles::kSkillOverlayChild));
    // 4. The combo counter, its label and badge.
    GameObject* counter = ChildAt(self->controlsRoot, roles::kComboCounterChild);
    self->comboAnimator = Component<VornaEngine::Animator>(counter);
    self->comboLabel = Component<Game::UILabel>(ChildAt(counter, roles::kComboLabelChild));
    self->comboBadge = ChildAt(counter, roles::kComboBadgeChild);
    // 5. The body, its Animator, its sprite rig and the hitbox.
    self->body = zentu::gen::NotNull(ScreenOf(self)->playerObject);
    self->hitbox = ChildAt(FindBodyParts(self), roles::kHitboxChild);
    // 6. The joystick knob.
    self->joystickKnob = ChildAt(self->uiRoot, roles::kJoystickKnobChild);
    // 7. The speech bubble, a copy of the UI's template on the body.
    MakeSpeechBubble(self, self->body);
    // 8. The jump mover and the health component.
    self->jumpMover = Component<Game::PlayerJumpArc>(own);
    self->health = Component<Game::HeroHealth>(self->body);
    // 9. The stage's bounds.
    self->leftBound = zentu::gen::NotNull(self->stageDirector)->leftBound;
    self->rightBound = self->stageDirector->rightBound;
    // 10. The time factors of the stats.
    self->attackFactor = Game::PlayerStats::GetAttackTimeFactor();
    self->attackAnimSpeed = 2.0f - self->attackFactor;
    self->moveFactor = Game::PlayerStats::GetMoveTimeFactor();
    self->moveAnimSpeed = 2.0f - self->moveFactor;
    // 11.-12. The ten effects, the strikes' effects in the effect colour.
    MakeEffects(self, EffectColour());
    // 13. The textures warmed before they are first drawn.
    for (GameObject* effect : {self->effectKind1Right, self->effectKind1Left, self->effectKind2Right,
                               self->effectKind2Left, self->effectKind4, self->effectKind6, self->effectSpare})
        Game::MaterialWarmup::TouchMainTextures(effect);
    // 14. Kind 5 is made anew at each use.
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(self->effectKind5, 1.0f);
    // 15. The skill spawner.
    self->skillSpawner = AddComponent<Game::AttackEffectSpawner>(own);
    zentu::gen::NotNull(self->skillSpawner)->hero = SpawnerHero(self);
    // 16. The skill slots.
    HeroSetupSkillSlots(self);
}

template <typename H>
void SetUpSkillSlots(H* self)
{
    // 1. The weapon's owned row holds the four skill ids (a shorter row raises the index error here).
    zentu::vm::ManagedArray* row = zentu::gen::NotNull(hero::WeaponSkillRow());
    for (int slot = 1; slot <= 4; ++slot)
        SlotSkillId(self, slot) = At<int32_t>(row, slot - 1);
    // 2.-3. The icons and the skills' records.
    Game::AtlasSprite* icons[4];
    Game::SkillRecord records[4];
    for (int slot = 1; slot <= 4; ++slot)
    {
        icons[slot - 1] = SpriteOf(ChildAt(SlotButton(self, slot), roles::kSkillIconChild));
        records[slot - 1] = zentu::gen::NotNull(Game::SkillTable::Instance())->GetRecord(SlotSkillId(self, slot));
    }
    // 4. The cool-down factor of the stats, logged.
    const float factor = 1.0f - Game::PlayerStats::CalcCooldownReduction();
    float shown = factor;
    Log(Concat({Text(kCoolDownLogPrefix), Call_System_Single_ToString(reinterpret_cast<System::Single*>(&shown))}));
    // 5. The frames take the effect colour.
    const VornaEngine::Color colour = EffectColour();
    Game::AtlasSprite* frames[4];
    for (int slot = 1; slot <= 4; ++slot)
    {
        frames[slot - 1] = SpriteOf(ChildAt(SlotButton(self, slot), roles::kSkillFrameChild));
        frames[slot - 1]->set_color(colour);
    }
    // 6. A slot with a skill shows its icon and gets its cool-down; an empty one is grey and not pressable.
    for (int slot = 1; slot <= 4; ++slot)
    {
        Game::AtlasSprite* icon = zentu::gen::NotNull(icons[slot - 1]);
        if (SlotSkillId(self, slot) != 0)
        {
            icon->set_spriteName(records[slot - 1].icon);
            SlotCoolDown(self, slot) = static_cast<float>(records[slot - 1].coolDown) * factor;
        }
        else
        {
            icon->set_spriteName(Text(kEmptySlotSprite));
            icon->set_color(VornaEngine::Color::gray());
            EnableCollider(SlotButton(self, slot), false);
            frames[slot - 1]->set_enabled(false);
        }
    }
    // 7. Every skill starts ready.
    for (int slot = 1; slot <= 4; ++slot)
    {
        SlotElapsed(self, slot) = SlotCoolDown(self, slot);
        SlotOverlay(self, slot)->set_fillAmount(0.0f);
    }
}

// A skill press: ignored while the slot's overlay still shows a cool-down, and by a spawner that plays for
// no hero (the standalone hero's on an object without a hero base).
template <typename H>
void UseSlotSkill(H* self, int slot)
{
    if (SlotOverlay(self, slot)->fillAmount() > 0.0f)
        return;
    Game::AttackEffectSpawner* spawner = zentu::gen::NotNull(self->skillSpawner);
    if (spawner->hero == nullptr)
        return;
    spawner->UseSkill(SlotSkillId(self, slot));
}

template <typename H>
void BackToIdle(H* self)
{
    Game::BattleScreenController* screen = ScreenOf(self);
    if (SkillBusy(self) || self->hitInvulnerable || self->dashing || screen->battleOver || screen->timeUp ||
        Frozen(self))
        return;
    SetLocalPosition(self->body, V3{LocalPosition(self->body).x, 0.0f, 0.0f});
    SetAnimatorSpeed(self, 1.0f);
    self->skillAnimPlaying = false;
    self->jumping = false;
    self->followUpQueued = false;
    self->attackStep1Running = false;
    self->attackStep2Queued = false;
    self->attackStep3Queued = false;
    SetBool(self, roles::kWalkParameter, false);
    SetBool(self, roles::kRunParameter, false);
    self->runTime = 0.0f;
    SetBool(self, roles::kIdleParameter, true);
}

// Every action stopped for the result screen; mode 2 ends in the finish pose, any other in the idle pose.
template <typename H>
void ResetPose(H* self, int32_t mode)
{
    for (const char* name : {roles::kFollowUpAttackCoroutine, roles::kFirstAttackCoroutine,
                             roles::kSecondAttackCoroutine, roles::kThirdAttackCoroutine, roles::kJumpCoroutine})
        StopCoroutineNamed(self, name);
    self->skillAnimPlaying = false;
    self->jumping = false;
    self->followUpQueued = false;
    self->attackStep1Running = false;
    self->attackStep2Queued = false;
    self->attackStep3Queued = false;
    self->step1Window = self->step2Window = self->step3Window = false;
    SetBool(self, roles::kWalkParameter, false);
    SetBool(self, roles::kRunParameter, false);
    self->runTime = 0.0f;
    SetAnimatorSpeed(self, 1.0f);
    TweenLocal(self->body, false, roles::kTweenYKey, 0.0f, 0.3f, IsStandalone(self) ? roles::kDashEase : nullptr);
    SetLocalPosition(self->joystickKnob, V3{0.0f, 0.0f, 0.0f});
    if (mode != 2)
        SetBool(self, roles::kIdleParameter, true);
    else if (IsStandalone(self))
    {
        SetBool(self, roles::kIdleParameter, false);
        CrossFade(self, self->finishState, 0.1f);
    }
    else
        PlayState(self, self->finishState);
}

template <typename H>
void StartSkillAnimation(H* self)
{
    self->skillAnimPlaying = true;
    CrossFade(self, self->skillState, self->attackFactor * 0.1f);
}

// A landed hit: the combo counter and the camera's shake; the label and the badge outside versus mode.
template <typename H>
void CountHit(H* self)
{
    PlaySound(roles::kHitSound);
    self->comboCount += 1;
    self->comboStreak += 1;
    if (self->cameraController != nullptr)
        Call_VornaEngine_Component_SendMessage_String_Object(self->cameraController, Text(roles::kCameraShakeMessage),
                                                             BoxFloat(0.16f));
    if (self->comboThreshold < self->comboStreak)
        self->comboReady = true;
    if (Game::GameState::FlagC())
        return;
    if (self->comboThreshold < self->comboStreak)
        SetShown(zentu::gen::NotNull(self->comboBadge), true);
    zentu::gen::NotNull(self->comboLabel)->set_text(Decimal(self->comboCount));
    VornaEngine::Animator* animator = zentu::gen::NotNull(self->comboAnimator);
    Call_VornaEngine_Animator_Play_String(animator, Text(roles::kHeroPopState));
    VornaEngine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    if (info.IsName(Text(roles::kHeroPopState)))
        Call_VornaEngine_Animator_Play_String_Int32_Single(animator, Text(roles::kHeroPopState), 0, 0.0f);
}

// The hit reaction: every action stopped, knocked back along the arc unless at the bound.
template <typename H>
void HurtReaction(H* self)
{
    SetAnimatorSpeed(self, 1.0f);
    if (self->jumping)
    {
        StopCoroutineNamed(self, roles::kJumpCoroutine);
        self->jumping = false;
    }
    StopStrikes(self);
    self->airFollowUpQueued = false;
    self->runTime = 0.0f;
    self->launchX = self->blockedByBound ? 0.0f : (FacesLeft(self) ? 2.0f : -2.0f);
    SetBool(self, roles::kWalkParameter, false);
    SetBool(self, roles::kRunParameter, false);
    SetBool(self, roles::kIdleParameter, false);
    self->jumpMover->Jump(self->launchX, 3.0f, 0.26f);
    PlayState(self, self->hurtState);
    PlaySound(roles::kHurtSound);
}

// The skill panel out to x 180 with its parts hidden, or back to 0 with them shown, in 0.5 s.
template <typename H>
void SlideSkillPanel(H* self, bool show)
{
    TweenLocal(self->skillPanel, false, roles::kTweenXKey, show ? 0.0f : 180.0f, 0.5f, nullptr);
    SetShown(zentu::gen::NotNull(self->skillPanelPartB), show);
    SetShown(zentu::gen::NotNull(self->skillPanelPartA), show);
}

// The speech bubble: shown beside the body, then placed again every frame (the body moves and jumps under it)
// until its seconds of game time have passed, then hidden.
template <typename H>
bool SpeechBubbleStep(H* self, float& seconds, int32_t& state, ManagedObject*&)
{
    if (state == 0)
    {
        ShowBubble(self);
        state = 1;
        return true;
    }
    if (state == 1)
    {
        seconds -= VornaEngine::Time::deltaTime();
        if (seconds > 0.0f)
        {
            PlaceBubble(self);
            return true;
        }
        SetShown(self->speechBubble, false);
    }
    return false;
}

namespace
{
// The seconds an effect of the kind stays shown; 0 for a kind that shows nothing.
float EffectSeconds(int32_t kind)
{
    switch (kind)
    {
    case 1:
    case 10:
        return 0.3f;
    case 2:
        return 0.4f;
    case 4:
        return 0.8f;
    case 5:
        return 0.48f;
    case 6:
        return 0.2f;
    default:
        return 0.0f;
    }
}
} // namespace

// One effect shown on the body for the kind's time; a later effect takes over the shown one's place.
template <typename H>
bool HitEffectStep(H* self, int32_t kind, int32_t& state, ManagedObject*& wait)
{
    switch (state)
    {
    case 0:
    {
        self->effectTransform = nullptr;
        self->effectVisual = nullptr;
        const bool left = FacesLeft(self);
        const char* visualChild = nullptr;
        GameObject* effect = EffectOfKind(self, kind, visualChild);
        if (effect == nullptr)
            return false;
        self->effectVisual = TransformOf(ChildAt(effect, visualChild));
        self->effectTransform = TransformOf(effect);
        self->effectTransform->set_parent(TransformOf(self->body));
        if (kind == 5)
        {
            self->effectTransform->set_localRotation(left ? VornaEngine::Quaternion{0.0f, 180.0f, 0.0f, 0.0f}
                                                          : VornaEngine::Quaternion{0.0f, 0.0f, 0.0f, 0.0f});
            Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(effect, 0.5f);
        }
        self->effectTransform->set_localPosition(V3{0.0f, 0.0f, 0.0f});
        SetShown(self->effectVisual->gameObject(), true);
        state = 1;
        wait = Wait(EffectSeconds(kind));
        return true;
    }
    case 1:
        // The shown effect may be a later one's by now: that one is hidden and detached.
        if (self->effectVisual != nullptr)
            SetShown(self->effectVisual->gameObject(), false);
        if (self->effectTransform != nullptr && self->effectTransform->parent() != nullptr)
            self->effectTransform->set_parent(nullptr);
        state = 2;
        wait = nullptr;
        return true;
    default:
        return false;
    }
}

void HeroUseSkill(Hero* self, int slot)
{
    switch (slot)
    {
    case 1:
        self->UseSkill1();
        break;
    case 2:
        self->UseSkill2();
        break;
    case 3:
        self->UseSkill3();
        break;
    default:
        self->UseSkill4();
        break;
    }
}
void HeroAttackKey(Hero* self) { self->StartAttack(); }

// The hero's code for both of its classes.
#define HERO_CODE_FOR(H)                                                                                               \
    template void StopStrikes<H>(H*);                                                                                  \
    template bool JumpStep<H>(H*, int32_t&, ManagedObject*&);                                                          \
    template bool DashStep<H>(H*, int32_t&, ManagedObject*&);                                                          \
    template void FrameUpdate<H>(H*);                                                                                  \
    template void StartUp<H>(H*);                                                                                      \
    template void SetUpSkillSlots<H>(H*);                                                                              \
    template void UseSlotSkill<H>(H*, int);                                                                            \
    template void BackToIdle<H>(H*);                                                                                   \
    template void ResetPose<H>(H*, int32_t);                                                                           \
    template void StartSkillAnimation<H>(H*);                                                                          \
    template void CountHit<H>(H*);                                                                                     \
    template void HurtReaction<H>(H*);                                                                                 \
    template void SlideSkillPanel<H>(H*, bool);                                                                        \
    template bool SpeechBubbleStep<H>(H*, float&, int32_t&, ManagedObject*&);                                          \
    template bool HitEffectStep<H>(H*, int32_t, int32_t&, ManagedObject*&);
HERO_CODE_FOR(Hero)
HERO_CODE_FOR(Standalone)
#undef HERO_CODE_FOR
} // namespace hero

using namespace hero;

void Game_HeroBase_Start(Hero* self, const ZentuMethod*) { StartUp(self); }
void Game_HeroBase_Restart(Hero* self, const ZentuMethod*) { StartUp(self); }
void Game_HeroBase_SetupSkillSlots(Hero* self, const ZentuMethod*) { SetUpSkillSlots(self); }

void Game_HeroBase_UpdateSkillCoolDown_Int32_VornaEngine_GameObject_Game_AtlasSprite_Single_Single(
    int32_t skillId_, GameObject* button_, Game::AtlasSprite* overlay_, float elapsed_, float coolDown_,
    const ZentuMethod*)
{
    if (skillId_ < 1)
        return;
    if (!(coolDown_ > elapsed_))
    {
        EnableCollider(button_, true);
        overlay_->set_fillAmount(0.0f);
    }
    else
        overlay_->set_fillAmount(1.0f - elapsed_ / coolDown_);
}

void Game_HeroBase_UpdateFacing(Hero* self, const ZentuMethod*) { FaceTheInput(self); }
bool Game_HeroBase_IsUsingSkill(Hero* self, const ZentuMethod*) { return SkillBusy(self); }
bool Game_HeroBase_IsInAnimatorState_Int32(Hero* self, int32_t stateHash_, const ZentuMethod*)
{
    return InAnimatorState(self, stateHash_);
}
void Game_HeroBase_FrameUpdate(Hero* self, const ZentuMethod*) { FrameUpdate(self); }

void Game_HeroBase_StartAttack(Hero* self, const ZentuMethod*)
{
    StartCoroutineNamed(self, roles::kAttackInputCoroutine, BoxFloat(0.0f));
}
void Game_HeroBase_StartDash(Hero* self, const ZentuMethod*) { StartCoroutineNamed(self, roles::kDashCoroutine); }
void Game_HeroBase_StartJump(Hero* self, const ZentuMethod*) { StartCoroutineNamed(self, roles::kJumpCoroutine); }
void Game_HeroBase_StartActionA(Hero* self, const ZentuMethod*) { Game_HeroBase_StartJump(self, nullptr); }
void Game_HeroBase_StartActionB(Hero* self, const ZentuMethod*) { Game_HeroBase_StartDash(self, nullptr); }
void Game_HeroBase_UseSkill1(Hero* self, const ZentuMethod*) { UseSlotSkill(self, 1); }
void Game_HeroBase_UseSkill2(Hero* self, const ZentuMethod*) { UseSlotSkill(self, 2); }
void Game_HeroBase_UseSkill3(Hero* self, const ZentuMethod*) { UseSlotSkill(self, 3); }
void Game_HeroBase_UseSkill4(Hero* self, const ZentuMethod*) { UseSlotSkill(self, 4); }

void Game_HeroBase_ReturnToIdle(Hero* self, const ZentuMethod*) { BackToIdle(self); }
void Game_HeroBase_ResetForResult_Int32(Hero* self, int32_t mode_, const ZentuMethod*) { ResetPose(self, mode_); }
void Game_HeroBase_PlaySkillAnimation(Hero* self, const ZentuMethod*) { StartSkillAnimation(self); }
void Game_HeroBase_RegisterHit(Hero* self, const ZentuMethod*) { CountHit(self); }
void Game_HeroBase_OnHurt(Hero* self, const ZentuMethod*) { HurtReaction(self); }
void Game_HeroBase_DimScreen_Boolean(Hero* self, bool undim_, const ZentuMethod*)
{
    ScreenOf(self)->FadeSkillOverlay(undim_);
}
void Game_HeroBase_ShowHitEffectKind6(Hero* self, const ZentuMethod*) { Effect(self, 6); }
void Game_HeroBase_HideSkillPanel(Hero* self, const ZentuMethod*) { SlideSkillPanel(self, false); }
void Game_HeroBase_ShowSkillPanel(Hero* self, const ZentuMethod*) { SlideSkillPanel(self, true); }
void Game_HeroBase_OnAnimationEvent_Int32(Hero* self, int32_t kind_, const ZentuMethod*)
{
    AnimationEvent(self, kind_);
}
void Game_HeroBase_Say_String_Single(Hero* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}
void Game_HeroBase_SayFor_String_Single(Hero* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}
void Game_HeroBase_ShowSpeech_String_Single(Hero* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    Say(self, text_, seconds_);
}
void Game_HeroBase_Speak_String_Single(Hero* self, ManagedString* text_, float seconds_, const ZentuMethod*)
{
    self->ShowSpeech(text_, seconds_);
}

// The base's action coroutines are empty: one frame, then the end.
#define HERO_EMPTY_COROUTINE(Iterator)                                                                                 \
    bool Iterator##_MoveNext(Iterator##_t* it, const ZentuMethod*)                                                     \
    {                                                                                                                  \
        return it->m_State == 0 ? zentu::gen::Yield(it, 1, nullptr) : zentu::gen::Finish(it);                          \
    }

HERO_EMPTY_COROUTINE(Game_HeroBase_U3CAttackInputU3Ec_Iterator)
HERO_EMPTY_COROUTINE(Game_HeroBase_U3CAttackStep1U3Ec_Iterator)
HERO_EMPTY_COROUTINE(Game_HeroBase_U3CFollowUpAttackU3Ec_Iterator)
HERO_EMPTY_COROUTINE(Game_HeroBase_U3CAttackStep2U3Ec_Iterator)
HERO_EMPTY_COROUTINE(Game_HeroBase_U3CAttackStep3U3Ec_Iterator)
HERO_EMPTY_COROUTINE(Game_HeroBase_U3CJumpU3Ec_Iterator)
HERO_EMPTY_COROUTINE(Game_HeroBase_U3CDashU3Ec_Iterator)

bool Game_HeroBase_U3CShowSpeechBubbleU3Ec_Iterator_MoveNext(Game_HeroBase_U3CShowSpeechBubbleU3Ec_Iterator_t* it,
                                                             const ZentuMethod*)
{
    return RunStep(it, [it](Hero* self, int32_t& state, ManagedObject*& wait)
                   { return SpeechBubbleStep(self, it->seconds, state, wait); });
}

bool Game_HeroBase_U3CShowHitEffectU3Ec_Iterator_MoveNext(Game_HeroBase_U3CShowHitEffectU3Ec_Iterator_t* it,
                                                          const ZentuMethod*)
{
    return RunStep(it, [it](Hero* self, int32_t& state, ManagedObject*& wait)
                   { return HitEffectStep(self, it->kind, state, wait); });
}

void Game_AnimationEventRelay_ctor(Game::AnimationEventRelay* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The hero controller is found once, on the battle manager object, when the first event comes.
void Game_AnimationEventRelay_OnAnimationEvent_Int32(Game::AnimationEventRelay* self, int32_t kind_, const ZentuMethod*)
{
    if (self->hero == nullptr)
    {
        GameObject* manager = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
        if (manager != nullptr)
            self->hero = Component<Game::HeroBase>(manager);
    }
    if (self->hero != nullptr)
        self->hero->OnAnimationEvent(kind_);
}

// The on-screen controls' codes, as the control relay passes them: the attack, the jump, the dash and the
// four skills; an unknown code is logged the first time and ignored.
void Game_HeroBase_HandleControl_Int32(Game::HeroBase* self, int32_t code_, const ZentuMethod*)
{
    namespace controls = game::hero_controls;
    switch (code_)
    {
    case controls::kAttack:
        self->StartAttack();
        return;
    case controls::kJump:
        self->StartJump();
        return;
    case controls::kDash:
        self->StartDash();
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
                {game::Text("HeroBase: unknown control code "), game::Decimal(code_), game::Text(", ignored")}));
        }
    }
}

// The speech bubble kept where the player reads it (HeroActions.h's ShowBubble and PlaceBubble): its frame fitted
// to its line, and every frame while it shows, its frame moved inside the screen by a margin and below the HUD
// at the screen's top, whatever the hero does under it (a skill's jump carried it over the bars and off the top;
// an opening line said at the screen's side ran past its edge).
namespace panel_layer
{
// The camera that draws a layer's panels (PanelBodies.cpp).
ui::Camera* DrawCameraFor(int32_t layer);
} // namespace panel_layer

namespace hero
{
namespace
{
using ui::Camera;
using ui::Panel;
using ui::Widget;

struct BubbleBox
{
    float x0, y0, x1, y1;
};

// The frame's size in bubble units as laid out (content/battle/scene.txt), its middle 80 out and 90 up from the
// bubble's origin; its side towards the hero stays where it is when a longer line widens it.
constexpr float kBubbleFrameWidth = 220.0f;
constexpr float kBubbleFrameHeight = 60.0f;
constexpr float kBubbleFrameX = 80.0f;
constexpr float kBubbleFrameY = 90.0f;
// The room the line keeps from the frame's sides, and the widest frame: a longer line is shrunk to fit it.
constexpr float kBubbleLinePadding = 16.0f;
constexpr float kBubbleWidestFrame = 460.0f;
// The margin the frame keeps from the screen's edges and from the HUD, a share of the screen's height.
constexpr float kBubbleMarginShare = 0.025f;

bool BubbleUnderRoot(Transform* t, Transform* root)
{
    for (; t != nullptr; t = ui::ParentOf(t))
        if (ui::Same(t, root))
            return true;
    return false;
}

// The screen rectangle (pixels, y down) of a widget's drawn geometry through a camera; false for none.
bool BubbleScreenBox(Widget* w, Camera* cam, float screenHeight, BubbleBox& out)
{
    Game::ItemListVector3* positions = w->geometry == nullptr ? nullptr : w->geometry->positions;
    if (positions == nullptr || positions->size == 0)
        return false;
    Transform* t = TransformOf(w);
    out = BubbleBox{1e9f, 1e9f, -1e9f, -1e9f};
    for (int32_t k = 0; k < positions->size; ++k)
    {
        const V3 world = ui::TransformPoint(t, ui::At<V3>(reinterpret_cast<ui::ManagedArray*>(positions->buffer), k));
        const V3 s = cam->WorldToScreenPoint(world);
        out.x0 = std::min(out.x0, s.x), out.x1 = std::max(out.x1, s.x);
        out.y0 = std::min(out.y0, screenHeight - s.y), out.y1 = std::max(out.y1, screenHeight - s.y);
    }
    return true;
}

// The battle UI's rectangles: the shown widgets of the battle UI root's panels that lie on the screen, wholly in
// its top half (the HUD: the bars, the portraits, the clock and gold, the badges and the buttons beside them)
// or wholly in its bottom half (the controls: the joystick and the buttons).
std::vector<BubbleBox> BubbleHudBoxes(GameObject* uiRoot, float width, float height)
{
    std::vector<BubbleBox> boxes;
    auto* all = Statics_Game_Panel()->allPanels;
    if (all == nullptr || !game::Alive(uiRoot))
        return boxes;
    Transform* root = TransformOf(uiRoot);
    for (int32_t i = 0; i < ui::Count(all); ++i)
    {
        Panel* p = ui::Item(all, i);
        if (!game::Alive(p) || !ui::ActiveBehaviour(p) || !BubbleUnderRoot(TransformOf(p), root))
            continue;
        Camera* cam = panel_layer::DrawCameraFor(ui::LayerOf(GameObjectOf(p)));
        if (!game::Alive(cam))
            continue;
        for (int32_t j = 0; j < ui::Count(p->widgets); ++j)
        {
            Widget* w = ui::Item(p->widgets, j);
            if (!game::Alive(w) || w->panel != p || !ui::ActiveBehaviour(w) || !w->isVisible() ||
                w->effectiveAlpha <= 0.05f)
                continue;
            BubbleBox b;
            if (!BubbleScreenBox(w, cam, height, b) || b.x1 <= 0.0f || b.x0 >= width || b.y1 <= 0.0f ||
                b.y0 >= height || (b.y1 > 0.5f * height && b.y0 < 0.5f * height))
                continue;
            boxes.push_back(b);
        }
    }
    return boxes;
}
} // namespace

void FitBubbleFrame(GameObject* bubble, float dir)
{
    GameObject* labelObject = ChildAt(bubble, game::roles::kSpeechLabelChild);
    GameObject* frameObject = game::FindChild(bubble, game::roles::kSpeechFrameChild);
    auto* label = Component<Game::UILabel>(labelObject);
    if (label == nullptr || frameObject == nullptr)
        return;
    auto* frame = Component<Game::Widget>(frameObject);
    const float line = label->measuredSize().x;
    const float width = std::clamp(line + 2.0f * kBubbleLinePadding, kBubbleFrameWidth, kBubbleWidestFrame);
    const float shrink = line + 2.0f * kBubbleLinePadding > kBubbleWidestFrame
                             ? (kBubbleWidestFrame - 2.0f * kBubbleLinePadding) / line
                             : 1.0f;
    const float middle = kBubbleFrameX + (width - kBubbleFrameWidth) / 2.0f;
    if (frame != nullptr)
        frame->set_width(static_cast<int32_t>(width + 0.5f));
    game::SetLocalPosition(frameObject, V3{middle, kBubbleFrameY, 0.0f});
    game::SetLocalPosition(labelObject, V3{middle, kBubbleFrameY, 0.0f});
    TransformOf(labelObject)->set_localScale(V3{dir * shrink, shrink, 1.0f});
}

void KeepBubbleClear(GameObject* bubble, GameObject* uiRoot, GameObject* cameraObject)
{
    Camera* cam = game::Alive(cameraObject) ? Component<VornaEngine::Camera>(cameraObject) : nullptr;
    GameObject* frameObject = game::FindChild(bubble, game::roles::kSpeechFrameChild);
    auto* frame = frameObject == nullptr ? nullptr : Component<Game::Widget>(frameObject);
    if (!game::Alive(cam) || frame == nullptr)
        return;
    const float width = static_cast<float>(ui::ScreenWidth()), height = static_cast<float>(ui::ScreenHeight());
    if (width <= 0.0f || height <= 0.0f)
        return;
    // The frame's corners as laid out (its middle and width in the bubble's units), on the screen.
    Transform* t = TransformOf(bubble);
    const V3 middle = game::LocalPosition(frameObject);
    const float half = static_cast<float>(frame->width()) / 2.0f;
    BubbleBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (float dx : {-half, half})
        for (float dy : {-kBubbleFrameHeight / 2.0f, kBubbleFrameHeight / 2.0f})
        {
            const V3 world = ui::TransformPoint(t, V3{middle.x + dx, middle.y + dy, 0.0f});
            const V3 s = cam->WorldToScreenPoint(world);
            box.x0 = std::min(box.x0, s.x), box.x1 = std::max(box.x1, s.x);
            box.y0 = std::min(box.y0, height - s.y), box.y1 = std::max(box.y1, height - s.y);
        }
    const float margin = kBubbleMarginShare * height;
    float shiftX = 0.0f, shiftY = 0.0f;
    if (box.x0 < margin)
        shiftX = margin - box.x0;
    else if (box.x1 > width - margin)
        shiftX = width - margin - box.x1;
    // Below every HUD rectangle in the frame's columns (with the margin), and never above the screen's top; above
    // the controls in those columns where it can be below the HUD as well.
    float top = margin, bottom = height - margin;
    for (const BubbleBox& b : BubbleHudBoxes(uiRoot, width, height))
        if (b.x0 < box.x1 + shiftX + margin && b.x1 > box.x0 + shiftX - margin)
        {
            if (b.y1 <= 0.5f * height)
                top = std::max(top, b.y1 + margin);
            else
                bottom = std::min(bottom, b.y0 - margin);
        }
    if (box.y0 < top)
        shiftY = top - box.y0;
    else if (box.y1 > bottom)
        shiftY = std::max(top - box.y0, bottom - box.y1);
    if (box.y1 + shiftY > height - margin)
        shiftY = height - margin - box.y1;
    if (shiftX == 0.0f && shiftY == 0.0f)
        return;
    // The shift in pixels taken to the bubble's depth in the world (y up there).
    const V3 at = game::WorldPosition(bubble);
    const V3 s = cam->WorldToScreenPoint(at);
    const V3 moved = cam->ScreenToWorldPoint(V3{s.x + shiftX, s.y - shiftY, s.z});
    game::SetWorldPosition(bubble, moved);
}
} // namespace hero
