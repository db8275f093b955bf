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

// In seconds. The scene flow's wait indicator stays on for this time, and the notice follows once
// it is switched off.
constexpr float kShopDetailFlagNoticeWait = 0.3f;

} // namespace shop_item_detail

using namespace shop_item_detail;

// Besides filling the panel, this records which owned row is shown. The flag switch, the equip and
// the level-up work on these detail fields, not on arguments of their own, so the fill has to come
// before them. The equip and the level-up call it again after changing the row, which brings the
// fields back in step with the table.
void Game_MenuPopupController_ShowItemDetails_Int32_Int32(ShopPopup* self, int32_t rowId_, int32_t itemId_,
                                                          const ZentuMethod*)
{
    GameObject* panel = self->itemDetailPanel;
    self->detailRowId = rowId_;
    self->detailItemId = itemId_;
    // Column 1 is the level the fill works from. Column 2 is kept for the cap raise, which
    // receives it as the last of its four arguments.
    self->detailLevel = Game::TableQuery::GetOwnedItemInt(rowId_, itemId_, 1);
    self->detailLevel2 = Game::TableQuery::GetOwnedItemInt(rowId_, itemId_, 2);
    self->detailMaxed = false;
    self->detailMaxed2 = false;
    const item_detail::DetailFill fill = item_detail::FillItemDetail(panel, rowId_, itemId_, self->detailLevel);
    // The level-up compares this price with the player's gold and then takes it, so it must come
    // from the same fill the player is looking at.
    self->detailValue = fill.price;
    // Both fields start equal but are used apart: the level-up reads detailMaxed2 to choose the
    // cap raise, while the end of a cap raise reads detailMaxed and clears it alone.
    self->detailMaxed = fill.atCap;
    self->detailMaxed2 = fill.atCap;

    SetShown(ChildAt(panel, kDetailFlagTogglePath), true);
    const bool flag = Game::TableQuery::GetOwnedItemFlag(rowId_, itemId_);
    // The switch must show one of these two sprites, because ToggleDetailItemFlag reads the
    // current state back from the sprite's name.
    item_detail::SetDetailSprite(SpriteOn(ChildAt(panel, kDetailFlagSpritePath)),
                                 Text(flag ? kFlagOnSprite : kFlagOffSprite));
    GameObject* flagMarker = ChildAt(panel, kDetailFlagMarkerPath);
    SetShown(flagMarker, flag);
    GameObject* equippedMarker = ChildAt(panel, kDetailEquippedPath);
    // Equipped wins over flagged: for an item that is both, the marker shown just above is hidden
    // again, while the switch keeps its "on" picture.
    if (ShopIsEquippedRow(rowId_, itemId_))
    {
        SetShown(equippedMarker, true);
        SetShown(flagMarker, false);
    }
    else
        SetShown(equippedMarker, false);
}

// The detail's item flag turned over (its sprite, its marker and badges, its owned row, the hub's lists): true
// when it is now on.
bool ToggleDetailItemFlag(ShopPopup* self)
{
    game::flow::PlayClick();
    // Only switched on here; the calling sequence switches it off after its wait.
    ShopToSceneFlow(kShopWaitMessage, BoxBool(true));
    Game::AtlasSprite* sprite = zentu::gen::NotNull(SpriteOn(ChildAt(self->itemDetailPanel, kDetailFlagSpritePath)));
    GameObject* marker = ChildAt(self->itemDetailPanel, kDetailFlagMarkerPath);
    // The badges belong to selectedSlot but the stored row is the detail's, so both must refer to
    // the same item.
    GameObject* badge = ShopSlotPart(self, self->selectedSlot, kShopFlagBadgeSuffix);
    GameObject* equippedBadge = ShopSlotPart(self, self->selectedSlot, kShopEquippedBadgeSuffix);
    ManagedString* value = nullptr;
    bool on = false;
    // Any other sprite name counts as off, so the tap then turns the flag on.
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
        // An equipped item still gets its flag stored as on; only the marker and the flag badge
        // stay hidden.
        const bool equipped = ActiveInHierarchy(equippedBadge);
        SetShown(marker, !equipped);
        SetShown(badge, !equipped);
        value = YesValue();
        on = true;
    }
    SetShown(ShopSlotPart(self, self->selectedSlot, kShopMarkSuffix), false);
    // Stored before the hub is told, so a list rebuilt from the table finds the new value.
    Game::TableQuery::UpdateOwnedItemRowB(self->detailRowId, self->detailItemId, value);
    if (game::flow::InScene(kShopHubScene))
    {
        ShopToMenu(kShopItemsMessage);
        ShopToMenu(kShopItemListMessage, false);
    }
    return on;
}

bool Game_MenuPopupController_U3CToggleItemFlagSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CToggleItemFlagSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    ZENTU_ITERATOR(it);
    // Each branch has its own wait, so the result need not be kept across it: the place where the
    // sequence resumes already decides the notice.
    if (ToggleDetailItemFlag(self))
    {
        ZENTU_YIELD(game::flow::Wait(kShopDetailFlagNoticeWait));
        ShopToSceneFlow(kShopWaitMessage, BoxBool(false));
        ShopTell(Localized(kFlagOnMessageKey));
    }
    else
    {
        ZENTU_YIELD(game::flow::Wait(kShopDetailFlagNoticeWait));
        ShopToSceneFlow(kShopWaitMessage, BoxBool(false));
        ShopTell(Localized(kFlagOffMessageKey));
    }
    ZENTU_YIELD(nullptr);
    ZENTU_ITERATOR_END();
}

bool Game_MenuPopupController_U3CEquipItemSequenceU3Ec_Iterator_MoveNext(
    Game_MenuPopupController_U3CEquipItemSequenceU3Ec_Iterator_t* it, const ZentuMethod*)
{
    ShopPopup* self = it->m_This;
    // The whole equip runs in the first step; the step after the closing yield only ends the
    // sequence.
    if (it->m_State != 0)
        return zentu::gen::Finish(it);
    game::flow::PlayClick();
    const Game::ItemRecord record = Game::ItemTable::Instance()->GetRecord(self->detailItemId);
    const int32_t level =
        zentu::gen::NotNull(Game::PlayerStats::Instance())->LevelFromExperience(Game::GameState::Experience());
    // Reaching the required level is enough: with 10 required, level 9 is refused and level 10
    // passes. The refusal comes before any row is written.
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
    // Must follow the update, since the fill reads the equipped state from the saved row.
    self->ShowItemDetails(self->detailRowId, self->detailItemId);
    ShopTell(Localized(kShopEquippedKey));
    // The whole grid is gone through, not just the selected slot: a slot whose row is no longer
    // equipped loses that badge and gets its flag badge back if its flag is stored as on.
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
