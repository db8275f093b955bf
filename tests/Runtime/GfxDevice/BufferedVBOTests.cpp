// The CPU copy of a vertex buffer: packing of the kept streams, reuse of the block, mapping and channel
// addressing.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/BufferedVBO.h"

namespace
{
// The buffer's device part is not under test: every device operation does nothing.
class CopyOnlyVBO : public BufferedVBO
{
public:
    // Gives the upload path the same effect as the direct CopyVertexData calls in the tests.
    void UploadVertexData(const VertexUploadData& data) override { CopyVertexData(data); }
    void UploadIndexData(const IndexUploadData&) override {}
    void DrawIndexRange(const VertexChannelBindings&, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) override {}
    void DrawWithIndices(const VertexChannelBindings&, const uint16_t*, uint32_t, uint32_t, uint32_t, uint32_t,
                         uint32_t) override
    {
    }
    bool VertexBufferLost() const override { return false; }
    uint32_t GetGpuMemorySize() const override { return 0; }
};

// Positions (stride 12) in stream 0 and texture coordinates (stride 8) in stream 1, packed in the source.
VertexUploadData TwoStreams(const std::vector<uint8_t>& bytes, int vertices)
{
    // Channel values are stream, offset inside the vertex, format and component count. A count of
    // 0 marks a channel as absent even though its stream and offset are filled in.
    VertexUploadData data;
    data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
    data.channels[kShaderChannelTexCoord0] = {1, 0, kChannelFormatFloat, 2};
    data.channels[kShaderChannelNormal] = {1, 4, kChannelFormatFloat, 0}; // absent
    data.streams[0].channelMask = kVertexChannelMaskVertex;
    data.streams[0].stride = 12;
    data.streams[1].channelMask = kVertexChannelMaskTexCoord0;
    data.streams[1].stride = 8;
    // Stream 1 follows stream 0 without padding, so ten vertices put it at byte 120 and need 200
    // source bytes in total.
    data.streams[1].offset = uint32_t(12 * vertices);
    // An empty vector describes a layout without source data.
    data.buffer = bytes.empty() ? nullptr : bytes.data();
    data.vertexCount = vertices;
    return data;
}

std::vector<uint8_t> Numbered(size_t count)
{
    std::vector<uint8_t> bytes(count);
    // Each byte holds its own position, so a value read from the copy tells which source byte it
    // came from. Values repeat only after 256 bytes.
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(i);
    return bytes;
}
} // namespace

// Stream 0 takes 10 * 12 = 120 bytes, and the next 16-byte boundary is 128. Stream 1 adds 80 bytes
// and ends at 208. The block has 16 bytes more than that, 224.
TEST(BufferedVBO, StreamsArePackedAtSixteenByteBoundaries)
{
    CopyOnlyVBO vbo;
    const std::vector<uint8_t> bytes = Numbered(200);
    vbo.CopyVertexData(TwoStreams(bytes, 10));
    EXPECT_EQ(vbo.GetCopyStream(0).offset, 0u);
    EXPECT_EQ(vbo.GetCopyStream(1).offset, 128u);
    EXPECT_EQ(vbo.GetCopyDataSize(), 208);
    EXPECT_EQ(vbo.GetAllocatedSize(), 224u);
    EXPECT_EQ(vbo.GetCopyVertexCount(), 10);
    // Stream 1's bytes start at source byte 120 and land at 128.
    EXPECT_EQ(vbo.GetStreamData(1)[0], 120);
    // The last byte of stream 1: 120 + 79 = 199.
    EXPECT_EQ(vbo.GetStreamData(1)[79], 199);
    EXPECT_EQ(vbo.GetStreamData(0)[119], 119);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(vbo.GetCopyData()) % 32, 0u);
}

TEST(BufferedVBO, TheSameLayoutReusesTheBlockAndAnotherReallocates)
{
    CopyOnlyVBO vbo;
    const std::vector<uint8_t> bytes = Numbered(200);
    vbo.CopyVertexData(TwoStreams(bytes, 10));
    // No source data: the kept block still holds the first copy's bytes.
    vbo.CopyVertexData(TwoStreams({}, 10));
    // The second call had the same layout and a null source, so these bytes can only be left over
    // from the first.
    EXPECT_EQ(vbo.GetStreamData(1)[0], 120);
    // One more vertex changes the stream sizes and so the layout.
    vbo.CopyVertexData(TwoStreams({}, 11));
    // Stream 0 needs 132 bytes, rounded up to 144; stream 1 needs 88, rounded up to 96; then come
    // the 16 extra bytes.
    EXPECT_EQ(vbo.GetAllocatedSize(), size_t(144 + 96 + 16));
    EXPECT_EQ(vbo.GetCopyStream(1).offset, 144u);
}

