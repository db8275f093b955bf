// The standard numeric format specifiers (G, D, X, F, N, E, C, P, R) with the invariant culture, over
// the decimal digit form of NumberFormatting.h.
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

[[noreturn]] void RaiseBadSpecifier()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat(kBadSpecifier));
}

// A standard format is a letter and at most two digits of precision (-1: none given). Anything else is a
// custom format string.
bool ParseStandard(const char16_t* format, int32_t length, char& letter, int32_t& precision)
{
    letter = 'G';
    precision = -1;
    if (!format || length == 0)
        return true;
    const char16_t first = format[0];
    if (!((first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z')) || length > 3)
        return false;
    int32_t digits = -1;
    for (int32_t i = 1; i < length; ++i)
    {
        if (format[i] < u'0' || format[i] > u'9')
            return false;
        digits = (digits < 0 ? 0 : digits * 10) + (format[i] - u'0');
    }
    letter = static_cast<char>(first);
    precision = digits;
    return true;
}

DecimalNumber IntegerDigits(uint64_t magnitude, bool negative)
{
    DecimalNumber number;
    if (magnitude == 0)
        return number;
    number.digits = std::to_string(magnitude);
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
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", static_cast<int>(precision - 1), std::fabs(value));
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            number.digits.push_back(*p);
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

// Integral digits (a "0" when there are none), grouped by three when asked, then `decimals` places.
void AppendFixed(std::u16string& out, const DecimalNumber& number, int32_t decimals, bool grouped)
{
    const std::string& digits = number.digits;
    size_t next = 0;
    if (number.scale > 0)
    {
        for (int32_t position = number.scale; position > 0; --position)
        {
            out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
            if (grouped && position > 1 && (position - 1) % 3 == 0)
                out.push_back(u',');
        }
    }
    else
    {
        out.push_back(u'0');
    }
    if (decimals <= 0)
        return;
    out.push_back(u'.');
    if (number.scale < 0)
    {
        const int32_t zeros = -number.scale < decimals ? -number.scale : decimals;
        out.append(static_cast<size_t>(zeros), u'0');
        decimals -= zeros;
    }
    for (; decimals > 0; --decimals)
        out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
}

// d.ddd followed by the exponent of at least three digits; `count` digits in all.
void AppendScientific(std::u16string& out, const DecimalNumber& number, int32_t count, char16_t letter)
{
    const std::string& digits = number.digits;
    size_t next = 0;
    out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
    if (count != 1)
        out.push_back(u'.');
    while (--count > 0)
        out.push_back(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
    AppendExponent(out, digits.empty() ? 0 : number.scale - 1, letter, true, 3);
}

// Fixed notation unless the exponent is below -5 or not below `maxDigits`; an exponent of at least two
// digits.
void AppendGeneral(std::u16string& out, const DecimalNumber& number, int32_t maxDigits, char16_t exponentLetter)
{
    const std::string& digits = number.digits;
    size_t next = 0;
    int32_t position = number.scale;
    bool scientific = false;
    if (position > maxDigits || position < -3)
    {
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
    if (next < digits.size() || position < 0)
    {
        out.push_back(u'.');
        for (; position < 0; ++position)
            out.push_back(u'0');
        while (next < digits.size())
            out.push_back(static_cast<char16_t>(digits[next++]));
    }
    if (scientific)
        AppendExponent(out, number.scale - 1, exponentLetter, true, 2);
}

// The specifiers the integers and the reals share: G, F, N, E, C, P.
std::u16string FormatStandard(DecimalNumber number, char letter, int32_t precision, int32_t generalDigits)
{
    std::u16string out;
    switch (letter)
    {
    case 'G':
    case 'g':
    {
        const int32_t digits = precision > 0 ? precision : generalDigits;
        RoundDigits(number, digits);
        if (number.negative)
            out.push_back(u'-');
        AppendGeneral(out, number, digits, letter == 'G' ? u'E' : u'e');
        break;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    {
        const int32_t decimals = precision < 0 ? 2 : precision;
        RoundDigits(number, number.scale + decimals);
        if (number.negative)
            out.push_back(u'-');
        AppendFixed(out, number, decimals, letter == 'N' || letter == 'n');
        break;
    }
    case 'E':
    case 'e':
    {
        const int32_t count = (precision < 0 ? 6 : precision) + 1;
        RoundDigits(number, count);
        if (number.negative)
            out.push_back(u'-');
        AppendScientific(out, number, count, static_cast<char16_t>(letter));
        break;
    }
    case 'C':
    case 'c':
    {
        // Invariant patterns: "¤n" and "(¤n)".
        const int32_t decimals = precision < 0 ? 2 : precision;
        RoundDigits(number, number.scale + decimals);
        if (number.negative)
            out.push_back(u'(');
        out.push_back(u'\u00a4');
        AppendFixed(out, number, decimals, true);
        if (number.negative)
            out.push_back(u')');
        break;
    }
    case 'P':
    case 'p':
    {
        // Invariant patterns: "n %" and "-n %".
        const int32_t decimals = precision < 0 ? 2 : precision;
        if (!number.digits.empty())
            number.scale += 2;
        RoundDigits(number, number.scale + decimals);
        if (number.negative)
            out.push_back(u'-');
        AppendFixed(out, number, decimals, true);
        out.append(u" %");
        break;
    }
    default:
        RaiseBadSpecifier();
    }
    return out;
}

struct IntegerInfo
{
    int32_t bits;
    bool isSigned;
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
    return {64, false, 20};
}

std::string ToAscii(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace

void RoundDigits(DecimalNumber& number, int32_t position)
{
    std::string& digits = number.digits;
    const int32_t size = static_cast<int32_t>(digits.size());
    int32_t kept = position < 0 ? 0 : (position < size ? position : size);
    if (kept == position && kept < size && digits[static_cast<size_t>(kept)] >= '5')
    {
        while (kept > 0 && digits[static_cast<size_t>(kept - 1)] == '9')
            --kept;
        if (kept > 0)
        {
            ++digits[static_cast<size_t>(kept - 1)];
        }
        else
        {
            ++number.scale;
            digits[0] = '1';
            kept = 1;
        }
    }
    else
    {
        while (kept > 0 && digits[static_cast<size_t>(kept - 1)] == '0')
            --kept;
    }
    digits.resize(static_cast<size_t>(kept));
    if (kept == 0)
    {
        number.scale = 0;
        number.negative = false;
    }
}

void AppendExponent(std::u16string& out, int32_t exponent, char16_t letter, bool plus, int32_t minDigits)
{
    out.push_back(letter);
    if (exponent < 0)
    {
        out.push_back(u'-');
        exponent = -exponent;
    }
    else if (plus)
    {
        out.push_back(u'+');
    }
    const std::string digits = std::to_string(exponent);
    if (static_cast<int32_t>(digits.size()) < minDigits)
        out.append(static_cast<size_t>(minDigits) - digits.size(), u'0');
    AppendAscii(out, digits.c_str());
}

std::u16string FormatIntegerText(uint64_t bits, IntegerType type, const char16_t* format, int32_t length)
{
    const IntegerInfo info = InfoOf(type);
    const bool negative = info.isSigned && static_cast<int64_t>(bits) < 0;
    const uint64_t magnitude = negative ? 0 - bits : bits;
    char letter = 'G';
    int32_t precision = -1;
    if (!ParseStandard(format, length, letter, precision))
        return FormatCustomNumber(IntegerDigits(magnitude, negative), format, length);
    std::u16string out;
    switch (letter)
    {
    case 'D':
    case 'd':
    {
        const std::string digits = std::to_string(magnitude);
        if (negative)
            out.push_back(u'-');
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
        return FormatStandard(IntegerDigits(magnitude, negative), letter, precision, info.generalDigits);
    }
}

std::u16string FormatRealText(double value, bool single, const char16_t* format, int32_t length)
{
    // The symbols come before any look at the format, which therefore may even be invalid.
    if (std::isnan(value))
        return u"NaN";
    if (std::isinf(value))
        return value < 0 ? u"-Infinity" : u"Infinity";
    const int32_t defaultDigits = single ? 7 : 15;
    const int32_t moreDigits = single ? 9 : 17;
    char letter = 'G';
    int32_t precision = -1;
    if (!ParseStandard(format, length, letter, precision))
        return FormatCustomNumber(RealDigits(value, defaultDigits), format, length);
    switch (letter)
    {
    case 'R':
    case 'r':
    {
        // The default precision when that reads back as the same value, else the longer form.
        std::u16string text = FormatStandard(RealDigits(value, defaultDigits), 'G', defaultDigits, defaultDigits);
        const std::string ascii = ToAscii(text);
        bool same = false;
        if (single)
        {
            float back = 0;
            const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), back);
            same = result.ec == std::errc() && back == static_cast<float>(value);
        }
        else
        {
            double back = 0;
            const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), back);
            same = result.ec == std::errc() && back == value;
        }
        return same ? text : FormatStandard(RealDigits(value, moreDigits), 'G', moreDigits, moreDigits);
    }
    case 'E':
    case 'e':
        return FormatStandard(RealDigits(value, precision > defaultDigits - 1 ? moreDigits : defaultDigits), letter,
                              precision, defaultDigits);
    case 'G':
    case 'g':
        return FormatStandard(RealDigits(value, precision > defaultDigits ? moreDigits : defaultDigits), letter,
                              precision, defaultDigits);
    case 'F':
    case 'f':
    case 'N':
    case 'n':
    case 'C':
    case 'c':
    case 'P':
    case 'p':
        return FormatStandard(RealDigits(value, defaultDigits), letter, precision, defaultDigits);
    default:
        RaiseBadSpecifier();
    }
}

} // namespace corlib
