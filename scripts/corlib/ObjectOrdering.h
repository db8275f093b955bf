// The default order of the class library's values and objects, and the heap sort its sorts run: numbers
// and Boolean by value with NaN first (as Double.CompareTo orders them); references null first, strings
// ordinally, anything else through IComparable (ArgumentException without it).
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "mscorlib.System.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/ValueKind.h"

namespace corlib
{
inline constexpr const char* kNeedComparable = "At least one object must implement IComparable.";

// -1, 0 or 1; NaN sorts before every other value and equals itself.
template <typename T>
int32_t ValueOrder(T a, T b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if constexpr (std::is_floating_point_v<T>)
    {
        if (a != b)
            return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    }
    return 0;
}

// Two values of one kind at their addresses, as ValueOrder orders them.
inline int32_t ValueOrderAt(ValueKind kind, const void* a, const void* b)
{
    int32_t order = 0;
    VisitValueKind(kind,
                   [&](auto* type)
                   {
                       using T = std::remove_pointer_t<decltype(type)>;
                       order = ValueOrder(LoadValue<T>(a), LoadValue<T>(b));
                   });
    return order;
}

inline zentu::vm::ManagedClass* ComparableInterface()
{
    return zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_IComparable);
}

// A value whose class has no IComparable (an enum, IntPtr) orders by value against a boxed value of its
// own class, as Enum.CompareTo does; anything else cannot be ordered.
inline int32_t OrderWithoutComparable(zentu::vm::ManagedClass* klass, const void* value,
                                      zentu::vm::ManagedObject* other)
{
    if (value && other && other->klass == klass)
    {
        const ValueKind kind = ValueKindOf(klass);
        if (kind != ValueKind::None)
            return ValueOrderAt(kind, value, zentu::vm::ZentuUnbox(other));
    }
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, kNeedComparable));
}

// self.CompareTo(other) through IComparable, self a reference or a boxed value (a value type's own
// CompareTo gets the unboxed value).
inline int32_t CompareTo(zentu::vm::ManagedObject* self, zentu::vm::ManagedObject* other)
{
    if (zentu::vm::ZentuClassGetInterfaceOffset(self->klass, ComparableInterface()) < 0)
        return OrderWithoutComparable(
            self->klass, zentu::vm::ZentuClassIsValueType(self->klass) ? zentu::vm::ZentuUnbox(self) : nullptr, other);
    return CallInterface_System_IComparable_CompareTo_Object(self, other);
}

// The same for a value of `klass` at an address: its own CompareTo runs on the value in place, one it
// inherits on a boxed copy.
inline int32_t CompareToAt(zentu::vm::ManagedClass* klass, void* value, zentu::vm::ManagedObject* other)
{
    const int32_t offset = zentu::vm::ZentuClassGetInterfaceOffset(klass, ComparableInterface());
    if (offset < 0)
        return OrderWithoutComparable(klass, value, other);
    const zentu::vm::ZentuMethod* compareTo =
        klass->vtable[offset + zentu::gen::kSlot_System_IComparable_CompareTo_Object];
    if (!compareTo || !zentu::vm::ZentuClassIsValueType(compareTo->klass) ||
        zentu::vm::ZentuClassIsEnum(compareTo->klass))
        return CompareTo(zentu::vm::ZentuBox(klass, value), other);
    return zentu::gen::CallMethod<int32_t>(compareTo, value, other);
}

// The default order of objects: null first, strings ordinally, then CompareTo above.
inline int32_t CompareObjects(zentu::vm::ManagedObject* a, zentu::vm::ManagedObject* b)
{
    if (a == b)
        return 0;
    if (!a)
        return -1;
    if (!b)
        return 1;
    zentu::vm::ManagedClass* stringClass = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String);
    if (a->klass == stringClass && b->klass == stringClass)
        return Call_System_String_CompareTo_String(reinterpret_cast<System_String_t*>(a),
                                                   reinterpret_cast<zentu::vm::ManagedString*>(b));
    return CompareTo(a, b);
}

// Sorts n elements in place through compare(i, j) (negative, zero or positive) and swap(i, j). Bounded
// for any comparison, even one that answers inconsistently or changes the elements, and a permutation
// of them whatever it throws; not stable.
template <typename Index, typename Compare, typename Swap>
void HeapSort(Index n, Compare&& compare, Swap&& swap)
{
    auto sift = [&](Index root, Index end)
    {
        for (;;)
        {
            Index child = 2 * root + 1;
            if (child >= end)
                return;
            if (child + 1 < end && compare(child, child + 1) < 0)
                ++child;
            if (compare(root, child) >= 0)
                return;
            swap(root, child);
            root = child;
        }
    };
    for (Index i = n / 2 - 1; i >= 0; --i)
        sift(i, n);
    for (Index end = n - 1; end > 0; --end)
    {
        swap(0, end);
        sift(0, end);
    }
}
} // namespace corlib
