// ProceduralTexture: its stored form, and the uploads of placeholder, stored and generated pixels.
//
// Rules kept: the kit computes 8-bit RGBA only, so outputs whose upload format is compressed (32, 33) are uploaded
// as RGBA32 and the upload record says so; stored data (`m_BakedData`) whose parameters claim more bytes than it
// holds falls back to the placeholder instead of letting the device read past it.
#include "Runtime/Substance/ProceduralTexture.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "Runtime/Substance/SubstanceSystem.h"
#include "Runtime/Textures/TextureFormat.h"

namespace
{
// Counts mip levels down to 1x1, halving and rounding down, with each side held at 1 once it gets
// there. For 8x2 the levels are 8x2, 4x1, 2x1 and 1x1, so the result is 4; 1x1 gives 1.
int FullMipChain(int width, int height)
{
    int levels = 1;
    while (width > 1 || height > 1)
    {
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        ++levels;
    }
    return levels;
}

// Adds up the bytes of the first mips levels of a chain. RGBA32 at 4x4 with 3 levels is 64 + 16 +
// 4 = 84 bytes.
uint32_t ChainSize(int width, int height, int format, int mips)
{
    uint64_t total = 0;
    for (int level = 0; level < mips; ++level)
        total += CalculateImageSize(std::max(1, width >> level), std::max(1, height >> level), TextureFormat(format));
    // The sum is kept in 64 bits and capped here, so a huge chain cannot wrap to a small number
    // and pass the size check in UploadStoredData.
    return total > UINT32_MAX ? UINT32_MAX : uint32_t(total);
}
} // namespace

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

ProceduralTexture::~ProceduralTexture()
{
    // A material destroyed first leaves the pointer dangling: it counts only while its object is alive.
    if (m_SubstanceMaterialPtr != nullptr && FindObjectByInstanceID(m_SubstanceMaterialPtrID) != m_SubstanceMaterialPtr)
        m_SubstanceMaterialPtr = nullptr;
    // With no live pointer, the stored id is tried as well. The lookup may give null or an object
    // of another class, so the class id is compared before the cast.
    if (m_SubstanceMaterialPtr == nullptr && m_SubstanceMaterial != 0)
    {
        Object* object = FindObjectByInstanceID(m_SubstanceMaterial);
        if (object != nullptr && object->GetClassID() == ProceduralMaterial::kClassID)
            m_SubstanceMaterialPtr = static_cast<ProceduralMaterial*>(object);
    }
    if (m_SubstanceMaterialPtr != nullptr)
    {
        if (SubstanceSystem* system = GetSubstanceSystemInstance())
        {
            // RemoveMaterial runs without the object creation lock. The destructor therefore
            // expects to be entered with that lock held, and holds it again before it goes on.
            UnlockObjectCreation();
            system->RemoveMaterial(m_SubstanceMaterialPtr);
            LockObjectCreation();
        }
        // The material keeps computing without this texture rather than with a freed one.
        m_SubstanceMaterialPtr->ForgetTexture(this);
    }
    UnloadFromGfxDevice(true);
}

// Stored format 0 maps to the compressed RGBA format and 2 to the compressed RGB one, while 1 and
// 3 give RGBA32. It runs on the loading thread and again from AwakeAfterLoad; repeating it is
// harmless, since a packing of 3 becomes 4 and then stays 4.
void ProceduralTexture::ComputeUploadFormat()
{
    m_UploadFormat.store(m_Format == 0 ? kTexFormatPVRTC_RGBA4 : (m_Format == 2 ? kTexFormatPVRTC_RGB4 : kTexFormatRGBA32),
                         std::memory_order_relaxed);
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
}

// Does the bookkeeping that follows a device upload. The flag set here is what UnloadFromGfxDevice
// tests, so a texture without it would never be deleted from the device. The texture's own colour
// space counts only when the active one is 1; otherwise 0 is used.
void ProceduralTexture::Register(bool withMips)
{
    AddTextureIdMapEntry(m_TexID, this);
    m_TextureFlags |= kRegisteredWithDevice;
    const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    m_TextureSettings.Apply(m_TexID, 2, withMips, colorSpace);
    NotifyMipBiasChanged();
}

// Replaces whatever the device holds with a single pixel. The upload record and the holds-pixels
// word are left alone, so the placeholder is not reported to the worker as real pixels.
void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromGfxDevice(true);
    if (!IsGfxDevice())
        return;
    static const uint8_t kPixel[4] = {0xff, 0x00, 0x00, 0xff};
    GetGfxDevice().UploadTexture2D(m_TexID, 2, kPixel, 4, 1, 1, kTexFormatARGB32, 1, 1, 0, m_LightmapFormat, 0);
    AddTextureIdMapEntry(m_TexID, this);
    m_TextureFlags |= kRegisteredWithDevice;
    m_UploadState = kUploadPlaceholder;
    m_TextureSettings.Apply(m_TexID, 2, false, 0);
}

