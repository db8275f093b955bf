// The hub menu's close buttons: each plays the click and hides its one popup; nothing else changes.
#include "scripts/game/menus/HubItemSupport.h"

using namespace game;
using namespace game::menus;
using namespace game::menus::hub_items;
using zentu::vm::ZentuMethod;

namespace hub_popup_close
{

// Shared by the close handlers below, so the click comes before the hide and plays once per close.
// Closing saves nothing and clears nothing, so fields such as the selected item keep their values.
void CloseOnePopup(GameObject* popup)
{
    game::flow::PlayClick();
    popup->SetActive(false);
}

} // namespace hub_popup_close
using namespace hub_popup_close;

// Sale handling depends on this panel being hidden: SellSelectedItems sells the detail's item
// while the panel is active, and turns to the marked items only when it is inactive and sell
// selection is on.
void Game_MenuScreenControllerB_CloseItemDetailPanel(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->itemDetailPanel);
}
void Game_MenuScreenControllerB_CloseOptionsPopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->optionsPopup);
}
void Game_MenuScreenControllerB_CloseChallengePopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->challengePopup);
}
void Game_MenuScreenControllerB_CloseDailyOfferPopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->dailyOfferPopup);
}
void Game_MenuScreenControllerB_CloseWeeklyOfferPopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->weeklyOfferPopup);
}
void Game_MenuScreenControllerB_CloseOfferCPopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->offerCPopup);
}
void Game_MenuScreenControllerB_CloseOfferDPopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->offerDPopup);
}
void Game_MenuScreenControllerB_CloseOfferEPopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->offerEPopup);
}
void Game_MenuScreenControllerB_ClosePopupD(Controller* self, const ZentuMethod*) { CloseOnePopup(self->popupD); }
void Game_MenuScreenControllerB_CloseSetIntroPopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->setIntroPopup);
}
// Closes without charging, since only ConfirmRename takes gems. Typed text may stay in the field,
// because OpenRenamePopup empties both input and label at the next opening.
void Game_MenuScreenControllerB_CloseRenamePopup(Controller* self, const ZentuMethod*)
{
    CloseOnePopup(self->renamePopup);
}
