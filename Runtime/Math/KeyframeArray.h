// Growable array of trivially copyable curve keys under a memory label (data, label, 64-bit size and
// capacity), with the range insertion the curves use to add keys.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Memory/MemoryManager.h"

template <class T>
class KeyframeArray
{
    static_assert(std::is_trivially_copyable_v<T>, "keys are copied bytewise");

public:
    explicit KeyframeArray(MemoryLabel label = VORNA_MEMLABEL(DynamicArray)) : m_Label(label) {}
    KeyframeArray(const KeyframeArray& other) : m_Label(other.m_Label) { Assign(other.begin(), other.end()); }
    KeyframeArray& operator=(const KeyframeArray& other)
    {
        if (this != &other)
            Assign(other.begin(), other.end());
        return *this;
    }
    ~KeyframeArray() { Free(); }

    uint64_t size() const { return m_Size; }
    uint64_t capacity() const { return m_Capacity; }
    bool empty() const { return m_Size == 0; }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](uint64_t i) { return m_Data[i]; }
    const T& operator[](uint64_t i) const { return m_Data[i]; }

    void clear() { m_Size = 0; }
    void push_back(const T& value) { InsertRange(end(), &value, &value + 1); }

    void Assign(const T* first, const T* last)
    {
        const uint64_t count = uint64_t(last - first);
        if (count > m_Capacity && !Grow(count))
            return;
        if (count > 0)
            std::memmove(m_Data, first, size_t(count) * sizeof(T));
        m_Size = count;
    }

    // Grows the capacity to the larger of twice the old capacity and the new size when needed, moves
    // the elements from position up, copies [first, last) into the gap. first..last must not point
    // into this array. Returns the first inserted element.
    T* InsertRange(T* position, const T* first, const T* last)
    {
        const uint64_t index = uint64_t(position - m_Data);
        const uint64_t count = uint64_t(last - first);
        const uint64_t newSize = m_Size + count;
        if (newSize > m_Capacity)
        {
            const uint64_t doubled = m_Capacity * 2;
            if (!Grow(doubled > newSize ? doubled : newSize))
                return nullptr; // out of memory (already reported); nothing inserted
        }
        if (count > 0)
        {
            std::memmove(m_Data + index + count, m_Data + index, size_t(m_Size - index) * sizeof(T));
            std::memcpy(m_Data + index, first, size_t(count) * sizeof(T));
        }
        m_Size = newSize;
        return m_Data + index;
    }

private:
    bool Grow(uint64_t newCapacity)
    {
        T* block = static_cast<T*>(VORNA_MALLOC_ALIGNED(m_Label, size_t(newCapacity) * sizeof(T), alignof(T)));
        if (block == nullptr)
            return false;
        if (m_Data != nullptr)
        {
            std::memcpy(block, m_Data, size_t(m_Size) * sizeof(T));
            VORNA_FREE(m_Label, m_Data);
        }
        m_Data = block;
        m_Capacity = newCapacity;
        return true;
    }
    void Free()
    {
        if (m_Data != nullptr)
            VORNA_FREE(m_Label, m_Data);
        m_Data = nullptr;
        m_Size = m_Capacity = 0;
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
};
