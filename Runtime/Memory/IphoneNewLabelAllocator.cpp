// IphoneNewLabelAllocator: malloc/realloc/free.
// The phone's C library answers 0 from malloc_size for a pointer it did not give out, which made
// Contains a safe query; glibc has no such query (malloc_usable_size on a foreign pointer reads
// garbage), so each block carries a 16-byte prefix: the raw start and a tag derived from the block address.
//
// Rules kept: glibc has no `malloc_size` answering 0 for foreign pointers, so blocks carry a 16-byte prefix (raw
// start, address-derived tag) for `Contains`; alignments are multiples of 16 but not always powers of two (33
// becomes 48), so blocks are placed inside a `malloc` block rather than with `posix_memalign`.
#include "Runtime/Memory/IphoneNewLabelAllocator.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace
{
constexpr size_t kPrefix = 16;
constexpr uintptr_t kTagKey = 0x5A17C0DE9E3779B9ull;

inline uintptr_t TagFor(const void* block) { return reinterpret_cast<uintptr_t>(block) ^ kTagKey; }

inline void* Finish(void* raw, size_t offset)
{
    char* block = static_cast<char*>(raw) + offset;
    const uintptr_t tag = TagFor(block);
    memcpy(block - 16, &raw, sizeof(raw));
    memcpy(block - 8, &tag, sizeof(tag));
    return block;
}

inline void* RawOf(const void* block)
{
    void* raw;
    memcpy(&raw, static_cast<const char*>(block) - 16, sizeof(raw));
    return raw;
}

// Alignments are multiples of 16 but not always powers of two (48 for 33), which posix_memalign cannot
// take: the block is placed at the first suitable address after the prefix inside a malloc block.
void* AllocateRaw(size_t size, int alignment)
{
    const size_t align = alignment > 16 ? static_cast<size_t>(alignment) : 16;
    const size_t slack = align > 16 ? align : 0;
    if (size > SIZE_MAX - kPrefix - slack)
        return nullptr;
    void* raw = malloc(size + kPrefix + slack);
    if (raw == nullptr)
        return nullptr;
    const uintptr_t first = reinterpret_cast<uintptr_t>(raw) + kPrefix;
    const uintptr_t block = (first + align - 1) / align * align;
    return Finish(raw, block - reinterpret_cast<uintptr_t>(raw));
}
}

void* IphoneNewLabelAllocator::Allocate(size_t size, int alignment) { return AllocateRaw(size, alignment); }

void* IphoneNewLabelAllocator::Reallocate(void* block, size_t size, int alignment)
{
    if (block == nullptr)
        return Allocate(size, alignment);
    void* raw = RawOf(block);
    const size_t oldOffset = static_cast<char*>(block) - static_cast<char*>(raw);
    if (alignment > 16 || oldOffset != kPrefix)
    {
        // A realloc keeps only malloc's own alignment: take an aligned block and copy.
        void* fresh = AllocateRaw(size, alignment);
        if (fresh == nullptr)
            return nullptr;
        const size_t old = GetUsableSize(block);
        memcpy(fresh, block, old < size ? old : size);
        Deallocate(block);
        return fresh;
    }
    if (size > SIZE_MAX - kPrefix)
        return nullptr;
    void* grown = realloc(raw, size + kPrefix);
    if (grown == nullptr)
        return nullptr;
    return Finish(grown, kPrefix);
}

void IphoneNewLabelAllocator::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The tag is cleared so a stale pointer to this address is no longer taken for a live block.
    memset(static_cast<char*>(block) - 8, 0, 8);
    free(RawOf(block));
}

bool IphoneNewLabelAllocator::Contains(const void* block)
{
    const uintptr_t a = reinterpret_cast<uintptr_t>(block);
    if (a < 4096 || (a & 15) != 0)
        return false;
    uintptr_t tag;
    memcpy(&tag, static_cast<const char*>(block) - 8, sizeof(tag));
    return tag == TagFor(block);
}

size_t IphoneNewLabelAllocator::GetUsableSize(const void* block) const
{
    if (block == nullptr)
        return 0;
    void* raw = RawOf(block);
    return malloc_usable_size(raw) - (static_cast<const char*>(block) - static_cast<char*>(raw));
}
