// Stepping coroutines: each record holds exactly one continuation at a time (a delayed call, a wait on
// another coroutine, a registration with an asynchronous operation, a download's poll, or none once
// finished) and counts one reference for it.
#include "Runtime/Mono/Bridge/Coroutine.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Network/DownloadServices.h"
#include "Runtime/Persistence/AsyncOperation.h"
#include "libzentu/vm/Api.h"

namespace
{

// Guards the count and the managed flag where a record is finished or given up by the managed object:
// the finalizer thread must never free a record the main thread is still finishing, nor the reverse.
std::mutex& RecordLock()
{
    static std::mutex lock;
    return lock;
}

std::atomic<int> g_LiveCount{0};

constexpr int kAfterUpdate = kRunDynamicFrameRate | kWaitForNextFrame;

bool IsOfClass(ScriptingClassRecord klass, ScriptingClassRecord expected)
{
    return expected != nullptr && zentu::vm::ZentuApiClassIsSubclassOf(klass, expected, true);
}

// The native record in the first field of a managed object (a Coroutine's record, an AsyncOperation's
// operation).
template <class T>
T* FirstFieldPointer(ScriptingObjectPtr object)
{
    return static_cast<T*>(ScriptingNativePointerField(object));
}

void FreeRecord(Coroutine* coroutine)
{
    delete coroutine;
    --g_LiveCount;
}

} // namespace

int Coroutine::LiveCount() { return g_LiveCount.load(); }
void Coroutine::CountCreated() { ++g_LiveCount; }

void Coroutine::Retain(Coroutine* coroutine)
{
    std::lock_guard<std::mutex> guard(RecordLock());
    ++coroutine->refCount;
}

void Coroutine::Unlink()
{
    if (owner != nullptr)
    {
        if (owner->m_FirstCoroutine == this)
            owner->m_FirstCoroutine = next;
        if (owner->m_LastCoroutine == this)
            owner->m_LastCoroutine = previous;
    }
    if (previous != nullptr)
        previous->next = next;
    if (next != nullptr)
        next->previous = previous;
    previous = nullptr;
    next = nullptr;
}

void Coroutine::Schedule(Coroutine* coroutine, int mode, float delay)
{
    Retain(coroutine);
    GetDelayedCallManager().Schedule(Continue, coroutine->owner->GetInstanceID(), coroutine, Release, mode, delay,
                                     0.0f);
}

void Coroutine::Run(Coroutine* coroutine)
{
    Retain(coroutine);
    ScriptingInvocationNoArgs invocation(coroutine->moveNext);
    invocation.object = coroutine->enumerator;
    invocation.objectInstanceIDContextForException = coroutine->owner->GetInstanceID();
    ScriptingObjectPtr exception = nullptr;
    const bool more = invocation.InvokeForBool(&exception);
    const int count = coroutine->refCount;
    Release(coroutine);
    if (count == 1 || exception != nullptr)
        return;
    if (!more)
    {
        if (Coroutine* waiter = coroutine->waiter)
        {
            waiter->waitingFor = nullptr;
            coroutine->waiter = nullptr;
            if (waiter->owner != nullptr)
                Run(waiter);
            Release(waiter);
        }
        return;
    }
    if (coroutine->owner != nullptr)
        ProcessCurrent(coroutine);
}

void Coroutine::ProcessCurrent(Coroutine* coroutine)
{
    const int32_t ownerID = coroutine->owner->GetInstanceID();
    ScriptingInvocationNoArgs invocation(coroutine->getCurrent);
    invocation.object = coroutine->enumerator;
    invocation.objectInstanceIDContextForException = ownerID;
    ScriptingObjectPtr exception = nullptr;
    ScriptingObjectPtr current = invocation.Invoke(&exception);
    if (exception != nullptr)
        return;
    if (current == nullptr)
    {
        Schedule(coroutine, kAfterUpdate, 0.0f);
        return;
    }
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    ScriptingClassRecord klass = zentu::vm::ZentuApiObjectGetClass(current);
    if (IsOfClass(klass, classes.waitForSeconds))
    {
        // The seconds are the object's first field, after the 16-byte header.
        float seconds = 0.0f;
        std::memcpy(&seconds, reinterpret_cast<const char*>(current) + 16, sizeof seconds);
        Schedule(coroutine, kAfterUpdate, seconds);
    }
    else if (IsOfClass(klass, classes.waitForFixedUpdate))
        Schedule(coroutine, kRunFixedFrameRate, 0.0f);
    else if (IsOfClass(klass, classes.waitForEndOfFrame))
        Schedule(coroutine, kEndOfFrame, -1.0f);
    else if (IsOfClass(klass, classes.coroutine))
    {
        Coroutine* awaited = FirstFieldPointer<Coroutine>(current);
        if (awaited == nullptr || awaited->doneRunning)
            Continue(coroutine->owner, coroutine);
        else if (awaited->waiter != nullptr)
            LogMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                       "wait for another coroutine!",
                       0, "", 0, LogModeInfo, ownerID);
        else
        {
            Retain(coroutine);
            awaited->waiter = coroutine;
            coroutine->waitingFor = awaited;
        }
    }
    else if (IsOfClass(klass, classes.www))
    {
        // The download's poll continues it in a frame after the one the download is done in, then drops the
        // reference. Stopping this one coroutine leaves the poll running: it then finds no owner and fails.
        // Without a native download (disposed) nothing is scheduled and the coroutine ends.
        if (WWW* download = FirstFieldPointer<WWW>(current))
        {
            Retain(coroutine);
            GetDownloadServices().CallWhenDone(download, Continue, coroutine->owner, coroutine, Release);
        }
    }
    else if (IsOfClass(klass, classes.asyncOperation))
    {
        // Subclasses (the resource and bundle requests) keep the operation in the same first field.
        if (AsyncOperation* operation = FirstFieldPointer<AsyncOperation>(current))
            WaitForOperation(coroutine, operation);
        else
            Schedule(coroutine, kAfterUpdate, 0.0f);
    }
    else
        Schedule(coroutine, kAfterUpdate, 0.0f);
}

