// EventCall and its forms: the call over a VornaAction, the calls over VornaAction<T1> to four type
// arguments (argument count and types checked before the call) and ArgumentBoundEventCall<T>, which
// passes its stored argument. Shared bodies read their type arguments from the object's own class
// (EventSupport.h), so a call made over any reference type checks and creates for that type.
#include <cstdint>

#include "scripts/engine/Events/EventSupport.h"
#include "libzentu/vm/Generic.h"

using namespace engine::events;
using zentu::vm::ZentuMethod;

namespace
{

// The call types keep delegates of different action types in callDelegate, so the shared helpers
// take them as void*. This cast does no run-time check: pass only a delegate pointer.
System::Delegate* AsDelegate(void* d) { return static_cast<System::Delegate*>(d); }

// Takes the void* form so that the Invoke bodies of every arity share one test. The test starts by
// reading the delegate's target, so it needs a delegate to look at.
bool CanInvoke(void* d) { return VornaEngine::Events::EventCall::CanInvoke(AsDelegate(d)); }

// The delegate of the call's own action type over (target, method), appended to the call's delegate.
template <typename Call>
void BindDelegate(Call* self, ManagedObject* target, MethodInfo* function, ManagedClass* actionClass)
{
    // Must come first: the base constructor raises on a null target or function, so CreateDelegate
    // below never receives either as null.
    Call_VornaEngine_Events_EventCall_ctor_Object_System_Reflection_MethodInfo(self, target, function);
    // The delegate type comes from the run-time class passed in, not from the C++ type of the
    // field. A call over string that runs the shared Object body thus gets a VornaAction over
    // string, not one over object.
    System::Delegate* created = Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(
        TypeObjectOf(actionClass), target, function);
    // Combining with an empty field yields just the new delegate, so a freshly built call ends up
    // with exactly this one. The cast back to the field's own type is unchecked and relies on
    // actionClass being the matching action.
    self->callDelegate = reinterpret_cast<decltype(self->callDelegate)>(
        System::Delegate::Combine(AsDelegate(self->callDelegate), created));
}

// callDefinition names the generic call type to find for self, and actionDefinition the action
// type to take over the same type arguments. Both must have the same arity: a call over int pairs
// with the action over int.
template <typename Call>
void BindGenericDelegate(Call* self, ManagedObject* target, MethodInfo* function, int32_t callDefinition,
                         int32_t actionDefinition)
{
    // The instance is looked up by definition because self may be of a derived class:
    // ArgumentBoundEventCall's constructor also comes through here. The lookup is an argument of
    // BindDelegate, so it runs before the null checks on target and function.
    BindDelegate(self, target, function, SiblingClass(GenericInstanceOf(self, callDefinition), actionDefinition));
}

// Both comparisons are by pointer. The same method on another object does not match, nor does an
// equal but distinct MethodInfo object. A null target matches only a delegate that has no target
// itself.
bool DelegateMatches(void* d, ManagedObject* target, MethodInfo* method)
{
    return AsDelegate(d)->Target() == target && AsDelegate(d)->Method() == method;
}

// Checks the arguments against the call's type arguments, then calls `call(arguments, instance class)`
// when the delegate can be invoked.
template <typename F>
void InvokeChecked(void* self, ManagedArray* args, int32_t callDefinition, uint32_t count, void* d, F call)
{
    // Gives the instance with the call's real type arguments. It serves the check here and is
    // handed on to the callback, which may need it to read a value out of its box.
    ManagedClass* instance = GenericInstanceOf(self, callDefinition);
    // Comes before the CanInvoke test, so the arguments are checked even when the delegate would
    // then be skipped. It also guards the callback, which indexes the slots without looking at the
    // array's length.
    CheckArguments(args, instance, count);
    // A delegate that cannot be invoked is passed over without an exception. The callback runs at
    // most once, before this function returns, so it can capture self by plain pointer.
    if (CanInvoke(d))
        call(Slots(args), instance);
}

} // namespace

// ---- EventCall ----

