// Texture format ids and the facts every texture and image routine reads from them: validity, compression,
// bytes per pixel, block alignment, image and mip chain sizes, mip level counts. Pure functions, any thread.
#pragma once

#include <cstdint>

typedef int32_t TextureFormat;

enum TextureFormatId : TextureFormat
{
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGBAFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatBGR24 = 8,
    kTexFormatR16 = 9,
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatRGBA4444 = 13,
    kTexFormatBGRA32 = 14,
    kTexFormatRGBAHalf = 17,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC1_RGB4 = 34,
    kTexFormatATC_RGB4 = 35,
    kTexFormatATC_RGBA8 = 36,
    kTexFormatEAC_R = 41,
    kTexFormatEAC_R_SIGNED = 42,
    kTexFormatEAC_RG = 43,
    kTexFormatEAC_RG_SIGNED = 44,
    kTexFormatETC2_RGB = 45,
    kTexFormatETC2_RGBA1 = 46,
    kTexFormatETC2_RGBA8 = 47,
    kTexFormatASTC_A_4x4 = 48,
    kTexFormatASTC_A_12x12 = 53,
    kTexFormatASTC_B_4x4 = 54,
    kTexFormatASTC_B_12x12 = 59,
    kTexFormatCount = 60, // the per-format tables have this many entries (ids 0-59)
    kTexFormatDefault = kTexFormatARGB32,
};

bool IsValidTextureFormat(TextureFormat format);
bool IsCompressedTextureFormat(TextureFormat format);
// 0 for compressed formats and non-formats.
int32_t GetBytesPerPixel(TextureFormat format);
int32_t GetRowBytesFromWidthAndFormat(int32_t width, TextureFormat format);
// Width and height must be multiples of it for data to go to the device unchanged.
int32_t GetTextureSizeMultiple(TextureFormat format);
// The smallest width and height a compressed mip level is decoded at.
int32_t GetMinimumCompressedSize(TextureFormat format);
// Bytes after the pixels of every buffer an image owns.
inline int32_t GetImagePaddingBytes() { return 16; }
// Render texture formats (not texture formats): depth 1 and 3; half or depth 2, 13, 15 and 1, 3.
bool IsDepthRTFormat(int32_t renderTextureFormat);
bool IsHalfOrDepthRTFormat(int32_t renderTextureFormat);

// At most UINT32_MAX (a larger size is held as that); the 64-bit forms give the whole size.
uint32_t CalculateImageSize(int32_t width, int32_t height, TextureFormat format);
uint64_t CalculateImageSize64(int32_t width, int32_t height, TextureFormat format);
// 24-bit formats are stored as 32-bit by the Metal back end.
uint32_t CalculateImageSizeForMetal(int32_t width, int32_t height, TextureFormat format);
// Byte offset of a mip level inside a chain.
uint32_t CalculateMipMapOffset(int32_t width, int32_t height, TextureFormat format, int32_t level);
uint32_t CalculateImageMipMapSize(int32_t width, int32_t height, TextureFormat format);
uint64_t CalculateMipMapOffset64(int32_t width, int32_t height, TextureFormat format, int32_t level);
uint64_t CalculateImageMipMapSize64(int32_t width, int32_t height, TextureFormat format);
// 1 + the index of the highest set bit of the largest size.
int32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth);
// The highest level still at least as large as the target in both directions.
int32_t CalculateBestMipLevel(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight);

// The block a compressed format's data is made of (texels across and down, bytes); bytes 0 for others.
struct CompressedBlock
{
    int32_t width;
    int32_t height;
    int32_t bytes;
};
CompressedBlock GetCompressedBlock(TextureFormat format);
// Copies the source's block rows (by the format's block) into wider (and taller) destination rows, each side
// read or written within its image size; zeroFill clears the rest of the destination's image size.
void PadCompressedBlocks(TextureFormat format, const uint8_t* src, int32_t srcWidth, int32_t srcHeight, uint8_t* dst,
                         int32_t dstWidth, int32_t dstHeight, bool zeroFill);
// Writes each DXT1 block as a DXT5 block behind an opaque alpha block; returns the source after its blocks.
const uint8_t* ExpandDXT1ToOpaqueDXT5(const uint8_t* src, int32_t width, int32_t height, uint8_t* dst,
                                      int32_t dstWidth);
