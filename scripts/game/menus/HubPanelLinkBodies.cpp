// The character panel's outside buttons: the localised page (the game state opens it), the two share
// requests and the record request sent by name to the online controller object. Each send is logged
// after it, for the player's sessions; a missing online object raises NullReferenceException before it.
#include "scripts/game/menus/HubItemSupport.h"
#include "scripts/game/menus/MenuHubSupport.h"

using namespace game;
using namespace game::menu_hub;
using namespace game::menus::hub_items;
using zentu::vm::ZentuMethod;

namespace hub_panel_links
{

// Game data: the online controller's request message (its int the share kind) and its second message.
constexpr const char* kPanelLinksRequestMessage = "OpenSharePreview";
constexpr const char* kPanelLinksSecondMessage = "RequestOwnRecord";
constexpr const char* kPanelLinksLogPrefix = "MenuScreen: sent ";

GameObject* PanelLinksOnlineObject()
{
    return zentu::gen::NotNull(VornaEngine::GameObject::Find(Text(kHubOnlineControllerName)));
}

void PanelLinksSendRequest(int32_t kind)
{
    Call_VornaEngine_GameObject_SendMessage_String_Object(PanelLinksOnlineObject(), Text(kPanelLinksRequestMessage),
                                                          BoxInt(kind));
    Log(Concat({Text(kPanelLinksLogPrefix), Text(kPanelLinksRequestMessage), Text(" "), Decimal(kind), Text(" to "),
                Text(kHubOnlineControllerName)}));
}

} // namespace hub_panel_links
using namespace hub_panel_links;

void Game_MenuScreenControllerB_OpenLocalizedPage(Controller*, const ZentuMethod*)
{
    game::flow::PlayClick();
    Game::GameState::Instance()->OpenLocalizedPage();
}

void Game_MenuScreenControllerB_OpenOnlineRequest1(Controller*, const ZentuMethod*) { PanelLinksSendRequest(1); }
void Game_MenuScreenControllerB_OpenOnlineRequest2(Controller*, const ZentuMethod*) { PanelLinksSendRequest(2); }

void Game_MenuScreenControllerB_SendOnlineMessageB(Controller*, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SendMessage_String(PanelLinksOnlineObject(), Text(kPanelLinksSecondMessage));
    Log(Concat(
        {Text(kPanelLinksLogPrefix), Text(kPanelLinksSecondMessage), Text(" to "), Text(kHubOnlineControllerName)}));
}

// ---- the test receiver's share and record requests ----

void Game_MenuMessageLog_OpenSharePreview_Int32(Game::MenuMessageLog* self, int32_t kind_, const ZentuMethod*)
{
    self->received->Add(AsObject(Concat({Text(kPanelLinksRequestMessage), Text(" "), Decimal(kind_)})));
}
void Game_MenuMessageLog_RequestOwnRecord(Game::MenuMessageLog* self, const ZentuMethod*)
{
    self->received->Add(AsObject(Text(kPanelLinksSecondMessage)));
}
