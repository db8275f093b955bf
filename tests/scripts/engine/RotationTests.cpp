// Quaternion and Matrix4x4: the managed products and transforms against the engine's math bit for bit,
// and the operations that go to the engine by internal call (Euler angles, axis-angle, look rotation,
// inverse, TRS) with the values passed by address.
#include <cmath>

#include "EngineScriptFixture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rotation.h"
#include "tests/support/LogCapture.h"

// The file's own names, kept apart from the other test files of its batch.
namespace engine_rotation_tests
{

namespace
{

// Unit and non-unit rotations (a non-unit quaternion scales and skews what it rotates).
const Q kRotations[] = {{0.0f, 0.0f, 0.0f, 1.0f},
                        {0.0f, 0.70710677f, 0.0f, 0.70710677f},
                        {0.18257419f, 0.36514837f, 0.5477226f, 0.73029674f},
                        {-0.3f, 0.1f, 0.9f, -0.2f},
                        {1.5f, -2.0f, 0.25f, 3.0f},
                        {1e-3f, -7.0f, 42.0f, 0.5f}};
// Sizes run from 1e-5 to 3e4, partly within one point, so a sum taken in another order is likely
// to show in the last bits.
const V3 kPoints[] = {{1.0f, 0.0f, 0.0f}, {0.3f, -1.7f, 2.2f}, {100.0f, 0.001f, -55.5f}, {-1e-5f, 3e4f, 0.7f}};

// The address of m00 stands for the whole matrix, so this holds only while the sixteen floats of
// M4 lie side by side in the element order of Matrix4x4f.
Matrix4x4f ToNative(const M4& m) { return Matrix4x4f(&m.m00); }

// Element i is sin(seed + 1.37 * i) * (1 + i), so the sizes grow up to 16 and the signs vary. The
// bottom row is not 0, 0, 0, 1, which makes these general matrices and not affine ones.
M4 Sample(float seed)
{
    M4 m;
    float* e = &m.m00;
    for (int i = 0; i < 16; ++i)
        e[i] = std::sin(seed + static_cast<float>(i) * 1.37f) * (1.0f + static_cast<float>(i));
    return m;
}

// All 24 pairs are compared by bits, so both sides must do the same float operations in the same
// order. The non-unit rotations take part too: a side that normalised its quaternion first would
// give another result for them.
TEST_F(EngineScriptTest, QuaternionRotationOfPointsMatchesTheEngineBitForBit)
{
    for (const Q& a : kRotations)
        for (const V3& p : kPoints)
            EXPECT_SAME_BITS3(Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(a, p),
                              RotateVectorByQuat(Native(a), Native(p)));
}

// The managed product sums y and z in another order than the engine's (w1*y2 + y1*w2 + z1*x2 - x1*z2
// against w1*y2 - x1*z2 + y1*w2 + z1*x2): exact inputs give the same bits, others agree to the rounding of the sums.
TEST_F(EngineScriptTest, QuaternionProductIsTheHamiltonProduct)
{
    // The components are multiples of 1/4 and at most 3 in size, so their products are multiples
    // of 1/16 and at most 9. Such sums fit a float exactly, and the order of the terms cannot
    // change a bit.
    const Q exact[] = {{0.5f, -1.25f, 2.0f, 3.0f}, {1.0f, 0.0f, -0.5f, 0.25f}, {-2.0f, 1.5f, 0.75f, 1.0f}};
    for (const Q& a : exact)
        for (const Q& b : exact)
        {
            const Q managed =
                Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b);
            const Quaternionf native = Native(a) * Native(b);
            EXPECT_EQ(Bits(managed.x), Bits(native.x));
            EXPECT_EQ(Bits(managed.y), Bits(native.y));
            EXPECT_EQ(Bits(managed.z), Bits(native.z));
            EXPECT_EQ(Bits(managed.w), Bits(native.w));
        }
    // i * j = k, j * i = -k: the order of the factors matters.
    const Q i{1, 0, 0, 0}, j{0, 1, 0, 0};
    // The z of a product holds x1*y2 - y1*x2. For i * j that is 1*1 - 0*0 = 1, for j * i it is 0*0
    // - 1*1 = -1.
    const Q k = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(i, j);
    EXPECT_EQ(k.z, 1.0f);
    EXPECT_EQ(Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(j, i).z, -1.0f);
    for (const Q& a : kRotations)
        for (const Q& b : kRotations)
        {
            const Q managed =
                Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b);
            const Quaternionf native = Native(a) * Native(b);
            // Only y and z are summed in different orders, so x and w must agree by bits even
            // where the inputs round.
            EXPECT_EQ(Bits(managed.x), Bits(native.x));
            EXPECT_EQ(Bits(managed.w), Bits(native.w));
            // The summation orders differ by the rounding of a few terms of the size of |a| |b|.
            const float scale = std::sqrt(Dot(Native(a), Native(a)) * Dot(Native(b), Native(b)));
            // The allowed error grows with the factors. The last rotation times itself has a scale
            // of about 1813, which allows about 7.3e-4; for two unit rotations the bound is about
            // 4e-7.
            EXPECT_NEAR(managed.y, native.y, scale * 4e-7f);
            EXPECT_NEAR(managed.z, native.z, scale * 4e-7f);
        }
}

