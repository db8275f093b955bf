// The terrain collider: a ball dropped on a terrain rolls down into its valley, rays meet the heights worked
// out by hand, tree capsules sized from their prefab's capsule, the collider's notices and settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Time/TimeManager.h"
#include "TerrainTestWorld.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/LogCapture.h"

namespace terrain_test
{
namespace
{
// 17 x 17 samples one metre apart; heights of a thousandth of a metre per sample unit (scale.y 32.766).
const Vector3f kScale(1.0f, 32.766f, 1.0f);

class TerrainColliderTest : public TerrainWorld
{
protected:
    void SetUp() override
    {
        // The terrain world with the message tables and every class's start-up (the physics among them), so
        // that colliders hear of Transform and terrain changes.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.npot = 2;
        gGraphicsCaps.maxTextureSize = 4096;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        InstallTerrainManager();
        ASSERT_NE(GetPhysicsSDK(), nullptr);
        m_Time = Create<TimeManager>();
        m_Time->SetFixedDeltaTime(0.02f);
        SetManagerInTable(kTimeManager, m_Time);
        m_Physics = Create<PhysicsManager>();
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
    }
    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectImmediate(*it, true);
        m_Objects.clear();
        SetManagerInTable(kPhysicsManager, nullptr);
        DestroyObjectImmediate(m_Physics, true);
        PhysicsManager::ResetSceneAfterLevelLoad();
        SetManagerInTable(kTimeManager, nullptr);
        DestroyObjectImmediate(m_Time, true);
        TerrainWorld::TearDown();
    }

    GameObject* ActiveObject(const Vector3f& position)
    {
        auto* gameObject = Create<GameObject>();
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        gameObject->Activate();
        gameObject->AddComponentInternal(Create<Transform>());
        gameObject->GetTransform().SetPosition(position);
        m_Objects.push_back(gameObject);
        return gameObject;
    }

    TerrainCollider* AddTerrainCollider(GameObject* gameObject, TerrainData* data, bool trees = true)
    {
        auto* collider = Create<TerrainCollider>();
        collider->SetCreateTreeColliders(trees);
        collider->AssignTerrainData(data->GetInstanceID());
        gameObject->AddComponentInternal(collider);
        data->AddUser(gameObject);
        return collider;
    }

    // A valley along z: each side slopes 1 in 2 down to the sample row x = 8.
    TerrainData* Valley()
    {
        return MakeTerrain(0, kScale, [](int x, int) { return static_cast<int16_t>(500 * std::abs(x - 8)); });
    }

    GameObject* Ball(const Vector3f& position, float radius)
    {
        GameObject* ball = ActiveObject(position);
        auto* sphere = Create<SphereCollider>();
        sphere->SetRadius(radius);
        ball->AddComponentInternal(sphere);
        auto* body = Create<Rigidbody>();
        body->SetDrag(0.6f);
        body->SetAngularDrag(0.6f);
        ball->AddComponentInternal(body);
        return ball;
    }

    void FixedSteps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Physics->FixedUpdate();
    }

    TimeManager* m_Time = nullptr;
    PhysicsManager* m_Physics = nullptr;
    std::vector<GameObject*> m_Objects;
};

TEST_F(TerrainColliderTest, ABallDroppedOnTheSlopeRollsDownIntoTheValley)
{
    TerrainData* data = Valley();
    GameObject* terrain = ActiveObject(Vector3f(-8, 0, -8));
    TerrainCollider* collider = AddTerrainCollider(terrain, data);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(collider->GetShape()->getType(), NX_SHAPE_HEIGHTFIELD);
    EXPECT_FLOAT_EQ(collider->GetInverseTerrainSize().x, 1.0f / 16);
    EXPECT_FLOAT_EQ(collider->GetInverseTerrainSize().y, 1.0f / 32.766f);
    // Dropped over the slope at x = -5 (terrain row 3, ground 2.5 high), it comes to rest in the fold at
    // x = 0, touching both sides: its centre 0.5 / cos(atan 0.5) = 0.559 above the fold.
    GameObject* ball = Ball(Vector3f(-5, 4, 0), 0.5f);
    FixedSteps(25);
    const float early = ball->GetTransform().GetPosition().x;
    FixedSteps(1000);
    const Vector3f rest = ball->GetTransform().GetPosition();
    EXPECT_GT(early, -5.0f - 1e-3f);
    EXPECT_NEAR(rest.x, 0.0f, 0.05f);
    EXPECT_NEAR(rest.y, 0.5f * std::sqrt(1.25f), 0.03f);
    EXPECT_NEAR(rest.z, 0.0f, 0.05f);
}

