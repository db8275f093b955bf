// The label on the test bitmap font: its setters, the overflow modes and the shrink loop by a table of
// texts and boxes, the printed block placed at each pivot, shadow and outline passes, snapping and fitting
// to the text; and the bitmap font's replacement chain, pixel scale, atlas area and label refresh.
#include <string>
#include <vector>

#include "UITextFixture.h"

namespace ui_label_tests
{
using namespace ui_test;

using UILabelTest = UITextTestBase;

// The text setter: unchanged texts do nothing, null is stored as empty, the escape becomes a line break;
// the font size is clamped to 0..256.
TEST_F(UILabelTest, Setters)
{
    FontRef font = NewTestFont();
    LabelRef label = NewLabel(font, 100, 100, 1);
    EXPECT_EQ(Plain(Call_Game_UILabel_get_text(label)), "");
    Call_Game_UILabel_LayoutText(label);
    label->changed = false;
    Call_Game_UILabel_set_text_String(label, nullptr);
    EXPECT_FALSE(label->changed) << "null on an empty label does nothing";
    Call_Game_UILabel_set_text_String(label, Str("a\\nb"));
    EXPECT_EQ(Plain(Call_Game_UILabel_get_text(label)), "a\nb");
    EXPECT_FALSE(label->needsLayoutField) << "laid out at once with a font";
    EXPECT_EQ(Plain(label->wrappedTextField), "a\nb");
    label->changed = false;
    Call_Game_UILabel_set_text_String(label, Str("a\nb"));
    EXPECT_FALSE(label->changed) << "the same text again";
    Call_Game_UILabel_set_text_String(label, nullptr);
    EXPECT_EQ(Plain(Call_Game_UILabel_get_text(label)), "");
    EXPECT_TRUE(label->changed);

    const int32_t sizes[][2] = {{300, 256}, {-5, 0}, {20, 20}};
    for (const auto& s : sizes)
    {
        Call_Game_UILabel_set_fontSize_Int32(label, s[0]);
        EXPECT_EQ(Call_Game_UILabel_get_fontSize(label), s[1]) << s[0];
    }
    Call_Game_UILabel_set_lineLimit_Int32(label, -3);
    EXPECT_EQ(Call_Game_UILabel_get_lineLimit(label), 0);
    Call_Game_UILabel_set_isMultiLine_Boolean(label, false);
    EXPECT_EQ(Call_Game_UILabel_get_lineLimit(label), 1);
    EXPECT_FALSE(Call_Game_UILabel_get_isMultiLine(label));

    EXPECT_EQ(Call_Game_UILabel_get_baseFontSize(label), 16) << "a bitmap font's own size";
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, nullptr);
    EXPECT_FALSE(Call_Game_UILabel_get_hasFont(label));
    EXPECT_EQ(Call_Game_UILabel_get_baseFontSize(label), 16);
    Call_Game_UILabel_set_text_String(label, Str("aaa"));
    EXPECT_EQ(Plain(Call_Game_UILabel_get_text(label)), "aaa");
    EXPECT_TRUE(label->needsLayoutField) << "without a font nothing is laid out";
}

