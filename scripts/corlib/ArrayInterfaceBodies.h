// The rest of a one-dimensional array's generic interface bodies (System.Array's "InternalArray__" methods
// beyond Count, Contains and the indexer) and Array.InternalEnumerator<T>: templates and the macro that
// writes one element instance. A program writes out its own with
//   ZENTU_ARRAY_INTERFACE_BODIES(Single, float)   // the methods over float and InternalEnumerator<float>
// after declaring `instance method Array.InternalArray__...<float>` for each and
// `instance Array.InternalEnumerator<float>`.
#pragma once

#include "mscorlib.gen.h"
#include "libzentu/vm/Generic.h"
#include "scripts/corlib/CollectionInterfaceBodies.h"
#include "scripts/corlib/CollectionSupport.h"

namespace corlib::arrayiface
{
using namespace corlib::collections;

inline constexpr const char* kFixedSize = "Collection is of a fixed size.";
inline constexpr const char* kReadOnly = "Collection is read-only.";

using corlib::interfaces::RaiseNotSupported;

inline zentu::vm::ManagedArray* AsArray(void* array) { return static_cast<zentu::vm::ManagedArray*>(array); }

// The array's elements into the destination through Array.Copy: covariant destinations are checked element
// by element, and an array copied onto itself overlaps correctly.
inline void CopyTo(System_Array_t* self, zentu::vm::ManagedArray* destination, int32_t index)
{
    corlib::interfaces::CopyRange(AsArray(self), Length(AsArray(self)), destination, index, "arrayIndex");
}

// The enumerator class comes from the method's own context: over the interface's argument, so a string[]
// seen as IEnumerable<object> hands out an IEnumerator<object>. The slot's record is the array class's
// copy of the instance, which has no context of its own; the instance's record has.
template <typename En> zentu::vm::ManagedObject* NewEnumerator(System_Array_t* self, const zentu::vm::ZentuMethod* method, int32_t fallbackType)
{
    zentu::vm::ManagedClass* klass = zentu::vm::ZentuTypeFromIndex(fallbackType);
    if (method && (method->bits & 2u) && method->genericMethod)
        klass = zentu::vm::ZentuMethodGetRgctxClass(zentu::vm::ZentuGenericMethodGetMethod(method->genericMethod), 0);
    auto* enumerator = reinterpret_cast<En*>(zentu::vm::ZentuObjectNew(klass));
    enumerator->_array = self;
    enumerator->_index = -1;
    return reinterpret_cast<zentu::vm::ManagedObject*>(enumerator);
}

template <typename En> bool MoveNext(En* enumerator)
{
    const int32_t length = Length(AsArray(enumerator->_array));
    if (enumerator->_index < length)
        ++enumerator->_index;
    return enumerator->_index < length;
}

template <typename E, typename En> E Current(En* enumerator)
{
    if (enumerator->_index < 0)
        RaiseInvalidOperation(kNotStarted);
    if (enumerator->_index >= Length(AsArray(enumerator->_array)))
        RaiseInvalidOperation(kEnded);
    return Elements<E>(AsArray(enumerator->_array))[enumerator->_index];
}

template <typename En> void End(En* enumerator) { enumerator->_index = Length(AsArray(enumerator->_array)); }
} // namespace corlib::arrayiface

