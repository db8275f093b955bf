// System.Threading: Monitor over the runtime's monitors, Interlocked over atomic operations, ThreadPool's
// work items over the runtime's worker pool, Thread over the runtime's managed threads, and the event
// wait handles over OS events.
#include <type_traits>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "mscorlib.Threading.gen.h"
#include "scripts/corlib/DelegateBodies.h"
#include "libzentu/icalls/mscorlib/System.Threading/Threading.h"
#include "libzentu/os/Handle.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/vm/Monitor.h"
#include "libzentu/vm/Thread.h"
#include "libzentu/vm/ThreadPool.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

// Shared null check of the Monitor entry points. It hands the object back so the check can sit
// inside the call, which guarantees that ZentuMonitorEnter and the rest get no null. "obj" is the
// parameter name the managed caller sees in the exception.
ManagedObject* LockObject(ManagedObject* obj)
{
    if (!obj)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("obj"));
    return obj;
}

// Views a plain managed field as an atomic one for the length of a single operation. The field
// itself isn't declared atomic, so exclusion holds only against other accesses that are atomic
// too. std::atomic_ref also needs the field to be aligned as it requires for T.
template <typename T>
std::atomic_ref<T> Location(T* location)
{
    return std::atomic_ref<T>(*zentu::gen::NotNull(location));
}

// Gives the Interlocked form of compare-and-swap, which returns the value found rather than
// whether the swap took place. A caller detects success by comparing the result with the comparand
// it passed.
template <typename T>
T CompareExchange(T* location, T value, T comparand)
{
    // On failure compare_exchange_strong overwrites comparand with the value it found; on success
    // comparand already equals that value. Either way comparand ends as the old value. With 5 in
    // memory and comparand 7, nothing is stored and 5 comes back; with comparand 5, the new value
    // is stored and 5 still comes back. The strong form matters, as the weak one may fail although
    // the values match.
    Location(location).compare_exchange_strong(comparand, value, std::memory_order_seq_cst);
    return comparand;
}

} // namespace

void System_Threading_Monitor_Enter_Object(ManagedObject* obj_, const ZentuMethod*)
{
    zentu::vm::ZentuMonitorEnter(LockObject(obj_));
}
void System_Threading_Monitor_Exit_Object(ManagedObject* obj_, const ZentuMethod*)
{
    zentu::vm::ZentuMonitorExit(LockObject(obj_));
}
// A timeout of 0 makes this a single attempt that doesn't wait for the owner to leave.
bool System_Threading_Monitor_TryEnter_Object(ManagedObject* obj_, const ZentuMethod*)
{
    return zentu::vm::ZentuMonitorTryEnter(LockObject(obj_), 0);
}
bool System_Threading_Monitor_TryEnter_Object_Int32(ManagedObject* obj_, int32_t millisecondsTimeout_,
                                                    const ZentuMethod*)
{
    // -1 passes because it stands for waiting without limit; -2 and below raise. The timeout is
    // tested before the object, so a call with both a bad timeout and a null object reports the
    // timeout.
    if (millisecondsTimeout_ < -1)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("millisecondsTimeout", "negative value for millisecondsTimeout"));
    return zentu::vm::ZentuMonitorTryEnter(LockObject(obj_), millisecondsTimeout_);
}
// Without a timeout the wait passes -1, the same value the overload below accepts from its caller,
// so Wait(obj) and Wait(obj, -1) are the same call.
bool System_Threading_Monitor_Wait_Object(ManagedObject* obj_, const ZentuMethod*)
{
    return zentu::vm::ZentuMonitorWait(LockObject(obj_), -1);
}
bool System_Threading_Monitor_Wait_Object_Int32(ManagedObject* obj_, int32_t millisecondsTimeout_, const ZentuMethod*)
{
    if (millisecondsTimeout_ < -1)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("millisecondsTimeout", "negative value for millisecondsTimeout"));
    return zentu::vm::ZentuMonitorWait(LockObject(obj_), millisecondsTimeout_);
}
void System_Threading_Monitor_Pulse_Object(ManagedObject* obj_, const ZentuMethod*)
{
    zentu::vm::ZentuMonitorPulse(LockObject(obj_));
}

