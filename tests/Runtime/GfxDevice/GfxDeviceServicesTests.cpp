// Base device services: batching, CPU skinning jobs, immediate shapes, vertex lights and statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/VertexKernels.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "tests/support/LogCapture.h"

namespace
{
// The batch transforms and skinning jobs are the meshes module's service.
class MeshBatchingEnvironment : public ::testing::Environment
{
public:
    // GoogleTest runs this after main has started and before the first test, so the batch
    // transforms and skinning jobs are in place for every test in the binary.
    void SetUp() override { InstallMeshBatchingServices(); }
};
// The comma expression registers the environment as a side effect of initialising a constant, so
// no custom main is needed. GoogleTest takes ownership of the new object and deletes it itself;
// deleting it here would free it twice.
const bool kMeshBatching = (::testing::AddGlobalTestEnvironment(new MeshBatchingEnvironment), true);

// Matrices are column-major: elements 12, 13 and 14 hold the translation. The tests below copy
// this array and set m[12] or m[13] to move along x or y.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Makes a device the global one for a block and sets the global to null on exit, whatever it was
// before. It doesn't own the device, so declare it after the device: it is then destroyed first
// and the global never points at a dead object.
struct DeviceScope
{
    explicit DeviceScope(GfxDevice* device) { SetGfxDevice(device); }
    ~DeviceScope() { SetGfxDevice(nullptr); }
};

// Returns a view, not a copy: data.indices points into v, so the vector must outlive every use and
// must not be resized meanwhile. The count is in indices, while the start offsets given to the
// batch calls are in bytes, two per index.
IndexBufferData Indices(const std::vector<uint16_t>& v)
{
    IndexBufferData data;
    data.indices = v.data();
    data.count = int32_t(v.size());
    return data;
}

// Interleaved position, normal, colour, uv0 (stride 36), one stream.
struct InterleavedMesh
{
    std::vector<uint8_t> bytes;
    VertexBufferData data;
    explicit InterleavedMesh(int vertexCount, float seed)
    {
        bytes.resize(size_t(vertexCount) * 36);
        for (int v = 0; v < vertexCount; ++v)
        {
            // Floats 0 to 2 are the position, 3 to 5 the normal (0, 1, 0) and 6 to 7 the uv, which
            // goes in after the colour. With seed 1, vertex 2 gets position (3, 0, 1) and uv (0.5,
            // 0.5).
            float f[8] = {seed + v, seed * 2 - v, 0.5f * v, 0, 1, 0, 0.25f * v, 1.0f - 0.25f * v};
            uint8_t* p = &bytes[size_t(v) * 36];
            std::memcpy(p, f, 24);
            // The vertex number goes into the first colour byte, so a vertex copied from the wrong
            // place shows up in a byte comparison.
            const uint8_t color[4] = {uint8_t(v), 20, 30, 255};
            std::memcpy(p + 24, color, 4);
            std::memcpy(p + 28, f + 6, 8);
        }
        data.channels[0] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        data.channels[1] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
        data.channels[2] = ChannelInfo{0, 24, kChannelFormatColor, 4};
        data.channels[3] = ChannelInfo{0, 28, kChannelFormatFloat, 2};
        // One bit per channel: 15 covers channels 0 to 3, all read from stream 0 at the offsets
        // above.
        data.streams[0].channelMask = 15;
        data.streams[0].stride = 36;
        // The view points into this object's own vector. A copy of data stays valid only as long
        // as the original mesh lives and its bytes aren't resized.
        data.buffer = bytes.data();
        data.bufferSize = int32_t(bytes.size());
        data.vertexCount = vertexCount;
    }
};

// An uneven scale, off-diagonal terms and a translation together make a transposed matrix or a
// dropped element visible. The point (1, 2, 0) goes to x = 2 - 0.5 + 10 = 11.5 and y = 0.5 + 2 - 4
// = -1.5.
Matrix4x4f TestMatrix()
{
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 2.0f;
    m.Get(1, 0) = 0.5f;
    m.Get(0, 1) = -0.25f;
    m.Get(2, 2) = 3.0f;
    m.Get(0, 3) = 10.0f;
    m.Get(1, 3) = -4.0f;
    return m;
}
} // namespace

// ---- Static batching ---------------------------------------------------------------------------------

TEST(StaticBatching, StripsAreStitched)
{
    RecordingGfxDevice device;
    RecordingVBO* vbo = static_cast<RecordingVBO*>(device.CreateVBO());
    struct Case
    {
        // Two strips are joined by repeating the last index of the first and the first index of
        // the second, which adds only triangles of no area. A strip of odd length also gets its
        // last index once more: 0 1 2 becomes 0 1 2 2, then come 2 3, then 3 4 5 5. The next strip
        // thus starts at an even position and keeps its winding.
        std::vector<uint16_t> a, b, expected;
    } cases[] = {
        {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}},
        {{0, 1, 2}, {3, 4, 5}, {0, 1, 2, 2, 2, 3, 3, 4, 5, 5}},
    };
    for (const Case& c : cases)
    {
        // Both strips sit in one index buffer, so the second one is addressed by a byte offset:
        // after four indices it starts at byte 8.
        std::vector<uint16_t> all = c.a;
        all.insert(all.end(), c.b.begin(), c.b.end());
        const IndexBufferData data = Indices(all);
        device.BeginStaticBatching(VertexChannelBindings(), kPrimitiveTriangleStrip);
        device.StaticBatchMesh(0, 4, data, 0, uint32_t(c.a.size()));
        device.StaticBatchMesh(4, 4, data, uint32_t(c.a.size() * 2), uint32_t(c.b.size()));
        device.EndStaticBatching(*vbo, kIdentity, 0, 1);
        EXPECT_EQ(vbo->GetLastDrawnIndices(), c.expected);
    }
    // Triangle lists are appended unchanged.
    const std::vector<uint16_t> tris = {0, 1, 2, 2, 1, 3};
    device.BeginStaticBatching(VertexChannelBindings(), kPrimitiveTriangles);
    device.StaticBatchMesh(0, 3, Indices(tris), 0, 3);
    // Byte 6 is the fourth index, so this mesh adds 2, 1, 3 and the two halves together give the
    // source list again. Static batches don't rebase indices, because the vertices stay where they
    // are in the VBO.
    device.StaticBatchMesh(1, 3, Indices(tris), 6, 3);
    device.EndStaticBatching(*vbo, kIdentity, 0, 1);
    EXPECT_EQ(vbo->GetLastDrawnIndices(), tris);
    device.DeleteVBO(vbo);
}

