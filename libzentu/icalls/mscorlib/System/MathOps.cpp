// The math internal calls: the C library's functions with the special values the class library expects.
//
// Rules kept: `Pow` gives the C library's result unchanged (IEEE 754: a NaN stays NaN, a negative zero keeps its
// sign); `RoundDigits` in mode 0 sends halfway values to the even neighbour (0.375 to 2 places is 0.38).
#include "libzentu/icalls/mscorlib/System/MathOps.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace zentu::icalls
{

double MathOps::Acos(double x) { return std::acos(x); }
double MathOps::Asin(double x) { return std::asin(x); }
double MathOps::Cos(double x) { return std::cos(x); }
double MathOps::Sin(double x) { return std::sin(x); }
double MathOps::Atan2(double y, double x) { return std::atan2(y, x); }
double MathOps::Sqrt(double x) { return std::sqrt(x); }
double MathOps::Floor(double x) { return std::floor(x); }

double MathOps::Log(double x)
{
    if (x == 0.0)
        return -INFINITY;
    if (x < 0.0)
    {
        uint64_t bits = 0x7FF4000000000000ull;
        double nan;
        std::memcpy(&nan, &bits, sizeof(nan));
        return nan;
    }
    return std::log(x);
}

// The C library's pow as it stands: a NaN stays NaN (Pow(NaN, 2) is NaN, not 1) and a signed zero keeps
// its sign (Pow(-0.0, 3) is -0.0), as IEEE 754 and the class library's documentation say.
double MathOps::Pow(double x, double y) { return std::pow(x, y); }

double MathOps::RoundEven(double x)
{
    double f = std::floor(x);
    double fraction = x - f;
    if (fraction == 0.5)
        return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    return fraction < 0.5 ? f : f + 1.0;
}

double MathOps::RoundDigits(double value, int32_t digits, int32_t mode)
{
    if (std::isinf(value))
        return value;
    if (digits == 0 && mode == 0)
        return RoundEven(value);
    double p = std::pow(10.0, digits);
    double v = value * p;
    double r;
    if (mode != 0)
        r = value >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
    else
        // Halfway to even, as mode 0 means (37.5 goes to 38, 12.5 to 12).
        r = RoundEven(v);
    return r / p;
}

bool Double::ParseText(const char* text, double* result)
{
    *result = 0.0;
    if (text == nullptr || *text == 0)
        return false;
    static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    *result = strtod_l(text, &end, cLocale);
    return end != nullptr && *end == 0;
}

} // namespace zentu::icalls
