// OpenGL ES display surfaces: which GL objects exist for a render size, sample count and formats, the
// engine surfaces over them, and the steps before presentation.
#include "Classes/Vorna/GlesHelper.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Classes/DeviceModel.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/ShellState.h"
#include "Classes/UI/VornaView.h"
#include "Classes/Vorna/MetalHelper.h"
#include "Classes/VornaAppController.h"
#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/HostAssert.h"

#define GLES_HELPER_CHK(expression)                                                                                    \
    do                                                                                                                 \
    {                                                                                                                  \
        expression;                                                                                                    \
        CheckGLError(kUnit, __LINE__);                                                                                 \
    } while (0)

namespace
{
const char* const kUnit = "Classes/Vorna/GlesHelper";
// These three flags are false until InitRenderingGLES runs; a surface built earlier gets no
// multisampling and no packed stencil.
bool gDiscardSupported = false;
bool gMsaaSupported = false;
bool gPackedDepthStencil = false;
// The main display's context as the device hooks fetched it.
GlesContext* gDeviceContext = nullptr;

using DiscardFramebufferEXT = void (*)(GLenum target, GLsizei count, const GLenum* attachments);

// A surface without a context is treated as OpenGL ES 2, the branch that relies on extensions.
int ApiOf(const VornaDisplaySurfaceGLES* surface)
{
    return surface->context != nullptr ? surface->context->Api() : apiOpenGLES2;
}

// Above API 2 with the core call, else with the discard extension when present.
void DiscardAttachments(int api, GLenum target, GLsizei count, const GLenum* attachments)
{
    if (api > 2)
    {
        GLES_HELPER_CHK(glInvalidateFramebuffer(target, count, attachments));
        return;
    }
    // The lookup happens once, on the first call that gets here, and its result is kept for the
    // rest of the process.
    static auto discard = reinterpret_cast<DiscardFramebufferEXT>(GlesGetProcAddress("glDiscardFramebufferEXT"));
    if (gDiscardSupported && discard != nullptr)
        GLES_HELPER_CHK(discard(target, count, attachments));
}

// Multisampled renderbuffer storage: the core call above API 2, else the Apple extension's.
void MultisampleStorage(int api, GLsizei samples, GLenum format, GLsizei width, GLsizei height)
{
    if (api > 2)
    {
        GLES_HELPER_CHK(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height));
        return;
    }
    using Storage = void (*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    static auto storage = reinterpret_cast<Storage>(GlesGetProcAddress("glRenderbufferStorageMultisampleAPPLE"));
    if (storage != nullptr)
        GLES_HELPER_CHK(storage(GL_RENDERBUFFER, samples, format, width, height));
}

// Zeroes the caller's field, so destroying twice is harmless and a zero name can be read as "does
// not exist". GL contexts do not share framebuffer objects, so the context that made this one must
// be current.
void DeleteFramebuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_HELPER_CHK(glDeleteFramebuffers(1, &name));
    name = 0;
}

// Same contract as DeleteFramebuffer: zero is skipped, and the field is cleared so that later
// checks see no buffer.
void DeleteRenderbuffer(uint32_t& name)
{
    if (name == 0)
        return;
    GLES_HELPER_CHK(glDeleteRenderbuffers(1, &name));
    name = 0;
}

GlesContext* FetchMainContext()
{
    GlesContext* context = VornaMainDisplayContext();
    return context != nullptr ? context : VornaMainDisplayContext();
}
}

// Borrows the main display's context and never frees it; deleting the cache leaves the context and
// the textures made through it alone.
struct CVTextureCache
{
    GlesContext* context;
};

// Pixels in ordinary memory, 4 bytes each in BGRA order with no padding between rows, so row y
// starts at y * width * 4.
struct CVPixelBuffer
{
    int width;
    int height;
    std::vector<uint8_t> bytes;
};

// One of two forms, by rendering API: with OpenGL ES a GL texture name and a null Metal reference,
// with Metal a name of 0 and the reference.
struct CVTexture
{
    GLuint name;
    int width;
    int height;
    // With Metal rendering: the frame as a Metal texture (BGRA), handed to the device by its reference.
    mtl::Ref<mtl::Texture> metal;
};

void CheckGLError(const char* file, int line) { GlesCheckError(file, line); }

