// The runtime's value types: lane-wise operations, the shared normalisation and the two transform blends.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Math.h"

using namespace kinetra::math;

namespace
{
// These tests pin down the numeric contract of the value types with inputs whose results can be
// worked out by hand. Operations that should be exact are compared with plain equality, and ones
// that round go through ExpectNear4 or a tolerance. The truncation test compares bit patterns,
// since float equality can't tell the two zeros apart. The transform tests build on the quaternion
// rules checked before them: normalisation with an identity fallback, and the product's order.
void ExpectNear4(const float4& a, const float4& b, float tolerance = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}
} // namespace

TEST(KinetraMath, LaneWiseOperations)
{
    const float4 a(1, 2, 3, 4), b(10, 20, 30, 40), c(0.5f, 0.25f, 2, -1), d(2, 2, 2, 2);
    EXPECT_EQ(float4Zero(), float4(0, 0, 0, 0));
    // The addend comes first: a + b * c, so the first lane is 1 + 10 * 0.5 = 6.
    EXPECT_EQ(float4MulAdd(a, b, c), float4(6, 7, 63, -36));
    EXPECT_EQ(float4Sub(b, a), float4(9, 18, 27, 36));
    // This is a + (b - c) * d; the second lane is 2 + (20 - 0.25) * 2 = 41.5.
    EXPECT_EQ(float4AddDelta(a, b, c, d), float4(20, 41.5f, 59, 86));
    EXPECT_EQ(float4Lerp(a, b, float4(0.5f)), float4(5.5f, 11, 16.5f, 22));
}

// Truncate and Fraction are the library's trunc and modf fraction bit for bit, signed zeros, the 2^23 edge,
// denormals, infinities and NaN included, and over a sweep of every exponent.
TEST(KinetraMath, TruncateAndFractionAreTheLibrarys)
{
    // Comparing bits catches a wrong zero sign, because -0.0f == 0.0f holds for floats.
    auto bits = [](float f)
    {
        uint32_t b;
        std::memcpy(&b, &f, sizeof(b));
        return b;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // From 2^23 = 8388608 on a float has no fraction bits, so 8388607.5 is the last value with a
    // half to cut off.
    std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, -1.5f, 2.999999f, -2.999999f,
                                 8388607.5f, -8388607.5f, 8388608.0f, -8388608.0f, 8388609.0f, 16777217.0f,
                                 1e-45f, -1e-45f, 1e-38f, 3e38f, -3e38f, inf, -inf,
                                 std::numeric_limits<float>::quiet_NaN()};
    // Every exponent, a few mantissas each, both signs.
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
        for (uint32_t mantissa : {0u, 1u, 0x2AAAAAu, 0x400000u, 0x7FFFFFu})
            for (uint32_t sign : {0u, 0x80000000u})
            {
                const uint32_t b = sign | (exponent << 23) | mantissa;
                float f;
                std::memcpy(&f, &b, sizeof(f));
                values.push_back(f);
            }
    for (float x : values)
    {
        SCOPED_TRACE(x);
        float whole = 0.0f;
        const float fraction = std::modf(x, &whole);
        // NaN is unequal to itself and its payload may vary, so only its being NaN is checked.
        if (std::isnan(x))
        {
            EXPECT_TRUE(std::isnan(Truncate(x)));
            EXPECT_TRUE(std::isnan(Fraction(x)));
            continue;
        }
        EXPECT_EQ(bits(Truncate(x)), bits(std::trunc(x)));
        EXPECT_EQ(bits(Truncate(x)), bits(whole));
        // Subtracting the whole part would not pass everywhere: -1 needs the fraction -0.0, and
        // infinity needs a zero where inf - inf gives NaN.
        EXPECT_EQ(bits(Fraction(x)), bits(fraction));
    }
}

TEST(KinetraMath, ReciprocalSqrtReachesFloatPrecision)
{
    for (float d : {1e-30f, 0.01f, 0.5f, 1.0f, 2.0f, 3.0f, 1234.5f, 1e30f})
        EXPECT_NEAR(ReciprocalSqrt(d) * std::sqrt(d), 1.0f, 4e-7f) << d;
}

