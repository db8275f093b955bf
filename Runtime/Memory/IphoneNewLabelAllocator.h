// The allocator of label "NewDelete": plain C library blocks.
#pragma once

#include "Runtime/Memory/BaseAllocator.h"

class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* block, size_t size, int alignment) override;
    void Deallocate(void* block) override;
    bool Contains(const void* block) override;
    // Usable bytes of one of its blocks.
    size_t GetUsableSize(const void* block) const;
};