// A null surface, or one without a context, gives a scope that changes nothing.
ContextScope::ContextScope(const VornaDisplaySurfaceGLES* surface)
    : ContextScope(surface != nullptr ? surface->context : nullptr)
{
}

// Switches only when the wanted context is not current yet, so nested scopes on one surface cost
// no further switch. That is why the Create functions can call the Destroy functions inside their
// own scope.
ContextScope::ContextScope(GlesContext* wanted) : m_Previous(GlesContext::Current()), m_Wanted(wanted)
{
    if (m_Wanted != nullptr && m_Wanted != m_Previous)
        GlesContext::SetCurrent(m_Wanted);
}

// Tests the same condition as the constructor, so it undoes exactly what was done. If no context
// was current before, none is afterwards.
ContextScope::~ContextScope()
{
    if (m_Wanted != nullptr && m_Wanted != m_Previous)
        GlesContext::SetCurrent(m_Previous);
}

bool GlesDiscardSupported() { return gDiscardSupported; }
bool GlesMsaaSupported() { return gMsaaSupported; }
bool GlesPackedDepthStencil() { return gPackedDepthStencil; }

// The values hold until the next call or until InitRenderingGLES sets them again.
void SetGlesExtensionFlagsForTesting(bool discard, bool msaa, bool packedDepthStencil)
{
    gDiscardSupported = discard;
    gMsaaSupported = msaa;
    gPackedDepthStencil = packedDepthStencil;
}

// Sets the capability flags the surface functions read, so it has to run before surfaces are
// built.
void InitRenderingGLES()
{
    // Metal's layer runs on an OpenGL ES 3 context on this host: the same flags.
    const int api = VornaSelectedRenderingAPI();
    HOST_ASSERT(api == apiOpenGLES2 || api == apiOpenGLES3 || api == apiMetal, kUnit,
                "api == apiOpenGLES2 || api == apiOpenGLES3");
    // OpenGL ES 2 has these three features only as extensions, so each is looked up. OpenGL ES 3
    // has framebuffer invalidation, multisampled renderbuffers and packed depth-stencil in its
    // core.
    if (api == apiOpenGLES2)
    {
        gDiscardSupported = VornaGLExtensionSupported("GL_EXT_discard_framebuffer");
        gMsaaSupported = VornaGLExtensionSupported("GL_APPLE_framebuffer_multisample");
        gPackedDepthStencil = VornaGLExtensionSupported("GL_OES_packed_depth_stencil");
    }
    else
        gDiscardSupported = gMsaaSupported = gPackedDepthStencil = true;
}

// With a launch context, the new one takes the same API version and is created against it. Without
// one, OpenGL ES 3 is tried before 2, and the first that can be created wins. The result may be
// null, and the caller owns it.
std::unique_ptr<GlesContext> CreateGLESContext(GlesContext* launchContext)
{
    if (launchContext != nullptr)
        return GlesContext::Create(launchContext->Api(), launchContext);
    for (int api : {apiOpenGLES3, apiOpenGLES2})
    {
        if (api == apiOpenGLES3 && !ShellOSVersion7_0)
            continue;
        if (!ShellIsRenderingAPISupported(api))
            continue;
        if (std::unique_ptr<GlesContext> context = GlesContext::Create(api))
            return context;
    }
    return nullptr;
}

// Makes the buffer that is shown on screen, with storage taken from the view's drawable. Any
// earlier system surface is destroyed first, so it can be called again after a size change.
void CreateSystemSurfaceGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    DestroySystemSurfaceGLES(surface);
    // CreateTargetSurfaceGLES reads this for its multisampled buffer too: a resolve needs the same
    // colour format on both sides.
    surface->colorFormat = surface->color32Bit ? GL_RGBA8_OES : GL_RGB565;
    GlesDrawable* drawable = surface->layer != nullptr ? &surface->layer->drawable : nullptr;
    if (drawable != nullptr)
    {
        // The drawable needs its format and pixel size before the renderbuffer takes its storage
        // from it below.
        surface->layer->opaque = true;
        drawable->rgb565 = !surface->color32Bit;
        drawable->pixelWidth = (int)surface->systemWidth;
        drawable->pixelHeight = (int)surface->systemHeight;
    }
    GLES_HELPER_CHK(glGenRenderbuffers(1, &surface->systemColorRenderbuffer));
    GLES_HELPER_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
    if (surface->context != nullptr)
        surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, drawable);
    GLES_HELPER_CHK(glGenFramebuffers(1, &surface->systemFramebuffer));
    GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer));
    GLES_HELPER_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                              surface->systemColorRenderbuffer));
}

