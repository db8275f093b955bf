// 2,000 quads of one lit material ("Diffuse", a directional light) drawn per frame: through a camera's
// render (the scene cull, the per-object light lists and blocks, the object lists, the forward loop's sort and
// its batch queue) against a plain loop that sets the same pass once and draws each quad's mesh with its
// world matrix straight through the device. Both sides wait for the GPU at the end of the frame. Prints the
// ratio of the engine to the plain loop.
//
// Built with VORNA_QUADS_PEER_SCENE (VornaQuadsPeerBenchmark) it draws instead the scene the peer engine draws
// in benchmarks/RenderLoops/GodotQuads: unlit quads of 16 x 16 pixels blended by their alpha (as the peer's
// sprites are), one 16 x 16 checker texture (unfiltered and clamped, as the peer's is made), in a grid over a
// 1136 x 640 target, with no light (the peer's scene has none); QuadsAgainstPeer.sh times both. VORNA_QUADS
// sets the count (default 2,000: a 50 x 40 grid; other counts keep the grid's 5:4 shape, so beyond 2,000 the
// quads overlap their neighbours).
// There every frame ends with the whole frame read back to memory, as the player's present does here.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Interfaces/CameraServices.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/RendererSceneServices.h"
#include "Runtime/RenderLoops/RenderLoop.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "benchmarks/RatioMain.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/GlesDrawTarget.h"
#include "tests/support/SceneRenderingServices.h"

namespace
{
#ifdef VORNA_QUADS_PEER_SCENE
// The count from VORNA_QUADS, and the grid's columns: 50 * sqrt(count / 2000), rounded (25 at 500, 100 at
// 8,000, 200 at 32,000), as the peer's script works them out.
int QuadCount()
{
    const char* text = std::getenv("VORNA_QUADS");
    const int count = text != nullptr ? std::atoi(text) : 0;
    return count > 0 ? count : 2000;
}
int ColumnCount(int count) { return std::max(1, int(std::lround(50.0 * std::sqrt(count / 2000.0)))); }
const int kQuads = QuadCount();
const int kColumns = ColumnCount(kQuads);
#else
constexpr int kQuads = 2000;
constexpr int kColumns = 50; // 50 x 40 quads
#endif
#ifdef VORNA_QUADS_PEER_SCENE
constexpr int kWidth = 1136;
constexpr int kHeight = 640;
constexpr int kTexture = 16; // the texture's size and each quad's size in pixels
#else
constexpr int kWidth = 256;
constexpr int kHeight = 256;
#endif

template <class T>
T* Make()
{
    auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    object->Reset();
    return object;
}

GameObject* MakeGameObject(const Vector3f& position, Transform** transformOut = nullptr)
{
    GameObject* go = Make<GameObject>();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    auto* transform = static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
    transform->SetPosition(position);
    if (transformOut != nullptr)
        *transformOut = transform;
    return go;
}

// The scene: an orthographic camera over a grid of small quads (one mesh, one material), a directional light.
struct World
{
    std::unique_ptr<GlesContext> context;
    GlesDrawTarget target;
    GfxDeviceGLES20* device = nullptr;
    Shader* shader = nullptr;
    Material* material = nullptr;
    Mesh* mesh = nullptr;
    Camera* camera = nullptr;
    std::vector<Matrix4x4f> matrices;
    bool ready = false;

