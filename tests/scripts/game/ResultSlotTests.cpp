// The result slots' marking and selling: the sell button marks every unequipped equipment slot (never a
// material or an equipped item) and, with marks, opens the confirmation; taps in mark mode toggle marks,
// open the detail of materials and equipped items and leave the mode with the last mark; the detail
// panel's sale pays the item's value once (530 for the bronze shield, 1530 for the hero mail: tier 1 x 30
// + grade x 500 - 500) and locks the sell button with the last sellable item; the close buttons.
#include "ResultSlotsFixture.h"

namespace result_slot_tests
{

class ResultSlotTest : public ResultSlotsTest
{
protected:
    // Slots: 0 the shield (serial 3), 1 the dark stone (the stack answers its category, 1), 2 the hero mail
    // (serial 4), 3 a relic equipped in place of the starting armour (serial 5), 4 empty.
    void FillSlots()
    {
        MakeResult();
        ASSERT_EQ(Own(0, 650), 3);
        Own(1, 107);
        ASSERT_EQ(Own(2, 10500), 4);
        const int relic = Own(3, 1195);
        Call_Game_GameState_UpdateOwnedItem_Int32_Int32_Int32_Int32(relic, 1195, 0, 0);
        ASSERT_EQ(SavedRow(2, 1195, relic)["State"], "On");
        // The slots' panel as the reveal leaves it.
        m_SlotsRoot->Activate();
    }
    void Toggle() { Call_Game_BattleScreenController_ToggleSlotMarks(m_Screen); }
};

TEST_F(ResultSlotTest, TheSellButtonMarksOnlyUnequippedEquipmentThenAsksToConfirm)
{
    FillSlots();
    Toggle();
    EXPECT_TRUE(m_Screen->slotMarkMode);
    EXPECT_TRUE(Marked(0));
    EXPECT_FALSE(Marked(1)) << "a material";
    EXPECT_TRUE(Marked(2));
    EXPECT_FALSE(Marked(3)) << "an equipped item";
    EXPECT_FALSE(Marked(4));
    EXPECT_EQ(Label(*m_SellLabel), "SELL MARKED");
    EXPECT_FALSE(m_Confirm->IsActive());
    Toggle();
    EXPECT_TRUE(m_Confirm->IsActive());
    EXPECT_EQ(Label(*m_Confirm, "Message"), "Sell the marked items?");
    EXPECT_EQ(Label(*m_Confirm, "Cancel/Label"), "Cancel");
    EXPECT_EQ(Label(*m_Confirm, "Confirm/Label"), "OK");
    SetCollider(*m_DropSlot[0], false);
    Call_Game_BattleScreenController_CancelSlotMarks(m_Screen);
    EXPECT_FALSE(m_Screen->slotMarkMode);
    EXPECT_FALSE(Marked(0) || Marked(2));
    EXPECT_EQ(Label(*m_SellLabel), "SELL");
    EXPECT_FALSE(m_Confirm->IsActive());
    EXPECT_TRUE(Tappable(*m_DropSlot[0])) << "a filled slot is tappable again";
    EXPECT_EQ(m_Sounds.Plays("button_click"), 3);
}

TEST_F(ResultSlotTest, TapsInMarkModeToggleMarksAndOpenMaterialsAndEquippedItems)
{
    FillSlots();
    Tap(4);
    EXPECT_FALSE(m_ItemPanel->IsActive() || m_MaterialPanel->IsActive()) << "an empty slot only clicks";
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);
    Toggle();
    Tap(3);
    EXPECT_FALSE(Marked(3));
    EXPECT_TRUE(m_ItemPanel->IsActive()) << "an equipped item shows its detail";
    EXPECT_EQ(m_Screen->selectedItemId, 1195);
    Tap(1);
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(m_MaterialPanel->IsActive());
    Call_VornaEngine_GameObject_SetActive_Boolean(Wrap<VornaEngine_GameObject_t>(m_ItemPanel), false);
    Tap(0);
    EXPECT_FALSE(Marked(0));
    EXPECT_FALSE(m_ItemPanel->IsActive()) << "a marked item's tap only toggles";
    EXPECT_TRUE(m_Screen->slotMarkMode) << "slot 2 is still marked";
    Tap(0);
    EXPECT_TRUE(Marked(0));
    Tap(0);
    Tap(2);
    EXPECT_FALSE(m_Screen->slotMarkMode) << "the last mark gone";
    EXPECT_EQ(Label(*m_SellLabel), "SELL");
    Tap(2);
    EXPECT_TRUE(m_ItemPanel->IsActive()) << "out of mark mode a tap shows the item";
    EXPECT_EQ(m_Screen->selectedItemId, 10500);
    EXPECT_EQ(m_Screen->selectedItemRow, 4);
}

