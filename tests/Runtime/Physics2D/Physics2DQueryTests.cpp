// The 2D queries by a table over three colliders on the x axis: box A at x 4..6 (z 0, layer 0), box B at
// x 9..11 (z 1, layer 31) and trigger circle C at x 14..16 (z -1, layer 8); all 2 high around y = 0.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
// Runs the manager's ray casts, line casts, point overlaps and 3D ray intersections against one
// fixed scene and compares what they report with hand-computed values. The fixture builds the
// scene anew for each test, and expected results name a collider by its index in the fixture's
// array. No physics step runs, so the queries must see the colliders as soon as they are created.
// Some tests switch the global query settings, which the fixture puts back afterwards.
constexpr float kInf = INFINITY;

class Physics2DQueryTest : public ::testing::Test
{
protected:
    // The array order is also the order along +x, so a ray from the left expects indices 0, 1, 2.
    // Layers are set before the colliders are added, and each Recreate follows the plain field
    // writes it has to pick up.
    void SetUp() override
    {
        objects[0] = NewGameObject(Vector3f(5, 0, 0));
        objects[1] = NewGameObject(Vector3f(10, 0, 1));
        objects[2] = NewGameObject(Vector3f(15, 0, -1));
        objects[1]->SetLayer(31);
        objects[2]->SetLayer(8);
        for (int i = 0; i < 2; ++i)
        {
            auto* box = AddCollider<BoxCollider2D>(*objects[i]);
            box->m_Size = Vector2f(2.0f, 2.0f);
            box->Recreate(false, nullptr);
            colliders[i] = box;
        }
        auto* circle = AddCollider<CircleCollider2D>(*objects[2]);
        circle->m_Radius = 1.0f;
        circle->m_IsTrigger = 1;
        circle->Recreate(false, nullptr);
        colliders[2] = circle;
    }
    // The settings outlive a test: the last row of each table leaves one of these flags false, and
    // the next test would inherit it. This also runs when an ASSERT has ended the test early.
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyGameObjectHierarchy(*go);
        GetPhysics2DSettings()->m_RaycastsHitTriggers = true;
        GetPhysics2DSettings()->m_RaycastsStartInColliders = true;
    }
    GameObject* objects[3] = {};
    Collider2D* colliders[3] = {};
};

// One ray along +x from (originX, 0), with the settings to apply before the cast. The depths bound
// the collider's z, and a mask of -1 has every layer bit set.
struct RayCase
{
    const char* name;
    float originX;
    float distance;
    int32_t mask;
    float minDepth, maxDepth;
    bool hitTriggers, startInColliders;
    // Expected hits in order: collider index, distance, fraction.
    std::vector<std::tuple<int, float, float>> hits;
};

TEST_F(Physics2DQueryTest, RaycastAllByTable)
{
    // Fractions are distance over ray length: A's left face at x 4 gives 4 / 20 = 0.2. From x 5,
    // inside A, B's face is 9 - 5 = 4 away, again 0.2. The depth range 0.5..2 admits just B at z
    // 1.
    const RayCase cases[] = {
        {"finite ray: plain fractions",
         0,
         20,
         -1,
         -kInf,
         kInf,
         true,
         true,
         {{0, 4, 0.2f}, {1, 9, 0.45f}, {2, 14, 0.7f}}},
        {"infinite ray: fraction is the distance",
         0,
         kInf,
         -1,
         -kInf,
         kInf,
         true,
         true,
         {{0, 4, 4}, {1, 9, 9}, {2, 14, 14}}},
        {"layer 31 by bit 31", 0, 20, int32_t(0x80000000u), -kInf, kInf, true, true, {{1, 9, 0.45f}}},
        {"mask 0 finds nothing", 0, 20, 0, -kInf, kInf, true, true, {}},
        {"depth range", 0, 20, -1, 0.5f, 2.0f, true, true, {{1, 9, 0.45f}}},
        {"reversed depth range is swapped", 0, 20, -1, 2.0f, 0.5f, true, true, {{1, 9, 0.45f}}},
        {"triggers invisible", 0, 20, -1, -kInf, kInf, false, true, {{0, 4, 0.2f}, {1, 9, 0.45f}}},
        {"short ray", 0, 5, -1, -kInf, kInf, true, true, {{0, 4, 0.8f}}},
        {"start inside reported first", 5, 20, -1, -kInf, kInf, true, true, {{0, 0, 0}, {1, 4, 0.2f}, {2, 9, 0.45f}}},
        {"start inside not reported", 5, 20, -1, -kInf, kInf, true, false, {{1, 4, 0.2f}, {2, 9, 0.45f}}},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetPhysics2DSettings()->m_RaycastsHitTriggers = c.hitTriggers;
        GetPhysics2DSettings()->m_RaycastsStartInColliders = c.startInColliders;
        std::vector<RaycastHit2D> hits;
        // The direction has length 2 on purpose: the expected distances are in world units, so A
        // is at 4 and not at 2, whatever the length of the direction.
        const int count = GetPhysics2DManager()->RaycastAll(Vector2f(c.originX, 0), Vector2f(2, 0), c.mask, hits,
                                                            c.distance, c.minDepth, c.maxDepth);
        // Must be an ASSERT, since the loop below indexes the hits by the expected count. A
        // mismatch ends the whole test, leaving later rows unchecked.
        ASSERT_EQ(count, static_cast<int>(c.hits.size()));
        for (size_t i = 0; i < c.hits.size(); ++i)
        {
            const auto& [index, distance, fraction] = c.hits[i];
            EXPECT_EQ(hits[i].collider, colliders[index]);
            EXPECT_NEAR(hits[i].distance, distance, 1e-3f);
            EXPECT_NEAR(hits[i].fraction, fraction, 1e-3f);
            EXPECT_NEAR(hits[i].point.x, c.originX + distance, 1e-3f);
            EXPECT_EQ(hits[i].point.x, hits[i].pointCopy.x);
            // Entering from the left faces -x; a start inside points back along the ray.
            EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-5f);
        }
    }
}

