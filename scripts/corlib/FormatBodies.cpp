// String.Format and the ToString and parsing bodies of the primitives (the integers, Double, Single,
// Boolean, Char) in the current culture or a format provider's; the number formats themselves are in
// NumberFormatting.h.
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <type_traits>

#include "mscorlib.Types.gen.h"
#include "mscorlib.System.gen.h"
#include "scripts/corlib/CultureNumbers.h"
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

// Shared by the composite format reader and the integer and real parsers, so a malformed format
// string and a malformed number raise the same message.
const char kBadInput[] = "Input string was not in a correct format.";

// Does not return, and callers rely on that: the switches in IntegerOrRaise and RealOrRaise have
// no break after it, and FormatItems goes on as if the bad case were gone.
[[noreturn]] void RaiseFormat(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewFormat(message));
}

// Takes the name of the managed parameter, not a message. Callers run it before their first
// dereference of the argument.
[[noreturn]] void RaiseNull(const char* parameter)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull(parameter));
}

// Takes a terminated literal. The byte count from strlen equals the character count only because
// the text is ASCII, where one byte is one UTF-16 unit.
ManagedString* FromAscii(const char* text)
{
    return zentu::vm::ZentuStringNewUtf8(text, static_cast<int32_t>(std::strlen(text)));
}

