// ETC2 and EAC decoding of hand-made blocks; expected pixels worked out from the block layouts.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Textures/TextureDecompression.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
typedef std::array<int, 4> Rgba;

std::vector<uint8_t> BlockBytes(uint32_t high, uint32_t low)
{
    std::vector<uint8_t> b;
    for (uint32_t w : {high, low})
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(static_cast<uint8_t>(w >> s));
    return b;
}

// Decodes one 4 x 4 block; texels row-major.
std::vector<Rgba> Decode(TextureFormat format, const std::vector<uint8_t>& block)
{
    std::vector<uint8_t> out(64, 0xCD);
    EXPECT_TRUE(DecompressTextureData(format, 4, 4, block.data(), block.size(), 4, 4, out.data()));
    std::vector<Rgba> texels(16);
    for (int i = 0; i < 16; ++i)
        texels[i] = {out[i * 4], out[i * 4 + 1], out[i * 4 + 2], out[i * 4 + 3]};
    return texels;
}

Rgba At(const std::vector<Rgba>& t, int x, int y) { return t[y * 4 + x]; }

// Individual mode, side by side: left colour 0x888 with table 0 (2, 8), right 0x123 with table 7 (47, 183).
// Index 1 at (0,0), 2 at (2,1), 3 at (3,3).
const uint32_t kIndividualHigh = 0x8182831Cu, kIndividualLow = 0x82008001u;
} // namespace

TEST(EtcDecode, IndividualMode)
{
    const std::vector<Rgba> t = Decode(kTexFormatETC2_RGB, BlockBytes(kIndividualHigh, kIndividualLow));
    EXPECT_EQ(At(t, 0, 0), (Rgba{144, 144, 144, 255}));
    EXPECT_EQ(At(t, 1, 2), (Rgba{138, 138, 138, 255}));
    EXPECT_EQ(At(t, 2, 0), (Rgba{64, 81, 98, 255}));
    EXPECT_EQ(At(t, 2, 1), (Rgba{0, 0, 4, 255}));
    EXPECT_EQ(At(t, 3, 3), (Rgba{0, 0, 0, 255}));
}

TEST(EtcDecode, DifferentialModeFlipped)
{
    // Base (10, 20, 0) as 5 bits, deltas (-1, +3, 0); top half table 1 (5, 17), bottom table 2 (9, 29).
    // Expanded: (82, 165, 0) and (74, 189, 0). Index 3 at (1,3).
    const std::vector<Rgba> t = Decode(kTexFormatETC2_RGB, BlockBytes(0x57A3002Bu, 0x00800080u));
    EXPECT_EQ(At(t, 3, 1), (Rgba{87, 170, 5, 255}));
    EXPECT_EQ(At(t, 0, 2), (Rgba{83, 198, 9, 255}));
    EXPECT_EQ(At(t, 1, 3), (Rgba{45, 160, 0, 255}));
    // An opaque punch-through block decodes like ETC2 RGB.
    EXPECT_EQ(Decode(kTexFormatETC2_RGBA1, BlockBytes(0x57A3002Bu, 0x00800080u)), t);
}

TEST(EtcDecode, TMode)
{
    // Red overflows: colours 0xC12 and 0x456, distance index 5 (32). Indices 1, 2, 3 at (1,0), (2,0), (3,0).
    const std::vector<Rgba> t = Decode(kTexFormatETC2_RGB, BlockBytes(0x1C12456Bu, 0x11001010u));
    EXPECT_EQ(At(t, 0, 0), (Rgba{0xCC, 0x11, 0x22, 255}));
    EXPECT_EQ(At(t, 1, 0), (Rgba{0x64, 0x75, 0x86, 255}));
    EXPECT_EQ(At(t, 2, 0), (Rgba{0x44, 0x55, 0x66, 255}));
    EXPECT_EQ(At(t, 3, 0), (Rgba{0x24, 0x35, 0x46, 255}));
    EXPECT_EQ(At(t, 3, 3), (Rgba{0xCC, 0x11, 0x22, 255}));
}

TEST(EtcDecode, HMode)
{
    // Green overflows: colours 0x22E and 0x333, distance index 1, 1, (0x22E >= 0x333) = 6 (41).
    // Indices 1, 2, 3 at (0,1), (0,2), (0,3).
    const std::vector<Rgba> t = Decode(kTexFormatETC2_RGB, BlockBytes(0x11EB199Fu, 0x000C000Au));
    EXPECT_EQ(At(t, 0, 0), (Rgba{75, 75, 255, 255}));
    EXPECT_EQ(At(t, 0, 1), (Rgba{0, 0, 197, 255}));
    EXPECT_EQ(At(t, 0, 2), (Rgba{92, 92, 92, 255}));
    EXPECT_EQ(At(t, 0, 3), (Rgba{10, 10, 10, 255}));
}

