// Helpers the heroes' bodies share (HeroBaseBodies.cpp, HeroTypeBodies.cpp, HeroTypeABodies.cpp; the field
// helpers also serve the versus AI hero, AiHeroBodies.cpp, whose fields have the same names): finding
// children, the body's Animator and transform, sounds, tweens of the body, starting and stopping the action
// coroutines by name, and the hero's whole code, written once over the hero's class: the hero base (with
// its types) and the standalone hero have the same fields, so one template body serves both, and the few
// places where they differ are the overloads below (each calls the class's own operation).
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

namespace hero
{
using namespace game::objects;
using game::ChildAt;
using Hero = Game::HeroBase;
using Standalone = Game::HeroTypeA;
using Rival = Game::HeroTypeD;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using V3 = VornaEngine::Vector3;
using zentu::vm::ManagedObject;

// The equipment slot whose item gives the skills and the skill props' icons: slot 1, the weapon.
constexpr const char* kWeaponSlotKey = "1";
// The equipped weapon's owned row, whose first four values are the four skill ids of the slots (the player's
// hero takes its skills from it, and a versus battle's set-up gives them to the opponent); null when the
// equipped weapon has no owned row.
inline zentu::vm::ManagedArray* WeaponSkillRow()
{
    const int32_t weapon = Game::GameState::FindIntInTableKind4(game::Text(kWeaponSlotKey));
    const int32_t serial = Game::GameState::FindSerialInTableKind4(game::Text(kWeaponSlotKey));
    return Game::TableQuery::FindTableKind1Row(weapon, serial);
}
// The saved skill colour the hero's effects, the skill props and the skill buttons' frames take: white
// until the game state saves one.
inline VornaEngine::Color EffectColour() { return Game::GameState::GetSkillColor(); }

inline ManagedObject* HeroComponent(GameObject* o, int32_t type)
{
    return zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(o)->GetComponent(game::TypeObjectOf(type)));
}

template <typename H>
bool FacesLeft(H* self)
{
    return zentu::gen::NotNull(self->bodySprite)->Flip;
}

// A copy of the prefab under the resources' path (a missing prefab raises the null-reference error).
GameObject* Instantiated(const char* prefabPath);
// The colour on the material of the effect's visual child.
void TintEffect(GameObject* effect, VornaEngine::Color colour);

// The ten effects copied from their prefabs, in the fields' order, and the strikes' six in the colour.
template <typename H>
void MakeEffects(H* self, VornaEngine::Color colour)
{
    self->effectKind1Right = Instantiated(game::roles::kEffect1RightPrefab);
    self->effectKind1Left = Instantiated(game::roles::kEffect1LeftPrefab);
    self->effectKind10Right = Instantiated(game::roles::kEffect10RightPrefab);
    self->effectKind10Left = Instantiated(game::roles::kEffect10LeftPrefab);
    self->effectKind2Right = Instantiated(game::roles::kEffect2RightPrefab);
    self->effectKind2Left = Instantiated(game::roles::kEffect2LeftPrefab);
    self->effectKind4 = Instantiated(game::roles::kEffect4Prefab);
    self->effectKind5 = Instantiated(game::roles::kKind5Prefab);
    self->effectKind6 = Instantiated(game::roles::kEffect6Prefab);
    self->effectSpare = Instantiated(game::roles::kEffectSparePrefab);
    for (GameObject* effect : {self->effectKind1Right, self->effectKind1Left, self->effectKind10Right,
                               self->effectKind10Left, self->effectKind2Right, self->effectKind2Left})
        TintEffect(effect, colour);
}

