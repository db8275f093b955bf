// EqualityComparer<T>.Default and Comparer<T>.Default with their default comparers, written out for the
// shared reference form (Object) and Int32.
#include <type_traits>

#include "mscorlib.gen.h"
#include "scripts/corlib/ObjectEquality.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace {

// The class a static body runs for: its method record's when the runtime gave one (Comparer<string>
// for the shared code), else the written-out instance.
ManagedClass* OwnClass(const ZentuMethod* method, int32_t fallbackType)
{
    ManagedClass* klass = method && method->klass ? method->klass : zentu::vm::ZentuTypeFromIndex(fallbackType);
    zentu::vm::ZentuClassInit(klass);
    return klass;
}

// The default comparer over the same arguments as the abstract class, kept in its static _default.
template <typename Statics> ManagedObject* DefaultOf(ManagedClass* klass, int32_t defaultDefinition)
{
    auto* statics = static_cast<Statics*>(klass->staticFields);
    if (!statics->_default) {
        ManagedClass* concrete = zentu::vm::ZentuGenericClassGetClass(
            zentu::vm::ZentuGenericClassGet(defaultDefinition, klass->genericClass->context.classInst));
        statics->_default = reinterpret_cast<decltype(statics->_default)>(zentu::vm::ZentuObjectNew(concrete));
    }
    return reinterpret_cast<ManagedObject*>(statics->_default);
}

template <typename E> bool DefaultEquals(E a, E b) { return corlib::ManagedEquals(a, b); }

// Null hashes to 0.
template <typename E> int32_t DefaultHash(E item) { return corlib::ManagedHashCode(item); }

int32_t CompareObjects(ManagedObject* a, ManagedObject* b)
{
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    ManagedClass* stringClass = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String);
    if (a->klass == stringClass && b->klass == stringClass)
        return System_String_CompareTo(reinterpret_cast<System_String_t*>(a), reinterpret_cast<zentu::vm::ManagedString*>(b), nullptr);
    const int32_t offset = zentu::vm::ZentuClassGetInterfaceOffset(a->klass, zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_IComparable));
    if (offset < 0)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, "At least one object must implement IComparable."));
    const ZentuMethod* compareTo = a->klass->vtable[offset + zentu::gen::kSlot_System_IComparable_CompareTo];
    using Fn = int32_t (*)(ManagedObject*, ManagedObject*, const ZentuMethod*);
    return reinterpret_cast<Fn>(compareTo->methodPointer)(a, b, compareTo);
}

using ObjectRef = ManagedObject*;

} // namespace

#define ZENTU_COMPARER_BODIES(SUFFIX, E)                                                                                            \
    using EqualityComparer_##SUFFIX = System_Collections_Generic_EqualityComparer_1__##SUFFIX##_t;                                  \
    using DefaultEqualityComparer_##SUFFIX = System_Collections_Generic_DefaultEqualityComparer_1__##SUFFIX##_t;                    \
    using Comparer_##SUFFIX = System_Collections_Generic_Comparer_1__##SUFFIX##_t;                                                  \
    using DefaultComparer_##SUFFIX = System_Collections_Generic_DefaultComparer_1__##SUFFIX##_t;                                    \
    void System_Collections_Generic_EqualityComparer_1__##SUFFIX##_ctor(EqualityComparer_##SUFFIX*, const ZentuMethod*) {}          \
    EqualityComparer_##SUFFIX* System_Collections_Generic_EqualityComparer_1__##SUFFIX##_get_Default(const ZentuMethod* method)     \
    {                                                                                                                               \
        return reinterpret_cast<EqualityComparer_##SUFFIX*>(                                                                        \
            DefaultOf<System_Collections_Generic_EqualityComparer_1__##SUFFIX##_StaticFields>(                                      \
                OwnClass(method, zentu::gen::kType_System_Collections_Generic_EqualityComparer_1__##SUFFIX),                        \
                zentu::gen::kTypeDef_System_Collections_Generic_DefaultEqualityComparer_1));                                        \
    }                                                                                                                               \
    void System_Collections_Generic_DefaultEqualityComparer_1__##SUFFIX##_ctor(DefaultEqualityComparer_##SUFFIX*, const ZentuMethod*) {} \
    bool System_Collections_Generic_DefaultEqualityComparer_1__##SUFFIX##_Equals(DefaultEqualityComparer_##SUFFIX*, E x_, E y_,     \
                                                                                 const ZentuMethod*)                                \
    {                                                                                                                               \
        return DefaultEquals<E>(x_, y_);                                                                                            \
    }                                                                                                                               \
    int32_t System_Collections_Generic_DefaultEqualityComparer_1__##SUFFIX##_GetHashCode(DefaultEqualityComparer_##SUFFIX*, E obj_, \
                                                                                         const ZentuMethod*)                        \
    {                                                                                                                               \
        return DefaultHash<E>(obj_);                                                                                                \
    }                                                                                                                               \
    void System_Collections_Generic_Comparer_1__##SUFFIX##_ctor(Comparer_##SUFFIX*, const ZentuMethod*) {}                          \
    Comparer_##SUFFIX* System_Collections_Generic_Comparer_1__##SUFFIX##_get_Default(const ZentuMethod* method)                     \
    {                                                                                                                               \
        return reinterpret_cast<Comparer_##SUFFIX*>(DefaultOf<System_Collections_Generic_Comparer_1__##SUFFIX##_StaticFields>(       \
            OwnClass(method, zentu::gen::kType_System_Collections_Generic_Comparer_1__##SUFFIX),                                    \
            zentu::gen::kTypeDef_System_Collections_Generic_DefaultComparer_1));                                                    \
    }                                                                                                                               \
    void System_Collections_Generic_DefaultComparer_1__##SUFFIX##_ctor(DefaultComparer_##SUFFIX*, const ZentuMethod*) {}

ZENTU_COMPARER_BODIES(Object, ObjectRef)
ZENTU_COMPARER_BODIES(Int32, int32_t)

int32_t System_Collections_Generic_DefaultComparer_1__Int32_Compare(DefaultComparer_Int32*, int32_t x_, int32_t y_, const ZentuMethod*)
{
    return x_ < y_ ? -1 : (x_ > y_ ? 1 : 0);
}

int32_t System_Collections_Generic_DefaultComparer_1__Object_Compare(DefaultComparer_Object*, ManagedObject* x_, ManagedObject* y_, const ZentuMethod*)
{
    return CompareObjects(x_, y_);
}
