// Mesh renderers drawn through the OpenGL ES 2.0 device into an off-screen target: a renderer with a material
// covers exactly the pixels of its quad in the material's colour, and the batch queue draws runs of renderers
// with one pass in one draw, broken where the pass, the renderer kind, the transform type or the mesh size
// forbid it. Expected pixels come from the quads' corners the test places; draw counts from the device.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/RenderLoops/DrawingHelpers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/MeshIntermediateRenderer.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/ShaderPropertiesEnvironment.h"
#include "tests/support/TestFolders.h"

namespace
{
using Rgba = DrawnPixel;
constexpr int kSize = 16;

std::string ReadShaderText(const char* file)
{
    std::string text;
    EXPECT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, file))) << file;
    return text;
}

// A placed quad: centre (x, y) in clip space and half size h; pixel centres strictly inside are covered.
struct Quad
{
    float x, y, h;
    bool Covers(int px, int py) const
    {
        const float cx = (float(px) + 0.5f) / kSize * 2.0f - 1.0f;
        const float cy = (float(py) + 0.5f) / kSize * 2.0f - 1.0f;
        return std::fabs(cx - x) < h && std::fabs(cy - y) < h;
    }
};

class MeshRendererGLES : public GlesDrawTest
{
protected:
    MeshRendererGLES() : GlesDrawTest(kSize) {}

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
    }

    void ReleaseDrawObjects() override
    {
        Shader::ResetProcessState();
        DestroyAllObjects();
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

    // A quad of half size h around the origin in the z = 0 plane, two triangles; `extra` further vertices
    // (unused by the triangles, at the origin) make it as large as a test needs.
    Mesh* MakeQuadMesh(float h, int extra = 0)
    {
        Mesh* mesh = Make<Mesh>();
        std::vector<Vector3f> positions = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
        for (int i = 0; i < extra; ++i)
            positions.emplace_back(0.0f, 0.0f, 0.0f);
        mesh->SetVertices(positions);
        std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
        if (extra > 0)
            indices.insert(indices.end(), {uint16_t(positions.size() - 1), 0, 1});
        EXPECT_TRUE(mesh->SetIndices(0, indices, kMeshTopologyTriangles));
        return mesh;
    }

    Material* MakeColorMaterial(const ColorRGBAf& color)
    {
        Shader* shader = Make<Shader>();
        EXPECT_TRUE(shader->SetScript(ReadShaderText("Unlit-Color.shader")));
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetColor(m_Color, color);
        return material;
    }

    // A game object at the position with the given scale, a mesh filter naming the mesh and a mesh renderer
    // added after it, with the material.
    MeshRenderer* MakeRenderer(Mesh* mesh, Material* material, const Vector3f& position,
                               const Vector3f& scale = Vector3f(1, 1, 1))
    {
        auto* go = Make<GameObject>();
        go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        go->Activate();
        std::string error;
        auto* transform = static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
        transform->SetPosition(position);
        transform->SetLocalScale(scale);
        static_cast<MeshFilter*>(AddComponentUnchecked(*go, MeshFilter::kClassID, nullptr, nullptr, &error))
            ->SetSharedMesh(PPtr<Mesh>(mesh));
        auto* renderer = static_cast<MeshRenderer*>(AddComponentUnchecked(*go, MeshRenderer::kClassID, nullptr, nullptr, &error));
        renderer->SetSharedMaterial(0, material);
        return renderer;
    }

    void Clear()
    {
        const float black[4] = {0, 0, 0, 1};
        m_Device->Clear(kGfxClearAll, black, 1.0f, 0);
    }

    void ExpectPixels(const std::function<Rgba(int x, int y)>& expected) { ExpectTarget(expected); }

    int64_t DrawCalls() const { return m_Device->GetFrameStats().GetCounters().drawCalls; }

    static void Queue(BatchRenderer& batch, BaseRenderer* renderer, const VertexChannelBindings* pass)
    {
        renderer->RefreshTransformInfoIfDirty();
        const TransformInfo& info = renderer->GetTransformInfo();
        batch.Add(renderer, 0, pass, info.worldMatrix, info.transformType);
    }

    int32_t m_Color = -1;
};

const Rgba kBlack = {0, 0, 0, 255};

TEST_P(MeshRendererGLES, ARendererDrawsTheFiltersMeshInTheMaterialsColourAtItsPlace)
{
    Mesh* mesh = MakeQuadMesh(0.5f);
    Material* material = MakeColorMaterial(ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f));
    MeshRenderer* renderer = MakeRenderer(mesh, material, Vector3f(0.25f, -0.125f, 0));
    ASSERT_EQ(renderer->GetCachedMesh(), mesh) << "the renderer added after the filter took its mesh";

    Clear();
    const VertexChannelBindings* pass = material->SetPass(0);
    ASSERT_NE(pass, nullptr);
    BatchRenderer batch;
    Queue(batch, renderer, pass);
    const int64_t before = DrawCalls();
    batch.Flush();
    EXPECT_EQ(DrawCalls() - before, 1);
    const Quad quad{0.25f, -0.125f, 0.5f};
    const Rgba colour = {51, 102, 153, 255};
    ExpectPixels([&](int x, int y) { return quad.Covers(x, y) ? colour : kBlack; });

    // A filter that names no mesh any more: nothing is drawn.
    static_cast<MeshFilter*>(renderer->GetGameObjectPtr()->QueryComponentExactClassID(MeshFilter::kClassID))
        ->SetSharedMesh(PPtr<Mesh>());
    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    Queue(batch, renderer, pass);
    batch.Flush();
    ExpectPixels([&](int, int) { return kBlack; });
}

