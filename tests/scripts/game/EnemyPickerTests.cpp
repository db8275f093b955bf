// EnemyPicker on a started game with wave rows of the tests' own: the boss's place in the last wave for
// every slot count from 1 to 10, the fill in candidate order, the filled count between the row's bounds,
// the pool mode's permutation, ids at the threshold, missing rows, and the same waves from the same seeds.
#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "RulesFixture.h"
#include "scripts/game/tables/TableSupport.h"

namespace
{

class EnemyPickerTest : public RulesTest
{
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        Call_Game_GameState_set_StageTier_Int32(1);
        Seed(20261218);
    }
    static void Seed(int32_t seed)
    {
        Call_Game_EnemyPicker_Reseed_Int32(seed);
        Call_VornaEngine_Random_set_seed_Int32(seed + 1);
    }
    // A wave row of the tests' stage 900 (key 9001 at tier 1), or under its own key for the pool mode.
    static void AddWave(int32_t key, int32_t slots, int32_t minEnemies, int32_t maxEnemies, std::vector<int32_t> ids)
    {
        Game_WaveRecord_t row{};
        Call_Game_WaveRecord_Reset(&row);
        row.StageKey = key;
        row.WaveCount = 3;
        row.SlotCount = slots;
        row.MinEnemies = minEnemies;
        row.MaxEnemies = maxEnemies;
        ids.resize(10, 0);
        for (int32_t i = 0; i < 10; ++i)
            game::tables::IntElements(row.EnemyIds)[i] = ids[static_cast<size_t>(i)];
        Call_Game_WaveTable_get_Instance();
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_Remove_TKey(Statics_Game_WaveTable()->s_Records, key);
        Call_Game_WaveTable_Add_Int32_Game_WaveRecord(key, row);
    }
    static void SetPoolIds(const std::vector<int32_t>& ids)
    {
        Game_EnemyPoolRecord_t pool{};
        Call_Game_EnemyPoolRecord_Reset(&pool);
        pool.PoolId = 1;
        for (size_t i = 0; i < ids.size(); ++i)
            game::tables::IntElements(pool.PoolEnemyIds)[i] = ids[i];
        Call_Game_EnemyPoolTable_get_Instance();
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_Remove_TKey(Statics_Game_EnemyPoolTable()->s_Records, 1);
        Call_Game_EnemyPoolTable_Add_Int32_Game_EnemyPoolRecord(1, pool);
    }
    static std::vector<int32_t> Ints(zentu::vm::ManagedArray* array)
    {
        std::vector<int32_t> values;
        for (uint64_t i = 0; i < array->length; ++i)
            values.push_back(game::tables::IntElements(array)[i]);
        return values;
    }
    static std::vector<int32_t> Pick(int32_t stage, bool lastWave, bool modeB = false)
    {
        return Ints(Call_Game_EnemyPicker_Pick_Int32_Boolean_Int32_Boolean(stage, lastWave, 0, modeB));
    }
    static int32_t Filled(const std::vector<int32_t>& wave)
    {
        return static_cast<int32_t>(std::count_if(wave.begin(), wave.end(), [](int32_t id) { return id != 0; }));
    }
};

// The last wave of a stage with one regular candidate (5) and a boss (1200), every slot filled: the boss
// second to last, slots 0, count - 3 and count - 1 empty, whatever the shuffle did; a wave of one or two
// slots still holds the boss.
TEST_F(EnemyPickerTest, TheBossTakesItsSlotInLastWavesOfOneToTenSlots)
{
    const std::vector<std::vector<int32_t>> expected = {
        {1200},
        {1200, 0},
        {0, 1200, 0},
        {0, 0, 1200, 0},
        {0, 5, 0, 1200, 0},
        {0, 5, 5, 0, 1200, 0},
        {0, 5, 5, 5, 0, 1200, 0},
        {0, 5, 5, 5, 5, 0, 1200, 0},
        {0, 5, 5, 5, 5, 5, 0, 1200, 0},
        {0, 5, 5, 5, 5, 5, 5, 0, 1200, 0},
    };
    for (int32_t seed : {1, 2, 3})
    {
        Seed(seed);
        for (int32_t count = 1; count <= 10; ++count)
        {
            AddWave(9001, count, count, count, {5, 0, 0, 0, 0, 0, 0, 0, 0, 1200});
            EXPECT_EQ(Pick(900, true), expected[static_cast<size_t>(count - 1)]) << count << " slots, seed " << seed;
        }
    }
    // No regular enemy asked for: the boss alone.
    AddWave(9001, 5, 0, 0, {5, 1200});
    EXPECT_EQ(Pick(900, true), (std::vector<int32_t>{0, 0, 0, 1200, 0}));
}

TEST_F(EnemyPickerTest, ABossCandidateIsIgnoredBeforeTheLastWave)
{
    AddWave(9001, 4, 4, 4, {5, 1200});
    EXPECT_EQ(Pick(900, false), (std::vector<int32_t>{5, 5, 5, 5}));
}

// The boss is the last candidate above the threshold; an id of exactly 1000 is neither drawn nor a boss.
TEST_F(EnemyPickerTest, TheBossIsTheLastCandidateAboveTheThresholdAndAThousandIsNeither)
{
    AddWave(9001, 5, 5, 5, {1500, 3, 2500, 4});
    for (int32_t seed : {4, 5, 6, 7})
    {
        Seed(seed);
        const std::vector<int32_t> wave = Pick(900, true);
        ASSERT_EQ(wave.size(), 5u);
        EXPECT_EQ(wave[0], 0);
        EXPECT_TRUE(wave[1] == 3 || wave[1] == 4) << wave[1];
        EXPECT_EQ(wave[2], 0);
        EXPECT_EQ(wave[3], 2500);
        EXPECT_EQ(wave[4], 0);
    }
    AddWave(9001, 3, 3, 3, {1000, 7, 1000});
    EXPECT_EQ(Pick(900, true), (std::vector<int32_t>{7, 7, 7}));
}

