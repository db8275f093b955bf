// What the two enemy families share: the table rows of an enemy, the damage rules of a hit, the floating
// numbers, the health bar, the heal, the outline of the hit flash, the stun effect, the drops, the removal
// report and the refusal of an enemy without maximum health. The helpers are templates over the family's
// base struct, whose fields of the same role carry the same names (EnemyBase, MinorEnemyBase).
#pragma once

#include <algorithm>
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/GameScript.h"

namespace enemy_support
{
using GameObject = VornaEngine::GameObject;
using V3 = VornaEngine::Vector3;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using namespace game::objects;

constexpr int32_t kEnemyPlainStyle = 20;
constexpr int32_t kEnemyHealStyle = 23;
constexpr int32_t kEnemyCriticalStyle = 24;
// The sound manager's default volume and pitch stand behind the largest finite float.
constexpr float kEnemySoundDefault = 3.4028235e38f;

// The level row of the battle's enemy level, and the row of an enemy id (zeroed when missing).
inline Game::EnemyLevelRecord EnemyLevelRowNow()
{
    Game::EnemyLevelTable* levels = zentu::gen::NotNull(Game::EnemyLevelTable::Instance());
    return levels->GetRecord(Statics_Game_EnemyLevelState()->currentEnemyLevel);
}
inline Game::EnemyRecord EnemyRowOf(int32_t enemyId)
{
    Game::EnemyTable* enemies = zentu::gen::NotNull(Game::EnemyTable::Instance());
    return enemies->GetRecord(enemyId);
}

// The coins of one kill: the level's coin base times the enemy's coin factor.
inline int32_t EnemyCoinReward(int32_t enemyId) { return EnemyLevelRowNow().baseF * EnemyRowOf(enemyId).factorF; }

// A float factor on a damage amount: to float, multiplied, truncated toward zero.
inline int64_t EnemyScaled(int64_t amount, float factor)
{
    return static_cast<int64_t>(static_cast<float>(amount) * factor);
}

template <typename T>
T* EnemyComponentOf(GameObject* holder, int32_t typeIndex)
{
    ManagedObject* found =
        zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(holder)->GetComponent(game::TypeObjectOf(typeIndex)));
    return zentu::gen::CastTo<T>(found, zentu::vm::ZentuTypeFromIndex(typeIndex));
}
// A child the set-up needs: a missing one is the null-reference error of its step.
inline GameObject* EnemyRequiredChild(GameObject* parent, const char* path)
{
    return zentu::gen::NotNull(game::ChildAt(parent, path));
}

// The hero component the set-up stored in the untyped `hero` field.
inline Game::HeroBase* EnemyHeroOf(ManagedObject* hero) { return Cast<Game::HeroBase>(hero); }
// The sprite-mirror component the set-up stored in the untyped `mirror` field (its Flip mirrors the body).
inline Game::SpriteRigController* EnemyMirrorOf(ManagedObject* mirror)
{
    return Cast<Game::SpriteRigController>(mirror);
}

// The battle screen's flags as the enemies read them: the battle runs from the end of its opening; it is
// halted, and hits are ignored, once it is over.
inline bool EnemyBattleRunning(Game::BattleScreenController* screen)
{
    return zentu::gen::NotNull(screen)->enemiesActive;
}
inline bool EnemyBattleHalted(Game::BattleScreenController* screen) { return zentu::gen::NotNull(screen)->battleOver; }
inline bool EnemyHitsIgnored(Game::BattleScreenController* screen) { return zentu::gen::NotNull(screen)->battleOver; }
// The stage is cleared: the enemies still standing fall to the clear message and earn nothing, so the
// results count only what was won before the clear (once they gave coins and experience after it).
inline bool EnemyStageCleared(const Game::StageDirector* director)
{
    return director != nullptr && director->stageCleared;
}

inline bool EnemyNameIs(ManagedString* name, const char* text)
{
    return Call_System_String_op_Equality_String_String(name, game::Text(text));
}
inline bool EnemyNameHas(ManagedString* name, const char* fragment)
{
    return name != nullptr && reinterpret_cast<System::String*>(name)->Contains(game::Text(fragment));
}
inline ManagedString* EnemyPrefixed(const char* prefix, int64_t amount)
{
    return game::Concat({game::Text(prefix), game::Decimal(amount)});
}

