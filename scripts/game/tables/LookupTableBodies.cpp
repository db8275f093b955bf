// The text sequence, upgrade step, scale factor and keyed values tables: their records' Reset and row
// parsers; the upgrade steps answer before they are loaded, and the keyed values are looked up by text.
#include "TableSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using namespace game::tables;

// ---- TextSequenceTable ----

GAME_ID_TABLE_MEMBERS(TextSequenceTable, TextSequenceRecord, "Text Sequence Table", "tables/text_sequences",
                      "TextSequenceTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(TextSequenceTable, TextSequenceRecord)

void Game_TextSequenceRecord_Reset(Game::TextSequenceRecord* self, const ZentuMethod*)
{
    *self = Game::TextSequenceRecord{};
}

// The row is gathered in a local record and handed to Add last, so a short row or a bad number
// raises before the table has changed. Add stores a boxed copy, which is why the local may go out
// of scope here.
void Game_TextSequenceTable_AddRow_StringArray(Game::TextSequenceTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::TextSequenceRecord r{};
    r.Reset();
    r.SequenceId = IntColumn(columns_, 0);
    r.TextCount = IntColumn(columns_, 1);
    Game::TextSequenceTable::Add(r.SequenceId, r);
}

// ---- UpgradeStepTable ----

GAME_ID_TABLE_MEMBERS(UpgradeStepTable, UpgradeStepRecord, "Upgrade Step Table", "tables/upgrade_steps",
                      "UpgradeStepTable: the table component could not be created")

Game::UpgradeStepRecord Game_UpgradeStepTable_GetRecord_Int32(Game::UpgradeStepTable*, int32_t step_,
                                                              const ZentuMethod*)
{
    // RecordOf raises NullReferenceException on a null dictionary, so this test has to come first.
    // A caller therefore gets the same zero record before loading as for a step that is not
    // listed, and cannot tell the two cases apart.
    if (Statics_Game_UpgradeStepTable()->s_Records == nullptr)
        return Game::UpgradeStepRecord{};
    return RecordOf<Game::UpgradeStepRecord>(Statics_Game_UpgradeStepTable()->s_Records, step_);
}

void Game_UpgradeStepRecord_Reset(Game::UpgradeStepRecord* self, const ZentuMethod*)
{
    *self = Game::UpgradeStepRecord{};
}

// Columns are read by position: a row of 3, 1, 500, 60 is stored under key 3 with CostKind 1,
// CostAmount 500 and DurationMinutes 60.
void Game_UpgradeStepTable_AddRow_StringArray(Game::UpgradeStepTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::UpgradeStepRecord r{};
    r.Reset();
    r.Step = IntColumn(columns_, 0);
    r.CostKind = IntColumn(columns_, 1);
    r.CostAmount = IntColumn(columns_, 2);
    r.DurationMinutes = IntColumn(columns_, 3);
    Game::UpgradeStepTable::Add(r.Step, r);
}

// ---- ScaleFactorTable ----

GAME_ID_TABLE_MEMBERS(ScaleFactorTable, ScaleFactorRecord, "Scale Factor Table", "tables/scale_factors",
                      "ScaleFactorTable: the table component could not be created")
GAME_ID_TABLE_LOOKUP(ScaleFactorTable, ScaleFactorRecord)

void Game_ScaleFactorRecord_Reset(Game::ScaleFactorRecord* self, const ZentuMethod*)
{
    *self = Game::ScaleFactorRecord{};
    // The value-initialised record holds a null string pointer, so an empty text is put in its
    // place. The zero record returned for an unknown id does not pass through Reset, and its
    // FactorName is null.
    self->FactorName = Text("");
}

// FactorName takes its column's string as it is, while the other three columns must parse as
// 32-bit integers.
void Game_ScaleFactorTable_AddRow_StringArray(Game::ScaleFactorTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::ScaleFactorRecord r{};
    r.Reset();
    r.FactorId = IntColumn(columns_, 0);
    r.FactorName = Column(columns_, 1);
    r.FactorValue = IntColumn(columns_, 2);
    r.Factor = IntColumn(columns_, 3);
    Game::ScaleFactorTable::Add(r.FactorId, r);
}

// ---- KeyedValuesTable ----

void Game_KeyedValuesTable_ctor(Game::KeyedValuesTable* self, const ZentuMethod*) { Call_Game_CsvTable_ctor(self); }

// This table's members are written out by hand because the shared macro builds a dictionary with
// integer keys, and the key here is a string.
Game::KeyedValuesTable* Game_KeyedValuesTable_get_Instance(const ZentuMethod*)
{
    return TableInstance(Statics_Game_KeyedValuesTable()->s_Instance, zentu::gen::kType_Game_KeyedValuesTable,
                         "Keyed Values Table", "KeyedValuesTable: the table component could not be created");
}

void Game_KeyedValuesTable_Load(Game::KeyedValuesTable* self, const ZentuMethod*)
{
    // The new dictionary is set before the asset is read, since Add needs one to write to. Loading
    // again starts from an empty table, so keys from an earlier load do not clash.
    Statics_Game_KeyedValuesTable()->s_Records = New_System_Collections_Generic_Dictionary_2_String_Object();
    self->LoadCsvTable(Text("tables/keyed_values"));
}

void Game_KeyedValuesTable_Add_String_Game_KeyedValuesRecord(ManagedString* key_, Game::KeyedValuesRecord record_,
                                                             const ZentuMethod*)
{
    auto* records = zentu::gen::NotNull(Statics_Game_KeyedValuesTable()->s_Records);
    // The dictionary holds objects, so the struct is boxed. The box copies the record's fields,
    // including the pointer to its Values array, but not the array's elements.
    zentu::vm::ManagedObject* boxed =
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_KeyedValuesRecord), &record_);
    Call_System_Collections_Generic_Dictionary_2_String_Object_Add_TKey_TValue(records, key_, boxed);
}

