// The OpenGL ES 3.0 device: what differs from the 2.0 device (textures, viewport and scissor, immediate mode
// over pooled buffers, render surfaces over cached framebuffers, read-back by blitting, frames, GPU
// skinning).
//
// Rules kept: the 3.0 device derives from the 2.0 device; every operation left as on 2.0 is the 2.0 code itself, the
// differences are overrides, the hooks and the `m_GLES30` flag. Without shell surfaces it takes the framebuffer
// bound at each frame's start as the back buffer's. Destroying a 2D render texture forgets its GL name in the
// texture units. Screenshot and grab read the back buffer when the current framebuffer is the back buffer's record;
// a grab while a framebuffer without colour attachment is bound does nothing.
#include "Runtime/GLES/FillReportGLES.h"
#include "Runtime/GLES/GfxDeviceGLES30.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Platform/GLES/GlesContext.h"
#include "Platform/Host/Frame.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/CapsGLES.h"
#include "Runtime/GLES/DynamicGLES3VBO.h"
#include "Runtime/GLES/GLES3VBO.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GLES/GlslProgramGLES.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/GLES/TransformFeedbackSkinningGLES30.h"
#include "Runtime/GLES/VertexDrawGLES.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
GLenum TextureTargetGLES30(int32_t dimension)
{
    switch (dimension)
    {
    case 2:
        return GL_TEXTURE_2D;
    case 3:
        return GL_TEXTURE_3D;
    case 4:
        return GL_TEXTURE_CUBE_MAP;
    default:
        return 0;
    }
}

RenderSurfaceGLES30* Surface(RenderSurfaceHandle handle) { return static_cast<RenderSurfaceGLES30*>(handle.object); }

bool BoundBackBufferMultisampled()
{
    GLint sampleBuffers = 0, samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    glGetIntegerv(GL_SAMPLES, &samples);
    return sampleBuffers > 0 || samples > 1;
}

bool IsIntegerFormat(uint32_t internal) { return internal == GL_R32I || internal == GL_RG32I || internal == GL_RGBA32I; }

bool ScreenshotFormat(uint32_t internal)
{
    switch (internal)
    {
    case GL_RGB8:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_R8:
    case GL_RG8:
    case GL_SRGB8:
    case GL_SRGB8_ALPHA8:
    case GL_RGB565:
        return true;
    default:
        return false;
    }
}

// Channels and alpha of the formats the copy path takes; false for the others.
bool CopyClass(uint32_t internal, int& channels, bool& alpha)
{
    switch (internal)
    {
    case GL_R8:
    case GL_R16F:
    case GL_R32F:
    case GL_R32I:
        channels = 1, alpha = false;
        return true;
    case GL_RG16F:
    case GL_RG32F:
    case GL_RG32I:
        channels = 2, alpha = false;
        return true;
    case GL_R11F_G11F_B10F:
    case GL_RGB565:
        channels = 3, alpha = false;
        return true;
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_RGBA16F:
    case GL_RGBA32F:
    case GL_RGBA32I:
        channels = 4, alpha = true;
        return true;
    default:
        return false;
    }
}

// Major version of the current context from its version text ("OpenGL ES 3.2 ..."); 0 when unknown.
int ContextMajorVersion()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* prefix = "OpenGL ES ";
    if (version == nullptr || std::strncmp(version, prefix, std::strlen(prefix)) != 0)
        return 0;
    const char digit = version[std::strlen(prefix)];
    return digit >= '0' && digit <= '9' ? digit - '0' : 0;
}

TransformFeedbackSkinningInfo* SkinningInfo(GPUSkinningInfo* info)
{
    return static_cast<TransformFeedbackSkinningInfo*>(info);
}
} // namespace

// ---- Construction ----

GfxDeviceGLES30::GfxDeviceGLES30() : GfxDeviceGLES20(true)
{
    m_State.immediate.vertexSize = sizeof(ImmediateVertexGLES);
    SetBackBufferColorSurface(RenderSurfaceHandle(m_Surfaces.GetBackBufferColor()));
    SetBackBufferDepthSurface(RenderSurfaceHandle(m_Surfaces.GetBackBufferDepth()));
    InvalidateState();
}

