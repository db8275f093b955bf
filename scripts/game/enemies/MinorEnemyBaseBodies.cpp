// Game.MinorEnemyBase: everything a family-B enemy does but its one attack: the set-up from the tables, the
// per-frame chase within the stage limits and the start of the type's attack by name, the facing, the hit
// intake with its damage rules, numbers, knock-back, stun and knock-down, the heal, the death and its rewards.
#include <cmath>

#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/enemies/EnemySupport.h"
#include "scripts/game/enemies/MinorEnemyAttack.h"
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace minor_enemy_base
{
using namespace enemy_support;
using Minor = Game::MinorEnemyBase;

// The removal of a dead family-B enemy waits for its death to play out.
constexpr float kMinorRemovalDelay = 3.0f;
// The hit-box layer of the enemies' body parts.
constexpr int32_t kMinorBodyPartLayer = 9;

VornaEngine::Animator* MinorAnimator(Minor* self) { return zentu::gen::NotNull(self->animator); }
void MinorSetBool(Minor* self, ManagedString* name, bool value) { MinorAnimator(self)->SetBool(name, value); }
bool MinorInKindState(Minor* self)
{
    // Read live from layer 0, so the answer changes as soon as another state is played.
    // MinorTakeTriggerHit and ApplyHit both ask it in the middle of a hit, before any flinch has
    // moved the animator on.
    VornaEngine::AnimatorStateInfo state = MinorAnimator(self)->GetCurrentAnimatorStateInfo(0);
    return state.IsName(self->kindName);
}
void MinorPlayState(Minor* self, const char* state)
{
    // Layer 0 at time 0: a state that is already playing starts again from its beginning, so a
    // second flinch shows in full.
    Call_VornaEngine_Animator_Play_String_Int32_Single(MinorAnimator(self), Text(state), 0, 0.0f);
}
void MinorPlay(Minor* self, const char* name) { self->PlayAnim(Text(name)); }
using minor_enemy_attack::MinorSetFlip;
void MinorStopTweens(Minor* self)
{
    // Goes before each MinorKnockBack, so a push still under way does not run together with the
    // new one.
    Call_Game_TweenDriver_StopTweens_VornaEngine_GameObject(zentu::gen::NotNull(self->selfObject));
}
void MinorKnockBack(Minor* self, float amount, float seconds)
{
    // The sign of amount is the direction. ApplyHit stores it in knockback: positive with the
    // enemy at or right of the hero, negative on the left, 0 outside the stage.
    EnemyTweenX(self->selfObject, true, amount, roles::kKnockBackEase, seconds);
}
// A reaction that makes the enemy flinch or fall ends its attack.
void MinorBreakAttack(Minor* self)
{
    // StopAttack is empty in this base, so the flag is cleared here and not left to it. While
    // isAttacking is set, Update starts no attack and takes no step.
    self->StopAttack();
    self->isAttacking = false;
}
// The flinch of a hit: the attack ends, the hit state plays from its start, the enemy is pushed back.
void MinorFlinch(Minor* self)
{
    MinorBreakAttack(self);
    MinorPlay(self, roles::kNoParameter);
    MinorPlayState(self, roles::kEnemyHitState);
    MinorStopTweens(self);
    MinorKnockBack(self, self->knockback, 0.35f);
}
} // namespace minor_enemy_base

using namespace minor_enemy_base;

// ---- start, set-up and the frame ----

void Game_MinorEnemyBase_Start(Minor* self, const ZentuMethod*)
{
    // Must come before Setup, which looks up the children and sets the tag through selfObject.
    self->selfObject = self->gameObject();
    self->Setup();
    EnemyWakeBody(self);
}

