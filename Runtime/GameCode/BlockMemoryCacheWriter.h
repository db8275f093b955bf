// The memory sink of object cloning: serialized bytes in 256-byte blocks that are reused from one object
// to the next, so copying a hierarchy needs memory for its largest object only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Memory/MemoryLabel.h"
#include "Runtime/Serialize/CacheReader.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Stores the length and makes the block list exactly (size / 256) + 1 blocks long.
    bool InitWriting(uint64_t size);
    bool FinishWriting() { return false; }
    // The write cursor reports the final size here: the same as InitWriting.
    bool CompletedWriting(uint64_t size) override { return InitWriting(size); }
    // Grows the list to hold the block; [begin, begin + 256).
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    uint64_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    uint64_t GetFileLength() const override { return m_Length; }

    uint8_t** GetBlocks() { return m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }
    int GetLockCount() const { return m_LockCount; }

private:
    void ResizeBlocks(size_t count);

    uint64_t m_Length = 0;
    int32_t m_LockCount = 0;
    MemoryLabel m_Label;
    // Owned blocks, 16-byte aligned under m_Label.
    std::vector<uint8_t*> m_Blocks;
};
