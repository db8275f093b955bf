// Number formatting: custom format strings, the standard specifiers and String.Format items.
#include "tests/scripts/corlib/FormatTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_number_format_tests
{

using namespace zentu::test::formats;

namespace
{

TEST_F(CorlibFormatTest, CustomFormatsOfDoubles)
{
    const DoubleCase cases[] = {
        // Placeholders and rounding half away from zero from the 15-digit form.
        {1234.5678, "0.00", "1234.57"},
        {0.5, "0", "1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {2.675, "0.00", "2.68"},
        {9.995, "0.00", "10.00"},
        {0.45, "#.#", ".5"},
        {0.0, "#", ""},
        {0.0, "#.##", ""},
        {0.0, "0.0#", "0.0"},
        {3.1, "00.000", "03.100"},
        {1.23, "0.0.0", "1.23"},
        {123456789012345678.0, "0", "123456789012346000"},
        {0.1, "0.00000000000000000000", "0.10000000000000000000"},
        {-0.4, "0", "0"},
        {-0.001, "0.00", "0.00"},
        {-0.0, "0.00", "0.00"},
        // Group separators and scaling commas.
        {1234567.891, "#,#", "1,234,568"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {1234567890.0, "#,,,", "1"},
        {1234567890.0, "#,##0,,", "1,235"},
        {1234567.0, "0,,.0", "1.2"},
        {5.0, "0,000", "0,005"},
        {-1234.0, "#,##0", "-1,234"},
        {1234.0, "0.0,0", "1234.00"},
        // Percent and per mille.
        {0.086, "#0.##%", "8.6%"},
        {0.5, "%0", "%50"},
        {0.00123, "0.00\xe2\x80\xb0", "1.23\xe2\x80\xb0"},
        {1.0, "0\xe2\x80\xb0", "1000\xe2\x80\xb0"},
        // Exponents.
        {1234.5678, "0.###E+0", "1.235E+3"},
        {0.00012345, "0.0e-00", "1.2e-04"},
        {0.00012345, "0.0e+00", "1.2e-04"},
        {12345.0, "0.0e-00", "1.2e04"},
        {12345.0, "0.0E0", "1.2E4"},
        {1503.92311, "0.0##e+00", "1.504e+03"},
        {86000.0, "0.###E+0", "8.6E+4"},
        {12345.0, "00E+00", "12E+03"},
        {0.0, "0.0E+0", "0.0E+0"},
        {1e300, "0.00E+000", "1.00E+300"},
        {1e-300, "0.00E+000", "1.00E-300"},
        {1.7976931348623157e308, "0.###E+0", "1.798E+308"},
        {5e-324, "0.0E+0", "4.9E-324"},
        {-1234.0, "0.0E+0", "-1.2E+3"},
        {1000.0, "#.##E+0", "1E+3"},
        {12.0, "0E+0 E+0", "1E+1 E+0"},
        {5.0, "0E", "5E"},
        // Escapes, quoted literals and other characters.
        {5.0, "\\#0", "#5"},
        {5.0, "'#'0", "#5"},
        {5.0, "\"x;\"0", "x;5"},
        {5.0, "0'", "5"},
        {5.0, "x0y", "x5y"},
        {-5.0, "x0y", "-x5y"},
        {-5.0, "abc", "-abc"},
        {5.0, "0\\", "5"},
        {1.5, "0.0 'kg'", "1.5 kg"},
        // Sections.
        {1234.0, "##;(##)", "1234"},
        {-1234.0, "##;(##)", "(1234)"},
        {0.0, "##;(##);**Zero**", "**Zero**"},
        {-0.001, "0.00;(0.00)", "0.00"},
        {-0.001, "0.00;(0.00);zero", "zero"},
        {0.001, "0.00;(0.00);zero", "zero"},
        {-5.0, "0;", "-5"},
        {-5.0, "0;;zero", "-5"},
        {0.0, "0;;zero", "zero"},
        {5.0, "0;neg;", "5"},
        {0.0, "0;neg;", "0"},
        {-0.0, "0;(0);zero", "zero"},
        {-0.5, "0;-0", "-1"},
        {-1.5, "#%;(#%)", "(150%)"},
        {2.0, "0';'x;y", "2;x"},
        // The symbols whatever the format.
        {kNaN, "0.00", "NaN"},
        {kInf, "0.00", "Infinity"},
        {-kInf, "#;(#)", "-Infinity"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(DoubleText(c.value, c.format), c.expected) << c.value << " \"" << c.format << "\"";
}

TEST_F(CorlibFormatTest, CustomFormatsOfIntegers)
{
    const IntCase cases[] = {
        {123, "00000", "00123"},
        {12, "0000", "0012"},
        {-12, "0000", "-0012"},
        {0, "#", ""},
        {0, "0", "0"},
        {std::numeric_limits<int32_t>::min(), "#,#", "-2,147,483,648"},
        {1234567890, "(###) ###-####", "(123) 456-7890"},
        {123, "\\#\\#\\# ##0 dollars and \\0\\0 cents \\#\\#\\#", "### 123 dollars and 00 cents ###"},
        {12345, "0E0", "1E4"},
        {12345, "0.00E+00", "1.23E+04"},
        {5, "0.00", "5.00"},
        {5, "#,##0.00", "5.00"},
        {5, "0%", "500%"},
        {1234567, "#,##0,", "1,235"},
        {-5, "0;(0)", "(5)"},
        {0, "0;(0);-", "-"},
        {5, "E100", "E105"},
        {15, "Q123", "Q123"},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(Int32Text(c.value, c.format), c.expected) << c.value << " \"" << c.format << "\"";
    System_Int64_t big{std::numeric_limits<int64_t>::max()};
    EXPECT_EQ(Text(System_String_Format_String_Object(S("{0:#,#}"), Box(kType_System_Int64, big.m_value), nullptr)),
              "9,223,372,036,854,775,807");
}

TEST_F(CorlibFormatTest, StandardScientificCurrencyAndPercent)
{
    const DoubleCase reals[] = {
        {1234.5678, "E", "1.234568E+003"},
        {1234.5678, "e2", "1.23e+003"},
        {1234.5678, "E0", "1E+003"},
        {1234.5678, "E00", "1E+003"},
        {-0.000012345, "E3", "-1.235E-005"},
        {0.0, "E", "0.000000E+000"},
        {-0.0, "E", "0.000000E+000"},
        {1e300, "E2", "1.00E+300"},
        {1e-5, "e", "1.000000e-005"},
        {9.9999996, "E5", "1.00000E+001"},
        {1.0 / 3.0, "E16", "3.3333333333333331E-001"},
        {1.7976931348623157e308, "E", "1.797693E+308"},
        {1234.5678, "C",
         "\xc2\xa4"
         "1,234.57"},
        {-1234.5678, "C",
         "(\xc2\xa4"
         "1,234.57)"},
        {1234.5678, "C0",
         "\xc2\xa4"
         "1,235"},
        {0.0, "C",
         "\xc2\xa4"
         "0.00"},
        {-0.001, "c",
         "\xc2\xa4"
         "0.00"},
        {1234567.125, "C3",
         "\xc2\xa4"
         "1,234,567.125"},
        {0.1234, "P", "12.34 %"},
        {-0.1234, "P1", "-12.3 %"},
        {12.345, "P0", "1,235 %"},
        {0.0, "p", "0.00 %"},
        {-0.00001, "P", "0.00 %"},
        {0.125, "G2", "0.13"},
        {0.1, "R", "0.1"},
        {kNaN, "E", "NaN"},
        {kInf, "C", "Infinity"},
        {-kInf, "P", "-Infinity"},
    };
    for (const DoubleCase& c : reals)
        EXPECT_EQ(DoubleText(c.value, c.format), c.expected) << c.value << " \"" << c.format << "\"";
    const IntCase ints[] = {
        {12345, "E", "1.234500E+004"},
        {12345, "E2", "1.23E+004"},
        {std::numeric_limits<int32_t>::min(), "E", "-2.147484E+009"},
        {0, "e1", "0.0e+000"},
        {5, "C3",
         "\xc2\xa4"
         "5.000"},
        {-5, "c",
         "(\xc2\xa4"
         "5.00)"},
        {1234567, "C",
         "\xc2\xa4"
         "1,234,567.00"},
        {5, "P", "500.00 %"},
        {-12, "P0", "-1,200 %"},
        {12345, "G3", "1.23E+04"},
        {-7, "D3", "-007"},
        {255, "x4", "00ff"},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(Int32Text(c.value, c.format), c.expected) << c.value << " \"" << c.format << "\"";
}

TEST_F(CorlibFormatTest, InvalidStandardSpecifiersRaiseFormatException)
{
    for (const char* format : {"Q", "Z9", "D", "X2", "d5", "A", "K99"})
        EXPECT_EQ(Raised([&] { DoubleText(1.5, format); }), kBadSpecifier) << format;
    for (const char* format : {"Q", "R", "r", "Z9", "W12"})
        EXPECT_EQ(Raised([&] { Int32Text(5, format); }), kBadSpecifier) << format;
    // Three digits make a custom format; an item's bad specifier fails String.Format.
    EXPECT_EQ(Int32Text(5, "Z100"), "Z105");
    EXPECT_EQ(Raised([] { System_String_Format_String_Object(S("{0:Q}"), Box(kType_System_Double, 1.0), nullptr); }),
              kBadSpecifier);
}

TEST_F(CorlibFormatTest, SinglesUseTheirSevenDigitForm)
{
    struct Case
    {
        float value;
        const char* format;
        const char* expected;
    } cases[] = {
        {0.1f, "0.0000000000", "0.1000000000"},
        {1.005f, "0.00", "1.01"},
        {16777216.0f, "", "1.677722E+07"},
        {1e10f, nullptr, "1E+10"},
        {1.0f / 3.0f, "E", "3.333333E-001"},
        {1.0f / 3.0f, "G", "0.3333333"},
        {0.1f, "R", "0.1"},
        {-2.5f, "P0", "-250 %"},
        {std::numeric_limits<float>::quiet_NaN(), "0.0", "NaN"},
    };
    for (const Case& c : cases)
    {
        ManagedObject* boxed = Box(kType_System_Single, c.value);
        const std::string format = c.format ? std::string("{0:") + c.format + "}" : "{0}";
        EXPECT_EQ(Text(System_String_Format_String_Object(S(format.c_str()), boxed, nullptr)), c.expected)
            << c.value << " " << format;
    }
}

TEST_F(CorlibFormatTest, OtherIntegerPrimitivesFormat)
{
    System_SByte_t sbyte{-1};
    EXPECT_EQ(Text(System_SByte_ToString_String(&sbyte, S("X"), nullptr)), "FF");
    EXPECT_EQ(Text(System_SByte_ToString(&sbyte, nullptr)), "-1");
    System_Byte_t byte{200};
    EXPECT_EQ(Text(System_Byte_ToString_String(&byte, S("000.0"), nullptr)), "200.0");
    System_Int16_t int16{-2};
    EXPECT_EQ(Text(System_Int16_ToString_String(&int16, S("x"), nullptr)), "fffe");
    System_UInt16_t uint16{65535};
    EXPECT_EQ(Text(System_UInt16_ToString_String(&uint16, S("N0"), nullptr)), "65,535");
    System_UInt32_t uint32{4294967295u};
    EXPECT_EQ(Text(System_UInt32_ToString(&uint32, nullptr)), "4294967295");
    System_UInt64_t uint64{std::numeric_limits<uint64_t>::max()};
    EXPECT_EQ(Text(System_UInt64_ToString_String(&uint64, S("#,#"), nullptr)), "18,446,744,073,709,551,615");
    EXPECT_EQ(Text(System_UInt64_ToString_String(&uint64, S("E2"), nullptr)), "1.84E+019");
    System_Int64_t int64{-1234567890123LL};
    EXPECT_EQ(Text(System_Int64_ToString_String(&int64, S("N0"), nullptr)), "-1,234,567,890,123");
    EXPECT_EQ(Text(System_Int64_ToString_String(&int64, S("x"), nullptr)), "fffffee08e04fb35");
    System_Single_t single{2.5f};
    EXPECT_EQ(Text(System_Single_ToString_String(&single, S("0.00"), nullptr)), "2.50");
    EXPECT_EQ(Text(System_Single_ToString_String(&single, S("P0"), nullptr)), "250 %");
    // String.Format reads the format of every integer primitive.
    EXPECT_EQ(Text(System_String_Format_String_Object_Object(S("{0:D4}|{1:X}"), Box(kType_System_Byte, uint8_t{7}),
                                                             Box(kType_System_Int16, int16_t{-1}), nullptr)),
              "0007|FFFF");
}

TEST_F(CorlibFormatTest, FormatItemsUseCustomAndStandardFormats)
{
    struct Case
    {
        const char* format;
        double value;
        const char* expected;
    } cases[] = {
        {"{0:0.00}", 3.14159, "3.14"},
        {"[{0,8:0.0}]", -2.25, "[    -2.3]"},
        {"[{0,-8:#,##0}]", 1234.0, "[1,234   ]"},
        {"{0:#,##0;(#,##0);nil}", -1234.0, "(1,234)"},
        {"{0:#,##0;(#,##0);nil}", 0.0, "nil"},
        {"{0:P1}", 0.256, "25.6 %"},
        {"{0:E2}", 123456.0, "1.23E+005"},
        {"{0:C}", 9.5, "$9.50"}, // the current culture, en-US
        {"{0:0%}", 0.5, "50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(System_String_Format_String_Object(S(c.format), Box(kType_System_Double, c.value), nullptr)),
                  c.expected)
            << c.format;
    EXPECT_EQ(Text(System_String_Format_String_Object(S("{0:00.0}"), Box(kType_System_Int32, 7), nullptr)), "07.0");
}

} // namespace

} // namespace corlib_number_format_tests