TEST(EtcDecode, PlanarMode)
{
    // Blue underflows: origin red 0x20 (130), horizontal red 0x3F (255), vertical green 0x7F (255).
    const std::vector<Rgba> t = Decode(kTexFormatETC2_RGB, BlockBytes(0x4000047Fu, 0x00041FC0u));
    const int reds[4] = {130, 161, 193, 224};
    const int greens[4] = {0, 64, 128, 191};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(t, x, y), (Rgba{reds[x], greens[y], 0, 255})) << x << "," << y;
}

TEST(EtcDecode, PunchThroughTransparentBlock)
{
    // The differential block above with its opaque bit clear: index 0 takes the base colour, 2 is transparent
    // black, 1 and 3 keep their modifiers.
    const std::vector<Rgba> t = Decode(kTexFormatETC2_RGBA1, BlockBytes(0x57A30029u, 0x00900180u));
    EXPECT_EQ(At(t, 0, 0), (Rgba{82, 165, 0, 255}));
    EXPECT_EQ(At(t, 1, 0), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(At(t, 2, 0), (Rgba{99, 182, 17, 255}));
    EXPECT_EQ(At(t, 1, 3), (Rgba{45, 160, 0, 255}));
    EXPECT_EQ(At(t, 3, 3), (Rgba{74, 189, 0, 255}));
}

TEST(EtcDecode, EacAlpha)
{
    // Base 100, multiplier 2, table 0; index 7 at pixel 0 (0,0), 3 at pixel 1 (0,1), 4 at pixel 5 (1,1).
    std::vector<uint8_t> block = {0x64, 0x20, 0xEC, 0x01, 0x00, 0x00, 0x00, 0x00};
    const std::vector<uint8_t> color = BlockBytes(kIndividualHigh, kIndividualLow);
    block.insert(block.end(), color.begin(), color.end());
    const std::vector<Rgba> t = Decode(kTexFormatETC2_RGBA8, block);
    EXPECT_EQ(At(t, 0, 0), (Rgba{144, 144, 144, 128}));
    EXPECT_EQ(At(t, 0, 1)[3], 70);
    EXPECT_EQ(At(t, 1, 1)[3], 104);
    EXPECT_EQ(At(t, 3, 3), (Rgba{0, 0, 0, 94}));
}

TEST(EtcDecode, PartialBlocksWriteOnlyInsideTheDestination)
{
    std::vector<uint8_t> blocks;
    for (int i = 0; i < 4; ++i)
    {
        const std::vector<uint8_t> b = BlockBytes(kIndividualHigh, kIndividualLow);
        blocks.insert(blocks.end(), b.begin(), b.end());
    }
    std::vector<uint8_t> out(5 * 5 * 4 + 16, 0xCD);
    ASSERT_TRUE(DecompressTextureData(kTexFormatETC2_RGB, 5, 5, blocks.data(), blocks.size(), 5, 5, out.data()));
    // (4,4) is texel (0,0) of block (1,1).
    EXPECT_EQ(out[(4 * 5 + 4) * 4], 144);
    EXPECT_EQ(out[(3 * 5 + 3) * 4], 0);  // texel (3,3) of block (0,0): 0x11 - 183 clamps to 0
    EXPECT_EQ(out[(0 * 5 + 3) * 4], 64); // texel (3,0): 0x11 + 47
    for (size_t i = 100; i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xCD);
}

TEST(EtcDecode, ShortStreamsAndOtherFormatsAreRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Compressed texture data is shorter than its size", 2);
    const std::vector<uint8_t> block = BlockBytes(kIndividualHigh, kIndividualLow);
    std::vector<uint8_t> out(8 * 8 * 4, 0xCD);
    LogCapture log;
    EXPECT_FALSE(DecompressTextureData(kTexFormatETC2_RGB, 8, 4, block.data(), block.size(), 8, 4, out.data()));
    EXPECT_FALSE(DecompressTextureData(kTexFormatETC2_RGBA8, 4, 4, block.data(), block.size(), 4, 4, out.data()));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, LogCapture::FormatEntry("Compressed texture data is shorter than its size"));
    EXPECT_FALSE(DecompressTextureData(kTexFormatDXT1, 4, 4, block.data(), block.size(), 4, 4, out.data()));
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(out, std::vector<uint8_t>(8 * 8 * 4, 0xCD));
}

// ---- PVRTC ----

