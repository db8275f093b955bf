// Coroutines on the started runtime: each kind of yield against the frame on which it resumes, waits on
// other coroutines, stopping by name, enumerator, record and all at once, the owner's deactivation and
// destruction, the start messages, and the record's life with and without a managed Coroutine object.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Bridge/Coroutine.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GarbageCollector.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

class CoroutineTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Baseline = SettledLiveCount();
        Statics_Scripts_Routines()->s_Awaited = nullptr;
        Statics_Scripts_Routines()->s_Seconds = 0.05f;
        m_Holder = &NewGameObject();
        m_Routines = AddScript(*m_Holder, "Routines");
        TakeCalls();
    }
    void TearDown() override
    {
        Statics_Scripts_Routines()->s_Awaited = nullptr;
        ScriptComponentTest::TearDown();
    }
    static Coroutine* RecordOf(ScriptingObjectPtr wrapper)
    {
        Coroutine* record = nullptr;
        std::memcpy(&record, reinterpret_cast<const char*>(wrapper) + 16, sizeof record);
        return record;
    }
    // The managed handle given up as its finalizer does: the handle lets go of the record, so the collector
    // (whose finalizer is suppressed here) cannot release it a second time, after it has been freed.
    static void Finalize(ScriptingObjectPtr wrapper)
    {
        zentu::vm::ZentuGcSuppressFinalizer(wrapper);
        Call_VornaEngine_Coroutine_Finalize(reinterpret_cast<VornaEngine_Coroutine_t*>(wrapper));
    }
    int Live() const { return Coroutine::LiveCount() - m_Baseline; }
    // Handles earlier tests dropped are released by their finalizers whenever the collector finds them,
    // which would move the count under a test's feet: they are collected first, and the finalizer thread
    // (which runs them where they belong, off the main thread) is given until the count holds still.
    static int SettledLiveCount()
    {
        zentu::vm::ZentuGcCollect();
        int count = Coroutine::LiveCount();
        int still = 0;
        for (int poll = 0; poll < 100 && still < 5; ++poll)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const int now = Coroutine::LiveCount();
            still = now == count ? still + 1 : 0;
            count = now;
        }
        return count;
    }

    int m_Baseline = 0;
    GameObject* m_Holder = nullptr;
    MonoBehaviour* m_Routines = nullptr;
};

// Started between frames (before the next frame's passes): the first step runs inside the start call.
TEST_F(CoroutineTest, EachYieldResumesOnItsFrame)
{
    struct Case
    {
        const char* method;
        float seconds;
        std::vector<Calls> frames;
    };
    const std::vector<Case> cases = {
        // null: the frame after the one it yielded in, after Update.
        {"Nulls", 0.0f, {{}, {"Nulls 1"}, {"Nulls 2"}, {}}},
        // 0.05 s from a clock of 0.02 s frames: due in the third frame on, taken in the fourth (+0.06 s).
        {"Seconds", 0.05f, {{}, {}, {}, {"Seconds 1"}}},
        // 0 s: due at once, but still not in the frame it yielded in.
        {"Seconds", 0.0f, {{}, {"Seconds 1"}, {}, {}}},
        // After the next fixed step: this frame's fixed pass, then the next frame's.
        {"Fixed", 0.0f, {{"Fixed 1"}, {"Fixed 2"}, {}, {}}},
        // At the end of this frame, after rendering.
        {"EndOfFrame", 0.0f, {{"EndOfFrame 1"}, {}, {}, {}}},
        // Any other object: as null.
        {"Other", 0.0f, {{}, {"Other 1"}, {}, {}}},
    };
    for (const Case& c : cases)
    {
        Statics_Scripts_Routines()->s_Seconds = c.seconds;
        ScriptingObjectPtr handle = m_Routines->StartCoroutineByNameManaged(c.method, nullptr);
        EXPECT_NE(handle, nullptr) << c.method;
        EXPECT_EQ(TakeCalls(), (Calls{std::string(c.method) + " 0"})) << c.method;
        EXPECT_EQ(Frames(4), c.frames) << c.method << " " << c.seconds;
        EXPECT_EQ(m_Routines->GetFirstCoroutine(), nullptr) << c.method;
        Finalize(handle);
        EXPECT_EQ(Live(), 0) << c.method;
    }
}

