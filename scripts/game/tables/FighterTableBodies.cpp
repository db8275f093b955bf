// The enemy, enemy level, player level and skill tables: their records' Reset and row parsers. The player
// level lookup reads the top level's row for any level above it.
#include "TableSupport.h"
#include "scripts/game/GameRoles.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace game::tables;

// ---- EnemyTable ----

GAME_ID_TABLE_MEMBERS(EnemyTable, EnemyRecord, game::roles::kTableObjectEnemies, "tables/enemies",
                      "The enemy table could not be created.")
GAME_ID_TABLE_LOOKUP(EnemyTable, EnemyRecord)

void Game_EnemyRecord_Reset(Game::EnemyRecord* self, const ZentuMethod*)
{
    *self = Game::EnemyRecord{};
    // These texts are set after the whole record has been overwritten; in the other order the
    // assignment above would wipe them again.
    for (ManagedString** text :
         {&self->text1, &self->text2, &self->text3, &self->text16, &self->text17, &self->text18, &self->text19})
        *text = Text("");
}

// LoadCsvTable calls this once for each line after the header. Column 0 is the key, and the row
// needs at least 21 columns, 0 to 20. A shorter line raises the index error in Column before Add
// is reached, so no half-filled record is stored, while columns past 20 are not read.
void Game_EnemyTable_AddRow_StringArray(Game::EnemyTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::EnemyRecord r{};
    r.Reset();
    r.enemyId = IntColumn(columns_, 0);
    r.text1 = Column(columns_, 1);
    r.text2 = Column(columns_, 2);
    r.text3 = Column(columns_, 3);
    r.value4 = IntColumn(columns_, 4);
    r.value5 = IntColumn(columns_, 5);
    r.factorA = FloatColumn(columns_, 6);
    r.factorB = FloatColumn(columns_, 7);
    r.value8 = IntColumn(columns_, 8);
    // This column goes through the integer reader although its neighbours 10 to 15 are floats, so
    // a cell such as "1.5" fails to parse here. The factor letters also do not follow the column
    // order: columns 9 to 12 fill F, D, E and C.
    r.factorF = IntColumn(columns_, 9);
    r.factorD = FloatColumn(columns_, 10);
    r.factorE = FloatColumn(columns_, 11);
    r.factorC = FloatColumn(columns_, 12);
    r.value13 = FloatColumn(columns_, 13);
    r.value14 = FloatColumn(columns_, 14);
    r.value15 = FloatColumn(columns_, 15);
    r.text16 = Column(columns_, 16);
    r.text17 = Column(columns_, 17);
    r.text18 = Column(columns_, 18);
    r.text19 = Column(columns_, 19);
    r.value20 = FloatColumn(columns_, 20);
    Game::EnemyTable::Add(r.enemyId, r);
}

// ---- EnemyLevelTable ----

GAME_ID_TABLE_MEMBERS(EnemyLevelTable, EnemyLevelRecord, "Enemy Level Table", "tables/enemy_levels",
                      "The enemy level table could not be created.")
GAME_ID_TABLE_LOOKUP(EnemyLevelTable, EnemyLevelRecord)

void Game_EnemyLevelRecord_Reset(Game::EnemyLevelRecord* self, const ZentuMethod*) { *self = Game::EnemyLevelRecord{}; }

// The level in column 0 is both a field and the key, so a lookup goes by level, not by enemy id.
void Game_EnemyLevelTable_AddRow_StringArray(Game::EnemyLevelTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::EnemyLevelRecord r{};
    r.Reset();
    r.level = IntColumn(columns_, 0);
    // Columns 1 and 2 are read as 64-bit numbers; a value above 2147483647 would overflow in
    // IntColumn.
    r.baseA = LongColumn(columns_, 1);
    r.baseB = LongColumn(columns_, 2);
    r.baseC = FloatColumn(columns_, 3);
    r.baseD = FloatColumn(columns_, 4);
    r.baseE = FloatColumn(columns_, 5);
    r.baseF = IntColumn(columns_, 6);
    Game::EnemyLevelTable::Add(r.level, r);
}

// ---- LevelTable ----

namespace
{
// The game's top player level (the game state's maximum).
constexpr int32_t kMaxLevel = 139;
} // namespace

// Only the shared members come from a macro here. The lookup macro the other tables use is left
// out because GetRecord is written by hand below, with its upper limit.
GAME_ID_TABLE_MEMBERS(LevelTable, LevelRecord, "Level Table", "tables/levels", nullptr)

Game::LevelRecord Game_LevelTable_GetRecord_Int32(Game::LevelTable*, int32_t level_, const ZentuMethod*)
{
    // Level 139 and lower pass unchanged, while 140 or 500 both become 139. There is no lower
    // limit: 0 or a negative level goes to RecordOf as it is.
    const int32_t level = level_ > kMaxLevel ? kMaxLevel : level_;
    return RecordOf<Game::LevelRecord>(Statics_Game_LevelTable()->s_Records, level);
}

void Game_LevelRecord_Reset(Game::LevelRecord* self, const ZentuMethod*)
{
    *self = Game::LevelRecord{};
    // AddRow replaces the -1 with column 0, so it stays only in a record that was reset and not
    // filled from a row.
    self->level = -1;
}

void Game_LevelTable_AddRow_StringArray(Game::LevelTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::LevelRecord r{};
    r.Reset();
    r.level = IntColumn(columns_, 0);
    r.threshold = IntColumn(columns_, 1);
    r.value2 = IntColumn(columns_, 2);
    r.value3 = IntColumn(columns_, 3);
    Game::LevelTable::Add(r.level, r);
}

// ---- SkillTable ----

GAME_ID_TABLE_MEMBERS(SkillTable, SkillRecord, "Skill Table", "tables/skills", nullptr)
GAME_ID_TABLE_LOOKUP(SkillTable, SkillRecord)

void Game_SkillRecord_Reset(Game::SkillRecord* self, const ZentuMethod*)
{
    *self = Game::SkillRecord{};
    self->text1 = Text("");
    self->icon = Text("");
    self->text6 = Text("");
}

// Rows have seven columns, 0 to 6. Since the split knows no quoting, a comma inside text1 moves
// all later columns by one: with "a,b" there, value2 would be read from "b" and the parse would
// fail.
void Game_SkillTable_AddRow_StringArray(Game::SkillTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::SkillRecord r{};
    r.Reset();
    r.skillId = IntColumn(columns_, 0);
    r.text1 = Column(columns_, 1);
    r.value2 = IntColumn(columns_, 2);
    r.icon = Column(columns_, 3);
    r.coolDown = IntColumn(columns_, 4);
    r.value5 = IntColumn(columns_, 5);
    r.text6 = Column(columns_, 6);
    Game::SkillTable::Add(r.skillId, r);
}
