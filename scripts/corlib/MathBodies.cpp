// System.Math: the common members, in IEEE double and single arithmetic (no fused operations) over the
// C library, with the special values and exceptions the class library documents.
#include <cmath>
#include <cstdint>
#include <limits>

#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ZentuMethod;

namespace
{

[[noreturn]] void RaiseNegateMinimum()
{
    zentu::vm::ZentuRaiseException(
        zentu::vm::ZentuExceptionNewOverflow("Negating the minimum value of a twos complement number is invalid."));
}

[[noreturn]] void RaiseNotANumber()
{
    zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
        nullptr, "System", "ArithmeticException", "Function does not accept floating point Not-a-Number values."));
}

template <typename T>
T AbsInteger(T value)
{
    if (value == std::numeric_limits<T>::min())
        RaiseNegateMinimum();
    return value < 0 ? static_cast<T>(-value) : value;
}

template <typename T>
int32_t SignOf(T value)
{
    if constexpr (std::numeric_limits<T>::has_quiet_NaN)
    {
        if (std::isnan(value))
            RaiseNotANumber();
    }
    return (value > 0) - (value < 0);
}

// A NaN operand gives NaN (std::fmin/fmax would return the other operand); otherwise the second
// operand when the first does not win, so Max(0, -0) is -0 and Max(-0, 0) is 0.
template <typename T>
T MinOf(T val1, T val2)
{
    if constexpr (std::numeric_limits<T>::has_quiet_NaN)
    {
        if (std::isnan(val1) || std::isnan(val2))
            return std::numeric_limits<T>::quiet_NaN();
    }
    return val1 < val2 ? val1 : val2;
}
template <typename T>
T MaxOf(T val1, T val2)
{
    if constexpr (std::numeric_limits<T>::has_quiet_NaN)
    {
        if (std::isnan(val1) || std::isnan(val2))
            return std::numeric_limits<T>::quiet_NaN();
    }
    return val1 > val2 ? val1 : val2;
}

// Halfway values go to the even neighbour, whatever the current rounding mode.
double RoundToEven(double a)
{
    const double floor = std::floor(a);
    const double diff = a - floor;
    if (diff > 0.5)
        return floor + 1.0;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

template <typename T>
T DivRemOf(T a, T b, T* result)
{
    if (b == 0)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "DivideByZeroException", "Attempted to divide by zero."));
    // The quotient does not fit: the class library raises where the C++ division would be undefined.
    if (b == -1 && a == std::numeric_limits<T>::min())
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewOverflow("Arithmetic operation resulted in an overflow."));
    if (result)
        *result = a % b;
    return a / b;
}

} // namespace

int8_t System_Math_Abs_SByte(int8_t value_, const ZentuMethod*) { return AbsInteger(value_); }
int16_t System_Math_Abs_Int16(int16_t value_, const ZentuMethod*) { return AbsInteger(value_); }
int32_t System_Math_Abs_Int32(int32_t value_, const ZentuMethod*) { return AbsInteger(value_); }
int64_t System_Math_Abs_Int64(int64_t value_, const ZentuMethod*) { return AbsInteger(value_); }
float System_Math_Abs_Single(float value_, const ZentuMethod*) { return std::fabs(value_); }
double System_Math_Abs_Double(double value_, const ZentuMethod*) { return std::fabs(value_); }

