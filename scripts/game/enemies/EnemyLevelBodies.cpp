// EnemyLevelState: the battle's enemy level and the values scaled by it.
#include "Game.gen.h"
#include "scripts/game/tables/TableSupport.h"

#include "libzentu/vm/Exception.h"

using zentu::vm::ZentuMethod;

namespace
{

// Keeps the battle's enemy level in one static field and works out enemy attack values from it.
// The setters take the level from the stage, a mode value or the player's experience; the getters
// look up the level's row again on each call and multiply it by the enemy's own factor. A setter
// therefore has to run before the getters for the values to fit the battle.
Game::EnemyLevelRecord CurrentLevelRecord()
{
    Game::EnemyLevelTable* levels = zentu::gen::NotNull(Game::EnemyLevelTable::Instance());
    return levels->GetRecord(Statics_Game_EnemyLevelState()->currentEnemyLevel);
}

Game::EnemyRecord EnemyRecordOf(int32_t enemyId)
{
    Game::EnemyTable* enemies = zentu::gen::NotNull(Game::EnemyTable::Instance());
    return enemies->GetRecord(enemyId);
}

int32_t PlayerLevelOfExperience()
{
    Game::PlayerStats* stats = zentu::gen::NotNull(Game::PlayerStats::Instance());
    return stats->LevelFromExperience(Game::GameState::Experience());
}

} // namespace

void Game_EnemyLevelState_ctor(Game::EnemyLevelState*, const ZentuMethod*) {}

Game::StageLevelRecord Game_EnemyLevelState_GetStageLevelRecord(const ZentuMethod*)
{
    Game::StageTable* stages = zentu::gen::NotNull(Game::StageTable::Instance());
    const Game::StageRecord stage = stages->GetRecord(Game::GameState::CurrentStage());
    Game::StageLevelTable* levels = zentu::gen::NotNull(Game::StageLevelTable::Instance());
    // The key joins chapter and tier: chapter 3 in tier 2 reads record 23.
    return levels->GetRecord(stage.Chapter + Game::GameState::StageTier() * 10);
}

void Game_EnemyLevelState_SetLevelFromStage(const ZentuMethod*)
{
    const int32_t stage = Game::GameState::CurrentStage();
    const Game::StageLevelRecord row = Game::EnemyLevelState::GetStageLevelRecord();
    // The last digit picks the column: stage 23 gives index 2, and stage 20 would give -1, so it
    // takes index 9.
    int32_t index = stage % 10 - 1;
    if (stage % 10 == 0)
        index = 9;
    zentu::vm::ManagedArray* levels = zentu::gen::NotNull(row.EnemyLevels);
    // A row with too few levels raises, and the previous level stays in place.
    if (index < 0 || static_cast<uint64_t>(index) >= levels->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewIndexOutOfRange());
    Statics_Game_EnemyLevelState()->currentEnemyLevel = game::tables::IntElements(levels)[index];
}

void Game_EnemyLevelState_SetLevelFromModeValue(const ZentuMethod*)
{
    Statics_Game_EnemyLevelState()->currentEnemyLevel = Game::GameState::ModeValueB();
}

void Game_EnemyLevelState_SetLevelFromPlayer(const ZentuMethod*)
{
    Statics_Game_EnemyLevelState()->currentEnemyLevel = PlayerLevelOfExperience();
}

void Game_EnemyLevelState_SetLevelAbovePlayer(const ZentuMethod*)
{
    // A player at level 12 faces enemies of level 19.
    Statics_Game_EnemyLevelState()->currentEnemyLevel = PlayerLevelOfExperience() + 7;
}

int64_t Game_EnemyLevelState_GetEnemyAttackDamage_Int32(int32_t enemyId_, const ZentuMethod*)
{
    const Game::EnemyLevelRecord level = CurrentLevelRecord();
    const Game::EnemyRecord enemy = EnemyRecordOf(enemyId_);
    const float damage = static_cast<float>(level.baseB) * enemy.factorB;
    // Convert rounds to the nearest integer and halves to the even one: a baseB of 5 with a
    // factorB of 0.5 is 2.5 and gives 2.
    return Call_System_Convert_ToInt64_Double(static_cast<double>(damage));
}

float Game_EnemyLevelState_GetEnemyAttackFactor_Int32(int32_t enemyId_, const ZentuMethod*)
{
    // Stays a float, without the rounding applied to the damage.
    return CurrentLevelRecord().baseE * EnemyRecordOf(enemyId_).factorE;
}

int32_t Game_EnemyLevelState_GetStageExperienceFactor(const ZentuMethod*)
{
    return Game::EnemyLevelState::GetStageLevelRecord().RewardFactor;
}
