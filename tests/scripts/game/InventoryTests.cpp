// Adding items to the saved inventory and the operations on its rows, by table: a rolled row in a row
// table, stacks, the capacity notices and the full table, items that cannot be kept, equipping, selling,
// the mode-1 tables and the delayed notice; each checked on the saved rows afterwards.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "RulesFixture.h"

namespace
{

using InventoryTest = RulesTest;

TEST_F(InventoryTest, ANewCopyGetsTheNextSerialRolledOptionsAndSocketsBehindTheEquippedRows)
{
    AddPopup();
    Store(Rows({Simple("3", "Off", "2", "2"), Simple("7", "On", "1", "1")}), 1);
    // Item 3: category 1 (sockets), three options of tier 1, grade 3 (two sockets).
    ASSERT_EQ(Add(3), 8);
    System_Collections_Hashtable_t* rows = Load(1);
    ASSERT_EQ(Count(rows), 3);
    EXPECT_EQ(Text(Row(rows, 0)->Column1), "7");
    EXPECT_EQ(Text(Row(rows, 1)->Column1), "8");
    EXPECT_EQ(Text(Row(rows, 2)->Column1), "3");
    Game_TableRecord_t* added = Row(rows, 1);
    EXPECT_EQ(Text(added->Column2), "Off");
    EXPECT_EQ(Text(added->Column3), "3");
    EXPECT_EQ(Text(added->Column4), "1");
    EXPECT_EQ(Text(added->Column5), "0");
    EXPECT_EQ(Text(added->Column34), "Off");
    // Tier 1 of option range table 1 (content/tables/item_options1.csv): codes 1-4 whole, 9-12 and 23 fractions.
    struct Bounds
    {
        int32_t code;
        double min, max;
    };
    const Bounds bounds[] = {{1, 1, 5}, {2, 2, 6}, {3, 3, 7}, {4, 4, 8}, {9, 0.01, 0.05}, {10, 0.02, 0.04}, {11, 0.01, 0.03},
                             {12, 0.05, 0.10}, {23, 0.01, 0.02}};
    zentu::vm::ManagedString* options[23] = {added->Column7,  added->Column8,  added->Column9,  added->Column10, added->Column11, added->Column12,
                                  added->Column13, added->Column14, added->Column15, added->Column16, added->Column17, added->Column18,
                                  added->Column19, added->Column20, added->Column21, added->Column22, added->Column23, added->Column24,
                                  added->Column25, added->Column26, added->Column27, added->Column28, added->Column29};
    int32_t rolled = 0;
    for (int32_t code = 1; code <= 23; ++code)
    {
        const std::string text = Text(options[code - 1]);
        if (text == "0")
            continue;
        ++rolled;
        const Bounds* b = std::find_if(std::begin(bounds), std::end(bounds), [&](const Bounds& x) { return x.code == code; });
        ASSERT_NE(b, std::end(bounds)) << "code " << code << " is not in category 1's pool";
        const double value = std::stod(text);
        EXPECT_GE(value, b->min - 1e-9) << code;
        EXPECT_LE(value, b->max + 1e-9) << code;
        // Fractions are kept to two decimals, whole numbers as integers.
        EXPECT_NEAR(value * 100.0, std::round(value * 100.0), 1e-6) << text;
        if (code <= 4) {
            EXPECT_EQ(text, std::to_string(static_cast<int>(value)));
        }
    }
    EXPECT_EQ(rolled, 3);
    EXPECT_EQ(Text(added->Column30), "101");
    const std::set<std::string> second = {"102", "103", "105", "106", "108"};
    EXPECT_EQ(second.count(Text(added->Column31)), 1u) << Text(added->Column31);
    EXPECT_EQ(Text(added->Column32), "0");
    EXPECT_EQ(Text(added->Column33), "0");
    // The cache follows the store; nothing was said.
    EXPECT_EQ(Count(Call_Game_GameState_GetCachedTableKind1()), 3);
    EXPECT_TRUE(PopupEntries().empty());

    // An empty table starts at serial 1; a category other than 1 keeps the default socket texts.
    Store("<Rows></Rows>", 2);
    ASSERT_EQ(Add(201), 1);
    EXPECT_EQ(Text(Row(Load(2), 0)->Column30), "0");
}

TEST_F(InventoryTest, TheRowTablesCapacityWarnsTwiceAndThenRefuses)
{
    AddPopup();
    struct Case
    {
        int32_t rows;
        bool added;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {0, true, {}},
        {57, true, {}},
        {58, true, {"ShowPopupText:Only two places are left in your bag."}},
        {59, true, {"ShowPopupText:This was the last free place in your bag."}},
        {60, false, {"ShowPopupText:Your bag is full."}},
        {61, false, {"ShowPopupText:Your bag is full."}},
    };
    for (const Case& c : cases)
    {
        CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_PopupLog()->entries);
        const std::string before = RowsOf(c.rows);
        Store(before, 1);
        const int32_t result = Add(1);
        EXPECT_EQ(PopupEntries(), c.said) << c.rows;
        if (c.added)
        {
            EXPECT_EQ(result, c.rows + 1) << c.rows;
            EXPECT_EQ(Count(Load(1)), c.rows + 1) << c.rows;
        }
        else
        {
            EXPECT_EQ(result, 0) << c.rows;
            EXPECT_EQ(Saved(1), before) << c.rows;
        }
    }
}