// The kind of a hit by the hitter's name: 0 one of the hero's five strikes (whole names), 1 a projectile,
// 2 a skill; -1 no hit.
inline int32_t EnemyHitKind(ManagedString* name)
{
    if (EnemyNameIs(name, game::roles::kPlainHit) || EnemyNameIs(name, game::roles::kDoubleHit) ||
        EnemyNameIs(name, game::roles::kHeavyHit) || EnemyNameIs(name, game::roles::kStrongHit) ||
        EnemyNameIs(name, game::roles::kStunHit))
        return 0;
    if (EnemyNameHas(name, game::roles::kProjectileFragment))
        return 1;
    if (EnemyNameHas(name, game::roles::kSkillFragment))
        return 2;
    return -1;
}

// The damage rules of one hit, leaving the amount in `pendingDamage` and the number's text and style.
// `roll` draws the family's per-mille roll (only for a hit that can be critical); `strongFactor` scales the
// strong hit; `kindStateDoubling` is the family-B armour rule (an armoured enemy hit in its kind state takes
// double), applied between the guard and the boost.
template <typename Enemy, typename Roll>
void EnemyApplyDamageRules(Enemy* self, ManagedString* hitterName, int32_t kind, float strongFactor, Roll roll,
                           bool kindStateDoubling)
{
    using namespace game;
    self->pendingDamage = self->baseDamage;
    if (kind == 1 && EnemyNameIs(hitterName, roles::kChargedShotHit))
        self->pendingDamage = EnemyScaled(self->pendingDamage, 1.5f);
    if (EnemyNameIs(hitterName, roles::kHeavyHit))
    {
        self->pendingDamage =
            EnemyScaled(self->pendingDamage, zentu::gen::NotNull(self->battleScreen)->heroSkillMultiplier);
        self->damageText = EnemyPrefixed(roles::kHeavyDamagePrefix, self->pendingDamage);
        self->damageTextStyle = kEnemyPlainStyle;
    }
    else if (EnemyNameIs(hitterName, roles::kStunHit))
    {
        self->pendingDamage = 0;
        self->damageText = Text("");
    }
    else
    {
        if (roll() < self->critChance)
        {
            self->pendingDamage = EnemyScaled(self->pendingDamage, self->critMultiplier);
            self->damageText = EnemyPrefixed(roles::kCriticalDamagePrefix, self->pendingDamage);
            self->damageTextStyle = kEnemyCriticalStyle;
        }
        else
        {
            self->damageText = EnemyPrefixed(roles::kPlainDamagePrefix, self->pendingDamage);
            self->damageTextStyle = kEnemyPlainStyle;
        }
        const bool strong = EnemyNameIs(hitterName, roles::kStrongHit);
        const bool doubled = EnemyNameIs(hitterName, roles::kDoubleHit);
        if (strong)
            self->pendingDamage = EnemyScaled(self->pendingDamage, strongFactor);
        else if (doubled)
            self->pendingDamage *= 2;
        if (strong || doubled)
            self->damageText = EnemyPrefixed(roles::kBonusDamagePrefix, self->pendingDamage);
    }

    Game::HeroBase* hero = EnemyHeroOf(self->hero);
    Game::HeroGuardState* guard = hero != nullptr ? hero->guardState : nullptr;
    if (guard != nullptr && guard->guardOn)
    {
        self->pendingDamage = EnemyScaled(self->pendingDamage, guard->strongGuard ? 0.5f : 0.7f);
        self->damageText = EnemyPrefixed(roles::kGuardDamagePrefix, self->pendingDamage);
    }
    if (kindStateDoubling)
    {
        self->pendingDamage *= 2;
        self->damageText = EnemyPrefixed(roles::kBonusDamagePrefix, self->pendingDamage);
    }
    if (hero != nullptr && hero->doubleDamage)
    {
        self->pendingDamage *= 2;
        self->damageText = EnemyPrefixed(roles::kBoostDamagePrefix, self->pendingDamage);
    }

    if (kind == 2)
    {
        const int32_t mode = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillModeKey), 0);
        const int32_t level = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillLevelKey), 0);
        const float levelFactor = static_cast<float>(level) * 0.01f + 0.02f;
        if (EnemyNameHas(hitterName, roles::kFirstSkillFragment))
        {
            if (mode == 1)
                self->pendingDamage = EnemyScaled(self->pendingDamage, levelFactor * 4.0f);
            else if (mode == 0)
                self->pendingDamage = EnemyScaled(self->pendingDamage, levelFactor);
        }
        else if (EnemyNameHas(hitterName, roles::kSecondSkillFragment))
        {
            if (mode == 1)
                self->pendingDamage = EnemyScaled(self->pendingDamage, 1.2f);
            else if (mode == 0)
                self->pendingDamage = EnemyScaled(self->pendingDamage, 0.3f);
        }
        self->damageText = EnemyPrefixed(roles::kSkillDamagePrefix, self->pendingDamage);
    }
}

