// Text layout: positions of glyph quads, lines, alignment, wrapping, tabs, kerning, rich-text formatting and
// limits, on a hand-made static font (expectations worked out by hand) and on Liberation Sans (expectations
// from FreeType's own metrics of the same glyphs).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <string>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Text/TextLayout.h"
#include "tests/Runtime/Text/FontTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
struct LayoutOptions
{
    int32_t fontSize = 0;
    float width = 0.0f;
    float height = 3.4028235e38f;
    bool richText = true;
    int32_t style = 0;
    float lineSpacing = 1.0f;
    int32_t alignment = kTextAlignLeft;
    int32_t tabSize = 4;
    bool pixelCorrect = true;
    bool outOfBounds = false;
    ColorRGBA32 color{10, 20, 30, 255};
};

// One generation: the layout and the vertices it wrote.
struct Generation
{
    std::vector<UIVertex> vertices;
    std::unique_ptr<TextLayout> layout;
    bool setup = false, laidOut = false;

    // The glyph's top left corner (vertex 0) of character i.
    float X(int i) const { return vertices[size_t(i) * 4].position.x; }
    float Y(int i) const { return vertices[size_t(i) * 4].position.y; }
};

std::unique_ptr<Generation> LayOut(Font& font, const std::u16string& text, const LayoutOptions& o = LayoutOptions())
{
    auto g = std::make_unique<Generation>();
    const UTF16String utf16(reinterpret_cast<const uint16_t*>(text.data()), static_cast<int32_t>(text.size()));
    g->layout = std::make_unique<TextLayout>(utf16, font, o.color, o.fontSize, o.width, o.height, o.richText, o.style,
                                             1.0f, o.lineSpacing, 1.0f, o.alignment, o.tabSize, o.pixelCorrect,
                                             o.outOfBounds, g->vertices);
    g->setup = g->layout->Setup();
    if (g->setup)
        g->laidOut = g->layout->Layout();
    return g;
}

// Glyph boxes of the static font sit one pixel inside their advance and one pixel below the pen.
CharacterInfo StaticGlyph(char16_t code, float advance, bool flipped = false)
{
    CharacterInfo info;
    info.index = code;
    info.width = advance;
    info.vert = Rectf(1.0f, -1.0f, advance - 2.0f, -9.0f);
    info.uv = Rectf(0.25f, 0.5f, 0.125f, 0.0625f);
    info.flipped = flipped;
    return info;
}

class TextLayoutTest : public FontTestBase
{
protected:
    void SetUp() override
    {
        FontTestBase::SetUp();
        m_Static = MakeStaticFont({StaticGlyph(u'A', 10), StaticGlyph(u'V', 10), StaticGlyph(u'B', 6),
                                   StaticGlyph(u' ', 4), StaticGlyph(u'W', 25), StaticGlyph(u'F', 8, true)});
        m_Static->m_FontSize = 10;
        m_Static->m_LineSpacing = 12;
        m_Static->m_Ascent = 8;
        m_Static->m_KerningValues = {KerningValue{{u'A', u'V'}, -3.0f}};
    }
    Font* m_Static = nullptr;
};

struct Placed
{
    int index;
    float x, y; // left and top of the glyph's advance box (vertex 0 less the one-pixel inset)
};

struct LayoutCase
{
    const char* name;
    std::u16string text;
    float width;
    int32_t alignment;
    std::vector<Placed> glyphs;
    std::vector<int32_t> lineStarts;
    Rectf bounds;
};