void Game_MinorEnemyBase_Setup(Minor* self, const ZentuMethod*)
{
    GameObject* own = zentu::gen::NotNull(self->selfObject);
    // Refused before any look-up: without maximum health the first hit's bar fill divides by zero. A refused
    // enemy is switched off, so its frame never reads the references it did not take.
    self->maxHp = Game::EnemyBase::GetMaxHp(self->enemyId);
    if (self->maxHp <= 0)
    {
        EnemyRefuse(self, "MinorEnemyBase");
        self->set_enabled(false);
        return;
    }

    GameObject* body = EnemyRequiredChild(own, roles::kBodySpriteChild);
    self->animator = zentu::gen::NotNull(Component<VornaEngine::Animator>(body));
    self->mirror = zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(Component<Game::SpriteRigController>(body)));

    // One object carries both the battle screen and the stage director. The hero references are
    // read from the battle screen once, here, so that screen must have them by now, and a hero
    // swapped in later would not be noticed.
    GameObject* battle = zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(roles::kBattleManagerObject)));
    self->battleScreen = zentu::gen::NotNull(Component<Game::BattleScreenController>(battle));
    self->stageDirector = zentu::gen::NotNull(Component<Game::StageDirector>(battle));
    self->hero = zentu::gen::Upcast<ManagedObject>(zentu::gen::NotNull(self->battleScreen->hero));
    self->heroObject = zentu::gen::NotNull(self->battleScreen->playerObject);

    self->hpBarObject = EnemyRequiredChild(own, roles::kHpBarChild);
    self->hpBarFill = zentu::gen::NotNull(Component<Game::AtlasSprite>(EnemyRequiredChild(own, roles::kHpFillChild)));
    self->deathEffectObject = EnemyRequiredChild(own, roles::kDeathEffectChild);

    // The player's attack, critical chance and multiplier are copied at set-up. A later change of
    // these stats does not reach this enemy through here, while the strong-hit factor is asked
    // anew for each hit in ApplyHit.
    self->baseDamage = Statics_Game_PlayerStats()->battleAttack;
    self->critChance = Statics_Game_PlayerStats()->battleCritPermille;
    self->critMultiplier = Game::PlayerStats::RecalcMultiplier();

    self->coinReward = EnemyCoinReward(self->enemyId);
    self->walkAnimSpeed = Game::EnemyBase::GetLevelSpeedFactor();
    self->moveSpeed = Game::EnemyBase::GetMoveSpeed(self->enemyId);
    self->attackRecoverTime = Game::EnemyBase::GetAttackRecoverTime(self->enemyId);
    // Both are waits in seconds: hitRecoverTime is how long a common hit holds the enemy,
    // heavyRecoverTime how long a knocked-down one lies before its body is woken.
    self->hitRecoverTime = Statics_Game_GameState()->EnemyRatioA;
    self->heavyRecoverTime = Statics_Game_GameState()->EnemyRatioB;

    const Game::EnemyRecord record = EnemyRowOf(self->enemyId);
    self->sightRange = record.value14;
    self->attackRange = record.value13;
    self->knockbackDistance = record.value15;
    // A row without this text gives an empty name, not null, because PlayAnim joins kindName to a
    // prefix on each change of animation.
    self->kindName = record.text2 != nullptr ? record.text2 : Text("");
    // Two separate kinds of armour: armoredInKindState stops the flinch only while the kindName
    // state plays, isArmored stops it at any time. Neither keeps the damage off.
    self->armoredInKindState = SameText(record.text16, Text(roles::kYesText));
    self->isArmored = SameText(record.text17, Text(roles::kYesText));
    self->attackTagA = record.text18;
    self->attackTagB = record.text19;

    self->bodyRenderers = game::Cast<VornaEngine::Component>(self->mirror)
                              ->gameObject()
                              ->GetComponentsInternal(TypeObjectOf(zentu::gen::kType_VornaEngine_SpriteRenderer), true,
                                                      true, true, false);
    // Picked out of bodyRenderers, which must be filled first. HitFlash recolours this set, while
    // the blink after death switches the whole of bodyRenderers.
    self->outlineRenderers = EnemyCollectOutline(self->bodyRenderers);

    self->hp = self->maxHp;
    // UpdateBlocked finds neighbours by this tag. DeathSequence replaces it, so a corpse no longer
    // blocks the enemies behind it.
    own->set_tag(Text(roles::kRegularEnemyTag));
    EnemySetFill(self->hpBarFill, 1.0f);
    self->deathEffectObject->SetActive(false);
    self->hpBarObject->SetActive(true);
    TransformOf(self->hpBarObject)->set_localPosition(V3{0.0f, -31.55f, 0.0f});

    self->taggedHero = TransformOf(zentu::gen::NotNull(VornaEngine::GameObject::FindWithTag(Text(roles::kHeroTag))));
    self->isPaused = false;
    self->isChasing = false;
    self->isHitStunned = false;
    self->isDead = false;
    self->isAttacking = false;

    // An enemy without listed body parts passes through with a null array. The others get the
    // prefix and the enemy id as their name, so with id 12 the name ends in 12.
    ManagedArray* parts = self->bodyParts;
    for (uint64_t i = 0; parts != nullptr && i < parts->length; ++i)
    {
        GameObject* part = zentu::gen::NotNull(ElementsOf<GameObject*>(parts)[i]);
        zentu::gen::Upcast<VornaEngine::Object>(part)->set_name(
            Concat({Text(roles::kEnemyBodyPartPrefix), Decimal(self->enemyId)}));
        part->set_tag(Text(roles::kAttackTag));
        part->set_layer(kMinorBodyPartLayer);
    }
    // Has to follow the table read above, which would overwrite it. The first chase raises the
    // range further, to 200.
    if (Game::GameState::FlagA())
        self->sightRange = 30.0f;
}

