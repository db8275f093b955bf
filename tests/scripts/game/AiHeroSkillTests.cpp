// The versus AI hero's skills and health on a battle made in the test: the player's hero of the melee kind
// on the battle manager, then, in versus mode, the AI hero's object with HeroTypeD, its jump mover and
// HeroHealthB, as the stage director adds them. A new game on the shipped tables gives each skill its
// power, slot and kind. Times are worked out by hand from the sequences' waits and tweens on frames of
// 0.02 s (a wait ends on the first frame at or after its time); the damage from the hit rules by hand.
#include <cmath>

#include "BattleFixture.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "tests/support/LogCapture.h"

namespace ai_hero_skill_tests
{

using game_test::S;
using game_test::Utf8;

class AiHeroSkillTest : public HeroBattleTest
{
protected:
    void RegisterExtraClasses() override
    {
        HeroBattleTest::RegisterExtraClasses();
        RegisterClass_Rigidbody();
    }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop", "VersusHero"});
        m_Prefabs = &NewGameObject(false);
        for (const char* path : {"effects/RisingCut", "effects/Quake", "effects/FaultLine", "effects/Crater",
                                 "effects/Invincibility", "effects/Impact"})
            PutEffect(path);
        GameObject& rain = Part(*m_Prefabs, "effects/WeaponRain", "WeaponRainEffect");
        for (int i = 1; i <= 7; ++i)
        {
            GameObject& drop = Part(rain, ("Drop" + std::to_string(i)).c_str(), nullptr, false);
            SpriteChild(drop, "Icon", ColorRGBAf(1, 1, 1, 1));
            SpriteChild(drop, "Tint", ColorRGBAf(1, 1, 1, 1));
        }
        PutResource("effects/WeaponRain", rain);
        GameObject& popup =
            Part(*m_Prefabs, "effects/DamagePopup", "Panel"); // a panel of its own, as in the game's data
        Part(popup, "Label", "UILabel");
        Part(popup, "Critical", nullptr, false);
        Part(popup, "Evade", nullptr, false);
        PutResource("effects/DamagePopup", popup);
        Game_PlayerStats_StaticFields* stats = Statics_Game_PlayerStats();
        m_Attack = stats->battleAttack;
        m_CritPermille = stats->battleCritPermille;
    }
    void TearDown() override
    {
        Game_PlayerStats_StaticFields* stats = Statics_Game_PlayerStats();
        stats->battleAttack = m_Attack;
        stats->battleCritPermille = m_CritPermille;
        Call_Game_GameState_set_VersusHealth_Int32(0);
        Call_Game_GameState_set_VersusDefense_Single(0.0f);
        Call_Game_GameState_set_VersusLevel_Int32(0);
        Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(0, 0, 0, 0);
        Call_Game_GameState_set_IntE_Int32(0);
        Call_System_Collections_ArrayList_Clear(Statics_Game_VersusEndProbe()->entries);
        HeroBattleTest::TearDown();
    }
    // The player's health's gauge and panels, and the versus gauge with its bar, text, icon and level.
    void AddUi(GameObject& ui) override
    {
        AddHealthUi(ui);
        GameObject& gauge = Part(ui, "VersusGauge");
        m_Bar = &Part(gauge, "Fill", "AtlasSprite");
        m_Label = &Part(gauge, "Label", "UILabel");
        m_Icon = &Part(gauge, "Icon", "AtlasSprite");
        m_Level = &Part(gauge, "Level", "UILabel");
    }
    void AddBody(GameObject& body) override { AddHealthBody(body); }

