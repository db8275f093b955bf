// The player's engine services as the shell calls them: the upscale blit read back pixel by pixel on a
// real OpenGL ES 3 and 2 context, display surfaces as plain records while no OpenGL ES device runs, and
// the mouse, key, screen-size and GUI-event forwarders with and without the managers they reach.
#include <GLES3/gl3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/EngineInterfaces.h"
#include "Platform/GLES/GlesContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Transform/Transform.h"
#include "Classes/VornaAppController.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Player/ScreenManager.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LogCapture.h"

namespace
{

struct Rgba
{
    int r, g, b, a;
};

// A context of the API made current, a 2 x 1 texture (red, blue; linear, clamped) and a framebuffer with a
// 4 x 2 colour renderbuffer bound as the system buffer.
class UpscaleBlit : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        std::string error;
        m_Context = GlesContext::Create(GetParam(), nullptr, &error);
        ASSERT_NE(m_Context, nullptr) << "no OpenGL ES " << GetParam() << " context: " << error;
        ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
        const unsigned char texels[] = {255, 0, 0, 255, 0, 0, 255, 255};
        glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GetParam() >= 3 ? GL_RGBA8 : GL_RGBA4, 4, 2);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
        // Something to clear away.
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Renderbuffer);
        glDeleteTextures(1, &m_Texture);
        GlesContext::SetCurrent(nullptr);
    }
    Rgba Pixel(int x, int y) const
    {
        unsigned char p[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return Rgba{p[0], p[1], p[2], p[3]};
    }

    std::unique_ptr<GlesContext> m_Context;
    GLuint m_Texture = 0, m_Renderbuffer = 0, m_Framebuffer = 0;
};

// Doubled with linear filtering: pixel centre x + 0.5 of 4 samples the texture at (x + 0.5) / 2 texels,
// between the texel centres 0.5 (red) and 1.5 (blue): red, 3/4 red, 1/4 red, blue; both rows alike.
TEST_P(UpscaleBlit, TheTargetTextureCoversTheSystemBufferFilteredLinearly)
{
    VornaBlitToSystemBufferGLES(m_Texture, 2, 1, 4, 2);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ((GLuint)bound, m_Framebuffer) << "the system buffer stays bound";
    // RGBA4 storage on the OpenGL ES 2 context keeps 4 bits a channel.
    const int tolerance = GetParam() >= 3 ? 2 : 18;
    const Rgba expected[] = {{255, 0, 0, 255}, {191, 0, 64, 255}, {64, 0, 191, 255}, {0, 0, 255, 255}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
        {
            const Rgba got = Pixel(x, y);
            EXPECT_NEAR(got.r, expected[x].r, tolerance) << x << ", " << y;
            EXPECT_NEAR(got.g, expected[x].g, tolerance) << x << ", " << y;
            EXPECT_NEAR(got.b, expected[x].b, tolerance) << x << ", " << y;
            EXPECT_NEAR(got.a, expected[x].a, tolerance) << x << ", " << y;
        }
}

// The blit's own GL objects belong to the context they were made in: a later context, of either API, gets
// its own instead of names that mean nothing there.
TEST_P(UpscaleBlit, AContextMadeAfterAnotherBlitsToo)
{
    VornaBlitToSystemBufferGLES(m_Texture, 2, 1, 4, 2);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    TearDown();
    m_Context.reset();
    SetUp();
    LogCapture log;
    VornaBlitToSystemBufferGLES(m_Texture, 2, 1, 4, 2);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    const Rgba left = Pixel(0, 0), right = Pixel(3, 1);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 40);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 40);
}

INSTANTIATE_TEST_SUITE_P(OpenGLES, UpscaleBlit, ::testing::Values(3, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });

