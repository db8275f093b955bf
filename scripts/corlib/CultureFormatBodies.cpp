// Numbers and dates in a culture: the invariant number forms with the culture's separators, signs and
// symbols put in (and taken out before a parse), and the standard and custom date-time format strings, both
// ways, over the culture's date-time format data.
#include <cstring>
#include <string>

#include "mscorlib.Types.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/NumberFormatting.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Culture = System_Globalization_CultureInfo_t;
using NumberInfo = System_Globalization_NumberFormatInfo_t;
using DateInfo = System_Globalization_DateTimeFormatInfo_t;
using DateTime = System_DateTime_t;

namespace
{

constexpr const char* kBadDate = "String was not recognized as a valid DateTime.";
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerDay = 864000000000;

[[noreturn]] void RaiseFormat(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat(message));
}

Culture* OrCurrent(Culture* culture)
{
    return culture != nullptr ? culture : System_Globalization_CultureInfo_get_CurrentCulture(nullptr);
}

std::u16string U(ManagedString* s) { return s ? std::u16string(s->chars, static_cast<size_t>(s->length)) : u""; }

ManagedString* Managed(const std::u16string& text)
{
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

struct Parts
{
    int year, month, day, hour, minute, second;
    int64_t fraction; // ticks within the second
    int32_t kind;
};

Parts Split(const DateTime& value)
{
    DateTime v = value;
    Parts p;
    p.year = System_DateTime_get_Year(&v, nullptr);
    p.month = System_DateTime_get_Month(&v, nullptr);
    p.day = System_DateTime_get_Day(&v, nullptr);
    p.hour = System_DateTime_get_Hour(&v, nullptr);
    p.minute = System_DateTime_get_Minute(&v, nullptr);
    p.second = System_DateTime_get_Second(&v, nullptr);
    p.fraction = System_DateTime_get_Ticks(&v, nullptr) % kTicksPerSecond;
    p.kind = System_DateTime_get_Kind(&v, nullptr);
    return p;
}

ManagedString* Name(ManagedArray* names, int32_t index)
{
    return *static_cast<ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(names, sizeof(void*), index));
}

// A standard format letter's pattern; the text itself when it is a custom format.
std::u16string Expand(const std::u16string& format, DateInfo* info)
{
    if (format.size() != 1)
        return format;
    switch (format[0])
    {
    case u'd':
        return U(info->shortDatePattern);
    case u'D':
        return U(info->longDatePattern);
    case u'f':
        return U(info->longDatePattern) + u" " + U(info->shortTimePattern);
    case u'F':
        return U(info->fullDateTimePattern);
    case u'g':
        return U(info->shortDatePattern) + u" " + U(info->shortTimePattern);
    case u'G':
        return U(info->shortDatePattern) + u" " + U(info->longTimePattern);
    case u'm':
    case u'M':
        return U(info->monthDayPattern);
    case u't':
        return U(info->shortTimePattern);
    case u'T':
        return U(info->longTimePattern);
    case u'y':
    case u'Y':
        return U(info->yearMonthPattern);
    case u's':
        return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case u'u':
        return u"yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case u'o':
    case u'O':
        return u"yyyy'-'MM'-'dd'T'HH':'mm':'ss.fffffffK";
    case u'r':
    case u'R':
        return u"ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    default:
        RaiseFormat("Input string was not in a correct format.");
    }
}

// The invariant culture's data for the formats that always use it.
bool UsesInvariant(const std::u16string& format)
{
    return format.size() == 1 && std::u16string(u"sSuoOrR").find(format[0]) != std::u16string::npos &&
           format[0] != u'S';
}

int RunLength(const std::u16string& f, size_t i)
{
    size_t j = i;
    while (j < f.size() && f[j] == f[i])
        ++j;
    return static_cast<int>(j - i);
}

void Digits(std::u16string& out, int64_t value, int width)
{
    std::string digits = std::to_string(value);
    while (static_cast<int>(digits.size()) < width)
        digits.insert(digits.begin(), '0');
    for (char c : digits)
        out += static_cast<char16_t>(c);
}

