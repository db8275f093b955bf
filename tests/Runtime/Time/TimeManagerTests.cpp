// The time manager under a virtual monotonic clock: first frames, hitches, time scale, fixed steps,
// pauses, level loads, consistency clamps and the serialized form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ClassRegistryBuilder.h"

namespace
{
// Virtual time in seconds. It is a global because the clock source is a plain function pointer
// that carries no state of its own.
double gVirtualNow = 0.0;
double VirtualClock() { return gVirtualNow; }

// Registers the classes that the tests create, once for the whole test program and not once per
// test.
class TimeEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder()
            .Engine({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager})
            .InitializeClassesOnly();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
// The comma expression makes the registration run during static initialization, before the tests
// start. The constant only gives the call a place to stand. GoogleTest owns the environment object
// and deletes it.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new TimeEnvironment), true);

class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is set and installed before the manager is created, so the manager does not
        // see the real clock. Starting at 500 instead of 0 exposes code that takes the absolute
        // clock value for elapsed time.
        gVirtualNow = 500.0;
        HostSetMonotonicClockSource(&VirtualClock);
        tm = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        ASSERT_NE(tm, nullptr);
        // Puts the object where GetTimeManager looks it up.
        SetManagerInTable(kTimeManager, tm);
    }
    void TearDown() override
    {
        // Deleted while the virtual clock is still installed.
        DeleteObject(tm);
        HostSetMonotonicClockSource(nullptr);
    }
    // Moves the clock first, so AdvanceFrame sees the given seconds as elapsed. Zero and negative
    // values are allowed and model a clock that stands still or runs backward.
    void Frame(double seconds)
    {
        gVirtualNow += seconds;
        tm->AdvanceFrame();
    }
    // Runs every fixed step that is due and returns their number. While the loop runs, the manager
    // answers with the fixed step as its delta time; once NextFixedStep returns false, it has left
    // the fixed-step state.
    int CountFixedSteps()
    {
        int steps = 0;
        while (tm->NextFixedStep())
        {
            ++steps;
            EXPECT_LE(tm->GetFixedTime(), tm->GetFrameTime() + 1e-9);
            EXPECT_FLOAT_EQ(tm->GetDeltaTime(), tm->GetFixedDeltaTime());
            EXPECT_TRUE(tm->IsInFixedStep());
            // Ends a loop that would not stop by itself. The manager is then still inside a step,
            // so the check after the loop fails and reports it.
            if (steps > 1000)
                break;
        }
        EXPECT_FALSE(tm->IsInFixedStep());
        return steps;
    }
    // The two first frames after a restart: held, then the nominal step.
    void SkipStartFrames()
    {
        // The clock is not moved here, so game time stands at one nominal step, 0.02 s, after both
        // frames.
        tm->AdvanceFrame();
        CountFixedSteps();
        tm->AdvanceFrame();
        CountFixedSteps();
    }
    TimeManager* tm = nullptr;
};

TEST_F(TimeManagerTest, GetTimeManagerAnswersSlotSeven)
{
    EXPECT_EQ(&GetTimeManager(), tm);
    EXPECT_EQ(tm->GetClassID(), 5);
    EXPECT_EQ(GetClassName(TimeManager::kClassID), "TimeManager");
    EXPECT_EQ(GetBaseClassID(TimeManager::kClassID), 6);
}

