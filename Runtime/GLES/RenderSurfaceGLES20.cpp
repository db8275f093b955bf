// The OpenGL ES 2.0 render surfaces: storage, framebuffers per set-up, target switches, discards, read-back.
//
// Rules kept: a depth surface made on a texture id makes that texture's GL name itself (a name made later was
// attached without storage); a multisampled surface gets multisampled storage through the extension entry points the
// capabilities loaded (APPLE framebuffer multisample: resolved by ResolveColorSurface, read-back and grabs; the
// multisampled render-to-texture extensions: resolved on store), single-sample storage without them; a resolve of
// surfaces that are not colour or have no storage warns ("RenderTexture: Resolving non-color surfaces.",
// "RenderTexture: Resolving NULL buffers."); the framebuffer made for the shell's surfaces belongs to this module and
// replaces only one the module made, never one the shell bound.

#include "Runtime/GLES/RenderSurfaceGLES20.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{

// Bits of createFlags. kFlagAutoMipmaps counts only together with kFlagMipmaps (0x82):
// kFlagMipmaps alone makes the levels once at creation, both make them again each time rendering
// leaves the surface. kFlagSRGB changes format 0 only, and kFlagShadow depth textures only.
const uint32_t kFlagMipmaps = 0x02;
const uint32_t kFlagSRGB = 0x04;
const uint32_t kFlagShadow = 0x08;
const uint32_t kFlagAutoMipmaps = 0x80;

// The module's one state. A target switch has two halves: SetRenderTargetsGLES20 changes active,
// ApplyRenderTargetsGLES20 later binds it and copies it to applied, and isApplied is false in
// between. The set-ups hold the addresses of the records in here, so the object must not be copied
// or moved.
struct RenderSurfaceState
{
    RenderSurfaceGLES20 defaultColor;
    // The depth of the single-sample framebuffers that resolves draw into; nothing here gives it
    // storage.
    RenderSurfaceGLES20 defaultDepth;
    RenderSurfaceGLES20 backBufferColor;
    RenderSurfaceGLES20 backBufferDepth;
    RenderTargetSetupGLES20 backBufferSetup;
    RenderTargetSetupGLES20 active;
    // The set-up bound last. Discards, resolves and the mipmap pass look here, because active may
    // already name a target that GL has not seen.
    RenderTargetSetupGLES20 applied;
    bool isApplied = false;
    // The shell installed the back buffer's surfaces (SetBackBufferTargetsGLES20): frames keep them.
    bool backBufferKnown = false;
    // The back buffer's framebuffer was made here (from the shell's surfaces), not taken from the shell.
    bool backBufferFramebufferOwned = false;
    // Kept for BindSetup, which sends both rectangles with each framebuffer it binds. They start
    // as zeros, so a switch before the first SetViewportGLES20 sends an empty viewport.
    int32_t viewport[4] = {0, 0, 0, 0};
    int32_t scissor[4] = {0, 0, 0, 0};
    // Framebuffer names by set-up. The keys compare surface addresses, so entries must go before a
    // surface is freed; otherwise a new surface at the same address would find the old
    // framebuffer.
    std::map<RenderTargetSetupGLES20, uint32_t> framebuffers;
};

RenderSurfaceState* gState = nullptr;

// Creates the state on first use. That takes the bound framebuffer as the back buffer's, so the
// first call needs a current context with the back buffer bound.
RenderSurfaceState& State()
{
    if (gState == nullptr)
        InitRenderSurfacesGLES20();
    return *gState;
}

// format is also the internal format passed to glTexImage2D, as OpenGL ES 2.0 wants the two equal.
// renderbuffer 0 marks a format for which no renderbuffer storage is made.
struct ColorFormatGLES20
{
    GLenum format;
    GLenum type;
    GLenum renderbuffer;
};

// A code that is not listed gives three zeros. srgb matters for format 0 only; the others ignore
// it.
ColorFormatGLES20 ColorFormat(int32_t format, bool srgb)
{
    switch (format)
    {
    case 0:
        return srgb ? ColorFormatGLES20{GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, GL_SRGB_ALPHA_EXT}
                    : ColorFormatGLES20{GL_RGBA, GL_UNSIGNED_BYTE, GL_RGBA8_OES};
    case 2:
        return {GL_RGBA, GL_HALF_FLOAT_OES, 0};
    case 4:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB565};
    case 5:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
    case 6:
        return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 0};
    case 11:
        return {GL_RGBA, GL_FLOAT, 0};
    case 12:
        return {GL_RG_EXT, GL_FLOAT, 0};
    case 13:
        return {GL_RG_EXT, GL_HALF_FLOAT_OES, 0};
    case 14:
        return {GL_RED_EXT, GL_FLOAT, 0};
    case 15:
        return {GL_RED_EXT, GL_HALF_FLOAT_OES, 0};
    case 16:
        return {GL_RED_EXT, GL_UNSIGNED_BYTE, 0};
    default:
        return {0, 0, 0};
    }
}

bool UsesSurface(const RenderTargetSetupGLES20& setup, const RenderSurfaceGLES20* surface)
{
    if (setup.depth == surface)
        return true;
    for (int32_t i = 0; i < setup.count && i < 4; ++i)
        if (setup.colors[i] == surface)
            return true;
    return false;
}

