// A small bitmap font for the text engine's and the label's tests, with metrics chosen so that every
// quad can be worked out by hand, and the text engine's parameters put back to their defaults.
#pragma once

#include <string>

#include "Runtime/Textures/Texture2D.h"
#include "UIToolkitFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace ui_test
{
using FontRef = Game_UIFont_t*;
using LabelRef = Game_UILabel_t*;
using TextStatics = Game_MivuText_StaticFields;

inline zentu::vm::ManagedString* Str(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
inline std::string Plain(zentu::vm::ManagedString* s)
{
    std::string out;
    for (int32_t i = 0; s != nullptr && i < s->length; ++i)
        out.push_back(char(s->chars[i]));
    return out;
}

// The test font's glyphs: texel rectangle (y down), placement offsets and advance; texture 256 x 128,
// nominal size 16.
//   'a'  8 x 10 at (0, 0), offset (1, 4), advance 10
//   'b'  8 x 12 at (10, 0), offset (0, 2), advance 10, kerning -2 after 'a'
//   ' '  empty, advance 5
//   '_'  10 x 2 at (30, 0), offset (0, 14), advance 10
//   '-'  10 x 2 at (40, 0), offset (0, 8), advance 10
//   'W'  30 x 12 at (50, 0), offset (0, 2), advance 30
//   'c'  8 x 10 at (90, 0), offset (1, 4), advance 10, packed in the red channel (mask 4)
struct GlyphSpec
{
    char code;
    int32_t x, y, width, height, offsetX, offsetY, advance, channel;
};
constexpr GlyphSpec kTestGlyphs[] = {
    {'a', 0, 0, 8, 10, 1, 4, 10, 0},   {'b', 10, 0, 8, 12, 0, 2, 10, 0}, {' ', 20, 0, 0, 0, 0, 0, 5, 0},
    {'_', 30, 0, 10, 2, 0, 14, 10, 0}, {'-', 40, 0, 10, 2, 0, 8, 10, 0}, {'W', 50, 0, 30, 12, 0, 2, 30, 0},
    {'c', 90, 0, 8, 10, 1, 4, 10, 4},
};

// Gives the font the test glyphs above.
inline FontRef FillTestFont(FontRef font)
{
    Game_BitmapFontData_t* data = font->glyphData;
    Call_Game_BitmapFontData_set_nominalSize_Int32(data, 16);
    Call_Game_BitmapFontData_set_textureWidth_Int32(data, 256);
    Call_Game_BitmapFontData_set_textureHeight_Int32(data, 128);
    for (const GlyphSpec& g : kTestGlyphs)
    {
        Game_BitmapGlyph_t* glyph = Call_Game_BitmapFontData_GetGlyph_Int32_Boolean(data, g.code, true);
        glyph->x = g.x, glyph->y = g.y, glyph->width = g.width, glyph->height = g.height;
        glyph->offsetX = g.offsetX, glyph->offsetY = g.offsetY, glyph->advance = g.advance, glyph->channel = g.channel;
    }
    Call_Game_BitmapGlyph_SetKerning_Int32_Int32(Call_Game_BitmapFontData_GetGlyph_Int32(data, 'b'), 'a', -2);
    return font;
}

class UITextTestBase : public UIToolkitTest
{
protected:
    void RegisterExtraClasses() override
    {
        UIToolkitTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        UIToolkitTest::SetUp();
        ResetEngine();
    }
    void TearDown() override
    {
        ResetEngine(); // no font object of this test stays referenced by the engine's statics
        UIToolkitTest::TearDown();
    }

    static TextStatics* Engine() { return Statics_Game_MivuText(); }
    // The parameters' defaults, as a caller that sets nothing would find them on a fresh start.
    static void ResetEngine()
    {
        TextStatics* s = Engine();
        s->bitmapFont = nullptr;
        s->engineFont = nullptr;
        s->fontSize = 16;
        s->fontScale = 1.0f;
        s->pixelRatio = 1.0f;
        s->fontStyle = 0;
        s->alignment = 0;
        s->tint = Colour{1, 1, 1, 1};
        s->boxWidth = 1000000;
        s->boxHeight = 1000000;
        s->lineLimit = 0;
        s->useGradient = false;
        s->bottomColor = Colour{1, 1, 1, 1};
        s->topColor = Colour{1, 1, 1, 1};
        s->parseMarkup = false;
        s->charSpacing = 0.0f;
        s->lineSpacing = 0.0f;
        s->premultipliedAlpha = false;
        s->symbolTint = 0;
        s->colorStack->size = 0;
    }

    FontRef NewTestFont() { return FillTestFont(Add<Game_UIFont_t>(Child(nullptr), "UIFont")); }

    // An atlas of a 64 x 32 texture holding the sprite "Smile" (40 x 20 at (16, 8), paddings left 2,
    // right 3, top 1): a symbol drawn with it is offset (2, 1), 40 x 20 and advances 45.
    Game_Atlas_t* NewSmileAtlas()
    {
        auto* atlas = Add<Game_Atlas_t>(Child(nullptr), "Atlas");
        auto* record = New_Game_SpriteRecord();
        record->name = Str("Smile");
        Call_Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(record, 16, 8, 40, 20);
        Call_Game_SpriteRecord_SetPadding_Int32_Int32_Int32_Int32(record, 2, 0, 3, 1);
        Call_System_Collections_Generic_List_1_Game_SpriteRecord_Add_T(atlas->sprites, record);
        Material* material = NewMaterial("Font atlas");
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32(64, 32);
        m_Owned.push_back(NativeOf<Object>(texture));
        Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                     reinterpret_cast<VornaEngine_Texture_t*>(texture));
        atlas->material = Wrap<VornaEngine_Material_t>(material);
        return atlas;
    }

    // ---- for the NameFitTest tests ----
    Game_UILabel_t* NewNameLabel(int32_t width, int32_t height, int32_t lines)
    {
        auto* label = Add<Game_UILabel_t>(Child(nullptr), "UILabel");
        label->widthField = width;
        label->heightField = height;
        label->overflowMethodField = 0; // shrinks its text to fit
        label->effectiveAlpha = 1.0f;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, NewTestFont());
        Call_Game_UILabel_set_lineLimit_Int32(label, lines);
        return label;
    }
    static float PrintedScaleOf(Game_UILabel_t* label)
    {
        (void)Call_Game_UILabel_get_wrappedText(label);
        return label->shrinkScale;
    }

    // ---- for the UILabelTest tests ----
    LabelRef NewLabel(FontRef font, int32_t width, int32_t height, int32_t overflow, int32_t pivot = 0)
    {
        LabelRef label = Add<Game_UILabel_t>(Child(nullptr), "UILabel");
        label->widthField = width;
        label->heightField = height;
        label->pivotField = pivot;
        label->overflowMethodField = overflow;
        label->effectiveAlpha = 1.0f;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
        return label;
    }
    void Fill(LabelRef label)
    {
        m_Positions = New_Game_ItemListVector3();
        m_TexCoords = New_Game_ItemListVector2();
        m_Colours = New_Game_ItemListColor32();
        Call_Game_UILabel_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(label, m_Positions, m_TexCoords,
                                                                                                  m_Colours);
    }
    V3 P(int32_t i) const { return tween::At<V3>(m_Positions->buffer, i); }
    VornaEngine_Color32_t C(int32_t i) const { return tween::At<VornaEngine_Color32_t>(m_Colours->buffer, i); }
    // The four corners of the quad from vertex `first`: left, bottom, right, top.
    void ExpectQuad(int32_t first, float left, float bottom, float right, float top, const std::string& what) const
    {
        ASSERT_LE(first + 4, m_Positions->size) << what;
        EXPECT_FLOAT_EQ(P(first).x, left) << what;
        EXPECT_FLOAT_EQ(P(first).y, bottom) << what;
        EXPECT_FLOAT_EQ(P(first + 2).x, right) << what;
        EXPECT_FLOAT_EQ(P(first + 2).y, top) << what;
    }

    Game_ItemListVector3_t* m_Positions = nullptr;
    Game_ItemListVector2_t* m_TexCoords = nullptr;
    Game_ItemListColor32_t* m_Colours = nullptr;
};

} // namespace ui_test
