// Upload, mapping and drawing of the OpenGL ES 2.0 vertex buffer.
//
// Rules kept: the buffer remembers its GL storage, so one that grew past the client-memory limit specifies storage
// instead of sub-loading into none; unmapping unmaps the GL buffer only when the stream was mapped there; quads and
// index ranges beyond the buffer's indices are refused ("Index range is outside the vertex buffer's indices");
// without a 2.0 dynamic buffer on the real device quads convert in a temporary block.
#include "Runtime/GLES/GLES2VBO.h"

#include <GLES2/gl2ext.h>

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/DynamicGLES2VBO.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/GLES/VertexDrawGLES.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// Both limits are inclusive: 1024 bytes of dynamic vertices can stay in client memory, 1025 go to
// a GL buffer. The index limit counts indices, not bytes.
const uint32_t kClientVertexBytesLimit = 1024;
const int32_t kClientIndexCountLimit = 512;

bool ClientMemoryAllowed()
{
    return GetGfxThreadingMode() != kGfxThreadingClient && gGraphicsCaps.useClientArraysForDynamicData;
}

// Takes a byte offset but counts in 16-bit indices: offset 6 with 6 indices needs 3 + 6 = 9
// available. The 64-bit sum cannot wrap for huge arguments, and a negative count is treated as
// none.
bool IndexRangeInside(uint32_t firstIndexByte, uint32_t indexCount, int32_t available)
{
    return uint64_t(firstIndexByte / 2) + indexCount <= uint64_t(available > 0 ? available : 0);
}
} // namespace

GLES2VBO::GLES2VBO() = default;

GLES2VBO::~GLES2VBO() { GLES2VBO::ReleaseBuffers(); }

void GLES2VBO::ReleaseBuffers()
{
    for (GLuint& name : m_VertexBuffers)
        if (name != 0)
        {
            // Names can exist without storage, when the data has lived in client memory since they
            // were generated. Such names were not registered, so the storage size decides whether
            // to unregister.
            if (m_VertexBufferStorage != 0)
                UnregisterGpuMemory(name);
            glDeleteBuffers(1, &name);
            name = 0;
        }
    m_VertexBufferStorage = 0;
    DeleteIndexBuffer();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void GLES2VBO::DeleteIndexBuffer()
{
    if (m_IndexBuffer == 0)
        return;
    UnregisterGpuMemory(m_IndexBuffer);
    glDeleteBuffers(1, &m_IndexBuffer);
    m_IndexBuffer = 0;
    m_IndexBufferSize = 0;
}

// Copies the data, settles how many GL buffers exist (three if a stream is dynamic, otherwise
// one), then chooses between GL storage and client memory. The names are generated even when
// client memory is chosen, so a later upload can find a name that has no storage yet.
void GLES2VBO::UploadVertexData(const VertexUploadData& data)
{
    // Taken before CopyVertexData replaces m_DataSize, to see whether the data grew.
    const int32_t oldSize = m_DataSize;
    CopyVertexData(data);
    std::memcpy(m_Streams, m_CopyStreams, sizeof(m_Streams));

    const bool dynamic = HasStreamWithMode(*this, kStreamModeDynamic);
    bool respecify = m_DataSize > oldSize;
    if (m_VertexBuffers[0] == 0)
    {
        glGenBuffers(dynamic ? 3 : 1, m_VertexBuffers);
        respecify = true;
    }
    else if (m_VertexBuffers[1] == 0 && dynamic)
    {
        // The first buffer already exists, so just the other two are generated. They have no
        // storage, which forces a full specification.
        glGenBuffers(2, m_VertexBuffers + 1);
        respecify = true;
    }
    else if (m_VertexBuffers[1] != 0 && !dynamic)
    {
        for (int i = 1; i < 3; ++i)
        {
            if (m_VertexBufferStorage != 0)
                UnregisterGpuMemory(m_VertexBuffers[i]);
            glDeleteBuffers(1, &m_VertexBuffers[i]);
            m_VertexBuffers[i] = 0;
        }
    }
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;

    // Client memory needs all four conditions: a dynamic stream, permission from the threading
    // mode and capabilities, the flag being off, and data within the limit. Returning here keeps
    // the CPU copy, which draws then read directly.
    m_UsesVertexBuffer = !(dynamic && ClientMemoryAllowed() && !gGraphicsCaps.gles2DynamicBufferFlag &&
                           uint32_t(m_DataSize) <= kClientVertexBytesLimit);
    if (!m_UsesVertexBuffer)
        return;
    // Storage made while the data lived in client memory, or smaller than the data now, is specified anew.
    FillVertexBuffers(respecify || m_VertexBufferStorage < m_DataSize);
    // Static data without a persistent stream lives on in GL alone. From here m_Data is null,
    // which UnmapVertexStream and RecreateBuffers test.
    if (!HasStreamWithMode(*this, kStreamModeWritePersist) && !HasStreamWithMode(*this, kStreamModeDynamic))
        ReleaseCPUCopy();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Each buffer has just received the same data, so the rotation can restart at the first.
    m_CurrentVertexBuffer = 0;
}

// Writes the whole CPU copy into each buffer in use, so m_Data must still be present. Without
// respecify the existing storage must hold at least m_DataSize bytes, or glBufferSubData fails and
// leaves the old contents.
void GLES2VBO::FillVertexBuffers(bool respecify)
{
    const int count = VertexBufferCount();
    for (int i = 0; i < count; ++i)
    {
        glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
        if (respecify)
        {
            glBufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data, m_VertexUsage);
            // The old record is removed before the new size is registered; a buffer without
            // storage has no record to remove.
            if (m_VertexBufferStorage != 0)
                UnregisterGpuMemory(m_VertexBuffers[i]);
            RegisterGpuMemory(m_VertexBuffers[i], size_t(m_DataSize), this);
        }
        else if (gGraphicsCaps.preferMappedBufferUpdates)
            glBufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data, m_VertexUsage);
        else
            glBufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_Data);
    }
    // Set after the loop, because each pass still needs the old value to know whether its buffer
    // was registered.
    if (respecify)
        m_VertexBufferStorage = m_DataSize;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Keeps the caller's pointer, so the array must outlive this buffer's draws and any rebuild. Null
