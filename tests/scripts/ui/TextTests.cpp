// The text element over a bitmap font of size 10 ('A' 10 and 'B' 6 pixels wide): its quads in canvas
// units, the pixels per unit of a font drawn at another size, the text setter's dirty marks, the font
// settings' repairs, and the watcher that rebuilds the quads after the font's glyph texture was rebuilt.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_text_tests
{
using namespace ui_test;
using TextRef = VornaEngine_UI_Text_t;
using RectRef = VornaEngine_RectTransform_t;
using FontRef = VornaEngine_Font_t;

CharacterInfo Glyph(char16_t code, float advance)
{
    CharacterInfo info;
    info.index = code;
    info.width = advance;
    info.vert = Rectf(0.0f, 0.0f, advance, -10.0f);
    return info;
}

class TextTest : public UIScriptTest
{
protected:
    void SetUp() override
    {
        UIScriptTest::SetUp();
        canvasRect = &NewRect("canvas");
        AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
        font = static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        font->Reset();
        font->m_CharacterRects = {Glyph(u'A', 10), Glyph(u'B', 6)};
        font->m_FontSize = 10;
        font->m_LineSpacing = 12;
        font->AwakeAfterLoad(0);
        owned.push_back(font);
        text = NewText("text", 100, 50);
    }
    TextRef* NewText(const char* name, float w, float h)
    {
        RectTransform& r = NewRect(name, canvasRect);
        VornaEngine_Vector2_t size{w, h};
        Call_VornaEngine_RectTransform_INTERNAL_set_sizeDelta_VornaEngine_Vector2Ref(Wrap<RectRef>(&r), &size);
        renderers.push_back(&AddNative<CanvasRenderer>(*r.GetGameObjectPtr()));
        auto* made = Wrap<TextRef>(AddLibraryScript(*r.GetGameObjectPtr(), "Text"));
        Call_VornaEngine_UI_Text_set_fontSize_Int32(made, 10);
        return made;
    }
    FontRef* Font_() { return Wrap<FontRef>(font); }
    static int Watched(FontRef* f)
    {
        System_Collections_Generic_List_1_VornaEngine_UI_Text_t* list = nullptr;
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_TryGetValue_TKey_TValueRef(
            Statics_VornaEngine_UI_FontTextureWatcher()->s_TextsByFont, f, &list);
        return list == nullptr ? 0 : Call_System_Collections_Generic_List_1_VornaEngine_UI_Text_get_Count(list);
    }

    RectTransform* canvasRect = nullptr;
    Font* font = nullptr;
    TextRef* text = nullptr;
    std::vector<CanvasRenderer*> renderers;
};

// Upper-left alignment in a 100 x 50 rectangle about its centre: 'A' spans x -50 to -40 and 'B' -40 to
// -34 (one generator pixel per unit at the font's own size); the vertices are the generator's unchanged.
TEST_F(TextTest, TheQuadsStartAtTheRectanglesUpperLeftCorner)
{
    Call_VornaEngine_UI_Text_set_font_VornaEngine_Font(text, Font_());
    Call_VornaEngine_UI_Text_set_text_String(text, S("AB"));
    WillRender();
    CanvasRenderer* r = renderers[0];
    ASSERT_GE(r->GetVertexCount(), 8);
    const UIVertex* v = r->GetVertices();
    EXPECT_EQ(Call_VornaEngine_UI_Text_get_pixelsPerUnit(text), 1);
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 4; ++i)
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
    EXPECT_NEAR(minX, -50, 1e-4);
    EXPECT_NEAR(maxX, -40, 1e-4);
    minX = 1e9f, maxX = -1e9f;
    for (int i = 4; i < 8; ++i)
        minX = std::min(minX, v[i].position.x), maxX = std::max(maxX, v[i].position.x);
    EXPECT_NEAR(minX, -40, 1e-4);
    EXPECT_NEAR(maxX, -34, 1e-4);
    // The element's quads are the generator's, one to one.
    auto* verts = Call_VornaEngine_TextGenerator_get_verts(Call_VornaEngine_UI_Text_get_textGenerator(text));
    ASSERT_EQ(Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(verts), r->GetVertexCount());
    for (int i = 0; i < r->GetVertexCount(); ++i)
    {
        const VornaEngine_UIVertex_t g = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Item_Int32(verts, i);
        EXPECT_EQ(v[i].position.x, g.position.x) << i;
        EXPECT_EQ(v[i].position.y, g.position.y) << i;
    }
}

// The bitmap font of size 10 asked at 20: 0.5 pixels per unit, so the glyphs are drawn twice their size:
// 'A' 20 units wide from the left edge.
TEST_F(TextTest, ABitmapFontAtTwiceItsSizeIsScaledUp)
{
    Call_VornaEngine_UI_Text_set_font_VornaEngine_Font(text, Font_());
    Call_VornaEngine_UI_Text_set_fontSize_Int32(text, 20);
    EXPECT_EQ(Call_VornaEngine_UI_Text_get_pixelsPerUnit(text), 0.5f);
    Call_VornaEngine_UI_Text_set_text_String(text, S("A"));
    {
        LogCapture log;  // the generator notes that a bitmap font keeps its own size
        WillRender();
    }
    CanvasRenderer* r = renderers[0];
    ASSERT_GE(r->GetVertexCount(), 4);
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < 4; ++i)
        minX = std::min(minX, r->GetVertices()[i].position.x), maxX = std::max(maxX, r->GetVertices()[i].position.x);
    EXPECT_NEAR(minX, -50, 1e-3);
    EXPECT_NEAR(maxX, -30, 1e-3);
    // Without a font the canvas's scale factor is used: 1 here.
    Call_VornaEngine_UI_Text_set_font_VornaEngine_Font(text, nullptr);
    EXPECT_EQ(Call_VornaEngine_UI_Text_get_pixelsPerUnit(text), 1);
}

