// Game.NotificationScheduler: the game's local reminders over the native-services bridge, cancelled while
// the game is in front and scheduled when it leaves.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/services/EventChains.h"

using namespace game;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace notification_scheduler_bodies
{

constexpr int32_t kRemoteTypes = 7;
constexpr const char* kRefillKey = "notify.refill";
constexpr const char* kRefillBPrefix = "Second squad: ";
// The day count is appended in decimal, so ScheduleReturnReminder(3) looks up "notify.return_3".
constexpr const char* kReturnKeyPrefix = "notify.return_";
constexpr const char* kReturnDefaultKey = "notify.return_default";
constexpr const char* kDailyKey = "notify.daily";
constexpr const char* kTestKey = "notify.test";
// ScheduleReturnReminder compares a looked-up text with this marker to decide that a day count has
// no text of its own.
constexpr const char* kMissingText = "???";
// Indexed by suffix - 1 in ScheduleDailyReminder, so the order here must match the order of the
// hour branches there. Each entry starts with a space because it is joined directly to the daily
// text.
constexpr const char* kHourSuffixes[4] = {" Good morning!", " Lunch break?", " Evening raid!",
                                          " One more round tonight?"};
constexpr const char* kRefillTag = "refill";
constexpr const char* kReturnTag = "return";
constexpr const char* kTestTag = "test";
constexpr const char* kAndroidRegistrationLog = "Push registration: ";
constexpr int32_t kTestDelaySeconds = 10;
// Seven hours in seconds, added to the time left until midnight to reach the morning slot of the
// next day.
constexpr int32_t kNextMorningSeconds = 25200;
constexpr float kQuitDelay = 0.5f;

ManagedString* NotificationSchedulerLocalized(ManagedString* key)
{
    return Game::LocalizationManager::Instance()->GetText(key);
}

Game::NativeNotifications* Notes() { return Game::NativeNotifications::Shared(); }

// Reads the device clock at the moment of the call, so a delay should be turned into a date right
// after it is computed.
System::DateTime SecondsFromNow(double seconds)
{
    System::DateTime now = System::DateTime::Now();
    return now.AddSeconds(seconds);
}

// Builds a new delegate on every call, for adding and for removing alike. Removal still finds the
// earlier one because delegates compare by target object and method, not by identity. Both must
// therefore be built from the same self and the same method token; the other handler factories
// here rely on this too.
Game::NativeResultHandler* ScheduleResultHandler(Game::NotificationScheduler* self)
{
    return New_Game_NativeResultHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(zentu::gen::kToken_Game_NotificationScheduler_OnScheduleResult_Game_NativeResult));
}
Game::NativeDeviceTokenHandler* TokenHandler(Game::NotificationScheduler* self)
{
    return New_Game_NativeDeviceTokenHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(zentu::gen::kToken_Game_NotificationScheduler_OnDeviceToken_Game_NativeDeviceToken));
}
Game::NativeTextHandler* RegistrationHandler(Game::NotificationScheduler* self)
{
    return New_Game_NativeTextHandler_Object_IntPtr(
        AsObject(self), MethodOfToken(zentu::gen::kToken_Game_NotificationScheduler_OnAndroidRegistration_String));
}
// Two methods take an AndroidResult, so the caller passes the token that picks one. Removing a
// handler needs the same token that was used to add it.
Game::AndroidResultHandler* AndroidHandler(Game::NotificationScheduler* self, uint32_t token)
{
    return New_Game_AndroidResultHandler_Object_IntPtr(AsObject(self), MethodOfToken(token));
}

} // namespace notification_scheduler_bodies

using namespace notification_scheduler_bodies;

