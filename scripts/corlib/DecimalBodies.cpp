// System.Decimal over the runtime's decimal arithmetic: construction, the operators, conversions, the
// text forms and parsing in a culture, equality and ordering.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "mscorlib.Decimal.gen.h"
#include "libzentu/icalls/mscorlib/System/Decimal.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "scripts/corlib/CultureNumbers.h"
#include "scripts/corlib/Raising.h"

using zentu::icalls::DecimalValue;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using Dec = System_Decimal_t;
using Native = zentu::icalls::Decimal;

namespace
{

// Converts between the managed decimal struct and the runtime's DecimalValue, so that arithmetic,
// rounding and comparison run in the native functions while this code handles argument checks,
// exceptions and text. Operators copy their operands with ValueOf, call the native routine, pass
// its result code to Check and copy the answer back with Of. Formatting goes through DigitsOf and
// Text, parsing through Read, which ReadOrRaise wraps with exceptions and TryParse with a bool. A
// value is a 96-bit integer in hi, mid and lo, with flags holding the scale in bits 16 to 23 and
// the sign in bit 31, the bit named here.
constexpr uint32_t kSignBit = 0x80000000u;

// Copies field by field because the two structs name their parts differently. The flags word goes
// over unchanged, so scale and sign need no translation.
DecimalValue ValueOf(const Dec& d)
{
    DecimalValue v;
    v.flags = d.flags;
    v.hi32 = d.hi;
    v.lo32 = d.lo;
    v.mid32 = d.mid;
    return v;
}

// Reverse of ValueOf. Callers run Check on the native result code first, so a failed operation
// raises before its output is copied.
Dec Of(const DecimalValue& v)
{
    Dec d{};
    d.flags = v.flags;
    d.hi = v.hi32;
    d.lo = v.lo32;
    d.mid = v.mid32;
    return d;
}

[[noreturn]] void RaiseOverflow(const char* message) { corlib::Raise(zentu::vm::ZentuExceptionNewOverflow(message)); }

// Turns the arithmetic's result code into the class library's exception.
void Check(int32_t code)
{
    // Codes other than these two return normally, so the caller goes on to use the native result.
    if (code == zentu::icalls::kDecimalOverflow)
        RaiseOverflow("Value was either too large or too small for a Decimal.");
    if (code == zentu::icalls::kDecimalDivideByZero)
        corlib::Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "DivideByZeroException",
                                                               "Attempted to divide by zero."));
}

// The result has scale 0 and hi stays zero, since a 64-bit magnitude fits in lo and mid. For -5
// that gives lo 5, mid 0 and the sign bit in flags.
Dec FromInt64(int64_t value)
{
    // Negating in unsigned arithmetic keeps INT64_MIN defined: its magnitude 2^63 has no int64_t
    // form, but 0 - 0x8000000000000000 wraps to exactly that value.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    Dec d{};
    d.flags = value < 0 ? kSignBit : 0;
    d.lo = static_cast<uint32_t>(magnitude);
    d.mid = static_cast<uint32_t>(magnitude >> 32);
    return d;
}

// Digits (ASCII), the count before the point and the sign through the runtime's rounding parse.
Dec FromDigitText(const std::string& digits, int32_t point, bool negative)
{
    // The digits are ASCII, so widening each char to a UTF-16 unit gives the same character.
    std::u16string units(digits.begin(), digits.end());
    // The arithmetic reads the integer part's digits in full: "1" with the point 21 places on is 1e20.
    if (point > static_cast<int32_t>(units.size()) && point <= 40)
        units.append(static_cast<size_t>(point) - units.size(), u'0');
    DecimalValue v;
    // A point of 1 with the digits "15" means 1.5, and a point of 0 with "1" means 0.1. Overflow
    // raises here, before v is read.
    Check(Native::FromDigits(&v, units.c_str(), static_cast<int32_t>(units.size()), point, negative ? 1 : 0));
    return Of(v);
}

// Returns the native ordering: negative, zero or positive. Equality, the relational operators and
// CompareTo all go through here, so they can't disagree with one another.
int32_t CompareValues(const Dec& a, const Dec& b)
{
    const DecimalValue x = ValueOf(a), y = ValueOf(b);
    return Native::Compare(&x, &y);
}