// May delete the depth buffer as well, when the engine was drawing straight into the system
// framebuffer. DisplayConnection::recreateSurface covers this by rebuilding depth whenever the
// system size changes.
void DestroySystemSurfaceGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    GLES_HELPER_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, 0));
    if (surface->systemColorRenderbuffer != 0)
    {
        GLES_HELPER_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
        // A null drawable detaches the renderbuffer from the layer before its name is deleted; the
        // call acts on the bound renderbuffer, hence the bind above.
        if (surface->context != nullptr)
            surface->context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
        GLES_HELPER_CHK(glBindRenderbuffer(GL_RENDERBUFFER, 0));
        DeleteRenderbuffer(surface->systemColorRenderbuffer);
    }
    // Without a target or multisampled framebuffer the depth buffer belongs to the system framebuffer.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0)
        DeleteRenderbuffer(surface->depthRenderbuffer);
    DeleteFramebuffer(surface->systemFramebuffer);
}

// Adds the layers between the engine and the system buffer, if any are needed. With a 2000 x 1000
// screen, a 1000 x 500 target and 4 samples there is a 1000 x 500 texture plus a multisampled
// buffer of that size. With equal sizes, no texture cache and at most 1 sample nothing is made,
// and the engine draws into the system framebuffer.
void CreateTargetSurfaceGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    DestroyTargetSurfaceGLES(surface);
    const GLsizei width = (GLsizei)surface->targetWidth, height = (GLsizei)surface->targetHeight;
    if (surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight ||
        surface->targetInTextureCache)
    {
        if (surface->targetInTextureCache)
        {
            // A null cache needs no check here, because the texture call returns null for it and
            // the fallback below takes over.
            CVTextureCache* cache = CreateCVTextureCache();
            CVPixelBuffer* pixels = nullptr;
            CVTexture* texture = CreateReadableCVTexture(cache, width, height, &pixels);
            if (texture != nullptr)
            {
                surface->targetTextureCache = cache;
                surface->targetCacheTexture = texture;
                surface->targetPixelBuffer = pixels;
                surface->targetColorRT = GetGLTextureFromCVTextureCache(texture);
            }
            else
            {
                // A cache that cannot make the texture leaves a plain GL texture to render into.
                ReleasePixelBuffer(pixels);
                ReleaseCVTextureCache(cache);
            }
        }
        // Tests the stored cache, not the request, so a failed cache texture gets the same
        // treatment as one that was not asked for.
        const bool plain = surface->targetTextureCache == nullptr;
        if (plain)
            GLES_HELPER_CHK(glGenTextures(1, &surface->targetColorRT));
        GLES_HELPER_CHK(glBindTexture(GL_TEXTURE_2D, surface->targetColorRT));
        // OpenGL ES 2 can sample a texture whose sides are not powers of two only with clamped
        // edges and a filter without mipmaps. The default minifying filter uses mipmaps, and none
        // are made here.
        GLES_HELPER_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_HELPER_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_HELPER_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_HELPER_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        // A texture from the cache already has its storage and contents; only a plain one is given
        // storage here.
        if (plain)
        {
            const GLenum format = surface->color32Bit ? GL_RGBA : GL_RGB;
            const GLenum type = surface->color32Bit ? GL_UNSIGNED_BYTE : GL_UNSIGNED_SHORT_5_6_5;
            GLES_HELPER_CHK(glTexImage2D(GL_TEXTURE_2D, 0, (GLint)format, width, height, 0, format, type, nullptr));
        }
        GLES_HELPER_CHK(glGenFramebuffers(1, &surface->targetFramebuffer));
        GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer));
        GLES_HELPER_CHK(
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetColorRT, 0));
        GLES_HELPER_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    // Independent of the texture above: the multisampled buffer is resolved into the target
    // texture when there is one, else into the system framebuffer.
    if (gMsaaSupported && surface->sampleCount > 1)
    {
        GLES_HELPER_CHK(glGenRenderbuffers(1, &surface->msaaColorRenderbuffer));
        GLES_HELPER_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColorRenderbuffer));
        GLES_HELPER_CHK(glGenFramebuffers(1, &surface->msaaFramebuffer));
        GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFramebuffer));
        // Allocates storage for the renderbuffer bound above and must come before it is attached.
        // The colour format was set by CreateSystemSurfaceGLES.
        MultisampleStorage(ApiOf(surface), surface->sampleCount, surface->colorFormat, width, height);
        GLES_HELPER_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                                  surface->msaaColorRenderbuffer));
    }
}

