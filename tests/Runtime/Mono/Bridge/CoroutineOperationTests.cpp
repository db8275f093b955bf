// Coroutines that yield an asynchronous operation, on the started runtime: the operation's completion
// resumes the coroutine at once, a finished one resumes it on the next frame, a second coroutine yielding
// the same operation is refused and goes on next frame, stopping gives the registration and its reference
// back, and a request class derived from AsyncOperation counts as one.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mono/Bridge/Coroutine.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/GarbageCollector.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{

// An operation the test finishes by hand.
class ManualOperation : public AsyncOperation
{
public:
    bool done = false;
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
};

const char kYieldedTwice[] = "This asynchronous operation is already being yielded from another coroutine. An "
                             "asynchronous operation can only be yielded once.";

class CoroutineOperationTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        // The test's own reference; each managed object made over it takes one, as the engine's requests do.
        m_Operation = new ManualOperation();
        Statics_Scripts_Scheduler()->s_Operation = reinterpret_cast<VornaEngine_AsyncOperation_t*>(
            ManagedOperation(GetScriptingManager().GetCommonClasses().asyncOperation));
        m_Holder = &NewGameObject();
        m_Scheduler = AddScript(*m_Holder, "Scheduler");
        TakeCalls();
    }
    void TearDown() override
    {
        Statics_Scripts_Scheduler()->s_Operation = nullptr;
        Statics_Scripts_Scheduler()->s_Handle = nullptr;
        ScriptComponentTest::TearDown();
        // The managed objects' references are their finalizers' to drop; the test's goes now.
        m_Operation->Release();
    }
    // A managed object of the class whose first field is the test's operation.
    ScriptingObjectPtr ManagedOperation(ScriptingClassRecord klass)
    {
        ScriptingObjectPtr object = zentu::vm::ZentuApiObjectNew(klass);
        AsyncOperation* operation = m_Operation;
        operation->Retain();
        std::memcpy(reinterpret_cast<char*>(object) + 16, &operation, sizeof operation);
        return object;
    }
    void StartWaiting() { EXPECT_TRUE(m_Scheduler->CallMethodByName("StartWaitOperation")); }
    void Complete()
    {
        m_Operation->done = true;
        m_Operation->InvokeCompletionCallback();
    }
    // The managed object's and the test's.
    static constexpr int kOwnReferences = 2;

    ManualOperation* m_Operation = nullptr;
    GameObject* m_Holder = nullptr;
    MonoBehaviour* m_Scheduler = nullptr;
};

TEST_F(CoroutineOperationTest, TheCompletionResumesTheCoroutineAtOnce)
{
    StartWaiting();
    EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 0"}));
    EXPECT_TRUE(m_Operation->HasCompletionCallback());
    EXPECT_EQ(m_Operation->GetRetainCount(), kOwnReferences + 1) << "the waiting coroutine holds one";
    EXPECT_EQ(Frames(3), (std::vector<Calls>(3)));

    Complete();
    EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 1"}));
    EXPECT_EQ(m_Operation->GetRetainCount(), kOwnReferences);
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
}

TEST_F(CoroutineOperationTest, AFinishedOperationResumesOnTheNextFrame)
{
    m_Operation->done = true;
    StartWaiting();
    EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 0"}));
    EXPECT_FALSE(m_Operation->HasCompletionCallback());
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"WaitOperation 1"}, {}}));
    EXPECT_EQ(m_Operation->GetRetainCount(), kOwnReferences);
}

TEST_F(CoroutineOperationTest, ASecondCoroutineYieldingTheOperationGoesOnNextFrame)
{
    LogCapture log;
    StartWaiting();
    StartWaiting();
    EXPECT_EQ(log.Count(kYieldedTwice), 1) << log.Text();
    EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 0", "WaitOperation 0"}));
    EXPECT_EQ(Frames(3), (std::vector<Calls>{{}, {"WaitOperation 1"}, {}}));
    Complete();
    EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 1"}));
    EXPECT_EQ(m_Operation->GetRetainCount(), kOwnReferences);
}

TEST_F(CoroutineOperationTest, StoppingGivesTheRegistrationBack)
{
    const std::vector<const char*> stops = {"StopByHandle", "StopAll"};
    for (const char* stop : stops)
    {
        m_Operation->done = false;
        StartWaiting();
        TakeCalls();
        EXPECT_TRUE(m_Scheduler->CallMethodByName(stop)) << stop;
        EXPECT_FALSE(m_Operation->HasCompletionCallback()) << stop;
        EXPECT_EQ(m_Operation->GetRetainCount(), kOwnReferences) << stop;
        EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr) << stop;
        // Completing it later resumes nothing.
        Complete();
        EXPECT_EQ(Frames(2), (std::vector<Calls>(2))) << stop;
    }

    // Destroying the owner while it waits.
    m_Operation->done = false;
    StartWaiting();
    TakeCalls();
    DestroyObjectImmediate(m_Scheduler, false);
    EXPECT_FALSE(m_Operation->HasCompletionCallback());
    EXPECT_EQ(m_Operation->GetRetainCount(), kOwnReferences);
    Complete();
    EXPECT_EQ(TakeCalls(), Calls{});
}

TEST_F(CoroutineOperationTest, AGivenUpWaitEndsTheCoroutine)
{
    StartWaiting();
    TakeCalls();
    // The operation's owner gives up the wait without completing it: the coroutine ends, its reference goes.
    m_Operation->CancelCompletionCallback();
    EXPECT_EQ(m_Operation->GetRetainCount(), kOwnReferences);
    EXPECT_EQ(m_Scheduler->GetFirstCoroutine(), nullptr);
    EXPECT_EQ(Frames(2), (std::vector<Calls>(2)));
}

TEST_F(CoroutineOperationTest, RequestClassesAndEmptyOperations)
{
    // A class derived from AsyncOperation waits the same way.
    Statics_Scripts_Scheduler()->s_Operation = reinterpret_cast<VornaEngine_AsyncOperation_t*>(
        ManagedOperation(reinterpret_cast<ScriptingClassRecord>(ScriptingFindClass("", "Scripts", "LoadRequest"))));
    StartWaiting();
    EXPECT_TRUE(m_Operation->HasCompletionCallback());
    Complete();
    EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 0", "WaitOperation 1"}));

    // Without a native operation it is any other object: the next frame. (Nothing for its finalizer to free.)
    ScriptingObjectPtr empty = zentu::vm::ZentuApiObjectNew(GetScriptingManager().GetCommonClasses().asyncOperation);
    zentu::vm::ZentuGcSuppressFinalizer(empty);
    Statics_Scripts_Scheduler()->s_Operation = reinterpret_cast<VornaEngine_AsyncOperation_t*>(empty);
    StartWaiting();
    EXPECT_EQ(TakeCalls(), (Calls{"WaitOperation 0"}));
    EXPECT_EQ(Frames(2), (std::vector<Calls>{{}, {"WaitOperation 1"}}));
}

} // namespace
