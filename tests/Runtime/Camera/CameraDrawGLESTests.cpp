// Cameras drawing on the OpenGL ES device (llvmpipe where there is no GPU): a camera with a target texture
// clears that texture, created on first use, in the off-screen pass; screen cameras clear their viewport
// rectangles of the window by their clear flags in the on-screen pass. Every pixel is read back and compared
// with what the viewports and colours give.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/support/GlesDrawTest.h"

namespace
{
using Rgba = std::array<int, 4>;
constexpr int kSize = 16;

class CameraDrawGLESTest : public CameraTest, public ::testing::WithParamInterface<int>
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
        m_Device = m_Target.StartDevice(kSize);
        ASSERT_NE(m_Device, nullptr);
        CameraTest::SetUp();
        SetWindow(kSize, kSize);
        // The render loop of a scene without renderers: the camera's clear.
        GetCameraServicesRecord().onLoop = [](Camera& camera) { camera.Clear(false); };
    }

    void TearDown() override
    {
        if (m_Context == nullptr)
            return;
        RenderTexture::SetActive(nullptr);
        CameraTest::TearDown();
        m_Target.Destroy();
        GlesContext::SetCurrent(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    static std::vector<Rgba> ReadPixels(int width, int height) { return ReadBoundPixels(width, height); }

    static void ExpectPixels(const std::vector<Rgba>& pixels, int width, int height,
                             const std::function<Rgba(int x, int y)>& expected)
    {
        ExpectDrawnPixels(pixels, width, height, expected);
    }

    void ClearScreen(float r, float g, float b)
    {
        RenderTexture::SetActive(nullptr);
        m_Device->DisableScissor();
        m_Device->SetViewport(0, 0, kSize, kSize);
        const float color[4] = {r, g, b, 1.0f};
        m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    }

    std::vector<Rgba> ReadScreen()
    {
        uint8_t unused[4];
        m_Device->CaptureScreenshot(0, 0, 1, 1, unused); // binds the back buffer for reading
        return ReadPixels(kSize, kSize);
    }

    GraphicsCaps m_SavedCaps;
    std::unique_ptr<GlesContext> m_Context;
    GlesDrawTarget m_Target;
    GfxDeviceGLES20* m_Device = nullptr;
};

TEST_P(CameraDrawGLESTest, ATargetTextureCameraClearsItsTextureAndScreenCamerasTheirRectangles)
{
    if (!RenderTexture::IsEnabled() || !gGraphicsCaps.supportsRenderTextureFormat[0])
        GTEST_SKIP() << "no render textures";
    ClearScreen(0.0f, 0.0f, 1.0f);

    // Off-screen: the whole 8 x 4 texture in (1, 0.5, 0, 1); 0.5 is stored as 127 or 128.
    RenderTexture* texture = MakeRenderTexture(8, 4);
    Camera* offscreen = MakeCamera();
    offscreen->SetClearFlags(2);
    offscreen->SetBackgroundColor(ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f));
    offscreen->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    offscreen->SetTargetTexture(texture);
    ASSERT_FALSE(texture->IsCreated());

    // On-screen: the right half (x 8..15) in green; above it a camera of the upper quarter (y 12..15) that
    // clears depth only, and one of the left quarter that clears nothing: neither touches the colour.
    Camera* rightHalf = MakeCamera();
    rightHalf->SetClearFlags(2);
    rightHalf->SetBackgroundColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    rightHalf->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    Camera* depthOnly = MakeCamera();
    depthOnly->SetDepth(1.0f);
    depthOnly->SetClearFlags(3);
    depthOnly->SetBackgroundColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    depthOnly->SetNormalizedViewportRect(Rectf(0.0f, 0.75f, 1.0f, 0.25f));
    Camera* nothing = MakeCamera();
    nothing->SetDepth(2.0f);
    nothing->SetClearFlags(4);
    nothing->SetBackgroundColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    nothing->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.25f, 1.0f));
    // A camera of the lower-left corner, (0.1, 0.1) to (0.35, 0.35) of 16 pixels: 1.6 .. 5.6 rounds to 2 .. 6.
    Camera* corner = MakeCamera();
    corner->SetDepth(3.0f);
    corner->SetClearFlags(1);
    corner->SetBackgroundColor(ColorRGBAf(1.0f, 0.0f, 1.0f, 1.0f));
    corner->SetNormalizedViewportRect(Rectf(0.1f, 0.1f, 0.25f, 0.25f));

    RenderOffscreenCameras();
    RenderCameras();

    EXPECT_TRUE(texture->IsCreated()) << "the render made the texture's surfaces";
    ExpectPixels(ReadScreen(), kSize, kSize,
                 [](int x, int y) -> Rgba
                 {
                     if (x >= 2 && x < 6 && y >= 2 && y < 6)
                         return {255, 0, 255, 255};
                     return x >= 8 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 255, 255};
                 });
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    ApplyRenderTargetsGLES20(); // the device binds its targets lazily; reading needs them bound
    const std::vector<Rgba> texels = ReadPixels(8, 4);
    ExpectPixels(texels, 8, 4, [](int, int) { return Rgba{255, 128, 0, 255}; });
}

