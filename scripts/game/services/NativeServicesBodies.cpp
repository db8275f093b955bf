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

// Bridges game code to platform services: requests go down through native calls or are recorded
// here, and answers come back as events kept in static handler chains. A request that has an
// answer schedules an Answer method by name, which runs later and calls a Deliver method to raise
// the event. Game Center differs: its sign-in answers through a callback, and its scores and
// progress are kept in tables. Notifications are polled in Update. The application, notification
// and sharing components each register themselves as a shared instance, and an answer log can
// subscribe to many of the events.
Game_NativeGameCenter_StaticFields* GC() { return Statics_Game_NativeGameCenter(); }
Game_NativeApplication_StaticFields* App() { return Statics_Game_NativeApplication(); }

// These casts are template arguments for Combined and Removed, which work on delegates in general;
// each gives the resulting chain its own handler type again.
Game::NativeResultHandler* CastResult(ManagedObject* o) { return Cast_Game_NativeResultHandler(o); }
Game::NativeTextHandler* CastText(ManagedObject* o) { return Cast_Game_NativeTextHandler(o); }
Game::NativeLocaleHandler* CastLocale(ManagedObject* o) { return Cast_Game_NativeLocaleHandler(o); }
Game::NativeDeviceTokenHandler* CastToken(ManagedObject* o) { return Cast_Game_NativeDeviceTokenHandler(o); }
Game::NativeLocalNotificationHandler* CastLocal(ManagedObject* o)
{
    return Cast_Game_NativeLocalNotificationHandler(o);
}
Game::NativeRemoteNotificationHandler* CastRemote(ManagedObject* o)
{
    return Cast_Game_NativeRemoteNotificationHandler(o);
}

// The answer of a native call reaches the receiver as a script message of the object in a later frame.
template <typename T>
void AnswerLater(T* receiver, const char* method)
{
    // The method is found by its text, so renaming an Answer method without its string here breaks
    // the answer with no compile error. No argument can travel this way, which is why an outcome
    // is carried by the choice of method.
    receiver->Invoke(Text(method), 0.0f);
}

// Writes two lower-case digits per byte, high half first: 175 gives 10 and 15, so "af", and 10
// gives "0a". The leading zero is kept, so the text is always twice as long as the bytes. The
// array must not be null; Update checks that before calling.
std::string HexText(ManagedArray* bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // Read as unsigned, so the shift by four gives 0 to 15 and stays inside the digit table even
    // for bytes of 128 and more.
    const uint8_t* data = ElementsOf<uint8_t>(bytes);
    for (uint32_t i = 0; i < bytes->length; ++i)
    {
        text += kDigits[data[i] >> 4];
        text += kDigits[data[i] & 15];
    }
    return text;
}

constexpr int32_t kPermissionTypes = 7;
// Handed to NativePost as they are; Post also uses the number to choose which event gets the
// answer.
constexpr int32_t kServiceA = 0;
constexpr int32_t kServiceB = 1;

// Handlers may detach themselves while they run: the chain read before the call is the one invoked.
void Raise(Game::NativeResultHandler* handlers, bool success)
{
    // Without handlers no result object is made. With several, all of them receive the same one.
    if (handlers != nullptr)
        handlers->Invoke(New_Game_NativeResult_Boolean(success));
}

bool IsWebLink(ManagedString* url)
{
    const std::string text = Utf8(url);
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

} // namespace

// The bridge's delegates: the class library's constructor and chain call (oldest handler first).
ZENTU_DELEGATE_CTOR(Game_NativeResultHandler)
void Game_NativeResultHandler_Invoke_Game_NativeResult(Game::NativeResultHandler* self, Game::NativeResult* result_,
                                                       const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), result_);
}
ZENTU_DELEGATE_CTOR(Game_NativeTextHandler)
void Game_NativeTextHandler_Invoke_String(Game::NativeTextHandler* self, ManagedString* text_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), text_);
}
ZENTU_DELEGATE_CTOR(Game_NativeLocaleHandler)
void Game_NativeLocaleHandler_Invoke_Game_NativeLocale(Game::NativeLocaleHandler* self, Game::NativeLocale* locale_,
                                                       const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), locale_);
}
ZENTU_DELEGATE_CTOR(Game_NativeDeviceTokenHandler)
void Game_NativeDeviceTokenHandler_Invoke_Game_NativeDeviceToken(Game::NativeDeviceTokenHandler* self,
                                                                 Game::NativeDeviceToken* token_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), token_);
}
ZENTU_DELEGATE_CTOR(Game_NativeLocalNotificationHandler)
void Game_NativeLocalNotificationHandler_Invoke_VornaEngine_LocalNotification(
    Game::NativeLocalNotificationHandler* self, VornaEngine::LocalNotification* notification_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), notification_);
}
ZENTU_DELEGATE_CTOR(Game_NativeRemoteNotificationHandler)
void Game_NativeRemoteNotificationHandler_Invoke_VornaEngine_RemoteNotification(
    Game::NativeRemoteNotificationHandler* self, VornaEngine::RemoteNotification* notification_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), notification_);
}

