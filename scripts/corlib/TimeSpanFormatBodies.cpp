// TimeSpan.ToString(format): the standard forms "c" (also "t", "T"), "g" and "G" in the invariant
// culture, and custom formats of day, hour, minute, second and fraction specifiers with literals.
#include <string>

#include "mscorlib.Time.gen.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Exception.h"
#include "scripts/corlib/Raising.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

[[noreturn]] void RaiseFormat()
{
    corlib::Raise(zentu::vm::ZentuExceptionNewFormat("Input string was not in a correct format."));
}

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
    const uint64_t magnitude = p.negative ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    p.days = magnitude / kTicksPerDay;
    const uint64_t rest = magnitude % kTicksPerDay;
    p.hours = static_cast<unsigned>(rest / kTicksPerHour);
    p.minutes = static_cast<unsigned>(rest / kTicksPerMinute % 60);
    p.seconds = static_cast<unsigned>(rest / kTicksPerSecond % 60);
    p.fraction = static_cast<unsigned>(rest % kTicksPerSecond);
    return p;
}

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
    std::string text = Padded(fraction, 7).substr(0, digits);
    if (trim)
        while (!text.empty() && text.back() == '0')
            text.pop_back();
    return text;
}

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
        size_t n = RunLength(format, i);
        switch (c)
        {
        case u'd':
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
            out += Fraction(p.fraction, n, c == u'F');
            break;
        case u'\'':
        case u'"':
        {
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
            n = 1;
            break;
        default:
            RaiseFormat();
        }
        i += n;
    }
    return out;
}

} // namespace

ManagedString* System_TimeSpan_ToString_String(System_TimeSpan_t* self, ManagedString* format_, const ZentuMethod*)
{
    const std::u16string format = format_ ? std::u16string(format_->chars, static_cast<size_t>(format_->length)) : u"";
    const Parts p = Split(zentu::gen::NotNull(self)->_ticks);
    std::string text;
    if (format.empty() || format == u"c" || format == u"t" || format == u"T")
        return Call_System_TimeSpan_ToString(self);
    if (format == u"g")
    {
        // [-][d:]h:mm:ss[.FFFFFFF]
        text = p.negative ? "-" : "";
        if (p.days != 0)
            text += std::to_string(p.days) + ":";
        text += std::to_string(p.hours) + ":" + Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2);
        const std::string fraction = Fraction(p.fraction, 7, true);
        if (!fraction.empty())
            text += "." + fraction;
    }
    else if (format == u"G")
    {
        // [-]d:hh:mm:ss.fffffff
        text = (p.negative ? "-" : "") + std::to_string(p.days) + ":" + Padded(p.hours, 2) + ":" +
               Padded(p.minutes, 2) + ":" + Padded(p.seconds, 2) + "." + Padded(p.fraction, 7);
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
