// The thread pools on a started runtime: limits, asynchronous delegate calls with their results,
// exceptions and callbacks, the end call's misuse, and work items whose exceptions reach the domain's
// unhandled-exception handlers.
#include <atomic>
#include <chrono>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "Fixture.gen.h"
#include "libzentu/os/Environment.h"
#include "libzentu/os/Sync.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Runtime.h"
#include "libzentu/vm/RuntimeSettings.h"
#include "libzentu/vm/Thread.h"
#include "libzentu/vm/ThreadPool.h"
#include "tests/libzentu/vm/StartedRuntime.h"

using namespace zentu::vm;
using namespace zentu::gen;

namespace
{

// Method records for delegate targets: the body finds what to do from the record it is called with.
ZentuMethod g_Doubler;
ZentuMethod g_Thrower;
ZentuMethod g_Callback;
ZentuMethod g_Handler;
ZentuMethod g_WorkItem;

std::string g_ThreadName; // written by the delegate body before the result is published
zentu::os::Event g_CallbackRan{true, false};
zentu::os::Event g_HandlerRan{true, false};
// Zero stands for no handle, which is how the set-up tells whether an earlier test left one to
// free. Atomic because a pool thread writes it and the test thread reads it.
std::atomic<uint32_t> g_CallbackResult{0}; // GC handle of the AsyncResult the callback saw
std::atomic<uint32_t> g_Unhandled{0};      // GC handle of the exception the handler saw

int32_t Doubler(int32_t value, const ZentuMethod*)
{
    g_ThreadName = zentu::test::CurrentThreadName();
    return value * 2;
}

// Leaves only by the raise, so there is no return value. The end call has to bring this exception
// over to the thread that asks for the result.
int32_t Thrower(int32_t, const ZentuMethod*)
{
    ZentuRaiseException(ZentuExceptionNewInvalidOperation("thrown in the pool"));
}

void Callback(ManagedObject* result, const ZentuMethod*)
{
    // The handle is stored before the event is set. A test that wakes from the wait reads the
    // handle at once, so the reverse order could show it zero.
    g_CallbackResult = ZentuGcHandleNew(result, false);
    g_CallbackRan.Set();
}

void Handler(ManagedObject*, System_UnhandledExceptionEventArgs_t* args, const ZentuMethod*)
{
    // Takes the exception object out of the event arguments and stores its handle before the event
    // is set, for the same reason as in Callback.
    g_Unhandled = ZentuGcHandleNew(args->m_ExceptionObject, false);
    g_HandlerRan.Set();
}

void WorkItem(ManagedObject* state, const ZentuMethod*)
{
    // The message also proves that the state arrived: the test queues "data", which has 4
    // characters and gives "work item failed", while a string such as "state" with 5 would give
    // "unexpected state".
    ZentuRaiseException(ZentuExceptionNewInvalidOperation(
        reinterpret_cast<ManagedString*>(state)->length == 4 ? "work item failed" : "unexpected state"));
}

// Allocates the delegate by its type index and then runs its constructor by hand, since allocation
// alone does not bind a target. The bound object is null because the bodies need no instance. The
// record must be a different one for each body and must outlive the delegate, which is why the
// records are globals.
ManagedObject* NewFunc(ZentuMethod& record, int32_t (*fn)(int32_t, const ZentuMethod*))
{
    auto* d = reinterpret_cast<System_Func_2_Int32_Int32_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Func_2_Int32_Int32)));
    System_Func_2_Int32_Int32_ctor_Object_IntPtr(d, nullptr, zentu::test::DelegateTarget(record, fn), nullptr);
    return reinterpret_cast<ManagedObject*>(d);
}

// Narrows each UTF-16 unit to one char, so it suits only the ASCII messages compared here. An
// exception without a message gives an empty string.
std::string Message(ManagedObject* exception)
{
    std::string out;
    auto* text = reinterpret_cast<ZentuException*>(exception)->message;
    for (int32_t i = 0; text && i < text->length; ++i)
        out += static_cast<char>(text->chars[i]);
    return out;
}

class ThreadPoolTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { zentu::test::StartRuntimeOnFixture(); }
    // The events are manual-reset and the handles outlive a test: each test waits for its own callback
    // and handler, not for an earlier test's (a repeated or shuffled run).
    void SetUp() override
    {
        g_CallbackRan.Reset();
        g_HandlerRan.Reset();
        // The exchange takes the handle and leaves zero in one step, so the same handle is not
        // freed twice.
        for (std::atomic<uint32_t>* handle : {&g_CallbackResult, &g_Unhandled})
            if (const uint32_t old = handle->exchange(0); old != 0)
                ZentuGcHandleFree(old);
    }
};

} // namespace

TEST_F(ThreadPoolTest, LimitsFollowTheProcessorCount)
{
    int32_t n = zentu::os::ZentuOsProcessorCount();
    // Both pools follow the same rule. With 8 processors the minimum is 8 and the maximum 10 * 8 +
    // 20 = 100.
    for (ZentuThreadPool* pool : {ZentuThreadPoolGetWorkerPool(), ZentuThreadPoolGetAsyncIoPool()})
    {
        int32_t minimum = 0;
        int32_t maximum = 0;
        ZentuThreadPoolGetLimits(pool, &minimum, &maximum);
        EXPECT_EQ(minimum, n);
        EXPECT_EQ(maximum, 10 * n + 20);
    }
}

TEST_F(ThreadPoolTest, AnAsynchronousCallReturnsItsResultOnAWorkerThreadAndEndsOnce)
{
    ManagedObject* doubler = NewFunc(g_Doubler, Doubler);
    int32_t value = 21;
    // The array holds the address of each argument, not its value, so `value` has to stay alive
    // here while the call is being queued.
    void* arguments[] = {&value};
    ZentuAsyncResult* result = ZentuThreadPoolQueueAsyncCall(doubler, arguments, nullptr, nullptr);
    // The result is used again after the first end call, for its completed flag and for the second
    // end call, so a handle keeps it reachable until the test frees it.
    uint32_t keep = ZentuGcHandleNew(&result->object, false);
    // Blocks until a worker has run the body, then returns the int boxed: 21 * 2 = 42.
    ManagedObject* boxed = ZentuThreadPoolWaitForAsyncResult(result, nullptr);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(*static_cast<int32_t*>(ZentuUnbox(boxed)), 42);
    // rfind with start position 0 matches only a prefix. The plain string can be read without a
    // lock because the body wrote it before the end call returned.
    EXPECT_EQ(g_ThreadName.rfind("Worker Pool Thr", 0), 0u) << g_ThreadName; // Linux keeps 15 bytes of a name
    EXPECT_TRUE(result->completed);
    // A lower bound only: the worker that ran the call is counted, and earlier tests in the
    // process may have left more.
    EXPECT_GE(ZentuThreadPoolGetThreadCount(ZentuThreadPoolGetWorkerPool()), 1);

    // Stays empty if the second end call returns normally, so the comparison below fails in that
    // case too.
    std::string second;
    try
    {
        ZentuThreadPoolWaitForAsyncResult(result, nullptr);
    }
    catch (const ZentuExceptionWrapper& raised)
    {
        second = std::string(ZentuExceptionGetClassName(raised.ex)) + ": " + Message(raised.ex);
    }
    EXPECT_EQ(second, "InvalidOperationException: Cannot call EndInvoke() repeatedly or concurrently on the same "
                      "AsyncResult!");
    ZentuGcHandleFree(keep);
}

