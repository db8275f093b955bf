// The result panel's count-ups on the virtual clock (frames of 0.02 s, so one step a frame): the clear time
// by seconds then minutes, hours dropped; the gold by its step for the amount, saved before the count and
// counted once; the experience by its last two digits then by hundreds. The texts are worked out by hand.
#include "ResultFixture.h"

namespace result_count_up_tests
{

class ResultCountUpTest : public ResultTest
{
protected:
    // The gold saved before the battle's is added.
    static constexpr int32_t kGoldBefore = 5000;
};

TEST_F(ResultCountUpTest, TheClearTimeCountsItsSecondsThenItsMinutes)
{
    const struct
    {
        float elapsed;
        std::vector<std::string> texts;
    } cases[] = {
        {0.4f, {""}},
        {61.0f, {"CLEAR TIME 1:01"}},
        {125.0f, {"CLEAR TIME 2:01", "CLEAR TIME 2:02", "CLEAR TIME 2:03", "CLEAR TIME 2:04", "CLEAR TIME 2:05", "CLEAR TIME 1:05", "CLEAR TIME 2:05"}},
        {3661.0f, {"CLEAR TIME 1:01"}}, // an hour, a minute and a second: the hour is not shown
    };
    for (const auto& c : cases)
    {
        ResultBattle();
        m_Screen->elapsedTime = c.elapsed;
        Start("CountUpClearTime");
        std::vector<std::string> texts{LabelText(*m_Time)};
        for (const std::string& t : TextsOver(*m_Time, 2.0f))
            if (t != texts.back())
                texts.push_back(t);
        EXPECT_EQ(texts, c.texts) << c.elapsed;
        DestroyEverything();
    }
}

TEST_F(ResultCountUpTest, TheGoldIsSavedFirstAndCountedByTheStepOfItsAmount)
{
    const struct
    {
        int32_t earned;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {"GOLD 0"}},
        {99, {"GOLD 5", "GOLD 10", "GOLD 15", "GOLD 20", "GOLD 25", "GOLD 30", "GOLD 35", "GOLD 40", "GOLD 45", "GOLD 50", "GOLD 55", "GOLD 60",
              "GOLD 65", "GOLD 70", "GOLD 75", "GOLD 80", "GOLD 85", "GOLD 90", "GOLD 95", "GOLD 99"}},
        {100, {"GOLD 10", "GOLD 20", "GOLD 30", "GOLD 40", "GOLD 50", "GOLD 60", "GOLD 70", "GOLD 80", "GOLD 90", "GOLD 100"}},
        {1250, {"GOLD 100", "GOLD 200", "GOLD 300", "GOLD 400", "GOLD 500", "GOLD 600", "GOLD 700", "GOLD 800", "GOLD 900", "GOLD 1,000", "GOLD 1,100",
                "GOLD 1,200", "GOLD 1,250"}},
    };
    for (const auto& c : cases)
    {
        ResultBattle();
        Call_Game_GameState_set_Gold_Int32(kGoldBefore);
        m_Screen->goldEarned = c.earned;
        Start("CountUpGoldReward");
        EXPECT_EQ(Call_Game_GameState_get_Gold(), kGoldBefore + c.earned) << "saved before the count";
        std::vector<std::string> texts{LabelText(*m_Gold)};
        for (const std::string& t : TextsOver(*m_Gold, 1.0f))
            if (t != texts.back())
                texts.push_back(t);
        EXPECT_EQ(texts, c.texts) << c.earned;
        EXPECT_EQ(m_Screen->goldEarned, 0);
        // A second count has nothing left to add.
        Start("CountUpGoldReward");
        Frame();
        EXPECT_EQ(Call_Game_GameState_get_Gold(), kGoldBefore + c.earned);
        EXPECT_EQ(LabelText(*m_Gold), "GOLD 0");
        DestroyEverything();
    }
}

// The stage's rating opens the result: its star step writes the captions with "-" placeholders, and the
// counts that follow must end on their numbers, also those whole in their first step (a clear of one second,
// one of whole minutes, no gold).
TEST_F(ResultCountUpTest, TheRatedResultEndsOnTheCountedTimeAndGoldNotOnThePlaceholder)
{
    const struct
    {
        float elapsed;
        int32_t earned;
        const char* time;
        const char* gold;
    } cases[] = {
        {1.5f, 0, "CLEAR TIME 0:01", "GOLD 0"},
        {60.5f, 0, "CLEAR TIME 1:00", "GOLD 0"},
        {95.0f, 40, "CLEAR TIME 1:35", "GOLD 40"},
    };
    for (const auto& c : cases)
    {
        ResultBattle();
        m_Screen->elapsedTime = c.elapsed;
        m_Screen->goldEarned = c.earned;
        Start("ShowStageRating");
        RunFor(4.0f);
        EXPECT_EQ(LabelText(*m_Time), c.time) << c.elapsed;
        EXPECT_EQ(LabelText(*m_Gold), c.gold) << c.elapsed;
        DestroyEverything();
    }
}

TEST_F(ResultCountUpTest, TheExperienceCountsItsLastTwoDigitsThenItsHundreds)
{
    std::vector<std::string> to50;
    for (int i = 1; i <= 50; ++i)
        to50.push_back("EXP " + std::to_string(i));
    std::vector<std::string> exp250 = to50;
    exp250.push_back("EXP 150");
    exp250.push_back("EXP 250");
    std::vector<std::string> exp40(to50.begin(), to50.begin() + 40);
    const struct
    {
        float earned;
        std::vector<std::string> texts;
    } cases[] = {
        {250.0f, exp250},
        {40.0f, exp40},
        {1200.0f, {"EXP 100", "EXP 200", "EXP 300", "EXP 400", "EXP 500", "EXP 600", "EXP 700", "EXP 800", "EXP 900", "EXP 1,000", "EXP 1,100", "EXP 1,200"}},
    };
    for (const auto& c : cases)
    {
        ResultBattle();
        Earned(c.earned);
        Start("CountUpExperienceReward");
        std::vector<std::string> texts{LabelText(*m_Experience)};
        for (const std::string& t : TextsOver(*m_Experience, 2.0f))
            if (t != texts.back())
                texts.push_back(t);
        EXPECT_EQ(texts, c.texts) << c.earned;
        DestroyEverything();
    }
}

} // namespace result_count_up_tests
