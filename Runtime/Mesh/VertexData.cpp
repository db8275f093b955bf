// Vertex layout: streams and channels from the layout tables, relayout with value conversion, the
// stored form's checks.
#include "Runtime/Mesh/VertexData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// Shared by AllocateBlock and the reallocation in Resize; the two must agree, since a block made
// by one can be resized by the other.
constexpr uint32_t kBlockAlignment = 32;
// Never counted in m_DataSize, so each allocation and each clearing adds it separately.
constexpr uint32_t kSpareBytes = 16;

const StreamLayout kDefaultStreams = {{kVertexChannelMaskAll, 0, 0, 0}};
// 0x23 is bits 0, 1 and 5, 0x1C is bits 2, 3 and 4. The masks do not overlap and together cover
// all six channels.
const StreamLayout kSkinnedStreams = {{0x23, 0x1C, 0, 0}};

// Positions stay three floats in every table, which FinishRead also demands of stored data. A
// colour counts as one component of 4 bytes, not four of one byte.
constexpr ChannelFormats MakeFormats(ChannelFormatEntry normal, ChannelFormatEntry uv, ChannelFormatEntry tangent)
{
    ChannelFormats f;
    f.channels[kShaderChannelVertex] = {kChannelFormatFloat, 3};
    f.channels[kShaderChannelNormal] = normal;
    f.channels[kShaderChannelColor] = {kChannelFormatColor, 1};
    f.channels[kShaderChannelTexCoord0] = uv;
    f.channels[kShaderChannelTexCoord1] = uv;
    f.channels[kShaderChannelTangent] = tangent;
    return f;
}
// 60 bytes a vertex with all channels: 12 + 12 + 4 + 8 + 8 + 16.
const ChannelFormats kDefaultFormats =
    MakeFormats({kChannelFormatFloat, 3}, {kChannelFormatFloat, 2}, {kChannelFormatFloat, 4});
// 40 bytes a vertex: 12 + 8 + 4 + 4 + 4 + 8. The fourth normal component keeps that channel a
// multiple of 4 bytes, so the channel after it starts on one too.
const ChannelFormats kCompact1Formats =
    MakeFormats({kChannelFormatFloat16, 4}, {kChannelFormatFloat16, 2}, {kChannelFormatFloat16, 4});
// 32 bytes a vertex: 12 + 4 + 4 + 4 + 4 + 4.
const ChannelFormats kCompact2Formats =
    MakeFormats({kChannelFormatByte, 4}, {kChannelFormatFloat16, 2}, {kChannelFormatByte, 4});

// 120 becomes 128, and 128 stays 128.
uint32_t RoundUp16(uint64_t value) { return static_cast<uint32_t>((value + 15) & ~uint64_t(15)); }

// Copies one channel's values between two layouts, converting where the formats differ.
void CopyChannel(uint32_t vertexCount, const ChannelInfo& from, uint32_t fromStride, const uint8_t* source,
                 const ChannelInfo& to, uint32_t toStride, uint8_t* destination)
{
    if (from.format == to.format)
    {
        // Only the components both sides have are copied. Further destination components keep
        // their bytes, which are zero in the fresh block Resize passes.
        const size_t bytes = size_t(GetVertexFormatSize(from.format)) * std::min(from.dimension, to.dimension);
        for (uint32_t v = 0; v < vertexCount; ++v)
            std::memcpy(destination + size_t(v) * toStride, source + size_t(v) * fromStride, bytes);
        return;
    }
    if (to.format != kChannelFormatFloat || (from.format != kChannelFormatFloat16 && from.format != kChannelFormatByte))
    {
        ErrorString("Unsupported conversion of vertex formats");
        return;
    }
    // At most 4, as `out` holds four floats; the destination dimension must keep to that limit as
    // well.
    const int k = std::min(from.dimension, to.dimension);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const uint8_t* in = source + size_t(v) * fromStride;
        float out[4] = {0, 0, 0, 0};
        for (int i = 0; i < k; ++i)
        {
            if (from.format == kChannelFormatFloat16)
            {
                uint16_t half;
                // Copied by memcpy because nothing here guarantees that the source address is
                // aligned for a 16-bit read.
                std::memcpy(&half, in + 2 * i, 2);
                out[i] = HalfToFloat(half);
            }
            else
                out[i] = float(in[i]) / 255.0f * 2.0f - 1.0f;
        }
        // Writes all destination components, so those the source lacks become 0. Bytes map 0 to -1
        // and 255 to 1, with 128 landing at about 0.004.
        std::memcpy(destination + size_t(v) * toStride, out, size_t(to.dimension) * 4);
    }
}
} // namespace

