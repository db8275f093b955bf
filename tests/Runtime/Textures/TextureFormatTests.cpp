// Texture format facts against hand-computed values.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Textures/TextureFormat.h"

TEST(TextureFormat, ImageSizesByTable)
{
    struct Case
    {
        int w, h;
        TextureFormat format;
        uint32_t size;
    } cases[] = {
        {1, 1, kTexFormatDXT1, 8},
        {5, 5, kTexFormatDXT5, 64},
        {1, 1, kTexFormatPVRTC_RGB2, 32},
        {8, 8, kTexFormatPVRTC_RGBA4, 32},
        {1, 1, kTexFormatETC1_RGB4, 8},
        {1, 1, kTexFormatEAC_RG, 16},
        {5, 5, 49 /* ASTC_A_5x5 */, 16},
        {6, 5, 55 /* ASTC_B_5x5 */, 32},
        {3, 3, kTexFormatRGB24, 27},
        {4, 4, 39, 0},
        {16, 8, kTexFormatPVRTC_RGB2, 32},
        {32, 8, kTexFormatPVRTC_RGB2, 64},
        {8, 4, kTexFormatDXT3, 32},
        {2, 2, kTexFormatRGBAFloat, 64},
        {2, 2, kTexFormatRGBAHalf, 32},
        {12, 12, kTexFormatASTC_A_12x12, 16},
        {13, 1, kTexFormatASTC_B_12x12, 32},
        {4, 4, 0, 0},
        {4, 4, 16, 0},
        {4, 4, 60, 0},
        {7, 3, kTexFormatATC_RGB4, 16},
        // ETC and EAC sides that are no multiple of 4 take whole blocks: 13x13 is 4x4 blocks.
        {13, 13, kTexFormatETC2_RGB, 128},
        {13, 13, kTexFormatETC2_RGBA8, 256},
        {5, 3, kTexFormatEAC_R, 16},
        {2, 7, kTexFormatEAC_RG_SIGNED, 32},
        {6, 6, kTexFormatETC1_RGB4, 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.w, c.h, c.format), c.size) << c.format << " " << c.w << "x" << c.h;
    EXPECT_EQ(CalculateImageSizeForMetal(2, 2, kTexFormatRGB24), 16u);
    EXPECT_EQ(CalculateImageSizeForMetal(2, 2, kTexFormatBGR24), 16u);
}

TEST(TextureFormat, FormatPredicatesByTable)
{
    struct Case
    {
        TextureFormat format;
        bool valid, compressed;
        int bpp, multiple, minimum;
    } cases[] = {
        {0, false, false, 0, 1, 1},  {1, true, false, 1, 1, 1},   {5, true, false, 4, 1, 1},
        {6, true, false, 16, 1, 1},  {9, true, false, 2, 1, 1},   {10, true, true, 0, 4, 4},
        {14, true, false, 4, 1, 1},  {15, false, false, 0, 1, 1}, {17, true, false, 8, 1, 1},
        {18, false, false, 0, 1, 1}, {30, true, true, 0, 1, 16},  {33, true, true, 0, 1, 8},
        {36, true, true, 0, 4, 4},   {37, false, false, 0, 1, 1}, {38, true, true, 0, 1, 1},
        {47, true, true, 0, 4, 4},   {48, true, true, 0, 1, 1},   {59, true, true, 0, 1, 1},
        {60, false, false, 0, 1, 1}, {-3, false, false, 0, 1, 1},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(IsValidTextureFormat(c.format), c.valid) << c.format;
        EXPECT_EQ(IsCompressedTextureFormat(c.format), c.compressed) << c.format;
        EXPECT_EQ(GetBytesPerPixel(c.format), c.bpp) << c.format;
        EXPECT_EQ(GetTextureSizeMultiple(c.format), c.multiple) << c.format;
        EXPECT_EQ(GetMinimumCompressedSize(c.format), c.minimum) << c.format;
    }
    EXPECT_EQ(GetRowBytesFromWidthAndFormat(10, kTexFormatRGB24), 30);
    EXPECT_EQ(GetRowBytesFromWidthAndFormat(10, kTexFormatDXT1), 0);
    EXPECT_EQ(GetImagePaddingBytes(), 16);
    EXPECT_TRUE(IsDepthRTFormat(3));
    EXPECT_FALSE(IsDepthRTFormat(2));
    EXPECT_TRUE(IsHalfOrDepthRTFormat(15));
    EXPECT_FALSE(IsHalfOrDepthRTFormat(14));
}

