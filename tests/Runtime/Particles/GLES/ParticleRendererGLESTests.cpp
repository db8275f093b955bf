// Particle systems drawn by a camera through the render loop on the OpenGL ES device. The expected picture
// is worked out from the particles alone: an orthographic camera of size 1 maps world x and y in [-1, 1]
// onto the target, so each particle's square (or diamond, stretched strip, mesh copy) covers the pixel
// centres that fall inside it. Pixels whose centres lie within a small margin of an edge are not compared.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/Particles/Legacy/EllipsoidParticleEmitter.h"
#include "Runtime/Particles/Legacy/ParticleRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Particles/GLES/ParticleSceneObjects.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/GlesDrawTest.h"
#include "tests/support/SceneRenderingServices.h"
#include "tests/support/TestFolders.h"

namespace
{
constexpr int kSize = 32;
using Rgb = std::array<int, 3>;

// World x or y of a pixel centre.
float PixelCentre(int p) { return (float(p) + 0.5f) * 2.0f / float(kSize) - 1.0f; }

struct Placed
{
    Vector3f position;
    float size;
    float rotation;
    ColorRGBA32 color;
    Vector3f velocity{0, 0, 0};
};

// A shape's coverage test at a point: > margin inside, < -margin outside, between: not compared.
using Coverage = std::function<float(float x, float y)>;

struct ExpectedShape
{
    Coverage coverage;
    Rgb color;
};

Coverage Square(float cx, float cy, float half)
{
    return [=](float x, float y) { return half - std::fmax(std::fabs(x - cx), std::fabs(y - cy)); };
}
Coverage Diamond(float cx, float cy, float halfDiagonal)
{
    return [=](float x, float y) { return (halfDiagonal - std::fabs(x - cx) - std::fabs(y - cy)) * 0.7071f; };
}
Coverage Box(float x0, float y0, float x1, float y1)
{
    return [=](float x, float y) { return std::fmin(std::fmin(x - x0, x1 - x), std::fmin(y - y0, y1 - y)); };
}

class ParticleRendererDrawTest : public GlesDrawTest
{
protected:
    ParticleRendererDrawTest() : GlesDrawTest(kSize) {}

