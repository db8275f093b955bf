// Ray casts, the ray-cast service's single rays and segment batches, and the physics module object, against
// a table of placed colliders.
#include <cmath>
#include <string>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Physics/PhysicsQueries.h"

namespace
{
// Casts rays and segments at five colliders set in a row and compares what comes back with
// hand-worked distances, points and normals. The fixture's SetUp builds the row on top of
// PhysicsTest's, and its pointers let tests compare colliders and instance IDs. The same scene is
// queried through free functions, through the IRaycast service and, for bodies and gravity,
// through IPhysics. Apart from the one test that steps, the simulation does not run, so the crate
// stays in place although it has a body.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Along +X from the origin: a box (layer 0) at x = 5, a ball (layer 3) at 10, a standing capsule (layer 5,
// radius 0.5, full height 2) at 15, a trigger box at 20 and a box on a rigid body at 25; all 1 m wide.
class PhysicsQueryTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        box = AddBox(MakeObject("Box", Vector3f(5.0f, 0.0f, 0.0f)), Vector3f(1.0f, 1.0f, 1.0f));
        GameObject* ballObject = MakeObject("Ball", Vector3f(10.0f, 0.0f, 0.0f));
        // Layers are set before the collider is added, so the shape is built in its layer's group.
        ballObject->SetLayer(3);
        // The reset radius is used: a hit at 9.5 on a ball centred at 10 means 0.5.
        ball = AddComponent<SphereCollider>(ballObject);
        GameObject* capsuleObject = MakeObject("Capsule", Vector3f(15.0f, 0.0f, 0.0f));
        capsuleObject->SetLayer(5);
        capsule = AddComponent<CapsuleCollider>(capsuleObject, [](CapsuleCollider& c) { c.SetHeight(2.0f); });
        zone = AddBox(MakeObject("Zone", Vector3f(20.0f, 0.0f, 0.0f)), Vector3f(1.0f, 1.0f, 1.0f), true);
        GameObject* crateObject = MakeObject("Crate", Vector3f(25.0f, 0.0f, 0.0f));
        crate = AddBox(crateObject, Vector3f(1.0f, 1.0f, 1.0f));
        crateBody = AddBody(crateObject);
    }

    // A null collider reads as "none", so a failed comparison still prints a name.
    static std::string NameOf(const Collider* collider)
    {
        return collider != nullptr ? collider->GetGameObjectPtr()->GetName() : "none";
    }

    BoxCollider* box = nullptr;
    SphereCollider* ball = nullptr;
    CapsuleCollider* capsule = nullptr;
    BoxCollider* zone = nullptr;
    BoxCollider* crate = nullptr;
    Rigidbody* crateBody = nullptr;
};

void ExpectVector(const Vector3f& actual, const Vector3f& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}
} // namespace