TEST_F(InventoryTest, StacksCountUpAndAFullStackOrAnItemWithoutATableIsRefusedAloud)
{
    AddPopup();
    // The new game holds three of item 901 (category code 0, which is what the add returns).
    EXPECT_EQ(Add(901, false, 4), 0);
    EXPECT_EQ(Saved(9), Rows({StackRow("1", "901", "7")}));
    // An item without a row gets one rather than being dropped; the result is its category code.
    EXPECT_EQ(Add(902, false, 2), 5);
    EXPECT_EQ(Saved(9), Rows({StackRow("1", "901", "7"), StackRow("2", "902", "2")}));
    EXPECT_EQ(Call_Game_TableQuery_FindTableKind9Int_Int32(902), 2);
    EXPECT_TRUE(PopupEntries().empty());

    // A count past the 32-bit range is a full stack: said, refused, nothing stored.
    const std::string nearlyFull = Rows({StackRow("1", "901", "2147483640")});
    Store(nearlyFull, 9);
    EXPECT_EQ(Add(901, false, 10), 0);
    EXPECT_EQ(Saved(9), nearlyFull);
    EXPECT_EQ(PopupEntries(), std::vector<std::string>{"ShowPopupText:You cannot carry more of this."});

    // An item the table does not hold (kind 0) turns the busy mark off and says so.
    CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_PopupLog()->entries);
    const std::string weapons = Saved(1);
    EXPECT_EQ(Add(555), 0);
    EXPECT_EQ(PopupEntries(), (std::vector<std::string>{"SetBusy:False", "ShowPopupText:This item cannot be kept."}));
    EXPECT_EQ(Saved(1), weapons);
}

TEST_F(InventoryTest, WithoutTheNoticeObjectNothingChanges)
{
    const std::string weapons = Saved(1);
    EXPECT_EQ(RaisedClass([] { Add(1); }), "NullReferenceException");
    EXPECT_EQ(Saved(1), weapons);
}

// Add, equip (the other copy of the category comes off), sell; the saved rows and slot row after each.
TEST_F(InventoryTest, AddEquipAndSellByTable)
{
    AddPopup();
    Store(Rows({Simple("4", "On", "202", "6"), Simple("9", "On", "201", "3")}), 2);
    ASSERT_EQ(Add(201), 10);
    auto states = [] {
        std::vector<std::string> out;
        System_Collections_Hashtable_t* rows = Load(2);
        for (int32_t i = 0; i < Count(rows); ++i)
            out.push_back(Text(Row(rows, i)->Column1) + ":" + Text(Row(rows, i)->Column2) + ":" + Text(Row(rows, i)->Column5) + "/" +
                          Text(Row(rows, i)->Column6));
        return out;
    };
    EXPECT_EQ(states(), (std::vector<std::string>{"4:On:0/0", "9:On:0/0", "10:Off:0/0"}));

    Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(10, 201, 2, 3);
    EXPECT_EQ(states(), (std::vector<std::string>{"4:On:0/0", "10:On:2/3", "9:Off:0/0"}));
    EXPECT_EQ(Call_Game_GameState_FindSerialInTableKind4_String(Str("3")), 10);
    EXPECT_EQ(Call_Game_GameState_FindIntInTableKind4_String(Str("3")), 201);
    EXPECT_EQ(Call_Game_TableQuery_FindEquippedItemSerial_Int32(201), 10);

    Call_Game_TableQuery_RemoveOwnedItemRow_Int32_Int32(9, 201);
    EXPECT_EQ(states(), (std::vector<std::string>{"4:On:0/0", "10:On:2/3"}));
    // A serial without a copy of the category is refused before anything is stored.
    const std::string before = Saved(2);
    EXPECT_EQ(RaisedClass([] { Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(77, 201, 1, 1); }), "ArgumentException");
    EXPECT_EQ(Saved(2), before);
}

