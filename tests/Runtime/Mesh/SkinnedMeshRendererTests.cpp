// Skinned mesh renderers on the recording device: the per-frame step skins the visible renderers into their
// skin buffers, compared with a reference computed here point by point (each bone's world placement of the
// vertex brought into the root's frame, then the weighted sum); blend-shape weights; the refusals; bounds from
// the bones enclosing every skinned vertex; baking; membership of the visible skin list.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// A placement in the z = 0 plane's rotation: turn about z by `angle`, then move by `position`.
struct Placement
{
    Vector3f position;
    float angle;
    Vector3f Apply(const Vector3f& p) const
    {
        const float c = std::cos(angle), s = std::sin(angle);
        return Vector3f(c * p.x - s * p.y + position.x, s * p.x + c * p.y + position.y, p.z + position.z);
    }
    Vector3f Turn(const Vector3f& d) const
    {
        const float c = std::cos(angle), s = std::sin(angle);
        return Vector3f(c * d.x - s * d.y, s * d.x + c * d.y, d.z);
    }
    // The inverse placement applied to a point.
    Vector3f Undo(const Vector3f& p) const
    {
        const Vector3f d = p - position;
        const float c = std::cos(angle), s = std::sin(angle);
        return Vector3f(c * d.x + s * d.y, -s * d.x + c * d.y, d.z);
    }
    Quaternionf Rotation() const { return Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2)); }
};

// A bind pose that is a pure translation by minus `rest` (the bone's rest position, no rotation).
Matrix4x4f BindPoseAt(const Vector3f& rest)
{
    Matrix4x4f m;
    m.SetIdentity();
    m.m_Data[12] = -rest.x;
    m.m_Data[13] = -rest.y;
    m.m_Data[14] = -rest.z;
    return m;
}

