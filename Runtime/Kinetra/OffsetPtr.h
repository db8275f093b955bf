// The pointer of constant blobs: a signed 64-bit distance from the field itself to its pointee (0 for
// null), with a cache of the resolved address. Blob structures refer to each other only through these and
// through counted arrays, so a blob can be moved as bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kinetra
{

template <class T>
class OffsetPtr
{
public:
    OffsetPtr() = default;
    // A copy would keep the distance but not the position: blob structures are never copied.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    T* Get() const
    {
        return m_Offset == 0
                   ? nullptr
                   : reinterpret_cast<T*>(reinterpret_cast<intptr_t>(&m_Offset) + static_cast<intptr_t>(m_Offset));
    }
    void Set(T* pointee)
    {
        m_Offset = pointee == nullptr ? 0 : reinterpret_cast<intptr_t>(pointee) - reinterpret_cast<intptr_t>(&m_Offset);
        m_Resolved = pointee;
    }
    // Resolves the offset and refreshes the cache.
    T* Resolve()
    {
        m_Resolved = Get();
        return m_Resolved;
    }
    bool IsNull() const { return m_Offset == 0; }
    int64_t GetOffset() const { return m_Offset; }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t i) const { return Get()[i]; }

private:
    int64_t m_Offset = 0;
    T* m_Resolved = nullptr; // never serialized
};

} // namespace kinetra
