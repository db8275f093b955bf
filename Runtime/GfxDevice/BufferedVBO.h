// The part of a vertex buffer that keeps a CPU copy of its vertex data: the copy's layout (every kept
// stream 16-byte aligned), stream mapping into the copy and per-channel addressing. The OpenGL ES 2
// buffer and the render thread's proxy derive from it and add upload and drawing.
// Used by the thread that owns the buffer; nothing here is locked.
#pragma once

#include "Runtime/GfxDevice/VBO.h"

class BufferedVBO : public VBO
{
public:
    BufferedVBO();
    // Releases the copy; the VBO part then leaves the device's list.
    ~BufferedVBO() override;

    bool MapVertexStream(MappedVertexStream& out, uint32_t stream) override;
    void UnmapVertexStream(uint32_t stream) override;
    // Frees the copy (the layout fields stay).
    void ReleaseCPUCopy() override;
    // Memory report: the bytes allocated for the copy.
    virtual size_t GetAllocatedSize() const { return m_AllocatedSize; }

    // Copies the streams of every mode.
    void CopyVertexData(const VertexUploadData& data);
    // Copies only the streams whose mode is 1 or 2.
    void CopyDynamicVertexData(const VertexUploadData& data);
    // keep is indexed by the stream's mode byte (modes 0-2; other modes are not kept).
    void CopyVertexStreams(const VertexUploadData& data, const bool keep[3]);

    // Copy + stream offset, unchecked (null without a copy).
    uint8_t* GetStreamData(uint32_t stream) const;
    // Null and stride 0 for an absent channel (dimension 0).
    uint8_t* GetChannelData(int channel, uint32_t* outStride) const;
    void GetAllChannelData(void* outPointers[kShaderChannelCount], uint32_t outStrides[kShaderChannelCount]) const;
    // Offsets inside the copy's layout, for a device buffer holding the same bytes; absent channels too.
    void GetAllChannelOffsets(uintptr_t outOffsets[kShaderChannelCount],
                              uint32_t outStrides[kShaderChannelCount]) const;

    const ChannelInfo& GetCopyChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetCopyStream(uint32_t stream) const { return m_CopyStreams[stream]; }
    const uint8_t* GetCopyData() const { return m_Data; }
    int32_t GetCopyDataSize() const { return m_DataSize; }
    int32_t GetCopyVertexCount() const { return m_VertexCount; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    // Offsets rewritten to the stream's position in the copy.
    StreamInfo m_CopyStreams[kMaxVertexStreams];
    // Owned, 32-byte aligned, label VertexData; null when there is no copy.
    uint8_t* m_Data = nullptr;
    int32_t m_DataSize = 0; // bytes used by the streams
    int32_t m_VertexCount = 0;
    int64_t m_AllocatedSize = 0; // data size + 16, 0 without a copy
};
