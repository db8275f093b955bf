// The engine's growable array of trivially copyable elements: data, memory label, size and a capacity whose
// top bit marks storage the array does not own (a view into someone else's block, never freed). Storage is
// aligned to 16 bytes or the element's alignment, whichever is larger, so particle and vertex streams can be
// read with vector loads. Growth keeps the contents; new elements are left uninitialised unless a fill value
// is given. A failed allocation (the allocator reports it) leaves the array as it was.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Memory/MemoryManager.h"

template <class T>
class GrowableArray
{
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved bytewise");
    static constexpr uint64_t kNotOwned = uint64_t(1) << 63;
    static constexpr size_t kAlignment = alignof(T) > 16 ? alignof(T) : 16;

public:
    explicit GrowableArray(MemoryLabel label = VORNA_MEMLABEL(DynamicArray)) : m_Label(label) {}
    GrowableArray(const GrowableArray& other) : m_Label(other.m_Label) { Assign(other.begin(), other.end()); }
    GrowableArray& operator=(const GrowableArray& other)
    {
        if (this != &other)
            Assign(other.begin(), other.end());
        return *this;
    }
    ~GrowableArray() { FreeOwned(); }

    uint64_t size() const { return m_Size; }
    uint64_t capacity() const { return m_Capacity & ~kNotOwned; }
    bool empty() const { return m_Size == 0; }
    bool owns_data() const { return (m_Capacity & kNotOwned) == 0; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](uint64_t i) { return m_Data[i]; }
    const T& operator[](uint64_t i) const { return m_Data[i]; }
    T& back() { return m_Data[m_Size - 1]; }

    // Keeps the contents; a view becomes an owned copy when it must grow.
    void reserve(uint64_t n)
    {
        if (n > capacity())
            Reallocate(n, true);
    }
    // New elements are not initialised.
    void resize_uninitialized(uint64_t n)
    {
        if (n > capacity() && !Reallocate(std::max(n, capacity() * 2), true))
            return;
        m_Size = n;
    }
    void resize_initialized(uint64_t n, const T& value)
    {
        const uint64_t old = m_Size;
        resize_uninitialized(n);
        for (uint64_t i = old; i < m_Size; ++i)
            m_Data[i] = value;
    }
    void push_back(const T& value) { InsertRange(end(), &value, &value + 1); }
    // Grows the capacity to the larger of twice the old one and the new size when needed, moves the
    // elements from position up and copies [first, last) into the gap; first..last must not point into this
    // array. The first inserted element, or null when the memory could not be had (nothing inserted).
    T* InsertRange(T* position, const T* first, const T* last)
    {
        const uint64_t index = uint64_t(position - m_Data);
        const uint64_t count = uint64_t(last - first);
        const uint64_t newSize = m_Size + count;
        if (newSize > capacity() && !Reallocate(std::max(capacity() * 2, newSize), true))
            return nullptr;
        if (count > 0)
        {
            std::memmove(m_Data + index + count, m_Data + index, size_t(m_Size - index) * sizeof(T));
            std::memcpy(m_Data + index, first, size_t(count) * sizeof(T));
        }
        m_Size = newSize;
        return m_Data + index;
    }
    void clear() { m_Size = 0; }
    // Empties the array and frees what it owns.
    void clear_dealloc()
    {
        FreeOwned();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }
    // Replaces the contents with a copy of [first, last), which must not point into this array.
    void Assign(const T* first, const T* last)
    {
        const uint64_t n = uint64_t(last - first);
        if ((n > capacity() || !owns_data()) && !Reallocate(n, false))
            return;
        if (n != 0)
            std::memcpy(m_Data, first, size_t(n) * sizeof(T));
        m_Size = n;
    }
    // Makes the array a view of n elements at p that it never frees (what it owned is freed first).
    void assign_external(T* p, uint64_t n)
    {
        FreeOwned();
        m_Data = p;
        m_Size = n;
        m_Capacity = n | kNotOwned;
    }
    void swap(GrowableArray& other)
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    // Exactly n elements of owned storage; false (the array unchanged) when the allocation fails.
    bool Reallocate(uint64_t n, bool keepContents)
    {
        T* fresh = nullptr;
        if (n != 0)
        {
            fresh = static_cast<T*>(AllocateMemory(size_t(n) * sizeof(T), kAlignment, m_Label, 0, __FILE__, __LINE__));
            if (fresh == nullptr)
                return false;
        }
        const uint64_t kept = keepContents ? std::min(m_Size, n) : 0;
        if (kept != 0)
            std::memcpy(fresh, m_Data, size_t(kept) * sizeof(T));
        FreeOwned();
        m_Data = fresh;
        m_Capacity = n;
        m_Size = kept;
        return true;
    }
    void FreeOwned()
    {
        if (m_Data != nullptr && owns_data())
            FreeMemory(m_Data, m_Label);
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
};
