// Numbers in cultures through the primitives' and Decimal's format-provider forms: the standard and custom
// formats with each culture's symbols, group sizes and currency and percent patterns, Parse under
// NumberStyles, the current thread's culture as the default, and round trips in every culture of the tables.
#include "tests/scripts/corlib/CorlibTestSupport.h"

#include "libzentu/icalls/mscorlib/System.Globalization/CultureInfo.h"
#include "libzentu/vm/Thread.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_number_culture_tests
{

using namespace zentu::test::corlib;

namespace
{

using Culture = System_Globalization_CultureInfo_t;
using Provider = ManagedObject;
using Dec = System_Decimal_t;

Culture* CultureNamed(const char* name)
{
    auto* c = reinterpret_cast<Culture*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Globalization_CultureInfo)));
    System_Globalization_CultureInfo_ctor_String(c, S(name), nullptr);
    return c;
}

Provider* P(Culture* c) { return reinterpret_cast<Provider*>(c); }
Culture* Invariant() { return System_Globalization_CultureInfo_get_InvariantCulture(nullptr); }

std::string DoubleIn(double v, const char* format, Culture* c)
{
    System_Double_t value{v};
    return Text(System_Double_ToString_String_System_IFormatProvider(&value, S(format), P(c), nullptr));
}

std::string IntIn(int32_t v, const char* format, Culture* c)
{
    System_Int32_t value{v};
    return Text(System_Int32_ToString_String_System_IFormatProvider(&value, S(format), P(c), nullptr));
}

Dec DecimalIn(const char* s, int32_t styles, Culture* c)
{
    return System_Decimal_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(S(s), styles, P(c),
                                                                                                nullptr);
}

std::string DecimalText(Dec d, const char* format, Culture* c)
{
    return Text(System_Decimal_ToString_String_System_IFormatProvider(&d, S(format), P(c), nullptr));
}

int32_t IntParse(const char* s, int32_t styles, Culture* c)
{
    return System_Int32_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(S(s), styles, P(c),
                                                                                              nullptr);
}

double DoubleParse(const char* s, int32_t styles, Culture* c)
{
    return System_Double_Parse_String_System_Globalization_NumberStyles_System_IFormatProvider(S(s), styles, P(c),
                                                                                               nullptr);
}

// NumberStyles values.
constexpr int32_t kInteger = 7, kNumber = 111, kFloat = 167, kCurrency = 383, kHexNumber = 515;
constexpr int32_t kParentheses = 16 | 1 | 2, kTrailingSign = 8;

