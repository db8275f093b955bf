// The hub menu's timed event windows: the window by the game clock's hour (minute 59 keeps the last one),
// the claim stamp of today's window greying the button, the two popups and their reward values, the
// once-a-second check as the game clock moves, mode 1 hiding the button, the play button's event stage
// and the hub's start taking it back out of the story's current stage, the test button's steps through
// the open windows, and the event window a hub reached through an event battle's "Events" exit opens by itself.
#include <string>
#include <vector>

#include "MenuFixture.h"

namespace
{

class MenuEventWindowTest : public MenuHubTest
{
protected:
    void TearDown() override
    {
        // The class-wide values these tests set go back to a new process's: no event mode, window 0, the
        // game clock on the device's.
        Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.EventClaimStamp"));
        Call_Game_GameState_set_ModeSlot_Int32(0);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_IntB_Int32(0);
        Call_Game_GameState_set_EventWindowOnArrival_Boolean(false);
        Clock()->Offset = 0;
        MenuHubTest::TearDown();
    }
    static System_DateTime_t At(int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second = 30)
    {
        System_DateTime_t date{};
        Call_System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&date, 2027, month, day, hour, minute, second);
        return date;
    }
    // The game clock set to today's date at that time (the device clock less the offset); the clock's own
    // start, which measures its offset, has run first.
    void GameClockAt(int32_t hour, int32_t minute)
    {
        Frame();
        System_DateTime_t now = Call_System_DateTime_get_Now();
        System_DateTime_t target{};
        Call_System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&target, Call_System_DateTime_get_Year(&now),
                                                                      Call_System_DateTime_get_Month(&now),
                                                                      Call_System_DateTime_get_Day(&now), hour, minute, 30);
        Clock()->Offset = (Ticks(now) - Ticks(target)) / 10000000LL;
    }
    void Check(System_DateTime_t now) { Call_Game_MenuScreenControllerB_CheckEventWindow_System_DateTime(m_Hub, now); }
    static void Stamp(const char* text)
    {
        Call_VornaEngine_PlayerPrefs_SetString_String_String(game_test::S("battle.EventClaimStamp"), game_test::S(text));
    }
    static std::string Colour(void* widget)
    {
        const VornaEngine_Color_t c = Call_Game_Widget_get_color(reinterpret_cast<Game_Widget_t*>(widget));
        return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " + std::to_string(c.a);
    }
    bool ButtonRed() { return Colour(m_Hub->eventButtonLabel) == Colour(m_Hub->eventButtonSprite) && Colour(m_Hub->eventButtonLabel) == "1.000000 0.000000 0.000000 1.000000"; }
    bool ButtonGrey() { return Colour(m_Hub->eventButtonLabel) == Colour(m_Hub->eventButtonSprite) && Colour(m_Hub->eventButtonLabel) == "0.500000 0.500000 0.500000 1.000000"; }
    void StartWithLabels()
    {
        StartHub();
        Call_Game_MenuScreenControllerB_FindEventLabels(m_Hub);
        Call_Game_MenuScreenControllerB_ApplyEventTexts(m_Hub);
    }
    void SendToHubObject(const char* message) { Send(*m_HubOwner, message); }
    void RunFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Frame();
    }
};