// The overflow modes on texts in boxes, with the wrapped text, the printed size and the widget size.
TEST_F(UILabelTest, OverflowModes)
{
    FontRef font = NewTestFont();
    // The label's overflow methods (UILabel.Overflow).
    constexpr int32_t kShrinkContent = 0, kClipContent = 1, kAutoSize = 2, kAutoHeight = 3;
    struct Case
    {
        const char* text;
        int32_t width, height, overflow, lineLimit = 0;
        const char* wrapped;
        float measuredX, measuredY, shrink = 1.0f;
        int32_t finalWidth, finalHeight;
    };
    const Case cases[] = {
        // Clip: wrapped into the box at full size.
        {.text = "aaa aaa",
         .width = 35,
         .height = 100,
         .overflow = kClipContent,
         .wrapped = "aaa\naaa",
         .measuredX = 30,
         .measuredY = 32,
         .finalWidth = 35,
         .finalHeight = 100},
        // The space kept at the cut counts.
        {.text = "aaa aaa",
         .width = 35,
         .height = 16,
         .overflow = kClipContent,
         .wrapped = "aaa ",
         .measuredX = 35,
         .measuredY = 16,
         .finalWidth = 35,
         .finalHeight = 16},
        // Shrink: 16 and 12 ... do not fit one 16-pixel line 35 wide; at 8 (scale 0.5) 'aaa aaa' is 32.5 wide.
        {.text = "aaa aaa",
         .width = 35,
         .height = 16,
         .overflow = kShrinkContent,
         .wrapped = "aaa aaa",
         .measuredX = 32.5f,
         .measuredY = 8,
         .shrink = 0.5f,
         .finalWidth = 35,
         .finalHeight = 16},
        {.text = "aaa aaa",
         .width = 35,
         .height = 100,
         .overflow = kShrinkContent,
         .wrapped = "aaa\naaa",
         .measuredX = 30,
         .measuredY = 32,
         .finalWidth = 35,
         .finalHeight = 100},
        // Auto size: the printed size, made even; auto height keeps the width.
        {.text = "aaa a",
         .width = 10,
         .height = 10,
         .overflow = kAutoSize,
         .wrapped = "aaa a",
         .measuredX = 45,
         .measuredY = 16,
         .finalWidth = 46,
         .finalHeight = 16},
        {.text = "aaa aaa",
         .width = 35,
         .height = 10,
         .overflow = kAutoHeight,
         .wrapped = "aaa\naaa",
         .measuredX = 30,
         .measuredY = 32,
         .finalWidth = 35,
         .finalHeight = 32},
        {.text = "a",
         .width = 100,
         .height = 100,
         .overflow = kAutoSize,
         .wrapped = "a",
         .measuredX = 10,
         .measuredY = 16,
         .finalWidth = 10,
         .finalHeight = 16},
    };
    for (const Case& c : cases)
    {
        LabelRef label = NewLabel(font, c.width, c.height, c.overflow);
        Call_Game_UILabel_set_lineLimit_Int32(label, c.lineLimit);
        Call_Game_UILabel_set_text_String(label, Str(c.text));
        const std::string what = std::string(c.text) + " mode " + std::to_string(c.overflow) + " in " + std::to_string(c.width) +
                                 " x " + std::to_string(c.height);
        EXPECT_EQ(Plain(Call_Game_UILabel_get_wrappedText(label)), c.wrapped) << what;
        const V2 m = Call_Game_UILabel_get_measuredSize(label);
        EXPECT_FLOAT_EQ(m.x, c.measuredX) << what;
        EXPECT_FLOAT_EQ(m.y, c.measuredY) << what;
        EXPECT_FLOAT_EQ(label->shrinkScale, c.shrink) << what;
        EXPECT_EQ(label->widthField, c.finalWidth) << what;
        EXPECT_EQ(label->heightField, c.finalHeight) << what;
    }
}

// A text that fits at no size stays wrapped at the smallest size tried, and the printed size keeps its
// previous value; the sizes step down by 2.
TEST_F(UILabelTest, ShrinkLoopEndsAtTheSmallestSize)
{
    FontRef font = NewTestFont();
    Call_Game_BitmapFontData_set_nominalSize_Int32(font->glyphData, 15);
    LabelRef label = NewLabel(font, 2, 2, 0);
    Call_Game_UILabel_set_fontSize_Int32(label, 15);
    const V2 before = label->measuredSizeField; // of the empty text's placeholder
    Call_Game_UILabel_set_text_String(label, Str("aaaa aaaa aaaa"));
    Call_Game_UILabel_get_wrappedText(label);
    EXPECT_FLOAT_EQ(label->shrinkScale, 1.0f / 15.0f) << "15, 13, ..., 1";
    EXPECT_LT(Plain(label->wrappedTextField).size(), std::string("aaaa aaaa aaaa").size()) << "cut: it fits nowhere";
    EXPECT_FLOAT_EQ(label->measuredSizeField.x, before.x) << "not measured again";
    EXPECT_FLOAT_EQ(label->measuredSizeField.y, before.y);
}