// Without a context the blit does nothing.
TEST(EngineBridge, TheBlitWithoutAContextDoesNothing)
{
    ASSERT_TRUE(GlesContext::SetCurrent(nullptr));
    LogCapture log;
    VornaBlitToSystemBufferGLES(1, 2, 2, 4, 4);
    VornaFinishRendering();
    VornaDetachDisplayBuffers(nullptr, nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// The player's device follows the API the shell chose and the context it got: the 3.0 device only for
// OpenGL ES 3 on a context of version 3 or later (not on one forced to 2.0 with MESA_GLES_VERSION_OVERRIDE);
// the capabilities derived from the device's own are worked out as it is made.
TEST(EngineBridge, TheOpenGLESDeviceFollowsTheChosenAPIAndTheContextVersion)
{
    const GraphicsCaps saved = gGraphicsCaps;
    std::string error;
    std::unique_ptr<GlesContext> context = GlesContext::Create(apiOpenGLES3, nullptr, &error);
    if (context == nullptr)
        context = GlesContext::Create(apiOpenGLES2, nullptr, &error);
    if (context == nullptr)
        GTEST_SKIP() << "no OpenGL ES context: " << error;
    ASSERT_TRUE(GlesContext::SetCurrent(context.get()));
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool version3 = version.rfind("OpenGL ES 3", 0) == 0;
    LogCapture quiet;
    for (int api : {apiOpenGLES2, apiOpenGLES3})
    {
        GfxDevice* device = CreateGLESDeviceForAPI(api);
        ASSERT_NE(device, nullptr) << api;
        const int32_t expected = api == apiOpenGLES3 && version3 ? kGfxRendererOpenGLES30 : kGfxRendererOpenGLES20;
        EXPECT_EQ(device->GetRenderer(), expected) << api << " on " << version;
        // The derived capabilities follow the device's: both devices here can take the deferred path (render
        // textures, depth textures, packed depth and stencil, shader level 30).
        EXPECT_TRUE(gGraphicsCaps.hasPrePassRenderLoop) << api << " on " << version;
        gGraphicsCaps.hasPrePassRenderLoop = false;
        DeleteGLESObject(device);
        GetBufferManagerGLES30().ReleaseAllDataBuffers();
    }
    EXPECT_EQ(CreateGLESDeviceForAPI(apiMetal), nullptr);
    GlesContext::SetCurrent(nullptr);
    gGraphicsCaps = saved;
}

// No OpenGL ES device runs in this process: display surfaces are plain records of the shell's storage,
// refreshed in place, with at least one sample.
TEST(EngineBridge, DisplaySurfacesAreRecordsWhileNoDeviceRuns)
{
    VornaSurfaceDescGLES desc;
    desc.renderbuffer = 7;
    desc.width = 64;
    desc.height = 32;
    desc.samples = 0;
    auto* color = static_cast<RenderSurfaceGLES20*>(VornaCreateColorSurfaceGLES(2, nullptr, desc));
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->width, 64);
    EXPECT_EQ(color->height, 32);
    EXPECT_EQ(color->samples, 1);
    EXPECT_TRUE(color->colorSurface);
    EXPECT_EQ(color->renderbuffer, 7u);

    desc.width = 128;
    desc.height = 96;
    desc.samples = 4;
    desc.renderbuffer = 9;
    EXPECT_EQ(VornaCreateColorSurfaceGLES(3, color, desc), color) << "refreshed in place";
    EXPECT_EQ(color->width, 128);
    EXPECT_EQ(color->height, 96);
    EXPECT_EQ(color->samples, 4);
    EXPECT_EQ(color->renderbuffer, 9u);

    auto* depth = static_cast<RenderSurfaceGLES20*>(VornaCreateDepthSurfaceGLES(2, nullptr, desc));
    ASSERT_NE(depth, nullptr);
    EXPECT_FALSE(depth->colorSurface);
    EXPECT_EQ(depth->width, 128);

    // A recreated pair gives the screen its size and the render manager its window.
    RenderManager::Create();
    VornaDisplaySurfaceRecreated(color, depth);
    EXPECT_EQ(GetScreenManagerIPhoneState().screenWidth, 128);
    EXPECT_EQ(GetScreenManagerIPhoneState().screenHeight, 96);
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0, 0, 128, 96));
    VornaSetRenderWindowRect(40, 30);
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0, 0, 40, 30));
    VornaDisplaySurfaceRecreated(nullptr, depth); // no colour surface: nothing
    EXPECT_EQ(GetRenderManager().GetWindowRect(), Rectf(0, 0, 40, 30));
    RenderManager::Destroy();

    // Without a device the active target and the framebuffer pairing change nothing.
    VornaSetActiveRenderTargetGLES(2, color, depth);
    VornaSetRenderTargetGLES(2, color, depth, 5);
    VornaDestroyColorSurfaceGLES(2, color);
    VornaDestroyDepthSurfaceGLES(2, depth);
    VornaDestroyColorSurfaceGLES(2, nullptr);
}

// After the first level the device's frame statistics are timing; without a device nothing happens.
TEST(EngineBridge, FrameTimingStartsOnTheDevice)
{
    GfxDevice* previous = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    SetGfxDevice(nullptr);
    GfxDeviceStartFrameTiming(); // no device
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    EXPECT_FALSE(device.GetFrameStats().IsRunning());
    GfxDeviceStartFrameTiming();
    EXPECT_TRUE(device.GetFrameStats().IsRunning());
    SetGfxDevice(previous);
}

