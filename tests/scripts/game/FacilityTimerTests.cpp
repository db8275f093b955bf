// The facility's three wall-clock timers on the game clock: the unlock countdown and its reductions and
// skip, the upgrades with their costs, skips and level-ups, the boost and the reward texts, and the skip
// costs by remaining time. Game time moves through the clock's offset; the shipped facility level
// table's level 1 costs 500 gold and takes 30 minutes, level 4 costs one item 101 and takes 75.
#include "SceneFlowFixture.h"

namespace facility_timer_tests
{

using game_test::S;

constexpr int64_t kSecond = 10000000;

class FacilityTest : public SceneFlowTest
{
protected:
    // The controller in the hub, set up, with the facility unlocked (as after its countdown).
    Game_SceneFlowController_t* Unlocked()
    {
        InScene("Hub");
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Unlocked"), 1);
        Game_SceneFlowController_t* flow = MakeController();
        m_Hub = MakeHubMenu();
        return flow;
    }
    static System_TimeSpan_t Span(int64_t seconds) { return System_TimeSpan_t{seconds * kSecond}; }
    std::vector<std::string> HubReceived() { return Received(m_Hub->received); }
    Game_MenuScreenControllerB_t* m_Hub = nullptr;
};

TEST_F(FacilityTest, SkipCostsAreOneGemPerStartedQuarterHourPlusOne)
{
    struct Case
    {
        int64_t seconds;
        int32_t upgrade, unlock;
    };
    const Case cases[] = {
        {14 * 60 + 59, 1, 1}, {15 * 60, 2, 2}, {31 * 60, 3, 3}, {0, 1, 1}, {-600, 1, 1}, {-3600, 1, 1}, {5 * 24 * 3600, 481, 481}, {29 * 60 + 59, 2, 2},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Call_Game_SceneFlowController_UpgradeSkipCost_System_TimeSpan(Span(c.seconds)), c.upgrade) << c.seconds;
        EXPECT_EQ(Call_Game_SceneFlowController_UnlockSkipCost_System_TimeSpan(Span(c.seconds)), c.unlock) << c.seconds;
    }
}

TEST_F(FacilityTest, TheUnlockCountdownRunsOnGameTimeAndUnlocksOnce)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    m_Hub = MakeHubMenu();
    Frame();
    // First start: 5 days left, shown as total hours.
    const std::string shown = TextAt("UnlockPanel/Countdown");
    EXPECT_TRUE(shown == "Opens in 119:59:59" || shown == "Opens in 119:59:58") << shown;
    // Just below 7200 minutes: 479 whole quarter hours, plus one.
    EXPECT_EQ(TextAt("UnlockPanel/SkipCost"), "Finish now for 480 gems");
    EXPECT_EQ(HubReceived().back(), "ShowUnlockCountdown");
    EXPECT_GT(Call_System_TimeSpan_get_TotalHours(&m_Hub->lastCountdown), 119.9);
    // Two-hour reductions: three hours left leave one; 90 minutes left unlock.
    flow->unlockAt = Call_System_DateTime_AddSeconds_Double(&flow->unlockAt, -(5 * 24 * 3600.0) + 3 * 3600.0);
    Call_Game_SceneFlowController_ShortenUnlock(flow);
    const int64_t left = Ticks(flow->unlockAt) - Ticks(GameNow());
    EXPECT_NEAR(static_cast<double>(left) / kSecond, 3600.0, 2.0);
    EXPECT_TRUE(ActiveAt("UnlockPanel"));
    EXPECT_EQ(TextAt("Toast/Label"), "Two hours were taken off");
    Frame();
    EXPECT_EQ(SavedInt("flow.Unlocked"), 0);
    flow->unlockAt = Call_System_DateTime_AddSeconds_Double(&flow->unlockAt, -1800.0);
    Call_Game_SceneFlowController_ShortenUnlock(flow);
    EXPECT_FALSE(ActiveAt("UnlockPanel"));
    EXPECT_EQ(SavedInt("flow.Unlocked"), 0); // the next tick sets it
    Frame();
    EXPECT_EQ(SavedInt("flow.Unlocked"), 1);
    const std::vector<std::string> received = HubReceived();
    EXPECT_EQ(received.back(), "RefreshFacilityEntry");
    // Unlocking prompts for the free name outside the title scene.
    EXPECT_TRUE(ActiveAt("NamePopup"));
}

