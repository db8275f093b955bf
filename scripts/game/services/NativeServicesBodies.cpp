// The native-services bridge: Game.NativeGameCenter with its in-process Game Center record,
// Game.NativeApplication, Game.NativeNotifications and Game.NativeSharing, and the receivers that turn the
// native side's answers into the bridge's events.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

Game_NativeGameCenter_StaticFields* GC() { return Statics_Game_NativeGameCenter(); }
Game_NativeApplication_StaticFields* App() { return Statics_Game_NativeApplication(); }

Game_NativeResultHandler_t* CastResult(ManagedObject* o) { return Cast_Game_NativeResultHandler(o); }
Game_NativeTextHandler_t* CastText(ManagedObject* o) { return Cast_Game_NativeTextHandler(o); }
Game_NativeLocaleHandler_t* CastLocale(ManagedObject* o) { return Cast_Game_NativeLocaleHandler(o); }
Game_NativeDeviceTokenHandler_t* CastToken(ManagedObject* o) { return Cast_Game_NativeDeviceTokenHandler(o); }
Game_NativeLocalNotificationHandler_t* CastLocal(ManagedObject* o)
{
    return Cast_Game_NativeLocalNotificationHandler(o);
}
Game_NativeRemoteNotificationHandler_t* CastRemote(ManagedObject* o)
{
    return Cast_Game_NativeRemoteNotificationHandler(o);
}

// The answer of a native call reaches the receiver as a script message of the object in a later frame.
template <typename T>
void AnswerLater(T* receiver, const char* method)
{
    Call_VornaEngine_MonoBehaviour_Invoke_String_Single(receiver, Text(method), 0.0f);
}

std::string HexText(ManagedArray* bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    const uint8_t* data = ElementsOf<uint8_t>(bytes);
    for (uint32_t i = 0; i < bytes->length; ++i)
    {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
    }
    return text;
}

constexpr int32_t kPermissionTypes = 7;
constexpr int32_t kServiceA = 0;
constexpr int32_t kServiceB = 1;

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
ZENTU_DELEGATE_CTOR(Game_NativeLocaleHandler)
void Game_NativeLocaleHandler_Invoke_Game_NativeLocale(Game_NativeLocaleHandler_t* self, Game_NativeLocale_t* locale_,
                                                       const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), locale_);
}
ZENTU_DELEGATE_CTOR(Game_NativeDeviceTokenHandler)
void Game_NativeDeviceTokenHandler_Invoke_Game_NativeDeviceToken(Game_NativeDeviceTokenHandler_t* self,
                                                                 Game_NativeDeviceToken_t* token_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), token_);
}
ZENTU_DELEGATE_CTOR(Game_NativeLocalNotificationHandler)
void Game_NativeLocalNotificationHandler_Invoke_VornaEngine_LocalNotification(
    Game_NativeLocalNotificationHandler_t* self, VornaEngine_LocalNotification_t* notification_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), notification_);
}
ZENTU_DELEGATE_CTOR(Game_NativeRemoteNotificationHandler)
void Game_NativeRemoteNotificationHandler_Invoke_VornaEngine_RemoteNotification(
    Game_NativeRemoteNotificationHandler_t* self, VornaEngine_RemoteNotification_t* notification_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), notification_);
}

void Game_NativeLocale_ctor_String_String_String_String(Game_NativeLocale_t* self, ManagedString* countryCode_,
                                                        ManagedString* displayCountry_,
                                                        ManagedString* preferredLanguage_,
                                                        ManagedString* displayLanguage_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->countryCode = countryCode_;
    self->displayCountry = displayCountry_;
    self->preferredLanguage = preferredLanguage_;
    self->displayLanguage = displayLanguage_;
}

void Game_NativeDeviceToken_ctor_String(Game_NativeDeviceToken_t* self, ManagedString* text_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->text = text_;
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
    GC()->s_Host = nullptr;
    GC()->s_LocalPlayerId = Text("");
    GC()->s_LocalPlayerName = Text("");
    GC()->s_Progress = New_System_Collections_Hashtable();
    GC()->s_Scores = New_System_Collections_Hashtable();
    GC()->ShownScreen = 0;
}

