// The stage screen's controller: its start-up (the worlds' buttons, the folded tier list, the ready items'
// names, the unlocked stage, the tiers by the game state), its fixed texts, the per-frame update and the
// remaining times, and its panel and scene handlers (the stage's start once, paid or free, refused without
// energy or waves).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "StageScreenFixture.h"
#include "libzentu/os/Time.h"
#include "tests/support/LogCapture.h"

namespace
{

constexpr int64_t kTicksPerSecond = 10000000;

using StageScreenControllerTest = StageScreenTest;

TEST_F(StageScreenControllerTest, StartFillsTheWorldsFoldsTheTierListAndNamesTheReadyItems)
{
    Call_Game_GameState_set_UnlockedStage_Int32(135);
    Game_MenuScreenControllerC_t* screen = Started();

    // Ten worlds, each the same array as its field, its elements the world page's buttons in order.
    ASSERT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(screen->stageWorlds), 10);
    zentu::vm::ManagedArray* fields[] = {screen->stageButtons1, screen->stageButtons2, screen->stageButtons3, screen->stageButtons4,
                                         screen->stageButtons5, screen->stageButtons6, screen->stageButtons7, screen->stageButtons8,
                                         screen->stageButtons9, screen->stageButtons10};
    for (int w = 1; w <= 10; ++w)
    {
        auto* world = reinterpret_cast<zentu::vm::ManagedArray*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(screen->stageWorlds, w - 1));
        EXPECT_EQ(world, fields[w - 1]) << w;
        ASSERT_EQ(zentu::vm::ZentuArrayGetLength(world), 10u);
    }
    EXPECT_EQ(game::At<VornaEngine_GameObject_t*>(screen->stageButtons3, 0), Wrap<VornaEngine_GameObject_t>(&Find(*m_Map, "World03/Stage1")));
    EXPECT_EQ(game::At<VornaEngine_GameObject_t*>(screen->stageButtons10, 9), Wrap<VornaEngine_GameObject_t>(&Find(*m_Map, "World10/Stage10")));
    EXPECT_EQ(game::At<VornaEngine_GameObject_t*>(screen->stageButtons7, 4), Wrap<VornaEngine_GameObject_t>(&Find(*m_Map, "World07/Stage5")));
    for (const char* page : {"World01", "World05", "World10"})
        EXPECT_FALSE(Find(*m_Map, page).IsSelfActive()) << page;

    // The tier list folded onto the tier label at (-120, -200), each home the scene's place of its button.
    const VornaEngine_Vector3_t homes[] = {screen->tierButton1Home, screen->tierButton2Home, screen->tierButton3Home, screen->tierButton4Home,
                                           screen->tierButton5Home};
    for (int k = 1; k <= 5; ++k)
    {
        EXPECT_FLOAT_EQ(homes[k - 1].y, -200.0f + 50.0f * k) << k;
        EXPECT_FLOAT_EQ(homes[k - 1].x, -120.0f) << k;
        const Vector3f at = LocalPosition(Find(*m_Map, "Tier" + std::to_string(k)));
        EXPECT_FLOAT_EQ(at.x, -120.0f) << k;
        EXPECT_FLOAT_EQ(at.y, -200.0f) << k;
    }
    EXPECT_FLOAT_EQ(screen->tierLabelHome.y, -200.0f);
    EXPECT_FALSE(Find(*m_Map, "TierBlocker").IsSelfActive());

    // The three ready items' names from the list-label table's rows 101 to 103.
    EXPECT_EQ(TextOf(*m_Ready, "ReadyItem1"), "Healing potion");
    EXPECT_EQ(TextOf(*m_Ready, "ReadyItem2"), "Guard charm");
    EXPECT_EQ(TextOf(*m_Ready, "ReadyItem3"), "Lucky coin");

    EXPECT_EQ(screen->skillHint, Wrap<VornaEngine_GameObject_t>(m_Hint));
    EXPECT_EQ(screen->itemExtraPanel, Wrap<VornaEngine_GameObject_t>(m_Sell));
    EXPECT_EQ(screen->infoPopup, Wrap<VornaEngine_GameObject_t>(m_Info));
}