TEST_F(PhysicsQueryTest, RaycastClosestFindsTheNearestColliderInTheMask)
{
    struct Case
    {
        const char* what;
        Vector3f origin, direction;
        uint32_t mask;
        float maxDistance;
        const char* collider;
        float distance;
        Vector3f normal, point;
    };
    const Vector3f x(1.0f, 0.0f, 0.0f), down(0.0f, -1.0f, 0.0f), forward(0.0f, 0.0f, 1.0f);
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    // A straight hit lies half a width before the centre: 5 - 0.5 = 4.5. On the capsule's cap, the
    // ray at y = 0.8 passes 0.3 above the cap centre at 0.5; with radius 0.5 it meets z =
    // -sqrt(0.25 - 0.09) = -0.4 after 4.6 m, and the normal is (0, 0.3, -0.4) / 0.5 = (0, 0.6,
    // -0.8). ~1u clears layer 0, and the miss at y = 3 passes above the tallest shape, whose top
    // is at 1.
    const Case cases[] = {
        {"nearest", origin, x, kAllLayers, INFINITY, "Box", 4.5f, -x, Vector3f(4.5f, 0.0f, 0.0f)},
        {"layer 0 masked", origin, x, ~1u, INFINITY, "Ball", 9.5f, -x, Vector3f(9.5f, 0.0f, 0.0f)},
        {"layer 5 only", origin, x, 1u << 5, INFINITY, "Capsule", 14.5f, -x, Vector3f(14.5f, 0.0f, 0.0f)},
        {"empty mask", origin, x, 0u, INFINITY, nullptr, 0, {}, {}},
        {"too short", origin, x, kAllLayers, 4.0f, nullptr, 0, {}, {}},
        {"just long enough", origin, x, kAllLayers, 4.5f, "Box", 4.5f, -x, Vector3f(4.5f, 0.0f, 0.0f)},
        {"capsule top", Vector3f(15.0f, 5.0f, 0.0f), down, kAllLayers, INFINITY, "Capsule", 4.0f, -down,
         Vector3f(15.0f, 1.0f, 0.0f)},
        {"capsule side", Vector3f(15.0f, 0.3f, -5.0f), forward, kAllLayers, INFINITY, "Capsule", 4.5f, -forward,
         Vector3f(15.0f, 0.3f, -0.5f)},
        {"capsule cap", Vector3f(15.0f, 0.8f, -5.0f), forward, kAllLayers, INFINITY, "Capsule", 4.6f,
         Vector3f(0.0f, 0.6f, -0.8f), Vector3f(15.0f, 0.8f, -0.4f)},
        {"ball from the side", Vector3f(10.0f, 0.0f, -5.0f), forward, kAllLayers, INFINITY, "Ball", 4.5f, -forward,
         Vector3f(10.0f, 0.0f, -0.5f)},
        {"trigger", Vector3f(20.0f, 3.0f, 0.0f), down, kAllLayers, INFINITY, "Zone", 2.5f, -down,
         Vector3f(20.0f, 0.5f, 0.0f)},
        {"body's box", Vector3f(25.0f, 0.0f, 5.0f), -forward, kAllLayers, INFINITY, "Crate", 4.5f, forward,
         Vector3f(25.0f, 0.0f, 0.5f)},
        {"miss", Vector3f(0.0f, 3.0f, 0.0f), x, kAllLayers, INFINITY, nullptr, 0, {}, {}},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so fields from an earlier hit cannot pass for this one's.
        RaycastHit hit;
        const bool found = RaycastClosest(Ray(c.origin, c.direction), hit, c.mask, c.maxDistance);
        EXPECT_EQ(found, c.collider != nullptr) << c.what;
        // With no hit found or none expected there is nothing to compare; a mismatch was already
        // reported above.
        if (!found || c.collider == nullptr)
            continue;
        EXPECT_EQ(NameOf(hit.collider), c.collider) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        ExpectVector(hit.normal, c.normal, std::string(c.what) + " normal");
        ExpectVector(hit.point, c.point, std::string(c.what) + " point");
    }
}

TEST_F(PhysicsQueryTest, ScriptRaycastNormalizesTheDirectionAndRefusesANearZeroOne)
{
    RaycastHit hit;
    // Filled beforehand, to show that a refused cast clears the collider.
    hit.collider = box;
    // Length 1e-5 is refused and 2e-5 below is cast, so the limit is at least the first and under
    // the second.
    EXPECT_FALSE(PhysicsRaycast(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1e-5f, 0.0f, 0.0f), hit, INFINITY, kAllLayers));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_TRUE(
        PhysicsRaycastAll(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), INFINITY, kAllLayers).empty());

    // A direction of length 3 still gives distance 4.5; without normalising it would come out as
    // 4.5 / 3 = 1.5.
    ASSERT_TRUE(PhysicsRaycast(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(3.0f, 0.0f, 0.0f), hit, INFINITY, kAllLayers));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // A length just above the limit still casts.
    EXPECT_TRUE(PhysicsRaycast(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2e-5f, 0.0f, 0.0f), hit, INFINITY, kAllLayers));
}

TEST_F(PhysicsQueryTest, RaycastAllReturnsEveryHitWithItsOwnDistance)
{
    const std::vector<RaycastHit> hits =
        RaycastAll(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), kAllLayers, INFINITY);
    ASSERT_EQ(hits.size(), 5u);
    const char* names[] = {"Box", "Ball", "Capsule", "Zone", "Crate"};
    // Nearest first, with the centres 5 m apart: 4.5, 9.5, 14.5, 19.5, 24.5.
    for (size_t i = 0; i < hits.size(); ++i)
    {
        EXPECT_EQ(NameOf(hits[i].collider), names[i]) << i;
        EXPECT_NEAR(hits[i].distance, 4.5f + 5.0f * static_cast<float>(i), 1e-4f) << i;
    }
    EXPECT_EQ(RaycastAll(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), 1u << 3, INFINITY).size(), 1u);
    // 12 m reaches the hits at 4.5 and 9.5 but not the one at 14.5.
    EXPECT_EQ(RaycastAll(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), kAllLayers, 12.0f).size(), 2u);
}

