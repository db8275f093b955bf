// Textures read from their stored form: the texture is read as a loaded asset, its first levels decoded to
// 32-bit pixels, and it is awoken on a recording device that needs power-of-two sizes for every texture (so
// a size that is not one goes through the padded upload copies).
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
Texture2D* NewFuzzTexture()
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    texture->Reset();
    return texture;
}

// Restores the capabilities the target changes.
struct CapsScope
{
    GraphicsCaps saved = gGraphicsCaps;
    CapsScope()
    {
        gGraphicsCaps.npot = 0;
        gGraphicsCaps.compressedNeedsPOT = true;
    }
    ~CapsScope() { gGraphicsCaps = saved; }
};
} // namespace

std::string FuzzTexture(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    const CapsScope caps;
    RecordingGfxDevice::Settings settings;
    RecordingGfxDevice device(settings);
    device.SetKeepCalls(false);
    SetGfxDevice(&device);
    Texture2D* texture = NewFuzzTexture();
    ReadObjectFromVector(*texture, std::vector<uint8_t>(data, data + size), 0);
    // What was read: the layout the texture keeps and the bytes it holds.
    const std::string verdict = FuzzAccepted(
        std::to_string(texture->GetDataWidth()) + "x" + std::to_string(texture->GetDataHeight()) + " format " +
        std::to_string(texture->GetTextureFormat()) + ", " + std::to_string(texture->GetImageCount()) + " images, " +
        std::to_string(texture->GetImageData().size()) + " bytes");
    if (!texture->GetImageData().empty())
    {
        const int32_t minimum = GetMinimumCompressedSize(texture->GetTextureFormat());
        std::vector<ColorRGBA32> pixels(size_t(std::max(texture->GetDataWidth(), minimum)) *
                                        size_t(std::max(texture->GetDataHeight(), minimum)));
        for (int32_t level = 0; level < std::min(texture->CountMipmaps(), 2); ++level)
            (void)texture->GetPixels32(level, pixels.data());
    }
    texture->AwakeAfterLoad(kDidLoadFromDisk);
    DestroyAllFuzzObjects();
    SetGfxDevice(nullptr);
    return verdict;
}

// ---- Seeds ----

