// The two buffer interfaces every device hands out: VBO (vertex and index data drawn many times) and
// the device's one DynamicVBO (geometry rebuilt every frame, written chunk by chunk).
#pragma once

#include "Runtime/GfxDevice/VertexData.h"

struct VertexChannelBindings;
class VBO;

// Link of a buffer in its device's circular buffer list; a buffer that is not linked points nowhere.
struct VBOListLink
{
    VBOListLink* prev = nullptr;
    VBOListLink* next = nullptr;
    VBO* owner = nullptr;  // null for a list head
    bool IsLinked() const { return next != nullptr; }
    void Unlink();
    // Inserts this link right after `head` (the front of the list); unlinks it first when linked.
    void InsertAfter(VBOListLink& head);
};

class VBO
{
public:
    VBO();
    // Unlinks the buffer from its device's list.
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UploadVertexData(const VertexUploadData& data) = 0;
    virtual void UploadIndexData(const IndexUploadData& data) = 0;
    virtual void DrawIndexRange(const VertexChannelBindings& bindings, UInt32 firstIndexByte, UInt32 indexCount,
                                UInt32 topology, UInt32 firstVertex, UInt32 vertexCount) = 0;
    virtual void DrawWithIndices(const VertexChannelBindings& bindings, const UInt16* indices, UInt32 indexCount,
                                 UInt32 topology, UInt32 vertexRangeBegin, UInt32 vertexRangeEnd,
                                 UInt32 drawVertexCount) = 0;
    // Rebuilds the API objects after the graphics context was lost.
    virtual void RecreateBuffers() {}
    virtual bool MapVertexStream(MappedVertexStream& out, UInt32 stream) = 0;
    virtual void UnmapVertexStream(UInt32 stream) = 0;
    virtual bool IsStreamMapped(UInt32 stream) const { return stream < kMaxVertexStreams && m_StreamMapped[stream]; }
    virtual bool VertexBufferLost() const = 0;
    virtual bool IndexBufferLost() const { return false; }
    virtual bool NeedsSourceVertices() const { return false; }
    virtual bool NeedsSourceIndices() const { return false; }
    virtual void ReleaseCPUCopy() {}
    virtual void SetSkipCPUCopy(bool skip) {}
    virtual void SetStreamMode(UInt32 stream, UInt8 mode)
    {
        if (stream < kMaxVertexStreams)
            m_StreamModes[stream] = mode;
    }
    virtual void SetDynamicIndices(bool dynamic) { m_DynamicIndices = dynamic; }
    virtual UInt32 GetGpuMemorySize() const = 0;
    // The context is gone: drop the API object names without deleting them.
    virtual void ForgetBuffers() {}
    virtual void MarkAsSkinningTarget() {}

    UInt8 GetStreamMode(UInt32 stream) const { return stream < kMaxVertexStreams ? m_StreamModes[stream] : 0; }
    const StreamInfo& GetStream(UInt32 stream) const { return m_Streams[stream]; }
    bool GetDynamicIndices() const { return m_DynamicIndices; }

    // Owned by the device's buffer list; filled by CreateVBO, cleared by the destructor.
    VBOListLink m_ListLink;
    StreamInfo m_Streams[kMaxVertexStreams];
    UInt8 m_StreamModes[kMaxVertexStreams] = {0, 0, 0, 0};
    bool m_StreamMapped[kMaxVertexStreams] = {false, false, false, false};
    // Set directly by the mesh code; not read here.
    UInt8 m_MeshFlags = 0;
    bool m_DynamicIndices = false;
};

// True when one of the buffer's streams in use has that mode byte.
bool HasStreamWithMode(const VBO& vbo, UInt8 mode);

// Render modes of AcquireChunk.
enum DynamicVBORenderMode : UInt32
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedQuadsAsTriangles = 6,  // drawn like 0
};

class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Returns memory for interleaved vertices (channels in channel order) and, when outIndices is
    // given, UInt16 indices. One chunk is open at a time.
    virtual bool AcquireChunk(UInt32 channelMask, UInt32 maxVertices, UInt32 maxIndices, UInt32 renderMode,
                              void** outVertices, UInt16** outIndices) = 0;
    virtual void ReleaseChunk(UInt32 actualVertices, UInt32 actualIndices) = 0;
    virtual void DrawChunk(const VertexChannelBindings& bindings) = 0;
    virtual void RecreateBuffers() {}
    // Same as RecreateBuffers (the name the device's context-loss walk uses).
    void Recreate() { RecreateBuffers(); }

    bool IsChunkPending() const { return m_ChunkPending; }

protected:
    // Description of the chunk last acquired.
    UInt32 m_LastChunkChannelMask = 0;
    UInt32 m_LastChunkStride = 0;
    UInt32 m_LastChunkVertices = 0;
    UInt32 m_LastChunkIndices = 0;
    UInt32 m_LastRenderMode = 0;
    UInt32 m_MaxVertices = 0;
    UInt32 m_MaxIndices = 0;
    bool m_ChunkPending = false;
};