// With floor set the value rounds toward negative infinity, otherwise toward zero: -1.5 becomes -2
// or -1. The native call changes v in place, which is a copy, so d keeps its value.
Dec Truncated(const Dec& d, bool floor)
{
    DecimalValue v = ValueOf(d);
    Native::FloorOrTruncate(&v, floor);
    return Of(v);
}

// Drops the fraction before converting, so 2.9 gives 2 and -2.9 gives -2. The message comes from
// the caller because ToInt32 also uses this and must name its own type in the exception.
int64_t ToInt64Checked(const Dec& d, const char* message)
{
    const DecimalValue v = ValueOf(Truncated(d, false));
    int64_t result = 0;
    if (Native::ToInt64(&v, &result) != zentu::icalls::kDecimalSuccess)
        RaiseOverflow(message);
    return result;
}

} // namespace

void System_Decimal_ctor_Int32(Dec* self, int32_t value_, const ZentuMethod*) { *self = FromInt64(value_); }
void System_Decimal_ctor_Int64(Dec* self, int64_t value_, const ZentuMethod*) { *self = FromInt64(value_); }

// Fifteen significant digits of the double, trailing zeros dropped, as the class library converts.
void System_Decimal_ctor_Double(Dec* self, double value_, const ZentuMethod*)
{
    // NaN and the infinities leave through this exit too. The bound is the double nearest to the
    // largest decimal, 79228162514264337593543950335, and is itself refused.
    if (!std::isfinite(value_) || std::fabs(value_) >= 7.9228162514264338e28)
        RaiseOverflow("Value was either too large or too small for a Decimal.");
    // Negative zero compares equal to 0 as well, so it becomes a plain zero without the sign bit.
    if (value_ == 0)
    {
        *self = Dec{};
        return;
    }
    // Precision 14 in scientific form means one digit before the point and fourteen after, fifteen
    // in all. The length passed to to_chars is one short of the buffer to leave room for the
    // terminator, as to_chars writes none.
    char text[32];
    *std::to_chars(text, text + sizeof text - 1, std::fabs(value_), std::chars_format::scientific, 14).ptr = '\0';
    std::string digits;
    const char* c = text;
    // Collects the mantissa digits and skips the point, stopping at the exponent mark. For 1.5 the
    // text is "1.50000000000000e+00" and digits becomes "150000000000000".
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            digits += *c;
    // Scientific form has one digit before the point, so the point position passed on below is the
    // exponent plus one. 0.1 has exponent -1 and point 0; 1500 has exponent 3 and point 4.
    const int exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    // Without this the trailing zeros would count as written places, and 1.5 would carry a scale
    // of 14. The size test keeps at least one digit.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    *self = FromDigitText(digits, exponent + 1, value_ < 0);
}

void System_Decimal_ctor_Int32_Int32_Int32_Boolean_Byte(Dec* self, int32_t lo_, int32_t mid_, int32_t hi_,
                                                        bool isNegative_, uint8_t scale_, const ZentuMethod*)
{
    // Checked before the first write, so a refused scale leaves *self untouched.
    if (scale_ > 28)
        corlib::RaiseOutOfRange("scale", "Decimal's scale value must be between 0 and 28, inclusive.");
    self->lo = static_cast<uint32_t>(lo_);
    self->mid = static_cast<uint32_t>(mid_);
    self->hi = static_cast<uint32_t>(hi_);
    // A scale of 2 with isNegative_ set gives 0x80020000. The three integer parts are stored as
    // raw bits, so a negative lo_ stands for a large unsigned word.
    self->flags = (static_cast<uint32_t>(scale_) << 16) | (isNegative_ ? kSignBit : 0);
}

