// Numbers and dates in a culture: the CultureFormat forms over the primitives' culture-aware members, and
// the standard and custom date-time format strings, both ways, over a culture's date-time format data.
#include <string>

#include "mscorlib.Time.gen.h"
#include "mscorlib.Types.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/DateTimeFormatting.h"
#include "scripts/corlib/NumberFormatting.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Culture = System_Globalization_CultureInfo_t;
using NumberInfo = System_Globalization_NumberFormatInfo_t;
using DateInfo = System_Globalization_DateTimeFormatInfo_t;
using DateTime = System_DateTime_t;

namespace corlib
{
const char kBadDate[] = "String was not recognized as a valid DateTime.";
}

namespace
{

// A tick is 100 nanoseconds, so a second holds ten million of them. That is why the fraction of a
// second has at most seven digits, both when written and when read.
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 600000000;
// The highest tick count Build accepts once a zone offset has been taken off, the bound itself
// included.
constexpr int64_t kMaxTicks = 3155378975999999999;
constexpr const char* kBadFormat = "Input string was not in a correct format.";

// Since this does not return, callers go on without a return of their own. FormatDate relies on
// that: after a missing closing quote it would otherwise compute with npos.
[[noreturn]] void RaiseFormat(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat(message));
}

// A null culture means the current one, looked up at each call, so a later change of the current
// culture takes effect.
Culture* OrCurrent(Culture* culture)
{
    return culture != nullptr ? culture : System_Globalization_CultureInfo_get_CurrentCulture(nullptr);
}

DateInfo* Invariant() { return System_Globalization_CultureInfo_get_InvariantCulture(nullptr)->dateTimeInfo; }

// Null becomes the empty string, so a culture string that is not set formats as nothing and an
// index that Name refuses needs no check by the caller.
std::u16string U(ManagedString* s) { return s ? std::u16string(s->chars, static_cast<size_t>(s->length)) : u""; }

ManagedString* Managed(const std::u16string& text)
{
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

// Builds a DateTime from raw ticks and a DateTimeKind number: 0 is unspecified, 1 is UTC and 2 is
// local. The same numbers are compared in FormatDate and Offset.
DateTime WithKind(int64_t ticks, int32_t kind)
{
    DateTime d;
    System_DateTime_ctor_Int64_System_DateTimeKind(&d, ticks, kind, nullptr);
    return d;
}

int64_t TicksOf(DateTime d) { return System_DateTime_get_Ticks(&d, nullptr); }

// The calendar fields of one value, taken once by Split so that the letters of a pattern need not
// ask for them again.
struct Parts
{
    int year, month, day, hour, minute, second;
    int64_t fraction; // ticks within the second
    int32_t kind;
};

Parts Split(const DateTime& value)
{
    // The generated members take a pointer to a mutable instance, so they are called on a copy of
    // the const argument.
    DateTime v = value;
    Parts p;
    p.year = System_DateTime_get_Year(&v, nullptr);
    p.month = System_DateTime_get_Month(&v, nullptr);
    p.day = System_DateTime_get_Day(&v, nullptr);
    p.hour = System_DateTime_get_Hour(&v, nullptr);
    p.minute = System_DateTime_get_Minute(&v, nullptr);
    p.second = System_DateTime_get_Second(&v, nullptr);
    // What is left after the whole seconds, 0 to 9999999. Half a second is 5000000.
    p.fraction = System_DateTime_get_Ticks(&v, nullptr) % kTicksPerSecond;
    p.kind = System_DateTime_get_Kind(&v, nullptr);
    return p;
}

// An element of a name array, or null when the array is missing or the index lies outside it. The
// negative test comes before the cast to unsigned, and the element is read as a reference, hence
// the pointer size.
ManagedString* Name(ManagedArray* names, int32_t index)
{
    if (names == nullptr || index < 0 || static_cast<uintptr_t>(index) >= zentu::vm::ZentuArrayGetLength(names))
        return nullptr;
    return *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(names, sizeof(void*), index));
}

// The invariant culture's data serves the culture-independent letters.
bool UsesInvariant(const std::u16string& format)
{
    // Of these letters, the RFC pattern writes day and month names, so it needs invariant names
    // whatever culture the caller passed. Longer texts are custom formats and keep the caller's
    // data.
    return format.size() == 1 && std::u16string(u"uoOrR").find(format[0]) != std::u16string::npos;
}
bool UsesInvariantParse(const std::u16string& format) { return UsesInvariant(format) || format == u"s"; }

