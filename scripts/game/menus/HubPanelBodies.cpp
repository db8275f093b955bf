// The hub menu's character panel navigation: the sliding sub-panel with its two faded side panels, the side
// panel C and its content, the inventory mode (the character panel aside, the inventory and equipment
// panels shown, the shop hidden) and two one-line popup handlers. Once the second run has ended, the
// sub-panel and the inventory are refused with their notices.
#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using namespace game::menu_hub;
using zentu::vm::ZentuMethod;

namespace hub_panels
{

// Game data: popup F's message child and the sub-panel's refusal key, the inventory's refusal key, popup
// C's open message.
constexpr const char* kPanelsMessageChild = "Message";
constexpr const char* kPanelsSubPanelRefusalKey = "menu.mode_one_over.panel";
constexpr const char* kPanelsInventoryRefusalKey = "menu.mode_one_over";
constexpr const char* kPanelsPopupCOpenMessage = "OpenPopup";
constexpr float kPanelsSubOpenY = -140.0f;
constexpr float kPanelsSubClosedY = -258.0f;
constexpr float kPanelsSubRaisedY = 284.0f;

bool PanelsModeOneOver() { return Game::GameState::ModeSlot() == 1 && Game::GameState::IntC() == 1; }

// Opens the sub-panel: side panel B in, the sub-panel up, the closed marker hidden.
void PanelsOpenSub(Controller* self)
{
    FadeTo(self->sidePanelB, 0.2f, 1.0f);
    HubSlide(self->characterSubPanel, kHubKeyY, kPanelsSubOpenY, 0.5f);
    self->characterSubPanelOpen = true;
    SetShown(self->characterSubPanelMarker, false);
}
// Closes it: both side panels out, the sub-panel down, side panel C's content hidden, the marker shown.
void PanelsCloseSub(Controller* self)
{
    FadeTo(self->sidePanelB, 0.2f, 0.0f);
    FadeTo(self->sidePanelC, 0.2f, 0.0f);
    HubSlide(self->characterSubPanel, kHubKeyY, kPanelsSubClosedY, 0.5f);
    SetShown(GameObjectOf(self->sidePanelCContent), false);
    self->characterSubPanelOpen = false;
    SetShown(self->characterSubPanelMarker, true);
}

} // namespace hub_panels
using namespace hub_panels;

void Game_MenuScreenControllerB_ToggleCharacterSubPanel(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (PanelsModeOneOver())
    {
        SetShown(self->popupF, true);
        game::SetLabelText(LabelAt(self->popupF, kPanelsMessageChild), Localized(kPanelsSubPanelRefusalKey));
        return;
    }
    if (self->characterSubPanelOpen)
        PanelsCloseSub(self);
    else
        PanelsOpenSub(self);
}

void Game_MenuScreenControllerB_ToggleSidePanelC(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    auto* panel = zentu::gen::NotNull(ComponentOn<Game::RectBase>(self->sidePanelC, zentu::gen::kType_Game_Panel));
    if (CallVirtual_Game_RectBase_get_alpha(panel) < 0.5f)
    {
        FadeTo(self->sidePanelC, 0.2f, 1.0f);
        HubSlide(self->characterSubPanel, kHubKeyY, kPanelsSubRaisedY, 0.5f);
        FadeTo(self->characterPanelOverlay, 0.3f, 0.0f);
        return;
    }
    FadeTo(self->sidePanelC, 0.2f, 0.0f);
    HubSlide(self->characterSubPanel, kHubKeyY, kPanelsSubOpenY, 0.5f);
}

void Game_MenuScreenControllerB_OpenSidePanelCContent(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    GameObject* content = GameObjectOf(self->sidePanelCContent);
    SetShown(content, true);
    FadeTo(content, 0.3f, 1.0f);
}

void Game_MenuScreenControllerB_CloseSidePanelCContent(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    CallVirtual_Game_RectBase_set_alpha_Single(
        zentu::gen::Upcast<Game::RectBase>(zentu::gen::NotNull(self->sidePanelCContent)), 0.0f);
    SetShown(GameObjectOf(self->sidePanelCContent), false);
}

void Game_MenuScreenControllerB_ToggleInventory(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (PanelsModeOneOver())
    {
        ShowMessage(self, kPanelsInventoryRefusalKey);
        return;
    }
    if (self->inventoryOpen)
    {
        self->CloseInventory();
        return;
    }
    self->inventoryOpen = true;
    HubSetLocalPosition(self->characterPanel, 30.0f, 0.0f, 0.0f);
    SetShown(self->inventoryPanel, true);
    SetShown(self->equipmentPanel, true);
    SetShown(self->shopPanel, false);
    FadeTo(self->characterPanelOverlay, 0.3f, 0.0f);
    Component<Game::Grid>(ChildAt(self->inventoryPanel, kGridPath))->Arrange();
    Component<Game::ScrollView>(ChildAt(self->inventoryPanel, kScrollViewPath))->ResetPosition();
    if (!self->characterSubPanelOpen)
        PanelsOpenSub(self);
}

void Game_MenuScreenControllerB_CloseInventory(Controller* self, const ZentuMethod*)
{
    game::flow::PlayClick();
    if (self->sellSelectionMode)
    {
        self->ExitSellSelection();
        self->ClearItemList();
        self->RefreshItemList(true);
    }
    self->inventoryOpen = false;
    SetShown(self->inventoryPanel, false);
    SetShown(self->characterPanelOverlay, false);
    SetShown(self->equipmentPanel, false);
    // While the first visit's story is told the shop's panel waits for its end (it stood under the story's
    // figure once the inventory closed).
    const bool storyTold = self->stagePanel->activeSelf() && self->suggestedStage > 0;
    SetShown(self->shopPanel, !storyTold);
    PanelsCloseSub(self);
}

void Game_MenuScreenControllerB_ClosePopupF(Controller* self, const ZentuMethod*) { SetShown(self->popupF, false); }

void Game_MenuScreenControllerB_OpenPopupC(Controller* self, const ZentuMethod*)
{
    SetShown(self->popupC, true);
    Call_VornaEngine_GameObject_SendMessage_String(zentu::gen::NotNull(self->popupC), Text(kPanelsPopupCOpenMessage));
}
