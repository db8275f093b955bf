// The character tables (generated at build time from the Unicode Character Database) and the
// number-formatting tables.
#include "libzentu/icalls/mscorlib/System/CharTables.h"

#include <array>
#include <cstddef>

namespace zentu::icalls
{

namespace tables
{
// Without extern, a const array at namespace scope has internal linkage, and these names could not
// refer to definitions in another source file.
extern const uint8_t kCategoryData[Char::kCategoryBytes];
extern const uint8_t kNumericIndex[Char::kNumericIndexUnits];
extern const double kNumericValues[Char::kNumericValueCount];
extern const char16_t kToLowerLow[Char::kToLowerLowUnits];
// Entry 0 stands for U+FF21, so there are 0x10000 - 0xFF21 = 0xDF entries; a reader subtracts the
// first code unit before indexing.
extern const char16_t kToLowerHigh[0x10000 - Char::kToLowerHighFirst];
extern const char16_t kToUpperLow[Char::kToUpperLowUnits];
extern const char16_t kToUpperHigh[0x10000 - Char::kToUpperHighFirst];
extern const uint64_t kMantissaMultipliers[NumberFormatTables::kExponentCount];
extern const int32_t kTenExponents[NumberFormatTables::kExponentCount];
} // namespace tables

namespace
{

// Sixteen code units without a terminating zero: index them with 0 to 15, do not read them as a
// string.
constexpr char16_t kLowerDigits[16] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                                       u'8', u'9', u'a', u'b', u'c', u'd', u'e', u'f'};
constexpr char16_t kUpperDigits[16] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7',
                                       u'8', u'9', u'A', u'B', u'C', u'D', u'E', u'F'};

// 10^0 to 10^18. 10^19 does not fit int64_t, and an overflow during constant evaluation would not
// compile.
constexpr std::array<int64_t, 19> kPowersOfTen = []
{
    std::array<int64_t, 19> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// Tens go in the high nibble, units in the low one: 47 gives 4 * 16 + 7 = 71 = 0x47.
constexpr std::array<int32_t, 100> kDecimalToBcd = []
{
    std::array<int32_t, 100> t{};
    for (int i = 0; i < 100; ++i)
        t[i] = (i / 10) * 16 + i % 10;
    return t;
}();

} // namespace

// The outputs are written unconditionally, so no argument may be null. The pointers refer to
// static arrays, which the caller must not free.
void Char::GetTables(const uint8_t** categoryData, const uint8_t** numericIndex, const double** numericValues,
                     const char16_t** toLowerLow, const char16_t** toLowerHigh, const char16_t** toUpperLow,
                     const char16_t** toUpperHigh)
{
    *categoryData = tables::kCategoryData;
    *numericIndex = tables::kNumericIndex;
    *numericValues = tables::kNumericValues;
    *toLowerLow = tables::kToLowerLow;
    *toLowerHigh = tables::kToLowerHigh;
    *toUpperLow = tables::kToUpperLow;
    *toUpperHigh = tables::kToUpperHigh;
}

// The computed tables have static storage too, so the pointers from data() outlive the call.
void NumberFormatTables::Get(const uint64_t** mantissaMultipliers, const int32_t** tenExponents,
                             const char16_t** lowerDigits, const char16_t** upperDigits, const int64_t** powersOfTen,
                             const int32_t** decimalToBcd)
{
    *mantissaMultipliers = tables::kMantissaMultipliers;
    *tenExponents = tables::kTenExponents;
    *lowerDigits = kLowerDigits;
    *upperDigits = kUpperDigits;
    *powersOfTen = kPowersOfTen.data();
    *decimalToBcd = kDecimalToBcd.data();
}

} // namespace zentu::icalls
