// Game.MenuPopupController's draw grid: a slot touched (its details, or in mark mode its mark toggled —
// an equipped or flagged item always opens its details), the details' browse buttons (the nearest filled
// slot in the step's direction), the details' sell button, the mark button (mark mode with every sellable
// slot marked, or with marks the sell question), the end of mark mode, the sale of the marked slots one
// after the other with one payment at the end, and the skill hint while a skill icon is held.
// An item is paid for once: a copy whose row is no longer saved (sold already) pays nothing, and an
// equipped copy is not sold. While the marked slots are being sold, touching a slot or the mark button does
// nothing (the marks the sale reads stay as they were asked for).
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "scripts/game/menus/ShopGridSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::shop_grid;
using namespace game::menus::stage_items;
using zentu::vm::ZentuMethod;

namespace shop_grid_bodies
{

constexpr int32_t kShopGridBGridSlots = 12;
constexpr float kShopGridBSellStep = 0.12f;
constexpr const char* kShopGridBSoldMiddle = " ";
constexpr const char* kShopGridBSoldEnd = " G";
constexpr const char* kShopGridBPlainNumber = "{0}";

int32_t ShopGridSlotCount(ShopPopup* self)
{
    return static_cast<int32_t>(zentu::gen::NotNull(self->slotRowIds)->length);
}

ManagedString* ShopGridSoldText(int64_t gold)
{
    return Concat(
        {Localized(kShopSoldKey), Text(kShopGridBSoldMiddle),
         Call_System_String_Format_String_Object(Text(kShopGridBPlainNumber), BoxInt(static_cast<int32_t>(gold))),
         Text(kShopGridBSoldEnd)});
}

// The sale's gold for one owned copy, its row removed; 0 when the copy is no longer owned.
int32_t ShopGridSellCopy(int32_t rowId, int32_t itemId)
{
    if (!ShopRowStillOwned(rowId, itemId))
        return 0;
    const int32_t level = Game::TableQuery::GetOwnedItemIntB(rowId, itemId);
    Game::TableQuery::RemoveOwnedItemRow(rowId, itemId);
    return Game::PlayerStats::Instance()->ComputeItemValue(itemId, level);
}

void ShopGridAfterSale()
{
    if (!game::flow::InScene(kShopHubScene))
        return;
    ShopToMenu(kShopItemsMessage);
    ShopToMenu(kShopItemListMessage, true);
    ShopToMenu(kShopItemChangeMessage);
    ShopToMenu(kShopGoldMessage);
}

void ShopGridAddGold(int64_t gold)
{
    const int64_t total = int64_t{Game::GameState::Gold()} + gold;
    Game::GameState::set_Gold(static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX)));
}

GameObject* ShopGridSellQuestion(ShopPopup* self) { return ChildAt(self->shopWindow, kShopSellQuestionPath); }

} // namespace shop_grid_bodies

using namespace shop_grid_bodies;

void Game_MenuPopupController_OnSlotPressed_System_Collections_ArrayList(ShopPopup* self,
                                                                         System::Collections::ArrayList* args_,
                                                                         const ZentuMethod*)
{
    const int32_t slot = ArgumentInt(args_, 1);
    if (slot < 0 || self->saleRunning)
        return;
    game::flow::PlayClick();
    GameObject* equippedBadge = ShopSlotPart(self, slot, kShopEquippedBadgeSuffix);
    GameObject* flagBadge = ShopSlotPart(self, slot, kShopFlagBadgeSuffix);
    if (!ActiveInHierarchy(equippedBadge) && !ActiveInHierarchy(flagBadge) && self->markMode)
    {
        GameObject* mark = ShopSlotPart(self, slot, kShopMarkSuffix);
        SetShown(mark, !ActiveInHierarchy(mark));
        return;
    }
    self->selectedSlot = slot;
    self->ShowItemDetails(At<int32_t>(self->slotRowIds, slot), At<int32_t>(self->slotItemIds, slot));
    SetShown(self->itemDetailPanel, true);
}

// The browse target: the filled slot nearest to selected + step, at it or beyond it in the step's
// direction; with none there nothing changes.
void Game_MenuPopupController_OnBrowsePressed_System_Collections_ArrayList(ShopPopup* self,
                                                                           System::Collections::ArrayList* args_,
                                                                           const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t step = ArgumentInt(args_, 1);
    const int32_t target = self->selectedSlot + step;
    if (target < 0 || target >= kShopGridBGridSlots)
        return;
    self->filledSlots->Clear();
    for (int32_t i = 0; i < kShopGridBGridSlots && i < ShopGridSlotCount(self); ++i)
        if (At<int32_t>(self->slotRowIds, i) >= 1)
            self->filledSlots->Add(BoxInt(i));
    const int32_t filled = self->filledSlots->Count();
    int32_t chosen = -1;
    for (int32_t k = 0; k < filled; ++k)
    {
        const int32_t slot = ArgumentInt(self->filledSlots, k);
        const bool ahead = step >= 0 ? slot >= target : slot <= target;
        if (ahead && (chosen < 0 || std::abs(slot - target) < std::abs(chosen - target)))
            chosen = slot;
    }
    if (chosen < 0)
        return;
    self->selectedSlot = chosen;
    self->ShowItemDetails(At<int32_t>(self->slotRowIds, chosen), At<int32_t>(self->slotItemIds, chosen));
}

