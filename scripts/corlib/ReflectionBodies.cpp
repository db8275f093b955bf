// System.Type and the reflection member classes (MemberInfo, MethodBase, MethodInfo, FieldInfo,
// PropertyInfo) over the type and reflection natives: names, relations, members by binding flags,
// field values, invocation and custom attributes.
#include <cstring>
#include <string>

#include "mscorlib.Reflection.gen.h"
#include "mscorlib.System.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System.Reflection/Assembly.h"
#include "libzentu/icalls/mscorlib/System.Reflection/Reflection.h"
#include "libzentu/icalls/mscorlib/System/Type.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeName.h"
#include "libzentu/vm/Generic.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace types = zentu::icalls::mscorlib::System;
namespace reflection = zentu::icalls::mscorlib::Reflection;

using corlib::Raise;

namespace
{

constexpr int32_t kDefaultLookup = types::kBindingInstance | types::kBindingStatic | types::kBindingPublic;

[[maybe_unused]] ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(zentu::gen::NotNull(p)); }

const zentu::vm::ZentuType* RecordOf(System_Type_t* type)
{
    return reinterpret_cast<const zentu::vm::ZentuType*>(zentu::gen::NotNull(type)->_impl);
}
ManagedClass* ClassOf(System_Type_t* type) { return zentu::vm::ZentuClassFromType(RecordOf(type)); }

template <typename T>
T* As(ManagedObject* object)
{
    return reinterpret_cast<T*>(object);
}

System_Type_t* TypeOf(const zentu::vm::ZentuType* record)
{
    return reinterpret_cast<System_Type_t*>(zentu::vm::ZentuReflectionGetTypeObject(record));
}

const ZentuMethod* MethodRecord(System_Reflection_MethodBase_t* method)
{
    ManagedObject* object = AsObject(method);
    // MonoMethod and MonoCMethod both start with the method record.
    return reinterpret_cast<const ZentuMethod*>(reinterpret_cast<System_Reflection_MonoMethod_t*>(object)->mhandle);
}

const zentu::vm::ZentuField* FieldRecord(System_Reflection_FieldInfo_t* field)
{
    return reinterpret_cast<const zentu::vm::ZentuField*>(
        reinterpret_cast<System_Reflection_MonoField_t*>(AsObject(field))->fhandle);
}

const zentu::vm::ZentuProperty* PropertyRecord(System_Reflection_PropertyInfo_t* property)
{
    return reinterpret_cast<const zentu::vm::ZentuProperty*>(
        reinterpret_cast<System_Reflection_MonoProperty_t*>(AsObject(property))->prop);
}
ManagedClass* PropertyReflectedClass(System_Reflection_PropertyInfo_t* property)
{
    return reinterpret_cast<ManagedClass*>(
        reinterpret_cast<System_Reflection_MonoProperty_t*>(AsObject(property))->klass);
}

bool IsA(ManagedObject* object, const char* namespaze, const char* name)
{
    return zentu::vm::ZentuIsAssignableFrom(zentu::vm::ZentuClassFromName(nullptr, namespaze, name), object->klass);
}

// The one member of the array, null for none, AmbiguousMatchException for more.
ManagedObject* Single(ManagedArray* found)
{
    const uint32_t n = zentu::vm::ZentuArrayGetLength(found);
    if (n > 1)
        Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System.Reflection", "AmbiguousMatchException",
                                                       "Ambiguous match found."));
    return n ? static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(found, sizeof(void*), 0))[0]
             : nullptr;
}

ManagedString* CheckedName(ManagedString* name)
{
    if (!name)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("name"));
    return name;
}

} // namespace

// ---- MemberInfo ----

ManagedString* System_Reflection_MemberInfo_get_Name(System_Reflection_MemberInfo_t* self, const ZentuMethod*)
{
    ManagedObject* member = AsObject(self);
    if (IsA(member, "System", "Type"))
        return types::MonoType::GetName(member);
    if (IsA(member, "System.Reflection", "FieldInfo"))
        return zentu::vm::ZentuStringNewFromCString(FieldRecord(As<System_Reflection_FieldInfo_t>(member))->name);
    if (IsA(member, "System.Reflection", "MethodBase"))
        return reflection::MonoMethod::GetName(member);
    if (IsA(member, "System.Reflection", "PropertyInfo"))
        return zentu::vm::ZentuStringNewFromCString(PropertyRecord(As<System_Reflection_PropertyInfo_t>(member))->name);
    return nullptr;
}

