// The constant tables the class library's character and number-formatting code indexes directly.
#pragma once

#include <cstdint>

namespace zentu::icalls
{

class Char
{
public:
    static constexpr int kCategoryBytes = 71680;      // 65,536 code-unit categories, then 6,144 more bytes
    static constexpr int kNumericIndexUnits = 0x3290; // U+0000 to U+328F
    static constexpr int kNumericValueCount = 58;     // the last, -1.0, marks "no numeric value"
    static constexpr int kToLowerLowUnits = 0x24D0;   // U+0000 to U+24CF
    static constexpr int kToLowerHighFirst = 0xFF21;  // to U+FFFF
    static constexpr int kToUpperLowUnits = 0x24EA;   // U+0000 to U+24E9
    static constexpr int kToUpperHighFirst = 0xFF41;  // to U+FFFF

    static void GetTables(const uint8_t** categoryData, const uint8_t** numericIndex, const double** numericValues,
                          const char16_t** toLowerLow, const char16_t** toLowerHigh, const char16_t** toUpperLow,
                          const char16_t** toUpperHigh);
};

class NumberFormatTables
{
public:
    static constexpr int kExponentCount = 2048; // one per biased exponent of a double

    static void Get(const uint64_t** mantissaMultipliers, const int32_t** tenExponents, const char16_t** lowerDigits,
                    const char16_t** upperDigits, const int64_t** powersOfTen, const int32_t** decimalToBcd);
};

} // namespace zentu::icalls