TEST(TextureFormat, MipChains)
{
    // 256x128 ARGB32: 131072 + 32768 + 8192 + 2048 + 512 + 128 + 32 + 8 (2x1) + 4 (1x1).
    EXPECT_EQ(CalculateImageMipMapSize(256, 128, kTexFormatARGB32), 174764u);
    EXPECT_EQ(CalculateMipMapOffset(256, 128, kTexFormatARGB32, 2), 163840u);
    EXPECT_EQ(CalculateMipMapOffset(256, 128, kTexFormatARGB32, 0), 0u);
    EXPECT_EQ(CalculateMipMapOffset(0, 128, kTexFormatARGB32, 3), 0u);
    // DXT1 8x8: 32 + 8 + 8 + 8 (levels below 4x4 still take a whole block).
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatDXT1), 56u);
    EXPECT_EQ(CalculateMipMapCount3D(1, 1, 1), 1);
    EXPECT_EQ(CalculateMipMapCount3D(1024, 4, 1), 11);
    EXPECT_EQ(CalculateMipMapCount3D(4, 4, 64), 7);
    EXPECT_EQ(CalculateMipMapCount3D(100, 1, 1), 7);
    EXPECT_EQ(CalculateMipMapCount3D(256, 1, 1), 9);
}

TEST(TextureFormat, BestMipLevel)
{
    EXPECT_EQ(CalculateBestMipLevel(256, 256, 100, 100), 1);
    EXPECT_EQ(CalculateBestMipLevel(256, 256, 512, 512), 0);
    EXPECT_EQ(CalculateBestMipLevel(256, 64, 32, 32), 3);
    EXPECT_EQ(CalculateBestMipLevel(256, 256, 256, 256), 0);
}

TEST(TextureFormat, PaddedBlocksAndExpandedDXT1)
{
    // DXT1 4x8 source (one block wide, two high) into 8x12: rows of two blocks, three block rows.
    std::vector<uint8_t> src(16);
    for (int i = 0; i < 16; ++i)
        src[size_t(i)] = uint8_t(i + 1);
    std::vector<uint8_t> dst(48, 0xAA);
    PadCompressedBlocks(kTexFormatDXT1, src.data(), 4, 8, dst.data(), 8, 12, true);
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[7], 8);
    EXPECT_EQ(dst[8], 0); // zeroed rest of the row
    EXPECT_EQ(dst[16], 9);
    EXPECT_EQ(dst[32], 0); // zeroed block row below
    EXPECT_EQ(dst[47], 0);

    std::vector<uint8_t> expanded(32, 0);
    const uint8_t* end = ExpandDXT1ToOpaqueDXT5(src.data(), 8, 4, expanded.data(), 8);
    EXPECT_EQ(end, src.data() + 16);
    EXPECT_EQ(expanded[0], 0xFF);
    EXPECT_EQ(expanded[7], 0xFF);
    EXPECT_EQ(expanded[8], 1);
    EXPECT_EQ(expanded[16], 0xFF);
    EXPECT_EQ(expanded[24], 9);
}

TEST(TextureFormat, PaddingNeverWritesPastTheDestination)
{
    // A source wider than the destination is cut to the destination's rows.
    std::vector<uint8_t> src(32, 7);
    std::vector<uint8_t> dst(9, 0xAA);
    PadCompressedBlocks(kTexFormatDXT1, src.data(), 16, 4, dst.data(), 4, 4, true);
    EXPECT_EQ(dst[7], 7);
    EXPECT_EQ(dst[8], 0xAA);
}

TEST(TextureFormat, PaddingFillsExactlyTheImageSizeOfEveryBlockFormat)
{
    // A destination buffer sized by the image size must hold what the block copy writes into it, and
    // a source of that size must hold what it reads: here each image is copied onto itself in size.
    const TextureFormat formats[] = {
        kTexFormatDXT1,      kTexFormatDXT3,       kTexFormatDXT5,         kTexFormatETC1_RGB4, kTexFormatATC_RGB4,
        kTexFormatATC_RGBA8, kTexFormatEAC_R,      kTexFormatEAC_R_SIGNED, kTexFormatEAC_RG,    kTexFormatEAC_RG_SIGNED,
        kTexFormatETC2_RGB,  kTexFormatETC2_RGBA1, kTexFormatETC2_RGBA8};
    const int sizes[][2] = {{13, 13}, {5, 3}, {1, 9}, {8, 8}, {7, 1}};
    constexpr size_t kGuard = 64;
    for (TextureFormat format : formats)
        for (const auto& size : sizes)
        {
            SCOPED_TRACE(testing::Message() << format << " " << size[0] << "x" << size[1]);
            const size_t bytes = CalculateImageSize(size[0], size[1], format);
            std::vector<uint8_t> src(bytes + kGuard, 0x11);
            std::vector<uint8_t> dst(bytes + kGuard, 0xAA);
            PadCompressedBlocks(format, src.data(), size[0], size[1], dst.data(), size[0], size[1], true);
            EXPECT_EQ(std::count(dst.begin(), dst.begin() + bytes, 0x11), static_cast<ptrdiff_t>(bytes));
            EXPECT_EQ(std::count(dst.begin() + bytes, dst.end(), 0xAA), static_cast<ptrdiff_t>(kGuard));
        }
}

