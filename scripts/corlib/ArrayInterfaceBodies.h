// A one-dimensional array's generic interface bodies (System.Array's 13 "InternalArray__" methods) and
// Array.InternalEnumerator<T>: templates and the macro that writes one element instance. A program writes
// out its own with
//   ZENTU_ARRAY_INTERFACE_BODIES(Single, float)   // the 13 methods over float and InternalEnumerator<float>
// after declaring `instance method Array.InternalArray__...<float>` for each and
// `instance Array.InternalEnumerator<float>`.
#pragma once

#include "mscorlib.gen.h"
#include "libzentu/vm/Generic.h"
#include "scripts/corlib/CollectionInterfaceBodies.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"

namespace corlib::arrayiface
{
using namespace corlib::collections;

inline constexpr const char* kFixedSize = "Collection is of a fixed size.";
inline constexpr const char* kReadOnly = "Collection is read-only.";

using corlib::interfaces::RaiseNotSupported;

inline zentu::vm::ManagedArray* AsArray(void* array) { return static_cast<zentu::vm::ManagedArray*>(array); }

inline void CheckIndex(System_Array_t* self, int32_t index)
{
    if (index < 0 || index >= Length(AsArray(self)))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException",
            "Index was out of range. Must be non-negative and less than the size of the collection."));
}

// Elements compare as the collections' elements do: references through their virtual Equals, reals as
// Double.Equals does, a struct through its own Equals override (the array's element class gives it).
template <typename E>
int32_t IndexOf(System_Array_t* self, E item)
{
    zentu::vm::ManagedArray* array = AsArray(self);
    zentu::vm::ManagedClass* valueClass = corlib::kIsStruct<E> ? array->object.klass->elementClass : nullptr;
    const E* elements = Elements<E>(array);
    const int32_t length = Length(array);
    for (int32_t i = 0; i < length; ++i)
        if (corlib::ManagedEquals(elements[i], item, valueClass))
            return i;
    return -1;
}

template <typename E>
E GetItem(System_Array_t* self, int32_t index)
{
    CheckIndex(self, index);
    return Elements<E>(AsArray(self))[index];
}

// A reference stored through IList<T> of a covariant array must fit the array's actual element class.
template <typename E>
void SetItem(System_Array_t* self, int32_t index, E item)
{
    CheckIndex(self, index);
    if constexpr (std::is_pointer_v<E>)
    {
        zentu::vm::ManagedClass* element = AsArray(self)->object.klass->elementClass;
        if (item && !zentu::vm::ZentuClassIsAssignableFrom(element, item->klass))
            zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArrayTypeMismatch());
    }
    Elements<E>(AsArray(self))[index] = item;
}

// The array's elements into the destination through Array.Copy: covariant destinations are checked element
// by element, and an array copied onto itself overlaps correctly.
inline void CopyTo(System_Array_t* self, zentu::vm::ManagedArray* destination, int32_t index)
{
    corlib::interfaces::CopyRange(AsArray(self), Length(AsArray(self)), destination, index, "arrayIndex");
}

// The enumerator class comes from the method's own context: over the interface's argument, so a string[]
// seen as IEnumerable<object> hands out an IEnumerator<object>. The slot's record is the array class's
// copy of the instance, which has no context of its own; the instance's record has.
template <typename En>
zentu::vm::ManagedObject* NewEnumerator(System_Array_t* self, const zentu::vm::ZentuMethod* method,
                                        int32_t fallbackType)
{
    zentu::vm::ManagedClass* klass = zentu::vm::ZentuTypeFromIndex(fallbackType);
    if (method && (method->bits & 2u) && method->genericMethod)
        klass = zentu::vm::ZentuMethodGetRgctxClass(zentu::vm::ZentuGenericMethodGetMethod(method->genericMethod), 0);
    auto* enumerator = reinterpret_cast<En*>(zentu::vm::ZentuObjectNew(klass));
    enumerator->_array = self;
    enumerator->_index = -1;
    return reinterpret_cast<zentu::vm::ManagedObject*>(enumerator);
}

template <typename En>
bool MoveNext(En* enumerator)
{
    const int32_t length = Length(AsArray(enumerator->_array));
    if (enumerator->_index < length)
        ++enumerator->_index;
    return enumerator->_index < length;
}

template <typename E, typename En>
E Current(En* enumerator)
{
    if (enumerator->_index < 0)
        RaiseInvalidOperation(kNotStarted);
    if (enumerator->_index >= Length(AsArray(enumerator->_array)))
        RaiseInvalidOperation(kEnded);
    return Elements<E>(AsArray(enumerator->_array))[enumerator->_index];
}

template <typename En>
void End(En* enumerator)
{
    enumerator->_index = Length(AsArray(enumerator->_array));
}
} // namespace corlib::arrayiface