// The unlock's name prompt (its countdown's end, no tap of the player's) waits while a popup the player has not
// answered shows (the hub's closed event popup, the shop window's purchase question: any "Popup"-tagged panel),
// and opens, with its toast, on the first frame after the last one closes; without a popup it opens with the
// unlock. It once opened over the popup and covered it whole, as if the popup had closed by itself.
TEST_F(FacilityTest, TheUnlocksNamePromptWaitsUntilTheOpenPopupsAreAnswered)
{
    struct Case
    {
        const char* name;
        int popups;
    };
    const Case cases[] = {{"no popup", 0}, {"the closed event popup", 1}, {"the shop window and its question", 2}};
    for (const Case& c : cases)
    {
        DestroyEverything();
        for (const char* key : {"flow.Unlocked", "flow.BaseDate", "flow.Step"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(S(key));
        InScene("Hub");
        Game_SceneFlowController_t* flow = MakeController();
        m_Hub = MakeHubMenu();
        Frame();
        ASSERT_EQ(SavedInt("flow.Unlocked"), 0) << c.name;
        std::vector<GameObject*> open;
        if (c.popups == 1)
            open.push_back(&Popup("EventClosedPopup", 25));
        if (c.popups == 2)
        {
            open.push_back(&Popup("ShopWindow", 50));
            open.push_back(&Popup("ConfirmPanel", 52));
        }
        Call_Game_UILabel_set_text_String(LabelAt("Toast/Label"), S(""));
        flow->unlockAt = Call_System_DateTime_AddSeconds_Double(&flow->unlockAt, -(5 * 24 * 3600.0) - 1.0);
        Frame();
        ASSERT_EQ(SavedInt("flow.Unlocked"), 1) << c.name;
        EXPECT_EQ(ActiveAt("NamePopup"), c.popups == 0) << c.name;
        if (c.popups == 0)
            continue;
        for (int frame = 0; frame < 30; ++frame)
            Frame();
        EXPECT_FALSE(ActiveAt("NamePopup")) << c.name;
        EXPECT_TRUE(open.back()->IsActive()) << c.name;
        EXPECT_EQ(TextAt("Toast/Label"), "") << c.name;
        // The answer closes the popups one by one: the prompt waits for the last.
        for (GameObject* popup : open)
        {
            EXPECT_FALSE(ActiveAt("NamePopup")) << c.name;
            popup->Deactivate(kNormalDeactivate);
            Frame();
        }
        EXPECT_TRUE(ActiveAt("NamePopup")) << c.name;
        EXPECT_NE(TextAt("Toast/Label"), "") << c.name;
    }
}

TEST_F(FacilityTest, TheUnlockIsSkippedForGemsOrRefusedWithoutThem)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    m_Hub = MakeHubMenu();
    flow->unlockAt = Call_System_DateTime_AddSeconds_Double(&flow->unlockAt, -(5 * 24 * 3600.0) + 31 * 60.0);
    Call_Game_GameState_set_Gems_Int32(2);
    Call_Game_SceneFlowController_SkipUnlockWithGems(flow);
    EXPECT_EQ(TextAt("Toast/Label"), "Not enough gems");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 2);
    Call_Game_GameState_set_Gems_Int32(10);
    Call_Game_SceneFlowController_SkipUnlockWithGems(flow);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 7);
    EXPECT_EQ(HubReceived()[0], "RefreshGems");
    Frame();
    EXPECT_EQ(SavedInt("flow.Unlocked"), 1);
}