    // The battle with the player's hero facing right at x 0, then the AI hero at (10, 0, 0.2) facing right,
    // its skills the opponent's (ids by slot), its health from the opponent's values: 1000 hit points,
    // defence 500 (a reduction of 500 x 0.001 x 0.3 x 0.25 = 0.0375), level 7, the second item 1; the
    // player's battle attack 400 (a hit of 400 x 0.25 = 100) with no critical chance. A frame starts them.
    Game_HeroTypeD_t* AiBattle(int32_t s1 = 106, int32_t s2 = 108, int32_t s3 = 103, int32_t s4 = 202, bool withFigure = true)
    {
        Battle(0);
        PlaceBody(0.0f);
        Call_Game_GameState_set_FlagC_Boolean(true);
        Statics_Game_PlayerStats()->battleAttack = 400;
        Statics_Game_PlayerStats()->battleCritPermille = 0;
        Call_Game_GameState_set_VersusHealth_Int32(1000);
        Call_Game_GameState_set_VersusDefense_Single(500.0f);
        Call_Game_GameState_set_VersusLevel_Int32(7);
        Call_Game_GameState_set_IntE_Int32(1);
        Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(s1, s2, s3, s4);

        GameObject& ai = NewGameObject();
        ai.SetName("VersusHero");
        ai.SetTag(StringToTag("VersusHero"));
        ai.GetTransformPtr()->SetLocalPosition(Vector3f(10.0f, 0.0f, 0.2f));
        std::string error;
        GameObject& body = Part(ai, "Body", "SpriteRigController");
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        m_AiHitbox = &Part(body, "Hitbox");
        GameObject& figure = Part(withFigure ? body : *m_Prefabs, "Figure");
        m_Outline = &SpriteChild(figure, "Outline", ColorRGBAf(0, 0, 0, 1));
        m_Torso = &SpriteChild(figure, "Torso", ColorRGBAf(1, 1, 1, 1));
        m_Cape = &SpriteChild(figure, "Cape", ColorRGBAf(1, 0, 0, 1));
        m_Hidden = &SpriteChild(figure, "Hidden", ColorRGBAf(1, 1, 1, 1), 0, false);
        Part(body, "StatusEffect", nullptr, false);
        m_Ai = &ai;
        m_Rival = Wrap<Game_HeroTypeD_t>(AddScript(ai, "HeroTypeD"));
        AddScript(ai, "RiderJumpArc");
        m_RivalHealth = Wrap<Game_HeroHealthB_t>(AddScript(ai, "HeroHealthB"));
        Frame();
        m_RivalSpawner = m_Rival->skillSpawner;
        EXPECT_NE(m_RivalSpawner, nullptr);
        return m_Rival;
    }

    float AiX() const { return m_Ai->GetTransformPtr()->GetLocalPosition().x; }
    float AiY() const { return m_Ai->GetTransformPtr()->GetLocalPosition().y; }
    void PlaceAi(float x) { m_Ai->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0.0f, 0.2f)); }
    void FaceAi(bool left) { m_Rival->bodySprite->Flip = left; }
    std::string AiHitName() const { return m_AiHitbox->GetName(); }
    void Use(int32_t skillId) { Call_Game_AttackEffectSpawnerB_UseSkill_Int32(m_RivalSpawner, skillId); }
    bool AnyBusy() const
    {
        return m_Rival->skill1Busy || m_Rival->skill2Busy || m_Rival->skill3Busy || m_Rival->skill4Busy;
    }
    static GameObject* CloneOf(const char* path)
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        for (Object* object : objects)
            if (static_cast<GameObject*>(object)->GetName() == std::string(path) + "(Clone)")
                return static_cast<GameObject*>(object);
        return nullptr;
    }
    static Vector3f LocalOf(GameObject* o) { return o->GetTransformPtr()->GetLocalPosition(); }

    // An attack object of the player's hero touching the AI hero: named, with a trigger box; the health's
    // intake run as a coroutine.
    void Touch(const char* name)
    {
        GameObject& attack = NewGameObject();
        attack.SetName(name);
        std::string error;
        auto* box = CreateAndAttachComponent(attack, BoxCollider::kClassID, nullptr, nullptr, &error);
        ASSERT_NE(box, nullptr) << error;
        Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
            m_RivalHealth,
            Call_Game_HeroHealthB_OnTriggerStay_VornaEngine_Collider(m_RivalHealth, Wrap<VornaEngine_Collider_t>(box)));
    }
    std::string GaugeText() { return LabelText(*m_Label); }
    float BarFill()
    {
        return Call_Game_AtlasSprite_get_fillAmount(
            Component<Game_AtlasSprite_t>(*m_Bar, zentu::gen::kType_Game_AtlasSprite));
    }
    static ColorRGBAf ColourOf(GameObject& holder)
    {
        return static_cast<SpriteRenderer*>(holder.QueryComponentExactClassID(SpriteRenderer::kClassID))->GetColor();
    }
    static void ExpectColour(GameObject& holder, ColorRGBAf want, const char* what)
    {
        const ColorRGBAf c = ColourOf(holder);
        EXPECT_FLOAT_EQ(c.r, want.r) << what;
        EXPECT_FLOAT_EQ(c.g, want.g) << what;
        EXPECT_FLOAT_EQ(c.b, want.b) << what;
        EXPECT_FLOAT_EQ(c.a, want.a) << what;
    }
    std::string PopupText()
    {
        for (int i = 0; i < static_cast<int>(m_Director->sharedSlotsA->length); ++i)
            if (auto* popup = game::At<VornaEngine_GameObject_t*>(m_Director->sharedSlotsA, i))
            {
                GameObject* native = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(popup));
                return LabelText(*native->GetTransformPtr()->Find("Label")->GetGameObjectPtr());
            }
        return "<none>";
    }
    static std::vector<std::string> ProbeEntries()
    {
        std::vector<std::string> entries;
        auto* list = Statics_Game_VersusEndProbe()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(list); ++i)
            entries.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(
                CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
        return entries;
    }

    GameObject* m_Prefabs = nullptr;
    GameObject* m_Bar = nullptr;
    GameObject* m_Label = nullptr;
    GameObject* m_Icon = nullptr;
    GameObject* m_Level = nullptr;
    GameObject* m_Ai = nullptr;
    GameObject* m_AiHitbox = nullptr;
    GameObject* m_Outline = nullptr;
    GameObject* m_Torso = nullptr;
    GameObject* m_Cape = nullptr;
    GameObject* m_Hidden = nullptr;
    Game_HeroTypeD_t* m_Rival = nullptr;
    Game_HeroHealthB_t* m_RivalHealth = nullptr;
    Game_AttackEffectSpawnerB_t* m_RivalSpawner = nullptr;
    int64_t m_Attack = 0;
    int32_t m_CritPermille = 0;
};

