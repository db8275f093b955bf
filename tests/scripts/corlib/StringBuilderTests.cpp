// System.Text.StringBuilder: its edits.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_string_builder_tests
{

using namespace zentu::test::corlib;

namespace
{

namespace
{

using Builder = System_Text_StringBuilder_t;

// A null text selects the constructor without arguments, while an empty text goes through the one
// that takes a string. ZentuObjectNew only allocates here, so one of the two has to run before the
// builder is used.
Builder* NewBuilder(const char* text)
{
    auto* b = reinterpret_cast<Builder*>(ZentuObjectNew(ZentuTypeFromIndex(kType_System_Text_StringBuilder)));
    if (text)
        System_Text_StringBuilder_ctor_String(b, S(text), nullptr);
    else
        System_Text_StringBuilder_ctor(b, nullptr);
    return b;
}

std::string BuilderText(Builder* b) { return Text(System_Text_StringBuilder_ToString(b, nullptr)); }

// The rows probe the edges of each edit. On "held", inserting at 4 appends and inserting at 5 is
// refused. On "abcdef", removing 0 units at 6 is allowed, but removing 3 at 4 would end at 7 and
// fails. Replacing "a" by "aa" in "aaa" gives six letters, so inserted text is not searched again.
TEST_F(CorlibTest, StringBuilderEdits)
{
    // A null `start` asks NewBuilder for a builder without text. `expected` decides which branch
    // of the loop runs; `error` is compared only when `expected` is null.
    struct Case
    {
        const char* start;
        std::function<void(Builder*)> edit;
        const char* expected; // nullptr: the edit throws `error`
        const char* error;
    } cases[] = {
        {nullptr, [](Builder* b) { System_Text_StringBuilder_Append_String(b, S("ab"), nullptr); }, "ab", ""},
        {"x", [](Builder* b) { System_Text_StringBuilder_Append_String(b, nullptr, nullptr); }, "x", ""},
        {"n=", [](Builder* b) { System_Text_StringBuilder_Append_Int32(b, -12, nullptr); }, "n=-12", ""},
        {"a",
         [](Builder* b) {
             // The outer call appends to what the inner one returns, so "abc" appears only if
             // Append hands back a builder that already holds the "b".
             System_Text_StringBuilder_Append_Char(System_Text_StringBuilder_Append_Char(b, u'b', nullptr), u'c',
                                                   nullptr);
         },
         "abc", ""},
        {"",
         [](Builder* b) { System_Text_StringBuilder_AppendFormat_String_Object(b, S("[{0,3}]"), BoxInt(7), nullptr); },
         "[  7]", ""},
        {"", [](Builder* b) { System_Text_StringBuilder_AppendFormat_String_Object(b, S("{1}"), BoxInt(7), nullptr); },
         nullptr, "FormatException"},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 0, S(">"), nullptr); }, ">held", ""},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 4, S("!"), nullptr); }, "held!", ""},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 2, S("--"), nullptr); }, "he--ld",
         ""},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, 5, S("x"), nullptr); }, nullptr,
         "ArgumentOutOfRangeException"},
        {"held", [](Builder* b) { System_Text_StringBuilder_Insert_Int32_String(b, -1, S("x"), nullptr); }, nullptr,
         "ArgumentOutOfRangeException"},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, 1, 3, nullptr); }, "aef", ""},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, 6, 0, nullptr); }, "abcdef", ""},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, 4, 3, nullptr); }, nullptr,
         "ArgumentOutOfRangeException"},
        {"abcdef", [](Builder* b) { System_Text_StringBuilder_Remove_Int32_Int32(b, -1, 1, nullptr); }, nullptr,
         "ArgumentOutOfRangeException"},
        {"aaa", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S("a"), S("aa"), nullptr); },
         "aaaaaa", ""},
        {"a-b-c", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S("-"), nullptr, nullptr); },
         "abc", ""},
        {"abab", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S("ab"), S("x"), nullptr); }, "xx",
         ""},
        {"a", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, nullptr, S("x"), nullptr); }, nullptr,
         "ArgumentNullException"},
        {"a", [](Builder* b) { System_Text_StringBuilder_Replace_String_String(b, S(""), S("x"), nullptr); }, nullptr,
         "ArgumentException"},
        {"abc", [](Builder* b) { System_Text_StringBuilder_Clear(b, nullptr); }, "", ""},
        {"abc", [](Builder* b) { System_Text_StringBuilder_set_Length_Int32(b, 1, nullptr); }, "a", ""},
        {"abc", [](Builder* b) { System_Text_StringBuilder_set_Length_Int32(b, -1, nullptr); }, nullptr,
         "ArgumentOutOfRangeException"},
    };
    for (const Case& c : cases)
    {
        // Labels each failure with its row. A null start is replaced by a name, because a
        // std::string must not be built from a null pointer; a row that throws shows its error
        // class instead of a text.
        SCOPED_TRACE(std::string(c.start ? c.start : "<new>") + " -> " + (c.expected ? c.expected : c.error));
        Builder* b = NewBuilder(c.start);
        // Kept so that the throwing rows can show that a refused edit leaves the text exactly as
        // it was, with no partial change.
        const std::string before = BuilderText(b);
        if (c.expected)
        {
            c.edit(b);
            EXPECT_EQ(BuilderText(b), c.expected);
            // The builder counts UTF-16 units and std::string counts bytes. The two agree here
            // because the expected texts are plain ASCII.
            EXPECT_EQ(System_Text_StringBuilder_get_Length(b, nullptr),
                      static_cast<int32_t>(std::string(c.expected).size()));
        }
        else
        {
            // The edit runs inside the lambda so that its exception is caught and turned into a
            // class name, and the loop can go on to the next row.
            EXPECT_EQ(CaughtClass([&] { c.edit(b); }), c.error);
            EXPECT_EQ(BuilderText(b), before);
        }
    }
    // Growth past several buffers keeps every unit; lengthening pads with U+0000.
    Builder* b = NewBuilder(nullptr);
    std::string expected;
    // `i % 10` keeps each append to one digit, so the result is 0123456789 repeated 20 times, and
    // a unit lost or moved during growth breaks the pattern.
    for (int i = 0; i < 200; ++i)
    {
        System_Text_StringBuilder_Append_Int32(b, i % 10, nullptr);
        expected += static_cast<char>('0' + i % 10);
    }
    EXPECT_EQ(BuilderText(b), expected);
    Builder* padded = NewBuilder("ab");
    System_Text_StringBuilder_set_Length_Int32(padded, 4, nullptr);
    ManagedString* text = System_Text_StringBuilder_ToString(padded, nullptr);
    // The length must hold before units 2 and 3 are read. They are compared one by one as UTF-16
    // units, so the two padding zeros are seen directly.
    ASSERT_EQ(text->length, 4);
    EXPECT_EQ(text->chars[2], u'\0');
    EXPECT_EQ(text->chars[3], u'\0');
}

} // namespace

} // namespace

} // namespace corlib_string_builder_tests
