// The game state's saved player tables on a started game: the kind of the mode slot, the cache beside the
// texts, stores that refuse an unreadable text, the new game's first texts, the equipment slot writer, the
// equipped id list, the stage key, the stage presets, the full and the scene flow's resets, dates in their
// binary form, the upgrades of an older save and the second-mode restart.
#include "GameStartFixture.h"
#include "libzentu/vm/Reflection.h"
#include "tests/support/LogCapture.h"

namespace
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;

// These tests run the game state's saved-table calls on a started game and compare three views of
// each table: the text kept in the preferences, a table parsed afresh from it, and the parsed copy
// in the static cache slots. A typical test builds row texts with the helpers, stores them, calls
// one operation and reads the views back. The mode slot is shared state that steers most calls: in
// mode 1 a kind is raised by ten, so a test reads a static slot directly when it must see one kind
// whatever the mode. The later tests also put the game state through upgrades, resets and a second
// start, where the order of the steps decides the outcome.
class SavedTableTest : public GameStartTest
{
protected:
    static int32_t Count(System_Collections_Hashtable_t* table) { return CallVirtual_System_Collections_Hashtable_get_Count(table); }
    // Rows are keyed by position from 0, not by serial or stage id. A position that is absent
    // gives null, which the callers would dereference, so they assert the count first where it
    // could be short.
    static Game_TableRecord_t* Row(System_Collections_Hashtable_t* table, int32_t i)
    {
        // The table's keys are boxed Int32 objects. A fresh box finds the entry because boxed
        // integers compare by value, not by identity.
        System_Object_t* key = reinterpret_cast<System_Object_t*>(
            zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i));
        // The cast is unchecked. The attribute tables hold rows of another class, so their result
        // may serve only as a pointer for a type check, not for reading these columns.
        return reinterpret_cast<Game_TableRecord_t*>(CallVirtual_System_Collections_Hashtable_get_Item_Object(table, key));
    }
    // Takes the kind as mode 0 numbers it; the game state applies the mode slot. Each call parses
    // the text again, so the result is separate from the cached table.
    static System_Collections_Hashtable_t* Load(int32_t kind) { return Call_Game_GameState_LoadSavedTable_Int32(State(), kind); }
    // Goes through the same mode redirection as Load, so the same call writes kind 1 in mode 0 and
    // kind 11 in mode 1. An exception from the parse reaches the caller, where RaisedClass can
    // name it.
    static void Store(const std::string& text, int32_t kind)
    {
        Call_Game_GameState_StoreSavedTable_String_Int32(State(), S(text.c_str()), kind);
    }
    // Takes the full key and ignores the mode slot. The default is a text no table can have, so a
    // key that was not saved differs from one saved empty.
    static std::string Saved(const char* key) { return Utf8(Call_Game_CheckedPrefs_GetString_String_String(S(key), S("<none>"))); }
    // The attribute order, the single spaces and the space before the closing mark must stay as
    // the game writes them, because tests compare whole saved texts with strings built here.
    static std::string SlotRow(const char* slot, const char* state, const char* item, const char* owned, const char* a, const char* b)
    {
        return std::string("<Row Slot=\"") + slot + "\" State=\"" + state + "\" Item=\"" + item + "\" Owned=\"" + owned +
               "\" CounterA=\"" + a + "\" CounterB=\"" + b + "\" />";
    }
    // Builds an owned row in the current layout of 34 columns. The columns are read by position:
    // Serial, State, Item and Category are 1 to 4, the two counters 5 and 6. The fill value goes
    // to columns 5 to 33, so a non-zero fill shows whether an operation kept or cleared them.
    static std::string OwnedRow(const std::string& serial, const std::string& state, const std::string& item,
                                const std::string& category, const std::string& fill = "0")
    {
        std::string row = "<Row Serial=\"" + serial + "\" State=\"" + state + "\" Item=\"" + item + "\" Category=\"" + category +
                          "\" CounterA=\"" + fill + "\" CounterB=\"" + fill + "\"";
        // Opt k is column 6 + k, so Opt1 is read as Column7 and Opt23 as Column29.
        for (int32_t k = 1; k <= 23; ++k)
            row += " Opt" + std::to_string(k) + "=\"" + fill + "\"";
        // Socket k is column 29 + k, so the four take columns 30 to 33.
        for (int32_t k = 1; k <= 4; ++k)
            row += " Socket" + std::to_string(k) + "=\"" + fill + "\"";
        // Mark is column 34, the one the older 33-column layout lacks.
        return row + " Mark=\"Off\" />";
    }
};

