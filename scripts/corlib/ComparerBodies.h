// EqualityComparer<T>.Default and Comparer<T>.Default with their default comparers: templates over the
// element's C++ type and the macro that writes one instance's bodies. A program writes out
//   ZENTU_COMPARER_BODIES(Single, float)   // EqualityComparer<float>, Comparer<float> and their defaults
#pragma once

#include <type_traits>

#include "mscorlib.gen.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"
#include "scripts/corlib/ObjectOrdering.h"

namespace corlib::comparer
{
using namespace corlib::collections;

// The class a static body runs for: its method record's when the runtime gave one (Comparer<string>
// for the shared code), else the written-out instance.
inline zentu::vm::ManagedClass* OwnClass(const zentu::vm::ZentuMethod* method, int32_t fallbackType)
{
    zentu::vm::ManagedClass* klass =
        method && method->klass ? method->klass : zentu::vm::ZentuTypeFromIndex(fallbackType);
    zentu::vm::ZentuClassInit(klass);
    return klass;
}

// The default comparer over the same arguments as the abstract class, kept in its static _default.
template <typename Statics>
zentu::vm::ManagedObject* DefaultOf(zentu::vm::ManagedClass* klass, int32_t defaultDefinition)
{
    auto* statics = static_cast<Statics*>(klass->staticFields);
    if (!statics->_default)
    {
        zentu::vm::ManagedClass* concrete = zentu::vm::ZentuGenericClassGetClass(
            zentu::vm::ZentuGenericClassGet(defaultDefinition, klass->genericClass->context.classInst));
        statics->_default = reinterpret_cast<decltype(statics->_default)>(zentu::vm::ZentuObjectNew(concrete));
    }
    return reinterpret_cast<zentu::vm::ManagedObject*>(statics->_default);
}

// Numbers and Boolean by value (NaN first), references by CompareObjects; a struct through its
// IComparable, the first operand in place and the second boxed as the comparer's argument.
template <typename E>
int32_t DefaultCompare(const void* comparer, E a, E b)
{
    if constexpr (std::is_pointer_v<E>)
    {
        (void)comparer;
        return CompareObjects(reinterpret_cast<zentu::vm::ManagedObject*>(a),
                              reinterpret_cast<zentu::vm::ManagedObject*>(b));
    }
    else if constexpr (std::is_arithmetic_v<E>)
    {
        (void)comparer;
        return ValueOrder(a, b);
    }
    else
    {
        zentu::vm::ManagedClass* klass = ArgumentClass(comparer);
        return CompareToAt(klass, &a, BoxAs(klass, b));
    }
}
} // namespace corlib::comparer

// Needs the instance lines of EqualityComparer<X>, DefaultEqualityComparer<X>, Comparer<X> and
// DefaultComparer<X> (checked as in ListBodies.h).
#define ZENTU_COMPARER_BODIES(SUFFIX, E)                                                                               \
    static_assert(zentu::gen::kToken_System_Collections_Generic_DefaultEqualityComparer_1_##SUFFIX##_Equals_T_T != 0u, \
                  "declare the instances EqualityComparer<...> and DefaultEqualityComparer<...>");                     \
    static_assert(zentu::gen::kToken_System_Collections_Generic_DefaultComparer_1_##SUFFIX##_Compare_T_T != 0u,        \
                  "declare the instances Comparer<...> and DefaultComparer<...>");                                     \
    void System_Collections_Generic_EqualityComparer_1_##SUFFIX##_ctor(                                                \
        System_Collections_Generic_EqualityComparer_1_##SUFFIX##_t*, const zentu::vm::ZentuMethod*)                    \
    {                                                                                                                  \
    }                                                                                                                  \
    System_Collections_Generic_EqualityComparer_1_##SUFFIX##_t*                                                        \
        System_Collections_Generic_EqualityComparer_1_##SUFFIX##_get_Default(const zentu::vm::ZentuMethod* method)     \
    {                                                                                                                  \
        return reinterpret_cast<System_Collections_Generic_EqualityComparer_1_##SUFFIX##_t*>(                          \
            corlib::comparer::DefaultOf<System_Collections_Generic_EqualityComparer_1_##SUFFIX##_StaticFields>(        \
                corlib::comparer::OwnClass(method,                                                                     \
                                           zentu::gen::kType_System_Collections_Generic_EqualityComparer_1_##SUFFIX),  \
                zentu::gen::kTypeDef_System_Collections_Generic_DefaultEqualityComparer_1));                           \
    }                                                                                                                  \
    void System_Collections_Generic_DefaultEqualityComparer_1_##SUFFIX##_ctor(                                         \
        System_Collections_Generic_DefaultEqualityComparer_1_##SUFFIX##_t*, const zentu::vm::ZentuMethod*)             \
    {                                                                                                                  \
    }                                                                                                                  \
    bool System_Collections_Generic_DefaultEqualityComparer_1_##SUFFIX##_Equals_T_T(                                   \
        System_Collections_Generic_DefaultEqualityComparer_1_##SUFFIX##_t* self, E x_, E y_,                           \
        const zentu::vm::ZentuMethod*)                                                                                 \
    {                                                                                                                  \
        return corlib::ManagedEquals<E>(x_, y_, corlib::collections::StructClass<E>(self));                            \
    }                                                                                                                  \
    int32_t System_Collections_Generic_DefaultEqualityComparer_1_##SUFFIX##_GetHashCode_T(                             \
        System_Collections_Generic_DefaultEqualityComparer_1_##SUFFIX##_t* self, E obj_,                               \
        const zentu::vm::ZentuMethod*)                                                                                 \
    {                                                                                                                  \
        return corlib::ManagedHashCode<E>(obj_, corlib::collections::StructClass<E>(self));                            \
    }                                                                                                                  \
    void System_Collections_Generic_Comparer_1_##SUFFIX##_ctor(System_Collections_Generic_Comparer_1_##SUFFIX##_t*,    \
                                                               const zentu::vm::ZentuMethod*)                          \
    {                                                                                                                  \
    }                                                                                                                  \
    System_Collections_Generic_Comparer_1_##SUFFIX##_t* System_Collections_Generic_Comparer_1_##SUFFIX##_get_Default(  \
        const zentu::vm::ZentuMethod* method)                                                                          \
    {                                                                                                                  \
        return reinterpret_cast<System_Collections_Generic_Comparer_1_##SUFFIX##_t*>(                                  \
            corlib::comparer::DefaultOf<System_Collections_Generic_Comparer_1_##SUFFIX##_StaticFields>(                \
                corlib::comparer::OwnClass(method, zentu::gen::kType_System_Collections_Generic_Comparer_1_##SUFFIX),  \
                zentu::gen::kTypeDef_System_Collections_Generic_DefaultComparer_1));                                   \
    }                                                                                                                  \
    void System_Collections_Generic_DefaultComparer_1_##SUFFIX##_ctor(                                                 \
        System_Collections_Generic_DefaultComparer_1_##SUFFIX##_t*, const zentu::vm::ZentuMethod*)                     \
    {                                                                                                                  \
    }                                                                                                                  \
    int32_t System_Collections_Generic_DefaultComparer_1_##SUFFIX##_Compare_T_T(                                       \
        System_Collections_Generic_DefaultComparer_1_##SUFFIX##_t* self, E x_, E y_, const zentu::vm::ZentuMethod*)    \
    {                                                                                                                  \
        return corlib::comparer::DefaultCompare<E>(self, x_, y_);                                                      \
    }
