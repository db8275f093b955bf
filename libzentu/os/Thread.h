// The OS layer's threads: detached POSIX threads with a stack size and a name, user callbacks run at
// interruptible waits, thread-local values and native backtraces.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <pthread.h>

#include "libzentu/os/ErrorCodes.h"
#include "libzentu/os/Sync.h"

namespace zentu::os
{

struct ThreadImpl;

using ThreadRoutine = void (*)(void* argument);
using UserApcFunction = void (*)(void* argument);

constexpr size_t kDefaultThreadStackSize = 0x100000;

class Thread
{
public:
    enum State : int32_t
    {
        kStateCreated = 0,
        kStateRunning = 1,
        kStateFinished = 3
    };

    Thread();
    // Destroys the event and the implementation; never done by the layer itself.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // 0 gives the default of 1 MiB.
    void SetStackSize(size_t size);
    size_t GetStackSize() const;
    // 0, or 31 when a pthread call fails (the thread then stays in state 0).
    ErrorCode Run(ThreadRoutine routine, void* argument);
    pthread_t Id() const;
    // Applied only when called on the thread itself; cut to the 15 bytes Linux allows.
    void SetName(const char* utf8Name);
    // Thread priorities have no effect on this runtime's threads.
    void SetPriority(int) {}

    std::atomic<int32_t> m_State{kStateCreated};
    ThreadImpl* m_Impl;
    // Manual reset: reset when the routine starts, set when it returns (before the clean-up runs).
    Event m_FinishedEvent{true, false};
    // Called on the finishing thread after the routine; set by the owner.
    void (*m_CleanupFunction)(void*) = nullptr;
    void* m_CleanupArgument = nullptr;
};

ErrorCode ZentuOsThreadRun(Thread* thread, ThreadRoutine routine, void* argument);
void ZentuOsThreadQueueUserApc(Thread* thread, UserApcFunction function, void* argument);
// On the calling thread; a callback that raises leaves the rest queued.
void ZentuOsThreadRunUserApcs(Thread* thread);
Thread* ZentuOsThreadGetCurrent();
// Makes a state-0 object for threads the layer did not start; it is kept after detaching.
Thread* ZentuOsThreadGetOrCreateCurrent();
void ZentuOsThreadDetachCurrent();
pthread_t ZentuOsCurrentThreadId();

// The wait object an interruptible wait of the thread is blocked on (written by the thread itself).
void ZentuOsThreadSetCurrentWaitObject(Thread* thread, WaitObject* object);

// One POSIX key without a destructor function; destroying the value keeps the key.
class ThreadLocalValue
{
public:
    ThreadLocalValue();
    ThreadLocalValue(const ThreadLocalValue&) = delete;
    ThreadLocalValue& operator=(const ThreadLocalValue&) = delete;
    ErrorCode Set(void* value);
    void* Get() const;

private:
    pthread_key_t m_Key;
};

// Up to 128 return addresses; stops when the callback answers false.
using BacktraceCallback = bool (*)(void* address, void* userData);
void ZentuOsBacktrace(BacktraceCallback callback, void* userData, bool innermostFirst);

} // namespace zentu::os
