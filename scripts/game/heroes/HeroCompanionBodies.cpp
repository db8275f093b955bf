// Game.HeroCompanion: the hero's small flying companion in the battle scene. It hovers at the anchor beside
// the hero on its facing side (or on the side of its target), picks the nearest-first target in its
// distance band (bosses before enemies), and attacks it when its timers are due: the attack animations call
// `Shoot` (a flying object of the stage director's fourth pool, aimed from the muzzle), `ShowAttackEffect`
// and `EndAttack` by name. The second attack runs once the saved bonus counter has reached the game
// state's threshold. Outside the battle scene it does nothing.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{
using Companion = Game::HeroCompanion;
using GameObject = VornaEngine::GameObject;
using Transform = VornaEngine::Transform;
using V3 = VornaEngine::Vector3;

// Idle and run are chosen anew in each battle-scene update from whether the hero moves. The attack
// states persist until `EndAttack` or the battle's end puts the companion back to idle.
enum CompanionState : int32_t
{
    kIdle = 0,
    kRun = 1,
    kFirstAttack = 2,
    kSecondAttack = 3,
};

// These four distances are measured to the follow point, which is an anchor's position, not to the
// target itself. The attack values are larger, so an attacking companion holds its place unless
// the anchor is more than 2 or 4 units away.
constexpr float kIdleStopDistance = 0.4f;
constexpr float kTargetStopDistance = 1.0f;
constexpr float kFirstAttackStopDistance = 2.0f;
constexpr float kSecondAttackStopDistance = 4.0f;
constexpr float kGroundHeight = 0.1f;
constexpr float kTrailDelay = 0.02f;
constexpr int32_t kWorldSpace = 0; // TransformSpace.World

bool InBattleScene()
{
    return Call_System_String_op_Equality_String_String(VornaEngine::Application::loadedLevelName(),
                                                        Text(roles::kBattleScene));
}

void FaceLeft(Companion* self, bool left) { zentu::gen::NotNull(self->bodySprite)->Flip = left; }
bool FacingLeft(Companion* self) { return zentu::gen::NotNull(self->bodySprite)->Flip; }

// A target that exists and has not taken the defeated tag.
bool ValidTarget(GameObject* target) { return Alive(target) && !target->CompareTag(Text(roles::kDefeatedEnemyTag)); }
// The distance is taken from the companion, not the hero, and both limits are exclusive: with
// limits 1 and 6, an object at exactly 6 is outside.
bool InBand(Companion* self, GameObject* o)
{
    const float d = VornaEngine::Vector3::Distance(WorldPosition(o), WorldPosition(self));
    const Game_GameState_StaticFields* s = Statics_Game_GameState();
    return d > s->companionMinDistance && d < s->companionMaxDistance;
}
// The first object of the tag (in the engine's order) inside the band, or null.
GameObject* FirstInBand(Companion* self, const char* tag)
{
    ManagedArray* found = VornaEngine::GameObject::FindGameObjectsWithTag(Text(tag));
    const int32_t count = found == nullptr ? 0 : static_cast<int32_t>(found->length);
    for (int32_t i = 0; i < count; ++i)
        if (GameObject* o = At<GameObject*>(found, i); Alive(o) && InBand(self, o))
            return o;
    return nullptr;
}

// All three flags are written together so that a flag from the previous state cannot linger; the
// callers raise at most one of them.
void SetStateBools(Companion* self, bool run, bool first, bool second)
{
    VornaEngine::Animator* animator = zentu::gen::NotNull(self->animator);
    animator->SetBool(Text(roles::kRunParameter), run);
    animator->SetBool(Text(roles::kFirstAttackParameter), first);
    animator->SetBool(Text(roles::kSecondAttackParameter), second);
}