// All four arguments are strings, so a swapped pair compiles unnoticed. The order is country code,
// country name, preferred language, language name, the same in which AnswerLocale passes them.
void Game_NativeLocale_ctor_String_String_String_String(Game::NativeLocale* self, ManagedString* countryCode_,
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

void Game_NativeDeviceToken_ctor_String(Game::NativeDeviceToken* self, ManagedString* text_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->text = text_;
}

void Game_NativeResult_ctor_Boolean(Game::NativeResult* self, bool success_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->success = success_;
}

void Game_NativeGameCenter_cctor(const ZentuMethod*)
{
    GC()->s_SignInFinished = nullptr;
    GC()->s_PlayerLoaded = nullptr;
    // Set once by StartGameCenter and never put back to false by the methods here, so there is one
    // sign-in per process.
    GC()->s_Started = false;
    GC()->s_Host = nullptr;
    GC()->s_LocalPlayerId = Text("");
    GC()->s_LocalPlayerName = Text("");
    // Both tables must exist before a score or a progress value is reported or asked for, since
    // the methods below use them without a null check.
    GC()->s_Progress = New_System_Collections_Hashtable();
    GC()->s_Scores = New_System_Collections_Hashtable();
    // 0 stands for no screen shown yet; ShowAchievements sets 1 and ShowLeaderboards 2.
    GC()->ShownScreen = 0;
}

void Game_NativeGameCenter_add_SignInFinished_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                       const ZentuMethod*)
{
    // Combining yields a chain that must be stored back; without the assignment the new handler
    // would be lost. The other add methods work in the same way.
    GC()->s_SignInFinished = Combined<Game::NativeResultHandler, CastResult>(GC()->s_SignInFinished, value_);
}
void Game_NativeGameCenter_remove_SignInFinished_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                          const ZentuMethod*)
{
    // Takes off a handler with the same target and method, so the caller may pass a newly made
    // delegate and need not keep the first one.
    GC()->s_SignInFinished = Removed<Game::NativeResultHandler, CastResult>(GC()->s_SignInFinished, value_);
}
void Game_NativeGameCenter_add_PlayerLoaded_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                     const ZentuMethod*)
{
    GC()->s_PlayerLoaded = Combined<Game::NativeResultHandler, CastResult>(GC()->s_PlayerLoaded, value_);
}
void Game_NativeGameCenter_remove_PlayerLoaded_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                        const ZentuMethod*)
{
    GC()->s_PlayerLoaded = Removed<Game::NativeResultHandler, CastResult>(GC()->s_PlayerLoaded, value_);
}

// The sign-in goes once to the host's game service. Where the host has none, the platform answers at once
// with a failure; signed in, the local player's id and alias are taken from the platform's local user.
void Game_NativeGameCenter_StartGameCenter(const ZentuMethod*)
{
    if (GC()->s_Started)
        return;
    // Set before the sign-in goes out, because the answer can come during the call: a handler that
    // starts Game Center again then returns at the check above. A failed sign-in leaves it set, so
    // it is not tried again.
    GC()->s_Started = true;
    // Stored before Authenticate, since OnHostSignIn reads the host from here and may run before
    // Authenticate returns.
    GC()->s_Host = New_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform();
    // The target is null because OnHostSignIn is static.
    auto* answer = New_System_Action_1_Boolean_Object_IntPtr(
        nullptr, reinterpret_cast<intptr_t>(
                     zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_NativeGameCenter_OnHostSignIn_Boolean)));
    GC()->s_Host->Authenticate(GC()->s_Host->localUser(), answer);
}

void Game_NativeGameCenter_OnHostSignIn_Boolean(bool success_, const ZentuMethod*)
{
    // SignInFinished is raised for either outcome and always before PlayerLoaded. After a failure
    // PlayerLoaded is not raised at all.
    Game::NativeGameCenter::DeliverSignInFinished(success_);
    if (!success_ || GC()->s_Host == nullptr)
        return;
    auto* user = zentu::gen::Upcast<VornaEngine::SocialPlatforms::SocialUserProfile>(GC()->s_Host->localUser());
    Game::NativeGameCenter::DeliverPlayerLoaded(true, user->id(), user->userName());
}
// True from the moment the sign-in is requested, so it does not tell whether the player is signed
// in.
bool Game_NativeGameCenter_get_IsStarted(const ZentuMethod*) { return GC()->s_Started; }
ManagedString* Game_NativeGameCenter_get_LocalPlayerId(const ZentuMethod*) { return GC()->s_LocalPlayerId; }
ManagedString* Game_NativeGameCenter_get_LocalPlayerName(const ZentuMethod*) { return GC()->s_LocalPlayerName; }