// ---- The skill spawner

// The AI hero's slots hold the opponent's four skills, and its skill triggers play them: slot 2's triple
// dash (108) from HeroTypeD.UseSkill2. Without the opponent's skills every slot is empty and a trigger
// plays nothing.
TEST_F(AiHeroSkillTest, TheAiHeroTakesTheOpponentsSkillsAndItsTriggersPlayThem)
{
    AiBattle(106, 108, 103, 202);
    EXPECT_EQ(m_Rival->skill1Id, 106);
    EXPECT_EQ(m_Rival->skill2Id, 108);
    EXPECT_EQ(m_Rival->skill3Id, 103);
    EXPECT_EQ(m_Rival->skill4Id, 202);
    Call_Game_HeroTypeD_UseSkill2(m_Rival);
    EXPECT_TRUE(m_Rival->skill2Busy);
    EXPECT_EQ(AiHitName(), "HeroDash");
    RunFor(3.0f);
    EXPECT_FALSE(m_Rival->skill2Busy);

    Call_Game_GameState_SetVersusSkillIds_Int32_Int32_Int32_Int32(0, 0, 0, 0);
    Call_Game_AttackEffectSpawnerB_TakeOpponentSkills(m_RivalSpawner);
    EXPECT_EQ(m_Rival->skill2Id, 0);
    EXPECT_EQ(Call_Game_GameState_GetVersusSkillId_Int32(5), 0);
    RunFor(1.0f);
    m_Rival->skill2Elapsed = m_Rival->skill2CoolDown; // the cool-down over
    Frame();
    Call_Game_HeroTypeD_UseSkill2(m_Rival);
    EXPECT_FALSE(AnyBusy());
}

// The entry point refuses without a change: id 0, a skill playing in another slot, the skill-blocking
// animation, a knock-down. A skill plays with its caption, power and slot, and its strength (power 160 x
// 0.01) goes to the rival's factor, not the player's. An id the table lacks stores its empty values and a
// strength of 0 but plays nothing.
TEST_F(AiHeroSkillTest, UseSkillRefusesInTheAiHerosBusyStatesAndWritesTheRivalsStrength)
{
    AiBattle();
    m_Screen->heroSkillMultiplier = 7.0f;
    m_Screen->timedHeroSkillMultiplier = 9.0f;
    Use(0);
    EXPECT_EQ(Utf8(m_RivalSpawner->skillCaption), "");
    EXPECT_FLOAT_EQ(m_Screen->timedHeroSkillMultiplier, 9.0f);
    const struct
    {
        const char* state;
        bool Game_HeroTypeD_t::*flag;
    } refusals[] = {{"another slot busy", &Game_HeroTypeD_t::skill4Busy},
                    {"skill animation", &Game_HeroTypeD_t::skillAnimPlaying},
                    {"knocked down", &Game_HeroTypeD_t::knockedDown}};
    for (const auto& c : refusals)
    {
        m_Rival->*c.flag = true;
        Use(108);
        EXPECT_FALSE(m_Rival->skill2Busy) << c.state;
        EXPECT_EQ(Utf8(m_RivalSpawner->skillCaption), "") << c.state;
        EXPECT_FLOAT_EQ(m_Screen->timedHeroSkillMultiplier, 9.0f) << c.state;
        m_Rival->*c.flag = false;
    }

    Use(108);
    EXPECT_TRUE(m_Rival->skill2Busy);
    EXPECT_EQ(m_RivalSpawner->skillSlot, 2);
    EXPECT_FLOAT_EQ(m_RivalSpawner->skillPower, 160.0f);
    EXPECT_FLOAT_EQ(m_Screen->timedHeroSkillMultiplier, 1.6f);
    EXPECT_FLOAT_EQ(m_Screen->heroSkillMultiplier, 7.0f);
    EXPECT_EQ(Utf8(m_RivalSpawner->skillCaption), Localised("skill.name.108") + "!");
    RunFor(3.0f);
    EXPECT_FALSE(m_Rival->skill2Busy);

    Use(999);
    EXPECT_FLOAT_EQ(m_RivalSpawner->skillPower, 0.0f);
    EXPECT_EQ(m_RivalSpawner->skillSlot, 0);
    EXPECT_FLOAT_EQ(m_Screen->timedHeroSkillMultiplier, 0.0f);
    EXPECT_EQ(Utf8(m_RivalSpawner->skillCaption), Localised("skill.name.999") + "!");
    EXPECT_FALSE(AnyBusy());
}

