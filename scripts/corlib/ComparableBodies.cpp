// Equality, hashing and ordering of the primitive structs: Equals(object) and Equals(T), GetHashCode,
// and IComparable's CompareTo(object) with the typed CompareTo(T).
#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/ObjectEquality.h"
#include "scripts/corlib/ObjectOrdering.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace
{

// The boxed value of `obj` when it is a boxed `typeIndex`, else null.
template <typename T>
const T* BoxedValue(ManagedObject* obj, int32_t typeIndex)
{
    // The match is on the exact class, with no conversion: a boxed Int16 5 handed to Int32's
    // Equals(object) gives null here and so false, though the numbers are equal. Null is tested
    // first because the next test reads obj->klass. Both failures return the same null, which is
    // enough for Equals(object); CompareTo(object) has to tell them apart, so it answers 1 for a
    // null argument before calling this, and a null result there can only mean a wrong type.
    if (!obj || obj->klass != zentu::vm::ZentuTypeFromIndex(typeIndex))
        return nullptr;
    // The cast is unchecked, so T must be the C++ type of the struct that typeIndex names; the
    // macro keeps the two together by taking both from one row, such as Char with char16_t.
    // Callers read the value at once and do not keep the pointer. Equals(object) hands it to
    // ManagedEquals, CompareTo(object) to the row's order expression: a Byte 3 against a boxed
    // Byte 250 gives 3 - 250 = -247.
    return static_cast<const T*>(zentu::vm::ZentuUnbox(obj));
}

// Must not return: CompareTo(object) dereferences the pointer from BoxedValue right after the
// call, and that pointer is null whenever this runs. Equals(object) does not come here, since a
// value of another type is simply unequal to it. The message is a literal joined by the
// preprocessor from the row's NAME, so the Int32 row passes "Object must be of type Int32." and
// nothing has to be formatted or freed before the raise.
[[noreturn]] void RaiseNotOfType(const char* message)
{
    // The first argument is null because the exception carries no parameter name, only the
    // message.
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

} // namespace

// NAME: the struct; SHORT: the typed overloads' suffix; T: the C++ value type; ORDER an expression over
// `a` and `b`. Equality and hashing are the collections' (NaN equals NaN, ±0 and every NaN hash alike).
#define ZENTU_COMPARABLE_BODIES(NAME, SHORT, T, ORDER)                                                                 \
    namespace                                                                                                          \
    {                                                                                                                  \
    int32_t NAME##Order(T a, T b) { return ORDER; }                                                                    \
    }                                                                                                                  \
    bool System_##NAME##_Equals_Object(System_##NAME##_t* self, ManagedObject* obj_, const ZentuMethod*)               \
    {                                                                                                                  \
        const T* other = BoxedValue<T>(obj_, zentu::gen::kType_System_##NAME);                                         \
        return other && corlib::ManagedEquals(self->m_value, *other);                                                  \
    }                                                                                                                  \
    bool System_##NAME##_Equals_##SHORT(System_##NAME##_t* self, T obj_, const ZentuMethod*)                           \
    {                                                                                                                  \
        return corlib::ManagedEquals(self->m_value, obj_);                                                             \
    }                                                                                                                  \
    int32_t System_##NAME##_GetHashCode(System_##NAME##_t* self, const ZentuMethod*)                                   \
    {                                                                                                                  \
        return corlib::ManagedHashCode(self->m_value);                                                                 \
    }                                                                                                                  \
    /* Null sorts first; a value of another type cannot be compared. */                                                \
    int32_t System_##NAME##_CompareTo_Object(System_##NAME##_t* self, ManagedObject* value_, const ZentuMethod*)       \
    {                                                                                                                  \
        if (!value_)                                                                                                   \
            return 1;                                                                                                  \
        const T* other = BoxedValue<T>(value_, zentu::gen::kType_System_##NAME);                                       \
        if (!other)                                                                                                    \
            RaiseNotOfType("Object must be of type " #NAME ".");                                                       \
        return NAME##Order(self->m_value, *other);                                                                     \
    }                                                                                                                  \
    int32_t System_##NAME##_CompareTo_##SHORT(System_##NAME##_t* self, T value_, const ZentuMethod*)                   \
    {                                                                                                                  \
        return NAME##Order(self->m_value, value_);                                                                     \
    }

// The narrow types answer the difference of the values, the wide ones -1, 0 or 1.
ZENTU_COMPARABLE_BODIES(Boolean, Boolean, bool, corlib::ValueOrder(a, b))
ZENTU_COMPARABLE_BODIES(Char, Char, char16_t, static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(SByte, SByte, int8_t, static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(Byte, Byte, uint8_t, static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(Int16, Int16, int16_t, static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(UInt16, UInt16, uint16_t, static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(Int32, Int32, int32_t, corlib::ValueOrder(a, b))
ZENTU_COMPARABLE_BODIES(UInt32, UInt32, uint32_t, corlib::ValueOrder(a, b))
ZENTU_COMPARABLE_BODIES(Int64, Int64, int64_t, corlib::ValueOrder(a, b))
ZENTU_COMPARABLE_BODIES(UInt64, UInt64, uint64_t, corlib::ValueOrder(a, b))
ZENTU_COMPARABLE_BODIES(Single, Single, float, corlib::ValueOrder(a, b))
ZENTU_COMPARABLE_BODIES(Double, Double, double, corlib::ValueOrder(a, b))

#undef ZENTU_COMPARABLE_BODIES
