// The shop window of the popup controller over the shop's hierarchy: the shop message and the tabs, the
// once-a-second countdowns on a held clock, the closing buttons; the purchases for gems through the
// confirmation dialog (a confirmation buys once, a double tap included), the free offers through the
// rewarded-video component, the shortage notice and its way back to the shop; the quantity rows of tab 4.
#include <gtest/gtest.h>

#include "MenuScreensFixture.h"
#include "libzentu/os/Time.h"

namespace
{

using game_test::Utf8;

constexpr int64_t kShopTicksPerSecond = 10000000;
int64_t g_ShopDeviceTicks = 0;
// 2026-03-01 12:00:00 UTC, held still unless a test steps it.
constexpr int64_t kShopHeldStart = int64_t{1772366400} * kShopTicksPerSecond;
int64_t ShopHeldClock() { return g_ShopDeviceTicks; }

class ShopWindowTest : public MenuScreensTest
{
protected:
    void SetUp() override
    {
        g_ShopDeviceTicks = kShopHeldStart;
        zentu::os::ZentuOsSetWallClockSource(&ShopHeldClock);
        MenuScreensTest::SetUp();
        FlowScenes::Loaded() = 0;
        GameObject& root = MakePopupRoot();
        (void)root;
        GameObject& scroll = At("ShopWindow/Tab1/ScrollView");
        AddScript(scroll, "Panel");
        m_Scroll = reinterpret_cast<Game_ScrollView_t*>(GetOrCreateManagedWrapper(AddScript(scroll, "ScrollView")));
        GameObject& holder = NewGameObject();
        holder.SetName("MenuPopup");
        m_PopupObject = &holder;
        m_Popup = reinterpret_cast<Game_MenuPopupController_t*>(GetOrCreateManagedWrapper(AddScript(holder, "MenuPopupController")));
        // The scene flow's object: the notices it is sent.
        GameObject& flow = NewGameObject();
        flow.SetName("SceneFlow");
        m_FlowLog = reinterpret_cast<Game_MenuMessageLog_t*>(GetOrCreateManagedWrapper(AddScript(flow, "MenuMessageLog")));
        // The rows' labels as the scene has them: a price of nothing.
        for (const char* row : {"Row1", "Row2", "Row3"})
            for (const char* part : {"Quantity", "Price"})
                Call_Game_UILabel_set_text_String(
                    ComponentAt<Game_UILabel_t>(At(std::string("ShopWindow/Tab4/") + row + part), zentu::gen::kType_Game_UILabel),
                    game_test::S("0"));
        Frame();
        m_Sounds.Stop();
        m_Sounds.Start({"button_click", "coin"});
    }
    void TearDown() override
    {
        MenuScreensTest::TearDown();
        zentu::os::ZentuOsSetWallClockSource(nullptr);
    }
    static System_Collections_ArrayList_t* Codes(int32_t code)
    {
        System_Collections_ArrayList_t* list = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(list, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(list, game::BoxInt(code));
        return list;
    }
    void Message(const char* name) { Call_VornaEngine_GameObject_SendMessage_String(Wrap<VornaEngine_GameObject_t>(m_PopupObject), game_test::S(name)); }
    void Message(const char* name, int32_t code)
    {
        Call_VornaEngine_GameObject_SendMessage_String_Object(Wrap<VornaEngine_GameObject_t>(m_PopupObject), game_test::S(name),
                                                              reinterpret_cast<zentu::vm::ManagedObject*>(Codes(code)));
    }
    // The shop opened on a tab (the battle's open-shop message), and the menus' shop message.
    void Shop(int32_t tab)
    {
        Call_VornaEngine_GameObject_SendMessage_String_Object(Wrap<VornaEngine_GameObject_t>(m_PopupObject), game_test::S("OpenShop"),
                                                              game::BoxInt(tab));
    }
    void ShopMessage(int32_t value)
    {
        Call_VornaEngine_GameObject_SendMessage_String_Object(Wrap<VornaEngine_GameObject_t>(m_PopupObject), game_test::S("OpenPanel"),
                                                              game::BoxInt(value));
    }
    std::vector<bool> Pages()
    {
        std::vector<bool> shown;
        for (int i = 0; i < 5; ++i)
            shown.push_back(Active("ShopWindow/Tab" + std::to_string(i)));
        return shown;
    }
    std::vector<float> TabAlphas()
    {
        std::vector<float> alphas;
        for (int i = 1; i <= 5; ++i)
            alphas.push_back(CallVirtual_Game_RectBase_get_alpha(reinterpret_cast<Game_RectBase_t*>(
                ComponentAt<Game_AtlasSprite_t>(At("ShopWindow/TabButton" + std::to_string(i)), zentu::gen::kType_Game_AtlasSprite))));
        return alphas;
    }
    std::vector<std::string> Notices() { return Received(m_FlowLog->received); }
    int Clicks() { return m_Sounds.Plays("button_click"); }

    Game_MenuPopupController_t* m_Popup = nullptr;
    GameObject* m_PopupObject = nullptr;
    Game_ScrollView_t* m_Scroll = nullptr;
    Game_MenuMessageLog_t* m_FlowLog = nullptr;
};

constexpr float kDim = 0.35f;

TEST_F(ShopWindowTest, TheShopMessageOpensATabAndTheTabsSwitchPages)
{
    FlowScenes::Loaded() = 1;  // the menu scene
    Call_Game_GameState_set_RewardType10Count_Int32(7);
    ShopMessage(3);
    EXPECT_TRUE(Active("ShopWindow"));
    EXPECT_EQ(Pages(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(TabAlphas(), (std::vector<float>{kDim, kDim, kDim, 1.0f, kDim}));
    EXPECT_EQ(m_Popup->currentTab, 3);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/RewardCount"), EnglishText("shopwin.reward_count") + "7");
    EXPECT_EQ(Clicks(), 1);

    // A tab button: the old page goes, the new one comes (tab 1's scroll view reset to its start).
    Message("OnTabPressed", 1);
    EXPECT_EQ(Pages(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(TabAlphas(), (std::vector<float>{kDim, 1.0f, kDim, kDim, kDim}));
    EXPECT_EQ(Clicks(), 2);

    // The same tab again only clicks; a negative code does nothing, not even the click.
    Message("OnTabPressed", 1);
    Message("OnTabPressed", -1);
    EXPECT_EQ(Pages(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(Clicks(), 3);

    // Values that are not tabs are not the shop's, nor are the battle's popup kinds sent under that name.
    Message("CloseShop");
    ShopMessage(7);
    ShopMessage(-1);
    FlowScenes::Loaded() = 2;  // the battle scene
    ShopMessage(3);
    EXPECT_FALSE(Active("ShopWindow"));
    EXPECT_EQ(Clicks(), 4);

    // Reopened on the tab it was closed on (from the stage screen's scene): the page still active under it.
    FlowScenes::Loaded() = 5;
    ShopMessage(1);
    EXPECT_TRUE(Active("ShopWindow"));
    EXPECT_EQ(Pages(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(Clicks(), 5);
}

// Outside the shop's scenes (the battle's retry without energy, its item upgrade without gold) the shortage
// kinds show the shortage notice that names what is missing ("Not enough energy." for 2, "Not enough gold."
// for 0), whose shop button leads to that tab; the battle's other kinds still open nothing.
TEST_F(ShopWindowTest, OutsideTheShopsScenesAShortageShowsItsNotice)
{
    FlowScenes::Loaded() = 2; // the battle scene
    ShopMessage(2);
    EXPECT_FALSE(Active("ShopWindow"));
    ASSERT_TRUE(Active("NoticePanel"));
    EXPECT_EQ(PopupText("NoticePanel/Message"), "Not enough energy.");
    EXPECT_EQ(Clicks(), 0) << "the notice opens without a sound";
    Message("OnNoticeShopPressed");
    EXPECT_FALSE(Active("NoticePanel"));
    EXPECT_EQ(Pages(), (std::vector<bool>{false, false, true, false, false})) << "the energy tab";
    Message("CloseShop");
    ShopMessage(0);
    EXPECT_EQ(PopupText("NoticePanel/Message"), "Not enough gold.");
    Message("OnNoticeClosePressed");
    EXPECT_FALSE(Active("NoticePanel"));
    for (int32_t kind : {1, 3, 4})
    {
        ShopMessage(kind);
        EXPECT_FALSE(Active("NoticePanel")) << kind;
        EXPECT_FALSE(Active("ShopWindow")) << kind;
    }
}

TEST_F(ShopWindowTest, ClosingTheShopClearsEveryQuantityRowAndTheCloseButtonsHideTheirPanels)
{
    Shop(0);
    for (const char* row : {"Row1", "Row2", "Row3"})
    {
        Call_Game_UILabel_set_text_String(ComponentAt<Game_UILabel_t>(At(std::string("ShopWindow/Tab4/") + row + "Quantity"), zentu::gen::kType_Game_UILabel),
                                          game_test::S("12"));
        Call_Game_UILabel_set_text_String(ComponentAt<Game_UILabel_t>(At(std::string("ShopWindow/Tab4/") + row + "Price"), zentu::gen::kType_Game_UILabel),
                                          game_test::S("600"));
    }
    game::ElementsOf<int32_t>(m_Popup->quantities)[1] = 12;
    Message("CloseShop");
    EXPECT_FALSE(Active("ShopWindow"));
    EXPECT_EQ(m_Popup->currentTab, 0);
    for (const char* row : {"Row1", "Row2", "Row3"})
    {
        EXPECT_EQ(PopupText(std::string("ShopWindow/Tab4/") + row + "Quantity"), "0") << row;
        EXPECT_EQ(PopupText(std::string("ShopWindow/Tab4/") + row + "Price"), "0") << row;
    }
    EXPECT_EQ(game::ElementsOf<int32_t>(m_Popup->quantities)[1], 0);
    EXPECT_EQ(Clicks(), 2);

    const struct
    {
        const char* message;
        const char* panel;
        bool clicks;
    } closers[] = {
        {"CloseMultiDrawPanel", "ShopWindow/MultiDrawPanel", true},
        {"CloseSingleDrawPanel", "ShopWindow/SingleDrawPanel", true},
        {"CloseItemDetails", "ShopWindow/ItemDetailPanel", false},
        {"CloseItemCapPanel", "ItemActionPanel", true},
    };
    m_Popup->actionArg0 = 5;
    m_Popup->actionItemId = 101;
    m_Popup->actionArg2 = 25;
    m_Popup->actionArg3 = 1;
    for (const auto& c : closers)
    {
        At(c.panel).Activate();
        const int before = Clicks();
        Message(c.message);
        EXPECT_FALSE(Active(c.panel)) << c.message;
        EXPECT_EQ(Clicks() - before, c.clicks ? 1 : 0) << c.message;
    }
    EXPECT_EQ((std::vector<int32_t>{m_Popup->actionArg0, m_Popup->actionItemId, m_Popup->actionArg2, m_Popup->actionArg3}),
              (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(ShopWindowTest, TheCountdownsShowTheirTimersOnceASecond)
{
    // Timer 1: 1 day, 2 hours, 3 minutes and 4 seconds; timer 2 ends now; timer 3 ended 5 seconds ago.
    const System_DateTime_t now = GameNow();
    auto after = [&](int64_t seconds) {
        System_DateTime_t from = now;
        return Call_System_DateTime_AddTicks_Int64(&from, seconds * kShopTicksPerSecond);
    };
    Call_Game_ExpiryTimers_set_Timer1Mode0_System_DateTime(after(86400 + 2 * 3600 + 3 * 60 + 4));
    Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime(after(0));
    Call_Game_ExpiryTimers_set_Timer3Mode0_System_DateTime(after(-5));
    Call_Game_MenuPopupController_RefreshCountdowns(m_Popup);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/CountdownA"), "26:03:04");
    EXPECT_EQ(PopupText("ShopWindow/Tab2/Countdown"), "0:00:00");
    EXPECT_EQ(PopupText("ShopWindow/Tab4/Countdown"), "Expired");

    // The update refreshes once more than a second has gone by since the last refresh.
    m_Popup->countdownRefreshTimer = 0.0f;
    g_ShopDeviceTicks += 60 * kShopTicksPerSecond;
    Seconds(0.98);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/CountdownA"), "26:03:04");
    Seconds(0.06);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/CountdownA"), "26:02:04");
    EXPECT_EQ(PopupText("ShopWindow/Tab2/Countdown"), "Expired");
}

TEST_F(ShopWindowTest, TheHintHidesAfterAThirdOfASecond)
{
    At("ShopWindow/ItemDetailPanel/Hint").Activate();
    m_Popup->hintVisible = true;
    m_Popup->hintTimer = 0.0f;
    Seconds(0.28);
    EXPECT_TRUE(Active("ShopWindow/ItemDetailPanel/Hint"));
    Seconds(0.06);
    EXPECT_FALSE(Active("ShopWindow/ItemDetailPanel/Hint"));
    EXPECT_FALSE(m_Popup->hintVisible);
    EXPECT_FLOAT_EQ(m_Popup->hintTimer, 0.0f);
}

// ---- purchases ----

TEST_F(ShopWindowTest, GoldForGemsAsksThenPaysOnceEvenWhenConfirmedTwice)
{
    FlowScenes::Loaded() = 1;  // the menu scene: the gold and gem displays are refreshed
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    Call_Game_GameState_set_Gems_Int32(400);
    Call_Game_GameState_set_Gold_Int32(1000);
    Shop(0);
    Message("OnGoldOfferPressed", 1);
    EXPECT_TRUE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_EQ(PopupText("ShopWindow/ConfirmPanel/Message"), EnglishText("shopwin.confirm"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 400);

    Call_Game_GameState_set_Energy_Int32(7);
    LogCapture log;
    Message("OnConfirmPressed");
    Message("OnConfirmPressed");
    EXPECT_EQ(log.Count("Shop: gold bought; gems 250, gold 501000, energy 7"), 1);
    EXPECT_EQ(log.Count("Shop: "), 1);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 250);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 501000);
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_EQ(Notices(), std::vector<std::string>{"ShowToast " + EnglishText("shopwin.done")});
    EXPECT_EQ(Received(hub->received), (std::vector<std::string>{"RefreshGold", "RefreshGems"}));
    // The offer press, the tab, and the two confirm taps.
    EXPECT_EQ(Clicks(), 4);
}

TEST_F(ShopWindowTest, TheGemCheckOpensTheShortageNoticeWithoutPayingAnything)
{
    struct Case
    {
        const char* offer;
        int32_t choice;
        int32_t tab;
        int32_t gems;
        bool asks;
    };
    const Case cases[] = {
        {"OnGoldOfferPressed", 1, 0, 149, false}, {"OnGoldOfferPressed", 1, 0, 150, true},
        {"OnGoldOfferPressed", 2, 0, 59, false},  {"OnEnergyOfferPressed", 1, 2, 29, false},
        {"OnEnergyOfferPressed", 2, 2, 50, true}, {"OnDrawOptionPressed", 0, 3, 9, false},
        {"OnDrawOptionPressed", 1, 3, 99, false}, {"OnDrawOptionPressed", 1, 3, 100, true},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.offer) + " " + std::to_string(c.choice) + " with " + std::to_string(c.gems);
        Call_Game_GameState_set_Gems_Int32(c.gems);
        Call_Game_GameState_set_Gold_Int32(0);
        Call_Game_GameState_set_Energy_Int32(5);
        At("NoticePanel").SetActive(false);
        At("ShopWindow/ConfirmPanel").SetActive(false);
        Shop(c.tab);
        Message(c.offer, c.choice);
        EXPECT_EQ(Active("ShopWindow/ConfirmPanel"), c.asks) << name;
        EXPECT_EQ(Active("NoticePanel"), !c.asks) << name;
        if (!c.asks)
        {
            EXPECT_EQ(PopupText("NoticePanel/Message"), EnglishText("shopwin.notice1")) << name;
            EXPECT_EQ(m_Popup->noticeReturnTab, 1) << name;
        }
        EXPECT_EQ(Call_Game_GameState_get_Gems(), c.gems) << name;
        EXPECT_EQ(Call_Game_GameState_get_Gold(), 0) << name;
        EXPECT_EQ(Call_Game_GameState_get_Energy(), 5) << name;
    }
}

TEST_F(ShopWindowTest, EnergyForGemsAndTheDayOfferWhichExtendsTimerTwo)
{
    Call_Game_GameState_set_Gems_Int32(100);
    Call_Game_GameState_set_Energy_Int32(2);
    Shop(2);
    Message("OnEnergyOfferPressed", 1);
    Message("OnConfirmPressed");
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 32);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 70);

    // Timer 2 ran out an hour ago: a day from now, and the energy unchanged.
    System_DateTime_t now = GameNow();
    Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime(Call_System_DateTime_AddTicks_Int64(&now, -3600 * kShopTicksPerSecond));
    Message("OnEnergyOfferPressed", 2);
    Message("OnConfirmPressed");
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 32);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 20);
    System_TimeSpan_t left = Call_Game_ExpiryTimers_GetRemaining2();
    EXPECT_NEAR(Call_System_TimeSpan_get_TotalSeconds(&left), 86400.0, 1.0);
    EXPECT_EQ(Notices().size(), 2u);

    // Cancel closes the question and takes nothing.
    Message("OnEnergyOfferPressed", 1);
    Message("OnCancelPressed");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    Message("OnConfirmPressed");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 20);
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 32);
}

TEST_F(ShopWindowTest, GemsSpentElsewhereBeforeTheConfirmationAreCheckedAgain)
{
    Call_Game_GameState_set_Gems_Int32(60);
    Call_Game_GameState_set_Gold_Int32(0);
    Shop(0);
    Message("OnGoldOfferPressed", 2);
    Call_Game_GameState_set_Gems_Int32(59);
    Message("OnConfirmPressed");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 59);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 0);
    EXPECT_TRUE(Active("NoticePanel"));
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
}

TEST_F(ShopWindowTest, TheFreeOffersGoThroughTheVideoAndGrantOnce)
{
    Game_AdRewardGlue_t* glue =
        reinterpret_cast<Game_AdRewardGlue_t*>(GetOrCreateManagedWrapper(AddScript(*m_PopupObject, "AdRewardGlue")));
    Frame();
    Call_Game_GameState_set_Gold_Int32(10);
    Call_Game_GameState_set_Gems_Int32(0);
    Shop(0);
    // The free gold offer never asks: the video is requested at once, for reward type 1.
    Message("OnGoldOfferPressed", 3);
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_EQ(glue->PendingReward, 1);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 10);
    Call_Game_AdRewardGlue_GrantPendingReward(glue);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 10 + 3000);
    // A grant message that comes again grants nothing more.
    Message("GrantAdReward1");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 3010);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);

    // The free energy: with energy left only the notice; with none the video, for reward type 2.
    glue->PendingReward = 0;
    Call_Game_GameState_set_Energy_Int32(1);
    Shop(2);
    Message("OnEnergyOfferPressed", 3);
    EXPECT_EQ(glue->PendingReward, 0);
    EXPECT_EQ(Notices().back(), "ShowToast " + EnglishText("shopwin.energy_left"));
    Call_Game_GameState_set_Energy_Int32(0);
    Message("OnEnergyOfferPressed", 3);
    EXPECT_EQ(glue->PendingReward, 2);
    Call_Game_AdRewardGlue_GrantPendingReward(glue);
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 3);
    Message("GrantAdReward2");
    EXPECT_EQ(Call_Game_GameState_get_Energy(), 3);
}

