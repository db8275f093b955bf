// Vertex channel table, stream routines and the device's buffer list.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexData.h"

// Ties three views of the six vertex channels together: byte size, dimension and format are
// checked per channel, then the strides computed from channel masks are compared with sums of the
// same sizes.
TEST(VertexData, ChannelTable)
{
    // Each size is the dimension times 4 bytes, for example 3 * 4 = 12 for channel 0. Channel 2
    // fits this as a single 4-byte element, and it reports format 2 where the other channels
    // checked below report 0.
    const int sizes[6] = {12, 12, 4, 8, 8, 16};
    const int dims[6] = {3, 3, 1, 2, 2, 4};
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ(VertexChannelByteSize(c), sizes[c]);
        EXPECT_EQ(VertexChannelDimension(c), dims[c]);
    }
    EXPECT_EQ(VertexChannelFormat(5), 0);
    EXPECT_EQ(VertexChannelFormat(2), 2);
    EXPECT_EQ(VertexChannelFormat(0), 0);
    // One index past either end of the table gives size 0.
    EXPECT_EQ(VertexChannelByteSize(6), 0);
    EXPECT_EQ(VertexChannelByteSize(-1), 0);
    // The full mask adds up the whole table, 12 + 12 + 4 + 8 + 8 + 16 = 60; the partial one below
    // takes 12 + 4 + 8 = 24.
    EXPECT_EQ(VertexChannelMaskStride(kVertexChannelMaskAll), 60);
    EXPECT_EQ(VertexChannelMaskStride(kVertexChannelMaskVertex | kVertexChannelMaskColor | kVertexChannelMaskTexCoord0),
              24);
}