// An upgrade: paid in gold, running for the level's minutes, the button hidden; it completes on the
// first frame after its end, also when game time jumps a day ahead.
TEST_F(FacilityTest, AnUpgradeIsPaidRunsOnTheClockAndRaisesTheLevel)
{
    Game_SceneFlowController_t* flow = Unlocked();
    Call_Game_GameState_set_Gold_Int32(600);
    Frame();
    EXPECT_EQ(TextAt("FacilityPanel/UpgradeCost"), "Upgrade for 500 gold");
    // Idle: no finish offer (it once read "Finish now for  gems").
    EXPECT_FALSE(ActiveAt("FacilityPanel/SkipCost"));
    Call_Game_SceneFlowController_StartUpgrade(flow);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 100);
    EXPECT_EQ(SavedInt("flow.Counter"), 1);
    EXPECT_FALSE(ActiveAt("FacilityPanel/UpgradeButton"));
    EXPECT_EQ(HubReceived().back(), "RefreshGold");
    Frame();
    EXPECT_EQ(TextAt("FacilityPanel/UpgradeCost").substr(0, 14), "Ready in 0:29:");
    EXPECT_TRUE(ActiveAt("FacilityPanel/SkipCost"));
    EXPECT_EQ(TextAt("FacilityPanel/SkipCost"), "Finish now for 2 gems");
    // Running: a second start does nothing.
    Call_Game_SceneFlowController_StartUpgrade(flow);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 100);
    // A day later by the game clock, the first tick completes it.
    ShiftGameTime(24 * 3600);
    Frame();
    EXPECT_EQ(SavedInt("flow.Flag"), 2);
    EXPECT_EQ(flow->facilityLevel, 2);
    EXPECT_EQ(SavedInt("flow.Counter"), 0);
    EXPECT_TRUE(ActiveAt("FacilityPanel/UpgradeButton"));
    EXPECT_EQ(TextAt("FacilityPanel/Header"), "Lv.2 Hero");
    EXPECT_FALSE(ActiveAt("FacilityPanel/SkipCost"));
    // Not enough gold for level 2's 1000: a toast and nothing else.
    Call_Game_SceneFlowController_StartUpgrade(flow);
    EXPECT_EQ(TextAt("Toast/Label"), "You cannot pay for the upgrade");
    EXPECT_EQ(SavedInt("flow.Counter"), 0);
}

TEST_F(FacilityTest, SkippingAndShorteningARunningUpgrade)
{
    Game_SceneFlowController_t* flow = Unlocked();
    Call_Game_SceneFlowController_StartUpgradeFree(flow); // 30 minutes, unpaid
    EXPECT_EQ(SavedInt("flow.Counter"), 1);
    // 31 minutes left of a longer one cost 3 gems.
    flow->upgradeEnd = Call_System_DateTime_AddSeconds_Double(&flow->upgradeEnd, 60.0);
    Call_Game_GameState_set_Gems_Int32(2);
    Call_Game_SceneFlowController_SkipUpgradeWithGems(flow);
    EXPECT_EQ(TextAt("Toast/Label"), "Not enough gems");
    Call_Game_GameState_set_Gems_Int32(5);
    Call_Game_SceneFlowController_SkipUpgradeWithGems(flow);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 2);
    EXPECT_EQ(SavedInt("flow.Flag", 1), 1); // the level rises on the next tick
    Frame();
    EXPECT_EQ(SavedInt("flow.Flag"), 2);
    // A reduction of two hours: 3 hours left leave 1.
    Call_Game_SceneFlowController_StartUpgradeFree(flow);
    System_DateTime_t now = GameNow();
    flow->upgradeEnd = Call_System_DateTime_AddSeconds_Double(&now, 3 * 3600.0);
    Call_Game_SceneFlowController_ShortenUpgrade(flow);
    EXPECT_NEAR(static_cast<double>(Ticks(flow->upgradeEnd) - Ticks(GameNow())) / kSecond, 3600.0, 2.0);
    Call_Game_SceneFlowController_ShortenUpgrade(flow);
    Frame();
    EXPECT_EQ(SavedInt("flow.Flag"), 3);
    // The reset: level 1, idle.
    Call_Game_SceneFlowController_ResetFacility(flow);
    EXPECT_EQ(SavedInt("flow.Flag"), 1);
    EXPECT_EQ(flow->facilityLevel, 1);
    EXPECT_TRUE(ActiveAt("FacilityPanel/Row2/Lock"));
}

