// The kit's capsule controller: landing with its skin gap, climbing a step up to its offset, stopping at a
// taller one, walking a ramp below the slope limit and stopping at a steeper one, the flags of each, hit
// reports, and refused descriptors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Platform/Physics/NxPhysics.h"

namespace controllertests
{
constexpr float kPi = 3.14159265f;
// Radius 0.3, 1.4 between the caps (2 in all), skin 0.08: the centre rests 0.08 + 0.3 + 0.7 above a floor.
constexpr float kRest = 1.08f;

struct SDKDeleter
{
    void operator()(NxPhysicsSDK* sdk) const { sdk->release(); }
};

struct HitRecorder : NxUserControllerHitReport
{
    std::vector<NxControllerShapeHit> hits;
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
    {
        hits.push_back(hit);
        return NX_ACTION_NONE;
    }
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
};

class NxControllerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sdk.reset(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr));
        NxSceneDesc desc;
        desc.gravity = NxVec3{0, -9.81f, 0};
        scene = sdk->createScene(desc);
        manager = NxCreateControllerManager(nullptr);
        floor = StaticBox(NxVec3{0, -0.5f, 0}, NxVec3{20, 0.5f, 20}, NxQuat{});
    }
    void TearDown() override { NxReleaseControllerManager(manager); }

    NxShape* StaticBox(NxVec3 centre, NxVec3 halfExtents, NxQuat rotation)
    {
        NxBoxShapeDesc box;
        box.dimensions = halfExtents;
        NxActorDesc actor;
        actor.shapes.push_back(&box);
        actor.globalPose.t = centre;
        actor.globalPose.M = NxMat33FromQuat(rotation);
        return scene->createActor(actor)->getShapes()[0];
    }

    NxController* Capsule(float x, float y)
    {
        NxCapsuleControllerDesc desc;
        desc.position = NxExtendedVec3{x, y, 0};
        desc.radius = 0.3f;
        desc.height = 1.4f;
        desc.skinWidth = 0.08f;
        desc.stepOffset = 0.3f;
        desc.slopeLimit = std::cos(45 * kPi / 180);
        desc.callback = &hits;
        desc.climbingMode = CLIMB_CONSTRAINED;
        return manager->createController(scene, desc);
    }

    // Walks along +x by step per move with a fall of 0.2 per move; the last move's flags.
    NxU32 Walk(NxController& c, int moves, float step = 0.05f)
    {
        NxU32 flags = 0;
        for (int i = 0; i < moves; ++i)
            c.move(NxVec3{step, -0.2f, 0}, 0xFFFFFFFFu, 0, flags);
        return flags;
    }

    std::unique_ptr<NxPhysicsSDK, SDKDeleter> sdk;
    NxScene* scene = nullptr;
    NxControllerManager* manager = nullptr;
    NxShape* floor = nullptr;
    HitRecorder hits;
};

TEST_F(NxControllerTest, LandsWithItsSkinGapAndReportsTheFloor)
{
    NxController* c = Capsule(0, 3);
    ASSERT_NE(c, nullptr);
    NxU32 flags = 0;
    c->move(NxVec3{0, -1, 0}, 0xFFFFFFFFu, 0, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_NEAR(c->getPosition().y, 2.0, 1e-4);
    EXPECT_TRUE(hits.hits.empty());
    c->move(NxVec3{0, -5, 0}, 0xFFFFFFFFu, 0, flags);
    EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_DOWN));
    EXPECT_NEAR(c->getPosition().y, kRest, 1e-3);
    ASSERT_EQ(hits.hits.size(), 1u);
    EXPECT_EQ(hits.hits[0].shape, floor);
    EXPECT_NEAR(hits.hits[0].worldNormal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hits.hits[0].dir.y, -1.0f, 1e-6f);
    EXPECT_NEAR(hits.hits[0].length, 5.0f, 1e-6f);
    // Groups outside the active ones do not block: it falls through the floor.
    c->move(NxVec3{0, -1, 0}, 0xFFFFFFFEu, 0, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_NEAR(c->getPosition().y, kRest - 1, 1e-3);
}