// Passes the length explicitly, so the text needs no terminator and a zero character inside it
// would not cut it short.
ManagedString* FromUtf16(const std::u16string& text)
{
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

// Chars and Length go together to turn an optional managed string into a pointer and a count: null
// gives nullptr with 0, an empty string gives its own pointer with 0. Code that must treat both
// alike has to look at the length.
const char16_t* Chars(ManagedString* s) { return s ? s->chars : nullptr; }
int32_t Length(ManagedString* s) { return s ? s->length : 0; }

// Lets one formatter serve all eight integer types, as 64 raw bits with an IntegerType beside
// them. An int8_t of -1 becomes 0xFFFFFFFFFFFFFFFF while a uint8_t of 255 becomes 0xFF. The bits
// alone cannot tell -1 from the largest UInt64, so the IntegerType passed along must match the
// type that was widened.
template <typename T>
uint64_t Widened(T value)
{
    // Sign-extends the signed types, zero-extends the unsigned ones.
    return static_cast<uint64_t>(static_cast<std::conditional_t<std::is_signed_v<T>, int64_t, uint64_t>>(value));
}

// The body behind the integer ToString forms. The bits must come from Widened on a value of the
// given type. The symbols are looked up anew on each call, so the text follows the provider, or
// the current culture when provider is null, as it stands at that moment.
ManagedString* IntegerText(uint64_t bits, IntegerType type, ManagedString* format, ManagedObject* provider)
{
    System_Globalization_NumberFormatInfo_t* info = corlib::NumberFormatOf(provider);
    return FromUtf16(corlib::FormatIntegerText(bits, type, Chars(format), Length(format), corlib::SymbolsOf(info)));
}

// The counterpart of IntegerText for Single and Double. Both arrive as a double, so the single
// flag is what tells the formatter which precision the value really had.
ManagedString* RealText(double value, bool single, ManagedString* format, ManagedObject* provider)
{
    System_Globalization_NumberFormatInfo_t* info = corlib::NumberFormatOf(provider);
    return FromUtf16(corlib::FormatRealText(value, single, Chars(format), Length(format), corlib::SymbolsOf(info)));
}

// Turns a generated type index into the runtime class, so that an object's klass can be compared
// with it by pointer.
ManagedClass* ClassOf(int32_t typeIndex) { return zentu::vm::ZentuTypeFromIndex(typeIndex); }

// The text of one argument under a format string; a null argument is empty.
void AppendArgument(std::u16string& out, ManagedObject* arg, const char16_t* format, int32_t formatLength,
                    const corlib::NumberSymbols& symbols)
{
    // Returning with nothing appended still leaves the padding to the caller: a null argument
    // under {0,3} comes out as three spaces.
    if (!arg)
        return;
    using namespace zentu::gen;
    // The tests below compare the exact class, not convertibility. A boxed value whose class is
    // none of those listed reaches the virtual ToString at the end.
    ManagedClass* klass = arg->klass;
    // Points at the value inside the box. It is read only in the branches where the class has
    // already been matched to a value type; the final branch works on arg itself.
    void* value = zentu::vm::ZentuUnbox(arg);
    // Only the numeric types read the item's format; the others ignore it.
    struct IntegerClass
    {
        // Index of the boxed class to look for, resolved through ClassOf at each comparison.
        int32_t typeIndex;
        // Selects both the width read from the box and the way the formatter interprets the bits,
        // so it has to name the same type as typeIndex.
        IntegerType type;
    };
    // The order affects only how soon a match is found, since an object has one class. A type
    // added here also needs a case in the switch below, otherwise its bits would stay 0 and it
    // would print as zero.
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
        // The box holds just the value's own width, so the pointer must be cast to the exact type
        // before reading. Reading an SByte as 64 bits would take in seven bytes that do not belong
        // to it.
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
            // Already 64 bits and unsigned, so there is nothing to extend.
            bits = *static_cast<uint64_t*>(value);
            break;
        }
        out += corlib::FormatIntegerText(bits, integer.type, format, formatLength, symbols);
        return;
    }
    if (klass == ClassOf(kType_System_Double))
    {
        out += corlib::FormatRealText(*static_cast<double*>(value), false, format, formatLength, symbols);
    }
    else if (klass == ClassOf(kType_System_Single))
    {
        // The float widens to double without loss, but the digits wanted are those of a Single.
        // Passing true keeps a value such as 0.1f from being treated as the longer double it
        // widens to.
        out += corlib::FormatRealText(*static_cast<float*>(value), true, format, formatLength, symbols);
    }
    else if (klass == ClassOf(kType_System_Decimal))
    {
        // FormatItems passes a non-null pointer even for an item without a format, so in that case
        // the decimal receives an empty string, not null. The symbols of the caller are not handed
        // on here; the decimal's own ToString(format) produces the whole text.
        ManagedString* itemFormat = format ? zentu::vm::ZentuStringNewUtf16(format, formatLength) : nullptr;
        ManagedString* text = System_Decimal_ToString_String(static_cast<System_Decimal_t*>(value), itemFormat, nullptr);
        out.append(text->chars, static_cast<size_t>(text->length));
    }
    else if (klass == ClassOf(kType_System_DateTime) || klass == ClassOf(kType_System_TimeSpan))
    {
        // Dates and time spans take the item's format in the thread's culture, as their ToString(format) does.
        ManagedString* itemFormat = format ? zentu::vm::ZentuStringNewUtf16(format, formatLength) : nullptr;
        ManagedString* text =
            klass == ClassOf(kType_System_DateTime)
                ? System_DateTime_ToString_String(static_cast<System_DateTime_t*>(value), itemFormat, nullptr)
                : System_TimeSpan_ToString_String(static_cast<System_TimeSpan_t*>(value), itemFormat, nullptr);
        out.append(text->chars, static_cast<size_t>(text->length));
    }
    else if (klass == ClassOf(kType_System_Boolean))
    {
        // The words are fixed and do not come from the culture, matching System_Boolean_ToString.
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
        // A ToString override may return null, which then counts as empty text, as a null argument
        // does.
        if (text)
            out.append(text->chars, static_cast<size_t>(text->length));
    }
}

