// Game.EnemyBase: what every family-A enemy shares: the set-up from the enemy and level tables, the intake of
// the hero's hits with their damage rules and floating numbers, the heal, the hit flash, the stun, the death
// with its rewards and the blinking removal. The derived types add the per-frame choice and their attacks.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/enemies/EnemySupport.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace enemy_base
{
using namespace enemy_support;
using Enemy = Game_EnemyBase_t;

constexpr int32_t kBossThreshold = 1000;

} // namespace enemy_base

using namespace enemy_base;

// ---- the table formulas ----

int64_t Game_EnemyBase_GetMaxHp_Int32(int32_t enemyId, const ZentuMethod*)
{
    const Game_EnemyLevelRecord_t level = EnemyLevelRowNow();
    const Game_EnemyRecord_t enemy = EnemyRowOf(enemyId);
    // Convert.ToInt64 of the float product: to the nearest integer, halves to even.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(static_cast<float>(level.baseA) * enemy.factorA)));
}
float Game_EnemyBase_GetMoveSpeed_Int32(int32_t enemyId, const ZentuMethod*)
{
    return EnemyLevelRowNow().baseD * EnemyRowOf(enemyId).factorD;
}
float Game_EnemyBase_GetLevelSpeedFactor(const ZentuMethod*) { return EnemyLevelRowNow().baseD; }
float Game_EnemyBase_GetAttackRecoverTime_Int32(int32_t enemyId, const ZentuMethod*)
{
    return EnemyLevelRowNow().baseC * EnemyRowOf(enemyId).factorC;
}
int32_t Game_EnemyBase_GetCoinReward_Int32(Enemy*, int32_t enemyId, const ZentuMethod*)
{
    return EnemyCoinReward(enemyId);
}

// ---- the set-up ----

void Game_EnemyBase_Setup(Enemy* self, const ZentuMethod*)
{
    GameObject* own = zentu::gen::NotNull(self->selfObject);
    if (SameText(Call_VornaEngine_Application_get_loadedLevelName(), Text(roles::kEnemyPreviewScene)))
    {
        self->bodyObject = EnemyRequiredChild(own, roles::kBodySpriteChild);
        self->isDead = true;
        return;
    }
    self->maxHp = Call_Game_EnemyBase_GetMaxHp_Int32(self->enemyId);
    if (self->maxHp <= 0)
    {
        EnemyRefuse(self, "EnemyBase");
        return;
    }
    self->isRegular = self->enemyId < kBossThreshold;
    auto* nameLabel =
        zentu::gen::NotNull(Component<Game_UILabel_t>(EnemyRequiredChild(own, roles::kEnemyNameLabelChild)));
    if (self->isRegular)
    {
        Call_Game_UILabel_set_text_String(nameLabel, Text(""));
        Call_VornaEngine_GameObject_set_tag_String(own, Text(roles::kRegularEnemyTag));
    }
    else
    {
        Game_LocalizationManager_t* texts = zentu::gen::NotNull(Call_Game_LocalizationManager_get_Instance());
        Call_Game_UILabel_set_text_String(
            nameLabel, Call_Game_LocalizationManager_GetText_String(
                           texts, Concat({Text(roles::kEnemyNameKeyPrefix), Decimal(self->enemyId)})));
        Call_VornaEngine_GameObject_set_tag_String(own, Text(roles::kBossTag));
    }
    GameObject* battle =
        zentu::gen::NotNull(Call_VornaEngine_GameObject_Find_String(Text(roles::kBattleManagerObject)));
    self->battleScreen = zentu::gen::NotNull(Component<Game_BattleScreenController_t>(battle));
    self->stageDirector = zentu::gen::NotNull(Component<Game_StageDirector_t>(battle));
    self->hero = reinterpret_cast<ManagedObject*>(zentu::gen::NotNull(Component<Game_HeroBase_t>(battle)));

    self->bodyObject = EnemyRequiredChild(own, roles::kBodySpriteChild);
    self->animator = zentu::gen::NotNull(Component<VornaEngine_Animator_t>(self->bodyObject));
    self->mirror =
        reinterpret_cast<ManagedObject*>(zentu::gen::NotNull(Component<Game_SpriteRigController_t>(self->bodyObject)));
    self->heroObject = zentu::gen::NotNull(self->battleScreen->playerObject);

    self->hpBarObject = EnemyRequiredChild(own, roles::kHpBarChild);
    self->hpBarFill = zentu::gen::NotNull(Component<Game_AtlasSprite_t>(EnemyRequiredChild(own, roles::kHpFillChild)));
    self->deathEffectObject = EnemyRequiredChild(own, roles::kDeathEffectChild);
    self->bodyRenderers = Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
        self->bodyObject, TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true, true, true, false);

    self->hitRecoverTime = Statics_Game_GameState()->EnemyRatioA;
    self->heavyRecoverTime = Statics_Game_GameState()->EnemyRatioB;
    self->walkAnimSpeed = Call_Game_EnemyBase_GetLevelSpeedFactor();
    self->moveSpeed = Call_Game_EnemyBase_GetMoveSpeed_Int32(self->enemyId);
    self->attackRecoverTime = Call_Game_EnemyBase_GetAttackRecoverTime_Int32(self->enemyId);
    const Game_EnemyRecord_t record = EnemyRowOf(self->enemyId);
    self->sightRange = record.value14;
    self->attackTagA = record.text18;
    self->attackTagB = record.text19;

    self->outlineRenderers = EnemyCollectOutline(self->bodyRenderers);

    self->hp = self->maxHp;
    EnemySetFill(self->hpBarFill, 1.0f);
    self->baseDamage = Statics_Game_PlayerStats()->battleAttack;
    self->critChance = Statics_Game_PlayerStats()->battleCritPermille;
    self->critMultiplier = Call_Game_PlayerStats_RecalcMultiplier();

    Call_VornaEngine_GameObject_SetActive_Boolean(self->deathEffectObject, false);
    ManagedArray* parts = self->bodyParts;
    for (uint64_t i = 0; parts != nullptr && i < parts->length; ++i)
    {
        GameObject* part = zentu::gen::NotNull(ElementsOf<GameObject*>(parts)[i]);
        Call_VornaEngine_Object_set_name_String(reinterpret_cast<VornaEngine_Object_t*>(part),
                                                Concat({Text(roles::kEnemyBodyPartPrefix), Decimal(self->enemyId)}));
        Call_VornaEngine_GameObject_SetActive_Boolean(part, true);
    }
    if (Call_Game_GameState_get_FlagA())
        self->sightRange = 30.0f;
}

