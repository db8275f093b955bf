// What the natives share.
#include "libzentu/icalls/mscorlib/Support.h"

namespace zentu::icalls::mscorlib
{

const vm::ZentuType* TypeOfObject(vm::ManagedObject* typeObject)
{
    if (!typeObject)
        return nullptr;
    const vm::ZentuType* type;
    std::memcpy(&type, reinterpret_cast<const uint8_t*>(typeObject) + sizeof(vm::ManagedObject), sizeof type);
    return type;
}

vm::ManagedClass* ClassOfTypeObject(vm::ManagedObject* typeObject)
{
    const vm::ZentuType* type = TypeOfObject(typeObject);
    return type ? vm::ZentuClassFromType(type) : nullptr;
}

} // namespace zentu::icalls::mscorlib
