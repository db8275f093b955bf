// The text mesh component: its mesh placed by anchor and alignment, scaled by the character size and the
// font's pixel scale and flipped to y up; regeneration only on a changed text and on a font rebuild's
// refresh; the hand-over of its mesh to a mesh renderer added later; its stored fields.
#include <gtest/gtest.h>

#include <iterator>

#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Text/TextSceneTestSupport.h"
#include "tests/support/ObjectBytes.h"

namespace
{
class TextMeshTest : public TextSceneTest
{
protected:
    TextMesh* MakeTextMesh(int16_t anchor, int16_t alignment)
    {
        TextMesh* textMesh = Add<TextMesh>(*MakeObject(Vector3f(0, 0, 0)));
        textMesh->m_Font = PPtr<Font>(m_Font);
        textMesh->m_Anchor = anchor;
        textMesh->m_Alignment = alignment;
        return textMesh;
    }
};
} // namespace

// Ten 'A's make a block 100 x 12 pixels; with the font's pixel scale 0.1 it is 10 x 1.2 units, y up.
TEST_F(TextMeshTest, TheMeshIsPlacedByAnchorAndAlignmentInFontUnits)
{
    struct Case
    {
        int16_t anchor, alignment;
        float characterSize, offsetZ;
        float minX, maxX, minY, maxY; // the mesh bounds
    };
    const Case cases[] = {
        {0, 0, 1, 0, 0, 10, -1.2f, 0},     // upper left: the block hangs below the origin
        {4, 1, 1, 0, -5, 5, -0.6f, 0.6f},  // middle centre: centred on the origin
        {8, 2, 1, 0, -10, 0, 0, 1.2f},     // lower right: the block sits left of and above it
        {1, 0, 1, 0, -5, 5, -1.2f, 0},     // upper centre, left aligned: one line, the same place
        {0, 0, 2, 3, 0, 20, -2.4f, 0},     // twice the size, moved along z
    };
    for (const Case& c : cases)
    {
        TextMesh* textMesh = MakeTextMesh(c.anchor, c.alignment);
        textMesh->m_CharacterSize = c.characterSize;
        textMesh->m_OffsetZ = c.offsetZ;
        textMesh->SetText("AAAAAAAAAA");
        const Mesh* mesh = textMesh->GetMesh();
        ASSERT_NE(mesh, nullptr);
        const AABB& bounds = mesh->GetBounds();
        EXPECT_NEAR(bounds.GetMin().x, c.minX, 1e-4f) << c.anchor;
        EXPECT_NEAR(bounds.GetMax().x, c.maxX, 1e-4f) << c.anchor;
        EXPECT_NEAR(bounds.GetMin().y, c.minY, 1e-4f) << c.anchor;
        EXPECT_NEAR(bounds.GetMax().y, c.maxY, 1e-4f) << c.anchor;
        EXPECT_NEAR(bounds.GetCenter().z, c.offsetZ, 1e-4f) << c.anchor;
        // The first glyph's left edge is the block's left edge.
        EXPECT_NEAR(mesh->GetVertices()[0].x, c.minX, 1e-4f) << c.anchor;
        EXPECT_EQ(mesh->GetHideFlags(), TextMesh::kMeshHideFlags);
    }
}

TEST_F(TextMeshTest, OnlyAChangedTextOrARefreshRegenerates)
{
    TextMesh* textMesh = MakeTextMesh(0, 0);
    textMesh->SetText("AB");
    const int32_t built = textMesh->GetRebuildCount();
    textMesh->SetText("AB");
    EXPECT_EQ(textMesh->GetRebuildCount(), built);
    textMesh->SetText("ABA");
    EXPECT_EQ(textMesh->GetRebuildCount(), built + 1);
    EXPECT_NEAR(textMesh->GetMesh()->GetBounds().GetMax().x, 2.6f, 1e-4f);
    // The font's rebuild refreshes every text mesh, which keeps its own geometry after the cache is gone.
    CachedTextMesh::Flush();
    RefreshAllTextMeshes();
    EXPECT_EQ(textMesh->GetRebuildCount(), built + 2);
    EXPECT_NEAR(textMesh->GetMesh()->GetBounds().GetMax().x, 2.6f, 1e-4f);
}

