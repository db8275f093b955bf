// Block cache readers: the file reader with its least-recently-used blocks and the memory-block reader.
//
// Rules kept: `FileCacherRead` blocks at or past the end of the file, memory blocks past the last and memory blocks
// never made (a download that ended early) are empty ranges, which the cursors report out of bounds; `DirectRead`
// gives zeros for bytes no block holds.
//
// How the file block cache does its work (the blocks themselves are the engine's: 7168 bytes, two kept, least
// recently used unpinned block evicted first, contents never changing once read): blocks are filled with
// positioned reads (`File::ReadAt`, one `pread`) instead of a seek and a buffered read; when misses run in file
// order (right after the block filled before, or right after the window), one read fills a 256 KiB window (a file
// shorter than that: a window of its own size) and the blocks in it are locked where they lie there (copied to
// their own buffers only if still cached, unlocked, when the window is read anew; while one of them is locked, as
// when an object's read reads another object of the file, in-order misses are read alone); the evicted block's
// buffer and list entry are reused for the next block instead of being freed and allocated again (the few cached
// blocks are a short list, searched one by one). A cursor locks a block through `LockCacheSpan`: a block seen in
// the window comes with the window's following bytes (the window is not read anew while it is locked), so an
// object that crosses blocks inside the window copies straight from it; the memory reader over one array spans to
// the array's end. An array longer than what the locked span holds takes that part from it, the whole blocks
// after it straight from the file into the array (`DirectRead`, one copy, not cached) and the tail through its
// block. A `SerializedFile` keeps the block its latest object read ended in locked (`CacheReadLock`) and hands it
// to the next read, which takes it over when it begins in its span: most objects lock and unlock nothing, and one
// that lies wholly in that span sets its cursor up inline from its start and size. `FindObject` takes the index
// straight from the id when the ids run without gaps; the object table's records are taken in one loop and stored
// field by field; the read cursor asks for the path only when it reports a range error, takes the reader's block
// size and length once per file (range checks compare with that), and keeps its position, remaining bytes,
// counts' range test and alignment inline; a string whose bytes lie in the locked span is sized and copied over
// (no call into the string's general replace).
//
// A file cut short after it was opened (its length was taken then) reads as an error, never as stale bytes: a
// block holds only the bytes its read returned, and `DirectRead` returns how many leading bytes the source had
// (zeros for the rest); the cursor fails the read with the corruption message ("[Position out of bounds! end >
// where the bytes stopped]"), an array read that way is all zeros and leaves the position where it began.
#include "Runtime/Serialize/CacheReader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

FileCacherRead::FileCacherRead(const std::string& path, uint64_t blockSize, uint64_t maximumCachedBlocks)
    : m_BlockSize(blockSize), m_MaximumCachedBlocks(maximumCachedBlocks)
{
    m_Path = MakeAbsolutePath(path);
    // The file size is the 32-bit size of the file; a missing file counts as empty.
    int64_t size = FileSizeAtPath(m_Path);
    m_FileSize = size < 0 ? 0 : static_cast<int64_t>(static_cast<uint32_t>(size));
    if (!m_File.Open(m_Path, kFileModeRead, FileOpenSilent))
        ErrorString("Could not open file " + m_Path + " for read");
}

FileCacherRead::~FileCacherRead()
{
    for (CacheBlock& entry : m_CachedBlocks)
        FreeMemory(entry.data, VORNA_MEMLABEL(File));
    m_CachedBlocks.clear();
    if (m_ReadAhead != nullptr)
        FreeMemory(m_ReadAhead, VORNA_MEMLABEL(File));
    m_File.Close();
}

uint64_t FileCacherRead::ValidBytes(int block) const
{
    const int64_t start = static_cast<int64_t>(block) * static_cast<int64_t>(m_BlockSize);
    if (block < 0 || start >= m_FileSize)
        return 0;
    return std::min<uint64_t>(m_BlockSize, static_cast<uint64_t>(m_FileSize - start));
}

uint64_t FileCacherRead::DirectRead(void* buffer, uint64_t position, uint64_t size)
{
    if (static_cast<uint64_t>(m_FileSize) - position < size)
        LogMessage("m_FileSize - position < size", 0, "", 0, 0x8011);
    // File reads take 32-bit lengths; larger ranges go in chunks. A read that ends early (the end of the
    // file, or a file cut short since it was opened) stops there: the rest reads as zeros.
    uint8_t* const out = static_cast<uint8_t*>(buffer);
    uint64_t done = 0;
    while (done < size && position + done <= static_cast<uint64_t>(INT_MAX))
    {
        const int chunk = static_cast<int>(std::min<uint64_t>(size - done, INT_MAX / 2));
        const int got = m_File.ReadAt(static_cast<int64_t>(position + done), out + done, chunk);
        done += static_cast<uint64_t>(std::max(0, got));
        if (got < chunk)
            break;
    }
    if (done < size)
        std::memset(out + done, 0, size - done);
    return done;
}

