// LowLevelAllocator: malloc/realloc/free with the requested size kept in a 16-byte prefix.
//
// Rules kept: `Calloc` is malloc and a clear (glibc's calloc bypasses its per-thread cache).
#include "Runtime/Memory/LowLevelAllocator.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr size_t kPrefix = 16;
}

void* LowLevelAllocator::Malloc(size_t size)
{
    if (size > SIZE_MAX - kPrefix)
        return nullptr;
    char* raw = static_cast<char*>(malloc(size + kPrefix));
    if (raw == nullptr)
        return nullptr;
    const uint64_t stored = size;
    memcpy(raw, &stored, sizeof(stored));
    return raw + kPrefix;
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    if (size != 0 && count > (SIZE_MAX - kPrefix) / size)
        return nullptr;
    const size_t bytes = count * size;
    // malloc and a clear rather than calloc: glibc's calloc skips the per-thread cache, and the heap's
    // bitmap takes and frees small tables at a high rate.
    char* raw = static_cast<char*>(malloc(bytes + kPrefix));
    if (raw == nullptr)
        return nullptr;
    memset(raw + kPrefix, 0, bytes);
    const uint64_t stored = bytes;
    memcpy(raw, &stored, sizeof(stored));
    return raw + kPrefix;
}

void* LowLevelAllocator::Realloc(void* block, size_t size)
{
    if (block == nullptr)
        return Malloc(size);
    if (size > SIZE_MAX - kPrefix)
        return nullptr;
    char* raw = static_cast<char*>(realloc(static_cast<char*>(block) - kPrefix, size + kPrefix));
    if (raw == nullptr)
        return nullptr;
    const uint64_t stored = size;
    memcpy(raw, &stored, sizeof(stored));
    return raw + kPrefix;
}

void LowLevelAllocator::Free(void* block)
{
    if (block != nullptr)
        free(static_cast<char*>(block) - kPrefix);
}
