// Half-float conversion against hand-computed binary16 patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Textures/HalfFloat.h"

static float FromBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

static uint32_t ToBits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

TEST(HalfFloat, FloatToHalfTable)
{
    struct Case
    {
        float value;
        uint16_t half;
    } cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65504.0f, 0x7BFF},
        {65520.0f, 0x7C00}, // rounds up out of range
        {1e6f, 0x7C00},
        {std::ldexp(1.0f, -24), 0x0001}, // smallest subnormal
        {std::ldexp(1.0f, -25), 0x0001}, // tie rounds away from zero
        {std::ldexp(1.0f, -26), 0x0000},
        {-std::ldexp(1.0f, -26), 0x0000},       // underflow loses the sign
        {1.0f + std::ldexp(1.0f, -11), 0x3C01}, // halfway: away from zero, not to even
        {-(1.0f + std::ldexp(1.0f, -11)), 0xBC01},
        {std::numeric_limits<float>::infinity(), 0x7C00},
        {-std::numeric_limits<float>::infinity(), 0xFC00},
        {FromBits(0x7FC00000), 0x7E00}, // quiet NaN keeps its top payload bits
        {-0.0f, 0x0000},
        {std::ldexp(1.0f, -14), 0x0400},                         // smallest normal, from the table's lower end
        {std::ldexp(1.0f, -14) - std::ldexp(1.0f, -25), 0x0400}, // largest subnormal rounds up to it
        {32768.0f, 0x7800},                                      // the binade the slow routine handles
        {2047.5f, 0x6800},                                       // 0x67FF plus half a step carries into the exponent
        {0.1f, 0x2E66},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
}

TEST(HalfFloat, HalfToFloatIsExact)
{
    EXPECT_EQ(HalfToFloat(0x0001), std::ldexp(1.0f, -24));
    EXPECT_EQ(HalfToFloat(0x03FF), std::ldexp(1023.0f, -24));
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(HalfToFloat(0xC000), -2.0f);
    EXPECT_EQ(HalfToFloat(0x7BFF), 65504.0f);
    EXPECT_EQ(HalfToFloat(0x7C00), std::numeric_limits<float>::infinity());
    EXPECT_EQ(ToBits(HalfToFloat(0x8000)), 0x80000000u);
    EXPECT_EQ(ToBits(HalfToFloat(0x7E01)), 0x7FC02000u); // NaN payload kept
}

TEST(HalfFloat, EveryFiniteHalfSurvivesTheRoundTrip)
{
    for (uint32_t h = 0; h < 0x10000; ++h)
    {
        if ((h & 0x7C00) == 0x7C00 || h == 0x8000)
            continue;
        ASSERT_EQ(FloatToHalf(HalfToFloat(static_cast<uint16_t>(h))), h) << std::hex << h;
    }
}
