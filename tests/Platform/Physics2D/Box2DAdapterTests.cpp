// The 2D kit adapter: stored and clamped tuning, two-sided edge chains, and bodies at rest on a chain.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/Physics2D/Box2DAdapter.h"

namespace
{
class TuningTest : public ::testing::Test
{
protected:
    void TearDown() override { SetBox2DTuning(Physics2DTuning()); }
};

TEST_F(TuningTest, ValuesAreStoredClampedAndNonFiniteOnesFallBack)
{
    Physics2DTuning t;
    t.polygonRadius = 5.0f;                                 // above its bound 1
    t.velocityThreshold = 0.0f;                             // below 1e-4
    t.maxTranslation = 2e7f;                                // above 1e6
    t.baumgarte = std::numeric_limits<float>::quiet_NaN();  // initial 0.2
    t.timeToSleep = std::numeric_limits<float>::infinity(); // initial 0.5
    t.maxRotationSquared = 39.47842f;                       // in range: kept
    SetBox2DTuning(t);
    const Physics2DTuning& r = GetBox2DTuning();
    EXPECT_FLOAT_EQ(r.polygonRadius, 1.0f);
    EXPECT_FLOAT_EQ(r.velocityThreshold, 1e-4f);
    EXPECT_FLOAT_EQ(r.maxTranslation, 1e6f);
    EXPECT_FLOAT_EQ(r.baumgarte, 0.2f);
    EXPECT_FLOAT_EQ(r.timeToSleep, 0.5f);
    EXPECT_FLOAT_EQ(r.maxRotationSquared, 39.47842f);
}

TEST_F(TuningTest, SkinRadiusAndRestitutionThresholdReachNewShapesAndFixtures)
{
    Physics2DTuning t;
    t.polygonRadius = 0.05f;
    t.velocityThreshold = 3.0f;
    SetBox2DTuning(t);
    const b2Vec2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b2PolygonShape polygon;
    SetPolygonShape(polygon, square, 4);
    EXPECT_FLOAT_EQ(polygon.m_radius, 0.05f);
    b2FixtureDef def;
    ApplyTuningToFixtureDef(def);
    EXPECT_FLOAT_EQ(def.restitutionThreshold, 3.0f);
    // The compiled-in values Box2D really runs with stay as they were built.
    EXPECT_FLOAT_EQ(GetBox2DCompiledTuning().maxTranslation, 2.0f);
}

TEST(EdgeChainTest, OpenChainBecomesTwoSidedSegments)
{
    const b2Vec2 points[3] = {{-1, 0}, {0, 1}, {2, 1}};
    const std::vector<b2EdgeShape> segments = MakeEdgeChainSegments(points, 3);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_FALSE(segments[0].m_oneSided);
    EXPECT_EQ(segments[0].m_vertex1, points[0]);
    EXPECT_EQ(segments[0].m_vertex2, points[1]);
    EXPECT_EQ(segments[1].m_vertex1, points[1]);
    EXPECT_EQ(segments[1].m_vertex2, points[2]);
    EXPECT_FLOAT_EQ(segments[1].m_radius, 0.01f);
    EXPECT_TRUE(MakeEdgeChainSegments(points, 1).empty());
}

TEST(EdgeChainTest, OwnerPointersRoundTrip)
{
    int owner = 0;
    b2World world(b2Vec2(0, -10));
    b2BodyDef bodyDef;
    SetBodyDefOwner(bodyDef, &owner);
    b2Body* body = world.CreateBody(&bodyDef);
    b2CircleShape circle;
    circle.m_radius = 1.0f;
    b2FixtureDef def;
    def.shape = &circle;
    SetFixtureDefOwner(def, &owner);
    b2Fixture* fixture = body->CreateFixture(&def);
    EXPECT_EQ(GetBodyOwner(body), &owner);
    EXPECT_EQ(GetFixtureOwner(fixture), &owner);
}

// A box (half size 0.5) and a circle (radius 0.5) dropped from 4 m onto a chain lying on y = 0, stepped
// at 1/60 s for 5 s. At rest each sits on the chain with its skin radii less Box2D's slop: the box's
// centre at 0.5 + 0.01 + 0.01 - 0.005 = 0.515, the circle's at 0.5 + 0.01 - 0.005 = 0.505 (within 0.01),
// asleep and without lateral drift.
TEST(EdgeChainTest, BoxAndCircleFallOntoAChainAndRest)
{
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    const b2Vec2 chain[3] = {{-10, 0}, {0, 0}, {10, 0}};
    for (const b2EdgeShape& segment : MakeEdgeChainSegments(chain, 3))
        ground->CreateFixture(&segment, 0.0f);

    auto drop = [&](const b2Shape& shape, float x)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(x, 4.0f);
        b2Body* body = world.CreateBody(&def);
        body->CreateFixture(&shape, 1.0f);
        return body;
    };
    b2PolygonShape box;
    const b2Vec2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    SetPolygonShape(box, corners, 4);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    b2Body* boxBody = drop(box, -2.0f);
    b2Body* circleBody = drop(circle, 3.0f);
    for (int i = 0; i < 300; ++i)
        world.Step(1.0f / 60.0f, 8, 3);

    EXPECT_NEAR(boxBody->GetPosition().y, 0.515f, 0.01f);
    EXPECT_NEAR(boxBody->GetPosition().x, -2.0f, 1e-3f);
    EXPECT_NEAR(boxBody->GetAngle(), 0.0f, 1e-3f);
    EXPECT_NEAR(circleBody->GetPosition().y, 0.505f, 0.01f);
    EXPECT_NEAR(circleBody->GetPosition().x, 3.0f, 1e-3f);
    EXPECT_FALSE(boxBody->IsAwake());
    EXPECT_FALSE(circleBody->IsAwake());
}

// Two-sided: a circle below the chain, thrown up, stops under it instead of passing through.
TEST(EdgeChainTest, ChainCollidesFromBelow)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    const b2Vec2 chain[2] = {{-5, 0}, {5, 0}};
    for (const b2EdgeShape& segment : MakeEdgeChainSegments(chain, 2))
        ground->CreateFixture(&segment, 0.0f);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, -2.0f);
    def.linearVelocity.Set(0.0f, 5.0f);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.0f);
    for (int i = 0; i < 120; ++i)
        world.Step(1.0f / 60.0f, 8, 3);
    EXPECT_LT(body->GetPosition().y, -0.49f);
}
}
