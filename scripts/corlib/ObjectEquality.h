// Equality and hashing of collection elements as the class library defines them: references through
// their virtual Equals and GetHashCode (null equals only null and hashes to 0); floating-point values as
// Double.Equals does (NaN equals NaN, 0 equals -0); other primitives by value, hashed as their
// GetHashCode would; a struct through its own Equals and GetHashCode overrides when it has them (its
// class given), otherwise bit for bit over the bytes its fields hold (the padding between and after
// them is no part of the value: a struct copied or passed by value need not carry it along).
// ManagedEqualsAt applies the same to an element known only by its class and address (an array's).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

#include "mscorlib.System.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/ValueKind.h"

namespace corlib
{
// A struct element: neither a reference nor a primitive (nor an enum, held as its underlying type).
template <typename E>
inline constexpr bool kIsStruct = !std::is_pointer_v<E> && !std::is_arithmetic_v<E> && !std::is_enum_v<E>;

// The struct's own override of the Object slot, or null when it has Object's or ValueType's (which
// take a boxed value; a struct without its own compares bit for bit here).
inline const zentu::vm::ZentuMethod* StructOverride(zentu::vm::ManagedClass* valueClass, uint16_t slot)
{
    if (!valueClass)
        return nullptr;
    zentu::vm::ZentuClassInit(valueClass);
    const zentu::vm::ZentuMethod* method = valueClass->vtable[slot];
    return method && zentu::vm::ZentuClassIsValueType(method->klass) ? method : nullptr;
}

// Sets to 0xff the bytes of a value of the class, from `base` on, that its instance fields hold, walking
// into fields of struct type; the padding stays as it was. Bytes past `size` are never touched.
inline void MarkFieldBytes(zentu::vm::ManagedClass* valueClass, size_t base, unsigned char* mask, size_t size)
{
    zentu::vm::ZentuClassInit(valueClass);
    void* iter = nullptr;
    while (const zentu::vm::ZentuField* field = zentu::vm::ZentuClassGetFields(valueClass, &iter))
    {
        if (!zentu::vm::ZentuFieldIsInstance(field))
            continue;
        const int32_t offset =
            zentu::vm::ZentuFieldGetOffset(field) - static_cast<int32_t>(sizeof(zentu::vm::ManagedObject));
        if (offset < 0)
            continue;
        const size_t at = base + static_cast<size_t>(offset);
        const zentu::vm::ZentuType* type = zentu::vm::ZentuFieldGetType(field);
        const uint8_t kind = zentu::vm::ZentuTypeGetKind(type);
        if (!zentu::vm::ZentuTypeIsByRef(type) &&
            (kind == zentu::vm::kZentuTypeValueType || kind == zentu::vm::kZentuTypeGenericInst))
        {
            zentu::vm::ManagedClass* fieldClass = zentu::vm::ZentuClassFromType(type);
            if (fieldClass && fieldClass != valueClass && zentu::vm::ZentuClassIsValueType(fieldClass))
            {
                MarkFieldBytes(fieldClass, at, mask, size);
                continue;
            }
        }
        uint32_t fieldSize = 0, alignment = 0;
        zentu::vm::ZentuTypeGetSizeAndAlignment(type, &fieldSize, &alignment);
        for (size_t i = at; i < at + fieldSize && i < size; ++i)
            mask[i] = 0xff;
    }
}

// The mask of a struct's field bytes, made once per struct type; every byte without the class.
template <typename E>
const unsigned char* FieldBytesMask(zentu::vm::ManagedClass* valueClass)
{
    static const std::array<unsigned char, sizeof(E)> kEvery = []
    {
        std::array<unsigned char, sizeof(E)> every;
        every.fill(0xff);
        return every;
    }();
    if (!valueClass)
        return kEvery.data();
    static const std::array<unsigned char, sizeof(E)> mask = [valueClass]
    {
        std::array<unsigned char, sizeof(E)> fields{};
        MarkFieldBytes(valueClass, 0, fields.data(), fields.size());
        return fields;
    }();
    return mask.data();
}

// The value's bytes with its padding cleared.
template <typename E>
std::array<unsigned char, sizeof(E)> FieldBytes(const E& value, zentu::vm::ManagedClass* valueClass)
{
    std::array<unsigned char, sizeof(E)> bytes;
    std::memcpy(bytes.data(), &value, sizeof(E));
    const unsigned char* mask = FieldBytesMask<E>(valueClass);
    for (size_t i = 0; i < sizeof(E); ++i)
        bytes[i] &= mask[i];
    return bytes;
}

template <typename E>
bool ManagedEquals(E a, E b, zentu::vm::ManagedClass* valueClass = nullptr)
{
    if constexpr (std::is_pointer_v<E>)
    {
        if (a == b)
            return true;
        if (!a || !b)
            return false;
        // A boxed value's own override (Int32.Equals) takes the unboxed value.
        return CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(a),
                                                       reinterpret_cast<zentu::vm::ManagedObject*>(b));
    }
    else if constexpr (std::is_floating_point_v<E>)
    {
        (void)valueClass;
        return a == b || (std::isnan(a) && std::isnan(b));
    }
    else
    {
        if constexpr (kIsStruct<E>)
        {
            if (const zentu::vm::ZentuMethod* equals =
                    StructOverride(valueClass, zentu::gen::kSlot_System_Object_Equals_Object))
            {
                return zentu::gen::CallMethod<bool>(equals, &a, zentu::vm::ZentuBox(valueClass, &b));
            }
        }
        if constexpr (kIsStruct<E>)
            return FieldBytes(a, valueClass) == FieldBytes(b, valueClass);
        else
        {
            (void)valueClass;
            return std::memcmp(&a, &b, sizeof(E)) == 0;
        }
    }
}

