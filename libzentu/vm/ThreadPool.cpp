// The thread pools. Threads start lazily when work arrives and attach to the runtime; a thread beyond the
// pool's minimum ends after one idle wait of 5 seconds. Queued results sit in uncollectable nodes, so
// the collector sees them while they wait.
//
// Rules kept (on purpose beyond the pools' usual rules): a callback that returns normally does not clear the call's
// exception (the end call would report a failure as success); a by-reference value argument is kept in the out array
// as its boxed object, never an address inside it; `QueueUserWorkItem` items hand their exception to
// `ZentuUnhandledException`. The completed flag is published after a full fence. The socket polling thread asks each
// socket only for its operation's events (a receive waits for data); a call whose socket is unknown or closed runs
// at once; a thread that cannot make its pipe still releases its waiting callers, whose calls run unpolled.
#include "libzentu/vm/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "libzentu/os/Environment.h"
#include "libzentu/os/Handle.h"
#include "libzentu/os/Socket.h"
#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Monitor.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/PlatformInvoke.h"
#include "libzentu/vm/Shutdown.h"
#include "libzentu/vm/Thread.h"

namespace zentu::vm
{

namespace
{

// A queue node in uncollectable, scanned memory: the result it holds stays reachable.
struct QueueNode
{
    ZentuAsyncResult* result;
    QueueNode* next;
    // Kept by the pools' queues; the socket polling queue is singly linked and leaves it unset.
    QueueNode* previous;
};

constexpr int32_t kIdleTimeoutMs = 5000;

// Set once by the runtime's shut-down: pool threads end, queued work is dropped and new work refused.
std::atomic<bool> gPoolsStopping{false};

} // namespace

struct ZentuThreadPool
{
    // Prefix of the OS thread names given in PoolThreadMain.
    const char* name;
    // The limits hold these defaults until ZentuThreadPoolStart sets them from the processor
    // count.
    std::atomic<int32_t> minimum{0};
    std::atomic<int32_t> maximum{4};
    // Threads inside the wake wait, or about to enter or leave it. Enqueueing compares it with
    // queued to decide whether a wake-up is enough.
    std::atomic<int32_t> idle{0};
    // A count rather than an event, so a wake-up posted before a thread starts to wait is not
    // lost.
    os::Semaphore wake{0, 0x7FFFFFFF};
    // Guards the queue and the thread list.
    os::FastMutex mutex;
    QueueNode* head = nullptr;
    QueueNode* tail = nullptr;
    // Length of the list from head to tail; changes under the mutex together with the links.
    int32_t queued = 0;
    // Not managed references: the threads pin their own objects.
    std::vector<ManagedThread*> threads;
    // Threads started and not yet past their last use of the runtime (their pin freed).
    std::atomic<int32_t> live{0};
};

namespace
{

ZentuThreadPool& WorkerPool()
{
    static auto* pool = []
    {
        auto* made = new ZentuThreadPool();
        made->name = "Worker Pool";
        return made;
    }();
    return *pool;
}

ZentuThreadPool& AsyncIoPool()
{
    static auto* pool = []
    {
        auto* made = new ZentuThreadPool();
        made->name = "Async I/O Pool";
        return made;
    }();
    return *pool;
}

struct DelegateClassCaches
{
    ManagedClass* writeDelegate = nullptr;
    ManagedClass* readDelegate = nullptr;
    ManagedClass* asyncReadHandler = nullptr;
    ManagedClass* socketAsyncCall = nullptr;
};

DelegateClassCaches& Caches()
{
    static auto* caches = new DelegateClassCaches();
    return *caches;
}

// For classes the pools cannot work without: a missing one ends the process, so callers do not
// test for null.
ManagedClass* CorlibClass(const char* namespaze, const char* name)
{
    ManagedClass* klass = ZentuClassFromName(ZentuGetCorlibImage(), namespaze, name);
    if (!klass)
    {
        std::fprintf(stderr, "zentu: the class library has no %s.%s\n", namespaze, name);
        std::abort();
    }
    ZentuClassInit(klass);
    return klass;
}

// Raises an argument exception for an object whose class has no Invoke method, so the result is
// never null. The -1 accepts any number of parameters.
const ZentuMethod* DelegateInvokeMethod(ManagedObject* delegate)
{
    const ZentuMethod* invoke = ZentuClassGetMethodFromName(delegate->klass, "Invoke", -1, 0);
    if (!invoke)
        ZentuRaiseException(ZentuExceptionNewArgument("delegate", "The object is not a delegate."));
    return invoke;
}

ManagedClass* ParameterClass(const ZentuParameter& parameter)
{
    ManagedClass* klass = ZentuClassFromType(parameter.type);
    ZentuClassInit(klass);
    return klass;
}

// Takes the oldest entry, or returns null on an empty queue without waiting. The result is read
// out before its node is freed; from then on the caller alone keeps it.
ZentuAsyncResult* Dequeue(ZentuThreadPool& pool)
{
    std::lock_guard<os::FastMutex> lock(pool.mutex);
    QueueNode* node = pool.head;
    if (!node)
        return nullptr;
    pool.head = node->next;
    if (pool.head)
        pool.head->previous = nullptr;
    else
        pool.tail = nullptr;
    --pool.queued;
    ZentuAsyncResult* result = node->result;
    ZentuGcFreeFixed(node);
    return result;
}

bool IsSocketCall(ManagedObject* delegate);

// The send (operation 4) or receive (operation 2) of a polled socket call, done on the pool thread once
// the socket is ready; other operations transfer nothing here.
void TransferSocketData(ZentuSocketAsyncResult* state)
{
    if (state->operation != 4 && state->operation != 2)
        return;
    // Cleared first, so a call that fails below reports no bytes transferred.
    state->total = 0;
    auto handle = static_cast<uint32_t>(state->handle);
    // The handle is held for the whole transfer and released on both paths below; a failed acquire
    // needs no release.
    os::Socket* socket = os::ZentuOsSocketHandleAcquire(handle);
    if (!socket)
    {
        state->error = os::kErrorInvalidHandle;
        return;
    }
    ManagedArray* buffer = state->buffer;
    // The sum is made in 64 bits, so two large 32-bit values cannot wrap past the test. With a
    // 25-byte buffer, offset 10 and size 20 give 30 and the call fails with a fault error; size 15
    // just fits.
    if (!buffer || state->offset < 0 || state->size < 0 ||
        static_cast<uint64_t>(state->offset) + static_cast<uint64_t>(state->size) > buffer->length)
    {
        state->error = os::kWsaFault;
    }
    else
    {
        auto* bytes = static_cast<uint8_t*>(ZentuArrayGetElementAddress(buffer, 1, 0)) + state->offset;
        int32_t done = 0;
        state->error = state->operation == 4 ? socket->Send(bytes, state->size, state->socketFlags, &done)
                                             : socket->Receive(bytes, state->size, state->socketFlags, &done);
        state->total = done;
    }
    os::ZentuOsSocketHandleRelease(handle);
}

// Runs one dequeued call: socket transfer first, then the delegate, publication of the outcome,
// and the callback. It returns holding the result's monitor, which WorkerLoop releases, so the two
// have to change together.
void RunCall(ZentuAsyncResult* result)
{
    if (IsSocketCall(result->asyncDelegate) && result->asyncState)
        TransferSocketData(reinterpret_cast<ZentuSocketAsyncResult*>(result->asyncState));
    auto* call = reinterpret_cast<ZentuAsyncCall*>(result->objectData);
    ManagedObject* delegate = result->asyncDelegate;
    // The handle made in MakeAsyncResult is what keeps the argument array alive while the call is
    // queued.
    auto handle = static_cast<uint32_t>(result->data);
    auto* arguments = reinterpret_cast<ManagedArray*>(ZentuGcHandleGetTarget(handle));
    ManagedObject* exception = nullptr;
    ManagedObject* value = nullptr;
    try
    {
        const ZentuMethod* invoke = DelegateInvokeMethod(delegate);
        int32_t byRefCount = 0;
        for (uint8_t i = 0; i < invoke->parametersCount; ++i)
            byRefCount += ZentuTypeIsByRef(invoke->parameters[i].type) ? 1 : 0;
        // Sized by by-reference parameters only: for (int, ref string, out int) it has 2 elements,
        // the string in 0 and the last int in 1. It stays null when there are none, which the end
        // call tests.
        if (byRefCount)
            call->outArguments = ZentuArrayNewFromElementClass(CorlibClass("System", "Object"), byRefCount);
        std::vector<void*> native(invoke->parametersCount);
        auto** elements = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(arguments, sizeof(void*), 0));
        auto** outElements =
            byRefCount ? static_cast<ManagedObject**>(ZentuArrayGetElementAddress(call->outArguments, sizeof(void*), 0))
                       : nullptr;
        for (int32_t i = 0, k = 0; i < invoke->parametersCount; ++i)
        {
            ManagedObject* v = elements[i];
            ManagedClass* klass = ParameterClass(invoke->parameters[i]);
            bool byRef = ZentuTypeIsByRef(invoke->parameters[i].type);
            bool valueType = ZentuClassIsValueType(klass);
            // A null given for a value type becomes a zeroed box. It is stored back into the
            // argument array because the native vector is not memory the collector scans.
            if (valueType && !v)
                v = elements[i] = ZentuObjectNew(klass);
            if (byRef)
            {
                // The out element keeps the boxed value itself (the end call copies its data out), never an
                // address inside it: the array's elements must stay object references.
                outElements[k] = v;
                // A by-reference value type gets the address of the data in its box, so what the
                // callee writes shows up in the out element. A by-reference object gets the
                // address of the element itself, so an assignment by the callee replaces the
                // reference there.
                native[i] = valueType ? ZentuUnbox(v) : static_cast<void*>(&outElements[k]);
                ++k;
            }
            else
            {
                native[i] = valueType ? ZentuUnbox(v) : static_cast<void*>(v);
            }
        }
        // An exception can arrive in two ways: through this out parameter, or as a wrapper thrown
        // while the arguments are prepared. Both end in the same variable.
        value = ZentuDelegateInvoke(delegate, native.data(), &exception);
    }
    catch (const ZentuExceptionWrapper& raised)
    {
        exception = raised.ex;
    }
    // The arguments are needed no more. The handle is freed once, on success and failure alike,
    // and the field is zeroed so that it names no freed handle.
    ZentuGcHandleFree(handle);
    result->data = 0;
    call->result = value;
    call->exception = exception;
    // Result, exception and out arguments have to be written before the flag: an end call that
    // sees completed reads them without taking the monitor again.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    std::atomic_ref<bool>(result->completed).store(true, std::memory_order_release);
    // Set for QueueUserWorkItem entries, which have no end call to pass the exception on to.
    if (exception && result->reportUnhandled)
        ZentuUnhandledException(exception);
    if (ManagedObject* callback = call->callback)
    {
        void* callbackArguments[] = {result};
        ManagedObject* callbackException = nullptr;
        ZentuDelegateInvoke(callback, callbackArguments, &callbackException);
        // The call's own exception stays for the end call: replacing it by the callback's outcome would
        // report a failed call as a success once the callback returned normally. The call is already marked
        // completed, so an end call may be reading the field: it is written only when the callback raised.
        if (!call->exception && callbackException)
            call->exception = callbackException;
    }
    // The end call tests completed and creates its wait handle under this monitor. As the flag was
    // stored before entering, either the end call sees it or this thread sees the handle and
    // signals it, so no waiter is missed. A waiter already blocked wakes only after the callback
    // has run.
    ZentuMonitorEnter(&result->object);
    if (ManagedObject* waitHandle = result->handle)
        static_cast<os::Handle*>(ZentuWaitHandleGetOsHandle(waitHandle))->Signal();
}

void WorkerLoop(ZentuThreadPool& pool)
{
    // True once this thread has begun a limited idle wait without running a call since. Running a
    // call resets it.
    bool timed = false;
    for (;;)
    {
        if (gPoolsStopping.load(std::memory_order_acquire))
            return;
        ZentuAsyncResult* result = Dequeue(pool);
        if (!result)
        {
            bool above;
            {
                std::lock_guard<os::FastMutex> lock(pool.mutex);
                above = static_cast<int32_t>(pool.threads.size()) > pool.minimum.load();
            }
            // Reached with timed set only after a limited wait that brought no work. With minimum
            // 4 and 5 threads, the first empty pass waits up to 5 seconds and the second one ends
            // the thread; at 4 threads it would wait on.
            if (above && timed)
                return;
            timed = timed || above;
            // Counted as idle only after the queue was found empty. Work queued in between sees no
            // idle thread and starts a new thread or posts to the semaphore, whose count this wait
            // then consumes.
            pool.idle.fetch_add(1);
            try
            {
                // The wait is interruptible, so a queued callback may throw out of it; the idle
                // count is put right on that path too.
                pool.wake.Wait(timed ? kIdleTimeoutMs : os::kWaitInfinite, true);
            }
            catch (...)
            {
                pool.idle.fetch_sub(1);
                throw;
            }
            pool.idle.fetch_sub(1);
            continue;
        }
        RunCall(result);
        // Pairs with the monitor entered at the end of RunCall.
        ZentuMonitorExit(&result->object);
        timed = false;
    }
}

void FreePinnedThread(void* handle) { ZentuGcHandleFree(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle))); }

