// Texture2D: creation, mip chains, device sizes and upload, the upload queue, the stored form and pixel access.
//
// Rules kept: a stored Texture2D whose size, format or image count needs more bytes than its "image data" holds
// keeps no data ("Texture data does not match its size and format"); bytes under an image count of 0 are dropped; a
// layout no stored texture could hold is reset to an empty 0x0 texture; a cube map with fewer than six images' bytes
// is not sent to the device; `GetPixels32` decodes a compressed level from that level's bytes only; an upload copy
// past 2^31 bytes is not made ("Texture is too large to upload at the size the device needs"); DXT texels are not
// decoded on the CPU (the readers give white); a texture made with no graphics device has no texture id; a texture
// given a native texture deletes its old device textures before the native one is registered.
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Textures/MipMap.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Runtime/Textures/TextureSettings.h"

namespace
{
// Zero counts as a power of two here, so an empty texture is not treated as odd-sized. For 12, 12
// & 11 leaves 8, so the answer is false.
bool IsPowerOfTwoSize(int32_t value) { return value >= 0 && (value & (value - 1)) == 0; }

// Doubles from 1 until the value is reached: 100 gives 128, 128 stays 128, and zero or a negative
// value gives 1. The bound at 1 << 30 keeps the shift from running into the sign bit.
int32_t NextPowerOfTwo(int32_t value)
{
    int32_t result = 1;
    while (result < value && result < (1 << 30))
        result <<= 1;
    return result;
}

// Halves once per level and stops at 1, so a width of 20 runs 20, 10, 5, 2, 1, 1. A long thin
// texture therefore keeps a side of 1 while the other side still shrinks.
int32_t LevelSize(int32_t size, int32_t level) { return std::max(1, size >> level); }

// The upload queue of textures read on loading threads.
struct UploadQueue
{
    // Guards the list below, which loading threads append to while another thread empties it. The
    // pointers do not own their textures.
    Mutex mutex;
    std::vector<Texture2D*> textures;
};
// A function-local static is built on first use, and the language makes that first use safe when
// several threads arrive at once.
UploadQueue& GetUploadQueue()
{
    static UploadQueue queue;
    return queue;
}

// Queued textures whose data adds up to more than this are uploaded with the queue's lock held.
constexpr int64_t kUploadQueueLockedBytes = 512 * 1024;
} // namespace

// Rounds up to the format's size multiple first and to a power of two second. With a multiple of
// 4, a size of 10 becomes 12, and 16 where the device needs powers of two.
int32_t CalculateDeviceTextureSize(int32_t size, bool hasMipMap, TextureFormat format)
{
    const int32_t multiple = GetTextureSizeMultiple(format);
    int32_t s = multiple > 1 ? (size + multiple - 1) / multiple * multiple : size;
    // Compressed formats can need a power of two even where the general rule below would accept
    // the size. A size rounded here passes through the second rounding unchanged.
    if (IsCompressedTextureFormat(format) && gGraphicsCaps.npot < 2 && gGraphicsCaps.compressedNeedsPOT)
        s = NextPowerOfTwo(s);
    // Mip maps matter to the answer: under restricted support a size of 100 stays 100 without them
    // and becomes 128 with them.
    return HasNPOTTextureSupport(hasMipMap) ? s : NextPowerOfTwo(s);
}

// The second id is for the copy that keeps the texels unscaled. With no device it stays 0, which
// UploadTexture and CleanupOnMainThread both test before using it.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    if (IsGfxDevice())
        m_UnscaledTexID = GetRealGfxDevice().CreateTextureID();
}

Texture2D::~Texture2D()
{
    m_Data.clear();
    Texture2D::CleanupOnMainThread();
}

// The order matters: device textures are deleted while their ids are still held, and map entries
// go before the id is freed, so a reused id cannot lead back to this texture.
int Texture2D::CleanupOnMainThread()
{
    DestroyDeviceTextures();
    if (m_UnscaledTexID.m_ID != 0)
    {
        RemoveTextureIdMapEntries(m_UnscaledTexID);
        if (IsGfxDevice())
            GetRealGfxDevice().FreeTextureID(m_UnscaledTexID);
        // Clearing the id makes a second run, such as the one from the destructor, skip this
        // block.
        m_UnscaledTexID = TextureID();
    }
    return Texture::CleanupOnMainThread();
}

void Texture2D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