TEST(StaticBatching, DrawsOnceAndCountsTheBatch)
{
    RecordingGfxDevice device;
    VBO* vbo = device.CreateVBO();
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    float m[16];
    std::memcpy(m, kIdentity, sizeof(m));
    m[13] = 5.0f;
    device.ResetFrameStats();
    device.BeginStaticBatching(VertexChannelBindings(), kPrimitiveTriangles);
    device.StaticBatchMesh(10, 4, Indices(indices), 0, 6);
    device.StaticBatchMesh(2, 4, Indices(indices), 12, 6);
    // Clearing the log here means the draw found below can only have been made by
    // EndStaticBatching, not by the calls that gather the meshes.
    device.ClearCalls();
    device.EndStaticBatching(*vbo, m, 6, 1);
    const GfxDeviceFrameCounters& c = device.GetFrameStats().GetCounters();
    EXPECT_EQ(c.batches, 1);
    EXPECT_EQ(c.batchedDrawCalls, 2);
    // Twelve indices make four triangles. The two meshes count as two batched draw calls but reach
    // the device as one real draw.
    EXPECT_EQ(c.batchedTriangles, 4);
    EXPECT_EQ(c.batchedVertices, 8);
    EXPECT_EQ(c.drawCalls, 1);
    EXPECT_GE(c.batchingTicks, 0);
    EXPECT_EQ(device.GetWorldMatrix()[13], 5.0f);
    EXPECT_EQ(device.GetWorldScaleKind(), 2);
    const RecordedCall* draw = device.FindLastCall("VBO::DrawWithIndices");
    ASSERT_NE(draw, nullptr);
    // The vertex range spans both meshes: the minimum is min(10, 2) = 2 and the end is max(10 + 4,
    // 2 + 4) = 14. The vertex count is the sum 4 + 4 = 8, not the width of the range, which is 12.
    EXPECT_EQ(draw->arguments, "12, 0, 2, 14, 8"); // indices, topology, min vertex, max vertex end, vertices
    device.DeleteVBO(vbo);
}

TEST(StaticBatching, RefusesIndicesOutsideTheData)
{
    RecordingGfxDevice device;
    RecordingVBO* vbo = static_cast<RecordingVBO*>(device.CreateVBO());
    const std::vector<uint16_t> indices = {0, 1, 2};
    LogCapture log;
    device.BeginStaticBatching(VertexChannelBindings(), kPrimitiveTriangles);
    device.StaticBatchMesh(0, 3, Indices(indices), 2, 3); // one index past the end
    device.StaticBatchMesh(0, 3, Indices(indices), 0, 3);
    device.EndStaticBatching(*vbo, kIdentity, 0, 1);
    EXPECT_TRUE(log.Contains("Static batch mesh indices are outside the mesh's index data"));
    // A refused mesh is dropped alone: the batch goes on, and neither the drawn indices nor the
    // counter include it.
    EXPECT_EQ(vbo->GetLastDrawnIndices(), indices);
    EXPECT_EQ(device.GetFrameStats().GetCounters().batchedDrawCalls, 1);

    // The shared index buffer holds 49,152 indices; a mesh that would pass it is refused.
    std::vector<uint16_t> big(30000, 1);
    log.Clear();
    device.BeginStaticBatching(VertexChannelBindings(), kPrimitiveTriangles);
    device.StaticBatchMesh(0, 2, Indices(big), 0, 30000);
    // 30,000 + 30,000 is above 49,152, so the second mesh is dropped whole instead of being cut to
    // the room left.
    device.StaticBatchMesh(0, 2, Indices(big), 0, 30000);
    device.EndStaticBatching(*vbo, kIdentity, 0, 1);
    EXPECT_TRUE(log.Contains("Static batch index buffer is full"));
    EXPECT_EQ(vbo->GetLastDrawnIndices().size(), 30000u);
    device.DeleteVBO(vbo);
}

// ---- Dynamic batching --------------------------------------------------------------------------------

