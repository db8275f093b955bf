// Bodies of the yield instructions and of SetupCoroutine, the engine's call of a script method by name.
#include "VornaEngine.gen.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

// BindingFlags: invoke a method, public and non-public, instance or static.
constexpr int32_t kInvokeInstanceMethod = 0x134;
// The two masks differ only in their lowest digit: 0x100 invokes a method, 0x20 and 0x10 admit
// non-public and public ones, then 0x4 selects instance members and 0x8 static ones.
constexpr int32_t kInvokeStaticMethod = 0x138;

// The one argument as an argument array; no array at all for null.
ManagedArray* ArgumentsOf(ManagedObject* argument)
{
    // A null argument means a call without parameters, so through this path a script method cannot
    // be handed an explicit null as its one argument.
    if (argument == nullptr)
        return nullptr;
    // The array has exactly one element, which makes the write at index 0 below valid. Its element
    // type is System.Object, so an argument of any class fits.
    ManagedArray* arguments =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), 1);
    *static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(arguments, sizeof(ManagedObject*), 0)) =
        argument;
    return arguments;
}

// Common path of both entry points: they differ only in where the type comes from, in the flags
// and in the target. The null binder, modifiers, culture and parameter names select the reflection
// defaults, and the method's return value is passed back.
ManagedObject* Invoke(System::Type* type, ManagedString* name, int32_t flags, ManagedObject* target,
                      ManagedObject* argument)
{
    return Call_System_Type_InvokeMember_String_System_Reflection_BindingFlags_System_Reflection_Binder_Object_ObjectArray_System_Reflection_ParameterModifierArray_System_Globalization_CultureInfo_StringArray(
        type, name, flags, nullptr, target, ArgumentsOf(argument), nullptr, nullptr, nullptr);
}

} // namespace

void VornaEngine_YieldInstructionBase_ctor(VornaEngine::YieldInstructionBase* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

void VornaEngine_WaitForSeconds_ctor_Single(VornaEngine::WaitForSeconds* self, float seconds_, const ZentuMethod*)
{
    Call_VornaEngine_YieldInstructionBase_ctor(self);
    // The base constructor has already run at this point. The duration is stored as given, with no
    // check for zero or negative values.
    self->seconds = seconds_;
}
void VornaEngine_WaitForFixedUpdate_ctor(VornaEngine::WaitForFixedUpdate* self, const ZentuMethod*)
{
    Call_VornaEngine_YieldInstructionBase_ctor(self);
}
void VornaEngine_WaitForEndOfFrame_ctor(VornaEngine::WaitForEndOfFrame* self, const ZentuMethod*)
{
    Call_VornaEngine_YieldInstructionBase_ctor(self);
}

void VornaEngine_Coroutine_ctor(VornaEngine::Coroutine* self, const ZentuMethod*)
{
    Call_VornaEngine_YieldInstructionBase_ctor(self);
}
void VornaEngine_Coroutine_Finalize(VornaEngine::Coroutine* self, const ZentuMethod*)
{
    // The release is passed as a generic lambda, so the helper can call it with the owner's
    // concrete type.
    FinalizeAfterRelease(self, [](auto* owner) { owner->ReleaseCoroutine(); });
}

void VornaEngine_SetupCoroutine_ctor(VornaEngine::SetupCoroutine* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

ManagedObject* VornaEngine_SetupCoroutine_InvokeMember_Object_String_Object(ManagedObject* behaviour_,
                                                                            ManagedString* name_,
                                                                            ManagedObject* variable_,
                                                                            const ZentuMethod*)
{
    // The lookup starts at the object's runtime type, so a method declared in the script's own
    // class is found even though the parameter is a plain object.
    return Invoke(Call_System_Object_GetType(reinterpret_cast<System::Object*>(behaviour_)), name_,
                  kInvokeInstanceMethod, behaviour_, variable_);
}

ManagedObject* VornaEngine_SetupCoroutine_InvokeStatic_System_Type_String_Object(System::Type* klass_,
                                                                                 ManagedString* name_,
                                                                                 ManagedObject* variable_,
                                                                                 const ZentuMethod*)
{
    // The type is checked before reflection is entered. A static method has no instance, hence the
    // null target.
    return Invoke(zentu::gen::NotNull(klass_), name_, kInvokeStaticMethod, nullptr, variable_);
}
