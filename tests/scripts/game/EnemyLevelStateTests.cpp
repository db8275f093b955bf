// EnemyLevelState on a started game with stage, chapter-level, enemy and enemy-level rows of the tests' own:
// the level a battle start sets from the stage, the mode's value and the player's level, and the damage,
// attack factor and experience factor it scales, against values worked out by hand.
#include "RulesFixture.h"
#include "scripts/game/tables/TableSupport.h"

namespace
{

class EnemyLevelStateTest : public RulesTest
{
protected:
    void SetUp() override
    {
        RulesTest::SetUp();
        // Stages 901-910 of chapter 100: chapter rows 110 (tier 1) and 120 (tier 2).
        for (int32_t stage = 901; stage <= 910; ++stage)
        {
            Game_StageRecord_t row{};
            Call_Game_StageRecord_Reset(&row);
            row.StageId = stage;
            row.Chapter = 100;
            Call_Game_StageTable_get_Instance();
            Call_Game_StageTable_Add_Int32_Game_StageRecord(stage, row);
        }
        AddChapterLevels(110, 7, 31);
        AddChapterLevels(120, 9, 51);
        Statics_Game_EnemyLevelState()->currentEnemyLevel = 0;
    }
    // A chapter row whose ten levels run from `first` up by one.
    static void AddChapterLevels(int32_t key, int32_t experienceFactor, int32_t first)
    {
        Game_StageLevelRecord_t row{};
        Call_Game_StageLevelRecord_Reset(&row);
        row.LevelKey = key;
        row.RewardFactor = experienceFactor;
        for (int32_t i = 0; i < 10; ++i)
            game::tables::IntElements(row.EnemyLevels)[i] = first + i;
        Call_Game_StageLevelTable_get_Instance();
        Call_Game_StageLevelTable_Add_Int32_Game_StageLevelRecord(key, row);
    }
    static void AddEnemyLevel(int32_t level, int64_t damageBase, float attackFactor)
    {
        Game_EnemyLevelRecord_t row{};
        Call_Game_EnemyLevelRecord_Reset(&row);
        row.level = level;
        row.baseB = damageBase;
        row.baseE = attackFactor;
        Call_Game_EnemyLevelTable_get_Instance();
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_Remove_TKey(Statics_Game_EnemyLevelTable()->s_Records, level);
        Call_Game_EnemyLevelTable_Add_Int32_Game_EnemyLevelRecord(level, row);
    }
    static void AddEnemy(int32_t id, float damageFactor, float attackFactor)
    {
        Game_EnemyRecord_t row{};
        Call_Game_EnemyRecord_Reset(&row);
        row.enemyId = id;
        row.factorB = damageFactor;
        row.factorE = attackFactor;
        Call_Game_EnemyTable_get_Instance();
        Call_System_Collections_Generic_Dictionary_2_Int32_Object_Remove_TKey(Statics_Game_EnemyTable()->s_Records, id);
        Call_Game_EnemyTable_Add_Int32_Game_EnemyRecord(id, row);
    }
    static int32_t Level() { return Statics_Game_EnemyLevelState()->currentEnemyLevel; }
};

// The stage's entry of its chapter row: (stage mod 10) - 1, a stage ending in 0 the tenth; the tier picks
// the row (chapter + tier x 10).
TEST_F(EnemyLevelStateTest, TheStageSetsTheLevelOfItsEntryInTheChapterRowOfItsTier)
{
    struct Case
    {
        int32_t stage, tier, level;
    };
    for (const Case& c : {Case{901, 1, 31}, Case{905, 1, 35}, Case{909, 1, 39}, Case{910, 1, 40}, Case{903, 2, 53},
                          Case{910, 2, 60}})
    {
        Call_Game_GameState_set_CurrentStage_Int32(c.stage);
        Call_Game_GameState_set_StageTier_Int32(c.tier);
        Call_Game_EnemyLevelState_SetLevelFromStage();
        EXPECT_EQ(Level(), c.level) << c.stage << " tier " << c.tier;
    }
    Call_Game_GameState_set_StageTier_Int32(1);
    EXPECT_EQ(Call_Game_EnemyLevelState_GetStageExperienceFactor(), 7);
    Call_Game_GameState_set_StageTier_Int32(2);
    EXPECT_EQ(Call_Game_EnemyLevelState_GetStageExperienceFactor(), 9);
}

TEST_F(EnemyLevelStateTest, AStageWithoutAChapterRowRaisesAndKeepsTheLevel)
{
    Statics_Game_EnemyLevelState()->currentEnemyLevel = 12;
    Call_Game_GameState_set_CurrentStage_Int32(905);
    Call_Game_GameState_set_StageTier_Int32(3);
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_EnemyLevelState_SetLevelFromStage(); }), "NullReferenceException");
    EXPECT_EQ(Level(), 12);
    EXPECT_EQ(Call_Game_EnemyLevelState_GetStageExperienceFactor(), 0);
}

