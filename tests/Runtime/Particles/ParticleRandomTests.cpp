// The per-particle random source: the xorshift generator's seeding and steps against values worked out by
// hand (and by the closed forms of the seeding), and the float mapping's end points.
#include <gtest/gtest.h>

#include <bit>

#include "Runtime/Particles/ParticleRandom.h"

TEST(XorshiftRandom, SeedingFollowsTheMultiplierChain)
{
    const XorshiftRandom zero(0);
    EXPECT_EQ(zero.x, 0u);
    EXPECT_EQ(zero.y, 1u);
    EXPECT_EQ(zero.z, 1812433254u);
    EXPECT_EQ(zero.w, 1900727103u);
    // The chain's closed forms: s, s 1812433253 + 1, s 88293849 + 1812433254, s 1790253981 + 1900727103.
    for (uint32_t s : {1u, 12345u, 0xFFFFFFFFu})
    {
        const XorshiftRandom r(s);
        EXPECT_EQ(r.y, s * 1812433253u + 1u);
        EXPECT_EQ(r.z, s * 88293849u + 1812433254u);
        EXPECT_EQ(r.w, s * 1790253981u + 1900727103u);
    }
}

// Seed 0: t = 0, so the first output is w ^ (w >> 19) for w = 1900727103, which is 1900725526; its low
// 23 bits are 4900118.
TEST(XorshiftRandom, FirstOutputAndParticleValue)
{
    XorshiftRandom r(0);
    EXPECT_EQ(r.Get(), 1900725526u);
    EXPECT_FLOAT_EQ(ParticleRandom01(0, 0), 4900118.0f * std::bit_cast<float>(0x34000001u));
    // The seed and the offset add (modulo 2^32): the same generator either way.
    EXPECT_EQ(ParticleRandom01(5, 0x96AA4DE3u), ParticleRandom01(0x96AA4DE3u, 5));
    EXPECT_EQ(ParticleRandom01(0xFFFFFFFFu, 1), ParticleRandom01(0, 0));
}

TEST(XorshiftRandom, FloatReachesBothEnds)
{
    // x = 0 makes t = 0; w = 0x7FFFF0 gives w ^ (w >> 19) = 0x7FFFFF, every low bit set.
    XorshiftRandom r(0);
    r.x = 0;
    r.w = 0x7FFFF0u;
    EXPECT_EQ(r.GetFloat(), 1.0f);
    r.x = 0;
    r.w = 0;
    EXPECT_EQ(r.GetFloat(), 0.0f);
}

TEST(XorshiftRandom, AutomaticSeedsCount)
{
    const uint32_t first = GenerateAutoRandomSeed();
    EXPECT_GE(first, 1u);
    EXPECT_EQ(GenerateAutoRandomSeed(), first + 1);
}
