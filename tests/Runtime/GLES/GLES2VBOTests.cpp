// The OpenGL ES 2.0 vertex buffer on a real context: client-memory and GL-buffer placement, the three
// rotated dynamic buffers, range mapping of a second stream, quads, and context loss.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GLES/DynamicGLES2VBO.h"
#include "Runtime/GLES/GLES2VBO.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "tests/Runtime/GLES/GLESTestSupport.h"

namespace
{
// Uploads small meshes into the vertex buffer class and checks them in two ways: by asking where
// the data went (buffer names, usage, registered sizes) and by drawing and reading pixels back.
// Capability flags, threading mode and stream modes steer that placement, so a test that relies on
// them sets them before its upload. The flags and the threading mode are global, and the base
// fixture's teardown puts them back. The last test looks only at the context's version.
class GLES2VBOTest : public GLES2Fixture
{
protected:
    void SetUp() override
    {
        // The base saves gGraphicsCaps first, so the changes below have to follow it; made
        // earlier, they would be saved too and leak into later tests.
        GLES2Fixture::SetUp();
        gGraphicsCaps.useClientArraysForDynamicData = true;
        gGraphicsCaps.drawIndicesFromClientMemory = true;
        gGraphicsCaps.gles2DynamicBufferFlag = false;
        gGraphicsCaps.hasMapBuffer = gGraphicsCaps.hasMapBufferRange = false;
        gGraphicsCaps.halfFloatType = GL_HALF_FLOAT_OES;
    }

    // A single dynamic stream of `vertices` vertices (16 bytes each) forming red quads.
    static std::vector<TestVertex> RedQuads(int quads)
    {
        std::vector<TestVertex> vertices;
        for (int q = 0; q < quads; ++q)
        {
            // Each quad covers the whole target, so drawing a single one turns every pixel red.
            const auto quad = Quad(-1, -1, 1, 1, 255, 0, 0);
            vertices.insert(vertices.end(), quad.begin(), quad.end());
        }
        return vertices;
    }
};
} // namespace

