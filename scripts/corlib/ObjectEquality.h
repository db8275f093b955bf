// Equality and hashing of collection elements as the class library defines them: references through
// their virtual Equals and GetHashCode (null equals only null and hashes to 0), values bit for bit.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Object.h"

namespace corlib
{
template <typename E> bool ManagedEquals(E a, E b)
{
    if constexpr (std::is_pointer_v<E>) {
        if (a == b)
            return true;
        if (!a || !b)
            return false;
        const zentu::vm::ZentuMethod* equals = a->klass->vtable[zentu::gen::kSlot_System_Object_Equals];
        using Fn = bool (*)(zentu::vm::ManagedObject*, zentu::vm::ManagedObject*, const zentu::vm::ZentuMethod*);
        return reinterpret_cast<Fn>(equals->methodPointer)(a, b, equals);
    } else {
        return std::memcmp(&a, &b, sizeof(E)) == 0;
    }
}

template <typename E> int32_t ManagedHashCode(E item)
{
    if constexpr (std::is_pointer_v<E>) {
        if (!item)
            return 0;
        const zentu::vm::ZentuMethod* hash = item->klass->vtable[zentu::gen::kSlot_System_Object_GetHashCode];
        using Fn = int32_t (*)(zentu::vm::ManagedObject*, const zentu::vm::ZentuMethod*);
        return reinterpret_cast<Fn>(hash->methodPointer)(item, hash);
    } else {
        return static_cast<int32_t>(item);
    }
}
}
