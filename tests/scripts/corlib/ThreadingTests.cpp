// System.Threading: Monitor's argument checks and locking, Interlocked's results, and ThreadPool's refusal
// of a null callback.
#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <string>
#include <functional>
#include <thread>
#include <vector>

#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Monitor.h"
#include "libzentu/vm/Thread.h"
#include "tests/scripts/corlib/CorlibFixture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_threading_tests
{

using namespace zentu::test;

namespace
{

// Drives the translated Monitor, Interlocked, ThreadPool, Thread and event functions and checks
// their results, exceptions and effects across threads. The first tests use the plain fixture;
// those that start managed threads or wait on events use a second fixture that attaches the test
// thread to the runtime first. NewThread wraps a native function in a delegate, and the function
// reports back through globals. Those globals are written on the started thread, so a test must
// join it before reading them.
class CorlibThreadingTest : public CorlibFixture
{
};

TEST_F(CorlibThreadingTest, MonitorRefusesNullAndLocksAnObject)
{
    // Each lambda has a type of its own, so std::function is what lets them share one array and
    // one loop.
    std::function<void()> calls[] = {
        [] { Call_System_Threading_Monitor_Enter_Object(nullptr); },
        [] { Call_System_Threading_Monitor_Exit_Object(nullptr); },
        [] { Call_System_Threading_Monitor_Pulse_Object(nullptr); },
        [] { Call_System_Threading_Monitor_Wait_Object_Int32(nullptr, 0); },
        [] { Call_System_Threading_Monitor_TryEnter_Object_Int32(nullptr, 5); },
    };
    for (auto& call : calls)
    {
        // Fresh for each call: when nothing is raised it stays empty and the comparison with "obj"
        // fails.
        std::string parameter;
        try
        {
            call();
        }
        catch (const ZentuExceptionWrapper& raised)
        {
            EXPECT_STREQ(ZentuExceptionGetClassName(raised.ex), "ArgumentNullException");
            parameter = Text(ZentuExceptionGetParamName(raised.ex));
        }
        EXPECT_EQ(parameter, "obj");
    }

    ManagedObject* lock = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    // The object has no lock yet, so leaving it must raise instead of being ignored.
    EXPECT_EQ(Raised([&] { Call_System_Threading_Monitor_Exit_Object(lock); }),
              "SynchronizationLockException: Object is not locked.");
    EXPECT_TRUE(Call_System_Threading_Monitor_TryEnter_Object(lock));
    EXPECT_TRUE(ZentuMonitorIsLocked(lock));
    // The calling thread must own the lock to wait on it. The wait gives it back at the same
    // depth, which is why the single exit below is enough to unlock the object.
    EXPECT_TRUE(Call_System_Threading_Monitor_Wait_Object_Int32(lock, 0)) << "a wait of 0 re-acquires at once";
    Call_System_Threading_Monitor_Exit_Object(lock);
    EXPECT_FALSE(ZentuMonitorIsLocked(lock));
}

TEST_F(CorlibThreadingTest, InterlockedOperationsAnswerTheNewOrTheOldValue)
{
    // Increment, Decrement and Add answer the new value, Exchange and CompareExchange the old one.
    // The variable goes 5, 6, 5, -2, and the exchange then stores 9 while still answering -2.
    int32_t i = 5;
    EXPECT_EQ(Call_System_Threading_Interlocked_Increment_Int32Ref(&i), 6);
    EXPECT_EQ(Call_System_Threading_Interlocked_Decrement_Int32Ref(&i), 5);
    EXPECT_EQ(Call_System_Threading_Interlocked_Add_Int32Ref_Int32(&i, -7), -2);
    EXPECT_EQ(Call_System_Threading_Interlocked_Exchange_Int32Ref_Int32(&i, 9), -2);
    // The new value comes before the value compared with. Here 8 does not match 9, so nothing is
    // stored; the next call matches and stores 1. Both answer 9, so only reading the variable
    // tells them apart.
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_Int32Ref_Int32_Int32(&i, 1, 8), 9) << "no match";
    EXPECT_EQ(i, 9);
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_Int32Ref_Int32_Int32(&i, 1, 9), 9);
    EXPECT_EQ(i, 1);
    int32_t top = INT32_MAX;
    EXPECT_EQ(Call_System_Threading_Interlocked_Increment_Int32Ref(&top), INT32_MIN) << "wraps as the managed add";

    // 2 to the power of 40 does not fit in 32 bits, so an operation that cut its operand short
    // would show in the result.
    int64_t l = int64_t{1} << 40;
    EXPECT_EQ(Call_System_Threading_Interlocked_Add_Int64Ref_Int64(&l, 1), (int64_t{1} << 40) + 1);
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_Int64Ref_Int64_Int64(&l, 3, (int64_t{1} << 40) + 1),
              (int64_t{1} << 40) + 1);
    EXPECT_EQ(l, 3);

    // Objects are compared by reference. The slot holds a and not null, so the first call stores
    // nothing and answers a; the exchange then puts b in its place.
    ManagedObject* a = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ManagedObject* b = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Plain));
    ManagedObject* slot = a;
    EXPECT_EQ(Call_System_Threading_Interlocked_CompareExchange_ObjectRef_Object_Object(&slot, b, nullptr), a);
    EXPECT_EQ(slot, a);
    EXPECT_EQ(Call_System_Threading_Interlocked_Exchange_ObjectRef_Object(&slot, b), a);
    EXPECT_EQ(slot, b);
    // A result of 0 from rfind with position 0 means that the text starts with the class name; the
    // message after it is free.
    EXPECT_EQ(Raised([] { Call_System_Threading_Interlocked_Increment_Int32Ref(nullptr); })
                  .rfind("NullReferenceException", 0),
              0u);
}

