// Game.ResultMessageLog: every message kept in the class-wide list, in the order received; a message to show
// is shown on the scene flow's notice as well.
#include "scripts/game/services/GameScript.h"

using namespace game;
using zentu::vm::ZentuMethod;

namespace result_message_log
{
void Keep(const char* kind, ManagedString* value)
{
    Statics_Game_ResultMessageLog()->entries->Add(AsObject(Concat({Text(kind), value})));
}
ManagedString* Flag(bool on) { return Text(on ? "True" : "False"); }
} // namespace result_message_log

void Game_ResultMessageLog_cctor(const ZentuMethod*)
{
    Statics_Game_ResultMessageLog()->entries = New_System_Collections_ArrayList();
}
void Game_ResultMessageLog_ctor(Game::ResultMessageLog* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_ResultMessageLog_ShowMessage_String(Game::ResultMessageLog* self, ManagedString* text_, const ZentuMethod*)
{
    ManagedString* text = text_ == nullptr ? Text("") : text_;
    result_message_log::Keep("ShowMessage:", text);
    // The player reads it on the scene flow's notice beside this log, on the same object.
    auto* flow = Component<Game::SceneFlowController>(self);
    if (Alive(zentu::gen::Upcast<VornaEngine::Object>(flow)))
        flow->ShowToast(text);
}
void Game_ResultMessageLog_ShowBusy_Boolean(Game::ResultMessageLog*, bool busy_, const ZentuMethod*)
{
    result_message_log::Keep("ShowBusy:", result_message_log::Flag(busy_));
}
void Game_ResultMessageLog_ShowLoading_Boolean(Game::ResultMessageLog*, bool loading_, const ZentuMethod*)
{
    result_message_log::Keep("ShowLoading:", result_message_log::Flag(loading_));
}
