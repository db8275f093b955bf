// Cloth components at a fixed 0.02 s: the shared generator's first values (worked out by hand from the
// xorshift rule), the setters' messages and replacements, seams and the drawn buffers, the normals message,
// a sheet hung from two colliders hanging symmetrically in world space, re-creation by the tear factor and
// not by an unchanged density, tearing's vertices taking their parents' texture coordinates with pressure
// off for good, pausing through enable and the pause count, and the acceleration handed on each step.
#include <cmath>
#include <cstring>

#include "PhysicsFixtures.h"
#include "Platform/Physics/NxPhysics.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Physics/Cloth.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
class ClothTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        ResetClothRandom();
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        for (Mesh* mesh : meshes)
            DestroyObjectImmediate(mesh, true);
        meshes.clear();
    }

    // An n x n grid in the XZ plane, side wide and centred on the origin, normals up, texture coordinates
    // from the grid position; the diagonals mirror about x = 0.
    Mesh* Grid(int n, float side, bool normals = true)
    {
        auto* mesh = static_cast<Mesh*>(CreateResetObject(Mesh::kClassID));
        meshes.push_back(mesh);
        std::vector<Vector3f> points, up;
        std::vector<Vector2f> uv;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                points.emplace_back(-side / 2 + side * float(i) / float(n - 1), 0, -side / 2 + side * float(j) / float(n - 1));
                up.emplace_back(0, 1, 0);
                uv.emplace_back(float(i) / float(n - 1), float(j) / float(n - 1));
            }
        std::vector<uint16_t> indices;
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i)
            {
                const uint16_t a = uint16_t(j * n + i), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
                if (2 * i < n - 1)
                    indices.insert(indices.end(), {a, c, b, b, c, d});
                else
                    indices.insert(indices.end(), {a, c, d, a, d, b});
            }
        mesh->SetVertices(points);
        if (normals)
            mesh->SetNormals(up.data(), uint32_t(up.size()));
        mesh->SetUv(0, uv.data(), uint32_t(uv.size()));
        mesh->SetIndices(0, indices, kPrimitiveTriangles);
        return mesh;
    }

    InteractiveCloth* AddCloth(GameObject* gameObject, Mesh* mesh, void (*prepare)(InteractiveCloth&) = nullptr)
    {
        return AddComponent<InteractiveCloth>(gameObject,
                                              [&](InteractiveCloth& cloth)
                                              {
                                                  cloth.m_Mesh = PPtr<Mesh>(mesh);
                                                  if (prepare != nullptr)
                                                      prepare(cloth);
                                              });
    }
    static void Awake(Cloth& cloth) { cloth.AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad); }
    void Step(Cloth& cloth, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            cloth.FixedUpdate();
            FixedSteps(1);
        }
    }

    std::vector<Mesh*> meshes;
};

TEST_F(ClothTest, SharedGeneratorGivesTheXorshiftSequenceFromItsSeed)
{
    // x = 1, y = 1812433254, z = 3416233847, w = 2208260590 (each the previous x 1812433253 + 1 mod 2^32).
    EXPECT_EQ(ClothRandomStep(), 3690984874u);
    EXPECT_EQ(ClothRandomStep(), 2346916618u);
    ResetClothRandom();
    EXPECT_NEAR(ClothRandomFloat(), 0.99968469f, 1e-7f); // (3690984874 & 0x7FFFFF) / 8388607
    EXPECT_NEAR(ClothRandomFloat(), 0.77426276f, 1e-7f);
}

TEST_F(ClothTest, SettersLogInvalidValuesAndStoreTheNearestBound)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("NxScene::createCloth: the cloth descriptor is invalid");
    GameObject* holder = MakeObject("Cloth", Vector3f(0, 0, 0));
    InteractiveCloth* cloth = AddCloth(holder, Grid(3, 1));
    struct Case
    {
        const char* what;
        void (*set)(InteractiveCloth&);
        float (*get)(InteractiveCloth&);
        float expected;
        const char* message;
    };
    const Case cases[] = {
        {"bending -1", [](InteractiveCloth& c) { c.SetBendingStiffness(-1); }, [](InteractiveCloth& c) { return c.m_BendingStiffness; }, 0, "value must be greater than or equal to 0"},
        {"bending 2", [](InteractiveCloth& c) { c.SetBendingStiffness(2); }, [](InteractiveCloth& c) { return c.m_BendingStiffness; }, 1, "value must be smaller than or equal to 1"},
        {"stretching 0", [](InteractiveCloth& c) { c.SetStretchingStiffness(0); }, [](InteractiveCloth& c) { return c.m_StretchingStiffness; }, 0, "value must be greater than 0"},
        {"thickness -1", [](InteractiveCloth& c) { c.SetThickness(-1); }, [](InteractiveCloth& c) { return c.m_Thickness; }, 0, "value must be greater than 0"},
        {"damping 3", [](InteractiveCloth& c) { c.SetDamping(3); }, [](InteractiveCloth& c) { return c.m_Damping; }, 1, "value must be smaller than or equal to 1"},
        {"friction -0.5", [](InteractiveCloth& c) { c.SetFriction(-0.5f); }, [](InteractiveCloth& c) { return c.m_Friction; }, 0, "value must be greater than or equal to 0"},
        {"density 0", [](InteractiveCloth& c) { c.SetDensity(0); }, [](InteractiveCloth& c) { return c.m_Density; }, 0, "value must be greater than 0"},
        {"pressure -2", [](InteractiveCloth& c) { c.SetPressure(-2); }, [](InteractiveCloth& c) { return c.m_Pressure; }, 0, "value must be greater than or equal to 0"},
        {"tear factor -1", [](InteractiveCloth& c) { c.SetTearFactor(-1); }, [](InteractiveCloth& c) { return c.m_TearFactor; }, 0, "value must be greater than or equal to 0"},
        {"attachment response 1.5", [](InteractiveCloth& c) { c.SetAttachmentResponse(1.5f); }, [](InteractiveCloth& c) { return c.m_AttachmentResponse; }, 1, "value must be smaller than or equal to 1"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        c.set(*cloth);
        EXPECT_EQ(c.get(*cloth), c.expected) << c.what;
        EXPECT_EQ(log.Count(c.message), 1) << c.what;
    }
    LogCapture log;
    cloth->SetThickness(0.3f);
    EXPECT_EQ(log.Text(), "");
    EXPECT_TRUE(cloth->GetNeedsWakeUp());
}

