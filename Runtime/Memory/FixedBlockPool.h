// Blocks of one fixed size handed out from larger bubbles through a free list threaded through the
// free blocks. One thread per pool, or guarded by its user.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabel.h"

class FixedBlockPool
{
public:
    // The name is not stored. Blocks below 8 bytes are raised to 8 so a free block can hold the link.
    FixedBlockPool(const char* name, int blockSize, int bubbleSize, MemoryLabel label);
    ~FixedBlockPool();
    FixedBlockPool(const FixedBlockPool&) = delete;
    FixedBlockPool& operator=(const FixedBlockPool&) = delete;

    void* Allocate() { return Allocate(static_cast<size_t>(m_BlockSize)); }
    void* Allocate(size_t size);
    void Deallocate(void* block);

    int GetBlockSize() const { return m_BlockSize; }
    int GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    int GetBubbleCount() const { return m_BubbleCount; }

private:
    void AddBubble();

    int32_t m_BlockSize;
    int32_t m_BubbleSize;
    int32_t m_BlocksPerBubble;
    void** m_Bubbles = nullptr; // under the pool's label
    int32_t m_BubbleCount = 0;
    int32_t m_BubbleCapacity = 0;
    void* m_FreeList = nullptr;
    MemoryLabel m_Label;
};

// The pools destroyed at shut-down by CleanupFixedBlockPools, in registration order. A registered pool's
// object is allocated under label "PoolAlloc"; the clean-up destroys it and frees it there.
void RegisterFixedBlockPool(FixedBlockPool* pool);
void InitializeFixedBlockPools();
void CleanupFixedBlockPools();
