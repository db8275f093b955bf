// Camera culling of 10,000 renderers: the renderer scene's culling (the plane test, then the node test on
// the survivors) and its plane test alone, each against a plain loop that tests the same boxes against the
// same planes one box at a time. Prints the ratio of the engine to the plain loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Runtime/Culling/RendererScene.h"
#include "Runtime/Culling/SceneCulling.h"
#include "Runtime/Geometry/Intersection.h"
#include "benchmarks/RatioMain.h"

namespace
{
// Times frustum culling of one fixed set of random boxes by the renderer scene, by the plane test
// alone and by a loop over single boxes. World is built once on first use and holds each box
// twice, in a registered renderer and in a flat array at the same index, beside the six planes
// that all three benchmarks use. Each of them writes the indices of visible boxes into a buffer
// with room for every renderer, so no result can overrun it.
constexpr int kRenderers = 10000;

// A renderer whose world box never changes: the dirty flags are cleared and UpdateTransformInfo is
// empty, so the box given to the constructor is not replaced by a computed one.
class FixedRenderer : public BaseRenderer
{
public:
    explicit FixedRenderer(const AABB& box) : BaseRenderer(kRendererMesh)
    {
        m_TransformInfo.worldAABB = box;
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const VertexChannelBindings&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }
};

// 10,000 boxes spread around a camera at the origin looking down -z (about a third in view), and its planes.
struct World
{
    // The scene is given references to these renderers. Holding them by pointer keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<FixedRenderer>> renderers;
    std::vector<AABB> boxes;
    Vector4f planes[6];

    World()
    {
        // The fixed seed gives the same boxes on every run of a build, so timings can be compared.
        std::mt19937 random(42);
        std::uniform_real_distribution<float> lateral(-150.0f, 150.0f), depth(-200.0f, 50.0f), size(0.2f, 4.0f);
        RendererScene::Create();
        for (int i = 0; i < kRenderers; ++i)
        {
            const AABB box(Vector3f(lateral(random), lateral(random), depth(random)),
                           Vector3f(size(random), size(random), size(random)));
            boxes.push_back(box);
            renderers.push_back(std::make_unique<FixedRenderer>(box));
            GetRendererScene().AddRenderer(*renderers.back());
        }
        Matrix4x4f projection, inverse;
        // Depths run from -200 to 50 while the view ends at -180, so both the near and the far
        // plane have boxes to reject.
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 180.0f);
        Matrix4x4f::Invert(projection, inverse);
        Vector3f c[8];
        // The camera sits unrotated at the origin, so the inverse projection alone yields corners
        // in world space.
        GetFrustumCorners(inverse, c);
        // Inward planes through three corners of each face.
        auto plane = [](const Vector3f& a, const Vector3f& b, const Vector3f& d, const Vector3f& inside)
        {
            Vector3f n = Normalize(Cross(b - a, d - a));
            // Flipping by a point known to be inside makes the winding of the three corners
            // irrelevant. A point p is then inside when Dot(n, p) + w >= 0: the far plane at z =
            // -180 becomes (0, 0, 1, 180).
            if (Dot(n, inside - a) < 0.0f)
                n = -n;
            return Vector4f(n.x, n.y, n.z, -Dot(n, a));
        };
        // The midpoint between a near corner and the far corner diagonally opposite lies strictly
        // inside the frustum.
        const Vector3f centre = (c[0] + c[6]) * 0.5f;
        planes[0] = plane(c[0], c[3], c[4], centre);
        planes[1] = plane(c[1], c[2], c[5], centre);
        planes[2] = plane(c[0], c[1], c[4], centre);
        planes[3] = plane(c[3], c[2], c[7], centre);
        planes[4] = plane(c[0], c[1], c[2], centre);
        planes[5] = plane(c[4], c[5], c[6], centre);
    }
};

World& GetWorld()
{
    static World world;
    return world;
}

void SceneCull(benchmark::State& state)
{
    World& world = GetWorld();
    SceneCullingParameters parameters;
    for (int i = 0; i < 6; ++i)
        parameters.cullingPlanes[i] = world.planes[i];
    parameters.cullingPlaneCount = 6;
    // Gathered once before the loop, so only the culling itself is timed.
    GetRendererScene().FillCullingInputs(parameters.inputs);
    std::vector<int32_t> storage(kRenderers);
    CullingOutput outputs[kCullingInputCount];
    outputs[kDynamicRenderers].visible = storage.data();
    for (auto _ : state)
    {
        CullSceneInputs(parameters, outputs);
        benchmark::DoNotOptimize(outputs[kDynamicRenderers].count);
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

void PlaneTest(benchmark::State& state)
{
    World& world = GetWorld();
    std::vector<int32_t> visible(kRenderers);
    for (auto _ : state)
    {
        const int n = CullBoxesAgainstPlanes(world.boxes.data(), world.boxes.size(), world.planes, 6, visible.data());
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}

void PlainLoop(benchmark::State& state)
{
    World& world = GetWorld();
    std::vector<int32_t> visible(kRenderers);
    for (auto _ : state)
    {
        int n = 0;
        for (int k = 0; k < kRenderers; ++k)
            if (IntersectAABBPlanes(world.boxes[size_t(k)], world.planes, 6))
                visible[size_t(n++)] = k;
        benchmark::DoNotOptimize(n);
        // Without this the compiler could drop the stores into the index list, and the loop would
        // do less work than the engine.
        benchmark::DoNotOptimize(visible.data());
    }
    state.SetItemsProcessed(state.iterations() * kRenderers);
}
} // namespace

BENCHMARK(SceneCull)->Name("Cull_Scene10000:engine")->Unit(benchmark::kMicrosecond);
// The same loop is registered twice so that each engine row has a reference row under its own
// name.
BENCHMARK(PlainLoop)->Name("Cull_Scene10000:reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlaneTest)->Name("Cull_Planes10000:engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainLoop)->Name("Cull_Planes10000:reference")->Unit(benchmark::kMicrosecond);
VORNA_BENCHMARK_RATIO_MAIN();