// The checks run from strongest to weakest: battle not running, dead, held by a hit or paused,
// battle halted, stunned. Only an enemy that passes them all chases, attacks or turns. Moving the
// dead check below the hit check would freeze the death of an enemy killed by a hit, because
// isHitStunned stays set on that path.
void Game_MinorEnemyBase_Update(Minor* self, const ZentuMethod*)
{
    if (!EnemyBattleRunning(self->battleScreen))
    {
        MinorPlay(self, roles::kIdleParameter);
        return;
    }
    // Refreshed before the checks for death and hits, so ApplyHit and the item drop find recent
    // positions even while the enemy itself may not act.
    self->heroX = LocalPosition(self->heroObject).x;
    self->selfX = LocalPosition(self->selfObject).x;
    self->heroDistance = std::fabs(self->selfX - self->heroX);
    if (self->isDead)
    {
        // Set again in each frame because PlayAnim clears this parameter for any other animation,
        // as when a StandDown begun earlier goes to idle.
        MinorSetBool(self, Text(roles::kDeathParameter), true);
        return;
    }
    if (self->isHitStunned || self->isPaused)
        return;
    if (EnemyBattleHalted(self->battleScreen))
    {
        StartCoroutineNamed(self, roles::kStandDownCoroutine);
        return;
    }
    // StandDown hides the bar; this brings it back once the battle goes on.
    self->hpBarObject->SetActive(true);
    if (self->isStunned)
        return;

    // Needs the selfX and heroX taken above, and must run before the chase test below reads
    // isBlocked.
    self->UpdateBlocked();
    Game::StageDirector* director = zentu::gen::NotNull(self->stageDirector);
    // The limits lie 4 units outside the stage bounds, and an enemy beyond them chases at any
    // distance. With leftBound -10 the limit is -14, so an enemy at -15 walks towards the hero
    // even when he is out of sight.
    self->leftLimit = director->leftBound - 4.0f;
    self->rightLimit = director->rightBound + 4.0f;
    const float d = self->heroDistance;
    const bool outside = self->selfX < self->leftLimit || self->selfX > self->rightLimit;
    // With attackRange 3 and sightRange 20, a distance of 12 starts a chase, 3 an attack, and 25
    // neither, unless the enemy is outside the limits.
    if ((self->attackRange < d && d <= self->sightRange) || outside)
    {
        // A blocked enemy starts nothing and keeps its chase flag, so a walk under way goes on.
        if (!self->isBlocked)
        {
            StartCoroutineNamed(self, roles::kChaseCoroutine);
            self->isChasing = true;
        }
    }
    else if (d <= self->attackRange && !self->isAttacking)
    {
        self->isChasing = false;
        // isAttacking is not set here. The attack coroutine of the enemy's type has to set it, as
        // this branch runs again in each frame until it is set.
        StartCoroutineNamed(self, roles::kFamilyBAttackCoroutine);
    }
    if (self->isChasing && !self->isAttacking)
    {
        const V3 way = self->selfX <= self->heroX ? VornaEngine::Vector3::right() : VornaEngine::Vector3::left();
        // Scaled by the frame time, so the pace does not depend on the frame rate: moveSpeed 5 in
        // a frame of 0.02 s gives 0.1 units.
        const float step = VornaEngine::Time::deltaTime() * self->moveSpeed;
        Call_VornaEngine_Transform_Translate_VornaEngine_Vector3(TransformOf(self->selfObject),
                                                                 V3{way.x * step, way.y * step, way.z * step});
    }
    // Closer than 0.1 the facing stays as it is, or an enemy standing on the hero would turn back
    // and forth with each tiny change of side.
    if (d >= 0.1f && !self->facingLocked)
        MinorSetFlip(self, self->selfX <= self->heroX);
}