// The body's parts every hero finds: the body sprite child's Animator and sprite rig (the child returned).
template <typename H>
GameObject* FindBodyParts(H* self)
{
    GameObject* bodySprite = ChildAt(self->body, game::roles::kBodySpriteChild);
    self->bodyAnimator = Component<VornaEngine::Animator>(bodySprite);
    self->bodySprite = Component<Game::SpriteRigController>(bodySprite);
    return bodySprite;
}
// The speech bubble: a copy of the template under the UI root, on the given object.
template <typename H>
void MakeSpeechBubble(H* self, GameObject* on)
{
    GameObject* bubbleTemplate = ChildAt(self->uiRoot, game::roles::kSpeechBubbleChild);
    self->speechBubble = IsInst_VornaEngine_GameObject(
        zentu::gen::Upcast<ManagedObject>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(bubbleTemplate)));
    TransformOf(zentu::gen::NotNull(self->speechBubble))->set_parent(TransformOf(on));
}
// The finished battle's frame: the camera zooms in by 3 a second while its size is 3.2 or more (it stops just
// under), and slow motion wears off by 3 a second up to full speed and no further (a battle that goes on,
// after a revive, does not run fast).
void ZoomInAfterBattle(GameObject* cameraObject, float dt);

// The speech bubble's line: a running bubble is stopped first, then the bubble coroutine shows the text.
template <typename H>
void Say(H* self, zentu::vm::ManagedString* text, float seconds)
{
    if (self->speechBubble != nullptr && self->speechBubble->activeInHierarchy())
        StopCoroutineNamed(self, game::roles::kSpeechBubbleCoroutine);
    self->speechText = text;
    StartCoroutineNamed(self, game::roles::kSpeechBubbleCoroutine, game::BoxFloat(seconds));
}

// The bubble's place and size are laid out in a 25th of a stage unit (the design units the enemies' roots
// carry).
constexpr float kBubbleDesignUnit = 0.04f;
// On a screen narrower than 16:9 the HUD fills the top from side to side and reaches further down (the bars'
// name lines, the side buttons, the clock's and gold's rows below the bars, down to 76 of the UI's 640 units
// above the middle on 4:3): there the bubble's origin stands kBubbleNarrowDrop design units lower, so that a
// standing hero's bubble shows beside its legs, below all of them and above the skill buttons. (At the head
// it lay on the skill points' bar and its name line, or on the clock.) The origin stands a stage unit out from
// the body and a unit up, or a unit down on a narrower screen: where the bubble was drawn while its panel's
// place was snapped to whole stage units (half a unit lower it lay on an enemy's bar in front of the hero).
constexpr float kBubbleNarrowDrop = 50.0f;
constexpr float kBubbleRestX = 25.0f;
constexpr float kBubbleRestY = 25.0f;
inline bool BubbleScreenNarrow()
{
    const float width = static_cast<float>(VornaEngine::Screen::width());
    const float height = static_cast<float>(VornaEngine::Screen::height());
    return height > 0.0f && width / height < 1.7f;
}
inline float BubbleRestY()
{
    return (kBubbleRestY - (BubbleScreenNarrow() ? kBubbleNarrowDrop : 0.0f)) * kBubbleDesignUnit;
}

// The bubble's frame widened to its line (a line too long for the widest frame shrunk to it), the line's
// mirror undone by dir (HeroBaseBodies.cpp).
void FitBubbleFrame(GameObject* bubble, float dir);
// The bubble's frame moved, where it lies past the screen's edges or on the HUD, inside the screen by a margin
// and below the HUD's rectangles in its columns (HeroBaseBodies.cpp).
void KeepBubbleClear(GameObject* bubble, GameObject* uiRoot, GameObject* cameraObject);

// The bubble at its place beside the body, on the side its scale mirrors it to, then kept clear of the
// screen's edges and the HUD: each frame while it shows, so that it stays readable while the body moves.
template <typename H>
void PlaceBubble(H* self)
{
    Transform* bubble = TransformOf(self->speechBubble);
    const float dir = bubble->localScale().x < 0.0f ? -1.0f : 1.0f;
    bubble->set_localPosition(V3{dir * kBubbleRestX * kBubbleDesignUnit, BubbleRestY(), -0.34f * kBubbleDesignUnit});
    KeepBubbleClear(self->speechBubble, self->uiRoot, self->cameraObject);
}

