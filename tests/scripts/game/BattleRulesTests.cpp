// The battle rules on a started game: the experience of each kill against hand-worked products of the
// damping factors, the rounding of the total, the star and reward draws against their band
// probabilities, and the stage mark check over the shipped wave table.
#include <map>

#include "RulesFixture.h"
#include "tests/support/TestFolders.h"

namespace
{

using game_test::RaisedClass;

class BattleRulesTest : public RulesTest
{
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        PutShippedTable("rewards");
        Statics_Game_RewardTable()->s_Records = nullptr;
        Statics_Game_RewardTable()->s_Instance = nullptr;
        Call_Game_BattleExpGain_Reset();
        Call_Game_RandomDropRoller_Reseed_Int32(77);
    }
    void TearDown() override
    {
        Statics_Game_RewardTable()->s_Records = nullptr;
        Statics_Game_RewardTable()->s_Instance = nullptr;
        RulesTest::TearDown();
    }
    // The experience total that makes `level` the player's level (the level table's thresholds are
    // 100 x level squared, each one completing its level).
    static void SetPlayerLevel(int32_t level)
    {
        Call_Game_GameState_set_Experience_Int64(100LL * (level - 1) * (level - 1));
    }
    static float Total() { return Statics_Game_BattleExpGain()->s_Total; }
};

TEST_F(BattleRulesTest, AKillEarnsItsAmountDampedByTheLevelGapTheStageAndHighLevels)
{
    struct Case
    {
        int32_t amount, player, enemy, tier;
        bool timer;
        float gain;
    };
    const Case cases[] = {
        {10, 25, 20, 1, false, 3.6f},         // gap 5 below level 30
        {10, 24, 20, 1, false, 6.8f},         // gap 4
        {10, 26, 20, 1, false, 0.5f},         // gap 6
        {10, 23, 20, 1, false, 10.0f},        // gap 3: no damping
        {10, 20, 40, 1, false, 10.0f},        // below the enemies: no damping however large the gap
        {10, 34, 30, 1, false, 8.8f},         // from level 30 on: gap 4
        {10, 35, 30, 1, false, 7.6f},
        {10, 36, 30, 1, false, 6.0f},
        {10, 37, 30, 1, false, 4.0f},
        {10, 38, 30, 1, false, 1.6f},
        {10, 45, 30, 1, false, 0.5f},         // gap 9 or more
        {10, 65, 60, 1, false, 10 * 0.76f * 0.5f},
        {10, 60, 60, 1, false, 5.0f},         // high levels
        {10, 70, 70, 1, false, 3.3f},
        {10, 80, 80, 1, false, 2.5f},
        {10, 90, 90, 1, false, 2.0f},
        {10, 10, 10, 2, false, 20.0f},        // tier 2 of chapter 1: the stage multiplier is 2
        {10, 10, 10, 1, true, 20.0f},         // the first entitlement doubles
        {-5, 10, 10, 1, false, 0.0f},         // a negative amount adds nothing
    };
    Call_Game_GameState_set_CurrentStage_Int32(101);
    Call_Game_GameState_set_StageTier_Int32(1);
    // Kills add up.
    SetPlayerLevel(25);
    Statics_Game_EnemyLevelState()->currentEnemyLevel = 20;
    Call_Game_BattleExpGain_AddKill_Int32(10);
    Call_Game_BattleExpGain_AddKill_Int32(10);
    EXPECT_NEAR(Total(), 7.2f, 1e-5f);
    // The entitlement, once extended, keeps running: its case comes last but one.
    for (const Case& c : cases)
    {
        Call_Game_BattleExpGain_Reset();
        SetPlayerLevel(c.player);
        Statics_Game_EnemyLevelState()->currentEnemyLevel = c.enemy;
        Call_Game_GameState_set_StageTier_Int32(c.tier);
        if (c.timer)
            Call_Game_ExpiryTimers_ExtendTimer1_Int32(1);
        Call_Game_BattleExpGain_AddKill_Int32(c.amount);
        EXPECT_NEAR(Total(), c.gain, 1e-5f) << c.amount << " at " << c.player << " against " << c.enemy;
    }
}

TEST_F(BattleRulesTest, TheTotalRoundsHalvesToEvenAndOverflowsPastTheIntRange)
{
    const std::pair<float, int32_t> cases[] = {{2.5f, 2}, {3.5f, 4}, {2.49f, 2}, {7.6f, 8}, {0.0f, 0}};
    for (const auto& [total, shown] : cases)
    {
        Statics_Game_BattleExpGain()->s_Total = total;
        EXPECT_EQ(Call_Game_BattleExpGain_GetTotal(), shown) << total;
    }
    Statics_Game_BattleExpGain()->s_Total = 2147483648.0f;
    EXPECT_EQ(RaisedClass([] { Call_Game_BattleExpGain_GetTotal(); }), "OverflowException");
    Call_Game_BattleExpGain_Reset();
    EXPECT_EQ(Call_Game_BattleExpGain_GetTotal(), 0);
}

TEST_F(BattleRulesTest, StarRanksFollowTheirPerMilleBands)
{
    // r in [0, 1000): 0-20 seven stars, then bands of 120 down to two, the rest one.
    const std::vector<double> probability = {0.379, 0.12, 0.12, 0.12, 0.12, 0.12, 0.021};
    std::vector<int64_t> counts(7, 0);
    const int draws = 100000;
    for (int i = 0; i < draws; ++i)
    {
        const int32_t stars = Call_Game_RandomDropRoller_RollStars();
        ASSERT_GE(stars, 1);
        ASSERT_LE(stars, 7);
        ++counts[stars - 1];
    }
    EXPECT_LT(ChiSquare(counts, probability), ChiSquareCritical(6));
    for (int i = 0; i < 1000; ++i)
    {
        const int32_t n = Call_Game_RandomDropRoller_Next_Int32(3);
        ASSERT_TRUE(n >= 0 && n < 3) << n;
    }
}

