// Web archive streams with a cache name write their contained files into the cache: moved into place at
// the finish, replacing an older copy, falling back to memory when the cache has no room, and writing
// files in the order their bytes arrive.
#include "tests/Runtime/DownloadCache/CacheTestFolder.h"

#include "Runtime/DownloadCache/DiskCacheFileStreams.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/WebArchive/DiskCacheServices.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "tests/support/BoundedWait.h"

#include <chrono>
#include <functional>
#include <set>

namespace
{
// The last path component without its query, "level.vorna3d" (13 characters), names the entry's
// folder. Version 0 hashes it as it stands and version 3 hashes "level.vorna3d@3" (15 characters),
// so the texts and lengths passed to Sha1Hex below must change together with this URL.
const char* const kUrl = "http://example.invalid/bundles/level.vorna3d?session=4";

// Repeatable pseudo-random bytes: the same size and seed give the same content, and the odd
// multiplier gives each seed its own starting state.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t x = seed * 2654435761u + 7;
    for (size_t i = 0; i < size; ++i)
    {
        // Unsigned arithmetic wraps modulo 2^32. The byte is taken from bits 16 to 23 because the
        // lowest bits of such a generator repeat after a few steps.
        x = x * 1103515245u + 12345u;
        bytes[i] = static_cast<uint8_t>(x >> 16);
    }
    return bytes;
}

// The sizes lie around Download's 50000-byte pieces: 300000 bytes are several pieces, 40000 less
// than one and 123457 no multiple. The last name has a subfolder, which the cache must create.
std::vector<WebArchiveWriterFile> SampleFiles()
{
    return {
        {"CAB-main", Pattern(300000, 1)}, {"CAB-main.resS", Pattern(40000, 2)}, {"extra/data.bin", Pattern(123457, 3)}};
}

// Waits (bounded) for the condition, updating the streams as the frame loop would.
bool WaitFor(const std::function<bool()>& condition)
{
    return WaitUntil(
        [&]
        {
            UpdateAllWebArchiveStreams();
            return condition();
        },
        20);
}

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // A missing file has size 0 and so gives an empty vector, as an empty or unreadable one does.
    // A test that expects an empty file must also check FileExists.
    std::vector<uint8_t> bytes(static_cast<size_t>(FileSizeAtPath(path)));
    if (!bytes.empty() && !ReadFileBytes(path, bytes.data(), bytes.size()))
        bytes.clear();
    return bytes;
}

// Cuts the folder and one slash off each joined path: with "/c/ab", the entry "/c/ab/__info" is
// cut at 6 and leaves "__info". The folder must come without a trailing slash. Subfolders appear
// as a single name and are not descended into.
std::set<std::string> Listing(const std::string& folder)
{
    std::set<std::string> entries, names;
    ListDirectoryEntries(folder, entries);
    for (const std::string& entry : entries)
        names.insert(entry.substr(folder.size() + 1));
    return names;
}

class DiskCacheStreamTest : public CacheTestFolder
{
protected:
    void SetUp() override
    {
        // The base goes first: it sets the home folder and initialises the cache manager before
        // the services are installed.
        CacheTestFolder::SetUp();
        InstallDownloadCacheServices();
    }
    void TearDown() override
    {
        InstallDiskCacheServices(nullptr);
        CacheTestFolder::TearDown();
    }

    // Feeds the archive in pieces to a stream with the cache name and waits until it is finished.
    std::string Download(const std::vector<uint8_t>& archive, int version, std::string* cacheName = nullptr,
                         int* kind = nullptr)
    {
        WebArchiveStream* stream = new WebArchiveStream(kUrl, version, 0);
        // Held until the error, cache name and stream kind are copied out; the stream is not
        // touched after Release.
        stream->Retain();
        for (size_t at = 0; at < archive.size(); at += 50000)
            stream->Feed(archive.data() + at, std::min<size_t>(50000, archive.size() - at), false);
        // The pieces above all pass false, so the end is announced by this call alone, without
        // bytes.
        stream->Feed(nullptr, 0, true);
        // ASSERT_TRUE would not compile in a function returning a string; with EXPECT_TRUE a
        // timeout is recorded and the stream is still released.
        EXPECT_TRUE(WaitFor([&] { return stream->IsDone() && stream->IsFinished(); }));
        stream->WaitAndUpdate();
        std::string error = stream->GetError();
        if (cacheName != nullptr)
            *cacheName = stream->GetCacheName();
        if (kind != nullptr)
            *kind = stream->GetFileStream() != nullptr ? stream->GetFileStream()->GetKind() : -1;
        stream->Release();
        return error;
    }
};
} // namespace