// One run of inventory operations, each followed by the whole saved text of the item table (rows written
// here by hand) and the equipped copy the slot table names: add, add again, add another category, equip,
// equip the other copy (the first comes off), sell, the stack table, and the full table. The items roll no
// options, so every saved text is known in advance.
TEST_F(InventoryTest, OperationsByTableWithTheSavedRowsAfterEach)
{
    AddPopup();
    for (const auto& [id, category] : {std::pair{7201, 3}, std::pair{7202, 2}})
    {
        Game_ItemRecord_t item{};
        item.itemId = id;
        item.categoryCode = category;
        item.tableKind = 2;
        item.tier = 1;
        Call_Game_ItemTable_Add_Int32_Game_ItemRecord(id, item);
    }
    auto row = [](const char* serial, const char* state, const char* item, const char* category, const char* a = "0",
                  const char* b = "0") { return OwnedRow(Owned{serial, state, item, category, a, b}); };
    Store(Rows({}), 2);

    struct Step
    {
        const char* what;
        std::function<int32_t()> run;
        int32_t result;
        std::vector<std::string> rows; // the saved rows of table 2 afterwards, in order
        int32_t slotSerial;            // the serial the slot table names for class 3 afterwards
    };
    const int32_t firstSlot = Call_Game_GameState_FindSerialInTableKind4_String(Str("3"));
    const Step steps[] = {
        {"add 7201", [] { return Add(7201); }, 1, {row("1", "Off", "7201", "3")}, firstSlot},
        {"add 7201 again", [] { return Add(7201); }, 2, {row("2", "Off", "7201", "3"), row("1", "Off", "7201", "3")}, firstSlot},
        {"add 7202",
         [] { return Add(7202); },
         3,
         {row("3", "Off", "7202", "2"), row("2", "Off", "7201", "3"), row("1", "Off", "7201", "3")},
         firstSlot},
        {"equip 2",
         [] {
             Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(2, 7201, 5, 1);
             return 0;
         },
         0,
         {row("2", "On", "7201", "3", "5", "1"), row("3", "Off", "7202", "2"), row("1", "Off", "7201", "3")},
         2},
        {"equip 1, 2 comes off",
         [] {
             Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(1, 7201, 0, 0);
             return 0;
         },
         0,
         {row("1", "On", "7201", "3"), row("2", "Off", "7201", "3", "5", "1"), row("3", "Off", "7202", "2")},
         1},
        {"sell 2",
         [] {
             Call_Game_TableQuery_RemoveOwnedItemRow_Int32_Int32(2, 7201);
             return 0;
         },
         0,
         {row("1", "On", "7201", "3"), row("3", "Off", "7202", "2")},
         1},
        {"add 7202 behind the equipped copy",
         [] { return Add(7202); },
         4,
         {row("1", "On", "7201", "3"), row("4", "Off", "7202", "2"), row("3", "Off", "7202", "2")},
         1},
    };
    for (const Step& step : steps)
    {
        int32_t result = -1;
        ASSERT_EQ(Raised([&] { result = step.run(); }), "") << step.what;
        EXPECT_EQ(result, step.result) << step.what;
        EXPECT_EQ(Saved(2), Rows(step.rows)) << step.what;
        EXPECT_EQ(Call_Game_GameState_FindSerialInTableKind4_String(Str("3")), step.slotSerial) << step.what;
    }
    EXPECT_TRUE(PopupEntries().empty());

    // The stack table: the new game's three potions and five more.
    EXPECT_EQ(Add(901, false, 5), 0);
    EXPECT_EQ(Saved(9), Rows({StackRow("1", "901", "8")}));

    // A full table: said, refused, the saved rows unchanged.
    std::vector<std::string> full;
    for (int32_t i = 1; i <= 60; ++i)
        full.push_back(row(std::to_string(i).c_str(), "Off", "7202", "2"));
    Store(Rows(full), 2);
    EXPECT_EQ(Add(7201), 0);
    EXPECT_EQ(Saved(2), Rows(full));
    EXPECT_EQ(PopupEntries(), std::vector<std::string>{"ShowPopupText:Your bag is full."});
}

TEST_F(InventoryTest, ModeOneAddsToItsOwnTableWithItsRecordClass)
{
    AddPopup();
    const std::string modeZero = Saved(1);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    ASSERT_EQ(Add(1), 2);
    EXPECT_EQ(Saved(1), modeZero);
    System_Collections_Hashtable_t* rows = Call_Game_GameState_GetCachedTableKind1();
    ASSERT_EQ(Count(rows), 2);
    EXPECT_NE(IsInst_Game_TableRecord11(reinterpret_cast<zentu::vm::ManagedObject*>(Row(rows, 1))), nullptr);
    EXPECT_EQ(Text(Row(rows, 1)->Column3), "1");
}

TEST_F(InventoryTest, AnAnnouncedAddShowsTheNoticeAfterSixTenthsOfASecond)
{
    AddPopup();
    Frame();
    ASSERT_EQ(Add(1, true), 2);
    const float start = Call_VornaEngine_Time_get_time();
    float shownAt = -1.0f;
    for (int32_t frame = 0; frame < 400 && shownAt < 0.0f; ++frame)
    {
        Frame();
        if (!PopupEntries().empty())
            shownAt = Call_VornaEngine_Time_get_time();
    }
    ASSERT_GE(shownAt, 0.0f);
    EXPECT_GE(shownAt - start, 0.6f - 1e-4f);
    EXPECT_EQ(PopupEntries(), std::vector<std::string>{"ShowPopupText:A new item is in your bag!"});

    // Not announced, or refused: no notice.
    CallVirtual_System_Collections_ArrayList_Clear(Statics_Game_PopupLog()->entries);
    Add(1, false);
    Store(RowsOf(60), 1);
    Add(1, true);
    for (int32_t frame = 0; frame < 100; ++frame)
        Frame();
    EXPECT_EQ(PopupEntries(), std::vector<std::string>{"ShowPopupText:Your bag is full."});
}

} // namespace