TEST_F(TimeManagerTest, FirstFramesAfterRestartHoldThenStepNominallyThenFollowRealTime)
{
    gVirtualNow += 0.3; // time spent before the first frame is not counted
    tm->AdvanceFrame();
    EXPECT_EQ(tm->GetFrameCount(), 1);
    EXPECT_EQ(tm->GetCurTime(), 0.0);
    // The delta already holds the nominal step although game time is still 0, so code that divides
    // by it gets a usable value.
    EXPECT_FLOAT_EQ(tm->GetDeltaTime(), 0.02f);
    EXPECT_EQ(tm->GetUnscaledTime(), 0.0);

    // Exactly one fixed step without advancing, at fixed time 0.
    ASSERT_TRUE(tm->NextFixedStep());
    EXPECT_EQ(tm->GetCurTime(), 0.0);
    EXPECT_TRUE(tm->IsInFixedStep());
    EXPECT_FALSE(tm->NextFixedStep());
    EXPECT_EQ(tm->GetFixedTime(), 0.0);

    // Half a second of real time passes, yet the second frame advances by the nominal step alone.
    Frame(0.5);
    EXPECT_EQ(tm->GetFrameCount(), 2);
    // The step is a float widened to double, which differs slightly from the double 0.02, so the
    // expected value has to go through the same cast.
    EXPECT_DOUBLE_EQ(tm->GetCurTime(), (double)0.02f);
    EXPECT_FLOAT_EQ(tm->GetDeltaTime(), 0.02f);
    EXPECT_EQ(tm->GetUnscaledTime(), 0.0); // the nominal step leaves the unscaled values

    Frame(0.05);
    EXPECT_NEAR(tm->GetCurTime(), 0.02 + 0.05, 1e-9);
    EXPECT_NEAR(tm->GetDeltaTime(), 0.05, 1e-6);
    EXPECT_NEAR(tm->GetInvDeltaTime(), 20.0, 1e-3);
    // The unscaled clock now takes in all the real time since the start: 0.3 + 0.5 + 0.05.
    EXPECT_NEAR(tm->GetUnscaledTime(), 0.85, 1e-9);
    EXPECT_NEAR(tm->GetRealtimeSinceStartup(), 0.85, 1e-9);
}

TEST_F(TimeManagerTest, HitchIsLimitedToTheMaximumStepAndNeverCaughtUp)
{
    SkipStartFrames();
    const double before = tm->GetCurTime();
    Frame(2.0);
    EXPECT_FLOAT_EQ(tm->GetDeltaTime(), 0.33333334f);
    EXPECT_DOUBLE_EQ(tm->GetCurTime(), before + (double)0.33333334f);
    // Only game time is limited; the unscaled delta reports the full two seconds.
    EXPECT_NEAR(tm->GetUnscaledDeltaTime(), 2.0, 1e-9);
    // The lost time is not made up: the next 10 ms frame advances 10 ms.
    Frame(0.01);
    EXPECT_NEAR(tm->GetDeltaTime(), 0.01, 1e-6);
    EXPECT_NEAR(tm->GetCurTime(), before + 0.33333334 + 0.01, 1e-6);
}

TEST_F(TimeManagerTest, TimeScaleZeroFreezesGameTimeButNotRealTime)
{
    SkipStartFrames();
    CountFixedSteps();
    tm->SetTimeScale(0.0f);
    const double before = tm->GetCurTime();
    for (int i = 0; i < 5; ++i)
    {
        Frame(0.1);
        EXPECT_EQ(tm->GetDeltaTime(), 0.0f);
        // A zero delta has no inverse, so 1 is answered instead of a division by zero.
        EXPECT_EQ(tm->GetInvDeltaTime(), 1.0f);
        EXPECT_EQ(tm->GetCurTime(), before);
        EXPECT_NEAR(tm->GetUnscaledDeltaTime(), 0.1, 1e-9);
    }
    // A step left over from before the freeze may come due, nothing later does.
    CountFixedSteps();
    const double fixedAfterFirst = tm->GetFixedTime();
    EXPECT_LE(fixedAfterFirst, before);
    Frame(0.1);
    EXPECT_EQ(CountFixedSteps(), 0);
}