void Game_NotificationScheduler_ctor(Game::NotificationScheduler* self, const ZentuMethod*)
{
    // Both fields get their values before the base constructor runs, the order C# gives to field
    // initialisers. ScheduleDailyReminder needs the array to exist, since it writes element 0
    // without creating it.
    self->delayScratch =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), 8);
    self->dailyText = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_NotificationScheduler_Start(Game::NotificationScheduler* self, const ZentuMethod*)
{
    Game::NativeNotifications* notes = Notes();
    notes->RequestPermission();
    Game::NativeNotifications::add_LocalNotificationReceived(New_Game_NativeLocalNotificationHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(
            zentu::gen::kToken_Game_NotificationScheduler_OnLocalNotification_VornaEngine_LocalNotification)));
    // Local notifications outlive the process, so reminders left by an earlier run are still
    // pending at launch. They are dropped here, because a launch need not be preceded by a resume
    // event that would clear them.
    notes->CancelAllLocalNotifications();
    notes->SetBadgeNumber(0);
}

void Game_NotificationScheduler_OnDestroy(Game::NotificationScheduler* self, const ZentuMethod*)
{
    Game::NativeNotifications::remove_LocalNotificationReceived(New_Game_NativeLocalNotificationHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(
            zentu::gen::kToken_Game_NotificationScheduler_OnLocalNotification_VornaEngine_LocalNotification)));
    // The remote and token handlers are added only by EnableRemoteNotifications. Removing a
    // delegate that is not in the chain changes nothing, so no flag is needed to know whether that
    // method ran.
    Game::NativeNotifications::remove_RemoteNotificationReceived(New_Game_NativeRemoteNotificationHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(
            zentu::gen::kToken_Game_NotificationScheduler_OnRemoteNotification_VornaEngine_RemoteNotification)));
    Game::NativeNotifications::remove_DeviceTokenReceived(TokenHandler(self));
    // One schedule-result listener per scheduling still unanswered.
    auto* statics = Statics_Game_NativeNotifications();
    // Each pass takes off one copy of this object's handler. The loop ends when the chain is
    // empty, or when a removal leaves the same chain object in place, which means only other
    // listeners remain. With two own copies and one foreign listener, passes one and two shorten
    // the chain, pass three changes nothing, and the loop stops. Without the comparison with
    // before, a foreign listener would keep it running forever.
    for (Game::NativeResultHandler* before = nullptr;
         statics->s_Scheduled != nullptr && statics->s_Scheduled != before;)
    {
        before = statics->s_Scheduled;
        Game::NativeNotifications::remove_NotificationScheduled(ScheduleResultHandler(self));
    }
}

void Game_NotificationScheduler_OnApplicationPause_Boolean(Game::NotificationScheduler* self, bool paused_,
                                                           const ZentuMethod*)
{
    // The flag is inverted on the way: paused_ true means the player is leaving, which the
    // handlers receive as active_ false and answer by scheduling. Both platforms share ScheduleAll
    // and differ here only in which service cancels.
    if (Game::AndroidServices::IsActive())
        self->HandleActivityAndroid(!paused_);
    else
        self->HandleActivityIos(!paused_);
}

void Game_NotificationScheduler_HandleActivityIos_Boolean(Game::NotificationScheduler* self, bool active_,
                                                          const ZentuMethod*)
{
    if (active_)
    {
        // ScheduleAll adds reminders without clearing earlier ones, so this cancel on return is
        // what keeps the sets from successive departures from piling up.
        Notes()->CancelAllLocalNotifications();
        return;
    }
    self->ScheduleAll();
}

void Game_NotificationScheduler_HandleActivityAndroid_Boolean(Game::NotificationScheduler* self, bool active_,
                                                              const ZentuMethod*)
{
    if (active_)
    {
        Game::AndroidServices::CancelAllLocalNotifications();
        return;
    }
    self->ScheduleAll();
}

// Each refill reminder is scheduled once: scheduling the pair twice gave the player two identical
// notifications at the same moment.
void Game_NotificationScheduler_ScheduleAll(Game::NotificationScheduler* self, const ZentuMethod*)
{
    // One departure yields four to six notifications: up to two for refills, depending on which
    // resources are below the cap, three for returning and one daily. All delays count from the
    // moment of leaving.
    self->ScheduleRefillReminders();
    self->ScheduleReturnReminder(1);
    self->ScheduleReturnReminder(3);
    self->ScheduleReturnReminder(7);
    self->ScheduleDailyReminder();
}