TEST_F(StageScreenControllerTest, StartShowsTheMapAndOpensAtLeastTheFirstStage)
{
    for (const std::pair<int32_t, int32_t>& savedAndShown : {std::pair<int32_t, int32_t>{0, 101}, {100, 101}, {135, 135}})
    {
        Call_Game_GameState_set_UnlockedStage_Int32(savedAndShown.first);
        Game_MenuScreenControllerC_t* screen = Started();
        EXPECT_TRUE(StartRanToTheEnd()) << m_StartLog->Text();
        EXPECT_EQ(screen->unlockedStage, savedAndShown.second) << savedAndShown.first;
        EXPECT_TRUE(m_Map->IsSelfActive());
        EXPECT_FALSE(m_Ready->IsSelfActive());
        // The scene flow's busy indicator off, the web client asked for its refresh.
        EXPECT_FALSE(ActiveAt("ExtraPanelA"));
        EXPECT_EQ(WebAndLogMessages(), std::vector<std::string>{"StartRefreshSequence"});
        DestroyEverything();
    }
}

TEST_F(StageScreenControllerTest, TierLimitLocksTheHigherTierButtons)
{
    struct Case
    {
        int32_t limit;
        bool open[5];  // tiers 2 .. 5 (index 1 .. 4); tier 1 as the scene has it
    };
    const Case cases[] = {
        {1, {true, false, false, false, false}},
        {3, {true, true, true, false, false}},
        {5, {true, true, true, true, true}},
    };
    for (const Case& c : cases)
    {
        Call_Game_GameState_set_TierLimit_Int32(c.limit);
        Started();
        for (int k = 1; k <= 5; ++k)
        {
            GameObject& button = Find(*m_Map, "Tier" + std::to_string(k));
            const bool open = c.open[k - 1];
            EXPECT_FLOAT_EQ(Alpha(LabelOf(Find(button, "Label"))), open ? 1.0f : 0.2f) << c.limit << " tier " << k;
            auto* box = static_cast<Collider*>(button.QueryComponentByClassID(BoxCollider::kClassID));
            EXPECT_EQ(box->GetEnabled(), open) << c.limit << " tier " << k;
        }
        DestroyEverything();
    }
}

TEST_F(StageScreenControllerTest, SavedTierNamesTheTierLabel)
{
    struct Case
    {
        int32_t tier;
        const char* label;
        int32_t index;
    };
    Statics_Game_MenuScreenControllerC()->selectedTierIndex = 0;
    const Case cases[] = {{3, "Hard", 2}, {0, kSceneText, 2}, {6, kSceneText, 2}, {5, "Master", 4}};
    for (const Case& c : cases)
    {
        Statics_Game_GameState()->s_StageTierMode0 = c.tier;
        Started();
        EXPECT_EQ(TextOf(*m_Map, "TierLabel"), c.label) << c.tier;
        EXPECT_EQ(Statics_Game_MenuScreenControllerC()->selectedTierIndex, c.index) << c.tier;
        DestroyEverything();
    }
}

TEST_F(StageScreenControllerTest, FixedLabelsTakeTheirTextsUnlessOneIsMissing)
{
    Game_MenuScreenControllerC_t* screen = Started();
    LogCapture quiet;
    Call_VornaEngine_Component_SendMessage_String(reinterpret_cast<VornaEngine_Component_t*>(screen), game_test::S("LocalizeLabels"));
    EXPECT_EQ(TextOf(*m_Ready, "StartButton/Label"), "Start");
    EXPECT_EQ(TextOf(*m_Ready, "EnergyCaption"), "Energy");
    EXPECT_EQ(TextOf(*m_Map, "Tier1/Label"), "Easy");
    EXPECT_EQ(TextOf(*m_Map, "Tier4/Label"), "Expert");
    EXPECT_EQ(TextOf(*m_Map, "BackButton/Label"), "Menu");
    EXPECT_EQ(TextOf(*m_ItemList, "Label"), "Your items");
    EXPECT_EQ(TextOf(*m_ItemList, "CloseButton/Label"), "Close");
    EXPECT_EQ(TextOf(*m_ItemDetail, "CloseButton/Label"), "Close");
    EXPECT_EQ(TextOf(*m_ItemDetail, "FlagToggle/Label"), "Lock");
    EXPECT_EQ(TextOf(*m_Sell, "Label"), "Sell this item?");
    EXPECT_EQ(TextOf(*m_Sell, "NoButton/Label"), "No");
    EXPECT_EQ(TextOf(*m_Info, "Line3"), "Each start costs one energy.");
    EXPECT_EQ(TextOf(*m_Info, "CloseButton/Label"), "Got it");
    DestroyEverything();

    // Without the popup's last label the lookups fail before any text is set.
    screen = Started("InfoPopup/CloseButton");
    LogCapture log;
    Call_VornaEngine_Component_SendMessage_String(reinterpret_cast<VornaEngine_Component_t*>(screen), game_test::S("LocalizeLabels"));
    EXPECT_TRUE(log.Contains("NullReferenceException"));
    EXPECT_EQ(TextOf(*m_Ready, "StartButton/Label"), kSceneText);
    EXPECT_EQ(TextOf(*m_Info, "Title"), kSceneText);
}

