// The primitive a value class holds (an enum's through its underlying type), for code that knows an
// element only by its class and address: Array's copy, sort and search, and the default orderings.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/ZentuType.h"

namespace corlib
{
enum class ValueKind : uint8_t
{
    None,
    Boolean,
    Char,
    I1,
    U1,
    I2,
    U2,
    I4,
    U4,
    I8,
    U8,
    R4,
    R8,
    I,
    U
};

// None for references and structs.
inline ValueKind ValueKindOf(zentu::vm::ManagedClass* klass)
{
    if (!zentu::vm::ZentuClassIsValueType(klass))
        return ValueKind::None;
    zentu::vm::ZentuClassInit(klass);
    if (zentu::vm::ZentuClassIsEnum(klass) && klass->elementClass)
        klass = klass->elementClass;
    switch (zentu::vm::ZentuTypeGetKind(klass->byvalType))
    {
    case zentu::vm::kZentuTypeBoolean:
        return ValueKind::Boolean;
    case zentu::vm::kZentuTypeChar:
        return ValueKind::Char;
    case zentu::vm::kZentuTypeI1:
        return ValueKind::I1;
    case zentu::vm::kZentuTypeU1:
        return ValueKind::U1;
    case zentu::vm::kZentuTypeI2:
        return ValueKind::I2;
    case zentu::vm::kZentuTypeU2:
        return ValueKind::U2;
    case zentu::vm::kZentuTypeI4:
        return ValueKind::I4;
    case zentu::vm::kZentuTypeU4:
        return ValueKind::U4;
    case zentu::vm::kZentuTypeI8:
        return ValueKind::I8;
    case zentu::vm::kZentuTypeU8:
        return ValueKind::U8;
    case zentu::vm::kZentuTypeR4:
        return ValueKind::R4;
    case zentu::vm::kZentuTypeR8:
        return ValueKind::R8;
    case zentu::vm::kZentuTypeI:
        return ValueKind::I;
    case zentu::vm::kZentuTypeU:
        return ValueKind::U;
    default:
        return ValueKind::None;
    }
}

// Calls visit(static_cast<T*>(nullptr)) with the C++ type T that holds values of the kind; false,
// without a call, for None.
template <typename Visit>
bool VisitValueKind(ValueKind kind, Visit&& visit)
{
    switch (kind)
    {
    case ValueKind::Boolean:
        visit(static_cast<bool*>(nullptr));
        return true;
    case ValueKind::Char:
        visit(static_cast<char16_t*>(nullptr));
        return true;
    case ValueKind::I1:
        visit(static_cast<int8_t*>(nullptr));
        return true;
    case ValueKind::U1:
        visit(static_cast<uint8_t*>(nullptr));
        return true;
    case ValueKind::I2:
        visit(static_cast<int16_t*>(nullptr));
        return true;
    case ValueKind::U2:
        visit(static_cast<uint16_t*>(nullptr));
        return true;
    case ValueKind::I4:
        visit(static_cast<int32_t*>(nullptr));
        return true;
    case ValueKind::U4:
        visit(static_cast<uint32_t*>(nullptr));
        return true;
    case ValueKind::I8:
        visit(static_cast<int64_t*>(nullptr));
        return true;
    case ValueKind::U8:
        visit(static_cast<uint64_t*>(nullptr));
        return true;
    case ValueKind::R4:
        visit(static_cast<float*>(nullptr));
        return true;
    case ValueKind::R8:
        visit(static_cast<double*>(nullptr));
        return true;
    case ValueKind::I:
        visit(static_cast<intptr_t*>(nullptr));
        return true;
    case ValueKind::U:
        visit(static_cast<uintptr_t*>(nullptr));
        return true;
    case ValueKind::None:
        break;
    }
    return false;
}

// A value of T read from an element's address; a Boolean is any non-zero byte.
template <typename T>
T LoadValue(const void* address)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return *static_cast<const uint8_t*>(address) != 0;
    }
    else
    {
        T value;
        std::memcpy(&value, address, sizeof value);
        return value;
    }
}
} // namespace corlib
