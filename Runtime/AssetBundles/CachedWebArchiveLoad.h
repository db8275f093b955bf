// Opens a web archive whose contained files lie in the download cache as an asset bundle, on the preload
// thread: reads the entry's info, renews its last use, checks the requester's CRC-32 over the cached files,
// opens them as streams of the persistent manager and finds or makes the bundle object.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Persistence/PreloadManager.h"

class AssetBundle;

class AsyncCachedVornaWebStream : public PreloadManagerOperation
{
public:
    AsyncCachedVornaWebStream(const std::string& url, int version, uint32_t expectedCrc);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
    bool MustCompleteNextFrame() override { return false; }

    // Read by the requester once done.
    const std::string& GetError() const { return m_Error; }
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundleID; }
    bool HasNameConflict() const { return m_NameConflict; }

private:
    std::string m_Url;
    std::string m_Error;
    int32_t m_AssetBundleID = 0;
    AssetBundle* m_Bundle = nullptr;
    int m_Version;
    uint32_t m_ExpectedCrc;
    bool m_NameConflict = false;
};

// A new operation, already queued on the preload manager, with one reference for the caller.
AsyncCachedVornaWebStream* LoadCachedWebArchiveAsync(const std::string& url, int version, uint32_t expectedCrc);