// A standard format letter's pattern, or the text itself when it is a custom format; false for a single
// letter that names no standard format.
bool Expand(const std::u16string& format, DateInfo* info, std::u16string* pattern)
{
    // The length alone tells a custom format from a standard one. An empty format also passes
    // here, as an empty pattern, so callers deal with it beforehand.
    if (format.size() != 1)
    {
        *pattern = format;
        return true;
    }
    switch (format[0])
    {
    case u'd':
        *pattern = U(info->shortDatePattern);
        return true;
    case u'D':
        *pattern = U(info->longDatePattern);
        return true;
    case u'f':
        *pattern = U(info->longDatePattern) + u" " + U(info->shortTimePattern);
        return true;
    case u'F':
    case u'U':
        *pattern = U(info->fullDateTimePattern);
        return true;
    case u'g':
        *pattern = U(info->shortDatePattern) + u" " + U(info->shortTimePattern);
        return true;
    case u'G':
        *pattern = U(info->shortDatePattern) + u" " + U(info->longTimePattern);
        return true;
    case u'm':
    case u'M':
        *pattern = U(info->monthDayPattern);
        return true;
    case u't':
        *pattern = U(info->shortTimePattern);
        return true;
    case u'T':
        *pattern = U(info->longTimePattern);
        return true;
    case u'y':
    case u'Y':
        *pattern = U(info->yearMonthPattern);
        return true;
    // Separators in the fixed patterns are quoted because a bare colon or slash would be replaced
    // by the culture's own time or date separator.
    case u's':
        *pattern = u"yyyy'-'MM'-'dd'T'HH':'mm':'ss";
        return true;
    case u'u':
        *pattern = u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
        return true;
    case u'o':
    case u'O':
        *pattern = u"yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffffK";
        return true;
    case u'r':
    case u'R':
        *pattern = u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
        return true;
    default:
        return false;
    }
}

// Counts how often the character at i repeats from there on: 4 for the start of "dddd, MMM". The
// count picks the form of a field and is also the number of pattern characters that field uses up.
int RunLength(const std::u16string& f, size_t i)
{
    size_t j = i;
    while (j < f.size() && f[j] == f[i])
        ++j;
    return static_cast<int>(j - i);
}

// Pads with zeros on the left up to the width but does not cut: 7 at width 2 gives "07", while
// 2024 at width 3 stays "2024". Callers pass values that are not negative.
void Digits(std::u16string& out, int64_t value, int width)
{
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width)
        digits.insert(digits.begin(), '0');
    for (char c : digits)
        out += static_cast<char16_t>(c);
}

// Writes the distance from UTC. For two hours ahead, form 1 gives "+2", form 2 gives "+02" and
// form 3 gives "+02:00"; the first two leave the minutes out.
std::u16string Offset(const DateTime& value, int form)
{
    DateTime v = value;
    DateTime utc = System_DateTime_ToUniversalTime(&v, nullptr);
    // Local minus UTC, so zones ahead of UTC come out positive: 10:00 local against 08:00 UTC
    // gives 120 minutes.
    int64_t minutes = (TicksOf(v) - TicksOf(utc)) / kTicksPerMinute;
    // A value of UTC kind has offset zero by definition, whatever the conversion above returned.
    if (System_DateTime_get_Kind(&v, nullptr) == 1)
        minutes = 0;
    std::u16string out(1, minutes < 0 ? u'-' : u'+');
    // The sign is already written, so the number is made positive before it is split. For -330 the
    // output is "-", then 330 / 60 = 5 and 330 % 60 = 30, giving "-05:30".
    if (minutes < 0)
        minutes = -minutes;
    Digits(out, minutes / 60, form == 1 ? 1 : 2);
    if (form == 3)
    {
        out += u':';
        Digits(out, minutes % 60, 2);
    }
    return out;
}