// A pool thread's last step, after its routine: the pin is freed, then the pool counts it as ended.
struct PoolThreadExit
{
    ZentuThreadPool* pool;
    uint32_t pin;
};
// The pin goes before the count: ZentuThreadPoolShutdown takes a live count of 0 to mean that the
// pool's threads have finished with the runtime.
void EndPoolThread(void* argument)
{
    auto* exit = static_cast<PoolThreadExit*>(argument);
    ZentuGcHandleFree(exit->pin);
    exit->pool->live.fetch_sub(1, std::memory_order_acq_rel);
    delete exit;
}

void PoolThreadMain(void* argument)
{
    auto& pool = *static_cast<ZentuThreadPool*>(argument);
    ManagedThread* thread = ZentuThreadAttach(ZentuDomainGet());
    // The pool's thread list is not scanned by the collector, so this pin keeps the object alive
    // and in place while its pointer is listed.
    uint32_t pin = ZentuGcHandleNew(&thread->object, true);
    ZentuThreadSetState(thread, kThreadStateBackground);
    // ZentuThreadPoolQueueWorkItem reads this to let pool threads start a further thread above the
    // maximum.
    thread->threadPoolThread = true;
    size_t count;
    {
        std::lock_guard<os::FastMutex> lock(pool.mutex);
        pool.threads.push_back(thread);
        count = pool.threads.size();
    }
    char name[64];
    // The number is the position at the time of joining: the third thread becomes "Worker Pool
    // Thread #2". After threads have left, a number can be used again.
    std::snprintf(name, sizeof name, "%s Thread #%i", pool.name, static_cast<int>(count - 1));
    os::Thread* osThread = os::ZentuOsThreadGetCurrent();
    if (osThread)
    {
        osThread->SetName(name);
        // Freeing the pin is left to the thread's clean-up, as ZentuThreadDetach below still uses
        // the managed object.
        osThread->m_CleanupFunction = EndPoolThread;
        osThread->m_CleanupArgument = new PoolThreadExit{&pool, pin};
    }
    else
    {
        // No thread record to run the last step: the pool stops counting this thread now.
        pool.live.fetch_sub(1, std::memory_order_acq_rel);
    }
    try
    {
        WorkerLoop(pool);
    }
    catch (const Thread::TempAbortWorkaroundException&)
    {
    }
    {
        // Leaves the list before detaching, so the pool never lists a detached thread and the
        // minimum and maximum tests stop counting it.
        std::lock_guard<os::FastMutex> lock(pool.mutex);
        pool.threads.erase(std::remove(pool.threads.begin(), pool.threads.end(), thread), pool.threads.end());
    }
    ZentuThreadDetach(thread);
}

