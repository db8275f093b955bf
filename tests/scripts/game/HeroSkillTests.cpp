// The hero's skills on a battle made in the test (a new game on the shipped tables, whose skill table gives
// each skill its power, slot and kind): the skill entry point's refusals and values, the slot's lock,
// release, cool-down and guard; the jump strikes' rise, fall, facing and effects; the triple dash's three
// dashes; the standing strike; the three buffs; and the skill props on their effect prefabs. Times are
// worked out by hand from the sequences' waits and tweens on frames of 0.02 s (a wait ends on the first
// frame at or after its time).
#include <cmath>

#include "BattleFixture.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Sprites/SpriteRenderer.h"

namespace hero_skill_tests
{

using game_test::S;
using game_test::Utf8;

class HeroSkillTest : public HeroBattleTest
{
protected:
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop", "VersusHero"});
        m_Prefabs = &NewGameObject(false);
        for (const char* path : {"effects/RisingCut", "effects/Quake", "effects/FaultLine", "effects/Crater", "effects/StandingStrike",
                                 "effects/Invincibility", "effects/Haste", "effects/DoubleDamage", "effects/Impact"})
            PutEffect(path);
        RainPrefab();
        SlashPrefab();
        StrikePrefab();
    }
    // The haste sets the auto-battle's class-wide interval: back to its start value for the next test.
    void TearDown() override
    {
        Statics_Game_PlayerAutoPilot()->autoBattleInterval = 0.0f;
        HeroBattleTest::TearDown();
    }
    void AddUi(GameObject& ui) override
    {
        m_StatusPanel = &Part(ui, "StatusPanel", "UILabel", false);
        Part(*m_StatusPanel, "Icon", "AtlasSprite");
    }
    void AddBody(GameObject& body) override { m_BuffMount = &Part(body, "BuffMount"); }

    // A sprite renderer on a new child of the prefab.
    GameObject& SpriteChild(GameObject& parent, const char* name, bool active = true)
    {
        GameObject& child = Part(parent, name, nullptr, active);
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(child, SpriteRenderer::kClassID, nullptr, nullptr, &error), nullptr) << error;
        return child;
    }
    // A prop prefab under the inactive holder, so that only its clones wake.
    GameObject& PropPrefab(const char* path, const char* script)
    {
        GameObject& prefab = Part(*m_Prefabs, path, script);
        PutResource(path, prefab);
        return prefab;
    }
    void RainPrefab()
    {
        GameObject& rain = PropPrefab("effects/WeaponRain", "WeaponRainEffect");
        for (int i = 1; i <= 7; ++i)
        {
            GameObject& drop = Part(rain, ("Drop" + std::to_string(i)).c_str(), nullptr, false);
            drop.GetTransformPtr()->SetLocalPosition(Vector3f(float(i) - 4.0f, 0.0f, 0.0f));
            SpriteChild(drop, "Icon");
            SpriteChild(drop, "Tint");
        }
    }
    void SlashPrefab()
    {
        GameObject& slash = PropPrefab("effects/PrismSlash", "SlashSequenceEffect");
        for (int i = 1; i <= 4; ++i)
            SpriteChild(Part(slash, ("Mark" + std::to_string(i)).c_str()), "Sprite");
    }
    void StrikePrefab()
    {
        GameObject& strike = PropPrefab("effects/LongJump", "WeaponStrikeEffect");
        for (const char* name : {"Icon", "Tint", "Glow"})
            SpriteChild(strike, name);
    }

    // The battle of the melee hero with the skill in the slot it has in the skill table.
    Game_HeroBase_t* SkillBattle()
    {
        Battle(0);
        Call_VornaEngine_GameObject_set_tag_String(Wrap<VornaEngine_GameObject_t>(m_Player), S("Player"));
        m_Spawner = m_Hero->skillSpawner;
        PlaceBody(10.0f);
        Face(false);
        return m_Hero;
    }
    static GameObject* Unwrap(void* wrapper) { return wrapper == nullptr ? nullptr : ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(wrapper)); }
    // The knob held to a side (a frame reads it as the move input).
    void Input(float x)
    {
        Knob(x);
        Frame();
    }
    void Use(int32_t skillId) { Call_Game_AttackEffectSpawner_UseSkill_Int32(m_Spawner, skillId); }
    bool Busy(int slot) const
    {
        const bool flags[] = {m_Hero->skill1Busy, m_Hero->skill2Busy, m_Hero->skill3Busy, m_Hero->skill4Busy};
        return flags[slot - 1];
    }
    float Elapsed(int slot) const
    {
        const float values[] = {m_Hero->skill1Elapsed, m_Hero->skill2Elapsed, m_Hero->skill3Elapsed, m_Hero->skill4Elapsed};
        return values[slot - 1];
    }
    // The live clone of the prefab at the path, or null.
    static GameObject* CloneOf(const char* path)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        for (Object* object : objects)
        {
            auto* found = static_cast<GameObject*>(object);
            if (found->GetName() == std::string(path) + "(Clone)")
                return found;
        }
        return nullptr;
    }
    static Vector3f LocalOf(GameObject* o) { return o->GetTransformPtr()->GetLocalPosition(); }
    float AnimatorSpeed() const { return ScriptingObjectToNative<Animator>(reinterpret_cast<ScriptingObjectPtr>(m_Hero->bodyAnimator))->GetSpeed(); }
    static SpriteRenderer* RendererOf(GameObject& o) { return static_cast<SpriteRenderer*>(o.QueryComponentByClassID(SpriteRenderer::kClassID)); }

    GameObject* m_Prefabs = nullptr;
    GameObject* m_StatusPanel = nullptr;
    GameObject* m_BuffMount = nullptr;
    Game_AttackEffectSpawner_t* m_Spawner = nullptr;
};