void ExpectNearSkinned(const Vector3f& got, const Vector3f& want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

class SkinnedMeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        RendererScene::Destroy();
        RendererScene::Create();
        Renderer::ProcessUpdateList();
        SkinnedMeshRenderer::SetQualityBlendWeightsSource(nullptr);
    }
    void TearDown() override
    {
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectImmediate(object, true);
        m_Made.clear();
        Renderer::ProcessUpdateList();
        RendererScene::Destroy();
        SetGfxDevice(nullptr);
    }

    GameObject* MakeObject(const Placement& at)
    {
        auto* go = NewTestObject<GameObject>(GameObject::kClassID);
        m_Made.push_back(go->GetInstanceID());
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        auto* transform = static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
        transform->SetPosition(at.position);
        transform->SetRotation(at.Rotation());
        return go;
    }

    SkinnedMeshRenderer* MakeRenderer(Mesh* mesh, const Placement& at)
    {
        GameObject* go = MakeObject(at);
        std::string error;
        auto* renderer = static_cast<SkinnedMeshRenderer*>(
            AddComponentUnchecked(*go, SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
        renderer->SetMesh(mesh);
        renderer->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return renderer;
    }

    Transform* MakeBone(const Placement& at) { return &MakeObject(at)->GetTransform(); }

    Mesh* MakeMesh()
    {
        Mesh* mesh = NewTestObject<Mesh>(Mesh::kClassID);
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        m_Made.push_back(mesh->GetInstanceID());
        return mesh;
    }

    // Four vertices with normals in two triangles, two bones at rest at (0,0,0) and (2,0,0); weights per
    // vertex as given (4-bone form: the first two slots used, the rest 0).
    Mesh* MakeTwoBoneMesh(const std::vector<std::pair<float, float>>& weights)
    {
        Mesh* mesh = MakeMesh();
        mesh->SetVertices(m_Positions);
        mesh->SetNormals(m_Normals.data(), uint32_t(m_Normals.size()));
        EXPECT_TRUE(mesh->SetIndices(0, {0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles));
        const Matrix4x4f poses[2] = {BindPoseAt(m_Rest[0]), BindPoseAt(m_Rest[1])};
        mesh->SetBindposes(poses, 2);
        mesh->SetBoneNameHashes({0x1001u, 0x1002u}); // one name per bind pose, as an imported skin has
        std::vector<BoneInfluence> skin(m_Positions.size());
        for (size_t v = 0; v < skin.size(); ++v)
        {
            skin[v].weight[0] = weights[v].first;
            skin[v].weight[1] = weights[v].second;
            skin[v].boneIndex[0] = 0;
            skin[v].boneIndex[1] = 1;
        }
        EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), uint32_t(skin.size())));
        return mesh;
    }

    // Positions (and normals) of the first `count` vertices of the skin buffer's stream 0.
    std::vector<Vector3f> SkinnedPositions(const SkinnedMeshRenderer& renderer, int channelOffset = 0) const
    {
        std::vector<Vector3f> out;
        const auto* buffer = static_cast<const RecordingVBO*>(renderer.GetSkinBuffer());
        if (buffer == nullptr)
            return out;
        const StreamInfo& stream = buffer->GetStream(0);
        for (uint32_t v = 0; v < buffer->GetVertexCount(); ++v)
        {
            Vector3f p;
            std::memcpy(&p, buffer->GetVertexData().data() + stream.offset + size_t(v) * stream.stride + channelOffset, 12);
            out.push_back(p);
        }
        return out;
    }

    // The reference: each influence's world placement (bone × bind pose) of the point, brought into the
    // root's frame, weighted and summed.
    Vector3f Reference(const Vector3f& p, const std::pair<float, float>& w, const Placement bones[2],
                       const Placement& root) const
    {
        Vector3f sum(0, 0, 0);
        const float weights[2] = {w.first, w.second};
        for (int k = 0; k < 2; ++k)
            sum += root.Undo(bones[k].Apply(p - m_Rest[k])) * weights[k];
        return sum;
    }

    RecordingGfxDevice m_Device;
    std::vector<int32_t> m_Made;
    const std::vector<Vector3f> m_Positions = {{0, 0, 0}, {0, 1, 0.5f}, {2, 1, 0}, {2, 0, -0.5f}};
    const std::vector<Vector3f> m_Normals = {{0, 0, 1}, {0, 0.6f, 0.8f}, {1, 0, 0}, {0, 1, 0}};
    const Vector3f m_Rest[2] = {{0, 0, 0}, {2, 0, 0}};
};

