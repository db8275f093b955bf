// The shared helpers of the event bodies (EventSupport.h).
#include "scripts/engine/Events/EventSupport.h"

#include <string>
#include <vector>

#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeNameParser.h"

namespace engine::events
{

namespace
{

// The engine assembly's full name: stored type names without an assembly are looked up there first.
constexpr const char* kEngineAssembly = "VornaEngine, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

} // namespace

ManagedClass* GenericInstanceOf(const void* object, int32_t typeDefinition)
{
    ManagedClass* definition = zentu::vm::ZentuClassFromTypeDefinitionIndex(typeDefinition);
    for (ManagedClass* klass = static_cast<const ManagedObject*>(zentu::gen::NotNull(object))->klass; klass;
         klass = klass->parent)
        if (klass->genericClass && zentu::vm::ZentuGenericClassGetDefinition(klass->genericClass) == definition)
            return klass;
    // Every caller's class derives from the definition it names.
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewInvalidOperation("not an instance of the event class"));
}

ManagedClass* ArgumentClass(ManagedClass* instance, uint32_t index)
{
    return zentu::vm::ZentuClassFromType(instance->genericClass->context.classInst->typeArgv[index]);
}

Type* TypeObjectOf(ManagedClass* klass)
{
    return reinterpret_cast<Type*>(zentu::vm::ZentuReflectionGetTypeObject(klass->byvalType));
}

ManagedClass* SiblingClass(ManagedClass* instance, int32_t typeDefinition)
{
    return zentu::vm::ZentuGenericClassGetClass(
        zentu::vm::ZentuGenericClassGet(typeDefinition, instance->genericClass->context.classInst));
}

ManagedClass* InstanceOver(int32_t typeDefinition, Type* argument)
{
    const std::vector<const zentu::vm::ZentuType*> arguments{
        reinterpret_cast<const zentu::vm::ZentuType*>(zentu::gen::NotNull(argument)->_impl)};
    return zentu::vm::ZentuGenericClassGetClass(
        zentu::vm::ZentuGenericClassGet(typeDefinition, zentu::vm::ZentuGenericInstIntern(arguments)));
}

ManagedObject** Slots(ManagedArray* array)
{
    return static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0));
}

ManagedArray* NewObjectArray(int32_t length)
{
    return zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object),
                                                    length);
}

void CheckArgumentClass(ManagedObject* argument, ManagedClass* klass)
{
    if (!argument || zentu::vm::ZentuObjectIsInstanceOf(argument, klass))
        return;
    zentu::vm::ManagedString* text = Call_System_String_Format_String_Object_Object(
        zentu::vm::ZentuStringNewFromCString("The argument is of type {0}, where the call expects {1}."),
        Call_System_Object_GetType(reinterpret_cast<System::Object*>(argument)), TypeObjectOf(klass));
    const std::string message = zentu::utils::ZentuUtf16ToUtf8(text->chars, text->length);
    RaiseArgument(message.c_str());
}

void CheckArguments(ManagedArray* args, ManagedClass* instance, uint32_t count)
{
    if (zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(args)) != count)
        RaiseArgument("The call was given another number of arguments than it takes.");
    ManagedObject** slots = Slots(args);
    for (uint32_t i = 0; i < count; ++i)
        CheckArgumentClass(slots[i], ArgumentClass(instance, i));
}

Type* ResolveArgumentType(VornaEngine::Events::StoredEventArgument* arguments)
{
    zentu::vm::ManagedString* name = zentu::gen::NotNull(arguments)->m_ObjectArgumentTypeName;
    if (!System::String::IsNullOrEmpty(name))
    {
        Type* type = Call_System_Type_GetType_String_Boolean_Boolean(
            zentu::vm::ZentuTypeNameAddAssemblyIfUnqualified(name, kEngineAssembly), false, false);
        if (!type)
            type = Call_System_Type_GetType_String_Boolean_Boolean(name, false, false);
        if (type)
            return type;
    }
    return TypeObjectOf(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Object));
}

} // namespace engine::events
