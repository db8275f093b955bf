// The physics kit over Bullet, stepped at a fixed 0.02 s: resting heights, material combination, the group
// table, sleeping and waking, and the trigger and contact reports.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Physics/NxPhysics.h"

namespace
{
constexpr float kStep = 0.02f;

struct SDKDeleter
{
    void operator()(NxPhysicsSDK* sdk) const { sdk->release(); }
};

struct RecordingTriggers : NxUserTriggerReport
{
    std::vector<std::pair<void*, int>> events; // other shape's user data, status
    void onTrigger(NxShape&, NxShape& other, int status) override { events.push_back({other.userData, status}); }
};

struct RecordingContacts : NxUserContactReport
{
    std::vector<NxU32> events;
    std::vector<NxContactPair> pairs;
    void onContactNotify(NxContactPair& pair, NxU32 flags) override
    {
        events.push_back(flags);
        pairs.push_back(pair);
    }
};

class NxSceneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sdk.reset(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr));
        ASSERT_NE(sdk, nullptr);
        NxSceneDesc desc;
        desc.gravity = NxVec3{0, -9.81f, 0};
        scene = sdk->createScene(desc);
        defaultMaterial = scene->getMaterialFromIndex(0);
        NxMaterialDesc m;
        m.dynamicFriction = m.staticFriction = 0.6f;
        defaultMaterial->loadFromDesc(m);
    }

    // A static floor: a box whose top face is at y = 0.
    NxActor* Floor(NxCollisionGroup group = 0, NxMaterialIndex material = 0)
    {
        NxBoxShapeDesc box;
        box.dimensions = NxVec3{10, 0.5f, 10};
        box.group = group;
        box.materialIndex = material;
        NxActorDesc actor;
        actor.globalPose.t = NxVec3{0, -0.5f, 0};
        actor.shapes.push_back(&box);
        return scene->createActor(actor);
    }

    NxActor* Box(NxVec3 position, NxVec3 halfExtents, NxCollisionGroup group = 0, NxMaterialIndex material = 0,
                 NxU32 shapeFlags = 0)
    {
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        box.group = group;
        box.materialIndex = material;
        box.shapeFlags |= shapeFlags;
        NxBodyDesc body;
        body.mass = 1;
        body.massSpaceInertia = NxVec3{1, 1, 1};
        NxActorDesc actor;
        actor.globalPose.t = position;
        actor.shapes.push_back(&box);
        actor.body = &body;
        return scene->createActor(actor);
    }

    // A static trigger box at the origin.
    NxActor* TriggerZone(NxVec3 halfExtents, NxU32 triggerFlags)
    {
        NxBoxShapeDesc zone;
        zone.dimensions = halfExtents;
        zone.shapeFlags |= triggerFlags;
        NxActorDesc staticZone;
        staticZone.shapes.push_back(&zone);
        return scene->createActor(staticZone);
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(kStep);
            scene->flushStream();
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    std::unique_ptr<NxPhysicsSDK, SDKDeleter> sdk;
    NxScene* scene = nullptr;
    NxMaterial* defaultMaterial = nullptr;
};

TEST(NxPhysicsSDKTest, WrongVersionIsRefusedThroughTheOutputStream)
{
    struct Output : NxUserOutputStream
    {
        std::vector<int> codes;
        void reportError(int code, const char*, const char*, int) override { codes.push_back(code); }
        int reportAssertViolation(const char*, const char*, int) override { return 0; }
        void print(const char*) override {}
    } output;
    EXPECT_EQ(NxCreatePhysicsSDK(0x02070000, nullptr, &output), nullptr);
    EXPECT_EQ(output.codes, std::vector<int>{1});
}

TEST_F(NxSceneTest, ParametersKeepTheirValuesAndRefuseUnknownNumbers)
{
    EXPECT_FLOAT_EQ(sdk->getParameter(NX_BOUNCE_THRESHOLD), -2.0f);
    EXPECT_TRUE(sdk->setParameter(NX_SKIN_WIDTH, 0.01f));
    EXPECT_FLOAT_EQ(sdk->getParameter(NX_SKIN_WIDTH), 0.01f);
    EXPECT_FALSE(sdk->setParameter(static_cast<NxParameter>(NX_PARAMS_NUM_VALUES), 1.0f));
}

