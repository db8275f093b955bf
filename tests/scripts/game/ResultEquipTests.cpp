// The result panel's item sequences on a battle made in the test (a new game on the shipped tables): the
// equip of the selected item, refused below the item's required level (column 24 of the item table: 5 for
// item 3), which otherwise writes the owned row's flag and the equipment slot's row through the game
// state's checked store; the material upgrade, which raises the item's limit-break count and takes 5 units
// of its attribute material (column 5: 5 for item 3) from the stack table, every other row as it was; a
// stack count that is not a number stops it before anything of the stack is stored; and the set-bonus flag
// from the equipped items.
#include "BattleWorld.h"

namespace result_equip_tests
{

using game_test::S;
using game_test::Utf8;

class ResultEquipTest : public BattleWorldTest
{
protected:
    void SetUp() override
    {
        BattleWorldTest::SetUp();
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
    // The result screen with the item detail the equip refreshes, the test's pending item panel and the
    // receiver of the screen's messages.
    void AddUi(GameObject& ui)
    {
        m_World.Result(ui);
        m_Pending = &Part(ui, "PendingItem");
        AddMessageReceiver();
    }
    void ResultBattle()
    {
        BattleWorld::HeroBattleParts parts;
        parts.addUi = [this](GameObject& ui) { AddUi(ui); };
        parts.addItemSlots = ItemSlots();
        m_World.HeroBattle(0, parts);
        // The item slots' root as the drops' reveal, which the equip follows, has found it.
        m_Screen->itemSlotsRoot = Wrap<VornaEngine_GameObject_t>(m_World.result.itemSlots);
        m_Screen->pendingItemPanel = Wrap<VornaEngine_GameObject_t>(m_Pending);
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
    static Game_GameState_t* State() { return Call_Game_GameState_get_Instance(); }
    // The weapons' table: the starting weapon 1 equipped (serial 1) and a copy of 3 (serial 2), both of
    // category 1; the serial of 3.
    static int32_t OwnRuneBlade()
    {
        Store("<Rows>" + OwnedRow("1", "On", "1") + OwnedRow("2", "Off", "3") + "</Rows>", 1);
        return 2;
    }
    static std::string OwnedRow(const std::string& serial, const std::string& state, const std::string& item)
    {
        std::string row = "<Row Serial=\"" + serial + "\" State=\"" + state + "\" Item=\"" + item + "\" Category=\"1\" CounterA=\"0\" CounterB=\"0\"";
        for (int32_t k = 1; k <= 23; ++k)
            row += " Opt" + std::to_string(k) + "=\"0\"";
        for (int32_t k = 1; k <= 4; ++k)
            row += " Socket" + std::to_string(k) + "=\"0\"";
        return row + " Mark=\"Off\" />";
    }
    static std::string Saved(const char* key) { return Utf8(Call_Game_CheckedPrefs_GetString_String_String(S(key), S("<none>"))); }
    static void Store(const std::string& text, int32_t kind) { Call_Game_GameState_StoreSavedTable_String_Int32(State(), S(text.c_str()), kind); }
    static Game_TableRecord_t* Row(System_Collections_Hashtable_t* table, int32_t i)
    {
        return reinterpret_cast<Game_TableRecord_t*>(CallVirtual_System_Collections_Hashtable_get_Item_Object(
            table, reinterpret_cast<System_Object_t*>(zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &i))));
    }
    static int32_t Count(System_Collections_Hashtable_t* table) { return CallVirtual_System_Collections_Hashtable_get_Count(table); }
    void Start(const char* coroutine) { Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Screen, S(coroutine)); }
    static std::string StackRow(const char* serial, const char* item, const char* count)
    {
        return std::string("<Row Serial=\"") + serial + "\" Item=\"" + item + "\" Count=\"" + count + "\" />";
    }
    static std::string SlotRow(const char* slot, const char* item, const char* owned)
    {
        return std::string("<Row Slot=\"") + slot + "\" State=\"On\" Item=\"" + item + "\" Owned=\"" + owned + "\" CounterA=\"0\" CounterB=\"0\" />";
    }

