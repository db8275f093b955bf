// The hub menu's timed offers: the weekly window's and offers C, D and E's checks on the game clock, the
// offer popups' texts, the take buttons and the claims (each offer handed out once, a second tap while a
// claim runs or after it starting nothing), and the grant of a number of one item.
#include "MenuOfferFixture.h"

namespace menu_offer_tests
{

using game_test::S;

class MenuOfferWindowTest : public MenuOfferTest
{
};

// Offer C's 24-hour window: 0.5 s left is closed, 2 s left open; a taken offer stores its start on the
// first check but leaves the group as it was. Offer D's run-out flag follows its window.
TEST_F(MenuOfferWindowTest, OfferWindowsOpenWhileASecondOrMoreRemains)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    struct Case
    {
        const char* name;
        double startedAgo;
        bool shown;
    };
    Call_Game_GameState_set_OfferCStarted_Int32(1);
    for (const Case c : {Case{"half a second left", 24 * 3600.0 - 0.5, false}, Case{"two seconds left", 24 * 3600.0 - 2.5, true},
                         Case{"just started", 0.0, true}})
    {
        // Dates are kept to the whole second: a start a fraction later than asked only adds time left.
        Call_Game_GameState_set_OfferCStart_System_DateTime(FromNow(-c.startedAgo));
        Call_Game_MenuScreenControllerB_CheckOfferC(hub);
        EXPECT_EQ(Native(hub->offerGroupC)->IsSelfActive(), c.shown) << c.name;
    }

    Call_Game_GameState_set_OfferDStarted_Int32(1);
    Call_Game_GameState_set_OfferDStart_System_DateTime(FromNow(-72 * 3600.0 - 5.0));
    Call_Game_MenuScreenControllerB_CheckOfferD(hub);
    EXPECT_TRUE(hub->offerDExpired);
    EXPECT_FALSE(Native(hub->offerGroupD)->IsSelfActive());
    Call_Game_GameState_set_OfferDStart_System_DateTime(FromNow(-3600.0));
    Call_Game_MenuScreenControllerB_CheckOfferD(hub);
    EXPECT_FALSE(hub->offerDExpired);
    EXPECT_TRUE(Native(hub->offerGroupD)->IsSelfActive());

    // Never started and already taken: the start is stored (now) and the started flag set, the group left.
    Call_Game_GameState_set_OfferEStarted_Int32(0);
    Call_Game_GameState_set_OfferEDone_Int32(1);
    Call_Game_GameState_set_OfferEStart_System_DateTime(FromNow(-10 * 24 * 3600.0));
    Native(hub->offerGroupE)->Deactivate(kNormalDeactivate);
    Call_Game_MenuScreenControllerB_CheckOfferE(hub);
    EXPECT_EQ(Call_Game_GameState_get_OfferEStarted(), 1);
    EXPECT_NEAR(SecondsUntil(Call_Game_GameState_get_OfferEStart()), 0.0, 1.5);
    EXPECT_FALSE(Native(hub->offerGroupE)->IsSelfActive());
}

// The weekly window starts on the first menu visit only; a taken weekly offer only sets the run-out flag.
TEST_F(MenuOfferWindowTest, TheWeeklyWindowRunsFromTheFirstVisit)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    const int visits = Call_Game_GameState_get_IntA();
    Call_Game_GameState_set_WeeklyOfferStart_System_DateTime(FromNow(-200 * 3600.0));
    Call_Game_GameState_set_IntA_Int32(2);
    Call_Game_MenuScreenControllerB_CheckWeeklyOffer(hub);
    EXPECT_NEAR(SecondsUntil(Call_Game_GameState_get_WeeklyOfferStart()), -200 * 3600.0, 1.5);
    EXPECT_TRUE(hub->weeklyOfferExpired);
    EXPECT_FALSE(Native(hub->weeklyOfferGroup)->IsSelfActive());

    hub->weeklyOfferExpired = false;
    Call_Game_GameState_set_IntA_Int32(1);
    Call_Game_MenuScreenControllerB_CheckWeeklyOffer(hub);
    EXPECT_NEAR(SecondsUntil(Call_Game_GameState_get_WeeklyOfferStart()), 0.0, 1.5);
    EXPECT_FALSE(hub->weeklyOfferExpired);
    EXPECT_TRUE(Native(hub->weeklyOfferGroup)->IsSelfActive());

    Call_Game_GameState_set_WeeklyOfferDone_Int32(1);
    Call_Game_GameState_set_WeeklyOfferStart_System_DateTime(FromNow(-50.0));
    Call_Game_MenuScreenControllerB_CheckWeeklyOffer(hub);
    EXPECT_TRUE(hub->weeklyOfferExpired);
    EXPECT_NEAR(SecondsUntil(Call_Game_GameState_get_WeeklyOfferStart()), -50.0, 1.5);
    Call_Game_GameState_set_IntA_Int32(visits);
}