TEST_F(BattleRulesTest, TheRarityBandsByDraw)
{
    struct Case
    {
        int32_t draw, grade, kind;
    };
    const Case cases[] = {{0, 6, 1},      {109, 6, 1},    {110, 6, 2},    {379, 6, 2},    {380, 6, 3},   {599, 6, 3},
                          {600, 6, 1},    {709, 6, 1},    {710, 6, 2},    {979, 6, 2},    {980, 6, 3},   {1259, 6, 3},
                          {1260, 5, 1},   {1799, 5, 1},   {1800, 5, 2},   {2799, 5, 2},   {2800, 5, 3},  {3199, 5, 3},
                          {3200, 4, 1},   {4999, 4, 1},   {5000, 4, 2},   {7999, 4, 2},   {8000, 4, 3},  {9199, 4, 3},
                          {9200, 3, 1},   {36439, 3, 1},  {36440, 3, 2},  {81839, 3, 2},  {81840, 3, 3}, {99999, 3, 3}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Call_Game_RandomDropRoller_BandGrade_Int32(c.draw), c.grade) << c.draw;
        EXPECT_EQ(Call_Game_RandomDropRoller_BandKind_Int32(c.draw), c.kind) << c.draw;
    }
}

// The shipped table: reward row n holds item 5000 + n; every drawn item is a row of the player's level
// group or of every group, and the grades come up as often as their bands say.
TEST_F(BattleRulesTest, RewardDrawsKeepToThePlayersGroupAndTheBandsGrades)
{
    std::map<int32_t, std::vector<std::string>> rows; // item -> its columns
    {
        std::string text;
        ASSERT_TRUE(ReadTextFile(text, std::string(VORNA_GAME_CONTENT_DIR) + "/tables/rewards.csv"));
        size_t start = text.find('\n') + 1;
        while (start < text.size())
        {
            const size_t end = text.find('\n', start);
            std::vector<std::string> columns;
            std::string line = text.substr(start, end - start);
            for (size_t from = 0;;)
            {
                const size_t comma = line.find(',', from);
                columns.push_back(line.substr(from, comma - from));
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
            rows[std::stoi(columns[1])] = columns;
            start = end == std::string::npos ? text.size() : end + 1;
        }
    }
    ASSERT_EQ(rows.size(), 836u);
    SetPlayerLevel(6); // the level table's fourth column of level 6: group 7
    std::vector<int64_t> grades(4, 0);
    for (int i = 0; i < 20000; ++i)
    {
        const int32_t item = Call_Game_RandomDropRoller_RollRewardItem();
        ASSERT_EQ(rows.count(item), 1u) << item;
        const std::vector<std::string>& r = rows[item];
        const int32_t group = std::stoi(r[2]);
        ASSERT_TRUE(group == 0 || group == 7) << item;
        ++grades[std::stoi(r[3]) - 3];
    }
    EXPECT_LT(ChiSquare(grades, {0.908, 0.06, 0.0194, 0.0126}), ChiSquareCritical(3));
}

TEST_F(BattleRulesTest, ADrawWithNoRowOfItsBandFailsAsAnIndexOutOfTheList)
{
    PutText("tables/rewards", "id,item,group,grade,kind,stars\n1,7001,0,3,2,1\n");
    int found = 0, failed = 0;
    for (int i = 0; i < 60; ++i)
    {
        int32_t item = 0;
        const std::string raised = RaisedClass([&] { item = Call_Game_RandomDropRoller_RollRewardItem(); });
        if (raised.empty())
        {
            EXPECT_EQ(item, 7001);
            ++found;
        }
        else
        {
            EXPECT_EQ(raised, "ArgumentOutOfRangeException");
            ++failed;
        }
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(failed, 0);
}

// The shipped waves' marks of stages 101 to 105 at tier 1 are 1, 2, 3, 4 and 0; a reached mark gives its stage.
TEST_F(BattleRulesTest, TheStageMarkIsReachedByAStageBelowTheUnlockedOne)
{
    struct Case
    {
        const char* name;
        int32_t value, unlocked, intA, result;
    };
    const Case cases[] = {
        {"v 0 and w 1", 0, 101, 1, 1},
        {"nothing below 101", 3, 101, 0, -1},
        {"mark of 103", 3, 120, 0, 103},
        {"103 not yet below the unlocked 103", 3, 103, 0, -1},
        {"mark of 104 below 105", 4, 105, 0, 104},
        {"no stage has mark 9", 9, 200, 0, -1},
    };
    Call_Game_GameState_set_StageTier_Int32(1);
    for (const Case& c : cases)
    {
        Call_Game_GameState_set_ModeValueA_Int32(c.value);
        Call_Game_GameState_set_UnlockedStage_Int32(c.unlocked);
        Call_Game_GameState_set_IntA_Int32(c.intA);
        EXPECT_EQ(Call_Game_StageProgressChecks_FindStageForModeValueA(), c.result) << c.name;
        EXPECT_EQ(Call_Game_StageProgressChecks_FindStageForModeValueACopy(), c.result) << c.name;
    }
}

} // namespace
