// Invocation through invokers, argument conversion, virtual and interface dispatch, the
// unhandled-exception event and the once-only run of class constructors.
//
// Rules kept:
// - A static constructor that throws leaves its class unfinished for good (the first failure kept by a GC handle in
//   `cctorFailure`): every later access, and a thread waiting for the run, raises `TypeInitializationException` with
//   the same message and the first failure inside. (A class whose constructor threw used to count as finished.)
// - Interface dispatch on a class that does not implement the interface raises `InvalidCastException`
//   (`ZentuObjectGetVirtualMethod` gives null) instead of reading before the vtable; an empty vtable slot raises
//   ExecutionEngineException with the interface method's ahead-of-time message instead of calling through null.
// - A reference-type constructor invoked on a given instance returns that instance; fewer argument objects than
//   parameters are refused with ArgumentException ("Parameter count mismatch.") before any call; through
//   `ZentuRuntimeInvokeConvertArgs` a method returning a pointer gives a "System.Reflection" "Pointer".
#include "libzentu/vm/Invoke.h"

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "libzentu/os/Sync.h"
#include "libzentu/os/Thread.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/CoreClasses.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeName.h"

namespace zentu::vm
{

namespace
{

constexpr uint16_t kMethodAttributeStatic = 0x10;
constexpr uint16_t kMethodAttributeFinal = 0x20;
constexpr uint16_t kMethodAttributeVirtual = 0x40;
constexpr uint32_t kTypeAttributeInterface = 0x20;

ManagedObject* CallInvoker(const ZentuMethod* method, void* instance, void** arguments, ManagedObject** exception)
{
    try
    {
        ZentuMethodThrowIfNoCode(method);
        return method->invoker(method, instance, arguments);
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        if (exception)
            *exception = wrapper.ex;
        return nullptr;
    }
}

void* ValueData(ManagedObject* object) { return reinterpret_cast<uint8_t*>(object) + sizeof(ManagedObject); }

bool IsValueTypeNotEnum(const ManagedClass* klass)
{
    return klass && ZentuClassIsValueType(klass) && !ZentuClassIsEnum(klass);
}

// The call once arguments are addresses: nullable instances, constructors, then any other method.
ManagedObject* InvokeConverted(const ZentuMethod* method, void* instance, void** arguments, ManagedObject** exception)
{
    ManagedClass* declaring = method->klass;
    const bool constructor = std::strcmp(method->name, ".ctor") == 0;
    std::vector<uint8_t> nullableThis;
    // A nullable's instance arrives as the value it wraps (or null for no value): the method gets a
    // whole nullable. A constructor without an instance allocates one below instead.
    if (declaring && !(method->flags & kMethodAttributeStatic) && (instance || !constructor) &&
        ZentuClassIsNullable(declaring))
    {
        ZentuClassInit(declaring);
        ManagedClass* underlying = ZentuClassGetNullableArgument(declaring);
        ZentuClassInit(underlying);
        const uint32_t valueSize = underlying->instanceSize - sizeof(ManagedObject);
        nullableThis.assign(declaring->instanceSize - sizeof(ManagedObject), 0);
        if (instance)
        {
            std::memcpy(nullableThis.data(), instance, valueSize);
            nullableThis[valueSize] = 1;
        }
        instance = nullableThis.data();
    }
    if (constructor && declaring && declaring != ZentuGetCoreClasses().stringClass)
    {
        if (instance)
        {
            CallInvoker(method, instance, arguments, exception);
            if (ZentuClassIsValueType(declaring))
                return ZentuBox(declaring, instance);
            // A reference type constructed in place gives the instance itself.
            return static_cast<ManagedObject*>(instance);
        }
        ManagedObject* object = ZentuObjectNew(declaring);
        CallInvoker(method, ZentuClassIsValueType(declaring) ? ValueData(object) : object, arguments, exception);
        return object;
    }
    return CallInvoker(method, instance, arguments, exception);
}

// "System.Reflection" "Pointer": a returned pointer wrapped with the type object of the return type.
ManagedObject* WrapPointer(ManagedObject* returned, const ZentuType* returnType)
{
    static ManagedClass* const pointerClass = []
    {
        ManagedClass* klass = ZentuClassFromName(ZentuGetCorlibImage(), "System.Reflection", "Pointer");
        if (klass)
            ZentuClassInit(klass);
        return klass;
    }();
    // A class library without the class gives the bare value, as before the wrapper existed.
    if (!pointerClass || pointerClass->fieldCount < 2)
        return returned;
    ManagedObject* wrapper = ZentuObjectNew(pointerClass);
    ManagedObject* typeObject = ZentuReflectionGetTypeObject(returnType);
    auto* bytes = reinterpret_cast<uint8_t*>(wrapper);
    std::memcpy(bytes + pointerClass->fields[0].offset, &returned, sizeof returned);
    std::memcpy(bytes + pointerClass->fields[1].offset, &typeObject, sizeof typeObject);
    return wrapper;
}

std::string TypeInitializerMessage(ManagedClass* klass)
{
    return "The type initializer for '" + ZentuTypeGetName(klass->byvalType, kTypeNameFormatIL) +
           "' threw an exception.";
}

[[noreturn]] void RaiseTypeInitialization(ManagedClass* klass, uint32_t failureHandle)
{
    ZentuRaiseException(ZentuExceptionNewTypeInitialization(TypeInitializerMessage(klass).c_str(),
                                                            ZentuGcHandleGetTarget(failureHandle)));
}

os::FastMutex& ClassConstructorLock()
{
    static os::FastMutex lock;
    return lock;
}

uintptr_t CurrentThreadId() { return static_cast<uintptr_t>(os::ZentuOsCurrentThreadId()); }

std::atomic<uint32_t> gClassConstructorWaits{0};

// The error of a call with no ahead-of-time code, naming the method in full.
[[noreturn]] void RaiseNoCode(const std::string& fullName)
{
    const std::string message =
        "Attempting to call method '" + fullName + "' for which no ahead of time (AOT) code was generated.";
    ZentuRaiseException(ZentuExceptionNewExecutionEngine(message.c_str()));
}

// An empty slot: a method the class was given no code for (an array's interface method without an
// "InternalArray__" body). Raised like a method without code instead of calling through null.
[[noreturn]] void RaiseEmptySlot(ManagedClass* declaring, uint32_t slot)
{
    std::string name = ZentuTypeGetName(declaring->byvalType, kTypeNameFormatFullName) + "::";
    ZentuClassSetupMethods(declaring);
    for (uint16_t i = 0; i < declaring->methodCount; ++i)
        if (declaring->methods[i] && declaring->methods[i]->slot == slot)
        {
            name = ZentuMethodGetFullName(declaring->methods[i]);
            break;
        }
    RaiseNoCode(name);
}

} // namespace

void ZentuMethodThrowIfNoCode(const ZentuMethod* method)
{
    if (!method->methodPointer)
        RaiseNoCode(ZentuMethodGetFullName(method));
}

ManagedObject* ZentuRuntimeInvoke(const ZentuMethod* method, void* instance, void** arguments,
                                  ManagedObject** exception)
{
    if (exception)
        *exception = nullptr;
    return CallInvoker(method, instance, arguments, exception);
}

ManagedObject* ZentuRuntimeInvokeConvertArgs(const ZentuMethod* method, void* instance, ManagedObject** arguments,
                                             int32_t count, ManagedObject** exception)
{
    if (exception)
        *exception = nullptr;
    // Fewer arguments than parameters would let the invoker read addresses that were never written:
    // refused, as a mismatched call from managed reflection is.
    if (count < static_cast<int32_t>(method->parametersCount) || (count > 0 && !arguments))
    {
        if (exception)
            *exception = ZentuExceptionNewArgument(nullptr, "Parameter count mismatch.");
        return nullptr;
    }
    // Temporaries for nullable and null value arguments; they only hold values without references or
    // values the argument objects also hold, so plain memory is enough while the call runs.
    std::vector<std::vector<uint8_t>> temporaries(static_cast<size_t>(count > 0 ? count : 0));
    std::vector<void*> addresses(temporaries.size());
    bool nullableByRef = false;
    try
    {
        for (int32_t i = 0; i < count && i < method->parametersCount; ++i)
        {
            const ZentuType* type = method->parameters[i].type;
            ManagedClass* klass = ZentuClassFromType(type);
            ZentuClassInit(klass);
            const bool byRef = ZentuTypeIsByRef(type);
            if (ZentuClassIsValueType(klass))
            {
                if (ZentuClassIsNullable(klass))
                {
                    temporaries[i].assign(klass->instanceSize - sizeof(ManagedObject), 0);
                    ZentuUnboxNullable(arguments[i], klass, temporaries[i].data());
                    addresses[i] = temporaries[i].data();
                    nullableByRef |= byRef;
                }
                else if (byRef)
                {
                    if (!arguments[i])
                        arguments[i] = ZentuObjectNew(klass);
                    addresses[i] = ValueData(arguments[i]);
                }
                else if (arguments[i])
                {
                    addresses[i] = ValueData(arguments[i]);
                }
                else
                {
                    temporaries[i].assign(klass->instanceSize - sizeof(ManagedObject), 0);
                    addresses[i] = temporaries[i].data();
                }
            }
            else
            {
                addresses[i] = byRef ? static_cast<void*>(&arguments[i]) : static_cast<void*>(arguments[i]);
            }
        }
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        if (exception)
            *exception = wrapper.ex;
        return nullptr;
    }

    ManagedObject* result = InvokeConverted(method, instance, addresses.data(), exception);

    if (nullableByRef)
    {
        for (int32_t i = 0; i < count && i < method->parametersCount; ++i)
        {
            const ZentuType* type = method->parameters[i].type;
            ManagedClass* klass = ZentuClassFromType(type);
            if (ZentuTypeIsByRef(type) && ZentuClassIsNullable(klass))
                arguments[i] = ZentuBox(klass, temporaries[i].data());
        }
    }
    if (method->returnType && !ZentuTypeIsByRef(method->returnType) &&
        ZentuTypeGetKind(method->returnType) == kZentuTypePtr)
        return WrapPointer(result, method->returnType);
    return result;
}

ManagedObject* ZentuRuntimeInvokeArray(const ZentuMethod* method, void* instance, ManagedArray* arguments,
                                       ManagedObject** exception)
{
    if (!arguments)
        return ZentuRuntimeInvokeConvertArgs(method, instance, nullptr, 0, exception);
    auto** elements = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(arguments, sizeof(ManagedObject*), 0));
    return ZentuRuntimeInvokeConvertArgs(method, instance, elements,
                                         static_cast<int32_t>(ZentuArrayGetLength(arguments)), exception);
}

