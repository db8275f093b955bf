// Threads that managed code starts: the start call and routine, join, sleep, names and managed ids.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/StackTrace.h"
#include "libzentu/vm/Thread.h"

namespace zentu::vm
{

namespace
{

// Uncollectable and scanned, so the delegate and argument stay reachable until the thread runs.
struct StartRecord
{
    // The starter fills in every field before the OS thread runs. The new thread reads them
    // without taking a lock.
    ManagedThread* thread;
    ZentuDomain* domain;
    ManagedObject* startDelegate;
    ManagedObject* argument;
    bool hasArgument;
    // Points to a semaphore on the starter's stack, so it may be used only up to the Post.
    os::Semaphore* started;
};

// Entry point of the new OS thread. It registers with the collector, attaches to the starter's
// domain, releases the starter, runs the delegate, then undoes the set-up. From a successful Run
// onwards it owns the record.
void StartRoutine(void* parameter)
{
    auto* record = static_cast<StartRecord*>(parameter);
    ManagedThread* thread = record->thread;
    ManagedObject* startDelegate = record->startDelegate;
    ManagedObject* argument = record->argument;
    os::Semaphore* started = record->started;
    int stackBaseHint = 0;
    // The address of a local tells the collector where this thread's stack begins, so registration
    // comes before any managed code runs here.
    ZentuGcRegisterThread(&stackBaseHint);
    ZentuStackTraceThreadInit();
    ZentuThreadSetup(thread, record->domain);
    // The starter holds the thread's lock until this signal and frees nothing of the record.
    started->Post(1);
    try
    {
        void* arguments[] = {argument};
        ManagedObject* exception = nullptr;
        // A parameterised start delegate started without an argument gets null; a parameterless one ignores it.
        ZentuDelegateInvoke(startDelegate, arguments, &exception);
        // The invoke hands a managed exception back through the pointer, so it is reported here
        // and the thread still goes through the clean-up below.
        if (exception)
            ZentuUnhandledException(exception);
    }
    catch (const Thread::TempAbortWorkaroundException&)
    {
        ZentuThreadSetState(thread, kThreadStateAborted);
    }
    // Reached after a normal return and after an abort alike, so an aborted thread is marked
    // stopped too.
    ZentuThreadSetState(thread, kThreadStateStopped);
    // Freed only now because the record keeps the delegate and argument reachable while the
    // delegate runs.
    ZentuGcFreeFixed(record);
    ZentuThreadUninitialize(thread);
}

std::atomic<int32_t>& ManagedIdCounter()
{
    static std::atomic<int32_t> counter{0};
    return counter;
}

} // namespace

// Returns the new OS thread, also kept in nativeHandle, or null when it could not be created. On
// failure the handle is null again, the record is freed here and the unstarted flag stays set.
os::Thread* ZentuThreadStart(ManagedThread* thread, ManagedObject* startDelegate, ManagedObject* argument,
                             bool hasArgument, size_t stackSize)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    auto* record = static_cast<StartRecord*>(ZentuGcAllocFixed(sizeof(StartRecord), nullptr));
    os::Semaphore started(0, 1);
    record->thread = thread;
    record->domain = ZentuDomainGet();
    record->startDelegate = startDelegate;
    record->argument = argument;
    record->hasArgument = hasArgument;
    record->started = &started;
    auto* osThread = new os::Thread();
    osThread->SetStackSize(stackSize);
    // Stored before the routine runs: the new thread's set-up names its OS thread through it.
    thread->nativeHandle = osThread;
    if (osThread->Run(StartRoutine, record) != 0)
    {
        thread->nativeHandle = nullptr;
        delete osThread;
        ZentuGcFreeFixed(record);
        return nullptr;
    }
    // Cleared only once Run has succeeded, still under the lock.
    thread->state &= ~kThreadStateUnstarted;
    // Waits without a limit, since the semaphore lives in this frame and must outlast the new
    // thread's use of it.
    started.Wait(os::kWaitInfinite, false);
    return osThread;
}

// Returns true when the thread has finished, or at once when it has no OS thread, and false when
// the wait ends otherwise, as on a timeout.
bool ZentuThreadJoin(ManagedThread* thread, int32_t timeoutMs)
{
    os::Thread* osThread = thread->nativeHandle;
    if (!osThread)
        return true;
    ManagedThread* self = ZentuThreadCurrent();
    if (self)
        ZentuThreadSetState(self, kThreadStateWaitSleepJoin);
    os::WaitStatus status;
    try
    {
        status = osThread->m_FinishedEvent.Wait(timeoutMs, true);
    }
    catch (...)
    {
        // The wait can leave by an exception, so the flag is cleared on this path as well before
        // rethrowing.
        if (self)
            ZentuThreadClearState(self, kThreadStateWaitSleepJoin);
        throw;
    }
    if (self)
        ZentuThreadClearState(self, kThreadStateWaitSleepJoin);
    return status == os::kWaitSuccess;
}

void ZentuThreadSleep(int32_t milliseconds)
{
    ManagedThread* self = ZentuThreadCurrent();
    if (self)
        ZentuThreadSetState(self, kThreadStateWaitSleepJoin);
    try
    {
        // Runs even for a zero sleep, and inside the try so that a throw still clears the wait
        // flag.
        ZentuThreadCheckInterrupt();
        if (milliseconds > 0)
            os::ZentuOsSleep(static_cast<uint32_t>(milliseconds), true);
    }
    catch (...)
    {
        if (self)
            ZentuThreadClearState(self, kThreadStateWaitSleepJoin);
        throw;
    }
    if (self)
        ZentuThreadClearState(self, kThreadStateWaitSleepJoin);
}

void ZentuThreadSetName(ManagedThread* thread, const char16_t* name, int32_t length)
{
    std::lock_guard<os::FastMutex> lock(*thread->synchLock);
    // The test is on the length, so a null or empty name does not count as set and a later call
    // may still give one.
    if (thread->nameLength != 0)
        ZentuRaiseException(ZentuExceptionNewInvalidOperation("Thread name can only be set once."));
    if (!name)
        length = 0;
    // One extra zeroed unit ends the string: a name of 3 units allocates 4 and copies 6 bytes.
    auto* copy = static_cast<char16_t*>(std::calloc(static_cast<size_t>(length) + 1, sizeof(char16_t)));
    if (length)
        std::memcpy(copy, name, static_cast<size_t>(length) * sizeof(char16_t));
    // An earlier empty name also left an allocation here.
    std::free(thread->name);
    thread->name = copy;
    thread->nameLength = length;
    // The OS name changes only when a thread names itself; for another thread just the stored copy
    // is updated.
    if (thread->nativeHandle && thread == ZentuThreadCurrent())
        thread->nativeHandle->SetName(utils::ZentuUtf16ToUtf8(copy, length).c_str());
}

// fetch_add returns the value before the addition, so the first id is 1, and concurrent callers
// get different ids.
int32_t ZentuThreadNewManagedId() { return ManagedIdCounter().fetch_add(1) + 1; }

} // namespace zentu::vm
