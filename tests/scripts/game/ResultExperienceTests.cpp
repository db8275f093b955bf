// The experience part of a won battle's result on the small level table of ResultFixture.h: the new total
// saved at once, the stars of the grade, the bar's twenty ticks (one a point below 40 points, a last one
// for the remainder) with their level passes, at most one a tick, worked out by hand below; the level-up
// panel with the growth rolled once a level and the grown stats revealed; the stop at the highest level
// (no level and no growth past it); and the panel's close.
#include "ResultFixture.h"

namespace result_experience_tests
{

using game_test::Utf8;

class ResultExperienceTest : public ResultTest
{
protected:
    // The battle of the first tests: from 50 points (level 1, half of its 100) 400 are earned, which passes
    // two levels (1 at 100, 2 at 300) to 450, half into level 3.
    static constexpr int64_t kStartExperience = 50;
    static constexpr float kEarnedExperience = 400.0f;
    static constexpr int64_t kExperienceAfter = 450;
    static constexpr int32_t kLevelsPassed = 2;
    // The level and percent texts, one sample a frame while the bar runs.
    std::vector<std::string> PercentsOver(float seconds, std::vector<std::string>* levels)
    {
        std::vector<std::string> seen;
        for (int i = 0; i < static_cast<int>(seconds / kFrameSeconds + 0.5f); ++i)
        {
            Frame();
            const std::string percent = LabelText(*m_Percent);
            if (seen.empty() || seen.back() != percent)
                seen.push_back(percent);
            const std::string level = LabelText(*m_Level);
            if (levels->empty() || levels->back() != level)
                levels->push_back(level);
        }
        return seen;
    }
};

// From 50 points (level 1, half of its 100) with 400 earned: twenty ticks of 20; the bar passes level 1 at
// the tick to 110 and level 2 at the tick to 310, and ends half into level 3 (450 - 300 = 150 of 300).
TEST_F(ResultExperienceTest, TheBarFillsInTwentyTicksAndCountsEachLevelItPasses)
{
    ResultBattle();
    m_Screen->experienceAtStart = kStartExperience;
    Earned(kEarnedExperience);
    const std::vector<int32_t> before = SavedStats();
    StartWith("PlayExperienceResult", kTwoStarGrade);
    EXPECT_EQ(Call_Game_GameState_get_Experience(), kExperienceAfter) << "saved before the bar moves";
    EXPECT_TRUE(m_Stars[0]->IsActive());
    EXPECT_TRUE(m_Stars[1]->IsActive());
    EXPECT_FALSE(m_Stars[2]->IsActive());
    EXPECT_EQ(LabelText(*m_Level), "Lv. 1");
    EXPECT_EQ(LabelText(*m_Percent), "50.0%");
    EXPECT_FLOAT_EQ(BarFill(*m_Bar), 0.5f);
    EXPECT_EQ(LabelText(*m_Gold), "GOLD -");
    EXPECT_EQ(LabelText(*m_Time), "CLEAR TIME -");
    std::vector<std::string> levels{"Lv. 1"};
    RunFor(1.4f);
    EXPECT_EQ(LabelText(*m_Percent), "50.0%") << "the stars' 1.5 s first";
    const std::vector<std::string> percents = PercentsOver(2.0f, &levels);
    EXPECT_EQ(percents, (std::vector<std::string>{"50.0%", "70.0%", "90.0%", "5.0%", "15.0%", "25.0%", "35.0%", "45.0%", "55.0%", "65.0%",
                                                  "75.0%", "85.0%", "95.0%", "3.3%", "10.0%", "16.7%", "23.3%", "30.0%", "36.7%", "43.3%",
                                                  "50.0%"}));
    EXPECT_EQ(levels, (std::vector<std::string>{"Lv. 1", "Lv. 2", "Lv. 3"}));
    EXPECT_FLOAT_EQ(BarFill(*m_Bar), 0.5f);
    EXPECT_EQ(m_Screen->levelUps, kLevelsPassed);

    // The level-up: the effect, 1.5 s later the panel with the growth rolled twice (saved with the
    // experience) shown from the stats before it.
    EXPECT_FALSE(m_LevelUp->IsActive());
    RunFor(1.6f);
    EXPECT_TRUE(m_LevelUp->IsActive());
    ASSERT_NE(m_Screen->levelUpEffect, nullptr);
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(m_Screen->levelUpEffect)),
              Call_VornaEngine_GameObject_get_transform(Wrap<VornaEngine_GameObject_t>(m_Result)));
    EXPECT_EQ(LabelText(*m_StatName[0]), "Power");
    EXPECT_EQ(LabelText(*m_StatName[kStatCount - 1]), "Fortune");
    for (int i = 0; i < kStatCount; ++i)
        EXPECT_EQ(LabelText(*m_StatBefore[i]), std::to_string(before[i])) << i;
    RunFor(5.0f);
    const std::vector<int32_t> after = SavedStats();
    int grown = 0;
    for (int i = 0; i < kStatCount; ++i)
    {
        EXPECT_GE(after[i] - before[i], 0) << i;
        EXPECT_LE(after[i] - before[i], kLevelsPassed) << "two rolls grow a stat twice at most";
        grown += after[i] - before[i];
        EXPECT_EQ(LabelText(*m_StatAfter[i]), std::to_string(after[i])) << i;
        EXPECT_EQ(LabelText(*m_StatBefore[i]), std::to_string(before[i])) << i;
    }
    EXPECT_GE(grown, kLevelsPassed) << "every roll grows at least one stat";
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowBusy:True", "ShowBusy:False"}));

    // The close hides the panel and goes on with the next step.
    {
        LogCapture quiet; // the next step is another screen's part
        Start("CloseLevelUpPanel");
    }
    EXPECT_FALSE(m_LevelUp->IsActive());
}

