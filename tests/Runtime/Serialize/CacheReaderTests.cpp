// Block cache readers: block bounds, least-recently-used eviction, pinned blocks, memory blocks, and the
// cursor's direct reads of long arrays (across the read-ahead window's end, at the file's end, a file cut short).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/CacheCursors.h"
#include "Runtime/Serialize/CacheReader.h"
#include "SerializeTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

TEST(FileCacherRead, BlocksCoverFixedRangesAndTheLastIsShort)
{
    TempFolder folder;
    const std::vector<uint8_t> bytes = CountingBytes(10000);
    FileCacherRead reader(folder.Write("data", bytes), 7168, 2);
    EXPECT_EQ(reader.GetFileLength(), 10000u);
    EXPECT_EQ(reader.GetCacheSize(), 7168u);
    uint8_t* begin;
    uint8_t* end;
    reader.LockCacheBlock(0, &begin, &end);
    EXPECT_EQ(end - begin, 7168);
    EXPECT_EQ(0, std::memcmp(begin, bytes.data(), 7168));
    reader.UnlockCacheBlock(0);
    reader.LockCacheBlock(1, &begin, &end);
    ASSERT_EQ(end - begin, 2832);
    EXPECT_EQ(0, std::memcmp(begin, bytes.data() + 7168, 2832));
    reader.UnlockCacheBlock(1);
    // Past the end: no valid bytes.
    reader.LockCacheBlock(5, &begin, &end);
    EXPECT_EQ(begin, end);
    reader.UnlockCacheBlock(5);
}

TEST(FileCacherRead, InOrderReadAheadAndOutOfOrderBlocksHoldTheFilesBytesInTwoReusedBuffers)
{
    TempFolder folder;
    // Several read-ahead windows and a short last block.
    const int windowBlocks = static_cast<int>(FileCacherRead::kReadAheadBytes / 7168);
    const int last = windowBlocks * 5 / 3;
    const size_t size = 7168 * static_cast<size_t>(last) + 1234;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 7168) & 0xFF);
    FileCacherRead reader(folder.Write("large", bytes), 7168, 2);
    std::set<uint8_t*> buffers;
    auto check = [&](int block)
    {
        uint8_t* begin;
        uint8_t* end;
        reader.LockCacheBlock(block, &begin, &end);
        const size_t start = static_cast<size_t>(block) * 7168;
        const size_t expected = std::min<size_t>(7168, size - start);
        ASSERT_EQ(static_cast<size_t>(end - begin), expected) << "block " << block;
        EXPECT_EQ(0, std::memcmp(begin, bytes.data() + start, expected)) << "block " << block;
        buffers.insert(begin);
        reader.UnlockCacheBlock(block);
    };
    for (int block = 0; block <= last; ++block)
        check(block);
    // Out of order: blocks of the first window, the blocks around its end, the last ones.
    for (int block : {3, last - 1, 2, windowBlocks - 1, windowBlocks, windowBlocks + 1, last, 0, 1, 9, 10})
        check(block);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
    // Blocks lie in two reused buffers or where the read-ahead window holds them (its slots of whole blocks).
    const size_t windowSlots = FileCacherRead::kReadAheadBytes / 7168;
    EXPECT_LE(buffers.size(), 2u + windowSlots) << "an evicted block's buffer is reused for the next block";
}