// The shield sold from its detail: 530 gold, its row gone, its slot emptied, the message, the panel
// closed; the sell button stays while the hero mail is left. A second tap sells nothing (the value of
// "no item" would have taken 500 gold). The mail sold next locks the sell button.
TEST_F(ResultSlotTest, TheDetailSellsItsItemOnceAndTheLastSaleLocksTheSellButton)
{
    FillSlots();
    Tap(0);
    const int32_t before = Gold();
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    EXPECT_EQ(Gold(), before + 530);
    EXPECT_EQ(CountItem(2, 650), 0);
    EXPECT_EQ(Entry(0)->rowKey, 0);
    EXPECT_EQ(SpriteName(*m_DropSlot[0]), "pad_base");
    EXPECT_FLOAT_EQ(WidgetAlpha(*m_DropSlot[0]), 0.3f);
    EXPECT_FALSE(Tappable(*m_DropSlot[0]));
    EXPECT_EQ(m_Screen->selectedItemRow, 0);
    EXPECT_FALSE(m_ItemPanel->IsActive());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:Sold: 530 G"}));
    EXPECT_TRUE(Tappable(*m_Sell));
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    EXPECT_EQ(Gold(), before + 530);
    EXPECT_EQ(Messages().size(), 1u);

    Tap(2);
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    EXPECT_EQ(Gold(), before + 530 + 1530);
    EXPECT_FALSE(Tappable(*m_Sell));
    EXPECT_TRUE(Find(*m_Sell, "Lock").IsActive());
    EXPECT_EQ(CountItem(2, 1195), 1) << "the equipped relic stays";

    // The equipped relic's own detail does not sell it: the equipped items' table names its row.
    Tap(3);
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    EXPECT_EQ(Gold(), before + 530 + 1530);
    EXPECT_EQ(CountItem(2, 1195), 1);
}

// A slot marked, then sold from the detail panel that was open before the marks: its mark goes with it,
// and the confirmation of the marks sells the other marked slot alone, for its 1530.
TEST_F(ResultSlotTest, ASlotSoldFromItsDetailIsNotSoldAgainByItsMark)
{
    FillSlots();
    Tap(0);
    Toggle();
    ASSERT_TRUE(Marked(0) && Marked(2));
    const int32_t before = Gold();
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    EXPECT_EQ(Gold(), before + 530);
    EXPECT_FALSE(Marked(0));
    Start("SellMarkedDrops");
    RunFor(0.5);
    EXPECT_EQ(Gold(), before + 530 + 1530);
    EXPECT_EQ(CountItem(2, 10500), 0);
}

