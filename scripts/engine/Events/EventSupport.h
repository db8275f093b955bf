// What the event bodies share: the generic instance a call or event object belongs to (its class or the
// base that instantiates a definition) and that instance's arguments, object-array access, the argument
// checks of the calls and the typed conversion of an argument to a type argument.
//
// The lists of EventCall and SerializedEventCall have no instance lines of their own: zentu-gen declares
// the types it first meets while writing an instance's helpers (List<T>.Enumerator, Predicate<T>, ...) in
// the header of the program's last assembly, which the engine's own header cannot see in a program with
// later assemblies. The bodies run them through the helpers of the shared List<object> code, which is
// what runs for every list of references.
#pragma once

#include <cstdint>
#include <type_traits>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"

namespace engine::events
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using Object = VornaEngine::Object;
using MethodInfo = System::Reflection::MethodInfo;
using Type = System::Type;
using EventCall = VornaEngine::Events::EventCall;
using EventBase = VornaEngine::Events::VornaEventBase;

// EventListenerMode: how a serialized listener's method takes its argument.
enum ListenerMode : int32_t
{
    kEventDefined = 0, // the event's own arguments
    kNoArgument = 1,
    kObjectArgument = 2,
    kIntArgument = 3,
    kFloatArgument = 4,
    kStringArgument = 5,
    kBoolArgument = 6,
};

[[noreturn]] inline void RaiseArgument(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

// The class of the object, or of its nearest base, that instantiates the generic definition: an event
// class of the game derives from VornaEvent<float>, an ArgumentBoundEventCall<T> from DelegateEventCall<T>.
ManagedClass* GenericInstanceOf(const void* object, int32_t typeDefinition);
// Type argument `index` of a generic instance class.
ManagedClass* ArgumentClass(ManagedClass* instance, uint32_t index);
Type* TypeObjectOf(ManagedClass* klass);
// The instance of another definition over the same arguments (VornaEvent<float> -> DelegateEventCall<float>).
ManagedClass* SiblingClass(ManagedClass* instance, int32_t typeDefinition);
// The instance of a one-argument definition over the given type.
ManagedClass* InstanceOver(int32_t typeDefinition, Type* argument);

// The arguments' count check of a call's Invoke: a null array raises NullReferenceException, another
// length ArgumentException; then each element is null or of its type argument (ArgumentException).
void CheckArguments(ManagedArray* args, ManagedClass* instance, uint32_t count);
// EventCall.CheckArgumentType<T>'s test for T's class.
void CheckArgumentClass(ManagedObject* argument, ManagedClass* klass);

ManagedObject** Slots(ManagedArray* array);
ManagedArray* NewObjectArray(int32_t length);

// An argument as the C++ type of its type argument: the reference itself, or the unboxed value of a box
// of exactly that class (a null value raises NullReferenceException, another class InvalidCastException).
template <typename E>
E ArgumentAs(ManagedObject* argument, ManagedClass* klass)
{
    if constexpr (std::is_pointer_v<E>)
    {
        (void)klass;
        return reinterpret_cast<E>(argument);
    }
    else
    {
        zentu::gen::NotNull(argument);
        if (argument->klass != klass)
            zentu::vm::ZentuRaiseInvalidCast(argument, klass);
        return *static_cast<E*>(zentu::vm::ZentuUnbox(argument));
    }
}

// A value boxed in its class; a reference as it is.
template <typename E>
ManagedObject* Boxed(E value, ManagedClass* klass)
{
    if constexpr (std::is_pointer_v<E>)
    {
        (void)klass;
        return reinterpret_cast<ManagedObject*>(value);
    }
    else
        return zentu::vm::ZentuBox(klass, &value);
}

// The object-argument type of a serialized listener from its stored type name: the type looked up in the
// engine assembly when the name names none, else by the name as written; VornaEngine.Object when there is
// no name or neither look-up finds it. A null argument record raises NullReferenceException.
Type* ResolveArgumentType(VornaEngine::Events::StoredEventArgument* arguments);

} // namespace engine::events