void StartPoolThread(ZentuThreadPool& pool)
{
    auto* thread = new os::Thread();
    // Counted before the thread runs, so a shut-down that begins now waits for a thread that is
    // still starting.
    pool.live.fetch_add(1, std::memory_order_acq_rel);
    if (thread->Run(PoolThreadMain, &pool) != 0)
    {
        pool.live.fetch_sub(1, std::memory_order_acq_rel);
        delete thread;
        // The work is already queued; without a new thread, a waiting one is woken to take it.
        pool.wake.Post(1);
    }
}

} // namespace

void ZentuThreadPoolStart()
{
    // With 4 processors both pools get a minimum of 4 and a maximum of 60. A processor count of 0
    // or less is treated as 1.
    int32_t n = std::max(1, os::ZentuOsProcessorCount());
    for (ZentuThreadPool* pool : {&WorkerPool(), &AsyncIoPool()})
    {
        pool->minimum.store(n);
        pool->maximum.store(10 * n + 20);
    }
}

ZentuThreadPool* ZentuThreadPoolGetWorkerPool() { return &WorkerPool(); }
ZentuThreadPool* ZentuThreadPoolGetAsyncIoPool() { return &AsyncIoPool(); }

void ZentuThreadPoolGetLimits(ZentuThreadPool* pool, int32_t* minimum, int32_t* maximum)
{
    *minimum = pool->minimum.load();
    *maximum = pool->maximum.load();
}

