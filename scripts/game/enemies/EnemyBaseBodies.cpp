// Game.EnemyBase: what every family-A enemy shares: the set-up from the enemy and level tables, the intake of
// the hero's hits with their damage rules and floating numbers, the heal, the hit flash, the stun, the death
// with its rewards and the blinking removal. The derived types add the per-frame choice and their attacks.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/services/ScriptText.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace enemy_base
{
using Enemy = Game_EnemyBase_t;
using GameObject = VornaEngine_GameObject_t;
using V3 = VornaEngine_Vector3_t;

constexpr int32_t kBossThreshold = 1000;
constexpr int32_t kPlainStyle = 20;
constexpr int32_t kHealStyle = 23;
constexpr int32_t kCriticalStyle = 24;
constexpr float kManagerDefault = 3.4028235e38f;

Game_EnemyLevelRecord_t EbLevelRecord()
{
    Game_EnemyLevelTable_t* levels = zentu::gen::NotNull(Call_Game_EnemyLevelTable_get_Instance());
    return Call_Game_EnemyLevelTable_GetRecord_Int32(levels, Statics_Game_EnemyLevelState()->currentEnemyLevel);
}
Game_EnemyRecord_t EbEnemyRecordOf(int32_t enemyId)
{
    Game_EnemyTable_t* enemies = zentu::gen::NotNull(Call_Game_EnemyTable_get_Instance());
    return Call_Game_EnemyTable_GetRecord_Int32(enemies, enemyId);
}

// A float factor on a damage amount: to float, multiplied, truncated toward zero.
int64_t EbScaled(int64_t amount, float factor) { return static_cast<int64_t>(static_cast<float>(amount) * factor); }

template <typename T>
T* EbComponentOf(GameObject* holder, int32_t typeIndex)
{
    ManagedObject* found = reinterpret_cast<ManagedObject*>(
        Call_VornaEngine_GameObject_GetComponent_System_Type(zentu::gen::NotNull(holder), TypeObjectOf(typeIndex)));
    return zentu::gen::CastTo<T>(found, zentu::vm::ZentuTypeFromIndex(typeIndex));
}
// A child the set-up needs: a missing one is the null-reference error of its step.
GameObject* EbRequiredChild(GameObject* parent, const char* path) { return zentu::gen::NotNull(ChildAt(parent, path)); }
VornaEngine_Transform_t* EbTransformOf(GameObject* o) { return Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(o)); }
V3 EbLocalPosition(GameObject* o) { return Call_VornaEngine_Transform_get_localPosition(EbTransformOf(o)); }

Game_HeroBase_t* EbHeroOf(Enemy* self)
{
    return zentu::gen::CastTo<Game_HeroBase_t>(self->hero, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_HeroBase));
}

bool EbEquals(ManagedString* name, const char* text) { return Call_System_String_op_Equality_String_String(name, Text(text)); }
bool EbContains(ManagedString* name, const char* fragment)
{
    return name != nullptr && Call_System_String_Contains_String(reinterpret_cast<System_String_t*>(name), Text(fragment));
}
ManagedString* EbPrefixed(const char* prefix, int64_t amount) { return Concat({Text(prefix), Decimal(amount)}); }

void EbSetFill(Enemy* self, float fill) { Call_Game_AtlasSprite_set_fillAmount_Single(zentu::gen::NotNull(self->hpBarFill), fill); }

void EbPaintOutline(Enemy* self, VornaEngine_Color_t colour)
{
    ManagedArray* outline = self->outlineRenderers;
    for (uint64_t i = 0; outline != nullptr && i < outline->length; ++i)
        Call_VornaEngine_SpriteRenderer_set_color_VornaEngine_Color(zentu::gen::NotNull(ElementsOf<VornaEngine_SpriteRenderer_t*>(outline)[i]), colour);
}
void EbShowBody(Enemy* self, bool shown)
{
    ManagedArray* body = self->bodyRenderers;
    for (uint64_t i = 0; body != nullptr && i < body->length; ++i)
        Call_VornaEngine_Renderer_set_enabled_Boolean(reinterpret_cast<VornaEngine_Renderer_t*>(zentu::gen::NotNull(ElementsOf<VornaEngine_SpriteRenderer_t*>(body)[i])),
                                                      shown);
}

