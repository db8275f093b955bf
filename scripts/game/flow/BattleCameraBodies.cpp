// Game.BattleCameraRig: the battle cameras' follow, zoom, depth and shake, frame by frame.
//
// Rules kept: the look-ahead point is 4.2 ahead facing right, 3.5 facing left (the hero's body flip flag), kept
// inside the stage's limits; the right limit is taken again from the stage director while it lies left of the left
// one (the director may lay its first section out after the rig's start); `ShakeVertical`, `ShakeHorizontal`,
// `WideViewBriefly`, and `ExtendRightLimit` with `LimitPassedRoutine` narrowing once passed. With the partner option
// the companion's offset applies only when a `HeroCompanion` is there.
// On a screen narrower than 4:3 (a portrait window) the view's half width is smaller than the look-ahead and the
// limits' four units: both are held within a share of the half width there, so the hero stays in the picture;
// at 4:3 and wider they are as above.
#include "scripts/game/flow/FlowSupport.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace battle_camera
{

// Game data: the scene's object names and the limit-passed message of the battle screen.
constexpr const char* kCameraAName = game::roles::kMainCameraObject;
constexpr const char* kCameraBName = game::roles::kFarCameraObject;
constexpr const char* kBattleCameraReferenceCameraName = "ReferenceCamera";
constexpr const char* kLimitPassedMessage = "OnLimitPassed";
constexpr const char* kLimitPassedRoutine = "LimitPassedRoutine";

using V3 = VornaEngine::Vector3;
using Transform = VornaEngine::Transform;

float SizeOf(VornaEngine::GameObject* holder) { return game::flow::CameraOn(holder)->orthographicSize(); }

// The view's half width in world units (its half height times the screen's shape), 0 while the screen has no size.
float HalfWidth(float size)
{
    const int32_t width = VornaEngine::Screen::width();
    const int32_t height = VornaEngine::Screen::height();
    return width > 0 && height > 0 ? size * static_cast<float>(width) / static_cast<float>(height) : 0.0f;
}
// The look-ahead kept within 0.63 of the half width (4.2 at 4:3 with the normal size 5) and the limits' margin
// within 0.6 of it (4 there): what a narrower screen takes off them, 0 at 4:3 and wider.
constexpr float kLookAheadShare = 0.63f;
constexpr float kLimitShare = 0.6f;
constexpr float kLimitMargin = 4.0f;
float LookAheadFor(float lookAhead, float halfWidth)
{
    if (halfWidth <= 0.0f)
        return lookAhead;
    const float cap = kLookAheadShare * halfWidth;
    return lookAhead > cap ? cap : (lookAhead < -cap ? -cap : lookAhead);
}
float LimitSlack(float halfWidth)
{
    const float margin = kLimitShare * halfWidth;
    return halfWidth > 0.0f && margin < kLimitMargin ? kLimitMargin - margin : 0.0f;
}
void BattleCameraSetSize(VornaEngine::GameObject* holder, float size)
{
    game::flow::CameraOn(holder)->set_orthographicSize(size);
}

// The shake step of a frame (only while scaled time runs).
void Shake(Game::BattleCameraRig* self, float dt)
{
    Transform* camera = TransformOf(self->cameraA);
    if (!self->shakeVertical && !self->shakeHorizontal)
        return;
    if (self->shakeTime > 0.0f)
    {
        const V3 offset = VornaEngine::Random::insideUnitSphere();
        self->shakePosition =
            V3{self->shakeBase.x + offset.x * self->shakeMagnitude, self->shakeBase.y + offset.y * self->shakeMagnitude,
               self->shakeBase.z + offset.z * self->shakeMagnitude};
        const V3 shown = self->shakeVertical ? V3{self->shakeBase.x, self->shakePosition.y, self->shakeBase.z}
                                             : V3{self->shakePosition.x, self->shakeBase.y, self->shakeBase.z};
        camera->set_localPosition(shown);
        self->shakeTime -= dt * self->shakeDecay;
    }
    if (self->shakeTime <= 0.0f)
    {
        self->shakeTime = 0.0f;
        // A vertical shake settles back on its base; a horizontal one leaves the camera where it is.
        if (self->shakeVertical)
            camera->set_localPosition(self->shakeBase);
    }
}

} // namespace battle_camera

using namespace battle_camera;