// Clears each name and pointer it frees, so it works on a new zero-filled record and can be
// repeated.
void DestroyTargetSurfaceGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    // A name that came from the texture cache belongs to the CVTexture, which deletes it in
    // ReleaseCVTexture; deleting it here too would free it twice.
    if (surface->targetColorRT != 0 && surface->targetCacheTexture == nullptr)
        GLES_HELPER_CHK(glDeleteTextures(1, &surface->targetColorRT));
    ReleaseCVTexture(static_cast<CVTexture*>(surface->targetCacheTexture));
    ReleasePixelBuffer(static_cast<CVPixelBuffer*>(surface->targetPixelBuffer));
    ReleaseCVTextureCache(static_cast<CVTextureCache*>(surface->targetTextureCache));
    surface->targetCacheTexture = surface->targetPixelBuffer = surface->targetTextureCache = nullptr;
    surface->targetColorRT = 0;
    DeleteFramebuffer(surface->targetFramebuffer);
    DeleteRenderbuffer(surface->msaaColorRenderbuffer);
    DeleteFramebuffer(surface->msaaFramebuffer);
}

// Must run after the target step, because the buffer is attached to whichever framebuffer the
// engine will draw into.
void CreateDepthBufferGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    DestroyDepthBufferGLES(surface);
    if (gPackedDepthStencil)
        surface->depthFormat = surface->depth24Bit ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16;
    else
        surface->depthFormat = surface->depth24Bit ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16;
    GLES_HELPER_CHK(glGenRenderbuffers(1, &surface->depthRenderbuffer));
    GLES_HELPER_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRenderbuffer));
    const GLsizei width = (GLsizei)surface->targetWidth, height = (GLsizei)surface->targetHeight;
    // Colour and depth attachments of one framebuffer must have the same number of samples, so
    // this condition has to match the one for the colour buffer in CreateTargetSurfaceGLES.
    if (gMsaaSupported && surface->sampleCount > 1)
        MultisampleStorage(ApiOf(surface), surface->sampleCount, surface->depthFormat, width, height);
    else
        GLES_HELPER_CHK(glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, width, height));
    // Innermost layer first: multisampled, then target, then system. CreateEngineBuffersGLES picks
    // its framebuffer in the same order, and the two must stay in step.
    const uint32_t innermost = surface->msaaFramebuffer != 0     ? surface->msaaFramebuffer
                               : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                 : surface->systemFramebuffer;
    GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, innermost));
    GLES_HELPER_CHK(
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRenderbuffer));
    // The same renderbuffer serves as stencil only when its format is the packed one. The 16-bit
    // format and plain 24-bit depth hold no stencil bits.
    if (gPackedDepthStencil && surface->depth24Bit)
        GLES_HELPER_CHK(glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                                  surface->depthRenderbuffer));
}

void DestroyDepthBufferGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    DeleteRenderbuffer(surface->depthRenderbuffer);
}

