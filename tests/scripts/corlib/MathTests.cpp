// System.Math over every primitive and its special values.
#include "tests/scripts/corlib/ArrayTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_math_tests
{

using namespace zentu::test::arrays;

namespace
{

// Takes each width through its own overload, with values chosen at the limits, where a wrong width
// or a wrong signedness would show.
TEST_F(CorlibArrayMathTest, MathAbsMinMaxOverEveryPrimitive)
{
    EXPECT_EQ(System_Math_Abs_SByte(-5, nullptr), 5);
    EXPECT_EQ(System_Math_Abs_Int16(-300, nullptr), 300);
    // The value needs more than 32 bits, so passing it through an int on the way would lose it.
    EXPECT_EQ(System_Math_Abs_Int64(-(int64_t{1} << 40), nullptr), int64_t{1} << 40);
    EXPECT_EQ(System_Math_Abs_Int64(std::numeric_limits<int64_t>::max(), nullptr), std::numeric_limits<int64_t>::max());
    // Two's complement has one more negative value than positive ones: for SByte, -128 would
    // become 128, but the largest value is 127. Each signed width has to raise for its own
    // minimum.
    struct Overflow
    {
        const char* what;
        std::function<void()> call;
    } overflows[] = {
        {"SByte", [] { System_Math_Abs_SByte(std::numeric_limits<int8_t>::min(), nullptr); }},
        {"Int16", [] { System_Math_Abs_Int16(std::numeric_limits<int16_t>::min(), nullptr); }},
        {"Int32", [] { System_Math_Abs_Int32(std::numeric_limits<int32_t>::min(), nullptr); }},
        {"Int64", [] { System_Math_Abs_Int64(std::numeric_limits<int64_t>::min(), nullptr); }},
    };
    for (const Overflow& o : overflows)
    {
        // Catch runs the call once and keeps both the class and the message, so the two checks
        // look at the same exception.
        const Caught caught = Catch(o.call);
        EXPECT_EQ(caught.klass, "OverflowException") << o.what;
        EXPECT_EQ(caught.message, "Negating the minimum value of a twos complement number is invalid.") << o.what;
    }
    // The sign bit is tested because -0.0 == 0.0 holds and an equality check would accept a zero
    // that kept its minus sign.
    EXPECT_FALSE(std::signbit(System_Math_Abs_Double(-0.0, nullptr)));
    EXPECT_EQ(System_Math_Abs_Double(-kInf, nullptr), kInf);
    EXPECT_TRUE(std::isnan(System_Math_Abs_Double(-kNaN, nullptr)));
    EXPECT_EQ(System_Math_Abs_Single(-1.5f, nullptr), 1.5f);

    // 200 does not fit a signed byte, where its bits would read as -56 and swap the two results.
    EXPECT_EQ(System_Math_Min_Byte_Byte(200, 100, nullptr), 100);
    EXPECT_EQ(System_Math_Max_Byte_Byte(200, 100, nullptr), 200);
    EXPECT_EQ(System_Math_Min_SByte_SByte(-128, 127, nullptr), -128);
    EXPECT_EQ(System_Math_Max_SByte_SByte(-128, 127, nullptr), 127);
    EXPECT_EQ(System_Math_Min_Int16_Int16(-1, 1, nullptr), -1);
    EXPECT_EQ(System_Math_Max_Int16_Int16(-1, 1, nullptr), 1);
    // Read as signed 16 bits, 65535 would be -1 and become the minimum.
    EXPECT_EQ(System_Math_Min_UInt16_UInt16(65535, 1, nullptr), 1);
    EXPECT_EQ(System_Math_Max_UInt16_UInt16(65535, 1, nullptr), 65535);
    EXPECT_EQ(System_Math_Min_UInt32_UInt32(0xFFFFFFFFu, 1u, nullptr), 1u); // unsigned, not -1
    EXPECT_EQ(System_Math_Max_UInt32_UInt32(0xFFFFFFFFu, 1u, nullptr), 0xFFFFFFFFu);
    EXPECT_EQ(System_Math_Min_Int64_Int64(std::numeric_limits<int64_t>::min(), 0, nullptr),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(System_Math_Max_Int64_Int64(std::numeric_limits<int64_t>::min(), 0, nullptr), 0);
    EXPECT_EQ(System_Math_Min_UInt64_UInt64(~uint64_t{0}, 2, nullptr), 2u);
    EXPECT_EQ(System_Math_Max_UInt64_UInt64(~uint64_t{0}, 2, nullptr), ~uint64_t{0});
    // A NaN in either operand has to come out of both Min and Max, so it is placed once on each
    // side.
    struct Reals
    {
        double a, b, min, max; // NaN: NaN expected
    } reals[] = {
        {1.0, 2.0, 1.0, 2.0},
        {kNaN, 1.0, kNaN, kNaN},
        {1.0, kNaN, kNaN, kNaN},
        {-kInf, kInf, -kInf, kInf},
    };
    for (const Reals& r : reals)
    {
        const double min = System_Math_Min_Double_Double(r.a, r.b, nullptr);
        const double max = System_Math_Max_Double_Double(r.a, r.b, nullptr);
        // An expected NaN is recognised with isnan, since an == against it would be false even for
        // the right result.
        EXPECT_TRUE(std::isnan(r.min) ? std::isnan(min) : min == r.min) << r.a << "," << r.b;
        EXPECT_TRUE(std::isnan(r.max) ? std::isnan(max) : max == r.max) << r.a << "," << r.b;
    }
}

TEST_F(CorlibArrayMathTest, MathSignOfEveryPrimitiveAndNaN)
{
    EXPECT_EQ(System_Math_Sign_SByte(-7, nullptr), -1);
    EXPECT_EQ(System_Math_Sign_Int16(0, nullptr), 0);
    EXPECT_EQ(System_Math_Sign_Int32(std::numeric_limits<int32_t>::min(), nullptr), -1);
    // The low 32 bits of this value are all zero, so a sign taken after narrowing to int would be
    // 0 instead of 1.
    EXPECT_EQ(System_Math_Sign_Int64(int64_t{1} << 50, nullptr), 1);
    // Both zeros have sign 0, including -0.0, so the result has to come from comparing with zero
    // and not from the sign bit.
    struct Real
    {
        double value;
        int32_t sign;
    } reals[] = {{-0.0, 0}, {0.0, 0}, {-kInf, -1}, {kInf, 1}, {1e-300, 1}, {-2.5, -1}};
    for (const Real& r : reals)
    {
        EXPECT_EQ(System_Math_Sign_Double(r.value, nullptr), r.sign) << r.value;
        // 1e-300 is far below the smallest float, so the cast turns it into 0 and the Single
        // overload rightly gives 0 where the Double one gives 1.
        EXPECT_EQ(System_Math_Sign_Single(static_cast<float>(r.value), nullptr), r.value == 1e-300 ? 0 : r.sign)
            << r.value;
    }
    // NaN is neither below, above nor equal to zero, so there is no sign to return and both
    // overloads raise with the same message.
    for (const Caught& caught :
         {Catch([] { System_Math_Sign_Double(kNaN, nullptr); }),
          Catch([] { System_Math_Sign_Single(std::numeric_limits<float>::quiet_NaN(), nullptr); })})
    {
        EXPECT_EQ(caught.klass, "ArithmeticException");
        EXPECT_EQ(caught.message, "Function does not accept floating point Not-a-Number values.");
    }
}

// Expected NaN matches NaN; exact values compare exactly; the rest within a few units in the last place.
void ExpectReal(double actual, double expected, bool exact, const std::string& what)
{
    // NaN is handled first because it equals nothing, so the exact flag has no effect on rows that
    // expect it. An infinity is compared exactly even when the flag is false. Exact comparison
    // does not tell -0.0 from 0.0, so signs of zero are checked separately by the caller.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << " gave " << actual;
    else if (exact || std::isinf(expected))
        EXPECT_EQ(actual, expected) << what;
    else
        EXPECT_DOUBLE_EQ(actual, expected) << what;
}

TEST_F(CorlibArrayMathTest, MathFunctionsAndTheirSpecialValues)
{
    // The nearest double to pi, not pi itself, so results such as the tangent of pi / 4 are
    // compared with a tolerance.
    const double pi = 3.14159265358979323846;
    using Fn = double (*)(double, const ZentuMethod*);
    // One-argument functions share a native signature, so a row can hold the function pointer
    // itself. Rows outside a function's domain, such as Asin of 2 or Log of -1, expect NaN and no
    // exception.
    struct Case
    {
        const char* name;
        Fn fn;
        double input, expected;
        bool exact;
    } cases[] = {
        {"Sin", System_Math_Sin_Double, 0.0, 0.0, true},
        {"Sin", System_Math_Sin_Double, pi / 2, 1.0, false},
        {"Sin", System_Math_Sin_Double, kInf, kNaN, false},
        {"Cos", System_Math_Cos_Double, 0.0, 1.0, true},
        {"Cos", System_Math_Cos_Double, -kInf, kNaN, false},
        {"Tan", System_Math_Tan_Double, 0.0, 0.0, true},
        {"Tan", System_Math_Tan_Double, pi / 4, 1.0, false},
        {"Tan", System_Math_Tan_Double, kNaN, kNaN, false},
        {"Asin", System_Math_Asin_Double, 1.0, pi / 2, false},
        {"Asin", System_Math_Asin_Double, 2.0, kNaN, false},
        {"Acos", System_Math_Acos_Double, 1.0, 0.0, true},
        {"Acos", System_Math_Acos_Double, -1.0, pi, false},
        {"Acos", System_Math_Acos_Double, -1.5, kNaN, false},
        {"Atan", System_Math_Atan_Double, kInf, pi / 2, false},
        {"Atan", System_Math_Atan_Double, -kInf, -pi / 2, false},
        {"Sinh", System_Math_Sinh_Double, 0.0, 0.0, true},
        {"Sinh", System_Math_Sinh_Double, -kInf, -kInf, true},
        {"Cosh", System_Math_Cosh_Double, 0.0, 1.0, true},
        {"Cosh", System_Math_Cosh_Double, -kInf, kInf, true},
        {"Tanh", System_Math_Tanh_Double, kInf, 1.0, true},
        {"Tanh", System_Math_Tanh_Double, -kInf, -1.0, true},
        {"Exp", System_Math_Exp_Double, 0.0, 1.0, true},
        {"Exp", System_Math_Exp_Double, 1.0, 2.71828182845904523536, false},
        {"Exp", System_Math_Exp_Double, -kInf, 0.0, true},
        {"Exp", System_Math_Exp_Double, kInf, kInf, true},
        {"Exp", System_Math_Exp_Double, kNaN, kNaN, false},
        {"Log", System_Math_Log_Double, 1.0, 0.0, true},
        {"Log", System_Math_Log_Double, 0.0, -kInf, true},
        {"Log", System_Math_Log_Double, -1.0, kNaN, false},
        {"Log", System_Math_Log_Double, kInf, kInf, true},
        {"Log", System_Math_Log_Double, 2.71828182845904523536, 1.0, false},
        {"Log10", System_Math_Log10_Double, 1000.0, 3.0, false},
        {"Log10", System_Math_Log10_Double, 0.0, -kInf, true},
        {"Log10", System_Math_Log10_Double, -0.5, kNaN, false},
        {"Truncate", System_Math_Truncate_Double, 2.7, 2.0, true},
        {"Truncate", System_Math_Truncate_Double, -2.7, -2.0, true},
        {"Truncate", System_Math_Truncate_Double, kInf, kInf, true},
        {"Truncate", System_Math_Truncate_Double, kNaN, kNaN, false},
    };
    for (const Case& c : cases)
        ExpectReal(c.fn(c.input, nullptr), c.expected, c.exact,
                   std::string(c.name) + "(" + std::to_string(c.input) + ")");
    // Truncating -0.5 gives -0.0, and only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(System_Math_Truncate_Double(-0.5, nullptr)));

    using Fn2 = double (*)(double, double, const ZentuMethod*);
    // Log(a, b) is the logarithm of a to base b: 8 and 2 give 3. Base 1 gives NaN, and so does
    // base 0 or infinity unless a is 1, which gives 0. The bare quotient ln a / ln b would not do,
    // as ln 2 / ln 1 is infinite. With base 0.5 the divisor is negative, so a = 0 gives plus
    // infinity.
    struct Case2
    {
        const char* name;
        Fn2 fn;
        // For Atan2, a is y and b is x; two infinities give NaN here, unlike C's atan2, which
        // returns an angle. IEEERemainder is a - b * n, where n is a / b rounded to the nearest
        // integer, ties to even: 3 / 2 is 1.5, n is 2 and the result is -1, while 5 / 2 is 2.5, n
        // is again 2 and the result is 1.
        double a, b, expected;
        bool exact;
    } binary[] = {
        {"Atan2", System_Math_Atan2_Double_Double, 1.0, 1.0, pi / 4, false},
        {"Atan2", System_Math_Atan2_Double_Double, 0.0, -1.0, pi, false},
        {"Atan2", System_Math_Atan2_Double_Double, -1.0, 0.0, -pi / 2, false},
        {"Atan2", System_Math_Atan2_Double_Double, kInf, kInf, kNaN, false},
        {"Atan2", System_Math_Atan2_Double_Double, -kInf, kInf, kNaN, false},
        {"Atan2", System_Math_Atan2_Double_Double, kInf, -kInf, kNaN, false},
        {"Atan2", System_Math_Atan2_Double_Double, kNaN, 1.0, kNaN, false},
        {"Atan2", System_Math_Atan2_Double_Double, kInf, 1.0, pi / 2, false},
        {"Log", System_Math_Log_Double_Double, 8.0, 2.0, 3.0, false},
        {"Log", System_Math_Log_Double_Double, 100.0, 10.0, 2.0, false},
        {"Log", System_Math_Log_Double_Double, -1.0, 2.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, -2.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, 1.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 1.0, 1.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, 0.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 2.0, kInf, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 1.0, 0.0, 0.0, true},
        {"Log", System_Math_Log_Double_Double, 1.0, kInf, 0.0, true},
        {"Log", System_Math_Log_Double_Double, kNaN, 1.0, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 1.0, kNaN, kNaN, false},
        {"Log", System_Math_Log_Double_Double, 0.0, 0.5, kInf, true},
        {"Log", System_Math_Log_Double_Double, 0.0, 2.0, -kInf, true},
        {"Log", System_Math_Log_Double_Double, kInf, 0.5, -kInf, true},
        {"Log", System_Math_Log_Double_Double, kInf, 2.0, kInf, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 3.0, 2.0, -1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 10.0, 3.0, 1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 11.0, 3.0, -1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 5.0, 2.0, 1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 7.0, 2.0, -1.0, true},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 1.0, 0.0, kNaN, false},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, kInf, 1.0, kNaN, false},
        {"IEEERemainder", System_Math_IEEERemainder_Double_Double, 1.5, kInf, 1.5, true},
        {"Pow", System_Math_Pow_Double_Double, 2.0, -1.0, 0.5, true},
    };
    for (const Case2& c : binary)
        ExpectReal(c.fn(c.a, c.b, nullptr), c.expected, c.exact,
                   std::string(c.name) + "(" + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
    // A remainder of zero takes the sign of the dividend, so -4 over 2 gives -0.0 and 4 over 2
    // gives 0.0.
    EXPECT_TRUE(std::signbit(System_Math_IEEERemainder_Double_Double(-4.0, 2.0, nullptr)));
    EXPECT_FALSE(std::signbit(System_Math_IEEERemainder_Double_Double(4.0, 2.0, nullptr)));

    // The constants are the class's literal fields.
    ManagedClass* math = ZentuTypeFromIndex(kType_System_Math);
    const ZentuType* type = nullptr;
    const uint8_t* e = ZentuClassGetFieldDefaultValue(ZentuClassGetFieldFromName(math, "E"), &type);
    // Must stop the test here, because the bytes are copied from this pointer next.
    ASSERT_NE(e, nullptr);
    double value;
    // The default value comes as raw bytes, so it is copied into a double instead of being read
    // through a cast pointer, which would need suitable alignment.
    std::memcpy(&value, e, sizeof value);
    // The constant has 15 digits and is a different double from the longer value of e used in the
    // table above; the comparison is exact, so the two cannot be swapped.
    EXPECT_EQ(value, 2.71828182845905);
}

// The value is scaled by a power of ten, rounded with ties to even and scaled back: 0.125 to two
// digits goes 12.5, 12, 0.12, and 0.375 goes 37.5, 38, 0.38. Values as large as 1e16 have no
// fraction to round and must come back unchanged, as must infinity and NaN.
TEST_F(CorlibArrayMathTest, MathRoundToDigits)
{
    struct Case
    {
        double value;
        int32_t digits;
        double expected;
    } cases[] = {
        {2.5, 0, 2.0},    {3.5, 0, 4.0},      {-2.5, 0, -2.0},     {0.125, 2, 0.12},
        {0.375, 2, 0.38}, {-0.125, 2, -0.12}, {1.23456, 3, 1.235}, {2.675, 2, 2.68} /* 2.675 * 100 is 267.5 */,
        {1e16, 2, 1e16},  {-1e17, 15, -1e17}, {123.0, 15, 123.0},  {kInf, 3, kInf},
        {kNaN, 3, kNaN},
    };
    // Everything is compared exactly, so scaling back must land on the very double that the
    // expected literal names.
    for (const Case& c : cases)
        ExpectReal(System_Math_Round_Double_Int32(c.value, c.digits, nullptr), c.expected, true,
                   "Round(" + std::to_string(c.value) + ", " + std::to_string(c.digits) + ")");
    // The values just outside 0 to 15 on each side, and the far negative extreme.
    for (int32_t digits : {-1, 16, std::numeric_limits<int32_t>::min()})
    {
        const Caught caught = Catch([&] { System_Math_Round_Double_Int32(1.0, digits, nullptr); });
        EXPECT_EQ(caught.klass, "ArgumentOutOfRangeException") << digits;
        EXPECT_EQ(caught.param, "digits");
        EXPECT_EQ(caught.message, "Rounding digits must be between 0 and 15, inclusive.");
    }
}

TEST_F(CorlibArrayMathTest, MathBigMulAndDivRem)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    // The factors must be widened to 64 bits before multiplying: (2^31 - 1) squared and 2^62 in
    // the next line are both far beyond 32 bits.
    EXPECT_EQ(System_Math_BigMul_Int32_Int32(max, max, nullptr), 4611686014132420609ll);
    EXPECT_EQ(System_Math_BigMul_Int32_Int32(min, min, nullptr), 4611686018427387904ll);
    EXPECT_EQ(System_Math_BigMul_Int32_Int32(-2, 3, nullptr), -6);

    // The quotient is cut toward zero and the remainder takes the sign of the dividend, so that
    // quotient * b + remainder gives a again: -7 over 3 is -2 with -1 left, and 7 over -3 is -2
    // with 1 left.
    struct Case
    {
        // Held in 64 bits so that one row serves both overloads; each value fits an int32_t, so
        // the casts below lose nothing.
        int64_t a, b, quotient, remainder;
    } cases[] = {{7, 3, 2, 1}, {-7, 3, -2, -1}, {7, -3, -2, 1}, {-7, -3, 2, -1}, {0, 5, 0, 0}, {min, 1, min, 0}};
    for (const Case& c : cases)
    {
        // Starts at a value that no row expects, so a remainder of 0 shows that the call really
        // wrote it.
        int32_t r32 = 99;
        EXPECT_EQ(System_Math_DivRem_Int32_Int32_Int32Ref(static_cast<int32_t>(c.a), static_cast<int32_t>(c.b), &r32,
                                                          nullptr),
                  c.quotient);
        EXPECT_EQ(r32, c.remainder);
        int64_t r64 = 99;
        EXPECT_EQ(System_Math_DivRem_Int64_Int64_Int64Ref(c.a, c.b, &r64, nullptr), c.quotient);
        EXPECT_EQ(r64, c.remainder);
    }
    // Targets for the remainders of the failing calls below. The lambdas capture them by
    // reference, and their contents are not checked.
    int32_t r32 = 0;
    int64_t r64 = 0;
    // Two different failures: a zero divisor, and the minimum over -1, whose quotient is one above
    // the largest value of its width. On common hardware both would trap in a plain division, so
    // they have to be caught before dividing.
    struct Bad
    {
        std::function<void()> call;
        const char* klass;
    } bad[] = {
        {[&] { System_Math_DivRem_Int32_Int32_Int32Ref(1, 0, &r32, nullptr); }, "DivideByZeroException"},
        {[&] { System_Math_DivRem_Int64_Int64_Int64Ref(1, 0, &r64, nullptr); }, "DivideByZeroException"},
        {[&] { System_Math_DivRem_Int32_Int32_Int32Ref(min, -1, &r32, nullptr); }, "OverflowException"},
        {[&] { System_Math_DivRem_Int64_Int64_Int64Ref(std::numeric_limits<int64_t>::min(), -1, &r64, nullptr); },
         "OverflowException"},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(Catch(b.call).klass, b.klass);
}

} // namespace

} // namespace corlib_math_tests