// The owned rows of the three item tables the draws fill.
int32_t DrawnRows()
{
    int32_t n = 0;
    for (int32_t kind = 1; kind <= 3; ++kind)
        n += Call_System_Collections_Hashtable_get_Count(Call_Game_GameState_LoadSavedTable_Int32(Call_Game_GameState_get_Instance(), kind));
    return n;
}

// After a free offer (its payment left pending while the video runs) the single draw's "Draw again" still
// checks the gems: with too few the shortage notice and no question; with enough the question, whose OK
// draws and pays the price once.
TEST_F(ShopWindowTest, AfterAFreeOfferTheSingleDrawAgainChecksTheGemsAndItsOkDrawsPaidOnce)
{
    Call_Game_GameState_set_Gems_Int32(5);
    Shop(0);
    Message("OnGoldOfferPressed", 3);
    ASSERT_EQ(m_Popup->pendingPayment, 3);
    Shop(3);
    const int32_t before = DrawnRows();
    Message("OnSingleDrawPressed");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_TRUE(Active("NoticePanel"));
    EXPECT_EQ(PopupText("NoticePanel/Message"), EnglishText("shopwin.notice1"));
    Message("OnConfirmPressed");
    Seconds(3.0);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 5);
    EXPECT_EQ(DrawnRows(), before);
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel"));

    At("NoticePanel").SetActive(false);
    Shop(0);
    Message("OnGoldOfferPressed", 3);
    Shop(3);
    Call_Game_GameState_set_Gems_Int32(12);
    Message("OnSingleDrawPressed");
    EXPECT_TRUE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_FALSE(Active("NoticePanel"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 12);
    Message("OnConfirmPressed");
    Message("OnConfirmPressed");
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 2);
    EXPECT_EQ(DrawnRows(), before + 1);
    Seconds(3.0);
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 2);
    EXPECT_EQ(DrawnRows(), before + 1);

    // The twelve-item button after a free offer: checked.
    At("ShopWindow/ConfirmPanel").SetActive(false);
    Shop(0);
    Message("OnGoldOfferPressed", 3);
    Shop(3);
    Message("OnMultiDrawPressed");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_TRUE(Active("NoticePanel"));
}