TEST_F(SkinnedMeshRendererTest, TheFrameStepSkinsVisibleRenderersIntoTheRootFrame)
{
    const std::vector<std::pair<float, float>> weights = {{1, 0}, {0.75f, 0.25f}, {0.3f, 0.7f}, {0, 1}};
    Mesh* mesh = MakeTwoBoneMesh(weights);
    const Placement root{{0.5f, -1, 2}, 0.4f};
    const Placement bones[2] = {{{1, 2, 0}, 0.3f}, {{3, 1, -1}, -1.1f}};
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, root);
    renderer->SetQuality(4);
    renderer->SetBones({PPtr<Transform>(MakeBone(bones[0])), PPtr<Transform>(MakeBone(bones[1]))});

    std::vector<SkinnedMeshRenderer*> skinned;
    SkinVisibleRenderers(1, &skinned);
    EXPECT_TRUE(skinned.empty()) << "a renderer no camera has seen is not skinned";
    EXPECT_EQ(renderer->GetSkinBuffer(), nullptr);

    renderer->OnBecameVisibleHandler();
    EXPECT_TRUE(renderer->IsInVisibleSkinList());
    EXPECT_TRUE(renderer->GetNeedsSkinning());
    SkinVisibleRenderers(1, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    EXPECT_FALSE(renderer->GetNeedsSkinning());
    const std::vector<Vector3f> positions = SkinnedPositions(*renderer);
    const std::vector<Vector3f> normals = SkinnedPositions(*renderer, 12);
    ASSERT_EQ(positions.size(), m_Positions.size());
    for (size_t v = 0; v < positions.size(); ++v)
    {
        ExpectNearSkinned(positions[v], Reference(m_Positions[v], weights[v], bones, root), "position " + std::to_string(v));
        // Normals: the bones' turns, weighted, brought into the root's turn; not renormalised.
        const Vector3f want = root.Undo(bones[0].Turn(m_Normals[v]) + root.position) * weights[v].first +
                              root.Undo(bones[1].Turn(m_Normals[v]) + root.position) * weights[v].second;
        ExpectNearSkinned(normals[v], want, "normal " + std::to_string(v));
    }

    // Two bones per vertex renormalise the first two weights (here already summing to 1): the same result.
    renderer->SetQuality(2);
    SkinVisibleRenderers(1, nullptr);
    ExpectNearSkinned(SkinnedPositions(*renderer)[2], Reference(m_Positions[2], weights[2], bones, root), "2-bone vertex 2");
    // One bone per vertex: the first bone alone.
    renderer->SetQuality(1);
    SkinVisibleRenderers(1, nullptr);
    ExpectNearSkinned(SkinnedPositions(*renderer)[3], root.Undo(bones[0].Apply(m_Positions[3] - m_Rest[0])), "1-bone vertex 3");

    // A bone destroyed: an identity bone matrix in its place, the rest still skinned.
    DestroyObjectImmediate(renderer->GetBones()[1].Get()->GetGameObjectPtr(), true);
    renderer->SetQuality(4);
    SkinVisibleRenderers(1, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    const Vector3f p1 = m_Positions[1];
    const Vector3f want = root.Undo(bones[0].Apply(p1 - m_Rest[0])) * 0.75f + root.Undo(p1 - m_Rest[1]) * 0.25f;
    ExpectNearSkinned(SkinnedPositions(*renderer)[1], want, "vertex 1 with bone 1 gone");

    // With no bone left, nothing is prepared and the buffer keeps the last result.
    DestroyObjectImmediate(renderer->GetBones()[0].Get()->GetGameObjectPtr(), true);
    SkinVisibleRenderers(1, &skinned);
    EXPECT_TRUE(skinned.empty());
    ExpectNearSkinned(SkinnedPositions(*renderer)[1], want, "vertex 1 kept");
}

// Frame after frame with no object made or destroyed in between: each frame skins with the bones the
// renderer names then, where they are then (moved, swapped, replaced by a Transform made before the first
// frame), and a renderer's second frame after a bone was made anew follows it too.
TEST_F(SkinnedMeshRendererTest, EveryFrameSkinsWithTheBonesNamedAndWhereTheyAre)
{
    const std::vector<std::pair<float, float>> weights = {{1, 0}, {0.75f, 0.25f}, {0.3f, 0.7f}, {0, 1}};
    Mesh* mesh = MakeTwoBoneMesh(weights);
    const Placement root{{0.5f, -1, 2}, 0.4f};
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, root);
    renderer->SetQuality(4);
    const Placement first[2] = {{{1, 2, 0}, 0.3f}, {{3, 1, -1}, -1.1f}};
    Transform* bone0 = MakeBone(first[0]);
    Transform* bone1 = MakeBone(first[1]);
    const Placement spare{{-2, 0.5f, 1}, 2.0f};
    Transform* spareBone = MakeBone(spare);
    renderer->SetBones({PPtr<Transform>(bone0), PPtr<Transform>(bone1)});
    renderer->OnBecameVisibleHandler();

    const auto expectFrame = [&](const Placement bones[2], const std::string& what) {
        std::vector<SkinnedMeshRenderer*> skinned;
        SkinVisibleRenderers(1, &skinned);
        ASSERT_EQ(skinned.size(), 1u) << what;
        const std::vector<Vector3f> positions = SkinnedPositions(*renderer);
        ASSERT_EQ(positions.size(), m_Positions.size()) << what;
        for (size_t v = 0; v < positions.size(); ++v)
            ExpectNearSkinned(positions[v], Reference(m_Positions[v], weights[v], bones, root),
                              what + ", vertex " + std::to_string(v));
    };
    expectFrame(first, "first frame");
    expectFrame(first, "the same bones again");

    const Placement moved[2] = {{{-1, 0.5f, 0.25f}, -0.6f}, first[1]};
    bone0->SetPosition(moved[0].position);
    bone0->SetRotation(moved[0].Rotation());
    expectFrame(moved, "bone 0 moved");

    const uint64_t changes = GetInstanceIDMapChangeCount();
    renderer->SetBones({PPtr<Transform>(bone1), PPtr<Transform>(bone0)});
    const Placement swapped[2] = {moved[1], moved[0]};
    expectFrame(swapped, "bones swapped");
    renderer->SetBones({PPtr<Transform>(bone1), PPtr<Transform>(spareBone)});
    const Placement replaced[2] = {moved[1], spare};
    expectFrame(replaced, "bone 1 replaced");
    EXPECT_EQ(GetInstanceIDMapChangeCount(), changes) << "no object was made or destroyed in these frames";

    // A bone made after the renderer's frames, swapped in: found like any other.
    const Placement late{{0, -3, 0.5f}, 0.9f};
    renderer->SetBones({PPtr<Transform>(MakeBone(late)), PPtr<Transform>(spareBone)});
    const Placement lateBones[2] = {late, spare};
    expectFrame(lateBones, "a bone made after the first frames");
    expectFrame(lateBones, "and the frame after");
}

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsDeformTheVerticesByTheirFrames)
{
    Mesh* mesh = MakeMesh();
    mesh->SetVertices(m_Positions);
    ASSERT_TRUE(mesh->SetIndices(0, {0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles));
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    // Channel "lift" with one frame at full weight 100 moving vertex 1 up by 2; channel "push" with frames
    // at 50 and 100 moving vertex 2 by +x 1 and by +z 4.
    shapes.vertices = {{Vector3f(0, 2, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1},
                       {Vector3f(1, 0, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 2},
                       {Vector3f(0, 0, 4), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 2}};
    shapes.shapes = {{0, 1, false, false}, {1, 1, false, false}, {2, 1, false, false}};
    shapes.channels = {{"lift", 0, 0, 1}, {"push", 0, 1, 2}};
    shapes.fullWeights = {100, 50, 100};
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, Placement{{0, 0, 0}, 0});
    EXPECT_EQ(renderer->GetBlendShapeCount(), 2u);
    ASSERT_EQ(renderer->GetBlendShapeWeights().size(), 2u) << "awake sizes the weights to the channels";
    renderer->OnBecameVisibleHandler();

    // All weights at most 0.0001: the undeformed vertices are copied.
    renderer->SetBlendShapeWeight(0, 0.00005f);
    std::vector<SkinnedMeshRenderer*> skinned;
    SkinVisibleRenderers(1, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    for (size_t v = 0; v < m_Positions.size(); ++v)
        ExpectNearSkinned(SkinnedPositions(*renderer)[v], m_Positions[v], "undeformed " + std::to_string(v));

    struct Case
    {
        float lift, push;
        Vector3f vertex1, vertex2;
    };
    const Case cases[] = {
        {50, 0, {0, 2, 0.5f}, {2, 1, 0}},      // half of the lift
        {150, 25, {0, 3, 0.5f}, {2.5f, 1, 0}}, // lift clamped to 1; push frame 0 at 0.5
        {0, 75, {0, 1, 0.5f}, {2.5f, 1, 2}},   // push halfway between its frames
        {0, 100, {0, 1, 0.5f}, {2, 1, 4}},     // push frame 1 alone
    };
    for (const Case& c : cases)
    {
        renderer->SetBlendShapeWeight(0, c.lift);
        renderer->SetBlendShapeWeight(1, c.push);
        SkinVisibleRenderers(1, nullptr);
        const std::string what = "lift " + std::to_string(c.lift) + " push " + std::to_string(c.push);
        ExpectNearSkinned(SkinnedPositions(*renderer)[1], c.vertex1, what + " vertex 1");
        ExpectNearSkinned(SkinnedPositions(*renderer)[2], c.vertex2, what + " vertex 2");
        ExpectNearSkinned(SkinnedPositions(*renderer)[0], m_Positions[0], what + " vertex 0");
    }
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(1), 100.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeight(7), 0.0f);

    LogCapture log;
    renderer->SetBlendShapeWeight(2, 1.0f);
    EXPECT_TRUE(log.Contains("Array index (2) is out of bounds (size=2)"));
    EXPECT_EQ(renderer->GetBlendShapeWeights().size(), 2u);
}

TEST_F(SkinnedMeshRendererTest, AShortWeightListGrowsToTheChannelCount)
{
    Mesh* mesh = MakeMesh();
    mesh->SetVertices(m_Positions);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    shapes.shapes = {{0, 0, false, false}};
    shapes.fullWeights = {100};
    shapes.channels = {{"a", 1, 0, 1}, {"b", 2, 0, 1}, {"c", 3, 0, 1}, {"d", 4, 0, 1}};
    // Made without an awake: the weight list starts empty.
    GameObject* go = MakeObject(Placement{{0, 0, 0}, 0});
    std::string error;
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        AddComponentUnchecked(*go, SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
    renderer->SetMesh(mesh);
    ASSERT_TRUE(renderer->GetBlendShapeWeights().empty());
    EXPECT_EQ(renderer->GetBlendShapeWeight(2), 0.0f);
    renderer->SetBlendShapeWeight(2, 7.0f);
    EXPECT_EQ(renderer->GetBlendShapeWeights(), (std::vector<float>{0, 0, 7, 0}));
}

TEST_F(SkinnedMeshRendererTest, RefusedMeshesAreNeitherSkinnedNorDrawn)
{
    ExpectLoggedError("Bone influences do not match bones");
    // Bone indices at or past the bind poses.
    Mesh* mesh = MakeTwoBoneMesh({{1, 0}, {1, 0}, {1, 0}, {1, 0}});
    const Matrix4x4f one = BindPoseAt(m_Rest[0]);
    mesh->SetBindposes(&one, 1);
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, Placement{{0, 0, 0}, 0});
    renderer->SetBones({PPtr<Transform>(MakeBone(Placement{{0, 0, 0}, 0}))});
    renderer->OnBecameVisibleHandler();
    std::vector<SkinnedMeshRenderer*> skinned;
    {
        LogCapture log;
        SkinVisibleRenderers(1, &skinned);
        EXPECT_TRUE(log.Contains("Bone influences do not match bones."));
    }
    EXPECT_TRUE(skinned.empty());

    // Fewer bones than bind poses (no animator): preparation fails after the buffer took the mesh's own
    // vertices, which is what is drawn from the next frame on.
    Mesh* second = MakeTwoBoneMesh({{1, 0}, {1, 0}, {0, 1}, {0, 1}});
    SkinnedMeshRenderer* short_ = MakeRenderer(second, Placement{{0, 0, 0}, 0});
    short_->SetBones({PPtr<Transform>(MakeBone(Placement{{5, 5, 5}, 0}))});
    short_->OnBecameVisibleHandler();
    SkinVisibleRenderers(1, &skinned);
    EXPECT_TRUE(skinned.empty());
    ASSERT_NE(short_->GetSkinBuffer(), nullptr);
    ExpectNearSkinned(SkinnedPositions(*short_)[2], m_Positions[2], "undeformed");

    // Neither bone weights nor blend shapes: drawing logs and draws nothing.
    Mesh* plain = MakeMesh();
    plain->SetVertices(m_Positions);
    ASSERT_TRUE(plain->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles));
    SkinnedMeshRenderer* flat = MakeRenderer(plain, Placement{{0, 0, 0}, 0});
    LogCapture log;
    VertexChannelBindings pass{};
    flat->Render(0, pass);
    EXPECT_TRUE(log.Contains("SkinnedMeshRenderer requires a mesh with skinning or blendshape information."));
    EXPECT_EQ(flat->GetSkinBuffer(), nullptr);
}

// A negative bone index passes the bind-pose count check but is still refused before any matrix is read,
// also when it comes in after frames that skinned the mesh (the mesh's cached index range starts over).
TEST_F(SkinnedMeshRendererTest, ANegativeBoneIndexIsRefusedBeforeAndAfterFramesThatSkinned)
{
    const std::vector<std::pair<float, float>> weights = {{1, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}};
    const Placement root{{0, 0, 0}, 0};
    const Placement bones[2] = {{{1, 0, 0}, 0}, {{0, 2, 0}, 0}};
    for (bool skinnedFirst : {false, true})
    {
        SCOPED_TRACE(skinnedFirst ? "after a frame that skinned" : "from the start");
        Mesh* mesh = MakeTwoBoneMesh(weights);
        SkinnedMeshRenderer* renderer = MakeRenderer(mesh, root);
        renderer->SetQuality(2);
        renderer->SetBones({PPtr<Transform>(MakeBone(bones[0])), PPtr<Transform>(MakeBone(bones[1]))});
        renderer->OnBecameVisibleHandler();
        std::vector<SkinnedMeshRenderer*> skinned;
        if (skinnedFirst)
        {
            SkinVisibleRenderers(1, &skinned);
            ASSERT_EQ(skinned.size(), 1u);
            ExpectNearSkinned(SkinnedPositions(*renderer)[0], m_Positions[0] + bones[0].position, "bone 0 alone");
        }
        std::vector<BoneInfluence> skin = mesh->GetBoneWeights();
        skin[2].boneIndex[1] = -1;
        ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), uint32_t(skin.size())));
        renderer->OnBecameVisibleHandler();
        LogCapture log;
        SkinVisibleRenderers(1, &skinned);
        EXPECT_TRUE(log.Contains("bone index outside")) << log.Text();
        // Nothing was skinned: the buffer, made anew for the changed mesh, holds the mesh's own vertices
        // (every bone moves its vertices away from them).
        const std::vector<Vector3f> after = SkinnedPositions(*renderer);
        ASSERT_EQ(after.size(), m_Positions.size());
        for (size_t v = 0; v < after.size(); ++v)
            ExpectNearSkinned(after[v], m_Positions[v], "vertex " + std::to_string(v) + " undeformed");
        renderer->OnBecameInvisibleHandler();
    }
}

