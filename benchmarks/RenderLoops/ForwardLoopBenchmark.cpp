// 2,000 quads of one lit material ("Diffuse", a directional light) drawn per frame: through a camera's
// render (the scene cull, the per-object light lists and blocks, the object lists, the forward loop's sort and
// its batch queue) against a plain loop that sets the same pass once and draws each quad's mesh with its
// world matrix straight through the device. Both sides wait for the GPU at the end of the frame. Prints the
// ratio of the engine to the plain loop.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Platform/GLES/GlesContext.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraServices.h"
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
#include "Runtime/Shaders/ShaderPropertyServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "benchmarks/RatioMain.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"
#include "tests/support/GlesDrawTarget.h"
#include "tests/support/SceneRenderingServices.h"

namespace
{
constexpr int kQuads = 2000;
constexpr int kColumns = 50; // 50 x 40 quads
constexpr int kSize = 256;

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
        if (context == nullptr || !GlesContext::SetCurrent(context.get()) || !target.CreateTarget(kSize))
        {
            std::fprintf(stderr, "no OpenGL ES 2.0 target: %s\n", error.c_str());
            return;
        }
        device = target.StartDevice(kSize, 2);
        if (device == nullptr)
            return;
        InitializeShaderPropertyServices();
        ClassRegistryBuilder builder(ClassRegistryBuilder::kFromEngineList);
        builder.Engine({RegisterAllClasses});
        FinishWithMessageTables(builder);
        GetGlobalManagerTable().InitClassIDs();
        RenderManager::Create();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kSize, kSize));
        RendererScene::Create();
        InstallSceneRenderingServices();

        auto* quality = Make<QualitySettings>();
        quality->m_QualitySettings = {QualitySetting()};
        quality->m_QualitySettings[0].pixelLightCount = 2;
        SetManagerInTable(kQualitySettings, quality);
        SetManagerInTable(kRenderSettings, Make<RenderSettings>());

        std::string text;
        if (!ReadTextFile(text, JoinPath(VORNA_CONTENT_SHADER_FOLDER, "Normal-Diffuse.shader")))
            return;
        shader = Make<Shader>();
        if (!shader->SetScript(text))
            return;
        Texture2D* white = Make<Texture2D>();
        white->InitTexture(1, 1, kTexFormatRGBA32, 0u, 1, 0);
        uint8_t* texel = white->GetRawImageData();
        texel[0] = texel[1] = texel[2] = texel[3] = 255;
        white->Apply(false, false);
        material = Material::CreateMaterial(shader, 0);
        material->SetColor(InternShaderPropertyName("_Color"), ColorRGBAf(0.8f, 0.7f, 0.6f, 1.0f));
        material->SetTexture(InternShaderPropertyName("_MainTex"), white);

        // A quad of 0.03 x 0.03 facing the camera.
        const float h = 0.015f;
        mesh = Make<Mesh>();
        mesh->SetVertices(std::vector<Vector3f>{{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        mesh->SetNormals(normals, 4);
        const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        mesh->SetUv(0, uvs, 4);
        mesh->SetIndices(0, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}, kMeshTopologyTriangles);

        std::string componentError;
        for (int i = 0; i < kQuads; ++i)
        {
            const Vector3f position(-0.98f + 0.04f * float(i % kColumns), -0.98f + 0.04f * float(i / kColumns), 5.0f);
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

        Transform* lightTransform = nullptr;
        GameObject* lightObject = MakeGameObject(Vector3f(0, 0, 0), &lightTransform);
        lightTransform->SetRotation(Quaternionf(0.5f, 0.0f, 0.0f, 0.8660254f)); // 60 degrees about x
        auto* light = static_cast<Light*>(AddComponentUnchecked(*lightObject, Light::kClassID, nullptr, nullptr, &componentError));
        light->SetType(kLightTypeDirectional);
        light->SetIntensity(0.5f);

        GameObject* cameraObject = MakeGameObject(Vector3f(0, 0, 0));
        camera = static_cast<Camera*>(AddComponentUnchecked(*cameraObject, Camera::kClassID, nullptr, nullptr, &componentError));
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(1.0f);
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
    for (auto _ : state)
    {
        RenderCameras();
        glFinish();
    }
}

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
} // namespace

BENCHMARK(CameraRender)->Name("Forward_Quads2000:engine")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainDeviceDraws)->Name("Forward_Quads2000:reference")->Unit(benchmark::kMillisecond);
VORNA_BENCHMARK_RATIO_MAIN();
