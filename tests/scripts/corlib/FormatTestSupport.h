// What the number-format and comparison tests share.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "libzentu/vm/Invoke.h"
#include "tests/scripts/corlib/CorlibFixture.h"

namespace zentu::test::formats
{

using CorlibFormatTest = zentu::test::CorlibFixture;
using zentu::test::Raised;
using zentu::test::S;
using zentu::test::Text;

// NaN is unequal even to itself, so a result has to be tested with std::isnan or by its text and
// not with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

inline ManagedObject* Obj(ManagedString* s) { return reinterpret_cast<ManagedObject*>(s); }

// T has to be the native form of the type that typeIndex names, since only an address is passed on
// and nothing here compares the two.
template <typename T>
ManagedObject* Box(int32_t typeIndex, T value)
{
    return ZentuBox(ZentuTypeFromIndex(typeIndex), &value);
}

// Class name and message in the form Raised returns, ready to compare as a whole.
const char kBadSpecifier[] = "FormatException: Format specifier was invalid.";

inline ManagedObject* InvariantProvider()
{
    return reinterpret_cast<ManagedObject*>(System_Globalization_CultureInfo_get_InvariantCulture(nullptr));
}

// The forms in the invariant culture.
inline std::string DoubleText(double value, const char* format)
{
    // The method takes its value by address, as an instance call does, so the number is first
    // wrapped in a local struct.
    System_Double_t v{value};
    return Text(System_Double_ToString_String_System_IFormatProvider(&v, S(format), InvariantProvider(), nullptr));
}

inline std::string Int32Text(int32_t value, const char* format)
{
    System_Int32_t v{value};
    return Text(System_Int32_ToString_String_System_IFormatProvider(&v, S(format), InvariantProvider(), nullptr));
}

struct DoubleCase
{
    double value;
    const char* format;
    const char* expected;
};

struct IntCase
{
    int32_t value;
    const char* format;
    const char* expected;
};

} // namespace zentu::test::formats
