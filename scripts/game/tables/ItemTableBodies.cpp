// The item table and the option range tables of categories 1 to 5: their records' Reset, row parsers and
// the members all id-keyed tables share. An item's name column holds a localisation key; the record keeps
// the current language's text for it.
#include <initializer_list>
#include <utility>

#include "TableSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace game::tables;

namespace
{
ManagedString* ItemTableEmpty() { return Text(""); }

// The pairs of minimum and maximum from column `first` on, into the given fields.
void IntRanges(ManagedArray* columns, int32_t first, std::initializer_list<std::pair<int32_t*, int32_t*>> ranges)
{
    // Each pair takes two neighbouring columns, so the order of the list is the column order: with
    // first = 1, the second pair reads columns 3 and 4. The counter is a local copy, so a caller
    // that reads on must work out the next start column itself. Nothing checks that a minimum is
    // below its maximum.
    for (const auto& [min, max] : ranges)
    {
        *min = IntColumn(columns, first++);
        *max = IntColumn(columns, first++);
    }
}
// This walks the columns as IntRanges does, with each cell read in the invariant culture by
// FloatColumn. Five pairs from column 9 on take columns 9 to 18.
void FloatRanges(ManagedArray* columns, int32_t first, std::initializer_list<std::pair<float*, float*>> ranges)
{
    for (const auto& [min, max] : ranges)
    {
        *min = FloatColumn(columns, first++);
        *max = FloatColumn(columns, first++);
    }
}

// The option records are separate types, so the shared code is a template. Unlike the item
// record's Reset, it sets no texts after the wipe.
template <class R>
void ResetOptionRecord(R* self)
{
    *self = R{};
}
// Every option record starts alike: the tier, then the integer ranges of option codes 1 to 4.
template <class R>
R ParseTierAndFirstRanges(ManagedArray* columns)
{
    R r{};
    r.tier = IntColumn(columns, 0);
    // Four pairs fill columns 1 to 8, min1 from column 1 up to max4 from column 8. That is why the
    // callers go on at column 9; a pair added here would move each of their start columns by two.
    IntRanges(columns, 1, {{&r.min1, &r.max1}, {&r.min2, &r.max2}, {&r.min3, &r.max3}, {&r.min4, &r.max4}});
    return r;
}
// Categories 2 and 3 share one layout: tier, four integer ranges, five float ranges.
template <class R>
R ParseNineRangeRecord(ManagedArray* columns)
{
    // Option table 1 parses its rows with this function too, so a change of layout here applies to
    // tables 1, 2 and 3 together. A row needs 19 columns, 0 to 18.
    R r = ParseTierAndFirstRanges<R>(columns);
    FloatRanges(columns, 9,
                {{&r.floatMin1, &r.floatMax1},
                 {&r.floatMin2, &r.floatMax2},
                 {&r.floatMin3, &r.floatMax3},
                 {&r.floatMin4, &r.floatMax4},
                 {&r.floatMin5, &r.floatMax5}});
    return r;
}
} // namespace

// ---- ItemTable ----

GAME_ID_TABLE_MEMBERS(ItemTable, ItemRecord, "Item Table", "tables/items", nullptr)
GAME_ID_TABLE_LOOKUP(ItemTable, ItemRecord)

void Game_ItemRecord_Reset(Game::ItemRecord* self, const ZentuMethod*)
{
    *self = Game::ItemRecord{};
    // The list holds the addresses of the record's text fields, so one loop can set them all. It
    // has to follow the wipe above, which would otherwise undo it.
    for (ManagedString** text : {&self->name, &self->icon, &self->text17, &self->text18, &self->text19, &self->text20,
                                 &self->text21, &self->text22, &self->text23, &self->text25})
        *text = ItemTableEmpty();
}

// Columns 0 to 25 are read, and the record is stored only after the last of them has parsed. An
// error in any column therefore leaves this item out of the table and, as it is not caught here,
// goes on to the loader.
void Game_ItemTable_AddRow_StringArray(Game::ItemTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::ItemRecord r{};
    r.Reset();
    r.itemId = IntColumn(columns_, 0);
    r.optionCount = IntColumn(columns_, 1);
    r.tier = IntColumn(columns_, 2);
    r.grade = IntColumn(columns_, 3);
    r.value4 = IntColumn(columns_, 4);
    r.spriteNumber = IntColumn(columns_, 5);
    r.value6 = FloatColumn(columns_, 6);
    Game::LocalizationManager* texts = Game::LocalizationManager::Instance();
    r.name = texts->GetText(Column(columns_, 7));
    r.value8 = IntColumn(columns_, 8);
    r.value9 = IntColumn(columns_, 9);
    r.value10 = IntColumn(columns_, 10);
    r.categoryCode = IntColumn(columns_, 11);
    r.tableKind = IntColumn(columns_, 12);
    r.valuePerTier = IntColumn(columns_, 13);
    r.value14 = IntColumn(columns_, 14);
    r.valuePerLevel = IntColumn(columns_, 15);
    r.icon = Column(columns_, 16);
    // The order of these addresses must match the column order, since the loop below pairs them by
    // position.
    ManagedString** texts17to23[] = {&r.text17, &r.text18, &r.text19, &r.text20, &r.text21, &r.text22, &r.text23};
    // The first pass reads column 17 into text17 and the last, i = 6, column 23 into text23. The
    // limit 7 is the length of the array above, and the two must change together.
    for (int32_t i = 0; i < 7; ++i)
        *texts17to23[i] = Column(columns_, 17 + i);
    r.panelNumber = IntColumn(columns_, 24);
    r.text25 = Column(columns_, 25);
    Game::ItemTable::Add(r.itemId, r);
}

