// Method objects: the name, invocation through the runtime's invoker, the base definition, and the
// unsupported calls of the generic method classes, property modifiers and the code-emitting builders.
//
// Rules kept: `InternalInvoke` refuses an array constructor call whose argument count is neither the rank nor twice
// it, and arguments that are not boxed Int32s, before reading them.
#include <cstring>
#include <string>
#include <vector>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Reflection/Reflection.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFormat.h"
#include "libzentu/vm/Registration.h"
#include "libzentu/vm/TypeName.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Reflection.h"

namespace zentu::icalls::mscorlib::Reflection
{

using vm::ManagedArray;
using vm::ManagedClass;
using vm::ManagedObject;

namespace
{

// A method object holds its method record, then its name, then its reflected type.
const vm::ZentuMethod* MethodRecordOf(ManagedObject* method)
{
    if (!method)
        vm::ZentuExceptionRaiseNullReference();
    const vm::ZentuMethod* record;
    std::memcpy(&record, reinterpret_cast<const uint8_t*>(method) + sizeof(ManagedObject), sizeof record);
    return record;
}

int32_t BoxedInt(ManagedArray* arguments, uint32_t i)
{
    ManagedObject* box = static_cast<ManagedObject**>(vm::ZentuArrayGetElementAddress(arguments, sizeof(void*), 0))[i];
    if (!box || vm::ZentuTypeGetKind(box->klass->byvalType) != vm::kZentuTypeI4)
        RaiseArgument(nullptr, "Object of type 'System.Object' cannot be converted to type 'System.Int32'.");
    int32_t value;
    std::memcpy(&value, vm::ZentuUnbox(box), sizeof value);
    return value;
}

} // namespace

vm::ManagedString* MonoMethod::GetName(ManagedObject* method)
{
    vm::ManagedString* name = vm::ZentuStringNewFromCString(MethodRecordOf(method)->name);
    std::memcpy(reinterpret_cast<uint8_t*>(method) + sizeof(ManagedObject) + sizeof(void*), &name, sizeof name);
    return name;
}

bool MonoMethod::IsGenericMethodDefinition(ManagedObject* method) { return (MethodRecordOf(method)->bits & 1u) != 0; }

ManagedObject* MonoMethod::InternalInvoke(ManagedObject* method, ManagedObject* target, ManagedArray* arguments,
                                          ManagedObject** exception)
{
    *exception = nullptr;
    const vm::ZentuMethod* record = MethodRecordOf(method);
    void* instance = nullptr;
    const bool isConstructor = std::strcmp(record->name, ".ctor") == 0;
    if (!(record->flags & kMemberStatic))
    {
        if (target)
        {
            if (!vm::ZentuObjectIsInstanceOf(target, record->klass))
                return nullptr;
            if (const vm::ZentuMethod* resolved = vm::ZentuObjectGetVirtualMethod(target, record))
                record = resolved;
            instance = vm::ZentuClassIsValueType(record->klass) ? vm::ZentuUnbox(target) : target;
        }
        else if (!isConstructor)
        {
            Raise(vm::ZentuExceptionNewTarget("Non-static method requires a target"));
        }
    }
    const uint32_t count = arguments ? vm::ZentuArrayGetLength(arguments) : 0;
    if (count != record->parametersCount)
        return nullptr;
    ManagedClass* declaring = record->klass;
    if (isConstructor && declaring->rank > 0)
    {
        const uint32_t rank = declaring->rank;
        if (count != rank && count != 2 * rank)
            return nullptr;
        std::vector<int32_t> lengths(rank);
        std::vector<int32_t> lowerBounds(rank);
        for (uint32_t k = 0; k < rank; ++k)
        {
            if (count == rank)
                lengths[k] = BoxedInt(arguments, k);
            else
            {
                lowerBounds[k] = BoxedInt(arguments, k);
                lengths[k] = BoxedInt(arguments, rank + k);
            }
        }
        return reinterpret_cast<ManagedObject*>(
            vm::ZentuArrayNewFull(declaring, lengths.data(), count == rank ? nullptr : lowerBounds.data()));
    }
    ManagedObject* thrown = nullptr;
    ManagedObject* result = vm::ZentuRuntimeInvokeArray(record, instance, arguments, &thrown);
    if (thrown)
        Raise(thrown);
    return result;
}

ManagedObject* MonoMethod::GetBaseDefinition(ManagedObject* method)
{
    const vm::ZentuMethod* record = MethodRecordOf(method);
    ManagedClass* klass = record->klass;
    if (!klass || !(record->flags & kMethodVirtual) || vm::ZentuClassIsInterface(klass) ||
        (record->flags & kMethodNewSlot))
        return method;
    ManagedClass* reached = klass;
    while (reached->parent)
    {
        vm::ZentuClassInit(reached->parent);
        if (record->slot >= reached->parent->vtableCount)
            break;
        reached = reached->parent;
    }
    if (reached == klass)
        return method;
    vm::ZentuClassInit(reached);
    const vm::ZentuMethod* base = reached->vtable[record->slot];
    if (!base)
    {
        void* iter = nullptr;
        while (const vm::ZentuMethod* candidate = vm::ZentuClassGetMethods(reached, &iter))
            if (candidate->slot == record->slot)
            {
                base = candidate;
                break;
            }
    }
    return base ? vm::ZentuReflectionGetMethodObject(base, reached) : method;
}

namespace
{

constexpr const char* kNotByZentu = "This icall is not supported by zentu.";
constexpr const char* kNoEmit = "System.Reflection.Emit is not supported.";

// The Emit builders' reason is written without the quotes the other calls' reasons carry.
[[noreturn]] void RaiseUnquoted(const char* file, const char* className, const char* methodName)
{
    const std::string message = std::string(file) + "(0) : Unsupported internal call for ZENTU:" + className +
                                "::" + methodName + " - " + kNoEmit;
    Raise(vm::ZentuExceptionNewNotSupported(message.c_str()));
}

} // namespace

ManagedObject* MonoMethod::MakeGenericMethod(ManagedObject* method, ManagedArray* types)
{
    const vm::ZentuMethod* record = MethodRecordOf(method);
    if (!(record->bits & 1u))
        Raise(vm::ZentuExceptionNewInvalidOperation(""));
    // A generic method of a generic class instance is inflated in the class: its definition and the
    // class's arguments come from its generic method record.
    const vm::ZentuMethod* definition = record;
    const vm::ZentuGenericInst* classInst = nullptr;
    if ((record->bits & 2u) && record->genericMethod)
    {
        definition = record->genericMethod->methodDefinition;
        classInst = record->genericMethod->context.classInst;
    }
    std::vector<const vm::ZentuType*> arguments;
    bool complete = true;
    const uint32_t count = types ? vm::ZentuArrayGetLength(types) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        const vm::ZentuType* type =
            TypeOfObject(static_cast<ManagedObject**>(vm::ZentuArrayGetElementAddress(types, sizeof(void*), 0))[i]);
        complete = complete && type;
        if (type)
            arguments.push_back(type);
    }
    const vm::ZentuGenericContainer* container = vm::ZentuMethodGetGenericContainer(definition);
    if (complete && container && static_cast<size_t>(container->typeArgc) == arguments.size())
        if (const vm::ZentuGenericMethod* instance =
                vm::ZentuGetGenericMethod(definition, classInst, vm::ZentuGenericInstIntern(arguments)))
            if (const vm::ZentuMethod* made = vm::ZentuGenericMethodGetMethod(instance))
                return vm::ZentuReflectionGetMethodObject(made, made->klass);
    std::string names;
    for (size_t i = 0; i < arguments.size(); ++i)
        names += (i ? ", " : "") + vm::ZentuTypeGetName(arguments[i], vm::kTypeNameFormatFullName);
    const std::string message =
        "Failed to construct generic method '" +
        (record->klass ? vm::ZentuTypeGetName(record->klass->byvalType, vm::kTypeNameFormatFullName) : std::string()) +
        "::" + record->name + "' with generic arguments [" + names + "] at runtime.";
    Raise(vm::ZentuExceptionNewNotSupported(message.c_str()));
}

