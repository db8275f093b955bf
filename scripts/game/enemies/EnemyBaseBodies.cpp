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
using Enemy = Game::EnemyBase;

// Setup fills an enemy's figures, child objects and battle links, and nearly everything else here
// relies on those fields. A hit enters through TakeHit, which sorts it by the hitter's name and
// hands it to ApplyHit for the flash, the damage and the floating number. The coroutines are state
// machines resumed step by step, and they start one another by name: the death sequence starts the
// reward drop and, for some enemies, the blinking removal. The object's tag follows this life,
// from regular or boss to dead, and tag searches depend on it.
constexpr int32_t kBossThreshold = 1000;

} // namespace enemy_base

using namespace enemy_base;

// ---- the table formulas ----

int64_t Game_EnemyBase_GetMaxHp_Int32(int32_t enemyId, const ZentuMethod*)
{
    // The product is taken in float and only then rounded: a base of 25 with a factor of 0.5 gives
    // 12.5, which becomes 12. A result of 0 or less makes Setup refuse the enemy.
    const Game::EnemyLevelRecord level = EnemyLevelRowNow();
    const Game::EnemyRecord enemy = EnemyRowOf(enemyId);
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
    // The enemy's own object must be assigned before Setup runs, as every child is looked up from
    // it.
    GameObject* own = zentu::gen::NotNull(self->selfObject);
    // In the preview scene only the body is looked up. Marking the enemy dead makes IsBusy answer
    // true, while the battle links, bars and figures stay unset.
    if (SameText(VornaEngine::Application::loadedLevelName(), Text(roles::kEnemyPreviewScene)))
    {
        self->bodyObject = EnemyRequiredChild(own, roles::kBodySpriteChild);
        self->isDead = true;
        return;
    }
    self->maxHp = Game::EnemyBase::GetMaxHp(self->enemyId);
    // A refused enemy leaves before it gets a tag, a name or any battle link, so the code below
    // can count on a positive maximum.
    if (self->maxHp <= 0)
    {
        EnemyRefuse(self, "EnemyBase");
        return;
    }
    // Id 999 is still a regular enemy and 1000 is the first boss. The choice decides the name
    // label and tag here, and the way the enemy leaves the stage after its death.
    self->isRegular = self->enemyId < kBossThreshold;
    auto* nameLabel =
        zentu::gen::NotNull(Component<Game::UILabel>(EnemyRequiredChild(own, roles::kEnemyNameLabelChild)));
    if (self->isRegular)
    {
        nameLabel->set_text(Text(""));
        own->set_tag(Text(roles::kRegularEnemyTag));
    }
    else
    {
        Game::LocalizationManager* texts = zentu::gen::NotNull(Game::LocalizationManager::Instance());
        nameLabel->set_text(texts->GetText(Concat({Text(roles::kEnemyNameKeyPrefix), Decimal(self->enemyId)})));
        own->set_tag(Text(roles::kBossTag));
    }
    // The screen, the stage director and the hero's logic are all components of the one battle
    // manager object, while heroObject further down is the player's object that the screen holds.
    GameObject* battle = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->battleScreen = zentu::gen::NotNull(Component<Game::BattleScreenController>(battle));
    self->stageDirector = zentu::gen::NotNull(Component<Game::StageDirector>(battle));
    self->hero = zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(Component<Game::HeroBase>(battle)));

    self->bodyObject = EnemyRequiredChild(own, roles::kBodySpriteChild);
    self->animator = zentu::gen::NotNull(Component<VornaEngine::Animator>(self->bodyObject));
    self->mirror =
        zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(Component<Game::SpriteRigController>(self->bodyObject)));
    self->heroObject = zentu::gen::NotNull(self->battleScreen->playerObject);

    self->hpBarObject = EnemyRequiredChild(own, roles::kHpBarChild);
    self->hpBarFill = zentu::gen::NotNull(Component<Game::AtlasSprite>(EnemyRequiredChild(own, roles::kHpFillChild)));
    self->deathEffectObject = EnemyRequiredChild(own, roles::kDeathEffectChild);
    // These renderers are what the removal blinks, and the outline is collected from them below,
    // so they must be gathered before that step.
    self->bodyRenderers = self->bodyObject->GetComponentsInternal(
        TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true, true, true, false);

    // These two times come from the game state and are the same for all enemies set up under it;
    // the figures below come from the tables.
    self->hitRecoverTime = Statics_Game_GameState()->EnemyRatioA;
    self->heavyRecoverTime = Statics_Game_GameState()->EnemyRatioB;
    // The walk animation takes the level's factor alone, while the movement also takes the enemy's
    // own: a baseD of 1.2 and a factorD of 2 give 1.2 for the animation and 2.4 for the movement.
    self->walkAnimSpeed = Game::EnemyBase::GetLevelSpeedFactor();
    self->moveSpeed = Game::EnemyBase::GetMoveSpeed(self->enemyId);
    self->attackRecoverTime = Game::EnemyBase::GetAttackRecoverTime(self->enemyId);
    const Game::EnemyRecord record = EnemyRowOf(self->enemyId);
    self->sightRange = record.value14;
    self->attackTagA = record.text18;
    self->attackTagB = record.text19;

    self->outlineRenderers = EnemyCollectOutline(self->bodyRenderers);

    self->hp = self->maxHp;
    EnemySetFill(self->hpBarFill, 1.0f);
    // The hero's strike and critical figures are copied once, at set-up, so a later change to the
    // player's statistics does not reach these fields by itself.
    self->baseDamage = Statics_Game_PlayerStats()->battleAttack;
    self->critChance = Statics_Game_PlayerStats()->battleCritPermille;
    self->critMultiplier = Game::PlayerStats::RecalcMultiplier();

    // The effect stays hidden until the death sequence's first step shows it.
    self->deathEffectObject->SetActive(false);
    // An enemy may have no parts array, but an array must not hold null entries. The parts are
    // switched on again here because a death switches them off.
    ManagedArray* parts = self->bodyParts;
    for (uint64_t i = 0; parts != nullptr && i < parts->length; ++i)
    {
        GameObject* part = zentu::gen::NotNull(ElementsOf<GameObject*>(parts)[i]);
        zentu::gen::Upcast<VornaEngine::Object>(part)->set_name(
            Concat({Text(roles::kEnemyBodyPartPrefix), Decimal(self->enemyId)}));
        part->SetActive(true);
    }
    // This must follow the read of the table row, which would otherwise overwrite the 30.
    if (Game::GameState::FlagA())
        self->sightRange = 30.0f;
}