void Game_NativeGameCenter_ReportScore_String_String(ManagedString* score_, ManagedString* leaderboardId_,
                                                     const ZentuMethod*)
{
    // Parsed before anything is stored: a text that is not a whole number raises here, and neither
    // the table nor the native side sees it.
    const int64_t score = Call_System_Int64_Parse_String(score_);
    System::Int64 boxed{score};
    // The table holds objects, so the number is boxed. A later report for the same leaderboard
    // replaces the earlier one, even when it is lower: 500 and then 300 leaves 300.
    Call_System_Collections_Hashtable_set_Item_Object_Object(
        GC()->s_Scores, zentu::gen::Upcast<ManagedObject>(leaderboardId_),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int64), &boxed));
    Game::NativeGameCenter::NativeReportScore(leaderboardId_, score);
}

int64_t Game_NativeGameCenter_GetReportedScore_String(ManagedString* leaderboardId_, const ZentuMethod*)
{
    ManagedObject* stored = Call_System_Collections_Hashtable_get_Item_Object(
        GC()->s_Scores, zentu::gen::Upcast<ManagedObject>(leaderboardId_));
    // 0 stands for a leaderboard without a report, so a reported score of 0 looks the same.
    // Unboxing must read the same 64-bit type that ReportScore boxed.
    return stored == nullptr ? 0 : *static_cast<int64_t*>(zentu::vm::ZentuUnbox(stored));
}

float Game_NativeGameCenter_GetAchievementProgress_String(ManagedString* achievementId_, const ZentuMethod*)
{
    ManagedObject* stored = Call_System_Collections_Hashtable_get_Item_Object(
        GC()->s_Progress, zentu::gen::Upcast<ManagedObject>(achievementId_));
    // As with scores, an achievement that was never reported reads as 0. The type read must stay
    // the single-precision one that SubmitAchievementProgress stores.
    return stored == nullptr ? 0.0f : *static_cast<float*>(zentu::vm::ZentuUnbox(stored));
}

// The unnamed flag is not used. The percentage is stored and passed on as given, without clamping,
// and a lower value replaces a higher one.
void Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(ManagedString* achievementId_,
                                                                           float percent_, bool, const ZentuMethod*)
{
    System::Single boxed{percent_};
    Call_System_Collections_Hashtable_set_Item_Object_Object(
        GC()->s_Progress, zentu::gen::Upcast<ManagedObject>(achievementId_),
        zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Single), &boxed));
    Game::NativeGameCenter::NativeReportProgress(achievementId_, percent_);
}

void Game_NativeGameCenter_ShowAchievements(const ZentuMethod*)
{
    GC()->ShownScreen = 1;
    Game::NativeGameCenter::NativeShowScreen(1);
}
void Game_NativeGameCenter_ShowLeaderboards(const ZentuMethod*)
{
    GC()->ShownScreen = 2;
    Game::NativeGameCenter::NativeShowScreen(2);
}
void Game_NativeGameCenter_ResetAchievements(const ZentuMethod*)
{
    // Only achievement progress is emptied; reported scores stay in their own table.
    GC()->s_Progress->Clear();
    Game::NativeGameCenter::NativeResetAchievements();
}

void Game_NativeGameCenter_DeliverSignInFinished_Boolean(bool success_, const ZentuMethod*)
{
    Raise(GC()->s_SignInFinished, success_);
}

void Game_NativeGameCenter_DeliverPlayerLoaded_Boolean_String_String(bool success_, ManagedString* playerId_,
                                                                     ManagedString* playerName_, const ZentuMethod*)
{
    // The player is stored before the event is raised, so a handler that reads LocalPlayerId or
    // LocalPlayerName gets the new values. A failure keeps the earlier player but still raises the
    // event.
    if (success_)
    {
        // Null is kept as an empty text, so readers of the two properties do not receive null from
        // here.
        GC()->s_LocalPlayerId = playerId_ != nullptr ? playerId_ : Text("");
        GC()->s_LocalPlayerName = playerName_ != nullptr ? playerName_ : Text("");
    }
    Raise(GC()->s_PlayerLoaded, success_);
}