GLint BoundFramebuffer()
{
    GLint name = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
    return name;
}

// Multisampled renderbuffer storage: the APPLE framebuffer-multisample or the multisampled render-to-texture
// entry point, when the capabilities loaded one.
bool HasMultisampledStorage()
{
    return (gGraphicsCaps.hasAppleMSAA || gGraphicsCaps.hasMultisampledRenderToTexture) && gGL != nullptr &&
           gGL->renderbufferStorageMultisample != nullptr;
}
// Multisampled texture attachments resolved when the framebuffer's contents are stored.
bool ResolvesOnStore()
{
    return gGraphicsCaps.hasMultisampledRenderToTexture && gGL != nullptr &&
           gGL->framebufferTexture2DMultisample != nullptr;
}
// Multisampled renderbuffers resolved into textures by the APPLE resolve.
bool ResolvesByApple()
{
    return gGraphicsCaps.hasAppleMSAA && gGL != nullptr && gGL->resolveMultisampleFramebufferAPPLE != nullptr;
}

// Allocates storage from the surface's size and sample count and leaves the new renderbuffer
// bound. Without a multisampling entry point a surface asking for 4 samples gets ordinary storage.
void RenderbufferStorage(RenderSurfaceGLES20& surface, GLenum format)
{
    GLuint name = 0;
    glGenRenderbuffers(1, &name);
    glBindRenderbuffer(GL_RENDERBUFFER, name);
    if (surface.samples > 1 && HasMultisampledStorage())
        gGL->renderbufferStorageMultisample(GL_RENDERBUFFER, surface.samples, format, surface.width, surface.height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, surface.width, surface.height);
    surface.renderbuffer = name;
}

// mipLevel and face are part of the framebuffer key. A set-up with the same two surfaces but face
// 0 is a different key and gets a framebuffer of its own, so callers have to pass mip 0 and face
// -1 to reach the back buffer's entry.
RenderTargetSetupGLES20 BackBufferSetup(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    RenderTargetSetupGLES20 setup;
    setup.colors[0] = color;
    setup.depth = depth;
    setup.count = 1;
    setup.mipLevel = 0;
    setup.face = -1;
    return setup;
}

// Viewport and scissor are context state that GL does not keep per framebuffer, and setters called
// while a switch was pending only stored them, so both are sent again here.
void BindSetup(RenderSurfaceState& state, const RenderTargetSetupGLES20& setup)
{
    glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferGLES20(setup));
    glViewport(state.viewport[0], state.viewport[1], state.viewport[2], state.viewport[3]);
    glScissor(state.scissor[0], state.scissor[1], state.scissor[2], state.scissor[3]);
}