GfxDeviceGLES30::~GfxDeviceGLES30()
{
    ShutdownTransformFeedbackSkinningGLES30();
    ReleaseImmediateBuffer();
    GetBufferManagerGLES30().ReleaseDataBuffer(m_QuadIndexBuffer);
    m_QuadIndexBuffer = nullptr;
    if (m_DynamicVBO != nullptr)
        DeleteGLESObject(m_DynamicVBO);
    DeleteFixedFunctionCaches(true);
    m_UniformBuffers.Clear();
    m_Surfaces.DestroyFramebuffers();
}

void GfxDeviceGLES30::ReleaseImmediateBuffer()
{
    GetBufferManagerGLES30().ReleaseDataBuffer(m_ImmediateBuffer);
    m_ImmediateBuffer = nullptr;
}

void GfxDeviceGLES30::ResetApiState()
{
    m_DepthStencilAtClearValues = nullptr;
    ReleaseImmediateBuffer();
    m_State.immediate.vertices.clear();
    m_State.immediate.current = ImmediateVertexGLES{};
    ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
}

bool GfxDeviceGLES30::DepthAtFarClearValue() const
{
    const RenderSurfaceGLES30* depth = m_Surfaces.GetActiveDepthSurface();
    if (depth != nullptr && (depth->waitingClear & kGfxClearDepth) != 0)
        return depth->waitingDepth == 1.0f;
    return m_DepthStencilAtClearValues != nullptr && m_DepthStencilAtClearValues == depth;
}

namespace
{
// A whole clear of these surfaces' depth and stencil may wait for their first use: renderbuffers, which
// only the device's draws and blits read (a depth texture is sampled, so its clears land at once).
bool ClearsCanWait(const RenderSurfaceGLES30* depth)
{
    return depth != nullptr && (depth->kind == kSurfaceRenderbuffer || depth->kind == kSurfaceDummy);
}
} // namespace

void GfxDeviceGLES30::LandWaitingDepthStencilClear()
{
    // Whatever needs the depth or stencil needs them attached.
    m_Surfaces.AttachCurrentDepth();
    RenderSurfaceGLES30* depth = m_Surfaces.GetActiveDepthSurface();
    if (depth == nullptr || depth->waitingClear == 0)
        return;
    const uint32_t waiting = depth->waitingClear;
    depth->waitingClear = 0;
    // The draw the clear lands for tests depth or stencil and may write them: the clear values are no longer
    // known to hold (a state that writes, set before the clear, is not set again before that draw).
    m_DepthStencilAtClearValues = nullptr;
    // glClear obeys the scissor test, the write masks and rasteriser discard: they are set for the clear and
    // put back as they were.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    const GLboolean discard = glIsEnabled(GL_RASTERIZER_DISCARD);
    if (scissor)
        glDisable(GL_SCISSOR_TEST);
    if (discard)
        glDisable(GL_RASTERIZER_DISCARD);
    GLbitfield bits = 0;
    GLboolean depthMask = GL_FALSE;
    GLint frontMask = 0, backMask = 0;
    if (waiting & kGfxClearDepth)
    {
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glDepthMask(GL_TRUE);
        glClearDepthf(depth->waitingDepth);
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (waiting & kGfxClearStencil)
    {
        glGetIntegerv(GL_STENCIL_WRITEMASK, &frontMask);
        glGetIntegerv(GL_STENCIL_BACK_WRITEMASK, &backMask);
        glStencilMask(0xFF);
        glClearStencil(depth->waitingStencil);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
    if (waiting & kGfxClearDepth)
        glDepthMask(depthMask);
    if (waiting & kGfxClearStencil)
    {
        glStencilMaskSeparate(GL_FRONT, GLuint(frontMask));
        glStencilMaskSeparate(GL_BACK, GLuint(backMask));
    }
    if (discard)
        glEnable(GL_RASTERIZER_DISCARD);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

bool GfxDeviceGLES30::TargetWithoutColor() const
{
    const FramebufferGLES30* current = const_cast<RenderSurfacesGLES30&>(m_Surfaces).GetCurrentFramebuffer();
    if (current == nullptr)
        return false;
    for (int i = 0; i < current->key.count && i < 4; ++i)
    {
        const RenderSurfaceGLES30* color = current->key.colors[i];
        if (color != nullptr && (color->kind != kSurfaceDummy || color->backBuffer))
            return false;
    }
    return true;
}

bool GfxDeviceGLES30::ReadsBackBuffer() const
{
    const FramebufferGLES30* current = const_cast<RenderSurfacesGLES30&>(m_Surfaces).GetCurrentFramebuffer();
    if (current == nullptr)
        return true;
    const RenderSurfaceGLES30* color = current->key.count > 0 ? current->key.colors[0] : nullptr;
    return color != nullptr && color->kind == kSurfaceDummy && color->backBuffer;
}

void GfxDeviceGLES30::ForgetUnitZero()
{
    m_State.activeTextureUnit = -1;
    m_State.textureUnits[0].glTexture = 0xFFFFFFFFu;
}

// ---- Viewport and scissor ----

void GfxDeviceGLES30::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int32_t rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, m_State.viewport);
    glViewport(x, y, width, height);
}

void GfxDeviceGLES30::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_State.scissorEnabled != 1)
    {
        glEnable(GL_SCISSOR_TEST);
        m_State.scissorEnabled = 1;
    }
    const int32_t rect[4] = {x, y, width, height};
    std::copy(rect, rect + 4, m_State.scissorRect);
    glScissor(x, y, width, height);
}

