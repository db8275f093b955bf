// The one attack of a family-B enemy type as a shape: the skeleton every type follows (the gate on the running
// battle, the attack flag, the kind attack animation, the attack time, the recovery) with the recurring
// variants the types pick: the facing lock, the back-step, the close attack below a limit, the attack time by
// kind, a move in the middle of the attack, a coroutine started after it and the tag of the first body part.
// A type's attack coroutine hands its iterator and its shape to MinorAttackMoveNext; the moves the types make
// during their attacks (lunge, leap, dash, step, slide, throw, shot) are the helpers below. A type whose attack
// runs through several moves and sounds writes its own steps with the same words: the gate, the kind attack,
// the close attack, the tags, the sounds, the recovery and the tail (MinorRecoverSteps).
#pragma once

#include <initializer_list>

#include "scripts/game/enemies/EnemySupport.h"

namespace minor_enemy_attack
{
using zentu::vm::ManagedString;
using MinorStep = void (*)(Game::MinorEnemyBase*);

constexpr float kAnyDistance = 3.0e38f;

struct MinorAttackShape
{
    // The wait of the kind attack animation.
    float attackTime = 0.0f;
    // The facing stays as it is from the animation to the recovery.
    bool facingLock = false;
    // Above 0: closer than this, the enemy first steps back to this distance from the hero.
    float backStepTo = 0.0f;
    // Above 0: closer than this, the close attack replaces the kind animation (cross-faded over
    // `closeFade`, waited for `closeTime`).
    float closeLimit = 0.0f;
    float closeFade = 0.2f;
    float closeTime = 0.0f;
    // Above 0: closer than this, the kind attack waits `nearTime` instead of `attackTime`.
    float nearLimit = 0.0f;
    float nearTime = 0.0f;
    // Above 0: an enemy of the second kind name waits this instead of `attackTime` after its kind animation.
    float secondKindTime = 0.0f;
    // The attack ends at once when one already runs.
    bool endsIfAttacking = false;
    // Above 0 for one of the three kind names: the attack time of that kind; an enemy of another kind (or of a
    // kind whose time is 0) does
    // not animate (or, with `animatesAnyKind`, starts its animation and leaves it at once) and recovers at once.
    float kindTimes[3] = {0.0f, 0.0f, 0.0f};
    bool byKind = false;
    bool animatesAnyKind = false;
    // The first body part is tagged at the animation: the kind `guardRuleKind` by the guard rule, the others
    // with the attack tag.
    bool tagsFirstPart = false;
    int32_t guardRuleKind = 0;
    // A move in the middle of the kind attack while the hero is closer than `midStepBelow` (kAnyDistance: at
    // every distance): after
    // `midStepAfter` the move runs, then the attack waits `midStepThen`.
    MinorStep midStep = nullptr;
    float midStepBelow = 0.0f;
    float midStepAfter = 0.0f;
    float midStepThen = 0.0f;
    // A coroutine of the enemy started by name after the kind attack's time, `followUpWait` before the idle,
    // then `followUpRest` more before the recovery time.
    const char* followUp = nullptr;
    float followUpWait = 0.0f;
    float followUpRest = 0.0f;
};

// The kind attack parameter: the prefix followed by the enemy's kind text.
inline ManagedString* MinorKindAttackParameter(Game::MinorEnemyBase* self)
{
    return game::Concat({game::Text(game::roles::kKindAttackPrefix), self->kindName});
}

// The place of the enemy's kind text among `names` (the first that equals it), -1 when none does.
inline int32_t MinorKindAmong(Game::MinorEnemyBase* self, std::initializer_list<const char*> names)
{
    int32_t i = 0;
    for (const char* name : names)
    {
        if (enemy_support::EnemyNameIs(self->kindName, name))
            return i;
        ++i;
    }
    return -1;
}
// 0, 1 or 2 when the enemy's kind text is the first, second or third kind name; -1 otherwise.
inline int32_t MinorKindIndex(Game::MinorEnemyBase* self)
{
    return MinorKindAmong(self,
                          {game::roles::kFirstKindName, game::roles::kSecondKindName, game::roles::kThirdKindName});
}

// The attack's gate: only in the running battle, and (for the types that run one attack at a time) not while
// one runs. An attack that passes it is under way: the attack flag is up.
inline bool MinorAttackBegins(Game::MinorEnemyBase* self, bool oneAtATime)
{
    if (!enemy_support::EnemyBattleRunning(self->battleScreen) || (oneAtATime && self->isAttacking))
        return false;
    self->isAttacking = true;
    return true;
}
inline void MinorPlayKindAttack(Game::MinorEnemyBase* self) { self->PlayAnim(MinorKindAttackParameter(self)); }
// The close attack: every animator bool off, then a cross-fade to `state` over `fade` seconds.
inline void MinorCloseAttack(Game::MinorEnemyBase* self, const char* state, float fade)
{
    self->PlayAnim(game::Text(game::roles::kNoParameter));
    Call_VornaEngine_Animator_CrossFade_String_Single(zentu::gen::NotNull(self->animator), game::Text(state), fade);
}
// Turns an animator bool off (the ones the base's PlayAnim does not clear).
inline void MinorClearParameter(Game::MinorEnemyBase* self, const char* parameter)
{
    zentu::gen::NotNull(self->animator)->SetBool(game::Text(parameter), false);
}
// An attack sound, scheduled `delay` seconds ahead.
inline void MinorAttackSound(const char* sound, float delay) { enemy_support::EnemyPlaySound(sound, delay); }

// Stops the type's attack coroutine (the types' StopAttack); `unlock` also frees the facing.
inline void MinorStopAttackCoroutine(Game::MinorEnemyBase* self, bool unlock = false)
{
    Call_VornaEngine_MonoBehaviour_StopCoroutine_String(self, game::Text(game::roles::kFamilyBAttackCoroutine));
    if (unlock)
        self->facingLocked = false;
}

inline bool MinorFlip(Game::MinorEnemyBase* self)
{
    return zentu::gen::NotNull(enemy_support::EnemyMirrorOf(self->mirror))->Flip;
}
inline void MinorSetFlip(Game::MinorEnemyBase* self, bool flip)
{
    zentu::gen::NotNull(enemy_support::EnemyMirrorOf(self->mirror))->Flip = flip;
}

// The lunge: `distance` toward the facing.
inline void MinorLunge(Game::MinorEnemyBase* self, float distance, const char* ease, float seconds)
{
    if (self->isDead)
        return;
    enemy_support::EnemyTweenX(self->selfObject, false,
                               MinorFlip(self) ? self->selfX + distance : self->selfX - distance, ease, seconds);
}
// The leap onto the hero's x, turned toward it first.
inline void MinorLeapToHero(Game::MinorEnemyBase* self, float seconds)
{
    if (self->isDead)
        return;
    MinorSetFlip(self, self->selfX <= self->heroX);
    enemy_support::EnemyTweenX(self->selfObject, false, self->heroX, game::roles::kLeapEase, seconds);
}
// The dash to 10 beyond the hero on the enemy's own side.
inline void MinorRetreatDash(Game::MinorEnemyBase* self)
{
    if (self->isDead)
        return;
    enemy_support::EnemyTweenX(self->selfObject, false,
                               self->selfX <= self->heroX ? self->heroX - 10.0f : self->heroX + 10.0f,
                               game::roles::kLeapEase, 0.5f);
}
// A step of `distance` toward the hero over `seconds`, turned toward it (when `steps` holds; the caller's
// distance rule).
inline void MinorStepTowardHero(Game::MinorEnemyBase* self, bool steps, float distance, float seconds)
{
    if (!steps)
        return;
    const bool right = !(self->heroX < self->selfX);
    MinorSetFlip(self, right);
    enemy_support::EnemyTweenX(self->selfObject, false, right ? self->selfX + distance : self->selfX - distance,
                               game::roles::kKnockBackEase, seconds);
}
// A slide by `amount` along the facing (a negative amount slides away from it).
inline void MinorSlideAlongFacing(Game::MinorEnemyBase* self, float amount, const char* ease, float seconds)
{
    enemy_support::EnemyTweenX(self->selfObject, true, MinorFlip(self) ? amount : -amount, ease, seconds);
}

// A throw: a copy of `templ` made at the origin without rotation and set free of any parent; `place` puts it
// (its position and scale), then it is shown, pushed by (600 toward the facing, 200, 0) and destroyed after 2 s.
// A copy of `templ` made at the origin without rotation and set free of any parent (null when the copy is no
// game object, and none made by a dead enemy).
inline VornaEngine::GameObject* MinorFreeCopy(Game::MinorEnemyBase* self, VornaEngine::GameObject* templ)
{
    using namespace enemy_support;
    if (self->isDead)
        return nullptr;
    auto* made = Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
        zentu::gen::NotNull(templ), V3{0.0f, 0.0f, 0.0f}, VornaEngine::Quaternion::identity());
    auto* copy = Cast<GameObject>(made);
    if (copy != nullptr)
        TransformOf(copy)->set_parent(nullptr);
    return copy;
}

