// The kit's wheel shapes at a fixed 0.02 s: a body at rest on its suspension compresses it by m g / k; four
// wheels share the load; the tires stop a sideways slide while the body rolls on freely; refused
// descriptors.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Platform/Physics/NxPhysics.h"

namespace wheeltests
{
constexpr float kStep = 0.02f;

struct SDKDeleter
{
    void operator()(NxPhysicsSDK* sdk) const { sdk->release(); }
};

class NxWheelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sdk.reset(NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, nullptr, nullptr));
        NxSceneDesc desc;
        desc.gravity = NxVec3{0, -9.81f, 0};
        scene = sdk->createScene(desc);
        sdk->setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
        sdk->setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0);
        NxBoxShapeDesc box;
        box.dimensions = NxVec3{50, 0.5f, 50};
        NxActorDesc floor;
        floor.shapes.push_back(&box);
        floor.globalPose.t = NxVec3{0, -0.5f, 0};
        scene->createActor(floor);
    }

    static NxWheelShapeDesc Wheel(NxVec3 at)
    {
        NxWheelShapeDesc w;
        w.localPose.t = at;
        w.radius = 0.3f;
        w.suspensionTravel = 0.5f;
        w.suspensionSpring = 10000;
        w.suspensionDamper = 800;
        w.lateralTireForceFunction = NxTireFunctionDesc{1, 20000, 2, 10000, 1};
        w.longitudalTireForceFunction = NxTireFunctionDesc{1, 20000, 2, 10000, 1};
        w.wheelFlags = NX_WF_INPUT_LAT_SLIPVELOCITY | NX_WF_INPUT_LNG_SLIPVELOCITY;
        return w;
    }

    // A body of the mass at the height carrying the wheels; turning frozen when asked.
    NxActor* Cart(float mass, float height, std::initializer_list<NxVec3> wheels, bool upright)
    {
        NxBoxShapeDesc box;
        box.dimensions = NxVec3{1, 0.1f, 1};
        std::vector<NxWheelShapeDesc> descs;
        for (NxVec3 at : wheels)
            descs.push_back(Wheel(at));
        NxBodyDesc body;
        body.mass = mass;
        body.massSpaceInertia = NxVec3{mass, mass, mass};
        if (upright)
            body.flags |= NX_BF_FROZEN_ROT_X | NX_BF_FROZEN_ROT_Y | NX_BF_FROZEN_ROT_Z;
        NxActorDesc actor;
        actor.shapes.push_back(&box);
        for (const NxWheelShapeDesc& w : descs)
            actor.shapes.push_back(&w);
        actor.body = &body;
        actor.globalPose.t = NxVec3{0, height, 0};
        return scene->createActor(actor);
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(kStep);
            scene->fetchResults(NX_RIGID_BODY_FINISHED, true);
        }
    }

    std::unique_ptr<NxPhysicsSDK, SDKDeleter> sdk;
    NxScene* scene = nullptr;
};

TEST_F(NxWheelTest, AtRestTheSuspensionCompressesByWeightOverStiffness)
{
    NxActor* cart = Cart(10, 0.8f, {NxVec3{0, 0, 0}}, true);
    ASSERT_NE(cart, nullptr);
    Step(200);
    NxWheelContactData contact;
    ASSERT_TRUE(cart->getShapes()[1]->getContact(contact));
    // 10 kg x 9.81 / 10000 N/m.
    EXPECT_NEAR(contact.compression, 0.00981f, 2e-4f);
    // The top of the suspension sits the radius and the extended travel above the ground.
    EXPECT_NEAR(cart->getGlobalPosition().y, 0.3f + 0.5f - 0.00981f, 2e-4f);
    EXPECT_NEAR(contact.contactNormal.y, 1.0f, 1e-5f);
}

TEST_F(NxWheelTest, FourWheelsShareTheLoad)
{
    NxActor* cart = Cart(40, 0.8f, {NxVec3{-0.8f, 0, -0.8f}, NxVec3{0.8f, 0, -0.8f}, NxVec3{-0.8f, 0, 0.8f},
                                    NxVec3{0.8f, 0, 0.8f}},
                         false);
    Step(250);
    for (int i = 1; i <= 4; ++i)
    {
        NxWheelContactData contact;
        ASSERT_TRUE(cart->getShapes()[i]->getContact(contact));
        EXPECT_NEAR(contact.compression, 40 * 9.81f / 4 / 10000, 3e-4f) << i;
    }
}

TEST_F(NxWheelTest, TiresStopASidewaysSlideAndLetTheBodyRoll)
{
    NxActor* cart = Cart(10, 0.79f, {NxVec3{0, 0, 0}}, true);
    Step(50);
    // The wheel points along z: sideways is x.
    cart->setLinearVelocity(NxVec3{2, 0, 2});
    Step(10);
    EXPECT_NEAR(cart->getLinearVelocity().x, 0.0f, 0.01f);
    EXPECT_NEAR(cart->getLinearVelocity().z, 2.0f, 0.01f);
}

TEST_F(NxWheelTest, RefusedDescriptors)
{
    NxBodyDesc body;
    body.mass = 1;
    for (auto spoil : {+[](NxWheelShapeDesc& w) { w.radius = 0; },
                       +[](NxWheelShapeDesc& w) { w.suspensionSpring = -1; },
                       +[](NxWheelShapeDesc& w) { w.lateralTireForceFunction.asymptoteSlip = 1; },
                       +[](NxWheelShapeDesc& w) { w.longitudalTireForceFunction.extremumValue = 0; },
                       +[](NxWheelShapeDesc& w) { w.inverseWheelMass = 0; },
                       +[](NxWheelShapeDesc& w) { w.localPose.t.x = NAN; }})
    {
        NxWheelShapeDesc w = Wheel(NxVec3{0, 0, 0});
        spoil(w);
        EXPECT_FALSE(w.isValid());
        NxActorDesc actor;
        actor.shapes.push_back(&w);
        actor.body = &body;
        EXPECT_EQ(scene->createActor(actor), nullptr);
    }
}
} // namespace wheeltests
