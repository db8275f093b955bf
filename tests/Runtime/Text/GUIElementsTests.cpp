// The legacy GUI elements: a GUI texture's screen rectangle and the GUI layer's hit test over the element
// registry (z order, layers, edges, enabling and destruction); GUI texts: the screen rectangle of the text
// block by a table (anchors, pixel correction, pixel offset, Transform scale), the font and material they
// fall back to, the hit test over texts and textures together by a table, and the stored fields of both
// element kinds.
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "Runtime/Serialize/TypeTree.h"

#include "tests/Runtime/Text/TextSceneTestSupport.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// A full-screen camera with a GUI layer over the 200 x 100 window.
class GUILayerTest : public TextSceneTest
{
protected:
    void SetUp() override
    {
        TextSceneTest::SetUp();
        GameObject* go = MakeObject(Vector3f(0, 0, 0));
        m_Camera = Add<Camera>(*go);
        m_Layer = Add<GUILayer>(*go);
    }

    // A GUI texture centred at the viewport position with the size in viewport fractions.
    GUITexture* MakeTexture(const Vector3f& position, float width, float height, uint32_t layer = 0)
    {
        return Add<GUITexture>(*MakeObject(position, Vector3f(width, height, 1), layer));
    }

    // A GUI text of the static font with the test's material.
    GUIText* MakeText(const char* text, const Vector3f& position, int16_t anchor = 0, bool pixelCorrect = true,
                      const Vector3f& scale = Vector3f(1, 1, 1))
    {
        GUIText* element = Add<GUIText>(*MakeObject(position, scale));
        element->m_Text = text;
        element->m_Anchor = anchor;
        element->m_PixelCorrect = pixelCorrect;
        element->SetFont(m_Font);
        element->SetMaterial(m_Material);
        return element;
    }

    Camera* m_Camera = nullptr;
    GUILayer* m_Layer = nullptr;
};

Font* NoDefaultFont() { return nullptr; }

TEST_F(GUILayerTest, TextureRectFollowsPositionScaleAndInset)
{
    GUITexture* full = MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    // Scale (1, 1) at the middle fills the camera rectangle's size; its own x and y are not added.
    EXPECT_EQ(full->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 200, 100));
    EXPECT_EQ(full->GetScreenRect(Rectf(30, 40, 200, 100)), Rectf(0, 0, 200, 100));
    GUITexture* inset = MakeTexture(Vector3f(0.25f, 0.5f, 0), 0, 0);
    inset->SetPixelInset(Rectf(-16, -8, 32, 16));
    EXPECT_EQ(inset->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(34, 42, 32, 16));
}

TEST_F(GUILayerTest, LargerZWinsAndEqualZKeepsTheFirst)
{
    GUITexture* back = MakeTexture(Vector3f(0.5f, 0.5f, 1), 0.5f, 0.5f);
    GUITexture* front = MakeTexture(Vector3f(0.5f, 0.5f, 2), 0.5f, 0.5f);
    GUITexture* tie = MakeTexture(Vector3f(0.5f, 0.5f, 2), 0.5f, 0.5f);
    // Of the two at z 2 the first in registry order (ascending instance id) wins.
    GUITexture* first = front->GetInstanceID() < tie->GetInstanceID() ? front : tie;
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), first);
    tie->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), front);
    front->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), back);
    // Outside all of them (they span x 50..150, y 25..75).
    EXPECT_EQ(m_Layer->HitTest(Vector3f(20, 50, 0)), nullptr);
}

TEST_F(GUILayerTest, RightAndTopEdgesDoNotHit)
{
    GUITexture* texture = MakeTexture(Vector3f(0.5f, 0.5f, 0), 0.5f, 0.5f); // x 50..150, y 25..75
    struct Case
    {
        Vector3f point;
        bool hit;
    };
    const Case cases[] = {
        {Vector3f(50, 25, 0), true},                                       // lower-left corner is inside
        {Vector3f(149.5f, 74.5f, 0), true}, {Vector3f(150, 50, 0), false}, // right edge
        {Vector3f(100, 75, 0), false},                                     // top edge
        {Vector3f(49.5f, 50, 0), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Layer->HitTest(c.point), c.hit ? texture : nullptr) << c.point.x << ", " << c.point.y;
}

TEST_F(GUILayerTest, LayersTheCameraDoesNotRenderAndLayerTwoAreNeverHit)
{
    GUITexture* unrendered = MakeTexture(Vector3f(0.5f, 0.5f, 3), 1, 1, 8);
    GUITexture* ignored = MakeTexture(Vector3f(0.5f, 0.5f, 2), 1, 1, 2);
    GUITexture* plain = MakeTexture(Vector3f(0.5f, 0.5f, 1), 1, 1, 0);
    m_Camera->SetCullingMask(~(1u << 8));
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), plain);
    m_Camera->SetCullingMask(0xFFFFFFFFu);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), unrendered);
    (void)ignored;
    unrendered->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), plain); // layer 2 even with every layer rendered
}

