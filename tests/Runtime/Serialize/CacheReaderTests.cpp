// Block cache readers: block bounds, least-recently-used eviction, pinned blocks, memory blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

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
    const size_t size = 7168 * 30 + 1234;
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
    for (int block = 0; block <= 30; ++block)
        check(block);
    for (int block : {3, 29, 2, 17, 18, 19, 30, 0, 1, 9, 10})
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
    const size_t size = 7168 * 60;
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 13 + i / 7168 * 5) & 0xFF);
    FileCacherRead reader(folder.Write("window", bytes), 7168, 2);
    const int windowSlots = static_cast<int>(FileCacherRead::kReadAheadBytes / 7168);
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