// Wraps the GL names in engine surfaces and ties each colour and depth pair to its framebuffer.
// The old engine record is passed in with each new description and the field takes what comes
// back, so the names must be final by now.
void CreateEngineBuffersGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    const int api = ApiOf(surface);
    VornaSurfaceDescGLES color;
    uint32_t framebuffer = 0;
    // A renderbuffer or a texture name is filled in, depending on the layer: the target is a
    // texture because PreparePresentGLES samples it to fill the system buffer.
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        color.renderbuffer = surface->msaaColorRenderbuffer;
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        color.textureName = surface->targetColorRT;
    }
    else
    {
        framebuffer = surface->systemFramebuffer;
        color.renderbuffer = surface->systemColorRenderbuffer;
    }
    color.width = (int32_t)surface->targetWidth;
    color.height = (int32_t)surface->targetHeight;
    color.highPrecision = surface->color32Bit != 0;
    color.samples = surface->sampleCount;
    surface->engineColorBuffer = VornaCreateColorSurfaceGLES(api, surface->engineColorBuffer, color);

    VornaSurfaceDescGLES depth;
    depth.renderbuffer = surface->depthRenderbuffer;
    depth.width = color.width;
    depth.height = color.height;
    depth.highPrecision = surface->depth24Bit != 0;
    depth.samples = surface->sampleCount;
    surface->engineDepthBuffer = VornaCreateDepthSurfaceGLES(api, surface->engineDepthBuffer, depth);
    VornaSetRenderTargetGLES(api, surface->engineColorBuffer, surface->engineDepthBuffer, framebuffer);

    // With a layer in between, the system buffer needs engine surfaces of its own, as
    // PreparePresentGLES makes them the active target for the final blit.
    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        VornaSurfaceDescGLES systemColor;
        systemColor.renderbuffer = surface->systemColorRenderbuffer;
        systemColor.width = (int32_t)surface->systemWidth;
        systemColor.height = (int32_t)surface->systemHeight;
        systemColor.highPrecision = surface->color32Bit != 0;
        systemColor.samples = 1;
        surface->systemColorBuffer = VornaCreateColorSurfaceGLES(api, surface->systemColorBuffer, systemColor);
        VornaSurfaceDescGLES systemDepth = systemColor;
        // The system framebuffer has no depth buffer in this case, because the one depth buffer is
        // attached to the inner layer; the engine still gets a depth surface to pair with the
        // colour one.
        systemDepth.renderbuffer = 0;
        systemDepth.highPrecision = surface->depth24Bit != 0;
        surface->systemDepthBuffer = VornaCreateDepthSurfaceGLES(api, surface->systemDepthBuffer, systemDepth);
        VornaSetRenderTargetGLES(api, surface->systemColorBuffer, surface->systemDepthBuffer,
                                 surface->systemFramebuffer);
    }
    else
    {
        // The engine draws straight into the system buffer now: surfaces of an earlier target go.
        VornaDestroyColorSurfaceGLES(api, surface->systemColorBuffer);
        VornaDestroyDepthSurfaceGLES(api, surface->systemDepthBuffer);
        surface->systemColorBuffer = surface->systemDepthBuffer = nullptr;
    }
}

// Nulls the four pointers, so PrepareFrameGLES sees that there is nothing to draw into. The GL
// names underneath are left for the other Destroy functions.
void DestroyEngineBuffersGLES(VornaDisplaySurfaceGLES* surface)
{
    ContextScope scope(surface);
    const int api = ApiOf(surface);
    VornaDestroyColorSurfaceGLES(api, surface->engineColorBuffer);
    VornaDestroyColorSurfaceGLES(api, surface->systemColorBuffer);
    VornaDestroyDepthSurfaceGLES(api, surface->engineDepthBuffer);
    VornaDestroyDepthSurfaceGLES(api, surface->systemDepthBuffer);
    surface->engineColorBuffer = surface->systemColorBuffer = nullptr;
    surface->engineDepthBuffer = surface->systemDepthBuffer = nullptr;
}