// The speech bubble shown: mirrored to the side of the body towards the camera's centre, its text readable.
template <typename H>
void ShowBubble(H* self)
{
    GameObject* labelObject = ChildAt(self->speechBubble, game::roles::kSpeechLabelChild);
    auto* label = Component<Game::UILabel>(labelObject);
    const float dir = LocalPosition(self->cameraObject).x > LocalPosition(self->body).x ? 1.0f : -1.0f;
    // The heroes' bodies stand in stage units, so the bubble's design units are taken down to those: laid out
    // in the body's own units the bubble's frame spread 75 units wide over the whole view as a pale band.
    Transform* bubble = TransformOf(self->speechBubble);
    bubble->set_localScale(V3{dir * 0.34f * kBubbleDesignUnit, 0.34f * kBubbleDesignUnit, 1.0f});
    label->set_text(self->speechText);
    FitBubbleFrame(self->speechBubble, dir);
    game::SetShown(self->speechBubble, true);
    PlaceBubble(self);
}

// The effect object of a kind for the hero's facing and the name of its visual child (kind 5 a new copy,
// kept as effectKind5); null for a kind that shows nothing.
template <typename H>
GameObject* EffectOfKind(H* self, int32_t kind, const char*& visualChild)
{
    const bool left = FacesLeft(self);
    visualChild = game::roles::kEffectVisualChild;
    switch (kind)
    {
    case 1:
        return left ? self->effectKind1Left : self->effectKind1Right;
    case 2:
        return left ? self->effectKind2Left : self->effectKind2Right;
    case 4:
        visualChild = game::roles::kKind4VisualChild;
        return self->effectKind4;
    case 5:
        visualChild = game::roles::kKind5VisualChild;
        self->effectKind5 = Instantiated(game::roles::kKind5Prefab);
        return self->effectKind5;
    case 6:
        visualChild = game::roles::kKind6VisualChild;
        return self->effectKind6;
    case 10:
        return left ? self->effectKind10Left : self->effectKind10Right;
    default:
        return nullptr;
    }
}

// The dash's distance: to the bound ahead, 7 units at most; none when the body is beyond that bound already
// (blockedByBound then set).
template <typename H>
float DashDistance(H* self)
{
    const float x = LocalPosition(self->body).x;
    if (FacesLeft(self))
    {
        self->blockedByBound = x < self->leftBound;
        return self->blockedByBound ? 0.0f : std::max(self->leftBound - x, -7.0f);
    }
    self->blockedByBound = x > self->rightBound;
    return self->blockedByBound ? 0.0f : std::min(self->rightBound - x, 7.0f);
}

// The jump movers' arcs (the player's hero moves the screen's player object, the AI hero its own).
inline void ArcJump(Game::PlayerJumpArc* mover, float dx, float dy, float seconds) { mover->Jump(dx, dy, seconds); }
inline void ArcJump(Game::RiderJumpArc* mover, float dx, float dy, float seconds) { mover->Jump(dx, dy, seconds); }

// A sound effect at the origin with the manager's default volume and pitch.
void PlaySound(const char* name);
// Tween moves of an object by one local coordinate (the x or y key), with an ease when given.
void TweenLocal(GameObject* o, bool by, const char* axis, float value, float seconds, const char* ease);
void TweenShotTo(GameObject* shot, float x, float y);