void Game_BattleCameraRig_ctor(Game::BattleCameraRig* self, const ZentuMethod*)
{
    self->followSpeed = 2.0f;
    self->shakeMagnitude = 0.7f;
    self->shakeDecay = 2.0f;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

ManagedString* Game_BattleCameraRig_get_CameraAName(const ZentuMethod*) { return Text(kCameraAName); }
ManagedString* Game_BattleCameraRig_get_CameraBName(const ZentuMethod*) { return Text(kCameraBName); }

void Game_BattleCameraRig_Start(Game::BattleCameraRig* self, const ZentuMethod*)
{
    self->battleScreen = Component<Game::BattleScreenController>(self);
    self->stage = Component<Game::StageDirector>(self);
    self->battleState = Component<Game::HeroBase>(self);
    self->partnerOption = Call_VornaEngine_PlayerPrefs_GetInt_String(Statics_Game_GameState()->OptionPrefKey);
    if (self->partnerOption == 1)
        self->partner = Component<Game::HeroCompanion>(self);

    self->player = zentu::gen::NotNull(self->battleScreen)->player->transform();
    self->cameraA = VornaEngine::GameObject::Find(Text(kCameraAName));
    self->cameraB = VornaEngine::GameObject::Find(Text(kCameraBName));

    Game::StageDirector* stage = zentu::gen::NotNull(self->stage);
    self->leftLimit = stage->cameraLeftBound + 4.0f;
    self->rightLimit = stage->rightBound - 4.0f;

    const float reference = SizeOf(VornaEngine::GameObject::Find(Text(kBattleCameraReferenceCameraName)));
    const float own = SizeOf(self->cameraA);
    self->normalSize = reference * own;
    self->zoomedSize = reference * self->normalSize - 1.0f;
}

void Game_BattleCameraRig_Update(Game::BattleCameraRig* self, const ZentuMethod*)
{
    const float dt = VornaEngine::Time::deltaTime();
    const V3 playerAt = self->player->position();

    // 0. The stage director may lay out its first section after this rig's start (the two starts run in
    // either order): a right limit left of the left one is the unlaid stage's, taken again from the stage.
    if (!self->limitPending && self->rightLimit < self->leftLimit && self->stage != nullptr)
        self->rightLimit = self->stage->rightBound - 4.0f;

    // 1. The pushed right limit takes over once the player reaches the old one.
    if (self->limitPending && playerAt.x >= self->rightLimit)
    {
        self->rightLimit = self->pendingLimit - 3.0f;
        self->limitPending = false;
        // The player's right bound is the hero's own: without it the hero could not walk into the next section.
        zentu::gen::NotNull(self->battleState)->rightBound = self->pendingLimit;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(kLimitPassedRoutine));
    }

    // 2. Narrowing towards 5.
    const float size = SizeOf(self->cameraA);
    if (size > 5.0f && self->narrowing)
        BattleCameraSetSize(self->cameraA, size - 5.0f * dt);

    // 3, 4. Stopped (the screen holds the camera for its opening and its pans, or the second stop flag), or
    // widening towards 7.04: nothing else this frame.
    Game::BattleScreenController* screen = zentu::gen::NotNull(self->battleScreen);
    if (screen->cameraHold || screen->stopFlagB)
        return;
    if (self->widening)
    {
        const float current = SizeOf(self->cameraA);
        if (current < 7.04f)
        {
            BattleCameraSetSize(self->cameraA, current + 2.0f * dt);
            return;
        }
    }

    // 5-9. The offsets towards the look-ahead point.
    // The hero the battle screen plays (the one on this object), its body sprite and so its facing: taken
    // each frame, since the screen links the hero and the hero finds its body in their own starts.
    if (screen->hero != nullptr)
        self->battleState = screen->hero;
    Game::HeroBase* hero = zentu::gen::NotNull(self->battleState);
    self->facingSource = hero->bodySprite;
    // Judged at the normal size, so a zoom does not change how far ahead a 4:3 view looks.
    const float halfWidth = HalfWidth(self->normalSize > 0.0f ? self->normalSize : size);
    self->lookAhead = LookAheadFor(zentu::gen::NotNull(self->facingSource)->Flip ? -3.5f : 4.2f, halfWidth);
    // A narrow view follows the hero nearer the stage's ends, so the hero at an end stays in it.
    const float slack = LimitSlack(halfWidth);
    const float leftLimit = self->leftLimit - slack;
    const float rightLimit = self->rightLimit + slack;
    Transform* a = TransformOf(self->cameraA);
    Transform* b = TransformOf(self->cameraB);
    self->localXA = a->localPosition().x;
    const V3 atA = a->position();
    const V3 atB = b->position();
    self->dxA = playerAt.x + self->lookAhead - atA.x;
    self->dxB = playerAt.x + self->lookAhead - atB.x;
    self->dyA = playerAt.y - 0.6f - atA.y;
    self->dyB = playerAt.y - 0.6f - atB.y - 150.0f;
    // The companion's facing, its body's flip flag as the hero's; a battle without a companion on the
    // rig's object (or a companion without its body yet) follows the hero alone.
    if (self->partnerOption == 1 && self->partner != nullptr && self->partner->bodySprite != nullptr)
        self->dxA += self->partner->bodySprite->Flip ? -4.0f : 4.0f;
    if (self->localXA < leftLimit && playerAt.x < leftLimit)
        self->dxA = self->dxB = 0.0f;
    if (self->localXA > rightLimit && playerAt.x > rightLimit)
        self->dxA = self->dxB = 0.0f;

    // 10, 11. Follow.
    if (!self->forwardOnly || self->dxA > 0.0f)
        Call_VornaEngine_Transform_Translate_Single_Single_Single(a, self->dxA * dt * self->followSpeed,
                                                                  self->dyA * dt * self->followSpeed, 0.0f);
    if (!self->forwardOnly || self->dxB > 0.0f)
        Call_VornaEngine_Transform_Translate_Single_Single_Single(b, self->dxB * dt * self->followSpeed,
                                                                  self->dyB * dt * 1.7f, 0.0f);

    // 12. Zoom, judged by the size read before narrowing.
    // The hero's two zoom flags: a skill's animation playing, a skill's close-up.
    if (hero->skillAnimPlaying || hero->closeUp)
    {
        self->zoomedIn = true;
        if (size > self->zoomedSize)
            BattleCameraSetSize(self->cameraA, SizeOf(self->cameraA) - 2.0f * dt);
    }
    else
    {
        self->zoomedIn = false;
        if (size < self->normalSize)
            BattleCameraSetSize(self->cameraA, SizeOf(self->cameraA) + dt);
    }

    // 13. The second camera's depth follows the zoom.
    V3 depth = b->localPosition();
    if (self->zoomedIn && depth.z > -35.0f)
    {
        self->followSpeed = 4.5f;
        depth.z -= 12.0f * dt;
        b->set_localPosition(depth);
    }
    else if (!self->zoomedIn && depth.z < -33.0f)
    {
        self->followSpeed = 1.7f;
        depth.z += dt;
        b->set_localPosition(depth);
    }

    // 14. Shake; a paused battle does not shake.
    if (VornaEngine::Time::timeScale() > 0.0f)
        Shake(self, dt);
}

