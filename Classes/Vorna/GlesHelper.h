// The OpenGL ES half of the display surfaces: the display's context, the system buffer over the view's
// drawable, the optional target texture, multisampled framebuffer and depth buffer, the engine surfaces
// over them, resolve / upscale / discard / present, the graphics device's context hooks and the texture
// caches. Each GL call is followed by an error check. Main thread only, but for the device hooks.
#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Vorna/DisplayManager.h"

class GlesContext;
class VornaRenderingView;

struct VornaDisplaySurfaceGLES : VornaDisplaySurfaceBase
{
    // The view whose drawable is the system buffer's storage (not owned).
    VornaRenderingView* layer;
    // The display's context (owned by the record's connection).
    GlesContext* context;
    uint32_t systemFramebuffer;
    uint32_t systemColorRenderbuffer;
    // 0 when the engine renders into the system buffer.
    uint32_t targetFramebuffer;
    uint32_t targetColorRT;
    // 0 without multisampling.
    uint32_t msaaFramebuffer;
    uint32_t msaaColorRenderbuffer;
    uint32_t depthRenderbuffer;
    // GL internal formats.
    uint32_t colorFormat;
    uint32_t depthFormat;
};

// Makes the surface's context current for a scope and the previous one current again after.
class ContextScope
{
public:
    explicit ContextScope(const VornaDisplaySurfaceGLES* surface);
    explicit ContextScope(GlesContext* wanted);
    ~ContextScope();
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    GlesContext* m_Previous;
    GlesContext* m_Wanted;
};

// Extension flags, set once the graphics device is up (InitRenderingGLES).
bool GlesDiscardSupported();
bool GlesMsaaSupported();
bool GlesPackedDepthStencil();
// Sets the three flags from the selected API's extensions.
void InitRenderingGLES();
// Tests only: the flags as a device without the extensions has them.
void SetGlesExtensionFlagsForTesting(bool discard, bool msaa, bool packedDepthStencil);

// A new context in the launch context's share group (null launch: API 3 then 2 as the settings allow).
std::unique_ptr<GlesContext> CreateGLESContext(GlesContext* launchContext);

void CreateSystemSurfaceGLES(VornaDisplaySurfaceGLES* surface);
void DestroySystemSurfaceGLES(VornaDisplaySurfaceGLES* surface);
void CreateTargetSurfaceGLES(VornaDisplaySurfaceGLES* surface);
void DestroyTargetSurfaceGLES(VornaDisplaySurfaceGLES* surface);
void CreateDepthBufferGLES(VornaDisplaySurfaceGLES* surface);
void DestroyDepthBufferGLES(VornaDisplaySurfaceGLES* surface);
void CreateEngineBuffersGLES(VornaDisplaySurfaceGLES* surface);
void DestroyEngineBuffersGLES(VornaDisplaySurfaceGLES* surface);
void PreparePresentGLES(VornaDisplaySurfaceGLES* surface);
void PresentGLES(VornaDisplaySurfaceGLES* surface);
// The main display's engine buffers become the engine's active render target.
void PrepareFrameGLES();

// "OpenGLES error 0x%04X in %s:%i\n" for a pending GL error.
void CheckGLError(const char* file, int line);

// The graphics device's hooks: set-up on the main display's context, and moving that context to and from
// the calling thread.
bool GLESDeviceInit(int32_t unused);
bool GLESDeviceStateValid();
bool GLESDeviceNeedsReset(bool* needsReset);
void GLESDeviceAcquireContext();
void GLESDeviceReleaseContext();
void GLESDeviceShutdown();

// Texture caches: textures made over pixel buffers (BGRA, 4 bytes a pixel) in the main display's context.
struct CVTextureCache;
struct CVPixelBuffer;
struct CVTexture;
CVTextureCache* CreateCVTextureCache();
void ReleaseCVTextureCache(CVTextureCache* cache);
void FlushCVTextureCache(CVTextureCache* cache);
CVPixelBuffer* CreatePixelBufferForTexture(int width, int height);
void ReleasePixelBuffer(CVPixelBuffer* buffer);
// The buffer's bytes (BGRA rows, top first) and size.
uint8_t* PixelBufferBytes(CVPixelBuffer* buffer, int* width, int* height);
// Null when the cache or the image is null or the texture cannot be made.
CVTexture* CreateTextureFromCVTextureCache(CVTextureCache* cache, CVPixelBuffer* image, int width, int height);
CVTexture* CreateReadableCVTexture(CVTextureCache* cache, int width, int height, CVPixelBuffer** pixelBuffer);
void ReleaseCVTexture(CVTexture* texture);
uint32_t GetGLTextureFromCVTextureCache(CVTexture* texture);
void* GetMetalTextureFromCVTextureCache(CVTexture* texture);
uintptr_t GetTextureFromCVTextureCache(CVTexture* texture);
// Pixel buffers hold their rows top first, GL textures bottom first: textures from the cache are flipped.
bool IsCVTextureFlipped(CVTexture* texture);

// A program drawing a texture (unit 0, uniform "t") over a quad whose corners are attribute 0 ("p", -1..1), with
// the given vertex text, which sets "uv"; 0 (and nothing left behind) when it does not compile or link. On the
// current context.
uint32_t CompileTexturedQuadProgram(const char* vertexSource);

// Draws the texture over the whole of the current viewport with a program of CompileTexturedQuadProgram, then
// unbinds the program, the texture and the quad's attribute.
void DrawTexturedQuad(uint32_t program, uint32_t texture);