TEST_F(MenuEventWindowTest, TheWindowFollowsTheHourAndMinuteFiftyNineKeepsTheLastOne)
{
    StartHub();
    struct Case
    {
        int32_t hour;
        int32_t minute;
        int32_t window;
        bool open;
    };
    // In this order: each minute 59 keeps what the row before set.
    const Case cases[] = {
        {6, 58, 0, false}, {7, 0, 1, true},   {8, 59, 1, true},   {9, 0, 2, false},  {12, 0, 3, true},  {14, 0, 4, false},
        {19, 30, 5, true}, {19, 59, 5, true}, {6, 59, 5, true},   {20, 0, 6, false}, {21, 59, 6, false}, {22, 0, 7, true},
        {23, 58, 7, true}, {0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        Check(At(5, 17, c.hour, c.minute));
        EXPECT_EQ(Call_Game_GameState_get_IntB(), c.window) << c.hour << ":" << c.minute;
        EXPECT_EQ(m_Hub->eventWindowOpen, c.open) << c.hour << ":" << c.minute;
    }
}

TEST_F(MenuEventWindowTest, TodaysClaimStampGreysTheButtonAndOpensTheClosedPopup)
{
    StartWithLabels();
    // 3 March, window 5: "3", "3" and "5".
    Stamp("335");
    Check(At(3, 3, 19, 10));
    EXPECT_TRUE(m_Hub->eventClaimedInWindow);
    Call_Game_MenuScreenControllerB_ShowEventBadge_Boolean(m_Hub, m_Hub->eventWindowOpen);
    EXPECT_FALSE(MenuAt("EventButton/Marker").IsActive());
    EXPECT_TRUE(ButtonGrey());
    SendToHubObject("OnEventButton");
    EXPECT_TRUE(PopupAt("EventClosedPopup").IsActive());
    EXPECT_FALSE(PopupAt("EventPopup").IsActive());
    EXPECT_EQ(PopupLabel("EventClosedPopup/Message"), "The next event opens at 22:00");
    // The same stamp another day, or another window, does not match; once set, the flag stays.
    DestroyEverything();
    StartWithLabels();
    Check(At(3, 4, 19, 10));
    Check(At(3, 3, 12, 10));
    EXPECT_FALSE(m_Hub->eventClaimedInWindow);
    Call_Game_MenuScreenControllerB_ShowEventBadge_Boolean(m_Hub, m_Hub->eventWindowOpen);
    EXPECT_TRUE(MenuAt("EventButton/Marker").IsActive());
    EXPECT_TRUE(ButtonRed());
}

TEST_F(MenuEventWindowTest, AnOpenWindowShowsTheEventPopupWithItsRewardValues)
{
    struct Case
    {
        int32_t hour;
        const char* values[3];
    };
    const Case cases[] = {{7, {"x1", "x10000", "x1"}}, {18, {"x1", "x10000", "x1"}}, {23, {"x2", "x10000", "x1"}}};
    for (const Case& c : cases)
    {
        DestroyEverything();
        StartWithLabels();
        Check(At(6, 1, c.hour, 5));
        SendToHubObject("OnEventButton");
        EXPECT_TRUE(PopupAt("EventPopup").IsActive()) << c.hour;
        EXPECT_FALSE(PopupAt("EventClosedPopup").IsActive()) << c.hour;
        EXPECT_EQ(PopupLabel("EventPopup/Reward1/Value"), c.values[0]) << c.hour;
        EXPECT_EQ(PopupLabel("EventPopup/Reward2/Value"), c.values[1]) << c.hour;
        EXPECT_EQ(PopupLabel("EventPopup/Reward3/Value"), c.values[2]) << c.hour;
        EXPECT_EQ(PopupLabel("EventPopup/PlayButton/Label"), "PLAY");
        EXPECT_EQ(MenuLabel("EventButton/Label"), "EVENT");
        SendToHubObject("OnEventPopupClose");
        EXPECT_FALSE(PopupAt("EventPopup").IsActive()) << c.hour;
    }
}

TEST_F(MenuEventWindowTest, TheCheckFollowsTheGameClockOnceASecond)
{
    GameClockAt(6, 58);
    StartHub();
    EXPECT_EQ(Call_Game_GameState_get_IntB(), 0);
    EXPECT_FALSE(m_Hub->eventWindowOpen);
    EXPECT_FALSE(MenuAt("EventButton/Marker").IsActive());
    GameClockAt(7, 0);
    Frame();
    EXPECT_EQ(Call_Game_GameState_get_IntB(), 0) << "checked only once a second";
    RunFrames(90);
    EXPECT_EQ(Call_Game_GameState_get_IntB(), 1);
    EXPECT_TRUE(m_Hub->eventWindowOpen);
    EXPECT_TRUE(MenuAt("EventButton/Marker").IsActive());
    EXPECT_TRUE(ButtonRed());
    GameClockAt(9, 0);
    RunFrames(90);
    EXPECT_EQ(Call_Game_GameState_get_IntB(), 2);
    EXPECT_FALSE(m_Hub->eventWindowOpen);
    EXPECT_FALSE(MenuAt("EventButton/Marker").IsActive());
    EXPECT_TRUE(ButtonGrey());
}

TEST_F(MenuEventWindowTest, InModeOneTheButtonIsHiddenButTheWindowIsStillWritten)
{
    Call_Game_GameState_set_ModeSlot_Int32(1);
    GameClockAt(12, 20);
    StartHub();
    EXPECT_FALSE(MenuAt("EventButton").IsActive());
    RunFrames(90);
    EXPECT_EQ(Call_Game_GameState_get_IntB(), 3);
}

TEST_F(MenuEventWindowTest, ThePlayButtonStartsTheWindowsStageInEventMode)
{
    struct Case
    {
        int32_t window;
        int32_t stage;
    };
    const Case cases[] = {{1, 20001}, {3, 20002}, {5, 20003}, {7, 20004}, {0, 105}, {2, 105}, {4, 105}, {6, 105}};
    for (const Case& c : cases)
    {
        DestroyEverything();
        StartHub();
        Call_Game_GameState_set_CurrentStage_Int32(105);
        Call_Game_GameState_set_FlagB_Boolean(false);
        Call_Game_GameState_set_IntB_Int32(c.window);
        FlowScenes::Requested().clear();
        SendToHubObject("OnEventPlayButton");
        EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), c.stage) << c.window;
        EXPECT_TRUE(Call_Game_GameState_get_FlagB()) << c.window;
        EXPECT_EQ(game_test::Utf8(Call_Game_GameState_get_NextScene()), "Battle") << c.window;
        EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"BattleLoading"}) << c.window;
    }
}

