// OpenGL ES 2.0 streaming buffers: a ring of GL buffers handed out in turn (so a buffer the GPU may still
// read is not overwritten), or one buffer in map mode orphaned before every write. Not polymorphic.
// Thread that owns the GL context only.
#pragma once

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class DynamicBufferRing
{
public:
    // target GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER; size aligned up to 8.
    DynamicBufferRing(GLenum target, size_t size, int count, bool mapMode);
    ~DynamicBufferRing();
    DynamicBufferRing(const DynamicBufferRing&) = delete;
    DynamicBufferRing& operator=(const DynamicBufferRing&) = delete;

    // Memory for size bytes: the mapped buffer (map mode with the extension) or the staging memory.
    void* Lock(size_t size);
    // Hands the written bytes to the next buffer of the ring (or unmaps); 0 = the pending size.
    void Unlock(size_t size = 0);
    // The buffer to draw from: the one written last (0 when none was).
    GLuint GetDrawBuffer() const;
    // The recorded storage size of the buffer the next Unlock writes.
    size_t GetNextBufferSize() const;
    // Regenerates every name and its storage (the context was lost).
    void Recreate();

    GLenum GetTarget() const { return m_Target; }
    int GetBufferCount() const { return int(m_Buffers.size()); }
    bool IsMapMode() const { return m_MapMode; }
    uint32_t GetLastUsed() const { return m_LastUsed; }

private:
    void CreateBuffers();
    void DeleteBuffers();
    void GrowStaging(size_t size);

    GLenum m_Target;
    std::vector<GLuint> m_Buffers;
    std::vector<size_t> m_BufferSizes;
    size_t m_Size;
    bool m_MapMode;
    uint32_t m_Next = 0;
    uint32_t m_LastUsed = ~0u;
    // 32-byte aligned, zeroed when made; absent in map mode with the map-buffer extension.
    uint8_t* m_Staging = nullptr;
    size_t m_StagingCapacity = 0;
    size_t m_Pending = 0;
};
