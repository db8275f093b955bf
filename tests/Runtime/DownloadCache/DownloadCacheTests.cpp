// Folder names, info files, the index with its eviction and expiry, the scan and the Temp clean-up.
#include "tests/Runtime/DownloadCache/CacheTestFolder.h"

#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Files/File.h"

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace
{
void MakeFile(const std::string& path, const std::string& bytes)
{
    ASSERT_TRUE(CreateDirectoryRecursive(path.substr(0, path.rfind('/'))));
    ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), path));
}

std::string ReadText(const std::string& path)
{
    std::string text;
    ReadTextFile(text, path);
    return text;
}

// An entry folder with one file of `size` bytes, last used at `time`.
std::string MakeEntry(const std::string& folder, size_t size, int64_t time)
{
    MakeFile(folder + "/data", std::string(size, 'x'));
    EXPECT_GT(WriteEntryInfo(folder, {"data"}, time), 0u);
    return folder;
}
} // namespace

TEST(DownloadCacheNames, Sha1OfKnownTexts)
{
    EXPECT_EQ(Sha1Hex("", 0), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Sha1Hex("abc", 3), "a9993e364706816aba3e25717850c26c9cd0d89d");
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    EXPECT_EQ(Sha1Hex(twoBlocks.data(), twoBlocks.size()), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
}

TEST(DownloadCacheNames, FolderNameHashesTheLastComponent)
{
    // Version 0 hashes the bare file name; other versions append "@<version>"; the query is cut.
    EXPECT_EQ(DownloadCache::GetFolderName("http://host/a/abc", 0), Sha1Hex("abc", 3));
    EXPECT_EQ(DownloadCache::GetFolderName("http://host/a/abc?x=1", 0), Sha1Hex("abc", 3));
    EXPECT_EQ(DownloadCache::GetFolderName("http://host/a/abc", 1), Sha1Hex("abc@1", 5));
    EXPECT_NE(DownloadCache::GetFolderName("http://host/a/abc", 1),
              DownloadCache::GetFolderName("http://host/a/abc", 0));
    // A query holding "/" names the folder from the part after it.
    EXPECT_EQ(DownloadCache::GetFolderName("http://host/get?file=a/abc", 0), Sha1Hex("abc", 3));
    // Whatever the URL holds, the name is 40 hex digits: never a path.
    EXPECT_TRUE(IsPlainCacheName(DownloadCache::GetFolderName("http://host/../../etc/", 7), false));
}

TEST(DownloadCacheNames, PlainNamesOnly)
{
    struct Case
    {
        const char* name;
        bool subfolders;
        bool plain;
    } cases[] = {
        {"CAB-main", false, true},    {"extra/data.bin", true, true}, {"extra/data.bin", false, false},
        {"..", true, false},          {"../x", true, false},          {"a/../b", true, false},
        {"/etc/passwd", true, false}, {"a\\b", true, false},          {"", true, false},
        {"a//b", true, false},        {"./a", true, false},           {"a/", true, false},
        {"two\nlines", true, false}, {"a/b\n", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainCacheName(c.name, c.subfolders), c.plain) << c.name;
}

TEST_F(CacheTestFolder, EntryInfoRoundTripsInItsTextForm)
{
    const std::string folder = m_Home + "/entry";
    ASSERT_TRUE(CreateDirectoryRecursive(folder));
    // "-1", the time, the count, the names: 3 + 11 + 2 + 9 + 15 bytes.
    EXPECT_EQ(WriteEntryInfo(folder, {"CAB-main", "extra/data.bin"}, 1700000000), 40u);
    EXPECT_EQ(ReadText(folder + "/__info"), "-1\n1700000000\n2\nCAB-main\nextra/data.bin\n");
    int64_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadEntryInfo(folder, time, &names));
    EXPECT_EQ(time, 1700000000);
    EXPECT_EQ(names, (std::vector<std::string>{"CAB-main", "extra/data.bin"}));
    // Times past 2038 keep their value.
    EXPECT_GT(WriteEntryInfo(folder, {"a"}, 4102444800), 0u);
    ASSERT_TRUE(ReadEntryInfo(folder, time, &names));
    EXPECT_EQ(time, 4102444800);
}

// Info files as found on disk: the format is "-1", the time, the count, then exactly that many names, one a line.
TEST_F(CacheTestFolder, EntryInfoFilesReadAsTheirFormatGives)
{
    const std::string folder = m_Home + "/entry";
    ASSERT_TRUE(CreateDirectoryRecursive(folder));
    using Names = std::vector<std::string>;
    struct Case
    {
        const char* what;
        std::string text;
        bool namesReadable;
        Names names;
        int64_t time; // -99: the time is unreadable
    } cases[] = {
        // Valid.
        {"two names", "-1\n1700000000\n2\nCAB-main\nextra/data.bin\n", true, {"CAB-main", "extra/data.bin"}, 1700000000},
        {"another negative marker", "-7\n5\n1\na\n", true, {"a"}, 5},
        {"last line without its line break", "-1\n5\n1\na", true, {"a"}, 5},
        {"empty lines between", "-1\n\n5\n1\n\na\n\n", true, {"a"}, 5},
        {"a time before 1970", "-1\n-5\n1\na\n", true, {"a"}, -5},
        // Zero names: the writer's file for an empty list.
        {"no names", "-1\n5\n0\n", true, {}, 5},
        {"no names, no last line break", "-1\n5\n0", true, {}, 5},
        // Truncated.
        {"empty file", "", false, {}, -99},
        {"marker only", "-1\n", false, {}, -99},
        {"no count", "-1\n5\n", false, {}, -99},
        {"names run out", "-1\n5\n3\na\nb\n", false, {}, 5},
        {"names missing", "-1\n5\n1\n", false, {}, 5},
        // Junk.
        {"a line past no names", "-1\n5\n0\njunk\n", false, {}, 5},
        {"a line past the names", "-1\n5\n1\na\njunk\n", false, {}, 5},
        {"no marker", "1\n5\n1\na\n", false, {}, -99},
        {"zero is no marker", "0\n5\n1\na\n", false, {}, -99},
        {"time no number", "-1\nfive\n1\na\n", false, {}, -99},
        {"time with a trailing letter", "-1\n5x\n1\na\n", false, {}, -99},
        {"time with a leading space", "-1\n 5\n1\na\n", false, {}, -99},
        {"time with a plus sign", "-1\n+5\n1\na\n", false, {}, -99},
        {"count no number", "-1\n5\none\na\n", false, {}, 5},
        {"count negative", "-1\n5\n-1\n", false, {}, 5},
        {"count past 64 bits", "-1\n5\n99999999999999999999\na\n", false, {}, 5},
        {"a name leaving the folder", "-1\n5\n1\n../outside\n", false, {}, 5},
        {"an absolute name", "-1\n5\n1\n/etc/passwd\n", false, {}, 5},
        {"a name with a backslash", "-1\n5\n1\na\\b\n", false, {}, 5},
        {"carriage returns", "-1\r\n5\r\n1\r\na\r\n", false, {}, -99},
    };
    for (const Case& c : cases)
    {
        MakeFile(folder + "/__info", c.text);
        int64_t time = -99;
        Names names{"left over"};
        EXPECT_EQ(ReadEntryInfo(folder, time, &names), c.namesReadable) << c.what;
        if (c.namesReadable)
        {
            EXPECT_EQ(names, c.names) << c.what;
            EXPECT_EQ(time, c.time) << c.what;
        }
        int64_t timeAlone = -99;
        EXPECT_EQ(ReadEntryInfo(folder, timeAlone, nullptr), c.time != -99) << c.what;
        if (c.time != -99)
            EXPECT_EQ(timeAlone, c.time) << c.what;
    }
    int64_t time = 0;
    EXPECT_FALSE(ReadEntryInfo(m_Home + "/no-such-entry", time, nullptr));
}

// What the writer writes its reader reads back, an empty list too; names the reader would refuse are not written
// and leave the previous file as it was.
TEST_F(CacheTestFolder, EntryInfoWriterAndReaderAgree)
{
    const std::string folder = m_Home + "/entry";
    ASSERT_TRUE(CreateDirectoryRecursive(folder));
    const std::vector<std::vector<std::string>> lists = {{}, {"a"}, {"sub/deeper/b.bin", "c", "CAB-1234"}};
    for (const std::vector<std::string>& list : lists)
    {
        ASSERT_GT(WriteEntryInfo(folder, list, 1700000123), 0u);
        int64_t time = 0;
        std::vector<std::string> names{"left over"};
        ASSERT_TRUE(ReadEntryInfo(folder, time, &names)) << list.size();
        EXPECT_EQ(time, 1700000123);
        EXPECT_EQ(names, list);
    }
    EXPECT_EQ(WriteEntryInfo(folder, {}, 42), 8u); // "-1\n42\n0\n": 3 + 3 + 2 bytes
    EXPECT_EQ(ReadText(folder + "/__info"), "-1\n42\n0\n");
    for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
             {"a", "two\nlines"}, {""}, {"../up"}, {"/root"}, {"a\\b"}, {"a//b"}})
    {
        EXPECT_EQ(WriteEntryInfo(folder, refused, 7), 0u) << refused.back();
        EXPECT_EQ(ReadText(folder + "/__info"), "-1\n42\n0\n") << refused.back();
    }
}

