// Navigation allocations go through the engine's labelled allocator, label "Navigation".
#include "Runtime/Navigation/NavAlloc.h"

#include "Runtime/Memory/MemoryManager.h"

// Allocating, resizing and freeing share this one label, and both allocating calls use the same
// alignment, so a block can pass between all three.
static const MemoryLabel kNavigationLabel = MakeMemoryLabel(kMemNavigationId);

void* navAlloc(size_t size)
{
    return AllocateMemory(size, 16, kNavigationLabel, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
}

void* navRealloc(void* block, size_t newSize)
{
    return ReallocateMemory(block, newSize, 16, kNavigationLabel, kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                            __LINE__);
}

void navFree(void* block)
{
    // Null is filtered out here and never reaches FreeMemory.
    if (block)
        FreeMemory(block, kNavigationLabel);
}
