// The player's hero's health on a battle made in the test (a new game on the shipped tables): the gauge at
// start, the enemy damage worked out by hand from the enemy tables (level 1: attack 20 x 0.75 = 15, critical
// chance 0.5 x 0.5 = 25 %), criticals and evasion decided by the shared per-mille generator (its rolls read
// from a twin generator of the same seed), the hit lock and its release, the defeat and the revive, the
// status effects' timers and tints, freeze, the potion, and the damage numbers taken from the shared popup
// pool and given back after their second, for the hero and for the spawner of the enemies' numbers.
// Frames are 0.02 s of the virtual clock.
#include <cmath>
#include <set>

#include "BattleFixture.h"
#include "Runtime/Physics/Rigidbody.h"

namespace health_tests
{

using game_test::S;
using game_test::Utf8;

constexpr int kSeed = 4242;

class HeroHealthTest : public BattleObjectsTest
{
protected:
    void RegisterExtraClasses() override
    {
        BattleObjectsTest::RegisterExtraClasses();
        RegisterClass_Rigidbody();
    }
    void SetUp() override
    {
        MenuScreenTest::SetUp();
        SetUpBattle({"Enemy", "Boss", "Drop", "EnemyAttack", "DirectHit", "StatusA", "StatusB", "Freeze", "VersusHero"});
        m_Armour = Statics_Game_PlayerStats()->armourRatio;
        m_Dodge = Statics_Game_PlayerStats()->dodgeChance;
        m_Level = Statics_Game_EnemyLevelState()->currentEnemyLevel;
    }
    void TearDown() override
    {
        TearDownBattle();
        Call_Game_GameState_set_FlagC_Boolean(false);
        Statics_Game_PlayerStats()->armourRatio = m_Armour;
        Statics_Game_PlayerStats()->dodgeChance = m_Dodge;
        Statics_Game_PlayerStats()->instance = nullptr;
        Statics_Game_EnemyLevelState()->currentEnemyLevel = m_Level;
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.BonusCounter"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.BonusMode"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.HeroKind"));
        MenuScreenTest::TearDown();
    }
    // A prefab under the resources' path, inactive (so that its own scripts do not run in the scene).
    GameObject& PutPlain(const char* path)
    {
        GameObject& prefab = NewGameObject(false);
        prefab.SetName(path);
        PutResource(path, prefab);
        return prefab;
    }
    // The damage popup: its label, the hidden critical and evade markers.
    void PutPopup()
    {
        GameObject& popup = PutPlain("effects/DamagePopup");
        Part(popup, "Label", "UILabel");
        Part(popup, "Critical", nullptr, false);
        Part(popup, "Evade", nullptr, false);
    }

    // The battle: the UI with the controls, the gauge, the overlay and the status panel; the player's body
    // with its figure of a black outline part, a white tintable part, a red part and a hidden one; then the battle manager (the screen
    // with its hero, the director with its pools); the health added last, so its wake-up finds them all.
    Game_HeroHealth_t* Battle()
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.HeroKind"), 0);
        for (const char* path : {"heroes/Strike1Right", "heroes/Strike1Left", "heroes/Strike10Right", "heroes/Strike10Left", "heroes/Strike2Right",
                                 "heroes/Strike2Left", "heroes/Kind4", "heroes/Kind5", "heroes/Kind6", "heroes/Spare"})
            PutEffect(path);
        PutPopup();
        PutPlain("effects/Spark");
        GameObject& freeze = PutPlain("effects/Freeze");
        AddScript(freeze, "FollowTargetXY");

        GameObject& ui = BattleUi();
        std::string error;
        GameObject& gauge = Part(ui, "HpBar");
        m_Bar = &Part(gauge, "Fill", "AtlasSprite");
        m_GaugeLabel = &Part(gauge, "Label", "UILabel");
        m_LevelLabel = &Part(gauge, "Level", "UILabel");
        Part(ui, "DamageOverlay", "Panel");
        m_StatusPanel = &Part(ui, "StatusPanel", "UILabel", false);
        m_StatusIcon = &Part(*m_StatusPanel, "Icon", "AtlasSprite");

