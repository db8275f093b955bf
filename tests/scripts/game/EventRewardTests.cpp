// The event mode's reward panel on a battle made in the test (a new game on the shipped tables, event mode):
// its texts and icon for a win (x1, or x2 on event 7) and a loss (x10000 gold, the title tinted red); the
// claim, which writes the claim stamp (month, day and event number, unpadded), pays once however often it is
// tapped and gives way to the exit panel; the bonus gem of the exit panel, paid once, its button then closed;
// leaving for the menu with the exit panel's buttons off, by either of them ("Events" asking the hub for its
// event window); and outside event mode nothing is looked up.
#include <cmath>

#include "BattleFixture.h"

namespace event_reward_tests
{

using game_test::S;
using game_test::Utf8;

class EventRewardTest : public HeroBattleTest
{
protected:
    void SetUp() override
    {
        HeroBattleTest::SetUp();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
        Call_Game_GameState_set_FlagB_Boolean(true);
        Call_Game_GameState_set_IntB_Int32(3);
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("battle.EventClaimStamp"));
    }
    void TearDown() override
    {
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_EventWindowOnArrival_Boolean(false);
        Clock()->Offset = 0;
        HeroBattleTest::TearDown();
    }
    // The two panels as the sample data has them, and the scene-flow object keeping the screen's messages.
    void AddUi(GameObject& ui) override
    {
        m_Reward = &Part(ui, "RewardPanel", "Panel", false);
        m_Title = &Part(*m_Reward, "Label", "UILabel");
        m_Message = &Part(*m_Reward, "Message", "UILabel");
        GameObject& amount = Part(*m_Reward, "Amount");
        m_Amount = &Part(amount, "Label", "UILabel");
        m_Icon = &Part(amount, "Sprite", "AtlasSprite");
        m_Claim = &Button(*m_Reward, "Footer");
        m_ClaimLabel = &Part(*m_Claim, "Label", "UILabel");
        m_Exit = &Part(ui, "RewardExitPanel", "Panel", false);
        m_ExitTitle = &Part(*m_Exit, "Label", "UILabel");
        m_ExitMessage = &Part(*m_Exit, "Message", "UILabel");
        m_ButtonA = &Button(*m_Exit, "ButtonA");
        m_ButtonALabel = &Part(*m_ButtonA, "Label", "UILabel");
        Part(*m_ButtonA, "Sprite", "AtlasSprite");
        m_ButtonB = &Button(*m_Exit, "ButtonB");
        m_ButtonBLabel = &Part(*m_ButtonB, "Label", "UILabel");
        m_Bonus = &Button(*m_Exit, "Footer");
        m_BonusLabel = &Part(*m_Bonus, "Label", "UILabel");
        m_BonusMark = &Part(*m_Exit, "BonusMark", nullptr, false);
        AddMessageReceiver();
        AddHealthUi(ui);
    }
    void AddBody(GameObject& body) override { AddHealthBody(body); }
    // The event battle. The test's figure has none of the parts its equipped items dress, which stops the
    // screen's start before its captions: they are written here as the start writes them last.
    void EventBattle()
    {
        Battle(0);
        Call_Game_BattleScreenController_LocaliseLabels(m_Screen);
    }
    GameObject& Button(GameObject& parent, const char* name)
    {
        GameObject& button = Part(parent, name);
        std::string error;
        EXPECT_NE(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        return button;
    }
    static bool Tappable(GameObject& button)
    {
        auto* box = static_cast<Collider*>(button.QueryComponentByClassID(BoxCollider::kClassID));
        return box != nullptr && box->GetEnabled();
    }
    // The game clock at noon of that day of this year.
    static void SetGameDate(int month, int day)
    {
        System_DateTime_t now = Call_System_DateTime_get_Now();
        System_DateTime_t target{};
        Call_System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&target, Call_System_DateTime_get_Year(&now), month, day, 12, 0, 0);
        Clock()->Offset = static_cast<int64_t>(std::floor(static_cast<double>(Ticks(now) - Ticks(target)) / 1e7));
    }
    // A tap on a button that sends its message to the battle manager, as the sample data's buttons do.
    void Tap(const char* message)
    {
        Call_VornaEngine_GameObject_SendMessage_String(Call_VornaEngine_Component_get_gameObject(m_Screen), S(message));
    }
    static std::string Text(GameObject& o)
    {
        auto* label = LabelOf(o);
        return label == nullptr ? "<no label>" : Utf8(Call_Game_UILabel_get_text(label));
    }
    static std::string SpriteName(GameObject& o)
    {
        auto* sprite = Component<Game_AtlasSprite_t>(o, zentu::gen::kType_Game_AtlasSprite);
        return sprite == nullptr ? "<no sprite>" : Utf8(Call_Game_AtlasSprite_get_spriteName(sprite));
    }
    void ClaimAWin(int event, int month, int day, const std::string& amount, int paid, const std::string& stamp);
    static std::string Stamp() { return Utf8(Call_VornaEngine_PlayerPrefs_GetString_String_String(S("battle.EventClaimStamp"), S("<none>"))); }