TEST_F(CoroutineTest, EndOfFrameFromAStepInsideTheFrameResumesInThatFrame)
{
    m_Delayed->Update(kRunStartupFrame);
    m_Delayed->Update(kRunDynamicFrameRate);
    EXPECT_NE(m_Routines->StartCoroutineByName("EndOfFrame", nullptr), nullptr);
    m_Delayed->Update(kRunDynamicFrameRate);
    EXPECT_EQ(TakeCalls(), (Calls{"EndOfFrame 0"}));
    m_Delayed->Update(kEndOfFrame);
    EXPECT_EQ(TakeCalls(), (Calls{"EndOfFrame 1"}));
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, ACoroutineDoneInItsFirstStepGivesNoHandle)
{
    EXPECT_EQ(m_Routines->StartCoroutineByNameManaged("Quick", nullptr), nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"Quick 0"}));
    EXPECT_EQ(m_Routines->GetFirstCoroutine(), nullptr);
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, AThrowingStepEndsTheCoroutineAndIsLogged)
{
    LogCapture log;
    EXPECT_NE(m_Routines->StartCoroutineByName("Thrower", nullptr), nullptr);
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"Thrower 1"}, {}}));
    EXPECT_EQ(log.Count("ArgumentException: thrown in Thrower\n"), 1) << log.Text();
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, StartReturningAnEnumeratorRunsAsACoroutine)
{
    AddScript(*m_Holder, "StartRoutine");
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{"Start 0"}, {"Start 1"}, {}}));
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, WaitingForAnotherCoroutine)
{
    ScriptingObjectPtr inner = m_Routines->StartCoroutineByNameManaged("Inner", nullptr);
    ASSERT_NE(inner, nullptr);
    Statics_Scripts_Routines()->s_Awaited = reinterpret_cast<VornaEngine_Coroutine_t*>(inner);
    EXPECT_NE(m_Routines->StartCoroutineByName("Outer", nullptr), nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"Inner 0", "Outer 0"}));
    // The waiter resumes at once, inside the awaited one's last step.
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"Inner 1"}, {"Inner 2", "Outer 1"}}));
    EXPECT_EQ(m_Routines->GetFirstCoroutine(), nullptr);

    // Yielding a finished coroutine continues at once, inside the same step.
    EXPECT_EQ(m_Routines->StartCoroutineByName("Outer", nullptr), nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"Outer 0", "Outer 1"}));
    Finalize(inner);
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, OnlyOneCoroutineMayWaitForAnother)
{
    LogCapture log;
    ScriptingObjectPtr inner = m_Routines->StartCoroutineByNameManaged("Inner", nullptr);
    Statics_Scripts_Routines()->s_Awaited = reinterpret_cast<VornaEngine_Coroutine_t*>(inner);
    EXPECT_NE(m_Routines->StartCoroutineByName("Outer", nullptr), nullptr);
    EXPECT_EQ(m_Routines->StartCoroutineByName("Outer", nullptr), nullptr) << "the second waiter ends";
    EXPECT_EQ(log.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                        "can wait for another coroutine!"),
              1)
        << log.Text();
    EXPECT_EQ(TakeCalls(), (Calls{"Inner 0", "Outer 0", "Outer 0"}));
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"Inner 1"}, {"Inner 2", "Outer 1"}}));
    Finalize(inner);
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, StoppingTheAwaitedCoroutineEndsItsWaiter)
{
    ScriptingObjectPtr inner = m_Routines->StartCoroutineByNameManaged("Inner", nullptr);
    Statics_Scripts_Routines()->s_Awaited = reinterpret_cast<VornaEngine_Coroutine_t*>(inner);
    EXPECT_NE(m_Routines->StartCoroutineByName("Outer", nullptr), nullptr);
    TakeCalls();
    m_Routines->StopCoroutine(RecordOf(inner));
    EXPECT_EQ(Frames(3), (std::vector<Calls>(3)));
    EXPECT_EQ(m_Routines->GetFirstCoroutine(), nullptr);
    Finalize(inner);
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, StopByNameEnumeratorAndRecord)
{
    // By name: every one of that name waiting on a delayed call.
    m_Routines->StartCoroutineByName("Forever", nullptr);
    m_Routines->StartCoroutineByName("Forever", nullptr);
    m_Routines->StartCoroutineByName("Nulls", nullptr);
    TakeCalls();
    m_Routines->StopCoroutineByName("Forever");
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"Nulls 1"}, {"Nulls 2"}}));
    EXPECT_EQ(Live(), 0);

    // By enumerator and by record: only that one.
    Coroutine* first = m_Routines->StartCoroutineByName("Forever", nullptr);
    Coroutine* second = m_Routines->StartCoroutineByName("Forever", nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    TakeCalls();
    EXPECT_EQ(Frames(2), (std::vector<Calls>{{}, {"Forever 1", "Forever 1"}}));
    m_Routines->StopCoroutineByEnumerator(first->enumerator);
    EXPECT_EQ(Frame(), (Calls{"Forever 2"}));
    m_Routines->StopCoroutine(second);
    EXPECT_EQ(Frame(), Calls{});
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, StopAllDeactivationAndDestruction)
{
    m_Routines->StartCoroutineByName("Forever", nullptr);
    m_Routines->StartCoroutineByName("Fixed", nullptr);
    TakeCalls();
    m_Routines->StopAllCoroutines();
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
    EXPECT_EQ(Live(), 0);

    // Disabling the component keeps them; deactivating the game object stops them.
    m_Routines->StartCoroutineByName("Forever", nullptr);
    TakeCalls();
    m_Routines->SetEnabled(false);
    EXPECT_EQ(Frames(2), (std::vector<Calls>{{}, {"Forever 1"}}));
    m_Routines->SetEnabled(true);
    m_Holder->Deactivate(kNormalDeactivate);
    m_Holder->Activate();
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
    EXPECT_EQ(Live(), 0);

    // Destroyed mid-wait: nothing resumes, nothing is left.
    m_Routines->StartCoroutineByName("Forever", nullptr);
    ScriptingObjectPtr inner = m_Routines->StartCoroutineByNameManaged("Inner", nullptr);
    Statics_Scripts_Routines()->s_Awaited = reinterpret_cast<VornaEngine_Coroutine_t*>(inner);
    m_Routines->StartCoroutineByName("Outer", nullptr);
    TakeCalls();
    DestroyObjectImmediate(m_Routines, false);
    EXPECT_EQ(Frames(3), (std::vector<Calls>(3)));
    Finalize(inner);
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, AManagedHandleKeepsTheFinishedRecordUntilItIsFinalized)
{
    ScriptingObjectPtr handle = m_Routines->StartCoroutineByNameManaged("Nulls", nullptr);
    Coroutine* record = RecordOf(handle);
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(handle), ScriptingFindClass("", "VornaEngine", "Coroutine"));
    Frames(3);
    EXPECT_EQ(Live(), 1) << "finished, held by the managed object";
    EXPECT_TRUE(record->doneRunning);
    EXPECT_EQ(record->enumeratorHandle, 0u);
    Finalize(handle);
    EXPECT_EQ(Live(), 0);

    // Given up while running: the finish frees it.
    handle = m_Routines->StartCoroutineByNameManaged("Nulls", nullptr);
    Finalize(handle);
    EXPECT_EQ(Live(), 1);
    Frames(3);
    EXPECT_EQ(Live(), 0);
}

