// A standard-library allocator that takes its memory from one memory label.
#pragma once

#include <cstddef>
#include <new>

#include "Runtime/Memory/MemoryManager.h"

// Lets standard containers draw their storage from the memory manager under one label fixed at
// compile time. It holds no state, so conversions between element types carry nothing over, and a
// block from one instance may be freed through any other with the same label.
template <class T, MemLabelIdentifier Label>
struct StlAllocator
{
    using value_type = T;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    // Spelled out because the default rebind of std::allocator_traits handles only type
    // parameters, and Label is a value.
    template <class U>
    struct rebind
    {
        using other = StlAllocator<U, Label>;
    };

    StlAllocator() = default;
    template <class U>
    StlAllocator(const StlAllocator<U, Label>&)
    {
    }

    T* allocate(size_t count)
    {
        void* block = AllocateMemory(count * sizeof(T), alignof(T) > 16 ? alignof(T) : 16, MakeMemoryLabel(Label),
                                     kAllocateOptionNone, "", __LINE__);
        // Containers do not test for null, so failure has to reach them as an exception.
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { FreeMemory(block, MakeMemoryLabel(Label)); }
    size_t max_size() const { return size_t(-1) / sizeof(T); }

    template <class U>
    bool operator==(const StlAllocator<U, Label>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const StlAllocator<U, Label>&) const
    {
        return false;
    }
};