// The anchor on the target's side; turning to it unless the facing is kept.
void FollowTargetSide(Companion* self, bool keepFacing)
{
    // Callers check the target first, as its position is read here unconditionally. A target at
    // the same x counts as being on the right.
    const bool left = WorldPosition(self->target).x < WorldPosition(self).x;
    if (!keepFacing)
        FaceLeft(self, left);
    // The anchor's position is copied, so this has to run again on later frames to follow a moving
    // anchor. A shot also reads this point to decide its launch side.
    self->followPoint = WorldPosition(left ? self->leftAnchor : self->rightAnchor);
}
// The anchor on the side the hero faces, turning that way.
void FollowHeroSide(Companion* self)
{
    const bool left = zentu::gen::NotNull(self->hero)->faceLeftInput;
    FaceLeft(self, left);
    self->followPoint = WorldPosition(left ? self->leftAnchor : self->rightAnchor);
}
// Towards the follow point, in world space, until within the threshold; an attack near the ground keeps
// its height.
void MoveToFollowPoint(Companion* self, bool attacking, float threshold)
{
    const V3 at = WorldPosition(self);
    if (VornaEngine::Vector3::Distance(self->followPoint, at) <= threshold)
        return;
    // Normalizing makes the speed independent of the distance. With an offset of (3, 4, 0), speed
    // 10 and a frame of 0.02 s, the direction is (0.6, 0.8, 0) and the step is 0.12 across and
    // 0.16 up. Depth counts in the distance but is not changed by the move.
    const V3 d = Call_VornaEngine_Vector3_Normalize_VornaEngine_Vector3(
        V3{self->followPoint.x - at.x, self->followPoint.y - at.y, self->followPoint.z - at.z});
    const float dt = VornaEngine::Time::deltaTime();
    const float dx = d.x * self->moveSpeed * dt;
    // At a height of 0.1 or less, an attack drops the vertical step in both directions, so the
    // companion neither sinks further nor rises towards the anchor.
    const float dy = attacking && at.y <= kGroundHeight ? 0.0f : d.y * self->moveSpeed * dt;
    Call_VornaEngine_Transform_Translate_Single_Single_Single_VornaEngine_TransformSpace(TransformOf(self), dx, dy,
                                                                                         0.0f, kWorldSpace);
}

// At most one of the two effects is on, the one on the facing side. Running this at the end of
// each battle-scene update moves the effect across when the companion turns; either object may be
// absent.
void UpdateEffectObjects(Companion* self)
{
    const bool left = self->showEffect && FacingLeft(self);
    const bool right = self->showEffect && !FacingLeft(self);
    if (Alive(self->leftEffect))
        self->leftEffect->SetActive(left);
    if (Alive(self->rightEffect))
        self->rightEffect->SetActive(right);
}

// Runs before `RunStateHandler`, so an attack chosen here starts in the same frame. A timer that
// passes its interval is reported ready one frame later: at 0.99 of a 1 s interval, a 0.02 s frame
// brings it to 1.01, and the next frame sets the ready value.
void UpdateAttackTimers(Companion* self)
{
    const float dt = VornaEngine::Time::deltaTime();
    self->readyAttack = 0;
    if (self->attack1Timer < self->attack1Interval)
        self->attack1Timer += dt;
    else
        self->readyAttack = 1;
    // The second timer stands still while the attack is locked. When both attacks are due, the
    // second overwrites the first.
    if (self->secondAttackUnlocked)
    {
        if (self->attack2Timer < self->attack2Interval)
            self->attack2Timer += dt;
        else
            self->readyAttack = 2;
    }
    // A due second attack may take over from a running first one, but a due first attack does not
    // interrupt the second.
    int32_t next = 0;
    if (self->readyAttack == 2)
        next = kSecondAttack;
    else if (self->readyAttack == 1 && self->state != kSecondAttack)
        next = kFirstAttack;
    else
        return;
    // The target is refreshed only once an attack is due. If none is found, the state stays as it
    // is and the full timer makes the search repeat on the next frame.
    self->FindTarget();
    if (ValidTarget(self->target))
    {
        FollowTargetSide(self, true);
        self->state = next;
    }
}