        GameObject& player = NewGameObject();
        player.SetName("Player");
        GameObject& body = Part(player, "Body", "SpriteRigController");
        EXPECT_NE(CreateAndAttachComponent(body, Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
        Part(body, "Hitbox");
        GameObject& figure = Part(body, "Figure");
        m_Outline = &SpriteChild(figure, "Outline", ColorRGBAf(0, 0, 0, 1));
        m_Tinted = &SpriteChild(figure, "Torso", ColorRGBAf(1, 1, 1, 1));
        m_Red = &SpriteChild(figure, "Cape", ColorRGBAf(1, 0, 0, 1));
        SpriteChild(figure, "Hidden", ColorRGBAf(1, 1, 1, 1), 0, false);
        GameObject& status = Part(body, "StatusEffect", nullptr, false);
        m_StatusA = &Part(status, "StatusA", nullptr, false);
        m_StatusB = &Part(status, "StatusB", nullptr, false);
        m_Status = &status;
        Part(body, "FreezeAnchor");
        m_Heal = &Part(body, "HealEffect", nullptr, false);
        for (const char* name : {"SetPart1", "SetPart2", "SetPart3", "SetDecorA1", "SetDecorA2", "SetDecorB1", "SetDecorB2"})
            Part(body, name);
        AddItemSlots(player, body);
        m_Player = &player;

        BattleManager(player);
        m_Health = Wrap<Game_HeroHealth_t>(AddScript(player, "HeroHealth"));
        Frame();
        StopOpening();
        m_Screen->enemiesActive = true;
        // The hand-worked battle: enemy level 1, armour 20 %, resistance factor 0.5, 1000 hit points.
        Statics_Game_EnemyLevelState()->currentEnemyLevel = 1;
        Statics_Game_PlayerStats()->armourRatio = 0.2f;
        m_Health->elementResistFactor = 0.5f;
        m_Health->maxHp = 1000;
        m_Health->hp = 1000;
        m_Health->evadePermille = 0;
        Seed(kSeed);
        return m_Health;
    }
    // The shared generator from a seed, and the rolls it will give: a generator of the same seed drawn as
    // far again (made afresh on the stack for each roll, so no managed reference is kept by the fixture).
    void Seed(int seed)
    {
        m_Seed = seed;
        m_Draws = 0;
        Statics_Game_HeroHealth()->sharedRandom = New_System_Random_Int32(seed);
    }
    int NextRoll()
    {
        System_Random_t* twin = New_System_Random_Int32(m_Seed);
        int roll = 0;
        for (int i = 0; i <= m_Draws; ++i)
            roll = CallVirtual_System_Random_Next_Int32_Int32(twin, 1, 1001);
        ++m_Draws;
        return roll;
    }

    // An attack object touching the hero: named, tagged, with a trigger box; its intake run as a coroutine.
    void Touch(const char* name, const char* tag)
    {
        GameObject& attack = NewGameObject();
        attack.SetName(name);
        attack.SetTag(StringToTag(tag));
        std::string error;
        auto* box = CreateAndAttachComponent(attack, BoxCollider::kClassID, nullptr, nullptr, &error);
        ASSERT_NE(box, nullptr) << error;
        auto* collider = Wrap<VornaEngine_Collider_t>(box);
        Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
            m_Health, Call_Game_HeroHealth_OnTriggerStay_VornaEngine_Collider(m_Health, collider));
    }
    std::string GaugeText() { return LabelText(*m_GaugeLabel); }
    float BarFill() { return Call_Game_AtlasSprite_get_fillAmount(Component<Game_AtlasSprite_t>(*m_Bar, zentu::gen::kType_Game_AtlasSprite)); }
    static ColorRGBAf ColourOf(GameObject& holder) { return static_cast<SpriteRenderer*>(holder.QueryComponentExactClassID(SpriteRenderer::kClassID))->GetColor(); }
    int PopupsShown()
    {
        int shown = 0;
        for (int i = 0; i < static_cast<int>(m_Director->sharedSlotsA->length); ++i)
            shown += game::At<VornaEngine_GameObject_t*>(m_Director->sharedSlotsA, i) != nullptr ? 1 : 0;
        return shown;
    }
    int PoolFree() { return Call_Game_GameObjectPool_get_FreeCount(m_Director->sharedPoolA); }
    std::string PopupText()
    {
        for (int i = 0; i < static_cast<int>(m_Director->sharedSlotsA->length); ++i)
            if (auto* popup = game::At<VornaEngine_GameObject_t*>(m_Director->sharedSlotsA, i))
            {
                GameObject* native = Unwrap<GameObject>(popup);
                return LabelText(*native->GetTransformPtr()->Find("Label")->GetGameObjectPtr());
            }
        return "<none>";
    }
    template <typename T>
    static T* Unwrap(void* managed) { return dynamic_cast<T*>(PPtrBase::Dereference(Call_VornaEngine_Object_GetInstanceID(static_cast<VornaEngine_Object_t*>(managed)))); }