    GameObject* m_Pending = nullptr;
};

// Item 3 asks for level 5: at 1599 experience (level 4: 900 to 1599) the equip is refused with "Requires
// level 5." and nothing is saved; at 1600 (level 5 from its first point) the selected copy is equipped:
// its row flagged "On", the starting weapon of the same category "Off", and the weapon slot (class 1) of
// the slot table names it with its level and its two limit-break steps, as the checked store reads back.
TEST_F(ResultEquipTest, TheEquipAsksForTheItemsLevelAndThenWritesTheSlotThroughTheStore)
{
    ResultBattle();
    const int32_t serial = OwnRuneBlade();
    Call_Game_TableQuery_IncrementOwnedItemColumnB_Int32_Int32(serial, 3);
    Call_Game_TableQuery_IncrementOwnedItemColumnB_Int32_Int32(serial, 3);
    m_Screen->selectedItemRow = serial;
    m_Screen->selectedItemId = 3;
    m_Screen->selectedItemLevel = 12;

    Call_Game_GameState_set_Experience_Int64(1599);
    const std::string slotsBefore = Saved("gs.Table4");
    const std::string itemsBefore = Saved("gs.Table1");
    Start("EquipSelectedItem");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:Requires level 5."}));
    EXPECT_EQ(Saved("gs.Table4"), slotsBefore);
    EXPECT_EQ(Saved("gs.Table1"), itemsBefore);

    Call_Game_GameState_set_Experience_Int64(1600);
    Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    Start("EquipSelectedItem");
    Frame();
    EXPECT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(serial, 3)), "On");
    EXPECT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(1, 1)), "Off");
    EXPECT_NE(Saved("gs.Table1"), itemsBefore);
    System_Collections_Hashtable_t* slots = Call_Game_GameState_LoadSavedTable_Int32(State(), 4);
    int found = 0;
    for (int32_t i = 0; i < Count(slots); ++i)
    {
        Game_TableRecord_t* row = Row(slots, i);
        if (Utf8(row->SlotClass) != "1")
            continue;
        ++found;
        EXPECT_EQ(Utf8(row->Column3), "3");
        EXPECT_EQ(Utf8(row->OwnedSerial), std::to_string(serial));
        EXPECT_EQ(Utf8(row->Column5), "12");
        EXPECT_EQ(Utf8(row->Column6), "2");
    }
    EXPECT_EQ(found, 1);
}

// The upgrade of item 3 (the rune blade of thunder, its material the thunder stone 104): its limit-break
// count 0 becomes 1, the busy message goes out, the popup hides, and the stack of stone 104 goes from 12 to 7
// while the rows before and after it keep their counts, in their order.
TEST_F(ResultEquipTest, TheMaterialUpgradeTakesFiveUnitsOfTheItemsMaterial)
{
    ResultBattle();
    const int32_t serial = OwnRuneBlade();
    Store("<Rows>" + StackRow("1", "901", "3") + StackRow("2", "104", "12") + StackRow("3", "902", "4") + "</Rows>", 9);
    m_Screen->pendingItemRow = serial;
    m_Screen->pendingItemId = 3;
    m_Screen->pendingItemLevel = 20;
    m_Screen->pendingItemActive = true;
    ASSERT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(serial, 3, 2), 0);
    {
        LogCapture quiet;
        Start("UpgradePendingItem");
    }
    EXPECT_EQ(Call_Game_TableQuery_GetOwnedItemInt_Int32_Int32_Int32(serial, 3, 2), 1);
    EXPECT_EQ(Saved("gs.Table9"), "<Rows>" + StackRow("1", "901", "3") + StackRow("2", "104", "7") + StackRow("3", "902", "4") + "</Rows>");
    EXPECT_FALSE(m_Pending->IsActive());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowBusy:True"}));
}

// A stack count that is not a decimal number stops the upgrade with a FormatException before the stack
// table is stored: the saved stack stays as it was (the limit-break step before it is saved).
TEST_F(ResultEquipTest, AStackCountThatIsNoNumberStopsTheUpgradeBeforeTheStackIsStored)
{
    ResultBattle();
    const int32_t serial = OwnRuneBlade();
    const std::string stack = "<Rows>" + StackRow("1", "104", "twelve") + "</Rows>";
    Store(stack, 9);
    m_Screen->pendingItemRow = serial;
    m_Screen->pendingItemId = 3;
    LogCapture log;
    Start("UpgradePendingItem");
    EXPECT_TRUE(log.Contains("FormatException"));
    EXPECT_EQ(Saved("gs.Table9"), stack);
}

// The set bonus: every equipped item of the first set (501 ... 901) or every one of the second (502 ...
// 902); a mix, or anything else among them, clears it; no equipped item at all sets it.
TEST_F(ResultEquipTest, TheSetBonusNeedsEveryEquippedItemFromOneSet)
{
    const struct
    {
        std::vector<const char*> items;
        bool active;
    } cases[] = {
        {{"501", "601", "701", "801", "901"}, true},
        {{"902", "502", "802"}, true},
        {{"501", "602"}, false},
        {{"501", "601", "1200"}, false},
        {{"1"}, false},
        {{}, true},
    };
    for (const auto& c : cases)
    {
        std::string text = "<Rows>";
        int slot = 1;
        for (const char* item : c.items)
            text += SlotRow(std::to_string(slot++).c_str(), item, "1");
        Store(text + "</Rows>", 4);
        Statics_Game_PlayerStats()->setBonusActive = !c.active;
        Call_Game_PlayerStats_UpdateSetBonusFlag();
        EXPECT_EQ(Statics_Game_PlayerStats()->setBonusActive, c.active) << text;
    }
}

} // namespace result_equip_tests