TEST(DynamicBatching, MergesMeshesIntoOneChunk)
{
    RecordingGfxDevice device;
    // b has one vertex more than is batched. Starting at its vertex 1 checks that the first vertex
    // is honoured in both the copied vertices and the indices.
    InterleavedMesh a(4, 1.0f), b(5, 7.0f);
    const std::vector<uint16_t> ia = {0, 1, 2, 0, 2, 3};
    const std::vector<uint16_t> ib = {9, 9, 1, 2, 3, 2, 3, 4}; // b's mesh indices start at byte 4
    const Matrix4x4f m = TestMatrix();
    const uint32_t mask =
        kVertexChannelMaskVertex | kVertexChannelMaskNormal | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    device.ResetFrameStats();
    // The 16 and 32 are upper limits for vertices and indices. They size the chunk up front, and a
    // batch may use less, as here with 8 and 12.
    device.BeginDynamicBatching(VertexChannelBindings(), mask, 16, 32, kPrimitiveTriangles);
    device.DynamicBatchMesh(m.m_Data, a.data, 0, 4, Indices(ia), 0, 6);
    // The arguments after the mesh data are first vertex, vertex count, index data, start byte and
    // index count. Byte 4 skips the two 9s, which would show up in the result if the offset were
    // taken wrongly.
    device.DynamicBatchMesh(m.m_Data, b.data, 1, 4, Indices(ib), 4, 6);
    device.EndDynamicBatching(2);

    RecordingDynamicVBO& chunk = device.GetRecordingDynamicVBO();
    EXPECT_EQ(chunk.GetLastRenderMode(), uint32_t(kDrawIndexedTriangles));
    // 12 bytes of position, 12 of normal, 4 of colour and 8 of uv.
    EXPECT_EQ(chunk.GetLastChunkStride(), 36u);
    ASSERT_EQ(chunk.GetLastChunkVertexCount(), 8u);
    const std::vector<uint16_t> expectedIndices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 5, 6, 7}; // b rebased by 4 - 1
    EXPECT_EQ(chunk.GetLastChunkIndices(), expectedIndices);
    const uint8_t* out = chunk.GetLastChunkVertices().data();
    for (int v = 0; v < 8; ++v)
    {
        const InterleavedMesh& mesh = v < 4 ? a : b;
        // Chunk vertices 4 to 7 come from b's vertices 1 to 4.
        const int source = v < 4 ? v : v - 4 + 1;
        const uint8_t* in = &mesh.bytes[size_t(source) * 36];
        Vector3f p, n;
        std::memcpy(&p, in, 12);
        std::memcpy(&n, in + 12, 12);
        // With all channels in one stream, the normals are expected as the plain product with the
        // matrix, scale included; the per-channel path tested below gives different lengths.
        const Vector3f tp = m.MultiplyPoint3(p), tn = m.MultiplyVector3(n);
        float got[6];
        std::memcpy(got, out + v * 36, 24);
        EXPECT_NEAR(got[0], tp.x, 1e-5f);
        EXPECT_NEAR(got[1], tp.y, 1e-5f);
        EXPECT_NEAR(got[2], tp.z, 1e-5f);
        EXPECT_NEAR(got[3], tn.x, 1e-5f);
        EXPECT_NEAR(got[4], tn.y, 1e-5f);
        EXPECT_NEAR(got[5], tn.z, 1e-5f);
        EXPECT_EQ(std::memcmp(out + v * 36 + 24, in + 24, 12), 0) << v; // colour and uv copied
    }
    const GfxDeviceFrameCounters& c = device.GetFrameStats().GetCounters();
    EXPECT_EQ(c.batches, 1);
    EXPECT_EQ(c.batchedDrawCalls, 2);
    EXPECT_EQ(c.batchedTriangles, 4);
    EXPECT_EQ(c.batchedVertices, 8);
    EXPECT_EQ(c.drawCalls, 1);
    // The vertices were already transformed when they were written to the chunk, so drawing with a
    // mesh's matrix would apply it twice. That matrix would show here as 10.
    EXPECT_EQ(device.GetWorldMatrix()[12], 0.0f); // the chunk is drawn with the identity
    EXPECT_EQ(device.GetWorldScaleKind(), 2);
    const std::vector<std::string> order = {"BeginDynamicBatching", "GetDynamicVBO", "DynamicVBO::AcquireChunk"};
    const std::vector<std::string> names = device.GetCallNames();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.begin() + 4), order);
}

TEST(DynamicBatching, SeparateStreamsGiveTheSameVertices)
{
    // The same mesh laid out as position in stream 0 and the rest in stream 1 takes the per-channel path,
    // which removes the matrix's uniform scale (the length of its first column) from the normals.
    InterleavedMesh packed(3, 2.0f);
    // 36 bytes of positions for three vertices, then 72 bytes with normal, colour and uv at 24
    // bytes per vertex.
    std::vector<uint8_t> split(3 * 12 + 3 * 24);
    for (int v = 0; v < 3; ++v)
    {
        std::memcpy(&split[v * 12], &packed.bytes[v * 36], 12);
        std::memcpy(&split[36 + v * 24], &packed.bytes[v * 36 + 12], 24);
    }
    VertexBufferData data = packed.data;
    // Offsets now count from the start of stream 1's vertex, so each is the interleaved offset
    // minus the 12 bytes of position: 12, 24 and 28 become 0, 12 and 16.
    data.channels[1] = ChannelInfo{1, 0, kChannelFormatFloat, 3};
    data.channels[2] = ChannelInfo{1, 12, kChannelFormatColor, 4};
    data.channels[3] = ChannelInfo{1, 16, kChannelFormatFloat, 2};
    data.streams[0] = StreamInfo{1, 0, 0, 12, 0};
    // Mask 14 is 2 + 4 + 8, the channels 1 to 3. The stream begins at byte 36, after the
    // positions, with a stride of 24.
    data.streams[1] = StreamInfo{14, 36, 0, 24, 0};
    data.buffer = split.data();
    data.bufferSize = int32_t(split.size());
    const Matrix4x4f m = TestMatrix();
    std::vector<uint8_t> fast(3 * 36), slow(3 * 36);
    EXPECT_EQ(TransformBatchVertices(fast.data(), m.m_Data, packed.data, 0, 3, 15), 3u);
    EXPECT_EQ(TransformBatchVertices(slow.data(), m.m_Data, data, 0, 3, 15), 3u);
    const float scale = std::sqrt(m.m_Data[0] * m.m_Data[0] + m.m_Data[1] * m.m_Data[1] + m.m_Data[2] * m.m_Data[2]);
    // Guards the comparison below: with a scale of 1 it would pass whether or not the normals were
    // rescaled. Here the first column (2, 0.5, 0) has length of about 2.06.
    ASSERT_GT(std::fabs(scale - 1.0f), 0.01f);
    // Walks both outputs as floats, the colour included. On a little-endian machine the bytes v,
    // 20, 30, 255 read as a huge but finite float, so equal colours compare equal. A blue of 128
    // or more with alpha 255 would read as infinity or NaN and could fail even for identical
    // bytes.
    for (size_t i = 0; i < fast.size(); i += 4)
    {
        float x, y;
        std::memcpy(&x, &fast[i], 4);
        std::memcpy(&y, &slow[i], 4);
        // Bytes 12 to 23 of each 36-byte vertex are the normal, the only part where the two paths
        // differ by the scale.
        const bool normal = i % 36 >= 12 && i % 36 < 24;
        EXPECT_NEAR(normal ? x / scale : x, y, 1e-5f) << i;
    }
    // A channel the mesh lacks is written as zeros.
    std::vector<uint8_t> withTangent(3 * 52, 0xEE);
    TransformBatchVertices(withTangent.data(), m.m_Data, packed.data, 0, 3, 15 | kVertexChannelMaskTangent);
    // The tangent adds 16 bytes after the 36 of the other channels. The 0xEE filling tells written
    // zeros from bytes that were never touched.
    for (int i = 36; i < 52; ++i)
        EXPECT_EQ(withTangent[i], 0);
}