// The returned record is a copy, yet its Values pointer leads to the same array as the stored one,
// so writing to an element changes what later lookups see. A null key raises ArgumentNullException
// in the dictionary.
Game::KeyedValuesRecord Game_KeyedValuesTable_GetRecord_String(Game::KeyedValuesTable*, ManagedString* key_,
                                                               const ZentuMethod*)
{
    Game::KeyedValuesRecord record{};
    zentu::vm::ManagedObject* boxed = nullptr;
    // When the key is missing the record stays zeroed, so Values is null and must be tested before
    // it is indexed.
    if (Call_System_Collections_Generic_Dictionary_2_String_Object_TryGetValue_TKey_TValueRef(
            zentu::gen::NotNull(Statics_Game_KeyedValuesTable()->s_Records), key_, &boxed) &&
        boxed != nullptr)
        std::memcpy(static_cast<void*>(&record), zentu::vm::ZentuUnbox(boxed), sizeof record);
    return record;
}

void Game_KeyedValuesRecord_Reset(Game::KeyedValuesRecord* self, const ZentuMethod*)
{
    *self = Game::KeyedValuesRecord{};
    self->ValuesKey = Text("");
    // A fresh array per reset keeps two records from sharing elements.
    self->Values = NewIntArray(8);
}

// A row needs nine columns: the key, then eight integers that are stored twice, in the named
// fields and in the array.
void Game_KeyedValuesTable_AddRow_StringArray(Game::KeyedValuesTable*, ManagedArray* columns_, const ZentuMethod*)
{
    Game::KeyedValuesRecord r{};
    r.Reset();
    r.ValuesKey = Column(columns_, 0);
    // The order of these pointers ties column 1 + i to its field: i = 0 fills Value1 from column
    // 1, and i = 7 fills Value8 from column 8.
    int32_t* fields[8] = {&r.Value1, &r.Value2, &r.Value3, &r.Value4, &r.Value5, &r.Value6, &r.Value7, &r.Value8};
    ManagedArray* values = NewIntArray(8);
    for (int32_t i = 0; i < 8; ++i)
    {
        *fields[i] = IntColumn(columns_, 1 + i);
        IntElements(values)[i] = *fields[i];
    }
    // This replaces the array made by Reset, so Values[0] equals Value1 and so on up to Values[7]
    // and Value8.
    r.Values = values;
    Game::KeyedValuesTable::Add(r.ValuesKey, r);
}
