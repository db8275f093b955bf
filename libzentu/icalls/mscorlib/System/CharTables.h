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

// The seven character tables in one place, with the reads of one code unit.
struct CharTableView
{
    const uint8_t* category;
    const uint8_t* numericIndex;
    const double* numericValues;
    const char16_t* toLowerLow;
    const char16_t* toLowerHigh;
    const char16_t* toUpperLow;
    const char16_t* toUpperHigh;

    CharTableView()
    {
        Char::GetTables(&category, &numericIndex, &numericValues, &toLowerLow, &toLowerHigh, &toUpperLow, &toUpperHigh);
    }
    uint8_t Category(char16_t c) const { return category[c]; }
    char16_t Lower(char16_t c) const
    {
        if (c < Char::kToLowerLowUnits)
            return toLowerLow[c];
        return c >= Char::kToLowerHighFirst ? toLowerHigh[c - Char::kToLowerHighFirst] : c;
    }
    char16_t Upper(char16_t c) const
    {
        if (c < Char::kToUpperLowUnits)
            return toUpperLow[c];
        return c >= Char::kToUpperHighFirst ? toUpperHigh[c - Char::kToUpperHighFirst] : c;
    }
    // -1 for a code unit without a numeric value.
    double Numeric(char16_t c) const { return c < Char::kNumericIndexUnits ? numericValues[numericIndex[c]] : -1.0; }
};

class NumberFormatTables
{
public:
    static constexpr int kExponentCount = 2048; // one per biased exponent of a double

    static void Get(const uint64_t** mantissaMultipliers, const int32_t** tenExponents, const char16_t** lowerDigits,
                    const char16_t** upperDigits, const int64_t** powersOfTen, const int32_t** decimalToBcd);
};

} // namespace zentu::icalls
