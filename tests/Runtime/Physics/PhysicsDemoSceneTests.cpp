// The physics demonstration scene's six pieces, built as content/demos/physics.txt declares them and stepped
// at a fixed 0.02 s: a motorised hinge door, a spring chain, a pendulum, a joint that a falling ball breaks,
// a four-wheel cart rolling down a ramp and a capsule character climbing steps. Expectations by hand.
#include <cmath>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Joints.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Math/Rotation.h"

namespace
{
constexpr float kDemoPi = 3.1415927f;

// Bodies that settle slowly fall asleep before they are still; the scene keeps them awake.
struct KeptAwake
{
    NxPhysicsSDK& sdk = *GetPhysicsSDK();
    const float linear = sdk.getParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED);
    const float angular = sdk.getParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED);
    KeptAwake()
    {
        sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, 0);
        sdk.setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, 0);
    }
    ~KeptAwake()
    {
        sdk.setParameter(NX_DEFAULT_SLEEP_LIN_VEL_SQUARED, linear);
        sdk.setParameter(NX_DEFAULT_SLEEP_ANG_VEL_SQUARED, angular);
    }
};

class PhysicsDemoSceneTest : public PhysicsTest
{
protected:
    Rigidbody* Body(GameObject* gameObject, float mass)
    {
        Rigidbody* body = AddBody(gameObject);
        body->SetMass(mass);
        return body;
    }
    KeptAwake awake;
};

TEST_F(PhysicsDemoSceneTest, MotorisedHingeDoorTurnsAtItsSpeedAndStopsAtItsLimit)
{
    manager->SetGravity(Vector3f(0, 0, 0));
    GameObject* door = MakeObject("Door", Vector3f(0.5f, 1, 0));
    AddBox(door, Vector3f(1, 2, 0.1f));
    Body(door, 10);
    AddComponent<HingeJoint>(door,
                             [](HingeJoint& j)
                             {
                                 j.SetAxis(Vector3f(0, 1, 0));
                                 j.SetAnchor(Vector3f(-0.5f, 0, 0));
                                 j.m_Motor = JointMotor{90, 100, 0};
                                 j.m_UseMotor = true;
                                 j.m_Limits.min = 0;
                                 j.m_Limits.max = 90;
                                 j.m_UseLimits = true;
                             });
    auto* body = static_cast<Rigidbody*>(door->QueryComponentByClassID(Rigidbody::kClassID));
    FixedSteps(25);
    EXPECT_NEAR(body->GetAngularVelocity().y, kDemoPi / 2, 0.02f);
    FixedSteps(100);
    const Quaternionf q = door->GetTransform().GetRotation();
    EXPECT_NEAR(2 * std::atan2(q.y, q.w), kDemoPi / 2, 0.03f);
    // Turning about its hinge line at x = 0: the door's middle is now 0.5 along -z.
    EXPECT_NEAR(door->GetTransform().GetPosition().x, 0.0f, 0.02f);
    EXPECT_NEAR(door->GetTransform().GetPosition().z, -0.5f, 0.02f);
}

TEST_F(PhysicsDemoSceneTest, SpringChainHangsEachLinkItsLoadPastTheRange)
{
    GameObject* hook = MakeObject("Hook", Vector3f(0, 5, 0));
    Rigidbody* previous = Body(hook, 1);
    previous->SetIsKinematic(true);
    std::vector<GameObject*> links;
    for (int i = 1; i <= 3; ++i)
    {
        GameObject* link = MakeObject("Link", Vector3f(0, 5 - 0.5f * i, 0));
        AddBox(link, Vector3f(0.1f, 0.1f, 0.1f));
        Body(link, 1);
        Rigidbody* above = previous;
        AddComponent<SpringJoint>(link,
                                  [&](SpringJoint& j)
                                  {
                                      j.SetConnectedBody(PPtr<Rigidbody>(above));
                                      j.SetAutoConfigureConnectedAnchor(false);
                                      j.SetConnectedAnchor(Vector3f(0, 0, 0));
                                      j.m_Spring = 200;
                                      j.m_Damper = 10;
                                  });
        previous = static_cast<Rigidbody*>(link->QueryComponentByClassID(Rigidbody::kClassID));
        links.push_back(link);
    }
    FixedSteps(400);
    // Link i holds the 1 kg links from it down: 0.5 + (4 - i) x 9.81 / 200 below the one above.
    float above = 5;
    for (int i = 1; i <= 3; ++i)
    {
        const float y = links[i - 1]->GetTransform().GetPosition().y;
        EXPECT_NEAR(above - y, 0.5f + (4 - i) * 9.81f / 200, 0.01f) << "link " << i;
        above = y;
    }
}

