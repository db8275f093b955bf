// Metal buffers: ring reuse against the completed frame, constant blocks, mesh and chunk draws, limits.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Metal/GpuProgramMetal.h"
#include "Runtime/Metal/MetalBuffers.h"
#include "tests/Runtime/Metal/MetalTestDevice.h"
#include "tests/support/LogCapture.h"

namespace
{
// Position only, and position with a colour attribute.
const char kPositionProgram[] = "struct In { float4 pos [[attribute(0)]]; };\n"
                                "vertex float4 vmain(In i [[stage_in]]) { return i.pos; }\n"
                                "fragment half4 fmain() { return half4(1); }\n";
// The colour is declared in the stage_in struct but vmain does not read it. The declaration alone
// makes a pipeline built from this program need attribute 1 in the vertex descriptor.
const char kPositionColorProgram[] = "struct In { float4 pos [[attribute(0)]]; float4 color [[attribute(1)]]; };\n"
                                     "vertex float4 vmain(In i [[stage_in]]) { return i.pos; }\n"
                                     "fragment half4 fmain() { return half4(1); }\n";

// Fixture for the buffer tests. The device is a member, so a test starts with fresh rings and draw
// statistics, while the completed frame index is set through a free function and has to be put
// back by hand.
struct MetalBuffersTest : ::testing::Test
{
    MetalTestDevice device;
    MetalBuffersTest()
    {
        // With -1 even frame 0 counts as still in flight, so no ring may reuse a buffer until a
        // test reports a completed frame.
        MetalSetCompletedFrameIndex(-1);
        device.SetFrameIndex(0);
        UseProgram(kPositionProgram);
    }
    // Tests raise the completed index to 3 or 4. Left that way, frame 0 of the next user of the
    // index would look finished before it was drawn.
    ~MetalBuffersTest() override { MetalSetCompletedFrameIndex(-1); }
    // Compiles the source and makes its vmain and fmain the device's current functions, replacing
    // the pair set by the constructor. It returns void because ASSERT_NE needs that; a failed
    // assertion leaves this helper only, not the calling test.
    void UseProgram(const char* source)
    {
        mtl::Error error;
        mtl::Ref<mtl::Library> library = device.GetMetalDevice()->newLibraryWithSource(source, &error);
        ASSERT_NE(library, nullptr);
        device.vertexFunction = library->newFunctionWithName("vmain");
        device.fragmentFunction = library->newFunctionWithName("fmain");
    }
    // A fixed-function style binding: position into target 1 (and colour into 2).
    static VertexChannelBindings Bindings(bool color = false)
    {
        VertexChannelBindings b;
        b.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (color)
            b.Bind(kShaderChannelColor, kVertexCompColor);
        return b;
    }
    // A mesh of `vertices` float3 positions in stream 0.
    void UploadPositions(MetalVBO& vbo, int vertices)
    {
        std::vector<float> positions(size_t(vertices) * 3);
        for (size_t i = 0; i < positions.size(); ++i)
            positions[i] = float(i);
        VertexUploadData data;
        // The position sits at offset 0 of stream 0 as three floats, which gives the 12-byte
        // stride set below.
        data.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
        data.streams[0].channelMask = kVertexChannelMaskVertex;
        data.streams[0].stride = 12;
        data.buffer = reinterpret_cast<const uint8_t*>(positions.data());
        // The size is in bytes: 4 vertices make 12 floats, so 48 bytes.
        data.bufferSize = int32_t(positions.size() * 4);
        data.vertexCount = vertices;
        vbo.UploadVertexData(data);
    }
    void UploadIndices(MetalVBO& vbo, const std::vector<uint16_t>& indices)
    {
        IndexUploadData data;
        data.indices = indices.data();
        data.count = int32_t(indices.size());
        vbo.UploadIndexData(data);
    }
};

// Copies indices out of a buffer's CPU-visible contents. The offset is in bytes but the count is
// in 16-bit indices, so offset 12 with count 6 reads bytes 12 to 23. The range is not checked
// here; callers keep it inside the buffer.
std::vector<uint16_t> ReadIndices(const mtl::Buffer* buffer, uint64_t offset, uint64_t count)
{
    std::vector<uint16_t> out(count);
    std::memcpy(out.data(), static_cast<const uint8_t*>(buffer->contents()) + offset, count * 2);
    return out;
}
} // namespace

