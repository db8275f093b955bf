// String.Format and the invariant-culture ToString and parsing bodies of the primitives (the integers,
// Double, Single, Boolean, Char); the number formats themselves are in NumberFormatting.h.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "mscorlib.gen.h"
#include "scripts/corlib/NumberFormatting.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"

using corlib::IntegerType;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedClass;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{

const char kBadInput[] = "Input string was not in a correct format.";

[[noreturn]] void RaiseFormat(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat(message));
}

[[noreturn]] void RaiseNull(const char* parameter)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(parameter));
}

ManagedString* FromAscii(const char* text)
{
    return zentu::vm::ZentuStringNewUtf8(text, static_cast<int32_t>(std::strlen(text)));
}

ManagedString* FromUtf16(const std::u16string& text)
{
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

const char16_t* Chars(ManagedString* s) { return s ? s->chars : nullptr; }
int32_t Length(ManagedString* s) { return s ? s->length : 0; }

template <typename T>
uint64_t Widened(T value)
{
    // Sign-extends the signed types, zero-extends the unsigned ones.
    return static_cast<uint64_t>(static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(value));
}

ManagedString* IntegerText(uint64_t bits, IntegerType type, ManagedString* format)
{
    return FromUtf16(corlib::FormatIntegerText(bits, type, Chars(format), Length(format)));
}

ManagedString* RealText(double value, bool single, ManagedString* format)
{
    return FromUtf16(corlib::FormatRealText(value, single, Chars(format), Length(format)));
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
    struct IntegerClass
    {
        int32_t typeIndex;
        IntegerType type;
    };
    static const IntegerClass integers[] = {
        {kType_System_Int32, IntegerType::Int32},   {kType_System_Int64, IntegerType::Int64},
        {kType_System_SByte, IntegerType::SByte},   {kType_System_Byte, IntegerType::Byte},
        {kType_System_Int16, IntegerType::Int16},   {kType_System_UInt16, IntegerType::UInt16},
        {kType_System_UInt32, IntegerType::UInt32}, {kType_System_UInt64, IntegerType::UInt64},
    };
    for (const IntegerClass& integer : integers)
    {
        if (klass != ClassOf(integer.typeIndex))
            continue;
        uint64_t bits = 0;
        switch (integer.type)
        {
        case IntegerType::SByte:
            bits = Widened(*static_cast<int8_t*>(value));
            break;
        case IntegerType::Byte:
            bits = Widened(*static_cast<uint8_t*>(value));
            break;
        case IntegerType::Int16:
            bits = Widened(*static_cast<int16_t*>(value));
            break;
        case IntegerType::UInt16:
            bits = Widened(*static_cast<uint16_t*>(value));
            break;
        case IntegerType::Int32:
            bits = Widened(*static_cast<int32_t*>(value));
            break;
        case IntegerType::UInt32:
            bits = Widened(*static_cast<uint32_t*>(value));
            break;
        case IntegerType::Int64:
            bits = Widened(*static_cast<int64_t*>(value));
            break;
        case IntegerType::UInt64:
            bits = *static_cast<uint64_t*>(value);
            break;
        }
        out += corlib::FormatIntegerText(bits, integer.type, format, formatLength);
        return;
    }
    if (klass == ClassOf(kType_System_Double))
    {
        out += corlib::FormatRealText(*static_cast<double*>(value), false, format, formatLength);
    }
    else if (klass == ClassOf(kType_System_Single))
    {
        out += corlib::FormatRealText(*static_cast<float*>(value), true, format, formatLength);
    }
    else if (klass == ClassOf(kType_System_Boolean))
    {
        out += *static_cast<bool*>(value) ? u"True" : u"False";
    }
    else if (klass == ClassOf(kType_System_Char))
    {
        out.push_back(*static_cast<char16_t*>(value));
    }
    else
    {
        // Any other object: its virtual ToString. A value type's own override takes the unboxed value.
        ManagedString* text = CallVirtual_System_Object_ToString(reinterpret_cast<System_Object_t*>(arg));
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
    // A number of the item (index, alignment) and the spaces after it.
    auto number = [&]
    {
        if (p >= end || *p < u'0' || *p > u'9')
            RaiseFormat(kBadInput);
        int64_t value = 0;
        while (p < end && *p >= u'0' && *p <= u'9')
        {
            value = value * 10 + (*p++ - u'0');
            if (value > 1000000)
                RaiseFormat(kBadInput);
        }
        while (p < end && *p == u' ')
            ++p;
        return value;
    };
    while (p < end)
    {
        const char16_t c = *p++;
        if (c == u'}')
        {
            if (p < end && *p == u'}')
            {
                out.push_back(u'}');
                ++p;
                continue;
            }
            RaiseFormat(kBadInput);
        }
        if (c != u'{')
        {
            out.push_back(c);
            continue;
        }
        if (p < end && *p == u'{')
        {
            out.push_back(u'{');
            ++p;
            continue;
        }
        const int64_t index = number();
        // Alignment: right-aligned when positive, left-aligned when negative.
        int64_t alignment = 0;
        bool left = false;
        if (p < end && *p == u',')
        {
            ++p;
            while (p < end && *p == u' ')
                ++p;
            if (p < end && *p == u'-')
            {
                left = true;
                ++p;
            }
            alignment = number();
        }
        const char16_t* itemFormat = p;
        int32_t itemFormatLength = 0;
        if (p < end && *p == u':')
        {
            itemFormat = ++p;
            while (p < end && *p != u'}' && *p != u'{')
                ++p;
            itemFormatLength = static_cast<int32_t>(p - itemFormat);
        }
        if (p >= end || *p != u'}')
            RaiseFormat(kBadInput);
        ++p;
        if (index >= count)
            RaiseFormat("Index (zero based) must be greater than or equal to zero and less than the size of the "
                        "argument list.");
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

enum class ParseResult
{
    Ok,
    Format,
    Overflow
};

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
    while (p < end && *p >= u'0' && *p <= u'9')
    {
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
    switch (ParseInteger(s, max, result))
    {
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

ManagedString* System_String_Format_String_Object_Object(ManagedString* format_, ManagedObject* arg0_,
                                                         ManagedObject* arg1_, const ZentuMethod*)
{
    ManagedObject* args[] = {arg0_, arg1_};
    return FormatItems(format_, args, 2);
}

ManagedString* System_String_Format_String_Object_Object_Object(ManagedString* format_, ManagedObject* arg0_,
                                                                ManagedObject* arg1_, ManagedObject* arg2_,
                                                                const ZentuMethod*)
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
    auto* elements =
        static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(args_, sizeof(ManagedObject*), 0));
    return FormatItems(format_, elements, static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(args_)));
}

ManagedString* System_Boolean_ToString(System_Boolean_t* self, const ZentuMethod*)
{
    return FromAscii(self->m_value ? "True" : "False");
}

ManagedString* System_Char_ToString(System_Char_t* self, const ZentuMethod*)
{
    return zentu::vm::ZentuStringNewUtf16(&self->m_value, 1);
}

// ToString() and ToString(string) of the integer primitives; a null or empty format is "G".
#define ZENTU_INTEGER_TO_STRING(NAME, TYPE)                                                                            \
    ManagedString* System_##NAME##_ToString(System_##NAME##_t* self, const ZentuMethod*)                               \
    {                                                                                                                  \
        return IntegerText(Widened(self->m_value), IntegerType::TYPE, nullptr);                                        \
    }                                                                                                                  \
    ManagedString* System_##NAME##_ToString_String(System_##NAME##_t* self, ManagedString* format_,                    \
                                                   const ZentuMethod*)                                                 \
    {                                                                                                                  \
        return IntegerText(Widened(self->m_value), IntegerType::TYPE, format_);                                        \
    }

ZENTU_INTEGER_TO_STRING(SByte, SByte)
ZENTU_INTEGER_TO_STRING(Byte, Byte)
ZENTU_INTEGER_TO_STRING(Int16, Int16)
ZENTU_INTEGER_TO_STRING(UInt16, UInt16)
ZENTU_INTEGER_TO_STRING(Int32, Int32)
ZENTU_INTEGER_TO_STRING(UInt32, UInt32)
ZENTU_INTEGER_TO_STRING(UInt64, UInt64)

#undef ZENTU_INTEGER_TO_STRING

int32_t System_Int32_Parse_String(ManagedString* s_, const ZentuMethod*)
{
    return static_cast<int32_t>(ParseIntegerOrRaise(s_, std::numeric_limits<int32_t>::max(),
                                                    "Value was either too large or too small for an Int32."));
}

// Never throws: a null, malformed or out-of-range text gives false and 0.
bool System_Int32_TryParse_String_Int32Ref(ManagedString* s_, int32_t* result_, const ZentuMethod*)
{
    int64_t value = 0;
    const bool ok = s_ && ParseInteger(s_, std::numeric_limits<int32_t>::max(), value) == ParseResult::Ok;
    *result_ = ok ? static_cast<int32_t>(value) : 0;
    return ok;
}

ManagedString* System_Int64_ToString(System_Int64_t* self, const ZentuMethod*)
{
    return IntegerText(Widened(self->m_value), IntegerType::Int64, nullptr);
}

ManagedString* System_Int64_ToString_String(System_Int64_t* self, ManagedString* format_, const ZentuMethod*)
{
    return IntegerText(Widened(self->m_value), IntegerType::Int64, format_);
}

int64_t System_Int64_Parse_String(ManagedString* s_, const ZentuMethod*)
{
    return ParseIntegerOrRaise(s_, std::numeric_limits<int64_t>::max(),
                               "Value was either too large or too small for an Int64.");
}

ManagedString* System_Single_ToString(System_Single_t* self, const ZentuMethod*)
{
    return RealText(self->m_value, true, nullptr);
}

ManagedString* System_Single_ToString_String(System_Single_t* self, ManagedString* format_, const ZentuMethod*)
{
    return RealText(self->m_value, true, format_);
}

ManagedString* System_Double_ToString(System_Double_t* self, const ZentuMethod*)
{
    return RealText(self->m_value, false, nullptr);
}

ManagedString* System_Double_ToString_String(System_Double_t* self, ManagedString* format_, const ZentuMethod*)
{
    return RealText(self->m_value, false, format_);
}

// Grammar: [ws][sign](digits[.digits]|.digits)[(e|E)[sign]digits][ws], or the symbols "NaN", "Infinity",
// "-Infinity"; a finite text beyond the range of Double is an overflow.
double System_Double_Parse_String(ManagedString* s_, const ZentuMethod*)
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
    if (q < end && *q == u'.')
    {
        text.push_back('.');
        for (++q; q < end && *q >= u'0' && *q <= u'9'; ++q, ++digits)
            text.push_back(static_cast<char>(*q));
    }
    if (digits == 0)
        RaiseFormat(kBadInput);
    if (q < end && (*q == u'e' || *q == u'E'))
    {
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
    if (error == std::errc::result_out_of_range)
    {
        std::string digitsOnly;
        for (char c : text)
        {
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
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewOverflow("Value was either too large or too small for a Double."));
    return value;
}
