// The particle renderer as an engine class, without drawing: stored fields and their checks, cached meshes,
// its boxes (world box rotated and moved without scale, descendants' bounds combined), scene membership, and
// the object bounds queries over renderers and mesh filters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Particles/ObjectBounds.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Particles/GLES/ParticleSceneObjects.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GameObjectTestSupport.h"

namespace
{
class ParticleRendererClassTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        RendererScene::Destroy();
        RendererScene::Create();
    }
    void TearDown() override
    {
        RendererScene::Destroy();
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }

    Mesh* MakeMesh(int submeshes, int topology)
    {
        Mesh* mesh = MakeResetObject<Mesh>();
        mesh->SetVertices(std::vector<Vector3f>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
        mesh->SetSubMeshCount(uint32_t(submeshes));
        for (int s = 0; s < submeshes; ++s)
            EXPECT_TRUE(mesh->SetIndices(uint32_t(s),
                                         topology == kMeshTopologyTriangleStrip ? std::vector<uint16_t>{0, 1, 2, 3, 4}
                                                                                : std::vector<uint16_t>{0, 1, 2},
                                         topology));
        return mesh;
    }
};

void ExpectVector(const Vector3f& got, const Vector3f& want, float tolerance = 1e-5f)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}
} // namespace

TEST_F(ParticleRendererClassTest, StoredFieldsFollowTheRendererInTheirOrderAndAreChecked)
{
    auto* renderer = MakeResetObject<ParticleSystemRenderer>();
    TypeTree root;
    GenerateTypeTree(*renderer, root);
    EXPECT_EQ(root.m_Type, "ParticleSystemRenderer");
    std::vector<std::string> last;
    for (const TypeTree& child : root.m_Children)
        last.push_back(child.m_Type + " " + child.m_Name);
    ASSERT_GE(last.size(), 12u);
    last.erase(last.begin(), last.end() - 12);
    EXPECT_EQ(last, (std::vector<std::string>{"int m_RenderMode", "float m_MaxParticleSize",
                                              "float m_CameraVelocityScale", "float m_VelocityScale",
                                              "float m_LengthScale", "float m_SortingFudge", "float m_NormalDirection",
                                              "int m_SortMode", "PPtr<Mesh> m_Mesh", "PPtr<Mesh> m_Mesh1",
                                              "PPtr<Mesh> m_Mesh2", "PPtr<Mesh> m_Mesh3"}));
    EXPECT_EQ(renderer->m_LengthScale, 2.0f);
    EXPECT_EQ(renderer->m_MaxParticleSize, 0.5f);
    EXPECT_EQ(renderer->GetRendererType(), kRendererParticleSystem);
    renderer->m_MaxParticleSize = std::nanf("");
    renderer->m_NormalDirection = 3.0f;
    renderer->CheckConsistency();
    EXPECT_EQ(renderer->m_MaxParticleSize, 0.0f);
    EXPECT_EQ(renderer->m_NormalDirection, 1.0f);
    renderer->m_SortingFudge = 4.5f;
    EXPECT_EQ(renderer->GetSortingFudge(), 4.5f);
}

TEST_F(ParticleRendererClassTest, OnlySingleSubmeshMeshesAreCachedPackedToTheFront)
{
    auto* renderer = MakeResetObject<ParticleSystemRenderer>();
    Mesh* twoSubmeshes = MakeMesh(2, kMeshTopologyTriangles);
    Mesh* strip = MakeMesh(1, kMeshTopologyTriangleStrip);
    Mesh* list = MakeMesh(1, kMeshTopologyTriangles);
    renderer->m_Mesh = PPtr<Mesh>(twoSubmeshes);
    renderer->m_Mesh2 = PPtr<Mesh>(strip);
    renderer->m_Mesh3 = PPtr<Mesh>(list);
    renderer->UpdateCachedMeshes();
    EXPECT_EQ(renderer->GetCachedMesh(0), strip);
    EXPECT_EQ(renderer->GetCachedMesh(1), list);
    EXPECT_EQ(renderer->GetCachedMesh(2), nullptr);
    // The strip 0 1 2 3 4 is three triangles, each as three list indices.
    EXPECT_EQ(renderer->GetCachedMeshIndices(0).size(), 9u);
    EXPECT_EQ(renderer->GetCachedMeshIndices(1).size(), 3u);
    // A deleted mesh is forgotten.
    DestroyObjectImmediate(strip, true);
    EXPECT_EQ(renderer->GetCachedMesh(0), nullptr);
    EXPECT_EQ(renderer->GetCachedMesh(1), list);
}