// From 64 on, the step is the size plus 64, not the size rounded up to a multiple of 64: 100 gives
// 164 and 200 gives 264. The small sizes 0 and 12 stay as they are.
TEST(MetalPadding, AdvancesByNOrNPlus64)
{
    EXPECT_EQ(MetalPadded(0), 0u);
    EXPECT_EQ(MetalPadded(12), 12u);
    EXPECT_EQ(MetalPadded(64), 128u);
    EXPECT_EQ(MetalPadded(100), 164u);
    EXPECT_EQ(MetalPadded(200), 264u);
}

// The constant ring has four slots, picked by frame number modulo four. A slot's buffer is written
// again only if the frame that last used it has completed; otherwise the slot gets a new buffer.
// The label carries the number of the frame that created the buffer, which tells reuse from
// replacement.
TEST_F(MetalBuffersTest, ConstantBuffersAreReusedOnlyAfterTheirFrameCompletes)
{
    MetalConstantBufferRing& ring = device.GetConstantRing();
    const mtl::Buffer* frame0 = ring.CurrentBuffer().get();
    // 524288 bytes is 512 KiB, the size that the block tests below fill up to the last byte.
    EXPECT_EQ(ring.CurrentBuffer()->length(), 524288u);
    for (int f = 1; f <= 3; ++f)
        device.SetFrameIndex(f);
    const mtl::Buffer* frame3 = ring.CurrentBuffer().get();
    EXPECT_EQ(frame3->label(), "ConstBuffer_3");
    // Frame 4 comes back to frame 0's slot; frame 0 is still in flight: a new buffer.
    device.SetFrameIndex(4);
    EXPECT_NE(ring.CurrentBuffer().get(), frame0);
    EXPECT_EQ(ring.CurrentBuffer()->label(), "ConstBuffer_4");
    const mtl::Buffer* frame4 = ring.CurrentBuffer().get();
    // Frames 5 to 7 pass over the other three slots, so that frame 8 lands on the slot of frames 0
    // and 4.
    for (int f = 5; f <= 7; ++f)
        device.SetFrameIndex(f);
    // Frame 4 completed: frame 8 writes into frame 4's buffer again.
    device.FrameCompleted(4);
    device.SetFrameIndex(8);
    EXPECT_EQ(ring.CurrentBuffer().get(), frame4);
    // The label still says 4 although the frame is 8, so the buffer was kept and not made again
    // with the same address.
    EXPECT_EQ(ring.CurrentBuffer()->label(), "ConstBuffer_4");
}

// A block is laid out by BeginBlock, then ReserveStage, then EndLayout, and the next BeginBlock
// steps past it. The fit test is inclusive: a block that ends exactly at the buffer's length stays
// in it.
TEST_F(MetalBuffersTest, ConstantBlockEndingAtTheBufferEndStaysAndOneMoreMoves)
{
    MetalConstantBufferRing& ring = device.GetConstantRing();
    const mtl::Buffer* first = ring.CurrentBuffer().get();
    ring.BeginBlock();
    // 524224 is 524288 less 64, which leaves room for exactly one block of the smallest size.
    ring.ReserveStage(1, 524224);
    ring.EndLayout();
    ring.BeginBlock();
    ring.ReserveStage(1, 64);
    ring.EndLayout();
    EXPECT_EQ(ring.CurrentBuffer().get(), first);
    // WritePosition is the start of the current block, not its end: the 64 bytes run from 524224
    // to 524288.
    EXPECT_EQ(ring.WritePosition(), 524224u);
    ring.BeginBlock(); // now at 524288: any block moves to the next buffer
    ring.ReserveStage(1, 1);
    ring.EndLayout();
    EXPECT_NE(ring.CurrentBuffer().get(), first);
    EXPECT_EQ(ring.WritePosition(), 0u);
    // The single reserved byte is rounded up to a 64-byte block.
    EXPECT_EQ(ring.BlockSize(), 64u);
}