void Game_MinorEnemyBase_UpdateBlocked(Minor* self, const ZentuMethod*)
{
    ManagedArray* enemies = VornaEngine::GameObject::FindGameObjectsWithTag(Text(roles::kRegularEnemyTag));
    // The search finds this enemy too, so fewer than two results means there is no neighbour.
    if (enemies == nullptr || enemies->length < 2)
    {
        self->isBlocked = false;
        return;
    }
    // Every object in turn, this enemy among them: the last one decides.
    for (uint64_t i = 0; i < enemies->length; ++i)
    {
        const float x = LocalPosition(ElementsOf<GameObject*>(enemies)[i]).x;
        self->neighbourDistance = std::fabs(self->selfX - x);
        // Both comparisons are strict, so the enemy's own entry, where x equals selfX, never
        // counts as between. With this enemy at 10 and the hero at 0, a neighbour at 8 blocks; one
        // at 6 is too far off, and one at 12 stands behind.
        const bool between = (self->selfX < x && x < self->heroX) || (self->heroX < x && x < self->selfX);
        self->isBlocked = self->neighbourDistance < 3.0f && between;
    }
}

void Game_MinorEnemyBase_PlayAnim_String(Minor* self, ManagedString* name, const ZentuMethod*)
{
    VornaEngine::Animator* animator = MinorAnimator(self);
    const bool none = SameText(name, Text(roles::kNoParameter));
    // A parameter that is already set leaves everything alone, speed included, so callers may ask
    // for the same animation in each frame. kNoParameter skips this test: it only clears, which
    // the flinch and the knock-down use before they play a state directly.
    if (!none && animator->GetBool(name))
        return;
    // Only the walk follows the level's speed factor; a change to anything else puts the animator
    // back to normal speed.
    animator->set_speed(SameText(name, Text(roles::kWalkParameter)) ? self->walkAnimSpeed : 1.0f);
    MinorSetBool(self, Text(roles::kGetUpParameter), false);
    MinorSetBool(self, Text(roles::kDeathParameter), false);
    MinorSetBool(self, Text(roles::kIdleParameter), false);
    MinorSetBool(self, Concat({Text(roles::kKindAttackPrefix), self->kindName}), false);
    MinorSetBool(self, Text(roles::kWalkParameter), false);
    if (!none)
        MinorSetBool(self, name, true);
}

// ---- the hits ----

