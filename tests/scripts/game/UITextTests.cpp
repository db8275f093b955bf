// The UI text engine on a hand-made bitmap font: the computed parameters, character widths and glyph
// records, line alignment, printing (quads, texture coordinates and colours for wrapping, alignment,
// styles, scripts, colour tags, gradients, packed channels and symbols), measuring, the visible tail and
// wrapping into a box and a line limit.
#include <cmath>
#include <string>
#include <vector>

#include "UITextFixture.h"

namespace ui_text_tests
{
using namespace ui_test;

struct Quad
{
    float left, bottom, right, top;
};

class UITextTest : public UITextTestBase
{
protected:
    void SetUp() override
    {
        UITextTestBase::SetUp();
        m_Positions = New_Game_ItemListVector3();
        m_TexCoords = New_Game_ItemListVector2();
        m_Colours = New_Game_ItemListColor32();
    }
    void UseTestFont()
    {
        Engine()->bitmapFont = NewTestFont();
        Call_Game_MivuText_Refresh();
    }
    void Print(const char* text)
    {
        m_Positions->size = m_TexCoords->size = m_Colours->size = 0;
        Call_Game_MivuText_EmitGlyphs_String_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(Str(text), m_Positions,
                                                                                                     m_TexCoords, m_Colours);
    }
    V3 P(int32_t i) const { return At<V3>(m_Positions->buffer, i); }
    V2 T(int32_t i) const { return At<V2>(m_TexCoords->buffer, i); }
    VornaEngine_Color32_t C(int32_t i) const { return At<VornaEngine_Color32_t>(m_Colours->buffer, i); }
    template <typename E>
    static E& At(zentu::vm::ManagedArray* array, int32_t i)
    {
        return tween::At<E>(array, i);
    }
    // The quad that starts at vertex `first`, in the corner order bottom-left, top-left, top-right, bottom-right.
    void ExpectQuad(int32_t first, Quad q, const std::string& what, float slant = 0.0f) const
    {
        ASSERT_LE(first + 4, m_Positions->size) << what;
        const V3 expected[4] = {{q.left, q.bottom, 0}, {q.left + slant, q.top, 0}, {q.right + slant, q.top, 0}, {q.right, q.bottom, 0}};
        for (int32_t k = 0; k < 4; ++k)
        {
            EXPECT_NEAR(P(first + k).x, expected[k].x, 1e-4f) << what << " corner " << k;
            EXPECT_NEAR(P(first + k).y, expected[k].y, 1e-4f) << what << " corner " << k;
            EXPECT_EQ(P(first + k).z, 0.0f) << what;
        }
    }
    void ExpectColour(int32_t i, int r, int g, int b, int a, const std::string& what) const
    {
        const auto c = C(i);
        EXPECT_EQ(int(c.r), r) << what;
        EXPECT_EQ(int(c.g), g) << what;
        EXPECT_EQ(int(c.b), b) << what;
        EXPECT_EQ(int(c.a), a) << what;
    }