// Once a draw has used a block, its constants must not change under the GPU. CopyBlockForward
// therefore duplicates the block behind itself, and later writes go to the copy.
TEST_F(MetalBuffersTest, BlockCopiedForwardKeepsTheOldValuesForTheDrawThatUsedThem)
{
    MetalConstantBufferRing& ring = device.GetConstantRing();
    ring.BeginBlock();
    ring.ReserveStage(1, 16);
    ring.ReserveStage(2, 100);
    ring.EndLayout();
    // Stage 1 takes bytes 0 to 15 and stage 2 starts at 16, so the layout ends at 116 and is
    // rounded up to 128.
    EXPECT_EQ(ring.BlockSize(), 128u);
    EXPECT_EQ(ring.StageOffset(2), 16);
    std::memset(ring.StageData(2), 7, 4);
    // The old position has to be kept here, since after the copy WritePosition and StageData refer
    // to the new block.
    const uint64_t before = ring.WritePosition();
    ring.CopyBlockForward();
    EXPECT_EQ(ring.WritePosition(), before + 128);
    EXPECT_EQ(ring.StageData(2)[0], 7);
    ring.StageData(2)[0] = 9;
    // Reads the old block directly from the buffer: stage 2 began at offset 16 there, and its
    // first byte is still 7 after the copy was changed to 9.
    EXPECT_EQ(static_cast<uint8_t*>(ring.CurrentBuffer()->contents())[before + 16], 7);
}

// The scratch ring has three entries, one fewer than the constant ring, so frames 0, 3 and 6 share
// entry 0. A draw is issued in each frame because the entry's buffer is looked at after a draw has
// reserved space in it.
TEST_F(MetalBuffersTest, ScratchEntriesAreReplacedWhileTheirFrameIsInFlight)
{
    MetalVBO vbo(device);
    UploadPositions(vbo, 4);
    const std::vector<uint16_t> indices = {0, 1, 2};
    device.BeginPass();
    vbo.DrawWithIndices(Bindings(), indices.data(), 3, 0, 0, 4, 4);
    const mtl::Buffer* frame0 = CurrentScratchEntry().buffer.get();
    ASSERT_NE(frame0, nullptr);
    // Three 16-bit indices take 6 bytes.
    EXPECT_EQ(CurrentScratchEntry().used, 6u);
    for (int f = 1; f <= 3; ++f)
    {
        device.SetFrameIndex(f);
        vbo.DrawWithIndices(Bindings(), indices.data(), 3, 0, 0, 4, 4);
    }
    // Frame 3 uses entry 0 again; frame 0 never completed, so the entry got a new buffer.
    EXPECT_NE(CurrentScratchEntry().buffer.get(), frame0);
    const mtl::Buffer* frame3 = CurrentScratchEntry().buffer.get();
    // Completing frame 3 also covers frames 1 and 2, whose entries are used again by frames 4 and
    // 5. Frame 6 then finds frame 3's buffer free.
    device.FrameCompleted(3);
    for (int f = 4; f <= 6; ++f)
    {
        device.SetFrameIndex(f);
        vbo.DrawWithIndices(Bindings(), indices.data(), 3, 0, 0, 4, 4);
    }
    EXPECT_EQ(CurrentScratchEntry().buffer.get(), frame3);
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
    // The scratch ring is reached through free functions and not through the device, so a test
    // that fills it empties it again for the next one.
    ReleaseScratchRing();
}

