// What the shop's draw grid, its item details and its item sequences share: the grid's slot names and
// parts under the twelve-item draw panel, the details panel's extra widgets, the messages to the menu
// scene's object and to the scene flow, the keys of the texts they show, and the small helpers
// (a slot's parts, its panel and collider, the reveal's grade texts).
#pragma once

#include <cstdint>
#include <string>

#include "scripts/game/menus/ShopWindowSupport.h"
#include "scripts/game/menus/StageItemSupport.h"

namespace game::menus::shop_grid
{

using ShopPopup = Game::MenuPopupController;

// A test session's fixed draw: with VORNA_DRAW_SEED set to a whole number in the player's environment, each
// draw's item rolls start from that seed (a single draw of a given seed always reveals the same item); without it
// the draws roll on as they do. The seed comes from the launching environment, never from the save: a value in
// the preference store would let anyone who edits the store choose what the paid draws give.
inline constexpr const char* kDrawSeedSetting = "VORNA_DRAW_SEED";
inline void SeedDrawFromSettings()
{
    ManagedString* text = System::Environment::GetEnvironmentVariable(Text(kDrawSeedSetting));
    int32_t seed = 0;
    if (text != nullptr && Call_System_Int32_TryParse_String_Int32Ref(text, &seed))
        Game::RandomDropRoller::Reseed(seed);
}

// Game data: the grid under the twelve-item draw panel. Slot i (0..11) is "Slot<i + 1>"; its parts are
// found by "Slot<i + 1>" followed by a suffix.
inline constexpr const char* kShopSlotPrefix = "Slot";
inline constexpr const char* kShopNameSuffix = "/Name";
inline constexpr const char* kShopIconSuffix = "/Icon";
inline constexpr const char* kShopGradeSuffix = "/Grade";
inline constexpr const char* kShopFrameSuffix = "/Frame";
inline constexpr const char* kShopRevealedSuffix = "/Revealed";
inline constexpr const char* kShopFlagBadgeSuffix = "/FlagBadge";
inline constexpr const char* kShopMarkSuffix = "/Mark";
inline constexpr const char* kShopEquippedBadgeSuffix = "/EquippedBadge";
// The same mark and flag badge found under the slot object itself.
inline constexpr const char* kShopMarkChild = "Mark";
inline constexpr const char* kShopFlagChild = "FlagBadge";
// The grid's three controls (the first the shop window's close button of the grid, the third the mark
// button), its result label, and the mark button's caption.
inline constexpr const char* kShopGridCloseButton = "CloseButton";
inline constexpr const char* kShopGridAgainButton = "AgainButton";
inline constexpr const char* kShopGridMarkButton = "MarkButton";
inline constexpr const char* kShopGridResultLabel = "Result";
inline constexpr const char* kShopMarkButtonCaption = "MarkButton/Message";
// The sell question, a child of the shop window: its message and its two buttons' captions (the
// confirmation dialog's first button has the same caption child).
inline constexpr const char* kShopSellQuestionPath = "SellQuestion";
inline constexpr const char* kShopSellQuestionMessage = "Message";
inline constexpr const char* kShopSellQuestionYesCaption = "Yes/Label";
inline constexpr const char* kShopSellQuestionNoCaption = "No/Label";
// The details panel's child that a draw hides (its skill hint) and the hint's three lines.
inline constexpr const char* kShopHintPath = "Hint";
inline constexpr const char* kShopHintLinePaths[3] = {"Line1", "Line2", "Line3"};
// The level-cap panel's two lines.
inline constexpr const char* kShopCapLine1 = "Line1";
inline constexpr const char* kShopCapLine2 = "Line2";

// Game data: the twelve places of the grid (local to the draw panel), four columns of three rows, between the
// window's tab row and the grid's buttons (the top row once reached under the tabs).
inline constexpr float kShopSlotTargetX[12] = {-270, -90, 90, 270, -270, -90, 90, 270, -270, -90, 90, 270};
inline constexpr float kShopSlotTargetY[12] = {128, 128, 128, 128, -4, -4, -4, -4, -136, -136, -136, -136};

// Game data: the menu scene's object and its messages.
inline constexpr const char* kShopHubScene = game::flow::kHubScene;
// The window's names serve the grid too.
using shop_window::kShopMenuObject;
using shop_window::kShopStageObject;
using shop_window::kShopStageScene;
inline constexpr const char* kShopGemsMessage = "RefreshGems";
inline constexpr const char* kShopGoldMessage = "RefreshGold";
inline constexpr const char* kShopItemsMessage = "RefreshItems";
inline constexpr const char* kShopItemListMessage = "RefreshItemList";
inline constexpr const char* kShopItemChangeMessage = "RefreshStatPanel";
inline constexpr const char* kShopEquipMessageA = "RefreshEquippedSlots";
inline constexpr const char* kShopEquipMessageB = "RefreshStatPanel";
inline constexpr const char* kShopCapRaiseMessage = "RefreshItemDetail"; // the hub's detail shows the raised cap
inline constexpr const char* kShopStageItemsMessage = "ClearItemList";
inline constexpr const char* kShopStageItemListMessage = "BuildItemList";
inline constexpr const char* kShopStageCapRaiseMessage = "ShowItemDetail";
// The scene flow's busy indicator and its second wait indicator (while an item operation runs).
inline constexpr const char* kShopBusyMessage = "SetExtraPanelAVisible";
inline constexpr const char* kShopWaitMessage = "SetExtraPanelBVisible";

// Localisation keys.
inline constexpr const char* kShopEquippedBadgeKey = "shop.draw.equipped";
inline constexpr const char* kShopDrawFinishedKey = "shop.draw.finished";
inline constexpr const char* kShopDrawRefusedKey = "shop.draw.refused";
inline constexpr const char* kShopGemsShortKey = "shop.draw.gems_short";
inline constexpr const char* kShopMarkModeKey = "shop.draw.mark_mode";
inline constexpr const char* kShopMarkKey = "shop.draw.mark";
inline constexpr const char* kShopSellQuestionKey = "shop.draw.sell_question";
// The captions of a dialog's first and second buttons (the sell question's, the confirmation's first, the
// notice's and the level-cap panel's).
inline constexpr const char* kShopSellYesKey = "shop.button.ok";
inline constexpr const char* kShopSellNoKey = "shop.button.close";
inline constexpr const char* kShopSoldKey = "shop.item.sold";
inline constexpr const char* kShopSellEquippedKey = "shop.item.sell_equipped";
inline constexpr const char* kShopEquippedKey = "shop.item.equipped";
inline constexpr const char* kShopGoldShortKey = "shop.item.gold_short";
inline constexpr const char* kShopMaterialShortKey = "shop.item.material_short";
inline constexpr const char* kShopMaterialCostKey = "shop.item.material_cost";
// The level-cap panel's first line: "Lv.<level>  <material>  Lv.<level + 5>"; the done notice's format (the
// stone's name, the new cap).
inline constexpr const char* kShopCapText1 = "Lv.";
inline constexpr const char* kShopCapText2 = "  ";
inline constexpr const char* kShopCapText3 = "  Lv.";
inline constexpr const char* kShopCapRaisedKey = "shop.item.cap_raised";
// The materials a cap raise takes, whatever the count of raises before.
inline constexpr int32_t kShopCapRaiseMaterialCount = 5;

inline GameObject* ShopSlotObject(ShopPopup* self, int32_t slot)
{
    return ChildAt(self->multiDrawPanel, Numbered(kShopSlotPrefix, slot + 1).c_str());
}
inline GameObject* ShopSlotPart(ShopPopup* self, int32_t slot, const char* suffix)
{
    return ChildAt(self->multiDrawPanel, Numbered(kShopSlotPrefix, slot + 1, suffix).c_str());
}
inline Game::Panel* ShopPanelOn(GameObject* holder) { return Component<Game::Panel>(zentu::gen::NotNull(holder)); }
inline VornaEngine::Collider* ShopColliderOf(GameObject* holder)
{
    return Component<VornaEngine::Collider>(zentu::gen::NotNull(holder));
}

// Sold or refused: the slot keeps its place but shows nothing and ignores touches.
inline void ShopHideSlot(ShopPopup* self, int32_t slot)
{
    GameObject* object = ShopSlotObject(self, slot);
    CallVirtual_Game_RectBase_set_alpha_Single(zentu::gen::NotNull(ShopPanelOn(object)), 0.0f);
    ShopColliderOf(object)->set_enabled(false);
    SetShown(ShopSlotPart(self, slot, kShopMarkSuffix), false);
}

inline void ShopToSceneFlow(const char* message, zentu::vm::ManagedObject* argument)
{
    SendTo(kSceneFlowObjectName, message, argument);
}
inline void ShopTell(ManagedString* text) { SendNotice(text); }
// The menu scene's object, found again for each message.
inline void ShopToMenu(const char* message) { SendTo(kShopMenuObject, message); }
inline void ShopToMenu(const char* message, bool argument) { SendTo(kShopMenuObject, message, BoxBool(argument)); }

// The owned copy's row is still saved (its equipped column is then one of the two states).
inline bool ShopRowStillOwned(int32_t rowId, int32_t itemId)
{
    return !IsNullOrEmpty(Game::TableQuery::GetOwnedItemText(rowId, itemId));
}
inline bool ShopIsEquippedRow(int32_t rowId, int32_t itemId)
{
    return SameText(Game::TableQuery::GetOwnedItemText(rowId, itemId), stage_items::YesValue());
}

// The revealed grade: its text and its frame (grades 4 to 6 framed in green, white and red); other grades
// keep the unrevealed text and show no frame.
inline void ShopShowGrade(Game::UILabel* gradeLabel, Game::AtlasSprite* frame, int32_t grade)
{
    static constexpr const char* kGradeKeys[4] = {"shop.grade_3", "shop.grade_4", "shop.grade_5", "shop.grade_6"};
    static constexpr float kFrameColours[3][3] = {{0, 1, 0}, {1, 1, 1}, {1, 0, 0}};
    if (grade < 3 || grade > 6)
        return;
    game::SetLabelText(gradeLabel, Localized(kGradeKeys[grade - 3]));
    if (grade == 3)
        return;
    const float* c = kFrameColours[grade - 4];
    SetShown(frame->gameObject(), true);
    SetWidgetColor(frame, c[0], c[1], c[2], 1.0f);
}

} // namespace game::menus::shop_grid
