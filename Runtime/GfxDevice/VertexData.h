// The vertex vocabulary shared by every vertex buffer: the six channels with their sizes, channel and
// stream layout records, upload and mapping records, and the small stream routines of the back ends.
#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum ShaderChannel : int32_t
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6,
};

enum VertexChannelMask : uint32_t
{
    kVertexChannelMaskVertex = 1 << kShaderChannelVertex,
    kVertexChannelMaskNormal = 1 << kShaderChannelNormal,
    kVertexChannelMaskColor = 1 << kShaderChannelColor,
    kVertexChannelMaskTexCoord0 = 1 << kShaderChannelTexCoord0,
    kVertexChannelMaskTexCoord1 = 1 << kShaderChannelTexCoord1,
    kVertexChannelMaskTangent = 1 << kShaderChannelTangent,
    kVertexChannelMaskAll = 63,
};

enum ChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2, // four unsigned bytes whatever the dimension says
    kChannelFormatByte = 3,
};

enum
{
    kMaxVertexStreams = 4
};

// Stream update modes (SetStreamMode).
enum StreamMode : uint8_t
{
    kStreamModeNoAccess = 0,
    kStreamModeWritePersist = 1,
    kStreamModeDynamic = 2,
};

// Channel table: bytes per vertex in the dynamic buffers, components and component format.
int VertexChannelByteSize(int channel);
int VertexChannelDimension(int channel);
int VertexChannelFormat(int channel);
// Sum of the byte sizes of the channels in a mask.
int VertexChannelMaskStride(uint32_t channelMask);

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0; // byte offset inside a vertex of the stream
    uint8_t format = 0;
    uint8_t dimension = 0; // 0 = channel absent
    bool IsValid() const { return dimension != 0; }
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0; // byte offset of the stream's first vertex in the data block
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
};

struct VertexUploadData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* buffer = nullptr; // may be null
    int32_t bufferSize = 0;
    int32_t vertexCount = 0;
};

struct IndexUploadData
{
    const uint16_t* indices = nullptr; // may be null
    int32_t count = 0;
    int32_t reserved = 0; // not read by the buffers here
};

struct MappedVertexStream
{
    void* buffer = nullptr;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

// The stream description the stream routines read: layout, one mode byte per stream, data and count.
struct VertexStreamsLayout
{
    StreamInfo streams[kMaxVertexStreams];
    uint8_t streamModes[kMaxVertexStreams] = {0, 0, 0, 0};
    const uint8_t* data = nullptr;
    uint32_t vertexCount = 0;
};

// Writes min(destinationBytes / 12, quadCount) quads (a, b, c, d) as (a, b, c, a, c, d); returns the
// end of what was written.
uint16_t* ExpandQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                 size_t quadCount);
// Same routine under the name the vertex buffers use.
uint16_t* ConvertQuadsToTriangles(uint16_t* destination, size_t destinationBytes, const uint16_t* quads,
                                  size_t quadCount);
// True when a stream in use (non-zero channel mask) has the given update mode.
bool HasStreamWithMode(const VertexStreamsLayout& layout, uint8_t mode);
// Copies vertexCount x stride bytes of the stream from the data (at the stream's offset); nothing
// without data.
void CopyStreamData(const VertexStreamsLayout& layout, void* destination, int stream);
