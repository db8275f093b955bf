// Chunks of per-frame geometry on OpenGL ES 2.0, and the device stream buffers built on them.
//
// Rules kept: a chunk released with more vertices or indices than it reserved is cut to the reservation; a quad
// chunk to the quads of the shared quad index buffer.
#include "Runtime/GLES/DynamicGLES2VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/VertexDrawGLES.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// Supplies memory for short-lived geometry and draws it, from client memory or from
// DynamicBufferRing buffers, as the graphics capabilities decide. A chunk goes through
// AcquireChunk, which reserves memory, ReleaseChunk, which uploads what was written and works out
// where each channel starts, and DrawChunk, which reads that record and can repeat until the next
// acquire. The device stream functions at the end borrow the same memory and rings, and remember
// the locked ring in a process-wide pointer between lock and unlock.
size_t AlignDown1024(size_t size) { return size & ~size_t(1023); }
// The ring locked by LockDeviceStreamBuffer until its unlock (process-wide, GL thread only).
DynamicBufferRing* gLockedDeviceRing = nullptr;

std::unique_ptr<DynamicBufferRing> MakeRing(GLenum target, size_t size, int count, bool mapMode)
{
    return std::make_unique<DynamicBufferRing>(target, size, count, mapMode);
}
} // namespace

DynamicGLES2VBO::DynamicGLES2VBO()
{
    // A non-null m_ClientVertices is what later tells the other methods that client memory is in
    // use. If indices may come from client memory too, no ring is made and ChooseRing returns
    // null.
    if (gGraphicsCaps.useClientArraysForDynamicData)
    {
        Grow(m_ClientVertexMemory, 8096);
        Grow(m_ClientIndexMemory, 4096);
        m_ClientVertices = m_ClientVertexMemory.data;
        if (gGraphicsCaps.drawIndicesFromClientMemory)
            return;
    }
    // Map mode has one small ring per target; the large ones stay null, so ChooseRing returns the
    // small ring for any size.
    if (gGraphicsCaps.gles2VertexBufferFlag)
    {
        m_SmallVertexRing = MakeRing(GL_ARRAY_BUFFER, 32768, 1, true);
        m_SmallIndexRing = MakeRing(GL_ELEMENT_ARRAY_BUFFER, 8096, 1, true);
        return;
    }
    m_SmallVertexRing = MakeRing(GL_ARRAY_BUFFER, 8096, 32, false);
    m_SmallIndexRing = MakeRing(GL_ELEMENT_ARRAY_BUFFER, 4096, 16, false);
    m_LargeVertexRing = MakeRing(GL_ARRAY_BUFFER, 32768, 32, false);
    m_LargeIndexRing = MakeRing(GL_ELEMENT_ARRAY_BUFFER, 16384, 32, false);
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    if (m_QuadIndexBuffer != 0)
    {
        UnregisterGpuMemory(m_QuadIndexBuffer);
        glDeleteBuffers(1, &m_QuadIndexBuffer);
    }
    VORNA_FREE(VORNA_MEMLABEL(GfxDevice), m_QuadIndices);
    VORNA_FREE(VORNA_MEMLABEL(GfxDevice), m_ClientVertexMemory.data);
    VORNA_FREE(VORNA_MEMLABEL(GfxDevice), m_ClientIndexMemory.data);
    // Members are destroyed after this body, so the shared pointer is cleared now; otherwise a
    // later UnlockDeviceStreamBuffer would reach a destroyed ring.
    if (gLockedDeviceRing == m_SmallVertexRing.get() || gLockedDeviceRing == m_LargeVertexRing.get() ||
        gLockedDeviceRing == m_SmallIndexRing.get() || gLockedDeviceRing == m_LargeIndexRing.get())
        gLockedDeviceRing = nullptr;
}

// Replaces the block without copying it, so pointers handed out earlier are invalid after growth.
// A request within the capacity returns the same block with its old bytes.
void* DynamicGLES2VBO::Grow(ClientMemory& memory, size_t size)
{
    if (memory.capacity < size)
    {
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), memory.data);
        memory.data = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(GfxDevice), size, 32));
        memory.capacity = size;
    }
    return memory.data;
}