// ---- Textures ----

void GfxDeviceGLES30::SetTexture(int32_t, int32_t unit, int32_t, TextureID texture, int32_t dimension, float mipBias)
{
    if (dimension == 1 || unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    const uint32_t name = GetGLESTextureName(texture);
    if (name == 0)
        return;
    TextureUnitStateGLES& state = m_State.textureUnits[unit];
    if (unit < m_State.textureUnitCount && state.glTexture == name)
        return;
    if (unit != m_State.activeTextureUnit)
    {
        glActiveTexture(GL_TEXTURE0 + GLenum(unit));
        m_State.activeTextureUnit = unit;
    }
    const GLenum target = TextureTargetGLES30(dimension);
    if (target != 0)
        glBindTexture(target, name);
    RecordUnitBinding(unit, name, dimension);
    if (!std::isinf(mipBias))
        state.bias = mipBias;
}

void GfxDeviceGLES30::SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                       int32_t anisoLevel, bool hasMipMaps, int32_t)
{
    EnsureGLESTextureName(texture);
    SetTexture(1, 0, 0, texture, dimension, INFINITY);
    ApplyTextureSamplingGLES(TextureTargetGLES30(dimension), filterMode, wrapMode, anisoLevel, hasMipMaps);
    if (dimension == 3)
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, wrapMode == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT);
}

void GfxDeviceGLES30::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, int32_t dataSize,
                                      int32_t width, int32_t height, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags, int32_t skipMipLevels, int32_t, int32_t colorSpace)
{
    UploadTexture2DGLES30(texture, dimension, data, dataSize, width, height, TextureFormat(format), mipCount,
                          uploadFlags, skipMipLevels, colorSpace);
    ForgetUnitZero();
}

void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t mipLevel,
                                             int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                                             int32_t colorSpace)
{
    UploadTextureSubData2DGLES30(texture, data, dataSize, mipLevel, x, y, width, height, TextureFormat(format),
                                 colorSpace);
    ForgetUnitZero();
}

void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t faceDataSize,
                                        int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                                        int32_t colorSpace)
{
    UploadTextureCubeGLES30(texture, data, dataSize, faceDataSize, size, TextureFormat(format), mipCount, uploadFlags,
                            colorSpace);
    ForgetUnitZero();
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int32_t dataSize, int32_t width,
                                      int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                      uint32_t uploadFlags)
{
    UploadTexture3DGLES30(texture, data, dataSize, width, height, depth, TextureFormat(format), mipCount, uploadFlags);
    ForgetUnitZero();
}

void GfxDeviceGLES30::DeleteTexture(TextureID texture)
{
    GfxDeviceGLES20::DeleteTexture(texture);
    if (gGraphicsCaps.isMaliEmulator)
    {
        // The emulator reuses a deleted name too early: one name is taken and left unused.
        GLuint unused = 0;
        glGenTextures(1, &unused);
    }
}

void GfxDeviceGLES30::SetConstantBufferInfo(int32_t nameId, int32_t size) { m_UniformBuffers.AddBuffer(nameId, size); }

// ---- Buffers and skinning ----

VBO* GfxDeviceGLES30::CreateVBO() { return MakeVBO<GLES3VBO>(); }

void GfxDeviceGLES30::DeleteVBO(VBO* vbo) { FreeVBO<GLES3VBO>(vbo); }

DynamicVBO& GfxDeviceGLES30::GetDynamicVBO()
{
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = VORNA_NEW(DynamicGLES3VBO, VORNA_MEMLABEL(GfxDevice));
    return *m_DynamicVBO;
}

