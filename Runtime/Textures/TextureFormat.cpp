// Texture format facts.
//
// Rules kept: `CalculateImageSize` sizes ETC and EAC images by whole 4x4 blocks (a 13x13 `ETC2_RGB` is 128 bytes);
// `PadCompressedBlocks` copies at most the destination's row and row count, by each format's block
// (`GetCompressedBlock`), reading and writing each side only within its image size; image sizes are worked out in 64
// bits (`CalculateImageSize64` ...), the 32-bit forms holding a larger size as `UINT32_MAX`.
#include "Runtime/Textures/TextureFormat.h"

#include <algorithm>
#include <cstring>

namespace
{
// Bytes per pixel of the uncompressed formats, by id; 0 for compressed ids and non-formats.
const int32_t kBytesPerPixel[kTexFormatCount] = {
    0, 1, 2, 3, 4, 4, 16, 2, 3, 2, // 0-9
    0, 0, 0, 2, 4, 0, 0,  8, 0, 0, // 10-19
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 20-29
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 30-39
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 40-49
    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, // 50-59
};

bool InRange(TextureFormat f, int lo, int hi) { return f >= lo && f <= hi; }

bool IsFourByFourBlockFormat(TextureFormat f)
{
    return InRange(f, kTexFormatDXT1, kTexFormatDXT5) || InRange(f, kTexFormatETC1_RGB4, kTexFormatATC_RGBA8) ||
           InRange(f, kTexFormatEAC_R, kTexFormatETC2_RGBA8);
}

int32_t AstcBlockSize(TextureFormat f)
{
    static const int32_t kSizes[6] = {4, 5, 6, 8, 10, 12};
    return kSizes[(f - kTexFormatASTC_A_4x4) % 6];
}

int HighestBit(uint32_t v)
{
    int bit = -1;
    while (v != 0)
    {
        v >>= 1;
        ++bit;
    }
    return bit;
}

// log2 of the value rounded up to a power of two (values below 2 give 0).
int CeilLog2(int32_t v)
{
    if (v <= 1)
        return 0;
    const int high = HighestBit(uint32_t(v));
    return (uint32_t(v) & (uint32_t(v) - 1)) == 0 ? high : high + 1;
}
} // namespace

bool IsValidTextureFormat(TextureFormat f)
{
    return InRange(f, 1, 14) || f == kTexFormatRGBAHalf || InRange(f, 30, 36) || InRange(f, 38, 47) ||
           InRange(f, 48, 59);
}

bool IsCompressedTextureFormat(TextureFormat f)
{
    return InRange(f, 10, 12) || InRange(f, 30, 36) || InRange(f, 38, 47) || InRange(f, 48, 59);
}

int32_t GetBytesPerPixel(TextureFormat f) { return f >= 0 && f < kTexFormatCount ? kBytesPerPixel[f] : 0; }

int32_t GetRowBytesFromWidthAndFormat(int32_t width, TextureFormat f) { return width * GetBytesPerPixel(f); }

int32_t GetTextureSizeMultiple(TextureFormat f) { return IsFourByFourBlockFormat(f) ? 4 : 1; }

int32_t GetMinimumCompressedSize(TextureFormat f)
{
    if (InRange(f, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2))
        return 16;
    if (InRange(f, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4))
        return 8;
    return IsFourByFourBlockFormat(f) ? 4 : 1;
}

bool IsDepthRTFormat(int32_t rtFormat) { return rtFormat == 1 || rtFormat == 3; }

bool IsHalfOrDepthRTFormat(int32_t rtFormat)
{
    return rtFormat == 2 || rtFormat == 13 || rtFormat == 15 || IsDepthRTFormat(rtFormat);
}

namespace
{
// Sizes in 64 bits: a 9216x8192 float texture padded to a power of two takes 4 GiB, past 32 bits.
uint64_t ImageSize64(int64_t w, int64_t h, TextureFormat f)
{
    w = std::max<int64_t>(w, 0);
    h = std::max<int64_t>(h, 0);
    switch (f)
    {
    case kTexFormatDXT3:
    case kTexFormatDXT5:
    case kTexFormatATC_RGBA8:
        return uint64_t(((w + 3) / 4) * ((h + 3) / 4) * 16);
    case kTexFormatDXT1:
    case kTexFormatATC_RGB4:
        return uint64_t(((w + 3) / 4) * ((h + 3) / 4) * 8);
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return uint64_t((std::max<int64_t>(h, 8) * (w < 16 ? 32 : 2 * w) + 7) / 8);
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return uint64_t((std::max<int64_t>(h, 8) * (w < 8 ? 32 : 4 * w) + 7) / 8);
    // ETC and EAC data is whole 4x4 blocks, as the block copies and the device read it: a side that is
    // no multiple of 4 still takes its last block whole.
    case kTexFormatETC1_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return uint64_t(((w + 3) / 4) * ((h + 3) / 4) * 8);
    case kTexFormatEAC_RG:
    case kTexFormatEAC_RG_SIGNED:
    case kTexFormatETC2_RGBA8:
        return uint64_t(((w + 3) / 4) * ((h + 3) / 4) * 16);
    case 38:
    case 39:
    case 40:
        return 0;
    default:
        break;
    }
    if (InRange(f, kTexFormatASTC_A_4x4, kTexFormatASTC_B_12x12))
    {
        const int64_t n = AstcBlockSize(f);
        return uint64_t(((w + n - 1) / n) * ((h + n - 1) / n) * 16);
    }
    return uint64_t(h * (w * GetBytesPerPixel(f)));
}

uint32_t Saturate32(uint64_t v) { return v > UINT32_MAX ? UINT32_MAX : uint32_t(v); }
} // namespace