TEST_F(MetalBuffersTest, QuadRangesAreDrawnAsTrianglesFromTheScratchRing)
{
    MetalVBO vbo(device);
    UploadPositions(vbo, 8);
    // The two leading nines lie outside the 8-vertex mesh. They would show up in the converted
    // indices if the byte offset of the range were ignored.
    UploadIndices(vbo, {9, 9, 0, 1, 2, 3, 4, 5, 6, 7});
    device.BeginPass();
    device.ResetDrawStats();
    // Byte offset 4 skips two 16-bit indices, and topology 2 means quads. The 8 remaining indices
    // are 2 quads, which become 4 triangles or 12 indices.
    vbo.DrawIndexRange(Bindings(), 4, 8, 2, 0, 8);
    const std::vector<mtl::Command> draws = device.Commands("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[0], int64_t(mtl::kPrimitiveTriangle));
    EXPECT_EQ(draws[0].args[1], 12);
    // A quad a, b, c, d becomes a, b, c and a, c, d, so 4, 5, 6, 7 gives 4, 5, 6, 4, 6, 7.
    const std::vector<uint16_t> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(ReadIndices(static_cast<const mtl::Buffer*>(draws[0].object2), uint64_t(draws[0].args[3]), 12), expected);
    EXPECT_EQ(CurrentScratchEntry().used, 24u); // the exact converted bytes, no padding
    EXPECT_EQ(device.DrawCalls(), 1);
    EXPECT_EQ(device.DrawTriangles(), 4);
    EXPECT_EQ(device.DrawVertices(), 8);
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
    ReleaseScratchRing();
}

TEST_F(MetalBuffersTest, DrawsWithoutIndicesOrBuffersDrawNothing)
{
    LogCapture log;
    MetalVBO vbo(device);
    device.BeginPass();
    vbo.DrawIndexRange(Bindings(), 0, 3, 0, 0, 3); // index bytes 0: silent
    EXPECT_EQ(log.Text(), "");
    UploadIndices(vbo, {0, 1, 2});
    // With index data present the draw gets past the silent exit and stops at the missing vertex
    // buffer, which is logged.
    vbo.DrawIndexRange(Bindings(), 0, 3, 0, 0, 3);
    EXPECT_EQ(log.Text(), "metal: VB or IB is null\n");
    log.Clear();
    const uint16_t indices[3] = {0, 1, 2};
    vbo.DrawWithIndices(Bindings(), indices, 3, 0, 0, 3, 3);
    EXPECT_EQ(log.Text(), "metal: VB is null\n");
    EXPECT_TRUE(device.Commands("drawIndexedPrimitives").empty());
}

TEST_F(MetalBuffersTest, DrawLimitsAreRefused)
{
    LogCapture log;
    MetalVBO vbo(device);
    UploadPositions(vbo, 4);
    // Index 0 is valid for the 4-vertex mesh, so only the number of indices can cause a refusal.
    std::vector<uint16_t> many(64001, 0);
    device.BeginPass();
    vbo.DrawWithIndices(Bindings(), many.data(), 64001, 0, 0, 4, 4);
    EXPECT_EQ(log.Text(), "metal: too many indices for one draw (64001, at most 64000)\n");
    log.Clear();
    vbo.DrawWithIndices(Bindings(), many.data(), 64000, 0, 0, 4, 4);
    EXPECT_EQ(device.Commands("drawIndexedPrimitives").size(), 1u);

    // These are 42668 indices as given, but converted quads need 6 each: 10667 quads would take
    // 64002, over the limit of 64000, while 10666 take 63996.
    std::vector<uint16_t> quads(4 * 10667, 0);
    UploadIndices(vbo, quads);
    vbo.DrawIndexRange(Bindings(), 0, 4 * 10667, 2, 0, 4);
    EXPECT_EQ(log.Text(), "metal: too many quads for one draw (10667, at most 10666)\n");
    log.Clear();
    vbo.DrawIndexRange(Bindings(), 0, 4 * 10666, 2, 0, 4);
    EXPECT_EQ(device.Commands("drawIndexedPrimitives").size(), 2u);
    EXPECT_EQ(device.Commands("drawIndexedPrimitives")[1].args[1], 6 * 10666);

    DynamicMetalVBO& chunk = device.GetDynamicMetalVBO();
    void* vertices = nullptr;
    // A refused AcquireChunk reserves nothing, so no ReleaseChunk follows it. The accepted one
    // below is paired with its release.
    EXPECT_FALSE(chunk.AcquireChunk(kVertexChannelMaskVertex, 4 * 16381, 0, kDrawQuads, &vertices, nullptr));
    // The text holds this message alone, so the largest allowed quad draw above logged nothing.
    EXPECT_EQ(log.Text(), "metal: too many quads for one draw (16381, at most 16380)\n");
    // 16380 quads have 65520 vertices, so the highest index, 65519, still fits in 16 bits.
    EXPECT_TRUE(chunk.AcquireChunk(kVertexChannelMaskVertex, 4 * 16380, 0, kDrawQuads, &vertices, nullptr));
    chunk.ReleaseChunk(4 * 16380, 0);
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
    ReleaseScratchRing();
}

// VertexBuffer takes the copy first and the stream second. Mapping a dynamic stream moves on to
// the next of three copies, so the CPU does not write into the one that was current; a static
// stream has copy 0 only and keeps it.
TEST_F(MetalBuffersTest, DynamicStreamsRotateOverThreeCopiesAndStaticOnesStayOnCopyZero)
{
    MetalVBO fixed(device);
    UploadPositions(fixed, 3);
    MappedVertexStream mapped;
    ASSERT_TRUE(fixed.MapVertexStream(mapped, 0));
    ASSERT_TRUE(fixed.MapVertexStream(mapped, 0));
    EXPECT_EQ(fixed.CurrentCopy(), 0);
    EXPECT_EQ(mapped.stride, 12u);
    EXPECT_EQ(mapped.vertexCount, 3u);
    EXPECT_EQ(fixed.VertexBuffer(1, 0), nullptr);

    MetalVBO dynamic(device);
    // The mode is set before the upload, and after the upload the further copies exist.
    dynamic.SetStreamMode(0, kStreamModeDynamic);
    UploadPositions(dynamic, 3);
    EXPECT_NE(dynamic.VertexBuffer(2, 0), nullptr);
    ASSERT_TRUE(dynamic.MapVertexStream(mapped, 0));
    EXPECT_EQ(dynamic.CurrentCopy(), 1);
    EXPECT_EQ(mapped.buffer, dynamic.VertexBuffer(1, 0)->contents());
    // Two more maps go from copy 1 to 2 and then wrap round to 0.
    dynamic.MapVertexStream(mapped, 0);
    dynamic.MapVertexStream(mapped, 0);
    EXPECT_EQ(dynamic.CurrentCopy(), 0);
    // Only one copy is counted: 3 vertices of 12 bytes are 36, where three copies would be 108.
    EXPECT_EQ(dynamic.GetGpuMemorySize(), 36u);

    LogCapture log;
    EXPECT_FALSE(dynamic.MapVertexStream(mapped, 1));
    EXPECT_EQ(log.Text(), "metal: attempt to map null vertex buffer\n");
}

// AcquireChunk hands out space at the ring's current position, and ReleaseChunk decides how much
// of it is kept. A dropped chunk leaves the position alone, so the next chunk gets the same space.
TEST_F(MetalBuffersTest, ChunksReserveTheirSpaceAndDropEmptyTriangleLists)
{
    DynamicMetalVBO& chunk = device.GetDynamicMetalVBO();
    device.BeginPass();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // Max vertices 0 reserves 8 vertices' worth of space (position + colour: 16 bytes each).
    ASSERT_TRUE(chunk.AcquireChunk(kVertexChannelMaskVertex | kVertexChannelMaskColor, 0, 6, kDrawIndexedTriangles,
                                   &vertices, &indices));
    EXPECT_EQ(vertices, chunk.VertexRing().current->buffer->contents());
    EXPECT_NE(indices, nullptr);
    chunk.ReleaseChunk(3, 0); // a triangle list without indices is dropped
    EXPECT_EQ(chunk.VertexRing().current->used, 0u);
    // After a dropped chunk there is nothing pending, so this call must not draw the three
    // vertices.
    chunk.DrawChunk(Bindings());
    EXPECT_TRUE(device.Commands("drawIndexedPrimitives").empty());

    // A strip needs no indices.
    ASSERT_TRUE(chunk.AcquireChunk(kVertexChannelMaskVertex, 4, 0, kDrawTriangleStrip, &vertices, nullptr));
    chunk.ReleaseChunk(4, 0);
    // 4 vertices of 12 bytes were kept. The strip started at 0 because the dropped chunk used no
    // space.
    EXPECT_EQ(chunk.VertexRing().current->used, 48u);
    chunk.DrawChunk(Bindings());
    const std::vector<mtl::Command> strips = device.Commands("drawPrimitives");
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].args, (std::vector<int64_t>{int64_t(mtl::kPrimitiveTriangleStrip), 0, 4}));
    EXPECT_EQ(device.DrawTriangles(), 2);
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
}

