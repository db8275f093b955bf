// The family-B enemy types: each one's attack (its shape of the family's skeleton, MinorEnemyAttack.h), the
// StopAttack that ends it, and the moves some of them make during it.
#include "Game.gen.h"
#include "scripts/game/GameRoles.h"
#include "scripts/game/enemies/EnemySupport.h"
#include "scripts/game/enemies/MinorEnemyAttack.h"

using zentu::vm::ZentuMethod;
using namespace minor_enemy_attack;
namespace roles = game::roles;

// MinorEnemyType1: the skeleton, 1.5 s.
MINOR_STOP(1)
MINOR_ATTACK(1, (MinorAttackShape{.attackTime = 1.5f}))

// MinorEnemyType2: a back-step to distance 3 when the hero is closer, 1.2 s.
MINOR_STOP(2)
MINOR_ATTACK(2, (MinorAttackShape{.attackTime = 1.2f, .backStepTo = 3.0f}))

// MinorEnemyType4: the close attack (1.0 s) below 4, else the kind attack with the facing locked, 1.6 s; the
// lunge of 6 toward the facing.
MINOR_STOP_UNLOCKS(4)
MINOR_ATTACK(4, (MinorAttackShape{.attackTime = 1.6f, .facingLock = true, .closeLimit = 4.0f, .closeTime = 1.0f}))
void Game_MinorEnemyType4_LungeForward(Game::MinorEnemyType4* self, const ZentuMethod*)
{
    MinorLunge(self, 6.0f, roles::kKnockBackEase, 0.2f);
}

// MinorEnemyType3: the close attack (1.0 s) below 4; else the kind attack, 1.65 s with the hero at 8 or more,
// otherwise the dash away after 0.45 s and 1.2 s more.
MINOR_STOP(3)
MINOR_ATTACK(3, (MinorAttackShape{.attackTime = 1.65f,
                                  .closeLimit = 4.0f,
                                  .closeTime = 1.0f,
                                  .midStep = [](Game::MinorEnemyBase* self)
                                  { game::Cast<Game::MinorEnemyType3>(self)->RetreatDash(); },
                                  .midStepBelow = 8.0f,
                                  .midStepAfter = 0.45f,
                                  .midStepThen = 1.2f}))
void Game_MinorEnemyType3_RetreatDash(Game::MinorEnemyType3* self, const ZentuMethod*) { MinorRetreatDash(self); }

// MinorEnemyType5: the kind attack with the facing locked, 1.0 s.
MINOR_STOP_UNLOCKS(5)
MINOR_ATTACK(5, (MinorAttackShape{.attackTime = 1.0f, .facingLock = true}))

// MinorEnemyType6, the healer: the close attack (1.0 s) below 4; else the kind attack for 1.5 s, then the heal
// of every regular enemy, idle after 0.8 s and a rest of 6 s before the recovery time.
MINOR_STOP(6)
MINOR_ATTACK(6, (MinorAttackShape{.attackTime = 1.5f,
                                  .closeLimit = 4.0f,
                                  .closeTime = 1.0f,
                                  .followUp = roles::kHealAllCoroutine,
                                  .followUpWait = 0.8f,
                                  .followUpRest = 6.0f}))
