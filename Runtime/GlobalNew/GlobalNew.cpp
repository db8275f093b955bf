// The program's global operators new and delete, routed through the memory manager under label
// "NewDelete". Linked into executables only when VORNA_ROUTE_GLOBAL_NEW is on.
#include <new>

#include "Runtime/Memory/MemoryManager.h"

// None of the throwing forms throws: an exhausted request yields null after the out-of-memory report.
void* operator new(size_t size)
{
    // A zero-byte request is raised to 4 bytes, so the manager is still asked for a real block;
    // the language expects a non-null pointer even for size 0. The 16 is the alignment for types
    // that bring no stricter one.
    return AllocateMemory(size == 0 ? 4 : size, 16, VORNA_MEMLABEL(NewDelete), 0, "Overloaded New", 0);
}
void* operator new[](size_t size)
{
    return AllocateMemory(size == 0 ? 4 : size, 16, VORNA_MEMLABEL(NewDelete), 0, "Overloaded New[]", 0);
}
// Because this form is noexcept, the new expression tests the result: on null it skips the
// constructor and yields null.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    // The size goes through unchanged, zero included; the 4-byte minimum belongs to the forms
    // without nothrow.
    return AllocateMemory(size, 16, VORNA_MEMLABEL(NewDelete), 0, "Overloaded New", 0);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateMemory(size, 16, VORNA_MEMLABEL(NewDelete), 0, "Overloaded New[]", 0);
}
void* operator new(size_t size, std::align_val_t alignment)
{
    // Over-aligned types select the align_val_t forms: one declared alignas(64) arrives with 64,
    // which replaces the fixed 16.
    return AllocateMemory(size == 0 ? 4 : size, static_cast<size_t>(alignment), VORNA_MEMLABEL(NewDelete), 0,
                          "Overloaded New", 0);
}
void* operator new[](size_t size, std::align_val_t alignment)
{
    return AllocateMemory(size == 0 ? 4 : size, static_cast<size_t>(alignment), VORNA_MEMLABEL(NewDelete), 0,
                          "Overloaded New[]", 0);
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateMemory(size, static_cast<size_t>(alignment), VORNA_MEMLABEL(NewDelete), 0, "Overloaded New", 0);
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateMemory(size, static_cast<size_t>(alignment), VORNA_MEMLABEL(NewDelete), 0, "Overloaded New[]", 0);
}

// The label has to match the one the new operators allocate under, so a change of label must be
// made on both sides.
void operator delete(void* block) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
void operator delete[](void* block) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
// Called when a constructor throws inside a nothrow new expression; an ordinary delete expression
// does not select it.
void operator delete(void* block, const std::nothrow_t&) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
// The size is dropped, so it does not matter that a request for 0 bytes was raised to 4.
void operator delete(void* block, size_t) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
void operator delete[](void* block, size_t) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
// The alignment is dropped too: over-aligned blocks are freed by block and label like the others.
void operator delete(void* block, std::align_val_t) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
void operator delete[](void* block, std::align_val_t) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { FreeMemory(block, VORNA_MEMLABEL(NewDelete)); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeMemory(block, VORNA_MEMLABEL(NewDelete));
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    FreeMemory(block, VORNA_MEMLABEL(NewDelete));
}