// The texts start empty and are what the identifier and locale answers send out, so a request made
// before they are filled is answered with empty texts.
void Game_NativeApplication_ctor(Game::NativeApplication* self, const ZentuMethod*)
{
    self->OpenedUrls = New_System_Collections_ArrayList();
    self->Identifier = Text("");
    self->CountryCode = Text("");
    self->DisplayCountry = Text("");
    self->PreferredLanguage = Text("");
    self->DisplayLanguage = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// The newest instance to wake takes over as the shared one.
void Game_NativeApplication_Awake(Game::NativeApplication* self, const ZentuMethod*) { App()->s_Shared = self; }
void Game_NativeApplication_OnDestroy(Game::NativeApplication* self, const ZentuMethod*)
{
    // Cleared only by the instance that is still registered. Otherwise an old object destroyed
    // after its replacement woke would take the replacement away.
    if (App()->s_Shared == self)
        App()->s_Shared = nullptr;
}

Game::NativeApplication* Game_NativeApplication_get_Shared(const ZentuMethod*)
{
    return PresentOrNull(App()->s_Shared);
}

void Game_NativeApplication_add_UrlChecked_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                    const ZentuMethod*)
{
    App()->s_UrlChecked = Combined<Game::NativeResultHandler, CastResult>(App()->s_UrlChecked, value_);
}
void Game_NativeApplication_remove_UrlChecked_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                       const ZentuMethod*)
{
    App()->s_UrlChecked = Removed<Game::NativeResultHandler, CastResult>(App()->s_UrlChecked, value_);
}
void Game_NativeApplication_add_IdentifierReceived_Game_NativeTextHandler(Game::NativeTextHandler* value_,
                                                                          const ZentuMethod*)
{
    App()->s_IdentifierReceived = Combined<Game::NativeTextHandler, CastText>(App()->s_IdentifierReceived, value_);
}
void Game_NativeApplication_remove_IdentifierReceived_Game_NativeTextHandler(Game::NativeTextHandler* value_,
                                                                             const ZentuMethod*)
{
    App()->s_IdentifierReceived = Removed<Game::NativeTextHandler, CastText>(App()->s_IdentifierReceived, value_);
}

void Game_NativeApplication_add_LocaleReceived_Game_NativeLocaleHandler(Game::NativeLocaleHandler* value_,
                                                                        const ZentuMethod*)
{
    App()->s_LocaleReceived = Combined<Game::NativeLocaleHandler, CastLocale>(App()->s_LocaleReceived, value_);
}
void Game_NativeApplication_remove_LocaleReceived_Game_NativeLocaleHandler(Game::NativeLocaleHandler* value_,
                                                                           const ZentuMethod*)
{
    App()->s_LocaleReceived = Removed<Game::NativeLocaleHandler, CastLocale>(App()->s_LocaleReceived, value_);
}

// The address is judged now, but the answer comes later and carries only success or failure. A
// caller with several checks under way cannot tell from the event which address it belongs to.
void Game_NativeApplication_CheckUrl_String(Game::NativeApplication* self, ManagedString* url_, const ZentuMethod*)
{
    AnswerLater(self, IsWebLink(url_) ? "AnswerUrlValid" : "AnswerUrlInvalid");
}

// The address is appended to OpenedUrls and nothing else happens: no check of its form, no browser
// and no event.
void Game_NativeApplication_OpenUrl_String(Game::NativeApplication* self, ManagedString* url_, const ZentuMethod*)
{
    zentu::gen::NotNull(self->OpenedUrls)->Add(zentu::gen::Upcast<ManagedObject>(url_));
}

// Only the request is scheduled here; Identifier is read when the answer runs, so a value set in
// between is the one delivered.
void Game_NativeApplication_RequestIdentifier(Game::NativeApplication* self, const ZentuMethod*)
{
    AnswerLater(self, "AnswerIdentifier");
}

void Game_NativeApplication_RequestLocale(Game::NativeApplication* self, const ZentuMethod*)
{
    AnswerLater(self, "AnswerLocale");
}

void Game_NativeApplication_AnswerLocale(Game::NativeApplication* self, const ZentuMethod*)
{
    // The four fields are read at this point and not when the locale was requested. One object is
    // built and shared by all handlers in the chain.
    Game::NativeApplication::DeliverLocale(New_Game_NativeLocale_String_String_String_String(
        self->CountryCode, self->DisplayCountry, self->PreferredLanguage, self->DisplayLanguage));
}

void Game_NativeApplication_DeliverLocale_Game_NativeLocale(Game::NativeLocale* locale_, const ZentuMethod*)
{
    // With no handler attached the answer is dropped; it is not kept for one that subscribes
    // later.
    if (App()->s_LocaleReceived != nullptr)
        App()->s_LocaleReceived->Invoke(locale_);
}

// Success and failure need a method each, because the scheduled call that leads here cannot pass a
// value.
void Game_NativeApplication_AnswerUrlValid(Game::NativeApplication*, const ZentuMethod*)
{
    Game::NativeApplication::DeliverUrlChecked(true);
}
void Game_NativeApplication_AnswerUrlInvalid(Game::NativeApplication*, const ZentuMethod*)
{
    Game::NativeApplication::DeliverUrlChecked(false);
}
void Game_NativeApplication_AnswerIdentifier(Game::NativeApplication* self, const ZentuMethod*)
{
    Game::NativeApplication::DeliverIdentifier(self->Identifier);
}

void Game_NativeApplication_DeliverUrlChecked_Boolean(bool success_, const ZentuMethod*)
{
    Raise(App()->s_UrlChecked, success_);
}

void Game_NativeApplication_DeliverIdentifier_String(ManagedString* text_, const ZentuMethod*)
{
    if (App()->s_IdentifierReceived != nullptr)
        App()->s_IdentifierReceived->Invoke(text_);
}

// ---- Game.NativeNotifications ----

