// What the generic members of GameObject and Component share: the System.Type object of a shared body's
// type argument, and the conversion of a result to it (another class gives null).
#pragma once

#include "VornaEngine.gen.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Reflection.h"

namespace vorna_engine
{

// Context entry 0 of a generic member: `type T`.
inline System::Type* TypeArgument(const zentu::vm::ZentuMethod* method)
{
    return reinterpret_cast<System::Type*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
}
// Context entry 1: `class T`.
inline zentu::vm::ManagedObject* AsTypeArgument(const void* object, const zentu::vm::ZentuMethod* method)
{
    return zentu::gen::IsInstance<zentu::vm::ManagedObject>(object, zentu::vm::ZentuMethodGetRgctxClass(method, 1));
}

} // namespace vorna_engine
