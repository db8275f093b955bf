// The system layer under the allocator templates: C library calls with a 16-byte size prefix.
#pragma once

#include <cstddef>
#include <cstdint>

struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* block, size_t size);
    static void Free(void* block);
    // The size stored in the prefix by Malloc or Realloc.
    static size_t GetSize(const void* block);
};
