// Game.MenuPopupController: the shop window's navigation (the shop message, the tabs, the close buttons) and
// the per-frame update with the hint's end and the once-a-second countdowns of tabs 2 and 4.
#include "scripts/game/menus/ShopWindowSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::shop_window;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace shop_window_nav
{

// Game data: the tab-1 page's scroll view, the remaining-time format (total hours, minutes, seconds) and the
// key of the text of a timer that ran out, the managers' parent and its message.
constexpr const char* kShopNavScrollViewPath = "ScrollView";
constexpr const char* kShopNavRemainingFormat = "{0}:{1:00}:{2:00}";
constexpr const char* kShopNavExpiredKey = "shopwin.expired";
constexpr const char* kShopNavManagersObject = "Game Data";
constexpr const char* kShopNavManagersMessage = "ShowRequestedPlacement";
constexpr const char* kShopNavLoadingIndicatorPath = "LoadingIndicator";
constexpr float kShopNavHintSeconds = 0.3f;
constexpr float kShopNavCountdownSeconds = 1.0f;
constexpr float kShopNavDimmedAlpha = 0.35f;
// The shop's tabs of the resources a shortage names (and the shortage notices of the same numbers).
constexpr int32_t kShopGoldTab = 0;
constexpr int32_t kShopEnergyTab = 2;
// The scene flow's facility panel, which the facility's banner asks this object for once the facility is open.
constexpr int32_t kFacilityPanel = 7;

GameObject* TabPage(MenuPopup* self, int32_t tab)
{
    switch (tab)
    {
    case 0:
        return self->tabPanel0;
    case 1:
        return self->tabPanel1;
    case 2:
        return self->tabPanel2;
    case 3:
        return self->tabPanel3;
    default:
        return self->tabPanel4;
    }
}

void SetTabAlpha(MenuPopup* self, int32_t tab, float alpha)
{
    CallVirtual_Game_RectBase_set_alpha_Single(
        zentu::gen::NotNull(At<Game::AtlasSprite*>(zentu::gen::NotNull(self->tabButtons), tab)), alpha);
}

// The remaining time as "<total hours>:<mm>:<ss>", or the expired text once any part is negative.
ManagedString* RemainingText(System::TimeSpan span)
{
    const int32_t hours = span.Days() * 24 + span.Hours();
    const int32_t minutes = span.Minutes();
    const int32_t seconds = span.Seconds();
    if ((hours | minutes | seconds) < 0)
        return Localized(kShopNavExpiredKey);
    return Call_System_String_Format_String_Object_Object_Object(Text(kShopNavRemainingFormat), BoxInt(hours),
                                                                 BoxInt(minutes), BoxInt(seconds));
}

void ClearRows(MenuPopup* self)
{
    for (int32_t i = 0; i < self->quantityRowCount; ++i)
    {
        At<int32_t>(zentu::gen::NotNull(self->quantities), i) = 0;
        game::SetLabelText(At<Game::UILabel*>(zentu::gen::NotNull(self->quantityLabels), i), Text(kShopRowResetText));
        game::SetLabelText(At<Game::UILabel*>(zentu::gen::NotNull(self->priceLabels), i), Text(kShopRowResetText));
    }
}

} // namespace shop_window_nav

using namespace shop_window_nav;

// The shop message of the menu scene and the stage screen: a tab of the window opens it there. The battle
// sends its own popups' kinds under the same message name; they, and values that are no tab, are not the
// shop's. Of those, the shortage kinds (0 not enough gold, 2 out of energy: a retry without energy) show
// the shortage notice, which says what is missing and leads to the shop's tab for it. Panel 7 is the scene
// flow's facility panel (its banner's request once the facility is unlocked).
void Game_MenuPopupController_OpenPanel_Int32(MenuPopup* self, int32_t tab_, const ZentuMethod*)
{
    if (tab_ == kFacilityPanel)
    {
        auto* flow = Component<Game::SceneFlowController>(VornaEngine::GameObject::Find(Text(kSceneFlowObjectName)));
        if (Alive(zentu::gen::Upcast<VornaEngine::Object>(flow)))
            flow->ShowFacilityPanel();
        return;
    }
    if (tab_ < 0 || tab_ > 4)
        return;
    if (!game::flow::InScene(kShopMenuScene) && !game::flow::InScene(kShopStageScene))
    {
        if (tab_ == kShopGoldTab || tab_ == kShopEnergyTab)
            self->ShowShortageNotice(tab_);
        return;
    }
    self->OpenShop(tab_);
}