template <typename Place>
void MinorThrow(Game::MinorEnemyBase* self, VornaEngine::GameObject* templ, Place place)
{
    using namespace enemy_support;
    GameObject* shot = MinorFreeCopy(self, templ);
    if (shot == nullptr)
        return;
    place(TransformOf(shot));
    shot->SetActive(true);
    const bool flip = MinorFlip(self);
    Call_VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3(
        zentu::gen::NotNull(Component<VornaEngine::Rigidbody>(shot)), V3{flip ? 600.0f : -600.0f, 200.0f, 0.0f});
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(zentu::gen::Upcast<VornaEngine::Object>(shot), 2.0f);
}

// A copy put where its template is (in the world), at `scale`.
inline void MinorPlaceAtTemplate(VornaEngine::Transform* at, VornaEngine::GameObject* templ, enemy_support::V3 scale)
{
    at->set_position(game::TransformOf(templ)->position());
    at->set_localScale(scale);
}
// A throw of a copy of `templ` placed where the template is, at the scale `scale` on every axis.
inline void MinorThrowAtTemplate(Game::MinorEnemyBase* self, VornaEngine::GameObject* templ, float scale)
{
    MinorThrow(self, templ,
               [templ, scale](VornaEngine::Transform* at) {
                   MinorPlaceAtTemplate(at, templ, enemy_support::V3{scale, scale, scale});
               });
}

