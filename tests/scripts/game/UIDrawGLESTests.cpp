// The UI toolkit's draw calls drawn through the OpenGL ES device (llvmpipe where there is no GPU) and read
// back: widgets in a clipping panel are cut where the clip rectangle says, with a hard edge (alpha clip)
// or fading over the feather (soft clip). The panel is scaled so that one panel unit is one pixel of the
// 32 x 32 target, centred on it; every expected pixel is worked out here from the quads' rectangles, the
// clip rectangle and the feather, independently of the toolkit's code.
#include <algorithm>
#include <cmath>
#include <memory>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "UIToolkitFixture.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/ShaderPropertiesEnvironment.h"

namespace
{
using namespace ui_test;
constexpr int kSize = 32;

struct Box
{
    float x0, y0, x1, y1;
    bool Contains(float x, float y) const { return x > x0 && x < x1 && y > y0 && y < y1; }
};

class UIDrawGLES : public UIToolkitTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        std::string error;
        m_Context = GlesContext::Create(GetParam(), nullptr, &error);
        if (m_Context == nullptr)
            GTEST_SKIP() << "no OpenGL ES " << GetParam() << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        ASSERT_TRUE(m_Target.CreateTarget(kSize));
        m_Device = m_Target.StartDevice(kSize, GetParam());
        ASSERT_NE(m_Device, nullptr);
        UIToolkitTest::SetUp();
    }
    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        UIToolkitTest::TearDown();
        Shader::ResetProcessState();
        m_Target.Destroy();
        GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    void RegisterExtraClasses() override
    {
        UIToolkitTest::RegisterExtraClasses();
        RegisterClass_Texture2D();
    }
    // A material on the toolkit's shader with a white 2 x 2 texture (the widgets' colour is their vertices').
    Material* WhiteMaterial()
    {
        Material* material = NewMaterial("Flat");
        auto* texture = New_VornaEngine_Texture2D_Int32_Int32(2, 2);
        const VornaEngine_Color_t white[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
        zentu::vm::ManagedArray* pixels = tween::NewArray(zentu::gen::kType_VornaEngine_Color, 4);
        for (int32_t i = 0; i < 4; ++i)
            tween::At<VornaEngine_Color_t>(pixels, i) = white[i];
        Call_VornaEngine_Texture2D_SetPixels_VornaEngine_ColorArray(texture, pixels);
        Call_VornaEngine_Texture2D_Apply(texture);
        Call_VornaEngine_Material_set_mainTexture_VornaEngine_Texture(Wrap<VornaEngine_Material_t>(material),
                                                                      reinterpret_cast<VornaEngine_Texture_t*>(texture));
        return material;
    }
    // A panel of the clip mode whose units are pixels of the target, its origin at the target's centre.
    PanelRef PixelPanel(int32_t clipMode, V4 clipArea, V2 feather)
    {
        PanelRef panel = NewPanel(nullptr, clipMode, clipArea);
        panel->clipFeatherField = feather;
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(TransformOf(ObjectOf(panel)),
                                                                      V3{2.0f / kSize, 2.0f / kSize, 1.0f});
        return panel;
    }
    // Every draw call of the panel as the renderer draws it: its clip parameters written first, then its
    // mesh with its material's pass at its transform.
    void DrawPanel(PanelRef panel)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        for (int32_t i = 0; i < DrawCallCount(panel); ++i)
        {
            DrawCallRef dc = DrawCallAt(panel, i);
            Call_Game_UIDrawCall_OnWillRenderObject(dc);
            Mesh* mesh = MeshOf(dc);
            Material* material = NativeOf<Material>(dc->instanceMaterialField);
            ASSERT_NE(mesh, nullptr);
            ASSERT_NE(material, nullptr);
            Transform& t = ObjectOf(dc).GetTransform();
            m_Device->SetWorldMatrix(t.GetLocalToWorldMatrix().GetPtr());
            const VertexChannelBindings* channels = material->SetPass(0);
            ASSERT_NE(channels, nullptr);
            VBO* vbo = mesh->GetSharedVBO(channels->sourceMask);
            ASSERT_NE(vbo, nullptr);
            const SubMesh& sub = mesh->GetSubMesh(0);
            vbo->DrawIndexRange(*channels, sub.firstByte, sub.indexCount, uint32_t(sub.topology), sub.firstVertex,
                                sub.vertexCount);
        }
    }
    std::vector<DrawnPixel> ReadTarget()
    {
        uint8_t unused[4];
        m_Device->CaptureScreenshot(0, 0, 1, 1, unused);
        return ReadBoundPixels(kSize, kSize);
    }
    // The pixel's centre in panel units.
    static float Centre(int p) { return float(p) + 0.5f - kSize / 2; }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GlesDrawTarget m_Target;
    GfxDeviceGLES20* m_Device = nullptr;
};

