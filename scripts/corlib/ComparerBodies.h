// EqualityComparer<T>.Default and Comparer<T>.Default with their default comparers: templates over the
// element's C++ type, and the class templates zentu-gen writes every closed instance's bodies over (a
// program declares EqualityComparer<X>, DefaultEqualityComparer<X>, Comparer<X> and DefaultComparer<X>).
#pragma once

#include <type_traits>

#include "mscorlib.Types.gen.h"
#include "scripts/corlib/CollectionSupport.h"
#include "scripts/corlib/ObjectEquality.h"
#include "scripts/corlib/ObjectOrdering.h"

namespace corlib::comparer
{
using namespace corlib::collections;

// The class a static body runs for: its method record's when the runtime gave one (Comparer<string>
// for the shared code), else the instance the body was written for.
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

// The bodies of every closed EqualityComparer<T>, DefaultEqualityComparer<T>, Comparer<T> and
// DefaultComparer<T>: zentu-gen writes each instance's methods as thunks over these (Collections.decl
// names them with bodies(...)). Self is the instance's struct, E the argument's C++ type as the
// prototypes give it (a reference is zentu::vm::ManagedObject*).
//
// Of EqualityComparer<T> and Comparer<T>: Default, the instance of DefaultDefinition over the caller's own
// argument, made once and kept in _default.
template <typename Self, int32_t DefaultDefinition>
struct DefaultHolderBodies
{
    using Method = const zentu::vm::ZentuMethod*;
    using Instance = zentu::gen::InstanceOf<Self>;

    static void ctor(Self*, Method) {}
    static Self* get_Default(Method method)
    {
        return reinterpret_cast<Self*>(
            DefaultOf<typename Instance::StaticFields>(OwnClass(method, Instance::kType), DefaultDefinition));
    }
};
template <typename Self, typename E>
struct EqualityComparerBodies
    : DefaultHolderBodies<Self, zentu::gen::kTypeDef_System_Collections_Generic_DefaultEqualityComparer_1>
{
};
template <typename Self, typename E>
struct ComparerBodies : DefaultHolderBodies<Self, zentu::gen::kTypeDef_System_Collections_Generic_DefaultComparer_1>
{
};
template <typename Self, typename E>
struct DefaultEqualityComparerBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static void ctor(Self*, Method) {}
    static bool Equals_T_T(Self* self, E x, E y, Method) { return ManagedEquals<E>(x, y, StructClass<E>(self)); }
    static int32_t GetHashCode_T(Self* self, E obj, Method) { return ManagedHashCode<E>(obj, StructClass<E>(self)); }
};
template <typename Self, typename E>
struct DefaultComparerBodies
{
    using Method = const zentu::vm::ZentuMethod*;

    static void ctor(Self*, Method) {}
    static int32_t Compare_T_T(Self* self, E x, E y, Method) { return DefaultCompare<E>(self, x, y); }
};
} // namespace corlib::comparer
