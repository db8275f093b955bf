// Block sources and sinks of the serialized-data cursors: the abstract reader and writer, the file
// reader with its small least-recently-used block cache, and the reader over blocks already in memory.
#pragma once

#include <cstdint>
#include <vector>
#include <string>

#include "Runtime/Files/File.h"

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}
    // Copies size bytes starting at byte position into the buffer and returns how many leading bytes the
    // source had; the bytes it lacks (past the end, a file cut short, a block never filled) read as zeros.
    virtual uint64_t DirectRead(void* buffer, uint64_t position, uint64_t size) = 0;
    // Pins block i; [begin, end) are its valid bytes (empty for a block at or past the end).
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    // Pins block i as LockCacheBlock does; [begin, spanEnd) are the file's bytes from the block's start on
    // that stay where they are while block i is locked: the block's valid bytes, or more where the following
    // blocks lie beside it in memory. UnlockCacheBlock(i) releases it.
    virtual void LockCacheSpan(int block, uint8_t** begin, uint8_t** spanEnd) { LockCacheBlock(block, begin, spanEnd); }
    virtual void UnlockCacheBlock(int block) = 0;
    virtual uint64_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // Logs "GetAddressOfMemory called on CacheReaderBase which does not support it" and returns null.
    virtual void* GetAddressOfMemory();
};

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}
    // The final size of the written data; true when it was accepted.
    virtual bool CompletedWriting(uint64_t size) = 0;
    virtual bool WriteHeaderAndCloseFile(const void*, uint64_t, uint64_t) { return false; }
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual uint64_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // Logs "GetAddressOfMemory called on CacheWriterBase which does not support it" and returns null.
    virtual void* GetAddressOfMemory();
};

// One open file with at most `maximum cached blocks` unpinned blocks kept; used by one serialized file,
// under the persistent manager's main lock. The least recently used unpinned block's buffer (and list
// entry) is reused for the next block rather than freed and allocated again. Blocks are filled with
// positioned reads; when misses run in file order a window of following blocks is read at once, and the
// blocks in it are locked where they lie in the window (their bytes are copied to their own buffers only
// if they are still cached, unlocked, when the window is read anew; while one of them is locked, as when
// an object's read reads another object of the file, in-order misses are read alone).
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const std::string& path, uint64_t blockSize, uint64_t maximumCachedBlocks);
    ~FileCacherRead() override;

    uint64_t DirectRead(void* buffer, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    // A block seen in the read-ahead window spans to the window's end: the window is not read anew while a
    // block viewed in it is locked.
    void LockCacheSpan(int block, uint8_t** begin, uint8_t** spanEnd) override;
    void UnlockCacheBlock(int block) override;
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }
    uint64_t GetFileLength() const override { return static_cast<uint64_t>(m_FileSize); }

    size_t GetCachedBlockCount() const { return m_CachedBlocks.size(); }
    bool IsBlockCached(int block) const { return Find(block) != nullptr; }

    // Bytes read ahead at most in one positioned read (whole blocks, at least one).
    static constexpr uint64_t kReadAheadBytes = 262144;

private:
    struct CacheBlock
    {
        uint8_t* data; // block-size bytes, 16-byte aligned, file memory label; owned
        // Where the block's bytes are: `data`, or the read-ahead window while the window holds them.
        uint8_t* view;
        int32_t block;
        int32_t lockCount;
        int32_t stamp; // the use counter at the latest lock
        // Bytes of the block that were read: fewer than ValidBytes when the file was cut short after it
        // was opened (the cursors then find the block short and fail the read).
        uint32_t valid;
    };
    // The cached blocks in no order: a few (the maximum, more only while pinned), searched one by one.
    using BlockList = std::vector<CacheBlock>;

    // Number of valid bytes of block i, never negative.
    uint64_t ValidBytes(int block) const;
    CacheBlock* Find(int block);
    const CacheBlock* Find(int block) const;
    // The least recently used unpinned block (on equal stamps the lowest index); null when all are pinned.
    CacheBlock* OldestUnpinned();
    bool EvictOneBlock();
    // Reads block i's valid bytes: viewed in the read-ahead window when it holds them all (the current one
    // or a new one read from the block on), else into the entry's own buffer.
    void FillBlock(int block, CacheBlock& entry);
    // Before the window is read anew: every cached block viewed in it gets its bytes in its own buffer.
    // Only unlocked ones may be moved so (a cursor holds a locked block's bytes where they are).
    void DetachFromWindow();
    // True while a locked block is viewed in the window.
    bool WindowIsPinned() const;

    BlockList m_CachedBlocks;
    // The entry of the latest lock, while it is in the list: a cursor unlocks the block it locked and locks
    // the same or the next one, so most calls need no search. Null once the list changes shape.
    CacheBlock* m_LastLocked = nullptr;
    uint64_t m_BlockSize;
    uint64_t m_MaximumCachedBlocks;
    int64_t m_FileSize;
    int32_t m_UseCounter = 0;
    std::string m_Path;
    File m_File;
    // Read-ahead window: owned (file memory label), made on the first in-order miss; holds
    // m_ReadAheadBytes bytes of the file from block m_ReadAheadFirst on.
    uint8_t* m_ReadAhead = nullptr;
    int32_t m_ReadAheadFirst = -1;
    uint64_t m_ReadAheadBytes = 0;
    int32_t m_LastFilled = -2;
};

// Data already in memory as equally sized blocks; the blocks stay the caller's.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t** blocks, int32_t length, uint64_t blockSize)
        : m_Blocks(blocks), m_Length(length), m_BlockSize(blockSize)
    {
    }

    uint64_t DirectRead(void* buffer, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override {}
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return "none"; }
    uint64_t GetFileLength() const override { return m_Length < 0 ? 0 : static_cast<uint64_t>(m_Length); }
    void* GetAddressOfMemory() override { return m_Blocks != nullptr && m_Length > 0 ? m_Blocks[0] : nullptr; }

private:
    uint8_t** m_Blocks;
    int32_t m_Length;
    uint64_t m_BlockSize;
};