    void SetUp() override
    {
        GlesDrawTest::SetUp();
        if (!DeviceReady())
            return;
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        RenderManager::Destroy();
        RenderManager::Create();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        RendererScene::Destroy();
        RendererScene::Create();
        InstallSceneRenderingServices();
        std::string text;
        ASSERT_TRUE(ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, "Unlit-TransparentColored.shader")));
        m_Shader = MakeResetObject<Shader>();
        ASSERT_TRUE(m_Shader->SetScript(text));
        Texture2D* white = MakeResetObject<Texture2D>();
        ASSERT_TRUE(white->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0));
        uint8_t* texel = white->GetRawImageData();
        texel[0] = texel[1] = texel[2] = texel[3] = 255;
        white->Apply(false, false);
        m_Material = Material::CreateMaterial(m_Shader, 0);
        m_Material->SetTexture(InternShaderPropertyName("_MainTex"), white);
        MakeCamera();
    }

    void ReleaseDrawObjects() override
    {
        RenderTexture::SetActive(nullptr);
        RendererScene::Destroy();
        RenderManager::Destroy();
        InstallCameraServices(nullptr);
        Shader::ResetProcessState();
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
        FreeMessageHandler();
    }



    void MakeCamera()
    {
        GameObject* go = MakeSceneGameObject(Vector3f(0, 0, 0));
        m_Camera = AddSceneComponent<Camera>(go);
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetNear(0.5f);
        m_Camera->SetFar(20.0f);
        m_Camera->SetClearFlags(2);
        m_Camera->SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
    }

    // A system holding exactly these particles (in its local space, its transform at `origin`).
    ParticleSystem* MakeSystem(GameObject* go, const std::vector<Placed>& particles)
    {
        auto* system = AddSceneComponent<ParticleSystem>(go);
        system->initialModule.startSize.scalar = 3.0f; // the bounds' margin covers the largest particle
        ParticleBuffer& buffer = system->GetParticles();
        buffer.SetCount(particles.size());
        for (size_t i = 0; i < particles.size(); ++i)
        {
            const Placed& p = particles[i];
            buffer.position[i] = p.position;
            buffer.velocity[i] = p.velocity;
            buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
            buffer.rotation[i] = p.rotation;
            buffer.size[i] = p.size;
            buffer.color[i] = p.color;
            buffer.randomSeed[i] = uint32_t(i + 1);
            buffer.startLifetime[i] = 5.0f;
            buffer.lifetime[i] = 4.0f;
        }
        return system;
    }

    ParticleSystemRenderer* AddRenderer(GameObject* go)
    {
        auto* renderer = AddSceneComponent<ParticleSystemRenderer>(go);
        renderer->SetSharedMaterial(0, m_Material);
        return renderer;
    }

    // The simulation's end of frame: bounds, then the renderer joins the scene with them.
    void Draw(std::initializer_list<ParticleSystem*> systems)
    {
        for (ParticleSystem* system : systems)
        {
            system->UpdateBounds(system->GetParticles());
            system->FinishUpdate();
        }
        Renderer::ProcessUpdateList();
        RenderOffscreenCameras();
        RenderCameras();
    }

    void ExpectPicture(const std::vector<ExpectedShape>& shapes)
    {
        const std::vector<DrawnPixel> pixels = ReadTarget();
        constexpr float kMargin = 0.04f; // a little over half a pixel
        int mismatches = 0, compared = 0;
        for (int py = 0; py < kSize; ++py)
            for (int px = 0; px < kSize; ++px)
            {
                const float x = PixelCentre(px), y = PixelCentre(py);
                Rgb want = {0, 0, 0};
                bool ambiguous = false;
                for (const ExpectedShape& shape : shapes)
                {
                    const float c = shape.coverage(x, y);
                    if (std::fabs(c) < kMargin)
                        ambiguous = true;
                    else if (c > 0.0f)
                        want = shape.color;
                }
                if (ambiguous)
                    continue;
                ++compared;
                const DrawnPixel& got = pixels[size_t(py * kSize + px)];
                bool same = true;
                for (int c = 0; c < 3; ++c)
                    same = same && std::abs(got[size_t(c)] - want[size_t(c)]) <= 2;
                if (!same && mismatches++ < 4)
                    ADD_FAILURE() << "pixel (" << px << ", " << py << "): got " << got[0] << ", " << got[1] << ", "
                                  << got[2] << " want " << want[0] << ", " << want[1] << ", " << want[2];
            }
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(compared, kSize * kSize / 2);
    }

    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
};

const ColorRGBA32 kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kYellow(255, 255, 0, 255);

TEST_P(ParticleRendererDrawTest, BillboardsShowWhereTheirParticlesAreProjected)
{
    // Local space of an emitter at (0.25, 0, 0): particle positions are offsets from it. A red square of
    // side 0.5, a green one of 0.25, a yellow one turned by 45 degrees (a diamond), and a blue one of size 3
    // that the size limit (half the viewport: 1 world unit) cuts to side 1.
    GameObject* go = MakeSceneGameObject(Vector3f(0.25f, 0, 0));
    ParticleSystem* system = MakeSystem(go, {{{-0.75f, -0.5f, 5}, 0.5f, 0.0f, kRed},
                                             {{0.25f, -0.5f, 5}, 0.25f, 0.0f, kGreen},
                                             {{-0.75f, 0.5f, 5}, 0.5f, 0.7853982f, kYellow},
                                             {{0.25f, 0.5f, 6}, 3.0f, 0.0f, kBlue}});
    AddRenderer(go);
    Draw({system});
    ExpectPicture({{Square(-0.5f, -0.5f, 0.25f), {255, 0, 0}},
                   {Square(0.5f, -0.5f, 0.125f), {0, 255, 0}},
                   {Diamond(-0.5f, 0.5f, 0.25f * std::sqrt(2.0f)), {255, 255, 0}},
                   {Square(0.5f, 0.5f, 0.5f), {0, 0, 255}}});
}

