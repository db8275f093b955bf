// The OS layer's synchronisation objects: a fast recursive mutex, and the waitable mutex, events and
// semaphores built on one wait object each; the wait, sleep and a poll that retries on interruption.
#pragma once

#include <atomic>
#include <cstdint>

#include "libzentu/os/ErrorCodes.h"

struct pollfd;

namespace zentu::os
{

class Thread;
struct WaitObject;

enum WaitStatus : int
{
    kWaitSuccess = 0,
    kWaitFailed = 1,
    kWaitTimeout = 2,
};

// Time-outs are milliseconds; -1 waits without limit, 0 only tests.
constexpr int32_t kWaitInfinite = -1;

// A recursive POSIX mutex, without owner tracking or interruption. Also a C++ BasicLockable.
class FastMutex
{
public:
    FastMutex();
    ~FastMutex();
    FastMutex(const FastMutex&) = delete;
    FastMutex& operator=(const FastMutex&) = delete;
    void Lock();
    void Unlock();
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    void* m_Mutex;
};

// Recursive for its owning OS thread only; interruptible waits run the owner's queued callbacks.
class Mutex
{
public:
    explicit Mutex(bool initiallyOwned = false);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void Lock(bool interruptible = false);
    bool TryLock(int32_t timeoutMs, bool interruptible = false);
    // Does not check the owner: callers that take outside input ask OwnedByCurrentThread first.
    void Unlock();
    bool OwnedByCurrentThread() const;

private:
    WaitObject* m_Object;
    std::atomic<Thread*> m_Owner{nullptr};
    int32_t m_RecursionCount = 0;
};

class Event
{
public:
    explicit Event(bool manualReset = false, bool initiallySet = false);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ErrorCode Set();
    ErrorCode Reset();
    WaitStatus Wait(bool interruptible = false);
    WaitStatus Wait(int32_t timeoutMs, bool interruptible = false);

private:
    WaitObject* m_Object;
};

class Semaphore
{
public:
    Semaphore(uint32_t initialCount, uint32_t maximumCount);
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;
    // False (and no change) when the count would pass the maximum; previousCount may be null.
    bool Post(uint32_t releaseCount, uint32_t* previousCount = nullptr);
    WaitStatus Wait(bool interruptible = false);
    WaitStatus Wait(int32_t timeoutMs, bool interruptible = false);

private:
    WaitObject* m_Object;
    uint32_t m_MaximumCount;
};

// A queued user callback that raises passes out of an interruptible wait after the wait is undone.
WaitStatus ZentuOsWait(WaitObject* object, int32_t timeoutMs, bool interruptible);
// Always 2 after the time, unless a queued user callback raises.
WaitStatus ZentuOsSleep(uint32_t milliseconds, bool interruptible);
// `poll` with a time-out in microseconds (negative: no limit), retried on EINTR with the time left.
int ZentuOsPoll(struct pollfd* descriptors, int count, int64_t timeoutMicroseconds);

} // namespace zentu::os