TEST_F(TimeManagerTest, TimeScaleStretchesRealElapsedTime)
{
    SkipStartFrames();
    struct Case
    {
        float scale;
        double frame;
        double expected;
    };
    // The expected game time is frame times scale, such as 0.04 * 0.5 = 0.02. Each result stays
    // below the maximum step, so no limit distorts it.
    const Case cases[] = {{2.0f, 0.01, 0.02}, {0.5f, 0.04, 0.02}, {1.0f, 0.016, 0.016}};
    for (const Case& c : cases)
    {
        tm->SetTimeScale(c.scale);
        const double before = tm->GetCurTime();
        Frame(c.frame);
        EXPECT_NEAR(tm->GetCurTime() - before, c.expected, 1e-6) << c.scale;
        EXPECT_NEAR(tm->GetDeltaTime(), c.expected, 1e-6) << c.scale;
    }
}

TEST_F(TimeManagerTest, ZeroOrBackwardElapsedTimeStillAdvancesTheMinimum)
{
    SkipStartFrames();
    for (double step : {0.0, -0.5})
    {
        const double before = tm->GetCurTime();
        Frame(step);
        EXPECT_DOUBLE_EQ(tm->GetCurTime(), before + (double)0.00001f) << step;
    }
    tm->SetTimeScale(3.0f);
    const double before = tm->GetCurTime();
    Frame(0.0);
    // The minimum step is scaled as well: 0.00001 * 3 = 0.00003. The product is formed in float
    // before it is widened, to match the manager's rounding.
    EXPECT_DOUBLE_EQ(tm->GetCurTime(), before + (double)(0.00001f * 3.0f));
}

TEST_F(TimeManagerTest, SetTimeScaleRejectsValuesOutsideZeroToHundred)
{
    LogCapture capture;
    // The upper bound itself is accepted. It also becomes the value that has to survive each
    // rejected call below.
    tm->SetTimeScale(100.0f);
    EXPECT_EQ(tm->GetTimeScale(), 100.0f);
    EXPECT_FALSE(capture.Contains("Time.timeScale"));
    // NaN is in the list because every ordered comparison with it is false, so a plain test for
    // "below 0 or above 100" would let it through.
    for (float bad : {100.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()})
    {
        capture.Clear();
        tm->SetTimeScale(bad);
        EXPECT_EQ(tm->GetTimeScale(), 100.0f);
        EXPECT_EQ(capture.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 1);
    }
}

TEST_F(TimeManagerTest, FixedStepsAlternateBetweenTwoAndThreeForFiftyMillisecondFrames)
{
    tm->AdvanceFrame();
    EXPECT_EQ(CountFixedSteps(), 1); // the single step right after the reset
    tm->AdvanceFrame();
    EXPECT_EQ(CountFixedSteps(), 1); // 0.02
    std::vector<int> counts;
    for (int i = 0; i < 8; ++i)
    {
        // Game time starts at 0.02. The first frame reaches 0.07, which makes the steps at 0.04
        // and 0.06 due. The next reaches 0.12, where rounding decides whether the step at 0.12
        // still counts. So each count may be 2 or 3, and only the total is fixed.
        Frame(0.05);
        counts.push_back(CountFixedSteps());
        EXPECT_LE(tm->GetFixedTime(), tm->GetFrameTime());
        // Together with the line above: fixed time does not pass the frame time and lags it by
        // less than one step.
        EXPECT_GT(tm->GetFixedTime() + tm->GetFixedDeltaTime(), tm->GetFrameTime());
    }
    int total = 0;
    for (int c : counts)
    {
        EXPECT_TRUE(c == 2 || c == 3) << c;
        total += c;
    }
    EXPECT_EQ(total, 20); // 0.4 s of frames in 0.02 s steps
    // Readers see the frame clock again after the loop.
    EXPECT_EQ(tm->GetCurTime(), tm->GetFrameTime());
}