// "Draw again" on the single draw's result: each press asks, each OK draws one more item for its price,
// however many OK taps (the gems and the rows move once a draw); once the gems run short the press opens
// the shortage notice and nothing is drawn.
TEST_F(ShopWindowTest, TheSingleDrawAgainDrawsOnceForEachQuestionUntilTheGemsRunShort)
{
    Call_Game_GameState_set_Gems_Int32(25);
    Shop(3);
    const int32_t before = DrawnRows();
    Message("OnDrawOptionPressed", 0);
    Message("OnConfirmPressed");
    Seconds(3.0);
    ASSERT_EQ(Call_Game_GameState_get_Gems(), 15);
    ASSERT_TRUE(Active("ShopWindow/SingleDrawPanel/AgainButton"));
    ASSERT_FALSE(m_Popup->drawRunning);

    Message("OnSingleDrawPressed");
    EXPECT_TRUE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_EQ(m_Popup->drawKind, 0);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 15);
    Message("OnConfirmPressed");
    Message("OnConfirmPressed");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_TRUE(m_Popup->drawRunning);
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel/AgainButton")) << "hidden while the item is revealed";
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 5);
    EXPECT_EQ(DrawnRows(), before + 2);
    Seconds(3.0);
    EXPECT_FALSE(m_Popup->drawRunning);
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel/AgainButton"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 5);
    EXPECT_EQ(DrawnRows(), before + 2);

    Message("OnSingleDrawPressed");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_TRUE(Active("NoticePanel"));
    Message("OnConfirmPressed");
    Seconds(3.0);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 5);
    EXPECT_EQ(DrawnRows(), before + 2);
}

