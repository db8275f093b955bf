// Delayed calls: due times, phase masks, the next-frame hold, repeats, scheduling and cancelling from
// callbacks, and records of destroyed objects.
#include <gtest/gtest.h>

#include <string>

#include "GameCodeTestEnvironment.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
// Steps the delayed-call manager by hand: a test schedules records, moves the virtual clock, calls
// Update with a phase mask and compares what ran. The user-data pointer carries a Probe, through
// which Record appends a name to the fixture's log, while Cleanup appends to a global list, so
// runs and cleanups are checked apart. Nothing here loops by itself, so a phase happens when a
// test calls Update for it. The manager holds raw Probe pointers, so the fixture keeps the probes
// alive until the test ends.
struct Probe
{
    std::string name;
    std::vector<std::string>* log;
};

void Record(Object*, void* userData)
{
    auto* probe = static_cast<Probe*>(userData);
    probe->log->push_back(probe->name);
}

// Global, because Cleanup is a plain function without access to the fixture. It outlives each
// test, so SetUp has to empty it.
std::vector<std::string> gCleaned;
void Cleanup(void* userData) { gCleaned.push_back(static_cast<Probe*>(userData)->name); }

class DelayedCallTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Replacing the managers first means that no record left by an earlier test can run in
        // this one. The virtual clock is not rewound, so tests rely on time differences and not on
        // absolute readings.
        time = &ResetManagers();
        gCleaned.clear();
        owner = NewGameObject("owner");
        // Past the held and nominal first frames, at a steady 20 ms.
        time->AdvanceFrame();
        time->AdvanceFrame();
    }
    void TearDown() override { DestroyHierarchy(owner); }
    DelayedCallManager& Calls() { return GetDelayedCallManager(); }
    Probe* NewProbe(const std::string& name)
    {
        // Each probe has its own heap block, so the pointer handed to the manager stays valid when
        // the vector grows and moves its elements.
        probes.push_back(std::make_unique<Probe>(Probe{name, &log}));
        return probes.back().get();
    }
    // Binds Record and owner; a test that needs another callback or object calls the manager
    // directly. With repeat at 0 the record runs once and is then gone.
    void Schedule(const std::string& name, int mode, float delay, float repeat = 0.0f, bool withCleanup = false)
    {
        Calls().Schedule(Record, owner->GetInstanceID(), NewProbe(name), withCleanup ? Cleanup : nullptr, mode, delay,
                         repeat);
    }
    void NextFrame(double seconds = 0.02)
    {
        // The clock has to move before AdvanceFrame, which otherwise would start a frame with no
        // time elapsed.
        VirtualNow() += seconds;
        time->AdvanceFrame();
    }
    // One frame's delayed-call phases in player-loop order, with one fixed step.
    void RunFramePhases(std::vector<std::string>& phases)
    {
        // Marks where this frame's entries begin, so names logged earlier are neither tagged nor
        // copied out.
        const int before = static_cast<int>(log.size());
        auto phase = [&](int mask, const char* name)
        {
            Calls().Update(mask);
            // Every phase rescans from the frame's start and tags only names without '@', so an
            // entry keeps the phase that ran it. Probe names must therefore not contain '@'
            // themselves.
            for (size_t i = before; i < log.size(); ++i)
                if (log[i].find('@') == std::string::npos)
                    log[i] += std::string("@") + name;
        };
        phase(4, "start");
        phase(1, "fixed");
        phase(2, "update");
        // Late shares mask 2 with update, so a record that matches 2 and is still due after the
        // update phase would show up here as "@late".
        phase(2, "late");
        phase(32, "end");
        // Appends without clearing, so a caller can gather several frames in one list.
        phases.insert(phases.end(), log.begin() + before, log.end());
    }

    TimeManager* time = nullptr;
    GameObject* owner = nullptr;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Probe>> probes;
};

using Names = std::vector<std::string>;

TEST_F(DelayedCallTest, ZeroDelayIsDueAtOnceButModeEightWaitsForTheNextFrame)
{
    Schedule("now", 2, 0.0f);
    // Bit 8 holds the record back even though its delay is 0: both Update(2) calls in this frame
    // pass it by, and it runs once a new frame has begun.
    Schedule("next", 2 | 8, 0.0f);
    Calls().Update(2);
    EXPECT_EQ(log, Names{"now"});
    Calls().Update(2);
    EXPECT_EQ(log, Names{"now"});
    NextFrame();
    Calls().Update(2);
    EXPECT_EQ(log, (Names{"now", "next"}));
    EXPECT_EQ(Calls().GetRecordCount(), 0u);
}

TEST_F(DelayedCallTest, PositiveDelayWaitsForItsTime)
{
    Schedule("later", 2, 0.05f);
    Calls().Update(2);
    NextFrame(0.02);
    Calls().Update(2);
    EXPECT_TRUE(log.empty());
    // The total is now 0.02 + 0.04 = 0.06 s, past the 0.05 s delay; at 0.02 s the record was still
    // waiting.
    NextFrame(0.04);
    Calls().Update(2);
    EXPECT_EQ(log, Names{"later"});
}

