// Texture2D (ClassID 28): an image texture: one or more images of one size and format, each optionally with a
// full mip chain, held as CPU data (bottom row first) and uploaded to the graphics device. Device sizes follow
// the device's non-power-of-two support; when the device cannot take the data as it is, a bilinearly scaled
// copy goes to the texture id and an edge-padded copy to the second (unscaled) id. Textures read on the
// loading thread queue themselves for upload on the main thread. PNG and JPEG load and encode are in
// Texture2DImageFile.cpp. Main thread, except AwakeOnLoadingThread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureFormat.h"

// The side a texture of this format and size has on the device: rounded up to the format's block multiple,
// then to a power of two where the device needs one (always without non-power-of-two support; for compressed
// formats where restricted support does not cover them; with restricted support when there are mip maps).
int32_t CalculateDeviceTextureSize(int32_t size, bool hasMipMap, TextureFormat format);

class Texture2D : public Texture
{
public:
    static constexpr int kClassID = 28;
    // InitTexture flags.
    static constexpr uint32_t kMipMapFlag = 1;
    static constexpr uint32_t kKeepPreviousDataFlag = 4;
    static constexpr uint32_t kUploadFlagBit1 = 8;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    int VirtualGetClassID() const override { return kClassID; }
    int CleanupOnMainThread() override;
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    void Reset() override;
    int GetMemoryUsage() const override { return 192; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return m_TextureDimension; }
    bool ExtractImage(ImageView* destination, int imageIndex) const override;
    TextureID GetUnscaledTextureID() const override { return m_UnscaledUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool SupportsNonPowerOfTwoSize() const override;
    int GetGLWidth() const override { return m_DeviceWidth; }
    int GetGLHeight() const override { return m_DeviceHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    // Levels on the device: the device size's chain with mip maps, else 1.
    int CountMipmaps() const override;
    void ApplySettings() override;
    // Deletes the device textures, unless the texture was made non-readable (by Apply or LoadImage) or keeps
    // its device copy, and force is false.
    void UnloadFromGfxDevice(bool force) override;
    // Nothing for a texture made non-readable; else the data goes up again, or, when the data went at the
    // first upload, the texture is read again from its file with its current sampling settings kept.
    void UploadToGfxDevice() override;

    static void RegisterClass();

    // Allocates imageCount images (with their chains when flags has kMipMapFlag), every byte 0xCD. False with
    // "Texture has out of range width / height" above 10000 or below 0, "TextureFormat is invalid!" for an
    // unknown format, and without a message when the size overflows 32 bits. With a native texture the
    // device's object for it is registered for the texture id and the texture keeps no data.
    virtual bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                             intptr_t nativeTexture);
    bool Recreate(int32_t width, int32_t height, TextureFormat format, bool mipMaps, int32_t imageCount,
                  intptr_t nativeTexture)
    {
        return InitTexture(width, height, format, mipMaps ? kMipMapFlag : 0u, imageCount, nativeTexture);
    }
    // Mip chains rebuilt (when the texture has them), then uploaded.
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    // Each image's chain rebuilt from level 0; compressed formats log and change nothing.
    virtual void RebuildMipMap();
    // The script call Apply: optionally drops readability (the data goes at the upload), then uploads, with the
    // chains rebuilt when asked and the format is uncompressed.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // New size and format; the old pixels are not kept. Refused for unreadable textures and compressed formats.
    bool Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap);
    // Sends the data to the device (fullUpload: create the device texture). A non-readable texture then drops
    // its CPU copy.
    virtual void UploadTexture(bool fullUpload);
    void UploadImageData() { UploadTexture(false); }
    void DestroyDeviceTextures();
    // False without data or for a compressed format.
    bool GetImageView(ImageView& view, int32_t image = 0, int32_t mipLevel = 0);
    int32_t CountDataMipmaps() const;

    // PNG or JPEG bytes into the texture (Texture2DImageFile.cpp). Data that is neither gives the 8 x 8
    // placeholder picture and still true; compressed loading is declined (the picture is kept uncompressed).
    bool LoadImage(const uint8_t* data, size_t size, int32_t compress, bool markNonReadable);
    // kind 0 PNG, 1 JPEG; false (with the log's reason) for compressed formats and failures.
    bool EncodeTo(std::vector<uint8_t>& out, int32_t kind, int32_t quality);
    bool EncodeToPNG(std::vector<uint8_t>& out) { return EncodeTo(out, 0, 75); }
    bool EncodeToJPG(std::vector<uint8_t>& out, int32_t quality) { return EncodeTo(out, 1, quality); }

