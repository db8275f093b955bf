// The saved tables' XML rows: the readers by table kind (which attributes each kind reads, positions as
// keys, defaults of the columns a kind does not read), their refusals (malformed text, a comment among the
// rows, a missing attribute), the earlier 33-column rows, and the owned-item row writer, whose values are
// escaped so that any text reads back unchanged.
#include "GameScriptFixture.h"

namespace
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;

// The helpers are static and keep no state, so each test runs the same path: text goes through
// Read to a table, Row picks a record by position, and Column or a named field gives the value to
// compare.
class RecordTableTest : public GameScriptTest
{
protected:
    // Nothing is caught here, so a refusal by the loader reaches the caller; the tests that expect
    // one wrap this call in RaisedClass.
    static System_Collections_Hashtable_t* Read(const std::string& text, int32_t kind)
    {
        return Call_Game_XmlTableLoader_LoadTableSetA_String_Int32(S(text.c_str()), kind);
    }
    static int32_t Count(System_Collections_Hashtable_t* table) { return CallVirtual_System_Collections_Hashtable_get_Count(table); }
    // The table's keys are boxed Int32 positions counted from 0. A Hashtable compares keys by
    // value, so a freshly boxed i finds the entry, but the box has to be an Int32: another integer
    // type holding the same number would not match.
    static Game_TableRecord_t* Row(System_Collections_Hashtable_t* table, int32_t i)
    {
        System_Object_t* key = reinterpret_cast<System_Object_t*>(
            zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i));
        return reinterpret_cast<Game_TableRecord_t*>(CallVirtual_System_Collections_Hashtable_get_Item_Object(table, key));
    }
    // Row casts each result to Game_TableRecord_t whatever it is, so the run-time class name is
    // what shows which kind of record the loader made.
    static std::string ClassOf(void* object)
    {
        return zentu::vm::ZentuApiClassGetName(zentu::vm::ZentuObjectGetClass(static_cast<zentu::vm::ManagedObject*>(object)));
    }
    // Column k (1 to 34) of an owned-item record.
    static zentu::vm::ManagedString* Column(Game_TableRecord_t* r, int32_t k)
    {
        // The columns are separate fields, so this array gives them an index. k has to lie between
        // 1 and 34: column 3, the item id, is columns[2].
        zentu::vm::ManagedString* const columns[34] = {
            r->Column1,  r->Column2,  r->Column3,  r->Column4,  r->Column5,  r->Column6,  r->Column7,
            r->Column8,  r->Column9,  r->Column10, r->Column11, r->Column12, r->Column13, r->Column14,
            r->Column15, r->Column16, r->Column17, r->Column18, r->Column19, r->Column20, r->Column21,
            r->Column22, r->Column23, r->Column24, r->Column25, r->Column26, r->Column27, r->Column28,
            r->Column29, r->Column30, r->Column31, r->Column32, r->Column33, r->Column34};
        return columns[k - 1];
    }
    // Makes the text of one row from 34 values, where values[0] becomes column 1. The marker
    // "<absent>" passes a null string instead of text, so it cannot itself be used as a value.
    static zentu::vm::ManagedString* Build(const std::vector<std::string>& values)
    {
        // On the stack, where the collector sees the strings while the later ones are made.
        zentu::vm::ManagedString* v[34] = {};
        // A fatal ASSERT is only allowed in functions returning void, so a wrong count is reported
        // and the code goes on; the loop below therefore checks both bounds itself.
        EXPECT_EQ(values.size(), 34u);
        for (size_t k = 0; k < values.size() && k < 34; ++k)
            v[k] = values[k] == "<absent>" ? nullptr : S(values[k].c_str());
        return Call_Game_RecordTextBuilder_BuildRecordText_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String_String(
            v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13], v[14], v[15], v[16],
            v[17], v[18], v[19], v[20], v[21], v[22], v[23], v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31],
            v[32], v[33]);
    }
    // Each column gets a text of its own, "v1" to "v34" for the prefix "v", so two columns swapped
    // on the way out or back in would show up.
    static std::vector<std::string> Numbered(const std::string& prefix)
    {
        std::vector<std::string> values;
        for (int32_t k = 1; k <= 34; ++k)
            values.push_back(prefix + std::to_string(k));
        return values;
    }
};

// The third row lists its attributes in another order and carries one that no check reads, so it
// passes only if attributes are found by name and extra ones are tolerated.
const char* const kStackRows = "<Rows><Row Serial=\"1\" Item=\"901\" Count=\"3\" /><Row Serial=\"2\" Item=\"902\" Count=\"0\" />"
                               "<Row Count=\"7\" Item=\"903\" Serial=\"3\" Extra=\"x\" /></Rows>";