// Format items are {index[,alignment][:format]}; "{{" and "}}" stand for single braces.
ManagedString* FormatItems(ManagedString* format, ManagedObject* const* args, int32_t count)
{
    // Has to come before format->chars is read. The one, two and three argument overloads rely on
    // this check and make none of their own.
    if (!format)
        RaiseNull("format");
    // The null provider selects the current culture. The symbols are taken once, before the loop,
    // so all integer, Double and Single items of one call are written with the same set.
    System_Globalization_NumberFormatInfo_t* numberFormat = corlib::NumberFormatOf(nullptr);
    const corlib::NumberSymbols symbols = corlib::SymbolsOf(numberFormat);
    std::u16string out;
    const char16_t* p = format->chars;
    const char16_t* end = p + format->length;
    // A number of the item (index, alignment) and the spaces after it.
    auto number = [&]
    {
        // At least one digit is required right here, with no blanks before it. So "{}", "{ 0}",
        // "{0,}" and a lone "{" at the end of the text all raise.
        if (p >= end || *p < u'0' || *p > u'9')
            RaiseFormat(kBadInput);
        int64_t value = 0;
        while (p < end && *p >= u'0' && *p <= u'9')
        {
            value = value * 10 + (*p++ - u'0');
            // Checked after each digit, so value is at most 10,000,009 when the test runs and
            // cannot overflow however many digits follow. 1000000 itself is still accepted.
            if (value > 1000000)
                RaiseFormat(kBadInput);
        }
        // Blanks are allowed after a number, so "{0 }" and "{0 ,5}" are read like "{0}" and
        // "{0,5}".
        while (p < end && *p == u' ')
            ++p;
        return value;
    };
    // Each pass consumes one literal character, one doubled brace or one whole item. For example
    // "{0,5:D3}" gives index 0, alignment 5 and the item format "D3"; if the argument's text is
    // "007", two blanks and then "007" are appended.
    while (p < end)
    {
        const char16_t c = *p++;
        if (c == u'}')
        {
            // Closing braces that belong to an item are consumed further down, so one seen here
            // lies outside any item. It must be doubled: "a}}b" gives "a}b", while "a}b" raises.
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
        // Tested before an item is read, so "{{0}}" yields the literal text "{0}" and uses no
        // argument.
        if (p < end && *p == u'{')
        {
            out.push_back(u'{');
            ++p;
            continue;
        }
        // From here p stands just after the opening brace, and each step leaves it on the first
        // character it did not accept. Whatever is left over is caught by the test for the closing
        // brace.
        const int64_t index = number();
        // Alignment: right-aligned when positive, left-aligned when negative.
        int64_t alignment = 0;
        // The sign is kept apart from the amount, so alignment stays zero or positive and can be
        // converted to size_t below. "{0,-5}" gives left = true and alignment = 5, which turns
        // "ab" into "ab" followed by three blanks.
        bool left = false;
        if (p < end && *p == u',')
        {
            ++p;
            // Blanks may stand between the comma and the sign or number, but not between the minus
            // sign and its digits, because number() wants a digit at once.
            while (p < end && *p == u' ')
                ++p;
            if (p < end && *p == u'-')
            {
                left = true;
                ++p;
            }
            alignment = number();
        }
        // Without a colon the pointer stays non-null with length 0, which makes "{0}" and "{0:}"
        // the same to AppendArgument.
        const char16_t* itemFormat = p;
        int32_t itemFormatLength = 0;
        if (p < end && *p == u':')
        {
            itemFormat = ++p;
            // The item format runs to the first brace of either kind and has no escapes. An
            // opening brace ends it too and then fails the next test, so "{0:a{b}" raises. In
            // "{0:x}}}" the first closing brace ends the item and the other two become one literal
            // brace.
            while (p < end && *p != u'}' && *p != u'{')
                ++p;
            itemFormatLength = static_cast<int32_t>(p - itemFormat);
        }
        // The single place where an item is found incomplete or followed by stray characters:
        // "{0", "{0x}" and "{0,5" all end here.
        if (p >= end || *p != u'}')
            RaiseFormat(kBadInput);
        ++p;
        // Checked once the item has been read in full, so a malformed item reports its syntax even
        // if its index is out of range too. number() cannot give a negative index, so the upper
        // bound is enough to keep args[index] inside the array.
        if (index >= count)
            RaiseFormat("Index (zero based) must be greater than or equal to zero and less than the size of the "
                        "argument list.");
        // Built apart from out because right alignment needs the item's length before anything is
        // written.
        std::u16string item;
        AppendArgument(item, args[index], itemFormat, itemFormatLength, symbols);
        const size_t width = static_cast<size_t>(alignment);
        // The size test also guards the subtraction, which is unsigned and would wrap for a longer
        // item. An item wider than the alignment is written whole, not cut, and alignment 0 adds
        // nothing.
        if (!left && item.size() < width)
            out.append(width - item.size(), u' ');
        out += item;
        if (left && item.size() < width)
            out.append(width - item.size(), u' ');
    }
    // The text is collected in native memory and becomes a managed string once, at the end.
    return zentu::vm::ZentuStringNewUtf16(out.data(), static_cast<int32_t>(out.size()));
}

// Does not return. IntegerOrRaise and RealOrRaise end with it in place of a return statement.
[[noreturn]] void RaiseOverflow(const char* message)
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow(message));
}