TEST_F(DiskCacheStreamTest, ContainedFilesAreMovedIntoTheCache)
{
    for (bool compressed : {true, false})
    {
        SCOPED_TRACE(compressed);
        WebArchiveWriterOptions options;
        options.compressed = compressed;
        std::vector<WebArchiveWriterFile> files = SampleFiles();
        std::string cacheName;
        int kind = -1;
        ASSERT_EQ(Download(WriteWebArchive(files, options), 3, &cacheName, &kind), "");
        EXPECT_EQ(cacheName, kUrl);
        EXPECT_EQ(kind, compressed ? kCompressedFileStreamDiskCache : kUncompressedFileStreamDiskCache);
        const std::string folder = Shared(Sha1Hex("level.vorna3d@3", 15));
        // "extra" is the subfolder of "extra/data.bin"; the loop below reads the file inside it.
        EXPECT_EQ(Listing(folder), (std::set<std::string>{"CAB-main", "CAB-main.resS", "__info", "extra"}));
        for (const WebArchiveWriterFile& file : files)
            EXPECT_EQ(ReadBytes(folder + "/" + file.name), file.bytes) << file.name;
        int64_t time = 0;
        std::vector<std::string> names;
        ASSERT_TRUE(ReadEntryInfo(folder, time, &names));
        EXPECT_EQ(time, gCacheTestNow);
        EXPECT_EQ(names, (std::vector<std::string>{"CAB-main", "CAB-main.resS", "extra/data.bin"}));
        // Registered with every byte written, and no temporary folder left.
        std::vector<CacheEntry> entries = Cache().GetEntries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].path, folder);
        EXPECT_EQ(entries[0].size, GetFolderSize(folder));
        EXPECT_TRUE(Listing(Root() + "/Temp").empty());
        // Both rounds use the same URL and version. Clearing the disk and the index makes the
        // second round a first-time move again, not a replacement.
        ASSERT_TRUE(RemovePathRecursively(folder));
        Cache().RemoveEntry(folder);
    }
}

TEST_F(DiskCacheStreamTest, FinishingAgainReplacesTheCachedCopy)
{
    std::vector<WebArchiveWriterFile> first = {{"CAB-a", Pattern(1000, 4)}, {"CAB-b", Pattern(1000, 5)}};
    std::vector<WebArchiveWriterFile> second = {{"CAB-a", Pattern(2000, 6)}};
    ASSERT_EQ(Download(WriteWebArchive(first), 0), "");
    ASSERT_EQ(Download(WriteWebArchive(second), 0), "");
    const std::string folder = Shared(Sha1Hex("level.vorna3d", 13));
    // The second archive has no CAB-b, so its absence shows that the whole folder was replaced and
    // not merged.
    EXPECT_EQ(Listing(folder), (std::set<std::string>{"CAB-a", "__info"}));
    EXPECT_EQ(ReadBytes(folder + "/CAB-a"), second[0].bytes);
    ASSERT_EQ(Cache().GetEntries().size(), 1u);
    EXPECT_EQ(Cache().GetUsedSize(), GetFolderSize(folder));
}

TEST_F(DiskCacheStreamTest, NoRoomInTheCacheGoesOnInMemory)
{
    // Far below the 463457 bytes of the sample files, so neither round can fit.
    Cache().SetMaximumSize(1000);
    std::vector<WebArchiveWriterFile> files = SampleFiles();
    for (bool compressed : {true, false})
    {
        WebArchiveWriterOptions options;
        options.compressed = compressed;
        std::string cacheName = "unchanged";
        int kind = -1;
        ASSERT_EQ(Download(WriteWebArchive(files, options), 0, &cacheName, &kind), "");
        EXPECT_EQ(cacheName, "");
        EXPECT_EQ(kind, compressed ? kCompressedFileStreamMemory : kUncompressedFileStreamMemory);
    }
    EXPECT_FALSE(DirectoryExists(Shared(Sha1Hex("level.vorna3d", 13))));
    EXPECT_TRUE(Listing(Root() + "/Temp").empty());
}