void Game_NativeGameCenter_add_SignInFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                       const ZentuMethod*)
{
    GC()->s_SignInFinished = Combined<Game_NativeResultHandler_t, CastResult>(GC()->s_SignInFinished, value_);
}
void Game_NativeGameCenter_remove_SignInFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                          const ZentuMethod*)
{
    GC()->s_SignInFinished = Removed<Game_NativeResultHandler_t, CastResult>(GC()->s_SignInFinished, value_);
}
void Game_NativeGameCenter_add_PlayerLoaded_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                     const ZentuMethod*)
{
    GC()->s_PlayerLoaded = Combined<Game_NativeResultHandler_t, CastResult>(GC()->s_PlayerLoaded, value_);
}
void Game_NativeGameCenter_remove_PlayerLoaded_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                        const ZentuMethod*)
{
    GC()->s_PlayerLoaded = Removed<Game_NativeResultHandler_t, CastResult>(GC()->s_PlayerLoaded, value_);
}

// The sign-in goes once to the host's game service. Where the host has none, the platform answers at once
// with a failure; signed in, the local player's id and alias are taken from the platform's local user.
void Game_NativeGameCenter_StartGameCenter(const ZentuMethod*)
{
    if (GC()->s_Started)
        return;
    GC()->s_Started = true;
    GC()->s_Host = New_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform();
    auto* answer = New_System_Action_1_Boolean_Object_IntPtr(
        nullptr, reinterpret_cast<intptr_t>(
                     zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_NativeGameCenter_OnHostSignIn_Boolean)));
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate_VornaEngine_SocialPlatforms_SocialLocalUser_System_Action_1_Boolean(
        GC()->s_Host, Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_get_localUser(GC()->s_Host),
        answer);
}

void Game_NativeGameCenter_OnHostSignIn_Boolean(bool success_, const ZentuMethod*)
{
    Call_Game_NativeGameCenter_DeliverSignInFinished_Boolean(success_);
    if (!success_ || GC()->s_Host == nullptr)
        return;
    auto* user = reinterpret_cast<VornaEngine_SocialPlatforms_SocialUserProfile_t*>(
        Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_get_localUser(GC()->s_Host));
    Call_Game_NativeGameCenter_DeliverPlayerLoaded_Boolean_String_String(
        true, Call_VornaEngine_SocialPlatforms_SocialUserProfile_get_id(user),
        Call_VornaEngine_SocialPlatforms_SocialUserProfile_get_userName(user));
}
bool Game_NativeGameCenter_get_IsStarted(const ZentuMethod*) { return GC()->s_Started; }
ManagedString* Game_NativeGameCenter_get_LocalPlayerId(const ZentuMethod*) { return GC()->s_LocalPlayerId; }
ManagedString* Game_NativeGameCenter_get_LocalPlayerName(const ZentuMethod*) { return GC()->s_LocalPlayerName; }

void Game_NativeGameCenter_ReportScore_String_String(ManagedString* score_, ManagedString* leaderboardId_,
                                                     const ZentuMethod*)
{
    const int64_t score = Call_System_Int64_Parse_String(score_);
    System_Int64_t boxed{score};
    Call_System_Collections_Hashtable_set_Item_Object_Object(
        GC()->s_Scores, reinterpret_cast<ManagedObject*>(leaderboardId_),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int64), &boxed));
    Call_Game_NativeGameCenter_NativeReportScore_String_Int64(leaderboardId_, score);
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

void Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(ManagedString* achievementId_,
                                                                           float percent_, bool, const ZentuMethod*)
{
    System_Single_t boxed{percent_};
    Call_System_Collections_Hashtable_set_Item_Object_Object(
        GC()->s_Progress, reinterpret_cast<ManagedObject*>(achievementId_),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &boxed));
    Call_Game_NativeGameCenter_NativeReportProgress_String_Single(achievementId_, percent_);
}

void Game_NativeGameCenter_ShowAchievements(const ZentuMethod*)
{
    GC()->ShownScreen = 1;
    Call_Game_NativeGameCenter_NativeShowScreen_Int32(1);
}
void Game_NativeGameCenter_ShowLeaderboards(const ZentuMethod*)
{
    GC()->ShownScreen = 2;
    Call_Game_NativeGameCenter_NativeShowScreen_Int32(2);
}
void Game_NativeGameCenter_ResetAchievements(const ZentuMethod*)
{
    CallVirtual_System_Collections_Hashtable_Clear(GC()->s_Progress);
    Call_Game_NativeGameCenter_NativeResetAchievements();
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
    self->CountryCode = Text("");
    self->DisplayCountry = Text("");
    self->PreferredLanguage = Text("");
    self->DisplayLanguage = Text("");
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
    return PresentOrNull(App()->s_Shared);
}