// The floating number: the spawner's coroutine started by name with [enemy transform, anchor or point, text, style].
void EbStartPopup(Enemy* self, const char* coroutine, ManagedObject* where, ManagedString* text, int32_t style)
{
    Game_DamagePopupSpawner_t* spawner = zentu::gen::NotNull(Call_Game_DamagePopupSpawner_get_Instance());
    System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
    Call_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<ManagedObject*>(EbTransformOf(self->selfObject)));
    Call_System_Collections_ArrayList_Add_Object(list, where);
    Call_System_Collections_ArrayList_Add_Object(list, reinterpret_cast<ManagedObject*>(text));
    Call_System_Collections_ArrayList_Add_Object(list, BoxInt(style));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(spawner, Text(coroutine), reinterpret_cast<ManagedObject*>(list));
}

// Hands the enemy's object to the stage director's removal with the family's delay.
void EbReportRemoval(Enemy* self, Game_StageDirector_t* director)
{
    System_Collections_ArrayList_t* report = New_System_Collections_ArrayList();
    Call_System_Collections_ArrayList_Add_Object(report, reinterpret_cast<ManagedObject*>(self->selfObject));
    Call_System_Collections_ArrayList_Add_Object(report, BoxFloat(0.1f));
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(zentu::gen::NotNull(director), Text(roles::kEnemyKilledCoroutine),
                                                                reinterpret_cast<ManagedObject*>(report));
}

// An enemy whose rows are missing has no maximum health, and its first hit would divide by zero: it takes no
// part in the battle. The director is told at once, so the wave does not wait for it.
void EbRefuse(Enemy* self)
{
    LogWarning(Concat({Text("EnemyBase: enemy "), Decimal(self->enemyId), Text(" at enemy level "),
                       Decimal(Statics_Game_EnemyLevelState()->currentEnemyLevel),
                       Text(" has no maximum health (its enemy or level row is missing); it is refused")}));
    self->isDead = true;
    Call_VornaEngine_GameObject_set_tag_String(zentu::gen::NotNull(self->selfObject), Text(roles::kDeadTag));
    GameObject* battle = Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleManagerObject));
    Game_StageDirector_t* director = battle != nullptr ? EbComponentOf<Game_StageDirector_t>(battle, zentu::gen::kType_Game_StageDirector) : nullptr;
    if (director != nullptr)
        EbReportRemoval(self, director);
    else
        Call_VornaEngine_GameObject_SetActive_Boolean(self->selfObject, false);
}
} // namespace enemy_base

using namespace enemy_base;

// ---- the table formulas ----

int64_t Game_EnemyBase_GetMaxHp_Int32(int32_t enemyId, const ZentuMethod*)
{
    const Game_EnemyLevelRecord_t level = EbLevelRecord();
    const Game_EnemyRecord_t enemy = EbEnemyRecordOf(enemyId);
    // Convert.ToInt64 of the float product: to the nearest integer, halves to even.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(static_cast<float>(level.baseA) * enemy.factorA)));
}
float Game_EnemyBase_GetMoveSpeed_Int32(int32_t enemyId, const ZentuMethod*) { return EbLevelRecord().baseD * EbEnemyRecordOf(enemyId).factorD; }
float Game_EnemyBase_GetLevelSpeedFactor(const ZentuMethod*) { return EbLevelRecord().baseD; }
float Game_EnemyBase_GetAttackRecoverTime_Int32(int32_t enemyId, const ZentuMethod*) { return EbLevelRecord().baseC * EbEnemyRecordOf(enemyId).factorC; }
int32_t Game_EnemyBase_GetCoinReward_Int32(Enemy*, int32_t enemyId, const ZentuMethod*) { return EbLevelRecord().baseF * EbEnemyRecordOf(enemyId).factorF; }

// ---- the set-up ----

