// Field objects: the declaring or reflected type, the offset, and reading and writing values.
//
// Rules kept: `SetValueInternal` refuses a literal or thread-static field (NotSupportedException "Cannot set a
// constant or thread-static field."); an instance field without a target raises TargetException.
#include <cstring>
#include <string>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System.Reflection/Reflection.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/TypeName.h"

namespace zentu::icalls::mscorlib::Reflection
{

using vm::ManagedClass;
using vm::ManagedObject;

namespace
{

// A field object holds its reflected class, then its field record.
ManagedClass* ReflectedClassOf(ManagedObject* field)
{
    ManagedClass* klass;
    std::memcpy(&klass, reinterpret_cast<const uint8_t*>(field) + sizeof(ManagedObject), sizeof klass);
    return klass;
}

const vm::ZentuField* FieldRecordOf(ManagedObject* field)
{
    if (!field)
        vm::ZentuExceptionRaiseNullReference();
    const vm::ZentuField* record;
    std::memcpy(&record, reinterpret_cast<const uint8_t*>(field) + sizeof(ManagedObject) + sizeof(void*),
                sizeof record);
    return record;
}

} // namespace

ManagedObject* MonoField::GetParentType(ManagedObject* field, bool declaring)
{
    ManagedClass* klass = declaring ? FieldRecordOf(field)->parent : ReflectedClassOf(field);
    return vm::ZentuReflectionGetTypeObject(klass->byvalType);
}

int32_t MonoField::GetFieldOffset(ManagedObject* field)
{
    return FieldRecordOf(field)->offset - static_cast<int32_t>(sizeof(ManagedObject));
}

ManagedObject* MonoField::GetValueInternal(ManagedObject* field, ManagedObject* target)
{
    const vm::ZentuField* record = FieldRecordOf(field);
    if (vm::ZentuFieldIsInstance(record) && !target)
        Raise(vm::ZentuExceptionNewTarget("Non-static field requires a target"));
    return vm::ZentuFieldGetValueObject(record, target);
}

void MonoField::SetValueInternal(ManagedObject* field, ManagedObject* target, ManagedObject* value)
{
    const vm::ZentuField* record = FieldRecordOf(field);
    ManagedClass* fieldClass = vm::ZentuClassFromType(record->type);
    if (value && !vm::ZentuIsAssignableFrom(fieldClass, value->klass))
    {
        const std::string message =
            "Object of type '" + vm::ZentuTypeGetName(value->klass->byvalType, vm::kTypeNameFormatFullName) +
            "' cannot be converted to type '" + vm::ZentuTypeGetName(record->type, vm::kTypeNameFormatFullName) + "'.";
        RaiseArgument("value", message.c_str());
    }
    uint8_t* base;
    if (vm::ZentuFieldGetFlags(record) & kMemberStatic)
    {
        // A literal has no storage to write and a thread-static field none in the class's static
        // data: refused rather than written somewhere else.
        if (!vm::ZentuFieldIsNormalStatic(record))
            Raise(vm::ZentuExceptionNewNotSupported("Cannot set a constant or thread-static field."));
        vm::ZentuRunClassConstructor(record->parent);
        base = static_cast<uint8_t*>(record->parent->staticFields);
        if (!base)
            Raise(vm::ZentuExceptionNewNotSupported("Cannot set a constant or thread-static field."));
    }
    else
    {
        if (!target)
            Raise(vm::ZentuExceptionNewTarget("Non-static field requires a target"));
        base = reinterpret_cast<uint8_t*>(target);
    }
    uint8_t* destination = base + record->offset;
    if (!vm::ZentuClassIsValueType(fieldClass))
    {
        std::memcpy(destination, &value, sizeof value);
        return;
    }
    if (vm::ZentuClassIsNullable(fieldClass))
    {
        ManagedClass* argument = vm::ZentuClassGetNullableArgument(fieldClass);
        const size_t n = argument->instanceSize - sizeof(ManagedObject);
        if (value)
            std::memcpy(destination, vm::ZentuUnbox(value), n);
        destination[n] = value ? 1 : 0;
        return;
    }
    const size_t n = fieldClass->instanceSize - sizeof(ManagedObject);
    if (value)
        std::memcpy(destination, vm::ZentuUnbox(value), n);
    else
        std::memset(destination, 0, n);
}

} // namespace zentu::icalls::mscorlib::Reflection