TEST(KinetraMath, DegenerateQuaternionsNormaliseToIdentity)
{
    EXPECT_EQ(NormalizeQuaternion(float4(0, 0, 0, 0)), QuaternionIdentity());
    // The squared length, 1e-60, underflows to zero in float, so this counts as having no length.
    EXPECT_EQ(NormalizeQuaternion(float4(1e-30f, 0, 0, 0)), QuaternionIdentity());
    EXPECT_EQ(NormalizeQuaternion(float4(NAN, 0, 0, 1)), QuaternionIdentity());
    EXPECT_EQ(NormalizeQuaternion(float4(INFINITY, 0, 0, 1)), QuaternionIdentity());
    ExpectNear4(NormalizeQuaternion(float4(0, 3, 0, 4)), float4(0, 0.6f, 0, 0.8f));
}

TEST(KinetraMath, SignBitIncludesNegativeZero)
{
    // A test for x < 0 would return 1 here; the sign bit itself has to decide.
    EXPECT_EQ(SignBitOne(-0.0f), -1.0f);
    EXPECT_EQ(SignBitOne(0.0f), 1.0f);
    EXPECT_EQ(SignBitOne(-2.0f), -1.0f);
}

TEST(KinetraMath, XformIdentityAndProduct)
{
    const xform x;
    EXPECT_EQ(x.t, float4(0, 0, 0, 0));
    EXPECT_EQ(x.q, float4(0, 0, 0, 1));
    EXPECT_EQ(x.s, float4(1, 1, 1, 1));
    // 90 degrees about z after 90 degrees about x.
    const float h = std::sqrt(0.5f);
    // The sign of y gives the order away: with the factors swapped it would be -0.5.
    const float4 p = QuaternionMultiply(float4(0, 0, h, h), float4(h, 0, 0, h));
    ExpectNear4(p, float4(0.5f, 0.5f, 0.5f, 0.5f));
}

TEST(KinetraMath, XformWeight)
{
    const float h = std::sqrt(0.5f);
    const xform x(float4(2, 4, 6, 8), float4(0, h, 0, h), float4(3, 3, 3, 3));
    const xform zero = xformWeight(x, float4(0.0f));
    EXPECT_EQ(zero.t, float4(0, 0, 0, 0));
    ExpectNear4(zero.q, float4(0, 0, 0, 1));
    // Scale is not weighted: the input's 3 comes back as 1 at full weight as well.
    EXPECT_EQ(zero.s, float4(1, 1, 1, 1));
    const xform one = xformWeight(x, float4(1.0f));
    EXPECT_EQ(one.t, x.t);
    ExpectNear4(one.q, x.q);
    EXPECT_EQ(one.s, float4(1, 1, 1, 1));
    // Half weight: (0, h/2, 0, h) normalised.
    const xform half = xformWeight(x, float4(0.5f));
    // Only the vector part is scaled, w stays h, hence the squares 0.125 and 0.5 under the root.
    const float n = std::sqrt(0.125f + 0.5f);
    ExpectNear4(half.q, float4(0, 0.5f * h / n, 0, h / n));
    EXPECT_EQ(half.t, float4(1, 2, 3, 4));
    // A rotation with no scalar part at weight 0 meets the all-zero quaternion: identity, not NaN.
    const xform degenerate = xformWeight(xform(float4(), float4(1, 0, 0, 0), float4()), float4(0.0f));
    EXPECT_EQ(degenerate.q, QuaternionIdentity());
}

TEST(KinetraMath, XformBlendTakesTheShorterArc)
{
    const float h = std::sqrt(0.5f);
    const xform a(float4(0, 0, 0, 0), float4(0, 0, h, h), float4(1, 1, 1, 1));
    // b.q is -a.q, the same rotation. Without a sign flip the halfway sum would cancel to zero.
    xform b(float4(10, 0, 0, 0), float4(0, 0, -h, -h), float4(3, 3, 3, 3));
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        const xform r = xformBlend(a, b, float4(t));
        ExpectNear4(r.q, a.q);
        EXPECT_FLOAT_EQ(r.t.x, 10 * t);
        EXPECT_FLOAT_EQ(r.s.x, 1 + 2 * t);
    }
    // Half way from identity to 90 degrees about y: normalize(0, h/2, 0, (1 + h)/2).
    const xform c(float4(), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    const xform d(float4(), float4(0, h, 0, h), float4(1, 1, 1, 1));
    const xform r = xformBlend(c, d, float4(0.5f));
    const float y = 0.5f * h, w = 0.5f * (1 + h), n = std::sqrt(y * y + w * w);
    ExpectNear4(r.q, float4(0, y / n, 0, w / n));
}