// Steps: 0 the notice and the list; n >= 1 the (n - 1)th entry, then 0.1 s.
bool Game_MinorEnemyType6_U3CHealAllU3Ec_Iterator_MoveNext(Game_MinorEnemyType6_U3CHealAllU3Ec_Iterator_t* it,
                                                           const ZentuMethod*)
{
    using namespace game;
    Game::MinorEnemyType6* self = it->m_This;
    if (it->m_State == 0)
    {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(roles::kHealNoticeCoroutine));
        self->healTargets = VornaEngine::GameObject::FindGameObjectsWithTag(Text(roles::kRegularEnemyTag));
        it->m_State = 1;
    }
    const int32_t next = it->m_State - 1;
    zentu::vm::ManagedArray* targets = self->healTargets;
    if (targets == nullptr || next < 0 || static_cast<uint64_t>(next) >= targets->length)
        return zentu::gen::Finish(it);
    VornaEngine::GameObject* target = ElementsOf<VornaEngine::GameObject*>(targets)[next];
    if (game::Alive(target))
        Call_VornaEngine_GameObject_SendMessage_String_Object(target, Text(roles::kRestoreHealthMessage),
                                                              BoxFloat(0.1f));
    return zentu::gen::Yield(it, it->m_State + 1, Wait(0.1f));
}
// Steps: 0 the notice shown (green, the label opaque); 1 the fade over 0.3 s; 2 hidden, one frame; 3 the end.
bool Game_MinorEnemyType6_U3CShowHealNoticeU3Ec_Iterator_MoveNext(
    Game_MinorEnemyType6_U3CShowHealNoticeU3Ec_Iterator_t* it, const ZentuMethod*)
{
    using namespace game;
    using enemy_support::EnemyComponentOf;
    VornaEngine::GameObject* notice = zentu::gen::NotNull(it->m_This->battleScreen)->noticePanel;
    // A battle screen without its notice object shows no notice; the heal goes on.
    if (notice == nullptr)
        return zentu::gen::Finish(it);
    ZENTU_ITERATOR(it);
    {
        notice->SetActive(true);
        Game::UILabel* label = zentu::gen::NotNull(Component<Game::UILabel>(notice));
        label->set_text(Text(roles::kHealNoticeText));
        Game::AtlasSprite* colour = zentu::gen::NotNull(
            Component<Game::AtlasSprite>(enemy_support::EnemyRequiredChild(notice, roles::kNoticeColourChild)));
        colour->set_color(VornaEngine::Color::green());
        Call_Game_Widget_set_alpha_Single(label, 1.0f);
    }
    ZENTU_YIELD(Wait(1.3f));
    {
        Game::UILabel* label = zentu::gen::NotNull(Component<Game::UILabel>(notice));
        Game::TweenAlpha::Begin(label->gameObject(), 0.3f, 0.0f);
    }
    ZENTU_YIELD(Wait(0.3f));
    notice->SetActive(false);
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

// MinorEnemyType7: one attack at a time; by kind 1.66, 1.7 or 1.33 s with the facing locked, no animation for
// another kind; the lunge of 0.93.
MINOR_STOP_UNLOCKS(7)
MINOR_ATTACK(7, (MinorAttackShape{
                    .facingLock = true, .endsIfAttacking = true, .kindTimes = {1.66f, 1.7f, 1.33f}, .byKind = true}))
void Game_MinorEnemyType7_LungeForward(Game::MinorEnemyType7* self, const ZentuMethod*)
{
    MinorLunge(self, 0.93f, roles::kLeapEase, 0.33f);
}

// MinorEnemyType8: the kind attack with the facing locked whatever the kind; by kind 1.0, 1.2 or 1.2 s, at once
// to idle for another kind; the throw of its projectile.
MINOR_STOP_UNLOCKS(8)
MINOR_ATTACK(8, (MinorAttackShape{
                    .facingLock = true, .kindTimes = {1.0f, 1.2f, 1.2f}, .byKind = true, .animatesAnyKind = true}))
void Game_MinorEnemyType8_ThrowProjectile(Game::MinorEnemyType8* self, const ZentuMethod*)
{
    MinorThrowAtTemplate(self, self->projectilePrefab, 0.0147f);
}

// MinorEnemyType9: the kind attack, 1.55 s; the leap onto the hero over 0.6 s.
MINOR_STOP(9)
MINOR_ATTACK(9, (MinorAttackShape{.attackTime = 1.55f}))
void Game_MinorEnemyType9_LeapToHero(Game::MinorEnemyType9* self, const ZentuMethod*) { MinorLeapToHero(self, 0.6f); }

// MinorEnemyType10: the close attack (0.85 s) below 4, else the kind attack with the facing locked, 1.55 s; the
// throw of a copy of its first body part's holder.
MINOR_STOP_UNLOCKS(10)
MINOR_ATTACK(10, (MinorAttackShape{.attackTime = 1.55f, .facingLock = true, .closeLimit = 4.0f, .closeTime = 0.85f}))
void Game_MinorEnemyType10_ThrowProjectile(Game::MinorEnemyType10* self, const ZentuMethod*)
{
    using namespace enemy_support;
    if (self->isDead)
        return;
    VornaEngine::GameObject* part = game::ElementsOf<VornaEngine::GameObject*>(zentu::gen::NotNull(self->bodyParts))[0];
    VornaEngine::GameObject* templ = TransformOf(part)->parent()->gameObject();
    const bool flip = MinorFlip(self);
    MinorThrow(self, templ,
               [self, flip](VornaEngine::Transform* at)
               {
                   at->set_localPosition(LocalPosition(self->selfObject));
                   at->set_localScale(V3{flip ? -0.7f : 0.7f, 0.7f, 0.7f});
               });
}

// MinorEnemyType11: the close attack (1.0 s) below 4, else the kind attack with the facing locked, 1.6 s.
MINOR_STOP_UNLOCKS(11)
MINOR_ATTACK(11, (MinorAttackShape{.attackTime = 1.6f, .facingLock = true, .closeLimit = 4.0f, .closeTime = 1.0f}))

// MinorEnemyType12: the kind attack with the facing locked, 0.85 s with the hero closer than 4, else 1.6 s; the
// lunge of 4.
MINOR_STOP_UNLOCKS(12)
MINOR_ATTACK(12, (MinorAttackShape{.attackTime = 1.6f, .facingLock = true, .nearLimit = 4.0f, .nearTime = 0.85f}))
void Game_MinorEnemyType12_LungeForward(Game::MinorEnemyType12* self, const ZentuMethod*)
{
    MinorLunge(self, 4.0f, roles::kKnockBackEase, 0.2f);
}

// MinorEnemyType13: the kind attack, 1.6 s; the leap onto the hero over 0.66 s.
MINOR_STOP(13)
MINOR_ATTACK(13, (MinorAttackShape{.attackTime = 1.6f}))
void Game_MinorEnemyType13_LeapToHero(Game::MinorEnemyType13* self, const ZentuMethod*)
{
    MinorLeapToHero(self, 0.66f);
}

// MinorEnemyType14: the kind attack, 1.2 s; the step of 3 toward the hero.
MINOR_STOP(14)
MINOR_ATTACK(14, (MinorAttackShape{.attackTime = 1.2f}))
void Game_MinorEnemyType14_StepTowardHero(Game::MinorEnemyType14* self, const ZentuMethod*)
{
    MinorStepTowardHero(self, !self->isDead && self->heroDistance >= 4.0f, 3.0f, 0.3f);
}

// MinorEnemyType15: one attack at a time; by kind 1.5, 1.3 or 1.15 s with the facing locked and its first body
// part tagged, no animation for another kind.
MINOR_STOP_UNLOCKS(15)
MINOR_ATTACK(15, (MinorAttackShape{.facingLock = true,
                                   .endsIfAttacking = true,
                                   .kindTimes = {1.5f, 1.3f, 1.15f},
                                   .byKind = true,
                                   .tagsFirstPart = true}))

// MinorEnemyType16: the close attack below 3 (faded over 0.1 s, 0.8 s), else the kind attack with the facing
// locked, 0.96 s.
MINOR_STOP_UNLOCKS(16)
MINOR_ATTACK(16,
             (MinorAttackShape{
                 .attackTime = 0.96f, .facingLock = true, .closeLimit = 3.0f, .closeFade = 0.1f, .closeTime = 0.8f}))
// The throw of its projectile at scale 1.48, done in the coroutine's first step.
bool Game_MinorEnemyType16_U3CThrowProjectileU3Ec_Iterator_MoveNext(
    Game_MinorEnemyType16_U3CThrowProjectileU3Ec_Iterator_t* it, const ZentuMethod*)
{
    MinorThrowAtTemplate(it->m_This, it->m_This->projectilePrefab, 1.48f);
    return zentu::gen::Finish(it);
}

// MinorEnemyType17: the kind attack with the facing locked, 0.96 s.
MINOR_STOP_UNLOCKS(17)
MINOR_ATTACK(17, (MinorAttackShape{.attackTime = 0.96f, .facingLock = true}))

// MinorEnemyType24: the close attack below 2 (1.0 s), else the kind attack, 1.8 s for the second kind and
// 0.8 s for any other.
MINOR_STOP(24)
MINOR_ATTACK(24, (MinorAttackShape{.attackTime = 0.8f, .closeLimit = 2.0f, .closeTime = 1.0f, .secondKindTime = 1.8f}))

// MinorEnemyType25: the kind attack with the facing locked whatever the kind; 1.16 s for the first kind, 1.35 s
// for the second, at once to idle for any other.
MINOR_STOP_UNLOCKS(25)
MINOR_ATTACK(25, (MinorAttackShape{
                     .facingLock = true, .kindTimes = {1.16f, 1.35f, 0.0f}, .byKind = true, .animatesAnyKind = true}))
// The dash to 3 from the hero on its own side, turned toward it; none when the hero is closer than 3.
void Game_MinorEnemyType25_DashBesideHero(Game::MinorEnemyType25* self, const ZentuMethod*)
{
    if (self->isDead || self->heroDistance < 3.0f)
        return;
    const bool heroLeft = self->heroX < self->selfX;
    minor_enemy_attack::MinorSetFlip(self, !heroLeft);
    enemy_support::EnemyTweenX(self->gameObject(), false, heroLeft ? self->heroX + 3.0f : self->heroX - 3.0f,
                               roles::kFirstEase, 0.36f);
}
// The throw of its projectile at scale 0.047, done in the coroutine's first step.
bool Game_MinorEnemyType25_U3CThrowProjectileU3Ec_Iterator_MoveNext(
    Game_MinorEnemyType25_U3CThrowProjectileU3Ec_Iterator_t* it, const ZentuMethod*)
{
    MinorThrowAtTemplate(it->m_This, it->m_This->projectilePrefab, 0.047f);
    return zentu::gen::Finish(it);
}

// MinorEnemyType26: as type 25 with 1.3, 1.16 and 1.7 s for the three kinds.
MINOR_STOP_UNLOCKS(26)
MINOR_ATTACK(26, (MinorAttackShape{
                     .facingLock = true, .kindTimes = {1.3f, 1.16f, 1.7f}, .byKind = true, .animatesAnyKind = true}))

// MinorEnemyType18: one attack at a time; by kind 1.1, 1.3 or 1.35 s with the facing locked and its first body
// part tagged (the third kind by the guard rule), no animation for another kind.
MINOR_STOP_UNLOCKS(18)
MINOR_ATTACK(18, (MinorAttackShape{.facingLock = true,
                                   .endsIfAttacking = true,
                                   .kindTimes = {1.1f, 1.3f, 1.35f},
                                   .byKind = true,
                                   .tagsFirstPart = true,
                                   .guardRuleKind = 2}))

// MinorEnemyType19: as type 18 with 1.35, 1.2 and 1.4 s, the first kind tagged by the guard rule.
MINOR_STOP_UNLOCKS(19)
MINOR_ATTACK(19, (MinorAttackShape{.facingLock = true,
                                   .endsIfAttacking = true,
                                   .kindTimes = {1.35f, 1.2f, 1.4f},
                                   .byKind = true,
                                   .tagsFirstPart = true}))

// MinorEnemyType22: the kind attack; after 0.33 s a slide of its attack range less 1 toward the facing over
// 0.66 s, then 1.25 s more.
MINOR_STOP(22)
MINOR_ATTACK(22, (MinorAttackShape{.midStep = [](Game::MinorEnemyBase* self)
                                   { MinorSlideAlongFacing(self, self->attackRange - 1.0f, roles::kFirstEase, 0.66f); },
                                   .midStepBelow = kAnyDistance,
                                   .midStepAfter = 0.33f,
                                   .midStepThen = 1.25f}))

// MinorEnemyType21: the kind attack for the first kind; for the second the first attack parameter with the hero
// closer than 5, else the kind attack; no animation for another kind; 1.2 s for every kind, then the first
// attack parameter off and the recovery.
MINOR_STOP(21)
MINOR_OWN_STEPS(21)
{
    Game::MinorEnemyBase* self = it->m_This;
    ZENTU_ITERATOR(it);
    if (!MinorAttackBegins(self, false))
        ZENTU_YIELD_BREAK();
    {
        const int32_t kind = MinorKindIndex(self);
        if (kind == 1 && self->heroDistance < 5.0f)
            self->PlayAnim(game::Text(roles::kFirstAttackParameter));
        else if (kind == 0 || kind == 1)
            MinorPlayKindAttack(self);
    }
    ZENTU_YIELD(game::Wait(1.2f));
    MinorClearParameter(self, roles::kFirstAttackParameter);
    ZENTU_YIELD_FROM(MinorRecoverSteps, self, self->attackRecoverTime);
    ZENTU_ITERATOR_END();
}
void Game_MinorEnemyType21_ClearFirstAttackParameter(Game::MinorEnemyType21* self, const ZentuMethod*)
{
    MinorClearParameter(self, roles::kFirstAttackParameter);
}