// Two quads (red below, green on top) in a panel clipped to centre (2, -3), size 14 x 10: nothing is
// drawn outside x -5 .. 9, y -8 .. 2; inside, the topmost quad covering the pixel centre shows.
TEST_P(UIDrawGLES, AlphaClipCutsWidgetsAtTheClipRectangle)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(2, V4{2, -3, 14, 10}, V2{0, 0});
    NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0}, 20, 12, Colour{1, 0, 0, 1});
    NewQuad(ObjectOf(panel), material, 2, V3{7, -5, 0}, 6, 8, Colour{0, 1, 0, 1});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawPanel(panel);
    const Box clip{-5, -8, 9, 2}, red{-10, -6, 10, 6}, green{4, -9, 10, -1};
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const float x = Centre(px), y = Centre(py);
                          if (!clip.Contains(x, y))
                              return {0, 0, 0, 255};
                          if (green.Contains(x, y))
                              return {0, 255, 0, 255};
                          if (red.Contains(x, y))
                              return {255, 0, 0, 255};
                          return {0, 0, 0, 255};
                      },
                      1, 1, 3);

    // The clip offset scrolls the rectangle: 6 to the left it covers x -11 .. 3.
    Call_Game_Panel_set_clipOffset_VornaEngine_Vector2(panel, V2{-6, 0});
    Frames(1);
    DrawPanel(panel);
    const Box moved{-11, -8, 3, 2};
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const float x = Centre(px), y = Centre(py);
                          if (moved.Contains(x, y) && red.Contains(x, y))
                              return {255, 0, 0, 255};
                          return {0, 0, 0, 255};
                      },
                      1, 1, 3);
}

// A white quad over the whole target in a panel soft-clipped to centre (0, 0), size 24 x 16, feather
// (4, 2): the alpha is the distance to the nearer side over the feather on each axis (clamped to 0..1),
// the smaller of the two, blended over black.
TEST_P(UIDrawGLES, SoftClipFadesOverTheFeather)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(3, V4{0, 0, 24, 16}, V2{4, 2});
    NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0}, 32, 32, Colour{1, 1, 1, 1});
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawPanel(panel);
    ExpectDrawnPixels(ReadTarget(), kSize, kSize,
                      [&](int px, int py) -> DrawnPixel
                      {
                          const float x = Centre(px), y = Centre(py);
                          const float fx = std::clamp((12.0f - std::fabs(x)) / 4.0f, 0.0f, 1.0f);
                          const float fy = std::clamp((8.0f - std::fabs(y)) / 2.0f, 0.0f, 1.0f);
                          const int v = int(std::lround(std::min(fx, fy) * 255.0f));
                          return {v, v, v, 255};
                      },
                      3, 1, 3);
}

// The soft-clip draw call's material gets the clip rectangle as the main texture's offset and scale,
// and the sharpness as half size over feather (1000 where the feather is 0).
TEST_P(UIDrawGLES, SoftClipParametersFollowTheClipArea)
{
    Material* material = WhiteMaterial();
    PanelRef panel = PixelPanel(3, V4{0, 0, 24, 16}, V2{4, 0});
    NewQuad(ObjectOf(panel), material, 1, V3{0, 0, 0}, 8, 8);
    Frames(2);
    ASSERT_EQ(DrawCallCount(panel), 1);
    DrawCallRef dc = DrawCallAt(panel, 0);
    dc->clipArea = V4{10, 20, 100, 50};
    dc->clipFeather = V2{4, 0};
    Call_Game_UIDrawCall_OnWillRenderObject(dc);
    Material* used = NativeOf<Material>(dc->instanceMaterialField);
    ASSERT_NE(used, nullptr);
    float offset[2], scale[2];
    used->GetTextureOffset(InternShaderPropertyName("_MainTex"), offset);
    used->GetTextureScale(InternShaderPropertyName("_MainTex"), scale);
    EXPECT_FLOAT_EQ(offset[0], -0.1f);
    EXPECT_FLOAT_EQ(offset[1], -0.4f);
    EXPECT_FLOAT_EQ(scale[0], 0.01f);
    EXPECT_FLOAT_EQ(scale[1], 0.02f);
    const ColorRGBAf sharp = used->GetColor(InternShaderPropertyName("_ClipSharpness"));
    EXPECT_FLOAT_EQ(sharp.r, 25.0f);
    EXPECT_FLOAT_EQ(sharp.g, 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(Gles, UIDrawGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

} // namespace