// Walks the pattern from left to right and appends to the output. In each round n is the number of
// pattern characters to step over: it starts as the run length, is set to 1 where a repeated
// character stands for itself each time, and is bypassed by the cases that move i themselves and
// continue.
std::u16string FormatDate(const DateTime& value, const std::u16string& pattern, DateInfo* info)
{
    Parts p = Split(value);
    std::u16string out;
    for (size_t i = 0; i < pattern.size();)
    {
        char16_t c = pattern[i];
        int n = RunLength(pattern, i);
        switch (c)
        {
        case u'd':
            // One or two letters write the number, three the short name and four or more the full
            // name. Months follow the same rule.
            if (n <= 2)
                Digits(out, p.day, n);
            else
            {
                DateTime v = value;
                int32_t dow = System_DateTime_get_DayOfWeek(&v, nullptr);
                out += U(Name(n == 3 ? info->abbreviatedDayNames : info->dayNames, dow));
            }
            break;
        case u'M':
            if (n <= 2)
                Digits(out, p.month, n);
            else
                out += U(Name(n == 3 ? info->abbreviatedMonthNames : info->monthNames, p.month - 1));
            // Months count from 1 but the name arrays from 0, so May, month 5, is element 4.
            break;
        case u'y':
            if (n <= 2)
                Digits(out, p.year % 100, n);
            else
                Digits(out, p.year, n);
            break;
        case u'h':
            // The twelve-hour clock has no hour 0: both 0 and 12 show as 12, and 13 shows as 1.
            // Runs longer than two count as two, though the whole run is still stepped over.
            Digits(out, p.hour % 12 == 0 ? 12 : p.hour % 12, n > 2 ? 2 : n);
            break;
        case u'H':
            Digits(out, p.hour, n > 2 ? 2 : n);
            break;
        case u'm':
            Digits(out, p.minute, n > 2 ? 2 : n);
            break;
        case u's':
            Digits(out, p.second, n > 2 ? 2 : n);
            break;
        case u'f':
        case u'F':
        {
            // This has to come before the resize below, which would fill up with null characters
            // if asked for more than the seven digits there are.
            if (n > 7)
                RaiseFormat(kBadFormat);
            std::u16string digits;
            Digits(digits, p.fraction, 7);
            // Digits are cut off, not rounded: with a fraction of 1999999 ticks a single f writes
            // "1".
            digits.resize(static_cast<size_t>(n));
            if (c == u'F')
            {
                // The capital letter drops trailing zeros, so half a second under FFF is "5" and
                // not "500".
                while (!digits.empty() && digits.back() == u'0')
                    digits.pop_back();
                // A trimmed fraction takes the point before it along.
                if (digits.empty() && !out.empty() && out.back() == u'.')
                    out.pop_back();
            }
            out += digits;
            break;
        }
        case u't':
        {
            std::u16string designator = U(p.hour < 12 ? info->amDesignator : info->pmDesignator);
            // One letter gives just the first character of the designator. An empty designator is
            // fine here, since substr at position 0 of an empty string is valid.
            out += n == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        case u'z':
            // Three or more letters ask for the form with minutes.
            out += Offset(value, n > 3 ? 3 : n);
            break;
        case u'K':
            // A value of unspecified kind writes nothing here, UTC writes Z and local time its
            // offset.
            if (p.kind == 1)
                out += u'Z';
            else if (p.kind == 2)
                out += Offset(value, 3);
            n = 1;
            break;
        case u'g':
            out += u"A.D.";
            break;
        case u':':
            out += U(info->timeSeparator);
            n = 1;
            break;
        case u'/':
            out += U(info->dateSeparator);
            n = 1;
            break;
        case u'\'':
        case u'"':
        {
            // The search is for the same quote character that opened the literal, so the other
            // kind of quote can stand inside it as plain text.
            size_t end = pattern.find(c, i + 1);
            if (end == std::u16string::npos)
                RaiseFormat(kBadFormat);
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        case u'\\':
            if (i + 1 >= pattern.size())
                RaiseFormat(kBadFormat);
            out += pattern[i + 1];
            i += 2;
            continue;
        case u'%':
            // The percent sign writes nothing itself. It makes a one-letter custom format
            // possible: "d" alone is the short date pattern, while "%d" has two characters, passes
            // Expand unchanged and writes the day number.
            ++i;
            continue;
        default:
            out += c;
            n = 1;
            break;
        }
        i += static_cast<size_t>(n);
    }
    return out;
}

// ---- date parsing ----

bool IsWhite(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00a0' || c == u'\u202f' || c == u'\u3000';
}

// Only ASCII letters are folded; other characters must match exactly.
char16_t Folded(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// A cursor over the text being parsed. It holds a reference, so the string must outlive the
// reader.
struct Reader
{
    const std::u16string& text;
    bool innerWhite;
    size_t at = 0;

    void SkipWhite()
    {
        while (at < text.size() && IsWhite(text[at]))
            ++at;
    }

    // Takes digits greedily up to the maximum, so "2024" with a maximum of 2 reads 20 and leaves
    // "24". The position and the value change even when there are too few digits, so after a false
    // the caller has to give up and not try something else from here. A minimum of 0 succeeds
    // without a digit and gives 0.
    bool Number(int minDigits, int maxDigits, int64_t* value)
    {
        int n = 0;
        int64_t v = 0;
        while (n < maxDigits && at < text.size() && text[at] >= u'0' && text[at] <= u'9')
        {
            v = v * 10 + (text[at++] - u'0');
            ++n;
        }
        *value = v;
        return n >= minDigits;
    }

    // The literal, ignoring ASCII case; with inner white space allowed a blank in it matches any run of
    // white space, none included.
    bool Literal(const std::u16string& s)
    {
        // Matching runs on a copy of the position, which is stored only on success. A failed
        // literal therefore leaves the reader where it was, and callers can try alternatives one
        // after another, such as Z and then a signed offset.
        size_t k = at;
        for (char16_t c : s)
        {
            if (innerWhite && IsWhite(c))
            {
                while (k < text.size() && IsWhite(text[k]))
                    ++k;
                continue;
            }
            if (k >= text.size() || Folded(text[k]) != Folded(c))
                return false;
            ++k;
        }
        at = k;
        return true;
    }

    // The longest of the names that matches here, ignoring ASCII case; -1 for none.
    int OneOf(ManagedArray* names, int32_t count)
    {
        int best = -1;
        size_t bestLength = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            std::u16string name = U(Name(names, i));
            // Empty names are passed over because they would match anywhere. Names no longer than
            // the best so far are skipped too, so of two equal names the first wins. The last test
            // keeps the comparison below inside the text.
            if (name.empty() || name.size() <= bestLength || at + name.size() > text.size())
                continue;
            bool same = true;
            for (size_t k = 0; k < name.size() && same; ++k)
                same = Folded(text[at + k]) == Folded(name[k]);
            if (same)
            {
                best = i;
                bestLength = name.size();
            }
        }
        // Moves past the winner, or by 0 when nothing matched. Taking the longest matters where
        // one name begins another: with "Mar" and "March" both listed, stopping at "Mar" would
        // leave "ch" for the rest of the pattern to fail on.
        at += bestLength;
        return best;
    }
};

// What a pattern read from the text.
struct Fields
{
    // The defaults stand for whatever the pattern did not read, so a pattern with only a year and
    // a month gives the first day of that month at midnight.
    int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
    // These tell a part that was read from one that still has its default; Build uses them to
    // decide what to take from today.
    bool hasYear = false, hasMonth = false, hasDay = false;
    // 1 for the PM designator, 0 for AM and -1 when none was read.
    int pm = -1;
    bool hour12 = false;
    bool hasZone = false;
    // Set for Z, a lenient GMT and the like, but not for a numeric offset, not even +00:00. Build
    // keeps such a time in UTC under RoundtripKind, while one with a numeric offset goes to local
    // time.
    bool zoneIsUtc = false;
    int64_t offsetMinutes = 0;
};

// Reads the whole text in the pattern. Lenient reading (Parse) takes a quoted "GMT" or "Z" as the UTC zone.
bool ReadPattern(const std::u16string& text, const std::u16string& pattern, DateInfo* info, int32_t styles,
                 bool lenient, Fields* f)
{
    Reader r{text, (styles & corlib::kDateAllowInnerWhite) != 0};
    for (size_t i = 0; i < pattern.size();)
    {
        char16_t c = pattern[i];
        int n = RunLength(pattern, i);
        int64_t v = 0;
        // With inner white space allowed, blanks in the text are skipped before each pattern
        // element. A blank in the pattern is left to Literal, which takes the whole run itself.
        if (r.innerWhite && !IsWhite(c))
            r.SkipWhite();
        switch (c)
        {
        case u'd':
            if (n <= 2)
            {
                // The run length is the least number of digits: d takes "5" or "15", while dd
                // refuses "5".
                if (!r.Number(n, 2, &f->day))
                    return false;
                f->hasDay = true;
            }
            else if (r.OneOf(n == 3 ? info->abbreviatedDayNames : info->dayNames, 7) < 0)
                return false;
            break;
        case u'M':
            if (n <= 2)
            {
                if (!r.Number(n, 2, &f->month))
                    return false;
            }
            else
            {
                // Only twelve names are tried, even if the culture's array has more entries.
                int m = r.OneOf(n == 3 ? info->abbreviatedMonthNames : info->monthNames, 12);
                if (m < 0)
                    return false;
                f->month = m + 1;
            }
            f->hasMonth = true;
            break;
        case u'y':
            if (n <= 2)
            {
                if (!r.Number(n, 2, &v))
                    return false;
                // Two-digit years run from 1930 to 2029.
                f->year = v < 30 ? 2000 + v : 1900 + v;
            }
            else if (!r.Number(n, n > 4 ? (n > 9 ? 9 : n) : 4, &f->year))
                return false;
            f->hasYear = true;
            break;
        case u'h':
            // Remembers that the hour came from a twelve-hour clock. The designator may stand
            // before or after the hour in the pattern, so Build combines the two once everything
            // is read.
            f->hour12 = true;
            [[fallthrough]];
        case u'H':
            if (!r.Number(n >= 2 ? 2 : 1, 2, &f->hour))
                return false;
            break;
        case u'm':
            if (!r.Number(n >= 2 ? 2 : 1, 2, &f->minute))
                return false;
            break;
        case u's':
            if (!r.Number(n >= 2 ? 2 : 1, 2, &f->second))
                return false;
            break;
        case u'f':
        case u'F':
        {
            if (n > 7)
                return false;
            size_t start = r.at;
            // Lowercase letters demand exactly n digits, capitals accept from none up to n.
            if (!r.Number(c == u'f' ? n : 0, n, &v))
                return false;
            // Scales what was read to seven digits, that is to ticks: "25" is 25 after two digits,
            // and five more factors of ten make it 2500000, a quarter of a second.
            for (size_t k = r.at - start; k < 7; ++k)
                v *= 10;
            f->fraction = v;
            break;
        }
        case u't':
        {
            std::u16string am = U(info->amDesignator), pmText = U(info->pmDesignator);
            if (n == 1)
            {
                am = am.substr(0, 1);
                pmText = pmText.substr(0, 1);
            }
            // The longer designator first, so one that begins with the other is read whole.
            bool pmFirst = pmText.size() > am.size();
            const std::u16string& first = pmFirst ? pmText : am;
            const std::u16string& second = pmFirst ? am : pmText;
            if (!first.empty() && r.Literal(first))
                f->pm = pmFirst ? 1 : 0;
            else if (!second.empty() && r.Literal(second))
                f->pm = pmFirst ? 0 : 1;
            else if (!am.empty() || !pmText.empty())
                return false;
            break;
        }
        case u'K':
        case u'z':
            if (r.Literal(u"Z"))
            {
                f->hasZone = f->zoneIsUtc = true;
                f->offsetMinutes = 0;
            }
            else if (r.at < text.size() && (text[r.at] == u'+' || text[r.at] == u'-'))
            {
                bool negative = text[r.at++] == u'-';
                int64_t h = 0, m = 0;
                if (!r.Number(1, 2, &h))
                    return false;
                // The minutes are optional, but a colon must be followed by two digits.
                if (r.Literal(u":") && !r.Number(2, 2, &m))
                    return false;
                if (h > 14 || m > 59)
                    return false;
                // The sign applies to hours and minutes together: "-05:30" gives -(5 * 60 + 30) =
                // -330.
                f->offsetMinutes = (negative ? -1 : 1) * (h * 60 + m);
                f->hasZone = true;
                f->zoneIsUtc = false;
            }
            else if (c == u'z')
                return false;
            if (c == u'K')
                n = 1;
            break;
        case u'g':
            // The era: the one era of the Gregorian calendar, with or without its points.
            if (!r.Literal(u"A.D.") && !r.Literal(u"AD"))
                return false;
            break;
        case u':':
            if (!r.Literal(U(info->timeSeparator)))
                return false;
            n = 1;
            break;
        case u'/':
            if (!r.Literal(U(info->dateSeparator)))
                return false;
            n = 1;
            break;
        case u'\'':
        case u'"':
        {
            size_t end = pattern.find(c, i + 1);
            if (end == std::u16string::npos)
                return false;
            std::u16string literal = pattern.substr(i + 1, end - i - 1);
            if (!r.Literal(literal))
                return false;
            // Exact parsing treats these quoted texts as plain literals, so there they set no zone
            // and the styles alone decide the kind.
            if (lenient && (literal == u"GMT" || literal == u"Z"))
            {
                f->hasZone = f->zoneIsUtc = true;
                f->offsetMinutes = 0;
            }
            i = end + 1;
            continue;
        }
        case u'\\':
            if (i + 1 >= pattern.size() || !r.Literal(pattern.substr(i + 1, 1)))
                return false;
            i += 2;
            continue;
        case u'%':
            ++i;
            continue;
        case u'.':
            // A point before F digits goes with them when the fraction was written trimmed to nothing.
            if (!r.Literal(u"."))
            {
                if (i + 1 < pattern.size() && pattern[i + 1] == u'F')
                {
                    // Steps over the point and the whole run of F. So "10:20:30" matches a pattern
                    // ending in ss.FFFFFFF although it has no fraction.
                    i += 1 + static_cast<size_t>(RunLength(pattern, i + 1));
                    continue;
                }
                return false;
            }
            n = 1;
            break;
        default:
            if (!r.Literal(std::u16string(1, c)))
                return false;
            n = 1;
            break;
        }
        i += static_cast<size_t>(n);
    }
    // Text left over is a failure. ParseDateTime depends on this: a form that covers just the
    // start of the text must not win over a later one that covers all of it.
    return r.at == text.size();
}

// The local date at midnight, used to fill in missing date parts.
DateTime Today()
{
    DateTime now = System_DateTime_get_Now(nullptr);
    return System_DateTime_get_Date(&now, nullptr);
}

// The value of what was read: the date parts the text lacks from today (or 0001-01-01 under
// NoCurrentDateDefault), the zone and the styles deciding the kind.
bool Build(Fields f, int32_t styles, DateTime* result)
{
    // Today's month and day are used only if the text had no date part at all, as with "10:30". A
    // text with a year but no month or day keeps the default of 1 for them.
    if (!f.hasYear && !f.hasMonth && !f.hasDay)
    {
        if ((styles & corlib::kDateNoCurrentDateDefault) == 0)
        {
            DateTime today = Today();
            f.year = System_DateTime_get_Year(&today, nullptr);
            f.month = System_DateTime_get_Month(&today, nullptr);
            f.day = System_DateTime_get_Day(&today, nullptr);
        }
    }
    else if (!f.hasYear)
    {
        // A month or day without a year belongs to the current year, also under
        // NoCurrentDateDefault. February 29 is then refused below when this year is not a leap
        // year.
        DateTime today = Today();
        f.year = System_DateTime_get_Year(&today, nullptr);
    }
    if (f.hour12)
    {
        // Hours on the twelve-hour clock run from 1 to 12. With PM, 3 becomes 15 and 12 stays;
        // with AM, 12 becomes 0. Without a designator the hour is used as read.
        if (f.hour < 1 || f.hour > 12)
            return false;
        if (f.pm == 1 && f.hour < 12)
            f.hour += 12;
        else if (f.pm == 0 && f.hour == 12)
            f.hour = 0;
    }
    // These ranges come first because the month length below is looked up with the year and month,
    // which must be valid by then. They also ensure that the casts to 32 bits lose nothing.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 || f.hour > 23 || f.minute > 59 ||
        f.second > 59)
        return false;
    if (f.day > System_DateTime_DaysInMonth_Int32_Int32(static_cast<int32_t>(f.year), static_cast<int32_t>(f.month),
                                                        nullptr))
        return false;
    DateTime d;
    System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32(
        &d, static_cast<int32_t>(f.year), static_cast<int32_t>(f.month), static_cast<int32_t>(f.day),
        static_cast<int32_t>(f.hour), static_cast<int32_t>(f.minute), static_cast<int32_t>(f.second), nullptr);
    // The constructor takes whole seconds, so the fraction is added as ticks afterwards.
    int64_t ticks = TicksOf(d) + f.fraction;
    const bool toUniversal = (styles & corlib::kDateAdjustToUniversal) != 0;
    // AssumeUniversal applies only to text without a zone of its own; a zone that was read wins.
    if (!f.hasZone && (styles & corlib::kDateAssumeUniversal) != 0)
    {
        f.hasZone = f.zoneIsUtc = true;
        f.offsetMinutes = 0;
    }
    if (f.hasZone)
    {
        // Taking the offset off gives UTC: 10:00 at +02:00 is 08:00. Near the first and last
        // representable day this can leave the valid range, which is checked before a DateTime is
        // made from it.
        int64_t utcTicks = ticks - f.offsetMinutes * kTicksPerMinute;
        if (utcTicks < 0 || utcTicks > kMaxTicks)
            return false;
        DateTime utc = WithKind(utcTicks, 1);
        // The result stays in UTC if the styles ask for that, or if the text named UTC and the
        // kind is to be preserved. Otherwise the same instant is given in local time.
        if (toUniversal || (f.zoneIsUtc && (styles & corlib::kDateRoundtripKind) != 0))
            *result = utc;
        else
            *result = System_DateTime_ToLocalTime(&utc, nullptr);
        return true;
    }
    // From here on there is neither a zone in the text nor an assumed UTC one. AssumeLocal gives
    // the value a local kind and lets it be converted; without it the ticks are kept as read with
    // kind 0, and AdjustToUniversal has no effect.
    if ((styles & corlib::kDateAssumeLocal) != 0)
    {
        DateTime local = WithKind(ticks, 2);
        *result = toUniversal ? System_DateTime_ToUniversalTime(&local, nullptr) : local;
        return true;
    }
    *result = WithKind(ticks, 0);
    return true;
}

// The text with the white space at its ends taken off where the styles allow it.
std::u16string Trimmed(ManagedString* s, int32_t styles)
{
    std::u16string text = U(s);
    // The two ends close in on each other but cannot cross, so text that is all white space
    // becomes empty.
    size_t first = 0, last = text.size();
    if (styles & corlib::kDateAllowLeadingWhite)
        while (first < last && IsWhite(text[first]))
            ++first;
    if (styles & corlib::kDateAllowTrailingWhite)
        while (last > first && IsWhite(text[last - 1]))
            --last;
    return text.substr(first, last - first);
}

// One attempt with one format: expand it, read the text, build the value. Failures return false
// and do not raise, which lets ParseDateTime try form after form.
bool ReadExact(const std::u16string& text, const std::u16string& format, DateInfo* info, int32_t styles, bool lenient,
               DateTime* result)
{
    std::u16string pattern;
    if (format.empty() || !Expand(format, info, &pattern))
        return false;
    Fields fields;
    if (!ReadPattern(text, pattern, info, styles, lenient, &fields))
        return false;
    if (format == u"U")
    {
        // The universal full form names a UTC time.
        fields.hasZone = fields.zoneIsUtc = true;
        fields.offsetMinutes = 0;
    }
    return Build(fields, styles, result);
}

} // namespace