// The growth of every level is saved with the experience that pays for it: whenever the sequence is killed,
// the save (the preferences as a restarted game reads them again) holds a level and stats that agree. From
// 50 points (level 1) 400 earned pass two levels; each level's growth adds 1 to 8 points to the stats, so a
// save at level L holds between L - 1 and 8 (L - 1) points more than the battle began with, and every
// frame's save holds the stats the sequence ends with.
TEST_F(ResultExperienceTest, AKillAtAnyTickLeavesASaveWhoseLevelAndStatsAgree)
{
    ResultBattle();
    m_Screen->experienceAtStart = kStartExperience;
    Earned(kEarnedExperience);
    const auto sum = [](const std::vector<int32_t>& stats)
    {
        int total = 0;
        for (int32_t s : stats)
            total += s;
        return total;
    };
    const int start = sum(SavedStats());
    std::vector<int> levelsSeen;
    std::vector<std::vector<int32_t>> saves;
    LogCapture quiet; // the next step is another screen's part
    StartWith("PlayExperienceResult", kTwoStarGrade);
    // The sequence: 1.5 s of stars, 1 s of ticks, 1.5 s of the effect, 1.2 s of rolls, at most 2.4 s of
    // reveals; every frame of it, and a little more.
    for (int frame = 0; frame <= 500; ++frame)
    {
        Call_Game_GameState_ReloadSavedTables();
        const int64_t saved = Call_Game_GameState_get_Experience();
        const int32_t level = Call_Game_PlayerStats_LevelFromExperience_Int64(
            zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance()), saved);
        const int grown = sum(SavedStats()) - start;
        ASSERT_GE(grown, level - 1) << "frame " << frame << ": level " << level << " without its growth";
        ASSERT_LE(grown, kStatCount * (level - 1)) << "frame " << frame << ": growth beyond level " << level;
        if (levelsSeen.empty() || levelsSeen.back() != level)
            levelsSeen.push_back(level);
        saves.push_back(SavedStats());
        Frame();
    }
    for (size_t frame = 0; frame < saves.size(); ++frame)
        ASSERT_EQ(saves[frame], saves.back()) << "frame " << frame;
    EXPECT_EQ(levelsSeen, (std::vector<int>{3})) << "the experience is saved as the sequence starts";
    EXPECT_EQ(m_Screen->levelUps, kLevelsPassed);
    EXPECT_TRUE(m_LevelUp->IsActive());
    for (int i = 0; i < kStatCount; ++i)
        EXPECT_EQ(LabelText(*m_StatAfter[i]), std::to_string(SavedStats()[i])) << i;
}

// Nothing earned and no star: the bar keeps its share, no level-up, no panel and no growth.
TEST_F(ResultExperienceTest, NothingEarnedLeavesTheBarAndTheStats)
{
    ResultBattle();
    constexpr int64_t kLevelTwoAtThreeQuarters = 250; // level 2, 150 of 200
    m_Screen->experienceAtStart = kLevelTwoAtThreeQuarters;
    const std::vector<int32_t> before = SavedStats();
    {
        LogCapture quiet;
        StartWith("PlayExperienceResult", kUnstarredGrade);
        EXPECT_EQ(LabelText(*m_Level), "Lv. 2");
        EXPECT_EQ(LabelText(*m_Percent), "75.0%");
        for (GameObject* star : m_Stars)
            EXPECT_FALSE(star->IsActive());
        RunFor(2.0f);
    }
    EXPECT_EQ(LabelText(*m_Percent), "75.0%");
    EXPECT_EQ(Call_Game_GameState_get_Experience(), kLevelTwoAtThreeQuarters);
    EXPECT_FALSE(m_LevelUp->IsActive());
    EXPECT_EQ(SavedStats(), before);
    EXPECT_TRUE(Messages().empty());
}