int32_t ZentuThreadPoolGetThreadCount(ZentuThreadPool* pool)
{
    std::lock_guard<os::FastMutex> lock(pool->mutex);
    return static_cast<int32_t>(pool->threads.size());
}

// Matches by name only until the first hit, then stores that class in the caller's cache and
// compares pointers. Each name pair needs a cache of its own: sharing one would make the second
// pair answer for the class found first.
bool ZentuThreadPoolIsDelegateOf(ManagedObject* delegate, const char* name, const char* outerName, ManagedClass** cache)
{
    ManagedClass* klass = delegate->klass;
    // Different threads may race to fill the cache, hence the acquire load and release store.
    ManagedClass* cached = std::atomic_ref<ManagedClass*>(*cache).load(std::memory_order_acquire);
    if (!cached && std::strcmp(klass->name, name) == 0)
    {
        const char* image = ZentuClassGetImageName(klass);
        bool systemImage = image && (std::strcmp(image, "System") == 0 || std::strcmp(image, "System.dll") == 0);
        if (systemImage && klass->declaringType && std::strcmp(klass->declaringType->name, outerName) == 0)
        {
            std::atomic_ref<ManagedClass*>(*cache).store(klass, std::memory_order_release);
            cached = klass;
        }
    }
    return cached && cached == klass;
}

void ZentuThreadPoolQueueWorkItem(ZentuThreadPool* pool, ZentuAsyncResult* result)
{
    // The runtime is shutting down: nothing runs the work any more.
    if (gPoolsStopping.load(std::memory_order_acquire))
        return;
    // The next link is not assigned here, so the queue relies on the allocator giving zeroed
    // memory; otherwise the tail would not end in null.
    auto* node = static_cast<QueueNode*>(ZentuGcAllocFixed(sizeof(QueueNode), nullptr));
    node->result = result;
    bool start = false;
    {
        std::lock_guard<os::FastMutex> lock(pool->mutex);
        node->previous = pool->tail;
        if (pool->tail)
            pool->tail->next = node;
        else
            pool->head = node;
        pool->tail = node;
        ++pool->queued;
        // One wake-up per entry is enough while idle threads cover the queue. With 2 idle threads,
        // the first two entries each post; the third makes queued 3 and goes on to start a thread.
        if (pool->queued <= pool->idle.load())
        {
            pool->wake.Post(1);
            return;
        }
        if (static_cast<int32_t>(pool->threads.size()) < pool->maximum.load())
        {
            start = true;
        }
        else
        {
            // At the maximum, an outside caller's work waits for a thread to come free. A pool
            // thread may itself wait for what it queues, and if all of them did, nothing would run
            // it, so it may exceed the limit. The socket polling thread carries the same flag and
            // is treated alike.
            ManagedThread* self = ZentuThreadCurrent();
            start = self && self->threadPoolThread;
            if (!start)
                pool->wake.Post(1);
        }
    }
    // Started outside the pool's mutex, which the new thread takes to join the list.
    if (start)
        StartPoolThread(*pool);
}