// A fresh start: the first texts of every table are saved and parsed into the cache.
TEST_F(SavedTableTest, NewGameSavesAndCachesEveryFirstTable)
{
    ASSERT_NE(State(), nullptr);
    struct Case
    {
        const char* key;
        int32_t kind;
        int32_t rows;
    };
    // The kinds come in pairs ten apart, one for each mode, and a new game gives both of a pair
    // the same number of rows. Kinds 3 and 13 are saved with no rows, which differs from not being
    // saved.
    for (const Case& c : {Case{"gs.Table1", 1, 1}, Case{"gs.Table11", 11, 1}, Case{"gs.Table2", 2, 2}, Case{"gs.Table12", 12, 2},
                          Case{"gs.Table3", 3, 0}, Case{"gs.Table13", 13, 0}, Case{"gs.Table4", 4, 3}, Case{"gs.Table14", 14, 3},
                          Case{"gs.Table5", 5, 100}, Case{"gs.Table15", 15, 100}, Case{"gs.Table9", 9, 1}, Case{"gs.Table19", 19, 1}})
    {
        // An assertion rather than an expectation: it leaves the test before the default text
        // could be handed to the XML parser.
        ASSERT_NE(Saved(c.key), "<none>") << c.key;
        // The saved text is parsed here instead of asking the cache, so the count speaks for what
        // was written. The cached tables are checked separately below.
        EXPECT_EQ(Count(Call_Game_XmlTableLoader_LoadTableSetA_String_Int32(S(Saved(c.key).c_str()), c.kind)), c.rows) << c.key;
    }
    EXPECT_EQ(Count(Call_Game_GameState_GetCachedTableKind4()), 3);
    EXPECT_EQ(Count(Call_Game_GameState_GetCachedTableKind5()), 100);
    EXPECT_EQ(Count(Call_Game_GameState_get_TableCache100()), 1);
    EXPECT_EQ(Count(Call_Game_GameState_get_TableCache110()), 1);
    Game_TableRecord_t* weapon = Row(Call_Game_GameState_GetCachedTableKind1(), 0);
    EXPECT_EQ(Utf8(weapon->Column2), "On");
    EXPECT_EQ(Utf8(weapon->Column3), "1");
    EXPECT_EQ(Utf8(Row(Call_Game_GameState_GetCachedTableKind9(), 0)->Count), "3");
    // The new game's texts have the current layout: the upgrades are marked done.
    for (const char* flag : {"UpgradeDoneA", "UpgradeDoneB", "UpgradeDoneC", "UpgradeDoneD"})
        EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S(flag)), 1) << flag;
    // The stage table: ids 101 to 200 in order, every tier value 0.
    System_Collections_Hashtable_t* stages = Call_Game_GameState_GetCachedTableKind5();
    // Row i holds stage 101 + i, so row 0 is stage 101 and row 99 is stage 200.
    for (int32_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(Utf8(Row(stages, i)->StageColumn1), std::to_string(101 + i));
        EXPECT_EQ(Utf8(Row(stages, i)->StageColumn6), "0");
    }
}

// The first half runs in mode 0, where kind 4 stays 4. The second runs in mode 1, where 1 becomes
// 11 and 100 becomes 110. What the first half stored is needed again by the reload check at the
// end.
TEST_F(SavedTableTest, TheModeSlotPicksTheKindAndStoresRefreshTheCache)
{
    ASSERT_NE(State(), nullptr);
    const std::string slots = "<Rows>" + SlotRow("1", "On", "101", "4", "0", "0") + "</Rows>";
    Store(slots, 4);
    System_Collections_Hashtable_t* cached = Call_Game_GameState_GetCachedTableKind4();
    System_Collections_Hashtable_t* loaded = Load(4);
    // The cached table and the loaded one hold the same row but are two objects, so changing one
    // in memory does not change the other.
    EXPECT_NE(cached, loaded);
    ASSERT_EQ(Count(cached), 1);
    EXPECT_EQ(Utf8(Row(cached, 0)->OwnedSerial), "4");
    EXPECT_EQ(Utf8(Row(loaded, 0)->OwnedSerial), "4");
    EXPECT_EQ(Saved("gs.Table4"), slots);
    // The twin of mode 1 still has the three rows of the new game: a store replaces one kind's
    // cache, not the pair's.
    EXPECT_EQ(Count(Statics_Game_GameState()->s_TableCache14), 3);

    // Mode 1: kind 1 is the kind-11 text; kind 11 asks for 21, which is no table.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Store("<Rows>" + OwnedRow("9", "Off", "102", "2") + "</Rows>", 1);
    EXPECT_EQ(Utf8(Row(Statics_Game_GameState()->s_TableCache11, 0)->Column1), "9");
    // Mode 0's weapon is still item 1 of the new game, so the redirected store did not reach its
    // slot.
    EXPECT_EQ(Utf8(Row(Statics_Game_GameState()->s_TableCache1, 0)->Column3), "1");
    EXPECT_EQ(Utf8(Row(Load(1), 0)->Column1), "9");
    EXPECT_EQ(Count(Load(11)), 0);
    // The attribute table of mode 1: SavedRowB rows.
    System_Collections_Hashtable_t* attributes = Load(100);
    ASSERT_EQ(Count(attributes), 1);
    // The runtime class is what tells the modes apart here: the attribute rows of mode 1 are
    // SavedRowB, although Row hands them back under another type.
    EXPECT_NE(IsInst_Game_SavedRowB(reinterpret_cast<zentu::vm::ManagedObject*>(Row(attributes, 0))), nullptr);

    // Unknown kinds: nothing saved, no slot changed; an unreadable text is refused before it is saved.
    const std::string before = Saved("gs.Table11");
    Store("<Rows/>", 7);
    EXPECT_EQ(RaisedClass([] { Store("<Rows><Row Serial=\"1\"", 1); }), "XmlException");
    EXPECT_EQ(Saved("gs.Table11"), before);
    // The cache kept its row as well: the parse raises before either the text or the slot is
    // replaced, so the two cannot drift apart.
    EXPECT_EQ(Utf8(Row(Call_Game_GameState_GetCachedTableKind1(), 0)->Column1), "9");

    // Reload in mode 1 also refreshes the mode-0 slots from their texts.
    Statics_Game_GameState()->s_TableCache4 = New_System_Collections_Hashtable();
    Call_Game_GameState_ReloadSavedTables();
    // The one row is the table stored in mode 0 at the start of this test. A reload that followed
    // the mode slot alone would leave the slot emptied above at 0.
    EXPECT_EQ(Count(Statics_Game_GameState()->s_TableCache4), 1);
}