template <typename E>
int32_t ManagedHashCode(E item, zentu::vm::ManagedClass* valueClass = nullptr)
{
    (void)valueClass;
    if constexpr (std::is_pointer_v<E>)
    {
        if (!item)
            return 0;
        return CallVirtual_System_Object_GetHashCode(reinterpret_cast<System_Object_t*>(item));
    }
    else if constexpr (std::is_same_v<E, bool>)
    {
        return item ? 1 : 0;
    }
    else if constexpr (std::is_floating_point_v<E>)
    {
        // Equal values hash alike: both zeros to 0, every NaN as the quiet NaN.
        if (item == 0)
            return 0;
        if (std::isnan(item))
            item = std::numeric_limits<E>::quiet_NaN();
        if constexpr (sizeof(E) == sizeof(uint32_t))
        {
            int32_t bits;
            std::memcpy(&bits, &item, sizeof bits);
            return bits;
        }
        else
        {
            uint64_t bits;
            std::memcpy(&bits, &item, sizeof bits);
            return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
        }
    }
    else if constexpr (std::is_same_v<E, char16_t>)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(item) | (static_cast<uint32_t>(item) << 16));
    }
    else if constexpr (std::is_integral_v<E> && std::is_signed_v<E> && sizeof(E) == 1)
    {
        const auto bits = static_cast<uint32_t>(static_cast<int32_t>(item));
        return static_cast<int32_t>(bits ^ (bits << 8));
    }
    else if constexpr (std::is_integral_v<E> && std::is_signed_v<E> && sizeof(E) == 2)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(item)) |
                                    (static_cast<uint32_t>(item) << 16));
    }
    else if constexpr (std::is_integral_v<E> && sizeof(E) <= sizeof(int32_t))
    {
        return static_cast<int32_t>(item);
    }
    else if constexpr (std::is_integral_v<E>)
    {
        const auto bits = static_cast<uint64_t>(item);
        return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    }
    else
    {
        if (const zentu::vm::ZentuMethod* hash =
                StructOverride(valueClass, zentu::gen::kSlot_System_Object_GetHashCode))
        {
            return zentu::gen::CallMethod<int32_t>(hash, &item);
        }
        // Otherwise its field bytes, folded a word at a time.
        const std::array<unsigned char, sizeof(E)> fieldBytes = FieldBytes(item, valueClass);
        const unsigned char* bytes = fieldBytes.data();
        uint32_t hash = 0;
        for (size_t i = 0; i < sizeof(E); i += sizeof(uint32_t))
        {
            uint32_t word = 0;
            std::memcpy(&word, bytes + i, sizeof(E) - i < sizeof word ? sizeof(E) - i : sizeof word);
            hash = (hash << 5 | hash >> 27) ^ word;
        }
        return static_cast<int32_t>(hash);
    }
}

// Whether element.Equals(value) holds for an element known only by its class and address (an array's):
// a reference as above; a value only against a boxed value of its own class, reals as Double.Equals
// compares them, a struct through its own Equals (on a boxed copy) when it has one, else bit for bit over
// its field bytes.
inline bool ManagedEqualsAt(zentu::vm::ManagedClass* elementClass, size_t size, const void* address,
                            zentu::vm::ManagedObject* value)
{
    if (!zentu::vm::ZentuClassIsValueType(elementClass))
        return ManagedEquals(LoadValue<zentu::vm::ManagedObject*>(address), value);
    if (!value || value->klass != elementClass)
        return false;
    const void* other = zentu::vm::ZentuUnbox(value);
    const ValueKind kind = ValueKindOf(elementClass);
    switch (kind)
    {
    case ValueKind::R4:
        return ManagedEquals(LoadValue<float>(address), LoadValue<float>(other));
    case ValueKind::R8:
        return ManagedEquals(LoadValue<double>(address), LoadValue<double>(other));
    case ValueKind::None:
        if (StructOverride(elementClass, zentu::gen::kSlot_System_Object_Equals_Object))
            return ManagedEquals(zentu::vm::ZentuBox(elementClass, const_cast<void*>(address)), value);
        break;
    default:
        break;
    }
    if (kind != ValueKind::None)
        return std::memcmp(address, other, size) == 0;
    std::vector<unsigned char> mask(size, 0);
    MarkFieldBytes(elementClass, 0, mask.data(), size);
    const auto* x = static_cast<const unsigned char*>(address);
    const auto* y = static_cast<const unsigned char*>(other);
    for (size_t i = 0; i < size; ++i)
        if ((x[i] & mask[i]) != (y[i] & mask[i]))
            return false;
    return true;
}
} // namespace corlib
