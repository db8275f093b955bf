// Calls into managed code through invokers, virtual and interface dispatch, and class constructors.
#pragma once

#include <cstdint>

namespace zentu::vm
{

struct ManagedArray;
struct ManagedClass;
struct ManagedObject;
struct ZentuMethod;

// Raises ExecutionEngineException when the method has no ahead-of-time code.
void ZentuMethodThrowIfNoCode(const ZentuMethod* method);

// The exception cell (may be null) is cleared first and receives a managed exception caught at the
// boundary; the result is then null. Without a cell the exception is dropped.
ManagedObject* ZentuRuntimeInvoke(const ZentuMethod* method, void* instance, void** arguments,
                                  ManagedObject** exception);
// Arguments as objects: value types boxed (null is a zero value), by-reference slots written back.
ManagedObject* ZentuRuntimeInvokeConvertArgs(const ZentuMethod* method, void* instance, ManagedObject** arguments,
                                             int32_t count, ManagedObject** exception);
ManagedObject* ZentuRuntimeInvokeArray(const ZentuMethod* method, void* instance, ManagedArray* arguments,
                                       ManagedObject** exception);
ManagedObject* ZentuDelegateInvoke(ManagedObject* delegate, void** arguments, ManagedObject** exception);
void ZentuObjectRunDefaultConstructor(ManagedObject* object);
void ZentuObjectRunDefaultConstructorEx(ManagedObject* object, ManagedObject** exception);

struct ZentuDispatch
{
    void* instance;
    const ZentuMethod* method;
};
ZentuDispatch ZentuObjectGetVirtualMethodBySlot(uint32_t slot, ManagedObject* object);
// An interface the object's class does not implement raises InvalidCastException.
ZentuDispatch ZentuObjectGetInterfaceMethodBySlot(uint32_t slot, ManagedClass* interfaceClass, ManagedObject* object);
const ZentuMethod* ZentuObjectGetVirtualMethod(ManagedObject* object, const ZentuMethod* method);

// Raises the domain's unhandled-exception event; exceptions of the handlers are dropped.
void ZentuUnhandledException(ManagedObject* exception);

// Runs the class's static constructor once. Raises TypeInitializationException when it threw, on that
// call and on every later one.
void ZentuRunClassConstructor(ManagedClass* klass);
// How many times a thread has found another thread's static constructor under way and begun waiting
// for it, since start-up. Any thread may ask.
uint32_t ZentuClassConstructorWaitCount();

} // namespace zentu::vm