    World()
    {
        std::string error;
        context = GlesContext::Create(2, nullptr, &error);
        if (context == nullptr || !GlesContext::SetCurrent(context.get()) || !target.CreateTargetOfSize(kWidth, kHeight))
        {
            std::fprintf(stderr, "no OpenGL ES 2.0 target: %s\n", error.c_str());
            return;
        }
        device = target.StartDevice(kWidth, kHeight, 2);
        if (device == nullptr)
            return;
        InitializeShaderPropertyServices();
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        RenderManager::Create();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        RendererScene::Create();
        InstallSceneRenderingServices();

        auto* quality = Make<QualitySettings>();
        quality->m_QualitySettings = {QualitySetting()};
        quality->m_QualitySettings[0].pixelLightCount = 2;
        SetManagerInTable(kQualitySettings, quality);
        SetManagerInTable(kRenderSettings, Make<RenderSettings>());

#ifdef VORNA_QUADS_PEER_SCENE
        // Blended over what lies below by the texel's alpha, as the peer's sprites are.
        const char* shaderFile = "Unlit-TransparentColored.shader";
#else
        const char* shaderFile = "Normal-Diffuse.shader";
#endif
        std::string text;
        if (!ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, shaderFile)))
            return;
        shader = Make<Shader>();
        if (!shader->SetScript(text))
            return;
        Texture2D* texture = Make<Texture2D>();
#ifdef VORNA_QUADS_PEER_SCENE
        // The peer's checker: 4 x 4 squares of two colours, its rows counted from the top as the peer's
        // picture's are (the texture's rows run bottom up), so each quad shows the peer's picture.
        texture->InitTexture(kTexture, kTexture, kTexFormatRGBA32, 0u, 1, 0);
        uint8_t* texel = texture->GetRawImageData();
        for (int y = 0; y < kTexture; ++y)
            for (int x = 0; x < kTexture; ++x, texel += 4)
            {
                const bool on = (x / 4 + (kTexture - 1 - y) / 4) % 2 == 0;
                texel[0] = on ? 230 : 51;
                texel[1] = on ? 204 : 77;
                texel[2] = on ? 51 : 204;
                texel[3] = 255;
            }
        texture->Apply(false, false);
        // As the peer's texture is made (no filter, no repeat, no mipmaps): each quad's pixel centres lie on its
        // texels' centres, so a filtered read would give the same pixels at the cost of four texel reads.
        texture->SetFilterMode(kTexFilterNearest);
        texture->SetWrapMode(kTexWrapClamp);
        material = Material::CreateMaterial(shader, 0);
        material->SetTexture(InternShaderPropertyName("_MainTex"), texture);
        // A quad of kTexture pixels (world units are pixels, y up) with its lower left corner at the origin.
        const float lo = 0.0f;
        const float hi = float(kTexture);
        const float cellWidth = float(kWidth) / kColumns;
        const float cellHeight = float(kHeight) / float((kQuads + kColumns - 1) / kColumns);
#else
        texture->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0);
        uint8_t* texel = texture->GetRawImageData();
        texel[0] = texel[1] = texel[2] = texel[3] = 255;
        texture->Apply(false, false);
        material = Material::CreateMaterial(shader, 0);
        material->SetColor(InternShaderPropertyName("_Color"), ColorRGBAf(0.8f, 0.7f, 0.6f, 1.0f));
        material->SetTexture(InternShaderPropertyName("_MainTex"), texture);
        // A quad of 0.03 x 0.03 facing the camera.
        const float lo = -0.015f;
        const float hi = 0.015f;
#endif
        mesh = Make<Mesh>();
        mesh->SetVertices(std::vector<Vector3f>{{lo, lo, 0}, {lo, hi, 0}, {hi, hi, 0}, {hi, lo, 0}});
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh->SetNormals(normals, 4);
        const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->SetUv(0, uvs, 4);
#ifdef VORNA_QUADS_PEER_SCENE
        const ColorRGBA32 white[4] = {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255),
                                      ColorRGBA32(255, 255, 255, 255), ColorRGBA32(255, 255, 255, 255)};
        mesh->SetColors(white, 4);
#endif
        mesh->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles);

        std::string componentError;
        for (int i = 0; i < kQuads; ++i)
        {
#ifdef VORNA_QUADS_PEER_SCENE
            // Rows from the top, as the peer places them, each corner on a whole pixel; each quad a little
            // nearer than the one before, so the blended queue, drawn far to near, draws them in the peer's
            // order (the later one over its neighbours where they overlap).
            const Vector3f position(std::floor(float(i % kColumns) * cellWidth) - kWidth / 2,
                                    kHeight / 2 - std::floor(float(i / kColumns) * cellHeight) - kTexture,
                                    6.0f - float(i) / float(kQuads));
#else
            const Vector3f position(-0.98f + 0.04f * float(i % kColumns), -0.98f + 0.04f * float(i / kColumns), 5.0f);
#endif
            GameObject* go = MakeGameObject(position);
            static_cast<MeshFilter*>(AddComponentUnchecked(*go, MeshFilter::kClassID, nullptr, nullptr, &componentError))
                ->SetSharedMesh(PPtr<Mesh>(mesh));
            static_cast<MeshRenderer*>(AddComponentUnchecked(*go, MeshRenderer::kClassID, nullptr, nullptr, &componentError))
                ->SetSharedMaterial(0, material);
            Matrix4x4f m;
            m.SetTranslate(position);
            matrices.push_back(m);
        }
        Renderer::ProcessUpdateList();

