// GC handles for the class library's GCHandle.
#include "libzentu/icalls/mscorlib/System.Runtime.InteropServices/InteropServices.h"

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/vm/GarbageCollector.h"

namespace zentu::icalls::mscorlib::InteropServices
{
namespace
{

// Booleans, characters and strings pin as they are; an array pins by its element class; the rest only
// when its class is blittable.
void CheckPinnable(vm::ManagedObject* object)
{
    vm::ManagedClass* klass = object->klass;
    const uint8_t kind = vm::ZentuTypeGetKind(klass->byvalType);
    if (kind == vm::kZentuTypeBoolean || kind == vm::kZentuTypeChar || kind == vm::kZentuTypeString)
        return;
    if (klass->rank)
        klass = klass->elementClass;
    if (klass)
    {
        vm::ZentuClassInit(klass);
        if (klass->bits & vm::kClassBlittable)
            return;
    }
    Raise(vm::ZentuExceptionNewArgument(nullptr, "Object contains non-primitive or non-blittable data."));
}

} // namespace

bool GCHandle::CheckCurrentDomain(uint32_t) { return true; }

void GCHandle::FreeHandle(uint32_t handle) { vm::ZentuGcHandleFree(handle); }

vm::ManagedObject* GCHandle::GetTarget(uint32_t handle) { return vm::ZentuGcHandleGetTarget(handle); }

uint32_t GCHandle::GetTargetHandle(vm::ManagedObject* object, uint32_t handle, int32_t kind)
{
    if (kind == vm::kGcHandlePinned && object)
        CheckPinnable(object);
    return vm::ZentuGcHandleGetTargetHandle(object, handle, kind);
}

} // namespace zentu::icalls::mscorlib::InteropServices
