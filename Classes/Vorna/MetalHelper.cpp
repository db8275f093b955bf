// Metal display surfaces and frame steps over the engine's Metal surface forwarders.
#include "Classes/Vorna/MetalHelper.h"

#include "Classes/EngineInterfaces.h"
#include "Classes/VornaAppController.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Platform/Host/HostAssert.h"

#include <algorithm>

namespace
{
// Builds the textures and engine render surfaces of a Metal display and carries each frame from
// drawable to commit. When the target has the system size and is not kept in the texture cache,
// the engine's colour surface is tied to the drawable's own texture. Otherwise the engine draws
// for targetColorRT, and PreparePresentMTL scales that onto the drawable. CreateEngineBuffersMTL
// and StartFrameMTL choose their path by which textures are set, so the target and depth textures
// have to be made first. Within a frame, the drawable is taken before anything is presented, and
// TeardownFrameMTL commits last.
const char* const kUnit = "Classes/Vorna/MetalHelper";
std::atomic<int32_t> gMetalFrameCounter{0};

VornaSurfaceDescMTL SystemDesc(const VornaDisplaySurfaceMTL* s)
{
    return VornaSurfaceDescMTL{int32_t(s->systemWidth), int32_t(s->systemHeight), 1, true};
}

// Sizes the engine's surfaces by the target, not by the screen. A sample count of 0 or 1 becomes
// 1, while 4 stays 4, so the description holds at least one sample.
VornaSurfaceDescMTL TargetDesc(const VornaDisplaySurfaceMTL* s)
{
    return VornaSurfaceDescMTL{int32_t(s->targetWidth), int32_t(s->targetHeight), s->sampleCount > 1 ? s->sampleCount : 1,
                               true};
}

// Makes a one-level 2D texture of the target's size. It is null without a device, so callers test
// the result before they label it or build on it.
mtl::Ref<mtl::Texture> NewTexture(const VornaDisplaySurfaceMTL* s, uint64_t type, uint64_t format, int samples)
{
    if (!s->device)
        return nullptr;
    mtl::TextureDescriptor d;
    d.textureType = type;
    d.width = s->targetWidth;
    d.height = s->targetHeight;
    d.depth = 1;
    d.pixelFormat = format;
    d.arrayLength = 1;
    d.mipmapLevelCount = 1;
    d.sampleCount = uint64_t(samples);
    return s->device->newTextureWithDescriptor(d);
}

// Both ways out of PreparePresentMTL call this, so the render delegate hears of the frame whether
// or not it was scaled.
void ShellNotifyFrameResolved() { ShellNotifyRenderDelegate(ShellSelector::onFrameResolved); }
} // namespace

int32_t MetalFrameCounter() { return gMetalFrameCounter.load(); }

mtl::Ref<mtl::Device> ShellMetalDevice()
{
    // The device is made once and shared by every display that asks for it.
    static mtl::Ref<mtl::Device> device = mtl::Device::CreateSystemDefaultDevice("Vorna Metal on OpenGL ES 3");
    // This test runs on each call, so one made without a usable context returns null and a later
    // one can still succeed.
    if (!device->ExecutesOnGL() && !device->ExecuteOnCurrentGLContext())
        return nullptr;
    return device;
}

std::unique_ptr<VornaDisplaySurfaceMTL> CreateDisplaySurfaceMTL()
{
    auto surface = std::make_unique<VornaDisplaySurfaceMTL>();
    // ownedLayer holds the layer's lifetime and layer is only a bare pointer to it, so replacing
    // ownedLayer means setting layer again too.
    surface->ownedLayer = std::make_unique<mtl::MetalLayer>();
    surface->layer = surface->ownedLayer.get();
    surface->device = ShellMetalDevice();
    // Without a device there is no queue either, yet the surface is still returned; code that uses
    // it has to check device.
    surface->commandQueue = surface->device ? surface->device->newCommandQueue() : nullptr;
    surface->api = 4;
    return surface;
}

void ShowDrawableMTL(VornaDisplaySurfaceMTL* surface, uint32_t systemFramebuffer)
{
    // The drawable is held from StartFrameMTL until EndFrameMTL drops it, so the copy has to
    // happen between the two.
    if (!surface->drawable || !surface->device)
        return;
    surface->device->BlitToGLFramebuffer(*surface->drawable->texture(), systemFramebuffer, surface->systemWidth,
                                         surface->systemHeight);
}

