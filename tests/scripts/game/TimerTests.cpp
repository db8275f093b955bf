// The energy refill and the entitlement expiries on a started game, driven by the game clock: each case
// sets a start date or an expiry relative to game time, moves game time through the clock's offset and
// checks what the timers make of it.
#include <functional>

#include "GameStartFixture.h"
#include "libzentu/vm/Reflection.h"

namespace
{

using game_test::RaisedClass;
using game_test::S;
using game_test::Utf8;

constexpr int64_t kSecond = 10000000;
constexpr int64_t kMinute = 60 * kSecond;
constexpr int64_t kHour = 60 * kMinute;
constexpr int64_t kDay = 24 * kHour;

class TimerTest : public GameStartTest
{
protected:
    void SetUp() override
    {
        GameStartTest::SetUp();
        ASSERT_NE(State(), nullptr);
    }
    static System_DateTime_t Plus(System_DateTime_t date, int64_t ticks) { return Call_System_DateTime_AddTicks_Int64(&date, ticks); }
    // A start date written directly, as a save from an earlier run holds it.
    static void SaveStart(int32_t modeSet, System_DateTime_t date)
    {
        Call_VornaEngine_PlayerPrefs_SetString_String_String(S(modeSet == 0 ? "regen.StartMode0" : "regen.StartMode1"),
                                                             Call_Game_GameState_DateToText_System_DateTime(date));
    }
    static int64_t Start(int32_t modeSet)
    {
        return Ticks(modeSet == 0 ? Call_Game_RegenTimer_get_StartMode0() : Call_Game_RegenTimer_get_StartMode1());
    }
};

// Offline time is credited in whole periods (15 minutes in mode set 0, 7 in mode set 1), at most to the cap;
// a day or more fills the stock; a start ahead of game time credits nothing.
TEST_F(TimerTest, EnergyRefillsByWholePeriodsOfGameTime)
{
    struct Case
    {
        const char* name;
        int32_t modeSet;
        int32_t energy;
        int64_t startAgo;
        int32_t energyAfter;
        bool restarted;
    };
    const Case cases[] = {
        {"44 minutes in set 0", 0, 10, 44 * kMinute, 12, true},
        {"30 minutes in set 1", 1, 19, 30 * kMinute, 20, true},
        {"23:59 with none", 0, 0, 23 * kHour + 59 * kMinute, 20, true},
        {"one day", 0, 3, kDay, 20, true},
        {"one day in set 1", 1, 0, kDay + 5 * kMinute, 20, true},
        {"under a period", 0, 5, 14 * kMinute + 50 * kSecond, 5, false},
        {"exactly one period in set 1", 1, 5, 7 * kMinute, 6, true},
        {"start in the future", 0, 5, -2 * kHour, 5, false},
        {"full stock", 0, 20, 3 * kHour, 20, false},
        {"above the cap", 1, 25, 3 * kHour, 25, false},
    };
    for (const Case& c : cases)
    {
        Call_Game_GameState_set_EnergyMode0_Int32(20);
        Call_Game_GameState_set_EnergyMode1_Int32(20);
        const System_DateTime_t start = Plus(GameNow(), -c.startAgo);
        SaveStart(c.modeSet, start);
        SaveStart(1 - c.modeSet, GameNow());
        if (c.modeSet == 0)
            Call_Game_GameState_set_EnergyMode0_Int32(c.energy);
        else
            Call_Game_GameState_set_EnergyMode1_Int32(c.energy);
        const int64_t savedStart = Start(c.modeSet);
        const int64_t before = Ticks(GameNow());
        Call_Game_RegenTimer_CheckRefill();
        const int32_t energy = c.modeSet == 0 ? Call_Game_GameState_get_EnergyMode0() : Call_Game_GameState_get_EnergyMode1();
        EXPECT_EQ(energy, c.energyAfter) << c.name;
        EXPECT_EQ(Call_Game_CheckedPrefs_GetInt_String_Int32(S(c.modeSet == 0 ? "gs.Energy0" : "gs.Energy1"), -1), c.energyAfter)
            << c.name;
        if (c.restarted)
            EXPECT_GE(Start(c.modeSet), before - kSecond) << c.name;
        else
            EXPECT_EQ(Start(c.modeSet), savedStart) << c.name;
    }
}

// Game time, not the device clock: moving the clock's time ahead refills as real time would.
TEST_F(TimerTest, RefillFollowsTheGameClockAndBothSetsEveryCheck)
{
    Call_Game_GameState_set_EnergyMode0_Int32(20);
    Call_Game_GameState_set_EnergyMode1_Int32(20);
    Call_Game_RegenTimer_RestartNow();
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_RegenTimer_RestartNow();
    Call_Game_GameState_set_ModeSlot_Int32(0);
    Call_Game_GameState_set_EnergyMode0_Int32(2);
    Call_Game_GameState_set_EnergyMode1_Int32(2);
    // Energy below the cap: RestartNow keeps the running period.
    const int64_t start = Start(0);
    ShiftGameTime(3600);
    Call_Game_RegenTimer_RestartNow();
    EXPECT_EQ(Start(0), start);
    Call_Game_RegenTimer_CheckRefill();
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 2 + 4);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode1(), 2 + 8);
    EXPECT_EQ(Call_Game_RegenTimer_get_PeriodMinutes(), 15);
    EXPECT_EQ(Call_Game_RegenTimer_get_Cap(), 20);
    System_TimeSpan_t elapsed = Call_Game_RegenTimer_get_Elapsed();
    EXPECT_EQ(Call_System_TimeSpan_get_Hours(&elapsed), 1);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    EXPECT_EQ(Call_Game_RegenTimer_get_PeriodMinutes(), 7);
    // A full stock skips the check and leaves the elapsed time as it was.
    Call_Game_GameState_set_EnergyMode1_Int32(20);
    ShiftGameTime(7200);
    Call_Game_RegenTimer_CheckRefill();
    elapsed = Call_Game_RegenTimer_get_Elapsed();
    EXPECT_EQ(Call_System_TimeSpan_get_Hours(&elapsed), 1);
    // A key without a date (a damaged save): the current game time replaces it with a warning, so the
    // period starts now and nothing is refilled yet.
    Call_Game_GameState_set_ModeSlot_Int32(0);
    Call_Game_GameState_set_EnergyMode0_Int32(1);
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("regen.StartMode0"));
    {
        LogCapture log;
        const int64_t before = Ticks(GameNow());
        Call_Game_RegenTimer_CheckRefill();
        EXPECT_EQ(log.Count("GameState: the saved date \"regen.StartMode0\" is missing or unreadable (\"\"); the "
                            "current time replaces it."),
                  1)
            << log.Text();
        EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 1);
        EXPECT_GE(Start(0), before - before % kSecond);
        EXPECT_LE(Start(0), Ticks(GameNow()));
    }
    // An hour later the replaced start credits four periods.
    ShiftGameTime(3600 + 7200);
    Call_Game_RegenTimer_CheckRefill();
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 1 + 4);
}

