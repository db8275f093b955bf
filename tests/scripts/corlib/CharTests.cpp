// System.Char's category tests, numeric values and case mappings on known characters, and String's
// casing beyond Latin-1.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_char_tests
{

using namespace zentu::test::corlib;

namespace
{

// Compares System.Char's classification, category, numeric and casing functions with hand-written
// expectations, calling each function directly with null as its last argument. The tests share no
// state, and the bulk of the checks are rows of local tables walked in a loop. SCOPED_TRACE puts
// the row's code unit, as a decimal number, into any failure message, and EXPECT lets the walk go
// on to the remaining rows. Single checks outside the tables cover indexing into a string, the
// exceptions for bad arguments, and casing of whole strings.
TEST_F(CorlibTest, CharCategoryTests)
{
    struct Row
    {
        char16_t c;
        // The rows are positional, so the order of these flags must match the 0 and 1 columns
        // below. A flag inserted in the middle would silently shift the meaning of every row.
        bool letter, digit, number, upper, lower, space, punct, symbol, control, separator, surrogate;
    } rows[] = {
        {u'A', 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},   {u'z', 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},
        {u'7', 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},   {0x0663, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {0x00BD, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0x2160, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
        {u' ', 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},   {u'\t', 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0},
        {0x0085, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}, {0x00A0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
        {0x2028, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {0x3000, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0},
        {0x200B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {u'!', 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {u'_', 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},   {0x00AB, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
        {u'+', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},   {u'$', 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {0x00A9, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}, {0x0000, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
        {0xD83D, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0x4E2D, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0x01C5, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0x0416, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {0x0301, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0x0378, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    // Rows may set several flags or none. Tab is white space and control but no separator, 0x00BD
    // is a number but no digit, 0x01C5 is a letter that is neither upper nor lower, and 0x200B
    // must fail every test.
    for (const Row& r : rows)
    {
        SCOPED_TRACE(static_cast<int>(r.c));
        EXPECT_EQ(System_Char_IsLetter_Char(r.c, nullptr), r.letter);
        EXPECT_EQ(System_Char_IsDigit_Char(r.c, nullptr), r.digit);
        // There is no column for this one; the expectation is derived from two others. 0x2160
        // therefore expects false, since being a number does not make it a digit.
        EXPECT_EQ(System_Char_IsLetterOrDigit_Char(r.c, nullptr), r.letter || r.digit);
        EXPECT_EQ(System_Char_IsNumber_Char(r.c, nullptr), r.number);
        EXPECT_EQ(System_Char_IsUpper_Char(r.c, nullptr), r.upper);
        EXPECT_EQ(System_Char_IsLower_Char(r.c, nullptr), r.lower);
        EXPECT_EQ(System_Char_IsWhiteSpace_Char(r.c, nullptr), r.space);
        EXPECT_EQ(System_Char_IsPunctuation_Char(r.c, nullptr), r.punct);
        EXPECT_EQ(System_Char_IsSymbol_Char(r.c, nullptr), r.symbol);
        EXPECT_EQ(System_Char_IsControl_Char(r.c, nullptr), r.control);
        EXPECT_EQ(System_Char_IsSeparator_Char(r.c, nullptr), r.separator);
        EXPECT_EQ(System_Char_IsSurrogate_Char(r.c, nullptr), r.surrogate);
    }
}

// One code unit of each general category, numbered as System.Globalization.UnicodeCategory.
TEST_F(CorlibTest, CharUnicodeCategories)
{
    const struct
    {
        char16_t c;
        // The rows run through 0 to 29 in order, each value once, so a gap in the category mapping
        // shows up as one failing row.
        int32_t category;
    } rows[] = {
        {u'A', 0},    {u'z', 1},    {0x01C5, 2},  {0x02B0, 3}, {0x4E2D, 4},  {0x0301, 5},  {0x0903, 6},  {0x20DD, 7},
        {u'7', 8},    {0x2160, 9},  {0x00BD, 10}, {u' ', 11},  {0x2028, 12}, {0x2029, 13}, {u'\t', 14},  {0x200B, 15},
        {0xD83D, 16}, {0xE000, 17}, {u'_', 18},   {u'-', 19},  {u'(', 20},   {u')', 21},   {0x00AB, 22}, {0x00BB, 23},
        {u'!', 24},   {u'+', 25},   {u'$', 26},   {u'^', 27},  {0x00A9, 28}, {0x0378, 29},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(static_cast<int>(r.c));
        EXPECT_EQ(System_Char_GetUnicodeCategory_Char(r.c, nullptr), r.category);
        // Both classes must give the same answer for the same code unit.
        EXPECT_EQ(System_Globalization_CharUnicodeInfo_GetUnicodeCategory_Char(r.c, nullptr), r.category);
    }
    // Index 1 is the digit '1', category 8, and index 2 is the space, category 11.
    ManagedString* text = S("a1 ");
    EXPECT_EQ(System_Char_GetUnicodeCategory_String_Int32(text, 1, nullptr), 8);
    EXPECT_EQ(System_Globalization_CharUnicodeInfo_GetUnicodeCategory_String_Int32(text, 2, nullptr), 11);
    // The text has three characters, so 3 is the first index past the end.
    EXPECT_EQ(CaughtClass([&] { System_Char_GetUnicodeCategory_String_Int32(text, 3, nullptr); }),
              "ArgumentOutOfRangeException");
    EXPECT_EQ(CaughtClass([&] { System_Char_GetUnicodeCategory_String_Int32(text, -1, nullptr); }),
              "ArgumentOutOfRangeException");
    // A null string is reported as such even though the index 0 is not negative.
    EXPECT_EQ(CaughtClass([] { System_Char_GetUnicodeCategory_String_Int32(nullptr, 0, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(System_Globalization_CharUnicodeInfo_GetNumericValue_Char(0x00BD, nullptr), 0.5);
}

TEST_F(CorlibTest, CharNumericValuesAndCaseMappings)
{
    // These doubles can be compared exactly because 0.75 and the whole numbers have exact binary
    // forms. A character without a numeric value answers -1.
    EXPECT_EQ(System_Char_GetNumericValue_Char(u'4', nullptr), 4.0);
    EXPECT_EQ(System_Char_GetNumericValue_Char(0x00BE, nullptr), 0.75);
    EXPECT_EQ(System_Char_GetNumericValue_Char(0x216D, nullptr), 100.0);
    EXPECT_EQ(System_Char_GetNumericValue_Char(u'x', nullptr), -1.0);
    EXPECT_EQ(System_Char_GetNumericValue_Char(0xFF10, nullptr), -1.0); // beyond the numeric table

    struct Case
    {
        // The mappings need not be inverses. 0x00B5 goes up to 0x039C yet is its own lower case,
        // while 0x1E9E is its own upper case and goes down to 0x00DF. Characters without case,
        // such as 0x3042, map to themselves.
        char16_t c, upper, lower;
    } cases[] = {
        {u'q', u'Q', u'q'},       {u'Q', u'Q', u'q'},       {u'?', u'?', u'?'},       {0x00B5, 0x039C, 0x00B5},
        {0x00E0, 0x00C0, 0x00E0}, {0x0394, 0x0394, 0x03B4}, {0x03C9, 0x03A9, 0x03C9}, {0x042F, 0x042F, 0x044F},
        {0x1E9E, 0x1E9E, 0x00DF}, {0x24D3, 0x24B9, 0x24D3}, {0xFF2D, 0xFF2D, 0xFF4D}, {0xFF4D, 0xFF2D, 0xFF4D},
        {0x3042, 0x3042, 0x3042},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(System_Char_ToUpper_Char(c.c, nullptr), c.upper);
        EXPECT_EQ(System_Char_ToLower_Char(c.c, nullptr), c.lower);
        // The invariant forms share the expectations of the plain ones, so no row may hold a
        // character whose casing depends on the culture.
        EXPECT_EQ(System_Char_ToUpperInvariant_Char(c.c, nullptr), c.upper);
        EXPECT_EQ(System_Char_ToLowerInvariant_Char(c.c, nullptr), c.lower);
    }

    // Greek and Cyrillic through String's invariant casing.
    EXPECT_EQ(Text(System_String_ToUpperInvariant(This(S("\xce\xb1\xce\xb2\xce\xb3 \xd0\xb4\xd0\xb0")), nullptr)),
              "\xce\x91\xce\x92\xce\x93 \xd0\x94\xd0\x90");
    // The literals are UTF-8. Here even the lead byte changes, from ce a9 to cf 89, so casing has
    // to work on characters and not on bytes.
    EXPECT_EQ(Text(System_String_ToLowerInvariant(This(S("\xce\xa9 \xd0\xaf")), nullptr)), "\xcf\x89 \xd1\x8f");
}

} // namespace

} // namespace corlib_char_tests
