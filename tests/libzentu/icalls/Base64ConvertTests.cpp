// Base64 decoding and Convert's Base64 and primitive conversions.
#include <cmath>
#include <limits>

#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "tests/libzentu/icalls/IcallTestSupport.h"

namespace zentu::test::icalls
{
namespace
{

using Base64 = zentu::icalls::mscorlib::System::Base64;
using IcallBase64Test = IcallTest;

// Runs Base64 and primitive conversions over tables of inputs and compares either the value
// returned or the exception raised. Catch turns a managed exception into a record of class,
// message and parameter name, so a refused input is checked like any other result. The decoder is
// first called directly with UTF-16 text, then through the Convert entry points with managed
// strings and arrays. U16 widens byte by byte and goes through unsigned char to avoid sign
// extension, so the non-ASCII rows use u"" literals instead.
std::u16string U16(const char* text)
{
    std::u16string out;
    for (; *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

TEST_F(IcallBase64Test, DecodesAndRefusesTexts)
{
    struct Case
    {
        std::u16string text;
        // Decides the outcome for text without data characters: true gives an empty array, while
        // an empty text with false fails on its length.
        bool allowWhitespaceOnly;
        std::vector<uint8_t> bytes;
        const char* error; // empty: decodes to bytes
    };
    // Whitespace is skipped even between padding characters. "+/+/" is the sextets 62, 63, 62, 63,
    // which regroup into fb ff bf. "QQ=A" is accepted with a data character after the padding and
    // yields two bytes, whereas "QQ==QQ==" is a format error.
    const Case cases[] = {
        {U16("QQ=="), false, {0x41}, ""},
        {U16("QUI="), false, {0x41, 0x42}, ""},
        {U16("QUJD"), false, {0x41, 0x42, 0x43}, ""},
        {U16("Q Q = ="), false, {0x41}, ""},
        {U16("\tQUJD\r\nRA==\n"), false, {0x41, 0x42, 0x43, 0x44}, ""},
        {U16("+/+/"), false, {0xfb, 0xff, 0xbf}, ""},
        {U16("QQ=A"), false, {0x41, 0x00}, ""},
        {U16(""), true, {}, ""},
        {U16("  \n "), true, {}, ""},
        {U16(""), false, {}, "Invalid length."},
        {U16("QQ="), false, {}, "Invalid length."},
        {U16("Q==="), false, {}, "Invalid format."},
        {U16("QQ==QQ=="), false, {}, "Invalid format."},
        {U16("QQ#="), false, {}, "Invalid character found."},
        {u"Q\u00e9==", false, {}, "Invalid character found."},
        {u"\u00e9", false, {}, "Invalid character found."}, // before the length is looked at
    };
    for (const Case& c : cases)
    {
        // Starts at null for each row, so the error branch can show that a refused text produced
        // no array.
        ManagedArray* result = nullptr;
        const Caught caught = Catch(
            [&]
            { result = Base64::Decode(c.text.data(), static_cast<int32_t>(c.text.size()), c.allowWhitespaceOnly); });
        const std::string name(c.text.begin(), c.text.end());
        if (*c.error)
        {
            EXPECT_EQ(caught.klass, "FormatException") << name;
            EXPECT_EQ(caught.message, c.error) << name;
            EXPECT_EQ(result, nullptr) << name;
            continue;
        }
        // ASSERT leaves the test here on an unexpected exception, before Values would be given a
        // null result.
        ASSERT_EQ(caught.klass, "") << name << ": " << caught.message;
        EXPECT_EQ(Values<uint8_t>(result), c.bytes) << name;
    }
}

TEST_F(IcallBase64Test, ConvertRoundTripsEveryLength)
{
    // Indexed by byte count, so the loop bound must match the table. Lengths 0 to 6 cover each
    // remainder modulo 3 twice: 4 bytes give one full group, "AAEC", plus "Aw==" for the byte left
    // over.
    const char* encoded[] = {"", "AA==", "AAE=", "AAEC", "AAECAw==", "AAECAwQ=", "AAECAwQF"};
    for (int32_t n = 0; n <= 6; ++n)
    {
        std::vector<uint8_t> bytes;
        for (int32_t i = 0; i < n; ++i)
            bytes.push_back(static_cast<uint8_t>(i));
        ManagedArray* array = MakeArray(Sys("Byte"), bytes);
        ManagedString* text = Call_System_Convert_ToBase64String_ByteArray(array);
        EXPECT_EQ(Text(text), encoded[n]) << n;
        EXPECT_EQ(Values<uint8_t>(Call_System_Convert_FromBase64String_String(text)), bytes) << n;
    }
    // Covers each byte value once, in descending order. 256 is 85 groups of three plus one byte,
    // so the text ends in two padding characters.
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(255 - i));
    ManagedString* text = Call_System_Convert_ToBase64String_ByteArray(MakeArray(Sys("Byte"), all));
    EXPECT_EQ(Values<uint8_t>(Call_System_Convert_FromBase64String_String(text)), all);

    ManagedArray* part = MakeArray<uint8_t>(Sys("Byte"), {'M', 'a', 'n', '!'});
    EXPECT_EQ(Text(Call_System_Convert_ToBase64String_ByteArray_Int32_Int32(part, 0, 3)), "TWFu");
    // Offset 2 plus length 3 reaches 5 in a 4-element array, and the error is reported against the
    // offset.
    EXPECT_EQ(Catch([&] { Call_System_Convert_ToBase64String_ByteArray_Int32_Int32(part, 2, 3); }).param, "offset");
    EXPECT_EQ(Catch([&] { Call_System_Convert_ToBase64String_ByteArray(nullptr); }).param, "inArray");
    EXPECT_EQ(Catch([&] { Call_System_Convert_FromBase64String_String(S("TWF!")); }).message,
              "Invalid character found.");
    // The surrounding x characters are themselves valid Base64, so ignoring the offset or length
    // would change the decoded bytes. The copy is 16 bytes: eight two-byte characters without the
    // terminator.
    const std::u16string chars = u"xxTWFuxx";
    ManagedArray* charArray = ZentuArrayNewFromElementClass(Sys("Char"), 8);
    std::memcpy(ZentuArrayGetElementAddress(charArray, 2, 0), chars.data(), 16);
    EXPECT_EQ(Values<uint8_t>(Call_System_Convert_FromBase64CharArray_CharArray_Int32_Int32(charArray, 2, 4)),
              (std::vector<uint8_t>{'M', 'a', 'n'}));
}

TEST_F(IcallBase64Test, PrimitiveConversionsRoundAndCheck)
{
    struct Case
    {
        double value;
        // Not compared in overflow rows, where it is just 0.
        int32_t expected; // when no overflow
        bool overflow;
    };
    // Ties round to the even neighbour, and the range applies to the rounded value. So
    // 2147483647.5 becomes 2147483648 and overflows, while -2147483648.5 becomes -2147483648 and
    // still fits.
    const Case toInt32[] = {{2.5, 2, false},          {3.5, 4, false},
                            {-2.5, -2, false},        {-3.5, -4, false},
                            {2.4999, 2, false},       {2147483647.4, 2147483647, false},
                            {2147483647.5, 0, true},  {-2147483648.5, INT32_MIN, false},
                            {-2147483648.6, 0, true}, {std::nan(""), 0, true},
                            {1e300, 0, true}};
    for (const Case& c : toInt32)
    {
        int32_t got = 0;
        const Caught caught = Catch([&] { got = Call_System_Convert_ToInt32_Double(c.value); });
        if (c.overflow)
        {
            EXPECT_EQ(caught.klass, "OverflowException") << c.value;
            EXPECT_EQ(caught.message, "Value was either too large or too small for an Int32.");
        }
        else
        {
            EXPECT_EQ(caught.klass, "") << c.value;
            EXPECT_EQ(got, c.expected) << c.value;
        }
    }
    EXPECT_EQ(Call_System_Convert_ToInt64_Double(-0.5), 0);
    // A double holds this half exactly at 1e15, so it is a real tie and goes down to the even
    // integer.
    EXPECT_EQ(Call_System_Convert_ToInt64_Double(1e15 + 0.5), 1000000000000000);
    // This is 2^63, one more than the largest int64_t.
    EXPECT_EQ(Catch([] { Call_System_Convert_ToInt64_Double(9223372036854775808.0); }).klass, "OverflowException");
    EXPECT_EQ(Call_System_Convert_ToInt32_Int64(-5), -5);
    EXPECT_EQ(Catch([] { Call_System_Convert_ToInt32_Int64(int64_t{1} << 31); }).klass, "OverflowException");
    EXPECT_EQ(Catch([] { Call_System_Convert_ToByte_Int32(256); }).message,
              "Value was either too large or too small for an unsigned byte.");
    EXPECT_EQ(Call_System_Convert_ToByte_String(S("255")), 255);
    EXPECT_EQ(Catch([] { Call_System_Convert_ToInt16_Int32(40000); }).klass, "OverflowException");
    EXPECT_EQ(Call_System_Convert_ToChar_Int32(0x41), u'A');
    // A null string converts to 0 and raises nothing, unlike malformed text such as "4x".
    EXPECT_EQ(Call_System_Convert_ToInt32_String(nullptr), 0);
    EXPECT_EQ(Call_System_Convert_ToInt32_String(S("-42")), -42);
    EXPECT_EQ(Catch([] { Call_System_Convert_ToInt32_String(S("4x")); }).klass, "FormatException");
    EXPECT_EQ(Call_System_Convert_ToDouble_String(S("2.5")), 2.5);
    EXPECT_EQ(Call_System_Convert_ToDouble_Boolean(true), 1.0);
    EXPECT_EQ(Call_System_Convert_ToInt32_Boolean(true), 1);
    // NaN counts as true because it does not equal zero.
    EXPECT_TRUE(Call_System_Convert_ToBoolean_Double(std::nan("")));
    EXPECT_FALSE(Call_System_Convert_ToBoolean_Int32(0));
}

TEST_F(IcallBase64Test, BooleanTexts)
{
    struct Case
    {
        const char* text;
        int expected; // 0 false, 1 true, -1 FormatException
    };
    // Letter case and surrounding blanks are ignored, but numeric text such as "1" is refused.
    const Case cases[] = {{"True", 1}, {"false", 0}, {"  TRUE \t", 1}, {"FaLsE", 0}, {"yes", -1}, {"1", -1}, {"", -1}};
    for (const Case& c : cases)
    {
        bool got = false;
        const Caught caught = Catch([&] { got = Call_System_Convert_ToBoolean_String(S(c.text)); });
        if (c.expected < 0)
        {
            EXPECT_EQ(caught.klass, "FormatException") << c.text;
            EXPECT_EQ(caught.message, "String was not recognized as a valid Boolean.");
        }
        else
        {
            EXPECT_EQ(got, c.expected == 1) << c.text;
        }
    }
    // Null gives false, while the empty string in the table raises FormatException.
    EXPECT_FALSE(Call_System_Convert_ToBoolean_String(nullptr));
}

} // namespace
} // namespace zentu::test::icalls
