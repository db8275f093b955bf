// The reminder-notification scheduler: the daily reminder's delay and text at the game-clock times given
// (hand-worked), the refill delay, the whole set as the shell's notification records show it (texts, fire
// times, sound flags, tags), cancelled when the game becomes active; remote registration and the token.
#include <cmath>
#include <cstdlib>

#include "Classes/Notifications/NotificationLists.h"
#include "GameStartFixture.h"
#include "Runtime/Mono/Bridge/NativeServicesHost.h"
#include "libzentu/os/Time.h"
#include "scripts/game/services/EventChains.h"
#include "tests/support/LogCapture.h"

namespace
{

using game_test::S;
using game_test::Utf8;

constexpr int64_t kTicksPerSecond = 10000000;

// The device's clock for these tests: 2030-05-17 10:00:00 UTC, standing still.
int64_t DeviceClock() { return int64_t{1905242400} * kTicksPerSecond; }

class NotificationSchedulerTest : public GameStartTest
{
protected:
    void SetUp() override
    {
        zentu::os::ZentuOsSetWallClockSource(&DeviceClock);
        GameStartTest::SetUp();
        ASSERT_NE(State(), nullptr);
        ResetNotificationListsForTesting();
        GetNativeServicesHostRecord() = NativeServicesHostRecord{};
        GameObject& bridge = NewGameObject();
        AddScript(bridge, "NativeNotifications");
        GameObject& holder = NewGameObject();
        m_Scheduler = reinterpret_cast<Game_NotificationScheduler_t*>(AddScript(holder, "NotificationScheduler")->GetInstance());
        // Both stocks full: no refill reminders unless a test empties one.
        Call_Game_GameState_set_EnergyMode0_Int32(Statics_Game_GameState()->EnergyCap);
        Call_Game_GameState_set_EnergyMode1_Int32(Statics_Game_GameState()->EnergyCap);
    }
    void TearDown() override
    {
        Call_Game_NativeNotifications_RegisterForRemoteNotifications_Int32(Call_Game_NativeNotifications_get_Shared(), 0);
        ResetNotificationListsForTesting();
        GameStartTest::TearDown();
        zentu::os::ZentuOsSetWallClockSource(nullptr);
    }
    static System_DateTime_t DeviceNow() { return Call_System_DateTime_get_Now(); }
    // Game time set to today's hh:mm:ss of the device's day (the clock's offset is whole seconds).
    static void SetGameTime(int hour, int minute, int second)
    {
        System_DateTime_t now = DeviceNow();
        System_DateTime_t target{};
        Call_System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&target, Call_System_DateTime_get_Year(&now),
                                                                       Call_System_DateTime_get_Month(&now),
                                                                       Call_System_DateTime_get_Day(&now), hour, minute, second);
        Clock()->Offset = static_cast<int64_t>(std::floor(static_cast<double>(Ticks(now) - Ticks(target)) / kTicksPerSecond));
    }
    static const std::vector<HostScheduledNotification>& Scheduled() { return GetNativeServicesHostRecord().scheduled; }
    // Seconds from now to the fire date, to the nearest second.
    static int64_t SecondsAhead(const HostScheduledNotification& n)
    {
        return std::llround(static_cast<double>(n.fireDateTicks - Ticks(DeviceNow())) / kTicksPerSecond);
    }

    Game_NotificationScheduler_t* m_Scheduler = nullptr;
};

