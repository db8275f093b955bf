// The Android services plugin's script side on this player: its services keep their state and events, and
// every call into the Android side returns at once, kept in AndroidSide's list of calls.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace android_plugin_bodies
{

// The two states in which Connect does nothing.
constexpr int32_t kAndroidConnecting = 2;
constexpr int32_t kAndroidConnected = 3;

Game_AndroidSide_StaticFields* AndroidSideStatics() { return Statics_Game_AndroidSide(); }
// These three casts are template arguments of Combined and Removed: they turn the general delegate
// that comes out of joining or removing back into the type of the event's field. Each must match
// the handler type it is used with.
Game::AndroidEventHandler* AndroidCastEvent(ManagedObject* o) { return Cast_Game_AndroidEventHandler(o); }
Game::AndroidActionHandler* AndroidCastAction(ManagedObject* o) { return Cast_Game_AndroidActionHandler(o); }
Game::AndroidDialogHandler* AndroidCastDialog(ManagedObject* o) { return Cast_Game_AndroidDialogHandler(o); }

} // namespace android_plugin_bodies

using namespace android_plugin_bodies;

ZENTU_DELEGATE_CTOR(Game_AndroidEventHandler)
void Game_AndroidEventHandler_Invoke(Game::AndroidEventHandler* self, const ZentuMethod*)
{
    // An event without an argument; the two handler types below pass one result object to the
    // whole chain, so its handlers share the same instance.
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
ZENTU_DELEGATE_CTOR(Game_AndroidActionHandler)
void Game_AndroidActionHandler_Invoke_Game_AndroidActionResult(Game::AndroidActionHandler* self,
                                                               Game::AndroidActionResult* result_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), result_);
}
ZENTU_DELEGATE_CTOR(Game_AndroidDialogHandler)
void Game_AndroidDialogHandler_Invoke_Game_AndroidDialogResult(Game::AndroidDialogHandler* self,
                                                               Game::AndroidDialogResult* result_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), result_);
}

void Game_AndroidPlayer_ctor_String_String(Game::AndroidPlayer* self, ManagedString* playerId_, ManagedString* name_,
                                           const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->playerId = playerId_;
    self->name = name_;
}
// A plain carrier for the outcome of a service action. The message and player are kept as
// references, not copied, so a later change to the player shows through the result.
void Game_AndroidActionResult_ctor_Boolean_String_Game_AndroidPlayer_Int32(Game::AndroidActionResult* self,
                                                                           bool isSuccess_, ManagedString* message_,
                                                                           Game::AndroidPlayer* player_, int32_t data_,
                                                                           const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->isSuccess = isSuccess_;
    self->message = message_;
    self->player = player_;
    self->data = data_;
}
void Game_AndroidDialogResult_ctor_Int32(Game::AndroidDialogResult* self, int32_t button_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->button = button_;
}

// --- The connection service ---

void Game_AndroidPlayConnection_ctor(Game::AndroidPlayConnection* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}
// Reading never creates: the answer is null before the first Create and after Forget.
Game::AndroidPlayConnection* Game_AndroidPlayConnection_get_Instance(const ZentuMethod*)
{
    return Statics_Game_AndroidPlayConnection()->s_Instance;
}
// The first call makes the instance and later calls return the same one, so state and handlers are
// shared by everyone who calls Create.
Game::AndroidPlayConnection* Game_AndroidPlayConnection_Create(const ZentuMethod*)
{
    auto* statics = Statics_Game_AndroidPlayConnection();
    if (statics->s_Instance == nullptr)
        statics->s_Instance = New_Game_AndroidPlayConnection();
    return statics->s_Instance;
}
// Drops only the static reference. Code that still holds the old connection keeps it with its
// state and handlers, while the next Create starts a new one that those handlers aren't attached
// to.
void Game_AndroidPlayConnection_Forget(const ZentuMethod*)
{
    Statics_Game_AndroidPlayConnection()->s_Instance = nullptr;
}

void Game_AndroidPlayConnection_Connect_StringArray(Game::AndroidPlayConnection* self, zentu::vm::ManagedArray* scopes_,
                                                    const ZentuMethod*)
{
    // A repeated Connect while connecting or connected leaves no second entry in the list of
    // calls.
    if (self->state == kAndroidConnected || self->state == kAndroidConnecting)
        return;
    // The state changes before the call is recorded. This method goes no further than connecting
    // and raises no event itself.
    self->state = kAndroidConnecting;
    ManagedString* joined = Text("");
    // A null array counts as an empty one, and both are recorded as "connect:" with nothing after
    // the colon.
    const uint32_t count = scopes_ != nullptr ? zentu::vm::ZentuArrayGetLength(scopes_) : 0;
    // The comma goes before each scope but the first, so the scopes "a" and "b" are recorded as
    // "connect:a,b", without a comma at the end.
    for (uint32_t i = 0; i < count; ++i)
        joined = Concat({joined, Text(i == 0 ? "" : ","), At<ManagedString*>(scopes_, static_cast<int32_t>(i))});
    Game::AndroidSide::Record(Concat({Text("connect:"), joined}));
}