// An item's category code selects the row whose Slot has the same number. That row gets State On,
// the item, the serial and the two counters in the order of the arguments; the whole table is then
// stored under the kind of the current mode.
TEST_F(SavedTableTest, EquippingRewritesOnlyTheRowOfTheItemsSlotClass)
{
    ASSERT_NE(State(), nullptr);
    const std::string slots = "<Rows>" + SlotRow("1", "Off", "0", "0", "0", "0") + SlotRow("2", "Off", "0", "0", "0", "0") +
                              SlotRow("3", "On", "201", "1", "5", "6") + "</Rows>";
    Store(slots, 4);
    // Item 2 (the long sword) has category code 2.
    Call_Game_GameState_EquipInSlotTable_Int32_Int32_Int32_Int32(State(), 2, 17, 3, 0);
    // The whole text is compared, so rows 1 and 3 must come back unchanged in value and in layout.
    // The call's 2, 17, 3, 0 appear in row 2 as Item, Owned, CounterA and CounterB.
    EXPECT_EQ(Saved("gs.Table4"), "<Rows>" + SlotRow("1", "Off", "0", "0", "0", "0") + SlotRow("2", "On", "2", "17", "3", "0") +
                                      SlotRow("3", "On", "201", "1", "5", "6") + "</Rows>");
    EXPECT_EQ(Utf8(Row(Call_Game_GameState_GetCachedTableKind4(), 1)->Column3), "2");
    // An item without a slot row (unknown: class 0) still stores the table unchanged.
    Store(slots, 4);
    Call_Game_GameState_EquipInSlotTable_Int32_Int32_Int32_Int32(State(), 555, 1, 1, 1);
    EXPECT_EQ(Saved("gs.Table4"), slots);
    // Mode 1 writes kind 14 only.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Store(slots, 4);
    Call_Game_GameState_EquipInSlotTable_Int32_Int32_Int32_Int32(State(), 1, 8, 0, 0);
    // Kind 4 was last stored while mode 0 was active, so its text still being that one shows that
    // neither the store nor the equip in mode 1 touched it.
    EXPECT_EQ(Saved("gs.Table4"), slots);
    EXPECT_EQ(Utf8(Row(Call_Game_GameState_GetCachedTableKind4(), 0)->OwnedSerial), "8");
    // A slot class that is not a number: FormatException, nothing stored.
    const std::string bad = "<Rows>" + SlotRow("x", "Off", "0", "0", "0", "0") + "</Rows>";
    // The store accepts this table because it is well-formed XML. The slot number is converted
    // later, when equipping looks for the matching row.
    Store(bad, 4);
    EXPECT_EQ(RaisedClass([] { Call_Game_GameState_EquipInSlotTable_Int32_Int32_Int32_Int32(State(), 1, 8, 0, 0); }),
              "FormatException");
    EXPECT_EQ(Saved("gs.Table14"), bad);

    // The equipped id list grows by every row on every call.
    Call_Game_GameState_set_ModeSlot_Int32(0);
    Store(slots, 4);
    System_Collections_ArrayList_t* ids = Call_Game_GameState_get_EquippedIdList();
    // The list may already hold ids from the start-up, so the test measures growth from this count
    // instead of expecting a fixed size.
    const int32_t before = CallVirtual_System_Collections_ArrayList_get_Count(ids);
    Call_Game_GameState_CollectEquippedIds();
    Call_Game_GameState_CollectEquippedIds();
    // Three rows over two calls add 6 entries: ids are appended again without a duplicate check,
    // and rows that are Off with item 0 would count too. Index before + 5 is the last row of the
    // second call.
    ASSERT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(ids), before + 6);
    EXPECT_EQ(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(ids, before + 5))), "201");
}

// The key is the stage times ten plus the tier of the current mode: 105 at tier 2 gives 1052, and
// at tier 1 gives 1051.
TEST_F(SavedTableTest, StageKeysFollowTheCurrentSetsTier)
{
    ASSERT_NE(State(), nullptr);
    // Raises the tier of mode 0 alone, so the key asked for in mode 1 shows whether that mode uses
    // its own tier, still 1.
    Call_Game_GameState_set_StageTierMode0_Int32(2);
    EXPECT_EQ(Call_Game_GameState_GetStageKey_Int32(105), 1052);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    EXPECT_EQ(Call_Game_GameState_GetStageKey_Int32(105), 1051);
    EXPECT_EQ(Call_Game_GameState_GetStageKey_Int32(10000), 100001);
}