TEST_F(DiskCacheStreamTest, WritePassFollowsTheArrivingBytes)
{
    // Two files [0, 100) and [100, 250) fed in portions of 120 and 130 bytes; an empty file whose begin is
    // the end of the first portion is made (empty) in that portion.
    DiskCacheWriter writer(kUrl, 0);
    ASSERT_TRUE(writer.IsUsable());
    UncompressedFileStream list;
    // Each entry holds the name, the end offset, a null pointer and the begin offset, so "second"
    // covers [100, 250).
    list.m_Files = {{"first", 100, nullptr, 0}, {"empty", 120, nullptr, 120}, {"second", 250, nullptr, 100}};
    std::vector<uint8_t> data = Pattern(250, 7);
    std::string error;
    const std::string temp = writer.GetTemporaryFolder();
    // This portion covers [0, 120): all of "first" and the first 20 bytes of "second".
    writer.WritePass(list, 0, data.data(), 120, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadBytes(temp + "/first"), std::vector<uint8_t>(data.begin(), data.begin() + 100));
    EXPECT_TRUE(FileExists(temp + "/empty"));
    EXPECT_EQ(FileSizeAtPath(temp + "/empty"), 0);
    // Offset and data pointer advance by the same 120; the remaining 130 bytes complete the 150 of
    // "second".
    writer.WritePass(list, 120, data.data() + 120, 130, error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadBytes(temp + "/second"), std::vector<uint8_t>(data.begin() + 100, data.end()));
    EXPECT_TRUE(FileExists(temp + "/__lock"));
    EXPECT_TRUE(IsPathLocked(temp));
}

TEST_F(DiskCacheStreamTest, OverlappingEntriesFailInsteadOfLooping)
{
    DiskCacheWriter writer(kUrl, 0);
    UncompressedFileStream list;
    // "inner" covers [50, 100), inside the [0, 200) of "outer", so the ends fall from 200 to 100
    // along the list.
    list.m_Files = {{"outer", 200, nullptr, 0}, {"inner", 100, nullptr, 50}};
    std::vector<uint8_t> data = Pattern(120, 8);
    std::string error;
    writer.WritePass(list, 0, data.data(), data.size(), error);
    EXPECT_EQ(error, "Couldn't write to cache file!");
}

TEST_F(DiskCacheStreamTest, NamesLeavingTheFolderAreRefused)
{
    DiskCacheWriter writer(kUrl, 0);
    UncompressedFileStream list;
    // The ranges are adjacent, 10 bytes each, so only the names can cause a refusal.
    list.m_Files = {{"../escaped", 10, nullptr, 0},
                    {"/tmp/absolute", 20, nullptr, 10},
                    {"__info", 30, nullptr, 20},
                    {"fine", 40, nullptr, 30},
                    {"line\nbreak", 50, nullptr, 40}}; // would be two lines of the entry's info file
    std::vector<uint8_t> data = Pattern(50, 9);
    std::string error;
    writer.WritePass(list, 0, data.data(), data.size(), error);
    EXPECT_EQ(error, "Couldn't write to cache file!");
    const std::string temp = writer.GetTemporaryFolder();
    // "fine" comes after three refused names and is still written: a refusal sets the error
    // without ending the pass.
    EXPECT_EQ(Listing(temp), (std::set<std::string>{"__lock", "fine"}));
    EXPECT_FALSE(FileExists(Root() + "/Temp/escaped"));
}

TEST_F(DiskCacheStreamTest, AbortRemovesTheCachedCopyAndDestructionTheTemporaryFolder)
{
    ASSERT_EQ(Download(WriteWebArchive(SampleFiles()), 0), "");
    const std::string folder = Shared(Sha1Hex("level.vorna3d", 13));
    ASSERT_TRUE(DirectoryExists(folder));
    std::string temp;
    {
        // The inner scope runs the destructor before the last check. Abort alone drops the cached
        // copy but leaves the temporary folder.
        DiskCacheWriter writer(kUrl, 0);
        temp = writer.GetTemporaryFolder();
        std::string error;
        writer.Abort(error);
        EXPECT_EQ(error, "");
        EXPECT_FALSE(DirectoryExists(folder));
        EXPECT_TRUE(Cache().GetEntries().empty());
        EXPECT_TRUE(DirectoryExists(temp));
    }
    EXPECT_FALSE(DirectoryExists(temp));
}