ManagedObject* ZentuDelegateInvoke(ManagedObject* delegate, void** arguments, ManagedObject** exception)
{
    const ZentuMethod* invoke = ZentuClassGetMethodFromName(delegate->klass, "Invoke", -1, 0);
    return ZentuRuntimeInvoke(invoke, delegate, arguments, exception);
}

void ZentuObjectRunDefaultConstructor(ManagedObject* object) { ZentuObjectRunDefaultConstructorEx(object, nullptr); }

void ZentuObjectRunDefaultConstructorEx(ManagedObject* object, ManagedObject** exception)
{
    if (exception)
        *exception = nullptr;
    const ZentuMethod* ctor = ZentuClassGetMethodFromName(object->klass, ".ctor", 0, 0);
    // A class without a parameterless constructor keeps the object as allocated.
    if (!ctor)
        return;
    void* instance = ZentuClassIsValueType(ctor->klass) ? ValueData(object) : object;
    CallInvoker(ctor, instance, nullptr, exception);
}

ZentuDispatch ZentuObjectGetVirtualMethodBySlot(uint32_t slot, ManagedObject* object)
{
    const ZentuMethod* method = object->klass->vtable[slot];
    if (!method)
        RaiseEmptySlot(object->klass, slot);
    ZentuMethodThrowIfNoCode(method);
    return {IsValueTypeNotEnum(method->klass) ? ValueData(object) : object, method};
}