// (hour - h) x 3600 - m x 60 - s + 60, worked by hand.
TEST_F(NotificationSchedulerTest, SecondsUntilOneMinutePastTheHour)
{
    struct Case
    {
        int hour, h, m, s;
        int32_t seconds;
    };
    const Case cases[] = {
        {7, 6, 30, 20, 1840}, {24, 22, 0, 0, 7260}, {18, 12, 0, 0, 21660}, {12, 11, 59, 59, 61}, {7, 0, 0, 0, 25260},
    };
    for (const Case& c : cases)
    {
        System_DateTime_t t{};
        Call_System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(&t, 2030, 5, 17, c.h, c.m, c.s);
        EXPECT_EQ(Call_Game_NotificationScheduler_SecondsUntilHour_Int32_System_DateTime(c.hour, t), c.seconds)
            << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST_F(NotificationSchedulerTest, TheDailyReminderFiresAtTheNextFixedHour)
{
    struct Case
    {
        int h, m, s;
        int32_t delay;
        const char* text;
    };
    // 22:00:00 -> the next day's 07:01:00: 2 h + 7 h + 60 s = 32460 s.
    const Case cases[] = {
        {6, 30, 20, 1840, "Daily chest ready. Good morning!"},
        {22, 0, 0, 32460, "Daily chest ready. Good morning!"},
        {12, 0, 0, 21660, "Daily chest ready. Evening raid!"},
        {9, 15, 0, 9960, "Daily chest ready. Lunch break?"},
        {18, 0, 30, 14430, "Daily chest ready. One more round tonight?"},
    };
    for (const Case& c : cases)
    {
        GetNativeServicesHostRecord().scheduled.clear();
        SetGameTime(c.h, c.m, c.s);
        Call_Game_NotificationScheduler_ScheduleDailyReminder(m_Scheduler);
        const int32_t delay = game::ElementsOf<int32_t>(m_Scheduler->delayScratch)[0];
        EXPECT_EQ(delay, c.delay) << c.h << ":" << c.m;
        ASSERT_EQ(Scheduled().size(), 1u);
        const HostScheduledNotification& n = Scheduled()[0];
        EXPECT_EQ(n.message, c.text);
        EXPECT_EQ(Utf8(m_Scheduler->dailyText), c.text);
        EXPECT_FALSE(n.sound);
        EXPECT_EQ(n.data, "");
        EXPECT_EQ(n.badgeNumber, 0);
        // Fired by the device's clock, not the game clock.
        EXPECT_EQ(SecondsAhead(n), delay);
    }
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(game::ElementsOf<int32_t>(m_Scheduler->delayScratch)[i], 0);
}

// (m x (cap - count) - minutes - 1) x 60 - seconds + 59, worked by hand.
TEST_F(NotificationSchedulerTest, RefillDelaysCountToTheFullStockLessOneSecond)
{
    struct Case
    {
        int m, cap, count, minutes, seconds;
        int32_t delay;
    };
    const Case cases[] = {{10, 30, 28, 4, 10, 949}, {15, 20, 19, 0, 0, 899}, {7, 20, 0, 6, 59, 7980}};
    for (const Case& c : cases)
    {
        System_TimeSpan_t elapsed{};
        Call_System_TimeSpan_ctor_Int32_Int32_Int32(&elapsed, 0, c.minutes, c.seconds);
        EXPECT_EQ(Call_Game_NotificationScheduler_RefillDelaySeconds_Int32_Int32_Int32_System_TimeSpan(c.m, c.cap, c.count, elapsed),
                  c.delay);
    }
}

TEST_F(NotificationSchedulerTest, LeavingSchedulesTheSetAndComingBackCancelsIt)
{
    Frame();
    SetGameTime(12, 0, 0);
    auto* regen = Statics_Game_RegenTimer();
    Call_Game_GameState_set_EnergyMode0_Int32(18);
    regen->s_PeriodMode0 = 15;
    Call_System_TimeSpan_ctor_Int32_Int32_Int32(&regen->s_ElapsedMode0, 0, 4, 10);
    Call_Game_GameState_set_EnergyMode1_Int32(17);
    regen->s_PeriodMode1 = 7;
    Call_System_TimeSpan_ctor_Int32_Int32_Int32(&regen->s_ElapsedMode1, 0, 0, 30);

    Call_Game_NotificationScheduler_HandleActivityIos_Boolean(m_Scheduler, false);
    struct Expected
    {
        const char* message;
        int64_t seconds;
        bool sound;
        const char* tag;
    };
    // Refill A: (15 x 2 - 4 - 1) x 60 - 10 + 59 = 1549; refill B: (7 x 3 - 0 - 1) x 60 - 30 + 59 = 1229. The
    // English table has no "notify.return_7": day 7 takes the default text.
    const Expected expected[] = {
        {"Your energy is full again!", 1549, true, "refill"},
        {"Second squad: Your energy is full again!", 1229, true, "refill"},
        {"Your heroes miss you. Come back for a battle!", 86400, true, "return"},
        {"Three days without a fight? The enemies grow bold.", 3 * 86400, true, "return"},
        {"Your heroes are waiting for you.", 7 * 86400, true, "return"},
        {"Daily chest ready. Evening raid!", 21660, false, ""},
    };
    ASSERT_EQ(Scheduled().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        const HostScheduledNotification& n = Scheduled()[i];
        EXPECT_EQ(n.message, expected[i].message) << i;
        EXPECT_EQ(SecondsAhead(n), expected[i].seconds) << i;
        EXPECT_EQ(n.sound, expected[i].sound) << i;
        EXPECT_EQ(n.data, expected[i].tag) << i;
        EXPECT_EQ(n.soundName, "") << i;
        EXPECT_EQ(n.badgeNumber, 0) << i;
        if (i > 0)
            EXPECT_EQ(std::atoi(n.id.c_str()), std::atoi(Scheduled()[i - 1].id.c_str()) + 1);
    }
    // Each scheduling listens for one result, and each result takes one listener off again.
    Frame();
    EXPECT_EQ(Statics_Game_NativeNotifications()->s_Scheduled, nullptr);

    // Leaving again before coming back schedules the set a second time; coming back cancels all.
    Call_Game_NotificationScheduler_HandleActivityIos_Boolean(m_Scheduler, false);
    EXPECT_EQ(Scheduled().size(), 2 * std::size(expected));
    Call_Game_NotificationScheduler_HandleActivityIos_Boolean(m_Scheduler, true);
    EXPECT_TRUE(Scheduled().empty());

    // With resource A full and B not, only B's refill reminder is made; with B full, none after A.
    Call_Game_GameState_set_EnergyMode0_Int32(20);
    Call_Game_NotificationScheduler_ScheduleRefillReminders(m_Scheduler);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].message, "Second squad: Your energy is full again!");
}