// ---- the hits ----

bool Game_EnemyBase_TakeHit_String(Enemy* self, ManagedString* hitterName, const ZentuMethod*)
{
    // A negative kind means that the name is not one of the hits known here; the enemy is left
    // untouched and the caller gets false.
    const int32_t kind = EnemyHitKind(hitterName);
    if (kind < 0)
        return false;
    self->ApplyHit(hitterName, kind);
    return true;
}

void Game_EnemyBase_ApplyHit_String_Int32(Enemy* self, ManagedString* hitterName, int32_t kind, const ZentuMethod*)
{
    // A hit widens the sight range far beyond its set-up value, and no method here narrows it
    // again short of another Setup.
    self->sightRange = 200.0f;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kHitFlashCoroutine));
    Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(self->battleScreen),
                                                  Text(roles::kHitLandedMessage));
    // From here on IsBusy reports the enemy as busy.
    self->isHitStunned = true;
    // The damage rules run before the damage is taken, and the number is shown last. The roll is
    // passed in as a function, so the shared rules use this class's own RollPermille.
    EnemyApplyDamageRules(
        self, hitterName, kind, 2.5f, [] { return Game::EnemyBase::RollPermille(); }, false);
    EnemyTakeDamage(self);
    // Kind 0 shows its number at the fixed anchor. The others use the hit point, so RecordHitPoint
    // should have seen the contact before the hit is applied.
    if (kind == 0)
        self->ShowDamageAtAnchor();
    else
        self->ShowDamageAtHitPoint();
}

void Game_EnemyBase_ShowDamageAtAnchor(Enemy* self, const ZentuMethod*)
{
    EnemyShowDamageAtAnchor(self, self->damageAnchor);
}
void Game_EnemyBase_ShowDamageAtHitPoint(Enemy* self, const ZentuMethod*) { EnemyShowDamageAtHitPoint(self); }

void Game_EnemyBase_RecordHitPoint_VornaEngine_Collider(Enemy* self, VornaEngine::Collider* other, const ZentuMethod*)
{
    // Other colliders leave the last recorded point as it was. The depth is dropped, so the stored
    // point lies at z 0.
    if (!zentu::gen::NotNull(other)->CompareTag(Text(roles::kHitPointTag)))
        return;
    const V3 at = other->transform()->position();
    self->hitPoint = V3{at.x, at.y, 0.0f};
}