TEST_F(TerrainColliderTest, RaysMeetTheHeightsOfTheTerrainWhereItStands)
{
    // Heights 500 |x - 8| + 250 z units: 0.5 |x - 8| + 0.25 z metres; the terrain stands at (10, 2, -3).
    TerrainData* data = MakeTerrain(0, kScale, [](int x, int z) { return static_cast<int16_t>(500 * std::abs(x - 8) + 250 * z); });
    GameObject* terrain = ActiveObject(Vector3f(10, 2, -3));
    TerrainCollider* collider = AddTerrainCollider(terrain, data);
    ASSERT_NE(collider->GetShape(), nullptr);
    struct Case
    {
        float x, z; // on the terrain
        float height;
    } cases[] = {
        {4.5f, 0.25f, 0.5f * 3.5f + 0.25f * 0.25f},
        {12.0f, 7.5f, 0.5f * 4.0f + 0.25f * 7.5f},
        {0.0f, 16.0f, 0.5f * 8.0f + 0.25f * 16.0f},
    };
    for (const Case& c : cases)
    {
        NxRay ray;
        ray.orig = NxVec3{10 + c.x, 50, -3 + c.z};
        ray.dir = NxVec3{0, -1, 0};
        NxRaycastHit hit;
        NxShape* shape = GetMainScene()->raycastClosestShape(ray, NX_ALL_SHAPES, hit);
        ASSERT_EQ(shape, collider->GetShape()) << c.x << ", " << c.z;
        EXPECT_EQ(shape->userData, collider);
        EXPECT_NEAR(hit.worldImpact.y, 2 + c.height, 2e-3f) << c.x << ", " << c.z;
    }
    // Turning the game object leaves the field as it was; moving it carries the field along.
    terrain->GetTransform().SetRotation(Quaternionf(0, 0.7071068f, 0, 0.7071068f));
    terrain->GetTransform().SetPosition(Vector3f(10, 5, -3));
    NxRay ray;
    ray.orig = NxVec3{14.5f, 50, -2.75f};
    ray.dir = NxVec3{0, -1, 0};
    NxRaycastHit hit;
    ASSERT_NE(GetMainScene()->raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr);
    EXPECT_NEAR(hit.worldImpact.y, 5 + cases[0].height, 2e-3f);
    // Outside the terrain nothing is met.
    ray.orig = NxVec3{9.5f, 50, 0};
    EXPECT_EQ(GetMainScene()->raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr);
}

TEST_F(TerrainColliderTest, TreesGetCapsulesSizedFromTheirPrefabs)
{
    TerrainData* data = MakeTerrain(0, kScale, [](int, int) { return static_cast<int16_t>(1000); });
    // Prefab capsule radius 0.5, height 4, centre (0, 2, 0); a second prefab has none.
    GameObject* prefab = ActiveObject(Vector3f(0, 0, 0));
    prefab->SetLayer(3);
    auto* capsule = Create<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4);
    capsule->SetCenter(Vector3f(0, 2, 0));
    prefab->AddComponentInternal(capsule);
    prefab->Deactivate(kNormalDeactivate);
    GameObject* bare = ActiveObject(Vector3f(0, 0, 0));
    TreeStore& trees = data->GetTreeDatabase();
    trees.GetTreePrototypes().resize(2);
    trees.GetTreePrototypes()[0].prefab.instanceID = prefab->GetInstanceID();
    trees.GetTreePrototypes()[1].prefab.instanceID = bare->GetInstanceID();
    const auto tree = [](float x, float z, float width, float height, int prototype)
    {
        TreeInstance t;
        t.position = {x, 1.0f / 32.766f, z};
        t.widthScale = width;
        t.heightScale = height;
        t.index = prototype;
        return t;
    };
    // A capsule shorter than its diameter (radius 1, height 1) keeps 1e-5 of height; a negative width is
    // its size.
    trees.GetTreeInstances() = {tree(0.25f, 0.5f, 2, 1.5f, 0), tree(0.5f, 0.5f, 1, 1, 1), tree(0.75f, 0.25f, -2, 0.25f, 0)};

    GameObject* terrain = ActiveObject(Vector3f(-8, 1, -8));
    TerrainCollider* collider = AddTerrainCollider(terrain, data);
    ASSERT_EQ(collider->GetTreeShapes().size(), 2u);
    const NxShape& first = *collider->GetTreeShapes()[0];
    ASSERT_EQ(first.getType(), NX_SHAPE_CAPSULE);
    const auto& a = static_cast<const NxCapsuleShapeDesc&>(first.desc());
    EXPECT_FLOAT_EQ(a.radius, 1.0f);
    EXPECT_FLOAT_EQ(a.height, 4.0f);
    EXPECT_EQ(first.getGroup(), 3);
    EXPECT_EQ(first.userData, collider);
    // Base at (-8 + 4, 1 + 1, -8 + 8); the centre 2 x 1.5 above it.
    const NxVec3 p = first.getGlobalPose().t;
    EXPECT_NEAR(p.x, -4.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    const auto& b = static_cast<const NxCapsuleShapeDesc&>(collider->GetTreeShapes()[1]->desc());
    EXPECT_FLOAT_EQ(b.radius, 1.0f);
    EXPECT_FLOAT_EQ(b.height, 1e-5f);
    EXPECT_NEAR(collider->GetTreeShapes()[1]->getGlobalPose().t.y, 2.0f + 0.5f, 1e-4f);

    // A ball rolling at a tree is stopped by it.
    NxRay ray;
    ray.orig = NxVec3{-10, 3, 0};
    ray.dir = NxVec3{1, 0, 0};
    NxRaycastHit hit;
    ASSERT_EQ(GetMainScene()->raycastClosestShape(ray, NX_ALL_SHAPES, hit), &first);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    // Releasing takes every tree actor; without tree colliders none are made.
    const NxU32 actors = GetMainScene()->getNbActors();
    collider->SetCreateTreeColliders(false);
    collider->Create(nullptr);
    EXPECT_TRUE(collider->GetTreeShapes().empty());
    EXPECT_EQ(GetMainScene()->getNbActors(), actors - 2);
}

