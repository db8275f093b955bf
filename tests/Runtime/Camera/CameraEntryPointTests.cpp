// The camera's entry points at their edges: target buffers refused or left alone, the rendering path
// falling back by what the device offers, an explicit world-to-camera matrix and its reset, and viewport
// points on the pixel rectangle of each kind of target.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/support/LoggedErrors.h"

namespace
{

// The camera tests' class tree with the player settings, whose rendering path a camera of path -1 takes.
class CameraEntryPointTest : public CameraTest
{
protected:
    static void SetUpTestSuite()
    {
        RegisterCameraClasses({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_PlayerSettings});
    }
    void SetUp() override
    {
        CameraTest::SetUp();
        m_SavedCaps = gGraphicsCaps;
    }
    void TearDown() override
    {
        gGraphicsCaps = m_SavedCaps;
        SetManagerInTable(kPlayerSettings, nullptr);
        if (m_Settings != nullptr)
            DeleteObject(m_Settings);
        CameraTest::TearDown();
    }
    PlayerSettings* InstallPlayerSettings(int renderingPath)
    {
        m_Settings = static_cast<PlayerSettings*>(
            CreateObjectOfClass(PlayerSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Settings->m_RenderingPath = renderingPath;
        SetManagerInTable(kPlayerSettings, m_Settings);
        return m_Settings;
    }

    GraphicsCaps m_SavedCaps;
    PlayerSettings* m_Settings = nullptr;
};

RenderSurfaceBase Surface(int width, int height)
{
    RenderSurfaceBase surface;
    surface.width = width;
    surface.height = height;
    return surface;
}

// A count outside 1 to 4 or no colour surfaces at all is refused with one error, and the camera keeps
// its targets and its place in the render manager's lists.
TEST_F(CameraEntryPointTest, TargetBuffersOutsideOneToFourAreRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Camera target buffers: the colour buffer count must be 1 to 4", 4);
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    RenderSurfaceBase kept = Surface(40, 20);
    const RenderSurfaceHandle keptHandle(&kept);
    camera->SetTargetBuffers(nullptr, 1, &keptHandle, RenderSurfaceHandle(), nullptr);
    ASSERT_EQ(camera->GetScreenViewportRect(), Rectf(0, 0, 40, 20));

    RenderSurfaceBase other[5] = {Surface(8, 8), Surface(8, 8), Surface(8, 8), Surface(8, 8), Surface(8, 8)};
    const RenderSurfaceHandle handles[5] = {RenderSurfaceHandle(&other[0]), RenderSurfaceHandle(&other[1]),
                                            RenderSurfaceHandle(&other[2]), RenderSurfaceHandle(&other[3]),
                                            RenderSurfaceHandle(&other[4])};
    struct Case
    {
        int count;
        const RenderSurfaceHandle* colors;
    };
    for (const Case& c : {Case{0, handles}, Case{5, handles}, Case{-1, handles}, Case{2, nullptr}})
    {
        LogCapture log;
        camera->SetTargetBuffers(nullptr, c.count, c.colors, RenderSurfaceHandle(&other[0]), nullptr);
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.count;
        EXPECT_EQ(lines[0].level, kConsoleLevelError);
        EXPECT_EQ(lines[0].text,
                  LogCapture::FormatEntry("Camera target buffers: the colour buffer count must be 1 to 4"))
            << c.count;
        EXPECT_EQ(camera->GetTargetColorBufferCount(), 1) << c.count;
        EXPECT_EQ(camera->GetTargetColorBuffer(0), keptHandle) << c.count;
        EXPECT_FALSE(camera->GetTargetDepthBuffer().IsValid()) << c.count;
        EXPECT_EQ(camera->GetScreenViewportRect(), Rectf(0, 0, 40, 20)) << c.count;
    }
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), std::vector<int>{camera->GetInstanceID()});
}

// Four surfaces are taken whole, and a later count of two clears the entries past it; the same texture
// again changes nothing even with other surfaces, and so do the same surfaces without a texture.
TEST_F(CameraEntryPointTest, TargetBuffersKeepTheirCountAndIgnoreARepeat)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    RenderSurfaceBase colors[4] = {Surface(30, 10), Surface(30, 10), Surface(30, 10), Surface(30, 10)};
    RenderSurfaceBase depth = Surface(30, 10);
    const RenderSurfaceHandle handles[4] = {RenderSurfaceHandle(&colors[0]), RenderSurfaceHandle(&colors[1]),
                                            RenderSurfaceHandle(&colors[2]), RenderSurfaceHandle(&colors[3])};
    {
        LogCapture log;
        camera->SetTargetBuffers(nullptr, 4, handles, RenderSurfaceHandle(&depth), nullptr);
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(camera->GetTargetColorBufferCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(camera->GetTargetColorBuffer(i), handles[i]) << i;
    EXPECT_EQ(camera->GetTargetDepthBuffer(), RenderSurfaceHandle(&depth));
    EXPECT_FLOAT_EQ(camera->GetAspect(), 3.0f) << "the implicit aspect follows the new target";

    camera->SetTargetBuffers(nullptr, 2, handles + 1, RenderSurfaceHandle(), nullptr);
    EXPECT_EQ(camera->GetTargetColorBufferCount(), 2);
    EXPECT_EQ(camera->GetTargetColorBuffer(0), handles[1]);
    EXPECT_EQ(camera->GetTargetColorBuffer(1), handles[2]);
    EXPECT_FALSE(camera->GetTargetColorBuffer(2).IsValid());
    EXPECT_FALSE(camera->GetTargetColorBuffer(3).IsValid());
    EXPECT_FALSE(camera->GetTargetDepthBuffer().IsValid());

    // A texture owns its target: setting the same texture again with other surfaces changes nothing.
    RenderTexture* texture = MakeRenderTexture(64, 16);
    camera->SetTargetBuffers(texture, 1, handles, RenderSurfaceHandle(), &texture);
    EXPECT_EQ(GetRenderManager().GetOffscreenCameras(), std::vector<int>{camera->GetInstanceID()});
    EXPECT_TRUE(GetRenderManager().GetOnscreenCameras().empty());
    camera->SetTargetBuffers(texture, 3, handles + 1, RenderSurfaceHandle(&depth), nullptr);
    EXPECT_EQ(camera->GetTargetColorBufferCount(), 1);
    EXPECT_EQ(camera->GetTargetColorBuffer(0), handles[0]);
    EXPECT_FALSE(camera->GetTargetDepthBuffer().IsValid());
    EXPECT_EQ(camera->GetScreenViewportRect(), Rectf(0, 0, 64, 16));

    // Back to surfaces without a texture: on screen again; repeating them exactly does nothing, not even
    // the aspect reset an explicit aspect would otherwise survive anyway.
    camera->SetTargetBuffers(nullptr, 1, handles + 3, RenderSurfaceHandle(), nullptr);
    EXPECT_EQ(GetRenderManager().GetOnscreenCameras(), std::vector<int>{camera->GetInstanceID()});
    EXPECT_TRUE(GetRenderManager().GetOffscreenCameras().empty());
    camera->SetAspect(0.25f);
    camera->SetTargetBuffers(nullptr, 1, handles + 3, RenderSurfaceHandle(), nullptr);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 0.25f);
    EXPECT_EQ(camera->GetTargetColorBuffer(0), handles[3]);
}

// The path asked for, -1 taking the player settings' (forward before they exist), then deferred needing
// its loop, a perspective camera and render textures, and forward needing shader level 20.
TEST_F(CameraEntryPointTest, RenderingPathFallsBackByWhatTheDeviceOffers)
{
    Camera* camera = MakeCamera();
    struct Case
    {
        int path;
        int settingsPath; // -2: no player settings
        bool orthographic;
        bool prePass, renderToTexture;
        int shaderLevel;
        int expected;
    };
    const Case cases[] = {
        {2, -2, false, true, true, 30, 2},  {2, -2, true, true, true, 30, 1},   {2, -2, false, false, true, 30, 1},
        {2, -2, false, true, false, 30, 1}, {2, -2, false, false, true, 10, 0}, {1, -2, false, true, true, 30, 1},
        {1, -2, false, true, true, 20, 1},  {1, -2, false, true, true, 19, 0},  {0, -2, false, true, true, 30, 0},
        {-1, -2, false, true, true, 30, 1}, {-1, -2, false, true, true, 10, 0}, {-1, 2, false, true, true, 30, 2},
        {-1, 2, true, true, true, 30, 1},   {-1, 0, false, true, true, 30, 0},  {-1, 2, false, false, true, 19, 0},
        {2, -2, false, true, true, 10, 2},
    };
    for (const Case& c : cases)
    {
        if (c.settingsPath == -2)
            SetManagerInTable(kPlayerSettings, nullptr);
        else if (m_Settings == nullptr)
            InstallPlayerSettings(c.settingsPath);
        else
        {
            m_Settings->m_RenderingPath = c.settingsPath;
            SetManagerInTable(kPlayerSettings, m_Settings);
        }
        camera->SetRenderingPath(c.path);
        camera->SetOrthographic(c.orthographic);
        gGraphicsCaps.hasPrePassRenderLoop = c.prePass;
        gGraphicsCaps.hasRenderToTexture = c.renderToTexture;
        gGraphicsCaps.shaderLevel = c.shaderLevel;
        EXPECT_EQ(camera->CalculateRenderingPath(), c.expected)
            << "path " << c.path << ", settings " << c.settingsPath << ", orthographic " << c.orthographic
            << ", pre-pass " << c.prePass << ", render to texture " << c.renderToTexture << ", level " << c.shaderLevel;
    }
}

// An explicit world-to-camera matrix replaces the Transform's view, stays when the Transform moves, and
// the reset follows the Transform again. Field of view 90 and aspect 1 on 100 x 100: at depth d the view
// spans -d..d.
TEST_F(CameraEntryPointTest, AnExplicitWorldToCameraStaysUntilReset)
{
    SetWindow(100, 100);
    Camera* camera = MakeCamera();
    camera->SetFov(90.0f);
    ExpectNear(camera->WorldToScreenPoint(Vector3f(1, 0, 10)), Vector3f(55, 50, 10)); // caches the clip matrix

    // The view of a camera standing at (1, 0, 0) looking down +z.
    Matrix4x4f view;
    view.SetScale(Vector3f(1, 1, -1));
    Matrix4x4f shift;
    shift.SetTranslate(Vector3f(-1, 0, 0));
    view *= shift;
    camera->SetWorldToCameraMatrix(view);
    EXPECT_FALSE(camera->IsWorldToCameraImplicit());
    ExpectNear(camera->WorldToScreenPoint(Vector3f(1, 0, 10)), Vector3f(50, 50, 10));
    ExpectNear(camera->WorldToScreenPoint(Vector3f(11, 0, 10)), Vector3f(100, 50, 10));
    ExpectNear(camera->GetCameraToWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)), Vector3f(1, 0, 0));

    // Moving the Transform leaves the explicit view; the depth is still measured from the Transform.
    camera->GetGameObjectPtr()->GetTransform().SetPosition(Vector3f(5, 0, 0));
    ExpectNear(camera->WorldToScreenPoint(Vector3f(1, 0, 10)), Vector3f(50, 50, 10));
    ExpectNear(camera->ScreenToWorldPoint(Vector3f(50, 50, 10)), Vector3f(1, 0, 10));

    camera->ResetWorldToCameraMatrix();
    EXPECT_TRUE(camera->IsWorldToCameraImplicit());
    ExpectNear(camera->WorldToScreenPoint(Vector3f(5, 0, 10)), Vector3f(50, 50, 10));
    ExpectNear(camera->WorldToScreenPoint(Vector3f(1, 0, 10)), Vector3f(30, 50, 10));
    ExpectNear(camera->GetCameraToWorldMatrix().MultiplyPoint3(Vector3f(0, 0, 0)), Vector3f(5, 0, 0));
}