template <typename H>
Game::BattleScreenController* ScreenOf(H* self)
{
    return zentu::gen::NotNull(self->battleScreen);
}
template <typename H>
bool Frozen(H* self)
{
    return self->health != nullptr && self->health->frozen;
}
template <typename H>
bool SkillBusy(H* self)
{
    return self->skill1Busy || self->skill2Busy || self->skill3Busy || self->skill4Busy;
}
template <typename H>
VornaEngine::Animator* BodyAnimator(H* self)
{
    return zentu::gen::NotNull(self->bodyAnimator);
}
template <typename H>
void SetBool(H* self, const char* parameter, bool value)
{
    BodyAnimator(self)->SetBool(game::Text(parameter), value);
}
template <typename H>
void SetAnimatorSpeed(H* self, float speed)
{
    BodyAnimator(self)->set_speed(speed);
}
template <typename H>
void CrossFade(H* self, int32_t state, float seconds)
{
    Call_VornaEngine_Animator_CrossFade_Int32_Single(BodyAnimator(self), state, seconds);
}
template <typename H>
void PlayState(H* self, int32_t state)
{
    Call_VornaEngine_Animator_Play_Int32_Int32_Single(BodyAnimator(self), state, 0, 0.0f);
}
// Names the strike box for the hit it now carries. The box is an always-present trigger, and an enemy takes a
// hit only as something enters it: an enemy that already stands inside the box (one that walked in while the
// hero stood idle, or one a strike's lunge reached) would never be entered again. So a strike's hit (every
// name but the default one, which the animation events give between strikes) renews the box's contacts: the
// collider goes off and on, a new shape that the next physics step finds entering every enemy it overlaps.
template <typename H>
void SetHitName(H* self, const char* hit)
{
    GameObject* box = zentu::gen::NotNull(self->hitbox);
    box->set_name(game::Text(hit));
    if (std::strcmp(hit, game::roles::kDefaultHit) == 0)
        return;
    if (VornaEngine::Collider* collider = Component<VornaEngine::Collider>(box))
    {
        collider->set_enabled(false);
        collider->set_enabled(true);
    }
}
// Starts one of the hero's effects by kind (the hit effect coroutine).
inline void Effect(void* self, int32_t kind)
{
    StartCoroutineNamed(self, game::roles::kHitEffectCoroutine, game::BoxInt(kind));
}
// The sign of the move input as one of three lunges: right, left or none.
template <typename H>
float ByInput(H* self, float amount)
{
    return self->moveInput > 0.0f ? amount : (self->moveInput < 0.0f ? -amount : 0.0f);
}

// A skill slot's button, overlay, skill id, cool-down, cool-down clock and busy flag, for a slot of 1 to 4.
template <typename H>
GameObject* SlotButton(H* self, int slot)
{
    GameObject* buttons[] = {self->skillButton1, self->skillButton2, self->skillButton3, self->skillButton4};
    return buttons[slot - 1];
}
template <typename H>
Game::AtlasSprite* SlotOverlay(H* self, int slot)
{
    Game::AtlasSprite* overlays[] = {self->skill1Overlay, self->skill2Overlay, self->skill3Overlay,
                                     self->skill4Overlay};
    return overlays[slot - 1];
}
template <typename H>
int32_t& SlotSkillId(H* self, int slot)
{
    int32_t* ids[] = {&self->skill1Id, &self->skill2Id, &self->skill3Id, &self->skill4Id};
    return *ids[slot - 1];
}
template <typename H>
float& SlotCoolDown(H* self, int slot)
{
    float* values[] = {&self->skill1CoolDown, &self->skill2CoolDown, &self->skill3CoolDown, &self->skill4CoolDown};
    return *values[slot - 1];
}
template <typename H>
float& SlotElapsed(H* self, int slot)
{
    float* values[] = {&self->skill1Elapsed, &self->skill2Elapsed, &self->skill3Elapsed, &self->skill4Elapsed};
    return *values[slot - 1];
}
template <typename H>
bool& SlotBusy(H* self, int slot)
{
    bool* flags[] = {&self->skill1Busy, &self->skill2Busy, &self->skill3Busy, &self->skill4Busy};
    return *flags[slot - 1];
}