TEST_P(MeshRendererGLES, ANonUniformScaleDrawsAScaledCopyWithThePositionAndRotationMatrix)
{
    Mesh* mesh = MakeQuadMesh(0.25f);
    Material* material = MakeColorMaterial(ColorRGBAf(1, 1, 1, 1));
    MeshRenderer* renderer = MakeRenderer(mesh, material, Vector3f(0, 0, 0), Vector3f(2, 1, 1));
    Clear();
    const VertexChannelBindings* pass = material->SetPass(0);
    ASSERT_NE(pass, nullptr);
    BatchRenderer batch;
    Queue(batch, renderer, pass);
    batch.Flush();
    EXPECT_TRUE(renderer->HasScaledMesh());
    // Half sizes 0.5 across and 0.25 up.
    ExpectPixels([&](int x, int y) {
        const float cx = (float(x) + 0.5f) / kSize * 2 - 1, cy = (float(y) + 0.5f) / kSize * 2 - 1;
        return std::fabs(cx) < 0.5f && std::fabs(cy) < 0.25f ? Rgba{255, 255, 255, 255} : kBlack;
    });

    // Back to a uniform scale: the copy goes at the next draw and the mesh is drawn with the whole matrix.
    renderer->GetGameObjectPtr()->GetTransform().SetLocalScale(Vector3f(2, 2, 2));
    Clear();
    ASSERT_NE(material->SetPass(0), nullptr);
    Queue(batch, renderer, pass);
    batch.Flush();
    EXPECT_FALSE(renderer->HasScaledMesh());
    ExpectPixels([&](int x, int y) { return Quad{0, 0, 0.5f}.Covers(x, y) ? Rgba{255, 255, 255, 255} : kBlack; });
}

// Each row queues renderers in order; a letter names what is queued: A and B renderers with materials of
// two shaders (two passes), L a renderer of a mesh too large for dynamic batching, M a mirrored renderer
// (another transform type), I a mesh intermediate renderer (another renderer kind), F a renderer of another
// class that reports the mesh kind (the batch routine reads its entries as mesh renderers, so it must be
// drawn on its own).
struct BatchRow
{
    const char* sequence;
    int expectedDraws;
};

class MeshKindRenderer : public BaseRenderer
{
public:
    MeshKindRenderer(Mesh* mesh, const Vector3f& position) : BaseRenderer(kRendererMesh), m_Mesh(mesh)
    {
        m_Position = position;
    }
    void Render(int subsetIndex, const VertexChannelBindings& channels) override
    {
        ++renders;
        DrawMeshSubmesh(channels, *m_Mesh, uint32_t(subsetIndex));
    }
    void UpdateTransformInfo() override
    {
        m_TransformInfo.worldMatrix.SetTranslate(m_Position);
        m_TransformInfo.worldAABB = AABB(m_Position, Vector3f(0.125f, 0.125f, 0.0f));
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.125f, 0.125f, 0.0f));
        m_TransformInfo.invScale = 1.0f;
        m_TransformInfo.transformType = kNoScaleTransform;
    }
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
    int renders = 0;

private:
    Mesh* m_Mesh;
    Vector3f m_Position;
};

