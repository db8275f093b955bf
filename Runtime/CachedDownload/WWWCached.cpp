// Rules kept: the bundle made from an archive kept in memory is made once and remembered (a second request would
// meet the archive's files already registered and fail). The script API's constructor and dispose calls are not
// written yet.

#include "Runtime/CachedDownload/WWWCached.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/CachedWebArchiveLoad.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/WebArchive/WebArchiveStream.h"

namespace
{
// Between turns of a blocking wait.
constexpr double kBlockingStep = 0.05;

void RefuseData() { ErrorString(kWWWCachedDataRefused); }

// Gives null both for an ID that resolves to nothing and for an object of another type.
AssetBundle* BundleOfInstanceID(int32_t instanceID)
{
    return dynamic_cast<AssetBundle*>(PPtrBase::Dereference(instanceID));
}
} // namespace

WWWCached::WWWCached(const char* url, int32_t version, uint32_t checksum)
    : WWW(false, version, checksum), m_Url(url != nullptr ? url : "")
{
    // The operation stays null when the cache is not ready or no read could be started; both cases
    // fall through to a download kept in memory.
    if (DownloadCacheManager::Get().IsReady())
        m_Operation = LoadCachedWebArchiveAsync(m_Url, m_Version, m_Checksum);
    if (m_Operation == nullptr)
        StartDownload(false);
}

WWWCached::~WWWCached()
{
    ReleaseOperation();
    ReleaseDownload();
}

void WWWCached::ReleaseDownload()
{
    if (m_Download != nullptr)
        m_Download->Release();
    m_Download = nullptr;
}

void WWWCached::ReleaseOperation()
{
    if (m_Operation != nullptr)
        m_Operation->Release();
    m_Operation = nullptr;
}

// Replaces the current download, so there is at most one at a time. With `cached` false the
// archive stays in memory for GetAssetBundle.
void WWWCached::StartDownload(bool cached)
{
    ReleaseDownload();
    LogToConsole("starting www download: %s\n", m_Url.c_str());
    m_Download = WWW::Create(m_Url.c_str(), nullptr, 0, {}, cached, m_Version, m_Checksum);
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(m_ThreadPriority);
}

// The bundle's ID is looked at only after the read is done; 0 means that the read produced no
// bundle.
bool WWWCached::OperationHasBundle() const
{
    return m_Operation != nullptr && m_Operation->IsDone() && m_Operation->GetAssetBundleInstanceID() != 0;
}

const uint8_t* WWWCached::GetPartialData() const
{
    RefuseData();
    return nullptr;
}

size_t WWWCached::GetPartialSize() const
{
    RefuseData();
    return 0;
}

const uint8_t* WWWCached::GetData()
{
    RefuseData();
    return nullptr;
}

int32_t WWWCached::GetSize()
{
    RefuseData();
    return 0;
}