const StreamLayout& GetDefaultStreamLayout() { return kDefaultStreams; }
const StreamLayout& GetSkinnedStreamLayout() { return kSkinnedStreams; }
const ChannelFormats& GetDefaultChannelFormats() { return kDefaultFormats; }
const ChannelFormats& GetCompactChannelFormats(int compression)
{
    // Any value other than 1 or 2 gets the float formats.
    return compression == 2 ? kCompact2Formats : compression == 1 ? kCompact1Formats : kDefaultFormats;
}

// The 0 for unknown formats serves FinishRead as its test for a format that cannot be read.
int GetVertexFormatSize(int format)
{
    switch (format)
    {
    case kChannelFormatFloat:
    case kChannelFormatColor:
        return 4;
    case kChannelFormatFloat16:
        return 2;
    case kChannelFormatByte:
        return 1;
    default:
        return 0;
    }
}

// Rebuilds the bits. The exponent bias goes from 15 to 127, hence the 112, and the mantissa from
// 10 to 23 bits, hence the shift by 13. 0x3C00 has exponent 15, which becomes 127 and gives 1.0.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half >> 15) << 31;
    const uint32_t exponent = (half >> 10) & 0x1F;
    uint32_t mantissa = half & 0x3FF;
    uint32_t bits;
    if (exponent == 0x1F)
        bits = sign | 0x7F800000u | (mantissa << 13); // infinity or NaN
    else if (exponent != 0)
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    else if (mantissa == 0)
        bits = sign;
    else
    {
        // Subnormal: normalise it.
        int e = 113;
        // Ends because the mantissa is not zero here. For 0x0001 it shifts ten times, taking e
        // from 113 to 103, which is 2^-24.
        while ((mantissa & 0x400) == 0)
        {
            mantissa <<= 1;
            --e;
        }
        // The mask drops the leading one, which a normal float leaves implied.
        bits = sign | (uint32_t(e) << 23) | ((mantissa & 0x3FF) << 13);
    }
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

VertexData::~VertexData() { Deallocate(); }

void VertexData::Deallocate()
{
    if (m_Data != nullptr)
        VORNA_FREE(VORNA_MEMLABEL(VertexData), m_Data);
    // Makes a second call harmless, such as the destructor's after an explicit Deallocate.
    m_Data = nullptr;
}

// Needs m_DataSize already set by UpdateStreams, and overwrites m_Data without freeing it: the
// caller must have released the old block or kept its pointer. With no vertices the block still
// has its spare bytes.
void VertexData::AllocateBlock()
{
    m_Data = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(VertexData), size_t(m_DataSize) + kSpareBytes,
                                                        kBlockAlignment));
    std::memset(m_Data, 0, size_t(m_DataSize) + kSpareBytes);
}

// Lays the streams one after another, each starting at a multiple of 16. With the skinned layout,
// float formats and 3 vertices, stream 0 has stride 40 and fills bytes 0 to 119, stream 1 has
// stride 20 and starts at 128, and the data size is 188. m_Data is left as it was, so until the
// caller replaces the block the new layout does not describe it.
void VertexData::UpdateStreams(uint32_t channelMask, uint32_t vertexCount, const StreamLayout& streams,
                               const ChannelFormats& formats)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_BytesPerVertex = 0;
    uint64_t offset = 0;
    // A nonzero dimension is how the other methods recognise a present channel, so channels left
    // out of the new mask must not keep their old record.
    for (ChannelInfo& channel : m_Channels)
        channel = ChannelInfo();
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        // A requested channel that no stream lists is dropped, so m_CurrentChannels can end up
        // smaller than channelMask. Stream masks must not overlap: a channel listed twice would
        // keep only the later stream's record.
        stream.channelMask = channelMask & streams.channelMasks[s] & kVertexChannelMaskAll;
        if (stream.channelMask == 0)
            continue;
        m_CurrentChannels |= stream.channelMask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (!(stream.channelMask & (1u << c)))
                continue;
            m_Channels[c] = {uint8_t(s), uint8_t(stride), formats.channels[c].format, formats.channels[c].dimension};
            stride += uint32_t(GetVertexFormatSize(formats.channels[c].format)) * formats.channels[c].dimension;
        }
        stream.stride = uint8_t(stride);
        offset = RoundUp16(offset);
        stream.offset = static_cast<uint32_t>(offset);
        // Counts vertex bytes only, without the padding between streams.
        m_BytesPerVertex += stride;
        offset += uint64_t(vertexCount) * stride;
    }
    m_DataSize = static_cast<uint32_t>(offset);
}