namespace
{

// Builds the pair of objects behind one call: the call object holds callback, state and outcome,
// and the async result links it to the delegate and the arguments. Nothing is queued yet.
ZentuAsyncResult* MakeAsyncResult(ManagedObject* delegate, void** arguments, ManagedObject* callback,
                                  ManagedObject* state)
{
    const ZentuMethod* invoke = DelegateInvokeMethod(delegate);
    auto* call = reinterpret_cast<ZentuAsyncCall*>(ZentuObjectNew(CorlibClass("System", "MonoAsyncCall")));
    call->callback = callback;
    call->state = state;
    ManagedArray* values = ZentuArrayNewFromElementClass(CorlibClass("System", "Object"), invoke->parametersCount);
    for (int32_t i = 0; i < invoke->parametersCount; ++i)
    {
        ManagedClass* klass = ParameterClass(invoke->parameters[i]);
        bool byRef = ZentuTypeIsByRef(invoke->parameters[i].type);
        ManagedObject* value;
        // The argument is an address for value types, by reference or not, and boxing copies the
        // value, so the caller's variable may change or go away afterwards. Only a by-reference
        // object needs one more load to reach the reference.
        if (ZentuClassIsValueType(klass))
            value = ZentuBox(klass, arguments[i]);
        else
            value = byRef ? *static_cast<ManagedObject**>(arguments[i]) : static_cast<ManagedObject*>(arguments[i]);
        *static_cast<ManagedObject**>(ZentuArrayGetElementAddress(values, sizeof(void*), i)) = value;
    }
    auto* result = reinterpret_cast<ZentuAsyncResult*>(
        ZentuObjectNew(CorlibClass("System.Runtime.Remoting.Messaging", "AsyncResult")));
    result->asyncDelegate = delegate;
    // Stored as a number, which keeps nothing alive by itself; the handle does that until RunCall
    // frees it.
    result->data = static_cast<intptr_t>(ZentuGcHandleNew(&values->object, true));
    result->objectData = &call->object;
    result->asyncState = state;
    return result;
}

} // namespace