TEST_F(DelayedCallTest, EqualDueTimesRunInSchedulingOrder)
{
    for (const char* name : {"first", "second", "third"})
        Schedule(name, 2, 0.0f);
    Calls().Update(2);
    EXPECT_EQ(log, (Names{"first", "second", "third"}));
}

TEST_F(DelayedCallTest, RecordScheduledByACallbackWaitsForTheNextPass)
{
    // Lives on the test's stack, which is enough because the record runs inside this test body. A
    // lambda passed as a plain function pointer cannot capture, so the fixture travels through the
    // user data.
    struct Context
    {
        DelayedCallTest* test;
    } context{this};
    Calls().Schedule(
        [](Object*, void* data)
        {
            auto* test = static_cast<Context*>(data)->test;
            test->log.push_back("outer");
            // The new record is due at once and matches the running mask, yet the pass in progress
            // must not pick it up. Otherwise a callback that reschedules itself with no delay
            // could keep one Update going forever.
            test->Schedule("inner", 2, 0.0f);
        },
        owner->GetInstanceID(), &context, nullptr, 2, 0.0f, 0.0f);
    Calls().Update(2);
    EXPECT_EQ(log, Names{"outer"});
    Calls().Update(2);
    EXPECT_EQ(log, (Names{"outer", "inner"}));
}

TEST_F(DelayedCallTest, PhaseMasksSelectTheRecords)
{
    Schedule("end", 32, 0.0f);
    Schedule("startup", 7, -10.0f);
    // Mode 10 is 2 | 8, so it misses this frame's update phase and appears alone in the second
    // frame.
    Schedule("coroutine", 10, 0.0f);
    Schedule("fixed", 1, 0.0f);
    // Mode 3 is 1 | 2 and runs in fixed, the earlier of its two phases. It follows "fixed" there
    // because both have the same delay and were scheduled in that order.
    Schedule("destroy", 3, 0.0f);
    std::vector<std::string> phases;
    RunFramePhases(phases);
    EXPECT_EQ(phases, (Names{"startup@start", "fixed@fixed", "destroy@fixed", "end@end"}));
    phases.clear();
    NextFrame();
    RunFramePhases(phases);
    EXPECT_EQ(phases, (Names{"coroutine@update"}));
}

TEST_F(DelayedCallTest, ModeSevenRunsInTheFirstOfItsPhasesAfterItIsDue)
{
    // Mode 7 is 4 | 1 | 2, so one matching bit is enough and whichever phase comes first takes the
    // record. The later Update with all three bits finds nothing left to run.
    for (int first : {4, 1, 2})
    {
        log.clear();
        Schedule("start", 7, -10.0f);
        Calls().Update(32);
        EXPECT_TRUE(log.empty());
        Calls().Update(first);
        EXPECT_EQ(log, Names{"start"}) << first;
        Calls().Update(4 | 1 | 2);
        EXPECT_EQ(log.size(), 1u);
    }
}

TEST_F(DelayedCallTest, EndOfFrameRecordNeverRunsInOtherPhases)
{
    Schedule("end", 32, -1.0f);
    for (int mask : {1, 2, 4, 1 | 2 | 4 | 8})
        Calls().Update(mask);
    EXPECT_TRUE(log.empty());
    Calls().Update(32);
    EXPECT_EQ(log, Names{"end"});
}

TEST_F(DelayedCallTest, RepeatRateMinusOneRunsOncePerFrameInTheFirstUpdatePhase)
{
    // Mode 10 contains bit 2, which both update and late pass, but each frame yields a single
    // "poll@update". The record is kept between runs, hence the final count of 1.
    Schedule("poll", 10, 0.0f, -1.0f);
    std::vector<std::string> phases;
    for (int frame = 0; frame < 3; ++frame)
    {
        NextFrame();
        RunFramePhases(phases);
    }
    EXPECT_EQ(phases, (Names{"poll@update", "poll@update", "poll@update"}));
    EXPECT_EQ(Calls().GetRecordCount(), 1u);
}

TEST_F(DelayedCallTest, PositiveRepeatRunsAtEachInterval)
{
    Schedule("tick", 2, 0.01f, 0.05f, true);
    int runs = 0;
    for (int frame = 0; frame < 10; ++frame)
    {
        NextFrame(0.02);
        const size_t before = log.size();
        Calls().Update(2);
        runs += static_cast<int>(log.size() - before);
    }
    // 0.2 s of frames: due at 0.01, 0.06, 0.11, 0.16 (and not yet 0.21).
    EXPECT_EQ(runs, 4);
    // Cleanup belongs to the end of a record, not to each run: four runs leave the list empty, and
    // Cancel then adds "tick" once.
    EXPECT_TRUE(gCleaned.empty());
    Calls().Cancel(owner->GetInstanceID(), Record, nullptr, nullptr);
    EXPECT_EQ(gCleaned, Names{"tick"});
}

