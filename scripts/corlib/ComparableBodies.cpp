// Equality, hashing and ordering of the primitive structs: Equals(object) and Equals(T), GetHashCode,
// and IComparable's CompareTo(object) with the typed CompareTo(T).
#include <cmath>
#include <cstring>
#include <limits>

#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;

namespace {

// The boxed value of `obj` when it is a boxed `typeIndex`, else null.
template <typename T> const T* BoxedValue(ManagedObject* obj, int32_t typeIndex)
{
    if (!obj || obj->klass != zentu::vm::ZentuTypeFromIndex(typeIndex))
        return nullptr;
    return static_cast<const T*>(zentu::vm::ZentuUnbox(obj));
}

[[noreturn]] void RaiseNotOfType(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgument(nullptr, message));
}

template <typename T> int32_t Order(T a, T b) { return a < b ? -1 : (a > b ? 1 : 0); }

// NaN sorts before every other value and equals itself.
template <typename T> int32_t RealOrder(T a, T b)
{
    if (a < b)
        return -1;
    if (a > b)
        return 1;
    if (a == b)
        return 0;
    if (std::isnan(a))
        return std::isnan(b) ? 0 : -1;
    return 1;
}

template <typename T> bool RealEquals(T a, T b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Equal values hash alike: both zeros give 0 and every NaN the hash of one NaN.
int32_t DoubleHash(double value)
{
    if (value == 0)
        return 0;
    if (std::isnan(value))
        value = std::numeric_limits<double>::quiet_NaN();
    int64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<int32_t>(bits) ^ static_cast<int32_t>(bits >> 32);
}

int32_t SingleHash(float value)
{
    if (value == 0)
        return 0;
    if (std::isnan(value))
        value = std::numeric_limits<float>::quiet_NaN();
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

int32_t Int64Hash(int64_t value) { return static_cast<int32_t>(value) ^ static_cast<int32_t>(value >> 32); }

} // namespace

// NAME: the struct; SHORT: the typed overloads' suffix; T: the C++ value type; EQUALS, HASH and ORDER
// are expressions over `a` and `b` (HASH over `a`).
#define ZENTU_COMPARABLE_BODIES(NAME, SHORT, T, EQUALS, HASH, ORDER)                                                         \
    namespace {                                                                                                              \
    bool NAME##Equal(T a, T b) { return EQUALS; }                                                                            \
    int32_t NAME##Order(T a, T b) { return ORDER; }                                                                          \
    }                                                                                                                        \
    bool System_##NAME##_Equals_Object(System_##NAME##_t* __this, ManagedObject* obj_, const ZentuMethod*)                   \
    {                                                                                                                        \
        const T* other = BoxedValue<T>(obj_, zentu::gen::kType_System_##NAME);                                              \
        return other && NAME##Equal(__this->m_value, *other);                                                                \
    }                                                                                                                        \
    bool System_##NAME##_Equals_##SHORT(System_##NAME##_t* __this, T obj_, const ZentuMethod*)                               \
    {                                                                                                                        \
        return NAME##Equal(__this->m_value, obj_);                                                                           \
    }                                                                                                                        \
    int32_t System_##NAME##_GetHashCode(System_##NAME##_t* __this, const ZentuMethod*)                                       \
    {                                                                                                                        \
        const T a = __this->m_value;                                                                                         \
        return HASH;                                                                                                         \
    }                                                                                                                        \
    /* Null sorts first; a value of another type cannot be compared. */                                                      \
    int32_t System_##NAME##_CompareTo_Object(System_##NAME##_t* __this, ManagedObject* value_, const ZentuMethod*)           \
    {                                                                                                                        \
        if (!value_)                                                                                                         \
            return 1;                                                                                                        \
        const T* other = BoxedValue<T>(value_, zentu::gen::kType_System_##NAME);                                            \
        if (!other)                                                                                                          \
            RaiseNotOfType("Object must be of type " #NAME ".");                                                             \
        return NAME##Order(__this->m_value, *other);                                                                         \
    }                                                                                                                        \
    int32_t System_##NAME##_CompareTo_##SHORT(System_##NAME##_t* __this, T value_, const ZentuMethod*)                       \
    {                                                                                                                        \
        return NAME##Order(__this->m_value, value_);                                                                         \
    }

// The narrow types answer the difference of the values, the wide ones -1, 0 or 1.
ZENTU_COMPARABLE_BODIES(Boolean, Boolean, bool, a == b, a ? 1 : 0, a == b ? 0 : (a ? 1 : -1))
ZENTU_COMPARABLE_BODIES(Char, Char, char16_t, a == b, static_cast<int32_t>(a) | (static_cast<int32_t>(a) << 16),
                        static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(SByte, SByte, int8_t, a == b, static_cast<int32_t>(a) ^ (static_cast<int32_t>(a) << 8),
                        static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(Byte, Byte, uint8_t, a == b, static_cast<int32_t>(a), static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(Int16, Int16, int16_t, a == b,
                        static_cast<int32_t>(static_cast<uint16_t>(a)) | static_cast<int32_t>(static_cast<uint32_t>(a) << 16),
                        static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(UInt16, UInt16, uint16_t, a == b, static_cast<int32_t>(a), static_cast<int32_t>(a) - static_cast<int32_t>(b))
ZENTU_COMPARABLE_BODIES(Int32, Int32, int32_t, a == b, a, Order(a, b))
ZENTU_COMPARABLE_BODIES(UInt32, UInt32, uint32_t, a == b, static_cast<int32_t>(a), Order(a, b))
ZENTU_COMPARABLE_BODIES(Int64, Int64, int64_t, a == b, Int64Hash(a), Order(a, b))
ZENTU_COMPARABLE_BODIES(UInt64, UInt64, uint64_t, a == b, Int64Hash(static_cast<int64_t>(a)), Order(a, b))
ZENTU_COMPARABLE_BODIES(Single, Single, float, RealEquals(a, b), SingleHash(a), RealOrder(a, b))
ZENTU_COMPARABLE_BODIES(Double, Double, double, RealEquals(a, b), DoubleHash(a), RealOrder(a, b))

#undef ZENTU_COMPARABLE_BODIES
