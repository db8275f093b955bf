// EnemyLevelState: the battle's enemy level and the values scaled by it.
#include "Game.gen.h"
#include "scripts/game/tables/TableSupport.h"

#include "libzentu/vm/Exception.h"

using zentu::vm::ZentuMethod;

namespace
{

Game_EnemyLevelRecord_t CurrentLevelRecord()
{
    Game_EnemyLevelTable_t* levels = zentu::gen::NotNull(Call_Game_EnemyLevelTable_get_Instance());
    return Call_Game_EnemyLevelTable_GetRecord_Int32(levels, Statics_Game_EnemyLevelState()->currentEnemyLevel);
}

Game_EnemyRecord_t EnemyRecordOf(int32_t enemyId)
{
    Game_EnemyTable_t* enemies = zentu::gen::NotNull(Call_Game_EnemyTable_get_Instance());
    return Call_Game_EnemyTable_GetRecord_Int32(enemies, enemyId);
}

int32_t PlayerLevelOfExperience()
{
    Game_PlayerStats_t* stats = zentu::gen::NotNull(Call_Game_PlayerStats_get_Instance());
    return Call_Game_PlayerStats_LevelFromExperience_Int64(stats, Call_Game_GameState_get_Experience());
}

} // namespace

void Game_EnemyLevelState_ctor(Game_EnemyLevelState_t*, const ZentuMethod*) {}

Game_StageLevelRecord_t Game_EnemyLevelState_GetStageLevelRecord(const ZentuMethod*)
{
    Game_StageTable_t* stages = zentu::gen::NotNull(Call_Game_StageTable_get_Instance());
    const Game_StageRecord_t stage =
        Call_Game_StageTable_GetRecord_Int32(stages, Call_Game_GameState_get_CurrentStage());
    Game_StageLevelTable_t* levels = zentu::gen::NotNull(Call_Game_StageLevelTable_get_Instance());
    return Call_Game_StageLevelTable_GetRecord_Int32(levels, stage.Chapter + Call_Game_GameState_get_StageTier() * 10);
}

void Game_EnemyLevelState_SetLevelFromStage(const ZentuMethod*)
{
    const int32_t stage = Call_Game_GameState_get_CurrentStage();
    const Game_StageLevelRecord_t row = Call_Game_EnemyLevelState_GetStageLevelRecord();
    int32_t index = stage % 10 - 1;
    if (stage % 10 == 0)
        index = 9;
    zentu::vm::ManagedArray* levels = zentu::gen::NotNull(row.EnemyLevels);
    if (index < 0 || static_cast<uint64_t>(index) >= levels->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    Statics_Game_EnemyLevelState()->currentEnemyLevel = game::tables::IntElements(levels)[index];
}

void Game_EnemyLevelState_SetLevelFromModeValue(const ZentuMethod*)
{
    Statics_Game_EnemyLevelState()->currentEnemyLevel = Call_Game_GameState_get_ModeValueB();
}

void Game_EnemyLevelState_SetLevelFromPlayer(const ZentuMethod*)
{
    Statics_Game_EnemyLevelState()->currentEnemyLevel = PlayerLevelOfExperience();
}

void Game_EnemyLevelState_SetLevelAbovePlayer(const ZentuMethod*)
{
    Statics_Game_EnemyLevelState()->currentEnemyLevel = PlayerLevelOfExperience() + 7;
}

int64_t Game_EnemyLevelState_GetEnemyAttackDamage_Int32(int32_t enemyId_, const ZentuMethod*)
{
    const Game_EnemyLevelRecord_t level = CurrentLevelRecord();
    const Game_EnemyRecord_t enemy = EnemyRecordOf(enemyId_);
    const float damage = static_cast<float>(level.baseB) * enemy.factorB;
    return Call_System_Convert_ToInt64_Double(static_cast<double>(damage));
}

float Game_EnemyLevelState_GetEnemyAttackFactor_Int32(int32_t enemyId_, const ZentuMethod*)
{
    return CurrentLevelRecord().baseE * EnemyRecordOf(enemyId_).factorE;
}

int32_t Game_EnemyLevelState_GetStageExperienceFactor(const ZentuMethod*)
{
    return Call_Game_EnemyLevelState_GetStageLevelRecord().RewardFactor;
}
