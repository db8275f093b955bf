// FixedBlockPool and the registry of pools destroyed at shut-down.
//
// Rules kept: the handed-out byte count is 64-bit; a pool belongs to one thread or its user; the pool registry is
// destroyed at shut-down.
#include "Runtime/Memory/FixedBlockPool.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Memory/StlAllocator.h"

// Carves large bubbles into equal blocks and recycles them last in, first out. Allocate pops the
// free-list head and adds a bubble when the list is empty; Deallocate pushes the block back, and
// recorded bubbles are released only by the destructor. The registry takes ownership of the pools
// given to it and tears them all down in one pass.
FixedBlockPool::FixedBlockPool(const char*, int blockSize, int bubbleSize, MemoryLabel label)
    : m_BlockSize(blockSize < 8 ? 8 : blockSize), m_BubbleSize(bubbleSize),
      m_BlocksPerBubble(bubbleSize / (blockSize < 8 ? 8 : blockSize)), m_Label(label)
{
}

FixedBlockPool::~FixedBlockPool()
{
    for (int i = 0; i < m_BubbleCount; ++i)
        FreeMemory(m_Bubbles[i], m_Label);
    FreeMemory(m_Bubbles, m_Label);
}

void FixedBlockPool::AddBubble()
{
    // A bubble smaller than one block yields zero blocks, and the final link below would then be
    // written in front of the bubble.
    if (m_BlocksPerBubble <= 0)
        return;
    char* bubble = static_cast<char*>(
        AllocateMemory(static_cast<size_t>(m_BubbleSize), 16, m_Label, kAllocateOptionNone, "", __LINE__));
    if (bubble == nullptr)
    {
        ErrorString("out of memory!");
        return;
    }
    if (m_BubbleCount == m_BubbleCapacity)
    {
        const int capacity = m_BubbleCapacity == 0 ? 1 : m_BubbleCapacity * 2;
        void** grown = static_cast<void**>(
            ReallocateMemory(m_Bubbles, sizeof(void*) * capacity, 16, m_Label, kAllocateOptionNone, "", __LINE__));
        // The bubble has no table slot yet, so the destructor could not find it; it is given back
        // here and the old table stays in use.
        if (grown == nullptr)
        {
            FreeMemory(bubble, m_Label);
            ErrorString("out of memory!");
            return;
        }
        m_Bubbles = grown;
        m_BubbleCapacity = capacity;
    }
    m_Bubbles[m_BubbleCount++] = bubble;
    // Address order inside the bubble; the last block points to the old head.
    for (int i = 0; i < m_BlocksPerBubble - 1; ++i)
    {
        // With three 16-byte blocks, offset 0 links to 16 and 16 to 32; the block at 32 gets the
        // old head.
        void* next = bubble + static_cast<size_t>(i + 1) * m_BlockSize;
        memcpy(bubble + static_cast<size_t>(i) * m_BlockSize, &next, sizeof(next));
    }
    memcpy(bubble + static_cast<size_t>(m_BlocksPerBubble - 1) * m_BlockSize, &m_FreeList, sizeof(m_FreeList));
    m_FreeList = bubble;
}

void* FixedBlockPool::Allocate(size_t size)
{
    if (size > static_cast<size_t>(m_BlockSize))
    {
        char text[128];
        snprintf(text, sizeof(text), "requested larger amount than block size! requested: %d, blocksize: %d",
                 static_cast<int>(size), m_BlockSize);
        ErrorString(text);
        return nullptr;
    }
    if (m_FreeList == nullptr)
        AddBubble();
    // Still empty means AddBubble failed or the bubble holds no block.
    if (m_FreeList == nullptr)
        return nullptr;
    void* block = m_FreeList;
    // The link must be read before the block is handed out, because the caller's data overwrites
    // it.
    memcpy(&m_FreeList, block, sizeof(m_FreeList));
    return block;
}

void FixedBlockPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    // The link replaces the block's first bytes, so its contents are gone once it is freed. The
    // block must come from this pool.
    memcpy(block, &m_FreeList, sizeof(m_FreeList));
    m_FreeList = block;
}

namespace
{
using PoolRegistry = std::vector<FixedBlockPool*, StlAllocator<FixedBlockPool*, kMemPoolAllocId>>;
PoolRegistry* gPoolRegistry = nullptr;
}

void InitializeFixedBlockPools()
{
    if (gPoolRegistry == nullptr)
        gPoolRegistry = new (VORNA_MEMLABEL(PoolAlloc), 16, "", __LINE__) PoolRegistry();
}

void RegisterFixedBlockPool(FixedBlockPool* pool)
{
    // Creates the registry on demand, so no earlier initialising call is needed.
    InitializeFixedBlockPools();
    gPoolRegistry->push_back(pool);
}

void CleanupFixedBlockPools()
{
    if (gPoolRegistry == nullptr)
        return;
    for (FixedBlockPool* pool : *gPoolRegistry)
    {
        pool->~FixedBlockPool();
        FreeMemory(pool, VORNA_MEMLABEL(PoolAlloc));
    }
    // The registry came from placement-style new, so it is destroyed by hand before its memory is
    // freed.
    gPoolRegistry->~PoolRegistry();
    FreeMemory(gPoolRegistry, VORNA_MEMLABEL(PoolAlloc));
    // Null makes a second clean-up a no-op and lets a later registration start a new registry.
    gPoolRegistry = nullptr;
}