TEST(DynamicBatching, QuadsBecomeTriangles)
{
    RecordingGfxDevice device;
    InterleavedMesh mesh(8, 0.0f);
    const std::vector<uint16_t> quads = {0, 1, 2, 3, 4, 5, 6, 7};
    device.BeginDynamicBatching(VertexChannelBindings(), kVertexChannelMaskVertex, 16, 8, kPrimitiveQuads);
    // The chunk is acquired in BeginDynamicBatching, before the first mesh is known, so its size
    // can come only from the limits passed in. Quads need six indices for every four, hence 12 for
    // a limit of 8.
    const RecordedCall* acquire = device.FindLastCall("DynamicVBO::AcquireChunk");
    ASSERT_NE(acquire, nullptr);
    EXPECT_EQ(acquire->arguments, "1, 16, 12, 6");                             // maxIndices (8 / 4) * 6, render mode 6
    // The count is rounded down to whole quads, so only the first four indices are used, giving 0
    // 1 2 and 0 2 3.
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 4, Indices(quads), 0, 6); // 6 is not a multiple of 4
    // Byte 8 is the fifth index. Four vertices are in the chunk and the mesh starts at its vertex
    // 4, so the shift is 4 - 4 = 0 and the indices stay as they are.
    device.DynamicBatchMesh(kIdentity, mesh.data, 4, 4, Indices(quads), 8, 4);
    device.EndDynamicBatching(0);
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(device.GetRecordingDynamicVBO().GetLastChunkIndices(), expected);
    EXPECT_EQ(device.GetFrameStats().GetCounters().batchedTriangles, 4);
}

TEST(DynamicBatching, RenderModesAndStrips)
{
    // The render mode follows from the topology alone and is fixed at Begin, so empty batches are
    // enough here. Line strips are expected to get mode 0, the same as triangle lists.
    struct Case
    {
        int32_t primitive;
        uint32_t mode;
    } cases[] = {{kPrimitiveTriangles, 0}, {kPrimitiveTriangleStrip, 3}, {kPrimitiveQuads, 6},
                 {kPrimitiveLines, 4},     {kPrimitiveLineStrip, 0},     {kPrimitivePoints, 5}};
    RecordingGfxDevice device;
    for (const Case& c : cases)
    {
        device.BeginDynamicBatching(VertexChannelBindings(), 1, 4, 4, c.primitive);
        device.EndDynamicBatching(0);
        EXPECT_EQ(device.GetRecordingDynamicVBO().GetLastRenderMode(), c.mode) << c.primitive;
    }
    InterleavedMesh mesh(4, 0.0f);
    const std::vector<uint16_t> strip = {0, 1, 2};
    device.BeginDynamicBatching(VertexChannelBindings(), 1, 16, 32, kPrimitiveTriangleStrip);
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 3, Indices(strip), 0, 3);
    // The second strip is shifted by the three vertices already in the chunk and becomes 3 4 5.
    // The joining indices and the padding for odd lengths are the same as for static strips.
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 3, Indices(strip), 0, 3);
    device.EndDynamicBatching(0);
    const std::vector<uint16_t> expected = {0, 1, 2, 2, 2, 3, 3, 4, 5, 5};
    EXPECT_EQ(device.GetRecordingDynamicVBO().GetLastChunkIndices(), expected);
}