// Quad chunks carry no indices of their own. They share one prebuilt index buffer for the largest
// allowed chunk: 16380 quads of 6 two-byte indices are 196560 bytes.
TEST_F(MetalBuffersTest, QuadChunksUseTheQuadIndexBuffer)
{
    DynamicMetalVBO& chunk = device.GetDynamicMetalVBO();
    device.BeginPass();
    void* vertices = nullptr;
    ASSERT_TRUE(chunk.AcquireChunk(kVertexChannelMaskVertex, 8, 0, kDrawQuads, &vertices, nullptr));
    chunk.ReleaseChunk(8, 0);
    chunk.DrawChunk(Bindings());
    const std::vector<mtl::Command> draws = device.Commands("drawIndexedPrimitives");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args[1], 12);
    const mtl::Buffer* quads = chunk.QuadIndexBuffer().get();
    ASSERT_EQ(quads->length(), 196560u);
    // Byte 12 is the start of the second quad, whose vertices are 4 to 7. The order is b, c, a, c,
    // d, a: the same triangles and winding as in the scratch conversion, but starting from another
    // corner.
    EXPECT_EQ(ReadIndices(quads, 12, 6), (std::vector<uint16_t>{5, 6, 4, 6, 7, 4}));
    // The last quad is number 16379, so its first vertex is 4 * 16379 = 65516.
    EXPECT_EQ(ReadIndices(quads, 196560 - 12, 6), (std::vector<uint16_t>{65517, 65518, 65516, 65518, 65519, 65516}));
    EXPECT_EQ(device.DrawTriangles(), 4);
}