// The menu UI root lives on with this object; the loading indicator under it is shown only while a scene
// loads.
void Game_MenuPopupController_OnLevelWasLoaded_Int32(MenuPopup* self, int32_t, const ZentuMethod*)
{
    if (!Alive(zentu::gen::Upcast<VornaEngine::Object>(self->uiRoot)))
        return;
    SetShown(ChildAt(self->uiRoot, kShopNavLoadingIndicatorPath), false);
}

void Game_MenuPopupController_Update(MenuPopup* self, const ZentuMethod*)
{
    const float delta = VornaEngine::Time::deltaTime();
    if (self->hintVisible)
    {
        self->hintTimer += delta;
        if (self->hintTimer > kShopNavHintSeconds)
        {
            SetShown(self->hintObject, false);
            self->hintVisible = false;
            self->hintTimer = 0.0f;
        }
    }
    self->countdownRefreshTimer += delta;
    if (self->countdownRefreshTimer > kShopNavCountdownSeconds)
    {
        self->countdownRefreshTimer = 0.0f;
        self->RefreshCountdowns();
    }
}

void Game_MenuPopupController_RefreshCountdowns(MenuPopup* self, const ZentuMethod*)
{
    ManagedString* first = RemainingText(Game::ExpiryTimers::GetRemaining1());
    ManagedString* second = RemainingText(Game::ExpiryTimers::GetRemaining2());
    ManagedString* third = RemainingText(Game::ExpiryTimers::GetRemaining3());
    game::SetLabelText(self->countdownLabel0, second);
    game::SetLabelText(self->countdownLabel1, first);
    game::SetLabelText(self->countdownLabel2, third);
}

void Game_MenuPopupController_OpenShop_Int32(MenuPopup* self, int32_t tab_, const ZentuMethod*)
{
    self->SelectTab(tab_);
    SetShown(self->shopWindow, true);
    ShopShowRewardCount(self);
}

void Game_MenuPopupController_OnTabPressed_System_Collections_ArrayList(MenuPopup* self,
                                                                        System::Collections::ArrayList* values_,
                                                                        const ZentuMethod*)
{
    const int32_t tab = ShopButtonCode(values_);
    if (tab >= 0)
        self->SelectTab(tab);
}

void Game_MenuPopupController_SelectTab_Int32(MenuPopup* self, int32_t tab_, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (tab_ == self->currentTab)
        return;
    if (self->currentTab >= 0 && self->currentTab <= 4)
        SetShown(TabPage(self, self->currentTab), false);
    for (int32_t i = 0; i < 5; ++i)
        SetTabAlpha(self, i, kShopNavDimmedAlpha);
    self->currentTab = tab_;
    if (tab_ >= 0 && tab_ <= 4)
        SetShown(TabPage(self, tab_), true);
    SetTabAlpha(self, tab_, 1.0f);
    if (tab_ == 1)
    {
        auto* scroll = Component<Game::ScrollView>(ChildAt(self->tabPanel1, kShopNavScrollViewPath));
        scroll->ResetPosition();
    }
}

void Game_MenuPopupController_CloseShop(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    ClearRows(self);
    SetShown(self->shopWindow, false);
}

void Game_MenuPopupController_CloseMultiDrawPanel(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->multiDrawPanel, false);
}

void Game_MenuPopupController_CloseSingleDrawPanel(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->singleDrawPanel, false);
}

void Game_MenuPopupController_CloseItemDetails(MenuPopup* self, const ZentuMethod*)
{
    SetShown(self->itemDetailPanel, false);
}

void Game_MenuPopupController_CloseItemCapPanel(MenuPopup* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    SetShown(self->itemActionPanel, false);
    self->actionArg0 = 0;
    self->actionItemId = 0;
    self->actionArg2 = 0;
    self->actionArg3 = 0;
}

void Game_MenuPopupController_OnManagersMessagePressed(MenuPopup*, const ZentuMethod*)
{
    game::flow::PlayClick();
    SendTo(kShopNavManagersObject, kShopNavManagersMessage);
}