TEST_F(CacheTestFolder, CacheInfoIsWrittenByTheScanAndRead)
{
    MakeEntry(Shared("b"), 10, 1699999000);
    MakeEntry(Shared("a"), 20, 1699999500);
    ReinitCache();
    EXPECT_EQ(ReadText(Shared("__info")), "1712960000\n1\n1699999000\n");
    int64_t expiry = 0, oldest = 0;
    ASSERT_TRUE(ReadCacheInfo(Shared(), expiry, oldest));
    EXPECT_EQ(expiry, 1712960000);
    EXPECT_EQ(oldest, 1699999000);
    // The next start takes the stored expiry, even when the clock moved.
    gCacheTestNow += 1000;
    ReinitCache();
    EXPECT_EQ(Cache().GetExpiry(), 1712960000);
    MakeFile(Shared("__info"), "garbage\n");
    EXPECT_FALSE(ReadCacheInfo(Shared(), expiry, oldest));
    MakeFile(Shared("__info"), "5\n0\n7\n");
    EXPECT_FALSE(ReadCacheInfo(Shared(), expiry, oldest));
}

TEST_F(CacheTestFolder, ScanIndexesByLastUseAndDropsExpiredEntries)
{
    MakeEntry(Shared("new"), 100, gCacheTestNow - 10);
    MakeEntry(Shared("old"), 200, gCacheTestNow - 5000);
    MakeEntry(Shared("expired"), 300, gCacheTestNow - DownloadCache::kExpirationPeriod - 1);
    MakeFile(Shared("broken/data"), "1234");
    MakeFile(Shared("broken/__info"), "not an info file");
    ReinitCache();
    std::vector<CacheEntry> entries = Cache().GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    // An unreadable info file counts as least recently used.
    EXPECT_EQ(entries[0].path, Shared("broken"));
    EXPECT_EQ(entries[0].time, 0);
    EXPECT_EQ(entries[1].path, Shared("old"));
    EXPECT_EQ(entries[2].path, Shared("new"));
    EXPECT_FALSE(DirectoryExists(Shared("expired")));
    EXPECT_EQ(Cache().GetUsedSize(), entries[0].size + entries[1].size + entries[2].size);
    EXPECT_EQ(entries[1].size, GetFolderSize(Shared("old")));
    EXPECT_EQ(entries[1].size, 200u + FileSizeAtPath(Shared("old/__info")));
}

