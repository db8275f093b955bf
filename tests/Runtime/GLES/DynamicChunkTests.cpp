// The dynamic chunk buffers of both OpenGL ES devices on a real context: chunks written, drawn and read back
// as pixels, the chunk protocol's edge cases, the shared quad index buffers and the 3.0 pool placement.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Runtime/GLES/DynamicGLES2VBO.h"
#include "Runtime/GLES/DynamicGLES3VBO.h"
#include "tests/Runtime/GLES/GLESTestSupport.h"

namespace
{
// Interleaved chunk vertex of position and colour (channels in channel order).
struct ChunkVertex
{
    // Three floats and four bytes pack to 16 bytes without padding, with the colour at offset 12.
    // The byte sizes in the tests below count on this: 63 vertices make 1008 bytes.
    float x, y, z;
    uint8_t r, g, b, a;
};
// Must name the same channels that ChunkVertex holds, since the tests cast the reserved memory
// straight to that struct.
const uint32_t kChunkMask = kVertexChannelMaskVertex | kVertexChannelMaskColor;

// Writes four corners round the edge: (x0, y0), (x1, y0), (x1, y1), (x0, y1). Indices 0, 1, 2, 0,
// 2, 3 therefore split the quad along one diagonal. A triangle strip needs the last two swapped,
// so the strip test fills its vertices by hand. The caller must have room for four vertices at
// out.
void WriteQuad(ChunkVertex* out, float x0, float y0, float x1, float y1, uint8_t r, uint8_t g, uint8_t b)
{
    out[0] = {x0, y0, 0, r, g, b, 255};
    out[1] = {x1, y0, 0, r, g, b, 255};
    out[2] = {x1, y1, 0, r, g, b, 255};
    out[3] = {x0, y1, 0, r, g, b, 255};
}

// Caps of the three configurations of the 2.0 buffer.
enum ChunkConfig
{
    // Leaves off the five flags that SetUp derives from the configuration.
    kConfigRings,
    kConfigClientMemory,
    // Turns on gles2VertexBufferFlag and hasMapBuffer together.
    kConfigMapMode,
    // The last two values run DynamicGLES3VBO on a version 3 context and differ in
    // useMappedTransformFeedbackBuffers alone.
    kConfigPooled30,
    kConfigClient30,
};

// Runs the same test bodies through the DynamicVBO interface for both implementations. Where the
// two may differ, a test branches on m_Api30.
class DynamicChunk : public GLESFixture, public ::testing::WithParamInterface<ChunkConfig>
{
protected:
    // The context version has to be settled here, because the base takes it in its constructor,
    // before SetUp runs.
    DynamicChunk() : GLESFixture(GetParam() == kConfigPooled30 || GetParam() == kConfigClient30 ? 3 : 2) {}

    void SetUp() override
    {
        GLESFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked before going on.
        if (HasFatalFailure())
            return;
        const ChunkConfig config = GetParam();
        // The flags are written before the buffer object is constructed, so whatever it reads
        // while being built already fits the configuration.
        gGraphicsCaps.useClientArraysForDynamicData = config == kConfigClientMemory;
        gGraphicsCaps.drawIndicesFromClientMemory = config == kConfigClientMemory;
        gGraphicsCaps.gles2VertexBufferFlag = config == kConfigMapMode;
        gGraphicsCaps.hasMapBuffer = config == kConfigMapMode;
        gGraphicsCaps.useMappedTransformFeedbackBuffers = config == kConfigPooled30;
        gGraphicsCaps.noPooledDynamicBuffers = false;
        if (config == kConfigPooled30 || config == kConfigClient30)
        {
            m_Api30 = true;
            m_Dynamic = std::make_unique<DynamicGLES3VBO>();
        }
        else
            m_Dynamic = std::make_unique<DynamicGLES2VBO>();
        // The device gets a raw pointer while m_Dynamic keeps ownership.
        m_Device.SetDynamicVBO(m_Dynamic.get());
    }
    void TearDown() override
    {
        // Detached before the object is destroyed, or the device would be left with a dangling
        // pointer.
        m_Device.SetDynamicVBO(nullptr);
        m_Dynamic.reset();
        GLESFixture::TearDown();
    }
    bool m_Api30 = false;
    std::unique_ptr<DynamicVBO> m_Dynamic;
};
} // namespace