void Game_EnemyBase_Setup(Enemy* self, const ZentuMethod*)
{
    GameObject* own = zentu::gen::NotNull(self->selfObject);
    if (SameText(Call_VornaEngine_Application_get_loadedLevelName(), Text(roles::kEnemyPreviewScene)))
    {
        self->bodyObject = EbRequiredChild(own, roles::kBodySpriteChild);
        self->isDead = true;
        return;
    }
    self->maxHp = Call_Game_EnemyBase_GetMaxHp_Int32(self->enemyId);
    if (self->maxHp <= 0)
    {
        EbRefuse(self);
        return;
    }
    self->isRegular = self->enemyId < kBossThreshold;
    auto* nameLabel = zentu::gen::NotNull(EbComponentOf<Game_UILabel_t>(EbRequiredChild(own, roles::kEnemyNameLabelChild), zentu::gen::kType_Game_UILabel));
    if (self->isRegular)
    {
        Call_Game_UILabel_set_text_String(nameLabel, Text(""));
        Call_VornaEngine_GameObject_set_tag_String(own, Text(roles::kRegularEnemyTag));
    }
    else
    {
        Game_LocalizationManager_t* texts = zentu::gen::NotNull(Call_Game_LocalizationManager_get_Instance());
        Call_Game_UILabel_set_text_String(nameLabel,
                                          Call_Game_LocalizationManager_GetText_String(texts, Concat({Text(roles::kEnemyNameKeyPrefix), Decimal(self->enemyId)})));
        Call_VornaEngine_GameObject_set_tag_String(own, Text(roles::kBossTag));
    }
    GameObject* battle = zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleManagerObject)));
    self->battleScreen = zentu::gen::NotNull(EbComponentOf<Game_BattleScreenController_t>(battle, zentu::gen::kType_Game_BattleScreenController));
    self->stageDirector = zentu::gen::NotNull(EbComponentOf<Game_StageDirector_t>(battle, zentu::gen::kType_Game_StageDirector));
    self->hero = reinterpret_cast<ManagedObject*>(zentu::gen::NotNull(EbComponentOf<Game_HeroBase_t>(battle, zentu::gen::kType_Game_HeroBase)));

    self->bodyObject = EbRequiredChild(own, roles::kBodySpriteChild);
    self->animator = zentu::gen::NotNull(EbComponentOf<VornaEngine_Animator_t>(self->bodyObject, zentu::gen::kType_VornaEngine_Animator));
    self->mirror = reinterpret_cast<ManagedObject*>(
        zentu::gen::NotNull(EbComponentOf<Game_SpriteRigController_t>(self->bodyObject, zentu::gen::kType_Game_SpriteRigController)));
    self->heroObject = zentu::gen::NotNull(self->battleScreen->playerObject);

    self->hpBarObject = EbRequiredChild(own, roles::kHpBarChild);
    self->hpBarFill = zentu::gen::NotNull(EbComponentOf<Game_AtlasSprite_t>(EbRequiredChild(own, roles::kHpFillChild), zentu::gen::kType_Game_AtlasSprite));
    self->deathEffectObject = EbRequiredChild(own, roles::kDeathEffectChild);
    self->bodyRenderers = Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
        self->bodyObject, TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true, true, true, false);

    self->hitRecoverTime = Statics_Game_GameState()->EnemyRatioA;
    self->heavyRecoverTime = Statics_Game_GameState()->EnemyRatioB;
    self->walkAnimSpeed = Call_Game_EnemyBase_GetLevelSpeedFactor();
    self->moveSpeed = Call_Game_EnemyBase_GetMoveSpeed_Int32(self->enemyId);
    self->attackRecoverTime = Call_Game_EnemyBase_GetAttackRecoverTime_Int32(self->enemyId);
    const Game_EnemyRecord_t record = EbEnemyRecordOf(self->enemyId);
    self->sightRange = record.value14;
    self->attackTagA = record.text18;
    self->attackTagB = record.text19;

    // The outline: the body's sprites that are black at the start, which the hit flash turns white.
    ManagedArray* body = self->bodyRenderers;
    const uint64_t count = body != nullptr ? body->length : 0;
    const VornaEngine_Color_t black = Call_VornaEngine_Color_get_black();
    int32_t outlined = 0;
    for (uint64_t i = 0; i < count; ++i)
        if (Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(Call_VornaEngine_SpriteRenderer_get_color(ElementsOf<VornaEngine_SpriteRenderer_t*>(body)[i]), black))
            ++outlined;
    self->outlineRenderers = NewArray(zentu::gen::kType_VornaEngine_SpriteRenderer, outlined);
    for (uint64_t i = 0, next = 0; i < count; ++i)
    {
        VornaEngine_SpriteRenderer_t* renderer = ElementsOf<VornaEngine_SpriteRenderer_t*>(body)[i];
        if (Call_VornaEngine_Color_op_Equality_VornaEngine_Color_VornaEngine_Color(Call_VornaEngine_SpriteRenderer_get_color(renderer), black))
            At<VornaEngine_SpriteRenderer_t*>(self->outlineRenderers, static_cast<int32_t>(next++)) = renderer;
    }

    self->hp = self->maxHp;
    EbSetFill(self, 1.0f);
    self->baseDamage = Statics_Game_PlayerStats()->battleAttack;
    self->critChance = Statics_Game_PlayerStats()->battleCritPermille;
    self->critMultiplier = Call_Game_PlayerStats_RecalcMultiplier();

    Call_VornaEngine_GameObject_SetActive_Boolean(self->deathEffectObject, false);
    ManagedArray* parts = self->bodyParts;
    for (uint64_t i = 0; parts != nullptr && i < parts->length; ++i)
    {
        GameObject* part = zentu::gen::NotNull(ElementsOf<GameObject*>(parts)[i]);
        Call_VornaEngine_Object_set_name_String(reinterpret_cast<VornaEngine_Object_t*>(part), Concat({Text(roles::kEnemyBodyPartPrefix), Decimal(self->enemyId)}));
        Call_VornaEngine_GameObject_SetActive_Boolean(part, true);
    }
    if (Call_Game_GameState_get_FlagA())
        self->sightRange = 30.0f;
}

