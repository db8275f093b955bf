// The standard numeric format specifiers (G, D, X, F, N, E, C, P, R) with a culture's symbols, over the
// decimal digit form of NumberFormatting.h.
#include "scripts/corlib/NumberFormatting.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "libzentu/vm/Exception.h"

namespace corlib
{

namespace
{

const char kBadSpecifier[] = "Format specifier was invalid.";

// Declared noreturn, so the default branches of the formatters can end in this call without
// returning a string.
[[noreturn]] void RaiseBadSpecifier()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat(kBadSpecifier));
}

// A standard format is a letter and at most two digits of precision (-1: none given). Anything else is a
// custom format string.
bool ParseStandard(const char16_t* format, int32_t length, char& letter, int32_t& precision)
{
    // Both outputs are set before the first test, so a null or empty format reads as plain G, and
    // they still hold these values when false is returned.
    letter = 'G';
    precision = -1;
    if (!format || length == 0)
        return true;
    const char16_t first = format[0];
    // Length 3 is the longest standard form: "N12" passes, while "N100" has four characters and
    // goes to the custom formatter.
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')) || length > 3)
        return false;
    int32_t digits = -1;
    for (int32_t i = 1; i < length; ++i)
    {
        if (format[i] < u'0' || format[i] > u'9')
            return false;
        // The -1 start tells "no digits" apart from an explicit 0. "F" leaves -1, "F0" gives 0 and
        // "F05" gives 0, then 0 * 10 + 5 = 5. Two digits limit the result to 99.
        digits = (digits < 0 ? 0 : digits * 10) + (format[i] - u'0');
    }
    letter = static_cast<char>(first);
    precision = digits;
    return true;
}

// Turns a magnitude into digits and scale, with the sign passed separately. Zero returns the
// default form with no digits, scale 0 and no sign, whatever `negative` says.
DecimalNumber IntegerDigits(uint64_t magnitude, bool negative)
{
    DecimalNumber number;
    if (magnitude == 0)
        return number;
    number.digits = std::to_string(magnitude);
    // The scale is the full digit count, so it has to be taken before the trailing zeros go: 1200
    // becomes digits "12" with scale 4, which is 0.12 x 10^4. The loop below stops at the leading
    // digit, since a nonzero number has one that is not '0'.
    number.scale = static_cast<int32_t>(number.digits.size());
    while (number.digits.back() == '0')
        number.digits.pop_back();
    number.negative = negative;
    return number;
}

// The finite value's first `precision` significant digits, correctly rounded. Zero of either sign has
// no digits and no sign.
DecimalNumber RealDigits(double value, int32_t precision)
{
    DecimalNumber number;
    if (value == 0)
        return number;
    // to_chars writes no terminator, so one byte is held back for the '\0' that the scan and atoi
    // below depend on. The sign is left out by fabs and taken from the value at the end.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value),
                                       std::chars_format::scientific, static_cast<int>(precision - 1));
    *(written.ec == std::errc() ? written.ptr : buffer) = '\0';
    // Collects the mantissa digits and skips the point. With precision 5, 123.45 is written as
    // "1.2345e+02" and gives "12345".
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            number.digits.push_back(*p);
    // Scientific form has one digit before the point and DecimalNumber has none, hence the extra
    // 1: exponent 2 becomes scale 3, as 0.12345 x 10^3 is 123.45.
    number.scale = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    number.negative = value < 0;
    return number;
}

void AppendAscii(std::u16string& out, const char* text)
{
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
}

