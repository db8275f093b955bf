// A script rebuilding a 1,000-quad mesh each frame through the engine script API (Scripts.QuadStrip of the
// bridge's fixture program: positions and colours refilled in its own arrays, then Clear, vertices, uv,
// colours and triangles handed to the mesh), against the same mesh rebuilt natively from arrays of the same
// shape through the engine's Mesh. "ratio" is the script's time per rebuild over the native one's.
// Run: taskset -c 0,1 build/benchmarks/Mono/VornaMeshScriptBenchmarks
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Mesh/Mesh.h"
#include "benchmarks/RatioMain.h"
#include "tests/Runtime/Mono/Rendering/RenderingScriptWorld.h"

namespace
{
constexpr int kQuads = 1000;

// The runtime and the engine classes, set up once for the process.
RenderingScriptWorld& World()
{
    static RenderingScriptWorld* world = []
    {
        auto* w = new RenderingScriptWorld();
        w->SetUp();
        return w;
    }();
    return *world;
}

// The native side of the same work as QuadStrip.Rebuild.
struct NativeQuadStrip
{
    std::vector<Vector3f> vertices = std::vector<Vector3f>(4 * kQuads);
    std::vector<Vector2f> uv = std::vector<Vector2f>(4 * kQuads);
    std::vector<ColorRGBA32> colours = std::vector<ColorRGBA32>(4 * kQuads);
    std::vector<int32_t> triangles = std::vector<int32_t>(6 * kQuads);
    Mesh* mesh = nullptr;

    void Rebuild(float phase)
    {
        for (int q = 0; q < kQuads; ++q)
        {
            const int v = 4 * q;
            const float x0 = float(q), x1 = float(q) + 1, y0 = phase, y1 = phase + 1;
            vertices[v] = Vector3f(x0, y0, 0);
            vertices[v + 1] = Vector3f(x0, y1, 0);
            vertices[v + 2] = Vector3f(x1, y1, 0);
            vertices[v + 3] = Vector3f(x1, y0, 0);
            uv[v] = Vector2f(0, 0);
            uv[v + 1] = Vector2f(0, 1);
            uv[v + 2] = Vector2f(1, 1);
            uv[v + 3] = Vector2f(1, 0);
            const int corners[6] = {0, 1, 2, 0, 2, 3};
            for (int k = 0; k < 6; ++k)
                triangles[size_t(6 * q + k)] = v + corners[k];
            const ColorRGBA32 colour(uint8_t(q), uint8_t(q >> 8), 128, 255);
            for (int k = 0; k < 4; ++k)
                colours[size_t(v + k)] = colour;
        }
        mesh->Clear(true);
        mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
        mesh->SetUv(0, uv.data(), uint32_t(uv.size()));
        mesh->SetColors(colours.data(), uint32_t(colours.size()));
        mesh->SetSubMeshCount(1, false);
        mesh->SetTrianglesInt32(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles);
    }
};

void BM_QuadMeshRebuild_Engine(benchmark::State& state)
{
    World();
    Scripts_QuadStrip_t* strip = New_Scripts_QuadStrip_Int32(kQuads);
    float phase = 0;
    for (auto _ : state)
    {
        Call_Scripts_QuadStrip_Rebuild_Single(strip, phase);
        phase += 0.001f;
    }
    const Mesh* mesh = RenderingScriptWorld::NativeOf<Mesh>(Call_Scripts_QuadStrip_get_mesh(strip));
    if (mesh == nullptr || mesh->GetVertexCount() != 4 * kQuads || mesh->GetTotalIndexCount() != 6 * kQuads)
        state.SkipWithError("the script's mesh is not the 1,000-quad mesh");
}

void BM_QuadMeshRebuild_Reference(benchmark::State& state)
{
    World();
    NativeQuadStrip strip;
    strip.mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    strip.mesh->Reset();
    strip.mesh->MarkDynamic();
    float phase = 0;
    for (auto _ : state)
    {
        strip.Rebuild(phase);
        phase += 0.001f;
    }
    if (strip.mesh->GetVertexCount() != 4 * kQuads)
        state.SkipWithError("the native mesh is not the 1,000-quad mesh");
    DeleteObject(strip.mesh);
}

BENCHMARK(BM_QuadMeshRebuild_Engine)->Name("quad mesh rebuild (1,000 quads):engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadMeshRebuild_Reference)->Name("quad mesh rebuild (1,000 quads):reference")->Unit(benchmark::kMicrosecond);

} // namespace

VORNA_BENCHMARK_RATIO_MAIN()