Dec System_Decimal_Add_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    // The native Add writes its sum over the first operand, so a has to be a mutable copy while b
    // can stay const.
    DecimalValue a = ValueOf(d1_);
    const DecimalValue b = ValueOf(d2_);
    Check(Native::Add(&a, &b));
    return Of(a);
}
Dec System_Decimal_Subtract_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    // a - b is computed as a + (-b). The operand came by value, so flipping its sign does not
    // reach the caller.
    d2_.flags ^= kSignBit;
    return Call_System_Decimal_Add_System_Decimal_System_Decimal(d1_, d2_);
}
Dec System_Decimal_Multiply_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    DecimalValue a = ValueOf(d1_);
    const DecimalValue b = ValueOf(d2_);
    Check(Native::Multiply(&a, &b));
    return Of(a);
}
Dec System_Decimal_Divide_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    // Unlike Add and Multiply, division has a separate output. A zero divisor is reported by the
    // result code, which Check turns into DivideByZeroException before result is read.
    DecimalValue result;
    const DecimalValue a = ValueOf(d1_), b = ValueOf(d2_);
    Check(Native::Divide(&result, &a, &b));
    return Of(result);
}
Dec System_Decimal_Negate_System_Decimal(Dec d_, const ZentuMethod*)
{
    // Flips the sign of zero too. The comparisons and the hash code work by value, and DigitsOf
    // leaves out a zero's sign.
    d_.flags ^= kSignBit;
    return d_;
}
Dec System_Decimal_Floor_System_Decimal(Dec d_, const ZentuMethod*) { return Truncated(d_, true); }
Dec System_Decimal_Truncate_System_Decimal(Dec d_, const ZentuMethod*) { return Truncated(d_, false); }
int32_t System_Decimal_Compare_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return CompareValues(d1_, d2_);
}

Dec System_Decimal_op_Addition_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return Call_System_Decimal_Add_System_Decimal_System_Decimal(d1_, d2_);
}
Dec System_Decimal_op_Subtraction_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return Call_System_Decimal_Subtract_System_Decimal_System_Decimal(d1_, d2_);
}
Dec System_Decimal_op_Multiply_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return Call_System_Decimal_Multiply_System_Decimal_System_Decimal(d1_, d2_);
}
Dec System_Decimal_op_Division_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return Call_System_Decimal_Divide_System_Decimal_System_Decimal(d1_, d2_);
}
Dec System_Decimal_op_UnaryNegation_System_Decimal(Dec d_, const ZentuMethod*)
{
    d_.flags ^= kSignBit;
    return d_;
}
bool System_Decimal_op_Equality_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    // Compares values, not fields: 1.5 and 1.50 hold different integers and scales yet are equal.
    return CompareValues(d1_, d2_) == 0;
}
bool System_Decimal_op_Inequality_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return CompareValues(d1_, d2_) != 0;
}
bool System_Decimal_op_LessThan_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return CompareValues(d1_, d2_) < 0;
}
bool System_Decimal_op_GreaterThan_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return CompareValues(d1_, d2_) > 0;
}
bool System_Decimal_op_LessThanOrEqual_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return CompareValues(d1_, d2_) <= 0;
}
bool System_Decimal_op_GreaterThanOrEqual_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    return CompareValues(d1_, d2_) >= 0;
}
Dec System_Decimal_op_Implicit_Int32(int32_t value_, const ZentuMethod*) { return FromInt64(value_); }
Dec System_Decimal_op_Implicit_Int64(int64_t value_, const ZentuMethod*) { return FromInt64(value_); }

double System_Decimal_ToDouble_System_Decimal(Dec d_, const ZentuMethod*)
{
    const DecimalValue v = ValueOf(d_);
    return Native::ToDouble(&v);
}
// Both drop the fraction (toward zero) first.
int32_t System_Decimal_ToInt32_System_Decimal(Dec d_, const ZentuMethod*)
{
    // Takes two range checks. 3000000000 fits in an int64_t and is refused by the test below,
    // while 1e20 already fails in ToInt64Checked. As the fraction goes first, 2147483647.9 is
    // accepted and gives 2147483647.
    const int64_t value = ToInt64Checked(d_, "Value was either too large or too small for an Int32.");
    if (value < INT32_MIN || value > INT32_MAX)
        RaiseOverflow("Value was either too large or too small for an Int32.");
    return static_cast<int32_t>(value);
}
int64_t System_Decimal_ToInt64_System_Decimal(Dec d_, const ZentuMethod*)
{
    return ToInt64Checked(d_, "Value was either too large or too small for an Int64.");
}