// Managed integer arithmetic wraps: the value the operation stored, from the one it found.
template <typename T>
T WrappedSum(T a, T b)
{
    using U = std::make_unsigned_t<T>;
    // Signed overflow is undefined in C++, so the sum is made in the unsigned type and converted
    // back. For int32_t, 2147483647 + 1 becomes -2147483648, which matches what the atomic
    // fetch_add left in memory, since atomic signed arithmetic wraps as well.
    return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

// fetch_add returns the value before the addition, while Increment must return the one after it.
// The result is computed from that old value and not read again from memory, where another thread
// may have changed it by then. The unary plus in decltype turns the lvalue into a plain value;
// without it the template argument would be int32_t&, which make_unsigned_t doesn't take.
int32_t System_Threading_Interlocked_Increment_Int32Ref(int32_t* location_, const ZentuMethod*)
{
    return WrappedSum<decltype(+*location_)>(Location(location_).fetch_add(1), 1);
}
int64_t System_Threading_Interlocked_Increment_Int64Ref(int64_t* location_, const ZentuMethod*)
{
    return WrappedSum<decltype(+*location_)>(Location(location_).fetch_add(1), 1);
}
// The new value is rebuilt by adding -1 to the old one. As an unsigned number -1 is the largest
// value, so the sum wraps to one less: 5 gives 4, and -2147483648 gives 2147483647, the same as
// fetch_sub stored.
int32_t System_Threading_Interlocked_Decrement_Int32Ref(int32_t* location_, const ZentuMethod*)
{
    return WrappedSum<decltype(+*location_)>(Location(location_).fetch_sub(1), -1);
}
int64_t System_Threading_Interlocked_Decrement_Int64Ref(int64_t* location_, const ZentuMethod*)
{
    return WrappedSum<decltype(+*location_)>(Location(location_).fetch_sub(1), -1);
}
// Returns the sum, not the old value: with 5 in memory and 3 to add, fetch_add yields 5 and the
// caller gets 8. Two threads that add at once each get the total right after their own addition.
int32_t System_Threading_Interlocked_Add_Int32Ref_Int32(int32_t* location_, int32_t value_, const ZentuMethod*)
{
    return WrappedSum(Location(location_).fetch_add(value_), value_);
}
int64_t System_Threading_Interlocked_Add_Int64Ref_Int64(int64_t* location_, int64_t value_, const ZentuMethod*)
{
    return WrappedSum(Location(location_).fetch_add(value_), value_);
}
// Unlike Add and Increment, this returns the value that was there before.
int32_t System_Threading_Interlocked_Exchange_Int32Ref_Int32(int32_t* location_, int32_t value_, const ZentuMethod*)
{
    return Location(location_).exchange(value_);
}
int64_t System_Threading_Interlocked_Exchange_Int64Ref_Int64(int64_t* location_, int64_t value_, const ZentuMethod*)
{
    return Location(location_).exchange(value_);
}
// The reference is what gets swapped; neither object is read or changed, and either may be null.
ManagedObject* System_Threading_Interlocked_Exchange_ObjectRef_Object(ManagedObject** location_, ManagedObject* value_,
                                                                      const ZentuMethod*)
{
    return Location(location_).exchange(value_);
}
int32_t System_Threading_Interlocked_CompareExchange_Int32Ref_Int32_Int32(int32_t* location_, int32_t value_,
                                                                          int32_t comparand_, const ZentuMethod*)
{
    return CompareExchange(location_, value_, comparand_);
}
int64_t System_Threading_Interlocked_CompareExchange_Int64Ref_Int64_Int64(int64_t* location_, int64_t value_,
                                                                          int64_t comparand_, const ZentuMethod*)
{
    return CompareExchange(location_, value_, comparand_);
}
// The comparison is of references, so two distinct objects with equal contents don't match. A null
// comparand stores the value only where the field is still null, the usual way to publish a lazily
// made object once.
ManagedObject* System_Threading_Interlocked_CompareExchange_ObjectRef_Object_Object(ManagedObject** location_,
                                                                                    ManagedObject* value_,
                                                                                    ManagedObject* comparand_,
                                                                                    const ZentuMethod*)
{
    return CompareExchange(location_, value_, comparand_);
}

ZENTU_DELEGATE_CTOR(System_Threading_WaitCallback)
void System_Threading_WaitCallback_Invoke_Object(System_Threading_WaitCallback_t* self, ManagedObject* state_,
                                                 const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), state_);
}

