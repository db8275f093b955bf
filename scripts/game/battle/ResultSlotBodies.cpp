// Game.BattleScreenController: the result slots' taps and buttons. The sell button enters the mark mode
// (every unequipped equipment slot marked) and, with marks, asks for the confirmation of their sale; a tap
// in mark mode toggles a slot's mark, otherwise it shows the item; the detail panel sells its one item;
// the close buttons put the panels away.
#include "scripts/game/battle/BattleScreenHelpers.h"
#include "scripts/game/GameRoles.h"

using namespace game;
using namespace battle_screen;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace result_slots
{
using Screen = Game_BattleScreenController_t;

// Game data: the texts' keys and the sale's message pieces.
constexpr const char* kSellCaptionKey = "battle.drops.sell";
constexpr const char* kMarkCaptionKey = "battle.drops.mark";
constexpr const char* kConfirmMessageKey = "battle.drops.confirm";
constexpr const char* kCancelCaptionKey = "battle.caption.cancel";
constexpr const char* kConfirmCaptionKey = "battle.caption.confirm";

GameObject* SellButton(Screen* self)
{
    return PartOf(zentu::gen::NotNull(self->itemSlotsRoot), roles::kDropSellButtonChild);
}
void SetSellCaption(Screen* self, const char* key)
{
    SetLabelAt(SellButton(self), roles::kDropButtonLabelChild, Localized(key));
}
GameObject* MarkOf(GameObject* slot) { return PartOf(slot, roles::kDropSlotMarkChild); }
bool IsEquipped(int32_t rowKey, int32_t itemId)
{
    return SameText(Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(rowKey, itemId),
                    Call_Game_GameState_get_EquippedState());
}
// Equipment that is not equipped may be marked for sale.
bool Markable(Screen* self, int32_t rowKey, int32_t itemId)
{
    return Call_Game_BattleScreenController_IsEquipmentId_Int32(self, itemId) && !IsEquipped(rowKey, itemId);
}
bool AnyMark(Screen* self)
{
    for (int32_t i = 0; i < kResultSlotCount; ++i)
        if (Call_VornaEngine_GameObject_get_activeInHierarchy(MarkOf(DropSlot(self, i))))
            return true;
    return false;
}
ManagedObject* ItemOfList(System_Collections_ArrayList_t* list, int32_t k)
{
    return CallVirtual_System_Collections_ArrayList_get_Item_Int32(zentu::gen::NotNull(list), k);
}
void LeaveMarkMode(Screen* self)
{
    SetSellCaption(self, kSellCaptionKey);
    self->slotMarkMode = false;
}
} // namespace result_slots

void Game_BattleScreenController_ToggleSlotMarks(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    if (self->slotMarkMode && result_slots::AnyMark(self))
    {
        GameObject* confirm = PartOf(zentu::gen::NotNull(self->uiRoot), roles::kDropSellConfirmChild);
        SetShown(confirm, true);
        SetLabelAt(confirm, roles::kDropConfirmMessageChild, Localized(result_slots::kConfirmMessageKey));
        SetLabelAt(confirm, roles::kDropConfirmCancelChild, Localized(result_slots::kCancelCaptionKey));
        SetLabelAt(confirm, roles::kDropConfirmOkChild, Localized(result_slots::kConfirmCaptionKey));
        return;
    }
    self->slotMarkMode = true;
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        GameObject* slot = DropSlot(self, i);
        Game_ListEntryData_t* entry = EntryOf(slot);
        if (result_slots::Markable(self, entry->rowKey, entry->itemValue))
            SetShown(result_slots::MarkOf(slot), true);
    }
    result_slots::SetSellCaption(self, result_slots::kMarkCaptionKey);
}

void Game_BattleScreenController_CancelSlotMarks(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    result_slots::LeaveMarkMode(self);
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        GameObject* slot = DropSlot(self, i);
        SetShown(result_slots::MarkOf(slot), false);
        if (EntryOf(slot)->rowKey > 0)
            SetTappable(slot, true);
    }
    SetShown(PartOf(zentu::gen::NotNull(self->uiRoot), roles::kDropSellConfirmChild), false);
}

