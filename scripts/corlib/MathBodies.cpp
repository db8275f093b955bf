// System.Math: the first members, in IEEE double and single arithmetic (no fused operations).
#include <cfenv>
#include <cmath>
#include <limits>

#include "mscorlib.gen.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ZentuMethod;

int32_t System_Math_Abs_Int32(int32_t value_, const ZentuMethod*)
{
    if (value_ == std::numeric_limits<int32_t>::min())
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewOverflow("Negating the minimum value of a twos complement number is invalid."));
    return value_ < 0 ? -value_ : value_;
}
float System_Math_Abs_Single(float value_, const ZentuMethod*) { return std::fabs(value_); }
double System_Math_Abs_Double(double value_, const ZentuMethod*) { return std::fabs(value_); }
int32_t System_Math_Min_Int32_Int32(int32_t val1_, int32_t val2_, const ZentuMethod*) { return val1_ < val2_ ? val1_ : val2_; }
int32_t System_Math_Max_Int32_Int32(int32_t val1_, int32_t val2_, const ZentuMethod*) { return val1_ > val2_ ? val1_ : val2_; }

// NaN wins: either operand NaN gives NaN (std::fmin would return the other operand).
float System_Math_Min_Single_Single(float val1_, float val2_, const ZentuMethod*)
{
    if (std::isnan(val1_) || std::isnan(val2_))
        return std::numeric_limits<float>::quiet_NaN();
    return val1_ < val2_ ? val1_ : val2_;
}
float System_Math_Max_Single_Single(float val1_, float val2_, const ZentuMethod*)
{
    if (std::isnan(val1_) || std::isnan(val2_))
        return std::numeric_limits<float>::quiet_NaN();
    return val1_ > val2_ ? val1_ : val2_;
}

int32_t System_Math_Sign(int32_t value_, const ZentuMethod*) { return (value_ > 0) - (value_ < 0); }
double System_Math_Floor(double d_, const ZentuMethod*) { return std::floor(d_); }
double System_Math_Ceiling(double d_, const ZentuMethod*) { return std::ceil(d_); }
double System_Math_Sqrt(double d_, const ZentuMethod*) { return std::sqrt(d_); }
double System_Math_Pow(double x_, double y_, const ZentuMethod*) { return std::pow(x_, y_); }

// Halfway values go to the even neighbour, whatever the current rounding mode.
double System_Math_Round(double a_, const ZentuMethod*)
{
    const double floor = std::floor(a_);
    const double diff = a_ - floor;
    if (diff > 0.5)
        return floor + 1.0;
    if (diff < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}