// The behaviour checks once its accumulated frame time passes a second, the first frame at once, and only
// while the timer runs.
TEST_F(TimerTest, TheBehaviourChecksAboutOnceASecondWhileRunning)
{
    Call_Game_GameState_set_EnergyMode0_Int32(20);
    Call_Game_RegenTimer_RestartNow();
    Call_Game_GameState_set_EnergyMode0_Int32(0);
    ShiftGameTime(15 * 60 + 5);
    ASSERT_TRUE(Call_Game_RegenTimer_get_Running());
    VornaEngine_GameObject_t* holder = New_VornaEngine_GameObject_String(S("Regen Timer"));
    auto* timer = reinterpret_cast<Game_RegenTimer_t*>(Call_VornaEngine_GameObject_AddComponent_System_Type(
        holder, reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(
                    zentu::vm::ZentuApiClassGetType(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_Game_RegenTimer))))));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->Accumulated, 1.0f);
    Call_Game_RegenTimer_Update(timer);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 1);
    EXPECT_EQ(timer->Accumulated, 0.0f);
    Statics_Game_RegenTimer()->s_Running = false;
    timer->Accumulated = 5.0f;
    ShiftGameTime(40 * 60);
    Call_Game_RegenTimer_Update(timer);
    EXPECT_EQ(Call_Game_GameState_get_EnergyMode0(), 1);
    EXPECT_EQ(timer->Accumulated, 5.0f);
    Call_Game_RegenTimer_Enable();
    game_test::DestroyNamedObject("Regen Timer");
}