// "Draw again" with a full item table: asked (the gems cover it), its OK tells that the inventory is full
// and neither draws nor pays; the result of the draw before stays shown.
TEST_F(ShopWindowTest, TheSingleDrawAgainWithAFullInventoryTellsSoAndTakesNothing)
{
    Call_Game_GameState_set_Gems_Int32(100);
    Shop(3);
    Message("OnDrawOptionPressed", 0);
    Message("OnConfirmPressed");
    Seconds(3.0);
    ASSERT_EQ(Call_Game_GameState_get_Gems(), 90);
    while (Call_System_Collections_Hashtable_get_Count(Call_Game_GameState_LoadSavedTable_Int32(State(), 3)) <
           Statics_Game_GameState()->InventoryCapacity)
        ASSERT_GT(Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), 301, false, 1), 0);
    const int32_t rows = DrawnRows();
    const int32_t shown = game::ElementsOf<int32_t>(m_Popup->slotItemIds)[0];
    const std::vector<std::string> told = Notices();
    Message("OnSingleDrawPressed");
    ASSERT_TRUE(Active("ShopWindow/ConfirmPanel"));
    Message("OnConfirmPressed");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    std::vector<std::string> want = told;
    want.push_back("ShowToast " + EnglishText("shopwin.inventory_full"));
    EXPECT_EQ(Notices(), want);
    Seconds(3.0);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 90);
    EXPECT_EQ(DrawnRows(), rows);
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel"));
    EXPECT_EQ(game::ElementsOf<int32_t>(m_Popup->slotItemIds)[0], shown);
}

