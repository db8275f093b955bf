// The owned-item queries and editors over hand-written tables: matches by decimal text or parsed number,
// the last matching row deciding, the flag that keeps its last answer, the item sets, counters A and B with
// their achievement steps and slot rows, options, the second state and moved counters; the equipment
// slot lookups and the stage table's best values.
#include "RulesFixture.h"

namespace
{

template <typename T>
T* Elements(zentu::vm::ManagedArray* array)
{
    return static_cast<T*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(T), 0));
}

using OwnedItemTest = RulesTest;

TEST_F(OwnedItemTest, QueriesMatchByTextAndTheLastRowDecides)
{
    Owned first{"5", "Off", "1", "1", "2", "4"};
    first.options[8] = "0.25";
    first.options[11] = "0.5";
    first.options[13] = "1.5";
    first.sockets = {"101", "103", "0", "0"};
    Owned twin{"5", "On", "1", "1", "3", "6"};
    twin.mark = "On";
    Store(Rows({OwnedRow(first), Simple("07", "On", "1", "1"), OwnedRow(twin)}), 1);

    // Serial 5 twice: the later row answers.
    EXPECT_EQ(Text(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(5, 1)), "On");
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(5, 1, 1), 3);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(5, 1, 2), 6);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemIntB_Int32_Int32(5, 1), 3);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemScore_Int32_Int32_Int32(3, 5, 1), 3 * 20 + 6 * 5);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemScore_Int32_Int32_Int32(3, 9, 1), 60);
    EXPECT_EQ(Text(Call_Game_TableQuery_GetOwnedItemTextB_Int32_Int32(5, 1)), "On");
    // "07" is not the text of 7; an unknown serial gives the empty text and 0.
    EXPECT_EQ(Text(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(7, 1)), "");
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemIntB_Int32_Int32(7, 1), 0);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(7, 1, 1), 0);
    EXPECT_EQ(Call_Game_TableQuery_FindEquippedItemSerial_Int32(1), 5);

    Store(Rows({OwnedRow(first)}), 1);
    zentu::vm::ManagedArray* pair = Call_Game_TableQuery_GetOwnedItemFloatPair_Int32_Int32(5, 1);
    EXPECT_FLOAT_EQ(Elements<float>(pair)[0], 0.25f);
    EXPECT_FLOAT_EQ(Elements<float>(pair)[1], 0.5f);
    EXPECT_FLOAT_EQ(Call_Game_TableQuery_GetOwnedItemFloat_Int32_Int32(5, 1), 1.5f);
    EXPECT_FLOAT_EQ(Call_Game_TableQuery_GetOwnedItemFloat_Int32_Int32(6, 1), 0.0f);
    zentu::vm::ManagedArray* sockets = Call_Game_TableQuery_FindTableKind1Row_Int32_Int32(1, 5);
    EXPECT_EQ(Elements<int32_t>(sockets)[0], 101);
    EXPECT_EQ(Elements<int32_t>(sockets)[1], 103);
    // Both the item and the serial must match.
    EXPECT_EQ(Elements<int32_t>(Call_Game_TableQuery_FindTableKind1Row_Int32_Int32(2, 5))[0], 0);
    EXPECT_EQ(Call_Game_TableQuery_GetItemGradeScore_Int32(2), 40);

    // Item id 0 reads no table, even an unreadable one.
    Store(Rows({Simple("x", "On", "1", "1")}), 1);
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(1, 0, 1), 0);
    EXPECT_EQ(RaisedClass([] { Call_Game_TableQuery_FindEquippedItemSerial_Int32(1); }), "FormatException");
}