// The entry point refuses without a change: the id 0 (the Animator speed stays), a frozen hero, another
// skill's busy slot, a hit reaction or a dash. An id the table lacks still stores its empty values, caption
// and strength but starts nothing.
TEST_F(HeroSkillTest, UseSkillRefusesInTheHerosBusyStatesAndStoresAnUnknownSkillsEmptyValues)
{
    SkillBattle();
    Call_VornaEngine_Animator_set_speed_Single(m_Hero->bodyAnimator, 1.5f);
    Use(0);
    EXPECT_FLOAT_EQ(AnimatorSpeed(), 1.5f);
    EXPECT_EQ(Utf8(m_Spawner->skillCaption), "");

    const struct
    {
        const char* state;
        bool Game_HeroBase_t::*flag;
    } refusals[] = {{"another slot busy", &Game_HeroBase_t::skill3Busy},
                    {"skill animation", &Game_HeroBase_t::skillAnimPlaying},
                    {"hit reaction", &Game_HeroBase_t::hitInvulnerable},
                    {"dash", &Game_HeroBase_t::dashing}};
    for (const auto& c : refusals)
    {
        m_Hero->*c.flag = true;
        Use(201);
        EXPECT_FALSE(m_Hero->skill3Busy && c.flag != &Game_HeroBase_t::skill3Busy) << c.state;
        EXPECT_FLOAT_EQ(AnimatorSpeed(), 1.5f) << c.state;
        EXPECT_EQ(Utf8(m_Spawner->skillCaption), "") << c.state;
        m_Hero->*c.flag = false;
    }
    m_Hero->health->frozen = true;
    Use(201);
    EXPECT_FALSE(m_Hero->skill3Busy);
    m_Hero->health->frozen = false;

    Use(999);
    EXPECT_FLOAT_EQ(AnimatorSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(m_Spawner->skillPower, 0.0f);
    EXPECT_EQ(m_Spawner->skillSlot, 0);
    EXPECT_FLOAT_EQ(m_Screen->heroSkillMultiplier, 0.0f);
    EXPECT_EQ(Utf8(m_Spawner->skillCaption), Localised("skill.name.999") + "!");
    EXPECT_FALSE(m_Hero->skill1Busy || m_Hero->skill2Busy || m_Hero->skill3Busy || m_Hero->skill4Busy);
}

// Locking slot 2 marks it busy, restarts its clock and makes its button unpressable; restarting only
// zeroes the clock; a slot outside 1 to 4 changes nothing. Releasing frees the slot, returns the hero to
// idle and guards it for 0.6 s; while the invincibility buff holds, the guard leaves the hero invincible.
TEST_F(HeroSkillTest, TheSlotIsLockedAndReleasedAndTheGuardLastsSixTenths)
{
    SkillBattle();
    m_Spawner->skillSlot = 1; // slot 1 holds the new game's skill, so its button starts pressable
    m_Hero->skill1Elapsed = 3.0f;
    Call_Game_AttackEffectSpawner_LockSkillSlot_Boolean(m_Spawner, true);
    EXPECT_FLOAT_EQ(m_Hero->skill1Elapsed, 0.0f);
    EXPECT_FALSE(m_Hero->skill1Busy);
    EXPECT_TRUE(SlotPressable(1));
    Call_Game_AttackEffectSpawner_LockSkillSlot_Boolean(m_Spawner, false);
    EXPECT_TRUE(m_Hero->skill1Busy);
    EXPECT_FALSE(SlotPressable(1));
    m_Spawner->skillSlot = 7;
    m_Hero->skill4Elapsed = 2.0f;
    Call_Game_AttackEffectSpawner_LockSkillSlot_Boolean(m_Spawner, false);
    EXPECT_FLOAT_EQ(m_Hero->skill4Elapsed, 2.0f);
    EXPECT_FALSE(m_Hero->skill4Busy);

    m_Spawner->skillSlot = 1;
    m_Hero->closeUp = true;
    m_Player->GetTransformPtr()->SetLocalPosition(Vector3f(10.0f, 1.5f, 0.0f));
    Call_Game_AttackEffectSpawner_ReleaseSkillSlot(m_Spawner);
    EXPECT_FALSE(m_Hero->skill1Busy);
    EXPECT_FALSE(m_Hero->closeUp);
    EXPECT_TRUE(m_Hero->skillInvincible);
    EXPECT_FLOAT_EQ(BodyY(), 0.0f); // back to idle: on the ground where it stood
    EXPECT_FLOAT_EQ(BodyX(), 10.0f);
    RunFor(0.56f);
    EXPECT_TRUE(m_Hero->skillInvincible);
    RunFor(0.08f);
    EXPECT_FALSE(m_Hero->skillInvincible);

    // Outside 1 to 4 the release still returns to idle and guards.
    m_Spawner->skillSlot = 0;
    Call_Game_AttackEffectSpawner_ReleaseSkillSlot(m_Spawner);
    EXPECT_TRUE(m_Hero->skillInvincible);
    RunFor(0.7f);

    m_Spawner->holdInvincible = true;
    Call_Game_AttackEffectSpawner_ReleaseSkillSlot(m_Spawner);
    RunFor(0.7f);
    EXPECT_TRUE(m_Hero->skillInvincible);
    m_Spawner->holdInvincible = false;
}

// The body-effect jump strike (skill 101: power 150, slot 1, a close-up skill, cool-down 6 s): slot 1 busy
// and the strike's hit from the press; 0.1 s later the rise of 5.5 and 2 the way the hero faces over 0.5 s;
// from 0.5 s the fall to the ground over 0.2 s; at 0.7 s the landing's effect under the hero at z 0.1,
// removed at the release 3.0 s later; the close-up from 0.7 s to the release; then the guard and the
// cool-down, during which the button is off and a press is ignored.
TEST_F(HeroSkillTest, TheBodyEffectJumpStrikeRisesFallsLandsAndReleasesItsSlot)
{
    SkillBattle();
    Input(44.0f); // a frame of walking to the right
    Knob(0.0f);
    const float x0 = BodyX();
    Use(101);
    EXPECT_TRUE(m_Hero->skill1Busy);
    EXPECT_FALSE(SlotPressable(1));
    EXPECT_EQ(HitName(), "HeroStrike");
    EXPECT_EQ(m_Spawner->skillSlot, 1);
    EXPECT_FLOAT_EQ(m_Spawner->skillPower, 150.0f);
    EXPECT_FLOAT_EQ(m_Screen->heroSkillMultiplier, 1.5f);
    EXPECT_EQ(Utf8(m_Spawner->skillCaption), Localised("skill.name.101") + "!");
    EXPECT_EQ(Utf8(m_Hero->speechText), Utf8(m_Spawner->skillCaption));
    EXPECT_FLOAT_EQ(m_Hero->launchX, 2.0f);
    EXPECT_FLOAT_EQ(m_Hero->launchY, 5.5f);

    RunFor(0.5f); // the rise: 0.4 s of its 0.5 s flown
    EXPECT_GT(BodyY(), 4.5f);
    EXPECT_LT(BodyY(), 5.5f);
    EXPECT_EQ(CloneOf("effects/RisingCut"), nullptr);
    RunFor(0.3f); // landed at 0.7 s where the rise had come when the fall began: over 0.8 of the way (the
                  // rise's ease at 0.4 of 0.5 s), short of the whole 2
    EXPECT_NEAR(BodyY(), 0.0f, 1e-4f);
    EXPECT_GT(BodyX(), x0 + 2.0f * 0.9f);
    EXPECT_LT(BodyX(), x0 + 2.0f);
    GameObject* effect = CloneOf("effects/RisingCut");
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(LocalOf(effect).x, BodyX());
    EXPECT_FLOAT_EQ(LocalOf(effect).y, 0.0f);
    EXPECT_FLOAT_EQ(LocalOf(effect).z, 0.1f);
    EXPECT_TRUE(m_Hero->closeUp);

    RunFor(2.8f); // 3.6 s: still landing
    EXPECT_TRUE(m_Hero->skill1Busy);
    EXPECT_NE(CloneOf("effects/RisingCut"), nullptr);
    RunFor(0.2f); // 3.8 s: released at 3.7 s
    EXPECT_FALSE(m_Hero->skill1Busy);
    EXPECT_EQ(CloneOf("effects/RisingCut"), nullptr);
    EXPECT_FALSE(m_Hero->closeUp);
    EXPECT_TRUE(m_Hero->skillInvincible);
    EXPECT_EQ(Utf8(Call_VornaEngine_Object_get_name(m_Hero->hitbox)), "HeroStrike");

    RunFor(1.0f);
    EXPECT_FALSE(m_Hero->skillInvincible);
    const float coolDown = m_Hero->skill1CoolDown;
    ASSERT_GT(coolDown, 1.0f);
    EXPECT_GT(Fill(m_Hero->skill1Overlay), 0.0f);
    EXPECT_FALSE(SlotPressable(1));
    Call_Game_HeroBase_UseSkill1(m_Hero); // the overlay still fills: ignored
    EXPECT_FALSE(m_Hero->skill1Busy);
    RunFor(coolDown - 1.0f); // the clock ran since the release
    EXPECT_FLOAT_EQ(Fill(m_Hero->skill1Overlay), 0.0f);
    EXPECT_TRUE(SlotPressable(1));
    Call_Game_HeroBase_UseSkill1(m_Hero);
    EXPECT_TRUE(m_Hero->skill1Busy);
}

// The facing rules with the input to the left of a hero facing right: rule A (the colour effect, 102)
// turns the hero and leaps left; rule B (ground effect A, 103) leaps the way the hero faces. Blocked by
// the bound, both leap straight up. During the hero's own jump the leap rises 4, and the jump is cut short.
TEST_F(HeroSkillTest, TheFacingRulesAndTheJumpCutShortSetTheLeap)
{
    SkillBattle();
    const struct
    {
        int32_t skill;
        float bodyX;
        bool jumping;
        float launchX, launchY;
        bool facesLeft;
    } cases[] = {
        {102, 10.0f, false, -2.0f, 5.5f, true},  // rule A turns towards the input
        {103, 10.0f, false, 2.0f, 5.5f, false},  // rule B keeps the facing
        {102, 41.0f, false, 0.0f, 5.5f, false},  // beyond the right bound, facing it: straight up
        {103, 10.0f, true, 2.0f, 4.0f, false},   // the hero's own jump cut short
    };
    for (const auto& c : cases)
    {
        Knob(0.0f);
        PlaceBody(c.bodyX);
        Face(false);
        Frame(); // the bound ahead read, facing right
        m_Hero->moveInput = -44.0f; // the knob to the left, as the next frame would read it
        if (c.jumping)
        {
            m_Hero->jumping = true;
            m_Hero->jumpMover->active = true;
        }
        Use(c.skill);
        EXPECT_FLOAT_EQ(m_Hero->launchX, c.launchX) << c.skill << " at " << c.bodyX;
        EXPECT_FLOAT_EQ(m_Hero->launchY, c.launchY) << c.skill;
        EXPECT_EQ(m_Hero->bodySprite->Flip, c.facesLeft) << c.skill;
        EXPECT_FALSE(m_Hero->jumping);
        EXPECT_FALSE(m_Hero->jumpMover->active);
        RunFor(0.8f); // landed: the fall set only y, so x stays where the rise had come (over 0.9 of the way)
        EXPECT_GE(std::fabs(BodyX() - c.bodyX), std::fabs(c.launchX) * 0.9f) << c.skill;
        EXPECT_LE(std::fabs(BodyX() - c.bodyX), std::fabs(c.launchX)) << c.skill;
        EXPECT_EQ(BodyX() < c.bodyX, c.launchX < 0.0f) << c.skill;
        EXPECT_NEAR(BodyY(), 0.0f, 1e-4f) << c.skill;
        RunFor(3.0f); // released at 3.2 s
        EXPECT_FALSE(m_Hero->skill2Busy) << c.skill;
        m_Hero->skill2Elapsed = m_Hero->skill2CoolDown;
        RunFor(0.7f);
    }
}

// Ground effect A lies on the ground under the camera's x whatever the hero's x, and goes at the release;
// the weapon rain's effect appears at the top of the jump with the weapon's id and the skill colour, and
// stays after the release.
TEST_F(HeroSkillTest, GroundEffectsLieUnderTheCameraAndTheRainCarriesTheWeapon)
{
    SkillBattle();
    auto* camera = Call_VornaEngine_GameObject_get_transform(m_Hero->cameraObject);
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(camera, VornaEngine_Vector3_t{5.0f, 2.0f, -10.0f});
    Use(103);
    RunFor(0.8f);
    GameObject* ground = CloneOf("effects/Quake");
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(LocalOf(ground).x, 5.0f);
    EXPECT_FLOAT_EQ(LocalOf(ground).y, 0.0f);
    EXPECT_FLOAT_EQ(LocalOf(ground).z, 0.0f);
    RunFor(2.5f);
    EXPECT_EQ(CloneOf("effects/Quake"), nullptr);
    RunFor(0.7f);

    Use(106);
    RunFor(0.44f);
    EXPECT_EQ(CloneOf("effects/WeaponRain"), nullptr);
    RunFor(0.1f); // the top of the jump at 0.5 s
    GameObject* rain = CloneOf("effects/WeaponRain");
    ASSERT_NE(rain, nullptr);
    auto* prop = Wrap<Game_WeaponRainEffect_t>(rain->QueryComponentByClassID(MonoBehaviour::kClassID));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->itemId, 1); // the new game's weapon
    EXPECT_FLOAT_EQ(prop->tintColor.r, 1.0f);
    EXPECT_FLOAT_EQ(prop->tintColor.a, 1.0f);
    RunFor(2.8f); // released at 3.2 s; the rain removes itself later
    EXPECT_FALSE(m_Hero->skill2Busy);
}