TEST_F(ClothTest, RepeatedPositionsWithOtherTextureCoordinatesGetTheirOwnRenderVertices)
{
    // A square of two triangles; its last two vertices repeat corners 0 and 2 for the second triangle.
    auto* mesh = static_cast<Mesh*>(CreateResetObject(Mesh::kClassID));
    meshes.push_back(mesh);
    const std::vector<Vector3f> points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}};
    std::vector<Vector3f> up(6, Vector3f(0, 1, 0));
    mesh->SetVertices(points);
    mesh->SetNormals(up.data(), 6);
    mesh->SetIndices(0, {0, 1, 2, 4, 5, 3}, kPrimitiveTriangles);
    for (bool seam : {true, false})
    {
        const std::vector<Vector2f> uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {seam ? 0.5f : 0.0f, 0}, {1, 1}};
        mesh->SetUv(0, uv.data(), 6);
        GameObject* holder = MakeObject(seam ? "Seam" : "Plain", Vector3f(0, 0, 0));
        InteractiveCloth* cloth = AddCloth(holder, mesh);
        Awake(*cloth);
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        EXPECT_EQ(cloth->m_NumSimVertices, 4u);
        if (seam)
        {
            EXPECT_EQ(cloth->m_DrawnPositions, &cloth->m_RenderPositions);
            EXPECT_EQ(cloth->m_NumRenderVertices, 6u);
            EXPECT_EQ(cloth->m_RenderToSimMap, (std::vector<uint16_t>{0, 1, 2, 3, 0, 2}));
        }
        else
        {
            EXPECT_EQ(cloth->m_DrawnPositions, &cloth->m_SimPositions);
            EXPECT_EQ(cloth->m_NumRenderVertices, 4u);
            EXPECT_TRUE(cloth->m_RenderToSimMap.empty());
        }
    }
}

TEST_F(ClothTest, AMeshWithoutNormalsLogsOncePerCreationAndStillSimulates)
{
    GameObject* holder = MakeObject("Cloth", Vector3f(0, 2, 0));
    Mesh* mesh = Grid(3, 1, false);
    LogCapture log;
    InteractiveCloth* cloth = AddCloth(holder, mesh); // joining an active object creates the cloth
    Awake(*cloth);
    EXPECT_EQ(log.Count("Cloth simulation requires normals!"), 1);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    Step(*cloth, 5);
    EXPECT_LT(cloth->m_SimPositions[4].y, 2.0f);
}

