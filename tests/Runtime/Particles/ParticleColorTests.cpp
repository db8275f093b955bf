// Gradient evaluation and particle colours by integer blending, against hand-computed bytes. At x = 0.5 the
// 16-bit time is 32768 and the weight f = ((32768 << 16) / 65535) >> 8 = 128; at x = 0.25, T = 16384 and
// f = 64.
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Particles/MinMaxGradient.h"

namespace
{
// Black opaque at 0 to (255, 128, 64) transparent at 1.
GradientNEW Fade()
{
    GradientNEW g;
    g.m_Keys[0] = ColorRGBA32(0, 0, 0, 255);
    g.m_Keys[1] = ColorRGBA32(255, 128, 64, 0);
    return g;
}

::testing::AssertionResult Bytes(const ColorRGBA32& c, int r, int g, int b, int a)
{
    if (c.r == r && c.g == g && c.b == b && c.a == a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", "
                                         << int(c.a) << ")";
}
} // namespace

TEST(GradientEvaluate16, BlendsKeysByTheSixteenBitTime)
{
    const GradientNEW g = Fade();
    // 255 x 128 >> 8 = 127, 128 x 128 >> 8 = 64, 64 x 128 >> 8 = 32; alpha 255 - ((128 x 255 + 255) >> 8) = 127.
    EXPECT_TRUE(Bytes(g.Evaluate16(0.5f), 127, 64, 32, 127));
    // f = 64: 63, 32, 16; alpha 255 - ((64 x 255 + 255) >> 8) = 191.
    EXPECT_TRUE(Bytes(g.Evaluate16(0.25f), 63, 32, 16, 191));
    EXPECT_TRUE(Bytes(g.Evaluate16(1.5f), 255, 128, 64, 0)); // T = 65535
    EXPECT_TRUE(Bytes(g.Evaluate16(-1.0f), 0, 0, 0, 255));   // T = 0
    EXPECT_TRUE(Bytes(g.Evaluate16(std::nanf("")), 0, 0, 0, 255));
}

TEST(GradientEvaluate16, KeysAreClampedAndCountsBelowTwoFallBack)
{
    GradientNEW g = Fade();
    // Three colour keys: a red middle at 0.5; past the last colour key the colour holds.
    g.m_NumColorKeys = 3;
    g.m_Keys[1] = ColorRGBA32(255, 0, 0, 0);
    g.m_Keys[2] = ColorRGBA32(0, 0, 255, 0);
    g.m_ColorTimes[1] = 32768;
    g.m_ColorTimes[2] = 49152;
    EXPECT_EQ(g.Evaluate16(0.5f).r, 255);
    EXPECT_EQ(g.Evaluate16(0.9f).b, 255);
    // One colour key: white; the alpha keys still apply (alpha keys 0 and 1 are slots 0 and 1's alpha).
    g.m_NumColorKeys = 1;
    EXPECT_TRUE(Bytes(g.Evaluate16(0.5f), 255, 255, 255, 127));
    g.m_NumAlphaKeys = 1;
    EXPECT_TRUE(Bytes(g.Evaluate16(0.5f), 255, 255, 255, 255));
}

TEST(MinMaxGradient, ModesTable)
{
    MinMaxGradient colour;
    colour.maxGradient = Fade();
    colour.minGradient = GradientNEW(); // white opaque
    colour.minColor = ColorRGBA32(0, 0, 0, 0);
    colour.maxColor = ColorRGBA32(255, 200, 100, 50);
    struct Case
    {
        int16_t mode;
        float t;
        int k;
        int r, g, b, a;
    };
    const Case cases[] = {
        {MinMaxGradient::kColor, 0.7f, 9, 255, 200, 100, 50},
        {MinMaxGradient::kGradient, 0.5f, 9, 127, 64, 32, 127},
        // Between colours: 255 x 128 >> 8 = 127, 100, 50, 25.
        {MinMaxGradient::kRandomBetweenColors, 0.0f, 128, 127, 100, 50, 25},
        {MinMaxGradient::kRandomBetweenColors, 0.0f, 0, 0, 0, 0, 0},
        // Between gradients from white towards the fade's (127, 64, 32, 127) by k = 128:
        // 255 + ((127 - 255) 128 >> 8) = 191, 255 - 96 = 159, 255 - 112 = 143, 191.
        {MinMaxGradient::kRandomBetweenGradients, 0.5f, 128, 191, 159, 143, 191},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        colour.minMaxState = c.mode;
        EXPECT_TRUE(Bytes(colour.Evaluate(c.t, c.k), c.r, c.g, c.b, c.a));
    }
}