bool FileCacherRead::WindowIsPinned() const
{
    for (const CacheBlock& cached : m_CachedBlocks)
        if (cached.lockCount != 0 && cached.view != cached.data)
            return true;
    return false;
}

void FileCacherRead::DetachFromWindow()
{
    for (CacheBlock& entry : m_CachedBlocks)
    {
        if (entry.view != entry.data)
        {
            std::memcpy(entry.data, entry.view, entry.valid);
            entry.view = entry.data;
        }
    }
}

void FileCacherRead::FillBlock(int block, CacheBlock& entry)
{
    uint8_t* const data = entry.data;
    entry.view = data;
    entry.valid = 0;
    const uint64_t n = ValidBytes(block);
    const int32_t previous = m_LastFilled;
    m_LastFilled = block;
    if (n < 1)
        return;
    const int64_t position = static_cast<int64_t>(block) * static_cast<int64_t>(m_BlockSize);
    const uint64_t windowBlocks = m_BlockSize == 0 ? 1 : std::max<uint64_t>(1, kReadAheadBytes / m_BlockSize);
    const bool inWindow = m_ReadAhead != nullptr && block >= m_ReadAheadFirst &&
                          static_cast<uint64_t>(block - m_ReadAheadFirst) < windowBlocks;
    // A locked block seen in the window holds the window: its cursor reads the bytes where they lie, so the
    // window is not read anew under it, and this block is read alone.
    // In order: right after the block filled before, or right after the window (whose blocks a cursor may
    // have read through one block's span without filling them).
    const bool follows = (previous >= 0 && block == previous + 1) ||
                         (m_ReadAhead != nullptr && static_cast<uint64_t>(block - m_ReadAheadFirst) == windowBlocks &&
                          m_ReadAheadBytes == windowBlocks * m_BlockSize);
    const bool inOrder = !inWindow && windowBlocks > 1 && follows && (m_ReadAhead == nullptr || !WindowIsPinned());
    // No window read ever holds more than the file: a file shorter than the window gets a window of its
    // own whole blocks.
    if (inOrder && m_ReadAhead == nullptr)
    {
        const uint64_t fileBlocks = (static_cast<uint64_t>(m_FileSize) + m_BlockSize - 1) / m_BlockSize;
        m_ReadAhead = static_cast<uint8_t*>(AllocateMemory(std::min(windowBlocks, fileBlocks) * m_BlockSize, 16,
                                                           VORNA_MEMLABEL(File), 0, "", __LINE__));
    }
    // In-order misses read this block and the ones after it in one go; without a window (none could be
    // had) every block is read alone.
    if (inOrder && m_ReadAhead != nullptr)
    {
        DetachFromWindow();
        const uint64_t wanted =
            std::min<uint64_t>(windowBlocks * m_BlockSize, static_cast<uint64_t>(m_FileSize - position));
        m_ReadAheadFirst = block;
        m_ReadAheadBytes = static_cast<uint64_t>(
            std::max(0, m_File.ReadAt(position, m_ReadAhead, static_cast<int>(std::min<uint64_t>(wanted, INT_MAX)))));
    }
    else if (!inWindow)
    {
        // Fewer bytes than the block should hold (the file was cut short) leave the block short.
        entry.valid = static_cast<uint32_t>(std::max(0, m_File.ReadAt(position, data, static_cast<int>(n))));
        return;
    }
    const uint64_t offset = static_cast<uint64_t>(block - m_ReadAheadFirst) * m_BlockSize;
    if (offset < m_ReadAheadBytes && m_ReadAheadBytes - offset >= n)
    {
        entry.view = m_ReadAhead + offset;
        entry.valid = static_cast<uint32_t>(n);
        return;
    }
    // A window shorter than announced (the file was cut short) leaves the block short: only the bytes
    // that were read count.
    if (offset < m_ReadAheadBytes)
    {
        std::memcpy(data, m_ReadAhead + offset, m_ReadAheadBytes - offset);
        entry.valid = static_cast<uint32_t>(m_ReadAheadBytes - offset);
    }
}

FileCacherRead::CacheBlock* FileCacherRead::Find(int block)
{
    for (CacheBlock& entry : m_CachedBlocks)
        if (entry.block == block)
            return &entry;
    return nullptr;
}

const FileCacherRead::CacheBlock* FileCacherRead::Find(int block) const
{
    for (const CacheBlock& entry : m_CachedBlocks)
        if (entry.block == block)
            return &entry;
    return nullptr;
}

