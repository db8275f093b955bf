// Cached downloads from the loopback server: a miss downloads into the cache and reads the bundle from
// there; a hit needs no server; a damaged entry is dropped and downloaded again; failures become the
// download's error; the raw data are refused.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Vorna/WWWConnection.h"
#include "Platform/Host/Folders.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/CachedDownload/WWWCached.h"
#include "Runtime/DownloadCache/DiskCacheFileStreams.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Persistence/PathNamePersistentManager.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/SerializeWriter/SerializedFileWriter.h"
#include "Runtime/WebArchive/DiskCacheServices.h"
#include "Runtime/WebArchive/WebArchiveStream.h"
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/HttpPump.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TemporaryPath.h"

namespace
{
// Drives WWWCached end to end against a real disk cache in a temporary home folder. The fixture
// packs one hand-written bundle file into a web archive, which a loopback server hands out, and
// keeps the unpacked file for computing the CRC and comparing the cached bytes. Tests create a
// request, step it with Run or block in WaitForStream, then judge it by its error, the server's
// request count, the log and the files in the entry folder. Loaded bundles are shared state: one
// left loaded makes the next load of the same archive fail with a name conflict, so tests unload
// what they take.
void Int(std::vector<uint8_t>& out, int32_t value)
{
    // Lowest byte first whatever the host's byte order: 6 becomes 06 00 00 00. The cast to
    // unsigned comes before the shift, so negative values give their two's complement bytes.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(uint32_t(value) >> (8 * i)));
}

// A serialized file holding one asset bundle object with no assets, written by hand.
std::vector<uint8_t> EmptyBundleFile()
{
    // The fields go in by position with no tags, so adding, dropping or reordering one shifts the
    // meaning of those after it.
    std::vector<uint8_t> b;
    Int(b, 6);
    // The count 8 is needed because the literal holds zero bytes; without it the string would end
    // after "bundle". The length written before is 6, and the two zeros fill the name up to a
    // multiple of four.
    for (char c : std::string("bundle\0\0", 8))
        b.push_back(static_cast<uint8_t>(c));
    Int(b, 0); // preload table
    Int(b, 0); // container
    Int(b, 0); // main asset: preload index, size, reference
    Int(b, 0);
    Int(b, 0);
    Int(b, 0);
    Int(b, 0); // scripts
    Int(b, 0);
    Int(b, 1); // runtime compatibility
    return WriteSerializedFile({{1, AssetBundle::kClassID, b}}, {});
}

class WWWCachedTest : public ::testing::Test
{
protected:
    // The order matters: the home folder is set before the cache manager's Init, since the tests
    // look for the entries below that folder. A failed ASSERT leaves SetUp early and skips the
    // test body, but TearDown still runs.
    void SetUp() override
    {
        WWWConnectionIdleTimeoutSeconds = 60.0;
        InstallWWWConnectionServices();
        ResetRuntimeInstanceIDCounterForTests();
        ClassRegistryBuilder()
            .Engine({RegisterClass_NamedObject, RegisterClass_AssetBundle, RegisterClass_BuildSettings})
            .InitializeClassesOnly();
        CreatePathNamePersistentManager(2);
        m_Home = CreateTemporaryTestFolder("vorna-wwwcached");
        ASSERT_FALSE(m_Home.empty());
        HostSetHomeFolder(m_Home);
        DownloadCacheManager::Get().Init();
        ASSERT_TRUE(Cache().WaitForScan(20));
        InstallDownloadCacheServices();
        m_Files = {{"CAB-cached", EmptyBundleFile()}};
        const std::vector<uint8_t> archive = WriteWebArchive(m_Files);
        // Copied by iterator range, so zero bytes inside the archive survive in the string that
        // serves as the reply body.
        m_Archive.assign(archive.begin(), archive.end());
    }
    void TearDown() override
    {
        // Objects go while their managers and classes still exist: the preload manager first, then
        // the objects, then the persistent manager and the class registry.
        ReleasePreloadManager();
        ::DestroyAllObjects();
        CleanupPersistentManager();
        ClassRegistryBuilder::Teardown();
        InstallDiskCacheServices(nullptr);
        // A scan still running gets a bounded time to end before the folder is deleted.
        Cache().WaitForScan(20);
        HostSetHomeFolder("");
        RemovePathRecursively(m_Home);
    }
    // Dereferences the current cache without a check, so it belongs after Init in SetUp.
    static DownloadCache& Cache() { return *DownloadCacheManager::Get().GetCurrentCache(); }
    // Rebuilds the path of a cache entry on disk. The last part comes from DownloadCache itself,
    // so only the parent folders are spelled out here and must follow the cache's layout.
    std::string EntryFolder(const std::string& url, int version) const
    {
        return m_Home + "/Library/VornaCache/Shared/" + DownloadCache::GetFolderName(url, version);
    }
    // Runs the frame loop's steps until the download is done (bounded).
    static bool Run(WWW& www)
    {
        // True means finished, not succeeded: the 404 test gets true here as well and then reads
        // the error.
        return PumpHttpUntil(
            [&]
            {
                // Archive streams and preloading move on only when stepped, so both are updated
                // before the state is asked for.
                UpdateAllWebArchiveStreams();
                GetPreloadManager().UpdatePreloading();
                return www.IsDone();
            },
            20.0);
    }
    // A finished cached download's bundle, unloaded again (so that the next load may open its files).
    static bool TakeAndUnloadBundle(WWWCached& www)
    {
        // Asking for the bundle also takes it over: from then on neither Cancel nor Release
        // unloads it, which is why this helper does so itself.
        AssetBundle* bundle = www.GetAssetBundle();
        if (bundle == nullptr)
            return false;
        UnloadAssetBundle(*bundle, true);
        return true;
    }
    LoopbackHttpServer::Handler ServeArchive()
    {
        // The path is ignored, so every URL gets the same archive and differs just in its cache
        // entry. The handler reads m_Archive through the fixture, which outlives the servers local
        // to the test bodies.
        return [this](const LoopbackHttpRequest&) { return LoopbackReply(200, "OK", m_Archive); };
    }