void ProceduralTexture::UploadStoredData()
{
    UnloadFromGfxDevice(true);
    if (!IsGfxDevice())
        return;
    const TextureParameters& p = m_BakedParameters;
    // Stored sizes are outside input: the device reads no more than the stored bytes hold.
    const uint32_t needed = ChainSize(p.width, p.height, p.textureFormat, std::max(1, p.mipLevels));
    // Extra stored bytes are allowed and ignored, but too few are not: for a chain of 84 bytes,
    // 100 stored bytes upload the first 84, while 80 lead to the placeholder.
    if (p.width <= 0 || p.height <= 0 || p.textureFormat <= 0 || p.textureFormat >= kTexFormatCount ||
        needed > m_BakedData.size())
    {
        UploadPlaceholder();
        return;
    }
    const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    GetGfxDevice().UploadTexture2D(m_TexID, 2, m_BakedData.data(), int32_t(needed), p.width, p.height, p.textureFormat,
                                   std::max(1, p.mipLevels), 1, 0, m_LightmapFormat, colorSpace);
    Register(p.mipLevels != 1);
    m_UploadState = kUploadStoredData;
    m_UploadRecord = p;
    m_HoldsPixels.store(true, std::memory_order_release);
    // With the bytes emptied, a later UploadToGfxDevice goes to ReloadFromDisk. The baked
    // parameters must stay, because a width of 0 there means that nothing is stored.
    m_BakedData.clear();
}

// An empty record returns before anything is unloaded, so the texture keeps what it shows now.
// Otherwise the buffer must hold the whole mip chain, as the device is given the size of every
// level.
void ProceduralTexture::UploadGenerated(SubstanceTexture& record)
{
    if (record.buffer == nullptr || record.level0Width == 0 || record.level0Height == 0)
        return;
    if (record.mipmapCount == 0)
        record.mipmapCount = uint8_t(FullMipChain(record.level0Width, record.level0Height));
    const int width = record.level0Width, height = record.level0Height, mips = record.mipmapCount;
    // The kit gives 8-bit RGBA; the compressed upload formats have no encoder here, so they go up as RGBA32.
    const int format = kTexFormatRGBA32;
    // The existing device texture is reused only if size, mip count and format all match the last
    // upload and it is still registered. Any difference deletes it first and uploads it as new.
    const bool inPlace = width == m_UploadRecord.width && height == m_UploadRecord.height &&
                         mips == m_UploadRecord.mipLevels && format == m_UploadRecord.textureFormat &&
                         (m_TextureFlags & kRegisteredWithDevice) != 0;
    if (!inPlace)
        UnloadFromGfxDevice(true);
    const uint32_t size = ChainSize(width, height, format, mips);
    if (IsGfxDevice())
    {
        const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
        // The global quality setting may skip top levels, but at least one must remain. With a
        // setting of 2, a chain of 4 levels starts at level 2 and a single level starts at 0.
        const int topMip = std::min(Texture::GetGlobalTextureQuality(), mips - 1);
        GetGfxDevice().UploadTexture2D(m_TexID, 2, static_cast<const uint8_t*>(record.buffer), int32_t(size), width,
                                       height, format, mips, inPlace ? 0 : 1, topMip, m_LightmapFormat, colorSpace);
    }
    AddTextureIdMapEntry(m_TexID, this);
    m_TextureFlags |= kRegisteredWithDevice;
    m_UploadRecord = TextureParameters{width, height, mips, format};
    m_HoldsPixels.store(true, std::memory_order_release);
    if (m_SubstanceMaterialPtr != nullptr && (m_SubstanceMaterialPtr->GetFlags() & ProceduralMaterial::kReadable) != 0)
    {
        const uint8_t* pixels = static_cast<const uint8_t*>(record.buffer);
        m_BakedData.assign(pixels, pixels + size_t(width) * height * 4);
        m_BakedParameters = TextureParameters{width, height, mips, format};
    }
    // A clone takes its source's place only now, so the material goes on showing the source
    // texture until the clone has pixels of its own.
    if ((m_TextureFlags & kReplaceSourceAfterUpload) != 0)
        ReplaceSourceInMaterial();
    if (IsGfxDevice())
    {
        const int colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
        m_TextureSettings.Apply(m_TexID, 2, mips != 1, colorSpace);
        NotifyMipBiasChanged();
    }
    m_UploadState = kUploadGenerated;
}

// Finds every property of the material that shows the source texture and points it at this one.
// Both the property sheet and the saved properties are searched, matching by texture id.
void ProceduralTexture::ReplaceSourceInMaterial()
{
    if (m_SubstanceMaterialPtr != nullptr)
    {
        ProceduralMaterial& material = *m_SubstanceMaterialPtr;
        material.BuildPropertySheet();
        std::vector<int32_t> names;
        if (Velquin::PropertySheet* sheet = material.GetPropertySheet())
            for (const auto& entry : sheet->GetTexEnvs())
                if (entry.second.texEnv != nullptr && entry.second.texEnv->m_AssignedTextureID.m_ID == m_SourceTextureID.m_ID)
                    names.push_back(entry.first);
        for (const auto& entry : material.GetSavedProperties().m_TexEnvs)
        {
            Object* held = FindObjectByInstanceID(entry.second.m_Texture);
            if (held != nullptr && held->IsDerivedFrom(Texture::kClassID) &&
                static_cast<Texture*>(held)->GetTextureID().m_ID == m_SourceTextureID.m_ID)
                names.push_back(entry.first.index);
        }
        // Names are gathered first so that neither map is being walked while SetTexture changes
        // the material. A name found in both is set twice to the same texture, which does no harm.
        for (int32_t name : names)
            material.SetTexture(name, this);
    }
    // Cleared even when there was no material, so the replacement is tried once per clone.
    m_TextureFlags &= ~kReplaceSourceAfterUpload;
}