// The triple dash (108): the dash hit and the spare effect under the camera; far from the bounds it dashes
// 14 right, turns, 13 left, turns, 12 right; released 2.8 s after the press.
TEST_F(HeroSkillTest, TheTripleDashGoesFourteenThirteenTwelveTurningAbout)
{
    SkillBattle();
    Use(108);
    EXPECT_TRUE(m_Hero->skill2Busy);
    EXPECT_EQ(HitName(), "HeroDash");
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(m_Hero->effectSpare)),
              Call_VornaEngine_GameObject_get_transform(m_Hero->cameraObject));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(m_Hero->effectSpare));
    // Each wait ends on the first frame at or after its time, so the steps come a frame or so after their
    // nominal times: the first dash 0.2 to 0.7 s, the turn at 0.75 s, the second dash 0.95 to 1.45 s, the
    // turn at 1.5 s, the third dash 1.7 to 2.2 s, the release at 2.8 s.
    RunFor(0.76f);
    EXPECT_NEAR(BodyX(), 24.0f, 0.01f);
    RunFor(0.14f); // 0.9 s: turned about
    EXPECT_TRUE(m_Hero->bodySprite->Flip);
    EXPECT_NEAR(BodyX(), 24.0f, 0.01f);
    RunFor(0.66f); // 1.56 s
    EXPECT_NEAR(BodyX(), 11.0f, 0.01f);
    RunFor(0.84f); // 2.4 s
    EXPECT_FALSE(m_Hero->bodySprite->Flip);
    EXPECT_NEAR(BodyX(), 23.0f, 0.01f);
    EXPECT_TRUE(m_Hero->skill2Busy);
    RunFor(0.6f); // 3.0 s
    EXPECT_FALSE(m_Hero->skill2Busy);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(m_Hero->effectSpare));
}