namespace
{

// The polling thread: its queue (fed by any thread, drained by the thread alone), the wake-up pipe and
// the started event.
struct SocketPolling
{
    // Guards the queue links and also the one-time creation of the thread.
    os::FastMutex mutex;
    QueueNode* head = nullptr;
    QueueNode* tail = nullptr;
    std::atomic<os::Thread*> thread{nullptr};
    // Each ZentuSocketPollingThreadQueue call waits on it, so it has to stay set once set.
    os::Event started{true, false};
    // Set before `started` when the thread could not make its pipe: calls then run at once.
    std::atomic<bool> failed{false};
    // Both ends are written before started is set and read by other threads only after waiting for
    // it.
    int pipeRead = -1;
    int pipeWrite = -1;
};

SocketPolling& Polling()
{
    static auto* polling = new SocketPolling();
    return *polling;
}

// The poll events each operation waits for: reads and accepts wait to read, writes and connects to write.
int16_t WantedEvents(int32_t operation)
{
    static constexpr int16_t kEvents[] = {POLLIN, POLLOUT, POLLIN, POLLIN, POLLOUT, POLLOUT, POLLIN, POLLOUT, POLLIN};
    // 0 for an operation outside the table; SocketPollingRun replaces it by a wide mask.
    return operation >= 0 && operation < 9 ? kEvents[operation] : 0;
}

// Callers loop until it returns null, so the queue is emptied one node at a time and the mutex is
// not held while a socket is looked up.
QueueNode* TakeQueued(SocketPolling& polling)
{
    std::lock_guard<os::FastMutex> lock(polling.mutex);
    QueueNode* node = polling.head;
    if (node)
    {
        polling.head = node->next;
        if (!polling.head)
            polling.tail = nullptr;
        node->next = nullptr;
    }
    return node;
}

// Wakes the poll: 1 means that the queue has entries, 0 asks the thread to stop. A write broken
// off by a signal is repeated.
void WritePipeByte(SocketPolling& polling, uint8_t byte)
{
    while (::write(polling.pipeWrite, &byte, 1) == -1 && errno == EINTR)
    {
    }
}

struct PolledCall
{
    // Keeps the result reachable while it waits.
    QueueNode* node;
    // Acquired when the call is added and held while it is polled, so the socket stays available
    // for that time.
    uint32_t handle;
};

void ReleasePolled(PolledCall& call)
{
    if (call.handle)
        os::ZentuOsSocketHandleRelease(call.handle);
    ZentuGcFreeFixed(call.node);
}

void SocketPollingRun(SocketPolling& polling)
{
    // Entry 0 is the read end of the pipe and stays there; without it a new call could not
    // interrupt a poll that has no time limit.
    std::vector<pollfd> descriptors{pollfd{polling.pipeRead, POLLIN, 0}};
    std::vector<PolledCall> calls; // entry i + 1 of the descriptors
    polling.started.Set();
    try
    {
        for (;;)
        {
            // The queue is emptied before each poll. A node added after this loop comes with a
            // pipe byte, so the poll returns at once and the next round picks it up.
            while (QueueNode* node = TakeQueued(polling))
            {
                auto* state = reinterpret_cast<ZentuSocketAsyncResult*>(node->result->asyncState);
                auto handle = static_cast<uint32_t>(state->handle);
                os::Socket* socket = os::ZentuOsSocketHandleAcquire(handle);
                if (!socket || socket->IsClosed())
                {
                    // Nothing to wait for: the call runs now and reports the socket's error.
                    if (socket)
                        os::ZentuOsSocketHandleRelease(handle);
                    // Read before the node that holds it is freed.
                    ZentuAsyncResult* result = node->result;
                    ZentuGcFreeFixed(node);
                    ZentuThreadPoolQueueWorkItem(&AsyncIoPool(), result);
                    continue;
                }
                int16_t wanted = WantedEvents(state->operation);
                // A mask of 0 would report nothing but errors and hang-ups, so an operation
                // without an entry in the table waits for any of the low 15 event bits instead.
                descriptors.push_back(pollfd{socket->GetDescriptor(), wanted ? wanted : int16_t(0x7FFF), 0});
                calls.push_back(PolledCall{node, handle});
            }
            os::ZentuOsPoll(descriptors.data(), static_cast<int>(descriptors.size()), -1);
            if (descriptors[0].revents)
            {
                descriptors[0].revents = 0;
                // One byte is taken per round; bytes left over make the next poll return straight
                // away. Starting from 1, a failed read is not taken for the stop byte.
                uint8_t byte = 1;
                ssize_t got;
                while ((got = ::read(polling.pipeRead, &byte, 1)) == -1 && errno == EINTR)
                {
                }
                // Leaves through the handler below, which releases the calls still being polled,
                // and ends in the catch of SocketPollingThreadMain.
                if (got == 1 && byte == 0)
                    throw Thread::TempAbortWorkaroundException();
            }
            // The index moves on only past entries that are not ready, since erasing shifts the
            // rest down. With the pipe, A and B where A is ready, erasing index 1 puts B there,
            // and it is looked at next. Both vectors lose their entry together, or results would
            // be matched to the wrong sockets.
            for (size_t i = 1; i < descriptors.size();)
            {
                if (!descriptors[i].revents)
                {
                    ++i;
                    continue;
                }
                ZentuAsyncResult* result = calls[i - 1].node->result;
                // The polling thread gives up its hold here; TransferSocketData acquires the
                // handle again on the pool thread.
                ReleasePolled(calls[i - 1]);
                descriptors.erase(descriptors.begin() + static_cast<ptrdiff_t>(i));
                calls.erase(calls.begin() + static_cast<ptrdiff_t>(i - 1));
                ZentuThreadPoolQueueWorkItem(&AsyncIoPool(), result);
            }
        }
    }
    catch (...)
    {
        for (PolledCall& call : calls)
            ReleasePolled(call);
        throw;
    }
}

void SocketPollingThreadMain(void*)
{
    SocketPolling& polling = Polling();
    ManagedThread* thread = ZentuThreadAttach(ZentuDomainGet());
    uint32_t pin = ZentuGcHandleNew(&thread->object, true);
    ZentuThreadSetState(thread, kThreadStateBackground);
    if (os::Thread* osThread = os::ZentuOsThreadGetCurrent())
    {
        // The pin is freed after the routine, as the detach at its end still uses the managed
        // object.
        osThread->m_CleanupFunction = FreePinnedThread;
        osThread->m_CleanupArgument = reinterpret_cast<void*>(static_cast<uintptr_t>(pin));
        osThread->SetName("Socket I/O Polling Thread");
    }
    // Lets this thread's hand-overs start a thread in the I/O pool even at its maximum.
    thread->threadPoolThread = true;
    try
    {
        int ends[2];
        if (::pipe(ends) != 0)
        {
            // Callers wait for the started event: release them, and let their calls run unpolled.
            polling.failed.store(true);
            polling.started.Set();
            ZentuRaiseException(
                ZentuExceptionNewExecutionEngine("Initialization socket polling thread for thread pool failed!"));
        }
        polling.pipeRead = ends[0];
        polling.pipeWrite = ends[1];
        SocketPollingRun(polling);
    }
    catch (const Thread::TempAbortWorkaroundException&)
    {
    }
    catch (const ZentuExceptionWrapper& raised)
    {
        ZentuUnhandledException(raised.ex);
    }
    ZentuThreadDetach(thread);
}

bool IsSocketCall(ManagedObject* delegate)
{
    return ZentuThreadPoolIsDelegateOf(delegate, "SocketAsyncCall", "Socket", &Caches().socketAsyncCall);
}

} // namespace