TEST_F(Physics2DQueryTest, CapacityLinecastAndZeroLength)
{
    RaycastHit2D hits[2];
    // Three colliders lie on this ray, but the result is the number written, capped by the
    // capacity. The two kept are the nearest, so the second is B.
    EXPECT_EQ(GetPhysics2DManager()->Raycast(Vector2f(0, 0), Vector2f(1, 0), -1, hits, 2, kInf, -kInf, kInf), 2);
    EXPECT_EQ(hits[1].collider, colliders[1]);
    EXPECT_EQ(GetPhysics2DManager()->Raycast(Vector2f(0, 0), Vector2f(1, 0), -1, hits, 0, kInf, -kInf, kInf), 0);

    // Right to left: the first hit is C's right side at x 16.
    std::vector<RaycastHit2D> line;
    ASSERT_EQ(GetPhysics2DManager()->Linecast(Vector2f(20, 0), Vector2f(0, 0), -1, line, -kInf, kInf), 3);
    EXPECT_EQ(line[0].collider, colliders[2]);
    EXPECT_NEAR(line[0].point.x, 16.0f, 1e-4f);
    EXPECT_NEAR(line[0].normal.x, 1.0f, 1e-4f);

    // A zero-length segment reports only the colliders holding the start.
    line.clear();
    EXPECT_EQ(GetPhysics2DManager()->Linecast(Vector2f(10, 0), Vector2f(10, 0), -1, line, -kInf, kInf), 1);
    EXPECT_EQ(line[0].collider, colliders[1]);
    // With no direction to point back along, the normal is zero, unlike a start inside a collider
    // on a real ray, where it is -x.
    EXPECT_FLOAT_EQ(line[0].normal.x, 0.0f);
    GetPhysics2DSettings()->m_RaycastsStartInColliders = false;
    line.clear();
    EXPECT_EQ(GetPhysics2DManager()->Linecast(Vector2f(10, 0), Vector2f(10, 0), -1, line, -kInf, kInf), 0);
}

// A's top is at y 1, so 0.9 is inside and 1.1 outside. At B's centre the mask with bit 31 finds it
// and mask 1, layer 0 alone, does not. C disappears once triggers are not hit.
TEST_F(Physics2DQueryTest, OverlapPointByTable)
{
    struct Case
    {
        float x, y;
        int32_t mask;
        bool hitTriggers;
        int expected; // collider index, -1 for none
    } cases[] = {
        {5, 0.9f, -1, true, 0}, {5, 1.1f, -1, true, -1}, {10, 0, int32_t(0x80000000u), true, 1},
        {10, 0, 1, true, -1},   {15, 0.5f, -1, true, 2}, {15, 0.5f, -1, false, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        GetPhysics2DSettings()->m_RaycastsHitTriggers = c.hitTriggers;
        std::vector<Collider2D*> found;
        const int count = GetPhysics2DManager()->OverlapPointAll(Vector2f(c.x, c.y), c.mask, found, -kInf, kInf);
        // The colliders never overlap each other, so a point finds at most one.
        ASSERT_EQ(count, c.expected < 0 ? 0 : 1);
        if (c.expected >= 0)
        {
            EXPECT_EQ(found[0], colliders[c.expected]);
        }
    }
}

// A ray from (8, 0, -10) along (0.2, 0, 1) meets B's depth z = 1 at x = 8 + 11 * 0.2 = 10.2, inside B,
// after tau = 11 * sqrt(1.04); it meets C's depth z = -1 at x = 9.8, outside C.
TEST_F(Physics2DQueryTest, RayIntersectionFindsCollidersUnderA3DRay)
{
    std::vector<RaycastHit2D> hits;
    // A is missed as well: the ray meets its depth z = 0 at x = 8 + 10 * 0.2 = 10, outside 4..6.
    // That leaves B as the single hit.
    ASSERT_EQ(GetPhysics2DManager()->GetRayIntersectionAll(Vector3f(8, 0, -10), Vector3f(0.2f, 0, 1), -1, hits, kInf),
              1);
    EXPECT_EQ(hits[0].collider, colliders[1]);
    EXPECT_NEAR(hits[0].point.x, 10.2f, 1e-3f);
    // Here the two points differ, unlike in a plain ray cast: this one has the x of B's left face,
    // the other is where the ray crosses B's depth.
    EXPECT_NEAR(hits[0].pointCopy.x, 9.0f, 1e-3f);
    EXPECT_NEAR(hits[0].distance, 11.0f * std::sqrt(1.04f), 1e-3f);
    // A finite distance scales the fraction by its inverse.
    RaycastHit2D one;
    // A single struct serves as an array of capacity 1. The expected fraction is about 11.218 /
    // 100 = 0.112.
    ASSERT_EQ(GetPhysics2DManager()->GetRayIntersection(Vector3f(8, 0, -10), Vector3f(0.2f, 0, 1), -1, &one, 1, 100.0f),
              1);
    EXPECT_NEAR(one.fraction, 11.0f * std::sqrt(1.04f) / 100.0f, 1e-5f);
    // Parallel to the XY plane: nothing.
    EXPECT_EQ(GetPhysics2DManager()->GetRayIntersectionAll(Vector3f(0, 0, 1), Vector3f(1, 0, 0), -1, hits, kInf), 0);
}
} // namespace
