// Upload, mapping and drawing of the OpenGL ES 3.0 vertex buffer over the buffer pool.
//
// Rules kept: index ranges beyond the buffer's indices are refused ("Index range is outside the vertex buffer's
// indices"), never read past the caller's array.
#include "Runtime/GLES/GLES3VBO.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/VertexDrawGLES.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

// Keeps each vertex stream in its own pooled buffers, up to three per stream, with a CPU copy
// beside them, and keeps the indices in one pooled buffer plus a copy. Uploads fill the first
// slot; mapping and skinning step to the next slot when the current one is still in flight, and
// draws read whichever slot is current. After each draw the buffers used are marked, and the
// in-flight checks before later writes depend on that. The CPU copies serve mapping, quad
// conversion and rebuilding after a lost context.
GLES3VBO::GLES3VBO() = default;

GLES3VBO::~GLES3VBO() { GLES3VBO::ReleaseBuffers(); }

int32_t GLES3VBO::StreamKind(uint32_t stream) const
{
    return m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertex : kDataBufferStaticVertex;
}

// Uses m_VertexCount, so it is valid only once an upload has stored the count. UploadVertexData
// computes its sizes from the incoming data instead, because the member is set after its loop.
int32_t GLES3VBO::StreamBytes(uint32_t stream) const { return int32_t(m_StreamData[stream].stride) * m_VertexCount; }

// Returns the slots to the pool and frees the CPU copies. Unused slots are passed as null too.
// Resetting current matters because an upload fills slot 0.
void GLES3VBO::ReleaseStreams()
{
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    for (StreamBuffers& stream : m_StreamData)
    {
        for (DataBufferGLES30*& buffer : stream.buffers)
        {
            pool.ReleaseDataBuffer(buffer);
            buffer = nullptr;
        }
        if (stream.cpuCopy != nullptr)
            VORNA_FREE(VORNA_MEMLABEL(VertexData), stream.cpuCopy);
        stream.cpuCopy = nullptr;
        stream.current = 0;
    }
}

void GLES3VBO::ReleaseBuffers()
{
    ReleaseStreams();
    GetBufferManagerGLES30().ReleaseDataBuffer(m_IndexBuffer);
    m_IndexBuffer = nullptr;
}

// Starts from empty streams, so no buffer from an earlier upload is reused directly. Each stream
// is cut out of the source at its own offset and begins at byte 0 of its buffer, which
// MakeVertexSource relies on.
void GLES3VBO::UploadVertexData(const VertexUploadData& data)
{
    ReleaseStreams();
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    for (uint32_t s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& info = data.streams[s];
        StreamBuffers& stream = m_StreamData[s];
        m_Streams[s] = info;
        stream.channelMask = info.channelMask;
        stream.stride = info.stride;
        // An unused stream keeps null buffers, and MapVertexStream and the draws recognise it by
        // that.
        if (info.channelMask == 0)
            continue;
        const int32_t size = int32_t(info.stride) * data.vertexCount;
        // Without source data the buffer gets storage alone and the CPU copy is zeroed, ready to
        // be filled through MapVertexStream.
        const uint8_t* source = data.buffer != nullptr ? data.buffer + info.offset : nullptr;
        DataBufferGLES30* buffer = pool.AcquireDataBuffer(size, StreamKind(s));
        if (source != nullptr)
            buffer->Allocate(size, source);
        else
            buffer->Allocate(size);
        stream.buffers[0] = buffer;
        stream.cpuCopy =
            static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(VertexData), size > 0 ? size : 16, 16));
        if (source != nullptr)
            std::memcpy(stream.cpuCopy, source, size_t(size));
        else
            std::memset(stream.cpuCopy, 0, size_t(size));
    }
    m_VertexCount = data.vertexCount;
    std::memcpy(m_Channels, data.channels, sizeof(m_Channels));
}

// Reuses the index buffer unless it is in flight or of the other kind; replacing it then avoids
// overwriting indices a pending draw may still read. The indices are copied, so the caller's array
// is not needed after this call.
void GLES3VBO::UploadIndexData(const IndexUploadData& data)
{
    const int32_t count = data.indices != nullptr ? data.count : 0;
    const int32_t size = count * 2;
    const int32_t kind = m_DynamicIndices ? kDataBufferDynamicIndex : kDataBufferStaticIndex;
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    if (m_IndexBuffer != nullptr && (m_IndexBuffer->IsInFlight() || m_IndexBuffer->GetKind() != kind))
    {
        pool.ReleaseDataBuffer(m_IndexBuffer);
        m_IndexBuffer = nullptr;
    }
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = pool.AcquireDataBuffer(size, kind);
    m_IndexBuffer->Allocate(size, data.indices);
    m_IndexCopy.assign(data.indices, data.indices + count);
}