    Game_ItemListVector3_t* m_Positions = nullptr;
    Game_ItemListVector2_t* m_TexCoords = nullptr;
    Game_ItemListColor32_t* m_Colours = nullptr;
};

// The values Refresh derives, for a table of sizes, scales, spacings and pixel ratios.
TEST_F(UITextTest, RefreshComputesSizesAndAdvances)
{
    struct Case
    {
        int32_t fontSize;
        float fontScale, pixelRatio, charSpacing, lineSpacing;
        int32_t requestSize;
        float scaledSpacing, lineAdvance;
    };
    const Case cases[] = {
        {16, 1.0f, 1.0f, 0.0f, 0.0f, 16, 0.0f, 16.0f},
        {16, 2.0f, 1.0f, 1.0f, 2.0f, 16, 2.0f, 36.0f},
        {16, 1.0f, 3.0f, 0.0f, 0.0f, 5, 0.0f, 16.0f},  // 5.33 to the nearest
        {20, 0.5f, 8.0f, -2.0f, 4.0f, 2, -1.0f, 12.0f}, // 2.5 goes to the even 2
        {28, 1.0f, 8.0f, 0.0f, 0.0f, 4, 0.0f, 28.0f},   // 3.5 goes to the even 4
    };
    for (const Case& c : cases)
    {
        TextStatics* s = Engine();
        s->fontSize = c.fontSize, s->fontScale = c.fontScale, s->pixelRatio = c.pixelRatio;
        s->charSpacing = c.charSpacing, s->lineSpacing = c.lineSpacing;
        Call_Game_MivuText_Refresh();
        EXPECT_EQ(s->requestSize, c.requestSize) << c.fontSize << " / " << c.pixelRatio;
        EXPECT_FLOAT_EQ(s->scaledCharSpacing, c.scaledSpacing);
        EXPECT_FLOAT_EQ(s->lineAdvance, c.lineAdvance);
    }
}

// Symbols count only with a bitmap font that has some, markup on and a symbol tint other than off.
TEST_F(UITextTest, SymbolsAreActiveOnlyWhenEveryConditionHolds)
{
    FontRef font = NewTestFont();
    TextStatics* s = Engine();
    auto active = [&](bool withFont, bool withSymbol, bool markup, int32_t tint) {
        s->bitmapFont = withFont ? font : nullptr;
        if (withSymbol)
            Call_Game_UIFont_DefineSymbol_String_String(font, Str(":)"), Str("Smile"));
        else
            Call_Game_UIFont_DropSymbol_String(font, Str(":)"));
        s->parseMarkup = markup;
        s->symbolTint = tint;
        Call_Game_MivuText_Refresh();
        return s->symbolsActive;
    };
    EXPECT_TRUE(active(true, true, true, 1));
    EXPECT_TRUE(active(true, true, true, 2));
    EXPECT_FALSE(active(false, true, true, 1));
    EXPECT_FALSE(active(true, false, true, 1));
    EXPECT_FALSE(active(true, true, false, 1));
    EXPECT_FALSE(active(true, true, true, 0));
}

// Widths and glyph records of the test font, with kerning and scale; characters the font lacks give
// nothing, and without any font there is nothing either.
TEST_F(UITextTest, CharacterWidthsAndGlyphRecords)
{
    EXPECT_EQ(Call_Game_MivuText_CharacterWidth_Char_Char(u'a', 0), 0.0f) << "no font";
    EXPECT_EQ(Call_Game_MivuText_FetchGlyph_Char_Char(u'a', 0), nullptr);
    UseTestFont();
    struct Case
    {
        char16_t ch, previous;
        float scale, width;
    };
    const Case widths[] = {
        {u'a', 0, 1.0f, 10.0f}, {u'b', 0, 1.0f, 10.0f}, {u'b', u'a', 1.0f, 8.0f}, {u'b', u'b', 1.0f, 10.0f},
        {u'a', 0, 1.5f, 15.0f}, {u'b', u'a', 0.5f, 4.0f}, {u'z', 0, 1.0f, 0.0f}, {u' ', 0, 2.0f, 10.0f},
    };
    for (const Case& c : widths)
    {
        Engine()->fontScale = c.scale;
        EXPECT_FLOAT_EQ(Call_Game_MivuText_CharacterWidth_Char_Char(c.ch, c.previous), c.width)
            << char(c.ch) << " after " << int(c.previous) << " at " << c.scale;
    }

    Engine()->fontScale = 1.0f;
    Game_GlyphRecord_t* g = Call_Game_MivuText_FetchGlyph_Char_Char(u'b', u'a');
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, Engine()->scratchGlyph) << "the one shared record";
    // offsetX 0 + kerning -2; top at -offsetY = -2; 8 wide, 12 high; texels (10, 12) and (18, 0).
    EXPECT_FLOAT_EQ(g->posMin.x, -2.0f);
    EXPECT_FLOAT_EQ(g->posMin.y, -14.0f);
    EXPECT_FLOAT_EQ(g->posMax.x, 6.0f);
    EXPECT_FLOAT_EQ(g->posMax.y, -2.0f);
    EXPECT_FLOAT_EQ(g->uvMin.x, 10.0f);
    EXPECT_FLOAT_EQ(g->uvMin.y, 12.0f);
    EXPECT_FLOAT_EQ(g->uvMax.x, 18.0f);
    EXPECT_FLOAT_EQ(g->uvMax.y, 0.0f);
    EXPECT_FLOAT_EQ(g->advance, 8.0f);
    EXPECT_EQ(g->channel, 0);
    EXPECT_FALSE(g->uvRotated);