// A bitmap font without a size of its own (damaged data) prints at its pixel size instead of dividing by 0.
TEST_F(UILabelTest, FontWithoutASizeStillPrints)
{
    FontRef font = NewTestFont();
    Call_Game_BitmapFontData_set_nominalSize_Int32(font->glyphData, 0);
    LabelRef label = NewLabel(font, 100, 40, 1);
    Call_Game_UILabel_set_fontSize_Int32(label, 16);
    Call_Game_UILabel_set_text_String(label, Str("a"));
    Call_Game_UILabel_ConfigureTextEngine(label);
    EXPECT_FLOAT_EQ(Engine()->fontScale, 1.0f);
    EXPECT_EQ(Plain(Call_Game_UILabel_get_wrappedText(label)), "") << "size 0: nothing to print";
    Fill(label);
    EXPECT_EQ(m_Positions->size, 0);
}

// The printed block at the pivot: the left, centre and right columns align the lines; vertically the
// block follows its printed height.
TEST_F(UILabelTest, BlockSitsAtThePivot)
{
    FontRef font = NewTestFont();
    struct Case
    {
        int32_t pivot;
        float left, bottom, right, top;
    };
    // 'a' prints at (1, -14)-(9, -4) from the top-left; the label is 40 x 20 and the text 10 x 16.
    const Case cases[] = {
        {0, 1, -14, 9, -4},          // top left
        {4, 1 + 15 - 20, -14 + 8, 9 + 15 - 20, -4 + 8},   // centre: lines centred (15), block moved (-20, 10 - 2)
        {8, 1 + 30 - 40, -14 + 16, 9 + 30 - 40, -4 + 16}, // bottom right
        {6, 1, -14 + 16, 9, -4 + 16},                    // bottom left
    };
    for (const Case& c : cases)
    {
        LabelRef label = NewLabel(font, 40, 20, 1, c.pivot);
        Call_Game_UILabel_set_text_String(label, Str("a"));
        Fill(label);
        ASSERT_EQ(m_Positions->size, 4) << c.pivot;
        ExpectQuad(0, c.left, c.bottom, c.right, c.top, "pivot " + std::to_string(c.pivot));
    }
}

// A shadow draws the text once more, moved by the offset in font pixels; an outline four times, at the
// four diagonals, with the last copy in the text colour where the text was printed.
TEST_F(UILabelTest, ShadowAndOutline)
{
    FontRef font = NewTestFont();
    LabelRef label = NewLabel(font, 100, 20, 1);
    Call_Game_UILabel_set_text_String(label, Str("a"));
    label->colorField = Colour{1, 1, 1, 1};
    Call_Game_UILabel_set_effectTint_VornaEngine_Color(label, Colour{1, 0, 0, 1});
    Call_Game_UILabel_set_effect_Game_UILabel_TextEffect(label, 1);
    Call_Game_UILabel_set_effectOffset_VornaEngine_Vector2(label, V2{2, 3});
    Fill(label);
    ASSERT_EQ(m_Positions->size, 8);
    ExpectQuad(0, 3, -17, 11, -7, "shadow, moved (2, -3)");
    ExpectQuad(4, 1, -14, 9, -4, "text on top");
    EXPECT_EQ(int(C(0).g), 0);
    EXPECT_EQ(int(C(0).r), 255);
    EXPECT_EQ(int(C(4).g), 255);

    Call_Game_UILabel_set_effect_Game_UILabel_TextEffect(label, 2);
    Call_Game_UILabel_set_effectOffset_VornaEngine_Vector2(label, V2{1, 1});
    Fill(label);
    ASSERT_EQ(m_Positions->size, 20) << "five copies";
    const float moves[5][2] = {{1, -1}, {-1, 1}, {1, 1}, {-1, -1}, {0, 0}};
    for (int32_t k = 0; k < 5; ++k)
    {
        ExpectQuad(4 * k, 1 + moves[k][0], -14 + moves[k][1], 9 + moves[k][0], -4 + moves[k][1], "copy " + std::to_string(k));
        EXPECT_EQ(int(C(4 * k).g), k == 4 ? 255 : 0) << "copy " << k;
    }
}

