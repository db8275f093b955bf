// Each 2D joint kind holding its constraint over 100 fixed steps of 0.02 s under gravity -10, against
// hand-computed lengths and rest positions; the base's anchors, ground body and self-connection warning.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/JointKinds2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
constexpr float kPi = 3.1415927f;

class Joint2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTimeManager().SetFixedDeltaTime(0.02f);
        GetPhysics2DSettings()->m_Gravity = Vector2f(0.0f, -10.0f);
        GetPhysics2DSettings()->ApplyGravity();
    }
    void TearDown() override
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroyGameObjectHierarchy(**it);
        GetPhysics2DSettings()->m_Gravity = Vector2f(0.0f, -9.81f);
        GetPhysics2DSettings()->ApplyGravity();
        EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 0);
        EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
    }
    // A 1 x 1 box body of mass 1 (no drag) at the position.
    Rigidbody2D* Body(const Vector3f& position)
    {
        GameObject* go = NewGameObject(position);
        objects.push_back(go);
        Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
        body->SetAngularDrag(0.0f);
        auto* box = AddCollider<BoxCollider2D>(*go);
        box->m_Size = Vector2f(1.0f, 1.0f);
        box->Recreate(false, nullptr);
        return body;
    }
    template <class T>
    T* Joint(Rigidbody2D& body, Rigidbody2D* connected, const Vector2f& anchor, const Vector2f& connectedAnchor)
    {
        T* joint = AddCollider<T>(*body.GetGameObjectPtr());
        joint->m_ConnectedRigidBody = PPtr<Rigidbody2D>(connected);
        joint->m_Anchor = anchor;
        joint->m_ConnectedAnchor = connectedAnchor;
        return joint;
    }
    static b2Vec2 WorldAnchor(const Rigidbody2D& body, const Vector2f& local)
    {
        return body.GetBody()->GetWorldPoint(b2Vec2(local.x, local.y));
    }
    // Runs 100 steps and returns the largest value of the error after each.
    template <class Error>
    static float Worst(Error error)
    {
        float worst = 0.0f;
        for (int i = 0; i < 100; ++i)
        {
            GetPhysics2DManager()->FixedUpdate();
            worst = std::max(worst, error());
        }
        return worst;
    }
    std::vector<GameObject*> objects;
};

// A pendulum pinned at its anchor (1, 0) to the world point (1, 0): the pin never drifts.
TEST_F(Joint2DTest, HingeKeepsItsPinAndSwings)
{
    Rigidbody2D* body = Body(Vector3f(0, 0, 0));
    auto* hinge = Joint<HingeJoint2D>(*body, nullptr, Vector2f(1, 0), Vector2f(1, 0));
    hinge->Recreate(false);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    EXPECT_EQ(hinge->GetJoint()->GetBodyB(), GetGroundBody2D());
    const float drift = Worst(
        [&]
        {
            const b2Vec2 p = WorldAnchor(*body, Vector2f(1, 0));
            return std::hypot(p.x - 1.0f, p.y);
        });
    EXPECT_LT(drift, 0.01f);
    EXPECT_GT(std::fabs(body->GetBody()->GetAngle()), 0.5f); // it did swing
}

TEST_F(Joint2DTest, HingeLimitsAndKeptReferenceAngle)
{
    Rigidbody2D* body = Body(Vector3f(0, 0, 0));
    auto* hinge = Joint<HingeJoint2D>(*body, nullptr, Vector2f(1, 0), Vector2f(1, 0));
    hinge->m_UseLimits = true;
    hinge->m_AngleLimits.m_LowerAngle = 10.0f; // given in the wrong order: swapped
    hinge->m_AngleLimits.m_UpperAngle = -10.0f;
    hinge->Recreate(false);
    // Ground angle minus body angle stays within [-10, 10] degrees.
    const float worst = Worst([&] { return std::fabs(body->GetBody()->GetAngle()); });
    EXPECT_LT(worst, 10.0f * kPi / 180.0f + 0.01f);
    EXPECT_GT(worst, 9.0f * kPi / 180.0f);
    // Disabled and enabled again at another angle, the zero stays where it was.
    hinge->SetEnabled(false);
    body->GetBody()->SetTransform(body->GetBody()->GetPosition(), 0.3f);
    hinge->SetEnabled(true);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    EXPECT_FLOAT_EQ(static_cast<b2RevoluteJoint*>(hinge->GetJoint())->GetReferenceAngle(), 0.0f);
}