// A second query made before the first result is read leaves the first result as it was: bound by
// reference, a list shared between calls would show the second query's hits here.
TEST_F(PhysicsQueryTest, RaycastAllResultsSurviveALaterQuery)
{
    // Binding by const reference keeps a result returned by value alive to the end of the test, so
    // both lists can be read below.
    const auto& first = PhysicsRaycastAll(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), INFINITY, kAllLayers);
    const auto& second =
        PhysicsRaycastAll(Vector3f(15.0f, 5.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), INFINITY, kAllLayers);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].collider, capsule);
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first[0].collider, box);
    EXPECT_NEAR(first[4].distance, 24.5f, 1e-4f);
}

TEST_F(PhysicsQueryTest, TriggersBuiltWhileRaycastsMissTriggersAreNotHit)
{
    // The setting is applied when a trigger's shape is set up, so it has to change before the late
    // zone is made.
    manager->SetRaycastsHitTriggers(false);
    BoxCollider* late = AddBox(MakeObject("Late zone", Vector3f(0.0f, 0.0f, 5.0f)), Vector3f(1.0f, 1.0f, 1.0f), true);
    RaycastHit hit;
    EXPECT_FALSE(
        RaycastClosest(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)), hit, kAllLayers, INFINITY));
    // The older trigger keeps its flag until its trigger setting is applied again.
    const Ray intoZone(Vector3f(20.0f, 3.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(RaycastClosest(intoZone, hit, kAllLayers, INFINITY));
    EXPECT_EQ(hit.collider, zone);
    // The value is already true; the call matters because it applies the flag to the shape again.
    zone->SetIsTrigger(true);
    EXPECT_FALSE(RaycastClosest(intoZone, hit, kAllLayers, INFINITY));
    // A trigger made solid is hit again.
    late->SetIsTrigger(false);
    EXPECT_TRUE(RaycastClosest(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)), hit, kAllLayers, INFINITY));
}

TEST_F(PhysicsQueryTest, RaycastServiceReportsInstanceIdsOfColliderAndBody)
{
    IRaycast* service = GetIRaycast();
    ASSERT_NE(service, nullptr);
    EngineRaycastHit hit;
    ASSERT_TRUE(
        service->Raycast(Ray(Vector3f(25.0f, 5.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)), kAllLayers, hit, INFINITY));
    EXPECT_EQ(hit.colliderInstanceID, crate->GetInstanceID());
    // A collider on a body gives the body's ID here; the static box below gives its own ID in both
    // fields.
    EXPECT_EQ(hit.rigidbodyOrColliderInstanceID, crateBody->GetInstanceID());
    ExpectVector(hit.point, Vector3f(25.0f, 0.5f, 0.0f), "crate point");
    ASSERT_TRUE(
        service->Raycast(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), kAllLayers, hit, INFINITY));
    EXPECT_EQ(hit.colliderInstanceID, box->GetInstanceID());
    EXPECT_EQ(hit.rigidbodyOrColliderInstanceID, box->GetInstanceID());
    EXPECT_FALSE(service->Raycast(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), 0u, hit, INFINITY));
}

