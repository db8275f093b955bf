// The jump strikes both skill spawners play (the player's hero's and the AI hero's): the hero leaps up and
// forward, strikes on the way down and lands with an effect. Six share one shape and differ in the facing
// rule, the effect and where it appears, the landing sound, the dimming and the times; the long jump has its
// own timings and an item prop on landing. What the two spawners do differently is their side
// (SkillSpawnerSupport.h).
#include <limits>

#include "scripts/game/heroes/SkillSpawnerSupport.h"

using namespace game;
using namespace hero;
using namespace skill_spawner;
using zentu::vm::ZentuMethod;

namespace
{
constexpr float kJumpStrikeKeep = std::numeric_limits<float>::quiet_NaN();

enum class JumpStrikeEffectAt
{
    Top,    // spawned at the top of the jump, left to itself
    Ground, // spawned on landing at the camera's x on the ground, destroyed at the end
    Body,   // spawned on landing under the hero, destroyed at the end
};
enum class JumpStrikeDim
{
    None,
    Early, // before the hit effect of the landing
    Late,  // after the landing's effect appears
};

// One member of the shared shape.
struct JumpStrikeMember
{
    bool turnToInput; // rule A: turn towards the input; rule B: jump the way the hero faces
    const char* prefab;
    JumpStrikeEffectAt effectAt;
    bool weaponItem; // the effect's weapon-rain prop shows the side's item
    const char* landingSound;
    JumpStrikeDim dim;
    float cameraTime;
    float finalTime;
};

// By JumpStrikeKind.
const JumpStrikeMember kJumpStrikeMembers[] = {
    {true, roles::kWeaponRainPrefab, JumpStrikeEffectAt::Top, true, roles::kLandingSound, JumpStrikeDim::Early, 2.3f,
     2.5f},
    {true, roles::kColourEffectPrefab, JumpStrikeEffectAt::Top, false, roles::kLandingSoundB, JumpStrikeDim::Early,
     2.3f, 2.5f},
    {false, roles::kGroundEffectAPrefab, JumpStrikeEffectAt::Ground, false, roles::kLandingSoundC, JumpStrikeDim::None,
     2.3f, 2.5f},
    {false, roles::kGroundEffectBPrefab, JumpStrikeEffectAt::Ground, false, roles::kLandingSoundC, JumpStrikeDim::None,
     2.3f, 2.5f},
    {false, roles::kGroundEffectCPrefab, JumpStrikeEffectAt::Ground, false, roles::kLandingSound, JumpStrikeDim::Late,
     2.3f, 2.5f},
    {false, roles::kBodyEffectPrefab, JumpStrikeEffectAt::Body, false, roles::kLandingSound, JumpStrikeDim::Late, 3.0f,
     3.0f},
};

// The start every jump strike shares: the slot locked, the rise set (lower when the hero's own jump is cut
// short), the hero's strikes stopped, the start and jump sounds, the strike hit name on the hitbox.
template <typename Side>
void JumpStrikeTakeOff(typename Side::Spawner* self, typename Side::Hero* hero)
{
    Side::Lock(self, false);
    hero->launchX = 0.0f;
    hero->launchY = 5.5f;
    if (hero->jumping)
    {
        StopCoroutineNamed(hero, roles::kJumpCoroutine);
        zentu::gen::NotNull(hero->jumpMover)->active = false;
        hero->launchY = 4.0f;
        hero->jumping = false;
    }
    Side::Cancel(self);
}
} // namespace