TEST_F(CorlibTest, StandardAndCustomFormatsInThreeCultures)
{
    Culture* inv = Invariant();
    Culture* us = CultureNamed("en-US");
    Culture* de = CultureNamed("de-DE");
    struct Case
    {
        double value;
        const char* format;
        const char* invariant;
        const char* us;
        const char* de;
    } cases[] = {
        // Currency: the invariant "¤n"/"(¤n)", en-US "$n"/"($n)", de-DE "n €"/"-n €".
        {1234.5, "C", "\xc2\xa4" "1,234.50", "$1,234.50", "1.234,50 \xe2\x82\xac"},
        {-1234.5, "C", "(\xc2\xa4" "1,234.50)", "($1,234.50)", "-1.234,50 \xe2\x82\xac"},
        {0.125, "C0", "\xc2\xa4" "0", "$0", "0 \xe2\x82\xac"},
        {0.256, "P1", "25.6 %", "25.6 %", "25,6 %"},
        {-0.256, "P1", "-25.6 %", "-25.6 %", "-25,6 %"},
        {-9876543.21, "N", "-9,876,543.21", "-9,876,543.21", "-9.876.543,21"},
        {1234567.891, "#,##0.00", "1,234,567.89", "1,234,567.89", "1.234.567,89"},
        // Quoted literals and escapes stay as written; the point and groups are the culture's.
        {1234.5, "#,##0.0 'EUR'", "1,234.5 EUR", "1,234.5 EUR", "1.234,5 EUR"},
        {1234.5, "\\#0.0\\.", "#1234.5.", "#1234.5.", "#1234,5."},
        {-2.5, "0.0;(0.0)", "(2.5)", "(2.5)", "(2,5)"},
        {0.5, "0%", "50%", "50%", "50%"},
        {1.5e10, "0.0E+0", "1.5E+10", "1.5E+10", "1,5E+10"},
        {-1.5e-10, "G", "-1.5E-10", "-1.5E-10", "-1,5E-10"},
        {0.1, "R", "0.1", "0.1", "0,1"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DoubleIn(c.value, c.format, inv), c.invariant) << c.format;
        EXPECT_EQ(DoubleIn(c.value, c.format, us), c.us) << c.format;
        EXPECT_EQ(DoubleIn(c.value, c.format, de), c.de) << c.format;
    }
    EXPECT_EQ(DoubleIn(-std::numeric_limits<double>::infinity(), "N", de), "-unendlich");
    EXPECT_EQ(IntIn(-1234567, "N0", de), "-1.234.567");
    EXPECT_EQ(IntIn(-42, "D8", de), "-00000042");
    EXPECT_EQ(IntIn(255, "X4", de), "00FF");
    EXPECT_EQ(IntIn(-5, "C", us), "($5.00)");
    EXPECT_EQ(IntIn(7, "000 'Stk.'", de), "007 Stk.");

    // India groups currency amounts by three, then by two: 1,23,45,678.50.
    Culture* hi = CultureNamed("hi-IN");
    EXPECT_EQ(DoubleIn(12345678.5, "C", hi), "\xe2\x82\xb9" "1,23,45,678.50");
    EXPECT_EQ(DoubleIn(-12345678.5, "C", hi), "-\xe2\x82\xb9" "1,23,45,678.50");
    // Japan's yen has no decimals by default.
    EXPECT_EQ(DoubleIn(1234.5, "C", CultureNamed("ja-JP")).substr(3), "1,235");
}