// The number a text holds under the styles in a provider's culture; false when it has none.
corlib::ParseStatus ReadNumber(ManagedString* s, int32_t styles, ManagedObject* provider, corlib::ParsedNumber& out)
{
    // The styles are checked before the text is looked at, so an unacceptable value is dealt with
    // even when the text is malformed. s must not be null here; the callers test it first.
    corlib::CheckNumberStyles(styles);
    System_Globalization_NumberFormatInfo_t* info = corlib::NumberFormatOf(provider);
    return corlib::ParseNumberText(s->chars, s->length, styles, corlib::SymbolsOf(info), out);
}

// A text of plain decimal digits in the type's range reads the same under every style without the hex
// flag and in every culture: the data tables' numbers take this path, not the general parser. Anything
// else (signs, blanks, separators, overflow) is left to the parser.
bool ReadPlainDigits(ManagedString* s, int32_t styles, bool isSigned, int32_t bits, int64_t& result)
{
    // Under the hex flag "10" would mean sixteen, so such text is left to the parser. Eighteen
    // digits reach at most 999,999,999,999,999,999, which is below 2^63, so neither the sum nor
    // the cast to int64_t can overflow. Longer text goes to the parser too, even if it is mostly
    // leading zeros.
    if ((styles & corlib::kAllowHexSpecifier) != 0 || s->length < 1 || s->length > 18)
        return false;
    uint64_t value = 0;
    for (int32_t i = 0; i < s->length; ++i)
    {
        const char16_t c = s->chars[i];
        // The first character that is not an ASCII digit gives up the whole attempt. result has
        // not been written yet, so the parser starts afresh.
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - u'0');
    }
    // The largest value for the width: signed with 32 bits gives 2^31 - 1 = 2147483647, unsigned
    // with 8 bits gives 255. Unsigned 64 is a case of its own because shifting a 64-bit value by
    // 64 is undefined in C++.
    const uint64_t maxPositive = isSigned ? (uint64_t{1} << (bits - 1)) - 1
                                          : (bits == 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1);
    // Not reported as an overflow here. "2147483648" for an Int32 returns false, and the general
    // path then decides the status.
    if (value > maxPositive)
        return false;
    result = static_cast<int64_t>(value);
    return true;
}

corlib::ParseStatus ReadInteger(ManagedString* s, int32_t styles, ManagedObject* provider, bool isSigned,
                                int32_t bits, int64_t& result)
{
    // Only a null provider may take the short cut; any other goes through ReadNumber, where
    // NumberFormatOf looks at it.
    if (provider == nullptr)
    {
        // Needed although ReadNumber checks as well: when the digits succeed ReadNumber is not
        // reached, and a bad style would pass unnoticed for text like "12".
        corlib::CheckNumberStyles(styles);
        if (ReadPlainDigits(s, styles, isSigned, bits, result))
            return corlib::ParseStatus::Ok;
    }
    corlib::ParsedNumber parsed;
    corlib::ParseStatus status = ReadNumber(s, styles, provider, parsed);
    // Parsing settles the form of the text and this step the range, so Overflow can arise after a
    // successful parse. result has meaning only when Ok is returned.
    return status == corlib::ParseStatus::Ok ? corlib::ParsedToInteger(parsed, isSigned, bits, result) : status;
}