TEST_F(SkinnedMeshRendererTest, BoundsFromTheBonesEncloseEverySkinnedVertex)
{
    const std::vector<std::pair<float, float>> weights = {{1, 0}, {0.5f, 0.5f}, {0.2f, 0.8f}, {0, 1}};
    Mesh* mesh = MakeTwoBoneMesh(weights);
    const Placement root{{1, 1, 0}, 0.7f};
    const Placement bones[2] = {{{0, 3, 1}, 1.0f}, {{-2, 0, 0}, -0.5f}};
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, root);
    renderer->SetQuality(4);
    renderer->SetBones({PPtr<Transform>(MakeBone(bones[0])), PPtr<Transform>(MakeBone(bones[1]))});

    for (bool offscreen : {false, true})
    {
        renderer->SetUpdateWhenOffscreen(offscreen);
        renderer->TransformChanged();
        renderer->RefreshTransformInfoIfDirty();
        const TransformInfo& info = renderer->GetTransformInfo();
        EXPECT_FALSE(renderer->IsAABBDirty());
        for (size_t v = 0; v < m_Positions.size(); ++v)
        {
            // The skinned vertex in the world: the reference in the root frame placed by the root.
            const Vector3f world = root.Apply(Reference(m_Positions[v], weights[v], bones, root));
            const Vector3f lo = info.worldAABB.GetMin(), hi = info.worldAABB.GetMax();
            const float e = 1e-4f;
            EXPECT_TRUE(world.x >= lo.x - e && world.y >= lo.y - e && world.z >= lo.z - e && world.x <= hi.x + e &&
                        world.y <= hi.y + e && world.z <= hi.z + e)
                << "vertex " << v << (offscreen ? " (update when offscreen)" : " (stored box)");
        }
    }
}

