// The render surfaces and framebuffers of the OpenGL ES 3.0 back end: the surface classes (2D and cube
// textures, renderbuffers, cube renderbuffers, dummies), framebuffer objects cached per target set-up,
// binding with pending invalidations, discard, colour and depth resolve by blitting, the renderbuffers of
// read-back resolves and the shell's surfaces. The owner (the 3.0 device) keeps one RenderSurfacesGLES30.
// The thread owning the GL context only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

#include "Runtime/GfxDevice/RenderSurface.h"

enum RenderSurfaceKindGLES30 : int32_t
{
    kSurface2DTexture = 0,
    kSurfaceCubeTexture = 1,
    kSurfaceRenderbuffer = 2,
    kSurfaceCubeRenderbuffer = 3,
    kSurfaceDummy = 4,
};

// The handle given out points at the RenderSurfaceBase part.
class RenderSurfaceGLES30 : public RenderSurfaceBase
{
public:
    virtual ~RenderSurfaceGLES30() = default;
    virtual void AttachAsColor(uint32_t attachmentIndex, int32_t face) = 0;
    virtual void AttachAsDepth(int32_t face) = 0;

    int32_t kind = kSurfaceDummy;
    uint32_t internalFormat = 0;
    uint32_t surfaceFlags = 0; // bit 0 discard pending
    // A whole clear of this depth renderbuffer's depth or stencil that has not reached it yet
    // (kGfxClearDepth, kGfxClearStencil bits), with its values: GfxDeviceGLES30 lets it wait for the first
    // draw that tests depth or stencil here, so frames that never do fill neither.
    uint32_t waitingClear = 0;
    float waitingDepth = 1.0f;
    int32_t waitingStencil = 0;
};

class RenderTexture2DGLES30 : public RenderSurfaceGLES30
{
public:
    RenderTexture2DGLES30(TextureID texture, int32_t width, int32_t height, int32_t samples, uint32_t internalFormat,
                          bool createStorage);
    ~RenderTexture2DGLES30() override;
    void AttachAsColor(uint32_t attachmentIndex, int32_t face) override;
    void AttachAsDepth(int32_t face) override;
};

class RenderTextureCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderTextureCubeGLES30(TextureID texture, int32_t size, uint32_t internalFormat);
    void AttachAsColor(uint32_t attachmentIndex, int32_t face) override;
    void AttachAsDepth(int32_t face) override;
};

class RenderBufferGLES30 : public RenderSurfaceGLES30
{
public:
    // name 0 makes a renderbuffer with storage, deleted with the record; another name is adopted as it is
    // and stays its owner's.
    RenderBufferGLES30(int32_t width, int32_t height, int32_t samples, uint32_t internalFormat, uint32_t name = 0);
    ~RenderBufferGLES30() override;
    void AttachAsColor(uint32_t attachmentIndex, int32_t face) override;
    void AttachAsDepth(int32_t face) override;
    uint32_t renderbuffer = 0;
    bool adopted = false;
};

class RenderBufferCubeGLES30 : public RenderSurfaceGLES30
{
public:
    RenderBufferCubeGLES30(int32_t size, int32_t samples, uint32_t internalFormat);
    void AttachAsColor(uint32_t attachmentIndex, int32_t face) override;
    void AttachAsDepth(int32_t face) override;
    std::unique_ptr<RenderBufferGLES30> faces[6];
};

class DummyRenderSurfaceGLES30 : public RenderSurfaceGLES30
{
public:
    DummyRenderSurfaceGLES30(int32_t width, int32_t height, bool color);
    void AttachAsColor(uint32_t, int32_t) override {}
    void AttachAsDepth(int32_t) override {}
};

// The set-up a framebuffer is made for. Ordered by count, depth, face, then the colours below the count.
struct FramebufferKeyGLES30
{
    int32_t count = 0;
    RenderSurfaceGLES30* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES30* depth = nullptr;
    int32_t face = -1;
    bool operator<(const FramebufferKeyGLES30& o) const;
    bool Uses(const RenderSurfaceGLES30* surface) const;
};

struct FramebufferGLES30
{
    uint32_t name = 0;
    FramebufferKeyGLES30 key;
    bool adopted = false; // the name belongs to whoever made it (the shell) and is never deleted here
    // Its depth renderbuffer is left out of its attachments while all of it only waits for a clear
    // (RenderSurfacesGLES30::DetachCurrentDepthWhileWaiting).
    bool depthDetached = false;
};

// The sized internal format of a render-texture format (GL_SRGB8_ALPHA8 for format 0 with sRGB); formats
// above 19 are GL_RGBA8, the depth formats 1 and 3 none (0).
uint32_t RenderTextureInternalFormatGLES30(int32_t format, bool srgb);
// The unsized format and type paired with a sized internal format; 0 and 0 outside the table.
void FormatAndTypeForInternalGLES30(uint32_t internalFormat, uint32_t& format, uint32_t& type);
// The sized format of the bound framebuffer's colour bits (0 when none fits).
uint32_t BackBufferInternalFormatGLES30();