void* DynamicGLES2VBO::GrowClientMemory(GLenum target, size_t size)
{
    // Without client arrays there is no such memory, and the caller gets null.
    if (m_ClientVertices == nullptr)
        return nullptr;
    void* data = Grow(target == GL_ELEMENT_ARRAY_BUFFER ? m_ClientIndexMemory : m_ClientVertexMemory, size);
    // Growth may have moved the vertex block, and ReleaseChunk derives client channel addresses
    // from this pointer.
    m_ClientVertices = m_ClientVertexMemory.data;
    return data;
}

// Picks by the storage size of the buffer each ring would write next, so the choice can change as
// buffers grow. If one ring is missing the other serves every size; if both are, the result is
// null.
DynamicBufferRing* DynamicGLES2VBO::ChooseRing(GLenum target, size_t size)
{
    const bool indices = target == GL_ELEMENT_ARRAY_BUFFER;
    DynamicBufferRing* small = indices ? m_SmallIndexRing.get() : m_SmallVertexRing.get();
    DynamicBufferRing* large = indices ? m_LargeIndexRing.get() : m_LargeVertexRing.get();
    if (small == nullptr)
        return large;
    if (large == nullptr)
        return small;
    // The small ring takes requests up to twice its next buffer, while that doubled size stays
    // under half the large one. For fresh vertex rings, 2 * 8096 = 16192 is below 32768 / 2 =
    // 16384, so 16192 bytes go small and 17408 go large. For fresh index rings, 2 * 4096 = 8192
    // equals 16384 / 2, so the large ring is taken.
    const size_t smallNext = small->GetNextBufferSize();
    if (2 * smallNext < size || 2 * smallNext >= large->GetNextBufferSize() / 2)
        return large;
    return small;
}