TEST_F(CorlibTest, ParseUnderNumberStylesInCultures)
{
    Culture* us = CultureNamed("en-US");
    Culture* de = CultureNamed("de-DE");
    Culture* inv = Invariant();
    struct IntCase
    {
        const char* text;
        int32_t styles;
        Culture* culture;
        int32_t value;
    } ints[] = {
        {" -42 ", kInteger, inv, -42},
        {"(42)", kParentheses, us, -42},
        {"42-", kTrailingSign, us, -42},
        {"1.234", kNumber, de, 1234},
        {"1,234.00", kNumber, us, 1234},
        {"$1,234", kCurrency, us, 1234},
        {"($7)", kCurrency, us, -7},
        {"ff", kHexNumber, inv, 255},
        {"FFFFFFFF", kHexNumber, inv, -1},
        {"-2147483648", kInteger, inv, -2147483647 - 1},
        {"12e2", kFloat, inv, 1200},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(IntParse(c.text, c.styles, c.culture), c.value) << c.text;

    struct BadCase
    {
        const char* text;
        int32_t styles;
        Culture* culture;
        const char* exception;
    } bad[] = {
        {"1.234", kNumber, us, "OverflowException"}, // a fraction
        {"2147483648", kInteger, inv, "OverflowException"},
        {"100000000", kHexNumber, inv, "OverflowException"},
        {"1,000", kInteger, us, "FormatException"},
        {"", kInteger, inv, "FormatException"},
        {"-", kInteger, inv, "FormatException"},
        {"(42", kParentheses, us, "FormatException"},
        {"42-", kInteger, us, "FormatException"},
        {"0x10", kHexNumber, inv, "FormatException"},
        {"1e", kFloat, inv, "FormatException"},
        {"1", 0x10000, inv, "ArgumentException"},
        {"1", 512 | 32, inv, "ArgumentException"},
    };
    for (const BadCase& c : bad)
        EXPECT_EQ(CaughtClass([&] { IntParse(c.text, c.styles, c.culture); }), c.exception) << c.text;
    EXPECT_EQ(CaughtClass([] { System_Int32_Parse_String(nullptr, nullptr); }), "ArgumentNullException");

    EXPECT_EQ(DoubleParse("1,5e3", kFloat, de), 1500.0);
    EXPECT_EQ(DoubleParse("-1.234,5", kFloat | 64, de), -1234.5);
    EXPECT_EQ(CaughtClass([&] { DoubleParse("1.5", kFloat, de); }), "FormatException");
    EXPECT_EQ(CaughtClass([&] { DoubleParse("1e400", kFloat, us); }), "OverflowException");
    EXPECT_EQ(DoubleParse("1e-400", kFloat, us), 0.0);
    EXPECT_TRUE(std::isinf(DoubleParse("-unendlich", kFloat, de)));
    EXPECT_EQ(CaughtClass([] { System_Single_Parse_String_System_IFormatProvider(S("1e39"), nullptr, nullptr); }),
              "OverflowException");

    // TryParse answers false and 0 rather than throwing.
    int32_t result = 5;
    EXPECT_FALSE(System_Int32_TryParse_String_System_Globalization_NumberStyles_System_IFormatProvider_Int32Ref(
        S("12x"), kInteger, P(us), &result, nullptr));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(System_Int32_TryParse_String_System_Globalization_NumberStyles_System_IFormatProvider_Int32Ref(
        S("1.000.000"), kNumber, P(de), &result, nullptr));
    EXPECT_EQ(result, 1000000);
    double real = 1;
    EXPECT_FALSE(System_Double_TryParse_String_DoubleRef(nullptr, &real, nullptr));
    EXPECT_EQ(real, 0.0);
}

TEST_F(CorlibTest, DecimalFormatsAndParsesInCultures)
{
    Culture* inv = Invariant();
    Culture* us = CultureNamed("en-US");
    Culture* de = CultureNamed("de-DE");
    const Dec price = DecimalIn("1234.565", kNumber, inv);
    EXPECT_EQ(DecimalText(price, nullptr, inv), "1234.565");
    EXPECT_EQ(DecimalText(price, nullptr, de), "1234,565");
    EXPECT_EQ(DecimalText(price, "N2", de), "1.234,57");
    EXPECT_EQ(DecimalText(price, "C", us), "$1,234.57");
    EXPECT_EQ(DecimalText(price, "F0", inv), "1235");
    EXPECT_EQ(DecimalText(price, "E2", inv), "1.23E+003");
    EXPECT_EQ(DecimalText(price, "0.0000", inv), "1234.5650");
    EXPECT_EQ(DecimalText(DecimalIn("-0.50", kNumber, inv), nullptr, inv), "-0.50");
    EXPECT_EQ(DecimalText(DecimalIn("-0.50", kNumber, inv), "P0", de), "-50 %");
    EXPECT_EQ(DecimalText(DecimalIn("0.000", kNumber, inv), nullptr, inv), "0.000");

    const Dec euros = DecimalIn("1.234,56 \xe2\x82\xac", kCurrency, de);
    EXPECT_EQ(DecimalText(euros, nullptr, inv), "1234.56");
    EXPECT_EQ(DecimalText(DecimalIn("-1,5e2", kFloat, de), nullptr, inv), "-150");
    // 29 significant digits are kept; past them the value rounds; a magnitude past the largest overflows.
    EXPECT_EQ(DecimalText(DecimalIn("0.12345678901234567890123456789", kNumber, inv), nullptr, inv),
              "0.1234567890123456789012345679");
    EXPECT_EQ(CaughtClass([&] { DecimalIn("79228162514264337593543950336", kNumber, inv); }), "OverflowException");
    EXPECT_EQ(CaughtClass([&] { DecimalIn("1,5", kNumber | 512, inv); }), "ArgumentException");
    EXPECT_EQ(CaughtClass([&] { DecimalIn("1.5.", kNumber, inv); }), "FormatException");

    // String.Format hands a decimal its item format.
    ManagedObject* boxed = ZentuBox(ZentuTypeFromIndex(kType_System_Decimal), const_cast<Dec*>(&price));
    EXPECT_EQ(Text(System_String_Format_String_Object(S("[{0:N1}]"), boxed, nullptr)), "[1,234.6]");
}

TEST_F(CorlibTest, TheCurrentThreadsCultureIsTheDefault)
{
    ASSERT_TRUE(ZentuThreadInitialize());
    ZentuThreadAttach(nullptr);
    System_Threading_Thread_t* thread = System_Threading_Thread_get_CurrentThread(nullptr);
    Culture* saved = System_Threading_Thread_get_CurrentCulture(thread, nullptr);
    Culture* de = CultureNamed("de-DE");
    System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(thread, de, nullptr);
    System_Double_t half{1.5};
    System_Single_t quarter{-0.25f};
    System_Int32_t big{1234567};
    EXPECT_EQ(Text(System_Double_ToString(&half, nullptr)), "1,5");
    EXPECT_EQ(Text(System_Single_ToString(&quarter, nullptr)), "-0,25");
    EXPECT_EQ(Text(System_Int32_ToString_String(&big, S("N0"), nullptr)), "1.234.567");
    EXPECT_EQ(System_Double_Parse_String(S("1.234,5"), nullptr), 1234.5);
    EXPECT_EQ(System_Single_Parse_String(S("0,5"), nullptr), 0.5f);
    EXPECT_EQ(System_Int32_Parse_String(S("-12"), nullptr), -12);
    EXPECT_EQ(Text(System_String_Format_String_Object(S("{0:F2}"), BoxDouble(2.5), nullptr)), "2,50");
    // A provider given wins over the thread's culture; a null one means the thread's.
    EXPECT_EQ(Text(System_Double_ToString_System_IFormatProvider(&half, P(Invariant()), nullptr)), "1.5");
    EXPECT_EQ(Text(System_Double_ToString_System_IFormatProvider(&half, nullptr, nullptr)), "1,5");
    // GetFormat and GetInstance hand out the culture's number format.
    EXPECT_EQ(System_Globalization_NumberFormatInfo_GetInstance_System_IFormatProvider(P(de), nullptr), de->numInfo);
    EXPECT_EQ(System_Globalization_NumberFormatInfo_GetInstance_System_IFormatProvider(nullptr, nullptr), de->numInfo);
    System_Threading_Thread_set_CurrentCulture_System_Globalization_CultureInfo(thread, saved, nullptr);
    EXPECT_EQ(Text(System_Double_ToString_System_IFormatProvider(&half, P(Invariant()), nullptr)), "1.5");
}

// Every culture of the tables reads back what it writes: the round-trip form, the number form with its
// groups, and its currency form.
TEST_F(CorlibTest, EveryCultureRoundTripsItsNumbers)
{
    using zentu::icalls::CultureTables;
    for (int32_t i = 0; i < CultureTables::Count(); ++i)
    {
        const char* name = CultureTables::Text(CultureTables::Record(i).name);
        Culture* c = CultureNamed(name);
        for (double v : {0.1, -123456.789, 1e21, -4.9e-300, 98765.4321})
        {
            EXPECT_EQ(DoubleParse(DoubleIn(v, "R", c).c_str(), kFloat, c), v) << name << " " << v;
            const std::string grouped = DoubleIn(v, "N4", c);
            if (std::fabs(v) < 1e15 && std::fabs(v) > 1e-3)
            {
                EXPECT_NEAR(DoubleParse(grouped.c_str(), kNumber, c), v, 1e-4) << name << " " << grouped;
            }
        }
        const Dec amount = DecimalIn("-98765.43", kNumber, Invariant());
        const std::string money = DecimalText(amount, "C2", c);
        Dec back{};
        ASSERT_TRUE(System_Decimal_TryParse_String_System_Globalization_NumberStyles_System_IFormatProvider_System_DecimalRef(
            S(money.c_str()), kCurrency, P(c), &back, nullptr))
            << name << " " << money;
        EXPECT_EQ(DecimalText(back, nullptr, Invariant()), "-98765.43") << name << " " << money;
    }
}

} // namespace

} // namespace corlib_number_culture_tests