TEST_F(NxControllerTest, ClimbsAStepUpToItsOffsetAndStopsAtATallerOne)
{
    // A 0.3 step from x = 1 to 3; a 0.5 step from x = 1 at z = 10.
    StaticBox(NxVec3{2, 0.15f, 0}, NxVec3{1, 0.15f, 2}, NxQuat{});
    NxController* c = Capsule(0, kRest);
    const NxU32 flags = Walk(*c, 40);
    EXPECT_NEAR(c->getPosition().x, 2.0, 0.01);
    EXPECT_NEAR(c->getPosition().y, 0.3 + kRest, 1e-3);
    EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_DOWN));

    StaticBox(NxVec3{2, 0.25f, 10}, NxVec3{1, 0.25f, 2}, NxQuat{});
    NxController* blocked = Capsule(0, kRest);
    blocked->setPosition(NxExtendedVec3{0, kRest, 10});
    const NxU32 stopped = Walk(*blocked, 40);
    // Stopped with its skin against the step's face at x = 1.
    EXPECT_NEAR(blocked->getPosition().x, 1 - 0.38, 0.01);
    EXPECT_NEAR(blocked->getPosition().y, kRest, 1e-3);
    EXPECT_EQ(stopped, static_cast<NxU32>(NXCC_COLLISION_SIDES | NXCC_COLLISION_DOWN));
}

TEST_F(NxControllerTest, WalksARampBelowTheSlopeLimitAndStopsAtASteeperOne)
{
    // A ramp rising from x = 2 at the angle: the top face of a box whose upper left edge lies at (2, 0).
    auto ramp = [&](float degrees, float z)
    {
        const float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
        StaticBox(NxVec3{2 + 4 * c + 0.5f * s, 4 * s - 0.5f * c, z}, NxVec3{4, 0.5f, 1.5f},
                  NxQuat{0, 0, std::sin(a / 2), std::cos(a / 2)});
    };
    ramp(30, 0);
    NxController* up = Capsule(0, kRest);
    NxU32 flags = Walk(*up, 80);
    // On the slope the centre is (r + skin) / cos 30 above the surface, plus half the caps' distance.
    const double x = up->getPosition().x;
    ASSERT_GT(x, 2.5);
    EXPECT_NEAR(up->getPosition().y, (x - 2) * std::tan(30 * kPi / 180) + 0.38 / std::cos(30 * kPi / 180) + 0.7, 0.01);
    EXPECT_EQ(flags, static_cast<NxU32>(NXCC_COLLISION_DOWN));

    ramp(60, 10);
    NxController* steep = Capsule(0, kRest);
    steep->setPosition(NxExtendedVec3{0, kRest, 10});
    flags = Walk(*steep, 80);
    EXPECT_NEAR(steep->getPosition().y, kRest, 0.01);
    EXPECT_LT(steep->getPosition().x, 2.0);
    EXPECT_EQ(flags & NXCC_COLLISION_SIDES, static_cast<NxU32>(NXCC_COLLISION_SIDES));
}

TEST_F(NxControllerTest, RefusesBadDescriptorsAndMoves)
{
    NxCapsuleControllerDesc desc;
    desc.radius = 0.3f;
    desc.height = 1;
    EXPECT_NE(manager->createController(scene, desc), nullptr);
    for (auto spoil : {+[](NxCapsuleControllerDesc& d) { d.radius = 0; },
                       +[](NxCapsuleControllerDesc& d) { d.height = NAN; },
                       +[](NxCapsuleControllerDesc& d) { d.position.x = INFINITY; },
                       +[](NxCapsuleControllerDesc& d) { d.slopeLimit = 2; },
                       +[](NxCapsuleControllerDesc& d) { d.skinWidth = -1; }})
    {
        NxCapsuleControllerDesc bad = desc;
        spoil(bad);
        EXPECT_EQ(manager->createController(scene, bad), nullptr);
    }
    NxController* c = Capsule(0, 5);
    NxU32 flags = 7;
    c->move(NxVec3{NAN, 0, 0}, 0xFFFFFFFFu, 0, flags);
    EXPECT_EQ(flags, 0u);
    EXPECT_EQ(c->getPosition().y, 5.0);
    EXPECT_FALSE(c->setPosition(NxExtendedVec3{0, NAN, 0}));
    EXPECT_FALSE(c->setRadius(-1));
    c->move(NxVec3{0, -0.001f, 0}, 0xFFFFFFFFu, 0.01f, flags);
    EXPECT_EQ(c->getPosition().y, 5.0);
    EXPECT_EQ(manager->getNbControllers(), 2u);
}
} // namespace controllertests
