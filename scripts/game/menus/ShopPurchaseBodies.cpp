// Game.MenuPopupController: the purchases of tabs 0, 2 and 3 for gems (gold, energy, a day of timer 2, the
// draws) and the free offers, through the confirmation dialog; the shortage notice and its way to the shop.
//
// A confirmation buys once: each confirm action takes the pending purchase (its payment back to none) before
// it pays, so a second confirm of the same question, or a video's grant message that comes again, grants
// nothing more; and the gems are checked again when the purchase is confirmed, before anything is taken.
#include "scripts/game/menus/ShopWindowSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::shop_window;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace shop_purchase
{

// Game data: the rewarded-video component's request message (on the controller's own object), the draws'
// sequences started by name, and the draw achievement.
constexpr const char* kShopBuyVideoRequest = "ShowRewardAd";
constexpr const char* kShopBuyTwelveSequence = "DrawTwelveSequence";
constexpr const char* kShopBuySingleSequence = "RevealDrawnItem";
constexpr const char* kShopBuyDrawAchievement = "draw_first";

constexpr int32_t kShopBuyNone = 0;
constexpr int32_t kShopBuyGems = 1;
constexpr int32_t kShopBuyFree = 3;
constexpr int32_t kShopBuyDayOffer = 24;

// The pending paid purchase, taken: true when one was waiting and the player still has its gems (the
// payment is then back to none); false when none was waiting, or when the gems ran short (the shortage
// notice shown and the dialog closed).
bool TakePaidPurchase(MenuPopup* self)
{
    if (self->pendingPayment != kShopBuyGems)
        return false;
    self->pendingPayment = kShopBuyNone;
    if (!ShopHasGems(self))
    {
        SetShown(self->confirmPanel, false);
        return false;
    }
    return true;
}

void PayGems(MenuPopup* self) { Game::GameState::set_Gems(Game::GameState::Gems() - self->pendingPrice); }

void RequestVideo(MenuPopup* self, int32_t rewardType)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(self->gameObject(), Text(kShopBuyVideoRequest),
                                                          BoxInt(rewardType));
}

// The free room of a saved item table kind: the capacity less its rows.
int32_t FreeRows(int32_t kind)
{
    Game::GameState* state = zentu::gen::NotNull(Game::GameState::Instance());
    const int32_t rows = Call_System_Collections_Hashtable_get_Count(zentu::gen::NotNull(state->LoadSavedTable(kind)));
    return Statics_Game_GameState()->InventoryCapacity - rows;
}

} // namespace shop_purchase

using namespace shop_purchase;

void Game_MenuPopupController_OnGoldOfferPressed_System_Collections_ArrayList(MenuPopup* self,
                                                                              System::Collections::ArrayList* values_,
                                                                              const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t choice = ShopButtonCode(values_);
    if (choice < 1)
        return;
    self->pendingPrice = 0;
    self->pendingAmount = 0;
    if (choice == 1 || choice == 2)
    {
        self->pendingPrice = choice == 1 ? 150 : 60;
        self->pendingAmount = choice == 1 ? 500000 : 200000;
        self->pendingPayment = kShopBuyGems;
    }
    else if (choice == 3)
    {
        self->pendingAmount = self->freeGoldAmount;
        self->pendingPrice = 1;
        self->pendingPayment = kShopBuyFree;
        self->ConfirmGoldOffer();
        return;
    }
    if (self->pendingPayment == kShopBuyGems && !ShopHasGems(self))
        return;
    if (self->pendingPayment == kShopBuyFree)
    {
        self->ConfirmGoldOffer();
        return;
    }
    ShopAsk(self);
}

void Game_MenuPopupController_OnEnergyOfferPressed_System_Collections_ArrayList(MenuPopup* self,
                                                                                System::Collections::ArrayList* values_,
                                                                                const ZentuMethod*)
{
    game::flow::PlayClick();
    const int32_t choice = ShopButtonCode(values_);
    if (choice < 1)
        return;
    self->pendingPrice = 0;
    self->pendingAmount = 0;
    if (choice == 1 || choice == 2)
    {
        self->pendingPrice = choice == 1 ? 30 : 50;
        self->pendingAmount = choice == 1 ? 30 : kShopBuyDayOffer;
        self->pendingPayment = kShopBuyGems;
    }
    else if (choice == 3)
    {
        self->pendingPrice = 1;
        self->pendingAmount = 3;
        self->pendingPayment = kShopBuyFree;
    }
    if (self->pendingPayment == kShopBuyGems && !ShopHasGems(self))
        return;
    if (self->pendingPayment == kShopBuyFree)
    {
        if (Game::GameState::Energy() >= 1)
            ShopTell(kShopEnergyLeftKey);
        else
            self->ConfirmEnergyOffer();
        return;
    }
    ShopAsk(self);
}

void Game_MenuPopupController_OnDrawOptionPressed_System_Collections_ArrayList(MenuPopup* self,
                                                                               System::Collections::ArrayList* values_,
                                                                               const ZentuMethod*)
{
    const int32_t option = ShopButtonCode(values_);
    if (option < 0)
        return;
    game::flow::PlayClick();
    self->pendingPayment = kShopBuyGems;
    if (option == 1)
        self->pendingPrice = self->drawPriceMulti;
    else if (option == 0)
        self->pendingPrice = self->drawPriceSingle;
    if (!ShopHasGems(self))
        return;
    self->drawKind = option;
    ShopAsk(self);
}

// The single draw's "Draw again": a paid draw of its own, asked like the draw page's single draw. The gems are
// checked whatever was pending before: a free offer's payment (or none, once a draw has been confirmed) left
// pending would ask a draw that the confirmation then could not take as paid.
void Game_MenuPopupController_OnSingleDrawPressed(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->pendingPayment = kShopBuyGems;
    self->pendingPrice = self->drawPriceSingle;
    if (!ShopHasGems(self))
        return;
    self->drawKind = 0;
    ShopAsk(self);
}