void Game_NativeApplication_add_UrlChecked_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                    const ZentuMethod*)
{
    App()->s_UrlChecked = Combined<Game_NativeResultHandler_t, CastResult>(App()->s_UrlChecked, value_);
}
void Game_NativeApplication_remove_UrlChecked_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                       const ZentuMethod*)
{
    App()->s_UrlChecked = Removed<Game_NativeResultHandler_t, CastResult>(App()->s_UrlChecked, value_);
}
void Game_NativeApplication_add_IdentifierReceived_Game_NativeTextHandler(Game_NativeTextHandler_t* value_,
                                                                          const ZentuMethod*)
{
    App()->s_IdentifierReceived = Combined<Game_NativeTextHandler_t, CastText>(App()->s_IdentifierReceived, value_);
}
void Game_NativeApplication_remove_IdentifierReceived_Game_NativeTextHandler(Game_NativeTextHandler_t* value_,
                                                                             const ZentuMethod*)
{
    App()->s_IdentifierReceived = Removed<Game_NativeTextHandler_t, CastText>(App()->s_IdentifierReceived, value_);
}

void Game_NativeApplication_add_LocaleReceived_Game_NativeLocaleHandler(Game_NativeLocaleHandler_t* value_,
                                                                        const ZentuMethod*)
{
    App()->s_LocaleReceived = Combined<Game_NativeLocaleHandler_t, CastLocale>(App()->s_LocaleReceived, value_);
}
void Game_NativeApplication_remove_LocaleReceived_Game_NativeLocaleHandler(Game_NativeLocaleHandler_t* value_,
                                                                           const ZentuMethod*)
{
    App()->s_LocaleReceived = Removed<Game_NativeLocaleHandler_t, CastLocale>(App()->s_LocaleReceived, value_);
}

void Game_NativeApplication_CheckUrl_String(Game_NativeApplication_t* self, ManagedString* url_, const ZentuMethod*)
{
    AnswerLater(self, IsWebLink(url_) ? "AnswerUrlValid" : "AnswerUrlInvalid");
}

void Game_NativeApplication_OpenUrl_String(Game_NativeApplication_t* self, ManagedString* url_, const ZentuMethod*)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(zentu::gen::NotNull(self->OpenedUrls),
                                                        reinterpret_cast<ManagedObject*>(url_));
}

void Game_NativeApplication_RequestIdentifier(Game_NativeApplication_t* self, const ZentuMethod*)
{
    AnswerLater(self, "AnswerIdentifier");
}

void Game_NativeApplication_RequestLocale(Game_NativeApplication_t* self, const ZentuMethod*)
{
    AnswerLater(self, "AnswerLocale");
}

void Game_NativeApplication_AnswerLocale(Game_NativeApplication_t* self, const ZentuMethod*)
{
    Call_Game_NativeApplication_DeliverLocale_Game_NativeLocale(New_Game_NativeLocale_String_String_String_String(
        self->CountryCode, self->DisplayCountry, self->PreferredLanguage, self->DisplayLanguage));
}

