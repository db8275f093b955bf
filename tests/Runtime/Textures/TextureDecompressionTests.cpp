// ETC2 and EAC decoding of hand-made blocks; expected pixels worked out from the block layouts.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Textures/TextureDecompression.h"
#include "tests/support/LogCapture.h"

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
