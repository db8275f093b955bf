// What the tests of the collections' enumerators and program instances share.
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Registration.h"
#include "tests/scripts/corlib/CorlibFixture.h"

namespace zentu::test::collections
{

using CorlibCollectionTest = zentu::test::CorlibFixture;
using zentu::test::Raised;
using zentu::test::S;
using zentu::test::Text;

// Views a new managed string as its object base, so it can go where the collections take an
// object, such as a key of Dictionary<object, int>. The Text overload below casts back and must
// only get real strings.
inline ManagedObject* Obj(const char* text)
{
    return reinterpret_cast<ManagedObject*>(ZentuStringNewFromCString(text));
}
inline std::string Text(ManagedObject* s) { return Text(reinterpret_cast<ManagedString*>(s)); }

// The expected texts are compared whole with what Raised returns, so the exception's name and its
// message must both match to the letter.
const std::string kModified =
    "InvalidOperationException: Collection was modified; enumeration operation may not execute.";
const std::string kCantHappen =
    "InvalidOperationException: Enumeration has either not started or has already finished.";
const std::string kNotStarted = "InvalidOperationException: Enumeration has not started. Call MoveNext.";
const std::string kEnded = "InvalidOperationException: Enumeration already finished.";

// Allocates an instance and runs no constructor. A caller whose type needs one calls it next, as
// NewIntMap does. T must be the C++ layout of the type at typeIndex, since the cast checks
// nothing.
template <typename T>
T* New(int32_t typeIndex)
{
    return reinterpret_cast<T*>(ZentuObjectNew(ZentuTypeFromIndex(typeIndex)));
}
inline ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(p); }

// Calls through the interface slots, as a caller holding only the interface does.
inline const ZentuMethod* InterfaceMethod(ManagedObject* object, ManagedClass* interfaceClass, uint16_t slot)
{
    const int32_t offset = ZentuClassGetInterfaceOffset(object->klass, interfaceClass);
    // EXPECT_GE records the failure but lets the function go on, so the next line tests the offset
    // again before it indexes the vtable.
    EXPECT_GE(offset, 0) << object->klass->name << " lacks " << interfaceClass->name;
    return offset < 0 ? nullptr : object->klass->vtable[offset + slot];
}
inline ManagedClass* IEnumerableClass() { return ZentuTypeFromIndex(kType_System_Collections_IEnumerable); }
inline ManagedClass* IEnumeratorClass() { return ZentuTypeFromIndex(kType_System_Collections_IEnumerator); }

inline ManagedObject* GetEnumerator(ManagedObject* enumerable)
{
    const ZentuMethod* m =
        InterfaceMethod(enumerable, IEnumerableClass(), kSlot_System_Collections_IEnumerable_GetEnumerator);
    // The method record goes along as the hidden last argument that compiled managed methods take.
    return reinterpret_cast<ManagedObject* (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(enumerable, m);
}
inline bool MoveNext(ManagedObject* enumerator)
{
    const ZentuMethod* m =
        InterfaceMethod(enumerator, IEnumeratorClass(), kSlot_System_Collections_IEnumerator_MoveNext);
    return reinterpret_cast<bool (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(enumerator, m);
}
inline void Reset(ManagedObject* enumerator)
{
    const ZentuMethod* m = InterfaceMethod(enumerator, IEnumeratorClass(), kSlot_System_Collections_IEnumerator_Reset);
    reinterpret_cast<void (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(enumerator, m);
}
inline ManagedObject* Current(ManagedObject* enumerator)
{
    const ZentuMethod* m =
        InterfaceMethod(enumerator, IEnumeratorClass(), kSlot_System_Collections_IEnumerator_get_Current);
    return reinterpret_cast<ManagedObject* (*)(ManagedObject*, const ZentuMethod*)>(m->methodPointer)(enumerator, m);
}

// Every element through IEnumerable and the boxed IEnumerator.Current; the end is checked on the way.
inline zentu::test::ManagedItems Enumerate(ManagedObject* enumerable)
{
    // ManagedItems holds the references while later calls allocate more boxes.
    zentu::test::ManagedItems items;
    ManagedObject* enumerator = GetEnumerator(enumerable);
    while (MoveNext(enumerator))
        items.push_back(Current(enumerator));
    EXPECT_FALSE(MoveNext(enumerator)); // stays at the end
    return items;
}

// Copies each payload out of its box. T must be the boxed type's own layout, as the cast from
// ZentuUnbox is unchecked.
template <typename T>
std::vector<T> Unboxed(const zentu::test::ManagedItems& boxes)
{
    std::vector<T> values;
    for (ManagedObject* box : boxes)
        values.push_back(*static_cast<T*>(ZentuUnbox(box)));
    return values;
}

// The instance of a generic definition over the same arguments as the object's class.
inline ManagedClass* Over(int32_t typeDefinition, ManagedObject* object)
{
    // Reuses the object's argument list, so the definition must take as many arguments as the
    // object's class: Over(IEnumerator_1, Stack<int>) gives IEnumerator<int>. The object's class
    // must itself be a generic instance.
    return ZentuGenericClassGetClass(
        ZentuGenericClassGet(typeDefinition, object->klass->genericClass->context.classInst));
}

inline bool Implements(ManagedObject* object, ManagedClass* interfaceClass)
{
    // A negative offset means that the class does not have the interface.
    return ZentuClassGetInterfaceOffset(object->klass, interfaceClass) >= 0;
}

// ---- Dictionary, its enumerator and its key and value collections ----------------------------------

using IntMap = System_Collections_Generic_Dictionary_2_Int32_Int32_t;
using IntPair = System_Collections_Generic_KeyValuePair_2_Int32_Int32_t;

// Entries are added in the order written. Add refuses a key that is already there, so the keys
// must differ.
inline IntMap* NewIntMap(std::initializer_list<std::pair<int32_t, int32_t>> entries)
{
    auto* d = New<IntMap>(kType_System_Collections_Generic_Dictionary_2_Int32_Int32);
    System_Collections_Generic_Dictionary_2_Int32_Int32_ctor(d, nullptr);
    for (const auto& [key, value] : entries)
        System_Collections_Generic_Dictionary_2_Int32_Int32_Add_TKey_TValue(d, key, value, nullptr);
    return d;
}

// Reads the entries through the non-generic interfaces and boxed pairs, not through the
// dictionary's fields, so a comparison with its result tests the enumerator too.
inline std::vector<std::pair<int32_t, int32_t>> Pairs(IntMap* d)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const IntPair& p : Unboxed<IntPair>(Enumerate(AsObject(d))))
        pairs.emplace_back(p.key, p.value);
    return pairs;
}

} // namespace zentu::test::collections
