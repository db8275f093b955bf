// What the collection body templates share: the classes of a generic instance's arguments, typed element
// access, new arrays over those classes and the exceptions of the collections. Included by the
// *Bodies.h headers; a program's own body files reach it through them.
#pragma once

#include <cstdint>
#include <type_traits>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::collections
{
inline constexpr const char* kModified = "Collection was modified; enumeration operation may not execute.";
// The non-generic Current of List, HashSet and Dictionary (and its key and value collections).
inline constexpr const char* kCantHappen = "Enumeration has either not started or has already finished.";
// The Current of Stack and Queue, generic or not.
inline constexpr const char* kNotStarted = "Enumeration has not started. Call MoveNext.";
inline constexpr const char* kEnded = "Enumeration already finished.";

[[noreturn]] inline void RaiseInvalidOperation(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation(message));
}

[[noreturn]] inline void RaiseArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

inline void RequireArgument(const void* value, const char* name)
{
    if (!value)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(name));
}

// The object's class's own generic argument `index` (List<string>'s String, though the shared code runs).
inline zentu::vm::ManagedClass* ArgumentClass(const void* object, uint32_t index = 0)
{
    const auto* managed = static_cast<const zentu::vm::ManagedObject*>(object);
    return zentu::vm::ZentuClassFromType(managed->klass->genericClass->context.classInst->typeArgv[index]);
}

// The instance of a generic definition over the same arguments as the object's class: the enumerator and
// key-value pair classes of a Dictionary<string, int> are made over String and Int32.
inline zentu::vm::ManagedClass* SiblingClass(const void* object, int32_t typeDefinition)
{
    const auto* managed = static_cast<const zentu::vm::ManagedObject*>(object);
    return zentu::vm::ZentuGenericClassGetClass(zentu::vm::ZentuGenericClassGet(typeDefinition, managed->klass->genericClass->context.classInst));
}

template <typename Object> Object* NewSibling(const void* object, int32_t typeDefinition)
{
    return reinterpret_cast<Object*>(zentu::vm::ZentuObjectNew(SiblingClass(object, typeDefinition)));
}

// Elements as the C++ type the generated prototypes give them; its size is the element class's value
// size (or a reference's), which the collection tests check for values of 1, 2, 8 and struct size.
template <typename E> E* Elements(zentu::vm::ManagedArray* array)
{
    return static_cast<E*>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(E), 0));
}

// The class of a struct argument, for its own Equals and GetHashCode; null for references and primitives.
template <typename E> zentu::vm::ManagedClass* StructClass(const void* owner, uint32_t index = 0)
{
    if constexpr (corlib::kIsStruct<E>)
        return ArgumentClass(owner, index);
    else
        return (void)owner, (void)index, nullptr;
}

inline int32_t Length(zentu::vm::ManagedArray* array) { return array ? static_cast<int32_t>(array->length) : 0; }

// An array of the owner's generic argument `index`, so a List<string>'s items are a string[].
inline zentu::vm::ManagedArray* NewArgumentArray(const void* owner, int32_t length, uint32_t index = 0)
{
    return zentu::vm::ZentuArrayNewFromElementClass(ArgumentClass(owner, index), length);
}

inline zentu::vm::ManagedArray* NewInt32Array(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuClassFromName(nullptr, "System", "Int32"), length);
}

// A value boxed as its class (a reference as itself), for the non-generic Current.
template <typename E> zentu::vm::ManagedObject* BoxAs(zentu::vm::ManagedClass* klass, E value)
{
    if constexpr (std::is_pointer_v<E>)
        return reinterpret_cast<zentu::vm::ManagedObject*>(value);
    else
        return zentu::vm::ZentuBox(klass, &value);
}
} // namespace corlib::collections
