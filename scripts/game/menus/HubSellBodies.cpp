// The hub menu's selling: sell selection is a mode of the inventory list in which every sellable entry (one
// neither equipped nor locked) shows its selection frame and a tap marks it; the confirmation sells the
// marked items at once, or the item of the detail panel. Each item's value is worked out before its row is
// removed; the gold is written once, after every row is gone. A row that is no longer owned (a second
// confirmation of the same sale) is not paid again.
//
// The one question serves both sales and says which it asks: the detail's SELL asks for that item and its
// price, the marked items' sale for the marked items. While the detail shows, the question is its item's (the
// marked items' sale button lies under the detail's blocker then), also in the mode: the detail opens there
// from an equipment slot and steps on with its arrows, and its SELL sells that item, not the marks. An
// equipped or locked item is never sold: its detail's SELL tells the player so and asks nothing, and a marked
// row that was equipped or locked since it was marked is kept and not paid.
#include "scripts/game/menus/HubItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace hub_sell
{

// Game data: the selection frame of a list entry, the inventory caption's keys (normal and while selling),
// the log's prefix and the pieces of the sale's message (its unit in the player's language: a fixed " gold"
// stood after the German "Verkauft für").
constexpr const char* kSellFramePath = "SelectFrame";
constexpr const char* kSellNormalCaptionKey = "menu.inventory.sell_items";
constexpr const char* kSellModeCaptionKey = "menu.inventory.selling";
constexpr const char* kSellLogPrefix = "MenuScreen: selling ";
constexpr const char* kSellSoldKey = "menu.sell.sold";
constexpr const char* kSellSoldMiddle = " ";
constexpr const char* kSellNumberFormat = "{0}";
constexpr const char* kSellSoldGoldKey = "menu.sell.gold";
// Game data: the question's label under the popup, the questions for the marked items and for the detail's one
// item (its price in the number format), and the refusals for an equipped and for a locked item.
constexpr const char* kSellQuestionPath = "Label";
constexpr const char* kSellMarkedQuestionKey = "menu.sell.title";
constexpr const char* kSellOneQuestionKey = "menu.sell.one";
constexpr const char* kSellEquippedKey = "menu.sell.equipped";
constexpr const char* kSellLockedKey = "menu.sell.locked";

// The owned row is the one the hero wears (its saved equipped flag is set).
bool SellIsWorn(int32_t row, int32_t id) { return IsFlagSet(Game::TableQuery::GetOwnedItemText(row, id)); }

// The owned row is locked (its saved lock flag is set): kept out of every sale, as out of the marks.
bool SellIsLocked(int32_t row, int32_t id) { return IsFlagSet(Game::TableQuery::GetOwnedItemTextB(row, id)); }

void SellAsk(Controller* self, ManagedString* question)
{
    game::SetLabelText(zentu::gen::NotNull(LabelAt(self->popupE, kSellQuestionPath)), question);
    SetShown(self->popupE, true);
}

// An entry of the list that can be sold: its equipped and lock markers are both hidden.
bool SellCanPick(GameObject* entry)
{
    return !ActiveInHierarchy(ChildAt(entry, kEntryEquippedPath)) && !ActiveInHierarchy(ChildAt(entry, kEntryLockPath));
}

// Shows the frames of the sellable entries (and, for select-all, marks each not yet marked); the count.
int32_t SellShowFrames(Controller* self, bool markAll)
{
    int32_t count = 0;
    zentu::vm::ManagedArray* entries =
        reinterpret_cast<zentu::vm::ManagedArray*>(zentu::gen::NotNull(self->itemListEntries));
    for (uint32_t i = 0; i < entries->length; ++i)
    {
        GameObject* entry = At<GameObject*>(entries, static_cast<int32_t>(i));
        if (!Alive(zentu::gen::Upcast<VornaEngine::Object>(entry)) || !SellCanPick(entry))
            continue;
        SetShown(ChildAt(entry, kSellFramePath), true);
        if (markAll)
        {
            GameObject* check = ChildAt(entry, kEntryCheckPath);
            if (!ActiveInHierarchy(check))
            {
                Game::ListEntryData* data = zentu::gen::NotNull(EntryDataOf(entry));
                zentu::vm::ManagedArray* mark = NewArray(zentu::gen::kType_System_Int32, 3);
                At<int32_t>(mark, 0) = data->rowKey;
                At<int32_t>(mark, 1) = data->itemValue;
                At<int32_t>(mark, 2) = data->level;
                zentu::gen::NotNull(self->itemListColumns)->Add(AsObject(mark));
                SetShown(check, true);
            }
        }
        ++count;
    }
    return count;
}

void SellEnterMode(Controller* self)
{
    self->sellSelectionMode = true;
    game::SetLabelText(self->inventoryLabelB, Localized(kSellModeCaptionKey));
    SetShown(self->inventoryGroupA, true);
    SetShown(self->inventoryGroupB, false);
}

// The row is owned, not worn and not locked.
bool SellCanSell(int32_t row, int32_t id)
{
    ManagedString* state = Game::TableQuery::GetOwnedItemText(row, id);
    return !IsNullOrEmpty(state) && !IsFlagSet(state) && !SellIsLocked(row, id);
}

// Sells one owned row: its value (worked out before the row goes), or 0 when no such row is owned or the
// hero wears it or it is locked (it stays).
int32_t SellRow(int32_t row, int32_t id, int32_t level)
{
    if (!SellCanSell(row, id))
        return 0;
    const int32_t value = Stats()->ComputeItemValue(id, level);
    Game::TableQuery::RemoveOwnedItemRow(row, id);
    return value;
}

} // namespace hub_sell
using namespace hub_sell;