namespace
{
// One 8-byte block: the modulation word, then the colour word (colour A low, B high), little-endian.
void AppendPvrtcBlock(std::vector<uint8_t>& data, uint32_t modulation, uint32_t colorA, uint32_t colorB)
{
    const uint32_t colorWord = colorB << 16 | colorA;
    for (uint32_t w : {modulation, colorWord})
        for (int s = 0; s < 32; s += 8)
            data.push_back(static_cast<uint8_t>(w >> s));
}

std::vector<Rgba> DecodeImage(TextureFormat format, int width, int height, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> out(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(DecompressTextureData(format, width, height, data.data(), data.size(), width, height, out.data()));
    std::vector<Rgba> pixels(size_t(width) * height);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {out[i * 4], out[i * 4 + 1], out[i * 4 + 2], out[i * 4 + 3]};
    return pixels;
}

// Opaque colour A: R 31, G 0, B 20 (widened to 21; bit 0 is the mode flag) -> (255, 0, 173, 255) once
// interpolated from four equal blocks. Opaque colour B: R 0, G 31, B 31 -> (0, 255, 255, 255).
const uint32_t kOpaqueRedA = 0x8000 | 31 << 10 | 20;
const uint32_t kOpaqueCyanB = 0x8000 | 31 << 5 | 31;
const Rgba kRedA{255, 0, 173, 255}, kCyanB{0, 255, 255, 255};
// (8A + (B - A) w) >> 3 per channel for w = 3, 4, 5.
const Rgba kWeight3{159, 95, 203, 255}, kWeight4{127, 127, 214, 255}, kWeight5{95, 159, 224, 255};
} // namespace

TEST(PvrtcDecompressionTest, FourBitModulationWeightsTheTwoColours)
{
    // A 4 x 4 image still has 2 x 2 blocks; all alike, each pixel's value is its column (0xE4 per row).
    for (TextureFormat format : {kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGBA4})
    {
        std::vector<uint8_t> data;
        for (int i = 0; i < 4; ++i)
            AppendPvrtcBlock(data, 0xE4E4E4E4u, kOpaqueRedA, kOpaqueCyanB);
        const std::vector<Rgba> pixels = DecodeImage(format, 4, 4, data);
        for (int y = 0; y < 4; ++y)
        {
            EXPECT_EQ(pixels[y * 4 + 0], kRedA);
            EXPECT_EQ(pixels[y * 4 + 1], kWeight3);
            EXPECT_EQ(pixels[y * 4 + 2], kWeight5);
            EXPECT_EQ(pixels[y * 4 + 3], kCyanB);
        }
    }
}

TEST(PvrtcDecompressionTest, ModeFlagSelectsPunchThroughForValueTwo)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i)
        AppendPvrtcBlock(data, 0xE4E4E4E4u, kOpaqueRedA | 1, kOpaqueCyanB);
    const std::vector<Rgba> pixels = DecodeImage(kTexFormatPVRTC_RGBA4, 4, 4, data);
    EXPECT_EQ(pixels[0], kRedA);
    EXPECT_EQ(pixels[1], kWeight4);
    const Rgba clear{127, 127, 214, 0};
    EXPECT_EQ(pixels[2], clear);
    EXPECT_EQ(pixels[3], kCyanB);
}

TEST(PvrtcDecompressionTest, ColoursAreInterpolatedBetweenBlocksAndWrapAround)
{
    // 8 x 8, 4 bpp: blocks at twiddled indices 0 (0,0), 1 (0,1), 2 (1,0), 3 (1,1). Modulation 0: colour A only.
    // Block (0,0): translucent A = alpha 5, R 12, G 3, B 6 -> 5-bit R 25, G 6, B 27, alpha 10.
    // Block (1,0): opaque A = R 10, G 20, B 0.
    const uint32_t translucent = 5 << 12 | 12 << 8 | 3 << 4 | 6 << 1;
    const uint32_t opaque = 0x8000 | 10 << 10 | 20 << 5;
    std::vector<uint8_t> data;
    AppendPvrtcBlock(data, 0, translucent, 0);
    AppendPvrtcBlock(data, 0, translucent, 0);
    AppendPvrtcBlock(data, 0, opaque, 0);
    AppendPvrtcBlock(data, 0, opaque, 0);
    const std::vector<Rgba> pixels = DecodeImage(kTexFormatPVRTC_RGB4, 8, 8, data);
    // (2, 2) lies on block (0,0)'s centre: 16P, halved, widened.
    const Rgba centre{206, 49, 222, 170};
    EXPECT_EQ(pixels[2 * 8 + 2], centre);
    // (4, 2) is half way to block (1,0): 8P + 8Q.
    const Rgba between{144, 107, 111, 212};
    EXPECT_EQ(pixels[2 * 8 + 4], between);
    // (0, 2) is half way from block (1,0) round the left edge to block (0,0).
    EXPECT_EQ(pixels[2 * 8 + 0], between);
    // (6, 2) lies on block (1,0)'s centre.
    const Rgba opaqueCentre{82, 165, 0, 255};
    EXPECT_EQ(pixels[2 * 8 + 6], opaqueCentre);
}

