// The OpenGL ES 3.0 uniform buffers: one GL buffer per distinct block (name id and byte size) with a CPU
// copy; values are compared before they are copied, and one pass uploads the changed copies and binds
// each buffer to its block's binding point. The thread owning the GL context only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class UniformBufferSetGLES
{
public:
    struct Entry
    {
        uint8_t* data = nullptr; // `size` bytes, owned
        uint32_t buffer = 0;
        int16_t bindIndex = -1;
        bool dirty = false;
    };

    UniformBufferSetGLES() = default;
    ~UniformBufferSetGLES();
    UniformBufferSetGLES(const UniformBufferSetGLES&) = delete;
    UniformBufferSetGLES& operator=(const UniformBufferSetGLES&) = delete;

    // Creates the buffer of (nameId, size) unless it exists: zeroed copy, GL storage, memory record.
    void AddBuffer(int nameId, int size);
    // The buffer's index or -1; bindIndex >= 0 becomes the entry's binding index.
    int FindBuffer(int nameId, int bindIndex, int size);
    void ResetBindings();
    // Copies and marks dirty only when the bytes differ. Writes outside the buffer are refused.
    void SetData(int index, int offset, const void* data, int length);
    void UploadAndBind();
    // After a context loss: each buffer is made again under a new name (the old one died with the context and
    // is not deleted), its copy marked for upload, and every binding point counted empty.
    void Recreate();
    void Clear();

    size_t Count() const { return m_Keys.size(); }
    const Entry& GetEntry(int index) const { return m_Buffers[size_t(index)]; }
    int GetSize(int index) const { return int(m_Keys[size_t(index)] >> 16); }
    uint32_t GetBound(int point) const { return m_Bound[point]; }

private:
    std::vector<uint32_t> m_Keys;
    std::vector<Entry> m_Buffers;
    uint32_t m_Bound[16] = {};
};
