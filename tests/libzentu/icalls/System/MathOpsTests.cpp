// The math internal calls' special values and rounding, and the text parse of doubles.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "libzentu/icalls/mscorlib/System/MathOps.h"

using namespace zentu::icalls;

// Checks the math calls and the double parser against exact expected values. Special inputs to
// logarithm and power come first, then halfway cases for both rounding calls, then texts that are
// only partly a number. The tests share no state, so their order does not matter.
TEST(MathOps, LogAndPowSpecialValues)
{
    EXPECT_EQ(MathOps::Log(0.0), -INFINITY);
    EXPECT_EQ(MathOps::Log(-0.0), -INFINITY);
    double nan = MathOps::Log(-1.0);
    uint64_t bits;
    // A NaN compares unequal to everything, itself included, so the bits are compared to tell
    // which NaN came back.
    std::memcpy(&bits, &nan, sizeof(bits));
    EXPECT_EQ(bits, 0x7FF4000000000000ull);
    EXPECT_DOUBLE_EQ(MathOps::Log(std::exp(2.0)), 2.0);
    EXPECT_TRUE(std::isnan(MathOps::Pow(NAN, 2.0)));
    EXPECT_EQ(MathOps::Pow(NAN, 0.0), 1.0);
    EXPECT_TRUE(std::signbit(MathOps::Pow(-0.0, 3.0)));
    EXPECT_EQ(MathOps::Pow(2.0, 10.0), 1024.0);
    EXPECT_EQ(MathOps::Atan2(1.0, 1.0), std::atan(1.0));
}

TEST(MathOps, RoundingHalfwayValues)
{
    struct Case
    {
        double x;
        double even;
    } evens[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {0.5, 0}};
    for (const Case& c : evens)
        EXPECT_EQ(MathOps::RoundEven(c.x), c.even) << c.x;
    // 0.125 and 0.375 are exact in binary, so they are true halves at two digits. Mode 0 takes the
    // even neighbour (12.5 to 12, 37.5 to 38); mode 1 goes away from zero (12.5 to 13).
    EXPECT_DOUBLE_EQ(MathOps::RoundDigits(0.125, 2, 0), 0.12);
    EXPECT_DOUBLE_EQ(MathOps::RoundDigits(0.125, 2, 1), 0.13);
    EXPECT_DOUBLE_EQ(MathOps::RoundDigits(0.375, 2, 0), 0.38);
    EXPECT_DOUBLE_EQ(MathOps::RoundDigits(-0.125, 2, 1), -0.13);
    EXPECT_DOUBLE_EQ(MathOps::RoundDigits(-0.125, 2, 0), -0.12);
    EXPECT_EQ(MathOps::RoundDigits(2.5, 0, 0), 2.0);
    EXPECT_EQ(MathOps::RoundDigits(2.5, 0, 1), 3.0);
    EXPECT_EQ(MathOps::RoundDigits(INFINITY, 2, 0), INFINITY);
    EXPECT_EQ(MathOps::RoundDigits(-INFINITY, 2, 1), -INFINITY);
}

TEST(DoubleParse, WholeTextOnly)
{
    double value = -1;
    EXPECT_FALSE(Double::ParseText("1.5x", &value));
    // A failed parse still writes the value: the leading 1.5 here, and 0 for an empty text.
    EXPECT_EQ(value, 1.5);
    EXPECT_FALSE(Double::ParseText("", &value));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(Double::ParseText("-2.25e3", &value));
    EXPECT_EQ(value, -2250.0);
    EXPECT_FALSE(Double::ParseText("1,5", &value));
}