// Needs a polling thread that has made its pipe; ZentuSocketPollingThreadQueue sees to that before
// calling it.
void ZentuSocketPollingThreadEnqueue(ZentuAsyncResult* result)
{
    SocketPolling& polling = Polling();
    auto* node = static_cast<QueueNode*>(ZentuGcAllocFixed(sizeof(QueueNode), nullptr));
    node->result = result;
    {
        std::lock_guard<os::FastMutex> lock(polling.mutex);
        if (polling.tail)
            polling.tail->next = node;
        else
            polling.head = node;
        polling.tail = node;
    }
    // Written after the node is linked. In the other order the thread could read the byte, find
    // the queue empty and go back to a poll with no time limit.
    WritePipeByte(polling, 1);
}

void ZentuSocketPollingThreadQueue(ZentuAsyncResult* result)
{
    SocketPolling& polling = Polling();
    // The first test avoids the mutex once the thread exists; the second, under it, stops two
    // callers from each starting one.
    if (!polling.thread.load())
    {
        std::lock_guard<os::FastMutex> lock(polling.mutex);
        if (!polling.thread.load())
        {
            auto* thread = new os::Thread();
            if (thread->Run(SocketPollingThreadMain, nullptr) != 0)
            {
                delete thread;
                ZentuRaiseException(
                    ZentuExceptionNewExecutionEngine("Initialization socket polling thread for thread pool failed!"));
            }
            polling.thread.store(thread);
        }
    }
    // Waits outside the mutex. The first caller and those that come during the start all stay here
    // until the pipe is ready or has failed.
    polling.started.Wait(os::kWaitInfinite, false);
    if (polling.failed.load())
    {
        ZentuThreadPoolQueueWorkItem(&AsyncIoPool(), result);
        return;
    }
    ZentuSocketPollingThreadEnqueue(result);
}

// True when no polling thread was started or it ended in time. The limit applies to each of the
// two waits, so the call can take up to twice timeoutMs.
bool ZentuSocketPollingThreadStop(int32_t timeoutMs)
{
    SocketPolling& polling = Polling();
    os::Thread* thread = polling.thread.load();
    if (!thread)
        return true;
    // Before this event the write end of the pipe may not be set, and the stop byte would go
    // nowhere.
    if (polling.started.Wait(timeoutMs, false) != os::kWaitSuccess)
        return false;
    // Without a pipe the thread ends by itself; there is only its finish to wait for.
    if (polling.failed.load())
        return thread->m_FinishedEvent.Wait(timeoutMs, false) == os::kWaitSuccess;
    WritePipeByte(polling, 0);
    return thread->m_FinishedEvent.Wait(timeoutMs, false) == os::kWaitSuccess;
}

bool ZentuThreadPoolShutdown(int32_t timeoutMs)
{
    // Set before the queues are emptied, so later calls to ZentuThreadPoolQueueWorkItem return
    // without queueing.
    gPoolsStopping.store(true, std::memory_order_release);
    // One deadline serves both pools: what the worker pool uses up is missing for the I/O pool. A
    // negative time-out counts as 0 here, not as no limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
    bool ended = true;
    for (ZentuThreadPool* pool : {&WorkerPool(), &AsyncIoPool()})
    {
        // Dropped: their results never complete, and their nodes go back to the collector.
        while (ZentuAsyncResult* dropped = Dequeue(*pool))
            (void)dropped;
        // Idle threads wake and see the stop; a thread running a call ends after it. The wake-ups are given
        // again while threads remain, for a thread that was starting when the stop was set.
        for (;;)
        {
            // Read from the live count, not the thread list, because a thread leaves the list
            // before its detach and clean-up are done.
            const int32_t live = pool->live.load(std::memory_order_acquire);
            if (live <= 0)
                break;
            if (std::chrono::steady_clock::now() >= deadline)
            {
                ended = false;
                break;
            }
            // One post for each remaining thread, repeated about every millisecond. Surplus posts
            // only make a thread look at the stop flag again.
            pool->wake.Post(live);
            os::ZentuOsSleep(1, false);
        }
    }
    return ended;
}

ZentuAsyncResult* ZentuThreadPoolMakeAsyncCall(ManagedObject* delegate, void** arguments, ManagedObject* callback,
                                               ManagedObject* state)
{
    return MakeAsyncResult(delegate, arguments, callback, state);
}

