// TimeSpan as text: ToString(format) with the standard forms "c" (also "t", "T"), "g" and "G" (in a
// provider's culture, the invariant one by default) and custom formats of day, hour, minute, second and
// fraction specifiers with literals; Parse and TryParse of the constant and general forms.
#include <string>

#include "mscorlib.Time.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "scripts/corlib/CultureNumbers.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

// A tick is 100 nanoseconds. The constants are 64-bit because an hour, 36,000,000,000 ticks, no
// longer fits in 32 bits.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

// Being noreturn lets the switch in Custom leave cases that raise without a break or a value.
[[noreturn]] void RaiseFormat()
{
    corlib::Raise(zentu::vm::ZentuExceptionNewFormat("Input string was not in a correct format."));
}

// A time span taken apart as a magnitude plus a sign: the numeric fields are never negative, and
// `negative` applies to all of them together.
struct Parts
{
    bool negative;
    uint64_t days;
    unsigned hours, minutes, seconds;
    unsigned fraction; // in ticks, 0-9999999
};

Parts Split(int64_t ticks)
{
    Parts p;
    p.negative = ticks < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude of 2^63
    // has no signed counterpart. -15,000,000 ticks give a magnitude of 15,000,000, so 1 second and
    // a fraction of 5,000,000.
    const uint64_t magnitude = p.negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    p.days = magnitude / kTicksPerDay;
    const uint64_t rest = magnitude % kTicksPerDay;
    // Needs no % 24, since `rest` is already less than a day.
    p.hours = static_cast<unsigned>(rest / kTicksPerHour);
    p.minutes = static_cast<unsigned>(rest / kTicksPerMinute % 60);
    p.seconds = static_cast<unsigned>(rest / kTicksPerSecond % 60);
    p.fraction = static_cast<unsigned>(rest % kTicksPerSecond);
    return p;
}

