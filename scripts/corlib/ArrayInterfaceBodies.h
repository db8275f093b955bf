// A one-dimensional array's generic interface bodies (System.Array's 13 "InternalArray__" methods) and
// Array.InternalEnumerator<T>: templates over the element's C++ type, and the class templates zentu-gen
// writes every element instance's bodies over (System.decl names them with bodies(...)). A program that
// uses a float[] as IList<float> declares `instance method Array.InternalArray__...<float>` for each of
// the 13 and `instance Array.InternalEnumerator<float>`, and writes nothing else.
#pragma once

#include "mscorlib.Types.gen.h"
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
// copy of the instance, which has no context of its own; the instance's record has. Without either, a
// reference array gets InternalEnumerator<object>, a value array the instance over its element class.
template <typename E>
zentu::vm::ManagedClass* EnumeratorClass(System_Array_t* self, const zentu::vm::ZentuMethod* method)
{
    if (method && (method->bits & 2u) && method->genericMethod)
        return zentu::vm::ZentuMethodGetRgctxClass(zentu::vm::ZentuGenericMethodGetMethod(method->genericMethod), 0);
    if constexpr (std::is_pointer_v<E>)
        return zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Array_InternalEnumerator_1_Object);
    else
    {
        // The array's IList<T> (or any of its generic interfaces) carries T as its class argument.
        zentu::vm::ManagedClass* arrayClass = AsArray(self)->object.klass;
        zentu::vm::ZentuClassSetupInterfaces(arrayClass);
        for (uint16_t i = 0; i < arrayClass->interfacesCount; ++i)
        {
            zentu::vm::ManagedClass* face = arrayClass->implementedInterfaces[i];
            if (face->genericClass && face->genericClass->context.classInst->typeArgc == 1 &&
                zentu::vm::ZentuClassFromType(face->genericClass->context.classInst->typeArgv[0]) ==
                    arrayClass->elementClass)
                return zentu::vm::ZentuGenericClassGetClass(zentu::vm::ZentuGenericClassGet(
                    zentu::gen::kTypeDef_System_Array_InternalEnumerator_1, face->genericClass->context.classInst));
        }
        RaiseInvalidOperation(kCantHappen);
    }
}

template <typename E>
zentu::vm::ManagedObject* NewEnumerator(System_Array_t* self, const zentu::vm::ZentuMethod* method)
{
    // Every instance's struct has the same fields: _array and _index (the element is read from the array).
    auto* enumerator = reinterpret_cast<System_Array_InternalEnumerator_1_Object_t*>(
        zentu::vm::ZentuObjectNew(EnumeratorClass<E>(self, method)));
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
// The bodies of every element instance of the 13 methods; Self is System.Array's struct, E the element's
// C++ type as the generated prototypes give it (a reference is zentu::vm::ManagedObject*).
template <typename Self, typename E>
struct InterfaceBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static int32_t InternalArray_ICollection_get_Count(Self* self, Method) { return Length(AsArray(self)); }
    static bool InternalArray_ICollection_Contains_T(Self* self, E item, Method) { return IndexOf<E>(self, item) >= 0; }
    static E InternalArray_get_Item_Int32(Self* self, int32_t index, Method) { return GetItem<E>(self, index); }
    static void InternalArray_set_Item_Int32_T(Self* self, int32_t index, E item, Method)
    {
        SetItem<E>(self, index, item);
    }
    static int32_t InternalArray_IndexOf_T(Self* self, E item, Method) { return IndexOf<E>(self, item); }
    static bool InternalArray_ICollection_get_IsReadOnly(Self*, Method) { return true; }
    static void InternalArray_ICollection_Add_T(Self*, E, Method) { RaiseNotSupported(kFixedSize); }
    static void InternalArray_ICollection_Clear(Self*, Method) { RaiseNotSupported(kReadOnly); }
    static void InternalArray_ICollection_CopyTo_TArray_Int32(Self* self, zentu::vm::ManagedArray* array,
                                                              int32_t arrayIndex, Method)
    {
        CopyTo(self, array, arrayIndex);
    }
    static bool InternalArray_ICollection_Remove_T(Self*, E, Method) { RaiseNotSupported(kFixedSize); }
    static void InternalArray_Insert_Int32_T(Self*, int32_t, E, Method) { RaiseNotSupported(kFixedSize); }
    static void InternalArray_RemoveAt_Int32(Self*, int32_t, Method) { RaiseNotSupported(kFixedSize); }
    static zentu::vm::ManagedObject* InternalArray_IEnumerable_GetEnumerator(Self* self, Method method)
    {
        return NewEnumerator<E>(self, method);
    }
};

// ... and of every closed Array.InternalEnumerator<T>.
template <typename Self, typename E>
struct EnumeratorBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static bool MoveNext(Self* self, Method) { return arrayiface::MoveNext(self); }
    static void Reset(Self* self, Method) { self->_index = -1; }
    static void Dispose(Self* self, Method) { End(self); }
    static E get_Current(Self* self, Method) { return Current<E>(self); }
    static zentu::vm::ManagedObject* System_Collections_IEnumerator_get_Current(Self* self, Method)
    {
        return BoxAs(ArgumentClass(self), Current<E>(self));
    }
};
} // namespace corlib::arrayiface
