// Mesh, chunk, scratch and constant buffers of the Metal back end.
//
// Rules kept, each refusal with a console message and nothing drawn: more than 64000 indices in `DrawWithIndices`,
// more than 10666 quads in a quad `DrawIndexRange`, more than 16380 quads in a quad chunk or immediate batch, an
// index range outside the mesh's index buffer. A chunk released with more vertices or indices than it acquired is
// dropped (it wrote past its reservation); vertex data outside the caller's block is not read (the stream's buffer
// is created empty). A ring entry is written again only when the frame that last used it is at or before the
// completed frame the shell reported; otherwise a new buffer replaces it.
#include "Runtime/Metal/MetalBuffers.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Log/Log.h"
#include "Runtime/Metal/MetalDeviceCore.h"

// Keeps the GPU memory of meshes, dynamic chunks, temporary indices and per-draw constants, and
// issues the draws that read it. Index scratch and chunks use rings of three entries: one is
// selected per frame, room is reserved at its used mark, and the caller moves the mark on once the
// final size is known. Constants have their own ring, where blocks follow one another in a buffer
// until it is full. The draw paths bind vertex streams first, then let the device prepare its
// state, and only then ask for the encoder. An entry must be selected before anything is reserved
// from it.
void FrameRing::Select(int32_t frame, int32_t completedFrame)
{
    // Frames 7, 8 and 9 use entries 1, 2 and 0, so an entry comes round again after three frames.
    // The unsigned cast keeps the index in range for a negative frame number.
    FrameRingEntry& e = entries[uint32_t(frame) % 3];
    // The difference is formed unsigned and read as signed, so the test still works when frame
    // numbers wrap. An entry last used in frame 7 gives 1 while frame 6 is the completed one, and
    // 0 once frame 7 is.
    if (int32_t(uint32_t(e.frameIndex) - uint32_t(completedFrame)) > 0)
        e.capacity = 0; // still read by the GPU: the next reservation replaces its buffer
    e.frameIndex = frame;
    e.used = 0;
    current = &e;
}

// Makes room behind the used mark but does not move it. Buffer and mark may both change here, so
// callers must read them after the call and not before.
void ReserveInRing(mtl::Device& device, FrameRingEntry& entry, uint64_t length)
{
    // The new size includes what was already used, so the buffer grows with the frame's demand.
    // With 1000 bytes used, a padded request of 512 and a capacity of 1200, the new buffer has
    // 1512 bytes and the request starts at 0, leaving 1000 for later ones.
    const uint64_t need = MetalPadded(length) + entry.used;
    if (entry.capacity < need)
    {
        entry.buffer = device.newBufferWithLength(need, 0);
        entry.capacity = need;
        entry.used = 0;
    }
}

namespace
{
// One ring serves the indexed draws of all meshes, so draws of different meshes follow one another
// in the same entry.
FrameRing gScratchRing;
}

void SelectScratchFrame(int32_t frame) { gScratchRing.Select(frame, MetalCompletedFrameIndex()); }

FrameRingEntry& CurrentScratchEntry() { return *gScratchRing.current; }

// The pointer is valid for writing s.bytes bytes at the current used mark. Until the caller moves
// the mark, the next call hands out the same place.
IndexScratch AcquireIndexScratch(mtl::Device& device, uint32_t indexCount)
{
    IndexScratch s;
    // Counts above 64000 get a fixed size instead of their own, so callers must refuse them first.
    // DrawWithIndices does so directly, and the quad path stays below with 10666 * 6 = 63996
    // indices.
    s.bytes = indexCount < 64001 ? 2ull * indexCount : kMetalScratchMaxBytes;
    FrameRingEntry& e = *gScratchRing.current;
    // An entry without a buffer starts at the minimum size at least, so that small requests do not
    // each force a new buffer.
    if (!e.buffer)
    {
        const uint64_t size = std::max<uint64_t>(s.bytes, kMetalScratchMinBuffer);
        e.buffer = device.newBufferWithLength(size, 0);
        e.capacity = size;
        e.used = 0;
    }
    ReserveInRing(device, e, s.bytes);
    s.pointer = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(e.buffer->contents()) + e.used);
    return s;
}