TEST_F(NotificationSchedulerTest, TheApplicationsPauseMessageDrivesIt)
{
    HostScheduledNotification stale;
    stale.message = "from an earlier run";
    GetNativeServicesHostRecord().scheduled.push_back(stale);
    GetNativeServicesHostRecord().badgeNumber = 4;
    Frame();
    // Start: permission asked for, earlier reminders cancelled, the badge cleared.
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(GetNativeServicesHostRecord().badgeNumber, 0);
    EXPECT_EQ(GetNativeServicesHostRecord().permissionRequests, std::vector<int32_t>{7});
    Call_VornaEngine_Component_SendMessage_String_Object(m_Scheduler, S("OnApplicationPause"), game::BoxedBool(true));
    EXPECT_EQ(Scheduled().size(), 4u);
    Call_VornaEngine_Component_SendMessage_String_Object(m_Scheduler, S("OnApplicationPause"), game::BoxedBool(false));
    EXPECT_TRUE(Scheduled().empty());
    Call_Game_NotificationScheduler_ScheduleTestNotification(m_Scheduler);
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].message, "Reminders work.");
    EXPECT_EQ(Scheduled()[0].data, "test");
    EXPECT_EQ(SecondsAhead(Scheduled()[0]), 10);
}

TEST_F(NotificationSchedulerTest, QuittingSchedulesFirstAndQuitsHalfASecondLater)
{
    Frame();
    Call_VornaEngine_MonoBehaviour_StartCoroutine_String(m_Scheduler, S("QuitAfterScheduling"));
    EXPECT_EQ(Scheduled().size(), 4u);
    for (int i = 0; i < 30; ++i)
        Frame();
    EXPECT_EQ(Scheduled().size(), 4u);
}

TEST_F(NotificationSchedulerTest, RemoteRegistrationKeepsTheTokenAndLogsArrivals)
{
    Frame();
    Call_Game_NotificationScheduler_EnableRemoteNotifications(m_Scheduler);
    ReceiveDeviceToken({0xde, 0xad, 0x01});
    QueueRemoteNotification(HostValue::Dictionary({HostValueEntry{
        HostValue::String("aps"), HostValue::Dictionary({HostValueEntry{HostValue::String("alert"), HostValue::String("Double gold today")}})}}));
    LogCapture log;
    Frame();
    EXPECT_EQ(Utf8(Statics_Game_LocaleInfo()->pushToken), "dead01");
    EXPECT_TRUE(log.Contains("Double gold today")) << log.Text();
    EXPECT_EQ(Statics_Game_NativeNotifications()->s_TokenReceived, nullptr);
}

} // namespace
