// Custom numeric format strings with a culture's symbols: digit placeholders "0" and "#", the point,
// group separators and scaling commas, "%" and "‰", exponents, escapes, quoted literals and the
// positive;negative;zero sections.
#include <climits>

#include "scripts/corlib/NumberFormatting.h"

namespace corlib
{

namespace
{

// The start of section `which` (0 positive, 1 negative, 2 zero). A section that is absent or empty
// means the first one.
int32_t FindSection(const char16_t* format, int32_t length, int which)
{
    if (which == 0)
        return 0;
    int32_t i = 0;
    while (i < length)
    {
        const char16_t c = format[i++];
        if (c == u'\'' || c == u'"')
        {
            while (i < length && format[i++] != c)
            {
            }
        }
        else if (c == u'\\')
        {
            if (i < length)
                ++i;
        }
        else if (c == u';')
        {
            if (--which != 0)
                continue;
            return i < length && format[i] != u';' ? i : 0;
        }
    }
    return 0;
}

// What a section asks of the number, read before anything is written.
struct SectionLayout
{
    int32_t digitCount = 0;      // placeholders
    int32_t decimalPos = -1;     // placeholders before the first point
    int32_t firstZero = INT_MAX; // placeholders before the first "0"
    int32_t lastZero = 0;        // placeholders up to and including the last "0"
    bool scientific = false;
    bool groups = false;
    int32_t scaleAdjust = 0; // powers of ten: +2 per "%", +3 per "‰", -3 per scaling comma
};

// True when format[i] starts an exponent's digits: "0", "+0" or "-0".
bool ExponentFollows(const char16_t* format, int32_t length, int32_t i)
{
    if (i >= length)
        return false;
    if (format[i] == u'0')
        return true;
    return (format[i] == u'+' || format[i] == u'-') && i + 1 < length && format[i + 1] == u'0';
}

SectionLayout ReadSection(const char16_t* format, int32_t length, int32_t start)
{
    SectionLayout layout;
    int32_t thousandPos = -1;
    int32_t thousandCount = 0;
    for (int32_t i = start; i < length && format[i] != u';';)
    {
        const char16_t c = format[i++];
        switch (c)
        {
        case u'#':
            ++layout.digitCount;
            break;
        case u'0':
            if (layout.firstZero == INT_MAX)
                layout.firstZero = layout.digitCount;
            ++layout.digitCount;
            layout.lastZero = layout.digitCount;
            break;
        case u'.':
            if (layout.decimalPos < 0)
                layout.decimalPos = layout.digitCount;
            break;
        case u',':
            // Commas count only after a placeholder of the integral part; a run of them right before
            // the point scales.
            if (layout.digitCount > 0 && layout.decimalPos < 0)
            {
                if (thousandPos >= 0)
                {
                    if (thousandPos == layout.digitCount)
                    {
                        ++thousandCount;
                        break;
                    }
                    layout.groups = true;
                }
                thousandPos = layout.digitCount;
                thousandCount = 1;
            }
            break;
        case u'%':
            layout.scaleAdjust += 2;
            break;
        case u'\u2030':
            layout.scaleAdjust += 3;
            break;
        case u'\'':
        case u'"':
            while (i < length && format[i++] != c)
            {
            }
            break;
        case u'\\':
            if (i < length)
                ++i;
            break;
        case u'E':
        case u'e':
            if (ExponentFollows(format, length, i))
            {
                do
                {
                    ++i;
                } while (i < length && format[i] == u'0');
                layout.scientific = true;
            }
            break;
        default:
            break;
        }
    }
    if (layout.decimalPos < 0)
        layout.decimalPos = layout.digitCount;
    if (thousandPos >= 0)
    {
        if (thousandPos == layout.decimalPos)
            layout.scaleAdjust -= thousandCount * 3;
        else
            layout.groups = true;
    }
    return layout;
}

} // namespace

std::u16string FormatCustomNumber(DecimalNumber number, const char16_t* format, int32_t length,
                                  const NumberSymbols& symbols)
{
    int32_t section = FindSection(format, length, number.digits.empty() ? 2 : (number.negative ? 1 : 0));
    SectionLayout layout;
    for (;;)
    {
        layout = ReadSection(format, length, section);
        if (number.digits.empty())
        {
            number.scale = 0;
            break;
        }
        number.scale += layout.scaleAdjust;
        RoundDigits(number,
                    layout.scientific ? layout.digitCount : number.scale + layout.digitCount - layout.decimalPos);
        // A value that rounds to zero takes the zero section, formatted anew.
        if (number.digits.empty())
        {
            const int32_t zero = FindSection(format, length, 2);
            if (zero != section)
            {
                section = zero;
                continue;
            }
        }
        break;
    }

    // Placeholder positions count down to 1 at the last integral one, 0 at the point.
    const int32_t firstZero = layout.firstZero < layout.decimalPos ? layout.decimalPos - layout.firstZero : 0;
    const int32_t lastZero = layout.lastZero > layout.decimalPos ? layout.decimalPos - layout.lastZero : 0;
    int32_t position = 0;
    int32_t adjust = 0; // integral digits beyond the placeholders (> 0) or placeholders beyond the digits (< 0)
    if (layout.scientific)
    {
        position = layout.decimalPos;
    }
    else
    {
        position = number.scale > layout.decimalPos ? number.scale : layout.decimalPos;
        adjust = number.scale - layout.decimalPos;
    }
    const std::string& digits = number.digits;
    size_t next = 0;
    std::u16string out;
    auto putDigit = [&](char16_t digit)
    {
        out.push_back(digit);
        if (layout.groups && IsGroupBoundary(position - 1, symbols.numberGroupSizes))
            out.append(symbols.numberGroupSeparator);
    };
    // Sections after the first carry their own signs.
    if (number.negative && section == 0)
        out.append(symbols.negativeSign);
    bool scientific = layout.scientific;
    bool pointWritten = false;
    for (int32_t i = section; i < length && format[i] != u';';)
    {
        const char16_t c = format[i++];
        if (adjust > 0 && (c == u'#' || c == u'0' || c == u'.'))
        {
            // The first placeholder takes every integral digit the format has no place for.
            for (; adjust > 0; --adjust, --position)
                putDigit(next < digits.size() ? static_cast<char16_t>(digits[next++]) : u'0');
        }
        switch (c)
        {
        case u'#':
        case u'0':
        {
            char16_t digit = 0;
            if (adjust < 0)
            {
                ++adjust;
                digit = position <= firstZero ? u'0' : 0;
            }
            else if (next < digits.size())
            {
                digit = static_cast<char16_t>(digits[next++]);
            }
            else
            {
                digit = position > lastZero ? u'0' : 0;
            }
            if (digit)
                putDigit(digit);
            --position;
            break;
        }
        case u'.':
            // Only the first point counts; it is written when zeros or digits follow it.
            if (position != 0 || pointWritten)
                break;
            if (lastZero < 0 || (layout.decimalPos < layout.digitCount && next < digits.size()))
            {
                out.append(symbols.numberDecimalSeparator);
                pointWritten = true;
            }
            break;
        case u'%':
            out.append(symbols.percentSymbol);
            break;
        case u'\u2030':
            out.append(symbols.perMilleSymbol);
            break;
        case u',':
            break;
        case u'\'':
        case u'"':
            while (i < length && format[i] != c)
                out.push_back(format[i++]);
            if (i < length)
                ++i;
            break;
        case u'\\':
            if (i < length)
                out.push_back(format[i++]);
            break;
        case u'E':
        case u'e':
            if (scientific && ExponentFollows(format, length, i))
            {
                const bool plus = format[i] == u'+';
                int32_t zeros = format[i] == u'0' ? 1 : 0;
                while (++i < length && format[i] == u'0')
                    ++zeros;
                AppendExponent(out, digits.empty() ? 0 : number.scale - layout.decimalPos, c, plus,
                               zeros > 10 ? 10 : zeros, symbols);
                scientific = false;
            }
            else
            {
                // A later exponent, or none: copied as it stands.
                out.push_back(c);
                if (!scientific)
                {
                    if (i < length && (format[i] == u'+' || format[i] == u'-'))
                        out.push_back(format[i++]);
                    while (i < length && format[i] == u'0')
                        out.push_back(format[i++]);
                }
            }
            break;
        default:
            out.push_back(c);
            break;
        }
    }
    return out;
}

} // namespace corlib