// Started beyond the bound it faces, the first dash is 0 long; after the turn the hero is no longer blocked
// and dashes 13 left, then 12 back to the right bound.
TEST_F(HeroSkillTest, TheTripleDashBeyondTheBoundStartsWithADashOfNothing)
{
    SkillBattle();
    PlaceBody(41.0f);
    Frame();
    Use(108);
    RunFor(0.76f);
    EXPECT_NEAR(BodyX(), 41.0f, 0.01f);
    RunFor(0.8f);
    EXPECT_NEAR(BodyX(), 28.0f, 0.01f);
    RunFor(0.84f);
    EXPECT_NEAR(BodyX(), 40.0f, 0.01f);
}

// While the hero jumps, the triple dash and the standing strike do nothing after the entry point.
TEST_F(HeroSkillTest, GroundAttacksDoNothingWhileTheHeroJumps)
{
    SkillBattle();
    for (int32_t skill : {108, 201})
    {
        m_Hero->jumping = true;
        Use(skill);
        EXPECT_FALSE(m_Hero->skill2Busy || m_Hero->skill3Busy) << skill;
        EXPECT_EQ(HitName(), "Hitbox") << skill;
        EXPECT_EQ(Utf8(m_Spawner->skillCaption), Localised("skill.name." + std::to_string(skill)) + "!");
        m_Hero->jumping = false;
    }
}