// Sets up a new layout and buffer without uploading anything. Every check comes before the first
// change to a member, so a false return leaves the texture as it was.
bool Texture2D::InitTexture(int32_t width, int32_t height, TextureFormat format, uint32_t flags, int32_t imageCount,
                            intptr_t nativeTexture)
{
    if (width < 0 || height < 0 || width > 10000 || height > 10000)
    {
        ErrorString("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorString("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (imageCount < 0)
        return false;
    const bool mipMap = (flags & kMipMapFlag) != 0;
    const uint64_t imageSize =
        mipMap ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
    // Sizes are held in 64 bits, so a large image count is caught by the limit below instead of
    // wrapping to a small allocation.
    const uint64_t total = imageSize * uint64_t(imageCount);
    // One spare pixel follows the last image of an uncompressed texture. It is not part of
    // m_CompleteImageSize, so m_Data may be longer than the images it holds: 64 bytes of 4-byte
    // pixels take a 68-byte buffer.
    const uint64_t padding = IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format);
    if (imageSize > UINT32_MAX || total > UINT32_MAX || total + padding > UINT32_MAX)
        return false;
    // A texture over a native device texture keeps no data of its own.
    std::vector<uint8_t> data;
    // New pixels are not zeroed: each byte reads 0xCD until something writes it.
    if (nativeTexture == 0)
        data.assign(static_cast<size_t>(total + padding), 0xCD);
    // With the keep flag the device textures stay; the texture no longer refers to the old buffer either way.
    // The old device textures go before a native texture is registered, so that deleting them cannot drop
    // the new registration.
    if ((flags & kKeepPreviousDataFlag) == 0)
        DestroyDeviceTextures();
    if (nativeTexture != 0 && IsGfxDevice() && m_TexID.m_ID != 0)
    {
        GfxDevice& device = GetGfxDevice();
        device.UpdateExternalTextureFromNative(
            m_TexID, device.CreateExternalTextureFromNative(nativeTexture, format, width, height));
    }
    // The old buffer now sits in the local vector and is freed on return. For a native texture
    // this swaps in an empty vector, so pointers and views into the old data are dead either way.
    m_Data.swap(data);
    m_TextureDimension = 2;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = static_cast<int32_t>(imageSize);
    m_MipMap = mipMap;
    m_InitFlags = flags;
    m_ImageCount = imageCount;
    // Both updates read the size, format and mip flag, so they must follow the assignments above.
    UpdatePOTStatus();
    UpdateDeviceSize();
    return true;
}

// Must run whenever the size or mip flag changes. The clamp overwrites the wrap mode setting
// itself, so an earlier repeat mode is not remembered if the texture later gets a power-of-two
// size.
void Texture2D::UpdatePOTStatus()
{
    m_PowerOfTwo = IsPowerOfTwoSize(m_Width) && IsPowerOfTwoSize(m_Height);
    // Restricted support samples such textures only clamped.
    if (!m_PowerOfTwo && !m_MipMap && gGraphicsCaps.npot == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
}

// Keeps the device size and texel size in step with the stored size. A width of 100 that the
// device needs as 128 gets a texel size of 1/128, not 1/100; a side of zero gets 1 to avoid
// dividing by zero.
void Texture2D::UpdateDeviceSize()
{
    m_DeviceWidth = CalculateDeviceTextureSize(m_Width, m_MipMap, m_TextureFormat);
    m_DeviceHeight = CalculateDeviceTextureSize(m_Height, m_MipMap, m_TextureFormat);
    SetTexelSize(m_DeviceWidth > 0 ? 1.0f / float(m_DeviceWidth) : 1.0f,
                 m_DeviceHeight > 0 ? 1.0f / float(m_DeviceHeight) : 1.0f);
}

// Counts the levels held in m_Data, which can differ from CountMipmaps. Halving down to 1, a
// 100x100 texture has 7 levels of data, while its 128x128 device size has 8. Code that indexes
// m_Data by level needs this count.
int32_t Texture2D::CountDataMipmaps() const { return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1; }

// Counts levels at the device size, which is what the upload loop and the device call work with.
int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_DeviceWidth, m_DeviceHeight, 1) : 1;
}

