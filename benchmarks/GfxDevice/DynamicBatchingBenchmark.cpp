// Dynamic batching of many small meshes on the recording device, in vertices per second: the packed
// layout (kernel path), a layout the kernels cannot take (per-channel path), and sprites.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Each timed iteration records one batch: it opens the batch, appends the same small mesh or
// sprite many times with a slightly changed matrix, and closes it. SmallMesh builds its vertex
// bytes once, in one of two layouts holding the same values, so the two mesh cases differ only in
// how the streams are arranged. Construction stays outside the timed loops. Appends must fall
// between the begin and end calls, and their totals match the sizes announced at the start. The
// batching services are installed in main before a case runs.
const int kMeshVertices = 24;
const int kMeshIndices = 36;
const int kMeshesPerBatch = 200;

// A small box-like mesh: position, normal, uv0 interleaved (32 bytes), or position alone in stream 0
// with normal and uv0 in stream 1.
struct SmallMesh
{
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> indices;
    // Points into bytes, so bytes must not be resized after construction and this object must
    // outlive the draws that use it.
    VertexBufferData data;

    explicit SmallMesh(bool split)
    {
        bytes.resize(kMeshVertices * 32);
        for (int v = 0; v < kMeshVertices; ++v)
        {
            // Floats 0 to 2 are the position, 3 to 5 the normal (0, 0, 1), and 6 and 7 the uv
            // (0.5, 0.25).
            const float f[8] = {std::sin(float(v)), std::cos(float(v)), 0.1f * v, 0, 0, 1, 0.5f, 0.25f};
            if (split)
            {
                std::memcpy(&bytes[v * 12], f, 12);
                // The second stream starts after all the positions, at 24 * 12 = 288. Its 24 * 20
                // = 480 bytes end at 768, the same total as 24 * 32 in the packed layout.
                std::memcpy(&bytes[kMeshVertices * 12 + v * 20], f + 3, 20);
            }
            else
                std::memcpy(&bytes[v * 32], f, 32);
        }
        for (int q = 0; q < 6; ++q)
        {
            // Quad q = 1 gives b = 4 and the triangles 4, 5, 6 and 4, 6, 7. Six quads use exactly
            // 24 vertices and 36 indices, so this loop and the constants must change together.
            const uint16_t b = uint16_t(q * 4);
            const uint16_t quad[6] = {b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)};
            indices.insert(indices.end(), quad, quad + 6);
        }
        if (split)
        {
            data.channels[0] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
            data.channels[1] = ChannelInfo{1, 0, kChannelFormatFloat, 3};
            data.channels[3] = ChannelInfo{1, 12, kChannelFormatFloat, 2};
            data.streams[0] = StreamInfo{1, 0, 0, 12, 0};
            // The first number has one bit per channel in the stream: 10 is channels 1 and 3, and
            // the packed layout's 11 adds channel 0. Channel 2 is left as constructed.
            data.streams[1] = StreamInfo{10, uint32_t(kMeshVertices * 12), 0, 20, 0};
        }
        else
        {
            data.channels[0] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
            data.channels[1] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
            data.channels[3] = ChannelInfo{0, 24, kChannelFormatFloat, 2};
            data.streams[0] = StreamInfo{11, 0, 0, 32, 0};
        }
        data.buffer = bytes.data();
        data.bufferSize = int32_t(bytes.size());
        data.vertexCount = kMeshVertices;
    }
};

void BatchMeshes(benchmark::State& state, bool split)
{
    RecordingGfxDevice device;
    device.SetKeepCalls(false);
    SmallMesh mesh(split);
    IndexBufferData indices;
    indices.indices = mesh.indices.data();
    indices.count = kMeshIndices;
    Matrix4x4f m;
    // The quaternion is a 45 degree turn about y (sine and cosine of 22.5 degrees), so the
    // transform is more than a translation.
    m.SetTRS(Vector3f(1, 2, 3), Quaternionf(0.0f, 0.3826834f, 0.0f, 0.9238795f), Vector3f(1, 1, 1));
    const uint32_t mask = kVertexChannelMaskVertex | kVertexChannelMaskNormal | kVertexChannelMaskTexCoord0;
    for (auto _ : state)
    {
        device.BeginDynamicBatching(VertexChannelBindings(), mask, kMeshVertices * kMeshesPerBatch,
                                    kMeshIndices * kMeshesPerBatch, kPrimitiveTriangles);
        for (int i = 0; i < kMeshesPerBatch; ++i)
        {
            // Changing one element gives each mesh its own matrix without timing a full rebuild of
            // it.
            m.m_Data[12] = float(i);
            device.DynamicBatchMesh(m.m_Data, mesh.data, 0, kMeshVertices, indices, 0, kMeshIndices);
        }
        device.EndDynamicBatching(0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMeshVertices * kMeshesPerBatch);
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * kMeshVertices * kMeshesPerBatch, benchmark::Counter::kIsRate);
}

void BM_DynamicBatchPackedMeshes(benchmark::State& state) { BatchMeshes(state, false); }
void BM_DynamicBatchSplitStreamMeshes(benchmark::State& state) { BatchMeshes(state, true); }

void BM_DynamicBatchSprites(benchmark::State& state)
{
    RecordingGfxDevice device;
    device.SetKeepCalls(false);
    // Four corners of five floats each, position then uv: the third is (1, 1, 0) with uv (1, 1).
    const float vertices[20] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1};
    SpriteRenderData sprite;
    sprite.vertices = vertices;
    sprite.vertexCount = 4;
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    Matrix4x4f m;
    m.SetIdentity();
    // The mask asks for colour although the vertices carry none; it comes from the argument of
    // each sprite draw.
    const uint32_t mask = kVertexChannelMaskVertex | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    const int sprites = 1000;
    for (auto _ : state)
    {
        device.BeginDynamicBatching(VertexChannelBindings(), mask, 4 * sprites, 6 * sprites, kPrimitiveTriangles);
        for (int i = 0; i < sprites; ++i)
        {
            m.m_Data[12] = float(i);
            device.DynamicBatchSprite(m.m_Data, &sprite, 4, indices, 6, ColorRGBA32(255, 255, 255, 255));
        }
        device.EndDynamicBatching(0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 4 * sprites);
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * 4 * sprites, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK(BM_DynamicBatchPackedMeshes);
BENCHMARK(BM_DynamicBatchSplitStreamMeshes);
BENCHMARK(BM_DynamicBatchSprites);
// Written out instead of using the library's stock main, because the services must be in place
// before the first batch.
int main(int argc, char** argv)
{
    // The batch transforms are the meshes module's service.
    InstallMeshBatchingServices();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