// What follows a hit's intake: the end, one frame, or the hit recovery's wait and one frame.
enum class MinorHitAfter
{
    End,
    OneFrame,
    Recover
};
// A hit's intake and the enemy's reaction (death, stun, knock-down, flinch, a broken attack).
static MinorHitAfter MinorTakeTriggerHit(Minor* self, VornaEngine::Collider* other)
{
    // ApplyHit sets isHitStunned, so further hits are dropped until the recovery ends or, after a
    // knock-down, until the enemy is up again.
    if (self->isHitStunned || self->isDead || EnemyHitsIgnored(self->battleScreen))
        return MinorHitAfter::End;
    GameObject* hitter = zentu::gen::NotNull(other)->gameObject();
    ManagedString* name = zentu::gen::Upcast<VornaEngine::Object>(hitter)->name();
    // A second stun hit is ignored whole, damage included. Other hits still land on a stunned
    // enemy.
    if (EnemyNameIs(name, roles::kStunHit) && self->isStunned)
        return MinorHitAfter::End;
    // Before TakeHit, because the damage number is shown inside that call and may need the point.
    self->RecordHitPoint(other);
    if (!self->TakeHit(name))
        return MinorHitAfter::End;
    // A plain projectile is spent on the enemy.
    if (EnemyNameIs(name, roles::kCompanionShotHit))
        if (VornaEngine::Transform* parent = other->transform()->parent())
            parent->gameObject()->SetActive(false);

    // Checked before the reactions, so a killing stun or heavy hit leads to death and not to a
    // stun or a fall.
    if (self->hp <= 0)
    {
        self->StopAttack();
        self->isDead = true;
        self->isAttacking = false;
        MinorStopTweens(self);
        // Half as far again as a flinch, and slower: a knockback of 3.8 becomes 5.7 over 0.55 s,
        // against 3.8 over 0.35 s.
        MinorKnockBack(self, self->knockback * 1.5f, 0.55f);
        // A knock-down left running would go on to its own steps during the death.
        StopCoroutineNamed(self, roles::kKnockDownCoroutine);
        MinorPlay(self, roles::kDeathParameter);
        StartCoroutineNamed(self, roles::kDeathCoroutine);
        return MinorHitAfter::End;
    }
    if (EnemyNameIs(name, roles::kStunHit))
    {
        MinorFlinch(self);
        StartCoroutineNamed(self, roles::kStunCoroutine);
        return MinorHitAfter::OneFrame;
    }
    if (EnemyNameIs(name, roles::kHeavyHit) || EnemyNameIs(name, roles::kStrongHit))
    {
        MinorBreakAttack(self);
        MinorStopTweens(self);
        MinorKnockBack(self, self->knockback * 1.5f, 0.55f);
        StartCoroutineNamed(self, roles::kKnockDownCoroutine);
        // OneFrame leaves isHitStunned set in the trigger iterator. KnockDown clears it after the
        // get-up, so the enemy cannot be hit on the ground.
        return MinorHitAfter::OneFrame;
    }
    if (EnemyNameIs(name, roles::kPlainHit) || EnemyNameIs(name, roles::kDoubleHit))
    {
        // An absorbed hit has already cost health in TakeHit; only the flinch, the push and the
        // end of the attack are left out. The enemy still goes through the recovery wait.
        const bool absorbed = self->isArmored || (self->armoredInKindState && MinorInKindState(self));
        if (!absorbed)
            MinorFlinch(self);
    }
    else if (EnemyNameIs(name, roles::kCompanionShotHit))
        MinorBreakAttack(self);
    else if (EnemyNameIs(name, roles::kChargedShotHit))
        MinorFlinch(self);
    return MinorHitAfter::Recover;
}

