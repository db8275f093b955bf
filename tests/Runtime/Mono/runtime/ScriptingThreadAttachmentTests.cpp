// Thread attachment table on the started runtime, through the bridge's own table: nesting, foreign
// detaches, a full table, the main-thread scope; and the method filters.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/runtime/StartedRuntime.h"

namespace
{
// A one-shot gate with a bounded wait.
class Gate
{
public:
    void Open()
    {
        // Setting the flag under the mutex means a waiter cannot test it, find it false and miss
        // the notification on its way to sleep.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The predicate reads the flag before sleeping, so a gate opened earlier lets the waiter
        // through at once and a spurious wake-up does not. After ten seconds the result is false,
        // so a lost signal fails a check instead of hanging the run.
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_Open; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

template <class F>
void OnOtherThread(F body)
{
    // The join ends the body before the caller goes on, so the body may capture the caller's
    // locals by reference.
    std::thread worker(body);
    worker.join();
}

// Whether the calling thread is attached to the runtime (has a current managed thread).
bool RuntimeAttached() { return zentu::vm::ZentuApiThreadCurrent() != nullptr; }

class ScriptingThreadAttachment : public StartedScriptingRuntime
{
protected:
    void SetUp() override
    {
        StartedScriptingRuntime::SetUp();
        // Runs on the thread that runs the test bodies, which is why
        // ScopeOnTheMainThreadDoesNothing finds itself on the main thread.
        Thread::InitMainThreadID();
        InstallMonoScriptingBridge();
    }
};

TEST_F(ScriptingThreadAttachment, NestedAttachAttachesOnce)
{
    OnOtherThread(
        [&]
        {
            const ThreadID self = Thread::CurrentThreadID();
            EXPECT_FALSE(RuntimeAttached());
            // Success hands back the caller's own thread ID. The nesting count goes to 1 here and
            // to 2 at the second attach.
            EXPECT_TRUE(pthread_equal(AttachCurrentThreadToScripting(ScriptingDomainGet()), self));
            EXPECT_TRUE(RuntimeAttached());
            EXPECT_TRUE(pthread_equal(AttachCurrentThreadToScripting(ScriptingDomainGet()), self));
            // Takes the count from 2 to 1 and still returns true. The next detach takes it to 0
            // and really detaches, and the third finds no entry and returns false.
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_TRUE(RuntimeAttached()) << "still attached, count 1";
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_FALSE(RuntimeAttached());
            EXPECT_FALSE(DetachCurrentThreadFromScripting());
        });
}

TEST_F(ScriptingThreadAttachment, DetachWithoutAttachChangesNothing)
{
    Gate attached, release;
    std::thread holder(
        [&]
        {
            AttachCurrentThreadToScripting(ScriptingDomainGet());
            attached.Open();
            release.Wait();
            EXPECT_TRUE(RuntimeAttached()) << "another thread's detach left this thread attached";
            EXPECT_TRUE(DetachCurrentThreadFromScripting()) << "another thread's detach did not take this entry";
            EXPECT_FALSE(RuntimeAttached());
        });
    ASSERT_TRUE(attached.Wait());
    // Runs between the two gates: the holder's entry exists by now, and the holder looks at it
    // only after this thread has finished.
    OnOtherThread([] { EXPECT_FALSE(DetachCurrentThreadFromScripting()); });
    release.Open();
    holder.join();
}

TEST_F(ScriptingThreadAttachment, FifthThreadIsNotAttached)
{
    std::vector<std::thread> holders;
    Gate release;
    std::vector<std::unique_ptr<Gate>> ready;
    for (int i = 0; i < kScriptingThreadTableSize; ++i)
    {
        ready.push_back(std::make_unique<Gate>());
        // The gate is on the heap, so this pointer stays good when the vector grows; the lambda
        // copies it because the local ends with each round.
        Gate* gate = ready.back().get();
        holders.emplace_back(
            [&release, gate]
            {
                // The scope keeps its table entry until the release gate opens, then gives it up
                // as the lambda returns.
                ScopedThreadAttach scope(ScriptingDomainGet());
                EXPECT_TRUE(scope.IsAttached());
                EXPECT_TRUE(RuntimeAttached());
                gate->Open();
                release.Wait();
            });
    }
    // Every entry must be taken before the extra thread tries, or it could get one ahead of a slow
    // holder.
    for (auto& gate : ready)
        ASSERT_TRUE(gate->Wait());

    OnOtherThread(
        []
        {
            EXPECT_TRUE(pthread_equal(AttachCurrentThreadToScripting(ScriptingDomainGet()), kNoScriptingThread));
            {
                ScopedThreadAttach scope(ScriptingDomainGet());
                EXPECT_FALSE(scope.IsAttached());
                EXPECT_FALSE(RuntimeAttached());
            }
            // Neither the refused attach nor the refused scope left an entry behind, so there is
            // nothing to detach.
            EXPECT_FALSE(DetachCurrentThreadFromScripting());
        });

    release.Open();
    // Joining guarantees that the holders' scopes have ended and freed their entries before the
    // next attach.
    for (std::thread& t : holders)
        t.join();
    // The freed entries take new threads again; the scope's end detaches.
    OnOtherThread(
        []
        {
            {
                ScopedThreadAttach scope(ScriptingDomainGet());
                EXPECT_TRUE(scope.IsAttached());
                EXPECT_TRUE(RuntimeAttached());
            }
            EXPECT_FALSE(RuntimeAttached());
        });
}

TEST_F(ScriptingThreadAttachment, ScopeOnTheMainThreadDoesNothing)
{
    ASSERT_TRUE(Thread::CurrentThreadIsMainThread());
    ASSERT_TRUE(RuntimeAttached()) << "the runtime's start-up attached the main thread";
    {
        ScopedThreadAttach scope(ScriptingDomainGet());
        // False means that the scope made no attachment of its own, not that the thread is
        // detached, so its end has nothing to undo.
        EXPECT_FALSE(scope.IsAttached());
    }
    EXPECT_TRUE(RuntimeAttached()) << "the scope's end did not detach the main thread";
}

TEST(ScriptingMethodFilter, Table)
{
    // The rows fit a bit mask: 1 asks for an instance method, 2 for a static one, 4 for no
    // parameters. Filter 3 asks for both 1 and 2, so it matches nothing, while 0 and 8 hold none
    // of these bits and match whatever they are given.
    struct Case
    {
        int filter;
        bool isInstance;
        int parameters;
        bool matches;
    } cases[] = {
        {4, true, 1, false},  {4, false, 0, true},  {4, true, 0, true},  {3, true, 0, false},
        {3, false, 0, false}, {1, false, 0, false}, {1, true, 2, true},  {2, true, 0, false},
        {2, false, 3, true},  {8, true, 5, true},   {0, false, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MethodMatchesFilter(c.filter, c.isInstance, c.parameters), c.matches)
            << c.filter << " " << c.isInstance << " " << c.parameters;
    EXPECT_FALSE(MethodFilterIsSet(0));
    EXPECT_FALSE(MethodFilterIsSet(8));
    // 9 counts as set through its bit 1, although 8 alone does not.
    for (int filter : {1, 2, 4, 7, 9})
        EXPECT_TRUE(MethodFilterIsSet(filter)) << filter;
}
}