// The bodies over one element instance; E is the element's C++ type as the generated prototypes give it
// (a reference is zentu::vm::ManagedObject*). Needs the instance lines named above; a missing one stops the
// build at the static_assert or at an undeclared constant.
#define ZENTU_ARRAY_INTERFACE_BODIES(SUFFIX, E)                                                                        \
    static_assert(zentu::gen::kToken_System_Array_InternalArray_IEnumerable_GetEnumerator_##SUFFIX != 0u,              \
                  "declare the instance method Array.InternalArray__IEnumerable_GetEnumerator<...>");                  \
    static_assert(zentu::gen::kToken_System_Array_InternalEnumerator_1_##SUFFIX##_MoveNext != 0u,                      \
                  "declare the instance Array.InternalEnumerator<...>");                                               \
    int32_t System_Array_InternalArray_ICollection_get_Count_##SUFFIX(System_Array_t* self,                            \
                                                                      const zentu::vm::ZentuMethod*)                   \
    {                                                                                                                  \
        return corlib::collections::Length(corlib::arrayiface::AsArray(self));                                         \
    }                                                                                                                  \
    bool System_Array_InternalArray_ICollection_Contains_T_##SUFFIX(System_Array_t* self, E item_,                     \
                                                                    const zentu::vm::ZentuMethod*)                     \
    {                                                                                                                  \
        return corlib::arrayiface::IndexOf<E>(self, item_) >= 0;                                                       \
    }                                                                                                                  \
    E System_Array_InternalArray_get_Item_Int32_##SUFFIX(System_Array_t* self, int32_t index_,                         \
                                                         const zentu::vm::ZentuMethod*)                                \
    {                                                                                                                  \
        return corlib::arrayiface::GetItem<E>(self, index_);                                                           \
    }                                                                                                                  \
    void System_Array_InternalArray_set_Item_Int32_T_##SUFFIX(System_Array_t* self, int32_t index_, E item_,           \
                                                              const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                  \
        corlib::arrayiface::SetItem<E>(self, index_, item_);                                                           \
    }                                                                                                                  \
    int32_t System_Array_InternalArray_IndexOf_T_##SUFFIX(System_Array_t* self, E item_,                               \
                                                          const zentu::vm::ZentuMethod*)                               \
    {                                                                                                                  \
        return corlib::arrayiface::IndexOf<E>(self, item_);                                                            \
    }                                                                                                                  \
    bool System_Array_InternalArray_ICollection_get_IsReadOnly_##SUFFIX(System_Array_t*,                               \
                                                                        const zentu::vm::ZentuMethod*)                 \
    {                                                                                                                  \
        return true;                                                                                                   \
    }                                                                                                                  \
    void System_Array_InternalArray_ICollection_Add_T_##SUFFIX(System_Array_t*, E, const zentu::vm::ZentuMethod*)      \
    {                                                                                                                  \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                         \
    }                                                                                                                  \
    void System_Array_InternalArray_ICollection_Clear_##SUFFIX(System_Array_t*, const zentu::vm::ZentuMethod*)         \
    {                                                                                                                  \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kReadOnly);                                          \
    }                                                                                                                  \
    void System_Array_InternalArray_ICollection_CopyTo_TArray_Int32_##SUFFIX(                                          \
        System_Array_t* self, zentu::vm::ManagedArray* array_, int32_t arrayIndex_, const zentu::vm::ZentuMethod*)     \
    {                                                                                                                  \
        corlib::arrayiface::CopyTo(self, array_, arrayIndex_);                                                         \
    }                                                                                                                  \
    bool System_Array_InternalArray_ICollection_Remove_T_##SUFFIX(System_Array_t*, E, const zentu::vm::ZentuMethod*)   \
    {                                                                                                                  \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                         \
    }                                                                                                                  \
    void System_Array_InternalArray_Insert_Int32_T_##SUFFIX(System_Array_t*, int32_t, E,                               \
                                                            const zentu::vm::ZentuMethod*)                             \
    {                                                                                                                  \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                         \
    }                                                                                                                  \
    void System_Array_InternalArray_RemoveAt_Int32_##SUFFIX(System_Array_t*, int32_t, const zentu::vm::ZentuMethod*)   \
    {                                                                                                                  \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                         \
    }                                                                                                                  \
    zentu::vm::ManagedObject* System_Array_InternalArray_IEnumerable_GetEnumerator_##SUFFIX(                           \
        System_Array_t* self, const zentu::vm::ZentuMethod* method)                                                    \
    {                                                                                                                  \
        return corlib::arrayiface::NewEnumerator<System_Array_InternalEnumerator_1_##SUFFIX##_t>(                      \
            self, method, zentu::gen::kType_System_Array_InternalEnumerator_1_##SUFFIX);                               \
    }                                                                                                                  \
    bool System_Array_InternalEnumerator_1_##SUFFIX##_MoveNext(System_Array_InternalEnumerator_1_##SUFFIX##_t* self,   \
                                                               const zentu::vm::ZentuMethod*)                          \
    {                                                                                                                  \
        return corlib::arrayiface::MoveNext(self);                                                                     \
    }                                                                                                                  \
    void System_Array_InternalEnumerator_1_##SUFFIX##_Reset(System_Array_InternalEnumerator_1_##SUFFIX##_t* self,      \
                                                            const zentu::vm::ZentuMethod*)                             \
    {                                                                                                                  \
        self->_index = -1;                                                                                             \
    }                                                                                                                  \
    void System_Array_InternalEnumerator_1_##SUFFIX##_Dispose(System_Array_InternalEnumerator_1_##SUFFIX##_t* self,    \
                                                              const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                  \
        corlib::arrayiface::End(self);                                                                                 \
    }                                                                                                                  \
    E System_Array_InternalEnumerator_1_##SUFFIX##_get_Current(System_Array_InternalEnumerator_1_##SUFFIX##_t* self,   \
                                                               const zentu::vm::ZentuMethod*)                          \
    {                                                                                                                  \
        return corlib::arrayiface::Current<E>(self);                                                                   \
    }                                                                                                                  \
    zentu::vm::ManagedObject* System_Array_InternalEnumerator_1_##SUFFIX##_System_Collections_IEnumerator_get_Current( \
        System_Array_InternalEnumerator_1_##SUFFIX##_t* self, const zentu::vm::ZentuMethod*)                           \
    {                                                                                                                  \
        return corlib::collections::BoxAs(corlib::collections::ArgumentClass(self),                                    \
                                          corlib::arrayiface::Current<E>(self));                                       \
    }
