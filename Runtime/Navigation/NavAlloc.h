// The three allocation entry points of the navmesh runtime: 16-byte aligned blocks under the
// "Navigation" memory label. Failures return null; nothing throws.
#pragma once

#include <cstddef>
#include <new>

void* navAlloc(size_t size);
void* navRealloc(void* block, size_t newSize);
void navFree(void* block);

// Constructs a T in a navigation block; null when the block cannot be had.
template <class T, class... Args>
T* navNew(Args&&... args)
{
    void* block = navAlloc(sizeof(T));
    return block ? new (block) T(static_cast<Args&&>(args)...) : nullptr;
}
template <class T>
void navDelete(T* object)
{
    if (object)
    {
        object->~T();
        navFree(object);
    }
}

// A standard-library allocator over navAlloc, so containers carry the same label.
template <class T>
struct NavStlAllocator
{
    using value_type = T;
    NavStlAllocator() = default;
    template <class U>
    NavStlAllocator(const NavStlAllocator<U>&)
    {
    }
    T* allocate(size_t n)
    {
        void* block = navAlloc(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { navFree(block); }
    template <class U>
    bool operator==(const NavStlAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const NavStlAllocator<U>&) const
    {
        return false;
    }
};
