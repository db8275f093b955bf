// The raw image: its quad over the rectangle with the UV rectangle, the free strip of an odd pixel size,
// sizing to the texture and what its setters mark dirty.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_raw_image_tests
{
using namespace ui_test;
using RawRef = VornaEngine_UI_RawImage_t;
using RectRef = VornaEngine_RectTransform_t;

class RawImageTest : public UIScriptTest
{
protected:
    void SetUp() override
    {
        UIScriptTest::SetUp();
        canvasRect = &NewRect("canvas");
        AddNative<Canvas>(*canvasRect->GetGameObjectPtr());
        rect = &NewRect("raw", canvasRect);
        renderer = &AddNative<CanvasRenderer>(*rect->GetGameObjectPtr());
        raw = Wrap<RawRef>(AddLibraryScript(*rect->GetGameObjectPtr(), "RawImage"));
        VornaEngine_Vector2_t size{100, 50};
        Call_VornaEngine_RectTransform_INTERNAL_set_sizeDelta_VornaEngine_Vector2Ref(Wrap<RectRef>(rect), &size);
    }
    void Show(Texture2D* texture) { Call_VornaEngine_UI_RawImage_set_texture_VornaEngine_Texture(raw, Wrap<VornaEngine_Texture_t>(texture)); }
    void ExpectQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
    {
        ASSERT_EQ(renderer->GetVertexCount(), 4);
        const UIVertex* v = renderer->GetVertices();
        const float expected[4][4] = {{x0, y0, u0, v0}, {x0, y1, u0, v1}, {x1, y1, u1, v1}, {x1, y0, u1, v0}};
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(v[i].position.x, expected[i][0], 1e-4) << i;
            EXPECT_NEAR(v[i].position.y, expected[i][1], 1e-4) << i;
            EXPECT_EQ(v[i].uv0.x, expected[i][2]) << i;
            EXPECT_EQ(v[i].uv0.y, expected[i][3]) << i;
        }
    }

    RectTransform* canvasRect = nullptr;
    RectTransform* rect = nullptr;
    CanvasRenderer* renderer = nullptr;
    RawRef* raw = nullptr;
};

// An even texture fills the 100 x 50 rectangle about its centre.
TEST_F(RawImageTest, AnEvenTextureFillsTheRectangle)
{
    Show(NewTexture(64, 32));
    WillRender();
    ExpectQuad(-50, -25, 50, 25, 0, 0, 1, 1);
}

// 255 pixels wide: the quad spans 255/256 of the width from the left edge, -50 to -50 + 100 * 255/256.
TEST_F(RawImageTest, AnOddWidthLeavesAStripOnTheRight)
{
    Show(NewTexture(255, 32));
    WillRender();
    ExpectQuad(-50, -25, -50 + 100.0f * 255.0f / 256.0f, 25, 0, 0, 1, 1);
}

// The right half of a 100-pixel-wide texture is 50 pixels (even): the whole width, UV 0.5 to 1.
TEST_F(RawImageTest, TheUVRectangleChoosesThePartShown)
{
    Show(NewTexture(100, 32));
    Call_VornaEngine_UI_RawImage_set_uvRect_VornaEngine_Rect(raw, VornaEngine_Rect_t{0.5f, 0, 0.5f, 1});
    WillRender();
    ExpectQuad(-50, -25, 50, 25, 0.5f, 0, 1, 1);
}

TEST_F(RawImageTest, AShownPartOfNoPixelsDrawsNothing)
{
    Show(NewTexture(100, 32));
    Call_VornaEngine_UI_RawImage_set_uvRect_VornaEngine_Rect(raw, VornaEngine_Rect_t{0.5f, 0, 0, 1});
    WillRender();
    EXPECT_EQ(renderer->GetVertexCount(), 0);
}

// 256 x 128: both anchors at the old minimum (0.5, 0.5 by default) and a 256 x 128 rectangle.
TEST_F(RawImageTest, ResizingToNativeTakesTheTexturesPixelSize)
{
    VornaEngine_Vector2_t low{0.25f, 0.25f}, high{0.75f, 0.75f};
    Call_VornaEngine_RectTransform_set_anchorMin_VornaEngine_Vector2(Wrap<RectRef>(rect), low);
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(Wrap<RectRef>(rect), high);
    Show(NewTexture(256, 128));
    CallVirtual_VornaEngine_UI_Graphic_ResizeToNative(raw);
    const VornaEngine_Vector2_t max = Call_VornaEngine_RectTransform_get_anchorMax(Wrap<RectRef>(rect));
    EXPECT_EQ(max.x, 0.25f);
    EXPECT_EQ(max.y, 0.25f);
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(Wrap<RectRef>(rect));
    EXPECT_EQ(r.m_Width, 256);
    EXPECT_EQ(r.m_Height, 128);
}

TEST_F(RawImageTest, ANewUVRectangleRebuildsOnlyTheVerticesAndANewTextureBoth)
{
    Texture2D* texture = NewTexture(64, 32);
    Show(texture);
    WillRender();
    Call_VornaEngine_UI_RawImage_set_uvRect_VornaEngine_Rect(raw, VornaEngine_Rect_t{0, 0, 1, 1});
    EXPECT_FALSE(raw->m_VerticesDirty);
    Call_VornaEngine_UI_RawImage_set_uvRect_VornaEngine_Rect(raw, VornaEngine_Rect_t{0, 0, 0.5f, 1});
    EXPECT_TRUE(raw->m_VerticesDirty);
    EXPECT_FALSE(raw->m_MaterialDirty);
    WillRender();
    Show(texture);
    EXPECT_FALSE(raw->m_VerticesDirty);
    Show(NewTexture(32, 32));
    EXPECT_TRUE(raw->m_VerticesDirty);
    EXPECT_TRUE(raw->m_MaterialDirty);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Graphic_get_mainTexture(raw), raw->m_Texture);
    // Without a texture the graphic's white texture stands in.
    Call_VornaEngine_UI_RawImage_set_texture_VornaEngine_Texture(raw, nullptr);
    EXPECT_EQ(CallVirtual_VornaEngine_UI_Graphic_get_mainTexture(raw),
              reinterpret_cast<VornaEngine_Texture_t*>(Statics_VornaEngine_UI_Graphic()->s_WhiteTexture));
}
} // namespace ui_raw_image_tests