TEST(DynamicBatching, RefusesWhatDoesNotFit)
{
    RecordingGfxDevice device;
    InterleavedMesh mesh(4, 0.0f);
    const std::vector<uint16_t> tris = {0, 1, 2, 0, 2, 3};
    LogCapture log;
    // Room for 6 vertices and 9 indices: the first mesh fits with 4 and 6, and a second one would
    // pass both limits.
    device.BeginDynamicBatching(VertexChannelBindings(), 1, 6, 9, kPrimitiveTriangles);
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 4, Indices(tris), 0, 6);
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 4, Indices(tris), 0, 6);  // 12 indices > 9
    // Byte 10 leaves one index, but three are asked for. The mesh's vertices wouldn't fit either,
    // yet only the index message is expected for it, so the index range has to be checked before
    // the room in the chunk.
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 4, Indices(tris), 10, 3); // outside the index data
    device.EndDynamicBatching(0);
    EXPECT_EQ(log.Count("Dynamic batch exceeds the chunk it was begun with"), 1);
    EXPECT_EQ(log.Count("Dynamic batch mesh indices are outside the mesh's index data"), 1);
    EXPECT_EQ(device.GetRecordingDynamicVBO().GetLastChunkIndexCount(), 6u);
    EXPECT_EQ(device.GetFrameStats().GetCounters().batchedDrawCalls, 1);

    // A chunk that cannot be mapped: nothing is written, the batch still ends.
    device.GetRecordingDynamicVBO().SetFailNextAcquire(true);
    // Begin is the call that acquires the chunk, so the failure has to be armed before it.
    device.BeginDynamicBatching(VertexChannelBindings(), 1, 6, 9, kPrimitiveTriangles);
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 4, Indices(tris), 0, 6);
    device.EndDynamicBatching(0);
    EXPECT_EQ(device.GetRecordingDynamicVBO().GetLastChunkVertexCount(), 0u);
    // One draw per Begin and End pair: End still issues its draw for the batch without a chunk,
    // only with no vertices.
    EXPECT_EQ(device.CountCalls("DynamicVBO::DrawChunk"), 2);
}

TEST(DynamicBatching, SpritesAreRebasedWithoutStitching)
{
    RecordingGfxDevice device;
    // The sprite's own vertex has 20 bytes and no colour. The batch inserts the colour argument
    // between position and uv, which gives 24 bytes per vertex in the chunk.
    struct SpriteVertex
    {
        float x, y, z, u, v;
    } vertices[4] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    SpriteRenderData sprite;
    sprite.vertices = vertices;
    sprite.vertexCount = 4;
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t mask = kVertexChannelMaskVertex | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0;
    float m[16];
    std::memcpy(m, kIdentity, sizeof(m));
    m[12] = 100.0f;
    device.BeginDynamicBatching(VertexChannelBindings(), mask, 8, 12, kPrimitiveTriangles);
    device.DynamicBatchSprite(m, &sprite, 4, indices, 6, ColorRGBA32(10, 20, 30, 40));
    // Sprites have no first vertex to subtract, so the shift is just the number of vertices
    // already written: here 4, turning 0 1 2 into 4 5 6.
    device.DynamicBatchSprite(m, &sprite, 4, indices, 6, ColorRGBA32(10, 20, 30, 40));
    device.EndDynamicBatching(0);
    RecordingDynamicVBO& chunk = device.GetRecordingDynamicVBO();
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(chunk.GetLastChunkIndices(), expected);
    ASSERT_EQ(chunk.GetLastChunkVertices().size(), 8u * 24);
    // Chunk vertex 5 is corner 1 of the second sprite: x = 1 + 100, red at byte 12, alpha at byte
    // 15 and u at byte 16.
    const uint8_t* v5 = &chunk.GetLastChunkVertices()[5 * 24];
    float x;
    std::memcpy(&x, v5, 4);
    EXPECT_EQ(x, 101.0f);
    EXPECT_EQ(v5[12], 10);
    EXPECT_EQ(v5[15], 40);
    float u;
    std::memcpy(&u, v5 + 16, 4);
    EXPECT_EQ(u, 1.0f);
}

// ---- CPU skinning ------------------------------------------------------------------------------------

namespace
{
struct SkinFixture
{
    // 37 is no multiple of two or four, so a kernel that works on groups of vertices also has to
    // get the leftover one right.
    static const int kVertices = 37;
    std::vector<float> source;
    std::vector<BoneInfluence2> influences;
    Matrix4x4f bones[3];

    SkinFixture() : source(kVertices * 6), influences(kVertices)
    {
        // Six floats per vertex, position then normal, a stride of 24 bytes that matches the
        // destination stream.
        for (int i = 0; i < kVertices * 6; ++i)
            source[i] = std::sin(float(i) * 0.37f) * 3.0f;
        for (int v = 0; v < kVertices; ++v)
        {
            // The first weight cycles through 0.25, 0.5 and 0.75, and the second completes it to
            // 1. The two bone indices differ for every vertex and stay within 0 to 2.
            influences[v].weight[0] = 0.25f + 0.5f * float(v % 3) / 2.0f;
            influences[v].weight[1] = 1.0f - influences[v].weight[0];
            influences[v].boneIndex[0] = v % 3;
            influences[v].boneIndex[1] = (v + 1) % 3;
        }
        for (int b = 0; b < 3; ++b)
        {
            // Each bone gets its own x translation (0, 1, 2) and y scale (1, 1.5, 2), so mixing up
            // bones or weights changes the result.
            bones[b] = TestMatrix();
            bones[b].Get(0, 3) = float(b);
            bones[b].Get(1, 1) = 1.0f + 0.5f * float(b);
        }
    }

    CpuSkinningJob Job() const
    {
        CpuSkinningJob job;
        // Zeroing leaves the output and temporary pointers null; a caller sets them when needed.
        // The job only borrows the fixture's arrays, so the fixture must live until the skinning
        // has finished.
        std::memset(&job, 0, sizeof(job));
        job.inVertices = source.data();
        job.inSkin = influences.data();
        job.bones = bones;
        job.vertexCount = kVertices;
        job.bonesPerVertex = 2;
        job.hasNormals = 1;
        job.boneCount = 3;
        return job;
    }