TEST_F(StageScreenControllerTest, UpdateRefreshesTheEnergyOnceASecondAndHidesTheHint)
{
    Call_Game_GameState_set_Energy_Int32(17);
    Game_MenuScreenControllerC_t* screen = Started();
    LogCapture quiet;
    // The first update refreshes at once.
    Frame();
    EXPECT_EQ(Text(screen->energyLabel), "17");
    Call_Game_GameState_set_Energy_Int32(16);
    RunFor(0.9);
    EXPECT_EQ(Text(screen->energyLabel), "17");
    RunFor(0.2);
    EXPECT_EQ(Text(screen->energyLabel), "16");

    // The hint goes once more than 0.3 s have passed since it was shown.
    m_Hint->Activate();
    screen->hintVisible = true;
    screen->hintTimer = 0.0f;
    RunFor(0.28);
    EXPECT_TRUE(m_Hint->IsSelfActive());
    RunFor(0.04);
    EXPECT_FALSE(m_Hint->IsSelfActive());
    EXPECT_FALSE(screen->hintVisible);
    EXPECT_FLOAT_EQ(screen->hintTimer, 0.0f);
}

TEST_F(StageScreenControllerTest, RemainingTimesShowHoursMinutesAndSecondsAndTheFreePlayState)
{
    Game_MenuScreenControllerC_t* screen = Started();
    struct Case
    {
        const char* name;
        int64_t timer2, timer1, timer3;  // seconds from the whole second now
        // Two texts each: the time a little later can have crossed into the next second.
        const char* label1[2];
        const char* label2[2];
        const char* label3[2];
        const char* state;
        bool freePlay;
    };
    const Case cases[] = {
        {"running", 2 * 3600 + 5 * 60 + 10, 27 * 3600 + 30, -3600, {"2:05:09", "2:05:08"}, {"27:00:29", "27:00:28"}, {"", ""}, "ON", true},
        {"under a second", 1, -1, 11, {"0:00:00", "0:00:00"}, {"", ""}, {"0:00:10", "0:00:09"}, "OFF", false},
        {"passed", -10, 60, -5, {"", ""}, {"0:00:59", "0:00:58"}, {"", ""}, "OFF", false},
    };
    for (const Case& c : cases)
    {
        const System_DateTime_t now = WholeSecondNow();
        Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime(After(now, c.timer2));
        Call_Game_ExpiryTimers_set_Timer1Mode0_System_DateTime(After(now, c.timer1));
        Call_Game_ExpiryTimers_set_Timer3Mode0_System_DateTime(After(now, c.timer3));
        Call_Game_MenuScreenControllerC_RefreshExpiryLabels(screen);
        const std::string l1 = Text(screen->expiryLabel1), l2 = Text(screen->expiryLabel2), l3 = Text(screen->expiryLabel3);
        EXPECT_TRUE(l1 == c.label1[0] || l1 == c.label1[1]) << c.name << ": " << l1;
        EXPECT_TRUE(l2 == c.label2[0] || l2 == c.label2[1]) << c.name << ": " << l2;
        EXPECT_TRUE(l3 == c.label3[0] || l3 == c.label3[1]) << c.name << ": " << l3;
        EXPECT_EQ(Text(screen->freePlayStateLabel), c.state) << c.name;
        EXPECT_EQ(screen->freePlayActive, c.freePlay) << c.name;
    }
}

