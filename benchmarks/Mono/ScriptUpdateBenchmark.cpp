// The behaviour manager's update pass over 1,000 script components whose Update only counts, against a
// C++ virtual call on 1,000 separately allocated objects; both in turn in every iteration, so both see the
// same machine load. "ratio" is the pass's time per call over the virtual call's (wall clock). The
// ScriptUpdate1000, ScriptUpdate10000 and ScriptUpdate30000 rows run the two as cases of their own at as
// many components (and as many objects) and compare CPU times; their "per_call" figures show how the
// cost of one call grows with the count.
// Run: taskset -c 0,1 build/benchmarks/Mono/VornaMonoBenchmarks
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "ScriptFixtures.gen.h"
#include "benchmarks/RatioMain.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"

namespace
{
constexpr int kComponents = 1000;

// The script-component fixture, opened and closed by hand instead of by the test runner.
class UpdatePass : public ScriptComponentTest
{
public:
    void TestBody() override {}
    void Open()
    {
        SetUpTestSuite();
        SetUp();
    }
    // Nothing here destroys a GameObject, so they go without the fixture's liveness check, which scans
    // every object for each one (quadratic at 30,000).
    void Close()
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        TearDown();
    }
    using ScriptComponentTest::AddScript;
    using ScriptComponentTest::NewGameObject;
};

struct Counted
{
    virtual ~Counted() = default;
    virtual void Update() = 0;
};
struct Counter final : Counted
{
    int calls = 0;
    void Update() override { ++calls; }
};

void BM_ScriptUpdatePassToVirtualCall(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    UpdatePass fixture;
    fixture.Open();
    std::vector<MonoBehaviour*> scripts;
    for (int i = 0; i < kComponents; ++i)
        scripts.push_back(fixture.AddScript(fixture.NewGameObject(), "UpdateCounter"));
    std::vector<std::unique_ptr<Counted>> owned;
    std::vector<Counted*> plain;
    for (int i = 0; i < kComponents; ++i)
    {
        owned.push_back(std::make_unique<Counter>());
        plain.push_back(owned.back().get());
    }
    BehaviourManager& manager = GetBehaviourManager();
    manager.Update(); // the deferred starts and the lists' first integration
    double engineSeconds = 0;
    double plainSeconds = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        manager.Update();
        const auto middle = Clock::now();
        for (Counted* counted : plain)
            counted->Update();
        benchmark::ClobberMemory();
        const auto end = Clock::now();
        engineSeconds += std::chrono::duration<double>(middle - start).count();
        plainSeconds += std::chrono::duration<double>(end - middle).count();
    }
    const double calls = static_cast<double>(state.iterations()) * kComponents;
    state.counters["engine_ns"] = engineSeconds / calls * 1e9;
    state.counters["virtual_ns"] = plainSeconds / calls * 1e9;
    state.counters["ratio"] = plainSeconds > 0 ? engineSeconds / plainSeconds : 0;
    // Every script was called once per pass: the figure is of real calls.
    const int expected = static_cast<int>(state.iterations()) + 1;
    for (MonoBehaviour* script : scripts)
        if (reinterpret_cast<Scripts_UpdateCounter_t*>(script->GetInstance())->m_Calls != expected)
        {
            state.SkipWithError("a script missed an Update call");
            break;
        }
    fixture.Close();
}
// The same two loops as cases of their own for the ratio main, which interleaves their repetitions and
// compares CPU times (the load of a shared machine does not count): "per_call" is the time of one call.
void ScriptUpdatePass(benchmark::State& state)
{
    const int components = static_cast<int>(state.range(0));
    UpdatePass fixture;
    fixture.Open();
    std::vector<MonoBehaviour*> scripts;
    for (int i = 0; i < components; ++i)
        scripts.push_back(fixture.AddScript(fixture.NewGameObject(), "UpdateCounter"));
    BehaviourManager& manager = GetBehaviourManager();
    manager.Update();
    for (auto _ : state)
        manager.Update();
    state.counters["per_call"] =
        benchmark::Counter(components, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    const int expected = static_cast<int>(state.iterations()) + 1;
    for (MonoBehaviour* script : scripts)
        if (reinterpret_cast<Scripts_UpdateCounter_t*>(script->GetInstance())->m_Calls != expected)
        {
            state.SkipWithError("a script missed an Update call");
            break;
        }
    fixture.Close();
}

void VirtualCalls(benchmark::State& state)
{
    const int components = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Counted>> owned;
    std::vector<Counted*> plain;
    for (int i = 0; i < components; ++i)
    {
        owned.push_back(std::make_unique<Counter>());
        plain.push_back(owned.back().get());
    }
    for (auto _ : state)
    {
        for (Counted* counted : plain)
            counted->Update();
        benchmark::ClobberMemory();
    }
    state.counters["per_call"] =
        benchmark::Counter(components, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(BM_ScriptUpdatePassToVirtualCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptUpdatePass)->Name("ScriptUpdate1000:engine")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(VirtualCalls)->Name("ScriptUpdate1000:reference")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptUpdatePass)->Name("ScriptUpdate10000:engine")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(VirtualCalls)->Name("ScriptUpdate10000:reference")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptUpdatePass)->Name("ScriptUpdate30000:engine")->Arg(30000)->Unit(benchmark::kMicrosecond);
BENCHMARK(VirtualCalls)->Name("ScriptUpdate30000:reference")->Arg(30000)->Unit(benchmark::kMicrosecond);
VORNA_BENCHMARK_RATIO_MAIN();