// Turns the status of ReadInteger into a return or an exception, for the Parse forms. The TryParse
// forms call ReadInteger directly, since they must report failure without raising.
int64_t IntegerOrRaise(ManagedString* s, int32_t styles, ManagedObject* provider, bool isSigned, int32_t bits,
                       const char* overflowMessage)
{
    // Comes before the styles are examined, so null text raises the null argument error whatever
    // the styles are.
    if (!s)
        RaiseNull("s");
    int64_t result = 0;
    switch (ReadInteger(s, styles, provider, isSigned, bits, result))
    {
    case corlib::ParseStatus::Ok:
        return result;
    case corlib::ParseStatus::Format:
        RaiseFormat(kBadInput);
    case corlib::ParseStatus::Overflow:
        // Leaves the switch for the raise below it. Having that raise last means no path runs off
        // the end of the function without a value.
        break;
    }
    RaiseOverflow(overflowMessage);
}

// An exact comparison of UTF-16 units, so case matters. A missing or empty symbol matches nothing;
// otherwise blank text would equal an empty NaN symbol and be read as a number. The lengths are
// compared first, which keeps memcmp within both texts; it counts bytes, hence the sizeof.
bool SameText(const char16_t* p, const char16_t* end, ManagedString* word)
{
    return word && word->length > 0 && end - p == word->length &&
           std::memcmp(p, word->chars, static_cast<size_t>(word->length) * sizeof(char16_t)) == 0;
}

// A real in a culture: its NaN and infinity symbols (blanks around allowed), else the number; a finite
// text beyond the range of the type is an overflow.
corlib::ParseStatus ReadReal(ManagedString* s, int32_t styles, ManagedObject* provider, bool single, double& result)
{
    corlib::CheckNumberStyles(styles);
    System_Globalization_NumberFormatInfo_t* info = corlib::NumberFormatOf(provider);
    // p and end are narrowed for the symbol comparisons alone. The number parser further down
    // receives the whole text again, so there the styles decide whether blanks are accepted.
    const char16_t* p = s->chars;
    const char16_t* end = p + s->length;
    // Blank, or one of the characters from tab to carriage return (9 to 13).
    auto white = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (p < end && white(*p))
        ++p;
    while (end > p && white(end[-1]))
        --end;
    // The symbols are tried before the number and without regard to the styles, so NaN is
    // recognised even under styles that allow nothing but digits.
    if (SameText(p, end, info->nanSymbol))
    {
        result = std::numeric_limits<double>::quiet_NaN();
        return corlib::ParseStatus::Ok;
    }
    // Strictly longer than the sign, so at least one character is left to compare after it. With
    // "+" as the sign and "Infinity" as the symbol, "+Infinity" skips one character and matches.
    // The short-circuit also means the sign is not dereferenced below when it is null.
    const bool positiveSign = info->positiveSign && end - p > info->positiveSign->length &&
                              std::memcmp(p, info->positiveSign->chars,
                                          static_cast<size_t>(info->positiveSign->length) * sizeof(char16_t)) == 0;
    if (SameText(p, end, info->positiveInfinitySymbol) ||
        (positiveSign && SameText(p + info->positiveSign->length, end, info->positiveInfinitySymbol)))
    {
        result = std::numeric_limits<double>::infinity();
        return corlib::ParseStatus::Ok;
    }
    // Compared as one whole symbol that carries its own sign; unlike the positive case, no sign is
    // split off first.
    if (SameText(p, end, info->negativeInfinitySymbol))
    {
        result = -std::numeric_limits<double>::infinity();
        return corlib::ParseStatus::Ok;
    }
    corlib::ParsedNumber parsed;
    corlib::ParseStatus status = corlib::ParseNumberText(s->chars, s->length, styles, corlib::SymbolsOf(info), parsed);
    if (status != corlib::ParseStatus::Ok)
        return status;
    // The parser can accept hexadecimal digits when the styles ask for them, but they do not
    // denote a real, so the text counts as malformed.
    if (parsed.hex)
        return corlib::ParseStatus::Format;
    status = corlib::ParsedToDouble(parsed, result);
    // A value may fit a double and not a float: "1e39" parses to a finite double but becomes
    // infinite as a Single, which has to be reported as Overflow. The real infinity symbols
    // returned earlier and do not reach this test.
    if (status == corlib::ParseStatus::Ok && single && std::isinf(static_cast<float>(result)))
        return corlib::ParseStatus::Overflow;
    // Rounds to float precision here, so the double handed back holds exactly a float value and
    // the callers' later cast to float changes nothing.
    if (single)
        result = static_cast<float>(result);
    return status;
}