TEST_F(TextLayoutTest, PlacesGlyphsByLinesAlignmentWrapTabsAndKerning)
{
    const LayoutCase cases[] = {
        {"two glyphs", u"AB", 0, kTextAlignLeft, {{0, 0, 0}, {1, 10, 0}}, {0}, Rectf(0, 0, 16, 12)},
        {"line feed", u"AB\nA", 0, kTextAlignLeft, {{0, 0, 0}, {1, 10, 0}, {3, 0, 12}}, {0, 3}, Rectf(0, 0, 16, 24)},
        {"centre", u"AB\nA", 0, kTextAlignCenter, {{0, -8, 0}, {1, 2, 0}, {3, -5, 12}}, {0, 3}, Rectf(-8, 0, 16, 24)},
        {"right", u"AB\nA", 0, kTextAlignRight, {{0, -16, 0}, {1, -6, 0}, {3, -10, 12}}, {0, 3}, Rectf(-16, 0, 16, 24)},
        // The trailing space stays on the first line and counts in the text width, not in the alignment.
        {"wrap at space", u"AB AB", 25, kTextAlignLeft, {{0, 0, 0}, {1, 10, 0}, {3, 0, 12}, {4, 10, 12}}, {0, 3},
         Rectf(0, 0, 20, 24)},
        {"wrap centred", u"AB AB", 25, kTextAlignCenter, {{0, -8, 0}, {1, 2, 0}, {3, -8, 12}, {4, 2, 12}}, {0, 3},
         Rectf(-10, 0, 20, 24)},
        {"long word", u"AAAA", 25, kTextAlignLeft, {{0, 0, 0}, {1, 10, 0}, {2, 0, 12}, {3, 10, 12}}, {0, 2},
         Rectf(0, 0, 20, 24)},
        // A glyph wider than the wrap width leaves an empty line and stays alone on the next.
        {"wide glyph", u"WA", 20, kTextAlignLeft, {{0, 0, 12}, {1, 0, 24}}, {0, 0, 1}, Rectf(0, 0, 25, 36)},
        {"tab", u"A\tB", 0, kTextAlignLeft, {{0, 0, 0}, {2, 16, 0}}, {0}, Rectf(0, 0, 22, 12)},
        {"tab at start", u"\tA", 0, kTextAlignLeft, {{1, 16, 0}}, {0}, Rectf(0, 0, 26, 12)},
        {"tab past wrap", u"AB\tA", 20, kTextAlignLeft, {{0, 0, 0}, {1, 10, 0}, {3, 0, 12}}, {0, 3},
         Rectf(0, 0, 16, 24)},
        {"kerning", u"AV", 0, kTextAlignLeft, {{0, 0, 0}, {1, 7, 0}}, {0}, Rectf(0, 0, 20, 12)},
        // The previous character survives spaces and line breaks.
        {"kerning across space", u"A V", 0, kTextAlignLeft, {{0, 0, 0}, {2, 11, 0}}, {0}, Rectf(0, 0, 24, 12)},
        {"kerning across line", u"A\nV", 0, kTextAlignLeft, {{0, 0, 0}, {2, -3, 12}}, {0, 2}, Rectf(0, 0, 10, 24)},
        {"no kerning other way", u"VA", 0, kTextAlignLeft, {{0, 0, 0}, {1, 10, 0}}, {0}, Rectf(0, 0, 20, 12)},
        // Tags give their characters empty quads and take no room.
        {"colour tags", u"A<color=red>B</color>A", 0, kTextAlignLeft, {{0, 0, 0}, {12, 10, 0}, {21, 16, 0}}, {0},
         Rectf(0, 0, 26, 12)},
        {"empty", u"", 0, kTextAlignLeft, {}, {0}, Rectf(0, 0, 0, 12)},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        LayoutOptions options;
        options.width = c.width;
        options.alignment = c.alignment;
        const auto g = LayOut(*m_Static, c.text, options);
        ASSERT_TRUE(g->setup && g->laidOut);
        ASSERT_EQ(g->vertices.size(), c.text.size() * 4 + 4);
        for (const Placed& p : c.glyphs)
        {
            EXPECT_FLOAT_EQ(g->X(p.index), p.x + 1) << p.index;
            EXPECT_FLOAT_EQ(g->Y(p.index), p.y + 1) << p.index;
            // Vertex 2 is the opposite corner.
            EXPECT_FLOAT_EQ(g->vertices[size_t(p.index) * 4 + 2].position.y, p.y + 10) << p.index;
        }
        EXPECT_EQ(g->layout->GetLineStarts(), c.lineStarts);
        EXPECT_EQ(g->layout->GetBounds(), c.bounds);
        EXPECT_EQ(g->layout->GetIndices(0).size(), c.glyphs.size() * 6);
    }
}