    Engine()->fontScale = 2.0f;
    g = Call_Game_MivuText_FetchGlyph_Char_Char(u'a', 0);
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->posMin.x, 2.0f);
    EXPECT_FLOAT_EQ(g->posMin.y, -28.0f);
    EXPECT_FLOAT_EQ(g->posMax.x, 18.0f);
    EXPECT_FLOAT_EQ(g->posMax.y, -8.0f);
    EXPECT_FLOAT_EQ(g->uvMax.x, 8.0f) << "texture coordinates are not scaled";
    EXPECT_FLOAT_EQ(g->advance, 20.0f);
    EXPECT_EQ(Call_Game_MivuText_FetchGlyph_Char_Char(u'z', 0), nullptr);
    EXPECT_EQ(Call_Game_MivuText_FetchGlyph_Char_Char(u'c', 0)->channel, 4);
}

// AlignLine shifts every position from the first index on, by the free space (right) or half of it
// (centre), plus half a pixel when the free space and the box differ in parity.
TEST_F(UITextTest, AlignLineShiftsByTheFreeSpace)
{
    struct Case
    {
        int32_t alignment, box;
        float lineWidth, fontScale, shift;
    };
    const Case cases[] = {
        {0, 100, 51.0f, 1.0f, 0.0f},   {1, 100, 50.0f, 1.0f, 25.0f},   {1, 100, 51.0f, 1.0f, 25.0f},
        {1, 100, 51.0f, 2.0f, 24.75f}, {2, 100, 51.0f, 1.0f, 49.0f},   {2, 100, 120.0f, 1.0f, 0.0f},
        {1, 100, 120.0f, 1.0f, 0.0f},  // no room: no shift
        {1, 100, 121.0f, 1.0f, 0.5f},  // no room, but -21 and 100 differ in parity
        {7, 101, 50.0f, 1.0f, 25.5f},  // another non-zero code centres; 51 and 101 are both odd
    };
    for (const Case& c : cases)
    {
        TextStatics* s = Engine();
        s->alignment = c.alignment, s->boxWidth = c.box, s->fontScale = c.fontScale;
        m_Positions->size = 0;
        for (float x : {0.0f, 3.0f, 7.0f})
            Call_Game_ItemListVector3_Add_VornaEngine_Vector3(m_Positions, V3{x, -1.0f, 0.0f});
        Call_Game_MivuText_AlignLine_Game_ItemListVector3_Int32_Single(m_Positions, 1, c.lineWidth);
        EXPECT_FLOAT_EQ(P(0).x, 0.0f) << "before the first index";
        EXPECT_FLOAT_EQ(P(1).x, 3.0f + c.shift) << c.alignment << " " << c.lineWidth << " at " << c.fontScale;
        EXPECT_FLOAT_EQ(P(2).x, 7.0f + c.shift);
        EXPECT_FLOAT_EQ(P(2).y, -1.0f);
    }
}