// A 1 m box dropped from 3 m rests with its centre at 0.5 m (within 1 cm, Bullet's contact tolerance).
TEST_F(NxSceneTest, FallingBoxComesToRestOnTheFloor)
{
    Floor();
    NxActor* box = Box(NxVec3{0, 3, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    ASSERT_NE(box, nullptr);
    Step(50);
    EXPECT_LT(box->getGlobalPosition().y, 2.0f); // it fell
    Step(200);
    EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.01f);
    EXPECT_NEAR(box->getLinearVelocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(box->getGlobalPosition().x, 0.0f, 0.001f);
}

TEST_F(NxSceneTest, SphereRestsAtItsRadiusAndCapsuleAtHalfHeightPlusRadius)
{
    Floor();
    NxSphereShapeDesc sphere;
    sphere.radius = 0.25f;
    NxCapsuleShapeDesc capsule;
    capsule.radius = 0.5f;
    capsule.height = 1.0f;
    NxBodyDesc body;
    body.mass = 1;
    body.massSpaceInertia = NxVec3{1, 1, 1};
    NxActorDesc a;
    a.body = &body;
    a.globalPose.t = NxVec3{-3, 2, 0};
    a.shapes = {&sphere};
    NxActor* s = scene->createActor(a);
    a.globalPose.t = NxVec3{3, 2, 0};
    a.shapes = {&capsule};
    body.flags |= NX_BF_FROZEN_ROT_X | NX_BF_FROZEN_ROT_Z; // keeps the capsule upright
    NxActor* c = scene->createActor(a);
    Step(250);
    EXPECT_NEAR(s->getGlobalPosition().y, 0.25f, 0.01f);
    EXPECT_NEAR(c->getGlobalPosition().y, 1.0f, 0.01f);
}

TEST_F(NxSceneTest, InvalidShapeDescriptorsAreRefused)
{
    NxActor* body = Box(NxVec3{0, 0, 0}, NxVec3{1, 1, 1});
    NxBoxShapeDesc negative;
    negative.dimensions = NxVec3{-1, 1, 1};
    EXPECT_EQ(body->createShape(negative), nullptr);
    NxBoxShapeDesc group;
    group.dimensions = NxVec3{1, 1, 1};
    group.group = 32;
    EXPECT_EQ(body->createShape(group), nullptr);
    NxBoxShapeDesc material;
    material.dimensions = NxVec3{1, 1, 1};
    material.materialIndex = 0xFFFF;
    EXPECT_EQ(body->createShape(material), nullptr);
    NxSphereShapeDesc nanPose;
    nanPose.localPose.t.x = std::nanf("");
    EXPECT_EQ(body->createShape(nanPose), nullptr);
    NxSphereShapeDesc zeroRadius;
    zeroRadius.radius = 0;
    EXPECT_EQ(body->createShape(zeroRadius), nullptr);
    EXPECT_EQ(body->getNbShapes(), 1u);
}

// Every setter that takes a number ignores one that is not finite (and a size the descriptor check refuses):
// after a step the body is where gravity alone puts it, and its shapes keep their sizes.
TEST_F(NxSceneTest, SettersIgnoreValuesThatAreNotFinite)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    const NxVec3 bad[] = {NxVec3{nan, 0, 0}, NxVec3{0, inf, 0}, NxVec3{0, 0, -inf}};
    struct Case
    {
        const char* name;
        void (*apply)(NxActor& body, NxShape& box, NxShape& ball, NxShape& pill, const NxVec3& bad);
    };
    const Case cases[] = {
        {"setGlobalPose",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) {
             b.setGlobalPose(NxMat34{NxMat33FromQuat(NxQuat{0, 0, 0, 1}), v});
         }},
        {"setGlobalPosition",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.setGlobalPosition(v); }},
        {"setGlobalOrientationQuat",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) {
             b.setGlobalOrientationQuat(NxQuat{v.x, v.y, v.z, 1});
         }},
        {"setLinearVelocity",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.setLinearVelocity(v); }},
        {"setAngularVelocity",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.setAngularVelocity(v); }},
        {"addForce", [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.addForce(v, NX_FORCE, true); }},
        {"addForce velocity change",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.addForce(v, NX_VELOCITY_CHANGE, true); }},
        {"addForce smooth impulse",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.addForce(v, NX_SMOOTH_IMPULSE, true); }},
        {"addTorque",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.addTorque(v, NX_IMPULSE, true); }},
        {"addLocalForce",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.addLocalForce(v, NX_ACCELERATION, true); }},
        {"setMass", [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.setMass(v.x + v.y + v.z); }},
        {"setMassSpaceInertiaTensor",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.setMassSpaceInertiaTensor(v); }},
        {"setCMassOffsetLocalPosition",
         [](NxActor& b, NxShape&, NxShape&, NxShape&, const NxVec3& v) { b.setCMassOffsetLocalPosition(v); }},
        {"setDimensions", [](NxActor&, NxShape& box, NxShape&, NxShape&, const NxVec3& v) { box.setDimensions(v); }},
        {"setDimensions negative",
         [](NxActor&, NxShape& box, NxShape&, NxShape&, const NxVec3&) {
             box.setDimensions(NxVec3{-1, 1, 1});
         }},
        {"sphere setRadius",
         [](NxActor&, NxShape&, NxShape& ball, NxShape&, const NxVec3& v) { ball.setRadius(v.x + v.y + v.z); }},
        {"capsule setRadius",
         [](NxActor&, NxShape&, NxShape&, NxShape& pill, const NxVec3& v) { pill.setRadius(v.x + v.y + v.z); }},
        {"capsule setHeight",
         [](NxActor&, NxShape&, NxShape&, NxShape& pill, const NxVec3& v) { pill.setHeight(v.x + v.y + v.z); }},
        {"setLocalPose", [](NxActor&, NxShape& box, NxShape&, NxShape&, const NxVec3& v)
         { box.setLocalPose(NxMat34{NxMat33FromQuat(NxQuat{0, 0, 0, 1}), v}); }},
        {"setGlobalPose of a shape", [](NxActor&, NxShape&, NxShape& ball, NxShape&, const NxVec3& v)
         { ball.setGlobalPose(NxMat34{NxMat33FromQuat(NxQuat{0, 0, 0, 1}), v}); }},
    };
    for (const Case& c : cases)
        for (const NxVec3& value : bad)
        {
            NxActor* body = Box(NxVec3{0, 10, 0}, NxVec3{0.5f, 0.5f, 0.5f});
            NxSphereShapeDesc sphere;
            sphere.radius = 0.25f;
            sphere.localPose.t = NxVec3{1, 0, 0};
            NxCapsuleShapeDesc capsule;
            capsule.radius = 0.25f;
            capsule.height = 0.5f;
            capsule.localPose.t = NxVec3{-1, 0, 0};
            NxShape* ball = body->createShape(sphere);
            NxShape* pill = body->createShape(capsule);
            ASSERT_NE(ball, nullptr);
            ASSERT_NE(pill, nullptr);
            NxShape* box = body->getShapes()[0];
            c.apply(*body, *box, *ball, *pill, value);
            Step(1);
            const NxMat34 pose = body->getGlobalPose();
            // One step of gravity from rest at y = 10, nothing else.
            EXPECT_NEAR(pose.t.x, 0.0f, 1e-5f) << c.name;
            EXPECT_NEAR(pose.t.y, 10.0f - 9.81f * kStep * kStep, 1e-4f) << c.name;
            EXPECT_NEAR(pose.t.z, 0.0f, 1e-5f) << c.name;
            for (const auto& row : pose.M.m)
                for (float entry : row)
                    EXPECT_TRUE(std::isfinite(entry)) << c.name;
            EXPECT_NEAR(body->getAngularVelocity().x, 0.0f, 1e-6f) << c.name;
            EXPECT_FLOAT_EQ(body->getMass(), 1.0f) << c.name;
            EXPECT_FLOAT_EQ(static_cast<const NxBoxShapeDesc&>(box->desc()).dimensions.x, 0.5f) << c.name;
            EXPECT_FLOAT_EQ(static_cast<const NxSphereShapeDesc&>(ball->desc()).radius, 0.25f) << c.name;
            EXPECT_FLOAT_EQ(static_cast<const NxCapsuleShapeDesc&>(pill->desc()).radius, 0.25f) << c.name;
            EXPECT_FLOAT_EQ(static_cast<const NxCapsuleShapeDesc&>(pill->desc()).height, 0.5f) << c.name;
            EXPECT_FLOAT_EQ(box->desc().localPose.t.x, 0.0f) << c.name;
            EXPECT_FLOAT_EQ(ball->desc().localPose.t.x, 1.0f) << c.name;
            scene->releaseActor(*body);
        }
}

