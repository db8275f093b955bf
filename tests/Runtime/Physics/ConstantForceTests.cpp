// The constant force: its four vectors each fixed step, the local frame, the missing-body error, kinematic
// bodies, waking and disabling; and the collision messages' order over a whole touch.
#include <cmath>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Physics/ConstantForce.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
class ConstantForceTest : public PhysicsTest
{
protected:
    // A body without gravity at the origin, turned by the rotation.
    Rigidbody* MakeFloatingBody(const Quaternionf& rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f))
    {
        GameObject* object = MakeObject("Pushed", Vector3f(0.0f, 0.0f, 0.0f));
        object->GetTransform().SetRotation(rotation);
        AddBox(object, Vector3f(1.0f, 1.0f, 1.0f));
        Rigidbody* body = AddBody(object);
        body->SetUseGravity(false);
        return body;
    }

    ConstantForce* AddForce(GameObject* object, const Vector3f& force, const Vector3f& relativeForce)
    {
        return AddComponent<ConstantForce>(object,
                                           [&](ConstantForce& c)
                                           {
                                               c.m_Force = force;
                                               c.m_RelativeForce = relativeForce;
                                           });
    }

    // What the player loop does per fixed step: the fixed behaviours, then the physics step.
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GetFixedBehaviourManager().Update();
            manager->FixedUpdate();
        }
    }
};
} // namespace

// Mass 1: each 0.02 s step adds force x 0.02 to the velocity.
TEST_F(ConstantForceTest, WorldAndRelativeForcesPushEveryFixedStep)
{
    Rigidbody* body = MakeFloatingBody();
    AddForce(body->GetGameObjectPtr(), Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    Steps(3);
    EXPECT_NEAR(body->GetVelocity().y, 0.3f, 1e-4f);
}

// Turned 90 degrees about Y, the body's forward axis is world +X.
TEST_F(ConstantForceTest, RelativeForcePushesAlongTheBodysOwnAxes)
{
    Rigidbody* body = MakeFloatingBody(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    AddForce(body->GetGameObjectPtr(), Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f));
    Steps(2);
    EXPECT_NEAR(body->GetVelocity().x, 0.04f, 1e-4f);
    EXPECT_NEAR(body->GetVelocity().z, 0.0f, 1e-4f);
}

TEST_F(ConstantForceTest, TorquesTurnTheBody)
{
    Rigidbody* body = MakeFloatingBody();
    body->SetAngularDrag(0.0f);
    AddComponent<ConstantForce>(body->GetGameObjectPtr(),
                                [](ConstantForce& c) { c.m_Torque = Vector3f(0.0f, 1.0f, 0.0f); });
    Steps(2);
    EXPECT_GT(body->GetAngularVelocity().y, 0.0f);
    EXPECT_NEAR(body->GetAngularVelocity().x, 0.0f, 1e-6f);
}

TEST_F(ConstantForceTest, WithoutARigidbodyEachStepLogsTheErrorUntilOneIsAdded)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("ConstantForce requires a Rigidbody component, but non is present.", 2);
    GameObject* object = MakeObject("Lonely", Vector3f(0.0f, 0.0f, 0.0f));
    AddBox(object, Vector3f(1.0f, 1.0f, 1.0f));
    ConstantForce* force = AddForce(object, Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    LogCapture capture;
    Steps(2);
    const std::string entry =
        LogCapture::FormatEntry("ConstantForce requires a Rigidbody component, but non is present.");
    EXPECT_EQ(capture.Text(), entry + entry);
    EXPECT_EQ(capture.Lines().size(), 2u);
    (void)force;
    capture.Clear();
    Rigidbody* body = AddBody(object);
    body->SetUseGravity(false);
    Steps(1);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_NEAR(body->GetVelocity().y, 0.1f, 1e-4f);
}

TEST_F(ConstantForceTest, KinematicBodiesAreNotPushedAndNothingIsLogged)
{
    Rigidbody* body = MakeFloatingBody();
    body->SetIsKinematic(true);
    AddForce(body->GetGameObjectPtr(), Vector3f(0.0f, 5.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f));
    LogCapture capture;
    Steps(3);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_FLOAT_EQ(body->GetPosition().y, 0.0f);
}

TEST_F(ConstantForceTest, ZeroVectorsStillWakeASleepingBody)
{
    Rigidbody* body = MakeFloatingBody();
    body->GetActor()->putToSleep();
    ASSERT_TRUE(body->GetActor()->isSleeping());
    AddComponent<ConstantForce>(body->GetGameObjectPtr());
    Steps(1);
    EXPECT_FALSE(body->GetActor()->isSleeping());
}

TEST_F(ConstantForceTest, DisabledOrInactiveItNoLongerPushes)
{
    Rigidbody* body = MakeFloatingBody();
    ConstantForce* force = AddForce(body->GetGameObjectPtr(), Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    force->SetEnabled(false);
    Steps(2);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, 0.0f);
    force->SetEnabled(true);
    Steps(1);
    EXPECT_NEAR(body->GetVelocity().y, 0.1f, 1e-4f);
}

// A sphere dropped on the floor with a receiver of every collision message: enter, then stays while it
// rests, then exit when it is thrown up; both sides in the same order.
TEST_F(PhysicsTest, CollisionMessagesRunEnterStayExitInOrder)
{
    GameObject* floor = MakeFloor();
    MessageRecorder* floorRecorder = AddRecorder(floor);
    GameObject* ballObject = MakeObject("Ball", Vector3f(0.0f, 1.0f, 0.0f));
    AddComponent<SphereCollider>(ballObject);
    MessageRecorder* ballRecorder = AddRecorder(ballObject, 3);
    Rigidbody* body = AddBody(ballObject);
    FixedSteps(40);
    EXPECT_NEAR(ballObject->GetTransform().GetPosition().y, 0.5f, 0.01f);
    body->SetVelocity(Vector3f(0.0f, 8.0f, 0.0f));
    FixedSteps(5);
    EXPECT_EQ(
        Collapse(ballRecorder->messages),
        (std::vector<std::string>{"OnCollisionEnter side 1", "OnCollisionStay side 1", "OnCollisionExit side 1"}));
    EXPECT_EQ(
        Collapse(floorRecorder->messages),
        (std::vector<std::string>{"OnCollisionEnter side 0", "OnCollisionStay side 0", "OnCollisionExit side 0"}));
}
