// The 2D rigid body through the manager's fixed step: free fall against the semi-implicit Euler sums,
// the mass rule, teleports, parent-before-child write-back, interpolation, sleeping, kinematic switches,
// rotation moves and colliders moving between bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
constexpr float kStep = 0.02f;

Quaternionf AboutZRotation2D(float angle) { return Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2)); }

class Rigidbody2DTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetTimeManager().SetFixedDeltaTime(kStep);
        SetGravity(0.0f, -10.0f);
    }
    void TearDown() override
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroyGameObjectHierarchy(**it);
        SetGravity(0.0f, -9.81f);
        EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
        EXPECT_EQ(GetGroundBody2D()->GetFixtureList(), nullptr);
    }
    static void SetGravity(float x, float y)
    {
        Physics2DSettings* settings = GetPhysics2DSettings();
        settings->m_Gravity = Vector2f(x, y);
        settings->ApplyGravity();
    }
    GameObject* Make(const Vector3f& position, GameObject* parent = nullptr)
    {
        GameObject* go = NewGameObject(position);
        if (parent != nullptr)
            go->GetTransform().SetParent(parent->GetTransformPtr());
        else
            objects.push_back(go);
        return go;
    }
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }
    std::vector<GameObject*> objects;
};

// Box2D integrates v += g dt, then y += v dt: after n steps v = n g dt and y = y0 + g dt^2 n (n + 1) / 2.
TEST_F(Rigidbody2DTest, FreeFallFollowsTheFixedStepSumsAndIsWrittenBack)
{
    GameObject* go = Make(Vector3f(1.0f, 10.0f, 3.0f));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    ASSERT_NE(body->GetBody(), nullptr);
    body->SetAngularDrag(0.0f);
    Steps(50);
    const Vector3f p = go->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 10.0f - 10.0f * kStep * kStep * 50 * 51 / 2, 1e-3f); // 4.9
    EXPECT_FLOAT_EQ(p.z, 3.0f);                                           // z is the Transform's own
    EXPECT_NEAR(body->GetVelocity().y, -10.0f, 1e-3f);

    body->SetGravityScale(0.0f);
    body->SetLinearDrag(0.0f);
    const float y = go->GetTransform().GetPosition().y;
    Steps(10);
    EXPECT_NEAR(go->GetTransform().GetPosition().y, y - 10.0f * kStep * 10, 1e-3f);
}

TEST_F(Rigidbody2DTest, MassRuleKeepsTheCentreAndScalesTheInertia)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->SetGravityScale(0.0f);
    BoxCollider2D* box = AddCollider<BoxCollider2D>(*go);
    box->m_Size = Vector2f(2.0f, 1.0f);
    box->m_Center = Vector2f(1.0f, 0.0f);
    box->Recreate(false, nullptr);
    body->SetMass(4.0f);
    b2Body* kit = body->GetBody();
    // A 2 x 1 box of mass m: m (w^2 + h^2) / 12 about its centre; Box2D reports it about the origin.
    EXPECT_FLOAT_EQ(kit->GetMass(), 4.0f);
    EXPECT_NEAR(kit->GetLocalCenter().x, 1.0f, 1e-5f);
    EXPECT_NEAR(kit->GetInertia(), 4.0f * 5.0f / 12.0f + 4.0f * 1.0f, 1e-4f);
    body->SetMass(8.0f);
    EXPECT_NEAR(kit->GetLocalCenter().x, 1.0f, 1e-5f);
    EXPECT_NEAR(kit->GetInertia(), 8.0f * 5.0f / 12.0f + 8.0f * 1.0f, 1e-4f);

    // Triggers add nothing: centre at the origin and inertia 1.
    box->m_IsTrigger = 1;
    box->Recreate(false, nullptr);
    EXPECT_FLOAT_EQ(kit->GetMass(), 8.0f);
    EXPECT_FLOAT_EQ(kit->GetLocalCenter().x, 0.0f);
    EXPECT_FLOAT_EQ(kit->GetInertia(), 1.0f);

    body->SetFixedAngle(true);
    box->m_IsTrigger = 0;
    box->Recreate(false, nullptr);
    EXPECT_FLOAT_EQ(kit->GetMass(), 8.0f);
    EXPECT_NEAR(kit->GetInertia() - 8.0f * 1.0f, 0.0f, 1e-5f); // none about the centre
}