// The discards marked on the applied colour 0 and depth, performed and reset.
void PerformPendingDiscards(RenderSurfaceState& state)
{
    // Acts on the framebuffer bound now, so it must run before the next target is bound. Only
    // colour slot 0 is looked at, not slots 1 to 3.
    RenderSurfaceGLES20* color = state.applied.colors[0];
    RenderSurfaceGLES20* depth = state.applied.depth;
    const bool discardColor = color != nullptr && color->discardPending;
    const bool discardDepth = depth != nullptr && depth->discardPending;
    if (color != nullptr)
        color->discardPending = false;
    if (depth != nullptr)
        depth->discardPending = false;
    if ((!discardColor && !discardDepth) || gGL == nullptr || gGL->discardFramebuffer == nullptr)
        return;
    // GL names the buffers of framebuffer 0 differently from the attachments of a framebuffer
    // object; a back buffer that the shell keeps in a framebuffer object needs the attachment
    // names.
    const bool window = color != nullptr && color->backBuffer && BoundFramebuffer() == 0;
    GLenum attachments[3];
    GLsizei count = 0;
    if (discardColor)
        attachments[count++] = window ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (discardDepth)
    {
        attachments[count++] = window ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[count++] = window ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    gGL->discardFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// Surfaces marked to be cleared on first use are cleared now that they are bound (colour black with alpha
// 1, depth 1, stencil 0). The masks, clear values and scissor are restored: the device's caches still hold.
void ClearPendingSurfaces(const RenderTargetSetupGLES20& setup)
{
    // Must follow the bind, since glClear works on whatever framebuffer is bound. Each mark is
    // taken down as it is read, so a surface is cleared once per mark.
    RenderSurfaceGLES20* color = setup.colors[0];
    RenderSurfaceGLES20* depth = setup.depth;
    GLbitfield bits = 0;
    if (color != nullptr && color->clearPending)
    {
        color->clearPending = false;
        // A colour surface with a depth format has no colour storage to clear; the back buffer is
        // cleared whatever format its record names.
        if (!IsDepthRTFormat(color->format) || color->backBuffer)
            bits |= GL_COLOR_BUFFER_BIT;
    }
    if (depth != nullptr && depth->clearPending)
    {
        depth->clearPending = false;
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (bits == 0)
        return;
    GLboolean colorMask[4];
    GLboolean depthMask = GL_TRUE;
    GLint stencilMask = 0xFF;
    GLfloat clearColor[4];
    GLfloat clearDepth = 1.0f;
    GLint clearStencil = 0;
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearStencil);
    // glClear respects the scissor test and the write masks, so a leftover scissor rectangle or a
    // masked channel would leave part of the surface uncleared.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(bits);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    glDepthMask(depthMask);
    glStencilMask(GLuint(stencilMask));
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glClearDepthf(clearDepth);
    glClearStencil(clearStencil);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

} // namespace

bool RenderTargetSetupGLES20::operator==(const RenderTargetSetupGLES20& o) const
{
    return !(*this < o) && !(o < *this);
}

bool RenderTargetSetupGLES20::operator<(const RenderTargetSetupGLES20& o) const
{
    // All four colour slots take part, even those beyond count, so unused slots have to keep their
    // default for two equal set-ups to share a framebuffer.
    auto key = [](const RenderTargetSetupGLES20& s) {
        return std::make_tuple(s.colors[0], s.colors[1], s.colors[2], s.colors[3], s.depth, s.count, s.mipLevel,
                               s.face);
    };
    return key(*this) < key(o);
}

void InitRenderSurfacesGLES20()
{
    // A second call starts over: the framebuffers made here are deleted and pointers to the old
    // back buffer records become invalid.
    if (gState != nullptr)
        ShutdownRenderSurfacesGLES20();
    gState = VORNA_NEW(RenderSurfaceState, VORNA_MEMLABEL(GfxDevice));
    RenderSurfaceState& state = *gState;
    for (RenderSurfaceGLES20* record :
         {&state.defaultColor, &state.defaultDepth, &state.backBufferColor, &state.backBufferDepth})
    {
        record->backBuffer = true;
        record->samples = 1;
    }
    state.defaultDepth.colorSurface = false;
    state.backBufferDepth.colorSurface = false;
    state.backBufferSetup = BackBufferSetup(&state.backBufferColor, &state.backBufferDepth);
    state.active = state.backBufferSetup;
    state.applied = state.backBufferSetup;
    state.isApplied = true;
    // The window's framebuffer is not 0 on every platform, so the name bound now is adopted. It
    // stays the shell's: backBufferFramebufferOwned is false.
    state.framebuffers[state.backBufferSetup] = uint32_t(BoundFramebuffer());
}

void ShutdownRenderSurfacesGLES20()
{
    if (gState == nullptr)
        return;
    for (const auto& [setup, name] : gState->framebuffers)
    {
        // A framebuffer taken from the shell is not deleted; one built by
        // SetBackBufferSurfacesGLES20 is.
        if (setup == gState->backBufferSetup && !gState->backBufferFramebufferOwned)
            continue;
        GLuint framebuffer = name;
        glDeleteFramebuffers(1, &framebuffer);
    }
    DeleteGLESObject(gState);
    gState = nullptr;
}

void ForgetFramebuffersGLES20()
{
    RenderSurfaceState& state = State();
    // Read before the map is emptied. The other names are dropped without a GL delete, and later
    // requests build new framebuffers; the binding and the applied set-up stay as they are.
    const uint32_t backBuffer = state.framebuffers[state.backBufferSetup];
    state.framebuffers.clear();
    state.framebuffers[state.backBufferSetup] = backBuffer;
}

RenderSurfaceGLES20* CreateRenderColorSurfaceGLES20(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                    int32_t dimension, int32_t format, uint32_t createFlags)
{
    if (!gGraphicsCaps.hasRenderToTexture || format < 0 || format >= kCapsRenderTextureFormatCount ||
        !gGraphicsCaps.supportsRenderTextureFormat[format])
        return nullptr;
    RenderSurfaceGLES20* surface = VORNA_NEW(RenderSurfaceGLES20, VORNA_MEMLABEL(GfxDevice));
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    // At least 1 and at most the device's limit: with a limit of 4, 8 becomes 4 and 0 becomes 1; a
    // limit of 0 counts as 1.
    surface->samples = std::max(1, std::min(samples, std::max(gGraphicsCaps.maxSamples, 1)));
    surface->createFlags = createFlags;
    surface->format = format;
    surface->dimension = dimension;
    surface->colorSurface = true;
    if (texture.m_ID != 0)
        EnsureGLESTextureName(texture);
    // Such a surface keeps its texture id but gets no storage here, and GetFramebufferGLES20 does
    // not attach its texture as colour.
    if (IsDepthRTFormat(format))
        return surface;

    const ColorFormatGLES20 gl = ColorFormat(format, (createFlags & kFlagSRGB) != 0);
    const GLenum target = dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    if (dimension == 4)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(target, GetGLESTextureName(texture));
        for (int face = 0; face < 6; ++face)
            glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GLint(gl.format), width, height, 0, gl.format,
                         gl.type, nullptr);
    }
    else if (texture.m_ID == 0)
    {
        // Formats without a renderbuffer format still return a surface, but one without storage.
        // Multisampled storage is asked for on this path only; a colour surface on a texture id
        // gets plain texture storage, and its samples come in when the framebuffer is built.
        if (gl.renderbuffer != 0)
            RenderbufferStorage(*surface, gl.renderbuffer);
        return surface;
    }
    else
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(target, GetGLESTextureName(texture));
        // Without extensions OpenGL ES 2.0 samples a texture whose sides are not powers of two
        // only with clamped wrapping and no mipmap filter; other settings make it read as black.
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(target, 0, GLint(gl.format), width, height, 0, gl.format, gl.type, nullptr);
    }
    // Run once on empty storage, which allocates the smaller levels. The texture stays bound to
    // unit 0.
    if (createFlags & kFlagMipmaps)
        glGenerateMipmap(target);
    return surface;
}

