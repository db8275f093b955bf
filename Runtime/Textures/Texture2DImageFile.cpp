// PNG and JPEG files into a Texture2D (LoadImage) and a texture's pixels into PNG or JPEG bytes (EncodeTo).
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Textures/ImageCodecs.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// The texture is made the picture's size and format only when it differs; its mip chain setting is kept.
bool PrepareTexture(Texture2D& texture, int32_t width, int32_t height, TextureFormat format, ImageView& destination)
{
    if (texture.GetDataWidth() != width || texture.GetDataHeight() != height ||
        texture.GetTextureFormat() != format || texture.GetRawImageData() == nullptr)
    {
        if (!texture.InitTexture(width, height, format, texture.HasMipMap() ? Texture2D::kMipMapFlag : 0u, 1, 0))
            return false;
    }
    return texture.GetImageView(destination, 0, 0);
}
} // namespace

bool LoadJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    return DecodeJPEGImage(data, size, kTexFormatRGB24,
                           [&](int32_t width, int32_t height, ImageView& destination)
                           { return PrepareTexture(texture, width, height, kTexFormatRGB24, destination); });
}

bool LoadPNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size)
{
    return DecodePNGImage(data, size,
                          [&](int32_t width, int32_t height, ImageView& destination)
                          { return PrepareTexture(texture, width, height, kTexFormatARGB32, destination); });
}

bool Texture2D::LoadImage(const uint8_t* data, size_t size, int32_t compress, bool markNonReadable)
{
    // Compressed loading is declined: no compressor turns the decoded picture into DXT blocks, so the picture
    // is kept uncompressed whatever compress asks.
    (void)compress;
    if (!LoadJPEGIntoTexture(*this, data, size) && !LoadPNGIntoTexture(*this, data, size))
    {
        if (!InitTexture(kImageLoadPlaceholderSize, kImageLoadPlaceholderSize, kTexFormatRGB24, 0, 1, 0))
            return false;
        std::memcpy(m_Data.data(), GetImageLoadPlaceholder(),
                    size_t(kImageLoadPlaceholderSize * kImageLoadPlaceholderSize * 3));
    }
    if (markNonReadable)
    {
        m_IsReadable = false;
        m_MadeNonReadable = true;
    }
    UpdateImageData();
    return true;
}

bool Texture2D::EncodeTo(std::vector<uint8_t>& out, int32_t kind, int32_t quality)
{
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorString("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8", GetInstanceID());
        return false;
    }
    ImageView view;
    if (!GetImageView(view, 0, 0))
    {
        ErrorString("Unable to retrieve image reference", GetInstanceID());
        return false;
    }
    bool encoded = false;
    if (kind == 0)
        encoded = ConvertImageToPNGFile(view, out);
    else if (kind == 1)
        encoded = ConvertImageToJPGFile(view, out, quality);
    if (!encoded)
    {
        ErrorString(std::string("Failed to encode to ") + (kind == 0 ? "PNG" : "JPG"), GetInstanceID());
        return false;
    }
    return true;
}
