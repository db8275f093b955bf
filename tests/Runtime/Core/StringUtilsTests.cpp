// Comparisons, number parsing, hexadecimal conversion, formatting and packed versions.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "Runtime/Core/StringUtils.h"
#include "Runtime/Core/VersionNumber.h"
#include "Runtime/Core/WordFormatting.h"
#include "tests/support/CommaDecimalLocale.h"

namespace
{
// Checks string comparison, number parsing, hex conversion, printf-style formatting and the
// packing of version texts into one integer. Many expectations pin exact return values, not just
// signs or success, so character differences, consumed counts and untruncated lengths are part of
// what is held fixed. Formatting is also run under a locale with a decimal comma, where its output
// must keep the point. The two variadic helpers exist because the functions they call take a
// va_list.
TEST(StringUtils, StartsWith)
{
    EXPECT_TRUE(StartsWith("Textures/Sky", "Textures"));
    EXPECT_TRUE(StartsWith("abc", ""));
    EXPECT_TRUE(StartsWith("", ""));
    EXPECT_TRUE(StartsWith("abc", "abc"));
    EXPECT_FALSE(StartsWith("ab", "abc"));
    EXPECT_FALSE(StartsWith("abc", "abd"));
    EXPECT_FALSE(StartsWith("Abc", "abc"));
}

TEST(StringUtils, CompareCaseInsensitive)
{
    EXPECT_EQ(CompareCaseInsensitive("Shader", "shader"), 0);
    EXPECT_EQ(CompareCaseInsensitive("", ""), 0);
    EXPECT_LT(CompareCaseInsensitive("a", "B"), 0);
    EXPECT_GT(CompareCaseInsensitive("B", "a"), 0);
    // Letters are folded to lower case before subtracting, so the result is 97 - 98 = -1. Without
    // folding, 'a' - 'B' would be 31 and the order would flip, as the CompareStrings test shows.
    EXPECT_EQ(CompareCaseInsensitive("a", "B"), 'a' - 'b');
    EXPECT_LT(CompareCaseInsensitive("ab", "abc"), 0);
    // The shorter text ends first, so its terminator 0 is subtracted from 'c'.
    EXPECT_EQ(CompareCaseInsensitive("abc", "ab"), 'c');
    // Bytes at or above 0x80 compare as negative values and are not folded.
    EXPECT_LT(CompareCaseInsensitive("\xC4", "a"), 0);
    // As a signed byte 0xC4 is -60, so the difference is -60 - 97 = -157.
    EXPECT_EQ(CompareCaseInsensitive("\xC4", "a"), static_cast<signed char>(0xC4) - 'a');
    EXPECT_NE(CompareCaseInsensitive("\xC4", "\xE4"), 0);
    // Only A-Z fold: '[' (0x5B) stays above 'Z' and below 'a'.
    EXPECT_LT(CompareCaseInsensitive("[", "a"), 0);
}

TEST(StringUtils, CompareStrings)
{
    EXPECT_EQ(CompareStrings("abc", "abc"), 0);
    EXPECT_EQ(CompareStrings("a", "B"), 'a' - 'B');
    EXPECT_NE(CompareStrings("Shader", "shader"), 0);
    EXPECT_LT(CompareStrings("\x80", "a"), 0);
    EXPECT_LT(CompareStrings("", "a"), 0);
}

TEST(StringUtils, StringToLong)
{
    EXPECT_EQ(StringToLong("12345"), 12345);
    EXPECT_EQ(StringToLong("  -42x"), -42);
    // The value does not fit in 32 bits, so the result type must be wider than that on every
    // platform.
    EXPECT_EQ(StringToLong("9000000000"), 9000000000ll);
    EXPECT_EQ(StringToLong("x"), 0);
}

struct FloatCase
{
    const char* text;
    float value;
    int count;
};

TEST(StringUtils, StringToFloatTable)
{
    // The count is the number of characters consumed. Parsing stops at the first character that
    // does not fit: "1e5" gives 1 with count 1, as exponents are not read. A lone "-" is consumed
    // although no digit follows, and leading blanks are not skipped, unlike in StringToLong.
    const FloatCase cases[] = {
        {"-12.5x", -12.5f, 5}, {"3.", 3.0f, 2},    {".5", 0.5f, 2},    {"+7", 7.0f, 2},
        {"-", 0.0f, 1},        {"", 0.0f, 0},      {"abc", 0.0f, 0},   {"1e5", 1.0f, 1},
        {" 1", 0.0f, 0},       {"0.25", 0.25f, 4}, {"100", 100.0f, 3}, {"-0.125", -0.125f, 6},
    };
    for (const FloatCase& c : cases)
    {
        // Starting at -1 proves that the function writes the count even when it consumes nothing.
        int count = -1;
        EXPECT_FLOAT_EQ(StringToFloat(c.text, &count), c.value) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
        EXPECT_FLOAT_EQ(StringToFloat(c.text), c.value) << c.text;
    }
}

TEST(StringUtils, Concatenation)
{
    EXPECT_EQ(ConcatCStrings("abc", "def"), "abcdef");
    EXPECT_EQ(ConcatCStrings("", ""), "");
    EXPECT_EQ(ConcatStringAndCString(std::string("ab"), "c"), "abc");
    EXPECT_EQ(ConcatStringAndCString(std::string(), "c"), "c");
}

TEST(StringUtils, HexConversion)
{
    const unsigned char bytes[] = {0x00, 0xAB, 0xFF};
    EXPECT_EQ(BytesToHexString(bytes, 3), "00abff");
    EXPECT_EQ(BytesToHexString(bytes, 0), "");

    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    BytesToHex(bytes, 3, buffer);
    EXPECT_EQ(std::string(buffer, 6), "00abff");
    EXPECT_EQ(buffer[6], '#'); // no terminator written

    unsigned char decoded[3] = {1, 2, 3};
    HexToBytes("00ABff", 3, decoded);
    EXPECT_EQ(decoded[0], 0x00);
    EXPECT_EQ(decoded[1], 0xAB);
    EXPECT_EQ(decoded[2], 0xFF);

    unsigned char mixed[2];
    HexToBytes("9aF0", 2, mixed);
    EXPECT_EQ(mixed[0], 0x9A);
    EXPECT_EQ(mixed[1], 0xF0);
}

TEST(WordFormatting, FormatStringCases)
{
    EXPECT_EQ(FormatString("%d-%s-%.2f", 7, "x", 1.5), "7-x-1.50");
    EXPECT_EQ(FormatString("Level '%s' (%d)", "a", -1), "Level 'a' (-1)");
    EXPECT_EQ(FormatString("%s", ""), "");
    EXPECT_EQ(FormatString("%%"), "%");
}

// Engine texts (log lines, messages) print numbers in the C form whatever the process locale.
TEST(WordFormatting, NumbersKeepTheCFormUnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    EXPECT_EQ(FormatString("UnloadTime: %f ms", 12.5), "UnloadTime: 12.500000 ms");
    EXPECT_EQ(FormatString("%.3g|%e", 0.25, 1500.0), "0.25|1.500000e+03");
    char buffer[16];
    // FormatToBuffer takes a va_list, which only a variadic function can build, hence the C-style
    // variadic lambda.
    auto toBuffer = [&buffer](const char* format, ...) {
        va_list args;
        va_start(args, format);
        const int written = FormatToBuffer(buffer, sizeof buffer, format, args);
        va_end(args);
        return written;
    };
    EXPECT_EQ(toBuffer("%.1f", -0.5), 4);
    EXPECT_STREQ(buffer, "-0.5");
    // The process's own calls still follow it: the locale was really in force.
    EXPECT_EQ(std::to_string(0.5), "0,500000");
}

TEST(WordFormatting, LongResultIsCutTo10239Bytes)
{
    std::string longText(20000, 'q');
    // Index 10238 is the last byte kept and 10239 the first one cut, so the two marks reveal a
    // limit that is off by one.
    longText[10238] = 'e';
    longText[10239] = 'f';
    std::string result = FormatString("%s", longText.c_str());
    ASSERT_EQ(result.size(), 10239u);
    EXPECT_EQ(result, longText.substr(0, 10239));
    EXPECT_EQ(result.back(), 'e');

    std::string exact(10239, 'z');
    EXPECT_EQ(FormatString("%s", exact.c_str()), exact);
}

std::string CallFormatStringV(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = FormatStringV(format, args);
    va_end(args);
    return result;
}

int CallFormatToBuffer(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = FormatToBuffer(buffer, size, format, args);
    va_end(args);
    return result;
}

TEST(WordFormatting, ArgumentListForms)
{
    EXPECT_EQ(CallFormatStringV("%s=%i", "n", 42), "n=42");
    char buffer[5];
    // The return value is the full length of 8, not the 4 characters that fit beside the
    // terminator, so a caller can detect truncation by comparing it with the buffer size.
    EXPECT_EQ(CallFormatToBuffer(buffer, sizeof(buffer), "%s", "abcdefgh"), 8);
    EXPECT_STREQ(buffer, "abcd");
}

TEST(WordFormatting, FormatInt)
{
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-17), "-17");
    EXPECT_EQ(FormatInt(2147483647), "2147483647");
    // The smallest int is written as a subtraction because 2147483648 by itself does not fit in an
    // int.
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
}