// A projectile's holder is put away; the pooled flying object that hit is stopped and goes back to its pool.
void Game_EnemyBase_HandleHitter_VornaEngine_Collider_String(VornaEngine::Collider* other, ManagedString* hitterName,
                                                             const ZentuMethod*)
{
    GameObject* hitter = other->gameObject();
    // This test reads the object's own name, while the next one reads the hitter name passed in,
    // so one hitter can match both. Without a parent nothing is put away.
    if (EnemyNameHas(zentu::gen::Upcast<VornaEngine::Object>(hitter)->name(), roles::kProjectileFragment))
    {
        VornaEngine::Transform* parent = other->transform()->parent();
        if (parent != nullptr)
            parent->gameObject()->SetActive(false);
    }
    if (EnemyNameIs(hitterName, roles::kNotifiedShotHit))
        if (auto* shot = Component<Game::PoolProjectile>(hitter))
            shot->StopByHit();
}

void Game_EnemyBase_RestoreHealth_Single(Enemy* self, float fraction, const ZentuMethod*)
{
    EnemyRestoreHealth(self, fraction);
}

void Game_EnemyBase_ScaleDamage15(Enemy* self, const ZentuMethod*)
{
    // The fraction is cut off, not rounded: 101 becomes 151. Repeated calls build on each other,
    // so 100 goes to 150 and then to 225.
    self->pendingDamage = static_cast<int64_t>(static_cast<double>(self->pendingDamage) * 1.5);
}

bool Game_EnemyBase_IsBusy(Enemy* self, const ZentuMethod*)
{
    // The hero's skill makes every enemy that asks busy, whatever its own state. Without a hero
    // only the enemy's own flags count.
    Game::HeroBase* hero = EnemyHeroOf(self->hero);
    if ((hero != nullptr && hero->IsUsingSkill()) || self->isHitStunned || self->isDead || self->isHeavyHit)
        return true;
    return self->isAttacking;
}

void Game_EnemyBase_UpdateBlocked(Enemy* self, const ZentuMethod*)
{
    // Without this flag the method does nothing, and isBlocked keeps its last value.
    if (!Game::GameState::FlagA())
        return;
    ManagedArray* bosses = VornaEngine::GameObject::FindGameObjectsWithTag(Text(roles::kBossTag));
    // The count includes this enemy when it is a boss, so at least two are needed for one to stand
    // in another's way.
    if (bosses == nullptr || bosses->length < 2)
    {
        self->isBlocked = false;
        return;
    }
    ManagedString* ownName = self->selfObject->name();
    for (uint64_t i = 0; i < bosses->length; ++i)
    {
        GameObject* other = ElementsOf<GameObject*>(bosses)[i];
        if (SameText(zentu::gen::Upcast<VornaEngine::Object>(other)->name(), ownName))
            continue;
        const float otherX = LocalPosition(other).x;
        const float d = std::fabs(self->selfX - otherX);
        self->neighbourDistance = d;
        // The other boss must stand strictly between this enemy and the hero, and closer than 4.
        // With this enemy at 10 and the hero at 2, a boss at 7 blocks it, but one at 5 does not.
        const bool between =
            (self->selfX > otherX && otherX > self->heroX) || (self->selfX < otherX && otherX < self->heroX);
        self->isBlocked = d < 4.0f && between;
    }
}

// ---- the coroutines ----

bool Game_EnemyBase_U3CHitFlashU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CHitFlashU3Ec_Iterator_t* it, const ZentuMethod*)
{
    // Execution continues from the stored state on each resume: the outline turns white at once,
    // and black after 0.1 seconds.
    ZENTU_ITERATOR(it);
    EnemyPaintRenderers(it->m_This->outlineRenderers, VornaEngine::Color::white());
    ZENTU_YIELD(Wait(0.1f));
    EnemyPaintRenderers(it->m_This->outlineRenderers, VornaEngine::Color::black());
    ZENTU_ITERATOR_END();
}

bool Game_EnemyBase_U3CStunU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CStunU3Ec_Iterator_t* it, const ZentuMethod*)
{
    // Only the first step cancels a running attack; later resumes go straight to the shared stun
    // stepper.
    if (it->m_State == 0)
        it->m_This->isAttacking = false;
    return EnemyStunMoveNext(it, false);
}