// Does nothing for an unregistered texture, so repeated calls are harmless. The argument is
// ignored. The upload record survives; only ResetUploadRecord clears it.
void ProceduralTexture::UnloadFromGfxDevice(bool)
{
    if ((m_TextureFlags & kRegisteredWithDevice) == 0)
        return;
    if (IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_TextureFlags &= ~kRegisteredWithDevice;
    m_UploadState = kUploadNothing;
}

void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
        UploadStoredData();
    else if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(this);
}

// A recorded width of 0 can never match a generated output, so the next UploadGenerated makes a
// full upload instead of updating in place. The device texture itself is not touched.
void ProceduralTexture::ResetUploadRecord()
{
    m_UploadRecord = TextureParameters{0, 0, 0, 60};
    m_HoldsPixels.store(false, std::memory_order_release);
}

// The first material wins. The pointer and its instance id are set together because the destructor
// compares the two to tell whether the material is still alive.
void ProceduralTexture::SetMaterialIfNone(ProceduralMaterial* material)
{
    if (m_SubstanceMaterialPtr == nullptr && material != nullptr)
    {
        m_SubstanceMaterialPtr = material;
        m_SubstanceMaterialPtrID = material->GetInstanceID();
    }
}

void ProceduralTexture::AwakeAfterLoad(int awakeMode)
{
    if ((awakeMode & 0x2) == 0 && m_SubstanceMaterial != 0)
        PPtrBase::Dereference(m_SubstanceMaterial);
    // Stored pixels may replace nothing or a placeholder, but not stored or generated pixels that
    // are already up (states 3 and 4). The placeholder is used only when nothing has been
    // uploaded.
    if (m_BakedParameters.width != 0 && !m_BakedData.empty() && m_UploadState <= kUploadPlaceholder)
        UploadStoredData();
    else if (m_UploadState == kUploadNothing)
        UploadPlaceholder();
    ComputeUploadFormat();
}

ProceduralTexture* ProceduralTexture::CloneFrom(const ProceduralTexture& source, ProceduralMaterial* material)
{
    auto* clone = static_cast<ProceduralTexture*>(
        CreateObjectOfClass(kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    if (clone == nullptr)
        return nullptr;
    clone->Reset();
    // Gives the clone a placeholder, so it has something to show until its first generated upload.
    clone->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    clone->m_SubstanceMaterialPtr = material;
    clone->m_SubstanceMaterialPtrID = material != nullptr ? material->GetInstanceID() : 0;
    clone->m_SubstanceMaterial = material != nullptr ? material->GetInstanceID() : 0;
    clone->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    clone->m_Type = source.m_Type;
    clone->m_AlphaSource = source.m_AlphaSource;
    clone->m_AlphaSourceUID = source.m_AlphaSourceUID;
    clone->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    clone->m_Mipmaps = source.m_Mipmaps;
    clone->m_Format = source.m_Format;
    // Copied after the awake call, which worked out a format before m_Format was taken from the
    // source.
    clone->m_UploadFormat.store(source.GetUploadFormat(), std::memory_order_relaxed);
    // The source is remembered by texture id, not by pointer, so ReplaceSourceInMaterial never has
    // to read the source object.
    clone->m_SourceTextureID = source.GetTextureID();
    clone->SetName(source.GetName());
    clone->m_TextureFlags |= kReplaceSourceAfterUpload;
    clone->SetLightmapFormat(source.GetLightmapFormat());
    clone->SetColorSpace(source.GetStoredColorSpace());
    return clone;
}

// The order of these calls is the stored layout, so fields cannot be moved without changing the
// format.
template <class TransferFunction>
void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    PPtr<ProceduralMaterial> material(m_SubstanceMaterial);
    transfer.Transfer(material, "m_SubstanceMaterial");
    m_SubstanceMaterial = material.GetInstanceID();
    // The material is the only reference transferred here, so a remapping pass has nothing more to
    // visit.
    if (transfer.IsRemapping())
        return;
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    // Formats outside 0 to 3 become 0, so a stored 7 is treated as 0.
    if (m_Format > 3 || m_Format < 0)
        m_Format = 0;
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_BakedData, "m_BakedData", kAlignBytesFlag);
    transfer.Align();
    transfer.Transfer(m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ProceduralTexture)
VORNA_REGISTER_CLASS(ProceduralTexture, Texture, kConcrete)
