// Token streams of the Velquin scanner: modes, numbers, names, comments and directives.
#include "Runtime/Velquin/VelquinLexer.h"
#include "Runtime/Velquin/VelquinParse.h"

#include "VelquinParser.gen.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

using namespace Velquin;

namespace
{
// Printable names for token kinds, built on the first call. A kind without a row here is printed
// by ScanAll as TOKEN and its number, so a new token needs a row before expectations can name it.
const std::map<int, const char*>& TokenNames()
{
    static const std::map<int, const char*> names = {
        {TOK_ID, "ID"},
        {TOK_STRING, "STRING"},
        {TOK_BRACKETNAME, "BRACKETNAME"},
        {TOK_NUMBER, "NUMBER"},
        {TOK_CULLMODE, "CULLMODE"},
        {TOK_BLENDFACTOR, "BLENDFACTOR"},
        {TOK_BLENDOPVALUE, "BLENDOPVALUE"},
        {TOK_CMPFUNC, "CMPFUNC"},
        {TOK_STENCILOP, "STENCILOP"},
        {TOK_COLORMASKVALUE, "COLORMASKVALUE"},
        {TOK_FOGMODE, "FOGMODE"},
        {TOK_BINDSOURCE, "BINDSOURCE"},
        {TOK_COMBINESRC, "COMBINESRC"},
        {TOK_TEXDIM, "TEXDIM"},
        {TOK_TEXGENMODE, "TEXGENMODE"},
        {TOK_COLORMATERIALMODE, "COLORMATERIALMODE"},
        {TOK_PASS, "PASS"},
        {TOK_STENCILPASS, "STENCILPASS"},
        {TOK_STENCIL, "STENCIL"},
        {TOK_BLEND, "BLEND"},
        {TOK_ZTEST, "ZTEST"},
        {TOK_ON, "ON"},
        {TOK_OFF, "OFF"},
        {TOK_COLORMASK, "COLORMASK"},
        {TOK_BIND, "BIND"},
        {TOK_COMBINE, "COMBINE"},
        {TOK_DOUBLE, "DOUBLE"},
        {TOK_TEXGEN, "TEXGEN"},
        {TOK_COLORMATERIAL, "COLORMATERIAL"},
        {TOK_COLOR, "COLOR"},
        {TOK_ONE, "ONE"},
        {TOK_SETTEXTURE, "SETTEXTURE"},
        {TOK_FOG, "FOG"},
        {TOK_MODE, "MODE"},
        {TOK_BINDCHANNELS, "BINDCHANNELS"},
        {TOK_SHADER, "SHADER"},
        {TOK_CULL, "CULL"},
    };
    return names;
}

// Result of one ScanAll call: the printed stream, the lexer's line counter at the end, and the
// diagnostics reported on the way.
struct Scan
{
    std::string tokens;
    int line = 0;
    ParseDiagnostics errors;
};

// Scans the whole text into "KIND(value) ..." with single characters written as 'c'.
void ScanAll(const std::string& text, Scan& out)
{
    // The lexer reports straight into the caller's Scan, so the diagnostics remain after the lexer
    // is gone.
    VelquinLexer lexer(&out.errors);
    lexer.BeginScan(text.data(), text.size());
    std::ostringstream s;
    // The limit turns a scanner that makes no progress into a failed comparison instead of a
    // hanging test.
    for (int guard = 0; guard < 1000; ++guard)
    {
        // Cleared for each token, so that no value is carried over from the one before.
        VELQUINSTYPE v{};
        int kind = lexer.NextToken(&v);
        if (kind == 0)
            break;
        if (!s.str().empty())
            s << ' ';
        if (kind < 0)
        {
            s << "NEGATIVE(" << kind << ")"; // the parser takes it as the end of input
            break;
        }
        auto it = TokenNames().find(kind);
        // Kinds below 256 are the character codes themselves and have no row in the table.
        if (kind < 256)
            s << '\'' << static_cast<char>(kind) << '\'';
        else if (it == TokenNames().end())
            s << "TOKEN" << kind;
        else
        {
            s << it->second;
            // These three kinds carry a heap string that the receiver must delete; another kind
            // with text has to be added here or its string leaks. The integer test further down
            // compares a range, so it relies on the generated numbers from CULLMODE to
            // COLORMATERIALMODE staying together.
            if (kind == TOK_ID || kind == TOK_STRING || kind == TOK_BRACKETNAME)
            {
                s << '(' << *v.text << ')';
                delete v.text;
            }
            else if (kind == TOK_NUMBER)
                s << '(' << v.floatValue << ')';
            else if (kind >= TOK_CULLMODE && kind <= TOK_COLORMATERIALMODE)
                s << '(' << v.intValue << ')';
        }
    }
    out.line = lexer.currentLine;
    lexer.EndScan();
    out.tokens = s.str();
}

struct TokenCase
{
    const char* text;
    const char* tokens;
};

class VelquinLexerTokens : public ::testing::TestWithParam<TokenCase>
{
};

// Compares the tokens only. Diagnostics are not looked at, so a text with a #warning can be a case
// here too.
TEST_P(VelquinLexerTokens, GivesTheTokenStream)
{
    Scan scan;
    ScanAll(GetParam().text, scan);
    EXPECT_EQ(scan.tokens, GetParam().tokens) << "text: " << GetParam().text;
}

// Many words are keywords only after the word that opens their mode. In "ZTest On Less Less" the
// first Less is a comparison and closes the mode, so the second is a plain ID. Pass inside a
// Stencil block becomes STENCILPASS. In a combine, "previous alpha" with one space is a single
// token; with two spaces alpha is left over as an ID. Mask values add up: RGB is 14 and A is 1, so
// rgba is 15. ColorMaterial skips text until one of its mode words.
INSTANTIATE_TEST_SUITE_P(
    Modes, VelquinLexerTokens,
    ::testing::Values(
        TokenCase{"Pass PASS pass", "PASS PASS PASS"},
        TokenCase{"Stencil { Pass Keep }", "STENCIL '{' STENCILPASS STENCILOP(0) '}'"},
        TokenCase{"Blend SrcAlpha OneMinusSrcAlpha", "BLEND BLENDFACTOR(5) BLENDFACTOR(10)"},
        TokenCase{"ZTest LEqual", "ZTEST CMPFUNC(4)"},
        // ZTest On leaves the comparison mode in force: a later Less is still a comparison word.
        TokenCase{"ZTest On Less Less", "ZTEST ON CMPFUNC(2) ID(Less)"},
        TokenCase{"ColorMask RGB", "COLORMASK COLORMASKVALUE(14)"},
        TokenCase{"ColorMask 0", "COLORMASK COLORMASKVALUE(0)"},
        TokenCase{"ColorMask A", "COLORMASK COLORMASKVALUE(1)"}, TokenCase{"ColorMask Red", "COLORMASK ID(Red)"},
        TokenCase{"ColorMask Back rgba", "COLORMASK CULLMODE(2) COLORMASKVALUE(15)"},
        TokenCase{"Bind \"texcoord\", texcoord0", "BIND STRING(texcoord) ',' BINDSOURCE(5)"},
        TokenCase{"Bind \"color\", COLOR0 Color", "BIND STRING(color) ',' BINDSOURCE(2) COLOR"},
        TokenCase{"Bind \"v\", attr15", "BIND STRING(v) ',' BINDSOURCE(28)"},
        TokenCase{"SetTexture [_T] { combine texture * previous alpha double }",
                  "SETTEXTURE BRACKETNAME(_T) '{' COMBINE COMBINESRC(1) '*' COMBINESRC(4) DOUBLE '}'"},
        TokenCase{"SetTexture [_T] { combine previous  alpha }",
                  "SETTEXTURE BRACKETNAME(_T) '{' COMBINE COMBINESRC(0) ID(alpha) '}'"},
        TokenCase{"SetTexture [_T] { combine one - texture } One",
                  "SETTEXTURE BRACKETNAME(_T) '{' COMBINE ONE '-' COMBINESRC(1) '}' BLENDFACTOR(1)"},
        TokenCase{"2D \"\" { TexGen CubeReflect } Pass", "TEXDIM(2) STRING() '{' TEXGEN TEXGENMODE(4) '}' PASS"},
        TokenCase{"Fog { Mode Exp2 Color (1,1,1) } Color",
                  "FOG '{' MODE FOGMODE(3) COLOR '(' NUMBER(1) ',' NUMBER(1) ',' NUMBER(1) ')' '}' COLOR"},
        TokenCase{"ColorMaterial  Emission Color", "COLORMATERIAL COLORMATERIALMODE(1) COLOR"},
        TokenCase{"ColorMaterial x(y) AmbientAndDiffuse", "COLORMATERIAL COLORMATERIALMODE(2)"},
        TokenCase{"Cull Front", "CULL CULLMODE(1)"}));

// A minus joins a number only when it touches it, so "--1" is a '-' and then -1. A second point
// starts a new number, and there are no exponents. A bracket name cannot begin with a digit, so
// "[1a]" falls apart into single tokens. The longer match wins: PASSES is an ID, not PASS and a
// rest. Block comments nest, and a quote that is never closed comes out as a lone character.
INSTANTIATE_TEST_SUITE_P(
    Lexemes, VelquinLexerTokens,
    ::testing::Values(TokenCase{"-3.25", "NUMBER(-3.25)"}, TokenCase{"- 3", "'-' NUMBER(3)"},
                      TokenCase{"1.", "NUMBER(1)"}, TokenCase{"--1", "'-' NUMBER(-1)"},
                      TokenCase{"1.2.3", "NUMBER(1.2) NUMBER(0.3)"}, TokenCase{"-.5", "NUMBER(-0.5)"},
                      TokenCase{"1e5", "NUMBER(1) ID(e5)"},
                      TokenCase{"[Note(First Group)]", "BRACKETNAME(Note(First Group))"},
                      TokenCase{"[1a]", "'[' NUMBER(1) ID(a) ']'"}, TokenCase{"[_MainTex]", "BRACKETNAME(_MainTex)"},
                      TokenCase{"2dx", "TEXDIM(2) ID(x)"}, TokenCase{"a#b", "ID(a#b)"},
                      TokenCase{"#pragma", "ID(#pragma)"}, TokenCase{"PASSES", "ID(PASSES)"},
                      TokenCase{"#line5", "ID(#line5)"}, TokenCase{"a /* x /* y */ z */ b", "ID(a) ID(b)"},
                      TokenCase{"a // c\nb", "ID(a) ID(b)"}, TokenCase{"\"abc", "'\"' ID(abc)"},
                      TokenCase{"a\fb", "ID(a) '\f' ID(b)"}, TokenCase{"#warning  shader is slow\nShader", "SHADER"}));

TEST(VelquinLexer, NulInsideTextEndsTheTokenStream)
{
    Scan scan;
    // The explicit length keeps the bytes after the NUL; built from a plain literal, the string
    // would end at "a" and the case would test nothing.
    ScanAll(std::string("a\0b", 3), scan);
    EXPECT_EQ(scan.tokens, "ID(a)");
}

TEST(VelquinLexer, HighByteOutsideStringsEndsTheStreamButIsTextInsideStrings)
{
    Scan scan;
    ScanAll("a \xC3\xA9 b", scan);
    // The byte 0xC3 is 195, which as a signed char is 195 - 256 = -61. That value comes out as the
    // token kind, and ScanAll stops at a negative kind, so b is not reached.
    EXPECT_EQ(scan.tokens, "ID(a) NEGATIVE(-61)");
    Scan inString;
    ScanAll("\"\xC3\xA9\" b", inString);
    EXPECT_EQ(inString.tokens, "STRING(\xC3\xA9) ID(b)");
}

struct LineCase
{
    const char* text;
    int line;
};

class VelquinLexerLines : public ::testing::TestWithParam<LineCase>
{
};

// Also requires that no diagnostics appear, so even an overlong #line number is accepted silently.
TEST_P(VelquinLexerLines, CountsLines)
{
    Scan scan;
    ScanAll(GetParam().text, scan);
    EXPECT_EQ(scan.line, GetParam().line) << GetParam().text;
    EXPECT_TRUE(scan.errors.GetErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VelquinLexerLines,
    ::testing::Values(LineCase{"\"a\nb\nc\"", 3}, LineCase{"a // x\nb", 2}, LineCase{"a\r\nb\n\rc\rd\ne", 5},
                      LineCase{"/* \n\n */", 3}, LineCase{"#line 42\nx", 42}, LineCase{"#line\nx", 0},
                      LineCase{"#line 1 2\nx", 12}, LineCase{"#line 99999999999999\nx", 2147483647},
                      // Line breaks after a saturated directive leave the counter at its largest value.
                      LineCase{"#line 9999999999\n\nx", 2147483647},
                      LineCase{"#line 2147483647\n\"a\nb\" /* \n\r\r */ //\r\nx", 2147483647},
                      LineCase{"ColorMaterial \n\n Emission", 1}, LineCase{"#line 7", 7}, LineCase{"x #line", 0}));

TEST(VelquinLexer, DirectivesReportAtTheirLine)
{
    Scan warning;
    ScanAll("\n#warning  shader is slow\nx", warning);
    ASSERT_EQ(warning.errors.GetErrors().size(), 1u);
    // The two spaces between the directive and its text are not part of the message.
    EXPECT_EQ(warning.errors.GetErrors()[0].message, "shader is slow");
    // The leading line break has moved the counter from 1 to 2 before the directive is read.
    EXPECT_EQ(warning.errors.GetErrors()[0].line, 2);
    EXPECT_TRUE(warning.errors.GetErrors()[0].warning);
    EXPECT_EQ(warning.tokens, "ID(x)");
    // The line break that ends the message is consumed without counting.
    EXPECT_EQ(warning.line, 2);

    Scan error;
    ScanAll("#error bad\nx", error);
    ASSERT_EQ(error.errors.GetErrors().size(), 1u);
    EXPECT_EQ(error.errors.GetErrors()[0].message, "bad");
    // #error and #warning share the message handling; this flag tells them apart.
    EXPECT_FALSE(error.errors.GetErrors()[0].warning);
}

// The tokens are those returned before the error, and the line is the one the report carries.
struct ScanErrorCase
{
    const char* text;
    const char* tokens;
    const char* message;
    int line;
};

class VelquinLexerErrors : public ::testing::TestWithParam<ScanErrorCase>
{
};

// Exactly one diagnostic is expected, and the stream ends with it: text after the faulty spot
// gives no tokens.
TEST_P(VelquinLexerErrors, ReportAndEndTheStream)
{
    Scan scan;
    ScanAll(GetParam().text, scan);
    EXPECT_EQ(scan.tokens, GetParam().tokens);
    ASSERT_EQ(scan.errors.GetErrors().size(), 1u);
    EXPECT_EQ(scan.errors.GetErrors()[0].message, GetParam().message);
    EXPECT_EQ(scan.errors.GetErrors()[0].line, GetParam().line);
    EXPECT_FALSE(scan.errors.GetErrors()[0].warning);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, VelquinLexerErrors,
    ::testing::Values(ScanErrorCase{"a /* x\n", "ID(a)", "Parse error: Block comment not closed (EOF in comment)", 2},
                      ScanErrorCase{"a /* /* */ b", "ID(a)", "Parse error: Block comment not closed (EOF in comment)",
                                    1},
                      ScanErrorCase{"#error\nx", "", "Parse error: #error not terminated", 1},
                      ScanErrorCase{"x\n#warning abc", "ID(x)", "Parse error: #warning not terminated", 2}));
} // namespace