// Gives the caller either the CPU copy or mapped GL memory, sized for the whole stream. The slot
// chosen here is the one UnmapVertexStream writes and the following draws read.
bool GLES3VBO::MapVertexStream(MappedVertexStream& out, uint32_t stream)
{
    if (stream >= kMaxVertexStreams || m_StreamData[stream].buffers[0] == nullptr)
        return false;
    StreamBuffers& data = m_StreamData[stream];
    const int32_t size = StreamBytes(stream);
    // Steps to the next slot, 2 going back to 0, just when the current one is busy, so a stream
    // that is never busy keeps using one buffer. Slots are filled from the pool when first
    // reached.
    if (data.buffers[data.current] == nullptr || data.buffers[data.current]->IsInFlight())
    {
        data.current = (data.current + 1) % 3;
        if (data.buffers[data.current] == nullptr)
            data.buffers[data.current] = GetBufferManagerGLES30().AcquireDataBuffer(size, StreamKind(stream));
    }
    void* pointer = data.cpuCopy;
    // Remembered per stream so that the unmap takes the same route as the map.
    data.mappedGL = gGraphicsCaps.useMappedTransformFeedbackBuffers;
    if (data.mappedGL)
    {
        // The buffer's old contents are discarded and GL does not wait for pending reads, so the
        // caller has to write every vertex it wants drawn.
        pointer = data.buffers[data.current]->Map(
            0, size, GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
        // The stream is not marked as mapped yet, so a later UnmapVertexStream returns without
        // touching the buffer.
        if (pointer == nullptr)
            return false;
    }
    out.buffer = pointer;
    out.channelMask = data.channelMask;
    out.stride = data.stride;
    out.vertexCount = uint32_t(m_VertexCount);
    m_StreamMapped[stream] = true;
    return true;
}

// Ends a GL map, or uploads the full CPU copy into the current slot. Calling it for a stream that
// is not mapped does nothing.
void GLES3VBO::UnmapVertexStream(uint32_t stream)
{
    if (stream >= kMaxVertexStreams || !m_StreamMapped[stream])
        return;
    StreamBuffers& data = m_StreamData[stream];
    DataBufferGLES30* buffer = data.buffers[data.current];
    if (data.mappedGL)
        buffer->Unmap();
    else
        buffer->Allocate(StreamBytes(stream), data.cpuCopy);
    data.mappedGL = false;
    m_StreamMapped[stream] = false;
}

// Adds up every slot held, not just the current one: a stream that has rotated through three
// buffers of 2400 bytes counts 7200. CPU copies are left out.
uint32_t GLES3VBO::GetGpuMemorySize() const
{
    uint32_t total = m_IndexBuffer != nullptr ? uint32_t(m_IndexBuffer->GetSize()) : 0;
    for (const StreamBuffers& stream : m_StreamData)
        for (const DataBufferGLES30* buffer : stream.buffers)
            if (buffer != nullptr)
                total += uint32_t(buffer->GetSize());
    return total;
}

// Prepares stream 0 to receive transform feedback output and returns the GL name to write to. The
// chosen slot becomes current, so the next draw reads the skinned vertices. Stride and vertex
// count must already be set by an upload.
uint32_t GLES3VBO::AcquireSkinningTarget()
{
    StreamBuffers& data = m_StreamData[0];
    const int32_t size = StreamBytes(0);
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    // Keeps a slot that is already a transform feedback buffer of sufficient size; otherwise it is
    // swapped for one from the pool. The reference parameter lets the swap update the stream's own
    // slot.
    auto ensureTarget = [&](DataBufferGLES30*& slot)
    {
        if (slot != nullptr && slot->GetKind() == kDataBufferTransformFeedback && slot->GetSize() >= size)
            return;
        pool.ReleaseDataBuffer(slot);
        slot = pool.AcquireDataBuffer(size, kDataBufferTransformFeedback);
        slot->EnsureStorage(size);
    };
    ensureTarget(data.buffers[data.current]);
    // Checked after the first ensureTarget, because the slot may have been empty or just replaced.
    // The next slot may be empty or of another kind, so it gets the same treatment.
    if (data.buffers[data.current]->IsInFlight())
    {
        data.current = (data.current + 1) % 3;
        ensureTarget(data.buffers[data.current]);
    }
    DataBufferGLES30* buffer = data.buffers[data.current];
    buffer->EnsureStorage(size);
    buffer->MarkUpdated();
    return buffer->GetBuffer();
}

// The stream index is not checked and must be below kMaxVertexStreams. The result is null for an
// unused stream.
DataBufferGLES30* GLES3VBO::GetStreamBuffer(uint32_t stream) const
{
    const StreamBuffers& data = m_StreamData[stream];
    return data.buffers[data.current];
}

// Each channel names its own GL buffer, since streams do not share one. Channels that are invalid
// or lack a buffer are skipped and keep the defaults of GLESVertexSource.
void GLES3VBO::MakeVertexSource(GLESVertexSource& source) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (!channel.IsValid() || channel.stream >= kMaxVertexStreams)
            continue;
        const StreamBuffers& stream = m_StreamData[channel.stream];
        const DataBufferGLES30* buffer = stream.buffers[stream.current];
        if (buffer == nullptr)
            continue;
        // The offset needs no stream offset added, because the buffer starts with the stream's
        // first byte.
        source.pointers[c] = channel.offset;
        source.strides[c] = stream.stride;
        source.formats[c] = channel.format;
        source.dimensions[c] = channel.dimension;
        source.buffers[c] = buffer->GetBuffer();
    }
}

