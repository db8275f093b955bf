// Game.OnlineMessageLog: the received messages as "name" or "name:argument" texts.
#include "scripts/game/webclient/WebClientSupport.h"

using namespace game;
using namespace game::webclient;
using zentu::vm::ZentuMethod;
using Log_t = Game::OnlineMessageLog;

namespace online_message_log_bodies
{

// A null argument means the message has none and is kept as its bare name, so callers whose value
// may be null must pass the text "null" instead. OpenShop with code 12 is kept as "OpenShop:12".
void OnlineMessageLogKeep(const char* name, ManagedString* argument = nullptr)
{
    ManagedString* entry = argument == nullptr ? Text(name) : Concat({Text(name), Text(":"), argument});
    // The list is static, so every instance of the component adds to the same one, in the order
    // the messages arrive.
    Statics_Game_OnlineMessageLog()->entries->Add(AsObject(entry));
}

// A text as it is, a list as its elements' texts joined by ",", anything else as its text; null as "null".
ManagedString* ArgumentText(ManagedObject* argument)
{
    if (argument == nullptr)
        return Text("null");
    // Nested lists go through the same method and come out flat: a list of 1 and an inner list of
    // 2 and null becomes "1,2,null", with the inner list's bounds lost. An empty list gives an
    // empty text, so its entry ends in the colon.
    if (auto* list = IsInst_System_Collections_ArrayList(argument))
    {
        ManagedString* joined = Text("");
        for (int32_t i = 0; i < list->Count(); ++i)
        {
            ManagedObject* element = list->get_Item(i);
            // The comma goes before each element but the first, so none trails at the end.
            joined = Concat({joined, Text(i == 0 ? "" : ","), ArgumentText(element)});
        }
        return joined;
    }
    return zentu::gen::Upcast<System::Object>(argument)->ToString();
}

} // namespace online_message_log_bodies

using namespace online_message_log_bodies;

void Game_OnlineMessageLog_cctor(const ZentuMethod*)
{
    // Creates the one list that OnlineMessageLogKeep adds to; it has to exist before the first
    // message is kept.
    Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
}
void Game_OnlineMessageLog_ctor(Log_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_OnlineMessageLog_ShowMessage_String(Log_t*, ManagedString* text_, const ZentuMethod*)
{
    // Null is replaced here because OnlineMessageLogKeep would take it for a message without
    // argument. A message whose text is "null" therefore leaves the same entry.
    OnlineMessageLogKeep("ShowMessage", text_ != nullptr ? text_ : Text("null"));
}
void Game_OnlineMessageLog_ShowBusy_Boolean(Log_t*, bool busy_, const ZentuMethod*)
{
    // Spelled with a capital, as a managed Boolean's own text is, so it matches a flag that came
    // through ArgumentText.
    OnlineMessageLogKeep("ShowBusy", Text(busy_ ? "True" : "False"));
}
void Game_OnlineMessageLog_StartRefreshSequence(Log_t*, const ZentuMethod*)
{
    OnlineMessageLogKeep("StartRefreshSequence");
}
void Game_OnlineMessageLog_OpenPanel_Int32(Log_t*, int32_t kind_, const ZentuMethod*)
{
    OnlineMessageLogKeep("OpenPanel", Decimal(kind_));
}
void Game_OnlineMessageLog_OpenShop_Int32(Log_t*, int32_t code_, const ZentuMethod*)
{
    OnlineMessageLogKeep("OpenShop", Decimal(code_));
}
void Game_OnlineMessageLog_OnServerReward(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("OnServerReward"); }
void Game_OnlineMessageLog_RefreshGems(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("RefreshGems"); }
void Game_OnlineMessageLog_RefreshGold(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("RefreshGold"); }
void Game_OnlineMessageLog_RefreshEnergy(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("RefreshEnergy"); }
void Game_OnlineMessageLog_OnSpecialGrant_Object(Log_t*, ManagedObject* text_, const ZentuMethod*)
{
    OnlineMessageLogKeep("OnSpecialGrant", ArgumentText(text_));
}
void Game_OnlineMessageLog_OnUnlock_Object(Log_t*, ManagedObject* value_, const ZentuMethod*)
{
    OnlineMessageLogKeep("OnUnlock", ArgumentText(value_));
}
void Game_OnlineMessageLog_OnItemGrant_Object(Log_t*, ManagedObject* pair_, const ZentuMethod*)
{
    // A pair sent as an ArrayList of 5 and 2 is kept as "OnItemGrant:5,2".
    OnlineMessageLogKeep("OnItemGrant", ArgumentText(pair_));
}
void Game_OnlineMessageLog_OnServerGrant_Object(Log_t*, ManagedObject* amount_, const ZentuMethod*)
{
    OnlineMessageLogKeep("OnServerGrant", ArgumentText(amount_));
}
void Game_OnlineMessageLog_RefreshInboxBadge(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("RefreshInboxBadge"); }
void Game_OnlineMessageLog_RebuildInbox(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("RebuildInbox"); }
void Game_OnlineMessageLog_OpenInboxPopup(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("OpenInboxPopup"); }
void Game_OnlineMessageLog_OnOnlineStartup(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("OnOnlineStartup"); }
void Game_OnlineMessageLog_RefreshAll(Log_t*, const ZentuMethod*) { OnlineMessageLogKeep("RefreshAll"); }