namespace
{
Game_NativeNotifications_StaticFields* NativeServicesNotes() { return Statics_Game_NativeNotifications(); }
} // namespace

void Game_NativeNotifications_ctor(Game::NativeNotifications* self, const ZentuMethod*)
{
    self->m_LocalSeen = 0;
    self->m_TokenSeen = false;
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Local notifications received before the object existed are not passed on; remote ones still listed are.
void Game_NativeNotifications_Awake(Game::NativeNotifications* self, const ZentuMethod*)
{
    NativeServicesNotes()->s_Shared = self;
    // Starting from the present count makes Update skip what is already listed. With three listed
    // on waking, the first one passed on is at index 3.
    self->m_LocalSeen = VornaEngine::NotificationServices::localNotificationCount();
}

void Game_NativeNotifications_OnDestroy(Game::NativeNotifications* self, const ZentuMethod*)
{
    // Same rule as for the application object: only the registered instance may clear the entry.
    if (NativeServicesNotes()->s_Shared == self)
        NativeServicesNotes()->s_Shared = nullptr;
}

Game::NativeNotifications* Game_NativeNotifications_get_Shared(const ZentuMethod*)
{
    return PresentOrNull(NativeServicesNotes()->s_Shared);
}

// Local notifications stay listed for the process: those past the count seen are new. Remote ones are
// cleared once passed on, so every one listed is new. A notification object is the handlers' during their call only: its native copy is freed
// after it. A token is passed on once, when it first arrives.
void Game_NativeNotifications_Update(Game::NativeNotifications* self, const ZentuMethod*)
{
    const int32_t localCount = VornaEngine::NotificationServices::localNotificationCount();
    // With two seen and four listed, indexes 2 and 3 are passed on and the seen count ends at 4.
    while (self->m_LocalSeen < localCount)
    {
        // The seen count moves on before the handlers run, so if one of them raises, the next
        // Update continues with the following notification and does not repeat this one.
        VornaEngine::LocalNotification* notification =
            VornaEngine::NotificationServices::GetLocalNotification(self->m_LocalSeen++);
        // Without a handler the notification still counts as seen, so one that subscribes later
        // does not receive it.
        if (NativeServicesNotes()->s_LocalReceived != nullptr)
            NativeServicesNotes()->s_LocalReceived->Invoke(notification);
        notification->Destroy();
    }
    const int32_t remoteCount = VornaEngine::NotificationServices::remoteNotificationCount();
    for (int32_t i = 0; i < remoteCount; ++i)
    {
        VornaEngine::RemoteNotification* notification = VornaEngine::NotificationServices::GetRemoteNotification(i);
        if (NativeServicesNotes()->s_RemoteReceived != nullptr)
            NativeServicesNotes()->s_RemoteReceived->Invoke(notification);
        notification->Destroy();
    }
    // Clearing waits until the loop is done, because the loop reads the list by index and removing
    // entries during it would shift those still to come.
    if (remoteCount > 0)
        VornaEngine::NotificationServices::ClearRemoteNotifications();
    if (!self->m_TokenSeen)
    {
        ManagedArray* token = VornaEngine::NotificationServices::deviceToken();
        // A null or empty token means registration has not produced one yet, so the question is
        // asked again on the next Update.
        if (token != nullptr && token->length > 0)
        {
            // Set before the handlers run and even when there are none, so the token goes out at
            // most once per component.
            self->m_TokenSeen = true;
            if (NativeServicesNotes()->s_TokenReceived != nullptr)
                NativeServicesNotes()->s_TokenReceived->Invoke(New_Game_NativeDeviceToken_String(Text(HexText(token))));
        }
    }
}

void Game_NativeNotifications_add_LocalNotificationReceived_Game_NativeLocalNotificationHandler(
    Game::NativeLocalNotificationHandler* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_LocalReceived =
        Combined<Game::NativeLocalNotificationHandler, CastLocal>(NativeServicesNotes()->s_LocalReceived, value_);
}
void Game_NativeNotifications_remove_LocalNotificationReceived_Game_NativeLocalNotificationHandler(
    Game::NativeLocalNotificationHandler* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_LocalReceived =
        Removed<Game::NativeLocalNotificationHandler, CastLocal>(NativeServicesNotes()->s_LocalReceived, value_);
}
void Game_NativeNotifications_add_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(
    Game::NativeRemoteNotificationHandler* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_RemoteReceived =
        Combined<Game::NativeRemoteNotificationHandler, CastRemote>(NativeServicesNotes()->s_RemoteReceived, value_);
}
void Game_NativeNotifications_remove_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(
    Game::NativeRemoteNotificationHandler* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_RemoteReceived =
        Removed<Game::NativeRemoteNotificationHandler, CastRemote>(NativeServicesNotes()->s_RemoteReceived, value_);
}
// Subscribe before the token arrives: Update passes it on once and keeps nothing for handlers
// attached afterwards.
void Game_NativeNotifications_add_DeviceTokenReceived_Game_NativeDeviceTokenHandler(
    Game::NativeDeviceTokenHandler* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_TokenReceived =
        Combined<Game::NativeDeviceTokenHandler, CastToken>(NativeServicesNotes()->s_TokenReceived, value_);
}
void Game_NativeNotifications_remove_DeviceTokenReceived_Game_NativeDeviceTokenHandler(
    Game::NativeDeviceTokenHandler* value_, const ZentuMethod*)
{
    NativeServicesNotes()->s_TokenReceived =
        Removed<Game::NativeDeviceTokenHandler, CastToken>(NativeServicesNotes()->s_TokenReceived, value_);
}
// This event reports whether scheduling worked, not that a notification has fired; the latter
// comes through LocalNotificationReceived.
void Game_NativeNotifications_add_NotificationScheduled_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                                 const ZentuMethod*)
{
    NativeServicesNotes()->s_Scheduled =
        Combined<Game::NativeResultHandler, CastResult>(NativeServicesNotes()->s_Scheduled, value_);
}
void Game_NativeNotifications_remove_NotificationScheduled_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                                    const ZentuMethod*)
{
    NativeServicesNotes()->s_Scheduled =
        Removed<Game::NativeResultHandler, CastResult>(NativeServicesNotes()->s_Scheduled, value_);
}

