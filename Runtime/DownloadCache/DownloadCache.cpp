// Rules kept: times are 64-bit seconds (written as decimal); an entry from the clock's future is kept and stays
// evictable; an entry info file listing a name `IsPlainCacheName` refuses is unreadable, and the writer refuses to
// list one; an entry info file with no names reads back as an empty list (its users treat that as no entry).

#include "Runtime/DownloadCache/DownloadCache.h"

#include "Platform/Host/Folders.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Core/UUID.h"
#include "Runtime/Files/File.h"
#include "Runtime/Files/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <set>

namespace
{
std::atomic<int64_t (*)()> gClock{nullptr};

const char* const kInfoName = "__info";
const char* const kLockName = "__lock";

// ---- SHA-1 ----

uint32_t Rotate(uint32_t value, int bits) { return (value << bits) | (value >> (32 - bits)); }

void Sha1Block(uint32_t state[5], const uint8_t* block)
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20)
            f = (b & c) | (~b & d), k = 0x5A827999;
        else if (i < 40)
            f = b ^ c ^ d, k = 0x6ED9EBA1;
        else if (i < 60)
            f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
        else
            f = b ^ c ^ d, k = 0xCA62C1D6;
        uint32_t t = Rotate(a, 5) + f + e + k + w[i];
        e = d, d = c, c = Rotate(b, 30), b = a, a = t;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d, state[4] += e;
}

// A whole number of the text (decimal digits, a leading '-' allowed, as the writers write them), or false when the
// text is no such number or out of the 64-bit range.
bool ParseInteger(const std::string& text, int64_t& value)
{
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() == digits ||
        std::find_if(text.begin() + digits, text.end(), [](char c) { return c < '0' || c > '9'; }) != text.end())
        return false;
    errno = 0;
    char* end = nullptr;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size())
        return false;
    value = parsed;
    return true;
}

std::vector<std::string> ReadLines(const std::string& path, bool& ok)
{
    std::string text;
    ok = ReadTextFile(text, path);
    if (!ok)
        return {};
    return Split(text.data(), text.size(), '\n');
}

// Writes the text to folder/name through a temporary file and a rename.
bool WriteTextAtomically(const std::string& folder, const char* name, const std::string& text)
{
    const std::string path = MakeAbsolutePath(JoinPath(folder, name));
    const std::string temporary = path + ".tmp";
    File file;
    if (!file.Open(temporary, kFileModeWrite, FileOpenSilent | FileOpenRetry))
        return false;
    bool written = file.Write(text.data(), static_cast<int>(text.size()));
    file.Close();
    if (!written || !RenameFile(temporary, path))
    {
        RemovePathRecursively(temporary);
        return false;
    }
    return true;
}

// Steps back to the first entry whose time is greater than `time`: equal times keep insertion order.
std::vector<CacheEntry>::iterator UpperBound(std::vector<CacheEntry>& index, int64_t time)
{
    return std::upper_bound(index.begin(), index.end(), time,
                            [](int64_t t, const CacheEntry& entry) { return t < entry.time; });
}
} // namespace

int64_t GetCacheTimeNow()
{
    if (int64_t(*clock)() = gClock.load())
        return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void SetCacheClock(int64_t (*clock)()) { gClock.store(clock); }

std::string Sha1Hex(const void* data, size_t length)
{
    uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    size_t full = length / 64 * 64;
    for (size_t at = 0; at < full; at += 64)
        Sha1Block(state, bytes + at);
    uint8_t tail[128] = {};
    size_t rest = length - full;
    std::copy(bytes + full, bytes + length, tail);
    tail[rest] = 0x80;
    size_t tailLength = rest + 9 <= 64 ? 64 : 128;
    uint64_t bits = uint64_t(length) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
    for (size_t at = 0; at < tailLength; at += 64)
        Sha1Block(state, tail + at);
    std::string hex;
    for (uint32_t word : state)
        hex += FormatString("%08x", word);
    return hex;
}

bool IsPlainCacheName(const std::string& name, bool allowSubfolders)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos || name.find('\n') != std::string::npos)
        return false;
    size_t start = 0;
    for (;;)
    {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        if (!allowSubfolders)
            return false;
        start = slash + 1;
    }
}

std::string GetCacheRootPath()
{
    std::string library = HostLibraryFolder();
    return library.empty() ? std::string() : JoinPath(library, "VornaCache");
}

std::string GetCacheRootSubPath(const std::string& subPath, bool create)
{
    std::string root = GetCacheRootPath();
    if (root.empty())
        return root;
    std::string path = JoinPath(root, subPath);
    if (create && !CreateDirectoryRecursive(path))
        return std::string();
    return path;
}

std::string CreateTemporaryCacheFolder()
{
    std::string temp = GetCacheRootSubPath("Temp", true);
    if (temp.empty())
        return temp;
    std::string folder = JoinPath(temp, GenerateUUIDText());
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}

void CleanTemporaryCacheFolders()
{
    std::string temp = GetCacheRootSubPath("Temp", false);
    if (temp.empty() || !DirectoryExists(temp))
        return;
    std::set<std::string> entries;
    ListDirectoryEntries(temp, entries);
    for (const std::string& entry : entries)
    {
        std::string lock = JoinPath(entry, kLockName);
        if (!FileExists(lock) || !IsPathLocked(lock))
            RemovePathRecursively(entry);
    }
}