namespace corlib
{

ManagedString* FormatDateTime(const DateTime& value, ManagedString* format_, DateInfo* info)
{
    // A null or empty format means the general format with the long time.
    std::u16string format = format_ && format_->length > 0 ? U(format_) : u"G";
    if (UsesInvariant(format))
        info = Invariant();
    std::u16string pattern;
    if (!Expand(format, info, &pattern))
        RaiseFormat(kBadFormat);
    DateTime shown = value;
    // The universal full format shows the UTC time, so the value is converted before its fields
    // are split.
    if (format == u"U")
        shown = System_DateTime_ToUniversalTime(&shown, nullptr);
    return Managed(FormatDate(shown, pattern, info));
}

bool ParseDateTimeExact(ManagedString* s, ManagedString* format, DateInfo* info, int32_t styles, DateTime* result)
{
    if (s == nullptr || format == nullptr)
        return false;
    std::u16string f = U(format);
    // The format is looked at before reading, since the fixed standard letters must be read with
    // invariant data even if another culture was passed.
    return ReadExact(Trimmed(s, styles), f, UsesInvariantParse(f) ? Invariant() : info, styles, false, result);
}

bool ParseDateTime(ManagedString* s, DateInfo* info, int32_t styles, DateTime* result)
{
    if (s == nullptr)
        return false;
    // The white-space styles are added whatever the caller passed, so both the trimming here and
    // the reading below see them.
    styles |= kDateAllowWhiteSpaces;
    std::u16string text = Trimmed(s, styles);
    if (text.empty())
        return false;
    // The first form that reads the whole text wins, so the order decides ambiguous input. The
    // culture's own patterns come first: "03/04/2024" takes its day and month order from the
    // culture, not from the invariant forms below.
    for (const char16_t* form : {u"G", u"g", u"d", u"F", u"f", u"D", u"T", u"t", u"M", u"Y"})
        if (ReadExact(text, form, info, styles, true, result))
            return true;
    DateInfo* invariant = Invariant();
    // The fallback for text the culture's patterns do not cover, mainly ISO forms from the most
    // detailed to the plain date. K accepts text with or without a zone.
    for (const char16_t* form :
         {u"o", u"yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK", u"yyyy'-'MM'-'dd'T'HH':'mm':'ssK", u"yyyy'-'MM'-'dd'T'HH':'mm",
          u"yyyy'-'MM'-'dd HH':'mm':'ss.FFFFFFFK", u"yyyy'-'MM'-'dd HH':'mm':'ssK", u"yyyy'-'MM'-'dd", u"r", u"G"})
        if (ReadExact(text, form, invariant, styles, true, result))
            return true;
    return false;
}

// Refuses style combinations that contradict each other, such as two different assumptions about a
// missing zone. ParseDateTime and ParseDateTimeExact do not call it themselves.
void CheckDateTimeStyles(int32_t styles, const char* parameter)
{
    if ((styles & ~0xFF) != 0)
        RaiseArgument(parameter, "An undefined DateTimeStyles value is being used.");
    if ((styles & kDateAssumeLocal) && (styles & kDateAssumeUniversal))
        RaiseArgument(parameter, "The DateTimeStyles values AssumeLocal and AssumeUniversal cannot be used together.");
    if ((styles & kDateRoundtripKind) && (styles & (kDateAssumeLocal | kDateAssumeUniversal | kDateAdjustToUniversal)))
        RaiseArgument(parameter, "The DateTimeStyles value RoundtripKind cannot be used with the values AssumeLocal, "
                                 "AssumeUniversal or AdjustToUniversal.");
}

} // namespace corlib