TEST(BufferedVBO, DynamicCopiesKeepOnlyWritableStreams)
{
    CopyOnlyVBO vbo;
    // Modes are set before the copy because they decide which streams it keeps.
    vbo.SetStreamMode(0, kStreamModeNoAccess);
    vbo.SetStreamMode(1, kStreamModeDynamic);
    const std::vector<uint8_t> bytes = Numbered(200);
    vbo.CopyDynamicVertexData(TwoStreams(bytes, 10));
    EXPECT_EQ(vbo.GetCopyStream(0).channelMask, 0u);
    // With stream 0 left out, stream 1 moves to the front of the copy, yet its bytes are still
    // read from source offset 120.
    EXPECT_EQ(vbo.GetCopyStream(1).offset, 0u);
    EXPECT_EQ(vbo.GetCopyDataSize(), 80);
    EXPECT_EQ(vbo.GetStreamData(1)[0], 120);
}

TEST(BufferedVBO, MappingNeedsAWritableStreamAndACopy)
{
    CopyOnlyVBO vbo;
    MappedVertexStream mapped;
    // The mode alone is not enough: mapping fails until a copy exists, and fails again once the
    // copy is released.
    vbo.SetStreamMode(1, kStreamModeWritePersist);
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 1)); // no copy yet
    const std::vector<uint8_t> bytes = Numbered(200);
    vbo.CopyVertexData(TwoStreams(bytes, 10));
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 0)); // mode 0, though the copy exists
    ASSERT_TRUE(vbo.MapVertexStream(mapped, 1));
    EXPECT_EQ(mapped.buffer, vbo.GetStreamData(1));
    EXPECT_EQ(mapped.stride, 8u);
    EXPECT_EQ(mapped.vertexCount, 10u);
    EXPECT_EQ(mapped.channelMask, uint32_t(kVertexChannelMaskTexCoord0));
    EXPECT_TRUE(vbo.IsStreamMapped(1));
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsStreamMapped(1));
    // Frees the block only. Mode and layout remain, so the refused mapping below is due to the
    // missing memory.
    vbo.ReleaseCPUCopy();
    EXPECT_EQ(vbo.GetAllocatedSize(), 0u);
    EXPECT_EQ(vbo.GetCopyStream(1).offset, 128u); // the layout stays
    EXPECT_FALSE(vbo.MapVertexStream(mapped, 1));
}

// The two queries treat an absent channel differently. The pointer query gives null and stride 0,
// while the offset query still works out a position and stride from the channel's stream.
TEST(BufferedVBO, AbsentChannelsHaveNoPointerButAnOffset)
{
    CopyOnlyVBO vbo;
    const std::vector<uint8_t> bytes = Numbered(200);
    vbo.CopyVertexData(TwoStreams(bytes, 10));
    void* pointers[kShaderChannelCount];
    uint32_t strides[kShaderChannelCount];
    vbo.GetAllChannelData(pointers, strides);
    EXPECT_EQ(pointers[kShaderChannelNormal], nullptr);
    EXPECT_EQ(strides[kShaderChannelNormal], 0u);
    EXPECT_EQ(pointers[kShaderChannelTexCoord0], vbo.GetStreamData(1));
    EXPECT_EQ(strides[kShaderChannelTexCoord0], 8u);
    uintptr_t offsets[kShaderChannelCount];
    vbo.GetAllChannelOffsets(offsets, strides);
    // Stream 1 starts at 128 and the channel's own offset is 4.
    EXPECT_EQ(offsets[kShaderChannelNormal], 132u);
    EXPECT_EQ(strides[kShaderChannelNormal], 8u);
    EXPECT_EQ(offsets[kShaderChannelVertex], 0u);
    EXPECT_EQ(offsets[kShaderChannelTexCoord0], 128u);
}

TEST(BufferedVBO, AChannelNamingAStreamThatDoesNotExistIsAbsent)
{
    CopyOnlyVBO vbo;
    const std::vector<uint8_t> bytes = Numbered(200);
    VertexUploadData data = TwoStreams(bytes, 10);
    // Four components would make this channel present, so only the stream number 7 can make it
    // absent.
    data.channels[kShaderChannelColor] = {7, 0, kChannelFormatColor, 4};
    vbo.CopyVertexData(data);
    // Starts at 1 to show that the call writes 0 for an absent channel instead of leaving the
    // variable alone.
    uint32_t stride = 1;
    EXPECT_EQ(vbo.GetChannelData(kShaderChannelColor, &stride), nullptr);
    EXPECT_EQ(stride, 0u);
}