ZentuDispatch ZentuObjectGetInterfaceMethodBySlot(uint32_t slot, ManagedClass* interfaceClass, ManagedObject* object)
{
    const int32_t offset = ZentuClassGetInterfaceOffset(object->klass, interfaceClass);
    // The slot table has no entry for an interface the class does not implement: refuse rather than
    // read before the vtable.
    if (offset < 0)
        ZentuRaiseException(ZentuExceptionNewInvalidCast(
            ZentuExceptionFormatInvalidCastMessage(object->klass, interfaceClass).c_str()));
    const ZentuMethod* method = object->klass->vtable[offset + slot];
    if (!method)
        RaiseEmptySlot(interfaceClass, slot);
    ZentuMethodThrowIfNoCode(method);
    return {IsValueTypeNotEnum(method->klass) ? ValueData(object) : object, method};
}

const ZentuMethod* ZentuObjectGetVirtualMethod(ManagedObject* object, const ZentuMethod* method)
{
    if (!(method->flags & kMethodAttributeVirtual) || (method->flags & kMethodAttributeFinal))
        return method;
    ManagedClass* klass = object->klass;
    int32_t slot = method->slot;
    if (method->klass && (method->klass->flags & kTypeAttributeInterface))
    {
        const int32_t offset = ZentuClassGetInterfaceOffset(klass, method->klass);
        if (offset < 0)
            return nullptr;
        slot += offset;
    }
    return klass->vtable[slot];
}

