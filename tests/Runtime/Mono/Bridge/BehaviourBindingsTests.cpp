// The behaviour and script-behaviour API as scripts call it, over real script components on the started
// runtime: the enabled flags, coroutines started and stopped every way, each kind of yield instruction made
// by the script, the argument and receiver checks, delayed calls by name, the GUI-layout flag and the
// managed Coroutine object's finalizer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Bridge/Coroutine.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/HostValues.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

class BehaviourBindingsTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Baseline = Coroutine::LiveCount();
        ClearStatics();
        Statics_Scripts_Scheduler()->s_Seconds = 0.05f;
        m_Holder = &NewGameObject();
        m_Scheduler = AddScript(*m_Holder, "Scheduler");
        TakeCalls();
    }
    void TearDown() override
    {
        ClearStatics();
        ScriptComponentTest::TearDown();
    }
    static void ClearStatics()
    {
        auto* statics = Statics_Scripts_Scheduler();
        statics->s_Handle = nullptr;
        statics->s_Enumerator = nullptr;
        statics->s_Operation = nullptr;
    }
    // Runs the script's parameterless method; the calls it recorded.
    Calls Run(const char* method)
    {
        EXPECT_TRUE(m_Scheduler->CallMethodByName(method)) << method;
        return TakeCalls();
    }
    static Coroutine* RecordOf(VornaEngine_Coroutine_t* handle)
    {
        return handle != nullptr ? reinterpret_cast<Coroutine*>(handle->handle) : nullptr;
    }
    // The script's last handle given up as its finalizer would.
    static void FinalizeHandle()
    {
        VornaEngine_Coroutine_t* handle = Statics_Scripts_Scheduler()->s_Handle;
        Statics_Scripts_Scheduler()->s_Handle = nullptr;
        if (handle != nullptr)
        {
            zentu::vm::ZentuGcSuppressFinalizer(reinterpret_cast<zentu::vm::ManagedObject*>(handle));
            Call_VornaEngine_Coroutine_Finalize(handle);
        }
    }
    int Live() const { return Coroutine::LiveCount() - m_Baseline; }

    int m_Baseline = 0;
    GameObject* m_Holder = nullptr;
    MonoBehaviour* m_Scheduler = nullptr;
};

TEST_F(BehaviourBindingsTest, EnabledAndActiveAndEnabled)
{
    EXPECT_EQ(Run("ReportEnabled"), (Calls{"enabled=1 active=1", "enabled=0 active=0"}));
    EXPECT_FALSE(m_Scheduler->GetEnabled());
    EXPECT_FALSE(m_Scheduler->IsAddedToManager());

    // Enabled on an inactive game object: enabled, but not active and enabled.
    m_Holder->Deactivate(kNormalDeactivate);
    m_Scheduler->SetEnabled(true);
    EXPECT_EQ(Run("ReportEnabled"), (Calls{"enabled=1 active=0", "enabled=0 active=0"}));
}

// Once the engine has answered a behaviour's switch, scripts read it in place from the native object: the
// switch as the engine sets it, whichever way and on whichever behaviour.
TEST_F(BehaviourBindingsTest, TheEnabledSwitchReadInPlaceIsTheEngines)
{
    auto* managed = static_cast<VornaEngine_Behaviour_t*>(m_Scheduler->GetCachedScriptingObject());
    ASSERT_NE(managed, nullptr);
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(managed));
    MonoBehaviour* second = AddScript(*m_Holder, "Scheduler");
    TakeCalls();
    bool enabled = false;
    for (bool on : {false, true, false})
    {
        m_Scheduler->SetEnabled(on);
        ASSERT_TRUE(zentu::vm::ZentuReadBehaviourEnabled(static_cast<Object*>(m_Scheduler), enabled));
        EXPECT_EQ(enabled, on);
        ASSERT_TRUE(zentu::vm::ZentuReadBehaviourEnabled(static_cast<Object*>(second), enabled));
        EXPECT_TRUE(enabled) << "the other behaviour keeps its own switch";
    }
    Call_VornaEngine_Behaviour_set_enabled_Boolean(managed, true);
    ASSERT_TRUE(zentu::vm::ZentuReadBehaviourEnabled(static_cast<Object*>(m_Scheduler), enabled));
    EXPECT_TRUE(enabled);
    // Off on an inactive object: the switch alone, not the registration.
    m_Holder->Deactivate(kNormalDeactivate);
    ASSERT_TRUE(zentu::vm::ZentuReadBehaviourEnabled(static_cast<Object*>(second), enabled));
    EXPECT_TRUE(enabled);
    second->SetEnabled(false);
    ASSERT_TRUE(zentu::vm::ZentuReadBehaviourEnabled(static_cast<Object*>(second), enabled));
    EXPECT_FALSE(enabled);
}

