// The battle's end on a battle made in the test (a new game on the shipped tables, stage 101): the defeat of
// a fallen hero with its revive offer counting 9 down to 0 on the revive panel, 2.5 s a number after a 3 s
// wait; the paid revive (one gem, the fallen hero's health back, the hit lock let go, 32 s on the clock, two
// seconds unhittable) that a second tap does not buy again; the refusal without gems; the decline; a second
// fall after a revive and a time-up after one, which end the battle without an offer; the star rating of a
// cleared stage; the potion button with its cap, its heal and its refusals; the unlimited-time booster.
// Frames are 0.02 s; the defeat's slow motion is taken back to full speed where a test counts seconds.
#include <cmath>
#include <limits>

#include "BattleWorld.h"
#include "tests/support/LoggedErrors.h"

namespace battle_end_tests
{

using game_test::S;
using game_test::Utf8;

class BattleEndTest : public BattleWorldTest
{
protected:
    void SetUp() override
    {
        BattleWorldTest::SetUp();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
    void TearDown() override
    {
        Call_Game_GameState_set_ModeSlot_Int32(0);
        BattleWorldTest::TearDown();
    }
    // The battle of the world (BattleWorld::HeroBattle) with the panels of the battle's end in its UI and the
    // health's parts on the hero's body.
    Game_HeroBase_t* Battle(int heroKind)
    {
        BattleWorld::HeroBattleParts parts;
        parts.addUi = [this](GameObject& ui) { AddUi(ui); };
        parts.addBody = [this](GameObject& body) { m_World.AddHealthBody(body); };
        parts.addItemSlots = ItemSlots();
        return m_World.HeroBattle(heroKind, parts);
    }
    // The panels of the battle's end as the sample data has them, the result screen the stage rating shows,
    // and the scene-flow object that shows the screen's messages (here a receiver that keeps them).
    void AddUi(GameObject& ui)
    {
        GameObject& hud = Part(ui, "HUD");
        Part(Part(hud, "Centre"), "Clock", "UILabel");
        m_Potion = &Part(hud, "Potion");
        m_PotionActive = &Part(*m_Potion, "Active");
        m_PotionCount = &Part(*m_Potion, "Count", "UILabel");
        m_Banner = &Part(ui, "BannerPanel", "Panel", false);
        Part(*m_Banner, "Label", "UILabel");
        m_Revive = &Part(*m_Banner, "Revive", "Panel");
        m_Count = &Part(*m_Revive, "Count", "UILabel");
        m_BannerRecord = &Part(*m_Banner, "RecordMark", nullptr, false);
        const BattleWorld::ResultScreen& result = m_World.Result(ui);
        m_Result = result.panel;
        m_ResultRecord = result.record;
        m_GameOver = &Part(ui, "GameOver", "Panel", false);
        m_Reward = &Part(ui, "RewardPanel", "Panel", false);
        m_Warning = &Part(ui, "WarningClock", "UILabel");
        AddMessageReceiver();
        m_GaugeLabel = &m_World.AddHealthUi(ui);
    }
    // The battle with the hero's health: `hp` of `maxHp`.
    Game_HeroHealth_t* BattleWithHealth(int64_t hp, int64_t maxHp)
    {
        Battle(0);
        m_Health = Health();
        // The gauge's label, as the health's wake-up finds it.
        m_Health->hpLabel = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(m_GaugeLabel), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        m_Health->maxHp = maxHp;
        m_Health->hp = hp;
        return m_Health;
    }
    Game_HeroHealth_t* Health()
    {
        return reinterpret_cast<Game_HeroHealth_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(m_Player), game::TypeObjectOf(zentu::gen::kType_Game_HeroHealth)));
    }
    // A killing hit as the health leaves it: no health, the lock of that hit held, the defeat message sent.
    void Fall()
    {
        m_Health->hp = 0;
        m_Health->hitLocked = true;
        Call_VornaEngine_GameObject_SendMessage_String(Wrap<VornaEngine_GameObject_t>(FindManager()), S("PlayDefeat"));
    }
    static GameObject* FindManager()
    {
        std::vector<Object*> objects;
        FindObjectsOfType(GameObject::kClassID, &objects, true);
        for (Object* object : objects)
            if (std::string(object->GetName()) == "BattleManager")
                return static_cast<GameObject*>(object);
        return nullptr;
    }
    // The slow motion of the defeat back to full speed, so that seconds of the test are seconds of the game.
    static void FullSpeed() { Call_VornaEngine_Time_set_timeScale_Single(1.0f); }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, S(coroutine)); }
    // A tap on a button that sends its message to the battle manager, as the sample data's buttons do.
    void Tap(const char* message) { Call_VornaEngine_GameObject_SendMessage_String(Wrap<VornaEngine_GameObject_t>(FindManager()), S(message)); }
    static std::string Text(GameObject& o)
    {
        auto* label = reinterpret_cast<Game_UILabel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(&o), game::TypeObjectOf(zentu::gen::kType_Game_UILabel)));
        return label == nullptr ? "<no label>" : Utf8(Call_Game_UILabel_get_text(label));
    }
    // Frames until a scene load is asked for, at most `bound` seconds: the lost battle's exit waits for the
    // experience the battle earned (one 0.3 s step a level gained), which the enemies that fell decide.
    void RunUntilLeft(float bound)
    {
        for (int i = 0; i < static_cast<int>(bound / 0.02f + 0.5f) && FlowScenes::Requested().empty(); ++i)
            Frame();
    }
    static int32_t Gems() { return Call_Game_GameState_get_Gems(); }
    static int32_t Potions() { return Call_Game_GameState_get_RewardType10Count(); }

    Game_HeroHealth_t* m_Health = nullptr;
    GameObject* m_GaugeLabel = nullptr;
    GameObject* m_Potion = nullptr;
    GameObject* m_PotionActive = nullptr;
    GameObject* m_PotionCount = nullptr;
    GameObject* m_Banner = nullptr;
    GameObject* m_Revive = nullptr;
    GameObject* m_Count = nullptr;
    GameObject* m_BannerRecord = nullptr;
    GameObject* m_Result = nullptr;
    GameObject* m_ResultRecord = nullptr;
    GameObject* m_GameOver = nullptr;
    GameObject* m_Reward = nullptr;
    GameObject* m_Warning = nullptr;
};

