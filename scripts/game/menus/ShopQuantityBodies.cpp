// Game.MenuPopupController: the three quantity rows of tab 4 (days of timers 1 and 3, units of the reward
// count) with their plus, minus and buy buttons; a bought row goes through the confirmation dialog once.
#include "scripts/game/menus/ShopWindowSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::shop_window;
using zentu::vm::ZentuMethod;

namespace shop_quantity
{

// Upper limit of a row's quantity. It bounds the price too: 900 days on row 0 cost 90000 gems,
// well inside int32_t.
constexpr int32_t kShopRowMost = 900;

// The row's quantity moved by its step (1 on rows 0 and 1, 10 on the others) in `direction`, kept within
// 0..900, and both labels written.
void StepRow(MenuPopup* self, System::Collections::ArrayList* values, int32_t direction)
{
    game::flow::PlayClick();
    const int32_t row = ShopButtonCode(values);
    if (row < 0)
        return;
    // A reference into the managed array, so the step and both clamps below change the stored
    // quantity itself.
    int32_t& quantity = At<int32_t>(zentu::gen::NotNull(self->quantities), row);
    quantity += direction * (row <= 1 ? 1 : 10);
    // At 900 a further plus on row 2 gives 910 and is cut back to 900; a minus at 0 gives -10 and
    // ends at 0 below.
    if (quantity > kShopRowMost)
        quantity = kShopRowMost;
    if (quantity < 1)
        quantity = 0;
    // Gems per unit are 100 on row 0, 50 on row 1 and 1 on the rest, so 3 on row 1 shows 150.
    const int32_t price = row == 0 ? quantity * 100 : row == 1 ? quantity * 50 : quantity;
    game::SetLabelText(At<Game::UILabel*>(zentu::gen::NotNull(self->quantityLabels), row), Decimal(quantity));
    game::SetLabelText(At<Game::UILabel*>(zentu::gen::NotNull(self->priceLabels), row), Decimal(price));
}

} // namespace shop_quantity

using namespace shop_quantity;

void Game_MenuPopupController_OnRowPlusPressed_System_Collections_ArrayList(MenuPopup* self,
                                                                            System::Collections::ArrayList* values_,
                                                                            const ZentuMethod*)
{
    StepRow(self, values_, 1);
}

void Game_MenuPopupController_OnRowMinusPressed_System_Collections_ArrayList(MenuPopup* self,
                                                                             System::Collections::ArrayList* values_,
                                                                             const ZentuMethod*)
{
    StepRow(self, values_, -1);
}

void Game_MenuPopupController_OnRowBuyPressed_System_Collections_ArrayList(MenuPopup* self,
                                                                           System::Collections::ArrayList* values_,
                                                                           const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t row = ShopButtonCode(values_);
    if (row < 0)
        return;
    // The price is read back from the label StepRow wrote, so that text must stay a plain integer:
    // a separator or unit added to it would make the parse fail.
    self->pendingPrice = Call_System_Int32_Parse_String(
        game::LabelText(At<Game::UILabel*>(zentu::gen::NotNull(self->priceLabels), row)));
    // Price, amount and row are copied here, and the confirmation grants and charges from these
    // copies, not from the row's current quantity.
    self->pendingAmount = At<int32_t>(zentu::gen::NotNull(self->quantities), row);
    self->pendingRow = row;
    // A row still at 0 has the price 0 and stops here without a question.
    if (self->pendingPrice < 1)
        return;
    if (!ShopHasGems(self))
        return;
    self->pendingPayment = 1;
    ShopAsk(self);
}

// Bought once: the pending payment is taken before the grant, and the gems are checked again first.
void Game_MenuPopupController_ConfirmRowPurchase(MenuPopup* self, const ZentuMethod*)
{
    if (self->pendingPayment != 1)
        return;
    self->pendingPayment = 0;
    // The balance may have changed while the question was open. On a shortage the payment is
    // already cleared, so the player has to press buy again.
    if (!ShopHasGems(self))
    {
        SetShown(self->confirmPanel, false);
        return;
    }
    const int32_t row = self->pendingRow;
    if (row < 0 || row >= self->quantityRowCount)
        return;
    if (row == 2)
        Game::GameState::set_RewardType10Count(self->pendingAmount + Game::GameState::RewardType10Count());
    else if (row == 1)
        Game::ExpiryTimers::ExtendTimer3(self->pendingAmount);
    else
        Game::ExpiryTimers::ExtendTimer1(self->pendingAmount);
    // Paid before the log line, which prints the balances left after the purchase.
    Game::GameState::set_Gems(Game::GameState::Gems() - self->pendingPrice);
    ShopLogPurchase(row == 0 ? "days of timer 1 bought" : row == 1 ? "days of timer 3 bought" : "reward count bought");
    // The menu's gem display is refreshed only when the stage screen's scene is not the one
    // loaded.
    if (!ShopRefreshStageScreen())
        ShopRefreshMenu({kShopGemChange});
    if (row == 2)
        ShopShowRewardCount(self);
    ShopTell(kShopDoneKey);
    // The quantity and both labels are reset together: StepRow counts on from the array, while the
    // buy button takes its price from the label.
    At<int32_t>(zentu::gen::NotNull(self->quantities), row) = 0;
    game::SetLabelText(At<Game::UILabel*>(zentu::gen::NotNull(self->quantityLabels), row), Text(kShopRowResetText));
    game::SetLabelText(At<Game::UILabel*>(zentu::gen::NotNull(self->priceLabels), row), Text(kShopRowResetText));
    SetShown(self->confirmPanel, false);
}