    std::string m_Home;
    std::vector<WebArchiveWriterFile> m_Files;
    std::string m_Archive;
};
} // namespace

TEST_F(WWWCachedTest, MissDownloadsIntoTheCacheAndAHitNeedsNoServer)
{
    // Declared outside the block because the entry is found by URL and version: the second request
    // must use the very same string after the server is gone.
    std::string url;
    {
        LoopbackHttpServer server(ServeArchive());
        url = server.Url("/bundles/hero.vorna3d");
        LogCapture log;
        WWWCached* www = new WWWCached(url.c_str(), 3, 0);
        EXPECT_EQ(www->GetKind(), 2);
        ASSERT_TRUE(Run(*www));
        EXPECT_EQ(www->GetError(), nullptr);
        EXPECT_EQ(server.RequestCount(), 1u);
        EXPECT_EQ(log.Count("starting www download: " + url + "\n"), 1);
        // A miss logs this line too, for the read that follows the download, so it counts reads
        // from the cache and not hits.
        EXPECT_EQ(log.Count("loading from cache: " + url + "\n"), 1);
        EXPECT_FLOAT_EQ(www->GetProgress(), 1.0f);
        EXPECT_TRUE(TakeAndUnloadBundle(*www));
        www->Release();
    }
    ASSERT_TRUE(FileExists(EntryFolder(url, 3) + "/CAB-cached"));

    // The server is gone: the bundle comes out of the cache, with no download started.
    LogCapture log;
    WWWCached* again = new WWWCached(url.c_str(), 3, ComputeWebArchiveContentCrc(m_Files));
    ASSERT_TRUE(Run(*again));
    EXPECT_EQ(again->GetError(), nullptr);
    EXPECT_FLOAT_EQ(again->GetProgress(), 1.0f);
    // Searched without the URL, so a download of any address would be counted.
    EXPECT_EQ(log.Count("starting www download"), 0);
    EXPECT_TRUE(TakeAndUnloadBundle(*again));
    again->Release();
}