// The number forms in a culture are those of the primitives with the culture as format provider.
ManagedString* System_Globalization_CultureFormat_FormatDouble_Double_String_System_Globalization_CultureInfo(
    double value_, ManagedString* format_, Culture* culture_, const ZentuMethod*)
{
    // The primitive's method works on an instance, so the plain number is wrapped in its struct
    // and passed by address.
    System_Double_t value{value_};
    return System_Double_ToString_String_System_IFormatProvider(
        &value, format_, reinterpret_cast<zentu::vm::ManagedObject*>(OrCurrent(culture_)), nullptr);
}

double System_Globalization_CultureFormat_ParseDouble_String_System_Globalization_CultureInfo(ManagedString* s_,
                                                                                              Culture* culture_,
                                                                                              const ZentuMethod*)
{
    return System_Double_Parse_String_System_IFormatProvider(
        s_, reinterpret_cast<zentu::vm::ManagedObject*>(OrCurrent(culture_)), nullptr);
}

ManagedString* System_Globalization_CultureFormat_FormatInt32_Int32_String_System_Globalization_CultureInfo(
    int32_t value_, ManagedString* format_, Culture* culture_, const ZentuMethod*)
{
    System_Int32_t value{value_};
    return System_Int32_ToString_String_System_IFormatProvider(
        &value, format_, reinterpret_cast<zentu::vm::ManagedObject*>(OrCurrent(culture_)), nullptr);
}

