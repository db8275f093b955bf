// The information records the managed method, property and event objects fill from their runtime
// records: declaring and reflected types, names, accessors and attribute flags.
#include <cstring>

#include "libzentu/icalls/mscorlib/System.Reflection/Reflection.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/ZentuType.h"

namespace zentu::icalls::mscorlib::Reflection
{

using vm::ManagedClass;
using vm::ManagedObject;

namespace
{

ManagedObject* TypeObjectOf(ManagedClass* klass)
{
    return klass ? vm::ZentuReflectionGetTypeObject(klass->byvalType) : nullptr;
}

ManagedObject* MethodObject(const vm::ZentuMethod* method, ManagedClass* reflected)
{
    return method ? vm::ZentuReflectionGetMethodObject(method, reflected) : nullptr;
}

// Word `index` after the object header of a reflection object.
template <typename T>
T Word(ManagedObject* object, int index)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(object) + sizeof(ManagedObject) + index * sizeof(void*),
                sizeof value);
    return value;
}

ManagedClass* MemberClassOfType(ManagedObject* typeObject)
{
    if (!typeObject)
        return nullptr;
    const vm::ZentuType* type = Word<const vm::ZentuType*>(typeObject, 0);
    return type ? vm::ZentuClassFromType(type) : nullptr;
}

} // namespace

void MonoMethodInfo::GetMethodInfo(const vm::ZentuMethod* method, MethodInformation* info)
{
    info->declaringType = TypeObjectOf(method->klass);
    if (method->returnType)
        info->returnType = vm::ZentuReflectionGetTypeObject(method->returnType);
    info->attributes = method->flags;
    info->implementationAttributes = method->iflags;
}

void MonoPropertyInfo::GetPropertyInfo(ManagedObject* property, PropertyInformation* info, int32_t mask)
{
    // A property object holds its reflected class, then its property record.
    ManagedClass* reflected = Word<ManagedClass*>(property, 0);
    const vm::ZentuProperty* record = Word<const vm::ZentuProperty*>(property, 1);
    if (mask & kPropertyReflectedType)
        info->type = TypeObjectOf(reflected);
    else if (mask & kPropertyDeclaringType)
        info->type = TypeObjectOf(record->parent);
    if (mask & kPropertyName)
        info->name = vm::ZentuStringNewFromCString(record->name);
    if (mask & kPropertyAttributes)
        info->attributes = static_cast<int32_t>(record->attrs);
    if (mask & kPropertyGetMethod)
        info->getMethod = MethodObject(record->get, reflected);
    if (mask & kPropertySetMethod)
        info->setMethod = MethodObject(record->set, reflected);
}

void MonoEventInfo::GetEventInfo(ManagedObject* event, EventInformation* info)
{
    static ManagedClass* const methodInfoClass = vm::ZentuClassFromName(nullptr, "System.Reflection", "MethodInfo");
    // An event object holds its reflected type and then its event record (after the base class's word).
    ManagedObject* reflectedType = Word<ManagedObject*>(event, 1);
    const vm::ZentuEvent* record = Word<const vm::ZentuEvent*>(event, 2);
    ManagedClass* reflected = MemberClassOfType(reflectedType);
    info->declaringType = TypeObjectOf(record->parent);
    info->reflectedType = reflectedType;
    info->name = vm::ZentuStringNewFromCString(record->name);
    info->addMethod = MethodObject(record->add, reflected);
    info->removeMethod = MethodObject(record->remove, reflected);
    info->raiseMethod = MethodObject(record->raise, reflected);
    info->attributes = record->type ? vm::ZentuTypeGetAttrs(record->type) : 0;
    info->otherMethods = vm::ZentuArrayNewFromElementClass(methodInfoClass, 0);
}

} // namespace zentu::icalls::mscorlib::Reflection