TEST_F(EngineScriptTest, EulerAnglesRoundTripThroughTheEngine)
{
    // Each axis is checked with a vector that it moves: 90 degrees about y takes +z to +x, and 90
    // degrees about x takes +y to +z. The comparisons are approximate because 90 degrees has no
    // exact value in float radians.
    const V3 forward{0, 0, 1}, up{0, 1, 0};
    const V3 turned = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        Call_VornaEngine_Quaternion_Euler_Single_Single_Single(0.0f, 90.0f, 0.0f), forward);
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
    const V3 tilted = Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
        Call_VornaEngine_Quaternion_Euler_Single_Single_Single(90.0f, 0.0f, 0.0f), up);
    EXPECT_NEAR(tilted.z, 1.0f, 1e-6f);
    EXPECT_NEAR(tilted.y, 0.0f, 1e-6f);

    // Angles come back in positive form, so -10 is read as 350. The y and z angles must stay at
    // the low end: a tiny negative angle wrapped to nearly 360 would miss the tolerance.
    Q tenDown = Call_VornaEngine_Quaternion_Euler_Single_Single_Single(-10.0f, 0.0f, 0.0f);
    const V3 euler = Call_VornaEngine_Quaternion_get_eulerAngles(&tenDown);
    EXPECT_NEAR(euler.x, 350.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
    // Degrees become radians with the script API's factor before the engine builds the rotation.
    EXPECT_SAME_BITS3(Call_VornaEngine_Quaternion_Euler_VornaEngine_Vector3(V3{30.0f, 45.0f, 60.0f}),
                      EulerToQuaternion(Vector3f(30.0f * 0.017453292f, 45.0f * 0.017453292f, 60.0f * 0.017453292f)));
}

TEST_F(EngineScriptTest, AxisAngleInverseSlerpAndLookRotation)
{
    // A zero axis gives no direction to turn about, and the result is the identity whatever the
    // angle.
    const Q none = Call_VornaEngine_Quaternion_AngleAxis_Single_VornaEngine_Vector3(90.0f, V3{0, 0, 0});
    EXPECT_EQ(none.w, 1.0f);
    EXPECT_EQ(none.x, 0.0f);
    // The axis has length 2 and must be normalised first. Half of 90 degrees is 45, whose sine and
    // cosine are both sqrt(0.5); with the raw axis y would be about 1.414.
    const Q quarter = Call_VornaEngine_Quaternion_AngleAxis_Single_VornaEngine_Vector3(90.0f, V3{0, 2, 0});
    EXPECT_FLOAT_EQ(quarter.y, std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(quarter.w, std::sqrt(0.5f));

    // The conjugate, not normalised: a length-2 quaternion stays length 2.
    const Q inverse = Call_VornaEngine_Quaternion_Inverse_VornaEngine_Quaternion(Q{1, 1, 1, 1});
    // The squared length is 4, so dividing by it would give -0.25 and 0.25. The expected values
    // show that only the signs of x, y and z change.
    EXPECT_EQ(inverse.x, -1.0f);
    EXPECT_EQ(inverse.y, -1.0f);
    EXPECT_EQ(inverse.z, -1.0f);
    EXPECT_EQ(inverse.w, 1.0f);

    // t is clamped by the engine.
    const Q a{0, 0, 0, 1}, b{0, 0.70710677f, 0, 0.70710677f};
    // With t clamped to 1 the result is b. Unclamped, t = 3 would carry the 90 degree turn on to
    // 270 degrees, where y is still about 0.707 but w is about -0.707, so it is the check of w
    // that tells the two apart.
    const Q past = Call_VornaEngine_Quaternion_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(a, b, 3.0f);
    EXPECT_FLOAT_EQ(past.y, b.y);
    EXPECT_FLOAT_EQ(past.w, b.w);

    const Q look = Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(V3{1, 0, 0});
    // The first check ties the managed rotation by look to the engine's. The one after it checks
    // the meaning: the +z axis must end up along the viewing direction +x.
    EXPECT_SAME_BITS3(
        Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(look, V3{0, 0, 1}),
        RotateVectorByQuat(Native(look), Vector3f(0, 0, 1)));
    const V3 turned =
        Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(look, V3{0, 0, 1});
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);

    // The capture has to exist before the call below, or the message about the zero vector would
    // not be counted. A zero direction yields the identity and one message.
    LogCapture log;
    const Q zero = Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(V3{0, 0, 0});
    EXPECT_EQ(zero.w, 1.0f);
    EXPECT_EQ(log.Count("Look rotation viewing vector is zero"), 1);
}

