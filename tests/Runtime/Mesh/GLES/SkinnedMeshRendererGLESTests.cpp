// A skinned mesh renderer drawn through the OpenGL ES 2.0 and 3.0 devices into an off-screen target: a strip
// bent by two bones covers exactly the pixels of the triangles whose corners the test computes itself from
// the bone placements (each influence's placement of the corner, weighted), whether the vertices were skinned
// at the first draw (CPU), by the frame step (the GPU on the 3.0 device where it can), or moved by a blend
// shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/TestFolders.h"

// A named namespace: this file shares a batch with the mesh renderer's draw tests.
namespace skinned_mesh_gles
{
constexpr int kSize = 32;

struct Point
{
    float x, y;
};

// Turn about z by `angle`, then move by (x, y).
struct Placement
{
    float x, y, angle;
    Point Apply(Point p) const
    {
        const float c = std::cos(angle), s = std::sin(angle);
        return {c * p.x - s * p.y + x, s * p.x + c * p.y + y};
    }
    Quaternionf Rotation() const { return Quaternionf(0, 0, std::sin(angle / 2), std::cos(angle / 2)); }
};

// Signed distance-like value: positive on the left of a → b.
float Side(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Coverage of a pixel centre by counter-clockwise or clockwise triangles; `near` reports a centre too close
// to an edge to call.
bool Covered(const std::vector<Point>& corners, const std::vector<int>& triangles, Point p, bool& near)
{
    bool inside = false;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        const Point a = corners[size_t(triangles[t])], b = corners[size_t(triangles[t + 1])],
                    c = corners[size_t(triangles[t + 2])];
        const float area = Side(a, b, c);
        const float sign = area > 0 ? 1.0f : -1.0f;
        const float e[3] = {Side(a, b, p) * sign, Side(b, c, p) * sign, Side(c, a, p) * sign};
        const float lengths[3] = {std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - b.x, c.y - b.y),
                                  std::hypot(a.x - c.x, a.y - c.y)};
        bool in = true;
        for (int k = 0; k < 3; ++k)
        {
            if (std::fabs(e[k]) / lengths[k] < 0.01f)
                near = true;
            in = in && e[k] > 0;
        }
        inside = inside || in;
    }
    return inside;
}