// The daily popup by tier: the tier's key in the three formatted lines and on the take button, its sprite
// names and the table's text after the closing caption; above tier 3 every key text is empty.
TEST_F(MenuOfferWindowTest, TheDailyPopupFollowsTheTier)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    const int tier = Call_Game_GameState_get_TierLimit();
    struct Case
    {
        int tier;
        const char* line1;
        const char* line8;
        const char* sprite1;
        const char* sprite3;
        const char* key;
    };
    // The sample texts' formats leave the tier key out (a key is no text to show): every tier reads alike.
    for (const Case c : {Case{1, "Today's offer", "Contents: bronze set", "offer_a_bronze_icon", "offer_c_tier1_pack_badge", "tier1_pack"},
                         Case{3, "Today's offer", "Contents: gold set", "offer_a_tier3_pack_icon", "offer_c_tier3_pack_badge", "tier3_pack"},
                         Case{4, "Today's offer", "Contents: ", "offer_a__icon", "offer_c__badge", ""}})
    {
        Call_Game_GameState_set_TierLimit_Int32(c.tier);
        Call_Game_MenuScreenControllerB_OpenDailyOfferPopup(hub);
        EXPECT_TRUE(m_Daily->IsSelfActive());
        EXPECT_EQ(Caption(*m_Daily, 1), c.line1) << c.tier;
        EXPECT_EQ(Caption(*m_Daily, 3), "One of them of a random grade") << c.tier;
        EXPECT_EQ(Caption(*m_Daily, 7), "Tap TAKE to receive it");
        EXPECT_EQ(Caption(*m_Daily, 8), c.line8) << c.tier;
        EXPECT_EQ(SpriteName(*m_Daily, "Sprite1"), c.sprite1) << c.tier;
        EXPECT_EQ(SpriteName(*m_Daily, "Sprite3"), c.sprite3) << c.tier;
        EXPECT_EQ(game_test::Utf8(m_DailyButton->equippedText), c.key) << c.tier;
    }
    Call_Game_GameState_set_TierLimit_Int32(tier);
}

// The weekly popup writes its first text twice and leaves the third line; offer D's fifth line loses its
// spaces in the language at place 2 of the list only.
TEST_F(MenuOfferWindowTest, TheOtherPopupsWriteTheirFixedTexts)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    Call_Game_MenuScreenControllerB_OpenWeeklyOfferPopup(hub);
    EXPECT_TRUE(m_Weekly->IsSelfActive());
    EXPECT_EQ(Caption(*m_Weekly, 1), "Weekly offer");
    EXPECT_EQ(Caption(*m_Weekly, 2), "Weekly offer");
    EXPECT_EQ(Caption(*m_Weekly, 3), kSceneText);
    EXPECT_EQ(Caption(*m_Weekly, 8), "Contents: 360 gems");

    Call_Game_MenuScreenControllerB_OpenOfferDPopup(hub);
    EXPECT_EQ(Caption(*m_OfferD, 4), "Limited time");
    EXPECT_EQ(Caption(*m_OfferD, 5), "Play as much as you like");
    EXPECT_EQ(Caption(*m_OfferD, 8), "Contents: 3 days of boosts");
    Call_Game_MenuScreenControllerB_OpenOfferCPopup(hub);
    EXPECT_EQ(Caption(*m_OfferC, 8), "Contents: 50000 gold");

    zentu::vm::ManagedString* language = Call_Game_GameState_get_Language();
    Call_Game_GameState_set_Language_String(S("ChineseSimplified"));
    Call_Game_MenuScreenControllerB_OpenOfferEPopup(hub);
    Call_Game_GameState_set_Language_String(language);
    EXPECT_EQ(Caption(*m_OfferE, 5), "Thebestvalueintheshop");
    EXPECT_EQ(Caption(*m_OfferE, 8), "Contents: 2500 gems and two chests");
}

class MenuOfferClaimTest : public MenuOfferTest
{
protected:
    void SetUp() override
    {
        MenuOfferTest::SetUp();
        for (auto setter : {&Call_Game_GameState_set_DailyOfferStart_System_DateTime, &Call_Game_GameState_set_WeeklyOfferStart_System_DateTime,
                            &Call_Game_GameState_set_OfferCStart_System_DateTime, &Call_Game_GameState_set_OfferDStart_System_DateTime,
                            &Call_Game_GameState_set_OfferEStart_System_DateTime})
            setter(FromNow(-60.0));
    }
};

