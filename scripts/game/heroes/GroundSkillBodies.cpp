// Game.AttackEffectSpawner's skills on the ground: the triple dash and the standing strike (which lock their
// slot and release it at their end), and the three timed buffs (invincibility, haste, double damage), which
// only restart their slot's cool-down and hold a hero flag or factor for the skill's power in seconds. The
// triple dash and the invincibility are the AI hero's spawner's too (over its side, SkillSpawnerSupport.h).
#include <algorithm>

#include "scripts/game/heroes/SkillSpawnerSupport.h"

using namespace game;
using namespace hero;
using namespace skill_spawner;
using zentu::vm::ZentuMethod;

namespace
{
// The dash towards the bound the hero faces, at most `limit` long; toBound is the signed way to that bound.
template <typename H>
float TripleDashDistance(H* hero, float limit, float& toBound)
{
    // Takes the full signed way to the bound, then cuts it to the limit. With a limit of 14, a
    // body at x 10 facing a left bound of 0 gets -10 and ends on the bound; from x 20 the way is
    // -20 and the result is -14. toBound keeps the uncut value.
    const float x = LocalPosition(hero->body).x;
    if (FacesLeft(hero))
    {
        toBound = hero->leftBound - x;
        return toBound > -limit ? toBound : -limit;
    }
    toBound = hero->rightBound - x;
    return toBound < limit ? toBound : limit;
}

// One of the later dashes: recomputed towards the bound faced now unless the hero stands blocked, when the
// last distance is used again.
template <typename H>
void TripleDashAgain(H* hero, float limit, float& dashDistance, float& toBound)
{
    Effect(hero, 5);
    // A first dash that was blocked left the distance at 0, so the hero dashes on the spot for as
    // long as the flag stays set.
    if (!hero->blockedByBound)
        dashDistance = TripleDashDistance(hero, limit, toBound);
    SkillMoveBodyBy(hero->body, dashDistance, 0.5f, roles::kDashEase);
    SkillSound(roles::kDashSound);
}

// The hero turns about between two dashes.
template <typename H>
void TripleDashTurn(H* hero)
{
    Call_VornaEngine_Animator_Play_String_Int32_Single(BodyAnimator(hero), Text(roles::kHeroDashState), 0, 0.0f);
    SkillSound(roles::kSkillStartSound);
    // The flip is a toggle and a full run turns twice, so the hero ends facing the way it started
    // unless something else turns it. It must come before the next dash, which picks its bound
    // from the facing.
    zentu::gen::NotNull(hero->bodySprite)->Flip = !hero->bodySprite->Flip;
}

// The attack and move factors back from the stats after the haste, and the auto-battle's interval with them.
void HasteRestoreFactors(Hero* hero)
{
    // The instance is not used further: the factors below come from static getters.
    zentu::gen::NotNull(Game::PlayerStats::Instance());
    // The factors are read afresh instead of undoing the haste's arithmetic, which could not be
    // reversed once its lower limit of 0.5 had applied. A factor of 0.8 gives an animation speed
    // of 1.2 and an auto-battle interval of 0.24.
    hero->attackFactor = Game::PlayerStats::GetAttackTimeFactor();
    hero->attackAnimSpeed = 2.0f - hero->attackFactor;
    hero->moveFactor = Game::PlayerStats::GetMoveTimeFactor();
    hero->moveAnimSpeed = 2.0f - hero->moveFactor;
    Statics_Game_PlayerAutoPilot()->autoBattleInterval = hero->attackFactor * 0.3f;
}

// A buff's effect on the buff mount, then the skill's start sound.
GameObject* BuffOnMount(Hero* hero, const char* prefab)
{
    GameObject* effect = SkillSpawn(prefab);
    SkillMount(effect, SkillBuffMount(hero), V3{0.0f, 0.0f, 0.0f});
    SkillSound(roles::kSkillStartSound);
    // The caller keeps the effect in its iterator, because it has to destroy it after the buff's
    // wait.
    return effect;
}
} // namespace