TEST_F(MetalBuffersTest, MissingMeshChannelIsFedByTheDefaultStream)
{
    UseProgram(kPositionColorProgram);
    MetalVBO vbo(device);
    UploadPositions(vbo, 3);
    UploadIndices(vbo, {0, 1, 2});
    device.BeginPass();
    vbo.DrawIndexRange(Bindings(true), 0, 3, 0, 0, 3);
    ASSERT_EQ(device.Commands("drawIndexedPrimitives").size(), 1u);
    // Starts at a value that cannot be the answer, so the 0 below proves that the query wrote it.
    uint64_t offset = 99;
    // The mesh has no colour, but the bindings ask for one, so buffer index 5 holds the device's
    // default stream. The mesh's own stream 0 is at index 1.
    EXPECT_EQ(device.GetEncoder()->BoundVertexBuffer(5, &offset), device.GetDefaultStreamBuffer().get());
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(device.GetEncoder()->BoundVertexBuffer(1), vbo.VertexBuffer(0, 0).get());
    EXPECT_TRUE(device.GetMetalDevice()->ValidationErrors().empty());
}

TEST_F(MetalBuffersTest, AProgramAttributeWithoutAChannelIsRefused)
{
    // Only position is bound, so the descriptor has no attribute 1: the pipeline is refused, nothing drawn.
    UseProgram(kPositionColorProgram);
    MetalVBO vbo(device);
    UploadPositions(vbo, 3);
    UploadIndices(vbo, {0, 1, 2});
    device.BeginPass();
    vbo.DrawIndexRange(Bindings(false), 0, 3, 0, 0, 3);
    EXPECT_TRUE(device.Commands("drawIndexedPrimitives").empty());
    ASSERT_EQ(device.GetMetalDevice()->ValidationErrors().size(), 1u);
    EXPECT_EQ(device.GetMetalDevice()->ValidationErrors()[0],
              "newRenderPipelineState: attribute 1 has no format in the vertex descriptor");
}

