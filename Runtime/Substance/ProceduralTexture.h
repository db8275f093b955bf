// ProceduralTexture (ClassID 186): one output of a procedural material, shown as a 2D texture. Its pixels are
// the generated output (uploaded by the main thread from the system's update), the stored data kept in the
// asset, or a 1x1 placeholder. It carries the output's ids in the package and in the linked data. Main
// thread, except AwakeOnLoadingThread. The procedural worker reads three things of a texture while the main
// thread may change them: the upload format (linking), whether it holds pixels yet (choosing the outputs to
// compute) and the upload state (the cache write); these are atomic. The upload record itself is the main
// thread's: it is written before the holds-pixels word is published.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Textures/Texture.h"

struct SubstanceTexture;
class ProceduralMaterial;

// The size and format of stored pixels (or of what the device holds).
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 60;
    static std::string GetTypeString() { return "TextureParameters"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

class ProceduralTexture : public Texture
{
public:
    static constexpr int kClassID = 186;
    // Upload states.
    enum
    {
        kUploadNothing = 0,
        kUploadPlaceholder = 1,
        kUploadStoredData = 3,
        kUploadGenerated = 4,
    };
    // Flags.
    static constexpr uint32_t kRegisteredWithDevice = 0x2;
    static constexpr uint32_t kReplaceSourceAfterUpload = 0x4;

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    int VirtualGetClassID() const override { return kClassID; }
    bool GetClassFlag() const override { return false; }
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override { ComputeUploadFormat(); }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageView*, int) const override { return false; }
    int GetDataWidth() const override { return m_UploadRecord.width; }
    int GetDataHeight() const override { return m_UploadRecord.height; }
    bool HasMipMap() const override { return m_UploadRecord.mipLevels != 1; }
    int CountMipmaps() const override { return m_UploadRecord.mipLevels; }
    void UnloadFromGfxDevice(bool force) override;
    void UploadToGfxDevice() override;

    void ComputeUploadFormat();
    void UploadPlaceholder();
    void UploadStoredData();
    // Main thread: the record's pixels (all mip levels) go to the device; a mip count of 0 becomes the full
    // chain and is written back.
    void UploadGenerated(SubstanceTexture& record);
    void ReplaceSourceInMaterial();
    void ResetUploadRecord();
    // A new texture of this class copying the source's output description, pointed at the material.
    static ProceduralTexture* CloneFrom(const ProceduralTexture& source, ProceduralMaterial* material);
    void SetMaterialIfNone(ProceduralMaterial* material);
    // Drops the material pointer when it names this material (the material is being destroyed).
    void ForgetMaterial(const ProceduralMaterial* material)
    {
        if (m_SubstanceMaterialPtr == material)
            m_SubstanceMaterialPtr = nullptr;
    }

    ProceduralMaterial* GetSubstanceMaterial() const { return m_SubstanceMaterialPtr; }
    int32_t GetSubstanceMaterialID() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterialID(int32_t id) { m_SubstanceMaterial = id; }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    // The output's id in the package (upper half) and in the linked data (lower half).
    uint32_t GetPackageOutputID() const { return uint32_t(m_SubstanceTextureUID >> 32); }
    uint32_t GetLinkedOutputID() const { return uint32_t(m_SubstanceTextureUID); }
    void SetLinkedOutputID(uint32_t id) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~uint64_t(0xffffffffu)) | id; }
    uint32_t GetPreShuffleOutputID() const { return m_PreShuffleOutputID; }
    void SetPreShuffleOutputID(uint32_t id) { m_PreShuffleOutputID = id; }
    int32_t GetType() const { return m_Type; }
    void SetType(int32_t type) { m_Type = type; }
    int32_t GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int32_t source) { m_AlphaSource = source; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int32_t GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int32_t mipmaps) { m_Mipmaps = mipmaps; }
    int32_t GetFormat() const { return m_Format; }
    void SetFormat(int32_t format) { m_Format = format; }
    int32_t GetUploadFormat() const { return m_UploadFormat.load(std::memory_order_relaxed); }
    int32_t GetUploadState() const { return m_UploadState.load(std::memory_order_acquire); }
    // Any thread: the texture has been given pixels (generated or stored) since its record was last reset.
    bool HoldsPixels() const { return m_HoldsPixels.load(std::memory_order_acquire); }
    uint32_t GetFlags() const { return m_TextureFlags; }
    const TextureParameters& GetUploadRecord() const { return m_UploadRecord; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    void SetBakedData(std::vector<uint8_t> data, const TextureParameters& parameters)
    {
        m_BakedData = std::move(data);
        m_BakedParameters = parameters;
    }
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }
    // The stored packing, without applying settings (content tools have no device).
    void SetStoredLightmapFormat(int format) { m_LightmapFormat = format; }

private:
    void Register(bool withMips);

    int32_t m_SubstanceMaterial = 0; // PPtr<ProceduralMaterial>
    ProceduralMaterial* m_SubstanceMaterialPtr = nullptr;
    // The instance id of the material the pointer names: the destructor uses the pointer only while that
    // material is alive (materials and textures are destroyed in any order).
    int32_t m_SubstanceMaterialPtrID = 0;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_PreShuffleOutputID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int32_t m_Mipmaps = 0;
    uint32_t m_TextureFlags = 0;
    std::atomic<int32_t> m_UploadState{kUploadNothing};
    int32_t m_Format = 0;
    std::atomic<int32_t> m_UploadFormat{4};
    TextureParameters m_UploadRecord{0, 0, 0, 60};
    // Mirrors m_UploadRecord.width != 0 for the worker.
    std::atomic<bool> m_HoldsPixels{false};
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters{0, 0, 0, 60};
    TextureID m_SourceTextureID;
};

void RegisterClass_ProceduralTexture();
