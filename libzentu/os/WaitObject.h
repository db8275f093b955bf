// The POSIX primitive behind the waitable objects (OS layer internal), and the global wait-object lock.
#pragma once

#include <cstdint>
#include <pthread.h>

namespace zentu::os
{

enum WaitObjectKind : int32_t
{
    kWaitObjectMutex = 0,
    kWaitObjectManualResetEvent = 1,
    kWaitObjectAutoResetEvent = 2,
    kWaitObjectSemaphore = 3,
};

struct WaitObject
{
    int32_t kind;
    pthread_mutex_t mutex;
    // On the monotonic clock: only the remaining time of a wait matters.
    pthread_cond_t condition;
    // Mutex: 1 free; event: 1 set; semaphore: the count.
    uint32_t signalled;
    uint32_t waiters;
};

WaitObject* ZentuOsWaitObjectCreate(WaitObjectKind kind, uint32_t signalled);
// Under the global wait-object lock, so that no waker touches a destroyed condition.
void ZentuOsWaitObjectDestroy(WaitObject* object);
// Held while a wait object is destroyed and while a callback is queued on another thread.
pthread_mutex_t* ZentuOsGlobalWaitLock();

} // namespace zentu::os