TEST_F(SkinnedMeshRendererTest, BakingIgnoresTheRootBone)
{
    const std::vector<std::pair<float, float>> weights = {{1, 0}, {0.6f, 0.4f}, {0.1f, 0.9f}, {0, 1}};
    Mesh* mesh = MakeTwoBoneMesh(weights);
    const Placement own{{2, 0, 1}, -0.3f};
    const Placement bones[2] = {{{1, 1, 1}, 0.2f}, {{4, 0, 0}, 0.9f}};
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, own);
    renderer->SetQuality(4);
    renderer->SetBones({PPtr<Transform>(MakeBone(bones[0])), PPtr<Transform>(MakeBone(bones[1]))});
    renderer->SetRootBone(PPtr<Transform>(MakeBone(Placement{{9, 9, 9}, 1.5f})));

    Mesh* target = MakeMesh();
    renderer->BakeMesh(*target);
    ASSERT_EQ(target->GetVertexCount(), m_Positions.size());
    EXPECT_TRUE(target->GetBoneWeights().empty());
    EXPECT_EQ(target->GetSubMeshIndices(0), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    const std::vector<Vector3f> baked = target->GetVertices();
    for (size_t v = 0; v < baked.size(); ++v)
        ExpectNearSkinned(baked[v], Reference(m_Positions[v], weights[v], bones, own), "baked " + std::to_string(v));
    EXPECT_EQ(renderer->GetRootBone().GetInstanceID() != 0, true) << "the root bone is restored";
}