ManagedArray* System_Decimal_GetBits_System_Decimal(Dec d_, const ZentuMethod*)
{
    ManagedArray* bits =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), 4);
    // The order is lo, mid, hi, flags, so the first three match the constructor's parameters. 1.50
    // gives 150, 0, 0 and 0x00020000.
    const uint32_t parts[4] = {d_.lo, d_.mid, d_.hi, d_.flags};
    std::memcpy(zentu::vm::ZentuArrayGetElementAddress(bits, 4, 0), parts, sizeof parts);
    return bits;
}

namespace
{

// The decimal digit form of a decimal's value (no trailing zeros), and its stored scale.
corlib::DecimalNumber DigitsOf(const Dec& d, int32_t& storedScale)
{
    // Joins the three words into one 96-bit integer, with hi at bit 64 and mid at bit 32. The
    // casts come before the shifts because the fields are 32 bits wide.
    unsigned __int128 magnitude =
        (static_cast<unsigned __int128>(d.hi) << 64) | (static_cast<unsigned __int128>(d.mid) << 32) | d.lo;
    storedScale = static_cast<int32_t>((d.flags >> 16) & 0xFF);
    corlib::DecimalNumber number;
    // Zero returns with no digits and before the sign is copied, so a negated zero isn't shown as
    // negative. storedScale is already set, which lets the formatter still show the places of
    // 0.00.
    if (magnitude == 0)
        return number;
    std::string digits;
    while (magnitude != 0)
    {
        // Division yields the lowest digit first, so digits are inserted at the front.
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    }
    // Number of digits before the point, taken before the zeros are trimmed. 1.50 is 150 with
    // stored scale 2: three digits less two gives 1, and the digits then shrink to "15". 0.05
    // gives 1 - 2 = -1.
    number.scale = static_cast<int32_t>(digits.size()) - storedScale;
    // Ends without an empty check because a non-zero magnitude has a non-zero leading digit.
    while (digits.back() == '0')
        digits.pop_back();
    number.digits = digits;
    number.negative = (d.flags & kSignBit) != 0;
    return number;
}

ManagedString* Text(const Dec& d, ManagedString* format, ManagedObject* provider)
{
    System_Globalization_NumberFormatInfo_t* info = corlib::NumberFormatOf(provider);
    int32_t storedScale = 0;
    const corlib::DecimalNumber number = DigitsOf(d, storedScale);
    // A null format is passed as a null pointer with length 0. The stored scale goes along
    // separately because the trimmed digits no longer tell 1.5 from 1.50.
    const std::u16string text = corlib::FormatDecimalText(number, storedScale, format ? format->chars : nullptr,
                                                          format ? format->length : 0, corlib::SymbolsOf(info));
    return zentu::vm::ZentuStringNewUtf16(text.data(), static_cast<int32_t>(text.size()));
}

// The value of a text under the styles in a provider's culture: past 29 significant digits it rounds, a
// larger magnitude is an overflow.
corlib::ParseStatus Read(ManagedString* s, int32_t styles, ManagedObject* provider, Dec& result)
{
    corlib::CheckNumberStyles(styles);
    System_Globalization_NumberFormatInfo_t* info = corlib::NumberFormatOf(provider);
    corlib::ParsedNumber parsed;
    corlib::ParseStatus status = corlib::ParseNumberText(s->chars, s->length, styles, corlib::SymbolsOf(info), parsed);
    if (status != corlib::ParseStatus::Ok)
        return status;
    // Hexadecimal input has no decimal reading and counts as a format error.
    if (parsed.hex)
        return corlib::ParseStatus::Format;
    const corlib::DecimalNumber& n = parsed.number;
    // More than 29 digits before the point means at least 1e29, above the largest decimal. Zero
    // has no digits here, so a large exponent on it isn't an overflow.
    if (n.scale > 29 && !n.digits.empty())
        return corlib::ParseStatus::Overflow;
    // The digits as written keep the scale ("1.50", "0.000"); the exponent moves the point.
    std::string digits = parsed.writtenDigits;
    int32_t point = parsed.writtenPoint;
    // A negative point means zeros between the point and the first digit. Digits "5" with point -3
    // become "0005" with point 0, that is 0.0005.
    if (point < 0)
    {
        if (point < -60)
            point = -60; // far below the smallest place a decimal keeps
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    // Pads the integer part, so "12" with point 4 becomes "1200". After this the digits reach at
    // least as far as the point, which the subtraction for a zero's places relies on.
    if (point > static_cast<int32_t>(digits.size()))
        digits.append(static_cast<size_t>(point) - digits.size(), '0');
    // At most 28 places after the point: the rest rounds to nearest, a tie to the even digit.
    const size_t keep = static_cast<size_t>(point) + 28;
    if (digits.size() > keep)
    {
        const char next = digits[keep];
        bool up = next > '5';
        if (next == '5')
        {
            // An exact tie goes to the even neighbour. 1.5e-28 has the kept digit 1, which is odd,
            // and becomes 2e-28, while 5e-29 has the kept digit 0 and becomes zero. A non-zero
            // digit after the 5 means more than half and rounds up.
            up = digits.find_first_not_of('0', keep + 1) != std::string::npos ||
                 (keep > 0 && ((digits[keep - 1] - '0') & 1) != 0);
        }
        digits.resize(keep);
        if (up)
        {
            size_t i = keep;
            // Carries through trailing nines, turning each into 0, until a digit can be raised.
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0)
            {
                // Every kept digit was 9, so the number gains a leading digit and the point moves
                // with it: 0.999... with 29 nines becomes 1 followed by 28 zero places.
                digits.insert(digits.begin(), '1');
                ++point;
            }
            else
                ++digits[i - 1];
        }
    }
    // Tested after rounding, so a value too small for 28 places also ends up here as zero with
    // scale 28.
    if (digits.find_first_not_of('0') == std::string::npos)
    {
        // Zero keeps the places written ("0.000").
        Dec zero{};
        const size_t places = digits.size() - static_cast<size_t>(point);
        // "0.000" has four digits and point 1, so three places and flags 0x00030000. A minus sign
        // in the text is dropped.
        zero.flags = static_cast<uint32_t>(places < 28 ? places : 28) << 16;
        result = zero;
        return corlib::ParseStatus::Ok;
    }
    std::u16string units(digits.begin(), digits.end());
    DecimalValue v;
    // Values with 29 integer digits can still exceed 96 bits, which the native parse reports.
    // result is written only on success.
    if (Native::FromDigits(&v, units.c_str(), static_cast<int32_t>(units.size()), point, n.negative ? 1 : 0) != 0)
        return corlib::ParseStatus::Overflow;
    result = Of(v);
    return corlib::ParseStatus::Ok;
}

Dec ReadOrRaise(ManagedString* s, int32_t styles, ManagedObject* provider)
{
    // Must come before Read, which dereferences s at once.
    if (!s)
        corlib::RaiseArgumentNull("s");
    Dec result{};
    switch (Read(s, styles, provider, result))
    {
    case corlib::ParseStatus::Ok:
        return result;
    case corlib::ParseStatus::Format:
        corlib::Raise(zentu::vm::ZentuExceptionNewFormat(corlib::kBadNumber));
    case corlib::ParseStatus::Overflow:
        break;
    }
    // Reached through the Overflow case's break. RaiseOverflow is declared noreturn, so no return
    // value is needed here.
    RaiseOverflow("Value was either too large or too small for a Decimal.");
}

} // namespace