// Brings the image to the system framebuffer in a fixed order: resolve the samples, take a
// requested screenshot, tell the render delegate, blit the target to screen size, then discard
// what is no longer needed. Discarding colour before the blit would lose the frame.
void PreparePresentGLES(VornaDisplaySurfaceGLES* surface)
{
    const int api = ApiOf(surface);
    {
        ContextScope scope(surface);
        if (surface->sampleCount > 1 && gMsaaSupported)
        {
            const uint32_t draw =
                surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
            GLES_HELPER_CHK(glBindFramebuffer(GL_READ_FRAMEBUFFER, surface->msaaFramebuffer));
            GLES_HELPER_CHK(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw));
            // Only colour is resolved, so depth and stencil of the multisampled buffer can be
            // dropped before the copy.
            const GLenum depthStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            DiscardAttachments(api, GL_READ_FRAMEBUFFER, 2, depthStencil);
            const GLint width = (GLint)surface->targetWidth, height = (GLint)surface->targetHeight;
            // Source and destination rectangles are equal, as a multisample resolve requires. That
            // also fits when drawing to the system framebuffer, since a missing target means
            // target and system sizes are the same.
            if (api > 2)
                GLES_HELPER_CHK(
                    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST));
            else if (auto resolve =
                         reinterpret_cast<void (*)()>(GlesGetProcAddress("glResolveMultisampleFramebufferAPPLE")))
                GLES_HELPER_CHK(resolve());
        }
        // Binds the resolved image first, so the capture is at render size and free of
        // multisampling; scaling to the screen comes later.
        if (surface->screenshotAllowed && VornaIsScreenshotRequested())
        {
            GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer != 0
                                                                  ? surface->targetFramebuffer
                                                                  : surface->systemFramebuffer));
            VornaCaptureScreenshot();
        }
    }
    // Called outside the scope above, so the context that was current before this function is
    // current again. The image is resolved but not yet scaled to the system buffer.
    ShellNotifyRenderDelegate(ShellSelector::onFrameResolved);
    // The name is zero when the engine drew into the system framebuffer, directly or through a
    // resolve, and the image is then already in place.
    if (surface->targetColorRT != 0)
    {
        ContextScope scope(VornaMainDisplayContext());
        // CreateEngineBuffersGLES makes both surfaces whenever there is a target framebuffer, so
        // this fails if the target was rebuilt without the engine buffers.
        HOST_ASSERT(surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0, kUnit,
                    "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
        VornaSetActiveRenderTargetGLES(api, surface->systemColorBuffer, surface->systemDepthBuffer);
        VornaBlitToSystemBufferGLES(surface->targetColorRT, surface->targetWidth, surface->targetHeight,
                                    surface->systemWidth, surface->systemHeight);
    }
    if (gDiscardSupported)
    {
        ContextScope scope(surface);
        const GLenum all[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
        if (surface->msaaFramebuffer != 0)
            DiscardAttachments(api, GL_READ_FRAMEBUFFER, 3, all);
        if (surface->targetFramebuffer != 0)
        {
            GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->targetFramebuffer));
            DiscardAttachments(api, GL_FRAMEBUFFER, 3, all);
        }
        GLES_HELPER_CHK(glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFramebuffer));
        // Starting at all + 1 with a count of 2 leaves out the colour attachment, which still has
        // to be presented.
        DiscardAttachments(api, GL_FRAMEBUFFER, 2, all + 1);
    }
}

// The context presents whichever renderbuffer is bound, so the system colour buffer is bound
// first. Returns quietly when there is no context or no system surface.
void PresentGLES(VornaDisplaySurfaceGLES* surface)
{
    if (surface->context == nullptr || surface->systemColorRenderbuffer == 0)
        return;
    ContextScope scope(surface);
    GLES_HELPER_CHK(glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer));
    surface->context->PresentRenderbuffer(GL_RENDERBUFFER);
}

// Points the engine at the main display's innermost buffers for the new frame, and does nothing
// until they exist. It switches no context, so the main display's should be current already.
void PrepareFrameGLES()
{
    DisplayManager* manager = DisplayManager::Existing();
    DisplayConnection* main = manager != nullptr ? manager->mainDisplay() : nullptr;
    VornaDisplaySurfaceGLES* surface = main != nullptr ? main->surfaceGLES() : nullptr;
    if (surface == nullptr || surface->engineColorBuffer == nullptr)
        return;
    VornaSetActiveRenderTargetGLES(ApiOf(surface), surface->engineColorBuffer, surface->engineDepthBuffer);
}

// Sets up the main display before asking for its context, because that context is created along
// with the display's surface. Success depends on the launch context alone.
bool GLESDeviceInit(int32_t)
{
    GlesContext* launch = ShellLaunchEAGLContext();
    unsigned width = 0, height = 0;
    ShellSetUpMainDisplay(&width, &height);
    gDeviceContext = FetchMainContext();
    // Falls back to the launch context when the main display has none, so that GL calls after this
    // still have a context.
    GlesContext::SetCurrent(gDeviceContext != nullptr ? gDeviceContext : launch);
    // Presents hand their frame to the rasteriser and read it back when the next frame is about to draw
    // (PlayerRender), so that frame's update overlaps the drawing; VORNA_DEFERRED_READBACK=0 reads each frame
    // back at its present.
    const char* deferred = getenv("VORNA_DEFERRED_READBACK");
    // Deferred read-back is on by default, and only the exact value "0" turns it off.
    GlesContext::SetDeferredReadBack(deferred == nullptr || strcmp(deferred, "0") != 0);
    VornaSetRenderWindowRect((int)width, (int)height);
    return launch != nullptr;
}

bool GLESDeviceStateValid() { return true; }

bool GLESDeviceNeedsReset(bool* needsReset)
{
    *needsReset = false;
    return true;
}