void ReleaseScratchRing()
{
    for (FrameRingEntry& e : gScratchRing.entries)
        e = FrameRingEntry();
    // The current entry must point at a valid entry again, since AcquireIndexScratch follows it
    // without a test and then creates the buffer afresh.
    gScratchRing.current = &gScratchRing.entries[0];
}

// ---- constant-buffer ring

void MetalConstantBufferRing::BeginRingFrame(int32_t frame)
{
    m_Frame = frame;
    NextBuffer();
    m_BlockSize = 0;
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
}

// Moves to the next slot and starts writing at its beginning. A slot may be taken several times in
// one frame, as each full buffer leads here; if it is still in use by an unfinished frame, a new
// buffer takes its place.
void MetalConstantBufferRing::NextBuffer()
{
    m_Slot = (m_Slot + 1) % kSlots;
    if (!m_Buffers[m_Slot] || int32_t(uint32_t(m_SlotFrame[m_Slot]) - uint32_t(m_CompletedFrame)) > 0)
    {
        m_Buffers[m_Slot] = m_Device.newBufferWithLength(kBufferSize, 0);
        char label[32];
        std::snprintf(label, sizeof(label), "ConstBuffer_%i", m_Frame);
        m_Buffers[m_Slot]->setLabel(label);
    }
    // The slot is stamped with the current frame on every use, because the reuse test above
    // depends on it.
    m_SlotFrame[m_Slot] = m_Frame;
    m_Base = static_cast<uint8_t*>(m_Buffers[m_Slot]->contents());
    m_WritePosition = 0;
}

// One block goes through BeginBlock, ReserveStage for the stages, EndLayout, and then writing and
// binding. This first step moves past the previous block, whose bytes earlier draws still read.
void MetalConstantBufferRing::BeginBlock()
{
    m_WritePosition += m_BlockSize;
    m_BlockSize = 0;
    std::fill(std::begin(m_StageOffsets), std::end(m_StageOffsets), 0);
}

void MetalConstantBufferRing::ReserveStage(int32_t stage, uint32_t size)
{
    if (stage < 0 || stage >= int32_t(kStages))
        return;
    // Stages lie one behind the other: 100 bytes for stage 1 and then 60 for stage 2 give offsets
    // 0 and 100 and a block of 160.
    m_StageOffsets[stage] = int32_t(m_BlockSize);
    m_BlockSize += size;
}

void MetalConstantBufferRing::EndLayout()
{
    // The size is rounded up to a multiple of 64, so 160 becomes 192 and 128 stays 128. Block
    // starts thus remain multiples of 64.
    m_BlockSize = (m_BlockSize + 63) & ~63u;
    // The buffer is changed only after the whole size is known, so a block never straddles two
    // buffers. The stage offsets are relative to the block and stay valid after the change.
    if (m_WritePosition + m_BlockSize > kBufferSize)
        NextBuffer();
}

// Gives the next draw its own copy of the constants, so that it can change some of them without
// altering what earlier draws read. With a block of 256 bytes at 1024, the copy goes to 1280 and
// becomes the current block.
void MetalConstantBufferRing::CopyBlockForward()
{
    if (m_BlockSize == 0 || !m_Base)
        return;
    // Taken before NextBuffer, which changes both the base and the write position.
    const uint8_t* source = m_Base + m_WritePosition;
    // Room is needed for the present block and its copy, hence twice the block size.
    if (m_WritePosition + 2ull * m_BlockSize > kBufferSize)
    {
        // The old buffer stays alive for the copy and for the draws that read it.
        const mtl::Ref<mtl::Buffer> old = m_Buffers[m_Slot];
        NextBuffer();
        std::memcpy(m_Base, source, m_BlockSize);
        return;
    }
    std::memcpy(m_Base + m_WritePosition + m_BlockSize, source, m_BlockSize);
    m_WritePosition += m_BlockSize;
}

