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
    VBO* owner = nullptr; // null for a list head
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
    virtual void DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                                uint32_t topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    virtual void DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                                 uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                 uint32_t drawVertexCount) = 0;
    // Rebuilds the API objects after the graphics context was lost.
    virtual void RecreateBuffers() {}
    virtual bool MapVertexStream(MappedVertexStream& out, uint32_t stream) = 0;
    virtual void UnmapVertexStream(uint32_t stream) = 0;
    virtual bool IsStreamMapped(uint32_t stream) const { return stream < kMaxVertexStreams && m_StreamMapped[stream]; }
    virtual bool VertexBufferLost() const = 0;
    virtual bool IndexBufferLost() const { return false; }
    virtual bool NeedsSourceVertices() const { return false; }
    virtual bool NeedsSourceIndices() const { return false; }
    virtual void ReleaseCPUCopy() {}
    virtual void SetSkipCPUCopy(bool skip) {}
    virtual void SetStreamMode(uint32_t stream, uint8_t mode)
    {
        if (stream < kMaxVertexStreams)
            m_StreamModes[stream] = mode;
    }
    virtual void SetDynamicIndices(bool dynamic) { m_DynamicIndices = dynamic; }
    virtual uint32_t GetGpuMemorySize() const = 0;
    // The context is gone: drop the API object names without deleting them.
    virtual void ForgetBuffers() {}
    virtual void MarkAsSkinningTarget() {}

    uint8_t GetStreamMode(uint32_t stream) const { return stream < kMaxVertexStreams ? m_StreamModes[stream] : 0; }
    const StreamInfo& GetStream(uint32_t stream) const { return m_Streams[stream]; }
    bool GetDynamicIndices() const { return m_DynamicIndices; }

    // Owned by the device's buffer list; filled by CreateVBO, cleared by the destructor.
    VBOListLink m_ListLink;
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {0, 0, 0, 0};
    bool m_StreamMapped[kMaxVertexStreams] = {false, false, false, false};
    // Set directly by the mesh code; not read here.
    uint8_t m_MeshFlags = 0;
    bool m_DynamicIndices = false;
};

// True when one of the buffer's streams in use has that mode byte.
bool HasStreamWithMode(const VBO& vbo, uint8_t mode);

// Render modes of AcquireChunk.
enum DynamicVBORenderMode : uint32_t
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,
    kDrawQuads = 2,
    kDrawIndexedTriangleStrip = 3,
    kDrawIndexedLines = 4,
    kDrawIndexedPoints = 5,
    kDrawIndexedQuadsAsTriangles = 6, // drawn like 0
};

class DynamicVBO
{
public:
    DynamicVBO() = default;
    virtual ~DynamicVBO() = default;
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Returns memory for interleaved vertices (channels in channel order) and, when outIndices is
    // given, uint16_t indices. One chunk is open at a time.
    virtual bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                              void** outVertices, uint16_t** outIndices) = 0;
    virtual void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) = 0;
    virtual void DrawChunk(const VertexChannelBindings& bindings) = 0;
    virtual void RecreateBuffers() {}
    // Same as RecreateBuffers (the name the device's context-loss walk uses).
    void Recreate() { RecreateBuffers(); }

    bool IsChunkPending() const { return m_ChunkPending; }

protected:
    // Description of the chunk last acquired.
    uint32_t m_LastChunkChannelMask = 0;
    uint32_t m_LastChunkStride = 0;
    uint32_t m_LastChunkVertices = 0;
    uint32_t m_LastChunkIndices = 0;
    uint32_t m_LastRenderMode = 0;
    uint32_t m_MaxVertices = 0;
    uint32_t m_MaxIndices = 0;
    bool m_ChunkPending = false;
};