TEST_F(StageScreenControllerTest, RewardCountMessageShowsTheCount)
{
    Game_MenuScreenControllerC_t* screen = Started();
    Call_Game_GameState_set_RewardType10Count_Int32(7);
    Call_VornaEngine_Component_SendMessage_String(reinterpret_cast<VornaEngine_Component_t*>(screen), game_test::S("RefreshRewardCount"));
    EXPECT_EQ(Text(screen->rewardCountLabel), "7");
}

// ---- the timer buttons of the ready panel ----

// The device clock behind the game's clock, held still and stepped by hand: 2026-03-01 12:00:00 UTC.
int64_t g_DeviceTicks = 0;
constexpr int64_t kHeldStart = int64_t{1772366400} * kTicksPerSecond;
int64_t HeldDeviceClock() { return g_DeviceTicks; }

class StageTimerTest : public StageScreenControllerTest
{
protected:
    void SetUp() override
    {
        g_DeviceTicks = kHeldStart;
        zentu::os::ZentuOsSetWallClockSource(&HeldDeviceClock);
        StageScreenControllerTest::SetUp();
    }
    void TearDown() override
    {
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("flow.Unlocked"));
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("flow.Boost"));
        StageScreenControllerTest::TearDown();
        zentu::os::ZentuOsSetWallClockSource(nullptr);
    }
    static void States(int a, int b)
    {
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("flow.Unlocked"), a);
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("flow.Boost"), b);
    }
    // The scene flow's two dates, seconds from the held now.
    void Dates(int64_t unlockIn, int64_t boostIn)
    {
        m_Flow->unlockAt = After(GameNow(), unlockIn);
        m_Flow->boostEnd = After(GameNow(), boostIn);
    }
    std::string ButtonA() { return TextOf(*m_Ready, "TimerButtonA/Label"); }
    Game_SlotButton_t* Slot(const char* name) { return Component<Game_SlotButton_t>(Find(*m_Ready, name), zentu::gen::kType_Game_SlotButton); }
};

// Start-up points both buttons at the scene flow's object and gives the texts: the title, button B's and
// an empty button A, which a state A the label ignores (2) leaves empty through the update.
TEST_F(StageTimerTest, StartSendsBothButtonsToTheSceneFlowAndGivesTheirTexts)
{
    States(2, 0);
    Game_MenuScreenControllerC_t* screen = Started();
    ASSERT_TRUE(StartRanToTheEnd()) << m_StartLog->Text();
    VornaEngine_GameObject_t* flowObject = Call_VornaEngine_GameObject_Find_String(game_test::S("SceneFlow"));
    ASSERT_NE(flowObject, nullptr);
    EXPECT_EQ(screen->sceneFlow, m_Flow);
    EXPECT_EQ(Slot("TimerButtonA")->target, flowObject);
    EXPECT_EQ(Slot("TimerButtonB")->target, flowObject);
    EXPECT_EQ(screen->timerButtonA, Wrap<VornaEngine_GameObject_t>(&Find(*m_Ready, "TimerButtonA")));
    EXPECT_EQ(screen->timerButtonB, Wrap<VornaEngine_GameObject_t>(&Find(*m_Ready, "TimerButtonB")));
    RunFor(0.5);
    EXPECT_EQ(TextOf(*m_Ready, "TimerTitle"), "Workshop");
    EXPECT_EQ(TextOf(*m_Ready, "TimerButtonB/Label"), "Visit");
    EXPECT_EQ(ButtonA(), "");
}