TEST_F(SkinnedMeshRendererTest, TheVisibleSkinListHoldsVisibleEnabledActiveRenderers)
{
    Mesh* mesh = MakeTwoBoneMesh({{1, 0}, {1, 0}, {0, 1}, {0, 1}});
    SkinnedMeshRenderer* a = MakeRenderer(mesh, Placement{{0, 0, 0}, 0});
    SkinnedMeshRenderer* b = MakeRenderer(mesh, Placement{{0, 0, 0}, 0});
    EXPECT_TRUE(SkinnedMeshRenderer::GetVisibleSkinList().empty());
    EXPECT_FALSE(SkinnedMeshRenderer::AnyVisibleSkin());
    a->OnBecameVisibleHandler();
    EXPECT_TRUE(SkinnedMeshRenderer::AnyVisibleSkin());
    b->OnBecameVisibleHandler();
    EXPECT_EQ(SkinnedMeshRenderer::GetVisibleSkinList(), (std::vector<SkinnedMeshRenderer*>{b, a})) << "front first";

    a->SetEnabled(false);
    Renderer::ProcessUpdateList();
    EXPECT_FALSE(a->IsInVisibleSkinList()) << "disabled";
    a->SetEnabled(true);
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(a->IsInVisibleSkinList());

    b->GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(b->IsInVisibleSkinList()) << "inactive";
    EXPECT_TRUE(SkinnedMeshRenderer::AnyVisibleSkin()) << "a is still listed";
    a->OnBecameInvisibleHandler();
    EXPECT_TRUE(SkinnedMeshRenderer::GetVisibleSkinList().empty());
    EXPECT_FALSE(SkinnedMeshRenderer::AnyVisibleSkin());
}
} // namespace