// outVertices must be valid, while outIndices may be null. False means a ring gave no memory. The
// index pointer stays null when the mode has no indices or maxIndices is 0.
bool DynamicGLES2VBO::AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                                   void** outVertices, uint16_t** outIndices)
{
    m_ChunkPending = true;
    m_LastChunkChannelMask = channelMask;
    m_RenderMode = m_LastRenderMode = renderMode;
    m_LastChunkStride = uint32_t(VertexChannelMaskStride(channelMask));
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    if (outIndices != nullptr)
        *outIndices = nullptr;
    m_ReservedIndexBytes = 0;
    m_CurrentIndexRing = nullptr;

    // Adding 1023 before rounding down rounds up to whole kilobytes: 100 vertices of 24 bytes need
    // 2400, and 3423 rounds down to 3072. A request for 0 vertices reserves room for 8.
    const size_t vertexBytes = AlignDown1024(size_t(m_LastChunkStride) * (maxVertices != 0 ? maxVertices : 8) + 1023);
    m_ReservedVertexBytes = vertexBytes;
    if (m_ClientVertices != nullptr)
    {
        *outVertices = GrowClientMemory(GL_ARRAY_BUFFER, vertexBytes);
        m_CurrentVertexRing = nullptr;
    }
    else
    {
        m_CurrentVertexRing = ChooseRing(GL_ARRAY_BUFFER, vertexBytes);
        *outVertices = m_CurrentVertexRing != nullptr ? m_CurrentVertexRing->Lock(vertexBytes) : nullptr;
        if (*outVertices == nullptr)
            return false;
    }

    if (maxIndices > 0 && ChunkModeHasIndicesGLES(renderMode))
    {
        // Indices are 16 bits wide: 600 of them take 1200 bytes and reserve 2048.
        const size_t indexBytes = AlignDown1024(size_t(maxIndices) * 2 + 1023);
        m_ReservedIndexBytes = indexBytes;
        void* indices = nullptr;
        if (m_ClientVertices != nullptr)
            indices = GrowClientMemory(GL_ELEMENT_ARRAY_BUFFER, indexBytes);
        else
        {
            m_CurrentIndexRing = ChooseRing(GL_ELEMENT_ARRAY_BUFFER, indexBytes);
            indices = m_CurrentIndexRing != nullptr ? m_CurrentIndexRing->Lock(indexBytes) : nullptr;
            if (indices == nullptr)
                return false;
        }
        if (outIndices != nullptr)
            *outIndices = static_cast<uint16_t*>(indices);
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_ChunkPending = false;
    // Counts past what the chunk reserved are cut to it, so nothing beyond the memory is uploaded or drawn.
    const uint32_t stride = std::max<uint32_t>(m_LastChunkStride, 1);
    // The limit is the rounded reservation, not the count asked for: 3072 bytes at stride 24 admit
    // 128 vertices even if 100 were requested. With no index memory reserved, the index count
    // becomes 0.
    actualVertices = std::min<uint32_t>(actualVertices, uint32_t(m_ReservedVertexBytes / stride));
    actualIndices = std::min<uint32_t>(actualIndices, uint32_t(m_ReservedIndexBytes / 2));
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    // Runs even for an empty chunk, since a mapped buffer must be unmapped before GL can use it
    // again.
    if (m_CurrentVertexRing != nullptr)
        m_CurrentVertexRing->Unlock(size_t(actualVertices) * m_LastChunkStride);
    if (m_CurrentIndexRing != nullptr)
        m_CurrentIndexRing->Unlock(size_t(actualIndices) * 2);

    const bool drawable = actualVertices > 0 && (!ChunkModeHasIndicesGLES(m_RenderMode) || actualIndices > 0);
    if (!drawable)
    {
        // An empty mask is how DrawChunk learns that there is nothing to draw.
        m_LastChunkChannelMask = 0;
        return;
    }
    // Channel positions are offsets from 0 inside a ring buffer, but real addresses in client
    // memory.
    uintptr_t at = m_CurrentVertexRing != nullptr ? 0 : reinterpret_cast<uintptr_t>(m_ClientVertices);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        m_ChannelPointers[c] = 0;
        if (m_LastChunkChannelMask & (1u << c))
        {
            // Present channels are packed in ascending channel order, and the writer must use the
            // same layout. If the first two present take 12 and 4 bytes, they start at 0 and 12
            // and the third at 16.
            m_ChannelPointers[c] = at;
            at += uintptr_t(VertexChannelByteSize(c));
        }
    }
}

void DynamicGLES2VBO::BuildQuadIndexBuffer()
{
    // The CPU copy is filled once and kept, so a rebuild after a lost context only uploads it
    // again.
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = static_cast<uint16_t*>(
            VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(GfxDevice), size_t(kDynamicGLES2MaxQuads) * 6 * 2, 32));
        FillQuadIndicesGLES(m_QuadIndices, kDynamicGLES2MaxQuads);
    }
    const size_t bytes = size_t(kDynamicGLES2MaxQuads) * 6 * 2;
    glGenBuffers(1, &m_QuadIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), m_QuadIndices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    RegisterGpuMemory(m_QuadIndexBuffer, bytes, this);
}