class SkinnedMeshRendererGLES : public GlesDrawTest
{
protected:
    SkinnedMeshRendererGLES() : GlesDrawTest(kSize, GetParam()) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        m_Color = InternShaderPropertyName("_Color");
        RendererScene::Destroy();
        RendererScene::Create();
    }

    void ReleaseDrawObjects() override
    {
        SkinnedMeshRenderer::SetGPUSkinningEnabled(false);
        Shader::ResetProcessState();
        DestroyAllObjects();
        Renderer::ProcessUpdateList();
        RendererScene::Destroy();
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }

    template <class T>
    T* Make()
    {
        auto* object =
            static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }

    GameObject* MakeObject(const Placement& at)
    {
        auto* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        auto* transform = static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
        transform->SetPosition(Vector3f(at.x, at.y, 0));
        transform->SetRotation(at.Rotation());
        return go;
    }

    Material* MakeColorMaterial(const ColorRGBAf& color)
    {
        Shader* shader = Make<Shader>();
        std::string text;
        EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, "Unlit-Color.shader")));
        EXPECT_TRUE(shader->SetScript(text));
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(m_Color, color);
        return material;
    }

    // A strip of three vertex pairs along x: the left pair follows bone 0, the middle pair both bones
    // half and half, the right pair bone 1; both bones rest at the origin.
    Mesh* MakeStripMesh()
    {
        Mesh* mesh = Make<Mesh>();
        mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        std::vector<Vector3f> positions;
        for (const Point& p : m_Rest)
            positions.emplace_back(p.x, p.y, 0.0f);
        mesh->SetVertices(positions);
        std::vector<uint16_t> indices(m_Triangles.begin(), m_Triangles.end());
        EXPECT_TRUE(mesh->SetIndices(0, indices, kMeshTopologyTriangles));
        Matrix4x4f poses[2];
        poses[0].SetIdentity();
        poses[1].SetIdentity();
        mesh->SetBindposes(poses, 2);
        std::vector<BoneInfluence> skin(positions.size());
        for (size_t v = 0; v < skin.size(); ++v)
        {
            skin[v].weight[0] = m_Weights[v];
            skin[v].weight[1] = 1.0f - m_Weights[v];
            skin[v].boneIndex[0] = 0;
            skin[v].boneIndex[1] = 1;
        }
        EXPECT_TRUE(mesh->SetBoneWeights(skin.data(), uint32_t(skin.size())));
        return mesh;
    }

    SkinnedMeshRenderer* MakeRenderer(Mesh* mesh, Material* material, const Placement& root)
    {
        GameObject* go = MakeObject(root);
        std::string error;
        auto* renderer = static_cast<SkinnedMeshRenderer*>(
            AddComponentUnchecked(*go, SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
        renderer->SetMesh(mesh);
        renderer->SetSharedMaterial(0, material);
        renderer->SetQuality(2);
        renderer->SetBones({PPtr<Transform>(&MakeObject(m_Bones[0])->GetTransform()),
                            PPtr<Transform>(&MakeObject(m_Bones[1])->GetTransform())});
        renderer->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        return renderer;
    }

    // The skinned corners in clip space (the view and projection are identity).
    std::vector<Point> ExpectedCorners(const std::vector<Point>& rest) const
    {
        std::vector<Point> out;
        for (size_t v = 0; v < rest.size(); ++v)
        {
            const Point a = m_Bones[0].Apply(rest[v]), b = m_Bones[1].Apply(rest[v]);
            const float w = m_Weights[v];
            out.push_back({a.x * w + b.x * (1 - w), a.y * w + b.y * (1 - w)});
        }
        return out;
    }

    void Draw(SkinnedMeshRenderer& renderer, Material& material)
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
        const VertexChannelBindings* pass = material.SetPass(0);
        ASSERT_NE(pass, nullptr);
        renderer.RefreshTransformInfoIfDirty();
        const TransformInfo& info = renderer.GetTransformInfo();
        BatchRenderer batch;
        batch.Add(&renderer, 0, pass, info.worldMatrix, info.transformType);
        batch.Flush();
    }

    void ExpectCoverage(const std::vector<Point>& corners, const DrawnPixel& colour, const std::string& what)
    {
        const std::vector<DrawnPixel> pixels = ReadTarget();
        int mismatches = 0, covered = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const Point centre{(float(x) + 0.5f) / kSize * 2 - 1, (float(y) + 0.5f) / kSize * 2 - 1};
                bool near = false;
                const bool inside = Covered(corners, m_Triangles, centre, near);
                if (near)
                    continue;
                covered += inside ? 1 : 0;
                const DrawnPixel want = inside ? colour : DrawnPixel{0, 0, 0, 255};
                const DrawnPixel got = pixels[size_t(y) * kSize + size_t(x)];
                bool same = true;
                for (int c = 0; c < 4; ++c)
                    same = same && std::abs(want[c] - got[c]) <= 1;
                if (!same && mismatches++ < 4)
                    ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") got " << ::testing::PrintToString(got);
            }
        EXPECT_EQ(mismatches, 0) << what;
        EXPECT_GT(covered, 40) << what << ": the strip covers a good part of the target";
    }

    int32_t m_Color = -1;
    const std::vector<Point> m_Rest = {{-0.7f, -0.3f}, {-0.7f, 0.3f}, {0.0f, -0.3f},
                                       {0.0f, 0.3f},   {0.7f, -0.3f}, {0.7f, 0.3f}};
    const std::vector<float> m_Weights = {1, 1, 0.5f, 0.5f, 0, 0};
    const std::vector<int> m_Triangles = {0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4};
    const Placement m_Bones[2] = {{-0.05f, 0.1f, 0.15f}, {0.1f, -0.05f, -0.45f}};
};

