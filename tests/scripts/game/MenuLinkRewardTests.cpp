// The hub menu's link rewards: the saved claims hiding the buttons and moving the second one, the hint of
// the top bar, a link's 20 gems granted on the first return after it was opened (one a return, each link
// once, a claimed link's second opening granting nothing), and a return without focus granting nothing.
#include <string>

#include "MenuCaptionFixture.h"

namespace
{

// Where the first link button stands: the second takes its place once it is the only one left (it once moved
// to a fixed (502, 285), outside the settings window over the top bar).
const Vector3f kPlaceOfA(-40.0f, 10.0f, 0.0f);

class MenuLinkRewardTest : public MenuCaptionTest
{
protected:
    void SetUp() override
    {
        MenuCaptionTest::SetUp();
        for (const char* key : {"LinkButtonA", "LinkButtonB", "menu.OptionsHintSeen", "options.CycleSetting"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S(key));
        Call_Game_GameState_set_Gems_Int32(100);
        MakeHub();
        m_Hint = &Child(*m_TopBar, "LinkHint");
        Find(*m_Options, "LinkButtonA").GetTransformPtr()->SetLocalPosition(kPlaceOfA);
        Find(*m_Options, "LinkButtonB").GetTransformPtr()->SetLocalPosition(Vector3f(200.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        for (const char* key : {"LinkButtonA", "LinkButtonB", "menu.OptionsHintSeen", "options.CycleSetting"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S(key));
        MenuCaptionTest::TearDown();
    }
    void SetUpButtons() { Call_Game_MenuScreenControllerB_SetUpLinkRewardButtons(m_Menu); }
    void Return(bool focused) { Call_Game_MenuScreenControllerB_OnApplicationFocus_Boolean(m_Menu, focused); }
    GameObject& Button(const char* name) { return Find(*m_Options, name); }
    std::string Saved(const char* key) { return game_test::Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(game_test::S(key))); }
    Vector3f PositionOfB() { return Button("LinkButtonB").GetTransformPtr()->GetLocalPosition(); }

    GameObject* m_Hint = nullptr;
};

TEST_F(MenuLinkRewardTest, TheSavedClaimsHideTheButtonsAndMoveTheSecond)
{
    struct Case
    {
        const char* savedA;
        const char* savedB;
        int visited;
        bool shownA;
        bool shownB;
        bool movedB;
        bool hint;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1, true, true, false, true},
        {"True", nullptr, 1, false, true, true, true},
        {nullptr, "True", 1, true, false, false, true},
        {"True", "True", 0, false, false, false, true},
        {"True", "True", 1, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        DestroyEverything();
        for (const char* key : {"LinkButtonA", "LinkButtonB"})
            Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S(key));
        if (c.savedA)
            Call_VornaEngine_PlayerPrefs_SetString_String_String(game_test::S("LinkButtonA"), game_test::S(c.savedA));
        if (c.savedB)
            Call_VornaEngine_PlayerPrefs_SetString_String_String(game_test::S("LinkButtonB"), game_test::S(c.savedB));
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("menu.OptionsHintSeen"), c.visited);
        MakeHub();
        m_Hint = &Child(*m_TopBar, "LinkHint");
        Button("LinkButtonA").GetTransformPtr()->SetLocalPosition(kPlaceOfA);
        Button("LinkButtonB").GetTransformPtr()->SetLocalPosition(Vector3f(200.0f, 0.0f, 0.0f));
        SetUpButtons();
        const std::string at = std::string(c.savedA ? "A" : "-") + (c.savedB ? "B" : "-") + std::to_string(c.visited);
        EXPECT_EQ(Button("LinkButtonA").IsActive(), c.shownA) << at;
        EXPECT_EQ(Button("LinkButtonB").IsActive(), c.shownB) << at;
        EXPECT_EQ(PositionOfB() == kPlaceOfA, c.movedB) << at;
        EXPECT_EQ(m_Hint->IsActive(), c.hint) << at;
        if (c.shownA)
            EXPECT_EQ(TextAt(*m_Options, "LinkButtonA/Label"), "Community +20") << at;
        if (c.shownB)
            EXPECT_EQ(TextAt(*m_Options, "LinkButtonB/Label"), "News +20") << at;
    }
}

// The options' reminder setting shows its value and state on its own labels: the link buttons keep their
// rewards' captions while it is shown and cycled (it once wrote "Reminder: 0" and "on" over them).
TEST_F(MenuLinkRewardTest, TheReminderSettingLeavesTheLinkButtonsCaptions)
{
    SetUpButtons();
    Call_Game_MenuScreenControllerB_ShowCycleSetting_Int32(m_Menu, 4);
    Call_Game_MenuScreenControllerB_CycleSetting(m_Menu);
    EXPECT_EQ(TextAt(*m_Options, "LinkButtonA/Label"), "Community +20");
    EXPECT_EQ(TextAt(*m_Options, "LinkButtonB/Label"), "News +20");
    EXPECT_NE(TextAt(*m_Options, "CycleButton/Label").find("Reminder"), std::string::npos);
    EXPECT_FALSE(TextAt(*m_Options, "CycleState").empty());
}

TEST_F(MenuLinkRewardTest, EachOpenedLinkGrantsTwentyGemsOnceOnTheReturnsThatFollow)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("menu.OptionsHintSeen"), 1);
    SetUpButtons();
    SendToHub("OnLinkRewardAButton");
    SendToHub("OnLinkRewardBButton");
    EXPECT_EQ(m_Sounds.Plays("button_click"), 2);
    // Losing the focus grants nothing and keeps both pending.
    Return(false);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 100);
    EXPECT_EQ(Saved("LinkButtonA"), "false");

    Return(true);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 120);
    EXPECT_EQ(Saved("LinkButtonA"), "True");
    EXPECT_EQ(Saved("LinkButtonB"), "false");
    EXPECT_FALSE(Button("LinkButtonA").IsActive());
    EXPECT_TRUE(Button("LinkButtonB").IsActive());
    EXPECT_EQ(PositionOfB(), kPlaceOfA);
    EXPECT_EQ(HubText("TopBar/Gems/Label"), "120");
    EXPECT_EQ(Notice(), "You received 20 gems!");
    EXPECT_TRUE(m_Hint->IsActive());

    ClearNotice();
    Return(true);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 140);
    EXPECT_EQ(Saved("LinkButtonB"), "True");
    EXPECT_FALSE(Button("LinkButtonB").IsActive());
    EXPECT_EQ(Notice(), "You received 20 gems!");
    EXPECT_FALSE(m_Hint->IsActive());

    ClearNotice();
    Return(true);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 140);
    EXPECT_EQ(Notice(), "");
}

TEST_F(MenuLinkRewardTest, AClaimedLinkOpenedAgainGrantsNothing)
{
    SetUpButtons();
    SendToHub("OnLinkRewardAButton");
    Return(true);
    ASSERT_EQ(Call_Game_GameState_get_Gems(), 120);
    // The button is hidden, but its message can still arrive (a double tap); and a new scene reads the claim.
    SendToHub("OnLinkRewardAButton");
    Return(true);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 120);
    DestroyEverything();
    MakeHub();
    Child(*m_TopBar, "LinkHint");
    SetUpButtons();
    SendToHub("OnLinkRewardAButton");
    Return(true);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 120);
    EXPECT_FALSE(Button("LinkButtonA").IsActive());
}

} // namespace