TEST_F(TextTest, EmptyingTheTextDirtiesOnlyTheVertices)
{
    WillRender();
    Call_VornaEngine_UI_Text_set_text_String(text, nullptr);
    EXPECT_FALSE(text->m_VerticesDirty);
    Call_VornaEngine_UI_Text_set_text_String(text, S("AB"));
    EXPECT_TRUE(text->m_VerticesDirty);
    WillRender();
    Call_VornaEngine_UI_Text_set_text_String(text, S("AB"));
    EXPECT_FALSE(text->m_VerticesDirty);
    Call_VornaEngine_UI_Text_set_text_String(text, nullptr);
    EXPECT_TRUE(text->m_VerticesDirty);
    EXPECT_EQ(Utf8(Call_VornaEngine_UI_Text_get_text(text)), "");
}

TEST_F(TextTest, AnchorPivotsAndTheSettingsRepairs)
{
    const float pivots[10][2] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}, {0, 0}};
    for (int a = 0; a < 10; ++a)
    {
        const VornaEngine_Vector2_t p = Call_VornaEngine_UI_Text_TextAnchorPivot_VornaEngine_TextAnchor(a);
        EXPECT_EQ(p.x, pivots[a][0]) << a;
        EXPECT_EQ(p.y, pivots[a][1]) << a;
    }
    VornaEngine_UI_FontSettings_t s = Call_VornaEngine_UI_FontSettings_get_defaultFontSettings();
    EXPECT_EQ(s.m_FontSize, 14);
    EXPECT_EQ(s.m_MinSize, 10);
    EXPECT_EQ(s.m_MaxSize, 40);
    EXPECT_TRUE(s.m_RichText);
    EXPECT_EQ(s.m_LineSpacing, 1);
    s.m_FontSize = 500;
    s.m_MinSize = -3;
    Call_VornaEngine_UI_FontSettings_OnAfterDeserialize(&s);
    EXPECT_EQ(s.m_FontSize, 300);
    EXPECT_EQ(s.m_MinSize, 0);
}

// Two elements on the font are watched once each; the handler is on the event exactly while a font is
// watched; a rebuild of the font's texture outside the canvas update marks both dirty, and the next
// render regenerates their quads.
TEST_F(TextTest, AFontTextureRebuildRegeneratesTheQuadsOfEveryElementOnTheFont)
{
    TextRef* second = NewText("second", 100, 50);
    EXPECT_EQ(Statics_VornaEngine_Font()->s_TextureRebuilt, nullptr);
    Call_VornaEngine_UI_Text_set_font_VornaEngine_Font(text, Font_());
    Call_VornaEngine_UI_Text_set_font_VornaEngine_Font(second, Font_());
    Call_VornaEngine_UI_FontTextureWatcher_Watch_VornaEngine_UI_Text(text);
    EXPECT_EQ(Watched(Font_()), 2);
    EXPECT_NE(Statics_VornaEngine_Font()->s_TextureRebuilt, nullptr);
    Call_VornaEngine_UI_Text_set_text_String(text, S("AB"));
    Call_VornaEngine_UI_Text_set_text_String(second, S("B"));
    WillRender();
    EXPECT_FALSE(text->m_VerticesDirty);
    const int firstCount = renderers[0]->GetVertexCount();
    const int secondCount = renderers[1]->GetVertexCount();
    renderers[0]->Clear();
    renderers[1]->Clear();
    Call_VornaEngine_Font_InvokeTextureRebuilt_Internal_VornaEngine_Font(Font_());
    EXPECT_TRUE(text->m_VerticesDirty);
    EXPECT_TRUE(second->m_VerticesDirty);
    WillRender();
    EXPECT_EQ(renderers[0]->GetVertexCount(), firstCount);
    EXPECT_EQ(renderers[1]->GetVertexCount(), secondCount);
    EXPECT_NEAR(renderers[1]->GetVertices()[0].position.x, -50, 1e-4);
    // Both leave: the font's entry goes, and with the last one the handler.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(text, false);
    EXPECT_EQ(Watched(Font_()), 1);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(second, false);
    EXPECT_EQ(Watched(Font_()), 0);
    EXPECT_EQ(Statics_VornaEngine_Font()->s_TextureRebuilt, nullptr);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(text, true);
    EXPECT_NE(Statics_VornaEngine_Font()->s_TextureRebuilt, nullptr);
}

// Without a font nothing is watched and the canvas renderer's mesh stays as it was.
TEST_F(TextTest, WithoutAFontNothingIsDrawnOrWatched)
{
    Call_VornaEngine_UI_Text_set_text_String(text, S("AB"));
    WillRender();
    EXPECT_EQ(renderers[0]->GetVertexCount(), 0);
    EXPECT_EQ(Statics_VornaEngine_Font()->s_TextureRebuilt, nullptr);
}

// The preferred width is the unwrapped line's, 16 units for "AB"; it does not follow the rectangle's width.
TEST_F(TextTest, ThePreferredWidthIsTheLinesWidth)
{
    Call_VornaEngine_UI_Text_set_font_VornaEngine_Font(text, Font_());
    Call_VornaEngine_UI_Text_set_text_String(text, S("AB"));
    EXPECT_NEAR(Call_VornaEngine_UI_Text_get_preferredWidth(text), 16, 1e-4);
    EXPECT_GT(Call_VornaEngine_UI_Text_get_preferredHeight(text), 0);
}
} // namespace ui_text_tests