// The standing strike (201, slot 3): its hit on the hitbox, the effect on the body where the body stands,
// removed after 2 s; released 1.8 s after the press.
TEST_F(HeroSkillTest, TheStandingStrikeStrikesInPlaceAndReleasesAfterOnePointEight)
{
    SkillBattle();
    Use(201);
    EXPECT_TRUE(m_Hero->skill3Busy);
    EXPECT_EQ(HitName(), "HeroStandingStrike");
    GameObject* effect = CloneOf("effects/StandingStrike");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransformPtr()->GetParent(), m_Player->GetTransformPtr());
    EXPECT_FLOAT_EQ(effect->GetTransformPtr()->GetPosition().x, 10.0f); // placed where the body is, then parented
    EXPECT_FLOAT_EQ(LocalOf(effect).x, 0.0f);
    RunFor(1.76f);
    EXPECT_TRUE(m_Hero->skill3Busy);
    RunFor(0.1f);
    EXPECT_FALSE(m_Hero->skill3Busy);
    EXPECT_NEAR(BodyX(), 10.0f, 1e-4f);
    RunFor(0.2f);
    EXPECT_EQ(CloneOf("effects/StandingStrike"), nullptr);
}

// The invincibility buff (202, power 5): invincible for 5 s with its effect 14 over the body, button 3 off
// and slot 3's clock restarted without the slot turning busy, so another skill can start meanwhile.
TEST_F(HeroSkillTest, TheInvincibilityBuffHoldsForItsPowerInSeconds)
{
    SkillBattle();
    m_Hero->skill3Elapsed = 50.0f;
    Use(202);
    EXPECT_TRUE(m_Hero->skillInvincible);
    EXPECT_TRUE(m_Spawner->holdInvincible);
    EXPECT_FALSE(m_Hero->skill3Busy);
    EXPECT_FALSE(SlotPressable(3));
    EXPECT_LT(m_Hero->skill3Elapsed, 0.05f);
    GameObject* effect = CloneOf("effects/Invincibility");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransformPtr()->GetParent(), m_Player->GetTransformPtr());
    EXPECT_FLOAT_EQ(LocalOf(effect).y, 14.0f);
    Use(201); // not blocked by the buff; its guard at the end keeps the hero invincible
    EXPECT_TRUE(m_Hero->skill3Busy);
    RunFor(2.6f);
    EXPECT_FALSE(m_Hero->skill3Busy);
    EXPECT_TRUE(m_Hero->skillInvincible);
    RunFor(2.36f); // 4.96 s
    EXPECT_TRUE(m_Hero->skillInvincible);
    RunFor(0.1f);
    EXPECT_FALSE(m_Hero->skillInvincible);
    EXPECT_FALSE(m_Spawner->holdInvincible);
    EXPECT_EQ(CloneOf("effects/Invincibility"), nullptr);
}

