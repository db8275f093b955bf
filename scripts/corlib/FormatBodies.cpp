// String.Format and the invariant-culture formatting and parsing of the primitives (Int32, Int64, Double,
// Single, Boolean, Char).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "mscorlib.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace {

const char kBadInput[] = "Input string was not in a correct format.";
const char kBadSpecifier[] = "Format specifier was invalid.";

[[noreturn]] void RaiseFormat(const char* message) { zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat(message)); }

[[noreturn]] void RaiseNull(const char* parameter)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(parameter));
}

// printf-family output with the C locale's decimal point replaced by '.'.
template <typename... Args> std::string Printed(const char* format, Args... args)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    std::string text = buffer;
    for (char& c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' || c == '-'))
            c = '.';
    return text;
}

ManagedString* FromAscii(const std::string& text) { return zentu::vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size())); }

void AppendAscii(std::u16string& out, const std::string& text)
{
    for (char c : text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// A standard numeric format: a letter and an optional precision of up to two digits.
struct Specifier {
    char letter = 'G';
    int precision = -1;
};

Specifier ParseSpecifier(const char16_t* format, int32_t length)
{
    Specifier specifier;
    if (length == 0)
        return specifier;
    const char16_t letter = format[0];
    if (!((letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z')) || length > 3)
        RaiseFormat(kBadSpecifier);
    specifier.letter = static_cast<char>(letter);
    if (length > 1) {
        specifier.precision = 0;
        for (int32_t i = 1; i < length; ++i) {
            if (format[i] < u'0' || format[i] > u'9')
                RaiseFormat(kBadSpecifier);
            specifier.precision = specifier.precision * 10 + (format[i] - u'0');
        }
    }
    return specifier;
}

// Inserts "," every three digits of the integral part of an unsigned decimal text.
std::string Grouped(const std::string& digits)
{
    const size_t point = digits.find('.');
    const size_t integral = point == std::string::npos ? digits.size() : point;
    std::string out;
    for (size_t i = 0; i < integral; ++i) {
        if (i != 0 && (integral - i) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[i]);
    }
    return out + digits.substr(integral);
}

std::string FormatInteger(int64_t value, bool is64, const Specifier& specifier)
{
    const bool negative = value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    switch (specifier.letter) {
    case 'G': case 'g':
        break;
    case 'D': case 'd':
        if (specifier.precision > 0 && digits.size() < static_cast<size_t>(specifier.precision))
            digits.insert(0, static_cast<size_t>(specifier.precision) - digits.size(), '0');
        break;
    case 'X': case 'x': {
        const uint64_t bits = is64 ? static_cast<uint64_t>(value) : static_cast<uint32_t>(static_cast<int32_t>(value));
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, specifier.letter == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(bits));
        std::string hex = buffer;
        if (specifier.precision > 0 && hex.size() < static_cast<size_t>(specifier.precision))
            hex.insert(0, static_cast<size_t>(specifier.precision) - hex.size(), '0');
        return hex;
    }
    case 'F': case 'f': case 'N': case 'n': {
        const int decimals = specifier.precision < 0 ? 2 : specifier.precision;
        if (specifier.letter == 'N' || specifier.letter == 'n')
            digits = Grouped(digits);
        if (decimals > 0)
            digits += "." + std::string(static_cast<size_t>(decimals), '0');
        break;
    }
    default:
        RaiseFormat(kBadSpecifier);
    }
    return negative ? "-" + digits : digits;
}

// The value's decimal digits rounded to `significant` places (half away from zero, as the class library
// rounds its 15-digit form) and the exponent of the first digit.
void DecimalDigits(double magnitude, int significant, std::string& digits, int& exponent)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
    digits.clear();
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits.push_back(*p);
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
}

// Fixed notation with `decimals` places, rounded from the 15-digit form.
std::string FixedFromDigits(double magnitude, int decimals)
{
    std::string digits;
    int exponent = 0;
    DecimalDigits(magnitude, 15, digits, exponent);
    // digits[0] has weight 10^exponent; keep the digits down to 10^-decimals.
    const int keep = exponent + 1 + decimals;
    if (magnitude == 0 || keep < 0) {
        digits = "0";
        exponent = 0;
    } else if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(0, "1");
                ++exponent;
            }
        }
        if (digits.empty()) {
            digits = "0";
            exponent = 0;
        }
    }
    // Integral part: digits with weight >= 1; pad with zeros as needed.
    std::string integral;
    std::string fraction;
    for (int w = exponent; w >= 0 || -w <= decimals; --w) {
        const int index = exponent - w;
        const char d = index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
        if (w >= 0)
            integral.push_back(d);
        else
            fraction.push_back(d);
        if (w < 0 && -w == decimals)
            break;
    }
    if (integral.empty())
        integral = "0";
    return decimals > 0 ? integral + "." + fraction : integral;
}

