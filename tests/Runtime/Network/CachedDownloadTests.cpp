// Downloads meant for the cache, from the loopback server: the archive's files land in the download cache
// and stay there with the server gone, expire at the next start once unused for too long, and are evicted
// when a later download needs the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Vorna/WWWConnection.h"
#include "Platform/Host/Folders.h"
#include "Runtime/DownloadCache/DiskCacheFileStreams.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Network/WWW.h"
#include "Runtime/WebArchive/DiskCacheServices.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TemporaryPath.h"

namespace
{
int64_t gCacheNow = 1700000000;
int64_t CacheClock() { return gCacheNow; }

std::vector<uint8_t> Bytes(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 9));
    return bytes;
}

class CachedDownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WWWConnectionIdleTimeoutSeconds = 60.0;
        m_Home = CreateTemporaryTestFolder("vorna-www");
        ASSERT_FALSE(m_Home.empty());
        HostSetHomeFolder(m_Home);
        gCacheNow = 1700000000;
        SetCacheClock(&CacheClock);
        Restart();
        InstallDownloadCacheServices();
    }
    void TearDown() override
    {
        InstallDiskCacheServices(nullptr);
        Cache().WaitForScan(20);
        SetCacheClock(nullptr);
        HostSetHomeFolder("");
        RemovePathRecursively(m_Home);
    }
    // A new start of the cache: scan, expiry and Temp clean-up.
    void Restart()
    {
        DownloadCacheManager::Get().Init();
        ASSERT_TRUE(Cache().WaitForScan(20));
    }
    static DownloadCache& Cache() { return *DownloadCacheManager::Get().GetCurrentCache(); }
    std::string EntryFolder(const std::string& url, int version) const
    {
        return m_Home + "/Library/VornaCache/Shared/" + DownloadCache::GetFolderName(url, version);
    }

    // Downloads the URL for the cache and waits until its archive is finished; the download's error or "".
    static std::string Download(const std::string& url, int version)
    {
        WWW* www = WWW::Create(url.c_str(), nullptr, -1, {}, true, version, 0);
        bool finished = PumpHttpUntil([&] { return www->IsFinished(); }, 10.0);
        HostHttpPoll(0.0);
        EXPECT_TRUE(finished);
        EXPECT_TRUE(www->WaitForStream());
        EXPECT_TRUE(www->UsesCache());
        std::string error = www->GetError() != nullptr ? www->GetError() : "";
        www->Release();
        return error;
    }

    std::string m_Home;
};
} // namespace

TEST_F(CachedDownloadTest, ArchiveIsCachedKeptWithoutTheServerExpiredAndEvicted)
{
    const std::vector<WebArchiveWriterFile> files = {{"CAB-level", Bytes(200000, 1)},
                                                     {"CAB-level.resS", Bytes(5000, 2)}};
    const std::vector<uint8_t> archive = WriteWebArchive(files);
    std::string first, second;
    {
        LoopbackHttpServer server([&](const LoopbackHttpRequest&)
                                  { return LoopbackReply(200, "OK", std::string(archive.begin(), archive.end())); });
        first = server.Url("/bundles/level.vorna3d");
        second = server.Url("/bundles/other.vorna3d");
        ASSERT_EQ(Download(first, 1), "");
        EXPECT_EQ(server.RequestCount(), 1u);
    }
    // The server is gone: the cached copy is all there is, and a new start finds it.
    const std::string folder = EntryFolder(first, 1);
    Restart();
    std::vector<CacheEntry> entries = Cache().GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, folder);
    int64_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadEntryInfo(folder, time, &names));
    EXPECT_EQ(names, (std::vector<std::string>{"CAB-level", "CAB-level.resS"}));
    for (const WebArchiveWriterFile& file : files)
    {
        std::vector<uint8_t> cached(file.bytes.size());
        ASSERT_EQ(FileSizeAtPath(folder + "/" + file.name), (int64_t)file.bytes.size());
        ASSERT_TRUE(ReadFileBytes(folder + "/" + file.name, cached.data(), cached.size()));
        EXPECT_EQ(cached, file.bytes) << file.name;
    }

    // Over the limit: the next download evicts the least recently used entry to make room.
    {
        LoopbackHttpServer server([&](const LoopbackHttpRequest&)
                                  { return LoopbackReply(200, "OK", std::string(archive.begin(), archive.end())); });
        second = server.Url("/bundles/other.vorna3d");
        Cache().SetMaximumSize(Cache().GetUsedSize() + 1000);
        gCacheNow += 10;
        ASSERT_EQ(Download(second, 0), "");
    }
    EXPECT_FALSE(DirectoryExists(folder));
    ASSERT_TRUE(DirectoryExists(EntryFolder(second, 0)));
    entries = Cache().GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, EntryFolder(second, 0));

    // Unused for longer than the expiration period: the next start deletes it.
    gCacheNow += DownloadCache::kExpirationPeriod + 11;
    Restart();
    EXPECT_TRUE(Cache().GetEntries().empty());
    EXPECT_FALSE(DirectoryExists(EntryFolder(second, 0)));
}