TEST_F(BehaviourBindingsTest, StartByEnumeratorAndStopByEnumerator)
{
    EXPECT_EQ(Run("StartByEnumerator"), (Calls{"Counting 0"}));
    VornaEngine_Coroutine_t* handle = Statics_Scripts_Scheduler()->s_Handle;
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiObjectGetClass(reinterpret_cast<zentu::vm::ManagedObject*>(handle)),
              ScriptingFindClass("", "VornaEngine", "Coroutine"));
    EXPECT_EQ(RecordOf(handle), m_Scheduler->GetFirstCoroutine());
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"Counting 1"}, {"Counting 2"}}));

    EXPECT_EQ(Run("StopByEnumerator"), Calls{});
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
    // The finished record stays for the managed object, whose finalizer releases it.
    EXPECT_EQ(Live(), 1);
    FinalizeHandle();
    EXPECT_EQ(Live(), 0);
}

TEST_F(BehaviourBindingsTest, StartByNameWithAnArgument)
{
    EXPECT_EQ(Run("StartByNameWithArgument"), (Calls{"CountTo 0/3"}));
    EXPECT_NE(Statics_Scripts_Scheduler()->s_Handle, nullptr);
    EXPECT_EQ(Frames(5), (std::vector<Calls>{{}, {"CountTo 1/3"}, {"CountTo 2/3"}, {"CountTo 3/3"}, {}}));
    FinalizeHandle();
    EXPECT_EQ(Live(), 0);
}

TEST_F(BehaviourBindingsTest, StopByNameHandleAndAll)
{
    // By name: both "Counting" coroutines, not the other.
    Run("StartByName");
    Run("StartByName");
    Run("StartByNameWithArgument");
    EXPECT_EQ(Run("StopByName"), Calls{});
    EXPECT_EQ(Frames(2), (std::vector<Calls>{{}, {"CountTo 1/3"}}));

    // By the Coroutine object: only that one.
    Run("StartByName");
    Run("StartByEnumerator");
    EXPECT_EQ(Run("StopByHandle"), Calls{});
    EXPECT_EQ(Frames(2), (std::vector<Calls>{{"CountTo 2/3"}, {"Counting 1", "CountTo 3/3"}}));

    // All of them.
    EXPECT_EQ(Run("StopAll"), Calls{});
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
}

// The script makes each wait: 0.05 s of 0.02 s frames (due in the third frame on, taken in the fourth), then
// the next fixed step, then the end of that frame.
TEST_F(BehaviourBindingsTest, EachYieldInstructionMadeByTheScript)
{
    EXPECT_EQ(Run("StartEachWait"), (Calls{"EachWait 0"}));
    EXPECT_EQ(Frames(6), (std::vector<Calls>{{}, {}, {}, {"EachWait 1"}, {"EachWait 2", "EachWait 3"}, {}}));

    // Game time: a paused clock holds the wait.
    Statics_Scripts_Scheduler()->s_Seconds = 0.01f;
    m_Time->SetTimeScale(0.0f);
    Run("StartEachWait");
    EXPECT_EQ(Frames(3), (std::vector<Calls>(3)));
    m_Time->SetTimeScale(1.0f);
    EXPECT_EQ(Frames(2), (std::vector<Calls>{{}, {"EachWait 1"}}));
}