// The fall: the battle over, the clock stopped, the hero in its defeat pose on the ground, slow motion; the
// banner 3 scaled seconds later and with it the revive panel, its count from 9 down, one number each 2.5 s.
// Without a tap the count runs out after 25 s, the panel fades in 0.5 s and the lost battle leaves for the
// menu two seconds later, once its exit has saved the experience the battle earned.
TEST_F(BattleEndTest, AFallenHeroIsOfferedTheReviveThatCountsDownAndRunsOut)
{
    BattleWithHealth(1000, 1000);
    m_Screen->clockRunning = true;
    Fall();
    EXPECT_TRUE(m_Screen->battleOver);
    EXPECT_FALSE(m_Screen->clockRunning);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.02f);
    EXPECT_FALSE(m_Revive->IsActive()) << "hidden at set-up";
    FullSpeed();
    RunFor(2.9f);
    EXPECT_FALSE(m_Banner->IsActive());
    EXPECT_FALSE(m_Screen->reviveOfferOpen);
    RunFor(0.2f);
    EXPECT_TRUE(m_Banner->IsActive());
    EXPECT_TRUE(m_Revive->IsActive());
    EXPECT_TRUE(m_Screen->reviveOfferOpen);
    EXPECT_EQ(Text(*m_Count), "9");
    // Each number for 2.5 s: 3.1 s in shows 9, 3.1 + 2.5k shows 9 - k.
    for (int k = 1; k <= 9; ++k)
    {
        RunFor(2.5f);
        EXPECT_EQ(Text(*m_Count), std::to_string(9 - k)) << k;
    }
    LogCapture log;
    RunFor(2.5f); // 28.1 s: the count ran out 0.1 s ago and the panel is fading
    EXPECT_FALSE(m_Screen->reviveOfferOpen);
    EXPECT_TRUE(m_Revive->IsActive());
    RunFor(0.5f);
    EXPECT_FALSE(m_Revive->IsActive());
    EXPECT_TRUE(log.Contains("BattleScreenController: the battle is lost (2); back to the menu"));
    EXPECT_TRUE(FlowScenes::Requested().empty());
    RunFor(1.9f);
    EXPECT_TRUE(FlowScenes::Requested().empty()) << "the banner's two seconds first";
    RunUntilLeft(60.0f);
    EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{"Hub"}));
    EXPECT_EQ(Gems(), 100) << "nothing spent";
}

