// The threaded vertex buffer proxies: a CPU copy on the main thread, commands for the real buffer.
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

// Sends buffer operations either as commands in the client's stream or, when the client is not
// serialising, as direct calls on the real buffer. The commands name their buffer by the address
// of a heap cell. Creation is the first command written with that address, so in stream order the
// cell is filled before a later command reads it. State that callers query, such as stream layout,
// modes, lost flags and mapping, is also kept on this side. The dynamic buffer works in turns:
// acquire memory, release it with the counts really used, then draw.
ThreadedVBO::ThreadedVBO(GfxDeviceClient& client) : m_Client(client), m_RealBufferCell(new VBO*(nullptr))
{
    if (client.IsThreaded())
    {
        // The render thread creates the buffer and stores it in the cell.
        client.WriteCommand(kGfxCmd_VBO_Create);
        client.WriteValue(m_RealBufferCell);
        client.Publish();
    }
    else
    {
        // Both the member and the cell get the pointer, so GetRealBuffer gives the same answer
        // with and without a render thread.
        m_RealBuffer = client.GetRealDevice()->CreateVBO();
        *m_RealBufferCell = m_RealBuffer;
    }
}

ThreadedVBO::~ThreadedVBO()
{
    // The test is IsThreaded, as in the constructor, not IsSerializing: whoever made the buffer
    // has to delete it, even if the client is making direct calls at this moment.
    if (m_Client.IsThreaded())
    {
        // The render thread deletes the buffer and the cell.
        m_Client.WriteCommand(kGfxCmd_VBO_Delete);
        // Ownership of the cell passes to the render thread here. Deleting it on this side would
        // pull it away from commands still waiting in the stream.
        m_Client.WriteValue(m_RealBufferCell);
    }
    else
    {
        m_Client.GetRealDevice()->DeleteVBO(m_RealBuffer);
        delete m_RealBufferCell;
    }
    m_RealBufferCell = nullptr;
}

void ThreadedVBO::UploadVertexData(const VertexUploadData& data)
{
    // Copied before the branch, so GetStream describes the new layout in both modes.
    std::copy(data.streams, data.streams + kMaxVertexStreams, m_Streams);
    if (m_Client.IsSerializing())
    {
        // The payload is a corrected copy: its size must equal the number of bytes that follow, or
        // the reader would lose its place in the stream. A null buffer or a negative size
        // therefore becomes 0.
        VertexUploadData description = data;
        if (description.buffer == nullptr)
            description.bufferSize = 0;
        description.bufferSize = std::max(description.bufferSize, 0);
        m_Client.WriteCommand(kGfxCmd_VBO_UploadVertexData);
        m_Client.WriteValue(m_RealBufferCell);
        m_Client.WriteValue(description);
        if (description.buffer != nullptr)
            m_Client.WriteDataBlock(description.buffer, description.bufferSize);
        // With the copy skipped, the old one is released too, since it would no longer match what
        // was uploaded.
        if (m_SkipCPUCopy)
            ReleaseCPUCopy();
        else
            CopyVertexData(data);
    }
    else
        RealBuffer()->UploadVertexData(data);
    m_VertexDataSize = data.bufferSize;
    m_VertexBufferLost = false;
}

void ThreadedVBO::UploadIndexData(const IndexUploadData& data)
{
    // Null indices and negative counts become 0, so the count in the payload agrees with the data
    // block. Indices take two bytes each: 36 of them make a block of 72 bytes.
    const int32_t count = data.indices != nullptr ? std::max(data.count, 0) : 0;
    if (m_Client.IsSerializing())
    {
        m_Client.WriteCommand(kGfxCmd_VBO_UploadIndexData);
        m_Client.WriteValue(m_RealBufferCell);
        m_Client.WriteValue(count);
        m_Client.WriteValue(data.reserved);
        m_Client.WriteDataBlock(data.indices, count * 2);
    }
    else
        RealBuffer()->UploadIndexData(data);
    m_IndexByteCount = count * 2;
    m_IndexBufferLost = false;
}

void ThreadedVBO::DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                                 uint32_t topology, uint32_t firstVertex, uint32_t vertexCount)
{
    // Called before the command is begun, so anything it writes to the stream comes ahead of the
    // draw and cannot split the command from its payload.
    m_Client.BeforeDrawCall(false);
    if (!m_Client.IsSerializing())
        return RealBuffer()->DrawIndexRange(bindings, firstIndexByte, indexCount, topology, firstVertex, vertexCount);
    m_Client.WriteCommand(kGfxCmd_VBO_DrawIndexRange);
    m_Client.WriteValue(
        GfxCmdDrawIndexRange{m_RealBufferCell, bindings, firstIndexByte, indexCount, topology, firstVertex, vertexCount});
    m_Client.Publish();
}