// The two draw buttons of the draw page ask their own prices: 10 gems for the single draw, 100 for the
// twelve-item one, checked before the confirmation is asked (too few open the shortage notice).
TEST_F(ShopWindowTest, TheDrawButtonsAskTheirOwnPrices)
{
    struct Case
    {
        const char* button;
        int32_t gems;
        bool asks;
    };
    const Case cases[] = {
        {"OnMultiDrawPressed", 10, false}, {"OnMultiDrawPressed", 99, false}, {"OnMultiDrawPressed", 100, true},
        {"OnSingleDrawPressed", 9, false}, {"OnSingleDrawPressed", 10, true},
    };
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.button) + " with " + std::to_string(c.gems);
        Call_Game_GameState_set_Gems_Int32(c.gems);
        At("NoticePanel").SetActive(false);
        At("ShopWindow/ConfirmPanel").SetActive(false);
        Shop(3);
        Message(c.button);
        EXPECT_EQ(Active("ShopWindow/ConfirmPanel"), c.asks) << name;
        EXPECT_EQ(Active("NoticePanel"), !c.asks) << name;
        EXPECT_EQ(Call_Game_GameState_get_Gems(), c.gems) << name;
        const bool twelve = std::string(c.button) == "OnMultiDrawPressed";
        EXPECT_EQ(m_Popup->pendingPrice, twelve ? 100 : 10) << name;
        if (c.asks)
            EXPECT_EQ(m_Popup->drawKind, twelve ? 1 : 0) << name;
        else
            EXPECT_EQ(PopupText("NoticePanel/Message"), EnglishText("shopwin.notice1")) << name;
    }
}