#ifndef VORNA_QUADS_PEER_SCENE
        // The lit quads' light. The peer's scene has none, and its unlit sprites ask for none.
        Transform* lightTransform = nullptr;
        GameObject* lightObject = MakeGameObject(Vector3f(0, 0, 0), &lightTransform);
        lightTransform->SetRotation(Quaternionf(0.5f, 0.0f, 0.0f, 0.8660254f)); // 60 degrees about x
        auto* light = static_cast<Light*>(AddComponentUnchecked(*lightObject, Light::kClassID, nullptr, nullptr, &componentError));
        light->SetType(kLightTypeDirectional);
        light->SetIntensity(0.5f);
#endif

        GameObject* cameraObject = MakeGameObject(Vector3f(0, 0, 0));
        camera = static_cast<Camera*>(AddComponentUnchecked(*cameraObject, Camera::kClassID, nullptr, nullptr, &componentError));
        camera->SetOrthographic(true);
#ifdef VORNA_QUADS_PEER_SCENE
        camera->SetOrthographicSize(kHeight / 2.0f);
#else
        camera->SetOrthographicSize(1.0f);
#endif
        camera->SetNear(0.5f);
        camera->SetFar(20.0f);
        camera->SetClearFlags(2);
        ready = true;
    }
};

World& GetWorld()
{
    static World world;
    return world;
}

void CameraRender(benchmark::State& state)
{
    World& world = GetWorld();
    if (!world.ready)
    {
        state.SkipWithError("no scene");
        return;
    }
#ifdef VORNA_QUADS_PEER_SCENE
    // The first quad (top left) must show the peer's checker along its top row of squares: the picture's
    // texel (1, 1) lies in a square of the first colour, texel (4, 1) in one of the second. No other quad
    // reaches the screen's pixel row 1 or columns 1 and 4 at any count (the next column starts 5 pixels on at
    // 32,000 quads, the next row 4 down). Read in the target's bottom-up rows.
    RenderCameras();
    uint8_t on[4] = {}, off[4] = {};
    glReadPixels(1, kHeight - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, on);
    glReadPixels(4, kHeight - 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, off);
    if (on[0] != 230 || on[1] != 204 || on[2] != 51 || off[0] != 51 || off[1] != 77 || off[2] != 204)
    {
        state.SkipWithError("the quads are not drawn as the peer draws them");
        return;
    }
#endif
#ifdef VORNA_QUADS_PEER_SCENE
    // Each frame ends as the player's headless present ends it (and as the peer's does: it draws into an
    // offscreen viewport and reads it back): the whole frame read back out of the rasteriser into memory.
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 4);
    for (auto _ : state)
    {
        RenderCameras();
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
        benchmark::DoNotOptimize(frame.data());
    }
    // VORNA_QUADS_FRAME=<file>: the last frame's pixels (RGBA, rows bottom up) written there, for comparing
    // the frames of two builds byte for byte.
    if (const char* path = std::getenv("VORNA_QUADS_FRAME"))
        if (std::FILE* file = std::fopen(path, "wb"))
        {
            std::fwrite(frame.data(), 1, frame.size(), file);
            std::fclose(file);
        }
#else
    for (auto _ : state)
    {
        RenderCameras();
        glFinish();
    }
#endif
}

#ifndef VORNA_QUADS_PEER_SCENE

// The quads one by one with the pass set once; the light values are those the camera's frame left in the
// device (one camera frame runs first).
void PlainDeviceDraws(benchmark::State& state)
{
    World& world = GetWorld();
    if (!world.ready)
    {
        state.SkipWithError("no scene");
        return;
    }
    RenderCameras();
    GfxDevice& device = *world.device;
    const float clear[4] = {0, 0, 0, 1};
    for (auto _ : state)
    {
        device.Clear(kGfxClearAll, clear, 1.0f, 0);
        const VertexChannelBindings* channels = world.material->SetPassWithShader(0, world.shader, 0);
        if (channels != nullptr)
            for (const Matrix4x4f& m : world.matrices)
            {
                device.SetWorldMatrix(m.GetPtr());
                DrawMeshSubmesh(*channels, *world.mesh, 0);
            }
        glFinish();
    }
}
#endif
} // namespace

#ifdef VORNA_QUADS_PEER_SCENE
BENCHMARK(CameraRender)->Name("Quads_1136x640:engine")->Unit(benchmark::kMillisecond);
#else
BENCHMARK(CameraRender)->Name("Forward_Quads2000:engine")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainDeviceDraws)->Name("Forward_Quads2000:reference")->Unit(benchmark::kMillisecond);
#endif
VORNA_BENCHMARK_RATIO_MAIN();