TEST_F(OwnedItemTest, TheFlagKeepsItsLastAnswerAndTheSetsNeedEveryMemberInItsTable)
{
    Statics_Game_TableQuery()->RowFlag = false;
    Owned marked{"2", "On", "201", "3"};
    marked.mark = "On";
    Store(Rows({OwnedRow(marked), Simple("3", "On", "201", "6")}), 2);
    EXPECT_FALSE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(9, 201));
    EXPECT_TRUE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(2, 201));
    EXPECT_TRUE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(9, 201));
    // Serial 3's category (6) is not item 201's (3): no match, the last answer stays.
    EXPECT_TRUE(Call_Game_TableQuery_GetOwnedItemFlag_Int32_Int32(3, 201));

    // Set A: 1 in table 1, 201 and 202 in table 2, 301 and 302 in table 3.
    Store(Rows({Simple("1", "Off", "1", "1")}), 1);
    Store(Rows({Simple("1", "Off", "201", "3"), Simple("2", "Off", "202", "6")}), 2);
    Store(Rows({Simple("1", "Off", "301", "4")}), 3);
    Call_Game_TableQuery_CheckItemSets();
    EXPECT_FALSE(Statics_Game_TableQuery()->SetAComplete);
    Store(Rows({Simple("1", "Off", "301", "4"), Simple("2", "Off", "302", "5")}), 3);
    Call_Game_TableQuery_CheckItemSets();
    EXPECT_TRUE(Statics_Game_TableQuery()->SetAComplete);
    EXPECT_FALSE(Statics_Game_TableQuery()->SetBComplete);
    // Member 1 held only in table 2 does not count.
    Store(Rows({}), 1);
    Store(Rows({Simple("1", "Off", "201", "3"), Simple("2", "Off", "202", "6"), Simple("3", "Off", "1", "1")}), 2);
    Call_Game_TableQuery_CheckItemSets();
    EXPECT_FALSE(Statics_Game_TableQuery()->SetAComplete);

    struct Case
    {
        zentu::vm::ManagedObject* value;
        const char* prefixed;
        const char* wrapped;
    };
    int32_t seven = 7, minus = -3, zero = 0;
    const Case cases[] = {
        {zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &seven), "+7", "(7)"},
        {zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &minus), "", ""},
        {zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &zero), "", ""},
        {reinterpret_cast<zentu::vm::ManagedObject*>(Str("12")), "+12", "(12)"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Text(Call_Game_TableQuery_PrefixPositiveNumber_Object(c.value)), c.prefixed);
        EXPECT_EQ(Text(Call_Game_TableQuery_WrapPositiveNumber_Object(c.value)), c.wrapped);
    }
}

TEST_F(OwnedItemTest, CountersReportTheirStepsAndFollowIntoTheSlotRow)
{
    Store(Rows({SlotRow("1", "On", "1", "1", "0", "0"), SlotRow("3", "On", "201", "9", "0", "0")}), 4);
    Store(Rows({Simple("9", "On", "201", "3"), OwnedRow(Owned{"4", "Off", "201", "3", "4", "7"})}), 2);
    const float stepA = Progress("vorna.eventb.10");
    const float stepB = Progress("vorna.eventc.1");

    // Counter A of an unequipped copy: 4 becomes 5; the slot row stays.
    Call_Game_GameState_IncrementOwnedItem_Int32_Int32(4, 201);
    EXPECT_EQ(States(2), "9:On:0/0:Off 4:Off:5/7:Off ");
    EXPECT_FLOAT_EQ(Progress("vorna.eventb.10"), stepA + 10.0f);
    // An equipped copy also writes its slot row (counter A and its own counter B).
    Store(Rows({OwnedRow(Owned{"9", "On", "201", "3", "4", "2"})}), 2);
    Call_Game_GameState_IncrementOwnedItem_Int32_Int32(9, 201);
    EXPECT_EQ(Saved(4), Rows({SlotRow("1", "On", "1", "1", "0", "0"), SlotRow("3", "On", "201", "9", "5", "2")}));

    // Counter B matches by parsed numbers (the text 07 is 7) and raises every matching row.
    Store(Rows({OwnedRow(Owned{"07", "Off", "201", "3", "0", "4"}), OwnedRow(Owned{"7", "Off", "201", "3", "0", "1"})}), 2);
    Call_Game_TableQuery_IncrementOwnedItemColumnB_Int32_Int32(7, 201);
    EXPECT_EQ(States(2), "07:Off:0/5:Off 7:Off:0/2:Off ");
    EXPECT_FLOAT_EQ(Progress("vorna.eventc.1"), stepB + 100.0f);
    // A serial without a row still reports its step and stores the same rows.
    const std::string before = Saved(2);
    Call_Game_TableQuery_IncrementOwnedItemColumnB_Int32_Int32(70, 201);
    EXPECT_EQ(Saved(2), before);
    EXPECT_FLOAT_EQ(Progress("vorna.eventc.1"), stepB + 200.0f);
    // A stack item's table holds no owned-item rows: refused, unchanged.
    const std::string stack = Saved(9);
    EXPECT_EQ(RaisedClass([] { Call_Game_TableQuery_RemoveOwnedItemRow_Int32_Int32(1, 901); }), "ArgumentException");
    EXPECT_EQ(Saved(9), stack);
}