TEST_F(SavedTableTest, StagePresetsWriteModeZerosStageTable)
{
    ASSERT_NE(State(), nullptr);
    // In mode 1 a store of kind 5 is redirected to 15. The preset has to fill mode 0's stage table
    // even so, which is why the test switches first.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_AllStagesFlagMode1_Int32(1);
    Call_Game_GameState_ApplyStagePreset3();
    EXPECT_EQ(Call_Game_GameState_get_TierLimitMode1(), 3);
    EXPECT_EQ(Call_Game_GameState_get_TierLimitMode0(), 1);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode0(), 200);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 200);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode1(), 101);
    EXPECT_EQ(Call_Game_GameState_get_AllStagesFlagMode1(), 0);
    // Read from the static slot because the getter for kind 5 would follow the mode slot to mode
    // 1's table.
    System_Collections_Hashtable_t* stages = Statics_Game_GameState()->s_TableCache5;
    ASSERT_EQ(Count(stages), 100);
    // Rows 101 to 199 carry the preset's own tail, row 200 the common one.
    EXPECT_EQ(Utf8(Row(stages, 0)->StageColumn4), "3");
    EXPECT_EQ(Utf8(Row(stages, 0)->StageColumn5), "0");
    EXPECT_EQ(Utf8(Row(stages, 99)->StageColumn2), "0");
    EXPECT_EQ(Count(Statics_Game_GameState()->s_TableCache15), 100);
    // Mode 1's stage table has its 100 rows too, with the first tier value at 0, so the preset's
    // values did not land there.
    EXPECT_EQ(Utf8(Row(Statics_Game_GameState()->s_TableCache15, 0)->StageColumn2), "0");

    Call_Game_GameState_ApplyStagePreset5();
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 101);
    EXPECT_EQ(Call_Game_GameState_get_TierLimitMode1(), 5);
    // This column separates the two presets: preset 3 left it at 0 for stage 101, preset 5 sets it
    // to 3. The second preset therefore replaces the first one's table.
    EXPECT_EQ(Utf8(Row(Statics_Game_GameState()->s_TableCache5, 0)->StageColumn5), "3");
    EXPECT_EQ(Utf8(Call_Game_SaveSetup_PresetText_Int32(4)), Utf8(Call_Game_SaveSetup_PresetText_Int32(5)));
    // Compares the ten pairs among texts 0 to 4. Text 5 stays out of the loop because it equals
    // text 4, as checked above.
    for (int32_t a = 0; a < 5; ++a)
        for (int32_t b = a + 1; b < 5; ++b)
            EXPECT_NE(Utf8(Call_Game_SaveSetup_PresetText_Int32(a)), Utf8(Call_Game_SaveSetup_PresetText_Int32(b)));
}

TEST_F(SavedTableTest, FullResetGoesBackToModeZeroAndKeepsTheName)
{
    ASSERT_NE(State(), nullptr);
    // The name and IntC are the values that must survive the reset. Those set after them are meant
    // to be overwritten, and each differs from its new-game value so that a skipped write shows.
    Call_Game_GameState_set_TextA_String(S("Ada"));
    Call_Game_GameState_set_IntC_Int32(4);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameState_set_GoldMode0_Int32(999);
    Call_Game_GameState_set_Gems_Int32(1);
    Call_Game_GameState_set_EnergyMode1_Int32(2);
    Store("<Rows></Rows>", 1);
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Counter"), 12);

    // Without the notice object the reset stops after its writes.
    EXPECT_EQ(RaisedClass([] { Call_Game_GameState_ResetAllProgress(); }), "NullReferenceException");
    // The counter was 12 before the call, so reading 0 shows that the reset had already done this
    // write when the exception came. The test must therefore not expect a failed reset to leave
    // the save as it was.
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S("flow.Counter")), 0);

    // An object of this name is enough for the reset to run to its end.
    NewGameObject().SetName("PopupController");
    // Set again so that the second, complete reset starts in mode 1 and has to bring the slot back
    // to 0 itself.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    ASSERT_EQ(RaisedClass([] { Call_Game_GameState_ResetAllProgress(); }), "");
    EXPECT_EQ(Call_Game_GameState_get_ModeSlot(), 0);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Ada");
    EXPECT_EQ(Call_Game_GameState_get_IntC(), 4);
    EXPECT_EQ(Call_Game_GameState_get_GoldMode0(), 0);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode1(), 20);
    EXPECT_EQ(Count(Call_Game_GameState_GetCachedTableKind1()), 1);
    EXPECT_EQ(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("flow.Step"))), "flow.StepA");
    EXPECT_EQ(Call_VornaEngine_PlayerPrefs_GetInt_String(S("flow.Flag")), 1);
    // The scene flow's dates: binary forms, the first five days after the other two.
    auto date = [](const char* key) {
        // The date is kept as the decimal text of a signed 64-bit number. A local date gives a
        // negative one, so the conversion must accept a sign.
        return Call_System_DateTime_FromBinary_Int64(
            std::stoll(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S(key)))));
    };
    const int64_t base = Ticks(date("flow.BaseDate"));
    const int64_t second = Ticks(date("flow.SecondDate"));
    const int64_t next = Ticks(date("flow.NextStepDate"));
    // Equal values are allowed because two clock readings close together can give the same tick.
    EXPECT_LE(second, next);
    // A tick is 100 nanoseconds, so a second has 10,000,000 and five days come to
    // 4,320,000,000,000. Starting from a 64-bit five keeps the product from overflowing an int.
    const int64_t fiveDays = int64_t{5} * 86400 * 10000000;
    // The dates may come from separate clock readings, so the gap may fall short of five days by
    // up to one second, but may not exceed it.
    EXPECT_GE(base - second, fiveDays - int64_t{10000000});
    EXPECT_LE(base - second, fiveDays);
}

