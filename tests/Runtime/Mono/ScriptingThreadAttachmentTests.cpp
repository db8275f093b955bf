// Thread attachment table: nesting, foreign detaches, a full table, the main-thread scope, method filters.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "Runtime/Mono/ScriptingThreadAttachment.h"

namespace
{
// A one-shot gate with a bounded wait.
class Gate
{
public:
    // The flag is set under the mutex, so a waiter cannot check it, miss the notification and then
    // sleep through it. It is never cleared: one call lets through every present and later waiter.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Open = true;
        m_Changed.notify_all();
    }
    // Returns true at once if the gate is already open, and false if ten seconds pass first, so a
    // stuck thread makes a test fail rather than hang. The predicate also absorbs spurious
    // wakeups.
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_Open; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Open = false;
};

// Joins before returning, so the body may capture the caller's locals by reference, and the
// counters it moved can be read right after the call.
template <class F>
void OnOtherThread(F body)
{
    std::thread worker(body);
    worker.join();
}

TEST(ScriptingThreadAttachment, NestedAttachAttachesOnce)
{
    // The counters run on across tests, so each check is relative to this snapshot.
    const ScriptingRuntimeStandInCounts before = GetScriptingRuntimeStandInCounts();
    OnOtherThread(
        [&]
        {
            const ThreadID self = Thread::CurrentThreadID();
            EXPECT_TRUE(pthread_equal(AttachCurrentThreadToScripting(ScriptingDomainGet()), self));
            EXPECT_TRUE(pthread_equal(AttachCurrentThreadToScripting(ScriptingDomainGet()), self));
            EXPECT_EQ(GetScriptingRuntimeStandInCounts().attaches, before.attaches + 1);
            // Two attaches put the count at 2: this detach lowers it to 1 without reaching the
            // runtime, the next one reaches 0 and detaches, and a third finds no entry and returns
            // false.
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_EQ(GetScriptingRuntimeStandInCounts().detaches, before.detaches) << "still attached, count 1";
            EXPECT_TRUE(DetachCurrentThreadFromScripting());
            EXPECT_EQ(GetScriptingRuntimeStandInCounts().detaches, before.detaches + 1);
            EXPECT_FALSE(DetachCurrentThreadFromScripting());
        });
    EXPECT_EQ(GetScriptingRuntimeStandInCounts().badDetaches, before.badDetaches);
}

TEST(ScriptingThreadAttachment, DetachWithoutAttachChangesNothing)
{
    const ScriptingRuntimeStandInCounts before = GetScriptingRuntimeStandInCounts();
    Gate attached, release;
    std::thread holder(
        [&]
        {
            AttachCurrentThreadToScripting(ScriptingDomainGet());
            attached.Open();
            release.Wait();
            EXPECT_TRUE(DetachCurrentThreadFromScripting()) << "another thread's detach did not take this entry";
        });
    ASSERT_TRUE(attached.Wait());
    // The holder is attached and parked at this point, so the table has an entry, but not one for
    // the calling thread.
    OnOtherThread([] { EXPECT_FALSE(DetachCurrentThreadFromScripting()); });
    EXPECT_EQ(GetScriptingRuntimeStandInCounts().detaches, before.detaches);
    // Opened only after the counter check above, since the holder's own detach raises the same
    // counter.
    release.Open();
    holder.join();
    EXPECT_EQ(GetScriptingRuntimeStandInCounts().detaches, before.detaches + 1);
}

TEST(ScriptingThreadAttachment, FifthThreadIsNotAttached)
{
    const ScriptingRuntimeStandInCounts before = GetScriptingRuntimeStandInCounts();
    std::vector<std::thread> holders;
    Gate release;
    // A Gate holds a mutex and cannot be moved, so the vector stores pointers; each gate's address
    // also stays valid for its thread while the vector grows.
    std::vector<std::unique_ptr<Gate>> ready;
    for (int i = 0; i < kScriptingThreadTableSize; ++i)
    {
        ready.push_back(std::make_unique<Gate>());
        Gate* gate = ready.back().get();
        holders.emplace_back(
            [&release, gate]
            {
                ScopedThreadAttach scope(ScriptingDomainGet());
                EXPECT_TRUE(scope.IsAttached());
                gate->Open();
                release.Wait();
            });
    }
    // Every entry must be taken before the extra thread tries, or it could find a free one.
    for (auto& gate : ready)
        ASSERT_TRUE(gate->Wait());

    OnOtherThread(
        []
        {
            EXPECT_TRUE(pthread_equal(AttachCurrentThreadToScripting(ScriptingDomainGet()), kNoScriptingThread));
            {
                // A scope whose attach failed must not detach when it ends; the unchanged detach
                // count below covers this.
                ScopedThreadAttach scope(ScriptingDomainGet());
                EXPECT_FALSE(scope.IsAttached());
            }
            EXPECT_FALSE(DetachCurrentThreadFromScripting());
        });
    EXPECT_EQ(GetScriptingRuntimeStandInCounts().attaches, before.attaches + kScriptingThreadTableSize);
    EXPECT_EQ(GetScriptingRuntimeStandInCounts().detaches, before.detaches);

    release.Open();
    for (std::thread& t : holders)
        t.join();
    // Each holder's scope ended before its thread could be joined, so all the detaches are counted
    // by now.
    EXPECT_EQ(GetScriptingRuntimeStandInCounts().detaches, before.detaches + kScriptingThreadTableSize);
    // The freed entries take new threads again.
    OnOtherThread(
        []
        {
            ScopedThreadAttach scope(ScriptingDomainGet());
            EXPECT_TRUE(scope.IsAttached());
        });
    EXPECT_EQ(GetScriptingRuntimeStandInCounts().badDetaches, before.badDetaches);
}

TEST(ScriptingThreadAttachment, ScopeOnTheMainThreadDoesNothing)
{
    ASSERT_TRUE(Thread::CurrentThreadIsMainThread());
    const ScriptingRuntimeStandInCounts before = GetScriptingRuntimeStandInCounts();
    {
        // The inner block ends the scope before the counters are read again, so its destructor is
        // covered too.
        ScopedThreadAttach scope(ScriptingDomainGet());
        EXPECT_FALSE(scope.IsAttached());
    }
    const ScriptingRuntimeStandInCounts after = GetScriptingRuntimeStandInCounts();
    EXPECT_EQ(after.attaches, before.attaches);
    EXPECT_EQ(after.detaches, before.detaches);
}

TEST(ScriptingMethodFilter, Table)
{
    // In these rows bit 1 asks for an instance method, bit 2 for a static one and bit 4 for no
    // parameters, and all set bits must hold. Filter 3 therefore matches nothing, while 0 and 8
    // restrict nothing.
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
    // Only the low three bits count: 8 has none of them, while 9 is set through its bit 1.
    EXPECT_FALSE(MethodFilterIsSet(0));
    EXPECT_FALSE(MethodFilterIsSet(8));
    for (int filter : {1, 2, 4, 7, 9})
        EXPECT_TRUE(MethodFilterIsSet(filter)) << filter;
}
}