// Swung sideways at 3 per second, the body's anchor stays 2 from the world point (0, 0).
TEST_F(Joint2DTest, DistanceJointHoldsItsLength)
{
    Rigidbody2D* body = Body(Vector3f(0, -2, 0));
    auto* joint = Joint<DistanceJoint2D>(*body, nullptr, Vector2f(0, 0), Vector2f(0, 0));
    joint->m_Distance = 2.0f;
    joint->Recreate(false);
    body->SetVelocity(Vector2f(3.0f, 0.0f));
    const float error = Worst(
        [&]
        {
            const b2Vec2 p = body->GetBody()->GetPosition();
            return std::fabs(std::hypot(p.x, p.y) - 2.0f);
        });
    EXPECT_LT(error, 0.01f);
}

// A rope of 2 from (0, 0) with the body 1 below: it falls freely until the rope is taut, then hangs at 2.
TEST_F(Joint2DTest, RopeLimitsOnlyTheMaximum)
{
    Rigidbody2D* body = Body(Vector3f(0, -1, 0));
    auto* rope = Joint<DistanceJoint2D>(*body, nullptr, Vector2f(0, 0), Vector2f(0, 0));
    rope->m_Distance = 2.0f;
    rope->m_MaxDistanceOnly = true;
    rope->Recreate(false);
    // Free fall for the first steps: after 5 steps y = -1 - 10 * 0.02^2 * 15 = -1.06.
    for (int i = 0; i < 5; ++i)
        GetPhysics2DManager()->FixedUpdate();
    EXPECT_NEAR(body->GetBody()->GetPosition().y, -1.06f, 1e-4f);
    const float over =
        Worst([&] { return std::hypot(body->GetBody()->GetPosition().x, body->GetBody()->GetPosition().y) - 2.0f; });
    EXPECT_LT(over, 0.01f);
    EXPECT_NEAR(body->GetBody()->GetPosition().y, -2.0f, 0.01f);
}

// A horizontal slider on the ground: gravity cannot pull the body off the line; it slides along x.
TEST_F(Joint2DTest, SliderKeepsTheBodyOnItsAxis)
{
    Rigidbody2D* body = Body(Vector3f(0, 0, 0));
    auto* slider = Joint<SliderJoint2D>(*body, nullptr, Vector2f(0, 0), Vector2f(0, 0));
    slider->Recreate(false);
    body->SetVelocity(Vector2f(2.0f, 0.0f));
    const float offAxis =
        Worst([&] { return std::fabs(body->GetBody()->GetPosition().y) + std::fabs(body->GetBody()->GetAngle()); });
    EXPECT_LT(offAxis, 0.01f);
    EXPECT_NEAR(body->GetBody()->GetPosition().x, 4.0f, 0.01f); // 2 s at 2 per second
}

// Spring of rest length 1, 1 Hz, critically damped, holding mass 1 under gravity 10: k = (2 pi)^2, so it
// settles 10 / k = 0.2533 past its length, at y = -1.2533, within the 2 s of 100 steps.
TEST_F(Joint2DTest, SpringSettlesAtItsHandComputedStretch)
{
    Rigidbody2D* body = Body(Vector3f(0, -1, 0));
    body->SetFixedAngle(true);
    auto* spring = Joint<SpringJoint2D>(*body, nullptr, Vector2f(0, 0), Vector2f(0, 0));
    spring->m_Distance = 1.0f;
    spring->m_Frequency = 1.0f;
    spring->m_DampingRatio = 1.0f;
    spring->Recreate(false);
    Worst([] { return 0.0f; });
    EXPECT_NEAR(body->GetBody()->GetPosition().y, -1.0f - 10.0f / (4.0f * kPi * kPi), 0.02f);
    EXPECT_NEAR(body->GetBody()->GetPosition().x, 0.0f, 1e-4f);
}