// Goes through the overload with a state, so the null check on the callback exists in one place.
// The callback then receives null as its state.
bool System_Threading_ThreadPool_QueueUserWorkItem_System_Threading_WaitCallback(
    System_Threading_WaitCallback_t* callBack_, const ZentuMethod*)
{
    return Call_System_Threading_ThreadPool_QueueUserWorkItem_System_Threading_WaitCallback_Object(callBack_, nullptr);
}
bool System_Threading_ThreadPool_QueueUserWorkItem_System_Threading_WaitCallback_Object(
    System_Threading_WaitCallback_t* callBack_, ManagedObject* state_, const ZentuMethod*)
{
    if (!callBack_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("callBack"));
    // The result is true whenever this call returns; a null callback is reported by an exception
    // and not by false.
    zentu::vm::ZentuThreadPoolQueueUserWorkItem(reinterpret_cast<ManagedObject*>(callBack_), state_);
    return true;
}

// ---- Thread ----

namespace
{

using zentu::vm::ManagedThread;

// The managed Thread object and the runtime's ManagedThread are two views of the same memory, not
// two linked objects. The fields of both types must therefore stay in step: a change to the layout
// of one breaks every cast here.
ManagedThread* Native(System_Threading_Thread_t* thread)
{
    return reinterpret_cast<ManagedThread*>(zentu::gen::NotNull(thread));
}

// Common part of both constructors. Each delegate type is kept as a plain object in m_Start, so
// which kind it is has to be found from the object itself. The null check comes first, so a failed
// constructor leaves neither a lock nor a state behind. get_ManagedThreadId locks synchLock
// without a null check and so depends on the lock made here.
void SetUpThread(System_Threading_Thread_t* self, ManagedObject* start)
{
    if (!start)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("start"));
    zentu::vm::ZentuThreadCreateSyncLock(Native(self));
    self->m_State = zentu::vm::kThreadStateUnstarted;
    self->m_Start = start;
}

// hasArgument tells Start() from Start(null), which otherwise both arrive with a null argument.
void StartThread(System_Threading_Thread_t* self, ManagedObject* argument, bool hasArgument)
{
    ManagedThread* thread = Native(self);
    // Both conditions must hold for a start: the unstarted bit is still set and no native handle
    // exists. A second Start on the same object therefore raises ThreadStateException, also after
    // the thread has finished if its handle or cleared bit remains.
    if (!(zentu::vm::ZentuThreadGetState(thread) & zentu::vm::kThreadStateUnstarted) || thread->nativeHandle)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System.Threading", "ThreadStateException", "Thread has already been started."));
    // Stored before the thread is started, so the object already describes its argument when the
    // new thread begins to run.
    self->m_StartArgument = argument;
    self->m_HasStartArgument = hasArgument;
    // A negative stack size is replaced by 0 before the cast, because as a size_t it would turn
    // into an enormous request.
    if (!zentu::vm::ZentuThreadStart(thread, self->m_Start, argument, hasArgument,
                                     static_cast<size_t>(self->m_StackSize > 0 ? self->m_StackSize : 0)))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System.Threading", "ThreadStateException", "Thread creation failed."));
}

// Returns the timeout so that it can be used inside a call. -1, the value for no limit, goes
// through unchanged; anything lower raises.
int32_t CheckedTimeout(int32_t millisecondsTimeout)
{
    if (millisecondsTimeout < -1)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("millisecondsTimeout", "negative value for millisecondsTimeout"));
    return millisecondsTimeout;
}

} // namespace

ZENTU_DELEGATE_CTOR(System_Threading_ThreadStart)
void System_Threading_ThreadStart_Invoke(System_Threading_ThreadStart_t* self, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self));
}
ZENTU_DELEGATE_CTOR(System_Threading_ParameterizedThreadStart)
void System_Threading_ParameterizedThreadStart_Invoke_Object(System_Threading_ParameterizedThreadStart_t* self,
                                                             ManagedObject* obj_, const ZentuMethod*)
{
    corlib::delegates::InvokeChain<void>(ZENTU_DELEGATE_CHAIN(self), obj_);
}

