// The 2D physics module through its classes: settings and materials with their clamps, the colliders'
// fixtures on the ground body, the polygon collider's convex pieces, and rigid bodies stepped by the
// manager coming to rest on an edge collider and on a concave polygon collider.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
TimeManager* gTime = nullptr;
Physics2DSettings* gSettings = nullptr;

class Physics2DEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        LogCapture quiet;
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                        RegisterClass_Behaviour, RegisterClass_NamedObject, RegisterPhysics2DClasses,
                        RegisterClass_Texture, RegisterClass_Texture2D, RegisterClass_Sprite, RegisterClass_Renderer,
                        RegisterClass_SpriteRenderer});
        MessageTableSteps steps;
        steps.beforeClassCallbacks = &RegisterContactMessageRecorder2D;
        FinishWithMessageTables(builder, steps);
        GetGlobalManagerTable().InitClassIDs();
        gTime = static_cast<TimeManager*>(
            CreateObjectOfClass(TimeManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kTimeManager, gTime);
        gTime->SetFixedDeltaTime(0.02f);
        gSettings = static_cast<Physics2DSettings*>(
            CreateObjectOfClass(Physics2DSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kPhysics2DSettings, gSettings);
    }
    void TearDown() override
    {
        SetManagerInTable(kPhysics2DSettings, nullptr);
        SetManagerInTable(kTimeManager, nullptr);
        DeleteObject(gSettings);
        DeleteObject(gTime);
        ClassRegistryBuilder::Teardown();
    }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new Physics2DEnvironment), true);

class Physics2DTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetSettings(); }
    // Reset keeps the matrix entries and leaves the world's gravity alone: both are restored too, so no
    // test sees another's settings when they share a process.
    static void ResetSettings()
    {
        gSettings->Reset();
        gSettings->m_LayerCollisionMatrix.assign(32, 0xFFFFFFFFu);
        gSettings->ApplyGravity();
    }
    void TearDown() override
    {
        for (GameObject* go : objects)
            DestroyGameObjectHierarchy(*go);
        ResetSettings();
        EXPECT_EQ(GetGroundBody2D()->GetFixtureList(), nullptr);
    }
    GameObject* Make(const Vector3f& position, const Vector3f& scale = Vector3f(1, 1, 1))
    {
        objects.push_back(NewGameObject(position, scale));
        return objects.back();
    }
    // A dynamic rigid body at (x, y) with a circle collider of that radius, or a box of that half size.
    Rigidbody2D* DropCircle(float x, float y, float radius)
    {
        GameObject* go = Make(Vector3f(x, y, 0));
        Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
        auto* circle = AddCollider<CircleCollider2D>(*go);
        circle->m_Radius = radius;
        circle->Recreate(false, nullptr);
        return body;
    }
    Rigidbody2D* DropBox(float x, float y, float half)
    {
        GameObject* go = Make(Vector3f(x, y, 0));
        Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
        auto* box = AddCollider<BoxCollider2D>(*go);
        box->m_Size = Vector2f(2 * half, 2 * half);
        box->Recreate(false, nullptr);
        return body;
    }
    // Where the body's GameObject stands after the fixed steps wrote its pose back.
    static Vector3f PositionOf(Rigidbody2D* body) { return body->GetGameObjectPtr()->GetTransform().GetPosition(); }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i)
            Physics2DFixedStepHook();
    }
    std::vector<GameObject*> objects;
};

TEST_F(Physics2DTest, SettingsReadBackClamped)
{
    gSettings->m_VelocityIterations = 0;
    gSettings->m_PositionIterations = -4;
    gSettings->m_VelocityThreshold = 0.0f;
    gSettings->m_MaxTranslationSpeed = 5e6f;
    gSettings->m_TimeToSleep = std::nanf("");
    gSettings->m_MinPenetrationForPenalty = 3.0f;
    gSettings->m_AngularSleepTolerance = -1.0f;
    gSettings->CheckConsistency();
    EXPECT_EQ(gSettings->m_VelocityIterations, 1);
    EXPECT_EQ(gSettings->m_PositionIterations, 1);
    EXPECT_FLOAT_EQ(gSettings->m_VelocityThreshold, 1e-4f);
    EXPECT_FLOAT_EQ(gSettings->m_MaxTranslationSpeed, 1e6f);
    EXPECT_FLOAT_EQ(gSettings->m_TimeToSleep, 1e-4f);
    EXPECT_FLOAT_EQ(gSettings->m_MinPenetrationForPenalty, 1.0f);
    EXPECT_FLOAT_EQ(gSettings->m_AngularSleepTolerance, 1e-4f);
    gSettings->ApplyTuning();
    EXPECT_FLOAT_EQ(GetBox2DTuning().polygonRadius, 1.0f);
    EXPECT_FLOAT_EQ(GetBox2DTuning().maxTranslationSquared, 1e12f);
}