void Game_MenuPopupController_SellShownItem(ShopPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (ShopIsEquippedRow(self->detailRowId, self->detailItemId))
    {
        ShopTell(Localized(shop_grid::kShopSellEquippedKey));
        return;
    }
    const int32_t value = ShopGridSellCopy(self->detailRowId, self->detailItemId);
    ShopGridAddGold(value);
    ShopTell(ShopGridSoldText(value));
    if (self->selectedSlot >= 0 && self->selectedSlot < ShopGridSlotCount(self))
    {
        At<int32_t>(self->slotRowIds, self->selectedSlot) = -1;
        At<int32_t>(self->slotItemIds, self->selectedSlot) = -1;
        if (ShopGridSlotCount(self) == kShopGridBGridSlots)
            ShopHideSlot(self, self->selectedSlot);
    }
    SetShown(self->singleDrawPanel, false);
    ShopGridAfterSale();
    SetShown(self->itemDetailPanel, false);
}

void Game_MenuPopupController_OnMarkPressed(ShopPopup* self, const ZentuMethod*)
{
    if (self->saleRunning)
        return;
    game::flow::PlayClick();
    GameObject* markButton = ChildAt(self->multiDrawPanel, kShopGridMarkButton);
    GameObject* slots[kShopGridBGridSlots];
    int32_t marked = 0;
    for (int32_t i = 0; i < kShopGridBGridSlots; ++i)
    {
        slots[i] = ShopSlotObject(self, i);
        if (ActiveInHierarchy(ChildAt(slots[i], kShopMarkChild)))
            ++marked;
    }
    if (marked != 0 && self->markMode)
    {
        GameObject* question = ShopGridSellQuestion(self);
        game::SetLabelText(LabelAt(question, kShopSellQuestionMessage), Localized(kShopSellQuestionKey));
        game::SetLabelText(LabelAt(question, kShopSellQuestionYesCaption), Localized(kShopSellYesKey));
        game::SetLabelText(LabelAt(question, kShopSellQuestionNoCaption), Localized(kShopSellNoKey));
        SetShown(question, true);
        return;
    }
    self->markMode = true;
    for (int32_t i = 0; i < kShopGridBGridSlots; ++i)
    {
        const bool sellable = !ShopIsEquippedRow(At<int32_t>(self->slotRowIds, i), At<int32_t>(self->slotItemIds, i)) &&
                              CallVirtual_Game_RectBase_get_alpha(zentu::gen::Upcast<Game::RectBase>(
                                  zentu::gen::NotNull(ShopPanelOn(slots[i])))) == 1.0f &&
                              !ActiveInHierarchy(ChildAt(slots[i], kShopFlagChild));
        if (sellable)
            SetShown(ChildAt(slots[i], kShopMarkChild), true);
    }
    game::SetLabelText(LabelAt(markButton, "Message"), Localized(kShopMarkModeKey));
}

void Game_MenuPopupController_EndMarkMode(ShopPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->markMode = false;
    for (int32_t i = 0; i < kShopGridBGridSlots; ++i)
        SetShown(ShopSlotPart(self, i, kShopMarkSuffix), false);
    SetShown(ShopGridSellQuestion(self), false);
    game::SetLabelText(LabelAt(self->multiDrawPanel, kShopGridResultLabel), Localized(kShopDrawFinishedKey));
}

// The sale's states: 0 the start; 1 + i slot i reached (after the wait of a sold slot before it); 13 the
// payment of the running total (`saleTotal`) and the refresh; 14 the end.
bool Game_MenuPopupController_U3CSellMarkedSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CSellMarkedSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    int32_t state = it->m_State;
    if (state == 0)
    {
        if (self->saleRunning)
            return zentu::gen::Finish(it);
        self->saleRunning = true;
        game::flow::PlayClick();
        self->saleTotal = 0;
        ShopToSceneFlow(kShopBusyMessage, BoxBool(true));
        SetShown(ShopGridSellQuestion(self), false);
        state = 1;
    }
    for (; state >= 1 && state <= kShopGridBGridSlots; ++state)
    {
        const int32_t i = state - 1;
        if (!ActiveInHierarchy(ShopSlotObject(self, i)) || !ActiveInHierarchy(ShopSlotPart(self, i, kShopMarkSuffix)))
            continue;
        const int32_t rowId = At<int32_t>(self->slotRowIds, i);
        const int32_t itemId = At<int32_t>(self->slotItemIds, i);
        if (!ShopIsEquippedRow(rowId, itemId))
        {
            self->saleTotal += ShopGridSellCopy(rowId, itemId);
            At<int32_t>(self->slotRowIds, i) = -1;
            At<int32_t>(self->slotItemIds, i) = -1;
            ShopHideSlot(self, i);
        }
        else
            SetShown(ShopSlotPart(self, i, kShopMarkSuffix), false);
        return zentu::gen::Yield(it, state + 1, game::flow::Wait(kShopGridBSellStep));
    }
    if (state == kShopGridBGridSlots + 1)
    {
        self->markMode = false;
        ShopGridAddGold(self->saleTotal);
        ShopTell(ShopGridSoldText(self->saleTotal));
        self->saleTotal = 0;
        self->saleRunning = false;
        ShopGridAfterSale();
        ShopToSceneFlow(kShopBusyMessage, BoxBool(false));
        return zentu::gen::Yield(it, kShopGridBGridSlots + 2, nullptr);
    }
    return zentu::gen::Finish(it);
}

bool Game_MenuPopupController_U3CShowSkillHintU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CShowSkillHintU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    const int32_t skill = ArgumentInt(it->args, 1);
    if (skill < 1)
        return zentu::gen::Finish(it);
    SetShown(self->hintObject, true);
    self->hintVisible = true;
    self->hintTimer = 0.0f;
    zentu::vm::ManagedArray* lines = zentu::gen::NotNull(Game::SkillTextBuilder::BuildDescription(skill));
    for (int32_t k = 0; k < 3; ++k)
        game::SetLabelText(LabelAt(self->hintObject, kShopHintLinePaths[k]), At<ManagedString*>(lines, k));
    return zentu::gen::Yield(it, 1, nullptr);
}