TEST_F(RecordTableTest, EachKindReadsItsOwnAttributes)
{
    System_Collections_Hashtable_t* stacks = Read(kStackRows, 9);
    ASSERT_EQ(Count(stacks), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        Game_TableRecord_t* r = Row(stacks, i);
        ASSERT_NE(r, nullptr) << i;
        EXPECT_EQ(ClassOf(r), "TableRecord9");
        EXPECT_EQ(Utf8(r->Column1), std::to_string(i + 1));
        EXPECT_EQ(Utf8(r->Column3), std::to_string(901 + i));
        // Columns that this kind does not read differ in their defaults: the numbered columns hold
        // "0", while the owned serial and the slot class stay null.
        EXPECT_EQ(Utf8(r->Column2), "0");
        EXPECT_EQ(Utf8(r->Column34), "0");
        EXPECT_EQ(r->OwnedSerial, nullptr);
        EXPECT_EQ(r->SlotClass, nullptr);
        EXPECT_EQ(Utf8(r->StageColumn1), "");
    }
    // Count is the first attribute of the third row and the last of the others, yet it lands in
    // the same field.
    EXPECT_EQ(Utf8(Row(stacks, 2)->Count), "7");
    EXPECT_EQ(ClassOf(Row(Read(kStackRows, 19), 0)), "TableRecord19");
    // A kind that reads nothing, and kinds outside the known ones, still parse but read no row.
    for (int32_t kind : {7, 0, -1, 10, 20, 499, 501, 1499})
        EXPECT_EQ(Count(Read(kStackRows, kind)), 0) << kind;
    // The stack rows lack the owned-item attributes.
    EXPECT_EQ(RaisedClass([] { Read(kStackRows, 1); }), "XmlException");

    // Slot rows have no Serial, so Column1 keeps its default "0", while the counters land in
    // columns 5 and 6 as they do for owned items.
    System_Collections_Hashtable_t* slots =
        Read("<Rows><Row Slot=\"2\" State=\"On\" Item=\"5003\" Owned=\"17\" CounterA=\"3\" CounterB=\"\" /></Rows>", 14);
    Game_TableRecord_t* slot = Row(slots, 0);
    EXPECT_EQ(ClassOf(slot), "TableRecord14");
    EXPECT_EQ(Utf8(slot->SlotClass), "2");
    EXPECT_EQ(Utf8(slot->Column1), "0");
    EXPECT_EQ(Utf8(slot->Column3), "5003");
    EXPECT_EQ(Utf8(slot->OwnedSerial), "17");
    EXPECT_EQ(Utf8(slot->Column5), "3");
    EXPECT_EQ(Utf8(slot->Column6), "");

    // The same three-tier text is read by kind 500 and refused by kind 5. Under kind 500 the value
    // of Tier3 lands in StageColumn4, and the two columns after it have no attribute to come from.
    const char* oldStages = "<Rows><Row Stage=\"101\" Tier1=\"5\" Tier2=\"6\" Tier3=\"7\" /></Rows>";
    Game_TableRecord_t* old = Row(Read(oldStages, 500), 0);
    EXPECT_EQ(ClassOf(old), "TableRecord500");
    EXPECT_EQ(Utf8(old->StageColumn4), "7");
    EXPECT_EQ(Utf8(old->StageColumn5), "");
    EXPECT_EQ(Utf8(old->StageColumn6), "");
    EXPECT_EQ(RaisedClass([&] { Read(oldStages, 5); }), "XmlException");
}

TEST_F(RecordTableTest, MalformedTextsFailWholeUnderEveryKind)
{
    const std::string withComment =
        "<Rows><Row Serial=\"1\" Item=\"9\" Count=\"1\" /><!-- note --><Row Serial=\"2\" Item=\"9\" Count=\"1\" /></Rows>";
    EXPECT_EQ(RaisedClass([&] { Read(withComment, 9); }), "XmlException");
    // The comment is well-formed XML, so only a kind that goes through the rows trips over it.
    // Kind 7 reads none and returns an empty table.
    EXPECT_EQ(Count(Read(withComment, 7)), 0);
    EXPECT_EQ(Count(Read("<Rows/>", 1)), 0);
    // Whitespace between the tags does not count as a row or as stray text, unlike the word "text"
    // in the check further down.
    EXPECT_EQ(Count(Read("<Rows>  \n </Rows>", 9)), 0);
    for (int32_t kind : {1, 4, 7, 9})
    {
        EXPECT_EQ(RaisedClass([&] { Read("", kind); }), "XmlException") << kind;
        // The Row element is never closed. That breaks the parse itself, so even kind 7, which
        // reads no rows, raises.
        EXPECT_EQ(RaisedClass([&] { Read("<Rows><Row Serial=\"1\"></Rows>", kind); }), "XmlException") << kind;
        // Kind 7 reads no rows, so it is not held to refusing stray text among them; kind 9 takes
        // its place here and is checked twice.
        EXPECT_EQ(RaisedClass([&] { Read("<Rows>text<Row/></Rows>", kind == 7 ? 9 : kind); }), "XmlException") << kind;
    }
}