uint64_t GetFolderSize(const std::string& folder)
{
    if (!DirectoryExists(folder))
        return 0;
    std::set<std::string> entries;
    ListDirectoryEntries(folder, entries);
    uint64_t size = 0;
    for (const std::string& entry : entries)
        size += DirectoryExists(entry) ? GetFolderSize(entry) : static_cast<uint64_t>(FileSizeAtPath(entry));
    return size;
}

size_t WriteEntryInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time)
{
    // Only what ReadEntryInfo gives back is written: every name a plain relative name on a line of its own.
    for (const std::string& name : names)
        if (!IsPlainCacheName(name, true))
            return 0;
    std::string text = FormatString("%i\n%lld\n%i\n", -1, static_cast<long long>(time), static_cast<int>(names.size()));
    for (const std::string& name : names)
        text += name + "\n";
    return WriteTextAtomically(folder, kInfoName, text) ? text.size() : 0;
}

// The entry info file: "-1" (any negative number marks one), the last-used time, the count of names, then exactly
// that many names, one a line (empty lines skipped). A count of 0 and no names is a whole file, the one the writer
// makes for an empty list; lines past the counted names are damage, never written by the writer.
bool ReadEntryInfo(const std::string& folder, int64_t& time, std::vector<std::string>* names)
{
    bool ok = false;
    std::vector<std::string> lines = ReadLines(JoinPath(folder, kInfoName), ok);
    int64_t marker = 0, count = 0;
    if (!ok || lines.size() < 3 || !ParseInteger(lines[0], marker) || marker >= 0 || !ParseInteger(lines[1], time))
        return false;
    if (names == nullptr)
        return true;
    names->clear();
    if (!ParseInteger(lines[2], count) || count < 0 || static_cast<uint64_t>(count) != lines.size() - 3)
        return false;
    for (size_t line = 3; line < lines.size(); ++line)
    {
        if (!IsPlainCacheName(lines[line], true))
        {
            names->clear();
            return false;
        }
        names->push_back(lines[line]);
    }
    return true;
}

bool ReadCacheInfo(const std::string& folder, int64_t& expiry, int64_t& oldest)
{
    bool ok = false;
    std::vector<std::string> lines = ReadLines(JoinPath(folder, kInfoName), ok);
    if (!ok || lines.empty() || !ParseInteger(lines[0], expiry))
        return false;
    if (lines.size() == 1)
        return true;
    int64_t marker = 0;
    return ParseInteger(lines[1], marker) && marker > 0 && lines.size() >= 3 && ParseInteger(lines[2], oldest);
}

// ---- DownloadCache ----

DownloadCache::DownloadCache() = default;

DownloadCache::~DownloadCache()
{
    m_ScanDone.store(true);
    m_Thread.SignalQuit();
    WaitForScanThread(-1);
}

// The scan's thread is detached once started, so a scan that ends leaves nothing to join, also in a cache that
// lives to the process's end (the manager's). Whoever needs the scan over waits until its thread has stopped
// touching this cache: the thread body clears the running flag as its last use of the thread object.
bool DownloadCache::WaitForScanThread(double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (m_Thread.IsRunning())
    {
        if (seconds >= 0 && std::chrono::steady_clock::now() >= until)
            return false;
        Thread::Sleep(0.001);
    }
    return true;
}

void DownloadCache::Activate(const std::string& folderName, bool startScan)
{
    // The previous scan, running or finished, is ended before the folder changes or another starts.
    m_ScanDone.store(true);
    m_Thread.SignalQuit();
    WaitForScanThread(-1);
    m_FolderName = folderName;
    m_Expiry = GetCacheTimeNow() + kExpirationPeriod;
    int64_t expiry = 0, oldest = 0;
    if (ReadCacheInfo(GetPath("", false), expiry, oldest))
        m_Expiry = expiry;
    if (!startScan)
        return;
    m_ScanDone.store(false);
    {
        Mutex::AutoLock lock(m_Lock);
        m_UsedSize = 0;
        m_Index.clear();
    }
    m_Thread.SetName("VornaCacheScan");
    m_Thread.Run(&DownloadCache::ScanThread, this);
    if (m_Thread.GetPlatformThread().HasHandle())
    {
        pthread_detach(m_Thread.GetPlatformThread().GetHandle());
        return;
    }
    // No thread could be made: the running flag is cleared and the scan runs here.
    m_Thread.WaitForExit(false);
    ScanThread(this);
}

bool DownloadCache::WaitForScan(double seconds)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!m_ScanDone.load())
    {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        Thread::Sleep(0.002);
    }
    const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count();
    return WaitForScanThread(std::max(left, 0.0));
}