void Game_AndroidPlayConnection_add_Connected_Game_AndroidEventHandler(Game::AndroidPlayConnection* self,
                                                                       Game::AndroidEventHandler* value_,
                                                                       const ZentuMethod*)
{
    // Adding a handler stores a new chain in the field rather than changing the old one; the
    // result must be assigned back or the handler is lost. The other events below work the same
    // way.
    self->m_Connected = Combined<Game::AndroidEventHandler, AndroidCastEvent>(self->m_Connected, value_);
}
void Game_AndroidPlayConnection_remove_Connected_Game_AndroidEventHandler(Game::AndroidPlayConnection* self,
                                                                          Game::AndroidEventHandler* value_,
                                                                          const ZentuMethod*)
{
    // The field takes whatever chain is left. Once the last handler is gone it is null, which is
    // the state before the first add.
    self->m_Connected = Removed<Game::AndroidEventHandler, AndroidCastEvent>(self->m_Connected, value_);
}
void Game_AndroidPlayConnection_add_ConnectionResultReceived_Game_AndroidActionHandler(
    Game::AndroidPlayConnection* self, Game::AndroidActionHandler* value_, const ZentuMethod*)
{
    // This event has its own field and handler type, separate from Connected: a handler on one
    // hears nothing of the other.
    self->m_ConnectionResult =
        Combined<Game::AndroidActionHandler, AndroidCastAction>(self->m_ConnectionResult, value_);
}
void Game_AndroidPlayConnection_remove_ConnectionResultReceived_Game_AndroidActionHandler(
    Game::AndroidPlayConnection* self, Game::AndroidActionHandler* value_, const ZentuMethod*)
{
    self->m_ConnectionResult = Removed<Game::AndroidActionHandler, AndroidCastAction>(self->m_ConnectionResult, value_);
}

// --- The player service ---

void Game_AndroidPlayerService_ctor(Game::AndroidPlayerService* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}
Game::AndroidPlayerService* Game_AndroidPlayerService_get_Instance(const ZentuMethod*)
{
    // As with the connection, this is null until Create has run and again after Forget.
    return Statics_Game_AndroidPlayerService()->s_Instance;
}
Game::AndroidPlayerService* Game_AndroidPlayerService_Create(const ZentuMethod*)
{
    auto* statics = Statics_Game_AndroidPlayerService();
    // The test keeps the existing service and its handlers; without it each Create would replace
    // them and earlier subscribers would be left on an object nobody else can reach.
    if (statics->s_Instance == nullptr)
        statics->s_Instance = New_Game_AndroidPlayerService();
    return statics->s_Instance;
}
// Forgetting the player service leaves the connection's instance in place; the two are held and
// dropped separately.
void Game_AndroidPlayerService_Forget(const ZentuMethod*) { Statics_Game_AndroidPlayerService()->s_Instance = nullptr; }
// Records the text behind "action:" and touches no state of the service, so "load" becomes
// "action:load". It doesn't raise ActionCompleted; that event's handlers aren't run from here.
void Game_AndroidPlayerService_RunAction_String(Game::AndroidPlayerService*, ManagedString* text_, const ZentuMethod*)
{
    Game::AndroidSide::Record(Concat({Text("action:"), text_}));
}
void Game_AndroidPlayerService_add_PlayerLoaded_Game_AndroidActionHandler(Game::AndroidPlayerService* self,
                                                                          Game::AndroidActionHandler* value_,
                                                                          const ZentuMethod*)
{
    // PlayerLoaded and ActionCompleted share a handler type but not a field, so a handler meant
    // for both must be added to each.
    self->m_PlayerLoaded = Combined<Game::AndroidActionHandler, AndroidCastAction>(self->m_PlayerLoaded, value_);
}
void Game_AndroidPlayerService_remove_PlayerLoaded_Game_AndroidActionHandler(Game::AndroidPlayerService* self,
                                                                             Game::AndroidActionHandler* value_,
                                                                             const ZentuMethod*)
{
    self->m_PlayerLoaded = Removed<Game::AndroidActionHandler, AndroidCastAction>(self->m_PlayerLoaded, value_);
}
void Game_AndroidPlayerService_add_ActionCompleted_Game_AndroidActionHandler(Game::AndroidPlayerService* self,
                                                                             Game::AndroidActionHandler* value_,
                                                                             const ZentuMethod*)
{
    self->m_ActionCompleted = Combined<Game::AndroidActionHandler, AndroidCastAction>(self->m_ActionCompleted, value_);
}
void Game_AndroidPlayerService_remove_ActionCompleted_Game_AndroidActionHandler(Game::AndroidPlayerService* self,
                                                                                Game::AndroidActionHandler* value_,
                                                                                const ZentuMethod*)
{
    // Removal has to name the same event the handler was added to; taking it off PlayerLoaded
    // leaves it here.
    self->m_ActionCompleted = Removed<Game::AndroidActionHandler, AndroidCastAction>(self->m_ActionCompleted, value_);
}