// Snapping grows a label to its text at the natural size but never shrinks it; fitting sets the size.
TEST_F(UILabelTest, SnapAndFit)
{
    FontRef font = NewTestFont();
    struct Case
    {
        int32_t width, height;
        const char* text;
        int32_t snappedWidth, snappedHeight;
    };
    const Case cases[] = {{200, 100, "a", 200, 100}, {4, 4, "aaa", 30, 16}, {4, 40, "aaa a", 45, 40}};
    for (const Case& c : cases)
    {
        LabelRef label = NewLabel(font, c.width, c.height, 1);
        Call_Game_UILabel_set_text_String(label, Str(c.text));
        Call_Game_UILabel_SnapToPixels(label);
        EXPECT_EQ(label->widthField, c.snappedWidth) << c.text;
        EXPECT_EQ(label->heightField, c.snappedHeight) << c.text;
        EXPECT_EQ(label->overflowMethodField, 1) << "the mode is put back";
    }
    LabelRef label = NewLabel(font, 4, 4, 1);
    Call_Game_UILabel_set_text_String(label, Str("aaa a"));
    Call_Game_UILabel_FitToText(label);
    EXPECT_EQ(label->widthField, 46);
    EXPECT_EQ(label->heightField, 16);
}

// The anchoring queries: a label answers an axis as anchored when an edge of it has a target, and also
// for the axes its text decides (auto size: both; auto height: the vertical one); a plain widget answers
// by its edges alone. Whether the rectangle has anchors at all goes by the edges only.
TEST_F(UILabelTest, AnchoringQueriesFollowTheSizeTheTextDecides)
{
    FontRef font = NewTestFont();
    GameObject& target = Child(nullptr);
    enum Edges
    {
        kNone,
        kLeft,
        kTop
    };
    struct Case
    {
        int32_t overflow;
        Edges edges;
        bool x, y, any;
    };
    const Case cases[] = {
        {0, kNone, false, false, false}, {1, kNone, false, false, false}, {2, kNone, true, true, false},
        {3, kNone, false, true, false},  {0, kLeft, true, false, true},   {3, kLeft, true, true, true},
        {0, kTop, false, true, true},    {2, kTop, true, true, true},
    };
    for (const Case& c : cases)
    {
        LabelRef label = NewLabel(font, 40, 20, c.overflow);
        if (c.edges == kLeft)
            label->leftEdge->targetTransform = TransformOf(target);
        if (c.edges == kTop)
            label->topEdge->targetTransform = TransformOf(target);
        auto* rect = reinterpret_cast<Game_RectBase_t*>(label);
        const std::string what = "mode " + std::to_string(c.overflow) + " edges " + std::to_string(int(c.edges));
        EXPECT_EQ(CallVirtual_Game_RectBase_get_anchoredX(rect), c.x) << what;
        EXPECT_EQ(CallVirtual_Game_RectBase_get_anchoredY(rect), c.y) << what;
        EXPECT_EQ(Call_Game_RectBase_get_hasAnchors(rect), c.any) << what;
    }
    QuadRef quad = NewQuad(Child(nullptr), NewMaterial("plain"), 1, V3{0, 0, 0});
    quad->leftEdge->targetTransform = TransformOf(target);
    auto* plain = reinterpret_cast<Game_RectBase_t*>(quad);
    EXPECT_TRUE(CallVirtual_Game_RectBase_get_anchoredX(plain));
    EXPECT_FALSE(CallVirtual_Game_RectBase_get_anchoredY(plain));
}