// The checks go from strictest to loosest: no support at all, then compressed formats under
// restricted support, then the general rule, which depends on mip maps.
bool Texture2D::SupportsNonPowerOfTwoSize() const
{
    if (gGraphicsCaps.npot == 0)
        return false;
    if (gGraphicsCaps.npot == 1 && gGraphicsCaps.compressedNeedsPOT && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return HasNPOTTextureSupport(HasMipMap());
}

// Works in place on m_Data, one image at a time, with images lying back to back every
// m_CompleteImageSize bytes. The device sees nothing until an upload.
void Texture2D::RebuildMipMap()
{
    if (m_Data.empty() || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    for (int32_t image = 0; image < m_ImageCount; ++image)
        CreateMipMap(m_Data.data() + size_t(image) * size_t(m_CompleteImageSize), m_Width, m_Height, 1,
                     m_TextureFormat);
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap() { UploadTexture(false); }

// The flags are set before the upload because UploadTexture frees m_Data once m_IsReadable is
// false. m_MadeNonReadable then makes an unforced UnloadFromGfxDevice leave the device copy alone,
// since the pixels in it cannot be rebuilt from memory.
void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_MadeNonReadable = true;
    }
    // Compressed textures take the other branch even when mip maps are asked for, which avoids the
    // error in RebuildMipMap and still uploads the data.
    if (updateMipmaps && !IsCompressedTextureFormat(m_TextureFormat))
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

// Old pixels are not scaled or kept: InitTexture replaces the buffer and leaves one image. The new
// size reaches the device with the next upload, usually through Apply.
bool Texture2D::Resize(int32_t width, int32_t height, TextureFormat format, bool hasMipMap)
{
    if (!m_IsReadable)
    {
        ErrorString("Texture is not readable.", GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorString("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, hasMipMap ? kMipMapFlag : 0u, 1, 0);
}

// The view points straight into m_Data, so writes through it change the texture. It is valid only
// until the buffer is replaced or freed, for example by Resize or by the upload of a non-readable
// texture.
bool Texture2D::GetImageView(ImageView& view, int32_t image, int32_t mipLevel)
{
    // A texture of no pixels has none to view (its levels would read as 1 texel wide or high).
    if (m_Data.empty() || m_Width <= 0 || m_Height <= 0 || IsCompressedTextureFormat(m_TextureFormat) || image < 0 ||
        image >= m_ImageCount || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    const int32_t width = LevelSize(m_Width, mipLevel);
    const int32_t height = LevelSize(m_Height, mipLevel);
    // The address is the image's start plus the level's offset within that image. For 8x8 with
    // 4-byte pixels and mip maps an image takes 256 + 64 + 16 + 4 = 340 bytes, so level 1 of image
    // 1 starts at 340 + 256 = 596.
    view.Create(width, height, width * GetBytesPerPixel(m_TextureFormat), m_TextureFormat,
                m_Data.data() + size_t(image) * size_t(m_CompleteImageSize) +
                    CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel));
    return true;
}

bool Texture2D::ExtractImage(ImageView* destination, int imageIndex) const
{
    return destination != nullptr && ExtractImageInternal(*destination, true, imageIndex);
}

// Picks the stored level that best fits the destination, decodes it if compressed, then either
// scales it bilinearly or copies it texel for texel and pads the edges. Every false return comes
// before the destination is written.
bool Texture2D::ExtractImageInternal(ImageView& destination, bool bilinear, int32_t image) const
{
    if (m_Data.empty())
    {
        ErrorString("Texture is not accessible.", GetInstanceID());
        return false;
    }
    if (image < 0 || image >= m_ImageCount || m_Width <= 0 || m_Height <= 0)
        return false;
    // The best level is worked out from sizes alone, so it is limited to the levels the data has;
    // a texture without mip maps ends up at level 0.
    const int32_t level = std::min(CalculateBestMipLevel(m_Width, m_Height, destination.GetWidth(),
                                                         destination.GetHeight()),
                                   CountDataMipmaps() - 1);
    const int32_t sw = LevelSize(m_Width, level);
    const int32_t sh = LevelSize(m_Height, level);
    // The view type needs a writable pointer, but the view is used only as the source of a blit,
    // so the data stays unchanged.
    uint8_t* levelData = const_cast<uint8_t*>(m_Data.data()) + size_t(image) * size_t(m_CompleteImageSize) +
                         CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level);
    // For a compressed format this view is replaced by the decoded one before anything reads it.
    ImageView source(sw, sh, sw * GetBytesPerPixel(m_TextureFormat), m_TextureFormat, levelData);
    // Declared outside the block below because the source view refers to its pixels until the blit
    // is done.
    Image decoded;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        // Blocks cover 4x4 texels, so the decode size is rounded up: a 5x3 level is decoded as
        // 8x4.
        const int32_t aw = (sw + 3) / 4 * 4;
        const int32_t ah = (sh + 3) / 4 * 4;
        decoded.ReformatImage(aw, ah, kTexFormatRGBA32);
        // Counts the bytes from this level to the end of the buffer, which gives the decoder a
        // limit for its reads.
        const size_t available = m_Data.size() - size_t(levelData - m_Data.data());
        if (!DecompressTextureData(m_TextureFormat, aw, ah, levelData, available, aw, ah, decoded.GetImageData()))
            return false;
        // Cuts off the texels that only the rounding to whole blocks added.
        source = decoded.GetRect(0, 0, sw, sh);
    }
    if (bilinear)
        destination.BlitImage(source, BlitBilinear);
    else
    {
        // Texels keep their size here, so a destination larger than the level has a margin, which
        // the edge padding then deals with.
        destination.BlitImage(source, BlitExact);
        PadImageEdges(destination, sw, sh);
    }
    return true;
}

// Moves whole blocks without decoding them, so there is no quality loss and the result stays
// compressed. The size passed in is the target level's, in texels. The image index is taken as
// given; PrepareUploadImages loops only over valid ones.
void Texture2D::ExtractCompressedBlocks(uint8_t* destination, int32_t width, int32_t height, int32_t image) const
{
    if (m_Data.empty())
    {
        ErrorString("Texture data can not be accessed", GetInstanceID());
        return;
    }
    const int32_t level =
        std::min(CalculateBestMipLevel(m_Width, m_Height, width, height), CountDataMipmaps() - 1);
    const uint8_t* source = m_Data.data() + size_t(image) * size_t(m_CompleteImageSize) +
                            CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level);
    PadCompressedBlocks(m_TextureFormat, source, LevelSize(m_Width, level), LevelSize(m_Height, level), destination,
                        width, height, true);
}

// The size depends on the format passed in, not on the texture's own. Where any size is allowed, a
// 10x10 texture whose blocks are 4x4 gets a 12x12 compressed copy but a 10x10 RGBA32 one.
bool Texture2D::AllocateUploadImage(UploadImage& copy, TextureFormat format) const
{
    copy.format = format;
    copy.width = CalculateDeviceTextureSize(m_Width, m_MipMap, format);
    copy.height = CalculateDeviceTextureSize(m_Height, m_MipMap, format);
    const uint64_t imageSize = m_MipMap ? CalculateImageMipMapSize64(copy.width, copy.height, format)
                                        : CalculateImageSize64(copy.width, copy.height, format);
    const uint64_t total = imageSize * uint64_t(std::max(m_ImageCount, 0)) + uint64_t(GetBytesPerPixel(format));
    // The device takes the size as a 32-bit signed count.
    if (imageSize > uint64_t(INT32_MAX) || total > uint64_t(INT32_MAX))
        return false;
    copy.imageSize = uint32_t(imageSize);
    // Zero filling gives defined contents to a level that FillUploadMip leaves out or cannot
    // extract.
    copy.owned.assign(size_t(total), 0);
    copy.data = copy.owned.data();
    return true;
}

// Fills one level of one image in a copy made by AllocateUploadImage. With exact set, compressed
// data is copied as blocks; in the other cases ExtractImageInternal converts to the copy's format.
void Texture2D::FillUploadMip(UploadImage& copy, int32_t image, int32_t level, bool exact, bool bilinear) const
{
    // The caller loops over the texture's device levels, and a copy in another format may have
    // fewer. Skipping the surplus keeps the write inside the copy's buffer.
    const int32_t copyLevels = m_MipMap ? CalculateMipMapCount3D(copy.width, copy.height, 1) : 1;
    if (copy.width == 0 || copy.height == 0 || level >= copyLevels)
        return;
    uint8_t* destination = copy.owned.data() + size_t(image) * size_t(copy.imageSize) +
                           CalculateMipMapOffset(copy.width, copy.height, copy.format, level);
    const int32_t width = LevelSize(copy.width, level);
    const int32_t height = LevelSize(copy.height, level);
    if (exact && IsCompressedTextureFormat(copy.format))
    {
        ExtractCompressedBlocks(destination, width, height, image);
        return;
    }
    ImageView view(width, height, width * GetBytesPerPixel(copy.format), copy.format, destination);
    ExtractImageInternal(view, bilinear, image);
}

// Fills in the two images to send. If the device takes the stored size, both refer to m_Data and
// nothing is copied. Otherwise one copy is stretched to the device size and the other keeps its
// texels and is padded. False means a copy would be too large.
bool Texture2D::PrepareUploadImages(UploadImage& scaled, UploadImage& unscaled)
{
    if (m_TextureDimension == 1)
        m_TextureDimension = 2;
    const int32_t multiple = GetTextureSizeMultiple(m_TextureFormat);
    const uint32_t ownSize = uint32_t(m_CompleteImageSize);
    // Points a copy at m_Data without taking ownership, so it is valid only while the buffer
    // lives. UploadTexture frees the buffer after the last send for this reason.
    auto own = [&](UploadImage& copy)
    {
        copy.data = m_Data.data();
        copy.width = m_Width;
        copy.height = m_Height;
        copy.format = m_TextureFormat;
        copy.imageSize = ownSize;
    };
    if (m_Width % multiple == 0 && m_Height % multiple == 0 && (m_PowerOfTwo || SupportsNonPowerOfTwoSize()))
    {
        own(scaled);
        own(unscaled);
        SetTexelSize(1.0f / float(std::max(1, m_Width)), 1.0f / float(std::max(1, m_Height)));
        return true;
    }
    // With this lightmap format no stretched copy is made; the padded one takes its place under
    // the main texture id.
    const bool padded = m_LightmapFormat == 6;
    // Compressed blocks cannot be stretched directly, so the scaled copy of a compressed texture
    // is decoded and sent as RGBA32, which takes more device memory.
    if (!padded &&
        !AllocateUploadImage(scaled, IsCompressedTextureFormat(m_TextureFormat) ? kTexFormatRGBA32 : m_TextureFormat))
        return false;
    if (!AllocateUploadImage(unscaled, m_TextureFormat))
        return false;
    const int32_t levels = CountMipmaps();
    for (int32_t image = 0; image < m_ImageCount; ++image)
        for (int32_t level = 0; level < levels; ++level)
        {
            if (!padded)
                FillUploadMip(scaled, image, level, false, true);
            FillUploadMip(unscaled, image, level, true, false);
        }
    if (padded)
    {
        // The padded copy was built in the unscaled slot and moves to the slot sent under m_TexID.
        // The other slot then refers to the stored data, and UploadTexture does not send it for
        // this format.
        std::swap(scaled, unscaled);
        scaled.data = scaled.owned.data();
        own(unscaled);
    }
    return true;
}

void Texture2D::SendUploadImage(TextureID id, const UploadImage& copy, uint32_t uploadFlags, int32_t mipCount,
                                int32_t baseLevel)
{
    // The stored colour space counts only when the active one is 1; otherwise the device is given
    // 0. ApplySettings uses the same rule, and the two must agree.
    const int32_t colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    // A copy at its own format's size may have fewer levels than the texture's device size (a compressed 1x1
    // texture is 4x4 on the device, its decoded copy 1x1): the device is given the levels the copy holds.
    const int32_t copyLevels = m_MipMap ? CalculateMipMapCount3D(copy.width, copy.height, 1) : 1;
    mipCount = std::max(1, std::min(mipCount, copyLevels));
    // Limited after the mip count, which may just have shrunk: with 3 levels left, a base level of
    // 4 becomes 2.
    baseLevel = std::min(baseLevel, mipCount - 1);
    GetGfxDevice().UploadTexture2D(id, GetDimension(), copy.data, int32_t(copy.imageSize), copy.width, copy.height,
                                   copy.format, mipCount, uploadFlags, baseLevel, m_LightmapFormat, colorSpace);
    // Repeated uploads under the same id are harmless, since a second entry is ignored.
    AddTextureIdMapEntry(id, this);
    m_TextureSettings.Apply(id, GetDimension(), m_MipMap, colorSpace);
}

// Sends the image under m_TexID, then the unscaled copy under m_UnscaledTexID if the device size
// differs, and finally drops the memory of a non-readable texture. An empty buffer is an error,
// while a zero size, no device or no texture id just returns.
void Texture2D::UploadTexture(bool fullUpload)
{
    if (m_Data.empty())
    {
        ErrorString("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0 || !IsGfxDevice() || m_TexID.m_ID == 0)
        return;
    UploadImage scaled, unscaled;
    if (!PrepareUploadImages(scaled, unscaled))
    {
        ErrorString("Texture is too large to upload at the size the device needs", GetInstanceID());
        return;
    }
    // Must come before CountMipmaps, which reads the device size set here.
    if (m_LightmapFormat == 6)
    {
        m_DeviceWidth = scaled.width;
        m_DeviceHeight = scaled.height;
        SetTexelSize(1.0f / float(std::max(1, m_DeviceWidth)), 1.0f / float(std::max(1, m_DeviceHeight)));
    }
    const int32_t mipCount = CountMipmaps();
    // The quality setting skips top levels but always leaves one: quality 2 with 8 levels starts
    // at level 2, and a texture with a single level starts at 0.
    const int32_t baseLevel = std::max(0, std::min(GetGlobalTextureQuality(), mipCount - 1));
    const uint32_t bit1 = (m_InitFlags & kUploadFlagBit1) != 0 ? 2u : 0u;
    // Bit 0 is set for a full upload or the first one under this id. It depends on m_Uploaded, so
    // the flag may be set only after this call.
    SendUploadImage(m_TexID, scaled, ((fullUpload || !m_Uploaded) ? 1u : 0u) | bit1, mipCount, baseLevel);
    m_Uploaded = true;
    if ((m_Width != m_DeviceWidth || m_Height != m_DeviceHeight) && m_LightmapFormat != 6 &&
        m_UnscaledTexID.m_ID != 0)
    {
        const uint32_t flags = ((fullUpload || !m_UnscaledUploaded) ? 1u : 0u) | bit1;
        m_UnscaledUploaded = true;
        SendUploadImage(m_UnscaledTexID, unscaled, flags, mipCount, baseLevel);
    }
    if (!m_IsReadable)
    {
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity. From here on CheckReadable fails, and UploadToGfxDevice has to read the
        // texture from its file again.
        std::vector<uint8_t>().swap(m_Data);
        m_CompleteImageSize = 0;
    }
}

// Deletes only what the two flags say was uploaded, so repeated calls do nothing. The ids are kept
// for the next upload; CleanupOnMainThread is what gives them back. With no device there is
// nothing to delete and just the flags are cleared.
void Texture2D::DestroyDeviceTextures()
{
    if (!IsGfxDevice())
    {
        m_Uploaded = m_UnscaledUploaded = false;
        return;
    }
    if (m_Uploaded)
    {
        GetGfxDevice().DeleteTexture(m_TexID);
        m_Uploaded = false;
    }
    if (m_UnscaledUploaded)
    {
        GetGfxDevice().DeleteTexture(m_UnscaledTexID);
        m_UnscaledUploaded = false;
    }
}

void Texture2D::ApplySettings()
{
    const int32_t colorSpace = GetActiveColorSpace() == 1 ? m_ColorSpace : 0;
    m_TextureSettings.Apply(m_TexID, GetDimension(), HasMipMap(), colorSpace);
    // The unscaled copy is a device texture of its own, so it needs the same settings or the two
    // would be sampled differently.
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(GetUnscaledTextureID(), GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

// Without force, device textures stay when Apply made the texture non-readable, as the data to
// rebuild them is gone, or when m_KeepDeviceCopy asks for it.
void Texture2D::UnloadFromGfxDevice(bool force)
{
    if ((m_MadeNonReadable || m_KeepDeviceCopy) && !force)
        return;
    DestroyDeviceTextures();
}

// Counterpart of UnloadFromGfxDevice: textures which that method left on the device are not sent
// again.
void Texture2D::UploadToGfxDevice()
{
    if (m_MadeNonReadable || (m_KeepDeviceCopy && m_Uploaded))
        return;
    // A readable texture with no data also goes this way, so it gets the error from UploadTexture
    // and no read from disk.
    if (!m_Data.empty() || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The data of a non-readable texture went at its first upload: it is read again from its file (which
    // uploads it), with the sampling settings it has now.
    const GLTextureSettings settings = m_TextureSettings;
    if (PersistentManager* persistent = GetPersistentManager())
        persistent->ReloadFromDisk(this);
    // Reading the file also transfers m_TextureSettings, which would undo changes made at run
    // time. The upload during the reload used the file's values, so the restored ones must be
    // applied again.
    m_TextureSettings = settings;
    ApplySettings();
}

void Texture2D::AwakeAfterLoad(int awakeMode)
{
    // With no mode bits but 4, an empty buffer is accepted silently. In other modes it goes on to
    // UploadTexture and is logged as an error, unless the next test returns first.
    if ((awakeMode & ~4) == 0 && m_Data.empty())
        return;
    // With bit 2 set, a texture already on the device is not sent twice.
    if ((awakeMode & 2) != 0 && m_Uploaded)
        return;
    UploadTexture(false);
}

void Texture2D::AwakeOnLoadingThread()
{
    {
        // The inner block releases the lock before the sleep, so a sleeping loader does not hold
        // up the thread that empties the queue.
        UploadQueue& queue = GetUploadQueue();
        Mutex::AutoLock lock(queue.mutex);
        queue.textures.push_back(this);
    }
    Thread::Sleep(0.001);
}

size_t Texture2D::GetQueuedTextureCount()
{
    UploadQueue& queue = GetUploadQueue();
    Mutex::AutoLock lock(queue.mutex);
    return queue.textures.size();
}

// Takes the whole list in one swap, so textures queued later wait for the next call. The mutex is
// locked by hand because the point of release depends on the amount of data.
void Texture2D::UploadQueuedTextures()
{
    UploadQueue& queue = GetUploadQueue();
    queue.mutex.Lock();
    std::vector<Texture2D*> textures;
    textures.swap(queue.textures);
    int64_t bytes = 0;
    for (const Texture2D* texture : textures)
        bytes += texture->m_CompleteImageSize;
    bool locked = true;
    // A small batch frees the lock before uploading. A larger one keeps it, so loading threads
    // block in AwakeOnLoadingThread until the uploads are done. A sum of 400 KB uploads unlocked;
    // 600 KB holds the lock.
    if (textures.empty() || bytes <= kUploadQueueLockedBytes)
    {
        queue.mutex.Unlock();
        locked = false;
    }
    // A texture whose data was dropped while loading is skipped here, which avoids an error from
    // UploadTexture.
    for (Texture2D* texture : textures)
        if (!texture->m_Data.empty())
            texture->UploadTexture(false);
    if (locked)
        queue.mutex.Unlock();
}

// The same code reads and writes, so the order of the calls is the order of the fields in binary
// data and must not change on its own. The template is defined in this file, so the kinds built on
// this class link to the instantiations listed further down.
template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Texture::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width", 16);
    transfer.Transfer(m_Height, "m_Height", 16);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", 16);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", 1);
    transfer.Transfer(m_MipMap, "m_MipMap", 16);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", 16);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", 16);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", 1);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    // Leaves out the spare pixel and never exceeds the buffer: one image of 64 bytes in a 68-byte
    // buffer writes 64, and a texture whose memory was freed writes 0. When reading, the stored
    // count replaces this value.
    uint32_t size = static_cast<uint32_t>(std::min<uint64_t>(
        uint64_t(std::max(0, m_ImageCount)) * uint64_t(std::max(0, m_CompleteImageSize)), m_Data.size()));
    transfer.TransferTypeless(&size, "image data", 1);
    if (transfer.IsReading())
    {
        // Also clears the upload flags, so the next upload counts as a first one and
        // AwakeAfterLoad does not take the new data for already sent.
        DestroyDeviceTextures();
        // The format has just been read and is not checked yet, so its pixel size is asked for
        // only if it is a valid one.
        const uint32_t padding = IsCompressedTextureFormat(m_TextureFormat) || !IsValidTextureFormat(m_TextureFormat)
                                     ? 0u
                                     : uint32_t(GetBytesPerPixel(m_TextureFormat));
        std::vector<uint8_t>(size_t(size) + padding).swap(m_Data);
        transfer.TransferTypelessData(size, m_Data.data());
        // Must run before the two updates, since it may reset the size and format they read.
        SanitizeLoadedLayout(size);
        UpdatePOTStatus();
        UpdateDeviceSize();
    }
    else
        transfer.TransferTypelessData(size, m_Data.data());
}

// Compares the stored fields with the number of bytes read, which excludes the spare pixel. An
// impossible layout loses both fields and data, while a possible one with too few bytes loses only
// its data.
void Texture2D::SanitizeLoadedLayout(uint32_t byteCount)
{
    // Stored fields that do not describe the stored bytes would make every reader of the data run past it:
    // such a texture keeps no data.
    // A size whose image takes no bytes (the formats without a data layout) describes no data either, and
    // an image count whose images could not be held in a stored texture at all is no layout.
    bool validSize = m_Width >= 0 && m_Height >= 0 && m_Width <= 10000 && m_Height <= 10000 &&
                     IsValidTextureFormat(m_TextureFormat) && m_ImageCount >= 0;
    uint64_t needed = 0;
    if (validSize)
    {
        const uint64_t imageSize = m_MipMap ? CalculateImageMipMapSize64(m_Width, m_Height, m_TextureFormat)
                                            : CalculateImageSize64(m_Width, m_Height, m_TextureFormat);
        needed = imageSize * uint64_t(m_ImageCount);
        // The stored image size is replaced by the computed one when they differ, because readers
        // step from image to image by that value. The limits keep it within a signed 32-bit field
        // and the total within a 32-bit byte count.
        if (imageSize > uint64_t(INT32_MAX) || needed > uint64_t(UINT32_MAX) ||
            (imageSize == 0 && m_Width > 0 && m_Height > 0))
            validSize = false;
        else if (uint64_t(m_CompleteImageSize) != imageSize)
            m_CompleteImageSize = static_cast<int32_t>(imageSize);
    }
    // Data is kept only under images that cover it: with no image, or an image of no pixels (whose levels the
    // readers would still take as 1 texel wide or high), the bytes have no layout to be read by.
    const bool noPixels = m_Width == 0 || m_Height == 0;
    // Two 4x4 images with 4-byte pixels need 128 bytes. If only 64 were stored, the data goes, but
    // the size, format and image count stay.
    if (!validSize || needed > byteCount || ((m_ImageCount == 0 || noPixels) && !m_Data.empty()))
    {
        // A texture stored without any bytes, as a non-readable one is after its upload, is no
        // error and stays silent.
        if (byteCount != 0)
            ErrorString("Texture data does not match its size and format", GetInstanceID());
        std::vector<uint8_t>().swap(m_Data);
        if (!validSize)
        {
            m_Width = m_Height = 0;
            m_TextureFormat = kTexFormatARGB32;
            m_ImageCount = 0;
            m_CompleteImageSize = 0;
        }
    }
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Texture2D)
// The kinds built on Texture2D (Cubemap) transfer its fields first.
template void Texture2D::Transfer(BinaryWriteTransfer&);
template void Texture2D::Transfer(BinaryReadTransfer&);
template void Texture2D::Transfer(PPtrRemapTransfer&);
template void Texture2D::Transfer(TypeTreeTransfer&);
VORNA_REGISTER_CLASS(Texture2D, Texture, kConcrete)

bool Texture2D::CheckReadable() const
{
    // The test is on the bytes, not on m_IsReadable: a non-readable texture can still be accessed
    // until an upload frees its data. The flag only chooses the message.
    if (!m_Data.empty())
        return true;
    const std::string name = GetName();
    if (m_IsReadable)
        ErrorString("Texture '" + name + "' has no data", GetInstanceID());
    else
        ErrorString("Texture '" + name +
                        "' is not readable, the texture memory can not be accessed from scripts. You can make the "
                        "texture readable in the Texture Import Settings.",
                    GetInstanceID());
    return false;
}

// Writes to memory only. Other mip levels and the device copy stay as they are until Apply or
// another upload call. An empty rectangle returns before the readable check and so logs nothing.
void Texture2D::SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t arrayLength,
                          const ColorRGBAf* colors, int32_t mipLevel, int32_t image)
{
    if (width == 0 || height == 0 || !CheckReadable())
        return;
    if (mipLevel < 0 || mipLevel >= CountMipmaps())
    {
        ErrorString("Invalid mip level", GetInstanceID());
        return;
    }
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorString("SetPixels called on an undefined image (valid values are 0 - " + std::to_string(m_ImageCount - 1),
                    GetInstanceID());
        return;
    }
    const int32_t levelWidth = std::max(1, m_Width >> mipLevel);
    const int32_t levelHeight = std::max(1, m_Height >> mipLevel);
    // The level's own bytes: level 0 must not take a smaller level's block.
    SetImagePixels(m_Data.data() + size_t(image) * size_t(m_CompleteImageSize) +
                       CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, mipLevel),
                   levelWidth, levelHeight, m_TextureFormat, x, y, width, height, arrayLength, colors);
}

// Samples level 0 of the chosen image from memory, so it sees pixels that are not uploaded yet.
// Failures give opaque white.
ColorRGBAf Texture2D::GetPixelBilinear(int32_t image, float u, float v) const
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable() || m_Width <= 0 || m_Height <= 0)
        return white;
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorString("GetPixelBilinear called on an undefined image (valid values are 0 - " +
                        std::to_string(m_ImageCount - 1),
                    GetInstanceID());
        return white;
    }
    return GetImagePixelBilinear(m_Data.data() + size_t(image) * size_t(m_CompleteImageSize), m_Width, m_Height,
                                 m_TextureFormat, m_TextureSettings.m_WrapMode == kTexWrapClamp, u, v);
}

