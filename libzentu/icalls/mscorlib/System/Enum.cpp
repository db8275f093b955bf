// Enum values: boxing as the underlying type, comparison, hashing, conversion from an integral value,
// the underlying type, and the names and values of an enum's members.
#include <cstring>

#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Reflection.h"

namespace zentu::icalls::mscorlib::System
{

using vm::ManagedClass;
using vm::ManagedObject;

namespace
{

// The address points into the box itself, not at a copy, so the box has to stay reachable for as
// long as the bytes are read.
const uint8_t* ValueOf(ManagedObject* box) { return static_cast<const uint8_t*>(vm::ZentuUnbox(box)); }

// Going through memcpy puts no alignment demand on the address. T alone decides how many bytes are
// read, so it must fit the type code the caller switched on.
template <typename T>
T Read(const uint8_t* address)
{
    T value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

// The class of the enum's underlying type; an enum's element class (any other class's is itself).
ManagedClass* UnderlyingClass(ManagedClass* klass)
{
    // Null stands for three cases at once: no class, no element class, or a class that is its own
    // element class. Callers must test for it before they use the result.
    return klass && klass->elementClass && klass->elementClass != klass ? klass->elementClass : nullptr;
}

// The type code of a value class, an enum's taken from its underlying type.
uint8_t EnumKindOf(ManagedClass* klass)
{
    // A class that is no enum, or an enum without an underlying class, keeps its own type code. A
    // boxed plain int therefore works here as well as an enum over int.
    if (ManagedClass* underlying = vm::ZentuClassIsEnum(klass) ? UnderlyingClass(klass) : nullptr)
        klass = underlying;
    return vm::ZentuTypeGetKind(klass->byvalType);
}

// The byte size of an integral type code; 0 for any other.
uint32_t IntegralSize(uint8_t kind)
{
    // A size of 0 makes a later memcpy copy nothing, so the target keeps the content it was
    // allocated with.
    switch (kind)
    {
    case vm::kZentuTypeI1:
    case vm::kZentuTypeU1:
        return 1;
    case vm::kZentuTypeChar:
    case vm::kZentuTypeI2:
    case vm::kZentuTypeU2:
        return 2;
    case vm::kZentuTypeI4:
    case vm::kZentuTypeU4:
        return 4;
    case vm::kZentuTypeI8:
    case vm::kZentuTypeU8:
        return 8;
    default:
        return 0;
    }
}

[[noreturn]] void RaiseNotRuntimeType() { RaiseArgument("enumType", "Type must be a type provided by the runtime."); }

// Compares instead of subtracting: for int32, -2147483648 minus 1 would overflow, while this gives
// -1.
template <typename T>
int32_t Order(T a, T b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

ManagedObject* Enum::BoxUnderlying(ManagedObject* value)
{
    if (!value)
        return nullptr;
    ManagedClass* underlying = UnderlyingClass(value->klass);
    if (!underlying)
        return nullptr;
    vm::ZentuClassInit(underlying);
    ManagedObject* box = vm::ZentuObjectNew(underlying);
    // instanceSize counts the object header too, so taking the header off leaves the bare value, 4
    // bytes for an enum over int.
    std::memcpy(vm::ZentuUnbox(box), ValueOf(value), underlying->instanceSize - sizeof(ManagedObject));
    return box;
}

// Both values are read by the type code of a's class and b's class is not looked at, so the caller
// must pass two values of the same type.
int32_t Enum::CompareValues(ManagedObject* a, ManagedObject* b)
{
    const uint8_t* x = ValueOf(a);
    const uint8_t* y = ValueOf(b);
    switch (EnumKindOf(a->klass))
    {
    case vm::kZentuTypeChar:
    case vm::kZentuTypeU2:
        // Two 16-bit values widened to int32 cannot overflow here. The result is the distance and
        // not just a sign: 10 against 3 gives 7, where the other cases give 1, so only the sign
        // means the same throughout.
        return static_cast<int32_t>(Read<uint16_t>(x)) - static_cast<int32_t>(Read<uint16_t>(y));
    case vm::kZentuTypeI1:
        return Order(Read<int8_t>(x), Read<int8_t>(y));
    case vm::kZentuTypeI2:
        return Order(Read<int16_t>(x), Read<int16_t>(y));
    case vm::kZentuTypeI4:
        return Order(Read<int32_t>(x), Read<int32_t>(y));
    case vm::kZentuTypeI8:
        return Order(Read<int64_t>(x), Read<int64_t>(y));
    case vm::kZentuTypeU1:
        return Order(Read<uint8_t>(x), Read<uint8_t>(y));
    case vm::kZentuTypeU4:
        return Order(Read<uint32_t>(x), Read<uint32_t>(y));
    case vm::kZentuTypeU8:
        return Order(Read<uint64_t>(x), Read<uint64_t>(y));
    default:
        return 0;
    }
}

int32_t Enum::HashValue(ManagedObject* value)
{
    const uint8_t* data = ValueOf(value);
    switch (EnumKindOf(value->klass))
    {
    case vm::kZentuTypeI1:
        return Read<int8_t>(data);
    case vm::kZentuTypeU1:
        return Read<uint8_t>(data);
    case vm::kZentuTypeChar:
    case vm::kZentuTypeU2:
    case vm::kZentuTypeI2:
        // A signed 16-bit value is read as unsigned as well: -1 hashes to 65535, while an I1 of -1
        // keeps its sign and hashes to -1.
        return Read<uint16_t>(data);
    case vm::kZentuTypeI4:
    case vm::kZentuTypeU4:
        return Read<int32_t>(data);
    case vm::kZentuTypeI8:
    case vm::kZentuTypeU8:
    {
        const uint64_t v = Read<uint64_t>(data);
        // Folds the halves together so that the high one counts too: 0x0000000100000002 gives 1 ^
        // 2 = 3.
        return static_cast<int32_t>(static_cast<uint32_t>(v) ^ static_cast<uint32_t>(v >> 32));
    }
    default:
        return 0;
    }
}

// Widens the integer to 64 bits by its own type, then stores as many bytes as the enum's
// underlying type has. There is no range check: 300 put into an enum over byte becomes 44.
ManagedObject* Enum::FromValue(ManagedObject* type, ManagedObject* value)
{
    if (!type)
        RaiseArgumentNull("enumType");
    if (!value)
        RaiseArgumentNull("value");
    ManagedClass* klass = ClassOfTypeObject(type);
    // UnderlyingClass accepts a null class, so a type object without a class also ends in the
    // argument error below, before klass is initialised.
    ManagedClass* underlying = UnderlyingClass(klass);
    if (!underlying)
        RaiseNotRuntimeType();
    vm::ZentuClassInit(klass);
    ManagedObject* result = vm::ZentuObjectNew(klass);
    const uint8_t* data = ValueOf(value);
    int64_t integer = 0;
    // An instance of a reference type gets code 0 and none of its bytes are read as a number;
    // integer then stays 0.
    switch (vm::ZentuClassIsValueType(value->klass) ? EnumKindOf(value->klass) : 0)
    {
    case vm::kZentuTypeI1:
        // The signed cases extend the sign, so an int of -1 stored in an enum over long is still
        // -1.
        integer = Read<int8_t>(data);
        break;
    case vm::kZentuTypeI2:
        integer = Read<int16_t>(data);
        break;
    case vm::kZentuTypeI4:
        integer = Read<int32_t>(data);
        break;
    case vm::kZentuTypeU1:
        integer = Read<uint8_t>(data);
        break;
    case vm::kZentuTypeU2:
        integer = Read<uint16_t>(data);
        break;
    case vm::kZentuTypeU4:
        integer = Read<uint32_t>(data);
        break;
    case vm::kZentuTypeI8:
    case vm::kZentuTypeU8:
        // One signed read serves both 64-bit kinds, since the bits are copied on unchanged.
        integer = Read<int64_t>(data);
        break;
    default:
        break;
    }
    const uint8_t kind = vm::ZentuTypeGetKind(underlying->byvalType);
    const uint32_t size = kind == vm::kZentuTypeChar ? 0 : IntegralSize(kind);
    std::memcpy(vm::ZentuUnbox(result), &integer, size);
    return result;
}

ManagedObject* Enum::UnderlyingType(ManagedObject* type)
{
    ManagedClass* underlying = UnderlyingClass(ClassOfTypeObject(type));
    if (!underlying)
        RaiseNotRuntimeType();
    return vm::ZentuReflectionGetTypeObject(underlying->byvalType);
}

// Fills two parallel arrays: entry i of names and entry i of values belong to the same member, in
// the order the field walk yields them.
void MonoEnumInfo::Fill(ManagedObject* type, MonoEnumInfoFields* info)
{
    ManagedClass* klass = ClassOfTypeObject(type);
    ManagedClass* underlying = UnderlyingClass(klass);
    if (!underlying)
        RaiseNotRuntimeType();
    // Enums are never generic instances here (the declaration language has none), so the class's own
    // fields are the definition's.
    ManagedClass* definition = klass;
    vm::ZentuClassSetupFields(definition);
    // The value__ field takes one place, so an enum with three members has a fieldCount of 4 and a
    // count of 3.
    const int32_t count = definition->fieldCount > 0 ? definition->fieldCount - 1 : 0;
    info->underlyingType = vm::ZentuReflectionGetTypeObject(underlying->byvalType);
    info->names = vm::ZentuArrayNewFromElementClass(vm::ZentuClassFromName(nullptr, "System", "String"), count);
    info->values = vm::ZentuArrayNewFromElementClass(klass, count);
    const uint8_t kind = vm::ZentuTypeGetKind(underlying->byvalType);
    const uint32_t size = IntegralSize(kind);
    const uint32_t slot = info->values->object.klass->elementSize;
    int32_t i = 0;
    void* iter = nullptr;
    while (const vm::ZentuField* field = vm::ZentuClassGetFields(definition, &iter))
    {
        // value__ holds an instance's value and is no member. The index test keeps both arrays
        // from being overrun if the walk yields more fields than were counted.
        if (std::strcmp(vm::ZentuFieldGetName(field), "value__") == 0 || i >= count)
            continue;
        // The string is made before the element address is taken, so no allocation falls between
        // the address and the store.
        vm::ManagedString* name = vm::ZentuStringNewFromCString(vm::ZentuFieldGetName(field));
        static_cast<vm::ManagedString**>(vm::ZentuArrayGetElementAddress(info->names, sizeof(void*), 0))[i] = name;
        // A member without a constant, or with one wider than a slot, still keeps its name and its
        // place, so the entries after it stay paired.
        if (const uint8_t* constant = vm::ZentuClassGetFieldDefaultValue(field, nullptr); constant && size <= slot)
            std::memcpy(vm::ZentuArrayGetElementAddress(info->values, slot, i), constant, size);
        ++i;
    }
}

} // namespace zentu::icalls::mscorlib::System
