// System.Threading.Timer: one-shot and periodic callbacks on worker pool threads with their state,
// Change and Dispose, and the argument checks. Every wait is bounded and waits on the callback's event.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <chrono>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "tests/libzentu/vm/StartedRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// What the callbacks saw, per state string: its count of runs and the thread it last ran on. Each test
// names its states after the test's own generation (see Key), so that a run a pool worker still delivers
// from an earlier test or repeat counts under a key no later test reads.
struct Seen
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> runs;
    std::map<std::string, std::string> thread;

    // Bounded: false when `count` runs of `key` were not seen within 10 s.
    bool WaitFor(const std::string& key, int count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [&] { return runs[key] >= count; });
    }
    int Runs(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return runs[key];
    }
    std::string Thread(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return thread[key];
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        runs.clear();
        thread.clear();
    }
};
// Never destroyed: a pool worker may still deliver a late run while the process exits.
Seen& g_Seen = *new Seen;
ZentuMethod g_Record;
// Bumped by every test's set-up; part of every state key.
std::atomic<int> g_Generation{0};

void OnTimer(ManagedObject* state, const ZentuMethod*)
{
    auto* text = reinterpret_cast<ManagedString*>(state);
    const std::string key = text ? zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length) : "<null>";
    const std::string thread = zentu::test::CurrentThreadName();
    std::lock_guard<std::mutex> lock(g_Seen.mutex);
    ++g_Seen.runs[key];
    g_Seen.thread[key] = thread;
    g_Seen.changed.notify_all();
}

class TimerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartRuntimeOnFixture(); }
    void SetUp() override
    {
        g_Seen.Clear();
        ++g_Generation;
    }

    // The state text of this test's `name`.
    static std::string Key(const char* name) { return std::string(name) + " #" + std::to_string(g_Generation.load()); }

    static System_Threading_TimerCallback_t* Callback()
    {
        auto* callback = reinterpret_cast<System_Threading_TimerCallback_t*>(
            ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_TimerCallback)));
        System_Threading_TimerCallback_ctor_Object_IntPtr(callback, nullptr,
                                                          zentu::test::DelegateTarget(g_Record, OnTimer), nullptr);
        return callback;
    }

    static System_Threading_Timer_t* NewTimer(const char* name, int32_t due, int32_t period)
    {
        auto* timer = reinterpret_cast<System_Threading_Timer_t*>(
            ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Timer)));
        Call_System_Threading_Timer_ctor_System_Threading_TimerCallback_Object_Int32_Int32(
            timer, Callback(), &ZentuStringNewFromCString(Key(name).c_str())->object, due, period);
        return timer;
    }
};

std::string Raised(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        std::string text = ZentuExceptionGetClassName(wrapper.ex);
        if (ManagedString* param = ZentuExceptionGetParamName(wrapper.ex))
            text += " " + zentu::utils::ZentuUtf16ToUtf8(param->chars, param->length);
        return text;
    }
    return "";
}

TEST_F(TimerTest, AOneShotTimerRunsOnceOnAWorkerWithItsState)
{
    System_Threading_Timer_t* timer = NewTimer("once", 0, -1);
    ASSERT_TRUE(g_Seen.WaitFor(Key("once"), 1));
    EXPECT_EQ(g_Seen.Thread(Key("once")).rfind("Worker Pool", 0), 0u) << g_Seen.Thread(Key("once"));
    // A later timer has fired after the one-shot's only run: the one-shot did not run again.
    NewTimer("marker", 30, -1);
    ASSERT_TRUE(g_Seen.WaitFor(Key("marker"), 1));
    EXPECT_EQ(g_Seen.Runs(Key("once")), 1);
    Call_System_Threading_Timer_Dispose(timer);
}

// Runs handed to the pool before Dispose may still arrive in any number, so the check does not count
// them: the scheduler reads a timer's state each time it hands a run over, and a state set after Dispose
// is never delivered.
TEST_F(TimerTest, APeriodicTimerRepeatsUntilDisposed)
{
    System_Threading_Timer_t* timer = NewTimer("periodic", 0, 5);
    ASSERT_TRUE(g_Seen.WaitFor(Key("periodic"), 3));
    Call_System_Threading_Timer_Dispose(timer);
    timer->m_State = &ZentuStringNewFromCString(Key("after dispose").c_str())->object;
    NewTimer("marker", 50, -1);
    ASSERT_TRUE(g_Seen.WaitFor(Key("marker"), 1));
    EXPECT_EQ(g_Seen.Runs(Key("after dispose")), 0);
    EXPECT_EQ(Raised([&] { Call_System_Threading_Timer_Change_Int32_Int32(timer, 0, -1); }), "ObjectDisposedException");
    Call_System_Threading_Timer_Dispose(timer); // a second dispose does nothing
}

TEST_F(TimerTest, ANeverDueTimerRunsOnlyAfterChange)
{
    System_Threading_Timer_t* timer = NewTimer("changed", -1, -1);
    NewTimer("first marker", 20, -1);
    ASSERT_TRUE(g_Seen.WaitFor(Key("first marker"), 1));
    EXPECT_EQ(g_Seen.Runs(Key("changed")), 0);
    EXPECT_TRUE(Call_System_Threading_Timer_Change_Int32_Int32(timer, 0, -1));
    ASSERT_TRUE(g_Seen.WaitFor(Key("changed"), 1));
    // Changed back to never long before it is due (an hour): it does not run again.
    EXPECT_TRUE(Call_System_Threading_Timer_Change_Int32_Int32(timer, 3600 * 1000, -1));
    EXPECT_TRUE(Call_System_Threading_Timer_Change_Int32_Int32(timer, -1, -1));
    NewTimer("second marker", 80, -1);
    ASSERT_TRUE(g_Seen.WaitFor(Key("second marker"), 1));
    EXPECT_EQ(g_Seen.Runs(Key("changed")), 1);
    Call_System_Threading_Timer_Dispose(timer);
}

TEST_F(TimerTest, ArgumentsAreChecked)
{
    auto* timer =
        reinterpret_cast<System_Threading_Timer_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Timer)));
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_System_Threading_Timer_ctor_System_Threading_TimerCallback_Object_Int32_Int32(
                          timer, nullptr, nullptr, 0, -1);
                  }),
              "ArgumentNullException callback");
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_System_Threading_Timer_ctor_System_Threading_TimerCallback_Object_Int32_Int32(
                          timer, Callback(), nullptr, -2, -1);
                  }),
              "ArgumentOutOfRangeException dueTime");
    EXPECT_EQ(Raised(
                  [&]
                  {
                      Call_System_Threading_Timer_ctor_System_Threading_TimerCallback_Object_Int32_Int32(
                          timer, Callback(), nullptr, 0, -2);
                  }),
              "ArgumentOutOfRangeException period");
    System_Threading_Timer_t* valid = NewTimer("checked", -1, -1);
    EXPECT_EQ(Raised([&] { Call_System_Threading_Timer_Change_Int32_Int32(valid, -5, 0); }),
              "ArgumentOutOfRangeException dueTime");
    Call_System_Threading_Timer_Dispose(valid);
}

} // namespace