TEST_P(SkinnedMeshRendererGLES, ABentStripCoversThePixelsOfItsSkinnedTriangles)
{
    Material* material = MakeColorMaterial(ColorRGBAf(0.2f, 0.8f, 0.4f, 1.0f));
    const DrawnPixel colour = {51, 204, 102, 255};
    Mesh* mesh = MakeStripMesh();
    // The root's own placement does not move the picture: the vertices are skinned into its frame and
    // drawn with its position and rotation.
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, material, Placement{0.2f, -0.1f, 0.6f});
    const std::vector<Point> expected = ExpectedCorners(m_Rest);

    // Seen in the middle of a frame: skinned on the CPU at its first draw.
    renderer->OnBecameVisibleHandler();
    Draw(*renderer, *material);
    ExpectCoverage(expected, colour, "skinned at the draw");

    // The frame step, with GPU skinning allowed: transform feedback on the 3.0 device where it has it.
    SkinnedMeshRenderer::SetGPUSkinningEnabled(true);
    std::vector<SkinnedMeshRenderer*> skinned;
    SkinVisibleRenderers(1, &skinned);
    ASSERT_EQ(skinned.size(), 1u);
    const bool gpu = GetParam() == 3 && gGraphicsCaps.hasTransformFeedbackSkinning;
    EXPECT_EQ(renderer->IsSkinBufferGPU(), gpu);
    Draw(*renderer, *material);
    ExpectCoverage(expected, colour, gpu ? "skinned on the GPU" : "skinned by the frame step");

    // A bone moved: the next frame step follows it.
    renderer->GetBones()[1].Get()->SetPosition(Vector3f(0.2f, 0.1f, 0));
    SkinVisibleRenderers(1, nullptr);
    Draw(*renderer, *material);
    std::vector<Point> moved = expected;
    for (size_t v = 0; v < moved.size(); ++v)
    {
        const Placement bone1{0.2f, 0.1f, m_Bones[1].angle};
        const Point a = m_Bones[0].Apply(m_Rest[v]), b = bone1.Apply(m_Rest[v]);
        moved[v] = {a.x * m_Weights[v] + b.x * (1 - m_Weights[v]), a.y * m_Weights[v] + b.y * (1 - m_Weights[v])};
    }
    ExpectCoverage(moved, colour, "after the bone moved");
}

TEST_P(SkinnedMeshRendererGLES, ABlendShapeMovesTheSkinnedCorners)
{
    Material* material = MakeColorMaterial(ColorRGBAf(1, 1, 1, 1));
    Mesh* mesh = MakeStripMesh();
    // One channel moving the right pair up by 0.4 at full weight 100.
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    shapes.vertices = {{Vector3f(0, 0.4f, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 4},
                       {Vector3f(0, 0.4f, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 5}};
    shapes.shapes = {{0, 2, false, false}};
    shapes.channels = {{"raise", 0, 0, 1}};
    shapes.fullWeights = {100};
    SkinnedMeshRenderer* renderer = MakeRenderer(mesh, material, Placement{0, 0, 0});
    renderer->SetBlendShapeWeight(0, 50);
    SkinnedMeshRenderer::SetGPUSkinningEnabled(true);
    renderer->OnBecameVisibleHandler();
    SkinVisibleRenderers(1, nullptr);
    EXPECT_FALSE(renderer->IsSkinBufferGPU()) << "an active blend shape is skinned on the CPU";
    Draw(*renderer, *material);
    std::vector<Point> rest = m_Rest;
    rest[4].y += 0.2f;
    rest[5].y += 0.2f;
    ExpectCoverage(ExpectedCorners(rest), {255, 255, 255, 255}, "half the raise");
}

INSTANTIATE_TEST_SUITE_P(GLES, SkinnedMeshRendererGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace skinned_mesh_gles