// Hands the request to the native side and raises no event, so the caller learns nothing here
// about the player's choice.
void Game_NativeNotifications_RequestPermission(Game::NativeNotifications*, const ZentuMethod*)
{
    Game::NativeNotifications::NativeRequestPermission(kPermissionTypes);
}

// Returns nothing about the outcome; a token that follows from it is picked up by the polling in
// Update.
void Game_NativeNotifications_RegisterForRemoteNotifications_Int32(Game::NativeNotifications*, int32_t types_,
                                                                   const ZentuMethod*)
{
    VornaEngine::NotificationServices::RegisterForRemoteNotificationTypes(types_);
}

void Game_NativeNotifications_CancelAllLocalNotifications(Game::NativeNotifications*, const ZentuMethod*)
{
    Game::NativeNotifications::NativeCancelAllLocalNotifications();
}

void Game_NativeNotifications_SetBadgeNumber_Int32(Game::NativeNotifications*, int32_t number_, const ZentuMethod*)
{
    Game::NativeNotifications::NativeSetBadgeNumber(number_);
}

void Game_NativeNotifications_ScheduleLocalNotification_String_System_DateTime_String_Boolean_Int32_String_String(
    Game::NativeNotifications* self, ManagedString* id_, System::DateTime fireDate_, ManagedString* message_,
    bool sound_, int32_t badgeNumber_, ManagedString* data_, ManagedString* soundName_, const ZentuMethod*)
{
    // The date crosses as its tick count, in units of 100 nanoseconds, so one second is
    // 10,000,000. Ticks do not say whether the time is local or universal, so that distinction is
    // lost at this call.
    const bool scheduled = Game::NativeNotifications::NativeScheduleLocalNotification(
        id_, fireDate_.Ticks(), message_, sound_, badgeNumber_, data_, soundName_);
    // The native side has already answered, yet the event waits for a later frame, so handlers do
    // not run inside the caller's own call.
    AnswerLater(self, scheduled ? "AnswerScheduled" : "AnswerScheduleFailed");
}

void Game_NativeNotifications_AnswerScheduled(Game::NativeNotifications*, const ZentuMethod*)
{
    Game::NativeNotifications::DeliverScheduled(true);
}
void Game_NativeNotifications_AnswerScheduleFailed(Game::NativeNotifications*, const ZentuMethod*)
{
    Game::NativeNotifications::DeliverScheduled(false);
}
void Game_NativeNotifications_DeliverScheduled_Boolean(bool success_, const ZentuMethod*)
{
    Raise(NativeServicesNotes()->s_Scheduled, success_);
}

// ---- Game.NativeSharing ----

namespace
{
Game_NativeSharing_StaticFields* Sharing() { return Statics_Game_NativeSharing(); }

// The post itself is made at once and only its answer is deferred. The service number goes to the
// native side and also selects the pair of answer methods: kServiceB uses the B pair, any other
// number the plain pair.
void Post(Game::NativeSharing* self, int32_t service, ManagedString* text, ManagedString* link, ManagedString* picture)
{
    const bool posted = Game::NativeSharing::NativePost(service, text, link, picture);
    // Each service answers through its own event.
    if (service == kServiceB)
        AnswerLater(self, posted ? "AnswerPostedB" : "AnswerPostFailedB");
    else
        AnswerLater(self, posted ? "AnswerPosted" : "AnswerPostFailed");
}
} // namespace