System_Type_t* System_Reflection_MemberInfo_get_DeclaringType(System_Reflection_MemberInfo_t* self, const ZentuMethod*)
{
    ManagedObject* member = AsObject(self);
    if (IsA(member, "System", "Type"))
        return reinterpret_cast<System_Type_t*>(types::MonoType::GetDeclaringType(member));
    if (IsA(member, "System.Reflection", "FieldInfo"))
        return reinterpret_cast<System_Type_t*>(reflection::MonoField::GetParentType(member, true));
    if (IsA(member, "System.Reflection", "MethodBase"))
        return TypeOf(MethodRecord(As<System_Reflection_MethodBase_t>(member))->klass->byvalType);
    if (IsA(member, "System.Reflection", "PropertyInfo"))
        return TypeOf(PropertyRecord(As<System_Reflection_PropertyInfo_t>(member))->parent->byvalType);
    return nullptr;
}

ManagedArray* System_Reflection_MemberInfo_GetCustomAttributes_Boolean(System_Reflection_MemberInfo_t* self, bool,
                                                                       const ZentuMethod*)
{
    return types::CustomAttributes::Get(AsObject(self), nullptr);
}

ManagedArray* System_Reflection_MemberInfo_GetCustomAttributes_System_Type_Boolean(System_Reflection_MemberInfo_t* self,
                                                                                   System_Type_t* attributeType_, bool,
                                                                                   const ZentuMethod*)
{
    if (!attributeType_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("attributeType"));
    return types::CustomAttributes::Get(AsObject(self), AsObject(attributeType_));
}

bool System_Reflection_MemberInfo_IsDefined_System_Type_Boolean(System_Reflection_MemberInfo_t* self,
                                                                System_Type_t* attributeType_, bool, const ZentuMethod*)
{
    if (!attributeType_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("attributeType"));
    return types::CustomAttributes::IsDefined(AsObject(self), AsObject(attributeType_));
}

// ---- MethodBase and MethodInfo ----

// Exceptions of the invoked method come back inside TargetInvocationException, as .NET reports them.
ManagedObject* System_Reflection_MethodBase_Invoke_Object_ObjectArray(System_Reflection_MethodBase_t* self,
                                                                      ManagedObject* obj_, ManagedArray* parameters_,
                                                                      const ZentuMethod*)
{
    const ZentuMethod* record = MethodRecord(self);
    const uint32_t count = parameters_ ? zentu::vm::ZentuArrayGetLength(parameters_) : 0;
    if (count != record->parametersCount)
        Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System.Reflection", "TargetParameterCountException",
                                                       "Parameter count mismatch."));
    if (obj_ && !(record->flags & 0x10) && !zentu::vm::ZentuObjectIsInstanceOf(obj_, record->klass))
        Raise(zentu::vm::ZentuExceptionNewTarget("Object does not match target type."));
    ManagedObject* thrown = nullptr;
    try
    {
        return reflection::MonoMethod::InternalInvoke(AsObject(self), obj_, parameters_, &thrown);
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        ManagedObject* cause = wrapper.ex;
        if (cause->klass == zentu::vm::ZentuClassFromName(nullptr, "System.Reflection", "TargetException"))
            throw;
        ManagedObject* exception =
            zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System.Reflection", "TargetInvocationException",
                                                     "Exception has been thrown by the target of an invocation.");
        reinterpret_cast<zentu::vm::ZentuException*>(exception)->innerException =
            reinterpret_cast<zentu::vm::ZentuException*>(cause);
        Raise(exception);
    }
}

// One ParameterInfo per parameter, in order, made once per method and reflected class.
ManagedArray* System_Reflection_MethodBase_GetParameters(System_Reflection_MethodBase_t* self, const ZentuMethod*)
{
    auto* reflectedType = reinterpret_cast<System_Reflection_MonoMethod_t*>(AsObject(self))->reftype;
    return zentu::vm::ZentuReflectionGetParameterObjects(MethodRecord(self),
                                                         reflectedType ? ClassOf(reflectedType) : nullptr);
}

System_Type_t* System_Reflection_ParameterInfo_get_ParameterType(System_Reflection_ParameterInfo_t* self,
                                                                 const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->ClassImpl;
}