// A block locked where the window holds it keeps its bytes when in-order reads go on past the window (as
// when an object's read reads another object of the same file): locked across them, and cached (unlocked)
// then locked again after the window was read anew.
TEST(FileCacherRead, BlocksSeenInTheWindowOutliveTheNextWindow)
{
    TempFolder folder;
    const int windowSlots = static_cast<int>(FileCacherRead::kReadAheadBytes / 7168);
    // Three windows' worth of blocks and a few more: the reads below go through all of them.
    const size_t size = 7168 * static_cast<size_t>(3 * windowSlots + 6);
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 13 + i / 7168 * 5) & 0xFF);
    FileCacherRead reader(folder.Write("window", bytes), 7168, 2);
    auto matches = [&](int block, const uint8_t* begin, const uint8_t* end)
    {
        return static_cast<size_t>(end - begin) == 7168 &&
               std::memcmp(begin, bytes.data() + static_cast<size_t>(block) * 7168, 7168) == 0;
    };
    uint8_t* begin;
    uint8_t* end;
    auto check = [&](int block)
    {
        reader.LockCacheBlock(block, &begin, &end);
        EXPECT_TRUE(matches(block, begin, end)) << "block " << block;
        reader.UnlockCacheBlock(block);
    };
    // Block 0 alone, then the first in-order miss reads a window of windowSlots blocks from block 1 on.
    check(0);
    reader.LockCacheBlock(1, &begin, &end);
    ASSERT_TRUE(matches(1, begin, end));
    uint8_t* const heldBegin = begin;
    uint8_t* const heldEnd = end;
    // Block 1 stays locked while the reads go on in order through two windows' worth of blocks.
    for (int block = 2; block <= 2 * windowSlots + 2; ++block)
        check(block);
    EXPECT_TRUE(matches(1, heldBegin, heldEnd)) << "the locked block's bytes stay where its cursor reads them";
    reader.UnlockCacheBlock(1);
    // With nothing locked, the next window is read; a block of the one before, still cached, comes back whole.
    const int last = 2 * windowSlots + 2;
    for (int block = last + 1; block <= last + windowSlots + 1; ++block)
    {
        reader.LockCacheBlock(block, &begin, &end);
        ASSERT_TRUE(matches(block, begin, end)) << block;
        reader.UnlockCacheBlock(block);
        if (block == last + 2)
            check(last + 1);
    }
    check(last + windowSlots);
    check(last + windowSlots + 1);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
}

// A file shorter than the read-ahead window: its window holds the rest of the file from the first in-order
// miss on, and every block, the short last one too, holds the file's bytes.
TEST(FileCacherRead, AFileShorterThanTheWindowIsReadWholeIntoItsWindow)
{
    TempFolder folder;
    const size_t size = 7168 * 5 + 100;
    ASSERT_LT(size, FileCacherRead::kReadAheadBytes);
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 11 + i / 7168 * 3) & 0xFF);
    FileCacherRead reader(folder.Write("short", bytes), 7168, 2);
    uint8_t* begin;
    uint8_t* end;
    reader.LockCacheBlock(0, &begin, &end);
    reader.UnlockCacheBlock(0);
    // The in-order miss of block 1 reads the window: its span reaches the file's end.
    uint8_t* spanEnd;
    reader.LockCacheSpan(1, &begin, &spanEnd);
    ASSERT_EQ(static_cast<size_t>(spanEnd - begin), size - 7168);
    EXPECT_EQ(0, std::memcmp(begin, bytes.data() + 7168, size - 7168));
    reader.UnlockCacheBlock(1);
    for (int block = 0; block <= 5; ++block)
    {
        reader.LockCacheBlock(block, &begin, &end);
        const size_t start = static_cast<size_t>(block) * 7168;
        const size_t expected = std::min<size_t>(7168, size - start);
        ASSERT_EQ(static_cast<size_t>(end - begin), expected) << "block " << block;
        EXPECT_EQ(0, std::memcmp(begin, bytes.data() + start, expected)) << "block " << block;
        reader.UnlockCacheBlock(block);
    }
    reader.LockCacheBlock(6, &begin, &end);
    EXPECT_EQ(begin, end) << "past the end";
    reader.UnlockCacheBlock(6);
}

TEST(FileCacherRead, EvictsTheLeastRecentlyUsedUnpinnedBlock)
{
    TempFolder folder;
    FileCacherRead reader(folder.Write("data", CountingBytes(4 * 100)), 100, 2);
    uint8_t* begin;
    uint8_t* end;
    reader.LockCacheBlock(0, &begin, &end);
    reader.UnlockCacheBlock(0);
    reader.LockCacheBlock(1, &begin, &end);
    reader.UnlockCacheBlock(1);
    reader.LockCacheBlock(2, &begin, &end);
    EXPECT_FALSE(reader.IsBlockCached(0));
    EXPECT_TRUE(reader.IsBlockCached(1));
    reader.UnlockCacheBlock(2);
    reader.LockCacheBlock(0, &begin, &end);
    EXPECT_EQ(begin[0], 0);
    EXPECT_FALSE(reader.IsBlockCached(1));
    EXPECT_TRUE(reader.IsBlockCached(2));
    reader.UnlockCacheBlock(0);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
}

