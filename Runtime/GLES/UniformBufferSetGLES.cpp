// Uniform buffers of the OpenGL ES 3.0 device.
//
// Rules kept: `SetData` refuses a write that would end past its buffer; values are compared before they are copied.
#include "Runtime/GLES/UniformBufferSetGLES.h"

#include <GLES3/gl3.h>

#include <cstring>

#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GLES/GLExtensionFunctions.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// The size sits in the upper 16 bits and the name id in the lower 16, so both must stay below
// 65536 for keys to be distinct and for the size to be read back with a shift. Name id 5 with size
// 64 gives 0x00400005.
uint32_t MakeKey(int nameId, int size) { return uint32_t(nameId) | (uint32_t(size) << 16); }
}

UniformBufferSetGLES::~UniformBufferSetGLES() { Clear(); }

void UniformBufferSetGLES::AddBuffer(int nameId, int size)
{
    const uint32_t key = MakeKey(nameId, size);
    for (uint32_t existing : m_Keys)
        if (existing == key)
            return;
    Entry entry;
    entry.data = static_cast<uint8_t*>(VORNA_MALLOC(VORNA_MEMLABEL(GfxDevice), size_t(size)));
    std::memset(entry.data, 0, size_t(size));
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    entry.buffer = buffer;
    // Recreate and Clear unregister with this same tagged name, so the three expressions must stay
    // identical.
    RegisterGpuMemory(0xB0000000u | buffer, size_t(size), this);
    entry.bindIndex = -1;
    // glBufferData with a null pointer leaves the contents undefined, so the first UploadAndBind
    // has to send the zeroed copy.
    entry.dirty = true;
    // Keys and entries are pushed together because one index addresses both vectors; GetSize and
    // the upload rely on it.
    m_Keys.push_back(key);
    m_Buffers.push_back(entry);
}

int UniformBufferSetGLES::FindBuffer(int nameId, int bindIndex, int size)
{
    const uint32_t key = MakeKey(nameId, size);
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        if (m_Keys[i] != key)
            continue;
        // A negative bindIndex makes this a plain lookup that keeps the binding stored earlier.
        if (bindIndex >= 0)
            m_Buffers[i].bindIndex = int16_t(bindIndex);
        return int(i);
    }
    return -1;
}

void UniformBufferSetGLES::ResetBindings()
{
    // m_Bound stays as it is, since the GL bindings still stand: a buffer given the same point
    // again needs no new bind.
    for (Entry& entry : m_Buffers)
        entry.bindIndex = -1;
}

void UniformBufferSetGLES::SetData(int index, int offset, const void* data, int length)
{
    // The index is tested first because GetSize reads m_Keys unchecked. In a 64-byte buffer, 4
    // bytes at offset 60 pass and at 61 are refused.
    if (index < 0 || size_t(index) >= m_Buffers.size() || offset < 0 || length < 0 || offset + length > GetSize(index))
        return;
    Entry& entry = m_Buffers[size_t(index)];
    uint8_t* at = entry.data + offset;
    if (length == 4)
    {
        uint32_t a, b;
        std::memcpy(&a, at, 4);
        std::memcpy(&b, data, 4);
        if (a == b)
            return;
    }
    else if (std::memcmp(at, data, size_t(length)) == 0)
        return;
    std::memcpy(at, data, size_t(length));
    entry.dirty = true;
}

void UniformBufferSetGLES::UploadAndBind()
{
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        Entry& entry = m_Buffers[i];
        if (entry.dirty)
        {
            glBindBuffer(GL_UNIFORM_BUFFER, entry.buffer);
            // The whole copy goes up even if four bytes changed.
            glBufferData(GL_UNIFORM_BUFFER, GLsizeiptr(m_Keys[i] >> 16), entry.data, GL_DYNAMIC_DRAW);
        }
        // A point outside 0 to 15 has no slot in m_Bound, so that buffer is uploaded but not
        // bound. If two entries share a point, the later one ends up bound.
        if (entry.bindIndex >= 0 && entry.bindIndex < 16 && m_Bound[entry.bindIndex] != entry.buffer)
        {
            if (gGL != nullptr && gGL->bindBufferBase != nullptr)
                gGL->bindBufferBase(GL_UNIFORM_BUFFER, GLuint(entry.bindIndex), entry.buffer);
            else
                glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(entry.bindIndex), entry.buffer);
            m_Bound[entry.bindIndex] = entry.buffer;
        }
        entry.dirty = false;
    }
}

void UniformBufferSetGLES::Recreate()
{
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        Entry& entry = m_Buffers[i];
        const int size = GetSize(int(i));
        // The record is keyed by the old name, so it must go before entry.buffer is overwritten.
        UnregisterGpuMemory(0xB0000000u | entry.buffer);
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_UNIFORM_BUFFER, buffer);
        glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
        entry.buffer = buffer;
        RegisterGpuMemory(0xB0000000u | buffer, size_t(size), this);
        entry.dirty = true;
    }
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    // The new context has nothing bound and may hand out the old names again; a stale entry here
    // would make UploadAndBind skip a bind that is needed.
    std::memset(m_Bound, 0, sizeof(m_Bound));
}

void UniformBufferSetGLES::Clear()
{
    for (Entry& entry : m_Buffers)
    {
        FreeMemory(entry.data, VORNA_MEMLABEL(GfxDevice));
        UnregisterGpuMemory(0xB0000000u | entry.buffer);
        GLuint buffer = entry.buffer;
        glDeleteBuffers(1, &buffer);
    }
    // GL may reuse deleted names, so an entry left here could match a later buffer that was never
    // bound.
    std::memset(m_Bound, 0, sizeof(m_Bound));
    m_Keys.clear();
    m_Buffers.clear();
}
