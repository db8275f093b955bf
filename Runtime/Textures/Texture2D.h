// Texture2D (ClassID 28): an image texture held as CPU data and uploaded to the graphics device. So far:
// creation at a size and format, readability, the keep-on-device flag, upload of the data, image views of
// it, pixel access (SetPixels, GetPixelBilinear, GetPixels32) and read-backs of the render target
// (ReadPixels). No serialized form, mip chain rebuild or device-size padding yet, so the class is not on the
// built-in class list. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureFormat.h"

class Texture2D : public Texture
{
public:
    static constexpr int kClassID = 28;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    int VirtualGetClassID() const override { return kClassID; }
    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageView* destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    static void RegisterClass();

    // Allocates width x height images of the format, every byte 0xCD. False with "Texture has out of range
    // width / height" above 10000 or below 0, "TextureFormat is invalid!" for an unknown format, and without
    // a message when the size overflows 32 bits. Mip chains are not built yet: the mipmap flag is refused.
    bool InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                     intptr_t nativeTexture);
    bool Recreate(int32_t width, int32_t height, TextureFormat format, bool mipMaps, int32_t imageCount,
                  intptr_t nativeTexture)
    {
        return InitTexture(width, height, format, mipMaps ? 1u : 0u, imageCount, nativeTexture);
    }
    // Sends the whole data to the device; a non-readable texture then drops its CPU copy.
    void UploadImageData();
    // False without data or for a compressed format.
    bool GetImageView(ImageView& view, int32_t image = 0, int32_t mipLevel = 0);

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
    // both; optionally flipped. Formats RGB24 and ARGB32, and Alpha8 on OpenGL ES and Metal devices. Nothing is
    // uploaded.
    void ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX, int32_t destY,
                    bool flipVertically, bool recalculateMipMaps);

    TextureFormat GetTextureFormat() const { return m_TextureFormat; }
    bool IsReadable() const { return m_IsReadable; }
    void SetReadable(bool readable) { m_IsReadable = readable; }
    bool IsUploaded() const { return m_Uploaded; }
    // When set, the texture stays on the device and is never unloaded or reloaded from its data.
    bool GetKeepDeviceCopy() const { return m_KeepDeviceCopy; }
    void SetKeepDeviceCopy(bool keep) { m_KeepDeviceCopy = keep; }
    const std::vector<uint8_t>& GetImageData() const { return m_Data; }
    // The CPU data of every image, for writers of whole images (decoders, procedural fills); null without data.
    uint8_t* GetRawImageData() { return m_Data.empty() ? nullptr : m_Data.data(); }

private:
    std::vector<uint8_t> m_Data;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    TextureFormat m_TextureFormat = 5;
    int32_t m_CompleteImageSize = 0;
    int32_t m_ImageCount = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
    bool m_IsReadable = true;
    bool m_KeepDeviceCopy = false;
};

void RegisterClass_Texture2D();