TEST_F(ClothTest, SheetHungFromTwoCollidersHangsSymmetricallyInWorldSpace)
{
    const int n = 9;
    GameObject* left = MakeObject("Left", Vector3f(-0.5f, 3, 2.5f));
    BoxCollider* leftBox = AddBox(left, Vector3f(0.06f, 0.06f, 0.06f));
    GameObject* right = MakeObject("Right", Vector3f(0.5f, 3, 2.5f));
    BoxCollider* rightBox = AddBox(right, Vector3f(0.06f, 0.06f, 0.06f));
    // The sheet's object stands at (0, 3, 3): its row z = -0.5 runs through both boxes.
    GameObject* holder = MakeObject("Sheet", Vector3f(0, 3, 3));
    InteractiveCloth* cloth = AddComponent<InteractiveCloth>(holder,
                                                             [&](InteractiveCloth& c)
                                                             {
                                                                 c.m_Mesh = PPtr<Mesh>(Grid(n, 1));
                                                                 c.m_Thickness = 0.02f;
                                                                 c.m_Damping = 0.05f;
                                                                 c.m_AttachedColliders = {{PPtr<Collider>(leftBox), false, false},
                                                                                          {PPtr<Collider>(rightBox), false, false}};
                                                             });
    Awake(*cloth);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetKitCloth()->getNbAttachedParticles(), 2u);
    EXPECT_NEAR(cloth->m_SimPositions[0].z, 2.5f, 1e-5f); // in world space from the start
    Step(*cloth, 300);
    const std::vector<Vector3f>& p = cloth->m_SimPositions;
    EXPECT_NEAR(p[0].x, -0.5f, 1e-5f);
    EXPECT_NEAR(p[0].y, 3.0f, 1e-5f);
    EXPECT_NEAR(p[n - 1].x, 0.5f, 1e-5f);
    EXPECT_LT(p[size_t(n * n - 1)].y, 2.5f);
    float worst = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            const Vector3f a = p[size_t(j * n + i)], b = p[size_t(j * n + n - 1 - i)];
            worst = std::max({worst, std::fabs(a.x + b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
        }
    EXPECT_LT(worst, 0.03f);
}

TEST_F(ClothTest, TheTearFactorRecreatesOnlyWhenTearingSwitches)
{
    GameObject* holder = MakeObject("Cloth", Vector3f(0, 2, 0));
    InteractiveCloth* cloth = AddCloth(holder, Grid(3, 1));
    Awake(*cloth);
    NxCloth* first = cloth->GetKitCloth();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getFlags() & kClothFlagTearable, 0u);
    cloth->SetDensity(1); // unchanged: the same cloth
    EXPECT_EQ(cloth->GetKitCloth(), first);
    cloth->SetTearFactor(2);
    NxCloth* tearable = cloth->GetKitCloth();
    ASSERT_NE(tearable, nullptr);
    EXPECT_NE(tearable->getFlags() & kClothFlagTearable, 0u);
    EXPECT_FLOAT_EQ(tearable->getTearFactor(), 3);
    EXPECT_EQ(cloth->m_ParentIndices.size(), cloth->m_SimPositions.size()); // room for torn vertices
    EXPECT_EQ(cloth->m_SimPositions.size(), 18u);
    cloth->SetTearFactor(4); // still tearable: only the factor changes
    EXPECT_EQ(cloth->GetKitCloth(), tearable);
    EXPECT_FLOAT_EQ(tearable->getTearFactor(), 5);
    cloth->SetTearFactor(0);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetKitCloth()->getFlags() & kClothFlagTearable, 0u);
    EXPECT_EQ(GetMainScene()->getNbCloths(), 1u);
    EXPECT_EQ(GetPhysicsSDK()->getNbClothMeshes(), 1u); // each re-creation released the old mesh
}

TEST_F(ClothTest, TornVerticesTakeTheirParentsTextureCoordinatesAndPressureStaysOff)
{
    const int n = 5;
    GameObject* bar = MakeObject("Bar", Vector3f(0, 3, -0.5f));
    BoxCollider* box = AddBox(bar, Vector3f(1.2f, 0.06f, 0.06f));
    GameObject* holder = MakeObject("Sheet", Vector3f(0, 3, 0));
    InteractiveCloth* cloth = AddComponent<InteractiveCloth>(holder,
                                                             [&](InteractiveCloth& c)
                                                             {
                                                                 c.m_Mesh = PPtr<Mesh>(Grid(n, 1));
                                                                 c.m_Thickness = 0.02f;
                                                                 c.m_TearFactor = 0.3f;
                                                                 c.m_Pressure = 1;
                                                                 c.m_ExternalAcceleration = Vector3f(0, -400, 0);
                                                                 c.m_AttachedColliders = {{PPtr<Collider>(box), false, false}};
                                                             });
    Awake(*cloth);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_NE(cloth->GetKitCloth()->getFlags() & kClothFlagPressure, 0u);
    for (int i = 0; i < 100 && cloth->m_KitNumVertices <= uint32_t(n * n); ++i)
        Step(*cloth, 1);
    ASSERT_GT(cloth->m_KitNumVertices, uint32_t(n * n));
    cloth->ProcessMeshForRenderer();
    EXPECT_TRUE(cloth->IsTorn());
    EXPECT_EQ(cloth->GetKitCloth()->getFlags() & kClothFlagPressure, 0u);
    EXPECT_EQ(cloth->m_NumSimVertices, cloth->m_KitNumVertices);
    EXPECT_EQ(cloth->m_NumRenderVertices, cloth->m_NumSimVertices);
    for (uint32_t v = uint32_t(n * n); v < cloth->m_NumSimVertices; ++v)
    {
        const uint16_t parent = cloth->m_ParentIndices[v];
        ASSERT_LT(parent, uint16_t(n * n));
        // The parent's grid coordinates, from its index.
        EXPECT_FLOAT_EQ(cloth->m_UV0[v].x, float(parent % n) / float(n - 1)) << v;
        EXPECT_FLOAT_EQ(cloth->m_UV0[v].y, float(parent / n) / float(n - 1)) << v;
    }
    cloth->SetPressure(2);
    EXPECT_EQ(cloth->GetKitCloth()->getFlags() & kClothFlagPressure, 0u);
}

