// Mip chains and edge padding on small images.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Textures/MipMap.h"
#include "tests/support/LoggedErrors.h"

TEST(CreateMipMap, HalvesEachLevelBilinearly)
{
    // 4 x 1 Alpha8: level 1 mixes (0, 1) and (2, 3); level 2 mixes level 1's two pixels.
    std::vector<uint8_t> data = {0, 100, 200, 250, 0xCD, 0xCD, 0xCD};
    CreateMipMap(data.data(), 4, 1, 1, kTexFormatAlpha8);
    EXPECT_EQ(data, (std::vector<uint8_t>{0, 100, 200, 250, 50, 225, 137}));
}

TEST(CreateMipMap, AveragesVolumeSlicesByTruncation)
{
    // 4 x 4 x 2 Alpha8: slice 0 all 10, slice 1 all 15; level 1 is 2 x 2 x 1 of (10 + 15) >> 1 = 12.
    std::vector<uint8_t> data(32 + 4 + 1, 0xCD);
    std::fill(data.begin(), data.begin() + 16, 10);
    std::fill(data.begin() + 16, data.begin() + 32, 15);
    CreateMipMap(data.data(), 4, 4, 2, kTexFormatAlpha8);
    for (int i = 32; i < 36; ++i)
        EXPECT_EQ(data[i], 12) << i;
    EXPECT_EQ(data[36], 12);
}

TEST(CreateMipMap, HalfFloatLevelsStay)
{
    ExpectLoggedError("Bilinear floating-point blitter is only supported for RGBA float formats");
    std::vector<uint8_t> data(2 * 8 + 8, 0xAB);
    CreateMipMap(data.data(), 2, 1, 1, kTexFormatRGBAHalf);
    EXPECT_EQ(data, std::vector<uint8_t>(24, 0xAB));
}

TEST(PadImageEdges, RepeatsTheLastUsedColumnAndRow)
{
    std::vector<uint8_t> bytes = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0};
    PadImageEdges(ImageView(4, 3, 4, kTexFormatAlpha8, bytes.data()), 2, 2);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{1, 2, 2, 2, 3, 4, 4, 4, 3, 4, 4, 4}));
}