// Extending counts from now once expired and from the expiry while active; each mode set keeps its own.
TEST_F(TimerTest, EntitlementsExtendByDaysOfGameTime)
{
    struct Case
    {
        const char* name;
        int32_t entitlement;
        int32_t modeSlot;
        int64_t expiryFromNow;
        int32_t days;
        int64_t expectedFromNow;
        bool fromExpiry;
    };
    const Case cases[] = {
        {"expired, 3 days", 1, 0, -5 * kHour, 3, 3 * kDay, false},
        {"2 days left, 3 more", 2, 0, 2 * kDay, 3, 5 * kDay, true},
        {"mode set 1", 2, 1, -kDay, 1, kDay, false},
        {"zero days", 3, 0, 4 * kHour, 0, 4 * kHour, true},
        {"negative days", 3, 1, 4 * kDay, -1, 3 * kDay, true},
    };
    for (const Case& c : cases)
    {
        Call_Game_GameState_set_ModeSlot_Int32(c.modeSlot);
        const System_DateTime_t expiry = Plus(GameNow(), c.expiryFromNow);
        std::function<void(System_DateTime_t)> set;
        std::function<System_DateTime_t()> get;
        std::function<void(int32_t)> extend;
        std::function<System_TimeSpan_t()> remaining;
        switch (c.entitlement)
        {
        case 1:
            set = c.modeSlot ? Call_Game_ExpiryTimers_set_Timer1Mode1_System_DateTime : Call_Game_ExpiryTimers_set_Timer1Mode0_System_DateTime;
            get = c.modeSlot ? Call_Game_ExpiryTimers_get_Timer1Mode1 : Call_Game_ExpiryTimers_get_Timer1Mode0;
            extend = Call_Game_ExpiryTimers_ExtendTimer1_Int32;
            remaining = Call_Game_ExpiryTimers_GetRemaining1;
            break;
        case 2:
            set = c.modeSlot ? Call_Game_ExpiryTimers_set_Timer2Mode1_System_DateTime : Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime;
            get = c.modeSlot ? Call_Game_ExpiryTimers_get_Timer2Mode1 : Call_Game_ExpiryTimers_get_Timer2Mode0;
            extend = Call_Game_ExpiryTimers_ExtendTimer2_Int32;
            remaining = Call_Game_ExpiryTimers_GetRemaining2;
            break;
        default:
            set = c.modeSlot ? Call_Game_ExpiryTimers_set_Timer3Mode1_System_DateTime : Call_Game_ExpiryTimers_set_Timer3Mode0_System_DateTime;
            get = c.modeSlot ? Call_Game_ExpiryTimers_get_Timer3Mode1 : Call_Game_ExpiryTimers_get_Timer3Mode0;
            extend = Call_Game_ExpiryTimers_ExtendTimer3_Int32;
            remaining = Call_Game_ExpiryTimers_GetRemaining3;
            break;
        }
        set(expiry);
        const int64_t stored = Ticks(get());
        // Whole seconds survive the store.
        EXPECT_EQ(stored % kSecond, 0) << c.name;
        const int64_t before = Ticks(GameNow());
        LogCapture log;
        extend(c.days);
        const int64_t after = Ticks(GameNow());
        const int64_t result = Ticks(get());
        if (c.fromExpiry)
            EXPECT_EQ(result, stored + c.expectedFromNow - c.expiryFromNow) << c.name;
        else
        {
            EXPECT_GE(result, before - kSecond + c.expectedFromNow) << c.name;
            EXPECT_LE(result, after + c.expectedFromNow) << c.name;
        }
        EXPECT_TRUE(log.Contains("Entitlement " + std::to_string(c.entitlement) + " (mode " + std::to_string(c.modeSlot) +
                                 ") expires "))
            << c.name;
        System_TimeSpan_t left = remaining();
        const int64_t leftTicks = Call_System_TimeSpan_get_Ticks(&left);
        EXPECT_LE(leftTicks, result - before) << c.name;
        EXPECT_GE(leftTicks, result - Ticks(GameNow())) << c.name;
    }
}

TEST_F(TimerTest, ModeSetsKeepTheirOwnExpiriesAndANewSaveHasExpiredOnes)
{
    // Right after the new game every entitlement is expired (or just now).
    for (auto remaining : {Call_Game_ExpiryTimers_GetRemaining1, Call_Game_ExpiryTimers_GetRemaining2, Call_Game_ExpiryTimers_GetRemaining3})
    {
        System_TimeSpan_t left = remaining();
        EXPECT_LE(Call_System_TimeSpan_get_Ticks(&left), 0);
    }
    const int64_t mode0 = Ticks(Call_Game_ExpiryTimers_get_Timer2Mode0());
    const int64_t other = Ticks(Call_Game_ExpiryTimers_get_Timer1Mode1());
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_ExpiryTimers_ExtendTimer2_Int32(2);
    EXPECT_EQ(Ticks(Call_Game_ExpiryTimers_get_Timer2Mode0()), mode0);
    EXPECT_EQ(Ticks(Call_Game_ExpiryTimers_get_Timer1Mode1()), other);
    System_TimeSpan_t left = Call_Game_ExpiryTimers_GetRemaining2();
    EXPECT_GT(Call_System_TimeSpan_get_TotalHours(&left), 47.9);
    // The clock moving on past the expiry ends the entitlement.
    ShiftGameTime(2 * 86400 + 60);
    left = Call_Game_ExpiryTimers_GetRemaining2();
    EXPECT_LT(Call_System_TimeSpan_get_Ticks(&left), 0);
    // A date saved in the current culture's general form by an older release still reads.
    CurrentCultureScope culture("en-US");
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("timer.Expiry1Mode0"), S("3/4/2026 5:06:07 PM"));
    System_DateTime_t old = Call_Game_ExpiryTimers_get_Timer1Mode0();
    EXPECT_EQ(Call_System_DateTime_get_Month(&old), 3);
    EXPECT_EQ(Call_System_DateTime_get_Hour(&old), 17);
    // A key without a date: the current game time replaces it with a warning (the entitlement has expired).
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(S("timer.Expiry1Mode0"));
    LogCapture log;
    const int64_t before = Ticks(GameNow());
    const int64_t read = Ticks(Call_Game_ExpiryTimers_get_Timer1Mode0());
    EXPECT_GE(read, before);
    EXPECT_LE(read, Ticks(GameNow()));
    EXPECT_EQ(log.Count("GameState: the saved date \"timer.Expiry1Mode0\" is missing or unreadable"), 1) << log.Text();
    EXPECT_TRUE(Call_VornaEngine_PlayerPrefs_HasKey_String(S("timer.Expiry1Mode0")));
}

} // namespace
