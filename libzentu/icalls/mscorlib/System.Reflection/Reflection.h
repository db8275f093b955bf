// Natives of the reflection member classes: field values, method names and invocation, and the calls
// that would need run-time code generation or information the runtime does not keep (unsupported).
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::Reflection
{

struct MonoField
{
    static vm::ManagedObject* GetParentType(vm::ManagedObject* field, bool declaring);
    // The offset within the instance data (the object header not counted).
    static int32_t GetFieldOffset(vm::ManagedObject* field);
    static vm::ManagedObject* GetValueInternal(vm::ManagedObject* field, vm::ManagedObject* target);
    // ArgumentException (parameter "value") for a value the field's type does not accept.
    static void SetValueInternal(vm::ManagedObject* field, vm::ManagedObject* target, vm::ManagedObject* value);
};

struct MonoMethod
{
    static vm::ManagedString* GetName(vm::ManagedObject* method);
    static bool IsGenericMethodDefinition(vm::ManagedObject* method);
    // Null for a target of another class or a wrong argument count; TargetException for an instance
    // method without a target; what the method throws is raised as it is.
    static vm::ManagedObject* InternalInvoke(vm::ManagedObject* method, vm::ManagedObject* target,
                                             vm::ManagedArray* arguments, vm::ManagedObject** exception);
    static vm::ManagedObject* GetBaseDefinition(vm::ManagedObject* method);
};

struct Unsupported
{
    [[noreturn]] static void GenericCMethodReflectedType();
    [[noreturn]] static void GenericMethodReflectedType();
    [[noreturn]] static void PropertyTypeModifiers();
    [[noreturn]] static void MethodBuilderMakeGenericMethod();
    [[noreturn]] static void ModuleBuilderRegisterToken();
    [[noreturn]] static void ModuleBuilderGetToken();
    [[noreturn]] static void TypeBuilderCreateGenericClass();
    [[noreturn]] static void TypeBuilderCreateRuntimeClass();
    [[noreturn]] static void TypeBuilderIsGenericParameter();
    [[noreturn]] static void TypeBuilderSetupInternalClass();
};

} // namespace zentu::icalls::mscorlib::Reflection
