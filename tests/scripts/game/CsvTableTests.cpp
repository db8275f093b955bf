// The data tables' shared loader through the tables that use it: line breaks, the skipped header, empty
// and short lines, number parsing and its errors (the rows before the bad one stay), duplicate keys,
// reloading, the all-zero record of a missing key, and the singleton under the data-root object.
#include "CsvTableFixture.h"

namespace
{

using Level = Game_LevelRecord_t;

class CsvTableLoadTest : public CsvTableTest
{
protected:
    // Puts the text in place, loads it and hands back the table even when the load raised. The
    // error goes to m_LoadError and does not end the test, so a caller that expects a successful
    // load has to compare it with an empty string.
    Game_LevelTable_t* LoadLevels(const std::string& text)
    {
        PutText("tables/levels", text);
        Game_LevelTable_t* table = Call_Game_LevelTable_get_Instance();
        EXPECT_NE(table, nullptr);
        m_LoadError = Raised([&] { Call_Game_LevelTable_Load(table); });
        return table;
    }
    static Level LevelOf(Game_LevelTable_t* table, int32_t level) { return Call_Game_LevelTable_GetRecord_Int32(table, level); }
    // Rewritten by each LoadLevels call: empty after a load that raised nothing, else a text that
    // starts with the exception's class name.
    std::string m_LoadError;
};

TEST_F(CsvTableLoadTest, LineBreakFormsLoadAlike)
{
    // In order: line feeds with one at the end, carriage returns alone with the rows swapped,
    // pairs of both with none after the last row, and a mix in one text. The swapped rows show
    // that a lookup goes by the id and not by the position.
    const char* texts[] = {
        "level,threshold,a,b\n1,100,2,3\n2,400,4,5\n",   "level,threshold,a,b\r2,400,4,5\r1,100,2,3\r",
        "level,threshold,a,b\r\n1,100,2,3\r\n2,400,4,5", "level,threshold,a,b\n1,100,2,3\r\n2,400,4,5\r",
    };
    for (const char* text : texts)
    {
        Game_LevelTable_t* table = LoadLevels(text);
        EXPECT_EQ(m_LoadError, "") << text;
        const Level one = LevelOf(table, 1);
        const Level two = LevelOf(table, 2);
        EXPECT_EQ(one.level, 1);
        EXPECT_EQ(one.threshold, 100);
        EXPECT_EQ(one.value3, 3);
        EXPECT_EQ(two.threshold, 400);
        EXPECT_EQ(two.value2, 4);
    }
}

TEST_F(CsvTableLoadTest, TheFirstLineIsNeverData)
{
    // The first line is a well-formed row, yet it is dropped: id 5 gives 0, where 500 would mean
    // that it was taken as data.
    Game_LevelTable_t* table = LoadLevels("5,500,0,0\n6,600,0,0");
    EXPECT_EQ(m_LoadError, "");
    EXPECT_EQ(LevelOf(table, 5).threshold, 0);
    EXPECT_EQ(LevelOf(table, 6).threshold, 600);
}

TEST_F(CsvTableLoadTest, EmptyOrHeaderOnlyTextsGiveAnEmptyLoadedTable)
{
    for (const char* text : {"", "level,threshold,a,b", "level,threshold,a,b\n"})
    {
        Game_LevelTable_t* table = LoadLevels(text);
        EXPECT_EQ(m_LoadError, "") << text;
        // That this lookup returns at all shows that the dictionary exists: before a load the same
        // call raises a NullReferenceException.
        const Level missing = LevelOf(table, 1);
        // The all-zero record, not a reset one (whose level is -1).
        EXPECT_EQ(missing.level, 0);
        EXPECT_EQ(missing.threshold, 0);
    }
}

// Each bad row ends the load with its error; the rows before it stay, the ones after are never read.
TEST_F(CsvTableLoadTest, ABadRowStopsTheLoadAndKeepsTheRowsBeforeIt)
{
    // In order: an empty line between two rows, a letter inside a number, an empty number, a row
    // of three columns where four are read, 2147483648 (one above the 32-bit maximum) and a
    // repeated id. In the first case row 2 itself is well formed, so its absence shows that the
    // load ended at the empty line.
    const struct
    {
        const char* text;
        const char* raised;
    } cases[] = {
        {"h\n1,100,0,0\n\n2,400,0,0\n", "FormatException"},
        {"h\n1,100,0,0\n2,4x0,0,0\n", "FormatException"},
        {"h\n1,100,0,0\n2,,0,0\n", "FormatException"},
        {"h\n1,100,0,0\n2,400,0\n", "IndexOutOfRangeException"},
        {"h\n1,100,0,0\n2,2147483648,0,0\n", "OverflowException"},
        {"h\n1,100,0,0\n1,400,0,0\n", "ArgumentException"},
    };
    for (const auto& c : cases)
    {
        Game_LevelTable_t* table = LoadLevels(c.text);
        EXPECT_EQ(m_LoadError.substr(0, m_LoadError.find(':')), c.raised) << c.text;
        EXPECT_EQ(LevelOf(table, 1).threshold, 100) << c.text;
        EXPECT_EQ(LevelOf(table, 2).threshold, 0) << c.text;
    }
    // A duplicate key keeps the first record; a text ending in two breaks loaded both rows first.
    EXPECT_EQ(LevelOf(LoadLevels("h\n1,100,0,0\n2,400,0,0\n\n"), 2).threshold, 400);
}

TEST_F(CsvTableLoadTest, NumbersMayHaveBlanksAndSignsAndExtraColumnsAreIgnored)
{
    // The first row splits into seven fields: 12, -7, +3, 9, extra and two empty ones. The record
    // takes the first four by position, so the text after them raises no FormatException.
    Game_LevelTable_t* table = LoadLevels("h\n 12 ,-7,+3,  9,extra,,\n13,0,0,0");
    EXPECT_EQ(m_LoadError, "");
    const Level twelve = LevelOf(table, 12);
    EXPECT_EQ(twelve.level, 12);
    EXPECT_EQ(twelve.threshold, -7);
    EXPECT_EQ(twelve.value2, 3);
    EXPECT_EQ(twelve.value3, 9);
}

TEST_F(CsvTableLoadTest, LoadingTwiceRebuildsTheSameTable)
{
    Game_LevelTable_t* table = LoadLevels("h\n1,100,0,0\n2,400,0,0");
    ASSERT_EQ(m_LoadError, "");
    // Adding id 1 to a dictionary that still held it would raise an ArgumentException, as a
    // repeated row does. No error here means that Load starts from an empty one.
    EXPECT_EQ(Raised([&] { Call_Game_LevelTable_Load(table); }), "");
    EXPECT_EQ(LevelOf(table, 2).threshold, 400);
    // A new text replaces the old content entirely.
    PutText("tables/levels", "h\n3,900,0,0");
    Call_Game_LevelTable_Load(table);
    EXPECT_EQ(LevelOf(table, 1).threshold, 0);
    EXPECT_EQ(LevelOf(table, 3).threshold, 900);
}

TEST_F(CsvTableLoadTest, LookupsBeforeLoadAndLoadsWithoutTheirAssetRaise)
{
    // No text is put first, so the asset is absent. The records outlive the instance, as
    // ADestroyedInstanceIsMadeAgainAndTheDataStays shows, so this test depends on starting without
    // a dictionary from an earlier load.
    Game_LevelTable_t* table = Call_Game_LevelTable_get_Instance();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(RaisedClass([&] { LevelOf(table, 1); }), "NullReferenceException");
    EXPECT_EQ(RaisedClass([&] { Call_Game_LevelTable_Load(table); }), "NullReferenceException");
    // The dictionary was made before the asset was missed: an empty table now.
    EXPECT_EQ(LevelOf(table, 1).threshold, 0);
}

TEST_F(CsvTableLoadTest, TextColumnsKeepBlanksAndQuotesAndSplitAtEveryComma)
{
    // Row 102 has four fields to a reader that knows quotes, but the plain split at commas makes
    // five: 102, "x, y", 3 and 4. A text in these tables therefore cannot contain a comma.
    PutText("tables/list_labels", "id,key,text,a,b\n101, label.a ,,1,2\n102,\"x,y\",3,4\n");
    Game_ListLabelTable_t* labels = Call_Game_ListLabelTable_get_Instance();
    ASSERT_EQ(Raised([&] { Call_Game_ListLabelTable_Load(labels); }), "");
    const Game_ListLabelRecord_t first = Call_Game_ListLabelTable_GetRecord_Int32(labels, 101);
    EXPECT_EQ(Text(first.labelKey), " label.a ");
    EXPECT_EQ(Text(first.text2), "");
    EXPECT_EQ(first.value4, 2);
    const Game_ListLabelRecord_t quoted = Call_Game_ListLabelTable_GetRecord_Int32(labels, 102);
    EXPECT_EQ(Text(quoted.labelKey), "\"x");
    EXPECT_EQ(Text(quoted.text2), "y\"");
    EXPECT_EQ(quoted.value3, 3);
    EXPECT_EQ(quoted.value4, 4);
    // A missing row: its texts are absent, not empty.
    const Game_ListLabelRecord_t missing = Call_Game_ListLabelTable_GetRecord_Int32(labels, 103);
    EXPECT_EQ(missing.labelKey, nullptr);
    EXPECT_EQ(missing.rowId, 0);
}

// ---- the singleton ----

TEST_F(CsvTableTest, TheInstanceHangsUnderTheDataRootAndIsMadeOnce)
{
    Game_SkillTable_t* skills = Call_Game_SkillTable_get_Instance();
    ASSERT_NE(skills, nullptr);
    EXPECT_EQ(Call_Game_SkillTable_get_Instance(), skills);
    VornaEngine_Transform_t* parent =
        Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(skills));
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(parent))), "Game Data");
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(skills))), "Skill Table");
}