GPUSkinningInfo* GfxDeviceGLES30::CreateGPUSkinningInfo()
{
    if (!gGraphicsCaps.hasTransformFeedbackSkinning)
        return nullptr;
    return VORNA_NEW(TransformFeedbackSkinningInfo, VORNA_MEMLABEL(GfxDevice));
}

void GfxDeviceGLES30::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    if (info != nullptr)
        DeleteGLESObject(SkinningInfo(info));
}

void GfxDeviceGLES30::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info == nullptr)
        return;
    SkinningInfo(info)->SkinOnGPU(lastThisFrame);
    // The passes bound programs, textures on unit 0 and vertex arrays of their own.
    ForgetUnitZero();
    m_State.currentGLProgram = 0xFFFFFFFFu;
}

void GfxDeviceGLES30::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const BoneInfluence* skin,
                                           bool dirty)
{
    if (info != nullptr)
        SkinningInfo(info)->UpdateSourceData(vertices, skin, dirty);
}

void GfxDeviceGLES30::UpdateSkinBonePoses(GPUSkinningInfo* info, int32_t boneCount, const float* poses)
{
    if (info == nullptr)
        return;
    SkinningInfo(info)->UpdateBonePoses(boneCount, poses);
    ForgetUnitZero();
}

// ---- Immediate mode ----

void GfxDeviceGLES30::ImmediateEnd()
{
    ImmediateModeGLES& immediate = m_State.immediate;
    const size_t size = immediate.vertices.size();
    if (immediate.VertexCount() == 0)
        return;
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    ResetVertexAttribCacheGLES(kGLESApi30, gGraphicsCaps.maxVertexAttribs);
    uintptr_t base = reinterpret_cast<uintptr_t>(immediate.vertices.data());
    GLuint arrayBuffer = 0;
    ReleaseImmediateBuffer();
    if (size >= 2048)
    {
        m_ImmediateBuffer = pool.AcquireDataBuffer(int32_t(size), kDataBufferDynamicVertex);
        m_ImmediateBuffer->Upload(0, int32_t(size), immediate.vertices.data());
        m_ImmediateBuffer->RecordUse();
        arrayBuffer = m_ImmediateBuffer->GetBuffer();
        base = 0;
    }
    const bool quads = immediate.primitiveType == kPrimitiveQuads;
    if (quads && m_QuadIndexBuffer == nullptr)
    {
        m_QuadIndexBuffer = pool.AcquireDataBuffer(6144, kDataBufferStaticIndex);
        m_QuadIndexBuffer->Upload(0, 6144, immediate.quadIndices.data()); // the first 512 quads
    }
    if (quads)
        m_QuadIndexBuffer->RecordUse();
    DrawImmediateBatch(kGLESApi30, arrayBuffer, base, quads ? m_QuadIndexBuffer->GetBuffer() : 0, 8);
}

// ---- Render surfaces ----

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t, int32_t dimension,
                                                              int32_t format, uint32_t createFlags)
{
    RenderSurfaceHandle handle(
        m_Surfaces.CreateColorSurface(texture, width, height, samples, dimension, format, createFlags));
    ForgetUnitZero();
    return handle;
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height,
                                                              int32_t samples, int32_t dimension, int32_t depthFormat,
                                                              uint32_t createFlags)
{
    RenderSurfaceHandle handle(
        m_Surfaces.CreateDepthSurface(texture, width, height, samples, dimension, depthFormat, createFlags));
    ForgetUnitZero();
    return handle;
}

void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    if (!surface.IsValid())
        return;
    m_DepthStencilAtClearValues = nullptr;
    RenderSurfaceGLES30* object = Surface(surface);
    // A 2D render texture deletes its GL texture: no unit may keep the name in its record.
    const uint32_t name = object->kind == kSurface2DTexture ? GetGLESTextureName(object->textureID) : 0;
    m_Surfaces.DestroySurface(object);
    if (name != 0)
        for (TextureUnitStateGLES& unit : m_State.textureUnits)
            if (unit.glTexture == name)
                unit.Reset();
    surface.Reset();
}