// 'ab' on one line: kerning pulls 'b' in by 2; texture coordinates are the texels over the
// 256 x 128 texture with v up; every colour is the tint.
TEST_F(UITextTest, PrintsQuadsTextureCoordinatesAndColours)
{
    UseTestFont();
    Engine()->tint = Colour{1.0f, 0.5f, 0.25f, 1.0f};
    Print("ab");
    ASSERT_EQ(m_Positions->size, 8);
    ASSERT_EQ(m_TexCoords->size, 8);
    ASSERT_EQ(m_Colours->size, 8);
    ExpectQuad(0, {1, -14, 9, -4}, "a");
    ExpectQuad(4, {8, -14, 16, -2}, "b after a");
    const V2 uv[8] = {{0.0f, 1.0f - 10.0f / 128}, {0.0f, 1.0f}, {8.0f / 256, 1.0f}, {8.0f / 256, 1.0f - 10.0f / 128},
                      {10.0f / 256, 1.0f - 12.0f / 128}, {10.0f / 256, 1.0f}, {18.0f / 256, 1.0f}, {18.0f / 256, 1.0f - 12.0f / 128}};
    for (int32_t i = 0; i < 8; ++i)
    {
        EXPECT_NEAR(T(i).x, uv[i].x, 1e-6f) << i;
        EXPECT_NEAR(T(i).y, uv[i].y, 1e-6f) << i;
        ExpectColour(i, 255, 127, 63, 255, "tint");
    }
    EXPECT_EQ(Engine()->colorStack->size, 0) << "emptied after printing";

    // Null lists for texture coordinates and colours are allowed.
    m_Positions->size = 0;
    Call_Game_MivuText_EmitGlyphs_String_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(Str("ab"), m_Positions,
                                                                                                 nullptr, nullptr);
    EXPECT_EQ(m_Positions->size, 8);
    Print("");
    EXPECT_EQ(m_Positions->size, 0);
    Print("z\t");
    EXPECT_EQ(m_Positions->size, 0) << "a missing glyph and a control character print nothing";
}

// Lines: a newline moves the pen down one line advance; a glyph that would end past the box starts a
// new line; one that does not fit even on an empty line ends printing.
TEST_F(UITextTest, PrintsLinesAndWrapsAtTheBox)
{
    UseTestFont();
    Engine()->lineSpacing = 4.0f;
    Call_Game_MivuText_Refresh(); // line advance 20
    Print("a\na");
    ASSERT_EQ(m_Positions->size, 8);
    ExpectQuad(4, {1, -34, 9, -24}, "second line");

    Engine()->boxWidth = 25;
    Print("aaa");
    ASSERT_EQ(m_Positions->size, 12);
    ExpectQuad(4, {11, -14, 19, -4}, "second on the first line");
    ExpectQuad(8, {1, -34, 9, -24}, "third wrapped");

    Engine()->boxWidth = 20;
    Print("W");
    EXPECT_EQ(m_Positions->size, 0) << "wider than the box on an empty line";
    EXPECT_EQ(Engine()->colorStack->size, 0);
    Print("aWa");
    EXPECT_EQ(m_Positions->size, 12) << "a glyph wider than the box after others starts a line of its own";
    ExpectQuad(4, {0, -34, 30, -22}, "the wide glyph alone on the second line");
    ExpectQuad(8, {1, -54, 9, -44}, "the last 'a' on the third");
    Print("Wa");
    EXPECT_EQ(m_Positions->size, 0) << "printing stops at the glyph that never fits";
}

// Positive spacing is not counted by the wrap test, negative spacing is.
TEST_F(UITextTest, WrapTestCountsOnlyNegativeSpacing)
{
    UseTestFont();
    struct Case
    {
        float spacing;
        int32_t box;
        bool sameLine;
    };
    const Case cases[] = {
        {4.0f, 24, true},   // pen 14 + advance 10 ends exactly at the box
        {4.0f, 23, false},
        {-4.0f, 15, true},  // pen 6 + (10 - 4) = 12
        {-4.0f, 11, false},
    };
    for (const Case& c : cases)
    {
        Engine()->charSpacing = c.spacing;
        Engine()->boxWidth = c.box;
        Call_Game_MivuText_Refresh();
        Print("aa");
        ASSERT_EQ(m_Positions->size, 8) << c.spacing << " " << c.box;
        EXPECT_EQ(P(4).y == P(0).y, c.sameLine) << c.spacing << " " << c.box;
    }
}