void Game_BattleScreenController_OnSlotTapped_Object(Game_BattleScreenController_t* self, ManagedObject* args_,
                                                     const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    auto* list = Cast<System_Collections_ArrayList_t>(zentu::gen::NotNull(args_));
    auto* slot = Cast<GameObject>(zentu::gen::NotNull(result_slots::ItemOfList(list, 0)));
    const int32_t row = IntAt(list, 1);
    const int32_t id = IntAt(list, 3);
    if (row < 1)
        return;
    if (self->slotMarkMode)
    {
        if (result_slots::Markable(self, row, id))
        {
            GameObject* mark = result_slots::MarkOf(slot);
            SetShown(mark, !Call_VornaEngine_GameObject_get_activeSelf(mark));
        }
        const bool marked = result_slots::AnyMark(self);
        const bool equipped =
            Call_Game_BattleScreenController_IsEquipmentId_Int32(self, id) && result_slots::IsEquipped(row, id);
        if ((id >= 101 && id <= 199) || equipped)
            Call_Game_BattleScreenController_SelectItem_Int32_Int32(self, row, id);
        if (marked)
            return;
    }
    else
        Call_Game_BattleScreenController_SelectItem_Int32_Int32(self, row, id);
    result_slots::LeaveMarkMode(self);
}

// The detail panel's sale of its one item: paid once. With no item selected (already sold) or a row that
// is gone, nothing is removed and no gold changes hands (the value of item 0 would take 500 gold); an
// equipped item is not sold, since the equipped items' table would go on naming a row that is gone.
void Game_BattleScreenController_SellSelectedItem(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    const int32_t row = self->selectedItemRow;
    const int32_t id = self->selectedItemId;
    ManagedString* state = row < 1 ? nullptr : Call_Game_TableQuery_GetOwnedItemText_Int32_Int32(row, id);
    if (IsNullOrEmpty(state) || SameText(state, Call_Game_GameState_get_EquippedState()))
        return;
    Call_Game_TableQuery_RemoveOwnedItemRow_Int32_Int32(row, id);
    const int32_t value = Call_Game_PlayerStats_ComputeItemValue_Int32_Int32(Stats(), id, self->selectedItemLevel);
    Call_Game_GameState_set_Gold_Int32(
        static_cast<int32_t>(static_cast<uint32_t>(Call_Game_GameState_get_Gold()) + static_cast<uint32_t>(value)));
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        GameObject* slot = DropSlot(self, i);
        Game_ListEntryData_t* entry = EntryOf(slot);
        if (entry->rowKey == row && entry->itemValue == id)
        {
            // Its mark (set while the panel was open) goes too: the item it marked is sold.
            EmptySlot(slot);
            SetShown(result_slots::MarkOf(slot), false);
        }
    }
    self->selectedItemRow = 0;
    self->selectedItemId = 0;
    SendToReceiver(self, roles::kShowMessageMessage, AsObject(SoldText(value)));
    if (!AnySellableSlot(self))
        LockDropButton(result_slots::SellButton(self), true);
    SetShown(zentu::gen::NotNull(self->itemPanel), false);
}

void Game_BattleScreenController_ClosePendingItem(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    SetShown(zentu::gen::NotNull(self->pendingItemPanel), false);
    self->pendingItemActive = false;
    self->pendingItemRow = 0;
    self->pendingItemId = 0;
    self->pendingItemLevel = 0;
    self->pendingItemValue = 0;
}

void Game_BattleScreenController_CloseItemPanel(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    FindItemPanels(self);
    if (zentu::gen::NotNull(self->stageDirector)->stage103Flag)
        return;
    Click();
    SetShown(zentu::gen::NotNull(self->itemPanel), false);
}

void Game_BattleScreenController_CloseSecondItemPanel(Game_BattleScreenController_t* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    SetShown(zentu::gen::NotNull(self->secondItemPanel), false);
}