namespace skill_spawner
{
// One call runs one stage: it sets the next state and the wait and returns true to be resumed, or
// returns false to end. Distances are references into the iterator, since locals do not outlive a
// stage. The waits of a full run add up to 2.8 s: 0.2, 0.55, 0.2, 0.55, 0.2 and 1.1.
template <typename Side>
bool TripleDashStep(typename Side::Spawner* self, int32_t& state, float& dashDistance, float& toBound,
                    ManagedObject*& wait)
{
    typename Side::Hero* hero = Side::HeroOf(self);
    switch (state)
    {
    case 0:
        // Checked before anything is changed, so a run refused in the air leaves the slot unlocked
        // and has nothing to release.
        if (hero->jumping)
            return false;
        Side::Cancel(self);
        // With false the AI hero's lock marks the slot busy as well as zeroing its elapsed time,
        // so each run that gets past here has to reach the release in state 6.
        Side::Lock(self, false);
        Call_VornaEngine_Animator_CrossFade_String_Single(BodyAnimator(hero), Text(roles::kHeroDashState), 0.1f);
        SkillSound(roles::kSkillStartSound);
        // The health scripts tell hits apart by name. For the AI hero's health a dash hit takes
        // the player's skill multiplier, is never critical and knocks the AI hero down for 2 s.
        SetHitName(hero, roles::kDashHit);
        TransformOf(hero->effectSpare)->set_parent(TransformOf(hero->cameraObject));
        // Zeroed after the parenting, because a local position counts from the current parent;
        // this puts the effect at the camera's origin.
        SetLocalPosition(hero->effectSpare, V3{0.0f, 0.0f, 0.0f});
        hero->effectSpare->SetActive(true);
        state = 1;
        wait = Wait(0.2f);
        return true;
    case 1:
    {
        Side::Dim(self, false);
        Effect(hero, 5);
        Side::Caption(self, 2.5f);
        // Cleared first because the blocked branch computes no distance, and the move below must
        // then be by 0.
        dashDistance = 0.0f;
        toBound = 0.0f;
        const float x = LocalPosition(hero->body).x;
        const bool left = FacesLeft(hero);
        // Only a hero already past the bound it faces counts as blocked. One standing exactly on
        // it gets a distance of 0 but stays unblocked, so after the turn its next dash is computed
        // towards the other bound.
        if ((left && x < hero->leftBound) || (!left && x > hero->rightBound))
            hero->blockedByBound = true;
        else
        {
            hero->blockedByBound = false;
            // The limits shrink from 14 to 13 to 12. Between bounds 0 and 30, a hero at x 10
            // facing right dashes to 24, back to 11, then on to 23.
            dashDistance = TripleDashDistance(hero, 14.0f, toBound);
        }
        SkillMoveBodyBy(hero->body, dashDistance, 0.5f, roles::kDashEase);
        SkillSound(roles::kDashSound);
        state = 2;
        wait = Wait(0.55f);
        return true;
    }
    case 2:
    case 4:
        TripleDashTurn(hero);
        // Both turns share this code: state 2 leads to the second dash in 3, state 4 to the third
        // in 5.
        state += 1;
        wait = Wait(0.2f);
        return true;
    case 3:
        TripleDashAgain(hero, 13.0f, dashDistance, toBound);
        state = 4;
        wait = Wait(0.55f);
        return true;
    case 5:
        TripleDashAgain(hero, 12.0f, dashDistance, toBound);
        state = 6;
        wait = Wait(1.1f);
        return true;
    case 6:
        // Hidden, not destroyed, because it is the hero's own object and the next triple dash
        // shows it again.
        hero->effectSpare->SetActive(false);
        Side::Release(self);
        state = 7;
        wait = nullptr;
        return true;
    default:
        return false;
    }
}

template <typename Side>
bool InvincibilityBuffStep(typename Side::Spawner* self, int32_t& state, GameObject*& effect, ManagedObject*& wait)
{
    typename Side::Hero* hero = Side::HeroOf(self);
    switch (state)
    {
    case 0:
        self->holdInvincible = true;
        Side::Invincible(hero) = true;
        // With true the AI hero's lock only zeroes the slot's elapsed time and never marks it
        // busy, which is why state 1 calls no release.
        Side::Lock(self, true);
        Side::InvincibilityButtonOff(hero);
        SkillSound(roles::kSkillStartSound);
        Side::Caption(self, 2.5f);
        effect = SkillSpawn(roles::kInvincibilityEffectPrefab);
        SkillMount(effect, TransformOf(hero->body), V3{0.0f, 14.0f, 0.0f});
        SkillSound(roles::kInvincibilitySound);
        state = 1;
        // The power is read once, when the wait is made, so a later change of the field does not
        // alter the running buff's length.
        wait = Wait(self->skillPower);
        return true;
    case 1:
        SkillDestroy(effect);
        self->holdInvincible = false;
        Side::Invincible(hero) = false;
        state = 2;
        wait = nullptr;
        return true;
    default:
        return false;
    }
}

// The template bodies are visible only in this source file, while the AI hero's spawner calls the
// RivalSkills versions from another. Without these instantiations that call would not link, and a
// further side would need its own lines here.
template bool TripleDashStep<PlayerSkills>(PlayerSkills::Spawner*, int32_t&, float&, float&, ManagedObject*&);
template bool TripleDashStep<RivalSkills>(RivalSkills::Spawner*, int32_t&, float&, float&, ManagedObject*&);
template bool InvincibilityBuffStep<PlayerSkills>(PlayerSkills::Spawner*, int32_t&, GameObject*&, ManagedObject*&);
template bool InvincibilityBuffStep<RivalSkills>(RivalSkills::Spawner*, int32_t&, GameObject*&, ManagedObject*&);
} // namespace skill_spawner

bool Game_AttackEffectSpawner_U3CTripleDashU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CTripleDashU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it, [&](Spawner* self, int32_t& state, ManagedObject*& wait)
                    { return TripleDashStep<PlayerSkills>(self, state, it->dashDistance, it->toBound, wait); });
}