TEST_F(TextLayoutTest, IndicesVerticesUvsAndColours)
{
    LayoutOptions options;
    const auto g = LayOut(*m_Static, u"A<color=#ff000080>F</color> ", options);
    ASSERT_TRUE(g->laidOut);
    const std::vector<uint16_t> expected = {1, 2, 0, 2, 3, 0, 4 * 18 + 1, 4 * 18 + 2, 4 * 18, 4 * 18 + 2, 4 * 18 + 3,
                                            4 * 18};
    EXPECT_EQ(g->layout->GetIndices(0), expected);
    // A plain glyph: uv (u, v + vh), (u + uw, v + vh), (u + uw, v), (u, v) around the quad.
    const float plain[4][2] = {{0.25f, 0.5625f}, {0.375f, 0.5625f}, {0.375f, 0.5f}, {0.25f, 0.5f}};
    // A glyph stored rotated swaps the uvs of vertices 0 and 2.
    const float rotated[4][2] = {{0.375f, 0.5f}, {0.375f, 0.5625f}, {0.25f, 0.5625f}, {0.25f, 0.5f}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(g->vertices[k].uv0.x, plain[k][0]);
        EXPECT_FLOAT_EQ(g->vertices[k].uv0.y, plain[k][1]);
        EXPECT_FLOAT_EQ(g->vertices[18 * 4 + k].uv0.x, rotated[k][0]);
        EXPECT_FLOAT_EQ(g->vertices[18 * 4 + k].uv0.y, rotated[k][1]);
        EXPECT_EQ(g->vertices[k].color.AsUInt32(), ColorRGBA32(10, 20, 30, 255).AsUInt32());
        EXPECT_EQ(g->vertices[18 * 4 + k].color.AsUInt32(), ColorRGBA32(255, 0, 0, 128).AsUInt32());
    }
    // The quad's corners: x from 1 to advance - 1, y from 1 to 10 below the pen.
    const float corners[4][2] = {{11, 1}, {17, 1}, {17, 10}, {11, 10}};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(g->vertices[18 * 4 + k].position.x, corners[k][0]);
        EXPECT_FLOAT_EQ(g->vertices[18 * 4 + k].position.y, corners[k][1]);
    }
    // Cursors and advances: the space after the tag sits at the pen after F.
    EXPECT_FLOAT_EQ(g->layout->GetCursorPositions()[27].x, 18.0f);
    EXPECT_FLOAT_EQ(g->layout->GetAdvances()[27], 4.0f);
    EXPECT_FLOAT_EQ(g->layout->GetCursorPositions()[28].x, 22.0f);
}

TEST_F(TextLayoutTest, BrokenOrUnknownTagsAreLaidOutAsText)
{
    // No glyph for '<', so each tag character gets an empty quad at the pen but still sits in the text.
    for (const std::u16string text : {u"<b>A", u"<u>A</u>", u"<b><i>A</b></i>"})
    {
        LayoutOptions options;
        const auto g = LayOut(*m_Static, text, options);
        ASSERT_TRUE(g->laidOut);
        // Without valid markup every character is a glyph with its six indices.
        const int a = static_cast<int>(text.find(u'A'));
        EXPECT_FLOAT_EQ(g->X(a), 1.0f);
        EXPECT_EQ(g->layout->GetIndices(0).size(), 6u * text.size());
    }
    // With rich text off valid tags are plain text too.
    LayoutOptions plain;
    plain.richText = false;
    const auto g = LayOut(*m_Static, u"<color=red>B</color>", plain);
    EXPECT_EQ(g->vertices[11 * 4].color.AsUInt32(), ColorRGBA32(10, 20, 30, 255).AsUInt32());
}

