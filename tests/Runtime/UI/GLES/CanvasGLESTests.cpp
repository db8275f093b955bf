// Overlay canvases drawn by the OpenGL ES device into a 16 x 16 target. The expected pixels come from the
// canvas layout worked by hand (a scale-1 overlay canvas centred on the screen, so canvas point (x, y) is
// screen pixel (x + 8, y + 8)) and the blend equation src x a + dst x (1 - a) over the cleared background.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/CanvasBatching.h"
#include "tests/Runtime/UI/UITestWorld.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/SceneRenderingServices.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"

using namespace ui_test;

namespace
{
constexpr int kSize = 16;
const DrawnPixel kBackground = {64, 64, 64, 255};

std::string ReadShaderText(const char* file)
{
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
    return text;
}

UIVertex Vertex(float x, float y, ColorRGBA32 color)
{
    UIVertex v{};
    v.position = Vector3f(x, y, 0);
    v.normal = Vector3f(0, 0, -1);
    v.color = color;
    v.uv0 = Vector2f(x, y);
    v.tangent = Vector4f(1, 0, 0, -1);
    return v;
}

void SetQuad(CanvasRenderer& renderer, float x0, float y0, float x1, float y1, ColorRGBA32 color)
{
    const UIVertex quad[4] = {Vertex(x0, y0, color), Vertex(x0, y1, color), Vertex(x1, y1, color),
                              Vertex(x1, y0, color)};
    renderer.SetVertices(quad, 4);
}

bool Inside(int x, int y, int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; }

DrawnPixel Blend(const DrawnPixel& src, float alpha, const DrawnPixel& dst)
{
    DrawnPixel out;
    for (int c = 0; c < 3; ++c)
        out[size_t(c)] = int(std::lround(src[size_t(c)] * alpha + dst[size_t(c)] * (1.0f - alpha)));
    out[3] = int(std::lround(255.0f * alpha * alpha + dst[3] * (1.0f - alpha)));
    return out;
}

class CanvasGLES : public GlesDrawTest
{
protected:
    CanvasGLES() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        StartUIWorld(kSize, kSize);
        Shader* shader = Create<Shader>();
        ASSERT_TRUE(shader->SetScript(ReadShaderText("UI-Default.shader")));
        m_Material = Material::CreateMaterial(shader, 0);
        m_White = Create<Texture2D>();
        ASSERT_TRUE(m_White->InitTexture(2, 2, kTexFormatRGBA32, 0u, 1, 0));
        for (int k = 0; k < 16; ++k)
            m_White->GetRawImageData()[k] = 255;
        m_White->GetSettings().m_FilterMode = kTexFilterNearest;
        m_White->ApplySettings();
        m_White->Apply(false, false);
        m_CanvasRect = NewRect();
        m_Canvas = AddTo<Canvas>(m_CanvasRect);
        m_Canvas->SetRenderMode(kRenderModeScreenSpaceOverlay);
        m_Canvas->SetEnabled(false);
        m_Canvas->SetEnabled(true);
    }

    void ReleaseDrawObjects() override
    {
        Shader::ResetProcessState();
        StopUIWorld();
    }

    CanvasRenderer* NewElement(RectTransform* parent)
    {
        auto* renderer = AddTo<CanvasRenderer>(NewRect(parent));
        renderer->SetMaterial(m_Material, m_White);
        return renderer;
    }

    int64_t DrawOverlays()
    {
        const float background[4] = {64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1};
        m_Device->Clear(kGfxClearAll, background, 1.0f, 0);
        const int64_t before = m_Device->GetFrameStats().GetCounters().drawCalls;
        // The frame's canvas steps: layout, then the overlays after the cameras.
        GetCanvasManager()->UpdateCanvasRectTransforms();
        GetCanvasManager()->RenderOverlays();
        return m_Device->GetFrameStats().GetCounters().drawCalls - before;
    }

    Material* m_Material = nullptr;
    Texture2D* m_White = nullptr;
    RectTransform* m_CanvasRect = nullptr;
    Canvas* m_Canvas = nullptr;
};

