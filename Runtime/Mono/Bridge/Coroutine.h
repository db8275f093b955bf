// A running coroutine of a script component: the native record of one managed enumerator that the engine
// steps (MoveNext, then Current says what to wait for) from delayed calls, from the end of another
// coroutine, from the completion of an asynchronous operation or from the poll of a download. Main thread
// only, except ReleaseFromManaged, which the managed Coroutine object's finalizer runs on the finalizer thread.
// An operation's completion drops the record's reference on the operation and clears its field before the
// coroutine goes on, so a step that yields another operation registers afresh; a stop takes the registration
// back without calling its callbacks.
#pragma once

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

class AsyncOperation;
class MonoBehaviour;
class Object;

struct Coroutine
{
    // Links in the owner's list, oldest first; both null when not in a list.
    Coroutine* previous = nullptr;
    Coroutine* next = nullptr;
    // The stepped enumerator; the pinned handle keeps it alive (0 once freed).
    ScriptingObjectPtr enumerator = nullptr;
    uint32_t enumeratorHandle = 0;
    // The script method whose call made the enumerator; null when started from an enumerator.
    ScriptingMethod startMethod;
    ScriptingMethod moveNext;
    ScriptingMethod getCurrent;
    // Null once stopped.
    MonoBehaviour* owner = nullptr;
    // One per pending continuation, one for a running step, one while being created.
    int32_t refCount = 1;
    int32_t isReferencedByManaged = 0;
    uint8_t doneRunning = 0;
    // Set once the release at count 0 has run (the record is then only memory).
    uint8_t released = 0;
    // The one coroutine waiting for this one, and the one this one waits for.
    Coroutine* waiter = nullptr;
    Coroutine* waitingFor = nullptr;
    // The operation whose completion continues this one; one reference held while registered with it.
    AsyncOperation* asyncOperation = nullptr;

    bool IsInList() const { return previous != nullptr || next != nullptr; }

    // One step: MoveNext, then what Current asks for.
    static void Run(Coroutine* coroutine);
    // The callback of every continuation; runs the step when the object is the owner.
    static void Continue(Object* object, void* coroutine);
    // The clean-up of every continuation: drops one reference, finishing the record at 0.
    static void Release(void* coroutine);
    // Unlinks it from its owner and drops the reference of a wait on another coroutine.
    static void Stop(Coroutine* coroutine);
    // Gives up the owner's download waits (their clean-ups release the records and the downloads); stopping
    // all of a component's coroutines does this besides cancelling their delayed calls.
    static void CancelDownloadWaits(MonoBehaviour& owner);
    // The managed Coroutine object is finalized: frees a finished record, else lets its end free it.
    static void ReleaseFromManaged(Coroutine* coroutine);
    // Live records (for tests and leak checks).
    static int LiveCount();
    static void CountCreated();

private:
    static void ProcessCurrent(Coroutine* coroutine);
    static void Schedule(Coroutine* coroutine, int mode, float delay);
    static void WaitForOperation(Coroutine* coroutine, AsyncOperation* operation);
    // Drops the registration with the operation (its callbacks are not called) and the reference on it.
    static void LeaveOperation(Coroutine* coroutine);
    static void Retain(Coroutine* coroutine);
    void Unlink();
    friend class MonoBehaviour;
};
