// The system layer under the allocator templates: C library calls with a 16-byte size prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct LowLevelAllocator
{
    static void* Malloc(size_t size);
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* block, size_t size);
    static void Free(void* block);
    // The size stored in the prefix by Malloc or Realloc. Inline: the general heap asks it on every free.
    static size_t GetSize(const void* block)
    {
        uint64_t stored = 0;
        memcpy(&stored, static_cast<const char*>(block) - 16, sizeof(stored));
        return static_cast<size_t>(stored);
    }
};
