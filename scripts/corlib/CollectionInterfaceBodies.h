// The ICollection<T> members of List<T>, HashSet<T> and Dictionary's key and value collections beyond
// those of their own body headers (the explicit IsReadOnly, HashSet's explicit Add, CopyTo, the views'
// explicit refused mutators): templates that the class templates of List<T>, HashSet<T> and the
// dictionary's views call. An explicit implementation's C++ name ends in its managed name,
// "System.Collections.Generic.ICollection<T>.Add" as System_Collections_Generic_ICollectionU3CTU3E_Add.
#pragma once

#include <type_traits>

#include "mscorlib.Types.gen.h"
#include "mscorlib.System.gen.h"
#include "scripts/corlib/CollectionSupport.h"

namespace corlib::interfaces
{
using namespace corlib::collections;

inline constexpr const char* kKeyCollectionMutation =
    "Mutating a key collection derived from a dictionary is not allowed.";
inline constexpr const char* kValueCollectionMutation =
    "Mutating a value collection derived from a dictionary is not allowed.";

[[noreturn]] inline void RaiseNotSupported(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewNotSupported(message));
}

[[noreturn]] inline void RaiseTypeMismatch()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArrayTypeMismatch());
}

// What every CopyTo(T[] array, int index) checks before it writes `count` elements from `index` on.
inline void CheckCopyTo(zentu::vm::ManagedArray* destination, int32_t index, int32_t count, const char* indexName)
{
    RequireArgument(destination, "array");
    if (index < 0)
    {
        zentu::vm::ManagedObject* exception = zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Non-negative number required.");
        reinterpret_cast<System_ArgumentException_t*>(exception)->param_name =
            zentu::vm::ZentuStringNewFromCString(indexName);
        zentu::vm::ZentuRaiseException(exception);
    }
    if (static_cast<int64_t>(destination->length) - index < count)
        RaiseArgument("Destination array is not long enough to copy all the items in the collection. Check array index "
                      "and length.");
}

// The collection's contiguous elements (a List's items, an array) into the destination through Array.Copy,
// which checks each reference against a covariant destination's element class.
inline void CopyRange(zentu::vm::ManagedArray* source, int32_t count, zentu::vm::ManagedArray* destination,
                      int32_t index, const char* indexName)
{
    CheckCopyTo(destination, index, count, indexName);
    if (count > 0)
        Call_System_Array_Copy_System_Array_Int32_System_Array_Int32_Int32(
            reinterpret_cast<System_Array_t*>(source), 0, reinterpret_cast<System_Array_t*>(destination), index, count);
}

// Element-by-element stores into a destination array: its elements must be E-sized slots of the right kind
// (the interface's T[] could still be a wrong array handed in through reflection), and a reference must fit
// the destination's actual element class, as an array store checks.
template <typename E>
class Destination
{
public:
    Destination(zentu::vm::ManagedArray* array, int32_t index) : m_Array(array), m_Next(index)
    {
        zentu::vm::ManagedClass* arrayClass = array->object.klass;
        zentu::vm::ManagedClass* element = arrayClass->elementClass;
        const bool reference = !zentu::vm::ZentuClassIsValueType(element);
        if (reference != std::is_pointer_v<E> || arrayClass->elementSize != sizeof(E))
            RaiseTypeMismatch();
        m_Element = element;
    }
    void Store(E value)
    {
        if constexpr (std::is_pointer_v<E>)
            if (value && !zentu::vm::ZentuClassIsAssignableFrom(m_Element, value->klass))
                RaiseTypeMismatch();
        Elements<E>(m_Array)[m_Next++] = value;
    }

private:
    zentu::vm::ManagedArray* m_Array;
    zentu::vm::ManagedClass* m_Element = nullptr;
    int32_t m_Next;
};

template <typename E, typename H>
void HashSetCopyTo(H* set, zentu::vm::ManagedArray* destination, int32_t index)
{
    CheckCopyTo(destination, index, set->_size, "arrayIndex");
    Destination<E> out(destination, index);
    for (int32_t i = 0; i < set->_used; ++i)
        if (Elements<int32_t>(set->_hashes)[i] >= 0)
            out.Store(Elements<E>(set->_slots)[i]);
}

// The live entries' keys or values (`entries` is the dictionary's _keys or _values), in entry order.
template <typename E, typename D>
void ViewCopyTo(D* d, zentu::vm::ManagedArray* entries, zentu::vm::ManagedArray* destination, int32_t index)
{
    CheckCopyTo(destination, index, d->_count - d->_freeCount, "index");
    Destination<E> out(destination, index);
    for (int32_t i = 0; i < d->_count; ++i)
        if (Elements<int32_t>(d->_hashes)[i] >= 0)
            out.Store(Elements<E>(entries)[i]);
}
} // namespace corlib::interfaces