// Locking slot 2 marks it busy and restarts its clock; restarting only zeroes the clock; a slot outside 1
// to 4 changes nothing. Releasing frees the slot and guards the AI hero for 0.6 s; while the buff holds,
// the guard leaves it invincible.
TEST_F(AiHeroSkillTest, TheSlotIsLockedAndReleasedAndTheGuardLastsSixTenths)
{
    AiBattle();
    m_RivalSpawner->skillSlot = 2;
    m_Rival->skill2Elapsed = 3.0f;
    Call_Game_AttackEffectSpawnerB_LockSkillSlot_Boolean(m_RivalSpawner, true);
    EXPECT_FLOAT_EQ(m_Rival->skill2Elapsed, 0.0f);
    EXPECT_FALSE(m_Rival->skill2Busy);
    Call_Game_AttackEffectSpawnerB_LockSkillSlot_Boolean(m_RivalSpawner, false);
    EXPECT_TRUE(m_Rival->skill2Busy);
    m_RivalSpawner->skillSlot = 7;
    m_Rival->skill4Elapsed = 2.0f;
    Call_Game_AttackEffectSpawnerB_LockSkillSlot_Boolean(m_RivalSpawner, false);
    EXPECT_FLOAT_EQ(m_Rival->skill4Elapsed, 2.0f);
    EXPECT_FALSE(m_Rival->skill4Busy);

    m_RivalSpawner->skillSlot = 2;
    Call_Game_AttackEffectSpawnerB_ReleaseSkillSlot(m_RivalSpawner);
    EXPECT_FALSE(m_Rival->skill2Busy);
    EXPECT_TRUE(m_Rival->invincible);
    RunFor(0.56f);
    EXPECT_TRUE(m_Rival->invincible);
    RunFor(0.08f);
    EXPECT_FALSE(m_Rival->invincible);

    m_RivalSpawner->holdInvincible = true;
    Call_Game_AttackEffectSpawnerB_ReleaseSkillSlot(m_RivalSpawner);
    RunFor(0.7f);
    EXPECT_TRUE(m_Rival->invincible);
    m_RivalSpawner->holdInvincible = false;
}