TEST_F(EngineScriptTest, QuaternionInequalityAndHash)
{
    Q q{0.1f, 0.2f, 0.3f, 0.9273618f};
    // Negating all four components describes the same rotation, yet the operator must call the two
    // unequal.
    const Q negated{-q.x, -q.y, -q.z, -q.w};
    EXPECT_FALSE(Call_VornaEngine_Quaternion_op_Inequality_VornaEngine_Quaternion_VornaEngine_Quaternion(q, q));
    EXPECT_TRUE(Call_VornaEngine_Quaternion_op_Inequality_VornaEngine_Quaternion_VornaEngine_Quaternion(q, negated));
    Q identity = Call_VornaEngine_Quaternion_get_identity();
    Q minusOne{0, 0, 0, -1};
    // The two quaternions differ only in the sign of w, so the hash has to depend on that sign.
    EXPECT_NE(Call_VornaEngine_Quaternion_GetHashCode(&identity), Call_VornaEngine_Quaternion_GetHashCode(&minusOne));
    EXPECT_EQ(Text(Call_VornaEngine_Quaternion_ToString(&identity)), "(0.0, 0.0, 0.0, 1.0)");
}

TEST_F(EngineScriptTest, MatrixProductsAndTransformsMatchTheEngineBitForBit)
{
    for (float s : {0.0f, 0.7f, 2.9f, -4.1f})
    {
        M4 a = Sample(s), b = Sample(s + 10.0f);
        Matrix4x4f native = ToNative(a);
        // The argument is the right-hand factor, so native becomes a * b, the same order as the
        // operands of the managed operator. Swapped factors would in general give another matrix.
        native *= ToNative(b);
        const M4 product = Call_VornaEngine_Matrix4x4_op_Multiply_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(a, b);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(Bits((&product.m00)[i]), Bits(native[i])) << "element " << i << " of sample " << s;
        for (const V3& p : kPoints)
        {
            // The bottom row of a sample is arbitrary, so a division by w on just one of the two
            // sides would change the result.
            EXPECT_SAME_BITS3(Call_VornaEngine_Matrix4x4_MultiplyPoint3x4_VornaEngine_Vector3(&a, p),
                              ToNative(a).MultiplyPoint3(Native(p)));
            EXPECT_SAME_BITS3(Call_VornaEngine_Matrix4x4_MultiplyVector_VornaEngine_Vector3(&a, p),
                              ToNative(a).MultiplyVector3(Native(p)));
        }
    }
}

