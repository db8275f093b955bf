// PNG and JPEG files from memory (script LoadImage calls and downloaded textures) decoded by the image
// codecs into an image of their own size. The verdict: the picture's size and its pixels (each ARGB32 or
// RGB24 pixel in hex, bottom row first) for pictures of up to 16 pixels, else a hash of them.
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Textures/ImageCodecs.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
std::string DescribePixels(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, int bytesPerPixel)
{
    std::string text = std::to_string(width) + "x" + std::to_string(height);
    const size_t count = size_t(width) * size_t(height);
    if (count <= 16)
    {
        char hex[3];
        for (size_t i = 0; i < count; ++i)
        {
            text += i == 0 ? " " : ",";
            for (int c = 0; c < bytesPerPixel; ++c)
            {
                std::snprintf(hex, sizeof(hex), "%02x", pixels[i * size_t(bytesPerPixel) + size_t(c)]);
                text += hex;
            }
        }
        return text;
    }
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : pixels)
        hash = (hash ^ byte) * 1099511628211ull;
    char hashText[20];
    std::snprintf(hashText, sizeof(hashText), "%016llx", static_cast<unsigned long long>(hash));
    return text + " hash " + hashText;
}

template <class Decode>
std::string FuzzImage(Decode decode, TextureFormat format, int bytesPerPixel)
{
    std::vector<uint8_t> pixels;
    int32_t width = 0, height = 0;
    const bool decoded = decode(
        [&](int32_t w, int32_t h, ImageView& view)
        {
            width = w;
            height = h;
            pixels.assign(size_t(w) * size_t(h) * size_t(bytesPerPixel), 0);
            view.Create(w, h, w * bytesPerPixel, format, pixels.data());
            return true;
        });
    return decoded ? FuzzAccepted(DescribePixels(width, height, pixels, bytesPerPixel)) : kFuzzRefused;
}
} // namespace

std::string FuzzPngImage(const uint8_t* data, size_t size)
{
    return FuzzImage([&](const ImageDecodeTarget& target) { return DecodePNGImage(data, size, target); },
                     kTexFormatARGB32, 4);
}

std::string FuzzJpegImage(const uint8_t* data, size_t size)
{
    return FuzzImage([&](const ImageDecodeTarget& target)
                     { return DecodeJPEGImage(data, size, kTexFormatRGB24, target); },
                     kTexFormatRGB24, 3);
}
