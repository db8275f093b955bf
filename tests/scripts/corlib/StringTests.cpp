// System.String: comparison, search, concatenation, substrings, replace, case, split, trim, pad, join.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_string_tests
{

using namespace zentu::test::corlib;

namespace
{

// Calls the translated System.String functions directly and checks their results, mostly from
// tables of cases. S turns a C string into a managed string, This prepares the receiver of an
// instance call, Text turns a managed result back into a std::string, and CaughtClass runs a
// lambda and gives the class name of the exception it raised. Chars and Strings do the same
// conversion for character and string arrays. The tests share no state, so they can run in any
// order.
TEST_F(CorlibTest, StringComparisonsAndSearch)
{
    struct Case
    {
        const char* a;
        const char* b;
        bool equal;
        int order; // sign of CompareOrdinal
        bool startsWith;
    } cases[] = {
        {"abc", "abc", true, 0, true},      {"abc", "abd", false, -1, false},
        {"abc", "ab", false, 1, true},      {"", "", true, 0, true},
        {"a", "", false, 1, true},          {nullptr, "a", false, -1, false},
        {nullptr, nullptr, true, 0, false}, {"B", "a", false, -1, false},
    };
    for (const Case& c : cases)
    {
        // Building a std::string from a null pointer is undefined, so a null operand is spelled
        // out as a word in the trace.
        SCOPED_TRACE(std::string(c.a ? c.a : "null") + " / " + (c.b ? c.b : "null"));
        ManagedString* a = S(c.a);
        ManagedString* b = S(c.b);
        EXPECT_EQ(System_String_op_Equality_String_String(a, b, nullptr), c.equal);
        const int order = System_String_CompareOrdinal_String_String(a, b, nullptr);
        // Reduces the result to its sign, because the table fixes the direction and not the size
        // of the difference: an order of -3 becomes 0 - 1 = -1.
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        // An instance call needs a receiver, so rows with a null left side go through the static
        // functions alone and their startsWith value is not read.
        if (a)
        {
            EXPECT_EQ(System_String_Equals_Object(This(a), reinterpret_cast<ManagedObject*>(b), nullptr), c.equal);
            if (b)
            {
                EXPECT_EQ(System_String_StartsWith_String(This(a), b, nullptr), c.startsWith);
            }
        }
        // Equal strings must hash alike. Unequal rows are left out, since two different strings
        // may share a hash code.
        if (c.equal && a && b)
        {
            EXPECT_EQ(System_String_GetHashCode(This(a), nullptr), System_String_GetHashCode(This(b), nullptr));
        }
    }
    // Equals takes any object, so an argument of another class must give false and not be read as
    // a string.
    ManagedObject* dog = ZentuObjectNew(ZentuTypeFromIndex(kType_Fixture_Dog));
    EXPECT_FALSE(System_String_Equals_Object(This(S("Dog")), dog, nullptr));
    EXPECT_EQ(CaughtClass([] { System_String_StartsWith_String(This(S("a")), nullptr, nullptr); }),
              "ArgumentNullException");

    // The index counts UTF-16 units, not UTF-8 bytes. The last text is five bytes long but four
    // units, with its accented letter at index 3; the length check further down expects 4 for the
    // same reason.
    struct IndexCase
    {
        const char* text;
        char16_t value;
        int32_t index;
    } indexes[] = {{"hello", u'l', 2}, {"hello", u'z', -1}, {"", u'a', -1}, {"caf\xc3\xa9", u'\u00e9', 3}};
    for (const IndexCase& c : indexes)
        EXPECT_EQ(System_String_IndexOf_Char(This(S(c.text)), c.value, nullptr), c.index) << c.text;
    EXPECT_TRUE(System_String_IsNullOrEmpty_String(nullptr, nullptr));
    EXPECT_TRUE(System_String_IsNullOrEmpty_String(S(""), nullptr));
    // A lone space is content, so the check must look at the length and not at white space.
    EXPECT_FALSE(System_String_IsNullOrEmpty_String(S(" "), nullptr));
    EXPECT_EQ(System_String_get_Length(This(S("caf\xc3\xa9")), nullptr), 4);
}

TEST_F(CorlibTest, StringConcatAndSubstring)
{
    // A null operand counts as an empty string, and two nulls still give an empty string instead
    // of null.
    struct Concat
    {
        const char* a;
        const char* b;
        const char* result;
    } concats[] = {
        {"ab", "cd", "abcd"}, {nullptr, "x", "x"}, {"x", nullptr, "x"}, {nullptr, nullptr, ""}, {"", "", ""}};
    for (const Concat& c : concats)
        EXPECT_EQ(Text(System_String_Concat_String_String(S(c.a), S(c.b), nullptr)), c.result);

    // The start may equal the text's length when the length asked for is 0, which gives an empty
    // string; one step further raises. In the last row 1 + 0x7fffffff does not fit in 32 bits, so
    // a range check that adds the two could wrap to a negative end and let the row through.
    struct Sub
    {
        const char* text;
        int32_t start;
        int32_t length;
        const char* result; // null: raises ArgumentOutOfRangeException
    } subs[] = {
        {"hello", 1, 3, "ell"},   {"hello", 0, 5, "hello"},          {"hello", 5, 0, ""},
        {"hello", 6, 0, nullptr}, {"hello", -1, 1, nullptr},         {"hello", 2, -1, nullptr},
        {"hello", 2, 4, nullptr}, {"hello", 1, 0x7fffffff, nullptr},
    };
    for (const Sub& c : subs)
    {
        SCOPED_TRACE(std::to_string(c.start) + "," + std::to_string(c.length));
        if (c.result)
        {
            EXPECT_EQ(Text(System_String_Substring_Int32_Int32(This(S(c.text)), c.start, c.length, nullptr)), c.result);
        }
        else
        {
            EXPECT_EQ(
                CaughtClass([&] { System_String_Substring_Int32_Int32(This(S(c.text)), c.start, c.length, nullptr); }),
                "ArgumentOutOfRangeException");
        }
    }
}

namespace
{

// Copies a zero-terminated run of UTF-16 units into a new managed Char array. Null stays null
// while an empty literal becomes an array of length 0, so the Split and Trim tables can pass both
// forms.
ManagedArray* Chars(const char16_t* units)
{
    if (!units)
        return nullptr;
    // The terminator is not counted or copied: a literal of two separators gives n = 2.
    const int32_t n = static_cast<int32_t>(std::char_traits<char16_t>::length(units));
    ManagedArray* array = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_Char), n);
    for (int32_t i = 0; i < n; ++i)
        *static_cast<char16_t*>(ZentuArrayGetElementAddress(array, sizeof(char16_t), i)) = units[i];
    return array;
}

// Reads each element slot as a string reference and converts it with Text, so that a whole Split
// result can be compared with a vector. The array must not be null, as its length is read at once.
std::vector<std::string> Strings(ManagedArray* array)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < static_cast<int32_t>(array->length); ++i)
        out.push_back(
            Text(*static_cast<ManagedString**>(ZentuArrayGetElementAddress(array, sizeof(ManagedString*), i))));
    return out;
}