TEST_F(PhysicsDemoSceneTest, PendulumSwingsToTheSameHeightOnTheOtherSide)
{
    // 1 m from its pivot at (0, 3, 0), let go 30 degrees out: it reaches x = -sin 30 on the far side.
    GameObject* bob = MakeObject("Bob", Vector3f(0.5f, 3 - std::cos(kDemoPi / 6), 0));
    AddBox(bob, Vector3f(0.1f, 0.1f, 0.1f));
    Body(bob, 1);
    AddComponent<HingeJoint>(bob,
                             [](HingeJoint& j)
                             {
                                 j.SetAxis(Vector3f(0, 0, 1));
                                 j.SetAnchor(Vector3f(-0.5f, std::cos(kDemoPi / 6), 0));
                             });
    float lowest = 10;
    for (int i = 0; i < 60; ++i)
    {
        FixedSteps(1);
        lowest = std::min(lowest, bob->GetTransform().GetPosition().x);
    }
    EXPECT_NEAR(lowest, -0.5f, 0.02f);
}

TEST_F(PhysicsDemoSceneTest, AFallingBallBreaksTheJoint)
{
    GameObject* block = MakeObject("Block", Vector3f(0, 2, 0));
    AddBox(block, Vector3f(0.5f, 0.5f, 0.5f));
    Body(block, 1);
    MessageRecorder* recorder = AddRecorder(block);
    auto* joint = AddComponent<FixedJoint>(block, [](FixedJoint& j) { j.SetBreakForce(100); });
    const int32_t id = joint->GetInstanceID();
    FixedSteps(20);
    EXPECT_TRUE(recorder->breakAmounts.empty());

    GameObject* ball = MakeObject("Ball", Vector3f(0, 4, 0));
    AddComponent<SphereCollider>(ball, [](SphereCollider& s) { s.SetRadius(0.25f); });
    Body(ball, 5);
    FixedSteps(60);
    ASSERT_EQ(recorder->breakAmounts.size(), 1u);
    EXPECT_GT(recorder->breakAmounts[0], 100.0f);
    EXPECT_EQ(PPtr<Object>(id).Get(), nullptr);
    FixedSteps(20);
    EXPECT_LT(block->GetTransform().GetPosition().y, 1.9f);
}

TEST_F(PhysicsDemoSceneTest, FourWheelCartRollsDownTheRamp)
{
    // A 10-degree ramp falling towards +z; the cart sits on it turned alike and rolls freely: g sin 10.
    const float a = 10 * kDemoPi / 180;
    const Quaternionf tilt(std::sin(a / 2), 0, 0, std::cos(a / 2));
    GameObject* ramp = MakeObject("Ramp", Vector3f(0, -0.5f, 0));
    ramp->GetTransform().SetRotation(tilt);
    AddBox(ramp, Vector3f(10, 1, 60));
    const Vector3f up(0, std::cos(a), std::sin(a));
    const Vector3f start = up * 0.8f;
    GameObject* cart = MakeObject("Cart", start);
    cart->GetTransform().SetRotation(tilt);
    AddBox(cart, Vector3f(1.2f, 0.2f, 2));
    Body(cart, 40);
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.8f, 0.8f})
        {
            const Vector3f at = start + RotateVectorByQuat(tilt, Vector3f(x, 0, z));
            GameObject* hub = MakeObject("Wheel", at, &cart->GetTransform());
            // Parenting keeps the world pose: the wheel is turned with the cart.
            hub->GetTransform().SetRotation(tilt);
            AddComponent<WheelCollider>(hub,
                                        [](WheelCollider& w)
                                        {
                                            w.m_Radius = 0.3f;
                                            w.m_SuspensionDistance = 0.3f;
                                            w.m_SuspensionSpring = JointSpring{8000, 1000, 0};
                                        });
        }
    auto* body = static_cast<Rigidbody*>(cart->QueryComponentByClassID(Rigidbody::kClassID));
    FixedSteps(25);
    const float before = body->GetVelocity().z / std::cos(a);
    FixedSteps(50);
    const float after = body->GetVelocity().z / std::cos(a);
    EXPECT_NEAR((after - before) / 1.0f, 9.81f * std::sin(a), 0.15f);
    // It stays on its line.
    EXPECT_NEAR(cart->GetTransform().GetPosition().x, 0.0f, 0.05f);
}

TEST_F(PhysicsDemoSceneTest, CapsuleCharacterClimbsTheSteps)
{
    MakeFloor();
    // Three steps of 0.25, each 0.6 deep, from x = 1.
    for (int i = 0; i < 3; ++i)
    {
        GameObject* step = MakeObject("Step", Vector3f(1 + 0.6f * i + 0.3f + 2, 0.125f + 0.25f * i, 0));
        AddBox(step, Vector3f(0.6f + 4, 0.25f, 3));
    }
    GameObject* walker = MakeObject("Walker", Vector3f(0, 1.08f, 0));
    auto* c = AddComponent<CharacterController>(walker);
    uint32_t flags = 0;
    for (int i = 0; i < 100; ++i)
        flags = c->Move(Vector3f(0.05f, -0.2f, 0));
    // On the top step's top at 0.75: the skin, radius and half the caps' distance above it.
    EXPECT_NEAR(walker->GetTransform().GetPosition().y, 0.75f + 1.08f, 2e-3f);
    EXPECT_GT(walker->GetTransform().GetPosition().x, 2.2f);
    EXPECT_EQ(flags, CharacterController::kCollidedBelow);
}
} // namespace