TEST_F(CorlibThreadingTest, InterlockedIncrementFromManyThreadsLosesNothing)
{
    // A plain integer is enough: while the threads run it is changed only through the interlocked
    // call, and the test reads it after joining them.
    int64_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 10000; ++i)
                    Call_System_Threading_Interlocked_Increment_Int64Ref(&counter);
            });
    for (auto& t : threads)
        t.join();
    // Four threads with 10000 steps each. An increment split into a separate read and write could
    // lose steps and end below 40000.
    EXPECT_EQ(counter, 40000);
}

TEST_F(CorlibThreadingTest, QueueUserWorkItemRefusesANullCallback)
{
    EXPECT_EQ(Raised([] { Call_System_Threading_ThreadPool_QueueUserWorkItem_System_Threading_WaitCallback(nullptr); })
                  .rfind("ArgumentNullException", 0),
              0u);
}

// Delegate targets for started threads: the record tells the body which one runs.
ZentuMethod g_Recorder;
ZentuMethod g_Failing;
// Holds a garbage collector handle to the argument, not its address; the test resolves it after
// the join.
std::atomic<uint32_t> g_SeenArgument{0};
// A plain string written on the started thread. The join is what orders the write before the
// test's read.
std::string g_SeenName;

// Runs on the started thread and records what it was given, together with the name the system
// shows for that thread. The buffer starts zeroed, so a failed name query leaves an empty string
// and the test's comparison fails.
void Recorder(ManagedObject* argument, const ZentuMethod*)
{
    g_SeenArgument = ZentuGcHandleNew(argument, false);
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    g_SeenName = name;
}

// Raises on the started thread. The exception cannot reach the thread that joins, so the runtime
// has to stop it at the end of the thread body.
void Failing(ManagedObject*, const ZentuMethod*)
{
    ZentuRaiseException(ZentuExceptionNewInvalidOperation("the thread failed"));
}