void Game_BattleCameraRig_ExtendRightLimit_Single(Game::BattleCameraRig* self, float limit_, const ZentuMethod*)
{
    // The "go on" marker is shown where the stage has one.
    if (VornaEngine::GameObject* marker = zentu::gen::NotNull(self->stage)->goOnMarker; marker != nullptr)
        marker->SetActive(true);
    self->pendingLimit = limit_;
    self->limitPending = true;
}

bool Game_BattleCameraRig_U3CShakeVerticalU3Ec_Iterator_MoveNext(
    Game_BattleCameraRig_U3CShakeVerticalU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Game::BattleCameraRig* rig = self->m_This;
    ZENTU_ITERATOR(self);
    {
        rig->shakeTime = 10.0f;
        rig->shakeMagnitude = 0.3f;
        rig->shakeDecay = 2.0f;
        rig->shakeVertical = true;
        const V3 local = TransformOf(rig->cameraA)->localPosition();
        rig->shakeBase = V3{local.x, -0.6f, local.z};
    }
    ZENTU_YIELD(Wait(self->seconds));
    rig->shakeVertical = false;
    ZENTU_ITERATOR_END();
}

bool Game_BattleCameraRig_U3CShakeHorizontalU3Ec_Iterator_MoveNext(
    Game_BattleCameraRig_U3CShakeHorizontalU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Game::BattleCameraRig* rig = self->m_This;
    ZENTU_ITERATOR(self);
    if (rig->shakeVertical)
        ZENTU_YIELD_BREAK();
    rig->shakeTime = 5.0f;
    rig->shakeMagnitude = 0.12f;
    rig->shakeDecay = 2.0f;
    rig->shakeHorizontal = true;
    rig->shakeBase = TransformOf(rig->cameraA)->localPosition();
    ZENTU_YIELD(Wait(self->seconds));
    rig->shakeHorizontal = false;
    ZENTU_ITERATOR_END();
}

bool Game_BattleCameraRig_U3CWideViewBrieflyU3Ec_Iterator_MoveNext(
    Game_BattleCameraRig_U3CWideViewBrieflyU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    self->m_This->widening = true;
    ZENTU_YIELD(Wait(6.0f));
    self->m_This->widening = false;
    ZENTU_ITERATOR_END();
}

bool Game_BattleCameraRig_U3CLimitPassedRoutineU3Ec_Iterator_MoveNext(
    Game_BattleCameraRig_U3CLimitPassedRoutineU3Ec_Iterator_t* self, const ZentuMethod*)
{
    Game::BattleCameraRig* rig = self->m_This;
    ZENTU_ITERATOR(self);
    ZENTU_YIELD(Wait(1.0f));
    {
        Game::StageDirector* stage = zentu::gen::NotNull(rig->stage);
        if (stage->goOnMarker != nullptr)
            stage->goOnMarker->SetActive(false);
        if (!stage->continueFlag)
            ZENTU_YIELD_BREAK();
        Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(rig->battleScreen),
                                                      Text(kLimitPassedMessage));
        rig->narrowing = true;
    }
    ZENTU_YIELD(Wait(3.0f));
    rig->narrowing = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// ---- the battle screen's limit-passed message ----

// The battle screen has the message so that the rig's send finds a receiver; the screen does nothing with it.
void Game_BattleScreenController_OnLimitPassed(Game::BattleScreenController*, const ZentuMethod*) {}