// Ground effect A (103, slot 2, rule B) with the input to the left of an AI hero facing right: it leaps
// the way it faces, 2 to the right and 5.5 up after 0.1 s over 0.5 s, falls from 0.5 s over 0.2 s; at
// 0.7 s the effect lies under the camera's x; released at 3.2 s, the effect gone with it. During its own
// jump the leap rises 4; beyond the bound it faces it leaps straight up.
TEST_F(AiHeroSkillTest, TheGroundJumpStrikeLeapsTheWayTheAiHeroFacesAndLandsItsEffectUnderTheCamera)
{
    AiBattle();
    auto* camera = Call_VornaEngine_GameObject_get_transform(m_Rival->cameraObject);
    Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(camera, VornaEngine_Vector3_t{5.0f, 2.0f, -10.0f});
    const struct
    {
        float x;
        bool jumping;
        float launchX, launchY;
    } cases[] = {
        {10.0f, false, 2.0f, 5.5f},
        {10.0f, true, 2.0f, 4.0f},
        {41.0f, false, 0.0f, 5.5f},
    };
    for (const auto& c : cases)
    {
        PlaceAi(c.x);
        FaceAi(false);
        Frame(); // the bound ahead read
        m_Rival->moveInput = -44.0f;
        if (c.jumping)
        {
            m_Rival->jumping = true;
            m_Rival->jumpMover->active = true;
        }
        Use(103);
        m_Rival->moveInput = 0.0f;
        EXPECT_TRUE(m_Rival->skill2Busy) << c.x;
        EXPECT_EQ(AiHitName(), "HeroStrike");
        EXPECT_FLOAT_EQ(m_Rival->launchX, c.launchX) << c.x;
        EXPECT_FLOAT_EQ(m_Rival->launchY, c.launchY) << c.jumping;
        EXPECT_FALSE(m_Rival->bodySprite->Flip);
        EXPECT_FALSE(m_Rival->jumping);
        EXPECT_FALSE(m_Rival->jumpMover->active);
        RunFor(0.5f); // 0.4 s of the 0.5 s rise
        EXPECT_GT(AiY(), c.launchY * 0.75f) << c.jumping;
        EXPECT_LT(AiY(), c.launchY) << c.jumping;
        EXPECT_EQ(CloneOf("effects/Quake"), nullptr);
        RunFor(0.3f); // landed: the fall set only y, so x stays where the rise had come (over 0.9 of the way)
        EXPECT_NEAR(AiY(), 0.0f, 1e-4f);
        EXPECT_GE(AiX() - c.x, c.launchX * 0.9f) << c.x;
        EXPECT_LE(AiX() - c.x, c.launchX) << c.x;
        GameObject* ground = CloneOf("effects/Quake");
        ASSERT_NE(ground, nullptr);
        EXPECT_FLOAT_EQ(LocalOf(ground).x, 5.0f);
        EXPECT_FLOAT_EQ(LocalOf(ground).y, 0.0f);
        RunFor(2.3f); // 3.1 s
        EXPECT_TRUE(m_Rival->skill2Busy);
        RunFor(0.3f); // 3.4 s: released at 3.2 s
        EXPECT_FALSE(m_Rival->skill2Busy);
        EXPECT_EQ(CloneOf("effects/Quake"), nullptr);
        EXPECT_TRUE(m_Rival->invincible);
        RunFor(0.7f);
        EXPECT_FALSE(m_Rival->invincible);
    }
}

// The item clone (106, rule A) turns towards the input and leaps 2 that way; at the top of the jump
// (0.5 s) its rain appears in the versus skill colour, grey, and stays after the release.
TEST_F(AiHeroSkillTest, TheItemCloneTurnsToTheInputAndItsRainTakesTheVersusColour)
{
    AiBattle();
    FaceAi(false);
    m_Rival->moveInput = -44.0f;
    Use(106);
    m_Rival->moveInput = 0.0f;
    EXPECT_TRUE(m_Rival->bodySprite->Flip);
    EXPECT_FLOAT_EQ(m_Rival->launchX, -2.0f);
    RunFor(0.44f);
    EXPECT_EQ(CloneOf("effects/WeaponRain"), nullptr);
    RunFor(0.1f);
    GameObject* rain = CloneOf("effects/WeaponRain");
    ASSERT_NE(rain, nullptr);
    auto* prop = Wrap<Game_WeaponRainEffect_t>(rain->QueryComponentByClassID(MonoBehaviour::kClassID));
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->itemId, 0); // the opponent's item (none saved), not the player's weapon 1
    EXPECT_FLOAT_EQ(prop->tintColor.r, 0.5f);
    EXPECT_FLOAT_EQ(prop->tintColor.g, 0.5f);
    EXPECT_FLOAT_EQ(prop->tintColor.a, 1.0f);
    RunFor(2.8f);
    EXPECT_FALSE(m_Rival->skill2Busy);
    EXPECT_NE(CloneOf("effects/WeaponRain"), nullptr);
    EXPECT_LT(AiX(), 10.0f);
}