RenderSurfaceGLES20* CreateRenderDepthSurfaceGLES20(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                    int32_t depthFormat, uint32_t createFlags)
{
    if (!gGraphicsCaps.hasRenderToTexture)
        return nullptr;
    RenderSurfaceGLES20* surface = VORNA_NEW(RenderSurfaceGLES20, VORNA_MEMLABEL(GfxDevice));
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = std::max(1, std::min(samples, std::max(gGraphicsCaps.maxSamples, 1)));
    surface->createFlags = createFlags;
    surface->format = depthFormat;
    surface->colorSurface = false;

    GLenum renderbuffer = GL_DEPTH_COMPONENT16;
    GLenum format = GL_DEPTH_COMPONENT;
    GLenum type = GL_UNSIGNED_SHORT;
    // Format 2 takes the best the device has: packed 24-bit depth with stencil, then 24-bit depth,
    // then the 16-bit kinds.
    if (depthFormat == 2 && gGraphicsCaps.hasStencil)
    {
        surface->packedDepthStencil = true;
        renderbuffer = GL_DEPTH24_STENCIL8_OES;
        format = GL_DEPTH_STENCIL_OES;
        type = GL_UNSIGNED_INT_24_8_OES;
    }
    else if (depthFormat == 2 && gGraphicsCaps.hasDepth24)
    {
        renderbuffer = GL_DEPTH_COMPONENT24_OES;
        type = GL_UNSIGNED_INT;
    }
    else if (gGraphicsCaps.hasNonLinearDepth)
        renderbuffer = GL_DEPTH_COMPONENT16_NONLINEAR_NV;

    // A depth surface made on a texture id samples that texture: its GL name is made here, as for colour
    // surfaces (a name made later would be attached without storage).
    const uint32_t name = texture.m_ID != 0 ? EnsureGLESTextureName(texture) : 0;
    if (name != 0)
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With the comparison on, sampling returns the result of reference <= stored depth instead
        // of the depth itself.
        if (createFlags & kFlagShadow)
        {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    else if (depthFormat != 0)
        RenderbufferStorage(*surface, renderbuffer);
    return surface;
}

// Finds the framebuffer by set-up or builds it. A new one is left bound and a cached one is not
// bound at all, so callers must bind the result themselves and save the previous binding first if
// they need it back.
uint32_t GetFramebufferGLES20(const RenderTargetSetupGLES20& setup)
{
    RenderSurfaceState& state = State();
    auto found = state.framebuffers.find(setup);
    if (found != state.framebuffers.end())
        return found->second;

    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Multisampled colour needs multisampled depth, which only a renderbuffer holds.
    bool renderbufferDepth = false;
    for (int32_t i = 0; i < setup.count && i < 4; ++i)
    {
        const RenderSurfaceGLES20* color = setup.colors[i];
        if (color == nullptr)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        const uint32_t texture = color->textureID.m_ID != 0 ? GetGLESTextureName(color->textureID) : 0;
        // Renderbuffer path: surfaces without a GL texture, and colour surfaces of a depth format,
        // whose texture cannot be a colour attachment.
        if (texture == 0 || IsDepthRTFormat(color->format))
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbuffer);
            if (color->samples > 1 && !ResolvesOnStore())
                renderbufferDepth = true;
        }
        else if (color->dimension == 4)
        {
            // Set-ups that name no face carry -1, which becomes face 0.
            const int32_t face = std::clamp(setup.face, 0, 5);
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture,
                                   setup.mipLevel);
        }
        else if (color->samples > 1 && ResolvesOnStore())
        {
            // GL keeps the samples itself and writes the resolved pixels to the texture, so this
            // surface needs no ResolveIntoGLES20.
            gGL->framebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, setup.mipLevel,
                                                 color->samples);
            renderbufferDepth = true;
        }
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, setup.mipLevel);
    }
    if (const RenderSurfaceGLES20* depth = setup.depth)
    {
        const uint32_t texture = depth->textureID.m_ID != 0 ? GetGLESTextureName(depth->textureID) : 0;
        if (texture == 0 || renderbufferDepth)
        {
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            // The one packed buffer serves both attachment points. Otherwise 0 is attached, which
            // leaves the framebuffer without stencil.
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      depth->packedDepthStencil && gGraphicsCaps.hasStencil ? depth->renderbuffer : 0);
        }
        else
        {
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            if (gGraphicsCaps.hasPackedDepthSurface && depth->packedDepthStencil)
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        }
    }
    // An incomplete framebuffer is kept and used: the driver reports its draws as errors.
    glCheckFramebufferStatus(GL_FRAMEBUFFER);
    state.framebuffers[setup] = framebuffer;
    return framebuffer;
}