// ---- the hits ----

bool Game_EnemyBase_TakeHit_String(Enemy* self, ManagedString* hitterName, const ZentuMethod*)
{
    const int32_t kind = EnemyHitKind(hitterName);
    if (kind < 0)
        return false;
    Call_Game_EnemyBase_ApplyHit_String_Int32(self, hitterName, kind);
    return true;
}

void Game_EnemyBase_ApplyHit_String_Int32(Enemy* self, ManagedString* hitterName, int32_t kind, const ZentuMethod*)
{
    self->sightRange = 200.0f;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kHitFlashCoroutine));
    Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(self->battleScreen),
                                                  Text(roles::kHitLandedMessage));
    self->isHitStunned = true;
    EnemyApplyDamageRules(
        self, hitterName, kind, 2.5f, [] { return Call_Game_EnemyBase_RollPermille(); }, false);
    EnemyTakeDamage(self);
    if (kind == 0)
        Call_Game_EnemyBase_ShowDamageAtAnchor(self);
    else
        Call_Game_EnemyBase_ShowDamageAtHitPoint(self);
}

void Game_EnemyBase_ShowDamageAtAnchor(Enemy* self, const ZentuMethod*)
{
    EnemyShowDamageAtAnchor(self, reinterpret_cast<ManagedObject*>(self->damageAnchor));
}
void Game_EnemyBase_ShowDamageAtHitPoint(Enemy* self, const ZentuMethod*) { EnemyShowDamageAtHitPoint(self); }

void Game_EnemyBase_RecordHitPoint_VornaEngine_Collider(Enemy* self, VornaEngine_Collider_t* other, const ZentuMethod*)
{
    if (!Call_VornaEngine_Component_CompareTag_String(zentu::gen::NotNull(other), Text(roles::kHitPointTag)))
        return;
    const V3 at = Call_VornaEngine_Transform_get_position(Call_VornaEngine_Component_get_transform(other));
    self->hitPoint = V3{at.x, at.y, 0.0f};
}

// A projectile's holder is put away; the pooled flying object that hit is stopped and goes back to its pool.
void Game_EnemyBase_HandleHitter_VornaEngine_Collider_String(VornaEngine_Collider_t* other, ManagedString* hitterName,
                                                             const ZentuMethod*)
{
    GameObject* hitter = Call_VornaEngine_Component_get_gameObject(zentu::gen::NotNull(other));
    if (EnemyNameHas(Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(hitter)),
                     roles::kProjectileFragment))
    {
        VornaEngine_Transform_t* parent =
            Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(other));
        if (parent != nullptr)
            Call_VornaEngine_GameObject_SetActive_Boolean(Call_VornaEngine_Component_get_gameObject(parent), false);
    }
    if (EnemyNameIs(hitterName, roles::kNotifiedShotHit))
        if (auto* shot = Component<Game_PoolProjectile_t>(hitter))
            Call_Game_PoolProjectile_StopByHit(shot);
}

void Game_EnemyBase_RestoreHealth_Single(Enemy* self, float fraction, const ZentuMethod*)
{
    EnemyRestoreHealth(self, fraction);
}

void Game_EnemyBase_ScaleDamage15(Enemy* self, const ZentuMethod*)
{
    self->pendingDamage = static_cast<int64_t>(static_cast<double>(self->pendingDamage) * 1.5);
}

