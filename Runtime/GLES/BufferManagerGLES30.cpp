// Pooled GL buffers of the OpenGL ES 3.0 device and their reuse and purge rules.
//
// Rules kept: a pooled buffer never drawn counts as drawn when made, so a fresh buffer also waits two frames before
// another user maps it unsynchronised; the purge weight is size / 6000 exactly (300 000 bytes go after 9 idle
// frames); buffers lost with a context are forgotten without GL deletes, never returned to the pool with dead names.
#include "Runtime/GLES/BufferManagerGLES30.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GLES/GLESObjects.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
const GLenum kKindTargets[kDataBufferKindCount] = {
    GL_ARRAY_BUFFER,   GL_ARRAY_BUFFER,  GL_TRANSFORM_FEEDBACK_BUFFER, GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER,
    GL_UNIFORM_BUFFER, GL_UNIFORM_BUFFER};
const GLenum kKindUsages[kDataBufferKindCount] = {GL_STATIC_DRAW,  GL_DYNAMIC_DRAW, GL_STATIC_COPY, GL_STATIC_DRAW,
                                                  GL_DYNAMIC_DRAW, GL_STATIC_DRAW,  GL_DYNAMIC_DRAW};
// Purge rule: deleted when idle frames + min(size / 6000, 50) reach 59, so a buffer of 300 000 bytes or
// more goes after 9 idle frames (the weight is exact: a factor of 0.00016666666 stops just below 50).
const double kPurgeBytesPerFrame = 6000.0;
const double kPurgeSizeCap = 50.0;
const double kPurgeIdleLimit = 59.0;
const uint32_t kPurgeInterval = 10;
} // namespace

DataBufferGLES30::DataBufferGLES30(BufferManagerGLES30& manager, int32_t size, int32_t kind)
    : m_Manager(&manager), m_Size(size), m_Kind(kind)
{
    if (kind >= 0 && kind < kDataBufferKindCount)
    {
        m_Target = kKindTargets[kind];
        m_Usage = kKindUsages[kind];
    }
    else
    {
        LogToConsole("ERROR: Invalid DataBufferGLES30 binding: %d\n", kind);
        LogToConsole("ERROR: Invalid DataBufferGLES30 usage: %d\n", kind);
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Usage = GL_DYNAMIC_DRAW;
    }
    glGenBuffers(1, &m_Buffer);
    m_LastUseFrame = manager.GetFrameNumber();
}

DataBufferGLES30::~DataBufferGLES30()
{
    if (m_Buffer == 0)
        return;
    if (m_HasStorage)
        UnregisterGpuMemory(m_Buffer);
    glDeleteBuffers(1, &m_Buffer);
}

void DataBufferGLES30::ForgetBuffer()
{
    if (m_HasStorage && m_Buffer != 0)
        UnregisterGpuMemory(m_Buffer);
    m_Buffer = 0;
    m_HasStorage = false;
}

void DataBufferGLES30::Allocate(int32_t size, const void* data)
{
    glBindBuffer(m_Target, m_Buffer);
    glBufferData(m_Target, size, data, m_Usage);
    glBindBuffer(m_Target, 0);
    if (m_HasStorage)
        UnregisterGpuMemory(m_Buffer);
    m_Size = size;
    m_HasStorage = true;
    m_AllocatedFrame = m_Manager->GetFrameNumber();
    RegisterGpuMemory(m_Buffer, size_t(std::max(size, 0)), this);
}

void DataBufferGLES30::EnsureStorage(int32_t size)
{
    if (!m_HasStorage || m_Size < size)
        Allocate(size);
}