std::string FormatReal(double value, int generalDigits, const Specifier& specifier)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    std::string text;
    switch (specifier.letter) {
    case 'G': case 'g': {
        const int precision = specifier.precision > 0 ? specifier.precision : generalDigits;
        text = Printed(specifier.letter == 'G' ? "%.*G" : "%.*g", precision, magnitude);
        break;
    }
    case 'R': case 'r':
        // The fewest digits from the general precision up that read back as the same value.
        for (int precision = generalDigits; precision <= 17; ++precision) {
            text = Printed("%.*G", precision, magnitude);
            double back = 0;
            std::from_chars(text.data(), text.data() + text.size(), back);
            if (generalDigits == 7 ? static_cast<float>(back) == static_cast<float>(magnitude) : back == magnitude)
                break;
        }
        break;
    case 'F': case 'f':
        text = FixedFromDigits(magnitude, specifier.precision < 0 ? 2 : specifier.precision);
        break;
    case 'N': case 'n':
        text = Grouped(FixedFromDigits(magnitude, specifier.precision < 0 ? 2 : specifier.precision));
        break;
    default:
        RaiseFormat(kBadSpecifier);
    }
    // A value that rounds to zero prints without its sign.
    const bool allZero = text.find_first_not_of("0.,") == std::string::npos;
    return negative && !allZero ? "-" + text : text;
}

ManagedClass* ClassOf(int32_t typeIndex) { return zentu::vm::ZentuTypeFromIndex(typeIndex); }

// The text of one argument under a format string; a null argument is empty.
void AppendArgument(std::u16string& out, ManagedObject* arg, const char16_t* format, int32_t formatLength)
{
    if (!arg)
        return;
    using namespace zentu::gen;
    ManagedClass* klass = arg->klass;
    void* value = zentu::vm::ZentuUnbox(arg);
    // Only the numeric types read the item's format; the others ignore it.
    const bool numeric = klass == ClassOf(kType_System_Int32) || klass == ClassOf(kType_System_Int64) ||
                         klass == ClassOf(kType_System_Double) || klass == ClassOf(kType_System_Single);
    const Specifier specifier = numeric ? ParseSpecifier(format, formatLength) : Specifier{};
    if (klass == ClassOf(kType_System_Int32)) {
        AppendAscii(out, FormatInteger(*static_cast<int32_t*>(value), false, specifier));
    } else if (klass == ClassOf(kType_System_Int64)) {
        AppendAscii(out, FormatInteger(*static_cast<int64_t*>(value), true, specifier));
    } else if (klass == ClassOf(kType_System_Double)) {
        AppendAscii(out, FormatReal(*static_cast<double*>(value), 15, specifier));
    } else if (klass == ClassOf(kType_System_Single)) {
        AppendAscii(out, FormatReal(*static_cast<float*>(value), 7, specifier));
    } else if (klass == ClassOf(kType_System_Boolean)) {
        AppendAscii(out, *static_cast<bool*>(value) ? "True" : "False");
    } else if (klass == ClassOf(kType_System_Char)) {
        out.push_back(*static_cast<char16_t*>(value));
    } else {
        // Any other object: its virtual ToString. A value type's own override takes the unboxed value.
        const ZentuMethod* toString = klass->vtable[kSlot_System_Object_ToString];
        void* self = zentu::vm::ZentuClassIsValueType(toString->klass) ? value : static_cast<void*>(arg);
        using Fn = ManagedString* (*)(void*, const ZentuMethod*);
        ManagedString* text = reinterpret_cast<Fn>(toString->methodPointer)(self, toString);
        if (text)
            out.append(text->chars, static_cast<size_t>(text->length));
    }
}

