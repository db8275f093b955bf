// The display manager and the OpenGL ES display surfaces on a real context: which GL objects exist for a
// render size, sample count and formats, what a recreation rebuilds, present with its upscale, external
// displays and the display C API.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include "Classes/UI/VornaView.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/Vorna/GlesHelper.h"
#include "ShellTestSupport.h"

namespace
{
class DisplaySurfaces : public ShellTest
{
protected:
    // Launched and active: the main display's surface exists at the screen's 64 x 32 pixels.
    void StartWithSurface()
    {
        StartApplication();
        testing::internal::CaptureStdout();
        Run("launch active");
        testing::internal::GetCapturedStdout();
        ASSERT_NE(Main(), nullptr) << "no OpenGL ES context here";
    }
    DisplayConnection* MainDisplay() const { return m_Controller->mainDisplay(); }
    VornaDisplaySurfaceGLES* Main() const { return MainDisplay()->surfaceGLES(); }
    static RenderingSurfaceParams Params(int samples, int width, int height, bool color32 = true, bool depth24 = true,
                                         bool cache = false)
    {
        RenderingSurfaceParams params;
        params.sampleCount = samples;
        params.renderWidth = width;
        params.renderHeight = height;
        params.color32Bit = color32;
        params.depth24Bit = depth24;
        params.targetInTextureCache = cache;
        return params;
    }
    static GLint RenderbufferValue(uint32_t renderbuffer, GLenum name)
    {
        GLint value = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, name, &value);
        return value;
    }
};
}

TEST_F(DisplaySurfaces, RenderSizeOfTheScreenWithoutMultisamplingWrapsTheSystemFramebuffer)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(true, false, true);
    MainDisplay()->recreateSurface(Params(0, -1, -1));
    VornaDisplaySurfaceGLES* surface = Main();
    ContextScope scope(surface);
    EXPECT_EQ(surface->systemWidth, 64u);
    EXPECT_EQ(surface->systemHeight, 32u);
    EXPECT_EQ(surface->targetWidth, 64u);
    EXPECT_EQ(surface->targetHeight, 32u);
    EXPECT_EQ(surface->targetFramebuffer, 0u);
    EXPECT_EQ(surface->targetColorRT, 0u);
    EXPECT_EQ(surface->msaaFramebuffer, 0u);
    EXPECT_NE(surface->systemFramebuffer, 0u);
    EXPECT_EQ(RenderbufferValue(surface->systemColorRenderbuffer, GL_RENDERBUFFER_WIDTH), 64);
    EXPECT_EQ(RenderbufferValue(surface->systemColorRenderbuffer, GL_RENDERBUFFER_HEIGHT), 32);
    EXPECT_EQ(RenderbufferValue(surface->depthRenderbuffer, GL_RENDERBUFFER_INTERNAL_FORMAT), GL_DEPTH24_STENCIL8_OES);
    const RecordedSurface* color = RecordedSurfaceOf(surface->engineColorBuffer);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->desc.renderbuffer, surface->systemColorRenderbuffer);
    EXPECT_EQ(color->framebuffer, surface->systemFramebuffer);
    EXPECT_EQ(RecordedSurfaceOf(surface->engineDepthBuffer)->desc.renderbuffer, surface->depthRenderbuffer);
    EXPECT_EQ(surface->systemColorBuffer, nullptr);
    EXPECT_EQ(surface->systemDepthBuffer, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
}