    Game_HeroHealth_t* m_Health = nullptr;
    GameObject* m_Player = nullptr;
    GameObject* m_Bar = nullptr;
    GameObject* m_GaugeLabel = nullptr;
    GameObject* m_LevelLabel = nullptr;
    GameObject* m_StatusPanel = nullptr;
    GameObject* m_StatusIcon = nullptr;
    GameObject* m_Outline = nullptr;
    GameObject* m_Tinted = nullptr;
    GameObject* m_Red = nullptr;
    GameObject* m_Status = nullptr;
    GameObject* m_StatusA = nullptr;
    GameObject* m_StatusB = nullptr;
    GameObject* m_Heal = nullptr;
    int m_Seed = 0;
    int m_Draws = 0;
    float m_Armour = 0.0f;
    float m_Dodge = 0.0f;
    int32_t m_Level = 0;
};

// Wake-up and start: full hit points in the gauge, the figure's renderers sorted by their colour at start
// (black the outline, red left alone, the others tinted with the plain variant's colour).
TEST_F(HeroHealthTest, TheStartFillsTheGaugeAndSortsTheFigure)
{
    Game_HeroHealth_t* health = Battle();
    EXPECT_NE(health->hpBar, nullptr);
    EXPECT_EQ(static_cast<int>(health->outlineRenderers->length), 1);
    EXPECT_EQ(static_cast<int>(health->tintRenderers->length), 1);
    EXPECT_EQ(static_cast<int>(health->allRenderers->length), 3);
    EXPECT_EQ(ColourOf(*m_Tinted), ColorRGBAf(1, 1, 1, 0.5f));
    EXPECT_EQ(ColourOf(*m_Red), ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(ColourOf(*m_Outline), ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(health->popupSlots, m_Director->sharedSlotsA);
    EXPECT_EQ(LabelText(*m_LevelLabel).rfind("Lv.", 0), 0u);
    EXPECT_FLOAT_EQ(BarFill(), 1.0f);
    EXPECT_FLOAT_EQ(health->versusCritFactor, 1.2f);
}

// The enemy damage by hand: 15 x (1 - 0.2) x (1 - 0.5) = 6; a critical x 1.5 = 9; status A x 1.3 (7.8 -> 8)
// or, from a boss, x 1.5 (9); the bonus counter at 20 x 0.8 in bonus mode 1 (4.8 -> 5), else x 0.95
// (5.7 -> 6). The critical comes when the roll is below 250.
TEST_F(HeroHealthTest, EnemyDamageFollowsArmourResistanceCriticalsStatusAndTheBonus)
{
    Game_HeroHealth_t* health = Battle();
    struct Case
    {
        bool statusA, fromBoss;
        int counter, mode;
        int64_t plain, critical;
    };
    const Case cases[] = {
        {false, false, 0, 0, 6, 9}, {true, false, 0, 0, 8, 12}, {true, true, 0, 0, 9, 14}, {false, false, 20, 1, 5, 7}, {false, false, 20, 0, 6, 9},
        {false, false, 19, 1, 6, 9},
    };
    bool sawCritical = false, sawPlain = false;
    for (const Case& c : cases)
        for (int i = 0; i < 12; ++i)
        {
            health->statusAActive = c.statusA;
            health->statusAFromBoss = c.fromBoss;
            Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.BonusCounter"), c.counter);
            Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("battle.BonusMode"), c.mode);
            health->attackerId = 1;
            health->lastHitCritical = false;
            const bool critical = NextRoll() < 250;
            EXPECT_EQ(Call_Game_HeroHealth_ComputeEnemyDamage(health), critical ? c.critical : c.plain) << c.counter << " " << c.mode;
            EXPECT_EQ(health->lastHitCritical, critical);
            (critical ? sawCritical : sawPlain) = true;
        }
    EXPECT_TRUE(sawCritical && sawPlain);
}

// A named attack lowers the hit points at once and locks out further hits until its end (0.26 s); the
// popup comes from the shared pool and goes back after its second; the outline flashes red and is black
// again 0.05 s after the overlay's fade.
TEST_F(HeroHealthTest, AHitLocksUntilItEndsAndItsNumberComesFromThePool)
{
    Game_HeroHealth_t* health = Battle();
    const bool critical = NextRoll() < 250;
    const int64_t damage = critical ? 9 : 6;
    Touch("Atk1", "EnemyAttack");
    EXPECT_EQ(health->hp, 1000 - damage);
    EXPECT_TRUE(health->hitLocked);
    EXPECT_EQ(GaugeText(), std::to_string(1000 - damage) + " / 1000");
    EXPECT_FLOAT_EQ(BarFill(), (1000.0f - damage) / 1000.0f);
    EXPECT_EQ(ColourOf(*m_Outline), ColorRGBAf(1, 0, 0, 1));
    EXPECT_EQ(PopupsShown(), 1);
    EXPECT_EQ(PoolFree(), 19);
    EXPECT_EQ(PopupText(), "-" + std::to_string(damage));
    // A second attack while locked does nothing.
    Touch("Atk1", "EnemyAttack");
    EXPECT_EQ(health->hp, 1000 - damage);
    RunFor(0.22);
    EXPECT_TRUE(health->hitLocked);
    RunFor(0.1);
    EXPECT_FALSE(health->hitLocked);
    EXPECT_EQ(ColourOf(*m_Outline), ColorRGBAf(0, 0, 0, 1));
    RunFor(0.7);
    EXPECT_EQ(PopupsShown(), 0);
    EXPECT_EQ(PoolFree(), 20);
}

// Evasion: a roll below the chance (here 300) takes nothing, shows the evade marker with an empty number
// and unlocks after 0.26 s; while frozen the same roll does not evade. A direct hit takes the enemy
// record's hit factor (1.5 for enemy 1: 6 -> 9, a critical 9 -> 13.5 -> 14).
TEST_F(HeroHealthTest, EvasionTakesNothingButNeverWhileFrozen)
{
    Game_HeroHealth_t* health = Battle();
    health->evadePermille = 300;
    int evaded = 0, hit = 0;
    for (int i = 0; i < 16; ++i)
    {
        health->frozen = i % 4 == 3;
        const int64_t before = health->hp;
        const int evadeRoll = NextRoll();
        const bool evades = evadeRoll < 300 && !health->frozen;
        int64_t damage = 0;
        if (!evades)
            damage = NextRoll() < 250 ? 14 : 9;
        Touch("Atk1", "DirectHit");
        EXPECT_EQ(health->lastHitEvaded, evades) << i;
        EXPECT_EQ(health->hp, before - damage) << i;
        if (evades)
        {
            EXPECT_EQ(PopupText(), "");
            ++evaded;
        }
        else
            ++hit;
        RunFor(0.3);
        EXPECT_FALSE(health->hitLocked) << i;
        EXPECT_FALSE(health->lastHitEvaded) << i;
        RunFor(1.0);
    }
    health->frozen = false;
    EXPECT_GT(evaded, 0);
    EXPECT_GT(hit, 0);
}

// Versus mode: only the opponent's strike and dash land. A strike of base 100 is critical when the roll is
// below 500 (x 1.2 = 120), counted in the battle screen's critical total, and loses a quarter (120 - 30 =
// 90; a plain one 100 - 25 = 75); a dash takes the rival's skill factor (x 1.5 = 150, counted as a dash,
// less 37 = 113) and no roll. The lock is released 0.25 s after a strike.
TEST_F(HeroHealthTest, InVersusModeOnlyTheOpponentsStrikeAndDashLand)
{
    Game_HeroHealth_t* health = Battle();
    Call_Game_GameState_set_FlagC_Boolean(true);
    health->versusBaseDamage = 100;
    health->versusCritPermille = 500;
    health->versusReduction = 0.25f;
    m_Screen->timedHeroSkillMultiplier = 1.5f;
    Touch("Atk1", "EnemyAttack");
    EXPECT_EQ(health->hp, 1000);
    EXPECT_FALSE(health->hitLocked);
    int64_t hp = 1000, criticalTotal = 0, normalTotal = 0;
    bool sawCritical = false, sawPlain = false;
    for (int i = 0; i < 8; ++i)
    {
        const bool critical = NextRoll() < 500;
        Touch("HeroStrike", "Untagged");
        hp -= critical ? 90 : 75;
        (critical ? criticalTotal : normalTotal) += critical ? 120 : 100;
        EXPECT_EQ(health->hp, hp) << i;
        EXPECT_EQ(health->lastHitCritical, critical) << i;
        EXPECT_TRUE(health->hitLocked);
        RunFor(0.3);
        EXPECT_FALSE(health->hitLocked) << i;
        (critical ? sawCritical : sawPlain) = true;
    }
    EXPECT_EQ(m_Screen->rightStatC, criticalTotal);
    EXPECT_EQ(m_Screen->rightStatA, normalTotal);
    Touch("HeroDash", "Untagged");
    EXPECT_EQ(health->hp, hp - 113);
    EXPECT_EQ(m_Screen->rightStatB, 150);
    EXPECT_TRUE(sawCritical && sawPlain);
    RunFor(0.4);
}

// A boss's attack (enemy 1001, above the threshold 1000) lands while another hit holds the lock.
TEST_F(HeroHealthTest, ABossHitPassesTheLock)
{
    Game_HeroHealth_t* health = Battle();
    NextRoll();
    Touch("Atk1", "EnemyAttack");
    const int64_t afterFirst = health->hp;
    ASSERT_TRUE(health->hitLocked);
    Touch("Atk1001", "EnemyAttack");
    EXPECT_TRUE(health->bossHit);
    EXPECT_LT(health->hp, afterFirst);
    RunFor(0.4);
    EXPECT_FALSE(health->hitLocked);
    EXPECT_FALSE(health->bossHit);
}

// A killing hit: the hit points stop at 0 (bar 0, "0 / 1000"), the lock stays set after the hit's end; the
// revive restores the hit points and releases the lock, so the next attack lands again.
TEST_F(HeroHealthTest, AKilledHeroKeepsTheLockUntilTheReviveReleasesIt)
{
    Game_HeroHealth_t* health = Battle();
    health->hp = 4;
    NextRoll();
    {
        LogCapture defeat;
        Touch("Atk1", "EnemyAttack");
        RunFor(1.2);
    }
    EXPECT_EQ(health->hp, 0);
    EXPECT_EQ(GaugeText(), "0 / 1000");
    EXPECT_FLOAT_EQ(BarFill(), 0.0f);
    EXPECT_TRUE(health->hitLocked);
    Touch("Atk1", "EnemyAttack");
    EXPECT_EQ(health->hp, 0);
    Call_Game_HeroHealth_Revive(health);
    // The paid revive around this entry point also takes the battle back from over (the defeat latched it).
    m_Screen->battleOver = false;
    EXPECT_EQ(health->hp, 1000);
    EXPECT_EQ(GaugeText(), "1000 / 1000");
    EXPECT_FALSE(health->hitLocked);
    const int64_t damage = NextRoll() < 250 ? 9 : 6;
    Touch("Atk1", "EnemyAttack");
    EXPECT_EQ(health->hp, 1000 - damage);
}

// Status A from a normal attacker: 4 s, the hits under it 30 % stronger with the status number prefix, the
// message kind 1 (its text, a green icon); a boss's status A runs 7 s and a normal one after it restarts the
// timer at 4 s but keeps the boss mark; the tint comes back when it ends.
TEST_F(HeroHealthTest, StatusARunsItsTimeAndAStatusBKeepsTheTintWhenItEnds)
{
    Game_HeroHealth_t* health = Battle();
    NextRoll();
    Touch("Atk1001", "StatusA");
    EXPECT_TRUE(health->statusAActive);
    EXPECT_TRUE(health->statusAFromBoss);
    EXPECT_FLOAT_EQ(health->statusATimer, 7.0f);
    EXPECT_TRUE(m_StatusPanel->IsActive());
    EXPECT_EQ(LabelText(*m_StatusPanel), Localised("battle.status_a_boss"));
    EXPECT_EQ(ColourOf(*m_Tinted), ColorRGBAf(0, 1, 0, 1));
    RunFor(0.6);
    NextRoll();
    Touch("Atk1", "StatusA");
    EXPECT_FLOAT_EQ(health->statusATimer, 4.0f);
    EXPECT_TRUE(health->statusAFromBoss);
    EXPECT_EQ(LabelText(*m_StatusPanel), Localised("battle.status_a"));
    RunFor(0.6);
    NextRoll();
    Touch("Atk2", "StatusB");
    EXPECT_TRUE(health->statusBActive);
    EXPECT_TRUE(m_StatusB->IsActive());
    RunFor(3.0);
    EXPECT_TRUE(health->statusAActive);
    RunFor(0.5);
    EXPECT_FALSE(health->statusAActive);
    EXPECT_FALSE(health->statusAFromBoss);
    EXPECT_FALSE(m_StatusA->IsSelfActive());
    EXPECT_TRUE(m_Status->IsSelfActive());
    EXPECT_EQ(ColourOf(*m_Tinted), ColorRGBAf(1, 0, 1, 1));
    RunFor(0.7);
    EXPECT_FALSE(health->statusBActive);
    EXPECT_FALSE(m_Status->IsSelfActive());
    EXPECT_EQ(ColourOf(*m_Tinted), ColorRGBAf(1, 1, 1, 0.5f));
    EXPECT_FALSE(m_StatusPanel->IsSelfActive());
}

// Freeze: 2 s from a normal attacker (3 s from a boss), one freeze effect made and kept by a second freeze,
// the knob centred; at its end the effect is gone and the hero free.
TEST_F(HeroHealthTest, AFreezeStopsTheHeroForItsTimeWithOneEffect)
{
    Game_HeroHealth_t* health = Battle();
    m_Knob->GetTransformPtr()->SetLocalPosition(Vector3f(30, 0, 0));
    NextRoll();
    Touch("Atk1", "Freeze");
    EXPECT_TRUE(health->frozen);
    EXPECT_FLOAT_EQ(health->freezeTimer, 2.0f);
    ASSERT_NE(health->freezeEffect, nullptr);
    EXPECT_EQ(m_Knob->GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 0));
    VornaEngine_GameObject_t* effect = health->freezeEffect;
    RunFor(1.0);
    NextRoll();
    Touch("Atk1001", "Freeze");
    EXPECT_FLOAT_EQ(health->freezeTimer, 3.0f);
    EXPECT_EQ(health->freezeEffect, effect);
    RunFor(2.9);
    EXPECT_TRUE(health->frozen);
    RunFor(0.2);
    EXPECT_FALSE(health->frozen);
    EXPECT_TRUE(Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(health->freezeEffect, nullptr));
}

// The potion: 35 % of the maximum (350), never above it; the heal effect shows for 1.5 s.
TEST_F(HeroHealthTest, APotionHealsAThirdAndAHalfTenthCappedAtTheMaximum)
{
    Game_HeroHealth_t* health = Battle();
    health->hp = 500;
    Call_Game_HeroHealth_UsePotion(health);
    EXPECT_EQ(health->hp, 850);
    EXPECT_EQ(GaugeText(), "850 / 1000");
    EXPECT_TRUE(m_Heal->IsActive());
    Call_Game_HeroHealth_UsePotion(health);
    EXPECT_EQ(health->hp, 1000);
    RunFor(1.6);
    EXPECT_FALSE(m_Heal->IsActive());
}

// With every popup slot busy a further number is not shown, but its damage still counts.
TEST_F(HeroHealthTest, WithEveryPopupSlotBusyTheDamageStillCounts)
{
    Game_HeroHealth_t* health = Battle();
    zentu::vm::ManagedArray* slots = m_Director->sharedSlotsA;
    for (int i = 0; i < static_cast<int>(slots->length); ++i)
        game::At<VornaEngine_GameObject_t*>(slots, i) = Call_Game_GameObjectPool_Take(m_Director->sharedPoolA);
    const int64_t damage = NextRoll() < 250 ? 9 : 6;
    Touch("Atk1", "EnemyAttack");
    EXPECT_EQ(health->hp, 1000 - damage);
    EXPECT_EQ(PoolFree(), 0);
    for (int i = 0; i < static_cast<int>(slots->length); ++i)
    {
        Call_Game_GameObjectPool_Return_VornaEngine_GameObject(m_Director->sharedPoolA, game::At<VornaEngine_GameObject_t*>(slots, i));
        game::At<VornaEngine_GameObject_t*>(slots, i) = nullptr;
    }
}

// The enemies' numbers: a critical (size 24) shows the marker, a heal number (23) never does; the label's
// depth steps from 10 down to 1 by 0.9 s, and the popup is back in the pool at 1 s; the spark of the
// anchored form is taken from the second pool and returned after 0.36 s.
TEST_F(HeroHealthTest, TheSpawnerShowsNumbersAndSparksFromThePools)
{
    Battle();
    Game_DamagePopupSpawner_t* spawner = Call_Game_DamagePopupSpawner_get_Instance();
    ASSERT_NE(spawner, nullptr);
    Frame();
    EXPECT_EQ(spawner->popupSlots, m_Director->sharedSlotsA);
    GameObject& anchor = NewGameObject();
    anchor.GetTransformPtr()->SetPosition(Vector3f(2, 1, 0));
    auto list = [&](int size) {
        System_Collections_ArrayList_t* args = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(args, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(args, reinterpret_cast<zentu::vm::ManagedObject*>(Wrap<VornaEngine_Transform_t>(anchor.GetTransformPtr())));
        CallVirtual_System_Collections_ArrayList_Add_Object(args, reinterpret_cast<zentu::vm::ManagedObject*>(S("123")));
        CallVirtual_System_Collections_ArrayList_Add_Object(args, game::BoxInt(size));
        return reinterpret_cast<zentu::vm::ManagedObject*>(args);
    };
    const int sparksFree = Call_Game_GameObjectPool_get_FreeCount(m_Director->sharedPoolB);
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(spawner, S("PopupAtTransform"), list(24));
    ASSERT_EQ(PopupsShown(), 1);
    EXPECT_EQ(PopupText(), "123");
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(m_Director->sharedPoolB), sparksFree - 1);
    GameObject* popup = Unwrap<GameObject>(game::At<VornaEngine_GameObject_t*>(m_Director->sharedSlotsA, 0));
    EXPECT_TRUE(popup->GetTransformPtr()->Find("Critical")->GetGameObjectPtr()->IsSelfActive());
    EXPECT_NEAR(popup->GetTransformPtr()->GetPosition().y, 2.4f, 1e-4);
    Game_UILabel_t* label = LabelOf(*popup->GetTransformPtr()->Find("Label")->GetGameObjectPtr());
    EXPECT_EQ(Call_Game_Widget_get_depth(label), 10);
    RunFor(0.4);
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(m_Director->sharedPoolB), sparksFree);
    RunFor(0.54);
    EXPECT_EQ(Call_Game_Widget_get_depth(label), 1);
    RunFor(0.1);
    EXPECT_EQ(PopupsShown(), 0);
    EXPECT_EQ(PoolFree(), 20);
    EXPECT_FALSE(popup->GetTransformPtr()->Find("Critical")->GetGameObjectPtr()->IsSelfActive());
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(spawner, S("PlainPopupAtTransform"), list(23));
    popup = Unwrap<GameObject>(game::At<VornaEngine_GameObject_t*>(m_Director->sharedSlotsA, 0));
    EXPECT_FALSE(popup->GetTransformPtr()->Find("Critical")->GetGameObjectPtr()->IsSelfActive());
    EXPECT_EQ(Call_Game_GameObjectPool_get_FreeCount(m_Director->sharedPoolB), sparksFree);
    RunFor(1.1);
}

} // namespace health_tests
