// What the natives share: the type record a reflection type object carries, and raising the core
// library's exceptions.
#pragma once

#include <cstring>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

namespace zentu::icalls::mscorlib
{

// The type record of a System.Type object (its first field, right after the object header); null for null.
const vm::ZentuType* TypeOfObject(vm::ManagedObject* typeObject);
// The class of that type record; null for null.
vm::ManagedClass* ClassOfTypeObject(vm::ManagedObject* typeObject);

// Member attribute bits of the metadata (ECMA-335): access in the low three bits, then the kinds.
constexpr uint16_t kAccessMask = 7;
constexpr uint16_t kAccessPrivate = 1;
constexpr uint16_t kAccessPublic = 6;
constexpr uint16_t kMemberStatic = 0x10;
constexpr uint16_t kMethodVirtual = 0x40;
constexpr uint16_t kMethodNewSlot = 0x100;
constexpr uint16_t kMethodSpecialName = 0x1000;

[[noreturn]] inline void Raise(vm::ManagedObject* exception) { vm::ZentuRaiseException(exception); }
[[noreturn]] inline void RaiseArgumentNull(const char* name) { Raise(vm::ZentuExceptionNewArgumentNull(name)); }
[[noreturn]] inline void RaiseArgument(const char* name, const char* message)
{
    Raise(vm::ZentuExceptionNewArgument(name, message));
}

// The int32 elements of an int[].
inline int32_t* Int32Elements(vm::ManagedArray* array)
{
    return static_cast<int32_t*>(vm::ZentuArrayGetElementAddress(array, sizeof(int32_t), 0));
}

} // namespace zentu::icalls::mscorlib