TEST_F(TimeManagerTest, UnscaledDeltaAfterPauseSpansThePause)
{
    SkipStartFrames();
    Frame(0.02);
    tm->OnPauseChanged();
    const double before = tm->GetCurTime();
    const double unscaledBefore = tm->GetUnscaledTime();
    Frame(5.0); // paused five seconds: the nominal step
    EXPECT_DOUBLE_EQ(tm->GetCurTime(), before + (double)0.02f);
    EXPECT_EQ(tm->GetUnscaledTime(), unscaledBefore);
    Frame(0.01);
    // The nominal frame left the unscaled clock alone, so this frame's unscaled delta covers both:
    // 5.0 + 0.01.
    EXPECT_NEAR(tm->GetUnscaledDeltaTime(), 5.01, 1e-9);
    EXPECT_NEAR(tm->GetDeltaTime(), 0.01, 1e-6);
}

TEST_F(TimeManagerTest, LevelLoadHoldsOneFrameAndSetsTheLevelOffset)
{
    SkipStartFrames();
    Frame(0.1);
    const double loadTime = tm->GetFrameTime();
    tm->OnLevelLoaded();
    // The offset is the negated load time, so adding it to the current time gives the time since
    // the load, here 0.
    EXPECT_EQ(tm->GetLevelStartOffset(), -loadTime);
    EXPECT_EQ(tm->GetTimeSinceLevelLoad(), 0.0);
    Frame(3.0);
    EXPECT_EQ(tm->GetFrameTime(), loadTime);
    Frame(3.0);
    EXPECT_DOUBLE_EQ(tm->GetFrameTime(), loadTime + (double)0.02f);
    const int frames = tm->GetFrameCount();
    // Two start frames, the one of 0.1 s and the two after the load. Loading a level does not
    // reset the count.
    EXPECT_EQ(frames, 5);
}

TEST_F(TimeManagerTest, CheckConsistencyClampsTheFixedStepAndRaisesTheMaximum)
{
    struct Case
    {
        float fixed;
        float maximum;
        float fixedOut;
        float maximumOut;
    };
    // The fixed step is brought into 0.0001 to 10 first, and the maximum is then raised to at
    // least that result: 20 becomes 10, which lifts the maximum from 1 to 10.
    const Case cases[] = {
        {0.5f, 0.1f, 0.5f, 0.5f}, {20.0f, 1.0f, 10.0f, 10.0f}, {0.0f, 0.2f, 0.0001f, 0.2f}, {0.02f, 0.3f, 0.02f, 0.3f}};
    for (const Case& c : cases)
    {
        tm->SetFixedDeltaTime(c.fixed);
        tm->SetMaximumTimestep(c.maximum);
        tm->CheckConsistency();
        EXPECT_FLOAT_EQ(tm->GetFixedDeltaTime(), c.fixedOut) << c.fixed;
        EXPECT_FLOAT_EQ(tm->GetMaximumTimestep(), c.maximumOut) << c.fixed;
    }
}

TEST_F(TimeManagerTest, SerializedFormIsThreeFloats)
{
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*tm, bytes);
    ASSERT_EQ(bytes.size(), 12u);
    float values[3];
    std::memcpy(values, bytes.data(), 12);
    EXPECT_EQ(values[0], 0.02f);
    EXPECT_EQ(values[1], 1.0f / 3.0f);
    EXPECT_EQ(values[2], 1.0f);
    uint32_t bits;
    std::memcpy(&bits, &values[1], 4);
    // Compares the bit pattern, since the stored bytes must be exactly the float nearest to one
    // third.
    EXPECT_EQ(bits, 0x3EAAAAABu);

    const float written[3] = {0.05f, 0.25f, 2.0f};
    // Overwrites the bytes in the order just checked: fixed step, maximum step, time scale.
    std::memcpy(bytes.data(), written, 12);
    ReadObjectFromVector(*tm, bytes);
    tm->AwakeAfterLoad(3);
    EXPECT_EQ(tm->GetFixedDeltaTime(), 0.05f);
    EXPECT_EQ(tm->GetMaximumTimestep(), 0.25f);
    EXPECT_EQ(tm->GetTimeScale(), 2.0f);

    TypeTree tree;
    GenerateTypeTree(*tm, tree);
    ASSERT_EQ(tree.m_Children.size(), 3u);
    const char* names[] = {"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"};
    int i = 0;
    for (const TypeTree& node : tree.m_Children)
    {
        EXPECT_EQ(node.m_Name, names[i++]);
        EXPECT_EQ(node.m_Type, "float");
        EXPECT_EQ(node.m_ByteSize, 4);
        EXPECT_EQ(node.m_MetaFlag, 0x800);
    }
}