void System_Threading_Thread_ctor_System_Threading_ThreadStart(System_Threading_Thread_t* self,
                                                               System_Threading_ThreadStart_t* start_,
                                                               const ZentuMethod*)
{
    SetUpThread(self, reinterpret_cast<ManagedObject*>(start_));
}
void System_Threading_Thread_ctor_System_Threading_ParameterizedThreadStart(
    System_Threading_Thread_t* self, System_Threading_ParameterizedThreadStart_t* start_, const ZentuMethod*)
{
    SetUpThread(self, reinterpret_cast<ManagedObject*>(start_));
}
void System_Threading_Thread_Start(System_Threading_Thread_t* self, const ZentuMethod*)
{
    StartThread(self, nullptr, false);
}
void System_Threading_Thread_Start_Object(System_Threading_Thread_t* self, ManagedObject* parameter_,
                                          const ZentuMethod*)
{
    StartThread(self, parameter_, true);
}
// Passes -1 for an unlimited wait and drops the result, which only has a meaning when a limit can
// run out.
void System_Threading_Thread_Join(System_Threading_Thread_t* self, const ZentuMethod*)
{
    zentu::vm::ZentuThreadJoin(Native(self), -1);
}
bool System_Threading_Thread_Join_Int32(System_Threading_Thread_t* self, int32_t millisecondsTimeout_,
                                        const ZentuMethod*)
{
    return zentu::vm::ZentuThreadJoin(Native(self), CheckedTimeout(millisecondsTimeout_));
}
void System_Threading_Thread_Sleep_Int32(int32_t millisecondsTimeout_, const ZentuMethod*)
{
    zentu::vm::ZentuThreadSleep(CheckedTimeout(millisecondsTimeout_));
}
// The same cast as Native, in the other direction: the runtime's current thread is itself the
// managed object, so no wrapper is made and repeated calls on one thread give the same reference.
System_Threading_Thread_t* System_Threading_Thread_get_CurrentThread(const ZentuMethod*)
{
    return reinterpret_cast<System_Threading_Thread_t*>(zentu::vm::ZentuThreadCurrent());
}
// Builds a new string from the stored UTF-16 characters on each call, so two reads are equal in
// content but not the same object. A thread without a name gives null, not an empty string.
zentu::vm::ManagedString* System_Threading_Thread_get_Name(System_Threading_Thread_t* self, const ZentuMethod*)
{
    ManagedThread* thread = Native(self);
    return thread->name ? zentu::vm::ZentuStringNewUtf16(thread->name, thread->nameLength) : nullptr;
}
// A null name is passed on as a null pointer with length 0.
void System_Threading_Thread_set_Name_String(System_Threading_Thread_t* self, zentu::vm::ManagedString* value_,
                                             const ZentuMethod*)
{
    zentu::vm::ZentuThreadSetName(Native(self), value_ ? value_->chars : nullptr, value_ ? value_->length : 0);
}
int32_t System_Threading_Thread_get_ManagedThreadId(System_Threading_Thread_t* self, const ZentuMethod*)
{
    ManagedThread* thread = Native(self);
    // The id is handed out on first request, with 0 meaning none yet. The lock covers both the
    // test and the assignment; without it two threads asking at the same time could each draw an
    // id and see different values for one thread.
    std::lock_guard<zentu::os::FastMutex> lock(*thread->synchLock);
    if (self->m_ManagedId == 0)
        self->m_ManagedId = zentu::vm::ZentuThreadNewManagedId();
    return self->m_ManagedId;
}
// Background is one bit among the state flags, so it is masked out rather than compared with the
// whole state.
bool System_Threading_Thread_get_IsBackground(System_Threading_Thread_t* self, const ZentuMethod*)
{
    return (zentu::vm::ZentuThreadGetState(Native(self)) & zentu::vm::kThreadStateBackground) != 0;
}

namespace
{

using CultureGetter = zentu::vm::ManagedObject* (*)(ManagedThread*);
using CultureSetter = void (*)(ManagedThread*, zentu::vm::ManagedObject*);

// The cached culture, or the process's current culture, cached from then on.
System_Globalization_CultureInfo_t* CachedCulture(System_Threading_Thread_t* self, CultureGetter get, CultureSetter set)
{
    // The getter and setter come in as function pointers, so one body serves both the culture and
    // the UI culture, each with its own slot on the thread.
    ManagedThread* thread = Native(self);
    if (zentu::vm::ManagedObject* cached = get(thread))
        return reinterpret_cast<System_Globalization_CultureInfo_t*>(cached);
    // Reached only while the slot is empty. Once the value is stored, later reads on this thread
    // return it and no longer ask CultureInfo.
    System_Globalization_CultureInfo_t* current = System_Globalization_CultureInfo_get_CurrentCulture(nullptr);
    set(thread, reinterpret_cast<zentu::vm::ManagedObject*>(current));
    return current;
}

// Null is refused because an empty slot means "not set" to CachedCulture: storing null would
// silently bring back the fallback instead of setting a culture.
void StoreCulture(System_Threading_Thread_t* self, System_Globalization_CultureInfo_t* value, CultureSetter set)
{
    if (!value)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("value"));
    set(Native(self), reinterpret_cast<zentu::vm::ManagedObject*>(value));
}

} // namespace

