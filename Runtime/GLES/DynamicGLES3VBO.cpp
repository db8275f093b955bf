// Chunks of per-frame geometry on OpenGL ES 3.0 over the buffer pool.
//
// Rules kept: a chunk released with more vertices or indices than it reserved is cut to the reservation; a quad
// chunk to the 16384 quads 16-bit indices can address.
#include "Runtime/GLES/DynamicGLES3VBO.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/BufferManagerGLES30.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/GLES/VertexDrawGLES.h"

namespace
{
// Size from which a chunk moves to pooled memory. AcquireChunk compares it with the size rounded
// up to 64 bytes, ReleaseChunk with the unrounded one.
const int32_t kPooledChunkBytes = 1024;
// With explicit flushing GL takes over only the ranges that were flushed, so the flush has to come
// before the unmap. Invalidation drops the old contents: mapped memory starts undefined, and the
// caller must write whatever it draws.
const GLbitfield kChunkMapAccess =
    GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT;

// Rounds up to a multiple of 64: 100 gives 128, 64 stays 64 and 0 stays 0. The sum is 64-bit, but
// the result has to fit an int32_t.
int32_t AlignUp64(int64_t size) { return int32_t((size + 63) & ~int64_t(63)); }

// A pooled buffer of the kind mapped for writing; null (and nothing held) when the map fails.
DataBufferGLES30* AcquireMapped(int32_t size, int32_t kind, void** out)
{
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    DataBufferGLES30* buffer = pool.AcquireDataBuffer(size, kind);
    *out = buffer->Map(0, size, kChunkMapAccess);
    if (*out == nullptr)
    {
        pool.ReleaseDataBuffer(buffer);
        return nullptr;
    }
    return buffer;
}
} // namespace

DynamicGLES3VBO::DynamicGLES3VBO() = default;

// The quad index buffer is handed back separately because ReleaseChunkBuffers leaves it alone: it
// outlives single chunks and serves later quad draws.
DynamicGLES3VBO::~DynamicGLES3VBO()
{
    ReleaseChunkBuffers();
    GetBufferManagerGLES30().ReleaseDataBuffer(m_QuadIndexBuffer);
}

// A mapped flag is set only after its map succeeded, so a set flag implies a non-null buffer.
// Unmapping comes first, while the buffer is still held here. The pointers end up null and the
// flags false, so a second call finds nothing to unmap.
void DynamicGLES3VBO::ReleaseChunkBuffers()
{
    BufferManagerGLES30& pool = GetBufferManagerGLES30();
    if (m_VertexMapped)
        m_VertexBuffer->Unmap();
    if (m_IndexMapped)
        m_IndexBuffer->Unmap();
    m_VertexMapped = m_IndexMapped = false;
    pool.ReleaseDataBuffer(m_VertexBuffer);
    pool.ReleaseDataBuffer(m_IndexBuffer);
    m_VertexBuffer = m_IndexBuffer = nullptr;
}