// The operations a body calls on its own hero, by the hero's class (a hero type is its hero base here).
inline void HeroUpdateFacing(Hero* self) { self->UpdateFacing(); }
inline void HeroUpdateFacing(Standalone* self) { self->UpdateFacing(); }
inline void HeroUpdateFacing(Rival* self) { self->UpdateFacing(); }
inline void HeroReturnToIdle(Hero* self) { self->ReturnToIdle(); }
inline void HeroReturnToIdle(Standalone* self) { self->ReturnToIdle(); }
inline void HeroReturnToIdle(Rival* self) { self->ReturnToIdle(); }
inline void HeroSay(Hero* self, zentu::vm::ManagedString* text, float seconds) { self->Say(text, seconds); }
inline void HeroSay(Standalone* self, zentu::vm::ManagedString* text, float seconds) { self->Say(text, seconds); }
inline void HeroSay(Rival* self, zentu::vm::ManagedString* text, float seconds) { self->Say(text, seconds); }
inline bool HeroInState(Hero* self, int32_t hash) { return self->IsInAnimatorState(hash); }
inline bool HeroInState(Standalone* self, int32_t hash) { return self->IsInAnimatorState(hash); }
inline void HeroPlaySkillAnimation(Hero* self) { self->PlaySkillAnimation(); }
inline void HeroPlaySkillAnimation(Standalone* self) { self->PlaySkillAnimation(); }
inline void HeroSetupSkillSlots(Hero* self) { self->SetupSkillSlots(); }
inline void HeroSetupSkillSlots(Standalone* self) { self->SetupSkillSlots(); }
inline void HeroStartDash(Hero* self) { self->StartDash(); }
inline void HeroStartDash(Standalone* self) { self->StartDash(); }
inline void HeroStartJump(Hero* self) { self->StartJump(); }
inline void HeroStartJump(Standalone* self) { self->StartJump(); }
void HeroUseSkill(Hero* self, int slot);
void HeroUseSkill(Standalone* self, int slot);
// The attack key: the hero base starts its attack input by name with the charge 0, the standalone hero
// starts its own attack-input coroutine.
void HeroAttackKey(Hero* self);
void HeroAttackKey(Standalone* self);
// The facing the input asks for: kept by the hero base; the standalone hero has no such field.
inline void HeroFaceInput(Hero* self, bool left) { self->faceLeftInput = left; }
inline void HeroFaceInput(Standalone*, bool) {}
// The hero the skill spawner a hero adds plays for: the hero base itself; for the standalone hero, the hero
// base on its object, none when there is none.
inline Hero* SpawnerHero(Hero* self) { return self; }
Hero* SpawnerHero(Standalone* self);
// The standalone hero's own ways: its finish pose is a cross-fade without the idle bool, and its result
// reset falls back to the ground with the rise-and-dash ease.
constexpr bool IsStandalone(const Hero*) { return false; }
constexpr bool IsStandalone(const Standalone*) { return true; }

// The body's animation events 1 to 6, the same for both heroes: 1 readies the skill animation's launch (6
// along the facing with input, 5 up) and stops a jump; 2 launches; 3 stops the arc with the skill sound; 4
// falls back to the ground; 5 and 6 show their effects with their sounds.
template <typename H>
void MotionEvent(H* self, int32_t kind)
{
    using namespace game;
    switch (kind)
    {
    case 1:
        self->launchX = 0.0f;
        self->launchY = 5.0f;
        if (self->jumping)
        {
            StopCoroutineNamed(self, roles::kJumpCoroutine);
            zentu::gen::NotNull(self->jumpMover)->active = false;
            self->jumping = false;
        }
        if (self->moveInput != 0.0f && !self->blockedByBound)
            self->launchX = FacesLeft(self) ? -6.0f : 6.0f;
        break;
    case 2:
        ArcJump(self->jumpMover, self->launchX, LocalPosition(self->body).y + self->launchY, 0.18f);
        break;
    case 3:
        zentu::gen::NotNull(self->jumpMover)->active = false;
        PlaySound(roles::kSkillStartSound);
        break;
    case 4:
        TweenLocal(self->body, false, roles::kTweenYKey, 0.0f, 0.2f, roles::kFallEase);
        break;
    case 5:
        Effect(self, 10);
        PlaySound(roles::kHeavyStrikeSound);
        break;
    case 6:
        Effect(self, 4);
        PlaySound(roles::kEvent6Sound);
        break;
    default:
        break;
    }
}

