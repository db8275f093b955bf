// Invariant-culture number formatting shared by the primitives' ToString bodies and String.Format: the
// standard specifiers and the custom format strings, over one decimal digit form of the value.
#pragma once

#include <cstdint>
#include <string>

namespace corlib
{

// value = 0.d1d2d3... x 10^scale. No trailing zeros; no digits is zero (and never negative).
struct DecimalNumber
{
    std::string digits;
    int32_t scale = 0;
    bool negative = false;
};

// The integer primitives: their width and signedness decide "X" and the default "G" precision.
enum class IntegerType
{
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64
};

// `bits` is the value widened to 64 bits (sign-extended for the signed types). A null format is "G".
std::u16string FormatIntegerText(uint64_t bits, IntegerType type, const char16_t* format, int32_t length);
// Doubles read their 15-digit form, singles their 7-digit form (17 and 9 where the precision asks more).
std::u16string FormatRealText(double value, bool single, const char16_t* format, int32_t length);

// Keeps the first `position` digits, rounding half away from zero; a result of zero clears the sign.
void RoundDigits(DecimalNumber& number, int32_t position);
// A custom format string ("#,##0.00;(#,##0.00);zero") applied to the number.
std::u16string FormatCustomNumber(DecimalNumber number, const char16_t* format, int32_t length);
// `letter` followed by the exponent's sign ('-' always, '+' when `plus`) and at least `minDigits` digits.
void AppendExponent(std::u16string& out, int32_t exponent, char16_t letter, bool plus, int32_t minDigits);

} // namespace corlib