struct VersionCase
{
    const char* text;
    uint32_t packed;
};

TEST(VersionNumber, PackingTable)
{
    // Read in hex, the packed value shows the decimal digits: two for major, one each for minor
    // and patch, one for the release letter and three for the number. "5.0.0b12" gives 05, 0, 0,
    // 6, 012. The letter digit is 2 for d, 4 for a, 6 for b, 8 for f and A for p; an unknown
    // letter gives 0. With no letter it is 8 and the number 0, and 9999 ends up as 999.
    const VersionCase cases[] = {
        {"", 0},
        {"4.7.0f1", 0x04708001},
        {"4.7.0", 0x04708000},
        {"4", 0x04008000},
        {"4.6.2p3", 0x0462A003},
        {"5.0.0b12", 0x05006012},
        {"10.1.2f3", 0x10128003},
        {"19.1.0f1", 0x19108001},
        {"4.7.0a123", 0x04704123},
        {"4.7.0d9999", 0x04702999},
        {"4.7.0x1", 0x04700001},
        {"4.7.0R2", 0x04708002},
        {"4.", 0x04008000},
        {"4.7.", 0x04708000},
        {"4.7", 0x04708000},
        {"3.5.7B", 0x03576000},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(VersionStringToNumber(c.text), c.packed) << c.text;
}

TEST(VersionNumber, PackedVersionsOrderAsUnsigned)
{
    EXPECT_LT(VersionStringToNumber("4.6.2p3"), VersionStringToNumber("4.7.0b1"));
    EXPECT_LT(VersionStringToNumber("4.7.0b1"), VersionStringToNumber("4.7.0f1"));
    EXPECT_LT(VersionStringToNumber("4.7.0f1"), VersionStringToNumber("4.7.0p1"));
    // Major 10 is stored as 0x10, above 0x04. Comparing the texts would put "10" before "4".
    EXPECT_LT(VersionStringToNumber("4.7.0p1"), VersionStringToNumber("10.0.0a1"));
}
} // namespace