TEST_F(TextLayoutTest, LineSpacingHeightLimitAndOutOfBounds)
{
    LayoutOptions spaced;
    spaced.lineSpacing = 1.5f;
    const auto g = LayOut(*m_Static, u"A\nA", spaced);
    EXPECT_FLOAT_EQ(g->Y(2), 18.0f + 1.0f);
    EXPECT_EQ(g->layout->GetLineHeights(), (std::vector<float>{18.0f, 18.0f}));

    // Two lines of 12 do not fit in 20: the layout stops after the first.
    LayoutOptions limited;
    limited.height = 20.0f;
    const auto cut = LayOut(*m_Static, u"A\nA\nA", limited);
    EXPECT_TRUE(cut->setup);
    EXPECT_FALSE(cut->laidOut);
    EXPECT_EQ(cut->layout->GetLineStarts().size(), 1u);
    EXPECT_EQ(cut->layout->GetIndices(0).size(), 6u);

    limited.outOfBounds = true;
    const auto all = LayOut(*m_Static, u"A\nA\nA", limited);
    EXPECT_FALSE(all->laidOut);
    EXPECT_EQ(all->layout->GetIndices(0).size(), 18u);
    EXPECT_FLOAT_EQ(all->Y(4), 25.0f);

    // A wrapped line that does not fit is finished as an overflow and its glyph dropped.
    LayoutOptions wrapped;
    wrapped.width = 25.0f;
    wrapped.height = 20.0f;
    const auto overflow = LayOut(*m_Static, u"AB AB", wrapped);
    EXPECT_FALSE(overflow->laidOut);
    EXPECT_EQ(overflow->layout->GetIndices(0).size(), 12u);

    LayoutOptions tiny;
    tiny.height = 11.0f;
    EXPECT_FALSE(LayOut(*m_Static, u"A", tiny)->setup);
}

TEST_F(TextLayoutTest, PixelCorrectSnapsGlyphsButNotSpaces)
{
    Font* font = MakeStaticFont({StaticGlyph(u'A', 10.4f), StaticGlyph(u' ', 4.4f)});
    font->m_FontSize = 10;
    font->m_LineSpacing = 12.3f;
    LayoutOptions options;
    const auto snapped = LayOut(*font, u"AA A", options);
    EXPECT_FLOAT_EQ(snapped->X(1), 10.0f + 1.0f);
    // Glyph rectangle 1, -1, 8.4, -9 snaps to 1, -1, 8, -9.
    EXPECT_FLOAT_EQ(snapped->vertices[4 + 1].position.x, 10.0f + 9.0f);
    EXPECT_FLOAT_EQ(snapped->X(3), 24.4f + 1.0f);
    EXPECT_EQ(snapped->layout->GetLineHeights(), std::vector<float>{12.0f});

    options.pixelCorrect = false;
    const auto exact = LayOut(*font, u"AA A", options);
    EXPECT_FLOAT_EQ(exact->X(1), 10.4f + 1.0f);
    EXPECT_FLOAT_EQ(exact->X(3), 25.2f + 1.0f);
    EXPECT_EQ(exact->layout->GetLineHeights(), std::vector<float>{12.3f});
}

TEST_F(TextLayoutTest, TextLongerThanSixteenBitIndicesIsCut)
{
    for (const size_t length : {size_t(16382), size_t(16383)})
    {
        const auto g = LayOut(*m_Static, std::u16string(length, u'B'), LayoutOptions());
        EXPECT_EQ(g->layout->GetCharacterCount(), 16382);
        EXPECT_EQ(g->vertices.size(), size_t(16382) * 4 + 4);
        EXPECT_EQ(g->layout->GetIndices(0).size(), size_t(16382) * 6);
        EXPECT_EQ(g->layout->GetIndices(0).back(), 4 * 16381);
        EXPECT_FLOAT_EQ(g->layout->GetBounds().width, 16382.0f * 6.0f);
    }
}