// Viewport points land on the clipped pixel rectangle of the target, from its bottom left, whatever the
// window's origin; z passes through.
TEST_F(CameraEntryPointTest, ViewportPointsLandOnThePixelRectangleOfTheTarget)
{
    Camera* camera = MakeCamera();
    GetRenderManager().SetWindowRect(Rectf(10, 20, 200, 100));
    struct Case
    {
        Rectf normalized;
        Vector3f viewport;
        Vector3f screen;
    };
    const Case cases[] = {
        {Rectf(0, 0, 1, 1), Vector3f(0, 0, 3), Vector3f(0, 0, 3)},
        {Rectf(0, 0, 1, 1), Vector3f(1, 1, -2), Vector3f(200, 100, -2)},
        {Rectf(0, 0, 1, 1), Vector3f(0.25f, 0.5f, 0), Vector3f(50, 50, 0)},
        {Rectf(0, 0, 1, 1), Vector3f(-0.5f, 1.5f, 1), Vector3f(-100, 150, 1)}, // outside the viewport too
        // The upper-right quarter: (100, 50, 100, 50).
        {Rectf(0.5f, 0.5f, 1, 1), Vector3f(0, 0, 7), Vector3f(100, 50, 7)},
        {Rectf(0.5f, 0.5f, 1, 1), Vector3f(0.5f, 0.5f, 7), Vector3f(150, 75, 7)},
        // Wholly right of the window: a rectangle of width 0 at x 300.
        {Rectf(1.5f, 0, 1, 1), Vector3f(0.75f, 0.25f, 1), Vector3f(300, 25, 1)},
    };
    for (const Case& c : cases)
    {
        camera->SetNormalizedViewportRect(c.normalized);
        ExpectNear(camera->ViewportToScreenPoint(c.viewport), c.screen);
    }

    // A target texture of 64 x 32 replaces the window.
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera->SetTargetTexture(MakeRenderTexture(64, 32));
    ExpectNear(camera->ViewportToScreenPoint(Vector3f(0.5f, 0.25f, 4)), Vector3f(32, 8, 4));
    ExpectNear(camera->ScreenToViewportPoint(Vector3f(32, 8, 4)), Vector3f(0.5f, 0.25f, 4));
}

} // namespace