// Shapes too large for a float volume give no mass distribution: the body keeps the one it had.
TEST_F(NxSceneTest, MassFromShapesTooLargeForAFloatKeepsTheOldMass)
{
    NxActor* body = Box(NxVec3{0, 10, 0}, NxVec3{3e37f, 3e37f, 3e37f});
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->updateMassFromShapes(0, 2));
    EXPECT_FLOAT_EQ(body->getMass(), 1.0f);
    EXPECT_FLOAT_EQ(body->getCMassLocalPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(body->getGlobalPosition().y, 10.0f);
}

struct CombineCase
{
    float a;
    NxCombineMode modeA;
    float b;
    NxCombineMode modeB;
    float expected;
};

TEST(NxCombineTest, ModesCombineAndTheLargerModeWins)
{
    const CombineCase cases[] = {
        {0.2f, NX_CM_AVERAGE, 0.6f, NX_CM_AVERAGE, 0.4f},    {0.2f, NX_CM_MIN, 0.6f, NX_CM_MIN, 0.2f},
        {0.2f, NX_CM_MULTIPLY, 0.6f, NX_CM_MULTIPLY, 0.12f}, {0.2f, NX_CM_MAX, 0.6f, NX_CM_MAX, 0.6f},
        {0.2f, NX_CM_AVERAGE, 0.6f, NX_CM_MIN, 0.2f},        {0.2f, NX_CM_MULTIPLY, 0.6f, NX_CM_MIN, 0.12f},
        {0.2f, NX_CM_MAX, 0.6f, NX_CM_MULTIPLY, 0.6f},       {0.8f, NX_CM_AVERAGE, 0.6f, NX_CM_MAX, 0.8f},
    };
    for (const CombineCase& c : cases)
        EXPECT_FLOAT_EQ(NxCombineMaterialValues(c.a, c.modeA, c.b, c.modeB), c.expected) << c.modeA << " " << c.modeB;
}

// Restitution by combine mode, seen in the bounce: a box dropped from 2 m (hitting at 6.26 m/s) rebounds
// to e^2 x 2 m. With the floor's restitution 0.2 and the box's 0.8: average 0.5, min 0.2, max 0.8.
TEST_F(NxSceneTest, BounceHeightFollowsTheRestitutionCombineMode)
{
    struct Case
    {
        NxCombineMode mode;
        float restitution;
    };
    for (Case c : {Case{NX_CM_AVERAGE, 0.5f}, Case{NX_CM_MIN, 0.2f}, Case{NX_CM_MAX, 0.8f}})
    {
        SetUp();
        NxMaterialDesc floorDesc, boxDesc;
        floorDesc.restitution = 0.2f;
        boxDesc.restitution = 0.8f;
        floorDesc.restitutionCombineMode = boxDesc.restitutionCombineMode = c.mode;
        NxMaterial* floorMaterial = scene->createMaterial(floorDesc);
        NxMaterial* boxMaterial = scene->createMaterial(boxDesc);
        Floor(0, floorMaterial->getMaterialIndex());
        NxActor* box = Box(NxVec3{0, 2.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f}, 0, boxMaterial->getMaterialIndex());
        float peak = 0;
        bool bounced = false;
        for (int i = 0; i < 200; ++i)
        {
            Step(1);
            if (box->getLinearVelocity().y > 0.1f)
                bounced = true;
            if (bounced)
                peak = std::max(peak, box->getGlobalPosition().y - 0.5f);
            if (bounced && box->getLinearVelocity().y < 0)
                break;
        }
        const float expected = c.restitution * c.restitution * 2.0f;
        EXPECT_NEAR(peak, expected, 0.15f) << "mode " << c.mode;
    }
}

// Friction by combine mode, seen in the sliding distance of a box launched at 4 m/s: d = v^2 / (2 mu g).
// Floor 0.2, box 0.6: average 0.4, min 0.2, multiply 0.12, max 0.6. Bullet's contact solver spreads the
// friction over four corner points and lands within 25% of the ideal distance; the distances must also
// order as the coefficients do.
TEST_F(NxSceneTest, SlidingDistanceFollowsTheFrictionCombineMode)
{
    struct Case
    {
        NxCombineMode mode;
        float friction;
    };
    std::vector<float> distances;
    for (Case c :
         {Case{NX_CM_AVERAGE, 0.4f}, Case{NX_CM_MIN, 0.2f}, Case{NX_CM_MULTIPLY, 0.12f}, Case{NX_CM_MAX, 0.6f}})
    {
        SetUp();
        NxMaterialDesc floorDesc, boxDesc;
        floorDesc.dynamicFriction = floorDesc.staticFriction = 0.2f;
        boxDesc.dynamicFriction = boxDesc.staticFriction = 0.6f;
        floorDesc.frictionCombineMode = boxDesc.frictionCombineMode = c.mode;
        NxMaterial* floorMaterial = scene->createMaterial(floorDesc);
        NxMaterial* boxMaterial = scene->createMaterial(boxDesc);
        Floor(0, floorMaterial->getMaterialIndex());
        NxActor* box = Box(NxVec3{-8, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f}, 0, boxMaterial->getMaterialIndex());
        box->raiseBodyFlag(NX_BF_FROZEN_ROT_Z);
        box->raiseBodyFlag(NX_BF_FROZEN_ROT_X);
        Step(5);
        box->setLinearVelocity(NxVec3{4, 0, 0});
        const float start = box->getGlobalPosition().x;
        Step(400);
        const float expected = 16.0f / (2.0f * c.friction * 9.81f);
        const float distance = box->getGlobalPosition().x - start;
        EXPECT_NEAR(distance, expected, expected * 0.25f) << "mode " << c.mode;
        distances.push_back(distance);
    }
    // max < average < min < multiply
    ASSERT_EQ(distances.size(), 4u);
    EXPECT_LT(distances[3], distances[0]);
    EXPECT_LT(distances[0], distances[1]);
    EXPECT_LT(distances[1], distances[2]);
}