// Integral digits (a "0" when there are none), grouped when a separator is given, then the point and
// `decimals` places.
void AppendFixed(std::u16string& out, const DecimalNumber& number, int32_t decimals, const GroupSizes* groups,
                 std::u16string_view groupSeparator, std::u16string_view point)
{
    // `next` walks the digits once through both the integral and the fractional part. Places past
    // the stored digits are written as '0', because the digit form keeps no trailing zeros.
    const std::string& digits = number.digits;
    size_t next = 0;
    if (number.scale > 0)
    {
        // `position` counts the integral places still to write, so position - 1 digits follow the
        // one just written. For 1234 the separator comes after the '1', with three digits
        // remaining.
        for (int32_t position = number.scale; position > 0; --position)
        {
            out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
            if (groups && IsGroupBoundary(position - 1, *groups))
                out.append(groupSeparator);
        }
    }
    else
    {
        out.push_back(u'0');
    }
    if (decimals <= 0)
        return;
    out.append(point);
    // A negative scale means zeros between the point and the first digit: 0.0012 is "12" with
    // scale -2, so four decimals give two zeros and then "12". The count is capped at `decimals`,
    // and the places used are taken off what the last loop writes.
    if (number.scale < 0)
    {
        const int32_t zeros = -number.scale < decimals ? -number.scale : decimals;
        out.append(static_cast<size_t>(zeros), u'0');
        decimals -= zeros;
    }
    for (; decimals > 0; --decimals)
        out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
}

// A pattern of '$' (the symbol), 'n' (the number), '-' (the negative sign) and literal characters.
void AppendPattern(std::u16string& out, const char* pattern, std::u16string_view symbol, const std::u16string& number,
                   std::u16string_view negativeSign)
{
    // The pattern is read one character at a time, and inserted text is not scanned again. A '$',
    // 'n' or '-' inside a culture's symbol is therefore copied as it stands.
    for (; *pattern; ++pattern)
    {
        switch (*pattern)
        {
        case '$':
            out.append(symbol);
            break;
        case 'n':
            out.append(number);
            break;
        case '-':
            out.append(negativeSign);
            break;
        default:
            out.push_back(static_cast<char16_t>(*pattern));
            break;
        }
    }
}