void System_Reflection_Binder_ctor(System_Reflection_Binder_t* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

bool System_Reflection_MethodBase_get_IsStatic(System_Reflection_MethodBase_t* self, const ZentuMethod*)
{
    return (MethodRecord(self)->flags & 0x10) != 0;
}

bool System_Reflection_MethodBase_get_IsVirtual(System_Reflection_MethodBase_t* self, const ZentuMethod*)
{
    return (MethodRecord(self)->flags & 0x40) != 0;
}

bool System_Reflection_MethodBase_get_IsPublic(System_Reflection_MethodBase_t* self, const ZentuMethod*)
{
    return (MethodRecord(self)->flags & 7) == 6;
}

System_Type_t* System_Reflection_MethodInfo_get_ReturnType(System_Reflection_MethodInfo_t* self, const ZentuMethod*)
{
    const ZentuMethod* record = MethodRecord(self);
    return record->returnType ? TypeOf(record->returnType) : nullptr;
}

System_Reflection_MethodInfo_t* System_Reflection_MethodInfo_GetBaseDefinition(System_Reflection_MethodInfo_t* self,
                                                                               const ZentuMethod*)
{
    return reinterpret_cast<System_Reflection_MethodInfo_t*>(reflection::MonoMethod::GetBaseDefinition(AsObject(self)));
}

// ---- FieldInfo ----

System_Type_t* System_Reflection_FieldInfo_get_FieldType(System_Reflection_FieldInfo_t* self, const ZentuMethod*)
{
    return TypeOf(FieldRecord(self)->type);
}

bool System_Reflection_FieldInfo_get_IsStatic(System_Reflection_FieldInfo_t* self, const ZentuMethod*)
{
    return !zentu::vm::ZentuFieldIsInstance(FieldRecord(self));
}

bool System_Reflection_FieldInfo_get_IsPublic(System_Reflection_FieldInfo_t* self, const ZentuMethod*)
{
    return (zentu::vm::ZentuFieldGetFlags(FieldRecord(self)) & 7) == 6;
}

ManagedObject* System_Reflection_FieldInfo_GetValue_Object(System_Reflection_FieldInfo_t* self, ManagedObject* obj_,
                                                           const ZentuMethod*)
{
    return reflection::MonoField::GetValueInternal(AsObject(self), obj_);
}

void System_Reflection_FieldInfo_SetValue_Object_Object(System_Reflection_FieldInfo_t* self, ManagedObject* obj_,
                                                        ManagedObject* value_, const ZentuMethod*)
{
    reflection::MonoField::SetValueInternal(AsObject(self), obj_, value_);
}

// ---- PropertyInfo ----

System_Type_t* System_Reflection_PropertyInfo_get_PropertyType(System_Reflection_PropertyInfo_t* self,
                                                               const ZentuMethod*)
{
    const zentu::vm::ZentuProperty* property = PropertyRecord(self);
    if (property->get)
        return TypeOf(property->get->returnType);
    return property->set && property->set->parametersCount
               ? TypeOf(property->set->parameters[property->set->parametersCount - 1].type)
               : nullptr;
}

bool System_Reflection_PropertyInfo_get_CanRead(System_Reflection_PropertyInfo_t* self, const ZentuMethod*)
{
    return PropertyRecord(self)->get != nullptr;
}

bool System_Reflection_PropertyInfo_get_CanWrite(System_Reflection_PropertyInfo_t* self, const ZentuMethod*)
{
    return PropertyRecord(self)->set != nullptr;
}

System_Reflection_MethodInfo_t* System_Reflection_PropertyInfo_GetGetMethod(System_Reflection_PropertyInfo_t* self,
                                                                            const ZentuMethod*)
{
    const zentu::vm::ZentuProperty* property = PropertyRecord(self);
    return property->get ? reinterpret_cast<System_Reflection_MethodInfo_t*>(
                               zentu::vm::ZentuReflectionGetMethodObject(property->get, PropertyReflectedClass(self)))
                         : nullptr;
}

System_Reflection_MethodInfo_t* System_Reflection_PropertyInfo_GetSetMethod(System_Reflection_PropertyInfo_t* self,
                                                                            const ZentuMethod*)
{
    const zentu::vm::ZentuProperty* property = PropertyRecord(self);
    return property->set ? reinterpret_cast<System_Reflection_MethodInfo_t*>(
                               zentu::vm::ZentuReflectionGetMethodObject(property->set, PropertyReflectedClass(self)))
                         : nullptr;
}

ManagedObject* System_Reflection_PropertyInfo_GetValue_Object_ObjectArray(System_Reflection_PropertyInfo_t* self,
                                                                          ManagedObject* obj_, ManagedArray* index_,
                                                                          const ZentuMethod*)
{
    System_Reflection_MethodInfo_t* getter = Call_System_Reflection_PropertyInfo_GetGetMethod(self);
    if (!getter)
        Raise(zentu::vm::ZentuExceptionNewArgument(
            nullptr, ("Get Method not found for '" + std::string(PropertyRecord(self)->name) + "'").c_str()));
    return Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(getter, obj_, index_);
}

void System_Reflection_PropertyInfo_SetValue_Object_Object_ObjectArray(System_Reflection_PropertyInfo_t* self,
                                                                       ManagedObject* obj_, ManagedObject* value_,
                                                                       ManagedArray* index_, const ZentuMethod*)
{
    System_Reflection_MethodInfo_t* setter = Call_System_Reflection_PropertyInfo_GetSetMethod(self);
    if (!setter)
        Raise(zentu::vm::ZentuExceptionNewArgument(nullptr, "Set Method not found for the property."));
    const uint32_t indexCount = index_ ? zentu::vm::ZentuArrayGetLength(index_) : 0;
    ManagedArray* arguments = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), static_cast<int32_t>(indexCount + 1));
    auto** slots = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(arguments, sizeof(void*), 0));
    for (uint32_t i = 0; i < indexCount; ++i)
        slots[i] = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(index_, sizeof(void*), 0))[i];
    slots[indexCount] = value_;
    Call_System_Reflection_MethodBase_Invoke_Object_ObjectArray(
        reinterpret_cast<System_Reflection_MethodBase_t*>(setter), obj_, arguments);
}

