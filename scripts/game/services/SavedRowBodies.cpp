// The attribute tables' rows: the parser of their XML (rows by position, columns as child elements by name)
// and the readers that turn the cached tables of kinds 100 and 110 into integers.
#include <string>

#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace
{

// Game data: the element names of the eight columns (the names the owned-item rows give options 1 to 8).
constexpr const char* kSavedRowColumnNames[8] = {"Opt1", "Opt2", "Opt3", "Opt4", "Opt5", "Opt6", "Opt7", "Opt8"};

// Raises a System.Xml.XmlException carrying the message. It does not return, so a caller may use
// the pointer it has just tested for null without a further branch.
[[noreturn]] void SavedRowRefuse(const std::string& message)
{
    zentu::vm::ZentuRaiseException(
        zentu::gen::Upcast<zentu::vm::ManagedObject>(New_System_Xml_XmlException_String(Text(message))));
}

// `i` serves only the error message; `k` picks the column name and must lie in 0 to 7. Row 3
// without its second column gives "Row 3 of the attribute table has no Opt2."
ManagedString* ColumnText(System::Xml::XmlNode* row, int32_t i, int32_t k)
{
    // The lookup goes by element name, so the order of the columns inside a row does not matter
    // and further child elements are ignored.
    System::Xml::XmlElement* column = row->get_Item(Text(kSavedRowColumnNames[k]));
    if (column == nullptr)
        SavedRowRefuse("Row " + std::to_string(i) + " of the attribute table has no " + kSavedRowColumnNames[k] + ".");
    // An empty element yields an empty text, which is accepted here and fails later, when
    // ForEachRow converts it to an integer.
    return column->InnerText();
}

// The table's keys are boxed Int32 objects. The hashtable compares them by value, so a box made
// for a lookup finds the entry stored under another box of the same number.
System::Object* SavedRowBoxed(int32_t i)
{
    return zentu::gen::Upcast<System::Object>(
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i));
}

// The eight columns of every row of the table, in its order (the parser keys rows 0 to count - 1 by
// position), handed to `visit` as ints; a column that is no decimal integer raises FormatException.
template <class Visit>
void ForEachRow(System::Collections::Hashtable* table, Visit visit)
{
    const int32_t count = table->Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Game::SavedRow* row = Cast_Game_SavedRow(table->get_Item(SavedRowBoxed(i)));
        zentu::gen::NotNull(row);
        // The eight conversions finish before the visitor is called, so a bad column ends the walk
        // without handing over part of its row. Rows before it have been visited by then.
        const int32_t values[8] = {
            Call_System_Convert_ToInt32_String(row->Column1), Call_System_Convert_ToInt32_String(row->Column2),
            Call_System_Convert_ToInt32_String(row->Column3), Call_System_Convert_ToInt32_String(row->Column4),
            Call_System_Convert_ToInt32_String(row->Column5), Call_System_Convert_ToInt32_String(row->Column6),
            Call_System_Convert_ToInt32_String(row->Column7), Call_System_Convert_ToInt32_String(row->Column8)};
        visit(values);
    }
}

// Flattens the table row after row: column c (from 1) of row r lands at index r * 8 + c - 1, so
// column 3 of row 2 is element 18. An empty table gives an empty list.
System_Collections_Generic_List_1_Int32_t* ValuesOf(System::Collections::Hashtable* table)
{
    System_Collections_Generic_List_1_Int32_t* list = New_System_Collections_Generic_List_1_Int32();
    ForEachRow(table,
               [&](const int32_t(&values)[8])
               {
                   for (int32_t value : values)
                       Call_System_Collections_Generic_List_1_Int32_Add_T(list, value);
               });
    return list;
}

// Slot 1 selects the table of kind 110; any other slot number falls back to that of kind 100.
System::Collections::Hashtable* CurrentModeTable()
{
    return Game::GameState::ModeSlot() == 1 ? Game::GameState::TableCache110() : Game::GameState::TableCache100();
}

} // namespace

void Game_SavedRow_ctor(Game::SavedRow*, const ZentuMethod*) {}

