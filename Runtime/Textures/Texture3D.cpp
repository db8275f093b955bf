// Texture3D and SparseTexture: the volume's checks, chain, upload and stored form; the sparse texture's
// stored description.
//
// Rules kept: a chain whose byte count does not fit 32 bits is refused like a failed allocation; a stored volume
// describing more bytes than it holds is neither extracted nor rebuilt past them; a byte count of 0 leaves no data,
// and a volume without data is not sent to the device.
#include "Runtime/Textures/Texture3D.h"

#include <algorithm>
#include <new>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/MipMap.h"

namespace
{
// 0 passes: a side of 0 counts as 1 per level.
bool IsPowerOfTwoOrZero(int32_t value) { return value >= 0 && (value & (value - 1)) == 0; }

// Shared by InitTexture and DataCoversLayout. With each side held to this limit, the 64-bit
// products in CalculateDataSize cannot overflow.
constexpr int32_t kMaxVolumeSide = 1024;

// Returns 64 bits so that the products built from it are not computed in int. Shorter sides stay
// at 1 while longer ones go on halving: at level 3 a side of 16 gives 2 and a side of 4 gives 1.
uint64_t LevelSide(int32_t side, int level) { return uint64_t(std::max(1, side >> level)); }

// The buffer's padding bytes; 0 for what is not an uncompressed format.
uint32_t PaddingBytes(uint32_t format)
{
    // The validity test runs first, so a stored format number that is unknown gives 0 instead of
    // reaching the pixel size lookup.
    return IsValidTextureFormat(TextureFormat(format)) && !IsCompressedTextureFormat(TextureFormat(format))
               ? uint32_t(GetBytesPerPixel(TextureFormat(format)))
               : 0u;
}
} // namespace

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    // The later call does nothing when CleanupOnMainThread has already deleted the device texture,
    // because m_Uploaded is then false.
    std::vector<uint8_t>().swap(m_Data);
    m_DataSize = 0;
    DestroyDeviceTexture();
}

int Texture3D::CleanupOnMainThread()
{
    DestroyDeviceTexture();
    return Texture::CleanupOnMainThread();
}

void Texture3D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

int Texture3D::CountMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1; }

// Sums the levels that CountMipmaps reports, without padding. A 4 x 4 x 0 volume at 4 bytes per
// pixel with no mip maps gives 4 * 4 * 1 * 4 = 64.
uint64_t Texture3D::CalculateDataSize() const
{
    // A negative pixel size would become a huge unsigned number, so it is clamped to 0 before the
    // cast.
    const uint64_t bpp = uint64_t(std::max(0, GetBytesPerPixel(TextureFormat(m_Format))));
    uint64_t size = 0;
    const int levels = CountMipmaps();
    for (int level = 0; level < levels; ++level)
        size += bpp * LevelSide(m_Width, level) * LevelSide(m_Height, level) * LevelSide(m_Depth, level);
    return size;
}

bool Texture3D::DataCoversLayout() const
{
    // The order matters: sides and format are checked before CalculateDataSize uses them. A depth
    // of 0 passes as one slice, while a width or height of 0 fails.
    return !m_Data.empty() && m_Width > 0 && m_Height > 0 && m_Depth >= 0 && m_Width <= kMaxVolumeSide &&
           m_Height <= kMaxVolumeSide && m_Depth <= kMaxVolumeSide && IsValidTextureFormat(TextureFormat(m_Format)) &&
           !IsCompressedTextureFormat(TextureFormat(m_Format)) && CalculateDataSize() <= m_DataSize &&
           m_DataSize <= m_Data.size();
}