TEST_F(ShopWindowTest, ADrawNeedsRoomInEveryItemTable)
{
    Call_Game_GameState_set_Gems_Int32(500);
    // Kind 3 with 49 of its 60 rows taken (11 free): the single draw has room, the twelve-item one not.
    for (int i = 1; i <= 49; ++i)
        ASSERT_GT(Call_Game_GameState_AddItem_Int32_Boolean_Int32(State(), 301, false, 1), 0);
    Shop(3);
    Message("OnDrawOptionPressed", 1);
    Message("OnConfirmPressed");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_EQ(Notices().back(), "ShowToast " + EnglishText("shopwin.no_room_twelve"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 500);

    // The single draw starts its reveal, which takes its price.
    Message("OnDrawOptionPressed", 0);
    Message("OnConfirmPressed");
    Message("OnConfirmPressed");
    EXPECT_TRUE(Active("ShopWindow/SingleDrawPanel"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 490);
}

TEST_F(ShopWindowTest, TheNoticeLeadsBackToTheShopTabItNames)
{
    Shop(0);
    At("ShopWindow/SingleDrawPanel").Activate();
    At("ShopWindow/MultiDrawPanel").Activate();
    Message("CloseShop");
    Call_Game_MenuPopupController_ShowShortageNotice_Int32(m_Popup, 2);
    EXPECT_EQ(PopupText("NoticePanel/Message"), EnglishText("shopwin.notice2"));
    const int before = Clicks();
    Message("OnNoticeShopPressed");
    EXPECT_FALSE(Active("NoticePanel"));
    EXPECT_TRUE(Active("ShopWindow"));
    EXPECT_EQ(Pages(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_FALSE(Active("ShopWindow/SingleDrawPanel"));
    EXPECT_FALSE(Active("ShopWindow/MultiDrawPanel"));
    EXPECT_EQ(Clicks() - before, 1);

    Call_Game_MenuPopupController_ShowShortageNotice_Int32(m_Popup, 1);
    Message("OnNoticeClosePressed");
    EXPECT_FALSE(Active("NoticePanel"));
    EXPECT_EQ(Clicks() - before, 2);
}

TEST_F(ShopWindowTest, WithNoTabChosenTheConfirmationOnlyClicks)
{
    Call_Game_GameState_set_Gems_Int32(200);
    m_Popup->pendingPayment = 1;
    m_Popup->pendingPrice = 150;
    m_Popup->pendingAmount = 500000;
    Message("OnConfirmPressed");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 200);
    EXPECT_EQ(Clicks(), 1);
}

// ---- the quantity rows ----

TEST_F(ShopWindowTest, TheRowsStepTheirQuantitiesWithinBoundsAndShowTheirPrices)
{
    struct Case
    {
        int32_t row;
        int32_t start;
        bool plus;
        const char* quantity;
        const char* price;
    };
    const Case cases[] = {
        {2, 895, true, "900", "900"}, {2, 900, true, "900", "900"}, {0, 0, false, "0", "0"},
        {2, 5, false, "0", "0"},      {0, 2, true, "3", "300"},     {1, 8, true, "9", "450"},
        {1, 1, false, "0", "0"},      {2, 20, true, "30", "30"},
    };
    const char* names[] = {"Row1", "Row2", "Row3"};
    for (const Case& c : cases)
    {
        game::ElementsOf<int32_t>(m_Popup->quantities)[c.row] = c.start;
        Message(c.plus ? "OnRowPlusPressed" : "OnRowMinusPressed", c.row);
        const std::string at = std::string("ShopWindow/Tab4/") + names[c.row];
        EXPECT_EQ(PopupText(at + "Quantity"), c.quantity) << c.row << " from " << c.start;
        EXPECT_EQ(PopupText(at + "Price"), c.price) << c.row << " from " << c.start;
    }
    EXPECT_EQ(Clicks(), 8);
}

TEST_F(ShopWindowTest, ABoughtRowGrantsPaysAndClearsOnce)
{
    Call_Game_GameState_set_Gems_Int32(1000);
    Call_Game_GameState_set_RewardType10Count_Int32(4);
    // Timer 1 runs for another hour.
    System_DateTime_t now = GameNow();
    Call_Game_ExpiryTimers_set_Timer1Mode0_System_DateTime(Call_System_DateTime_AddTicks_Int64(&now, 3600 * kShopTicksPerSecond));
    Shop(4);
    for (int i = 0; i < 3; ++i)
        Message("OnRowPlusPressed", 0);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/Row1Price"), "300");
    Message("OnRowBuyPressed", 0);
    EXPECT_TRUE(Active("ShopWindow/ConfirmPanel"));
    Message("OnConfirmPressed");
    Message("OnConfirmPressed");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 700);
    System_TimeSpan_t left = Call_Game_ExpiryTimers_GetRemaining1();
    EXPECT_NEAR(Call_System_TimeSpan_get_TotalSeconds(&left), 3 * 86400.0 + 3600.0, 1.0);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/Row1Quantity"), "0");
    EXPECT_EQ(PopupText("ShopWindow/Tab4/Row1Price"), "0");
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));

    // Row 3: thirty units of the reward count, its label rewritten.
    for (int i = 0; i < 3; ++i)
        Message("OnRowPlusPressed", 2);
    Message("OnRowBuyPressed", 2);
    Message("OnConfirmPressed");
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 34);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 670);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/RewardCount"), EnglishText("shopwin.reward_count") + "34");

    // A row of nothing only clicks; a row too dear opens the shortage notice.
    const int before = Clicks();
    Message("OnRowBuyPressed", 1);
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_EQ(Clicks() - before, 1);
    Call_Game_GameState_set_Gems_Int32(449);
    for (int i = 0; i < 9; ++i)
        Message("OnRowPlusPressed", 1);
    Message("OnRowBuyPressed", 1);
    EXPECT_FALSE(Active("ShopWindow/ConfirmPanel"));
    EXPECT_TRUE(Active("NoticePanel"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 449);
}