void Unsupported::GenericCMethodReflectedType()
{
    vm::ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System.Reflection/MonoGenericCMethod", 0,
                                          "MonoGenericCMethod", "get_ReflectedType", kNotByZentu);
}
void Unsupported::GenericMethodReflectedType()
{
    vm::ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System.Reflection/MonoGenericMethod", 0,
                                          "MonoGenericMethod", "get_ReflectedType", kNotByZentu);
}
void Unsupported::PropertyTypeModifiers()
{
    vm::ZentuRaiseUnsupportedInternalCall("libzentu/icalls/mscorlib/System.Reflection/MonoPropertyInfo", 0,
                                          "MonoPropertyInfo", "GetTypeModifiers", kNotByZentu);
}
void Unsupported::MethodBuilderMakeGenericMethod()
{
    RaiseUnquoted("libzentu/icalls/mscorlib/System.Reflection.Emit/MethodBuilder", "MethodBuilder",
                  "MakeGenericMethod");
}
void Unsupported::ModuleBuilderRegisterToken()
{
    RaiseUnquoted("libzentu/icalls/mscorlib/System.Reflection.Emit/ModuleBuilder", "ModuleBuilder", "RegisterToken");
}
void Unsupported::ModuleBuilderGetToken()
{
    RaiseUnquoted("libzentu/icalls/mscorlib/System.Reflection.Emit/ModuleBuilder", "ModuleBuilder", "getToken");
}
void Unsupported::TypeBuilderCreateGenericClass()
{
    RaiseUnquoted("libzentu/icalls/mscorlib/System.Reflection.Emit/TypeBuilder", "TypeBuilder", "create_generic_class");
}
void Unsupported::TypeBuilderCreateRuntimeClass()
{
    RaiseUnquoted("libzentu/icalls/mscorlib/System.Reflection.Emit/TypeBuilder", "TypeBuilder", "create_runtime_class");
}
void Unsupported::TypeBuilderIsGenericParameter()
{
    RaiseUnquoted("libzentu/icalls/mscorlib/System.Reflection.Emit/TypeBuilder", "TypeBuilder",
                  "get_IsGenericParameter");
}
void Unsupported::TypeBuilderSetupInternalClass()
{
    RaiseUnquoted("libzentu/icalls/mscorlib/System.Reflection.Emit/TypeBuilder", "TypeBuilder", "setup_internal_class");
}

} // namespace zentu::icalls::mscorlib::Reflection