TEST_F(PhysicsQueryTest, SegmentBatchKeepsTheNearestSolidHitPerSegment)
{
    // The first field is 0 throughout, so an expected index such as 3 or 4 is the segment's place
    // in this array.
    const RaySegment segments[] = {
        {0, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(30.0f, 0.0f, 0.0f)},   // through everything: the box
        {0, Vector3f(3.0f, 0.0f, 3.0f), Vector3f(3.0f, 0.0f, 3.0f)},    // no length
        {0, Vector3f(20.0f, 3.0f, 0.0f), Vector3f(20.0f, -3.0f, 0.0f)}, // only the trigger
        {0, Vector3f(25.0f, 3.0f, 0.0f), Vector3f(25.0f, -3.0f, 0.0f)}, // the body's box
        {0, Vector3f(15.0f, 5.0f, 0.0f), Vector3f(15.0f, -5.0f, 0.0f)}, // the capsule (layer 5)
        {0, Vector3f(15.0f, 5.0f, 0.0f), Vector3f(15.0f, 1.5f, 0.0f)},  // stops short of it
    };
    struct Case
    {
        const char* what;
        uint32_t mask;
        bool staticOnly;
        std::vector<int> indices;
    };
    // Segment 2 meets just the trigger and is left out of each batch, unlike in single casts.
    // Static only drops 3, whose box has a body; clearing bit 5 drops 4, the capsule.
    const Case cases[] = {
        {"all", kAllLayers, false, {0, 3, 4}},
        {"static only", kAllLayers, true, {0, 4}},
        {"without layer 5", ~(1u << 5), false, {0, 3}},
        {"nothing", 0u, false, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<BatchedRaycastResult> results;
        const size_t count = GetIRaycast()->RaycastBatch(segments, 6, results, c.mask, c.staticOnly);
        EXPECT_EQ(count, c.indices.size()) << c.what;
        // Fatal, because the loop below indexes both lists.
        ASSERT_EQ(results.size(), c.indices.size()) << c.what;
        for (size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(results[i].index, c.indices[i]) << c.what;
    }
    std::vector<BatchedRaycastResult> results;
    GetIRaycast()->RaycastBatch(segments, 6, results, kAllLayers, false);
    ASSERT_EQ(results.size(), 3u);
    // Results are packed: segments without a hit leave no gap, so entries 0, 1 and 2 belong to
    // segments 0, 3 and 4.
    ExpectVector(results[0].hit.point, Vector3f(4.5f, 0.0f, 0.0f), "segment 0");
    ExpectVector(results[0].hit.normal, Vector3f(-1.0f, 0.0f, 0.0f), "segment 0");
    EXPECT_EQ(results[0].hit.colliderInstanceID, box->GetInstanceID());
    EXPECT_EQ(results[1].hit.rigidbodyOrColliderInstanceID, crateBody->GetInstanceID());
    ExpectVector(results[2].hit.point, Vector3f(15.0f, 1.0f, 0.0f), "segment 4");
}

TEST_F(PhysicsQueryTest, PhysicsModuleServesBodiesCollidersAndGravity)
{
    IPhysics* physics = GetIPhysics();
    ASSERT_NE(physics, nullptr);
    // Set on the manager and read through the module, so the two have to share one gravity.
    manager->SetGravity(Vector3f(0.0f, -3.0f, 0.0f));
    EXPECT_EQ(physics->GetGravity(), Vector3f(0.0f, -3.0f, 0.0f));

    RigidbodyState state;
    state.position = Vector3f(1.0f, 2.0f, 3.0f);
    // A quarter turn about y: sine and cosine of the half angle, 45 degrees, are both 0.7071.
    state.rotation = Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    state.velocity = Vector3f(0.0f, 0.0f, 4.0f);
    state.angularVelocity = Vector3f(0.0f, 1.0f, 0.0f);
    // The state reaches the actor at once, with no step in between.
    physics->SetRigidbodyState(*crateBody, state);
    EXPECT_EQ(ToVector3f(crateBody->GetActor()->getGlobalPosition()), state.position);
    EXPECT_EQ(physics->GetRigidbodyVelocity(*crateBody), state.velocity);
    FixedSteps(1);
    RigidbodyState after;
    physics->GetRigidbodyState(*crateBody, after);
    // One 0.02 s step: moved 4 * 0.02 along z, velocity gained -3 * 0.02 along y.
    EXPECT_NEAR(after.position.z, 3.08f, 1e-4f);
    EXPECT_NEAR(after.velocity.y, -0.06f, 1e-4f);

    // The component's height includes both caps, the kit's does not: 4 - 2 * 0.5 = 3.
    physics->SetCapsuleHeight(*capsule, 4.0f);
    EXPECT_FLOAT_EQ(capsule->GetHeight(), 4.0f);
    EXPECT_FLOAT_EQ(static_cast<const NxCapsuleShapeDesc&>(capsule->GetShape()->desc()).height, 3.0f);
    // No material was assigned to the box, so it reports index 0, the default.
    EXPECT_EQ(physics->GetColliderMaterial(*box), 0);
}