TEST_F(Rigidbody2DTest, CollidersMoveOntoTheBodyAndBackToTheGroundWhenItGoes)
{
    GameObject* parent = Make(Vector3f(2, 0, 0));
    GameObject* child = Make(Vector3f(3, 1, 0), parent);
    CircleCollider2D* circle = AddCollider<CircleCollider2D>(*child);
    ASSERT_EQ(circle->GetFixtures().size(), 1u);
    EXPECT_EQ(circle->GetFixtures()[0]->GetBody(), GetGroundBody2D());

    Rigidbody2D* body = AddCollider<Rigidbody2D>(*parent);
    ASSERT_EQ(circle->GetFixtures().size(), 1u);
    EXPECT_EQ(circle->GetFixtures()[0]->GetBody(), body->GetBody());
    EXPECT_EQ(circle->GetAttachedRigidbody(), body);
    // The circle's centre is in the body's frame: (3, 1) - (2, 0).
    const auto* shape = static_cast<const b2CircleShape*>(circle->GetFixtures()[0]->GetShape());
    EXPECT_NEAR(shape->m_p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(shape->m_p.y, 1.0f, 1e-5f);

    DestroyObjectImmediate(body, true);
    ASSERT_EQ(circle->GetFixtures().size(), 1u);
    EXPECT_EQ(circle->GetFixtures()[0]->GetBody(), GetGroundBody2D());
    shape = static_cast<const b2CircleShape*>(circle->GetFixtures()[0]->GetShape());
    EXPECT_NEAR(shape->m_p.x, 3.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, RotatedBodyTakesItsAngleAndLeavesItInTheVertices)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    const float angle = 0.5f;
    go->GetTransform().SetRotation(Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2)));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    EXPECT_NEAR(body->GetBody()->GetAngle(), angle, 1e-5f);
    BoxCollider2D* box = AddCollider<BoxCollider2D>(*go);
    box->m_Size = Vector2f(2.0f, 2.0f);
    box->Recreate(false, nullptr);
    // The body turns the box; its vertices stay axis-aligned in the body frame.
    const auto* polygon = static_cast<const b2PolygonShape*>(box->GetFixtures()[0]->GetShape());
    for (int i = 0; i < polygon->m_count; ++i)
    {
        EXPECT_NEAR(std::fabs(polygon->m_vertices[i].x), 1.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(polygon->m_vertices[i].y), 1.0f, 1e-5f);
    }
}

// The write-back turns the Transform's rotation q about z so that its z angle becomes the body's angle
// theta: (A B^-1) q with A the turn by theta and B the twist of q (phi = atan2(q.z, q.w)), worked out
// here with the arc tangent and quaternion products; tilts about x and y stay. Cases: a plain z turn,
// a tilted Transform, a z angle past a half turn (w < 0), and half turns about x with no twist at all
// (w = +0 and w = -0, whose twist angles are 0 and pi).
TEST_F(Rigidbody2DTest, WriteBackTurnsOnlyTheTwistOfTheRotation)
{
    const float h = std::sqrt(0.5f);
    const struct
    {
        Quaternionf rotation;
        float degreesPerSecond;
    } cases[] = {
        {AboutZRotation2D(0.3f), 100.0f},
        {AboutZRotation2D(0.4f) * Quaternionf(std::sin(0.35f), 0, 0, std::cos(0.35f)), -250.0f},
        {Quaternionf(0, std::sin(0.2f), 0, std::cos(0.2f)) * AboutZRotation2D(1.0f), 40.0f},
        {AboutZRotation2D(4.0f), 300.0f},
        {Quaternionf(1, 0, 0, 0), 90.0f},
        {Quaternionf(h, h, 0, -0.0f), -90.0f},
    };
    for (const auto& c : cases)
    {
        GameObject* go = Make(Vector3f(0, 0, 0));
        go->GetTransform().SetRotation(c.rotation);
        const Quaternionf q = go->GetTransform().GetRotation();
        Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
        body->SetGravityScale(0.0f);
        body->SetAngularDrag(0.0f);
        body->SetAngularVelocity(c.degreesPerSecond);
        Steps(1);
        const float theta = body->GetBody()->GetAngle();
        const float phi = std::atan2(q.z, q.w);
        const Quaternionf a(0, 0, std::sin(theta / 2), std::cos(theta / 2));
        const Quaternionf bInverse(0, 0, -std::sin(phi), std::cos(phi));
        const Quaternionf expected = (a * bInverse) * q;
        const Quaternionf written = go->GetTransform().GetRotation();
        EXPECT_NEAR(written.x, expected.x, 1e-6f) << c.degreesPerSecond;
        EXPECT_NEAR(written.y, expected.y, 1e-6f) << c.degreesPerSecond;
        EXPECT_NEAR(written.z, expected.z, 1e-6f) << c.degreesPerSecond;
        EXPECT_NEAR(written.w, expected.w, 1e-6f) << c.degreesPerSecond;
        // The body turned by the angular velocity over the step, from the Transform's own z angle.
        EXPECT_NEAR(theta, 2 * phi + c.degreesPerSecond / 57.29578f * kStep, 1e-5f);
        DestroyGameObjectHierarchy(*go);
        objects.pop_back();
    }
}

