// Texture2D: creation, upload and image views of its data.
#include "Runtime/Textures/Texture2D.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Textures/ImageView.h"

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
