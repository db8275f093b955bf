// The web client in the menu scene: the menu's start-of-menu message binds the client to the scene's
// online objects (once for each client: a scene load brings a new client with new objects), and the
// message box shows what the client tells the player as the scene flow's notice.
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;

namespace online_menu_start
{

// Game data: the scene flow's object and its show-message message.
constexpr const char* kStartNoticeObject = game::roles::kSceneFlowObject;
constexpr const char* kStartNoticeMessage = "ShowToast";

} // namespace online_menu_start

void Game_OnlineMenuController_OnMenuStart(Game::OnlineMenuController* self, const ZentuMethod*)
{
    if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(self->panelRoot))
        return;
    self->BindSceneObjects();
}

void Game_OnlineMessageBox_ctor(Game::OnlineMessageBox* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_OnlineMessageBox_ShowMessage_String(Game::OnlineMessageBox*, ManagedString* text_, const ZentuMethod*)
{
    VornaEngine::GameObject* flow = VornaEngine::GameObject::Find(Text(online_menu_start::kStartNoticeObject));
    Call_VornaEngine_GameObject_SendMessage_String_Object(zentu::gen::NotNull(flow),
                                                          Text(online_menu_start::kStartNoticeMessage),
                                                          zentu::gen::Upcast<zentu::vm::ManagedObject>(text_));
}