// ---- the hits ----

bool Game_EnemyBase_TakeHit_String(Enemy* self, ManagedString* hitterName, const ZentuMethod*)
{
    int32_t kind = -1;
    if (EbEquals(hitterName, roles::kPlainHit) || EbEquals(hitterName, roles::kDoubleHit) || EbEquals(hitterName, roles::kHeavyHit) ||
        EbEquals(hitterName, roles::kStrongHit) || EbEquals(hitterName, roles::kStunHit))
        kind = 0;
    else if (EbContains(hitterName, roles::kProjectileFragment))
        kind = 1;
    else if (EbContains(hitterName, roles::kSkillFragment))
        kind = 2;
    if (kind < 0)
        return false;
    Call_Game_EnemyBase_ApplyHit_String_Int32(self, hitterName, kind);
    return true;
}

void Game_EnemyBase_ApplyHit_String_Int32(Enemy* self, ManagedString* hitterName, int32_t kind, const ZentuMethod*)
{
    self->sightRange = 200.0f;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kHitFlashCoroutine));
    Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(self->battleScreen), Text(roles::kHitLandedMessage));
    self->isHitStunned = true;
    self->pendingDamage = self->baseDamage;

    if (kind == 1 && EbEquals(hitterName, roles::kChargedShotHit))
        self->pendingDamage = EbScaled(self->pendingDamage, 1.5f);
    if (EbEquals(hitterName, roles::kHeavyHit))
    {
        self->pendingDamage = EbScaled(self->pendingDamage, self->battleScreen->heroSkillMultiplier);
        self->damageText = EbPrefixed(roles::kHeavyDamagePrefix, self->pendingDamage);
        self->damageTextStyle = kPlainStyle;
    }
    else if (EbEquals(hitterName, roles::kStunHit))
    {
        self->pendingDamage = 0;
        self->damageText = Text("");
    }
    else
    {
        if (Call_Game_EnemyBase_RollPermille() < self->critChance)
        {
            self->pendingDamage = EbScaled(self->pendingDamage, self->critMultiplier);
            self->damageText = EbPrefixed(roles::kCriticalDamagePrefix, self->pendingDamage);
            self->damageTextStyle = kCriticalStyle;
        }
        else
        {
            self->damageText = EbPrefixed(roles::kPlainDamagePrefix, self->pendingDamage);
            self->damageTextStyle = kPlainStyle;
        }
        const bool strong = EbEquals(hitterName, roles::kStrongHit);
        const bool doubled = EbEquals(hitterName, roles::kDoubleHit);
        if (strong)
            self->pendingDamage = EbScaled(self->pendingDamage, 2.5f);
        else if (doubled)
            self->pendingDamage *= 2;
        if (strong || doubled)
            self->damageText = EbPrefixed(roles::kBonusDamagePrefix, self->pendingDamage);
    }

    Game_HeroBase_t* hero = EbHeroOf(self);
    if (hero != nullptr)
    {
        Game_HeroGuardState_t* guard = hero->guardState;
        if (guard != nullptr && guard->guardOn)
        {
            self->pendingDamage = EbScaled(self->pendingDamage, guard->strongGuard ? 0.5f : 0.7f);
            self->damageText = EbPrefixed(roles::kGuardDamagePrefix, self->pendingDamage);
        }
        if (hero->doubleDamage)
        {
            self->pendingDamage *= 2;
            self->damageText = EbPrefixed(roles::kBoostDamagePrefix, self->pendingDamage);
        }
    }

    if (kind == 2)
    {
        const int32_t mode = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillModeKey), 0);
        const int32_t level = Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(Text(roles::kSkillLevelKey), 0);
        const float levelFactor = static_cast<float>(level) * 0.01f + 0.02f;
        if (EbContains(hitterName, roles::kFirstSkillFragment))
        {
            if (mode == 1)
                self->pendingDamage = EbScaled(self->pendingDamage, levelFactor * 4.0f);
            else if (mode == 0)
                self->pendingDamage = EbScaled(self->pendingDamage, levelFactor);
        }
        else if (EbContains(hitterName, roles::kSecondSkillFragment))
        {
            if (mode == 1)
                self->pendingDamage = EbScaled(self->pendingDamage, 1.2f);
            else if (mode == 0)
                self->pendingDamage = EbScaled(self->pendingDamage, 0.3f);
        }
        self->damageText = EbPrefixed(roles::kSkillDamagePrefix, self->pendingDamage);
    }

    self->hp -= self->pendingDamage;
    // hp / maxHp in exact decimal, then to float; the sprite clamps it to [0, 1]. The set-up refuses an enemy
    // without maximum health, so the divisor is never 0 here.
    const System_Decimal_t fill =
        Call_System_Decimal_op_Division_System_Decimal_System_Decimal(Call_System_Decimal_op_Implicit_Int64(self->hp), Call_System_Decimal_op_Implicit_Int64(self->maxHp));
    EbSetFill(self, static_cast<float>(Call_System_Decimal_ToDouble_System_Decimal(fill)));

    if (kind == 0)
        Call_Game_EnemyBase_ShowDamageAtAnchor(self);
    else
        Call_Game_EnemyBase_ShowDamageAtHitPoint(self);
}