void Game_NativeSharing_ctor(Game::NativeSharing* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// Registers the newest instance, under the same take-over rule as the other two components.
void Game_NativeSharing_Awake(Game::NativeSharing* self, const ZentuMethod*) { Sharing()->s_Shared = self; }
void Game_NativeSharing_OnDestroy(Game::NativeSharing* self, const ZentuMethod*)
{
    if (Sharing()->s_Shared == self)
        Sharing()->s_Shared = nullptr;
}
Game::NativeSharing* Game_NativeSharing_get_Shared(const ZentuMethod*) { return PresentOrNull(Sharing()->s_Shared); }

// Raised for posts to service A; posts to service B are reported through PostBFinished, so a
// caller that uses both needs both events.
void Game_NativeSharing_add_PostFinished_Game_NativeResultHandler(Game::NativeResultHandler* value_, const ZentuMethod*)
{
    Sharing()->s_PostFinished = Combined<Game::NativeResultHandler, CastResult>(Sharing()->s_PostFinished, value_);
}
void Game_NativeSharing_remove_PostFinished_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                     const ZentuMethod*)
{
    Sharing()->s_PostFinished = Removed<Game::NativeResultHandler, CastResult>(Sharing()->s_PostFinished, value_);
}

void Game_NativeSharing_add_PostBFinished_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                   const ZentuMethod*)
{
    Sharing()->s_PostBFinished = Combined<Game::NativeResultHandler, CastResult>(Sharing()->s_PostBFinished, value_);
}
void Game_NativeSharing_remove_PostBFinished_Game_NativeResultHandler(Game::NativeResultHandler* value_,
                                                                      const ZentuMethod*)
{
    Sharing()->s_PostBFinished = Removed<Game::NativeResultHandler, CastResult>(Sharing()->s_PostBFinished, value_);
}

void Game_NativeSharing_PostToServiceA_String_String_String(Game::NativeSharing* self, ManagedString* text_,
                                                            ManagedString* link_, ManagedString* picture_,
                                                            const ZentuMethod*)
{
    Post(self, kServiceA, text_, link_, picture_);
}
void Game_NativeSharing_PostToServiceB_String_String_String(Game::NativeSharing* self, ManagedString* text_,
                                                            ManagedString* link_, ManagedString* picture_,
                                                            const ZentuMethod*)
{
    Post(self, kServiceB, text_, link_, picture_);
}
// Passes straight to the native side: unlike the two post methods, it schedules no answer and
// raises no event.
void Game_NativeSharing_ShareTextWithPicture_String_String(Game::NativeSharing*, ManagedString* text_,
                                                           ManagedString* picture_, const ZentuMethod*)
{
    Game::NativeSharing::NativeShare(text_, picture_);
}
void Game_NativeSharing_ShowMessageBox_String_String(Game::NativeSharing*, ManagedString* title_, ManagedString* text_,
                                                     const ZentuMethod*)
{
    Game::NativeSharing::NativeShowMessageBox(title_, text_);
}

// Scheduled by name from Post. This and the three other answer methods differ only in the event
// they raise and the outcome they report.
void Game_NativeSharing_AnswerPosted(Game::NativeSharing*, const ZentuMethod*)
{
    Game::NativeSharing::DeliverPostFinished(true);
}
void Game_NativeSharing_AnswerPostFailed(Game::NativeSharing*, const ZentuMethod*)
{
    Game::NativeSharing::DeliverPostFinished(false);
}
void Game_NativeSharing_DeliverPostFinished_Boolean(bool success_, const ZentuMethod*)
{
    Raise(Sharing()->s_PostFinished, success_);
}
void Game_NativeSharing_AnswerPostedB(Game::NativeSharing*, const ZentuMethod*)
{
    Game::NativeSharing::DeliverPostBFinished(true);
}
void Game_NativeSharing_AnswerPostFailedB(Game::NativeSharing*, const ZentuMethod*)
{
    Game::NativeSharing::DeliverPostBFinished(false);
}
void Game_NativeSharing_DeliverPostBFinished_Boolean(bool success_, const ZentuMethod*)
{
    Raise(Sharing()->s_PostBFinished, success_);
}

// ---- Game.NativeAnswerLog ----