// Without the scene flow's object the wiring leaves a button's target as the scene gave it.
TEST_F(StageTimerTest, WiringWithoutTheSceneFlowKeepsTheScenesTarget)
{
    ASSERT_EQ(Call_VornaEngine_GameObject_Find_String(game_test::S("SceneFlow")), nullptr);
    GameObject& button = NewGameObject();
    GameObject& elsewhere = NewGameObject();
    auto* slot = Wrap<Game_SlotButton_t>(AddScript(button, "SlotButton"));
    slot->target = Wrap<VornaEngine_GameObject_t>(&elsewhere);
    LogCapture log;
    Call_Game_MenuScreenControllerC_WireToSceneFlow_VornaEngine_GameObject(Wrap<VornaEngine_GameObject_t>(&button));
    EXPECT_EQ(slot->target, Wrap<VornaEngine_GameObject_t>(&elsewhere));
    EXPECT_FALSE(log.Contains("Exception"));
}

// Button A's label every frame by the two saved states, on the held clock: state A 0 counts down to the
// opening in hours (days x 24 + hours), minutes and seconds; A 1 with B 1 the boost's minutes and seconds
// (an hour dropped); A 1 with B 0 the ready text; other states keep the label. A passed date shows its
// negative parts.
TEST_F(StageTimerTest, ButtonALabelFollowsTheSavedStatesAndTheClock)
{
    Game_MenuScreenControllerC_t* screen = Started();
    ASSERT_TRUE(StartRanToTheEnd()) << m_StartLog->Text();
    struct Case
    {
        int a, b;
        int64_t unlockIn, boostIn;
        const char* shown;
    };
    const Case cases[] = {
        {0, 1, 86400 + 2 * 3600 + 3 * 60 + 4, 60, "Opens in 26:03:04"},
        {0, 0, 59, 0, "Opens in 0:00:59"},
        {1, 1, 100, 14 * 60 + 59, "Boost 14:59"},
        {1, 1, 100, 3600 + 5 * 60, "Boost 05:00"},
        {1, 0, 100, 60, "Boost ready"},
        {2, 0, 100, 60, "kept"},
        {1, 2, 100, 60, "kept"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shown);
        States(c.a, c.b);
        Dates(c.unlockIn, c.boostIn);
        Call_Game_UILabel_set_text_String(screen->timerButtonALabel, game_test::S("kept"));
        Frame();
        EXPECT_EQ(ButtonA(), c.shown);
    }

    // A passed opening date, drawn before the scene flow's own frame opens the workshop: the count stops at
    // zero (a negative count, "0:-01:-30", is no time to wait for).
    States(0, 0);
    Dates(-90, 0);
    Call_Game_MenuScreenControllerC_UpdateTimerButton(screen);
    EXPECT_EQ(ButtonA(), "Opens in 0:00:00");

    // The next frames follow the clock: 5 s later the opening is 5 s nearer; the boost the scene flow
    // starts runs 15 minutes, and 61 s into it shows 13:59.
    States(0, 0);
    Dates(86400 + 2 * 3600 + 3 * 60 + 4, 0);
    Frame();
    g_DeviceTicks += 5 * kTicksPerSecond;
    Frame();
    EXPECT_EQ(ButtonA(), "Opens in 26:02:59");
    States(1, 0);
    Call_Game_SceneFlowController_StartBoost(m_Flow);
    Frame();
    EXPECT_EQ(ButtonA(), "Boost 15:00");
    g_DeviceTicks += 61 * kTicksPerSecond;
    Frame();
    EXPECT_EQ(ButtonA(), "Boost 13:59");

    // The refresh message redraws it between frames.
    States(1, 0);
    Call_VornaEngine_Component_SendMessage_String(reinterpret_cast<VornaEngine_Component_t*>(screen), game_test::S("RefreshTimerButton"));
    EXPECT_EQ(ButtonA(), "Boost ready");
}

// ---- the panel and scene handlers ----

