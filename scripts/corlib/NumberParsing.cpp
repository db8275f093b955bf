// Number texts under NumberStyles with a culture's symbols, read into the decimal digit form, and the
// integer and double values of that form.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "scripts/corlib/NumberFormatting.h"

namespace corlib
{

namespace
{

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. A
// no-break space is not white here, so it can still be matched as a group separator.
bool IsWhite(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int32_t HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// A no-break space as group separator also takes the plain space people type for it.
bool LooksLikeSpace(std::u16string_view separator)
{
    return separator == u"\u00a0" || separator == u"\u202f";
}

// A cursor over the text between m_P and m_End, which it does not own. Peek and Skip make no end
// test, so callers check AtEnd first, while the Match methods and the white space methods check
// for themselves and move only on a match.
class Reader
{
public:
    Reader(const char16_t* begin, const char16_t* end) : m_P(begin), m_End(end) {}
    bool AtEnd() const { return m_P >= m_End; }
    char16_t Peek() const { return *m_P; }
    void Skip() { ++m_P; }
    bool Match(std::u16string_view word)
    {
        // An empty symbol must not match: it would succeed without moving, and the parser's loops,
        // which go round again after a match, would not end. The length test keeps the compared
        // view inside the text.
        if (word.empty() || static_cast<size_t>(m_End - m_P) < word.size() ||
            std::u16string_view(m_P, word.size()) != word)
            return false;
        m_P += word.size();
        return true;
    }
    bool MatchChar(char16_t c)
    {
        if (AtEnd() || *m_P != c)
            return false;
        ++m_P;
        return true;
    }
    void SkipWhite()
    {
        while (!AtEnd() && IsWhite(*m_P))
            ++m_P;
    }
    // Shortens the range from its end, so AtEnd then becomes true right after the last character
    // that is not white.
    void TrimEndWhite()
    {
        while (m_End > m_P && IsWhite(m_End[-1]))
            --m_End;
    }

private:
    const char16_t* m_P;
    const char16_t* m_End;
};

} // namespace

// Reads in order: prefix, digits, exponent, suffix, then normalises. `out` is reset first but
// filled as the reading goes, so after a Format result it may hold part of a number.
ParseStatus ParseNumberText(const char16_t* text, int32_t length, int32_t styles, const NumberSymbols& symbols,
                            ParsedNumber& out)
{
    out = ParsedNumber();
    Reader r(text, text + length);
    if (styles & kAllowLeadingWhite)
        r.SkipWhite();
    if (styles & kAllowTrailingWhite)
        r.TrimEndWhite();

    // Hexadecimal text has its own path: only digits are read, with no sign, point, separator or
    // symbol, and neither `number` nor writtenDigits is filled.
    if (styles & kAllowHexSpecifier)
    {
        bool any = false;
        while (!r.AtEnd() && HexDigit(r.Peek()) >= 0)
        {
            // If the top four bits are in use, the multiplication by 16 pushes them out. Sixteen
            // digits fit, and leading zeros do not count. The overflow is only recorded here, the
            // status stays Ok and ParsedToInteger reports it.
            if (out.hexValue >> 60)
                out.hexOverflow = true;
            out.hexValue = out.hexValue * 16 + static_cast<uint64_t>(HexDigit(r.Peek()));
            any = true;
            r.Skip();
        }
        if (!any || !r.AtEnd())
            return ParseStatus::Format;
        out.hex = true;
        return ParseStatus::Ok;
    }

    const bool currency = (styles & kAllowCurrencySymbol) != 0;
    bool signSeen = false, negative = false, parenthesis = false, symbolSeen = false;
    // Takes one prefix element a round and starts over, so sign and currency symbol may come in
    // either order: "-$5" and "$-5" both pass. Each element is accepted once, and each round that
    // goes on has consumed text, so the loop ends.
    for (;;)
    {
        if ((styles & kAllowLeadingSign) && !signSeen)
        {
            // Blanks may stand between a leading sign and what follows ("- 98,50", "-$ 5").
            if (r.Match(symbols.negativeSign))
            {
                signSeen = negative = true;
                if (styles & kAllowLeadingWhite)
                    r.SkipWhite();
                continue;
            }
            if (r.Match(symbols.positiveSign))
            {
                signSeen = true;
                if (styles & kAllowLeadingWhite)
                    r.SkipWhite();
                continue;
            }
        }
        if ((styles & kAllowParentheses) && !signSeen && r.MatchChar(u'('))
        {
            // An opening parenthesis counts as the sign, so "(-5)" fails: the '-' is no longer
            // accepted and no digit is found. `parenthesis` stays true until the closing one is
            // read.
            signSeen = negative = parenthesis = true;
            continue;
        }
        if (currency && !symbolSeen && r.Match(symbols.currencySymbol))
        {
            symbolSeen = true;
            if (styles & kAllowLeadingWhite)
                r.SkipWhite();
            continue;
        }
        break;
    }

    // Digits: leading zeros dropped, the scale counting the integral places.
    std::string& digits = out.number.digits;
    // Held in 64 bits because an exponent of up to ten digits is added before the range is cut
    // down.
    int64_t scale = 0;
    bool any = false, point = false;
    const bool spaceGroups = LooksLikeSpace(symbols.numberGroupSeparator) ||
                             (currency && LooksLikeSpace(symbols.currencyGroupSeparator));
    while (!r.AtEnd())
    {
        const char16_t c = r.Peek();
        if (IsDigit(c))
        {
            any = true;
            r.Skip();
            out.writtenDigits.push_back(static_cast<char>(c));
            // writtenPoint counts leading zeros too, unlike the scale: "00120.50" gives written
            // digits "0012050" with the point at 5, but digits "12050" with scale 3.
            if (!point)
                ++out.writtenPoint;
            if (digits.empty() && c == u'0')
            {
                // A zero between the point and the first other digit moves the value down one
                // place: "0.005" ends with digits "5" and scale -2, which is 0.5 x 10^-2. Zeros
                // before the point change nothing.
                if (point)
                    --scale;
                continue;
            }
            digits.push_back(static_cast<char>(c));
            if (!point)
                ++scale;
            continue;
        }
        // A currency amount reads the currency separators first: they may be the number ones swapped.
        if ((styles & kAllowDecimalPoint) && !point && currency && r.Match(symbols.currencyDecimalSeparator))
        {
            point = true;
            continue;
        }
        // A separator needs a digit before it and is accepted only ahead of the point. The size of
        // the groups is not checked, so "1,2,3" reads as 123.
        if ((styles & kAllowThousands) && !point && any && currency && r.Match(symbols.currencyGroupSeparator))
            continue;
        if ((styles & kAllowDecimalPoint) && !point && r.Match(symbols.numberDecimalSeparator))
        {
            point = true;
            continue;
        }
        if ((styles & kAllowThousands) && !point && any &&
            (r.Match(symbols.numberGroupSeparator) || (spaceGroups && r.MatchChar(u' '))))
            continue;
        break;
    }
    if (!any)
        return ParseStatus::Format;

    if ((styles & kAllowExponent) && !r.AtEnd() && (r.Peek() == u'e' || r.Peek() == u'E'))
    {
        r.Skip();
        bool negativeExponent = false;
        // The plain '-' and '+' are accepted beside the culture's signs, as an exponent may be
        // written with them in any culture.
        if (r.Match(symbols.negativeSign) || r.MatchChar(u'-'))
            negativeExponent = true;
        else if (!r.Match(symbols.positiveSign))
            r.MatchChar(u'+');
        if (r.AtEnd() || !IsDigit(r.Peek()))
            return ParseStatus::Format;
        int64_t exponent = 0;
        while (!r.AtEnd() && IsDigit(r.Peek()))
        {
            // Far beyond any range; saturating keeps the sum exact enough to decide.
            if (exponent < 1000000000)
                exponent = exponent * 10 + (r.Peek() - u'0');
            r.Skip();
        }
        // The exponent only shifts the scale: "1e5" has scale 1 + 5 = 6, and 0.1 x 10^6 is 100000.
        scale += negativeExponent ? -exponent : exponent;
        const int64_t written = out.writtenPoint + (negativeExponent ? -exponent : exponent);
        out.writtenPoint = static_cast<int32_t>(written > 100000 ? 100000 : written < -100000 ? -100000 : written);
    }

    // The suffix shares its flags with the prefix. A sign or symbol seen in front is not accepted
    // again, so "-5-" leaves text over and is a Format error.
    for (;;)
    {
        if (currency && !symbolSeen && r.Match(symbols.currencySymbol))
        {
            symbolSeen = true;
            continue;
        }
        if ((styles & kAllowTrailingSign) && !signSeen)
        {
            if (r.Match(symbols.negativeSign))
            {
                signSeen = negative = true;
                continue;
            }
            if (r.Match(symbols.positiveSign))
            {
                signSeen = true;
                continue;
            }
        }
        if (parenthesis && r.MatchChar(u')'))
        {
            parenthesis = false;
            continue;
        }
        if ((styles & kAllowTrailingWhite) && !r.AtEnd() && IsWhite(r.Peek()))
        {
            r.Skip();
            continue;
        }
        break;
    }
    // An unclosed parenthesis or any text left over makes the whole input invalid.
    if (parenthesis || !r.AtEnd())
        return ParseStatus::Format;

    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Zero keeps the default scale and sign, so "-0.00" gives a plain zero. Its places survive in
    // writtenDigits.
    if (digits.empty())
        return ParseStatus::Ok; // zero, unsigned
    if (scale > 100000 || scale < -100000)
    {
        // Far out of every range: keep the direction only.
        scale = scale > 0 ? 100000 : -100000;
    }
    out.number.scale = static_cast<int32_t>(scale);
    out.number.negative = negative;
    return ParseStatus::Ok;
}

ParseStatus ParsedToInteger(const ParsedNumber& parsed, bool isSigned, int32_t bits, int64_t& result)
{
    // The largest positive value of the type: 127 for 8 signed bits, 255 for 8 unsigned ones. The
    // unsigned 64-bit case stands apart because a shift by 64 is undefined.
    const uint64_t maxPositive = isSigned ? (uint64_t{1} << (bits - 1)) - 1
                                          : (bits == 64 ? std::numeric_limits<uint64_t>::max()
                                                        : (uint64_t{1} << bits) - 1);
    if (parsed.hex)
    {
        const uint64_t mask = bits == 64 ? std::numeric_limits<uint64_t>::max() : (uint64_t{1} << bits) - 1;
        if (parsed.hexOverflow || (parsed.hexValue & ~mask) != 0)
            return ParseStatus::Overflow;
        uint64_t v = parsed.hexValue;
        // The bits of the type's own width, read as that type.
        if (isSigned && bits < 64 && (v >> (bits - 1)) != 0)
            v |= ~mask;
        result = static_cast<int64_t>(v);
        return ParseStatus::Ok;
    }
    const DecimalNumber& n = parsed.number;
    if (n.digits.empty())
    {
        result = 0;
        return ParseStatus::Ok;
    }
    // Without trailing zeros, more digits than integral places means a real fraction: 12.5 is
    // "125" with scale 2 and overflows, while 12.0 is "12" with scale 2 and passes. The largest
    // uint64_t has 20 digits, which sets the upper limit.
    if (n.scale < static_cast<int32_t>(n.digits.size()) || n.scale > 20)
        return ParseStatus::Overflow; // a fraction, or far too many places
    uint64_t magnitude = 0;
    for (int32_t i = 0; i < n.scale; ++i)
    {
        // Places beyond the stored digits are zeros that the form dropped: "12" with scale 4 is
        // read as 1200.
        const uint64_t digit = i < static_cast<int32_t>(n.digits.size()) ? static_cast<uint64_t>(n.digits[i] - '0') : 0;
        // Tested before the multiplication, as the product would wrap silently: magnitude * 10 +
        // digit fits exactly when this condition is false.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return ParseStatus::Overflow;
        magnitude = magnitude * 10 + digit;
    }
    if (n.negative)
    {
        // The negative side reaches one further, so -128 is accepted for 8 bits. For an unsigned
        // type a negative number overflows. Zero has returned earlier and does not get here.
        if (!isSigned || magnitude > maxPositive + 1)
            return ParseStatus::Overflow;
        result = static_cast<int64_t>(0 - magnitude);
        return ParseStatus::Ok;
    }
    if (magnitude > maxPositive)
        return ParseStatus::Overflow;
    // An unsigned 64-bit value above the Int64 range is handed over as the same bits, and the
    // caller has to read them as unsigned.
    result = static_cast<int64_t>(magnitude);
    return ParseStatus::Ok;
}

ParseStatus ParsedToDouble(const ParsedNumber& parsed, double& result)
{
    if (parsed.hex)
        return ParseStatus::Format;
    const DecimalNumber& n = parsed.number;
    if (n.digits.empty())
    {
        result = 0.0;
        return ParseStatus::Ok;
    }
    // Writes the digit form out as text and leaves the rounding to from_chars, which does not
    // depend on the locale: "125" with scale 2 becomes "0.125e2", which is 12.5.
    std::string text = "0." + n.digits + "e" + std::to_string(n.scale);
    double value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)rest;
    // from_chars leaves `value` untouched when out of range and uses one code for too large and
    // too small, so the scale decides. "1e400" becomes infinity and is reported as Overflow, while
    // "1e-400" becomes zero and is Ok.
    if (error == std::errc::result_out_of_range)
        value = n.scale > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (std::isinf(value))
        return ParseStatus::Overflow;
    result = n.negative ? -value : value;
    return ParseStatus::Ok;
}

} // namespace corlib