// indices count as zero. When small dynamic indices stay in client memory, an existing GL buffer
// is deleted, since m_IndexBuffer being 0 is what tells the draws to read the array.
void GLES2VBO::UploadIndexData(const IndexUploadData& data)
{
    m_IndexSource = data.indices;
    m_IndexCount = data.indices != nullptr ? data.count : 0;
    m_IndexUsage = m_DynamicIndices ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_UsesIndexBuffer = !(m_DynamicIndices && ClientMemoryAllowed() && data.count <= kClientIndexCountLimit);
    if (m_UsesIndexBuffer)
        BuildIndexBuffer();
    else
        DeleteIndexBuffer();
}

void GLES2VBO::BuildIndexBuffer()
{
    // An existing name is reused with new storage, so its old memory record goes first.
    if (m_IndexBuffer == 0)
        glGenBuffers(1, &m_IndexBuffer);
    else
        UnregisterGpuMemory(m_IndexBuffer);
    const int32_t bytes = m_IndexSource != nullptr ? m_IndexCount * 2 : 0;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_IndexSource, m_IndexUsage);
    RegisterGpuMemory(m_IndexBuffer, size_t(bytes), this);
    m_IndexBufferSize = bytes;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Hands out GL memory when the stream can be mapped there, otherwise the CPU copy through the base
// class. Which of the two happened is not passed to UnmapVertexStream directly: it shows in
// whether m_Data is still set.
bool GLES2VBO::MapVertexStream(MappedVertexStream& out, uint32_t stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    // Dynamic data moves on to the next of three buffers, 0, 1, 2, then 0 again, so writing avoids
    // the buffer the latest draws read. The step is taken before the choice of path, because a
    // CPU-side map is also uploaded into the new current buffer.
    m_CurrentVertexBuffer = m_VertexBuffers[1] != 0 ? (m_CurrentVertexBuffer + 1) % 3 : 0;
    const StreamInfo& info = m_CopyStreams[stream];
    const uint32_t length = info.stride * uint32_t(m_VertexCount);
    // A single stream with stride 24 and 100 vertices covers 2400 bytes; if that equals
    // m_DataSize, the whole buffer may be invalidated. With several interleaved streams in one
    // buffer, invalidating it all would discard the others.
    const bool wholeStream = info.offset == 0 && int64_t(length) == m_DataSize;
    const bool rangeMap = gGraphicsCaps.hasMapBufferRange && gGL->mapBufferRange != nullptr;
    const bool wholeMap = wholeStream && gGraphicsCaps.hasMapBuffer && gGL->mapBufferOES != nullptr;
    if (!m_UsesVertexBuffer || m_StreamModes[stream] == kStreamModeNoAccess || !(rangeMap || wholeMap))
        return BufferedVBO::MapVertexStream(out, stream);

    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    uint8_t* mapped = nullptr;
    if (rangeMap)
        mapped = static_cast<uint8_t*>(gGL->mapBufferRange(
            GL_ARRAY_BUFFER, info.offset, length,
            GL_MAP_WRITE_BIT | (wholeStream ? GL_MAP_INVALIDATE_BUFFER_BIT : GL_MAP_INVALIDATE_RANGE_BIT)));
    else
    {
        mapped = static_cast<uint8_t*>(gGL->mapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES));
        if (mapped != nullptr)
            mapped += info.offset;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (mapped == nullptr)
        return false;
    out.buffer = mapped;
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = uint32_t(m_VertexCount);
    // Dropped after a successful map, because the GL buffer is about to hold newer data. A failed
    // map returns earlier and leaves the copy intact.
    ReleaseCPUCopy();
    m_StreamMapped[stream] = true;
    m_MappedWholeBuffer = !rangeMap;
    return true;
}