// The triple dash (108) far from the bounds: 14 right, a turn, 13 left, a turn, 12 right, with the dash hit
// and the spare effect under the camera; released 2.8 s after the start. Started beyond the bound it
// faces, the first dash is 0 long and it still turns.
TEST_F(AiHeroSkillTest, TheTripleDashGoesFourteenThirteenTwelveAndNothingBeyondTheBound)
{
    AiBattle();
    Use(108);
    EXPECT_EQ(AiHitName(), "HeroDash");
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(m_Rival->effectSpare)),
              Call_VornaEngine_GameObject_get_transform(m_Rival->cameraObject));
    EXPECT_TRUE(Call_VornaEngine_GameObject_get_activeSelf(m_Rival->effectSpare));
    RunFor(0.76f);
    EXPECT_NEAR(AiX(), 24.0f, 0.01f);
    RunFor(0.14f);
    EXPECT_TRUE(m_Rival->bodySprite->Flip);
    RunFor(0.66f);
    EXPECT_NEAR(AiX(), 11.0f, 0.01f);
    RunFor(0.84f);
    EXPECT_FALSE(m_Rival->bodySprite->Flip);
    EXPECT_NEAR(AiX(), 23.0f, 0.01f);
    EXPECT_TRUE(m_Rival->skill2Busy);
    RunFor(0.6f);
    EXPECT_FALSE(m_Rival->skill2Busy);
    EXPECT_FALSE(Call_VornaEngine_GameObject_get_activeSelf(m_Rival->effectSpare));
    RunFor(0.7f);

    PlaceAi(41.0f);
    Frame();
    Use(108);
    RunFor(0.76f);
    EXPECT_NEAR(AiX(), 41.0f, 0.01f);
    RunFor(0.14f);
    EXPECT_TRUE(m_Rival->bodySprite->Flip);
    RunFor(2.1f);
    EXPECT_FALSE(m_Rival->skill2Busy);

    // During the AI hero's own jump the dash does nothing after its values are stored.
    RunFor(0.7f);
    m_Rival->jumping = true;
    m_Screen->timedHeroSkillMultiplier = 0.0f;
    const float x = AiX();
    Use(108);
    EXPECT_FLOAT_EQ(m_Screen->timedHeroSkillMultiplier, 1.6f);
    EXPECT_FALSE(m_Rival->skill2Busy);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(AiX(), x);
    m_Rival->jumping = false;
}

// The invincibility buff (202: power 5, slot 3): invincible for 5 s with its effect 14 above the AI hero,
// slot 3's clock restarted but the slot not busy, so another skill still plays meanwhile; its end clears
// the flag and removes the effect.
TEST_F(AiHeroSkillTest, TheInvincibilityBuffHoldsFiveSecondsWithoutBlockingTheOtherSkills)
{
    AiBattle();
    m_Rival->skill3Elapsed = 4.0f;
    Use(202);
    EXPECT_TRUE(m_Rival->invincible);
    EXPECT_TRUE(m_RivalSpawner->holdInvincible);
    EXPECT_FALSE(m_Rival->skill3Busy);
    EXPECT_FLOAT_EQ(m_Rival->skill3Elapsed, 0.0f);
    GameObject* effect = CloneOf("effects/Invincibility");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetTransformPtr()->GetParent(), m_Ai->GetTransformPtr());
    EXPECT_FLOAT_EQ(LocalOf(effect).y, 14.0f);
    Use(108);
    EXPECT_TRUE(m_Rival->skill2Busy);
    RunFor(4.9f);
    EXPECT_TRUE(m_Rival->invincible); // the dash's guard ended at 3.4 s; the buff holds
    RunFor(0.2f);
    EXPECT_FALSE(m_Rival->invincible);
    EXPECT_FALSE(m_RivalSpawner->holdInvincible);
    EXPECT_EQ(CloneOf("effects/Invincibility"), nullptr);
}

// ---- The health

// The wake-up: the opponent's 1000 hit points on a full bar, "1000 / 1000", level "Lv.7", the second
// item's icon (item 1's "icon_sword_1"); a hit of 100 and the reduction 0.0375. The start: the black
// part is the outline, every other active part (the white and the red) is tinted red; the hidden one is
// not collected.
TEST_F(AiHeroSkillTest, TheHealthShowsTheOpponentsValuesAndTintsTheFigure)
{
    AiBattle();
    EXPECT_EQ(m_RivalHealth->hp, 1000);
    EXPECT_EQ(m_RivalHealth->maxHp, 1000);
    EXPECT_EQ(GaugeText(), "1000 / 1000");
    EXPECT_FLOAT_EQ(BarFill(), 1.0f);
    EXPECT_EQ(LabelText(*m_Level), "Lv.7");
    EXPECT_EQ(Utf8(Call_Game_AtlasSprite_get_spriteName(
                  Component<Game_AtlasSprite_t>(*m_Icon, zentu::gen::kType_Game_AtlasSprite))),
              "icon_sword_1");
    EXPECT_EQ(m_RivalHealth->baseDamage, 100);
    EXPECT_NEAR(m_RivalHealth->damageReduction, 0.0375f, 1e-7f);
    EXPECT_EQ(m_RivalHealth->allRenderers->length, 3u);
    EXPECT_EQ(m_RivalHealth->outlineRenderers->length, 1u);
    EXPECT_EQ(m_RivalHealth->tintRenderers->length, 2u);
    ExpectColour(*m_Outline, ColorRGBAf(0, 0, 0, 1), "outline");
    ExpectColour(*m_Torso, ColorRGBAf(1, 0, 0, 1), "torso");
    ExpectColour(*m_Cape, ColorRGBAf(1, 0, 0, 1), "cape");
    ExpectColour(*m_Hidden, ColorRGBAf(1, 1, 1, 1), "hidden");
}