// ---- ItemOptionTable1, ItemOptionTable2, ItemOptionTable3 ----

GAME_ID_TABLE_MEMBERS(ItemOptionTable1, ItemOptionRecord1, "Item Option Table 1", "tables/item_options1", nullptr)
GAME_ID_TABLE_LOOKUP(ItemOptionTable1, ItemOptionRecord1)

GAME_ID_TABLE_MEMBERS(ItemOptionTable2, ItemOptionRecord2, "Item Option Table 2", "tables/item_options2", nullptr)
GAME_ID_TABLE_LOOKUP(ItemOptionTable2, ItemOptionRecord2)
GAME_ID_TABLE_MEMBERS(ItemOptionTable3, ItemOptionRecord3, "Item Option Table 3", "tables/item_options3", nullptr)
GAME_ID_TABLE_LOOKUP(ItemOptionTable3, ItemOptionRecord3)

void Game_ItemOptionRecord1_Reset(Game::ItemOptionRecord1* self, const ZentuMethod*) { ResetOptionRecord(self); }
void Game_ItemOptionRecord2_Reset(Game::ItemOptionRecord2* self, const ZentuMethod*) { ResetOptionRecord(self); }
void Game_ItemOptionRecord3_Reset(Game::ItemOptionRecord3* self, const ZentuMethod*) { ResetOptionRecord(self); }

// The tier from column 0 is the key, so a lookup in an option table goes by tier, not by item id.
void Game_ItemOptionTable1_AddRow_StringArray(Game::ItemOptionTable1*, ManagedArray* columns_, const ZentuMethod*)
{
    const Game::ItemOptionRecord1 r = ParseNineRangeRecord<Game::ItemOptionRecord1>(columns_);
    Game::ItemOptionTable1::Add(r.tier, r);
}

void Game_ItemOptionTable2_AddRow_StringArray(Game::ItemOptionTable2*, ManagedArray* columns_, const ZentuMethod*)
{
    const Game::ItemOptionRecord2 r = ParseNineRangeRecord<Game::ItemOptionRecord2>(columns_);
    Game::ItemOptionTable2::Add(r.tier, r);
}

void Game_ItemOptionTable3_AddRow_StringArray(Game::ItemOptionTable3*, ManagedArray* columns_, const ZentuMethod*)
{
    const Game::ItemOptionRecord3 r = ParseNineRangeRecord<Game::ItemOptionRecord3>(columns_);
    Game::ItemOptionTable3::Add(r.tier, r);
}

// ---- ItemOptionTable4 ----

GAME_ID_TABLE_MEMBERS(ItemOptionTable4, ItemOptionRecord4, "Item Option Table 4", "tables/item_options4", nullptr)
GAME_ID_TABLE_LOOKUP(ItemOptionTable4, ItemOptionRecord4)

void Game_ItemOptionRecord4_Reset(Game::ItemOptionRecord4* self, const ZentuMethod*) { ResetOptionRecord(self); }

// This layout is longer than that of tables 1 to 3 and needs 33 columns: the tier, integer pairs
// in 1 to 8, float pairs in 9 to 16, integer pairs in 17 to 30 and one float pair in 31 and 32.
void Game_ItemOptionTable4_AddRow_StringArray(Game::ItemOptionTable4*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::ItemOptionRecord4 r = ParseTierAndFirstRanges<Game::ItemOptionRecord4>(columns_);
    // Only four float pairs stand here, taking columns 9 to 16. The shared nine-range parser
    // cannot be used, because it would read a fifth pair from columns 17 and 18, which hold
    // integers in this table.
    FloatRanges(columns_, 9,
                {{&r.floatMin1, &r.floatMax1},
                 {&r.floatMin2, &r.floatMax2},
                 {&r.floatMin3, &r.floatMax3},
                 {&r.floatMin4, &r.floatMax4}});
    // Seven pairs take 14 columns, 17 to 30, so the next free column is 31. Adding a pair here
    // means moving the start column of the call below as well.
    IntRanges(columns_, 17,
              {{&r.min5, &r.max5},
               {&r.min6, &r.max6},
               {&r.min7, &r.max7},
               {&r.min8, &r.max8},
               {&r.min9, &r.max9},
               {&r.min10, &r.max10},
               {&r.min11, &r.max11}});
    // The fifth float pair stands at the end of the row, apart from the other four.
    FloatRanges(columns_, 31, {{&r.floatMin5, &r.floatMax5}});
    Game::ItemOptionTable4::Add(r.tier, r);
}