// ---- the static texts of start-up ----

// After start-up every unrevealed draw slot shows the hidden text (a word of its own, not the missing
// text's "???" it once read), the reward count its prefix and count, and the buttons their captions in
// English.
TEST_F(ShopWindowTest, StartUpWritesTheShopsStaticTexts)
{
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(PopupText("ShopWindow/MultiDrawPanel/Slot" + std::to_string(n) + "/Name"), "Sealed") << n;
    EXPECT_EQ(PopupText("ShopWindow/SingleDrawPanel/Slot/Title"), "Sealed");
    EXPECT_EQ(Utf8(m_Popup->hiddenSlotText), "Sealed");
    EXPECT_EQ(Utf8(m_Popup->hiddenSlotText2), "Drawing...");

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ShopWindow/TabButton1/Label", "GOLD"},
        {"ShopWindow/TabButton3/Label", "ENERGY"},
        {"ShopWindow/TabButton5/Label", "PASS"},
        {"ShopWindow/Tab1/ScrollView/Caption", "Gem packs"},
        {"ShopWindow/ConfirmPanel/Yes/Label", "OK"},
        {"ShopWindow/ConfirmPanel/No/Label", "Cancel"},
        {"ShopWindow/Tab0/Buttons/Buy2/Title", "GOLD"},
        {"ShopWindow/Tab0/Buttons/Buy2/Label", "BUY"},
        {"ShopWindow/Tab0/Buttons/Buy3/Label", "FREE"},
        {"ShopWindow/Tab0/Buttons/Buy3/Note", "Watch a short video"},
        {"ShopWindow/Tab2/Buttons/Buy3/Title", "ENERGY"},
        {"ShopWindow/Tab2/Buttons/Buy3/Label", "FREE"},
        {"ShopWindow/Tab2/CountdownCaption", "Free play left"},
        {"ShopWindow/Tab3/SingleTitle", "Single draw"},
        {"ShopWindow/Tab3/Buttons/Buy2/Label", "BUY"},
        {"ShopWindow/Tab4/Buttons/Buy3/Label", "BUY"},
        {"ShopWindow/Tab4/Row1Name", "Double EXP"},
        {"ShopWindow/Tab4/CountdownACaption", "Double EXP"},
        {"ShopWindow/Tab4/Row2Name", "Unlimited time"},
        {"ShopWindow/Tab4/CountdownCaption", "Unlimited time"},
        {"ShopWindow/ItemDetailPanel/Equip/Label", "EQUIP"},
        {"ShopWindow/ItemDetailPanel/Sell/Label", "SELL"},
        {"ShopWindow/MultiDrawPanel/MarkButton/Message", "Mark"},
        {"ShopWindow/MultiDrawPanel/AgainButton/Label", "Draw again"},
        {"ShopWindow/SingleDrawPanel/AgainButton/Button/Label", "Draw again"},
        {"ShopWindow/SellQuestion/Yes/Label", "OK"},
        {"ShopWindow/SellQuestion/No/Label", "Close"},
        {"ItemActionPanel/Confirm/Label", "OK"},
        {"ItemActionPanel/CloseButton/Label", "Close"},
        {"NoticePanel/ShopButton/Label", "SHOP"},
        {"LoadingIndicator", "Loading..."},
    };
    for (const auto& [path, text] : expected)
        EXPECT_EQ(PopupText(path), text) << path;
}

