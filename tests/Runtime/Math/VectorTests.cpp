// Vector equality, robust normalisation, orthonormalisation and colour conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathTestHelpers.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

// Equality is approximate: two vectors are equal when their squared distance is under a limit that
// lies between the two values tested here. It is therefore not transitive, and a chain of equal
// vectors can drift apart.
TEST(Vector3Equality, SquaredDistanceThreshold)
{
    const Vector3f a(1, 2, 3);
    EXPECT_TRUE(a == Vector3f(1, 2, 3));
    EXPECT_TRUE(a == Vector3f(1.000005f, 2, 3)); // squared distance about 2.5e-11
    EXPECT_FALSE(a == Vector3f(1.00002f, 2, 3)); // about 4e-10
    EXPECT_TRUE(a != Vector3f(1, 2, 3.001f));
}

TEST(NormalizeRobust, Cases)
{
    // The start value is neither of the expected results, so the function has to set the output
    // even for a zero vector.
    float invLength = -1.0f;
    EXPECT_TRUE(VectorsNear(NormalizeRobust(Vector3f(0, 0, 0), invLength), Vector3f(0, 1, 0), 0.0f));
    EXPECT_EQ(invLength, 0.0f);

    // The x part would be about 3e-7 after division, but a component this small beside the largest
    // is dropped to exactly zero. The inverse length refers to the original vector, 1 / 3.
    const Vector3f r = NormalizeRobust(Vector3f(0.000001f, 0, -3), invLength);
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, -1.0f);
    EXPECT_FLOAT_EQ(invLength, 1.0f / 3.0f);

    // Tiny and huge values that a plain normalisation would lose.
    const Vector3f big = NormalizeRobust(Vector3f(3e30f, 4e30f, 0), invLength);
    EXPECT_TRUE(VectorsNear(big, Vector3f(0.6f, 0.8f, 0), 1e-6f));
    // The square of 3e30 does not fit in a float, so the vector must be scaled before its length
    // is taken. The inverse length is multiplied by the true length 5e30 to compare it near 1.
    EXPECT_NEAR(invLength * 5e30f, 1.0f, 1e-6f);

    // Ties pick the earlier component; the result is a unit vector either way.
    const Vector3f tie = NormalizeRobust(Vector3f(-2, 2, 2), invLength);
    EXPECT_NEAR(SqrMagnitude(tie), 1.0f, 1e-6f);
    EXPECT_LT(tie.x, 0.0f);
}

TEST(OrthoNormalize, BuildsPerpendicularUnitPair)
{
    // The first vector is normalised, then its share is taken out of the second: (1, 5, 0) minus 1
    // * (1, 0, 0) leaves (0, 5, 0), which normalises to the y axis.
    Vector3f a(3, 0, 0), b(1, 5, 0);
    OrthoNormalize(a, b);
    EXPECT_TRUE(VectorsNear(a, Vector3f(1, 0, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(b, Vector3f(0, 1, 0), 0.0f));

    // A zero first vector becomes the x axis; a parallel second one a fast perpendicular.
    Vector3f zero(0, 0, 0), parallel(2, 0, 0);
    // Both vectors are changed in place. Once the first has become the x axis, removing its share
    // from (2, 0, 0) leaves nothing to normalise, hence the replacement.
    OrthoNormalize(zero, parallel);
    EXPECT_TRUE(VectorsNear(zero, Vector3f(1, 0, 0), 0.0f));
    EXPECT_NEAR(Dot(zero, parallel), 0.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(parallel), 1.0f, 1e-6f);
}

// The branch picks two components whose squares add up to at least one half, so the length divided
// by is never near zero. With a large z the result lies in the yz plane, otherwise in the xy
// plane.
TEST(OrthoNormalVectorFast, BothBranches)
{
    const Vector3f n1 = Normalize(Vector3f(0.1f, 0.2f, 0.9f)); // |z| > 0.70710677
    const Vector3f p1 = OrthoNormalVectorFast(n1);
    EXPECT_EQ(p1.x, 0.0f);
    EXPECT_NEAR(Dot(p1, n1), 0.0f, 1e-6f);
    const Vector3f n2 = Normalize(Vector3f(1, 1, 0.2f));
    const Vector3f p2 = OrthoNormalVectorFast(n2);
    EXPECT_EQ(p2.z, 0.0f);
    EXPECT_NEAR(Dot(p2, n2), 0.0f, 1e-6f);
    EXPECT_NEAR(Magnitude(p2), 1.0f, 1e-6f);
}

// Values are clamped to 0 to 1, scaled by 255, raised by 0.5 and cut to an integer. A NaN becomes
// 0, so the result is defined for all the inputs tried here.
TEST(ColorConversion, ClampsRoundsAndDefinesNaN)
{
    const ColorRGBA32 c = ColorRGBA32::FromColorRGBAf(ColorRGBAf(0.5f, 2.0f, -1.0f, std::nanf("")));
    EXPECT_EQ(c.r, 128); // 0.5 * 255 + 0.5 = 128
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 0);
    const ColorRGBA32 d =
        ColorRGBA32::FromColorRGBAf(ColorRGBAf(std::numeric_limits<float>::infinity(), 0.001f, 1.0f, 0.998f));
    EXPECT_EQ(d, ColorRGBA32(255, 0, 255, 254)); // 0.998 * 255 + 0.5 = 254.99
    // Red sits in the lowest byte and alpha in the highest: 1 + (2 << 8) + (3 << 16) + (4 << 24).
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4).AsUInt32(), 0x04030201u);
    EXPECT_EQ(ColorRGBA32::FromUInt32(0x04030201u), ColorRGBA32(1, 2, 3, 4));
}
