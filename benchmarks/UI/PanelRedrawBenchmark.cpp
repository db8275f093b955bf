// One panel of 500 (and of 5,000) flat-colour widgets (five materials in equal depth runs), every widget recoloured
// each frame, so every widget refills its quad and the panel refills its five draw calls: one whole frame
// (the widgets' update pass and the panels' late pass) per iteration. The reference builds the same 500
// quads natively (positions through each widget's offset, colours, texture coordinates, the index buffer)
// into one engine mesh. "ratio" is the toolkit's frame over the native build; "per_widget_ns" each side's
// time per widget (flat from 500 to 5,000 where the pass's cost does not grow with the panel's footprint).
// Both sides run on the player's allocators (the main thread's, set up as the player's start-up does), not on the
// start-up fallback pools that every label uses before that, and the widgets on the managed heap as the runtime
// starts it in the player (its first stretch on huge pages; ZENTU_GC_PLAIN_PAGES=1 measures small pages).
// Run: taskset -c 0,1 build/benchmarks/UI/VornaUIBenchmarks
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Memory/AllocatorRouter.h"
#include "benchmarks/RatioMain.h"
#include "tests/scripts/game/UIToolkitFixture.h"

namespace
{
constexpr int kMaterials = 5;
const bool kPlayerAllocators = (GetAllocatorRouter()->InitializeThreadDefault(), true);

class PanelPass : public ui_test::UIToolkitTest
{
public:
    void TestBody() override {}
    void Open()
    {
        SetUpTestSuite();
        SetUp();
    }
    void Close() { TearDown(); }
    using UIToolkitTest::Frame;
    using UIToolkitTest::NewMaterial;
    using UIToolkitTest::NewPanel;
    using UIToolkitTest::NewQuad;
    using UIToolkitTest::ObjectOf;
};

template <int kWidgets>
void BM_PanelRedraw_Engine(benchmark::State& state)
{
    PanelPass fixture;
    fixture.Open();
    Material* materials[kMaterials];
    for (int m = 0; m < kMaterials; ++m)
        materials[m] = fixture.NewMaterial("Bench");
    ui_test::PanelRef panel = fixture.NewPanel();
    // managed-reference-scan: allowed (widgets are components of live game objects the fixture keeps)
    std::vector<ui_test::QuadRef> widgets;
    for (int i = 0; i < kWidgets; ++i)
        widgets.push_back(fixture.NewQuad(fixture.ObjectOf(panel), materials[i * kMaterials / kWidgets], i,
                                          ui_test::V3{float(i % 25) * 20, float(i / 25) * 20, 0}, 16, 16));
    fixture.Frame();
    fixture.Frame();
    float phase = 0;
    for (auto _ : state)
    {
        phase = phase > 0.9f ? 0.0f : phase + 0.01f;
        for (ui_test::QuadRef w : widgets)
            Call_Game_Widget_set_color_VornaEngine_Color(w, ui_test::Colour{phase, 1 - phase, 0.5f, 1});
        fixture.Frame();
    }
    state.counters["per_widget_ns"] =
        benchmark::Counter(double(kWidgets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (ui_test::DrawCallCount(panel) != kMaterials)
        state.SkipWithError("the panel did not batch into one draw call per material");
    fixture.Close();
}

template <int kWidgets>
void BM_PanelRedraw_Reference(benchmark::State& state)
{
    PanelPass fixture;
    fixture.Open();
    Mesh* mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    mesh->Reset();
    mesh->MarkDynamic();
    std::vector<Vector3f> vertices(4 * kWidgets);
    std::vector<Vector2f> uv(4 * kWidgets);
    std::vector<ColorRGBA32> colours(4 * kWidgets);
    std::vector<int32_t> triangles(6 * kWidgets);
    float phase = 0;
    for (auto _ : state)
    {
        phase = phase > 0.9f ? 0.0f : phase + 0.01f;
        const ColorRGBA32 c = ColorRGBA32::FromColorRGBAf(ColorRGBAf(phase, 1 - phase, 0.5f, 1));
        for (int i = 0; i < kWidgets; ++i)
        {
            const float x = float(i % 25) * 20, y = float(i / 25) * 20;
            const int v = 4 * i;
            vertices[size_t(v)] = Vector3f(x - 8, y - 8, 0);
            vertices[size_t(v + 1)] = Vector3f(x - 8, y + 8, 0);
            vertices[size_t(v + 2)] = Vector3f(x + 8, y + 8, 0);
            vertices[size_t(v + 3)] = Vector3f(x + 8, y - 8, 0);
            uv[size_t(v)] = Vector2f(0, 0);
            uv[size_t(v + 1)] = Vector2f(0, 1);
            uv[size_t(v + 2)] = Vector2f(1, 1);
            uv[size_t(v + 3)] = Vector2f(1, 0);
            const int corners[6] = {0, 1, 2, 2, 3, 0};
            for (int k = 0; k < 6; ++k)
                triangles[size_t(6 * i + k)] = v + corners[k];
            for (int k = 0; k < 4; ++k)
                colours[size_t(v + k)] = c;
        }
        mesh->Clear(true);
        mesh->SetVertices(vertices.data(), uint32_t(vertices.size()));
        mesh->SetUv(0, uv.data(), uint32_t(uv.size()));
        mesh->SetColors(colours.data(), uint32_t(colours.size()));
        mesh->SetSubMeshCount(1, false);
        mesh->SetTrianglesInt32(triangles.data(), uint32_t(triangles.size()), 0, kMeshTopologyTriangles);
    }
    state.counters["per_widget_ns"] =
        benchmark::Counter(double(kWidgets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    DeleteObject(mesh);
    fixture.Close();
}

BENCHMARK(BM_PanelRedraw_Engine<500>)->Name("panel redraw (500 widgets):engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelRedraw_Reference<500>)->Name("panel redraw (500 widgets):reference")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelRedraw_Engine<5000>)->Name("panel redraw (5000 widgets):engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PanelRedraw_Reference<5000>)->Name("panel redraw (5000 widgets):reference")->Unit(benchmark::kMicrosecond);

} // namespace

VORNA_BENCHMARK_RATIO_MAIN()
