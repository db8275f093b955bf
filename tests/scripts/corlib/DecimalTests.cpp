// System.Decimal: parse and text forms, the operators, conversions with their exceptions, equality and
// ordering, on hand-computed values.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_decimal_tests
{

using namespace zentu::test::corlib;

namespace
{

using Dec = System_Decimal_t;

// Parses through the code under test with a null hidden method argument. The arithmetic and
// ordering tests build their operands here, so a parser fault shows up there as well.
Dec P(const char* text) { return System_Decimal_Parse_String(S(text), nullptr); }
// Takes the value by copy because ToString needs an instance address, which lets an operator's
// result be passed in directly.
std::string T(Dec d) { return Text(System_Decimal_ToString(&d, nullptr)); }

TEST_F(CorlibTest, DecimalParseAndText)
{
    // Results are compared as text, since equality ignores scale and would not notice a lost
    // trailing zero in 1.50. The largest magnitude is 2^96 - 1, so one more overflows. The long
    // 1.234... row has 29 decimals; only 28 fit, so the final 5 rounds ...6789 up to ...6790.
    // Commas are accepted before the decimal point and rejected after it.
    const struct
    {
        const char* text;
        const char* value; // null: the exception class in `error`
        const char* error;
    } cases[] = {
        {"1.50", "1.50", nullptr},
        {"-0.001", "-0.001", nullptr},
        {"  12,345.6 ", "12345.6", nullptr},
        {"+7", "7", nullptr},
        {"-0", "0", nullptr},
        {".5", "0.5", nullptr},
        {"79228162514264337593543950335", "79228162514264337593543950335", nullptr},
        {"-79228162514264337593543950335", "-79228162514264337593543950335", nullptr},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001", nullptr},
        {"1.23456789012345678901234567895", "1.2345678901234567890123456790", nullptr},
        {"79228162514264337593543950336", nullptr, "OverflowException"},
        {"abc", nullptr, "FormatException"},
        {"", nullptr, "FormatException"},
        {"-", nullptr, "FormatException"},
        {"1.2.3", nullptr, "FormatException"},
        {"1e5", nullptr, "FormatException"},
        {"12.3,4", nullptr, "FormatException"},
    };
    for (const auto& c : cases)
    {
        // Names the row in a failure message, as all rows share the same two checks.
        SCOPED_TRACE(c.text);
        if (c.value)
            EXPECT_EQ(T(P(c.text)), c.value);
        else
            EXPECT_EQ(CaughtClass([&] { P(c.text); }), c.error);
    }
    // Null is kept out of the table because rows pass through S. It must raise a different class
    // from the empty string, which is a format error.
    EXPECT_EQ(CaughtClass([] { System_Decimal_Parse_String(nullptr, nullptr); }), "ArgumentNullException");
}

TEST_F(CorlibTest, DecimalArithmetic)
{
    // Exact in base ten; the same sum in doubles prints as 0.30000000000000004.
    EXPECT_EQ(T(System_Decimal_op_Addition_System_Decimal_System_Decimal(P("0.1"), P("0.2"), nullptr)), "0.3");
    // A sum keeps the larger scale of its operands: scales 2 and 1 give two decimals, so 4.00 and
    // not 4.
    EXPECT_EQ(T(System_Decimal_op_Addition_System_Decimal_System_Decimal(P("1.50"), P("2.5"), nullptr)), "4.00");
    EXPECT_EQ(T(System_Decimal_op_Subtraction_System_Decimal_System_Decimal(P("1"), P("1.25"), nullptr)), "-0.25");
    // A product's scale is the sum of the operand scales, 0 + 1 here, so the trailing zero stays.
    EXPECT_EQ(T(System_Decimal_op_Multiply_System_Decimal_System_Decimal(P("2"), P("1.5"), nullptr)), "3.0");
    EXPECT_EQ(T(System_Decimal_op_Division_System_Decimal_System_Decimal(P("10"), P("4"), nullptr)), "2.5");
    // A quotient that never ends stops at 28 decimals.
    EXPECT_EQ(T(System_Decimal_op_Division_System_Decimal_System_Decimal(P("1"), P("3"), nullptr)),
              "0.3333333333333333333333333333");
    EXPECT_EQ(T(System_Decimal_op_UnaryNegation_System_Decimal(P("2.5"), nullptr)), "-2.5");
    EXPECT_EQ(CaughtClass(
                  [] {
                      System_Decimal_op_Addition_System_Decimal_System_Decimal(P("79228162514264337593543950335"),
                                                                               P("1"), nullptr);
                  }),
              "OverflowException");
    // The divisor is a zero with scale 2, so the zero test has to look at the digits and not at
    // the scale.
    EXPECT_EQ(CaughtClass([] { System_Decimal_op_Division_System_Decimal_System_Decimal(P("1"), P("0.00"), nullptr); }),
              "DivideByZeroException");
    // Floor goes toward negative infinity and Truncate toward zero, so only a negative fraction
    // tells them apart: -3 against -2.
    EXPECT_EQ(T(System_Decimal_Floor_System_Decimal(P("-2.5"), nullptr)), "-3");
    EXPECT_EQ(T(System_Decimal_Truncate_System_Decimal(P("-2.5"), nullptr)), "-2");
    EXPECT_EQ(T(System_Decimal_Floor_System_Decimal(P("2.5"), nullptr)), "2");
}

TEST_F(CorlibTest, DecimalConversions)
{
    EXPECT_EQ(T(System_Decimal_op_Implicit_Int32(-42, nullptr)), "-42");
    // The magnitude of INT64_MIN does not fit in an int64, so the conversion cannot simply negate
    // the signed value.
    EXPECT_EQ(T(System_Decimal_op_Implicit_Int64(INT64_MIN, nullptr)), "-9223372036854775808");
    // The double constructor keeps 15 significant digits. Thus 1.0 / 3 gives fifteen threes, and
    // 123456789.123456789 keeps nine digits before the point and six after it, the last rounded up
    // to 7.
    const struct
    {
        double value;
        const char* text;
    } doubles[] = {{0.1, "0.1"},
                   {1e20, "100000000000000000000"},
                   {-1.5, "-1.5"},
                   {1.0 / 3, "0.333333333333333"},
                   {123456789.123456789, "123456789.123457"},
                   {0.0, "0"}};
    for (const auto& d : doubles)
    {
        SCOPED_TRACE(d.text);
        Dec value;
        System_Decimal_ctor_Double(&value, d.value, nullptr);
        EXPECT_EQ(T(value), d.text);
    }
    // 1e29 is finite but above the largest decimal, about 7.9e28. NaN and infinity must raise the
    // same class.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e29})
    {
        Dec value;
        EXPECT_EQ(CaughtClass([&] { System_Decimal_ctor_Double(&value, bad, nullptr); }), "OverflowException");
    }
    EXPECT_EQ(System_Decimal_ToDouble_System_Decimal(P("1.5"), nullptr), 1.5);
    EXPECT_EQ(System_Decimal_ToInt32_System_Decimal(P("-2.7"), nullptr), -2);
    // The fraction is dropped before the range check, so a value slightly above INT64_MAX still
    // converts.
    EXPECT_EQ(System_Decimal_ToInt64_System_Decimal(P("9223372036854775807.9"), nullptr), INT64_MAX);
    EXPECT_EQ(CaughtClass([] { System_Decimal_ToInt32_System_Decimal(P("3000000000"), nullptr); }),
              "OverflowException");
    EXPECT_EQ(CaughtClass([] { System_Decimal_ToInt64_System_Decimal(P("9223372036854775808"), nullptr); }),
              "OverflowException");

    Dec made;
    // The arguments are the low, middle and high 32 bits, the sign and the scale: 1 / 10^3,
    // negated, is -0.001.
    System_Decimal_ctor_Int32_Int32_Int32_Boolean_Byte(&made, 1, 0, 0, true, 3, nullptr);
    EXPECT_EQ(T(made), "-0.001");
    ManagedArray* bits = System_Decimal_GetBits_System_Decimal(made, nullptr);
    // Stops the test on a wrong length, because the next lines read four elements through a raw
    // pointer.
    ASSERT_EQ(bits->length, 4u);
    const auto* parts = static_cast<const int32_t*>(ZentuArrayGetElementAddress(bits, 4, 0));
    // The last word packs the sign in bit 31 and the scale from bit 16: 0x80000000 | (3 << 16) is
    // 0x80030000.
    EXPECT_EQ((std::vector<int32_t>(parts, parts + 4)),
              (std::vector<int32_t>{1, 0, 0, static_cast<int32_t>(0x80030000u)}));
    // 28 is the largest scale, so 29 is the first one refused.
    EXPECT_EQ(
        CaughtClass([&] { System_Decimal_ctor_Int32_Int32_Int32_Boolean_Byte(&made, 1, 0, 0, false, 29, nullptr); }),
        "ArgumentOutOfRangeException");
}

TEST_F(CorlibTest, DecimalEqualityAndOrdering)
{
    Dec a = P("1.5"), b = P("1.50"), c = P("-2");
    EXPECT_TRUE(System_Decimal_op_Equality_System_Decimal_System_Decimal(a, b, nullptr));
    EXPECT_TRUE(System_Decimal_Equals_System_Decimal(&a, b, nullptr));
    // Equal values must hash alike, so the hash cannot depend on the scale that separates 1.5 from
    // 1.50.
    EXPECT_EQ(System_Decimal_GetHashCode(&a, nullptr), System_Decimal_GetHashCode(&b, nullptr));
    EXPECT_TRUE(System_Decimal_op_LessThan_System_Decimal_System_Decimal(c, a, nullptr));
    EXPECT_FALSE(System_Decimal_op_GreaterThanOrEqual_System_Decimal_System_Decimal(c, a, nullptr));
    EXPECT_EQ(System_Decimal_Compare_System_Decimal_System_Decimal(a, c, nullptr), 1);
    // The two zeros differ in input sign and scale, yet must compare equal.
    Dec zero = P("0"), negativeZero = P("-0.0");
    EXPECT_TRUE(System_Decimal_op_Equality_System_Decimal_System_Decimal(zero, negativeZero, nullptr));
    ManagedObject* boxed = ZentuBox(ZentuTypeFromIndex(kType_System_Decimal), &b);
    EXPECT_TRUE(System_Decimal_Equals_Object(&a, boxed, nullptr));
    // A boxed Int32 is not converted: Equals answers false, while CompareTo below throws for the
    // same argument.
    EXPECT_FALSE(System_Decimal_Equals_Object(&a, BoxInt(1), nullptr));
    // Null orders before any value, so the result is 1 and no exception is raised.
    EXPECT_EQ(System_Decimal_CompareTo_Object(&a, nullptr, nullptr), 1);
    EXPECT_EQ(System_Decimal_CompareTo_Object(&c, boxed, nullptr), -1);
    EXPECT_EQ(CaughtClass([&] { System_Decimal_CompareTo_Object(&a, BoxInt(1), nullptr); }), "ArgumentException");
}

} // namespace

} // namespace corlib_decimal_tests
