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
using Screen = Game::BattleScreenController;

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
    return SameText(Game::TableQuery::GetOwnedItemText(rowKey, itemId), Game::GameState::EquippedState());
}
// Equipment that is not equipped may be marked for sale.
bool Markable(Screen* self, int32_t rowKey, int32_t itemId)
{
    return self->IsEquipmentId(itemId) && !IsEquipped(rowKey, itemId);
}
bool AnyMark(Screen* self)
{
    for (int32_t i = 0; i < kResultSlotCount; ++i)
        if (MarkOf(DropSlot(self, i))->activeInHierarchy())
            return true;
    return false;
}
ManagedObject* ItemOfList(System::Collections::ArrayList* list, int32_t k) { return list->get_Item(k); }
void LeaveMarkMode(Screen* self)
{
    SetSellCaption(self, kSellCaptionKey);
    self->slotMarkMode = false;
}
} // namespace result_slots

void Game_BattleScreenController_ToggleSlotMarks(Game::BattleScreenController* self, const ZentuMethod*)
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
        Game::ListEntryData* entry = EntryOf(slot);
        if (result_slots::Markable(self, entry->rowKey, entry->itemValue))
            SetShown(result_slots::MarkOf(slot), true);
    }
    result_slots::SetSellCaption(self, result_slots::kMarkCaptionKey);
}

void Game_BattleScreenController_CancelSlotMarks(Game::BattleScreenController* self, const ZentuMethod*)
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

void Game_BattleScreenController_OnSlotTapped_Object(Game::BattleScreenController* self, ManagedObject* args_,
                                                     const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    auto* list = Cast<System::Collections::ArrayList>(zentu::gen::NotNull(args_));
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
            SetShown(mark, !mark->activeSelf());
        }
        const bool marked = result_slots::AnyMark(self);
        const bool equipped = self->IsEquipmentId(id) && result_slots::IsEquipped(row, id);
        if ((id >= 101 && id <= 199) || equipped)
            self->SelectItem(row, id);
        if (marked)
            return;
    }
    else
        self->SelectItem(row, id);
    result_slots::LeaveMarkMode(self);
}

// The detail panel's sale of its one item: paid once. With no item selected (already sold) or a row that
// is gone, nothing is removed and no gold changes hands (the value of item 0 would take 500 gold); an
// equipped item is not sold, since the equipped items' table would go on naming a row that is gone.
void Game_BattleScreenController_SellSelectedItem(Game::BattleScreenController* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    const int32_t row = self->selectedItemRow;
    const int32_t id = self->selectedItemId;
    ManagedString* state = row < 1 ? nullptr : Game::TableQuery::GetOwnedItemText(row, id);
    if (IsNullOrEmpty(state) || SameText(state, Game::GameState::EquippedState()))
        return;
    Game::TableQuery::RemoveOwnedItemRow(row, id);
    const int32_t value = Stats()->ComputeItemValue(id, self->selectedItemLevel);
    Game::GameState::set_Gold(
        static_cast<int32_t>(static_cast<uint32_t>(Game::GameState::Gold()) + static_cast<uint32_t>(value)));
    for (int32_t i = 0; i < kResultSlotCount; ++i)
    {
        GameObject* slot = DropSlot(self, i);
        Game::ListEntryData* entry = EntryOf(slot);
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
    RefreshSlotAction(self);
    SetShown(zentu::gen::NotNull(self->itemPanel), false);
}

// The slots' EQUIP: the detail of the first item of the row not worn yet, whose own EQUIP puts it on (two
// drops may be of one kind, so the player chooses, item by item); in the guided pick the pick's detail, the
// one the guide leads to. A press in the mark mode leaves it.
void Game_BattleScreenController_ShowItemToEquip(Game::BattleScreenController* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    if (self->slotMarkMode)
    {
        result_slots::LeaveMarkMode(self);
        for (int32_t i = 0; i < kResultSlotCount; ++i)
            SetShown(result_slots::MarkOf(DropSlot(self, i)), false);
    }
    const int32_t index = zentu::gen::NotNull(self->stageDirector)->stage103Flag ? self->bestIndex
                                                                                 : FirstUnwornSlot(self);
    if (index < 0 || index >= kResultSlotCount)
        return;
    Game::ListEntryData* entry = EntryOf(DropSlot(self, index));
    if (entry->rowKey > 0)
        self->SelectItem(entry->rowKey, entry->itemValue);
}

void Game_BattleScreenController_ClosePendingItem(Game::BattleScreenController* self, const ZentuMethod*)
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

void Game_BattleScreenController_CloseItemPanel(Game::BattleScreenController* self, const ZentuMethod*)
{
    FindItemPanels(self);
    if (zentu::gen::NotNull(self->stageDirector)->stage103Flag)
        return;
    Click();
    SetShown(zentu::gen::NotNull(self->itemPanel), false);
}

void Game_BattleScreenController_CloseSecondItemPanel(Game::BattleScreenController* self, const ZentuMethod*)
{
    FindItemPanels(self);
    Click();
    SetShown(zentu::gen::NotNull(self->secondItemPanel), false);
}