// Every stored digit with the point placed by the scale ("1.50") in the current culture; a zero is never
// signed.
ManagedString* System_Decimal_ToString(Dec* self, const ZentuMethod*) { return Text(*self, nullptr, nullptr); }
ManagedString* System_Decimal_ToString_String(Dec* self, ManagedString* format_, const ZentuMethod*)
{
    return Text(*self, format_, nullptr);
}
// The shorter overloads pass null for what they lack. A null provider means the current culture.
ManagedString* System_Decimal_ToString_System_IFormatProvider(Dec* self, zentu::vm::ManagedObject* provider_,
                                                              const ZentuMethod*)
{
    return Text(*self, nullptr, provider_);
}
ManagedString* System_Decimal_ToString_String_System_IFormatProvider(Dec* self, ManagedString* format_,
                                                                     zentu::vm::ManagedObject* provider_,
                                                                     const ZentuMethod*)
{
    return Text(*self, format_, provider_);
}

// NumberStyles.Number unless given: blanks around, a leading or trailing sign, group separators and the
// point.
Dec System_Decimal_Parse_String(ManagedString* s_, const ZentuMethod*)
{
    return ReadOrRaise(s_, corlib::kStyleNumber, nullptr);
}
Dec System_Decimal_Parse_String_System_IFormatProvider(ManagedString* s_, zentu::vm::ManagedObject* provider_,
                                                       const ZentuMethod*)
{
    return ReadOrRaise(s_, corlib::kStyleNumber, provider_);
}
Dec System_Decimal_Parse_String_System_Globalization_NumberStyles(ManagedString* s_, int32_t style_,
                                                                  const ZentuMethod*)
{
    return ReadOrRaise(s_, style_, nullptr);
}
Dec System_Decimal_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(
    ManagedString* s_, int32_t style_, zentu::vm::ManagedObject* provider_, const ZentuMethod*)
{
    return ReadOrRaise(s_, style_, provider_);
}
bool System_Decimal_TryParse_String_System_Globalization_NumberStyles_System_IFormatProvider_System_DecimalRef(
    ManagedString* s_, int32_t style_, zentu::vm::ManagedObject* provider_, Dec* result_, const ZentuMethod*)
{
    // Bad text and overflow give false and a zero result instead of an exception. A null string is
    // caught by the short circuit before Read, but the style check inside Read still runs for
    // other input, and what it raises goes to the caller.
    Dec value = FromInt64(0);
    const bool ok =
        s_ && Read(s_, style_, provider_, value) == corlib::ParseStatus::Ok;
    *result_ = ok ? value : FromInt64(0);
    return ok;
}