// An auto-size label without anchors keeps sizing itself to its text frame after frame, where it stands:
// "aaa a" prints 45 x 16, made even 46 x 16, and a longer text grows it again.
TEST_F(UILabelTest, AnAnchorlessAutoSizeLabelKeepsItsTextSize)
{
    FontRef font = NewTestFont();
    // Under a panel of its own, so that the frames find one.
    PanelRef panel = NewPanel();
    LabelRef label = Add<Game_UILabel_t>(Child(&ObjectOf(panel), V3{12, -7, 0}), "UILabel");
    label->widthField = 10;
    label->heightField = 10;
    label->overflowMethodField = 2;
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
    Call_Game_UILabel_set_text_String(label, Str("aaa a"));
    Frames(3);
    EXPECT_EQ(label->overflowMethodField, 2) << "still auto size";
    EXPECT_EQ(label->widthField, 46);
    EXPECT_EQ(label->heightField, 16);
    const V3 at = Local(TransformOf(ObjectOf(label)));
    EXPECT_EQ(at.x, 12.0f);
    EXPECT_EQ(at.y, -7.0f);
    Call_Game_UILabel_set_text_String(label, Str("aaa aaa"));
    Frames(2);
    EXPECT_EQ(label->widthField, 66) << "'aaa aaa' prints 30 + 5 + 30 = 65 wide, made even";
    EXPECT_EQ(label->heightField, 16);
}

// The font's replacement chain: a font cannot forward to itself, a two-font loop is broken, a longer one
// refused; properties read the end of the chain.
TEST_F(UILabelTest, FontReplacementChain)
{
    FontRef a = NewTestFont(), b = NewTestFont(), c = NewTestFont();
    Call_Game_UIFont_set_forwardTo_Game_UIFont(a, a);
    EXPECT_EQ(Call_Game_UIFont_get_forwardTo(a), nullptr);
    Call_Game_UIFont_set_forwardTo_Game_UIFont(a, b);
    EXPECT_EQ(Call_Game_UIFont_get_forwardTo(a), b);
    Call_Game_UIFont_set_forwardTo_Game_UIFont(b, a);
    EXPECT_EQ(Call_Game_UIFont_get_forwardTo(a), nullptr) << "the older link of the loop goes";
    EXPECT_EQ(Call_Game_UIFont_get_forwardTo(b), a);
    Call_Game_UIFont_set_forwardTo_Game_UIFont(c, b);
    {
        LogCapture log;
        Call_Game_UIFont_set_forwardTo_Game_UIFont(a, c); // a -> c -> b -> a
        EXPECT_EQ(Call_Game_UIFont_get_forwardTo(a), nullptr) << "a three-font loop is refused";
        EXPECT_TRUE(log.Contains("A font cannot forward to a font whose replacement chain leads back to it"));
    }
    EXPECT_EQ(Call_Game_UIFont_get_last(c), a);
    EXPECT_TRUE(Call_Game_UIFont_LeadsTo_Game_UIFont(c, a));
    EXPECT_FALSE(Call_Game_UIFont_LeadsTo_Game_UIFont(a, c));
    EXPECT_FALSE(Call_Game_UIFont_LeadsTo_Game_UIFont(a, nullptr));
    EXPECT_TRUE(Call_Game_UIFont_AreRelated_Game_UIFont_Game_UIFont(a, c));
    EXPECT_FALSE(Call_Game_UIFont_AreRelated_Game_UIFont_Game_UIFont(a, nullptr));
    Call_Game_BitmapFontData_set_nominalSize_Int32(a->glyphData, 24);
    EXPECT_EQ(Call_Game_UIFont_get_defaultSize(c), 24) << "read at the end of the chain";

    // Without an atlas the pixel scale is clamped to 0.25..4; with one the atlas clamps and stores.
    const float scales[][2] = {{10, 4}, {0.1f, 0.25f}, {2, 2}};
    for (const auto& s : scales)
    {
        Call_Game_UIFont_set_pixelScale_Single(c, s[0]);
        EXPECT_FLOAT_EQ(a->ownPixelScale, s[1]) << s[0];
        EXPECT_FLOAT_EQ(Call_Game_UIFont_get_pixelScale(c), s[1]);
    }
    Game_Atlas_t* atlas = NewSmileAtlas();
    Call_Game_UIFont_set_atlas_Game_Atlas(b, atlas);
    EXPECT_EQ(a->atlasRef, atlas) << "stored at the end of the chain";
    Call_Game_UIFont_set_pixelScale_Single(b, 10);
    EXPECT_FLOAT_EQ(atlas->pixelSizeField, 4.0f);
    EXPECT_FLOAT_EQ(a->ownPixelScale, 2.0f);
}