// Level 1 (4 x 4) of an 8 x 8 temporary texture with mip maps, read through a framebuffer of its own.
std::vector<Rgba> ReadMipLevelOne(RenderTexture& texture)
{
    std::vector<Rgba> pixels;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           GetGLESTextureName(texture.GetTextureID()), 1);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        pixels = ReadBoundPixels(4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// A temporary texture with mip maps that does not build its chain after rendering is cleared in one
// colour, given back and taken again: the pool rebuilds the chain of the texture it hands out again, so
// level 1 shows the colour of level 0 (each texel the mean of four equal ones).
TEST_P(CameraDrawGLESTest, AReusedTemporaryTextureGetsItsMipLevelsRebuilt)
{
    if (!RenderTexture::IsEnabled() || !gGraphicsCaps.supportsRenderTextureFormat[0] ||
        !gGraphicsCaps.hasRenderTextureMips)
        GTEST_SKIP() << "no render textures with mip maps";
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (GetParam() == 2 && (extensions == nullptr || std::strstr(extensions, "GL_OES_fbo_render_mipmap") == nullptr))
        GTEST_SKIP() << "an ES 2.0 context without rendering into mip levels";
    RenderBufferManager::Destroy();
    RenderBufferManager::Create();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* texture = pool.GetTempBuffer(8, 8, 0, 0, kTempBufferMipMaps);
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->HasMipMap());
    texture->SetGenerateMips(false);
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    m_Device->SetViewport(0, 0, 8, 8);
    const float color[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    RenderTexture::SetActive(nullptr);
    pool.ReleaseTempBuffer(texture);

    RenderTexture* again = pool.GetTempBuffer(8, 8, 0, 0, kTempBufferMipMaps);
    ASSERT_EQ(again, texture) << "the same description takes the free texture";
    m_Device->FinishRendering();
    const std::vector<Rgba> level = ReadMipLevelOne(*again);
    ASSERT_EQ(level.size(), 16u) << "level 1 exists and can be read";
    ExpectPixels(level, 4, 4, [](int, int) { return Rgba{255, 0, 255, 255}; });
    pool.ReleaseTempBuffer(again);
    pool.Cleanup();
    RenderBufferManager::Destroy();
}

// A free texture made without mip maps, whose surfaces exist, is not handed to a request with them: its chain
// cannot be added once made. The request gets a texture of its own whose level 1 exists and takes the
// colour of level 0; a request without mip maps still gets the first texture back.
TEST_P(CameraDrawGLESTest, AFreeTextureWithoutMipMapsIsNotHandedToARequestWithThem)
{
    if (!RenderTexture::IsEnabled() || !gGraphicsCaps.supportsRenderTextureFormat[0] ||
        !gGraphicsCaps.hasRenderTextureMips)
        GTEST_SKIP() << "no render textures with mip maps";
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (GetParam() == 2 && (extensions == nullptr || std::strstr(extensions, "GL_OES_fbo_render_mipmap") == nullptr))
        GTEST_SKIP() << "an ES 2.0 context without rendering into mip levels";
    RenderBufferManager::Destroy();
    RenderBufferManager::Create();
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* plain = pool.GetTempBuffer(8, 8, 0, 0, 0);
    ASSERT_NE(plain, nullptr);
    ASSERT_TRUE(RenderTexture::SetActive(plain)) << "its surfaces are made";
    RenderTexture::SetActive(nullptr);
    pool.ReleaseTempBuffer(plain);

    RenderTexture* mipped = pool.GetTempBuffer(8, 8, 0, 0, kTempBufferMipMaps);
    ASSERT_NE(mipped, nullptr);
    EXPECT_NE(mipped, plain);
    EXPECT_TRUE(mipped->HasMipMap());
    ASSERT_TRUE(RenderTexture::SetActive(mipped));
    m_Device->SetViewport(0, 0, 8, 8);
    const float color[4] = {0.0f, 1.0f, 1.0f, 1.0f};
    m_Device->Clear(kGfxClearAll, color, 1.0f, 0);
    RenderTexture::SetActive(nullptr);
    mipped->RegenerateMips();
    m_Device->FinishRendering();
    const std::vector<Rgba> level = ReadMipLevelOne(*mipped);
    ASSERT_EQ(level.size(), 16u) << "level 1 exists and can be read";
    ExpectPixels(level, 4, 4, [](int, int) { return Rgba{0, 255, 255, 255}; });

    EXPECT_EQ(pool.GetTempBuffer(8, 8, 0, 0, 0), plain);
    EXPECT_EQ(pool.GetCreatedCount(), 2);
    pool.Cleanup();
    RenderBufferManager::Destroy();
}

INSTANTIATE_TEST_SUITE_P(GLES, CameraDrawGLESTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "ES" + std::to_string(info.param); });
}