TEST_F(WWWCachedTest, DamagedCachedEntryIsDroppedAndDownloadedAgain)
{
    LoopbackHttpServer server(ServeArchive());
    const std::string url = server.Url("/bundles/damaged.vorna3d");
    const uint32_t crc = ComputeWebArchiveContentCrc(m_Files);
    WWWCached* first = new WWWCached(url.c_str(), 0, crc);
    ASSERT_TRUE(Run(*first));
    EXPECT_TRUE(TakeAndUnloadBundle(*first));
    first->Release();
    ASSERT_EQ(server.RequestCount(), 1u);

    struct Case
    {
        const char* what;
        const char* file;
        const char* bytes;
    } cases[] = {{"damaged file", "CAB-cached", "not a serialized file"}, {"damaged info", "__info", "garbage"}};
    // The first download is already counted, so the two cases must bring the server to 2 and then
    // 3 requests.
    size_t requests = 1;
    for (const Case& c : cases)
    {
        const std::string path = EntryFolder(url, 0) + "/" + c.file;
        // Overwrites one file of an otherwise whole entry. The second case relies on the first
        // having restored the entry, so that just the info file is damaged then.
        ASSERT_TRUE(WriteBytesToFile(c.bytes, strlen(c.bytes), path)) << c.what;
        WWWCached* www = new WWWCached(url.c_str(), 0, crc);
        ASSERT_TRUE(Run(*www)) << c.what;
        EXPECT_EQ(www->GetError(), nullptr) << c.what;
        EXPECT_EQ(server.RequestCount(), ++requests) << c.what;
        EXPECT_TRUE(TakeAndUnloadBundle(*www)) << c.what;
        www->Release();
        // The download replaced the damaged entry.
        std::vector<uint8_t> cached(m_Files[0].bytes.size());
        ASSERT_TRUE(ReadFileBytes(EntryFolder(url, 0) + "/CAB-cached", cached.data(), cached.size())) << c.what;
        EXPECT_EQ(cached, m_Files[0].bytes) << c.what;
    }
}

TEST_F(WWWCachedTest, FailedDownloadIsTheErrorAndRawDataAreRefused)
{
    LoopbackHttpServer server([](const LoopbackHttpRequest&) { return LoopbackReply(404, "Not Found", "gone"); });
    const std::string url = server.Url("/bundles/missing.vorna3d");
    WWWCached* www = new WWWCached(url.c_str(), 0, 0);
    ASSERT_TRUE(Run(*www));
    // ASSERT rather than EXPECT, since building a std::string from a null pointer below would be
    // undefined.
    ASSERT_NE(www->GetError(), nullptr);
    EXPECT_NE(std::string(www->GetError()).find("404"), std::string::npos) << www->GetError();
    EXPECT_EQ(www->GetAssetBundle(), nullptr);
    // Starts after the download has ended, so the counts below cover just the calls made from here
    // on.
    LogCapture log;
    EXPECT_EQ(www->GetData(), nullptr);
    EXPECT_EQ(www->GetSize(), 0);
    // One refusal from GetData and one from GetSize.
    EXPECT_EQ(log.Count(kWWWCachedDataRefused), 2);
    // Finished is stricter than done: Run saw IsDone become true, yet after an error this stays
    // false.
    EXPECT_FALSE(www->IsFinished());
    EXPECT_EQ(log.Count("You are trying to load data from a www stream which had the following error when "
                        "downloading.\n" +
                        std::string(www->GetError())),
              1);
    www->Release();
}