namespace skill_spawner
{
template <typename Side>
bool JumpStrikeStep(JumpStrikeKind kind, typename Side::Spawner* self, int32_t& state, float& startX, float& startY,
                    GameObject*& effect, ManagedObject*& wait)
{
    const JumpStrikeMember& member = kJumpStrikeMembers[static_cast<int>(kind)];
    typename Side::Hero* hero = Side::HeroOf(self);
    switch (state)
    {
    case 0:
        JumpStrikeTakeOff<Side>(self, hero);
        SkillSound(roles::kSkillStartSound);
        Call_VornaEngine_Animator_Play_String_Int32_Single(BodyAnimator(hero), Text(roles::kHeroJumpStrikeState), 0,
                                                           0.0f);
        SetHitName(hero, roles::kStrikeHit);
        SkillSound(roles::kJumpSound);
        if (hero->moveInput != 0.0f && !hero->blockedByBound)
        {
            if (member.turnToInput)
            {
                const bool left = !(hero->moveInput > 0.0f);
                zentu::gen::NotNull(hero->bodySprite)->Flip = left;
                hero->launchX = left ? -2.0f : 2.0f;
            }
            else
                hero->launchX = FacesLeft(hero) ? -2.0f : 2.0f;
        }
        Side::Caption(self, 2.5f);
        state = 1;
        wait = Wait(0.1f);
        return true;
    case 1:
    {
        const V3 at = LocalPosition(hero->body);
        startX = at.x;
        startY = at.y;
        SkillMoveBody(hero->body, startX + hero->launchX, startY + hero->launchY, 0.5f, roles::kDashEase);
        state = 2;
        wait = Wait(0.4f);
        return true;
    }
    case 2:
        if (member.effectAt == JumpStrikeEffectAt::Top)
        {
            effect = SkillSpawn(member.prefab);
            SkillTint(effect, Side::Colour());
            if (member.weaponItem && effect != nullptr)
            {
                auto* rain = Component<Game::WeaponRainEffect>(effect);
                zentu::gen::NotNull(rain)->itemId = Side::RainItemId();
            }
        }
        SkillMoveBody(hero->body, kJumpStrikeKeep, 0.0f, 0.2f, roles::kFallEase);
        state = 3;
        wait = Wait(0.2f);
        return true;
    case 3:
        SkillSound(member.landingSound);
        if (member.dim == JumpStrikeDim::Early)
            Side::Dim(self, false);
        Effect(hero, 4);
        Side::CameraEffect(hero, member.cameraTime);
        if (member.effectAt != JumpStrikeEffectAt::Top)
        {
            effect = SkillSpawn(member.prefab);
            if (effect != nullptr)
                SetLocalPosition(effect, member.effectAt == JumpStrikeEffectAt::Ground
                                             ? V3{LocalPosition(hero->cameraObject).x, 0.0f, 0.0f}
                                             : V3{LocalPosition(hero->body).x, 0.0f, 0.1f});
        }
        if (member.dim == JumpStrikeDim::Late)
            Side::Dim(self, false);
        state = 4;
        wait = Wait(member.finalTime);
        return true;
    case 4:
        if (member.effectAt != JumpStrikeEffectAt::Top)
            SkillDestroy(effect);
        Side::Release(self);
        state = 5;
        wait = nullptr;
        return true;
    default:
        return false;
    }
}

template <typename Side>
bool LongJumpStrikeStep(typename Side::Spawner* self, int32_t& state, float& startX, float& startY, GameObject*& effect,
                        Game::WeaponStrikeEffect*& effectProp, ManagedObject*& wait)
{
    typename Side::Hero* hero = Side::HeroOf(self);
    switch (state)
    {
    case 0:
        JumpStrikeTakeOff<Side>(self, hero);
        Call_VornaEngine_Animator_CrossFade_String_Single(BodyAnimator(hero), Text(roles::kHeroLongJumpState), 0.1f);
        SkillSound(roles::kSkillStartSound);
        SetHitName(hero, roles::kStrikeHit);
        SkillSound(roles::kJumpSound);
        state = 1;
        wait = Wait(0.25f);
        return true;
    case 1:
        if (hero->moveInput != 0.0f && !hero->blockedByBound)
            hero->launchX = FacesLeft(hero) ? -3.5f : 3.5f;
        state = 2;
        wait = Wait(0.1f);
        return true;
    case 2:
    {
        const V3 at = LocalPosition(hero->body);
        startX = at.x;
        startY = at.y;
        SkillMoveBody(hero->body, startX + hero->launchX, startY + hero->launchY, 0.4f, roles::kDashEase);
        state = 3;
        wait = Wait(0.45f);
        return true;
    }
    case 3:
        Effect(hero, 1);
        SkillMoveBody(hero->body, kJumpStrikeKeep, 0.0f, 0.2f, roles::kFallEase);
        state = 4;
        wait = Wait(0.2f);
        return true;
    case 4:
        SkillSound(roles::kLongJumpLandingSound);
        effect = SkillSpawn(roles::kLongJumpEffectPrefab);
        SkillTint(effect, Side::Colour());
        if (effect != nullptr)
        {
            effectProp = zentu::gen::NotNull(Component<Game::WeaponStrikeEffect>(effect));
            effectProp->itemId = SkillWeaponId();
            effectProp->targetPlayer = true;
            effectProp->mirrored = FacesLeft(hero);
        }
        Side::Dim(self, false);
        Effect(hero, 4);
        Side::CameraEffect(hero, 2.3f);
        Side::Caption(self, 2.5f);
        state = 5;
        wait = Wait(2.7f);
        return true;
    case 5:
        Side::Release(self);
        state = 6;
        wait = nullptr;
        return true;
    default:
        return false;
    }
}

template bool JumpStrikeStep<PlayerSkills>(JumpStrikeKind, PlayerSkills::Spawner*, int32_t&, float&, float&,
                                           GameObject*&, ManagedObject*&);
template bool JumpStrikeStep<RivalSkills>(JumpStrikeKind, RivalSkills::Spawner*, int32_t&, float&, float&, GameObject*&,
                                          ManagedObject*&);
template bool LongJumpStrikeStep<PlayerSkills>(PlayerSkills::Spawner*, int32_t&, float&, float&, GameObject*&,
                                               Game::WeaponStrikeEffect*&, ManagedObject*&);
template bool LongJumpStrikeStep<RivalSkills>(RivalSkills::Spawner*, int32_t&, float&, float&, GameObject*&,
                                              Game::WeaponStrikeEffect*&, ManagedObject*&);
} // namespace skill_spawner

