// A small set of integers kept as one ascending, duplicate-free array: collected once, then searched by
// halving or walked in order. Capacity doubles from 1 when an insertion finds the array full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

template <class T>
class SortedVectorSet
{
    static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

public:
    using iterator = T*;
    using const_iterator = const T*;

    SortedVectorSet() = default;
    SortedVectorSet(const SortedVectorSet&) = delete;
    SortedVectorSet& operator=(const SortedVectorSet&) = delete;
    ~SortedVectorSet() { delete[] m_Begin; }

    // (position of the element equal to value, true when it was inserted). Growth past the largest
    // representable size throws std::bad_alloc.
    std::pair<iterator, bool> insert(const T& value)
    {
        T* position = LowerBound(value);
        if (position != m_End && !(value < *position))
            return {position, false};
        if (m_End == m_Capacity)
        {
            const size_t index = static_cast<size_t>(position - m_Begin);
            Grow();
            position = m_Begin + index;
        }
        std::memmove(position + 1, position, static_cast<size_t>(m_End - position) * sizeof(T));
        *position = value;
        ++m_End;
        return {position, true};
    }

    // The element equal to value, or end().
    const_iterator find(const T& value) const
    {
        const T* position = const_cast<SortedVectorSet*>(this)->LowerBound(value);
        return position != m_End && !(value < *position) ? position : m_End;
    }

    const_iterator begin() const { return m_Begin; }
    const_iterator end() const { return m_End; }
    size_t size() const { return static_cast<size_t>(m_End - m_Begin); }
    size_t capacity() const { return static_cast<size_t>(m_Capacity - m_Begin); }
    bool empty() const { return m_Begin == m_End; }
    const T& operator[](size_t i) const { return m_Begin[i]; }

private:
    // First element not less than value, by repeated halving.
    T* LowerBound(const T& value)
    {
        T* first = m_Begin;
        size_t count = size();
        while (count > 0)
        {
            const size_t half = count / 2;
            T* middle = first + half;
            if (*middle < value)
            {
                first = middle + 1;
                count -= half + 1;
            }
            else
                count = half;
        }
        return first;
    }

    void Grow()
    {
        const size_t oldCapacity = capacity();
        if (oldCapacity > std::numeric_limits<size_t>::max() / (2 * sizeof(T)))
            throw std::bad_alloc();
        const size_t newCapacity = oldCapacity == 0 ? 1 : oldCapacity * 2;
        T* storage = new T[newCapacity];
        const size_t n = size();
        if (n != 0)
            std::memcpy(storage, m_Begin, n * sizeof(T));
        delete[] m_Begin;
        m_Begin = storage;
        m_End = storage + n;
        m_Capacity = storage + newCapacity;
    }

    T* m_Begin = nullptr;
    T* m_End = nullptr;
    T* m_Capacity = nullptr;
};