void Game_NativeApplication_DeliverLocale_Game_NativeLocale(Game_NativeLocale_t* locale_, const ZentuMethod*)
{
    if (App()->s_LocaleReceived != nullptr)
        CallVirtual_Game_NativeLocaleHandler_Invoke_Game_NativeLocale(App()->s_LocaleReceived, locale_);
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

// ---- Game.NativeNotifications ----

namespace
{
Game_NativeNotifications_StaticFields* NativeServicesNotes() { return Statics_Game_NativeNotifications(); }
} // namespace

void Game_NativeNotifications_ctor(Game_NativeNotifications_t* self, const ZentuMethod*)
{
    self->m_LocalSeen = 0;
    self->m_TokenSeen = false;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Local notifications received before the object existed are not passed on; remote ones still listed are.
void Game_NativeNotifications_Awake(Game_NativeNotifications_t* self, const ZentuMethod*)
{
    NativeServicesNotes()->s_Shared = self;
    self->m_LocalSeen = Call_VornaEngine_NotificationServices_get_localNotificationCount();
}

void Game_NativeNotifications_OnDestroy(Game_NativeNotifications_t* self, const ZentuMethod*)
{
    if (NativeServicesNotes()->s_Shared == self)
        NativeServicesNotes()->s_Shared = nullptr;
}

Game_NativeNotifications_t* Game_NativeNotifications_get_Shared(const ZentuMethod*)
{
    return PresentOrNull(NativeServicesNotes()->s_Shared);
}

// Local notifications stay listed for the process: those past the count seen are new. Remote ones are
// cleared once passed on, so every one listed is new. A notification object is the handlers' during their call only: its native copy is freed
// after it. A token is passed on once, when it first arrives.
void Game_NativeNotifications_Update(Game_NativeNotifications_t* self, const ZentuMethod*)
{
    const int32_t localCount = Call_VornaEngine_NotificationServices_get_localNotificationCount();
    while (self->m_LocalSeen < localCount)
    {
        VornaEngine_LocalNotification_t* notification =
            Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(self->m_LocalSeen++);
        if (NativeServicesNotes()->s_LocalReceived != nullptr)
            CallVirtual_Game_NativeLocalNotificationHandler_Invoke_VornaEngine_LocalNotification(
                NativeServicesNotes()->s_LocalReceived, notification);
        Call_VornaEngine_LocalNotification_Destroy(notification);
    }
    const int32_t remoteCount = Call_VornaEngine_NotificationServices_get_remoteNotificationCount();
    for (int32_t i = 0; i < remoteCount; ++i)
    {
        VornaEngine_RemoteNotification_t* notification =
            Call_VornaEngine_NotificationServices_GetRemoteNotification_Int32(i);
        if (NativeServicesNotes()->s_RemoteReceived != nullptr)
            CallVirtual_Game_NativeRemoteNotificationHandler_Invoke_VornaEngine_RemoteNotification(
                NativeServicesNotes()->s_RemoteReceived, notification);
        Call_VornaEngine_RemoteNotification_Destroy(notification);
    }
    if (remoteCount > 0)
        Call_VornaEngine_NotificationServices_ClearRemoteNotifications();
    if (!self->m_TokenSeen)
    {
        ManagedArray* token = Call_VornaEngine_NotificationServices_get_deviceToken();
        if (token != nullptr && token->length > 0)
        {
            self->m_TokenSeen = true;
            if (NativeServicesNotes()->s_TokenReceived != nullptr)
                CallVirtual_Game_NativeDeviceTokenHandler_Invoke_Game_NativeDeviceToken(
                    NativeServicesNotes()->s_TokenReceived, New_Game_NativeDeviceToken_String(Text(HexText(token))));
        }
    }
}

void Game_NativeNotifications_add_LocalNotificationReceived_Game_NativeLocalNotificationHandler(
    Game_NativeLocalNotificationHandler_t* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_LocalReceived =
        Combined<Game_NativeLocalNotificationHandler_t, CastLocal>(NativeServicesNotes()->s_LocalReceived, value_);
}
void Game_NativeNotifications_remove_LocalNotificationReceived_Game_NativeLocalNotificationHandler(
    Game_NativeLocalNotificationHandler_t* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_LocalReceived =
        Removed<Game_NativeLocalNotificationHandler_t, CastLocal>(NativeServicesNotes()->s_LocalReceived, value_);
}
void Game_NativeNotifications_add_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(
    Game_NativeRemoteNotificationHandler_t* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_RemoteReceived =
        Combined<Game_NativeRemoteNotificationHandler_t, CastRemote>(NativeServicesNotes()->s_RemoteReceived, value_);
}
void Game_NativeNotifications_remove_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(
    Game_NativeRemoteNotificationHandler_t* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_RemoteReceived =
        Removed<Game_NativeRemoteNotificationHandler_t, CastRemote>(NativeServicesNotes()->s_RemoteReceived, value_);
}
void Game_NativeNotifications_add_DeviceTokenReceived_Game_NativeDeviceTokenHandler(
    Game_NativeDeviceTokenHandler_t* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_TokenReceived =
        Combined<Game_NativeDeviceTokenHandler_t, CastToken>(NativeServicesNotes()->s_TokenReceived, value_);
}
void Game_NativeNotifications_remove_DeviceTokenReceived_Game_NativeDeviceTokenHandler(
    Game_NativeDeviceTokenHandler_t* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_TokenReceived =
        Removed<Game_NativeDeviceTokenHandler_t, CastToken>(NativeServicesNotes()->s_TokenReceived, value_);
}
void Game_NativeNotifications_add_NotificationScheduled_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                                 const ZentuMethod*)
{
    NativeServicesNotes()->s_Scheduled =
        Combined<Game_NativeResultHandler_t, CastResult>(NativeServicesNotes()->s_Scheduled, value_);
}
void Game_NativeNotifications_remove_NotificationScheduled_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                                    const ZentuMethod*)
{
    NativeServicesNotes()->s_Scheduled =
        Removed<Game_NativeResultHandler_t, CastResult>(NativeServicesNotes()->s_Scheduled, value_);
}

