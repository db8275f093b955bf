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

// "System.Threading" "WaitHandle": the OS object a wait handle stands for. For the events the pools make,
// an os::Event.
struct ZentuWaitHandleFields
{
    ManagedObject object;
    ManagedObject* identity;
    void* osHandle;
    bool disposed;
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
// Whether the delegate's class is the nested class `name` of `outerName` in the "System" image; the
// cache slot keeps the class once found.
bool ZentuThreadPoolIsDelegateOf(ManagedObject* delegate, const char* name, const char* outerName,
                                 ManagedClass** cache);

} // namespace zentu::vm
