// The packed bit vectors against hand-computed bit patterns and decoded values.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Mesh/PackedBitVector.h"
#include "Runtime/Math/Quaternion.h"

// Packs known arrays and compares the bit width, the raw bytes and the decoded values with results
// worked out by hand. The codes lie back to back, lowest bits first, so one byte can hold parts of
// two values. Integer vectors choose their own width. Float vectors take a width from the caller
// and store a start and a range beside the codes. Quaternions take one 32-bit word each, with the
// largest component left out and rebuilt on decoding.
TEST(PackedIntVector, BitSizeIsTheWidthOfTheLargestValue)
{
    struct Case
    {
        std::vector<uint32_t> values;
        uint8_t bits;
        std::vector<uint8_t> data;
    };
    const Case cases[] = {
        {{}, 0, {}},
        {{0}, 0, {}},
        {{0, 50, 50}, 6, {0x80, 0x2C, 0x03}}, // 0 | 50 << 6 | 50 << 12
        {{1, 1, 1}, 1, {0x07}},
        {{3, 4}, 3, {0x23}},
        {{0xFFFFFFFFu, 5}, 32, {0xFF, 0xFF, 0xFF, 0xFF, 5, 0, 0, 0}},
        {{1u << 25}, 26, {0, 0, 0, 2}},
    };
    for (const Case& c : cases)
    {
        PackedIntVector vector;
        vector.PackInts(c.values.data(), static_cast<uint32_t>(c.values.size()));
        EXPECT_EQ(vector.m_NumItems, c.values.size());
        EXPECT_EQ(vector.m_BitSize, c.bits);
        EXPECT_EQ(vector.m_Data, c.data);
        // Filled with 99 so that the zero-width case proves something: {0} stores no bytes at all,
        // yet the decoder must still write the 0.
        std::vector<uint32_t> decoded(c.values.size(), 99);
        vector.UnpackInts(decoded.data());
        EXPECT_EQ(decoded, c.values);
    }
}

TEST(PackedIntVector, SixteenBitValuesAndShortData)
{
    const uint16_t values[] = {7, 0, 65535};
    PackedIntVector vector;
    vector.PackInts16(values, 3);
    EXPECT_EQ(vector.m_BitSize, 16);
    uint16_t decoded[3] = {};
    vector.UnpackInts16(decoded);
    EXPECT_EQ(decoded[2], 65535);
    // A vector whose data is shorter than its count says decodes the missing values as 0.
    vector.m_Data.resize(2);
    // Three 16-bit values need 6 bytes and 2 are left, enough for the 7 alone. The array still
    // holds 65535 from the first decode, so the last 0 shows that missing values are written, not
    // skipped.
    vector.UnpackInts16(decoded);
    EXPECT_EQ(decoded[0], 7);
    EXPECT_EQ(decoded[1], 0);
    EXPECT_EQ(decoded[2], 0);
}

TEST(PackedFloatVector, QuantisesOverTheRange)
{
    const float values[] = {0.0f, 1.0f};
    PackedFloatVector vector;
    // One float per chunk, chunks 4 bytes apart, 2 chunks, 6 bits a value, and no adjustment of
    // the width to the range.
    vector.PackFloats(values, 1, 4, 2, 6, false);
    EXPECT_EQ(vector.m_NumItems, 2u);
    EXPECT_EQ(vector.m_Range, 1.0f);
    EXPECT_EQ(vector.m_Start, 0.0f);
    EXPECT_EQ(vector.m_BitSize, 6);
    EXPECT_EQ(vector.m_Data, (std::vector<uint8_t>{0xC0, 0x0F})); // 0, then 63 << 6
    float decoded[2] = {};
    vector.UnpackFloats(decoded, 1, 4, 0, -1);
    EXPECT_EQ(decoded[0], 0.0f);
    EXPECT_EQ(decoded[1], 1.0f);

    // -1, 0.5, 3 over range 4 in 6 bits: t = 0, 0.375, 1 -> 0, 23 (23.625 truncated), 63.
    const float spread[] = {-1.0f, 0.5f, 3.0f};
    // Packing into a used vector replaces its count, start, range and bytes. The codes 0, 23 and
    // 63 give 23 << 6 | 63 << 12 = 0x3F5C0.
    vector.PackFloats(spread, 1, 4, 3, 6, false);
    EXPECT_EQ(vector.m_Data, (std::vector<uint8_t>{0xC0, 0xF5, 0x03}));
    float back[3] = {};
    vector.UnpackFloats(back, 1, 4, 0, -1);
    EXPECT_EQ(back[0], -1.0f);
    // Truncation loses up to one step of 4 / 63: 0.5 comes back as about 0.4603.
    EXPECT_FLOAT_EQ(back[1], 23.0f / (0.25f * 63.0f) - 1.0f);
    EXPECT_EQ(back[2], 3.0f);
    // From item 1 on, one chunk.
    float one = 0.0f;
    // The start of 2 selects the third value, whose code 63 decodes to 63 / 63 * 4 - 1 = 3.
    vector.UnpackFloats(&one, 1, 4, 2, 1);
    EXPECT_EQ(one, 3.0f);
}