TEST_F(CsvTableTest, ADestroyedInstanceIsMadeAgainAndTheDataStays)
{
    PutText("tables/skills", "h\n7,slash,3,icon,5,1,fx\n");
    Game_SkillTable_t* skills = Call_Game_SkillTable_get_Instance();
    Call_Game_SkillTable_Load(skills);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(skills));
    Game_SkillTable_t* again = Call_Game_SkillTable_get_Instance();
    ASSERT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(again));
    EXPECT_NE(again, skills);
    // Nothing was loaded through the new instance: the record comes from the load through the
    // destroyed one, so the records are not kept in the instance.
    EXPECT_EQ(Call_Game_SkillTable_GetRecord_Int32(again, 7).coolDown, 5);
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(
                  Call_VornaEngine_Transform_get_parent(Call_VornaEngine_Component_get_transform(again))))),
              "Game Data");
}

TEST_F(CsvTableTest, WithoutTheDataRootTheAccessorRaisesAndLeavesAnObjectBehind)
{
    // The accessor finds the root by its name, so renaming the object is enough to hide it.
    m_DataRoot->SetName("Elsewhere");
    EXPECT_EQ(RaisedClass([] { Call_Game_RewardPoolTable_get_Instance(); }), "NullReferenceException");
    EXPECT_EQ(Statics_Game_RewardPoolTable()->s_Instance, nullptr);
    // The new object was already created and named when the root was missed, so it stays in the
    // scene without a parent while s_Instance is still null.
    VornaEngine_GameObject_t* leftBehind = Call_VornaEngine_GameObject_Find_String(Str("Reward Pool Table"));
    ASSERT_NE(leftBehind, nullptr);
    EXPECT_EQ(Call_VornaEngine_Transform_get_parent(Call_VornaEngine_GameObject_get_transform(leftBehind)), nullptr);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(leftBehind);
    m_DataRoot->SetName("Game Data");
    EXPECT_NE(Call_Game_RewardPoolTable_get_Instance(), nullptr);
}

} // namespace