// Values read from a data file pass through the consistency range when the manager awakes: a fixed
// timestep of 0, negative, NaN or past 10, or a time scale out of 0..100, no longer makes the fixed-step
// loop answer true forever.
TEST_F(TimeManagerTest, LoadedValuesOutOfRangeAreBroughtIntoRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float fixed, maximum, scale;
        float fixedOut, maximumOut, scaleOut;
        bool scaleMessage;
    };
    // A bad fixed step moves to the nearer end of its range, and NaN goes to the lower end. A bad
    // time scale is replaced by 1 and not clamped: -2 gives 1, not 0, and logs one message.
    const Case cases[] = {
        {"fixed 0", 0.0f, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f, false},
        {"fixed negative", -0.02f, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f, false},
        {"fixed NaN", nan, 0.25f, 1.0f, 0.0001f, 0.25f, 1.0f, false},
        {"fixed past 10", 20.0f, 0.25f, 1.0f, 10.0f, 10.0f, 1.0f, false},
        {"fixed infinite", inf, 0.25f, 1.0f, 10.0f, 10.0f, 1.0f, false},
        {"scale NaN", 0.02f, 0.25f, nan, 0.02f, 0.25f, 1.0f, true},
        {"scale infinite", 0.02f, 0.25f, inf, 0.02f, 0.25f, 1.0f, true},
        {"scale negative", 0.02f, 0.25f, -2.0f, 0.02f, 0.25f, 1.0f, true},
        {"in range", 0.05f, 0.25f, 2.0f, 0.05f, 0.25f, 2.0f, false},
    };
    // All cases share one manager. Each read overwrites all three values, so nothing carries over
    // from the case before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes(12);
        const float written[3] = {c.fixed, c.maximum, c.scale};
        std::memcpy(bytes.data(), written, 12);
        LogCapture capture;
        ReadObjectFromVector(*tm, bytes);
        tm->AwakeAfterLoad(3);
        EXPECT_EQ(tm->GetFixedDeltaTime(), c.fixedOut);
        EXPECT_EQ(tm->GetMaximumTimestep(), c.maximumOut);
        EXPECT_EQ(tm->GetTimeScale(), c.scaleOut);
        EXPECT_EQ(capture.Count("Time.timeScale is out of range. Needs to be between 0 and 100."),
                  c.scaleMessage ? 1 : 0);

        // One 10 ms frame after the start frames runs a bounded number of steps: 100 of 0.0001 s at most,
        // none of 10 s; scale 2 gives 20 ms of game time.
        tm->RestartClocks();
        SkipStartFrames();
        Frame(0.01);
        const int steps = CountFixedSteps();
        // 0.01 / 0.0001 makes 100 steps, and one more is allowed for rounding.
        EXPECT_LE(steps, 101);
        EXPECT_LE(tm->GetFixedTime(), tm->GetFrameTime());
    }
}

TEST(InverseDeltaTimeTest, SmallDeltasGiveOne)
{
    // No division by zero here. The cutoff includes 0.00001 itself, and negative deltas fall under
    // it too.
    EXPECT_EQ(InverseDeltaTime(0.0f), 1.0f);
    EXPECT_EQ(InverseDeltaTime(0.00001f), 1.0f);
    EXPECT_EQ(InverseDeltaTime(-1.0f), 1.0f);
    EXPECT_EQ(InverseDeltaTime(0.5f), 2.0f);
}
}
