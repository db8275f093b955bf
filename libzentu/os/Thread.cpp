// Detached POSIX threads with a start wrapper, the user-callback queue, the current-thread value,
// thread-local values and the native backtrace walker.
#include "libzentu/os/Thread.h"

#include <cstring>
#include <execinfo.h>
#include <vector>

#include "libzentu/os/WaitObject.h"

namespace zentu::os
{

// Starts detached POSIX threads and keeps the state that lets other threads queue callbacks on
// them. ZentuOsThreadRun hands a heap record to ThreadTrampoline, which detaches the thread and
// enters the start wrapper; that publishes the current thread, runs the routine, sets the finished
// event and then calls the clean-up. Queued callbacks go into a list under a mutex of the thread's
// own, and the wait object the thread has published is then broadcast to wake it. The owning
// thread drains that list itself. The order of locks and stores matters throughout, because the
// owner may delete a Thread as soon as its finished event is set.
struct UserApc
{
    UserApcFunction function;
    void* argument;
};

// Allocated by ZentuOsThreadRun and owned by the new thread once pthread_create succeeds; the
// start wrapper deletes it before the routine runs.
struct ThreadStartRecord
{
    Thread* thread;
    ThreadRoutine routine;
    void* argument;
};

struct ThreadImpl
{
    // Written by the creator and by the thread itself (the same value): atomic, so neither write races.
    std::atomic<pthread_t> id{};
    // Written by the thread itself; read by others under the global wait-object lock.
    WaitObject* currentWaitObject = nullptr;
    // This and startRecord are filled in before pthread_create, because the new thread reads both
    // straight away.
    void (*startWrapper)(ThreadStartRecord*) = nullptr;
    ThreadStartRecord* startRecord = nullptr;
    // Guards apcQueue only, and is never held while a callback runs.
    pthread_mutex_t apcMutex;
    // Oldest first.
    std::vector<UserApc> apcQueue;
    size_t stackSize = kDefaultThreadStackSize;