TEST_P(MeshRendererGLES, ConsecutiveRenderersWithOnePassAreDrawnInOneDrawUntilSomethingBreaksTheRun)
{
    const BatchRow rows[] = {
        {"AAA", 1}, {"AA", 1}, {"A", 1}, {"AAB", 2}, {"ABA", 3}, {"AABB", 2}, {"AAL", 2},
        {"ALA", 3}, {"AAMA", 3}, {"AAIA", 3}, {"AIAA", 3}, {"AAFA", 3}, {"FAA", 2}, {"AFFA", 4},
    };
    Mesh* small = MakeQuadMesh(0.125f);
    Mesh* large = MakeQuadMesh(0.125f, 300);
    Material* a = MakeColorMaterial(ColorRGBAf(1, 0, 0, 1));
    Material* b = MakeColorMaterial(ColorRGBAf(0, 1, 0, 1));
    for (const BatchRow& row : rows)
    {
        SCOPED_TRACE(row.sequence);
        BatchRenderer batch;
        const VertexChannelBindings* current = nullptr;
        Material* currentMaterial = nullptr;
        std::vector<Quad> drawn;
        std::vector<std::unique_ptr<MeshKindRenderer>> others;
        const int64_t before = DrawCalls();
        Clear();
        for (int i = 0; row.sequence[i] != 0; ++i)
        {
            const char c = row.sequence[i];
            Material* material = c == 'B' ? b : a;
            if (material != currentMaterial)
            {
                batch.Flush();
                current = material->SetPass(0);
                currentMaterial = material;
                ASSERT_NE(current, nullptr);
            }
            // Quads of half size 0.125 along a row, 0.5 apart, so none overlaps another.
            const Vector3f position(-0.75f + 0.5f * float(i), 0.25f, 0);
            if (c == 'I')
            {
                Matrix4x4f matrix;
                matrix.SetIdentity();
                matrix[12] = position.x;
                matrix[13] = position.y;
                IntermediateRenderer* renderer = AddMeshIntermediateRenderer(matrix, small, PPtr<Material>(a), 0, false,
                                                                             false, 0, nullptr);
                Queue(batch, renderer, current);
            }
            else if (c == 'F')
            {
                others.push_back(std::make_unique<MeshKindRenderer>(small, position));
                Queue(batch, others.back().get(), current);
            }
            else
            {
                MeshRenderer* renderer = MakeRenderer(c == 'L' ? large : small, material, position,
                                                      c == 'M' ? Vector3f(-1, 1, 1) : Vector3f(1, 1, 1));
                Queue(batch, renderer, current);
            }
            if (c != 'M')
                drawn.push_back(Quad{position.x, position.y, 0.125f});
        }
        batch.Flush();
        EXPECT_EQ(DrawCalls() - before, row.expectedDraws);
        for (const auto& other : others)
            EXPECT_EQ(other->renders, 1) << "a renderer of another class is drawn through its own Render";
        // Every quad is where its renderer placed it, batched or not (a mirrored one may be culled).
        const std::vector<Rgba> pixels = ReadTarget();
        for (const Quad& q : drawn)
        {
            const int px = int((q.x + 1.0f) * 0.5f * kSize), py = int((q.y + 1.0f) * 0.5f * kSize);
            EXPECT_NE(pixels[size_t(py * kSize + px)], kBlack) << "quad at " << q.x << ", " << q.y;
            EXPECT_EQ(pixels[size_t((py - 3) * kSize + px)], kBlack) << "below the quad at " << q.x;
        }
        GetRendererScene().GetIntermediateRenderers().Clear(0);
    }
}
// Three submeshes, quads side by side; index -1 draws them all with the matrix, an index past the end the
// last one only; the device's view and world matrices are those from before the call.
TEST_P(MeshRendererGLES, DrawMeshWithMatrixDrawsTheSubmeshesAndKeepsTheDeviceMatrices)
{
    Mesh* mesh = Make<Mesh>();
    std::vector<Vector3f> positions;
    for (int q = 0; q < 3; ++q)
    {
        const float x = -0.5f + 0.5f * float(q);
        for (const auto& c : {Vector3f(-0.125f, -0.125f, 0), Vector3f(-0.125f, 0.125f, 0), Vector3f(0.125f, 0.125f, 0),
                              Vector3f(0.125f, -0.125f, 0)})
            positions.emplace_back(x + c.x, c.y, 0.0f);
    }
    mesh->SetVertices(positions);
    for (uint32_t q = 0; q < 3; ++q)
    {
        const uint16_t b = uint16_t(4 * q);
        ASSERT_TRUE(mesh->SetIndices(q, {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)},
                                     kMeshTopologyTriangles));
    }
    Material* material = MakeColorMaterial(ColorRGBAf(1, 1, 1, 1));
    const VertexChannelBindings* pass = material->SetPass(0);
    ASSERT_NE(pass, nullptr);
    GetRenderManager().SetCurrentCameraID(0);
    Matrix4x4f view;
    view.SetIdentity();
    view[13] = 0.5f; // a view the call must leave as it is
    m_Device->SetViewMatrix(view.GetPtr());
    Matrix4x4f world;
    world.SetIdentity();
    world[12] = 0.75f;
    m_Device->SetWorldMatrix(world.GetPtr());

    Matrix4x4f up;
    up.SetIdentity();
    up[13] = -0.25f; // with the view's 0.5 the quads sit at y = 0.25
    const Rgba white = {255, 255, 255, 255};
    Clear();
    DrawMeshWithMatrix(*pass, *mesh, up, -1, 0);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(m_Device->GetViewMatrix()[i], view[i]) << "view element " << i;
        EXPECT_EQ(m_Device->GetWorldMatrix()[i], world[i]) << "world element " << i;
    }
    ExpectPixels([&](int x, int y) {
        for (int q = 0; q < 3; ++q)
            if (Quad{-0.5f + 0.5f * float(q), 0.25f, 0.125f}.Covers(x, y))
                return white;
        return kBlack;
    });

    Clear();
    DrawMeshWithMatrix(*pass, *mesh, up, 7, 0);
    ExpectPixels([&](int x, int y) { return Quad{0.5f, 0.25f, 0.125f}.Covers(x, y) ? white : kBlack; });
}

INSTANTIATE_TEST_SUITE_P(GLES, MeshRendererGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