bool Texture3D::InitTexture(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipMap)
{
    // The three argument checks come before any member is written, so a refusal here leaves the
    // volume as it was.
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
    {
        ErrorString("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (format > kTexFormatR16 || !IsValidTextureFormat(format))
    {
        ErrorString("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxVolumeSide || height > kMaxVolumeSide || depth > kMaxVolumeSide)
    {
        ErrorString("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = uint32_t(format);
    m_MipMap = mipMap;
    // CalculateDataSize reads the members, so they must be set before this call.
    const uint64_t size = CalculateDataSize();
    const uint64_t padding = PaddingBytes(m_Format);
    // 1024 cubed at 4 bytes does not fit the 32-bit byte count: such a chain is refused like a failed
    // allocation.
    if (size + padding > UINT32_MAX)
        return false;
    // The new buffer is filled apart from m_Data and swapped in once it exists, so a failed
    // allocation does not lose the old bytes.
    std::vector<uint8_t> data;
    try
    {
        data.assign(size_t(size + padding), 0xCD);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    m_Data.swap(data);
    // Clears m_Uploaded, so the next UploadTexture passes flag 1 for the new layout.
    DestroyDeviceTexture();
    // The padding is left out of this count: 2 x 2 x 2 at 4 bytes without mip maps gives 32 here
    // and a buffer of 36.
    m_DataSize = uint32_t(size);
    SetTexelSize(1.0f / float(std::max(1, width)), 1.0f / float(std::max(1, height)));
    return true;
}

void Texture3D::Apply(bool rebuildMipMaps)
{
    // The rebuild comes first so that the upload sends the new chain. Without it, the lower levels
    // go up as they stand in the data.
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (m_Data.empty() || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(TextureFormat(m_Format)))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // Stored fields that do not describe the stored bytes would make the chain run past them.
    if (!DataCoversLayout())
        return;
    // A depth of 0 is passed as 1, matching how LevelSide counted it when the buffer was sized.
    CreateMipMap(m_Data.data(), m_Width, m_Height, std::max(1, m_Depth), TextureFormat(m_Format));
}

void Texture3D::UploadTexture(bool fullUpload)
{
    if (!gGraphicsCaps.has3DTexture || !IsGfxDevice() || m_TexID.m_ID == 0 || m_Data.empty())
        return;
    // Even a call with fullUpload false passes 1 while no upload is recorded, as after InitTexture
    // or a read.
    const uint32_t uploadFlag = (fullUpload || !m_Uploaded) ? 1u : 0u;
    // The device reads no more than the byte count it is given, and never more than the buffer holds.
    const uint32_t size = std::min<uint32_t>(m_DataSize, uint32_t(m_Data.size()));
    GetGfxDevice().UploadTexture3D(m_TexID, m_Data.data(), int32_t(size), m_Width, m_Height, m_Depth, int32_t(m_Format),
                                   CountMipmaps(), uploadFlag);
    AddTextureIdMapEntry(m_TexID, this);
    ApplySettings();
    // Set last, so the early return above leaves it unchanged. DestroyDeviceTexture relies on it
    // to know that there is something to delete.
    m_Uploaded = true;
}

// Can be called repeatedly, since the flag lets one call through per upload. The CPU data stays,
// so a later UploadTexture can send it again.
void Texture3D::DestroyDeviceTexture()
{
    if (!m_Uploaded)
        return;
    if (IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Uploaded = false;
}

// Gives the first slice of level 0, scaled into the destination; the image index is ignored.
bool Texture3D::ExtractImage(ImageView* destination, int) const
{
    if (m_Data.empty() || destination == nullptr)
        return false;
    const int32_t bpp = GetBytesPerPixel(TextureFormat(m_Format));
    // The bound is one slice, as nothing beyond it is read: 64 x 64 at 4 bytes needs 16384 bytes.
    if (bpp <= 0 || m_Width <= 0 || m_Height <= 0 ||
        uint64_t(m_Width) * uint64_t(m_Height) * uint64_t(bpp) > std::min<uint64_t>(m_DataSize, m_Data.size()))
        return false;
    // The view takes a mutable pointer, hence the cast; here it serves as the source of the blit.
    ImageView slice(m_Width, m_Height, m_Width * bpp, TextureFormat(m_Format), const_cast<uint8_t*>(m_Data.data()));
    destination->BlitImage(slice, BlitBilinear);
    return true;
}

void Texture3D::AwakeAfterLoad(int awakeMode)
{
    // Modes 0 and 4 stop here without data. Other modes reach UploadTexture, which itself returns
    // when the data is empty.
    if ((awakeMode & ~4) == 0 && m_Data.empty())
        return;
    UploadTexture(false);
}

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_Depth, "m_Depth", 16);
    transfer.Transfer(m_Format, "m_Format", 16);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", 16);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // When writing, this is the byte count stored with the data, held to what the buffer has. When
    // reading, the stored count replaces it.
    uint32_t size = std::min<uint32_t>(m_DataSize, uint32_t(m_Data.size()));
    transfer.TransferTypeless(&size, "image data", 1);
    if (transfer.IsReading())
    {
        // The buffer must be sized before TransferTypelessData fills it, and m_Format must already
        // be read because the padding depends on it. Deleting the device texture makes the upload
        // after loading pass flag 1.
        std::vector<uint8_t>().swap(m_Data);
        DestroyDeviceTexture();
        // The count stored with the bytes overrides the m_DataSize field read earlier, so the
        // member matches the buffer.
        m_DataSize = size;
        if (size != 0)
            std::vector<uint8_t>(size_t(size) + PaddingBytes(m_Format)).swap(m_Data);
        SetTexelSize(1.0f / float(std::max(1, m_Width)), 1.0f / float(std::max(1, m_Height)));
    }
    transfer.TransferTypelessData(size, m_Data.empty() ? nullptr : m_Data.data());
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Texture3D)
VORNA_REGISTER_CLASS(Texture3D, Texture, kConcrete)

SparseTexture::~SparseTexture() { DestroyDeviceTexture(); }

int SparseTexture::CleanupOnMainThread()
{
    DestroyDeviceTexture();
    return Texture::CleanupOnMainThread();
}

// Guarded by m_Created in the way Texture3D uses m_Uploaded, so the destructor may follow
// CleanupOnMainThread without a second delete.
void SparseTexture::DestroyDeviceTexture()
{
    if (!m_Created)
        return;
    if (IsGfxDevice())
        GetGfxDevice().DeleteTexture(m_TexID);
    m_Created = false;
}

template <class TransferFunction>
void SparseTexture::Transfer(TransferFunction& transfer)
{
    // Only the description is stored: no pixel bytes follow, and m_Created is not part of it.
    Texture::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MipCount, "m_MipCount");
    transfer.Transfer(m_Format, "m_Format");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(SparseTexture)
VORNA_REGISTER_CLASS(SparseTexture, Texture, kConcrete)
