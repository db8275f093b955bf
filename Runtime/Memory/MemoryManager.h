// Labelled allocation entry points used by all engine code.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabel.h"

enum AllocateOptions : uint32_t
{
    kAllocateOptionNone = 0,
    kAllocateOptionReturnNullIfOutOfMemory = 1, // the request may fail quietly
};

// Alignment rounded up to a multiple of 16, at least 16.
constexpr size_t RoundAllocationAlignment(size_t alignment) { return ((alignment - 1) | 15) + 1; }

void* AllocateMemory(size_t size, size_t alignment, MemoryLabel label, uint32_t options, const char* file, int line);
void* ReallocateMemory(void* block, size_t newSize, size_t alignment, MemoryLabel label, uint32_t options,
                       const char* file, int line);
void FreeMemory(void* block, MemoryLabel label);
// The same as FreeMemory.
void FreeMemoryWithLabel(void* block, MemoryLabel label);

// The engine's labelled operator new: (size, label, alignment, file, line); options 0.
void* operator new(size_t size, MemoryLabel label, int alignment, const char* file, int line);
void operator delete(void* block, MemoryLabel label, int alignment, const char* file, int line);

// Ordered registry of memory held outside the allocators (for example by the graphics driver).
void RegisterExternalAllocation(void* address, size_t size, void* owner, const char* file, int line);
void UnregisterExternalAllocation(void* address);
// Bytes registered for the address; 0 when it is not registered.
size_t GetExternalAllocationSize(void* address);

#define VORNA_MALLOC(label, size) AllocateMemory((size), 16, (label), 0, "", __LINE__)
#define VORNA_MALLOC_ALIGNED(label, size, align) AllocateMemory((size), (align), (label), 0, "", __LINE__)
#define VORNA_REALLOC(label, block, size) ReallocateMemory((block), (size), 16, (label), 0, "", __LINE__)
#define VORNA_FREE(label, block) FreeMemory((block), (label))
// The type's own alignment when it needs more than 16 (a cache-line aligned member, for instance).
template <typename T>
constexpr int VornaNewAlignment()
{
    return alignof(T) > 16 ? static_cast<int>(alignof(T)) : 16;
}
#define VORNA_NEW(type, label) new ((label), VornaNewAlignment<type>(), "", __LINE__) type
