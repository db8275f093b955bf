// World matrices of a deep chain and of a wide fan of Transforms after their root moves: the root's
// notification invalidates the subtree, then every matrix is recomputed in hierarchy order. The
// ...ToFlatArray lines run the chain and a flat-array loop doing the same matrix work (each local matrix
// from position and rotation, times the parent's world matrix) in turn in every iteration, and report the
// flat loop's time over the hierarchy's ("ratio": 1.0 is as fast as the flat loop). The WorldMatrices_Chain10000
// row runs the chain and the flat loop as two cases, repetitions interleaved, and prints the chain's CPU time
// over the loop's (its inverse is the chain's speed as a fraction of the loop's).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixKernels.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Transform/Transform.h"
#include "benchmarks/RatioMain.h"

namespace
{
void RegisterOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    InitializeObjectRegistries();
    RegisterClass_Object();
    RegisterClass_EditorExtension();
    RegisterClass_Component();
    RegisterClass_Transform();
    InitializeClasses();
}

Transform* NewTransform()
{
    auto* t = static_cast<Transform*>(
        CreateObjectOfClass(Transform::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    t->Reset();
    t->SetLocalPosition(Vector3f(0.01f, 0.02f, 0.0f));
    t->SetLocalRotation(Quaternionf(0.0f, 0.0087f, 0.0f, 0.99996f));
    return t;
}

void Attach(Transform* child, Transform* parent)
{
    child->SetParentLinkInternal(parent);
    parent->GetChildrenInternal().push_back(TransformLink(child));
}

// In hierarchy order, the root first.
std::vector<Transform*> Build(int count, bool deep)
{
    RegisterOnce();
    std::vector<Transform*> all;
    all.reserve(count);
    all.push_back(NewTransform());
    for (int i = 1; i < count; ++i)
    {
        Transform* t = NewTransform();
        Attach(t, deep ? all.back() : all.front());
        all.push_back(t);
    }
    return all;
}

void Release(std::vector<Transform*>& all)
{
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        DeleteObject(*it);
    all.clear();
}

void UpdateAfterRootMove(benchmark::State& state, bool deep)
{
    std::vector<Transform*> all = Build(static_cast<int>(state.range(0)), deep);
    float x = 0.0f;
    float sink = 0.0f;
    for (auto _ : state)
    {
        x += 0.001f;
        all.front()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        for (Transform* t : all)
        {
            Matrix4x4f m;
            t->ComputeLocalToWorld(m);
            sink += m[12];
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Release(all);
}

// The deep chain against the flat loop over arrays of the same poses.
void BM_DeepHierarchyToFlatArray(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const int count = static_cast<int>(state.range(0));
    std::vector<Transform*> all = Build(count, true);
    std::vector<Vector3f> positions(count, Vector3f(0.01f, 0.02f, 0.0f));
    std::vector<Quaternionf> rotations(count, Quaternionf(0.0f, 0.0087f, 0.0f, 0.99996f));
    std::vector<Matrix4x4f> world(count);
    float x = 0.0f;
    float sink = 0.0f;
    double chainSeconds = 0;
    double flatSeconds = 0;
    for (auto _ : state)
    {
        x += 0.001f;
        const auto start = Clock::now();
        all.front()->SetLocalPosition(Vector3f(x, 0.0f, 0.0f));
        for (Transform* t : all)
        {
            Matrix4x4f m;
            t->ComputeLocalToWorld(m);
            sink += m[12];
        }
        const auto middle = Clock::now();
        positions[0] = Vector3f(x, 0.0f, 0.0f);
        world[0].SetTR(positions[0], rotations[0]);
        sink += world[0][12];
        for (int i = 1; i < count; ++i)
        {
            Matrix4x4f local;
            local.SetTR(positions[i], rotations[i]);
            MultiplyMatrices4x4(&world[i - 1], &local, &world[i]);
            sink += world[i][12];
        }
        const auto end = Clock::now();
        chainSeconds += std::chrono::duration<double>(middle - start).count();
        flatSeconds += std::chrono::duration<double>(end - middle).count();
    }
    benchmark::DoNotOptimize(sink);
    // The same matrices both ways: the figure compares equal work.
    Matrix4x4f last;
    all.back()->ComputeLocalToWorld(last);
    if (std::abs(last[12] - world.back()[12]) > 1e-3f * (1.0f + std::abs(last[12])))
        state.SkipWithError("the chain and the flat loop disagree");
    state.counters["ratio"] = chainSeconds > 0 ? flatSeconds / chainSeconds : 0;
    state.SetItemsProcessed(state.iterations() * count);
    Release(all);
}

// The same two loops as cases of their own for the ratio main, which interleaves their repetitions and
// compares CPU times: the chain after its root moved, and the flat loop over arrays of the same poses.
void ChainAfterRootMove(benchmark::State& state) { UpdateAfterRootMove(state, true); }

void FlatArrayLoop(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Vector3f> positions(count, Vector3f(0.01f, 0.02f, 0.0f));
    std::vector<Quaternionf> rotations(count, Quaternionf(0.0f, 0.0087f, 0.0f, 0.99996f));
    std::vector<Matrix4x4f> world(count);
    float x = 0.0f;
    float sink = 0.0f;
    for (auto _ : state)
    {
        x += 0.001f;
        positions[0] = Vector3f(x, 0.0f, 0.0f);
        world[0].SetTR(positions[0], rotations[0]);
        sink += world[0][12];
        for (int i = 1; i < count; ++i)
        {
            Matrix4x4f local;
            local.SetTR(positions[i], rotations[i]);
            MultiplyMatrices4x4(&world[i - 1], &local, &world[i]);
            sink += world[i][12];
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_DeepHierarchyWorldMatrices(benchmark::State& state) { UpdateAfterRootMove(state, true); }
void BM_WideHierarchyWorldMatrices(benchmark::State& state) { UpdateAfterRootMove(state, false); }
}

BENCHMARK(BM_DeepHierarchyWorldMatrices)->Arg(1000)->Arg(10000);
BENCHMARK(BM_WideHierarchyWorldMatrices)->Arg(1000)->Arg(10000);
BENCHMARK(BM_DeepHierarchyToFlatArray)->Arg(10000);
BENCHMARK(ChainAfterRootMove)->Name("WorldMatrices_Chain10000:engine")->Arg(10000);
BENCHMARK(FlatArrayLoop)->Name("WorldMatrices_Chain10000:reference")->Arg(10000);
VORNA_BENCHMARK_RATIO_MAIN();
