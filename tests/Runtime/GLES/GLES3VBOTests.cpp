// The OpenGL ES 3.0 vertex buffer on a real context: upload and draw read back as pixels, quads, pooled
// memory, mapping through the pool's slots and recreation.
#include <gtest/gtest.h>

#include "Runtime/GLES/GLES3VBO.h"
#include "tests/Runtime/GLES/GLESTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
class GLES3VBOTest : public GLESFixture
{
protected:
    // Two quads: red on the left half, green on the right half.
    void UploadTwoQuads(GLES3VBO& vbo)
    {
        const auto left = Quad(-1, -1, 0, 1, 255, 0, 0);
        const auto right = Quad(0, -1, 1, 1, 0, 255, 0);
        TestVertex vertices[8];
        std::copy(left.begin(), left.end(), vertices);
        std::copy(right.begin(), right.end(), vertices + 4);
        vbo.UploadVertexData(Layout(vertices, 8));
        IndexUploadData indices;
        indices.indices = m_QuadIndices;
        indices.count = 8;
        vbo.UploadIndexData(indices);
    }
    const uint16_t m_QuadIndices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
};
} // namespace

TEST_F(GLES3VBOTest, QuadsOfEightIndicesDrawTwelveAndShowAsPixels)
{
    GLES3VBO vbo;
    UploadTwoQuads(vbo);
    vbo.DrawIndexRange(m_Bindings, 0, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Pixel(3, 8), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 8), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Counters().drawCalls, 1);
    EXPECT_EQ(Counters().triangles, 4);
    EXPECT_EQ(Counters().vertices, 8);
    EXPECT_EQ(m_Device.CountCalls("BeforeDrawCall"), 1);
    EXPECT_TRUE(GetGLESDrawRecord().vertexColorPresent);
    EXPECT_EQ(GetGLESDrawRecord().topology, kPrimitiveQuads);
    // Positions and colours are enabled, nothing else.
    EXPECT_EQ(GetEnabledVertexAttribMaskGLES(kGLESApi30), 3u);
}

TEST_F(GLES3VBOTest, TrianglesFromAnIndexRangeAndFromCallerIndices)
{
    GLES3VBO vbo;
    UploadTwoQuads(vbo);
    // Only the right quad, as two triangles from the caller's indices.
    const uint16_t triangles[6] = {4, 5, 6, 4, 6, 7};
    vbo.DrawWithIndices(m_Bindings, triangles, 6, kPrimitiveTriangles, 4, 8, 4);
    EXPECT_EQ(Pixel(3, 8), (std::array<uint8_t, 4>{0, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 8), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Counters().triangles, 2);
    EXPECT_EQ(Counters().vertices, 4);
    // The left quad's first triangle (indices 0-2 as a triangle list: bottom right half of the quad).
    vbo.DrawIndexRange(m_Bindings, 0, 3, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Pixel(6, 1), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(1, 14), (std::array<uint8_t, 4>{0, 0, 0, 255}));
}

TEST_F(GLES3VBOTest, PooledMemoryIsReportedAndGoesBackToThePool)
{
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    pool.ReleaseAllDataBuffers();
    {
        GLES3VBO vbo;
        UploadTwoQuads(vbo);
        EXPECT_EQ(vbo.GetGpuMemorySize(), 8u * 16 + 8 * 2);
        EXPECT_TRUE(vbo.NeedsSourceIndices());
        EXPECT_FALSE(vbo.NeedsSourceVertices());
        EXPECT_FALSE(vbo.VertexBufferLost());
    }
    // Never drawn after the frames began: out of flight once two frames have passed.
    pool.OnBufferManagerFrame();
    pool.OnBufferManagerFrame();
    EXPECT_EQ(pool.GetFreeCount(kDataBufferStaticVertex), 1u);
    EXPECT_EQ(pool.GetFreeCount(kDataBufferStaticIndex), 1u);
}

TEST_F(GLES3VBOTest, MappingMovesToTheNextSlotOnlyWhileTheCurrentOneIsInFlight)
{
    GLES3VBO vbo;
    vbo.SetStreamMode(0, kStreamModeDynamic);
    UploadTwoQuads(vbo);
    DataBufferGLES30* first = vbo.GetStreamBuffer(0);
    EXPECT_EQ(first->GetKind(), kDataBufferDynamicVertex);
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    pool.OnBufferManagerFrame();
    pool.OnBufferManagerFrame();

    // Not drawn: mapped in place, through the CPU copy, uploaded on unmap.
    MappedVertexStream mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    EXPECT_EQ(vbo.GetCurrentStreamBuffer(0), 0);
    EXPECT_EQ(mapped.stride, 16u);
    EXPECT_EQ(mapped.vertexCount, 8u);
    EXPECT_TRUE(vbo.IsStreamMapped(0));
    // Turn the left quad blue.
    for (int v = 0; v < 4; ++v)
    {
        TestVertex* vertex = static_cast<TestVertex*>(mapped.buffer) + v;
        vertex->r = 0;
        vertex->b = 255;
    }
    vbo.UnmapVertexStream(0);
    EXPECT_FALSE(vbo.IsStreamMapped(0));
    vbo.DrawIndexRange(m_Bindings, 0, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(Pixel(3, 8), (std::array<uint8_t, 4>{0, 0, 255, 255}));

    // Drawn this frame: the next map takes slot 1, a buffer of its own.
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    EXPECT_EQ(vbo.GetCurrentStreamBuffer(0), 1);
    EXPECT_NE(vbo.GetStreamBuffer(0), first);
    vbo.UnmapVertexStream(0);
    ClearTarget();
    vbo.DrawIndexRange(m_Bindings, 0, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(Pixel(3, 8), (std::array<uint8_t, 4>{0, 0, 255, 255}));
}

TEST_F(GLES3VBOTest, MappedTransformFeedbackBuffersAreWrittenDirectly)
{
    gGraphicsCaps.useMappedTransformFeedbackBuffers = true;
    GLES3VBO vbo;
    vbo.SetStreamMode(0, kStreamModeDynamic);
    UploadTwoQuads(vbo);
    MappedVertexStream mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    // Unsynchronised mapping with invalidation: every vertex is rewritten.
    const auto white = Quad(-1, -1, 1, 1, 255, 255, 255);
    TestVertex* vertices = static_cast<TestVertex*>(mapped.buffer);
    std::copy(white.begin(), white.end(), vertices);
    std::copy(white.begin(), white.end(), vertices + 4);
    vbo.UnmapVertexStream(0);
    vbo.DrawIndexRange(m_Bindings, 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(Pixel(12, 8), (std::array<uint8_t, 4>{255, 255, 255, 255}));
}

TEST_F(GLES3VBOTest, RecreatedBuffersDrawFromTheCopies)
{
    GLES3VBO vbo;
    UploadTwoQuads(vbo);
    vbo.RecreateBuffers();
    vbo.DrawIndexRange(m_Bindings, 0, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(Pixel(3, 8), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 8), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(GLES3VBOTest, AQuadRangeBeyondTheIndicesIsRefused)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("Index range is outside the vertex buffer's indices");
    GLES3VBO vbo;
    UploadTwoQuads(vbo);
    LogCapture capture;
    vbo.DrawIndexRange(m_Bindings, 8, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(Counters().drawCalls, 0);
    EXPECT_EQ(capture.Text(), LogCapture::FormatEntry("Index range is outside the vertex buffer's indices"));
}