// Finishes either kind of map on the buffer that MapVertexStream made current, so no other map may
// come between the two calls. In client memory there is nothing to upload and clearing the flag is
// enough.
void GLES2VBO::UnmapVertexStream(uint32_t stream)
{
    if (stream < kMaxVertexStreams)
        m_StreamMapped[stream] = false;
    if (!m_UsesVertexBuffer)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentVertexBuffer]);
    // A null m_Data means the stream was mapped in GL. Otherwise the writes went to the CPU copy,
    // and the whole copy is uploaded, not just the one stream.
    if ((gGraphicsCaps.hasMapBufferRange || m_MappedWholeBuffer) && gGL->unmapBuffer != nullptr && m_Data == nullptr)
        gGL->unmapBuffer(GL_ARRAY_BUFFER);
    else if (m_Data != nullptr)
    {
        if (gGraphicsCaps.preferMappedBufferUpdates)
            glBufferData(GL_ARRAY_BUFFER, m_DataSize, m_Data, m_VertexUsage);
        else
            glBufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_Data);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeBuffer = false;
}

bool GLES2VBO::VertexBufferLost() const { return m_UsesVertexBuffer && m_VertexBuffers[m_CurrentVertexBuffer] == 0; }

bool GLES2VBO::IndexBufferLost() const { return m_UsesIndexBuffer && m_IndexBuffer == 0; }

// The pointers mean different things by mode: byte offsets into the bound buffer, or real
// addresses in the CPU copy. The binding made by BindVertexBufferForDraw must therefore match. A
// channel without a valid stream gets dimension 0.
void GLES2VBO::MakeVertexSource(GLESVertexSource& source) const
{
    if (m_UsesVertexBuffer)
        GetAllChannelOffsets(source.pointers, source.strides);
    else
        GetAllChannelData(reinterpret_cast<void**>(source.pointers), source.strides);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        source.formats[c] = m_Channels[c].format;
        source.dimensions[c] = m_Channels[c].stream < kMaxVertexStreams ? m_Channels[c].dimension : 0;
    }
}

void GLES2VBO::BindVertexBufferForDraw() const
{
    glBindBuffer(GL_ARRAY_BUFFER, m_UsesVertexBuffer ? m_VertexBuffers[m_CurrentVertexBuffer] : 0);
}

// Draws part of the uploaded indices. Other topologies use the GL index buffer or the caller's
// array directly; quads are first rewritten as triangles, which needs the caller's array even when
// a GL index buffer exists.
void GLES2VBO::DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                              uint32_t topology, uint32_t firstVertex, uint32_t vertexCount)
{
    // Client-memory indices are read by the driver from the caller's array: a range beyond it is refused.
    if (m_IndexBuffer == 0 && !IndexRangeInside(firstIndexByte, indexCount, m_IndexCount))
    {
        ErrorString("Index range is outside the vertex buffer's indices");
        return;
    }
    GLESVertexSource source;
    MakeVertexSource(source);
    BindVertexBufferForDraw();
    if (topology != kPrimitiveQuads)
    {
        // With an index buffer bound GL takes this argument as a byte offset, without one as an
        // address.
        const void* indices = m_IndexBuffer != 0 ? reinterpret_cast<const void*>(uintptr_t(firstIndexByte))
                                                 : reinterpret_cast<const uint8_t*>(m_IndexSource) + firstIndexByte;
        DrawIndexedGLES(kGLESApi20, bindings, source, topology, m_IndexBuffer, indices, indexCount, vertexCount);
    }
    else
    {
        if (m_IndexSource == nullptr || !IndexRangeInside(firstIndexByte, indexCount, m_IndexCount))
        {
            ErrorString("Index range is outside the vertex buffer's indices");
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            return;
        }
        // Each quad becomes two triangles, 6 indices of 2 bytes: 8 indices give 2 quads and 24
        // bytes. Indices left over after the last full quad are dropped.
        const uint32_t quads = indexCount / 4;
        const size_t bytes = size_t(quads) * 12;
        const uint16_t* quadSource =
            reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(m_IndexSource) + firstIndexByte);
        // Through the device's stream buffer; in client-memory mode, or without a 2.0 dynamic buffer on the
        // real device, through a temporary block.
        uint16_t* locked = m_IndexBuffer != 0
                               ? static_cast<uint16_t*>(LockDeviceStreamBuffer(GL_ELEMENT_ARRAY_BUFFER, bytes, false))
                               : nullptr;
        if (locked != nullptr)
        {
            ConvertQuadsToTriangles(locked, bytes, quadSource, quads);
            const GLuint buffer = UnlockDeviceStreamBuffer(bytes, false);
            // Bound again after the stream buffer calls, so the draw does not depend on what they
            // left bound.
            BindVertexBufferForDraw();
            DrawIndexedGLES(kGLESApi20, bindings, source, topology, buffer, buffer != 0 ? nullptr : locked, quads * 6,
                            vertexCount);
        }
        else
        {
            // Freed right after the draw, which is possible because GL reads client-memory indices
            // before the draw call returns. At least 16 bytes are requested, so a range of no
            // quads still gets a valid block.
            uint16_t* temporary =
                static_cast<uint16_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(GfxDevice), bytes > 0 ? bytes : 16, 16));
            ConvertQuadsToTriangles(temporary, bytes, quadSource, quads);
            BindVertexBufferForDraw();
            DrawIndexedGLES(kGLESApi20, bindings, source, topology, 0, temporary, quads * 6, vertexCount);
            VORNA_FREE(VORNA_MEMLABEL(GfxDevice), temporary);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Draws with indices supplied for this call, leaving the uploaded ones alone. The array must hold
