// VornaEngine.Transform's poses over real engine transforms: world and local positions, rotations and
// scales, Euler angles, the matrices, point and direction mappings, Translate, Rotate and LookAt, each
// against values worked out by hand.
#include <cmath>

#include "tests/Runtime/Mono/Bridge/TransformTestSupport.h"

namespace
{

constexpr float kHalfSqrt2 = 0.70710677f;

class TransformPoseTest : public TransformScriptTest
{
protected:
    // A root at (1, 2, 3), turned 90 degrees about Y (x goes to -z), scaled by 2, with a child at local
    // (1, 0, 0).
    void SetUp() override
    {
        TransformScriptTest::SetUp();
        m_Root = Managed(Named("root"));
        m_Child = Managed(Named("child", Native(m_Root)->GetGameObjectPtr()));
        Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(m_Root, V3{1, 2, 3});
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(m_Root, Q{0, kHalfSqrt2, 0, kHalfSqrt2});
        Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(m_Root, V3{2, 2, 2});
        Call_VornaEngine_Transform_set_localPosition_VornaEngine_Vector3(m_Child, V3{1, 0, 0});
    }
    ManagedTransform* m_Root = nullptr;
    ManagedTransform* m_Child = nullptr;
};

TEST_F(TransformPoseTest, WorldAndLocalValuesFollowTheParent)
{
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(m_Root), 1, 2, 3);
    // (1, 2, 3) + turn(2 * (1, 0, 0)) = (1, 2, 3) + (0, 0, -2).
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(m_Child), 1, 2, 1);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_localPosition(m_Child), 1, 0, 0);
    // The child's world rotation is the parent's; its local one stays the identity.
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_rotation(m_Child), 0, kHalfSqrt2, 0, kHalfSqrt2);
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_localRotation(m_Child), 0, 0, 0, 1);

    // Setting the world position stores the matching local one: (1, 2, -1) is two units further along
    // world -z, which is the parent's +x, and one unit in the parent's space is two in the world.
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(m_Child, V3{1, 2, -1});
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_localPosition(m_Child), 2, 0, 0);

    Call_VornaEngine_Transform_set_localScale_VornaEngine_Vector3(m_Child, V3{1, 3, 1});
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_localScale(m_Child), 1, 3, 1);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_lossyScale(m_Child), 2, 6, 2);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_lossyScale(m_Root), 2, 2, 2);

    // The local rotation is stored normalised.
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(m_Child, Q{0, 0, 2, 0});
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_localRotation(m_Child), 0, 0, 1, 0);
}

TEST_F(TransformPoseTest, PointsAndDirectionsMapBothWays)
{
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(m_Root, V3{1, 0, 0}), 1, 2, 1);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_TransformPoint_Single_Single_Single(m_Root, 0, 1, 0), 1, 4, 3);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_InverseTransformPoint_VornaEngine_Vector3(m_Root, V3{1, 2, 1}), 1, 0, 0);
    // The child's point (0, 0, 1): its parent's (1, 0, 1), turned and doubled to (2, 0, -2) plus (1, 2, 3).
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_TransformPoint_VornaEngine_Vector3(m_Child, V3{0, 0, 1}), 3, 2, 1);
    // Directions turn but are neither scaled nor moved.
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_TransformDirection_VornaEngine_Vector3(m_Root, V3{1, 0, 0}), 0, 0, -1);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_InverseTransformDirection_VornaEngine_Vector3(m_Root, V3{0, 0, -1}), 1, 0,
                   0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_forward(m_Root), 1, 0, 0);
}

