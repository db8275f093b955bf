// The buffers the threaded client hands out: ThreadedVBO keeps a CPU copy and sends every operation to
// the render thread, which owns the real buffer (reached through a cell, since it does not exist yet when
// the proxy is made); ThreadedDynamicVBO fills chunks in main-thread memory and ships them when released.
// Main thread only.
#pragma once

#include <vector>

#include "Runtime/GfxDevice/BufferedVBO.h"

class GfxDeviceClient;

class ThreadedVBO : public BufferedVBO
{
public:
    explicit ThreadedVBO(GfxDeviceClient& client);
    ~ThreadedVBO() override;

    void UploadVertexData(const VertexUploadData& data) override;
    void UploadIndexData(const IndexUploadData& data) override;
    void DrawIndexRange(const VertexChannelBindings& bindings, uint32_t firstIndexByte, uint32_t indexCount,
                        uint32_t topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const VertexChannelBindings& bindings, const uint16_t* indices, uint32_t indexCount,
                         uint32_t topology, uint32_t vertexRangeBegin, uint32_t vertexRangeEnd,
                         uint32_t drawVertexCount) override;
    void RecreateBuffers() override;
    bool MapVertexStream(MappedVertexStream& out, uint32_t stream) override;
    void UnmapVertexStream(uint32_t stream) override;
    bool VertexBufferLost() const override;
    bool IndexBufferLost() const override;
    void SetSkipCPUCopy(bool skip) override { m_SkipCPUCopy = skip; }
    void SetStreamMode(uint32_t stream, uint8_t mode) override;
    void SetDynamicIndices(bool dynamic) override;
    uint32_t GetGpuMemorySize() const override;
    void ForgetBuffers() override { m_VertexBufferLost = m_IndexBufferLost = true; }
    void MarkAsSkinningTarget() override;

    // The real buffer once the render thread made it (null before); read only after a synchronisation.
    VBO* GetRealBuffer() const { return *m_RealBufferCell; }
    // The cell itself, for commands that the render thread resolves to the real buffer.
    VBO** GetRealBufferCell() const { return m_RealBufferCell; }
    // The buffer a call on the calling thread reaches (see RealBuffer).
    VBO* GetDirectBuffer() const { return RealBuffer(); }

private:
    // The buffer a direct call reaches: the own one without a render thread, else the one the render thread
    // made (read only while the calling thread holds the context, after the worker ran everything before).
    VBO* RealBuffer() const { return m_RealBuffer != nullptr ? m_RealBuffer : *m_RealBufferCell; }

    GfxDeviceClient& m_Client;
    // Heap cell holding the real buffer; threaded, the render thread fills it and frees it after delete.
    VBO** m_RealBufferCell;
    VBO* m_RealBuffer = nullptr; // set only without a render thread
    int32_t m_VertexDataSize = 0;
    int32_t m_IndexByteCount = 0;
    bool m_SkipCPUCopy = false;
    bool m_VertexBufferLost = false;
    bool m_IndexBufferLost = false;
};

class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client) {}

    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                      void** outVertices, uint16_t** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;

private:
    GfxDeviceClient& m_Client;
    std::vector<uint8_t> m_VertexMemory;
    std::vector<uint16_t> m_IndexMemory;
    bool m_LastChunkDrawable = false;
};