TEST_F(GLES2VBOTest, SmallDynamicDataStaysInClientMemoryUnlessThreaded)
{
    // The first and last case have the same size and differ only in threading, so the last shows
    // that client threading alone moves small data into a GL buffer.
    struct Case
    {
        int vertices;
        int32_t threading;
        bool usesBuffer;
    };
    // 64 vertices of 16 bytes are 1024 bytes; one more quad passes the limit.
    const Case cases[] = {
        {64, kGfxThreadingNone, false}, {68, kGfxThreadingNone, true}, {64, kGfxThreadingClient, true}};
    for (const Case& c : cases)
    {
        SetGfxThreadingMode(c.threading);
        GLES2VBO vbo;
        vbo.SetStreamMode(0, kStreamModeDynamic);
        // 64 vertices make 16 quads and 68 make 17. The counts must stay multiples of 4, or the
        // vector would be shorter than the count given to Layout.
        const std::vector<TestVertex> vertices = RedQuads(c.vertices / 4);
        vbo.UploadVertexData(Layout(vertices.data(), c.vertices));
        EXPECT_EQ(vbo.UsesVertexBuffer(), c.usesBuffer) << c.vertices << " " << c.threading;
        EXPECT_EQ(vbo.GetVertexUsage(), GLenum(GL_STREAM_DRAW));
        // Slot 2 has a name even where the vertices stay in client memory, so a nonzero name does
        // not tell where the data is.
        EXPECT_NE(vbo.GetVertexBufferName(2), 0u);
        if (c.usesBuffer)
        {
            // For 68 vertices that is 1088 bytes, registered for slot 1 before anything was
            // mapped: the upload already sizes a slot it has not reached.
            EXPECT_EQ(GetRegisteredGpuMemory(vbo.GetVertexBufferName(1)), size_t(c.vertices) * 16);
        }
        // Either way the quads draw.
        ClearTarget();
        IndexUploadData indices;
        std::vector<uint16_t> quadIndices(size_t(c.vertices));
        for (size_t i = 0; i < quadIndices.size(); ++i)
            quadIndices[i] = uint16_t(i);
        indices.indices = quadIndices.data();
        indices.count = int32_t(quadIndices.size());
        vbo.UploadIndexData(indices);
        vbo.DrawIndexRange(m_Bindings, 0, 4, kPrimitiveQuads, 0, 4);
        EXPECT_EQ(Pixel(8, 8), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    }
}

// 512 indices of 2 bytes are 1024 bytes and stay; 513 are 1026 and get a GL buffer. Unlike the
// dynamic vertex slots, the index buffer has no name while its data is in client memory.
TEST_F(GLES2VBOTest, SmallDynamicIndicesStayInClientMemory)
{
    const std::pair<int, bool> cases[] = {{512, false}, {513, true}};
    std::vector<uint16_t> indices(513, 0);
    for (const auto& [count, usesBuffer] : cases)
    {
        GLES2VBO vbo;
        vbo.SetDynamicIndices(true);
        IndexUploadData data;
        data.indices = indices.data();
        data.count = count;
        vbo.UploadIndexData(data);
        EXPECT_EQ(vbo.UsesIndexBuffer(), usesBuffer) << count;
        EXPECT_EQ(vbo.GetIndexBufferName() != 0, usesBuffer) << count;
        EXPECT_EQ(vbo.NeedsSourceIndices(), !usesBuffer);
        EXPECT_EQ(vbo.GetIndexUsage(), GLenum(GL_STREAM_DRAW));
        if (usesBuffer)
        {
            EXPECT_EQ(GetRegisteredGpuMemory(vbo.GetIndexBufferName()), size_t(count) * 2);
        }
    }
}

TEST_F(GLES2VBOTest, StaticDataDropsItsCopyAndMapsTheGLBuffer)
{
    gGraphicsCaps.hasMapBufferRange = true;
    GLES2VBO vbo;
    vbo.SetStreamMode(0, kStreamModeNoAccess);
    const auto quad = Quad(-1, -1, 1, 1, 0, 255, 0);
    vbo.UploadVertexData(Layout(quad.data(), 4));
    EXPECT_TRUE(vbo.UsesVertexBuffer());
    // A no-access stream keeps no CPU copy, and slot 1 stays unnamed because static data has a
    // single buffer.
    EXPECT_EQ(vbo.GetCopyData(), nullptr);
    EXPECT_EQ(vbo.GetVertexBufferName(1), 0u);
    EXPECT_FALSE(vbo.NeedsSourceVertices());
    // Mode 0 streams are mapped in the GL buffer only when the buffer allows writing (mode 1).
    vbo.SetStreamMode(0, kStreamModeWritePersist);
    MappedVertexStream mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
    EXPECT_EQ(vbo.GetCurrentVertexBuffer(), 0);
    // With no copy to hand out, the pointer leads into the GL buffer. All four vertices are
    // rewritten, so the result does not rely on the green ones surviving the mapping.
    auto* vertices = static_cast<TestVertex*>(mapped.buffer);
    const auto blue = Quad(-1, -1, 1, 1, 0, 0, 255);
    std::copy(blue.begin(), blue.end(), vertices);
    vbo.UnmapVertexStream(0);
    const uint16_t indices[4] = {0, 1, 2, 3};
    // Four strip indices give 4 - 2 = 2 triangles. The corners run around the quad, so this strip
    // leaves the wedge at the left edge undrawn; a pixel there would not be blue.
    vbo.DrawWithIndices(m_Bindings, indices, 4, kPrimitiveTriangleStrip, 0, 4, 4);
    // A strip of 0,1,2,3 covers the lower right triangle and the (degenerate-free) 1,2,3 one.
    EXPECT_EQ(Pixel(14, 1), (std::array<uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(Counters().triangles, 2);
}

TEST_F(GLES2VBOTest, MappingADynamicBufferCyclesItsThreeBuffers)
{
    GLES2VBO vbo;
    vbo.SetStreamMode(0, kStreamModeDynamic);
    // 80 vertices are 1280 bytes, over the 1024-byte limit, so they sit in GL buffers without
    // client threading.
    const std::vector<TestVertex> vertices = RedQuads(20);
    vbo.UploadVertexData(Layout(vertices.data(), 80));
    ASSERT_TRUE(vbo.UsesVertexBuffer());
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i)
    {
        MappedVertexStream mapped;
        ASSERT_TRUE(vbo.MapVertexStream(mapped, 0));
        seen.push_back(vbo.GetCurrentVertexBuffer());
        vbo.UnmapVertexStream(0);
    }
    // The upload leaves slot 0 current and each map steps on, from 0 to 1, to 2 and back to 0,
    // with no draw needed in between.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
}

TEST_F(GLES2VBOTest, RangeMappingASecondStreamHandsOutThatStreamsData)
{
    gGraphicsCaps.hasMapBufferRange = true;
    GLES2VBO vbo;
    vbo.SetStreamMode(0, kStreamModeDynamic);
    vbo.SetStreamMode(1, kStreamModeDynamic);
    // Ten vertices of positions (stride 12) and ten of texture coordinates (stride 8).
    VertexUploadData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelTexCoord0] = {1, 0, kChannelFormatFloat, 2};
    data.streams[0].channelMask = kVertexChannelMaskVertex;
    data.streams[0].stride = 12;
    data.streams[1].channelMask = kVertexChannelMaskTexCoord0;
    data.streams[1].stride = 8;
    // The positions take 10 * 12 = 120 bytes; the second stream follows them with 10 * 8 = 80 and
    // ends at 200, the size of the array below.
    data.streams[1].offset = 120;
    std::vector<uint8_t> bytes(200, 0);
    data.buffer = bytes.data();
    data.vertexCount = 10;
    // 200 bytes would stay in client memory; client threading forces the GL buffer this test reads
    // back.
    SetGfxThreadingMode(kGfxThreadingClient);
    vbo.UploadVertexData(data);
    ASSERT_TRUE(vbo.UsesVertexBuffer());
    // The upload moves the second stream from 120 in the source to 128 in the buffer, which makes
    // 128 + 80 = 208 bytes in all, the range mapped below.
    EXPECT_EQ(vbo.GetStream(1).offset, 128u);

    MappedVertexStream mapped;
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 1));
    EXPECT_EQ(mapped.stride, 8u);
    EXPECT_EQ(mapped.channelMask, uint32_t(kVertexChannelMaskTexCoord0));
    std::memset(mapped.buffer, 0xAB, 80);
    vbo.UnmapVertexStream(1);

    // The name is fetched after the mapping, because mapping a dynamic stream changes the current
    // slot.
    glBindBuffer(GL_ARRAY_BUFFER, vbo.GetVertexBufferName(vbo.GetCurrentVertexBuffer()));
    const uint8_t* contents = static_cast<const uint8_t*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, 208, GL_MAP_READ_BIT));
    ASSERT_NE(contents, nullptr);
    // Byte 127 lies just before the stream and must still be 0; 128 and 207 (128 + 80 - 1) are the
    // stream's first and last bytes.
    EXPECT_EQ(contents[127], 0);
    EXPECT_EQ(contents[128], 0xAB);
    EXPECT_EQ(contents[207], 0xAB);
    glUnmapBuffer(GL_ARRAY_BUFFER);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