void Game_EnemyBase_ShowDamageAtAnchor(Enemy* self, const ZentuMethod*)
{
    EbStartPopup(self, roles::kPopupAtTransformCoroutine, reinterpret_cast<ManagedObject*>(self->damageAnchor), self->damageText, self->damageTextStyle);
}
void Game_EnemyBase_ShowDamageAtHitPoint(Enemy* self, const ZentuMethod*)
{
    EbStartPopup(self, roles::kPopupAtPointCoroutine, zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Vector3), &self->hitPoint),
               self->damageText, self->damageTextStyle);
}

void Game_EnemyBase_RecordHitPoint_VornaEngine_Collider(Enemy* self, VornaEngine_Collider_t* other, const ZentuMethod*)
{
    if (!Call_VornaEngine_Component_CompareTag_String(zentu::gen::NotNull(other), Text(roles::kHitPointTag)))
        return;
    const V3 at = Call_VornaEngine_Transform_get_position(Call_VornaEngine_Component_get_transform(other));
    self->hitPoint = V3{at.x, at.y, 0.0f};
}

// A projectile's holder is put away; the pooled flying object that hit is stopped and goes back to its pool.
void Game_EnemyBase_HandleHitter_VornaEngine_Collider_String(VornaEngine_Collider_t* other, ManagedString* hitterName, const ZentuMethod*)
{
    GameObject* hitter = Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(other));
    if (EbContains(Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(hitter)), roles::kProjectileFragment))
    {
        VornaEngine_Transform_t* parent = Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(other));
        if (parent != nullptr)
            Call_VornaEngine_GameObject_SetActive_Boolean(Call_VornaEngine_Component_get_gameObject(parent), false);
    }
    if (EbEquals(hitterName, roles::kNotifiedShotHit))
        if (auto* shot = EbComponentOf<Game_PoolProjectile_t>(hitter, zentu::gen::kType_Game_PoolProjectile))
            Call_Game_PoolProjectile_StopByHit(shot);
}

