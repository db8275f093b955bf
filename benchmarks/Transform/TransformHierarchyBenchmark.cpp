// World matrices of a deep chain and of a wide fan of Transforms after their root moves: the root's
// notification invalidates the subtree, then every matrix is recomputed in hierarchy order.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Transform/Transform.h"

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

void BM_DeepHierarchyWorldMatrices(benchmark::State& state) { UpdateAfterRootMove(state, true); }
void BM_WideHierarchyWorldMatrices(benchmark::State& state) { UpdateAfterRootMove(state, false); }
}

BENCHMARK(BM_DeepHierarchyWorldMatrices)->Arg(1000)->Arg(10000);
BENCHMARK(BM_WideHierarchyWorldMatrices)->Arg(1000)->Arg(10000);
BENCHMARK_MAIN();
