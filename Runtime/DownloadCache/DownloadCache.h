// The download cache: one folder per cached (URL, version) under the cache root's "Shared" folder, each
// with an "__info" file, an in-memory index by last use with eviction and expiry, a background scan that
// rebuilds the index, and "Temp" folders for downloads being written.
#pragma once

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Seconds since 1970 (64-bit).
int64_t GetCacheTimeNow();
// Replaces the clock (tests); null restores the system clock.
void SetCacheClock(int64_t (*clock)());

// SHA-1 of the bytes as 40 lowercase hex digits.
std::string Sha1Hex(const void* data, size_t length);

// True for a relative name whose parts are plain names: no empty part, no "." or "..", no backslash, no
// line break, no leading '/'. Every name that comes from a URL or a file passes this check before it is joined.
bool IsPlainCacheName(const std::string& name, bool allowSubfolders);

// The Library folder joined with "VornaCache"; empty when the Library folder cannot be found.
std::string GetCacheRootPath();
// The root joined with the sub-path; with create, the folder is made with its parents (empty on failure).
std::string GetCacheRootSubPath(const std::string& subPath, bool create);
// root/Temp/<32 hex digits>, created; empty when it cannot be.
std::string CreateTemporaryCacheFolder();
// Removes every Temp folder that has no "__lock" file or whose lock nobody holds.
void CleanTemporaryCacheFolders();
// Bytes of all files below the folder; 0 when it is no folder.
uint64_t GetFolderSize(const std::string& folder);

// Entry info ("__info" in an entry folder): "-1", the last-used time, the file count, the names, one a line.
// Written through a temporary file and a rename, so a failed write never damages the previous one; 0 (nothing
// written) when a name is not a plain relative name.
size_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time);
// False for a missing or damaged file (the count not that of the names that follow), or when a name is not a
// plain relative name. A file with a count of 0 and no names gives an empty list. Without names wanted, only the
// marker and the time are read.
bool ReadEntryInfo(const std::string& folder, int64_t& time, std::vector<std::string>* names);
bool ReadCacheInfo(const std::string& folder, int64_t& expiry, int64_t& oldest);

struct CacheEntry
{
    std::string path;
    uint64_t size = 0;
    int64_t time = 0;
};

class DownloadCache
{
public:
    static constexpr uint64_t kUnlimitedSize = 9223372036854775807ull;
    static constexpr int64_t kExpirationPeriod = 12960000; // 150 days

    DownloadCache();
    ~DownloadCache();
    DownloadCache(const DownloadCache&) = delete;
    DownloadCache& operator=(const DownloadCache&) = delete;

    void Activate(const std::string& folderName, bool startScan);
    // Until the scan is done and its thread has ended (bounded by seconds); true when it is.
    bool WaitForScan(double seconds);
    bool IsScanDone() const { return m_ScanDone.load(); }

    std::string GetPath(const std::string& subPath, bool create) const;
    static std::string GetFolderName(const std::string& url, int version);

    void AddEntry(const std::string& folder, uint64_t size);
    void Touch(const std::string& folder, int64_t time);
    // Drops the folder's index entry (its folder was removed or is being replaced).
    void RemoveEntry(const std::string& folder);
    bool MakeRoom(uint64_t bytes);
    void WriteCacheInfo(bool renew);

    void SetMaximumSize(uint64_t size);
    uint64_t GetMaximumSize() const;
    uint64_t GetUsedSize() const;
    int64_t GetExpiry() const;
    // The index in order, least recently used first.
    std::vector<CacheEntry> GetEntries() const;

private:
    static void* ScanThread(void* self);
    // Until the scan's thread has ended (bounded by seconds; a negative bound waits as long as it takes).
    bool WaitForScanThread(double seconds);
    void InsertLocked(const CacheEntry& entry);

    std::string m_FolderName = "Shared";
    int64_t m_Expiry = 2147483647;
    uint64_t m_UsedSize = 0;
    uint64_t m_MaximumSize = kUnlimitedSize;
    std::vector<CacheEntry> m_Index; // ascending last-used time; equal times in insertion order
    mutable Mutex m_Lock;
    Thread m_Thread;
    std::atomic<bool> m_ScanDone{true};
};

// The one download cache manager; created and initialised on first use.
class DownloadCacheManager
{
public:
    static DownloadCacheManager& Get();
    // Replaces the current cache with a new "Shared" cache, starts its scan, cleans Temp, sets ready.
    void Init();
    DownloadCache* GetCurrentCache() const { return m_Cache.get(); }
    bool IsReady() const { return m_Ready.load(); }

private:
    std::unique_ptr<DownloadCache> m_Cache;
    std::atomic<bool> m_Ready{false};
};
