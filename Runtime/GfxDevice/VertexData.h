// The vertex vocabulary shared by every vertex buffer: the six channels with their sizes, channel and
// stream layout records, upload and mapping records, and the small stream routines of the back ends.
#pragma once

#include <cstddef>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

enum ShaderChannel : Int32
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

enum VertexChannelMask : UInt32
{
    kVertexChannelMaskVertex = 1 << kShaderChannelVertex,
    kVertexChannelMaskNormal = 1 << kShaderChannelNormal,
    kVertexChannelMaskColor = 1 << kShaderChannelColor,
    kVertexChannelMaskTexCoord0 = 1 << kShaderChannelTexCoord0,
    kVertexChannelMaskTexCoord1 = 1 << kShaderChannelTexCoord1,
    kVertexChannelMaskTangent = 1 << kShaderChannelTangent,
    kVertexChannelMaskAll = 63,
};

enum ChannelFormat : UInt8
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,  // four unsigned bytes whatever the dimension says
    kChannelFormatByte = 3,
};

enum { kMaxVertexStreams = 4 };

// Stream update modes (SetStreamMode).
enum StreamMode : UInt8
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
int VertexChannelMaskStride(UInt32 channelMask);

struct ChannelInfo
{
    UInt8 stream = 0;
    UInt8 offset = 0;  // byte offset inside a vertex of the stream
    UInt8 format = 0;
    UInt8 dimension = 0;  // 0 = channel absent
    bool IsValid() const { return dimension != 0; }
};

struct StreamInfo
{
    UInt32 channelMask = 0;
    UInt32 offset = 0;  // byte offset of the stream's first vertex in the data block
    UInt16 frequency = 0;
    UInt8 stride = 0;
    UInt8 dividerOp = 0;
};

struct VertexUploadData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const UInt8* buffer = nullptr;  // may be null
    Int32 bufferSize = 0;
    Int32 vertexCount = 0;
};

struct IndexUploadData
{
    const UInt16* indices = nullptr;  // may be null
    Int32 count = 0;
    Int32 reserved = 0;  // not read by the buffers here
};

struct MappedVertexStream
{
    void* buffer = nullptr;
    UInt32 channelMask = 0;
    UInt32 stride = 0;
    UInt32 vertexCount = 0;
};

// The stream description the stream routines read: layout, one mode byte per stream, data and count.
struct VertexStreamsLayout
{
    StreamInfo streams[kMaxVertexStreams];
    UInt8 streamModes[kMaxVertexStreams] = {0, 0, 0, 0};
    const UInt8* data = nullptr;
    UInt32 vertexCount = 0;
};

// Writes min(destinationBytes / 12, quadCount) quads (a, b, c, d) as (a, b, c, a, c, d); returns the
// end of what was written.
UInt16* ExpandQuadsToTriangles(UInt16* destination, size_t destinationBytes, const UInt16* quads, size_t quadCount);
// Same routine under the name the vertex buffers use.
UInt16* ConvertQuadsToTriangles(UInt16* destination, size_t destinationBytes, const UInt16* quads, size_t quadCount);
// True when a stream in use (non-zero channel mask) has the given update mode.
bool HasStreamWithMode(const VertexStreamsLayout& layout, UInt8 mode);
// Copies vertexCount x stride bytes of the stream from the data (at the stream's offset); nothing
// without data.
void CopyStreamData(const VertexStreamsLayout& layout, void* destination, int stream);