// Does for ReadReal what IntegerOrRaise does for ReadInteger. The result is a double for both
// types; for Single it has already been rounded to a float value.
double RealOrRaise(ManagedString* s, int32_t styles, ManagedObject* provider, bool single)
{
    if (!s)
        RaiseNull("s");
    double result = 0;
    switch (ReadReal(s, styles, provider, single, result))
    {
    case corlib::ParseStatus::Ok:
        return result;
    case corlib::ParseStatus::Format:
        RaiseFormat(kBadInput);
    case corlib::ParseStatus::Overflow:
        break;
    }
    RaiseOverflow(single ? "Value was either too large or too small for a Single."
                         : "Value was either too large or too small for a Double.");
}

// Used by the Parse and TryParse forms that take no styles, so both accept the same texts.
constexpr int32_t kRealStyles = corlib::kStyleFloat | corlib::kAllowThousands;

} // namespace

ManagedString* System_String_Format_String_Object(ManagedString* format_, ManagedObject* arg0_, const ZentuMethod*)
{
    // A null arg0_ still counts as an argument: "{0}" then yields empty text, while "{1}" raises
    // the index error. The array lives on the stack, which suffices because FormatItems has
    // finished with it when it returns.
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
    // Repeats the check in FormatItems so that format is reported first when both arguments are
    // null.
    if (!format_)
        RaiseNull("format");
    if (!args_)
        RaiseNull("args");
    // The elements are object references stored one after another, so the address of the first
    // serves as the plain array FormatItems expects. With an empty array it is not dereferenced,
    // because every index is then refused as out of range.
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
    // The field itself serves as a text of one UTF-16 unit; the explicit length makes a terminator
    // unnecessary.
    return zentu::vm::ZentuStringNewUtf16(&self->m_value, 1);
}

// ToString() and ToString(string) in the current culture, and their forms with a format provider; a null or
// empty format is "G".
#define ZENTU_NUMBER_TO_STRING(NAME, TEXT)                                                                             \
    ManagedString* System_##NAME##_ToString(System_##NAME##_t* self, const ZentuMethod*)                               \
    {                                                                                                                  \
        return TEXT(nullptr, nullptr);                                                                                 \
    }                                                                                                                  \
    ManagedString* System_##NAME##_ToString_String(System_##NAME##_t* self, ManagedString* format_,                    \
                                                   const ZentuMethod*)                                                 \
    {                                                                                                                  \
        return TEXT(format_, nullptr);                                                                                 \
    }                                                                                                                  \
    ManagedString* System_##NAME##_ToString_System_IFormatProvider(System_##NAME##_t* self,                            \
                                                                   zentu::vm::ManagedObject* provider_,                \
                                                                   const ZentuMethod*)                                 \
    {                                                                                                                  \
        return TEXT(nullptr, provider_);                                             \
    }                                                                                                                  \
    ManagedString* System_##NAME##_ToString_String_System_IFormatProvider(                                             \
        System_##NAME##_t* self, ManagedString* format_, zentu::vm::ManagedObject* provider_, const ZentuMethod*)      \
    {                                                                                                                  \
        return TEXT(format_, provider_);                                             \
    }

