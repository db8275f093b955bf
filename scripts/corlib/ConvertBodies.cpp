// System.Convert: Base64 text to bytes and back, and the primitive conversions with .NET's checks
// (real to integer rounds half to even; a value outside the target raises OverflowException).
#include <cmath>
#include <cstring>
#include <string>

#include "mscorlib.Runtime.gen.h"
#include "mscorlib.System.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace icall = zentu::icalls::mscorlib::System;

using corlib::Raise;
using corlib::RaiseOutOfRange;

namespace
{

// Narrowing an integer or rounding a real tests the range first and raises OverflowException with
// the target's name, so the cast that follows cannot lose the value. Text goes through the Parse
// method of the matching number type, and its result is narrowed afterwards where the target is
// smaller. Base64 encoding happens here, three bytes at a time through the table below, while
// decoding only has its arguments checked here before the runtime's Base64 code takes over. Null
// text converts to zero or false, but a null array or null Base64 text raises
// ArgumentNullException. No state is kept between calls.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The temporary string lives until the full expression ends, so the pointer from c_str stays valid
// while the exception is built.
[[noreturn]] void RaiseOverflow(const char* target)
{
    Raise(zentu::vm::ZentuExceptionNewOverflow(
        (std::string("Value was either too large or too small for ") + target + ".").c_str()));
}
// offset and length inside an array or text of total elements.
void CheckRange(int32_t offset, int32_t length, uint32_t total)
{
    if (offset < 0)
        RaiseOutOfRange("offset", "Value must be positive.");
    if (length < 0)
        RaiseOutOfRange("length", "Value must be positive.");
    // The sum is taken in 64 bits: offset 2147483647 with length 1 gives 2147483648 instead of
    // wrapping to a negative number that would pass. An offset equal to total is accepted together
    // with length 0.
    if (static_cast<int64_t>(offset) + length > total)
        RaiseOutOfRange("offset", "Offset and length must refer to a position in the string.");
}

// Rounds to the nearest integer, halves to even, as Convert does for reals; NaN and values outside
// [low - 0.5, high + 0.5) raise OverflowException.
int64_t RoundToEven(double value, double low, double high, const char* target)
{
    // Comparisons with NaN are false, so the negated form sends NaN to the exception too. For an
    // Int32, 2147483647.4 passes, while 2147483647.5 is refused because it would round to the even
    // 2147483648.
    if (!(value >= low - 0.5 && value < high + 0.5))
        RaiseOverflow(target);
    // 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    if (rounded < low || rounded > high)
        RaiseOverflow(target);
    return static_cast<int64_t>(rounded);
}

// Works on 64-bit values so that Int32 and Int64 sources both fit. Both bounds are allowed values,
// and the caller can narrow the result to the target type without changing it.
int64_t Checked(int64_t value, int64_t low, int64_t high, const char* target)
{
    if (value < low || value > high)
        RaiseOverflow(target);
    return value;
}

bool IsTrimmed(char16_t c) { return c == 0 || c == ' ' || (c >= '\t' && c <= '\r') || c == 0xa0 || c == 0x85; }

// Only A to Z of the text are folded, so word has to be given in lower case: the text "TRUE"
// matches "true".
bool EqualsIgnoringCase(const char16_t* text, int32_t length, const char* word)
{
    // Equal lengths are required before the loop, which keeps word[i] inside the word.
    if (static_cast<size_t>(length) != std::strlen(word))
        return false;
    for (int32_t i = 0; i < length; ++i)
    {
        char16_t c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char16_t>(c - 'A' + 'a');
        if (c != static_cast<unsigned char>(word[i]))
            return false;
    }
    return true;
}

} // namespace

ManagedString* System_Convert_ToBase64String_ByteArray(ManagedArray* inArray_, const ZentuMethod*)
{
    if (!inArray_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("inArray"));
    return Call_System_Convert_ToBase64String_ByteArray_Int32_Int32(
        inArray_, 0, static_cast<int32_t>(zentu::vm::ZentuArrayGetLength(inArray_)));
}

