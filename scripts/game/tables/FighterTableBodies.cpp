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

void Game_EnemyRecord_Reset(Game_EnemyRecord_t* self, const ZentuMethod*)
{
    *self = Game_EnemyRecord_t{};
    for (ManagedString** text :
         {&self->text1, &self->text2, &self->text3, &self->text16, &self->text17, &self->text18, &self->text19})
        *text = Text("");
}

void Game_EnemyTable_AddRow_StringArray(Game_EnemyTable_t*, ManagedArray* columns_, const ZentuMethod*)
{
    Game_EnemyRecord_t r{};
    Call_Game_EnemyRecord_Reset(&r);
    r.enemyId = IntColumn(columns_, 0);
    r.text1 = Column(columns_, 1);
    r.text2 = Column(columns_, 2);
    r.text3 = Column(columns_, 3);
    r.value4 = IntColumn(columns_, 4);
    r.value5 = IntColumn(columns_, 5);
    r.factorA = FloatColumn(columns_, 6);
    r.factorB = FloatColumn(columns_, 7);
    r.value8 = IntColumn(columns_, 8);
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
    Call_Game_EnemyTable_Add_Int32_Game_EnemyRecord(r.enemyId, r);
}

// ---- EnemyLevelTable ----

GAME_ID_TABLE_MEMBERS(EnemyLevelTable, EnemyLevelRecord, "Enemy Level Table", "tables/enemy_levels",
                      "The enemy level table could not be created.")
GAME_ID_TABLE_LOOKUP(EnemyLevelTable, EnemyLevelRecord)

void Game_EnemyLevelRecord_Reset(Game_EnemyLevelRecord_t* self, const ZentuMethod*)
{
    *self = Game_EnemyLevelRecord_t{};
}

void Game_EnemyLevelTable_AddRow_StringArray(Game_EnemyLevelTable_t*, ManagedArray* columns_, const ZentuMethod*)
{
    Game_EnemyLevelRecord_t r{};
    Call_Game_EnemyLevelRecord_Reset(&r);
    r.level = IntColumn(columns_, 0);
    r.baseA = LongColumn(columns_, 1);
    r.baseB = LongColumn(columns_, 2);
    r.baseC = FloatColumn(columns_, 3);
    r.baseD = FloatColumn(columns_, 4);
    r.baseE = FloatColumn(columns_, 5);
    r.baseF = IntColumn(columns_, 6);
    Call_Game_EnemyLevelTable_Add_Int32_Game_EnemyLevelRecord(r.level, r);
}

// ---- LevelTable ----

namespace
{
// The game's top player level (the game state's maximum).
constexpr int32_t kMaxLevel = 139;
} // namespace

GAME_ID_TABLE_MEMBERS(LevelTable, LevelRecord, "Level Table", "tables/levels", nullptr)

Game_LevelRecord_t Game_LevelTable_GetRecord_Int32(Game_LevelTable_t*, int32_t level_, const ZentuMethod*)
{
    const int32_t level = level_ > kMaxLevel ? kMaxLevel : level_;
    return RecordOf<Game_LevelRecord_t>(Statics_Game_LevelTable()->s_Records, level);
}

void Game_LevelRecord_Reset(Game_LevelRecord_t* self, const ZentuMethod*)
{
    *self = Game_LevelRecord_t{};
    self->level = -1;
}

void Game_LevelTable_AddRow_StringArray(Game_LevelTable_t*, ManagedArray* columns_, const ZentuMethod*)
{
    Game_LevelRecord_t r{};
    Call_Game_LevelRecord_Reset(&r);
    r.level = IntColumn(columns_, 0);
    r.threshold = IntColumn(columns_, 1);
    r.value2 = IntColumn(columns_, 2);
    r.value3 = IntColumn(columns_, 3);
    Call_Game_LevelTable_Add_Int32_Game_LevelRecord(r.level, r);
}

// ---- SkillTable ----

GAME_ID_TABLE_MEMBERS(SkillTable, SkillRecord, "Skill Table", "tables/skills", nullptr)
GAME_ID_TABLE_LOOKUP(SkillTable, SkillRecord)

void Game_SkillRecord_Reset(Game_SkillRecord_t* self, const ZentuMethod*)
{
    *self = Game_SkillRecord_t{};
    self->text1 = Text("");
    self->icon = Text("");
    self->text6 = Text("");
}

void Game_SkillTable_AddRow_StringArray(Game_SkillTable_t*, ManagedArray* columns_, const ZentuMethod*)
{
    Game_SkillRecord_t r{};
    Call_Game_SkillRecord_Reset(&r);
    r.skillId = IntColumn(columns_, 0);
    r.text1 = Column(columns_, 1);
    r.value2 = IntColumn(columns_, 2);
    r.icon = Column(columns_, 3);
    r.coolDown = IntColumn(columns_, 4);
    r.value5 = IntColumn(columns_, 5);
    r.text6 = Column(columns_, 6);
    Call_Game_SkillTable_Add_Int32_Game_SkillRecord(r.skillId, r);
}