class StageScreenHandlerTest : public StageScreenControllerTest
{
protected:
    // The shop messages go to the popup as the player holds it: the title scene's shop window under it and
    // its controller started.
    void SetUp() override
    {
        m_PopupShopWindow = true;
        StageScreenControllerTest::SetUp();
    }
    // Which of the shop's five tab pages show, and the window itself (the last element).
    std::vector<bool> ShopPages()
    {
        std::vector<bool> shown;
        for (int i = 0; i < 5; ++i)
            shown.push_back(Find(*m_PopupRootObject, "ShopWindow/Tab" + std::to_string(i)).IsActive());
        shown.push_back(Find(*m_PopupRootObject, "ShopWindow").IsActive());
        return shown;
    }
    std::vector<float> TabButtonAlphas()
    {
        std::vector<float> alphas;
        for (int i = 1; i <= 5; ++i)
        {
            GameObject& button = Find(*m_PopupRootObject, "ShopWindow/TabButton" + std::to_string(i));
            alphas.push_back(CallVirtual_Game_RectBase_get_alpha(Component<Game_RectBase_t>(button, zentu::gen::kType_Game_AtlasSprite)));
        }
        return alphas;
    }
    void Send(Game_MenuScreenControllerC_t* screen, const char* message)
    {
        Call_VornaEngine_Component_SendMessage_String(reinterpret_cast<VornaEngine_Component_t*>(screen), game_test::S(message));
    }
    std::vector<std::string> PopupMessages() { return Received(m_MenuLog->received); }
    // Free play by the second entitlement: a day left, or run out an hour ago.
    void SetFreePlay(Game_MenuScreenControllerC_t* screen, bool on)
    {
        Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime(After(WholeSecondNow(), on ? 86400 : -3600));
        Call_Game_MenuScreenControllerC_RefreshExpiryLabels(screen);
        ASSERT_EQ(screen->freePlayActive, on);
    }
    static int64_t RegenStartTicks() { return Ticks(Call_Game_RegenTimer_get_StartMode0()); }
};

TEST_F(StageScreenHandlerTest, PanelsOpenAndCloseWithAClick)
{
    Game_MenuScreenControllerC_t* screen = Started();
    Send(screen, "OpenInfoPopup");
    EXPECT_TRUE(m_Info->IsSelfActive());
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);
    Send(screen, "CloseInfoPopup");
    EXPECT_FALSE(m_Info->IsSelfActive());
    m_Ready->Activate();
    Send(screen, "CloseReadyPanel");
    EXPECT_FALSE(m_Ready->IsSelfActive());
    EXPECT_EQ(m_Sounds.Plays("button_click"), 3);

    // The empty handler plays nothing and changes nothing.
    Send(screen, "EmptyHandler");
    EXPECT_EQ(m_Sounds.Plays("button_click"), 3);

    Send(screen, "GoToMenuScene");
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});
}