std::u16string Offset(const DateTime& value, int form)
{
    DateTime v = value;
    DateTime utc = System_DateTime_ToUniversalTime(&v, nullptr);
    int64_t minutes = (System_DateTime_get_Ticks(&v, nullptr) - System_DateTime_get_Ticks(&utc, nullptr)) / 600000000;
    if (System_DateTime_get_Kind(&v, nullptr) == 1)
        minutes = 0;
    std::u16string out(1, minutes < 0 ? u'-' : u'+');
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
            break;
        case u'y':
            if (n <= 2)
                Digits(out, p.year % 100, n);
            else
                Digits(out, p.year, n);
            break;
        case u'h':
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
            if (n > 7)
                RaiseFormat("Input string was not in a correct format.");
            std::u16string digits;
            Digits(digits, p.fraction, 7);
            digits.resize(static_cast<size_t>(n));
            if (c == u'F')
            {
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
            out += n == 1 ? designator.substr(0, 1) : designator;
            break;
        }
        case u'z':
            out += Offset(value, n > 3 ? 3 : n);
            break;
        case u'K':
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
            size_t end = pattern.find(c, i + 1);
            if (end == std::u16string::npos)
                RaiseFormat("Cannot find a matching quote character for the character '"
                            "'"
                            "'.");
            out += pattern.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        case u'\\':
            if (i + 1 >= pattern.size())
                RaiseFormat("Input string was not in a correct format.");
            out += pattern[i + 1];
            i += 2;
            continue;
        case u'%':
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

struct Reader
{
    const std::u16string& text;
    size_t at = 0;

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

    bool Literal(const std::u16string& s)
    {
        if (text.compare(at, s.size(), s) != 0)
            return false;
        at += s.size();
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
            if (name.empty() || name.size() <= bestLength || at + name.size() > text.size())
                continue;
            bool same = true;
            for (size_t k = 0; k < name.size() && same; ++k)
            {
                char16_t a = text[at + k], b = name[k];
                if (a >= u'A' && a <= u'Z')
                    a = static_cast<char16_t>(a - u'A' + u'a');
                if (b >= u'A' && b <= u'Z')
                    b = static_cast<char16_t>(b - u'A' + u'a');
                same = a == b;
            }
            if (same)
            {
                best = i;
                bestLength = name.size();
            }
        }
        at += bestLength;
        return best;
    }
};

bool ParseExact(const std::u16string& text, const std::u16string& pattern, DateInfo* info, DateTime* result)
{
    Reader r{text};
    int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0;
    int pm = -1;
    bool hour12 = false;
    int32_t kind = 0;
    int64_t offsetMinutes = 0;
    bool hasOffset = false;
    for (size_t i = 0; i < pattern.size();)
    {
        char16_t c = pattern[i];
        int n = RunLength(pattern, i);
        int64_t v = 0;
        switch (c)
        {
        case u'd':
            if (n <= 2)
            {
                if (!r.Number(n, 2, &day))
                    return false;
            }
            else if (r.OneOf(n == 3 ? info->abbreviatedDayNames : info->dayNames, 7) < 0)
                return false;
            break;
        case u'M':
            if (n <= 2)
            {
                if (!r.Number(n, 2, &month))
                    return false;
            }
            else
            {
                int m = r.OneOf(n == 3 ? info->abbreviatedMonthNames : info->monthNames, 12);
                if (m < 0)
                    return false;
                month = m + 1;
            }
            break;
        case u'y':
            if (n <= 2)
            {
                if (!r.Number(n, 2, &v))
                    return false;
                year = v < 30 ? 2000 + v : 1900 + v;
            }
            else if (!r.Number(n, n > 4 ? (n > 9 ? 9 : n) : 4, &year))
                return false;
            break;
        case u'h':
            hour12 = true;
            [[fallthrough]];
        case u'H':
            if (!r.Number(n >= 2 ? 2 : 1, 2, &hour))
                return false;
            break;
        case u'm':
            if (!r.Number(n >= 2 ? 2 : 1, 2, &minute))
                return false;
            break;
        case u's':
            if (!r.Number(n >= 2 ? 2 : 1, 2, &second))
                return false;
            break;
        case u'f':
        case u'F':
        {
            size_t start = r.at;
            if (!r.Number(c == u'f' ? n : 0, n, &v))
                return false;
            for (size_t k = r.at - start; k < 7; ++k)
                v *= 10;
            fraction = v;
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
            if (!am.empty() && r.Literal(am))
                pm = 0;
            else if (!pmText.empty() && r.Literal(pmText))
                pm = 1;
            else if (!am.empty() || !pmText.empty())
                return false;
            break;
        }
        case u'K':
        case u'z':
            if (r.Literal(u"Z"))
            {
                kind = 1;
                n = c == u'K' ? 1 : n;
                break;
            }
            if (r.at < text.size() && (text[r.at] == u'+' || text[r.at] == u'-'))
            {
                bool negative = text[r.at++] == u'-';
                int64_t h = 0, m = 0;
                if (!r.Number(1, 2, &h))
                    return false;
                if (r.Literal(u":") && !r.Number(2, 2, &m))
                    return false;
                offsetMinutes = (negative ? -1 : 1) * (h * 60 + m);
                hasOffset = true;
            }
            else if (c == u'z')
                return false;
            if (c == u'K')
                n = 1;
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
            if (end == std::u16string::npos || !r.Literal(pattern.substr(i + 1, end - i - 1)))
                return false;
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
        default:
            if (!r.Literal(std::u16string(1, c)))
                return false;
            n = 1;
            break;
        }
        i += static_cast<size_t>(n);
    }
    if (r.at != text.size())
        return false;
    if (hour12)
    {
        if (hour < 1 || hour > 12)
            return false;
        if (pm == 1 && hour < 12)
            hour += 12;
        else if (pm == 0 && hour == 12)
            hour = 0;
    }
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return false;
    if (day > System_DateTime_DaysInMonth_Int32_Int32(static_cast<int32_t>(year), static_cast<int32_t>(month), nullptr))
        return false;
    DateTime d;
    System_DateTime_ctor_Int32_Int32_Int32_Int32_Int32_Int32_System_DateTimeKind(
        &d, static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day),
        static_cast<int32_t>(hour), static_cast<int32_t>(minute), static_cast<int32_t>(second), kind, nullptr);
    int64_t ticks = System_DateTime_get_Ticks(&d, nullptr) + fraction;
    if (hasOffset)
    {
        int64_t utcTicks = ticks - offsetMinutes * 600000000;
        if (utcTicks < 0 || utcTicks >= 3155378976000000000)
            return false;
        DateTime utc;
        System_DateTime_ctor_Int64_System_DateTimeKind(&utc, utcTicks, 1, nullptr);
        *result = System_DateTime_ToLocalTime(&utc, nullptr);
        return true;
    }
    System_DateTime_ctor_Int64_System_DateTimeKind(result, ticks, kind, nullptr);
    return true;
}

