// The CPU copy of a vertex buffer: packing, mapping and channel addressing.
#include "Runtime/GfxDevice/BufferedVBO.h"

#include <cstring>

#include "Runtime/Memory/MemoryManager.h"

// Packs the vertex streams selected by their mode into one owned block and answers where each
// stream and channel lies in it. CopyVertexStreams sets the layout, the allocation and the
// contents; the mapping and addressing methods then work from that stored layout. Releasing the
// block keeps the layout, so offsets can still be queried while pointers come back null.
BufferedVBO::BufferedVBO() = default;

BufferedVBO::~BufferedVBO() { BufferedVBO::ReleaseCPUCopy(); }

void BufferedVBO::ReleaseCPUCopy()
{
    if (m_AllocatedSize == 0 && m_Data == nullptr)
        return;
    // m_DataSize and m_VertexCount keep their values. The zero m_AllocatedSize makes the next copy
    // allocate again, since it wants at least 16 bytes.
    VORNA_FREE(VORNA_MEMLABEL(VertexData), m_Data);
    m_Data = nullptr;
    m_AllocatedSize = 0;
}

void BufferedVBO::CopyVertexData(const VertexUploadData& data)
{
    const bool keep[3] = {true, true, true};
    CopyVertexStreams(data, keep);
}

void BufferedVBO::CopyDynamicVertexData(const VertexUploadData& data)
{
    // Mode 0 streams get a default StreamInfo and take no room in the new layout.
    const bool keep[3] = {false, true, true};
    CopyVertexStreams(data, keep);
}

void BufferedVBO::CopyVertexStreams(const VertexUploadData& data, const bool keep[3])
{
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
    uint32_t packed = 0;
    bool kept[kMaxVertexStreams] = {};
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& source = data.streams[s];
        const uint8_t mode = m_StreamModes[s];
        if (mode < 3 && keep[mode] && source.channelMask != 0)
        {
            m_CopyStreams[s] = source;
            m_CopyStreams[s].offset = packed;
            // Rounds the end up to 16 for the next stream: 10 vertices of stride 12 use 120 bytes,
            // so the next stream starts at 128.
            packed = (packed + uint32_t(data.vertexCount) * source.stride + 15) & ~15u;
            kept[s] = true;
        }
        else
            m_CopyStreams[s] = StreamInfo();
    }
    const int64_t wanted = int64_t(packed) + 16;
    // An unchanged size reuses the block, so its address stays the same; any other size, smaller
    // ones included, replaces it.
    if (wanted != m_AllocatedSize)
    {
        ReleaseCPUCopy();
        m_Data = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(VertexData), size_t(wanted), 32));
        m_AllocatedSize = wanted;
    }
    m_DataSize = int32_t(packed);
    m_VertexCount = data.vertexCount;
    // Without source bytes only the layout and the allocation are set up; the block's contents are
    // not written.
    if (data.buffer == nullptr)
        return;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (kept[s])
        {
            // The gap up to the next stream's 16-byte boundary is zeroed, so the buffer the device
            // receives holds no leftover bytes of an earlier allocation.
            const size_t bytes = size_t(data.vertexCount) * data.streams[s].stride;
            const size_t end = m_CopyStreams[s].offset + bytes;
            std::memcpy(m_Data + m_CopyStreams[s].offset, data.buffer + data.streams[s].offset, bytes);
            // With end at 120 this clears 8 bytes; an end already on the boundary clears none.
            std::memset(m_Data + end, 0, ((end + 15) & ~size_t(15)) - end);
        }
}

bool BufferedVBO::MapVertexStream(MappedVertexStream& out, uint32_t stream)
{
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == kStreamModeNoAccess || m_Data == nullptr)
        return false;
    const StreamInfo& info = m_CopyStreams[stream];
    out.buffer = m_Data + info.offset;
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = uint32_t(m_VertexCount);
    // A flag, not a count: a single unmap clears it however often the stream was mapped.
    m_StreamMapped[stream] = true;
    return true;
}

void BufferedVBO::UnmapVertexStream(uint32_t stream)
{
    // There is nothing to copy back, as the mapped pointer led straight into the copy.
    if (stream < kMaxVertexStreams)
        m_StreamMapped[stream] = false;
}

uint8_t* BufferedVBO::GetStreamData(uint32_t stream) const
{
    return m_Data != nullptr ? m_Data + m_CopyStreams[stream].offset : nullptr;
}

uint8_t* BufferedVBO::GetChannelData(int channel, uint32_t* outStride) const
{
    const ChannelInfo& info = m_Channels[channel];
    // A channel naming a stream that does not exist is treated as absent rather than read out of bounds.
    if (!info.IsValid() || info.stream >= kMaxVertexStreams || m_Data == nullptr)
    {
        *outStride = 0;
        return nullptr;
    }
    const StreamInfo& stream = m_CopyStreams[info.stream];
    *outStride = stream.stride;
    // Points at the first vertex's value, with the next ones a stride apart: a stream at 128 and a
    // channel at 12 give byte 140.
    return m_Data + stream.offset + info.offset;
}

void BufferedVBO::GetAllChannelData(void* outPointers[kShaderChannelCount],
                                    uint32_t outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        outPointers[c] = GetChannelData(c, &outStrides[c]);
}

// Never looks at m_Data, so it also works after ReleaseCPUCopy.
void BufferedVBO::GetAllChannelOffsets(uintptr_t outOffsets[kShaderChannelCount],
                                       uint32_t outStrides[kShaderChannelCount]) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (m_Channels[c].stream >= kMaxVertexStreams)
        {
            outOffsets[c] = 0;
            outStrides[c] = 0;
            continue;
        }
        const StreamInfo& stream = m_CopyStreams[m_Channels[c].stream];
        outOffsets[c] = uintptr_t(stream.offset) + m_Channels[c].offset;
        outStrides[c] = stream.stride;
    }
}