TEST_P(ParticleRendererDrawTest, StretchedParticlesReachBackAlongTheirVelocity)
{
    // Moving along +x at speed 2 with velocity scale 0.25 and length scale 1: the strip reaches back by
    // 0.25 x 2 + 1 x 0.2 = 0.7 behind the particle and is 0.2 wide. A particle at rest draws nothing.
    GameObject* go = MakeSceneGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system = MakeSystem(go, {{{0.5f, 0.25f, 5}, 0.2f, 0.0f, kGreen, {2, 0, 0}},
                                             {{-0.5f, -0.5f, 5}, 0.4f, 0.0f, kRed}});
    ParticleSystemRenderer* renderer = AddRenderer(go);
    renderer->m_RenderMode = kParticleRenderStretch;
    renderer->m_VelocityScale = 0.25f;
    renderer->m_LengthScale = 1.0f;
    Draw({system});
    ExpectPicture({{Box(0.5f - 0.7f, 0.15f, 0.5f, 0.35f), {0, 255, 0}}});
}

TEST_P(ParticleRendererDrawTest, MeshParticlesDrawTheirMeshScaledAndPlacedPerParticle)
{
    // A unit quad mesh (corners at +-0.5), two particles of sizes 0.5 and 0.25: copies of side 0.5 and 0.25,
    // tinted by the particle colour times the mesh's white.
    Mesh* quad = MakeResetObject<Mesh>();
    quad->SetVertices(std::vector<Vector3f>{{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad->SetUv(0, uvs, 4);
    ASSERT_TRUE(quad->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles));
    GameObject* go = MakeSceneGameObject(Vector3f(0, 0, 0));
    ParticleSystem* system =
        MakeSystem(go, {{{-0.5f, 0.0f, 5}, 0.5f, 0.0f, kBlue}, {{0.5f, 0.25f, 5}, 0.25f, 0.0f, kYellow}});
    ParticleSystemRenderer* renderer = AddRenderer(go);
    renderer->m_RenderMode = kParticleRenderMesh;
    renderer->m_Mesh1 = PPtr<Mesh>(quad); // m_Mesh left empty: the second reference is cached first
    renderer->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    ASSERT_EQ(renderer->GetCachedMesh(0), quad);
    Draw({system});
    ExpectPicture({{Square(-0.5f, 0.0f, 0.25f), {0, 0, 255}}, {Square(0.5f, 0.25f, 0.125f), {255, 255, 0}}});
}

TEST_P(ParticleRendererDrawTest, AChildSystemWithoutRendererIsDrawnByItsParents)
{
    // The child simulates locally under a parent at (0.5, 0, 0) moved by (-0.25, 0.5) more: its particle at
    // local (0, 0, 5) appears at world (0.25, 0.5). The parent's own particle is at (-0.5, -0.5).
    GameObject* parent = MakeSceneGameObject(Vector3f(0, 0, 0));
    ParticleSystem* parentSystem = MakeSystem(parent, {{{-0.5f, -0.5f, 5}, 0.5f, 0.0f, kRed}});
    AddRenderer(parent);
    GameObject* child = MakeSceneGameObject(Vector3f(0.25f, 0.5f, 0), &parent->GetTransform());
    ParticleSystem* childSystem = MakeSystem(child, {{{0, 0, 5}, 0.5f, 0.0f, kGreen}});
    EXPECT_EQ(ParticleSystemRenderer::CountRenderedParticles(*parentSystem), 2u);
    Draw({childSystem, parentSystem});
    ExpectPicture({{Square(-0.5f, -0.5f, 0.25f), {255, 0, 0}}, {Square(0.25f, 0.5f, 0.25f), {0, 255, 0}}});
}

TEST_P(ParticleRendererDrawTest, RenderersSharingAMaterialDrawInOneChunkUpToItsSize)
{
    // Two renderers of one material, 2 and 1 particles: one draw of 12 vertices for both, counted as a batch
    // of two objects and 6 triangles. Two of 3000 particles each exceed a chunk (5333) and draw apart.
    GameObject* a = MakeSceneGameObject(Vector3f(0, 0, 0));
    ParticleSystem* first = MakeSystem(a, {{{-0.5f, -0.5f, 5}, 0.5f, 0.0f, kRed}, {{0.5f, 0.5f, 5}, 0.5f, 0.0f, kRed}});
    AddRenderer(a);
    GameObject* b = MakeSceneGameObject(Vector3f(0, 0, 0));
    ParticleSystem* second = MakeSystem(b, {{{-0.5f, 0.5f, 5}, 0.5f, 0.0f, kGreen}});
    AddRenderer(b);
    const GfxDeviceFrameCounters before = m_Device->GetFrameStats().GetCounters();
    Draw({first, second});
    const GfxDeviceFrameCounters after = m_Device->GetFrameStats().GetCounters();
    EXPECT_EQ(after.drawCalls - before.drawCalls, 1);
    EXPECT_EQ(after.batchedDrawCalls - before.batchedDrawCalls, 2);
    EXPECT_EQ(after.batchedTriangles - before.batchedTriangles, 6);
    ExpectPicture({{Square(-0.5f, -0.5f, 0.25f), {255, 0, 0}},
                   {Square(0.5f, 0.5f, 0.25f), {255, 0, 0}},
                   {Square(-0.5f, 0.5f, 0.25f), {0, 255, 0}}});

    const std::vector<Placed> many(3000, Placed{{0.5f, -0.5f, 5}, 0.1f, 0.0f, kBlue});
    GameObject* c = MakeSceneGameObject(Vector3f(0, 0, 0));
    ParticleSystem* third = MakeSystem(c, many);
    AddRenderer(c);
    GameObject* d = MakeSceneGameObject(Vector3f(0, 0, 0));
    ParticleSystem* fourth = MakeSystem(d, many);
    AddRenderer(d);
    first->GetParticles().SetCount(0);
    second->GetParticles().SetCount(0);
    const int64_t drawsBefore = m_Device->GetFrameStats().GetCounters().drawCalls;
    Draw({first, second, third, fourth});
    EXPECT_EQ(m_Device->GetFrameStats().GetCounters().drawCalls - drawsBefore, 2);
}

// ---- The legacy particle renderer ----

// An emitter holding exactly these particles in world space, its renderer drawing with the test material.
EllipsoidParticleEmitter* MakeLegacyEmitter(GameObject* go, const std::vector<Placed>& particles, Material* material)
{
    auto* emitter = AddSceneComponent<EllipsoidParticleEmitter>(go);
    emitter->m_Emit = false;
    LegacyParticleArray& array = emitter->GetParticles();
    LegacyParticleInfo& info = emitter->GetInfo();
    info.useWorldSpace = true;
    info.boundsMin = info.boundsMax = particles.empty() ? Vector3f(0, 0, 0) : particles[0].position;
    for (const Placed& p : particles)
    {
        LegacyParticle particle{};
        particle.position = p.position;
        particle.velocity = p.velocity;
        particle.size = p.size;
        particle.rotation = p.rotation;
        particle.energy = particle.startEnergy = 1.0f;
        particle.color = p.color;
        array.push_back(particle);
        info.Encapsulate(p.position);
        info.maxParticleSize = std::max(info.maxParticleSize, p.size);
    }
    auto* renderer = AddSceneComponent<ParticleRenderer>(go);
    renderer->SetSharedMaterial(0, material);
    return emitter;
}

TEST_P(ParticleRendererDrawTest, LegacyEmitterParticlesDrawAsCameraFacingQuads)
{
    // Squares of side 0.5 (red) and 0.25 (green), a red-yellow one turned by 45 degrees (a diamond), and a
    // blue one of size 1 that the size limit (a quarter of the 2-unit viewport: 0.5) cuts to side 0.5.
    GameObject* go = MakeSceneGameObject(Vector3f(0.3f, -0.2f, 0));
    EllipsoidParticleEmitter* emitter = MakeLegacyEmitter(go,
                                                          {{{-0.5f, -0.5f, 5}, 0.5f, 0.0f, kRed},
                                                           {{0.5f, -0.5f, 5}, 0.25f, 0.0f, kGreen},
                                                           {{-0.5f, 0.5f, 5}, 0.5f, 0.7853982f, kYellow},
                                                           {{0.5f, 0.5f, 6}, 1.0f, 0.0f, kBlue}},
                                                          m_Material);
    // The emitter's frame asks for the renderer's refresh; the scene update puts it in the scene.
    emitter->UpdateParticleSystem(0.02f);
    Renderer::ProcessUpdateList();
    RenderOffscreenCameras();
    RenderCameras();
    // The rotated path, once taken, carries over to the blue particle after it: a square turned by 0 still.
    ExpectPicture({{Square(-0.5f, -0.5f, 0.25f), {255, 0, 0}},
                   {Square(0.5f, -0.5f, 0.125f), {0, 255, 0}},
                   {Diamond(-0.5f, 0.5f, 0.25f * std::sqrt(2.0f)), {255, 255, 0}},
                   {Square(0.5f, 0.5f, 0.25f), {0, 0, 255}}});
}

TEST_P(ParticleRendererDrawTest, LegacyRendererBoundsAndSceneFollowTheEmitter)
{
    GameObject* go = MakeSceneGameObject(Vector3f(0, 0, 0));
    EllipsoidParticleEmitter* emitter =
        MakeLegacyEmitter(go, {{{-0.5f, 0.0f, 5}, 0.4f, 0.0f, kRed}, {{0.5f, 0.25f, 4}, 0.2f, 0.0f, kRed}}, m_Material);
    auto* renderer = static_cast<ParticleRenderer*>(go->QueryComponentByClassID(ParticleRenderer::kClassID));
    renderer->RequestSceneUpdate();
    Renderer::ProcessUpdateList();
    EXPECT_TRUE(renderer->GetHasContent());
    renderer->UpdateTransformInfo();
    // The particle box padded by 0.7071 x the largest size on every side.
    const AABB& box = renderer->GetTransformInfo().worldAABB;
    const float pad = 0.4f * 0.70710677f;
    EXPECT_NEAR(box.GetMin().x, -0.5f - pad, 1e-5f);
    EXPECT_NEAR(box.GetMax().y, 0.25f + pad, 1e-5f);
    EXPECT_NEAR(box.GetMin().z, 4.0f - pad, 1e-5f);
    // An empty emitter takes the renderer out of the scene: nothing is drawn.
    emitter->GetParticles().clear();
    renderer->RequestSceneUpdate();
    Renderer::ProcessUpdateList();
    EXPECT_FALSE(renderer->GetHasContent());
    RenderOffscreenCameras();
    RenderCameras();
    ExpectPicture({});

    // The texture sheet: 4 x 2 frames, frame 0 the top-left tile, frames left to right then down.
    renderer->m_XTile = 4;
    renderer->m_YTile = 2;
    renderer->BuildUVFrames();
    ASSERT_EQ(renderer->GetUVFrames().size(), 8u);
    const Rectf& first = renderer->GetUVFrames()[0];
    const Rectf& fifth = renderer->GetUVFrames()[4];
    EXPECT_EQ(first.x, 0.0f);
    EXPECT_EQ(first.y, 0.5f);
    EXPECT_EQ(first.width, 0.25f);
    EXPECT_EQ(first.height, 0.5f);
    EXPECT_EQ(fifth.x, 0.0f);
    EXPECT_EQ(fifth.y, 0.0f);
    renderer->m_XTile = 1;
    renderer->m_YTile = 1;
    renderer->BuildUVFrames();
    EXPECT_TRUE(renderer->GetUVFrames().empty());
}

INSTANTIATE_TEST_SUITE_P(GLES, ParticleRendererDrawTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "ES" + std::to_string(info.param); });
} // namespace