void Game_NativeNotifications_RequestPermission(Game_NativeNotifications_t*, const ZentuMethod*)
{
    Call_Game_NativeNotifications_NativeRequestPermission_Int32(kPermissionTypes);
}

void Game_NativeNotifications_RegisterForRemoteNotifications_Int32(Game_NativeNotifications_t*, int32_t types_,
                                                                   const ZentuMethod*)
{
    Call_VornaEngine_NotificationServices_RegisterForRemoteNotificationTypes_VornaEngine_RemoteNotificationType(types_);
}

void Game_NativeNotifications_CancelAllLocalNotifications(Game_NativeNotifications_t*, const ZentuMethod*)
{
    Call_Game_NativeNotifications_NativeCancelAllLocalNotifications();
}

void Game_NativeNotifications_SetBadgeNumber_Int32(Game_NativeNotifications_t*, int32_t number_, const ZentuMethod*)
{
    Call_Game_NativeNotifications_NativeSetBadgeNumber_Int32(number_);
}

void Game_NativeNotifications_ScheduleLocalNotification_String_System_DateTime_String_Boolean_Int32_String_String(
    Game_NativeNotifications_t* self, ManagedString* id_, System_DateTime_t fireDate_, ManagedString* message_,
    bool sound_, int32_t badgeNumber_, ManagedString* data_, ManagedString* soundName_, const ZentuMethod*)
{
    const bool scheduled =
        Call_Game_NativeNotifications_NativeScheduleLocalNotification_String_Int64_String_Boolean_Int32_String_String(
            id_, Call_System_DateTime_get_Ticks(&fireDate_), message_, sound_, badgeNumber_, data_, soundName_);
    AnswerLater(self, scheduled ? "AnswerScheduled" : "AnswerScheduleFailed");
}

void Game_NativeNotifications_AnswerScheduled(Game_NativeNotifications_t*, const ZentuMethod*)
{
    Call_Game_NativeNotifications_DeliverScheduled_Boolean(true);
}
void Game_NativeNotifications_AnswerScheduleFailed(Game_NativeNotifications_t*, const ZentuMethod*)
{
    Call_Game_NativeNotifications_DeliverScheduled_Boolean(false);
}
void Game_NativeNotifications_DeliverScheduled_Boolean(bool success_, const ZentuMethod*)
{
    Raise(NativeServicesNotes()->s_Scheduled, success_);
}

// ---- Game.NativeSharing ----

namespace
{
Game_NativeSharing_StaticFields* Sharing() { return Statics_Game_NativeSharing(); }

void Post(Game_NativeSharing_t* self, int32_t service, ManagedString* text, ManagedString* link, ManagedString* picture)
{
    const bool posted = Call_Game_NativeSharing_NativePost_Int32_String_String_String(service, text, link, picture);
    // Each service answers through its own event.
    if (service == kServiceB)
        AnswerLater(self, posted ? "AnswerPostedB" : "AnswerPostFailedB");
    else
        AnswerLater(self, posted ? "AnswerPosted" : "AnswerPostFailed");
}
} // namespace

void Game_NativeSharing_ctor(Game_NativeSharing_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_NativeSharing_Awake(Game_NativeSharing_t* self, const ZentuMethod*) { Sharing()->s_Shared = self; }
void Game_NativeSharing_OnDestroy(Game_NativeSharing_t* self, const ZentuMethod*)
{
    if (Sharing()->s_Shared == self)
        Sharing()->s_Shared = nullptr;
}
Game_NativeSharing_t* Game_NativeSharing_get_Shared(const ZentuMethod*) { return PresentOrNull(Sharing()->s_Shared); }

void Game_NativeSharing_add_PostFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                  const ZentuMethod*)
{
    Sharing()->s_PostFinished = Combined<Game_NativeResultHandler_t, CastResult>(Sharing()->s_PostFinished, value_);
}
void Game_NativeSharing_remove_PostFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                     const ZentuMethod*)
{
    Sharing()->s_PostFinished = Removed<Game_NativeResultHandler_t, CastResult>(Sharing()->s_PostFinished, value_);
}