TEST_F(TransformPoseTest, MatricesAreTheWorldPoseAndItsInverse)
{
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(m_Root, Q{0, 0, 0, 1});
    const VornaEngine_Matrix4x4_t toWorld = Call_VornaEngine_Transform_get_localToWorldMatrix(m_Root);
    EXPECT_FLOAT_EQ(toWorld.m00, 2);
    EXPECT_FLOAT_EQ(toWorld.m11, 2);
    EXPECT_FLOAT_EQ(toWorld.m22, 2);
    EXPECT_FLOAT_EQ(toWorld.m03, 1);
    EXPECT_FLOAT_EQ(toWorld.m13, 2);
    EXPECT_FLOAT_EQ(toWorld.m23, 3);
    EXPECT_FLOAT_EQ(toWorld.m33, 1);
    const VornaEngine_Matrix4x4_t toLocal = Call_VornaEngine_Transform_get_worldToLocalMatrix(m_Root);
    EXPECT_FLOAT_EQ(toLocal.m00, 0.5f);
    EXPECT_FLOAT_EQ(toLocal.m03, -0.5f);
    EXPECT_FLOAT_EQ(toLocal.m13, -1.0f);
    EXPECT_FLOAT_EQ(toLocal.m23, -1.5f);
}

TEST_F(TransformPoseTest, EulerAnglesRoundTripInDegrees)
{
    struct Case
    {
        V3 degrees;
    };
    for (const Case& c : {Case{{0, 90, 0}}, Case{{30, 0, 0}}, Case{{0, 0, 45}}, Case{{10, 20, 30}}})
    {
        SCOPED_TRACE(testing::Message() << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z);
        Call_VornaEngine_Transform_set_eulerAngles_VornaEngine_Vector3(m_Root, c.degrees);
        const V3 back = Call_VornaEngine_Transform_get_eulerAngles(m_Root);
        EXPECT_NEAR(back.x, c.degrees.x, 1e-3f);
        EXPECT_NEAR(back.y, c.degrees.y, 1e-3f);
        EXPECT_NEAR(back.z, c.degrees.z, 1e-3f);
        Call_VornaEngine_Transform_set_localEulerAngles_VornaEngine_Vector3(m_Child, c.degrees);
        const V3 local = Call_VornaEngine_Transform_get_localEulerAngles(m_Child);
        EXPECT_NEAR(local.x, c.degrees.x, 1e-3f);
        EXPECT_NEAR(local.y, c.degrees.y, 1e-3f);
        EXPECT_NEAR(local.z, c.degrees.z, 1e-3f);
    }
    // 90 degrees about Y as a quaternion, then the child's world angles add its parent's.
    Call_VornaEngine_Transform_set_eulerAngles_VornaEngine_Vector3(m_Root, V3{0, 90, 0});
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_rotation(m_Root), 0, kHalfSqrt2, 0, kHalfSqrt2);
    Call_VornaEngine_Transform_set_localEulerAngles_VornaEngine_Vector3(m_Child, V3{0, 45, 0});
    EXPECT_NEAR(Call_VornaEngine_Transform_get_eulerAngles(m_Child).y, 135.0f, 1e-3f);
}

TEST_F(TransformPoseTest, TranslateInSelfAndWorldSpace)
{
    // The root turned 90 degrees about Y: its own +x is world -z, and one of its units is one world unit
    // (a direction is not scaled).
    Call_VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(m_Root, V3{1, 0, 0}, 1);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(m_Root), 1, 2, 2);
    Call_VornaEngine_Transform_Translate_VornaEngine_Vector3_VornaEngine_TransformSpace(m_Root, V3{1, 0, 0}, 0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(m_Root), 2, 2, 2);
    // The short forms move in Self space.
    Call_VornaEngine_Transform_Translate_VornaEngine_Vector3(m_Root, V3{0, 0, 1});
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(m_Root), 3, 2, 2);
    Call_VornaEngine_Transform_Translate_Single_Single_Single(m_Root, 1, 0, 0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(m_Root), 3, 2, 1);
    Call_VornaEngine_Transform_Translate_Single_Single_Single_VornaEngine_TransformSpace(m_Root, 0, 5, 0, 0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_position(m_Root), 3, 7, 1);
}

