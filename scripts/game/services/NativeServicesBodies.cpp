// Game.NativeGameCenter and Game.NativeApplication: the calls of the native-services bridge, its in-process
// Game Center record, and the receivers that turn the native side's answers into the bridge's events.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/services/ScriptText.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

Game_NativeGameCenter_StaticFields* GC() { return Statics_Game_NativeGameCenter(); }
Game_NativeApplication_StaticFields* App() { return Statics_Game_NativeApplication(); }

System_Delegate_t* AsDelegate(void* handler) { return static_cast<System_Delegate_t*>(handler); }

template <typename Handler, Handler* (*CastTo)(ManagedObject*)>
Handler* Combined(Handler* handlers, Handler* added)
{
    return CastTo(reinterpret_cast<ManagedObject*>(
        Call_System_Delegate_Combine_System_Delegate_System_Delegate(AsDelegate(handlers), AsDelegate(added))));
}
template <typename Handler, Handler* (*CastTo)(ManagedObject*)>
Handler* Removed(Handler* handlers, Handler* removed)
{
    return CastTo(reinterpret_cast<ManagedObject*>(
        Call_System_Delegate_Remove_System_Delegate_System_Delegate(AsDelegate(handlers), AsDelegate(removed))));
}

Game_NativeResultHandler_t* CastResult(ManagedObject* o) { return Cast_Game_NativeResultHandler(o); }
Game_NativeTextHandler_t* CastText(ManagedObject* o) { return Cast_Game_NativeTextHandler(o); }

// Handlers may detach themselves while they run: the chain read before the call is the one invoked.
void Raise(Game_NativeResultHandler_t* handlers, bool success)
{
    if (handlers != nullptr)
        CallVirtual_Game_NativeResultHandler_Invoke_Game_NativeResult(handlers, New_Game_NativeResult_Boolean(success));
}

bool IsWebLink(ManagedString* url)
{
    const std::string text = Utf8(url);
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

} // namespace

// The bridge's delegates: the class library's constructor and chain call (oldest handler first).
ZENTU_DELEGATE_CTOR(Game_NativeResultHandler)
void Game_NativeResultHandler_Invoke_Game_NativeResult(Game_NativeResultHandler_t* self, Game_NativeResult_t* result_,
                                                       const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), result_);
}
ZENTU_DELEGATE_CTOR(Game_NativeTextHandler)
void Game_NativeTextHandler_Invoke_String(Game_NativeTextHandler_t* self, ManagedString* text_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), text_);
}

void Game_NativeResult_ctor_Boolean(Game_NativeResult_t* self, bool success_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->success = success_;
}

void Game_NativeGameCenter_cctor(const ZentuMethod*)
{
    GC()->s_SignInFinished = nullptr;
    GC()->s_PlayerLoaded = nullptr;
    GC()->s_Started = false;
    GC()->s_LocalPlayerId = Text("");
    GC()->s_LocalPlayerName = Text("");
    GC()->s_Progress = New_System_Collections_Hashtable();
    GC()->s_Scores = New_System_Collections_Hashtable();
    GC()->ShownScreen = 0;
}

void Game_NativeGameCenter_add_SignInFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_, const ZentuMethod*)
{
    GC()->s_SignInFinished = Combined<Game_NativeResultHandler_t, CastResult>(GC()->s_SignInFinished, value_);
}
void Game_NativeGameCenter_remove_SignInFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_, const ZentuMethod*)
{
    GC()->s_SignInFinished = Removed<Game_NativeResultHandler_t, CastResult>(GC()->s_SignInFinished, value_);
}
void Game_NativeGameCenter_add_PlayerLoaded_Game_NativeResultHandler(Game_NativeResultHandler_t* value_, const ZentuMethod*)
{
    GC()->s_PlayerLoaded = Combined<Game_NativeResultHandler_t, CastResult>(GC()->s_PlayerLoaded, value_);
}
void Game_NativeGameCenter_remove_PlayerLoaded_Game_NativeResultHandler(Game_NativeResultHandler_t* value_, const ZentuMethod*)
{
    GC()->s_PlayerLoaded = Removed<Game_NativeResultHandler_t, CastResult>(GC()->s_PlayerLoaded, value_);
}

void Game_NativeGameCenter_StartGameCenter(const ZentuMethod*) { GC()->s_Started = true; }
bool Game_NativeGameCenter_get_IsStarted(const ZentuMethod*) { return GC()->s_Started; }
ManagedString* Game_NativeGameCenter_get_LocalPlayerId(const ZentuMethod*) { return GC()->s_LocalPlayerId; }
ManagedString* Game_NativeGameCenter_get_LocalPlayerName(const ZentuMethod*) { return GC()->s_LocalPlayerName; }

void Game_NativeGameCenter_ReportScore_String_String(ManagedString* score_, ManagedString* leaderboardId_, const ZentuMethod*)
{
    const int64_t score = Call_System_Int64_Parse_String(score_);
    System_Int64_t boxed{score};
    Call_System_Collections_Hashtable_set_Item_Object_Object(
        GC()->s_Scores, reinterpret_cast<ManagedObject*>(leaderboardId_),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int64), &boxed));
}

int64_t Game_NativeGameCenter_GetReportedScore_String(ManagedString* leaderboardId_, const ZentuMethod*)
{
    ManagedObject* stored = Call_System_Collections_Hashtable_get_Item_Object(
        GC()->s_Scores, reinterpret_cast<ManagedObject*>(leaderboardId_));
    return stored == nullptr ? 0 : *static_cast<int64_t*>(zentu::vm::ZentuUnbox(stored));
}