TEST_F(TerrainColliderTest, TheDataAboutToGoTakesTheShapesAndTheSameDataChangesNothing)
{
    TerrainData* data = Valley();
    TerrainData* other = Valley();
    GameObject* terrain = ActiveObject(Vector3f(0, 0, 0));
    TerrainCollider* collider = AddTerrainCollider(terrain, data);
    NxShape* shape = collider->GetShape();
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(data->GetHeightmap().GetColliders().size(), 1u);
    collider->AssignTerrainData(data->GetInstanceID());
    EXPECT_EQ(collider->GetShape(), shape);
    // Only exactly 256 releases.
    data->NotifyUsers(kTerrainChangedWillBeDestroyed | kTerrainChangedHeightmap);
    EXPECT_NE(collider->GetShape(), nullptr);
    data->NotifyUsers(kTerrainChangedWillBeDestroyed);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_TRUE(data->GetHeightmap().GetColliders().empty());
    // Another terrain data makes the shape on it; none leaves the collider without one.
    collider->AssignTerrainData(other->GetInstanceID());
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(other->GetHeightmap().GetColliders().size(), 1u);
    collider->AssignTerrainData(0);
    EXPECT_EQ(collider->GetShape(), nullptr);
    EXPECT_TRUE(other->GetHeightmap().GetColliders().empty());
    // A load of the data rebuilds the shapes of its linked colliders on the reloaded field.
    collider->AssignTerrainData(other->GetInstanceID());
    NxShape* before = collider->GetShape();
    other->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(collider->GetShape(), nullptr);
    EXPECT_EQ(other->GetHeightmap().GetColliders().size(), 1u);
    (void)before;
    // Destroying the data with the collider still standing on it leaves no shape behind.
    DestroyObjectImmediate(other, true);
    EXPECT_EQ(collider->GetShape(), nullptr);
}

TEST_F(TerrainColliderTest, TheFieldTakesTheHeightmapsPhysicMaterial)
{
    auto* material = Create<PhysicMaterial>();
    material->AwakeAfterLoad(0);
    TerrainData* data = MakeTerrain(0, kScale, [](int, int) { return static_cast<int16_t>(0); }, false);
    data->GetHeightmap().SetDefaultPhysicMaterial(material->GetInstanceID());
    data->AwakeAfterLoad(kDefaultAwakeFromLoad);
    GameObject* terrain = ActiveObject(Vector3f(0, 0, 0));
    TerrainCollider* collider = AddTerrainCollider(terrain, data);
    ASSERT_NE(collider->GetShape(), nullptr);
    ASSERT_GT(material->GetMaterialIndex(), 0);
    EXPECT_EQ(collider->GetShape()->getMaterial(), material->GetMaterialIndex());
    EXPECT_EQ(data->GetHeightmap().HeightFieldMaterialIndex(), material->GetMaterialIndex());
    DestroyObjectImmediate(material, true);
    EXPECT_EQ(data->GetHeightmap().HeightFieldMaterialIndex(), 0);
}
} // namespace
} // namespace terrain_test