// Pads but never cuts: 5 at width 2 is "05", while 123 at width 2 stays "123".
std::string Padded(uint64_t value, size_t width)
{
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

// The first `digits` of the seven fraction digits; without trailing zeros when trimmed (maybe empty).
std::string Fraction(unsigned fraction, size_t digits, bool trim)
{
    // Padding to seven digits comes before the cut, so that leading zeros count. 50,000 ticks are
    // "0050000", and three digits of that are "005". The digits beyond are dropped, not rounded.
    std::string text = Padded(fraction, 7).substr(0, digits);
    if (trim)
        while (!text.empty() && text.back() == '0')
            text.pop_back();
    return text;
}

// Length of the run of equal characters starting at `at`, which must lie inside the format. It is
// at least 1, so the loop in Custom always moves on.
size_t RunLength(const std::u16string& format, size_t at)
{
    size_t n = 1;
    while (at + n < format.size() && format[at + n] == format[at])
        ++n;
    return n;
}

// The custom form. The sign is not written: a format writes it as a literal where it wants one.
std::string Custom(const Parts& p, const std::u16string& format)
{
    std::string out;
    for (size_t i = 0; i < format.size();)
    {
        const char16_t c = format[i];
        // This count is right for the specifier letters; the quote, backslash and percent cases
        // replace it with the length they really use up.
        size_t n = RunLength(format, i);
        switch (c)
        {
        case u'd':
            // Eight is enough for the largest day count, 10,675,199. The run is a minimum width,
            // so "d" with 12 days still writes "12".
            if (n > 8)
                RaiseFormat();
            out += Padded(p.days, n);
            break;
        case u'h':
        case u'm':
        case u's':
            if (n > 2)
                RaiseFormat();
            out += Padded(c == u'h' ? p.hours : c == u'm' ? p.minutes : p.seconds, n);
            break;
        case u'f':
        case u'F':
            if (n > 7)
                RaiseFormat();
            // "F" drops trailing zeros and writes nothing for a zero fraction, but a literal
            // before it in the format, such as a point, stays.
            out += Fraction(p.fraction, n, c == u'F');
            break;
        case u'\'':
        case u'"':
        {
            // Only the same kind of quote closes the literal, so the other kind can stand inside
            // it. For 'at' at position 0, close is 3, two characters are copied and n is 4, which
            // covers both quotes.
            const size_t close = format.find(c, i + 1);
            if (close == std::u16string::npos)
                RaiseFormat();
            out += zentu::utils::ZentuUtf16ToUtf8(format.data() + i + 1, static_cast<ptrdiff_t>(close - i - 1));
            n = close - i + 1;
            break;
        }
        case u'\\':
            if (i + 1 >= format.size())
                RaiseFormat();
            out += zentu::utils::ZentuUtf16ToUtf8(format.data() + i + 1, 1);
            n = 2;
            break;
        case u'%':
            // One specifier on its own: "%d", never "%%" or a trailing "%".
            if (i + 1 >= format.size() || format[i + 1] == u'%')
                RaiseFormat();
            // Consumes just the percent sign; the next round handles what follows. The prefix is
            // needed because Formatted takes a format of one character as a standard one, so "%d"
            // is how to ask for the days alone.
            n = 1;
            break;
        // Separators aren't literals by themselves: "h:mm" raises at the colon, while "h\:mm"
        // gives "1:05" for an hour and five minutes.
        default:
            RaiseFormat();
        }
        i += n;
    }
    return out;
}

// The text of a standard or custom format; "g" and "G" put the separator before the fraction.
ManagedString* Formatted(System_TimeSpan_t* self, ManagedString* format_, const std::string& separator)
{
    const std::u16string format = format_ ? std::u16string(format_->chars, static_cast<size_t>(format_->length)) : u"";
    const Parts p = Split(zentu::gen::NotNull(self)->_ticks);
    std::string text;
    // A null format has become an empty one and lands here too. These forms leave the text to the
    // plain ToString, so the culture's separator has no part in them.
    if (format.empty() || format == u"c" || format == u"t" || format == u"T")
        return Call_System_TimeSpan_ToString(self);
    if (format == u"g")
    {
        // [-][d:]h:mm:ss[.FFFFFFF]
        text = p.negative ? "-" : "";
        // Days appear only when there are some, and hours are unpadded: 1 day, 2 hours, 3 minutes
        // and 4.5 seconds give "1:2:03:04.5" with the separator ".". The "G" form of the same span
        // is "1:02:03:04.5000000".
        if (p.days != 0)
            text += std::to_string(p.days) + ":";
        text += std::to_string(p.hours) + ":" + Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2);
        const std::string fraction = Fraction(p.fraction, 7, true);
        if (!fraction.empty())
            text += separator + fraction;
    }
    else if (format == u"G")
    {
        // [-]d:hh:mm:ss.fffffff
        text = (p.negative ? "-" : "") + std::to_string(p.days) + ":" + Padded(p.hours, 2) + ":" +
               Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2) + separator + Padded(p.fraction, 7);
    }
    else if (format.size() == 1)
    {
        RaiseFormat(); // a single letter names a standard format, and there are no others
    }
    else
    {
        text = Custom(p, format);
    }
    return zentu::vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

std::string SeparatorOf(zentu::vm::ManagedObject* provider)
{
    ManagedString* separator = corlib::NumberFormatOf(provider)->numberDecimalSeparator;
    return separator ? zentu::utils::ZentuUtf16ToUtf8(separator->chars, separator->length) : ".";
}

// ---- parsing ----

enum class SpanRead
{
    Ok,
    // Kept apart from OutOfRange so that Parsed can raise a format error for bad syntax and an
    // overflow error for values that are too large.
    Malformed,
    OutOfRange
};