// Both stages read the same buffer at different offsets, at index 0, where the translated source
// declares its uniforms. Bind again after the block or the buffer has changed, since the offset is
// fixed at the time of the call.
void MetalConstantBufferRing::BindStage(int32_t stage, mtl::RenderCommandEncoder& encoder)
{
    if (stage == 1)
        encoder.setVertexBuffer(m_Buffers[m_Slot], m_WritePosition + uint64_t(m_StageOffsets[1]), 0);
    else
        encoder.setFragmentBuffer(m_Buffers[m_Slot], m_WritePosition + uint64_t(m_StageOffsets[2]), 0);
}

// Points into the current block only, so a pointer kept across BeginBlock, EndLayout or
// CopyBlockForward may address the wrong block. Null is returned before a buffer exists, after
// Release and for an unknown stage.
uint8_t* MetalConstantBufferRing::StageData(int32_t stage) const
{
    if (!m_Base || stage < 0 || stage >= int32_t(kStages))
        return nullptr;
    return m_Base + m_WritePosition + m_StageOffsets[stage];
}

void MetalConstantBufferRing::Release()
{
    for (auto& b : m_Buffers)
        b.reset();
    m_Base = nullptr;
}

// ---- MetalVBO

static void UpdateBuffer(mtl::Device& device, mtl::Ref<mtl::Buffer>& buffer, const void* data, uint64_t length)
{
    // A buffer of the same length is kept and overwritten, and without data its contents stay as
    // they were. A change of length creates a new one.
    if (buffer && buffer->length() == length)
    {
        if (data)
            std::memcpy(buffer->contents(), data, length);
        return;
    }
    buffer = data ? device.newBufferWithBytes(data, length, 0) : device.newBufferWithLength(length, 0);
}

MetalVBO::~MetalVBO() = default;

// Creates three copies of every stream as soon as one dynamic stream has channels, and a single
// copy otherwise. Stream layout, strides and vertex count are recorded here for later mapping and
// binding.
void MetalVBO::UploadVertexData(const VertexUploadData& data)
{
    bool dynamic = false;
    for (int j = 0; j < kMaxVertexStreams; ++j)
        dynamic = dynamic || (m_StreamModes[j] == kStreamModeDynamic && data.streams[j].channelMask != 0);
    const int copies = dynamic ? 3 : 1;
    mtl::Device& device = *m_Device.GetMetalDevice();
    for (int j = 0; j < kMaxVertexStreams; ++j)
    {
        m_Streams[j] = data.streams[j];
        // A negative vertex count is taken as 0, and 100 vertices with a stride of 32 give 3200
        // bytes. A stream of 0 bytes has no buffer.
        const uint64_t bytes = uint64_t(std::max(data.vertexCount, 0)) * data.streams[j].stride;
        for (int c = 0; c < copies; ++c)
        {
            if (bytes != 0)
            {
                const uint8_t* source = nullptr;
                // Bytes outside the caller's block are not read: such a stream is created empty.
                if (data.buffer && uint64_t(data.streams[j].offset) + bytes <= uint64_t(std::max(data.bufferSize, 0)))
                    source = data.buffer + data.streams[j].offset;
                UpdateBuffer(device, m_VertexBuffers[c][j], source, bytes);
            }
            else
                m_VertexBuffers[c][j].reset();
        }
        // Each stream has one byte for its stride: a stride of 24 in stream 1 is stored as 0x1800.
        // The old byte is cleared first, because the new value is merged with OR.
        m_PackedStrides &= ~(0xFFu << (8 * j));
        if (bytes != 0)
            m_PackedStrides |= uint32_t(data.streams[j].stride) << (8 * j);
        for (int c = copies; c < 3; ++c)
            m_VertexBuffers[c][j].reset();
    }
    std::copy(std::begin(data.channels), std::end(data.channels), std::begin(m_Channels));
    m_VertexCount = uint32_t(std::max(data.vertexCount, 0));
    // When the copies drop from three to one, the current copy could point at buffers just
    // released, and draws would find no vertices.
    if (m_CurrentCopy >= copies)
        m_CurrentCopy = 0;
}