// The haste (203, power 8) lowers the factors to half plus 0.2, at least 0.5 (0.53 gives 0.5, 1.2 gives
// 0.8 with the Animator speed 1.2), the auto-battle's interval with them, its effect on the buff mount;
// after 8 s the stats' factors return.
TEST_F(HeroSkillTest, TheHasteLowersTheFactorsForItsPowerAndRestoresTheStats)
{
    SkillBattle();
    const float statsAttack = m_Hero->attackFactor, statsMove = m_Hero->moveFactor;
    const struct
    {
        float attack, move;
        float hasteAttack, hasteMove;
    } cases[] = {{0.53f, 1.2f, 0.5f, 0.8f}, {1.2f, 0.53f, 0.8f, 0.5f}};
    for (const auto& c : cases)
    {
        m_Hero->attackFactor = c.attack;
        m_Hero->moveFactor = c.move;
        Use(203);
        EXPECT_FLOAT_EQ(m_Hero->attackFactor, c.hasteAttack);
        EXPECT_FLOAT_EQ(m_Hero->attackAnimSpeed, 2.0f - c.hasteAttack);
        EXPECT_FLOAT_EQ(m_Hero->moveFactor, c.hasteMove);
        EXPECT_FLOAT_EQ(m_Hero->moveAnimSpeed, 2.0f - c.hasteMove);
        EXPECT_FLOAT_EQ(Statics_Game_PlayerAutoPilot()->autoBattleInterval, c.hasteAttack * 0.3f);
        EXPECT_FALSE(SlotPressable(2));
        GameObject* effect = CloneOf("effects/Haste");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetTransformPtr()->GetParent(), m_BuffMount->GetTransformPtr());
        RunFor(7.9f);
        EXPECT_FLOAT_EQ(m_Hero->attackFactor, c.hasteAttack);
        RunFor(0.2f);
        EXPECT_FLOAT_EQ(m_Hero->attackFactor, statsAttack);
        EXPECT_FLOAT_EQ(m_Hero->moveFactor, statsMove);
        EXPECT_FLOAT_EQ(m_Hero->moveAnimSpeed, 2.0f - statsMove);
        EXPECT_FLOAT_EQ(Statics_Game_PlayerAutoPilot()->autoBattleInterval, statsAttack * 0.3f);
        EXPECT_EQ(CloneOf("effects/Haste"), nullptr);
        m_Hero->skill3Elapsed = m_Hero->skill3CoolDown;
        Frame();
    }
}

