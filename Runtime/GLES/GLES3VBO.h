// The OpenGL ES 3.0 vertex buffer: each stream in buffers of the pool (three slots, advanced only when the
// current one may still be read by the GPU) with a full CPU copy per stream, and the indices in a pooled
// buffer with a copy of their own. Thread that owns the GL context only.
#pragma once

#include <vector>

#include "Runtime/GfxDevice/VBO.h"

class DataBufferGLES30;
struct GLESVertexSource;

class GLES3VBO : public VBO
{
public:
    GLES3VBO();
    ~GLES3VBO() override;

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
    bool VertexBufferLost() const override { return false; }
    bool NeedsSourceVertices() const override { return false; }
    bool NeedsSourceIndices() const override { return true; }
    // Sum of the sizes of every pooled buffer held.
    uint32_t GetGpuMemorySize() const override;
    // Returns every pooled buffer and frees the copies (the destructor calls it).
    virtual void ReleaseBuffers();

    DataBufferGLES30* GetStreamBuffer(uint32_t stream) const;
    int32_t GetCurrentStreamBuffer(uint32_t stream) const { return m_StreamData[stream].current; }
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }
    // Stream 0's buffer that transform feedback writes skinned vertices into: a transform-feedback buffer of
    // the pool in the current slot, the next slot while the current one may still be read. Its GL name.
    uint32_t AcquireSkinningTarget();
    int32_t GetVertexCount() const { return m_VertexCount; }

private:
    struct StreamBuffers
    {
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        int32_t current = 0;
        DataBufferGLES30* buffers[3] = {nullptr, nullptr, nullptr};
        uint8_t* cpuCopy = nullptr; // owned, 16-byte aligned
        bool mappedGL = false;      // the mapping is of the GL buffer, not the copy
    };
    int32_t StreamKind(uint32_t stream) const;
    int32_t StreamBytes(uint32_t stream) const;
    void ReleaseStreams();
    void MakeVertexSource(GLESVertexSource& source) const;
    void MarkDrawn();

    StreamBuffers m_StreamData[kMaxVertexStreams];
    ChannelInfo m_Channels[kShaderChannelCount];
    int32_t m_VertexCount = 0;
    std::vector<uint16_t> m_IndexCopy;
    DataBufferGLES30* m_IndexBuffer = nullptr;
};