TEST_F(OwnedItemTest, OptionsSecondStateAndMovedCounters)
{
    Store(Rows({SlotRow("3", "On", "201", "1", "0", "0")}), 4);
    Store(Rows({Simple("3", "Off", "201", "3"), Simple("5", "Off", "202", "6"), OwnedRow(Owned{"8", "On", "201", "3", "1", "1"})}), 2);

    // The second state: only a row of the item's category.
    Call_Game_TableQuery_UpdateOwnedItemRowB_Int32_Int32_String(5, 201, Str("On"));
    EXPECT_EQ(States(2), "3:Off:0/0:Off 5:Off:0/0:Off 8:On:1/1:Off ");
    Call_Game_TableQuery_UpdateOwnedItemRowB_Int32_Int32_String(3, 201, Str("On"));
    EXPECT_EQ(States(2), "3:Off:0/0:On 5:Off:0/0:Off 8:On:1/1:Off ");

    // Counters from 3 to 8: 3 is reset, 8 gets 2 and 5; 8 is equipped, so its slot row follows.
    Call_Game_TableQuery_MoveOwnedItemCounters_Int32_Int32_Int32_Int32_Int32(3, 201, 2, 5, 8);
    EXPECT_EQ(States(2), "3:Off:0/0:On 5:Off:0/0:Off 8:On:2/5:Off ");
    EXPECT_EQ(Saved(4), Rows({SlotRow("3", "On", "201", "8", "2", "5")}));

    // New options for serial 5 only, whatever its item; an unknown serial changes nothing.
    System_Collections_ArrayList_t* values = New_System_Collections_ArrayList();
    for (int32_t k = 0; k < 23; ++k)
        CallVirtual_System_Collections_ArrayList_Add_Object(values, reinterpret_cast<zentu::vm::ManagedObject*>(Str(std::to_string(k + 1).c_str())));
    Call_Game_GameState_SetOwnedItemOptions_System_Collections_ArrayList_Int32_Int32(values, 201, 5);
    System_Collections_Hashtable_t* rows = Load(2);
    EXPECT_EQ(Text(Row(rows, 1)->Column7), "1");
    EXPECT_EQ(Text(Row(rows, 1)->Column29), "23");
    EXPECT_EQ(Text(Row(rows, 0)->Column7), "0");
    const std::string before = Saved(2);
    Call_Game_GameState_SetOwnedItemOptions_System_Collections_ArrayList_Int32_Int32(values, 201, 44);
    EXPECT_EQ(Saved(2), before);
    // Fewer than 23 values fail before anything is stored.
    CallVirtual_System_Collections_ArrayList_RemoveAt_Int32(values, 22);
    EXPECT_EQ(RaisedClass([&] { Call_Game_GameState_SetOwnedItemOptions_System_Collections_ArrayList_Int32_Int32(values, 201, 5); }),
              "ArgumentOutOfRangeException");
    EXPECT_EQ(Saved(2), before);

    // Slot counters outside the slot panel's scene: the row changes, no message is sent.
    AddPopup();
    Call_Game_GameState_SetSlotCounters_Int32_Int32_String(201, 6, Str("9"));
    EXPECT_EQ(Saved(4), Rows({SlotRow("3", "On", "201", "8", "6", "9")}));
    EXPECT_TRUE(PopupEntries().empty());
}