uint8_t System_Math_Min_Byte_Byte(uint8_t val1_, uint8_t val2_, const ZentuMethod*) { return MinOf(val1_, val2_); }
int8_t System_Math_Min_SByte_SByte(int8_t val1_, int8_t val2_, const ZentuMethod*) { return MinOf(val1_, val2_); }
int16_t System_Math_Min_Int16_Int16(int16_t val1_, int16_t val2_, const ZentuMethod*) { return MinOf(val1_, val2_); }
uint16_t System_Math_Min_UInt16_UInt16(uint16_t val1_, uint16_t val2_, const ZentuMethod*)
{
    return MinOf(val1_, val2_);
}
int32_t System_Math_Min_Int32_Int32(int32_t val1_, int32_t val2_, const ZentuMethod*) { return MinOf(val1_, val2_); }
uint32_t System_Math_Min_UInt32_UInt32(uint32_t val1_, uint32_t val2_, const ZentuMethod*)
{
    return MinOf(val1_, val2_);
}
int64_t System_Math_Min_Int64_Int64(int64_t val1_, int64_t val2_, const ZentuMethod*) { return MinOf(val1_, val2_); }
uint64_t System_Math_Min_UInt64_UInt64(uint64_t val1_, uint64_t val2_, const ZentuMethod*)
{
    return MinOf(val1_, val2_);
}
float System_Math_Min_Single_Single(float val1_, float val2_, const ZentuMethod*) { return MinOf(val1_, val2_); }
double System_Math_Min_Double_Double(double val1_, double val2_, const ZentuMethod*) { return MinOf(val1_, val2_); }

uint8_t System_Math_Max_Byte_Byte(uint8_t val1_, uint8_t val2_, const ZentuMethod*) { return MaxOf(val1_, val2_); }
int8_t System_Math_Max_SByte_SByte(int8_t val1_, int8_t val2_, const ZentuMethod*) { return MaxOf(val1_, val2_); }
int16_t System_Math_Max_Int16_Int16(int16_t val1_, int16_t val2_, const ZentuMethod*) { return MaxOf(val1_, val2_); }
uint16_t System_Math_Max_UInt16_UInt16(uint16_t val1_, uint16_t val2_, const ZentuMethod*)
{
    return MaxOf(val1_, val2_);
}
int32_t System_Math_Max_Int32_Int32(int32_t val1_, int32_t val2_, const ZentuMethod*) { return MaxOf(val1_, val2_); }
uint32_t System_Math_Max_UInt32_UInt32(uint32_t val1_, uint32_t val2_, const ZentuMethod*)
{
    return MaxOf(val1_, val2_);
}
int64_t System_Math_Max_Int64_Int64(int64_t val1_, int64_t val2_, const ZentuMethod*) { return MaxOf(val1_, val2_); }
uint64_t System_Math_Max_UInt64_UInt64(uint64_t val1_, uint64_t val2_, const ZentuMethod*)
{
    return MaxOf(val1_, val2_);
}
float System_Math_Max_Single_Single(float val1_, float val2_, const ZentuMethod*) { return MaxOf(val1_, val2_); }
double System_Math_Max_Double_Double(double val1_, double val2_, const ZentuMethod*) { return MaxOf(val1_, val2_); }

int32_t System_Math_Sign_SByte(int8_t value_, const ZentuMethod*) { return SignOf(value_); }
int32_t System_Math_Sign_Int16(int16_t value_, const ZentuMethod*) { return SignOf(value_); }
int32_t System_Math_Sign_Int32(int32_t value_, const ZentuMethod*) { return SignOf(value_); }
int32_t System_Math_Sign_Int64(int64_t value_, const ZentuMethod*) { return SignOf(value_); }
int32_t System_Math_Sign_Single(float value_, const ZentuMethod*) { return SignOf(value_); }
int32_t System_Math_Sign_Double(double value_, const ZentuMethod*) { return SignOf(value_); }

double System_Math_Floor_Double(double d_, const ZentuMethod*) { return std::floor(d_); }
double System_Math_Ceiling_Double(double d_, const ZentuMethod*) { return std::ceil(d_); }
double System_Math_Truncate_Double(double d_, const ZentuMethod*) { return std::trunc(d_); }
double System_Math_Sqrt_Double(double d_, const ZentuMethod*) { return std::sqrt(d_); }
double System_Math_Pow_Double_Double(double x_, double y_, const ZentuMethod*) { return std::pow(x_, y_); }

