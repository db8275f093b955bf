// The stage screen's item screen handlers, called by the scene's buttons by name: the list opened and
// closed, an entry's selection taken over and its detail shown, the detail closed, the fourth selection
// value raised, and the sale with its confirmation. The sale looks at the saved row first: a row that is no
// longer there (a second tap on the confirmation, a stale selection) sells nothing and grants no gold, and
// an equipped item is refused so the equipment never names a removed row.
#include "scripts/game/menus/StageItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::stage_items;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace stage_item_handlers
{

using Controller = Game::MenuScreenControllerC;

// The selection's equipped text: a text or null; another kind raises the invalid-cast error.
ManagedString* TextAt(System::Collections::ArrayList* args, int32_t index)
{
    ManagedObject* value = args->get_Item(index);
    if (value != nullptr && value->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String))
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewInvalidCast("The selection's equipped text is not a text."));
    return reinterpret_cast<ManagedString*>(value);
}

} // namespace stage_item_handlers

using namespace stage_item_handlers;

void Game_MenuScreenControllerC_OpenItemList(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->itemListPanel, true);
    self->BuildItemList();
}

void Game_MenuScreenControllerC_CloseItemList(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->ClearItemList();
    SetShown(self->itemListPanel, false);
}

void Game_MenuScreenControllerC_SelectItem_System_Collections_ArrayList(Controller* self,
                                                                        System::Collections::ArrayList* args_,
                                                                        const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t row = ArgumentInt(args_, 1);
    const int32_t item = ArgumentInt(args_, 3);
    const int32_t level = ArgumentInt(args_, 4);
    const int32_t valueD = ArgumentInt(args_, 5);
    ManagedString* equipped = TextAt(args_, 2);
    if (row < 0)
        return;
    self->selectedRowId = row;
    self->selectedItemId = item;
    self->selectedLevel = level;
    self->selectedValueD = valueD;
    self->selectedEquippedText = equipped;
    self->ShowItemDetail();
}

void Game_MenuScreenControllerC_CloseItemDetail(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->itemDetailPanel, false);
}

void Game_MenuScreenControllerC_IncrementSelectedValueD(Controller* self, const ZentuMethod*)
{
    self->selectedValueD += 1;
    self->ShowItemDetail();
    self->ShowStageInfo(true);
}

void Game_MenuScreenControllerC_OpenSellConfirm(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->itemExtraPanel, true);
}

void Game_MenuScreenControllerC_CancelSell(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->itemExtraPanel, false);
}

void Game_MenuScreenControllerC_ConfirmSell(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    ManagedString* state = Game::TableQuery::GetOwnedItemText(self->selectedRowId, self->selectedItemId);
    if (IsNullOrEmpty(state))
    {
        // Sold already: nothing left to sell, nothing to pay.
        SetShown(self->itemExtraPanel, false);
        return;
    }
    if (SameText(state, YesValue()))
    {
        SetShown(self->itemExtraPanel, false);
        StageNotice(self, Localized(kSellEquippedKey));
        return;
    }
    Game::TableQuery::RemoveOwnedItemRow(self->selectedRowId, self->selectedItemId);
    const int32_t price = Game::PlayerStats::Instance()->ComputeItemValue(self->selectedItemId, self->selectedLevel);
    self->ClearItemList();
    self->BuildItemList();
    Game::GameState::set_Gold(price + Game::GameState::Gold());
    SetShown(self->itemDetailPanel, false);
    SetShown(self->itemExtraPanel, false);
    StageNotice(self,
                Concat({Localized(kSoldNoticeKey), Text(kSoldNoticeMiddle), Decimal(price), Text(kSoldNoticeEnd)}));
}