TEST_F(OwnedItemTest, SlotLookupsAndStageBestValues)
{
    Store(Rows({SlotRow("3", "On", "201", "4", "5", "6"), SlotRow("03", "Off", "202", "2", "1", "0"), SlotRow("1", "On", "1", "1", "0", "0")}), 4);
    System_Collections_ArrayList_t* listed = Call_Game_GameState_ListTableInts_Int32(3);
    ASSERT_EQ(ListCount(listed), 10);
    EXPECT_EQ(ListInt(listed, 0), 201);
    EXPECT_EQ(ListInt(listed, 1), 5);
    EXPECT_EQ(ListInt(listed, 2), 4);
    EXPECT_EQ(ListInt(listed, 3), 6);
    EXPECT_EQ(ListText(listed, 4), "On");
    EXPECT_EQ(ListInt(listed, 5), 202);
    EXPECT_EQ(Call_Game_GameState_FindIntInTableKind4_String(Str("3")), 201);
    EXPECT_EQ(Call_Game_GameState_FindSerialInTableKind4_String(Str("3")), 4);
    EXPECT_EQ(Text(Call_Game_GameState_GetSlotItemIconName_String(Str("3"))), "icon_armour_1");
    EXPECT_EQ(Text(Call_Game_GameState_GetSlotItemIconName_String(Str("9"))), "");
    EXPECT_EQ(Call_Game_GameState_FindIntInTableKind4_String(Str("9")), 0);
    EXPECT_EQ(ListCount(Call_Game_GameState_ListTableInts_Int32(9)), 0);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    EXPECT_EQ(Call_Game_GameState_FindIntInTableKind4_String(Str("6")), 202); // the new game's kind-14 slots
    Call_Game_GameState_set_ModeSlot_Int32(0);

    auto stage = [](const char* id, const char* t1, const char* t2) {
        return "<Row Stage=\"" + std::string(id) + "\" Tier1=\"" + t1 + "\" Tier2=\"" + t2 + "\" Tier3=\"0\" Tier4=\"0\" Tier5=\"0\" />";
    };
    Store(Rows({stage("101", "0", "3"), stage("102", "0", "0"), stage("101", "1", "1")}), 5);
    Call_Game_GameState_set_StageTierMode0_Int32(2);
    struct Case
    {
        int32_t value;
        std::string saved;
    };
    const Case cases[] = {
        {2, Rows({stage("101", "0", "3"), stage("102", "0", "0"), stage("101", "1", "2")})},
        {3, Rows({stage("101", "0", "3"), stage("102", "0", "0"), stage("101", "1", "3")})},
        {5, Rows({stage("101", "0", "5"), stage("102", "0", "0"), stage("101", "1", "5")})},
    };
    for (const Case& c : cases)
    {
        Call_Game_GameState_RecordStageBest_Int32_Int32(101, c.value);
        EXPECT_EQ(Saved(5), c.saved) << c.value;
    }
    // No row for the stage: written back unchanged; mode 1 writes kind 15 by mode 0's tier.
    Call_Game_GameState_RecordStageBest_Int32_Int32(150, 9);
    EXPECT_EQ(Saved(5), cases[2].saved);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_StageTierMode1_Int32(4);
    Store(Rows({stage("101", "0", "0")}), 5);
    Call_Game_GameState_RecordStageBest_Int32_Int32(101, 7);
    EXPECT_EQ(Saved(15), Rows({stage("101", "0", "7")}));
    EXPECT_EQ(Saved(5), cases[2].saved);
}

} // namespace