void DynamicGLES2VBO::DrawChunk(const VertexChannelBindings& bindings)
{
    const uint32_t mask = m_LastChunkChannelMask;
    // Covers chunks ReleaseChunk found empty, and render modes beyond the last known one.
    if (mask == 0 || m_RenderMode > kDrawIndexedQuadsAsTriangles)
        return;
    const uint32_t vertices = m_LastChunkVertices;
    const uint32_t indices = m_LastChunkIndices;
    // With buffer 0 bound, GL reads the channel pointers as client addresses; with a ring buffer
    // bound, as offsets into it. The binding must therefore match how ReleaseChunk computed them.
    glBindBuffer(GL_ARRAY_BUFFER, m_CurrentVertexRing != nullptr ? m_CurrentVertexRing->GetDrawBuffer() : 0);

    GLESVertexSource source;
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (mask & (1u << c))
        {
            source.pointers[c] = m_ChannelPointers[c];
            source.strides[c] = m_LastChunkStride;
            source.formats[c] = uint8_t(VertexChannelFormat(c));
            source.dimensions[c] = uint8_t(VertexChannelDimension(c));
        }

    const uint32_t topology = GetChunkTopologyGLES(m_RenderMode);
    if (m_RenderMode == kDrawTriangleStrip)
    {
        DrawArraysGLES(kGLESApi20, bindings, source, topology, vertices);
    }
    else if (m_RenderMode == kDrawQuads)
    {
        if (m_QuadIndexBuffer == 0)
            BuildQuadIndexBuffer();
        // Only whole quads are drawn: 10 vertices give 2 quads and 12 indices, and the last 2
        // vertices are left out. The cap keeps the draw inside the shared index buffer.
        const uint32_t quads = std::min<uint32_t>(vertices / 4, kDynamicGLES2MaxQuads);
        DrawIndexedGLES(kGLESApi20, bindings, source, topology, m_QuadIndexBuffer, nullptr, quads * 6, vertices);
    }
    else if (m_CurrentIndexRing != nullptr)
        DrawIndexedGLES(kGLESApi20, bindings, source, topology, m_CurrentIndexRing->GetDrawBuffer(), nullptr, indices,
                        vertices);
    else
        DrawIndexedGLES(kGLESApi20, bindings, source, topology, 0, m_ClientIndexMemory.data, indices, vertices);
    // Left bound, these buffers would turn the client pointers of a later draw into offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// For use after a context loss: names are forgotten, not deleted, as they mean nothing in the new
// context. Client memory is untouched.
void DynamicGLES2VBO::RecreateBuffers()
{
    // The old quad buffer went with the lost context; rebuilt on its next use.
    if (m_QuadIndexBuffer != 0)
        UnregisterGpuMemory(m_QuadIndexBuffer);
    m_QuadIndexBuffer = 0;
    for (DynamicBufferRing* ring :
         {m_SmallVertexRing.get(), m_LargeVertexRing.get(), m_SmallIndexRing.get(), m_LargeIndexRing.get()})
        if (ring != nullptr)
            ring->Recreate();
}

namespace
{
DynamicGLES2VBO* DeviceDynamicBuffer()
{
    if (!IsGfxDevice())
        return nullptr;
    // The real device may be another kind (a recording device): then there is no 2.0 dynamic buffer.
    return dynamic_cast<DynamicGLES2VBO*>(&GetRealGfxDevice().GetDynamicVBO());
}
} // namespace

// Only one ring is remembered, so each lock must be unlocked before the next, even for another
// target. Null means there is no 2.0 dynamic buffer or no memory to give.
void* LockDeviceStreamBuffer(GLenum target, size_t size, bool forceRing)
{
    DynamicGLES2VBO* dynamic = DeviceDynamicBuffer();
    if (dynamic == nullptr)
        return nullptr;
    if (gGraphicsCaps.useClientArraysForDynamicData && !forceRing)
        return dynamic->GrowClientMemory(target, size);
    DynamicBufferRing* ring = dynamic->ChooseRing(target, size);
    // A target without rings of its own takes the ring locked last.
    if (ring == nullptr)
        ring = gLockedDeviceRing;
    gLockedDeviceRing = ring;
    return ring != nullptr ? ring->Lock(size) : nullptr;
}

GLuint UnlockDeviceStreamBuffer(size_t size, bool forceRing)
{
    // Client memory needs no upload; 0 tells the caller to draw from the pointer that the lock
    // returned. forceRing must match the value given to the lock, or the ring stays locked.
    if (gGraphicsCaps.useClientArraysForDynamicData && !forceRing)
        return 0;
    DynamicBufferRing* ring = gLockedDeviceRing;
    // Cleared before use, so a second unlock without a lock returns 0.
    gLockedDeviceRing = nullptr;
    if (ring == nullptr)
        return 0;
    ring->Unlock(size);
    return ring->GetDrawBuffer();
}
