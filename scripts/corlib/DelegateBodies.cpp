// Delegate.Combine/Remove over the chain through MulticastDelegate.prev (newest first) and Action's bodies
// (the generic delegates' come from DelegateBodies.h's class templates).
#include "scripts/corlib/DelegateBodies.h"

#include <atomic>
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Monitor.h"
#include "libzentu/vm/PlatformInvoke.h"
#include "libzentu/vm/ThreadPool.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

using Multicast = System_MulticastDelegate_t;

Multicast* AsMulticast(System_Delegate_t* d) { return reinterpret_cast<Multicast*>(d); }

int32_t ChainLength(Multicast* d)
{
    int32_t n = 0;
    for (; d; d = d->prev)
        ++n;
    return n;
}

// The entry at position `index` of the invocation order (0 is the oldest, called first).
Multicast* EntryAt(Multicast* d, int32_t length, int32_t index)
{
    for (int32_t i = length - 1; i > index; --i)
        d = d->prev;
    return d;
}

bool SameEntry(Multicast* a, Multicast* b)
{
    return a->klass == b->klass && a->m_target == b->m_target && a->method_ == b->method_ &&
           a->method_ptr == b->method_ptr;
}

// A copy of one entry that calls the same target and method, joined to `prev`.
Multicast* CopyEntry(Multicast* entry, Multicast* prev)
{
    auto* copy = reinterpret_cast<Multicast*>(zentu::vm::ZentuObjectClone(reinterpret_cast<ManagedObject*>(entry)));
    copy->prev = prev;
    return copy;
}

} // namespace

System_Delegate_t* System_Delegate_Combine_System_Delegate_System_Delegate(System_Delegate_t* a_, System_Delegate_t* b_,
                                                                           const ZentuMethod*)
{
    if (!a_)
        return b_;
    if (!b_)
        return a_;
    if (a_->klass != b_->klass)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument(nullptr, "Delegates must be of the same type."));
    // Delegates do not change: b's entries are copied onto a, which is shared.
    Multicast* b = AsMulticast(b_);
    const int32_t length = ChainLength(b);
    Multicast* result = AsMulticast(a_);
    for (int32_t i = 0; i < length; ++i)
        result = CopyEntry(EntryAt(b, length, i), result);
    return reinterpret_cast<System_Delegate_t*>(result);
}

// Takes out the last occurrence of value's whole invocation list; source itself when there is none.
System_Delegate_t* System_Delegate_Remove_System_Delegate_System_Delegate(System_Delegate_t* source_,
                                                                          System_Delegate_t* value_, const ZentuMethod*)
{
    if (!source_ || !value_)
        return source_;
    Multicast* source = AsMulticast(source_);
    Multicast* value = AsMulticast(value_);
    const int32_t n = ChainLength(source);
    const int32_t m = ChainLength(value);
    for (int32_t start = n - m; start >= 0; --start)
    {
        bool match = true;
        for (int32_t k = 0; k < m && match; ++k)
            match = SameEntry(EntryAt(source, n, start + k), EntryAt(value, m, k));
        if (!match)
            continue;
        if (m == n)
            return nullptr;
        Multicast* result = nullptr;
        for (int32_t i = 0; i < n; ++i)
            if (i < start || i >= start + m)
                result = CopyEntry(EntryAt(source, n, i), result);
        return reinterpret_cast<System_Delegate_t*>(result);
    }
    return source_;
}

ZENTU_DELEGATE_CTOR(System_Action)
void System_Action_Invoke(System_Action_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}

// ---- Asynchronous calls ----

using AsyncResult = System_Runtime_Remoting_Messaging_AsyncResult_t;

ManagedObject* corlib::delegates::BeginInvokeCall(void* delegate, void** arguments, void* callback, void* state)
{
    return &zentu::vm::ZentuThreadPoolQueueAsyncCall(static_cast<ManagedObject*>(delegate), arguments,
                                                     static_cast<ManagedObject*>(callback),
                                                     static_cast<ManagedObject*>(state))
                ->object;
}

ManagedObject* corlib::delegates::EndInvokeCall(void* delegate, void* result, void** outArguments)
{
    if (result == nullptr)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentNullException", "result"));
    auto* asyncResult = static_cast<zentu::vm::ZentuAsyncResult*>(result);
    // Only a result this delegate's own BeginInvoke made may be waited on here: anything else would be read
    // as a call record it is not.
    if (!zentu::vm::ZentuObjectIsInstanceOf(&asyncResult->object,
                                            zentu::vm::ZentuClassFromName(nullptr, "System.Runtime.Remoting.Messaging",
                                                                          "AsyncResult")) ||
        asyncResult->asyncDelegate != delegate)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "InvalidOperationException",
            "The IAsyncResult object provided does not match this delegate."));
    return zentu::vm::ZentuThreadPoolWaitForAsyncResult(asyncResult, outArguments);
}

ManagedObject* System_Runtime_Remoting_Messaging_AsyncResult_get_AsyncState(AsyncResult* self, const ZentuMethod*)
{
    return self->async_state;
}

System_Threading_WaitHandle_t* System_Runtime_Remoting_Messaging_AsyncResult_get_AsyncWaitHandle(AsyncResult* self,
                                                                                                const ZentuMethod*)
{
    // Under the result's monitor, as the pool signals it: made after the call ended it starts signalled.
    auto* object = reinterpret_cast<ManagedObject*>(self);
    zentu::vm::ZentuMonitorEnter(object);
    if (self->handle == nullptr)
        self->handle = reinterpret_cast<System_Threading_WaitHandle_t*>(
            zentu::vm::ZentuWaitHandleNew(std::atomic_ref<bool>(self->completed).load(std::memory_order_acquire)));
    System_Threading_WaitHandle_t* handle = self->handle;
    zentu::vm::ZentuMonitorExit(object);
    return handle;
}

bool System_Runtime_Remoting_Messaging_AsyncResult_get_CompletedSynchronously(AsyncResult* self, const ZentuMethod*)
{
    return self->sync_completed;
}

bool System_Runtime_Remoting_Messaging_AsyncResult_get_IsCompleted(AsyncResult* self, const ZentuMethod*)
{
    return std::atomic_ref<bool>(self->completed).load(std::memory_order_acquire);
}

ZENTU_DELEGATE_CTOR(System_AsyncCallback)
void System_AsyncCallback_Invoke_System_IAsyncResult(System_AsyncCallback_t* self, ManagedObject* ar_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), ar_);
}