// The death's first frame: the stun effect destroyed, the death sound and effect, the body parts, the health
// bar and the name hidden, the dead tag.
static void EnemyFallQuiet(Enemy* self)
{
    // The field can still hold a reference after the engine has destroyed the object, so the
    // engine's own test follows the null test.
    if (self->stunEffect != nullptr && Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->stunEffect))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->stunEffect);
    EnemyPlayDeathSound();
    self->deathEffectObject->SetActive(true);
    ManagedArray* parts = self->bodyParts;
    for (uint64_t i = 0; parts != nullptr && i < parts->length; ++i)
        ElementsOf<GameObject*>(parts)[i]->SetActive(false);
    self->hpBarObject->SetActive(false);
    // The name goes with the body: a fallen boss, which is not blinked away, once left its name on the ground
    // beside the results.
    if (GameObject* name = game::ChildAt(self->selfObject, roles::kEnemyNameLabelChild))
        name->SetActive(false);
    // The new tag replaces the regular or boss one, so living-enemy searches no longer find this
    // object. When one of two bosses falls, UpdateBlocked counts one and clears the other's block.
    zentu::gen::NotNull(self->selfObject)->set_tag(Text(roles::kDeadTag));
}

bool Game_EnemyBase_U3CDeathSequenceU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CDeathSequenceU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    // Read ahead of the iterator macro, so that it is set on every resume, whichever step
    // continues.
    Enemy* self = it->m_This;
    ZENTU_ITERATOR(it);
    EnemyFallQuiet(self);
    // With either flag set, or once the stage is cleared, a death gives no drop and no experience
    // and is not reported as a boss's defeat; the body is blinked away after 3 seconds.
    if (Game::GameState::FlagA() || Game::GameState::FlagB() || EnemyStageCleared(self->stageDirector))
    {
        ZENTU_YIELD(Wait(3.0f));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kBlinkRemoveCoroutine));
        ZENTU_YIELD_BREAK();
    }
    // The drop runs as its own coroutine, so this sequence goes on to count the kill without
    // waiting for it.
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kDropRewardCoroutine));
    Game::BattleExpGain::AddKill(EnemyRowOf(self->enemyId).value8);
    // Leaving inside this branch keeps a regular enemy from reaching the boss steps below.
    if (self->isRegular)
    {
        ZENTU_YIELD(Wait(2.0f));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kBlinkRemoveCoroutine));
        ZENTU_YIELD_BREAK();
    }
    // The director learns at once that the boss is down, but its handler runs 0.2 seconds later.
    // No blinking removal is started on this path, so the body stays.
    zentu::gen::NotNull(self->stageDirector)->bossDown = true;
    ZENTU_YIELD(Wait(0.2f));
    self->stageDirector->OnBossDefeated();
    ZENTU_ITERATOR_END();
}

// Four blinks (states 0 to 7: off on even states, on on odd ones), then the removal.
bool Game_EnemyBase_U3CBlinkAndRemoveU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CBlinkAndRemoveU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Enemy* self = it->m_This;
    const int32_t state = it->m_State;
    // Eight steps of 0.12 seconds take 0.96 seconds in all. The state is stored as the next step's
    // number, and its parity picks hidden or shown.
    if (state >= 0 && state < 8)
    {
        EnemyShowRenderers(self->bodyRenderers, state % 2 == 1);
        return zentu::gen::Yield(it, state + 1, Wait(0.12f));
    }
    // Only state 8 reports the removal, so a call on a finished iterator cannot report it twice.
    if (state == 8)
        EnemyReportRemoval(self->selfObject, self->stageDirector, 0.1f);
    return zentu::gen::Finish(it);
}

bool Game_EnemyBase_U3CDropRewardU3Ec_Iterator_MoveNext(Game_EnemyBase_U3CDropRewardU3Ec_Iterator_t* it,
                                                        const ZentuMethod*)
{
    Enemy* self = it->m_This;
    // There is no wait in this coroutine: all of it happens in state 0, and any other state
    // finishes without a second roll.
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    // A roll of 1 gives coins, 2 or more is passed on as the item to place, and anything lower
    // drops nothing.
    const int32_t roll = Game::DropRoller::RollDrop(self->enemyId);
    if (roll == 1)
    {
        // The coins are credited at the roll, before the coin object is created, so the total does
        // not depend on that object.
        zentu::gen::NotNull(self->battleScreen)->goldEarned += self->GetCoinReward(self->enemyId);
        auto* coins = Cast<GameObject>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(
            zentu::gen::NotNull(Call_VornaEngine_Resources_Load_String(Text(roles::kCoinDropPrefab)))));
        EnemyPlaceCoinDrop(coins, self->selfObject);
    }
    else if (roll >= 2)
        EnemyPlaceItemDrop(roll, self->selfX);
    return zentu::gen::Finish(it);
}