// The double damage (204, power 6): the flag for 6 s, the status panel with its text, the effect on the
// buff mount.
TEST_F(HeroSkillTest, TheDoubleDamageHoldsItsFlagAndShowsTheStatus)
{
    SkillBattle();
    Use(204);
    EXPECT_TRUE(m_Hero->doubleDamage);
    EXPECT_TRUE(m_StatusPanel->IsActive());
    EXPECT_EQ(LabelText(*m_StatusPanel), Localised("battle.status_double"));
    GameObject* effect = CloneOf("effects/DoubleDamage");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransformPtr()->GetParent(), m_BuffMount->GetTransformPtr());
    RunFor(5.9f);
    EXPECT_TRUE(m_Hero->doubleDamage);
    RunFor(0.2f);
    EXPECT_FALSE(m_Hero->doubleDamage);
    EXPECT_EQ(CloneOf("effects/DoubleDamage"), nullptr);
}

// The long jump (107, slot 4): 3.5 forward with the input, the prop at the player on landing with the
// weapon, mirrored as the hero faces; released 3.7 s after the press.
TEST_F(HeroSkillTest, TheLongJumpLandsWithTheWeaponPropAtThePlayer)
{
    SkillBattle();
    Face(true);
    Input(-44.0f); // a frame of walking to the left
    const float x0 = BodyX();
    Use(107);
    EXPECT_TRUE(m_Hero->skill4Busy);
    EXPECT_EQ(HitName(), "HeroStrike");
    RunFor(0.2f);
    EXPECT_FLOAT_EQ(m_Hero->launchX, 0.0f); // the forward reach is set at 0.25 s, from the input then
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(m_Hero->launchX, -3.5f);
    Knob(0.0f);
    RunFor(1.0f); // landed at 1.0 s: the 0.4 s rise was over before the fall began
    EXPECT_NEAR(BodyX(), x0 - 3.5f, 0.01f);
    EXPECT_NEAR(BodyY(), 0.0f, 1e-4f);
    GameObject* prop = CloneOf("effects/LongJump");
    ASSERT_NE(prop, nullptr);
    auto* strike = Wrap<Game_WeaponStrikeEffect_t>(prop->QueryComponentByClassID(MonoBehaviour::kClassID));
    EXPECT_EQ(strike->itemId, 1);
    EXPECT_TRUE(strike->targetPlayer);
    EXPECT_TRUE(strike->mirrored);
    EXPECT_FLOAT_EQ(prop->GetTransformPtr()->GetLocalScale().x, -1.2f);
    EXPECT_FLOAT_EQ(prop->GetTransformPtr()->GetLocalScale().y, 1.2f);
    EXPECT_NEAR(LocalOf(prop).x, x0 - 3.5f, 0.01f);
    RunFor(2.3f); // 3.6 s
    EXPECT_TRUE(m_Hero->skill4Busy);
    RunFor(0.3f);
    EXPECT_FALSE(m_Hero->skill4Busy);
}