namespace
{
using Bytes = std::vector<uint8_t>;

// A texture as the engine writes it: the size, format, flags and image count given, its data a byte pattern.
Bytes TextureBytes(int32_t width, int32_t height, TextureFormat format, bool mipMap, int32_t imageCount)
{
    Texture2D* texture = NewFuzzTexture();
    texture->SetName("Seed");
    if (!texture->InitTexture(width, height, format, mipMap ? Texture2D::kMipMapFlag : 0u, imageCount, 0))
        abort();
    if (uint8_t* bytes = texture->GetRawImageData())
        for (size_t i = 0; i < texture->GetImageData().size(); ++i)
            bytes[i] = uint8_t(i * 37 + 11);
    Bytes stored;
    WriteObjectToVector(*texture, stored, 0);
    DestroyAllFuzzObjects();
    return stored;
}

void PutInt(Bytes& bytes, size_t at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// The offset of the stored width: the first run of width, height, image size and format.
size_t LayoutAt(const Bytes& bytes, int32_t width, int32_t height, int32_t imageSize, int32_t format)
{
    Bytes pattern(16);
    PutInt(pattern, 0, width);
    PutInt(pattern, 4, height);
    PutInt(pattern, 8, imageSize);
    PutInt(pattern, 12, format);
    const auto found = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    if (found == bytes.end())
        abort();
    return size_t(found - bytes.begin());
}

// The stored image count follows the width, height, image size, format, three flags and their padding.
constexpr size_t kImageCountAfterWidth = 20;
} // namespace

std::vector<FuzzInput> FuzzTextureSeeds()
{
    EnsureFuzzEngine();
    std::vector<FuzzInput> seeds = {
        {"rgba32-4x4", TextureBytes(4, 4, kTexFormatRGBA32, false, 1), FuzzAccepted("4x4 format 4, 1 images, 68 bytes")},
        {"dxt5-8x8-mipmapped", TextureBytes(8, 8, kTexFormatDXT5, true, 1),
         FuzzAccepted("8x8 format 12, 1 images, 112 bytes")},
        // A valid 12x12 ASTC texture goes to the device padded to 16x16 in 12x12 blocks of 16 bytes.
        {"astc-12x12", TextureBytes(12, 12, kTexFormatASTC_A_12x12, false, 1),
         FuzzAccepted("12x12 format 53, 1 images, 16 bytes")},
        // PVRTC at 2 bits per pixel: 14x10 holds 16x10 texels of data (40 bytes at level 0; the three smaller
        // levels 32 bytes each), padded to 16x16 on the device.
        {"pvrtc-2bpp-14x10-mipmapped", TextureBytes(14, 10, kTexFormatPVRTC_RGB2, true, 1),
         FuzzAccepted("14x10 format 30, 1 images, 136 bytes")},
        {"pvrtc-4bpp-12x12", TextureBytes(12, 12, kTexFormatPVRTC_RGB4, false, 1),
         FuzzAccepted("12x12 format 32, 1 images, 72 bytes")},
        // ETC2 1x1 with its chain (one level, one block): the device takes it as 4x4 with three levels, and
        // its decoded copy must hold all three.
        {"etc2-1x1-mipmapped", TextureBytes(1, 1, kTexFormatETC2_RGBA1, true, 1),
         FuzzAccepted("1x1 format 46, 1 images, 8 bytes")},
    };
    // An ETC2 4x4 texture (16 bytes) stored as 12x20 with no image: the 240 bytes of a 12x20 image are not
    // there, and with no image the 16 bytes have no layout.
    Bytes noImage = TextureBytes(4, 4, kTexFormatETC2_RGBA8, false, 1);
    const size_t etc = LayoutAt(noImage, 4, 4, 16, kTexFormatETC2_RGBA8);
    PutInt(noImage, etc, 12);
    PutInt(noImage, etc + 4, 20);
    PutInt(noImage, etc + 8, 240);
    PutInt(noImage, etc + kImageCountAfterWidth, 0);
    seeds.push_back({"crafted-etc2-no-image-with-data", noImage, FuzzAccepted("12x20 format 47, 0 images, 0 bytes")});
    // The same for PVRTC 4 bits per pixel, 8x8 (32 bytes) stored as 16x16 (128 bytes).
    Bytes pvrtcNoImage = TextureBytes(8, 8, kTexFormatPVRTC_RGB4, false, 1);
    const size_t pvrtc = LayoutAt(pvrtcNoImage, 8, 8, 32, kTexFormatPVRTC_RGB4);
    PutInt(pvrtcNoImage, pvrtc, 16);
    PutInt(pvrtcNoImage, pvrtc + 4, 16);
    PutInt(pvrtcNoImage, pvrtc + kImageCountAfterWidth, 0);
    seeds.push_back(
        {"crafted-pvrtc-no-image-with-data", pvrtcNoImage, FuzzAccepted("16x16 format 32, 0 images, 0 bytes")});
    // A huge image count over one image's bytes: no layout at all.
    Bytes huge = TextureBytes(4, 4, kTexFormatRGBA32, false, 1);
    PutInt(huge, LayoutAt(huge, 4, 4, 64, kTexFormatRGBA32) + kImageCountAfterWidth, 0x7FFFFFFF);
    seeds.push_back({"crafted-image-count-2147483647", huge, FuzzAccepted("0x0 format 5, 0 images, 0 bytes")});
    // A format without a data layout (image size 0) over stored bytes.
    Bytes noLayout = TextureBytes(4, 4, kTexFormatRGBA32, false, 1);
    const size_t at = LayoutAt(noLayout, 4, 4, 64, kTexFormatRGBA32);
    PutInt(noLayout, at + 8, 0);
    PutInt(noLayout, at + 12, 38);
    seeds.push_back({"crafted-format-38-with-data", noLayout, FuzzAccepted("0x0 format 5, 0 images, 0 bytes")});
    // An RGBA32 texture stored 74 wide, 0 high, with mips, over 64 bytes: its levels would be viewed 1 row
    // high each, past the bytes; a texture of no pixels keeps none.
    Bytes noRows = TextureBytes(4, 4, kTexFormatRGBA32, false, 1);
    const size_t rows = LayoutAt(noRows, 4, 4, 64, kTexFormatRGBA32);
    PutInt(noRows, rows, 74);
    PutInt(noRows, rows + 4, 0);
    noRows[rows + 16] = 1; // the mip-map flag
    seeds.push_back({"crafted-74x0-mipmapped-with-data", noRows, FuzzAccepted("74x0 format 4, 1 images, 0 bytes")});
    return seeds;
}