TEST_F(DisplaySurfaces, RecreatingWithTheSameInputsRebuildsNothing)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(true, false, true);
    MainDisplay()->recreateSurface(Params(0, -1, -1));
    const VornaDisplaySurfaceGLES before = *Main();
    Trace().clear();
    MainDisplay()->recreateSurface(Params(0, 64, 32));
    EXPECT_EQ(Main()->systemFramebuffer, before.systemFramebuffer);
    EXPECT_EQ(Main()->systemColorRenderbuffer, before.systemColorRenderbuffer);
    EXPECT_EQ(Main()->depthRenderbuffer, before.depthRenderbuffer);
    EXPECT_EQ(Trace().size(), 0u) << "no engine surface is made or refreshed";

    // Only the depth format changed: the depth buffer is rebuilt, the colour buffers are not.
    MainDisplay()->recreateSurface(Params(0, 64, 32, true, false));
    EXPECT_EQ(Main()->systemColorRenderbuffer, before.systemColorRenderbuffer);
    ContextScope scope(Main());
    EXPECT_EQ(RenderbufferValue(Main()->depthRenderbuffer, GL_RENDERBUFFER_INTERNAL_FORMAT), GL_DEPTH_COMPONENT16);
    EXPECT_EQ(Trace().size(), 0u) << "the engine buffers stay: neither the target nor the system buffer changed";
}

// A surface rebuilt from a packed depth and stencil buffer to a 16-bit depth buffer takes the stencil attachment
// off with the old buffer: the framebuffer is complete, with 16 depth bits and no stencil (the deleted packed
// buffer left there made it incomplete, and nothing was drawn); rebuilt with 24 bits again, both come back.
TEST_F(DisplaySurfaces, ASurfaceRebuiltWithSixteenDepthBitsKeepsNoStencilAndIsComplete)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(true, false, true);
    MainDisplay()->recreateSurface(Params(0, -1, -1));
    auto attachment = [&](GLenum point, GLenum name) {
        GLint value = -1;
        glBindFramebuffer(GL_FRAMEBUFFER, Main()->systemFramebuffer);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, point, name, &value);
        return value;
    };
    {
        ContextScope scope(Main());
        EXPECT_EQ(attachment(GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE), GL_RENDERBUFFER);
    }
    MainDisplay()->recreateSurface(Params(0, -1, -1, true, false));
    {
        ContextScope scope(Main());
        EXPECT_EQ(attachment(GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE), GL_NONE);
        EXPECT_EQ(attachment(GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME), GLint(Main()->depthRenderbuffer));
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    }
    MainDisplay()->recreateSurface(Params(0, -1, -1, true, true));
    {
        ContextScope scope(Main());
        EXPECT_EQ(attachment(GL_STENCIL_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME), GLint(Main()->depthRenderbuffer));
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    }
}

TEST_F(DisplaySurfaces, ASmallerRenderSizeRendersIntoATargetTextureThatPresentUpscales)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(true, false, true);
    MainDisplay()->recreateSurface(Params(0, 32, 16));
    VornaDisplaySurfaceGLES* surface = Main();
    EXPECT_EQ(surface->targetWidth, 32u);
    EXPECT_EQ(surface->targetHeight, 16u);
    EXPECT_NE(surface->targetFramebuffer, 0u);
    EXPECT_NE(surface->targetColorRT, 0u);
    EXPECT_EQ(surface->targetTextureCache, nullptr);
    const RecordedSurface* color = RecordedSurfaceOf(surface->engineColorBuffer);
    EXPECT_EQ(color->desc.textureName, surface->targetColorRT);
    EXPECT_EQ(color->desc.width, 32);
    EXPECT_EQ(color->framebuffer, surface->targetFramebuffer);
    ASSERT_NE(surface->systemColorBuffer, nullptr);
    ASSERT_NE(surface->systemDepthBuffer, nullptr);
    EXPECT_EQ(RecordedSurfaceOf(surface->systemColorBuffer)->desc.width, 64);
    EXPECT_EQ(RecordedSurfaceOf(surface->systemColorBuffer)->desc.samples, 1);
    EXPECT_EQ(RecordedSurfaceOf(surface->systemDepthBuffer)->desc.renderbuffer, 0u) << "no storage of its own";
    EXPECT_EQ(RecordedSurfaceOf(surface->systemColorBuffer)->framebuffer, surface->systemFramebuffer);
    {
        // The depth buffer belongs to the innermost framebuffer: the target's.
        ContextScope scope(surface);
        EXPECT_EQ(RenderbufferValue(surface->depthRenderbuffer, GL_RENDERBUFFER_WIDTH), 32);
        glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    }
    Trace().clear();
    const long frames = HostPresentedFrameCount();
    MainDisplay()->present();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"BlitToSystemBuffer(32x16->64x32)"}));
    EXPECT_EQ(EngineStandInScreen().activeColor, surface->systemColorBuffer);
    EXPECT_EQ(HostPresentedFrameCount(), frames + 1);
    EXPECT_EQ(HostLastPresentedFrame().width, 64) << "the screen gets the system buffer's size";

    // Back to the screen's size: the target goes and the system buffers with it.
    MainDisplay()->recreateSurface(Params(0, -1, -1));
    EXPECT_EQ(Main()->targetFramebuffer, 0u);
    EXPECT_EQ(Main()->systemColorBuffer, nullptr);
    EXPECT_EQ(RecordedSurfaceOf(Main()->engineColorBuffer)->desc.renderbuffer, Main()->systemColorRenderbuffer);
}