TEST_F(TransformPoseTest, RotateAboutTheWorldOrTheOwnAxes)
{
    // Turned 90 degrees about X, the object's forward (0, 0, 1) points down world -y.
    const Q aboutX{kHalfSqrt2, 0, 0, kHalfSqrt2};
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(m_Root, aboutX);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_forward(m_Root), 0, -1, 0);
    // About the world's Y the downward forward stays where it is.
    Call_VornaEngine_Transform_Rotate_VornaEngine_Vector3_VornaEngine_TransformSpace(m_Root, V3{0, 90, 0}, 0);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_forward(m_Root), 0, -1, 0);
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_rotation(m_Root), 0.5f, 0.5f, -0.5f, 0.5f);
    // About its own Y (the world's z after the turn about X) forward swings to world +x.
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(m_Root, aboutX);
    Call_VornaEngine_Transform_Rotate_VornaEngine_Vector3_VornaEngine_TransformSpace(m_Root, V3{0, 90, 0}, 1);
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_forward(m_Root), 1, 0, 0);
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_rotation(m_Root), 0.5f, 0.5f, 0.5f, 0.5f);
}

TEST_F(TransformPoseTest, LookAtTurnsForwardOntoTheTarget)
{
    GameObject& target = Named("target");
    ManagedTransform* targetTransform = Managed(target);
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(m_Root, Q{0, 0, 0, 1});
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(targetTransform, V3{1, 2, -7});
    Call_VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(m_Root, targetTransform, V3{0, 1, 0});
    // Straight down world -z: half a turn about Y.
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_forward(m_Root), 0, 0, -1);
    const Q halfTurn = Call_VornaEngine_Transform_get_rotation(m_Root);
    EXPECT_NEAR(std::fabs(halfTurn.y), 1.0f, 1e-5f);

    Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(m_Root, V3{5, 2, 3}, V3{0, 1, 0});
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_rotation(m_Root), 0, kHalfSqrt2, 0, kHalfSqrt2);
    // Straight up, along the up vector: the look rotation fails and forward is turned onto the direction.
    Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(m_Root, V3{1, 9, 3}, V3{0, 1, 0});
    EXPECT_V3_NEAR(Call_VornaEngine_Transform_get_forward(m_Root), 0, 1, 0);
}

TEST_F(TransformPoseTest, LookAtNothingLeavesTheRotation)
{
    const Q before = Call_VornaEngine_Transform_get_rotation(m_Root);
    // Its own position: no direction to look along.
    Call_VornaEngine_Transform_LookAt_VornaEngine_Vector3_VornaEngine_Vector3(m_Root, V3{1, 2, 3}, V3{0, 1, 0});
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_rotation(m_Root), before.x, before.y, before.z, before.w);
    // A null target and a destroyed one.
    Call_VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(m_Root, nullptr, V3{0, 1, 0});
    GameObject& target = Named("target");
    ManagedTransform* gone = Managed(target);
    Call_VornaEngine_Transform_set_position_VornaEngine_Vector3(gone, V3{9, 9, 9});
    DestroyGameObjectHierarchy(target);
    Call_VornaEngine_Transform_LookAt_VornaEngine_Transform_VornaEngine_Vector3(m_Root, gone, V3{0, 1, 0});
    EXPECT_Q_NEAR(Call_VornaEngine_Transform_get_rotation(m_Root), before.x, before.y, before.z, before.w);
}

TEST_F(TransformPoseTest, NullAndDestroyedReceiversRaise)
{
    EXPECT_EQ(Raised([] { Call_VornaEngine_Transform_get_position(nullptr); }).rfind("NullReferenceException", 0), 0u);
    GameObject& doomed = Named("doomed");
    ManagedTransform* gone = Managed(doomed);
    DestroyGameObjectHierarchy(doomed);
    EXPECT_EQ(Raised([&] { Call_VornaEngine_Transform_get_position(gone); }).rfind("NullReferenceException", 0), 0u);
    EXPECT_EQ(Raised(
                  [&] {
                      Call_VornaEngine_Transform_Translate_VornaEngine_Vector3(gone, V3{1, 0, 0});
                  })
                  .rfind("NullReferenceException", 0),
              0u);
}

} // namespace