ZentuAsyncResult* ZentuThreadPoolQueueAsyncCall(ManagedObject* delegate, void** arguments, ManagedObject* callback,
                                                ManagedObject* state)
{
    DelegateClassCaches& caches = Caches();
    // Refused before the async result is made, so no argument handle is left behind.
    if (ZentuThreadPoolIsDelegateOf(delegate, "AsyncReadHandler", "Process", &caches.asyncReadHandler))
        ZentuRaiseException(ZentuExceptionNewNotSupported(
            "libzentu/vm/ThreadPool(904) : Unsupported internal call for ZENTU:AsyncReadHandler - \"Async Process "
            "operations are not supported by Zentu\""));
    ZentuAsyncResult* result = MakeAsyncResult(delegate, arguments, callback, state);
    if (IsSocketCall(delegate) && state)
    {
        auto* socketState = reinterpret_cast<ZentuSocketAsyncResult*>(state);
        // Links the socket state back to its result before queueing, as another thread may take
        // the call at once.
        socketState->asyncResult = result;
        int32_t operation = socketState->operation;
        // Operation 1 is polled only on a non-blocking socket; the others are polled when below
        // 10. What is not polled goes straight to an I/O pool thread, which may then block in it.
        bool polled = operation == 1 ? !socketState->blocking : operation < 10;
        if (polled)
        {
            ZentuSocketPollingThreadQueue(result);
            return result;
        }
        ZentuThreadPoolQueueWorkItem(&AsyncIoPool(), result);
        return result;
    }
    bool io = ZentuThreadPoolIsDelegateOf(delegate, "WriteDelegate", "FileStream", &caches.writeDelegate) ||
              ZentuThreadPoolIsDelegateOf(delegate, "ReadDelegate", "FileStream", &caches.readDelegate);
    ZentuThreadPoolQueueWorkItem(io ? &AsyncIoPool() : &WorkerPool(), result);
    return result;
}

void ZentuThreadPoolQueueUserWorkItem(ManagedObject* delegate, ManagedObject* state)
{
    // Holds a single argument, so the delegate may take one parameter at most. An object passed by
    // value is given as the reference itself, not as its address.
    void* arguments[] = {state};
    ZentuAsyncResult* result = MakeAsyncResult(delegate, arguments, nullptr, nullptr);
    // Set before queueing, since a pool thread may run the item before this method returns.
    result->reportUnhandled = true;
    ZentuThreadPoolQueueWorkItem(&WorkerPool(), result);
}

// The end call: waits for completion, then raises the call's exception or copies out the
// by-reference values and returns the result. outArguments needs one destination per by-reference
// parameter, not per parameter.
ManagedObject* ZentuThreadPoolWaitForAsyncResult(ZentuAsyncResult* result, void** outArguments)
{
    ZentuMonitorEnter(&result->object);
    if (result->endInvokeCalled)
    {
        ZentuMonitorExit(&result->object);
        ZentuRaiseException(ZentuExceptionNewInvalidOperation(
            "Cannot call EndInvoke() repeatedly or concurrently on the same AsyncResult!"));
    }
    // Set under the monitor, so of two concurrent end calls one goes on and the other raises. It
    // stays set even when the call's exception is raised below.
    result->endInvokeCalled = true;
    if (std::atomic_ref<bool>(result->completed).load(std::memory_order_acquire))
    {
        ZentuMonitorExit(&result->object);
    }
    else
    {
        // A handle that already exists is reused. A new one starts unsignalled, and RunCall finds
        // it under the same monitor.
        if (!result->handle)
            result->handle = ZentuWaitHandleNew(false);
        // A ManualResetEvent's handle: an event.
        auto* osEvent = &static_cast<os::EventHandle*>(ZentuWaitHandleGetOsHandle(result->handle))->Get();
        // Has to be released before the wait: RunCall needs the monitor to signal the handle, and
        // holding it here would block both threads.
        ZentuMonitorExit(&result->object);
        osEvent->Wait(os::kWaitInfinite, false);
    }
    auto* call = reinterpret_cast<ZentuAsyncCall*>(result->objectData);
    if (call->exception)
        ZentuRaiseException(call->exception);
    if (call->outArguments)
    {
        const ZentuMethod* invoke = DelegateInvokeMethod(result->asyncDelegate);
        auto** elements =
            static_cast<ManagedObject**>(ZentuArrayGetElementAddress(call->outArguments, sizeof(void*), 0));
        // k counts by-reference parameters only, in the order RunCall stored them: for (int, ref
        // string, out int) the string goes to outArguments[0] and the last int to outArguments[1].
        for (int32_t i = 0, k = 0; i < invoke->parametersCount; ++i)
        {
            if (!ZentuTypeIsByRef(invoke->parameters[i].type))
                continue;
            ManagedClass* klass = ParameterClass(invoke->parameters[i]);
            // A value type is copied out of its box into the caller's storage; for an object the
            // reference alone is stored.
            if (ZentuClassIsValueType(klass))
                std::memcpy(outArguments[k], ZentuUnbox(elements[k]),
                            static_cast<size_t>(ZentuClassGetValueSize(klass)));
            else
                *static_cast<ManagedObject**>(outArguments[k]) = elements[k];
            ++k;
        }
    }
    return call->result;
}

} // namespace zentu::vm
