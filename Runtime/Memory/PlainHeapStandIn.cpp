// Stand-in for the labelled memory manager: every label is served by the C library's heap.
// Replaced by the allocator router; listed in docs/stand-ins.md.
#include <cstdlib>
#include <cstring>
#include <malloc.h>

#include "Runtime/Memory/MemoryManager.h"

void* AllocateMemory(size_t size, size_t alignment, MemoryLabel, uint32_t, const char*, int)
{
    const size_t align = RoundAllocationAlignment(alignment == 0 ? 16 : alignment);
    void* block = nullptr;
    if (posix_memalign(&block, align, size == 0 ? 1 : size) != 0)
        return nullptr;
    return block;
}

void* ReallocateMemory(void* block, size_t newSize, size_t alignment, MemoryLabel label, uint32_t options,
                       const char* file, int line)
{
    if (block == nullptr)
        return AllocateMemory(newSize, alignment, label, options, file, line);
    void* fresh = AllocateMemory(newSize, alignment, label, options, file, line);
    if (fresh == nullptr)
        return nullptr;
    const size_t oldSize = malloc_usable_size(block);
    memcpy(fresh, block, oldSize < newSize ? oldSize : newSize);
    free(block);
    return fresh;
}

void FreeMemory(void* block, MemoryLabel) { free(block); }