// Alignment of each line by the width printed, without the last spacing; the space advances but draws
// nothing.
TEST_F(UITextTest, AlignsEachLine)
{
    UseTestFont();
    Engine()->boxWidth = 100;
    struct Case
    {
        int32_t alignment;
        float firstLeft, secondLeft;
    };
    // Line one 'a ' is 15 wide, line two 'aa' 20 wide.
    const Case cases[] = {{0, 1, 1}, {1, 1 + 43, 1 + 40}, {2, 1 + 85, 1 + 80}};
    for (const Case& c : cases)
    {
        Engine()->alignment = c.alignment;
        Print("a \naa");
        ASSERT_EQ(m_Positions->size, 12) << c.alignment;
        EXPECT_FLOAT_EQ(P(0).x, c.firstLeft) << c.alignment;
        EXPECT_FLOAT_EQ(P(4).x, c.secondLeft) << c.alignment;
        EXPECT_FLOAT_EQ(P(8).x, c.secondLeft + 10) << c.alignment;
    }
}

// Bold draws each glyph four times at the bold offsets; underline adds a line under each character's
// advance; strike draws a darker line instead and wins over underline; italic slants the top.
TEST_F(UITextTest, StyleTags)
{
    UseTestFont();
    Engine()->parseMarkup = true;
    Call_Game_MivuText_Refresh();
    struct Case
    {
        const char* text;
        int32_t vertices;
    };
    const Case counts[] = {
        {"ab", 8},           {"[b]ab", 32},       {"[b][u]ab", 40},  {"[u]ab[/u]ab", 24}, {" ", 0},
        {"[u] ", 8},         {"[s][u]a", 8},      {"[b]a[/b]a", 20}, {"[i]a", 4},         {"[url=x]a[/url]", 4},
        {"[ff80zz]", 0},     {"a[x]", 4},
    };
    for (const Case& c : counts)
    {
        Print(c.text);
        EXPECT_EQ(m_Positions->size, c.vertices) << c.text;
        EXPECT_EQ(m_TexCoords->size, c.vertices) << c.text;
        EXPECT_EQ(m_Colours->size, c.vertices) << c.text;
    }

    Print("[b]a");
    const float* offsets = &At<float>(Engine()->boldOffsets, 0);
    for (int32_t k = 0; k < 4; ++k)
        ExpectQuad(4 * k, {1 + offsets[2 * k], -14 + offsets[2 * k + 1], 9 + offsets[2 * k], -4 + offsets[2 * k + 1]}, "bold copy");

    // The underline runs under the pen's advance, at the '_' glyph's height, from the centre texel of
    // that glyph; its lower corners at three quarters of the alpha.
    Engine()->tint = Colour{1.0f, 1.0f, 1.0f, 1.0f};
    Print("[u]a");
    ASSERT_EQ(m_Positions->size, 8);
    ExpectQuad(4, {0, -16, 10, -14}, "underline");
    for (int32_t k = 4; k < 8; ++k)
    {
        EXPECT_NEAR(T(k).x, 35.0f / 256, 1e-6f);
        EXPECT_NEAR(T(k).y, 1.0f - 1.0f / 128, 1e-6f);
    }
    ExpectColour(4, 255, 255, 255, 191, "underline bottom");
    ExpectColour(5, 255, 255, 255, 255, "underline top");
    ExpectColour(7, 255, 255, 255, 191, "underline bottom");

    Print("[s]a");
    ExpectQuad(4, {0, -10, 10, -8}, "strike at the '-' glyph");
    ExpectColour(4, 127, 127, 127, 191, "strike bottom");
    ExpectColour(6, 255, 255, 255, 255, "strike top");

    Print("[i]a");
    ExpectQuad(0, {1, -14, 9, -4}, "italic", 16 * 0.2f);
}