    GameObject* m_Reward = nullptr;
    GameObject* m_Title = nullptr;
    GameObject* m_Message = nullptr;
    GameObject* m_Amount = nullptr;
    GameObject* m_Icon = nullptr;
    GameObject* m_Claim = nullptr;
    GameObject* m_ClaimLabel = nullptr;
    GameObject* m_Exit = nullptr;
    GameObject* m_ExitTitle = nullptr;
    GameObject* m_ExitMessage = nullptr;
    GameObject* m_ButtonA = nullptr;
    GameObject* m_ButtonALabel = nullptr;
    GameObject* m_ButtonB = nullptr;
    GameObject* m_ButtonBLabel = nullptr;
    GameObject* m_Bonus = nullptr;
    GameObject* m_BonusLabel = nullptr;
    GameObject* m_BonusMark = nullptr;
};

// A win: the panel fades in with its texts and the gems icon, the exit panel's texts are written at the
// start; the claim pays the event's gems and writes the stamp of the day; half a second later the reward
// panel is gone and the exit panel shows.
void EventRewardTest::ClaimAWin(int event, int month, int day, const std::string& amount, int paid, const std::string& stamp)
{
    Call_Game_GameState_set_IntB_Int32(event);
    EventBattle();
    EXPECT_EQ(Text(*m_ExitTitle), "EVENT");
    EXPECT_EQ(Text(*m_ExitMessage), "A new event reward waits tomorrow.");
    EXPECT_EQ(Text(*m_ButtonALabel), "Events");
    EXPECT_EQ(Text(*m_ButtonBLabel), "Continue");
    EXPECT_EQ(Text(*m_BonusLabel), "x1");
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, true);
    EXPECT_TRUE(m_Reward->IsActive());
    EXPECT_EQ(Text(*m_Title), "EVENT CLEAR");
    EXPECT_EQ(Text(*m_Message), "Event stage cleared! Claim your gems.");
    EXPECT_EQ(Text(*m_Amount), amount);
    EXPECT_EQ(Text(*m_ClaimLabel), "OK");
    EXPECT_EQ(SpriteName(*m_Icon), "icon_gem");
    SetGameDate(month, day);
    const int gems = Call_Game_GameState_get_Gems();
    const int gold = Call_Game_GameState_get_Gold();
    Tap("ClaimReward");
    EXPECT_EQ(Stamp(), stamp);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + paid);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold);
    RunFor(0.4f);
    EXPECT_TRUE(m_Reward->IsActive());
    EXPECT_FALSE(m_Exit->IsActive());
    RunFor(0.2f);
    EXPECT_FALSE(m_Reward->IsActive());
    EXPECT_TRUE(m_Exit->IsActive());
}

// Event 7 on 9 March: "x2", 2 gems and the stamp "397".
TEST_F(EventRewardTest, AWinOfEventSevenPaysTwoGemsAndStampsMonthDayAndEvent)
{
    ClaimAWin(7, 3, 9, "x2", 2, "397");
}

// Event 3 on 12 November: "x1", 1 gem and the stamp "11123" (month and day unpadded).
TEST_F(EventRewardTest, AWinOfAnyOtherEventPaysOneGem)
{
    ClaimAWin(3, 11, 12, "x1", 1, "11123");
}

// A loss pays 10000 gold whatever the event is, under its own texts, the title red on black, the gold icon.
TEST_F(EventRewardTest, ALossPaysTenThousandGold)
{
    Call_Game_GameState_set_IntB_Int32(7);
    EventBattle();
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, false);
    EXPECT_EQ(Text(*m_Title), "EVENT OVER");
    EXPECT_EQ(Text(*m_Message), "The event stage is over. Claim your gold.");
    EXPECT_EQ(Text(*m_Amount), "x10000");
    EXPECT_EQ(SpriteName(*m_Icon), "icon_gold");
    auto* title = LabelOf(*m_Title);
    const VornaEngine_Color_t tint = Call_Game_UILabel_get_effectTint(title);
    const VornaEngine_Color_t second = Call_Game_UILabel_get_gradientBottomColor(title);
    EXPECT_EQ((std::vector<float>{tint.r, tint.g, tint.b}), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ((std::vector<float>{second.r, second.g, second.b}), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    const int gems = Call_Game_GameState_get_Gems();
    const int gold = Call_Game_GameState_get_Gold();
    Tap("ClaimReward");
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 10000);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems);
}