bool IsWhite(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00a0'; }

// [ws][-]{ d | [d.]h:mm[:ss[.fffffff]] | d:h:mm:ss[.fffffff] }[ws], the fraction after '.' or the
// culture's separator; hours to 23, minutes and seconds to 59, at most seven fraction digits.
SpanRead ReadSpan(ManagedString* s, const std::u16string& separator, int64_t* ticks)
{
    if (s == nullptr)
        return SpanRead::Malformed;
    const std::u16string text(s->chars, static_cast<size_t>(s->length));
    size_t at = 0, end = text.size();
    while (at < end && IsWhite(text[at]))
        ++at;
    while (end > at && IsWhite(text[end - 1]))
        --end;
    bool negative = at < end && text[at] == u'-';
    if (negative)
        ++at;
    // Runs of digits and the separators between them.
    uint64_t numbers[5] = {};
    size_t digitCounts[5] = {};
    char16_t separators[4] = {};
    int count = 0;
    while (true)
    {
        if (count == 5)
            return SpanRead::Malformed;
        size_t start = at;
        uint64_t value = 0;
        while (at < end && text[at] >= u'0' && text[at] <= u'9')
        {
            // Tested before each further digit, which keeps the value under about 10^13 and so far
            // from overflowing 64 bits, however long the run is.
            if (value > 1000000000000ull)
                return SpanRead::OutOfRange;
            value = value * 10 + static_cast<uint64_t>(text[at] - u'0');
            ++at;
        }
        // Each field needs at least one digit, so empty text, a lone "-", "1::2" and a trailing
        // ":" all fail here.
        if (at == start)
            return SpanRead::Malformed;
        numbers[count] = value;
        digitCounts[count] = at - start;
        ++count;
        if (at == end)
            break;
        // Text remains after the fifth number, and a sixth would run past the arrays.
        if (count == 5)
            return SpanRead::Malformed;
        if (text[at] == u':')
            separators[count - 1] = u':';
        else if (text[at] == u'.' || text.compare(at, separator.size(), separator) == 0)
            separators[count - 1] = u'.';
        else
            return SpanRead::Malformed;
        // Both kinds of fraction mark are recorded as '.', but a culture's separator may be longer
        // than one unit and is skipped in full.
        at += separators[count - 1] == u'.' && text[at] != u'.' ? separator.size() : 1;
    }
    // Fields by the separators' shape.
    uint64_t days = 0, hours = 0, minutes = 0, seconds = 0, fractionTicks = 0;
    // The separators alone decide what the numbers mean. "1.02:03:04.5" has the shape ".::.", so 1
    // is the days and 5 the fraction; "1:30" is hours and minutes; a lone "5" is five days.
    std::u16string shape(separators, separators + (count - 1));
    int fractionAt = -1;
    if (shape.empty())
        days = numbers[0];
    else if (shape == u":")
        hours = numbers[0], minutes = numbers[1];
    else if (shape == u"::")
        hours = numbers[0], minutes = numbers[1], seconds = numbers[2];
    else if (shape == u"::.")
        hours = numbers[0], minutes = numbers[1], seconds = numbers[2], fractionAt = 3;
    else if (shape == u".:")
        days = numbers[0], hours = numbers[1], minutes = numbers[2];
    else if (shape == u".::")
        days = numbers[0], hours = numbers[1], minutes = numbers[2], seconds = numbers[3];
    else if (shape == u".::.")
        days = numbers[0], hours = numbers[1], minutes = numbers[2], seconds = numbers[3], fractionAt = 4;
    else if (shape == u":::")
        days = numbers[0], hours = numbers[1], minutes = numbers[2], seconds = numbers[3];
    else if (shape == u":::.")
        days = numbers[0], hours = numbers[1], minutes = numbers[2], seconds = numbers[3], fractionAt = 4;
    else
        return SpanRead::Malformed;
    if (fractionAt >= 0)
    {
        // Counts digits, not value, so eight zeros are refused as well.
        if (digitCounts[fractionAt] > 7)
            return SpanRead::OutOfRange;
        fractionTicks = numbers[fractionAt];
        // Scales to ticks by the digits written: "5" becomes 5,000,000 and "05" becomes 500,000.
        // The number alone can't tell these apart, hence digitCounts.
        for (size_t k = digitCounts[fractionAt]; k < 7; ++k)
            fractionTicks *= 10;
    }
    // 10,675,199 is the number of whole days that fit in an int64_t of ticks. Checking it first
    // keeps the product below within 64 bits; the test after the sum then catches an excess within
    // that last day.
    if (hours > 23 || minutes > 59 || seconds > 59 || days > 10675199)
        return SpanRead::OutOfRange;
    const uint64_t magnitude = days * static_cast<uint64_t>(kTicksPerDay) + hours * kTicksPerHour +
                               minutes * kTicksPerMinute + seconds * kTicksPerSecond + fractionTicks;
    if (magnitude > static_cast<uint64_t>(INT64_MAX))
        return SpanRead::OutOfRange;
    *ticks = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return SpanRead::Ok;
}

std::u16string Utf16Separator(zentu::vm::ManagedObject* provider)
{
    ManagedString* separator = corlib::NumberFormatOf(provider)->numberDecimalSeparator;
    // An empty separator falls back to "." too, because the comparison in ReadSpan would match it
    // before any character.
    return separator && separator->length > 0 ? std::u16string(separator->chars, static_cast<size_t>(separator->length))
                                              : u".";
}

System_TimeSpan_t Parsed(ManagedString* s, zentu::vm::ManagedObject* provider)
{
    // Null gets its own exception here; ReadSpan would only call it malformed.
    if (s == nullptr)
        corlib::RaiseArgumentNull("s");
    int64_t ticks = 0;
    switch (ReadSpan(s, Utf16Separator(provider), &ticks))
    {
    case SpanRead::Ok:
        break;
    case SpanRead::Malformed:
        corlib::Raise(zentu::vm::ZentuExceptionNewFormat("String was not recognized as a valid TimeSpan."));
    case SpanRead::OutOfRange:
        corlib::Raise(zentu::vm::ZentuExceptionNewOverflow(
            "The TimeSpan could not be parsed because at least one of the numeric components is out of range or "
            "contains too many digits."));
    }
    return System_TimeSpan_t{ticks};
}

// Never raises for bad text: null, malformed and out-of-range input all return false. The result
// is written in either case, as zero on failure, so the caller doesn't keep an old value.
bool TryParsed(ManagedString* s, zentu::vm::ManagedObject* provider, System_TimeSpan_t* result)
{
    int64_t ticks = 0;
    bool ok = s != nullptr && ReadSpan(s, Utf16Separator(provider), &ticks) == SpanRead::Ok;
    *zentu::gen::NotNull(result) = System_TimeSpan_t{ok ? ticks : 0};
    return ok;
}

} // namespace