TEST_P(CanvasGLES, OverlayCanvasDrawsItsElementsInScreenPixels)
{
    // Canvas (-4, -6) to (2, 0) is screen [4, 10) x [2, 8); a second element of the same material apart
    // from it, (2, 2) to (6, 6), is screen [10, 14) x [10, 14): both in one batch, one draw.
    CanvasRenderer* red = NewElement(m_CanvasRect);
    SetQuad(*red, -4, -6, 2, 0, ColorRGBA32(255, 0, 0, 255));
    CanvasRenderer* blue = NewElement(m_CanvasRect);
    SetQuad(*blue, 2, 2, 6, 6, ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(DrawOverlays(), 1);
    EXPECT_EQ(m_Canvas->GetBatchCount(), 1);
    ExpectTarget([&](int x, int y) -> DrawnPixel {
        if (Inside(x, y, 4, 2, 10, 8))
            return {255, 0, 0, 255};
        if (Inside(x, y, 10, 10, 14, 14))
            return {0, 0, 255, 255};
        return kBackground;
    });

    // Moving an element's rectangle transform moves its pixels: 3 pixels right.
    red->GetGameObjectPtr()->GetTransform().SetLocalPosition(Vector3f(3, 0, 0));
    DrawOverlays();
    ExpectTarget([&](int x, int y) -> DrawnPixel {
        if (Inside(x, y, 7, 2, 13, 8))
            return {255, 0, 0, 255};
        if (Inside(x, y, 10, 10, 14, 14))
            return {0, 0, 255, 255};
        return kBackground;
    });
}

TEST_P(CanvasGLES, CanvasGroupAlphaFadesItsSubtree)
{
    CanvasRenderer* red = NewElement(m_CanvasRect);
    SetQuad(*red, -4, -6, 2, 0, ColorRGBA32(255, 0, 0, 255));
    RectTransform* groupRect = NewRect(m_CanvasRect);
    auto* group = AddTo<CanvasGroup>(groupRect);
    group->SetAlpha(0.5f);
    group->SetEnabled(false);
    group->SetEnabled(true);
    CanvasRenderer* green = NewElement(groupRect);
    SetQuad(*green, 0, -2, 6, 4, ColorRGBA32(0, 255, 0, 255));
    // Over the red element, but with the same material and texture: still one batch, drawn in hierarchy order.
    EXPECT_EQ(DrawOverlays(), 1);
    const float a = 128.0f / 255.0f; // alpha 0.5 as a vertex byte
    const DrawnPixel redPixel = {255, 0, 0, 255}, greenPixel = {0, 255, 0, 255};
    ExpectTarget(
        [&](int x, int y) -> DrawnPixel {
            const DrawnPixel below = Inside(x, y, 4, 2, 10, 8) ? redPixel : kBackground;
            return Inside(x, y, 8, 6, 14, 12) ? Blend(greenPixel, a, below) : below;
        },
        2);

    // The group at alpha 0 takes its element out; the rest still draws.
    group->SetAlpha(0.0f);
    group->SendGroupChanged();
    DrawOverlays();
    ExpectTarget([&](int x, int y) -> DrawnPixel { return Inside(x, y, 4, 2, 10, 8) ? redPixel : kBackground; }, 2);

    // A group on the canvas itself fades everything through the canvas's inherited alpha.
    group->SetAlpha(1.0f);
    group->SendGroupChanged();
    auto* canvasGroup = AddTo<CanvasGroup>(m_CanvasRect);
    canvasGroup->SetAlpha(0.0f);
    m_Canvas->GetRenderList().dirty = true;
    EXPECT_EQ(DrawOverlays(), 0);
    ExpectTarget([&](int, int) { return kBackground; });
}

// A mask on an overlay canvas, on a target with a stencil buffer: the mask's push element marks the stencil
// where the mask's quad lies (and draws the quad), its children drawn with a material that passes only where
// the stencil is 1 show inside that quad alone, and the pop element clears the mark, so an element after the
// mask with the same material shows nowhere.
class MaskGLES : public CanvasGLES
{
protected:
    MaskGLES() { m_WithStencil = true; }

    // The canvas material drawn only where the stencil equals 1 (read mask 1, stencil kept).
    Material* MaskedMaterial()
    {
        Material* masked = Material::CreateMaterialCopy(*m_Material, 0);
        masked->SetFloat(InternShaderPropertyName("_Stencil"), 1);
        masked->SetFloat(InternShaderPropertyName("_StencilComp"), 3); // equal
        masked->SetFloat(InternShaderPropertyName("_StencilReadMask"), 1);
        masked->SetFloat(InternShaderPropertyName("_StencilOp"), 0);   // keep
        return masked;
    }
};

TEST_P(MaskGLES, AMaskShowsItsChildrenOnlyInsideItsQuad)
{
    // The mask (-2, -2) to (2, 2) is screen [6, 10) x [6, 10), green; its child (-6, -6) to (0, 6), red, would be
    // [2, 8) x [2, 14) unmasked and shows at [6, 8) x [6, 10) only; the blue element after the mask covers the
    // whole canvas with the masked material and shows nowhere.
    RectTransform* maskRect = NewRect(m_CanvasRect);
    auto* mask = AddTo<CanvasRenderer>(maskRect);
    mask->SetMaterial(m_Material, m_White);
    mask->SetIsMask(true);
    SetQuad(*mask, -2, -2, 2, 2, ColorRGBA32(0, 255, 0, 255));
    Material* masked = MaskedMaterial();
    CanvasRenderer* child = NewElement(maskRect);
    child->SetMaterial(masked, m_White);
    SetQuad(*child, -6, -6, 0, 6, ColorRGBA32(255, 0, 0, 255));
    CanvasRenderer* after = NewElement(m_CanvasRect);
    after->SetMaterial(masked, m_White);
    SetQuad(*after, -8, -8, 8, 8, ColorRGBA32(0, 0, 255, 255));
    DrawOverlays();
    ExpectTarget([&](int x, int y) -> DrawnPixel {
        if (Inside(x, y, 6, 6, 8, 10))
            return {255, 0, 0, 255};
        if (Inside(x, y, 8, 6, 10, 10))
            return {0, 255, 0, 255};
        return kBackground;
    });

    // No longer a mask: nothing marks the stencil, so neither masked element shows, and the quad draws plainly.
    mask->SetIsMask(false);
    DrawOverlays();
    ExpectTarget([&](int x, int y) -> DrawnPixel { return Inside(x, y, 6, 6, 10, 10) ? DrawnPixel{0, 255, 0, 255} : kBackground; });
}

INSTANTIATE_TEST_SUITE_P(GLES, MaskGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

// Canvases the cameras draw: the scene renderer's services, and a camera at (0, 0, -10) looking along +z
// with an orthographic half height of 8, so world point (x, y) is screen pixel (x + 8, y + 8), cleared to the
// background.
class CameraCanvasGLES : public CanvasGLES
{
protected:
    void SetUp() override
    {
        CanvasGLES::SetUp();
        if (!DeviceReady())
            return;
        RendererScene::Destroy();
        RendererScene::Create();
        InstallSceneRenderingServices();
        auto* go = Create<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        go->GetTransform().SetLocalPosition(Vector3f(0, 0, -10));
        m_Camera = static_cast<Camera*>(AddComponentUnchecked(*go, Camera::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(m_Camera, nullptr) << error;
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(kSize / 2.0f);
        m_Camera->SetClearFlags(2);
        m_Camera->SetBackgroundColor(ColorRGBAf(64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1));
    }

    void ReleaseDrawObjects() override
    {
        if (RendererScene* scene = GetRendererScenePtr())
            scene->GetIntermediateRenderers().Clear(0);
        InstallCameraServices(nullptr);
        CanvasGLES::ReleaseDrawObjects();
        RendererScene::Destroy();
    }

    // The frame's canvas steps around the cameras: layout, camera placement, the submissions, then the render.
    void DrawCameras()
    {
        CanvasManager* manager = GetCanvasManager();
        manager->UpdateCanvasRectTransforms();
        manager->UpdateCameraCanvasPlacement();
        manager->SubmitWorldCanvases();
        manager->SubmitCameraCanvases();
        RenderOffscreenCameras();
        RenderCameras();
        GetRendererScene().GetIntermediateRenderers().Clear(0);
        m_Camera->GetIntermediateRenderers().Clear(0);
    }

    // The canvas of the fixture in another mode, its settings made again by leaving and joining its manager.
    void SetMode(int mode)
    {
        m_Canvas->SetRenderMode(mode);
        m_Canvas->SetEnabled(false);
        m_Canvas->SetEnabled(true);
    }

    Camera* m_Camera = nullptr;
};

// A camera canvas stands before its camera at the plane distance, sized to the camera's view: canvas units are
// screen pixels as for an overlay, so the quads land where they would on the overlay.
TEST_P(CameraCanvasGLES, ACameraCanvasFillsItsCamerasView)
{
    SetMode(kRenderModeScreenSpaceCamera);
    m_Canvas->SetCamera(m_Camera);
    m_Canvas->SetPlaneDistance(5);
    CanvasRenderer* red = NewElement(m_CanvasRect);
    SetQuad(*red, -4, -6, 2, 0, ColorRGBA32(255, 0, 0, 255));
    CanvasRenderer* blue = NewElement(m_CanvasRect);
    SetQuad(*blue, 2, 2, 6, 6, ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(m_Canvas->GetRenderMode(), kRenderModeScreenSpaceCamera);
    EXPECT_EQ(DrawOverlays(), 0) << "not an overlay";
    DrawCameras();
    ExpectVector(m_CanvasRect->GetPosition(), Vector3f(0, 0, -5), "the canvas at the plane distance");
    ExpectTarget([&](int x, int y) -> DrawnPixel {
        if (Inside(x, y, 4, 2, 10, 8))
            return {255, 0, 0, 255};
        if (Inside(x, y, 10, 10, 14, 14))
            return {0, 0, 255, 255};
        return kBackground;
    });
}

// A world canvas stays where its transform puts it: at the origin, scaled by a half, canvas (-4, -6) to (2, 0)
// is world (-2, -3) to (1, 0), screen [6, 9) x [5, 8); canvas (2, 2) to (6, 6) is screen [9, 11) x [9, 11).
TEST_P(CameraCanvasGLES, AWorldCanvasIsDrawnWhereItsTransformPutsIt)
{
    SetMode(kRenderModeWorldSpace);
    m_CanvasRect->SetSizeDelta(Vector2f(20, 20));
    m_CanvasRect->SetLocalScale(Vector3f(0.5f, 0.5f, 0.5f));
    CanvasRenderer* red = NewElement(m_CanvasRect);
    SetQuad(*red, -4, -6, 2, 0, ColorRGBA32(255, 0, 0, 255));
    CanvasRenderer* blue = NewElement(m_CanvasRect);
    SetQuad(*blue, 2, 2, 6, 6, ColorRGBA32(0, 0, 255, 255));
    EXPECT_EQ(DrawOverlays(), 0) << "not an overlay";
    DrawCameras();
    auto world = [&](int x, int y) -> DrawnPixel {
        if (Inside(x, y, 6, 5, 9, 8))
            return {255, 0, 0, 255};
        if (Inside(x, y, 9, 9, 11, 11))
            return {0, 0, 255, 255};
        return kBackground;
    };
    ExpectTarget(world);

    // Moved 3 units right, the canvas's pixels follow; a camera that does not see the canvas's layer draws none.
    m_CanvasRect->SetPosition(Vector3f(3, 0, 0));
    DrawCameras();
    ExpectTarget([&](int x, int y) { return world(x - 3, y); });
    m_Camera->SetCullingMask(0);
    DrawCameras();
    ExpectTarget([&](int, int) { return kBackground; });
}

INSTANTIATE_TEST_SUITE_P(GLES, CameraCanvasGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(GLES, CanvasGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
