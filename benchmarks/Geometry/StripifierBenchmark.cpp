// Stripifier and welding throughput on grids of growing size: time per triangle should stay flat.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Geometry/TriangleStripifier.h"
#include "Runtime/Geometry/VertexWelding.h"
#include "Runtime/Math/Vector3.h"

namespace
{
// Times triangle stripping and vertex welding on square grids of several sizes. Both start from
// the index list built here; the weld benchmark turns every index into a separate position, so
// shared corners become duplicates to merge. Throughput counts triangles for stripping and input
// vertices for welding.
std::vector<uint32_t> Grid(uint32_t side)
{
    std::vector<uint32_t> indices;
    for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
        {
            // A row has side + 1 vertices. With side 2, cell (1, 1) gives a = 4, b = 5, c = 7, d =
            // 8, and its two triangles share the edge b-c.
            const uint32_t a = y * (side + 1) + x, b = a + 1, c = a + side + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, c, c, b, d});
        }
    return indices;
}

void BM_StripifyGrid(benchmark::State& state)
{
    const std::vector<uint32_t> indices = Grid(static_cast<uint32_t>(state.range(0)));
    std::vector<uint32_t> strip;
    for (auto _ : state)
    {
        StripifyTriangleList(indices.data(), indices.size(), strip);
        benchmark::DoNotOptimize(strip.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(indices.size() / 3));
}
BENCHMARK(BM_StripifyGrid)->Arg(16)->Arg(64)->Arg(128);

void BM_WeldSplitGrid(benchmark::State& state)
{
    // Every triangle with its own three vertices: welding merges them back into the grid.
    const uint32_t side = static_cast<uint32_t>(state.range(0));
    const std::vector<uint32_t> grid = Grid(side);
    std::vector<Vector3f> source;
    for (uint32_t index : grid)
        source.emplace_back(float(index % (side + 1)), float(index / (side + 1)), 0.0f);
    for (auto _ : state)
    {
        // Welding changes its arrays in place, so each iteration starts from fresh copies, and the
        // copying is part of the measured time.
        std::vector<Vector3f> positions = source;
        std::vector<uint16_t> indices(positions.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<uint16_t>(i);
        std::vector<uint16_t> remap;
        benchmark::DoNotOptimize(WeldVertexPositions(positions, indices, remap));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
}
// The indices are 16 bits wide: side 100 makes 60,000 vertices, which fits, while 128 would make
// 98,304.
BENCHMARK(BM_WeldSplitGrid)->Arg(16)->Arg(64)->Arg(100);
}

BENCHMARK_MAIN();