TEST(FileCacherRead, PinnedBlocksGrowTheCacheUntilUnlocked)
{
    TempFolder folder;
    FileCacherRead reader(folder.Write("data", CountingBytes(400)), 100, 2);
    uint8_t* begin;
    uint8_t* end;
    reader.LockCacheBlock(0, &begin, &end);
    reader.LockCacheBlock(1, &begin, &end);
    reader.LockCacheBlock(2, &begin, &end);
    EXPECT_EQ(reader.GetCachedBlockCount(), 3u);
    reader.UnlockCacheBlock(2);
    EXPECT_EQ(reader.GetCachedBlockCount(), 2u);
    EXPECT_FALSE(reader.IsBlockCached(2));
    EXPECT_TRUE(reader.IsBlockCached(0));
    EXPECT_TRUE(reader.IsBlockCached(1));
    reader.UnlockCacheBlock(0);
    reader.UnlockCacheBlock(1);
}

TEST(FileCacherRead, DirectReadAndItsMessages)
{
    TempFolder folder;
    const std::vector<uint8_t> bytes = CountingBytes(1000);
    FileCacherRead reader(folder.Write("data", bytes), 256, 2);
    uint8_t buffer[300] = {};
    reader.DirectRead(buffer, 600, 300);
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 600, 300));
    {
        LogCapture capture;
        reader.DirectRead(buffer, 900, 200);
        EXPECT_TRUE(capture.Contains("m_FileSize - position < size"));
        EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 900, 100));
    }
    {
        LogCapture capture;
        EXPECT_EQ(reader.GetAddressOfMemory(), nullptr);
        EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheReaderBase which does not support it"));
    }
    EXPECT_EQ(reader.GetPathName(), folder.Path() + "/data");
}

TEST(FileCacherRead, MissingFileLogsAndStillExists)
{
    LogCapture capture;
    FileCacherRead reader("/tmp/vorna-serialize-missing-file", 128, 2);
    EXPECT_TRUE(capture.Contains("Could not open file /tmp/vorna-serialize-missing-file for read"));
    EXPECT_EQ(reader.GetFileLength(), 0u);
    uint8_t* begin;
    uint8_t* end;
    reader.LockCacheBlock(0, &begin, &end);
    EXPECT_EQ(begin, end);
    reader.UnlockCacheBlock(0);
}

TEST(MemoryCacherReadBlocks, BlockBoundsAndDirectReadAcrossBlocks)
{
    std::vector<uint8_t> bytes = CountingBytes(250000);
    std::vector<uint8_t> block0(bytes.begin(), bytes.begin() + 102400);
    std::vector<uint8_t> block1(bytes.begin() + 102400, bytes.begin() + 204800);
    std::vector<uint8_t> block2(bytes.begin() + 204800, bytes.end());
    uint8_t* blocks[] = {block0.data(), block1.data(), block2.data()};
    MemoryCacherReadBlocks reader(blocks, 250000, 102400);
    uint8_t* begin;
    uint8_t* end;
    reader.LockCacheBlock(2, &begin, &end);
    EXPECT_EQ(end - begin, 45200);
    reader.UnlockCacheBlock(2);
    reader.LockCacheBlock(3, &begin, &end);
    EXPECT_EQ(begin, end);

    uint8_t buffer[10] = {};
    reader.DirectRead(buffer, 102395, 10);
    EXPECT_EQ(0, std::memcmp(buffer, bytes.data() + 102395, 10));
    EXPECT_EQ(reader.GetPathName(), "none");
    EXPECT_EQ(reader.GetAddressOfMemory(), block0.data());
    EXPECT_EQ(reader.GetFileLength(), 250000u);
}