void Game_NotificationScheduler_Schedule_System_DateTime_String_Boolean_String(Game::NotificationScheduler* self,
                                                                               System::DateTime fireDate_,
                                                                               ManagedString* message_, bool sound_,
                                                                               ManagedString* data_, const ZentuMethod*)
{
    Game::NativeNotifications* notes = Notes();
    // The listener goes on before the request, so a result raised during the call itself is still
    // caught. Every call adds one more copy, and OnScheduleResult takes one off each time it runs;
    // OnDestroy clears whatever is left.
    Game::NativeNotifications::add_NotificationScheduled(ScheduleResultHandler(self));
    int32_t id = Game::NativeNotifications::NextNotificationId();
    // A null data_ is replaced by an empty string, which lets ScheduleDailyReminder pass nullptr
    // for a reminder without a tag.
    notes->ScheduleLocalNotification(DecimalText(id), fireDate_, message_, sound_, 0,
                                     data_ != nullptr ? data_ : Text(""), Text(""));
}

// Seconds until the resource reaches the cap: the full time for the missing units, less the time
// already elapsed on the current one, less one second. With 5 minutes per unit, cap 10, count 7
// and 2:30 elapsed, it gives (15 - 2 - 1) * 60 - 30 + 59 = 749, against 750 for the exact
// remainder. Callers make sure that count_ is below cap_.
int32_t Game_NotificationScheduler_RefillDelaySeconds_Int32_Int32_Int32_System_TimeSpan(int32_t minutesPerUnit_,
                                                                                        int32_t cap_, int32_t count_,
                                                                                        System::TimeSpan elapsed_,
                                                                                        const ZentuMethod*)
{
    // Minutes() and Seconds() are the components of the span, not totals, so whole hours in
    // elapsed_ do not count. The formula therefore expects less than an hour of elapsed time.
    const int32_t minutes = elapsed_.Minutes();
    const int32_t seconds = elapsed_.Seconds();
    return (minutesPerUnit_ * (cap_ - count_) - minutes - 1) * 60 - seconds + 59;
}

// Resource A is the first mode set's energy, resource B the second's, both under the one cap.
void Game_NotificationScheduler_ScheduleRefillReminders(Game::NotificationScheduler* self, const ZentuMethod*)
{
    ManagedString* text = NotificationSchedulerLocalized(Text(kRefillKey));
    const int32_t cap = Statics_Game_GameState()->EnergyCap;
    auto* regen = Statics_Game_RegenTimer();
    const int32_t countA = Game::GameState::EnergyMode0();
    // A full resource needs no reminder, but the second one must still be checked, so this is a
    // plain condition. The same test for the second resource can return early because nothing
    // follows it.
    if (countA < cap)
    {
        const int32_t delay =
            Game::NotificationScheduler::RefillDelaySeconds(regen->s_PeriodMode0, cap, countA, regen->s_ElapsedMode0);
        self->Schedule(SecondsFromNow(delay), text, true, Text(kRefillTag));
    }
    const int32_t countB = Game::GameState::EnergyMode1();
    if (countB >= cap)
        return;
    const int32_t delay =
        Game::NotificationScheduler::RefillDelaySeconds(regen->s_PeriodMode1, cap, countB, regen->s_ElapsedMode1);
    // Both reminders use the same localized text and the same tag; the prefix is what tells the
    // player which resource is full.
    self->Schedule(SecondsFromNow(delay), Concat({Text(kRefillBPrefix), text}), true, Text(kRefillTag));
}

void Game_NotificationScheduler_ScheduleReturnReminder_Int32(Game::NotificationScheduler* self, int32_t days_,
                                                             const ZentuMethod*)
{
    ManagedString* text = NotificationSchedulerLocalized(Concat({Text(kReturnKeyPrefix), DecimalText(days_)}));
    // The lookup signals a missing entry by its returned text, not by null, so the check compares
    // strings. A day count without its own entry falls back to the shared default text, which
    // means a new interval can be added in ScheduleAll before it has a translation.
    if (SameText(text, Text(kMissingText)))
        text = NotificationSchedulerLocalized(Text(kReturnDefaultKey));
    System::DateTime now = System::DateTime::Now();
    self->Schedule(now.AddDays(days_), text, true, Text(kReturnTag));
}