void VornaEngine_Events_EventCall_ctor(EventCall* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
// Only checks its arguments and stores neither. The derived calls hold target and function inside
// their delegate, and Matches reads them back from there.
void VornaEngine_Events_EventCall_ctor_Object_System_Reflection_MethodInfo(EventCall* self, ManagedObject* target_,
                                                                           MethodInfo* function_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // Target is tested first, so when both are null the exception names "target". The names are
    // fixed here and also appear for derived constructors whose own parameter is called
    // theFunction.
    if (!target_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("target"));
    if (!function_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("function"));
}

bool VornaEngine_Events_EventCall_CanInvoke_System_Delegate(System::Delegate* d_, const ZentuMethod*)
{
    // A delegate with a target can be invoked at once, and its method is not even asked for.
    // Without a target only a static method qualifies, since an instance method would have no
    // object to run on.
    return d_->Target() != nullptr || d_->Method()->IsStatic();
}

// CheckArgumentType<T>: T's class from the method's context (type T).
void VornaEngine_Events_EventCall_CheckArgumentType_Object_Object(ManagedObject* arg_, const ZentuMethod* method)
{
    // Unlike most bodies here, this one uses its method parameter: type 0 of its context is T. The
    // signature only says Object, so the caller must pass the method record of the exact instance
    // for the check to test the right class.
    CheckArgumentClass(arg_, zentu::vm::ZentuClassFromType(zentu::vm::ZentuMethodGetRgctxType(method, 0)));
}

// ---- DelegateEventCall ----

using DelegateCall = VornaEngine::Events::DelegateEventCall;

void VornaEngine_Events_DelegateEventCall_ctor_Object_System_Reflection_MethodInfo(DelegateCall* self,
                                                                                   ManagedObject* target_,
                                                                                   MethodInfo* theFunction_,
                                                                                   const ZentuMethod*)
{
    // This action has no type arguments, so its class is fixed and needs no lookup through the
    // object's own class, as the generic calls do.
    BindDelegate(self, target_, theFunction_,
                 zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Events_VornaAction));
}
// The argument array is neither read nor checked, so its length and contents make no difference:
// the action takes no arguments.
void VornaEngine_Events_DelegateEventCall_Invoke_ObjectArray(DelegateCall* self, ManagedArray*, const ZentuMethod*)
{
    if (CanInvoke(self->callDelegate))
        Call_VornaEngine_Events_VornaAction_Invoke(self->callDelegate);
}
// With one method bound to objects A and B in two calls, asking for A and that method matches the
// first call only.
bool VornaEngine_Events_DelegateEventCall_Matches_Object_System_Reflection_MethodInfo(DelegateCall* self,
                                                                                      ManagedObject* targetObj_,
                                                                                      MethodInfo* method_,
                                                                                      const ZentuMethod*)
{
    return DelegateMatches(self->callDelegate, targetObj_, method_);
}

// ---- DelegateEventCall<T1> and ArgumentBoundEventCall<T>, one instance per line ----

#define VORNA_DELEGATE_CALL_1_BODIES(SUFFIX, T1)                                                                       \
    void VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_ctor_Object_System_Reflection_MethodInfo(                   \
        VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t* self, ManagedObject* target_, MethodInfo* theFunction_,   \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        BindGenericDelegate(self, target_, theFunction_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_1,  \
                            zentu::gen::kTypeDef_VornaEngine_Events_VornaAction_1);                                    \
    }                                                                                                                  \
    void VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_ctor_VornaEngine_Events_VornaAction_1_T1(                   \
        VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t* self,                                                     \
        VornaEngine_Events_VornaAction_1_##SUFFIX##_t* callback_, const ZentuMethod*)                                  \
    {                                                                                                                  \
        Call_VornaEngine_Events_EventCall_ctor(self);                                                                  \
        self->callDelegate = reinterpret_cast<VornaEngine_Events_VornaAction_1_##SUFFIX##_t*>(                         \
            System::Delegate::Combine(AsDelegate(self->callDelegate), AsDelegate(callback_)));                         \
    }                                                                                                                  \
    void VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_Invoke_ObjectArray(                                         \
        VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t* self, ManagedArray* args_, const ZentuMethod*)            \
    {                                                                                                                  \
        InvokeChecked(self, args_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_1, 1, self->callDelegate, \
                      [self](ManagedObject** a, ManagedClass* k)                                                       \
                      {                                                                                                \
                          Call_VornaEngine_Events_VornaAction_1_##SUFFIX##_Invoke_T0(                                  \
                              self->callDelegate, ArgumentAs<T1>(a[0], ArgumentClass(k, 0)));                          \
                      });                                                                                              \
    }                                                                                                                  \
    bool VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_Matches_Object_System_Reflection_MethodInfo(                \
        VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_t* self, ManagedObject* targetObj_, MethodInfo* method_,     \
        const ZentuMethod*)                                                                                            \
    {                                                                                                                  \
        return DelegateMatches(self->callDelegate, targetObj_, method_);                                               \
    }

