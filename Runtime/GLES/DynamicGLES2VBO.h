// The OpenGL ES 2.0 device's buffer for geometry rebuilt every frame: chunks streamed through rings of GL
// buffers, or kept in client memory where the capabilities prefer that. One chunk is open at a time.
// Thread that owns the GL context only.
#pragma once

#include <GLES2/gl2.h>

#include <memory>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GLES/DynamicBufferRing.h"

enum
{
    // Extent of the shared quad index buffer.
    kDynamicGLES2MaxQuads = 16380,
};

class DynamicGLES2VBO : public DynamicVBO
{
public:
    // The configuration follows the capabilities at construction.
    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;

    bool AcquireChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, uint32_t renderMode,
                      void** outVertices, uint16_t** outIndices) override;
    void ReleaseChunk(uint32_t actualVertices, uint32_t actualIndices) override;
    void DrawChunk(const VertexChannelBindings& bindings) override;
    void RecreateBuffers() override;

    // The ring for a request of `size` bytes: the small one unless the large one suits better.
    DynamicBufferRing* ChooseRing(GLenum target, size_t size);
    // Client memory of the target grown to size bytes (null without client memory).
    void* GrowClientMemory(GLenum target, size_t size);

    DynamicBufferRing* GetSmallVertexRing() const { return m_SmallVertexRing.get(); }
    DynamicBufferRing* GetLargeVertexRing() const { return m_LargeVertexRing.get(); }
    DynamicBufferRing* GetSmallIndexRing() const { return m_SmallIndexRing.get(); }
    DynamicBufferRing* GetLargeIndexRing() const { return m_LargeIndexRing.get(); }
    bool UsesClientMemory() const { return m_ClientVertices != nullptr; }
    GLuint GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }

private:
    struct ClientMemory
    {
        uint8_t* data = nullptr;
        size_t capacity = 0;
    };
    static void* Grow(ClientMemory& memory, size_t size);
    void BuildQuadIndexBuffer();

    uintptr_t m_ChannelPointers[kShaderChannelCount] = {};
    uint32_t m_RenderMode = 0;
    std::unique_ptr<DynamicBufferRing> m_SmallVertexRing;
    std::unique_ptr<DynamicBufferRing> m_LargeVertexRing;
    DynamicBufferRing* m_CurrentVertexRing = nullptr;
    std::unique_ptr<DynamicBufferRing> m_SmallIndexRing;
    std::unique_ptr<DynamicBufferRing> m_LargeIndexRing;
    DynamicBufferRing* m_CurrentIndexRing = nullptr;
    // Built on first quad draw and kept (the GL buffer is rebuilt from it after a context loss).
    uint16_t* m_QuadIndices = nullptr;
    GLuint m_QuadIndexBuffer = 0;
    ClientMemory m_ClientVertexMemory;
    ClientMemory m_ClientIndexMemory;
    uint8_t* m_ClientVertices = nullptr; // non-null while client memory is configured
    // Bytes reserved by the open chunk, so a release cannot pass them.
    size_t m_ReservedVertexBytes = 0;
    size_t m_ReservedIndexBytes = 0;
};

// The 2.0 device's stream buffers (quad conversion and caller indices of the vertex buffers): memory of the
// device's dynamic buffer for size bytes of the target. forceRing takes a ring even where client memory is
// configured. Null without a 2.0 dynamic buffer on the real device.
void* LockDeviceStreamBuffer(GLenum target, size_t size, bool forceRing);
// Unlocks what the lock handed out and answers the GL buffer to draw from (0: client memory).
GLuint UnlockDeviceStreamBuffer(size_t size, bool forceRing);
