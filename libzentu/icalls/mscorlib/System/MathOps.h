// The math internal calls of the class library and the parse of a double's text.
#pragma once

#include <cstdint>

namespace zentu::icalls
{

class MathOps
{
public:
    static double Acos(double x);
    static double Asin(double x);
    static double Cos(double x);
    static double Sin(double x);
    static double Atan2(double y, double x);
    static double Sqrt(double x);
    static double Floor(double x);
    // 0 gives -infinity, a negative x a NaN.
    static double Log(double x);
    static double Pow(double x, double y);
    // Halfway values go to the even neighbour.
    static double RoundEven(double x);
    // mode 0: halfway to even; 1: away from zero.
    static double RoundDigits(double value, int32_t digits, int32_t mode);
};

class Double
{
public:
    // strtod in the C locale; true only when the whole text was read (the value is stored either way).
    static bool ParseText(const char* text, double* result);
};

} // namespace zentu::icalls