TEST_F(GUILayerTest, OutsideTheCameraViewportNothingIsHit)
{
    MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    m_Camera->SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1)); // the left half, x 0..100
    EXPECT_EQ(m_Layer->HitTest(Vector3f(150, 50, 0)), nullptr);
    // Inside, the viewport fraction is scaled by the window size while the element's rectangle uses the
    // camera rectangle (x 0..100): screen x 25 is 0.25 of the viewport, point x 50, a hit; screen x 50 is
    // point x 100, on the element's right edge.
    EXPECT_NE(m_Layer->HitTest(Vector3f(25, 50, 0)), nullptr);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(50, 50, 0)), nullptr);
}

TEST_F(GUILayerTest, DisabledElementsLeaveTheRegistryAndDestroyedOnesAreSkipped)
{
    GUITexture* texture = MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    GUITexture* other = MakeTexture(Vector3f(0.5f, 0.5f, 1), 1, 1);
    ApplyPendingGUIElementChanges();
    EXPECT_EQ(GetRegisteredGUIElements().size(), 2u);
    other->SetEnabled(false);
    ApplyPendingGUIElementChanges();
    EXPECT_EQ(GetRegisteredGUIElements(), (std::set<int32_t>{texture->GetInstanceID()}));
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), texture);
    // Enabled again, then disabled before any hit test: the changes apply in order and leave it out.
    other->SetEnabled(true);
    other->SetEnabled(false);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), texture);
    // Deleted without leaving the registry: its id no longer resolves and is skipped.
    GUIText* text = Add<GUIText>(*MakeObject(Vector3f(0.5f, 0.5f, 5), Vector3f(1, 1, 1)));
    ApplyPendingGUIElementChanges();
    const int32_t textID = text->GetInstanceID();
    DestroyObjectImmediate(text->GetGameObjectPtr(), true);
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), texture);
    EXPECT_EQ(GetRegisteredGUIElements().count(textID), 0u);
}

TEST_F(GUILayerTest, AnEmptyTextHasNoScreenRectAndIsNeverHit)
{
    GUIText* text = Add<GUIText>(*MakeObject(Vector3f(0.5f, 0.5f, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(text->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 0, 0));
    EXPECT_EQ(m_Layer->HitTest(Vector3f(100, 50, 0)), nullptr);
}

TEST_F(GUILayerTest, LayerWithoutACameraHitsNothing)
{
    MakeTexture(Vector3f(0.5f, 0.5f, 0), 1, 1);
    GUILayer* lonely = Add<GUILayer>(*MakeObject(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    EXPECT_EQ(lonely->HitTest(Vector3f(100, 50, 0)), nullptr);
}
}

// "AB" is 16 x 12 pixels; the window is 200 x 100. Pixel correct: the corner floor(W p.x + offset.x + 0.5)
// plus the anchor's column (0, -w/2, -w), and the row (0, h/2, h) above floor(H p.y + offset.y + 0.5), the
// block hanging below. Otherwise kx = sx 0.1 0.05 and ky = -sy 0.1 0.05 of the window.
TEST_F(GUILayerTest, ScreenRectanglesFollowAnchorPixelCorrectionAndScale)
{
    struct Case
    {
        Vector3f position;
        int16_t anchor;
        bool pixelCorrect;
        Vector2f pixelOffset;
        Vector3f scale;
        Rectf expected;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0}, 0, true, {0, 0}, {1, 1, 1}, {100, 38, 16, 12}},
        {{0.5f, 0.5f, 0}, 4, true, {0, 0}, {1, 1, 1}, {92, 44, 16, 12}},
        {{0.5f, 0.5f, 0}, 8, true, {0, 0}, {1, 1, 1}, {84, 50, 16, 12}},
        {{0.5f, 0.5f, 0}, 2, true, {0, 0}, {1, 1, 1}, {84, 38, 16, 12}},
        {{0.5f, 0.5f, 0}, 0, true, {3.4f, -2.6f}, {1, 1, 1}, {103, 35, 16, 12}},
        // Whole pixels whatever the position: 100.6 + 0.5 and 50.3 + 0.5 floor to 101 and 50.
        {{0.503f, 0.503f, 0}, 0, true, {0, 0}, {1, 1, 1}, {101, 38, 16, 12}},
        {{0.5f, 0.5f, 0}, 0, false, {0, 0}, {1, 1, 1}, {100, 44, 16, 6}},
        {{0.5f, 0.5f, 0}, 0, false, {0, 0}, {2, 1, 1}, {100, 44, 32, 6}},
        // Anchor 4 unsnapped: o = (-8, 6); x = (0.5 - 8 kx) 200, y = (0.5 + 6 0.005) 100 moved down by 6.
        {{0.5f, 0.5f, 0}, 4, false, {0, 0}, {1, 1, 1}, {92, 47, 16, 6}},
    };
    for (const Case& c : cases)
    {
        GUIText* text = MakeText("AB", c.position, c.anchor, c.pixelCorrect, c.scale);
        text->m_PixelOffset = c.pixelOffset;
        const Rectf rect = text->GetScreenRect(Rectf(0, 0, 200, 100));
        EXPECT_NEAR(rect.x, c.expected.x, 1e-3f) << c.anchor << " " << c.pixelCorrect;
        EXPECT_NEAR(rect.y, c.expected.y, 1e-3f) << c.anchor << " " << c.pixelCorrect;
        EXPECT_NEAR(rect.width, c.expected.width, 1e-3f) << c.anchor << " " << c.pixelCorrect;
        EXPECT_NEAR(rect.height, c.expected.height, 1e-3f) << c.anchor << " " << c.pixelCorrect;
    }
    EXPECT_EQ(MakeText("", Vector3f(0.5f, 0.5f, 0))->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 0, 0));
}