void Game_MenuScreenControllerB_ExitSellSelection(Controller* self, const ZentuMethod*)
{
    self->sellSelectionMode = false;
    game::SetLabelText(self->inventoryLabelB, Localized(kSellNormalCaptionKey));
    SetShown(self->inventoryGroupA, false);
    self->itemListColumns->Clear();
}

void Game_MenuScreenControllerB_EnterSellSelection(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (self->sellSelectionMode)
    {
        self->ClearItemList();
        self->RefreshItemList(true);
        self->ExitSellSelection();
        return;
    }
    if (SellShowFrames(self, false) == 0)
        return;
    SellEnterMode(self);
}

void Game_MenuScreenControllerB_SelectAllForSale(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (SellShowFrames(self, true) == 0)
        return;
    SellEnterMode(self);
}

void Game_MenuScreenControllerB_OpenSellConfirm(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (SellIsWorn(self->selectedItemRow, self->selectedItemId))
    {
        ShowMessage(self, kSellEquippedKey);
        return;
    }
    // The single sale keeps locked items as the marked sale does (they were once sold from here).
    if (SellIsLocked(self->selectedItemRow, self->selectedItemId))
    {
        ShowMessage(self, kSellLockedKey);
        return;
    }
    const int32_t value = Stats()->ComputeItemValue(self->selectedItemId, self->selectedItemLevel);
    SellAsk(self, Call_System_String_Format_String_Object(Localized(kSellOneQuestionKey), BoxInt(value)));
}

void Game_MenuScreenControllerB_CloseSellConfirm(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->popupE, false);
}

void Game_MenuScreenControllerB_OpenSellConfirmForSelection(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (self->itemListColumns->Count() > 0)
        SellAsk(self, Localized(kSellMarkedQuestionKey));
}

void Game_MenuScreenControllerB_SellSelectedItems(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    int32_t total = 0;
    bool resetScroll = false;
    const bool detailShown = self->itemDetailPanel->activeSelf();
    if (self->sellSelectionMode && !detailShown)
    {
        System::Collections::ArrayList* marks = zentu::gen::NotNull(self->itemListColumns);
        const int32_t count = marks->Count();
        Log(Concat({Text(kSellLogPrefix), Decimal(count)}));
        for (int32_t i = 0; i < count; ++i)
        {
            zentu::vm::ManagedArray* mark = SaleMark(marks->get_Item(i));
            total += SellRow(At<int32_t>(mark, 0), At<int32_t>(mark, 1), At<int32_t>(mark, 2));
        }
        self->ExitSellSelection();
        resetScroll = true;
    }
    else
    {
        const bool sold = SellCanSell(self->selectedItemRow, self->selectedItemId);
        total = SellRow(self->selectedItemRow, self->selectedItemId, self->selectedItemLevel);
        SetShown(self->itemDetailPanel, false);
        // Sold from the detail while selling: the marks end with the mode, as the list is built again without them.
        if (sold && self->sellSelectionMode)
            self->ExitSellSelection();
    }
    self->ClearItemList();
    self->RefreshItemList(resetScroll);
    Game::GameState::set_Gold(total + Game::GameState::Gold());
    self->RefreshGoldLabel();
    SetShown(self->popupE, false);
    ShowMessageText(
        self, Concat({Localized(kSellSoldKey), Text(kSellSoldMiddle), NumberText(kSellNumberFormat, BoxInt(total)),
                      Text(kSellSoldMiddle), Localized(kSellSoldGoldKey)}));
}
