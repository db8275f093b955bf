// Half-float tables and the batched ray-segment box routines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/FloatToHalfConverter.h"
#include "Runtime/Math/RaySegment.h"

// The tables are built by the first conversion and not by the constructor, so creating a converter
// stays cheap. A half has 1 sign bit, 5 exponent bits and 10 mantissa bits.
TEST(FloatToHalfConverter, TableCasesAndLazyBuild)
{
    FloatToHalfConverter converter;
    EXPECT_FALSE(converter.IsBuilt());
    struct Case
    {
        float value;
        uint16_t half;
    };
    // The denormal case counts steps of 2^-24, so 2^-20 is 16 steps, or 0x0010. One mantissa step
    // above 1 is 2^-10, and smaller remainders are cut off, not rounded. Negative zero keeps its
    // sign bit.
    const Case cases[] = {
        {1.0f, 0x3C00},
        {-2.0f, 0xC000},
        {65536.0f, 0x7C00},              // too large: infinity
        {1e-8f, 0x0000},                 // too small: zero
        {std::ldexp(1.0f, -20), 0x0010}, // denormal
        {0.0f, 0x0000},
        {-0.0f, 0x8000},
        {65504.0f, 0x7BFF},       // largest half
        {1.0009765625f, 0x3C01},  // one mantissa step
        {1.00048828125f, 0x3C00}, // half a step: truncated
        {std::numeric_limits<float>::infinity(), 0x7C00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(converter.Convert(c.value), c.half) << c.value;
    EXPECT_TRUE(converter.IsBuilt());

    // Not a number keeps the top mantissa bits.
    EXPECT_EQ(converter.Convert(std::numeric_limits<float>::quiet_NaN()) & 0x7E00, 0x7E00);
}

TEST(RaySegmentBatch, BoundsAndOverlaps)
{
    // Neither end is the smaller one in all three components, so the bounds have to be taken per
    // component over both ends.
    const RaySegment one = {7, Vector3f(1, 2, 3), Vector3f(-1, 5, 0)};
    const MinMaxAABB bounds = SegmentBatchBounds(&one, 1);
    EXPECT_EQ(bounds.m_Min.x, -1.0f);
    EXPECT_EQ(bounds.m_Min.y, 2.0f);
    EXPECT_EQ(bounds.m_Min.z, 0.0f);
    EXPECT_EQ(bounds.m_Max.x, 1.0f);
    EXPECT_EQ(bounds.m_Max.y, 5.0f);
    EXPECT_EQ(bounds.m_Max.z, 3.0f);

    // With no segments the box is inside out, so growing it by a first point yields exactly that
    // point. The null pointer is not read when the count is 0.
    const MinMaxAABB empty = SegmentBatchBounds(nullptr, 0);
    EXPECT_EQ(empty.m_Min.x, std::numeric_limits<float>::infinity());
    EXPECT_EQ(empty.m_Max.z, -std::numeric_limits<float>::infinity());

    const RaySegment segment = {0, Vector3f(0, 0, 0), Vector3f(2, 0, 0)};
    // Boxes are given as centre and half size. This one starts at x = 3 - 1 = 2, right where the
    // segment ends, and touching counts as overlap.
    const AABB touching(Vector3f(3, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(SegmentBoxOverlapsAny(segment, &touching, 1));
    const AABB apart[2] = {AABB(Vector3f(3.01f, 0, 0), Vector3f(1, 1, 1)), AABB(Vector3f(0, 5, 0), Vector3f(1, 1, 1))};
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, apart, 2));
    // The first box misses and the second hits, so the search must not stop at the first miss.
    const AABB second[2] = {apart[1], AABB(Vector3f(1, 0.05f, 0), Vector3f(0.1f, 0.1f, 0.1f))};
    EXPECT_TRUE(SegmentBoxOverlapsAny(segment, second, 2));
    // The count rules over the array contents: with 0 boxes the answer is false although the
    // second one would hit.
    EXPECT_FALSE(SegmentBoxOverlapsAny(segment, second, 0));
}