void VertexData::Resize(uint32_t vertexCount, uint32_t channelMask, const StreamLayout& streams,
                        const ChannelFormats& formats)
{
    // UpdateStreams overwrites the records, yet the old ones are needed to compare layouts and to
    // find the old values in the old block.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::copy(std::begin(m_Channels), std::end(m_Channels), oldChannels);
    std::copy(std::begin(m_Streams), std::end(m_Streams), oldStreams);
    const uint32_t oldMask = m_CurrentChannels, oldCount = m_VertexCount, oldSize = m_DataSize;
    uint8_t* oldData = m_Data;

    UpdateStreams(channelMask, vertexCount, streams, formats);

    bool sameLayout = oldData != nullptr && oldMask == m_CurrentChannels;
    for (int c = 0; sameLayout && c < kShaderChannelCount; ++c)
        sameLayout = std::memcmp(&oldChannels[c], &m_Channels[c], sizeof(ChannelInfo)) == 0;
    // One stream alone keeps its place when only the count changes; with several, the later streams move.
    int usedStreams = 0;
    for (int s = 0; sameLayout && s < kMaxVertexStreams; ++s)
    {
        sameLayout = oldStreams[s].channelMask == m_Streams[s].channelMask && oldStreams[s].stride == m_Streams[s].stride;
        usedStreams += m_Streams[s].channelMask != 0;
    }
    // Stream offsets depend only on strides and vertex count, so with equal strides they stay put
    // if the count is equal or there is just one stream. In the 3-vertex skinned example, growing
    // to 4 would move stream 1 from 128 to 160.
    if (sameLayout && (usedStreams <= 1 || oldCount == vertexCount))
    {
        m_Data = static_cast<uint8_t*>(ReallocateMemory(oldData, size_t(m_DataSize) + kSpareBytes, kBlockAlignment,
                                                        VORNA_MEMLABEL(VertexData), 0, "", __LINE__));
        // Growing clears the new vertices and the spare bytes. Shrinking leaves former vertex data
        // where the spare bytes now lie, so those are cleared again.
        if (m_DataSize > oldSize)
            std::memset(m_Data + oldSize, 0, size_t(m_DataSize - oldSize) + kSpareBytes);
        else
            std::memset(m_Data + m_DataSize, 0, kSpareBytes);
        return;
    }
    // The old block lives on in oldData until its values are copied, so it must be freed only
    // after CopyChannels.
    m_Data = nullptr;
    AllocateBlock();
    if (oldData != nullptr)
    {
        // Only channels and vertices present on both sides are copied; the rest keeps the zeros
        // from AllocateBlock.
        CopyChannels(std::min(oldCount, vertexCount), oldMask & m_CurrentChannels, oldStreams, oldChannels, oldData,
                     m_Streams, m_Channels, m_Data);
        VORNA_FREE(VORNA_MEMLABEL(VertexData), oldData);
    }
}

void CopyChannels(uint32_t vertexCount, uint32_t channelMask, const StreamInfo* sourceStreams,
                  const ChannelInfo* sourceChannels, const uint8_t* source, const StreamInfo* destinationStreams,
                  const ChannelInfo* destinationChannels, uint8_t* destination)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(channelMask & (1u << c)))
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        // A mask bit alone is not enough: a channel without components has no bytes to read or
        // write.
        if (from.dimension == 0 || to.dimension == 0)
            continue;
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        // Vertex v of a channel lies at stream offset + channel offset + v * stride. Each side
        // uses its own numbers, so a channel may change stream on the way.
        CopyChannel(vertexCount, from, fromStream.stride, source + fromStream.offset + from.offset, to,
                    toStream.stride, destination + toStream.offset + to.offset);
    }
}

// Exchanges block and layout together without touching vertices. Every field has to take part, or
// one object would describe the other's block; a new member must be added here.
void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_BytesPerVertex, other.m_BytesPerVertex);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
    std::swap(m_Damaged, other.m_Damaged);
}

// A subset test: each stream may hold fewer channels than the layout allows, and empty vertex data
// conforms to any layout.
bool VertexData::ConformsToStreams(const StreamLayout& streams) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if ((m_Streams[s].channelMask & ~streams.channelMasks[s]) != 0)
            return false;
    return true;
}