// The defeat's slow motion wears off in the hero's update, 3 x the frame's scaled time a frame (6 % a frame
// of 0.02 s, from 0.08 after the frame under way): about 0.32 half a second in, full speed 43 frames in, and
// it stays there rather than running the rest of the battle (after a revive) fast.
TEST_F(BattleEndTest, TheSlowMotionWearsOffToFullSpeedAndNoFurther)
{
    BattleWithHealth(1000, 1000);
    Fall();
    RunFor(0.5f);
    EXPECT_LT(Call_VornaEngine_Time_get_timeScale(), 0.5f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
}

// The revive: one gem, the fallen hero's full health back and the lock of the killing hit let go, so it can
// be hit again; the battle goes on with 32 s on the clock from half a second after the tap, the hero
// unhittable for the two seconds after that.
TEST_F(BattleEndTest, TheReviveSpendsOneGemAndGivesTheHeroItsHealthTheClockAndHitsBack)
{
    Call_Game_GameState_set_Gems_Int32(1);
    BattleWithHealth(1000, 1000);
    Fall();
    FullSpeed();
    RunFor(4.0f);
    ASSERT_TRUE(m_Screen->reviveOfferOpen);
    Tap("ReviveWithGem");
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(m_Screen->revivesUsed, 1);
    EXPECT_EQ(m_Health->hp, 1000);
    EXPECT_EQ(Text(*m_GaugeLabel), "1000 / 1000");
    EXPECT_FALSE(m_Health->hitLocked);
    EXPECT_FALSE(m_Screen->battleOver);
    EXPECT_FALSE(m_Screen->timeUp);
    EXPECT_TRUE(m_Hero->skillInvincible);
    RunFor(0.4f);
    EXPECT_FALSE(m_Screen->clockRunning) << "the clock starts after the panels' fade";
    RunFor(0.2f);
    EXPECT_TRUE(m_Screen->clockRunning);
    EXPECT_FALSE(m_Revive->IsActive());
    EXPECT_FALSE(m_Banner->IsActive());
    EXPECT_NEAR(m_Screen->remainingTime, 32.0f - 0.08f, 0.03f);
    RunFor(1.8f);
    EXPECT_TRUE(m_Hero->skillInvincible);
    RunFor(0.2f);
    EXPECT_FALSE(m_Hero->skillInvincible);
    // The countdown was stopped: nothing ends the battle later.
    LogCapture log;
    RunFor(30.0f);
    EXPECT_FALSE(log.Contains("the battle is lost"));
    EXPECT_TRUE(FlowScenes::Requested().empty());
}

// A second tap while the panel fades, and another after it, buy nothing: one gem for one revive.
TEST_F(BattleEndTest, ADoubleTapOnTheReviveSpendsOneGem)
{
    Call_Game_GameState_set_Gems_Int32(5);
    BattleWithHealth(1000, 1000);
    Fall();
    FullSpeed();
    RunFor(4.0f);
    Tap("ReviveWithGem");
    Tap("ReviveWithGem");
    RunFor(0.2f);
    Tap("ReviveWithGem");
    RunFor(1.0f);
    Tap("ReviveWithGem");
    Tap("DeclineRevive");
    EXPECT_EQ(Gems(), 4);
    EXPECT_EQ(m_Screen->revivesUsed, 1);
    RunFor(3.0f);
    EXPECT_FALSE(m_Screen->battleOver) << "the decline after the revive did nothing";
    EXPECT_TRUE(FlowScenes::Requested().empty());
}

// Without gems the revive shows the not-enough-gems text and changes nothing; the count goes on.
TEST_F(BattleEndTest, WithoutGemsTheReviveIsRefusedWithAMessageAndTheCountGoesOn)
{
    Call_Game_GameState_set_Gems_Int32(0);
    BattleWithHealth(1000, 1000);
    Fall();
    FullSpeed();
    RunFor(3.2f);
    ASSERT_EQ(Text(*m_Count), "9");
    Tap("ReviveWithGem");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:Not enough gems."}));
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(m_Screen->revivesUsed, 0);
    EXPECT_TRUE(m_Screen->battleOver);
    EXPECT_EQ(m_Health->hp, 0);
    EXPECT_TRUE(m_Screen->reviveOfferOpen);
    RunFor(2.5f);
    EXPECT_EQ(Text(*m_Count), "8");
}

// The decline: the count stops, the panel fades in 0.5 s and the lost battle ends; a revive tapped during
// the fade buys nothing.
TEST_F(BattleEndTest, TheDeclineEndsTheBattleAndARevivePressedDuringItsFadeBuysNothing)
{
    BattleWithHealth(1000, 1000);
    Fall();
    FullSpeed();
    RunFor(5.0f);
    LogCapture log;
    Tap("DeclineRevive");
    RunFor(0.2f);
    Tap("ReviveWithGem");
    EXPECT_EQ(Gems(), 100);
    EXPECT_TRUE(m_Revive->IsActive());
    RunFor(0.4f);
    EXPECT_FALSE(m_Revive->IsActive());
    EXPECT_EQ(log.Count("the battle is lost (2)"), 1);
    const std::string count = Text(*m_Count);
    RunFor(3.0f);
    EXPECT_EQ(Text(*m_Count), count) << "the count stopped";
    RunUntilLeft(60.0f);
    EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{"Hub"}));
    EXPECT_EQ(m_Screen->revivesUsed, 0);
}

