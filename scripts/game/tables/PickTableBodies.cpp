// The random pick, reward pool and list label tables: their records' Reset and row parsers, and the
// pick table's record count.
#include "TableSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using namespace game::tables;

// ---- RandomPickTable ----

GAME_ID_TABLE_MEMBERS(RandomPickTable, RandomPickRecord, "Random Pick Table", "tables/random_picks", nullptr)
GAME_ID_TABLE_LOOKUP(RandomPickTable, RandomPickRecord)

void Game_RandomPickRecord_Reset(Game::RandomPickRecord* self, const ZentuMethod*)
{
    *self = Game::RandomPickRecord{};
    // These are the record's string fields, which value-initialisation leaves null. The fields
    // payload7 and payload8 are missing from the list because they hold integers.
    for (zentu::vm::ManagedString** text :
         {&self->payload3, &self->payload4, &self->payload6, &self->payload9, &self->payload10})
        *text = Text("");
}

// A row needs twelve columns, 0 to 11. The digits in the payload and value field names match the
// column index, so moving a column in the data means changing both.
void Game_RandomPickTable_AddRow_StringArray(Game::RandomPickTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::RandomPickRecord r{};
    r.Reset();
    r.rowId = IntColumn(columns_, 0);
    r.category = IntColumn(columns_, 1);
    r.group = IntColumn(columns_, 2);
    r.payload3 = Column(columns_, 3);
    r.payload4 = Column(columns_, 4);
    r.value5 = IntColumn(columns_, 5);
    r.payload6 = Column(columns_, 6);
    // Columns 7 and 8 are parsed as integers although their neighbours are text, so an empty or
    // non-numeric cell here raises FormatException and the row is not added.
    r.payload7 = IntColumn(columns_, 7);
    r.payload8 = IntColumn(columns_, 8);
    r.payload9 = Column(columns_, 9);
    r.payload10 = Column(columns_, 10);
    r.weight = IntColumn(columns_, 11);
    Game::RandomPickTable::Add(r.rowId, r);
}

// The count is the number of distinct row ids, since a repeated id raises in Add and is not stored
// twice.
int32_t Game_RandomPickTable_GetCount(Game::RandomPickTable*, const ZentuMethod*)
{
    return Call_System_Collections_Generic_Dictionary_2_Int32_Object_get_Count(
        Statics_Game_RandomPickTable()->s_Records);
}

// ---- RewardPoolTable ----

GAME_ID_TABLE_MEMBERS(RewardPoolTable, RewardPoolRecord, "Reward Pool Table", "tables/reward_pool", nullptr)
GAME_ID_TABLE_LOOKUP(RewardPoolTable, RewardPoolRecord)

void Game_RewardPoolRecord_Reset(Game::RewardPoolRecord* self, const ZentuMethod*) { *self = Game::RewardPoolRecord{}; }

// The key is rowId and not itemId, so one item may appear in several rows: rows 1 and 2 can both
// carry item 500 with different groups or grades. GetRecord therefore expects a row id, and
// finding the rows of one rewardGroup means going through the row ids.
void Game_RewardPoolTable_AddRow_StringArray(Game::RewardPoolTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::RewardPoolRecord r{};
    r.Reset();
    r.rowId = IntColumn(columns_, 0);
    r.itemId = IntColumn(columns_, 1);
    r.rewardGroup = IntColumn(columns_, 2);
    r.grade = IntColumn(columns_, 3);
    r.itemType = IntColumn(columns_, 4);
    r.itemClass = IntColumn(columns_, 5);
    r.flag = IntColumn(columns_, 6);
    Game::RewardPoolTable::Add(r.rowId, r);
}

// ---- ListLabelTable ----

GAME_ID_TABLE_MEMBERS(ListLabelTable, ListLabelRecord, "List Label Table", "tables/list_labels", nullptr)
GAME_ID_TABLE_LOOKUP(ListLabelTable, ListLabelRecord)

void Game_ListLabelRecord_Reset(Game::ListLabelRecord* self, const ZentuMethod*)
{
    *self = Game::ListLabelRecord{};
    // Both strings start as empty text instead of null. A record for an id that is not in the
    // table skips this step and has null strings.
    self->labelKey = Text("");
    self->text2 = Text("");
}

// Five columns make a row, with the two texts in columns 1 and 2 between the integer key and the
// integer values.
void Game_ListLabelTable_AddRow_StringArray(Game::ListLabelTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::ListLabelRecord r{};
    r.Reset();
    r.rowId = IntColumn(columns_, 0);
    r.labelKey = Column(columns_, 1);
    r.text2 = Column(columns_, 2);
    r.value3 = IntColumn(columns_, 3);
    r.value4 = IntColumn(columns_, 4);
    Game::ListLabelTable::Add(r.rowId, r);
}