bool VertexData::ConformsToChannels(const ChannelFormats& formats) const
{
    // Absent channels are skipped, so only the formats actually in use have to match.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_Channels[c].dimension != 0 && (m_Channels[c].format != formats.channels[c].format ||
                                             m_Channels[c].dimension != formats.channels[c].dimension))
            return false;
    return true;
}

// Lists just the channels present. Together with GetChannelFormats it lets a caller resize while
// keeping the current layout.
StreamLayout VertexData::GetStreamsMasks() const
{
    StreamLayout layout;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        layout.channelMasks[s] = m_Streams[s].channelMask;
    return layout;
}

// Absent channels carry dimension 0 here, so a caller adding a channel must fill in its entry
// before passing the table to Resize.
ChannelFormats VertexData::GetChannelFormats() const
{
    ChannelFormats formats;
    for (int c = 0; c < kShaderChannelCount; ++c)
        formats.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
    return formats;
}

uint8_t* VertexData::GetChannelPointer(int channel) const
{
    // The block is tested as well as the channel, because Deallocate frees the one and leaves the
    // other described. The pointer holds until the block is replaced or freed.
    if (channel < 0 || channel >= kShaderChannelCount || m_Channels[channel].dimension == 0 || m_Data == nullptr)
        return nullptr;
    const ChannelInfo& info = m_Channels[channel];
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

// Answers from the layout alone, so it can be nonzero while GetChannelPointer returns null.
uint32_t VertexData::GetChannelStride(int channel) const
{
    if (channel < 0 || channel >= kShaderChannelCount || m_Channels[channel].dimension == 0)
        return 0;
    return m_Streams[m_Channels[channel].stream].stride;
}

StrideIterator VertexData::GetChannelIterator(int channel) const
{
    uint8_t* data = GetChannelPointer(channel);
    return data == nullptr ? StrideIterator() : StrideIterator{data, GetChannelStride(channel)};
}

// Transfer calls this once m_VertexCount holds the stored count, then compares the stored byte
// count with the m_DataSize computed here. On damage the old layout stays in place, and Transfer
// resets it.
void VertexData::FinishRead(uint32_t storedMask, const ChannelInfo* channels, bool haveChannels,
                            const StreamInfo* streams, bool haveStreams)
{
    // Clears the result of an earlier read into the same object.
    m_Damaged = false;
    StreamLayout layout;
    uint32_t streamUnion = 0;
    for (int s = 0; haveStreams && s < kMaxVertexStreams; ++s)
    {
        layout.channelMasks[s] = streams[s].channelMask;
        streamUnion |= streams[s].channelMask;
    }
    // Channel bits past the six, a channel in two streams, or a format this system cannot read: damaged.
    uint32_t seen = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        // Masks 0x23 and 0x21, for example, share bits 0 and 5 and are refused.
        if (layout.channelMasks[s] & seen)
            m_Damaged = true;
        seen |= layout.channelMasks[s];
    }
    if ((streamUnion | storedMask) & ~uint32_t(kVertexChannelMaskAll))
        m_Damaged = true;
    // With at most 96 bytes a vertex (six channels of four 4-byte components), this limit also
    // keeps the data size far below 32 bits.
    if (m_VertexCount > 65535)
        m_Damaged = true;
    // Stream masks, when there are any, decide the channels, and storedMask then only has its bits
    // checked. Without them storedMask is laid out in one stream with the float formats.
    if (streamUnion != 0)
    {
        ChannelFormats formats;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (!(streamUnion & (1u << c)))
                continue;
            const ChannelInfo& info = haveChannels ? channels[c] : ChannelInfo();
            formats.channels[c] = {info.format, info.dimension};
            // More than 4 components would overrun the four floats CopyChannel converts into.
            if (info.dimension == 0 || info.dimension > 4 || GetVertexFormatSize(info.format) == 0 ||
                (info.format == kChannelFormatColor && info.dimension != 1))
                m_Damaged = true;
            // Positions are read as three floats by every reader (bounds, cooking on the loading thread).
            if (c == kShaderChannelVertex && (info.format != kChannelFormatFloat || info.dimension < 3))
                m_Damaged = true;
        }
        if (!m_Damaged)
            UpdateStreams(streamUnion, m_VertexCount, layout, formats);
    }
    else if (!m_Damaged)
        UpdateStreams(storedMask, m_VertexCount, kDefaultStreams, kDefaultFormats);
}