TEST_F(ParticleRendererClassTest, WorldBoxIsTheLocalBoxTurnedAndMovedWithoutScale)
{
    GameObject* go = MakeSceneGameObject(Vector3f(1, 2, 3));
    Transform& transform = go->GetTransform();
    transform.SetLocalScale(Vector3f(2, 2, 2));
    transform.SetRotation(Quaternionf(0, 0, std::sin(0.7853982f), std::cos(0.7853982f))); // 90 degrees about z
    auto* renderer = AddSceneComponent<ParticleSystemRenderer>(go);
    renderer->SetLocalAABB(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)));
    renderer->TransformChanged();
    const AABB& world = renderer->GetWorldAABB();
    ExpectVector(world.GetCenter(), Vector3f(1, 3, 3));
    ExpectVector(world.GetExtent(), Vector3f(2, 1, 3));
}

TEST_F(ParticleRendererClassTest, BoundsCombineTheSystemAndItsRendererlessChildrenInTheRenderersFrame)
{
    // A world-space root at (10, 0, 0) with bounds [9, 11] x [-1, 1] x [0, 2] in world space: in its own frame
    // [-1, 1] x [-1, 1] x [0, 2]. A local-space child without a renderer adds its box as it stands; a child with
    // its own renderer is left out.
    GameObject* root = MakeSceneGameObject(Vector3f(10, 0, 0));
    auto* system = AddSceneComponent<ParticleSystem>(root);
    system->GetSettings().moveWithTransform = false;
    auto* renderer = AddSceneComponent<ParticleSystemRenderer>(root);
    system->GetState().boundsMin = Vector3f(9, -1, 0);
    system->GetState().boundsMax = Vector3f(11, 1, 2);
    GameObject* child = MakeSceneGameObject(Vector3f(10, 5, 0), &root->GetTransform());
    auto* childSystem = AddSceneComponent<ParticleSystem>(child);
    childSystem->GetState().boundsMin = Vector3f(0, 4, -3);
    childSystem->GetState().boundsMax = Vector3f(0.5f, 6, -2);
    GameObject* drawnApart = MakeSceneGameObject(Vector3f(0, 0, 0), &root->GetTransform());
    auto* apart = AddSceneComponent<ParticleSystem>(drawnApart);
    AddSceneComponent<ParticleSystemRenderer>(drawnApart);
    apart->GetState().boundsMin = Vector3f(-100, -100, -100);
    apart->GetState().boundsMax = Vector3f(100, 100, 100);
    MinMaxAABB box;
    ParticleSystemRenderer::CombineBounds(*system, box, true);
    ExpectVector(box.m_Min, Vector3f(-1, -1, -3));
    ExpectVector(box.m_Max, Vector3f(1, 6, 2));
    system->FinishUpdate();
    ExpectVector(renderer->GetLocalAABB().GetCenter(), Vector3f(0, 2.5f, -0.5f));
    EXPECT_TRUE(renderer->IsInUpdateList());
}

TEST_F(ParticleRendererClassTest, ARendererJoinsTheSceneOnlyWithAParticleSystem)
{
    GameObject* lone = MakeSceneGameObject(Vector3f(0, 0, 0));
    auto* orphan = AddSceneComponent<ParticleSystemRenderer>(lone);
    EXPECT_FALSE(orphan->GetHasContent());
    orphan->UpdateSceneMembership();
    EXPECT_FALSE(orphan->GetHasContent());
    EXPECT_EQ(orphan->GetSceneHandle(), kInvalidSceneHandle);

    GameObject* go = MakeSceneGameObject(Vector3f(0, 0, 0));
    AddSceneComponent<ParticleSystem>(go);
    auto* renderer = AddSceneComponent<ParticleSystemRenderer>(go);
    renderer->UpdateSceneMembership();
    EXPECT_TRUE(renderer->GetHasContent());
    EXPECT_NE(renderer->GetSceneHandle(), kInvalidSceneHandle);
}

