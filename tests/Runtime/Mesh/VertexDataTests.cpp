// Vertex layout: stream and channel offsets from the layout tables, relayout with conversion of compact
// formats, the stored form's recomputed offsets and its refusals.
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mesh/VertexData.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ObjectBytes.h"

namespace
{
// The offset of each channel inside its stream, and its stream; -1 for absent channels.
std::vector<int> OffsetsOf(const VertexData& data)
{
    std::vector<int> out;
    for (int c = 0; c < kShaderChannelCount; ++c)
        out.push_back(data.HasChannel(c) ? data.GetChannels()[c].offset : -1);
    return out;
}

template <class T>
void WriteChannel(VertexData& data, int channel, const std::vector<T>& values)
{
    uint8_t* out = data.GetChannelPointer(channel);
    for (size_t v = 0; v < values.size(); ++v)
        std::memcpy(out + v * data.GetChannelStride(channel), &values[v], sizeof(T));
}

std::vector<uint8_t> Bytes(VertexData& data)
{
    std::vector<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer;
    transfer.GetCursor().Init(&writer);
    data.Transfer(transfer);
    EXPECT_TRUE(transfer.GetCursor().CompleteWriting());
    return bytes;
}

void Read(VertexData& data, const std::vector<uint8_t>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCursor().Init(&reader, 0, bytes.size());
    data.Transfer(transfer);
    transfer.GetCursor().End();
}

// Byte offsets in the stored form: two UInt32, Int32 6 and 6 x 4 bytes, Int32 4, then 12 bytes a stream.
constexpr size_t kStreamsAt = 8 + 4 + 24 + 4;
constexpr size_t kDataSizeAt = kStreamsAt + 4 * 12;
} // namespace

TEST(VertexData, DefaultLayoutInterleavesEveryChannelInStreamZero)
{
    VertexData data;
    data.Resize(3, kVertexChannelMaskAll, GetDefaultStreamLayout(), GetDefaultChannelFormats());
    EXPECT_EQ(OffsetsOf(data), (std::vector<int>{0, 12, 24, 28, 36, 44}));
    EXPECT_EQ(data.GetStreams()[0].stride, 60);
    EXPECT_EQ(data.GetDataSize(), 180u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data.GetData()) % 32, 0u);
    // Position, normal, colour and uv0 only: 36 bytes a vertex.
    data.Resize(3, 0x0F, GetDefaultStreamLayout(), GetDefaultChannelFormats());
    EXPECT_EQ(OffsetsOf(data), (std::vector<int>{0, 12, 24, 28, -1, -1}));
    EXPECT_EQ(data.GetStreams()[0].stride, 36);
}

TEST(VertexData, SkinnedLayoutSplitsTheStreamsOnSixteenByteBoundaries)
{
    VertexData data;
    data.Resize(10, kVertexChannelMaskAll, GetSkinnedStreamLayout(), GetDefaultChannelFormats());
    EXPECT_EQ(data.GetStreams()[0].stride, 40);
    EXPECT_EQ(data.GetStreams()[0].offset, 0u);
    EXPECT_EQ(data.GetStreams()[1].stride, 20);
    EXPECT_EQ(data.GetStreams()[1].offset, 400u);
    EXPECT_EQ(data.GetDataSize(), 600u);
    // 3 vertices: stream 1 starts at 120 rounded up to 128.
    data.Resize(3, kVertexChannelMaskAll, GetSkinnedStreamLayout(), GetDefaultChannelFormats());
    EXPECT_EQ(data.GetStreams()[1].offset, 128u);
}

TEST(VertexData, RelayoutKeepsValuesAndWidensCompactFormats)
{
    VertexData data;
    data.Resize(2, kVertexChannelMaskVertex | kVertexChannelMaskNormal | kVertexChannelMaskTangent,
                GetDefaultStreamLayout(), GetCompactChannelFormats(2));
    // Compact 2: normals and tangents as bytes (0 -> -1, 255 -> 1). Relaid into compact 1 the normals become
    // Float16, which has no conversion from bytes; so go to the default formats directly.
    WriteChannel(data, kShaderChannelNormal, std::vector<std::array<uint8_t, 4>>{{0, 255, 51, 204}, {255, 0, 0, 0}});
    WriteChannel(data, kShaderChannelVertex, std::vector<Vector3f>{Vector3f(1, 2, 3), Vector3f(4, 5, 6)});
    data.Resize(2, data.GetChannelMask(), GetDefaultStreamLayout(), GetDefaultChannelFormats());
    const float* n = reinterpret_cast<const float*>(data.GetChannelPointer(kShaderChannelNormal));
    EXPECT_EQ(n[0], -1.0f);
    EXPECT_EQ(n[1], 1.0f);
    EXPECT_NEAR(n[2], 51.0f / 255.0f * 2.0f - 1.0f, 1e-7f);
    const float* p = reinterpret_cast<const float*>(data.GetChannelPointer(kShaderChannelVertex) +
                                                    data.GetChannelStride(kShaderChannelVertex));
    EXPECT_EQ(p[2], 6.0f);

    // Compact 1 normals (Float16 x 4) into the default Float x 3: the first three components exactly.
    VertexData half;
    half.Resize(2, kVertexChannelMaskVertex | kVertexChannelMaskNormal, GetDefaultStreamLayout(),
                GetCompactChannelFormats(1));
    WriteChannel(half, kShaderChannelNormal,
                 std::vector<std::array<uint16_t, 4>>{{0x3C00, 0xB800, 0x0001, 0x7C00}, {0x0000, 0x8000, 0x3555, 0}});
    half.Resize(2, half.GetChannelMask(), GetDefaultStreamLayout(), GetDefaultChannelFormats());
    const float* first = reinterpret_cast<const float*>(half.GetChannelPointer(kShaderChannelNormal));
    const float* second = reinterpret_cast<const float*>(half.GetChannelPointer(kShaderChannelNormal) +
                                                         half.GetChannelStride(kShaderChannelNormal));
    EXPECT_EQ(first[0], 1.0f);
    EXPECT_EQ(first[1], -0.5f);
    EXPECT_EQ(first[2], std::ldexp(1.0f, -24)); // the smallest subnormal
    EXPECT_EQ(second[0], 0.0f);
    EXPECT_TRUE(std::signbit(second[1]));
    EXPECT_EQ(second[2], 0.333251953125f);
    // The vertex count alone changes: values stay, new vertices are zero.
    half.Resize(3, half.GetChannelMask(), GetDefaultStreamLayout(), GetDefaultChannelFormats());
    const float* third = reinterpret_cast<const float*>(half.GetChannelPointer(kShaderChannelNormal) +
                                                        2 * half.GetChannelStride(kShaderChannelNormal));
    EXPECT_EQ(reinterpret_cast<const float*>(half.GetChannelPointer(kShaderChannelNormal))[1], -0.5f);
    EXPECT_EQ(third[0], 0.0f);
}

