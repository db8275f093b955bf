// A bitmap font's glyph data: the lookup by character code (built from the list, created on request,
// duplicate codes refused), kerning pairs, trimming glyphs to a sprite's area, and symbols resolved to
// atlas sprites with their texture rectangles.
#include <cstdint>
#include <string>

#include "Runtime/Textures/Texture2D.h"
#include "UIToolkitFixture.h"

namespace ui_font_data_tests
{
using namespace ui_test;
using GlyphRef = Game_BitmapGlyph_t*;
using DataRef = Game_BitmapFontData_t*;

// Adds the texture class and a glyph builder to the toolkit fixture. The tests fill the objects'
// fields and lists directly, so lookups, trimming and symbol resolution run on exactly the data
// written here.
class UIFontDataTest : public UIToolkitTest
{
protected:
    void RegisterExtraClasses() override
    {
        // The base registration is kept and extended. SymbolsResolveTheirSprite is the test that
        // creates a Texture2D and so needs the extra class.
        UIToolkitTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    // Sets nothing but the code and adds the glyph to no list; the caller fills in the rectangle
    // and stores it where the test needs it.
    GlyphRef NewGlyph(int32_t code)
    {
        GlyphRef g = New_Game_BitmapGlyph();
        g->index = code;
        return g;
    }
};

TEST_F(UIFontDataTest, GlyphLookupByCode)
{
    DataRef data = New_Game_BitmapFontData();
    // New data already has a glyph list, since glyphs are added below without creating one. An
    // empty list counts as not valid.
    EXPECT_FALSE(Call_Game_BitmapFontData_get_isValid(data));
    EXPECT_EQ(Call_Game_BitmapFontData_get_glyphCount(data), 0);
    GlyphRef a = NewGlyph('a'), b = NewGlyph('b');
    Call_System_Collections_Generic_List_1_Game_BitmapGlyph_Add_T(data->glyphs, a);
    Call_System_Collections_Generic_List_1_Game_BitmapGlyph_Add_T(data->glyphs, b);
    EXPECT_TRUE(Call_Game_BitmapFontData_get_isValid(data));
    EXPECT_EQ(Call_Game_BitmapFontData_get_glyphCount(data), 2);
    // The glyphs went straight into the list, so this first lookup has to index them itself.
    EXPECT_EQ(Call_Game_BitmapFontData_GetGlyph_Int32(data, 'b'), b);
    EXPECT_EQ(Call_Game_BitmapFontData_GetGlyph_Int32(data, 'c'), nullptr);
    EXPECT_EQ(Call_Game_BitmapFontData_get_glyphCount(data), 2) << "a plain lookup adds nothing";
    EXPECT_EQ(Call_Game_BitmapFontData_GetGlyph_Int32_Boolean(data, 'a', true), a) << "an existing code is returned";
    EXPECT_EQ(Call_Game_BitmapFontData_get_glyphCount(data), 2);
    // The created glyph has to join both the list and the index: the count rises to 3, and the
    // plain lookup below returns the same object.
    GlyphRef c = Call_Game_BitmapFontData_GetGlyph_Int32_Boolean(data, 'c', true);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->index, 'c');
    EXPECT_EQ(c->advance, 0);
    EXPECT_EQ(Call_Game_BitmapFontData_get_glyphCount(data), 3);
    EXPECT_EQ(Call_Game_BitmapFontData_GetGlyph_Int32(data, 'c'), c);

    // Clearing has to empty the list and the index together. If the index were left, the lookup of
    // 'a' would still return a glyph the list no longer holds.
    Call_Game_BitmapFontData_Clear(data);
    EXPECT_FALSE(Call_Game_BitmapFontData_get_isValid(data));
    EXPECT_EQ(Call_Game_BitmapFontData_GetGlyph_Int32(data, 'a'), nullptr) << "the index is emptied too";