// After one revive: a second fall shows the banner without a count and ends the battle (outcome 1); a
// time-up ends it with outcome 2. A second defeat message while the first plays does nothing.
TEST_F(BattleEndTest, AfterOneReviveAFallOrATimeUpEndsTheBattleWithoutAnOffer)
{
    const struct
    {
        bool timeUp;
        const char* line;
    } cases[] = {{false, "the battle is lost (1)"}, {true, "the battle is lost (2)"}};
    for (const auto& c : cases)
    {
        BattleWithHealth(1000, 1000);
        Fall();
        FullSpeed();
        RunFor(4.0f);
        Tap("ReviveWithGem");
        RunFor(3.0f);
        ASSERT_EQ(m_Screen->revivesUsed, 1) << c.line;
        LogCapture log;
        if (c.timeUp)
        {
            m_Screen->remainingTime = 0.5f;
            m_Screen->clockRefreshTimer = 0.0f;
            RunFor(1.1f);
            ASSERT_TRUE(m_Screen->timeUp);
        }
        else
            Fall();
        Call_VornaEngine_Time_set_timeScale_Single(0.5f);
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, S("PlayDefeat"));
        EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.5f) << "the second defeat returned at once";
        FullSpeed();
        RunFor(3.2f);
        EXPECT_TRUE(m_Banner->IsActive()) << c.line;
        EXPECT_FALSE(m_Revive->IsActive()) << c.line;
        EXPECT_FALSE(m_Screen->reviveOfferOpen) << c.line;
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_EQ(log.Count("the battle is lost"), 1);
        DestroyEverything();
        FlowScenes::Requested().clear();
    }
}