// Builds an unstarted managed thread around a native function. The function's address goes into
// the method record, and the record's address goes to the delegate constructor as an integer with
// a null target. The delegate may use the record until the thread ends, so callers pass one of the
// globals and not a local.
System_Threading_Thread_t* NewThread(ZentuMethod& record, void (*body)(ManagedObject*, const ZentuMethod*))
{
    // Clears what an earlier test left behind, as the same record is used again for several
    // threads.
    record = ZentuMethod{};
    record.methodPointer = reinterpret_cast<ZentuMethodPointer>(body);
    auto* start = reinterpret_cast<System_Threading_ParameterizedThreadStart_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_ParameterizedThreadStart)));
    System_Threading_ParameterizedThreadStart_ctor_Object_IntPtr(start, nullptr, reinterpret_cast<intptr_t>(&record),
                                                                 nullptr);
    auto* thread =
        reinterpret_cast<System_Threading_Thread_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_Thread)));
    Call_System_Threading_Thread_ctor_System_Threading_ParameterizedThreadStart(thread, start);
    return thread;
}

// Adds the thread setup that the other fixture lacks, for tests that start threads, name them or
// wait on events.
class CorlibThreadTest : public CorlibFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no managed thread is started
        // on an uninitialised thread system.
        ASSERT_TRUE(ZentuThreadInitialize());
        ZentuThreadAttach(nullptr);
    }
};

TEST_F(CorlibThreadTest, AStartedThreadRunsItsDelegateWithTheArgumentUnderItsNameAndEnds)
{
    System_Threading_Thread_t* thread = NewThread(g_Recorder, Recorder);
    EXPECT_NE(thread->m_State & kThreadStateUnstarted, 0);
    // Set before the start, so the name must be kept and then applied to the native thread, where
    // the delegate reads it.
    Call_System_Threading_Thread_set_Name_String(thread, S("Loader"));
    ManagedString* argument = S("payload");
    Call_System_Threading_Thread_Start_Object(thread, &argument->object);
    // The thread may still be running or may already have ended at this point, so the one thing
    // certain is that the unstarted bit is gone.
    EXPECT_EQ(ZentuThreadGetState(reinterpret_cast<ManagedThread*>(thread)) & kThreadStateUnstarted, 0);
    // The 10 seconds are an upper limit and not an expected time. A true answer means that the
    // thread has ended, and the recorded globals can be read from here on.
    EXPECT_TRUE(Call_System_Threading_Thread_Join_Int32(thread, 10000));
    EXPECT_NE(ZentuThreadGetState(reinterpret_cast<ManagedThread*>(thread)) & kThreadStateStopped, 0);
    EXPECT_EQ(ZentuGcHandleGetTarget(g_SeenArgument), &argument->object);
    EXPECT_EQ(g_SeenName, "Loader");
    EXPECT_EQ(Text(Call_System_Threading_Thread_get_Name(thread)), "Loader");
    // Having finished does not make a thread startable again; the refusal covers ended threads as
    // well as running ones.
    EXPECT_EQ(Raised([&] { Call_System_Threading_Thread_Start(thread); }),
              "ThreadStateException: Thread has already been started.");

    int32_t id = Call_System_Threading_Thread_get_ManagedThreadId(thread);
    EXPECT_GT(id, 0);
    EXPECT_EQ(Call_System_Threading_Thread_get_ManagedThreadId(thread), id) << "an id is given once";
    auto* current = Call_System_Threading_Thread_get_CurrentThread();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(Call_System_Threading_Thread_get_ManagedThreadId(current), id);
}

TEST_F(CorlibThreadTest, AThreadWhoseDelegateThrowsStillEnds)
{
    System_Threading_Thread_t* thread = NewThread(g_Failing, Failing);
    Call_System_Threading_Thread_Start(thread);
    // The join must succeed just as it does after a normal return, and the stopped bit must be set
    // although the delegate raised.
    EXPECT_TRUE(Call_System_Threading_Thread_Join_Int32(thread, 10000));
    EXPECT_NE(ZentuThreadGetState(reinterpret_cast<ManagedThread*>(thread)) & kThreadStateStopped, 0);
}