TEST_F(DelayedCallTest, CancellingTheNextRecordInsideACallbackKeepsTheWalkValid)
{
    struct Context
    {
        DelayedCallTest* test;
    } context{this};
    Calls().Schedule(
        [](Object* object, void* data)
        {
            auto* test = static_cast<Context*>(data)->test;
            test->log.push_back("canceller");
            // With a null predicate, Cancel takes every Record entry of this object, including the
            // one the walk would visit next. The running record has a different callback, so it
            // does not match.
            GetDelayedCallManager().Cancel(object->GetInstanceID(), Record, nullptr, nullptr);
        },
        owner->GetInstanceID(), &context, nullptr, 2, 0.0f, 0.0f);
    Schedule("victim", 2, 0.0f, 0.0f, true);
    Schedule("victim2", 2, 0.0f, 0.0f, true);
    Calls().Update(2);
    EXPECT_EQ(log, Names{"canceller"});
    EXPECT_EQ(gCleaned, (Names{"victim", "victim2"}));
    EXPECT_EQ(Calls().GetRecordCount(), 0u);
}

TEST_F(DelayedCallTest, CancelWithPredicateAndCancelForObject)
{
    Schedule("keep", 2, 1.0f, 0.0f, true);
    Schedule("drop", 2, 1.0f, 0.0f, true);
    Calls().Cancel(
        owner->GetInstanceID(), Record,
        [](void* userData, void* argument)
        { return static_cast<Probe*>(userData)->name == static_cast<const char*>(argument); },
        const_cast<char*>("drop"));
    // The predicate gets the record's user data and the caller's argument, so "keep" survives
    // although its object and callback match too.
    EXPECT_EQ(gCleaned, Names{"drop"});
    EXPECT_EQ(Calls().GetRecordCount(), 1u);
    Calls().CancelForObject(owner->GetInstanceID(), nullptr, Record);
    EXPECT_EQ(gCleaned, (Names{"drop", "keep"}));
    EXPECT_EQ(Calls().GetRecordCount(), 0u);
}

TEST_F(DelayedCallTest, DestroyedObjectsRecordsVanishWithCleanupWhenTheyComeDue)
{
    GameObject* doomed = NewGameObject("doomed");
    Calls().Schedule(Record, doomed->GetInstanceID(), NewProbe("dead"), Cleanup, 2, 0.0f, 0.0f);
    Calls().Schedule(Record, doomed->GetInstanceID(), NewProbe("dead end"), Cleanup, 32, 0.0f, 0.0f);
    DestroyHierarchy(doomed);
    // Destroying the object leaves both records queued. Each is dropped in its own phase, without
    // its callback but with its cleanup, so the mask 32 record still counts after this pass.
    Calls().Update(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(gCleaned, Names{"dead"});
    EXPECT_EQ(Calls().GetRecordCount(), 1u);
    Calls().Update(32);
    EXPECT_EQ(gCleaned, (Names{"dead", "dead end"}));
}

TEST_F(DelayedCallTest, DestroyObjectDelayedDestroysAfterTheDelay)
{
    GameObject* doomed = NewGameObject("doomed");
    // The ID is taken now because the pointer dangles once the object is destroyed; the lookup by
    // ID then tells whether it still exists.
    const int id = doomed->GetInstanceID();
    DestroyObjectDelayed(doomed, 0.03f);
    Calls().Update(2);
    EXPECT_NE(FindObjectByInstanceID(id), nullptr);
    NextFrame(0.05);
    Calls().Update(1);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr);
    DestroyObjectDelayed(nullptr, 0.0f);
    Calls().Update(3);
    EXPECT_EQ(Calls().GetRecordCount(), 0u);
}

TEST(DelayedCallManagerClassTest, RegisteredAsAGlobalManagerThatSerializesNothing)
{
    EXPECT_EQ(GetClassName(DelayedCallManager::kClassID), "DelayedCallManager");
    EXPECT_EQ(GetBaseClassID(DelayedCallManager::kClassID), 6);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(GetDelayedCallManager(), bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_STREQ(GetDelayedCallManager().GetName(), "DelayedCallManager");
}

TEST_F(DelayedCallTest, ClearAllRunsEveryCleanup)
{
    Schedule("a", 2, 5.0f, 0.0f, true);
    Schedule("b", 32, 1.0f, 0.0f, true);
    Schedule("c", 32, 1.0f);
    Calls().ClearAll();
    // Cleanups follow due time, not scheduling order: "b" at 1 s comes before "a" at 5 s. "c" has
    // no cleanup and is removed silently.
    EXPECT_EQ(gCleaned, (Names{"b", "a"}));
    EXPECT_EQ(Calls().GetRecordCount(), 0u);
}
}