void Game_EnemyBase_RestoreHealth_Single(Enemy* self, float fraction, const ZentuMethod*)
{
    self->pendingDamage = EbScaled(self->maxHp, fraction);
    self->hp = std::min(self->maxHp, self->hp + self->pendingDamage);
    self->damageText = EbPrefixed(roles::kHealPrefix, self->pendingDamage);
    EbSetFill(self, static_cast<float>(self->hp) / static_cast<float>(self->maxHp));
    self->damageTextStyle = kHealStyle;
    EbStartPopup(self, roles::kPlainPopupCoroutine, reinterpret_cast<ManagedObject*>(EbTransformOf(self->selfObject)), self->damageText, kHealStyle);
}

void Game_EnemyBase_ScaleDamage15(Enemy* self, const ZentuMethod*) { self->pendingDamage = static_cast<int64_t>(static_cast<double>(self->pendingDamage) * 1.5); }

bool Game_EnemyBase_IsBusy(Enemy* self, const ZentuMethod*)
{
    Game_HeroBase_t* hero = EbHeroOf(self);
    if ((hero != nullptr && Call_Game_HeroBase_IsUsingSkill(hero)) || self->isHitStunned || self->isDead || self->isHeavyHit)
        return true;
    return self->isAttacking;
}

void Game_EnemyBase_UpdateBlocked(Enemy* self, const ZentuMethod*)
{
    if (!Call_Game_GameState_get_FlagA())
        return;
    ManagedArray* bosses = Call_VornaEngine_GameObject_FindGameObjectsWithTag_String(Text(roles::kBossTag));
    if (bosses == nullptr || bosses->length < 2)
    {
        self->isBlocked = false;
        return;
    }
    ManagedString* ownName = Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(self->selfObject));
    for (uint64_t i = 0; i < bosses->length; ++i)
    {
        GameObject* other = ElementsOf<GameObject*>(bosses)[i];
        if (SameText(Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(other)), ownName))
            continue;
        const float otherX = EbLocalPosition(other).x;
        const float d = std::fabs(self->selfX - otherX);
        self->neighbourDistance = d;
        const bool between = (self->selfX > otherX && otherX > self->heroX) || (self->selfX < otherX && otherX < self->heroX);
        self->isBlocked = d < 4.0f && between;
    }
}

// ---- the coroutines ----

bool Game_EnemyBase_U3CHitFlashU3Ec_Iterator0_MoveNext(Game_EnemyBase_U3CHitFlashU3Ec_Iterator0_t* it, const ZentuMethod*)
{
    switch (it->m_State)
    {
    case 0:
        EbPaintOutline(it->m_This, Call_VornaEngine_Color_get_white());
        return zentu::gen::Yield(it, 1, Wait(0.1f));
    case 1:
        EbPaintOutline(it->m_This, Call_VornaEngine_Color_get_black());
        return zentu::gen::Finish(it);
    default:
        return zentu::gen::Finish(it);
    }
}

bool Game_EnemyBase_U3CStunU3Ec_Iterator1_MoveNext(Game_EnemyBase_U3CStunU3Ec_Iterator1_t* it, const ZentuMethod*)
{
    Enemy* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
        self->isAttacking = false;
        self->isStunned = true;
        if (self->stunEffect == nullptr)
        {
            VornaEngine_Object_t* prefab = Call_VornaEngine_Resources_Load_String(Text(roles::kStunEffectPrefab));
            self->stunEffect = zentu::gen::CastTo<GameObject>(reinterpret_cast<ManagedObject*>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(prefab))),
                                                              zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject));
            if (self->stunAnchor != nullptr && self->stunEffect != nullptr)
                if (auto* follow = EbComponentOf<Game_FollowTargetXY_t>(self->stunEffect, zentu::gen::kType_Game_FollowTargetXY))
                    follow->target = Call_VornaEngine_Component_get_transform(self->stunAnchor);
        }
        return zentu::gen::Yield(it, 1, Wait(self->hitRecoverTime));
    case 1:
        if (VornaEngine_Rigidbody_t* body = Call_VornaEngine_Component_get_rigidbody(self))
            Call_VornaEngine_Rigidbody_WakeUp(body);
        self->isHitStunned = false;
        return zentu::gen::Yield(it, 2, Wait(5.0f - self->hitRecoverTime));
    case 2:
        // The reference stays, so a later stun shows no second effect.
        if (self->stunEffect != nullptr)
            Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->stunEffect));
        self->isStunned = false;
        return zentu::gen::Finish(it);
    default:
        return zentu::gen::Finish(it);
    }
}

