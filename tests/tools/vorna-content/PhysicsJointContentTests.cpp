// The joints, the character controller and the wheel collider declared in content, written by their own
// transfers and read back from the built files; the values the builder refuses.
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"

namespace
{
using JointContentTest = BuiltContentTest;

// Two bodies; every joint kind on the first, connected to the second; a controller and a wheel.
const char* const kJointDeclaration =
    "file a\n"
    " object 1 GameObject Own\n"
    " object 2 Transform\n  gameObject 1\n"
    " object 3 Rigidbody\n  gameObject 1\n"
    " object 4 GameObject Other\n"
    " object 5 Transform\n  gameObject 4\n"
    " object 6 Rigidbody\n  gameObject 4\n"
    " object 10 FixedJoint\n  gameObject 1\n  connectedBody 6\n  breakForce 100\n  breakTorque infinity\n"
    "  enableCollision 1\n"
    " object 11 HingeJoint\n  gameObject 1\n  anchor -0.5 0 0\n  axis 0 1 0\n  useMotor 1\n  motor 90 100 1\n"
    "  useLimits 1\n  limits -30 90 0.25 0.5\n  useSpring 1\n  spring 10 2 45\n"
    "  autoConfigureConnectedAnchor 0\n  connectedAnchor 1 2 3\n"
    " object 12 SpringJoint\n  gameObject 1\n  connectedBody 6\n  spring 200\n  damper 10\n  maxDistance 0.75\n"
    "  minDistance 0.25\n"
    " object 13 CharacterJoint\n  gameObject 1\n  swingAxis 0 0 1\n  lowTwistLimit -40 0.1 5 1\n"
    "  highTwistLimit 60 0 0 0\n  swing1Limit 30 0.5 0 0\n  swing2Limit 170 0 2 3\n"
    " object 14 ConfigurableJoint\n  gameObject 1\n  secondaryAxis 1 0 0\n  xMotion 0\n  yMotion 1\n"
    "  angularZMotion 0\n  linearLimit 0.5 0.2 0 0\n  highAngularXLimit 45 0 0 0\n  yDrive 1 50 5 20\n"
    "  slerpDrive 3 10 1 1000\n  targetPosition 0 1 0\n  targetRotation 0 90 0\n  targetVelocity 1 0 0\n"
    "  rotationDriveMode 1\n  projectionMode 1\n  projectionDistance 0.2\n  projectionAngle 10\n"
    "  configuredInWorldSpace 1\n  swapBodies 1\n"
    " object 20 CharacterController\n  gameObject 4\n  height 2\n  radius 0.5\n  slopeLimit 45\n  stepOffset 0.3\n"
    "  skinWidth 0.08\n  minMoveDistance 0.01\n  center 0 1 0\n"
    " object 21 WheelCollider\n  gameObject 4\n  radius 0.3\n  suspensionDistance 0.3\n"
    "  suspensionSpring 8000 1000 0.5\n  mass 2\n  center 0 -0.1 0\n  forwardFriction 1 0.02 2 0.01 1\n"
    "  sidewaysFriction 1.5 0.03 2.5 0.02 0.5\n";

// Builds the whole declaration once and then checks object by object. Values with several numbers
// are given distinct entries where it matters, so a transfer that swapped two fields would show up
// as a wrong value.
TEST_F(JointContentTest, JointsControllerAndWheelReadBack)
{
    std::string error;
    ASSERT_TRUE(Build(kJointDeclaration, error)) << error;
    // These two serve as the expected ends of the joints: object 1 owns every joint, and object 6
    // is the Rigidbody on the other GameObject.
    GameObject* own = Load<GameObject>("a", 1);
    Rigidbody* other = Load<Rigidbody>("a", 6);
    // Fatal checks come before any use of a loaded pointer, because a failed load would otherwise
    // be dereferenced in the lines that follow.
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);