TEST_F(GUILayerTest, MissingFontAndMaterialComeFromTheDefaultFontOrGiveNothing)
{
    GUIText* text = MakeText("AB", Vector3f(0.5f, 0.5f, 0));
    text->SetMaterial(nullptr);
    // The font's own default material serves when the text has none.
    m_Font->m_DefaultMaterial.SetInstanceID(m_Material->GetInstanceID());
    Font* font = nullptr;
    Material* material = nullptr;
    EXPECT_TRUE(text->GetFontAndMaterial(font, material));
    EXPECT_EQ(font, m_Font);
    EXPECT_EQ(material, m_Material);

    // Neither font nor material, and no default font: a message and an empty rectangle.
    m_Font->m_DefaultMaterial.SetInstanceID(0);
    text->SetFont(nullptr);
    SetDefaultFontProvider(&NoDefaultFont);
    {
        LogCapture log;
        EXPECT_FALSE(text->GetFontAndMaterial(font, material));
        EXPECT_TRUE(log.Contains("Couldn't load default font!"));
        EXPECT_EQ(text->GetScreenRect(Rectf(0, 0, 200, 100)), Rectf(0, 0, 0, 0));
    }
    // A default font without a material: the other message.
    static Font* sDefault = nullptr;
    sDefault = m_Font;
    SetDefaultFontProvider([] { return sDefault; });
    {
        LogCapture log;
        EXPECT_FALSE(text->GetFontAndMaterial(font, material));
        EXPECT_TRUE(log.Contains("Couldn't load default font material!"));
    }
    // With the default font's material, both missing parts come from it.
    m_Font->m_DefaultMaterial.SetInstanceID(m_Material->GetInstanceID());
    EXPECT_TRUE(text->GetFontAndMaterial(font, material));
    EXPECT_EQ(font, m_Font);
    EXPECT_EQ(material, m_Material);
}