// Indices are 16-bit, so the byte size is twice the count. Empty input removes the buffer, and
// DrawIndexRange then returns without a message.
void MetalVBO::UploadIndexData(const IndexUploadData& data)
{
    if (data.indices && data.count > 0)
    {
        m_IndexBytes = uint64_t(data.count) * 2;
        UpdateBuffer(*m_Device.GetMetalDevice(), m_IndexBuffer, data.indices, m_IndexBytes);
    }
    else
    {
        m_IndexBuffer.reset();
        m_IndexBytes = 0;
    }
}

// The pointer covers the whole stream of the selected copy, which later draws use until the next
// call.
bool MetalVBO::MapVertexStream(MappedVertexStream& out, uint32_t stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    bool dynamic = false;
    for (int j = 0; j < kMaxVertexStreams; ++j)
        dynamic = dynamic || m_StreamModes[j] == kStreamModeDynamic;
    // A dynamic mesh goes through copies 0, 1, 2 and back to 0, so that writing does not touch the
    // copy last drawn. Nothing is carried over: the mapped copy holds what was last written to it.
    m_CurrentCopy = dynamic ? (m_CurrentCopy + 1) % 3 : 0;
    const mtl::Ref<mtl::Buffer>& b = m_VertexBuffers[m_CurrentCopy][stream];
    if (!b)
    {
        LogToConsole("metal: attempt to map null vertex buffer\n");
        return false;
    }
    out.buffer = b->contents();
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = m_VertexCount;
    return true;
}

// Counts one copy of the vertex data however many are held: 300 indices and 100 vertices with
// strides 24 and 8 give 600 + 3200 = 3800 bytes.
uint32_t MetalVBO::GetGpuMemorySize() const
{
    uint32_t strides = 0;
    for (int j = 0; j < kMaxVertexStreams; ++j)
        strides += (m_PackedStrides >> (8 * j)) & 0xFF;
    return uint32_t(m_IndexBytes + uint64_t(m_VertexCount) * strides);
}

// Binds the existing streams of the current copy, and a default stream when the descriptor asks
// for one. On false the caller must not draw.
bool MetalVBO::BindStreams(const VertexChannelBindings& bindings)
{
    for (uint32_t j = 0; j < kMaxVertexStreams; ++j)
        if (m_VertexBuffers[m_CurrentCopy][j])
            m_Device.SetVertexStream(m_VertexBuffers[m_CurrentCopy][j], 0, j);
    const MetalVertexDescriptorEntry* entry = m_Device.GetVertexDescriptor(bindings, m_Channels, m_PackedStrides);
    if (entry && entry->needsDefaultStream)
        m_Device.BindDefaultStream();
    return m_Device.PrepareDraw(entry, bindings);
}

// Metal primitive and triangle count of a topology (quads after conversion to triangles).
static uint64_t MetalPrimitive(uint32_t topology)
{
    // The entries are Metal's own primitive numbers: 3 triangle, 4 triangle strip, 1 line, 2 line
    // strip, 0 point. Topology 2, quads, maps to triangles, and an unknown topology is drawn as
    // triangles too.
    static const uint64_t kMap[6] = {3, 4, 3, 1, 2, 0};
    return topology < 6 ? kMap[topology] : 3;
}