TEST_F(Physics2DTest, TuningReachesTheKitInRadians)
{
    gSettings->ApplyTuning();
    // 360 degrees as 6.2831855 radians and 39.47842 squared; 8 and 2 degrees likewise.
    EXPECT_FLOAT_EQ(GetBox2DTuning().maxRotation, 6.2831855f);
    EXPECT_NEAR(GetBox2DTuning().maxRotationSquared, 39.47842f, 1e-4f);
    EXPECT_FLOAT_EQ(GetBox2DTuning().maxAngularCorrection, 0.13962634f);
    EXPECT_FLOAT_EQ(GetBox2DTuning().angularSleepTolerance, 0.034906585f);
    EXPECT_FLOAT_EQ(GetBox2DTuning().maxTranslationSquared, 10000.0f);
}

TEST_F(Physics2DTest, LayerMatrixReadsTheFirstLayersRow)
{
    ExpectLoggedError("Failed GetIgnoreLayerCollision : layer numbers must be between");
    gSettings->m_LayerCollisionMatrix[3] &= ~(1u << 5);
    EXPECT_TRUE(gSettings->GetIgnoreLayerCollision(3, 5));
    EXPECT_FALSE(gSettings->GetIgnoreLayerCollision(5, 3));
    EXPECT_FALSE(gSettings->GetIgnoreLayerCollision(0, 0));
    LogCapture log;
    EXPECT_FALSE(gSettings->GetIgnoreLayerCollision(32, 0));
    EXPECT_FALSE(gSettings->GetIgnoreLayerCollision(0, -1));
    EXPECT_EQ(
        log.Count(LogCapture::FormatEntry("Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31")),
        2);
}

TEST_F(Physics2DTest, GravityWakesSleepingBodiesOnlyWhenNotZero)
{
    Rigidbody2D* body = DropCircle(0, 5, 0.5f);
    body->Sleep();
    gSettings->m_Gravity = Vector2f(0, 0);
    gSettings->ApplyGravity();
    EXPECT_TRUE(body->IsSleeping());
    gSettings->m_Gravity = Vector2f(1, -2);
    gSettings->ApplyGravity();
    EXPECT_FALSE(body->IsSleeping());
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(1, -2));
}