TEST_F(WWWCachedTest, AWaitWithNothingElsePollingRunsTheDownloadItself)
{
    LoopbackHttpServer server(ServeArchive());
    const std::string url = server.Url("/bundles/waited.vorna3d");
    LogCapture log;
    WWWCached* www = new WWWCached(url.c_str(), 0, 0);
    // No frame loop and no test pump runs meanwhile (a miss: the cache read, the download into the cache
    // and the read from there); the watchdog bounds the wait.
    std::atomic<bool> returned{false};
    // A blocked main thread cannot fail its own assertion, so the watchdog ends the whole process.
    // _Exit skips destructors and exit handlers, which might block in turn.
    BoundedTask watchdog(
        [&]
        {
            if (!WaitUntil([&] { return returned.load(); }, 30.0))
            {
                fprintf(stderr, "The wait on a cached download did not return within 30 s.\n");
                std::_Exit(1);
            }
        });
    // The result is kept and checked later, so that a failure cannot leave the test before the
    // watchdog is released.
    const bool waited = www->WaitForStream();
    // Must come before Finish: a watchdog that never sees the flag runs into its 30 s limit and
    // ends the process.
    returned.store(true);
    watchdog.Finish();
    EXPECT_TRUE(waited);
    EXPECT_TRUE(www->IsDone());
    EXPECT_EQ(www->GetError(), nullptr);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(log.Count("loading from cache: " + url + "\n"), 1);
    EXPECT_TRUE(TakeAndUnloadBundle(*www));
    www->Release();
    EXPECT_TRUE(FileExists(EntryFolder(url, 0) + "/CAB-cached"));
}

namespace
{
// Counts the bundles loaded by anyone, so the exact numbers expected below hold only if earlier
// bundles were unloaded.
size_t LoadedBundleCount()
{
    std::vector<Object*> bundles;
    FindObjectsOfType(AssetBundle::kClassID, &bundles, false);
    return bundles.size();
}
} // namespace

TEST_F(WWWCachedTest, NameConflictIsTheErrorWithoutADownload)
{
    LoopbackHttpServer server(ServeArchive());
    const std::string url = server.Url("/bundles/twice.vorna3d");
    WWWCached* first = new WWWCached(url.c_str(), 1, 0);
    ASSERT_TRUE(Run(*first));
    // Stays loaded on purpose, so that its CAB-cached file collides with the one in the second
    // request.
    AssetBundle* bundle = first->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    ASSERT_EQ(server.RequestCount(), 1u);

    WWWCached* second = new WWWCached(url.c_str(), 1, 0);
    ASSERT_TRUE(Run(*second));
    ASSERT_NE(second->GetError(), nullptr);
    EXPECT_STREQ(second->GetError(), "Cannot load cached AssetBundle. A file of the same name is already loaded "
                                     "from another AssetBundle.");
    EXPECT_EQ(second->GetAssetBundle(), nullptr);
    // Still one request: unlike a damaged entry, a name conflict does not lead to another
    // download.
    EXPECT_EQ(server.RequestCount(), 1u);
    second->Release();
    UnloadAssetBundle(*bundle, true);
    first->Release();
}

TEST_F(WWWCachedTest, CancelUnloadsABundleNobodyTook)
{
    LoopbackHttpServer server(ServeArchive());
    const std::string url = server.Url("/bundles/cancel.vorna3d");
    WWWCached* download = new WWWCached(url.c_str(), 0, 0);
    ASSERT_TRUE(Run(*download));
    EXPECT_TRUE(TakeAndUnloadBundle(*download));
    download->Release();

    // Read from the cache and cancelled before anyone asked for the bundle: unloaded.
    WWWCached* untaken = new WWWCached(url.c_str(), 0, 0);
    ASSERT_TRUE(Run(*untaken));
    // The bundle is loaded as soon as the request is done, before GetAssetBundle is called.
    EXPECT_EQ(LoadedBundleCount(), 1u);
    untaken->Cancel();
    EXPECT_EQ(LoadedBundleCount(), 0u);
    EXPECT_TRUE(untaken->IsDone());
    untaken->Release();

    // Once handed out, cancelling leaves it alone.
    WWWCached* taken = new WWWCached(url.c_str(), 0, 0);
    ASSERT_TRUE(Run(*taken));
    AssetBundle* bundle = taken->GetAssetBundle();
    ASSERT_NE(bundle, nullptr);
    taken->Cancel();
    EXPECT_EQ(LoadedBundleCount(), 1u);
    taken->Release();
    // Release leaves a taken bundle loaded too, so the test has to unload it.
    EXPECT_EQ(LoadedBundleCount(), 1u);
    UnloadAssetBundle(*bundle, true);
    // The one request is the first download; both later loads came from the cache.
    EXPECT_EQ(server.RequestCount(), 1u);
}
