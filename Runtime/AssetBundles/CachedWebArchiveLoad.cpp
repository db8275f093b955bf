/*
 * Loads a bundle from the download cache in two steps. Perform reads the entry's info, compares
 * the checksum if one is given, registers the files and leaves the bundle in m_Bundle; on failure
 * it stops early with m_Error set. IntegrateMainThread must follow it: it gives a newly made
 * bundle its instance id, stores that id and marks the operation done, after a failure too.
 */
#include "Runtime/AssetBundles/CachedWebArchiveLoad.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/WebArchive/WebArchiveFormat.h"

#include <atomic>
#include <vector>

namespace
{
const size_t kCrcBufferSize = 65536;

// The CRC-32 of the files' contents, in order; a file that cannot be opened adds nothing.
uint32_t CachedFilesCrc(const std::string& folder, const std::vector<std::string>& names)
{
    // One checksum runs on across the files, so contents "ab" and "c" give the same value as a
    // single "abc", and the order of the names matters.
    std::vector<uint8_t> buffer(kCrcBufferSize);
    uint32_t crc = 0xFFFFFFFFu;
    for (const std::string& name : names)
    {
        File file;
        if (!file.Open(JoinPath(folder, name), kFileModeRead, FileOpenSilent))
            continue;
        for (int read; (read = file.Read(buffer.data(), (int)buffer.size())) > 0;)
            crc = Crc32Update(crc, buffer.data(), (size_t)read);
        file.Close();
    }
    return ~crc;
}
} // namespace

AsyncCachedVornaWebStream::AsyncCachedVornaWebStream(const std::string& url, int version, uint32_t expectedCrc)
    : m_Url(url), m_Version(version), m_ExpectedCrc(expectedCrc)
{
}

void AsyncCachedVornaWebStream::Perform()
{
    DownloadCache& cache = *DownloadCacheManager::Get().GetCurrentCache();
    const std::string folder = cache.GetPath(DownloadCache::GetFolderName(m_Url, m_Version), false);
    int64_t time = 0;
    std::vector<std::string> names;
    // The info file's names are checked to stay inside the entry folder before any is joined.
    if (folder.empty() || !ReadEntryInfo(folder, time, &names) || names.empty())
    {
        m_Error = "Could not read __info file.";
        return;
    }
    const int64_t now = GetCacheTimeNow();
    WriteEntryInfo(folder, names, now);
    cache.Touch(folder, now);

    // An expected checksum of 0 turns the comparison off.
    if (m_ExpectedCrc != 0)
    {
        uint32_t crc = CachedFilesCrc(folder, names);
        if (crc != m_ExpectedCrc)
        {
            // The entry is removed both on disk and from the cache's records, so the mismatching
            // data is not found again. No file has been registered at this point.
            RemovePathRecursively(folder);
            cache.RemoveEntry(folder);
            m_Error = FormatString(
                "CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load cached AssetBundle",
                m_ExpectedCrc, crc);
            return;
        }
    }

    PersistentManager& manager = *GetPersistentManager();
    // Held across test and registration, so no other thread can take a name in between.
    manager.Lock();
    for (const std::string& name : names)
    {
        if (manager.IsStreamLoaded(name))
        {
            manager.Unlock();
            m_Error = "Cannot load cached AssetBundle. A file of the same name is already loaded from another "
                      "AssetBundle.";
            // Set only here, so a name conflict can be told from the other failures.
            m_NameConflict = true;
            return;
        }
        if (!manager.LoadExternalStream(name, JoinPath(folder, name)))
        {
            manager.Unlock();
            m_Error = "Cannot load cached AssetBundle.";
            return;
        }
    }
    manager.Unlock();

    const std::string& first = names.front();
    // The bundle is expected at local id 1, or at 2 when id 1 holds an object of class 150.
    const int localID = manager.GetClassIDFromPathAndFileID(first, 1) == 150 ? 2 : 1;
    if (manager.GetClassIDFromPathAndFileID(first, localID) == AssetBundle::kClassID)
    {
        Object* object = FindOrLoadObjectFromAnyThread(manager.GetInstanceIDFromPathAndFileID(first, localID));
        if (object != nullptr && object->IsDerivedFrom(AssetBundle::kClassID))
            m_Bundle = static_cast<AssetBundle*>(object);
    }
    // A bundle made here gets no instance id yet; IntegrateMainThread assigns it.
    if (m_Bundle == nullptr)
    {
        m_Bundle = static_cast<AssetBundle*>(
            ProduceObject<AssetBundle>(VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread));
        m_Bundle->Reset();
        m_Bundle->AwakeOnLoadingThread();
    }
    // UnloadAssetBundle takes the file names from this list when the bundle has no archive stream.
    m_Bundle->m_CachedFiles = std::make_unique<CachedBundleFiles>(CachedBundleFiles{m_Version, names});
    SetProgress(1.0f);
}

void AsyncCachedVornaWebStream::IntegrateMainThread()
{
    GetPersistentManager()->IntegrateAllThreadedObjects();
    if (m_Bundle != nullptr)
    {
        // An id of 0 marks a bundle made by Perform; one loaded from the file already has its id
        // and skips this.
        if (m_Bundle->GetInstanceID() == 0)
        {
            m_Bundle->AssignNewInstanceID();
            m_Bundle->AwakeAfterLoad(kDidLoadAssetBundleFromCache);
        }
        m_AssetBundleID = m_Bundle->GetInstanceID();
        m_Bundle = nullptr;
    }
    // Keeps the write of the bundle id ahead of the done mark for other threads.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    SetDone();
}

AsyncCachedVornaWebStream* LoadCachedWebArchiveAsync(const std::string& url, int version, uint32_t expectedCrc)
{
    AsyncCachedVornaWebStream* operation = new AsyncCachedVornaWebStream(url, version, expectedCrc);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