// The play button's event stage stays in the save after the event (and after the game is closed during it);
// the hub's start puts the story's frontier back as the current stage, while a story stage chosen behind the
// frontier stays chosen. The frontier is stage 104 here, so the expectations differ from both the saved value
// and the stage the story starts on.
TEST_F(MenuEventWindowTest, TheHubsStartTurnsAnEventStageBackToTheStorysFrontier)
{
    struct Case
    {
        int32_t saved;
        int32_t atTheHub;
    };
    const Case cases[] = {{20001, 104}, {20002, 104}, {20003, 104}, {20004, 104}, {103, 103}, {104, 104}};
    for (const Case& c : cases)
    {
        DestroyEverything();
        Call_Game_GameState_set_UnlockedStage_Int32(104);
        Call_Game_GameState_set_CurrentStage_Int32(c.saved);
        GameClockAt(12, 20);
        StartHub();
        EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), c.atTheHub) << c.saved;
        EXPECT_EQ(Call_Game_GameState_get_UnlockedStage(), 104) << c.saved;
    }
    // Entering the event again writes the window's stage for its battle.
    SendToHubObject("OnEventPlayButton");
    EXPECT_EQ(Call_Game_GameState_get_CurrentStage(), 20002);
}

TEST_F(MenuEventWindowTest, TheTestButtonStepsThroughTheOpenWindowsThenBack)
{
    GameClockAt(10, 15);
    StartHub();
    ASSERT_EQ(Call_Game_GameState_get_IntB(), 2);
    LogCapture log;
    const int32_t windows[4] = {1, 3, 5, 7};
    for (int press = 0; press < 4; ++press)
    {
        SendToHubObject("OnEventTestButton");
        EXPECT_EQ(Call_Game_GameState_get_IntB(), windows[press]);
        EXPECT_TRUE(m_Hub->eventWindowOpen);
        EXPECT_TRUE(MenuAt("EventButton/Marker").IsActive());
        EXPECT_EQ(MenuLabel("EventTestLabel"), "Event test " + std::to_string(press + 1));
        EXPECT_TRUE(log.Contains("MenuScreen: event window " + std::to_string(windows[press])));
    }
    SendToHubObject("OnEventTestButton");
    EXPECT_EQ(Call_Game_GameState_get_IntB(), 2);
    EXPECT_FALSE(m_Hub->eventWindowOpen);
    EXPECT_FALSE(MenuAt("EventButton/Marker").IsActive());
    EXPECT_EQ(MenuLabel("EventTestLabel"), "Event test off");
    EXPECT_EQ(m_Hub->eventTestCounter, -1);
    // The per-second check stays stopped: an open hour changes nothing.
    GameClockAt(12, 30);
    RunFrames(90);
    EXPECT_EQ(Call_Game_GameState_get_IntB(), 2);
    EXPECT_FALSE(m_Hub->eventWindowOpen);
}