    FixedJoint* fixed = Load<FixedJoint>("a", 10);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetGameObjectPtr(), own);
    // connectedBody names the Rigidbody's number, 6, and not the number of the GameObject that
    // carries it, 4.
    EXPECT_EQ(fixed->GetConnectedBody().Get(), other);
    EXPECT_FLOAT_EQ(fixed->GetBreakForce(), 100.0f);
    // The word "infinity" is accepted as a number for break values and has to survive the write
    // and read as a float infinity.
    EXPECT_TRUE(std::isinf(fixed->GetBreakTorque()));
    EXPECT_TRUE(fixed->GetEnableCollision());

    HingeJoint* hinge = Load<HingeJoint>("a", 11);
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->GetAnchor(), Vector3f(-0.5f, 0.0f, 0.0f));
    EXPECT_EQ(hinge->GetAxis(), Vector3f(0.0f, 1.0f, 0.0f));
    // The hinge declares no connectedBody. Instance ID 0 shows that the stored reference itself is
    // empty, which a null result from Get() would not prove.
    EXPECT_EQ(hinge->GetConnectedBody().GetInstanceID(), 0);
    // Automatic configuration is turned off in the declaration next to an explicit
    // connectedAnchor, and both are expected back as written.
    EXPECT_FALSE(hinge->GetAutoConfigureConnectedAnchor());
    EXPECT_EQ(hinge->GetConnectedAnchor(), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(hinge->m_UseMotor);
    // "motor 90 100 1" fills target velocity, force and free spin in that order.
    EXPECT_FLOAT_EQ(hinge->m_Motor.targetVelocity, 90.0f);
    EXPECT_FLOAT_EQ(hinge->m_Motor.force, 100.0f);
    EXPECT_EQ(hinge->m_Motor.freeSpin, 1);
    EXPECT_TRUE(hinge->m_UseLimits);
    // "limits -30 90 0.25 0.5" is read as min, max, min bounce and max bounce. The next test has a
    // pair with min above max refused.
    EXPECT_FLOAT_EQ(hinge->m_Limits.min, -30.0f);
    EXPECT_FLOAT_EQ(hinge->m_Limits.max, 90.0f);
    EXPECT_FLOAT_EQ(hinge->m_Limits.minBounce, 0.25f);
    EXPECT_FLOAT_EQ(hinge->m_Limits.maxBounce, 0.5f);
    EXPECT_TRUE(hinge->m_UseSpring);
    // On a hinge, spring takes three numbers: "10 2 45" becomes spring, damper and target
    // position.
    EXPECT_FLOAT_EQ(hinge->m_Spring.spring, 10.0f);
    EXPECT_FLOAT_EQ(hinge->m_Spring.damper, 2.0f);
    EXPECT_FLOAT_EQ(hinge->m_Spring.targetPosition, 45.0f);
    // Not declared: an unbreakable joint.
    EXPECT_TRUE(std::isinf(hinge->GetBreakForce()));

    SpringJoint* spring = Load<SpringJoint>("a", 12);
    ASSERT_NE(spring, nullptr);
    // The same key name takes a single number on a SpringJoint, so how a spring line is read
    // depends on the object's class.
    EXPECT_FLOAT_EQ(spring->m_Spring, 200.0f);
    EXPECT_FLOAT_EQ(spring->m_Damper, 10.0f);
    // The declaration gives maxDistance 0.75 before minDistance 0.25. The refusal test shows that
    // a minDistance of 1 with no maxDistance declared is rejected, so keep the pair consistent
    // when changing either number.
    EXPECT_FLOAT_EQ(spring->m_MinDistance, 0.25f);
    EXPECT_FLOAT_EQ(spring->m_MaxDistance, 0.75f);

    CharacterJoint* character = Load<CharacterJoint>("a", 13);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_SwingAxis, Vector3f(0.0f, 0.0f, 1.0f));
    // Character joint limits hold four numbers: "-40 0.1 5 1" is limit, bounciness, spring and
    // damper. A low twist limit may be negative, whereas a swing1Limit of -10 is refused in the
    // next test.
    EXPECT_FLOAT_EQ(character->m_LowTwistLimit.limit, -40.0f);
    EXPECT_FLOAT_EQ(character->m_LowTwistLimit.bounciness, 0.1f);
    EXPECT_FLOAT_EQ(character->m_LowTwistLimit.spring, 5.0f);
    EXPECT_FLOAT_EQ(character->m_LowTwistLimit.damper, 1.0f);
    EXPECT_FLOAT_EQ(character->m_HighTwistLimit.limit, 60.0f);
    EXPECT_FLOAT_EQ(character->m_Swing1Limit.limit, 30.0f);
    EXPECT_FLOAT_EQ(character->m_Swing1Limit.bounciness, 0.5f);
    EXPECT_FLOAT_EQ(character->m_Swing2Limit.limit, 170.0f);
    // "170 0 2 3" uses different numbers for spring and damper, so reading 3 here confirms that
    // the last position is the damper.
    EXPECT_FLOAT_EQ(character->m_Swing2Limit.damper, 3.0f);

    ConfigurableJoint* configurable = Load<ConfigurableJoint>("a", 14);
    ASSERT_NE(configurable, nullptr);
    EXPECT_EQ(configurable->m_SecondaryAxis, Vector3f(1.0f, 0.0f, 0.0f));
    // Zero is a declared motion for x and must not be mistaken for a missing key.
    EXPECT_EQ(configurable->m_XMotion, 0);
    EXPECT_EQ(configurable->m_YMotion, 1);
    // zMotion is not declared, so 2 is the value the joint has without the key.
    EXPECT_EQ(configurable->m_ZMotion, 2);
    EXPECT_EQ(configurable->m_AngularZMotion, 0);
    // Only the first two numbers of "0.5 0.2 0 0" are checked, in the same limit and bounciness
    // order as on the character joint.
    EXPECT_FLOAT_EQ(configurable->m_LinearLimit.limit, 0.5f);
    EXPECT_FLOAT_EQ(configurable->m_LinearLimit.bounciness, 0.2f);
    EXPECT_FLOAT_EQ(configurable->m_HighAngularXLimit.limit, 45.0f);
    // "yDrive 1 50 5 20" fills mode, position spring, position damper and maximum force in that
    // order.
    EXPECT_EQ(configurable->m_YDrive.mode, 1);
    EXPECT_FLOAT_EQ(configurable->m_YDrive.positionSpring, 50.0f);
    EXPECT_FLOAT_EQ(configurable->m_YDrive.positionDamper, 5.0f);
    EXPECT_FLOAT_EQ(configurable->m_YDrive.maximumForce, 20.0f);
    // Mode 3 is accepted here, while the refusal test has a drive with mode 4 rejected.
    EXPECT_EQ(configurable->m_SlerpDrive.mode, 3);
    EXPECT_FLOAT_EQ(configurable->m_SlerpDrive.maximumForce, 1000.0f);
    EXPECT_EQ(configurable->m_TargetPosition, Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(configurable->m_TargetVelocity, Vector3f(1.0f, 0.0f, 0.0f));
    // 90 degrees about y: (0, sin 45, 0, cos 45).
    EXPECT_NEAR(configurable->m_TargetRotation.x, 0.0f, 1e-6f);
    // targetRotation is declared as three angles in degrees but stored as a quaternion, which uses
    // half the angle: 90 / 2 = 45, and sin 45 = cos 45 = sqrt(0.5), about 0.7071. A tolerance is
    // used because the conversion rounds. The negated quaternion would describe the same rotation
    // but fail these checks, so the sign matters.
    EXPECT_NEAR(configurable->m_TargetRotation.y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(configurable->m_TargetRotation.z, 0.0f, 1e-6f);
    EXPECT_NEAR(configurable->m_TargetRotation.w, std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(configurable->m_RotationDriveMode, 1);
    EXPECT_EQ(configurable->m_ProjectionMode, 1);
    EXPECT_FLOAT_EQ(configurable->m_ProjectionDistance, 0.2f);
    EXPECT_FLOAT_EQ(configurable->m_ProjectionAngle, 10.0f);
    EXPECT_TRUE(configurable->m_ConfiguredInWorldSpace);
    EXPECT_TRUE(configurable->m_SwapBodies);

    CharacterController* controller = Load<CharacterController>("a", 20);
    ASSERT_NE(controller, nullptr);
    // The controller and the wheel sit on object 4, not on the object that owns the joints, so
    // this also checks that owners are not mixed up.
    EXPECT_EQ(controller->GetGameObjectPtr(), Load<GameObject>("a", 4));
    EXPECT_FLOAT_EQ(controller->m_Height, 2.0f);
    EXPECT_FLOAT_EQ(controller->m_Radius, 0.5f);
    EXPECT_FLOAT_EQ(controller->m_SlopeLimit, 45.0f);
    EXPECT_FLOAT_EQ(controller->m_StepOffset, 0.3f);
    EXPECT_FLOAT_EQ(controller->m_SkinWidth, 0.08f);
    EXPECT_FLOAT_EQ(controller->m_MinMoveDistance, 0.01f);
    EXPECT_EQ(controller->m_Center, Vector3f(0.0f, 1.0f, 0.0f));

    WheelCollider* wheel = Load<WheelCollider>("a", 21);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FLOAT_EQ(wheel->m_Radius, 0.3f);
    EXPECT_FLOAT_EQ(wheel->m_SuspensionDistance, 0.3f);
    // "suspensionSpring 8000 1000 0.5" needs all three numbers; the refusal test shows the line
    // rejected when the last one is left out.
    EXPECT_FLOAT_EQ(wheel->m_SuspensionSpring.spring, 8000.0f);
    EXPECT_FLOAT_EQ(wheel->m_SuspensionSpring.damper, 1000.0f);
    EXPECT_FLOAT_EQ(wheel->m_SuspensionSpring.targetPosition, 0.5f);
    EXPECT_FLOAT_EQ(wheel->m_Mass, 2.0f);
    EXPECT_EQ(wheel->m_Center, Vector3f(0.0f, -0.1f, 0.0f));
    // A friction line has five numbers, starting with extremum slip and extremum value and ending
    // with asymptote value and stiffness. Forward "1 0.02 2 0.01 1" is checked at positions one
    // and four, sideways "1.5 0.03 2.5 0.02 0.5" at positions two and five.
    EXPECT_FLOAT_EQ(wheel->m_ForwardFriction.extremumSlip, 1.0f);
    EXPECT_FLOAT_EQ(wheel->m_ForwardFriction.asymptoteValue, 0.01f);
    EXPECT_FLOAT_EQ(wheel->m_SidewaysFriction.extremumValue, 0.03f);
    EXPECT_FLOAT_EQ(wheel->m_SidewaysFriction.stiffnessFactor, 0.5f);
}

// Covers values of the wrong range, order, count or kind, along with references that do not fit.
// Each text has one fault, so the message can be matched exactly.
TEST_F(JointContentTest, RefusesJointControllerAndWheelValuesItCannotStore)
{
    const std::string bodies = "file a\n object 1 GameObject G\n object 2 Rigidbody\n  gameObject 1\n";
    // With a joint to its own body the error names whichever key comes last and completes the bad
    // pair: connectedBody in the first case, gameObject in the second. Connecting to object 1
    // fails because it is a GameObject, not a Rigidbody. An axis is refused on a FixedJoint
    // although the same "0 1 0" is accepted on a hinge, and nan is refused for breakTorque
    // although infinity is allowed.
    const std::pair<std::string, std::string> cases[] = {
        // A joint to its own body, either way round.
        {bodies + " object 3 HingeJoint\n  gameObject 1\n  connectedBody 2\n",
         "line 5: cannot set connectedBody to '2' on HingeJoint"},
        {bodies + " object 3 FixedJoint\n  connectedBody 2\n  gameObject 1\n",
         "line 5: cannot set gameObject to '1' on FixedJoint"},
        {bodies + " object 3 SpringJoint\n  connectedBody 1\n", "line 5: cannot set connectedBody to '1' on SpringJoint"},
        {"file a\n object 1 HingeJoint\n  anchor nan 0 0\n", "line 2: cannot set anchor to 'nan 0 0' on HingeJoint"},
        {"file a\n object 1 HingeJoint\n  axis 0 inf 0\n", "line 2: cannot set axis to '0 inf 0' on HingeJoint"},
        {"file a\n object 1 FixedJoint\n  axis 0 1 0\n", "line 2: cannot set axis to '0 1 0' on FixedJoint"},
        {"file a\n object 1 FixedJoint\n  breakForce -1\n", "line 2: cannot set breakForce to '-1' on FixedJoint"},
        {"file a\n object 1 FixedJoint\n  breakTorque nan\n", "line 2: cannot set breakTorque to 'nan' on FixedJoint"},
        {"file a\n object 1 HingeJoint\n  limits 10 -10 0 0\n", "line 2: cannot set limits to '10 -10 0 0' on HingeJoint"},
        {"file a\n object 1 HingeJoint\n  limits -400 0 0 0\n", "line 2: cannot set limits to '-400 0 0 0' on HingeJoint"},
        {"file a\n object 1 HingeJoint\n  motor 90 -1 0\n", "line 2: cannot set motor to '90 -1 0' on HingeJoint"},
        {"file a\n object 1 HingeJoint\n  useMotor 2\n", "line 2: cannot set useMotor to '2' on HingeJoint"},
        {"file a\n object 1 SpringJoint\n  minDistance 1\n", "line 2: cannot set minDistance to '1' on SpringJoint"},
        {"file a\n object 1 CharacterJoint\n  swing1Limit -10 0 0 0\n",
         "line 2: cannot set swing1Limit to '-10 0 0 0' on CharacterJoint"},
        {"file a\n object 1 CharacterJoint\n  lowTwistLimit 0 1.5 0 0\n",
         "line 2: cannot set lowTwistLimit to '0 1.5 0 0' on CharacterJoint"},
        {"file a\n object 1 ConfigurableJoint\n  xMotion 3\n", "line 2: cannot set xMotion to '3' on ConfigurableJoint"},
        {"file a\n object 1 ConfigurableJoint\n  xDrive 4 0 0 0\n", "line 2: cannot set xDrive to '4 0 0 0' on ConfigurableJoint"},
        {"file a\n object 1 CharacterController\n  slopeLimit 200\n",
         "line 2: cannot set slopeLimit to '200' on CharacterController"},
        {"file a\n object 1 CharacterController\n  radius -0.5\n", "line 2: cannot set radius to '-0.5' on CharacterController"},
        {"file a\n object 1 WheelCollider\n  mass 0\n", "line 2: cannot set mass to '0' on WheelCollider"},
        {"file a\n object 1 WheelCollider\n  suspensionSpring 8000 1000\n",
         "line 2: cannot set suspensionSpring to '8000 1000' on WheelCollider"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the streamed
        // text tells which declaration it was.
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}
} // namespace