// Seconds from t_ to one minute past hour_ on the same day. For hour 7 at 05:30:15 this is 7200 -
// 1800 - 15 + 60 = 5445, which lands on 07:01:00. An hour_ of 24 stands for midnight at the end of
// the day. If hour_ is later than the current hour, as in all the calls here, the result is at
// least 61.
int32_t Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(int32_t hour_, System::DateTime t_,
                                                                          const ZentuMethod*)
{
    return (hour_ - t_.Hour()) * 3600 - t_.Minute() * 60 - t_.Second() + 60;
}

void Game_NotificationScheduler_ScheduleDailyReminder(Game::NotificationScheduler* self, const ZentuMethod*)
{
    // The field is overwritten with the bare localized text on each run, so the suffix joined
    // below does not accumulate from one departure to the next.
    self->dailyText = NotificationSchedulerLocalized(Text(kDailyKey));
    // The slot and the delay are worked out on the ClockService time, while SecondsFromNow adds
    // the delay to the device clock. Only the length of the wait passes between them, so if the
    // clocks differ, the target hour is met on the service's clock.
    System::DateTime t = Game::ClockService::Instance()->Now();
    const int32_t hour = t.Hour();
    int32_t delay = 0;
    int32_t suffix = 0;
    // Picks the next slot strictly after the current hour, so at 12:00 sharp the target is already
    // 18. suffix is the slot's 1-based number, and every branch must set it, because the initial 0
    // would index before the start of kHourSuffixes.
    if (hour < 7)
        delay = Game::NotificationScheduler::SecondsUntilHour(7, t), suffix = 1;
    else if (hour < 12)
        delay = Game::NotificationScheduler::SecondsUntilHour(12, t), suffix = 2;
    else if (hour < 18)
        delay = Game::NotificationScheduler::SecondsUntilHour(18, t), suffix = 3;
    else if (hour < 22)
        delay = Game::NotificationScheduler::SecondsUntilHour(22, t), suffix = 4;
    else
        delay = Game::NotificationScheduler::SecondsUntilHour(24, t) + kNextMorningSeconds, suffix = 1;
    ElementsOf<int32_t>(zentu::gen::NotNull(self->delayScratch))[0] = delay;
    self->dailyText = Concat({self->dailyText, Text(kHourSuffixes[suffix - 1])});
    self->Schedule(SecondsFromNow(ElementsOf<int32_t>(self->delayScratch)[0]), self->dailyText, false, nullptr);
}

void Game_NotificationScheduler_ScheduleTestNotification(Game::NotificationScheduler* self, const ZentuMethod*)
{
    self->Schedule(SecondsFromNow(kTestDelaySeconds), NotificationSchedulerLocalized(Text(kTestKey)), true,
                   Text(kTestTag));
}

void Game_NotificationScheduler_EnableRemoteNotifications(Game::NotificationScheduler* self, const ZentuMethod*)
{
    Game::NativeNotifications::add_RemoteNotificationReceived(New_Game_NativeRemoteNotificationHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(
            zentu::gen::kToken_Game_NotificationScheduler_OnRemoteNotification_VornaEngine_RemoteNotification)));
    Notes()->RegisterForRemoteNotifications(kRemoteTypes);
    Game::NativeNotifications::add_DeviceTokenReceived(TokenHandler(self));
    // Other platforms need only the device token. On Android three more handlers follow: the
    // registration and initialization ones remove themselves when called, while OnAndroidResult
    // stays subscribed and handles every result.
    if (!Game::AndroidServices::IsActive())
        return;
    Game::AndroidServices::add_RegistrationReceived(RegistrationHandler(self));
    Game::AndroidServices::add_Initialized(AndroidHandler(
        self, zentu::gen::kToken_Game_NotificationScheduler_OnAndroidRegistrationDone_Game_AndroidResult));
    Game::AndroidServices::add_RegistrationResult(
        AndroidHandler(self, zentu::gen::kToken_Game_NotificationScheduler_OnAndroidResult_Game_AndroidResult));
}