size_t CachedFramebufferCountGLES20() { return State().framebuffers.size(); }

// Only records the request; the bind normally waits for ApplyRenderTargetsGLES20, so several
// switches without a draw cost one bind. False means the set-up was already the active one and
// nothing changed. count is brought into 0 to 4, and colors must hold that many entries.
bool SetRenderTargetsGLES20(int32_t count, RenderSurfaceGLES20* const* colors, RenderSurfaceGLES20* depth,
                            int32_t mipLevel, int32_t face)
{
    RenderSurfaceState& state = State();
    RenderTargetSetupGLES20 setup;
    setup.count = std::clamp(count, 0, 4);
    for (int32_t i = 0; i < setup.count; ++i)
        setup.colors[i] = colors[i];
    setup.depth = depth;
    setup.mipLevel = mipLevel;
    setup.face = face;
    if (setup == state.active)
        return false;
    // The framebuffer being left is still bound here, which the discards need.
    PerformPendingDiscards(state);
    state.active = setup;
    state.isApplied = false;
    if (gGraphicsCaps.rebindSurfacesAfterTargetChange)
        ApplyRenderTargetsGLES20();
    return true;
}

// Must run before anything draws, clears or reads, since active may not be bound yet. Calling it
// with nothing pending costs only the test.
void ApplyRenderTargetsGLES20()
{
    RenderSurfaceState& state = State();
    if (state.isApplied)
        return;
    state.isApplied = true;
    RenderSurfaceGLES20* previous = state.applied.colors[0];
    state.applied = state.active;
    BindSetup(state, state.applied);
    ClearPendingSurfaces(state.applied);
    // The smaller levels are stale once level 0 has been drawn to, and they are rebuilt here,
    // after the switch. Unit 0 keeps this texture bound.
    if (previous != nullptr && (previous->createFlags & kFlagMipmaps) && (previous->createFlags & kFlagAutoMipmaps) &&
        previous->textureID.m_ID != 0)
    {
        const GLenum target = previous->dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(target, GetGLESTextureName(previous->textureID));
        glGenerateMipmap(target);
    }
}

void SetViewportGLES20(int32_t x, int32_t y, int32_t width, int32_t height)
{
    RenderSurfaceState& state = State();
    const int32_t rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, state.viewport);
    // While a switch is pending, BindSetup sends the stored rectangle together with the new
    // framebuffer.
    if (state.isApplied)
        glViewport(x, y, width, height);
}

void SetScissorRectGLES20(int32_t x, int32_t y, int32_t width, int32_t height)
{
    RenderSurfaceState& state = State();
    const int32_t rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, state.scissor);
    if (state.isApplied)
        glScissor(x, y, width, height);
}

void DiscardContentsGLES20(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr)
        return;
    RenderSurfaceState& state = State();
    const bool current = surface->colorSurface ? state.active.colors[0] == surface : state.active.depth == surface;
    // A discard is marked only on a surface of the active set-up, because glDiscardFramebufferEXT
    // works on the bound framebuffer; PerformPendingDiscards carries it out when the target is
    // left. Colour counts as current in slot 0 only.
    if (current && gGraphicsCaps.hasDiscardFramebuffer)
        surface->discardPending = true;
    // Bound or not, the surface is cleared when next applied where the device clears its buffers on first use.
    surface->clearPending = gGraphicsCaps.clearsAtFrameStart;
}

RenderSurfaceGLES20* GetActiveRenderColorSurfaceGLES20() { return State().active.colors[0]; }

RenderSurfaceGLES20* GetActiveRenderDepthSurfaceGLES20() { return State().active.depth; }

// Frees the surface with its texture, its renderbuffer and every cached framebuffer it appears in.
// If it was in use, the back buffer is bound again so that neither active nor applied keeps a
// pointer to it.
void DestroyRenderSurfaceGLES20(RenderSurfaceGLES20* surface)
{
    if (surface == nullptr || surface->backBuffer)
        return;
    RenderSurfaceState& state = State();
    if (surface->textureID.m_ID != 0)
        DeleteGLESTexture(surface->textureID);
    const GLint bound = BoundFramebuffer();
    bool boundDeleted = false;
    for (auto it = state.framebuffers.begin(); it != state.framebuffers.end();)
    {
        if (!UsesSurface(it->first, surface) || it->first == state.backBufferSetup)
        {
            ++it;
            continue;
        }
        GLuint framebuffer = it->second;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        for (int32_t i = 0; i < it->first.count && i < 4; ++i)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        // GL falls back to framebuffer 0 when the bound one is deleted, so this is remembered and
        // a proper target is bound after the loop.
        boundDeleted = boundDeleted || GLint(framebuffer) == bound;
        glDeleteFramebuffers(1, &framebuffer);
        it = state.framebuffers.erase(it);
    }
    if (UsesSurface(state.active, surface))
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // Set as applied at once rather than left pending, because BindSetup below binds it
        // immediately. No mipmap pass or pending clear runs on this path.
        state.active = state.backBufferSetup;
        state.applied = state.backBufferSetup;
        state.isApplied = true;
        BindSetup(state, state.backBufferSetup);
    }
    else if (UsesSurface(state.applied, surface))
    {
        // The surface was already left but the new target is not bound yet. active and isApplied
        // stay as they are, so the pending switch still happens; only the pointer that
        // ApplyRenderTargetsGLES20 would read as previous is replaced.
        state.applied = state.backBufferSetup;
        BindSetup(state, state.backBufferSetup);
    }
    else if (boundDeleted)
        BindSetup(state, state.applied);
    if (surface->renderbuffer != 0)
    {
        GLuint renderbuffer = surface->renderbuffer;
        glDeleteRenderbuffers(1, &renderbuffer);
    }
    DeleteGLESObject(surface);
}