TEST_P(DynamicChunk, IndexedTrianglesAreWrittenDrawnAndReadBack)
{
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(m_Dynamic->AcquireChunk(kChunkMask, 8, 12, kDrawIndexedTriangles, &vertices, &indices));
    ASSERT_NE(indices, nullptr);
    // A chunk is pending from a successful AcquireChunk until its ReleaseChunk.
    EXPECT_TRUE(m_Dynamic->IsChunkPending());
    auto* out = static_cast<ChunkVertex*>(vertices);
    WriteQuad(out, -1, -1, 0, 1, 255, 0, 0);
    WriteQuad(out + 4, 0, -1, 1, 1, 0, 0, 255);
    // Indices count from the start of the chunk, so the second quad's are the first's plus 4.
    const uint16_t written[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    std::memcpy(indices, written, sizeof(written));
    m_Dynamic->ReleaseChunk(8, 12);
    EXPECT_FALSE(m_Dynamic->IsChunkPending());
    m_Dynamic->DrawChunk(m_Bindings);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Pixel(3, 8), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 8), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Counters().drawCalls, 1);
    // 12 indices / 3 = 4 triangles.
    EXPECT_EQ(Counters().triangles, 4);
    EXPECT_EQ(Counters().vertices, 8);
}

TEST_P(DynamicChunk, QuadsAndStripsNeedNoIndices)
{
    void* vertices = nullptr;
    // Starts as a non-null address, so the null checked below can only come from AcquireChunk,
    // even though 100 indices were asked for.
    uint16_t* indices = reinterpret_cast<uint16_t*>(&vertices); // must be cleared
    ASSERT_TRUE(m_Dynamic->AcquireChunk(kChunkMask, 8, 100, kDrawQuads, &vertices, &indices));
    EXPECT_EQ(indices, nullptr);
    auto* out = static_cast<ChunkVertex*>(vertices);
    WriteQuad(out, -1, -1, 0, 0, 0, 255, 0);
    WriteQuad(out + 4, 0, 0, 1, 1, 255, 255, 0);
    m_Dynamic->ReleaseChunk(8, 0);
    m_Dynamic->DrawChunk(m_Bindings);
    EXPECT_EQ(Pixel(3, 3), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(12, 12), (std::array<uint8_t, 4>{255, 255, 0, 255}));
    // The quads fill the lower left and upper right quarters; this pixel in the lower right one
    // must keep the clear colour.
    EXPECT_EQ(Pixel(12, 3), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    // Two quads of two triangles, although the chunk was released with no indices.
    EXPECT_EQ(Counters().triangles, 4);

    // Wipes the quads' pixels so that they can't be taken for the strip's. The counters run on.
    ClearTarget();
    ASSERT_TRUE(m_Dynamic->AcquireChunk(kChunkMask, 4, 6, kDrawTriangleStrip, &vertices, &indices));
    EXPECT_EQ(indices, nullptr);
    out = static_cast<ChunkVertex*>(vertices);
    // Strip order: bottom left, bottom right, top left, top right.
    out[0] = {-1, -1, 0, 0, 255, 255, 255};
    out[1] = {1, -1, 0, 0, 255, 255, 255};
    out[2] = {-1, 1, 0, 0, 255, 255, 255};
    out[3] = {1, 1, 0, 0, 255, 255, 255};
    m_Dynamic->ReleaseChunk(4, 0);
    m_Dynamic->DrawChunk(m_Bindings);
    EXPECT_EQ(Pixel(1, 14), (std::array<uint8_t, 4>{0, 255, 255, 255}));
    EXPECT_EQ(Pixel(14, 1), (std::array<uint8_t, 4>{0, 255, 255, 255}));
    // Four strip vertices give 4 - 2 = 2 triangles on top of the earlier 4.
    EXPECT_EQ(Counters().triangles, 6);
}

TEST_P(DynamicChunk, ChunksWithoutVerticesOrNeededIndicesDrawNothing)
{
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(m_Dynamic->AcquireChunk(kChunkMask, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    // Six indices are released but no vertices, which is enough for DrawChunk to issue nothing.
    m_Dynamic->ReleaseChunk(0, 6);
    m_Dynamic->DrawChunk(m_Bindings);
    EXPECT_EQ(Counters().drawCalls, 0);
    // An empty chunk doesn't block the next one. This time the vertices are there and the indices
    // are missing.
    ASSERT_TRUE(m_Dynamic->AcquireChunk(kChunkMask, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    WriteQuad(static_cast<ChunkVertex*>(vertices), -1, -1, 1, 1, 255, 0, 0);
    m_Dynamic->ReleaseChunk(4, 0);
    m_Dynamic->DrawChunk(m_Bindings);
    // 2.0 drops the chunk; 3.0 issues a draw of no indices.
    EXPECT_EQ(Counters().drawCalls, m_Api30 ? 1 : 0);
    EXPECT_EQ(Counters().triangles, 0);
    EXPECT_EQ(Pixel(8, 8), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST_P(DynamicChunk, AnIndexedStripOfTwoIndicesIsDrawnAndCountsNoTriangles)
{
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // Two indices are one short of a triangle, yet a count above zero still reaches the driver.
    // The triangle count is 2 - 2 = 0.
    ASSERT_TRUE(m_Dynamic->AcquireChunk(kChunkMask, 4, 2, kDrawIndexedTriangleStrip, &vertices, &indices));
    WriteQuad(static_cast<ChunkVertex*>(vertices), -1, -1, 1, 1, 255, 0, 0);
    indices[0] = 0;
    indices[1] = 1;
    m_Dynamic->ReleaseChunk(4, 2);
    m_Dynamic->DrawChunk(m_Bindings);
    EXPECT_EQ(Counters().drawCalls, 1);
    EXPECT_EQ(Counters().triangles, 0);
}

TEST_P(DynamicChunk, CountsPastTheReservationAreCut)
{
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    ASSERT_TRUE(m_Dynamic->AcquireChunk(kChunkMask, 4, 0, kDrawQuads, &vertices, &indices));
    WriteQuad(static_cast<ChunkVertex*>(vertices), -1, -1, 1, 1, 255, 0, 0);
    // Far more than was reserved (2.0 rounds the reservation up to 1024 bytes, 3.0 to 64).
    m_Dynamic->ReleaseChunk(100000, 0);
    m_Dynamic->DrawChunk(m_Bindings);
    // Four vertices need 64 bytes. Rounded up to 1024 bytes the reservation holds 64 vertices;
    // rounded to 64 it holds exactly 4. Drawing more would read past the reserved memory.
    EXPECT_LE(Counters().vertices, m_Api30 ? 4 : 64);
}

// A configuration missing from this list is not run. Without a name generator the tests are
// numbered by position, so reordering the values renames them.
INSTANTIATE_TEST_SUITE_P(Configurations, DynamicChunk,
                         ::testing::Values(kConfigRings, kConfigClientMemory, kConfigMapMode, kConfigPooled30,
                                           kConfigClient30));

// For tests that build their own DynamicGLES2VBO, so that they can set the caps first and look at
// its rings and quad index buffer.
class DynamicGLES2Chunk : public GLES2Fixture
{
};

TEST_F(DynamicGLES2Chunk, ZeroVerticesReserveEightAndTheRingIsChosenBySize)
{
    gGraphicsCaps.useClientArraysForDynamicData = false;
    DynamicGLES2VBO dynamic;
    ASSERT_NE(dynamic.GetLargeVertexRing(), nullptr);
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // A request for zero vertices and zero indices is still granted.
    ASSERT_TRUE(dynamic.AcquireChunk(kChunkMask, 0, 0, kDrawIndexedTriangles, &vertices, &indices));
    dynamic.ReleaseChunk(0, 0);
    // The small ring's buffers are 8096 bytes: a request above twice that goes to the large ring.
    EXPECT_EQ(dynamic.ChooseRing(GL_ARRAY_BUFFER, 1024), dynamic.GetSmallVertexRing());
    // The limit is inclusive: 2 x 8096 = 16192 stays in the small ring and one byte more moves to
    // the large one.
    EXPECT_EQ(dynamic.ChooseRing(GL_ARRAY_BUFFER, 16192), dynamic.GetSmallVertexRing());
    EXPECT_EQ(dynamic.ChooseRing(GL_ARRAY_BUFFER, 16193), dynamic.GetLargeVertexRing());
    // Index buffers of 4096 and 16384 bytes: twice the small one is already half the large one, so even a
    // small index request goes to the large ring.
    EXPECT_EQ(dynamic.ChooseRing(GL_ELEMENT_ARRAY_BUFFER, 100), dynamic.GetLargeIndexRing());
}

TEST_F(DynamicGLES2Chunk, TheQuadIndexBufferCovers16380Quads)
{
    gGraphicsCaps.useClientArraysForDynamicData = true;
    gGraphicsCaps.drawIndicesFromClientMemory = true;
    DynamicGLES2VBO dynamic;
    EXPECT_EQ(dynamic.GetSmallVertexRing(), nullptr);
    EXPECT_TRUE(dynamic.UsesClientMemory());
    void* vertices = nullptr;
    // A null index pointer is accepted for quads, which hand out no index memory.
    ASSERT_TRUE(dynamic.AcquireChunk(kChunkMask, 4, 0, kDrawQuads, &vertices, nullptr));
    WriteQuad(static_cast<ChunkVertex*>(vertices), -1, -1, 1, 1, 9, 9, 9);
    dynamic.ReleaseChunk(4, 0);
    dynamic.DrawChunk(m_Bindings);
    // The quad indices live in a GL buffer even when the chunk data comes from client memory.
    ASSERT_NE(dynamic.GetQuadIndexBuffer(), 0u);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamic.GetQuadIndexBuffer());
    GLint size = 0;
    glGetBufferParameteriv(GL_ELEMENT_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // 16380 quads x 6 indices x 2 bytes. They span 65520 vertices, so the highest index, 65519,
    // still fits in 16 bits.
    EXPECT_EQ(size, 196560);
    // A quad takes 12 bytes of indices, so offset 24 is the start of quad 2.
    const auto* quad = static_cast<const uint16_t*>(glMapBufferRange(GL_ELEMENT_ARRAY_BUFFER, 24, 12, GL_MAP_READ_BIT));
    ASSERT_NE(quad, nullptr);
    // Quad 2 (first vertex 8): 9, 10, 8, 10, 11, 8.
    const uint16_t expected[6] = {9, 10, 8, 10, 11, 8};
    EXPECT_EQ(std::memcmp(quad, expected, 12), 0);
    glUnmapBuffer(GL_ELEMENT_ARRAY_BUFFER);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

class DynamicGLES3Chunk : public GLESFixture
{
};

TEST_F(DynamicGLES3Chunk, LargeChunksArePooledSmallOnesStayInClientMemory)
{
    gGraphicsCaps.useMappedTransformFeedbackBuffers = true;
    DynamicGLES3VBO dynamic;
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    // 63 vertices of 16 bytes: 1008 bytes, aligned to 1024: pooled.
    ASSERT_TRUE(dynamic.AcquireChunk(kChunkMask, 63, 6, kDrawIndexedTriangles, &vertices, &indices));
    ASSERT_NE(dynamic.GetVertexBuffer(), nullptr);
    // The two parts are placed separately: six indices are 12 bytes and stay in client memory
    // beside a pooled vertex buffer.
    EXPECT_EQ(dynamic.GetIndexBuffer(), nullptr);
    WriteQuad(static_cast<ChunkVertex*>(vertices), -1, -1, 1, 1, 0, 255, 0);
    const uint16_t written[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(indices, written, sizeof(written));
    // Fewer vertices may be released than were reserved, here 4 of 63.
    dynamic.ReleaseChunk(4, 6);
    dynamic.DrawChunk(m_Bindings);
    EXPECT_EQ(Pixel(8, 8), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    DataBufferGLES30* pooled = dynamic.GetVertexBuffer();
    // Once drawn, the buffer counts as in use by the GPU and must not be written again yet.
    EXPECT_TRUE(pooled->IsInFlight());

    // The next chunk hands the drawn buffer back to the pool, where it waits out its two frames.
    ASSERT_TRUE(dynamic.AcquireChunk(kChunkMask, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    // Four vertices are 64 bytes, too small for the pool, so no vertex buffer is held now.
    EXPECT_EQ(dynamic.GetVertexBuffer(), nullptr);
    EXPECT_GE(GetBufferManagerGLES30().GetPendingCount(), 1u);
    dynamic.ReleaseChunk(0, 0);
}

TEST_F(DynamicGLES3Chunk, TheQuadIndexBufferGrowsToTheLargestQuadCount)
{
    DynamicGLES3VBO dynamic;
    // Pairs of quad count and expected buffer size at 12 bytes a quad: 2 give 24 and 4 grow it to
    // 48. The last draw needs 12 bytes and keeps the 48, so the buffer doesn't shrink.
    const std::pair<uint32_t, int32_t> draws[] = {{2, 24}, {4, 48}, {1, 48}};
    for (const auto& [quads, bytes] : draws)
    {
        void* vertices = nullptr;
        ASSERT_TRUE(dynamic.AcquireChunk(kChunkMask, quads * 4, 0, kDrawQuads, &vertices, nullptr));
        for (uint32_t q = 0; q < quads; ++q)
            WriteQuad(static_cast<ChunkVertex*>(vertices) + 4 * q, -1, -1, 1, 1, 255, 255, 255);
        dynamic.ReleaseChunk(quads * 4, 0);
        dynamic.DrawChunk(m_Bindings);
        ASSERT_NE(dynamic.GetQuadIndexBuffer(), nullptr);
        EXPECT_EQ(dynamic.GetQuadIndexBuffer()->GetSize(), bytes) << quads;
    }
    EXPECT_EQ(Pixel(8, 8), (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

TEST_F(DynamicGLES3Chunk, BuffersMoveToAnotherThreadOnlyWithTheContext)
{
    // The render thread's side: the context is released here, made current there, and given back after.
    DynamicGLES3VBO dynamic;
    gGraphicsCaps.useMappedTransformFeedbackBuffers = true;
    // A context can be current on one thread at a time, so this thread lets go before the other
    // takes it.
    ASSERT_TRUE(GlesContext::SetCurrent(nullptr));
    std::array<uint8_t, 4> seen = {};
    std::thread renderThread(
        [&]
        {
            // A failed assertion leaves just the lambda; seen then stays zero and the comparison
            // after the join fails.
            ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
            for (int frame = 0; frame < 3; ++frame)
            {
                void* vertices = nullptr;
                // 64 vertices of 16 bytes make 1024 bytes, the size that
                // LargeChunksArePooledSmallOnesStayInClientMemory finds pooled.
                ASSERT_TRUE(dynamic.AcquireChunk(kChunkMask, 64, 0, kDrawQuads, &vertices, nullptr));
                WriteQuad(static_cast<ChunkVertex*>(vertices), -1, -1, 1, 1, 0, 128, 255);
                dynamic.ReleaseChunk(4, 0);
                dynamic.DrawChunk(m_Bindings);
                // Advances the pool's frame count, which decides when drawn buffers may be used
                // again.
                GetBufferManagerGLES30().OnBufferManagerFrame();
            }
            // Pixels are read while the context is still current on this thread.
            seen = Pixel(8, 8);
            GlesContext::SetCurrent(nullptr);
        });
    // The join comes before SetCurrent and before seen is read, so the other thread has finished
    // with both.
    renderThread.join();
    ASSERT_TRUE(GlesContext::SetCurrent(m_Context.get()));
    EXPECT_EQ(seen, (std::array<uint8_t, 4>{0, 128, 255, 255}));
    // The drawn pixels belong to the context and its target, not to the thread that drew them.
    EXPECT_EQ(Pixel(8, 8), (std::array<uint8_t, 4>{0, 128, 255, 255}));
    EXPECT_EQ(Counters().drawCalls, 3);
}