    // Fresh data is used so that its index is not built yet. Adding to the list checks nothing, so
    // the duplicate shows up when GetGlyph builds the index.
    DataRef twice = New_Game_BitmapFontData();
    Call_System_Collections_Generic_List_1_Game_BitmapGlyph_Add_T(twice->glyphs, NewGlyph('x'));
    Call_System_Collections_Generic_List_1_Game_BitmapGlyph_Add_T(twice->glyphs, NewGlyph('x'));
    const std::string raised = test_support::RaisedClassBy([&] { Call_Game_BitmapFontData_GetGlyph_Int32(twice, 'x'); });
    EXPECT_NE(raised.find("ArgumentException"), std::string::npos) << "a code stored twice is refused at the first lookup: " << raised;
}

TEST_F(UIFontDataTest, KerningPairs)
{
    GlyphRef g = NewGlyph('V');
    EXPECT_EQ(Call_Game_BitmapGlyph_GetKerning_Int32(g, 'A'), 0) << "no pairs yet";
    Call_Game_BitmapGlyph_SetKerning_Int32_Int32(g, 'A', -3);
    // A pair for code 0 is stored like the others and counts towards the list's length, yet
    // reading code 0 still gives 0.
    Call_Game_BitmapGlyph_SetKerning_Int32_Int32(g, 0, 7);
    Call_Game_BitmapGlyph_SetKerning_Int32_Int32(g, 'L', 2);
    EXPECT_EQ(Call_Game_BitmapGlyph_GetKerning_Int32(g, 'A'), -3);
    EXPECT_EQ(Call_Game_BitmapGlyph_GetKerning_Int32(g, 'L'), 2);
    EXPECT_EQ(Call_Game_BitmapGlyph_GetKerning_Int32(g, 'T'), 0);
    EXPECT_EQ(Call_Game_BitmapGlyph_GetKerning_Int32(g, 0), 0) << "no previous character: no kerning, pair or not";
    Call_Game_BitmapGlyph_SetKerning_Int32_Int32(g, 'A', -5);
    EXPECT_EQ(Call_Game_BitmapGlyph_GetKerning_Int32(g, 'A'), -5);
    // Codes and amounts alternate in one flat list, so three pairs take six entries: 'A', -5, 0,
    // 7, 'L', 2. The amount for 'A' is at index 1, and setting it again must not append a fourth
    // pair.
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Int32_get_Count(g->kerning), 6) << "one pair per code";
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(g->kerning, 1), -5) << "overwritten in place";
}

// Glyph rectangles (x, y, w, h, offsetX, offsetY) trimmed to the area 10..50 x 20..60.
TEST_F(UIFontDataTest, TrimToTheSpriteArea)
{
    struct Case
    {
        int32_t in[6];
        int32_t out[6];
    };
    // Cutting the left or top edge moves the offset by the same amount: x 6 becomes 10, so the
    // width drops from 8 to 4 and offsetX grows from 1 to 5. Cutting the right or bottom shrinks
    // the size alone: 45 + 8 = 53 passes 50 by 3, leaving 5. A glyph wholly outside keeps a
    // negative size, 4 - 10 = -6. In the last row the bottom edge is 2147483740, beyond int32_t;
    // if it wrapped negative, the height would stay 100 instead of becoming 60 - 2147483640.
    const Case cases[] = {
        {{12, 22, 8, 9, 1, 2}, {12, 22, 8, 9, 1, 2}},   // inside
        {{6, 22, 8, 9, 1, 2}, {10, 22, 4, 9, 5, 2}},    // over the left edge
        {{12, 15, 8, 9, 1, 2}, {12, 20, 8, 4, 1, 7}},   // over the top
        {{45, 55, 8, 9, 1, 2}, {45, 55, 5, 5, 1, 2}},   // over the right and bottom
        {{0, 22, 4, 9, 0, 0}, {10, 22, -6, 9, 10, 0}},  // wholly left of the area
        // Stored near the ends of the int range: the edges and shifts do not wrap, the results saturate.
        {{12, INT32_MIN, 8, -5, 1, 2}, {12, 20, 8, INT32_MIN, 1, INT32_MAX}},
        {{12, 2147483640, 8, 100, 1, 2}, {12, 2147483640, 8, -2147483580, 1, 2}},
    };
    DataRef data = New_Game_BitmapFontData();
    for (const Case& c : cases)
    {
        // The count is read before the glyph is added, so the codes run 'a', 'b', 'c' and so on
        // without duplicates.
        GlyphRef g = NewGlyph(int32_t('a' + Call_Game_BitmapFontData_get_glyphCount(data)));
        g->x = c.in[0], g->y = c.in[1], g->width = c.in[2], g->height = c.in[3], g->offsetX = c.in[4], g->offsetY = c.in[5];
        Call_System_Collections_Generic_List_1_Game_BitmapGlyph_Add_T(data->glyphs, g);
    }
    // The last two arguments are the right and bottom edges, not a width and height.
    Call_Game_BitmapFontData_Trim_Int32_Int32_Int32_Int32(data, 10, 20, 50, 60);
    // Matching by position relies on Trim keeping the list's order and removing no glyph, not even
    // one left with a negative size.
    for (int32_t i = 0; i < int32_t(sizeof(cases) / sizeof(cases[0])); ++i)
    {
        GlyphRef g = Call_System_Collections_Generic_List_1_Game_BitmapGlyph_get_Item_Int32(data->glyphs, i);
        const int32_t got[6] = {g->x, g->y, g->width, g->height, g->offsetX, g->offsetY};
        for (int32_t k = 0; k < 6; ++k)
            EXPECT_EQ(got[k], cases[i].out[k]) << "case " << i << " value " << k;
    }
}