RenderSurfaceGLES20* GetBackBufferColorSurfaceGLES20() { return &State().backBufferColor; }

RenderSurfaceGLES20* GetBackBufferDepthSurfaceGLES20() { return &State().backBufferDepth; }

bool AreRenderTargetsAppliedGLES20() { return State().isApplied; }

// Starts on the back buffer with both its surfaces due for a clear. isApplied is reset even if the
// back buffer was active already, because the clears run only inside ApplyRenderTargetsGLES20.
void MakeBackBufferActiveWithClearGLES20()
{
    RenderSurfaceState& state = State();
    state.backBufferColor.clearPending = true;
    state.backBufferDepth.clearPending = true;
    if (!(state.active == state.backBufferSetup))
        PerformPendingDiscards(state);
    state.active = state.backBufferSetup;
    state.isApplied = false;
}

// For a caller about to clear the whole target itself, so that it is not cleared twice. Depth and
// stencil share one mark: pass true only when both will be cleared. Once the targets are applied
// the pending clears have already run and nothing is left to drop.
void DropCoveredPendingClearsGLES20(bool color, bool depthAndStencil)
{
    RenderSurfaceState& state = State();
    if (state.isApplied)
        return;
    if (color && state.active.colors[0] != nullptr)
        state.active.colors[0]->clearPending = false;
    if (depthAndStencil && state.active.depth != nullptr)
        state.active.depth->clearPending = false;
}

void ReapplyRenderTargetsGLES20()
{
    State().isApplied = false;
    ApplyRenderTargetsGLES20();
}

namespace
{
// The bound (multisampled) framebuffer resolved into the framebuffer of {destination, the default depth} with the
// APPLE resolve; the bound framebuffer is left as it was. Nothing without the APPLE entry points.
void ResolveIntoGLES20(RenderSurfaceGLES20* destination)
{
    if (!ResolvesByApple())
        return;
    RenderSurfaceState& state = State();
    // Depth is not resolved, so a discard marked on it can be done first, while the multisampled
    // framebuffer is still bound.
    if (RenderSurfaceGLES20* depth = state.applied.depth; depth != nullptr && depth->discardPending)
    {
        depth->discardPending = false;
        if (gGL->discardFramebuffer != nullptr)
        {
            const GLenum attachments[2] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
            gGL->discardFramebuffer(GL_FRAMEBUFFER, 2, attachments);
        }
    }
    // Saved first: GetFramebufferGLES20 leaves a newly built framebuffer bound.
    const GLint read = BoundFramebuffer();
    RenderTargetSetupGLES20 target;
    target.count = 1;
    target.colors[0] = destination != nullptr ? destination : &state.defaultColor;
    target.depth = &state.defaultDepth;
    target.mipLevel = 0;
    target.face = -1;
    const uint32_t draw = GetFramebufferGLES20(target);
    // The APPLE resolve copies from the read binding to the draw binding, so the two points are
    // set apart and joined again afterwards.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, draw);
    glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, GLuint(read));
    gGL->resolveMultisampleFramebufferAPPLE();
    // The samples are not needed once resolved.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(read));
    // From here the multisampled colour is undefined where the device can discard, so what is
    // needed later must be read from the destination.
    if (gGL->discardFramebuffer != nullptr)
    {
        const GLenum color = GL_COLOR_ATTACHMENT0;
        gGL->discardFramebuffer(GL_FRAMEBUFFER, 1, &color);
    }
    if (RenderSurfaceGLES20* applied = state.applied.colors[0])
        applied->discardPending = false;
}

// The active colour when it holds samples the APPLE resolve must gather before its pixels are read.
RenderSurfaceGLES20* ActiveMultisampledColor()
{
    RenderSurfaceGLES20* color = State().active.colors[0];
    return color != nullptr && color->samples > 1 && color->renderbuffer != 0 && ResolvesByApple() ? color : nullptr;
}

// A single-sample copy of the multisampled colour, resolved from the bound framebuffer and bound in its place;
// destroyed by the caller after the read (the caller rebinds its framebuffer first).
RenderSurfaceGLES20* ResolvedCopy(const RenderSurfaceGLES20& multisampled)
{
    if (!IsGfxDevice())
        return nullptr;
    RenderSurfaceGLES20* copy = CreateRenderColorSurfaceGLES20(GetGfxDevice().CreateTextureID(), multisampled.width,
                                                               multisampled.height, 1, 2, multisampled.format, 0);
    // Null when the format cannot be rendered to; the callers then read from the framebuffer that
    // is bound.
    if (copy == nullptr)
        return nullptr;
    ResolveIntoGLES20(copy);
    // The same fields as in ResolveIntoGLES20, so the framebuffer made there is found in the cache
    // and not built again.
    RenderTargetSetupGLES20 target;
    target.count = 1;
    target.colors[0] = copy;
    target.depth = &State().defaultDepth;
    target.mipLevel = 0;
    target.face = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferGLES20(target));
    return copy;
}
} // namespace

