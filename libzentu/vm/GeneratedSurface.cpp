// The out-of-line parts of the generated call surface.
#include "libzentu/vm/GeneratedSurface.h"

#include <atomic>
#include <cstddef>
#include <type_traits>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm
{

// The inline dispatch of the generated calls (zentu::gen::VirtualMethod) reads these fields by offset.
static_assert(offsetof(ManagedObject, klass) == 0);
static_assert(offsetof(ManagedClass, vtable) == gen::record_offsets::kClassVtable);
static_assert(offsetof(ManagedClass, bits) == gen::record_offsets::kClassBits);
static_assert(std::is_same_v<decltype(ManagedClass::bits), uint16_t>);
static_assert(offsetof(ZentuMethod, methodPointer) == gen::record_offsets::kMethodCode);
static_assert(offsetof(ZentuMethod, klass) == gen::record_offsets::kMethodClass);
static_assert(gen::record_offsets::kValueTypeBit == kClassValueType);

void ZentuRaiseInvalidCast(ManagedObject* object, ManagedClass* target)
{
    ZentuRaiseException(
        ZentuExceptionNewInvalidCast(ZentuExceptionFormatInvalidCastMessage(object->klass, target).c_str()));
}

ZentuCallTarget ZentuVirtualCallTarget(void* object, uint16_t slot)
{
    if (!object)
        ZentuExceptionRaiseNullReference();
    // The common case read here at once: a filled slot with code, declared by a reference class (the
    // instance is the object itself). A value type's own method, an empty slot and a method without code
    // take the general lookup, which unboxes or raises.
    const ZentuMethod* method = static_cast<ManagedObject*>(object)->klass->vtable[slot];
    if (method && method->methodPointer && method->klass && !(ZentuClassLoadBits(method->klass) & kClassValueType))
        return {object, method, method->methodPointer};
    const ZentuDispatch dispatch = ZentuObjectGetVirtualMethodBySlot(slot, static_cast<ManagedObject*>(object));
    return {dispatch.instance, dispatch.method, dispatch.method->methodPointer};
}

ZentuCallTarget ZentuInterfaceCallTarget(void* object, ManagedClass* interfaceClass, uint16_t slot)
{
    if (!object)
        ZentuExceptionRaiseNullReference();
    const ZentuDispatch dispatch =
        ZentuObjectGetInterfaceMethodBySlot(slot, interfaceClass, static_cast<ManagedObject*>(object));
    return {dispatch.instance, dispatch.method, dispatch.method->methodPointer};
}

ZentuMethodPointer ZentuMethodCodeOrRaise(const ZentuMethod* method)
{
    ZentuMethodThrowIfNoCode(method);
    return method->methodPointer;
}

void ZentuClassEnsureConstructor(ManagedClass* klass)
{
    if (!(ZentuClassLoadBits(klass) & kClassHasStaticConstructor))
        return;
    if (std::atomic_ref<int32_t>(klass->cctorFinished).load(std::memory_order_acquire) == 0)
        ZentuRunClassConstructor(klass);
}

void* ZentuClassStaticData(ManagedClass* klass)
{
    ZentuClassEnsureConstructor(klass);
    return klass->staticFields;
}

} // namespace zentu::vm