// TEXT in the macro above becomes this lambda, called on the spot with a format and a provider,
// and self is the parameter of the generated function around it. The capture list must stay free
// of commas: brackets and braces do not protect them in macro arguments as parentheses do, so a
// second capture would split the argument.
#define ZENTU_INTEGER_TEXT(TYPE) [self](ManagedString* f, ManagedObject* p) { return IntegerText(Widened(self->m_value), IntegerType::TYPE, f, p); }
#define ZENTU_INTEGER_TO_STRING(NAME, TYPE) ZENTU_NUMBER_TO_STRING(NAME, ZENTU_INTEGER_TEXT(TYPE))

// Each line defines the four ToString forms of one type. The first name is pasted into the
// function and type names, the second picks the IntegerType; they must agree, as Widened extends
// by the field's own type while the formatter goes by the IntegerType.
ZENTU_INTEGER_TO_STRING(SByte, SByte)
ZENTU_INTEGER_TO_STRING(Byte, Byte)
ZENTU_INTEGER_TO_STRING(Int16, Int16)
ZENTU_INTEGER_TO_STRING(UInt16, UInt16)
ZENTU_INTEGER_TO_STRING(Int32, Int32)
ZENTU_INTEGER_TO_STRING(UInt32, UInt32)
ZENTU_INTEGER_TO_STRING(Int64, Int64)
ZENTU_INTEGER_TO_STRING(UInt64, UInt64)
ZENTU_NUMBER_TO_STRING(Single, [self](ManagedString* f, ManagedObject* p) { return RealText(self->m_value, true, f, p); })
ZENTU_NUMBER_TO_STRING(Double, [self](ManagedString* f, ManagedObject* p) { return RealText(self->m_value, false, f, p); })

#undef ZENTU_INTEGER_TO_STRING
#undef ZENTU_INTEGER_TEXT
#undef ZENTU_NUMBER_TO_STRING

// Parse(string) reads NumberStyles.Integer in the current culture; the other forms take styles and a
// provider. TryParse never throws for the text: a null, malformed or out-of-range one gives false and 0.
#define ZENTU_INTEGER_PARSE(NAME, CTYPE, SIGNED, BITS, MESSAGE)                                                        \
    CTYPE System_##NAME##_Parse_String(ManagedString* s_, const ZentuMethod*)                                          \
    {                                                                                                                  \
        return static_cast<CTYPE>(IntegerOrRaise(s_, corlib::kStyleInteger, nullptr, SIGNED, BITS, MESSAGE));          \
    }                                                                                                                  \
    CTYPE System_##NAME##_Parse_String_System_IFormatProvider(ManagedString* s_, zentu::vm::ManagedObject* provider_,  \
                                                              const ZentuMethod*)                                      \
    {                                                                                                                  \
        return static_cast<CTYPE>(IntegerOrRaise(s_, corlib::kStyleInteger,                                            \
                                                 provider_, SIGNED, BITS, MESSAGE)); \
    }                                                                                                                  \
    CTYPE System_##NAME##_Parse_String_System_Globalization_NumberStyles(ManagedString* s_, int32_t style_,            \
                                                                         const ZentuMethod*)                           \
    {                                                                                                                  \
        return static_cast<CTYPE>(IntegerOrRaise(s_, style_, nullptr, SIGNED, BITS, MESSAGE));                         \
    }                                                                                                                  \
    CTYPE System_##NAME##_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(                       \
        ManagedString* s_, int32_t style_, zentu::vm::ManagedObject* provider_, const ZentuMethod*)                    \
    {                                                                                                                  \
        return static_cast<CTYPE>(                                                                                     \
            IntegerOrRaise(s_, style_, provider_, SIGNED, BITS, MESSAGE));           \
    }                                                                                                                  \
    bool System_##NAME##_TryParse_String_System_Globalization_NumberStyles_System_IFormatProvider_##NAME##Ref(        \
        ManagedString* s_, int32_t style_, zentu::vm::ManagedObject* provider_, CTYPE* result_, const ZentuMethod*)   \
    {                                                                                                                  \
        int64_t value = 0;                                                                                             \
        const bool ok = s_ && ReadInteger(s_, style_, provider_, SIGNED, BITS,       \
                                          value) == corlib::ParseStatus::Ok;                                           \
        *result_ = ok ? static_cast<CTYPE>(value) : 0;                                                                 \
        return ok;                                                                                                     \
    }                                                                                                                  \
    bool System_##NAME##_TryParse_String_##NAME##Ref(ManagedString* s_, CTYPE* result_, const ZentuMethod*)            \
    {                                                                                                                  \
        int64_t value = 0;                                                                                             \
        const bool ok =                                                                                                \
            s_ && ReadInteger(s_, corlib::kStyleInteger, nullptr, SIGNED, BITS, value) == corlib::ParseStatus::Ok;     \
        *result_ = ok ? static_cast<CTYPE>(value) : 0;                                                                 \
        return ok;                                                                                                     \
    }