// Filled slots take the regular candidates in column order, again from the first when they run out; the
// shuffle moves them but keeps what they are.
TEST_F(EnemyPickerTest, SlotsAreFilledInCandidateOrderAndThenShuffled)
{
    AddWave(9001, 5, 5, 5, {3, 0, 4, 0, 0, 0, 0, 0, 0, 0});
    std::set<std::vector<int32_t>> orders;
    for (int32_t i = 0; i < 30; ++i)
    {
        std::vector<int32_t> wave = Pick(900, false);
        orders.insert(wave);
        std::sort(wave.begin(), wave.end());
        EXPECT_EQ(wave, (std::vector<int32_t>{3, 3, 3, 4, 4}));
    }
    EXPECT_GT(orders.size(), 1u);
}

// The filled count lies between the row's minimum and maximum, both reached.
TEST_F(EnemyPickerTest, TheFilledCountLiesBetweenTheRowsBoundsBothIncluded)
{
    AddWave(9001, 6, 1, 3, {8});
    std::set<int32_t> counts;
    for (int32_t i = 0; i < 200; ++i)
    {
        const std::vector<int32_t> wave = Pick(900, false);
        ASSERT_EQ(wave.size(), 6u);
        const int32_t filled = Filled(wave);
        EXPECT_GE(filled, 1);
        EXPECT_LE(filled, 3);
        for (int32_t id : wave)
            EXPECT_TRUE(id == 0 || id == 8);
        counts.insert(filled);
    }
    EXPECT_EQ(counts, (std::set<int32_t>{1, 2, 3}));
}

// The pool mode reads the wave row under the key it is given and draws from the enemy pool's first row:
// the regular ids (5 and 7 of 5, 1000, 0, 7, 1200, -3) in a random order, cycled, without a shuffle
// after and without a boss.
TEST_F(EnemyPickerTest, ThePoolModeCyclesAPermutationOfThePoolsRegularIds)
{
    SetPoolIds({5, 1000, 0, 7, 1200, -3});
    AddWave(77771, 4, 3, 3, {});
    std::set<int32_t> firsts;
    for (int32_t i = 0; i < 40; ++i)
    {
        const std::vector<int32_t> wave = Pick(77771, true, true);
        ASSERT_EQ(wave.size(), 4u);
        EXPECT_EQ(std::set<int32_t>({wave[0], wave[1]}), (std::set<int32_t>{5, 7}));
        EXPECT_EQ(wave[2], wave[0]);
        EXPECT_EQ(wave[3], 0);
        firsts.insert(wave[0]);
    }
    EXPECT_EQ(firsts.size(), 2u);
}

TEST_F(EnemyPickerTest, AMissingRowGivesAnEmptyWaveAndARowWithoutRegularEnemiesEmptySlots)
{
    EXPECT_TRUE(Pick(901, true).empty());
    EXPECT_TRUE(Pick(77772, true, true).empty());
    AddWave(9001, 4, 2, 2, {1000, 1300});
    EXPECT_EQ(Filled(Pick(900, false)), 0);
    SetPoolIds({1000, 0, 2000});
    AddWave(77771, 3, 2, 2, {});
    EXPECT_EQ(Pick(77771, false, true), (std::vector<int32_t>{0, 0, 0}));
}

// Seeded alike, a stage's waves come out alike.
TEST_F(EnemyPickerTest, TheSameSeedsGiveTheSameWaves)
{
    AddWave(9001, 8, 2, 7, {2, 3, 4, 0, 6, 0, 0, 0, 0, 1400});
    SetPoolIds({11, 12, 13, 14, 15});
    AddWave(77771, 6, 2, 6, {});
    auto battle = [] {
        std::vector<std::vector<int32_t>> waves;
        for (int32_t wave = 0; wave < 5; ++wave)
            waves.push_back(Pick(900, wave == 4));
        for (int32_t wave = 0; wave < 3; ++wave)
            waves.push_back(Pick(77771, false, true));
        waves.push_back(Ints(Call_Game_EnemyPicker_MakePermutation_Int32(9)));
        return waves;
    };
    Seed(99);
    const auto first = battle();
    Seed(99);
    EXPECT_EQ(battle(), first);
}

// A permutation holds 0 to count - 1 once each; permutations drawn one after another within one frame
// differ (a generator made afresh for each draw would repeat them).
TEST_F(EnemyPickerTest, PermutationsHoldEveryIndexOnceAndDoNotRepeatWithinAFrame)
{
    std::set<std::vector<int32_t>> seen;
    for (int32_t i = 0; i < 20; ++i)
    {
        std::vector<int32_t> order = Ints(Call_Game_EnemyPicker_MakePermutation_Int32(8));
        seen.insert(order);
        std::sort(order.begin(), order.end());
        std::vector<int32_t> all(8);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(order, all);
    }
    EXPECT_GT(seen.size(), 10u);
    EXPECT_TRUE(Ints(Call_Game_EnemyPicker_MakePermutation_Int32(0)).empty());
}

} // namespace