// ---- Type ----

ManagedString* System_Type_get_Namespace(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::GetNamespace(AsObject(self));
}
ManagedString* System_Type_get_FullName(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::GetFullName(AsObject(self), true, false);
}
ManagedString* System_Type_get_AssemblyQualifiedName(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::GetFullName(AsObject(self), true, true);
}
ManagedString* System_Type_ToString(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::GetFullName(AsObject(self), false, false);
}
System_Type_t* System_Type_get_BaseType(System_Type_t* self, const ZentuMethod*)
{
    return reinterpret_cast<System_Type_t*>(types::MonoType::GetBaseType(AsObject(self)));
}
bool System_Type_get_IsArray(System_Type_t* self, const ZentuMethod*) { return types::Type::IsArray(AsObject(self)); }
bool System_Type_get_IsEnum(System_Type_t* self, const ZentuMethod*)
{
    return !zentu::vm::ZentuTypeIsByRef(RecordOf(self)) && zentu::vm::ZentuClassIsEnum(ClassOf(self));
}
bool System_Type_get_IsValueType(System_Type_t* self, const ZentuMethod*)
{
    return !zentu::vm::ZentuTypeIsByRef(RecordOf(self)) && zentu::vm::ZentuClassIsValueType(ClassOf(self));
}
bool System_Type_get_IsPrimitive(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::IsPrimitive(AsObject(self));
}
bool System_Type_get_IsByRef(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::IsByRef(AsObject(self));
}
bool System_Type_get_IsInterface(System_Type_t* self, const ZentuMethod*)
{
    return zentu::vm::ZentuClassIsInterface(ClassOf(self));
}
bool System_Type_get_IsGenericType(System_Type_t* self, const ZentuMethod*)
{
    return types::Type::IsGenericType(AsObject(self));
}
bool System_Type_get_IsGenericTypeDefinition(System_Type_t* self, const ZentuMethod*)
{
    return types::Type::IsGenericTypeDefinition(AsObject(self));
}
bool System_Type_IsAssignableFrom_System_Type(System_Type_t* self, System_Type_t* c_, const ZentuMethod*)
{
    return types::Type::IsAssignableFrom(AsObject(self), reinterpret_cast<ManagedObject*>(c_));
}
bool System_Type_IsInstanceOfType_Object(System_Type_t* self, ManagedObject* o_, const ZentuMethod*)
{
    return types::Type::IsInstanceOfType(AsObject(self), o_);
}
// A strict subclass: the type itself and interfaces do not count.
bool System_Type_IsSubclassOf_System_Type(System_Type_t* self, System_Type_t* c_, const ZentuMethod*)
{
    if (!c_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("c"));
    return RecordOf(self) != RecordOf(c_) && types::Type::IsSubtypeOf(AsObject(self), AsObject(c_), false);
}
System_Type_t* System_Type_GetElementType(System_Type_t* self, const ZentuMethod*)
{
    return reinterpret_cast<System_Type_t*>(types::MonoType::GetElementType(AsObject(self)));
}
System_Type_t* System_Type_GetGenericTypeDefinition(System_Type_t* self, const ZentuMethod*)
{
    ManagedObject* definition = types::Type::GetGenericTypeDefinition(AsObject(self));
    if (!definition)
        Raise(zentu::vm::ZentuExceptionNewInvalidOperation(
            "Operation is not valid due to the current state of the object."));
    return reinterpret_cast<System_Type_t*>(definition);
}
ManagedArray* System_Type_GetInterfaces(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::GetInterfaces(AsObject(self));
}
ManagedArray* System_Type_GetNestedTypes(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::GetNestedTypes(AsObject(self), types::kBindingPublic);
}