// Subscript and superscript glyphs are three quarters of their size, moved down by 0.4 or up by 0.05 of
// the scaled font size, and advance the pen by three quarters.
TEST_F(UITextTest, ScriptTags)
{
    UseTestFont();
    Engine()->parseMarkup = true;
    Engine()->fontScale = 2.0f;
    Call_Game_MivuText_Refresh();
    Print("[sub]a[/sub]a");
    ASSERT_EQ(m_Positions->size, 8);
    // At scale 2 'a' is (2, -28)-(18, -8) advancing 20; subscript: x 0.75 and 12.8 lower.
    ExpectQuad(0, {1.5f, -21.0f - 12.8f, 13.5f, -6.0f - 12.8f}, "subscript");
    ExpectQuad(4, {15.0f + 2.0f, -28.0f, 15.0f + 18.0f, -8.0f}, "after the subscript");
    Print("[sup]a");
    ExpectQuad(0, {1.5f, -21.0f + 1.6f, 13.5f, -6.0f + 1.6f}, "superscript");
}

// Colour tags change the current colour (times the tint), the pop goes back; with a gradient the lower
// and upper corners are interpolated by their height in the line.
TEST_F(UITextTest, ColourTagsAndGradients)
{
    UseTestFont();
    Engine()->parseMarkup = true;
    Engine()->tint = Colour{1.0f, 1.0f, 1.0f, 0.5f};
    Call_Game_MivuText_Refresh();
    Print("[ff0000]a[-]a[-]a");
    ASSERT_EQ(m_Colours->size, 12);
    ExpectColour(0, 255, 0, 0, 127, "red with the tint's alpha");
    ExpectColour(4, 255, 255, 255, 127, "popped");
    ExpectColour(8, 255, 255, 255, 127, "the base is never popped");

    Engine()->tint = Colour{1, 1, 1, 1};
    Engine()->useGradient = true;
    Engine()->bottomColor = Colour{0, 0, 0, 1};
    Engine()->topColor = Colour{1, 1, 1, 1};
    Print("a[00ff00]a");
    ASSERT_EQ(m_Colours->size, 8);
    // 'a' spans y -14..-4 in a 16-pixel line: t = 2/16 at the bottom, 12/16 at the top.
    const int bottom = int(0.125f * 255), top = int(0.75f * 255);
    ExpectColour(0, bottom, bottom, bottom, 255, "gradient bottom");
    ExpectColour(1, top, top, top, 255, "gradient top");
    ExpectColour(2, top, top, top, 255, "gradient top");
    ExpectColour(3, bottom, bottom, bottom, 255, "gradient bottom");
    ExpectColour(4, 0, bottom, 0, 255, "green gradient bottom");
    ExpectColour(5, 0, top, 0, 255, "green gradient top");
}

// A glyph packed in one channel of the texture is drawn with 0.49 of the colour plus 0.51 in that channel.
TEST_F(UITextTest, PackedChannelGlyphs)
{
    UseTestFont();
    Engine()->tint = Colour{1.0f, 0.5f, 0.0f, 1.0f};
    Print("c");
    ASSERT_EQ(m_Colours->size, 4);
    // current (255, 127, 0, 255): 0.49 x (1, 127/255, 0, 1), red + 0.51.
    const int g = int(0.49f * (127.0f / 255.0f) * 255.0f);
    for (int32_t i = 0; i < 4; ++i)
        ExpectColour(i, 255, g, 0, int(0.49f * 255.0f), "red channel");
}