// A wheel under a kinematic chassis with a vertical suspension axis (90 degrees): it never leaves the
// axis sideways and rests 10 / (2 pi 2)^2 = 0.0633 below its anchor.
TEST_F(Joint2DTest, WheelStaysOnItsSuspensionAxis)
{
    Rigidbody2D* chassis = Body(Vector3f(0, 0, 0));
    chassis->SetIsKinematic(true);
    Rigidbody2D* wheel = Body(Vector3f(0, -1, 0));
    wheel->SetVelocity(Vector2f(1.0f, 0.0f));
    auto* joint = Joint<WheelJoint2D>(*chassis, wheel, Vector2f(0, -1), Vector2f(0, 0));
    joint->Recreate(false);
    ASSERT_NE(joint->GetJoint(), nullptr);
    const float sideways = Worst([&] { return std::fabs(wheel->GetBody()->GetPosition().x); });
    EXPECT_LT(sideways, 0.01f);
    EXPECT_NEAR(wheel->GetBody()->GetPosition().y, -1.0f - 10.0f / (16.0f * kPi * kPi), 0.01f);

    // Without a connected body a wheel makes nothing.
    auto* lone = Joint<WheelJoint2D>(*wheel, nullptr, Vector2f(0, 0), Vector2f(0, 0));
    lone->Recreate(false);
    EXPECT_EQ(lone->GetJoint(), nullptr);
}

TEST_F(Joint2DTest, AnchorsScaleWithTheTransformAndSelfConnectionWarns)
{
    Rigidbody2D* body = Body(Vector3f(0, 0, 0));
    body->GetGameObjectPtr()->GetTransform().SetLocalScale(Vector3f(2, 2, 1));
    auto* hinge = Joint<HingeJoint2D>(*body, nullptr, Vector2f(0.5f, 0), Vector2f(3, 4));
    hinge->Recreate(false);
    ASSERT_NE(hinge->GetJoint(), nullptr);
    const auto* revolute = static_cast<b2RevoluteJoint*>(hinge->GetJoint());
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorA().x, 1.0f);
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorB().x, 3.0f); // a world point on the ground body
    EXPECT_FLOAT_EQ(revolute->GetLocalAnchorB().y, 4.0f);

    LogCapture log;
    body->GetGameObjectPtr()->SetName("Cart");
    hinge->m_ConnectedRigidBody = PPtr<Rigidbody2D>(body);
    hinge->Recreate(false);
    EXPECT_EQ(hinge->GetJoint(), nullptr);
    EXPECT_EQ(log.Text(), LogCapture::FormatEntry("Cannot create 2D joint on 'Cart' as it connects to itself.\n"));

    hinge->m_Anchor = Vector2f(NAN, 1.0f);
    hinge->CheckConsistency();
    EXPECT_FLOAT_EQ(hinge->m_Anchor.y, 0.0f);
}

// Destroying a body releases the joints on it; a scale change re-creates them.
TEST_F(Joint2DTest, BodyRemovalReleasesItsJoints)
{
    Rigidbody2D* a = Body(Vector3f(0, 0, 0));
    Rigidbody2D* b = Body(Vector3f(2, 0, 0));
    auto* joint = Joint<DistanceJoint2D>(*a, b, Vector2f(0, 0), Vector2f(0, 0));
    joint->m_Distance = 2.0f;
    joint->Recreate(false);
    ASSERT_NE(joint->GetJoint(), nullptr);
    b->GetGameObjectPtr()->GetTransform().SetLocalScale(Vector3f(2, 2, 1));
    EXPECT_NE(joint->GetJoint(), nullptr);
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 1);
    b->GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    EXPECT_EQ(joint->GetJoint(), nullptr);
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 0);
}
} // namespace