void ZentuUnhandledException(ManagedObject* exception)
{
    ZentuDomain* domain = ZentuDomainGet();
    if (!domain->domain)
        return;
    try
    {
        ManagedClass* appDomainClass = domain->domain->klass;
        ZentuField* field = ZentuClassGetFieldFromName(appDomainClass, "UnhandledException");
        if (!field)
            return;
        ManagedObject* handler =
            *reinterpret_cast<ManagedObject**>(reinterpret_cast<uint8_t*>(domain->domain) + field->offset);
        if (!handler)
            return;
        ManagedClass* argsClass = ZentuClassFromName(ZentuGetCorlibImage(), "System", "UnhandledExceptionEventArgs");
        if (!argsClass)
            return;
        const ZentuMethod* ctor = ZentuClassGetMethodFromName(argsClass, ".ctor", 2, 0);
        if (!ctor)
            return;
        ManagedObject* args = ZentuObjectNew(argsClass);
        bool terminating = true;
        void* ctorArgs[] = {exception, &terminating};
        ManagedObject* thrown = nullptr;
        ZentuRuntimeInvoke(ctor, args, ctorArgs, &thrown);
        if (thrown)
            return;
        void* invokeArgs[] = {domain->domain, args};
        ZentuDelegateInvoke(handler, invokeArgs, &thrown);
    }
    catch (const ZentuExceptionWrapper&)
    {
        // Dropped: the event reports a failure that is already being handled.
    }
}

uint32_t ZentuClassConstructorWaitCount() { return gClassConstructorWaits.load(); }

void ZentuRunClassConstructor(ManagedClass* klass)
{
    if (!(ZentuClassLoadBits(klass) & kClassHasStaticConstructor))
        return;
    std::atomic_ref<int32_t> finished(klass->cctorFinished);
    std::atomic_ref<int32_t> started(klass->cctorStarted);
    std::atomic_ref<uintptr_t> thread(klass->cctorThread);
    std::atomic_ref<uint32_t> failure(klass->cctorFailure);
    if (finished.load() == 1)
        return;
    // A class whose static constructor threw never counts as finished: every access raises again,
    // instead of letting later callers use a half-initialised class.
    if (const uint32_t failed = failure.load())
        RaiseTypeInitialization(klass, failed);

    const uintptr_t self = CurrentThreadId();
    {
        os::FastMutex& lock = ClassConstructorLock();
        lock.Lock();
        if (finished.load() == 1)
        {
            lock.Unlock();
            return;
        }
        if (started.load() == 1)
        {
            lock.Unlock();
            if (thread.load() == self)
                return;
            gClassConstructorWaits.fetch_add(1);
            uint32_t failed = 0;
            while (finished.load() == 0 && (failed = failure.load()) == 0)
                os::ZentuOsSleep(1, false);
            if (failed)
                RaiseTypeInitialization(klass, failed);
            return;
        }
        thread.store(self);
        started.store(1);
        lock.Unlock();
    }

    ManagedObject* thrown = nullptr;
    try
    {
        if (const ZentuMethod* cctor = ZentuClassGetStaticConstructor(klass))
        {
            ZentuMethodThrowIfNoCode(cctor);
            if (cctor->invoker)
                cctor->invoker(cctor, nullptr, nullptr);
            else
                reinterpret_cast<void (*)(const ZentuMethod*)>(cctor->methodPointer)(cctor);
        }
    }
    catch (const ZentuExceptionWrapper& wrapper)
    {
        thrown = wrapper.ex;
    }
    if (!thrown)
    {
        finished.store(1);
        thread.store(0);
        return;
    }
    // The handle keeps the first failure alive for the exceptions of later accesses; never freed,
    // like the class record.
    const uint32_t handle = ZentuGcHandleNew(thrown, false);
    failure.store(handle);
    thread.store(0);
    RaiseTypeInitialization(klass, handle);
}

} // namespace zentu::vm
