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
constexpr const char* kReturnKeyPrefix = "notify.return_";
constexpr const char* kReturnDefaultKey = "notify.return_default";
constexpr const char* kDailyKey = "notify.daily";
constexpr const char* kTestKey = "notify.test";
constexpr const char* kMissingText = "???";
constexpr const char* kHourSuffixes[4] = {" Good morning!", " Lunch break?", " Evening raid!",
                                          " One more round tonight?"};
constexpr const char* kRefillTag = "refill";
constexpr const char* kReturnTag = "return";
constexpr const char* kTestTag = "test";
constexpr const char* kAndroidRegistrationLog = "Push registration: ";
constexpr int32_t kTestDelaySeconds = 10;
constexpr int32_t kNextMorningSeconds = 25200;
constexpr float kQuitDelay = 0.5f;

ManagedString* NotificationSchedulerLocalized(ManagedString* key)
{
    return Call_Game_LocalizationManager_GetText_String(Call_Game_LocalizationManager_get_Instance(), key);
}

Game_NativeNotifications_t* Notes() { return Call_Game_NativeNotifications_get_Shared(); }

System_DateTime_t SecondsFromNow(double seconds)
{
    System_DateTime_t now = Call_System_DateTime_get_Now();
    return Call_System_DateTime_AddSeconds_Double(&now, seconds);
}

Game_NativeResultHandler_t* ScheduleResultHandler(Game_NotificationScheduler_t* self)
{
    return New_Game_NativeResultHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(zentu::gen::kToken_Game_NotificationScheduler_OnScheduleResult_Game_NativeResult));
}
Game_NativeDeviceTokenHandler_t* TokenHandler(Game_NotificationScheduler_t* self)
{
    return New_Game_NativeDeviceTokenHandler_Object_IntPtr(
        AsObject(self),
        MethodOfToken(zentu::gen::kToken_Game_NotificationScheduler_OnDeviceToken_Game_NativeDeviceToken));
}
Game_NativeTextHandler_t* RegistrationHandler(Game_NotificationScheduler_t* self)
{
    return New_Game_NativeTextHandler_Object_IntPtr(
        AsObject(self), MethodOfToken(zentu::gen::kToken_Game_NotificationScheduler_OnAndroidRegistration_String));
}
Game_AndroidResultHandler_t* AndroidHandler(Game_NotificationScheduler_t* self, uint32_t token)
{
    return New_Game_AndroidResultHandler_Object_IntPtr(AsObject(self), MethodOfToken(token));
}

} // namespace notification_scheduler_bodies

using namespace notification_scheduler_bodies;

void Game_NotificationScheduler_ctor(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    self->delayScratch =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), 8);
    self->dailyText = Text("");
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_NotificationScheduler_Start(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    Game_NativeNotifications_t* notes = Notes();
    Call_Game_NativeNotifications_RequestPermission(notes);
    Call_Game_NativeNotifications_add_LocalNotificationReceived_Game_NativeLocalNotificationHandler(
        New_Game_NativeLocalNotificationHandler_Object_IntPtr(
            AsObject(self),
            MethodOfToken(
                zentu::gen::kToken_Game_NotificationScheduler_OnLocalNotification_VornaEngine_LocalNotification)));
    Call_Game_NativeNotifications_CancelAllLocalNotifications(notes);
    Call_Game_NativeNotifications_SetBadgeNumber_Int32(notes, 0);
}

void Game_NotificationScheduler_OnDestroy(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    Call_Game_NativeNotifications_remove_LocalNotificationReceived_Game_NativeLocalNotificationHandler(
        New_Game_NativeLocalNotificationHandler_Object_IntPtr(
            AsObject(self),
            MethodOfToken(
                zentu::gen::kToken_Game_NotificationScheduler_OnLocalNotification_VornaEngine_LocalNotification)));
    Call_Game_NativeNotifications_remove_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(
        New_Game_NativeRemoteNotificationHandler_Object_IntPtr(
            AsObject(self),
            MethodOfToken(
                zentu::gen::kToken_Game_NotificationScheduler_OnRemoteNotification_VornaEngine_RemoteNotification)));
    Call_Game_NativeNotifications_remove_DeviceTokenReceived_Game_NativeDeviceTokenHandler(TokenHandler(self));
    // One schedule-result listener per scheduling still unanswered.
    auto* statics = Statics_Game_NativeNotifications();
    for (Game_NativeResultHandler_t* before = nullptr;
         statics->s_Scheduled != nullptr && statics->s_Scheduled != before;)
    {
        before = statics->s_Scheduled;
        Call_Game_NativeNotifications_remove_NotificationScheduled_Game_NativeResultHandler(
            ScheduleResultHandler(self));
    }
}