TEST_F(BehaviourBindingsTest, ANestedCoroutineIsWaitedFor)
{
    EXPECT_EQ(Run("StartNested"), (Calls{"Nested 0", "Inner 0"}));
    EXPECT_EQ(Frames(4), (std::vector<Calls>{{}, {"Inner 1"}, {"Inner 2", "Nested 1"}, {}}));
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
}

TEST_F(BehaviourBindingsTest, NullArgumentsRaiseBeforeAnythingElse)
{
    EXPECT_EQ(Run("TryNullArguments"), (Calls{
                                           "start null enumerator: NullReferenceException (null)",
                                           "start null name: NullReferenceException (null)",
                                           "stop null enumerator: NullReferenceException (null)",
                                           "stop null coroutine: NullReferenceException (null)",
                                           "stop empty coroutine: NullReferenceException (null)",
                                           "stop null name: none",
                                       }));
}

TEST_F(BehaviourBindingsTest, AScriptObjectWithoutAComponentCannotRunCoroutines)
{
    Run("StartByName");
    EXPECT_EQ(Run("TryUnboundReceiver"),
              (Calls{
                  "start by enumerator: ArgumentException Coroutines can only be started from a MonoBehaviour",
                  "start by name: ArgumentException Coroutines can only be started from a MonoBehaviour",
                  "stop by enumerator: ArgumentException Coroutines can only be stopped on a MonoBehaviour",
                  "stop by coroutine: ArgumentException Coroutines can only be stopped on a MonoBehaviour",
                  "start null enumerator: NullReferenceException (null)",
                  "stop all: NullReferenceException ",
                  "invoke: NullReferenceException ",
                  "enabled: NullReferenceException ",
              }));
    // The component's own coroutine went on.
    EXPECT_EQ(Frames(2), (std::vector<Calls>{{}, {"Counting 1"}}));
}

TEST_F(BehaviourBindingsTest, InvokeAndCancelInvoke)
{
    // 0.05 s: due in the third frame on, taken in the fourth, once.
    EXPECT_EQ(Run("ScheduleLater"), Calls{});
    EXPECT_EQ(Frames(5), (std::vector<Calls>{{}, {}, {}, {"Scheduler.Later"}, {}}));

    Run("ScheduleLater");
    Run("ScheduleLater");
    EXPECT_EQ(Run("CancelLater"), Calls{});
    EXPECT_EQ(Frames(5), (std::vector<Calls>(5)));
}

TEST_F(BehaviourBindingsTest, UseGUILayout)
{
    EXPECT_TRUE(m_Scheduler->GetUseGUILayout());
    Run("DisableLayout");
    EXPECT_FALSE(m_Scheduler->GetUseGUILayout());
}

TEST_F(BehaviourBindingsTest, TheFinalizerReleasesTheRecordOnce)
{
    // Finalized while running: the record lives on until the coroutine ends.
    Run("StartByNameWithArgument");
    Coroutine* record = RecordOf(Statics_Scripts_Scheduler()->s_Handle);
    ASSERT_NE(record, nullptr);
    VornaEngine_Coroutine_t* handle = Statics_Scripts_Scheduler()->s_Handle;
    FinalizeHandle();
    EXPECT_EQ(handle->handle, 0) << "the object no longer points at the record";
    EXPECT_EQ(Live(), 1);
    Frames(5);
    EXPECT_EQ(Live(), 0);

    // A second finalization of the emptied object does nothing.
    Call_VornaEngine_Coroutine_Finalize(handle);
    EXPECT_EQ(Live(), 0);
}

} // namespace