// A symbol prints as one quad of its sprite, wraps like a glyph, and is coloured white with the text's
// alpha or in the text colour.
TEST_F(UITextTest, Symbols)
{
    FontRef font = NewTestFont();
    font->atlasRef = NewSmileAtlas();
    Call_Game_UIFont_DefineSymbol_String_String(font, Str(":)"), Str("Smile"));
    TextStatics* s = Engine();
    s->bitmapFont = font;
    s->parseMarkup = true;
    s->symbolTint = 1;
    s->tint = Colour{1.0f, 0.0f, 0.0f, 0.5f};
    Call_Game_MivuText_Refresh();
    Print("a:)a");
    ASSERT_EQ(m_Positions->size, 12);
    ExpectQuad(4, {12, -21, 52, -1}, "symbol after 'a'");
    ExpectQuad(8, {55 + 1, -14, 55 + 9, -4}, "'a' after the symbol's advance of 45");
    const V2 uv[4] = {{0.25f, 0.125f}, {0.25f, 0.75f}, {0.875f, 0.75f}, {0.875f, 0.125f}};
    for (int32_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(T(4 + k).x, uv[k].x, 1e-6f);
        EXPECT_NEAR(T(4 + k).y, uv[k].y, 1e-6f);
        ExpectColour(4 + k, 255, 255, 255, 127, "white symbol");
    }
    s->symbolTint = 2;
    Print(":)");
    ExpectColour(0, 255, 0, 0, 127, "symbol in the text colour");

    s->boxWidth = 50;
    Print("a:)");
    ASSERT_EQ(m_Positions->size, 8);
    ExpectQuad(4, {2, -37, 42, -17}, "symbol moved to the second line");
    s->boxWidth = 40;
    Print(":)");
    EXPECT_EQ(m_Positions->size, 0) << "a symbol wider than the box ends printing";

    s->symbolTint = 0;
    s->boxWidth = 1000000;
    Call_Game_MivuText_Refresh();
    Print(":)");
    EXPECT_EQ(m_Positions->size, 0) << "symbols off: ':' and ')' are glyphs the font lacks";
}

// A renamed symbol is matched by its new sequence in full: its length is measured again, and a caller's
// text length past the text's end is not trusted.
TEST_F(UITextTest, RenamedSymbolsMatchTheirNewSequence)
{
    FontRef font = NewTestFont();
    font->atlasRef = NewSmileAtlas();
    Call_Game_UIFont_DefineSymbol_String_String(font, Str(":)"), Str("Smile"));
    zentu::vm::ManagedString* text = Str("a:-)");
    Game_FontSymbol_t* symbol = Call_Game_UIFont_SymbolAt_String_Int32_Int32(font, Str(":)"), 0, 2);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(Call_Game_UIFont_SymbolAt_String_Int32_Int32(font, text, 1, 4), nullptr);
    Call_Game_UIFont_ChangeSymbolSequence_String_String(font, Str(":)"), Str(":-)"));
    EXPECT_EQ(Call_Game_UIFont_SymbolAt_String_Int32_Int32(font, text, 1, 4), symbol);
    EXPECT_EQ(Call_Game_FontSymbol_get_length(symbol), 3);
    EXPECT_EQ(Call_Game_UIFont_SymbolAt_String_Int32_Int32(font, Str(":-"), 0, 3), nullptr) << "the text ends before the sequence";
    EXPECT_EQ(Call_Game_UIFont_SymbolAt_String_Int32_Int32(font, text, 1, 400), symbol) << "a length past the text is cut to it";
}

// Measuring: the widest line without its last spacing, lines times the line advance; tags stripped.
TEST_F(UITextTest, MeasureText)
{
    UseTestFont();
    struct Case
    {
        const char* text;
        float spacing;
        int32_t box;
        bool markup;
        float width, height;
    };
    const Case cases[] = {
        {"", 0, 1000000, false, 0, 0},
        {"aa", 2, 1000000, false, 22, 16},
        {"aa\n", 2, 1000000, false, 24, 32}, // the newline keeps the spacing
        {"ab", 0, 1000000, false, 18, 16},   // kerning
        {"aaa", 0, 25, false, 20, 32},       // the third wraps
        {"a\naaa", 0, 1000000, false, 30, 32},
        {"[ff0000]aa[-]", 0, 1000000, true, 20, 16},
        {"[ff0000][-]", 0, 1000000, true, 0, 16},
        {"azz", 0, 1000000, false, 10, 16}, // characters the font lacks take no room
    };
    for (const Case& c : cases)
    {
        Engine()->charSpacing = c.spacing;
        Engine()->boxWidth = c.box;
        Engine()->parseMarkup = c.markup;
        Call_Game_MivuText_Refresh();
        const V2 size = Call_Game_MivuText_MeasureText_String(Str(c.text));
        EXPECT_FLOAT_EQ(size.x, c.width) << c.text;
        EXPECT_FLOAT_EQ(size.y, c.height) << c.text;
    }
}