TEST_F(StageScreenHandlerTest, ShopButtonsForwardTheirValue)
{
    Game_MenuScreenControllerC_t* screen = Started();
    for (int32_t value : {3, -1, 0})
    {
        System_Collections_ArrayList_t* args = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(args, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(args, game::BoxInt(value));
        Call_Game_MenuScreenControllerC_SendShopMessage_System_Collections_ArrayList(screen, args);
    }
    EXPECT_EQ(PopupMessages(), (std::vector<std::string>{"OpenPanel 3", "OpenPanel 0"}));
    // The screen's three taps, and the popup controller's tab selection for each shop message it takes.
    EXPECT_EQ(m_Sounds.Plays("button_click"), 5);
    // The shop window is open on the last tab asked for, its button lit and the other four dimmed.
    EXPECT_EQ(ShopPages(), (std::vector<bool>{true, false, false, false, false, true}));
    EXPECT_EQ(TabButtonAlphas(), (std::vector<float>{1.0f, 0.35f, 0.35f, 0.35f, 0.35f}));
}

TEST_F(StageScreenHandlerTest, StartingAStageSpendsOneEnergyUnlessFreePlayRuns)
{
    struct Case
    {
        const char* name;
        int32_t energy;
        bool freePlay;
        bool starts;
        int32_t energyAfter;
        bool refillRestarts;  // the stock was full, so no refill period ran before
    };
    const Case cases[] = {
        {"last energy", 1, false, true, 0, false},
        {"full stock", 20, false, true, 19, true},
        {"no energy", 0, false, false, 0, false},
        {"free play without energy", 0, true, true, 0, false},
        {"free play with a full stock", 20, true, true, 20, false},
    };
    for (const Case& c : cases)
    {
        Game_MenuScreenControllerC_t* screen = Started();
        Call_Game_GameState_set_CurrentStage_Int32(101);
        // The refill period's start an hour ago, stored while the stock is full.
        Call_Game_GameState_set_Energy_Int32(20);
        Call_Game_RegenTimer_set_StartMode0_System_DateTime(After(WholeSecondNow(), -3600));
        const int64_t hourAgo = RegenStartTicks();
        Call_Game_GameState_set_Energy_Int32(c.energy);
        SetFreePlay(screen, c.freePlay);
        FlowScenes::Requested().clear();
        Call_Game_GameState_set_NextScene_String(game_test::S(""));
        m_MenuLog->received = New_System_Collections_ArrayList();

        ASSERT_EQ(ShopPages(), std::vector<bool>(6, false)) << c.name;
        Send(screen, "StartStage");
        EXPECT_EQ(Call_Game_GameState_get_Energy(), c.energyAfter) << c.name;
        // The tap, and without a start the popup controller's tab selection for the energy tab it is sent.
        EXPECT_EQ(m_Sounds.Plays("button_click"), c.starts ? 1 : 2) << c.name;
        if (c.starts)
        {
            EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"BattleLoading"}) << c.name;
            EXPECT_EQ(game_test::Utf8(Call_Game_GameState_get_NextScene()), "Battle") << c.name;
            EXPECT_TRUE(PopupMessages().empty()) << c.name;
            EXPECT_EQ(ShopPages(), std::vector<bool>(6, false)) << c.name;
        }
        else
        {
            EXPECT_TRUE(FlowScenes::Requested().empty()) << c.name;
            EXPECT_EQ(PopupMessages(), std::vector<std::string>{"OpenPanel 2"}) << c.name;
            // The shop opens on its energy page.
            EXPECT_EQ(ShopPages(), (std::vector<bool>{false, false, true, false, false, true})) << c.name;
        }
        EXPECT_EQ(RegenStartTicks() > hourAgo + 3000 * kTicksPerSecond, c.refillRestarts) << c.name;
        DestroyEverything();
        m_Sounds.Stop();
        m_Sounds.Start({"button_click", "coin"});
    }
}

TEST_F(StageScreenHandlerTest, ASecondTapBeforeTheSceneChangesStartsNothing)
{
    for (bool freePlay : {false, true})
    {
        Game_MenuScreenControllerC_t* screen = Started();
        Call_Game_GameState_set_CurrentStage_Int32(101);
        Call_Game_GameState_set_Energy_Int32(5);
        SetFreePlay(screen, freePlay);
        FlowScenes::Requested().clear();
        Send(screen, "StartStage");
        Send(screen, "StartStage");
        Frame();
        Send(screen, "StartStage");
        EXPECT_EQ(Call_Game_GameState_get_Energy(), freePlay ? 5 : 4) << freePlay;
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"BattleLoading"}) << freePlay;
        DestroyEverything();
    }
}

TEST_F(StageScreenHandlerTest, AStageWithoutWavesIsRefusedWithANotice)
{
    Game_MenuScreenControllerC_t* screen = Started();
    // Stage 201 has no wave rows in the shipped table; stage 101 on tier 6 neither.
    for (const std::pair<int32_t, int32_t>& stageAndTier : {std::pair<int32_t, int32_t>{201, 1}, {101, 6}})
    {
        Call_Game_GameState_set_CurrentStage_Int32(stageAndTier.first);
        Statics_Game_GameState()->s_StageTierMode0 = stageAndTier.second;
        Call_Game_GameState_set_Energy_Int32(5);
        FlowScenes::Requested().clear();
        Send(screen, "StartStage");
        EXPECT_EQ(Call_Game_GameState_get_Energy(), 5) << stageAndTier.first;
        EXPECT_TRUE(FlowScenes::Requested().empty()) << stageAndTier.first;
        EXPECT_TRUE(ActiveAt("Toast")) << stageAndTier.first;
        EXPECT_EQ(TextAt("Toast/Label"), "This stage is not ready yet.") << stageAndTier.first;
    }
    // The refusal leaves the screen free to start a stage that has waves.
    Call_Game_GameState_set_CurrentStage_Int32(101);
    Statics_Game_GameState()->s_StageTierMode0 = 1;
    Send(screen, "StartStage");
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 4);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"BattleLoading"});
}

