// Natives of the reflection member classes: field values, method names and invocation, and the calls
// that would need run-time code generation or information the runtime does not keep (unsupported).
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
struct ZentuMethod;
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
    // The instance over the types; InvalidOperationException for a method that is not a generic
    // definition, NotSupportedException when no instance can be made (one type per parameter is needed).
    static vm::ManagedObject* MakeGenericMethod(vm::ManagedObject* method, vm::ManagedArray* types);
};

// The managed information records, field for field.
struct MethodInformation
{
    vm::ManagedObject* declaringType;
    vm::ManagedObject* returnType;
    int32_t attributes;
    int32_t implementationAttributes;
    int32_t callingConvention;
};

struct PropertyInformation
{
    vm::ManagedObject* type;
    vm::ManagedString* name;
    vm::ManagedObject* getMethod;
    vm::ManagedObject* setMethod;
    int32_t attributes;
};

struct EventInformation
{
    vm::ManagedObject* declaringType;
    vm::ManagedObject* reflectedType;
    vm::ManagedString* name;
    vm::ManagedObject* addMethod;
    vm::ManagedObject* removeMethod;
    vm::ManagedObject* raiseMethod;
    int32_t attributes;
    vm::ManagedArray* otherMethods;
};

// Which members of a property information record are filled.
enum : int32_t
{
    kPropertyAttributes = 1,
    kPropertyGetMethod = 2,
    kPropertySetMethod = 4,
    kPropertyReflectedType = 8,
    kPropertyDeclaringType = 16,
    kPropertyName = 32,
};

struct MonoMethodInfo
{
    // The return type is left as it is for a method without a return type record.
    static void GetMethodInfo(const vm::ZentuMethod* method, MethodInformation* info);
};

struct MonoPropertyInfo
{
    // The type slot holds the reflected type when both type bits are given; accessors are reflected as
    // the property object's reflected class.
    static void GetPropertyInfo(vm::ManagedObject* property, PropertyInformation* info, int32_t mask);
};

struct MonoEventInfo
{
    // Accessors are reflected as the class of the event object's reflected type.
    static void GetEventInfo(vm::ManagedObject* event, EventInformation* info);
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