// --- Dialogs and the Android side ---

void Game_AndroidDialog_ctor_String_String_String_String(Game::AndroidDialog* self, ManagedString* title_,
                                                         ManagedString* message_, ManagedString* yesText_,
                                                         ManagedString* noText_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->title = title_;
    self->message = message_;
    self->yesText = yesText_;
    self->noText = noText_;
}
// Makes the dialog, remembers it and returns at once, before any button is known. The caller
// attaches its handler to Completed on the returned object, and the answer comes later through
// Deliver.
Game::AndroidDialog* Game_AndroidDialog_Show_String_String_String_String(ManagedString* title_, ManagedString* message_,
                                                                         ManagedString* yesText_,
                                                                         ManagedString* noText_, const ZentuMethod*)
{
    Game::AndroidDialog* dialog =
        New_Game_AndroidDialog_String_String_String_String(title_, message_, yesText_, noText_);
    // One dialog is remembered: a second Show replaces the first here, though whoever received the
    // first can still deliver to it.
    AndroidSideStatics()->lastDialog = dialog;
    // The record holds the title alone, so a dialog titled "Quit" is kept as "dialog:Quit" and its
    // message and button texts are read from lastDialog.
    Game::AndroidSide::Record(Concat({Text("dialog:"), title_}));
    return dialog;
}
void Game_AndroidDialog_add_Completed_Game_AndroidDialogHandler(Game::AndroidDialog* self,
                                                                Game::AndroidDialogHandler* value_, const ZentuMethod*)
{
    self->m_Completed = Combined<Game::AndroidDialogHandler, AndroidCastDialog>(self->m_Completed, value_);
}
void Game_AndroidDialog_remove_Completed_Game_AndroidDialogHandler(Game::AndroidDialog* self,
                                                                   Game::AndroidDialogHandler* value_,
                                                                   const ZentuMethod*)
{
    self->m_Completed = Removed<Game::AndroidDialogHandler, AndroidCastDialog>(self->m_Completed, value_);
}
void Game_AndroidDialog_Deliver_Game_AndroidDialogResult(Game::AndroidDialog* self, Game::AndroidDialogResult* result_,
                                                         const ZentuMethod*)
{
    // The chain is read once into a local, so the null test and the call see the same handlers.
    // With none attached the result is dropped, not kept for a later subscriber.
    if (Game::AndroidDialogHandler* handlers = self->m_Completed)
        handlers->Invoke(result_);
}

// Both lists exist before anything uses them, so Record and Log can add without a null test.
void Game_AndroidSide_cctor(const ZentuMethod*)
{
    AndroidSideStatics()->calls = New_System_Collections_ArrayList();
    AndroidSideStatics()->logLines = New_System_Collections_ArrayList();
}
// The common end of the service calls. Entries are kept in call order, duplicates included, as a
// short word with its argument after a colon where there is one.
void Game_AndroidSide_Record_String(ManagedString* call_, const ZentuMethod*)
{
    AndroidSideStatics()->calls->Add(AsObject(call_));
}
// This call has no argument, so its entry is the bare word.
void Game_AndroidSide_CallServiceA(const ZentuMethod*) { Game::AndroidSide::Record(Text("serviceA")); }
// The line goes into its own list, apart from the calls, and then to the general log. The inner
// Log is the free helper, not this method again.
void Game_AndroidSide_Log_String(ManagedString* line_, const ZentuMethod*)
{
    AndroidSideStatics()->logLines->Add(AsObject(line_));
    Log(line_);
}
// The lists are emptied in place, so code that holds one sees it empty rather than outdated. The
// two service instances and their handlers survive; each has its own Forget.
void Game_AndroidSide_Clear(const ZentuMethod*)
{
    AndroidSideStatics()->calls->Clear();
    AndroidSideStatics()->logLines->Clear();
    AndroidSideStatics()->lastDialog = nullptr;
}