// Three steps: schedule (the Android handler's leaving branch), wait 0.5 s, quit.
bool Game_NotificationScheduler_U3CQuitAfterSchedulingU3Ec_Iterator_MoveNext(
    Game_NotificationScheduler_U3CQuitAfterSchedulingU3Ec_Iterator_t* self, const ZentuMethod*)
{
    ZENTU_ITERATOR(self);
    // Calls the Android handler directly, without the platform check in OnApplicationPause; false
    // means leaving, so the whole set is scheduled. The owner is reached through m_This because
    // the code after the yield runs in a later MoveNext call, where locals would be lost.
    self->m_This->HandleActivityAndroid(false);
    ZENTU_YIELD(AsObject(New_VornaEngine_WaitForSeconds_Single(kQuitDelay)));
    VornaEngine::Application::Quit();
    ZENTU_ITERATOR_END();
}

// The handler Start subscribes for a received local notification: the game does nothing with one.
void Game_NotificationScheduler_OnLocalNotification_VornaEngine_LocalNotification(Game::NotificationScheduler*,
                                                                                  VornaEngine::LocalNotification*,
                                                                                  const ZentuMethod*)
{
}

void Game_NotificationScheduler_OnScheduleResult_Game_NativeResult(Game::NotificationScheduler* self,
                                                                   Game::NativeResult*, const ZentuMethod*)
{
    // Removes a single copy, matching the single copy that Schedule added. The result itself is
    // not examined, so a failed scheduling is neither retried nor reported here.
    Game::NativeNotifications::remove_NotificationScheduled(ScheduleResultHandler(self));
}

void Game_NotificationScheduler_OnDeviceToken_Game_NativeDeviceToken(Game::NotificationScheduler* self,
                                                                     Game::NativeDeviceToken* token_,
                                                                     const ZentuMethod*)
{
    // The token goes into the same field that OnAndroidResult fills, so readers of pushToken need
    // not know which route supplied it. If both run, the later one wins.
    Statics_Game_LocaleInfo()->pushToken = zentu::gen::NotNull(token_)->text;
    Game::NativeNotifications::remove_DeviceTokenReceived(TokenHandler(self));
}

void Game_NotificationScheduler_OnRemoteNotification_VornaEngine_RemoteNotification(
    Game::NotificationScheduler*, VornaEngine::RemoteNotification* notification_, const ZentuMethod*)
{
    VornaEngine::Debug::Log(AsObject(notification_->alertBody()));
}

void Game_NotificationScheduler_OnAndroidRegistration_String(Game::NotificationScheduler* self, ManagedString* text_,
                                                             const ZentuMethod*)
{
    // Unsubscribes before passing the registration on, so that a further registration event raised
    // during that call would not enter this handler again.
    Game::AndroidServices::remove_RegistrationReceived(RegistrationHandler(self));
    Game::AndroidServices::PassRegistration(text_, true);
    VornaEngine::Debug::Log(AsObject(Concat({Text(kAndroidRegistrationLog), text_})));
}

void Game_NotificationScheduler_OnAndroidRegistrationDone_Game_AndroidResult(Game::NotificationScheduler* self,
                                                                             Game::AndroidResult*, const ZentuMethod*)
{
    Game::AndroidServices::remove_Initialized(AndroidHandler(
        self, zentu::gen::kToken_Game_NotificationScheduler_OnAndroidRegistrationDone_Game_AndroidResult));
}

void Game_NotificationScheduler_OnAndroidResult_Game_AndroidResult(Game::NotificationScheduler*,
                                                                   Game::AndroidResult* result_, const ZentuMethod*)
{
    // On failure the stored pushToken is left as it was. On success the value comes from the
    // service's static RegistrationId, not from result_, which only carries the outcome here.
    if (zentu::gen::NotNull(result_)->success)
        Statics_Game_LocaleInfo()->pushToken = Statics_Game_AndroidServices()->RegistrationId;
}