// Idle and run: follow the target's side (turning to it) or the hero's.
void FollowHandler(Companion* self, bool run)
{
    SetStateBools(self, run, false, false);
    // No search happens here: the companion stays with the target an earlier `FindTarget` left,
    // and goes back to the hero's side once that target is gone or defeated.
    if (ValidTarget(self->target))
    {
        FollowTargetSide(self, false);
        MoveToFollowPoint(self, false, kTargetStopDistance);
    }
    else
    {
        FollowHeroSide(self);
        MoveToFollowPoint(self, false, kIdleStopDistance);
    }
}
void AttackHandler(Companion* self, bool second)
{
    // Losing the target in mid-attack leaves the state and the animator flags alone, so the
    // animation can play on to `EndAttack` while the companion returns to the hero.
    if (!ValidTarget(self->target))
    {
        FollowHeroSide(self);
        MoveToFollowPoint(self, false, kIdleStopDistance);
        return;
    }
    SetStateBools(self, false, !second, second);
    // The facing is kept during an attack; `AimDirection` turns the companion when a shot is
    // aimed. The timer is zeroed on every attacking frame that has a valid target, so the wait for
    // the next attack counts from the end of this one, not from its start.
    FollowTargetSide(self, true);
    (second ? self->attack2Timer : self->attack1Timer) = 0.0f;
    MoveToFollowPoint(self, true, second ? kSecondAttackStopDistance : kFirstAttackStopDistance);
}
void RunStateHandler(Companion* self)
{
    switch (self->state)
    {
    case kFirstAttack:
        AttackHandler(self, false);
        break;
    case kSecondAttack:
        AttackHandler(self, true);
        break;
    default:
        FollowHandler(self, self->state == kRun);
        break;
    }
}

// The last transform of the companion and its children (depth first, the engine's order) with the name.
Transform* LastNamed(Transform* t, ManagedString* name, Transform* found)
{
    // The parent is tested before its children and each match replaces the earlier one, so of two
    // children with the name the later wins. With no match the passed-in value comes back, null
    // from `Start`.
    if (Call_System_String_op_Equality_String_String(t->name(), name))
        found = t;
    const int32_t count = t->childCount();
    for (int32_t i = 0; i < count; ++i)
        found = LastNamed(t->GetChild(i), name, found);
    return found;
}
Transform* Anchor(GameObject* set, const char* name) { return TransformOf(set)->Find(Text(name)); }
} // namespace

void Game_HeroCompanion_Start(Companion* self, const ZentuMethod*)
{
    if (!InBattleScene())
        return;
    // The anchor set and the manager object have to be in the scene before this runs; the battle
    // screen, the stage director and the hero are all read from that one manager.
    self->anchorSet = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kCompanionAnchorSet)));
    GameObject* manager = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->battleScreen = Component<Game::BattleScreenController>(manager);
    self->stageDirector = Component<Game::StageDirector>(manager);
    self->hero = Component<Game::HeroBase>(manager);
    Transform* parent = TransformOf(self)->parent();
    self->parentObject = parent == nullptr ? nullptr : parent->gameObject();
    self->rightAnchor = Anchor(self->anchorSet, roles::kCompanionRightAnchor);
    self->leftAnchor = Anchor(self->anchorSet, roles::kCompanionLeftAnchor);
    self->thirdAnchor = Anchor(self->anchorSet, roles::kCompanionThirdAnchor);
    self->fourthAnchor = Anchor(self->anchorSet, roles::kCompanionFourthAnchor);
    self->leftEffect = FindChild(self, roles::kCompanionLeftEffect);
    self->rightEffect = FindChild(self, roles::kCompanionRightEffect);
    Transform* muzzle = LastNamed(TransformOf(self), Text(roles::kCompanionMuzzle), nullptr);
    self->muzzle = muzzle == nullptr ? nullptr : muzzle->gameObject();
    // Only a starting value: the first update replaces it with idle or run, depending on the hero.
    self->state = kRun;
    GameObject* own = self->gameObject();
    self->animator = Component<VornaEngine::Animator>(own);
    self->bodySprite = Component<Game::SpriteRigController>(own);
    // Read once here, so a counter that changes during the battle has no effect on this companion.
    // A missing entry counts as 0, and reaching the threshold is enough: with a threshold of 5, a
    // counter of 5 unlocks the attack and 4 does not.
    self->secondAttackUnlocked = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kBonusCounterKey), 0) >=
                                 Statics_Game_GameState()->companionUnlockThreshold;
}