// A written row reads back into the same 34 columns under every owned-item kind, whatever its values hold.
TEST_F(RecordTableTest, WrittenRowsReadBackUnderEveryOwnedItemKind)
{
    // Index k holds column k + 1, so values[2] is the item id in column 3.
    std::vector<std::string> values = Numbered("v");
    values[2] = "5003";
    values[4] = "a \"quoted\" <b> & 'c'";
    values[5] = "";
    // An XML parser turns a literal tab or line break inside an attribute into a space, so these
    // two survive only if the writer puts them out as character references.
    values[6] = "tab\there\nline";
    const std::string row = Utf8(Build(values));
    for (int32_t kind : {1, 2, 3, 11, 12, 13})
    {
        // The row appears twice with the same serial, and both copies have to be kept: keys are
        // positions, so a repeated serial does not replace the earlier record.
        System_Collections_Hashtable_t* table = Read("<Rows>" + row + row + "</Rows>", kind);
        ASSERT_EQ(Count(table), 2) << kind;
        Game_TableRecord_t* r = Row(table, 1);
        EXPECT_EQ(ClassOf(r), "TableRecord" + std::to_string(kind));
        for (int32_t k = 1; k <= 34; ++k)
            EXPECT_EQ(Utf8(Column(r, k)), values[k - 1]) << kind << " column " << k;
        // Count is not among the 34 written columns, so it keeps its default.
        EXPECT_EQ(Utf8(r->Count), "0");
    }
    // The column of the item id is "Item"; an absent value writes an empty one.
    EXPECT_NE(row.find(" Item=\"5003\""), std::string::npos);
    std::vector<std::string> absent = Numbered("w");
    absent[4] = "<absent>";
    Game_TableRecord_t* r = Row(Read("<Rows>" + Utf8(Build(absent)) + "</Rows>", 1), 0);
    // Index 4 is column 5. Its neighbour, column 6, still holds "w6", so an absent value does not
    // shift the ones after it.
    EXPECT_EQ(Utf8(r->Column5), "");
    EXPECT_EQ(Utf8(r->Column6), "w6");
}

TEST_F(RecordTableTest, EarlierRowsReadTheirThirtyThreeColumns)
{
    std::string row = "<Row";
    const std::vector<std::string> names = {"Serial", "State", "Item", "Category", "CounterA", "CounterB"};
    std::vector<std::string> all = names;
    for (int32_t k = 1; k <= 23; ++k)
        all.push_back("Opt" + std::to_string(k));
    for (int32_t k = 1; k <= 4; ++k)
        all.push_back("Socket" + std::to_string(k));
    // The six names, 23 options and 4 sockets make 33 attributes, numbered from "c1" to "c33", so
    // each value tells its position.
    for (size_t k = 0; k < all.size(); ++k)
        row += " " + all[k] + "=\"c" + std::to_string(k + 1) + "\"";
    row += " />";
    const std::string text = "<Rows>" + row + "</Rows>";
    // 33 attributes: the current reader refuses them, the earlier one reads them.
    EXPECT_EQ(RaisedClass([&] { Read(text, 1); }), "XmlException");
    for (int32_t kind : {1, 2, 3, 11, 12, 13})
    {
        System_Collections_Hashtable_t* table = Call_Game_LegacyTableLoader_LoadTableSetB_String_Int32(S(text.c_str()), kind);
        ASSERT_EQ(Count(table), 1) << kind;
        // Row only passes the pointer on without reading a field, so its result can be cast to the
        // earlier record type, whose fields are the ones to use here.
        auto* r = reinterpret_cast<Game_LegacyTableRecord_t*>(Row(table, 0));
        EXPECT_EQ(ClassOf(r), "LegacyTableRecord" + std::to_string(kind));
        EXPECT_EQ(Utf8(r->Column1), "c1");
        EXPECT_EQ(Utf8(r->Column3), "c3");
        EXPECT_EQ(Utf8(r->Column33), "c33");
    }
    // A kind outside the owned-item ones gets an empty table from the earlier loader, not an
    // exception.
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(
                  Call_Game_LegacyTableLoader_LoadTableSetB_String_Int32(S(text.c_str()), 4)),
              0);
}

} // namespace
