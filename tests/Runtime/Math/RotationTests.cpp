// Euler angles, quaternion and matrix conversions, interpolation and look rotations.
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestHelpers.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// Builds the matrix from sine and cosine directly, independent of the quaternion code, so it can
// serve as input for the Euler extraction. Element (1, 2) is minus the sine of the x angle.
Matrix3x3f RotationAboutX(float angle)
{
    Matrix3x3f m;
    m.SetIdentity();
    m.Get(1, 1) = std::cos(angle);
    m.Get(1, 2) = -std::sin(angle);
    m.Get(2, 1) = std::sin(angle);
    m.Get(2, 2) = std::cos(angle);
    return m;
}

// The same for z, used for the small negative angles at the wrap limit.
Matrix3x3f RotationAboutZ(float angle)
{
    Matrix3x3f m;
    m.SetIdentity();
    m.Get(0, 0) = std::cos(angle);
    m.Get(0, 1) = -std::sin(angle);
    m.Get(1, 0) = std::sin(angle);
    m.Get(1, 1) = std::cos(angle);
    return m;
}
} // namespace

TEST(EulerAngles, ZeroAndIdentity)
{
    EXPECT_EQ(EulerToQuaternion(Vector3f(0, 0, 0)), Quaternionf(0, 0, 0, 1));
    const Vector3f e = EulerFromQuaternion(Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
}

// The product reads right to left, so z is applied first and y last. The order is checked once on
// the quaternions and once by turning a vector in three separate steps.
TEST(EulerAngles, RotationOrderIsZThenXThenY)
{
    const Vector3f euler(0.4f, -1.1f, 2.3f);
    const Quaternionf expected = AxisAngle(Vector3f(0, 1, 0), euler.y) * AxisAngle(Vector3f(1, 0, 0), euler.x) *
                                 AxisAngle(Vector3f(0, 0, 1), euler.z);
    EXPECT_TRUE(QuaternionsNear(EulerToQuaternion(euler), expected, 1e-6f));

    // Rotating a vector: z first, then x, then y.
    const Vector3f v(1, 2, 3);
    const Vector3f stepwise =
        RotateVectorByQuat(AxisAngle(Vector3f(0, 1, 0), euler.y),
                           RotateVectorByQuat(AxisAngle(Vector3f(1, 0, 0), euler.x),
                                              RotateVectorByQuat(AxisAngle(Vector3f(0, 0, 1), euler.z), v)));
    EXPECT_TRUE(VectorsNear(RotateVectorByQuat(EulerToQuaternion(euler), v), stepwise, 1e-5f));
}

// The x angles all have a positive cosine, which makes the angles recoverable. An x of 2 would
// describe the same rotation as x = 1.1416 with y and z each half a turn further on, and would not
// come back as it went in.
TEST(EulerAngles, RoundTripsWithinTheWrappedRange)
{
    const Vector3f cases[] = {
        Vector3f(0.3f, 1.2f, 2.5f), Vector3f(5.9f, 0.1f, 3.0f),  Vector3f(0.0f, 4.0f, 6.0f),
        Vector3f(1.5f, 0.0f, 0.0f), Vector3f(4.8f, 6.2f, 0.01f), Vector3f(0.0f, 0.0f, 3.1415927f),
    };
    for (const Vector3f& euler : cases)
    {
        SCOPED_TRACE(::testing::Message() << euler.x << ", " << euler.y << ", " << euler.z);
        const Quaternionf q = EulerToQuaternion(euler);
        const Vector3f back = EulerFromQuaternion(q);
        // The tolerance is wide because x = 1.5 and x = 4.8 lie near the quarter turns, where the
        // sine hardly changes with the angle and rounding costs many digits.
        EXPECT_TRUE(VectorsNear(back, euler, 2e-3f));
        // The wrapped range is shifted by 0.0001 and runs from just below zero to just below a
        // full turn, so tiny negative angles stay as they are.
        EXPECT_TRUE(back.x >= -0.0001f && back.x <= 6.2830853f);
        // Whatever the angles, they describe the same rotation.
        const Quaternionf again = EulerToQuaternion(back);
        // A quaternion and its negative are the same rotation, hence the absolute value of the dot
        // product.
        EXPECT_NEAR(std::fabs(Dot(q, again)), 1.0f, 1e-5f);
    }
}

// At x = 90 or -90 degrees the y and z axes line up and their angles cannot be told apart. The
// extraction then returns false but still fills in usable angles, with z set to zero.
TEST(EulerAngles, GimbalCasesAndWrapping)
{
    Vector3f euler;
    // -90 degrees about x: m12 = 1.
    Matrix3x3f m = RotationAboutX(-1.5707964f);
    // The element is set to exactly 1, so the branch taken does not depend on how the sine rounds.
    m.Get(1, 2) = 1.0f;
    EXPECT_FALSE(EulerFromMatrix(m, euler));
    // Minus a quarter turn is reported wrapped into the positive range: 6.283185 - 1.570796 =
    // 4.712389.
    EXPECT_EQ(euler.x, 4.712389f);
    EXPECT_EQ(euler.z, 0.0f);

    m = RotationAboutX(1.5707964f);
    m.Get(1, 2) = -1.0f;
    EXPECT_FALSE(EulerFromMatrix(m, euler));
    EXPECT_EQ(euler.x, 1.5707964f);
    EXPECT_EQ(euler.z, 0.0f);

    // Not a number takes the last branch.
    m.Get(1, 2) = std::nanf("");
    // Comparisons with a NaN are false, so the checks on this element fall through to the branch
    // that also handles 1. The angle changes from 1.5707964 to 4.712389, which shows that it was
    // written anew.
    EXPECT_FALSE(EulerFromMatrix(m, euler));
    EXPECT_EQ(euler.x, 4.712389f);

    // An angle of -0.00005 lies above the wrap limit of -0.0001 and keeps its sign, while -0.0002
    // lies below it and gains a full turn, giving about 6.28299.
    EXPECT_TRUE(EulerFromMatrix(RotationAboutZ(-0.00005f), euler));
    EXPECT_NEAR(euler.z, -0.00005f, 1e-9f);
    EXPECT_TRUE(EulerFromMatrix(RotationAboutZ(-0.0002f), euler));
    EXPECT_NEAR(euler.z, 6.2829855f, 1e-6f);
}

// The trace equals 4 * w * w - 1, so at a half turn w is zero and cannot be divided by. Each axis
// case makes a different diagonal element the largest and so reaches its own branch.
TEST(QuaternionMatrix, RoundTripsIncludingHalfTurns)
{
    const Quaternionf cases[] = {
        Quaternionf(0, 0, 0, 1),
        AxisAngle(Vector3f(1, 0, 0), 3.1415927f), // trace -1: x branch
        AxisAngle(Vector3f(0, 1, 0), 3.1415927f), // y branch
        AxisAngle(Vector3f(0, 0, 1), 3.1415927f), // z branch
        AxisAngle(Normalize(Vector3f(1, 2, 3)), 2.9f),
        AxisAngle(Normalize(Vector3f(-1, 0.5f, 0.2f)), 0.3f),
    };
    for (const Quaternionf& q : cases)
    {
        Matrix3x3f m;
        Matrix3x3FromQuaternion(q, m);
        Quaternionf back;
        QuaternionFromMatrix(m, back);
        EXPECT_NEAR(std::fabs(Dot(q, back)), 1.0f, 1e-5f);
        // The result must already have unit length, without a normalisation by the caller.
        EXPECT_NEAR(Dot(back, back), 1.0f, 1e-6f);

        Matrix4x4f m4;
        // The matrix is cleared beforehand, so the 1 in the corner can only come from the
        // conversion. Index 12 is the x translation and index 3 the first element of the bottom
        // row.
        m4.SetZero();
        MatrixFromQuaternion(q, m4);
        EXPECT_EQ(m4.m_Data[15], 1.0f);
        EXPECT_EQ(m4.m_Data[12], 0.0f);
        EXPECT_EQ(m4.m_Data[3], 0.0f);
        EXPECT_EQ(m4.Get(1, 2), m.Get(1, 2));
    }
}

// The order matters here: b * a would take the y axis to -x instead of z, so a reversed product
// fails the first check.
TEST(QuaternionProduct, HamiltonProductAppliesRightFirst)
{
    const Quaternionf a = AxisAngle(Vector3f(0, 0, 1), 1.5707964f);
    const Quaternionf b = AxisAngle(Vector3f(1, 0, 0), 1.5707964f);
    // b takes y to z, then a leaves z alone.
    EXPECT_TRUE(VectorsNear(RotateVectorByQuat(a * b, Vector3f(0, 1, 0)), Vector3f(0, 0, 1), 1e-6f));
    // b leaves x alone, then a takes x to y.
    EXPECT_TRUE(VectorsNear(RotateVectorByQuat(a * b, Vector3f(1, 0, 0)), Vector3f(0, 1, 0), 1e-6f));
}

// Slerp has a linear branch for nearly equal rotations and a spherical one for the rest, with the
// switch at a cosine of 0.95. Both are covered, along with the choice of the shorter arc.
TEST(QuaternionSlerp, ShortestArcAndBranches)
{
    // The dot product of q and -q is -1, the farthest apart two quaternions can be, yet they are
    // one rotation. Flipping one of them makes the path stand still at q for every t.
    const Quaternionf q = AxisAngle(Normalize(Vector3f(1, 2, 2)), 0.8f);
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f})
        EXPECT_TRUE(QuaternionsNear(Slerp(q, -q, t), q, 1e-6f));

    // Cosine exactly 0.95: the normalised linear branch.
    const Quaternionf a(0, 0, 0, 1);
    const Quaternionf b(std::sqrt(1.0f - 0.95f * 0.95f), 0, 0, 0.95f);
    // The linear branch is meant to start exactly at this value, so the premise is asserted before
    // the result is judged. Only the w parts contribute, 1 * 0.95, and that product does not
    // round.
    ASSERT_EQ(Dot(a, b), 0.95f);
    const float t = 0.25f;
    const Quaternionf lerped = a + (b - a) * t;
    // Exact equality is required, so Slerp must use this same formula. At t = 0.25 the w part is 1
    // - 0.05 * 0.25 = 0.9875 before the division by the length.
    const Quaternionf expected = lerped / std::sqrt(Dot(lerped, lerped));
    EXPECT_EQ(Slerp(a, b, t), expected);

    // Below 0.95: the spherical branch keeps the angle proportional to t.
    const Quaternionf c = AxisAngle(Vector3f(0, 1, 0), 2.0f);
    const Quaternionf s = Slerp(a, c, 0.25f);
    EXPECT_TRUE(QuaternionsNear(s, AxisAngle(Vector3f(0, 1, 0), 0.5f), 1e-6f));

    EXPECT_NEAR(QuaternionAngle(a, c), 2.0f, 1e-5f);
    // The dot product of a unit quaternion with itself can round to just above 1, where acos gives
    // a NaN; the minimum guards against that.
    EXPECT_EQ(QuaternionAngle(q, q), 2.0f * std::acos(std::fmin(std::fabs(Dot(q, q)), 1.0f)));
    // The tolerance is coarse because acos is very steep near 1: an error of 6e-8 in the cosine
    // already becomes about 7e-4 in the angle.
    EXPECT_NEAR(QuaternionAngle(q, -q), 0.0f, 1e-3f);
}

