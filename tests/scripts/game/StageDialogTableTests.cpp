// The stage dialog table: one table object however often it is asked for, the line counts of the stages it
// lists (the shipped table and a small text), zero records for the others, and the errors of a table asked
// before it is loaded or without the object it hangs under.
#include "CsvTableFixture.h"

namespace
{

using StageDialogTableTest = CsvTableTest;

int CountObjectsNamed(const char* name)
{
    std::vector<Object*> objects;
    FindObjectsOfType(GameObject::kClassID, &objects, false);
    int count = 0;
    for (Object* object : objects)
        if (std::string(object->GetName()) == name)
            ++count;
    return count;
}

TEST_F(StageDialogTableTest, TheInstanceIsMadeOnceUnderTheDataRoot)
{
    Game_StageDialogTable_t* first = Call_Game_StageDialogTable_get_Instance();
    Game_StageDialogTable_t* second = Call_Game_StageDialogTable_get_Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(CountObjectsNamed("Stage Dialog Table"), 1);
    VornaEngine_Transform_t* parent = Call_VornaEngine_Transform_get_parent(
        Call_VornaEngine_Component_get_transform(reinterpret_cast<VornaEngine_Component_t*>(first)));
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(parent))), "Game Data");
}

TEST_F(StageDialogTableTest, ListedStagesGiveTheirLineCountsAndOthersZero)
{
    PutText("tables/stage_dialogs", "stage,lines\n5,7\n12,1\n-3,2\n");
    ASSERT_EQ(Raised([] { Call_Game_StageDialogTable_Load(Call_Game_StageDialogTable_get_Instance()); }), "");
    struct Case
    {
        int32_t stage, id, lines;
    };
    for (const Case& c : {Case{5, 5, 7}, Case{12, 12, 1}, Case{-3, -3, 2}, Case{6, 0, 0}, Case{0, 0, 0}, Case{-1, 0, 0}})
    {
        const Game_StageDialogRecord_t record = Call_Game_StageDialogTable_GetRecord_Int32(c.stage);
        EXPECT_EQ(record.stageId, c.id) << c.stage;
        EXPECT_EQ(record.lineCount, c.lines) << c.stage;
    }
}

// The shipped table tells the first story in three lines and each story stage's, 101 to 115, in one; no
// other stage (the one past the last, an event's) has a dialog.
TEST_F(StageDialogTableTest, TheShippedTableHasTheFirstStoryInThreeLinesAndEachStoryStagesInOne)
{
    PutShippedTable("stage_dialogs");
    Call_Game_StageDialogTable_Load(Call_Game_StageDialogTable_get_Instance());
    EXPECT_EQ(Call_Game_StageDialogTable_GetRecord_Int32(1).lineCount, 3);
    for (int32_t stage = 101; stage <= 115; ++stage)
        EXPECT_EQ(Call_Game_StageDialogTable_GetRecord_Int32(stage).lineCount, 1) << stage;
    EXPECT_EQ(Call_Game_StageDialogTable_GetRecord_Int32(116).lineCount, 0);
    EXPECT_EQ(Call_Game_StageDialogTable_GetRecord_Int32(20002).lineCount, 0);
}

TEST_F(StageDialogTableTest, AskingBeforeTheLoadOrWithoutTheDataRootRaises)
{
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_StageDialogTable_GetRecord_Int32(1); }), "NullReferenceException");
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(m_DataRoot)));
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_StageDialogTable_get_Instance(); }), "NullReferenceException");
}

} // namespace
