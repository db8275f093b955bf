// The image: the vertices of its stretched, sliced, tiled and filled geometry against values worked out by
// hand, its settings' repairs, its natural size and sizing to the sprite.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_image_tests
{
using namespace ui_test;
using ImageRef = VornaEngine_UI_Image_t;
using RectRef = VornaEngine_RectTransform_t;

class ImageTest : public UIScriptTest
{
protected:
    void SetUp() override
    {
        UIScriptTest::SetUp();
        canvasRect = &NewRect("canvas");
        AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
        rect = &NewRect("image", canvasRect);
        renderer = &AddNative<CanvasRenderer>(*rect->GetGameObjectPtr());
        image = Wrap<ImageRef>(AddLibraryScript(*rect->GetGameObjectPtr(), "Image"));
        SetSize(100, 50);
    }
    void SetSize(float w, float h)
    {
        VornaEngine_Vector2_t size{w, h};
        Call_VornaEngine_RectTransform_INTERNAL_set_sizeDelta_VornaEngine_Vector2Ref(Wrap<RectRef>(rect), &size);
    }
    // A sprite over the texture's rectangle (x, y from the bottom, pixels) with a border (left, bottom,
    // right, top) and pixels per unit.
    VornaEngine_Sprite_t* NewSprite(Texture2D* texture, float x, float y, float w, float h, Vector4f border = Vector4f(0, 0, 0, 0),
                                    float pixelsPerUnit = 100)
    {
        auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        sprite->Reset();
        sprite->m_Rect = Rectf(x, y, w, h);
        sprite->m_Border = border;
        sprite->m_PixelsToUnits = pixelsPerUnit;
        sprite->m_RD.texture = PPtr<Texture2D>(texture);
        sprite->m_RD.textureRect = Rectf(x, y, w, h);
        sprite->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        owned.push_back(sprite);
        return Wrap<VornaEngine_Sprite_t>(sprite);
    }
    void Show(VornaEngine_Sprite_t* sprite, int type)
    {
        Call_VornaEngine_UI_Image_set_sprite_VornaEngine_Sprite(image, sprite);
        Call_VornaEngine_UI_Image_set_type_VornaEngine_UI_ImageType(image, type);
    }
    void Fill(int method, int origin, float amount, bool clockwise = true)
    {
        Call_VornaEngine_UI_Image_set_type_VornaEngine_UI_ImageType(image, 3);
        Call_VornaEngine_UI_Image_set_fillMethod_VornaEngine_UI_FillMethod(image, method);
        Call_VornaEngine_UI_Image_set_fillOrigin_Int32(image, origin);
        Call_VornaEngine_UI_Image_set_fillAmount_Single(image, amount);
        Call_VornaEngine_UI_Image_set_fillClockwise_Boolean(image, clockwise);
    }
    struct Corner
    {
        float x, y, u, v;
    };
    // The four vertices of quad q: bottom-left, top-left, top-right, bottom-right.
    void ExpectQuad(int q, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
    {
        ExpectCorners(q, {Corner{x0, y0, u0, v0}, Corner{x0, y1, u0, v1}, Corner{x1, y1, u1, v1}, Corner{x1, y0, u1, v0}});
    }
    void ExpectCorners(int q, std::initializer_list<Corner> corners)
    {
        ASSERT_GE(renderer->GetVertexCount(), q * 4 + 4);
        const UIVertex* v = renderer->GetVertices() + q * 4;
        int i = 0;
        for (const Corner& c : corners)
        {
            EXPECT_NEAR(v[i].position.x, c.x, 1e-3) << "quad " << q << " corner " << i;
            EXPECT_NEAR(v[i].position.y, c.y, 1e-3) << "quad " << q << " corner " << i;
            EXPECT_NEAR(v[i].uv0.x, c.u, 1e-5) << "quad " << q << " corner " << i;
            EXPECT_NEAR(v[i].uv0.y, c.v, 1e-5) << "quad " << q << " corner " << i;
            ++i;
        }
    }

    RectTransform* canvasRect = nullptr;
    RectTransform* rect = nullptr;
    CanvasRenderer* renderer = nullptr;
    ImageRef* image = nullptr;
};

// A 32 x 32 sprite in the lower-left quarter of a 64 x 64 texture over a 100 x 50 rectangle about its
// centre: one quad from (-50, -25) to (50, 25) with the quarter's UV.
TEST_F(ImageTest, ASimpleImageStretchesTheSpriteOverTheRectangle)
{
    Show(NewSprite(NewTexture(64, 64), 0, 0, 32, 32), 0);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuad(0, -50, -25, 50, 25, 0, 0, 0.5f, 0.5f);
}

// Keeping the square sprite's aspect in the 2:1 rectangle: 50 wide, centred by the pivot 0.5.
TEST_F(ImageTest, PreservingTheAspectShrinksTheQuadAboutThePivot)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 0);
    Call_VornaEngine_UI_Image_set_preserveAspect_Boolean(image, true);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuad(0, -25, -25, 25, 25, 0, 0, 1, 1);
}