// Format items are {index[,alignment][:format]}; "{{" and "}}" stand for single braces.
ManagedString* FormatItems(ManagedString* format, ManagedObject* const* args, int32_t count)
{
    if (!format)
        RaiseNull("format");
    std::u16string out;
    const char16_t* p = format->chars;
    const char16_t* end = p + format->length;
    while (p < end) {
        const char16_t c = *p++;
        if (c == u'}') {
            if (p < end && *p == u'}') {
                out.push_back(u'}');
                ++p;
                continue;
            }
            RaiseFormat(kBadInput);
        }
        if (c != u'{') {
            out.push_back(c);
            continue;
        }
        if (p < end && *p == u'{') {
            out.push_back(u'{');
            ++p;
            continue;
        }
        // Index.
        if (p >= end || *p < u'0' || *p > u'9')
            RaiseFormat(kBadInput);
        int64_t index = 0;
        while (p < end && *p >= u'0' && *p <= u'9') {
            index = index * 10 + (*p++ - u'0');
            if (index > 1000000)
                RaiseFormat(kBadInput);
        }
        while (p < end && *p == u' ')
            ++p;
        // Alignment: right-aligned when positive, left-aligned when negative.
        int64_t alignment = 0;
        bool left = false;
        if (p < end && *p == u',') {
            ++p;
            while (p < end && *p == u' ')
                ++p;
            if (p < end && *p == u'-') {
                left = true;
                ++p;
            }
            if (p >= end || *p < u'0' || *p > u'9')
                RaiseFormat(kBadInput);
            while (p < end && *p >= u'0' && *p <= u'9') {
                alignment = alignment * 10 + (*p++ - u'0');
                if (alignment > 1000000)
                    RaiseFormat(kBadInput);
            }
            while (p < end && *p == u' ')
                ++p;
        }
        const char16_t* itemFormat = p;
        int32_t itemFormatLength = 0;
        if (p < end && *p == u':') {
            itemFormat = ++p;
            while (p < end && *p != u'}' && *p != u'{')
                ++p;
            itemFormatLength = static_cast<int32_t>(p - itemFormat);
        }
        if (p >= end || *p != u'}')
            RaiseFormat(kBadInput);
        ++p;
        if (index >= count)
            RaiseFormat("Index (zero based) must be greater than or equal to zero and less than the size of the argument list.");
        std::u16string item;
        AppendArgument(item, args[index], itemFormat, itemFormatLength);
        const size_t width = static_cast<size_t>(alignment);
        if (!left && item.size() < width)
            out.append(width - item.size(), u' ');
        out += item;
        if (left && item.size() < width)
            out.append(width - item.size(), u' ');
    }
    return zentu::vm::ZentuStringNewUtf16(out.data(), static_cast<int32_t>(out.size()));
}