TEST(MemoryCacherReadBlocks, ABlockNeverFilledReadsAsEmptyAndFailsTheCursor)
{
    // A download that ended early: the table has room for two blocks, the second was never made.
    std::vector<uint8_t> block0 = CountingBytes(16);
    uint8_t* blocks[] = {block0.data(), nullptr};
    MemoryCacherReadBlocks reader(blocks, 32, 16);
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    reader.LockCacheBlock(1, &begin, &end);
    EXPECT_EQ(begin, nullptr);
    EXPECT_EQ(end, nullptr);

    uint8_t buffer[8];
    std::memset(buffer, 0xEE, sizeof(buffer));
    reader.DirectRead(buffer, 12, 8);
    EXPECT_EQ(0, std::memcmp(buffer, block0.data() + 12, 4));
    EXPECT_EQ(std::vector<uint8_t>(buffer + 4, buffer + 8), std::vector<uint8_t>(4, 0));

    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    LogCapture capture;
    CacheReadCursor cursor;
    cursor.Init(&reader, 0, 32);
    uint8_t word[8];
    cursor.SetPosition(12);
    cursor.ReadSlow(word, 8);
    EXPECT_TRUE(cursor.IsOutOfBounds());
    EXPECT_EQ(std::vector<uint8_t>(word, word + 8), (std::vector<uint8_t>{12, 13, 14, 15, 0, 0, 0, 0}));
    // The read wanted bytes up to 20; the blocks end at 16.
    EXPECT_EQ(capture.Count("[Position out of bounds! 20 > 16]"), 1);
    cursor.End();
}

namespace
{
// Bytes that differ from block to block and from their neighbours: i * 31 + i / 7168 * 7 + i / 251.
std::vector<uint8_t> PatternBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 31 + i / 7168 * 7 + i / 251) & 0xFF);
    return bytes;
}

// The little-endian 32-bit word of the bytes at the position, put together byte by byte.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

// Blocks of 7168 bytes: block 0 is read alone, the in-order miss of block 1 reads the window from block 1
// on, so the window ends where this block begins.
int WindowEndBlock() { return 1 + static_cast<int>(FileCacherRead::kReadAheadBytes / 7168); }
}

// Arrays longer than what the locked span holds: the span's part is copied from the read-ahead window, the
// whole blocks after it come straight from the file (never cached), the tail through its own block.
TEST(FileCacherReadDirect, AnArrayAcrossTheWindowsEndHoldsTheFilesBytes)
{
    TempFolder folder;
    const uint64_t windowEnd = static_cast<uint64_t>(WindowEndBlock()) * 7168;
    std::vector<uint8_t> bytes = PatternBytes(windowEnd + 7168 * 6);
    // An array of words whose count stands 104 bytes before the window's end: 100 bytes of it in the window,
    // then three whole blocks and 400 bytes of the fourth.
    const uint64_t countAt = windowEnd - 104;
    const uint32_t count = (100 + 3 * 7168 + 400) / 4;
    std::memcpy(bytes.data() + countAt, &count, 4);
    FileCacherRead reader(folder.Write("straddle", bytes), 7168, 2);

    BinaryReadTransfer transfer;
    CacheReadCursor& cursor = transfer.GetCursor();
    cursor.Init(&reader, 0, bytes.size());
    // In order through blocks 0 and 1: the window is read from block 1 on.
    uint32_t first = 0;
    cursor.Read(first);
    cursor.SetPosition(7168 + 8);
    cursor.Read(first);
    EXPECT_EQ(first, WordAt(bytes, 7168 + 8));
    cursor.SetPosition(countAt);
    std::vector<uint32_t> values;
    transfer.Transfer(values, "values");
    ASSERT_FALSE(cursor.IsOutOfBounds());
    ASSERT_EQ(values.size(), count);
    for (uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(values[i], WordAt(bytes, countAt + 4 + 4 * i)) << "element " << i;
    EXPECT_EQ(cursor.GetPosition(), countAt + 4 + 4 * uint64_t(count));
    // The whole blocks were never cached; the tail's block is, and the next value comes from it.
    const int windowEndBlock = WindowEndBlock();
    for (int block = windowEndBlock; block < windowEndBlock + 3; ++block)
        EXPECT_FALSE(reader.IsBlockCached(block)) << "block " << block;
    EXPECT_TRUE(reader.IsBlockCached(windowEndBlock + 3));
    uint32_t after = 0;
    cursor.Read(after);
    EXPECT_EQ(after, WordAt(bytes, countAt + 4 + 4 * uint64_t(count)));
    EXPECT_EQ(cursor.End(), countAt + 8 + 4 * uint64_t(count));
}

TEST(FileCacherReadDirect, AnArrayThatEndsTheFileAndAReadPastIt)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!", 2);
    TempFolder folder;
    const uint64_t windowEnd = static_cast<uint64_t>(WindowEndBlock()) * 7168;
    // The last block is short: 300 bytes after one whole block past the window.
    const std::vector<uint8_t> bytes = PatternBytes(windowEnd + 7168 + 300);
    FileCacherRead reader(folder.Write("end", bytes), 7168, 2);
    CacheReadCursor cursor;
    cursor.Init(&reader, 0, bytes.size());
    uint8_t byte = 0;
    cursor.Read(byte);
    cursor.SetPosition(7168);
    cursor.Read(byte);
    const uint64_t start = windowEnd - 50;
    cursor.SetPosition(start);
    std::vector<uint8_t> tail(bytes.size() - start, 0xEE);
    cursor.ReadDirect(tail.data(), tail.size());
    EXPECT_FALSE(cursor.IsOutOfBounds());
    EXPECT_EQ(tail, std::vector<uint8_t>(bytes.begin() + start, bytes.end()));
    EXPECT_EQ(cursor.GetPosition(), bytes.size());

    // One byte more passes both the file's end and the cursor's range: two messages, a zero, no move.
    LogCapture capture;
    uint8_t past = 0xEE;
    cursor.ReadDirect(&past, 1);
    EXPECT_TRUE(cursor.IsOutOfBounds());
    EXPECT_EQ(past, 0);
    const std::string end = std::to_string(bytes.size() + 1) + " > " + std::to_string(bytes.size()) + "]";
    EXPECT_EQ(capture.Count("[Position out of bounds! " + end), 2);
    EXPECT_EQ(cursor.End(), bytes.size());
}