TEST_F(FacilityTest, TheTopLevelShowsTheMaximumAndRefusesUpgrades)
{
    Game_SceneFlowController_t* flow = Unlocked();
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Flag"), 30);
    Frame();
    EXPECT_EQ(TextAt("FacilityPanel/UpgradeCost"), "MAX");
    Call_Game_GameState_set_Gold_Int32(1000000);
    Call_Game_SceneFlowController_StartUpgrade(flow);
    EXPECT_EQ(TextAt("Toast/Label"), "The workshop is at its highest level");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1000000);
    Call_Game_SceneFlowController_StartUpgradeFree(flow);
    EXPECT_EQ(SavedInt("flow.Counter"), 0);
    // Every lock overlay is off at level 30.
    Call_Game_SceneFlowController_UpdateLockOverlays(flow);
    for (const char* row : {"Row1", "Row2", "Row3", "Row4"})
        EXPECT_FALSE(ActiveAt(std::string("FacilityPanel/") + row + "/Lock")) << row;
}

TEST_F(FacilityTest, CostsByCodeAndTheItemPaymentKeepsTheStackTable)
{
    Game_SceneFlowController_t* flow = Unlocked();
    struct Case
    {
        int32_t code;
        const char* name;
    };
    const Case names[] = {{1, "gold"}, {10, "tickets"}, {101, "iron"}, {108, "gold ore"}, {109, ""}, {2, ""}};
    for (const Case& c : names)
        EXPECT_EQ(game_test::Utf8(Call_Game_SceneFlowController_CurrencyName_Int32(c.code)), c.name) << c.code;
    Call_Game_GameState_set_Gold_Int32(50);
    Call_Game_GameState_set_RewardType10Count_Int32(3);
    EXPECT_TRUE(Call_Game_SceneFlowController_CanAfford_Int32_Int32(flow, 1, 50));
    EXPECT_FALSE(Call_Game_SceneFlowController_CanAfford_Int32_Int32(flow, 1, 51));
    EXPECT_TRUE(Call_Game_SceneFlowController_CanAfford_Int32_Int32(flow, 10, 3));
    EXPECT_FALSE(Call_Game_SceneFlowController_CanAfford_Int32_Int32(flow, 10, 4));
    EXPECT_FALSE(Call_Game_SceneFlowController_CanAfford_Int32_Int32(flow, 7, 0));
    Call_Game_SceneFlowController_PayCost_Int32_Int32(flow, 10, 2);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 1);
    // Item 101: three in the stack table; two paid leave one, the other row unchanged.
    Call_Game_GameState_StoreSavedTable_String_Int32(
        State(), S("<Rows><Row Serial=\"1\" Item=\"901\" Count=\"5\" /><Row Serial=\"2\" Item=\"101\" Count=\"3\" /></Rows>"), 9);
    const int32_t potions = Call_Game_TableQuery_FindTableKind9Int_Int32(901);
    ASSERT_EQ(potions, 5);
    ASSERT_EQ(Call_Game_TableQuery_FindTableKind9Int_Int32(101), 3);
    EXPECT_TRUE(Call_Game_SceneFlowController_CanAfford_Int32_Int32(flow, 101, 3));
    EXPECT_FALSE(Call_Game_SceneFlowController_CanAfford_Int32_Int32(flow, 101, 4));
    Call_Game_SceneFlowController_PayCost_Int32_Int32(flow, 101, 2);
    EXPECT_EQ(Call_Game_TableQuery_FindTableKind9Int_Int32(101), 1);
    EXPECT_EQ(Call_Game_TableQuery_FindTableKind9Int_Int32(901), potions);
    for (int i = 0; i < 40; ++i)
        Frame();
    const std::vector<std::string> received = HubReceived();
    EXPECT_EQ(std::count(received.begin(), received.end(), "RefreshItems"), 1);
    const std::vector<std::string> listRefreshes = HubLogReceived();
    EXPECT_EQ(std::count(listRefreshes.begin(), listRefreshes.end(), "RefreshItemList True"), 1);
}