ManagedString* System_Convert_ToBase64String_ByteArray_Int32_Int32(ManagedArray* inArray_, int32_t offset_,
                                                                   int32_t length_, const ZentuMethod*)
{
    if (!inArray_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("inArray"));
    CheckRange(offset_, length_, zentu::vm::ZentuArrayGetLength(inArray_));
    // Each started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    // The 64-bit product lets the next test see the overflow: 1610612734 bytes would need
    // 2147483648 characters and are refused.
    const int64_t outLength = (static_cast<int64_t>(length_) + 2) / 3 * 4;
    if (outLength > INT32_MAX)
        Raise(zentu::vm::ZentuExceptionNewArgument(nullptr, "The array is too long to encode."));
    ManagedString* result = zentu::vm::ZentuStringNewSize(static_cast<int32_t>(outLength));
    const auto* bytes = static_cast<const uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(inArray_, 1, offset_));
    char16_t* out = result->chars;
    int32_t i = 0;
    for (; i + 3 <= length_; i += 3)
    {
        // Three bytes form one 24-bit number that is cut into four 6-bit indexes. The bytes 4D 61
        // 6E give 19, 22, 5 and 46, which is "TWFu".
        const uint32_t group =
            static_cast<uint32_t>(bytes[i]) << 16 | static_cast<uint32_t>(bytes[i + 1]) << 8 | bytes[i + 2];
        *out++ = kAlphabet[group >> 18];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    if (i < length_)
    {
        // One or two bytes remain. The missing ones count as zero bits and '=' fills the group up
        // to four characters: 4D alone gives "TQ==", and 4D 61 gives "TWE=".
        const bool two = i + 1 < length_;
        const uint32_t group =
            static_cast<uint32_t>(bytes[i]) << 16 | (two ? static_cast<uint32_t>(bytes[i + 1]) << 8 : 0);
        *out++ = kAlphabet[group >> 18];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = two ? kAlphabet[(group >> 6) & 63] : u'=';
        *out++ = u'=';
    }
    return result;
}

ManagedArray* System_Convert_FromBase64String_String(ManagedString* s_, const ZentuMethod*)
{
    if (!s_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("s"));
    return icall::Base64::DecodeString(s_, true);
}

ManagedArray* System_Convert_FromBase64CharArray_CharArray_Int32_Int32(ManagedArray* inArray_, int32_t offset_,
                                                                       int32_t length_, const ZentuMethod*)
{
    if (!inArray_)
        Raise(zentu::vm::ZentuExceptionNewArgumentNull("inArray"));
    CheckRange(offset_, length_, zentu::vm::ZentuArrayGetLength(inArray_));
    return icall::Base64::Decode(
        static_cast<const char16_t*>(zentu::vm::ZentuArrayGetElementAddress(inArray_, sizeof(char16_t), offset_)),
        length_, true);
}

// "True" or "False" in any case, white space and NUL characters around it; null is false.
bool System_Convert_ToBoolean_String(ManagedString* value_, const ZentuMethod*)
{
    if (!value_)
        return false;
    int32_t first = 0;
    int32_t end = value_->length;
    // Neither loop passes the other's position, so text made only of trimmed characters ends as an
    // empty range. That matches neither word and raises FormatException.
    while (first < end && IsTrimmed(value_->chars[first]))
        ++first;
    while (end > first && IsTrimmed(value_->chars[end - 1]))
        --end;
    if (EqualsIgnoringCase(value_->chars + first, end - first, "true"))
        return true;
    if (EqualsIgnoringCase(value_->chars + first, end - first, "false"))
        return false;
    Raise(zentu::vm::ZentuExceptionNewFormat("String was not recognized as a valid Boolean."));
}