TEST_F(EngineScriptTest, MatrixElementsColumnsAndTheEngineOperations)
{
    // Translation (1, 2, 3), a quarter turn about y and a uniform scale of 2. Most of the checks
    // below read this matrix, so a step added here must leave it unchanged.
    M4 trs = Call_VornaEngine_Matrix4x4_TRS_VornaEngine_Vector3_VornaEngine_Quaternion_VornaEngine_Vector3(
        V3{1, 2, 3}, Q{0, 0.70710677f, 0, 0.70710677f}, V3{2, 2, 2});
    Matrix4x4f native;
    native.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0.70710677f, 0, 0.70710677f), Vector3f(2, 2, 2));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(Bits((&trs.m00)[i]), Bits(native[i])) << i;
    // Elements are stored column by column, at index row + 4 * column. Row 0, column 3 is
    // therefore index 12, the x of the translation.
    EXPECT_EQ(Call_VornaEngine_Matrix4x4_get_Item_Int32_Int32(&trs, 0, 3),
              Call_VornaEngine_Matrix4x4_get_Item_Int32(&trs, 12));
    const V4 translation = Call_VornaEngine_Matrix4x4_GetColumn_Int32(&trs, 3);
    EXPECT_EQ(translation.x, 1.0f);
    EXPECT_EQ(translation.y, 2.0f);
    EXPECT_EQ(translation.z, 3.0f);
    EXPECT_EQ(translation.w, 1.0f);
    const V4 row = Call_VornaEngine_Matrix4x4_GetRow_Int32(&trs, 0);
    EXPECT_EQ(row.w, 1.0f);
    // Row 5, column 0 silently reads index 5 (m11).
    EXPECT_EQ(Call_VornaEngine_Matrix4x4_get_Item_Int32_Int32(&trs, 5, 0), trs.m11);
    // The bounds check is on the flat index: 16 is the first one past the end, while row 5 above
    // still lands inside.
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Matrix4x4_get_Item_Int32(&trs, 16); }),
              "IndexOutOfRangeException: Invalid matrix index!");

    // For an affine matrix the full projective transform agrees with the affine one.
    const V3 p{0.5f, -1.0f, 4.0f};
    // The bottom row is 0, 0, 0, 1, so w comes out as 1 and dividing by it changes no bit.
    const V3 projected = Call_VornaEngine_Matrix4x4_MultiplyPoint_VornaEngine_Vector3(&trs, p);
    EXPECT_SAME_BITS3(projected, Call_VornaEngine_Matrix4x4_MultiplyPoint3x4_VornaEngine_Vector3(&trs, p));
    // Directions ignore the translation. If it were added, x would be 1 here.
    const V3 direction = Call_VornaEngine_Matrix4x4_MultiplyVector_VornaEngine_Vector3(&trs, V3{0, 0, 0});
    EXPECT_EQ(direction.x, 0.0f);

    // The inverse has to undo the scale, the turn and the translation together for the product to
    // pass as the identity. Testing trs itself shows that the identity test can also say no.
    M4 inverse = Call_VornaEngine_Matrix4x4_get_inverse(&trs);
    M4 back = Call_VornaEngine_Matrix4x4_op_Multiply_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(trs, inverse);
    EXPECT_TRUE(Call_VornaEngine_Matrix4x4_get_isIdentity(&back));
    EXPECT_FALSE(Call_VornaEngine_Matrix4x4_get_isIdentity(&trs));

    M4 singular = Call_VornaEngine_Matrix4x4_get_zero();
    singular.m00 = 1.0f;
    // Starting from the identity proves that a failed Invert writes its destination: if it left
    // dest alone, the ones on the diagonal would remain.
    M4 dest = Call_VornaEngine_Matrix4x4_get_identity();
    EXPECT_FALSE(Call_VornaEngine_Matrix4x4_Invert_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4Ref(singular, &dest));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((&dest.m00)[i], 0.0f) << i;
    // The form that returns a matrix has no success flag, and a singular input gives zeros.
    // Handing the input back would leave m00 at 1.
    M4 singularInverse = Call_VornaEngine_Matrix4x4_Inverse_VornaEngine_Matrix4x4(singular);
    EXPECT_EQ(singularInverse.m00, 0.0f);

    M4 transposed = Call_VornaEngine_Matrix4x4_get_transpose(&trs);
    // m03 is 1 and m30 of trs is 0, so an untransposed copy would fail this check.
    EXPECT_EQ(transposed.m30, trs.m03);

    // Equality tolerates 1e-6 in one element; Equals does not.
    M4 nudged = trs;
    // For a turn about y this element is 0, so the nudge is not lost to rounding as it could be on
    // a large value.
    nudged.m12 += 1e-6f;
    EXPECT_TRUE(Call_VornaEngine_Matrix4x4_op_Equality_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(trs, nudged));
    EXPECT_FALSE(Call_VornaEngine_Matrix4x4_op_Inequality_VornaEngine_Matrix4x4_VornaEngine_Matrix4x4(trs, nudged));
    // Equals takes an object, so the struct has to be boxed with its own class first.
    auto* boxed = zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_Matrix4x4), &nudged);
    EXPECT_FALSE(Call_VornaEngine_Matrix4x4_Equals_Object(&trs, boxed));
}

} // namespace

} // namespace engine_rotation_tests
