// Texture2D: creation, upload and image views of its data.
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Textures/ImageView.h"
#include "Runtime/Textures/TextureDecompression.h"
#include "Runtime/Textures/TextureSettings.h"

Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture2D::~Texture2D() { Texture2D::UnloadFromGfxDevice(true); }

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
    if ((flags & 1) != 0 || nativeTexture != 0 || imageCount < 0)
        return false;
    const uint64_t imageSize = CalculateImageSize(width, height, format);
    const uint64_t total = imageSize * uint64_t(imageCount);
    const uint64_t padding = IsCompressedTextureFormat(format) ? 0 : GetBytesPerPixel(format);
    if (total + padding > UINT32_MAX)
        return false;
    UnloadFromGfxDevice(true);
    m_Data.assign(static_cast<size_t>(total + padding), 0xCD);
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = static_cast<int32_t>(imageSize);
    m_ImageCount = imageCount;
    m_MipMap = false;
    SetTexelSize(width > 0 ? 1.0f / float(width) : 1.0f, height > 0 ? 1.0f / float(height) : 1.0f);
    return true;
}

void Texture2D::UploadImageData()
{
    if (!IsGfxDevice() || m_Data.empty() || m_TexID.m_ID == 0)
        return;
    GetGfxDevice().UploadTexture2D(m_TexID, 2, m_Data.data(), m_CompleteImageSize, m_Width, m_Height, m_TextureFormat,
                                   1, 0, 0, 0, m_ColorSpace);
    if (!m_Uploaded)
        AddTextureIdMapEntry(m_TexID, this);
    m_Uploaded = true;
    ApplySettings();
    if (!m_IsReadable)
    {
        m_Data.clear();
        m_Data.shrink_to_fit();
    }
}

bool Texture2D::GetImageView(ImageView& view, int32_t image, int32_t mipLevel)
{
    if (m_Data.empty() || IsCompressedTextureFormat(m_TextureFormat) || mipLevel != 0 || image < 0 ||
        image >= m_ImageCount)
        return false;
    view.Create(m_Width, m_Height, m_Width * GetBytesPerPixel(m_TextureFormat), m_TextureFormat,
                m_Data.data() + size_t(image) * size_t(m_CompleteImageSize));
    return true;
}

bool Texture2D::ExtractImage(ImageView* destination, int imageIndex) const
{
    ImageView source;
    if (destination == nullptr || !const_cast<Texture2D*>(this)->GetImageView(source, imageIndex, 0))
        return false;
    destination->BlitImage(source);
    return true;
}

void Texture2D::UnloadFromGfxDevice(bool force)
{
    if (m_KeepDeviceCopy && !force)
        return;
    if (m_Uploaded && IsGfxDevice())
    {
        GetGfxDevice().DeleteTexture(m_TexID);
        RemoveTextureIdMapEntries(m_TexID);
    }
    m_Uploaded = false;
}

void Texture2D::UploadToGfxDevice()
{
    if (m_KeepDeviceCopy && m_Uploaded)
        return;
    UploadImageData();
}

VORNA_REGISTER_CLASS(Texture2D, Texture, kConcrete)

bool Texture2D::CheckReadable() const
{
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
    SetImagePixels(m_Data.data() + size_t(image) * size_t(m_CompleteImageSize), levelWidth, levelHeight,
                   m_TextureFormat, x, y, width, height, arrayLength, colors);
}

ColorRGBAf Texture2D::GetPixelBilinear(int32_t image, float u, float v) const
{
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable())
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

bool Texture2D::GetPixels32(int32_t mipLevel, ColorRGBA32* destination)
{
    ImageView level;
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
    const uint8_t* source = m_Data.data();
    const size_t sourceSize = size_t(m_CompleteImageSize);
    if (alignedWidth == width && alignedHeight == height)
        return DecompressTextureData(m_TextureFormat, width, height, source, sourceSize, width, height,
                                     reinterpret_cast<uint8_t*>(destination));
    std::vector<uint8_t> decoded(size_t(alignedWidth) * size_t(alignedHeight) * 4);
    if (!DecompressTextureData(m_TextureFormat, alignedWidth, alignedHeight, source, sourceSize, alignedWidth,
                               alignedHeight, decoded.data()))
        return false;
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(destination + size_t(row) * size_t(width), decoded.data() + size_t(row) * size_t(alignedWidth) * 4,
                    size_t(width) * 4);
    return true;
}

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
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::max(0, std::min(width, GetDataWidth() - destX));
    height = std::max(0, std::min(height, GetDataHeight() - destY));
    ImageReference target = view.ToReference();
    device.ReadbackImage(target, x, y, width, height, destX, destY);
    if (flipVertically)
        view.GetRect(destX, destY, width, height).FlipY();
    (void)recalculateMipMaps; // no mip chains yet
}