void Game_HeroCompanion_Update(Companion* self, const ZentuMethod*)
{
    if (!InBattleScene())
        return;
    // Unset: none, or the empty array a scene's component is loaded with.
    if ((self->shotSlots == nullptr || self->shotSlots->length == 0) && Alive(self->stageDirector))
        self->shotSlots = self->stageDirector->sharedSlotsD;
    // Attack states are left out of this choice; otherwise the hero's movement would cut an attack
    // off after one frame.
    if (self->state == kIdle || self->state == kRun)
        self->state = zentu::gen::NotNull(self->hero)->moving ? kRun : kIdle;
    // After the battle the timers no longer run and any attack state is dropped, but the companion
    // still follows its target or the hero.
    if (zentu::gen::NotNull(self->battleScreen)->battleOver)
    {
        self->state = kIdle;
        FollowHandler(self, false);
    }
    else
    {
        UpdateAttackTimers(self);
        RunStateHandler(self);
    }
    // Last, so that the effect side matches the facing set in this frame.
    UpdateEffectObjects(self);
}

void Game_HeroCompanion_FindTarget(Companion* self, const ZentuMethod*)
{
    // A valid target inside the band is kept even if a boss has come into range since. One that
    // left the band is replaced in the same call, while an inactive one is only cleared, leaving
    // the search to the next call.
    if (ValidTarget(self->target))
    {
        if (!self->target->activeInHierarchy())
        {
            self->target = nullptr;
            return;
        }
        if (InBand(self, self->target))
            return;
        self->target = nullptr;
    }
    // Enemies are searched only when no boss was found. A defeated target stays in the field if
    // nothing replaces it, so test it with `ValidTarget` rather than for null.
    if (!ValidTarget(self->target))
        if (GameObject* boss = FirstInBand(self, roles::kBossTag))
            self->target = boss;
    if (!ValidTarget(self->target))
        if (GameObject* enemy = FirstInBand(self, roles::kEnemyTag))
            self->target = enemy;
}

// This may change both the target and the facing. The result is not normalized: from a muzzle at
// (2, 3, 0) to a target at (-1, 1, 0) it is (-3, -2, 0), and the companion turns left. Without a
// target it is a fixed, slightly downward direction on the facing side.
V3 Game_HeroCompanion_AimDirection(Companion* self, const ZentuMethod*)
{
    self->FindTarget();
    if (ValidTarget(self->target))
    {
        const V3 to = WorldPosition(self->target);
        const V3 from = WorldPosition(self->muzzle);
        const V3 v{to.x - from.x, to.y - from.y, to.z - from.z};
        FaceLeft(self, v.x < 0.0f);
        return v;
    }
    return FacingLeft(self) ? V3{-16.0f, -5.0f, 0.0f} : V3{16.0f, -5.0f, 0.0f};
}

