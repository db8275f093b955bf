// The OpenGL ES 3.0 device's buffer for geometry rebuilt every frame: large chunks go into pooled buffers
// mapped unsynchronised (safe, since a released buffer stays out of reuse for two frames), small ones are
// drawn from client memory. One chunk is open at a time. Thread that owns the GL context only.
#pragma once

#include <vector>

#include "Runtime/GfxDevice/VBO.h"

class DataBufferGLES30;

class DynamicGLES3VBO : public DynamicVBO
{
public:
    DynamicGLES3VBO();
    ~DynamicGLES3VBO() override;

    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                      void** outVertices, uint16_t** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;
    void RecreateBuffers() override;

    DataBufferGLES30* GetVertexBuffer() const { return m_VertexBuffer; }
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    DataBufferGLES30* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    void ReleaseChunkBuffers();

    std::vector<uint8_t> m_ClientVertices;
    std::vector<uint16_t> m_ClientIndices;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    bool m_VertexMapped = false;
    bool m_IndexMapped = false;
    uint32_t m_RenderMode = 0;
    uint32_t m_ChannelMask = 0;
    int32_t m_Stride = 0;
    int32_t m_VertexCount = 0;
    int32_t m_IndexCount = 0;
    // Bytes the open chunk reserved, so a release cannot pass them.
    int32_t m_ReservedVertexBytes = 0;
    int32_t m_ReservedIndexBytes = 0;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
};