// The previous chunk's memory is held until this call, so a released chunk can be drawn more than
// once. If the index map fails, the vertex buffer mapped before it stays held until the next
// acquire or the destructor gives it back.
bool DynamicGLES3VBO::AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                                   void** outVertices, uint16_t** outIndices)
{
    ReleaseChunkBuffers();
    // Clearing keeps the vectors' capacity for the next chunk, and the later resize fills them
    // with zeros, unlike mapped memory. An empty index vector also tells DrawChunk that there are
    // no client indices.
    m_ClientVertices.clear();
    m_ClientIndices.clear();
    m_ChunkPending = true;
    m_ChannelMask = m_LastChunkChannelMask = channelMask;
    m_RenderMode = m_LastRenderMode = renderMode;
    m_Stride = VertexChannelMaskStride(channelMask);
    m_LastChunkStride = uint32_t(m_Stride);
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    // Zero counts make DrawChunk return early until ReleaseChunk sets real ones, also after a
    // failed acquire.
    m_VertexCount = m_IndexCount = 0;
    if (outIndices != nullptr)
        *outIndices = nullptr;

    // A request for zero vertices still reserves room for 8.
    const uint32_t vertices = maxVertices != 0 ? maxVertices : 8;
    const uint32_t indices = ChunkModeHasIndicesGLES(renderMode) ? maxIndices : 0;
    // 10 vertices of 12 bytes reserve 128 bytes, not 120. Since the reservation is itself a
    // multiple of 64, ReleaseChunk can round the used size up again and still stay inside it.
    const int32_t vertexBytes = AlignUp64(int64_t(vertices) * m_Stride);
    const int32_t indexBytes = AlignUp64(int64_t(indices) * 2);
    m_ReservedVertexBytes = vertexBytes;
    m_ReservedIndexBytes = indexBytes;

    const bool pooled = gGraphicsCaps.useMappedTransformFeedbackBuffers && !gGraphicsCaps.noPooledDynamicBuffers;
    // The preference only lifts the size limit; where pooling is ruled out it changes nothing.
    const bool prefer = gGraphicsCaps.preferMappedBufferUpdates;
    void* vertexMemory = nullptr;
    if (pooled && (vertexBytes >= kPooledChunkBytes || prefer))
    {
        m_VertexBuffer = AcquireMapped(vertexBytes, kDataBufferDynamicVertex, &vertexMemory);
        if (m_VertexBuffer == nullptr)
            return false;
        m_VertexMapped = true;
    }
    else
    {
        m_ClientVertices.resize(size_t(vertexBytes));
        vertexMemory = m_ClientVertices.data();
    }
    *outVertices = vertexMemory;

    if (indexBytes > 0)
    {
        void* indexMemory = nullptr;
        if (pooled && (indexBytes >= kPooledChunkBytes || prefer))
        {
            m_IndexBuffer = AcquireMapped(indexBytes, kDataBufferDynamicIndex, &indexMemory);
            if (m_IndexBuffer == nullptr)
                return false;
            m_IndexMapped = true;
        }
        else
        {
            m_ClientIndices.resize(size_t(indexBytes / 2));
            indexMemory = m_ClientIndices.data();
        }
        if (outIndices != nullptr)
            *outIndices = static_cast<uint16_t*>(indexMemory);
    }
    return true;
}

// The limit comes from the rounded reservation, so it can lie above the maximum asked for: 5
// vertices of 4 bytes reserve 64 bytes and admit 16. A zero stride is divided as one. A mode
// without indices reserved no index bytes, so its index count becomes 0.
void DynamicGLES3VBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_ChunkPending = false;
    // Counts past what the chunk reserved are cut to it, so nothing beyond the memory is uploaded or drawn.
    actualVertices = std::min<uint32_t>(actualVertices, uint32_t(m_ReservedVertexBytes / std::max(m_Stride, 1)));
    actualIndices = std::min<uint32_t>(actualIndices, uint32_t(m_ReservedIndexBytes / 2));
    BufferManagerGLES30& pool = GetBufferManagerGLES30();

    const int32_t vertexBytes = AlignUp64(int64_t(actualVertices) * m_Stride);
    if (m_VertexMapped)
    {
        m_VertexBuffer->FlushMappedRange(0, vertexBytes);
        m_VertexBuffer->Unmap();
        m_VertexMapped = false;
    }
    else if (int64_t(actualVertices) * m_Stride >= kPooledChunkBytes)
    {
        // After a successful acquire this branch is reached only where the capabilities ruled
        // mapping out: with mapping allowed, an unmapped chunk reserved at most 960 bytes. The
        // rounded copy size stays within the vector, which has the rounded reservation's length.
        m_VertexBuffer = pool.AcquireDataBuffer(vertexBytes, kDataBufferDynamicVertex);
        m_VertexBuffer->EnsureStorage(vertexBytes);
        m_VertexBuffer->Upload(0, vertexBytes, m_ClientVertices.data());
    }

    const int32_t indexBytes = AlignUp64(int64_t(actualIndices) * 2);
    if (m_IndexMapped)
    {
        m_IndexBuffer->FlushMappedRange(0, indexBytes);
        m_IndexBuffer->Unmap();
        m_IndexMapped = false;
    }
    else if (int64_t(actualIndices) * 2 >= kPooledChunkBytes)
    {
        // Indices choose their memory independently of the vertices: 100 indices are 200 bytes and
        // stay in the vector even when the vertices went into a buffer.
        m_IndexBuffer = pool.AcquireDataBuffer(indexBytes, kDataBufferDynamicIndex);
        m_IndexBuffer->EnsureStorage(indexBytes);
        m_IndexBuffer->Upload(0, indexBytes, m_ClientIndices.data());
    }
    m_VertexCount = int32_t(actualVertices);
    m_IndexCount = int32_t(actualIndices);
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
}