// Steps 1 to 5 of a shot at once: the launch side, the first empty slot (none: nothing is launched), a copy
// of the fourth pool at the muzzle under the companion shot's name, its flight fields; the trail follows.
bool Game_HeroCompanion_U3CShootU3Ec_Iterator_MoveNext(Game_HeroCompanion_U3CShootU3Ec_Iterator_t* it,
                                                       const ZentuMethod*)
{
    // The whole shot happens in the first step, with no wait in between.
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    Companion* self = it->m_This;
    const bool leftSide = self->followPoint.x < WorldPosition(self).x;
    ManagedArray* slots = self->shotSlots;
    const int32_t count = slots == nullptr ? 0 : static_cast<int32_t>(slots->length);
    int32_t slot = -1;
    for (int32_t i = 0; i < count && slot < 0; ++i)
        if (!Alive(At<GameObject*>(slots, i)))
            slot = i;
    // Checked before the pool is asked, so no object is taken that has no slot to be recorded in.
    if (slot < 0)
        return zentu::gen::Finish(it);
    GameObject* shot = zentu::gen::NotNull(self->stageDirector)->sharedPoolD->Take();
    At<GameObject*>(slots, slot) = shot;
    Transform* t = TransformOf(shot);
    // Detached before the scale is set, so that the local scale is also the scale in the world.
    t->set_parent(nullptr);
    t->set_position(WorldPosition(self->muzzle));
    shot->set_name(Text(roles::kCompanionShotHit));
    t->set_localScale(V3{1.2f, 1.2f, 0.7f});
    Game::PoolProjectile* flight = zentu::gen::NotNull(Component<Game::PoolProjectile>(shot));
    flight->launchFlag = leftSide;
    flight->slotIndex = slot;
    flight->slots = slots;
    // Aimed after the launch side was read, because aiming can turn the companion.
    flight->direction = self->AimDirection();
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(self,
                                                                                 self->LightShotTrail(slot, shot));
    return zentu::gen::Finish(it);
}

bool Game_HeroCompanion_U3CLightShotTrailU3Ec_Iterator_MoveNext(Game_HeroCompanion_U3CLightShotTrailU3Ec_Iterator_t* it,
                                                                const ZentuMethod*)
{
    if (it->m_State == 0)
        return zentu::gen::Yield(it, 1, Wait(kTrailDelay));
    if (it->m_State == 1)
    {
        // The slot may have been emptied or given to another shot during the wait, so the trail is
        // lit only if the slot still holds the same living object.
        ManagedArray* slots = it->m_This->shotSlots;
        if (slots != nullptr && it->slot < static_cast<int32_t>(slots->length) &&
            At<GameObject*>(slots, it->slot) == it->shot && Alive(it->shot))
        {
            Transform* trail = zentu::gen::NotNull(TransformOf(it->shot)->Find(Text(roles::kCompanionShotTrailChild)));
            auto* system = Component<VornaEngine::ParticleSystem>(trail->gameObject());
            system->set_enableEmission(true);
        }
    }
    return zentu::gen::Finish(it);
}

void Game_HeroCompanion_ShowAttackEffect(Companion* self, const ZentuMethod*)
{
    // With the target gone, the second attack's flag is lowered and no effect appears.
    if (!Alive(self->target))
    {
        zentu::gen::NotNull(self->animator)->SetBool(Text(roles::kSecondAttackParameter), false);
        return;
    }
    self->showEffect = true;
    UpdateEffectObjects(self);
}

// The animator flags are not touched here; the next update's follow step clears them, and the wait
// for the next attack begins.
void Game_HeroCompanion_EndAttack(Companion* self, const ZentuMethod*)
{
    self->state = kIdle;
    self->showEffect = false;
    UpdateEffectObjects(self);
}

// These two set the state without looking at timers or target; the attack itself is carried out by
// the next update, which falls back to following the hero if there is no valid target.
void Game_HeroCompanion_BeginAttack1(Companion* self, const ZentuMethod*) { self->state = kFirstAttack; }
void Game_HeroCompanion_BeginAttack2(Companion* self, const ZentuMethod*) { self->state = kSecondAttack; }
void Game_HeroCompanion_RecordPosition(Companion* self, const ZentuMethod*)
{
    self->recordedPosition = WorldPosition(self);
}