inline void EnemySetFill(Game::AtlasSprite* fill, float amount) { fill->set_fillAmount(amount); }

// Takes the pending damage off the hit points and sets the bar to hp / maxHp, divided in exact decimal and
// then made a float (the sprite clamps it to [0, 1]). Both families refuse an enemy without maximum health
// at set-up, so the divisor is never 0 here.
template <typename Enemy>
void EnemyTakeDamage(Enemy* self)
{
    self->hp -= self->pendingDamage;
    const System::Decimal fill = Call_System_Decimal_op_Division_System_Decimal_System_Decimal(
        Call_System_Decimal_op_Implicit_Int64(self->hp), Call_System_Decimal_op_Implicit_Int64(self->maxHp));
    EnemySetFill(self->hpBarFill, static_cast<float>(System::Decimal::ToDouble(fill)));
}

inline void EnemyPaintRenderers(ManagedArray* renderers, VornaEngine::Color colour)
{
    for (uint64_t i = 0; renderers != nullptr && i < renderers->length; ++i)
        game::ElementsOf<VornaEngine::SpriteRenderer*>(renderers)[i]->set_color(colour);
}
inline void EnemyShowRenderers(ManagedArray* renderers, bool shown)
{
    for (uint64_t i = 0; renderers != nullptr && i < renderers->length; ++i)
        zentu::gen::Upcast<VornaEngine::Renderer>(
            zentu::gen::NotNull(game::ElementsOf<VornaEngine::SpriteRenderer*>(renderers)[i]))
            ->set_enabled(shown);
}
// The outline: the body's sprites that are black at set-up (counted first, then copied in order), which the
// hit flash turns white.
inline ManagedArray* EnemyCollectOutline(ManagedArray* body)
{
    const uint64_t count = body != nullptr ? body->length : 0;
    const VornaEngine::Color black = VornaEngine::Color::black();
    auto isBlack = [&](uint64_t i)
    {
        return Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(
            game::ElementsOf<VornaEngine::SpriteRenderer*>(body)[i]->color(), black);
    };
    int32_t outlined = 0;
    for (uint64_t i = 0; i < count; ++i)
        outlined += isBlack(i) ? 1 : 0;
    ManagedArray* outline = game::NewArray(zentu::gen::kType_VornaEngine_SpriteRenderer, outlined);
    for (uint64_t i = 0, next = 0; i < count; ++i)
        if (isBlack(i))
            game::At<VornaEngine::SpriteRenderer*>(outline, static_cast<int32_t>(next++)) =
                game::ElementsOf<VornaEngine::SpriteRenderer*>(body)[i];
    return outline;
}