// The file loses its end after the reader opened it (its length was taken then): a direct read that reaches
// past the new end and a block read there fail with the corruption message, the buffer all zeros.
TEST(FileCacherReadDirect, AFileCutShortAfterOpeningFailsTheReadsPastItsNewEnd)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!", 2);
    TempFolder folder;
    const std::vector<uint8_t> bytes = PatternBytes(7168 * 10 + 1000);
    const std::string path = folder.Write("cut", bytes);
    FileCacherRead reader(path, 7168, 2);
    ASSERT_EQ(reader.GetFileLength(), bytes.size());
    CacheReadCursor cursor;
    cursor.Init(&reader, 0, bytes.size());
    uint32_t word = 0;
    cursor.Read(word);
    ASSERT_EQ(truncate(path.c_str(), 30000), 0);

    // Block 2 (14336-21503) is still whole; the array from 14352 takes its 7152 bytes and then wants the
    // four whole blocks 21504-50175, of which the file now holds 8496 bytes.
    LogCapture capture;
    cursor.SetPosition(14352);
    std::vector<uint8_t> array(5 * 7168, 0xEE);
    cursor.ReadDirect(array.data(), array.size());
    EXPECT_TRUE(cursor.IsOutOfBounds());
    EXPECT_EQ(array, std::vector<uint8_t>(array.size(), 0));
    EXPECT_EQ(capture.Count("[Position out of bounds! 50176 > 30000]"), 1);
    EXPECT_EQ(cursor.GetPosition(), 14352u);
    cursor.End();

    // A fresh cursor: block 5 (35840 on) lies past the new end and reads as empty.
    CacheReadCursor again;
    again.Init(&reader, 0, bytes.size());
    again.SetPosition(35840 + 4);
    uint32_t value = 0xEEEEEEEE;
    again.Read(value);
    EXPECT_TRUE(again.IsOutOfBounds());
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(capture.Count("[Position out of bounds! 35848 > 35844]"), 1);
    again.End();
}