void* DownloadCache::ScanThread(void* userData)
{
    DownloadCache& self = *static_cast<DownloadCache*>(userData);
    std::set<std::string> entries;
    ListDirectoryEntries(self.GetPath("", false), entries);
    for (const std::string& entry : entries)
    {
        if (self.m_ScanDone.load() || self.m_Thread.IsQuitSignaled())
            break;
        if (DirectoryExists(entry))
            self.AddEntry(entry, GetFolderSize(entry));
    }
    {
        Mutex::AutoLock lock(self.m_Lock);
        self.WriteCacheInfo(false);
    }
    self.m_ScanDone.store(true);
    return nullptr;
}

std::string DownloadCache::GetPath(const std::string& subPath, bool create) const
{
    return GetCacheRootSubPath(JoinPath(m_FolderName, subPath), create);
}

std::string DownloadCache::GetFolderName(const std::string& url, int version)
{
    std::string name = LastPathComponent(url);
    size_t query = name.find('?');
    if (query != std::string::npos)
        name.resize(query);
    if (version != 0)
        name += FormatString("@%d", version);
    return Sha1Hex(name.data(), name.size());
}

void DownloadCache::InsertLocked(const CacheEntry& entry) { m_Index.insert(UpperBound(m_Index, entry.time), entry); }

void DownloadCache::AddEntry(const std::string& folder, uint64_t size)
{
    int64_t time = 0;
    if (!ReadEntryInfo(folder, time, nullptr))
        time = 0;
    if (time > 0 && time < GetCacheTimeNow() - kExpirationPeriod)
    {
        RemovePathRecursively(folder);
        return;
    }
    Mutex::AutoLock lock(m_Lock);
    m_UsedSize += size;
    InsertLocked(CacheEntry{folder, size, time});
}

void DownloadCache::Touch(const std::string& folder, int64_t time)
{
    Mutex::AutoLock lock(m_Lock);
    auto found =
        std::find_if(m_Index.begin(), m_Index.end(), [&](const CacheEntry& entry) { return entry.path == folder; });
    if (found == m_Index.end())
        return;
    CacheEntry entry = *found;
    m_Index.erase(found);
    entry.time = time;
    InsertLocked(entry);
}

void DownloadCache::RemoveEntry(const std::string& folder)
{
    Mutex::AutoLock lock(m_Lock);
    for (auto entry = m_Index.begin(); entry != m_Index.end();)
    {
        if (entry->path != folder)
        {
            ++entry;
            continue;
        }
        m_UsedSize -= std::min(m_UsedSize, entry->size);
        entry = m_Index.erase(entry);
    }
}

bool DownloadCache::MakeRoom(uint64_t bytes)
{
    Mutex::AutoLock lock(m_Lock);
    auto fits = [&] { return m_UsedSize <= m_MaximumSize && m_MaximumSize - m_UsedSize >= bytes; };
    for (auto entry = m_Index.begin(); entry != m_Index.end() && !fits();)
    {
        bool gone = !DirectoryExists(entry->path) || (!IsPathLocked(entry->path) && RemovePathRecursively(entry->path));
        if (!gone)
        {
            ++entry;
            continue;
        }
        m_UsedSize -= std::min(m_UsedSize, entry->size);
        entry = m_Index.erase(entry);
    }
    return fits();
}

void DownloadCache::WriteCacheInfo(bool renew)
{
    std::string folder = GetPath("", false);
    if (folder.empty() || !DirectoryExists(folder))
        return;
    Mutex::AutoLock lock(m_Lock);
    if (renew)
        m_Expiry = GetCacheTimeNow() + kExpirationPeriod;
    int64_t oldest = m_Index.empty() ? 0 : m_Index.front().time;
    WriteTextAtomically(folder, kInfoName,
                        FormatString("%llu\n%d\n%llu\n", static_cast<unsigned long long>(m_Expiry), 1,
                                     static_cast<unsigned long long>(oldest)));
}

void DownloadCache::SetMaximumSize(uint64_t size)
{
    Mutex::AutoLock lock(m_Lock);
    m_MaximumSize = size;
}

uint64_t DownloadCache::GetMaximumSize() const
{
    Mutex::AutoLock lock(m_Lock);
    return m_MaximumSize;
}

uint64_t DownloadCache::GetUsedSize() const
{
    Mutex::AutoLock lock(m_Lock);
    return m_UsedSize;
}

int64_t DownloadCache::GetExpiry() const
{
    Mutex::AutoLock lock(m_Lock);
    return m_Expiry;
}

std::vector<CacheEntry> DownloadCache::GetEntries() const
{
    Mutex::AutoLock lock(m_Lock);
    return m_Index;
}

// ---- DownloadCacheManager ----

DownloadCacheManager& DownloadCacheManager::Get()
{
    // Created on first use and never destroyed: streams on worker threads may use it until the process ends.
    static DownloadCacheManager* manager = []
    {
        DownloadCacheManager* created = new DownloadCacheManager();
        created->Init();
        return created;
    }();
    return *manager;
}

void DownloadCacheManager::Init()
{
    m_Ready.store(false);
    m_Cache.reset();
    auto cache = std::make_unique<DownloadCache>();
    cache->SetMaximumSize(DownloadCache::kUnlimitedSize);
    cache->Activate("Shared", true);
    m_Cache = std::move(cache);
    CleanTemporaryCacheFolders();
    m_Ready.store(true);
}
