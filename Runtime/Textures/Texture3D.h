// Texture3D (ClassID 117): a volume texture of power-of-two sides up to 1024 in one of the uncompressed formats
// 1-9, optionally with a volume mip chain (each level's slices one after another), uploaded as one device
// texture where the device has volume textures. It keeps its data for its whole life. SparseTexture (ClassID
// 171): a tiled texture's stored description (size, mip count, format); its device texture is never created
// here, so there are no tile operations. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureFormat.h"

class Texture3D : public Texture
{
public:
    static constexpr int kClassID = 117;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    int VirtualGetClassID() const override { return kClassID; }
    int CleanupOnMainThread() override;
    // Uploads, unless the mode has no bit but 4 and the texture has no data.
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    int GetMemoryUsage() const override { return int(m_DataSize); }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return 3; }
    // The first slice of level 0, bilinearly scaled into the destination; false without data.
    bool ExtractImage(ImageView* destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetDataDepth() const { return m_Depth; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool) override { DestroyDeviceTexture(); }
    void UploadToGfxDevice() override { UploadTexture(true); }

    // Power-of-two sides ("Texture3D has non-power of two size"), formats 1-9 ("Invalid texture format for
    // Texture3D"), sides up to 1024 ("Texture3D has out of range width / height / depth"); the data is filled
    // with 0xCD. A chain too large to allocate (or to count in 32 bits) gives false without a message, after
    // the size, format and mip flag were stored.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipMap);
    // Optionally rebuilds the chain, then uploads.
    void Apply(bool rebuildMipMaps);
    // The chain rebuilt from level 0; compressed formats log and change nothing.
    void RebuildMipMap();
    // Nothing on a device without volume textures; fullUpload (or a first upload) creates the device texture.
    void UploadTexture(bool fullUpload);
    void DestroyDeviceTexture();

    TextureFormat GetTextureFormat() const { return TextureFormat(m_Format); }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }
    // Level 0 slices one after another, then each lower level; null without data.
    uint8_t* GetImageData() { return m_Data.empty() ? nullptr : m_Data.data(); }
    const uint8_t* GetImageData() const { return m_Data.empty() ? nullptr : m_Data.data(); }

    static void RegisterClass();

private:
    // Bytes of the whole chain of the stored size and format (64 bits: a stored size may be anything).
    uint64_t CalculateDataSize() const;
    // The stored size and format describe bytes the buffer holds (a read does not check them).
    bool DataCoversLayout() const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    uint32_t m_Format = 5;
    std::vector<uint8_t> m_Data;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};

class SparseTexture : public Texture
{
public:
    static constexpr int kClassID = 171;

    SparseTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}
    ~SparseTexture() override;

    int VirtualGetClassID() const override { return kClassID; }
    int CleanupOnMainThread() override;
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageView*, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipCount > 1; }
    int CountMipmaps() const override { return m_MipCount; }
    void UnloadFromGfxDevice(bool) override { DestroyDeviceTexture(); }
    void UploadToGfxDevice() override {}

    // Deletes the device texture when one was created (never, in this system).
    void DestroyDeviceTexture();
    bool IsCreated() const { return m_Created; }
    TextureFormat GetTextureFormat() const { return TextureFormat(m_Format); }

    static void RegisterClass();

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_MipCount = 1;
    uint32_t m_Format = 5;
    bool m_Created = false;
};

void RegisterClass_Texture3D();
void RegisterClass_SparseTexture();