TEST_F(ThreadPoolTest, TheCallsExceptionIsRaisedByTheEndCallAndTheCallbackGetsTheResult)
{
    ManagedObject* thrower = NewFunc(g_Thrower, Thrower);
    auto* callback =
        reinterpret_cast<System_Action_1_Object_t*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Action_1_Object)));
    System_Action_1_Object_ctor_Object_IntPtr(callback, nullptr, zentu::test::DelegateTarget(g_Callback, Callback),
                                              nullptr);
    ManagedString* state = ZentuStringNewFromCString("state");
    int32_t value = 1;
    void* arguments[] = {&value};
    ZentuAsyncResult* result =
        ZentuThreadPoolQueueAsyncCall(thrower, arguments, reinterpret_cast<ManagedObject*>(callback), &state->object);
    uint32_t keep = ZentuGcHandleNew(&result->object, false);
    EXPECT_EQ(result->asyncState, &state->object);
    // The callback stores its handle on a pool thread, so the wait has to come before the handle
    // is read. It is bounded to 10 seconds so that a lost callback fails the test instead of
    // hanging it.
    ASSERT_EQ(g_CallbackRan.Wait(10000, false), zentu::os::kWaitSuccess);
    EXPECT_EQ(ZentuGcHandleGetTarget(g_CallbackResult), &result->object) << "the callback gets the AsyncResult";
    std::string raised;
    try
    {
        // The call has already failed and its callback has already run, yet the exception is still
        // raised here, on the thread that ends the call.
        ZentuThreadPoolWaitForAsyncResult(result, nullptr);
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        raised = Message(wrapper.ex);
    }
    EXPECT_EQ(raised, "thrown in the pool") << "a callback that returns normally does not hide the call's failure";
    ZentuGcHandleFree(keep);
    // Emptied so that the second half cannot pass on the message left by the first.
    raised.clear();

    // With no callback there is no event to wait for. The end call does the waiting itself and
    // then raises.
    ZentuAsyncResult* again = ZentuThreadPoolQueueAsyncCall(thrower, arguments, nullptr, nullptr);
    keep = ZentuGcHandleNew(&again->object, false);
    try
    {
        ZentuThreadPoolWaitForAsyncResult(again, nullptr);
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        raised = Message(wrapper.ex);
    }
    EXPECT_EQ(raised, "thrown in the pool") << "without a callback the end call raises the call's exception";
    ZentuGcHandleFree(keep);
}

TEST_F(ThreadPoolTest, AWorkItemsExceptionReachesTheUnhandledExceptionHandlers)
{
    ZentuDomain* domain = ZentuDomainGet();
    ASSERT_NE(domain->domain, nullptr);
    auto* handler = reinterpret_cast<System_UnhandledExceptionEventHandler_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_UnhandledExceptionEventHandler)));
    System_UnhandledExceptionEventHandler_ctor_Object_IntPtr(handler, nullptr,
                                                             zentu::test::DelegateTarget(g_Handler, Handler), nullptr);
    // Writes the field directly, so this handler replaces whatever was there instead of being
    // combined with it.
    reinterpret_cast<System_AppDomain_t*>(domain->domain)->UnhandledException = handler;

    auto* item = reinterpret_cast<System_Threading_WaitCallback_t*>(
        ZentuObjectNew(ZentuTypeFromIndex(kType_System_Threading_WaitCallback)));
    System_Threading_WaitCallback_ctor_Object_IntPtr(item, nullptr, zentu::test::DelegateTarget(g_WorkItem, WorkItem),
                                                     nullptr);
    // True only says that the item was queued. The exception comes later on a worker, where no end
    // call can collect it, so the test learns of it through the handler's event.
    EXPECT_TRUE(Call_System_Threading_ThreadPool_QueueUserWorkItem_System_Threading_WaitCallback_Object(
        item, &ZentuStringNewFromCString("data")->object));
    ASSERT_EQ(g_HandlerRan.Wait(10000, false), zentu::os::kWaitSuccess);
    ManagedObject* exception = ZentuGcHandleGetTarget(g_Unhandled);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(ZentuExceptionGetClassName(exception), "InvalidOperationException");
    EXPECT_EQ(Message(exception), "work item failed");
    // The domain outlives the test, so the handler is taken out again and later tests start
    // without it.
    reinterpret_cast<System_AppDomain_t*>(domain->domain)->UnhandledException = nullptr;
}