// Without a provider the thread's culture gives the separator, as for every other value.
ManagedString* System_TimeSpan_ToString_String(System_TimeSpan_t* self, ManagedString* format_, const ZentuMethod*)
{
    return Formatted(self, format_, SeparatorOf(nullptr));
}

ManagedString* System_TimeSpan_ToString_String_System_IFormatProvider(System_TimeSpan_t* self, ManagedString* format_,
                                                                      zentu::vm::ManagedObject* formatProvider_,
                                                                      const ZentuMethod*)
{
    return Formatted(self, format_, SeparatorOf(formatProvider_));
}

System_TimeSpan_t System_TimeSpan_Parse_String(ManagedString* s_, const ZentuMethod*) { return Parsed(s_, nullptr); }
System_TimeSpan_t System_TimeSpan_Parse_String_System_IFormatProvider(ManagedString* input_,
                                                                      zentu::vm::ManagedObject* formatProvider_,
                                                                      const ZentuMethod*)
{
    return Parsed(input_, formatProvider_);
}
bool System_TimeSpan_TryParse_String_System_TimeSpanRef(ManagedString* s_, System_TimeSpan_t* result_,
                                                        const ZentuMethod*)
{
    return TryParsed(s_, nullptr, result_);
}
bool System_TimeSpan_TryParse_String_System_IFormatProvider_System_TimeSpanRef(ManagedString* input_,
                                                                               zentu::vm::ManagedObject* formatProvider_,
                                                                               System_TimeSpan_t* result_,
                                                                               const ZentuMethod*)
{
    return TryParsed(input_, formatProvider_, result_);
}