TEST(PackedFloatVector, EqualValuesAndNaN)
{
    const float same[] = {2.5f, 2.5f, 2.5f};
    PackedFloatVector vector;
    vector.PackFloats(same, 1, 4, 3, 6, false);
    EXPECT_EQ(vector.m_Range, 0.0f);
    // A zero range must not be divided by. The codes are 0 but still take 3 x 6 = 18 bits, hence
    // three bytes.
    EXPECT_EQ(vector.m_Data, (std::vector<uint8_t>{0, 0, 0}));
    float decoded[3] = {};
    vector.UnpackFloats(decoded, 1, 4, 0, -1);
    for (float v : decoded)
        EXPECT_EQ(v, 2.5f);

    // The NaN must also stay out of the minimum and maximum: the last value decodes to 1 because
    // the range is still 0 to 1.
    const float withNaN[] = {0.0f, std::nanf(""), 1.0f};
    vector.PackFloats(withNaN, 1, 4, 3, 6, false);
    vector.UnpackFloats(decoded, 1, 4, 0, -1);
    EXPECT_EQ(decoded[1], 0.0f); // the NaN encodes as 0 and decodes as the start
    EXPECT_EQ(decoded[2], 1.0f);
}

TEST(PackedQuatVector, PacksThreeComponentsAndRebuildsTheLargest)
{
    struct Case
    {
        Quaternionf q;
        uint32_t word;
    };
    // flags | a << 3 | b << 12 | c << 22, the 9-bit component following the largest cyclically.
    const Case cases[] = {
        {Quaternionf(0, 0, 0, 1), 3u | (255u << 3) | (511u << 12) | (511u << 22)},
        {Quaternionf(0, 0, 0, -1), 7u | (255u << 3) | (511u << 12) | (511u << 22)},
        // All tie: x is the largest, y the 9-bit one: 0.75 x 511 = 383.25, 0.75 x 1023 = 767.25.
        {Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 0u | (383u << 3) | (767u << 12) | (767u << 22)},
    };
    for (const Case& c : cases)
    {
        PackedQuatVector vector;
        vector.PackQuats(&c.q, 1);
        ASSERT_EQ(vector.m_Data.size(), 4u);
        // The top byte is widened to unsigned first; promoted to int, a byte of 0x80 or more
        // shifted by 24 would reach the sign bit.
        const uint32_t word =
            vector.m_Data[0] | (vector.m_Data[1] << 8) | (vector.m_Data[2] << 16) | (uint32_t(vector.m_Data[3]) << 24);
        EXPECT_EQ(word, c.word);
    }
    const Quaternionf identity(0, 0, 0, 1);
    PackedQuatVector vector;
    vector.PackQuats(&identity, 1);
    Quaternionf decoded;
    vector.UnpackQuats(&decoded);
    // Zero has no exact code: (0 + 1) / 2 x 511 = 255.5 is cut to 255, so it decodes slightly
    // below 0. The rebuilt w then falls just short of 1 to keep unit length.
    EXPECT_FLOAT_EQ(decoded.x, static_cast<float>(255.0 / 255.5 - 1.0));
    EXPECT_FLOAT_EQ(decoded.y, static_cast<float>(511.0 / 511.5 - 1.0));
    EXPECT_FLOAT_EQ(decoded.z, static_cast<float>(511.0 / 511.5 - 1.0));
    EXPECT_NEAR(decoded.x, -0.0019569, 1e-7);
    EXPECT_NEAR(decoded.y, -0.00097752, 1e-8);
    EXPECT_NEAR(decoded.w, 0.9999971, 1e-7);
}

TEST(PackedFloatVector, AdjustedBitSizes)
{
    // The base size grows by ceil(log2(range)): a range of 4 adds 2, a range of 0.25 takes 2 away.
    struct Case
    {
        std::vector<float> values;
        int expectedBits;
    };
    const Case cases[] = {
        {{0.0f, 4.0f}, 10},
        {{1.0f, 1.25f}, 6},
        // A range of 0, of no values, or an infinite one keeps the base size.
        {{3.0f, 3.0f}, 8},
        {{}, 8},
        {{0.0f, std::numeric_limits<float>::infinity()}, 8},
    };
    for (const Case& c : cases)
    {
        PackedFloatVector vector;
        vector.PackFloats(c.values.data(), 1, 4, static_cast<uint32_t>(c.values.size()), 8, true);
        EXPECT_EQ(vector.m_BitSize, c.expectedBits) << c.values.size();
    }
}