    ThreadImpl() { pthread_mutex_init(&apcMutex, nullptr); }
    ~ThreadImpl() { pthread_mutex_destroy(&apcMutex); }
};

namespace
{

// A function-local static, so a static initialiser elsewhere that asks for the current thread
// first still finds the key created.
ThreadLocalValue& CurrentThreadValue()
{
    static ThreadLocalValue value;
    return value;
}

// Forces the key to be created during static initialisation even if nothing else has asked for it.
[[maybe_unused]] ThreadLocalValue& gCurrentThreadValueAtStartup = CurrentThreadValue();

void ZentuOsThreadStartWrapper(ThreadStartRecord* record)
{
    Thread* thread = record->thread;
    CurrentThreadValue().Set(thread);
    ThreadRoutine routine = record->routine;
    void* argument = record->argument;
    delete record;
    thread->m_FinishedEvent.Reset();
    thread->m_State.store(Thread::kStateRunning);
    routine(argument);
    // Read before the event is set: a waiting owner may destroy the thread object once it is.
    void (*cleanup)(void*) = thread->m_CleanupFunction;
    void* cleanupArgument = thread->m_CleanupArgument;
    // The state is stored before the event is set, so a thread released by the event already reads
    // kStateFinished.
    thread->m_State.store(Thread::kStateFinished);
    thread->m_FinishedEvent.Set();
    // Uses only the local copies, since the Thread may be gone by now.
    if (cleanup)
        cleanup(cleanupArgument);
}

void* ThreadTrampoline(void* parameter)
{
    auto* impl = static_cast<ThreadImpl*>(parameter);
    // The thread stores its own id because the routine may run, and call SetName, before the
    // creator gets back from pthread_create.
    impl->id.store(pthread_self());
    // Nobody joins these threads; waiting for the end goes through m_FinishedEvent.
    pthread_detach(pthread_self());
    impl->startWrapper(impl->startRecord);
    return nullptr;
}

// Linux takes at most 15 bytes; the cut falls on a character boundary.
void CutThreadName(const char* name, char out[16])
{
    size_t length = std::strlen(name);
    if (length > 15)
    {
        length = 15;
        // Steps back while the first dropped byte is a UTF-8 continuation byte. With 14 ASCII
        // letters and a two-byte character, name[15] is a continuation byte, so length falls to 14
        // and the whole character is dropped.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(out, name, length);
    out[length] = 0;
}

} // namespace

Thread::Thread() : m_Impl(new ThreadImpl()) {}

Thread::~Thread() { delete m_Impl; }

void Thread::SetStackSize(size_t size) { m_Impl->stackSize = size ? size : kDefaultThreadStackSize; }
size_t Thread::GetStackSize() const { return m_Impl->stackSize; }
ErrorCode Thread::Run(ThreadRoutine routine, void* argument) { return ZentuOsThreadRun(this, routine, argument); }
pthread_t Thread::Id() const { return m_Impl->id.load(); }

void Thread::SetName(const char* utf8Name)
{
    if (!utf8Name || !pthread_equal(pthread_self(), m_Impl->id.load()))
        return;
    char name[16];
    CutThreadName(utf8Name, name);
    pthread_setname_np(pthread_self(), name);
}

ErrorCode ZentuOsThreadRun(Thread* thread, ThreadRoutine routine, void* argument)
{
    ThreadImpl* impl = thread->m_Impl;
    auto* record = new ThreadStartRecord{thread, routine, argument};
    impl->startWrapper = ZentuOsThreadStartWrapper;
    impl->startRecord = record;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
    {
        delete record;
        return kErrorGenFailure;
    }
    pthread_attr_setstacksize(&attributes, impl->stackSize);
    pthread_t id;
    int created = pthread_create(&id, &attributes, ThreadTrampoline, impl);
    int destroyed = pthread_attr_destroy(&attributes);
    if (created != 0)
    {
        // No thread took over the record, so it is still owned here.
        delete record;
        impl->startRecord = nullptr;
        return kErrorGenFailure;
    }
    if (destroyed != 0)
        return kErrorGenFailure;
    impl->id.store(id);
    return kErrorSuccess;
}

void ZentuOsThreadQueueUserApc(Thread* thread, UserApcFunction function, void* argument)
{
    ThreadImpl* impl = thread->m_Impl;
    // The callback is queued before the wake-up, so the woken thread finds it. This mutex is
    // released before the global lock is taken, so the two are never nested here.
    pthread_mutex_lock(&impl->apcMutex);
    impl->apcQueue.push_back({function, argument});
    pthread_mutex_unlock(&impl->apcMutex);
    // Keeps the wait object from being destroyed between reading the pointer and broadcasting on
    // it.
    pthread_mutex_lock(ZentuOsGlobalWaitLock());
    if (WaitObject* object = __atomic_load_n(&impl->currentWaitObject, __ATOMIC_ACQUIRE))
    {
        // Under the object's mutex: a waiter that has just found the queue empty is then already
        // inside its condition wait, so the wake-up cannot be lost.
        pthread_mutex_lock(&object->mutex);
        // A broadcast, because other threads may wait on the same condition and a single signal
        // could wake one of them instead.
        pthread_cond_broadcast(&object->condition);
        pthread_mutex_unlock(&object->mutex);
    }
    pthread_mutex_unlock(ZentuOsGlobalWaitLock());
}

void ZentuOsThreadRunUserApcs(Thread* thread)
{
    ThreadImpl* impl = thread->m_Impl;
    for (;;)
    {
        pthread_mutex_lock(&impl->apcMutex);
        if (impl->apcQueue.empty())
        {
            pthread_mutex_unlock(&impl->apcMutex);
            return;
        }
        UserApc apc = impl->apcQueue.front();
        // Removed before it runs, so a callback that raises is not run again. The mutex is free
        // during the call, so a callback may queue another one: with A and B queued and A adding
        // C, this call runs A, B and C.
        impl->apcQueue.erase(impl->apcQueue.begin());
        pthread_mutex_unlock(&impl->apcMutex);
        apc.function(apc.argument);
    }
}

void ZentuOsThreadSetCurrentWaitObject(Thread* thread, WaitObject* object)
{
    // The release store pairs with the acquire load in ZentuOsThreadQueueUserApc.
    __atomic_store_n(&thread->m_Impl->currentWaitObject, object, __ATOMIC_RELEASE);
}

Thread* ZentuOsThreadGetCurrent() { return static_cast<Thread*>(CurrentThreadValue().Get()); }

Thread* ZentuOsThreadGetOrCreateCurrent()
{
    Thread* thread = ZentuOsThreadGetCurrent();
    if (thread)
        return thread;
    // Nothing here deletes this object, and after a detach the next call on the same thread makes
    // a new one.
    thread = new Thread();
    thread->m_Impl->id.store(pthread_self());
    CurrentThreadValue().Set(thread);
    return thread;
}

void ZentuOsThreadDetachCurrent() { CurrentThreadValue().Set(nullptr); }

pthread_t ZentuOsCurrentThreadId() { return pthread_self(); }

ThreadLocalValue::ThreadLocalValue() { pthread_key_create(&m_Key, nullptr); }

ErrorCode ThreadLocalValue::Set(void* value)
{
    return pthread_setspecific(m_Key, value) == 0 ? kErrorSuccess : kErrorGenFailure;
}

void* ThreadLocalValue::Get() const { return pthread_getspecific(m_Key); }

void ZentuOsBacktrace(BacktraceCallback callback, void* userData, bool innermostFirst)
{
    void* addresses[128];
    // In a deeper stack the 128 innermost frames are kept, so the outermost-first order then
    // starts at the 128th frame rather than at the thread's entry.
    int count = ::backtrace(addresses, 128);
    if (innermostFirst)
    {
        for (int i = 0; i < count; ++i)
            if (!callback(addresses[i], userData))
                return;
    }
    else
    {
        for (int i = count - 1; i >= 0; --i)
            if (!callback(addresses[i], userData))
                return;
    }
}

} // namespace zentu::os