TEST_F(Physics2DTest, MaterialClampsAndFeedsFixtures)
{
    auto* material = static_cast<PhysicsMaterial2D*>(
        CreateObjectOfClass(PhysicsMaterial2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    material->friction = -1.0f;
    material->bounciness = 200000.0f;
    material->CheckConsistency();
    EXPECT_FLOAT_EQ(material->friction, 0.0f);
    EXPECT_FLOAT_EQ(material->bounciness, 100000.0f);

    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* box = AddCollider<BoxCollider2D>(*go);
    ASSERT_EQ(box->GetFixtures().size(), 1u);
    EXPECT_FLOAT_EQ(box->GetFixtures()[0]->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(box->GetFixtures()[0]->GetRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(box->GetFixtures()[0]->GetDensity(), 1.0f);

    material->friction = 0.7f;
    material->bounciness = 0.25f;
    box->m_Material = PPtr<PhysicsMaterial2D>(material);
    EXPECT_FLOAT_EQ(box->GetFixtures()[0]->GetFriction(), 0.4f); // until the fixtures are made again
    box->Recreate(false, nullptr);
    EXPECT_FLOAT_EQ(box->GetFixtures()[0]->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(box->GetFixtures()[0]->GetRestitution(), 0.25f);
    box->m_Material = PPtr<PhysicsMaterial2D>();
    gSettings->m_DefaultMaterial = PPtr<PhysicsMaterial2D>(material);
    material->friction = 0.9f;
    box->Recreate(false, nullptr);
    EXPECT_FLOAT_EQ(box->GetFixtures()[0]->GetFriction(), 0.9f);
    gSettings->m_DefaultMaterial = PPtr<PhysicsMaterial2D>();
    DestroyGameObjectHierarchy(*go);
    objects.clear();
    DeleteObject(material);
}

TEST_F(Physics2DTest, BoxFixtureSitsOnTheGroundBodyInWorldSpace)
{
    GameObject* go = Make(Vector3f(2, 3, 0));
    auto* box = AddCollider<BoxCollider2D>(*go);
    ASSERT_EQ(box->GetFixtures().size(), 1u);
    b2Fixture* fixture = box->GetFixtures()[0];
    EXPECT_EQ(fixture->GetBody(), GetGroundBody2D());
    EXPECT_EQ(box->GetAttachedRigidbody(), nullptr);
    const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(shape->m_count, 4);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (int i = 0; i < 4; ++i)
    {
        minX = std::min(minX, shape->m_vertices[i].x);
        maxX = std::max(maxX, shape->m_vertices[i].x);
        minY = std::min(minY, shape->m_vertices[i].y);
        maxY = std::max(maxY, shape->m_vertices[i].y);
    }
    EXPECT_FLOAT_EQ(minX, 1.5f);
    EXPECT_FLOAT_EQ(maxX, 2.5f);
    EXPECT_FLOAT_EQ(minY, 2.5f);
    EXPECT_FLOAT_EQ(maxY, 3.5f);
    EXPECT_TRUE(box->OverlapPoint(Vector2f(2.4f, 3.4f)));
    EXPECT_FALSE(box->OverlapPoint(Vector2f(2.6f, 3.0f)));

    // Moving the Transform from code rebuilds the fixtures at the new place.
    go->GetTransform().SetPosition(Vector3f(-4, 0, 0));
    ASSERT_EQ(box->GetFixtures().size(), 1u);
    EXPECT_TRUE(box->OverlapPoint(Vector2f(-4.4f, 0.4f)));
    EXPECT_FALSE(box->OverlapPoint(Vector2f(2.0f, 3.0f)));

    // Disabled: no fixtures; enabled again: one.
    box->SetEnabled(false);
    EXPECT_TRUE(box->GetFixtures().empty());
    box->SetEnabled(true);
    EXPECT_EQ(box->GetFixtures().size(), 1u);
}

TEST_F(Physics2DTest, DegenerateBoxesMakeNoFixture)
{
    struct Case
    {
        const char* name;
        Vector2f size;
        Vector3f scale;
    };
    const Case cases[] = {
        {"corners closer than 0.05", Vector2f(0.01f, 0.01f), Vector3f(1, 1, 1)},
        {"zero size", Vector2f(0, 0), Vector3f(1, 1, 1)},
        {"scaled flat", Vector2f(1, 1), Vector3f(0, 1, 1)},
        {"NaN", Vector2f(std::nanf(""), std::nanf("")), Vector3f(1, 1, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* go = Make(Vector3f(0, 0, 0), c.scale);
        auto* box = AddCollider<BoxCollider2D>(*go);
        box->m_Size = c.size;
        box->Recreate(false, nullptr);
        EXPECT_TRUE(box->GetFixtures().empty());
    }
    // A negative size gives the box of its absolute value.
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* box = AddCollider<BoxCollider2D>(*go);
    box->m_Size = Vector2f(-2, -2);
    box->Recreate(false, nullptr);
    ASSERT_EQ(box->GetFixtures().size(), 1u);
    EXPECT_TRUE(box->OverlapPoint(Vector2f(0.9f, -0.9f)));
}

TEST_F(Physics2DTest, BoxConsistencyClamps)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* box = AddCollider<BoxCollider2D>(*go);
    box->m_Size = Vector2f(0.0f, -3.0f);
    box->m_Center = Vector2f(std::numeric_limits<float>::infinity(), 1.0f);
    box->CheckConsistency();
    EXPECT_EQ(box->m_Size.x, 0.0001f);
    EXPECT_EQ(box->m_Size.y, 0.0001f);
    EXPECT_EQ(box->m_Center.x, 0.0f);
    EXPECT_EQ(box->m_Center.y, 0.0f);
    box->m_Size = Vector2f(std::nanf(""), 2.0f);
    box->CheckConsistency();
    EXPECT_EQ(box->m_Size.x, 1.0f);
    EXPECT_EQ(box->m_Size.y, 1.0f);
}

TEST_F(Physics2DTest, CircleRadiusFollowsTheLargerAxisScale)
{
    struct Case
    {
        Vector3f scale;
        float radius;
    };
    const Case cases[] = {{Vector3f(2, 3, 1), 1.5f}, {Vector3f(-2, 1, 1), 1.0f}, {Vector3f(1, 1, 1), 0.5f}};
    for (const Case& c : cases)
    {
        GameObject* go = Make(Vector3f(1, 1, 0), c.scale);
        auto* circle = AddCollider<CircleCollider2D>(*go);
        ASSERT_EQ(circle->GetFixtures().size(), 1u);
        EXPECT_FLOAT_EQ(circle->GetFixtures()[0]->GetShape()->m_radius, c.radius);
        EXPECT_EQ(static_cast<const b2CircleShape*>(circle->GetFixtures()[0]->GetShape())->m_p, b2Vec2(1, 1));
    }
}

TEST_F(Physics2DTest, EdgeWeldsClosePointsAndHasNoInside)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* edge = AddCollider<EdgeCollider2D>(*go);
    ASSERT_EQ(edge->GetFixtures().size(), 1u); // the default two points
    const Vector2f points[] = {Vector2f(0, 0), Vector2f(0.001f, 0), Vector2f(1, 0)};
    EXPECT_TRUE(edge->SetPoints(points, 3));
    ASSERT_EQ(edge->GetFixtures().size(), 1u);
    const auto* segment = static_cast<const b2EdgeShape*>(edge->GetFixtures()[0]->GetShape());
    EXPECT_EQ(segment->m_vertex1, b2Vec2(0, 0));
    EXPECT_EQ(segment->m_vertex2, b2Vec2(1, 0));
    EXPECT_FALSE(edge->SetPoints(points, 1));
    EXPECT_EQ(edge->m_Points.size(), 3u);
    const Vector2f same[] = {Vector2f(2, 2), Vector2f(2, 2), Vector2f(2, 2)};
    EXPECT_TRUE(edge->SetPoints(same, 3));
    EXPECT_TRUE(edge->GetFixtures().empty());
    const Vector2f square[] = {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1), Vector2f(0, 0)};
    EXPECT_TRUE(edge->SetPoints(square, 5));
    EXPECT_EQ(edge->GetFixtures().size(), 4u);
    EXPECT_FALSE(edge->OverlapPoint(Vector2f(0.5f, 0.5f)));
}

// A box (half size 0.5) and a circle (radius 0.5) fall from 4 m onto an edge collider along y = 0, the
// world stepped by the manager at the fixed 0.02 s for 5 s. At rest: the box's centre at 0.5 + 0.01 (box
// skin) + 0.01 (edge skin) - 0.005 (slop) = 0.515 and the circle's at 0.5 + 0.01 - 0.005 = 0.505, within
// 0.01, both asleep.
TEST_F(Physics2DTest, BoxesAndCirclesFallOntoAnEdgeChainAndRest)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* edge = AddCollider<EdgeCollider2D>(*go);
    const Vector2f chain[] = {Vector2f(-10, 0), Vector2f(0, 0), Vector2f(10, 0)};
    ASSERT_TRUE(edge->SetPoints(chain, 3));
    Rigidbody2D* box = DropBox(-3.0f, 4.0f, 0.5f);
    Rigidbody2D* circle = DropCircle(2.0f, 4.0f, 0.5f);
    Steps(250);
    EXPECT_NEAR(PositionOf(box).y, 0.515f, 0.01f);
    EXPECT_NEAR(PositionOf(box).x, -3.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(circle).y, 0.505f, 0.01f);
    EXPECT_NEAR(PositionOf(circle).x, 2.0f, 1e-3f);
    EXPECT_TRUE(box->IsSleeping());
    EXPECT_TRUE(circle->IsSleeping());

    // A disabled edge collider lets them fall through.
    edge->SetEnabled(false);
    box->WakeUp();
    circle->WakeUp();
    Steps(50);
    EXPECT_LT(PositionOf(box).y, -1.0f);
    EXPECT_LT(PositionOf(circle).y, -1.0f);
}

// An L of three unit cells (x 0..2 by y 0..1, and x 0..1 by y 1..2). A circle of radius 0.25 dropped at
// x = 1.5 lands on the lower arm's top (y = 1) and one at x = 0.5 on the upper arm's top (y = 2): each
// centre at top + 0.25 + 0.01 - 0.005, within 0.01. The notch above the lower arm is empty space.
TEST_F(Physics2DTest, ConcavePolygonColliderCollidesAsItsShape)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* polygon = AddCollider<PolygonCollider2D>(*go);
    polygon->m_Poly.SetPath(
        0, {Vector2f(0, 0), Vector2f(2, 0), Vector2f(2, 1), Vector2f(1, 1), Vector2f(1, 2), Vector2f(0, 2)});
    polygon->Recreate(false, nullptr);
    EXPECT_GE(polygon->GetFixtures().size(), 2u);
    EXPECT_TRUE(polygon->OverlapPoint(Vector2f(1.5f, 0.5f)));
    EXPECT_TRUE(polygon->OverlapPoint(Vector2f(0.5f, 1.5f)));
    EXPECT_FALSE(polygon->OverlapPoint(Vector2f(1.5f, 1.5f)));

    Rigidbody2D* low = DropCircle(1.5f, 3.0f, 0.25f);
    Rigidbody2D* high = DropCircle(0.5f, 3.0f, 0.25f);
    Steps(200);
    EXPECT_NEAR(PositionOf(low).y, 1.255f, 0.01f);
    EXPECT_NEAR(PositionOf(low).x, 1.5f, 1e-3f);
    EXPECT_NEAR(PositionOf(high).y, 2.255f, 0.01f);
    EXPECT_NEAR(PositionOf(high).x, 0.5f, 1e-3f);
}

// A polygon collider added beside a sprite renderer takes the outline of the sprite's opaque pixels: here
// the left half of a 64 x 32 picture at 100 pixels per unit, about the sprite's centre. Without a sprite the
// collider is the default pentagon.
TEST_F(Physics2DTest, PolygonColliderBesideASpriteTakesTheSpritesOutline)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatRGBA32, 0, 1, 0));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            texture->GetRawImageData()[(y * 64 + x) * 4 + 3] = x < 32 ? 255 : 0;
    auto* sprite = static_cast<Sprite*>(
        CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    sprite->m_RD.texture = PPtr<Texture2D>(texture);
    sprite->m_Rect = Rectf(0, 0, 64, 32);

    GameObject* shown = Make(Vector3f(0, 0, 0));
    std::string error;
    auto* renderer = static_cast<SpriteRenderer*>(
        AddComponentUnchecked(*shown, SpriteRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    renderer->SetSprite(PPtr<Sprite>(sprite));
    auto* outlined = AddCollider<PolygonCollider2D>(*shown);
    ASSERT_EQ(outlined->m_Poly.GetPathCount(), 1);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector2f& p : outlined->m_Poly.GetPath(0))
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Columns 0 to 31 of a picture centred on the pivot: x from -0.32 to about 0 (the generator's edge past
    // the last opaque column lies within two pixels of it, as the sprite's own tests show), y +-0.16.
    EXPECT_NEAR(minX, -0.32f, 1e-5f);
    EXPECT_NEAR(maxX, 0.0f, 0.0201f);
    EXPECT_NEAR(minY, -0.16f, 1e-5f);
    EXPECT_NEAR(maxY, 0.16f, 1e-5f);
    outlined->Recreate(false, nullptr);
    EXPECT_TRUE(outlined->OverlapPoint(Vector2f(-0.2f, 0.0f)));
    EXPECT_FALSE(outlined->OverlapPoint(Vector2f(0.2f, 0.0f)));

    GameObject* bare = Make(Vector3f(5, 0, 0));
    AddComponentUnchecked(*bare, SpriteRenderer::kClassID, nullptr, nullptr, &error);
    auto* pentagon = AddCollider<PolygonCollider2D>(*bare);
    ASSERT_EQ(pentagon->m_Poly.GetPathCount(), 1);
    EXPECT_EQ(pentagon->m_Poly.GetPath(0).size(), 5u);
    renderer->SetSprite(PPtr<Sprite>());
    DeleteObject(sprite);
    DeleteObject(texture);
}

TEST_F(Physics2DTest, PolygonPathsFollowTheOddWindingRule)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* polygon = AddCollider<PolygonCollider2D>(*go);
    EXPECT_EQ(polygon->GetFixtures().size(), 1u); // the default pentagon

    // Nested squares: a ring whose centre is a hole.
    polygon->m_Poly.SetPathCount(2);
    polygon->m_Poly.SetPath(0, {Vector2f(-2, -2), Vector2f(2, -2), Vector2f(2, 2), Vector2f(-2, 2)});
    polygon->m_Poly.SetPath(1, {Vector2f(-1, -1), Vector2f(1, -1), Vector2f(1, 1), Vector2f(-1, 1)});
    polygon->Recreate(false, nullptr);
    EXPECT_FALSE(polygon->OverlapPoint(Vector2f(0, 0)));
    EXPECT_TRUE(polygon->OverlapPoint(Vector2f(1.5f, 0)));

    // A first path of 2 points decides: no fixtures, whatever the second holds.
    polygon->m_Poly.SetPath(0, {Vector2f(0, 0), Vector2f(1, 0)});
    polygon->Recreate(false, nullptr);
    EXPECT_TRUE(polygon->GetFixtures().empty());

    // A path with a point at 1e7 is rejected as a whole; the other path still counts.
    polygon->m_Poly.SetPath(0, {Vector2f(0, 0), Vector2f(1e7f, 0), Vector2f(0, 1)});
    polygon->m_Poly.SetPath(1, {Vector2f(-1, -1), Vector2f(1, -1), Vector2f(1, 1), Vector2f(-1, 1)});
    polygon->Recreate(false, nullptr);
    EXPECT_FALSE(polygon->GetFixtures().empty());
    EXPECT_TRUE(polygon->OverlapPoint(Vector2f(0.5f, -0.5f)));
    EXPECT_FALSE(polygon->OverlapPoint(Vector2f(5.0f, 0.1f)));
}

TEST_F(Physics2DTest, PolygonPrimitiveAndPathIndices)
{
    ExpectLoggedError("Failed setting path. Index is out of bounds");
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* polygon = AddCollider<PolygonCollider2D>(*go);
    polygon->CreatePrimitive(3, Vector2f(2, 1), Vector2f(0, 0));
    const std::vector<Vector2f>& p = polygon->m_Poly.GetPath(0);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(p[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(p[1].x, 2.0f * 0.8660254f, 1e-5f);
    EXPECT_NEAR(p[1].y, -0.5f, 1e-5f);
    EXPECT_NEAR(p[2].x, -2.0f * 0.8660254f, 1e-5f);
    EXPECT_NEAR(p[2].y, -0.5f, 1e-5f);

    Polygon2D poly;
    poly.Clear();
    poly.SetPath(0, {Vector2f(1, 1)});
    EXPECT_EQ(poly.GetPathCount(), 1);
    LogCapture log;
    poly.SetPath(1, {Vector2f(2, 2)});
    poly.SetPath(-1, {Vector2f(2, 2)});
    EXPECT_EQ(log.Count(LogCapture::FormatEntry("Failed setting path. Index is out of bounds.")), 2);
    EXPECT_EQ(poly.GetPathCount(), 1);
    EXPECT_EQ(poly.GetPath(0)[0].x, 1.0f);
}

TEST_F(Physics2DTest, StaticCollidersNeverTouchAndLayersKeepApart)
{
    GameObject* a = Make(Vector3f(0, 0, 0));
    GameObject* b = Make(Vector3f(0.5f, 0, 0));
    auto* boxA = AddCollider<BoxCollider2D>(*a);
    auto* boxB = AddCollider<BoxCollider2D>(*b);
    ContactFilter2D filter;
    EXPECT_FALSE(filter.ShouldCollide(boxA->GetFixtures()[0], boxB->GetFixtures()[0]));
    boxB->m_IsTrigger = 1;
    boxB->Recreate(false, nullptr);
    EXPECT_TRUE(filter.ShouldCollide(boxA->GetFixtures()[0], boxB->GetFixtures()[0]));
    b->SetLayer(4);
    gSettings->m_LayerCollisionMatrix[0] &= ~(1u << 4);
    EXPECT_FALSE(filter.ShouldCollide(boxA->GetFixtures()[0], boxB->GetFixtures()[0]));
}

TEST_F(Physics2DTest, LevelResetRenewsOnlyAnEmptyWorld)
{
    b2World* before = GetPhysics2DWorld();
    GameObject* go = Make(Vector3f(0, 0, 0));
    AddCollider<CircleCollider2D>(*go);
    ResetWorld2DAfterLevelLoad();
    EXPECT_EQ(GetPhysics2DWorld(), before); // the ground body holds a fixture
    DestroyGameObjectHierarchy(*go);
    objects.clear();
    gSettings->m_Gravity = Vector2f(0, -3);
    ResetWorld2DAfterLevelLoad();
    EXPECT_EQ(GetPhysics2DWorld()->GetGravity(), b2Vec2(0, -3));
    EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
}
}

namespace
{
void PutWord(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutFloat(std::vector<uint8_t>& out, float f)
{
    uint32_t v;
    memcpy(&v, &f, 4);
    PutWord(out, v);
}

// The stored settings: gravity, the default material reference, two iteration counts, eleven floats,
// three switches and their padding, then the 32-entry layer matrix: 204 bytes, written by hand here.
TEST_F(Physics2DTest, SettingsStoredFormIsItsFieldsInOrder)
{
    std::vector<uint8_t> expected;
    PutFloat(expected, 0.0f);
    PutFloat(expected, -9.81f);
    PutWord(expected, 0);
    PutWord(expected, 0);
    PutWord(expected, 8);
    PutWord(expected, 3);
    for (float f : {1.0f, 0.2f, 8.0f, 100.0f, 360.0f, 0.01f, 0.2f, 0.75f, 0.5f, 0.01f, 2.0f})
        PutFloat(expected, f);
    expected.insert(expected.end(), {1, 1, 0, 0});
    PutWord(expected, 32);
    for (int i = 0; i < 32; ++i)
        PutWord(expected, i == 2 ? 0xFFFFFFFBu : 0xFFFFFFFFu);
    gSettings->m_LayerCollisionMatrix[2] = 0xFFFFFFFBu;
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*gSettings, bytes);
    EXPECT_EQ(bytes, expected);

    // Read back into the object with other values: a changed iteration count and switch come through.
    expected[16] = 0; // m_VelocityIterations 0, raised to 1 by the consistency check
    expected[68] = 0; // m_RaycastsHitTriggers false
    ReadObjectFromVector(*gSettings, expected);
    gSettings->CheckConsistency();
    EXPECT_EQ(gSettings->m_VelocityIterations, 1);
    EXPECT_FALSE(gSettings->m_RaycastsHitTriggers);
    EXPECT_TRUE(gSettings->GetIgnoreLayerCollision(2, 2));
}

// A material's stored form: its empty name (length 0), friction, bounciness.
TEST_F(Physics2DTest, MaterialStoredFormReadsAndClamps)
{
    auto* material = static_cast<PhysicsMaterial2D*>(
        CreateObjectOfClass(PhysicsMaterial2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    std::vector<uint8_t> bytes;
    PutWord(bytes, 0);
    PutFloat(bytes, -1.0f);
    PutFloat(bytes, 200000.0f);
    ReadObjectFromVector(*material, bytes);
    material->CheckConsistency();
    EXPECT_FLOAT_EQ(material->friction, 0.0f);
    EXPECT_FLOAT_EQ(material->bounciness, 100000.0f);
    DeleteObject(material);
}

// An edge collider's stored points: the collider part, then an Int32 count and the pairs of floats.
TEST_F(Physics2DTest, EdgePointsRoundTripThroughTheStoredForm)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* edge = AddCollider<EdgeCollider2D>(*go);
    const Vector2f points[] = {Vector2f(1, 2), Vector2f(3, 4), Vector2f(5, 6)};
    edge->SetPoints(points, 3);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*edge, bytes);
    ASSERT_GE(bytes.size(), 28u);
    std::vector<uint8_t> tail(bytes.end() - 28, bytes.end());
    std::vector<uint8_t> expected;
    PutWord(expected, 3);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        PutFloat(expected, f);
    EXPECT_EQ(tail, expected);
}
}

namespace
{
TEST_F(Physics2DTest, ModuleStartUpRegisteredTheRenameAndTheSlot)
{
    EXPECT_TRUE(IsFormerFieldName("Physics2DSettings", "m_ChangeStopsCallbacks", "m_DeleteStopsCallbacks"));
    EXPECT_NE(GetPhysics2DManager(), nullptr);
    const std::vector<int>& ids = GetPhysics2DManager()->GetColliderClassIDs();
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.end()),
              (std::vector<int>{CircleCollider2D::kClassID, PolygonCollider2D::kClassID, BoxCollider2D::kClassID,
                                EdgeCollider2D::kClassID}));
}

// While the manager writes poses back it turns collider notifications off: a Transform moved then keeps
// its fixtures where they were; moved with notifications on, they follow.
TEST_F(Physics2DTest, TransformChangesRebuildOnlyWhileNotificationsAreOn)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* circle = AddCollider<CircleCollider2D>(*go);
    GetPhysics2DManager()->SetColliderTransformNotifications(false);
    go->GetTransform().SetPosition(Vector3f(5, 0, 0));
    GetPhysics2DManager()->SetColliderTransformNotifications(true);
    EXPECT_TRUE(circle->OverlapPoint(Vector2f(0, 0)));
    EXPECT_FALSE(circle->OverlapPoint(Vector2f(5, 0)));
    go->GetTransform().SetPosition(Vector3f(6, 0, 0));
    EXPECT_FALSE(circle->OverlapPoint(Vector2f(0, 0)));
    EXPECT_TRUE(circle->OverlapPoint(Vector2f(6, 0)));
    // An inactive GameObject has no fixtures and overlaps nothing.
    go->SetActive(false);
    EXPECT_TRUE(circle->GetFixtures().empty());
    EXPECT_FALSE(circle->OverlapPoint(Vector2f(6, 0)));
}
}