System_Globalization_CultureInfo_t* System_Threading_Thread_get_CurrentCulture(System_Threading_Thread_t* self,
                                                                               const ZentuMethod*)
{
    using Calls = zentu::icalls::mscorlib::Threading::Thread;
    return CachedCulture(self, Calls::GetCachedCurrentCulture, Calls::SetCachedCurrentCulture);
}
void System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(
    System_Threading_Thread_t* self, System_Globalization_CultureInfo_t* value_, const ZentuMethod*)
{
    StoreCulture(self, value_, zentu::icalls::mscorlib::Threading::Thread::SetCachedCurrentCulture);
}
// An unset UI culture takes the same fallback as the current culture, but caches it in a separate
// slot, so setting one later leaves the other as it was.
System_Globalization_CultureInfo_t* System_Threading_Thread_get_CurrentUICulture(System_Threading_Thread_t* self,
                                                                                 const ZentuMethod*)
{
    using Calls = zentu::icalls::mscorlib::Threading::Thread;
    return CachedCulture(self, Calls::GetCachedCurrentUICulture, Calls::SetCachedCurrentUICulture);
}
void System_Threading_Thread_set_CurrentUICulture_System_Globalization_CultureInfo(
    System_Threading_Thread_t* self, System_Globalization_CultureInfo_t* value_, const ZentuMethod*)
{
    StoreCulture(self, value_, zentu::icalls::mscorlib::Threading::Thread::SetCachedCurrentUICulture);
}
void System_Threading_Thread_Abort(System_Threading_Thread_t* self, const ZentuMethod*)
{
    zentu::icalls::mscorlib::Threading::Thread::Abort_internal(Native(self), nullptr);
}
void System_Threading_Thread_ResetAbort(const ZentuMethod*)
{
    zentu::icalls::mscorlib::Threading::Thread::ResetAbort_internal();
}

// ---- wait handles ----

namespace
{

// safe_wait_handle holds a pointer to an os::Handle as an integer. Close sets it to 0, so any
// later wait, Set, Reset or ReleaseMutex ends in ObjectDisposedException here instead of using a
// deleted handle.
zentu::os::Handle* HandleOf(System_Threading_WaitHandle_t* handle)
{
    auto* os = reinterpret_cast<zentu::os::Handle*>(zentu::gen::NotNull(handle)->safe_wait_handle);
    if (!os)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ObjectDisposedException", "Cannot access a closed wait handle."));
    return os;
}

// The downcast isn't checked at run time. It holds because the callers are EventWaitHandle
// methods, whose handles come from NewEvent; it must not be used on a mutex.
zentu::os::EventHandle* EventOf(System_Threading_WaitHandle_t* handle)
{
    return static_cast<zentu::os::EventHandle*>(HandleOf(handle));
}

// Bit 32 is set for the wait and cleared afterwards, also when an exception passes.
bool WaitOn(System_Threading_WaitHandle_t* handle, int32_t timeoutMs)
{
    // Resolved before the thread state is touched, so a closed handle raises without leaving the
    // thread marked as waiting.
    zentu::os::Handle* os = HandleOf(handle);
    ManagedThread* self = zentu::vm::ZentuThreadCurrent();
    if (self)
        zentu::vm::ZentuThreadSetState(self, zentu::vm::kThreadStateWaitSleepJoin);
    bool result;
    try
    {
        // Stands inside the try because it can raise: the handler then clears the wait state
        // before the exception goes on. It comes after the state is set, so the thread already
        // counts as waiting when the check is made.
        zentu::vm::ZentuThreadCheckInterrupt();
        // -1 selects the wait without a limit; it isn't handed to the timed form as a duration.
        result = timeoutMs == -1 ? os->Wait() : os->Wait(timeoutMs);
    }
    catch (...)
    {
        if (self)
            zentu::vm::ZentuThreadClearState(self, zentu::vm::kThreadStateWaitSleepJoin);
        throw;
    }
    if (self)
        zentu::vm::ZentuThreadClearState(self, zentu::vm::kThreadStateWaitSleepJoin);
    return result;
}

// Makes an unnamed event and returns its pointer in the integer form that safe_wait_handle keeps.
// The wait handle owns it from then on, and Close deletes it. The created flag is only there
// because the call wants somewhere to write it.
intptr_t NewEvent(bool manualReset, bool initiallySet)
{
    bool created = false;
    return reinterpret_cast<intptr_t>(zentu::icalls::mscorlib::Threading::NativeEventCalls::CreateEvent_internal(
        manualReset, initiallySet, nullptr, &created));
}

} // namespace