void CreateSystemSurfaceMTL(VornaDisplaySurfaceMTL* surface)
{
    // The texture belongs to a drawable of the earlier setup, which may have another size.
    surface->systemColorTexture.reset();
    if (mtl::MetalLayer* layer = surface->layer)
    {
        layer->presentsWithTransaction = false;
        layer->drawsAsynchronously = true;
        const double black[4] = {0, 0, 0, 1};
        std::copy(black, black + 4, layer->backgroundColor);
        layer->device = surface->device;
        layer->pixelFormat = mtl::kPixelFormatBGRA8Unorm;
        // A framebuffer-only drawable could be rendered to but not read, and ShowDrawableMTL
        // copies from its texture.
        layer->framebufferOnly = false;
        // Drawables come in the system size. With a target of 1280 x 720 on a 1920 x 1080 system
        // buffer they are 1920 x 1080, and the blit in PreparePresentMTL makes up the difference.
        layer->drawableWidth = surface->systemWidth;
        layer->drawableHeight = surface->systemHeight;
    }
    surface->colorFormat = mtl::kPixelFormatBGRA8Unorm;
}

void DestroySystemSurfaceMTL(VornaDisplaySurfaceMTL* surface) { surface->systemColorTexture.reset(); }

void CreateTargetSurfaceMTL(VornaDisplaySurfaceMTL* surface)
{
    // Releases what an earlier call left, so this can be called again after a size change without
    // losing the old cache handles.
    DestroyTargetSurfaceMTL(surface);
    const bool otherSize =
        surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight;
    if (otherSize || surface->targetInTextureCache)
    {
        if (surface->targetInTextureCache)
        {
            CVTextureCache* cache = CreateCVTextureCache();
            surface->targetTextureCache = cache;
            CVPixelBuffer* pixelBuffer = nullptr;
            CVTexture* texture = cache ? CreateReadableCVTexture(cache, int(surface->targetWidth),
                                                                 int(surface->targetHeight), &pixelBuffer)
                                       : nullptr;
            // The handles are stored even when no texture came out, so that
            // DestroyTargetSurfaceMTL can release whichever of them were made.
            surface->targetCacheTexture = texture;
            surface->targetPixelBuffer = pixelBuffer;
            // The cache hands out a pointer to a texture reference. Copying that reference gives
            // the surface a hold of its own.
            if (texture)
                if (auto* metal = static_cast<mtl::Ref<mtl::Texture>*>(GetMetalTextureFromCVTextureCache(texture)))
                    surface->targetColorRT = *metal;
        }
        // Without a texture from the cache, one from a descriptor.
        if (!surface->targetColorRT)
            surface->targetColorRT = NewTexture(surface, mtl::kTextureType2D, mtl::kPixelFormatBGRA8Unorm, 1);
        if (surface->targetColorRT)
            surface->targetColorRT->setLabel("targetColorRT");
    }
    // Multisampling does not depend on the size test: with equal sizes and 4 samples only
    // targetAAColorRT is made, and targetColorRT stays null.
    if (surface->sampleCount > 1)
    {
        surface->targetAAColorRT =
            NewTexture(surface, mtl::kTextureType2DMultisample, mtl::kPixelFormatBGRA8Unorm, surface->sampleCount);
        if (surface->targetAAColorRT)
            surface->targetAAColorRT->setLabel("targetAAColorRT");
    }
}

void DestroyTargetSurfaceMTL(VornaDisplaySurfaceMTL* surface)
{
    // The surface's texture references go first, then the cache texture and pixel buffer behind
    // them, and the cache itself last.
    surface->targetColorRT.reset();
    surface->targetAAColorRT.reset();
    if (surface->targetCacheTexture)
        ReleaseCVTexture(static_cast<CVTexture*>(surface->targetCacheTexture));
    if (surface->targetPixelBuffer)
        ReleasePixelBuffer(static_cast<CVPixelBuffer*>(surface->targetPixelBuffer));
    if (surface->targetTextureCache)
        ReleaseCVTextureCache(static_cast<CVTextureCache*>(surface->targetTextureCache));
    // Cleared handles keep a second call from releasing the same objects again.
    surface->targetCacheTexture = surface->targetPixelBuffer = surface->targetTextureCache = nullptr;
}

