// Equality and hashing of collection elements as the class library defines them: references through
// their virtual Equals and GetHashCode (null equals only null and hashes to 0); floating-point values as
// Double.Equals does (NaN equals NaN, 0 equals -0); other primitives by value, hashed as their
// GetHashCode would; a struct through its own Equals and GetHashCode overrides when it has them (its
// class given), otherwise bit for bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"

namespace corlib
{
// The `this` a virtual method takes: a boxed value's own override (Int32.Equals) takes the unboxed value.
template <typename O> void* Self(O* object, const zentu::vm::ZentuMethod* method)
{
    auto* managed = reinterpret_cast<zentu::vm::ManagedObject*>(object);
    return zentu::vm::ZentuClassIsValueType(method->klass) ? zentu::vm::ZentuUnbox(managed) : static_cast<void*>(managed);
}

// A struct element: neither a reference nor a primitive (nor an enum, held as its underlying type).
template <typename E> inline constexpr bool kIsStruct = !std::is_pointer_v<E> && !std::is_arithmetic_v<E> && !std::is_enum_v<E>;

// The struct's own override of the Object slot, or null when it inherits one.
inline const zentu::vm::ZentuMethod* StructOverride(zentu::vm::ManagedClass* valueClass, uint16_t slot)
{
    if (!valueClass)
        return nullptr;
    zentu::vm::ZentuClassInit(valueClass);
    const zentu::vm::ZentuMethod* method = valueClass->vtable[slot];
    return method && method->klass == valueClass ? method : nullptr;
}

template <typename E> bool ManagedEquals(E a, E b, zentu::vm::ManagedClass* valueClass = nullptr)
{
    if constexpr (std::is_pointer_v<E>) {
        if (a == b)
            return true;
        if (!a || !b)
            return false;
        const zentu::vm::ZentuMethod* equals = a->klass->vtable[zentu::gen::kSlot_System_Object_Equals_Object];
        using Fn = bool (*)(void*, zentu::vm::ManagedObject*, const zentu::vm::ZentuMethod*);
        return reinterpret_cast<Fn>(equals->methodPointer)(Self(a, equals), b, equals);
    } else if constexpr (std::is_floating_point_v<E>) {
        (void)valueClass;
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        if constexpr (kIsStruct<E>) {
            if (const zentu::vm::ZentuMethod* equals = StructOverride(valueClass, zentu::gen::kSlot_System_Object_Equals_Object)) {
                using Fn = bool (*)(void*, zentu::vm::ManagedObject*, const zentu::vm::ZentuMethod*);
                return reinterpret_cast<Fn>(equals->methodPointer)(&a, zentu::vm::ZentuBox(valueClass, &b), equals);
            }
        }
        (void)valueClass;
        return std::memcmp(&a, &b, sizeof(E)) == 0;
    }
}

template <typename E> int32_t ManagedHashCode(E item, zentu::vm::ManagedClass* valueClass = nullptr)
{
    (void)valueClass;
    if constexpr (std::is_pointer_v<E>) {
        if (!item)
            return 0;
        const zentu::vm::ZentuMethod* hash = item->klass->vtable[zentu::gen::kSlot_System_Object_GetHashCode];
        using Fn = int32_t (*)(void*, const zentu::vm::ZentuMethod*);
        return reinterpret_cast<Fn>(hash->methodPointer)(Self(item, hash), hash);
    } else if constexpr (std::is_same_v<E, bool>) {
        return item ? 1 : 0;
    } else if constexpr (std::is_floating_point_v<E>) {
        // Equal values hash alike: both zeros to 0, every NaN to one value.
        if (item == 0)
            return 0;
        if (std::isnan(item))
            return 0x7ff80000;
        if constexpr (sizeof(E) == sizeof(uint32_t)) {
            int32_t bits;
            std::memcpy(&bits, &item, sizeof bits);
            return bits;
        } else {
            uint64_t bits;
            std::memcpy(&bits, &item, sizeof bits);
            return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
        }
    } else if constexpr (std::is_same_v<E, char16_t>) {
        return static_cast<int32_t>(static_cast<uint32_t>(item) | (static_cast<uint32_t>(item) << 16));
    } else if constexpr (std::is_integral_v<E> && std::is_signed_v<E> && sizeof(E) == 1) {
        const auto bits = static_cast<uint32_t>(static_cast<int32_t>(item));
        return static_cast<int32_t>(bits ^ (bits << 8));
    } else if constexpr (std::is_integral_v<E> && std::is_signed_v<E> && sizeof(E) == 2) {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(item)) | (static_cast<uint32_t>(item) << 16));
    } else if constexpr (std::is_integral_v<E> && sizeof(E) <= sizeof(int32_t)) {
        return static_cast<int32_t>(item);
    } else if constexpr (std::is_integral_v<E>) {
        const auto bits = static_cast<uint64_t>(item);
        return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    } else {
        if (const zentu::vm::ZentuMethod* hash = StructOverride(valueClass, zentu::gen::kSlot_System_Object_GetHashCode)) {
            using Fn = int32_t (*)(void*, const zentu::vm::ZentuMethod*);
            return reinterpret_cast<Fn>(hash->methodPointer)(&item, hash);
        }
        // Otherwise its bytes, folded a word at a time.
        const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
        uint32_t hash = 0;
        for (size_t i = 0; i < sizeof(E); i += sizeof(uint32_t)) {
            uint32_t word = 0;
            std::memcpy(&word, bytes + i, sizeof(E) - i < sizeof word ? sizeof(E) - i : sizeof word);
            hash = (hash << 5 | hash >> 27) ^ word;
        }
        return static_cast<int32_t>(hash);
    }
}
}
