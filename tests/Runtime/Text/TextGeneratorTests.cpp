// The canvas UI's text generator: placement in the box by anchor and pivot, y-up output, overflow modes,
// best fit and the read-outs, on a hand-made static font whose glyph sizes scale with the requested size
// (a dynamic font's line spacing and glyphs at several sizes: Liberation Sans).
#include <gtest/gtest.h>

#include "Runtime/Text/TextGenerator.h"
#include "tests/Runtime/Text/FontTestSupport.h"

namespace
{
CharacterInfo Box(char16_t code, float advance)
{
    CharacterInfo info;
    info.index = code;
    info.width = advance;
    info.vert = Rectf(0.0f, 0.0f, advance, -10.0f);
    return info;
}

class TextGeneratorTest : public FontTestBase
{
protected:
    void SetUp() override
    {
        FontTestBase::SetUp();
        m_Font = MakeStaticFont({Box(u'A', 10), Box(u' ', 4)});
        m_Font->m_FontSize = 10;
        m_Font->m_LineSpacing = 12;
    }
    bool Populate(TextGenerator& g, const std::string& text, int32_t anchor, Vector2f extents, Vector2f pivot,
                  int32_t verticalOverflow = 0, int32_t horizontalOverflow = 0, bool updateBounds = false)
    {
        return g.Populate(text, m_Font, ColorRGBA32(255, 255, 255, 255), 10, 0, true, false, 1.0f, 1.0f, 0, 0,
                          verticalOverflow, horizontalOverflow, updateBounds, anchor, extents, pivot, false);
    }
    Font* m_Font = nullptr;
};

TEST_F(TextGeneratorTest, PlacesTheTextByAnchorAndPivotWithYUp)
{
    // A 100 x 50 box; the text "AA" is 20 wide and 12 high. Vertex 0 of the first A is its top left.
    struct Case
    {
        int32_t anchor;
        Vector2f pivot;
        float x, y;
    };
    const float boxW = 100.0001f, boxH = 50.0001f;
    const Case cases[] = {
        {0, Vector2f(0, 1), 0, 0},                                         // upper left, pivot top left
        {0, Vector2f(0, 0), 0, boxH},                                      // pivot bottom left
        {1, Vector2f(0.5f, 0.5f), std::floor(boxW * 0.5f + 0.5f) - 10 - 0.5f * boxW, 0.5f * boxH},
        {8, Vector2f(0, 0), boxW - 20, 12},                                 // lower right: sits on the bottom
        {4, Vector2f(0, 0), std::floor(boxW * 0.5f + 0.5f) - 10, boxH - std::floor((boxH - 12) * 0.5f + 0.5f)},
    };
    for (const Case& c : cases)
    {
        TextGenerator g;
        ASSERT_TRUE(Populate(g, "AA", c.anchor, Vector2f(100, 50), c.pivot));
        ASSERT_EQ(g.GetVertexCount(), 12);
        EXPECT_NEAR(g.GetVertices()[0].position.x, c.x, 1e-3) << c.anchor;
        EXPECT_NEAR(g.GetVertices()[0].position.y, c.y, 1e-3) << c.anchor;
        // y up: the glyph's bottom is 10 below its top.
        EXPECT_NEAR(g.GetVertices()[2].position.y, c.y - 10, 1e-3) << c.anchor;
    }
}

TEST_F(TextGeneratorTest, CharactersLinesOverflowAndReadOuts)
{
    TextGenerator g;
    EXPECT_EQ(g.GetVertexCount(), 0);
    EXPECT_FALSE(g.Populate("A", nullptr, ColorRGBA32(), 10, 0, true, false, 1, 1, 0, 0, 0, 0, false, 0,
                            Vector2f(10, 10), Vector2f(0, 1), false));
    // A box 25 wide wraps "AA AA"; one more character entry than characters, the last at the end.
    ASSERT_TRUE(Populate(g, "AA AA", 0, Vector2f(25, 100), Vector2f(0, 1)));
    ASSERT_EQ(g.GetCharacterCount(), 6);
    EXPECT_FLOAT_EQ(g.GetCharacters()[3].cursorPos.x, 0.0f);
    EXPECT_FLOAT_EQ(g.GetCharacters()[3].cursorPos.y, -12.0f);
    EXPECT_FLOAT_EQ(g.GetCharacters()[5].cursorPos.x, 20.0f);
    EXPECT_FLOAT_EQ(g.GetCharacters()[1].charWidth, 10.0f);
    ASSERT_EQ(g.GetLineCount(), 2);
    EXPECT_EQ(g.GetLines()[1].startCharIdx, 3);
    EXPECT_EQ(g.GetLines()[1].height, 12);
    EXPECT_FLOAT_EQ(g.GetRectExtents().width, 25.0001f);

    // Horizontal overflow never wraps; with update bounds the extents are the text's own.
    ASSERT_TRUE(Populate(g, "AA AA", 0, Vector2f(25, 100), Vector2f(0, 1), 1, 1, true));
    EXPECT_EQ(g.GetLineCount(), 1);
    EXPECT_EQ(g.GetRectExtents(), Rectf(0, 0, 44, 12));

    // Too low for one line: nothing is produced and a lower anchor is placed as upper.
    ASSERT_TRUE(Populate(g, "AA", 6, Vector2f(100, 5), Vector2f(0, 1)));
    EXPECT_EQ(g.GetVertexCount(), 0);
    EXPECT_EQ(g.GetLineCount(), 0);
    EXPECT_EQ(g.GetCharacterCount(), 3);
    EXPECT_FLOAT_EQ(g.GetCharacters()[0].cursorPos.y, 0.0f); // upper row, pivot top: 0
}

TEST_F(TextGeneratorTest, BestFitFindsTheLargestSizeThatFits)
{
    Font* font = MakeDynamicFont("", {"Liberation Sans"}, 16);
    font->m_LineSpacing = 20; // 1.25 x the size
    font->m_CharacterPadding = 0;
    auto fit = [&](int32_t size, int32_t minSize, int32_t maxSize, float height) {
        TextGenerator g;
        g.Populate("Hi", font, ColorRGBA32(255, 255, 255, 255), size, 0, false, true, 1.0f, 1.0f, minSize, maxSize, 0,
                   0, false, 0, Vector2f(1000, height), Vector2f(0, 1), false);
        return g.GetFontSizeUsedForBestFit();
    };
    // Starts at the maximum 40 and stays when the line of 50 fits.
    EXPECT_EQ(fit(60, 10, 40, 100), 40);
    // A line of 1.25 x size must fit 30.0001: the largest size is 24.
    EXPECT_EQ(fit(60, 10, 40, 30), 24);
    // Nothing fits: the start size.
    EXPECT_EQ(fit(60, 10, 40, 5), 40);
    // Minimum above maximum: the maximum becomes the minimum.
    EXPECT_EQ(fit(60, 30, 20, 100), 30);
}
} // namespace