// The event's clear coming after the hero's fall: the loss's panel stays the loss's (its title, amount and
// gold icon), its claim pays the gold alone, and a clear after the claim offers nothing more.
TEST_F(EventRewardTest, AClearAfterTheFallKeepsTheLossOffered)
{
    EventBattle();
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, false);
    RunFor(0.1f);
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, true);
    EXPECT_EQ(Text(*m_Title), "EVENT OVER");
    EXPECT_EQ(Text(*m_Amount), "x10000");
    EXPECT_EQ(SpriteName(*m_Icon), "icon_gold");
    const int gems = Call_Game_GameState_get_Gems();
    const int gold = Call_Game_GameState_get_Gold();
    Tap("ClaimReward");
    RunFor(0.6f);
    ASSERT_FALSE(m_Reward->IsActive());
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, true);
    EXPECT_FALSE(m_Reward->IsActive());
    Tap("ClaimReward");
    RunFor(0.6f);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold + 10000);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems);
    EXPECT_TRUE(m_Exit->IsActive());
}

// Repeated taps: the claim tapped again while its panel fades pays nothing more; the bonus gem tapped three
// times pays one gem with one notice, then its button is closed and the granted mark shows.
TEST_F(EventRewardTest, EachRewardIsPaidOnceHoweverOftenItIsTapped)
{
    EventBattle();
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, true);
    const int gems = Call_Game_GameState_get_Gems();
    Tap("ClaimReward");
    Frame();
    Tap("ClaimReward");
    RunFor(0.6f);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 1);
    ASSERT_TRUE(m_Exit->IsActive());
    Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    for (int tap = 0; tap < 3; ++tap)
    {
        Tap("GrantBonusGem");
        Frame();
    }
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems + 2);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:Bonus gem: x1!"}));
    EXPECT_TRUE(m_BonusMark->IsActive());
    EXPECT_FALSE(m_Bonus->IsActive());
}

// Leaving: both exit buttons stop taking taps at once, the panel fades for half a second, then the menu loads;
// "Continue" asks the hub for nothing more.
TEST_F(EventRewardTest, LeavingTurnsTheButtonsOffAndLoadsTheMenu)
{
    EventBattle();
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, true);
    Tap("ClaimReward");
    RunFor(0.6f);
    FlowScenes::Requested().clear();
    Tap("LeaveAfterReward");
    EXPECT_FALSE(Tappable(*m_ButtonA));
    EXPECT_FALSE(Tappable(*m_ButtonB));
    RunFor(0.4f);
    EXPECT_TRUE(FlowScenes::Requested().empty());
    RunFor(0.2f);
    EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{"Hub"}));
    EXPECT_FALSE(Call_Game_GameState_get_EventWindowOnArrival());
}

// The "Events" button leads out of the battle as "Continue" does: on a battle without the popup host (the
// fixture has none) the tap raises nothing, both buttons stop taking taps at once and the hub loads after the
// panel's half-second fade, once; nothing is paid, and the hub it loads is asked to open its event window.
TEST_F(EventRewardTest, TheEventsButtonLeadsToTheHub)
{
    EventBattle();
    Call_Game_BattleScreenController_ShowRewardOffer_Boolean(m_Screen, true);
    Tap("ClaimReward");
    RunFor(0.6f);
    ASSERT_TRUE(m_Exit->IsActive());
    ASSERT_TRUE(Tappable(*m_ButtonA));
    ASSERT_EQ(Call_VornaEngine_GameObject_Find_String(S("MenuPopup")), nullptr);
    const int gems = Call_Game_GameState_get_Gems();
    const int gold = Call_Game_GameState_get_Gold();
    FlowScenes::Requested().clear();
    ASSERT_FALSE(Call_Game_GameState_get_EventWindowOnArrival());
    Tap("LeaveForEvents");
    EXPECT_TRUE(Call_Game_GameState_get_EventWindowOnArrival());
    EXPECT_FALSE(Tappable(*m_ButtonA));
    EXPECT_FALSE(Tappable(*m_ButtonB));
    RunFor(0.4f);
    EXPECT_TRUE(FlowScenes::Requested().empty());
    RunFor(0.6f);
    EXPECT_EQ(FlowScenes::Requested(), (std::vector<std::string>{"Hub"}));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), gems);
    EXPECT_EQ(Call_Game_GameState_get_Gold(), gold);
}

// Outside event mode neither the panels nor their labels are looked up.
TEST_F(EventRewardTest, OutsideEventModeNothingIsLookedUp)
{
    Call_Game_GameState_set_FlagB_Boolean(false);
    EventBattle();
    EXPECT_EQ(m_Screen->rewardExitPanel, nullptr);
    EXPECT_EQ(m_Screen->rewardIconGroup, nullptr);
    EXPECT_EQ(m_Screen->rewardIconSprite, nullptr);
    EXPECT_EQ(m_Screen->rewardTitleLabel, nullptr);
    EXPECT_EQ(m_Screen->rewardExitFooterLabel, nullptr);
    EXPECT_EQ(Text(*m_ExitTitle), "");
}

} // namespace event_reward_tests