// The hub reached through an event battle's "Events" exit opens the popup the event button opens, at the
// plain entrance's end (1.5 s), when the menu takes taps, and not before: the open one in an unclaimed open
// window, the closed one (when the next window opens) once the window's reward is claimed, as it is after
// every event battle. Without the wish, or in mode 1 (no event button), nothing opens. The wish is taken at
// the start: the next hub opens nothing.
TEST_F(MenuEventWindowTest, AHubReachedThroughTheEventsExitOpensTheEventWindowOnceItTakesTaps)
{
    struct Case
    {
        const char* name;
        bool wish;
        int32_t mode;
        const char* stamp;
        bool open;
        bool closed;
    };
    const Case cases[] = {
        {"open window", true, 0, "", true, false},
        {"claimed window", true, 0, "TODAY", false, true},
        {"no wish", false, 0, "", false, false},
        {"mode 1", true, 1, "", false, false},
    };
    for (const Case& c : cases)
    {
        DestroyEverything();
        Call_Game_GameState_set_IntA_Int32(1);
        Call_Game_GameState_set_ModeValueA_Int32(1);
        Call_Game_GameState_set_ModeSlot_Int32(c.mode);
        GameClockAt(12, 20);
        System_DateTime_t now = Call_Game_ClockService_get_Now(Clock());
        const std::string today = std::to_string(Call_System_DateTime_get_Month(&now)) +
                                  std::to_string(Call_System_DateTime_get_Day(&now)) + "3";
        Stamp(std::string(c.stamp) == "TODAY" ? today.c_str() : "");
        Call_Game_GameState_set_EventWindowOnArrival_Boolean(c.wish);
        StartWithLabels();
        EXPECT_FALSE(Call_Game_GameState_get_EventWindowOnArrival()) << c.name;
        const double start = Elapsed();
        RunUntil(start + 1.3);
        EXPECT_FALSE(MenuInput()) << c.name;
        EXPECT_FALSE(PopupAt("EventPopup").IsActive()) << c.name;
        EXPECT_FALSE(PopupAt("EventClosedPopup").IsActive()) << c.name;
        RunUntil(start + 1.7);
        EXPECT_TRUE(MenuInput()) << c.name;
        EXPECT_EQ(PopupAt("EventPopup").IsActive(), c.open) << c.name;
        EXPECT_EQ(PopupAt("EventClosedPopup").IsActive(), c.closed) << c.name;
        if (c.open)
            EXPECT_EQ(PopupLabel("EventPopup/Reward1/Value"), "x1") << c.name;
        if (c.closed)
            EXPECT_EQ(PopupLabel("EventClosedPopup/Message"), "The next event opens at 18:00") << c.name;
        // It stays until answered.
        RunFor(3.0);
        EXPECT_EQ(PopupAt("EventPopup").IsActive(), c.open) << c.name;
        EXPECT_EQ(PopupAt("EventClosedPopup").IsActive(), c.closed) << c.name;
    }
    // The next arrival, without the exit, opens nothing.
    Call_Game_GameState_set_ModeSlot_Int32(0);
    DestroyEverything();
    Call_Game_GameState_set_IntA_Int32(1);
    Call_Game_GameState_set_ModeValueA_Int32(1);
    Call_Game_GameState_set_EventWindowOnArrival_Boolean(true);
    StartWithLabels();
    RunFor(1.7);
    ASSERT_TRUE(PopupAt("EventPopup").IsActive());
    SendToHubObject("OnEventPopupClose");
    DestroyEverything();
    StartWithLabels();
    RunFor(2.0);
    EXPECT_FALSE(PopupAt("EventPopup").IsActive());
    EXPECT_FALSE(PopupAt("EventClosedPopup").IsActive());
}

// The story entrance opens it as the stage panel comes in and the menu takes taps (1 s), before the story's
// first line.
TEST_F(MenuEventWindowTest, TheStoryEntranceOpensTheEventWindowWhenTheMenuTakesTaps)
{
    FirstStory();
    Call_Game_GameState_set_IntA_Int32(0);
    GameClockAt(12, 20);
    Call_Game_GameState_set_EventWindowOnArrival_Boolean(true);
    StartWithLabels();
    ASSERT_EQ(m_Hub->suggestedStage, 1);
    const double start = Elapsed();
    RunUntil(start + 0.9);
    EXPECT_FALSE(PopupAt("EventPopup").IsActive());
    RunUntil(start + 1.2);
    EXPECT_TRUE(MenuInput());
    EXPECT_TRUE(PopupAt("EventPopup").IsActive());
    EXPECT_FALSE(MenuAt("StagePanel/Dialog").IsSelfActive());
}

} // namespace