TEST_F(CacheTestFolder, TouchMovesBehindEqualAndOlderTimes)
{
    const int64_t t = gCacheTestNow;
    Cache().AddEntry(MakeEntry(Shared("a"), 1, t - 100), 1);
    Cache().AddEntry(MakeEntry(Shared("b"), 1, t - 50), 1);
    Cache().AddEntry(MakeEntry(Shared("c"), 1, t - 50), 1);
    Cache().Touch(Shared("a"), t - 50);
    std::vector<CacheEntry> entries = Cache().GetEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, Shared("b"));
    EXPECT_EQ(entries[1].path, Shared("c"));
    EXPECT_EQ(entries[2].path, Shared("a"));
}

TEST_F(CacheTestFolder, MakeRoomEvictsLeastRecentlyUsedAndSkipsLockedFolders)
{
    // The default maximum never needs eviction.
    EXPECT_TRUE(Cache().MakeRoom(1ull << 62));
    const int64_t t = gCacheTestNow;
    Cache().AddEntry(MakeEntry(Shared("oldest"), 100, t - 300), 100);
    Cache().AddEntry(MakeEntry(Shared("middle"), 100, t - 200), 100);
    Cache().AddEntry(MakeEntry(Shared("newest"), 100, t - 100), 100);
    Cache().SetMaximumSize(300);
    File lock;
    ASSERT_TRUE(lock.Open(Shared("oldest/__lock"), kFileModeWrite));
    ASSERT_TRUE(lock.Lock());
    EXPECT_TRUE(Cache().MakeRoom(100));
    EXPECT_TRUE(DirectoryExists(Shared("oldest")));
    EXPECT_FALSE(DirectoryExists(Shared("middle")));
    EXPECT_TRUE(DirectoryExists(Shared("newest")));
    EXPECT_EQ(Cache().GetUsedSize(), 200u);
    // Out of reach even with every unlocked entry gone.
    EXPECT_FALSE(Cache().MakeRoom(250));
    EXPECT_FALSE(DirectoryExists(Shared("newest")));
    EXPECT_EQ(Cache().GetUsedSize(), 100u);
    lock.Close();
    EXPECT_TRUE(Cache().MakeRoom(250));
    EXPECT_TRUE(Cache().GetEntries().empty());
}