bool Game_EnemyBase_IsBusy(Enemy* self, const ZentuMethod*)
{
    Game_HeroBase_t* hero = EnemyHeroOf(self->hero);
    if ((hero != nullptr && Call_Game_HeroBase_IsUsingSkill(hero)) || self->isHitStunned || self->isDead ||
        self->isHeavyHit)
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
    ManagedString* ownName =
        Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(self->selfObject));
    for (uint64_t i = 0; i < bosses->length; ++i)
    {
        GameObject* other = ElementsOf<GameObject*>(bosses)[i];
        if (SameText(Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(other)), ownName))
            continue;
        const float otherX = LocalPosition(other).x;
        const float d = std::fabs(self->selfX - otherX);
        self->neighbourDistance = d;
        const bool between =
            (self->selfX > otherX && otherX > self->heroX) || (self->selfX < otherX && otherX < self->heroX);
        self->isBlocked = d < 4.0f && between;
    }
}

// ---- the coroutines ----

bool Game_EnemyBase_U3CHitFlashU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CHitFlashU3Ec_Iterator_t* it, const ZentuMethod*)
{
    switch (it->m_State)
    {
    case 0:
        EnemyPaintRenderers(it->m_This->outlineRenderers, Call_VornaEngine_Color_get_white());
        return zentu::gen::Yield(it, 1, Wait(0.1f));
    case 1:
        EnemyPaintRenderers(it->m_This->outlineRenderers, Call_VornaEngine_Color_get_black());
        return zentu::gen::Finish(it);
    default:
        return zentu::gen::Finish(it);
    }
}

bool Game_EnemyBase_U3CStunU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CStunU3Ec_Iterator_t* it, const ZentuMethod*)
{
    if (it->m_State == 0)
        it->m_This->isAttacking = false;
    return EnemyStunMoveNext(it, false);
}

bool Game_EnemyBase_U3CDeathSequenceU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CDeathSequenceU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Enemy* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        if (self->stunEffect != nullptr && Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(
                                               reinterpret_cast<VornaEngine_Object_t*>(self->stunEffect)))
            Call_VornaEngine_Object_Destroy_VornaEngine_Object(
                reinterpret_cast<VornaEngine_Object_t*>(self->stunEffect));
        EnemyPlayDeathSound();
        Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(self->deathEffectObject), true);
        ManagedArray* parts = self->bodyParts;
        for (uint64_t i = 0; parts != nullptr && i < parts->length; ++i)
            Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(ElementsOf<GameObject*>(parts)[i]),
                                                          false);
        Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(self->hpBarObject), false);
        // The name goes with the body: a fallen boss, which is not blinked away, once left its name on the
        // ground beside the results.
        if (GameObject* name = game::ChildAt(self->selfObject, roles::kEnemyNameLabelChild))
            Call_VornaEngine_GameObject_SetActive_Boolean(name, false);
        Call_VornaEngine_GameObject_set_tag_String(zentu::gen::NotNull(self->selfObject), Text(roles::kDeadTag));
        if (Call_Game_GameState_get_FlagA() || Call_Game_GameState_get_FlagB() ||
            EnemyStageCleared(self->stageDirector))
            return zentu::gen::Yield(it, 3, Wait(3.0f));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kDropRewardCoroutine));
        Call_Game_BattleExpGain_AddKill_Int32(EnemyRowOf(self->enemyId).value8);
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
bool Game_EnemyBase_U3CBlinkAndRemoveU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CBlinkAndRemoveU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Enemy* self = it->m_This;
    const int32_t state = it->m_State;
    if (state >= 0 && state < 8)
    {
        EnemyShowRenderers(self->bodyRenderers, state % 2 == 1);
        return zentu::gen::Yield(it, state + 1, Wait(0.12f));
    }
    if (state == 8)
        EnemyReportRemoval(self->selfObject, self->stageDirector, 0.1f);
    return zentu::gen::Finish(it);
}

bool Game_EnemyBase_U3CDropRewardU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CDropRewardU3Ec_Iterator_t* it,
                                                        const ZentuMethod*)
{
    Enemy* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    const int32_t roll = Call_Game_DropRoller_RollDrop_Int32(self->enemyId);
    if (roll == 1)
    {
        zentu::gen::NotNull(self->battleScreen)->goldEarned +=
            Call_Game_EnemyBase_GetCoinReward_Int32(self, self->enemyId);
        auto* coins =
            Cast<GameObject>(reinterpret_cast<ManagedObject*>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(
                zentu::gen::NotNull(Call_VornaEngine_Resources_Load_String(Text(roles::kCoinDropPrefab))))));
        EnemyPlaceCoinDrop(coins, self->selfObject);
    }
    else if (roll >= 2)
        EnemyPlaceItemDrop(roll, self->selfX);
    return zentu::gen::Finish(it);
}