// Reads image 0 only. The destination must hold the whole level, and for compressed formats at
// least one block: with a minimum of 4, level 2 of an 8x8 texture is 2x2 but writes 4x4, which is
// 16 colours.
bool Texture2D::GetPixels32(int32_t mipLevel, ColorRGBA32* destination)
{
    ImageView level;
    // The view is refused for compressed formats, which then fall through to the decoder; any
    // other refusal ends in false at the next test.
    if (GetImageView(level, 0, mipLevel))
    {
        ImageView target(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, destination);
        target.BlitImage(level);
        return true;
    }
    if (m_Data.empty() || !IsCompressedTextureFormat(m_TextureFormat) || mipLevel < 0 || mipLevel >= CountMipmaps())
        return false;
    const int32_t minimum = GetMinimumCompressedSize(m_TextureFormat);
    const int32_t width = std::max(std::max(1, m_Width >> mipLevel), minimum);
    const int32_t height = std::max(std::max(1, m_Height >> mipLevel), minimum);
    // A size that is not a multiple of the block size decodes into a block-aligned image first.
    const int32_t alignedWidth = (width + minimum - 1) / minimum * minimum;
    const int32_t alignedHeight = (height + minimum - 1) / minimum * minimum;
    // The level's own bytes, and no more than the data holds.
    const uint64_t offset = CalculateMipMapOffset64(m_Width, m_Height, m_TextureFormat, mipLevel);
    if (offset >= m_Data.size())
        return false;
    const uint8_t* source = m_Data.data() + offset;
    const size_t sourceSize = std::min<size_t>(m_Data.size() - size_t(offset), size_t(m_CompleteImageSize));
    if (alignedWidth == width && alignedHeight == height)
        return DecompressTextureData(m_TextureFormat, width, height, source, sourceSize, width, height,
                                     reinterpret_cast<uint8_t*>(destination));
    // For a 10x10 level and 4x4 blocks this holds 12x12 texels, or 576 bytes.
    std::vector<uint8_t> decoded(size_t(alignedWidth) * size_t(alignedHeight) * 4);
    if (!DecompressTextureData(m_TextureFormat, alignedWidth, alignedHeight, source, sourceSize, alignedWidth,
                               alignedHeight, decoded.data()))
        return false;
    // Copies row by row to drop the extra columns. In the 10x10 case the source moves on 48 bytes
    // per row and the destination 40.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(destination + size_t(row) * size_t(width), decoded.data() + size_t(row) * size_t(alignedWidth) * 4,
                    size_t(width) * 4);
    return true;
}