bool Game_EnemyBase_U3CDeathSequenceU3Ec_Iterator2_MoveNext(Game_EnemyBase_U3CDeathSequenceU3Ec_Iterator2_t* it, const ZentuMethod*)
{
    Enemy* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        if (self->stunEffect != nullptr && Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->stunEffect)))
            Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->stunEffect));
        Call_Game_SoundManager_PlaySoundEffect_String_Boolean_Single_Single_Single_VornaEngine_Vector3_Game_SoundFinishedCallback_Int32_Single_Single(
            Text(roles::kDeathSound), false, 0.0f, kManagerDefault, kManagerDefault, V3{0, 0, 0}, nullptr, 0, 0.0f, 1.0f);
        Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(self->deathEffectObject), true);
        ManagedArray* parts = self->bodyParts;
        for (uint64_t i = 0; parts != nullptr && i < parts->length; ++i)
            Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(ElementsOf<GameObject*>(parts)[i]), false);
        Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(self->hpBarObject), false);
        Call_VornaEngine_GameObject_set_tag_String(zentu::gen::NotNull(self->selfObject), Text(roles::kDeadTag));
        if (Call_Game_GameState_get_FlagA() || Call_Game_GameState_get_FlagB())
            return zentu::gen::Yield(it, 3, Wait(3.0f));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kDropRewardCoroutine));
        Call_Game_BattleExpGain_AddKill_Int32(EbEnemyRecordOf(self->enemyId).value8);
        if (self->isRegular)
            return zentu::gen::Yield(it, 3, Wait(2.0f));
        zentu::gen::NotNull(self->stageDirector)->bossDown = true;
        return zentu::gen::Yield(it, 4, Wait(0.2f));
    }
    case 3:
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kBlinkRemoveCoroutine));
        return zentu::gen::Finish(it);
    case 4:
        Call_Game_StageDirector_OnBossDefeated(zentu::gen::NotNull(self->stageDirector));
        return zentu::gen::Finish(it);
    default:
        return zentu::gen::Finish(it);
    }
}

// Four blinks (states 0 to 7: off on even states, on on odd ones), then the removal.
bool Game_EnemyBase_U3CBlinkAndRemoveU3Ec_Iterator3_MoveNext(Game_EnemyBase_U3CBlinkAndRemoveU3Ec_Iterator3_t* it, const ZentuMethod*)
{
    Enemy* self = it->m_This;
    const int32_t state = it->m_State;
    if (state >= 0 && state < 8)
    {
        EbShowBody(self, state % 2 == 1);
        return zentu::gen::Yield(it, state + 1, Wait(0.12f));
    }
    if (state == 8)
        EbReportRemoval(self, self->stageDirector);
    return zentu::gen::Finish(it);
}

bool Game_EnemyBase_U3CDropRewardU3Ec_Iterator4_MoveNext(Game_EnemyBase_U3CDropRewardU3Ec_Iterator4_t* it, const ZentuMethod*)
{
    Enemy* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    const int32_t roll = Call_Game_DropRoller_RollDrop_Int32(self->enemyId);
    if (roll == 1)
    {
        zentu::gen::NotNull(self->battleScreen)->goldEarned += Call_Game_EnemyBase_GetCoinReward_Int32(self, self->enemyId);
        auto* coins = zentu::gen::CastTo<GameObject>(
            reinterpret_cast<ManagedObject*>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(Call_VornaEngine_Resources_Load_String(Text(roles::kCoinDropPrefab))))),
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject));
        VornaEngine_Transform_t* at = EbTransformOf(coins);
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(at, EbTransformOf(self->selfObject));
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(at, V3{0.0f, 0.0f, 0.0f});
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(at, V3{0.5f, 0.5f, 1.0f});
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(at, nullptr);
        Call_VornaEngine_GameObject_SetActive_Boolean(coins, true);
    }
    else if (roll >= 2)
    {
        auto* item = zentu::gen::CastTo<GameObject>(
            reinterpret_cast<ManagedObject*>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::NotNull(Call_VornaEngine_Resources_Load_String(Text(roles::kItemDropPrefab))))),
            zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_GameObject));
        if (auto* drop = EbComponentOf<Game_ItemDropPickup_t>(item, zentu::gen::kType_Game_ItemDropPickup))
            drop->itemId = roll;
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(EbTransformOf(item), V3{self->selfX, 0.0f, 0.0f});
    }
    return zentu::gen::Finish(it);
}