TEST_F(ResultSlotTest, TheCloseButtonsPutThePanelsAwayButNotDuringTheGuidedPick)
{
    FillSlots();
    Tap(0);
    m_Director->stage103Flag = true;
    const int clicks = m_Sounds.Plays("button_click");
    Call_Game_BattleScreenController_CloseItemPanel(m_Screen);
    EXPECT_TRUE(m_ItemPanel->IsActive());
    EXPECT_EQ(m_Sounds.Plays("button_click"), clicks) << "silent while the guide runs";
    m_Director->stage103Flag = false;
    Call_Game_BattleScreenController_CloseItemPanel(m_Screen);
    EXPECT_FALSE(m_ItemPanel->IsActive());
    EXPECT_EQ(m_Sounds.Plays("button_click"), clicks + 1);

    m_UpgradePopup->Activate();
    m_Screen->pendingItemActive = true;
    m_Screen->pendingItemRow = 3;
    m_Screen->pendingItemId = 650;
    m_Screen->pendingItemLevel = 40;
    m_Screen->pendingItemValue = 2;
    Call_Game_BattleScreenController_ClosePendingItem(m_Screen);
    EXPECT_FALSE(m_UpgradePopup->IsActive());
    EXPECT_FALSE(m_Screen->pendingItemActive);
    EXPECT_EQ(m_Screen->pendingItemRow + m_Screen->pendingItemId + m_Screen->pendingItemLevel + m_Screen->pendingItemValue, 0);
    Tap(1);
    Call_Game_BattleScreenController_CloseSecondItemPanel(m_Screen);
    EXPECT_FALSE(m_MaterialPanel->IsActive());
}

} // namespace result_slot_tests