double WWWCached::GetETA()
{
    if (m_LoadedFromCache || OperationHasBundle())
        return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

float WWWCached::GetProgress() const
{
    // m_LoadedFromCache is set when a caching download completes and is not cleared again, so
    // progress stays at 1 during the cache read that follows.
    if (m_LoadedFromCache || OperationHasBundle())
        return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

const char* WWWCached::GetError()
{
    // An error recorded by this object outlives the inner download and therefore comes before that
    // download's own.
    if (!m_Error.empty())
        return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

void WWWCached::SetThreadPriority(int priority)
{
    if (m_Download != nullptr)
        m_Download->SetThreadPriority(priority);
}

// Polling is what moves the state machine on: the query is const, but Advance replaces the
// download and the operation.
bool WWWCached::IsTransferDone() const { return const_cast<WWWCached*>(this)->Advance(); }

// Takes at most one transition for each call. A download is examined first, and the cache read
// only when there is none. Failures set m_Finished and return false, so the poll after that
// reports true.
bool WWWCached::Advance()
{
    if (m_Finished)
        return true;
    if (m_Download != nullptr)
    {
        if (!m_Download->IsDone())
            return false;
        const char* error = m_Download->GetError();
        if (!m_Download->UsesCache())
        {
            // m_Finished stays unset and the download is kept, because GetAssetBundle still needs
            // its stream.
            if (error == nullptr)
                return true; // the archive is in memory; the bundle is made from it on request
            SetError(error);
            m_Finished = true;
            ReleaseDownload();
            return false;
        }
        if (error == nullptr)
        {
            // Set before the read starts: if that read fails too, the next download is kept in
            // memory, which prevents an endless round of caching and rereading.
            m_LoadedFromCache = true;
            LogToConsole("loading from cache: %s\n", m_Url.c_str());
            ReleaseOperation();
            m_Operation = LoadCachedWebArchiveAsync(m_Url, m_Version, m_Checksum);
            ReleaseDownload();
            if (m_Operation == nullptr)
                StartDownload(false);
            return false;
        }
        // Processing or caching the archive failed: download it again, kept in memory.
        WebArchiveStream* stream = m_Download->GetStream();
        if (stream != nullptr && !stream->GetError().empty())
        {
            // This lets go of the download that `stream` and `error` came from, so neither is used
            // afterwards.
            StartDownload(false);
            return false;
        }
        // Without a stream error the transfer itself failed, which is final. The error is recorded
        // before the download goes, as GetError could no longer ask it.
        SetError(error);
        m_Finished = true;
        ReleaseDownload();
        return false;
    }
    if (m_Operation == nullptr || !m_Operation->IsDone())
        return false;
    if (m_Operation->GetAssetBundleInstanceID() != 0)
    {
        // A bundle that no longer resolves still counts as done; GetAssetBundle then returns null.
        AssetBundle* bundle = BundleOfInstanceID(m_Operation->GetAssetBundleInstanceID());
        if (bundle == nullptr)
            return true;
        if (AssetBundle::CheckCompatibility(*bundle, m_Url, m_Error))
            return true;
        m_Finished = true;
        return false;
    }
    if (m_Operation->HasNameConflict())
    {
        SetError(m_Operation->GetError());
        m_Finished = true;
    }
    else
    {
        // Not cached, unreadable or damaged: download it, into the cache unless this read followed one.
        DownloadCache* cache = DownloadCacheManager::Get().GetCurrentCache();
        // The first failed read asks for a caching download if a current cache exists and its scan
        // is done; a failed read after such a download passes false.
        StartDownload(!m_LoadedFromCache && cache != nullptr && cache->IsScanDone());
    }
    // Dropping the finished read leaves the new download as the one thing to poll. The conflict's
    // error has been taken from it by now.
    ReleaseOperation();
    return false;
}

bool WWWCached::WaitForStream()
{
    while (!IsDone())
    {
        // The wait runs on the main thread, so nothing else polls the transfer meanwhile: each turn runs it
        // (waiting for network activity at most one step), and the stream is finished only once its data
        // have all arrived.
        if (m_Download != nullptr && !m_Download->IsTransferDone())
            WWW::RunTransfers(kBlockingStep);
        else
        {
            if (m_Download != nullptr)
                m_Download->WaitForStream();
            if (m_Operation != nullptr)
                GetPreloadManager().UpdatePreloading();
            Thread::Sleep(kBlockingStep);
        }
    }
    return GetError() == nullptr;
}

bool WWWCached::IsFinished()
{
    // The error is tested first because a failed download may already be released, and the last
    // line would then answer true.
    if (const char* error = GetError())
    {
        ErrorString(FormatString(
            "You are trying to load data from a www stream which had the following error when downloading.\n%s",
            error));
        return false;
    }
    return m_Download != nullptr ? m_Download->IsFinished() : true;
}

void WWWCached::Cancel()
{
    if (m_Download != nullptr)
        m_Download->Cancel();
    // A bundle already handed out is left to its user. Otherwise the read has to run to its end,
    // since only then is it known whether there is a bundle to unload.
    if (m_Operation != nullptr && !m_BundleHandedOut)
    {
        while (!m_Operation->IsDone())
        {
            GetPreloadManager().UpdatePreloading();
            Thread::Sleep(kBlockingStep);
        }
        if (m_Operation->GetAssetBundleInstanceID() != 0)
        {
            // Marked as handed out so that a second Cancel does not try to unload the same bundle.
            m_BundleHandedOut = true;
            if (AssetBundle* bundle = BundleOfInstanceID(m_Operation->GetAssetBundleInstanceID()))
                UnloadAssetBundle(*bundle, true);
        }
    }
    m_Finished = true;
}

AssetBundle* WWWCached::GetAssetBundle()
{
    WaitForStream();
    if (m_Download != nullptr && !m_Download->UsesCache())
    {
        // Made once: the archive's files stay registered with the bundle.
        if (m_MemoryBundleID == 0)
            if (AssetBundle* bundle = GetAssetBundleOfDownload(*m_Download))
                m_MemoryBundleID = bundle->GetInstanceID();
        return BundleOfInstanceID(m_MemoryBundleID);
    }
    if (m_Operation != nullptr)
    {
        // From here on Cancel leaves the bundle alone.
        m_BundleHandedOut = true;
        return BundleOfInstanceID(m_Operation->GetAssetBundleInstanceID());
    }
    return nullptr;
}

AssetBundle* GetAssetBundleOfDownload(WWW& download)
{
    // Kind 2 is what WWWCached::GetKind returns, which justifies the unchecked cast. This branch
    // waits for the download, while the one below returns null if it is not done.
    if (download.GetKind() == 2)
        return static_cast<WWWCached&>(download).GetAssetBundle();
    if (!download.IsDone() || download.GetError() != nullptr || download.GetStream() == nullptr)
        return nullptr;
    return AssetBundle::LoadFromWebArchive(download.GetStream(), download.GetUrl(), true);
}