// Fetches the main context again if initialisation found none, then keeps it. While there is still
// none, this leaves no context current.
void GLESDeviceAcquireContext()
{
    if (gDeviceContext == nullptr)
        gDeviceContext = FetchMainContext();
    GlesContext::SetCurrent(gDeviceContext);
}

void GLESDeviceReleaseContext() { GlesContext::SetCurrent(nullptr); }

// The device-shutdown hook: the contexts go with their displays, so there is nothing to shut down here.
void GLESDeviceShutdown() {}

// Gives null when the main display has no context yet. CreateTextureFromCVTextureCache accepts a
// null cache, so callers may pass the result straight on.
CVTextureCache* CreateCVTextureCache()
{
    GlesContext* context = VornaTextureCacheAvailable() ? VornaMainDisplayContext() : nullptr;
    if (context == nullptr)
    {
        printf("Error at CVOpenGLESTextureCacheCreate: %d\n", -6661);
        return nullptr;
    }
    return new CVTextureCache{context};
}

void ReleaseCVTextureCache(CVTextureCache* cache) { delete cache; }

// The cache holds its context only: textures made from it are the caller's, so nothing waits to be flushed.
void FlushCVTextureCache(CVTextureCache*) {}

CVPixelBuffer* CreatePixelBufferForTexture(int width, int height)
{
    // Bounded like the drawables, so no request can ask for an impossible buffer.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    // The bytes start as zero. The largest buffer allowed, 16384 x 16384 at 4 bytes a pixel, takes
    // 1 GiB.
    return new CVPixelBuffer{width, height, std::vector<uint8_t>((size_t)width * (size_t)height * 4)};
}

void ReleasePixelBuffer(CVPixelBuffer* buffer) { delete buffer; }

// For a null buffer the size parameters are left as they were, so callers must check the returned
// pointer first. The pointer is valid while the buffer lives.
uint8_t* PixelBufferBytes(CVPixelBuffer* buffer, int* width, int* height)
{
    if (buffer == nullptr)
        return nullptr;
    *width = buffer->width;
    *height = buffer->height;
    return buffer->bytes.data();
}

// Copies the image into a new texture that the caller owns; later writes to the pixel buffer do
// not reach it. Returns null for a missing cache or image, or when the size is not exactly the
// image's.
CVTexture* CreateTextureFromCVTextureCache(CVTextureCache* cache, CVPixelBuffer* image, int width, int height)
{
    if (cache == nullptr || image == nullptr)
        return nullptr;
    // The upload reads width x 4 bytes a row with no stride, so another width would shear the
    // picture and a larger size would read past the end.
    if (width != image->width || height != image->height)
    {
        printf("Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d\n", -6683);
        return nullptr;
    }
    if (VornaSelectedRenderingAPI() == apiMetal)
    {
        // Metal takes the BGRA rows as they are.
        const mtl::Ref<mtl::Device> device = ShellMetalDevice();
        if (device == nullptr)
            return nullptr;
        const mtl::Ref<mtl::TextureDescriptor> desc =
            mtl::TextureDescriptor::texture2DDescriptorWithPixelFormat(mtl::kPixelFormatBGRA8Unorm, uint64_t(width),
                                                                       uint64_t(height), false);
        // The wrapper is returned even if the device made no texture;
        // GetMetalTextureFromCVTextureCache then answers null.
        CVTexture* texture = new CVTexture{0, width, height, device->newTextureWithDescriptor(*desc)};
        if (texture->metal != nullptr && image->bytes.size() >= size_t(width) * size_t(height) * 4)
            texture->metal->replaceRegion(mtl::Region{{0, 0, 0}, {uint64_t(width), uint64_t(height), 1}}, 0,
                                          image->bytes.data(), uint64_t(width) * 4);
        return texture;
    }
    ContextScope scope(cache->context);
    // BGRA bytes become RGBA texels: GL ES takes no BGRA upload without an extension.
    std::vector<uint8_t> rgba(image->bytes.size());
    // Swaps the first and third byte of each pixel: B, G, R, A of 10, 20, 30, 255 becomes R, G, B,
    // A of 30, 20, 10, 255.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    {
        rgba[i] = image->bytes[i + 2];
        rgba[i + 1] = image->bytes[i + 1];
        rgba[i + 2] = image->bytes[i];
        rgba[i + 3] = image->bytes[i + 3];
    }
    CVTexture* texture = new CVTexture{0, width, height};
    GLES_HELPER_CHK(glGenTextures(1, &texture->name));
    GLES_HELPER_CHK(glBindTexture(GL_TEXTURE_2D, texture->name));
    GLES_HELPER_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data()));
    GLES_HELPER_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    return texture;
}

