// String.Format items, the primitives' ToString and Parse.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_format_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

// Checks String.Format, the primitives' ToString and the Parse methods by calling the compiled
// functions directly and comparing text, values or the class of the exception raised. Most checks
// are rows of a local table that a loop runs through: a null `expected` or a non-empty `error`
// turns a row into a failure case, and a null `format` picks the overload without a format.
// Failure cases wrap the call in a lambda for CaughtClass, which gives the exception's class name
// to compare. The expected texts use a dot for decimals and a comma for groups.
TEST_F(CorlibTest, FormatItemsAlignmentEscapesAndErrors)
{
    struct Case
    {
        const char* format;
        const char* expected; // nullptr: the class of the exception in `error`
        const char* error;
    } cases[] = {
        {"{0}+{1}={2}", "2+3=5", ""},
        {"[{0,5}]", "[    2]", ""},
        {"[{0,-5}]", "[2    ]", ""},
        {"[{0 , 3}]", "[  2]", ""},
        {"{{{0}}}", "{2}", ""},
        {"{1}{1}{0}", "332", ""},
        {"no items", "no items", ""},
        {"{0:D4}", "0002", ""},
        {"{1:X}", "3", ""},
        {"{3}", nullptr, "FormatException"},
        {"{0", nullptr, "FormatException"},
        {"0}", nullptr, "FormatException"},
        {"{-1}", nullptr, "FormatException"},
        {"{a}", nullptr, "FormatException"},
        {"{0,}", nullptr, "FormatException"},
        {"{0:Q}", nullptr, "FormatException"},
        {"{}", nullptr, "FormatException"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        // The items are 2, 3 and 5 at indexes 0 to 2, so "{1}{1}{0}" gives "332" and "{3}" is the
        // first index out of range.
        ManagedObject* a = BoxInt(2);
        ManagedObject* b = BoxInt(3);
        ManagedObject* sum = BoxInt(5);
        if (c.expected)
        {
            EXPECT_EQ(Text(System_String_Format_String_Object_Object_Object(S(c.format), a, b, sum, nullptr)),
                      c.expected);
        }
        else
        {
            // The same call as above, made inside a lambda so that the managed exception ends in
            // CaughtClass and the loop goes on to the next row.
            EXPECT_EQ(
                CaughtClass([&] { System_String_Format_String_Object_Object_Object(S(c.format), a, b, sum, nullptr); }),
                c.error);
        }
    }
    EXPECT_EQ(CaughtClass([] { System_String_Format_String_Object(nullptr, nullptr, nullptr); }),
              "ArgumentNullException");
    // The array itself is null here, which is an error; a null item inside the arguments is not,
    // as the next check shows.
    EXPECT_EQ(CaughtClass([] { System_String_Format_String_ObjectArray(S("{0}"), nullptr, nullptr); }),
              "ArgumentNullException");
    // A null argument formats as empty; strings, objects and boxed structs through their ToString.
    EXPECT_EQ(Text(System_String_Format_String_Object(S("<{0}>"), nullptr, nullptr)), "<>");
    // The format "Q" is refused for an Int32 in the table above, but a string and a Boolean take
    // no format, so "Q" and "zz" are ignored and the plain texts are joined.
    EXPECT_EQ(Text(System_String_Format_String_Object_Object(S("{0:Q}{1:zz}"), Obj(S("s")), BoxBool(false), nullptr)),
              "sFalse");
    // The object's text here is its full type name, namespace included.
    EXPECT_EQ(Text(System_String_Format_String_Object_Object(
                  S("{0}/{1}"), Obj(S("ab")), ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog)), nullptr)),
              "ab/Fixture.Dog");
    // The struct's ToString is expected to give the fixture's greeting literal, so the expected
    // text is looked up by index rather than spelled out a second time.
    Fixture_Counter_t counter{};
    ManagedObject* boxed = ZentuBox(ZentuTypeFromIndex(kType_Fixture_Counter), &counter);
    EXPECT_EQ(Text(System_String_Format_String_Object(S("{0}"), boxed, nullptr)),
              Text(ZentuStringLiteralFromIndex(kLiteral_Fixture_Greeting)));

    // Four elements make 0 to 3 the valid indexes, so "{4}" below is exactly one past the end.
    ManagedArray* args = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Object), 4);
    // The elements are object references, so values must be boxed before they are stored through
    // this pointer.
    auto* slots = static_cast<ManagedObject**>(ZentuArrayGetElementAddress(args, sizeof(ManagedObject*), 0));
    slots[0] = BoxBool(true);
    slots[1] = BoxChar(u'x');
    slots[2] = BoxLong(-9000000000LL);
    slots[3] = BoxFloat(0.1f);
    EXPECT_EQ(Text(System_String_Format_String_ObjectArray(S("{0} {1} {2} {3}"), args, nullptr)),
              "True x -9000000000 0.1");
    EXPECT_EQ(CaughtClass([&] { System_String_Format_String_ObjectArray(S("{4}"), args, nullptr); }),
              "FormatException");
    // One argument serves two items. 2.25 is an exact tie in binary and F1 rounds it away from
    // zero to 2.3; N0 gives "2", which the width of 6 then pads with five spaces on the left.
    EXPECT_EQ(Text(System_String_Format_String_Object(S("{0:F1}|{0,6:N0}"), BoxDouble(2.25), nullptr)), "2.3|     2");
}