// The constructor makes the one-slot array, runs the base constructor with its null checks, and
// only then boxes the argument into slot 0 with the class of T. Invoke ignores the caller's array
// and passes the stored one to the base Invoke, which checks and unboxes it like any other: a
// bound 2.5f is boxed once here and read back on each call. A SUFFIX used here therefore also
// needs its VORNA_DELEGATE_CALL_1_BODIES line.
#define VORNA_ARGUMENT_BOUND_CALL_BODIES(SUFFIX, T)                                                                    \
    void                                                                                                               \
        VornaEngine_Events_ArgumentBoundEventCall_1_##SUFFIX##_ctor_VornaEngine_Object_System_Reflection_MethodInfo_T( \
            VornaEngine_Events_ArgumentBoundEventCall_1_##SUFFIX##_t* self, Object* target_, MethodInfo* theFunction_, \
            T argument_, const ZentuMethod*)                                                                           \
    {                                                                                                                  \
        self->boundArguments = NewObjectArray(1);                                                                      \
        Call_VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_ctor_Object_System_Reflection_MethodInfo(self, target_, \
                                                                                                        theFunction_); \
        ManagedClass* instance =                                                                                       \
            GenericInstanceOf(self, zentu::gen::kTypeDef_VornaEngine_Events_ArgumentBoundEventCall_1);                 \
        Slots(self->boundArguments)[0] = Boxed<T>(argument_, ArgumentClass(instance, 0));                              \
    }                                                                                                                  \
    void VornaEngine_Events_ArgumentBoundEventCall_1_##SUFFIX##_Invoke_ObjectArray(                                    \
        VornaEngine_Events_ArgumentBoundEventCall_1_##SUFFIX##_t* self, ManagedArray*, const ZentuMethod*)             \
    {                                                                                                                  \
        Call_VornaEngine_Events_DelegateEventCall_1_##SUFFIX##_Invoke_ObjectArray(self, self->boundArguments);         \
    }

// SUFFIX is pasted into the generated names and T is the C++ type that is unboxed, so the two must
// describe the same type argument. The Object line serves reference types, while each value type
// needs a line of its own because its size and unboxing differ.
VORNA_DELEGATE_CALL_1_BODIES(Object, ManagedObject*)
VORNA_DELEGATE_CALL_1_BODIES(Single, float)
VORNA_DELEGATE_CALL_1_BODIES(Int32, int32_t)
VORNA_DELEGATE_CALL_1_BODIES(Boolean, bool)
VORNA_DELEGATE_CALL_1_BODIES(VornaEngine_Vector2, VornaEngine::Vector2)
VORNA_DELEGATE_CALL_1_BODIES(VornaEngine_Color, VornaEngine::Color)

VORNA_ARGUMENT_BOUND_CALL_BODIES(Object, ManagedObject*)
VORNA_ARGUMENT_BOUND_CALL_BODIES(Single, float)
VORNA_ARGUMENT_BOUND_CALL_BODIES(Int32, int32_t)
VORNA_ARGUMENT_BOUND_CALL_BODIES(Boolean, bool)

// ---- DelegateEventCall<T1, T2> to <T1, T2, T3, T4>, over reference types ----

using Call2 = VornaEngine_Events_DelegateEventCall_2_Object_Object_t;
using Call3 = VornaEngine_Events_DelegateEventCall_3_Object_Object_Object_t;
using Call4 = VornaEngine_Events_DelegateEventCall_4_Object_Object_Object_Object_t;

