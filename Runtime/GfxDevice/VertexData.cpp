// The vertex channel table and the stream routines shared by the vertex buffers.
#include "Runtime/GfxDevice/VertexData.h"

#include <algorithm>
#include <cstring>

namespace
{
// Holds the fixed size and component count of the six vertex channels and derives vertex strides
// from them. The other routines turn quad indices into triangles, look for a stream in use with a
// given mode, and copy one stream out of a shared data block.
const int kChannelByteSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
// Each entry times four is the byte size above, so the tables must change together. Colour counts
// as one component of four packed bytes.
const int kChannelDimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
} // namespace

int VertexChannelByteSize(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kChannelByteSizes[channel] : 0;
}

int VertexChannelDimension(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount ? kChannelDimensions[channel] : 0;
}

int VertexChannelFormat(int channel)
{
    return channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
}

int VertexChannelMaskStride(uint32_t channelMask)
{
    int stride = 0;
    // Mask 13 selects channels 0, 2 and 3: 12 + 4 + 8 = 24 bytes. Bits above channel 5 add
    // nothing.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (channelMask & (1u << c))
            stride += kChannelByteSizes[c];
    return stride;
}

uint16_t* ExpandQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                 size_t quadCount)
{
    // A quad becomes six two-byte indices, hence 12. Room for 30 bytes takes two quads, never part
    // of a third. The ranges must not overlap, as output grows faster than input is read.
    const size_t count = std::min(destinationBytes / 12, quadCount);
    for (size_t q = 0; q < count; ++q, quads += 4, destination += 6)
    {
        destination[0] = quads[0];
        destination[1] = quads[1];
        destination[2] = quads[2];
        destination[3] = quads[0];
        destination[4] = quads[2];
        destination[5] = quads[3];
    }
    return destination;
}

uint16_t* ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                  size_t quadCount)
{
    return ExpandQuadsToTriangles(destination, destinationBytes, quads, quadCount);
}

bool HasStreamWithMode(const VertexStreamsLayout& layout, uint8_t mode)
{
    // Unused streams are skipped because their mode byte defaults to 0 and would match a search
    // for mode 0.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (layout.streams[s].channelMask != 0 && layout.streamModes[s] == mode)
            return true;
    return false;
}

void CopyStreamData(const VertexStreamsLayout& layout, void* destination, int stream)
{
    if (!layout.data || stream < 0 || stream >= kMaxVertexStreams)
        return;
    const StreamInfo& info = layout.streams[stream];
    std::memcpy(destination, layout.data + info.offset, size_t(layout.vertexCount) * info.stride);
}
