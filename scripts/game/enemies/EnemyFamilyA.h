// What every family-A enemy type repeats, written once: the animation switch, the head of the per-frame
// decision, facing and walking, the chase coroutine that keeps running while the decision asks for it, the
// attack coroutines' first steps and tail, the trigger coroutine that turns contacts into hits, and the entry
// into death. A type describes itself in one FamilyAType (its attack parameters, the attack coroutines that
// death stops, what it places after death) and writes only its bands and its attacks' own steps.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

namespace enemy_family_a
{
using Enemy = Game::EnemyBase;
using game::ManagedString;

struct FamilyAType
{
    // The attack parameters in the order PlayAnim clears them (first, second, third where the type has it);
    // a stun or heavy hit does not interrupt an animation that shows one of them.
    const char* const* attackParameters;
    int32_t attackParameterCount;
    // The attack coroutines that death stops, by name.
    const char* const* attackCoroutines;
    int32_t attackCoroutineCount;
    // Called after the death coroutine has started (the types that place their death effect); may be null.
    void (*afterDeath)(Enemy* self);
    // The type's own answer to a stun hit, run before the stun coroutine starts, in place of the hit state (which
    // such a type never plays, neither on a stun nor on a heavy hit); null for the hit-state rule.
    void (*ownStun)(Enemy* self);
    // The death effect's x while the mirror flips (the other side gets its negation), placed at y -4 after the
    // death coroutine has started; 0: the type places none this way.
    float deathEffectFlippedX = 0.0f;
    // Run after the death entry when a hit killed the enemy (not on Die); may be null.
    void (*afterLethalHit)(Enemy* self) = nullptr;
    // A type that guards in place of walking: its guard parameter takes the walk parameter's place in PlayAnim,
    // which then leaves the Animator's speed alone, and while it is on the trigger coroutine ignores every
    // contact. Null for the types that walk.
    const char* guardParameter = nullptr;
};

// The family's parameter and coroutine lists: two attacks (first and second) or three (with the third, started
// by the near attack name).
inline constexpr const char* kTwoParameters[] = {game::roles::kFirstAttackParameter,
                                                 game::roles::kSecondAttackParameter};
inline constexpr const char* kThreeParameters[] = {
    game::roles::kFirstAttackParameter, game::roles::kSecondAttackParameter, game::roles::kThirdAttackParameter};
inline constexpr const char* kTwoCoroutines[] = {game::roles::kFirstAttackCoroutine,
                                                 game::roles::kSecondAttackCoroutine};
inline constexpr const char* kThreeCoroutines[] = {
    game::roles::kFirstAttackCoroutine, game::roles::kSecondAttackCoroutine, game::roles::kNearAttackCoroutine};
inline constexpr FamilyAType kTwoAttacks = {kTwoParameters, 2, kTwoCoroutines, 2, nullptr, nullptr};
inline constexpr FamilyAType kThreeAttacks = {kThreeParameters, 3, kThreeCoroutines, 3, nullptr, nullptr};

// PlayAnim: unless name is the no-parameter sentinel, nothing when its bool is already on; the Animator's
// speed is the walk speed for the walk parameter, else 1; idle, walk, the attack parameters and death off;
// then name on (not the sentinel).
void FaPlayAnim(Enemy* self, ManagedString* name, const FamilyAType& type);
// The type's own PlayAnim (virtual), as the family's code calls it.
void FaAnim(Enemy* self, const char* parameter);

// The battle screen's flags as both families read them (EnemySupport.h): the battle halted and the hits
// ignored, both once the battle is over.
bool FaBattleHalted(Enemy* self);
bool FaHitsIgnored(Enemy* self);

// Start's common part: selfObject and the set-up; false when the set-up refused the enemy (no body found),
// so the type looks up nothing more.
bool FaStartUp(Enemy* self);
// The transform of the named child under an object (a missing child raises the null-reference error).
VornaEngine::Transform* FaChildTransform(VornaEngine::GameObject* under, const char* name);
// The death-effect child of the enemy put at (x, y, 0).
void FaPlaceDeathEffect(Enemy* self, float x, float y);
// The type's own placement: its flipped x (or the negation when the mirror does not flip), y -4.
void FaPlaceTypeDeathEffect(Enemy* self, const FamilyAType& type);
// The mirror's flip flag.
bool FaFlipped(Enemy* self);

// The decision's common head: false when the type's decision is to be skipped this frame (busy, halted,
// stunned); otherwise heroX, selfX and heroDistance are sampled, the bar is shown and (measureBlocked)
// UpdateBlocked has run.
bool FaUpdateHead(Enemy* self, bool measureBlocked = true);
// The flip flag of the mirror: true when the hero stands at or to the right of the enemy.
void FaFaceHero(Enemy* self);
// The same, except while a stun runs (the types whose FaceHero tests the stun).
void FaFaceHeroUnlessStunned(Enemy* self);
// While chasing: the walk toward the hero by the frame's time and the move speed.
void FaWalk(Enemy* self);
// The decision chose to chase: the chase coroutine is started when it is not running, else it is asked for
// one more step; either way isChasing is set.
void FaChase(Enemy* self);

// The chase band of the EnemyType9 shape: chaseFrom <= d <= sightRange, or with both ends open.
enum class ChaseBand
{
    Closed,
    Open
};
// The decision of the EnemyType9 shape, after the head: the hero faced (face), the chase when d lies in the
// chase band from chaseFrom to sightRange, else the attack that pick names for d (null: none, isChasing kept;
// else isChasing off and the attack started), then the walk.
void FaDecideChaseFirst(Enemy* self, float chaseFrom, const char* (*pick)(Enemy* self, float d),
                        void (*face)(Enemy* self), ChaseBand band = ChaseBand::Closed);
// The same with the type's own chase band (inChase of the enemy and d), for bands whose edges compare strictly.
void FaDecideChaseFirst(Enemy* self, bool (*inChase)(Enemy* self, float d), const char* (*pick)(Enemy* self, float d),
                        void (*face)(Enemy* self));

// Where the decision of the EnemyType8 shape faces the hero: first, before the bands; after the walk, always
// or only while no attack runs; or never.
enum class FaFacing
{
    First,
    Always,
    UnlessAttacking,
    Never
};
// The decision of the EnemyType8 shape, after the head: the attack or wait that the bands named (null: none)
// started with isChasing off, else the chase within sight (d <= sightRange, or d < sightRange when
// sightStrict); the walk; the facing.
void FaDecideBandsFirst(Enemy* self, const char* named, FaFacing facing, bool sightStrict = false);
// The attack the bands named, else the wait coroutine while the enemy is blocked, else null.
const char* FaOrWait(Enemy* self, const char* attack);

// +amount when the hero stands at or to the right of the enemy, else -amount.
float FaTowardHero(Enemy* self, float amount);
// The hero faced, and a move onto the hero's x with the first ease over `seconds`.
void FaMoveOntoHero(Enemy* self, float seconds);
// A dash's end: `step` past selfX toward the hero's side, held inside the stage director's left and right bounds.
float FaDashTarget(Enemy* self, float step);
// A dash to FaDashTarget with the dash ease over `seconds`.
void FaDashWithinStage(Enemy* self, float step, float seconds);
// The lunge the types keep for their animation data: nothing once dead; (face: the hero faced first;) a move
// by dx with the first ease over `seconds`.
void FaLunge(Enemy* self, bool face, float dx, float seconds);

// The chase coroutine's step. The EnemyType8 shape clears isAttacking and always walks; the EnemyType9
// shape walks only when no attack runs.
enum class ChaseShape
{
    Always,
    UnlessAttacking
};
bool FaChaseStep(Enemy* self, int32_t state, ChaseShape shape);

// An attack's first steps: the tag of body part 0 (when tag is not null; an empty bodyParts raises the
// index error before anything else changes), isAttacking, the attack parameter.
void FaAttackBegin(Enemy* self, ManagedString* tag, const char* parameter);
// A tag step over every element of bodyParts, in index order (a missing element raises the null-reference error).
void FaTagAllParts(Enemy* self, ManagedString* tag);
// An attack tag of the enemy record, or null when it is the no-tag value (the tag then stays as it is).
ManagedString* FaRecordTag(ManagedString* tag);
// A stun that ends the running attack: the enemy's tweens stopped, the attack coroutines stopped by name, idle.
void FaHaltAttacks(Enemy* self, const char* const* coroutines, int32_t count);
// The attack sound, scheduled with its delay at the manager's default volume and pitch.
void FaAttackSound(const char* sound, float delay);
// A move of the enemy's own object: x key, local true, ease, time (MoveTo, or MoveBy when by is set).
void FaTweenX(Enemy* self, bool by, float x, const char* ease, float seconds);
// The death entry of every type: isDead, the tweens stopped, the death-stop name and the attack coroutines
// stopped, the death parameter, the death coroutine, then the type's own placement. Nothing when already dead.
void FaEnterDeath(Enemy* self, const FamilyAType& type);
// The hit-state rule of a stun and a heavy hit: unless an attack parameter is on, every parameter off and
// the hit state played from its start.
void FaPlayHitState(Enemy* self, const FamilyAType& type);

// One step of the trigger coroutine (OnTriggerEnter). Returns the next state, or -1 when the coroutine ends;
// *wait is the seconds to wait before that state.
int32_t FaTriggerStep(Enemy* self, VornaEngine::Collider* other, int32_t state, const FamilyAType& type, float* wait);

// How an attack's tail faces the hero and how long it recovers: the hero faced before the recovery wait
// (faceBefore) and after it (faceAfter); the wait is `seconds`, or attackRecoverTime when that is negative.
struct FaTail
{
    bool faceBefore = false;
    float seconds = -1.0f;
    bool faceAfter = false;
    // The facing after the wait skipped while a stun runs (the types whose FaceHero tests the stun).
    bool notWhileStunned = false;
};
// The tail that faces the hero after the recovery.
inline constexpr FaTail kFaceAfterTail{false, -1.0f, true};

// The tail every attack ends with, run from state `from`: idle, the recovery wait, isAttacking off, one frame,
// the end; the facing as the tail says.
template <typename It>
bool FaAttackTailWith(It* it, int32_t from, const FaTail& tail)
{
    Enemy* self = it->m_This;
    const int32_t step = it->m_State - from;
    if (step == 0)
    {
        FaAnim(self, game::roles::kIdleParameter);
        if (tail.faceBefore)
            FaFaceHero(self);
        return zentu::gen::Yield(it, from + 1,
                                 game::Wait(tail.seconds < 0.0f ? self->attackRecoverTime : tail.seconds));
    }
    if (step == 1)
    {
        if (tail.faceAfter && !(tail.notWhileStunned && self->isStunned))
            FaFaceHero(self);
        self->isAttacking = false;
        return zentu::gen::Yield(it, from + 2, nullptr);
    }
    return zentu::gen::Finish(it);
}

// The same tail as a sub-sequence of an iterator written as steps: ZENTU_YIELD_FROM(FaAttackTailSteps, self, tail).
inline bool FaAttackTailSteps(zentu::gen::SubSteps* sub, Enemy* self, const FaTail& tail)
{
    ZENTU_ITERATOR(sub);
    FaAnim(self, game::roles::kIdleParameter);
    if (tail.faceBefore)
        FaFaceHero(self);
    ZENTU_YIELD(game::Wait(tail.seconds < 0.0f ? self->attackRecoverTime : tail.seconds));
    if (tail.faceAfter && !(tail.notWhileStunned && self->isStunned))
        FaFaceHero(self);
    self->isAttacking = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// The tail with the recovery wait of the enemy's table (faceAfter: the hero faced after it).
template <typename It>
bool FaAttackTail(It* it, int32_t from, bool faceAfter)
{
    return FaAttackTailWith(it, from, FaTail{false, -1.0f, faceAfter});
}

// One step of an attack: what it does, then the seconds it waits. An attack is its steps in order, then its
// tail; the first step begins it (FaAttackBegin). The enemy's heroX and selfX stay those of the frame the
// attack began in (the decision samples nothing while an attack runs), so a step that aims again aims alike.
struct FaStep
{
    void (*act)(Enemy* self);
    float seconds;
};

template <typename It, size_t N>
bool FaStepAttack(It* it, const FaStep (&steps)[N], const FaTail& tail = FaTail{})
{
    const int32_t state = it->m_State;
    if (state >= 0 && state < static_cast<int32_t>(N))
    {
        steps[state].act(it->m_This);
        return zentu::gen::Yield(it, state + 1, game::Wait(steps[state].seconds));
    }
    return FaAttackTailWith(it, static_cast<int32_t>(N), tail);
}

// A sound an attack schedules with its delay.
struct TimedSound
{
    const char* sound;
    float delay;
};

// An attack with one wait: body part 0 tagged (when tag is given), the parameter, its sounds scheduled with
// their delays, the wait, the tail.
template <typename It, size_t N>
bool FaTimedAttack(It* it, ManagedString* tag, const char* parameter, const TimedSound (&sounds)[N], float seconds,
                   const FaTail& tail = FaTail{})
{
    if (it->m_State == 0)
    {
        FaAttackBegin(it->m_This, tag, parameter);
        for (const TimedSound& s : sounds)
            FaAttackSound(s.sound, s.delay);
        return zentu::gen::Yield(it, 1, game::Wait(seconds));
    }
    return FaAttackTailWith(it, 1, tail);
}

// The wait coroutine: idle for one frame.
template <typename It>
bool FaWaitMoveNext(It* it)
{
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    FaAnim(it->m_This, game::roles::kIdleParameter);
    return zentu::gen::Yield(it, 1, nullptr);
}

// An attack with one wait before the tail: body part 0 tagged (when tag is given), the parameter, the attack
// sound after its delay (when sound is given), the wait.
template <typename It>
bool FaOneWaitAttack(It* it, ManagedString* tag, const char* parameter, const char* sound, float soundDelay,
                     float seconds)
{
    if (it->m_State == 0)
    {
        FaAttackBegin(it->m_This, tag, parameter);
        if (sound != nullptr)
            FaAttackSound(sound, soundDelay);
        return zentu::gen::Yield(it, 1, game::Wait(seconds));
    }
    return FaAttackTail(it, 1, false);
}

template <typename It>
bool FaChaseMoveNext(It* it, ChaseShape shape)
{
    if (FaChaseStep(it->m_This, it->m_State, shape))
        return zentu::gen::Yield(it, 1, nullptr);
    return zentu::gen::Finish(it);
}

template <typename It>
bool FaTriggerMoveNext(It* it, const FamilyAType& type)
{
    float wait = 0.0f;
    const int32_t next = FaTriggerStep(it->m_This, it->other, it->m_State, type, &wait);
    if (next < 0)
        return zentu::gen::Finish(it);
    return zentu::gen::Yield(it, next, game::Wait(wait));
}

} // namespace enemy_family_a