namespace
{
// The operation's completion: the registration is over (the operation has cleared it), so the record gives
// up its reference on the operation before it steps, which may wait on another one.
void ContinueAfterOperation(Object* object, void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    if (AsyncOperation* operation = coroutine->asyncOperation)
    {
        coroutine->asyncOperation = nullptr;
        operation->Release();
    }
    Coroutine::Continue(object, coroutine);
}
} // namespace

void Coroutine::WaitForOperation(Coroutine* coroutine, AsyncOperation* operation)
{
    if (operation->IsDone())
    {
        Schedule(coroutine, kAfterUpdate, 0.0f);
        return;
    }
    if (operation->HasCompletionCallback())
    {
        ErrorString("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                    "operation can only be yielded once.",
                    coroutine->owner->GetInstanceID());
        Schedule(coroutine, kAfterUpdate, 0.0f);
        return;
    }
    Retain(coroutine);
    operation->Retain();
    coroutine->asyncOperation = operation;
    operation->SetCompletionCallback(ContinueAfterOperation, coroutine->owner, coroutine, Release);
}

void Coroutine::LeaveOperation(Coroutine* coroutine)
{
    AsyncOperation* operation = coroutine->asyncOperation;
    if (operation == nullptr)
        return;
    coroutine->asyncOperation = nullptr;
    operation->SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    operation->Release();
}

void Coroutine::Continue(Object* object, void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    if (object != nullptr && object == coroutine->owner)
        Run(coroutine);
    else
        ErrorString("Coroutine continue failure");
}

void Coroutine::Release(void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    {
        std::lock_guard<std::mutex> guard(RecordLock());
        if (--coroutine->refCount >= 1)
            return;
        coroutine->doneRunning = 1;
    }
    if (Coroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        Release(waiter);
    }
    if (Coroutine* awaited = coroutine->waitingFor)
    {
        awaited->waiter = nullptr;
        coroutine->waitingFor = nullptr;
    }
    coroutine->Unlink();
    // Finished while still registered (the operation gave up its wait without completing it).
    LeaveOperation(coroutine);
    if (coroutine->enumeratorHandle != 0)
    {
        ScriptingGCHandleFree(coroutine->enumeratorHandle);
        coroutine->enumeratorHandle = 0;
    }
    coroutine->enumerator = nullptr;
    std::lock_guard<std::mutex> guard(RecordLock());
    coroutine->released = 1;
    // Held by a managed object: its finalizer frees the record.
    if (coroutine->isReferencedByManaged == 0)
        FreeRecord(coroutine);
}

void Coroutine::Stop(Coroutine* coroutine)
{
    coroutine->Unlink();
    coroutine->owner = nullptr;
    if (Coroutine* awaited = coroutine->waitingFor)
    {
        awaited->waiter = nullptr;
        coroutine->waitingFor = nullptr;
        Release(coroutine);
    }
    else if (coroutine->asyncOperation != nullptr)
    {
        LeaveOperation(coroutine);
        Release(coroutine);
    }
}

void Coroutine::CancelDownloadWaits(MonoBehaviour& owner)
{
    // Without the download services no download, and so no wait, can exist.
    if (const DownloadServices* services = ServiceTable<DownloadServices>::Find())
        services->CancelWaitsFor(owner.GetInstanceID());
}

void Coroutine::ReleaseFromManaged(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    std::lock_guard<std::mutex> guard(RecordLock());
    if (coroutine->isReferencedByManaged == 0)
        return;
    // Still running, or being finished on the main thread right now: the finish frees it.
    if (coroutine->released == 0)
    {
        coroutine->isReferencedByManaged = 0;
        return;
    }
    if (coroutine->IsInList())
    {
        ErrorString("coroutine->IsInList()");
        coroutine->Unlink();
    }
    FreeRecord(coroutine);
}