TEST_F(NxSceneTest, DisabledFrictionLetsTheBoxSlideOn)
{
    NxMaterialDesc slippery;
    slippery.dynamicFriction = slippery.staticFriction = 1.0f;
    slippery.flags = NX_MF_DISABLE_FRICTION;
    NxMaterial* material = scene->createMaterial(slippery);
    Floor();
    NxActor* box = Box(NxVec3{-8, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f}, 0, material->getMaterialIndex());
    Step(5);
    box->setLinearVelocity(NxVec3{2, 0, 0});
    Step(50);
    EXPECT_NEAR(box->getLinearVelocity().x, 2.0f, 0.05f);
}

TEST_F(NxSceneTest, GroupsThatDoNotCollidePassThroughEachOther)
{
    Floor(3);
    NxActor* through = Box(NxVec3{-2, 2, 0}, NxVec3{0.5f, 0.5f, 0.5f}, 5);
    NxActor* resting = Box(NxVec3{2, 2, 0}, NxVec3{0.5f, 0.5f, 0.5f}, 4);
    scene->setGroupCollisionFlag(3, 5, false);
    EXPECT_FALSE(scene->getGroupCollisionFlag(5, 3));
    EXPECT_TRUE(scene->getGroupCollisionFlag(3, 4));
    Step(100);
    EXPECT_LT(through->getGlobalPosition().y, -2.0f);
    EXPECT_NEAR(resting->getGlobalPosition().y, 0.5f, 0.01f);
}

TEST_F(NxSceneTest, TurningAGroupPairOffLetsARestingBodyFall)
{
    Floor(1);
    NxActor* box = Box(NxVec3{0, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f}, 2);
    Step(20);
    EXPECT_NEAR(box->getGlobalPosition().y, 0.5f, 0.01f);
    scene->setGroupCollisionFlag(1, 2, false);
    box->wakeUp();
    Step(50);
    EXPECT_LT(box->getGlobalPosition().y, 0.0f);
}