DateInfo* InfoFor(Culture* culture, const std::u16string& format)
{
    if (UsesInvariant(format))
        return System_Globalization_CultureInfo_get_InvariantCulture(nullptr)->dateTimeInfo;
    return OrCurrent(culture)->dateTimeInfo;
}

bool TryParse(ManagedString* s, Culture* culture, DateTime* result)
{
    if (s == nullptr)
        return false;
    std::u16string text = U(s);
    size_t first = text.find_first_not_of(u" \t");
    size_t last = text.find_last_not_of(u" \t");
    if (first == std::u16string::npos)
        return false;
    text = text.substr(first, last - first + 1);
    DateInfo* info = OrCurrent(culture)->dateTimeInfo;
    DateInfo* invariant = System_Globalization_CultureInfo_get_InvariantCulture(nullptr)->dateTimeInfo;
    const std::u16string cultureForms[] = {u"G", u"g", u"d", u"F", u"f", u"D", u"T", u"t"};
    for (const std::u16string& form : cultureForms)
        if (ParseExact(text, Expand(form, info), info, result))
            return true;
    const std::u16string isoForms[] = {u"o", u"s", u"u", u"yyyy'-'MM'-'dd", u"yyyy'-'MM'-'dd HH':'mm':'ss"};
    for (const std::u16string& form : isoForms)
        if (ParseExact(text, Expand(form, invariant), invariant, result))
            return true;
    return false;
}

} // namespace

// The number forms in a culture are those of the primitives with the culture as format provider.
ManagedString* System_Globalization_CultureFormat_FormatDouble_Double_String_System_Globalization_CultureInfo(
    double value_, ManagedString* format_, Culture* culture_, const ZentuMethod*)
{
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
    return System_Int32_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(
        s_, corlib::kStyleInteger, reinterpret_cast<zentu::vm::ManagedObject*>(OrCurrent(culture_)), nullptr);
}

ManagedString*
System_Globalization_CultureFormat_FormatDateTime_System_DateTime_String_System_Globalization_CultureInfo(
    DateTime value_, ManagedString* format_, Culture* culture_, const ZentuMethod*)
{
    std::u16string format = format_ && format_->length > 0 ? U(format_) : u"G";
    DateInfo* info = InfoFor(culture_, format);
    return Managed(FormatDate(value_, Expand(format, info), info));
}

DateTime System_Globalization_CultureFormat_ParseDateTimeExact_String_String_System_Globalization_CultureInfo(
    ManagedString* s_, ManagedString* format_, Culture* culture_, const ZentuMethod*)
{
    if (s_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("s"));
    if (format_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("format"));
    if (format_->length == 0)
        RaiseFormat("Format specifier was invalid.");
    std::u16string format = U(format_);
    DateInfo* info = InfoFor(culture_, format);
    DateTime result;
    if (!ParseExact(U(s_), Expand(format, info), info, &result))
        RaiseFormat(kBadDate);
    return result;
}

DateTime System_Globalization_CultureFormat_ParseDateTime_String_System_Globalization_CultureInfo(ManagedString* s_,
                                                                                                  Culture* culture_,
                                                                                                  const ZentuMethod*)
{
    if (s_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("s"));
    DateTime result;
    if (!TryParse(s_, culture_, &result))
        RaiseFormat(kBadDate);
    return result;
}

bool System_Globalization_CultureFormat_TryParseDateTime_String_System_Globalization_CultureInfo_System_DateTimeRef(
    ManagedString* s_, Culture* culture_, DateTime* result_, const ZentuMethod*)
{
    DateTime result;
    result.dateData = 0;
    bool ok = TryParse(s_, culture_, &result);
    *result_ = ok ? result : DateTime{0};
    return ok;
}