void CreateDepthBufferMTL(VornaDisplaySurfaceMTL* surface)
{
    surface->depthTexture.reset();
    surface->stencilTexture.reset();
    // Metal wants the same sample count on all attachments of a pass, so depth and stencil follow
    // the rule that decides on targetAAColorRT.
    const bool msaa = surface->sampleCount > 1;
    const uint64_t type = msaa ? mtl::kTextureType2DMultisample : mtl::kTextureType2D;
    const int samples = msaa ? surface->sampleCount : 1;
    surface->depthTexture = NewTexture(surface, type, mtl::kPixelFormatDepth32Float, samples);
    surface->stencilTexture = NewTexture(surface, type, mtl::kPixelFormatStencil8, samples);
}

void DestroyDepthBufferMTL(VornaDisplaySurfaceMTL* surface)
{
    surface->depthTexture.reset();
    surface->stencilTexture.reset();
}

// Passes the existing buffers back in and stores what is returned, so it serves both for the first
// setup and for a rebuild.
void CreateEngineBuffersMTL(VornaDisplaySurfaceMTL* surface)
{
    // A multisampled texture is drawn into and paired with targetColorRT, which is null when there
    // is no separate target. With neither texture, a surface without a texture stands in until
    // StartFrameMTL attaches the drawable's.
    if (surface->targetAAColorRT)
        surface->engineColorBuffer = VornaCreateColorSurfaceMTL(surface->engineColorBuffer, surface->targetAAColorRT,
                                                                surface->targetColorRT, TargetDesc(surface));
    else if (surface->targetColorRT)
        surface->engineColorBuffer =
            VornaCreateColorSurfaceMTL(surface->engineColorBuffer, surface->targetColorRT, nullptr, TargetDesc(surface));
    else
        surface->engineColorBuffer = VornaCreateRenderSurfaceMTL(surface->engineColorBuffer, true, SystemDesc(surface));
    surface->engineDepthBuffer = VornaCreateDepthSurfaceMTL(surface->engineDepthBuffer, surface->depthTexture,
                                                            surface->stencilTexture, TargetDesc(surface));
    // The system pair is needed only as the destination of the scaling blit. Without targetColorRT
    // it is destroyed and cleared, and PreparePresentMTL returns before using it.
    if (surface->targetColorRT)
    {
        surface->systemColorBuffer = VornaCreateRenderSurfaceMTL(surface->systemColorBuffer, true, SystemDesc(surface));
        surface->systemDepthBuffer =
            VornaCreateRenderSurfaceMTL(surface->systemDepthBuffer, false, SystemDesc(surface));
    }
    else
    {
        VornaDestroyRenderSurfaceMTL(surface->systemColorBuffer);
        VornaDestroyRenderSurfaceMTL(surface->systemDepthBuffer);
        surface->systemColorBuffer = surface->systemDepthBuffer = nullptr;
    }
}

void DestroyEngineBuffersMTL(VornaDisplaySurfaceMTL* surface)
{
    VornaDestroyRenderSurfaceMTL(surface->engineColorBuffer);
    VornaDestroyRenderSurfaceMTL(surface->systemColorBuffer);
    VornaDestroyRenderSurfaceMTL(surface->engineDepthBuffer);
    VornaDestroyRenderSurfaceMTL(surface->systemDepthBuffer);
    // The pointers are cleared because the create calls receive them as the old buffers, and the
    // frame steps test them to choose a pair.
    surface->engineColorBuffer = surface->systemColorBuffer = nullptr;
    surface->engineDepthBuffer = surface->systemDepthBuffer = nullptr;
}

void PrepareFrameMTL(VornaDisplaySurfaceMTL* mainSurface)
{
    // fetch_add returns the old value, so the first frame gets 0 + 1 = 1. The number moves on even
    // when there is no main surface.
    const int32_t frame = gMetalFrameCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (!mainSurface)
        return;
    if (mainSurface->engineColorBuffer && mainSurface->engineDepthBuffer)
        VornaStartFrameMTL(mainSurface->engineColorBuffer, mainSurface->engineDepthBuffer, frame);
    else
        VornaStartFrameMTL(mainSurface->systemColorBuffer, mainSurface->systemDepthBuffer, frame);
}