System_Reflection_FieldInfo_t* System_Type_GetField_String(System_Type_t* self, ManagedString* name_,
                                                           const ZentuMethod*)
{
    return Call_System_Type_GetField_String_System_Reflection_BindingFlags(self, name_, kDefaultLookup);
}
System_Reflection_FieldInfo_t* System_Type_GetField_String_System_Reflection_BindingFlags(System_Type_t* self,
                                                                                          ManagedString* name_,
                                                                                          int32_t bindingAttr_,
                                                                                          const ZentuMethod*)
{
    return reinterpret_cast<System_Reflection_FieldInfo_t*>(
        types::MonoType::GetField(AsObject(self), CheckedName(name_), bindingAttr_));
}
ManagedArray* System_Type_GetFields(System_Type_t* self, const ZentuMethod*)
{
    return Call_System_Type_GetFields_System_Reflection_BindingFlags(self, kDefaultLookup);
}
ManagedArray* System_Type_GetFields_System_Reflection_BindingFlags(System_Type_t* self, int32_t bindingAttr_,
                                                                   const ZentuMethod*)
{
    return types::MonoType::GetFields(AsObject(self), bindingAttr_, AsObject(self));
}

System_Reflection_MethodInfo_t* System_Type_GetMethod_String(System_Type_t* self, ManagedString* name_,
                                                             const ZentuMethod*)
{
    return Call_System_Type_GetMethod_String_System_Reflection_BindingFlags(self, name_, kDefaultLookup);
}
System_Reflection_MethodInfo_t* System_Type_GetMethod_String_System_Reflection_BindingFlags(System_Type_t* self,
                                                                                            ManagedString* name_,
                                                                                            int32_t bindingAttr_,
                                                                                            const ZentuMethod*)
{
    return reinterpret_cast<System_Reflection_MethodInfo_t*>(
        Single(types::MonoType::GetMethodsByName(AsObject(self), CheckedName(name_), bindingAttr_,
                                                 (bindingAttr_ & types::kBindingIgnoreCase) != 0, AsObject(self))));
}
// The default binder's choice: the method whose parameter types are exactly the given ones, the most
// derived first (a method redeclared further down hides its base's); the modifiers are not read.
System_Reflection_MethodInfo_t*
System_Type_GetMethod_String_System_Reflection_BindingFlags_System_Reflection_Binder_System_TypeArray_System_Reflection_ParameterModifierArray(
    System_Type_t* self, ManagedString* name_, int32_t bindingAttr_, System_Reflection_Binder_t*, ManagedArray* types_,
    ManagedArray*, const ZentuMethod*)
{
    if (!types_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("types"));
    const uint32_t count = zentu::vm::ZentuArrayGetLength(types_);
    auto** types = static_cast<System_Type_t**>(zentu::vm::ZentuArrayGetElementAddress(types_, sizeof(void*), 0));
    for (uint32_t i = 0; i < count; ++i)
        if (!types[i])
            Raise(zentu::vm::ZentuExceptionNewArgumentNull("types"));
    ManagedArray* found =
        types::MonoType::GetMethodsByName(AsObject(self), CheckedName(name_), bindingAttr_,
                                          (bindingAttr_ & types::kBindingIgnoreCase) != 0, AsObject(self));
    const uint32_t n = zentu::vm::ZentuArrayGetLength(found);
    auto** methods = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(found, sizeof(void*), 0));
    for (uint32_t m = 0; m < n; ++m)
    {
        const ZentuMethod* record = MethodRecord(As<System_Reflection_MethodBase_t>(methods[m]));
        if (record->parametersCount != count)
            continue;
        bool same = true;
        for (uint32_t i = 0; i < count && same; ++i)
            same = zentu::vm::ZentuTypeEquals(record->parameters[i].type, RecordOf(types[i]));
        if (same)
            return As<System_Reflection_MethodInfo_t>(methods[m]);
    }
    return nullptr;
}
ManagedArray* System_Type_GetMethods(System_Type_t* self, const ZentuMethod*)
{
    return Call_System_Type_GetMethods_System_Reflection_BindingFlags(self, kDefaultLookup);
}
ManagedArray* System_Type_GetMethods_System_Reflection_BindingFlags(System_Type_t* self, int32_t bindingAttr_,
                                                                    const ZentuMethod*)
{
    return types::MonoType::GetMethodsByName(AsObject(self), nullptr, bindingAttr_, false, AsObject(self));
}

