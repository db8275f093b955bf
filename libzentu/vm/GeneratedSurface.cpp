// The out-of-line parts of the generated call surface.
#include "libzentu/vm/GeneratedSurface.h"

#include <atomic>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"

namespace zentu::vm
{

void ZentuRaiseInvalidCast(ManagedObject* object, ManagedClass* target)
{
    ZentuRaiseException(
        ZentuExceptionNewInvalidCast(ZentuExceptionFormatInvalidCastMessage(object->klass, target).c_str()));
}

ZentuCallTarget ZentuVirtualCallTarget(void* object, uint16_t slot)
{
    if (!object)
        ZentuExceptionRaiseNullReference();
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
