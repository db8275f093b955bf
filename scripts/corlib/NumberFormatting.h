// Number formatting shared by the primitives' ToString bodies, Decimal and String.Format: the standard
// specifiers and the custom format strings, over one decimal digit form of the value, with the symbols of
// a culture's number format (the invariant ones unless given).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corlib
{

// value = 0.d1d2d3... x 10^scale. No trailing zeros; no digits is zero (and never negative).
struct DecimalNumber
{
    std::string digits;
    int32_t scale = 0;
    bool negative = false;
};

// Group sizes from the point leftwards; the last repeats, and a last size of 0 ends the grouping.
struct GroupSizes
{
    const int32_t* sizes = nullptr;
    int32_t count = 0;
};

// The symbols and patterns of a culture's number format, as views of texts that outlive the formatting
// (a NumberFormatInfo's strings, or constants).
struct NumberSymbols
{
    std::u16string_view numberDecimalSeparator = u".";
    std::u16string_view numberGroupSeparator = u",";
    std::u16string_view currencyDecimalSeparator = u".";
    std::u16string_view currencyGroupSeparator = u",";
    std::u16string_view percentDecimalSeparator = u".";
    std::u16string_view percentGroupSeparator = u",";
    std::u16string_view currencySymbol = u"\u00a4";
    std::u16string_view percentSymbol = u"%";
    std::u16string_view perMilleSymbol = u"\u2030";
    std::u16string_view nanSymbol = u"NaN";
    std::u16string_view positiveInfinitySymbol = u"Infinity";
    std::u16string_view negativeInfinitySymbol = u"-Infinity";
    std::u16string_view negativeSign = u"-";
    std::u16string_view positiveSign = u"+";
    GroupSizes numberGroupSizes, currencyGroupSizes, percentGroupSizes; // none given: groups of three
    int32_t numberNegativePattern = 1;   // "(n)", "-n", "- n", "n-", "n -"
    int32_t currencyPositivePattern = 0; // "$n", "n$", "$ n", "n $"
    int32_t currencyNegativePattern = 0; // "($n)", "-$n", "$-n", "$n-", "(n$)", ... (16 forms)
    int32_t percentPositivePattern = 0;  // "n %", "n%", "%n", "% n"
    int32_t percentNegativePattern = 0;  // "-n %", "-n%", "-%n", "%-n", "%n-", ... (12 forms)
    int32_t numberDecimalDigits = 2;
    int32_t currencyDecimalDigits = 2;
    int32_t percentDecimalDigits = 2;

    static const NumberSymbols& Invariant();
};

// True when a group separator follows the integral digit that has `remaining` integral digits after it.
bool IsGroupBoundary(int32_t remaining, const GroupSizes& groups);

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
std::u16string FormatIntegerText(uint64_t bits, IntegerType type, const char16_t* format, int32_t length,
                                 const NumberSymbols& symbols = NumberSymbols::Invariant());
// Doubles read their 15-digit form, singles their 7-digit form (17 and 9 where the precision asks more).
std::u16string FormatRealText(double value, bool single, const char16_t* format, int32_t length,
                              const NumberSymbols& symbols = NumberSymbols::Invariant());
// A decimal's digits (every stored digit; `scale` digits after the point) under a format: "G" without a
// precision keeps them all.
std::u16string FormatDecimalText(const DecimalNumber& number, int32_t storedScale, const char16_t* format,
                                 int32_t length, const NumberSymbols& symbols = NumberSymbols::Invariant());

// Keeps the first `position` digits, rounding half away from zero; a result of zero clears the sign.
void RoundDigits(DecimalNumber& number, int32_t position);
// A custom format string ("#,##0.00;(#,##0.00);zero") applied to the number.
std::u16string FormatCustomNumber(DecimalNumber number, const char16_t* format, int32_t length,
                                  const NumberSymbols& symbols = NumberSymbols::Invariant());
// `letter` followed by the exponent's sign (the negative sign always, the positive one when `plus`) and at
// least `minDigits` digits.
void AppendExponent(std::u16string& out, int32_t exponent, char16_t letter, bool plus, int32_t minDigits,
                    const NumberSymbols& symbols = NumberSymbols::Invariant());

// The NumberStyles bits.
enum NumberStyle : int32_t
{
    kAllowLeadingWhite = 1,
    kAllowTrailingWhite = 2,
    kAllowLeadingSign = 4,
    kAllowTrailingSign = 8,
    kAllowParentheses = 16,
    kAllowDecimalPoint = 32,
    kAllowThousands = 64,
    kAllowExponent = 128,
    kAllowCurrencySymbol = 256,
    kAllowHexSpecifier = 512,
    kStyleInteger = 7,
    kStyleNumber = 111,
    kStyleFloat = 167,
    kStyleAny = 511,
};

enum class ParseStatus
{
    Ok,
    Format,
    Overflow
};

// A parsed number: its digits (hexadecimal ones as the value itself), in the form of DecimalNumber.
struct ParsedNumber
{
    DecimalNumber number;
    // The digits as written (zeros kept, for Decimal's scale) and the point's place among them, the
    // exponent applied.
    std::string writtenDigits;
    int32_t writtenPoint = 0;
    bool hex = false;
    uint64_t hexValue = 0;
    bool hexOverflow = false;
};

// Reads a number under NumberStyles bits with a culture's symbols: white space, signs (leading, trailing,
// parentheses), the currency symbol, group separators, the point and an exponent where the bits allow.
// Refuses styles with bits beyond AllowHexSpecifier (ArgumentException is the caller's).
ParseStatus ParseNumberText(const char16_t* text, int32_t length, int32_t styles, const NumberSymbols& symbols,
                            ParsedNumber& out);
// The integer value of a parsed number: a fraction that is not zero, or a magnitude beyond the range
// [-(maxPositive + 1) for signed types, maxPositive], is an overflow; hexadecimal digits fill `bits` bits.
ParseStatus ParsedToInteger(const ParsedNumber& parsed, bool isSigned, int32_t bits, int64_t& result);
// The nearest double; an overflow beyond its range.
ParseStatus ParsedToDouble(const ParsedNumber& parsed, double& result);

} // namespace corlib