TEST_F(DisplaySurfaces, ATextureCacheTargetIsMadeEvenAtTheScreensSizeAndUpscaledOneToOne)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(true, false, true);
    MainDisplay()->recreateSurface(Params(0, -1, -1, true, true, true));
    VornaDisplaySurfaceGLES* surface = Main();
    ASSERT_NE(surface->targetTextureCache, nullptr);
    ASSERT_NE(surface->targetCacheTexture, nullptr);
    ASSERT_NE(surface->targetPixelBuffer, nullptr);
    EXPECT_EQ(surface->targetColorRT,
              GetGLTextureFromCVTextureCache(static_cast<CVTexture*>(surface->targetCacheTexture)));
    int width = 0, height = 0;
    EXPECT_NE(PixelBufferBytes(static_cast<CVPixelBuffer*>(surface->targetPixelBuffer), &width, &height), nullptr);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 32);
    Trace().clear();
    MainDisplay()->present();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"BlitToSystemBuffer(64x32->64x32)"}));
}

TEST_F(DisplaySurfaces, WithoutMultisamplingARequestOfFourSamplesIsStoredAsNone)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(false, false, false);
    MainDisplay()->recreateSurface(Params(4, -1, -1));
    EXPECT_EQ(Main()->sampleCount, 0);
    EXPECT_EQ(Main()->msaaFramebuffer, 0u);
    Trace().clear();
    const uint32_t depth = Main()->depthRenderbuffer;
    MainDisplay()->recreateSurface(Params(4, -1, -1));
    EXPECT_EQ(Main()->depthRenderbuffer, depth) << "a second request of 4 is no change";
    EXPECT_EQ(Trace().size(), 0u);
    // 24-bit depth without packed depth-stencil: the 24-bit depth component format, no stencil.
    MainDisplay()->recreateSurface(Params(0, -1, -1, true, false));
    MainDisplay()->recreateSurface(Params(0, -1, -1, true, true));
    EXPECT_EQ(Main()->depthFormat, 0x81A6u);
}

TEST_F(DisplaySurfaces, WithMultisamplingTheEngineDrawsIntoTheMultisampledFramebufferResolvedIntoTheSystemOne)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(true, true, true);
    MainDisplay()->recreateSurface(Params(4, -1, -1));
    VornaDisplaySurfaceGLES* surface = Main();
    EXPECT_EQ(surface->sampleCount, 4);
    ASSERT_NE(surface->msaaFramebuffer, 0u);
    EXPECT_EQ(surface->targetFramebuffer, 0u);
    const RecordedSurface* color = RecordedSurfaceOf(surface->engineColorBuffer);
    EXPECT_EQ(color->desc.renderbuffer, surface->msaaColorRenderbuffer);
    EXPECT_EQ(color->desc.samples, 4);
    EXPECT_EQ(color->framebuffer, surface->msaaFramebuffer);
    {
        ContextScope scope(surface);
        EXPECT_GE(RenderbufferValue(surface->msaaColorRenderbuffer, GL_RENDERBUFFER_SAMPLES), 4);
        EXPECT_GE(RenderbufferValue(surface->depthRenderbuffer, GL_RENDERBUFFER_SAMPLES), 4);
        glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFramebuffer);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), (GLenum)GL_FRAMEBUFFER_COMPLETE);
    }
    // The engine's picture reaches the screen through the resolve: a red clear of the multisampled buffer.
    {
        ContextScope scope(surface);
        glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFramebuffer);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    MainDisplay()->present();
    const HostFrame& frame = HostLastPresentedFrame();
    ASSERT_EQ(frame.pixels.size(), 64u * 32u * 4u);
    EXPECT_EQ(frame.pixels[0], 255);
    EXPECT_EQ(frame.pixels[1], 0);
    EXPECT_EQ(frame.pixels[3], 255);
}