TEST_F(CoroutineTest, StartFailures)
{
    LogCapture log;
    EXPECT_EQ(m_Routines->StartCoroutineByName("Missing", nullptr), nullptr);
    EXPECT_EQ(log.Count("Coroutine 'Missing' couldn't be started!"), 1) << log.Text();

    // A method that returns no enumerator runs and starts nothing.
    EXPECT_EQ(m_Routines->StartCoroutineByName("Plain", nullptr), nullptr);
    EXPECT_EQ(TakeCalls(), (Calls{"Routines.Plain"}));
    EXPECT_EQ(m_Routines->StartCoroutineByName("Pair", nullptr), nullptr);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(log.Count("Failed to call function Pair of class Routines\nCalling function Pair with no parameters "
                        "but the function requires 2."),
              1)
        << log.Text();

    // An object that is no enumerator.
    ScriptingObjectPtr notEnumerator = reinterpret_cast<ScriptingObjectPtr>(New_VornaEngine_WaitForEndOfFrame());
    EXPECT_EQ(m_Routines->StartCoroutineFromEnumerator(notEnumerator), nullptr);
    EXPECT_EQ(log.Count("Coroutine couldn't be started!"), 1) << log.Text();

    m_Holder->Deactivate(kNormalDeactivate);
    EXPECT_EQ(m_Routines->StartCoroutineByName("Nulls", nullptr), nullptr);
    EXPECT_EQ(log.Count("Coroutine 'Nulls' couldn't be started because the the game object 'holder' is inactive!"), 1)
        << log.Text();
    EXPECT_EQ(m_Routines->StartCoroutineFromEnumerator(notEnumerator), nullptr);
    EXPECT_EQ(log.Count("Coroutine couldn't be started because the the game object 'holder' is inactive!"), 1)
        << log.Text();
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_EQ(Live(), 0);
}

} // namespace