// The floating number: the spawner's coroutine started by name with [enemy transform, anchor or point, text, style].
inline void EnemyStartPopup(GameObject* selfObject, const char* coroutine, ManagedObject* where, ManagedString* text,
                            int32_t style)
{
    Game::DamagePopupSpawner* spawner = zentu::gen::NotNull(Game::DamagePopupSpawner::Instance());
    System::Collections::ArrayList* list = New_System_Collections_ArrayList();
    Call_System_Collections_ArrayList_Add_Object(list, TransformOf(selfObject));
    Call_System_Collections_ArrayList_Add_Object(list, where);
    Call_System_Collections_ArrayList_Add_Object(list, zentu::gen::Upcast<ManagedObject>(text));
    Call_System_Collections_ArrayList_Add_Object(list, game::BoxInt(style));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(spawner, game::Text(coroutine), list);
}
template <typename Enemy>
void EnemyShowDamageAtAnchor(Enemy* self, ManagedObject* anchor)
{
    EnemyStartPopup(self->selfObject, game::roles::kPopupAtTransformCoroutine, anchor, self->damageText,
                    self->damageTextStyle);
}
template <typename Enemy>
void EnemyShowDamageAtHitPoint(Enemy* self)
{
    EnemyStartPopup(
        self->selfObject, game::roles::kPopupAtPointCoroutine,
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), &self->hitPoint),
        self->damageText, self->damageTextStyle);
}

// A heal of a fraction of the maximum: capped at the maximum, its number showing the whole amount.
template <typename Enemy>
void EnemyRestoreHealth(Enemy* self, float fraction)
{
    self->pendingDamage = EnemyScaled(self->maxHp, fraction);
    self->hp = std::min(self->maxHp, self->hp + self->pendingDamage);
    self->damageText = EnemyPrefixed(game::roles::kHealPrefix, self->pendingDamage);
    EnemySetFill(self->hpBarFill, static_cast<float>(self->hp) / static_cast<float>(self->maxHp));
    self->damageTextStyle = kEnemyHealStyle;
    EnemyStartPopup(self->selfObject, game::roles::kPlainPopupCoroutine, TransformOf(self->selfObject),
                    self->damageText, kEnemyHealStyle);
}

// The stun effect, made once per enemy (the reference stays after its destruction, so a later stun makes
// none), following the stun anchor when the prefab has one.
template <typename Enemy>
void EnemyEnsureStunEffect(Enemy* self)
{
    if (self->stunEffect != nullptr)
        return;
    VornaEngine::Object* prefab = Call_VornaEngine_Resources_Load_String(game::Text(game::roles::kStunEffectPrefab));
    self->stunEffect =
        Cast<GameObject>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(prefab)));
    if (self->stunAnchor != nullptr && self->stunEffect != nullptr)
        if (auto* follow = Component<Game::FollowTargetXY>(self->stunEffect))
            follow->target = self->stunAnchor->transform();
}

inline void EnemyWakeBody(VornaEngine::Component* self)
{
    if (VornaEngine::Rigidbody* body = self->rigidbody())
        body->WakeUp();
}

// The stun coroutine's steps: the effect, the hit stun over after the hit recovery, the stun over after 5 s
// in all (the effect destroyed). `endFrame` adds the frame family B yields before it ends.
template <typename It>
bool EnemyStunMoveNext(It* it, bool endFrame)
{
    auto* self = it->m_This;
    ZENTU_ITERATOR(it);
    self->isStunned = true;
    EnemyEnsureStunEffect(self);
    ZENTU_YIELD(game::Wait(self->hitRecoverTime));
    EnemyWakeBody(self);
    self->isHitStunned = false;
    ZENTU_YIELD(game::Wait(5.0f - self->hitRecoverTime));
    if (Alive(self->stunEffect))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(zentu::gen::Upcast<VornaEngine::Object>(self->stunEffect));
    self->isStunned = false;
    if (endFrame)
        ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// A sound effect by name, scheduled `delay` seconds ahead: not looped, at the origin, the manager's volume and
// pitch.
inline void EnemyPlaySound(const char* sound, float delay)
{
    Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
        game::Text(sound), false, delay, kEnemySoundDefault, kEnemySoundDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
}
inline void EnemyPlayDeathSound() { EnemyPlaySound(game::roles::kDeathSound, 0.0f); }

// A coin drop's copy: put on the enemy at (0, 0, 0) with scale (0.5, 0.5, 1), set free of it, shown.
inline void EnemyPlaceCoinDrop(GameObject* coins, GameObject* selfObject)
{
    VornaEngine::Transform* at = TransformOf(coins);
    at->set_parent(TransformOf(selfObject));
    at->set_localPosition(V3{0.0f, 0.0f, 0.0f});
    at->set_localScale(V3{0.5f, 0.5f, 1.0f});
    at->set_parent(nullptr);
    coins->SetActive(true);
}
// An item drop of the roll (2 and up) at world (x, 0, 0).
inline GameObject* EnemyPlaceItemDrop(int32_t roll, float x)
{
    auto* item = Cast<GameObject>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(
        zentu::gen::NotNull(Call_VornaEngine_Resources_Load_String(game::Text(game::roles::kItemDropPrefab)))));
    if (auto* drop = Component<Game::ItemDropPickup>(item))
        drop->itemId = roll;
    TransformOf(item)->set_position(V3{x, 0.0f, 0.0f});
    return item;
}