// The caller receives two objects and releases both. The pixel buffer is handed over even when the
// texture fails, as CreateTargetSurfaceGLES shows by releasing it on that path.
CVTexture* CreateReadableCVTexture(CVTextureCache* cache, int width, int height, CVPixelBuffer** pixelBuffer)
{
    *pixelBuffer = CreatePixelBufferForTexture(width, height);
    return CreateTextureFromCVTextureCache(cache, *pixelBuffer, width, height);
}

void ReleaseCVTexture(CVTexture* texture)
{
    if (texture == nullptr)
        return;
    // Deleting a GL name needs a current context, so callers should have the texture's context, or
    // one sharing with it, current. A Metal texture has name 0 and drops its reference with the
    // delete below.
    if (texture->name != 0 && GlesContext::Current() != nullptr)
        GLES_HELPER_CHK(glDeleteTextures(1, &texture->name));
    delete texture;
}

uint32_t GetGLTextureFromCVTextureCache(CVTexture* texture)
{
    HOST_ASSERT(VornaSelectedRenderingAPI() != apiMetal, kUnit, "VornaSelectedRenderingAPI() != apiMetal");
    return texture != nullptr ? texture->name : 0;
}

void* GetMetalTextureFromCVTextureCache(CVTexture* texture)
{
    HOST_ASSERT(VornaSelectedRenderingAPI() == apiMetal, kUnit, "VornaSelectedRenderingAPI() == apiMetal");
    // Gives the address of the reference inside the CVTexture, not the texture itself, so it is
    // valid only until ReleaseCVTexture.
    return texture != nullptr && texture->metal != nullptr ? &texture->metal : nullptr;
}

// One number for both APIs: a GL name or a pointer to a Metal reference. Zero means no texture in
// either case.
uintptr_t GetTextureFromCVTextureCache(CVTexture* texture)
{
    return VornaSelectedRenderingAPI() == apiMetal ? (uintptr_t)GetMetalTextureFromCVTextureCache(texture)
                                                   : (uintptr_t)GetGLTextureFromCVTextureCache(texture);
}

// Rows are uploaded in the order they lie in the pixel buffer, without turning them over, so the
// answer is the same for each existing texture.
bool IsCVTextureFlipped(CVTexture* texture) { return texture != nullptr; }

// The vertex source must declare an attribute "p" and write a varying "uv", which the fragment
// shader uses to sample. Returns 0 if either shader fails to compile or the program fails to link;
// otherwise the caller owns the program.
uint32_t CompileTexturedQuadProgram(const char* vertexSource)
{
    const char* fragment = "precision mediump float; uniform sampler2D t; varying vec2 uv; "
                           "void main() { gl_FragColor = texture2D(t, uv); }";
    GLuint shaders[2] = {glCreateShader(GL_VERTEX_SHADER), glCreateShader(GL_FRAGMENT_SHADER)};
    const char* sources[2] = {vertexSource, fragment};
    const GLuint program = glCreateProgram();
    GLint ok = 1;
    for (int i = 0; i < 2; ++i)
    {
        glShaderSource(shaders[i], 1, &sources[i], nullptr);
        glCompileShader(shaders[i]);
        GLint compiled = 0;
        glGetShaderiv(shaders[i], GL_COMPILE_STATUS, &compiled);
        ok = ok && compiled;
        glAttachShader(program, shaders[i]);
    }
    // An attribute location takes effect at link time, so this has to come before glLinkProgram.
    // DrawTexturedQuad feeds its corners to location 0.
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // Shaders attached to a program are only marked for deletion here and go when the program
    // does, so this suits both outcomes.
    for (GLuint shader : shaders)
        glDeleteShader(shader);
    if (!ok || !linked)
    {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Fills the current viewport of the bound framebuffer; the caller sets both, along with blending
// and similar state. The four corners form a strip of two triangles. Texture unit 0 is left
// active, with no texture or program bound.
void DrawTexturedQuad(uint32_t program, uint32_t texture)
{
    static const float kCorners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, "t"), 0);
    // With no buffer bound, the pointer below is read as an address in memory; otherwise it would
    // be taken as an offset into that buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}
