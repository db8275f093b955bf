// TimeSpan.ToString(format): the standard forms and custom formats on hand-written spans, and the
// format strings that are refused.
#include "tests/scripts/corlib/CorlibTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace corlib_time_span_format_tests
{

using namespace zentu::test::corlib;

namespace
{

// Adds the five parts into one signed span through the library's own constructor, so parts may be
// negative: Span(0, 0, -1, -30, 0) is minus ninety seconds.
System_TimeSpan_t Span(int days, int hours, int minutes, int seconds, int milliseconds)
{
    System_TimeSpan_t t;
    System_TimeSpan_ctor_Int32_Int32_Int32_Int32_Int32(&t, days, hours, minutes, seconds, milliseconds, nullptr);
    return t;
}

std::string F(System_TimeSpan_t t, const char* format)
{
    return Text(System_TimeSpan_ToString_String(&t, S(format), nullptr));
}

TEST_F(CorlibTest, TimeSpanStandardAndCustomFormats)
{
    const System_TimeSpan_t span = Span(1, 3, 16, 50, 500);
    const System_TimeSpan_t negative = Span(0, 0, -1, -30, 0);
    // A whole second has a zero fraction. FF drops trailing zeros while the escaped dot stays,
    // hence "1." in the table.
    const System_TimeSpan_t second = Span(0, 0, 0, 1, 0);
    const struct
    {
        System_TimeSpan_t span;
        const char* format;
        const char* text;
    } cases[] = {
        {span, "c", "1.03:16:50.5000000"},
        {span, "", "1.03:16:50.5000000"},
        {span, "g", "1:3:16:50.5"},
        {span, "G", "1:03:16:50.5000000"},
        {negative, "c", "-00:01:30"},
        {negative, "g", "-0:01:30"},
        {negative, "G", "-0:00:01:30.0000000"},
        {span, "dd\\.hh\\:mm", "01.03:16"},
        {span, "%d", "1"},
        {span, "%h", "3"},
        {span, "h' h 'm\" m\"", "3 h 16 m"},
        {span, "ss\\.fff", "50.500"},
        {span, "ss\\.FFF", "50.5"},
        {second, "s\\.FF", "1."},
        {span, "dddddddd", "00000001"},
        {span, "fffffff", "5000000"},
        {negative, "mm\\:ss", "01:30"}, // the sign is the format's to write
        {negative, "\\-mm\\:ss", "-01:30"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(F(c.span, c.format), c.text);
    }
    // ToString takes a non-const pointer to the span, so the const one is copied first. A null
    // format must read like "c", as the empty one does in the table.
    System_TimeSpan_t copy = span;
    EXPECT_EQ(Text(System_TimeSpan_ToString_String(&copy, nullptr, nullptr)), "1.03:16:50.5000000");
    // The rows cover unknown single letters, runs one letter past the longest accepted (dddddddd
    // and fffffff pass above), an unclosed quote, a trailing backslash, a percent sign with no
    // specifier after it, and literal characters that are neither quoted nor escaped.
    for (const char* bad : {"d", "x", "hhh", "mmm", "sss", "ddddddddd", "ffffffff", "FFFFFFFF", "'open", "ss\\", "%",
                            "%%", "hh:mm", "dd x"})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(CaughtClass([&] { F(span, bad); }), "FormatException");
    }
}

} // namespace

} // namespace corlib_time_span_format_tests