TEST(VertexData, ExpandQuadsToTriangles)
{
    const uint16_t quads[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    uint16_t out[18] = {};
    // Three quads into 24 bytes: only two fit.
    uint16_t* end = ExpandQuadsToTriangles(out, 24, quads, 3);
    // The returned pointer is one past the last index written, so the difference is 2 quads * 6
    // indices.
    EXPECT_EQ(end - out, 12);
    // A quad a, b, c, d becomes a, b, c and a, c, d, so 4, 5, 6, 7 gives 4, 5, 6, 4, 6, 7.
    const uint16_t expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    // The third quad would have put its first index, 8, here; zero shows that nothing is written
    // past the limit.
    EXPECT_EQ(out[12], 0);
    EXPECT_EQ(ExpandQuadsToTriangles(out, 11, quads, 3), out); // no room for one
    EXPECT_EQ(ConvertQuadsToTriangles(out, 36, quads, 0), out);
}

TEST(VertexData, StreamRoutines)
{
    VertexStreamsLayout layout;
    // With three vertices, stream 1 covers 3 * 4 = 12 bytes starting at offset 8, which are source
    // bytes 8 to 19.
    layout.streams[1].channelMask = kVertexChannelMaskColor;
    layout.streams[1].offset = 8;
    layout.streams[1].stride = 4;
    layout.streamModes[1] = kStreamModeDynamic;
    layout.streamModes[2] = kStreamModeWritePersist; // unused stream: mask 0
    EXPECT_TRUE(HasStreamWithMode(layout, kStreamModeDynamic));
    EXPECT_FALSE(HasStreamWithMode(layout, kStreamModeWritePersist));

    std::vector<uint8_t> data(32);
    // Every source byte holds its own index, so a copied value tells which offset it came from.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    uint8_t out[16] = {};
    CopyStreamData(layout, out, 1); // no data yet: nothing copied
    EXPECT_EQ(out[0], 0);
    layout.data = data.data();
    layout.vertexCount = 3;
    CopyStreamData(layout, out, 1);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(out[i], 8 + i);
    // The output has 4 bytes more than the stream needs, and they must stay untouched.
    EXPECT_EQ(out[12], 0);
}

TEST(VertexBuffers, DestroyedBufferLeavesTheDeviceList)
{
    RecordingGfxDevice device;
    VBO* a = device.CreateVBO();
    VBO* b = device.CreateVBO();
    VBO* c = device.CreateVBO();
    EXPECT_EQ(device.CountBuffersInList(), 3);
    device.DeleteVBO(b);
    EXPECT_EQ(device.CountBuffersInList(), 2);
    delete c; // the base destructor unlinks too
    EXPECT_EQ(device.CountBuffersInList(), 1);
    // Drops the calls recorded so far, so the counts below cover only the one buffer still in the
    // list.
    device.ClearCalls();
    device.ForgetAllBuffers();
    EXPECT_EQ(device.CountCalls("VBO::ForgetBuffers"), 1);
    device.RecreateAllBuffers();
    EXPECT_EQ(device.CountCalls("VBO::RecreateBuffers"), 1);
    EXPECT_EQ(device.CountCalls("DynamicVBO::RecreateBuffers"), 0); // no main device registered
    SetGfxDevice(&device);
    device.RecreateAllBuffers();
    EXPECT_EQ(device.CountCalls("DynamicVBO::RecreateBuffers"), 1);
    // The device is a local object, so its registration is withdrawn before it goes out of scope.
    SetGfxDevice(nullptr);
    device.DeleteVBO(a);
    EXPECT_EQ(device.CountBuffersInList(), 0);
}

TEST(VertexBuffers, BuffersOutliveTheirDevice)
{
    VBO* survivor;
    {
        RecordingGfxDevice device;
        survivor = device.CreateVBO();
        EXPECT_TRUE(survivor->m_ListLink.IsLinked());
    }
    // Destroying the device unlinks the buffer but does not delete it; the test still owns it.
    EXPECT_FALSE(survivor->m_ListLink.IsLinked());
    delete survivor; // unlinking a buffer of a destroyed device touches nothing
}

TEST(VertexBuffers, BaseDefaults)
{
    RecordingGfxDevice device;
    VBO* vbo = device.CreateVBO();
    EXPECT_FALSE(vbo->IndexBufferLost());
    EXPECT_FALSE(vbo->NeedsSourceVertices());
    EXPECT_FALSE(vbo->NeedsSourceIndices());
    EXPECT_FALSE(vbo->IsStreamMapped(0));
    EXPECT_FALSE(vbo->IsStreamMapped(7));
    vbo->SetStreamMode(2, kStreamModeDynamic);
    vbo->SetStreamMode(9, kStreamModeDynamic); // out of range: ignored
    EXPECT_EQ(vbo->GetStreamMode(2), kStreamModeDynamic);
    vbo->SetDynamicIndices(true);
    EXPECT_TRUE(vbo->GetDynamicIndices());

    VertexUploadData upload;
    std::vector<float> vertices = {1, 2, 3, 4, 5, 6};
    upload.channels[0] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    upload.streams[0].channelMask = kVertexChannelMaskVertex;
    upload.streams[0].stride = 12;
    upload.buffer = reinterpret_cast<const uint8_t*>(vertices.data());
    upload.bufferSize = 24;
    upload.vertexCount = 2;
    vbo->UploadVertexData(upload);
    // Stream 2 was set to dynamic above, but the upload gives only stream 0 a channel mask, and a
    // mode counts only for a stream that has channels.
    EXPECT_FALSE(HasStreamWithMode(*vbo, kStreamModeDynamic)); // stream 2 holds nothing
    MappedVertexStream mapped;
    EXPECT_FALSE(vbo->MapVertexStream(mapped, 0)); // mode 0: never accessed by the CPU
    vbo->SetStreamMode(0, kStreamModeWritePersist);
    ASSERT_TRUE(vbo->MapVertexStream(mapped, 0));
    EXPECT_TRUE(vbo->IsStreamMapped(0));
    EXPECT_EQ(mapped.vertexCount, 2u);
    EXPECT_EQ(mapped.stride, 12u);
    // Float 4 is the y of the second vertex (3 floats per vertex, 1 * 3 + 1), so the mapping
    // exposes the uploaded data.
    EXPECT_EQ(static_cast<float*>(mapped.buffer)[4], 5.0f);
    vbo->UnmapVertexStream(0);
    EXPECT_FALSE(vbo->IsStreamMapped(0));
    device.DeleteVBO(vbo);
}