namespace
{

void Keep(Game::NativeAnswerLog* self, std::initializer_list<ManagedString*> parts)
{
    // The parts are joined first, so each answer becomes exactly one entry, in the order in which
    // answers arrive.
    zentu::gen::NotNull(self->entries)->Add(zentu::gen::Upcast<ManagedObject>(Concat(parts)));
}
ManagedObject* Target(Game::NativeAnswerLog* self) { return zentu::gen::Upcast<ManagedObject>(self); }

// Adds (attach) or removes every handler of the log; a delegate equal to the attached one removes it.
void Attach(Game::NativeAnswerLog* self, bool attach)
{
    using namespace zentu::gen;
    // One delegate serves four events: the address check, scheduling and both kinds of post. Their
    // entries look alike, so the log shows the outcome but not which request it belongs to.
    Game::NativeResultHandler* result = New_Game_NativeResultHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnResult_Game_NativeResult));
    Game::NativeLocaleHandler* locale = New_Game_NativeLocaleHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnLocale_Game_NativeLocale));
    Game::NativeDeviceTokenHandler* token = New_Game_NativeDeviceTokenHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnToken_Game_NativeDeviceToken));
    Game::NativeLocalNotificationHandler* local = New_Game_NativeLocalNotificationHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnLocalNotification_VornaEngine_LocalNotification));
    Game::NativeRemoteNotificationHandler* remote = New_Game_NativeRemoteNotificationHandler_Object_IntPtr(
        Target(self), MethodOfToken(kToken_Game_NativeAnswerLog_OnRemoteNotification_VornaEngine_RemoteNotification));
    if (attach)
    {
        // The events of Game Center and IdentifierReceived are not subscribed to, so their answers
        // leave no entry.
        Game::NativeApplication::add_UrlChecked(result);
        Game::NativeApplication::add_LocaleReceived(locale);
        Game::NativeNotifications::add_NotificationScheduled(result);
        Game::NativeNotifications::add_DeviceTokenReceived(token);
        Game::NativeNotifications::add_LocalNotificationReceived(local);
        Game::NativeNotifications::add_RemoteNotificationReceived(remote);
        Game::NativeSharing::add_PostFinished(result);
        Game::NativeSharing::add_PostBFinished(result);
        return;
    }
    // This list must mirror the one above: an event added there but not removed here would keep
    // calling the log, and keep it reachable, after Stop.
    Game::NativeApplication::remove_UrlChecked(result);
    Game::NativeApplication::remove_LocaleReceived(locale);
    Game::NativeNotifications::remove_NotificationScheduled(result);
    Game::NativeNotifications::remove_DeviceTokenReceived(token);
    Game::NativeNotifications::remove_LocalNotificationReceived(local);
    Game::NativeNotifications::remove_RemoteNotificationReceived(remote);
    Game::NativeSharing::remove_PostFinished(result);
    Game::NativeSharing::remove_PostBFinished(result);
}

} // namespace

void Game_NativeAnswerLog_ctor(Game::NativeAnswerLog* self, const ZentuMethod*)
{
    // The list is made with the component, so entries can be read before Listen and remain after
    // Stop.
    self->entries = New_System_Collections_ArrayList();
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Calling this twice attaches each handler twice, so each answer is then kept twice, and one Stop
// takes off only one of the two.
void Game_NativeAnswerLog_Listen(Game::NativeAnswerLog* self, const ZentuMethod*) { Attach(self, true); }
void Game_NativeAnswerLog_Stop(Game::NativeAnswerLog* self, const ZentuMethod*) { Attach(self, false); }

void Game_NativeAnswerLog_OnResult_Game_NativeResult(Game::NativeAnswerLog* self, Game::NativeResult* result_,
                                                     const ZentuMethod*)
{
    // The entry reads "result:True" or "result:False", with the capital letter that .NET uses for
    // its boolean texts.
    Keep(self, {Text("result:"), Text(zentu::gen::NotNull(result_)->success ? "True" : "False")});
}

void Game_NativeAnswerLog_OnLocale_Game_NativeLocale(Game::NativeAnswerLog* self, Game::NativeLocale* locale_,
                                                     const ZentuMethod*)
{
    // Checked once up front because four fields are read below. A locale of NO, Norway, nb and
    // Norwegian is kept as "locale:NO|Norway|nb|Norwegian".
    zentu::gen::NotNull(locale_);
    Keep(self, {Text("locale:"), locale_->countryCode, Text("|"), locale_->displayCountry, Text("|"),
                locale_->preferredLanguage, Text("|"), locale_->displayLanguage});
}

void Game_NativeAnswerLog_OnToken_Game_NativeDeviceToken(Game::NativeAnswerLog* self, Game::NativeDeviceToken* token_,
                                                         const ZentuMethod*)
{
    // The text is the hexadecimal form made in Update, so the entry is "token:" followed by two
    // digits per byte.
    Keep(self, {Text("token:"), zentu::gen::NotNull(token_)->text});
}

void Game_NativeAnswerLog_OnLocalNotification_VornaEngine_LocalNotification(
    Game::NativeAnswerLog* self, VornaEngine::LocalNotification* notification_, const ZentuMethod*)
{
    // The body is read during the call and only the text is kept, because Update destroys the
    // notification once the handlers return.
    Keep(self, {Text("local:"), notification_->alertBody()});
}

void Game_NativeAnswerLog_OnRemoteNotification_VornaEngine_RemoteNotification(
    Game::NativeAnswerLog* self, VornaEngine::RemoteNotification* notification_, const ZentuMethod*)
{
    // The same holds for remote notifications: the entry must not keep the object, only its text
    // under the "remote:" prefix.
    Keep(self, {Text("remote:"), notification_->alertBody()});
}

int32_t Game_NativeNotifications_NextNotificationId(const ZentuMethod*)
{
    // The counter goes up before it is returned, so from 0 the first id is 1. It is static, so ids
    // do not repeat between components until the counter wraps.
    return ++Statics_Game_NativeNotifications()->s_LastNotificationId;
}