// Both draws' grade lines are one text: the first grade key's text, " (", the second's and ")".
TEST_F(ShopWindowTest, TheTwoGradeLinesOfTheDrawPageShowTheSameComposedText)
{
    EXPECT_EQ(PopupText("ShopWindow/Tab3/SingleGrades"), "Grades (Rare to Mythic)");
    EXPECT_EQ(PopupText("ShopWindow/Tab3/MultiGrades"), PopupText("ShopWindow/Tab3/SingleGrades"));
}

// The reward count's label joins its prefix and the count the game state holds when the fill runs.
TEST_F(ShopWindowTest, TheRewardCountLabelShowsThePrefixAndTheCountOfTheFill)
{
    EXPECT_EQ(PopupText("ShopWindow/Tab4/RewardCount"),
              "Tickets: " + std::to_string(Call_Game_GameState_get_RewardType10Count()));
    Call_Game_GameState_set_RewardType10Count_Int32(23);
    Call_Game_MenuPopupController_FillStaticTexts(m_Popup);
    EXPECT_EQ(PopupText("ShopWindow/Tab4/RewardCount"), "Tickets: 23");
}

// The fill again after a change of language (as the title's and the options' language buttons ask)
// writes the German texts.
TEST_F(ShopWindowTest, TheFillWritesTheTextsOfTheCurrentLanguage)
{
    Call_Game_GameState_set_Language_String(game_test::S("German"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
    Call_Game_MenuPopupController_FillStaticTexts(m_Popup);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ShopWindow/ItemDetailPanel/Equip/Label", "ANLEGEN"},
        {"ShopWindow/ItemDetailPanel/Sell/Label", "VERKAUFEN"},
        {"ShopWindow/Tab3/MultiGrades", "R\xC3\xA4nge (Selten bis Mythisch)"},
        {"ShopWindow/ConfirmPanel/No/Label", "Abbrechen"},
        {"ShopWindow/MultiDrawPanel/Slot7/Name", "Versiegelt"},
        {"ShopWindow/MultiDrawPanel/AgainButton/Label", "Erneut ziehen"},
        {"ShopWindow/SingleDrawPanel/AgainButton/Button/Label", "Erneut ziehen"},
    };
    for (const auto& [path, text] : expected)
        EXPECT_EQ(PopupText(path), text) << path;
    EXPECT_EQ(Utf8(m_Popup->hiddenSlotText2), "Ziehung...");
    Call_Game_GameState_set_Language_String(game_test::S("English"));
    Call_Game_LocalizationManager_LoadLanguageTable(Call_Game_LocalizationManager_get_Instance());
}

} // namespace
