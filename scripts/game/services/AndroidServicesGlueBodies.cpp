// AndroidServicesGlue: the game's glue to the Android services plugin. Its handlers hand the signed-in
// player to the Game Center link, log the answers of the plugin's actions, and leave the services' events;
// its actions connect, show the scope list in a dialog and forward two calls to the plugin.
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ZentuMethod;
using Glue = Game_AndroidServicesGlue_t;

namespace android_services_glue
{

// Game data: the fixed texts.
constexpr const char* kAndroidGlueNote = "android-services-glue";
constexpr const char* kAndroidGlueListPrefix = "Scopes: ";
constexpr const char* kAndroidGlueListSeparator = "; ";
constexpr const char* kAndroidGlueDialogTitle = "Google Play";
constexpr const char* kAndroidGlueDialogYes = "OK";
constexpr const char* kAndroidGlueDialogNo = "Cancel";
constexpr const char* kAndroidGlueServiceBText = "leaderboards";
constexpr const char* kAndroidGlueFailure = "Action failed: ";
constexpr const char* kAndroidGlueSuccessA = "Action done: ";
constexpr const char* kAndroidGlueSuccessB = " for ";
constexpr const char* kAndroidGlueSuccessC = ", data ";

intptr_t AndroidGlueMethod(uint32_t token)
{
    return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(token));
}
Game_AndroidEventHandler_t* AndroidGluePlayerConnected(Glue* self)
{
    return New_Game_AndroidEventHandler_Object_IntPtr(
        AsObject(self), AndroidGlueMethod(zentu::gen::kToken_Game_AndroidServicesGlue_OnPlayerConnected));
}
Game_AndroidActionHandler_t* AndroidGlueActionResult(Glue* self)
{
    return New_Game_AndroidActionHandler_Object_IntPtr(
        AsObject(self),
        AndroidGlueMethod(zentu::gen::kToken_Game_AndroidServicesGlue_OnActionResult_Game_AndroidActionResult));
}
Game_AndroidDialogHandler_t* AndroidGlueDialogClosed(Glue* self)
{
    return New_Game_AndroidDialogHandler_Object_IntPtr(
        AsObject(self),
        AndroidGlueMethod(zentu::gen::kToken_Game_AndroidServicesGlue_OnDialogClosed_Game_AndroidDialogResult));
}

} // namespace android_services_glue

using namespace android_services_glue;

void Game_AndroidServicesGlue_ctor(Glue* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->note = Text(kAndroidGlueNote);
}

void Game_AndroidServicesGlue_OnDestroy(Glue* self, const ZentuMethod*)
{
    Call_Game_AndroidServicesGlue_RemoveHandlers(self);
}

// The connection's connected and result events, the player service's loaded and action events; removing a
// handler that was never added changes nothing.
void Game_AndroidServicesGlue_RemoveHandlers(Glue* self, const ZentuMethod*)
{
    if (Game_AndroidPlayConnection_t* connection = Call_Game_AndroidPlayConnection_get_Instance())
    {
        Call_Game_AndroidPlayConnection_remove_Connected_Game_AndroidEventHandler(connection,
                                                                                  AndroidGluePlayerConnected(self));
        Call_Game_AndroidPlayConnection_remove_ConnectionResultReceived_Game_AndroidActionHandler(
            connection, AndroidGlueActionResult(self));
    }
    if (Game_AndroidPlayerService_t* players = Call_Game_AndroidPlayerService_get_Instance())
    {
        Call_Game_AndroidPlayerService_remove_PlayerLoaded_Game_AndroidActionHandler(players,
                                                                                     AndroidGlueActionResult(self));
        Call_Game_AndroidPlayerService_remove_ActionCompleted_Game_AndroidActionHandler(players,
                                                                                        AndroidGlueActionResult(self));
    }
}

void Game_AndroidServicesGlue_OnPlayerConnected(Glue*, const ZentuMethod*)
{
    Game_AndroidPlayer_t* player =
        zentu::gen::NotNull(zentu::gen::NotNull(Call_Game_AndroidPlayerService_get_Instance())->currentPlayer);
    Call_Game_GameCenterLink_StorePlayer_String_String(player->playerId, player->name);
}

void Game_AndroidServicesGlue_ShowListDialog(Glue* self, const ZentuMethod*)
{
    zentu::vm::ManagedArray* scopes =
        zentu::gen::NotNull(zentu::gen::NotNull(Call_Game_AndroidPlayerService_get_Instance())->scopes);
    ManagedString* text = Text(kAndroidGlueListPrefix);
    const uint32_t count = zentu::vm::ZentuArrayGetLength(scopes);
    for (uint32_t i = 0; i < count; ++i)
        text = Concat({text, At<ManagedString*>(scopes, static_cast<int32_t>(i)), Text(kAndroidGlueListSeparator)});
    Game_AndroidDialog_t* dialog = Call_Game_AndroidDialog_Show_String_String_String_String(
        Text(kAndroidGlueDialogTitle), text, Text(kAndroidGlueDialogYes), Text(kAndroidGlueDialogNo));
    Call_Game_AndroidDialog_add_Completed_Game_AndroidDialogHandler(dialog, AndroidGlueDialogClosed(self));
}

void Game_AndroidServicesGlue_Connect_Boolean(Glue*, bool connected_, const ZentuMethod*)
{
    if (connected_)
        return;
    Call_Game_AndroidPlayConnection_Connect_StringArray(
        zentu::gen::NotNull(Call_Game_AndroidPlayConnection_get_Instance()),
        zentu::gen::NotNull(Call_Game_AndroidPlayerService_get_Instance())->scopes);
}

void Game_AndroidServicesGlue_CallServiceA(Glue*, const ZentuMethod*) { Call_Game_AndroidSide_CallServiceA(); }

void Game_AndroidServicesGlue_CallServiceB(Glue*, const ZentuMethod*)
{
    Call_Game_AndroidPlayerService_RunAction_String(zentu::gen::NotNull(Call_Game_AndroidPlayerService_get_Instance()),
                                                    Text(kAndroidGlueServiceBText));
}

void Game_AndroidServicesGlue_OnActionResult_Game_AndroidActionResult(Glue*, Game_AndroidActionResult_t* result_,
                                                                      const ZentuMethod*)
{
    Game_AndroidActionResult_t* result = zentu::gen::NotNull(result_);
    if (!result->isSuccess)
    {
        Call_Game_AndroidSide_Log_String(Concat({Text(kAndroidGlueFailure), result->message}));
        return;
    }
    Call_Game_AndroidSide_Log_String(
        Concat({Text(kAndroidGlueSuccessA), result->message, Text(kAndroidGlueSuccessB),
                zentu::gen::NotNull(result->player)->name, Text(kAndroidGlueSuccessC), DecimalText(result->data)}));
}

void Game_AndroidServicesGlue_OnDialogClosed_Game_AndroidDialogResult(Glue*, Game_AndroidDialogResult_t* result_,
                                                                      const ZentuMethod*)
{
    // The answer needs nothing: it is read and left.
    (void)zentu::gen::NotNull(result_)->button;
}

void Game_AndroidServicesGlue_OnIdle(Glue*, const ZentuMethod*) {}
