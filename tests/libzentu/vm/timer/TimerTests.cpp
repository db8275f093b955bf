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

// What the callbacks saw, per state string: its count of runs and the thread it last ran on.
struct Seen
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, int> runs;
    std::string lastThread;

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
};
Seen g_Seen;
ZentuMethod g_Record;

void OnTimer(ManagedObject* state, const ZentuMethod*)
{
    auto* text = reinterpret_cast<ManagedString*>(state);
    const std::string key = text ? zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length) : "<null>";
    std::lock_guard<std::mutex> lock(g_Seen.mutex);
    ++g_Seen.runs[key];
    g_Seen.lastThread = zentu::test::CurrentThreadName();
    g_Seen.changed.notify_all();
}

class TimerTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartRuntimeOnFixture(); }

    static System_Threading_TimerCallback_t* Callback()
    {
        auto* callback = reinterpret_cast<System_Threading_TimerCallback_t*>(
            ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_TimerCallback)));
        System_Threading_TimerCallback_ctor_Object_IntPtr(callback, nullptr,
                                                          zentu::test::DelegateTarget(g_Record, OnTimer), nullptr);
        return callback;
    }

    static System_Threading_Timer_t* NewTimer(const char* key, int32_t due, int32_t period)
    {
        auto* timer = reinterpret_cast<System_Threading_Timer_t*>(
            ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Timer)));
        Call_System_Threading_Timer_ctor_System_Threading_TimerCallback_Object_Int32_Int32(
            timer, Callback(), &ZentuStringNewFromCString(key)->object, due, period);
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
    ASSERT_TRUE(g_Seen.WaitFor("once", 1));
    {
        std::lock_guard<std::mutex> lock(g_Seen.mutex);
        EXPECT_EQ(g_Seen.lastThread.rfind("Worker Pool", 0), 0u) << g_Seen.lastThread;
    }
    // A later timer has fired after the one-shot's only run: the one-shot did not run again.
    NewTimer("marker", 30, -1);
    ASSERT_TRUE(g_Seen.WaitFor("marker", 1));
    EXPECT_EQ(g_Seen.Runs("once"), 1);
    Call_System_Threading_Timer_Dispose(timer);
}

TEST_F(TimerTest, APeriodicTimerRepeatsUntilDisposed)
{
    System_Threading_Timer_t* timer = NewTimer("periodic", 0, 5);
    ASSERT_TRUE(g_Seen.WaitFor("periodic", 3));
    Call_System_Threading_Timer_Dispose(timer);
    const int atDispose = g_Seen.Runs("periodic");
    // Ten periods later by another timer: at most the one run already handed to the pool followed.
    NewTimer("after dispose", 50, -1);
    ASSERT_TRUE(g_Seen.WaitFor("after dispose", 1));
    EXPECT_LE(g_Seen.Runs("periodic"), atDispose + 1);
    EXPECT_EQ(Raised([&] { Call_System_Threading_Timer_Change_Int32_Int32(timer, 0, -1); }), "ObjectDisposedException");
    Call_System_Threading_Timer_Dispose(timer); // a second dispose does nothing
}

TEST_F(TimerTest, ANeverDueTimerRunsOnlyAfterChange)
{
    System_Threading_Timer_t* timer = NewTimer("changed", -1, -1);
    NewTimer("first marker", 20, -1);
    ASSERT_TRUE(g_Seen.WaitFor("first marker", 1));
    EXPECT_EQ(g_Seen.Runs("changed"), 0);
    EXPECT_TRUE(Call_System_Threading_Timer_Change_Int32_Int32(timer, 0, -1));
    ASSERT_TRUE(g_Seen.WaitFor("changed", 1));
    // Changed back to never before it is due: it does not run again.
    EXPECT_TRUE(Call_System_Threading_Timer_Change_Int32_Int32(timer, 40, -1));
    EXPECT_TRUE(Call_System_Threading_Timer_Change_Int32_Int32(timer, -1, -1));
    NewTimer("second marker", 80, -1);
    ASSERT_TRUE(g_Seen.WaitFor("second marker", 1));
    EXPECT_EQ(g_Seen.Runs("changed"), 1);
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