TEST_F(CorlibTest, PrimitiveToStringInvariant)
{
    // Hexadecimal shows the two's complement bits, so -1 gives eight F digits, and the case of the
    // letter sets the case of the digits. The number after D counts digits without the sign: -7
    // under D3 is "-007", four characters long.
    struct IntCase
    {
        int32_t value;
        const char* format;
        const char* expected;
    } ints[] = {
        {0, nullptr, "0"},
        {-42, nullptr, "-42"},
        {std::numeric_limits<int32_t>::min(), nullptr, "-2147483648"},
        {255, "X", "FF"},
        {255, "x4", "00ff"},
        {-1, "X", "FFFFFFFF"},
        {-7, "D3", "-007"},
        {1234567, "N", "1,234,567.00"},
        {12, "F1", "12.0"},
        {5, "G", "5"},
    };
    for (const IntCase& c : ints)
    {
        // ToString works on a pointer to the value, so each row's number needs a variable of its
        // own.
        System_Int32_t v{c.value};
        const std::string text = c.format ? Text(System_Int32_ToString_String(&v, S(c.format), nullptr))
                                          : Text(System_Int32_ToString(&v, nullptr));
        EXPECT_EQ(text, c.expected) << c.value << " " << (c.format ? c.format : "");
    }
    // The smallest Int64 has no positive counterpart, so a conversion that negates first and then
    // takes digits would overflow on it.
    System_Int64_t big{std::numeric_limits<int64_t>::min()};
    EXPECT_EQ(Text(System_Int64_ToString(&big, nullptr)), "-9223372036854775808");

    // Without a format a double shows at most 15 significant digits, so 1/3 ends after fifteen
    // threes, while "R" gives as many as are needed to read the same value back, 17 for 0.1 + 0.2.
    // The F rows round the decimal text: 2.675 is stored slightly below that value and still gives
    // "2.68". A result that rounds to zero loses its sign, as -0.001 does under F2.
    struct RealCase
    {
        double value;
        const char* format;
        const char* expected;
    } reals[] = {
        {0.0, nullptr, "0"},
        {-0.0, nullptr, "0"},
        {1.5, nullptr, "1.5"},
        {-2.25, nullptr, "-2.25"},
        {0.1, nullptr, "0.1"},
        {1.0 / 3.0, nullptr, "0.333333333333333"},
        {1e16, nullptr, "1E+16"},
        {1.5e-5, nullptr, "1.5E-05"},
        {123456789012345.0, nullptr, "123456789012345"},
        {std::numeric_limits<double>::quiet_NaN(), nullptr, "NaN"},
        {std::numeric_limits<double>::infinity(), nullptr, "Infinity"},
        {-std::numeric_limits<double>::infinity(), nullptr, "-Infinity"},
        {2.675, "F2", "2.68"},
        {1.005, "F2", "1.01"},
        {0.5, "F0", "1"},
        {-0.001, "F2", "0.00"},
        {9.999, "F2", "10.00"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {0.5, "R", "0.5"},
        {1234.5, "N1", "1,234.5"},
        {0.0001, "F", "0.00"},
        {3.0, "F3", "3.000"},
        {1234.5678, "G6", "1234.57"},
    };
    for (const RealCase& c : reals)
    {
        System_Double_t v{c.value};
        const std::string text = c.format ? Text(System_Double_ToString_String(&v, S(c.format), nullptr))
                                          : Text(System_Double_ToString(&v, nullptr));
        // The value and format are added to the message because this loop sets no trace; a null
        // format must not be streamed as a C string, hence the empty text.
        EXPECT_EQ(text, c.expected) << c.value << " " << (c.format ? c.format : "");
    }
    // A single shows at most seven significant digits, so 3.14159274 is rounded to 3.141593.
    System_Single_t f{3.14159274f};
    EXPECT_EQ(Text(System_Single_ToString(&f, nullptr)), "3.141593");
    System_Boolean_t yes{true}, no{false};
    EXPECT_EQ(Text(System_Boolean_ToString(&yes, nullptr)), "True");
    EXPECT_EQ(Text(System_Boolean_ToString(&no, nullptr)), "False");
    // One UTF-16 unit, U+00E9, which becomes the two bytes C3 A9 in the UTF-8 text that is
    // compared.
    System_Char_t c{u'\u00e9'};
    EXPECT_EQ(Text(System_Char_ToString(&c, nullptr)), "\xc3\xa9");
}

TEST_F(CorlibTest, ParsePrimitivesAndTheirErrors)
{
    // 4294967296 is 2 to the 32nd and would wrap to 0 in 32 bits, so it shows that overflow is
    // really detected. The row with many leading zeros shows that the number of digits alone must
    // not decide it.
    struct IntCase
    {
        const char* text;
        int32_t value;
        const char* error;
    } ints[] = {
        {"0", 0, ""},
        {"  42 ", 42, ""},
        {"-17", -17, ""},
        {"+8", 8, ""},
        {"2147483647", 2147483647, ""},
        {"-2147483648", std::numeric_limits<int32_t>::min(), ""},
        {"2147483648", 0, "OverflowException"},
        {"4294967296", 0, "OverflowException"},
        {"000000000000000042", 42, ""},
        {"-2147483649", 0, "OverflowException"},
        {"99999999999999999999", 0, "OverflowException"},
        {"", 0, "FormatException"},
        {" ", 0, "FormatException"},
        {"-", 0, "FormatException"},
        {"1a", 0, "FormatException"},
        {"1 2", 0, "FormatException"},
        {"1.0", 0, "FormatException"},
        {"--1", 0, "FormatException"},
        {nullptr, 0, "ArgumentNullException"},
    };
    for (const IntCase& c : ints)
    {
        // The trace needs a real C string, so the null row is shown as "null".
        SCOPED_TRACE(c.text ? c.text : "null");
        // Starts at a value that no row expects, so the checks below prove that TryParse writes
        // its result on failure as well as on success.
        int32_t parsed = -1;
        if (*c.error == '\0')
        {
            EXPECT_EQ(System_Int32_Parse_String(S(c.text), nullptr), c.value);
            EXPECT_TRUE(System_Int32_TryParse_String_Int32Ref(S(c.text), &parsed, nullptr));
            EXPECT_EQ(parsed, c.value);
        }
        else
        {
            // Where Parse throws, TryParse must return false and store 0 without raising anything,
            // for null and overflowing text as well as for bad syntax.
            EXPECT_EQ(CaughtClass([&] { System_Int32_Parse_String(S(c.text), nullptr); }), c.error);
            EXPECT_FALSE(System_Int32_TryParse_String_Int32Ref(S(c.text), &parsed, nullptr));
            EXPECT_EQ(parsed, 0);
        }
    }
    EXPECT_EQ(System_Int64_Parse_String(S("-9223372036854775808"), nullptr), std::numeric_limits<int64_t>::min());
    // 9000000000 does not fit in 32 bits, so a result cut to an Int32 would show.
    EXPECT_EQ(System_Int64_Parse_String(S("9000000000"), nullptr), 9000000000LL);
    EXPECT_EQ(System_Int64_Parse_String(S("999999999999999999"), nullptr), 999999999999999999LL);
    // Plain digits under the hexadecimal style are hexadecimal.
    EXPECT_EQ(System_Int32_Parse_String_System_Globalization_NumberStyles(S("10"), 512, nullptr), 16);
    // The largest Int32 written in hexadecimal, with lower-case digits.
    EXPECT_EQ(System_Int32_Parse_String_System_Globalization_NumberStyles(S("7fffffff"), 512, nullptr), 2147483647);
    // One more than the largest Int64.
    EXPECT_EQ(CaughtClass([] { System_Int64_Parse_String(S("9223372036854775808"), nullptr); }), "OverflowException");
    EXPECT_EQ(CaughtClass([] { System_Int64_Parse_String(S("x"), nullptr); }), "FormatException");

    // Range errors are not symmetric: 1e400 is too large and throws, while 1e-400 is too small and
    // quietly becomes 0. A lone "." and an exponent without digits are format errors, though ".5"
    // and "5." are accepted.
    struct RealCase
    {
        const char* text;
        double value;
        const char* error;
    } reals[] = {
        {"1.5", 1.5, ""},
        {" -0.25 ", -0.25, ""},
        {".5", 0.5, ""},
        {"5.", 5.0, ""},
        {"1e3", 1000.0, ""},
        {"2.5E-2", 0.025, ""},
        {"+7", 7.0, ""},
        {"Infinity", std::numeric_limits<double>::infinity(), ""},
        {"-Infinity", -std::numeric_limits<double>::infinity(), ""},
        {"1e-400", 0.0, ""},
        {"1e400", 0, "OverflowException"},
        {"-1e400", 0, "OverflowException"},
        {"", 0, "FormatException"},
        {".", 0, "FormatException"},
        {"1e", 0, "FormatException"},
        {"1,5", 15, ""}, // group separators are allowed
        {"abc", 0, "FormatException"},
        {"0x10", 0, "FormatException"},
        {nullptr, 0, "ArgumentNullException"},
    };
    for (const RealCase& c : reals)
    {
        SCOPED_TRACE(c.text ? c.text : "null");
        // The comparison is exact, so a parse that is off by one unit in the last place fails.
        if (*c.error == '\0')
            EXPECT_EQ(System_Double_Parse_String(S(c.text), nullptr), c.value);
        else
            EXPECT_EQ(CaughtClass([&] { System_Double_Parse_String(S(c.text), nullptr); }), c.error);
    }
    // NaN is not equal to itself, so it can't be a row of the table and is tested by isnan.
    EXPECT_TRUE(std::isnan(System_Double_Parse_String(S("NaN"), nullptr)));
}

} // namespace

} // namespace

} // namespace corlib_format_tests