TEST_F(GLES2VBOTest, QuadsThroughTheDeviceStreamBufferDrawTwelveIndices)
{
    gGraphicsCaps.useClientArraysForDynamicData = false;
    gGraphicsCaps.drawIndicesFromClientMemory = false;
    DynamicGLES2VBO dynamic;
    // Must be in place before the draw: with client-memory indices off, the converted indices are
    // streamed through the device's dynamic buffer.
    m_Device.SetDynamicVBO(&dynamic);
    GLES2VBO vbo;
    const auto left = Quad(-1, -1, 0, 1, 255, 0, 0);
    const auto right = Quad(0, -1, 1, 1, 0, 255, 0);
    TestVertex vertices[8];
    std::copy(left.begin(), left.end(), vertices);
    std::copy(right.begin(), right.end(), vertices + 4);
    vbo.UploadVertexData(Layout(vertices, 8));
    const uint16_t indices[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    IndexUploadData data;
    data.indices = indices;
    data.count = 8;
    vbo.UploadIndexData(data);
    ASSERT_NE(vbo.GetIndexBufferName(), 0u);
    // Two quads of 4 indices become 2 * 6 = 12 triangle indices, counted below as 12 / 3 = 4
    // triangles.
    vbo.DrawIndexRange(m_Bindings, 0, 8, kPrimitiveQuads, 0, 8);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_EQ(Pixel(3, 8), (std::array<uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(12, 8), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(Counters().triangles, 4);
    // The converted indices went through an index ring of the device's dynamic buffer.
    EXPECT_EQ(dynamic.GetLargeIndexRing()->GetLastUsed(), 0u);
}

TEST_F(GLES2VBOTest, ForgottenBuffersAreLostAndRecreatedFromTheCopy)
{
    GLES2VBO vbo;
    vbo.SetStreamMode(0, kStreamModeWritePersist);
    const auto quad = Quad(-1, -1, 1, 1, 255, 0, 255);
    vbo.UploadVertexData(Layout(quad.data(), 4));
    const uint16_t indices[4] = {0, 1, 2, 3};
    IndexUploadData data;
    data.indices = indices;
    data.count = 4;
    vbo.UploadIndexData(data);
    EXPECT_FALSE(vbo.VertexBufferLost());
    // Both names are read before ForgetBuffers, since the test deletes them itself afterwards.
    const GLuint oldVertices = vbo.GetVertexBufferName(0);
    const GLuint oldIndices = vbo.GetIndexBufferName();
    vbo.ForgetBuffers();
    EXPECT_TRUE(vbo.VertexBufferLost());
    EXPECT_TRUE(vbo.IndexBufferLost());
    // The context is still here in the test: its old names are deleted by hand, as the loss would have.
    glDeleteBuffers(1, &oldVertices);
    glDeleteBuffers(1, &oldIndices);
    vbo.RecreateBuffers();
    EXPECT_FALSE(vbo.VertexBufferLost());
    EXPECT_FALSE(vbo.IndexBufferLost());
    // Nothing was uploaded again, so the pixel can be magenta only if the buffers were refilled
    // from what the object kept.
    vbo.DrawIndexRange(m_Bindings, 0, 4, kPrimitiveQuads, 0, 4);
    EXPECT_EQ(Pixel(8, 8), (std::array<uint8_t, 4>{255, 0, 255, 255}));
}

TEST_F(GLES2VBOTest, ABufferHeldPastItsDeviceLeavesTheRegistryAndSparesTheNextDevicesNames)
{
    const auto quad = Quad(-1, -1, 1, 1, 0, 255, 0);
    GfxDevice* first = CreateGLES20Device();
    ASSERT_NE(first, nullptr);
    VBO* held = first->CreateVBO();
    held->SetStreamMode(0, kStreamModeWritePersist);
    held->UploadVertexData(Layout(quad.data(), 4));
    const GLuint oldName = static_cast<GLES2VBO*>(held)->GetVertexBufferName(0);
    ASSERT_NE(oldName, 0u);
    // Four vertices are 64 bytes, while the second device's buffer holds three, 48 bytes. The
    // sizes tell the two apart even if GL hands out the same name again.
    EXPECT_EQ(GetRegisteredGpuMemory(oldName), 4u * sizeof(TestVertex));
    DeleteGLESObject(first);
    // The device is gone with the buffer still held: its name is no longer counted, and the buffer knows it lost it.
    EXPECT_EQ(GetRegisteredGpuMemory(oldName), 0u);
    EXPECT_TRUE(held->VertexBufferLost());
    // A new context hands out the names again (here: the old name deleted by hand, as the context's end would).
    glDeleteBuffers(1, &oldName);
    GfxDevice* second = CreateGLES20Device();
    ASSERT_NE(second, nullptr);
    VBO* fresh = second->CreateVBO();
    fresh->SetStreamMode(0, kStreamModeWritePersist);
    fresh->UploadVertexData(Layout(quad.data(), 3));
    const GLuint newName = static_cast<GLES2VBO*>(fresh)->GetVertexBufferName(0);
    ASSERT_NE(newName, 0u);
    EXPECT_EQ(GetRegisteredGpuMemory(newName), 3u * sizeof(TestVertex));
    // The old buffer's end takes nothing of the new device's buffer with it.
    DeleteGLESObject(static_cast<GLES2VBO*>(held));
    EXPECT_EQ(GetRegisteredGpuMemory(newName), 3u * sizeof(TestVertex));
    // The registry would not show a GL deletion of a reused name, so GL is asked as well.
    GLboolean alive = glIsBuffer(newName);
    EXPECT_EQ(alive, GLboolean(GL_TRUE));
    second->DeleteVBO(fresh);
    EXPECT_EQ(GetRegisteredGpuMemory(newName), 0u);
    DeleteGLESObject(second);
}

// A suite of its own on the base fixture, so the capability settings of GLES2VBOTest do not apply.
class GLES2Context : public GLES2Fixture
{
};

TEST_F(GLES2Context, IsVersionTwoUnderTheOverride)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    // A driver may answer a request for version 2 with a later compatible one, so the check below
    // holds only under the override. The null test comes first because strcmp needs two strings.
    if (override == nullptr || std::strcmp(override, "2.0") != 0)
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0";
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that ignores any driver text after the version.
    EXPECT_EQ(version.rfind("OpenGL ES 2.0", 0), 0u) << version;
}