TEST_F(ParticleRendererClassTest, BoundsQueriesLookAtTheRendererThenTheMeshFilterThenTheSprite)
{
    // A mesh filter only: its mesh's box, in local space as it is and in world space through the transform.
    GameObject* go = MakeSceneGameObject(Vector3f(5, 0, 0));
    go->GetTransform().SetLocalScale(Vector3f(2, 1, 1));
    Mesh* mesh = MakeMesh(1, kMeshTopologyTriangles); // vertices span [0, 2] x [0, 1] x 0
    AddSceneComponent<MeshFilter>(go)->SetSharedMesh(PPtr<Mesh>(mesh));
    AABB local;
    ASSERT_TRUE(GetRendererBoundsInLocalSpace(*go, local));
    ExpectVector(local.GetCenter(), Vector3f(1, 0.5f, 0));
    ExpectVector(local.GetExtent(), Vector3f(1, 0.5f, 0));
    const AABB world = CalculateWorldBoundsOfObject(*go);
    ExpectVector(world.GetCenter(), Vector3f(7, 0.5f, 0));
    ExpectVector(world.GetExtent(), Vector3f(2, 0.5f, 0));

    // A particle renderer without a system is not renderable: the mesh filter still answers.
    auto* renderer = AddSceneComponent<ParticleSystemRenderer>(go);
    ASSERT_TRUE(GetRendererBoundsInLocalSpace(*go, local));
    ExpectVector(local.GetCenter(), Vector3f(1, 0.5f, 0));
    // Renderable (and disabled, which does not matter): the renderer's box, brought back into local space.
    renderer->SetHasContent(true);
    renderer->SetEnabled(false);
    renderer->SetLocalAABB(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    ASSERT_TRUE(GetRendererBoundsInLocalSpace(*go, local));
    // Its world matrix is the transform's local-to-world matrix, so the local box comes back as it is; the
    // world box is that box moved, without the scale.
    ExpectVector(local.GetCenter(), Vector3f(0, 1, 0));
    ExpectVector(local.GetExtent(), Vector3f(1, 1, 1));
    ExpectVector(CalculateWorldBoundsOfObject(*go).GetExtent(), Vector3f(1, 1, 1));
    ExpectVector(CalculateWorldBoundsOfObject(*go).GetCenter(), Vector3f(5, 1, 0));

    GameObject* empty = MakeSceneGameObject(Vector3f(1, 1, 1));
    EXPECT_FALSE(GetRendererBoundsInLocalSpace(*empty, local));
    ExpectVector(local.GetExtent(), Vector3f(0, 0, 0));
    ExpectVector(CalculateWorldBoundsOfObject(*empty).GetCenter(), Vector3f(0, 0, 0));

    // A sprite renderer that is not renderable: the local query has nothing, the world query takes its
    // sprite's box (a 64 x 32 pixel rectangle at 100 pixels per unit about its centre, 0.1 deep each way),
    // moved to the GameObject.
    auto* sprite = static_cast<Sprite*>(
        CreateObjectOfClass(Sprite::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    sprite->m_Rect = Rectf(0, 0, 64, 32);
    GameObject* shown = MakeSceneGameObject(Vector3f(3, -2, 1));
    auto* sprites = AddSceneComponent<SpriteRenderer>(shown);
    sprites->SetSprite(PPtr<Sprite>(sprite));
    sprites->SetHasContent(false);
    EXPECT_FALSE(GetRendererBoundsInLocalSpace(*shown, local));
    const AABB spriteBox = CalculateWorldBoundsOfObject(*shown);
    ExpectVector(spriteBox.GetCenter(), Vector3f(3, -2, 1));
    ExpectVector(spriteBox.GetExtent(), Vector3f(0.32f, 0.16f, 0.1f));
    sprites->SetSprite(PPtr<Sprite>());
    DeleteObject(sprite);
}