// source is only checked here: the pixels come from the bound framebuffer, so source has to be the
// applied colour target. It must be a renderbuffer surface and destination one with a texture,
// otherwise a warning is logged and nothing happens.
void ResolveColorSurfaceGLES20(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination)
{
    if (source == nullptr || destination == nullptr || !source->colorSurface || !destination->colorSurface)
    {
        if (source != nullptr && destination != nullptr)
            WarningString("RenderTexture: Resolving non-color surfaces.");
        else
            WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    if (source->renderbuffer == 0 || destination->textureID.m_ID == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    ResolveIntoGLES20(destination);
}

bool ReadbackImageGLES20(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                         int32_t destX, int32_t destY)
{
    // A pending switch is bound first, or the pixels would come from the previous target.
    ApplyRenderTargetsGLES20();
    const GLint bound = BoundFramebuffer();
    RenderSurfaceGLES20* copy = nullptr;
    if (const RenderSurfaceGLES20* multisampled = ActiveMultisampledColor())
        copy = ResolvedCopy(*multisampled);
    const bool read = ReadbackImageGLES(image, left, bottom, width, height, destX, destY,
                                        [](int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba32)
                                        {
                                            glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
                                            return true;
                                        });
    if (copy != nullptr)
    {
        // The order matters: the copy's framebuffer is bound until here, and destroying the copy
        // deletes it.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        DestroyRenderSurfaceGLES20(copy);
    }
    return read;
}

bool ReadbackImageGLES(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY,
                       const std::function<bool(int32_t, int32_t, int32_t, int32_t, uint8_t*)>& readRGBA32)
{
    const int32_t format = image.format;
    // Other formats are refused before any GL call; an empty rectangle or an image without pixels
    // counts as success.
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatRGB565)
        return false;
    if (width <= 0 || height <= 0 || image.pixels == nullptr)
        return true;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Straight into the image only when the rectangle lies inside it in its own layout; otherwise read into
    // a block and blit, which also clips a rectangle reaching past the image.
    const bool inside = destX >= 0 && destY >= 0 && destX + width <= image.width && destY + height <= image.height;
    // Equal widths and inside leave destX = 0, and a row of exactly width * 4 bytes has no
    // padding, so GL can write the rows one after another. For a 64 x 64 image and a 64 x 16
    // rectangle at destY 8, the write starts at byte 8 * 256 = 2048.
    if (format == kTexFormatRGBA32 && inside && image.width == width && image.rowBytes == width * 4)
    {
        return readRGBA32(left, bottom, width, height,
                          image.pixels + size_t(destY) * size_t(image.rowBytes) + size_t(destX) * 4);
    }
    std::vector<uint8_t> block(size_t(width) * size_t(height) * 4);
    const bool read = readRGBA32(left, bottom, width, height, block.data());
    ImageView destination(image.width, image.height, image.rowBytes, TextureFormat(format), image.pixels);
    destination.BlitImageAt(destX, destY, ImageView(width, height, width * 4, kTexFormatRGBA32, block.data()));
    return read;
}

void GrabIntoRenderTextureGLES20(RenderSurfaceGLES20* surface, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (surface == nullptr || surface->backBuffer || surface->textureID.m_ID == 0)
        return;
    ApplyRenderTargetsGLES20();
    const GLint bound = BoundFramebuffer();
    RenderSurfaceGLES20* copy = nullptr;
    if (const RenderSurfaceGLES20* multisampled = ActiveMultisampledColor())
    {
        // The whole target at its corner: resolved straight into the surface, nothing left to copy.
        if (x == 0 && y == 0 && multisampled->width == width && multisampled->height == height)
        {
            ResolveIntoGLES20(surface);
            glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
            return;
        }
        copy = ResolvedCopy(*multisampled);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, GetGLESTextureName(surface->textureID));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Copies from the bound framebuffer, which is the resolved copy if there is one. x and y are
    // positions in the source; the pixels land at the corner of level 0.
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (copy != nullptr)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        DestroyRenderSurfaceGLES20(copy);
    }
}

namespace
{
// Describes storage that the shell made, without allocating any. A null record makes a new one for
// the caller to keep; a record passed again is refilled and keeps its texture id, so what refers
// to that id sees the new GL name.
RenderSurfaceGLES20* FillSystemSurface(RenderSurfaceGLES20* record, uint32_t textureName, uint32_t renderbuffer,
                                       int32_t width, int32_t height, int32_t format, int32_t samples,
                                       bool isBackBuffer, bool color)
{
    if (record == nullptr)
        record = VORNA_NEW(RenderSurfaceGLES20, VORNA_MEMLABEL(GfxDevice));
    if (record->textureID.m_ID == 0)
        record->textureID = GetGfxDevice().CreateTextureID();
    SetGLESTextureName(record->textureID, textureName);
    record->width = width;
    record->height = height;
    record->samples = std::max(samples, 1);
    record->dimension = 2;
    record->format = format;
    record->createFlags = 0;
    record->flags = 0;
    record->colorSurface = color;
    record->renderbuffer = renderbuffer;
    record->backBuffer = isBackBuffer;
    return record;
}
} // namespace

