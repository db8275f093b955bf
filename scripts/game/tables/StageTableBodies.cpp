// The stage, chapter level, stage information, wave, enemy pool and challenge tables: their records' Reset
// and row parsers, the derived id and level arrays, and the challenge count.
#include "TableSupport.h"
#include "scripts/game/GameRoles.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using namespace game::tables;

namespace
{

// `count` int32 columns from `first` on into a new array (the record keeps it); the columns are checked
// in order, so a short line raises IndexOutOfRangeException.
ManagedArray* IntArrayOfColumns(ManagedArray* columns, int32_t first, int32_t count, int32_t* fields = nullptr)
{
    // The array is made before any column is read. If a column raises, the array is simply left to
    // the garbage collector and the caller's record keeps its old pointer.
    ManagedArray* values = NewIntArray(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // With first 3 and count 10 this reads columns 3 to 12, so the caller's next column is
        // first + count, here 13.
        const int32_t value = IntColumn(columns, first + i);
        IntElements(values)[i] = value;
        // The optional second destination must have room for count integers. It lets a caller fill
        // named fields without parsing the columns twice.
        if (fields != nullptr)
            fields[i] = value;
    }
    return values;
}

} // namespace

// ---- StageTable ----

GAME_ID_TABLE_MEMBERS(StageTable, StageRecord, "Stage Table", "tables/stages",
                      "StageTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(StageTable, StageRecord)

void Game_StageRecord_Reset(Game::StageRecord* self, const ZentuMethod*)
{
    *self = Game::StageRecord{};
    // The four string fields would be null after value-initialisation, so each is pointed at an
    // empty text.
    for (zentu::vm::ManagedString** text : {&self->ExtraText, &self->SceneName, &self->TitleKey, &self->DescriptionKey})
        *text = Text("");
}

// StageId is the key and Chapter an ordinary value, so several stages can share a chapter. The
// four texts in columns 2 to 5 are stored unparsed.
void Game_StageTable_AddRow_StringArray(Game::StageTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::StageRecord r{};
    r.Reset();
    r.StageId = IntColumn(columns_, 0);
    r.Chapter = IntColumn(columns_, 1);
    r.ExtraText = Column(columns_, 2);
    r.SceneName = Column(columns_, 3);
    r.TitleKey = Column(columns_, 4);
    r.DescriptionKey = Column(columns_, 5);
    Game::StageTable::Add(r.StageId, r);
}

// ---- StageLevelTable ----

GAME_ID_TABLE_MEMBERS(StageLevelTable, StageLevelRecord, "Stage Level Table", "tables/stage_levels",
                      "StageLevelTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(StageLevelTable, StageLevelRecord)

void Game_StageLevelRecord_Reset(Game::StageLevelRecord* self, const ZentuMethod*)
{
    *self = Game::StageLevelRecord{};
    // A reset record has ten zero levels, so code that indexes EnemyLevels works before a row has
    // been parsed. The zero record for an unknown key has a null array instead.
    self->EnemyLevels = NewIntArray(10);
}

// A row needs thirteen columns: three single integers, then the ten enemy levels in columns 3 to
// 12.
void Game_StageLevelTable_AddRow_StringArray(Game::StageLevelTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::StageLevelRecord r{};
    r.Reset();
    r.LevelKey = IntColumn(columns_, 0);
    r.RewardFactor = IntColumn(columns_, 1);
    r.RewardPoolGroup = IntColumn(columns_, 2);
    // The buffer is not initialised, which is fine because the call below either writes all ten
    // entries or raises before they are read.
    int32_t levels[10];
    r.EnemyLevels = IntArrayOfColumns(columns_, 3, 10, levels);
    int32_t* fields[10] = {&r.EnemyLevel1, &r.EnemyLevel2, &r.EnemyLevel3, &r.EnemyLevel4, &r.EnemyLevel5,
                           &r.EnemyLevel6, &r.EnemyLevel7, &r.EnemyLevel8, &r.EnemyLevel9, &r.EnemyLevel10};
    // The same level ends up in two places, so EnemyLevel1 equals EnemyLevels[0] and EnemyLevel10
    // equals EnemyLevels[9]. A change to one form later does not reach the other.
    for (int32_t i = 0; i < 10; ++i)
        *fields[i] = levels[i];
    Game::StageLevelTable::Add(r.LevelKey, r);
}

// ---- StageInfoTable ----

GAME_ID_TABLE_MEMBERS(StageInfoTable, StageInfoRecord, "Stage Info Table", "tables/stage_info",
                      "StageInfoTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(StageInfoTable, StageInfoRecord)

void Game_StageInfoRecord_Reset(Game::StageInfoRecord* self, const ZentuMethod*)
{
    *self = Game::StageInfoRecord{};
    self->InfoTextKey = Text("");
}

// The text key sits in column 2, between InfoValue and TextCount, so the integer reads are not
// contiguous.
void Game_StageInfoTable_AddRow_StringArray(Game::StageInfoTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::StageInfoRecord r{};
    r.Reset();
    r.StageKey = IntColumn(columns_, 0);
    r.InfoValue = IntColumn(columns_, 1);
    r.InfoTextKey = Column(columns_, 2);
    r.TextCount = IntColumn(columns_, 3);
    Game::StageInfoTable::Add(r.StageKey, r);
}

// ---- WaveTable ----

GAME_ID_TABLE_MEMBERS(WaveTable, WaveRecord, game::roles::kTableObjectWaves, "tables/waves",
                      "WaveTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(WaveTable, WaveRecord)

// A reset record has no mode tag (-1); a line always sets it.
void Game_WaveRecord_Reset(Game::WaveRecord* self, const ZentuMethod*)
{
    *self = Game::WaveRecord{};
    // Zero is a tag a row may hold, so the unset state needs a value of its own. GetRecord's zero
    // record for an unknown stage does not come from Reset, and its ModeTag is 0, not -1.
    self->ModeTag = -1;
    self->EnemyIds = NewIntArray(10);
}

// A row needs 23 columns, 0 to 22, and they are read in ascending order, so the first short or
// malformed column decides which exception is raised.
void Game_WaveTable_AddRow_StringArray(Game::WaveTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::WaveRecord r{};
    r.Reset();
    r.StageKey = IntColumn(columns_, 0);
    r.WaveCount = IntColumn(columns_, 1);
    r.StageLength = IntColumn(columns_, 2);
    r.SlotCount = IntColumn(columns_, 3);
    r.MinEnemies = IntColumn(columns_, 4);
    r.MaxEnemies = IntColumn(columns_, 5);
    int32_t ids[10];
    // Columns 6 to 15 go to both the new array and the local buffer, which is why the single reads
    // resume at column 16.
    ManagedArray* enemyIds = IntArrayOfColumns(columns_, 6, 10, ids);
    int32_t* fields[10] = {&r.EnemyId1, &r.EnemyId2, &r.EnemyId3, &r.EnemyId4, &r.EnemyId5,
                           &r.EnemyId6, &r.EnemyId7, &r.EnemyId8, &r.EnemyId9, &r.EnemyId10};
    for (int32_t i = 0; i < 10; ++i)
        *fields[i] = ids[i];
    r.PoolEnemyA = IntColumn(columns_, 16);
    r.PoolEnemyB = IntColumn(columns_, 17);
    // The two times are parsed with the invariant culture, so the decimal separator is a point
    // whatever the device's language.
    r.TargetTime = FloatColumn(columns_, 18);
    r.TimeLimit = FloatColumn(columns_, 19);
    r.ModeTag = IntColumn(columns_, 20);
    // The two reference values are read as 64-bit integers, so a figure such as 3000000000, which
    // would overflow IntColumn, is accepted.
    r.PowerReference = LongColumn(columns_, 21);
    r.HealthReference = LongColumn(columns_, 22);
    // The array from Reset is dropped for the parsed one, so EnemyIds[0] matches EnemyId1.
    r.EnemyIds = enemyIds;
    Game::WaveTable::Add(r.StageKey, r);
}

// ---- EnemyPoolTable ----

GAME_ID_TABLE_MEMBERS(EnemyPoolTable, EnemyPoolRecord, "Enemy Pool Table", "tables/enemy_pools",
                      "EnemyPoolTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(EnemyPoolTable, EnemyPoolRecord)

void Game_EnemyPoolRecord_Reset(Game::EnemyPoolRecord* self, const ZentuMethod*)
{
    *self = Game::EnemyPoolRecord{};
    self->PoolEnemyIds = NewIntArray(28);
}

// A row needs 29 columns: the pool id, then 28 enemy ids in columns 1 to 28. The ids are kept in
// the array alone, so no second destination is passed. Unused places still need a number in the
// row, as an empty cell does not parse.
void Game_EnemyPoolTable_AddRow_StringArray(Game::EnemyPoolTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::EnemyPoolRecord r{};
    r.Reset();
    r.PoolId = IntColumn(columns_, 0);
    r.PoolEnemyIds = IntArrayOfColumns(columns_, 1, 28);
    Game::EnemyPoolTable::Add(r.PoolId, r);
}

// ---- ChallengeTable ----

GAME_ID_TABLE_MEMBERS(ChallengeTable, ChallengeRecord, game::roles::kTableObjectRounds, "tables/challenges",
                      "ChallengeTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(ChallengeTable, ChallengeRecord)

void Game_ChallengeRecord_Reset(Game::ChallengeRecord* self, const ZentuMethod*)
{
    *self = Game::ChallengeRecord{};
    // The length matches the twelve ids that AddRow reads, so a reset record and a parsed one can
    // be indexed over the same range.
    self->ChallengeEnemyIds = NewIntArray(12);
}

// A row needs fourteen columns, with the enemy ids in columns 2 to 13.
void Game_ChallengeTable_AddRow_StringArray(Game::ChallengeTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::ChallengeRecord r{};
    r.Reset();
    r.ChallengeNumber = IntColumn(columns_, 0);
    r.ChallengeValue = IntColumn(columns_, 1);
    r.ChallengeEnemyIds = IntArrayOfColumns(columns_, 2, 12);
    Game::ChallengeTable::Add(r.ChallengeNumber, r);
}

// Before the table is loaded this raises NullReferenceException; a table that was loaded without
// rows gives 0.
int32_t Game_ChallengeTable_GetCount(Game::ChallengeTable*, const ZentuMethod*)
{
    return Call_System_Collections_Generic_Dictionary_2_Int32_Object_get_Count(
        zentu::gen::NotNull(Statics_Game_ChallengeTable()->s_Records));
}