void DataBufferGLES30::Upload(int32_t offset, int32_t length, const void* data)
{
    if (!m_HasStorage)
    {
        if (offset == 0 && length == m_Size)
        {
            Allocate(length, data);
            m_LastUpdateFrame = m_Manager->GetFrameNumber();
            return;
        }
        Allocate(m_Size);
    }
    glBindBuffer(m_Target, m_Buffer);
    if (gGraphicsCaps.preferMappedBufferUpdates)
    {
        void* mapped = glMapBufferRange(m_Target, offset, length,
                                        GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        if (mapped != nullptr)
        {
            std::memcpy(mapped, data, size_t(length));
            glUnmapBuffer(m_Target);
        }
    }
    else
        glBufferSubData(m_Target, offset, length, data);
    glBindBuffer(m_Target, 0);
    m_LastUpdateFrame = m_Manager->GetFrameNumber();
}

void* DataBufferGLES30::Map(int32_t offset, int32_t length, GLbitfield access)
{
    EnsureStorage(offset + length);
    glBindBuffer(m_Target, m_Buffer);
    void* mapped = glMapBufferRange(m_Target, offset, length, access);
    glBindBuffer(m_Target, 0);
    return mapped;
}

void DataBufferGLES30::FlushMappedRange(int32_t offset, int32_t length)
{
    glBindBuffer(m_Target, m_Buffer);
    glFlushMappedBufferRange(m_Target, offset, length);
    glBindBuffer(m_Target, 0);
}

void DataBufferGLES30::Unmap()
{
    glBindBuffer(m_Target, m_Buffer);
    glUnmapBuffer(m_Target);
    glBindBuffer(m_Target, 0);
    m_LastUpdateFrame = m_Manager->GetFrameNumber();
}

void DataBufferGLES30::MarkUpdated() { m_LastUpdateFrame = m_Manager->GetFrameNumber(); }

void DataBufferGLES30::RecordUse() { m_LastUseFrame = m_Manager->GetFrameNumber(); }

bool DataBufferGLES30::IsInFlight() const
{
    return m_Manager->GetFrameNumber() - m_LastUseFrame < kDataBufferInFlightFrames;
}

BufferManagerGLES30::~BufferManagerGLES30() { ReleaseAllDataBuffers(); }

DataBufferGLES30* BufferManagerGLES30::AcquireDataBuffer(int32_t size, int32_t kind)
{
    if (kind >= 0 && kind < kDataBufferKindCount)
    {
        std::multimap<int32_t, DataBufferGLES30*>& free = m_Free[kind];
        auto found = free.lower_bound(size);
        if (found != free.end() && int64_t(found->first) < 2 * int64_t(size))
        {
            DataBufferGLES30* buffer = found->second;
            free.erase(found);
            return buffer;
        }
    }
    return VORNA_NEW(DataBufferGLES30, VORNA_MEMLABEL(GfxDevice))(*this, size, kind);
}

void BufferManagerGLES30::ReleaseDataBuffer(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInFlight())
        m_Pending.push_back(buffer);
    else
        AddFree(buffer);
}

void BufferManagerGLES30::AddFree(DataBufferGLES30* buffer)
{
    const int32_t kind = buffer->GetKind();
    if (kind < 0 || kind >= kDataBufferKindCount)
    {
        // A buffer of no known kind can never be handed out again.
        DeleteGLESObject(buffer);
        return;
    }
    m_Free[kind].emplace(buffer->GetSize(), buffer);
}

void BufferManagerGLES30::OnBufferManagerFrame()
{
    ++m_Frame;
    size_t kept = 0;
    for (DataBufferGLES30* buffer : m_Pending)
    {
        if (buffer->IsInFlight())
            m_Pending[kept++] = buffer;
        else
            AddFree(buffer);
    }
    m_Pending.resize(kept);
    if (m_Frame % kPurgeInterval == 0)
        PurgeIdleBuffers();
}

void BufferManagerGLES30::PurgeIdleBuffers()
{
    for (auto& free : m_Free)
        for (auto it = free.begin(); it != free.end();)
        {
            DataBufferGLES30* buffer = it->second;
            const double idle = double(m_Frame - buffer->GetLastUseFrame());
            const double sizeWeight = std::min(double(buffer->GetSize()) / kPurgeBytesPerFrame, kPurgeSizeCap);
            if (idle + sizeWeight >= kPurgeIdleLimit)
            {
                DeleteGLESObject(buffer);
                it = free.erase(it);
            }
            else
                ++it;
        }
}

void BufferManagerGLES30::ReleaseAllDataBuffers()
{
    for (DataBufferGLES30* buffer : m_Pending)
        DeleteGLESObject(buffer);
    m_Pending.clear();
    for (auto& free : m_Free)
    {
        for (auto& entry : free)
            DeleteGLESObject(entry.second);
        free.clear();
    }
}

size_t BufferManagerGLES30::GetFreeCount(int32_t kind) const
{
    return kind >= 0 && kind < kDataBufferKindCount ? m_Free[kind].size() : 0;
}

std::vector<int32_t> BufferManagerGLES30::GetFreeSizes(int32_t kind) const
{
    std::vector<int32_t> sizes;
    if (kind >= 0 && kind < kDataBufferKindCount)
        for (const auto& entry : m_Free[kind])
            sizes.push_back(entry.first);
    return sizes;
}

BufferManagerGLES30& GetBufferManagerGLES30()
{
    // Lives for the process; its buffers go with ReleaseAllDataBuffers while a context is current.
    static BufferManagerGLES30* manager = VORNA_NEW(BufferManagerGLES30, VORNA_MEMLABEL(GfxDevice))();
    return *manager;
}