TEST_F(CorlibThreadTest, ANameIsSetOnceButAnEmptyNameTwice)
{
    System_Threading_Thread_t* named = NewThread(g_Recorder, Recorder);
    Call_System_Threading_Thread_set_Name_String(named, S("a"));
    EXPECT_EQ(Raised([&] { Call_System_Threading_Thread_set_Name_String(named, S("b")); }),
              "InvalidOperationException: Thread name can only be set once.");
    EXPECT_EQ(Text(Call_System_Threading_Thread_get_Name(named)), "a");
    System_Threading_Thread_t* empty = NewThread(g_Recorder, Recorder);
    // Raised gives an empty text when nothing is raised. An empty name does not use up the one
    // permitted naming, so the null that follows is accepted as well.
    EXPECT_EQ(Raised([&] { Call_System_Threading_Thread_set_Name_String(empty, S("")); }), "");
    EXPECT_EQ(Raised([&] { Call_System_Threading_Thread_set_Name_String(empty, nullptr); }), "");
}

TEST_F(CorlibThreadTest, EventsWaitUntilSetAndAnAutoResetEventLetsOneWaitThrough)
{
    auto* manual = reinterpret_cast<System_Threading_ManualResetEvent_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_ManualResetEvent)));
    // False starts the event unset, so the first wait has to run into its timeout.
    Call_System_Threading_ManualResetEvent_ctor_Boolean(manual, false);
    auto* manualHandle = reinterpret_cast<System_Threading_WaitHandle_t*>(manual);
    auto* manualEvent = reinterpret_cast<System_Threading_EventWaitHandle_t*>(manual);
    EXPECT_FALSE(System_Threading_WaitHandle_WaitOne_Int32(manualHandle, 10, nullptr));
    EXPECT_TRUE(Call_System_Threading_EventWaitHandle_Set(manualEvent));
    EXPECT_TRUE(System_Threading_WaitHandle_WaitOne_Int32(manualHandle, 10, nullptr));
    EXPECT_TRUE(System_Threading_WaitHandle_WaitOne_Int32(manualHandle, 10, nullptr)) << "stays set";
    // A manual event stays set through any number of waits, so only this reset makes the next one
    // fail.
    EXPECT_TRUE(Call_System_Threading_EventWaitHandle_Reset(manualEvent));
    EXPECT_FALSE(System_Threading_WaitHandle_WaitOne_Int32(manualHandle, 0, nullptr));

    auto* automatic = reinterpret_cast<System_Threading_AutoResetEvent_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_AutoResetEvent)));
    // True starts the event set. One wait gets through and clears it, so the second times out.
    Call_System_Threading_AutoResetEvent_ctor_Boolean(automatic, true);
    auto* autoHandle = reinterpret_cast<System_Threading_WaitHandle_t*>(automatic);
    EXPECT_TRUE(System_Threading_WaitHandle_WaitOne_Int32(autoHandle, 10, nullptr));
    EXPECT_FALSE(System_Threading_WaitHandle_WaitOne_Int32(autoHandle, 10, nullptr)) << "reset by the first wait";

    // A wait released from another thread.
    std::thread setter(
        [&] {
            Call_System_Threading_EventWaitHandle_Set(reinterpret_cast<System_Threading_EventWaitHandle_t*>(automatic));
        });
    EXPECT_TRUE(System_Threading_WaitHandle_WaitOne_Int32(autoHandle, 10000, nullptr));
    // Joined before the close, so the setter cannot touch a handle that is already closed.
    setter.join();
    System_Threading_WaitHandle_Close(autoHandle, nullptr);
    // Waiting on a closed handle raises at once instead of blocking, even though this overload has
    // no timeout.
    EXPECT_EQ(Raised([&] { System_Threading_WaitHandle_WaitOne(autoHandle, nullptr); }),
              "ObjectDisposedException: Cannot access a closed wait handle.");
    System_Threading_WaitHandle_Close(manualHandle, nullptr);
}

} // namespace

} // namespace corlib_threading_tests