// A shot that flies by a tween: a free copy of `templ` where the template is, at `scale`, named as the enemy's
// body parts (so the hero takes it as this enemy's attack); `aim` turns it, shows it and answers the x it
// flies to, at local y -1 over 0.4 s; it is destroyed 0.42 s after the throw.
template <typename Aim>
void MinorTweenedShot(Game::MinorEnemyBase* self, VornaEngine::GameObject* templ, enemy_support::V3 scale, Aim aim)
{
    using namespace enemy_support;
    GameObject* shot = MinorFreeCopy(self, templ);
    if (shot == nullptr)
        return;
    VornaEngine::Transform* at = TransformOf(shot);
    MinorPlaceAtTemplate(at, templ, scale);
    zentu::gen::Upcast<VornaEngine::Object>(shot)->set_name(
        EnemyPrefixed(game::roles::kEnemyBodyPartPrefix, self->enemyId));
    const float x = aim(shot, at);
    EnemyTweenXY(shot, x, -1.0f, game::roles::kFirstEase, 0.4f);
    Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(zentu::gen::Upcast<VornaEngine::Object>(shot), 0.42f);
}

// The recovery and the tail as a sub-sequence of an iterator written as steps: idle, then `seconds`, the
// attack flag dropped, one frame (ZENTU_YIELD_FROM(MinorRecoverSteps, self, seconds)).
inline bool MinorRecoverSteps(zentu::gen::SubSteps* sub, Game::MinorEnemyBase* self, float seconds)
{
    ZENTU_ITERATOR(sub);
    self->PlayAnim(game::Text(game::roles::kIdleParameter));
    ZENTU_YIELD(game::Wait(seconds));
    self->isAttacking = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}
// The recovery of a shape: the facing freed first when the shape locks it.
inline bool MinorShapeRecoverSteps(zentu::gen::SubSteps* sub, Game::MinorEnemyBase* self, const MinorAttackShape& shape)
{
    if (sub->m_State == 0 && shape.facingLock)
        self->facingLocked = false;
    return MinorRecoverSteps(sub, self, self->attackRecoverTime);
}

// The first body part's tag: by the guard rule it keeps the enemy's own attack tag unless that is the
// guard-sensitive tag while the hero's timed skill holds it (then the plain attack tag); otherwise the attack tag.
inline void MinorTagFirstPart(Game::MinorEnemyBase* self, bool guardRule)
{
    using namespace game;
    ManagedString* tag = Text(roles::kAttackTag);
    if (guardRule)
    {
        Game::HeroBase* hero = enemy_support::EnemyHeroOf(self->hero);
        const bool held = hero != nullptr && hero->guardState != nullptr && hero->guardState->actionLock;
        if (!(enemy_support::EnemyNameIs(self->attackTagA, roles::kGuardSensitiveAttackTag) && held))
            tag = self->attackTagA;
    }
    ElementsOf<VornaEngine::GameObject*>(zentu::gen::NotNull(self->bodyParts))[0]->set_tag(tag);
}

