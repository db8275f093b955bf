// Natives of the runtime type class "MonoType", of System.Type and of the custom-attribute queries.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::System
{

// Binding flags as the managed reflection API passes them.
enum : int32_t
{
    kBindingIgnoreCase = 1,
    kBindingDeclaredOnly = 2,
    kBindingInstance = 4,
    kBindingStatic = 8,
    kBindingPublic = 16,
    kBindingNonPublic = 32,
    kBindingFlattenHierarchy = 64,
};

// Each takes the type object first; member objects are reflected as the asked type's class.
struct MonoType
{
    static vm::ManagedObject* GetAssemblyObject(vm::ManagedObject* type);
    static vm::ManagedObject* GetModuleObject(vm::ManagedObject* type);
    static int32_t GetAttributes(vm::ManagedObject* type);
    static vm::ManagedString* GetName(vm::ManagedObject* type);
    static vm::ManagedString* GetNamespace(vm::ManagedObject* type);
    static vm::ManagedString* GetFullName(vm::ManagedObject* type, bool full, bool assemblyQualified);
    static vm::ManagedObject* GetBaseType(vm::ManagedObject* type);
    static vm::ManagedObject* GetDeclaringType(vm::ManagedObject* type);
    static vm::ManagedObject* GetElementType(vm::ManagedObject* type);
    static bool IsByRef(vm::ManagedObject* type);
    static bool IsPointer(vm::ManagedObject* type);
    static bool IsPrimitive(vm::ManagedObject* type);
    static bool IsGenericParameter(vm::ManagedObject* type);
    static vm::ManagedArray* GetInterfaces(vm::ManagedObject* type);
    static vm::ManagedArray* GetNestedTypes(vm::ManagedObject* type, int32_t flags);
    static vm::ManagedArray* GetConstructors(vm::ManagedObject* type, int32_t flags, vm::ManagedObject* reflectedType);
    static vm::ManagedObject* GetField(vm::ManagedObject* type, vm::ManagedString* name, int32_t flags);
    static vm::ManagedArray* GetFields(vm::ManagedObject* type, int32_t flags, vm::ManagedObject* reflectedType);
    static vm::ManagedArray* GetMethodsByName(vm::ManagedObject* type, vm::ManagedString* name, int32_t flags,
                                              bool ignoreCase, vm::ManagedObject* reflectedType);
    static vm::ManagedArray* GetPropertiesByName(vm::ManagedObject* type, vm::ManagedString* name, int32_t flags,
                                                 bool ignoreCase, vm::ManagedObject* reflectedType);
    // A definition's generic parameters, an instance's arguments, else an empty System.Type array.
    static vm::ManagedArray* GetGenericArguments(vm::ManagedObject* type);
    static vm::ManagedObject* GetEvent(vm::ManagedObject* type, vm::ManagedString* name, int32_t flags);
    // One event per name, the nearest class's; the order depends on the names only.
    static vm::ManagedArray* GetEvents(vm::ManagedObject* type, int32_t flags, vm::ManagedObject* reflectedType);
};

struct Type
{
    static bool SameRecord(vm::ManagedObject* a, vm::ManagedObject* b);
    // typeof: the type object of the class's own type record.
    static vm::ManagedObject* FromHandle(const void* typeRecord);
    // ArgumentException "Invalid type name" (parameter "typeName") or TypeLoadException with throwOnError.
    static vm::ManagedObject* FromName(vm::ManagedString* name, bool throwOnError, bool ignoreCase);
    static bool IsArray(vm::ManagedObject* type);
    static bool IsInstanceOfType(vm::ManagedObject* type, vm::ManagedObject* object);
    static bool IsAssignableFrom(vm::ManagedObject* a, vm::ManagedObject* b);
    static bool IsSubtypeOf(vm::ManagedObject* a, vm::ManagedObject* b, bool checkInterfaces);
    static bool IsGenericType(vm::ManagedObject* type);
    static bool IsGenericTypeDefinition(vm::ManagedObject* type);
    static vm::ManagedObject* GetGenericTypeDefinition(vm::ManagedObject* type);
    static int32_t GetTypeCode(vm::ManagedObject* type);
    // The instance of the definition over the arguments' types; NotSupportedException when none can be made.
    static vm::ManagedObject* MakeGenericType(vm::ManagedObject* definition, vm::ManagedArray* arguments);
};

struct CustomAttributes
{
    // The attribute instances of a reflection object (type, member, parameter, assembly, module), those
    // whose class is assignable to the attribute type's when one is given.
    static vm::ManagedArray* Get(vm::ManagedObject* object, vm::ManagedObject* attributeType);
    static bool IsDefined(vm::ManagedObject* object, vm::ManagedObject* attributeType);
    // One "CustomAttributeData" per attribute of the set, made by its three-argument constructor with the
    // attribute class's own parameterless constructor (null when the class declares none) and two nulls.
    // What that constructor throws reaches the caller.
    static vm::ManagedArray* GetData(vm::ManagedObject* object);
};

} // namespace zentu::icalls::mscorlib::System