bool Game_AttackEffectSpawner_U3CStandingStrikeU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CStandingStrikeU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it,
                    [&](Spawner* self, int32_t& state, ManagedObject*& wait)
                    {
                        Hero* hero = SkillHero(self);
                        switch (state)
                        {
                        case 0:
                            if (hero->jumping)
                                return false;
                            self->CancelHeroActions();
                            self->LockSkillSlot(false);
                            Call_VornaEngine_Animator_CrossFade_String_Single(
                                BodyAnimator(hero), Text(roles::kHeroStandingStrikeState), 0.1f);
                            SkillSound(roles::kSkillStartSound);
                            SetHitName(hero, roles::kStandingStrikeHit);
                            SkillDim(self, false);
                            SkillShowCaption(self, 1.8f);
                            it->effect = SkillSpawn(roles::kStandingStrikeEffectPrefab);
                            // Without an effect the strike still runs its full time and releases
                            // its slot.
                            if (it->effect != nullptr)
                            {
                                // The position is copied before the parenting. Done the other way
                                // round, the body's own position would be added again as an offset
                                // from the body.
                                SetLocalPosition(it->effect, LocalPosition(hero->body));
                                TransformOf(it->effect)->set_parent(TransformOf(hero->body));
                                // The timed destroy outlasts the strike's 1.8 s by 0.2 s, so state
                                // 1 has no effect to clean up.
                                Call_VornaEngine_Object_Destroy_VornaEngine_Object_Single(it->effect, 2.0f);
                            }
                            SkillSound(roles::kSkillStartSound, 1.2f);
                            state = 1;
                            wait = Wait(1.8f);
                            return true;
                        case 1:
                            self->ReleaseSkillSlot();
                            state = 2;
                            wait = nullptr;
                            return true;
                        default:
                            return false;
                        }
                    });
}

bool Game_AttackEffectSpawner_U3CInvincibilityBuffU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CInvincibilityBuffU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it, [&](Spawner* self, int32_t& state, ManagedObject*& wait)
                    { return InvincibilityBuffStep<PlayerSkills>(self, state, it->effect, wait); });
}

bool Game_AttackEffectSpawner_U3CHasteBuffU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CHasteBuffU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it,
                    [&](Spawner* self, int32_t& state, ManagedObject*& wait)
                    {
                        Hero* hero = SkillHero(self);
                        switch (state)
                        {
                        case 0:
                            // Only the cool-down restarts, so this run has no slot to release at
                            // its end.
                            self->LockSkillSlot(true);
                            SkillDisableButton(hero->skillButton2);
                            SkillShowCaption(self, 2.5f);
                            // Halves the factor and adds 0.2, but never goes below 0.5: 1.0
                            // becomes 0.7, with an animation speed of 1.3 and an auto-battle
                            // interval of 0.21, while 0.6 becomes 0.5. The interval's 0.3 has to
                            // match the one in HasteRestoreFactors.
                            it->attackFactor = std::max(hero->attackFactor * 0.5f + 0.2f, 0.5f);
                            it->moveFactor = std::max(hero->moveFactor * 0.5f + 0.2f, 0.5f);
                            Statics_Game_PlayerAutoPilot()->autoBattleInterval = it->attackFactor * 0.3f;
                            hero->attackFactor = it->attackFactor;
                            hero->attackAnimSpeed = 2.0f - it->attackFactor;
                            hero->moveFactor = it->moveFactor;
                            hero->moveAnimSpeed = 2.0f - it->moveFactor;
                            it->effect = BuffOnMount(hero, roles::kHasteEffectPrefab);
                            state = 1;
                            wait = Wait(self->skillPower);
                            return true;
                        case 1:
                            SkillDestroy(it->effect);
                            HasteRestoreFactors(hero);
                            state = 2;
                            wait = nullptr;
                            return true;
                        default:
                            return false;
                        }
                    });
}

bool Game_AttackEffectSpawner_U3CDoubleDamageBuffU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CDoubleDamageBuffU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it,
                    [&](Spawner* self, int32_t& state, ManagedObject*& wait)
                    {
                        Hero* hero = SkillHero(self);
                        switch (state)
                        {
                        case 0:
                            self->LockSkillSlot(true);
                            hero->doubleDamage = true;
                            SkillDisableButton(hero->skillButton2);
                            SkillShowCaption(self, 2.5f);
                            // The receiver is found by name at run time, so the compiler does not
                            // notice if the health script's method and this constant drift apart.
                            Call_VornaEngine_Component_SendMessage_String_Object(
                                zentu::gen::NotNull(hero->health), Text(roles::kStatusMessageCoroutine), BoxInt(4));
                            it->effect = BuffOnMount(hero, roles::kDoubleDamageEffectPrefab);
                            state = 1;
                            wait = Wait(self->skillPower);
                            return true;
                        case 1:
                            hero->doubleDamage = false;
                            SkillDestroy(it->effect);
                            // State 2 has no case of its own: after one more frame the default
                            // branch ends the run.
                            state = 2;
                            wait = nullptr;
                            return true;
                        default:
                            return false;
                        }
                    });
}