// The present's record carries the device's draws of the frame; without a device, none; with no present
// handed by the player loop, no timings.
TEST(EngineBridge, ThePresentsRecordCountsTheFramesDraws)
{
    GfxDevice* previous = IsGfxDevice() ? &GetGfxDevice() : nullptr;
    SetGfxDevice(nullptr);
    VornaFrameStats none;
    none.drawCalls = 7;
    GatherFrameStats(none);
    EXPECT_EQ(none.drawCalls, 0);
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    device.GetFrameStats().ResetFrame();
    device.GetFrameStats().AddDrawCall(2, 4);   // a quad
    device.GetFrameStats().AddDrawCall(12, 24); // six quads
    VornaFrameStats stats;
    GatherFrameStats(stats);
    EXPECT_EQ(stats.drawCalls, 2);
    EXPECT_EQ(stats.triangles, 14);
    EXPECT_EQ(stats.vertices, 28);
    EXPECT_EQ(stats.fixedStepCount, 0);
    for (double sum : stats.timingSums)
        EXPECT_EQ(sum, 0.0);
    device.GetFrameStats().ResetFrame();
    GatherFrameStats(stats);
    EXPECT_EQ(stats.drawCalls, 0);
    SetGfxDevice(previous);
}

// A display that goes away: once the GPU is done, the cameras drawing into its colour surface or its depth
// surface draw into the back buffer again (with no device running, the empty surfaces), others keep theirs.
TEST(EngineBridge, DetachedDisplaySurfacesSendTheirCamerasBackToTheBackBuffer)
{
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterClass_Texture,
                        RegisterClass_RenderTexture, RegisterClass_Camera});
        builder.Build();
    }
    RenderManager::Create();
    VornaSurfaceDescGLES desc;
    desc.width = 64;
    desc.height = 32;
    void* color = VornaCreateColorSurfaceGLES(2, nullptr, desc);
    void* depth = VornaCreateDepthSurfaceGLES(2, nullptr, desc);
    void* otherColor = VornaCreateColorSurfaceGLES(2, nullptr, desc);
    void* otherDepth = VornaCreateDepthSurfaceGLES(2, nullptr, desc);
    auto handle = [](void* surface) { return RenderSurfaceHandle(static_cast<RenderSurfaceGLES20*>(surface)); };
    auto makeCamera = [&](void* c, void* d)
    {
        auto* camera = static_cast<Camera*>(
            CreateObjectOfClass(Camera::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        camera->Reset();
        const RenderSurfaceHandle colors[1] = {handle(c)};
        RenderTexture* owners[1] = {nullptr};
        camera->SetTargetBuffers(nullptr, 1, colors, handle(d), owners);
        EXPECT_EQ(camera->GetTargetColorBuffer(0), handle(c));
        return camera;
    };
    Camera* onBoth = makeCamera(color, depth);
    Camera* onColor = makeCamera(color, otherDepth);
    Camera* onDepth = makeCamera(otherColor, depth);
    Camera* elsewhere = makeCamera(otherColor, otherDepth);

    VornaDetachDisplayBuffers(color, depth);
    for (Camera* camera : {onBoth, onColor, onDepth})
    {
        EXPECT_EQ(camera->GetTargetColorBuffer(0), RenderSurfaceHandle());
        EXPECT_EQ(camera->GetTargetDepthBuffer(), RenderSurfaceHandle());
    }
    EXPECT_EQ(elsewhere->GetTargetColorBuffer(0), handle(otherColor));
    EXPECT_EQ(elsewhere->GetTargetDepthBuffer(), handle(otherDepth));

    for (Camera* camera : {onBoth, onColor, onDepth, elsewhere})
        DestroyObjectImmediate(camera, true);
    for (void* surface : {color, otherColor})
        VornaDestroyColorSurfaceGLES(2, surface);
    for (void* surface : {depth, otherDepth})
        VornaDestroyDepthSurfaceGLES(2, surface);
    RenderManager::Destroy();
    ClassRegistryBuilder::Teardown();
}

// The forwarders read and write the input manager's raw input; before it exists they read zero and
// write nothing.
class EngineBridgeInput : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_InputManager});
        builder.Build();
    }
    static void TearDownTestSuite() { ClassRegistryBuilder::Teardown(); }
    void TearDown() override
    {
        SetManagerInTable(kInputManager, nullptr);
        if (m_Input != nullptr)
            DeleteObject(m_Input);
        GetInputEventQueue().Clear();
    }
    InputManager* MakeInputManager()
    {
        m_Input = static_cast<InputManager*>(
            CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kInputManager, m_Input);
        return m_Input;
    }
    InputManager* m_Input = nullptr;
};