// Reads from the active render target into level 0 of one image in memory. The device copy of this
// texture does not change until the next upload.
void Texture2D::ReadPixels(int32_t image, int32_t x, int32_t y, int32_t width, int32_t height, int32_t destX,
                           int32_t destY, bool flipVertically, bool recalculateMipMaps)
{
    if (destX < 0 || destY < 0 || destX >= GetDataWidth() || destY >= GetDataHeight())
    {
        ErrorString("Trying to read pixels out of bounds", GetInstanceID());
        return;
    }
    if (width < 0 || height < 0)
    {
        ErrorString("Negative read pixels rectangle width|height", GetInstanceID());
        return;
    }
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // This only logs; the read is still attempted.
    if (!device.IsInsideFrame() && device.GetActiveRenderTexture() == nullptr)
        ErrorString("ReadPixels was called to read pixels from system frame buffer, while not inside drawing frame.",
                    GetInstanceID());
    if (image < 0 || image >= m_ImageCount)
    {
        ErrorString("ReadPixels called on undefined image " + std::to_string(image) + " (valid values are 0 - " +
                        std::to_string(m_ImageCount - 1),
                    GetInstanceID());
        return;
    }
    const int32_t renderer = device.GetRenderer();
    // Alpha8 is accepted as a target only on these renderers; RGB24 and ARGB32 are accepted on all
    // of them.
    const bool alphaAllowed = renderer == 8 || renderer == 11 || renderer == 16;
    if (m_TextureFormat != kTexFormatRGB24 && m_TextureFormat != kTexFormatARGB32 &&
        !(alphaAllowed && m_TextureFormat == kTexFormatAlpha8))
    {
        ErrorString("Unsupported image format - the texture needs to be ARGB32 or RGB24", GetInstanceID());
        return;
    }
    ImageView view;
    if (!GetImageView(view, image, 0))
    {
        ErrorString("Unable to retrieve image reference", GetInstanceID());
        return;
    }
    // The back buffer's window rectangle starts at the origin: no render manager offsets it here.
    if (x < 0)
    {
        // Cuts off the part before the source's edge: x = -5 with a width of 20 becomes x = 0 with
        // a width of 15.
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // Keeps the rectangle inside the texture: with 100 texels and destX at 90, a width of 20
    // becomes 10. A width that the step above made negative becomes 0.
    width = std::max(0, std::min(width, GetDataWidth() - destX));
    height = std::max(0, std::min(height, GetDataHeight() - destY));
    ImageReference target = view.ToReference();
    device.ReadbackImage(target, x, y, width, height, destX, destY);
    // Flips only the rectangle just written, so the pixels around it keep their place.
    if (flipVertically)
        view.GetRect(destX, destY, width, height).FlipY();
    // Level 0 has changed, so without this the smaller levels in memory still show the old
    // picture.
    if (recalculateMipMaps)
        RebuildMipMap();
}