TEST_F(ClothTest, DisablingPausesAndEnablingWakesWhatPausingPutToSleep)
{
    GameObject* holder = MakeObject("Cloth", Vector3f(0, 5, 0));
    InteractiveCloth* cloth = AddCloth(holder, Grid(3, 1));
    Awake(*cloth);
    NxCloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);
    cloth->SetEnabled(false);
    EXPECT_EQ(cloth->GetPauseCount(), 1);
    EXPECT_TRUE(kit->isSleeping());
    EXPECT_NE(kit->getFlags() & (kClothFlagStatic | kClothFlagDisableCollision), 0u);
    const float y = cloth->m_SimPositions[4].y;
    FixedSteps(5);
    EXPECT_EQ(cloth->m_SimPositions[4].y, y);
    cloth->SetEnabled(true);
    EXPECT_EQ(cloth->GetPauseCount(), 0);
    EXPECT_FALSE(kit->isSleeping());
    EXPECT_EQ(kit->getFlags() & (kClothFlagStatic | kClothFlagDisableCollision), 0u);
    // A cloth already asleep when paused is not woken on resume.
    kit->putToSleep();
    cloth->ChangePauseCount(true);
    cloth->ChangePauseCount(false);
    EXPECT_TRUE(kit->isSleeping());
}

TEST_F(ClothTest, WithoutRandomAccelerationTheExternalOneIsHandedOnExactly)
{
    GameObject* holder = MakeObject("Cloth", Vector3f(0, 5, 0));
    InteractiveCloth* cloth = AddCloth(holder, Grid(3, 1));
    Awake(*cloth);
    cloth->SetExternalAcceleration(Vector3f(1.5f, -2.25f, 3));
    cloth->FixedUpdate();
    const NxVec3 a = cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(a.x, 1.5f);
    EXPECT_EQ(a.y, -2.25f);
    EXPECT_EQ(a.z, 3.0f);
    // The generator moved on by three draws: the fourth value of the sequence comes next.
    ResetClothRandom();
    for (int i = 0; i < 3; ++i)
        ClothRandomStep();
    const uint32_t fourth = ClothRandomStep();
    ResetClothRandom();
    cloth->FixedUpdate();
    EXPECT_EQ(ClothRandomStep(), fourth);
    // A random amplitude of 2 in x with r = 0.99968469 (the first draw): 2 x (1 - r) - 2 x r.
    ResetClothRandom();
    cloth->SetExternalAcceleration(Vector3f(0, 0, 0));
    cloth->SetRandomAcceleration(Vector3f(2, 0, 0));
    cloth->FixedUpdate();
    EXPECT_NEAR(cloth->GetKitCloth()->getExternalAcceleration().x, 2 - 4 * 0.99968469f, 1e-5f);
}
} // namespace

#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Platform/Host/SystemInfo.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// The renderer on the recording device: what it uploads, what it leaves out, its bounds and the pause.
class ClothRendererTest : public ClothTest
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&device);
        RendererScene::Destroy();
        RendererScene::Create();
        ClothTest::SetUp();
        // No skinned cloth scene of an earlier test: each starts from an empty pool.
        ReleaseClothScenes();
    }
    void TearDown() override
    {
        ClothTest::TearDown();
        Renderer::ProcessUpdateList();
        RendererScene::Destroy();
        SetGfxDevice(nullptr);
    }
    static VertexChannelBindings Wanting(uint32_t mask)
    {
        VertexChannelBindings bindings;
        bindings.sourceMask = mask;
        return bindings;
    }
    RecordingGfxDevice device;

    // ---- for the SkinnedClothTest tests ----
    SkinnedCloth* MakeSleeve(int n, float maxDistance)
    {
        GameObject* holder = MakeObject("Sleeve", Vector3f(0, 0, 0));
        Mesh* mesh = Grid(n, 1);
        AddComponent<SkinnedMeshRenderer>(holder, [&](SkinnedMeshRenderer& r) { r.SetMesh(mesh); });
        auto* cloth = AddComponent<SkinnedCloth>(holder,
                                                 [&](SkinnedCloth& c)
                                                 {
                                                     c.m_Coefficients.assign(size_t(n * n), ClothConstrainCoefficients{});
                                                     for (ClothConstrainCoefficients& k : c.m_Coefficients)
                                                         k.maxDistance = maxDistance;
                                                 });
        skinned.assign(size_t(n * n) * 6, 0.0f);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
            {
                float* v = &skinned[size_t(j * n + i) * 6];
                v[0] = -0.5f + float(i) / float(n - 1);
                v[1] = 1;
                v[2] = -0.5f + float(j) / float(n - 1);
                v[4] = 1; // normal up
            }
        anchors = skinned;
        return cloth;
    }
    // One frame: late update, the skinned vertices handed over, the skinned-cloth pass.
    void Frame(SkinnedCloth& cloth)
    {
        cloth.LateUpdateWithTime(0.02f, 50.0f);
        skinned = anchors;
        cloth.SetUpSkinnedBuffers(skinned.data(), skinned.data() + 3, nullptr, 24);
        StepSkinnedCloths(0.02f, 0.02f);
    }
    float Farthest() const
    {
        float worst = 0;
        for (size_t v = 0; v < skinned.size(); v += 6)
        {
            const float dx = skinned[v] - anchors[v], dy = skinned[v + 1] - anchors[v + 1], dz = skinned[v + 2] - anchors[v + 2];
            worst = std::max(worst, std::sqrt(dx * dx + dy * dy + dz * dz));
        }
        return worst;
    }
    std::vector<float> skinned, anchors;

    // ---- for the SkinnedClothRendererTest tests ----
    SkinnedCloth* MakeBody(float maxDistance)
    {
        Mesh* mesh = Grid(3, 1);
        Matrix4x4f bindPose;
        bindPose.SetIdentity();
        mesh->SetBindposes(&bindPose, 1);
        std::vector<BoneInfluence> skin(9);
        for (BoneInfluence& influence : skin)
            influence.weight[0] = 1, influence.boneIndex[0] = 0;
        EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), uint32_t(skin.size())));
        GameObject* body = MakeObject("Body", Vector3f(0, 2, 0));
        const float h = std::sqrt(0.5f);
        body->GetTransform().SetRotation(Quaternionf(0, 0, h, h));
        Transform* bone = &MakeObject("Bone", Vector3f(1, 3, 0))->GetTransform();
        renderer = AddComponent<SkinnedMeshRenderer>(body,
                                                     [&](SkinnedMeshRenderer& r)
                                                     {
                                                         r.SetMesh(mesh);
                                                         r.SetBones({PPtr<Transform>(bone)});
                                                     });
        renderer->OnBecameVisibleHandler();
        return AddComponent<SkinnedCloth>(body,
                                          [&](SkinnedCloth& c)
                                          { c.m_Coefficients.assign(9, ClothConstrainCoefficients{maxDistance, 0, 0.5f, 0}); });
    }
    // One frame of the player's cloth pass: skinning pass 0, the step, the copy into the skin buffers.
    std::vector<SkinnedMeshRenderer*> Pass(SkinnedCloth& cloth)
    {
        cloth.LateUpdateWithTime(0.02f, 50.0f);
        std::vector<SkinnedMeshRenderer*> skinned;
        SkinVisibleRenderers(0, &skinned);
        StepSkinnedCloths(0.02f, 0.02f);
        CopyClothVerticesToBuffers(skinned);
        return skinned;
    }
    Vector3f Drawn(int vertex, int channelOffset = 0) const
    {
        const auto* buffer = static_cast<const RecordingVBO*>(renderer->GetSkinBuffer());
        const StreamInfo& stream = buffer->GetStream(0);
        Vector3f p;
        std::memcpy(&p, buffer->GetVertexData().data() + stream.offset + size_t(vertex) * stream.stride + channelOffset, 12);
        return p;
    }
    SkinnedMeshRenderer* renderer = nullptr;
};