void GfxDeviceGLES30::SetRenderTargets(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int32_t,
                                       int32_t cubemapFace)
{
    RenderSurfaceGLES30* surfaces[4] = {nullptr, nullptr, nullptr, nullptr};
    const int32_t n = std::clamp(count, 0, 4);
    for (int i = 0; i < n && colors != nullptr; ++i)
        surfaces[i] = Surface(colors[i]);
    if (m_Surfaces.SetRenderTargets(n, surfaces, Surface(depth), cubemapFace))
    {
        ++m_Stats.GetCounters().renderTargetChanges;
        // The colour mask depends on the target's attachments.
        m_State.currentBlendState = nullptr;
    }
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    m_Surfaces.ResolveColorSurface(Surface(source), Surface(destination));
}

void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    // The copy reads the current target's depth and fills all of the destination's.
    LandWaitingDepthStencilClear();
    if (RenderSurfaceGLES30* destination = Surface(depth))
        destination->waitingClear &= ~uint32_t(kGfxClearDepth);
    m_Surfaces.ResolveDepthIntoTexture(Surface(color), Surface(depth));
}

void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle& surface)
{
    m_DepthStencilAtClearValues = nullptr;
    m_Surfaces.DiscardContents(Surface(surface));
}

void GfxDeviceGLES30::RegenerateSurfaceMips(RenderSurfaceHandle color)
{
    GenerateSurfaceMipsGLES(static_cast<const RenderSurfaceBase*>(color.object));
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int32_t index)
{
    return RenderSurfaceHandle(m_Surfaces.GetActiveColorSurface(index));
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface()
{
    return RenderSurfaceHandle(m_Surfaces.GetActiveDepthSurface());
}

void GfxDeviceGLES30::SetBackbufferFramebuffer(FramebufferGLES30* framebuffer)
{
    m_Surfaces.SetBackBufferFramebuffer(framebuffer);
}

// ---- Read-back ----

bool GfxDeviceGLES30::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height, uint8_t* rgba32)
{
    ClearPendingFrame();
    FramebufferGLES30* current = m_Surfaces.GetCurrentFramebuffer();
    const GLuint bound = current != nullptr ? current->name : 0;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    auto readResolved = [&](uint32_t internalFormat)
    {
        FramebufferGLES30* resolve =
            m_Surfaces.GetResolveFramebuffer(internalFormat, 0, left + width, bottom + height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, bound);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
        glBlitFramebuffer(0, 0, left + width, bottom + height, 0, 0, left + width, bottom + height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
        glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
        glBindFramebuffer(GL_FRAMEBUFFER, bound);
    };
    if (ReadsBackBuffer())
    {
        if (BoundBackBufferMultisampled())
            readResolved(BackBufferInternalFormatGLES30());
        else
            glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
        return true;
    }
    const RenderSurfaceGLES30* color = current->key.count > 0 ? current->key.colors[0] : nullptr;
    if (color == nullptr || !ScreenshotFormat(color->internalFormat))
    {
        ErrorString("Active FBO is not compatible with screenshots");
        return false;
    }
    if (color->samples > 1)
        readResolved(color->internalFormat);
    else
    {
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba32);
    }
    return true;
}

bool GfxDeviceGLES30::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                                    int32_t destX, int32_t destY)
{
    return ReadbackImageGLES(image, left, bottom, width, height, destX, destY,
                             [this](int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba32)
                             { return CaptureScreenshot(x, y, w, h, rgba32); });
}

