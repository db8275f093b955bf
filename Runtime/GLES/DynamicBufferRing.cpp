// Ring and map-mode streaming buffers of the OpenGL ES 2.0 device.
#include "Runtime/GLES/DynamicBufferRing.h"

#include <GLES2/gl2ext.h>

#include <cstring>

#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// Streams geometry bytes to GL through memory that Lock hands out and Unlock passes on to a
// buffer, whose name GetDrawBuffer then returns. Outside map mode the bytes land in staging memory
// and are copied into the ring's next buffer; in map mode the first buffer is mapped directly, or
// filled from staging where mapping is unavailable. Each Lock needs its Unlock before the data can
// be drawn, and both modes share the pending size between the two calls. Unlock leaves the target
// unbound, so a caller binds the draw buffer itself.
size_t AlignUp8(size_t size) { return (size + 7) & ~size_t(7); }
} // namespace

// A count of 0 or less becomes one buffer, so the modulo in Unlock never divides by zero.
// m_BufferSizes takes its length from m_Buffers, which works because m_Buffers is declared first.
DynamicBufferRing::DynamicBufferRing(GLenum target, size_t size, int count, bool mapMode)
    : m_Target(target), m_Buffers(size_t(count > 0 ? count : 1), 0), m_BufferSizes(m_Buffers.size(), 0),
      m_Size(AlignUp8(size)), m_MapMode(mapMode)
{
    if (!(m_MapMode && gGraphicsCaps.hasMapBuffer))
    {
        m_Staging = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(GfxDevice), m_Size, 32));
        // CreateBuffers uploads this memory as the buffers' first contents, so it must hold
        // defined bytes.
        std::memset(m_Staging, 0, m_Size);
        m_StagingCapacity = m_Size;
    }
    CreateBuffers();
}

DynamicBufferRing::~DynamicBufferRing()
{
    DeleteBuffers();
    if (m_Staging != nullptr)
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), m_Staging);
}

void DynamicBufferRing::CreateBuffers()
{
    glGenBuffers(GLsizei(m_Buffers.size()), m_Buffers.data());
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        m_BufferSizes[i] = 0;
        // Map mode only generates names here: storage comes with each Lock, and the recorded size
        // stays 0, so nothing is registered.
        if (m_MapMode)
            continue;
        glBindBuffer(m_Target, m_Buffers[i]);
        glBufferData(m_Target, GLsizeiptr(m_Size), m_Staging, GL_STREAM_DRAW);
        m_BufferSizes[i] = m_Size;
        RegisterGpuMemory(m_Buffers[i], m_Size, this);
    }
    glBindBuffer(m_Target, 0);
    m_Next = 0;
    // Out of range on purpose: GetDrawBuffer returns 0 until an Unlock has written a buffer.
    m_LastUsed = ~0u;
}

void DynamicBufferRing::DeleteBuffers()
{
    // A recorded size other than 0 marks a buffer registered with the GPU memory records.
    for (size_t i = 0; i < m_Buffers.size(); ++i)
        if (m_Buffers[i] != 0 && m_BufferSizes[i] != 0)
            UnregisterGpuMemory(m_Buffers[i]);
    glDeleteBuffers(GLsizei(m_Buffers.size()), m_Buffers.data());
    for (GLuint& name : m_Buffers)
        name = 0;
}

void DynamicBufferRing::Recreate()
{
    // The old names went with the lost context: dropped, not deleted.
    for (size_t i = 0; i < m_Buffers.size(); ++i)
        if (m_Buffers[i] != 0 && m_BufferSizes[i] != 0)
            UnregisterGpuMemory(m_Buffers[i]);
    CreateBuffers();
}

// Old contents are not copied, and a pointer from an earlier Lock dangles once the memory is
// replaced. Capacity never drops below m_Size, which CreateBuffers relies on when Recreate uploads
// m_Size bytes again.
void DynamicBufferRing::GrowStaging(size_t size)
{
    const size_t wanted = AlignUp8(size);
    if (m_StagingCapacity >= wanted)
        return;
    if (m_Staging != nullptr)
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), m_Staging);
    m_Staging = static_cast<uint8_t*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(GfxDevice), wanted, 32));
    m_StagingCapacity = wanted;
}

void* DynamicBufferRing::Lock(size_t size)
{
    m_Pending = size;
    // The constructor tests the capability alone; if the function pointer is absent, GrowStaging
    // makes the staging memory here for the first time.
    const bool mapped = m_MapMode && gGraphicsCaps.hasMapBuffer && gGL->mapBufferOES != nullptr;
    if (!mapped)
        GrowStaging(size);
    if (!m_MapMode)
        return m_Staging;
    glBindBuffer(m_Target, m_Buffers[0]);
    if (mapped)
    {
        // Orphaned first, so the GPU may go on reading the previous contents.
        glBufferData(m_Target, GLsizeiptr(size), nullptr, GL_STREAM_DRAW);
        return gGL->mapBufferOES(m_Target, GL_WRITE_ONLY_OES);
    }
    glBufferData(m_Target, 0, nullptr, GL_STREAM_DRAW);
    return m_Staging;
}

void DynamicBufferRing::Unlock(size_t size)
{
    // A caller passing 0 gets the whole locked size uploaded, as happens when ReleaseChunk ends a
    // chunk with no vertices.
    if (size == 0)
        size = m_Pending;
    if (m_MapMode)
    {
        glBindBuffer(m_Target, m_Buffers[0]);
        if (gGraphicsCaps.hasMapBuffer && gGL->mapBufferOES != nullptr && gGL->unmapBuffer != nullptr)
            gGL->unmapBuffer(m_Target);
        else
            glBufferData(m_Target, GLsizeiptr(size), m_Staging, GL_STREAM_DRAW);
        glBindBuffer(m_Target, 0);
        m_Next = m_LastUsed = 0;
        m_Pending = 0;
        return;
    }
    // The index wraps: with 32 buffers, writing buffer 31 makes buffer 0 next.
    m_LastUsed = m_Next;
    m_Next = (m_Next + 1) % uint32_t(m_Buffers.size());
    const GLuint name = m_Buffers[m_LastUsed];
    glBindBuffer(m_Target, name);
    // Storage that is large enough is kept and partly overwritten, so the recorded size is the
    // storage size and may exceed the bytes last written.
    if (m_BufferSizes[m_LastUsed] < size || gGraphicsCaps.preferMappedBufferUpdates)
    {
        glBufferData(m_Target, GLsizeiptr(size), m_Staging, GL_STREAM_DRAW);
        if (m_BufferSizes[m_LastUsed] != 0)
            UnregisterGpuMemory(name);
        m_BufferSizes[m_LastUsed] = size;
        RegisterGpuMemory(name, size, this);
    }
    else
        glBufferSubData(m_Target, 0, GLsizeiptr(size), m_Staging);
    glBindBuffer(m_Target, 0);
    m_Pending = 0;
}

GLuint DynamicBufferRing::GetDrawBuffer() const { return m_LastUsed < m_Buffers.size() ? m_Buffers[m_LastUsed] : 0; }

size_t DynamicBufferRing::GetNextBufferSize() const { return m_BufferSizes[m_Next]; }