// A symbol on a 40 x 20 sprite at (16, 8) with paddings left 2, right 3, top 1 in a 64 x 32 atlas texture.
TEST_F(UIFontDataTest, SymbolsResolveTheirSprite)
{
    Game_FontSymbol_t* sym = New_Game_FontSymbol();
    sym->sequence = zentu::vm::ZentuStringNewFromCString(":)");
    sym->spriteName = zentu::vm::ZentuStringNewFromCString("Smile");
    EXPECT_EQ(Call_Game_FontSymbol_get_length(sym), 2);
    EXPECT_FALSE(Call_Game_FontSymbol_Validate_Game_Atlas(sym, nullptr));

    auto* atlas = Add<Game_Atlas_t>(Child(nullptr), "Atlas");
    auto* record = New_Game_SpriteRecord();
    record->name = zentu::vm::ZentuStringNewFromCString("Smile");
    Call_Game_SpriteRecord_SetRect_Int32_Int32_Int32_Int32(record, 16, 8, 40, 20);
    // The arguments run left, bottom, right, top, so the zero is the bottom padding.
    Call_Game_SpriteRecord_SetPadding_Int32_Int32_Int32_Int32(record, 2, 0, 3, 1);
    Call_System_Collections_Generic_List_1_Game_SpriteRecord_Add_T(atlas->sprites, record);
    // The sprite's name already matches here, but without a texture the symbol must stay
    // unresolved, so that the later call with a material tries again.
    EXPECT_FALSE(Call_Game_FontSymbol_Validate_Game_Atlas(sym, atlas)) << "no texture yet";
    EXPECT_EQ(sym->sprite, nullptr);

    Material* material = NewMaterial("Font atlas");
    auto* texture = New_VornaEngine_Texture2D_Int32_Int32(64, 32);
    m_Owned.push_back(NativeOf<Object>(texture));
    Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                 reinterpret_cast<VornaEngine_Texture_t*>(texture));
    atlas->material = Wrap<VornaEngine_Material_t>(material);
    ASSERT_TRUE(Call_Game_FontSymbol_Validate_Game_Atlas(sym, atlas));
    // The offsets are the left and top paddings. The advance adds both side paddings to the width:
    // 2 + 40 + 3 = 45.
    EXPECT_EQ(Call_Game_FontSymbol_get_offsetX(sym), 2);
    EXPECT_EQ(Call_Game_FontSymbol_get_offsetY(sym), 1);
    EXPECT_EQ(Call_Game_FontSymbol_get_width(sym), 40);
    EXPECT_EQ(Call_Game_FontSymbol_get_height(sym), 20);
    EXPECT_EQ(Call_Game_FontSymbol_get_advance(sym), 45);
    // The record's y counts down from the top, so the bottom edge is 8 + 20 = 28 and the rectangle
    // starts at 1 - 28/32 = 0.125. In x it starts at 16/64 = 0.25.
    const VornaEngine_Rect_t uv = Call_Game_FontSymbol_get_uvRect(sym);
    EXPECT_FLOAT_EQ(uv.m_XMin, 16.0f / 64.0f);
    EXPECT_FLOAT_EQ(uv.m_YMin, 1.0f - 28.0f / 32.0f) << "y up: the sprite's bottom edge is 28 pixels from the top";
    EXPECT_FLOAT_EQ(uv.m_Width, 40.0f / 64.0f);
    EXPECT_FLOAT_EQ(uv.m_Height, 20.0f / 32.0f);

    // Changing the record directly does not reach the symbol, which keeps the width it took when
    // it resolved. After MarkAsChanged and another Validate it reads 10.
    record->width = 10;
    EXPECT_TRUE(Call_Game_FontSymbol_Validate_Game_Atlas(sym, atlas));
    EXPECT_EQ(Call_Game_FontSymbol_get_width(sym), 40) << "resolved once, until marked as changed";
    Call_Game_FontSymbol_MarkAsChanged(sym);
    EXPECT_TRUE(Call_Game_FontSymbol_Validate_Game_Atlas(sym, atlas));
    EXPECT_EQ(Call_Game_FontSymbol_get_width(sym), 10);

    // A length of 0 must not be remembered as final, or a sequence assigned later would go on
    // measuring 0.
    Game_FontSymbol_t* empty = New_Game_FontSymbol();
    EXPECT_EQ(Call_Game_FontSymbol_get_length(empty), 0);
    empty->sequence = zentu::vm::ZentuStringNewFromCString("abc");
    EXPECT_EQ(Call_Game_FontSymbol_get_length(empty), 3) << "an empty sequence is asked again";
    // This atlas has just resolved the other symbol, so the missing sprite name is what makes
    // validation fail.
    EXPECT_FALSE(Call_Game_FontSymbol_Validate_Game_Atlas(empty, atlas)) << "no sprite name";
}

} // namespace ui_font_data_tests
