// RenderTexture (ClassID 84): a texture the engine renders into. Its description (size, samples, formats,
// dimension, mip and sRGB flags, sampler settings) is stored; its device surfaces exist between Create and
// Release. While created the description is frozen. Cameras, grabs and the render buffers draw into it through
// SetActive; any texture environment can then sample it under its texture id. Main thread.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Textures/Texture.h"

enum RenderTextureFormat : int32_t
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatCount = 21,
};

// Bytes of one pixel of the colour format (0 for the depth formats the device makes natively, and for ids
// outside the table) and of the depth format (0, 2 or 4).
int32_t GetRenderTextureColorBytesPerPixel(int32_t colorFormat);
int32_t GetRenderTextureDepthBytesPerPixel(int32_t depthFormat);
// Marks the colour (and resolve) and/or depth contents of rt's surfaces, or of the back buffer's for null,
// as not needed for the next load.
class RenderTexture;
void DiscardRenderTargetContents(RenderTexture* rt, bool color, bool depth);
// Nothing when render targets are never flipped; else the texel height is made positive when upright and
// negative when not (0 is left alone). False after a grab, true for camera targets.
void SetVerticalFlip(Texture& texture, bool upright);
// Bytes a render texture of this description takes on the device (one sample), in 32-bit arithmetic.
int32_t GetRenderTextureMemorySize(int32_t width, int32_t height, int32_t volumeDepth, int32_t colorFormat,
                                   int32_t depthFormat, int32_t dimension, bool mipMap);

class RenderTexture : public Texture
{
public:
    static constexpr int kClassID = 84;

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    int GetMemoryUsage() const override;
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return m_Dimension; }
    // A render texture's pixels are not read back as an image.
    bool ExtractImage(ImageView*, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    static void RegisterClass();

    // Render textures can be used when the device renders to textures.
    static bool IsEnabled();
    // Makes the device surfaces (a created render texture is made again); false, with the reason in the log,
    // leaves none.
    bool Create();
    // Destroys the surfaces; releasing the active render texture logs an error and binds nothing in its place.
    void Release();
    bool IsCreated() const { return m_ColorSurface.IsValid() || m_DepthSurface.IsValid(); }
    void DiscardContents();
    // Copies a rectangle of the current render target into the colour (or resolve) surface.
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    // Resolves a multi-sampled colour surface into its resolve surface, where there is one.
    void ResolveAntiAliasing();
    // sRGB writing on the device: on in linear rendering for the back buffer (null) and for sRGB render
    // textures, else off.
    static void ApplySRGBWrite(RenderTexture* rt);

    // rt created on demand; null when render textures are unavailable, rt is null or cannot be created.
    static RenderTexture* EnsureCreated(RenderTexture* rt);
    // Binds rt (null: the back buffer) as the target. False when the same surfaces were bound already.
    static bool SetActive(RenderTexture* rt, int32_t mipLevel = 0, int32_t face = -1, uint32_t flags = 0);
    // flags: bit 0 keeps the viewport, bit 1 resolves anti-aliased targets that stay bound, bits 2-3 to the device.
    static bool SetActiveSurfaces(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  RenderTexture* const* rts, int32_t mipLevel, int32_t face, uint32_t flags);
    // Unbinds and releases every render texture (device resources are being made again).
    static void ReleaseAll();
    // This render texture becomes the global shader texture `name` (a shader property name id), with its
    // environment's transform reset: no matrix property, identity matrix, scale (1, 1), offset (0, 0).
    void SetGlobalProperty(int32_t name);
    // Every render texture awoken and not yet destroyed.
    static int32_t CountAll();

    // Setters refuse (with an error) to change the description of a created render texture.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetDimension(int32_t dimension);
    void SetAntiAliasing(int32_t samples);
    void SetMipMap(bool mipMap);
    // Rebuilds the colour surface's mip chain from its level 0 (nothing without surfaces or mip maps).
    void RegenerateMips();
    void SetSRGBReadWrite(bool sRGB);
    void SetDepthFormat(int32_t depthFormat);
    void SetColorFormat(int32_t colorFormat);
    void SetVolumeDepth(int32_t depth) { m_VolumeDepth = depth; }
    void SetGenerateMips(bool generate) { m_GenerateMips = generate; }
    void SetDiscardRequested(bool discard) { m_DiscardRequested = discard; }
    void SetDepthSurfaceFlag(bool flag) { m_DepthSurfaceFlag = flag; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    int32_t GetVolumeDepth() const { return m_VolumeDepth; }
    int32_t GetColorFormat() const { return m_ColorFormat; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool IsDepthSampled() const { return m_DepthSampled; }
    int32_t GetChargedMemorySize() const { return m_MemorySize; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceHandle GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthSurface; }

private:
    void DestroySurfaces();
    void UpdateTexelSize();
    bool EffectiveMipMap(bool on) const;
    // Logs the refusal when created.
    bool RefuseWhenCreated(const char* message) const;

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = 2;
    int32_t m_Dimension = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_DiscardRequested = false;
    bool m_DepthSurfaceFlag = false;
    TextureID m_SecondaryTexID;
    RenderSurfaceHandle m_ColorSurface;
    RenderSurfaceHandle m_ResolveSurface;
    RenderSurfaceHandle m_DepthSurface;
    int32_t m_MemorySize = 0;
    bool m_Listed = false;
    bool m_DepthSampled = false;
};

// The first active render texture (null for the back buffer); the device's active render texture is kept
// equal to it.
RenderTexture* GetActiveRenderTexture();
// The render textures bound as targets (up to four) and how many targets are bound.
RenderTexture* GetActiveRenderTextureAt(int32_t index);
int32_t GetActiveRenderTextureCount();
// Bytes of every created render texture.
int64_t GetRenderTextureBytes();
// Set for a client device without a worker: render targets are then never drawn flipped.
void SetRenderTargetsNeverFlipped(bool neverFlipped);
// Grabs into render textures since the last reset.
int32_t GetRenderTextureGrabCount();
void ResetRenderTextureGrabCount();

void RegisterClass_RenderTexture();