void ThreadedVBO::DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                                  uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                                  uint32_t drawVertexCount)
{
    m_Client.BeforeDrawCall(false);
    if (!m_Client.IsSerializing())
        return RealBuffer()->DrawWithIndices(bindings, indices, indexCount, topology, vertexRangeBegin, vertexRangeEnd,
                                             drawVertexCount);
    // The count goes out in the payload and also sets the length of the data after it. Clearing it
    // for null indices keeps the two equal and avoids reading from null.
    if (indices == nullptr)
        indexCount = 0;
    m_Client.WriteCommand(kGfxCmd_VBO_DrawWithIndices);
    m_Client.WriteValue(GfxCmdDrawWithIndices{m_RealBufferCell, bindings, indexCount, topology, vertexRangeBegin,
                                              vertexRangeEnd, drawVertexCount});
    m_Client.GetCurrentStream().WriteChunked(indices, int32_t(indexCount * 2), 4, kGfxStreamChunkSize);
}

void ThreadedVBO::RecreateBuffers()
{
    if (!m_Client.IsSerializing())
        return RealBuffer()->RecreateBuffers();
    m_Client.WriteCommand(kGfxCmd_VBO_RecreateBuffers);
    m_Client.WriteValue(m_RealBufferCell);
}

bool ThreadedVBO::MapVertexStream(MappedVertexStream& out, uint32_t stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    // When serialising, the caller gets memory of the CPU copy and no command is sent yet; the
    // written bytes travel in UnmapVertexStream.
    if (m_Client.IsSerializing())
    {
        BufferedVBO::MapVertexStream(out, stream);
        return m_StreamMapped[stream];
    }
    m_StreamMapped[stream] = RealBuffer()->MapVertexStream(out, stream);
    return m_StreamMapped[stream];
}

void ThreadedVBO::UnmapVertexStream(uint32_t stream)
{
    if (stream >= kMaxVertexStreams)
        return;
    if (m_Client.IsSerializing())
    {
        // Read before the base call, which may clear the flag. Without a successful map nothing is
        // sent.
        const bool wasMapped = m_StreamMapped[stream];
        BufferedVBO::UnmapVertexStream(stream);
        if (wasMapped)
        {
            // The whole stream is sent, however little the caller changed: 100 vertices with a
            // stride of 24 give 2400 bytes.
            const uint32_t bytes = uint32_t(m_VertexCount) * m_CopyStreams[stream].stride;
            m_Client.WriteCommand(kGfxCmd_VBO_UnmapVertexStream);
            m_Client.WriteValue(GfxCmdVertexStream{m_RealBufferCell, stream, bytes});
            m_Client.GetCurrentStream().WriteChunked(GetStreamData(stream), int32_t(bytes), 4, kGfxStreamChunkSize);
        }
    }
    else
        RealBuffer()->UnmapVertexStream(stream);
    m_StreamMapped[stream] = false;
}

bool ThreadedVBO::VertexBufferLost() const
{
    // The local flag counts only when a render thread owns the buffer. ForgetBuffers sets it and
    // the next vertex upload clears it, so the answer needs no wait.
    return m_RealBuffer != nullptr ? m_RealBuffer->VertexBufferLost() : m_VertexBufferLost;
}

bool ThreadedVBO::IndexBufferLost() const
{
    return m_RealBuffer != nullptr ? m_RealBuffer->IndexBufferLost() : m_IndexBufferLost;
}

void ThreadedVBO::SetStreamMode(uint32_t stream, uint8_t mode)
{
    // An unchanged mode costs no command. Modes start at 0, so setting 0 on a new buffer does
    // nothing.
    if (stream >= kMaxVertexStreams || m_StreamModes[stream] == mode)
        return;
    m_StreamModes[stream] = mode;
    if (!m_Client.IsSerializing())
        return RealBuffer()->SetStreamMode(stream, mode);
    m_Client.WriteCommand(kGfxCmd_VBO_SetStreamMode);
    // The record is the one used for unmapping; its last field carries the mode here instead of a
    // byte count.
    m_Client.WriteValue(GfxCmdVertexStream{m_RealBufferCell, stream, mode});
}