TEST_F(MetalBuffersTest, SphereMappedUnitReadsTheNormalOrElseTheDefaultStream)
{
    MetalVBO vbo(device);
    UploadPositions(vbo, 3);
    VertexChannelBindings b = Bindings();
    // Bit 0 stands for unit 0. The mask is read from the device and is not an argument, so it has
    // to be set before the descriptor is requested.
    device.normalMask = 1;
    ChannelInfo layout[kShaderChannelCount];
    layout[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    const MetalVertexDescriptorEntry* noNormal = device.GetVertexDescriptor(b, layout, 12);
    // Position is attribute 0, unit 0's coordinate attribute 1 from the default stream.
    EXPECT_EQ(noNormal->descriptor->attributes[1].bufferIndex, 5u);
    EXPECT_EQ(noNormal->descriptor->attributes[1].format, uint64_t(mtl::kVertexFormatFloat4));
    EXPECT_TRUE(noNormal->needsDefaultStream);
    // Step function 0 is Metal's constant step: the vertices of a draw all read the same default
    // element, so the buffer need not grow with the mesh.
    EXPECT_EQ(noNormal->descriptor->layouts[5].stepFunction, 0u);
    // The normal follows the 12 bytes of position, which makes the stride 24. The layout and
    // stride are now different, so a new descriptor is made.
    layout[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
    const MetalVertexDescriptorEntry* withNormal = device.GetVertexDescriptor(b, layout, 24);
    EXPECT_EQ(withNormal->descriptor->attributes[1].offset, 12u);
    EXPECT_EQ(withNormal->descriptor->attributes[1].bufferIndex, 1u);
    EXPECT_EQ(withNormal->descriptor->attributes[1].format, uint64_t(mtl::kVertexFormatFloat3));
    EXPECT_EQ(withNormal->descriptor->layouts[1].stride, 24u);
    EXPECT_FALSE(withNormal->needsDefaultStream);
    // Equal keys give the same entry.
    EXPECT_EQ(device.GetVertexDescriptor(b, layout, 24), withNormal);
}

// The chunk ring also has three entries, and they advance with the frame index even when no chunk
// is acquired in between.
TEST_F(MetalBuffersTest, ChunkRingEntriesAreReplacedWhileTheirFrameIsInFlight)
{
    DynamicMetalVBO& chunk = device.GetDynamicMetalVBO();
    void* vertices = nullptr;
    ASSERT_TRUE(chunk.AcquireChunk(kVertexChannelMaskVertex, 4, 0, kDrawTriangleStrip, &vertices, nullptr));
    chunk.ReleaseChunk(4, 0);
    const mtl::Buffer* frame0 = chunk.VertexRing().current->buffer.get();
    EXPECT_EQ(chunk.VertexRing().current->capacity, 1048576u);
    for (int f = 1; f <= 3; ++f)
        device.SetFrameIndex(f);
    // Entry 0 again, frame 0 not completed: its next reservation gets a buffer of its own.
    ASSERT_TRUE(chunk.AcquireChunk(kVertexChannelMaskVertex, 4, 0, kDrawTriangleStrip, &vertices, nullptr));
    chunk.ReleaseChunk(4, 0);
    EXPECT_NE(chunk.VertexRing().current->buffer.get(), frame0);
    // The replacement is only as large as the reservation, 4 vertices of 12 bytes, and not the
    // initial 1048576 bytes.
    EXPECT_EQ(chunk.VertexRing().current->capacity, 48u);
    const mtl::Buffer* frame3 = chunk.VertexRing().current->buffer.get();
    device.FrameCompleted(3);
    for (int f = 4; f <= 6; ++f)
        device.SetFrameIndex(f);
    // The same 48 bytes are requested again, which just fit the small buffer kept from frame 3.
    ASSERT_TRUE(chunk.AcquireChunk(kVertexChannelMaskVertex, 4, 0, kDrawTriangleStrip, &vertices, nullptr));
    EXPECT_EQ(chunk.VertexRing().current->buffer.get(), frame3);
    EXPECT_EQ(vertices, frame3->contents());
    chunk.ReleaseChunk(4, 0);
}