namespace
{
// A collider deleted outright (no deactivation) takes its fixtures with it; one that outlives the module
// drops its fixture pointers instead of touching the freed world.
TEST_F(Physics2DTest, FixturesNeverOutliveTheirColliderOrTheWorld)
{
    GameObject* go = Make(Vector3f(0, 0, 0));
    auto* box = AddCollider<BoxCollider2D>(*go);
    ASSERT_EQ(GetGroundBody2D()->GetFixtureList(), box->GetFixtures()[0]);
    go->RemoveComponentAtIndex(go->GetComponentIndex(box));
    DeleteObject(box);
    EXPECT_EQ(GetGroundBody2D()->GetFixtureList(), nullptr);

    auto* circle = AddCollider<CircleCollider2D>(*go);
    ASSERT_EQ(circle->GetFixtures().size(), 1u);
    DestroyPhysics2DManager();
    EXPECT_TRUE(circle->GetFixtures().empty());
    CreatePhysics2DManager();
    circle->SetEnabled(false);
    circle->SetEnabled(true);
    EXPECT_EQ(circle->GetFixtures().size(), 1u);
}
}

namespace
{
TEST_F(Physics2DTest, NotificationSwitchClearsAndRestoresEveryColliderClassBit)
{
    const int message = kTransformChanged.messageID;
    Physics2DManager& manager = *GetPhysics2DManager();
    manager.SetColliderTransformNotifications(false);
    for (int id : manager.GetColliderClassIDs())
        EXPECT_FALSE(GetNativeMessageTable().HasMessageCallback(id, message)) << id;
    manager.SetColliderTransformNotifications(true);
    for (int id : manager.GetColliderClassIDs())
        EXPECT_TRUE(GetNativeMessageTable().HasMessageCallback(id, message)) << id;
}
}