TEST_F(TextLayoutTest, MaterialsAndQuads)
{
    LogCapture log;
    const auto g = LayOut(*m_Static, u"A<material=2>B</material><material=9>A</material>", LayoutOptions());
    EXPECT_TRUE(log.Contains("Only 8 materials are allowed per TextMesh."));
    EXPECT_EQ(g->layout->GetMaterialCount(), 3);
    EXPECT_EQ(g->layout->GetIndices(0).size(), 12u);
    EXPECT_EQ(g->layout->GetIndices(2), (std::vector<uint16_t>{4 * 13 + 1, 4 * 13 + 2, 4 * 13, 4 * 13 + 2,
                                                               4 * 13 + 3, 4 * 13}));

    // A quad twice as wide as high at the base size 10: height 10/10 x ascent 8 = 8, width 16, on the baseline.
    // It is wider than the line is high (16 > 12), so the line grows and moves down by 16 - 12.
    const std::u16string text = u"<quad material=1 x=0.5 y=0 width=0.5 height=0.25>A";
    const auto q = LayOut(*m_Static, text, LayoutOptions());
    ASSERT_TRUE(q->laidOut);
    const int slot = static_cast<int>(text.find(u'>'));
    EXPECT_EQ(q->layout->GetMaterialCount(), 2);
    EXPECT_EQ(q->layout->GetIndices(1), (std::vector<uint16_t>{uint16_t(4 * slot + 1), uint16_t(4 * slot + 2),
                                                               uint16_t(4 * slot), uint16_t(4 * slot + 2),
                                                               uint16_t(4 * slot + 3), uint16_t(4 * slot)}));
    // Width 0.5 / height 0.25 = 2: the quad is 16 x 8.
    const float corners[4][4] = {{0, 4, 0.5f, 0.25f}, {16, 4, 1.0f, 0.25f}, {16, 12, 1.0f, 0.0f}, {0, 12, 0.5f, 0.0f}};
    for (int k = 0; k < 4; ++k)
    {
        const UIVertex& v = q->vertices[size_t(slot) * 4 + k];
        EXPECT_FLOAT_EQ(v.position.x, corners[k][0]) << k;
        EXPECT_FLOAT_EQ(v.position.y, corners[k][1]) << k;
        EXPECT_FLOAT_EQ(v.uv0.x, corners[k][2]) << k;
        EXPECT_FLOAT_EQ(v.uv0.y, corners[k][3]) << k;
    }
    EXPECT_FLOAT_EQ(q->X(slot + 1), 17.0f);
    EXPECT_FLOAT_EQ(q->Y(slot + 1), 5.0f);
    EXPECT_EQ(q->layout->GetLineHeights(), std::vector<float>{16.0f});
}

// FreeType's unhinted metrics of one glyph.
struct GlyphMetrics
{
    int left = 0, top = 0, width = 0, rows = 0;
    float advance = 0;
};

GlyphMetrics Measure(const char* file, char16_t code, int size)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    GlyphMetrics m;
    EXPECT_EQ(::FT_Init_FreeType(&library), 0);
    EXPECT_EQ(FT_New_Face(library, SystemFontPath(file).c_str(), 0, &face), 0);
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_HINTING);
    FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
    m.left = face->glyph->bitmap_left;
    m.top = face->glyph->bitmap_top;
    m.width = static_cast<int>(face->glyph->bitmap.width);
    m.rows = static_cast<int>(face->glyph->bitmap.rows);
    m.advance = static_cast<float>((face->glyph->metrics.horiAdvance + 32) / 64);
    FT_Done_Face(face);
    ::FT_Done_FreeType(library);
    return m;
}

class DynamicTextLayoutTest : public TextLayoutTest
{
protected:
    void SetUp() override
    {
        TextLayoutTest::SetUp();
        gGraphicsCaps.updateFontTextureOnCpu = true;
        m_Font = MakeDynamicFont("", {"Liberation Sans"}, 20);
        m_Font->m_CharacterPadding = 0;
        m_Font->m_LineSpacing = 23;
        m_Font->m_Ascent = 18;
    }