void Game_NotificationScheduler_OnApplicationPause_Boolean(Game_NotificationScheduler_t* self, bool paused_,
                                                           const ZentuMethod*)
{
    if (Call_Game_AndroidServices_get_IsActive())
        Call_Game_NotificationScheduler_HandleActivityAndroid_Boolean(self, !paused_);
    else
        Call_Game_NotificationScheduler_HandleActivityIos_Boolean(self, !paused_);
}

void Game_NotificationScheduler_HandleActivityIos_Boolean(Game_NotificationScheduler_t* self, bool active_,
                                                          const ZentuMethod*)
{
    if (active_)
    {
        Call_Game_NativeNotifications_CancelAllLocalNotifications(Notes());
        return;
    }
    Call_Game_NotificationScheduler_ScheduleAll(self);
}

void Game_NotificationScheduler_HandleActivityAndroid_Boolean(Game_NotificationScheduler_t* self, bool active_,
                                                              const ZentuMethod*)
{
    if (active_)
    {
        Call_Game_AndroidServices_CancelAllLocalNotifications();
        return;
    }
    Call_Game_NotificationScheduler_ScheduleAll(self);
}

// Each refill reminder is scheduled once: scheduling the pair twice gave the player two identical
// notifications at the same moment.
void Game_NotificationScheduler_ScheduleAll(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    Call_Game_NotificationScheduler_ScheduleRefillReminders(self);
    Call_Game_NotificationScheduler_ScheduleReturnReminder_Int32(self, 1);
    Call_Game_NotificationScheduler_ScheduleReturnReminder_Int32(self, 3);
    Call_Game_NotificationScheduler_ScheduleReturnReminder_Int32(self, 7);
    Call_Game_NotificationScheduler_ScheduleDailyReminder(self);
}

void Game_NotificationScheduler_Schedule_System_DateTime_String_Boolean_String(Game_NotificationScheduler_t* self,
                                                                               System_DateTime_t fireDate_,
                                                                               ManagedString* message_, bool sound_,
                                                                               ManagedString* data_, const ZentuMethod*)
{
    Game_NativeNotifications_t* notes = Notes();
    Call_Game_NativeNotifications_add_NotificationScheduled_Game_NativeResultHandler(ScheduleResultHandler(self));
    int32_t id = Call_Game_NativeNotifications_NextNotificationId();
    Call_Game_NativeNotifications_ScheduleLocalNotification_String_System_DateTime_String_Boolean_Int32_String_String(
        notes, DecimalText(id), fireDate_, message_, sound_, 0, data_ != nullptr ? data_ : Text(""), Text(""));
}

int32_t Game_NotificationScheduler_RefillDelaySeconds_Int32_Int32_Int32_System_TimeSpan(int32_t minutesPerUnit_,
                                                                                        int32_t cap_, int32_t count_,
                                                                                        System_TimeSpan_t elapsed_,
                                                                                        const ZentuMethod*)
{
    const int32_t minutes = Call_System_TimeSpan_get_Minutes(&elapsed_);
    const int32_t seconds = Call_System_TimeSpan_get_Seconds(&elapsed_);
    return (minutesPerUnit_ * (cap_ - count_) - minutes - 1) * 60 - seconds + 59;
}