float Game_NativeGameCenter_GetAchievementProgress_String(ManagedString* achievementId_, const ZentuMethod*)
{
    ManagedObject* stored = Call_System_Collections_Hashtable_get_Item_Object(
        GC()->s_Progress, reinterpret_cast<ManagedObject*>(achievementId_));
    return stored == nullptr ? 0.0f : *static_cast<float*>(zentu::vm::ZentuUnbox(stored));
}

void Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(ManagedString* achievementId_, float percent_,
                                                                          bool, const ZentuMethod*)
{
    System_Single_t boxed{percent_};
    Call_System_Collections_Hashtable_set_Item_Object_Object(
        GC()->s_Progress, reinterpret_cast<ManagedObject*>(achievementId_),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &boxed));
}

void Game_NativeGameCenter_ShowAchievements(const ZentuMethod*) { GC()->ShownScreen = 1; }
void Game_NativeGameCenter_ShowLeaderboards(const ZentuMethod*) { GC()->ShownScreen = 2; }
void Game_NativeGameCenter_ResetAchievements(const ZentuMethod*)
{
    CallVirtual_System_Collections_Hashtable_Clear(GC()->s_Progress);
}

void Game_NativeGameCenter_DeliverSignInFinished_Boolean(bool success_, const ZentuMethod*)
{
    Raise(GC()->s_SignInFinished, success_);
}

void Game_NativeGameCenter_DeliverPlayerLoaded_Boolean_String_String(bool success_, ManagedString* playerId_,
                                                                   ManagedString* playerName_, const ZentuMethod*)
{
    if (success_)
    {
        GC()->s_LocalPlayerId = playerId_ != nullptr ? playerId_ : Text("");
        GC()->s_LocalPlayerName = playerName_ != nullptr ? playerName_ : Text("");
    }
    Raise(GC()->s_PlayerLoaded, success_);
}

void Game_NativeApplication_ctor(Game_NativeApplication_t* self, const ZentuMethod*)
{
    self->OpenedUrls = New_System_Collections_ArrayList();
    self->Identifier = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_NativeApplication_Awake(Game_NativeApplication_t* self, const ZentuMethod*) { App()->s_Shared = self; }
void Game_NativeApplication_OnDestroy(Game_NativeApplication_t* self, const ZentuMethod*)
{
    if (App()->s_Shared == self)
        App()->s_Shared = nullptr;
}

Game_NativeApplication_t* Game_NativeApplication_get_Shared(const ZentuMethod*)
{
    // A destroyed object counts as missing.
    if (Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(App()->s_Shared, nullptr))
        return nullptr;
    return App()->s_Shared;
}

void Game_NativeApplication_add_UrlChecked_Game_NativeResultHandler(Game_NativeResultHandler_t* value_, const ZentuMethod*)
{
    App()->s_UrlChecked = Combined<Game_NativeResultHandler_t, CastResult>(App()->s_UrlChecked, value_);
}
void Game_NativeApplication_remove_UrlChecked_Game_NativeResultHandler(Game_NativeResultHandler_t* value_, const ZentuMethod*)
{
    App()->s_UrlChecked = Removed<Game_NativeResultHandler_t, CastResult>(App()->s_UrlChecked, value_);
}
void Game_NativeApplication_add_IdentifierReceived_Game_NativeTextHandler(Game_NativeTextHandler_t* value_, const ZentuMethod*)
{
    App()->s_IdentifierReceived = Combined<Game_NativeTextHandler_t, CastText>(App()->s_IdentifierReceived, value_);
}
void Game_NativeApplication_remove_IdentifierReceived_Game_NativeTextHandler(Game_NativeTextHandler_t* value_, const ZentuMethod*)
{
    App()->s_IdentifierReceived = Removed<Game_NativeTextHandler_t, CastText>(App()->s_IdentifierReceived, value_);
}

// The answer arrives as a script message in a later frame: the receiver method runs by name.
void Game_NativeApplication_CheckUrl_String(Game_NativeApplication_t* self, ManagedString* url_, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_Invoke_String_Single(self, Text(IsWebLink(url_) ? "AnswerUrlValid" : "AnswerUrlInvalid"),
                                                        0.0f);
}

void Game_NativeApplication_OpenUrl_String(Game_NativeApplication_t* self, ManagedString* url_, const ZentuMethod*)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(zentu::gen::NotNull(self->OpenedUrls),
                                                        reinterpret_cast<ManagedObject*>(url_));
}

void Game_NativeApplication_RequestIdentifier(Game_NativeApplication_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_Invoke_String_Single(self, Text("AnswerIdentifier"), 0.0f);
}

void Game_NativeApplication_AnswerUrlValid(Game_NativeApplication_t*, const ZentuMethod*)
{
    Call_Game_NativeApplication_DeliverUrlChecked_Boolean(true);
}
void Game_NativeApplication_AnswerUrlInvalid(Game_NativeApplication_t*, const ZentuMethod*)
{
    Call_Game_NativeApplication_DeliverUrlChecked_Boolean(false);
}
void Game_NativeApplication_AnswerIdentifier(Game_NativeApplication_t* self, const ZentuMethod*)
{
    Call_Game_NativeApplication_DeliverIdentifier_String(self->Identifier);
}

void Game_NativeApplication_DeliverUrlChecked_Boolean(bool success_, const ZentuMethod*)
{
    Raise(App()->s_UrlChecked, success_);
}

void Game_NativeApplication_DeliverIdentifier_String(ManagedString* text_, const ZentuMethod*)
{
    if (App()->s_IdentifierReceived != nullptr)
        CallVirtual_Game_NativeTextHandler_Invoke_String(App()->s_IdentifierReceived, text_);
}