TEST_F(NxSceneTest, RestingBodySleepsAndWakesOnForceOrWhenHit)
{
    Floor();
    NxActor* box = Box(NxVec3{0, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    EXPECT_FALSE(box->isSleeping());
    Step(100);
    EXPECT_TRUE(box->isSleeping());
    box->addForce(NxVec3{0, 50, 0}, NX_FORCE, true);
    EXPECT_FALSE(box->isSleeping());
    Step(1);
    EXPECT_GT(box->getLinearVelocity().y, 0.0f);
    Step(150);
    EXPECT_TRUE(box->isSleeping());
    NxActor* falling = Box(NxVec3{0, 3, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    bool woke = false;
    for (int i = 0; i < 60 && !woke; ++i)
    {
        Step(1);
        woke = !box->isSleeping();
    }
    EXPECT_TRUE(woke);
    EXPECT_GT(falling->getGlobalPosition().y, 1.0f); // resting on top of the first box
}

TEST_F(NxSceneTest, PutToSleepStopsTheBodyAndAForceWithoutWakeUpLeavesItAsleep)
{
    NxActor* box = Box(NxVec3{0, 5, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    box->putToSleep();
    Step(10);
    EXPECT_FLOAT_EQ(box->getGlobalPosition().y, 5.0f);
    box->addForce(NxVec3{0, 1, 0}, NX_FORCE, false);
    EXPECT_TRUE(box->isSleeping());
    box->wakeUp();
    Step(10);
    EXPECT_LT(box->getGlobalPosition().y, 5.0f);
}

TEST_F(NxSceneTest, KinematicBodyFollowsItsTargetsAndIsNotPushed)
{
    NxActor* body = Box(NxVec3{0, 1, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    body->raiseBodyFlag(NX_BF_KINEMATIC);
    body->addForce(NxVec3{100, 0, 0}, NX_IMPULSE);
    Step(10);
    EXPECT_FLOAT_EQ(body->getGlobalPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(body->getGlobalPosition().x, 0.0f);
    body->moveGlobalPosition(NxVec3{1, 1, 0});
    Step(1);
    EXPECT_NEAR(body->getGlobalPosition().x, 1.0f, 1e-5f);
    body->clearBodyFlag(NX_BF_KINEMATIC);
    Step(10);
    EXPECT_LT(body->getGlobalPosition().y, 1.0f);
}

TEST_F(NxSceneTest, ForceModesChangeVelocityByTheirRules)
{
    struct Case
    {
        NxForceMode mode;
        float velocity; // after one step, mass 2, value 4
    };
    for (Case c :
         {Case{NX_FORCE, 0.04f}, Case{NX_ACCELERATION, 0.08f}, Case{NX_IMPULSE, 2.0f}, Case{NX_VELOCITY_CHANGE, 4.0f},
          Case{NX_SMOOTH_IMPULSE, 2.0f}, Case{NX_SMOOTH_VELOCITY_CHANGE, 4.0f}})
    {
        NxActor* body = Box(NxVec3{0, 50, 0}, NxVec3{0.5f, 0.5f, 0.5f});
        body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
        body->setMass(2);
        body->addForce(NxVec3{4, 0, 0}, c.mode);
        Step(1);
        EXPECT_NEAR(body->getLinearVelocity().x, c.velocity, 1e-4f) << "mode " << c.mode;
        scene->releaseActor(*body);
    }
}

TEST_F(NxSceneTest, DampingAndFrozenMotions)
{
    NxActor* body = Box(NxVec3{0, 50, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    body->setLinearDamping(10);
    body->setLinearVelocity(NxVec3{1, 0, 0});
    Step(1);
    EXPECT_NEAR(body->getLinearVelocity().x, 0.8f, 1e-5f); // 1 - 10 x 0.02
    body->setLinearDamping(100);
    Step(1);
    EXPECT_FLOAT_EQ(body->getLinearVelocity().x, 0.0f); // never reversed
    body->setLinearDamping(0);
    body->raiseBodyFlag(NX_BF_FROZEN_POS_Y);
    body->setLinearVelocity(NxVec3{0, 3, 1});
    Step(1);
    EXPECT_FLOAT_EQ(body->getLinearVelocity().y, 0.0f);
    EXPECT_FLOAT_EQ(body->getLinearVelocity().z, 1.0f);
}

TEST_F(NxSceneTest, TriggerPairsReportEnterStayAndLeave)
{
    RecordingTriggers triggers;
    scene->setUserTriggerReport(&triggers);
    ASSERT_NE(TriggerZone(NxVec3{1, 0.25f, 1}, NX_TRIGGER_ENABLE), nullptr);
    int marker = 0;
    NxActor* box = Box(NxVec3{0, 1.5f, 0}, NxVec3{0.25f, 0.25f, 0.25f});
    box->getShapes()[0]->userData = &marker;
    std::vector<int> statuses;
    for (int i = 0; i < 100; ++i)
    {
        Step(1);
        for (auto& e : triggers.events)
        {
            EXPECT_EQ(e.first, &marker);
            if (statuses.empty() || statuses.back() != e.second)
                statuses.push_back(e.second);
        }
        triggers.events.clear();
    }
    EXPECT_EQ(statuses, (std::vector<int>{NX_TRIGGER_ON_ENTER, NX_TRIGGER_ON_STAY, NX_TRIGGER_ON_LEAVE}));
}

TEST_F(NxSceneTest, TriggerReportsOnlyTheStatusesItsFlagsAskFor)
{
    RecordingTriggers triggers;
    scene->setUserTriggerReport(&triggers);
    TriggerZone(NxVec3{1, 1, 1}, NX_TRIGGER_ON_ENTER);
    NxActor* box = Box(NxVec3{0, 0, 0}, NxVec3{0.25f, 0.25f, 0.25f});
    box->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    Step(5);
    ASSERT_EQ(triggers.events.size(), 1u);
    EXPECT_EQ(triggers.events[0].second, NX_TRIGGER_ON_ENTER);
}

TEST_F(NxSceneTest, TriggersWorkWhileTimeIsStopped)
{
    RecordingTriggers triggers;
    scene->setUserTriggerReport(&triggers);
    TriggerZone(NxVec3{1, 1, 1}, NX_TRIGGER_ENABLE);
    NxActor* box = Box(NxVec3{0, 0, 0}, NxVec3{0.25f, 0.25f, 0.25f});
    scene->simulate(0);
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    ASSERT_EQ(triggers.events.size(), 1u);
    EXPECT_EQ(triggers.events[0].second, NX_TRIGGER_ON_ENTER);
    EXPECT_FLOAT_EQ(box->getGlobalPosition().y, 0.0f);
}

TEST_F(NxSceneTest, ContactReportsFollowTheActorGroupPairFlags)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 1, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH | NX_NOTIFY_ON_TOUCH);
    NxActor* floor = Floor();
    NxActor* box = Box(NxVec3{0, 1, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    box->setGroup(1);
    Step(40);
    ASSERT_FALSE(contacts.events.empty());
    EXPECT_EQ(contacts.events[0], NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH));
    const NxContactPair& first = contacts.pairs[0];
    EXPECT_EQ(first.actors[0], floor);
    EXPECT_EQ(first.actors[1], box);
    ASSERT_FALSE(first.points.empty());
    EXPECT_NEAR(first.points[0].normal.y, -1.0f, 1e-3f); // from the box towards the floor
    EXPECT_NEAR(first.points[0].point.y, 0.0f, 0.03f);
    EXPECT_EQ(contacts.events[1], NxU32(NX_NOTIFY_ON_TOUCH));
    contacts.events.clear();
    box->setLinearVelocity(NxVec3{0, 5, 0});
    Step(10);
    ASSERT_FALSE(contacts.events.empty());
    EXPECT_EQ(contacts.events.back(), NxU32(NX_NOTIFY_ON_END_TOUCH));

    // Group 0 against group 0 reports nothing.
    contacts.events.clear();
    box->setGroup(0);
    Step(100);
    EXPECT_TRUE(contacts.events.empty());
}

TEST_F(NxSceneTest, MassFromShapesMovesTheCentreOfMassAndKeepsThePose)
{
    NxActor* body = Box(NxVec3{0, 10, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    NxBoxShapeDesc second;
    second.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
    second.localPose.t = NxVec3{2, 0, 0};
    ASSERT_NE(body->createShape(second), nullptr);
    EXPECT_TRUE(body->updateMassFromShapes(0, 3));
    EXPECT_FLOAT_EQ(body->getMass(), 3.0f);
    EXPECT_NEAR(body->getCMassLocalPosition().x, 1.0f, 1e-6f);
    EXPECT_NEAR(body->getGlobalPosition().x, 0.0f, 1e-6f);
    NxVec3 lo, hi;
    body->getShapes()[1]->getWorldBounds(lo, hi);
    EXPECT_NEAR((lo.x + hi.x) * 0.5f, 2.0f, 1e-5f);
}

TEST_F(NxSceneTest, ReleasedMaterialIndexIsReused)
{
    NxMaterial* a = scene->createMaterial(NxMaterialDesc());
    NxMaterial* b = scene->createMaterial(NxMaterialDesc());
    EXPECT_EQ(a->getMaterialIndex(), 1);
    EXPECT_EQ(b->getMaterialIndex(), 2);
    scene->releaseMaterial(*a);
    EXPECT_EQ(scene->getMaterialFromIndex(1), nullptr);
    EXPECT_EQ(scene->createMaterial(NxMaterialDesc())->getMaterialIndex(), 1);
    scene->releaseMaterial(*scene->getMaterialFromIndex(0));
    EXPECT_NE(scene->getMaterialFromIndex(0), nullptr); // the default stays
}
} // namespace

// Bodies of one shape on their centre of mass, one shape moved off it and two shapes land side by side; the
// touch reports of one step come in the order the actors were made (not Bullet's pair order), each point
// naming the shapes that touch, and a body at rest pushes on the floor with its weight.
TEST_F(NxSceneTest, ContactReportsOfRestingBodiesComeInCreationOrderWithTheirShapes)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_TOUCH);
    NxActor* floor = Floor();
    auto make = [&](float x, std::vector<const NxShapeDesc*> shapes)
    {
        NxBodyDesc body;
        body.mass = 1;
        body.massSpaceInertia = NxVec3{1, 1, 1};
        NxActorDesc actor;
        actor.globalPose.t = NxVec3{x, 1.0f, 0};
        actor.shapes = std::move(shapes);
        actor.body = &body;
        return scene->createActor(actor);
    };
    NxBoxShapeDesc box;
    box.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
    NxBoxShapeDesc lowBox = box; // the shape sits half a metre below the actor's origin
    lowBox.localPose.t = NxVec3{0, -0.5f, 0};
    NxSphereShapeDesc top;
    top.radius = 0.3f;
    top.localPose.t = NxVec3{0, 0.8f, 0};
    NxActor* right = make(3, {&box});
    NxActor* left = make(-3, {&lowBox});
    NxActor* middle = make(0, {&box, &top});
    Step(100);
    contacts.pairs.clear();
    // Wake them so the pairs are tested and reported on the next step.
    for (NxActor* a : {right, left, middle})
        a->wakeUp();
    Step(1);
    ASSERT_EQ(contacts.pairs.size(), 3u);
    const NxActor* expected[3] = {right, left, middle};
    for (int i = 0; i < 3; ++i)
    {
        const NxContactPair& pair = contacts.pairs[i];
        EXPECT_EQ(pair.actors[0], floor);
        EXPECT_EQ(pair.actors[1], expected[i]);
        ASSERT_FALSE(pair.points.empty());
        for (const NxContactPoint& point : pair.points)
        {
            EXPECT_EQ(point.shapes[0], floor->getShapes()[0]);
            // The bottom box of each body touches the floor, never the middle body's sphere.
            EXPECT_EQ(point.shapes[1], expected[i]->getShapes()[0]);
            EXPECT_NEAR(point.normal.y, -1.0f, 1e-3f);
        }
        // Weight 9.81 N of 1 kg, pushed from the body towards the floor.
        EXPECT_NEAR(pair.sumNormalForce.y, -9.81f, 1.0f);
    }
    EXPECT_NEAR(left->getGlobalPosition().y, 1.0f, 0.02f); // its box's bottom face on the floor
    EXPECT_NEAR(right->getGlobalPosition().y, 0.5f, 0.02f);
}

// More pairs touching at once than the scene's pools of contact manifolds and collision algorithms hold (256
// each): the pairs past them rest and report as the first ones do, and release as cleanly.
TEST_F(NxSceneTest, FourHundredBoxesOnTheFloorAllRestAndReportTheirContacts)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_TOUCH);
    NxActor* floor = Floor();
    std::vector<NxActor*> boxes;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 20; ++column)
            boxes.push_back(Box(NxVec3{-9.5f + float(column), 0.45f, -9.5f + float(row)}, NxVec3{0.4f, 0.4f, 0.4f}));
    Step(60);
    contacts.pairs.clear();
    for (NxActor* box : boxes)
        box->wakeUp();
    Step(1);
    ASSERT_EQ(contacts.pairs.size(), boxes.size());
    std::vector<int> reported(boxes.size(), 0);
    for (const NxContactPair& pair : contacts.pairs)
    {
        EXPECT_EQ(pair.actors[0], floor);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (pair.actors[1] == boxes[i])
                ++reported[i];
        // Weight 9.81 N of 1 kg on the floor.
        EXPECT_NEAR(pair.sumNormalForce.y, -9.81f, 1.0f);
    }
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        EXPECT_EQ(reported[i], 1) << "box " << i;
        EXPECT_NEAR(boxes[i]->getGlobalPosition().y, 0.4f, 0.02f) << "box " << i;
    }
    for (NxActor* box : boxes)
        scene->releaseActor(*box);
    Step(2);
    contacts.pairs.clear();
    NxActor* last = Box(NxVec3{0, 0.45f, 0}, NxVec3{0.4f, 0.4f, 0.4f});
    Step(30);
    EXPECT_NEAR(last->getGlobalPosition().y, 0.4f, 0.02f);
}

// Pairs whose bodies all sleep keep touching and report nothing, however many steps pass; a body that wakes
// reports its pair as still touching (no new start), its neighbour asleep stays quiet, and a pair the group
// table turns off while everything sleeps comes apart when its body wakes.
TEST_F(NxSceneTest, PairsAtRestKeepTouchingQuietlyUntilTheirBodyWakes)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH | NX_NOTIFY_ON_END_TOUCH);
    NxActor* floor = Floor();
    NxActor* a = Box(NxVec3{-2, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    NxActor* b = Box(NxVec3{2, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f}, 2);
    for (int i = 0; i < 300 && !(a->isSleeping() && b->isSleeping()); ++i)
        Step(1);
    ASSERT_TRUE(a->isSleeping() && b->isSleeping());
    contacts.events.clear();
    contacts.pairs.clear();
    Step(30);
    EXPECT_TRUE(contacts.events.empty());

    b->wakeUp();
    Step(1);
    ASSERT_EQ(contacts.events.size(), 1u);
    EXPECT_EQ(contacts.events[0], NxU32(NX_NOTIFY_ON_TOUCH));
    EXPECT_EQ(contacts.pairs[0].actors[0], floor);
    EXPECT_EQ(contacts.pairs[0].actors[1], b);
    EXPECT_TRUE(a->isSleeping());

    for (int i = 0; i < 300 && !b->isSleeping(); ++i)
        Step(1);
    ASSERT_TRUE(b->isSleeping());
    contacts.events.clear();
    contacts.pairs.clear();
    scene->setGroupCollisionFlag(0, 2, false);
    Step(5);
    EXPECT_TRUE(contacts.events.empty());
    EXPECT_NEAR(b->getGlobalPosition().y, 0.5f, 0.01f);
    b->wakeUp();
    Step(1);
    ASSERT_EQ(contacts.events.size(), 1u);
    EXPECT_EQ(contacts.events[0], NxU32(NX_NOTIFY_ON_END_TOUCH));
    EXPECT_EQ(contacts.pairs[0].actors[1], b);
    Step(50);
    EXPECT_LT(b->getGlobalPosition().y, 0.0f);
    EXPECT_NEAR(a->getGlobalPosition().y, 0.5f, 0.01f);
}

// The walk before a step damps and clamps every moving simulated body, whatever happened to it before: made
// kinematic and back, its shape rebuilt, put to sleep or made asleep and then set moving. Damping 10 over
// 0.02 s leaves 1 - 10 x 0.02 = 0.8 of the velocity; 10 rad/s (damped to 9.99) is clamped to the SDK's 7.
TEST_F(NxSceneTest, DampingAndTheAngularClampReachEveryMovingBodyWhateverItsHistory)
{
    struct Case
    {
        const char* name;
        void (*before)(NxActor&);
    };
    const Case cases[] = {
        {"fresh", [](NxActor&) {}},
        {"kinematic and back",
         [](NxActor& a)
         {
             a.raiseBodyFlag(NX_BF_KINEMATIC);
             a.clearBodyFlag(NX_BF_KINEMATIC);
         }},
        {"shape resized", [](NxActor& a) { a.getShapes()[0]->setDimensions(NxVec3{0.4f, 0.4f, 0.4f}); }},
        {"put to sleep", [](NxActor& a) { a.putToSleep(); }},
        {"mass changed", [](NxActor& a) { a.setMass(3); }},
    };
    for (const Case& c : cases)
    {
        NxActor* body = Box(NxVec3{0, 50, 0}, NxVec3{0.5f, 0.5f, 0.5f});
        body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
        c.before(*body);
        body->setLinearDamping(10);
        body->setLinearVelocity(NxVec3{1, 0, 0});
        body->setAngularVelocity(NxVec3{0, 10, 0});
        Step(1);
        EXPECT_NEAR(body->getLinearVelocity().x, 0.8f, 1e-5f) << c.name;
        EXPECT_NEAR(body->getAngularVelocity().y, 7.0f, 1e-4f) << c.name;
        scene->releaseActor(*body);
    }

    // Created asleep, then set moving.
    NxBoxShapeDesc box;
    box.dimensions = NxVec3{0.5f, 0.5f, 0.5f};
    NxBodyDesc asleep;
    asleep.mass = 1;
    asleep.wakeUpCounter = 0;
    asleep.linearDamping = 10;
    asleep.flags |= NX_BF_DISABLE_GRAVITY;
    NxActorDesc desc;
    desc.shapes.push_back(&box);
    desc.body = &asleep;
    NxActor* sleeper = scene->createActor(desc);
    ASSERT_TRUE(sleeper->isSleeping());
    sleeper->setLinearVelocity(NxVec3{0, 0, 2});
    Step(1);
    EXPECT_NEAR(sleeper->getLinearVelocity().z, 1.6f, 1e-5f);
}

// Kinematic targets: the last one given before a step is reached; a pose set after a target cancels it; a
// target of an actor released before the step goes with it.
TEST_F(NxSceneTest, KinematicTargetsLastOneWinsAPoseCancelsAndReleaseDropsThem)
{
    NxActor* first = Box(NxVec3{0, 1, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    NxActor* second = Box(NxVec3{5, 1, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    first->raiseBodyFlag(NX_BF_KINEMATIC);
    second->raiseBodyFlag(NX_BF_KINEMATIC);
    first->moveGlobalPosition(NxVec3{1, 1, 0});
    first->moveGlobalPosition(NxVec3{2, 1, 0});
    second->moveGlobalPosition(NxVec3{6, 1, 0});
    scene->releaseActor(*second);
    Step(1);
    EXPECT_NEAR(first->getGlobalPosition().x, 2.0f, 1e-5f);
    Step(3);
    EXPECT_NEAR(first->getGlobalPosition().x, 2.0f, 1e-5f);
    first->moveGlobalPosition(NxVec3{3, 1, 0});
    first->setGlobalPosition(NxVec3{10, 1, 0});
    Step(1);
    EXPECT_NEAR(first->getGlobalPosition().x, 10.0f, 1e-5f);
}

// A smooth impulse waits for a step that moves time and goes on once: 4 N s on 2 kg is 2 m/s.
TEST_F(NxSceneTest, SmoothImpulseWaitsForAStepThatMovesTimeAndActsOnce)
{
    NxActor* body = Box(NxVec3{0, 50, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    body->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    body->setMass(2);
    body->setAngularDamping(0);
    body->addForce(NxVec3{4, 0, 0}, NX_SMOOTH_IMPULSE);
    body->addTorque(NxVec3{0, 0.5f, 0}, NX_SMOOTH_IMPULSE); // inertia 1 about y: 0.5 rad/s
    scene->simulate(0);
    scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
    EXPECT_FLOAT_EQ(body->getLinearVelocity().x, 0.0f);
    Step(1);
    EXPECT_NEAR(body->getLinearVelocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->getAngularVelocity().y, 0.5f, 1e-4f);
    Step(2);
    EXPECT_NEAR(body->getLinearVelocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->getAngularVelocity().y, 0.5f, 1e-4f);
}

// A trigger shape given to a falling body later moves with it and meets the floor; once released it
// reports nothing more.
TEST_F(NxSceneTest, TriggerShapeAddedToAFallingBodyMovesWithItUntilReleased)
{
    RecordingTriggers triggers;
    scene->setUserTriggerReport(&triggers);
    NxActor* floor = Floor();
    int floorMarker = 0;
    floor->getShapes()[0]->userData = &floorMarker;
    NxActor* body = Box(NxVec3{0, 3, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    NxBoxShapeDesc sensor;
    sensor.dimensions = NxVec3{0.6f, 0.6f, 0.6f};
    sensor.shapeFlags |= NX_TRIGGER_ENABLE;
    NxShape* trigger = body->createShape(sensor);
    ASSERT_NE(trigger, nullptr);
    Step(5);
    EXPECT_TRUE(triggers.events.empty()); // still 1.9 m or more above the floor
    int entered = -1;
    for (int i = 0; i < 100 && entered < 0; ++i)
    {
        Step(1);
        if (!triggers.events.empty())
            entered = i;
    }
    ASSERT_GE(entered, 0);
    EXPECT_EQ(triggers.events[0].first, &floorMarker);
    EXPECT_EQ(triggers.events[0].second, NX_TRIGGER_ON_ENTER);
    // The sensor's bottom (0.6 below the centre) reaches the floor when the body's centre is below 0.6.
    EXPECT_LT(body->getGlobalPosition().y, 0.6f + 0.2f);
    body->releaseShape(*trigger);
    triggers.events.clear();
    body->wakeUp();
    Step(20);
    EXPECT_TRUE(triggers.events.empty());
    scene->releaseActor(*body);
    Step(1);
}

// In a scene at rest one body is released and another made in its place: the new body starts touching the
// floor and is reported, the sleeping neighbours stay quiet.
TEST_F(NxSceneTest, ABodyMadeInAReleasedOnesPlaceStartsTouchingWhileTheRestStayQuiet)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH | NX_NOTIFY_ON_END_TOUCH);
    NxActor* floor = Floor();
    std::vector<NxActor*> boxes;
    for (float x : {-3.0f, 0.0f, 3.0f})
        boxes.push_back(Box(NxVec3{x, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f}));
    auto allAsleep = [&]
    {
        for (NxActor* a : boxes)
            if (!a->isSleeping())
                return false;
        return true;
    };
    for (int i = 0; i < 300 && !allAsleep(); ++i)
        Step(1);
    ASSERT_TRUE(allAsleep());
    contacts.events.clear();
    contacts.pairs.clear();
    scene->releaseActor(*boxes[1]);
    boxes[1] = Box(NxVec3{0, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    Step(1);
    ASSERT_EQ(contacts.events.size(), 1u);
    EXPECT_EQ(contacts.events[0], NxU32(NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_TOUCH));
    EXPECT_EQ(contacts.pairs[0].actors[0], floor);
    EXPECT_EQ(contacts.pairs[0].actors[1], boxes[1]);
    EXPECT_TRUE(boxes[0]->isSleeping() && boxes[2]->isSleeping());
    for (int i = 0; i < 300 && !allAsleep(); ++i)
        Step(1);
    ASSERT_TRUE(allAsleep());
    contacts.events.clear();
    Step(10);
    EXPECT_TRUE(contacts.events.empty());
}

// A scene fully at rest is disturbed without waking anything first: a sleeping box lifted by a pose (its
// pair with the floor stays as it was until it wakes, then ends, and starts again when it lands), and a
// kinematic box moved into a sleeping one (which is pushed, and their touch starts).
TEST_F(NxSceneTest, ASceneAtRestNoticesALiftedBodyAndAKinematicPush)
{
    RecordingContacts contacts;
    scene->setUserContactReport(&contacts);
    scene->setActorGroupPairFlags(0, 0, NX_NOTIFY_ON_START_TOUCH | NX_NOTIFY_ON_END_TOUCH);
    NxActor* floor = Floor();
    NxActor* lifted = Box(NxVec3{-3, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    NxActor* pushed = Box(NxVec3{3, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    auto settle = [&]
    {
        for (int i = 0; i < 400 && !(lifted->isSleeping() && pushed->isSleeping()); ++i)
            Step(1);
        ASSERT_TRUE(lifted->isSleeping() && pushed->isSleeping());
        Step(5);
        contacts.events.clear();
        contacts.pairs.clear();
    };
    settle();

    lifted->setGlobalPosition(NxVec3{-3, 3, 0});
    Step(3);
    EXPECT_TRUE(contacts.events.empty()); // asleep: nothing reports
    EXPECT_FLOAT_EQ(lifted->getGlobalPosition().y, 3.0f);
    lifted->wakeUp();
    Step(1);
    ASSERT_EQ(contacts.events.size(), 1u);
    EXPECT_EQ(contacts.events[0], NxU32(NX_NOTIFY_ON_END_TOUCH));
    EXPECT_EQ(contacts.pairs[0].actors[0], floor);
    EXPECT_EQ(contacts.pairs[0].actors[1], lifted);
    contacts.events.clear();
    contacts.pairs.clear();
    // 2.5 m of fall takes sqrt(2 x 2.5 / 9.81) = 0.71 s, 36 steps.
    for (int i = 0; i < 60 && contacts.events.empty(); ++i)
        Step(1);
    ASSERT_EQ(contacts.events.size(), 1u);
    EXPECT_EQ(contacts.events[0], NxU32(NX_NOTIFY_ON_START_TOUCH));
    EXPECT_EQ(contacts.pairs[0].actors[1], lifted);
    settle();

    NxActor* pusher = Box(NxVec3{1, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    pusher->raiseBodyFlag(NX_BF_KINEMATIC);
    Step(2);
    contacts.events.clear();
    contacts.pairs.clear();
    for (int i = 1; i <= 40; ++i)
    {
        pusher->moveGlobalPosition(NxVec3{1 + 0.05f * static_cast<float>(i), 0.5f, 0});
        Step(1);
    }
    // The pusher's right face went from 1.5 to 3.5: the box, its left face at 2.5 before, was pushed along.
    EXPECT_GT(pushed->getGlobalPosition().x, 3.5f);
    bool started = false;
    for (size_t e = 0; e < contacts.events.size(); ++e)
        if (contacts.events[e] == NxU32(NX_NOTIFY_ON_START_TOUCH) &&
            ((contacts.pairs[e].actors[0] == pushed && contacts.pairs[e].actors[1] == pusher)))
            started = true;
    EXPECT_TRUE(started);
}

// A sleeping body moved by a pose (without waking) from the floor into a trigger zone, in a scene otherwise
// at rest: the zone reports it entering.
TEST_F(NxSceneTest, ASleepingBodyPlacedInATriggerZoneIsReportedEntering)
{
    RecordingTriggers triggers;
    scene->setUserTriggerReport(&triggers);
    Floor();
    NxBoxShapeDesc zoneShape;
    zoneShape.dimensions = NxVec3{1, 1, 1};
    zoneShape.shapeFlags |= NX_TRIGGER_ENABLE;
    NxActorDesc zone;
    zone.globalPose.t = NxVec3{0, 5, 0};
    zone.shapes.push_back(&zoneShape);
    ASSERT_NE(scene->createActor(zone), nullptr);
    int marker = 0;
    NxActor* box = Box(NxVec3{0, 0.5f, 0}, NxVec3{0.5f, 0.5f, 0.5f});
    box->getShapes()[0]->userData = &marker;
    for (int i = 0; i < 300 && !box->isSleeping(); ++i)
        Step(1);
    ASSERT_TRUE(box->isSleeping());
    Step(5);
    ASSERT_TRUE(triggers.events.empty());
    box->setGlobalPosition(NxVec3{0, 5, 0});
    Step(1);
    ASSERT_EQ(triggers.events.size(), 1u);
    EXPECT_EQ(triggers.events[0].first, &marker);
    EXPECT_EQ(triggers.events[0].second, NX_TRIGGER_ON_ENTER);
}