TEST_F(Rigidbody2DTest, ScriptMoveTeleportsWithoutChangingTheVelocity)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->m_Interpolate = Rigidbody2D::kInterpolate;
    Steps(5);
    const float vy = body->GetVelocity().y;
    EXPECT_TRUE(body->m_HasPreviousPose);
    go->GetTransform().SetPosition(Vector3f(5.0f, 7.0f, 0.0f));
    EXPECT_NEAR(body->GetBody()->GetPosition().x, 5.0f, 1e-6f);
    EXPECT_NEAR(body->GetBody()->GetPosition().y, 7.0f, 1e-6f);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, vy);
    // Interpolation stops until the next fixed step.
    EXPECT_FALSE(body->m_HasPreviousPose);
    GetPhysics2DManager()->InterpolateBodies();
    EXPECT_FLOAT_EQ(go->GetTransform().GetPosition().y, 7.0f);
}

// With the clock at the last fixed step (d = 0) interpolation shows the previous step's pose and
// extrapolation the current one; neither moves the body.
TEST_F(Rigidbody2DTest, InterpolationBlendsBetweenTheLastTwoSteps)
{
    ASSERT_DOUBLE_EQ(GetTimeManager().GetCurTime(), GetTimeManager().GetFixedTime());
    GameObject* a = Make(Vector3f(0, 0, 0));
    GameObject* b = Make(Vector3f(10, 0, 0));
    Rigidbody2D* interpolated = AddCollider<Rigidbody2D>(*a);
    Rigidbody2D* extrapolated = AddCollider<Rigidbody2D>(*b);
    interpolated->m_Interpolate = Rigidbody2D::kInterpolate;
    extrapolated->m_Interpolate = Rigidbody2D::kExtrapolate;
    Steps(3);
    const float y2 = -10.0f * kStep * kStep * 3; // after two steps: g dt^2 (1 + 2)
    const float y3 = -10.0f * kStep * kStep * 6; // after three
    EXPECT_NEAR(a->GetTransform().GetPosition().y, y3, 1e-5f);
    GetPhysics2DManager()->InterpolateBodies();
    EXPECT_NEAR(a->GetTransform().GetPosition().y, y2, 1e-5f);
    EXPECT_NEAR(interpolated->GetBody()->GetPosition().y, y3, 1e-5f);
    EXPECT_NEAR(b->GetTransform().GetPosition().y, y3, 1e-5f);
    // The interpolated Transform is not a teleport: the next step writes the simulated pose.
    Steps(1);
    EXPECT_NEAR(a->GetTransform().GetPosition().y, -10.0f * kStep * kStep * 10, 1e-5f);
}