TEST_F(DisplaySurfaces, AnExternalDisplayIsMadeAtFirstUseAndTakesItsRenderSizeAtTheNextPresent)
{
    StartWithSurface();
    SetGlesExtensionFlagsForTesting(true, false, true);
    HostScreen external{HostRectMake(0, 0, 40, 30), 1.0f};
    HostConnectScreen(&external);
    EXPECT_EQ(VornaDisplayCount(), 2);
    DisplayConnection* display = DisplayManager::Instance()->display(&external);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->view(), nullptr);
    int32_t width = 0, height = 0;
    VornaDisplaySystemExtents(&external, &width, &height);
    EXPECT_EQ(width, 40);
    EXPECT_EQ(height, 30);
    ASSERT_NE(dynamic_cast<VornaRenderingView*>(display->view()), nullptr);
    ASSERT_NE(display->surfaceGLES(), nullptr);
    EXPECT_NE(display->surfaceGLES()->systemFramebuffer, 0u);
    void* color = nullptr;
    void* depth = nullptr;
    VornaDisplayRenderingBuffers(&external, &color, &depth);
    EXPECT_EQ(color, display->surface()->engineColorBuffer);
    EXPECT_EQ(depth, display->surface()->engineDepthBuffer);

    VornaDisplaySetRenderingResolution(&external, 20, 15);
    EXPECT_TRUE(display->needRecreateSurface());
    EXPECT_EQ(display->surface()->targetWidth, 40u) << "nothing changes before the next present";
    display->present();
    EXPECT_FALSE(display->needRecreateSurface());
    EXPECT_EQ(display->surface()->targetWidth, 20u);
    EXPECT_EQ(display->surface()->targetHeight, 15u);
    EXPECT_EQ(display->requestedRenderingSize().width, 20.0f);
    EXPECT_EQ(display->requestedRenderingSize().height, 15.0f);

    // The main screen's request goes to the screen manager, never to the connection.
    Trace().clear();
    testing::internal::CaptureStdout();
    VornaDisplaySetRenderingResolution(&HostScreen::Main(), 48, 24);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Requesting Resolution: 48x24\n");
    EXPECT_FALSE(MainDisplay()->needRecreateSurface());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"RequestResolution(48,24,true,-1)"}));

    Trace().clear();
    HostDisconnectScreen(&external);
    // Its engine and system buffers (it renders into a target now) go with it.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DetachDisplayBuffers", "DestroyColorSurface", "DestroyColorSurface",
                                                 "DestroyDepthSurface", "DestroyDepthSurface",
                                                 "Display.RecreateDisplayList(1)"}));
    EXPECT_FALSE(VornaDisplayAvailable(&external));
    EXPECT_EQ(VornaDisplayCount(), 1);
    // A screen without a connection gets empty answers.
    VornaDisplaySystemExtents(&external, &width, &height);
    EXPECT_EQ(width, 0);
    VornaDisplayRenderingBuffers(&external, &color, nullptr);
    EXPECT_EQ(color, nullptr);
}

TEST_F(DisplaySurfaces, DisplayManagerIsInitialisedOnce)
{
    DisplayManager::Initialize();
    EXPECT_DEATH(DisplayManager::Initialize(), "\\[DisplayManager Initialize\\] called after creating handler");
    EXPECT_EQ(DisplayManager::Instance()->displayCount(), 1);
    EXPECT_EQ(DisplayManager::Instance()->mainDisplay()->screen(), &HostScreen::Main());
}