// Resource A is the first mode set's energy, resource B the second's, both under the one cap.
void Game_NotificationScheduler_ScheduleRefillReminders(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    ManagedString* text = NotificationSchedulerLocalized(Text(kRefillKey));
    const int32_t cap = Statics_Game_GameState()->EnergyCap;
    auto* regen = Statics_Game_RegenTimer();
    const int32_t countA = Call_Game_GameState_get_EnergyMode0();
    if (countA < cap)
    {
        const int32_t delay = Call_Game_NotificationScheduler_RefillDelaySeconds_Int32_Int32_Int32_System_TimeSpan(
            regen->s_PeriodMode0, cap, countA, regen->s_ElapsedMode0);
        Call_Game_NotificationScheduler_Schedule_System_DateTime_String_Boolean_String(self, SecondsFromNow(delay),
                                                                                       text, true, Text(kRefillTag));
    }
    const int32_t countB = Call_Game_GameState_get_EnergyMode1();
    if (countB >= cap)
        return;
    const int32_t delay = Call_Game_NotificationScheduler_RefillDelaySeconds_Int32_Int32_Int32_System_TimeSpan(
        regen->s_PeriodMode1, cap, countB, regen->s_ElapsedMode1);
    Call_Game_NotificationScheduler_Schedule_System_DateTime_String_Boolean_String(
        self, SecondsFromNow(delay), Concat({Text(kRefillBPrefix), text}), true, Text(kRefillTag));
}

void Game_NotificationScheduler_ScheduleReturnReminder_Int32(Game_NotificationScheduler_t* self, int32_t days_,
                                                             const ZentuMethod*)
{
    ManagedString* text = NotificationSchedulerLocalized(Concat({Text(kReturnKeyPrefix), DecimalText(days_)}));
    if (SameText(text, Text(kMissingText)))
        text = NotificationSchedulerLocalized(Text(kReturnDefaultKey));
    System_DateTime_t now = Call_System_DateTime_get_Now();
    Call_Game_NotificationScheduler_Schedule_System_DateTime_String_Boolean_String(
        self, Call_System_DateTime_AddDays_Double(&now, days_), text, true, Text(kReturnTag));
}

int32_t Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(int32_t hour_, System_DateTime_t t_,
                                                                          const ZentuMethod*)
{
    return (hour_ - Call_System_DateTime_get_Hour(&t_)) * 3600 - Call_System_DateTime_get_Minute(&t_) * 60 -
           Call_System_DateTime_get_Second(&t_) + 60;
}

void Game_NotificationScheduler_ScheduleDailyReminder(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    self->dailyText = NotificationSchedulerLocalized(Text(kDailyKey));
    System_DateTime_t t = Call_Game_ClockService_get_Now(Call_Game_ClockService_get_Instance());
    const int32_t hour = Call_System_DateTime_get_Hour(&t);
    int32_t delay = 0;
    int32_t suffix = 0;
    if (hour < 7)
        delay = Call_Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(7, t), suffix = 1;
    else if (hour < 12)
        delay = Call_Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(12, t), suffix = 2;
    else if (hour < 18)
        delay = Call_Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(18, t), suffix = 3;
    else if (hour < 22)
        delay = Call_Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(22, t), suffix = 4;
    else
        delay = Call_Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(24, t) + kNextMorningSeconds,
        suffix = 1;
    ElementsOf<int32_t>(zentu::gen::NotNull(self->delayScratch))[0] = delay;
    self->dailyText = Concat({self->dailyText, Text(kHourSuffixes[suffix - 1])});
    Call_Game_NotificationScheduler_Schedule_System_DateTime_String_Boolean_String(
        self, SecondsFromNow(ElementsOf<int32_t>(self->delayScratch)[0]), self->dailyText, false, nullptr);
}

void Game_NotificationScheduler_ScheduleTestNotification(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    Call_Game_NotificationScheduler_Schedule_System_DateTime_String_Boolean_String(
        self, SecondsFromNow(kTestDelaySeconds), NotificationSchedulerLocalized(Text(kTestKey)), true, Text(kTestTag));
}

void Game_NotificationScheduler_EnableRemoteNotifications(Game_NotificationScheduler_t* self, const ZentuMethod*)
{
    Call_Game_NativeNotifications_add_RemoteNotificationReceived_Game_NativeRemoteNotificationHandler(
        New_Game_NativeRemoteNotificationHandler_Object_IntPtr(
            AsObject(self),
            MethodOfToken(
                zentu::gen::kToken_Game_NotificationScheduler_OnRemoteNotification_VornaEngine_RemoteNotification)));
    Call_Game_NativeNotifications_RegisterForRemoteNotifications_Int32(Notes(), kRemoteTypes);
    Call_Game_NativeNotifications_add_DeviceTokenReceived_Game_NativeDeviceTokenHandler(TokenHandler(self));
    if (!Call_Game_AndroidServices_get_IsActive())
        return;
    Call_Game_AndroidServices_add_RegistrationReceived_Game_NativeTextHandler(RegistrationHandler(self));
    Call_Game_AndroidServices_add_Initialized_Game_AndroidResultHandler(AndroidHandler(
        self, zentu::gen::kToken_Game_NotificationScheduler_OnAndroidRegistrationDone_Game_AndroidResult));
    Call_Game_AndroidServices_add_RegistrationResult_Game_AndroidResultHandler(
        AndroidHandler(self, zentu::gen::kToken_Game_NotificationScheduler_OnAndroidResult_Game_AndroidResult));
}