// Textures and a text in one registry, by a table of screen points: the largest z wins where they overlap,
// left and bottom edges hit, right and top edges do not, layer 2 never hits.
TEST_F(GUILayerTest, TheLayerHitsTextsAndTexturesByZAndEdges)
{
    auto texture = [&](const Vector3f& position, float size, uint32_t layer = 0)
    {
        GUITexture* element = Add<GUITexture>(*MakeObject(position, Vector3f(size, size, 1), layer));
        return element;
    };
    GUIElement* wide = texture(Vector3f(0.5f, 0.5f, 0), 0.5f);   // x 50..150, y 25..75
    GUIElement* small = texture(Vector3f(0.5f, 0.5f, 1), 0.1f);  // x 90..110, y 45..55
    GUIElement* text = MakeText("AB", Vector3f(0.1f, 0.9f, 2)); // x 20..36, y 78..90
    texture(Vector3f(0.9f, 0.1f, 5), 0.2f, 2);                   // x 160..200, y 0..20, layer 2
    texture(Vector3f(0.1f, 0.85f, 1), 0.05f);                    // x 15..25, y 82.5..87.5, under the text
    struct Case
    {
        Vector3f point;
        GUIElement* expected;
    };
    const Case cases[] = {
        {{100, 50, 0}, small}, {{90, 45, 0}, small},  {{110, 50, 0}, wide},   {{100, 55, 0}, wide},
        {{60, 30, 0}, wide},   {{150, 50, 0}, nullptr}, {{20, 78, 0}, text},  {{22, 85, 0}, text},
        {{35.5f, 89.5f, 0}, text}, {{36, 80, 0}, nullptr}, {{30, 90, 0}, nullptr}, {{170, 10, 0}, nullptr},
        {{10, 10, 0}, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Layer->HitTest(c.point), c.expected) << c.point.x << ", " << c.point.y;
}

TEST_F(GUILayerTest, StoredFieldsAreListedInOrderAndReadBack)
{
    struct Field
    {
        const char* name;
        const char* type;
    };
    const Field textFields[] = {{"m_Text", "string"},       {"m_Anchor", "SInt16"},       {"m_Alignment", "SInt16"},
                                {"m_PixelOffset", "Vector2f"}, {"m_LineSpacing", "float"}, {"m_TabSize", "float"},
                                {"m_Font", "PPtr<Font>"},   {"m_Material", "PPtr<Material>"}, {"m_FontSize", "int"},
                                {"m_FontStyle", "int"},     {"m_Color", "ColorRGBA"},     {"m_PixelCorrect", "bool"},
                                {"m_RichText", "bool"}};
    const Field textureFields[] = {{"m_Texture", "PPtr<Texture>"}, {"m_Color", "ColorRGBA"},
                                   {"m_PixelInset", "Rectf"},      {"m_LeftBorder", "int"},
                                   {"m_RightBorder", "int"},       {"m_TopBorder", "int"},
                                   {"m_BottomBorder", "int"}};
    const auto expectFields = [](Object& object, const Field* fields, size_t count)
    {
        TypeTree root;
        GenerateTypeTree(object, root);
        // After the Behaviour's own fields (game object, enabled flag).
        ASSERT_GE(root.m_Children.size(), count);
        auto child = std::prev(root.m_Children.end(), std::ptrdiff_t(count));
        for (size_t k = 0; k < count; ++k, ++child)
        {
            EXPECT_EQ(child->m_Name, fields[k].name);
            EXPECT_EQ(child->m_Type, fields[k].type) << fields[k].name;
        }
    };
    GUIText* text = MakeText("AB", Vector3f(0.5f, 0.5f, 0), 5);
    expectFields(*text, textFields, std::size(textFields));
    GUITexture* texture = Add<GUITexture>(*MakeObject(Vector3f(0.5f, 0.5f, 0)));
    expectFields(*texture, textureFields, std::size(textureFields));

    text->m_PixelOffset = Vector2f(2.5f, -1.0f);
    text->m_Color = ColorRGBA32(1, 2, 3, 4);
    text->m_PixelCorrect = false;
    // Read into elements of no game object; the stored owner reference is dropped again.
    GUIText* copy = Make<GUIText>();
    ReadObjectBytes(*copy, WriteObjectBytes(*text));
    copy->SetGameObjectInternal(nullptr);
    EXPECT_EQ(copy->m_Text, "AB");
    EXPECT_EQ(copy->m_Anchor, 5);
    EXPECT_EQ(copy->m_PixelOffset.x, 2.5f);
    EXPECT_EQ(copy->m_PixelOffset.y, -1.0f);
    EXPECT_EQ(copy->m_Color, ColorRGBA32(1, 2, 3, 4));
    EXPECT_FALSE(copy->m_PixelCorrect);
    EXPECT_EQ(copy->GetFont(), m_Font);
    EXPECT_EQ(copy->GetMaterial(), m_Material);

    texture->SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    texture->SetPixelInset(Rectf(1, 2, 3, 4));
    texture->m_TopBorder = 7;
    GUITexture* textureCopy = Make<GUITexture>();
    ReadObjectBytes(*textureCopy, WriteObjectBytes(*texture));
    textureCopy->SetGameObjectInternal(nullptr);
    EXPECT_EQ(textureCopy->GetColor(), ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(textureCopy->GetPixelInset(), Rectf(1, 2, 3, 4));
    EXPECT_EQ(textureCopy->m_TopBorder, 7);
}
