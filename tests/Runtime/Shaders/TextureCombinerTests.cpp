// Combiner words decode into their fields in both the two- and three-argument forms.
#include <gtest/gtest.h>

#include "Runtime/Shaders/TextureCombiner.h"

namespace
{
struct Decoded
{
    int operation, scale;
    int sources[3], modifiers[3];
};

Decoded Decode(uint32_t word, int flag)
{
    Decoded d{-1, -1, {-1, -1, -1}, {-1, -1, -1}};
    EXPECT_EQ(DecodeCombinerWord(word, d.operation, d.sources, d.modifiers, d.scale, flag), word);
    return d;
}

TEST(TextureCombiner, TwoArgumentFormIgnoresTheThirdArgumentBits)
{
    // source1 2, modifier1 5, operation 0x43 with bits 8-9 = 3, source0 1, modifier0 0x2A, scale 4.
    const uint32_t word = 2u | (5u << 2) | (0x43u << 8) | (1u << 16) | (0x2Au << 18) | (4u << 24);
    const Decoded d = Decode(word, 1);
    EXPECT_EQ(d.operation, 0x43);
    EXPECT_EQ(d.sources[0], 1);
    EXPECT_EQ(d.modifiers[0], 0x2A);
    EXPECT_EQ(d.sources[1], 2);
    EXPECT_EQ(d.modifiers[1], 5);
    EXPECT_EQ(d.sources[2], 0);
    EXPECT_EQ(d.modifiers[2], 0);
    EXPECT_EQ(d.scale, 4);
}

TEST(TextureCombiner, ThreeArgumentFormUsesTheOperationTable)
{
    const int expectedWithFlag[4] = {5, 8, 10, 9};
    const int expectedWithoutFlag[4] = {5, 8, 5, 9};
    for (uint32_t index = 0; index < 4; ++index)
    {
        // source2 3, modifier2 bits 1-2 = 2 (so modifier 5), scale 0xFF.
        const uint32_t word = 0x8000u | 3u << 8 | 2u << 11 | index << 13 | 0xFFu << 24;
        const Decoded with = Decode(word, 1);
        EXPECT_EQ(with.operation, expectedWithFlag[index]) << index;
        EXPECT_EQ(Decode(word, 0).operation, expectedWithoutFlag[index]) << index;
        EXPECT_EQ(with.sources[2], 3);
        EXPECT_EQ(with.modifiers[2], 5);
        EXPECT_EQ(with.scale, 0xFF);
    }
    // Bit 0 of the third modifier is always set.
    EXPECT_EQ(Decode(0x8000u, 1).modifiers[2], 1);
}
}