int32_t System_Globalization_CultureFormat_ParseInt32_String_System_Globalization_CultureInfo(ManagedString* s_,
                                                                                              Culture* culture_,
                                                                                              const ZentuMethod*)
{
    // This overload takes the number styles explicitly, so the integer style is named here.
    return System_Int32_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(
        s_, corlib::kStyleInteger, reinterpret_cast<zentu::vm::ManagedObject*>(OrCurrent(culture_)), nullptr);
}

ManagedString*
System_Globalization_CultureFormat_FormatDateTime_System_DateTime_String_System_Globalization_CultureInfo(
    DateTime value_, ManagedString* format_, Culture* culture_, const ZentuMethod*)
{
    // Formatting goes straight to the function above with the culture's date data, while the two
    // parsing forms below go through DateTime's own members with the culture as provider.
    return corlib::FormatDateTime(value_, format_, OrCurrent(culture_)->dateTimeInfo);
}

DateTime System_Globalization_CultureFormat_ParseDateTimeExact_String_String_System_Globalization_CultureInfo(
    ManagedString* s_, ManagedString* format_, Culture* culture_, const ZentuMethod*)
{
    return Call_System_DateTime_ParseExact_String_String_System_IFormatProvider(
        s_, format_, reinterpret_cast<zentu::vm::ManagedObject*>(OrCurrent(culture_)));
}

DateTime System_Globalization_CultureFormat_ParseDateTime_String_System_Globalization_CultureInfo(ManagedString* s_,
                                                                                                  Culture* culture_,
                                                                                                  const ZentuMethod*)
{
    return Call_System_DateTime_Parse_String_System_IFormatProvider(
        s_, reinterpret_cast<zentu::vm::ManagedObject*>(OrCurrent(culture_)));
}

bool System_Globalization_CultureFormat_TryParseDateTime_String_System_Globalization_CultureInfo_System_DateTimeRef(
    ManagedString* s_, Culture* culture_, DateTime* result_, const ZentuMethod*)
{
    DateTime result{};
    // Style 0 leaves the kind to the text: a time with a zone comes back as local time and one
    // without as unspecified. ParseDateTime fills the local result, and the caller's is then
    // written in both outcomes, with zero ticks on failure.
    bool ok = corlib::ParseDateTime(s_, OrCurrent(culture_)->dateTimeInfo, 0, &result);
    *result_ = ok ? result : DateTime{0};
    return ok;
}
