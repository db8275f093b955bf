// The render surfaces of the OpenGL ES 2.0 back end: colour and depth storage of render textures (textures or
// renderbuffers), framebuffers cached per target set-up, and deferred binding (targets are recorded by
// SetRenderTargetsGLES20 and reach GL at ApplyRenderTargetsGLES20). The thread owning the GL context only;
// the module state is process-wide.
#pragma once

#include <cstdint>
#include <functional>

#include "Runtime/GfxDevice/RenderSurface.h"

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    bool discardPending = false;
    bool clearPending = false;
    uint32_t renderbuffer = 0; // 0: none
    bool packedDepthStencil = false;
};

struct RenderTargetSetupGLES20
{
    RenderSurfaceGLES20* colors[4] = {nullptr, nullptr, nullptr, nullptr};
    RenderSurfaceGLES20* depth = nullptr;
    int32_t count = 0;
    int32_t mipLevel = 0;
    int32_t face = -1;

    bool operator==(const RenderTargetSetupGLES20& o) const;
    bool operator<(const RenderTargetSetupGLES20& o) const;
};

// Sets up the module state: the framebuffer bound now is the back buffer's.
void InitRenderSurfacesGLES20();
// Deletes the cached framebuffers (not the back buffer's) and the module's records.
void ShutdownRenderSurfacesGLES20();

// Null when render-to-texture or the format is unsupported. A depth-format colour surface has no storage.
RenderSurfaceGLES20* CreateRenderColorSurfaceGLES20(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                    int32_t dimension, int32_t format, uint32_t createFlags);
// depthFormat: 0 none, 1 16-bit, 2 24-bit.
RenderSurfaceGLES20* CreateRenderDepthSurfaceGLES20(TextureID texture, int32_t width, int32_t height, int32_t samples,
                                                    int32_t depthFormat, uint32_t createFlags);
// Deletes its storage and every cached framebuffer that uses it; the back buffer takes over when it was a
// current target. Back-buffer surfaces are left alone.
void DestroyRenderSurfaceGLES20(RenderSurfaceGLES20* surface);

// Records the set-up; false when it was the active one already.
bool SetRenderTargetsGLES20(int32_t count, RenderSurfaceGLES20* const* colors, RenderSurfaceGLES20* depth,
                            int32_t mipLevel, int32_t face);
void ApplyRenderTargetsGLES20();
// The framebuffer of a set-up, made on first use.
uint32_t GetFramebufferGLES20(const RenderTargetSetupGLES20& setup);
size_t CachedFramebufferCountGLES20();
RenderSurfaceGLES20* GetActiveRenderColorSurfaceGLES20();
RenderSurfaceGLES20* GetActiveRenderDepthSurfaceGLES20();
// Cached; reach GL at once while the targets are applied, else when they are applied.
void SetViewportGLES20(int32_t x, int32_t y, int32_t width, int32_t height);
void SetScissorRectGLES20(int32_t x, int32_t y, int32_t width, int32_t height);
// Marks the contents of the active colour 0 or depth surface as not needed (with hasDiscardFramebuffer and
// the discard entry point); they are discarded when the targets change.
void DiscardContentsGLES20(RenderSurfaceGLES20* surface);
// Forgets the cached framebuffers without GL calls (after a context loss).
void ForgetFramebuffersGLES20();

// The back buffer's surface records (owned by the module).
RenderSurfaceGLES20* GetBackBufferColorSurfaceGLES20();
RenderSurfaceGLES20* GetBackBufferDepthSurfaceGLES20();
bool AreRenderTargetsAppliedGLES20();
// Frame start: the back buffer becomes the active set-up, its colour and depth cleared when first applied.
void MakeBackBufferActiveWithClearGLES20();
// A clear of the whole active set-up is coming (its colour, and its depth and stencil together): the
// pending clears it overwrites are dropped, so the surfaces are filled once. Only before the set-up is
// applied, when those clears still wait.
void DropCoveredPendingClearsGLES20(bool color, bool depthAndStencil);
// Binds the active set-up again, with its viewport and scissor (GL state changed outside the device).
void ReapplyRenderTargetsGLES20();

// Resolves the bound framebuffer's samples into the destination's texture (the APPLE resolve; nothing without it);
// warns for surfaces that are not colour ("RenderTexture: Resolving non-color surfaces.") or have no storage
// ("RenderTexture: Resolving NULL buffers.").
void ResolveColorSurfaceGLES20(RenderSurfaceGLES20* source, RenderSurfaceGLES20* destination);
// Reads the active target's rectangle into the image at (destX, destY), clipped to the image (a multisampled
// target through a resolved single-sample copy, made and destroyed here; the caller's framebuffer stays bound);
// false (nothing read) for image formats other than Alpha8, RGB24, RGBA32, ARGB32 and RGB565.
bool ReadbackImageGLES20(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                         int32_t destX, int32_t destY);
// The same rules over a reader of RGBA32 rows (both devices); the answer is the reader's.
bool ReadbackImageGLES(ImageReference& image, int32_t left, int32_t bottom, int32_t width, int32_t height,
                       int32_t destX, int32_t destY,
                       const std::function<bool(int32_t, int32_t, int32_t, int32_t, uint8_t*)>& readRGBA32);
// Copies the active target's rectangle into level 0 of the surface's texture at its corner (unit 0 is left
// with no texture; a multisampled target resolved first: straight into the surface when the rectangle is the
// whole target, else through a copy); nothing for a back-buffer surface or one without a texture.
void GrabIntoRenderTextureGLES20(RenderSurfaceGLES20* surface, int32_t x, int32_t y, int32_t width, int32_t height);

// The shell's surfaces: records over GL storage the shell made (the texture name entered in the texture
// map under the record's id, or a new id), format 0 or 4 for colour, depth format 2 or 1; no GL storage is
// created. `record` null makes a new record (owned by the caller, freed with DestroyRenderSurfaceGLES20 for
// non-back-buffer records).
RenderSurfaceGLES20* CreateSystemColorSurfaceGLES20(RenderSurfaceGLES20* record, uint32_t textureName,
                                                    uint32_t renderbuffer, int32_t width, int32_t height, bool is32Bit,
                                                    int32_t samples, bool isBackBuffer);
RenderSurfaceGLES20* CreateSystemDepthSurfaceGLES20(RenderSurfaceGLES20* record, uint32_t textureName,
                                                    uint32_t renderbuffer, int32_t width, int32_t height, bool is24Bit,
                                                    int32_t samples, bool isBackBuffer);
// Copies the records into the back buffer's and makes the framebuffer of {colour, depth} the back buffer's
// (replacing one made before); the Targets form also makes the back buffer active, cleared on first use.
void SetBackBufferSurfacesGLES20(const RenderSurfaceGLES20& color, const RenderSurfaceGLES20& depth);
void SetBackBufferTargetsGLES20(const RenderSurfaceGLES20& color, const RenderSurfaceGLES20& depth);
// Red, green, blue and alpha bits of the bound framebuffer (both versions).
void BoundColorBitsGLES(int32_t bits[4]);
// The render-texture format of the bound framebuffer's colour bits: 8/8/8/8 0, 4/4/4/4 5, 5/5/5/1 6,
// 5/6/5/0 4, anything else 0.
int32_t BackBufferColorFormatFromBoundBitsGLES20();
bool IsBackBufferKnownGLES20();
// Unless the shell installed the back buffer: the bound framebuffer becomes the back buffer's, its colour
// format read from the bound bits.
void CaptureBoundBackBufferGLES20();