    std::vector<uint8_t> Expected() const
    {
        std::vector<uint8_t> out(size_t(kVertices) * 24);
        // Runs the scalar kernel directly over the same input as Job(). The tests compare bytes,
        // not values within a tolerance, so the kernel used by the device must round exactly as
        // this one does.
        MathScalar::SkinVerticesKernelTable[1][1](bones, source.data(), source.data() + source.size(),
                                                  influences.data(), out.data());
        return out;
    }

    static VBO* Destination(RecordingGfxDevice& device)
    {
        VBO* vbo = device.CreateVBO();
        // Only the layout and vertex count are filled in; no vertex data is given, as skinning
        // writes the contents. The caller has to delete the VBO.
        VertexUploadData upload;
        upload.channels[0] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        upload.channels[1] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
        upload.streams[0].channelMask = 3;
        upload.streams[0].stride = 24;
        upload.vertexCount = kVertices;
        vbo->UploadVertexData(upload);
        vbo->SetStreamMode(0, kStreamModeDynamic);
        return vbo;
    }
};

void RunSkinning(RecordingGfxDevice& device, const SkinFixture& fixture, int meshes)
{
    std::vector<VBO*> targets;
    for (int i = 0; i < meshes; ++i)
        targets.push_back(SkinFixture::Destination(device));
    // The order matters: announce the number of meshes, submit them, then end. The output may be
    // written by jobs on other threads, so the buffers are read only after EndSkinning.
    device.BeginSkinning(meshes);
    for (VBO* target : targets)
        EXPECT_TRUE(device.SkinMesh(fixture.Job(), target));
    device.EndSkinning();
    const std::vector<uint8_t> expected = fixture.Expected();
    for (VBO* target : targets)
    {
        const std::vector<uint8_t>& got = static_cast<RecordingVBO*>(target)->GetVertexData();
        // The buffer may be larger than the skinned data, so only the expected bytes are compared.
        // The size check comes first to keep memcmp inside the buffer.
        ASSERT_GE(got.size(), expected.size());
        EXPECT_EQ(std::memcmp(got.data(), expected.data(), expected.size()), 0);
        EXPECT_FALSE(target->IsStreamMapped(0));
        device.DeleteVBO(target);
    }
}
} // namespace

TEST(CpuSkinning, InlineWithoutScheduler)
{
    // A scheduler left over from another test would take this one off the inline path while it
    // still passed, so its absence is asserted.
    ASSERT_EQ(GetJobScheduler(), nullptr);
    RecordingGfxDevice device;
    SkinFixture fixture;
    RunSkinning(device, fixture, 3);
}

TEST(CpuSkinning, JobsOnTheSchedulerMatchTheScalarKernel)
{
    // The scheduler is created before the device, and the inner block destroys the device and
    // fixture before the scheduler goes away, so nothing that used it outlives it.
    CreateJobScheduler();
    {
        RecordingGfxDevice device;
        SkinFixture fixture;
        RunSkinning(device, fixture, 12);
    }
    DestroyJobScheduler();
}

TEST(CpuSkinning, UnmappableDestinationReleasesTheTemporaryBuffer)
{
    RecordingGfxDevice device;
    SkinFixture fixture;
    VBO* target = SkinFixture::Destination(device);
    target->SetStreamMode(0, kStreamModeNoAccess);
    CpuSkinningJob job = fixture.Job();
    // The block isn't freed in this test: it goes to SkinMesh with the job, and has to be released
    // there even though the call fails.
    job.tempMemory = AllocateMemory(64, 16, VORNA_MEMLABEL(Skinning), 0, __FILE__, __LINE__);
    device.BeginSkinning(1);
    EXPECT_FALSE(device.SkinMesh(job, target));
    // The batch was begun for one mesh, so it is still ended although that mesh was refused.
    device.EndSkinning();
    EXPECT_EQ(static_cast<RecordingVBO*>(target)->GetVertexData()[0], 0);
    device.DeleteVBO(target);
}

TEST(CpuSkinning, BoneIndexOutsideTheBonesSkinsNothing)
{
    SkinFixture fixture;
    // The bones are numbered 0 to 2, so 3 is the first index outside.
    fixture.influences[5].boneIndex[1] = 3;
    std::vector<uint8_t> out(size_t(SkinFixture::kVertices) * 24, 0xAB);
    CpuSkinningJob job = fixture.Job();
    job.outVertices = out.data();
    LogCapture log;
    RunCpuSkinningJob(&job);
    EXPECT_TRUE(log.Contains("Skinning job has a bone index outside its bone array"));
    // The bad index belongs to vertex 5, yet the first byte of vertex 0 must be untouched: the
    // indices have to be checked before any output is written, not while skinning.
    EXPECT_EQ(out[0], 0xAB);
}

// ---- Immediate shapes --------------------------------------------------------------------------------

