// WWWCached: a download whose only product is an asset bundle, kept in the download cache. It reads the
// bundle for (URL, version) from the cache on the preload thread; when that fails it downloads the archive
// into the cache and reads it from there, and when the cache cannot take the download (or a read after a
// download fails) the archive stays in memory and the bundle is made from it. The raw data are refused.
// Main thread; the cache read runs on the preload thread and is only polled here.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Network/WWW.h"

class AssetBundle;
class AsyncCachedVornaWebStream;

class WWWCached : public WWW
{
public:
    // Starts the cache read when the download cache is ready, else a download kept in memory.
    WWWCached(const char* url, int32_t version, uint32_t checksum);

    const std::string& GetUrl() const override { return m_Url; }
    float GetProgress() const override;
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    const uint8_t* GetPartialData() const override;
    size_t GetPartialSize() const override;
    const uint8_t* GetData() override;
    int32_t GetSize() override;
    double GetETA() override;
    void Cancel() override;
    float GetUploadProgress() override { return 0.0f; }
    const char* GetError() override;
    // False, with the download's error logged, once the download failed.
    bool IsFinished() override;
    // Waits until done, running the download's blocking step or the preload manager's update.
    bool WaitForStream() override;
    int GetKind() override { return 2; }
    // Passed on to the current download only.
    void SetThreadPriority(int priority) override;
    // Advances the cache read and the download; true once there is a bundle to hand out, or a final state.
    bool IsTransferDone() const override;

    // The bundle, once done (waits until then); none on failure.
    AssetBundle* GetAssetBundle();

protected:
    ~WWWCached() override;

private:
    bool Advance();
    void StartDownload(bool cached);
    void ReleaseDownload();
    void ReleaseOperation();
    bool OperationHasBundle() const;

    std::string m_Url;
    bool m_LoadedFromCache = false;
    bool m_Finished = false;
    WWW* m_Download = nullptr;
    AsyncCachedVornaWebStream* m_Operation = nullptr;
    bool m_BundleHandedOut = false;
    // The bundle made from an archive kept in memory.
    int32_t m_MemoryBundleID = 0;
};

// The bundle of a finished download: a cached download's own, or one made from the archive in memory
// (with the compatibility checks). None while there is none.
AssetBundle* GetAssetBundleOfDownload(WWW& download);

// The refusal of the raw data of a cached download.
inline constexpr const char kWWWCachedDataRefused[] =
    "WWWCached data can only be accessed using the assetBundle property!";
