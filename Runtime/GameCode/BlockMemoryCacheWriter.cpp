// Block list of the cloning sink: grown on demand, trimmed to the written length, freed last first.
#include "Runtime/GameCode/BlockMemoryCacheWriter.h"

#include <algorithm>

#include "Runtime/Memory/MemoryManager.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label) : m_Label(label) { m_Blocks.reserve(256); }

BlockMemoryCacheWriter::~BlockMemoryCacheWriter() { ResizeBlocks(0); }

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    while (m_Blocks.size() > count)
    {
        FreeMemory(m_Blocks.back(), m_Label);
        m_Blocks.pop_back();
    }
    // Growth at least doubles the capacity, so locking blocks one after another seldom reallocates
    // the pointer array: needing 257 with 256 reserved makes room for 512.
    if (m_Blocks.capacity() < count)
        m_Blocks.reserve(std::max(count, m_Blocks.capacity() * 2));
    while (m_Blocks.size() < count)
        m_Blocks.push_back(
            static_cast<uint8_t*>(AllocateMemory(kBlockSize, 16, m_Label, kAllocateOptionNone, "", __LINE__)));
}

bool BlockMemoryCacheWriter::InitWriting(uint64_t size)
{
    m_Length = size;
    // The division rounds down and one is added: 0 or 255 bytes keep one block, 256 bytes keep
    // two.
    ResizeBlocks(static_cast<size_t>(size / kBlockSize) + 1);
    return true;
}

void BlockMemoryCacheWriter::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const size_t needed = static_cast<size_t>(block) + 1;
    // Growing may move the pointer array but not the blocks, so addresses handed out for earlier
    // blocks stay valid.
    if (m_Blocks.size() < needed)
        ResizeBlocks(needed);
    *begin = m_Blocks[block];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}