TEST(ImmediateShapes, CubeAndDodecahedron)
{
    RecordingGfxDevice device;
    // The last argument is half the edge length: around centre (1, 2, 3) the cube reaches from 0.5
    // to 1.5 in x. Six faces of four corners give 24 vertices.
    device.ImmediateShape(kShapeCube, 1, 2, 3, 0.5f);
    EXPECT_EQ(device.GetLastImmediatePrimitive(), kPrimitiveQuads);
    const std::vector<RecordedImmediateVertex>& cube = device.GetLastImmediateVertices();
    ASSERT_EQ(cube.size(), 24u);
    EXPECT_EQ(cube[0].position[0], 1.5f); // first face z-: (+, -, -)
    EXPECT_EQ(cube[0].position[1], 1.5f);
    EXPECT_EQ(cube[0].position[2], 2.5f);
    EXPECT_EQ(cube[23].position[0], 1.5f); // last face y+: (+, +, +)
    EXPECT_EQ(cube[23].position[2], 3.5f);

    device.ImmediateShape(kShapeDodecahedron, 0, 0, 0, 2.0f);
    EXPECT_EQ(device.GetLastImmediatePrimitive(), kPrimitiveTriangles);
    const std::vector<RecordedImmediateVertex>& d = device.GetLastImmediateVertices();
    // Twelve pentagons, three triangles each, three vertices per triangle.
    ASSERT_EQ(d.size(), 108u);
    const float radius = 2.0f * 1.258408f;
    for (const RecordedImmediateVertex& v : d)
    {
        const float r =
            std::sqrt(v.position[0] * v.position[0] + v.position[1] * v.position[1] + v.position[2] * v.position[2]);
        // The corner factors are rounded to three decimals, such as 0.607 and 0.795, so the
        // corners lie only nearly on the sphere; hence a tolerance of 0.2 percent of the radius.
        EXPECT_NEAR(r, radius, radius * 0.002f);
        EXPECT_EQ(v.normal[0], 0.0f);
    }
    // The first triangle is (A0, A1, A2) of the top ring.
    EXPECT_FLOAT_EQ(d[0].position[0], 0.607f * radius);
    EXPECT_FLOAT_EQ(d[0].position[2], 0.795f * radius);
    EXPECT_FLOAT_EQ(d[1].position[1], 0.577f * radius);
    EXPECT_FLOAT_EQ(d[2].position[0], -0.491f * radius);
    // Every triangle is counter-clockwise seen from outside.
    for (size_t t = 0; t < 108; t += 3)
    {
        const float* a = d[t].position;
        const float* b = d[t + 1].position;
        const float* c = d[t + 2].position;
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        // The sum of the corners, not divided by three, as only the sign of the dot product
        // counts. It points outward only because the shape is drawn around the origin; elsewhere
        // the centre would have to be subtracted.
        const float centre[3] = {a[0] + b[0] + c[0], a[1] + b[1] + c[1], a[2] + b[2] + c[2]};
        EXPECT_GT(n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2], 0.0f) << t;
    }
}

TEST(ImmediateShapes, UnknownShapeDrawsNothing)
{
    RecordingGfxDevice device;
    LogCapture log;
    device.ImmediateShape(2, 0, 0, 0, 1);
    EXPECT_TRUE(log.Contains("Unknown ImmediateShape"));
    // The shape number is checked before anything begins, so an unknown one leaves no open
    // immediate block behind.
    EXPECT_EQ(device.CountCalls("ImmediateBegin"), 0);
    EXPECT_EQ(device.CountCalls("ImmediateEnd"), 0);
}

// ---- Vertex lights -----------------------------------------------------------------------------------

TEST(VertexLights, SpotDirectionalAndPoint)
{
    RecordingGfxDevice device;
    float view[16];
    std::memcpy(view, kIdentity, sizeof(view));
    view[12] = 1.0f; // translate x by 1
    // Lights are stored in view space, so the view matrix is set first. The spot's x of 2 then
    // becomes 3.
    device.SetViewMatrix(view);
    const BuiltinShaderParamValues& values = device.GetBuiltinParamValues();

    GfxVertexLight spot;
    spot.type = kLightSpot;
    spot.position[0] = 2, spot.position[1] = 3, spot.position[2] = 4;
    spot.spotDirection[0] = 0, spot.spotDirection[1] = 0, spot.spotDirection[2] = 1;
    spot.color[0] = 0.5f, spot.color[3] = 1.0f;
    spot.range = 3.0f;
    spot.quadAtten = 0.7f;
    spot.spotAngle = 90.0f;
    // The light index is added to the base of each vector group, so light 2 is read at base + 2.
    device.SetLight(2, spot);
    const float* atten = values.vectors[kShaderVecLight0Atten + 2];
    // The cone is stored as cosines: for 90 degrees x is cos 45, about 0.707, and y is 1 / (cos
    // 22.5 - cos 45), about 4.61. The reciprocal of a small difference magnifies rounding, so y
    // gets the looser tolerance. The last component is the squared range, 3 * 3 = 9.
    EXPECT_NEAR(atten[0], std::cos(3.14159265f / 4.0f), 1e-6f);
    EXPECT_NEAR(atten[1], 1.0f / (std::cos(3.14159265f / 8.0f) - std::cos(3.14159265f / 4.0f)), 1e-4f);
    EXPECT_EQ(atten[2], 0.7f);
    EXPECT_EQ(atten[3], 9.0f);
    const float* position = values.vectors[kShaderVecLight0Position + 2];
    EXPECT_EQ(position[0], 3.0f);
    EXPECT_EQ(position[3], 1.0f);
    // The direction is stored negated, so it points back towards the light.
    EXPECT_EQ(values.vectors[kShaderVecLight0SpotDirection + 2][2], -1.0f);
    EXPECT_EQ(values.vectors[kShaderVecLight0Diffuse + 2][0], 0.5f);
    // The count is the highest light set plus one, not the number of lights set: only light 2 has
    // been set so far.
    EXPECT_EQ(device.GetEnabledLightCount(), 3);

    GfxVertexLight sun;
    sun.type = kLightDirectional;
    sun.position[0] = 0, sun.position[1] = 1, sun.position[2] = 0;
    sun.range = 2.0f;
    device.SetLight(0, sun);
    const float* p0 = values.vectors[kShaderVecLight0Position];
    EXPECT_EQ(p0[0], -0.0f); // no translation for a direction
    // For a directional light the position holds a direction. It is stored negated with w = 0,
    // where the spot has w = 1, so the view's translation doesn't reach it.
    EXPECT_EQ(p0[1], -1.0f);
    EXPECT_EQ(p0[3], 0.0f);
    const float* a0 = values.vectors[kShaderVecLight0Atten];
    // A light without a cone gets the fixed pair -1 and 1 in place of the cosine terms, and a
    // fixed spot direction of (0, 0, 1, 0).
    EXPECT_EQ(a0[0], -1.0f);
    EXPECT_EQ(a0[1], 1.0f);
    EXPECT_EQ(a0[3], 4.0f);
    const float* s0 = values.vectors[kShaderVecLight0SpotDirection];
    EXPECT_EQ(s0[2], 1.0f);
    EXPECT_EQ(s0[3], 0.0f);

    device.SetLight(8, sun); // outside the eight lights: ignored
    // Turns off the lights from index 1 upward, which leaves light 0.
    device.DisableLights(1);
    EXPECT_EQ(device.GetEnabledLightCount(), 1);
}