// Has to follow the draw call. MapVertexStream, UploadIndexData and AcquireSkinningTarget ask
// IsInFlight before they write, and a draw left unrecorded could have its data overwritten.
void GLES3VBO::MarkDrawn()
{
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->RecordUse();
    for (StreamBuffers& stream : m_StreamData)
        if (stream.buffers[stream.current] != nullptr)
            stream.buffers[stream.current]->RecordUse();
}

// Draws from the uploaded index buffer at a byte offset. Quads go through the CPU index copy into
// a short-lived pooled buffer, leaving the uploaded indices unchanged. Without an index buffer
// nothing is drawn.
void GLES3VBO::DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                              uint32_t topology, uint32_t firstVertex, uint32_t vertexCount)
{
    if (m_IndexBuffer == nullptr)
        return;
    GLESVertexSource source;
    MakeVertexSource(source);
    if (topology != kPrimitiveQuads)
        DrawIndexedGLES(kGLESApi30, bindings, source, topology, m_IndexBuffer->GetBuffer(),
                        reinterpret_cast<const void*>(uintptr_t(firstIndexByte)), indexCount, vertexCount);
    else
    {
        // Quads are converted from the index copy: a range beyond it is refused, not read.
        if (uint64_t(firstIndexByte / 2) + indexCount > m_IndexCopy.size())
        {
            ErrorString("Index range is outside the vertex buffer's indices");
            return;
        }
        // 8 indices make 2 quads, 12 triangle indices and 24 bytes, which is the quads * 12 used
        // for the buffer below.
        const uint32_t quads = indexCount / 4;
        std::vector<uint16_t> triangles(size_t(quads) * 6);
        ConvertQuadsToTriangles(triangles.data(), triangles.size() * 2, m_IndexCopy.data() + firstIndexByte / 2, quads);
        BufferManagerGLES30& pool = GetBufferManagerGLES30();
        DataBufferGLES30* buffer = pool.AcquireDataBuffer(int32_t(quads * 12), kDataBufferDynamicIndex);
        buffer->Allocate(int32_t(quads * 12), triangles.data());
        DrawIndexedGLES(kGLESApi30, bindings, source, topology, buffer->GetBuffer(), nullptr, quads * 6, vertexCount);
        // The use is recorded before the buffer goes back, so the pool receives it already marked
        // as used by this draw.
        buffer->RecordUse();
        pool.ReleaseDataBuffer(buffer);
    }
    MarkDrawn();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Copies the caller's indices into a pooled buffer for this one draw, so the array is free again
// on return. It must hold indexCount entries.
void GLES3VBO::DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                               uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                               uint32_t drawVertexCount)
{
    GLESVertexSource source;
    MakeVertexSource(source);
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    const int32_t bytes = int32_t(indexCount * 2);
    DataBufferGLES30* buffer = pool.AcquireDataBuffer(bytes, kDataBufferDynamicIndex);
    buffer->Allocate(bytes, indices);
    DrawIndexedGLES(kGLESApi30, bindings, source, topology, buffer->GetBuffer(), nullptr, indexCount,
                    vertexRangeEnd - vertexRangeBegin);
    buffer->RecordUse();
    pool.ReleaseDataBuffer(buffer);
    MarkDrawn();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Replaces every buffer object after a context loss and refills it from the CPU side: indices from
// m_IndexCopy, vertices from each stream's copy. No caller data is needed.
void GLES3VBO::RecreateBuffers()
{
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    if (m_IndexBuffer != nullptr)
    {
        // The old names went with the lost context: forgotten, never deleted.
        m_IndexBuffer->ForgetBuffer();
        DeleteGLESObject(m_IndexBuffer);
        m_IndexBuffer = pool.AcquireDataBuffer(int32_t(m_IndexCopy.size() * 2),
                                               m_DynamicIndices ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
        m_IndexBuffer->Allocate(int32_t(m_IndexCopy.size() * 2), m_IndexCopy.data());
    }
    for (uint32_t s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamBuffers& stream = m_StreamData[s];
        for (DataBufferGLES30*& buffer : stream.buffers)
            if (buffer != nullptr)
            {
                buffer->ForgetBuffer();
                DeleteGLESObject(buffer);
                buffer = nullptr;
            }
        // One slot per stream is rebuilt; the other two stay empty until MapVertexStream or
        // AcquireSkinningTarget reaches them.
        stream.current = 0;
        const int32_t size = StreamBytes(s);
        if (size > 0 && stream.cpuCopy != nullptr)
        {
            stream.buffers[0] = pool.AcquireDataBuffer(size, StreamKind(s));
            stream.buffers[0]->Allocate(size, stream.cpuCopy);
        }
    }
}
