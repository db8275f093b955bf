// The character controller component at its Reset sizes (radius 0.3, height 2, skin 0.08, step 0.3, slope
// 45 degrees): the capsule from the scale, the trigger refusal, climbing a 0.3 step, stopping at a slope
// steeper than the limit with the side and below flags, the hit messages, and teleports by the Transform.
#include <cmath>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/CharacterController.h"
#include "tests/support/LogCapture.h"

namespace
{
// The centre rests the skin, the radius and half the caps' distance above the floor: 0.08 + 0.3 + 0.7.
constexpr float kRest = 1.08f;

// A stand-in for the script bridge's hit object: the native record itself, counted.
int g_Converted = 0;
void* PassRecord(CharacterController&, const ControllerHitRecord& hit)
{
    ++g_Converted;
    return const_cast<ControllerHitRecord*>(&hit);
}

class CharacterControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        g_Converted = 0;
        SetControllerHitConverter(&PassRecord);
    }
    void TearDown() override
    {
        SetControllerHitConverter(nullptr);
        PhysicsTest::TearDown();
    }
    CharacterController* Walker(const char* name, const Vector3f& position)
    {
        return AddComponent<CharacterController>(MakeObject(name, position));
    }
    uint32_t Walk(CharacterController& c, int moves)
    {
        uint32_t flags = 0;
        for (int i = 0; i < moves; ++i)
            flags = c.Move(Vector3f(0.05f, -0.2f, 0));
        return flags;
    }
};

TEST_F(CharacterControllerTest, CapsuleSizeFromTheScale)
{
    CharacterController* c = Walker("Scaled", Vector3f(0, 5, 0));
    c->GetGameObjectPtr()->GetTransform().SetLocalScale(Vector3f(2, 3, 0.5f));
    float radius, height;
    c->GetCapsuleSize(radius, height);
    EXPECT_FLOAT_EQ(radius, 0.6f);
    EXPECT_FLOAT_EQ(height, 6 - 1.2f);
    ASSERT_NE(c->GetKitController(), nullptr);
    EXPECT_FLOAT_EQ(c->GetKitController()->getRadius(), 0.6f);
    EXPECT_FLOAT_EQ(c->GetKitController()->getHeight(), 4.8f);
    c->SetHeight(0.3f); // 0.9 in all, below the scaled diameter 1.2
    c->GetCapsuleSize(radius, height);
    EXPECT_EQ(height, 1e-5f);
    // Bounds: the upright capsule around the centre.
    const AABB bounds = c->GetBounds();
    EXPECT_FLOAT_EQ(bounds.GetExtent().y, 1e-5f / 2 + 0.6f);
}

TEST_F(CharacterControllerTest, CannotBeATrigger)
{
    LogCapture log;
    CharacterController* c = Walker("Solid", Vector3f(0, 5, 0));
    c->SetIsTrigger(true);
    EXPECT_FALSE(c->GetIsTrigger());
    EXPECT_EQ(log.Count("A Character Controller cannot be a trigger."), 1);
}

TEST_F(CharacterControllerTest, ClimbsAStepAndReportsWhatItMeets)
{
    MakeFloor();
    GameObject* step = MakeObject("Step", Vector3f(2, 0.15f, 0));
    AddBox(step, Vector3f(2, 0.3f, 4));
    CharacterController* c = Walker("Walker", Vector3f(0, 3, 0));
    MessageRecorder* recorder = AddRecorder(c->GetGameObjectPtr());
    EXPECT_EQ(c->Move(Vector3f(0, -5, 0)), CharacterController::kCollidedBelow);
    EXPECT_NEAR(c->GetGameObjectPtr()->GetTransform().GetPosition().y, kRest, 1e-3f);
    ASSERT_EQ(recorder->messages.size(), 1u);
    EXPECT_EQ(recorder->messages[0], "OnControllerColliderHit Floor");
    EXPECT_TRUE(c->IsGrounded());

    const uint32_t flags = Walk(*c, 40);
    const Vector3f p = c->GetGameObjectPtr()->GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 2.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.3f + kRest, 1e-3f);
    EXPECT_EQ(flags, CharacterController::kCollidedBelow);
    EXPECT_EQ(recorder->messages.back(), "OnControllerColliderHit Step");
}

TEST_F(CharacterControllerTest, StopsAtItsSlopeLimitWithTheSideAndBelowFlags)
{
    MakeFloor();
    // A 60-degree ramp whose foot is at x = 2: a box turned about z with its upper left edge there.
    const float a = 60 * 3.1415927f / 180, cs = std::cos(a), sn = std::sin(a);
    GameObject* ramp = MakeObject("Ramp", Vector3f(2 + 4 * cs + 0.5f * sn, 4 * sn - 0.5f * cs, 0));
    ramp->GetTransform().SetRotation(Quaternionf(0, 0, std::sin(a / 2), std::cos(a / 2)));
    AddBox(ramp, Vector3f(8, 1, 3));
    CharacterController* c = Walker("Walker", Vector3f(0, kRest, 0));
    const uint32_t flags = Walk(*c, 80);
    const Vector3f p = c->GetGameObjectPtr()->GetTransform().GetPosition();
    EXPECT_NEAR(p.y, kRest, 0.01f);
    EXPECT_LT(p.x, 2.0f);
    EXPECT_EQ(flags, CharacterController::kCollidedSides | CharacterController::kCollidedBelow);
    // No component handles the hit message here: no hits are turned into messages.
    EXPECT_EQ(g_Converted, 0);
}

TEST_F(CharacterControllerTest, MovingTheTransformTeleportsTheCapsule)
{
    CharacterController* c = Walker("Moved", Vector3f(0, 5, 0));
    c->m_Center = Vector3f(0, 1, 0);
    c->GetGameObjectPtr()->GetTransform().SetPosition(Vector3f(3, 4, 5));
    ASSERT_NE(c->GetKitController(), nullptr);
    EXPECT_NEAR(c->GetKitController()->getPosition().x, 3.0, 1e-6);
    EXPECT_NEAR(c->GetKitController()->getPosition().y, 5.0, 1e-6);
    EXPECT_NEAR(c->GetKitController()->getPosition().z, 5.0, 1e-6);
    // Its own move puts the centre at the kit's result.
    c->Move(Vector3f(0, -1, 0));
    EXPECT_NEAR(c->GetGameObjectPtr()->GetTransform().GetPosition().y, 3.0f, 1e-5f);
    LogCapture log;
    EXPECT_EQ(c->Move(Vector3f(NAN, 0, 0)), 0u);
    EXPECT_EQ(log.Count("Invalid parameter because it was infinity or nan."), 1);
}
} // namespace