// Hands the enemy's object to the stage director's removal after the family's delay.
inline void EnemyReportRemoval(GameObject* selfObject, Game::StageDirector* director, float delay)
{
    System::Collections::ArrayList* report = New_System_Collections_ArrayList();
    Call_System_Collections_ArrayList_Add_Object(report, selfObject);
    Call_System_Collections_ArrayList_Add_Object(report, game::BoxFloat(delay));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(zentu::gen::NotNull(director),
                                                                game::Text(game::roles::kEnemyKilledCoroutine), report);
}

// An enemy whose rows are missing has no maximum health, and its first hit would divide by zero: it takes no
// part in the battle. It is logged as "<class>: enemy <id> at enemy level <n> has no maximum health ...",
// dead and tagged so, and the director is told at once (so the wave does not wait for it); without a
// director the object is put away.
template <typename Enemy>
void EnemyRefuse(Enemy* self, const char* className)
{
    using namespace game;
    LogWarning(Concat({Text(className), Text(": enemy "), Decimal(self->enemyId), Text(" at enemy level "),
                       Decimal(Statics_Game_EnemyLevelState()->currentEnemyLevel),
                       Text(" has no maximum health (its enemy or level row is missing); it is refused")}));
    self->isDead = true;
    zentu::gen::NotNull(self->selfObject)->set_tag(Text(roles::kDeadTag));
    GameObject* battle = VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject));
    Game::StageDirector* director = battle != nullptr ? Component<Game::StageDirector>(battle) : nullptr;
    if (director != nullptr)
        EnemyReportRemoval(self->selfObject, director, 0.1f);
    else
        self->selfObject->SetActive(false);
}

// A tween of the enemy's own object (or a shot), with its arguments in the enemies' order: the x key, (the y
// key when `y` is given,) local coordinates, the ease, the duration. `by` moves by the amount, otherwise to the
// target.
inline void EnemyTween(GameObject* target, bool by, float x, const float* y, const char* ease, float seconds)
{
    using namespace game;
    ManagedArray* pairs = NewArray(zentu::gen::kType_System_Object, y != nullptr ? 10 : 8);
    int32_t next = 0;
    auto put = [&](ManagedObject* key, ManagedObject* value)
    {
        At<ManagedObject*>(pairs, next++) = key;
        At<ManagedObject*>(pairs, next++) = value;
    };
    put(AsObject(Text(roles::kTweenXKey)), BoxFloat(x));
    if (y != nullptr)
        put(AsObject(Text(roles::kTweenYKey)), BoxFloat(*y));
    put(AsObject(Text(roles::kTweenLocalKey)), BoxBool(true));
    put(AsObject(Text(roles::kTweenEaseKey)), AsObject(Text(ease)));
    put(AsObject(Text(roles::kTweenTimeKey)), BoxFloat(seconds));
    System::Collections::Hashtable* args = Game::TweenDriver::MakeTweenArgs(pairs);
    if (by)
        Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(zentu::gen::NotNull(target),
                                                                                         args);
    else
        Call_Game_TweenDriver_MoveTo_VornaEngine_GameObject_System_Collections_Hashtable(zentu::gen::NotNull(target),
                                                                                         args);
}
inline void EnemyTweenX(GameObject* target, bool by, float x, const char* ease, float seconds)
{
    EnemyTween(target, by, x, nullptr, ease, seconds);
}
// A tween to (x, y) in local coordinates.
inline void EnemyTweenXY(GameObject* target, float x, float y, const char* ease, float seconds)
{
    EnemyTween(target, false, x, &y, ease, seconds);
}
} // namespace enemy_support