// In the second mode slot a fall shows the game-over panel instead, with no offer.
TEST_F(BattleEndTest, InTheSecondModeSlotAFallShowsTheGameOverPanel)
{
    Call_Game_GameState_set_ModeSlot_Int32(1);
    BattleWithHealth(1000, 1000);
    Fall();
    FullSpeed();
    RunFor(3.2f);
    EXPECT_TRUE(m_GameOver->IsActive());
    EXPECT_FALSE(m_Banner->IsActive());
    EXPECT_FALSE(m_Screen->reviveOfferOpen);
    EXPECT_EQ(Call_Game_GameState_get_IntC(), 1);
}

// The stars of a cleared stage, kept as the stage's best of the tier; the result panel shown, the record
// mark with the director's record flag.
TEST_F(BattleEndTest, TheStageRatingCountsPotionsAndTheTargetTime)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        int32_t potions;
        float elapsed;
        int32_t stars;
    } cases[] = {{0, 61.0f, 3}, {0, 61.01f, 2}, {1, 30.0f, 2}, {1, 70.0f, 1}, {0, nan, 1}};
    for (const auto& c : cases)
    {
        Call_Game_GameState_StoreSavedTable_String_Int32(
            State(), S("<Rows><Row Stage=\"101\" Tier1=\"0\" Tier2=\"0\" Tier3=\"0\" Tier4=\"0\" Tier5=\"0\" /></Rows>"), 5);
        Battle(0);
        ASSERT_FLOAT_EQ(m_Screen->targetTime, 61.0f);
        m_Screen->potionsUsed = c.potions;
        m_Screen->elapsedTime = c.elapsed;
        m_Screen->clockRunning = true;
        m_Screen->stageDirector = m_Director; // the sample data's director wakes before the screen
        m_Director->recordFlag = c.stars == 3;
        // A clock that is not a number (the case of the rating's fallback) is no time span: the result's
        // clear-time count, which takes it apart, stops there with the platform's error.
        if (std::isnan(c.elapsed))
            ExpectLoggedError("TimeSpan does not accept floating point Not-a-Number values");
        Start("ShowStageRating");
        EXPECT_FALSE(m_Screen->clockRunning);
        EXPECT_TRUE(m_Screen->battleEnded);
        EXPECT_TRUE(m_Result->IsActive());
        EXPECT_EQ(m_ResultRecord->IsActive(), c.stars == 3);
        EXPECT_EQ(Utf8(Call_Game_CheckedPrefs_GetString_String_String(S("gs.Table5"), S("<none>"))),
                  "<Rows><Row Stage=\"101\" Tier1=\"" + std::to_string(c.stars) + "\" Tier2=\"0\" Tier3=\"0\" Tier4=\"0\" Tier5=\"0\" /></Rows>")
            << c.potions << " " << c.elapsed;
        DestroyEverything();
    }
}

// Potions: at most the cap of the stock (10 of 25), each taken from the saved stock; the last one hides the
// button's active part, and then the button spends nothing more.
TEST_F(BattleEndTest, APotionIsTakenFromTheStockUpToTheBattlesCap)
{
    Call_Game_GameState_set_RewardType10Count_Int32(25);
    BattleWithHealth(100, 1000);
    EXPECT_TRUE(m_Potion->IsActive());
    EXPECT_EQ(m_Screen->potionsLeft, 10);
    EXPECT_EQ(Text(*m_PotionCount), "10");
    for (int i = 1; i <= 10; ++i)
    {
        m_Health->hp = 100;
        Tap("UsePotion");
        EXPECT_EQ(Potions(), 25 - i);
        EXPECT_EQ(Text(*m_PotionCount), std::to_string(10 - i));
        EXPECT_EQ(m_PotionActive->IsActive(), i < 10) << i;
    }
    m_Health->hp = 100;
    Tap("UsePotion");
    EXPECT_EQ(Potions(), 15);
    EXPECT_EQ(m_Health->hp, 100);
    EXPECT_EQ(m_Screen->potionsUsed, 10);
}