bool System_Decimal_Equals_Object(Dec* self, ManagedObject* value_, const ZentuMethod*)
{
    // The class must match exactly, so a boxed Int32 holding 5 isn't equal to the decimal 5. The
    // test also has to precede the unboxing cast.
    if (!value_ || value_->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Decimal))
        return false;
    return CompareValues(*self, *static_cast<Dec*>(zentu::vm::ZentuUnbox(value_))) == 0;
}
bool System_Decimal_Equals_System_Decimal(Dec* self, Dec value_, const ZentuMethod*)
{
    return CompareValues(*self, value_) == 0;
}
// Through the nearest double, so values that differ only in trailing zeros (1.5 and 1.50) hash alike.
int32_t System_Decimal_GetHashCode(Dec* self, const ZentuMethod*)
{
    const DecimalValue v = ValueOf(*self);
    double value = Native::ToDouble(&v);
    if (value == 0)
        value = 0; // -0 hashes as 0
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    // Folds the two halves of the double's bits. 1.5 is 0x3FF8000000000000, so the hash is
    // 0x3FF80000. Distinct decimals that round to the same double collide, which a hash permits.
    return static_cast<int32_t>(bits) ^ static_cast<int32_t>(bits >> 32);
}
int32_t System_Decimal_CompareTo_Object(Dec* self, ManagedObject* value_, const ZentuMethod*)
{
    // Any value sorts after null. An object of another class raises instead of being ordered.
    if (!value_)
        return 1;
    if (value_->klass != zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Decimal))
        corlib::RaiseArgument(nullptr, "Object must be of type Decimal.");
    return CompareValues(*self, *static_cast<Dec*>(zentu::vm::ZentuUnbox(value_)));
}
int32_t System_Decimal_CompareTo_System_Decimal(Dec* self, Dec value_, const ZentuMethod*)
{
    return CompareValues(*self, value_);
}