// The player's strike: 100 less trunc(3.75) = 97 off the hit points, counted as a normal hit of 100; the
// outline grey, the number "-97" shown for a second; the hit lock holds further hits until the hit ends
// 0.2 s later.
// Always critical (a chance above every roll): 100 x 1.2 = 120 counted as critical, less trunc(4.5) = 116.
// Another name changes nothing.
TEST_F(AiHeroSkillTest, TheStrikesHitPointsLockCriticalsAndOtherNames)
{
    AiBattle();
    Touch("Atk1");
    Touch("Untagged");
    EXPECT_EQ(m_RivalHealth->hp, 1000);
    EXPECT_FALSE(m_RivalHealth->hitLocked);
    Frame();

    Touch("HeroStrike");
    EXPECT_EQ(m_RivalHealth->hp, 903);
    EXPECT_EQ(GaugeText(), "903 / 1000");
    EXPECT_FLOAT_EQ(BarFill(), 0.903f);
    EXPECT_EQ(m_Screen->leftStatA, 100);
    EXPECT_EQ(m_Screen->leftStatC, 0);
    EXPECT_TRUE(m_RivalHealth->hitLocked);
    EXPECT_EQ(Utf8(m_RivalHealth->lastHitterName), "HeroStrike");
    ExpectColour(*m_Outline, ColorRGBAf(0.5f, 0.5f, 0.5f, 1), "outline flashed");
    EXPECT_EQ(PopupText(), "-97");
    Touch("HeroStrike");
    EXPECT_EQ(m_RivalHealth->hp, 903);
    RunFor(0.08f);
    EXPECT_TRUE(m_RivalHealth->hitLocked);
    RunFor(0.16f); // the outline back 0.15 s after the hit, the lock released 0.2 s after it
    ExpectColour(*m_Outline, ColorRGBAf(0, 0, 0, 1), "outline restored");
    EXPECT_FALSE(m_RivalHealth->hitLocked);
    RunFor(0.8f); // the first number gone after its second

    m_RivalHealth->critPermille = 1001;
    Touch("HeroStrike");
    EXPECT_EQ(m_RivalHealth->hp, 903 - 116);
    EXPECT_TRUE(m_RivalHealth->lastHitCritical);
    EXPECT_EQ(m_Screen->leftStatC, 120);
    EXPECT_EQ(m_Screen->leftStatA, 100);
    EXPECT_EQ(PopupText(), "-116");
    RunFor(1.1f);
    EXPECT_EQ(PopupText(), "<none>");
}

// No hit lands while the AI hero is invincible, knocked down, dashing, playing a skill or its skill
// animation, nor once the battle is over or the stage cleared.
TEST_F(AiHeroSkillTest, NoHitLandsWhileTheAiHeroOrTheBattleCannotTakeOne)
{
    AiBattle();
    bool Game_HeroTypeD_t::*flags[] = {&Game_HeroTypeD_t::invincible, &Game_HeroTypeD_t::knockedDown,
                                       &Game_HeroTypeD_t::dashing, &Game_HeroTypeD_t::skill1Busy,
                                       &Game_HeroTypeD_t::skillAnimPlaying};
    for (bool Game_HeroTypeD_t::*flag : flags)
    {
        m_Rival->*flag = true;
        Touch("HeroStrike");
        m_Rival->*flag = false;
    }
    m_Screen->battleOver = true;
    Touch("HeroStrike");
    m_Screen->battleOver = false;
    m_Director->stageCleared = true;
    Touch("HeroDash");
    m_Director->stageCleared = false;
    EXPECT_EQ(m_RivalHealth->hp, 1000);
    EXPECT_FALSE(m_RivalHealth->hitLocked);
    Touch("HeroStrike");
    EXPECT_EQ(m_RivalHealth->hp, 903);
    RunFor(0.3f);
}

