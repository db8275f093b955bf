// The runtime's thread pools, "Worker Pool" and "Async I/O Pool": asynchronous delegate calls
// (BeginInvoke/EndInvoke) and the class library's work items run on their attached threads.
#pragma once

#include <cstdint>

#include "libzentu/vm/Object.h"

namespace zentu::vm
{

struct ManagedClass;
struct ZentuThreadPool;

// "System.Runtime.Remoting.Messaging" "AsyncResult": the fields the pools use, first and in this order.
struct ZentuAsyncResult
{
    ManagedObject object;
    ManagedObject* asyncState;
    // A ManualResetEvent made by the end call when the call had not completed; null until then.
    ManagedObject* handle;
    ManagedObject* asyncDelegate;
    // The GC handle number of the argument array, pinned.
    intptr_t data;
    // The "System" "MonoAsyncCall".
    ManagedObject* objectData;
    bool syncCompleted;
    bool completed;
    bool endInvokeCalled;
    ManagedObject* asyncCallback;
    bool reportUnhandled;
};

// "System" "MonoAsyncCall".
struct ZentuAsyncCall
{
    ManagedObject object;
    ManagedObject* exception;
    intptr_t callbackMethod;
    ManagedObject* callback;
    ManagedObject* state;
    ManagedObject* result;
    ManagedArray* outArguments;
};

// The state object of a "Socket" "SocketAsyncCall": the fields the pools and the polling thread use.
struct ZentuSocketAsyncResult
{
    ManagedObject object;
    // The socket handle number of the OS layer.
    intptr_t handle;
    ManagedArray* buffer;
    int32_t offset;
    int32_t size;
    int32_t socketFlags;
    // Bytes transferred.
    int32_t total;
    bool blocking;
    int32_t error;
    int32_t operation;
    ZentuAsyncResult* asyncResult;
};

// Sets both pools' limits from the online processor count n: minimum n, maximum 10 n + 20.
void ZentuThreadPoolStart();
ZentuThreadPool* ZentuThreadPoolGetWorkerPool();
ZentuThreadPool* ZentuThreadPoolGetAsyncIoPool();
void ZentuThreadPoolGetLimits(ZentuThreadPool* pool, int32_t* minimum, int32_t* maximum);
// Threads now in the pool.
int32_t ZentuThreadPoolGetThreadCount(ZentuThreadPool* pool);

// One argument address per parameter of the delegate's method, as an invoke passes them (value types
// by the address of their data, references by the address of the reference). Raises NotSupportedException
// for the Process read handler.
ZentuAsyncResult* ZentuThreadPoolQueueAsyncCall(ManagedObject* delegate, void** arguments, ManagedObject* callback,
                                                ManagedObject* state);
// Waits for the call, raises its exception, copies its by-reference results to the addresses (one per
// by-reference parameter) and returns its result. A second end call raises InvalidOperationException.
ManagedObject* ZentuThreadPoolWaitForAsyncResult(ZentuAsyncResult* result, void** outArguments);
void ZentuThreadPoolQueueWorkItem(ZentuThreadPool* pool, ZentuAsyncResult* result);
// A work item nobody ends: the delegate is called with the state; its exception goes to the domain's
// unhandled-exception handlers.
void ZentuThreadPoolQueueUserWorkItem(ManagedObject* delegate, ManagedObject* state);
// Builds the AsyncResult of a call without queueing it.
ZentuAsyncResult* ZentuThreadPoolMakeAsyncCall(ManagedObject* delegate, void** arguments, ManagedObject* callback,
                                               ManagedObject* state);
// Hands a socket call (its state a ZentuSocketAsyncResult) to the polling thread, starting it on first use;
// the call runs on the async I/O pool once its socket is ready for the operation.
void ZentuSocketPollingThreadQueue(ZentuAsyncResult* result);
// Appends to the polling thread's queue and wakes it.
void ZentuSocketPollingThreadEnqueue(ZentuAsyncResult* result);
// Stops the polling thread (when running) and waits up to `timeoutMs` for it to end; true when it ended.
// Calls still waiting for their sockets stay queued nowhere and never complete.
bool ZentuSocketPollingThreadStop(int32_t timeoutMs);
// Whether the delegate's class is the nested class `name` of `outerName` in the "System" image; the
// cache slot keeps the class once found.
bool ZentuThreadPoolIsDelegateOf(ManagedObject* delegate, const char* name, const char* outerName,
                                 ManagedClass** cache);

} // namespace zentu::vm