// The heal: 35 % of the maximum rounded to the nearest, halves to even, never above the maximum; at full
// health nothing is spent.
TEST_F(BattleEndTest, APotionHealsAThirdAndAHalfOfTheMaximumAndNothingAtFullHealth)
{
    const struct
    {
        int64_t hp, maxHp, healed;
    } cases[] = {
        {900, 1000, 1000}, // 350 more would be 1250
        {100, 1000, 450},
        {0, 10, 4},  // 3.5 rounds to 4
        {0, 30, 10}, // 10.5 rounds to 10
        {1, 3, 2},   // 1.05 rounds to 1
    };
    for (const auto& c : cases)
    {
        BattleWithHealth(c.hp, c.maxHp);
        Tap("UsePotion");
        EXPECT_EQ(m_Health->hp, c.healed) << c.hp << " of " << c.maxHp;
        EXPECT_EQ(Text(*m_GaugeLabel), std::to_string(c.healed) + " / " + std::to_string(c.maxHp));
        EXPECT_EQ(Potions(), 9);
        EXPECT_EQ(m_Screen->potionsUsed, 1);
        Call_Game_GameState_set_RewardType10Count_Int32(10);
        DestroyEverything();
    }
    BattleWithHealth(500, 500);
    Tap("UsePotion");
    EXPECT_EQ(Potions(), 10);
    EXPECT_EQ(m_Screen->potionsLeft, 10);
    EXPECT_EQ(m_Screen->potionsUsed, 0);
}

// With no potion saved the button is hidden for the whole battle, also when the stock grows meanwhile; in
// the second mode the cap is 3.
TEST_F(BattleEndTest, NoStockHidesTheButtonForTheBattleAndTheSecondModeCapsAtThree)
{
    Call_Game_GameState_set_RewardType10Count_Int32(0);
    BattleWithHealth(100, 1000);
    EXPECT_FALSE(m_Potion->IsActive());
    Call_Game_GameState_set_RewardType10Count_Int32(5);
    Tap("UsePotion");
    EXPECT_EQ(Potions(), 5);
    EXPECT_EQ(m_Health->hp, 100);
    DestroyEverything();

    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_RewardType10Count_Int32(5);
    BattleWithHealth(100, 1000);
    EXPECT_EQ(m_Screen->potionsLeft, 3);
    EXPECT_EQ(Text(*m_PotionCount), "3");
}

// The unlimited-time booster: the clock shows its text and never runs out; in challenge mode it counts.
TEST_F(BattleEndTest, TheBoosterStopsTheClockButNotInChallengeMode)
{
    Call_Game_ExpiryTimers_ExtendTimer3_Int32(1);
    Battle(0);
    EXPECT_TRUE(m_Screen->unlimitedTime);
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(m_Screen->clockLabel)), "NO LIMIT");
    m_Screen->clockRunning = true;
    m_Screen->remainingTime = 0.5f;
    RunFor(3.0f);
    EXPECT_FALSE(m_Screen->timeUp);
    EXPECT_EQ(Utf8(Call_Game_UILabel_get_text(m_Screen->clockLabel)), "NO LIMIT");
    DestroyEverything();

    Call_Game_GameState_set_FlagA_Boolean(true);
    Battle(0);
    EXPECT_FALSE(m_Screen->unlimitedTime);
    Call_Game_GameState_set_FlagA_Boolean(false);
}

} // namespace battle_end_tests