// A font awakened outside loading (mode bit 0 clear) rebuilds every text mesh; one read from a file (bit 0
// set), static, rebuilds none.
TEST_F(TextMeshTest, AFontAwakenedOutsideLoadingRefreshesEveryTextMesh)
{
    TextMesh* first = MakeTextMesh(0, 0);
    TextMesh* second = MakeTextMesh(4, 1);
    first->SetText("AB");
    second->SetText("BA");
    const int32_t firstBuilt = first->GetRebuildCount();
    const int32_t secondBuilt = second->GetRebuildCount();
    ASSERT_FALSE(m_Font->IsDynamic());
    m_Font->AwakeAfterLoad(1);
    EXPECT_EQ(first->GetRebuildCount(), firstBuilt);
    EXPECT_EQ(second->GetRebuildCount(), secondBuilt);
    m_Font->AwakeAfterLoad(0);
    EXPECT_EQ(first->GetRebuildCount(), firstBuilt + 1);
    EXPECT_EQ(second->GetRebuildCount(), secondBuilt + 1);
}

// Old data with a negative pixel scale and no texture of its own: the width of the texture its default
// material shows under "_MainTex" makes the scale (-32 / 128).
TEST_F(TextMeshTest, ALegacyFontWithoutItsOwnTextureTakesItsMaterialsMainTexture)
{
    Texture2D* texture = Make<Texture2D>();
    ASSERT_TRUE(texture->InitTexture(128, 4, kTexFormatAlpha8, 0, 1, 0));
    m_Material->SetTexture(InternShaderPropertyName("_MainTex"), texture);
    Font* font = Make<Font>();
    font->m_DefaultMaterial.SetInstanceID(m_Material->GetInstanceID());
    font->m_PixelScale = -32.0f;
    font->m_CharacterRects = {Glyph('a', 1.0f)};
    font->AwakeAfterLoad(0);
    EXPECT_FLOAT_EQ(font->m_PixelScale, 0.25f);
    EXPECT_FLOAT_EQ(font->m_CharacterRects[0].width, 4.0f);
}

TEST_F(TextMeshTest, ARendererAddedLaterGetsTheMesh)
{
    TextMesh* textMesh = MakeTextMesh(0, 0);
    textMesh->SetText("AB");
    GameObject& go = *textMesh->GetGameObjectPtr();
    MeshFilter* filter = Add<MeshFilter>(go);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->GetSharedMesh().Get(), nullptr) << "no renderer yet: the mesh is built but not handed over";
    ASSERT_NE(Add<MeshRenderer>(go), nullptr);
    EXPECT_EQ(filter->GetSharedMesh().Get(), textMesh->GetMesh());
}

TEST_F(TextMeshTest, StoredFieldsAreListedInOrderAndReadBack)
{
    struct Field
    {
        const char* name;
        const char* type;
    };
    const Field fields[] = {{"m_Text", "string"},        {"m_OffsetZ", "float"},  {"m_CharacterSize", "float"},
                            {"m_LineSpacing", "float"},  {"m_Anchor", "SInt16"},  {"m_Alignment", "SInt16"},
                            {"m_TabSize", "float"},      {"m_FontSize", "int"},   {"m_FontStyle", "int"},
                            {"m_RichText", "bool"},      {"m_Font", "PPtr<Font>"}, {"m_Color", "ColorRGBA"}};
    TextMesh* textMesh = MakeTextMesh(7, 2);
    TypeTree root;
    GenerateTypeTree(*textMesh, root);
    ASSERT_GE(root.m_Children.size(), std::size(fields));
    auto child = std::prev(root.m_Children.end(), std::ptrdiff_t(std::size(fields)));
    for (const Field& field : fields)
    {
        EXPECT_EQ(child->m_Name, field.name);
        EXPECT_EQ(child->m_Type, field.type) << field.name;
        ++child;
    }
    textMesh->m_Text = "BA";
    textMesh->m_CharacterSize = 3;
    textMesh->m_Color = ColorRGBA32(9, 8, 7, 6);
    // Read into a component of no game object; the stored owner reference is dropped again.
    TextMesh* copy = Make<TextMesh>();
    ReadObjectBytes(*copy, WriteObjectBytes(*textMesh));
    copy->SetGameObjectInternal(nullptr);
    EXPECT_EQ(copy->m_Text, "BA");
    EXPECT_EQ(copy->m_Anchor, 7);
    EXPECT_EQ(copy->m_Alignment, 2);
    EXPECT_EQ(copy->m_CharacterSize, 3.0f);
    EXPECT_EQ(copy->m_Color, ColorRGBA32(9, 8, 7, 6));
    EXPECT_EQ(copy->m_Font.Get(), m_Font);
    // Out-of-range settings from a damaged file are clamped after the load.
    copy->m_Anchor = 40;
    copy->m_Alignment = -3;
    copy->CheckConsistency();
    EXPECT_EQ(copy->m_Anchor, 8);
    EXPECT_EQ(copy->m_Alignment, 0);
}