TEST_F(Rigidbody2DTest, KinematicChildFollowsItsParentInTheSameWriteBack)
{
    GameObject* parent = Make(Vector3f(0, 0, 0));
    GameObject* child = Make(Vector3f(1, 0, 0), parent);
    GameObject* dynamicChild = Make(Vector3f(-1, 0, 0), parent);
    AddCollider<Rigidbody2D>(*parent);
    Rigidbody2D* kinematic = AddCollider<Rigidbody2D>(*child);
    kinematic->SetIsKinematic(true);
    Rigidbody2D* falling = AddCollider<Rigidbody2D>(*dynamicChild);
    falling->SetGravityScale(0.0f);
    Steps(10);
    const float y = -10.0f * kStep * kStep * 55;
    EXPECT_NEAR(parent->GetTransform().GetPosition().y, y, 1e-4f);
    EXPECT_NEAR(kinematic->GetBody()->GetPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(kinematic->GetBody()->GetPosition().y, y, 1e-4f);
    // The awake dynamic child keeps its own simulated pose: it does not fall.
    EXPECT_NEAR(falling->GetBody()->GetPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(dynamicChild->GetTransform().GetPosition().y, 0.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, SleepingModesAndKinematicSwitch)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->SetVelocity(Vector2f(3.0f, 4.0f));
    body->SetAngularVelocity(90.0f);
    EXPECT_NEAR(body->GetAngularVelocity(), 90.0f, 1e-3f);
    body->SetIsKinematic(true);
    EXPECT_EQ(body->GetBody()->GetType(), b2_kinematicBody);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.0f);
    Steps(1);
    EXPECT_FLOAT_EQ(go->GetTransform().GetPosition().y, 0.0f);
}

TEST_F(Rigidbody2DTest, InactiveGameObjectGetsItsBodyOnActivation)
{
    GameObject* go = Make(Vector3f(0, 5, 0));
    go->Deactivate(kNormalDeactivate);
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    EXPECT_EQ(body->GetBody(), nullptr);
    go->Activate();
    ASSERT_NE(body->GetBody(), nullptr);
    EXPECT_NEAR(body->GetBody()->GetPosition().y, 5.0f, 1e-6f);
    go->Deactivate(kNormalDeactivate);
    EXPECT_EQ(body->GetBody(), nullptr);
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
}

// Loaded with sleeping mode 2 the body starts asleep and is not written back; mode 0 wakes it for good.
TEST_F(Rigidbody2DTest, SleepingModeTwoLoadsAsleepAndZeroNeverSleeps)
{
    GameObject* go = Make(Vector3f(0, 5, 0));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->Deactivate(kNormalDeactivate);
    body->m_SleepingMode = 2;
    body->AwakeAfterLoad(kDidLoadFromDisk);
    ASSERT_NE(body->GetBody(), nullptr);
    EXPECT_TRUE(body->IsSleeping());
    Steps(5);
    EXPECT_FLOAT_EQ(go->GetTransform().GetPosition().y, 5.0f);

    body->SetSleepingMode(0);
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_FALSE(body->GetBody()->IsSleepingAllowed());
    Steps(1);
    EXPECT_NEAR(go->GetTransform().GetPosition().y, 5.0f - 10.0f * kStep * kStep, 1e-5f);
}

// MoveRotation spins the body for exactly one step, then gives back the old angular velocity and drag.
TEST_F(Rigidbody2DTest, MoveRotationReachesTheAngleInOneStep)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->SetGravityScale(0.0f);
    body->MoveRotation(1.0f);
    EXPECT_TRUE(body->HasPendingRotationMove());
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 0.0f); // the saved one while the move is pending
    Steps(1);
    EXPECT_FALSE(body->HasPendingRotationMove());
    EXPECT_NEAR(body->GetBody()->GetAngle(), 1.0f, 1e-4f);
    EXPECT_NEAR(ZAngleOf(go->GetTransform().GetRotation()), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(body->GetBody()->GetAngularVelocity(), 0.0f);
    EXPECT_FLOAT_EQ(body->GetBody()->GetAngularDamping(), 0.05f);
    // The difference is wrapped: from 1 to 1 + 2 pi - 0.5 turns by -0.5.
    body->MoveRotation(1.0f + 2.0f * b2_pi - 0.5f);
    EXPECT_NEAR(body->GetBody()->GetAngularVelocity(), -0.5f / kStep, 1e-2f);
}

TEST_F(Rigidbody2DTest, ConsistencyClampsEveryField)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    struct Case
    {
        float mass, drag, scale;
        uint8_t interpolate, sleeping, detection;
        float wantMass, wantDrag, wantScale;
        uint8_t wantInterpolate, wantSleeping, wantDetection;
    };
    const Case cases[] = {
        {0.0f, -1.0f, 2e6f, 3, 3, 2, 1e-4f, 0.0f, 1e6f, 0, 1, 0},
        {NAN, NAN, NAN, 2, 2, 1, 1e-4f, 0.0f, -1e6f, 2, 2, 1},
        {5e6f, 2e6f, -2e6f, 1, 0, 0, 1e6f, 1e6f, -1e6f, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        body->m_Mass = c.mass;
        body->m_LinearDrag = body->m_AngularDrag = c.drag;
        body->m_GravityScale = c.scale;
        body->m_Interpolate = c.interpolate;
        body->m_SleepingMode = c.sleeping;
        body->m_CollisionDetection = c.detection;
        body->CheckConsistency();
        EXPECT_FLOAT_EQ(body->m_Mass, c.wantMass);
        EXPECT_FLOAT_EQ(body->m_LinearDrag, c.wantDrag);
        EXPECT_FLOAT_EQ(body->m_AngularDrag, c.wantDrag);
        EXPECT_FLOAT_EQ(body->m_GravityScale, c.wantScale);
        EXPECT_EQ(body->m_Interpolate, c.wantInterpolate);
        EXPECT_EQ(body->m_SleepingMode, c.wantSleeping);
        EXPECT_EQ(body->m_CollisionDetection, c.wantDetection);
    }
}