TEST(VertexData, ConversionsThatDoNotExistAreReported)
{
    VertexData data;
    data.Resize(1, kVertexChannelMaskVertex | kVertexChannelMaskNormal, GetDefaultStreamLayout(),
                GetDefaultChannelFormats());
    WriteChannel(data, kShaderChannelNormal, std::vector<Vector3f>{Vector3f(0, 1, 0)});
    LogCapture log;
    data.Resize(1, data.GetChannelMask(), GetDefaultStreamLayout(), GetCompactChannelFormats(1));
    EXPECT_TRUE(log.Contains("Unsupported conversion of vertex formats"));
    // The new channel keeps its zero bytes.
    const uint16_t* n = reinterpret_cast<const uint16_t*>(data.GetChannelPointer(kShaderChannelNormal));
    EXPECT_EQ(n[1], 0);
}

TEST(VertexData, StoredFormRecomputesOffsetsAndRefusesWrongSizes)
{
    VertexData data;
    data.Resize(3, kVertexChannelMaskAll, GetSkinnedStreamLayout(), GetDefaultChannelFormats());
    WriteChannel(data, kShaderChannelTexCoord0,
                 std::vector<Vector2f>{Vector2f(1, 2), Vector2f(3, 4), Vector2f(5, 6)});
    std::vector<uint8_t> bytes = Bytes(data);
    // An absent channel's info is four zero bytes; here every channel is present.
    EXPECT_EQ(bytes.size(), kDataSizeAt + 4 + data.GetDataSize());

    // Wrong stored offsets and strides: recomputed.
    std::vector<uint8_t> wrong = bytes;
    wrong[kStreamsAt + 12 + 4] = 7; // stream 1's offset
    wrong[kStreamsAt + 12 + 8] = 3; // stream 1's stride
    VertexData back;
    Read(back, wrong);
    ASSERT_FALSE(back.WasDamagedWhenRead());
    EXPECT_EQ(back.GetStreams()[1].offset, 128u);
    EXPECT_EQ(back.GetStreams()[1].stride, 20);
    const float* uv = reinterpret_cast<const float*>(back.GetChannelPointer(kShaderChannelTexCoord0) +
                                                     2 * back.GetChannelStride(kShaderChannelTexCoord0));
    EXPECT_EQ(uv[0], 5.0f);
    EXPECT_EQ(uv[1], 6.0f);

    // A byte count that disagrees with the layout: refused, never read past the block.
    struct Case
    {
        const char* what;
        size_t at;
        uint8_t value;
    };
    const Case cases[] = {
        {"smaller data size", kDataSizeAt, uint8_t(bytes[kDataSizeAt] - 4)},
        {"more vertices", 4, 200},
        {"a format outside the table", 8 + 4 + 4 * kShaderChannelNormal + 2, 9},
        {"positions as half floats", 8 + 4 + 4 * kShaderChannelVertex + 2, kChannelFormatFloat16},
        {"a channel in two streams", kStreamsAt + 12, 0x3F},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> damaged = bytes;
        damaged[c.at] = c.value;
        VertexData refused;
        Read(refused, damaged);
        EXPECT_TRUE(refused.WasDamagedWhenRead()) << c.what;
        EXPECT_EQ(refused.GetVertexCount(), 0u) << c.what;
        EXPECT_EQ(refused.GetData(), nullptr) << c.what;
    }
}

TEST(VertexData, HalfFloatsConvertExactly)
{
    EXPECT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_EQ(HalfToFloat(0xC000), -2.0f);
    EXPECT_EQ(HalfToFloat(0x7BFF), 65504.0f);
    EXPECT_EQ(HalfToFloat(0x0400), std::ldexp(1.0f, -14));
    EXPECT_EQ(HalfToFloat(0x03FF), std::ldexp(1023.0f, -24));
    EXPECT_EQ(HalfToFloat(0xFC00), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
}
