// The OpenGL ES 2.0 vertex buffer: a CPU copy of the vertex data (BufferedVBO) uploaded into one GL buffer
// (static data) or three rotated ones (dynamic data), or drawn straight from the copy where small dynamic
// data is cheaper in client memory. Indices stay in the caller's array (never copied) and go into one GL
// buffer unless they are small and dynamic. Thread that owns the GL context only.
#pragma once

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/BufferedVBO.h"

struct GLESVertexSource;

class GLES2VBO : public BufferedVBO
{
public:
    GLES2VBO();
    ~GLES2VBO() override;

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
    bool NeedsSourceVertices() const override { return m_VertexBuffers[0] == 0; }
    bool NeedsSourceIndices() const override { return m_IndexBuffer == 0; }
    uint32_t GetGpuMemorySize() const override { return 0; }
    void ForgetBuffers() override;
    // Deletes every GL buffer (the destructor calls it).
    virtual void ReleaseBuffers();

    bool UsesVertexBuffer() const { return m_UsesVertexBuffer; }
    bool UsesIndexBuffer() const { return m_UsesIndexBuffer; }
    int32_t GetCurrentVertexBuffer() const { return m_CurrentVertexBuffer; }
    GLuint GetVertexBufferName(int index) const { return m_VertexBuffers[index]; }
    GLuint GetIndexBufferName() const { return m_IndexBuffer; }
    GLenum GetVertexUsage() const { return m_VertexUsage; }
    GLenum GetIndexUsage() const { return m_IndexUsage; }

private:
    int VertexBufferCount() const { return m_VertexBuffers[1] != 0 ? 3 : 1; }
    void FillVertexBuffers(bool respecify);
    void BuildIndexBuffer();
    void DeleteIndexBuffer();
    void MakeVertexSource(GLESVertexSource& source) const;
    // Binds the vertex buffer the draw reads (0 in client memory).
    void BindVertexBufferForDraw() const;

    // The caller's indices (not copied; the caller keeps them for quads and recreation).
    const uint16_t* m_IndexSource = nullptr;
    int32_t m_IndexCount = 0;
    GLuint m_VertexBuffers[3] = {0, 0, 0};
    int32_t m_CurrentVertexBuffer = 0;
    // Bytes of storage each vertex buffer has; 0 = none yet, so the next fill specifies it.
    int32_t m_VertexBufferStorage = 0;
    GLuint m_IndexBuffer = 0;
    int32_t m_IndexBufferSize = 0;
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    bool m_UsesVertexBuffer = false;
    bool m_UsesIndexBuffer = false;
    bool m_MappedWholeBuffer = false;
};
