// The scanner's numbers: digits accumulated in double precision, then rounded to Float32, whatever the
// process locale (a comma-decimal one here, under which the C library's strtod stops at the '.').
#include "Runtime/Velquin/VelquinLexer.h"
#include "Runtime/Velquin/VelquinParse.h"

#include "VelquinParser.gen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/CommaDecimalLocale.h"

using namespace Velquin;

namespace
{

// The value of the text's first token, which must be a number.
float FirstNumber(const std::string& text)
{
    ParseDiagnostics errors;
    VelquinLexer lexer(&errors);
    lexer.BeginScan(text.data(), text.size());
    VELQUINSTYPE v{};
    const int kind = lexer.NextToken(&v);
    lexer.EndScan();
    EXPECT_EQ(kind, TOK_NUMBER) << text;
    return kind == TOK_NUMBER ? v.floatValue : -1.0f;
}

} // namespace

TEST(VelquinNumbers, DoubleAccumulationThenFloat32UnderACommaDecimalLocale)
{
    CommaDecimalLocale locale;
    ASSERT_TRUE(locale.Active());
    struct Case
    {
        const char* text;
        float value;
    };
    // 1044208.03125 lies halfway between two floats: the exactly converted value rounds to the even
    // 1044208, the accumulated one (a little above the half) to 1044208.0625.
    const Case cases[] = {
        {"0.5", 0.5f}, {"-2.75", -2.75f}, {"1044208.03125", 1044208.0625f}, {".25", 0.25f}, {"16777217", 16777216.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstNumber(c.text), c.value) << c.text;
}