RenderSurfaceGLES20* CreateSystemColorSurfaceGLES20(RenderSurfaceGLES20* record, uint32_t textureName,
                                                    uint32_t renderbuffer, int32_t width, int32_t height, bool is32Bit,
                                                    int32_t samples, bool isBackBuffer)
{
    return FillSystemSurface(record, textureName, renderbuffer, width, height, is32Bit ? 0 : 4, samples, isBackBuffer,
                             true);
}

RenderSurfaceGLES20* CreateSystemDepthSurfaceGLES20(RenderSurfaceGLES20* record, uint32_t textureName,
                                                    uint32_t renderbuffer, int32_t width, int32_t height, bool is24Bit,
                                                    int32_t samples, bool isBackBuffer)
{
    return FillSystemSurface(record, textureName, renderbuffer, width, height, is24Bit ? 2 : 1, samples, isBackBuffer,
                             false);
}

// Puts the shell's surfaces behind the fixed back buffer records, so pointers from
// GetBackBufferColorSurfaceGLES20 stay valid. The framebuffer is built with the callers' records
// as key and then filed under backBufferSetup, so those records need not outlive the call.
void SetBackBufferSurfacesGLES20(const RenderSurfaceGLES20& color, const RenderSurfaceGLES20& depth)
{
    RenderSurfaceState& state = State();
    RenderTargetSetupGLES20 own;
    own.colors[0] = const_cast<RenderSurfaceGLES20*>(&color);
    own.depth = const_cast<RenderSurfaceGLES20*>(&depth);
    own.count = 1;
    own.face = -1;
    const GLint bound = BoundFramebuffer();
    const uint32_t framebuffer = GetFramebufferGLES20(own);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    // The framebuffer now belongs to the back buffer's set-up, not to the callers' records.
    state.framebuffers.erase(own);
    static_cast<RenderSurfaceBase&>(state.backBufferColor) = color;
    static_cast<RenderSurfaceBase&>(state.backBufferDepth) = depth;
    state.backBufferColor.renderbuffer = color.renderbuffer;
    state.backBufferDepth.renderbuffer = depth.renderbuffer;
    state.backBufferColor.backBuffer = state.backBufferDepth.backBuffer = true;
    state.backBufferColor.colorSurface = true;
    state.backBufferDepth.colorSurface = false;
    const uint32_t previous = state.framebuffers[state.backBufferSetup];
    // The old framebuffer goes only if it was made here; one captured from the shell is not this
    // module's to delete.
    if (state.backBufferFramebufferOwned && previous != 0 && previous != framebuffer)
    {
        GLuint name = previous;
        glDeleteFramebuffers(1, &name);
    }
    state.framebuffers[state.backBufferSetup] = framebuffer;
    state.backBufferFramebufferOwned = true;
}

void SetBackBufferTargetsGLES20(const RenderSurfaceGLES20& color, const RenderSurfaceGLES20& depth)
{
    SetBackBufferSurfacesGLES20(color, depth);
    // From now on CaptureBoundBackBufferGLES20 changes nothing, so frames keep these surfaces.
    State().backBufferKnown = true;
    MakeBackBufferActiveWithClearGLES20();
}

void BoundColorBitsGLES(int32_t bits[4])
{
    const GLenum names[4] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS};
    for (int i = 0; i < 4; ++i)
    {
        GLint value = 0;
        glGetIntegerv(names[i], &value);
        bits[i] = value;
    }
}

int32_t BackBufferColorFormatFromBoundBitsGLES20()
{
    int32_t bits[4];
    BoundColorBitsGLES(bits);
    const int32_t r = bits[0], g = bits[1], b = bits[2], a = bits[3];
    // Only exact matches count: 5, 6, 5, 0 gives 4, while 5, 6, 5, 8 and 8, 8, 8, 0 both end at 0.
    if (r == 4 && g == 4 && b == 4 && a == 4)
        return 5;
    if (r == 5 && g == 5 && b == 5 && a == 1)
        return 6;
    if (r == 5 && g == 6 && b == 5 && a == 0)
        return 4;
    return 0;
}

bool IsBackBufferKnownGLES20() { return State().backBufferKnown; }

// Takes over whatever framebuffer is bound, so it must run while the shell's back buffer is bound.
// The name is marked as not owned, and shutdown leaves it alone.
void CaptureBoundBackBufferGLES20()
{
    RenderSurfaceState& state = State();
    if (state.backBufferKnown)
        return;
    state.framebuffers[state.backBufferSetup] = uint32_t(BoundFramebuffer());
    state.backBufferFramebufferOwned = false;
    state.backBufferColor.format = BackBufferColorFormatFromBoundBitsGLES20();
}
