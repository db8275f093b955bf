// The game clock over the trusted clock, on an injected wall clock and boot time: the offset on first
// launch, after the device clock was moved ahead or back while the game was paused, after a restart of the
// device, the shifted time, and the find-or-create accessor.
#include <cstdlib>

#include "GameScriptFixture.h"

#include "Classes/TrustedClock.h"
#include "Platform/Host/BootClock.h"

namespace
{

int64_t Ticks(System_DateTime_t date) { return Call_System_DateTime_get_Ticks(&date); }

int64_t gWall = 0;
int64_t gBoot = 0;
int64_t Wall() { return gWall; }
int64_t Boot() { return gBoot; }

class ClockServiceTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        gWall = 1700000000;
        gBoot = gWall - 5000;
        HostSetWallClockSource(&Wall);
        HostSetBootTimeSource(&Boot);
        InstallTrustedClockServices();
        EmptySave::Use();
        GameScriptTest::SetUp();
    }
    void TearDown() override
    {
        // The clock service the scripts made goes before the fixture's own objects.
        game_test::DestroyNamedObject("ClockService");
        GameScriptTest::TearDown();
        HostSetWallClockSource(nullptr);
        HostSetBootTimeSource(nullptr);
    }

    static Game_ClockService_t* Clock() { return Call_Game_ClockService_get_Instance(); }
    // Real time passes: the wall clock and the uptime advance together.
    static void Pass(int64_t seconds) { gWall += seconds; }
    // The user moves the device clock: the kernel moves the boot time with it.
    static void MoveDeviceClock(int64_t seconds)
    {
        gWall += seconds;
        gBoot += seconds;
    }
    static void Pause(Game_ClockService_t* clock, bool paused)
    {
        Call_Game_ClockService_OnApplicationPause_Boolean(clock, paused);
    }
};

TEST_F(ClockServiceTest, FirstLaunchHasNoOffset)
{
    Game_ClockService_t* clock = Clock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Offset, 0);
    const System_DateTime_t before = Call_System_DateTime_get_Now();
    const System_DateTime_t now = Call_Game_ClockService_get_Now(clock);
    const System_DateTime_t after = Call_System_DateTime_get_Now();
    EXPECT_LE(Ticks(before), Ticks(now));
    EXPECT_LE(Ticks(now), Ticks(after));
}

TEST_F(ClockServiceTest, ClockMovedWhileAwayChangesTheOffsetNotTheGameTime)
{
    struct Case
    {
        int64_t moved;
        int64_t offset;
    };
    for (const Case& c : {Case{3600, 3600}, Case{-3600, -3600}, Case{0, 0}})
    {
        // The old clock saves its baseline as it goes; the next one starts on an empty store.
        game_test::DestroyNamedObject("ClockService");
        HostUserDefaults::Standard().RemoveAll();
        Game_ClockService_t* clock = Clock();
        Pass(100);
        Pause(clock, true);
        Pass(60);
        MoveDeviceClock(c.moved);
        Pause(clock, false);
        EXPECT_EQ(clock->Offset, c.offset) << c.moved;
        EXPECT_FALSE(Call_Game_ClockService_IsUnverified(clock));
        // Game time is the device time less the offset.
        const System_DateTime_t device = Call_System_DateTime_get_Now();
        const System_DateTime_t game = Call_Game_ClockService_get_Now(clock);
        const int64_t difference = Ticks(device) - Ticks(game) - c.offset * 10000000;
        EXPECT_LT(std::llabs(difference), 10000000) << c.moved;
        // Offsets add up over later pauses.
        Pause(clock, true);
        Pass(30);
        MoveDeviceClock(120);
        Pause(clock, false);
        EXPECT_EQ(clock->Offset, c.offset + 120);
    }
}

// A restart makes the uptime smaller than the saved one: the saved credits stand and the clock is unverified.
TEST_F(ClockServiceTest, DeviceRestartKeepsTheSavedCredits)
{
    Game_ClockService_t* clock = Clock();
    Pass(10);
    Pause(clock, true);
    MoveDeviceClock(900);
    Pass(5);
    Pause(clock, false);
    ASSERT_EQ(clock->Offset, 900);
    Pass(5);
    Pause(clock, true);
    // Off for an hour, then booted 20 s ago.
    gWall += 3600;
    gBoot = gWall - 20;
    Pause(clock, false);
    EXPECT_EQ(clock->Offset, 900);
    EXPECT_TRUE(Call_Game_ClockService_IsUnverified(clock));
    // The baseline persists in the user defaults, with the offset as the credits.
    EXPECT_EQ(HostUserDefaults::Standard().GetInteger("brenzil.Credits", -1), 900);
    // The uptime at that pause: 5000 at launch, then 20 s of real time (the clock move is no uptime).
    EXPECT_EQ(HostUserDefaults::Standard().GetInteger("brenzil.Total", -1), 5020);
}

TEST_F(ClockServiceTest, AFailedBootTimeQueryCountsAsARestart)
{
    Game_ClockService_t* clock = Clock();
    Pass(10);
    Pause(clock, true);
    gBoot = 0;
    Pass(100);
    Pause(clock, false);
    EXPECT_EQ(clock->Offset, 0);
    EXPECT_TRUE(Call_Game_ClockService_IsUnverified(clock));
}

TEST_F(ClockServiceTest, InstanceIsMadeOnceAndAgainAfterDestruction)
{
    Game_ClockService_t* first = Clock();
    EXPECT_EQ(Clock(), first);
    EXPECT_EQ(game_test::Utf8(Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(first))),
              "ClockService");
    // Destruction saves the baseline: the wall time and uptime of that moment.
    Pass(42);
    ASSERT_FALSE(HostUserDefaults::Standard().Has("brenzil.LastConnection"));
    game_test::DestroyNamedObject("ClockService");
    EXPECT_EQ(HostUserDefaults::Standard().GetInteger("brenzil.LastConnection", -1), 1700000042);
    EXPECT_EQ(HostUserDefaults::Standard().GetInteger("brenzil.Total", -1), 5042);
    Game_ClockService_t* second = Clock();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

} // namespace