uint32_t CalculateImageSize(int32_t w, int32_t h, TextureFormat f) { return Saturate32(ImageSize64(w, h, f)); }

uint64_t CalculateImageSize64(int32_t w, int32_t h, TextureFormat f) { return ImageSize64(w, h, f); }

uint32_t CalculateImageSizeForMetal(int32_t w, int32_t h, TextureFormat f)
{
    if (f == kTexFormatRGB24 || f == kTexFormatBGR24)
        f = kTexFormatARGB32;
    return CalculateImageSize(w, h, f);
}

uint64_t CalculateMipMapOffset64(int32_t w, int32_t h, TextureFormat f, int32_t level)
{
    if (w <= 0 || h <= 0 || level <= 0)
        return 0;
    level = std::min(level, 32);
    uint64_t offset = 0;
    for (int32_t i = 0; i < level; ++i)
        offset += ImageSize64(std::max(1, w >> i), std::max(1, h >> i), f);
    return offset;
}

uint32_t CalculateMipMapOffset(int32_t w, int32_t h, TextureFormat f, int32_t level)
{
    return Saturate32(CalculateMipMapOffset64(w, h, f, level));
}

uint32_t CalculateImageMipMapSize(int32_t w, int32_t h, TextureFormat f)
{
    return CalculateMipMapOffset(w, h, f, CalculateMipMapCount3D(w, h, 1));
}

uint64_t CalculateImageMipMapSize64(int32_t w, int32_t h, TextureFormat f)
{
    return CalculateMipMapOffset64(w, h, f, CalculateMipMapCount3D(w, h, 1));
}

int32_t CalculateMipMapCount3D(int32_t w, int32_t h, int32_t d)
{
    const int32_t largest = std::max(w, std::max(h, d));
    return largest <= 0 ? 1 : 1 + HighestBit(uint32_t(largest));
}

int32_t CalculateBestMipLevel(int32_t sw, int32_t sh, int32_t dw, int32_t dh)
{
    const int level = std::max(CeilLog2(sw) - CeilLog2(dw), CeilLog2(sh) - CeilLog2(dh));
    return std::max(level, 0);
}

CompressedBlock GetCompressedBlock(TextureFormat f)
{
    if (f == kTexFormatDXT1 || f == kTexFormatETC1_RGB4 || f == kTexFormatATC_RGB4 || f == kTexFormatEAC_R ||
        f == kTexFormatEAC_R_SIGNED || f == kTexFormatETC2_RGB || f == kTexFormatETC2_RGBA1)
        return {4, 4, 8};
    if (IsFourByFourBlockFormat(f))
        return {4, 4, 16};
    if (InRange(f, kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2))
        return {8, 4, 8};
    if (InRange(f, kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4))
        return {4, 4, 8};
    if (InRange(f, kTexFormatASTC_A_4x4, kTexFormatASTC_B_12x12))
        return {AstcBlockSize(f), AstcBlockSize(f), 16};
    return {1, 1, 0};
}

void PadCompressedBlocks(TextureFormat f, const uint8_t* src, int32_t srcWidth, int32_t srcHeight, uint8_t* dst,
                         int32_t dstWidth, int32_t dstHeight, bool zeroFill)
{
    const CompressedBlock block = GetCompressedBlock(f);
    // Each side holds its image size's bytes and no more (PVRTC's smallest levels are larger than their
    // blocks, its odd sizes smaller): rows are copied while both sides hold them whole.
    const uint64_t srcTotal = ImageSize64(srcWidth, srcHeight, f);
    const uint64_t dstTotal = ImageSize64(dstWidth, dstHeight, f);
    if (block.bytes == 0 || dstTotal == 0 || dst == nullptr)
        return;
    const uint64_t srcRow = uint64_t((std::max(srcWidth, 0) + block.width - 1) / block.width) * block.bytes;
    const uint64_t dstRow = uint64_t((std::max(dstWidth, 0) + block.width - 1) / block.width) * block.bytes;
    const uint64_t srcRows = srcRow == 0 ? 0 : std::min<uint64_t>((std::max(srcHeight, 0) + block.height - 1) / block.height, srcTotal / srcRow);
    const uint64_t dstRows = dstRow == 0 ? 0 : std::min<uint64_t>((std::max(dstHeight, 0) + block.height - 1) / block.height, dstTotal / dstRow);
    // A source wider or taller than the destination is cut to it instead of written past its end.
    const uint64_t copyRow = std::min(srcRow, dstRow);
    const uint64_t copyRows = src == nullptr ? 0 : std::min(srcRows, dstRows);
    for (uint64_t row = 0; row < copyRows; ++row)
    {
        std::memcpy(dst + row * dstRow, src + row * srcRow, size_t(copyRow));
        if (zeroFill)
            std::memset(dst + row * dstRow + copyRow, 0, size_t(dstRow - copyRow));
    }
    if (zeroFill && dstTotal > copyRows * dstRow)
        std::memset(dst + copyRows * dstRow, 0, size_t(dstTotal - copyRows * dstRow));
}

const uint8_t* ExpandDXT1ToOpaqueDXT5(const uint8_t* src, int32_t width, int32_t height, uint8_t* dst, int32_t dstWidth)
{
    const int blocksX = (width + 3) / 4;
    const int blocksY = (height + 3) / 4;
    const size_t dstRow = size_t((dstWidth + 3) / 4) * 16;
    for (int y = 0; y < blocksY; ++y)
    {
        uint8_t* out = dst + y * dstRow;
        for (int x = 0; x < blocksX; ++x)
        {
            std::memset(out, 0xFF, 8);
            std::memcpy(out + 8, src, 8);
            out += 16;
            src += 8;
        }
    }
    return src;
}