// For lines and points this is the number of primitives, as the statistics have one counter for
// them all. Eight quad indices count as 8 / 4 * 2 = 4 triangles.
static int32_t TrianglesOf(uint32_t topology, uint32_t n)
{
    switch (topology)
    {
    case 0:
        return int32_t(n / 3);
    case 1:
        return n >= 2 ? int32_t(n - 2) : 0;
    case 2:
        return int32_t(n / 4 * 2);
    case 3:
        return int32_t(n / 2);
    case 4:
        return n >= 1 ? int32_t(n - 1) : 0;
    case 5:
        return int32_t(n);
    default:
        return 0;
    }
}

void MetalVBO::DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                              uint32_t topology, uint32_t firstVertex, uint32_t vertexCount)
{
    (void)firstVertex;
    if (m_IndexBytes == 0)
        return;
    if (!m_VertexBuffers[m_CurrentCopy][0] || !m_IndexBuffer)
    {
        LogToConsole("metal: VB or IB is null\n");
        return;
    }
    // The start is in bytes and the count in indices. From byte 200, 300 indices end at 800 and
    // are refused for a 600-byte buffer. The sum is formed in 64 bits so that it cannot wrap.
    if (uint64_t(firstIndexByte) + 2ull * indexCount > m_IndexBytes)
    {
        LogToConsole("metal: index range beyond the index buffer (%u indices from byte %u)\n", indexCount,
                     firstIndexByte);
        return;
    }
    if (topology == 2 && indexCount / 4 > kMetalMaxQuadRangeQuads)
    {
        LogToConsole("metal: too many quads for one draw (%u, at most %u)\n", indexCount / 4,
                     unsigned(kMetalMaxQuadRangeQuads));
        return;
    }
    if (!BindStreams(bindings))
        return;
    mtl::RenderCommandEncoder* encoder = m_Device.GetEncoder();
    if (!encoder)
        return;
    if (topology == 2)
    {
        mtl::Device& device = *m_Device.GetMetalDevice();
        // Four quad indices become six triangle indices, so 40 indices need room for 60, or 120
        // bytes.
        const IndexScratch scratch = AcquireIndexScratch(device, indexCount / 4 * 6);
        FrameRingEntry& entry = CurrentScratchEntry();
        const uint16_t* quads =
            reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(m_IndexBuffer->contents()) + firstIndexByte);
        const uint16_t* end = ConvertQuadsToTriangles(scratch.pointer, scratch.bytes, quads, indexCount / 4);
        // The size is taken from where the conversion stopped, so the draw covers the indices
        // actually written.
        const uint64_t bytes =
            uint64_t(reinterpret_cast<const uint8_t*>(end) - reinterpret_cast<const uint8_t*>(scratch.pointer));
        // The offset is kept before the mark moves, because the draw has to start at the first
        // converted index.
        const uint64_t at = entry.used;
        entry.used += bytes;
        encoder->drawIndexedPrimitives(mtl::kPrimitiveTriangle, bytes / 2, 0, entry.buffer, at);
    }
    else
        encoder->drawIndexedPrimitives(MetalPrimitive(topology), indexCount, 0, m_IndexBuffer, firstIndexByte);
    const int32_t triangles = TrianglesOf(topology, indexCount);
    m_Device.AddDrawStats(triangles, int32_t(vertexCount));
}