// A local date's binary form is a negative number that converts back to the same instant.
TEST_F(SavedTableTest, TimestampsKeepTheBinaryFormOfTheDate)
{
    // The 2 is the date kind for local time, the same number the kind is compared with after the
    // round trip.
    System_DateTime_t local{};
    System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32_System_DateTimeKind(&local, 2026, 3, 4, 17, 6, 7, 2, nullptr);
    Call_Game_GameState_SaveTimestamp_String_System_DateTime(S("flow.TestDate"), local);
    const std::string text = Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("flow.TestDate")));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text[0], '-');
    System_DateTime_t back = Call_System_DateTime_FromBinary_Int64(std::stoll(text));
    EXPECT_EQ(Ticks(back), Ticks(local));
    EXPECT_EQ(Call_System_DateTime_get_Kind(&back), 2);
    System_DateTime_t unspecified{};
    // A date made from ticks alone has no kind, and then the binary form is the tick count itself,
    // so 12345 is saved as it stands.
    System_DateTime_ctor_Int64(&unspecified, 12345, nullptr);
    Call_Game_GameState_SaveTimestamp_String_System_DateTime(S("flow.TestDate"), unspecified);
    EXPECT_EQ(Utf8(Call_VornaEngine_PlayerPrefs_GetString_String(S("flow.TestDate"))), "12345");
}

// An older save: four-column stage rows and 33-column owned rows become the current layout once.
TEST_F(SavedTableTest, UpgradesConvertAnOlderSaveOnce)
{
    ASSERT_NE(State(), nullptr);
    // Has the order of the current layout but stops after the sockets. Each Opt holds its own
    // number, so a column shifted by the conversion would show: Opt23 must be read as Column29
    // with the value 23.
    std::string row33 = "<Row Serial=\"7\" State=\"On\" Item=\"102\" Category=\"2\" CounterA=\"1\" CounterB=\"2\"";
    for (int32_t k = 1; k <= 23; ++k)
        row33 += " Opt" + std::to_string(k) + "=\"" + std::to_string(k) + "\"";
    for (int32_t k = 1; k <= 4; ++k)
        row33 += " Socket" + std::to_string(k) + "=\"s\"";
    row33 += " />";
    Call_Game_GameState_set_TableText1_String(S(("<Rows>" + row33 + row33 + "</Rows>").c_str()));
    Call_Game_GameState_set_TableText5_String(
        S("<Rows><Row Stage=\"101\" Tier1=\"3\" Tier2=\"2\" Tier3=\"1\" /><Row Stage=\"102\" Tier1=\"1\" Tier2=\"0\" Tier3=\"0\" />"
          "<Row Stage=\"103\" Tier1=\"0\" Tier2=\"0\" Tier3=\"0\" /></Rows>"));
    Call_Game_GameState_set_TableText15_String(S("<Rows></Rows>"));
    // The start has already marked these upgrades done. Without clearing the marks, the calls
    // below would leave the older texts as they are.
    for (const char* flag : {"UpgradeDoneA", "UpgradeDoneB", "UpgradeDoneC", "UpgradeDoneD"})
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S(flag), 0);
    Call_Game_GameState_set_AllStagesFlagMode0_Int32(1);
    Call_Game_GameState_set_CurrentStageMode0_Int32(150);

    // The stage tables must come before the stage progress. In the other order the progress step
    // would meet the flag still set and send the current stage from 150 back to 101, as the last
    // part of this test shows it doing.
    Call_Game_GameState_UpgradeStageTables();
    Call_Game_GameState_UpgradeStageProgress();
    Call_Game_GameState_UpgradeItemTables();
    Call_Game_GameState_UpgradeTimestamps();
    // The stage step cleared the flag first, so the progress step left the stages alone.
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 150);
    EXPECT_EQ(Call_Game_GameState_get_AllStagesFlagMode0(), 0);
    EXPECT_EQ(Call_Game_GameState_get_PrefsIntE(), 4);
    System_Collections_Hashtable_t* stages = Load(5);
    ASSERT_EQ(Count(stages), 3);
    EXPECT_EQ(Utf8(Row(stages, 0)->StageColumn3), "2");
    // The older row ended at the fourth column. The conversion adds the fifth with 0 and keeps the
    // first four in place.
    EXPECT_EQ(Utf8(Row(stages, 0)->StageColumn5), "0");
    EXPECT_EQ(Utf8(Row(stages, 2)->StageColumn1), "103");
    // Three rows instead of the new game's hundred: the cache holds the older save's table as
    // well.
    EXPECT_EQ(Count(Statics_Game_GameState()->s_TableCache5), 3);
    System_Collections_Hashtable_t* items = Load(1);
    ASSERT_EQ(Count(items), 2);
    // Both rows have serial 7, and both are kept, because rows are told apart by position and not
    // by serial.
    EXPECT_EQ(Utf8(Row(items, 1)->Column1), "7");
    EXPECT_EQ(Utf8(Row(items, 1)->Column29), "23");
    EXPECT_EQ(Utf8(Row(items, 1)->Column33), "s");
    EXPECT_EQ(Utf8(Row(items, 1)->Column34), "Off");

    // A kind without a stage table converts nothing (and writes no other kind's table).
    const std::string stages15 = Utf8(Call_Game_GameState_get_TableText15());
    Call_Game_GameState_ConvertStageTable_Int32(7);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText15()), stages15);

    // Done: a second round changes nothing, even over a text it would convert.
    Call_Game_GameState_set_CurrentStageMode0_Int32(120);
    Call_Game_GameState_set_AllStagesFlagMode0_Int32(1);
    const std::string items1 = Utf8(Call_Game_GameState_get_TableText1());
    Call_Game_GameState_UpgradeStageTables();
    Call_Game_GameState_UpgradeStageProgress();
    Call_Game_GameState_UpgradeItemTables();
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText1()), items1);
    // The first round cleared this flag. It stays 1 now, so neither of the two stage steps acted
    // on it.
    EXPECT_EQ(Call_Game_GameState_get_AllStagesFlagMode0(), 1);

    // With the stage tables done and the progress step not: the flagged set goes back to stage 101.
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("UpgradeDoneD"), 0);
    // Mode 1 is the counterpart: without its flag its stage must stay at 130, while mode 0, whose
    // flag is still set from above, is taken back.
    Call_Game_GameState_set_AllStagesFlagMode1_Int32(0);
    Call_Game_GameState_set_CurrentStageMode1_Int32(130);
    Call_Game_GameState_UpgradeStageProgress();
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode0(), 101);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode0(), 101);
    EXPECT_EQ(Call_Game_GameState_get_TierLimitMode0(), 5);
    EXPECT_EQ(Call_Game_GameState_get_AllStagesFlagMode0(), 0);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode1(), 130);
}

