// Decimal arithmetic: the result codes, rounding of sums, products and quotients, conversions and digits.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "libzentu/icalls/mscorlib/System/Decimal.h"

using namespace zentu::icalls;

namespace
{

// Builds decimals from raw parts, runs one operation and compares the outcome as text, which shows
// scale and sign as well as value. Add, Multiply, SetExponent and FloorOrTruncate write into their
// first operand, while Divide has a separate result. Each operation that can fail returns a code,
// and the overflow and zero-divisor cases of Add, Divide and SetExponent also check that the
// target keeps its old value.
DecimalValue Make(uint64_t low64, int scale, bool negative = false, uint32_t hi32 = 0)
{
    DecimalValue d;
    // The scale sits in bits 16 to 23 and the sign in bit 31, so -1.5, stored as 15 with scale 1,
    // has the flags 0x80010000.
    d.flags = static_cast<uint32_t>(scale) << 16 | (negative ? 0x80000000u : 0);
    d.hi32 = hi32;
    d.lo32 = static_cast<uint32_t>(low64);
    d.mid32 = static_cast<uint32_t>(low64 >> 32);
    return d;
}

// The value as text: digits of the 96-bit magnitude with the point placed by the scale.
std::string Text(const DecimalValue& d)
{
    // The parts are widened before shifting, because shifting a 32-bit value by 32 or more is
    // undefined.
    unsigned __int128 m =
        static_cast<unsigned __int128>(d.hi32) << 64 | static_cast<unsigned __int128>(d.mid32) << 32 | d.lo32;
    std::string digits;
    // The body runs at least once, so a zero magnitude still yields the digit "0".
    do
    {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    int scale = (d.flags >> 16) & 0xff;
    // Padding leaves at least one digit before the point: 5 with scale 2 becomes "005" and then
    // "0.05".
    while (static_cast<int>(digits.size()) <= scale)
        digits.insert(digits.begin(), '0');
    if (scale > 0)
        digits.insert(digits.end() - scale, '.');
    // A negative zero would print as "-0", so each expected "0" also requires a cleared sign.
    // Trailing zeros are not trimmed either.
    return ((d.flags & 0x80000000u) ? "-" : "") + digits;
}

// The point counts the digits before the decimal point, and a non-zero sign makes the value
// negative. Callers that ignore the result code may leave out the last argument.
DecimalValue Parse(const std::u16string& digits, int point, int sign = 0, int32_t* code = nullptr)
{
    DecimalValue d;
    int32_t c = Decimal::FromDigits(&d, digits.c_str(), static_cast<int32_t>(digits.size()), point, sign);
    if (code != nullptr)
        *code = c;
    return d;
}

} // namespace

TEST(Decimal, CompareSignsZerosAndScales)
{
    DecimalValue plusZero = Make(0, 0), minusZero = Make(0, 0, true);
    DecimalValue minusFive = Make(5, 0, true);
    EXPECT_EQ(Decimal::Compare(&plusZero, &minusZero), 0);
    EXPECT_EQ(Decimal::Compare(&plusZero, &minusFive), 1);
    EXPECT_EQ(Decimal::Compare(&minusFive, &plusZero), -1);
    DecimalValue oneHalf = Make(5, 1), fiftyHundredths = Make(50, 2), oneFifty = Make(150, 2);
    EXPECT_EQ(Decimal::Compare(&oneHalf, &fiftyHundredths), 0);
    EXPECT_EQ(Decimal::Compare(&oneHalf, &oneFifty), -1);
    // Bringing both to scale 28 would take about 7.9 * 10^56, more than even 128 bits hold, so the
    // comparison cannot rely on plain rescaling.
    DecimalValue big = Make(~0ull, 0, false, 0xffffffffu), tiny = Make(1, 28);
    EXPECT_EQ(Decimal::Compare(&big, &tiny), 1);
    DecimalValue negBig = Make(~0ull, 0, true, 0xffffffffu), negTiny = Make(1, 28, true);
    EXPECT_EQ(Decimal::Compare(&negBig, &negTiny), -1);
}

TEST(Decimal, AddRoundsAndOverflows)
{
    struct Case
    {
        DecimalValue a, b;
        const char* sum;
    } cases[] = {
        {Make(15, 1), Make(25, 2), "1.75"},
        {Make(15, 1), Make(25, 2, true), "1.25"},
        {Make(25, 2), Make(15, 1, true), "-1.25"},
        {Make(5, 0), Make(5, 0, true), "0"},
        {Make(1, 0), Make(1, 28), "1.0000000000000000000000000001"},
        // 30 significant digits do not fit: the sum keeps 27 places and its last half rounds up.
        {Make(10, 0), Make(15, 28), "10.000000000000000000000000002"},
    };
    for (Case& c : cases)
    {
        // Add overwrites its first operand, so a copy keeps the case data intact.
        DecimalValue a = c.a;
        ASSERT_EQ(Decimal::Add(&a, &c.b), kDecimalSuccess) << c.sum;
        EXPECT_EQ(Text(a), c.sum);
    }
    // This is 2^96 - 1 at scale 0: no decimal place is left to give up, so adding one cannot be
    // rounded into range.
    DecimalValue max = Make(~0ull, 0, false, 0xffffffffu), one = Make(1, 0);
    DecimalValue before = max;
    EXPECT_EQ(Decimal::Add(&max, &one), kDecimalOverflow);
    EXPECT_EQ(Text(max), Text(before));
    EXPECT_EQ(Text(max), "79228162514264337593543950335");
}

TEST(Decimal, MultiplyScalesAndRounds)
{
    DecimalValue a = Make(15, 1), b = Make(15, 1);
    // Magnitudes multiply and scales add: 15 * 15 = 225 with scale 1 + 1 = 2.
    ASSERT_EQ(Decimal::Multiply(&a, &b), kDecimalSuccess);
    EXPECT_EQ(Text(a), "2.25");
    // 28 decimal places of a third times three.
    DecimalValue third = Parse(u"3333333333333333333333333333", 0), three = Make(3, 0);
    ASSERT_EQ(Decimal::Multiply(&third, &three), kDecimalSuccess);
    EXPECT_EQ(Text(third), "0.9999999999999999999999999999");
    // A product past 28 places rounds: 0.0000000000001 squared is 1e-26, and times 1e-3 rounds away.
    DecimalValue small = Make(1, 13), small2 = Make(1, 13), thousandth = Make(1, 3);
    ASSERT_EQ(Decimal::Multiply(&small, &small2), kDecimalSuccess);
    EXPECT_EQ(Text(small), "0.00000000000000000000000001");
    // The exact scale would be 26 + 3 = 29, one too many. Dropping a place turns 1 into 0.1, which
    // rounds to zero, and the result keeps scale 28.
    ASSERT_EQ(Decimal::Multiply(&small, &thousandth), kDecimalSuccess);
    EXPECT_EQ(Text(small), "0.0000000000000000000000000000");
    DecimalValue max = Make(~0ull, 0, false, 0xffffffffu), two = Make(2, 0, true);
    EXPECT_EQ(Decimal::Multiply(&max, &two), kDecimalOverflow);
    DecimalValue x = Make(123456789, 4, true), y = Make(1000, 0);
    ASSERT_EQ(Decimal::Multiply(&x, &y), kDecimalSuccess);
    // The scale of 4 survives even though the last three digits are zeros.
    EXPECT_EQ(Text(x), "-12345678.9000");
}

TEST(Decimal, DivideQuotientsAndZeroDivisors)
{
    struct Case
    {
        // Exact quotients come back without trailing zeros, as 0.125 does; others are rounded at
        // 28 places, so 2/3 ends in 7. Dividing by 0.01 gives 100 with scale 0.
        DecimalValue a, b;
        const char* quotient;
    } cases[] = {
        {Make(7, 0), Make(7, 0), "1"},
        {Make(7, 0, true), Make(7, 0), "-1"},
        {Make(1, 0), Make(3, 0), "0.3333333333333333333333333333"},
        {Make(2, 0), Make(3, 0), "0.6666666666666666666666666667"},
        {Make(1, 0), Make(8, 0), "0.125"},
        {Make(10, 0), Make(4, 0, true), "-2.5"},
        {Make(0, 0), Make(4, 0), "0"},
        {Make(1, 0), Make(1, 2), "100"},
    };
    for (Case& c : cases)
    {
        // The result starts at 99, so a quotient that was never written would show.
        DecimalValue r = Make(99, 0);
        ASSERT_EQ(Decimal::Divide(&r, &c.a, &c.b), kDecimalSuccess) << c.quotient;
        EXPECT_EQ(Text(r), c.quotient);
    }
    DecimalValue seven = Make(7, 0), zero = Make(0, 0), r = Make(42, 0);
    EXPECT_EQ(Decimal::Divide(&r, &seven, &zero), kDecimalDivideByZero);
    // Zero divided by zero is reported in the same way as any other zero divisor.
    EXPECT_EQ(Decimal::Divide(&r, &zero, &zero), kDecimalDivideByZero);
    EXPECT_EQ(Text(r), "42");
    DecimalValue max = Make(~0ull, 0, false, 0xffffffffu), tenth = Make(1, 1);
    EXPECT_EQ(Decimal::Divide(&r, &max, &tenth), kDecimalOverflow);
    EXPECT_EQ(Text(r), "42");
}

TEST(Decimal, IntegerConversions)
{
    DecimalValue d = Make(25, 1);
    int64_t i = 0;
    ASSERT_EQ(Decimal::ToInt64(&d, &i), kDecimalSuccess);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would
    // give 2.
    EXPECT_EQ(i, 3);
    d = Make(25, 1, true);
    ASSERT_EQ(Decimal::ToInt64(&d, &i), kDecimalSuccess);
    EXPECT_EQ(i, -3);
    // A magnitude of 2^63 fits int64_t just as a negative number, so the same digits without the
    // sign overflow below.
    d = Make(9223372036854775808ull, 0, true);
    ASSERT_EQ(Decimal::ToInt64(&d, &i), kDecimalSuccess);
    EXPECT_EQ(i, INT64_MIN);
    d = Make(9223372036854775808ull, 0);
    EXPECT_EQ(Decimal::ToInt64(&d, &i), kDecimalOverflow);
    uint64_t u = 9;
    // Rounding comes before the sign check: -0.4 becomes 0 and is accepted, while -1 overflows.
    // Starting u at 9 shows that the zero was written.
    d = Make(4, 1, true);
    ASSERT_EQ(Decimal::ToUInt64(&d, &u), kDecimalSuccess);
    EXPECT_EQ(u, 0u);
    d = Make(1, 0, true);
    EXPECT_EQ(Decimal::ToUInt64(&d, &u), kDecimalOverflow);
    // A high word of 1 means 2^64, one more than uint64_t can hold.
    d = Make(0, 0, false, 1);
    EXPECT_EQ(Decimal::ToUInt64(&d, &u), kDecimalOverflow);
    d = Make(~0ull, 0);
    ASSERT_EQ(Decimal::ToUInt64(&d, &u), kDecimalSuccess);
    EXPECT_EQ(u, ~0ull);

    struct Floor
    {
        DecimalValue value;
        // The flag matters for negative values with a fraction: -1.5 floors to -2 but truncates to
        // -1. -2.0 has no fraction to round, so it stays -2, and the result has scale 0.
        bool floor;
        const char* result;
    } floors[] = {{Make(15, 1, true), true, "-2"},
                  {Make(15, 1, true), false, "-1"},
                  {Make(15, 1), true, "1"},
                  {Make(20, 1, true), true, "-2"},
                  {Make(7, 0), true, "7"}};
    for (Floor& f : floors)
    {
        Decimal::FloorOrTruncate(&f.value, f.floor);
        EXPECT_EQ(Text(f.value), f.result);
    }
}

TEST(Decimal, ToDoubleAndExponent)
{
    DecimalValue d = Make(1, 1);
    // The comparison is exact, so the conversion must produce the very double the compiler picks
    // for 0.1.
    EXPECT_EQ(Decimal::ToDouble(&d), 0.1);
    d = Make(1, 0);
    EXPECT_EQ(Decimal::ToDouble(&d), 1.0);
    d = Make(0, 5, true);
    EXPECT_EQ(Decimal::ToDouble(&d), 0.0);
    // 0.0 == -0.0 holds, so the sign has to be tested separately; a negative decimal zero becomes
    // a positive double.
    EXPECT_FALSE(std::signbit(Decimal::ToDouble(&d)));
    d = Make(123456, 3, true);
    EXPECT_EQ(Decimal::ToDouble(&d), -123.456);
    d = Make(~0ull, 0, false, 0xffffffffu);
    EXPECT_EQ(Decimal::ToDouble(&d), 79228162514264337593543950335.0);

    d = Make(15, 1);
    // The call multiplies the current value by a power of ten, and effects add up: 1.5, then 15,
    // then 15000, then 1.5 * 10^-26.
    ASSERT_EQ(Decimal::SetExponent(&d, 1), kDecimalSuccess);
    EXPECT_EQ(Text(d), "15");
    ASSERT_EQ(Decimal::SetExponent(&d, 3), kDecimalSuccess);
    EXPECT_EQ(Text(d), "15000");
    ASSERT_EQ(Decimal::SetExponent(&d, -30), kDecimalSuccess);
    EXPECT_EQ(Text(d), "0.0000000000000000000000000150");
    d = Make(1, 0);
    EXPECT_EQ(Decimal::SetExponent(&d, 40), kDecimalOverflow);
    // An exponent close to the int32_t limit must give the same overflow code as 40, with the
    // value left alone.
    EXPECT_EQ(Decimal::SetExponent(&d, 2000000000), kDecimalOverflow);
    EXPECT_EQ(Text(d), "1");
}

TEST(Decimal, FromDigitsRoundsAtTwentyNineDigits)
{
    struct Case
    {
        std::u16string digits;
        // Leading zeros count towards the point, so "0015" with 3 reads as 001.5, and a negative
        // point puts zeros in front. A point beyond the last digit, as in "12" with 5, gives code
        // 2 instead of 12000.
        int point;
        int sign;
        int32_t code;
        // At 29 digits an exact half goes to the even neighbour: 9 followed by 5 moves up to 90,
        // while 8 followed by 50 stays. Anything above half, as in 8 followed by 51, rounds up.
        // Integer conversions differ, taking halves away from zero.
        const char* value;
    } cases[] = {
        {u"123456789012345678901234567895", 1, 0, 0, "1.2345678901234567890123456790"},
        {u"1234567890123456789012345678850", 1, 0, 0, "1.2345678901234567890123456788"},
        {u"1234567890123456789012345678907", 1, 0, 0, "1.2345678901234567890123456789"},
        {u"1234567890123456789012345678851", 1, 0, 0, "1.2345678901234567890123456789"},
        {u"15", 1, 1, 0, "-1.5"},
        {u"0015", 3, 0, 0, "1.5"},
        {u"1", -2, 0, 0, "0.001"},
        {u"000", 1, 1, 0, "0"},
        {u"12", 5, 0, 2, nullptr},
        {u"1.5", 1, 0, 2, nullptr},
        {u"1x", 1, 0, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        int32_t code = -1;
        DecimalValue d = Parse(c.digits, c.point, c.sign, &code);
        EXPECT_EQ(code, c.code) << std::string(c.digits.begin(), c.digits.end());
        if (c.value != nullptr)
        {
            EXPECT_EQ(Text(d), c.value);
        }
    }
    // Digits past the rounding position are not read once a non-zero digit stops the scan there.
    std::u16string digits = u"12345678901234567890123456789";
    // The 9 is the thirtieth digit and already decides the rounding, so the x is never reached; in
    // "1x" above, it falls among the digits to keep and is refused.
    digits += u"9x";
    int32_t code = -1;
    DecimalValue d = Parse(digits, 29, 0, &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Text(d), "12345678901234567890123456790");
}