    // Expects the glyph quad of character i at pen (x, y) from FreeType's metrics.
    void ExpectGlyph(const Generation& g, int i, const GlyphMetrics& m, float x, float y)
    {
        const float ascent = m_Font->m_Ascent;
        EXPECT_FLOAT_EQ(g.vertices[size_t(i) * 4].position.x, x + m.left) << i;
        EXPECT_FLOAT_EQ(g.vertices[size_t(i) * 4].position.y, y + ascent - m.top) << i;
        EXPECT_FLOAT_EQ(g.vertices[size_t(i) * 4 + 2].position.x, x + m.left + m.width) << i;
        EXPECT_FLOAT_EQ(g.vertices[size_t(i) * 4 + 2].position.y, y + ascent - m.top + m.rows) << i;
    }
    Font* m_Font = nullptr;
};

TEST_F(DynamicTextLayoutTest, GlyphQuadsFollowTheFontsMetrics)
{
    const char* regular = "liberation2/LiberationSans-Regular.ttf";
    const char* bold = "liberation2/LiberationSans-Bold.ttf";
    m_Font->m_KerningValues = {KerningValue{{u'A', u'V'}, -2.0f}};
    const auto g = LayOut(*m_Font, u"Ag<b>A</b>V", LayoutOptions());
    ASSERT_TRUE(g->laidOut);
    const GlyphMetrics a = Measure(regular, u'A', 20), gm = Measure(regular, u'g', 20);
    const GlyphMetrics boldA = Measure(bold, u'A', 20), v = Measure(regular, u'V', 20);
    ExpectGlyph(*g, 0, a, 0, 0);
    ExpectGlyph(*g, 1, gm, a.advance, 0);
    ExpectGlyph(*g, 5, boldA, a.advance + gm.advance, 0);
    // The pair (A, V) of the font's table: -2 at the font's own size.
    ExpectGlyph(*g, 10, v, a.advance + gm.advance + boldA.advance - 2, 0);
    // An unclosed tag is text: '<', 'b' and '>' take their own advances.
    const float tagWidth = Measure(regular, u'<', 20).advance + Measure(regular, u'b', 20).advance +
                           Measure(regular, u'>', 20).advance;
    const auto unclosed = LayOut(*m_Font, u"<b>x\nx", LayoutOptions());
    ExpectGlyph(*unclosed, 3, Measure(regular, u'x', 20), tagWidth, 0);
    ExpectGlyph(*unclosed, 5, Measure(regular, u'x', 20), 0, 23);
    EXPECT_EQ(unclosed->layout->GetLineStarts(), (std::vector<int32_t>{0, 5}));
}

TEST_F(DynamicTextLayoutTest, KerningScalesWithTheSizeAndMixedSizesShareABaseline)
{
    const char* regular = "liberation2/LiberationSans-Regular.ttf";
    m_Font->m_KerningValues = {KerningValue{{u'A', u'V'}, -2.0f}};
    LayoutOptions doubled;
    doubled.fontSize = 40;
    const auto big = LayOut(*m_Font, u"AV", doubled);
    // At twice the font's size the line is twice as high and its baseline moves down by the ascent.
    ExpectGlyph(*big, 1, Measure(regular, u'V', 40), Measure(regular, u'A', 40).advance - 4, 18);

    // A size-40 glyph makes the line 46 high; the line moves down by ascent x (40 / 20 - 1) = 18 so
    // that both sizes stand on one baseline.
    const auto mixed = LayOut(*m_Font, u"A<size=40>A</size>", LayoutOptions());
    ASSERT_TRUE(mixed->laidOut);
    const GlyphMetrics small = Measure(regular, u'A', 20), large = Measure(regular, u'A', 40);
    ExpectGlyph(*mixed, 0, small, 0, 18);
    ExpectGlyph(*mixed, 10, large, small.advance, 18);
    EXPECT_EQ(mixed->layout->GetLineHeights(), std::vector<float>{46.0f});
    EXPECT_FLOAT_EQ(mixed->layout->GetBounds().height, 46.0f);
}
} // namespace