System_Reflection_PropertyInfo_t* System_Type_GetProperty_String(System_Type_t* self, ManagedString* name_,
                                                                 const ZentuMethod*)
{
    return Call_System_Type_GetProperty_String_System_Reflection_BindingFlags(self, name_, kDefaultLookup);
}
System_Reflection_PropertyInfo_t* System_Type_GetProperty_String_System_Reflection_BindingFlags(System_Type_t* self,
                                                                                                ManagedString* name_,
                                                                                                int32_t bindingAttr_,
                                                                                                const ZentuMethod*)
{
    return reinterpret_cast<System_Reflection_PropertyInfo_t*>(
        Single(types::MonoType::GetPropertiesByName(AsObject(self), CheckedName(name_), bindingAttr_,
                                                    (bindingAttr_ & types::kBindingIgnoreCase) != 0, AsObject(self))));
}
ManagedArray* System_Type_GetProperties(System_Type_t* self, const ZentuMethod*)
{
    return Call_System_Type_GetProperties_System_Reflection_BindingFlags(self, kDefaultLookup);
}
ManagedArray* System_Type_GetProperties_System_Reflection_BindingFlags(System_Type_t* self, int32_t bindingAttr_,
                                                                       const ZentuMethod*)
{
    return types::MonoType::GetPropertiesByName(AsObject(self), nullptr, bindingAttr_, false, AsObject(self));
}

ManagedArray* System_Type_GetConstructors(System_Type_t* self, const ZentuMethod*)
{
    return types::MonoType::GetConstructors(AsObject(self), types::kBindingInstance | types::kBindingPublic,
                                            AsObject(self));
}

System_Type_t* System_Type_GetType_String(ManagedString* typeName_, const ZentuMethod*)
{
    return Call_System_Type_GetType_String_Boolean_Boolean(typeName_, false, false);
}
System_Type_t* System_Type_GetType_String_Boolean(ManagedString* typeName_, bool throwOnError_, const ZentuMethod*)
{
    return Call_System_Type_GetType_String_Boolean_Boolean(typeName_, throwOnError_, false);
}
System_Type_t* System_Type_GetType_String_Boolean_Boolean(ManagedString* typeName_, bool throwOnError_,
                                                          bool ignoreCase_, const ZentuMethod*)
{
    if (!typeName_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("TypeName"));
    return reinterpret_cast<System_Type_t*>(types::Type::FromName(typeName_, throwOnError_, ignoreCase_));
}
int32_t System_Type_GetTypeCode_System_Type(System_Type_t* type_, const ZentuMethod*)
{
    return type_ ? types::Type::GetTypeCode(AsObject(type_)) : 0;
}

// ---- Assembly ----

ManagedString* System_Reflection_Assembly_get_FullName(System_Reflection_Assembly_t* self, const ZentuMethod*)
{
    return reflection::Assembly::GetFullName(AsObject(self));
}
ManagedString* System_Reflection_Assembly_get_Location(System_Reflection_Assembly_t* self, const ZentuMethod*)
{
    return reflection::Assembly::GetLocation(AsObject(self));
}
ManagedArray* System_Reflection_Assembly_GetTypes(System_Reflection_Assembly_t* self, const ZentuMethod*)
{
    return reflection::Assembly::GetTypes(AsObject(self));
}
System_Reflection_Assembly_t* System_Reflection_Assembly_GetCallingAssembly(const ZentuMethod*)
{
    return reinterpret_cast<System_Reflection_Assembly_t*>(reflection::Assembly::GetCallingAssembly());
}
ManagedString* System_Reflection_Assembly_ToString(System_Reflection_Assembly_t* self, const ZentuMethod*)
{
    return reflection::Assembly::GetFullName(AsObject(self));
}