// The culture's pattern number is the index into these tables, so the order of the entries
// matters. The percent tables also use '$' for their symbol, which lets AppendPattern serve both
// kinds.
const char* const kNumberNegative[] = {"(n)", "-n", "- n", "n-", "n -"};
const char* const kCurrencyPositive[] = {"$n", "n$", "$ n", "n $"};
const char* const kCurrencyNegative[] = {"($n)", "-$n", "$-n", "$n-", "(n$)", "-n$", "n-$", "n$-",
                                         "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};
const char* const kPercentPositive[] = {"n $", "n$", "$n", "$ n"};
const char* const kPercentNegative[] = {"-n $", "-n$", "-$n", "$-n", "$n-", "n-$", "n$-", "-$ n", "n $-", "$ n-",
                                        "$ -n", "n- $"};

// Takes the table by reference to keep its length N, which differs between tables. An index that
// is negative or beyond the end selects entry 0.
template <size_t N>
const char* PatternAt(const char* const (&patterns)[N], int32_t index)
{
    return patterns[index >= 0 && static_cast<size_t>(index) < N ? index : 0];
}

// d.ddd followed by the exponent of at least three digits; `count` digits in all.
void AppendScientific(std::u16string& out, const DecimalNumber& number, int32_t count, char16_t letter,
                      const NumberSymbols& symbols)
{
    // Expects a number already rounded to `count` digits, as FormatStandard does it. For 1234.5
    // under "E2", count is 3 and the digits are "123" with scale 4, which prints as 1.23E+003.
    const std::string& digits = number.digits;
    size_t next = 0;
    out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
    // A single digit has no fraction, so "E0" prints no separator.
    if (count != 1)
        out.append(symbols.numberDecimalSeparator);
    while (--count > 0)
        out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
    // The exponent is one less than the scale, since a digit stands before the point here. Zero
    // has scale 0 and would come out as exponent -1, so it is given 0 explicitly.
    AppendExponent(out, digits.empty() ? 0 : number.scale - 1, letter, true, 3, symbols);
}

// Fixed notation unless the exponent is below -5 or not below `maxDigits`; an exponent of at least two
// digits.
void AppendGeneral(std::u16string& out, const DecimalNumber& number, int32_t maxDigits, char16_t exponentLetter,
                   const NumberSymbols& symbols)
{
    const std::string& digits = number.digits;
    size_t next = 0;
    int32_t position = number.scale;
    bool scientific = false;
    // The test is on the scale, which is one more than the exponent. 0.0001 has scale -3 and stays
    // in fixed notation, while 0.00001 has scale -4 and becomes 1E-05. On the large side, 123456
    // under "G5" has scale 6 and becomes 1.2346E+05.
    if (position > maxDigits || position < -3)
    {
        // One integral digit is written in scientific form. The real scale stays in `number` and
        // is used for the exponent at the end.
        position = 1;
        scientific = true;
    }
    if (position > 0)
    {
        do
        {
            out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
        } while (--position > 0);
    }
    else
    {
        out.push_back(u'0');
    }
    // `position` is 0 here unless the value has zeros right after the point. The separator is
    // written only when something follows it, so 120 prints as "120" and 1.5 as "1.5", without
    // padding.
    if (next < digits.size() || position < 0)
    {
        out.append(symbols.numberDecimalSeparator);
        for (; position < 0; ++position)
            out.push_back(u'0');
        while (next < digits.size())
            out.push_back(static_cast<char16_t>(digits[next++]));
    }
    if (scientific)
        AppendExponent(out, number.scale - 1, exponentLetter, true, 2, symbols);
}

// The specifiers the integers, the reals and the decimals share: G, F, N, E, C, P.
std::u16string FormatStandard(DecimalNumber number, char letter, int32_t precision, int32_t generalDigits,
                              const NumberSymbols& symbols)
{
    std::u16string out;
    switch (letter)
    {
    case 'G':
    case 'g':
    {
        // A precision of 0 is treated like none given and falls back to the type's own digit
        // count.
        const int32_t digits = precision > 0 ? precision : generalDigits;
        RoundDigits(number, digits);
        if (number.negative)
            out.append(symbols.negativeSign);
        AppendGeneral(out, number, digits, letter == 'G' ? u'E' : u'e', symbols);
        break;
    }
    case 'F':
    case 'f':
    {
        const int32_t decimals = precision < 0 ? symbols.numberDecimalDigits : precision;
        // RoundDigits counts from the first significant digit, not from the point, so the scale is
        // added. 12.345 has scale 2, and two decimals keep 4 digits: "1235", printed as 12.35.
        RoundDigits(number, number.scale + decimals);
        if (number.negative)
            out.append(symbols.negativeSign);
        AppendFixed(out, number, decimals, nullptr, {}, symbols.numberDecimalSeparator);
        break;
    }
    case 'N':
    case 'n':
    {
        const int32_t decimals = precision < 0 ? symbols.numberDecimalDigits : precision;
        RoundDigits(number, number.scale + decimals);
        std::u16string body;
        AppendFixed(body, number, decimals, &symbols.numberGroupSizes, symbols.numberGroupSeparator,
                    symbols.numberDecimalSeparator);
        // Only negative numbers go through a pattern here. The body holds no sign, and the symbol
        // argument is empty because the N patterns have no '$'.
        if (number.negative)
            AppendPattern(out, PatternAt(kNumberNegative, symbols.numberNegativePattern), {}, body,
                          symbols.negativeSign);
        else
            out = body;
        break;
    }
    case 'E':
    case 'e':
    {
        // The precision counts places after the point, so the leading digit adds one. Without a
        // precision there are 6 places, 7 digits in all.
        const int32_t count = (precision < 0 ? 6 : precision) + 1;
        RoundDigits(number, count);
        if (number.negative)
            out.append(symbols.negativeSign);
        AppendScientific(out, number, count, static_cast<char16_t>(letter), symbols);
        break;
    }
    case 'C':
    case 'c':
    {
        const int32_t decimals = precision < 0 ? symbols.currencyDecimalDigits : precision;
        RoundDigits(number, number.scale + decimals);
        std::u16string body;
        AppendFixed(body, number, decimals, &symbols.currencyGroupSizes, symbols.currencyGroupSeparator,
                    symbols.currencyDecimalSeparator);
        // Sign, symbol and number are placed by the pattern alone. With currency pattern 0, a
        // negative amount is put in parentheses and no minus sign is written.
        AppendPattern(out,
                      number.negative ? PatternAt(kCurrencyNegative, symbols.currencyNegativePattern)
                                      : PatternAt(kCurrencyPositive, symbols.currencyPositivePattern),
                      symbols.currencySymbol, body, symbols.negativeSign);
        break;
    }
    case 'P':
    case 'p':
    {
        const int32_t decimals = precision < 0 ? symbols.percentDecimalDigits : precision;
        // Multiplies by 100 through the scale, with no arithmetic on the digits: 0.1234 has scale
        // 0, gets scale 2 and prints as 12.34. Zero is left alone, as its form requires scale 0.
        // This has to precede the rounding, whose position depends on the scale.
        if (!number.digits.empty())
            number.scale += 2;
        RoundDigits(number, number.scale + decimals);
        std::u16string body;
        AppendFixed(body, number, decimals, &symbols.percentGroupSizes, symbols.percentGroupSeparator,
                    symbols.percentDecimalSeparator);
        AppendPattern(out,
                      number.negative ? PatternAt(kPercentNegative, symbols.percentNegativePattern)
                                      : PatternAt(kPercentPositive, symbols.percentPositivePattern),
                      symbols.percentSymbol, body, symbols.negativeSign);
        break;
    }
    default:
        RaiseBadSpecifier();
    }
    return out;
}

// What the formatting needs to know of an integer type: the width that masks "X", whether the top
// bit is a sign, and the digits a plain "G" allows.
struct IntegerInfo
{
    int32_t bits;
    bool isSigned;
    // The number of digits in the type's largest magnitude, such as 3 for 127 or 255. The scale of
    // a value in range cannot exceed it, so a plain "G" stays out of scientific notation.
    int32_t generalDigits;
};

IntegerInfo InfoOf(IntegerType type)
{
    switch (type)
    {
    case IntegerType::SByte:
        return {8, true, 3};
    case IntegerType::Byte:
        return {8, false, 3};
    case IntegerType::Int16:
        return {16, true, 5};
    case IntegerType::UInt16:
        return {16, false, 5};
    case IntegerType::Int32:
        return {32, true, 10};
    case IntegerType::UInt32:
        return {32, false, 10};
    case IntegerType::Int64:
        return {64, true, 19};
    case IntegerType::UInt64:
        break;
    }
    // UInt64 leaves the switch to arrive here, which also gives a result for a value outside the
    // enumeration.
    return {64, false, 20};
}

// from_chars reads char, not char16_t, so the round-trip test narrows its text here. A character
// outside ASCII becomes '?', which is not part of a number.
std::string ToAscii(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace

const NumberSymbols& NumberSymbols::Invariant()
{
    // Built once, on the first call, from the default member values. The reference stays valid
    // until the program ends, so it can serve as the default argument of the formatters.
    static const NumberSymbols invariant;
    return invariant;
}

bool IsGroupBoundary(int32_t remaining, const GroupSizes& groups)
{
    // Nothing follows the units digit, so no separator is written between it and the point.
    if (remaining <= 0)
        return false;
    if (groups.count == 0 || groups.sizes == nullptr)
        return remaining % 3 == 0;
    // Adds up group sizes from the point leftwards until the sum meets or passes `remaining`.
    // Sizes {3, 2} give boundaries at 3, 5, 7 and so on, so 1234567 prints as 12,34,567.
    int32_t boundary = 0;
    for (int32_t i = 0;; ++i)
    {
        const int32_t size = groups.sizes[i < groups.count ? i : groups.count - 1];
        // A size of 0 ends the grouping and also the loop, which would otherwise add 0 without
        // end. With {3, 0} the only boundary is at 3, and 1234567 prints as 1234,567.
        if (size <= 0)
            return false;
        boundary += size;
        if (boundary == remaining)
            return true;
        if (boundary > remaining)
            return false;
    }
}

void RoundDigits(DecimalNumber& number, int32_t position)
{
    std::string& digits = number.digits;
    const int32_t size = static_cast<int32_t>(digits.size());
    // A negative position lies left of the first digit by at least one place, so nothing is kept
    // and the next test fails on purpose: 0.09 rounded to no decimals has position -1 and becomes
    // zero.
    int32_t kept = position < 0 ? 0 : (position < size ? position : size);
    if (kept == position && kept < size && digits[static_cast<size_t>(kept)] >= '5')
    {
        // The carry runs left over the nines, which become zeros and are dropped. "1299" at
        // position 3 rounds its last 9 up, passes the 9 before it and ends as "13", with the scale
        // unchanged.
        while (kept > 0 && digits[static_cast<size_t>(kept - 1)] == '9')
            --kept;
        if (kept > 0)
        {
            ++digits[static_cast<size_t>(kept - 1)];
        }
        else
        {
            // The carry went past the first digit, or position was 0 and the first digit rounds
            // up. The value becomes the next power of ten: 9.96 to two digits turns "996" with
            // scale 1 into "1" with scale 2, which is 10.
            ++number.scale;
            digits[0] = '1';
            kept = 1;
        }
    }
    else
    {
        // Cutting can expose zeros that were inside the number: "1002" cut to 3 digits leaves "1",
        // as the form allows no trailing zeros.
        while (kept > 0 && digits[static_cast<size_t>(kept - 1)] == '0')
            --kept;
    }
    digits.resize(static_cast<size_t>(kept));
    if (kept == 0)
    {
        // Restores the one form of zero that the appenders rely on: no digits, scale 0, no sign.
        number.scale = 0;
        number.negative = false;
    }
}

void AppendExponent(std::u16string& out, int32_t exponent, char16_t letter, bool plus, int32_t minDigits,
                    const NumberSymbols& symbols)
{
    out.push_back(letter);
    if (exponent < 0)
    {
        out.append(symbols.negativeSign);
        exponent = -exponent;
    }
    else if (plus)
    {
        out.append(symbols.positiveSign);
    }
    const std::string digits = std::to_string(exponent);
    // The padding goes between sign and digits, and longer exponents are not cut: 5 with three
    // digits is "005", while 308 with two stays "308".
    if (static_cast<int32_t>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), u'0');
    AppendAscii(out, digits.c_str());
}

std::u16string FormatIntegerText(uint64_t bits, IntegerType type, const char16_t* format, int32_t length,
                                 const NumberSymbols& symbols)
{
    const IntegerInfo info = InfoOf(type);
    const bool negative = info.isSigned && static_cast<int64_t>(bits) < 0;
    // The subtraction is unsigned and wraps, so it also holds for the lowest Int64: its magnitude
    // 9223372036854775808 has no positive Int64 but fits in uint64_t.
    const uint64_t magnitude = negative ? 0 - bits : bits;
    char letter = 'G';
    int32_t precision = -1;
    if (!ParseStandard(format, length, letter, precision))
        return FormatCustomNumber(IntegerDigits(magnitude, negative), format, length, symbols);
    std::u16string out;
    switch (letter)
    {
    case 'D':
    case 'd':
    {
        const std::string digits = std::to_string(magnitude);
        if (negative)
            out.append(symbols.negativeSign);
        // The precision counts digits only, without the sign: -42 under "D5" is -00042.
        if (precision > static_cast<int32_t>(digits.size()))
            out.append(static_cast<size_t>(precision) - digits.size(), u'0');
        AppendAscii(out, digits.c_str());
        return out;
    }
    case 'X':
    case 'x':
    {
        // The two's complement bits of the type's own width.
        const uint64_t value = info.bits == 64 ? bits : bits & ((uint64_t{1} << info.bits) - 1);
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, letter == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(value));
        const std::string hex = buffer;
        if (precision > static_cast<int32_t>(hex.size()))
            out.append(static_cast<size_t>(precision) - hex.size(), u'0');
        AppendAscii(out, hex.c_str());
        return out;
    }
    default:
        // D and X are handled above because they need the plain integer rather than the digit
        // form. Letters that FormatStandard does not know, such as R, raise the exception there.
        return FormatStandard(IntegerDigits(magnitude, negative), letter, precision, info.generalDigits, symbols);
    }
}

