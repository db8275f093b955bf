// The kit's joints, stepped at a fixed 0.02 s: the revolute motor's speed and its limit under gravity, the
// distance joint's hard and spring-held range, a locked six-degree-of-freedom joint, drives, breaking at the
// force limit with its report, refused descriptors, and joints whose actor goes away.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Physics/NxPhysics.h"

namespace jointtests
{
// Checks simulated joints against results worked out by hand. The fixture gives each test a new
// SDK and scene; a test then makes small boxes with Body, fills a joint descriptor through
// ToWorld, changes the fields it is about, creates the joint and advances time with Step.
// Positions, velocities and joint angles are read only between steps, once the results have been
// fetched. Joint breaks come back through a recorder that the fixture registers with the scene and
// the tests inspect afterwards.
constexpr float kStep = 0.02f;
constexpr float kPi = 3.14159265f;

struct SDKDeleter
{
    // The SDK is given back through its own release call, so the unique_ptr needs this in place of
    // a plain delete. A null pointer never gets here, as unique_ptr skips its deleter then.
    void operator()(NxPhysicsSDK* sdk) const { sdk->release(); }
};

struct BreakRecorder : NxUserNotify
{
    std::vector<float> amounts;
    // Returned from the break callback to say whether the broken joint is to be released. A test
    // that reads the joint after it breaks must set this to false first.
    bool release = true;
    bool onJointBreak(NxReal amount, NxJoint&) override
    {
        amounts.push_back(amount);
        return release;
    }
    void onWake(NxActor**, NxU32) override {}
    void onSleep(NxActor**, NxU32) override {}
};

class NxJointTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sdk.reset(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr));
        ASSERT_NE(sdk, nullptr);
        NxSceneDesc desc;
        desc.gravity = NxVec3{0, -9.81f, 0};
        scene = sdk->createScene(desc);
        scene->setUserNotify(&breaks);
        // Bodies settling on springs and drives move slower than the sleep speeds near the end: kept awake.
        sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
        sdk->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0);
    }

    // A 1 kg box of half extent 0.1 (its centre of mass at its middle).
    NxActor* Body(NxVec3 position, float mass = 1)
    {
        NxBoxShapeDesc box;
        box.dimensions = NxVec3{0.1f, 0.1f, 0.1f};
        NxBodyDesc body;
        body.mass = mass;
        // Set by hand and not scaled with the mass argument: a torque of 0.01 gives 1 rad/s per
        // second about any axis through the centre. Several expected values below depend on this
        // number.
        body.massSpaceInertia = NxVec3{0.01f, 0.01f, 0.01f};
        // With no angular damping, a spin changes only through the joint, so the measured speeds
        // can be compared with plain torque over inertia.
        body.angularDamping = 0;
        NxActorDesc actor;
        actor.shapes.push_back(&box);
        actor.body = &body;
        actor.globalPose.t = position;
        return scene->createActor(actor);
    }

    // Advances count x 0.02 s, so 50 steps are one second.
    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(kStep);
            // Blocks until the step is done; without it the next simulate call or a position read
            // could come before the results.
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    // Joint frames at the given world anchor with the given world axis; actor 1 is the world.
    template <class Desc>
    void ToWorld(Desc& desc, NxActor* body, NxVec3 anchor, NxVec3 axis, NxVec3 normal)
    {
        // Fills actor 0 only. Actor 1 keeps what the descriptor held, which stands for the world
        // while it is null.
        desc.actor[0] = body;
        const NxVec3 p = body->getGlobalPosition();
        // Subtracts the position without undoing a rotation, so the body must still be unrotated
        // when this is called. A body at (1, 0, 0) with its anchor at the origin gets (-1, 0, 0).
        desc.localAnchor[0] = NxVec3{anchor.x - p.x, anchor.y - p.y, anchor.z - p.z};
        desc.localAnchor[1] = anchor;
        // Both frames get the same axis and normal, so they coincide at creation and the joint's
        // angle starts at 0.
        desc.localAxis[0] = desc.localAxis[1] = axis;
        desc.localNormal[0] = desc.localNormal[1] = normal;
    }

    std::unique_ptr<NxPhysicsSDK, SDKDeleter> sdk;
    NxScene* scene = nullptr;
    BreakRecorder breaks;
};