TEST_F(EngineBridgeInput, MouseAndKeysReachTheInputManagerOnceItExists)
{
    const float position[2] = {12.5f, 40.0f}, delta[2] = {-1.0f, 2.0f}, scroll[2] = {0.0f, -3.0f};
    VornaSetMouseState(position, delta, scroll);
    VornaSetKeyPressed(32, true);
    float p[2] = {9, 9}, d[2] = {9, 9}, s[2] = {9, 9};
    VornaGetMouseState(p, d, s);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(p[i], 0.0f);
        EXPECT_EQ(d[i], 0.0f);
        EXPECT_EQ(s[i], 0.0f);
    }
    EXPECT_FALSE(VornaMouseFromTouches());

    InputManager* input = MakeInputManager();
    EXPECT_TRUE(VornaMouseFromTouches()) << "touches drive the mouse by default";
    input->m_Input.m_MouseFromTouches = false;
    EXPECT_FALSE(VornaMouseFromTouches());
    VornaSetMouseState(position, delta, scroll);
    VornaGetMouseState(p, d, s);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(p[i], position[i]);
        EXPECT_EQ(d[i], delta[i]);
        EXPECT_EQ(s[i], scroll[i]);
        EXPECT_EQ(input->m_Input.m_MousePosition[i], position[i]);
    }
    VornaSetKeyPressed(32, true);
    EXPECT_TRUE(input->m_Input.IsKeyHeld(32));
    EXPECT_TRUE(input->m_Input.IsKeyPressedThisFrame(32));
    VornaSetKeyPressed(32, false);
    EXPECT_TRUE(input->m_Input.IsKeyReleasedThisFrame(32));
    input->m_Input.EndFrame();
    EXPECT_FALSE(input->m_Input.IsKeyHeld(32));
}

// A GUI mouse event is queued with its fields, or with only its position when it asks for the defaults.
TEST_F(EngineBridgeInput, GuiMouseEventsAreQueuedInOrder)
{
    VornaGUIMouseEvent down;
    down.type = 0;
    down.position[0] = 3;
    down.position[1] = 4;
    down.delta[0] = 1;
    down.delta[1] = -1;
    down.button = 1;
    down.pressure = 0.5f;
    down.clickCount = 2;
    VornaGUIMouseEvent plain;
    plain.type = 2;
    plain.position[0] = 7;
    plain.position[1] = 8;
    plain.delta[0] = 5;
    plain.button = 2;
    plain.clickCount = 3;
    plain.defaults = true;
    VornaQueueGUIMouseEvent(down);
    VornaQueueGUIMouseEvent(plain);
    ASSERT_EQ(GetInputEventQueue().Count(), 2);
    GUIEvent first, second;
    ASSERT_TRUE(GetInputEventQueue().PopFront(first));
    ASSERT_TRUE(GetInputEventQueue().PopFront(second));
    EXPECT_EQ(first.type, 0);
    EXPECT_EQ(first.mousePosition, Vector2f(3, 4));
    EXPECT_EQ(first.delta, Vector2f(1, -1));
    EXPECT_EQ(first.button, 1);
    EXPECT_EQ(first.pressure, 0.5f);
    EXPECT_EQ(first.clickCount, 2);
    const GUIEvent constructed;
    EXPECT_EQ(second.type, 2);
    EXPECT_EQ(second.mousePosition, Vector2f(7, 8));
    EXPECT_EQ(second.delta, constructed.delta);
    EXPECT_EQ(second.button, constructed.button);
    EXPECT_EQ(second.pressure, constructed.pressure);
    EXPECT_EQ(second.clickCount, constructed.clickCount);
}

// Without a screen manager the screen size is 0 by 0 and the orientation calls do nothing.
TEST(EngineBridge, WithoutAScreenManagerTheScreenIsEmpty)
{
    int width = -1, height = -1;
    VornaGetScreenSize(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EngineSetAllowedAutorotation(15);
    EngineRequestOrientation(3);
    EngineRequestResolution(320, 240, true, 60);
    EXPECT_EQ(GetTargetFrameRate(), -1);
    EXPECT_EQ(GetCurrentQualityAntiAliasing(), -1) << "no quality settings loaded";
    EXPECT_FALSE(VornaIsScreenshotRequested());
}

} // namespace
