// System.Decimal over the runtime's decimal arithmetic: construction, the operators, conversions, the
// invariant text form and its parse, equality and ordering.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "mscorlib.gen.h"
#include "libzentu/icalls/mscorlib/System/Decimal.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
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

constexpr uint32_t kSignBit = 0x80000000u;

DecimalValue ValueOf(const Dec& d)
{
    DecimalValue v;
    v.flags = d.flags;
    v.hi32 = d.hi;
    v.lo32 = d.lo;
    v.mid32 = d.mid;
    return v;
}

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
    if (code == zentu::icalls::kDecimalOverflow)
        RaiseOverflow("Value was either too large or too small for a Decimal.");
    if (code == zentu::icalls::kDecimalDivideByZero)
        corlib::Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "DivideByZeroException",
                                                               "Attempted to divide by zero."));
}

Dec FromInt64(int64_t value)
{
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
    std::u16string units(digits.begin(), digits.end());
    // The arithmetic reads the integer part's digits in full: "1" with the point 21 places on is 1e20.
    if (point > static_cast<int32_t>(units.size()) && point <= 40)
        units.append(static_cast<size_t>(point) - units.size(), u'0');
    DecimalValue v;
    Check(Native::FromDigits(&v, units.c_str(), static_cast<int32_t>(units.size()), point, negative ? 1 : 0));
    return Of(v);
}

int32_t CompareValues(const Dec& a, const Dec& b)
{
    const DecimalValue x = ValueOf(a), y = ValueOf(b);
    return Native::Compare(&x, &y);
}

Dec Truncated(const Dec& d, bool floor)
{
    DecimalValue v = ValueOf(d);
    Native::FloorOrTruncate(&v, floor);
    return Of(v);
}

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
    if (!std::isfinite(value_) || std::fabs(value_) >= 7.9228162514264338e28)
        RaiseOverflow("Value was either too large or too small for a Decimal.");
    if (value_ == 0)
    {
        *self = Dec{};
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value_));
    std::string digits;
    const char* c = text;
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            digits += *c;
    const int exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    *self = FromDigitText(digits, exponent + 1, value_ < 0);
}

void System_Decimal_ctor_Int32_Int32_Int32_Boolean_Byte(Dec* self, int32_t lo_, int32_t mid_, int32_t hi_,
                                                        bool isNegative_, uint8_t scale_, const ZentuMethod*)
{
    if (scale_ > 28)
        corlib::RaiseOutOfRange("scale", "Decimal's scale value must be between 0 and 28, inclusive.");
    self->lo = static_cast<uint32_t>(lo_);
    self->mid = static_cast<uint32_t>(mid_);
    self->hi = static_cast<uint32_t>(hi_);
    self->flags = (static_cast<uint32_t>(scale_) << 16) | (isNegative_ ? kSignBit : 0);
}

Dec System_Decimal_Add_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
    DecimalValue a = ValueOf(d1_);
    const DecimalValue b = ValueOf(d2_);
    Check(Native::Add(&a, &b));
    return Of(a);
}
Dec System_Decimal_Subtract_System_Decimal_System_Decimal(Dec d1_, Dec d2_, const ZentuMethod*)
{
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
    DecimalValue result;
    const DecimalValue a = ValueOf(d1_), b = ValueOf(d2_);
    Check(Native::Divide(&result, &a, &b));
    return Of(result);
}
Dec System_Decimal_Negate_System_Decimal(Dec d_, const ZentuMethod*)
{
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
    const uint32_t parts[4] = {d_.lo, d_.mid, d_.hi, d_.flags};
    std::memcpy(zentu::vm::ZentuArrayGetElementAddress(bits, 4, 0), parts, sizeof parts);
    return bits;
}

// The digits of the magnitude with the point placed by the scale, every stored digit kept ("1.50"); a
// zero is never signed.
ManagedString* System_Decimal_ToString(Dec* self, const ZentuMethod*)
{
    unsigned __int128 magnitude =
        (static_cast<unsigned __int128>(self->hi) << 64) | (static_cast<unsigned __int128>(self->mid) << 32) | self->lo;
    const int scale = static_cast<int>((self->flags >> 16) & 0xFF);
    std::string digits;
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (static_cast<int>(digits.size()) <= scale)
        digits.insert(0, static_cast<size_t>(scale + 1 - static_cast<int>(digits.size())), '0');
    if (scale > 0)
        digits.insert(digits.size() - static_cast<size_t>(scale), ".");
    const bool zero = self->hi == 0 && self->mid == 0 && self->lo == 0;
    if ((self->flags & kSignBit) && !zero)
        digits.insert(0, "-");
    return zentu::vm::ZentuStringNewUtf8(digits.data(), static_cast<int32_t>(digits.size()));
}

// The invariant number form: blanks around, a leading sign, digits with "," group separators before an
// optional "." and more digits. Past 29 significant digits the value rounds; a larger magnitude raises
// OverflowException.
Dec System_Decimal_Parse_String(ManagedString* s_, const ZentuMethod*)
{
    if (!s_)
        corlib::RaiseArgumentNull("s");
    const char16_t* c = s_->chars;
    const char16_t* end = c + s_->length;
    auto blank = [](char16_t u) { return u == u' ' || (u >= u'\t' && u <= u'\r'); };
    while (c < end && blank(*c))
        ++c;
    while (end > c && blank(end[-1]))
        --end;
    bool negative = false;
    if (c < end && (*c == u'-' || *c == u'+'))
        negative = *c++ == u'-';
    std::string digits;
    int32_t point = -1;
    bool groupsAllowed = true;
    for (; c < end; ++c)
    {
        if (*c >= u'0' && *c <= u'9')
            digits += static_cast<char>(*c);
        else if (*c == u',' && groupsAllowed && !digits.empty())
            continue;
        else if (*c == u'.' && point < 0)
        {
            point = static_cast<int32_t>(digits.size());
            groupsAllowed = false;
        }
        else
            break;
    }
    if (c != end || digits.empty())
        corlib::Raise(zentu::vm::ZentuExceptionNewFormat("Input string was not in a correct format."));
    return FromDigitText(digits, point < 0 ? static_cast<int32_t>(digits.size()) : point, negative);
}

bool System_Decimal_Equals_Object(Dec* self, ManagedObject* value_, const ZentuMethod*)
{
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
    return static_cast<int32_t>(bits) ^ static_cast<int32_t>(bits >> 32);
}
int32_t System_Decimal_CompareTo_Object(Dec* self, ManagedObject* value_, const ZentuMethod*)
{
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