// An older save held the four swords at 101, 102, 103 and 105, the attribute materials' ids now. At its
// next start its weapons and equipment slots of both modes name the swords at 1, 2, 3 and 5 with every other
// column as it was, the equipped weapon is a sword of table 1 again, a stack of stones of those ids stays a
// stack, and a start after that leaves the texts as they are.
TEST_F(SavedTableTest, AnOlderSavesSwordsKeepTheirRowsAtTheSwordsIds)
{
    ASSERT_NE(State(), nullptr);
    // Plays a new start inside one test: the game state's object is destroyed and State() has to
    // supply another, which goes through its start-up with the saved texts. The timer's running
    // mark is static and outlives the object, so it is cleared by hand.
    auto restart = []
    {
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(State()));
        Statics_Game_RegenTimer()->s_Running = false;
        return State() != nullptr;
    };
    // Item 102 appears here as a stone and in the weapon table as a sword. The same number must
    // change there and stay here, so the conversion has to go by table as well as by id.
    const std::string stacks = "<Rows><Row Serial=\"1\" Item=\"901\" Count=\"3\" /><Row Serial=\"2\" Item=\"102\" Count=\"4\" /></Rows>";
    Call_Game_GameState_set_TextA_String(S("Ada"));
    // Two rows hold old sword ids and the third, item 11, does not. The fills 4 and 2 differ, so
    // columns lost or exchanged between rows would show.
    Call_Game_GameState_set_TableText1_String(S(("<Rows>" + OwnedRow("1", "On", "101", "1", "4") + OwnedRow("2", "Off", "105", "1", "2") +
                                                 OwnedRow("3", "Off", "11", "1") + "</Rows>")
                                                    .c_str()));
    Call_Game_GameState_set_TableText4_String(S(("<Rows>" + SlotRow("1", "On", "101", "1", "4", "4") + SlotRow("3", "On", "201", "1", "0", "0") +
                                                 SlotRow("6", "On", "202", "2", "0", "0") + "</Rows>")
                                                    .c_str()));
    Call_Game_GameState_set_TableText11_String(
        S(("<Rows>" + OwnedRow("1", "Off", "102", "1") + OwnedRow("2", "On", "103", "1", "7") + "</Rows>").c_str()));
    Call_Game_GameState_set_TableText14_String(S(("<Rows>" + SlotRow("1", "On", "103", "2", "7", "7") + SlotRow("3", "On", "201", "1", "0", "0") +
                                                  SlotRow("6", "On", "202", "2", "0", "0") + "</Rows>")
                                                     .c_str()));
    Call_Game_GameState_set_TableText9_String(S(stacks.c_str()));

    LogCapture log;
    ASSERT_TRUE(restart());
    // The new id is the old one less 100, so 105 becomes 5. Each line must appear exactly once,
    // since each of these sword ids occurs once in its table.
    for (const char* line : {"GameState: an older save's sword 101 (table 1) is item 1 now",
                             "GameState: an older save's sword 105 (table 1) is item 5 now",
                             "GameState: an older save's sword 102 (table 11) is item 2 now",
                             "GameState: an older save's sword 103 (table 11) is item 3 now",
                             "GameState: an older save's sword 101 (table 4) is item 1 now",
                             "GameState: an older save's sword 103 (table 14) is item 3 now"})
        EXPECT_EQ(log.Count(line), 1) << line << "\n" << log.Text();
    EXPECT_EQ(log.Count("could not be read"), 0) << log.Text();

    System_Collections_Hashtable_t* weapons = Load(1);
    ASSERT_EQ(Count(weapons), 3);
    EXPECT_EQ(Utf8(Row(weapons, 0)->Column3), "1");
    EXPECT_EQ(Utf8(Row(weapons, 1)->Column3), "5");
    EXPECT_EQ(Utf8(Row(weapons, 2)->Column3), "11");
    EXPECT_EQ(Utf8(Row(weapons, 0)->Column1), "1");
    EXPECT_EQ(Utf8(Row(weapons, 0)->Column2), "On");
    EXPECT_EQ(Utf8(Row(weapons, 0)->Column5), "4");
    EXPECT_EQ(Utf8(Row(weapons, 0)->Column29), "4");
    EXPECT_EQ(Utf8(Row(weapons, 0)->Column30), "4");
    EXPECT_EQ(Utf8(Row(weapons, 1)->Column1), "2");
    EXPECT_EQ(Utf8(Row(weapons, 1)->Column6), "2");
    EXPECT_EQ(Utf8(Row(weapons, 1)->Column34), "Off");
    System_Collections_Hashtable_t* slots = Load(4);
    ASSERT_EQ(Count(slots), 3);
    EXPECT_EQ(Utf8(Row(slots, 0)->SlotClass), "1");
    EXPECT_EQ(Utf8(Row(slots, 0)->Column3), "1");
    EXPECT_EQ(Utf8(Row(slots, 0)->OwnedSerial), "1");
    EXPECT_EQ(Utf8(Row(slots, 0)->Column5), "4");
    EXPECT_EQ(Utf8(Row(slots, 1)->Column3), "201");
    // Looks up the item in slot class 1. Its result feeds the item table next, so a slot row left
    // at 101 would give some other record than the sword.
    const int32_t equipped = Call_Game_GameState_FindIntInTableKind4_String(S("1"));
    EXPECT_EQ(equipped, 1);
    const Game_ItemRecord_t weapon = Call_Game_ItemTable_GetRecord_Int32(Call_Game_ItemTable_get_Instance(), equipped);
    EXPECT_EQ(weapon.tableKind, 1);
    EXPECT_EQ(Utf8(weapon.name), "Short Sword");
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText9()), stacks);
    // The texts are saved so, the checked copies with them.
    EXPECT_NE(Saved("gs.Table1").find("Item=\"5\""), std::string::npos) << Saved("gs.Table1");
    // The quotation marks are part of both searches, so the 5 looked for above cannot be matched
    // inside 105.
    EXPECT_EQ(Saved("gs.Table1").find("Item=\"105\""), std::string::npos) << Saved("gs.Table1");

    // From here Load(1) and Load(4) read kinds 11 and 14, the tables of mode 1 that the start in
    // mode 0 had to convert as well.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    System_Collections_Hashtable_t* second = Load(1);
    ASSERT_EQ(Count(second), 2);
    EXPECT_EQ(Utf8(Row(second, 0)->Column3), "2");
    EXPECT_EQ(Utf8(Row(second, 1)->Column3), "3");
    EXPECT_EQ(Utf8(Row(second, 1)->Column5), "7");
    EXPECT_EQ(Utf8(Row(Load(4), 0)->Column3), "3");
    EXPECT_EQ(Utf8(Row(Load(4), 0)->OwnedSerial), "2");
    Call_Game_GameState_set_ModeSlot_Int32(0);

    const std::string texts[4] = {Utf8(Call_Game_GameState_get_TableText1()), Utf8(Call_Game_GameState_get_TableText4()),
                                  Utf8(Call_Game_GameState_get_TableText11()), Utf8(Call_Game_GameState_get_TableText14())};
    // Emptied so that the count after the second start does not include the six lines of the
    // first.
    log.Clear();
    ASSERT_TRUE(restart());
    EXPECT_EQ(log.Count("an older save's sword"), 0) << log.Text();
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText1()), texts[0]);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText4()), texts[1]);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText11()), texts[2]);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TableText14()), texts[3]);
}