// An object read that begins in the span the read before it ended in takes that block's lock over; it must
// read as a read that locks its own block does: the same words, bounds, alignment and end, for objects inside
// the span, ending on its end, crossing it, empty, and beginning before the held block.
TEST(CacheReadCursor, AnObjectTakingOverTheHeldLockReadsAsOneLockingItsOwnBlock)
{
    TempFolder folder;
    const uint64_t windowEnd = static_cast<uint64_t>(WindowEndBlock()) * 7168;
    const std::vector<uint8_t> bytes = PatternBytes(windowEnd + 7168 * 3);
    const std::string path = folder.Write("held", bytes);
    const uint64_t length = bytes.size();
    struct Case
    {
        uint64_t previous; // where the read before began (8 bytes long)
        uint64_t start;
        uint64_t size;
        const char* what;
    };
    const Case cases[] = {
        {7168 + 100, 7168 + 108, 400, "right after the read before, inside the window"},
        {7168 + 100, 7168 * 2 + 12, 1000, "in a later block of the window"},
        {7168 + 100, 7168 + 108, windowEnd - (7168 + 108), "ending on the window's end"},
        {7168 + 100, windowEnd - 40, 200, "crossing the window's end"},
        {7168 + 100, 7168 + 108, 0, "empty"},
        {7168 * 3 + 8, 7168 + 40, 64, "beginning before the held block"},
        {100, 108, 300, "in the first block, read alone"},
        {100, 7000, 400, "crossing the end of the block read alone"},
        {100, 108, 7168 - 108, "ending on the end of the block read alone"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        FileCacherRead heldReader(path, 7168, 2);
        FileCacherRead ownReader(path, 7168, 2);
        // The same history for both: block 0 alone, then the window from block 1 on.
        for (FileCacherRead* reader : {&heldReader, &ownReader})
            for (int block : {0, 1})
            {
                uint8_t* begin;
                uint8_t* end;
                reader->LockCacheBlock(block, &begin, &end);
                reader->UnlockCacheBlock(block);
            }
        CacheReadLock held;
        {
            CacheReadCursor before;
            before.Init(&heldReader, 7168, length, c.previous, 8, held);
            uint32_t word = 0;
            before.Read(word);
            before.Read(word);
            EXPECT_EQ(before.End(held), c.previous + 8);
            ASSERT_NE(held.block, -1);
        }
        CacheReadCursor taken;
        CacheReadCursor own;
        taken.Init(&heldReader, 7168, length, c.start, c.size, held);
        own.Init(&ownReader, 7168, length, c.start, c.size);
        EXPECT_EQ(held.block, -1) << "the held lock is taken over or released";
        EXPECT_EQ(taken.GetPosition(), c.start);
        EXPECT_EQ(own.GetPosition(), c.start);
        EXPECT_EQ(taken.GetRemaining(), c.size);
        EXPECT_EQ(own.GetRemaining(), c.size);
        for (uint64_t n : {uint64_t(0), uint64_t(1), c.size / 2, c.size, c.size + 1})
            EXPECT_EQ(taken.FitsInRange(n), own.FitsInRange(n)) << n << " bytes";
        EXPECT_FALSE(taken.FitsInRange(c.size + 1));
        uint64_t at = c.start;
        if (c.size >= 4)
        {
            // One byte, then the alignment counts from the object's start.
            uint8_t byte = 0;
            uint8_t ownByte = 0;
            taken.ReadByte(byte);
            own.ReadByte(ownByte);
            EXPECT_EQ(byte, bytes[c.start]);
            EXPECT_EQ(ownByte, bytes[c.start]);
            taken.Align4();
            own.Align4();
            at += 4;
            EXPECT_EQ(taken.GetPosition(), at);
            EXPECT_EQ(own.GetPosition(), at);
        }
        for (; at + 4 <= c.start + c.size; at += 4)
        {
            uint32_t word = 0;
            uint32_t ownWord = 0;
            taken.Read(word);
            own.Read(ownWord);
            ASSERT_EQ(word, WordAt(bytes, at)) << "at " << at;
            ASSERT_EQ(ownWord, WordAt(bytes, at)) << "at " << at;
        }
        EXPECT_EQ(taken.GetRemaining(), own.GetRemaining());
        EXPECT_FALSE(taken.IsOutOfBounds());
        EXPECT_FALSE(own.IsOutOfBounds());
        EXPECT_EQ(taken.End(), at);
        EXPECT_EQ(own.End(), at);
    }
}