void DynamicGLES3VBO::DrawChunk(const VertexChannelBindings& bindings)
{
    if (m_VertexCount == 0 || m_RenderMode > kDrawIndexedQuadsAsTriangles)
        return;
    GLESVertexSource source;
    const GLuint vertexBuffer = m_VertexBuffer != nullptr ? m_VertexBuffer->GetBuffer() : 0;
    // With a GL buffer the channel pointers are byte offsets from 0, without one they are client
    // addresses.
    uintptr_t at = vertexBuffer != 0 ? 0 : reinterpret_cast<uintptr_t>(m_ClientVertices.data());
    // Channels are interleaved in ascending channel order, and the caller must have written them
    // that way. If the first present channel took 12 bytes and the next 4, they would start at 0
    // and 12.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (m_ChannelMask & (1u << c))
        {
            source.pointers[c] = at;
            source.strides[c] = uint32_t(m_Stride);
            source.formats[c] = uint8_t(VertexChannelFormat(c));
            source.dimensions[c] = uint8_t(VertexChannelDimension(c));
            source.buffers[c] = vertexBuffer;
            at += uintptr_t(VertexChannelByteSize(c));
        }

    const uint32_t topology = GetChunkTopologyGLES(m_RenderMode);
    const uint32_t vertices = uint32_t(m_VertexCount);
    if (m_RenderMode == kDrawTriangleStrip)
        DrawArraysGLES(kGLESApi30, bindings, source, topology, vertices);
    else if (m_RenderMode == kDrawQuads)
    {
        // Indices are 16-bit: at most 16384 quads (65536 vertices) can be addressed.
        const uint32_t quads = std::min<uint32_t>(vertices / 4, 16384);
        // Six 16-bit indices per quad: 402 vertices give 100 quads, 1200 bytes and 600 indices;
        // the 2 vertices left over are not drawn.
        const int32_t bytes = int32_t(quads * 12);
        // The buffer only ever grows, and a smaller chunk draws from the front of a larger
        // pattern.
        if (m_QuadIndexBuffer == nullptr || m_QuadIndexBuffer->GetSize() < bytes)
        {
            BufferManagerGLES30& pool = GetBufferManagerGLES30();
            // A buffer still in flight is exchanged for another one instead of being refilled; an
            // idle one is refilled in place.
            if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsInFlight())
            {
                pool.ReleaseDataBuffer(m_QuadIndexBuffer);
                m_QuadIndexBuffer = nullptr;
            }
            if (m_QuadIndexBuffer == nullptr)
                m_QuadIndexBuffer = pool.AcquireDataBuffer(bytes, kDataBufferStaticIndex);
            std::vector<uint16_t> pattern(size_t(quads) * 6);
            FillQuadIndicesGLES(pattern.data(), quads);
            m_QuadIndexBuffer->Allocate(bytes, pattern.data());
        }
        DrawIndexedGLES(kGLESApi30, bindings, source, topology, m_QuadIndexBuffer->GetBuffer(), nullptr, quads * 6,
                        vertices);
        m_QuadIndexBuffer->RecordUse();
    }
    else if (m_IndexBuffer != nullptr)
        DrawIndexedGLES(kGLESApi30, bindings, source, topology, m_IndexBuffer->GetBuffer(), nullptr,
                        uint32_t(m_IndexCount), vertices);
    else
        DrawIndexedGLES(kGLESApi30, bindings, source, topology, 0,
                        m_ClientIndices.empty() ? nullptr : m_ClientIndices.data(), uint32_t(m_IndexCount), vertices);
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->RecordUse();
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->RecordUse();
    // While a buffer is bound, GL reads attribute and index pointers as offsets into it, so a
    // binding left here would break a later draw from client memory.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void DynamicGLES3VBO::RecreateBuffers()
{
    // The names went with the lost context: the objects are dropped without GL deletes and re-acquired on demand.
    for (DataBufferGLES30** buffer : {&m_VertexBuffer, &m_IndexBuffer, &m_QuadIndexBuffer})
    {
        if (*buffer != nullptr)
        {
            (*buffer)->ForgetBuffer();
            // Deleted directly instead of going back to the pool, which could otherwise hand the
            // dead buffer to a later chunk.
            DeleteGLESObject(*buffer);
        }
        *buffer = nullptr;
    }
    // Cleared with the pointers, or the next ReleaseChunkBuffers would unmap through null.
    m_VertexMapped = m_IndexMapped = false;
}
