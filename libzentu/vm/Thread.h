// Managed threads: attach and detach of OS threads, the thread list, state flags, interruption,
// thread-static blocks and the last error read by the interop calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "libzentu/vm/Object.h"

namespace zentu::os
{
class FastMutex;
class Thread;
} // namespace zentu::os

namespace zentu::vm
{

struct ZentuDomain;

// The fields of "System.Threading.Thread" the runtime uses. The class library declares them as that
// class's first fields, in this order (ZentuThreadInitialize checks the layout against the class).
struct ManagedThread
{
    ManagedObject object;
    os::Thread* nativeHandle;
    bool threadPoolThread;
    // UTF-16, NUL-terminated; null when unnamed.
    char16_t* name;
    int32_t nameLength;
    int32_t state;
    // 2048 block pointers from the C heap; the blocks are uncollectable.
    void** staticData;
    int32_t interruptionRequested;
    // Guards state and interruptionRequested.
    os::FastMutex* synchLock;
    // Owned; freed on detach.
    uint8_t* serializedCultureInfo;
    // The thread's current remoting context (the domain's default context after start-up).
    ManagedObject* currentContext;
    // Object[8]: slots 0-3 the thread's culture, 4-7 its UI culture; made on the first store.
    ManagedArray* cachedCultureInfo;
    int32_t serializedCultureInfoLength;
    // Owned; freed on detach.
    uint8_t* serializedUICultureInfo;
    int32_t serializedUICultureInfoLength;
};

enum ZentuThreadState : int32_t
{
    kThreadStateBackground = 4,
    kThreadStateUnstarted = 8,
    kThreadStateStopped = 16,
    kThreadStateWaitSleepJoin = 32,
    kThreadStateAborted = 256,
};

constexpr int32_t kThreadStaticDataSlots = 2048;

namespace Thread
{
// Unwinds a runtime-owned thread's loop to its entry function, which catches it.
class TempAbortWorkaroundException
{
};
} // namespace Thread

// Looks up the thread class and creates the empty thread list. False when the class is missing or
// its layout differs from ManagedThread.
bool ZentuThreadInitialize();
ManagedClass* ZentuThreadGetClass();
ManagedThread* ZentuThreadAttach(ZentuDomain* domain);
void ZentuThreadSetup(ManagedThread* thread, ZentuDomain* domain);
ManagedThread* ZentuThreadCurrent();
void ZentuThreadCreateSyncLock(ManagedThread* thread);
// On the thread itself.
void ZentuThreadDetach(ManagedThread* thread);
void ZentuThreadUninitialize(ManagedThread* thread);
int32_t ZentuThreadGetState(ManagedThread* thread);
void ZentuThreadSetState(ManagedThread* thread, int32_t flags);
void ZentuThreadClearState(ManagedThread* thread, int32_t flags);
void ZentuThreadRequestInterrupt(ManagedThread* thread);
// Raises ThreadInterruptedException when an interruption is pending and the thread is waiting.
void ZentuThreadCheckInterrupt();
// Indices are dense from 0; callers stay below 2048.
int32_t ZentuThreadAllocStaticData(uint32_t size);
void* ZentuThreadGetStaticData(int32_t index);
// The number of attached threads, and whether one is in the list.
int32_t ZentuThreadGetAttachedCount();
bool ZentuThreadIsAttached(ManagedThread* thread);
void ZentuThreadMemoryBarrier();

// Threads managed code starts (ThreadStart.cpp). Start runs the delegate (with the argument when it takes
// one) on a new attached thread, holding the thread's lock until that thread runs; null when the OS
// thread could not be made. An exception the delegate lets escape goes to ZentuUnhandledException; the
// thread ends with state 16 either way.
os::Thread* ZentuThreadStart(ManagedThread* thread, ManagedObject* startDelegate, ManagedObject* argument,
                             bool hasArgument, size_t stackSize);
// Time-out -1: no limit. True when the thread has ended (or never started).
bool ZentuThreadJoin(ManagedThread* thread, int32_t timeoutMs);
// Interruptible; raises ThreadInterruptedException when an interruption is pending.
void ZentuThreadSleep(int32_t milliseconds);
// A second name raises InvalidOperationException ("Thread name can only be set once."); null counts as "".
void ZentuThreadSetName(ManagedThread* thread, const char16_t* name, int32_t length);
// 1, 2, 3, ... for the process.
int32_t ZentuThreadNewManagedId();

void ZentuLastErrorInitialize();
uint32_t ZentuLastErrorGet();

} // namespace zentu::vm
