// System.Threading: Monitor over the runtime's monitors, Interlocked over atomic operations, and
// ThreadPool's work items over the runtime's worker pool.
#include <atomic>
#include <cstdint>

#include "mscorlib.gen.h"
#include "scripts/corlib/DelegateBodies.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Monitor.h"
#include "libzentu/vm/ThreadPool.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

ManagedObject* LockObject(ManagedObject* obj)
{
    if (!obj)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("obj"));
    return obj;
}

template <typename T>
std::atomic_ref<T> Location(T* location)
{
    return std::atomic_ref<T>(*zentu::gen::NotNull(location));
}

template <typename T>
T CompareExchange(T* location, T value, T comparand)
{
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
bool System_Threading_Monitor_TryEnter_Object(ManagedObject* obj_, const ZentuMethod*)
{
    return zentu::vm::ZentuMonitorTryEnter(LockObject(obj_), 0);
}
bool System_Threading_Monitor_TryEnter_Object_Int32(ManagedObject* obj_, int32_t millisecondsTimeout_,
                                                    const ZentuMethod*)
{
    if (millisecondsTimeout_ < -1)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("millisecondsTimeout", "negative value for millisecondsTimeout"));
    return zentu::vm::ZentuMonitorTryEnter(LockObject(obj_), millisecondsTimeout_);
}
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

int32_t System_Threading_Interlocked_Increment_Int32Ref(int32_t* location_, const ZentuMethod*)
{
    return Location(location_).fetch_add(1) + 1;
}
int64_t System_Threading_Interlocked_Increment_Int64Ref(int64_t* location_, const ZentuMethod*)
{
    return Location(location_).fetch_add(1) + 1;
}
int32_t System_Threading_Interlocked_Decrement_Int32Ref(int32_t* location_, const ZentuMethod*)
{
    return Location(location_).fetch_sub(1) - 1;
}
int64_t System_Threading_Interlocked_Decrement_Int64Ref(int64_t* location_, const ZentuMethod*)
{
    return Location(location_).fetch_sub(1) - 1;
}
int32_t System_Threading_Interlocked_Add_Int32Ref_Int32(int32_t* location_, int32_t value_, const ZentuMethod*)
{
    return Location(location_).fetch_add(value_) + value_;
}
int64_t System_Threading_Interlocked_Add_Int64Ref_Int64(int64_t* location_, int64_t value_, const ZentuMethod*)
{
    return Location(location_).fetch_add(value_) + value_;
}
int32_t System_Threading_Interlocked_Exchange_Int32Ref_Int32(int32_t* location_, int32_t value_, const ZentuMethod*)
{
    return Location(location_).exchange(value_);
}
int64_t System_Threading_Interlocked_Exchange_Int64Ref_Int64(int64_t* location_, int64_t value_, const ZentuMethod*)
{
    return Location(location_).exchange(value_);
}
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
    zentu::vm::ZentuThreadPoolQueueUserWorkItem(reinterpret_cast<ManagedObject*>(callBack_), state_);
    return true;
}