// The intake and the reaction; after a reaction's wait the body woken and the hit stun over; a frame, the end.
bool Game_MinorEnemyBase_U3COnTriggerEnterU3Ec_Iterator_MoveNext(
    Game_MinorEnemyBase_U3COnTriggerEnterU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Minor* self = it->m_This;
    // A local is lost at each yield and is End again when the iterator resumes, so both tests of
    // it must stand before the first wait.
    MinorHitAfter after = MinorHitAfter::End;
    ZENTU_ITERATOR(it);
    after = MinorTakeTriggerHit(self, it->other);
    if (after == MinorHitAfter::End)
        ZENTU_YIELD_BREAK();
    if (after == MinorHitAfter::Recover)
    {
        // During this wait isHitStunned keeps Update from acting and further hits from landing.
        ZENTU_YIELD(Wait(self->hitRecoverTime));
        EnemyWakeBody(self);
        self->isHitStunned = false;
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MinorEnemyBase_TakeHit_String(Minor* self, ManagedString* hitterName, const ZentuMethod*)
{
    const int32_t kind = EnemyHitKind(hitterName);
    // A negative kind means the name is not one of the known hits; the enemy is then left
    // untouched and the caller stops there.
    if (kind < 0)
        return false;
    self->ApplyHit(hitterName, kind);
    return true;
}

void Game_MinorEnemyBase_ApplyHit_String_Int32(Minor* self, ManagedString* hitterName, int32_t kind, const ZentuMethod*)
{
    StartCoroutineNamed(self, roles::kHitFlashCoroutine);
    Call_VornaEngine_Component_SendMessage_String(zentu::gen::NotNull(self->battleScreen),
                                                  Text(roles::kHitLandedMessage));
    // Nothing in this method releases the flag. Whoever applies a hit must also start a recovery
    // that clears it, or the enemy stands still and takes no more hits.
    self->isHitStunned = true;

    const float taggedX = self->taggedHero->localPosition().x;
    // A hit from close by pushes further. With the hero at 5, the enemy at 6.5 and a
    // knockbackDistance of 2, the gap of 1.5 adds 1.8 and knockback becomes 3.8; the same gap on
    // the hero's left gives -3.8.
    self->closeKnockBonus = std::fabs(taggedX - self->selfX) < 2.0f ? 1.8f : 0.0f;
    Game::StageDirector* director = zentu::gen::NotNull(self->stageDirector);
    // More than 2 units outside the stage there is no push, so hits cannot drive an enemy ever
    // further out. The facing is kept as well.
    if (self->selfX > director->rightBound + 2.0f || self->selfX < director->leftBound - 2.0f)
        self->knockback = 0.0f;
    else if (self->selfX >= self->heroX)
    {
        self->knockback = self->closeKnockBonus + self->knockbackDistance;
        MinorSetFlip(self, false);
    }
    else
    {
        self->knockback = -self->knockbackDistance - self->closeKnockBonus;
        MinorSetFlip(self, true);
    }

    // Differs from the flinch test in MinorTakeTriggerHit: here isArmored and the kindName state
    // must both hold, and armoredInKindState plays no part.
    const bool kindStateDoubling = self->isArmored && MinorInKindState(self);
    // The roll is handed over as a function, not a number, so it is made only when the rules call
    // for it.
    EnemyApplyDamageRules(
        self, hitterName, kind, Game::PlayerStats::GetStrongHitFactor(),
        [] { return Game::MinorEnemyBase::RollPermille(); }, kindStateDoubling);
    EnemyTakeDamage(self);
    if (kind == 0)
        self->ShowDamageAtAnchor();
    else
        self->ShowDamageAtHitPoint();
}

void Game_MinorEnemyBase_ShowDamageAtAnchor(Minor* self, const ZentuMethod*)
{
    EnemyShowDamageAtAnchor(self, TransformOf(self->selfObject));
}
void Game_MinorEnemyBase_ShowDamageAtHitPoint(Minor* self, const ZentuMethod*) { EnemyShowDamageAtHitPoint(self); }

void Game_MinorEnemyBase_RecordHitPoint_VornaEngine_Collider(Minor* self, VornaEngine::Collider* other,
                                                             const ZentuMethod*)
{
    ManagedString* name = zentu::gen::Upcast<VornaEngine::Object>(other->gameObject())->name();
    // Names without one of these fragments leave hitPoint at its earlier value.
    if (!EnemyNameHas(name, roles::kProjectileFragment) && !EnemyNameHas(name, roles::kFirstSkillFragment) &&
        !EnemyNameHas(name, roles::kSecondSkillFragment))
        return;
    const float ownX = TransformOf(self->selfObject)->position().x;
    const float otherY = other->transform()->position().y;
    // The enemy's own x with the projectile's height: an enemy at x 12 hit by a shot at (10.5, 3)
    // gives (12, 3, 0), so the point lies on the body and not at the collider's edge.
    self->hitPoint = V3{ownX, otherY, 0.0f};
}

void Game_MinorEnemyBase_RestoreHealth_Single(Minor* self, float fraction, const ZentuMethod*)
{
    EnemyRestoreHealth(self, fraction);
}
void Game_MinorEnemyBase_ScaleDamage15(Minor* self, const ZentuMethod*)
{
    self->pendingDamage = EnemyScaled(self->pendingDamage, 1.5f);
}
void Game_MinorEnemyBase_ScaleDamage05(Minor* self, const ZentuMethod*)
{
    self->pendingDamage = EnemyScaled(self->pendingDamage, 0.5f);
}

void Game_MinorEnemyBase_Die(Minor* self, const ZentuMethod*)
{
    // Death without a hit, so there is no push. Setting isDead before the coroutine starts makes a
    // second call, or a hit during the death, do nothing, and the rewards are given once.
    if (self->isDead)
        return;
    self->isDead = true;
    self->hpBarObject->SetActive(false);
    StopCoroutineNamed(self, roles::kKnockDownCoroutine);
    MinorPlay(self, roles::kDeathParameter);
    StartCoroutineNamed(self, roles::kDeathCoroutine);
}

// The enemy types with attacks of their own override both.
void Game_MinorEnemyBase_StopAttack(Minor*, const ZentuMethod*) {}
// StandDown calls this one when the battle halts; StopAttack belongs to the hit reactions and the
// death by a hit.
void Game_MinorEnemyBase_StopExtraAttacks(Minor*, const ZentuMethod*) {}

// ---- the coroutines ----

bool Game_MinorEnemyBase_U3CChaseU3Ec_Iterator_MoveNext(Game_MinorEnemyBase_U3CChaseU3Ec_Iterator_t* it,
                                                        const ZentuMethod*)
{
    Minor* self = it->m_This;
    if (it->m_State != 0 || self->isAttacking)
        return zentu::gen::Finish(it);
    // Once it has begun to chase, the enemy hardly loses the hero again: one that first saw him at
    // 12 still follows at 150.
    self->sightRange = 200.0f;
    // Update starts this routine in each frame of an unblocked chase; PlayAnim's early return lets
    // the walk run on instead of resetting it.
    MinorPlay(self, roles::kWalkParameter);
    self->isChasing = true;
    self->isAttacking = false;
    return zentu::gen::Yield(it, 1, nullptr);
}

bool Game_MinorEnemyBase_U3CStandDownU3Ec_Iterator_MoveNext(Game_MinorEnemyBase_U3CStandDownU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Minor* self = it->m_This;
    ZENTU_ITERATOR(it);
    // Ends a push at once, while the change to idle waits half a second.
    MinorStopTweens(self);
    ZENTU_YIELD(Wait(0.5f));
    MinorPlay(self, roles::kIdleParameter);
    self->StopExtraAttacks();
    self->hpBarObject->SetActive(false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MinorEnemyBase_U3CHitFlashU3Ec_Iterator_MoveNext(Game_MinorEnemyBase_U3CHitFlashU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    Minor* self = it->m_This;
    ZENTU_ITERATOR(it);
    ZENTU_YIELD(Wait(0.1f));
    EnemyPaintRenderers(self->outlineRenderers, VornaEngine::Color::white());
    ZENTU_YIELD(Wait(0.12f));
    // The outline is white from 0.1 s to 0.22 s after the hit. Black is a fixed resting colour,
    // not the one found before the flash.
    EnemyPaintRenderers(self->outlineRenderers, VornaEngine::Color::black());
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MinorEnemyBase_U3CKnockDownU3Ec_Iterator_MoveNext(Game_MinorEnemyBase_U3CKnockDownU3Ec_Iterator_t* it,
                                                            const ZentuMethod*)
{
    Minor* self = it->m_This;
    ZENTU_ITERATOR(it);
    MinorPlay(self, roles::kNoParameter);
    MinorPlayState(self, roles::kEnemyKnockDownState);
    ZENTU_YIELD(Wait(self->heavyRecoverTime));
    EnemyWakeBody(self);
    ZENTU_YIELD(Wait(1.0f));
    // Death can come during the waits above, and the get-up would clear the death parameter.
    if (self->isDead)
        ZENTU_YIELD_BREAK();
    MinorPlay(self, roles::kGetUpParameter);
    ZENTU_YIELD(Wait(0.1f));
    // Released last, so the enemy neither acts nor takes hits for heavyRecoverTime plus 1.1 s:
    // with 0.5 that is 1.6 s.
    self->isHitStunned = false;
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MinorEnemyBase_U3CStunU3Ec_Iterator_MoveNext(Game_MinorEnemyBase_U3CStunU3Ec_Iterator_t* it,
                                                       const ZentuMethod*)
{
    return EnemyStunMoveNext(it, true);
}

bool Game_MinorEnemyBase_U3CDeathSequenceU3Ec_Iterator_MoveNext(Game_MinorEnemyBase_U3CDeathSequenceU3Ec_Iterator_t* it,
                                                                const ZentuMethod*)
{
    Minor* self = it->m_This;
    // All the work is done in the first step; the later call only closes the coroutine.
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    // A stunned enemy can be killed, and its effect would otherwise outlive the stun.
    if (Alive(self->stunEffect))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->stunEffect);
    EnemyPlayDeathSound();
    self->deathEffectObject->SetActive(true);
    zentu::gen::NotNull(self->selfObject)->set_tag(Text(roles::kDeadTag));
    self->hpBarObject->SetActive(false);
    EnemyReportRemoval(self->selfObject, self->stageDirector, kMinorRemovalDelay);
    StartCoroutineNamed(self, roles::kBlinkRemoveCoroutine);
    // With the stage cleared there is neither experience nor a drop. With FlagA set, below, the
    // kill still counts for experience but drops nothing.
    if (EnemyStageCleared(self->stageDirector))
        return zentu::gen::Yield(it, 1, nullptr);
    Game::BattleExpGain::AddKill(EnemyRowOf(self->enemyId).value8);
    if (Game::GameState::FlagA())
        return zentu::gen::Yield(it, 1, nullptr);

    // 1 gives coins, 2 and above an item chosen by the roll itself, and 0 or less nothing.
    const int32_t roll = Game::DropRoller::RollDrop(self->enemyId);
    if (roll == 1)
    {
        // The gold is credited here, at the moment of the drop. The coins placed below are a copy
        // of the enemy's own child, which stays where it is.
        zentu::gen::NotNull(self->battleScreen)->goldEarned += self->coinReward;
        GameObject* coins = EnemyRequiredChild(self->selfObject, roles::kCoinDropChild);
        self->dropObject = Cast<GameObject>(
            Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::Upcast<VornaEngine::Object>(coins)));
        EnemyPlaceCoinDrop(zentu::gen::NotNull(self->dropObject), self->selfObject);
    }
    else if (roll >= 2)
        self->dropObject = EnemyPlaceItemDrop(roll, self->selfX);
    return zentu::gen::Yield(it, 1, nullptr);
}

// Six blinks after 1.8 s (states 1 to 12: off on odd states, on on even ones); the body ends visible.
bool Game_MinorEnemyBase_U3CBlinkAndRemoveU3Ec_Iterator_MoveNext(
    Game_MinorEnemyBase_U3CBlinkAndRemoveU3Ec_Iterator_t* it, const ZentuMethod*)
{
    Minor* self = it->m_This;
    const int32_t state = it->m_State;
    // The first switch-off comes at 1.8 s, the body is back at 1.96 s, and so on every 0.16 s
    // until state 12. State 13 shows it once more and ends.
    if (state == 0)
        return zentu::gen::Yield(it, 1, Wait(1.8f));
    if (state >= 1 && state <= 12)
    {
        EnemyShowRenderers(self->bodyRenderers, state % 2 == 0);
        return zentu::gen::Yield(it, state + 1, Wait(0.16f));
    }
    if (state == 13)
        EnemyShowRenderers(self->bodyRenderers, true);
    return zentu::gen::Finish(it);
}