void FileCacherRead::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    CacheBlock* entry = m_LastLocked;
    if (entry == nullptr || entry->block != block)
        entry = Find(block);
    if (entry == nullptr)
    {
        // At the maximum, the least recently used unpinned block's buffer takes the new block; with every
        // block pinned (or below the maximum) a new buffer is made.
        if (m_CachedBlocks.size() >= m_MaximumCachedBlocks)
            entry = OldestUnpinned();
        if (entry == nullptr)
        {
            uint8_t* data = static_cast<uint8_t*>(
                AllocateMemory(m_BlockSize == 0 ? 1 : m_BlockSize, 16, VORNA_MEMLABEL(File), 0, "", __LINE__));
            m_CachedBlocks.push_back(CacheBlock{data, data, block, 0, 0, 0});
            entry = &m_CachedBlocks.back();
        }
        entry->block = block;
        entry->lockCount = 0;
        FillBlock(block, *entry);
    }
    entry->stamp = ++m_UseCounter;
    ++entry->lockCount;
    m_LastLocked = entry;
    // A block at or past the end has no valid bytes: begin == end.
    *begin = entry->view;
    *end = entry->view + entry->valid;
}

void FileCacherRead::LockCacheSpan(int block, uint8_t** begin, uint8_t** spanEnd)
{
    FileCacherRead::LockCacheBlock(block, begin, spanEnd);
    // The locked entry is the latest one. Whole and seen in the window, it is followed there by the file's
    // next bytes up to the window's end, which stays as it is while this block is locked.
    const CacheBlock* entry = m_LastLocked;
    if (entry != nullptr && entry->view != entry->data && entry->valid == m_BlockSize)
        *spanEnd = m_ReadAhead + m_ReadAheadBytes;
}

void FileCacherRead::UnlockCacheBlock(int block)
{
    CacheBlock* entry = m_LastLocked;
    if (entry == nullptr || entry->block != block)
        entry = Find(block);
    if (entry == nullptr)
        return;
    --entry->lockCount;
    if (entry->lockCount == 0 && m_CachedBlocks.size() > m_MaximumCachedBlocks)
        EvictOneBlock();
}

FileCacherRead::CacheBlock* FileCacherRead::OldestUnpinned()
{
    CacheBlock* victim = nullptr;
    for (CacheBlock& entry : m_CachedBlocks)
    {
        if (entry.lockCount != 0)
            continue;
        if (victim == nullptr || static_cast<uint32_t>(entry.stamp) < static_cast<uint32_t>(victim->stamp) ||
            (entry.stamp == victim->stamp && entry.block < victim->block))
            victim = &entry;
    }
    return victim;
}

bool FileCacherRead::EvictOneBlock()
{
    CacheBlock* victim = OldestUnpinned();
    if (victim == nullptr)
        return false;
    FreeMemory(victim->data, VORNA_MEMLABEL(File));
    // The last entry takes the victim's place: the list changed shape.
    *victim = m_CachedBlocks.back();
    m_CachedBlocks.pop_back();
    m_LastLocked = nullptr;
    return true;
}

void MemoryCacherReadBlocks::LockCacheBlock(int block, uint8_t** begin, uint8_t** end)
{
    const int64_t start = static_cast<int64_t>(block) * static_cast<int64_t>(m_BlockSize);
    // Blocks at or past the end do not exist in the caller's array, and a block never filled (a download
    // that ended early) is null: both give an empty range, which the cursors report as out of bounds.
    if (block < 0 || start >= m_Length || m_Blocks == nullptr || m_Blocks[block] == nullptr)
    {
        *begin = *end = nullptr;
        return;
    }
    *begin = m_Blocks[block];
    *end = *begin + std::min<uint64_t>(m_BlockSize, static_cast<uint64_t>(m_Length - start));
}

uint64_t MemoryCacherReadBlocks::DirectRead(void* buffer, uint64_t position, uint64_t size)
{
    if (size == 0)
        return 0;
    const uint64_t first = m_BlockSize == 0 ? 0 : position / m_BlockSize;
    const uint64_t last = m_BlockSize == 0 ? 0 : (position + size - 1) / m_BlockSize;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // The leading bytes copied before the first gap.
    uint64_t delivered = 0;
    bool gap = false;
    for (uint64_t i = first; i <= last; ++i)
    {
        uint8_t* begin;
        uint8_t* end;
        LockCacheBlock(static_cast<int>(i), &begin, &end);
        const uint64_t blockStart = i * m_BlockSize;
        const uint64_t from = position > blockStart ? position - blockStart : 0;
        const uint64_t wanted = std::min<uint64_t>(position + size - blockStart, m_BlockSize);
        const uint64_t to = std::min<uint64_t>(wanted, static_cast<uint64_t>(end - begin));
        if (to > from)
            std::memcpy(out + (blockStart + from - position), begin + from, to - from);
        // Bytes the blocks do not hold read as zeros rather than as whatever the buffer held.
        if (wanted > std::max(from, to))
            std::memset(out + (blockStart + std::max(from, to) - position), 0, wanted - std::max(from, to));
        if (!gap)
            delivered += to > from ? to - from : 0;
        gap = gap || to < wanted;
        UnlockCacheBlock(static_cast<int>(i));
    }
    return delivered;
}
