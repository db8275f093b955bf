// The skinning pipeline against the bare kernel it ends in: one visible skinned mesh renderer (positions,
// normals and tangents, four bones per vertex over 32 bones) skinned by the per-frame step on the recording
// device (bone matrices from the transforms, the record, the device's job), against the vectorised kernel
// alone over the same vertices with matrices computed once. The ratio is the pipeline's cost per vertex
// over the kernel's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Math/VertexKernels.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "benchmarks/RatioMain.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/GameObjectTestSupport.h"

namespace
{
// Both cases draw on one cached scene, which GetScene builds for a given vertex count and rebuilds
// when the count changes. Pipeline runs the whole per-frame skinning step on the scene's visible
// renderer, while Kernel reads the same mesh's vertex stream and influences and calls the skinning
// kernel directly with the matrices saved in the scene. Only one renderer may be visible at a
// time, or Pipeline would skin more vertices than it reports. Building happens before the timed
// loops.
constexpr int kBones = 32;

// Lives for the rest of the process once created, since its device is installed as the global one.
// The mesh, renderer and matrices always describe the most recent build.
struct Scene
{
    RecordingGfxDevice device;
    Mesh* mesh = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    std::vector<Matrix4x4f> matrices;
};

// Creates an active GameObject with a Transform at the given position. The classes must already be
// registered, which GetScene does before its first call here. The caller gets a plain pointer, and
// nothing here destroys the object.
GameObject* NewGameObject(const Vector3f& position)
{
    auto* go = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    go->Reset();
    go->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    go->Activate();
    std::string error;
    auto* t = static_cast<Transform*>(AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error));
    t->SetPosition(position);
    return go;
}

Scene& GetScene(int vertexCount)
{
    static Scene* scene = nullptr;
    // The library may call a benchmark several times while it settles on an iteration count; this
    // test spares those calls a rebuild. A non-null scene has a mesh, because the first call fills
    // it in before returning.
    if (scene != nullptr && int(scene->mesh->GetVertexCount()) == vertexCount)
        return *scene;
    // Class registration and device installation happen once per process; a later vertex count
    // replaces only the mesh, the bones and the renderer.
    if (scene == nullptr)
    {
        ClassRegistryBuilder builder;
        builder.Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform,
                        RegisterClass_NamedObject, RegisterClass_Mesh, RegisterClass_MeshFilter, RegisterClass_Material,
                        RegisterClass_Renderer, RegisterClass_MeshRenderer, RegisterClass_SkinnedMeshRenderer});
        FinishWithMessageTables(builder);
        scene = new Scene();
        // As the player's headless device: the calls are counted, not kept (kept, the list of every
        // iteration's calls grows for the whole run, a cost of the harness and not of skinning).
        scene->device.SetKeepCalls(false);
        SetGfxDevice(&scene->device);
    }
    // Seeded anew for each build, so a given vertex count gets the same mesh each time it is
    // built.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, kBones - 1);
    auto* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    std::vector<Vector3f> positions, normals;
    std::vector<Vector4f> tangents;
    std::vector<BoneInfluence> skin(static_cast<size_t>(vertexCount));
    for (int v = 0; v < vertexCount; ++v)
    {
        positions.emplace_back(u(rng), u(rng), u(rng));
        normals.emplace_back(0.0f, 0.0f, 1.0f);
        tangents.emplace_back(1.0f, 0.0f, 0.0f, 1.0f);
        const float w[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        for (int k = 0; k < 4; ++k)
        {
            skin[size_t(v)].weight[k] = w[k];
            skin[size_t(v)].boneIndex[k] = pick(rng);
        }
    }
    mesh->SetVertices(positions);
    mesh->SetNormals(normals.data(), uint32_t(normals.size()));
    mesh->SetTangents(tangents.data(), uint32_t(tangents.size()));
    // One triangle is enough, as the skinning work measured here follows the vertices and not the
    // indices.
    mesh->SetIndices(0, {0, 1, 2}, kMeshTopologyTriangles);
    std::vector<Matrix4x4f> poses(kBones);
    std::vector<PPtr<Transform>> bones;
    for (int b = 0; b < kBones; ++b)
    {
        // With identity bind poses, a bone's local-to-world matrix equals its product with the
        // bind pose, so the matrices saved below need no further multiplication.
        poses[size_t(b)].SetIdentity();
        bones.emplace_back(&NewGameObject(Vector3f(u(rng), u(rng), u(rng)))->GetTransform());
    }
    mesh->SetBindposes(poses.data(), kBones);
    mesh->SetBoneWeights(skin.data(), uint32_t(skin.size()));
    GameObject* go = NewGameObject(Vector3f(0, 0, 0));
    std::string error;
    auto* renderer = static_cast<SkinnedMeshRenderer*>(
        AddComponentUnchecked(*go, SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
    renderer->SetMesh(mesh);
    // Four matches the influence count that Kernel asks for, keeping the two cases on the same
    // work.
    renderer->SetQuality(4);
    renderer->SetBones(bones);
    renderer->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // The previous renderer has to be hidden before its pointer is overwritten below. Otherwise,
    // after a change from 1000 to 20000 vertices, the step would still skin the old 1000 as well.
    if (scene->renderer != nullptr)
        scene->renderer->OnBecameInvisibleHandler();
    renderer->OnBecameVisibleHandler();
    scene->mesh = mesh;
    scene->renderer = renderer;
    scene->matrices.resize(kBones);
    // Taken once from the bones' transforms, so Kernel pays nothing for them in its loop, whereas
    // Pipeline's step works from the transforms each time.
    for (int b = 0; b < kBones; ++b)
        scene->matrices[size_t(b)] = bones[size_t(b)].Get()->GetLocalToWorldMatrix();
    return *scene;
}

// The scene is reached through the engine's own list of visible renderers, so the returned
// reference is not needed.
void Pipeline(benchmark::State& state)
{
    GetScene(int(state.range(0))); // builds the scene the pipeline skins
    for (auto _ : state)
    {
        SkinVisibleRenderers(1, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Kernel(benchmark::State& state)
{
    Scene& scene = GetScene(int(state.range(0)));
    const VertexData& data = scene.mesh->GetVertexData();
    const StreamInfo& stream = data.GetStreams()[0];
    // Covers stream 0 from its first vertex to one past the last, stride * vertex count bytes. The
    // kernel chosen below expects position, normal and tangent in each vertex of that stream, and
    // the output buffer has the same size.
    const uint8_t* begin = data.GetData() + stream.offset;
    const uint8_t* end = begin + size_t(stream.stride) * scene.mesh->GetVertexCount();
    std::vector<uint8_t> out(size_t(end - begin));
    const SkinVerticesKernel kernel = SelectSkinVerticesKernel(4, true, true);
    // Fetched before the loop, so the timed part is the kernel alone; the mesh must stay unchanged
    // while these pointers are in use.
    const void* influences = scene.mesh->GetBoneInfluences(4);
    for (auto _ : state)
    {
        kernel(scene.matrices.data(), begin, end, influences, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
} // namespace

// The engine and reference rows of a pair share the name before the colon and the same argument,
// so each ratio compares equal vertex counts.
BENCHMARK(Pipeline)->Name("skin 4 bones, 1000 vertices:engine")->Arg(1000);
BENCHMARK(Kernel)->Name("skin 4 bones, 1000 vertices:reference")->Arg(1000);
BENCHMARK(Pipeline)->Name("skin 4 bones, 20000 vertices:engine")->Arg(20000);
BENCHMARK(Kernel)->Name("skin 4 bones, 20000 vertices:reference")->Arg(20000);

VORNA_BENCHMARK_RATIO_MAIN()