void ThreadedVBO::SetDynamicIndices(bool dynamic)
{
    if (m_DynamicIndices == dynamic)
        return;
    m_DynamicIndices = dynamic;
    if (!m_Client.IsSerializing())
        return RealBuffer()->SetDynamicIndices(dynamic);
    m_Client.WriteCommand(kGfxCmd_VBO_SetDynamicIndices);
    m_Client.WriteValue(GfxCmdDynamicIndices{m_RealBufferCell, dynamic ? 1 : 0, 0});
}

uint32_t ThreadedVBO::GetGpuMemorySize() const
{
    if (m_RealBuffer != nullptr)
        return m_RealBuffer->GetGpuMemorySize();
    // The cell is written once by the render thread; until then the buffer has no storage.
    const VBO* real = __atomic_load_n(m_RealBufferCell, __ATOMIC_ACQUIRE);
    return real != nullptr ? real->GetGpuMemorySize() : 0;
}

void ThreadedVBO::MarkAsSkinningTarget()
{
    if (!m_Client.IsSerializing())
        return RealBuffer()->MarkAsSkinningTarget();
    m_Client.WriteCommand(kGfxCmd_VBO_MarkAsSkinningTarget);
    m_Client.WriteValue(m_RealBufferCell);
}

bool ThreadedDynamicVBO::AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices,
                                      uint32_t renderMode, void** outVertices, uint16_t** outIndices)
{
    // Only main-thread memory is touched here; the render thread hears of the chunk at release.
    // The returned pointers last until the next acquire, whose resize may move the memory.
    m_ChunkPending = true;
    m_LastChunkChannelMask = channelMask;
    m_LastRenderMode = renderMode;
    m_LastChunkStride = uint32_t(VertexChannelMaskStride(channelMask));
    m_MaxVertices = maxVertices;
    m_MaxIndices = maxIndices;
    // Resizing keeps old contents, so vertices of an earlier chunk can still be there. The caller
    // must write each vertex it counts at release.
    m_VertexMemory.resize(size_t(maxVertices) * m_LastChunkStride);
    m_IndexMemory.resize(maxIndices);
    *outVertices = m_VertexMemory.data();
    if (outIndices != nullptr)
        *outIndices = m_IndexMemory.data();
    return true;
}

void ThreadedDynamicVBO::ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices)
{
    m_ChunkPending = false;
    // More than was acquired would read past the chunk's memory.
    actualVertices = std::min(actualVertices, m_MaxVertices);
    actualIndices = std::min(actualIndices, m_MaxIndices);
    // A chunk acquired with room for indices counts as indexed and is dropped when none were
    // written. One acquired with maxIndices 0 needs only vertices.
    if (actualVertices == 0 || (m_MaxIndices != 0 && actualIndices == 0))
    {
        // Makes DrawChunk do nothing; otherwise it would draw the chunk released before this one.
        m_LastChunkDrawable = false;
        return;
    }
    m_LastChunkDrawable = true;
    m_LastChunkVertices = actualVertices;
    m_LastChunkIndices = actualIndices;
    m_Client.WriteCommand(kGfxCmd_DynVBO_ReleaseChunk);
    m_Client.WriteValue(
        GfxCmdReleaseChunk{m_LastChunkChannelMask, m_LastChunkStride, actualVertices, actualIndices, m_LastRenderMode});
    StreamQueue& stream = m_Client.GetCurrentStream();
    // The order is fixed: record, vertex bytes, then index bytes if there are some. With a stride
    // of 24, 100 vertices and 150 indices send 2400 and then 300 bytes.
    stream.WriteChunked(m_VertexMemory.data(), int32_t(actualVertices * m_LastChunkStride), 4, kGfxStreamChunkSize);
    if (actualIndices != 0)
        stream.WriteChunked(m_IndexMemory.data(), int32_t(actualIndices * 2), 4, kGfxStreamChunkSize);
    m_Client.Publish();
}

void ThreadedDynamicVBO::DrawChunk(const VertexChannelBindings& bindings)
{
    if (!m_LastChunkDrawable)
        return;
    // The command names no chunk, so it means the last one released. The drawable flag stays set,
    // and one release can serve several draws with different bindings.
    m_Client.BeforeDrawCall(false);
    m_Client.WriteCommand(kGfxCmd_DynVBO_DrawChunk);
    m_Client.WriteValue(bindings);
    m_Client.Publish();
}