// The player's dash: the player's last skill strength (1.5) makes it 150, never critical, counted as a dash
// and logged; less trunc(5.625) = 145. It knocks the AI hero down for 2.0 s, during which it takes no hit
// and plays no skill; then the lock is released.
TEST_F(AiHeroSkillTest, TheDashHitKnocksTheAiHeroDownForTwoSeconds)
{
    AiBattle();
    m_RivalHealth->critPermille = 1001;
    m_Screen->heroSkillMultiplier = 1.5f;
    {
        LogCapture log;
        Touch("HeroDash");
        EXPECT_TRUE(log.Contains("HeroHealthB: dash damage 150")) << log.Text();
    }
    EXPECT_EQ(m_RivalHealth->hp, 855);
    EXPECT_FALSE(m_RivalHealth->lastHitCritical);
    EXPECT_EQ(m_Screen->leftStatB, 150);
    EXPECT_EQ(m_Screen->leftStatC, 0);
    EXPECT_EQ(m_Screen->leftStatA, 0);
    EXPECT_TRUE(m_Rival->knockedDown);
    Use(108);
    EXPECT_FALSE(m_Rival->skill2Busy);
    RunFor(1.9f);
    EXPECT_TRUE(m_Rival->knockedDown);
    EXPECT_TRUE(m_RivalHealth->hitLocked);
    RunFor(0.16f);
    EXPECT_FALSE(m_Rival->knockedDown);
    EXPECT_FALSE(m_RivalHealth->hitLocked);
}

// The AI hero losing: a hit beyond its hit points leaves 0 (bar 0, "0 / 120"), the opponent-defeated
// message reaches the battle manager (the battle won), and the lock stays set so nothing more lands.
TEST_F(AiHeroSkillTest, TheDefeatedAiHeroReportsTheBattleWonAndKeepsItsLock)
{
    AiBattle();
    GameObject* manager = ScriptingObjectToNative<GameObject>(
        reinterpret_cast<ScriptingObjectPtr>(Call_VornaEngine_Component_get_gameObject(m_Screen)));
    AddScript(*manager, "VersusEndProbe");
    m_RivalHealth->hp = 120;
    m_RivalHealth->maxHp = 120;
    Touch("HeroStrike");
    Touch("HeroStrike"); // locked: ignored
    EXPECT_EQ(m_RivalHealth->hp, 23);
    EXPECT_TRUE(ProbeEntries().empty());
    RunFor(0.5f);
    Touch("HeroStrike");
    EXPECT_EQ(m_RivalHealth->hp, 0);
    EXPECT_EQ(GaugeText(), "0 / 120");
    EXPECT_FLOAT_EQ(BarFill(), 0.0f);
    EXPECT_EQ(ProbeEntries(), std::vector<std::string>({"PlayBoutWon"}));
    RunFor(1.0f);
    EXPECT_TRUE(m_RivalHealth->hitLocked);
    Touch("HeroStrike");
    EXPECT_EQ(m_RivalHealth->hp, 0);
    EXPECT_EQ(ProbeEntries().size(), 1u);
}

// The player's hero losing to the AI hero: the AI hero's strike skill names its hitbox with the strike hit,
// which the player's health in versus mode takes (a hit of 100 less a quarter: 75); the hero's last 60 hit
// points gone, the versus defeat message reaches the battle manager (the bout lost).
TEST_F(AiHeroSkillTest, ThePlayersHeroLosesToTheAiHerosStrike)
{
    AiBattle();
    GameObject* manager = ScriptingObjectToNative<GameObject>(
        reinterpret_cast<ScriptingObjectPtr>(Call_VornaEngine_Component_get_gameObject(m_Screen)));
    AddScript(*manager, "VersusEndProbe");
    Game_HeroHealth_t* health = m_Hero->health;
    ASSERT_NE(health, nullptr);
    health->versusBaseDamage = 100;
    health->versusCritPermille = 0;
    health->versusReduction = 0.25f;
    health->hp = 60;
    Use(103);
    EXPECT_EQ(AiHitName(), "HeroStrike");
    std::string error;
    auto* box = CreateAndAttachComponent(*m_AiHitbox, BoxCollider::kClassID, nullptr, nullptr, &error);
    ASSERT_NE(box, nullptr) << error;
    Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
        health, Call_Game_HeroHealth_OnTriggerStay_VornaEngine_Collider(health, Wrap<VornaEngine_Collider_t>(box)));
    EXPECT_EQ(health->hp, 0);
    EXPECT_EQ(ProbeEntries(), std::vector<std::string>({"PlayBoutLost"}));
    RunFor(0.5f);
}

// A body without the figure child (as the AI hero's prefab has none): the start keeps the empty renderer
// lists and the hits still land.
TEST_F(AiHeroSkillTest, ABodyWithoutAFigureStillTakesItsHits)
{
    AiBattle(106, 108, 103, 202, false);
    EXPECT_EQ(m_RivalHealth->allRenderers->length, 0u);
    EXPECT_EQ(m_RivalHealth->outlineRenderers->length, 0u);
    Touch("HeroStrike");
    EXPECT_EQ(m_RivalHealth->hp, 903);
    RunFor(0.3f);
    EXPECT_FALSE(m_RivalHealth->hitLocked);
}

} // namespace ai_hero_skill_tests