bool System_Threading_WaitHandle_WaitOne(System_Threading_WaitHandle_t* self, const ZentuMethod*)
{
    return WaitOn(self, -1);
}
bool System_Threading_WaitHandle_WaitOne_Int32(System_Threading_WaitHandle_t* self, int32_t millisecondsTimeout_,
                                               const ZentuMethod*)
{
    return WaitOn(self, CheckedTimeout(millisecondsTimeout_));
}
void System_Threading_WaitHandle_Close(System_Threading_WaitHandle_t* self, const ZentuMethod*)
{
    // The exchange takes the pointer and leaves 0 in one step, so of several Close calls just one
    // receives it and the handle is deleted once. The others get 0, and deleting a null pointer
    // does nothing.
    delete reinterpret_cast<zentu::os::Handle*>(
        std::atomic_ref<intptr_t>(zentu::gen::NotNull(self)->safe_wait_handle).exchange(0));
    self->disposed = true;
}
bool System_Threading_EventWaitHandle_Set(System_Threading_EventWaitHandle_t* self, const ZentuMethod*)
{
    return zentu::icalls::mscorlib::Threading::NativeEventCalls::SetEvent_internal(EventOf(self));
}
bool System_Threading_EventWaitHandle_Reset(System_Threading_EventWaitHandle_t* self, const ZentuMethod*)
{
    return zentu::icalls::mscorlib::Threading::NativeEventCalls::ResetEvent_internal(EventOf(self));
}
// A manual-reset event stays signalled, letting every waiter through, until Reset is called.
void System_Threading_ManualResetEvent_ctor_Boolean(System_Threading_ManualResetEvent_t* self, bool initialState_,
                                                    const ZentuMethod*)
{
    self->safe_wait_handle = NewEvent(true, initialState_);
}
// An auto-reset event goes back to unsignalled as it releases one waiter, so each Set lets at most
// one thread through.
void System_Threading_AutoResetEvent_ctor_Boolean(System_Threading_AutoResetEvent_t* self, bool initialState_,
                                                  const ZentuMethod*)
{
    self->safe_wait_handle = NewEvent(false, initialState_);
}

// ---- mutexes ----

void System_Threading_Mutex_ctor(System_Threading_Mutex_t* self, const ZentuMethod* method)
{
    System_Threading_Mutex_ctor_Boolean_String(self, false, nullptr, method);
}
void System_Threading_Mutex_ctor_Boolean(System_Threading_Mutex_t* self, bool initiallyOwned_,
                                         const ZentuMethod* method)
{
    System_Threading_Mutex_ctor_Boolean_String(self, initiallyOwned_, nullptr, method);
}
// The other two constructors end here, with no name and, for the plain one, no initial ownership.
// The created flag is dropped, so a caller that passes a name isn't told whether the mutex existed
// before.
void System_Threading_Mutex_ctor_Boolean_String(System_Threading_Mutex_t* self, bool initiallyOwned_,
                                                zentu::vm::ManagedString* name_, const ZentuMethod*)
{
    bool created = false;
    self->safe_wait_handle = reinterpret_cast<intptr_t>(
        zentu::icalls::mscorlib::Threading::Mutex::CreateMutex_internal(initiallyOwned_, name_, &created));
}
void System_Threading_Mutex_ReleaseMutex(System_Threading_Mutex_t* self, const ZentuMethod*)
{
    auto* mutex = static_cast<zentu::os::MutexHandle*>(HandleOf(self));
    // A failed release, as when the calling thread doesn't own the mutex, becomes an
    // ApplicationException. A closed mutex never gets this far, since HandleOf has raised already.
    if (!zentu::icalls::mscorlib::Threading::Mutex::ReleaseMutex_internal(mutex))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ApplicationException",
            "Object synchronization method was called from an unsynchronized block of code."));
}