std::u16string FormatRealText(double value, bool single, const char16_t* format, int32_t length,
                              const NumberSymbols& symbols)
{
    // The symbols come before any look at the format, which therefore may even be invalid.
    if (std::isnan(value))
        return std::u16string(symbols.nanSymbol);
    if (std::isinf(value))
        return std::u16string(value < 0 ? symbols.negativeInfinitySymbol : symbols.positiveInfinitySymbol);
    const int32_t defaultDigits = single ? 7 : 15;
    const int32_t moreDigits = single ? 9 : 17;
    char letter = 'G';
    int32_t precision = -1;
    // A custom format gets at most the default number of significant digits, 15 for a double and 7
    // for a single.
    if (!ParseStandard(format, length, letter, precision))
        return FormatCustomNumber(RealDigits(value, defaultDigits), format, length, symbols);
    switch (letter)
    {
    case 'R':
    case 'r':
    {
        // The default precision when that reads back as the same value, else the longer form.
        std::u16string text = FormatStandard(RealDigits(value, defaultDigits), 'G', defaultDigits, defaultDigits,
                                             NumberSymbols::Invariant());
        const std::string ascii = ToAscii(text);
        bool same = false;
        if (single)
        {
            float back = 0;
            const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), back);
            // A single is compared as a float: its 7 digits need only lead back to the same float,
            // not to the same double.
            same = result.ec == std::errc() && back == static_cast<float>(value);
        }
        else
        {
            double back = 0;
            const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), back);
            // The error code matters at the edge of the range. The largest double rounds up to
            // 1.79769313486232E+308 in 15 digits, which from_chars reports as out of range, so 17
            // digits are used.
            same = result.ec == std::errc() && back == value;
        }
        const int32_t digits = same ? defaultDigits : moreDigits;
        return FormatStandard(RealDigits(value, digits), 'G', digits, digits, symbols);
    }
    case 'E':
    case 'e':
        // "E14" already needs 15 digits because of the one before the point, hence the comparison
        // with defaultDigits - 1. From "E15" on, a double is read with 17 digits.
        return FormatStandard(RealDigits(value, precision > defaultDigits - 1 ? moreDigits : defaultDigits), letter,
                              precision, defaultDigits, symbols);
    case 'G':
    case 'g':
        return FormatStandard(RealDigits(value, precision > defaultDigits ? moreDigits : defaultDigits), letter,
                              precision, defaultDigits, symbols);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'C':
    case 'c':
    case 'P':
    case 'p':
        // These formats stay with the default digits however large the precision is, and places
        // beyond them print as '0'.
        return FormatStandard(RealDigits(value, defaultDigits), letter, precision, defaultDigits, symbols);
    default:
        RaiseBadSpecifier();
    }
}