void StartFrameMTL(VornaDisplaySurfaceMTL* surface)
{

    // Lets go of the last drawable before asking for another, since a layer has only a few to give
    // out.
    surface->drawable.reset();
    surface->drawable = surface->layer ? surface->layer->nextDrawable() : nullptr;
    // Without a drawable no render target is set here; PresentMTL and ShowDrawableMTL return early
    // for the same reason.
    if (!surface->drawable)
        return;
    surface->systemColorTexture = surface->drawable->texture();
    // The drawable's texture changes from frame to frame, so the surface that uses it is renewed
    // here: the system buffer when a blit follows, otherwise the engine's, either beside the
    // multisampled texture or as the colour texture itself.
    if (surface->targetColorRT)
        surface->systemColorBuffer = VornaCreateColorSurfaceMTL(surface->systemColorBuffer, surface->systemColorTexture,
                                                                nullptr, SystemDesc(surface));
    else if (surface->targetAAColorRT)
        surface->engineColorBuffer = VornaCreateColorSurfaceMTL(surface->engineColorBuffer, surface->targetAAColorRT,
                                                                surface->systemColorTexture, TargetDesc(surface));
    else
        surface->engineColorBuffer = VornaCreateColorSurfaceMTL(surface->engineColorBuffer,
                                                                surface->systemColorTexture, nullptr, TargetDesc(surface));
    if (surface->engineColorBuffer && surface->engineDepthBuffer)
        VornaSetRenderTargetMTL(surface->engineColorBuffer, surface->engineDepthBuffer);
    else
        VornaSetRenderTargetMTL(surface->systemColorBuffer, surface->systemDepthBuffer);
}

void PreparePresentMTL(VornaDisplaySurfaceMTL* surface)
{
    // The capture comes before the switch to the system buffers, while the engine's picture is
    // still the one to make active.
    if (surface->screenshotAllowed && VornaIsScreenshotRequested())
    {
        if (surface->engineColorBuffer && surface->engineDepthBuffer)
            VornaSetActiveRenderTargetMTL(surface->engineColorBuffer, surface->engineDepthBuffer);
        else
            VornaSetActiveRenderTargetMTL(surface->systemColorBuffer, surface->systemDepthBuffer);
        VornaCaptureScreenshot();
    }
    if (!surface->targetColorRT)
    {
        ShellNotifyFrameResolved();
        return;
    }
    HOST_ASSERT(surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0, kUnit,
                "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
    // The system pair has to be the target before the blit, which is given only its source texture
    // and the two sizes.
    VornaSetRenderTargetMTL(surface->systemColorBuffer, surface->systemDepthBuffer);
    VornaSetActiveRenderTargetMTL(surface->systemColorBuffer, surface->systemDepthBuffer);
    VornaBlitToSystemBufferMTL(surface->targetColorRT, surface->targetWidth, surface->targetHeight,
                               surface->systemWidth, surface->systemHeight);
    ShellNotifyFrameResolved();
}

void PresentMTL(VornaDisplaySurfaceMTL* surface)
{
    if (!surface->drawable)
        return;
    // This only records the present on the current command buffer, so it has to run before
    // TeardownFrameMTL commits.
    if (mtl::CommandBuffer* buffer = VornaCurrentCommandBufferMTL())
        buffer->presentDrawable(surface->drawable);
}

void EndFrameMTL(VornaDisplaySurfaceMTL* surface)
{
    surface->systemColorTexture.reset();
    surface->drawable.reset();
}

void TeardownFrameMTL()
{
    mtl::Ref<mtl::CommandBuffer> buffer = VornaTakeCommandBufferMTL();
    if (!buffer)
        return;
    // The number is copied into the handler because the counter may already have moved on when the
    // GPU finishes.
    const int32_t frame = gMetalFrameCounter.load();
    buffer->addCompletedHandler([frame](mtl::CommandBuffer*) { VornaFrameCompletedMTL(frame); });
    buffer->commit();
}