// The weekly offer: 360 gems once for two taps, the loading indicator on until a second after, the window
// run out and marked taken, the popup and group hidden; a tap after the claim hands out nothing.
TEST_F(MenuOfferClaimTest, TheWeeklyOfferIsHandedOutOnce)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    Call_Game_GameState_set_Gems_Int32(100);
    Native(hub->weeklyOfferPopup)->Activate();
    Native(hub->weeklyOfferGroup)->Activate();
    Call_Game_MenuScreenControllerB_TakeWeeklyOffer(hub);
    Call_Game_MenuScreenControllerB_TakeWeeklyOffer(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 460);
    EXPECT_EQ(HubText("TopBar/Gems/Label"), "460");
    EXPECT_TRUE(Loading());
    EXPECT_EQ(Call_Game_GameState_get_WeeklyOfferDone(), 1);
    EXPECT_LT(SecondsUntil(Call_Game_GameState_get_WeeklyOfferStart()) + 168 * 3600.0, 0.0);
    EXPECT_FALSE(Native(hub->weeklyOfferPopup)->IsSelfActive());
    EXPECT_FALSE(Native(hub->weeklyOfferGroup)->IsSelfActive());
    EXPECT_TRUE(hub->weeklyOfferExpired);
    RunFor(0.9);
    EXPECT_TRUE(Loading());
    RunFor(0.2);
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(hub->offerClaimRunning);
    Call_Game_MenuScreenControllerB_TakeWeeklyOffer(hub);
    RunFor(1.2);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 460);
}

// Offer C: 50000 gold, 50 more reward codes and a day on the third timer; offer D: three days on the first
// two timers and 100 codes; offer E: 2500 gems and the items 98 and 99 0.2 s apart. Each once, each marked
// taken with its window run out.
TEST_F(MenuOfferClaimTest, OffersCDAndEHandOutTheirContentsOnce)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    Call_Game_GameState_set_Gold_Int32(1000);
    Call_Game_GameState_set_RewardType10Count_Int32(7);
    for (auto timer : {&Call_Game_ExpiryTimers_set_Timer1Mode0_System_DateTime, &Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime,
                       &Call_Game_ExpiryTimers_set_Timer3Mode0_System_DateTime})
        timer(FromNow(3600.0));
    Call_Game_MenuScreenControllerB_TakeOfferC(hub);
    Call_Game_MenuScreenControllerB_TakeOfferC(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 51000);
    EXPECT_EQ(HubText("TopBar/GoldLabel"), "51000");
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 57);
    System_TimeSpan_t third = Call_Game_ExpiryTimers_GetRemaining3();
    EXPECT_NEAR(Call_System_TimeSpan_get_TotalSeconds(&third), 3600.0 + 86400.0, 3.0);
    EXPECT_EQ(Call_Game_GameState_get_OfferCDone(), 1);
    RunFor(1.1);
    EXPECT_FALSE(Loading());
    Call_Game_MenuScreenControllerB_TakeOfferC(hub);
    RunFor(1.1);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 51000);

    Call_Game_MenuScreenControllerB_TakeOfferD(hub);
    RunFor(1.1);
    System_TimeSpan_t first = Call_Game_ExpiryTimers_GetRemaining1();
    EXPECT_NEAR(Call_System_TimeSpan_get_TotalSeconds(&first), 3600.0 + 3 * 86400.0, 3.0);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 157);
    EXPECT_EQ(Call_Game_GameState_get_OfferDDone(), 1);
    EXPECT_LT(SecondsUntil(Call_Game_GameState_get_OfferDStart()) + 72 * 3600.0, 0.0);

    Call_Game_GameState_set_Gems_Int32(10);
    const int before98 = OwnedCount(98);
    const int before99 = OwnedCount(99);
    Call_Game_MenuScreenControllerB_TakeOfferE(hub);
    Call_Game_MenuScreenControllerB_TakeOfferE(hub);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 2510);
    EXPECT_EQ(OwnedCount(98), before98 + 1);
    EXPECT_EQ(OwnedCount(99), before99);
    RunFor(0.25);
    EXPECT_EQ(OwnedCount(99), before99 + 1);
    EXPECT_EQ(Call_Game_GameState_get_OfferEDone(), 1);
    RunFor(1.1);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(OwnedCount(98), before98 + 1);
}