// 35 points tick one at a time; 1005 ticks by 50 with a last update at the full total, passing four levels.
// Without stars the first tick comes with the set-up.
TEST_F(ResultExperienceTest, SmallGainsTickByOneAndARemainderGetsALastTick)
{
    const struct
    {
        float earned;
        std::vector<std::string> percents;
        std::string level;
    } cases[] = {
        {35.0f,
         {"1.0%", "2.0%", "3.0%", "4.0%", "5.0%", "6.0%", "7.0%", "8.0%", "9.0%", "10.0%", "11.0%", "12.0%", "13.0%", "14.0%", "15.0%", "16.0%", "17.0%",
          "18.0%", "19.0%", "20.0%", "21.0%", "22.0%", "23.0%", "24.0%", "25.0%", "26.0%", "27.0%", "28.0%", "29.0%", "30.0%", "31.0%", "32.0%", "33.0%",
          "34.0%", "35.0%"},
         "Lv. 1"},
        {1005.0f,
         {"50.0%", "0.0%", "25.0%", "50.0%", "75.0%", "0.0%", "16.7%", "33.3%", "50.0%", "66.7%", "83.3%", "0.0%", "12.5%", "25.0%", "37.5%",
          "50.0%", "62.5%", "75.0%", "87.5%", "0.0%", "1.0%"},
         "Lv. 5"},
    };
    for (const auto& c : cases)
    {
        ResultBattle();
        m_Screen->experienceAtStart = 0;
        Earned(c.earned);
        std::vector<std::string> levels;
        std::vector<std::string> percents;
        {
            LogCapture quiet;
            StartWith("PlayExperienceResult", kNoStarGrade);
            percents.push_back(LabelText(*m_Percent));
            for (const std::string& p : PercentsOver(3.0f, &levels))
                if (p != percents.back())
                    percents.push_back(p);
        }
        EXPECT_EQ(percents, c.percents) << c.earned;
        EXPECT_EQ(LabelText(*m_Level), c.level) << c.earned;
        EXPECT_EQ(Call_Game_GameState_get_Experience(), static_cast<int64_t>(c.earned));
        DestroyEverything();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
}

// The bar stops at the highest level: from the highest level nothing is counted (no panel, no growth)
// although the saved total goes on; from three below it, all three levels are counted.
TEST_F(ResultExperienceTest, TheBarStopsAtTheHighestLevelAndGrowsNothingPastIt)
{
    const struct
    {
        int32_t maxLevel;
        int64_t start;
        float earned;
        std::string level;
        int32_t levelUps;
        std::string percent;
    } cases[] = {
        // Level 3 (350 of the 600 that completes it), the highest: 1350 is saved, the bar is full, shown as 0.
        {3, 350, 1000.0f, "Lv. 3", 0, "0.0%"},
        // From level 1 at 50 by steps of 100: level 2 at 150, 3 at 350, 4 at 650; then 2050 - 600 is past 400.
        {4, 50, 2000.0f, "Lv. 4", 3, "0.0%"},
        // From level 1 to the highest, 2: one level, then 1050 - 100 lies past its 200.
        {2, 50, 1000.0f, "Lv. 2", 1, "0.0%"},
    };
    for (const auto& c : cases)
    {
        Statics_Game_GameState()->MaxLevel = c.maxLevel;
        ResultBattle();
        m_Screen->experienceAtStart = c.start;
        Earned(c.earned);
        const std::vector<int32_t> before = SavedStats();
        {
            LogCapture quiet;
            StartWith("PlayExperienceResult", kNoStarGrade);
            RunFor(3.0f);
        }
        EXPECT_EQ(LabelText(*m_Level), c.level) << c.maxLevel;
        EXPECT_EQ(m_Screen->levelUps, c.levelUps) << c.maxLevel;
        EXPECT_EQ(LabelText(*m_Percent), c.percent) << c.maxLevel;
        EXPECT_EQ(Call_Game_GameState_get_Experience(), c.start + static_cast<int64_t>(c.earned));
        {
            LogCapture quiet;
            RunFor(1.6f + 0.6f * static_cast<float>(c.levelUps) + 3.0f);
        }
        EXPECT_EQ(m_LevelUp->IsActive(), c.levelUps > 0) << c.maxLevel;
        const std::vector<int32_t> after = SavedStats();
        int grown = 0;
        for (int i = 0; i < kStatCount; ++i)
            grown += after[i] - before[i];
        if (c.levelUps == 0)
            EXPECT_EQ(grown, 0) << "no growth at the highest level";
        else
        {
            EXPECT_GE(grown, c.levelUps) << c.maxLevel;
            EXPECT_LE(grown, kStatCount * c.levelUps) << c.maxLevel;
        }
        DestroyEverything();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
}

} // namespace result_experience_tests