bool IsWhite(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00a0'; }

enum class ParseResult { Ok, Format, Overflow };

// Integer grammar: [ws][sign]digits[ws], within [-max - 1, max].
ParseResult ParseInteger(ManagedString* s, int64_t max, int64_t& result)
{
    const char16_t* p = s->chars;
    const char16_t* end = p + s->length;
    while (p < end && IsWhite(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == u'-' || *p == u'+'))
        negative = *p++ == u'-';
    if (p >= end || *p < u'0' || *p > u'9')
        return ParseResult::Format;
    const uint64_t limit = negative ? static_cast<uint64_t>(max) + 1 : static_cast<uint64_t>(max);
    uint64_t value = 0;
    bool overflow = false;
    while (p < end && *p >= u'0' && *p <= u'9') {
        const uint64_t digit = static_cast<uint64_t>(*p++ - u'0');
        if (value > (limit - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    while (p < end && IsWhite(*p))
        ++p;
    if (p != end)
        return ParseResult::Format;
    if (overflow)
        return ParseResult::Overflow;
    result = negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
    return ParseResult::Ok;
}

int64_t ParseIntegerOrRaise(ManagedString* s, int64_t max, const char* overflowMessage)
{
    if (!s)
        RaiseNull("s");
    int64_t result = 0;
    switch (ParseInteger(s, max, result)) {
    case ParseResult::Ok:
        return result;
    case ParseResult::Format:
        RaiseFormat(kBadInput);
    case ParseResult::Overflow:
        break;
    }
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow(overflowMessage));
}

bool SameAscii(const char16_t* p, const char16_t* end, const char* word)
{
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(end - p) != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (p[i] != static_cast<char16_t>(word[i]))
            return false;
    return true;
}

} // namespace

ManagedString* System_String_Format_String_Object(ManagedString* format_, ManagedObject* arg0_, const ZentuMethod*)
{
    ManagedObject* args[] = {arg0_};
    return FormatItems(format_, args, 1);
}

ManagedString* System_String_Format_String_Object_Object(ManagedString* format_, ManagedObject* arg0_, ManagedObject* arg1_,
                                                         const ZentuMethod*)
{
    ManagedObject* args[] = {arg0_, arg1_};
    return FormatItems(format_, args, 2);
}

ManagedString* System_String_Format_String_Object_Object_Object(ManagedString* format_, ManagedObject* arg0_,
                                                                ManagedObject* arg1_, ManagedObject* arg2_, const ZentuMethod*)
{
    ManagedObject* args[] = {arg0_, arg1_, arg2_};
    return FormatItems(format_, args, 3);
}

ManagedString* System_String_Format_String_ObjectArray(ManagedString* format_, ManagedArray* args_, const ZentuMethod*)
{
    if (!format_)
        RaiseNull("format");
    if (!args_)
        RaiseNull("args");
    auto* elements = static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(args_, sizeof(ManagedObject*), 0));
    return FormatItems(format_, elements, static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(args_)));
}

ManagedString* System_Boolean_ToString(System_Boolean_t* __this, const ZentuMethod*) { return FromAscii(__this->m_value ? "True" : "False"); }

ManagedString* System_Char_ToString(System_Char_t* __this, const ZentuMethod*) { return zentu::vm::ZentuStringNewUtf16(&__this->m_value, 1); }

ManagedString* System_Int32_ToString_Void(System_Int32_t* __this, const ZentuMethod*) { return FromAscii(FormatInteger(__this->m_value, false, {})); }

ManagedString* System_Int32_ToString_String(System_Int32_t* __this, ManagedString* format_, const ZentuMethod*)
{
    const Specifier specifier = format_ ? ParseSpecifier(format_->chars, format_->length) : Specifier{};
    return FromAscii(FormatInteger(__this->m_value, false, specifier));
}

int32_t System_Int32_Parse(ManagedString* s_, const ZentuMethod*)
{
    return static_cast<int32_t>(ParseIntegerOrRaise(s_, std::numeric_limits<int32_t>::max(),
                                                    "Value was either too large or too small for an Int32."));
}

// Never throws: a null, malformed or out-of-range text gives false and 0.
bool System_Int32_TryParse(ManagedString* s_, int32_t* result_, const ZentuMethod*)
{
    int64_t value = 0;
    const bool ok = s_ && ParseInteger(s_, std::numeric_limits<int32_t>::max(), value) == ParseResult::Ok;
    *result_ = ok ? static_cast<int32_t>(value) : 0;
    return ok;
}

