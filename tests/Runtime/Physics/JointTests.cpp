// Joint components at a fixed 0.02 s: world frames from anchors and axes (a table), the kit frames and
// break limits they hand over, hinge limits, motor and flags, spring distances, breaking with
// "OnJointBreak", and refused script values.
#include <cmath>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/Joints.h"
#include "tests/support/LogCapture.h"

namespace
{
// The components take angles and angular speeds in degrees, the kit descriptors hold radians, so
// expected kit values are written as fractions of this.
constexpr float kPi = 3.1415927f;

// Compares component by component with an absolute tolerance of 1e-5, which absorbs the rounding
// left by the 0.70710677 quaternions. The text names the case in a failure, which matters where
// one loop checks a whole table.
void ExpectVector(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}
void ExpectVector(const NxVec3& actual, const Vector3f& expected, const char* what)
{
    ExpectVector(Vector3f(actual.x, actual.y, actual.z), expected, what);
}

// The tests follow one path: a component's settings are filled in, the kit joint is made from
// them, and the kit's descriptor is read back with saveToDesc or the bodies are stepped. Reading
// the descriptor shows what the kit really received, which can differ from the component's fields
// when limits are exchanged or clamped.
class JointTest : public PhysicsTest
{
protected:
    // Adds the body before the joint and returns the joint, so a test that needs the body looks it
    // up by class ID. The callback sees the defaults already in place, and what it sets has
    // reached the kit joint by the time this returns.
    template <class T, class Prepare>
    T* Jointed(GameObject* gameObject, Prepare prepare)
    {
        AddBody(gameObject);
        return AddComponent<T>(gameObject, prepare);
    }
};

TEST_F(JointTest, WorldFrameFromAnchorAndAxis)
{
    // Axis and anchor are in the object's own space, the three expected vectors in world space.
    struct Case
    {
        const char* what;
        Vector3f axis, anchor;
        Vector3f worldAnchor, worldAxis, worldNormal;
    };
    // Worked by hand: normal = axis x anchor, made perpendicular and unit; when nothing is left, (0, -z, y)
    // for an axis mostly along z, else (-y, x, 0). The object sits at (2, 0, 0) turned 90 degrees about z.
    const Case cases[] = {
        {"zero axis acts as x", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {"anchor at the origin", {0, 2, 0}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {0, -1, 0}},
        {"anchor along a z axis", {0, 0, 1}, {0, 0, 3}, {2, 0, 3}, {0, 0, 1}, {1, 0, 0}},
        {"general", {1, 0, 0}, {1, 1, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}},
    };
    GameObject* object = MakeObject("Hinged", Vector3f(2, 0, 0));
    // This quarter turn maps a local (x, y) to (-y, x). In the first case the anchor (0, 1, 0)
    // becomes (-1, 0, 0), and the position (2, 0, 0) moves it to (1, 0, 0). In the third the cross
    // product is zero, so the local normal is (0, -1, 0), which turns into (1, 0, 0).
    object->GetTransform().SetRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
    auto* joint = Jointed<FixedJoint>(object, [](FixedJoint&) {});
    for (const Case& c : cases)
    {
        // One joint serves the whole table, so both inputs are set for each case and nothing
        // carries over from the one before.
        joint->SetAxis(c.axis);
        joint->SetAnchor(c.anchor);
        Vector3f anchor, axis, normal;
        joint->CalculateWorldFrame(anchor, axis, normal);
        ExpectVector(anchor, c.worldAnchor, c.what);
        ExpectVector(axis, c.worldAxis, c.what);
        ExpectVector(normal, c.worldNormal, c.what);
    }
}

TEST_F(JointTest, KitFramesAndBreakLimits)
{
    // Own body at (0, 2, 0) turned 90 degrees about z, anchor (0, 0.5, 0): world anchor (-0.5, 2, 0).
    GameObject* own = MakeObject("Own", Vector3f(0, 2, 0));
    own->GetTransform().SetRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
    auto* toWorld = Jointed<HingeJoint>(own, [](HingeJoint& j) { j.SetAnchor(Vector3f(0, 0.5f, 0)); });
    ASSERT_NE(toWorld->GetKitJoint(), nullptr);
    NxRevoluteJointDesc desc;
    toWorld->GetKitJoint()->saveToDesc(desc);
    // Index 0 is the joint's own body, in that body's space. Index 1 is the other side, and with
    // no connected body that side is the world, so its anchor and axis are world values. The axis
    // was not set: the default (1, 0, 0) turns into world (0, 1, 0).
    ExpectVector(desc.localAnchor[0], Vector3f(0, 0.5f, 0), "own anchor");
    ExpectVector(desc.localAxis[0], Vector3f(1, 0, 0), "own axis");
    ExpectVector(desc.localAnchor[1], Vector3f(-0.5f, 2, 0), "world anchor");
    ExpectVector(desc.localAxis[1], Vector3f(0, 1, 0), "world axis");
    ExpectVector(toWorld->GetConnectedAnchor(), Vector3f(-0.5f, 2, 0), "connected anchor in world space");
    EXPECT_EQ(desc.actor[1], nullptr);
    // No break force was set, so both limits arrive as the largest finite float.
    EXPECT_EQ(desc.maxForce, 3.4028235e38f);
    EXPECT_EQ(desc.maxTorque, 3.4028235e38f);

    GameObject* other = MakeObject("Other", Vector3f(3, 0, 0));
    Rigidbody* otherBody = AddBody(other);
    GameObject* second = MakeObject("Second", Vector3f(0, 2, 0));
    second->GetTransform().SetRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
    // Same placement as the first hinge, so the world anchor is again (-0.5, 2, 0). The other body
    // stands unrotated at (3, 0, 0), and in its space that point is (-3.5, 2, 0).
    auto* connected = Jointed<HingeJoint>(second,
                                          [&](HingeJoint& j)
                                          {
                                              j.SetAnchor(Vector3f(0, 0.5f, 0));
                                              j.SetConnectedBody(PPtr<Rigidbody>(otherBody));
                                              j.SetBreakForce(12);
                                          });
    ASSERT_NE(connected->GetKitJoint(), nullptr);
    connected->GetKitJoint()->saveToDesc(desc);
    ExpectVector(desc.localAnchor[1], Vector3f(-3.5f, 2, 0), "connected body's anchor");
    // The component reports the computed anchor too, not just the kit: it was never set here and
    // follows from the joint's own anchor.
    ExpectVector(connected->GetConnectedAnchor(), Vector3f(-3.5f, 2, 0), "auto-configured connected anchor");
    EXPECT_EQ(desc.actor[1], otherBody->GetActor());
    EXPECT_EQ(desc.maxForce, 12.0f);
}

TEST_F(JointTest, HingeLimitsMotorAndFlagsReachTheKit)
{
    LogCapture log;
    GameObject* door = MakeObject("Door", Vector3f(0, 0, 0));
    auto* hinge = Jointed<HingeJoint>(door,
                                      [](HingeJoint& j)
                                      {
                                          // The limits are given the wrong way round on purpose.
                                          // They must reach the kit exchanged together with their
                                          // bounces: low is -45 degrees with 0.2, high is 90
                                          // degrees with 0.1.
                                          j.m_Limits.min = 90;
                                          j.m_Limits.max = -45;
                                          j.m_Limits.minBounce = 0.1f;
                                          j.m_Limits.maxBounce = 0.2f;
                                          j.m_Motor.targetVelocity = 180;
                                          j.m_Motor.force = 5;
                                          j.m_UseMotor = true;
                                          j.m_UseSpring = true;
                                      });
    ASSERT_NE(hinge->GetKitJoint(), nullptr);
    NxRevoluteJointDesc desc;
    hinge->GetKitJoint()->saveToDesc(desc);
    EXPECT_NEAR(desc.limit.low.value, -kPi / 4, 1e-6f);
    EXPECT_EQ(desc.limit.low.restitution, 0.2f);
    EXPECT_NEAR(desc.limit.high.value, kPi / 2, 1e-6f);
    EXPECT_EQ(desc.limit.high.restitution, 0.1f);
    // 180 degrees per second is pi radians per second.
    EXPECT_NEAR(desc.motor.velTarget, kPi, 1e-6f);
    // Compared as a whole word, so a flag switched on beyond those that the motor and spring
    // settings ask for fails here as well.
    EXPECT_EQ(desc.flags, 6u);
    // Exchanged limits are not out of bounds: -45 and 90 both lie within 360 degrees of zero, so
    // nothing is logged.
    EXPECT_EQ(log.Count("Joint limits for hinge joint out of bounds."), 0);

    GameObject* wide = MakeObject("Wide", Vector3f(5, 0, 0));
    auto* far = Jointed<HingeJoint>(wide, [](HingeJoint& j) { j.m_Limits.min = -400; });
    ASSERT_NE(far->GetKitJoint(), nullptr);
    far->GetKitJoint()->saveToDesc(desc);
    // The kit gets -400 clamped to -360 degrees, which is -2 pi.
    EXPECT_NEAR(desc.limit.low.value, -2 * kPi, 1e-5f);
    // The clamp applies to the value handed over, not to the field, which keeps what was set.
    // CharacterJoint differs: its CheckConsistency changes the fields themselves.
    EXPECT_EQ(far->m_Limits.min, -400.0f);
    EXPECT_EQ(log.Count("Joint limits for hinge joint out of bounds. Limits need to be between -360 and 360 degrees."), 1);
}

TEST_F(JointTest, HingeMotorReachesItsSpeedAndItsLimitHolds)
{
    // Without gravity the motor is what sets the door's speed. The hinge runs along y through the
    // door's edge at x = -0.5.
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject* door = MakeObject("Door", Vector3f(0, 0, 0));
    AddBox(door, Vector3f(1, 2, 0.1f));
    auto* motor = Jointed<HingeJoint>(door,
                                      [](HingeJoint& j)
                                      {
                                          j.SetAxis(Vector3f(0, 1, 0));
                                          j.SetAnchor(Vector3f(-0.5f, 0, 0));
                                          j.m_Motor.targetVelocity = 90;
                                          j.m_Motor.force = 50;
                                          j.m_UseMotor = true;
                                      });
    ASSERT_NE(motor->GetKitJoint(), nullptr);
    // 30 steps are 0.6 s, time enough for the motor to reach its target of 90 degrees per second,
    // which is pi / 2.
    FixedSteps(30);
    auto* body = static_cast<Rigidbody*>(door->QueryComponentByClassID(Rigidbody::kClassID));
    EXPECT_NEAR(body->GetAngularVelocity().y, kPi / 2, 0.01f);

    // A pendulum 1 m out along x under gravity, limited to 30 degrees either way: it stops at -30.
    manager->SetGravity(Vector3f(0, -9.81f, 0));
    GameObject* bob = MakeObject("Bob", Vector3f(10, 0, 0));
    AddBox(bob, Vector3f(0.2f, 0.2f, 0.2f));
    auto* limited = Jointed<HingeJoint>(bob,
                                        [](HingeJoint& j)
                                        {
                                            j.SetAxis(Vector3f(0, 0, 1));
                                            // From the bob at x = 10 this puts the pivot at (9, 0,
                                            // 0), the point subtracted below to get the arm.
                                            j.SetAnchor(Vector3f(-1, 0, 0));
                                            j.m_Limits.min = -30;
                                            j.m_Limits.max = 30;
                                            j.m_UseLimits = true;
                                        });
    ASSERT_NE(limited->GetKitJoint(), nullptr);
    // 3 s, long enough for the bob to fall onto its lower limit and come to rest there.
    FixedSteps(150);
    const Vector3f p = bob->GetTransform().GetPosition() - Vector3f(9, 0, 0);
    // The arm starts along +x at angle 0 and gravity turns it clockwise seen from +z, so it ends
    // on the negative limit. The tolerance of 0.03 rad is about 1.7 degrees.
    EXPECT_NEAR(std::atan2(p.y, p.x), -kPi / 6, 0.03f);
    // The arm keeps its length: the anchor must not drift from the pivot while the limit is
    // pushing back.
    EXPECT_NEAR(Magnitude(p), 1.0f, 0.01f);
}

TEST_F(JointTest, SpringJointDistancesAndItsRange)
{
    GameObject* unset = MakeObject("Reset", Vector3f(20, 0, 0));
    // Nothing is set in the callback, so the four checks below pin the defaults. The hanging
    // weight further down relies on two of them, the range from 0 to 0.5.
    auto* fresh = Jointed<SpringJoint>(unset, [](SpringJoint&) {});
    EXPECT_EQ(fresh->m_MinDistance, 0.0f);
    EXPECT_EQ(fresh->m_MaxDistance, 0.5f);
    EXPECT_EQ(fresh->m_Spring, 2.0f);
    EXPECT_EQ(fresh->m_Damper, 0.2f);

    GameObject* swapped = MakeObject("Swapped", Vector3f(30, 0, 0));
    auto* spring = Jointed<SpringJoint>(swapped,
                                        [](SpringJoint& j)
                                        {
                                            // A minimum above the maximum is exchanged on the way
                                            // to the kit: 1 and 0.5 arrive as 0.5 and 1.
                                            j.m_MinDistance = 1;
                                            j.m_MaxDistance = 0.5f;
                                        });
    ASSERT_NE(spring->GetKitJoint(), nullptr);
    NxDistanceJointDesc desc;
    spring->GetKitJoint()->saveToDesc(desc);
    EXPECT_EQ(desc.minDistance, 0.5f);
    EXPECT_EQ(desc.maxDistance, 1.0f);
    EXPECT_EQ(desc.flags, 7u);

    // A 1 kg body hanging from a fixed anchor on a spring of 100 N/m with the range 0 to 0.5: it rests
    // m g / k = 0.0981 m past the range's end.
    GameObject* anchor = MakeObject("Anchor", Vector3f(40, 0, 0));
    Rigidbody* anchorBody = AddBody(anchor);
    // Kinematic, so neither gravity nor the pull of the spring moves the anchor, and the rest
    // height can be worked out from y = 0.
    anchorBody->SetIsKinematic(true);
    GameObject* weight = MakeObject("Weight", Vector3f(40, -0.5f, 0));
    AddBox(weight, Vector3f(0.1f, 0.1f, 0.1f));
    Jointed<SpringJoint>(weight,
                         [&](SpringJoint& j)
                         {
                             j.SetConnectedBody(PPtr<Rigidbody>(anchorBody));
                             // Must be off for the anchor below to count. Left on, the connected
                             // anchor would be derived from the joint's own anchor, at the weight
                             // itself, and the spring would start with no length.
                             j.SetAutoConfigureConnectedAnchor(false);
                             j.SetConnectedAnchor(Vector3f(0, 0, 0));
                             j.m_Spring = 100;
                             // For 1 kg on 100 N/m critical damping is 2 * sqrt(100 * 1) = 20, so
                             // the weight settles without swinging and 300 steps, 6 s, are ample.
                             j.m_Damper = 20;
                         });
    FixedSteps(300);
    // The range ends 0.5 below the anchor and the spring stretches 9.81 / 100 further: -0.5 -
    // 0.0981 = -0.5981.
    EXPECT_NEAR(weight->GetTransform().GetPosition().y, -0.5981f, 0.01f);
}

TEST_F(JointTest, FixedJointBreaksAtItsForceWithTheMessage)
{
    GameObject* held = MakeObject("Held", Vector3f(0, 3, 0));
    AddBox(held, Vector3f(0.2f, 0.2f, 0.2f));
    MessageRecorder* recorder = AddRecorder(held);
    // The limit lies between the two loads used here: the weight alone is 9.81 N and must hold,
    // the weight with the extra 10 N is 19.81 N and must break.
    auto* joint = Jointed<FixedJoint>(held, [](FixedJoint& j) { j.SetBreakForce(15); });
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    // Taken while the joint exists. The break destroys the component, after which the pointer may
    // not be used, but the ID can still be looked up.
    const int32_t id = joint->GetInstanceID();
    FixedSteps(30);
    EXPECT_TRUE(recorder->breakAmounts.empty());
    EXPECT_NEAR(held->GetTransform().GetPosition().y, 3.0f, 0.01f);
    auto* body = static_cast<Rigidbody*>(held->QueryComponentByClassID(Rigidbody::kClassID));
    // The push is added before the step it should act in, and again for each further step. The
    // loop ends at the first message, so the joint has at most five steps in which to break.
    for (int i = 0; i < 5 && recorder->breakAmounts.empty(); ++i)
    {
        body->AddForce(Vector3f(0, -10, 0), 0);
        FixedSteps(1);
    }
    // Exactly one message, and an assertion because the next line reads the first entry.
    ASSERT_EQ(recorder->breakAmounts.size(), 1u);
    // The message carries the force that broke the joint, 9.81 + 10, not the limit of 15.
    EXPECT_NEAR(recorder->breakAmounts[0], 19.81f, 0.5f);
    EXPECT_EQ(recorder->messages.back(), "OnJointBreak");
    // The joint component is gone; the body falls.
    EXPECT_EQ(PPtr<Object>(id).Get(), nullptr);
    // Free fall over 10 steps covers at least 9.81 * 0.02 * 0.02 * 55 = 0.22 m, well past the 0.05
    // m asked for.
    FixedSteps(10);
    EXPECT_LT(held->GetTransform().GetPosition().y, 2.95f);

    // An infinite break force never breaks.
    GameObject* strong = MakeObject("Strong", Vector3f(10, 3, 0));
    AddBox(strong, Vector3f(0.2f, 0.2f, 0.2f));
    MessageRecorder* quiet = AddRecorder(strong);
    Jointed<FixedJoint>(strong, [](FixedJoint&) {});
    auto* strongBody = static_cast<Rigidbody*>(strong->QueryComponentByClassID(Rigidbody::kClassID));
    for (int i = 0; i < 10; ++i)
    {
        // Ten million newtons is far above any load in the tests here, yet far below the largest
        // float.
        strongBody->AddForce(Vector3f(0, -1e7f, 0), 0);
        FixedSteps(1);
    }
    EXPECT_TRUE(quiet->breakAmounts.empty());
}

TEST_F(JointTest, RefusedScriptValuesAndAJointToItsOwnBody)
{
    LogCapture log;
    GameObject* object = MakeObject("Self", Vector3f(0, 0, 0));
    Rigidbody* own = AddBody(object);
    // The body is added by hand instead of through Jointed, because the callback needs its pointer
    // to connect the joint to its own body.
    auto* joint = AddComponent<HingeJoint>(object, [&](HingeJoint& j) { j.SetConnectedBody(PPtr<Rigidbody>(own)); });
    // Clears a connection to the joint's own body. AwakeAfterLoad then applies the cleared
    // setting, and the kit joint must have the world, a null actor, as its second side.
    joint->CheckConsistency();
    EXPECT_EQ(joint->GetConnectedBody().Get(), nullptr);
    joint->AwakeAfterLoad(0);
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    NxRevoluteJointDesc desc;
    joint->GetKitJoint()->saveToDesc(desc);
    EXPECT_EQ(desc.actor[1], nullptr);

    // A valid value goes in first, so the check below can tell a refused value that leaves the old
    // one standing from one that resets the anchor.
    joint->SetAnchor(Vector3f(0.5f, 0, 0));
    joint->SetAnchor(Vector3f(NAN, 0, 0));
    joint->SetAxis(Vector3f(0, INFINITY, 0));
    joint->SetConnectedAnchor(Vector3f(0, 0, -INFINITY));
    EXPECT_EQ(joint->GetAnchor().x, 0.5f);
    EXPECT_EQ(joint->GetAxis().y, 0.0f);
    // One entry for each of the three refused vectors; a single bad component is enough to refuse
    // the whole vector. The valid anchor logs nothing.
    EXPECT_EQ(log.Count("Invalid parameter because it was infinity or nan."), 3);
    // Stepping shows that no refused value reached the simulation: the joint still exists and its
    // anchor is finite.
    FixedSteps(2);
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    joint->GetKitJoint()->saveToDesc(desc);
    EXPECT_TRUE(std::isfinite(desc.localAnchor[0].x));
}
TEST_F(JointTest, CharacterJointLimitsAndFrames)
{
    GameObject* limb = MakeObject("Limb", Vector3f(0, 0, 0));
    auto* joint = Jointed<CharacterJoint>(limb,
                                          [](CharacterJoint& j)
                                          {
                                              // The defaults can be read here because they are in
                                              // place before the callback runs.
                                              EXPECT_EQ(j.m_LowTwistLimit.limit, -20.0f);
                                              EXPECT_EQ(j.m_HighTwistLimit.limit, 70.0f);
                                              EXPECT_EQ(j.m_Swing1Limit.limit, 40.0f);
                                              EXPECT_EQ(j.m_Swing2Limit.limit, 0.0f);
                                              // The members are limit, bounce, spring and damper.
                                              // The low limit is set above the high one to force
                                              // the exchange, with different values in each member
                                              // so that a partial exchange would show.
                                              j.m_LowTwistLimit = SoftJointLimit{70, 0.1f, 3, 4};
                                              j.m_HighTwistLimit = SoftJointLimit{-20, 0.2f, 5, 6};
                                              j.m_Swing1Limit.limit = 30;
                                              j.SetAxis(Vector3f(0, 0, 1));
                                              // Parallel to the axis and not of unit length, which
                                              // forces the fallback normal and checks that the
                                              // result is still a unit vector.
                                              j.m_SwingAxis = Vector3f(0, 0, 2);
                                          });
    ASSERT_NE(joint->GetKitJoint(), nullptr);
    NxD6JointDesc desc;
    joint->GetKitJoint()->saveToDesc(desc);
    // Exchanged whole: low -20 degrees with the high limit's values, high 70 with the low one's.
    EXPECT_NEAR(desc.twistLimit.low.value, -20 * kPi / 180, 1e-6f);
    EXPECT_EQ(desc.twistLimit.low.restitution, 0.2f);
    EXPECT_EQ(desc.twistLimit.low.spring, 5.0f);
    EXPECT_EQ(desc.twistLimit.low.damping, 6.0f);
    EXPECT_NEAR(desc.twistLimit.high.value, 70 * kPi / 180, 1e-6f);
    EXPECT_EQ(desc.twistLimit.high.restitution, 0.1f);
    EXPECT_NEAR(desc.swing1Limit.value, kPi / 6, 1e-6f);
    // A character joint holds the anchors together and lets the twist move between its limits.
    EXPECT_EQ(desc.xMotion, NX_D6JOINT_MOTION_LOCKED);
    EXPECT_EQ(desc.twistMotion, NX_D6JOINT_MOTION_LIMITED);
    // The slerp flag is set even though the drive type below is 0, so the flag by itself does not
    // mean that a drive is at work.
    EXPECT_EQ(desc.flags, static_cast<NxU32>(NX_D6JOINT_SLERP_DRIVE));
    EXPECT_EQ(desc.slerpDrive.driveType, 0u);
    // A swing axis along the z axis leaves nothing: the normal is (0, -z, y) = (0, -1, 0).
    ExpectVector(desc.localAxis[0], Vector3f(0, 0, 1), "axis");
    ExpectVector(desc.localNormal[0], Vector3f(0, -1, 0), "normal");

    // Each value lies outside its range: twist limits are held to -180 to 180 degrees, swing
    // limits to 0 to 180. So -200 becomes -180, 200 becomes 180, -5 becomes 0 and 190 becomes 180.
    joint->m_LowTwistLimit.limit = -200;
    joint->m_HighTwistLimit.limit = 200;
    joint->m_Swing1Limit.limit = -5;
    joint->m_Swing2Limit.limit = 190;
    joint->CheckConsistency();
    EXPECT_EQ(joint->m_LowTwistLimit.limit, -180.0f);
    EXPECT_EQ(joint->m_HighTwistLimit.limit, 180.0f);
    EXPECT_EQ(joint->m_Swing1Limit.limit, 0.0f);
    EXPECT_EQ(joint->m_Swing2Limit.limit, 180.0f);
}

TEST_F(JointTest, ConfigurableJointCopiesItsSettings)
{
    // Turned 90 degrees about z: a local axis x is world y; configured in world space it stays world x.
    for (bool worldSpace : {false, true})
    {
        // The two objects stand 5 m apart, since the first is still in the scene when the second
        // is made.
        GameObject* object = MakeObject(worldSpace ? "World" : "Local", Vector3f(worldSpace ? 5.0f : 0.0f, 0, 0));
        object->GetTransform().SetRotation(Quaternionf(0, 0, 0.70710677f, 0.70710677f));
        auto* joint = Jointed<ConfigurableJoint>(object,
                                                 [&](ConfigurableJoint& j)
                                                 {
                                                     j.m_ConfiguredInWorldSpace = worldSpace;
                                                     j.m_RotationDriveMode = 2;
                                                     j.m_ProjectionAngle = 90;
                                                     // Low above high again: the kit must get -10 as low
                                                     // and 30 as high.
                                                     j.m_LowAngularXLimit.limit = 30;
                                                     j.m_HighAngularXLimit.limit = -10;
                                                     // Four different numbers, so that a mix-up shows:
                                                     // drive type 3, spring 7, damping 8 and force limit
                                                     // 9.
                                                     j.m_XDrive = JointDrive{3, 7, 8, 9};
                                                 });
        ASSERT_NE(joint->GetKitJoint(), nullptr);
        NxD6JointDesc desc;
        joint->GetKitJoint()->saveToDesc(desc);
        ExpectVector(desc.localAxis[1], worldSpace ? Vector3f(1, 0, 0) : Vector3f(0, 1, 0), "world axis");
        // The same axis seen from the body. Undoing the quarter turn maps (x, y) to (y, -x), so
        // world (1, 0, 0) is (0, -1, 0) in the body's space.
        ExpectVector(desc.localAxis[0], worldSpace ? Vector3f(0, -1, 0) : Vector3f(1, 0, 0), "own axis");
        EXPECT_EQ(desc.flags, static_cast<NxU32>(NX_D6JOINT_SLERP_DRIVE));
        EXPECT_NEAR(desc.projectionAngle, kPi / 2, 1e-6f);
        EXPECT_NEAR(desc.twistLimit.low.value, -10 * kPi / 180, 1e-6f);
        EXPECT_NEAR(desc.twistLimit.high.value, 30 * kPi / 180, 1e-6f);
        EXPECT_EQ(desc.xDrive.driveType, 3u);
        EXPECT_EQ(desc.xDrive.spring, 7.0f);
        EXPECT_EQ(desc.xDrive.damping, 8.0f);
        EXPECT_EQ(desc.xDrive.forceLimit, 9.0f);
        EXPECT_EQ(desc.xMotion, NX_D6JOINT_MOTION_FREE);
    }

    // Swapped with no connected body: the world is the first actor and the own frame the second.
    GameObject* swapped = MakeObject("Swapped", Vector3f(0, 10, 0));
    auto* swap = Jointed<ConfigurableJoint>(swapped,
                                            [](ConfigurableJoint& j)
                                            {
                                                // Exchanges the two sides of the descriptor, so
                                                // index 0 is now the world and index 1 the joint's
                                                // own body, the reverse of the other tests.
                                                j.m_SwapBodies = true;
                                                j.SetAnchor(Vector3f(0, 1, 0));
                                            });
    ASSERT_NE(swap->GetKitJoint(), nullptr);
    NxD6JointDesc desc;
    swap->GetKitJoint()->saveToDesc(desc);
    auto* swappedBody = static_cast<Rigidbody*>(swapped->QueryComponentByClassID(Rigidbody::kClassID));
    EXPECT_EQ(desc.actor[0], nullptr);
    EXPECT_EQ(desc.actor[1], swappedBody->GetActor());
    ExpectVector(desc.localAnchor[1], Vector3f(0, 1, 0), "own anchor second");
    // The body's position (0, 10, 0) plus the anchor (0, 1, 0), with no rotation.
    ExpectVector(desc.localAnchor[0], Vector3f(0, 11, 0), "world anchor first");
}

TEST_F(JointTest, ConfigurableJointLocksAndDrives)
{
    // After reset nothing is constrained: it falls as a free body does (1/2 g t^2 over 0.5 s, the kit's
    // step by step sum being g dt^2 n(n+1)/2).
    GameObject* free = MakeObject("Free", Vector3f(0, 10, 0));
    Jointed<ConfigurableJoint>(free, [](ConfigurableJoint&) {});
    FixedSteps(25);
    // The step sum gives 9.81 * 0.0004 * 325 = 1.275 m, the formula for continuous time 1.226 m.
    // They differ by 0.049, more than the tolerance, so the sum has to be used.
    EXPECT_NEAR(free->GetTransform().GetPosition().y, 10 - 9.81f * 0.02f * 0.02f * 25 * 26 / 2, 0.01f);

    // y locked holds the body up; x driven towards 0.5 past its start reaches it; z limited to 0.25.
    GameObject* held = MakeObject("Held", Vector3f(5, 10, 0));
    AddBox(held, Vector3f(0.2f, 0.2f, 0.2f));
    Jointed<ConfigurableJoint>(held,
                               [](ConfigurableJoint& j)
                               {
                                   j.m_YMotion = 0;
                                   j.m_ZMotion = 1;
                                   j.m_LinearLimit.limit = 0.25f;
                                   // A spring of 100 with damping 20 is critically damped for 1
                                   // kg, so x closes in on its target without overshooting. The
                                   // force limit is the largest float and plays no part.
                                   j.m_XDrive = JointDrive{1, 100, 20, 3.4028235e38f};
                                   // Relative to where the joint started: from x = 5 the body has
                                   // to arrive at 5.5.
                                   j.m_TargetPosition = Vector3f(0.5f, 0, 0);
                               });
    auto* body = static_cast<Rigidbody*>(held->QueryComponentByClassID(Rigidbody::kClassID));
    // Drives the body against its z limit. At 3 m/s it would travel about 12 m in the 4 s below if
    // nothing held it; it has to stop at 0.25.
    body->SetVelocity(Vector3f(0, 0, 3));
    FixedSteps(200);
    const Vector3f p = held->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 5.5f, 0.01f);
    EXPECT_NEAR(p.y, 10.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.25f, 0.02f);
}
} // namespace