TEST(PvrtcDecompressionTest, TwoBitBlocksAreReadInTwiddledOrder)
{
    // 16 x 8, 2 bpp: 2 x 2 blocks of 8 x 4 pixels. Colours alike everywhere; one modulation bit per pixel.
    const uint32_t modulations[4] = {0,            // index 0: block (0,0)
                                     0xFFFFFFFFu,  // index 1: block (0,1), all B
                                     0x000000FFu,  // index 2: block (1,0), its first row B
                                     0x80000000u}; // index 3: block (1,1), its last pixel B
    for (TextureFormat format : {kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA2})
    {
        std::vector<uint8_t> data;
        for (uint32_t modulation : modulations)
            AppendPvrtcBlock(data, modulation, kOpaqueRedA, kOpaqueCyanB);
        const std::vector<Rgba> pixels = DecodeImage(format, 16, 8, data);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
            {
                const bool b = (y >= 4 && x < 8) || (y == 0 && x >= 8) || (x == 15 && y == 7);
                EXPECT_EQ(pixels[y * 16 + x], b ? kCyanB : kRedA) << x << ", " << y;
            }
    }
}

TEST(PvrtcDecompressionTest, TwoBitModeOneAveragesTheUnstoredPixelsFromTheirNeighbours)
{
    // Every block in mode 1: the even pixels of rows 0 and 2 hold 3 (weight 8), those of rows 1 and 3 hold 0.
    // Each odd pixel has two neighbours of weight 8 and two of weight 0 (across block edges and round the
    // image): (8 + 8 + 0 + 0 + 2) / 4 = 4.
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i)
        AppendPvrtcBlock(data, 0x00FF00FFu, kOpaqueRedA | 1, kOpaqueCyanB);
    const std::vector<Rgba> pixels = DecodeImage(kTexFormatPVRTC_RGBA2, 16, 8, data);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const Rgba expected = (x + y) % 2 != 0 ? kWeight4 : (y % 2 == 0 ? kCyanB : kRedA);
            EXPECT_EQ(pixels[y * 16 + x], expected) << x << ", " << y;
        }
}

TEST(PvrtcDecompressionTest, ShortStreamsAndOddSizesAreRefused)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i)
        AppendPvrtcBlock(data, 0, kOpaqueRedA, kOpaqueCyanB);
    std::vector<uint8_t> out(16 * 4 * 4, 0xCD);
    {
        LogCapture log;
        EXPECT_FALSE(DecompressTextureData(kTexFormatPVRTC_RGB4, 4, 4, data.data(), 31, 4, 4, out.data()));
        EXPECT_EQ(log.Count("Compressed texture data is shorter than its size"), 1);
        // 16 x 4 at 2 bpp needs 2 x 2 blocks too; 8 x 16 at 4 bpp needs 2 x 4.
        EXPECT_FALSE(DecompressTextureData(kTexFormatPVRTC_RGBA4, 8, 16, data.data(), data.size(), 8, 16, out.data()));
        EXPECT_EQ(log.Count("Compressed texture data is shorter than its size"), 2);
        EXPECT_FALSE(DecompressTextureData(kTexFormatPVRTC_RGB4, 6, 4, data.data(), data.size(), 6, 4, out.data()));
        EXPECT_EQ(log.Count("PVRTC texture size is not a power of two"), 1);
    }
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xCD));
    EXPECT_TRUE(DecompressTextureData(kTexFormatPVRTC_RGB4, 4, 0, data.data(), data.size(), 4, 4, out.data()));
    EXPECT_EQ(out, std::vector<uint8_t>(out.size(), 0xCD));
}

TEST(PvrtcDecompressionTest, PixelsOutsideTheDestinationAreNotWritten)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < 4; ++i)
        AppendPvrtcBlock(data, 0xFFFFFFFFu, kOpaqueRedA, kOpaqueCyanB);
    // A 2-pixel-wide destination of 3 rows: only 2 x 3 pixels of the 4 x 4 image, in rows of 2.
    std::vector<uint8_t> out(2 * 3 * 4 + 4, 0xCD);
    EXPECT_TRUE(DecompressTextureData(kTexFormatPVRTC_RGB4, 4, 4, data.data(), data.size(), 2, 3, out.data()));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ((Rgba{out[i * 4], out[i * 4 + 1], out[i * 4 + 2], out[i * 4 + 3]}), kCyanB);
    EXPECT_EQ(out[24], 0xCD);
}
