// What the shop window's bodies share (ShopWindowBodies.cpp, ShopPurchaseBodies.cpp, ShopQuantityBodies.cpp):
// the names and keys they use, a button's code, and the purchase steps every tab takes: the gem check, the
// question, the notice to the player and the refresh of the scene's displays.
#pragma once

#include <cstdint>

#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuSupport.h"

namespace game::menus::shop_window
{

using MenuPopup = Game::MenuPopupController;

// Game data: the scenes whose displays a purchase refreshes, their controllers' objects and messages.
inline constexpr const char* kShopMenuScene = "Hub";
inline constexpr const char* kShopStageScene = "Shop";
inline constexpr const char* kShopMenuObject = "HubMenu";
inline constexpr const char* kShopStageObject = "ShopMenu";
inline constexpr const char* kShopGoldChange = "RefreshGold";
inline constexpr const char* kShopGemChange = "RefreshGems";
inline constexpr const char* kShopEnergyChange = "RefreshEnergyLabel";
inline constexpr const char* kShopStageRefresh = "RefreshRewardCount";

// Localisation keys.
inline constexpr const char* kShopConfirmKey = "shopwin.confirm";
inline constexpr const char* kShopDoneKey = "shopwin.done";
inline constexpr const char* kShopEnergyLeftKey = "shopwin.energy_left";
inline constexpr const char* kShopNoRoomTwelveKey = "shopwin.no_room_twelve";
inline constexpr const char* kShopInventoryFullKey = "shopwin.inventory_full";
inline constexpr const char* kShopNoticeKeyPrefix = "shopwin.notice";
inline constexpr const char* kShopRewardCountKey = "shopwin.reward_count";

// The tab-4 rows' cleared text: it reads back as the price 0.
inline constexpr const char* kShopRowResetText = "0";

// Element 1 of a button's argument list as an int (the list's own errors otherwise).
inline int32_t ShopButtonCode(System::Collections::ArrayList* values) { return hub_items::PayloadInt(values, 1); }

// The notice shown to the player by the scene flow: the localised text of the key.
inline void ShopTell(const char* key) { SendNotice(Localized(key)); }

// The question of the confirmation dialog.
inline void ShopAsk(MenuPopup* self)
{
    SetShown(self->confirmPanel, true);
    game::SetLabelText(self->confirmMessageLabel, Localized(kShopConfirmKey));
}

// The gem check: false (and the shortage notice shown) when the player has fewer gems than the pending price.
inline bool ShopHasGems(MenuPopup* self)
{
    if (Game::GameState::Gems() >= self->pendingPrice)
        return true;
    self->ShowShortageNotice(1);
    return false;
}

// The refresh of the menu scene's displays: each message in order to the menu controller's object, found
// again before each one; in other scenes nothing.
inline void ShopRefreshMenu(std::initializer_list<const char*> messages)
{
    if (!game::flow::InScene(kShopMenuScene))
        return;
    for (const char* message : messages)
        SendTo(kShopMenuObject, message);
}
// The stage screen's one display refresh; true when the stage screen's scene is loaded.
inline bool ShopRefreshStageScreen()
{
    if (!game::flow::InScene(kShopStageScene))
        return false;
    SendTo(kShopStageObject, kShopStageRefresh);
    return true;
}

// The reward-count label of tab 4: its prefix and the game state's count.
inline void ShopShowRewardCount(MenuPopup* self)
{
    game::SetLabelText(self->rewardCountLabel,
                       Concat({Localized(kShopRewardCountKey), Decimal(Game::GameState::RewardType10Count())}));
}

// The purchase's line in the log, with the balances it leaves: "Shop: <what>; gems <n>, gold <n>, energy <n>".
inline void ShopLogPurchase(const char* what)
{
    Log(Concat({Text("Shop: "), Text(what), Text("; gems "), Decimal(Game::GameState::Gems()), Text(", gold "),
                Decimal(Game::GameState::Gold()), Text(", energy "), Decimal(Game::GameState::Energy())}));
}

} // namespace game::menus::shop_window