// The mode's value, the player's level, and seven above it (a level-1 player: 8). The level table's
// thresholds are 100 x level squared, each completing its level: 12 100 is the start of level 12.
TEST_F(EnemyLevelStateTest, TheModeValueAndThePlayersLevelSetTheLevel)
{
    Call_Game_GameState_set_ModeValueB_Int32(23);
    Call_Game_EnemyLevelState_SetLevelFromModeValue();
    EXPECT_EQ(Level(), 23);
    Call_Game_GameState_set_Experience_Int64(0);
    Call_Game_EnemyLevelState_SetLevelFromPlayer();
    EXPECT_EQ(Level(), 1);
    Call_Game_EnemyLevelState_SetLevelAbovePlayer();
    EXPECT_EQ(Level(), 8);
    Call_Game_GameState_set_Experience_Int64(12100);
    Call_Game_EnemyLevelState_SetLevelFromPlayer();
    EXPECT_EQ(Level(), 12);
    Call_Game_EnemyLevelState_SetLevelAbovePlayer();
    EXPECT_EQ(Level(), 19);
}

// Damage = the level's damage base x the enemy's damage factor in single precision, to the nearest
// integer with halves to even; the attack factor is the product of both factors.
TEST_F(EnemyLevelStateTest, DamageAndAttackFactorScaleTheEnemysRowByTheLevelsRow)
{
    AddEnemy(950, 2.5f, 4.0f);
    AddEnemy(951, 0.5f, 0.25f);
    AddEnemy(952, 1.0f, 1.0f);
    struct Case
    {
        int32_t level;
        int64_t base;
        int32_t enemy;
        int64_t damage;
    };
    for (const Case& c : {Case{77, 1000, 950, 2500}, Case{78, 5, 951, 2}, Case{78, 7, 951, 4}, Case{78, 3, 951, 2},
                          Case{79, 16777217, 952, 16777216}, Case{79, 16777217, 9999, 0}})
    {
        AddEnemyLevel(c.level, c.base, 1.5f);
        Statics_Game_EnemyLevelState()->currentEnemyLevel = c.level;
        EXPECT_EQ(Call_Game_EnemyLevelState_GetEnemyAttackDamage_Int32(c.enemy), c.damage)
            << "base " << c.base << ", enemy " << c.enemy;
    }
    Statics_Game_EnemyLevelState()->currentEnemyLevel = 77;
    EXPECT_FLOAT_EQ(Call_Game_EnemyLevelState_GetEnemyAttackFactor_Int32(950), 6.0f);
    EXPECT_FLOAT_EQ(Call_Game_EnemyLevelState_GetEnemyAttackFactor_Int32(951), 0.375f);
    // A level without a row scales everything to 0.
    Statics_Game_EnemyLevelState()->currentEnemyLevel = 4321;
    EXPECT_EQ(Call_Game_EnemyLevelState_GetEnemyAttackDamage_Int32(950), 0);
    EXPECT_FLOAT_EQ(Call_Game_EnemyLevelState_GetEnemyAttackFactor_Int32(950), 0.0f);
}

} // namespace
