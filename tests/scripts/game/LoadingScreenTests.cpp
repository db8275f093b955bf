// The loading screen: its tips' timeline without taps (fades, the next-tip control, the end and the menu
// scene's load), a tap that ends the tips early or on the last tip, the skip control, and the tip picture's
// name of a two-digit tip.
#include "MenuScreenFixture.h"

namespace loading_screen_tests
{

class LoadingScreenTest : public MenuScreenTest
{
protected:
    // Frames until the next-tip control shows (at most `bound` seconds).
    void RunUntilControlShows(double bound)
    {
        const double end = Elapsed() + bound;
        while (!m_NextControl->IsSelfActive() && Elapsed() < end)
            Frame();
        ASSERT_TRUE(m_NextControl->IsSelfActive());
    }
    static std::string TipKeyText(int n) { return Localised("loading.tip" + std::to_string(n)); }
};

// The timeline of the four default tips from the start of the main sequence: the control shows at 1.5 s;
// tips 2, 3 and 4 are set 4 s after it showed plus a 0.8 s fade-out (6.3, 12.1, 17.9 s), the control shows
// again a second after each; the end is marked 4 s after the last showing (22.9 s) and the menu scene is asked
// for after one poll of up to 0.2 s and the 1-second fade (about 24.1 s). Checks sit 0.3 s or more away from
// each event, wider than the frames' rounding of the waits.
TEST_F(LoadingScreenTest, FourTipsCycleThenTheMenuSceneLoads)
{
    Game_LoadingScreen_t* screen = MakeLoadingScreen();
    // Wake-up: the label transparent and the control hidden.
    EXPECT_FLOAT_EQ(TipAlpha(), 0.0f);
    EXPECT_FALSE(m_NextControl->IsSelfActive());
    struct Check
    {
        double at;
        int tip;
        bool control;
        bool done;
    };
    const Check checks[] = {
        {0.3, 1, false, false},  {1.2, 1, false, false},  {1.8, 1, true, false},   {5.2, 1, true, false},
        {5.9, 1, false, false},  {6.7, 2, false, false},  {7.7, 2, true, false},   {11.8, 2, false, false},
        {12.5, 3, false, false}, {13.5, 3, true, false},  {18.3, 4, false, false}, {19.3, 4, true, false},
        {22.5, 4, true, false},  {23.3, 4, false, true},
    };
    for (const Check& c : checks)
    {
        RunUntil(c.at);
        EXPECT_EQ(TipText(), TipKeyText(c.tip)) << c.at;
        EXPECT_EQ(TipSprite(), "tip_" + std::to_string(c.tip)) << c.at;
        EXPECT_EQ(m_NextControl->IsSelfActive(), c.control) << c.at;
        EXPECT_EQ(screen->done, c.done) << c.at;
        EXPECT_TRUE(FlowScenes::Requested().empty()) << c.at;
    }
    // After the last tip the counter stands one past the count; the last tip stays shown.
    EXPECT_EQ(screen->tipNumber, 5);
    EXPECT_NE(TipText(), "");
    RunUntil(23.8);
    EXPECT_TRUE(FlowScenes::Requested().empty());
    RunUntil(24.6);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});
    EXPECT_FLOAT_EQ(TipAlpha(), 0.0f);
    EXPECT_EQ(m_Sounds.Plays("button_click"), 0);
}

// The fades of tip 1: in from 0.5 s over 2 s to alpha 1, out from 5.5 s over 0.8 s.
TEST_F(LoadingScreenTest, TheTipFadesInAndOut)
{
    MakeLoadingScreen();
    RunUntil(0.4);
    EXPECT_FLOAT_EQ(TipAlpha(), 0.0f);
    RunUntil(1.5);
    EXPECT_GT(TipAlpha(), 0.2f);
    EXPECT_LT(TipAlpha(), 0.8f);
    RunUntil(5.0);
    EXPECT_FLOAT_EQ(TipAlpha(), 1.0f);
    RunUntil(6.0);
    EXPECT_LT(TipAlpha(), 0.8f);
}

// With one tip a tap ends the tips at once (the tap itself fades nothing); the main sequence fades the
// label out within a poll and asks for the menu scene a second later. Without the tap the end comes 4 s
// after the control showed.
TEST_F(LoadingScreenTest, OneTipEndsByATapOrAfterFourSeconds)
{
    Game_LoadingScreen_t* screen = MakeLoadingScreen(1);
    RunUntil(3.0);
    ASSERT_TRUE(m_NextControl->IsSelfActive());
    Send(*m_LoadingOwner, "NextTip");
    EXPECT_TRUE(screen->done);
    EXPECT_EQ(screen->tipNumber, 2);
    EXPECT_FALSE(m_NextControl->IsSelfActive());
    EXPECT_FLOAT_EQ(TipAlpha(), 1.0f);
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);
    RunFor(0.4);
    EXPECT_LT(TipAlpha(), 1.0f);
    RunUntil(3.9);
    EXPECT_TRUE(FlowScenes::Requested().empty());
    RunUntil(4.5);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});

    DestroyEverything();
    FlowScenes::Requested().clear();
    m_Start = Call_VornaEngine_Time_get_time();
    screen = MakeLoadingScreen(1);
    RunUntil(5.2);
    EXPECT_FALSE(screen->done);
    RunUntil(5.8);
    EXPECT_TRUE(screen->done);
    EXPECT_EQ(TipText(), TipKeyText(1));
}

// A tap on the last of two tips marks the end without a fade of its own.
TEST_F(LoadingScreenTest, ATapOnTheLastTipEndsWithoutItsOwnFade)
{
    Game_LoadingScreen_t* screen = MakeLoadingScreen(2);
    RunUntilControlShows(2.0);
    Send(*m_LoadingOwner, "NextTip");
    EXPECT_FALSE(screen->done);
    RunUntilControlShows(2.5);
    EXPECT_EQ(TipText(), TipKeyText(2));
    RunFor(0.5);
    const float shown = TipAlpha();
    Send(*m_LoadingOwner, "NextTip");
    EXPECT_TRUE(screen->done);
    EXPECT_FLOAT_EQ(TipAlpha(), shown);
    EXPECT_EQ(TipText(), TipKeyText(2));
    RunFor(1.5);
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});
}

// The skip control asks for the menu scene at once, during the first fade; the tips go on meanwhile.
TEST_F(LoadingScreenTest, SkipAsksForTheMenuSceneAtOnceAndStopsNothing)
{
    MakeLoadingScreen();
    RunUntil(1.0);
    Send(*m_LoadingOwner, "Skip");
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);
    RunUntil(6.7);
    EXPECT_EQ(TipText(), TipKeyText(2));
}

// Taps step through ten tips; the tenth picture's name ends in the two digits 1 and 0.
TEST_F(LoadingScreenTest, TheTenthTipPictureHasTwoDigits)
{
    MakeLoadingScreen(10);
    for (int tip = 2; tip <= 10; ++tip)
    {
        RunUntilControlShows(3.0);
        Send(*m_LoadingOwner, "NextTip");
        RunFor(0.9);
        EXPECT_EQ(TipSprite(), "tip_" + std::to_string(tip));
    }
    EXPECT_EQ(TipSprite(), "tip_10");
}

} // namespace loading_screen_tests