    // The textures read on loading threads and not yet uploaded; the main thread uploads them (one lock: with
    // more than 512 KiB queued it is held through the uploads).
    static void UploadQueuedTextures();
    static size_t GetQueuedTextureCount();

    // Pixel access for scripts, sprites and terrain. CheckReadable: true when the texture has data, else
    // logs why not ("has no data" for a readable texture, the import-settings text otherwise).
    bool CheckReadable() const;
    // Writes a rectangle of colours into a level of an image's CPU data; the device copy changes at the next
    // upload. Nothing for an empty rectangle or unreadable data.
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arrayLength, const ColorRGBAf* colors,
                   int32_t mipLevel, int32_t image);
    // A bilinear sample of level 0, clamped at the edges in clamp wrap mode, else repeating; white when the
    // data cannot be read.
    ColorRGBAf GetPixelBilinear(int32_t image, float u, float v) const;
    // A level of image 0 as 32-bit pixels (R in the lowest byte). Compressed levels are decoded, widened to
    // the format's minimum block size: the destination holds max(level, minimum) pixels each way. False
    // without data or when the level cannot be decoded.
    bool GetPixels32(int32_t mipLevel, ColorRGBA32* destination);
    // Copies a rectangle of the current render target into an image's CPU data at (destX, destY), clipped to
    // both; optionally flipped. Formats RGB24 and ARGB32, and Alpha8 on OpenGL ES and Metal devices. With
    // recalculateMipMaps the chains are rebuilt; nothing is uploaded.
    void ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX, int32_t destY,
                    bool flipVertically, bool recalculateMipMaps);

    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetCompleteImageSize() const { return m_CompleteImageSize; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsMadeNonReadable() const { return m_MadeNonReadable; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledUploaded; }
    // When set, the texture stays on the device and is never unloaded by engine-wide reloads.
    bool GetKeepDeviceCopy() const { return m_KeepDeviceCopy; }
    void SetKeepDeviceCopy(bool keep) { m_KeepDeviceCopy = keep; }
    const std::vector<uint8_t>& GetImageData() const { return m_Data; }
    // The CPU data of every image, for writers of whole images (decoders, procedural fills); null without data.
    uint8_t* GetRawImageData() { return m_Data.empty() ? nullptr : m_Data.data(); }

protected:
    // One of the two copies an upload sends: the texture's own data or a copy at the device size.
    struct UploadImage
    {
        const uint8_t* data = nullptr;
        std::vector<uint8_t> owned;
        int32_t width = 0;
        int32_t height = 0;
        TextureFormat format = 0;
        uint32_t imageSize = 0;
    };
    // False when a copy the device needs would not fit the upload's 31-bit size.
    bool PrepareUploadImages(UploadImage& scaled, UploadImage& unscaled);
    bool AllocateUploadImage(UploadImage& copy, TextureFormat format) const;
    void FillUploadMip(UploadImage& copy, int32_t image, int32_t level, bool exact, bool bilinear) const;
    bool ExtractImageInternal(ImageView& destination, bool bilinear, int32_t image) const;
    void ExtractCompressedBlocks(uint8_t* destination, int32_t width, int32_t height, int32_t image) const;
    void UpdatePOTStatus();
    void UpdateDeviceSize();
    // After a read: a size, format or image count that the stored bytes do not cover drops the data.
    void SanitizeLoadedLayout(uint32_t byteCount);
    void SendUploadImage(TextureID id, const UploadImage& copy, uint32_t uploadFlags, int32_t mipCount,
                         int32_t baseLevel);

    std::vector<uint8_t> m_Data;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_TextureFormat = 5;
    int32_t m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID;
    int32_t m_ImageCount = 0;
    int32_t m_TextureDimension = 0;
    int32_t m_DeviceWidth = 0;
    int32_t m_DeviceHeight = 0;
    uint32_t m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_UnscaledUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_MadeNonReadable = false;
    bool m_KeepDeviceCopy = false;
};

void RegisterClass_Texture2D();

// The decoders behind LoadImage: the texture takes the picture's size and format (RGB24 for JPEG, ARGB32 for
// PNG) only when they differ; false when the bytes are not a picture of that kind.
bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size);
bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size);