// The twelve-item draw's "Draw again".
void Game_MenuPopupController_OnMultiDrawPressed(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    self->pendingPayment = kShopBuyGems;
    self->pendingPrice = self->drawPriceMulti;
    if (!ShopHasGems(self))
        return;
    self->drawKind = 1;
    ShopAsk(self);
}

void Game_MenuPopupController_OnConfirmPressed(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    switch (self->currentTab)
    {
    case 0:
        self->ConfirmGoldOffer();
        break;
    case 2:
        self->ConfirmEnergyOffer();
        break;
    case 3:
        self->ConfirmDraw();
        break;
    case 4:
        self->ConfirmRowPurchase();
        break;
    default:
        break;
    }
}

void Game_MenuPopupController_OnCancelPressed(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->confirmPanel, false);
}

void Game_MenuPopupController_ConfirmGoldOffer(MenuPopup* self, const ZentuMethod*)
{
    if (self->pendingPayment == kShopBuyFree)
    {
        RequestVideo(self, 1);
        return;
    }
    if (!TakePaidPurchase(self))
        return;
    PayGems(self);
    Game::GameState::set_Gold(self->pendingAmount + Game::GameState::Gold());
    ShopLogPurchase("gold bought");
    ShopTell(kShopDoneKey);
    ShopRefreshMenu({kShopGoldChange, kShopGemChange});
    SetShown(self->confirmPanel, false);
}

void Game_MenuPopupController_ConfirmEnergyOffer(MenuPopup* self, const ZentuMethod*)
{
    if (self->pendingPayment == kShopBuyFree)
    {
        RequestVideo(self, 2);
        return;
    }
    if (!TakePaidPurchase(self))
        return;
    PayGems(self);
    if (self->pendingAmount == kShopBuyDayOffer)
    {
        Game::ExpiryTimers::ExtendTimer2(1);
        ShopLogPurchase("a day of timer 2 bought");
    }
    else
    {
        Game::GameState::set_Energy(self->pendingAmount + Game::GameState::Energy());
        ShopLogPurchase("energy bought");
    }
    ShopTell(kShopDoneKey);
    if (!ShopRefreshStageScreen())
        ShopRefreshMenu({kShopEnergyChange, kShopGemChange});
    SetShown(self->confirmPanel, false);
}

// The draws take their gems themselves, in their sequences, from `pendingPrice`.
void Game_MenuPopupController_ConfirmDraw(MenuPopup* self, const ZentuMethod*)
{
    SetShown(self->confirmPanel, false);
    if (!TakePaidPurchase(self))
        return;
    const int32_t room1 = FreeRows(1);
    const int32_t room2 = FreeRows(2);
    const int32_t room3 = FreeRows(3);
    if (self->drawKind == 1)
    {
        if (room1 <= 11 || room2 <= 11 || room3 <= 11)
        {
            ShopTell(kShopNoRoomTwelveKey);
            return;
        }
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(kShopBuyTwelveSequence));
    }
    else
    {
        if (room1 <= 0 || room2 <= 0 || room3 <= 0)
        {
            ShopTell(kShopInventoryFullKey);
            return;
        }
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(self, Text(kShopBuySingleSequence));
    }
    Game::GameCenterLink::CompleteAchievement(Text(kShopBuyDrawAchievement));
}

// Granted while the free offer waits for its video: once.
void Game_MenuPopupController_GrantFreeGold(MenuPopup* self, const ZentuMethod*)
{
    if (self->pendingPayment != kShopBuyFree)
        return;
    self->pendingPayment = kShopBuyNone;
    Game::GameState::set_Gold(self->pendingAmount + Game::GameState::Gold());
    ShopLogPurchase("free gold granted");
    ShopRefreshMenu({kShopGoldChange});
    ShopTell(kShopDoneKey);
    SetShown(self->confirmPanel, false);
}

void Game_MenuPopupController_GrantFreeEnergy(MenuPopup* self, const ZentuMethod*)
{
    if (self->pendingPayment != kShopBuyFree)
        return;
    self->pendingPayment = kShopBuyNone;
    Game::GameState::set_Energy(self->pendingAmount + Game::GameState::Energy());
    ShopLogPurchase("free energy granted");
    if (!ShopRefreshStageScreen())
        ShopRefreshMenu({kShopEnergyChange});
    ShopTell(kShopDoneKey);
    SetShown(self->confirmPanel, false);
}

void Game_MenuPopupController_GrantAdReward1(MenuPopup* self, const ZentuMethod*) { self->GrantFreeGold(); }
void Game_MenuPopupController_GrantAdReward2(MenuPopup* self, const ZentuMethod*) { self->GrantFreeEnergy(); }

void Game_MenuPopupController_ShowShortageNotice_Int32(MenuPopup* self, int32_t notice_, const ZentuMethod*)
{
    self->noticeReturnTab = notice_;
    game::SetLabelText(LabelAt(self->noticePanel, "Message"),
                       Localized(Numbered(kShopNoticeKeyPrefix, notice_).c_str()));
    SetShown(self->noticePanel, true);
}

void Game_MenuPopupController_OnNoticeShopPressed(MenuPopup* self, const ZentuMethod*)
{
    SetShown(self->noticePanel, false);
    self->OpenShop(self->noticeReturnTab);
    SetShown(self->multiDrawPanel, false);
    SetShown(self->singleDrawPanel, false);
}

void Game_MenuPopupController_OnNoticeClosePressed(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->noticePanel, false);
}