namespace result_slot_tests
{
// A slot's own tap: its data entry sends the battle manager the slot's list, which opens the detail of the
// item it holds; an entry without a target sends nothing.
TEST_F(ResultSlotTest, ASlotsDataEntrySendsItsTapToTheScreen)
{
    FillSlots();
    Game_ListEntryData_t* entry = Entry(2);
    Send(*m_DropSlot[2], "OnClick");
    EXPECT_FALSE(m_ItemPanel->IsActive()) << "no target yet";
    entry->target = Wrap<VornaEngine_GameObject_t>(m_Manager);
    entry->methodName = game_test::S("OnSlotTapped");
    Send(*m_DropSlot[2], "OnClick");
    EXPECT_TRUE(m_ItemPanel->IsActive());
    EXPECT_EQ(m_Screen->selectedItemRow, 4);
    EXPECT_EQ(m_Screen->selectedItemId, 10500);
}

// The slots' EQUIP leads to the items to put on: a press shows the detail of the first equipment of the row
// not worn (the shield, before the worn relic's slot), whose own EQUIP puts it on and is then locked; the next
// press shows the hero mail. Once only worn equipment is left (the others sold from their details), EQUIP is
// done: its touch off and its marker shown. A press in the mark mode leaves the mode.
TEST_F(ResultSlotTest, EquipShowsTheNextItemNotWornUntilEveryItemIsWorn)
{
    FillSlots();
    Call_Game_BattleScreenController_ShowItemToEquip(m_Screen);
    EXPECT_TRUE(m_ItemPanel->IsActive());
    EXPECT_EQ(m_Screen->selectedItemRow, 3);
    EXPECT_EQ(m_Screen->selectedItemId, 650);
    // The detail's own EQUIP, open while the shield is not worn, locked once it is.
    EXPECT_TRUE(m_DetailEquip->IsActive());
    EXPECT_TRUE(Tappable(*m_DetailEquip));
    EXPECT_FALSE(Find(*m_DetailEquip, "Lock").IsActive());
    EXPECT_TRUE(Tappable(*m_DetailSell));
    Call_Game_GameState_set_Experience_Int64(2100); // level 6: the shield asks for 3
    Start("EquipSelectedItem");
    Frame();
    ASSERT_EQ(SavedRow(2, 650, 3)["State"], "On");
    EXPECT_FALSE(Tappable(*m_DetailEquip));
    EXPECT_TRUE(Find(*m_DetailEquip, "Lock").IsActive());
    EXPECT_FALSE(Tappable(*m_DetailSell)) << "a worn item is not sold";
    EXPECT_TRUE(Find(*m_DetailSell, "Lock").IsActive());
    EXPECT_TRUE(Tappable(*m_EquipAll)) << "the hero mail is not worn";
    EXPECT_FALSE(m_EquipDone->IsActive());

    Toggle();
    ASSERT_TRUE(Marked(2));
    Call_Game_BattleScreenController_ShowItemToEquip(m_Screen);
    EXPECT_FALSE(Marked(2));
    EXPECT_FALSE(m_Screen->slotMarkMode);
    EXPECT_EQ(Label(*m_SellLabel), "SELL");
    EXPECT_EQ(m_Screen->selectedItemRow, 4);
    EXPECT_EQ(m_Screen->selectedItemId, 10500);

    // The mail sold from its detail; the relic, of the shield's kind, was taken off as the shield went on: it
    // is next, and once it is sold too only worn equipment is left.
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    EXPECT_TRUE(Tappable(*m_EquipAll));
    Call_Game_BattleScreenController_ShowItemToEquip(m_Screen);
    EXPECT_EQ(m_Screen->selectedItemId, 1195);
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    EXPECT_TRUE(m_EquipAll->IsActive());
    EXPECT_FALSE(Tappable(*m_EquipAll));
    EXPECT_TRUE(m_EquipDone->IsActive());
}

// The item put on from the detail completes the row: the relic's slot emptied and the shield sold from its
// detail, the hero mail is the one item not worn, and once the detail's EQUIP puts it on the slots' EQUIP is
// done at once, its touch off and its marker shown.
TEST_F(ResultSlotTest, EquippingTheLastItemNotWornMakesEquipDone)
{
    FillSlots();
    Entry(3)->rowKey = 0;
    Entry(3)->itemValue = 0;
    Call_Game_BattleScreenController_ShowItemToEquip(m_Screen);
    ASSERT_EQ(m_Screen->selectedItemId, 650);
    Call_Game_BattleScreenController_SellSelectedItem(m_Screen);
    Call_Game_BattleScreenController_ShowItemToEquip(m_Screen);
    ASSERT_EQ(m_Screen->selectedItemId, 10500);
    EXPECT_TRUE(Tappable(*m_EquipAll));
    EXPECT_FALSE(m_EquipDone->IsActive());
    Call_Game_GameState_set_Experience_Int64(2000000);
    Start("EquipSelectedItem");
    Frame();
    ASSERT_EQ(Utf8(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(4, 10500)), "On");
    EXPECT_TRUE(m_EquipAll->IsActive());
    EXPECT_FALSE(Tappable(*m_EquipAll));
    EXPECT_TRUE(m_EquipDone->IsActive());
}

// EQUIP shows with OK where the revealed slots hold equipment; with only a stone, or no drop at all, there is
// nothing to put on and it is not offered.
TEST_F(ResultSlotTest, EquipIsOfferedOnlyWhereTheSlotsHoldEquipment)
{
    const struct
    {
        std::vector<int32_t> drops;
        bool offered;
    } cases[] = {{{650, 107}, true}, {{107}, false}, {{}, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.drops.size());
        MakeResult();
        System_Collections_ArrayList_t* history = Statics_Game_DropRoller()->History;
        CallVirtual_System_Collections_ArrayList_Clear(history);
        for (int32_t id : c.drops)
            CallVirtual_System_Collections_ArrayList_Add_Object(history, game::BoxInt(id));
        Start("RevealItemDrops");
        RunFor(0.55);
        EXPECT_FALSE(m_EquipAll->IsActive()) << "not during the reveal";
        RunFor(0.6 * static_cast<double>(c.drops.size()) + 0.1);
        EXPECT_TRUE(m_Ok->IsActive());
        EXPECT_EQ(m_EquipAll->IsActive(), c.offered);
        EXPECT_TRUE(Tappable(*m_EquipAll));
        EXPECT_FALSE(m_EquipDone->IsActive());
        DestroyEverything();
        Call_System_Collections_Generic_List_1_Game_Panel_Clear(Statics_Game_Panel()->allPanels);
    }
}

} // namespace result_slot_tests