// No basis exists when the forward vector is zero or parallel to up. The matrix version then
// returns false and writes the identity, while the quaternion version leaves its output alone.
TEST(LookRotation, FailuresAndResult)
{
    Matrix3x3f out;
    out.SetZero();
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 1, 0), Vector3f(0, 1, 0), out));
    // In a 3x3 array the indices divisible by 4, namely 0, 4 and 8, are the diagonal.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out.m_Data[i], (i % 4 == 0) ? 1.0f : 0.0f);

    out.SetZero();
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 0, 0), Vector3f(0, 1, 0), out));
    EXPECT_EQ(out.Get(2, 2), 1.0f);

    // The forward vector need not have unit length. The z axis goes to forward and the x axis to
    // up cross forward, which here is (0, 0, -1).
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(2, 0, 0), Vector3f(0, 1, 0), out));
    EXPECT_TRUE(VectorsNear(out.MultiplyVector3(Vector3f(1, 0, 0)), Vector3f(0, 0, -1), 0.0f));
    EXPECT_TRUE(VectorsNear(out.MultiplyVector3(Vector3f(0, 1, 0)), Vector3f(0, 1, 0), 0.0f));
    EXPECT_TRUE(VectorsNear(out.MultiplyVector3(Vector3f(0, 0, 1)), Vector3f(1, 0, 0), 0.0f));

    Quaternionf q(1, 2, 3, 4);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 1, 0), Vector3f(0, 1, 0), q));
    // The preset value is not a unit quaternion and must come back untouched, so a caller can keep
    // its previous rotation on failure.
    EXPECT_EQ(q, Quaternionf(1, 2, 3, 4));
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 1), Vector3f(0, 1, 0), q));
    EXPECT_TRUE(VectorsNear(RotateVectorByQuat(q, Vector3f(0, 0, 1)), Normalize(Vector3f(1, 0, 1)), 1e-6f));
}

TEST(FromToRotation, IdentityHalfTurnAndGeneral)
{
    Matrix3x3f out;
    const Vector3f from = Normalize(Vector3f(1, 2, 3));
    FromToRotation(from, from, out);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(out.m_Data[i], (i % 4 == 0) ? 1.0f : 0.0f);

    // For opposite vectors the cross product is zero and gives no axis, so some perpendicular one
    // has to be chosen. Many half turns are valid, so the test asks just that v lands on -v.
    for (const Vector3f& v : {from, Vector3f(1, 0, 0), Vector3f(0, 0, -1)})
    {
        FromToRotation(v, -v, out);
        EXPECT_TRUE(VectorsNear(out.MultiplyVector3(v), -v, 1e-6f));
    }

    const Vector3f to = Normalize(Vector3f(-2, 0.5f, 1));
    FromToRotation(from, to, out);
    EXPECT_TRUE(VectorsNear(out.MultiplyVector3(from), to, 1e-6f));
    // Invert works in place, so a copy is used; success shows that the matrix is not singular.
    Matrix3x3f check = out;
    EXPECT_TRUE(check.Invert());
}
