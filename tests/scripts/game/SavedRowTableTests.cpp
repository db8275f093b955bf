// The attribute tables' rows: the parser (rows by position, columns as child elements by name, the row
// class by kind), and the readers of the cached tables of both mode sets as plain integers, with the last
// row's values kept by GetLastRowValue.
#include "GameScriptFixture.h"

namespace
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;

std::string Row(int32_t first)
{
    std::string row = "<Row>";
    for (int32_t k = 1; k <= 8; ++k)
        row += "<Opt" + std::to_string(k) + ">" + std::to_string(first + k - 1) + "</Opt" + std::to_string(k) + ">";
    return row + "<Other>x</Other></Row>";
}

class SavedRowTableTest : public GameScriptTest
{
protected:
    void TearDown() override
    {
        Statics_Game_GameState()->s_TableCache100 = New_System_Collections_Hashtable();
        Statics_Game_GameState()->s_TableCache110 = New_System_Collections_Hashtable();
        Statics_Game_GameState()->s_ModeSlot = 0;
        GameScriptTest::TearDown();
    }
    static System_Collections_Hashtable_t* Parse(const std::string& text, int32_t kind)
    {
        return Call_Game_SavedRowTable_Parse_String_Int32(S(text.c_str()), kind);
    }
    static std::vector<int32_t> Values(System_Collections_Generic_List_1_Int32_t* list)
    {
        std::vector<int32_t> values;
        for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Int32_get_Count(list); ++i)
            values.push_back(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(list, i));
        return values;
    }
};

TEST_F(SavedRowTableTest, RowsParseByPositionIntoTheKindsRowClass)
{
    System_Collections_Hashtable_t* a = Parse("<Rows>" + Row(1) + Row(11) + "</Rows>", 1);
    ASSERT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(a), 2);
    int32_t second = 1;
    auto* row = reinterpret_cast<Game_SavedRow_t*>(CallVirtual_System_Collections_Hashtable_get_Item_Object(
        a, reinterpret_cast<System_Object_t*>(zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &second))));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(IsInst_Game_SavedRowA(reinterpret_cast<zentu::vm::ManagedObject*>(row)), nullptr);
    EXPECT_EQ(Utf8(row->Column1), "11");
    EXPECT_EQ(Utf8(row->Column8), "18");
    System_Collections_Hashtable_t* b = Parse("<Rows>" + Row(1) + "</Rows>", 2);
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(b), 1);
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(Parse("<Rows>" + Row(1) + "</Rows>", 3)), 0);
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(Parse("<Rows></Rows>", 1)), 0);

    EXPECT_EQ(RaisedClass([] { Parse("<Rows><Row><Opt1>1</Opt1></Row></Rows>", 1); }), "XmlException");
    EXPECT_EQ(RaisedClass([] { Parse("<Rows><Row>", 1); }), "XmlException");
}

TEST_F(SavedRowTableTest, ReadersListEightIntsPerRowAndKeepTheLastRow)
{
    // Mode 0's table first, whatever mode an earlier test left the game state in.
    Statics_Game_GameState()->s_ModeSlot = 0;
    Statics_Game_GameState()->s_TableCache100 = Parse("<Rows>" + Row(1) + Row(11) + "</Rows>", 1);
    Statics_Game_GameState()->s_TableCache110 = Parse("<Rows>" + Row(101) + "</Rows>", 2);
    const std::vector<int32_t> a = Values(Call_Game_DataHelper_LoadTableA());
    ASSERT_EQ(a.size(), 16u);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[7], 8);
    EXPECT_EQ(a[8], 11);
    EXPECT_EQ(a[15], 18);
    EXPECT_EQ(Values(Call_Game_DataHelper_LoadTableB()), (std::vector<int32_t>{101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(Values(Call_Game_DataHelper_LoadModeTable()).size(), 16u);
    Statics_Game_GameState()->s_ModeSlot = 1;
    EXPECT_EQ(Values(Call_Game_DataHelper_LoadModeTable()).front(), 101);

    // Mode 1's one row: column 3 is 103; 0 and 9 answer 0 but still read the row.
    EXPECT_EQ(Call_Game_DataHelper_GetLastRowValue_Int32(3), 103);
    Statics_Game_DataHelper()->LastRow5 = -1;
    EXPECT_EQ(Call_Game_DataHelper_GetLastRowValue_Int32(9), 0);
    EXPECT_EQ(Statics_Game_DataHelper()->LastRow5, 105);
    EXPECT_EQ(Call_Game_DataHelper_GetLastRowValue_Int32(0), 0);
    // Mode 0: the row visited last wins.
    Statics_Game_GameState()->s_ModeSlot = 0;
    EXPECT_EQ(Call_Game_DataHelper_GetLastRowValue_Int32(8), 18);
    // No rows: the values of the previous call remain.
    Statics_Game_GameState()->s_TableCache100 = Parse("<Rows/>", 1);
    EXPECT_EQ(Call_Game_DataHelper_GetLastRowValue_Int32(8), 18);
    EXPECT_TRUE(Values(Call_Game_DataHelper_LoadTableA()).empty());

    // A column that is not a decimal integer: FormatException from the readers.
    Statics_Game_GameState()->s_TableCache100 =
        Parse("<Rows><Row><Opt1>x</Opt1><Opt2>0</Opt2><Opt3>0</Opt3><Opt4>0</Opt4><Opt5>0</Opt5><Opt6>0</Opt6>"
              "<Opt7>0</Opt7><Opt8>0</Opt8></Row></Rows>",
              1);
    EXPECT_EQ(RaisedClass([] { Call_Game_DataHelper_LoadTableA(); }), "FormatException");
}

} // namespace