TEST_F(CacheTestFolder, LimitAndExpiryHoldWhenTheClockMovesBack)
{
    MakeEntry(Shared("future"), 10, gCacheTestNow + 100000);
    gCacheTestNow -= 50000000;
    ReinitCache();
    // An entry from the clock's future is kept and stays evictable.
    ASSERT_EQ(Cache().GetEntries().size(), 1u);
    Cache().SetMaximumSize(Cache().GetUsedSize());
    EXPECT_TRUE(Cache().MakeRoom(1));
    EXPECT_EQ(Cache().GetUsedSize(), 0u);
}

TEST_F(CacheTestFolder, StartUpRemovesUnlockedTemporaryFolders)
{
    const std::string held = CreateTemporaryCacheFolder();
    const std::string crashed = CreateTemporaryCacheFolder();
    const std::string noLock = CreateTemporaryCacheFolder();
    ASSERT_FALSE(held.empty());
    EXPECT_EQ(held.size(), (Root() + "/Temp/").size() + 32);
    EXPECT_NE(held, crashed);
    File lock;
    ASSERT_TRUE(lock.Open(held + "/__lock", kFileModeWrite));
    ASSERT_TRUE(lock.Lock());
    MakeFile(crashed + "/__lock", "");
    MakeFile(noLock + "/part", "x");
    ReinitCache();
    EXPECT_TRUE(DirectoryExists(held));
    EXPECT_FALSE(DirectoryExists(crashed));
    EXPECT_FALSE(DirectoryExists(noLock));
    lock.Close();
}

// A cache that lives to the process's end, as the manager's does, whose scan is seen done only through
// IsScanDone: nobody joins its scan's thread, which must leave nothing behind (the thread sanitizer reports a
// finished thread nobody joined when the process ends).
TEST_F(CacheTestFolder, AScanSeenDoneInACacheThatIsNeverDestroyedLeavesNoThreadBehind)
{
    MakeEntry(Shared("older"), 30, gCacheTestNow - 20);
    MakeEntry(Shared("newer"), 40, gCacheTestNow - 10);
    static DownloadCache* const kept = new DownloadCache(); // never destroyed, like the manager's
    kept->Activate("Shared", true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!kept->IsScanDone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(kept->IsScanDone());
    const std::vector<CacheEntry> entries = kept->GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].path, Shared("older"));
    EXPECT_EQ(entries[1].path, Shared("newer"));
    // The cache stays, idle, its scan's thread ending by itself.
}

// A cache destroyed, or moved to another folder, while its scan runs: the scan stops and its thread is waited
// for before the cache goes or its index is rebuilt, so the index holds the new folder's entries only.
TEST_F(CacheTestFolder, DestroyingOrReactivatingDuringAScanWaitsForItsThread)
{
    for (int i = 0; i < 200; ++i)
        MakeEntry(Shared(FormatString("entry%03d", i)), 1, gCacheTestNow - 1000 + i);
    MakeEntry(Root() + "/Other/only", 5, gCacheTestNow - 3);
    for (int round = 0; round < 5; ++round)
    {
        auto cache = std::make_unique<DownloadCache>();
        cache->Activate("Shared", true);
        cache.reset();

        DownloadCache moved;
        moved.Activate("Shared", true);
        moved.Activate("Other", true);
        ASSERT_TRUE(moved.WaitForScan(20));
        const std::vector<CacheEntry> entries = moved.GetEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].path, Root() + "/Other/only");
        EXPECT_EQ(moved.GetUsedSize(), GetFolderSize(Root() + "/Other/only"));
    }
}