void MetalVBO::DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                               uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                               uint32_t drawVertexCount)
{
    (void)vertexRangeBegin;
    (void)vertexRangeEnd;
    if (!m_VertexBuffers[m_CurrentCopy][0])
    {
        LogToConsole("metal: VB is null\n");
        return;
    }
    if (indexCount > kMetalMaxDrawIndices)
    {
        LogToConsole("metal: too many indices for one draw (%u, at most %u)\n", indexCount,
                     unsigned(kMetalMaxDrawIndices));
        return;
    }
    if (!indices || indexCount == 0)
        return;
    mtl::Device& device = *m_Device.GetMetalDevice();
    const IndexScratch scratch = AcquireIndexScratch(device, indexCount);
    // The count is at most 64000 here, so scratch.bytes is exactly twice the count. The indices
    // are copied, and the caller's array is not needed after the call.
    std::memcpy(scratch.pointer, indices, scratch.bytes);
    if (!BindStreams(bindings))
        return;
    FrameRingEntry& entry = CurrentScratchEntry();
    if (mtl::RenderCommandEncoder* encoder = m_Device.GetEncoder())
    {
        encoder->drawIndexedPrimitives(MetalPrimitive(topology == 2 ? 0 : topology), indexCount, 0, entry.buffer,
                                       entry.used);
        m_Device.AddDrawStats(TrianglesOf(topology, indexCount), int32_t(drawVertexCount));
    }
    // The mark moves only after the draw has taken it as its offset. An earlier return leaves it
    // in place, and the next request overwrites these indices.
    entry.used += MetalPadded(scratch.bytes);
}

// ---- DynamicMetalVBO

DynamicMetalVBO::DynamicMetalVBO(MetalDeviceCore& device, uint64_t vertexBytes, uint64_t indexBytes) : m_Device(device)
{
    mtl::Device& d = *device.GetMetalDevice();
    for (int i = 0; i < 3; ++i)
    {
        m_VertexRing.entries[i].buffer = d.newBufferWithLength(vertexBytes, 0);
        m_VertexRing.entries[i].capacity = vertexBytes;
        m_IndexRing.entries[i].buffer = d.newBufferWithLength(indexBytes, 0);
        m_IndexRing.entries[i].capacity = indexBytes;
    }
    // Both rings need a current entry before the first AcquireChunk, which follows it without a
    // test.
    SelectChunkFrame(device.GetFrameIndex(), MetalCompletedFrameIndex());
}

void DynamicMetalVBO::SelectChunkFrame(int32_t frame, int32_t completedFrame)
{
    m_VertexRing.Select(frame, completedFrame);
    m_IndexRing.Select(frame, completedFrame);
}

// Reserves for the largest size the caller may write and remembers it for ReleaseChunk, which
// moves the marks by the size really used. A chunk must be released before the next is acquired,
// or both may get the same memory.
bool DynamicMetalVBO::AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                                   void** outVertices, uint16_t** outIndices)
{
    // The limit of 16380 quads is 65520 vertices, which 16-bit indices can still address.
    if (renderMode == kDrawQuads && maxVertices > kMetalMaxQuads * 4)
    {
        LogToConsole("metal: too many quads for one draw (%u, at most %u)\n", maxVertices / 4,
                     unsigned(kMetalMaxQuads));
        return false;
    }
    mtl::Device& d = *m_Device.GetMetalDevice();
    m_ChunkPending = true;
    m_LastChunkChannelMask = channelMask;
    m_LastRenderMode = renderMode;
    m_LastChunkStride = uint32_t(VertexChannelMaskStride(channelMask));
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    FrameRingEntry& v = *m_VertexRing.current;
    // A maximum of 0 vertices reserves room for 8, and ReleaseChunk accepts up to 8 in that case.
    ReserveInRing(d, v, uint64_t(m_LastChunkStride) * (maxVertices ? maxVertices : 8));
    m_VertexOffset = v.used;
    if (outVertices)
        *outVertices = static_cast<uint8_t*>(v.buffer->contents()) + v.used;
    // Plain strips need no indices and quads use the shared index buffer, so these modes get a
    // null index pointer.
    if (maxIndices != 0 && renderMode != kDrawTriangleStrip && renderMode != kDrawQuads)
    {
        FrameRingEntry& i = *m_IndexRing.current;
        ReserveInRing(d, i, 2ull * maxIndices);
        m_IndexOffset = i.used;
        if (outIndices)
            *outIndices = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(i.buffer->contents()) + i.used);
    }
    else if (outIndices)
        *outIndices = nullptr;
    return true;
}

void DynamicMetalVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_ChunkPending = false;
    // More than was acquired would have been written past the reservation: the chunk is dropped.
    if (actualVertices > (m_MaxVertices ? m_MaxVertices : 8) || actualIndices > m_MaxIndices)
    {
        LogToConsole("metal: chunk released with more vertices or indices than acquired\n");
        actualVertices = 0;
    }
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    // Modes that take no indices are complete with vertices alone; the others also need at least
    // one index.
    const bool noIndicesNeeded = m_LastRenderMode == kDrawTriangleStrip || m_LastRenderMode == kDrawQuads;
    if (actualVertices > 0 && (noIndicesNeeded || actualIndices > 0))
    {
        // Only the used part is kept: 40 vertices of 24 bytes move the mark by 960 bytes plus
        // padding, even if 100 were reserved. m_VertexOffset still names the start for DrawChunk.
        m_VertexRing.current->used += MetalPadded(uint64_t(actualVertices) * m_LastChunkStride);
        if (!noIndicesNeeded)
            m_IndexRing.current->used += MetalPadded(2ull * actualIndices);
        m_ChannelMask = m_LastChunkChannelMask;
    }
    else
        m_ChannelMask = 0;
}

// Built on first use and then shared by chunk and immediate quads. The highest index is 4 * 16379
// + 3 = 65519, which fits 16 bits.
void DynamicMetalVBO::EnsureQuadIndexBuffer()
{
    if (m_QuadIndices)
        return;
    std::vector<uint16_t> indices(kMetalMaxQuads * 6);
    for (uint32_t q = 0; q < kMetalMaxQuads; ++q)
    {
        const uint16_t v = uint16_t(4 * q);
        // Quad 1 starts at vertex 4 and gives 5, 6, 4 and 6, 7, 4: two triangles with the same
        // winding that share the edge from 4 to 6.
        const uint16_t quad[6] = {uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3), v};
        std::copy(quad, quad + 6, &indices[6 * q]);
    }
    m_QuadIndices = m_Device.GetMetalDevice()->newBufferWithBytes(indices.data(), indices.size() * 2, 0);
}

// Can be repeated for the same chunk until the next AcquireChunk, DrawImmediate or frame
// selection, since those change the offset or the buffer it reads. A zero channel mask marks an
// empty or dropped chunk.
void DynamicMetalVBO::DrawChunk(const VertexChannelBindings& bindings)
{
    if (m_ChannelMask == 0)
        return;
    m_Device.SetVertexStream(m_VertexRing.current->buffer, m_VertexOffset, 0);
    const MetalVertexDescriptorEntry* entry = m_Device.GetChunkVertexDescriptor(bindings, m_ChannelMask);
    if (entry && entry->needsDefaultStream)
        m_Device.BindDefaultStream();
    if (!m_Device.PrepareDraw(entry, bindings))
        return;
    mtl::RenderCommandEncoder* encoder = m_Device.GetEncoder();
    if (!encoder)
        return;
    const uint32_t v = m_LastChunkVertices, n = m_LastChunkIndices;
    const mtl::Ref<mtl::Buffer>& ib = m_IndexRing.current->buffer;
    int32_t triangles = 0;
    switch (m_LastRenderMode)
    {
    case kDrawTriangleStrip:
        encoder->drawPrimitives(mtl::kPrimitiveTriangleStrip, 0, v);
        triangles = v >= 2 ? int32_t(v - 2) : 0;
        break;
    case kDrawQuads:
        EnsureQuadIndexBuffer();
        // Whole quads only: 10 vertices make 2 quads and 12 indices, and the last 2 vertices are
        // ignored.
        encoder->drawIndexedPrimitives(mtl::kPrimitiveTriangle, v / 4 * 6, 0, m_QuadIndices, 0);
        triangles = int32_t(v / 2);
        break;
    case kDrawIndexedTriangleStrip:
        encoder->drawIndexedPrimitives(mtl::kPrimitiveTriangleStrip, n, 0, ib, m_IndexOffset);
        triangles = n >= 2 ? int32_t(n - 2) : 0;
        break;
    case kDrawIndexedLines:
        encoder->drawIndexedPrimitives(mtl::kPrimitiveLine, n, 0, ib, m_IndexOffset);
        triangles = int32_t(n / 2);
        break;
    case kDrawIndexedPoints:
        encoder->drawIndexedPrimitives(mtl::kPrimitivePoint, n, 0, ib, m_IndexOffset);
        triangles = int32_t(n);
        break;
    default:
        encoder->drawIndexedPrimitives(mtl::kPrimitiveTriangle, n, 0, ib, m_IndexOffset);
        triangles = m_LastRenderMode == 0 || m_LastRenderMode == 6 ? int32_t(n / 3) : 0;
        break;
    }
    m_Device.AddDrawStats(triangles, int32_t(v));
}