// From two arguments up, these bodies build a call only from target and method; the constructor
// over a ready-made action exists here for one argument only.
void VornaEngine_Events_DelegateEventCall_2_Object_Object_ctor_Object_System_Reflection_MethodInfo(
    Call2* self, ManagedObject* target_, MethodInfo* theFunction_, const ZentuMethod*)
{
    BindGenericDelegate(self, target_, theFunction_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_2,
                        zentu::gen::kTypeDef_VornaEngine_Events_VornaAction_2);
}
void VornaEngine_Events_DelegateEventCall_2_Object_Object_Invoke_ObjectArray(Call2* self, ManagedArray* args_,
                                                                             const ZentuMethod*)
{
    // The count must equal the number of slots the lambda reads: with 2 checked, a[0] and a[1]
    // exist. The class parameter stays unnamed because references are passed as they are, with no
    // unboxing.
    InvokeChecked(self, args_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_2, 2, self->callDelegate,
                  [self](ManagedObject** a, ManagedClass*) {
                      Call_VornaEngine_Events_VornaAction_2_Object_Object_Invoke_T0_T1(self->callDelegate, a[0], a[1]);
                  });
}
bool VornaEngine_Events_DelegateEventCall_2_Object_Object_Matches_Object_System_Reflection_MethodInfo(
    Call2* self, ManagedObject* targetObj_, MethodInfo* method_, const ZentuMethod*)
{
    return DelegateMatches(self->callDelegate, targetObj_, method_);
}

void VornaEngine_Events_DelegateEventCall_3_Object_Object_Object_ctor_Object_System_Reflection_MethodInfo(
    Call3* self, ManagedObject* target_, MethodInfo* theFunction_, const ZentuMethod*)
{
    // Call and action definitions change together with the arity. Pairing the three-argument call
    // with another action would give a delegate that does not fit the field it is cast to.
    BindGenericDelegate(self, target_, theFunction_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_3,
                        zentu::gen::kTypeDef_VornaEngine_Events_VornaAction_3);
}
void VornaEngine_Events_DelegateEventCall_3_Object_Object_Object_Invoke_ObjectArray(Call3* self, ManagedArray* args_,
                                                                                    const ZentuMethod*)
{
    // The delegate is given twice, as the value to test and through self in the lambda. Both must
    // name the same field, or one delegate would be tested and another called.
    InvokeChecked(self, args_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_3, 3, self->callDelegate,
                  [self](ManagedObject** a, ManagedClass*) {
                      Call_VornaEngine_Events_VornaAction_3_Object_Object_Object_Invoke_T0_T1_T2(self->callDelegate,
                                                                                                 a[0], a[1], a[2]);
                  });
}
// Answers from the delegate as it is now, as the constructors in this file save no separate copy
// of target or method.
bool VornaEngine_Events_DelegateEventCall_3_Object_Object_Object_Matches_Object_System_Reflection_MethodInfo(
    Call3* self, ManagedObject* targetObj_, MethodInfo* method_, const ZentuMethod*)
{
    return DelegateMatches(self->callDelegate, targetObj_, method_);
}

void VornaEngine_Events_DelegateEventCall_4_Object_Object_Object_Object_ctor_Object_System_Reflection_MethodInfo(
    Call4* self, ManagedObject* target_, MethodInfo* theFunction_, const ZentuMethod*)
{
    // As with the smaller calls, a null target or function raises in the base constructor, so
    // callDelegate is not set in that case.
    BindGenericDelegate(self, target_, theFunction_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_4,
                        zentu::gen::kTypeDef_VornaEngine_Events_VornaAction_4);
}
void VornaEngine_Events_DelegateEventCall_4_Object_Object_Object_Object_Invoke_ObjectArray(Call4* self,
                                                                                           ManagedArray* args_,
                                                                                           const ZentuMethod*)
{
    // An array of three elements must not get past the check for 4, as the lambda reads up to
    // a[3].
    InvokeChecked(self, args_, zentu::gen::kTypeDef_VornaEngine_Events_DelegateEventCall_4, 4, self->callDelegate,
                  [self](ManagedObject** a, ManagedClass*)
                  {
                      // Slots are passed in array order, so element 0 becomes the action's first
                      // argument and element 3 its last.
                      Call_VornaEngine_Events_VornaAction_4_Object_Object_Object_Object_Invoke_T0_T1_T2_T3(
                          self->callDelegate, a[0], a[1], a[2], a[3]);
                  });
}
// Makes no CanInvoke test, so a call that Invoke would skip can still be found by its target and
// method.
bool VornaEngine_Events_DelegateEventCall_4_Object_Object_Object_Object_Matches_Object_System_Reflection_MethodInfo(
    Call4* self, ManagedObject* targetObj_, MethodInfo* method_, const ZentuMethod*)
{
    return DelegateMatches(self->callDelegate, targetObj_, method_);
}