bool System_Convert_ToBoolean_Int32(int32_t value_, const ZentuMethod*) { return value_ != 0; }
// NaN differs from zero and so converts to true; negative zero converts to false.
bool System_Convert_ToBoolean_Double(double value_, const ZentuMethod*) { return value_ != 0; }

uint8_t System_Convert_ToByte_Int32(int32_t value_, const ZentuMethod*)
{
    return static_cast<uint8_t>(Checked(value_, 0, 255, "an unsigned byte"));
}

uint8_t System_Convert_ToByte_String(ManagedString* value_, const ZentuMethod*)
{
    if (!value_)
        return 0;
    // Parse runs first, so text that is not an integer fails there, while "300" parses and is then
    // refused by the range check.
    return static_cast<uint8_t>(Checked(Call_System_Int32_Parse_String(value_), 0, 255, "an unsigned byte"));
}

char16_t System_Convert_ToChar_Int32(int32_t value_, const ZentuMethod*)
{
    return static_cast<char16_t>(Checked(value_, 0, 0xffff, "a character"));
}

int16_t System_Convert_ToInt16_Int32(int32_t value_, const ZentuMethod*)
{
    return static_cast<int16_t>(Checked(value_, INT16_MIN, INT16_MAX, "an Int16"));
}

int32_t System_Convert_ToInt32_String(ManagedString* value_, const ZentuMethod*)
{
    return value_ ? Call_System_Int32_Parse_String(value_) : 0;
}

int32_t System_Convert_ToInt32_Double(double value_, const ZentuMethod*)
{
    return static_cast<int32_t>(RoundToEven(value_, INT32_MIN, INT32_MAX, "an Int32"));
}

int32_t System_Convert_ToInt32_Single(float value_, const ZentuMethod*)
{
    // A double holds every float exactly, so the rounding and the range check see the same number
    // the caller passed.
    return Call_System_Convert_ToInt32_Double(static_cast<double>(value_));
}

int32_t System_Convert_ToInt32_Int64(int64_t value_, const ZentuMethod*)
{
    return static_cast<int32_t>(Checked(value_, INT32_MIN, INT32_MAX, "an Int32"));
}

int32_t System_Convert_ToInt32_Boolean(bool value_, const ZentuMethod*) { return value_ ? 1 : 0; }
// Gives the UTF-16 code unit, not a digit's value: '7' becomes 55.
int32_t System_Convert_ToInt32_Char(char16_t value_, const ZentuMethod*) { return value_; }

int64_t System_Convert_ToInt64_String(ManagedString* value_, const ZentuMethod*)
{
    return value_ ? Call_System_Int64_Parse_String(value_) : 0;
}

int64_t System_Convert_ToInt64_Double(double value_, const ZentuMethod*)
{
    // Doubles this large are whole numbers, so [-2^63, 2^63) is the whole range that rounds inside.
    if (!(value_ >= -9223372036854775808.0 && value_ < 9223372036854775808.0))
        RaiseOverflow("an Int64");
    return static_cast<int64_t>(std::nearbyint(value_));
}

int64_t System_Convert_ToInt64_Int32(int32_t value_, const ZentuMethod*) { return value_; }

// There is no range check, so a double too large for a float raises nothing here.
float System_Convert_ToSingle_Double(double value_, const ZentuMethod*) { return static_cast<float>(value_); }

double System_Convert_ToDouble_String(ManagedString* value_, const ZentuMethod*)
{
    return value_ ? Call_System_Double_Parse_String(value_) : 0.0;
}

double System_Convert_ToDouble_Int32(int32_t value_, const ZentuMethod*) { return value_; }
// Beyond 2^53 not every Int64 has its own double: 9007199254740993 becomes 9007199254740992.
double System_Convert_ToDouble_Int64(int64_t value_, const ZentuMethod*) { return static_cast<double>(value_); }
double System_Convert_ToDouble_Boolean(bool value_, const ZentuMethod*) { return value_ ? 1.0 : 0.0; }