// Copies the vertices into the vertex ring and draws them at once, so the caller's memory is free
// again on return. It shares the ring and m_VertexOffset with chunks. Modes 0 to 3 are triangles,
// triangle strip, quads and lines.
void DynamicMetalVBO::DrawImmediate(int32_t primitiveMode, int32_t texCoordCount, const VertexChannelBindings& bindings,
                                    uint32_t vertexCount, const void* vertices)
{
    if (vertexCount == 0 || !vertices || primitiveMode < 0 || primitiveMode > 3)
        return;
    if (primitiveMode == 2 && vertexCount / 4 > kMetalMaxQuads)
    {
        LogToConsole("metal: too many quads for one draw (%u, at most %u)\n", vertexCount / 4,
                     unsigned(kMetalMaxQuads));
        return;
    }
    const uint64_t bytes = uint64_t(vertexCount) * sizeof(MetalImmediateVertex);
    FrameRingEntry& v = *m_VertexRing.current;
    ReserveInRing(*m_Device.GetMetalDevice(), v, bytes);
    m_VertexOffset = v.used;
    std::memcpy(static_cast<uint8_t*>(v.buffer->contents()) + v.used, vertices, bytes);
    // The mark moves before the state is prepared, so a draw that fails later still uses up its
    // space in this entry.
    v.used += MetalPadded(bytes);
    m_Device.SetVertexStream(v.buffer, m_VertexOffset, 0);
    const MetalVertexDescriptorEntry* entry = m_Device.GetImmediateVertexDescriptor(texCoordCount, bindings.sourceMask);
    if (entry && entry->needsDefaultStream)
        m_Device.BindDefaultStream();
    if (!m_Device.PrepareDraw(entry, bindings))
        return;
    mtl::RenderCommandEncoder* encoder = m_Device.GetEncoder();
    if (!encoder)
        return;
    int32_t triangles = 0;
    switch (primitiveMode)
    {
    case 0:
        encoder->drawPrimitives(mtl::kPrimitiveTriangle, 0, vertexCount);
        triangles = int32_t(vertexCount / 3);
        break;
    case 1:
        encoder->drawPrimitives(mtl::kPrimitiveTriangleStrip, 0, vertexCount);
        triangles = vertexCount >= 2 ? int32_t(vertexCount - 2) : 0;
        break;
    case 2:
        EnsureQuadIndexBuffer();
        encoder->drawIndexedPrimitives(mtl::kPrimitiveTriangle, vertexCount / 4 * 6, 0, m_QuadIndices, 0);
        triangles = int32_t(vertexCount / 2);
        break;
    case 3:
        encoder->drawPrimitives(mtl::kPrimitiveLine, 0, vertexCount);
        triangles = int32_t(vertexCount / 2);
        break;
    }
    m_Device.AddDrawStats(triangles, int32_t(vertexCount));
}