TEST_F(ClothRendererTest, UploadsTheSimulatedVerticesWithWhiteColoursAndRecordsWhatIsMissing)
{
    GameObject* holder = MakeObject("Sheet", Vector3f(0, 2, 0));
    InteractiveCloth* cloth = AddCloth(holder, Grid(3, 1));
    auto* renderer = AddComponent<ClothRenderer>(holder);
    renderer->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    Step(*cloth, 10);
    ASSERT_NE(cloth->m_KitNumVertices, 0u);
    const uint32_t wanted = kVertexChannelMaskVertex | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0 |
                            kVertexChannelMaskTexCoord1;
    renderer->Render(0, Wanting(wanted));
    EXPECT_EQ(cloth->m_KitNumVertices, 0u); // consumed
    EXPECT_EQ(renderer->GetMissingChannels(), uint32_t(kVertexChannelMaskTexCoord1));
    EXPECT_EQ(renderer->GetUploadedChannels(), wanted & ~uint32_t(kVertexChannelMaskTexCoord1));
    const auto* vbo = static_cast<const RecordingVBO*>(renderer->GetVertexBuffer());
    ASSERT_NE(vbo, nullptr);
    ASSERT_EQ(vbo->GetVertexCount(), 9u);
    // Position (12 bytes), colour (4), first texture coordinate (8): 24 bytes a vertex.
    const std::vector<uint8_t>& bytes = vbo->GetVertexData();
    ASSERT_GE(bytes.size(), 9u * 24u);
    for (uint32_t i = 0; i < 9; ++i)
    {
        float position[3], uv[2];
        uint32_t colour;
        std::memcpy(position, bytes.data() + i * 24, 12);
        std::memcpy(&colour, bytes.data() + i * 24 + 12, 4);
        std::memcpy(uv, bytes.data() + i * 24 + 16, 8);
        EXPECT_EQ(position[1], cloth->m_SimPositions[i].y) << i;
        EXPECT_LT(position[1], 2.0f) << i; // it fell
        EXPECT_EQ(colour, 0xFFFFFFFFu) << i;
        EXPECT_FLOAT_EQ(uv[0], float(i % 3) / 2) << i;
    }
    EXPECT_EQ(vbo->GetIndexData().size(), 24u);
    // The bounds hold every simulated vertex.
    const AABB& bounds = renderer->GetClothBounds();
    const Vector3f high = bounds.GetMax(), low = bounds.GetMin();
    for (uint32_t i = 0; i < 9; ++i)
        for (int k = 0; k < 3; ++k)
        {
            const float v = (&cloth->m_SimPositions[i].x)[k];
            EXPECT_LE(v, (&high.x)[k] + 1e-6f);
            EXPECT_GE(v, (&low.x)[k] - 1e-6f);
        }
}