// Both row classes take the same eight texts, so one body serves them. The texts are stored
// unconverted; whether they are numbers shows only when ForEachRow reads them.
#define GAME_SAVED_ROW_CTOR(Class)                                                                                     \
    void Game_##Class##_ctor_String_String_String_String_String_String_String_String(                                  \
        Game_##Class##_t* self, ManagedString* c1_, ManagedString* c2_, ManagedString* c3_, ManagedString* c4_,        \
        ManagedString* c5_, ManagedString* c6_, ManagedString* c7_, ManagedString* c8_, const ZentuMethod*)            \
    {                                                                                                                  \
        Call_Game_SavedRow_ctor(self);                                                                                 \
        self->Column1 = c1_;                                                                                           \
        self->Column2 = c2_;                                                                                           \
        self->Column3 = c3_;                                                                                           \
        self->Column4 = c4_;                                                                                           \
        self->Column5 = c5_;                                                                                           \
        self->Column6 = c6_;                                                                                           \
        self->Column7 = c7_;                                                                                           \
        self->Column8 = c8_;                                                                                           \
    }
GAME_SAVED_ROW_CTOR(SavedRowA)
GAME_SAVED_ROW_CTOR(SavedRowB)

System::Collections::Hashtable* Game_SavedRowTable_Parse_String_Int32(ManagedString* text_, int32_t kind_,
                                                                      const ZentuMethod*)
{
    System::Collections::Hashtable* table = New_System_Collections_Hashtable();
    System::Xml::XmlDocument* document = New_System_Xml_XmlDocument();
    // Malformed XML raises an XmlException here, before a row is read, so the caller gets either a
    // whole table or an exception.
    document->LoadXml(text_);
    System::Xml::XmlElement* root = document->DocumentElement();
    if (root == nullptr)
        SavedRowRefuse("The attribute table has no root element.");
    System::Xml::XmlNodeList* rows = root->ChildNodes();
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        System::Xml::XmlNode* row = rows->Item(i);
        ManagedString* c[8];
        // The columns are read before the kind is looked at, so a row lacking one is refused even
        // for a kind that stores nothing.
        for (int32_t k = 0; k < 8; ++k)
            c[k] = ColumnText(row, i, k);
        System::Object* record = nullptr;
        // Kind 1 makes SavedRowA records and kind 2 SavedRowB records. Any other kind leaves the
        // record null, and the result is an empty table.
        if (kind_ == 1)
            record = zentu::gen::Upcast<System::Object>(
                New_Game_SavedRowA_String_String_String_String_String_String_String_String(c[0], c[1], c[2], c[3], c[4],
                                                                                           c[5], c[6], c[7]));
        else if (kind_ == 2)
            record = zentu::gen::Upcast<System::Object>(
                New_Game_SavedRowB_String_String_String_String_String_String_String_String(c[0], c[1], c[2], c[3], c[4],
                                                                                           c[5], c[6], c[7]));
        // The kind is the same for the whole call, so either each row is stored or none is. The
        // keys therefore run from 0 without gaps, which ForEachRow relies on.
        if (record != nullptr)
            table->Add(SavedRowBoxed(i), record);
    }
    return table;
}

System_Collections_Generic_List_1_Int32_t* Game_DataHelper_LoadModeTable(const ZentuMethod*)
{
    return ValuesOf(CurrentModeTable());
}
System_Collections_Generic_List_1_Int32_t* Game_DataHelper_LoadTableA(const ZentuMethod*)
{
    return ValuesOf(Game::GameState::TableCache100());
}
System_Collections_Generic_List_1_Int32_t* Game_DataHelper_LoadTableB(const ZentuMethod*)
{
    return ValuesOf(Game::GameState::TableCache110());
}

// Walks the whole current table and lets each row overwrite the eight static fields, so the last
// row's values remain. An empty table leaves the fields as they were.
int32_t Game_DataHelper_GetLastRowValue_Int32(int32_t column_, const ZentuMethod*)
{
    Game_DataHelper_StaticFields* s = Statics_Game_DataHelper();
    int32_t* last[8] = {&s->LastRow1, &s->LastRow2, &s->LastRow3, &s->LastRow4,
                        &s->LastRow5, &s->LastRow6, &s->LastRow7, &s->LastRow8};
    ForEachRow(CurrentModeTable(),
               [&](const int32_t(&values)[8])
               {
                   for (int32_t k = 0; k < 8; ++k)
                       *last[k] = values[k];
               });
    // Columns count from 1, so column 3 reads last[2]. A number outside 1 to 8 returns 0, though
    // the static fields have been refreshed all the same.
    return column_ >= 1 && column_ <= 8 ? *last[column_ - 1] : 0;
}

// Takes the same 1 to 8 numbering as GetLastRowValue: 1 gives "Opt1", 8 gives "Opt8", and anything
// else gives null instead of a text.
ManagedString* Game_DataHelper_ColumnName_Int32(int32_t column_, const ZentuMethod*)
{
    return column_ >= 1 && column_ <= 8 ? Text(kSavedRowColumnNames[column_ - 1]) : nullptr;
}