// indexCount entries; no range is checked here.
void GLES2VBO::DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                               uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                               uint32_t drawVertexCount)
{
    GLESVertexSource source;
    MakeVertexSource(source);
    if (!gGraphicsCaps.drawIndicesFromClientMemory)
    {
        const size_t bytes = size_t(indexCount) * 2;
        void* locked = LockDeviceStreamBuffer(GL_ELEMENT_ARRAY_BUFFER, bytes, true);
        if (locked == nullptr)
        {
            // No 2.0 dynamic buffer on the real device: drawn from the caller's memory.
            BindVertexBufferForDraw();
            DrawIndexedGLES(kGLESApi20, bindings, source, topology, 0, indices, indexCount, drawVertexCount);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            return;
        }
        std::memcpy(locked, indices, bytes);
        const GLuint buffer = UnlockDeviceStreamBuffer(bytes, true);
        BindVertexBufferForDraw();
        // If unlocking yields a buffer name, the indices start at offset 0 in it; with name 0 they
        // are read from the locked memory itself.
        DrawIndexedGLES(kGLESApi20, bindings, source, topology, buffer, buffer != 0 ? nullptr : locked, indexCount,
                        drawVertexCount);
    }
    else
    {
        BindVertexBufferForDraw();
        DrawIndexedGLES(kGLESApi20, bindings, source, topology, 0, indices, indexCount, drawVertexCount);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Drops the names without glDeleteBuffers: after a lost context the same numbers may belong to
// other objects in the new one. The memory records are still removed.
void GLES2VBO::ForgetBuffers()
{
    for (GLuint& name : m_VertexBuffers)
    {
        if (name != 0 && m_VertexBufferStorage != 0)
            UnregisterGpuMemory(name);
        name = 0;
    }
    m_VertexBufferStorage = 0;
    if (m_IndexBuffer != 0)
        UnregisterGpuMemory(m_IndexBuffer);
    m_IndexBuffer = 0;
    // Data in client memory is dropped as well, and switching the flag makes VertexBufferLost
    // report true until vertices are uploaded again.
    if (!m_UsesVertexBuffer)
    {
        ReleaseCPUCopy();
        m_UsesVertexBuffer = true;
    }
    m_UsesIndexBuffer = true;
}

// Rebuilds from what the CPU side still has. Vertices return if their copy was kept; otherwise the
// names stay 0 and VertexBufferLost reports it.
void GLES2VBO::RecreateBuffers()
{
    const bool dynamic = HasStreamWithMode(*this, kStreamModeDynamic);
    ForgetBuffers();
    if (m_DataSize > 0 && m_Data != nullptr)
    {
        glGenBuffers(dynamic ? 3 : 1, m_VertexBuffers);
        FillVertexBuffers(true);
    }
    // Reads the caller's array again, so it must still be alive. Indices that were in client
    // memory now get a GL buffer too.
    if (m_IndexBufferSize > 0 || (m_IndexSource != nullptr && m_IndexCount > 0))
        BuildIndexBuffer();
}