TEST(TextureFormat, SizesPastThirtyTwoBitsAreWholeIn64BitsAndHeldAtTheLimitIn32)
{
    // A float texture padded to 16384 x 16384: 16 bytes a texel, 2^32 bytes.
    EXPECT_EQ(CalculateImageSize64(16384, 16384, kTexFormatRGBAFloat), uint64_t(1) << 32);
    EXPECT_EQ(CalculateImageSize(16384, 16384, kTexFormatRGBAFloat), UINT32_MAX);
    // 16384 x 8192 with its chain: 2^31 at level 0, a quarter of the one before down to 2 x 1 (32 bytes),
    // then 16 bytes for 1 x 1: (2^33 - 32) / 3 + 16.
    EXPECT_EQ(CalculateImageMipMapSize64(16384, 8192, kTexFormatRGBAFloat), uint64_t(2863311536));
    EXPECT_EQ(CalculateImageMipMapSize(16384, 8192, kTexFormatRGBAFloat), uint32_t(2863311536));
}

TEST(TextureFormat, BlocksOfEachFormat)
{
    struct Case
    {
        TextureFormat format;
        int32_t width, height, bytes;
    };
    const Case cases[] = {{kTexFormatDXT1, 4, 4, 8},         {kTexFormatDXT5, 4, 4, 16},
                          {kTexFormatETC2_RGBA8, 4, 4, 16},  {kTexFormatPVRTC_RGB2, 8, 4, 8},
                          {kTexFormatPVRTC_RGBA4, 4, 4, 8},  {kTexFormatASTC_A_4x4, 4, 4, 16},
                          {kTexFormatASTC_A_12x12, 12, 12, 16}, {kTexFormatASTC_B_12x12, 12, 12, 16},
                          {kTexFormatRGBA32, 1, 1, 0},       {38, 1, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        const CompressedBlock block = GetCompressedBlock(c.format);
        EXPECT_EQ(block.width, c.width);
        EXPECT_EQ(block.height, c.height);
        EXPECT_EQ(block.bytes, c.bytes);
    }
}

TEST(TextureFormat, PaddingToAPowerOfTwoReadsOnlyTheSourceAndWritesOnlyTheDestination)
{
    // Each source in a buffer of exactly its image size followed by guard bytes the copy must not read
    // (0x99 never reaches the destination), into a destination of its image size followed by guard bytes
    // it must not write.
    struct Case
    {
        TextureFormat format;
        int32_t sw, sh, dw, dh;
        size_t copied; // source bytes that land in the destination, by hand
    };
    const Case cases[] = {
        // One 12x12 block of 16 bytes into 2 x 2 blocks.
        {kTexFormatASTC_A_12x12, 12, 12, 16, 16, 16},
        // 2 bpp 14x10: 40 bytes, two rows of two 8x4 blocks (32 bytes) fit whole; 16x16 holds 64 bytes.
        {kTexFormatPVRTC_RGB2, 14, 10, 16, 16, 32},
        // The 1x1 level of the same chain takes 32 bytes; its one 8x4 block (8 bytes) goes into 2x2.
        {kTexFormatPVRTC_RGB2, 1, 1, 2, 2, 8},
        // 4 bpp 12x12: 72 bytes in rows of three 4x4 blocks (24 bytes), three rows; 16x16 holds 128.
        {kTexFormatPVRTC_RGB4, 12, 12, 16, 16, 72},
        {kTexFormatDXT5, 12, 12, 16, 16, 144},
    };
    constexpr size_t kGuard = 64;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.sw << "x" << c.sh);
        const size_t srcBytes = CalculateImageSize(c.sw, c.sh, c.format);
        const size_t dstBytes = CalculateImageSize(c.dw, c.dh, c.format);
        std::vector<uint8_t> src(srcBytes + kGuard, 0x99);
        std::fill(src.begin(), src.begin() + long(srcBytes), 0x11);
        std::vector<uint8_t> dst(dstBytes + kGuard, 0xAA);
        PadCompressedBlocks(c.format, src.data(), c.sw, c.sh, dst.data(), c.dw, c.dh, true);
        EXPECT_EQ(std::count(dst.begin(), dst.end(), 0x99), 0);
        EXPECT_EQ(size_t(std::count(dst.begin(), dst.begin() + long(dstBytes), 0x11)), c.copied);
        EXPECT_EQ(size_t(std::count(dst.begin(), dst.begin() + long(dstBytes), 0x00)), dstBytes - c.copied);
        EXPECT_EQ(size_t(std::count(dst.begin() + long(dstBytes), dst.end(), 0xAA)), kGuard);
    }
}