// The body's animation events 0 to 7 of every hero (the player's hero base, the standalone hero and the
// versus AI hero): the player's heroes first name the strike box with the default hit and name it for the
// strike again at 7; the AI hero's skill animation starts at 0.
template <typename H>
void AnimationEvent(H* self, int32_t kind)
{
    using namespace game;
    constexpr bool rival = std::is_same_v<H, Rival>;
    if constexpr (!rival)
        SetHitName(self, roles::kDefaultHit);
    switch (kind)
    {
    case 0:
        if constexpr (rival)
            self->skillAnimPlaying = true;
        HeroUpdateFacing(self);
        SetHitName(self, roles::kStrikeHit);
        HeroSay(self, Localized(roles::kEvent0LineKey), 1.5f);
        self->comboStreak = 0;
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        MotionEvent(self, kind);
        break;
    case 7:
        SetShown(zentu::gen::NotNull(self->comboBadge), false);
        self->comboReady = false;
        self->skillAnimPlaying = false;
        if constexpr (!rival)
            SetHitName(self, roles::kStrikeHit);
        if (self->attackStep2Queued)
            StartCoroutineNamed(self, roles::kSecondAttackCoroutine);
        else if (self->attackStep3Queued)
            StartCoroutineNamed(self, roles::kThirdAttackCoroutine);
        else
            HeroReturnToIdle(self);
        break;
    default:
        break;
    }
}

// The hero's code over its class (HeroBaseBodies.cpp, for the hero base and the standalone hero): the
// start-up and the skill slots, the per-frame update, a skill press, the return to idle and the reset for
// the result, the skill animation, the combo counter, the hit reaction, the skill panel's slide.
template <typename H>
void StartUp(H* self);
template <typename H>
void SetUpSkillSlots(H* self);
template <typename H>
void FrameUpdate(H* self);
template <typename H>
void UseSlotSkill(H* self, int slot);
template <typename H>
void BackToIdle(H* self);
template <typename H>
void ResetPose(H* self, int32_t mode);
template <typename H>
void StartSkillAnimation(H* self);
template <typename H>
void CountHit(H* self);
template <typename H>
void HurtReaction(H* self);
template <typename H>
void SlideSkillPanel(H* self, bool show);
template <typename H>
bool InAnimatorState(H* self, int32_t stateHash)
{
    VornaEngine::AnimatorStateInfo info = BodyAnimator(self)->GetCurrentAnimatorStateInfo(0);
    return info.nameHash() == stateHash;
}
template <typename H>
void FaceTheInput(H* self)
{
    if (self->moveInput != 0.0f)
        zentu::gen::NotNull(self->bodySprite)->Flip = self->moveInput < 0.0f;
}

// Stops the running strikes by name (each only when its flag is set), clearing the flags as the jump, the
// dash and the hit reaction do.
template <typename H>
void StopStrikes(H* self);

// The coroutines' steps: one step at its state, true while it goes on; `wait` receives the object to yield
// (a wait, or none for one frame). The jump and the dash (HeroBaseBodies.cpp), the speech bubble and the hit
// effect; the melee combo's input and four strikes (HeroTypeBodies.cpp).
template <typename H>
bool JumpStep(H* self, int32_t& state, ManagedObject*& wait);
template <typename H>
bool DashStep(H* self, int32_t& state, ManagedObject*& wait);
template <typename H>
bool SpeechBubbleStep(H* self, float& seconds, int32_t& state, ManagedObject*& wait);
template <typename H>
bool HitEffectStep(H* self, int32_t kind, int32_t& state, ManagedObject*& wait);
template <typename H>
bool ComboInputStep(H* self, int32_t& state, ManagedObject*& wait);
template <typename H>
bool FirstStrikeStep(H* self, int32_t& state, ManagedObject*& wait);
template <typename H>
bool FollowUpStrikeStep(H* self, int32_t& state, ManagedObject*& wait);
template <typename H>
bool SecondStrikeStep(H* self, int32_t& state, ManagedObject*& wait);
template <typename H>
bool ThirdStrikeStep(H* self, int32_t& state, ManagedObject*& wait);

// Runs a coroutine step on a generated iterator: yields what the step asks, or finishes. The step gets the
// iterator's hero (a hero type's iterator passes its hero base).
template <typename Iterator, typename StepFn>
bool RunStep(Iterator* it, StepFn step)
{
    int32_t state = it->m_State;
    ManagedObject* wait = nullptr;
    if (state < 0 || !step(it->m_This, state, wait))
        return zentu::gen::Finish(it);
    return zentu::gen::Yield(it, state, wait);
}
} // namespace hero