std::u16string FormatDecimalText(const DecimalNumber& number, int32_t storedScale, const char16_t* format,
                                 int32_t length, const NumberSymbols& symbols)
{
    char letter = 'G';
    int32_t precision = -1;
    if (!ParseStandard(format, length, letter, precision))
        return FormatCustomNumber(number, format, length, symbols);
    switch (letter)
    {
    case 'G':
    case 'g':
        if (precision <= 0)
        {
            // Every stored digit, the point's place from the stored scale ("1.50").
            std::u16string out;
            if (number.negative)
                out.append(symbols.negativeSign);
            // Digits "15" with scale 1 and a stored scale of 2 print as 1.50, the last zero coming
            // from AppendFixed. No rounding is needed, since the number has no digits beyond its
            // stored scale.
            AppendFixed(out, number, storedScale, nullptr, {}, symbols.numberDecimalSeparator);
            return out;
        }
        // With a precision given, the stored scale plays no part and trailing zeros are not
        // restored: 1.50 under "G5" prints as 1.5.
        return FormatStandard(number, letter, precision, 29, symbols);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'E':
    case 'e':
    case 'C':
    case 'c':
    case 'P':
    case 'p':
        return FormatStandard(number, letter, precision, 29, symbols);
    // D, X and R end here too, as they have no form for a decimal.
    default:
        RaiseBadSpecifier();
    }
}

} // namespace corlib