// The boost: 15 minutes shown as minutes and seconds, the reward values times 4 while it runs.
TEST_F(FacilityTest, TheBoostMultipliesTheRewardsForFifteenMinutes)
{
    Game_SceneFlowController_t* flow = Unlocked();
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Flag"), 5);
    Call_Game_SceneFlowController_RefreshRewardTexts(flow);
    EXPECT_EQ(TextAt("FacilityPanel/Row1/Value"), "Gold per hour: 7");
    EXPECT_EQ(TextAt("FacilityPanel/Row2/Value"), "Potions per day: 5");
    EXPECT_EQ(TextAt("FacilityPanel/Row4/Value"), "Gems per week: 30");
    Frame();
    EXPECT_EQ(TextAt("FacilityPanel/Boost/Text1"), "Boost");
    Call_Game_SceneFlowController_StartBoost(flow);
    EXPECT_EQ(TextAt("FacilityPanel/Row1/Value"), "Gold per hour: x28");
    EXPECT_EQ(TextAt("FacilityPanel/Row3/Value"), "Scrolls per day: x20");
    EXPECT_EQ(TextAt("FacilityPanel/Row4/Value"), "Gems per week: x120");
    ShiftGameTime(1);
    Frame();
    EXPECT_EQ(TextAt("FacilityPanel/Boost/Text1"), "Boosted");
    // 899 seconds left, less the moments the frames took.
    const std::string left = TextAt("FacilityPanel/Boost/Text3");
    EXPECT_TRUE(left == "14:59" || left == "14:58") << left;
    ShiftGameTime(900);
    Frame();
    EXPECT_EQ(SavedInt("flow.Boost"), 0);
    EXPECT_EQ(TextAt("FacilityPanel/Row1/Value"), "Gold per hour: 7");
    // Ending it early, and a state of neither kind leaves the values empty.
    Call_Game_SceneFlowController_StartBoost(flow);
    Call_Game_SceneFlowController_EndBoost(flow);
    EXPECT_EQ(SavedInt("flow.Boost"), 0);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Boost"), 2);
    Call_Game_SceneFlowController_RefreshRewardTexts(flow);
    EXPECT_EQ(TextAt("FacilityPanel/Row1/Value"), "");
}

// A skip confirmed with no upgrade running (the dialog left open while the upgrade ended) spends no gems and
// changes nothing; it once took a gem and finished nothing.
TEST_F(FacilityTest, ASkipWithNoUpgradeRunningCostsNothing)
{
    Game_SceneFlowController_t* flow = Unlocked();
    Call_Game_GameState_set_Gems_Int32(10);
    Frame();
    Call_Game_SceneFlowController_SkipUpgradeWithGems(flow);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 10);
    EXPECT_EQ(SavedInt("flow.Counter"), 0);
    EXPECT_FALSE(ActiveAt("SkipDialog"));
    Frame();
    EXPECT_EQ(flow->facilityLevel, 1);
    // Running, the same skip is paid (31 minutes left: 3 gems) and the level rises on the next tick.
    Call_Game_SceneFlowController_StartUpgradeFree(flow);
    flow->upgradeEnd = Call_System_DateTime_AddSeconds_Double(&flow->upgradeEnd, 60.0);
    Call_Game_SceneFlowController_SkipUpgradeWithGems(flow);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 7);
    Frame();
    EXPECT_EQ(flow->facilityLevel, 2);
}

TEST_F(FacilityTest, TheFacilityButtonsByLockState)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    Call_Game_SceneFlowController_OpenFacilityPanel(flow);
    EXPECT_EQ(TextAt("Toast/Label"), "The workshop is still locked");
    EXPECT_FALSE(ActiveAt("FacilityPanel"));
    Call_Game_SceneFlowController_FacilityButton(flow);
    EXPECT_TRUE(ActiveAt("UnlockPanel"));
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Unlocked"), 1);
    Call_Game_SceneFlowController_FacilityButton(flow);
    EXPECT_EQ(Received(m_MenuLog->received), std::vector<std::string>{"OpenPanel 7"});
    Call_Game_SceneFlowController_OpenFacilityPanel(flow);
    EXPECT_TRUE(ActiveAt("FacilityPanel"));
    // Idle, there is nothing to finish: the skip dialog stays closed.
    Call_Game_SceneFlowController_OpenSkipDialog(flow);
    EXPECT_FALSE(ActiveAt("SkipDialog"));
    Call_Game_SceneFlowController_StartUpgradeFree(flow);
    Call_Game_SceneFlowController_OpenSkipDialog(flow);
    EXPECT_TRUE(ActiveAt("SkipDialog"));
    EXPECT_EQ(TextAt("SkipDialog/CaptionA"), "Finish now");
    Call_Game_SceneFlowController_CloseSkipDialog(flow);
    EXPECT_FALSE(ActiveAt("SkipDialog"));
}

} // namespace facility_timer_tests