TEST_F(ClothRendererTest, AnUnseenClothPausesUnlessThatIsSwitchedOff)
{
    for (bool pauseWhenUnseen : {true, false})
    {
        GameObject* holder = MakeObject("Sheet", Vector3f(0, 2, 0));
        InteractiveCloth* cloth = AddCloth(holder, Grid(3, 1));
        auto* renderer = AddComponent<ClothRenderer>(holder, [&](ClothRenderer& r) { r.m_PauseWhenNotVisible = pauseWhenUnseen; });
        renderer->BecameInvisible();
        EXPECT_EQ(cloth->GetPauseCount(), pauseWhenUnseen ? 1 : 0);
        EXPECT_EQ(cloth->GetKitCloth()->isSleeping(), pauseWhenUnseen);
        const float y = cloth->m_SimPositions[4].y;
        Step(*cloth, 5);
        EXPECT_EQ(cloth->m_SimPositions[4].y == y, pauseWhenUnseen);
        renderer->BecameVisible();
        EXPECT_EQ(cloth->GetPauseCount(), 0);
        EXPECT_FALSE(cloth->GetKitCloth()->isSleeping());
    }
}
} // namespace


namespace
{
// A skinned cloth fed with skinned vertices of its own making: positions and normals interleaved, 24 bytes a
// vertex, the sheet one metre above its mesh.
using SkinnedClothTest = ClothRendererTest;

TEST_F(SkinnedClothTest, ParticlesStayWithinTheirDistanceWhichFadesInOverATenthOfASecond)
{
    SkinnedCloth* cloth = MakeSleeve(5, 0.05f);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    const std::vector<NxScene*>& pool = GetClothScenes();
    EXPECT_NE(std::find(pool.begin(), pool.end(), &cloth->GetKitCloth()->getScene()), pool.end())
        << "in one of the cloth scenes";
    EXPECT_NE(&cloth->GetKitCloth()->getScene(), GetMainScene());
    EXPECT_NE(cloth->GetKitCloth()->getFlags() & kClothFlagDisableCollision, 0u);
    EXPECT_TRUE(static_cast<SkinnedMeshRenderer*>(cloth->GetGameObjectPtr()->QueryComponentByClassID(
                    SkinnedMeshRenderer::kClassID))->HasCloth());
    EXPECT_EQ(cloth->m_Coefficients.size(), 25u);
    // The fade: 0.02 s frames of a 0.1 s fade raise the weight by 0.2 each.
    const float weights[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float weight : weights)
    {
        Frame(*cloth);
        EXPECT_NEAR(cloth->GetFadeWeight(), weight, 1e-5f);
        EXPECT_LE(Farthest(), 0.05f * weight + 1e-5f) << "weight " << weight;
    }
    for (int frame = 0; frame < 30; ++frame)
    {
        Frame(*cloth);
        ASSERT_LE(Farthest(), 0.05f + 1e-5f) << "frame " << frame;
    }
    EXPECT_GT(Farthest(), 0.049f); // gravity takes the particles to their limit
    // Below its skinned position: the read-back wrote the simulated positions.
    EXPECT_LT(skinned[12 * 6 + 1], 1.0f);
    // A frame whose skinning hands no buffers over (the renderer unseen or gone) writes nowhere.
    std::vector<float> untouched(skinned.size(), 7.0f);
    skinned = untouched;
    StepSkinnedCloths(0.02f, 0.02f);
    EXPECT_EQ(skinned, untouched);
}

// The scenes step by the smoothed frame time s (the first frame's time, then 0.99 s + 0.01 of each frame's),
// under the manager's gravity times the fixed step over s, and a cloth's external acceleration is scaled the
// same once a late update: a frame without one (the cloth disabled) does not scale it again.
TEST_F(SkinnedClothTest, ScenesStepByTheSmoothedFrameTimeWithGravityAndAccelerationsScaledToTheFixedStep)
{
    ReleaseClothScenes();
    EXPECT_EQ(GetSmoothedClothDeltaTime(), 0.0f);
    manager->SetGravity(Vector3f(0, -10, 0));
    SkinnedCloth* cloth = MakeSleeve(5, 0.05f);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    cloth->SetExternalAcceleration(Vector3f(1, 2, 3));
    NxScene& scene = cloth->GetKitCloth()->getScene();
    auto step = [&](float frame, float fixed, bool lateUpdate)
    {
        if (lateUpdate)
            cloth->LateUpdateWithTime(frame, 1.0f / frame);
        skinned = anchors;
        cloth->SetUpSkinnedBuffers(skinned.data(), skinned.data() + 3, nullptr, 24);
        StepSkinnedCloths(frame, fixed);
    };
    // First frame 0.04 s: s = 0.04, so with a 0.02 s fixed step gravity and accelerations are halved. The
    // root stands still: the late update's acceleration is the cloth's own (1, 2, 3).
    step(0.04f, 0.02f, true);
    EXPECT_FLOAT_EQ(GetSmoothedClothDeltaTime(), 0.04f);
    EXPECT_NEAR(scene.getGravity().y, -5.0f, 1e-5f);
    EXPECT_NEAR(scene.getGravity().x, 0.0f, 1e-6f);
    NxVec3 a = cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_NEAR(a.x, 0.5f, 1e-6f);
    EXPECT_NEAR(a.y, 1.0f, 1e-6f);
    EXPECT_NEAR(a.z, 1.5f, 1e-6f);
    // Then 0.02 s frames: s = 0.99 x 0.04 + 0.01 x 0.02 = 0.0398, then 0.99 x 0.0398 + 0.0002 = 0.039602;
    // k = 0.02 / 0.039602 = 0.505025.
    step(0.02f, 0.02f, true);
    EXPECT_NEAR(GetSmoothedClothDeltaTime(), 0.0398f, 1e-7f);
    step(0.02f, 0.02f, true);
    EXPECT_NEAR(GetSmoothedClothDeltaTime(), 0.039602f, 1e-7f);
    EXPECT_NEAR(scene.getGravity().y, -10.0f * 0.505025f, 1e-4f);
    a = cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_NEAR(a.z, 3.0f * 0.505025f, 1e-4f);
    // A frame without a late update leaves the scaled acceleration as it is.
    step(0.02f, 0.02f, false);
    a = cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_NEAR(a.z, 3.0f * 0.505025f, 1e-4f);

    // At 30 frames a second, with no acceleration of its own, the sleeve still falls to its limit.
    cloth->SetExternalAcceleration(Vector3f(0, 0, 0));
    for (int frame = 0; frame < 60; ++frame)
        step(1.0f / 30.0f, 0.02f, true);
    EXPECT_GT(Farthest(), 0.049f);
    EXPECT_LE(Farthest(), 0.05f + 1e-5f);
    EXPECT_LT(skinned[12 * 6 + 1], 1.0f - 0.049f) << "the middle hangs below its skinned place";
}

// The pool's size by the device's processors: one slot below two, else four a processor, at most 32.
TEST(ClothScenePool, SlotsFollowTheProcessorCount)
{
    const int cases[][2] = {{0, 1}, {1, 1}, {2, 8}, {3, 12}, {8, 32}, {9, 32}, {64, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(ClothSceneSlotCount(c[0]), c[1]) << c[0] << " processors";
}

// New cloths go to a scene without cloths while a slot has one, then to the scene whose cloths have the
// fewest particles; every scene with cloths steps as a job of the scheduler (both sleeves fall to their
// limit), and a scene left without cloths is released at the next step.
TEST_F(SkinnedClothTest, ClothsSpreadOverThePoolsScenesWhichStepAsJobs)
{
    ReleaseClothScenes();
    CreateJobScheduler();
    SkinnedCloth* first = MakeSleeve(5, 0.05f);
    std::vector<float> firstSkinned = skinned, firstAnchors = anchors;
    SkinnedCloth* second = MakeSleeve(3, 0.05f);
    ASSERT_NE(first->GetKitCloth(), nullptr);
    ASSERT_NE(second->GetKitCloth(), nullptr);
    const std::vector<NxScene*>& pool = GetClothScenes();
    ASSERT_EQ(pool.size(), size_t(ClothSceneSlotCount(GetProcessorCount())));
    NxScene* firstScene = &first->GetKitCloth()->getScene();
    NxScene* secondScene = &second->GetKitCloth()->getScene();
    EXPECT_EQ(firstScene, pool[0]);
    if (pool.size() > 1)
    {
        EXPECT_EQ(secondScene, pool[1]) << "the first scene had a cloth, the second slot none";
        // The next choice makes the third slot's scene and answers it (no cloths yet) again and again.
        NxScene* third = ChooseClothScene();
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third, pool[2]);
        EXPECT_EQ(ChooseClothScene(), third);
        if (pool.size() > 3)
            EXPECT_EQ(pool[3], nullptr) << "slots past a scene without cloths stay empty";
    }
    else
        EXPECT_EQ(secondScene, firstScene) << "one slot: the lightest scene is the only one";
    for (int frame = 0; frame < 40; ++frame)
    {
        first->LateUpdateWithTime(0.02f, 50.0f);
        second->LateUpdateWithTime(0.02f, 50.0f);
        firstSkinned = firstAnchors;
        skinned = anchors;
        first->SetUpSkinnedBuffers(firstSkinned.data(), firstSkinned.data() + 3, nullptr, 24);
        second->SetUpSkinnedBuffers(skinned.data(), skinned.data() + 3, nullptr, 24);
        StepClothScenes(0.02f, 0.02f);
        FinishClothScenes();
    }
    EXPECT_LT(firstSkinned[12 * 6 + 1], 1.0f - 0.04f) << "the first sleeve's middle fell";
    EXPECT_LT(skinned[4 * 6 + 1], 1.0f - 0.04f) << "the second sleeve's middle fell";
    // The scenes without cloths went at the first step.
    for (size_t i = 2; i < pool.size(); ++i)
        EXPECT_EQ(pool[i], nullptr) << i;
    DestroyJobScheduler();
}

TEST_F(SkinnedClothTest, CoefficientsArePaddedWithTheDefaultsAndSurplusOnesDropped)
{
    SkinnedCloth* cloth = MakeSleeve(3, 0.2f);
    cloth->m_Coefficients.resize(4);
    cloth->ApplyCoefficients();
    ASSERT_EQ(cloth->m_Coefficients.size(), 9u);
    EXPECT_EQ(cloth->m_Coefficients[3].maxDistance, 0.2f);
    const ClothConstrainCoefficients& padded = cloth->m_Coefficients[8];
    EXPECT_EQ(padded.maxDistance, 0.05f);
    EXPECT_EQ(padded.maxDistanceBias, 0.0f);
    EXPECT_EQ(padded.collisionSphereRadius, 0.5f);
    EXPECT_EQ(padded.collisionSphereDistance, 0.0f);
    cloth->m_Coefficients.resize(20);
    cloth->ApplyCoefficients();
    EXPECT_EQ(cloth->m_Coefficients.size(), 9u);
}

TEST_F(SkinnedClothTest, ARootAtRestOrAtConstantSpeedGivesOnlyTheDragTerm)
{
    SkinnedCloth* cloth = MakeSleeve(3, 0.05f);
    Transform& root = cloth->GetGameObjectPtr()->GetTransform();
    cloth->LateUpdateWithTime(0.02f, 50.0f);
    NxVec3 a = cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_EQ(a.x, 0.0f);
    EXPECT_EQ(a.y, 0.0f);
    // Moving 0.02 m a frame along x from the start (1 m/s): the first frame also meets the acceleration
    // from rest, the next ones only the drag against the motion, v = -1 m/s: v |v| 0.5 = -0.5.
    root.SetPosition(Vector3f(0.02f, 0, 0));
    cloth->LateUpdateWithTime(0.02f, 50.0f);
    root.SetPosition(Vector3f(0.04f, 0, 0));
    cloth->LateUpdateWithTime(0.02f, 50.0f);
    a = cloth->GetKitCloth()->getExternalAcceleration();
    EXPECT_NEAR(a.x, -0.5f, 1e-3f);
    EXPECT_NEAR(a.y, 0.0f, 1e-6f);
}
} // namespace

#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Interfaces/IPhysics.h"

namespace
{
// The skinned mesh renderer's side: its cloth pass skins into the cloth output, hands that to the cloth
// through IPhysics, and after the step copies the written-back vertices into the skin buffer it draws.
// The body stands at (0, 2, 0) turned 90 degrees about z; one bone at (1, 3, 0) unturned carries the
// whole 3 x 3 sheet (bind pose identity), so a mesh point (x, 0, z) is skinned to the world point
// (x + 1, 3, z): relative to the body (x + 1, 1, z) in world axes, and (1, -(x + 1), z) in the body's
// frame, which the skin buffer holds.
using SkinnedClothRendererTest = ClothRendererTest;

TEST_F(SkinnedClothRendererTest, TheClothPassAnchorsTheClothOnTheSkinAndDrawsItsResultInTheBodysFrame)
{
    ASSERT_NE(GetIPhysics(), nullptr);
    SkinnedCloth* cloth = MakeBody(0.0f);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    ASSERT_TRUE(renderer->HasCloth());
    // Pass 1 leaves a renderer with a cloth to the cloth pass.
    std::vector<SkinnedMeshRenderer*> plain;
    SkinVisibleRenderers(1, &plain);
    EXPECT_TRUE(plain.empty());

    ASSERT_EQ(Pass(*cloth).size(), 1u);
    ASSERT_NE(renderer->GetSkinBuffer(), nullptr);
    // No freedom: the drawn sheet is the skinned one, in the body's frame.
    for (int v = 0; v < 9; ++v)
    {
        const float x = -0.5f + 0.5f * float(v % 3), z = -0.5f + 0.5f * float(v / 3);
        const Vector3f p = Drawn(v);
        EXPECT_NEAR(p.x, 1.0f, 1e-4f) << v;
        EXPECT_NEAR(p.y, -(x + 1), 1e-4f) << v;
        EXPECT_NEAR(p.z, z, 1e-4f) << v;
        // The sheet's normal, world up, is the body's +x or -x (its winding decides).
        EXPECT_NEAR(std::fabs(Drawn(v, 12).x), 1.0f, 1e-3f) << v;
    }

    // With 5 cm of freedom gravity (world -y, the body's -x) takes the sheet to its limit.
    cloth->m_Coefficients.assign(9, ClothConstrainCoefficients{0.05f, 0, 0.5f, 0});
    cloth->ApplyCoefficients();
    for (int frame = 0; frame < 40; ++frame)
        Pass(*cloth);
    for (int v = 0; v < 9; ++v)
    {
        const float x = -0.5f + 0.5f * float(v % 3), z = -0.5f + 0.5f * float(v / 3);
        const Vector3f p = Drawn(v);
        EXPECT_LT(p.x, 0.96f) << v;
        EXPECT_GE(p.x, 0.95f - 1e-4f) << v;
        EXPECT_NEAR(p.y, -(x + 1), 0.01f) << v;
        EXPECT_NEAR(p.z, z, 0.01f) << v;
    }

    // An unseen renderer is not skinned and hands nothing over: the step writes nowhere, the buffer keeps
    // its last picture.
    const Vector3f last = Drawn(4);
    renderer->OnBecameInvisibleHandler();
    EXPECT_TRUE(Pass(*cloth).empty());
    EXPECT_EQ(Drawn(4).x, last.x);
}
} // namespace
