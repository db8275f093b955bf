// The battle's three tables through their accessors: the enemy table, the wave table and the round table
// (the challenge table): one object each under the data root, made on the first call and kept; rows of the
// shipped tables as the battle reads them; a key a table lacks gives the all-zero row with no texts or arrays.
#include "CsvTableFixture.h"
#include "scripts/game/tables/TableSupport.h"

namespace
{

class BattleTableTest : public CsvTableTest
{
protected:
    void SetUp() override
    {
        CsvTableTest::SetUp();
        for (const char* name : {"enemies", "waves", "challenges"})
            PutShippedTable(name);
    }
    // The children of the data root with that name.
    int ChildrenNamed(const char* name)
    {
        int count = 0;
        auto* root = Call_VornaEngine_GameObject_get_transform(reinterpret_cast<VornaEngine_GameObject_t*>(GetOrCreateManagedWrapper(m_DataRoot)));
        for (int32_t i = 0; i < Call_VornaEngine_Transform_get_childCount(root); ++i)
        {
            VornaEngine_Transform_t* child = Call_VornaEngine_Transform_GetChild_Int32(root, i);
            if (Text(Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(child))) == name)
                ++count;
        }
        return count;
    }
    static std::vector<int32_t> Ints(zentu::vm::ManagedArray* array)
    {
        std::vector<int32_t> values;
        for (uint64_t i = 0; array != nullptr && i < array->length; ++i)
            values.push_back(game::tables::IntElements(array)[i]);
        return values;
    }
};

TEST_F(BattleTableTest, EachTableIsOneObjectUnderTheDataRootMadeOnItsFirstCall)
{
    Game_EnemyTable_t* enemies = Call_Game_EnemyTable_get_Instance();
    Game_WaveTable_t* waves = Call_Game_WaveTable_get_Instance();
    Game_ChallengeTable_t* rounds = Call_Game_ChallengeTable_get_Instance();
    ASSERT_NE(enemies, nullptr);
    ASSERT_NE(waves, nullptr);
    ASSERT_NE(rounds, nullptr);
    EXPECT_EQ(Call_Game_EnemyTable_get_Instance(), enemies);
    EXPECT_EQ(Call_Game_WaveTable_get_Instance(), waves);
    EXPECT_EQ(Call_Game_ChallengeTable_get_Instance(), rounds);
    EXPECT_EQ(ChildrenNamed("Enemy Table"), 1);
    EXPECT_EQ(ChildrenNamed("Wave Table"), 1);
    EXPECT_EQ(ChildrenNamed("Challenge Table"), 1);
}

// Stage 101 at tier 1 (key 1011): two waves, four slots with two to four enemies, candidates 1 and 2 and the
// first chapter's boss 1001; the boss's row names its model; the seven rounds and round 3's enemies.
TEST_F(BattleTableTest, TheShippedRowsReadAsTheBattleUsesThem)
{
    Game_EnemyTable_t* enemies = Call_Game_EnemyTable_get_Instance();
    Game_WaveTable_t* waves = Call_Game_WaveTable_get_Instance();
    Game_ChallengeTable_t* rounds = Call_Game_ChallengeTable_get_Instance();
    Call_Game_EnemyTable_Load(enemies);
    Call_Game_WaveTable_Load(waves);
    Call_Game_ChallengeTable_Load(rounds);
    const Game_WaveRecord_t wave = Call_Game_WaveTable_GetRecord_Int32(waves, 1011);
    EXPECT_EQ(wave.WaveCount, 2);
    EXPECT_EQ(wave.SlotCount, 4);
    EXPECT_EQ(wave.MinEnemies, 2);
    EXPECT_EQ(wave.MaxEnemies, 4);
    EXPECT_EQ(Ints(wave.EnemyIds), (std::vector<int32_t>{1, 2, 3, 1001, 0, 0, 0, 0, 0, 0}));
    const Game_EnemyRecord_t boss = Call_Game_EnemyTable_GetRecord_Int32(enemies, 1001);
    EXPECT_EQ(boss.enemyId, 1001);
    EXPECT_EQ(Text(boss.text2), "enemies/Boss");
    EXPECT_EQ(Call_Game_ChallengeTable_GetCount(rounds), 7);
    EXPECT_EQ(Ints(Call_Game_ChallengeTable_GetRecord_Int32(rounds, 3).ChallengeEnemyIds),
              (std::vector<int32_t>{1, 2, 3, 1, 2, 3, 1, 2, 0, 0, 0, 3}));
}

TEST_F(BattleTableTest, AKeyATableLacksGivesTheAllZeroRow)
{
    Game_EnemyTable_t* enemies = Call_Game_EnemyTable_get_Instance();
    Game_WaveTable_t* waves = Call_Game_WaveTable_get_Instance();
    Game_ChallengeTable_t* rounds = Call_Game_ChallengeTable_get_Instance();
    Call_Game_EnemyTable_Load(enemies);
    Call_Game_WaveTable_Load(waves);
    Call_Game_ChallengeTable_Load(rounds);
    const Game_EnemyRecord_t enemy = Call_Game_EnemyTable_GetRecord_Int32(enemies, 999);
    EXPECT_EQ(enemy.enemyId, 0);
    EXPECT_EQ(enemy.text2, nullptr);
    EXPECT_EQ(enemy.factorB, 0.0f);
    const Game_WaveRecord_t wave = Call_Game_WaveTable_GetRecord_Int32(waves, 9991);
    EXPECT_EQ(wave.WaveCount, 0);
    EXPECT_EQ(wave.SlotCount, 0);
    EXPECT_EQ(wave.EnemyIds, nullptr);
    const Game_ChallengeRecord_t round = Call_Game_ChallengeTable_GetRecord_Int32(rounds, 8);
    EXPECT_EQ(round.ChallengeNumber, 0);
    EXPECT_EQ(round.ChallengeEnemyIds, nullptr);
}

} // namespace