void Game_NativeSharing_add_PostBFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                   const ZentuMethod*)
{
    Sharing()->s_PostBFinished = Combined<Game_NativeResultHandler_t, CastResult>(Sharing()->s_PostBFinished, value_);
}
void Game_NativeSharing_remove_PostBFinished_Game_NativeResultHandler(Game_NativeResultHandler_t* value_,
                                                                      const ZentuMethod*)
{
    Sharing()->s_PostBFinished = Removed<Game_NativeResultHandler_t, CastResult>(Sharing()->s_PostBFinished, value_);
}

void Game_NativeSharing_PostToServiceA_String_String_String(Game_NativeSharing_t* self, ManagedString* text_,
                                                            ManagedString* link_, ManagedString* picture_,
                                                            const ZentuMethod*)
{
    Post(self, kServiceA, text_, link_, picture_);
}
void Game_NativeSharing_PostToServiceB_String_String_String(Game_NativeSharing_t* self, ManagedString* text_,
                                                            ManagedString* link_, ManagedString* picture_,
                                                            const ZentuMethod*)
{
    Post(self, kServiceB, text_, link_, picture_);
}
void Game_NativeSharing_ShareTextWithPicture_String_String(Game_NativeSharing_t*, ManagedString* text_,
                                                           ManagedString* picture_, const ZentuMethod*)
{
    Call_Game_NativeSharing_NativeShare_String_String(text_, picture_);
}
void Game_NativeSharing_ShowMessageBox_String_String(Game_NativeSharing_t*, ManagedString* title_, ManagedString* text_,
                                                     const ZentuMethod*)
{
    Call_Game_NativeSharing_NativeShowMessageBox_String_String(title_, text_);
}

void Game_NativeSharing_AnswerPosted(Game_NativeSharing_t*, const ZentuMethod*)
{
    Call_Game_NativeSharing_DeliverPostFinished_Boolean(true);
}
void Game_NativeSharing_AnswerPostFailed(Game_NativeSharing_t*, const ZentuMethod*)
{
    Call_Game_NativeSharing_DeliverPostFinished_Boolean(false);
}
void Game_NativeSharing_DeliverPostFinished_Boolean(bool success_, const ZentuMethod*)
{
    Raise(Sharing()->s_PostFinished, success_);
}
void Game_NativeSharing_AnswerPostedB(Game_NativeSharing_t*, const ZentuMethod*)
{
    Call_Game_NativeSharing_DeliverPostBFinished_Boolean(true);
}
void Game_NativeSharing_AnswerPostFailedB(Game_NativeSharing_t*, const ZentuMethod*)
{
    Call_Game_NativeSharing_DeliverPostBFinished_Boolean(false);
}
void Game_NativeSharing_DeliverPostBFinished_Boolean(bool success_, const ZentuMethod*)
{
    Raise(Sharing()->s_PostBFinished, success_);
}

// ---- Game.NativeAnswerLog ----