// Three steps: schedule (the Android handler's leaving branch), wait 0.5 s, quit.
bool Game_NotificationScheduler_U3CQuitAfterSchedulingU3Ec_Iterator_MoveNext(
    Game_NotificationScheduler_U3CQuitAfterSchedulingU3Ec_Iterator_t* self, const ZentuMethod*)
{
    switch (self->m_State)
    {
    case 0:
        Call_Game_NotificationScheduler_HandleActivityAndroid_Boolean(self->m_This, false);
        return zentu::gen::Yield(self, 1, AsObject(New_VornaEngine_WaitForSeconds_Single(kQuitDelay)));
    case 1:
        Call_VornaEngine_Application_Quit();
        return zentu::gen::Finish(self);
    default:
        return zentu::gen::Finish(self);
    }
}

// The handler Start subscribes for a received local notification: the game does nothing with one.
void Game_NotificationScheduler_OnLocalNotification_VornaEngine_LocalNotification(Game_NotificationScheduler_t*,
                                                                                  VornaEngine_LocalNotification_t*,
                                                                                  const ZentuMethod*)
{
}

void Game_NotificationScheduler_OnScheduleResult_Game_NativeResult(Game_NotificationScheduler_t* self,
                                                                   Game_NativeResult_t*, const ZentuMethod*)
{
    Call_Game_NativeNotifications_remove_NotificationScheduled_Game_NativeResultHandler(ScheduleResultHandler(self));
}

void Game_NotificationScheduler_OnDeviceToken_Game_NativeDeviceToken(Game_NotificationScheduler_t* self,
                                                                     Game_NativeDeviceToken_t* token_,
                                                                     const ZentuMethod*)
{
    Statics_Game_LocaleInfo()->pushToken = zentu::gen::NotNull(token_)->text;
    Call_Game_NativeNotifications_remove_DeviceTokenReceived_Game_NativeDeviceTokenHandler(TokenHandler(self));
}

void Game_NotificationScheduler_OnRemoteNotification_VornaEngine_RemoteNotification(
    Game_NotificationScheduler_t*, VornaEngine_RemoteNotification_t* notification_, const ZentuMethod*)
{
    Call_VornaEngine_Debug_Log_Object(
        AsObject(Call_VornaEngine_RemoteNotification_get_alertBody(zentu::gen::NotNull(notification_))));
}

void Game_NotificationScheduler_OnAndroidRegistration_String(Game_NotificationScheduler_t* self, ManagedString* text_,
                                                             const ZentuMethod*)
{
    Call_Game_AndroidServices_remove_RegistrationReceived_Game_NativeTextHandler(RegistrationHandler(self));
    Call_Game_AndroidServices_PassRegistration_String_Boolean(text_, true);
    Call_VornaEngine_Debug_Log_Object(AsObject(Concat({Text(kAndroidRegistrationLog), text_})));
}

void Game_NotificationScheduler_OnAndroidRegistrationDone_Game_AndroidResult(Game_NotificationScheduler_t* self,
                                                                             Game_AndroidResult_t*, const ZentuMethod*)
{
    Call_Game_AndroidServices_remove_Initialized_Game_AndroidResultHandler(AndroidHandler(
        self, zentu::gen::kToken_Game_NotificationScheduler_OnAndroidRegistrationDone_Game_AndroidResult));
}

void Game_NotificationScheduler_OnAndroidResult_Game_AndroidResult(Game_NotificationScheduler_t*,
                                                                   Game_AndroidResult_t* result_, const ZentuMethod*)
{
    if (zentu::gen::NotNull(result_)->success)
        Statics_Game_LocaleInfo()->pushToken = Statics_Game_AndroidServices()->RegistrationId;
}