// The daily offer: the tier's two fixed items and one of 31-37, a notice, the window run out; an empty
// key (above tier 3) starts nothing.
TEST_F(MenuOfferClaimTest, TheDailyOfferAddsTheTiersThreeItems)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    System_Collections_ArrayList_t* empty = New_System_Collections_ArrayList();
    for (zentu::vm::ManagedObject* value : {static_cast<zentu::vm::ManagedObject*>(nullptr), game::BoxInt(0), reinterpret_cast<zentu::vm::ManagedObject*>(S(""))})
        CallVirtual_System_Collections_ArrayList_Add_Object(empty, value);
    Call_Game_MenuScreenControllerB_TakeDailyOffer_System_Collections_ArrayList(hub, empty);
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(hub->offerClaimRunning);

    int graded = 0;
    for (int id = 31; id <= 37; ++id)
        graded -= OwnedCount(id);
    const int before11 = OwnedCount(11);
    const int before21 = OwnedCount(21);
    System_Collections_ArrayList_t* payload = New_System_Collections_ArrayList();
    for (zentu::vm::ManagedObject* value : {static_cast<zentu::vm::ManagedObject*>(nullptr), game::BoxInt(0), reinterpret_cast<zentu::vm::ManagedObject*>(S("tier1_pack"))})
        CallVirtual_System_Collections_ArrayList_Add_Object(payload, value);
    Call_Game_MenuScreenControllerB_TakeDailyOffer_System_Collections_ArrayList(hub, payload);
    Call_Game_MenuScreenControllerB_TakeDailyOffer_System_Collections_ArrayList(hub, payload);
    EXPECT_TRUE(Loading());
    RunFor(0.7);
    EXPECT_EQ(OwnedCount(11), before11 + 1);
    EXPECT_EQ(OwnedCount(21), before21 + 1);
    for (int id = 31; id <= 37; ++id)
        graded += OwnedCount(id);
    EXPECT_EQ(graded, 1);
    EXPECT_TRUE(hub->dailyOfferExpired);
    EXPECT_LT(SecondsUntil(Call_Game_GameState_get_DailyOfferStart()) + 24 * 3600.0, 0.0);
    EXPECT_EQ(Notice(), "The items are in your inventory.");
    RunFor(1.2);
    EXPECT_FALSE(Loading());
    Call_Game_MenuScreenControllerB_TakeDailyOffer_System_Collections_ArrayList(hub, payload);
    RunFor(1.5);
    EXPECT_EQ(OwnedCount(11), before11 + 1);
}

// An id of the stackable range in one addition and a wait of 0.5 s; other items one at a time 0.2 s apart.
TEST_F(MenuOfferClaimTest, GrantItemsAddsStacksAtOnceAndItemsOneByOne)
{
    Game_MenuScreenControllerB_t* hub = MakeOfferHub();
    auto grant = [&](int id, int count) {
        System_Collections_ArrayList_t* args = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(args, game::BoxInt(id));
        CallVirtual_System_Collections_ArrayList_Add_Object(args, game::BoxInt(count));
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(hub), S("GrantItems"),
                                                                    reinterpret_cast<zentu::vm::ManagedObject*>(args));
    };
    const int before = OwnedCount(1200, 2);
    Call_VornaEngine_GameObject_SendMessage_String_Object(hub->sceneFlowObject, S("SetExtraPanelAVisible"), game::BoxBool(true));
    grant(1200, 3);
    EXPECT_EQ(OwnedCount(1200, 2), before + 1);
    RunFor(0.25);
    EXPECT_EQ(OwnedCount(1200, 2), before + 2);
    RunFor(0.2);
    EXPECT_EQ(OwnedCount(1200, 2), before + 3);
    // The last item at 0.4 s, its 0.2 s and then 0.5 s: the indicator goes off at 1.1 s.
    RunFor(0.4);
    EXPECT_EQ(OwnedCount(1200, 2), before + 3);
    EXPECT_TRUE(Loading());
    RunFor(0.3);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(Notice(), "The items are in your inventory.");

    Call_VornaEngine_GameObject_SendMessage_String_Object(hub->sceneFlowObject, S("SetExtraPanelAVisible"), game::BoxBool(true));
    const int before105 = Call_Game_TableQuery_FindTableKind9Int_Int32(105);
    grant(105, 10);
    // One addition for the whole count (ids 101-109 are the stackable range): the stone's stack grows by ten
    // at once, and no weapon row is made.
    EXPECT_EQ(Call_Game_TableQuery_FindTableKind9Int_Int32(105), before105 + 10);
    EXPECT_EQ(OwnedCount(105), 0);
    RunFor(0.45);
    EXPECT_TRUE(Loading());
    RunFor(0.1);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(OwnedCount(1200, 2), before + 3);
}

} // namespace menu_offer_tests