// A body whose pose became NaN is put back at the origin at rest before it is written.
TEST_F(Rigidbody2DTest, InvalidPoseIsResetBeforeWriteBack)
{
    GameObject* go = Make(Vector3f(4, 4, 0));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->SetGravityScale(0.0f);
    body->GetBody()->SetTransform(b2Vec2(NAN, 1.0f), 0.0f);
    body->SetVelocity(Vector2f(1.0f, 1.0f));
    Steps(1);
    EXPECT_FLOAT_EQ(go->GetTransform().GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(go->GetTransform().GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 0.0f);
}
} // namespace

namespace
{
void SendRootMotion(GameObject& go, RootMotionData& motion)
{
    MessageData data;
    data.SetPointer(kMessageDataRootMotion, &motion);
    go.SendNativeMessage(kAnimatorMoveBuiltin, data);
}

Quaternionf AboutZ(float angle) { return Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2)); }
} // namespace

// A kinematic body is placed at its position plus the delta and turned to the record's z angle, once: the
// record is consumed, so a second delivery (or a second body) leaves it where it is.
TEST_F(Rigidbody2DTest, RootMotionPlacesAKinematicBodyOnce)
{
    GameObject* go = Make(Vector3f(1.0f, 2.0f, 0.0f));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->SetIsKinematic(true);
    RootMotionData motion;
    motion.deltaPosition = Vector3f(0.5f, -0.25f, 4.0f);
    motion.targetRotation = AboutZ(1.5707963f);
    SendRootMotion(*go, motion);
    EXPECT_EQ(motion.consumed, 1);
    EXPECT_NEAR(body->GetBody()->GetPosition().x, 1.5f, 1e-5f);
    EXPECT_NEAR(body->GetBody()->GetPosition().y, 1.75f, 1e-5f);
    EXPECT_NEAR(body->GetBody()->GetAngle(), 1.5707963f, 1e-5f);
    SendRootMotion(*go, motion);
    EXPECT_NEAR(body->GetBody()->GetPosition().x, 1.5f, 1e-5f);
}

// A dynamic body takes the motion as velocity in the Transform's frame: along local x the animation's
// velocity (delta times the inverse frame time k), along local y the gravity weight w of its own velocity
// and 1 - w of the animation's. Worked by hand for a delta of (0.1, 0.5), a velocity of (0, -3), w = 0.25:
// unrotated (0.1k, -0.75 + 0.375k); turned 90 degrees the delta is (0.5k, -0.1k) locally and the velocity
// (-3, 0), so local (0.5k, 0.75 (-0.1k)), which is world (0.075k, 0.5k): the body's own velocity, now along
// local x, is dropped.
TEST_F(Rigidbody2DTest, RootMotionGivesADynamicBodyItsVelocityInTheTransformFrame)
{
    const float k = GetTimeManager().GetInvDeltaTime();
    ASSERT_GT(k, 0.0f);
    struct Case
    {
        float transformAngle;
        float expectedX, expectedY;
    };
    const Case cases[] = {{0.0f, 0.1f * k, -0.75f + 0.375f * k}, {1.5707963f, 0.075f * k, 0.5f * k}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.transformAngle);
        GameObject* go = Make(Vector3f(0.0f, 5.0f, 0.0f));
        go->GetTransform().SetRotation(AboutZ(c.transformAngle));
        Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
        body->SetVelocity(Vector2f(0.0f, -3.0f));
        RootMotionData motion;
        motion.deltaPosition = Vector3f(0.1f, 0.5f, 0.0f);
        motion.gravityWeight = 0.25f;
        SendRootMotion(*go, motion);
        EXPECT_EQ(motion.consumed, 1);
        EXPECT_NEAR(body->GetVelocity().x, c.expectedX, 1e-4f);
        EXPECT_NEAR(body->GetVelocity().y, c.expectedY, 1e-4f);
        EXPECT_TRUE(body->HasPendingRotationMove()); // turning to the record's angle (0) within one step
    }
}

// Only the gravity weight's share of gravity acts in the step after root motion: with w = 0.25, mass 2 and
// gravity (0, -10) the counter-force is (0, 15), so the vertical velocity changes by -2.5 dt, not -10 dt.
TEST_F(Rigidbody2DTest, RootMotionLeavesOnlyTheWeightedShareOfGravity)
{
    GameObject* go = Make(Vector3f(0.0f, 5.0f, 0.0f));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    body->SetMass(2.0f);
    body->SetVelocity(Vector2f(0.0f, -3.0f));
    RootMotionData motion;
    motion.gravityWeight = 0.25f;
    SendRootMotion(*go, motion);
    const float before = body->GetVelocity().y; // w (-3) with no animated motion: -0.75
    EXPECT_NEAR(before, -0.75f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(body->GetVelocity().y, before - 2.5f * kStep, 1e-4f);
}