TEST_F(CorlibTest, StringSearchReplaceAndCase)
{
    // An empty value is found at index 0 and also ends every text, even an empty one. In "aab" /
    // "ab" the match at index 0 fails on its second unit, so the search has to resume at index 1.
    // The last row shows that case matters.
    struct Case
    {
        const char* text;
        const char* value;
        int32_t indexOf;
        bool endsWith;
    } searches[] = {
        {"hello world", "o", 4, false}, {"hello world", "world", 6, true},
        {"hello", "", 0, true},         {"abc", "abcd", -1, false},
        {"aab", "ab", 1, true},         {"", "", 0, true},
        {"abc", "C", -1, false},
    };
    for (const Case& c : searches)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.value);
        EXPECT_EQ(System_String_IndexOf_String(This(S(c.text)), S(c.value), nullptr), c.indexOf);
        // The expected answer follows from the index column: -1 means not contained, and 0 or more
        // means contained.
        EXPECT_EQ(System_String_Contains_String(This(S(c.text)), S(c.value), nullptr), c.indexOf >= 0);
        EXPECT_EQ(System_String_EndsWith_String(This(S(c.text)), S(c.value), nullptr), c.endsWith);
    }
    // The letter stands at 2 and 3; the forward search in the first test expects 2, this one 3.
    EXPECT_EQ(System_String_LastIndexOf_Char(This(S("hello")), u'l', nullptr), 3);
    EXPECT_EQ(System_String_LastIndexOf_Char(This(S("hello")), u'z', nullptr), -1);
    EXPECT_EQ(CaughtClass([] { System_String_IndexOf_String(This(S("a")), nullptr, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass([] { System_String_Contains_String(This(S("a")), nullptr, nullptr); }),
              "ArgumentNullException");
    EXPECT_EQ(CaughtClass([] { System_String_EndsWith_String(This(S("a")), nullptr, nullptr); }),
              "ArgumentNullException");

    // Matches are taken from left to right without overlap: in "aaa" the pair at index 0 becomes
    // "b" and the single "a" left over stays, giving "ba". Inserted text is not searched again, so
    // doubling each "a" of "aa" stops at "aaaa". A null new value deletes the matches.
    struct ReplaceCase
    {
        const char* text;
        const char* oldValue;
        const char* newValue;
        const char* expected;
    } replaces[] = {
        {"a.b.c", ".", "::", "a::b::c"}, {"aaa", "aa", "b", "ba"},  {"abc", "x", "y", "abc"},
        {"abcabc", "bc", nullptr, "aa"}, {"aa", "a", "aa", "aaaa"},
    };
    for (const ReplaceCase& c : replaces)
        EXPECT_EQ(Text(System_String_Replace_String_String(This(S(c.text)), S(c.oldValue), S(c.newValue), nullptr)),
                  c.expected)
            << c.text;
    EXPECT_EQ(CaughtClass([] { System_String_Replace_String_String(This(S("a")), nullptr, S("b"), nullptr); }),
              "ArgumentNullException");
    // An empty old value raises a different class from a null one, so the two checks have to stay
    // apart.
    EXPECT_EQ(CaughtClass([] { System_String_Replace_String_String(This(S("a")), S(""), S("b"), nullptr); }),
              "ArgumentException");

    // The last letter, U+00FF, has its capital at U+0178, outside Latin-1. Subtracting 32, which
    // works for its neighbour U+00E9, would give the wrong character here.
    EXPECT_EQ(Text(System_String_ToUpperInvariant(This(S("abc-XYZ caf\xc3\xa9 \xc3\xbf")), nullptr)),
              "ABC-XYZ CAF\xc3\x89 \xc5\xb8");
    // U+00D7 is the multiplication sign. It sits among the capital letters of Latin-1 but has no
    // lower case, so it must come through unchanged.
    EXPECT_EQ(Text(System_String_ToLowerInvariant(This(S("ABC-xyz \xc3\x89\xc3\x97")), nullptr)),
              "abc-xyz \xc3\xa9\xc3\x97");
    // These results are compared exactly as -1, 0 and 1, unlike the ordinal comparison in the
    // first test, where the sign is enough. Any string sorts after null.
    EXPECT_EQ(System_String_CompareTo_String(This(S("a")), S("b"), nullptr), -1);
    EXPECT_EQ(System_String_CompareTo_String(This(S("b")), S("a"), nullptr), 1);
    EXPECT_EQ(System_String_CompareTo_String(This(S("a")), S("a"), nullptr), 0);
    EXPECT_EQ(System_String_CompareTo_String(This(S("a")), nullptr, nullptr), 1);
}

TEST_F(CorlibTest, StringSplitTrimPadJoin)
{
    // Empty pieces are kept, so n separators give n + 1 pieces: a lone comma gives two empty
    // strings and an empty text gives one. A null separator array splits at white space, tabs
    // included.
    struct SplitCase
    {
        const char* text;
        const char16_t* separators;
        std::vector<std::string> pieces;
    } splits[] = {
        {"a,b,c", u",", {"a", "b", "c"}},
        {"a,,b", u",", {"a", "", "b"}},
        {",", u",", {"", ""}},
        {"", u",", {""}},
        {"a b\tc", nullptr, {"a", "b", "c"}},
        {"a;b,c", u",;", {"a", "b", "c"}},
        {"abc", u"", {"abc"}},
    };
    for (const SplitCase& c : splits)
        EXPECT_EQ(Strings(System_String_Split_CharArray(This(S(c.text)), Chars(c.separators), nullptr)), c.pieces)
            << c.text;

    // A null set trims white space, including tabs and line ends. Trim itself takes no set, so the
    // row that strips "x" leaves its both column null and the loop skips that call. Units inside
    // the text stay: "xxaxx" stops at the "a" from either side.
    struct TrimCase
    {
        const char* text;
        const char16_t* set;
        const char* both;
        const char* start;
        const char* end;
    } trims[] = {
        {"  a b  ", nullptr, "a b", "a b  ", "  a b"},
        {"\t\n x \r", nullptr, "x", "x \r", "\t\n x"},
        {"   ", nullptr, "", "", ""},
        {"xxaxx", u"x", nullptr, "axx", "xxa"},
        {"abc", u"", "abc", "abc", "abc"},
    };
    for (const TrimCase& c : trims)
    {
        SCOPED_TRACE(c.text);
        if (c.both)
        {
            EXPECT_EQ(Text(System_String_Trim(This(S(c.text)), nullptr)), c.both);
        }
        EXPECT_EQ(Text(System_String_TrimStart_CharArray(This(S(c.text)), Chars(c.set), nullptr)), c.start);
        EXPECT_EQ(Text(System_String_TrimEnd_CharArray(This(S(c.text)), Chars(c.set), nullptr)), c.end);
    }

    // The number is the total width, not the count of spaces added: "7" at width 3 gains two. A
    // text already wider than that comes back unchanged, and a negative width raises.
    EXPECT_EQ(Text(System_String_PadLeft_Int32(This(S("7")), 3, nullptr)), "  7");
    EXPECT_EQ(Text(System_String_PadRight_Int32(This(S("7")), 3, nullptr)), "7  ");
    EXPECT_EQ(Text(System_String_PadLeft_Int32(This(S("long")), 2, nullptr)), "long");
    EXPECT_EQ(CaughtClass([] { System_String_PadLeft_Int32(This(S("a")), -1, nullptr); }),
              "ArgumentOutOfRangeException");

    ManagedArray* parts = ZentuArrayNewFromElementClass(ZentuTypeFromIndex(kType_System_String), 3);
    // The elements lie next to each other, so the address of element 0 serves as the base for all
    // three.
    auto* slots = static_cast<ManagedString**>(ZentuArrayGetElementAddress(parts, sizeof(ManagedString*), 0));
    slots[0] = S("a");
    slots[1] = nullptr;
    slots[2] = S("c");
    // A null element adds no text but keeps its separators, hence the two in a row. A null
    // separator joins the pieces with nothing between them.
    EXPECT_EQ(Text(System_String_Join_String_StringArray(S(", "), parts, nullptr)), "a, , c");
    EXPECT_EQ(Text(System_String_Join_String_StringArray(nullptr, parts, nullptr)), "ac");
    EXPECT_EQ(CaughtClass([] { System_String_Join_String_StringArray(S(","), nullptr, nullptr); }),
              "ArgumentNullException");
}

} // namespace

} // namespace

} // namespace corlib_string_tests
