// AndroidServicesGlue: the game's glue to the Android services plugin. Its handlers hand the signed-in
// player to the Game Center link, log the answers of the plugin's actions, and leave the services' events;
// its actions connect, show the scope list in a dialog and forward two calls to the plugin.
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ZentuMethod;
using Glue = Game::AndroidServicesGlue;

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
Game::AndroidEventHandler* AndroidGluePlayerConnected(Glue* self)
{
    return New_Game_AndroidEventHandler_Object_IntPtr(
        AsObject(self), AndroidGlueMethod(zentu::gen::kToken_Game_AndroidServicesGlue_OnPlayerConnected));
}
Game::AndroidActionHandler* AndroidGlueActionResult(Glue* self)
{
    return New_Game_AndroidActionHandler_Object_IntPtr(
        AsObject(self),
        AndroidGlueMethod(zentu::gen::kToken_Game_AndroidServicesGlue_OnActionResult_Game_AndroidActionResult));
}
Game::AndroidDialogHandler* AndroidGlueDialogClosed(Glue* self)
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

void Game_AndroidServicesGlue_OnDestroy(Glue* self, const ZentuMethod*) { self->RemoveHandlers(); }

// The connection's connected and result events, the player service's loaded and action events; removing a
// handler that was never added changes nothing.
void Game_AndroidServicesGlue_RemoveHandlers(Glue* self, const ZentuMethod*)
{
    if (Game::AndroidPlayConnection* connection = Game::AndroidPlayConnection::Instance())
    {
        connection->remove_Connected(AndroidGluePlayerConnected(self));
        connection->remove_ConnectionResultReceived(AndroidGlueActionResult(self));
    }
    if (Game::AndroidPlayerService* players = Game::AndroidPlayerService::Instance())
    {
        players->remove_PlayerLoaded(AndroidGlueActionResult(self));
        players->remove_ActionCompleted(AndroidGlueActionResult(self));
    }
}

void Game_AndroidServicesGlue_OnPlayerConnected(Glue*, const ZentuMethod*)
{
    Game::AndroidPlayer* player =
        zentu::gen::NotNull(zentu::gen::NotNull(Game::AndroidPlayerService::Instance())->currentPlayer);
    Game::GameCenterLink::StorePlayer(player->playerId, player->name);
}

void Game_AndroidServicesGlue_ShowListDialog(Glue* self, const ZentuMethod*)
{
    zentu::vm::ManagedArray* scopes =
        zentu::gen::NotNull(zentu::gen::NotNull(Game::AndroidPlayerService::Instance())->scopes);
    ManagedString* text = Text(kAndroidGlueListPrefix);
    const uint32_t count = zentu::vm::ZentuArrayGetLength(scopes);
    for (uint32_t i = 0; i < count; ++i)
        text = Concat({text, At<ManagedString*>(scopes, static_cast<int32_t>(i)), Text(kAndroidGlueListSeparator)});
    Game::AndroidDialog* dialog = Game::AndroidDialog::Show(Text(kAndroidGlueDialogTitle), text,
                                                            Text(kAndroidGlueDialogYes), Text(kAndroidGlueDialogNo));
    dialog->add_Completed(AndroidGlueDialogClosed(self));
}

void Game_AndroidServicesGlue_Connect_Boolean(Glue*, bool connected_, const ZentuMethod*)
{
    if (connected_)
        return;
    zentu::gen::NotNull(Game::AndroidPlayConnection::Instance())
        ->Connect(zentu::gen::NotNull(Game::AndroidPlayerService::Instance())->scopes);
}

void Game_AndroidServicesGlue_CallServiceA(Glue*, const ZentuMethod*) { Game::AndroidSide::CallServiceA(); }

void Game_AndroidServicesGlue_CallServiceB(Glue*, const ZentuMethod*)
{
    zentu::gen::NotNull(Game::AndroidPlayerService::Instance())->RunAction(Text(kAndroidGlueServiceBText));
}

void Game_AndroidServicesGlue_OnActionResult_Game_AndroidActionResult(Glue*, Game::AndroidActionResult* result_,
                                                                      const ZentuMethod*)
{
    Game::AndroidActionResult* result = zentu::gen::NotNull(result_);
    if (!result->isSuccess)
    {
        Game::AndroidSide::Log(Concat({Text(kAndroidGlueFailure), result->message}));
        return;
    }
    Game::AndroidSide::Log(
        Concat({Text(kAndroidGlueSuccessA), result->message, Text(kAndroidGlueSuccessB),
                zentu::gen::NotNull(result->player)->name, Text(kAndroidGlueSuccessC), DecimalText(result->data)}));
}

void Game_AndroidServicesGlue_OnDialogClosed_Game_AndroidDialogResult(Glue*, Game::AndroidDialogResult* result_,
                                                                      const ZentuMethod*)
{
    // The answer needs nothing: it is read and left.
    (void)zentu::gen::NotNull(result_)->button;
}

void Game_AndroidServicesGlue_OnIdle(Glue*, const ZentuMethod*) {}