// Border 8 on each side, 100 pixels per unit like the canvas: lines at x -50, -42, 42, 50 and y -25, -17,
// 17, 25; UV lines 0, 8/32, 24/32, 1. Quads go column by column, each column bottom to top.
TEST_F(ImageTest, ASlicedImageHasNineQuadsOnTheBorderLines)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32, Vector4f(8, 8, 8, 8)), 1);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 36);
    const float x[4] = {-50, -42, 42, 50}, y[4] = {-25, -17, 17, 25}, uv[4] = {0, 0.25f, 0.75f, 1};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            ExpectQuad(c * 3 + r, x[c], y[r], x[c + 1], y[r + 1], uv[c], uv[r], uv[c + 1], uv[r + 1]);
}

// A rectangle 10 wide cannot hold borders of 8 + 8: both shrink by 10/16 to 5, so the middle column is
// empty; without the centre 8 quads remain.
TEST_F(ImageTest, BordersWiderThanTheRectangleShrinkInProportion)
{
    SetSize(10, 50);
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32, Vector4f(8, 8, 8, 8)), 1);
    Call_VornaEngine_UI_Image_set_fillCenter_Boolean(image, false);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 32);
    ExpectQuad(0, -5, -25, 0, -17, 0, 0, 0.25f, 0.25f);
    ExpectQuad(1, -5, -17, 0, 17, 0, 0.25f, 0.25f, 0.75f);
    // The skipped centre: the next quad is the middle column's top one.
    ExpectQuad(4, 0, 17, 0, 25, 0.25f, 0.75f, 0.75f, 1);
    ExpectQuad(7, 0, 17, 5, 25, 0.75f, 0.75f, 1, 1);
}

// An 80 x 32 rectangle of 32 x 32 tiles without border: two whole tiles and half of a third, whose UV
// stops at half the sprite.
TEST_F(ImageTest, ATiledImageCutsTheLastTileAtTheEdge)
{
    SetSize(80, 32);
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 2);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 12);
    ExpectQuad(0, -40, -16, -8, 16, 0, 0, 1, 1);
    ExpectQuad(1, -8, -16, 24, 16, 0, 0, 1, 1);
    ExpectQuad(2, 24, -16, 40, 16, 0, 0, 0.5f, 1);
}

// Border 4 of a 16 x 16 sprite: the 8 x 8 inner tiles fill 24 x 24 inside a 32 x 32 rectangle (three per
// row), then the edges' tiles (left and right per row, bottom and top per column) and the four corners.
TEST_F(ImageTest, ATiledImageWithABorderTilesItsEdgesAndKeepsItsCorners)
{
    SetSize(32, 32);
    Show(NewSprite(NewTexture(16, 16), 0, 0, 16, 16, Vector4f(4, 4, 4, 4)), 2);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), (9 + 3 * 2 + 3 * 2 + 4) * 4);
    ExpectQuad(0, -12, -12, -4, -4, 0.25f, 0.25f, 0.75f, 0.75f);
    ExpectQuad(8, 4, 4, 12, 12, 0.25f, 0.25f, 0.75f, 0.75f);
    ExpectQuad(9, -16, -12, -12, -4, 0, 0.25f, 0.25f, 0.75f);   // left edge, first row
    ExpectQuad(10, 12, -12, 16, -4, 0.75f, 0.25f, 1, 0.75f);    // right edge, first row
    ExpectQuad(15, -12, -16, -4, -12, 0.25f, 0, 0.75f, 0.25f);  // bottom edge, first column
    ExpectQuad(16, -12, 12, -4, 16, 0.25f, 0.75f, 0.75f, 1);    // top edge, first column
    ExpectQuad(21, -16, -16, -12, -12, 0, 0, 0.25f, 0.25f);
    ExpectQuad(22, 12, -16, 16, -12, 0.75f, 0, 1, 0.25f);
    ExpectQuad(23, -16, 12, -12, 16, 0, 0.75f, 0.25f, 1);
    ExpectQuad(24, 12, 12, 16, 16, 0.75f, 0.75f, 1, 1);
}

// Filled from the right by half: x from 0 to 50, UV from 0.5 to 1. Upward by a quarter: y -25 to -12.5.
TEST_F(ImageTest, AxisFillsKeepTheirShareFromTheOrigin)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 3);
    Fill(0, 1, 0.5f);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuad(0, 0, -25, 50, 25, 0.5f, 0, 1, 1);
    Fill(1, 0, 0.25f);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuad(0, -50, -25, 50, -12.5f, 0, 0, 1, 0.25f);
}

TEST_F(ImageTest, AnAmountBelowAThousandthDrawsNothing)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 3);
    Fill(4, 0, 0.0005f);
    WillRender();
    EXPECT_EQ(renderer->GetVertexCount(), 0);
}