// The attack's start by kind: the wait of the enemy's kind, or a negative one when it recovers at once (the
// kind without a time of its own; the facing locked and the kind attack played first unless the shape plays
// none for it).
inline float MinorStartKindAttack(Game::MinorEnemyBase* self, const MinorAttackShape& shape)
{
    int32_t kind = MinorKindIndex(self);
    if (kind >= 0 && shape.kindTimes[kind] <= 0.0f)
        kind = -1;
    if (kind < 0 && !shape.animatesAnyKind)
        return -1.0f;
    MinorPlayKindAttack(self);
    if (shape.facingLock)
        self->facingLocked = true;
    if (kind < 0)
        return -1.0f;
    if (shape.tagsFirstPart)
        MinorTagFirstPart(self, kind == shape.guardRuleKind);
    return shape.kindTimes[kind];
}
// The attack's start of a shape not by kind: the kind attack (locked when the shape locks), the step back from
// a hero too near; the wait before the next step.
inline float MinorStartPlainAttack(Game::MinorEnemyBase* self, const MinorAttackShape& shape)
{
    MinorPlayKindAttack(self);
    if (shape.facingLock)
        self->facingLocked = true;
    // Away from the hero: left when the enemy faces right (the hero at or to its right).
    if (shape.backStepTo > 0.0f && self->heroDistance < shape.backStepTo)
        MinorSlideAlongFacing(self, self->heroDistance - shape.backStepTo, game::roles::kKnockBackEase, 0.3f);
    if (shape.midStep != nullptr && self->heroDistance < shape.midStepBelow)
        return shape.midStepAfter;
    float time = shape.attackTime;
    if (shape.nearLimit > 0.0f && self->heroDistance < shape.nearLimit)
        time = shape.nearTime;
    if (shape.secondKindTime > 0.0f && MinorKindIndex(self) == 1)
        time = shape.secondKindTime;
    return time;
}

// The attack of a shape: the gate; the close attack, the kind's wait or the plain one (with the middle move or
// the follow-up coroutine, its idle and the recover time after it); the recovery.
template <typename It>
bool MinorAttackMoveNext(It* it, const MinorAttackShape& shape)
{
    using namespace game;
    Game::MinorEnemyBase* self = it->m_This;
    ZENTU_ITERATOR(it);
    // Outside the running battle the attack ends without touching a flag.
    if (!MinorAttackBegins(self, shape.endsIfAttacking))
        ZENTU_YIELD_BREAK();
    if (shape.closeLimit > 0.0f && self->heroDistance < shape.closeLimit)
    {
        MinorCloseAttack(self, roles::kEnemyCloseAttackState, shape.closeFade);
        ZENTU_YIELD(Wait(shape.closeTime));
    }
    else if (shape.byKind)
    {
        if (float wait; (wait = MinorStartKindAttack(self, shape)) >= 0.0f)
            ZENTU_YIELD(Wait(wait));
    }
    else if (shape.midStep != nullptr && self->heroDistance < shape.midStepBelow)
    {
        ZENTU_YIELD(Wait(MinorStartPlainAttack(self, shape)));
        shape.midStep(self);
        ZENTU_YIELD(Wait(shape.midStepThen));
    }
    else
    {
        ZENTU_YIELD(Wait(MinorStartPlainAttack(self, shape)));
        if (shape.followUp != nullptr)
        {
            Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(shape.followUp));
            ZENTU_YIELD(Wait(shape.followUpWait));
            self->PlayAnim(Text(roles::kIdleParameter));
            ZENTU_YIELD(Wait(shape.followUpRest));
            ZENTU_YIELD(Wait(self->attackRecoverTime));
            self->isAttacking = false;
            ZENTU_YIELD(nullptr);
            ZENTU_YIELD_BREAK();
        }
    }
    ZENTU_YIELD_FROM(MinorShapeRecoverSteps, self, shape);
    ZENTU_ITERATOR_END();
}
} // namespace minor_enemy_attack

// A type's StopAttack (only the attack stopped, or the facing freed too) and its attack coroutine over its shape.
#define MINOR_STOP(n)                                                                                                  \
    void Game_MinorEnemyType##n##_StopAttack(Game_MinorEnemyType##n##_t* self, const zentu::vm::ZentuMethod*)          \
    {                                                                                                                  \
        minor_enemy_attack::MinorStopAttackCoroutine(self);                                                            \
    }
#define MINOR_STOP_UNLOCKS(n)                                                                                          \
    void Game_MinorEnemyType##n##_StopAttack(Game_MinorEnemyType##n##_t* self, const zentu::vm::ZentuMethod*)          \
    {                                                                                                                  \
        minor_enemy_attack::MinorStopAttackCoroutine(self, true);                                                      \
    }
// The head of a type's attack coroutine written as steps of its own.
#define MINOR_OWN_STEPS(n)                                                                                             \
    bool Game_MinorEnemyType##n##_U3CKindAttackU3Ec_Iterator_MoveNext(                                                 \
        Game_MinorEnemyType##n##_U3CKindAttackU3Ec_Iterator_t* it, const zentu::vm::ZentuMethod*)
#define MINOR_ATTACK(n, shapeValue)                                                                                    \
    MINOR_OWN_STEPS(n)                                                                                                 \
    {                                                                                                                  \
        static const minor_enemy_attack::MinorAttackShape shape = shapeValue;                                          \
        return minor_enemy_attack::MinorAttackMoveNext(it, shape);                                                     \
    }