ManagedString* System_Int64_ToString(System_Int64_t* __this, const ZentuMethod*) { return FromAscii(FormatInteger(__this->m_value, true, {})); }

int64_t System_Int64_Parse(ManagedString* s_, const ZentuMethod*)
{
    return ParseIntegerOrRaise(s_, std::numeric_limits<int64_t>::max(),
                               "Value was either too large or too small for an Int64.");
}

ManagedString* System_Single_ToString(System_Single_t* __this, const ZentuMethod*) { return FromAscii(FormatReal(__this->m_value, 7, {})); }

ManagedString* System_Double_ToString_Void(System_Double_t* __this, const ZentuMethod*) { return FromAscii(FormatReal(__this->m_value, 15, {})); }

ManagedString* System_Double_ToString_String(System_Double_t* __this, ManagedString* format_, const ZentuMethod*)
{
    const Specifier specifier = format_ ? ParseSpecifier(format_->chars, format_->length) : Specifier{};
    return FromAscii(FormatReal(__this->m_value, 15, specifier));
}

// Grammar: [ws][sign](digits[.digits]|.digits)[(e|E)[sign]digits][ws], or the symbols "NaN", "Infinity",
// "-Infinity"; a finite text beyond the range of Double is an overflow.
double System_Double_Parse(ManagedString* s_, const ZentuMethod*)
{
    if (!s_)
        RaiseNull("s");
    const char16_t* p = s_->chars;
    const char16_t* end = p + s_->length;
    while (p < end && IsWhite(*p))
        ++p;
    while (end > p && IsWhite(end[-1]))
        --end;
    if (SameAscii(p, end, "NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    if (SameAscii(p, end, "Infinity") || SameAscii(p, end, "+Infinity"))
        return std::numeric_limits<double>::infinity();
    if (SameAscii(p, end, "-Infinity"))
        return -std::numeric_limits<double>::infinity();
    std::string text;
    const char16_t* q = p;
    if (q < end && (*q == u'-' || *q == u'+'))
        text.push_back(static_cast<char>(*q++));
    size_t digits = 0;
    for (; q < end && *q >= u'0' && *q <= u'9'; ++q, ++digits)
        text.push_back(static_cast<char>(*q));
    if (q < end && *q == u'.') {
        text.push_back('.');
        for (++q; q < end && *q >= u'0' && *q <= u'9'; ++q, ++digits)
            text.push_back(static_cast<char>(*q));
    }
    if (digits == 0)
        RaiseFormat(kBadInput);
    if (q < end && (*q == u'e' || *q == u'E')) {
        text.push_back('e');
        ++q;
        if (q < end && (*q == u'-' || *q == u'+'))
            text.push_back(static_cast<char>(*q++));
        size_t exponentDigits = 0;
        for (; q < end && *q >= u'0' && *q <= u'9'; ++q, ++exponentDigits)
            text.push_back(static_cast<char>(*q));
        if (exponentDigits == 0)
            RaiseFormat(kBadInput);
    }
    if (q != end)
        RaiseFormat(kBadInput);
    // from_chars ignores the C locale's decimal point; it takes no leading '+'. A value too small for
    // Double is zero.
    const char* first = text.c_str() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto [rest, error] = std::from_chars(first, text.c_str() + text.size(), value);
    (void)rest;
    if (error == std::errc::result_out_of_range) {
        std::string digitsOnly;
        for (char c : text) {
            if (c == 'e')
                break;
            if (c >= '1' && c <= '9')
                digitsOnly.push_back(c);
        }
        // Out of range with a nonzero mantissa is an overflow exactly when the exponent is positive.
        const size_t e = text.find('e');
        const bool negativeExponent = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
        if (!negativeExponent && !digitsOnly.empty())
            value = std::numeric_limits<double>::infinity();
        else
            value = text[0] == '-' ? -0.0 : 0.0;
    }
    if (std::isinf(value))
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow("Value was either too large or too small for a Double."));
    return value;
}