namespace
{
template <typename Iterator>
bool RunJumpStrike(Iterator* it, JumpStrikeKind kind)
{
    return SkillRun(
        it, [&](Spawner* self, int32_t& state, ManagedObject*& wait)
        { return JumpStrikeStep<PlayerSkills>(kind, self, state, it->startX, it->startY, it->effect, wait); });
}
} // namespace

bool Game_AttackEffectSpawner_U3CJumpStrikeWeaponRainU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CJumpStrikeWeaponRainU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunJumpStrike(it, JumpStrikeKind::ItemRain);
}
bool Game_AttackEffectSpawner_U3CJumpStrikeColourEffectU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CJumpStrikeColourEffectU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunJumpStrike(it, JumpStrikeKind::ColourEffect);
}
bool Game_AttackEffectSpawner_U3CJumpStrikeGroundEffectAU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CJumpStrikeGroundEffectAU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunJumpStrike(it, JumpStrikeKind::GroundA);
}
bool Game_AttackEffectSpawner_U3CJumpStrikeGroundEffectBU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CJumpStrikeGroundEffectBU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunJumpStrike(it, JumpStrikeKind::GroundB);
}
bool Game_AttackEffectSpawner_U3CJumpStrikeGroundEffectCU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CJumpStrikeGroundEffectCU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunJumpStrike(it, JumpStrikeKind::GroundC);
}
bool Game_AttackEffectSpawner_U3CJumpStrikeBodyEffectU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CJumpStrikeBodyEffectU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return RunJumpStrike(it, JumpStrikeKind::Body);
}

// The long jump: a slower take-off, a longer reach, and the weapon's prop standing at the player on landing.
bool Game_AttackEffectSpawner_U3CLongJumpWeaponStrikeU3Ec_Iterator_MoveNext(
    Game_AttackEffectSpawner_U3CLongJumpWeaponStrikeU3Ec_Iterator_t* it, const ZentuMethod*)
{
    return SkillRun(it,
                    [&](Spawner* self, int32_t& state, ManagedObject*& wait) {
                        return LongJumpStrikeStep<PlayerSkills>(self, state, it->startX, it->startY, it->effect,
                                                                it->effectProp, wait);
                    });
}