TEST_F(SavedTableTest, SecondModeRestartResetsEquippedItemsOfTheCurrentMode)
{
    ASSERT_NE(State(), nullptr);
    // The restart is called in mode 1, so the three stores below fill kinds 11, 12 and 13, and the
    // cached getters later read the same kinds.
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Store("<Rows>" + OwnedRow("5", "On", "2", "1", "4") + OwnedRow("6", "Off", "1", "1", "2") + "</Rows>", 1);
    Store("<Rows>" + OwnedRow("8", "On", "203", "3", "1") + OwnedRow("9", "On", "204", "7", "1") + "</Rows>", 2);
    Store("<Rows>" + OwnedRow("3", "On", "301", "4") + OwnedRow("4", "Off", "302", "5") + "</Rows>", 3);
    // The text of the unequipped row exactly as stored, searched for later to show that the
    // rewrite leaves it alone.
    const std::string kept = OwnedRow("6", "Off", "1", "1", "2");
    Call_Game_GameState_set_EnergyMode1_Int32(3);
    Call_Game_GameState_set_CurrentStageMode1_Int32(140);
    Call_Game_GameState_set_ExperienceIntMode1_Int32(900);
    Call_Game_GameState_set_StageTierMode1_Int32(3);
    const std::string mode0Items = Saved("gs.Table1");

    Call_Game_GameState_RestartSecondMode();
    // The restart lifts the energy to at least 7: 3 becomes 7 here, and the 12 at the end of the
    // test stays 12.
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode1(), 7);
    EXPECT_EQ(Call_Game_GameState_get_CurrentStageMode1(), 101);
    EXPECT_EQ(Call_Game_GameState_get_UnlockedStageMode1(), 101);
    EXPECT_EQ(Call_Game_GameState_get_ExperienceIntMode1(), 0);
    EXPECT_EQ(Call_Game_GameState_get_TierLimitMode1(), 1);
    EXPECT_EQ(Call_Game_GameState_get_StageTierMode1(), 1);
    EXPECT_EQ(Call_Game_GameState_get_ModeSlot(), 1);
    EXPECT_EQ(Saved("gs.Table1"), mode0Items);

    // Kind 1: the equipped row is the starting weapon under its own serial; the other row is unchanged.
    const std::string items = Saved("gs.Table11");
    EXPECT_NE(items.find(kept), std::string::npos);
    System_Collections_Hashtable_t* one = Call_Game_GameState_GetCachedTableKind1();
    ASSERT_EQ(Count(one), 2);
    EXPECT_EQ(Utf8(Row(one, 0)->Column1), "5");
    EXPECT_EQ(Utf8(Row(one, 0)->Column3), "1");
    // Column 7 is Opt1, filled with 4 before. The row keeps its serial but gives up its item's
    // values along with the item.
    EXPECT_EQ(Utf8(Row(one, 0)->Column7), "0");
    // Kind 2: the row of slot class 3 is reset, the one of class 7 (neither class) kept.
    System_Collections_Hashtable_t* two = Call_Game_GameState_GetCachedTableKind2();
    EXPECT_EQ(Utf8(Row(two, 0)->Column3), "201");
    // This row is On as well, so being equipped is not enough to be reset: the slot class has to
    // match too.
    EXPECT_EQ(Utf8(Row(two, 1)->Column3), "204");
    // Kind 3: only the unequipped row stays.
    System_Collections_Hashtable_t* three = Call_Game_GameState_GetCachedTableKind3();
    ASSERT_EQ(Count(three), 1);
    // The row that stays was second and is now found at position 0, so positions are given out
    // afresh and must not be remembered across a restart.
    EXPECT_EQ(Utf8(Row(three, 0)->Column1), "4");
    // The slot table: serials 5 and 8, and an empty serial for the second class of kind 2.
    System_Collections_Hashtable_t* slots = Call_Game_GameState_GetCachedTableKind4();
    ASSERT_EQ(Count(slots), 3);
    EXPECT_EQ(Utf8(Row(slots, 0)->OwnedSerial), "5");
    EXPECT_EQ(Utf8(Row(slots, 1)->OwnedSerial), "8");
    EXPECT_EQ(Utf8(Row(slots, 2)->OwnedSerial), "");
    EXPECT_EQ(Count(Statics_Game_GameState()->s_TableCache15), 100);

    Call_Game_GameState_set_EnergyMode1_Int32(12);
    Call_Game_GameState_RestartSecondMode();
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode1(), 12);
}