namespace
{

void Keep(Game_NativeAnswerLog_t* self, std::initializer_list<ManagedString*> parts)
{
    CallVirtual_System_Collections_ArrayList_Add_Object(zentu::gen::NotNull(self->entries),
                                                        reinterpret_cast<ManagedObject*>(Concat(parts)));
}
ManagedObject* Target(Game_NativeAnswerLog_t* self) { return reinterpret_cast<ManagedObject*>(self); }

// Adds (attach) or removes every handler of the log; a delegate equal to the attached one removes it.
void Attach(Game_NativeAnswerLog_t* self, bool attach)
{
    using namespace zentu::gen;
    Game_NativeResultHandler_t* result = New_Game_NativeResultHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnResult_Game_NativeResult));
    Game_NativeLocaleHandler_t* locale = New_Game_NativeLocaleHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnLocale_Game_NativeLocale));
    Game_NativeDeviceTokenHandler_t* token = New_Game_NativeDeviceTokenHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnToken_Game_NativeDeviceToken));
    Game_NativeLocalNotificationHandler_t* local = New_Game_NativeLocalNotificationHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnLocalNotification_VornaEngine_LocalNotification));
    Game_NativeRemoteNotificationHandler_t* remote = New_Game_NativeRemoteNotificationHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnRemoteNotification_VornaEngine_RemoteNotification));
    if (attach)
    {
        Call_Game_NativeApplication_add_UrlChecked_Game_NativeResultHandler(result);
        Call_Game_NativeApplication_add_LocaleReceived_Game_NativeLocaleHandler(locale);
        Call_Game_NativeNotifications_add_NotificationScheduled_Game_NativeResultHandler(result);
        Call_Game_NativeNotifications_add_DeviceTokenReceived_Game_NativeDeviceTokenHandler(token);
        Call_Game_NativeNotifications_add_LocalNotificationReceived_Game_NativeLocalNotificationHandler(local);
        Call_Game_NativeNotifications_add_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(remote);
        Call_Game_NativeSharing_add_PostFinished_Game_NativeResultHandler(result);
        Call_Game_NativeSharing_add_PostBFinished_Game_NativeResultHandler(result);
        return;
    }
    Call_Game_NativeApplication_remove_UrlChecked_Game_NativeResultHandler(result);
    Call_Game_NativeApplication_remove_LocaleReceived_Game_NativeLocaleHandler(locale);
    Call_Game_NativeNotifications_remove_NotificationScheduled_Game_NativeResultHandler(result);
    Call_Game_NativeNotifications_remove_DeviceTokenReceived_Game_NativeDeviceTokenHandler(token);
    Call_Game_NativeNotifications_remove_LocalNotificationReceived_Game_NativeLocalNotificationHandler(local);
    Call_Game_NativeNotifications_remove_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(remote);
    Call_Game_NativeSharing_remove_PostFinished_Game_NativeResultHandler(result);
    Call_Game_NativeSharing_remove_PostBFinished_Game_NativeResultHandler(result);
}

} // namespace

void Game_NativeAnswerLog_ctor(Game_NativeAnswerLog_t* self, const ZentuMethod*)
{
    self->entries = New_System_Collections_ArrayList();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_NativeAnswerLog_Listen(Game_NativeAnswerLog_t* self, const ZentuMethod*) { Attach(self, true); }
void Game_NativeAnswerLog_Stop(Game_NativeAnswerLog_t* self, const ZentuMethod*) { Attach(self, false); }

void Game_NativeAnswerLog_OnResult_Game_NativeResult(Game_NativeAnswerLog_t* self, Game_NativeResult_t* result_,
                                                     const ZentuMethod*)
{
    Keep(self, {Text("result:"), Text(zentu::gen::NotNull(result_)->success ? "True" : "False")});
}

void Game_NativeAnswerLog_OnLocale_Game_NativeLocale(Game_NativeAnswerLog_t* self, Game_NativeLocale_t* locale_,
                                                     const ZentuMethod*)
{
    zentu::gen::NotNull(locale_);
    Keep(self, {Text("locale:"), locale_->countryCode, Text("|"), locale_->displayCountry, Text("|"),
                locale_->preferredLanguage, Text("|"), locale_->displayLanguage});
}

void Game_NativeAnswerLog_OnToken_Game_NativeDeviceToken(Game_NativeAnswerLog_t* self, Game_NativeDeviceToken_t* token_,
                                                         const ZentuMethod*)
{
    Keep(self, {Text("token:"), zentu::gen::NotNull(token_)->text});
}

void Game_NativeAnswerLog_OnLocalNotification_VornaEngine_LocalNotification(
    Game_NativeAnswerLog_t* self, VornaEngine_LocalNotification_t* notification_, const ZentuMethod*)
{
    Keep(self, {Text("local:"), Call_VornaEngine_LocalNotification_get_alertBody(zentu::gen::NotNull(notification_))});
}

void Game_NativeAnswerLog_OnRemoteNotification_VornaEngine_RemoteNotification(
    Game_NativeAnswerLog_t* self, VornaEngine_RemoteNotification_t* notification_, const ZentuMethod*)
{
    Keep(self,
         {Text("remote:"), Call_VornaEngine_RemoteNotification_get_alertBody(zentu::gen::NotNull(notification_))});
}

int32_t Game_NativeNotifications_NextNotificationId(const ZentuMethod*)
{
    return ++Statics_Game_NativeNotifications()->s_LastNotificationId;
}