void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle destinationHandle, int32_t x,
                                            int32_t y, int32_t width, int32_t height)
{
    ClearPendingFrame();
    RenderSurfaceGLES30* destination = Surface(destinationHandle);
    if (destination == nullptr)
        return;
    if (destination->samples > 1)
    {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    FramebufferGLES30* current = m_Surfaces.GetCurrentFramebuffer();
    const bool backBuffer = ReadsBackBuffer();
    const RenderSurfaceGLES30* source =
        backBuffer || current->key.count == 0 ? nullptr : current->key.colors[0];
    if (!backBuffer && source == nullptr)
        return; // no colour to read from
    const bool multisampled = backBuffer ? BoundBackBufferMultisampled() : source->samples > 1;
    const uint32_t sourceFormat = backBuffer ? BackBufferInternalFormatGLES30() : source->internalFormat;
    const uint32_t destinationFormat = destination->internalFormat;
    if (IsIntegerFormat(sourceFormat) != IsIntegerFormat(destinationFormat))
    {
        ErrorString("GrabIntoRenderTexture(): Conversion between integer and non-integer RenderSurfaces is not "
                    "supported");
        return;
    }
    const GLuint bound = current != nullptr ? current->name : 0;
    int sourceChannels = 0, destinationChannels = 0;
    bool sourceAlpha = false, destinationAlpha = false;
    if (backBuffer && !multisampled && destination->kind == kSurface2DTexture &&
        CopyClass(sourceFormat, sourceChannels, sourceAlpha) &&
        CopyClass(destinationFormat, destinationChannels, destinationAlpha) && destinationChannels <= sourceChannels &&
        (!destinationAlpha || sourceAlpha))
    {
        SetTexture(1, 0, 0, destination->textureID, 2, INFINITY);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    FramebufferKeyGLES30 key;
    key.count = 1;
    key.colors[0] = destination;
    FramebufferGLES30* target = m_Surfaces.GetOrCreateFramebuffer(key);
    GLuint read = bound;
    int32_t readX = x, readY = y;
    if (multisampled && (x != 0 || y != 0 || sourceFormat != destinationFormat))
    {
        const int32_t fullWidth = backBuffer ? x + width : source->width;
        const int32_t fullHeight = backBuffer ? y + height : source->height;
        FramebufferGLES30* resolve = m_Surfaces.GetResolveFramebuffer(sourceFormat, 0, fullWidth, fullHeight);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, bound);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
        glBlitFramebuffer(0, 0, fullWidth, fullHeight, 0, 0, fullWidth, fullHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        read = resolve->name;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    glBlitFramebuffer(readX, readY, readX + width, readY + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, bound);
    if (bound != 0)
        glReadBuffer(GL_COLOR_ATTACHMENT0);
}

// ---- Frames ----

void GfxDeviceGLES30::BeginFrame()
{
    SetInsideFrame(true);
    // A present whose read-back still waits is read before this frame can draw over its pixels, wherever the
    // frame is begun.
    HostFinishPresentedFrame();
    m_DepthStencilAtClearValues = nullptr;
    // Without surfaces from the shell, the framebuffer bound at the start of a frame is the window's.
    m_Surfaces.AdoptBoundFramebufferAsBackBuffer();
    m_Surfaces.MakeBackBufferCurrent();
    // The frame's clear to opaque black waits for the back buffer's first use (a draw, a clear, a read, the
    // frame's end): a first clear of all of it makes it unneeded, and filling a surface twice is most of
    // what a clear costs a software rasteriser.
    m_FrameClearPending = true;
    m_State.currentStencilState = nullptr;
    m_State.stencilRef = -1;
    m_State.currentBlendState = nullptr;
    // The shell's present between frames sets the depth test itself.
    m_State.depthTestEnabled = -1;
}

void GfxDeviceGLES30::ClearPendingFrame()
{
    if (!m_FrameClearPending || !ReadsBackBuffer())
        return;
    m_FrameClearPending = false;
    const bool scissor = m_State.scissorEnabled == 1;
    if (scissor)
        glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, 4096, 4096);
    const int32_t mask = m_State.colorWriteMask;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // A clear of the depth and stencil that waited from before is overtaken by this one.
    if (RenderSurfaceGLES30* depthSurface = m_Surfaces.GetActiveDepthSurface())
        depthSurface->waitingClear = 0;
    // The masks the clear needed are put back as the caches know them.
    if (mask != -1)
        glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    const DeviceDepthState* depth = m_State.currentDepthState;
    glDepthMask(depth != nullptr && depth->source.depthWrite ? GL_TRUE : GL_FALSE);
    m_State.currentStencilState = nullptr;
    m_State.stencilRef = -1;
    const int32_t* v = m_State.viewport;
    glViewport(v[0], v[1], v[2], v[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    m_State.currentBlendState = nullptr;
}

void GfxDeviceGLES30::Clear(uint32_t clearFlags, const float color[4], float depth, int32_t stencil)
{
    // glClear fills the whole surface unless the scissor test is on.
    const bool scissorOff =
        m_State.scissorEnabled == 0 || (m_State.scissorEnabled == -1 && glIsEnabled(GL_SCISSOR_TEST) == GL_FALSE);
    if (m_FrameClearPending && ReadsBackBuffer() && (clearFlags & kGfxClearAll) == kGfxClearAll && scissorOff)
        m_FrameClearPending = false;
    // Depth and stencil that hold these values already (nothing wrote them since they were cleared so, as
    // when only cameras whose materials neither write depth nor test stencil drew) are not filled again.
    const uint32_t depthStencil = kGfxClearDepth | kGfxClearStencil;
    RenderSurfaceGLES30* depthSurface = m_Surfaces.GetActiveDepthSurface();
    const bool atClearValues = depth == 1.0f && stencil == 0;
    if ((clearFlags & depthStencil) != 0 && atClearValues && depthSurface != nullptr &&
        m_DepthStencilAtClearValues == depthSurface)
        clearFlags &= ~depthStencil;
    if (clearFlags == 0)
    {
        m_Surfaces.DetachCurrentDepthWhileWaiting();
        return;
    }
    // Whether this clear leaves all of the depth surface at those values.
    const int32_t* r = m_State.scissorRect;
    const bool whole = depthSurface != nullptr &&
                       (scissorOff || (m_State.scissorEnabled == 1 && depthSurface->width > 0 && depthSurface->height > 0 &&
                                       r[0] <= 0 && r[1] <= 0 && int64_t(r[0]) + r[2] >= depthSurface->width &&
                                       int64_t(r[1]) + r[3] >= depthSurface->height));
    const bool leavesClearValues = (clearFlags & depthStencil) == depthStencil && atClearValues && whole;
    if ((clearFlags & depthStencil) != 0 && whole && ClearsCanWait(depthSurface))
    {
        // A whole clear of a renderbuffer's depth or stencil waits for the first draw that tests them (a
        // frame of sprites and UI never does); the colour is cleared now.
        if (clearFlags & kGfxClearDepth)
            depthSurface->waitingDepth = depth;
        if (clearFlags & kGfxClearStencil)
            depthSurface->waitingStencil = stencil;
        depthSurface->waitingClear |= clearFlags & depthStencil;
        clearFlags &= ~depthStencil;
    }
    else if ((clearFlags & depthStencil) != 0)
        LandWaitingDepthStencilClear();
    // A whole clear of the depth and stencil still waiting (this one's, or one made while another framebuffer
    // was bound): the renderbuffer is off the framebuffer until it lands.
    m_Surfaces.DetachCurrentDepthWhileWaiting();
    if (clearFlags != 0)
        GfxDeviceGLES20::Clear(clearFlags, color, depth, stencil);
    if (leavesClearValues)
        m_DepthStencilAtClearValues = depthSurface;
}

void GfxDeviceGLES30::EndFrame()
{
    m_DepthStencilAtClearValues = nullptr;
    // A frame nothing drew into is still black.
    ClearPendingFrame();
    if (ReadsBackBuffer())
    {
        const GLenum depth = m_Surfaces.GetCurrentFramebuffer() != nullptr &&
                                     m_Surfaces.GetCurrentFramebuffer()->name != 0
                                 ? GL_DEPTH_ATTACHMENT
                                 : GL_DEPTH;
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
    }
    GetBufferManagerGLES30().OnBufferManagerFrame();
    SetInsideFrame(false);
    if (FillReportEnabledGLES())
        EndFillFrameGLES();
}

void GfxDeviceGLES30::ReloadDeviceResources()
{
    // The skinning programs and objects and the uniform buffers are made again too: they kept the dead
    // context's names, so skinned meshes stopped moving and uniform blocks read nothing. The skinning infos
    // hand their pooled bone buffers back before the pool is emptied.
    ForgetTransformFeedbackSkinningGLES30();
    ReleaseImmediateBuffer();
    GetBufferManagerGLES30().ReleaseDataBuffer(m_QuadIndexBuffer);
    m_QuadIndexBuffer = nullptr;
    GetBufferManagerGLES30().ReleaseAllDataBuffers();
    RecreateAllBuffers();
    ReloadResourcesOfKinds(kReloadTextures | kReloadShaders | kReloadRenderTextures);
    DeleteFixedFunctionCaches(true);
    m_Surfaces.ForgetFramebuffers();
    m_UniformBuffers.Recreate();
    InvalidateState();
}

// ---- Creation ----

GfxDevice* CreateGLES30Device()
{
    if (GlesContext::Current() == nullptr || ContextMajorVersion() < 3)
        return nullptr;
    InitCapsGLES30(gGraphicsCaps);
    RegisterGlslGpuProgramBuilderGLES();
    return VORNA_NEW(GfxDeviceGLES30, VORNA_MEMLABEL(GfxDevice));
}

void RegisterGLES30DeviceCreator() { RegisterGfxDeviceCreator(kGfxRendererOpenGLES30, &CreateGLES30Device); }
