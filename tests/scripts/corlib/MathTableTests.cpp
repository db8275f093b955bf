// System.Math against a table of cases.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_math_table_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

TEST_F(CorlibTest, MathTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Round takes a midpoint to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and likewise -2.5
    // gives -2. At 1e300 a double has no fraction left, so all three functions return it
    // unchanged.
    struct Rounding
    {
        double value;
        double floor;
        double ceiling;
        double round;
    } roundings[] = {
        {2.5, 2, 3, 2}, {3.5, 3, 4, 4},         {-2.5, -3, -2, -2}, {-3.5, -4, -3, -4},           {2.4, 2, 3, 2},
        {2.6, 2, 3, 3}, {-0.5, -1, -0.0, -0.0}, {0.0, 0, 0, 0},     {1e300, 1e300, 1e300, 1e300},
    };
    for (const Rounding& c : roundings)
    {
        // Compared with ==, under which -0.0 equals 0.0, so the sign of a zero result plays no
        // part here.
        EXPECT_EQ(System_Math_Floor_Double(c.value, nullptr), c.floor) << c.value;
        EXPECT_EQ(System_Math_Ceiling_Double(c.value, nullptr), c.ceiling) << c.value;
        EXPECT_EQ(System_Math_Round_Double(c.value, nullptr), c.round) << c.value;
    }
    // NaN is unequal even to itself, so it cannot be a row of the table and is tested with isnan.
    EXPECT_TRUE(std::isnan(System_Math_Round_Double(nan, nullptr)));
    EXPECT_TRUE(std::isinf(System_Math_Round_Double(std::numeric_limits<double>::infinity(), nullptr)));

    EXPECT_EQ(System_Math_Abs_Int32(-5, nullptr), 5);
    EXPECT_EQ(System_Math_Abs_Int32(std::numeric_limits<int32_t>::max(), nullptr), std::numeric_limits<int32_t>::max());
    // The negated minimum would be 2147483648, one more than an int32_t can hold.
    EXPECT_EQ(CaughtClass([] { System_Math_Abs_Int32(std::numeric_limits<int32_t>::min(), nullptr); }),
              "OverflowException");
    EXPECT_EQ(System_Math_Abs_Double(-0.25, nullptr), 0.25);
    EXPECT_EQ(System_Math_Min_Int32_Int32(-3, 2, nullptr), -3);
    EXPECT_EQ(System_Math_Max_Int32_Int32(-3, 2, nullptr), 2);
    // A NaN must win in either position; a bare a < b ? a : b would return whichever operand
    // stands second.
    EXPECT_TRUE(std::isnan(System_Math_Min_Single_Single(1.0f, std::numeric_limits<float>::quiet_NaN(), nullptr)));
    EXPECT_TRUE(std::isnan(System_Math_Max_Single_Single(std::numeric_limits<float>::quiet_NaN(), 1.0f, nullptr)));
    EXPECT_EQ(System_Math_Max_Single_Single(-1.0f, 2.5f, nullptr), 2.5f);
    EXPECT_EQ(System_Math_Sign_Int32(-9, nullptr), -1);
    EXPECT_EQ(System_Math_Sign_Int32(0, nullptr), 0);
    EXPECT_EQ(System_Math_Sqrt_Double(2.25, nullptr), 1.5);
    EXPECT_EQ(System_Math_Pow_Double_Double(2.0, 10.0, nullptr), 1024.0);
}

} // namespace

} // namespace

} // namespace corlib_math_table_tests
