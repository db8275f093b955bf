// A mesh's vertices: up to six channels spread over up to four streams inside one aligned, zero-filled
// block (32-byte aligned, 16 spare bytes after the last vertex). Which channel goes to which stream and in
// which format comes from two small tables: a stream layout (four channel masks) and a channel format
// table (format and component count per channel).
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/VertexData.h"

struct StreamLayout
{
    uint32_t channelMasks[kMaxVertexStreams] = {0, 0, 0, 0};
};

struct ChannelFormatEntry
{
    uint8_t format = 0;
    uint8_t dimension = 0;
};

struct ChannelFormats
{
    ChannelFormatEntry channels[kShaderChannelCount];
};

// The built-in tables: every channel in stream 0; position, normal and tangent in stream 0 and the rest in
// stream 1 (meshes with bone weights or blend shapes); the float formats and the two compact ones.
const StreamLayout& GetDefaultStreamLayout();
const StreamLayout& GetSkinnedStreamLayout();
const ChannelFormats& GetDefaultChannelFormats();
const ChannelFormats& GetCompactChannelFormats(int compression); // 1 or 2

// Bytes per component of a channel format (0 for values outside the table).
int GetVertexFormatSize(int format);

// A channel's elements: the first one and the bytes from one to the next; null when absent.
struct StrideIterator
{
    const void* data = nullptr;
    uint32_t stride = 0;
};

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Computes channels, streams, strides, offsets and the data size for the mask; allocates nothing.
    void UpdateStreams(uint32_t channelMask, uint32_t vertexCount, const StreamLayout& streams,
                       const ChannelFormats& formats);
    // New layout and block; channels present in both layouts keep their values for the vertices that
    // remain, new channels start as zero bytes.
    void Resize(uint32_t vertexCount, uint32_t channelMask, const StreamLayout& streams, const ChannelFormats& formats);
    void Swap(VertexData& other);
    // Frees the block; the layout and counts stay.
    void Deallocate();

    bool ConformsToStreams(const StreamLayout& streams) const;
    bool ConformsToChannels(const ChannelFormats& formats) const;
    StreamLayout GetStreamsMasks() const;
    ChannelFormats GetChannelFormats() const;

    StrideIterator GetChannelIterator(int channel) const;
    uint8_t* GetChannelPointer(int channel) const;
    uint32_t GetChannelStride(int channel) const;
    bool HasChannel(int channel) const { return m_Channels[channel].dimension != 0; }

    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint32_t GetBytesPerVertex() const { return m_BytesPerVertex; }
    uint8_t* GetData() const { return m_Data; }

    // The stored form. Reading recomputes the layout from the stored masks and formats (stored offsets and
    // strides are not trusted) and refuses data whose byte count disagrees with that layout, or whose formats
    // or masks name nothing this system knows: the vertex data is then empty and WasDamagedWhenRead answers
    // true.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "VertexData"; }
    bool WasDamagedWhenRead() const { return m_Damaged; }

private:
    void AllocateBlock();
    void FinishRead(uint32_t storedMask, const ChannelInfo* channels, bool haveChannels, const StreamInfo* streams,
                    bool haveStreams);

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_BytesPerVertex = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    bool m_Damaged = false;
};

// Copies and converts channel values between two layouts, channel by channel in channel order: equal
// formats byte for byte, Float16 and Byte widened to Float; any other pair logs "Unsupported conversion of
// vertex formats" and leaves that channel's destination bytes alone.
void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* source, const StreamInfo* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destination);

// IEEE binary16 to binary32, exact (subnormals, infinities and NaN included).
float HalfToFloat(uint16_t half);

// ---- Stored form ----

// The stored shapes of the layout records.
struct StoredChannelInfo
{
    uint8_t stream = 0, offset = 0, format = 0, dimension = 0;
    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream", 1);
        transfer.Transfer(offset, "offset", 1);
        transfer.Transfer(format, "format", 1);
        transfer.Transfer(dimension, "dimension", 1);
    }
};

struct StoredStreamInfo
{
    uint32_t channelMask = 0, offset = 0;
    uint8_t stride = 0, dividerOp = 0;
    uint16_t frequency = 0;
    static const char* GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(channelMask, "channelMask", 1);
        transfer.Transfer(offset, "offset", 1);
        transfer.Transfer(stride, "stride", 1);
        transfer.Transfer(dividerOp, "dividerOp", 1);
        transfer.Transfer(frequency, "frequency", 1);
    }
};

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    uint32_t mask = m_CurrentChannels, count = m_VertexCount;
    std::vector<StoredChannelInfo> channels;
    std::vector<StoredStreamInfo> streams;
    if (!transfer.IsReading())
    {
        channels.resize(kShaderChannelCount);
        streams.resize(kMaxVertexStreams);
        for (int c = 0; c < kShaderChannelCount; ++c)
            channels[c] = {m_Channels[c].stream, m_Channels[c].offset, m_Channels[c].format, m_Channels[c].dimension};
        for (int s = 0; s < kMaxVertexStreams; ++s)
            streams[s] = {m_Streams[s].channelMask, m_Streams[s].offset, m_Streams[s].stride, m_Streams[s].dividerOp,
                          m_Streams[s].frequency};
    }
    transfer.Transfer(mask, "m_CurrentChannels", 1);
    transfer.Transfer(count, "m_VertexCount", 1);
    transfer.Transfer(channels, "m_Channels", 1);
    transfer.Transfer(streams, "m_Streams", 1);
    uint32_t size = m_Data != nullptr ? m_DataSize : 0;
    if (!transfer.IsReading())
    {
        transfer.TransferTypeless(&size, "m_DataSize", 1);
        transfer.TransferTypelessData(size, m_Data);
        return;
    }
    transfer.TransferTypeless(&size, "m_DataSize", 1);
    ChannelInfo readChannels[kShaderChannelCount];
    StreamInfo readStreams[kMaxVertexStreams];
    const bool haveChannels = channels.size() == kShaderChannelCount;
    const bool haveStreams = streams.size() == kMaxVertexStreams;
    for (int c = 0; haveChannels && c < kShaderChannelCount; ++c)
        readChannels[c] = {channels[c].stream, channels[c].offset, channels[c].format, channels[c].dimension};
    for (int s = 0; haveStreams && s < kMaxVertexStreams; ++s)
    {
        readStreams[s].channelMask = streams[s].channelMask;
        readStreams[s].offset = streams[s].offset;
        readStreams[s].stride = streams[s].stride;
    }
    m_VertexCount = count;
    FinishRead(mask, readChannels, haveChannels, readStreams, haveStreams);
    Deallocate();
    if (!m_Damaged && size == m_DataSize)
    {
        AllocateBlock();
        transfer.TransferTypelessData(size, m_Data);
    }
    else
    {
        transfer.TransferTypelessData(size, nullptr);
        m_Damaged = true;
        UpdateStreams(0, 0, GetDefaultStreamLayout(), GetDefaultChannelFormats());
    }
}