// The longest end of a text that fits the box.
TEST_F(UITextTest, VisibleTail)
{
    UseTestFont();
    struct Case
    {
        const char* text;
        int32_t box;
        int32_t start;
        const char* tail;
    };
    const Case cases[] = {
        {"aaaa", 25, 2, "aa"}, {"aa", 100, 0, "aa"}, {"aaaa", 20, 2, "aa"}, {"aaaa", 0, 0, "aaaa"},
        {"", 10, 0, ""},       {"aaaa", 5, 4, ""},
    };
    for (const Case& c : cases)
    {
        Engine()->boxWidth = c.box;
        EXPECT_EQ(Call_Game_MivuText_VisibleTailStart_String(Str(c.text)), c.start) << c.text << " in " << c.box;
        EXPECT_EQ(Plain(Call_Game_MivuText_VisibleTail_String(Str(c.text))), c.tail) << c.text << " in " << c.box;
        EXPECT_EQ(Engine()->scratchWidths->size, 0);
    }
}

// Wrapping into the box and the line limit, with and without keeping the character count.
TEST_F(UITextTest, WrapToBox)
{
    UseTestFont();
    struct Case
    {
        const char* text;
        int32_t box, height, lineLimit;
        bool keep;
        const char* result;
        bool fits;
    };
    const Case cases[] = {
        {"aaa aaa", 65, 1000, 0, false, "aaa aaa", true},
        {"aaa aaa", 35, 1000, 0, false, "aaa\naaa", true},
        {"aaa aaa", 35, 1000, 0, true, "aaa\naaa", true},
        {"aaaaa", 25, 1000, 0, false, "aa\naa\na", true},
        {"aaaaa", 25, 1000, 0, true, "aaaaa", true}, // a break inside a word inserts nothing
        {"aa\naa", 100, 1000, 1, false, "aa", true},
        {"aa\naa", 100, 16, 0, false, "aa", false},
        {"aaa aaa", 35, 16, 0, false, "aaa ", false}, // cut inside the line: what was copied stays
        {"W", 20, 1000, 0, false, "\nW", true},
        {"aa", 0, 1000, 0, false, "", false},
        {"aa", 100, 0, 0, false, "", false},
        {"aa", 100, 10, 0, false, "", false}, // not one line fits
        {"", 100, 1000, 0, false, " ", true},
        {"[ff0000]aaa[-] aaa", 35, 1000, 0, false, "[ff0000]aaa[-]\naaa", true},
    };
    for (const Case& c : cases)
    {
        TextStatics* s = Engine();
        s->boxWidth = c.box, s->boxHeight = c.height, s->lineLimit = c.lineLimit, s->parseMarkup = true;
        Call_Game_MivuText_Refresh();
        zentu::vm::ManagedString* result = nullptr;
        const bool fits = Call_Game_MivuText_WrapToBox_String_StringRef_Boolean(Str(c.text), &result, c.keep);
        EXPECT_EQ(Plain(result), c.result) << c.text << " in " << c.box << " x " << c.height;
        EXPECT_EQ(fits, c.fits) << c.text << " in " << c.box << " x " << c.height;
    }
    Engine()->boxWidth = 35;
    zentu::vm::ManagedString* result = nullptr;
    EXPECT_TRUE(Call_Game_MivuText_WrapToBox_String_StringRef(Str("aaa aaa"), &result));
    EXPECT_EQ(Plain(result), "aaa\naaa");
}

} // namespace ui_text_tests