// The probe makes both persistent singletons; the start-up they run loads the texts before the items, so
// item names are already in the player's language.
TEST_F(SavedTableTest, TheProbeStartsTheGameStateAndTheClock)
{
    // Both objects must be gone before the probe runs, or finding them afterwards would not show
    // that the probe made them.
    game_test::DestroyNamedObject("GameState");
    game_test::DestroyNamedObject("ClockService");
    // The language has to be set before the probe, because the items take their names during the
    // start-up it causes.
    Call_Game_GameState_set_Language_String(S("German"));
    VornaEngine_GameObject_t* holder = New_VornaEngine_GameObject_String(S("Probe"));
    // The component is added by its managed type object, reached from the type index through the
    // type.
    auto* probe = reinterpret_cast<Game_PrefsProbe_t*>(Call_VornaEngine_GameObject_AddComponent_System_Type(
        holder, reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
                    zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_PrefsProbe))))));
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(RaisedClass([&] { Call_Game_PrefsProbe_ProbeAll(probe); }), "");
    EXPECT_NE(Call_VornaEngine_GameObject_Find_String(S("GameState")), nullptr);
    EXPECT_NE(Call_VornaEngine_GameObject_Find_String(S("ClockService")), nullptr);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_EQ(Utf8(Call_Game_ItemTable_GetRecord_Int32(Call_Game_ItemTable_get_Instance(), 1).name), "Kurzschwert");
    EXPECT_EQ(Call_Game_WaveTable_GetRecord_Int32(Call_Game_WaveTable_get_Instance(), 1011).SlotCount, 4);
    // Puts the language back and removes the probe's object so that neither is carried into what
    // runs next.
    Call_Game_GameState_set_Language_String(S("English"));
    game_test::DestroyNamedObject("Probe");
}

} // namespace
