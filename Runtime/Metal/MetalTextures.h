// Metal textures behind the engine's texture ids, their uploads and bindings, and the render surfaces of
// the Metal device. The registry is process-wide and outlives devices. Rendering thread only.
#pragma once

#include <cstdint>

#include "Platform/Metal/MetalKit.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Metal/MetalStateCaches.h"

class MetalDeviceCore;

// One id's texture and its sampler settings (zero in a new record; the sampler key).
struct MetalTextureRecord
{
    mtl::Ref<mtl::Texture> texture;
    MetalSamplerKey sampler;
};

// The pixel format of an engine texture format (0 when Metal has none) and the format its data is
// converted to first (-1: none).
uint64_t MetalTexturePixelFormat(int32_t textureFormat, bool sRGB);
int32_t MetalTextureConversionFormat(int32_t textureFormat);
// Render-texture and depth formats.
uint64_t MetalRenderTexturePixelFormat(int32_t renderTextureFormat, bool sRGB);
uint64_t MetalDepthPixelFormat(int32_t depthFormat);

// Registry.
void RegisterTexture(TextureID id, const mtl::Ref<mtl::Texture>& texture);
// A record not entered in the registry (outside textures); freed with FreeTextureRecord.
MetalTextureRecord* CreateTextureRecord(const mtl::Ref<mtl::Texture>& texture);
void FreeTextureRecord(MetalTextureRecord* record);
void UnregisterTexture(TextureID id);
mtl::Ref<mtl::Texture> GetTexture(TextureID id);
const MetalTextureRecord* FindTextureRecord(TextureID id);
void SetTextureParams(TextureID id, int32_t filterMode, int32_t wrapMode, int32_t anisoLevel, bool hasMipmaps);
void SetTextureLabel(TextureID id, const char* name);
// False when the id has no record; binds the texture and its sampler for stage 1 or 2.
bool BindTexture(MetalDeviceCore& device, int32_t stage, int32_t unit, int32_t samplerUnit, TextureID id);
// The shared 4 x 4 placeholder (cleared to zero) registered for the id, bilinear, clamped.
void BindPlaceholderTexture(MetalDeviceCore& device, TextureID id);
// Empties the registry (process shutdown and tests).
void ClearTextureRegistry();

// Uploads. Data shorter than the levels it should hold uploads the levels that fit and logs the rest away.
void UploadTexture2D(MetalDeviceCore& device, TextureID id, int32_t dimension, const uint8_t* data, int32_t dataSize,
                     int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                     int32_t skipMipLevels, int32_t usage, int32_t colorSpace);
void Upload2D(MetalDeviceCore& device, TextureID id, const uint8_t* data, size_t dataSize, int32_t width,
              int32_t height, int32_t format, int32_t levelCount, bool sRGB);
void UploadTextureSubData2D(MetalDeviceCore& device, TextureID id, const uint8_t* data, int32_t dataSize,
                            int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height, int32_t format,
                            int32_t colorSpace);
void UploadTextureCube(MetalDeviceCore& device, TextureID id, const uint8_t* data, int32_t dataSize,
                       int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags,
                       int32_t colorSpace);
void UploadTexture3D(MetalDeviceCore& device, TextureID id, const uint8_t* data, int32_t dataSize, int32_t width,
                     int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags);
void DeleteTexture(TextureID id);

// Render surface flags.
enum : uint32_t
{
    kMetalSurfaceHasMipmaps = 1u << 1,
    kMetalSurfaceSRGB = 1u << 2,
    kMetalSurfaceShadowMap = 1u << 3, // a depth texture sampled with comparison (less-equal)
    kMetalSurfaceNoTexture = 1u << 6,
    kMetalSurfaceGenerateMipmaps = 1u << 7,
};

struct RenderSurfaceMetal : RenderSurfaceBase
{
    uint8_t loadHint = 0;  // 2: previous contents may be discarded
    uint8_t storeHint = 0; // 1: contents need not be stored
    mtl::Ref<mtl::Texture> texture;
    // Colour with more than one sample: the single-sample resolve texture; depth: the stencil texture.
    mtl::Ref<mtl::Texture> secondTexture;
};

struct MetalSurfaceDescription
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    bool backBuffer = false;
};

// Fills a record (a new one when null).
RenderSurfaceMetal* InitRenderSurface(RenderSurfaceMetal* surface, bool isColor, TextureID id,
                                      const MetalSurfaceDescription& description, uint32_t flags);
RenderSurfaceMetal* CreateRenderColorSurface(MetalDeviceCore& device, TextureID id, int32_t width, int32_t height,
                                             int32_t samples, int32_t depth, int32_t dimension, int32_t format,
                                             uint32_t createFlags);
RenderSurfaceMetal* CreateRenderDepthSurface(MetalDeviceCore& device, TextureID id, int32_t width, int32_t height,
                                             int32_t samples, int32_t dimension, int32_t depthFormat,
                                             uint32_t createFlags);
// Null and back-buffer surfaces are left alone.
void DestroyRenderSurface(RenderSurfaceHandle& surface);
RenderSurfaceMetal* CreateDummyRenderSurface(bool isColor, const MetalSurfaceDescription& description);
// The surface's id; without a surface and with a texture, `freshId` with the texture registered for it.
TextureID GetSurfaceTextureId(const RenderSurfaceMetal* surface, const mtl::Ref<mtl::Texture>& texture,
                              TextureID freshId);
void FreeRenderSurface(RenderSurfaceMetal* surface);