// ---- Statistics --------------------------------------------------------------------------------------

TEST(DeviceStats, ScreenParams)
{
    GfxDeviceStats stats;
    EXPECT_EQ(stats.GetScreenBytes(), 49152);
    // A -1 keeps the stored value, so each step here builds on the ones before it and they can't
    // be reordered.
    stats.SetScreenParams(640, 480, -1, -1, -1, -1);
    EXPECT_EQ(stats.GetScreenBytes(), 640 * 480 * 12);
    stats.SetScreenParams(640, 480, 4, 4, 4, 4);
    EXPECT_EQ(stats.GetScreenBytes(), 640 * 480 * (4 + 4 * 8));
    // The back bytes drop from 4 to 2, so the part multiplied by the four samples falls from 8 to
    // 6: 1,000 pixels * 28 = 28,000 bytes.
    stats.SetScreenParams(100, 10, 2, -1, -1, -1); // only the back bytes change
    EXPECT_EQ(stats.GetScreenBytes(), 100 * 10 * (4 + 4 * 6));
    stats.SetScreenParams(100, 10, -1, -1, -1, 0);
    // A sample count of 0 counts as one sample, so the multiplied part stays in the sum once.
    EXPECT_EQ(stats.GetScreenBytes(), 100 * 10 * (4 + 6));
}

TEST(DeviceStats, RecordedFrameAddsUp)
{
    RecordingGfxDevice device;
    DeviceScope scope(&device);
    device.ResetFrameStats();
    device.BeginFrameStats();
    EXPECT_TRUE(device.GetFrameStats().IsRunning());
    device.BeginFrame();
    VBO* vbo = device.CreateVBO();
    vbo->DrawIndexRange(VertexChannelBindings(), 0, 6, kPrimitiveTriangles, 0, 4);       // 2 triangles
    vbo->DrawIndexRange(VertexChannelBindings(), 0, 10, kPrimitiveTriangleStrip, 0, 10); // 8 triangles
    device.ImmediateShape(kShapeCube, 0, 0, 0, 1);                                       // 12 triangles
    InterleavedMesh mesh(4, 0.0f);
    const std::vector<uint16_t> tris = {0, 1, 2, 0, 2, 3};
    device.BeginDynamicBatching(VertexChannelBindings(), 1, 8, 12, kPrimitiveTriangles);
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 4, Indices(tris), 0, 6);
    device.DynamicBatchMesh(kIdentity, mesh.data, 0, 4, Indices(tris), 0, 6);
    device.EndDynamicBatching(0); // 4 triangles
    // Adds 10 triangles, 20 vertices and 3 draw calls to the batched totals and counts as one more
    // batch. The plain draw, triangle and vertex totals stay as they are.
    device.AddBatchingStats(10, 20, 3);
    device.EndFrame();
    device.EndFrameStats();
    device.PresentFrameWithOptions(nullptr);
    const GfxDeviceFrameCounters& c = device.GetFrameStats().GetCounters();
    // Two VBO draws, the cube and the dynamic chunk. The two meshes in the chunk count as one draw
    // here and as two in batchedDrawCalls.
    EXPECT_EQ(c.drawCalls, 4);
    EXPECT_EQ(c.triangles, 2 + 8 + 12 + 4);
    EXPECT_EQ(c.vertices, 4 + 10 + 24 + 8);
    EXPECT_EQ(c.batches, 2);
    EXPECT_EQ(c.batchedDrawCalls, 2 + 3);
    EXPECT_EQ(c.batchedTriangles, 4 + 10);
    EXPECT_EQ(c.batchedVertices, 8 + 20);
    EXPECT_FALSE(device.GetFrameStats().IsRunning());
    // Zero is accepted, since so short a frame may take less time than the clock can show.
    EXPECT_GE(device.GetFrameStats().GetRenderTime(), 0.0f);
    EXPECT_EQ(device.GetPresentedFrameCount(), 1);
    EXPECT_EQ(device.CountCalls("PresentFrame"), 1);

    device.SaveStats();
    // The saved copy must not be touched by the reset, or the restore below would bring back zeros
    // instead of 4 draws and 8 + 20 = 28 batched vertices.
    device.ResetFrameStats();
    EXPECT_EQ(device.GetFrameStats().GetCounters().drawCalls, 0);
    EXPECT_EQ(device.GetFrameStats().GetCounters().batchedVertices, 0);
    device.RestoreStats();
    EXPECT_EQ(device.GetFrameStats().GetCounters().drawCalls, 4);
    EXPECT_EQ(device.GetFrameStats().GetCounters().batchedVertices, 28);
    device.DeleteVBO(vbo);
}