// About the bottom-left corner, clockwise from the left edge by a quarter of 90 degrees: the cut is at
// tan(22.5 degrees) = 0.41421 of the width along the top edge; the bottom-right corner folds onto it.
TEST_F(ImageTest, ARadialQuarterFillCutsTheQuadAtTheAnglesTangent)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 3);
    Fill(2, 0, 0.25f);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    const float t = 0.41421356f, x = -50 + 100 * t;
    ExpectCorners(0, {Corner{-50, -25, 0, 0}, Corner{-50, 25, 0, 1}, Corner{x, 25, t, 1}, Corner{x, 25, t, 1}});
}

// Counter-clockwise the same quarter starts from the bottom edge: the cut is at tan(22.5) of the height
// along the right edge.
TEST_F(ImageTest, ACounterClockwiseRadialFillStartsFromTheOtherEdge)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 3);
    Fill(2, 0, 0.25f, false);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    const float t = 0.41421356f, y = -25 + 50 * t;
    ExpectCorners(0, {Corner{-50, -25, 0, 0}, Corner{50, y, 1, t}, Corner{50, y, 1, t}, Corner{50, -25, 1, 0}});
}

// Around the centre from the bottom, clockwise, a quarter: only the lower-left quadrant, whole.
TEST_F(ImageTest, ARadialWholeTurnFillsQuadrantByQuadrant)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 3);
    Fill(4, 0, 0.25f);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuad(0, -50, -25, 0, 0, 0, 0, 0.5f, 0.5f);
    // Three eighths: the lower-left quadrant and half of the upper-left one, cut on its diagonal.
    Fill(4, 0, 0.375f);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 8);
    ExpectQuad(0, -50, -25, 0, 0, 0, 0, 0.5f, 0.5f);
}

// Half a turn about the bottom edge's middle, clockwise, at a half: the left half, whole.
TEST_F(ImageTest, ARadialHalfTurnFillsItsHalves)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 32), 3);
    Fill(3, 0, 0.5f);
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuad(0, -50, -25, 0, 25, 0, 0, 0.5f, 1);
}

TEST_F(ImageTest, SettingsAreClampedAndAMethodChangeResetsTheOrigin)
{
    Call_VornaEngine_UI_Image_set_fillAmount_Single(image, 2);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_fillAmount(image), 1);
    Call_VornaEngine_UI_Image_set_fillMethod_VornaEngine_UI_FillMethod(image, 4);
    Call_VornaEngine_UI_Image_set_fillOrigin_Int32(image, 3);
    Call_VornaEngine_UI_Image_set_fillMethod_VornaEngine_UI_FillMethod(image, 0);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_fillOrigin(image), 0);
    // Stored values out of range are repaired after loading.
    image->m_FillOrigin = 3;
    image->m_FillAmount = -1;
    Call_VornaEngine_UI_Image_OnAfterDeserialize(image);
    EXPECT_EQ(image->m_FillOrigin, 0);
    EXPECT_EQ(image->m_FillAmount, 0);
    image->m_FillMethod = 4;
    image->m_FillOrigin = 3;
    Call_VornaEngine_UI_Image_OnAfterDeserialize(image);
    EXPECT_EQ(image->m_FillOrigin, 3);
}

// A sprite of 200 pixels per unit on a canvas of 100: 2 sprite pixels per canvas unit, so the 32 x 32
// sprite is 16 x 16 natively; sliced, the preferred size is the border's, 8 + 8 over 2.
TEST_F(ImageTest, NaturalSizesFollowTheSpritesPixelsPerUnit)
{
    Show(NewSprite(NewTexture(32, 32), 0, 0, 32, 24, Vector4f(8, 4, 8, 4), 200), 0);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_pixelsPerUnit(image), 2);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_preferredWidth(image), 16);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_preferredHeight(image), 12);
    Call_VornaEngine_UI_Image_set_type_VornaEngine_UI_ImageType(image, 1);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_preferredWidth(image), 8);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_preferredHeight(image), 4);
    EXPECT_EQ(Call_VornaEngine_UI_Image_get_flexibleWidth(image), -1);
    CallVirtual_VornaEngine_UI_Graphic_ResizeToNative(image);
    const VornaEngine_Vector2_t size = Call_VornaEngine_RectTransform_get_sizeDelta(Wrap<RectRef>(rect));
    EXPECT_EQ(size.x, 16);
    EXPECT_EQ(size.y, 12);
}

// Without a sprite the image is the graphic's plain quad with UV over the whole default texture.
TEST_F(ImageTest, WithoutASpriteTheWholeRectangleIsDrawn)
{
    WillRender();
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    ExpectQuad(0, -50, -25, 50, 25, 0, 0, 1, 1);
    EXPECT_FALSE(Call_VornaEngine_UI_Image_get_hasBorder(image));
}
} // namespace ui_image_tests