// A font on an atlas sprite draws from the sprite's area grown by its padding, and its glyphs are
// trimmed to the sprite; while a sprite is found the area cannot be set by hand.
TEST_F(UILabelTest, FontAreaFromTheAtlasSprite)
{
    FontRef font = NewTestFont();
    font->atlasRef = NewSmileAtlas();
    Call_Game_BitmapFontData_set_spriteName_String(font->glyphData, Str("Smile"));
    const VornaEngine_Rect_t r = Call_Game_UIFont_get_glyphRect(font);
    // The sprite (16, 8) 40 x 20 with paddings left 2, right 3, top 1: pixels (14, 7) 45 x 21 of 64 x 32.
    EXPECT_FLOAT_EQ(r.m_XMin, 14.0f / 64);
    EXPECT_FLOAT_EQ(r.m_YMin, 1.0f - 28.0f / 32);
    EXPECT_FLOAT_EQ(r.m_Width, 45.0f / 64);
    EXPECT_FLOAT_EQ(r.m_Height, 21.0f / 32);
    // Trimmed to the sprite inside that area: x from 2, y from 1.
    Game_BitmapGlyph_t* g = Call_Game_BitmapFontData_GetGlyph_Int32(font->glyphData, 'a');
    EXPECT_EQ(g->x, 2);
    EXPECT_EQ(g->width, 6);
    EXPECT_EQ(g->offsetX, 3);
    EXPECT_EQ(g->y, 1);
    EXPECT_EQ(g->height, 9);
    EXPECT_EQ(g->offsetY, 5);

    Call_Game_UIFont_set_glyphRect_VornaEngine_Rect(font, VornaEngine_Rect_t{0, 0, 1, 1});
    EXPECT_FLOAT_EQ(font->uvArea.m_XMin, 14.0f / 64) << "ignored while the sprite is found";

    FontRef missing = NewTestFont();
    missing->atlasRef = font->atlasRef;
    Call_Game_BitmapFontData_set_spriteName_String(missing->glyphData, Str("Nothing"));
    EXPECT_EQ(Call_Game_UIFont_get_spriteRecord(missing), nullptr);
    EXPECT_EQ(Plain(Call_Game_UIFont_get_spriteName(missing)), "") << "a sprite missing under both names clears the name";
}

// Changing a font rebuilds the active labels that use it or a font of its chain, also when a dropped
// symbol was not there.
TEST_F(UILabelTest, FontChangesRefreshItsLabels)
{
    FontRef font = NewTestFont(), other = NewTestFont(), forwarder = NewTestFont();
    Call_Game_UIFont_set_forwardTo_Game_UIFont(forwarder, font);
    LabelRef direct = NewLabel(font, 100, 20, 1);
    LabelRef through = NewLabel(forwarder, 100, 20, 1);
    LabelRef unrelated = NewLabel(other, 100, 20, 1);
    for (LabelRef l : {direct, through, unrelated})
        l->needsLayoutField = false;
    Call_Game_UIFont_DropSymbol_String(font, Str("zz"));
    EXPECT_TRUE(direct->needsLayoutField);
    EXPECT_TRUE(through->needsLayoutField);
    EXPECT_FALSE(unrelated->needsLayoutField);
    EXPECT_EQ(direct->bitmapFontField, font) << "set to null and back";
}

} // namespace ui_label_tests
