// Game.MenuPopupController's item details panel: the fill of one owned item (shared with the stage
// screen's panel; here the flag switch always shows and an equipped item's flag marker hides), the flag
// switch (decided by the picture the switch shows, stored, the grid slot's badges kept in step, the
// notice after 0.3 s) and the equip (refused below the item's required level; the grid's badges refreshed).
#include "scripts/game/menus/ItemDetailFill.h"
#include "scripts/game/menus/ShopGridSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::shop_grid;
using namespace game::menus::stage_items;
using zentu::vm::ZentuMethod;

namespace shop_item_detail
{

constexpr float kShopDetailFlagNoticeWait = 0.3f;
// The flag sequence's states: 0 the switch and the store; 1 (switched off) or 3 (switched on) after the
// wait, the indicator off and the notice; 2 the end.
constexpr int32_t kShopDetailFlagOffState = 1;
constexpr int32_t kShopDetailFlagOnState = 3;
constexpr int32_t kShopDetailFlagEndState = 2;

} // namespace shop_item_detail

using namespace shop_item_detail;

void Game_MenuPopupController_ShowItemDetails_Int32_Int32(ShopPopup* self, int32_t rowId_, int32_t itemId_,
                                                          const ZentuMethod*)
{
    GameObject* panel = self->itemDetailPanel;
    self->detailRowId = rowId_;
    self->detailItemId = itemId_;
    self->detailLevel = Game::TableQuery::GetOwnedItemInt(rowId_, itemId_, 1);
    self->detailLevel2 = Game::TableQuery::GetOwnedItemInt(rowId_, itemId_, 2);
    self->detailMaxed = false;
    self->detailMaxed2 = false;
    const item_detail::DetailFill fill = item_detail::FillItemDetail(panel, rowId_, itemId_, self->detailLevel);
    self->detailValue = fill.price;
    self->detailMaxed = fill.atCap;
    self->detailMaxed2 = fill.atCap;

    SetShown(ChildAt(panel, kDetailFlagTogglePath), true);
    const bool flag = Game::TableQuery::GetOwnedItemFlag(rowId_, itemId_);
    item_detail::SetDetailSprite(SpriteOn(ChildAt(panel, kDetailFlagSpritePath)),
                                 Text(flag ? kFlagOnSprite : kFlagOffSprite));
    GameObject* flagMarker = ChildAt(panel, kDetailFlagMarkerPath);
    SetShown(flagMarker, flag);
    GameObject* equippedMarker = ChildAt(panel, kDetailEquippedPath);
    if (ShopIsEquippedRow(rowId_, itemId_))
    {
        SetShown(equippedMarker, true);
        SetShown(flagMarker, false);
    }
    else
        SetShown(equippedMarker, false);
}

bool Game_MenuPopupController_U3CToggleItemFlagSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CToggleItemFlagSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    switch (it->m_State)
    {
    case 0:
    {
        game::flow::PlayClick();
        ShopToSceneFlow(kShopWaitMessage, BoxBool(true));
        Game::AtlasSprite* sprite =
            zentu::gen::NotNull(SpriteOn(ChildAt(self->itemDetailPanel, kDetailFlagSpritePath)));
        GameObject* marker = ChildAt(self->itemDetailPanel, kDetailFlagMarkerPath);
        GameObject* badge = ShopSlotPart(self, self->selectedSlot, kShopFlagBadgeSuffix);
        GameObject* equippedBadge = ShopSlotPart(self, self->selectedSlot, kShopEquippedBadgeSuffix);
        ManagedString* value = nullptr;
        int32_t next = kShopDetailFlagOffState;
        if (SameText(sprite->spriteName(), Text(kFlagOnSprite)))
        {
            sprite->set_spriteName(Text(kFlagOffSprite));
            SetShown(marker, false);
            value = NoValue();
            SetShown(badge, false);
        }
        else
        {
            sprite->set_spriteName(Text(kFlagOnSprite));
            const bool equipped = ActiveInHierarchy(equippedBadge);
            SetShown(marker, !equipped);
            SetShown(badge, !equipped);
            value = YesValue();
            next = kShopDetailFlagOnState;
        }
        SetShown(ShopSlotPart(self, self->selectedSlot, kShopMarkSuffix), false);
        Game::TableQuery::UpdateOwnedItemRowB(self->detailRowId, self->detailItemId, value);
        if (game::flow::InScene(kShopHubScene))
        {
            ShopToMenu(kShopItemsMessage);
            ShopToMenu(kShopItemListMessage, false);
        }
        return zentu::gen::Yield(it, next, game::flow::Wait(kShopDetailFlagNoticeWait));
    }
    case kShopDetailFlagOffState:
    case kShopDetailFlagOnState:
        ShopToSceneFlow(kShopWaitMessage, BoxBool(false));
        ShopTell(Localized(it->m_State == kShopDetailFlagOffState ? kFlagOffMessageKey : kFlagOnMessageKey));
        return zentu::gen::Yield(it, kShopDetailFlagEndState, nullptr);
    default:
        return zentu::gen::Finish(it);
    }
}

bool Game_MenuPopupController_U3CEquipItemSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CEquipItemSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    game::flow::PlayClick();
    const Game::ItemRecord record = Game::ItemTable::Instance()->GetRecord(self->detailItemId);
    const int32_t level =
        zentu::gen::NotNull(Game::PlayerStats::Instance())->LevelFromExperience(Game::GameState::Experience());
    if (level < record.panelNumber)
    {
        ShopTell(
            Call_System_String_Format_String_Object(Localized(kRequiredLevelMessageKey), BoxInt(record.panelNumber)));
        return zentu::gen::Finish(it);
    }
    const bool inMenu = game::flow::InScene(kShopHubScene);
    if (inMenu)
    {
        ShopToMenu(kShopItemsMessage);
        ShopToMenu(kShopEquipMessageA);
        ShopToMenu(kShopEquipMessageB);
    }
    Game::GameState::UpdateOwnedItem(self->detailRowId, self->detailItemId, self->detailLevel,
                                     Game::TableQuery::GetOwnedItemInt(self->detailRowId, self->detailItemId, 2));
    if (inMenu)
    {
        ShopToMenu(kShopItemListMessage, true);
        ShopToMenu(kShopItemChangeMessage);
    }
    self->ShowItemDetails(self->detailRowId, self->detailItemId);
    ShopTell(Localized(kShopEquippedKey));
    if (ActiveInHierarchy(self->multiDrawPanel))
        for (int32_t i = 0; i < 12; ++i)
        {
            const int32_t rowId = At<int32_t>(self->slotRowIds, i);
            const int32_t itemId = At<int32_t>(self->slotItemIds, i);
            GameObject* equippedBadge = ShopSlotPart(self, i, kShopEquippedBadgeSuffix);
            GameObject* flagBadge = ShopSlotPart(self, i, kShopFlagBadgeSuffix);
            if (ShopIsEquippedRow(rowId, itemId))
            {
                SetShown(equippedBadge, true);
                SetShown(flagBadge, false);
            }
            else
            {
                SetShown(equippedBadge, false);
                SetShown(flagBadge, SameText(Game::TableQuery::GetOwnedItemTextB(rowId, itemId), YesValue()));
            }
        }
    return zentu::gen::Yield(it, 1, nullptr);
}