// The bodies over one element instance; E is the element's C++ type as the generated prototypes give it
// (a reference is zentu::vm::ManagedObject*). Needs the instance lines named above; a missing one stops the
// build at the static_assert or at an undeclared constant.
#define ZENTU_ARRAY_INTERFACE_BODIES(SUFFIX, E)                                                                                         \
    static_assert(zentu::gen::kToken_System_Array_InternalArray__IEnumerable_GetEnumerator__##SUFFIX != 0u,                             \
                  "declare the instance method Array.InternalArray__IEnumerable_GetEnumerator<...>");                                  \
    static_assert(zentu::gen::kToken_System_Array_InternalEnumerator_1__##SUFFIX##_MoveNext != 0u,                                      \
                  "declare the instance Array.InternalEnumerator<...>");                                                               \
    bool System_Array_InternalArray__ICollection_get_IsReadOnly__##SUFFIX(System_Array_t*, const zentu::vm::ZentuMethod*) { return true; } \
    void System_Array_InternalArray__ICollection_Add__##SUFFIX(System_Array_t*, E, const zentu::vm::ZentuMethod*)                      \
    {                                                                                                                                   \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                                          \
    }                                                                                                                                   \
    void System_Array_InternalArray__ICollection_Clear__##SUFFIX(System_Array_t*, const zentu::vm::ZentuMethod*)                       \
    {                                                                                                                                   \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kReadOnly);                                                           \
    }                                                                                                                                   \
    void System_Array_InternalArray__ICollection_CopyTo__##SUFFIX(System_Array_t* __this, zentu::vm::ManagedArray* array_,             \
                                                                 int32_t arrayIndex_, const zentu::vm::ZentuMethod*)                   \
    {                                                                                                                                   \
        corlib::arrayiface::CopyTo(__this, array_, arrayIndex_);                                                                        \
    }                                                                                                                                   \
    bool System_Array_InternalArray__ICollection_Remove__##SUFFIX(System_Array_t*, E, const zentu::vm::ZentuMethod*)                   \
    {                                                                                                                                   \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                                          \
    }                                                                                                                                   \
    void System_Array_InternalArray__Insert__##SUFFIX(System_Array_t*, int32_t, E, const zentu::vm::ZentuMethod*)                      \
    {                                                                                                                                   \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                                          \
    }                                                                                                                                   \
    void System_Array_InternalArray__RemoveAt__##SUFFIX(System_Array_t*, int32_t, const zentu::vm::ZentuMethod*)                       \
    {                                                                                                                                   \
        corlib::arrayiface::RaiseNotSupported(corlib::arrayiface::kFixedSize);                                                          \
    }                                                                                                                                   \
    zentu::vm::ManagedObject* System_Array_InternalArray__IEnumerable_GetEnumerator__##SUFFIX(System_Array_t* __this,                  \
                                                                                             const zentu::vm::ZentuMethod* method)     \
    {                                                                                                                                   \
        return corlib::arrayiface::NewEnumerator<System_Array_InternalEnumerator_1__##SUFFIX##_t>(                                      \
            __this, method, zentu::gen::kType_System_Array_InternalEnumerator_1__##SUFFIX);                                             \
    }                                                                                                                                   \
    bool System_Array_InternalEnumerator_1__##SUFFIX##_MoveNext(System_Array_InternalEnumerator_1__##SUFFIX##_t* __this,               \
                                                               const zentu::vm::ZentuMethod*)                                          \
    {                                                                                                                                   \
        return corlib::arrayiface::MoveNext(__this);                                                                                    \
    }                                                                                                                                   \
    void System_Array_InternalEnumerator_1__##SUFFIX##_Reset(System_Array_InternalEnumerator_1__##SUFFIX##_t* __this,                  \
                                                            const zentu::vm::ZentuMethod*)                                             \
    {                                                                                                                                   \
        __this->_index = -1;                                                                                                            \
    }                                                                                                                                   \
    void System_Array_InternalEnumerator_1__##SUFFIX##_Dispose(System_Array_InternalEnumerator_1__##SUFFIX##_t* __this,                \
                                                              const zentu::vm::ZentuMethod*)                                           \
    {                                                                                                                                   \
        corlib::arrayiface::End(__this);                                                                                                \
    }                                                                                                                                   \
    E System_Array_InternalEnumerator_1__##SUFFIX##_get_Current(System_Array_InternalEnumerator_1__##SUFFIX##_t* __this,               \
                                                               const zentu::vm::ZentuMethod*)                                          \
    {                                                                                                                                   \
        return corlib::arrayiface::Current<E>(__this);                                                                                  \
    }                                                                                                                                   \
    zentu::vm::ManagedObject* System_Array_InternalEnumerator_1__##SUFFIX##_System_Collections_IEnumerator_get_Current(                \
        System_Array_InternalEnumerator_1__##SUFFIX##_t* __this, const zentu::vm::ZentuMethod*)                                         \
    {                                                                                                                                   \
        return corlib::collections::BoxAs(corlib::collections::ArgumentClass(__this), corlib::arrayiface::Current<E>(__this));          \
    }