// The weapon rain on its own: the drops fall one every 0.3 s, each to local y 1 off the effect, each a drop
// not seen before, so that after the seventh all have fallen; each impact hangs on the drop that just fell;
// the tinted icons take the colour. The slash marks show one every 0.1 s at the camera's x, tinted.
TEST_F(HeroSkillTest, TheRainDropsFallInTurnAndTheSlashMarksShowInTurn)
{
    SkillBattle();
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(Call_VornaEngine_GameObject_get_transform(m_Hero->cameraObject),
                                                                     VornaEngine_Vector3_t{3.0f, 0.0f, -10.0f});
    const VornaEngine_Color_t tint{0.2f, 0.4f, 0.6f, 1.0f};
    auto spawn = [&](const char* path) {
        auto* clone = reinterpret_cast<VornaEngine_GameObject_t*>(Call_VornaEngine_Object_Instantiate_VornaEngine_Object(Call_VornaEngine_Resources_Load_String(S(path))));
        VornaEngine_Color_t colour = tint;
        Call_VornaEngine_GameObject_SendMessage_String_Object(clone, S("SetColor"),
                                                              zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Color), &colour));
        return clone;
    };
    auto* rain = Wrap<Game_WeaponRainEffect_t>(Unwrap(spawn("effects/WeaponRain"))->QueryComponentByClassID(MonoBehaviour::kClassID));
    rain->itemId = 1;
    Frame();
    ASSERT_NE(rain->drops, nullptr);
    EXPECT_FLOAT_EQ(Unwrap(Call_VornaEngine_Component_get_gameObject(rain))->GetTransformPtr()->GetLocalPosition().x, 3.0f);
    std::set<GameObject*> fallen;
    GameObject* previous = nullptr;
    for (int step = 0; step < 7; ++step)
    {
        std::vector<GameObject*> loose;
        for (int i = 0; i < 7; ++i)
        {
            GameObject* drop = Unwrap(game::At<VornaEngine_GameObject_t*>(rain->drops, i));
            if (drop != nullptr && drop->IsActive() && drop->GetTransformPtr()->GetParent() == nullptr && fallen.count(drop) == 0)
                loose.push_back(drop);
        }
        ASSERT_EQ(loose.size(), 1u) << "step " << step;
        fallen.insert(loose[0]);
        auto* tinted = RendererOf(*loose[0]->GetTransformPtr()->Find("Tint")->GetGameObjectPtr());
        EXPECT_FLOAT_EQ(tinted->GetColor().b, 0.6f);
        RunFor(0.3f); // 0.3 s into its fall: its impact hangs on it
        GameObject* impact = Unwrap(game::At<VornaEngine_GameObject_t*>(rain->impacts, step));
        ASSERT_NE(impact, nullptr) << "step " << step;
        EXPECT_EQ(impact->GetTransformPtr()->GetParent(), loose[0]->GetTransformPtr());
        if (step > 0) // the drop before fell 0.6 s ago: its 0.5 s fall to y 1 is over
            EXPECT_NEAR(previous->GetTransformPtr()->GetLocalPosition().y, 1.0f, 1e-3f) << "step " << step;
        previous = loose[0];
    }
    EXPECT_EQ(fallen.size(), 7u);
    {
        LogCapture log; // the rain's last steps end it cleanly, and it removes itself 2 s after the last drop
        RunFor(0.1f);
        EXPECT_FALSE(log.Contains("Exception")) << log.Text();
    }
    RunFor(2.0f);
    EXPECT_EQ(CloneOf("effects/WeaponRain"), nullptr);

    auto* slash = Wrap<Game_SlashSequenceEffect_t>(Unwrap(spawn("effects/PrismSlash"))->QueryComponentByClassID(MonoBehaviour::kClassID));
    GameObject* slashObject = Unwrap(Call_VornaEngine_Component_get_gameObject(slash));
    EXPECT_FLOAT_EQ(slashObject->GetTransformPtr()->GetLocalPosition().x, 3.0f);
    auto shownMarks = [&] {
        int shown = 0;
        for (int i = 0; i < 4; ++i)
            shown += Unwrap(game::At<VornaEngine_GameObject_t*>(slash->marks, i))->IsActive() ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(shownMarks(), 0);
    Frame();
    EXPECT_EQ(shownMarks(), 1);
    RunFor(0.1f);
    EXPECT_EQ(shownMarks(), 2);
    RunFor(0.3f);
    EXPECT_EQ(shownMarks(), 4);
    GameObject* mark = Unwrap(game::At<VornaEngine_GameObject_t*>(slash->marks, 3));
    EXPECT_FLOAT_EQ(RendererOf(*mark->GetTransformPtr()->Find("Sprite")->GetGameObjectPtr())->GetColor().g, 0.4f);
    RunFor(5.0f);
    EXPECT_EQ(CloneOf("effects/PrismSlash"), nullptr);
}

} // namespace hero_skill_tests