double System_Math_Round_Double(double a_, const ZentuMethod*) { return RoundToEven(a_); }

// Scales by 10^digits, rounds halfway to even and scales back; values of 1e16 and above have no
// fraction digits and come back unchanged.
double System_Math_Round_Double_Int32(double value_, int32_t digits_, const ZentuMethod*)
{
    static const double kPower10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (digits_ < 0 || digits_ > 15)
    {
        zentu::vm::ManagedObject* exception = zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Rounding digits must be between 0 and 15, inclusive.");
        reinterpret_cast<System_ArgumentException_t*>(exception)->param_name =
            zentu::vm::ZentuStringNewFromCString("digits");
        zentu::vm::ZentuRaiseException(exception);
    }
    if (std::fabs(value_) >= 1e16)
        return value_;
    const double power = kPower10[digits_];
    return RoundToEven(value_ * power) / power;
}

double System_Math_Sin_Double(double a_, const ZentuMethod*) { return std::sin(a_); }
double System_Math_Cos_Double(double d_, const ZentuMethod*) { return std::cos(d_); }
double System_Math_Tan_Double(double a_, const ZentuMethod*) { return std::tan(a_); }
double System_Math_Asin_Double(double d_, const ZentuMethod*) { return std::asin(d_); }
double System_Math_Acos_Double(double d_, const ZentuMethod*) { return std::acos(d_); }
double System_Math_Atan_Double(double d_, const ZentuMethod*) { return std::atan(d_); }

// Both operands infinite give NaN, as the class library documents (the C library gives a multiple of pi/4).
double System_Math_Atan2_Double_Double(double y_, double x_, const ZentuMethod*)
{
    if (std::isinf(y_) && std::isinf(x_))
        return std::numeric_limits<double>::quiet_NaN();
    return std::atan2(y_, x_);
}

double System_Math_Sinh_Double(double value_, const ZentuMethod*) { return std::sinh(value_); }
double System_Math_Cosh_Double(double value_, const ZentuMethod*) { return std::cosh(value_); }
double System_Math_Tanh_Double(double value_, const ZentuMethod*) { return std::tanh(value_); }
double System_Math_Exp_Double(double d_, const ZentuMethod*) { return std::exp(d_); }
double System_Math_Log_Double(double d_, const ZentuMethod*) { return std::log(d_); }
double System_Math_Log10_Double(double d_, const ZentuMethod*) { return std::log10(d_); }

// Special cases first: NaN operands and base 1 give NaN, and so do bases 0 and +Infinity unless a is 1.
double System_Math_Log_Double_Double(double a_, double newBase_, const ZentuMethod*)
{
    if (std::isnan(a_))
        return a_;
    if (std::isnan(newBase_))
        return newBase_;
    if (newBase_ == 1.0)
        return std::numeric_limits<double>::quiet_NaN();
    if (a_ != 1.0 && (newBase_ == 0.0 || newBase_ == std::numeric_limits<double>::infinity()))
        return std::numeric_limits<double>::quiet_NaN();
    return std::log(a_) / std::log(newBase_);
}

// x - y * Q with Q the nearest integer to x / y, halfway to even; a zero result has x's sign.
double System_Math_IEEERemainder_Double_Double(double x_, double y_, const ZentuMethod*)
{
    return std::remainder(x_, y_);
}

int64_t System_Math_BigMul_Int32_Int32(int32_t a_, int32_t b_, const ZentuMethod*)
{
    return static_cast<int64_t>(a_) * static_cast<int64_t>(b_);
}

int32_t System_Math_DivRem_Int32_Int32_Int32Ref(int32_t a_, int32_t b_, int32_t* result_, const ZentuMethod*)
{
    return DivRemOf(a_, b_, result_);
}
int64_t System_Math_DivRem_Int64_Int64_Int64Ref(int64_t a_, int64_t b_, int64_t* result_, const ZentuMethod*)
{
    return DivRemOf(a_, b_, result_);
}