ZENTU_INTEGER_PARSE(Int32, int32_t, true, 32, "Value was either too large or too small for an Int32.")
ZENTU_INTEGER_PARSE(Int64, int64_t, true, 64, "Value was either too large or too small for an Int64.")

#undef ZENTU_INTEGER_PARSE

// Reals read NumberStyles.Float with group separators by default.
#define ZENTU_REAL_PARSE(NAME, CTYPE, SINGLE)                                                                          \
    CTYPE System_##NAME##_Parse_String(ManagedString* s_, const ZentuMethod*)                                          \
    {                                                                                                                  \
        return static_cast<CTYPE>(RealOrRaise(s_, kRealStyles, nullptr, SINGLE));                                      \
    }                                                                                                                  \
    CTYPE System_##NAME##_Parse_String_System_IFormatProvider(ManagedString* s_, zentu::vm::ManagedObject* provider_,  \
                                                              const ZentuMethod*)                                      \
    {                                                                                                                  \
        return static_cast<CTYPE>(RealOrRaise(s_, kRealStyles, provider_, SINGLE));  \
    }                                                                                                                  \
    CTYPE System_##NAME##_Parse_String_System_Globalization_NumberStyles(ManagedString* s_, int32_t style_,            \
                                                                         const ZentuMethod*)                           \
    {                                                                                                                  \
        return static_cast<CTYPE>(RealOrRaise(s_, style_, nullptr, SINGLE));                                           \
    }                                                                                                                  \
    CTYPE System_##NAME##_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(                       \
        ManagedString* s_, int32_t style_, zentu::vm::ManagedObject* provider_, const ZentuMethod*)                    \
    {                                                                                                                  \
        return static_cast<CTYPE>(RealOrRaise(s_, style_, provider_, SINGLE));       \
    }                                                                                                                  \
    bool System_##NAME##_TryParse_String_System_Globalization_NumberStyles_System_IFormatProvider_##NAME##Ref(        \
        ManagedString* s_, int32_t style_, zentu::vm::ManagedObject* provider_, CTYPE* result_, const ZentuMethod*)   \
    {                                                                                                                  \
        double value = 0;                                                                                              \
        const bool ok = s_ && ReadReal(s_, style_, provider_, SINGLE, value) ==      \
                                  corlib::ParseStatus::Ok;                                                             \
        *result_ = ok ? static_cast<CTYPE>(value) : 0;                                                                 \
        return ok;                                                                                                     \
    }                                                                                                                  \
    bool System_##NAME##_TryParse_String_##NAME##Ref(ManagedString* s_, CTYPE* result_, const ZentuMethod*)            \
    {                                                                                                                  \
        double value = 0;                                                                                              \
        const bool ok = s_ && ReadReal(s_, kRealStyles, nullptr, SINGLE, value) == corlib::ParseStatus::Ok;            \
        *result_ = ok ? static_cast<CTYPE>(value) : 0;                                                                 \
        return ok;                                                                                                     \
    }

ZENTU_REAL_PARSE(Single, float, true)
ZENTU_REAL_PARSE(Double, double, false)

#undef ZENTU_REAL_PARSE