float Distance(NxVec3 a, NxVec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

TEST_F(NxJointTest, RevoluteMotorReachesItsSpeedAboutTheAxis)
{
    scene->setGravity(NxVec3{0, 0, 0});
    NxActor* wheel = Body(NxVec3{0, 0, 0});
    NxRevoluteJointDesc desc;
    ToWorld(desc, wheel, NxVec3{0, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
    desc.motor.velTarget = kPi;
    // Ample for the wheel: 100 over an inertia of 0.01 could add 200 rad/s in one step, so the
    // target is reached almost at once.
    desc.motor.maxForce = 100;
    desc.flags = NX_RJF_MOTOR_ENABLED;
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    // A positive target turns actor 0 about +z by the right hand, and the angle grows with it.
    Step(10);
    // Ten steps are 0.2 s, and at pi rad/s that is about 0.63 rad. The lower bound leaves room for
    // a short run-up.
    EXPECT_GT(joint->getAngle(), 0.3f);
    EXPECT_LT(joint->getAngle(), 0.7f);
    Step(40);
    EXPECT_NEAR(wheel->getAngularVelocity().z, kPi, 0.01f);
    EXPECT_NEAR(wheel->getAngularVelocity().x, 0, 0.01f);
    EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
}

TEST_F(NxJointTest, RevoluteMotorWithSmallForceAcceleratesByTorqueOverInertia)
{
    scene->setGravity(NxVec3{0, 0, 0});
    NxActor* wheel = Body(NxVec3{0, 0, 0});
    NxRevoluteJointDesc desc;
    ToWorld(desc, wheel, NxVec3{0, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
    desc.motor.velTarget = 100;
    desc.motor.maxForce = 0.01f; // inertia 0.01: 1 rad/s per second
    desc.flags = NX_RJF_MOTOR_ENABLED;
    ASSERT_NE(scene->createJoint(desc), nullptr);
    Step(50);
    // 50 steps at 1 rad/s per second make 1 rad/s, far below the target of 100, so the motor is
    // still limited by its force here.
    EXPECT_NEAR(wheel->getAngularVelocity().z, 1.0f, 0.05f);
}

TEST_F(NxJointTest, RevoluteLimitHoldsAPendulumUnderGravity)
{
    // Hanging sideways from the origin: gravity turns it about -z, stopped at the low limit of -0.5 rad.
    NxActor* bob = Body(NxVec3{1, 0, 0});
    NxRevoluteJointDesc desc;
    ToWorld(desc, bob, NxVec3{0, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
    desc.limit.low.value = -0.5f;
    desc.limit.high.value = 0.5f;
    desc.flags = NX_RJF_LIMIT_ENABLED;
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step(150);
    const NxVec3 p = bob->getGlobalPosition();
    // The angle is worked out from the bob's position as well as asked of the joint below, so the
    // sign and zero of getAngle are checked against the real motion.
    EXPECT_NEAR(std::atan2(p.y, p.x), -0.5f, 0.03f);
    // The anchor must hold too: the bob stays 1 m from the pivot while it rests on the limit.
    EXPECT_NEAR(Distance(p, NxVec3{0, 0, 0}), 1.0f, 0.01f);
    EXPECT_NEAR(joint->getAngle(), -0.5f, 0.03f);
}

TEST_F(NxJointTest, RevoluteSpringRestsWhereItsTorqueMeetsGravity)
{
    // The bob at 1 m along +x, gravity's torque about z is -m g r cos(angle); a spring of 200 N m per rad
    // balances it where 200 (0 - angle) = 9.81 cos(angle): angle = -0.04897 rad.
    NxActor* bob = Body(NxVec3{1, 0, 0});
    NxRevoluteJointDesc desc;
    ToWorld(desc, bob, NxVec3{0, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
    desc.spring.spring = 200;
    // About the pivot the inertia is 1 x 1 x 1 + 0.01 = 1.01, so 20 is somewhat below the critical
    // damping of about 28. The swing dies out well within the 6 s that follow.
    desc.spring.damper = 20;
    desc.flags = NX_RJF_SPRING_ENABLED;
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step(300);
    EXPECT_NEAR(joint->getAngle(), -0.04897f, 0.003f);
}

TEST_F(NxJointTest, DistanceJointHardRangeStopsAFallAtTheMaximum)
{
    NxActor* bob = Body(NxVec3{0, -0.5f, 0});
    NxDistanceJointDesc desc;
    ToWorld(desc, bob, NxVec3{0, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    // ToWorld put this anchor at the world origin, where the distance would start at 0. Moved to
    // the centre, it starts at 0.5, inside the range.
    desc.localAnchor[0] = NxVec3{0, 0, 0}; // the bob's centre
    desc.maxDistance = 1;
    desc.minDistance = 0.2f;
    desc.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    // The free half metre takes about 0.32 s, or 16 steps; the rest of the 2 s shows that the bob
    // stays at the maximum.
    Step(100);
    EXPECT_NEAR(bob->getGlobalPosition().y, -1.0f, 0.01f);
    EXPECT_NEAR(joint->getDistance(), 1.0f, 0.01f);
}

TEST_F(NxJointTest, DistanceJointMinimumHoldsAPushedBodyAway)
{
    scene->setGravity(NxVec3{0, 0, 0});
    NxActor* bob = Body(NxVec3{0, 0.6f, 0});
    NxDistanceJointDesc desc;
    ToWorld(desc, bob, NxVec3{0, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    desc.localAnchor[0] = NxVec3{0, 0, 0};
    desc.minDistance = 0.5f;
    desc.maxDistance = 2;
    desc.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
    ASSERT_NE(scene->createJoint(desc), nullptr);
    // At 3 m/s the gap of 0.1 down to the minimum closes within two steps. The body must then stay
    // there: any real rebound would carry it out of the tolerance in the remaining time.
    bob->setLinearVelocity(NxVec3{0, -3, 0});
    Step(50);
    EXPECT_NEAR(bob->getGlobalPosition().y, 0.5f, 0.01f);
}

TEST_F(NxJointTest, DistanceSpringActsOnlyOutsideItsRange)
{
    // Inside the range nothing pulls: a body at rest at 0.3 m (range 0 to 0.5, no gravity) stays there.
    scene->setGravity(NxVec3{0, 0, 0});
    NxActor* inside = Body(NxVec3{0.3f, 0, 0});
    NxDistanceJointDesc desc;
    ToWorld(desc, inside, NxVec3{0, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    desc.localAnchor[0] = NxVec3{0, 0, 0};
    desc.maxDistance = 0.5f;
    desc.spring.spring = 100;
    desc.spring.damper = 5;
    // With the spring flag the two ends of the range are held by the spring instead of as hard
    // stops.
    desc.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED | NX_DJF_SPRING_ENABLED;
    ASSERT_NE(scene->createJoint(desc), nullptr);
    Step(50);
    EXPECT_NEAR(inside->getGlobalPosition().x, 0.3f, 1e-4f);

    // Hanging under gravity it stretches past the maximum by m g / k = 9.81 / 100.
    scene->setGravity(NxVec3{0, -9.81f, 0});
    NxActor* hanging = Body(NxVec3{5, -0.5f, 0});
    // Keeps the range, spring and flags. ToWorld then overwrites the actor and anchors, so the
    // anchor at the body's centre has to be set again after it.
    NxDistanceJointDesc hang = desc;
    ToWorld(hang, hanging, NxVec3{5, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    hang.localAnchor[0] = NxVec3{0, 0, 0};
    ASSERT_NE(scene->createJoint(hang), nullptr);
    Step(300);
    EXPECT_NEAR(hanging->getGlobalPosition().y, -(0.5f + 0.0981f), 0.005f);
}

TEST_F(NxJointTest, LockedSixDegreeJointHoldsABodyInPlace)
{
    NxActor* held = Body(NxVec3{0, 2, 0});
    NxD6JointDesc desc;
    // The anchor lies 0.1 above the centre of mass, so the joint is tested away from the body's
    // middle.
    ToWorld(desc, held, NxVec3{0, 2.1f, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    ASSERT_NE(scene->createJoint(desc), nullptr);
    Step(100);
    EXPECT_NEAR(held->getGlobalPosition().y, 2.0f, 0.005f);
    EXPECT_NEAR(held->getLinearVelocity().y, 0.0f, 0.01f);
}

TEST_F(NxJointTest, SixDegreeLocksAndDrives)
{
    scene->setGravity(NxVec3{0, 0, 0});
    // x free with a position drive to 0.5, y locked, z limited to 0.25; angular free.
    NxActor* body = Body(NxVec3{0, 0, 0});
    NxD6JointDesc desc;
    ToWorld(desc, body, NxVec3{0, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    desc.yMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.zMotion = NX_D6JOINT_MOTION_LIMITED;
    desc.linearLimit.value = 0.25f;
    desc.xDrive.driveType = NX_D6JOINT_DRIVE_POSITION;
    desc.xDrive.spring = 100;
    // Critical damping for 1 kg on a spring of 100 is 2 x sqrt(100) = 20, so x closes on 0.5
    // without swinging past it.
    desc.xDrive.damping = 20;
    desc.drivePosition = NxVec3{0.5f, 0, 0};
    ASSERT_NE(scene->createJoint(desc), nullptr);
    // Pushes against the y lock and towards the z limit. Nothing pulls z back, so after reaching
    // 0.25 in about 0.125 s it is expected to stay there.
    body->setLinearVelocity(NxVec3{0, 2, 2});
    Step(200);
    const NxVec3 p = body->getGlobalPosition();
    EXPECT_NEAR(p.x, 0.5f, 0.01f);
    EXPECT_NEAR(p.y, 0.0f, 0.005f);
    EXPECT_NEAR(p.z, 0.25f, 0.01f);

    // A velocity drive on twist turns the body about the primary axis (x) at its target.
    NxActor* spinner = Body(NxVec3{3, 0, 0});
    NxD6JointDesc spin;
    ToWorld(spin, spinner, NxVec3{3, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    spin.xMotion = spin.yMotion = spin.zMotion = NX_D6JOINT_MOTION_LOCKED;
    spin.swing1Motion = spin.swing2Motion = NX_D6JOINT_MOTION_LOCKED;
    spin.twistDrive.driveType = NX_D6JOINT_DRIVE_VELOCITY;
    spin.twistDrive.damping = 1;
    // Above what the drive needs: damping 1 times a speed error of 2 asks for a torque of 2 at the
    // start, so the limit does not hold it back.
    spin.twistDrive.forceLimit = 10;
    spin.driveAngularVelocity = NxVec3{2, 0, 0};
    ASSERT_NE(scene->createJoint(spin), nullptr);
    Step(50);
    EXPECT_NEAR(spinner->getAngularVelocity().x, 2.0f, 0.02f);

    // A twist position drive to a quarter of a turn about +x (the target orientation), and an asymmetric
    // twist limit that stops a spin at its high end.
    NxActor* turned = Body(NxVec3{6, 0, 0});
    NxD6JointDesc turn = spin;
    ToWorld(turn, turned, NxVec3{6, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    // Clears the velocity drive copied from spin. Its angular velocity target of 2 is still in the
    // descriptor and must not affect a position drive: through damping 1 against spring 10 it
    // would shift the rest angle by 0.2 rad.
    turn.twistDrive = NxJointDriveDesc{};
    turn.twistDrive.driveType = NX_D6JOINT_DRIVE_POSITION;
    turn.twistDrive.spring = 10;
    turn.twistDrive.damping = 1;
    // A quaternion holds half the angle, so pi / 8 here is a turn of pi / 4, the value expected
    // below.
    turn.driveOrientation = NxQuat{std::sin(kPi / 8), 0, 0, std::cos(kPi / 8)};
    ASSERT_NE(scene->createJoint(turn), nullptr);
    NxActor* stopped = Body(NxVec3{9, 0, 0});
    NxD6JointDesc stop = spin;
    ToWorld(stop, stopped, NxVec3{9, 0, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    // Without this the copied drive would go on turning the body, and the limit would not be
    // meeting a free spin.
    stop.twistDrive = NxJointDriveDesc{};
    stop.twistMotion = NX_D6JOINT_MOTION_LIMITED;
    stop.twistLimit.low.value = -0.1f;
    stop.twistLimit.high.value = 0.6f;
    ASSERT_NE(scene->createJoint(stop), nullptr);
    // At 3 rad/s the high end of 0.6 is reached in 0.2 s.
    stopped->setAngularVelocity(NxVec3{3, 0, 0});
    Step(200);
    const NxQuat q = turned->getGlobalOrientationQuat();
    // Twice atan2(x, w) is the whole rotation angle about x. This holds because both swings are
    // locked, which keeps the quaternion's y and z near 0.
    EXPECT_NEAR(2 * std::atan2(q.x, q.w), kPi / 4, 0.01f);
    const NxQuat r = stopped->getGlobalOrientationQuat();
    EXPECT_NEAR(2 * std::atan2(r.x, r.w), 0.6f, 0.02f);
}

TEST_F(NxJointTest, BreaksPastItsForceLimitAndReportsTheForce)
{
    NxActor* held = Body(NxVec3{0, 2, 0});
    NxD6JointDesc desc;
    ToWorld(desc, held, NxVec3{0, 2, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = NX_D6JOINT_MOTION_LOCKED;
    desc.maxForce = 15; // holds the 9.81 N weight
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    // Keeps the joint after its break, since its state is read below.
    breaks.release = false;
    Step(50);
    EXPECT_TRUE(breaks.amounts.empty());
    EXPECT_EQ(joint->getState(), NX_JS_SIMULATING);
    // 10 N more downwards: the joint must hold 19.81 N.
    for (int i = 0; i < 5 && breaks.amounts.empty(); ++i)
    {
        // The force acts for one step only, so it is added again before each one. The loop ends at
        // the first report.
        held->addForce(NxVec3{0, -10, 0});
        Step(1);
    }
    ASSERT_EQ(breaks.amounts.size(), 1u);
    EXPECT_NEAR(breaks.amounts[0], 19.81f, 0.5f);
    EXPECT_EQ(joint->getState(), NX_JS_BROKEN);
    const float y = held->getGlobalPosition().y;
    Step(10);
    // Free fall over 0.2 s is about 0.2 m, so even the small bound shows that the joint no longer
    // holds.
    EXPECT_LT(held->getGlobalPosition().y, y - 0.01f);
    // A broken joint must not report again.
    EXPECT_EQ(breaks.amounts.size(), 1u);
}

TEST_F(NxJointTest, TheLargestFloatNeverBreaks)
{
    NxActor* held = Body(NxVec3{0, 2, 0});
    NxD6JointDesc desc;
    ToWorld(desc, held, NxVec3{0, 2, 0}, NxVec3{1, 0, 0}, NxVec3{0, 1, 0});
    desc.xMotion = desc.yMotion = desc.zMotion = NX_D6JOINT_MOTION_LOCKED;
    // maxForce is left at the descriptor's default.
    ASSERT_NE(scene->createJoint(desc), nullptr);
    for (int i = 0; i < 10; ++i)
    {
        // On 1 kg this would add 200000 m/s in each step, all of which the lock has to take up.
        held->addForce(NxVec3{0, -1e7f, 0});
        Step(1);
    }
    EXPECT_TRUE(breaks.amounts.empty());
    // The recorder's release flag is still true here, so a break would also have asked for the
    // joint to be released.
    EXPECT_EQ(scene->getNbJoints(), 1u);
}

TEST_F(NxJointTest, InvalidDescriptorsAreRefused)
{
    NxActor* a = Body(NxVec3{0, 0, 0});
    const float nan = std::nanf("");
    struct Case
    {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the actor is handed in
        // as an argument.
        void (*spoil)(NxRevoluteJointDesc&, NxActor*);
    };
    const Case cases[] = {
        {"no dynamic actor", [](NxRevoluteJointDesc& d, NxActor*) { d.actor[0] = nullptr; }},
        {"the same actor twice", [](NxRevoluteJointDesc& d, NxActor* a) { d.actor[1] = a; }},
        {"zero axis", [](NxRevoluteJointDesc& d, NxActor*) { d.localAxis[0] = NxVec3{0, 0, 0}; }},
        {"infinite normal", [](NxRevoluteJointDesc& d, NxActor*) { d.localNormal[1].x = INFINITY; }},
        {"NaN anchor", [](NxRevoluteJointDesc& d, NxActor*) { d.localAnchor[0].y = std::nanf(""); }},
        {"negative spring", [](NxRevoluteJointDesc& d, NxActor*) { d.spring.spring = -1; }},
        {"bounce above 1", [](NxRevoluteJointDesc& d, NxActor*) { d.limit.low.restitution = 2; }},
        {"low above high", [](NxRevoluteJointDesc& d, NxActor*) { d.limit.low.value = 1; }},
        {"negative motor force", [](NxRevoluteJointDesc& d, NxActor*) { d.motor.maxForce = -1; }},
        {"NaN break force", [](NxRevoluteJointDesc& d, NxActor*) { d.maxForce = std::nanf(""); }},
    };
    for (const Case& c : cases)
    {
        // Built anew for each case, so the spoiled field is the only thing wrong with it. No case
        // sets flags: limit, spring and motor values are checked even when nothing turns them on.
        NxRevoluteJointDesc desc;
        ToWorld(desc, a, NxVec3{0, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
        c.spoil(desc, a);
        EXPECT_EQ(scene->createJoint(desc), nullptr) << c.what;
    }
    NxDistanceJointDesc distance;
    ToWorld(distance, a, NxVec3{0, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
    distance.minDistance = 2;
    distance.maxDistance = 1;
    distance.flags = NX_DJF_MAX_DISTANCE_ENABLED | NX_DJF_MIN_DISTANCE_ENABLED;
    EXPECT_EQ(scene->createJoint(distance), nullptr);
    NxD6JointDesc six;
    ToWorld(six, a, NxVec3{0, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
    six.swing1Limit.value = 4; // above pi
    EXPECT_EQ(scene->createJoint(six), nullptr);
    // Back within range, so that the NaN below is the only reason left to refuse.
    six.swing1Limit.value = 1;
    six.drivePosition.x = nan;
    EXPECT_EQ(scene->createJoint(six), nullptr);
    EXPECT_EQ(scene->getNbJoints(), 0u);
    // The scene must still step after all the refusals.
    Step(2);
}

TEST_F(NxJointTest, AJointWhoseActorIsReleasedStopsAndStaysSafe)
{
    NxActor* a = Body(NxVec3{0, 0, 0});
    NxActor* b = Body(NxVec3{1, 0, 0});
    NxRevoluteJointDesc desc;
    ToWorld(desc, a, NxVec3{0.5f, 0, 0}, NxVec3{0, 0, 1}, NxVec3{1, 0, 0});
    desc.actor[1] = b;
    // ToWorld left the world anchor here, but with b as actor 1 it has to be in b's frame: 1 - 0.5
    // = 0.5, the same point as a's anchor.
    desc.localAnchor[1] = NxVec3{-0.5f, 0, 0};
    NxJoint* joint = scene->createJoint(desc);
    ASSERT_NE(joint, nullptr);
    Step(2);
    scene->releaseActor(*b);
    // Broken at once, before another step runs. The joint itself outlives the actor and can be
    // queried until releaseJoint.
    EXPECT_EQ(joint->getState(), NX_JS_BROKEN);
    Step(5);
    NxRevoluteJointDesc back;
    joint->saveToDesc(back);
    // The saved descriptor must not hand back the released actor.
    EXPECT_EQ(back.actor[1], nullptr);
    scene->releaseJoint(*joint);
    EXPECT_EQ(scene->getNbJoints(), 0u);
}
} // namespace jointtests
