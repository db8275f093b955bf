// The fast mutex, the wait-object primitive, the shared wait with time-out and interruption, and the
// mutex, event and semaphore over it; sleep and poll.
#include "libzentu/os/Sync.h"

#include <cerrno>
#include <ctime>
#include <new>
#include <poll.h>

#include "libzentu/os/Thread.h"
#include "libzentu/os/Time.h"
#include "libzentu/os/WaitObject.h"

namespace zentu::os
{
namespace
{

// Held while a wait object's mutex and condition are torn down. Code that takes this lock through
// ZentuOsGlobalWaitLock holds off that teardown for as long as it keeps the lock.
pthread_mutex_t gGlobalWaitLock = PTHREAD_MUTEX_INITIALIZER;

// Turns a relative time into the absolute one pthread_cond_timedwait expects. The clock must match
// the one set on the condition in ZentuOsWaitObjectCreate, or the deadline would be measured
// against another time base.
void DeadlineAfter(uint32_t milliseconds, timespec* deadline)
{
    clock_gettime(CLOCK_MONOTONIC, deadline);
    deadline->tv_sec += milliseconds / 1000;
    deadline->tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    // tv_nsec must stay below one second or the timed wait rejects the deadline. Both parts are
    // below that, so one carry is enough: 2500 ms added to 10 s and 700000000 ns gives 12 s and
    // 1200000000 ns, which becomes 13 s and 200000000 ns.
    if (deadline->tv_nsec >= 1000000000L)
    {
        deadline->tv_sec += 1;
        deadline->tv_nsec -= 1000000000L;
    }
}

// Undoes an interruptible wait when a user callback raises: the wait object is cleared, the mutex freed.
struct InterruptibleWaitGuard
{
    Thread* thread;
    WaitObject* object;
    bool published = false;
    bool locked = true;
    ~InterruptibleWaitGuard()
    {
        // The wait object is withdrawn before the mutex is released, and only if it was published.
        // The thread pointer may be null when it was not.
        if (published)
            ZentuOsThreadSetCurrentWaitObject(thread, nullptr);
        if (locked)
            pthread_mutex_unlock(&object->mutex);
    }
};

} // namespace

pthread_mutex_t* ZentuOsGlobalWaitLock() { return &gGlobalWaitLock; }

WaitObject* ZentuOsWaitObjectCreate(WaitObjectKind kind, uint32_t signalled)
{
    auto* object = new WaitObject();
    object->kind = kind;
    pthread_mutex_init(&object->mutex, nullptr);
    pthread_condattr_t attributes;
    pthread_condattr_init(&attributes);
    pthread_condattr_setclock(&attributes, CLOCK_MONOTONIC);
    pthread_cond_init(&object->condition, &attributes);
    pthread_condattr_destroy(&attributes);
    object->signalled = signalled;
    object->waiters = 0;
    return object;
}

void ZentuOsWaitObjectDestroy(WaitObject* object)
{
    if (!object)
        return;
    pthread_mutex_lock(&gGlobalWaitLock);
    pthread_mutex_destroy(&object->mutex);
    pthread_cond_destroy(&object->condition);
    pthread_mutex_unlock(&gGlobalWaitLock);
    delete object;
}

// Waits until the object is signalled, then consumes the signal according to its kind, all under
// the object's mutex. A zero timeout never blocks but still acquires an object that is already
// signalled. User callbacks do not end the wait; after them the loop tests the signal again.
WaitStatus ZentuOsWait(WaitObject* object, int32_t timeoutMs, bool interruptible)
{
    Thread* thread = interruptible ? ZentuOsThreadGetOrCreateCurrent() : nullptr;
    if (timeoutMs != 0 && interruptible)
        ZentuOsThreadRunUserApcs(thread);
    pthread_mutex_lock(&object->mutex);
    // Built only once the mutex is held, so each later return or raised callback unlocks it. The
    // callbacks run above need no such cleanup.
    InterruptibleWaitGuard guard{thread, object};
    if (object->signalled == 0)
    {
        if (timeoutMs == 0)
            return kWaitTimeout;
        WaitStatus result = kWaitSuccess;
        bool waited = true;
        if (interruptible)
        {
            ZentuOsThreadSetCurrentWaitObject(thread, object);
            guard.published = true;
            // Catches callbacks queued after the first run but before the wait object was
            // published; otherwise the thread could go to sleep with them pending.
            ZentuOsThreadRunUserApcs(thread);
            waited = object->signalled == 0;
        }
        uint32_t remaining = static_cast<uint32_t>(timeoutMs);
        while (waited && object->signalled == 0)
        {
            if (timeoutMs == kWaitInfinite)
            {
                // The count changes only under the object's mutex, so a thread that signals while
                // holding it can trust zero to mean nobody needs waking.
                ++object->waiters;
                int rc = pthread_cond_wait(&object->condition, &object->mutex);
                --object->waiters;
                if (rc != 0)
                {
                    result = kWaitFailed;
                    break;
                }
            }
            else
            {
                uint32_t start = ZentuOsTickCount();
                timespec deadline;
                DeadlineAfter(remaining, &deadline);
                ++object->waiters;
                int rc = pthread_cond_timedwait(&object->condition, &object->mutex, &deadline);
                --object->waiters;
                if (rc == ETIMEDOUT)
                {
                    result = kWaitTimeout;
                    break;
                }
                if (rc != 0)
                {
                    result = kWaitFailed;
                    break;
                }
                // Unsigned subtraction stays right when the tick count wraps. With 100 ms left, a
                // wake after 30 ms without a signal leaves 70 ms for the next pass, so early wakes
                // do not restart the timeout.
                uint32_t elapsed = ZentuOsTickCount() - start;
                remaining = elapsed >= remaining ? 0 : remaining - elapsed;
            }
            if (interruptible)
                ZentuOsThreadRunUserApcs(thread);
            result = kWaitSuccess;
        }
        if (interruptible)
        {
            ZentuOsThreadSetCurrentWaitObject(thread, nullptr);
            guard.published = false;
            // The signal has not been consumed yet, so if a callback raises here it stays
            // available to another waiter.
            ZentuOsThreadRunUserApcs(thread);
        }
        if (result != kWaitSuccess)
            return result;
    }
    // A manual-reset event falls to the default case and stays signalled, letting further waiters
    // through.
    switch (object->kind)
    {
    case kWaitObjectMutex:
    case kWaitObjectAutoResetEvent:
        object->signalled = 0;
        break;
    case kWaitObjectSemaphore:
        if (object->signalled > 0)
        {
            // Passes the wake-up on, since Post signals only one thread. With three waiters and a
            // post of 3, the first takes the count from 3 to 2 and signals the second, which takes
            // it to 1 and signals the third.
            if (object->signalled-- > 1 && object->waiters > 0)
                pthread_cond_signal(&object->condition);
        }
        break;
    default:
        break;
    }
    return kWaitSuccess;
}

FastMutex::FastMutex()
{
    auto* mutex = new pthread_mutex_t;
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    // The owning thread may lock again without blocking, and must unlock as many times as it
    // locked.
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(mutex, &attributes);
    pthread_mutexattr_destroy(&attributes);
    m_Mutex = mutex;
}

FastMutex::~FastMutex()
{
    auto* mutex = static_cast<pthread_mutex_t*>(m_Mutex);
    pthread_mutex_destroy(mutex);
    delete mutex;
}

void FastMutex::Lock() { pthread_mutex_lock(static_cast<pthread_mutex_t*>(m_Mutex)); }
void FastMutex::Unlock() { pthread_mutex_unlock(static_cast<pthread_mutex_t*>(m_Mutex)); }

// For a mutex, signalled 1 means free and 0 means held, so it is created free and then taken if
// the caller asks.
Mutex::Mutex(bool initiallyOwned) : m_Object(ZentuOsWaitObjectCreate(kWaitObjectMutex, 1))
{
    if (initiallyOwned)
        Lock(false);
}

Mutex::~Mutex() { ZentuOsWaitObjectDestroy(m_Object); }

void Mutex::Lock(bool interruptible) { TryLock(kWaitInfinite, interruptible); }

bool Mutex::TryLock(int32_t timeoutMs, bool interruptible)
{
    Thread* self = ZentuOsThreadGetOrCreateCurrent();
    // Needs no lock: only the current thread ever stores its own pointer here, so a match proves
    // ownership. Nested locking therefore succeeds even with a zero timeout.
    if (m_Owner.load() == self)
    {
        ++m_RecursionCount;
        return true;
    }
    if (ZentuOsWait(m_Object, timeoutMs, interruptible) != kWaitSuccess)
        return false;
    m_Owner.store(self);
    m_RecursionCount = 1;
    return true;
}

bool Mutex::OwnedByCurrentThread() const { return m_Owner.load() == ZentuOsThreadGetOrCreateCurrent(); }

void Mutex::Unlock()
{
    // Only the outermost unlock releases: a count of 2 drops to 1 and returns, while a count of 1
    // goes on to free the object.
    if (m_RecursionCount-- != 1)
        return;
    pthread_mutex_lock(&m_Object->mutex);
    m_Object->signalled = 1;
    // Cleared before the object's mutex is released, so this store cannot overwrite the pointer of
    // the next owner.
    m_Owner.store(nullptr);
    if (m_Object->waiters > 0)
        pthread_cond_signal(&m_Object->condition);
    pthread_mutex_unlock(&m_Object->mutex);
}

Event::Event(bool manualReset, bool initiallySet)
    : m_Object(ZentuOsWaitObjectCreate(manualReset ? kWaitObjectManualResetEvent : kWaitObjectAutoResetEvent,
                                       initiallySet ? 1 : 0))
{
}

Event::~Event() { ZentuOsWaitObjectDestroy(m_Object); }

ErrorCode Event::Set()
{
    pthread_mutex_lock(&m_Object->mutex);
    m_Object->signalled = 1;
    // Wakes every waiter for both kinds of event. With auto-reset, the first to regain the mutex
    // clears the signal and the others find 0 and go back to waiting.
    if (m_Object->waiters > 0)
        pthread_cond_broadcast(&m_Object->condition);
    pthread_mutex_unlock(&m_Object->mutex);
    return kErrorSuccess;
}

ErrorCode Event::Reset()
{
    pthread_mutex_lock(&m_Object->mutex);
    // A waiter already woken by Set but not yet holding the mutex will see 0 and keep waiting.
    m_Object->signalled = 0;
    pthread_mutex_unlock(&m_Object->mutex);
    return kErrorSuccess;
}

WaitStatus Event::Wait(bool interruptible) { return ZentuOsWait(m_Object, kWaitInfinite, interruptible); }
WaitStatus Event::Wait(int32_t timeoutMs, bool interruptible)
{
    return ZentuOsWait(m_Object, timeoutMs, interruptible);
}

Semaphore::Semaphore(uint32_t initialCount, uint32_t maximumCount)
    : m_Object(ZentuOsWaitObjectCreate(kWaitObjectSemaphore, initialCount)), m_MaximumCount(maximumCount)
{
}

Semaphore::~Semaphore() { ZentuOsWaitObjectDestroy(m_Object); }

bool Semaphore::Post(uint32_t releaseCount, uint32_t* previousCount)
{
    pthread_mutex_lock(&m_Object->mutex);
    uint32_t previous = m_Object->signalled;
    // Widened to 64 bits so that the sum cannot wrap past the maximum check. A refused post
    // changes neither the count nor previousCount.
    if (static_cast<uint64_t>(previous) + releaseCount > m_MaximumCount)
    {
        pthread_mutex_unlock(&m_Object->mutex);
        return false;
    }
    m_Object->signalled = previous + releaseCount;
    pthread_cond_signal(&m_Object->condition);
    pthread_mutex_unlock(&m_Object->mutex);
    if (previousCount)
        *previousCount = previous;
    return true;
}

WaitStatus Semaphore::Wait(bool interruptible) { return ZentuOsWait(m_Object, kWaitInfinite, interruptible); }
WaitStatus Semaphore::Wait(int32_t timeoutMs, bool interruptible)
{
    return ZentuOsWait(m_Object, timeoutMs, interruptible);
}

// Sleeps by waiting on an event that is never set, so the normal result is kWaitTimeout.
// Interruptible sleeps run user callbacks and then continue for the time left.
WaitStatus ZentuOsSleep(uint32_t milliseconds, bool interruptible)
{
    // One event serves all sleepers and is never deleted, so it outlives any sleep still running
    // at exit.
    static Event* never = new Event(false, false);
    // Capped because a larger value would turn negative in the signed timeout.
    int32_t timeout = milliseconds > 0x7fffffffu ? 0x7fffffff : static_cast<int32_t>(milliseconds);
    return never->Wait(timeout, interruptible);
}

int ZentuOsPoll(struct pollfd* descriptors, int count, int64_t timeoutMicroseconds)
{
    // A negative timeout waits without limit. Others round down to whole milliseconds, so 1500
    // becomes 1 and 999 becomes 0, which checks without blocking.
    int64_t timeoutMs = timeoutMicroseconds < 0 ? -1 : timeoutMicroseconds / 1000;
    if (timeoutMs > 0x7fffffff)
        timeoutMs = 0x7fffffff;
    const int64_t initialMs = timeoutMs;
    time_t start = time(nullptr);
    int result;
    int error;
    do
    {
        result = ::poll(descriptors, static_cast<nfds_t>(count), static_cast<int>(timeoutMs));
        // Saved at once because the later time call may change errno; it is put back before
        // returning.
        error = errno;
        // The time left counts from the first call, so repeated interruptions never stretch the wait.
        if (result == -1 && timeoutMs > 0)
        {
            int64_t elapsedSeconds = static_cast<int64_t>(time(nullptr) - start);
            timeoutMs = initialMs - elapsedSeconds * 1000;
            if (timeoutMs < 0)
                timeoutMs = 0;
        }
    } while (result == -1 && error == EINTR);
    errno = error;
    return result;
}

} // namespace zentu::os