class RenderSurfacesGLES30
{
public:
    RenderSurfacesGLES30();
    ~RenderSurfacesGLES30();
    RenderSurfacesGLES30(const RenderSurfacesGLES30&) = delete;
    RenderSurfacesGLES30& operator=(const RenderSurfacesGLES30&) = delete;

    // Null for an unsupported dimension; create flag 0x40 makes a dummy.
    RenderSurfaceGLES30* CreateColorSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                            int32_t dimension, int32_t format, uint32_t createFlags);
    RenderSurfaceGLES30* CreateDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                            int32_t dimension, int32_t depthFormat, uint32_t createFlags);
    void DestroySurface(RenderSurfaceGLES30* surface);
    // True when the current framebuffer changed.
    bool SetRenderTargets(int32_t count, RenderSurfaceGLES30* const* colors, RenderSurfaceGLES30* depth, int32_t face);
    void DiscardContents(RenderSurfaceGLES30* surface);
    void ResolveColorSurface(RenderSurfaceGLES30* source, RenderSurfaceGLES30* destination);
    void ResolveDepthIntoTexture(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth);
    RenderSurfaceGLES30* GetActiveColorSurface(int32_t index) const;
    RenderSurfaceGLES30* GetActiveDepthSurface() const;

    // existingName -1 makes and attaches; another name is adopted without GL work.
    FramebufferGLES30* GetOrCreateFramebuffer(const FramebufferKeyGLES30& key, int64_t existingName = -1);
    void BindFramebuffer(FramebufferGLES30* framebuffer);
    void BindDefaultFramebuffer();
    FramebufferGLES30* GetResolveFramebuffer(uint32_t colorFormat, uint32_t depthFormat, int32_t width, int32_t height);
    // After a context loss: names forgotten, then the caches emptied without GL calls on them.
    void ForgetFramebuffers();
    void DestroyFramebuffers();
    void RemoveFramebuffersUsing(const RenderSurfaceGLES30* surface);
    size_t CachedFramebufferCount() const { return m_Framebuffers.size(); }
    FramebufferGLES30* GetCurrentFramebuffer() const { return m_Current; }
    // While the whole of the current framebuffer's depth renderbuffer (and its stencil, where it has one)
    // waits for a clear, nothing it holds is read: it is taken off the framebuffer's attachments until a
    // draw, clear or blit needs it (AttachCurrentDepth), so a frame of sprites and UI, which tests no depth,
    // draws into colour alone: a software rasteriser then neither carries the depth through its tiles nor
    // keeps the work it queued for a tile that an opaque draw covers whole (Mesa's llvmpipe drops that work
    // only without a depth or stencil buffer). Nothing is detached while another framebuffer is bound (one
    // something outside the device bound); attaching binds the current one for the call.
    void DetachCurrentDepthWhileWaiting();
    void AttachCurrentDepth();

    // The shell's surfaces.
    RenderSurfaceGLES30* CreateSystemColorSurface(RenderSurfaceGLES30* existing, uint32_t textureName,
                                                  uint32_t renderbuffer, int32_t width, int32_t height, bool is32Bit,
                                                  int32_t samples, bool isBackBuffer);
    RenderSurfaceGLES30* CreateSystemDepthSurface(RenderSurfaceGLES30* existing, uint32_t textureName,
                                                  uint32_t renderbuffer, int32_t width, int32_t height, bool is24Bit,
                                                  int32_t samples, bool isBackBuffer);
    void DestroySystemSurface(RenderSurfaceGLES30* surface);
    void RegisterSystemFramebuffer(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth, uint32_t name);
    void SetBackBufferSurfaces(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth);
    void SetBackBufferTargets(RenderSurfaceGLES30* color, RenderSurfaceGLES30* depth);
    // The framebuffer record that stands for the back buffer (the device's SetBackbufferFramebuffer).
    void SetBackBufferFramebuffer(FramebufferGLES30* framebuffer) { m_BackBufferFramebuffer = framebuffer; }
    FramebufferGLES30* GetBackBufferFramebuffer() const { return m_BackBufferFramebuffer; }
    // Without surfaces from the shell: the framebuffer bound now is the window's, recorded under the
    // back-buffer surfaces (again at each frame, as the shell may bind another one).
    void AdoptBoundFramebufferAsBackBuffer();
    // Binds the back-buffer framebuffer (or the default one) and makes it current.
    void MakeBackBufferCurrent();
    RenderSurfaceGLES30* GetBackBufferColor() { return &m_BackBufferColor; }
    RenderSurfaceGLES30* GetBackBufferDepth() { return &m_BackBufferDepth; }

private:
    std::map<FramebufferKeyGLES30, std::unique_ptr<FramebufferGLES30>> m_Framebuffers;
    std::map<std::tuple<uint32_t, int32_t, int32_t>, std::unique_ptr<RenderBufferGLES30>> m_ResolveBuffers;
    FramebufferGLES30* m_Current = nullptr;
    FramebufferGLES30* m_BackBufferFramebuffer = nullptr; // the window's, set by SetBackBufferSurfaces
    bool m_BackBufferFromBinding = false;                 // made by AdoptBoundFramebufferAsBackBuffer
    DummyRenderSurfaceGLES30 m_BackBufferColor;
    DummyRenderSurfaceGLES30 m_BackBufferDepth;
};