// ---- the stage information ----

using StageInfoTest = StageScreenControllerTest;

TEST_F(StageInfoTest, ShowsTheTierAskedForAndRatesAgainstTheSavedTiersWave)
{
    Game_MenuScreenControllerC_t* screen = Started();
    Call_Game_GameState_set_CurrentStage_Int32(101);
    Call_Game_GameState_set_StageTier_Int32(2);
    Call_Game_GameState_set_TierLimit_Int32(4);
    Call_Game_GameState_set_RewardType10Count_Int32(4);
    // An effective health of 1000: no armour, dodge or guard to divide by.
    SetHealth(1000.0f);
    // Tier 2's wave twice that (50 %), tier 4's eight times (12.5 %).
    SetHealthReference(2, 2000);
    SetHealthReference(4, 8000);

    LogCapture quiet;
    Call_Game_MenuScreenControllerC_ShowStageInfo_Boolean(screen, false);
    EXPECT_TRUE(m_Ready->IsSelfActive());
    EXPECT_EQ(TextOf(*m_Ready, "StageTitle"), "Stage 1-1");
    // The stage's name under its title, from its row (the title once stood there a second time).
    EXPECT_EQ(TextOf(*m_Ready, "StageName"), "Meadow Outskirts");
    EXPECT_EQ(TextOf(*m_Ready, "TierName"), "Expert");
    const VornaEngine_Color_t red = BadgeColour(Find(*m_Ready, "TierBadge"));
    EXPECT_EQ((std::vector<float>{red.r, red.g, red.b, red.a}), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(TextOf(*m_Ready, "RatingB"), "50%");
    EXPECT_FLOAT_EQ(BarValue("RatingBarB"), 0.5f);
    EXPECT_EQ(Text(screen->rewardCountLabel), "4");

    // The saved tier shown: tier 3 magenta, and the ratio 0.125 rounds to the even 12; 2 shows 200 and a
    // full bar.
    Call_Game_GameState_set_StageTier_Int32(3);
    SetHealthReference(3, 8000);
    Call_Game_MenuScreenControllerC_ShowStageInfo_Boolean(screen, true);
    EXPECT_EQ(TextOf(*m_Ready, "TierName"), "Hard");
    const VornaEngine_Color_t magenta = BadgeColour(Find(*m_Ready, "TierBadge"));
    EXPECT_EQ((std::vector<float>{magenta.r, magenta.g, magenta.b, magenta.a}), (std::vector<float>{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(TextOf(*m_Ready, "RatingB"), "12%");
    // 3000 / 8000 = 0.375 rounds to the even 38; 1000 / 500 = 2 shows 200 and a full bar.
    SetHealth(3000.0f);
    Call_Game_MenuScreenControllerC_ShowStageInfo_Boolean(screen, true);
    EXPECT_EQ(TextOf(*m_Ready, "RatingB"), "38%");
    SetHealth(1000.0f);
    SetHealthReference(3, 500);
    Call_Game_MenuScreenControllerC_ShowStageInfo_Boolean(screen, true);
    EXPECT_EQ(TextOf(*m_Ready, "RatingB"), "200%");
    EXPECT_FLOAT_EQ(BarValue("RatingBarB"), 1.0f);
}

TEST_F(StageInfoTest, ATierOutsideTheFiveLeavesTheTierTexts)
{
    Game_MenuScreenControllerC_t* screen = Started();
    Call_Game_GameState_set_CurrentStage_Int32(101);
    Call_Game_GameState_set_TierLimit_Int32(0);
    LogCapture quiet;
    Call_Game_MenuScreenControllerC_ShowStageInfo_Boolean(screen, false);
    EXPECT_EQ(TextOf(*m_Ready, "TierName"), kSceneText);
    const VornaEngine_Color_t colour = BadgeColour(Find(*m_Ready, "TierBadge"));
    EXPECT_EQ((std::vector<float>{colour.r, colour.g, colour.b, colour.a}), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(m_Ready->IsSelfActive());
}

} // namespace
