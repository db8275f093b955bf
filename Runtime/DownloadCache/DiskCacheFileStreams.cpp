// Rules kept: every name from a URL or a file is checked with `IsPlainCacheName` before it is joined (no empty part,
// ".", "..", backslash or leading '/'; names that would replace "__info" or "__lock" refused), a refused name
// failing the stream with "Couldn't write to cache file!"; the "__lock" file is held with `File::Lock` while the
// download writes, so eviction and the start-up clean-up see it; info files go to "__info.tmp" and are renamed over
// "__info"; a stream whose Temp folder or lock cannot be made is not created (the web archive stream goes on in
// memory); a write pass over overlapping entries that completes no file fails instead of repeating; replacing or
// aborting a cached copy also drops its index entry. Files are not marked as excluded from backup (the host has no
// such flag).

#include "Runtime/DownloadCache/DiskCacheFileStreams.h"

#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Log/Log.h"
#include "Runtime/WebArchive/DiskCacheServices.h"

#include <algorithm>

namespace
{
const char* const kNoSpace = "Not enough space in cache to write file.";
const char* const kWriteFailed = "Couldn't write to cache file!";
const size_t kPortionSize = 262144;

// A contained file's name may hold subfolders but must stay inside the folder, and may not replace the
// entry's own files.
bool IsWritableEntryName(const std::string& name)
{
    return IsPlainCacheName(name, true) && name != "__info" && name != "__lock" && name != "__info.tmp";
}

std::string FinalFolder(const std::string& url, int version)
{
    DownloadCache* cache = DownloadCacheManager::Get().GetCurrentCache();
    return cache->GetPath(DownloadCache::GetFolderName(url, version), false);
}
} // namespace

DiskCacheWriter::DiskCacheWriter(const std::string& url, int version) : m_Url(url), m_Version(version)
{
    DownloadCacheManager::Get();
    m_TemporaryFolder = CreateTemporaryCacheFolder();
    if (m_TemporaryFolder.empty())
        return;
    // The lock is held for as long as the download writes, so the start-up clean-up and eviction leave the
    // folder alone.
    if (!m_LockFile.Open(JoinPath(m_TemporaryFolder, "__lock"), kFileModeWrite) || !m_LockFile.Lock())
    {
        m_LockFile.Close();
        RemovePathRecursively(m_TemporaryFolder);
        m_TemporaryFolder.clear();
    }
}

DiskCacheWriter::~DiskCacheWriter()
{
    CloseDataFile();
    if (m_LockFile.IsOpen())
        m_LockFile.Close();
    if (!m_TemporaryFolder.empty() && DirectoryExists(m_TemporaryFolder))
        RemovePathRecursively(m_TemporaryFolder);
}

void DiskCacheWriter::CloseDataFile()
{
    if (m_DataFile.IsOpen())
        m_DataFile.Close();
    m_CurrentFileName.clear();
}

void DiskCacheWriter::CheckSpace(uint64_t totalSize, std::string& error)
{
    DownloadCache* cache = DownloadCacheManager::Get().GetCurrentCache();
    uint64_t maximum = cache->GetMaximumSize(), used = cache->GetUsedSize();
    uint64_t free = used < maximum ? maximum - used : 0;
    if (free < totalSize && !cache->MakeRoom(totalSize))
        error = kNoSpace;
}

void DiskCacheWriter::WritePass(const FileStream& stream, uint64_t position, const uint8_t* bytes, size_t length,
                                std::string& error)
{
    if (!IsUsable())
    {
        error = kWriteFailed;
        return;
    }
    const uint64_t d = position, n = length;
    for (;;)
    {
        bool repeat = false, closedOne = false;
        for (const FileEntry& entry : stream.m_Files)
        {
            if (entry.begin > d + n || entry.end <= d)
                continue;
            if (entry.name != m_CurrentFileName)
            {
                if (!m_CurrentFileName.empty())
                {
                    repeat = true;
                    continue;
                }
                const std::string path = JoinPath(m_TemporaryFolder, entry.name);
                if (!IsWritableEntryName(entry.name) ||
                    !CreateDirectoryRecursive(JoinPath(m_TemporaryFolder, DeleteLastPathNameComponent(entry.name))) ||
                    !m_DataFile.Open(path, kFileModeWrite))
                {
                    error = kWriteFailed;
                    continue;
                }
                m_CurrentFileName = entry.name;
            }
            const uint64_t begin = entry.begin, size = entry.end - entry.begin;
            const uint64_t off = d >= begin ? d - begin : 0;
            const uint64_t skip = begin >= d ? begin - d : 0;
            const uint64_t count = n + off - skip > size ? size - off : n - skip;
            if (count > 0 && !m_DataFile.Write(static_cast<int>(off), bytes + skip, static_cast<int>(count)))
            {
                error = kWriteFailed;
                CloseDataFile();
                return;
            }
            m_BytesWritten += static_cast<uint32_t>(count);
            if (off + count == size)
            {
                CloseDataFile();
                closedOne = true;
            }
        }
        if (!repeat)
            return;
        // Entries out of data order: a pass that completes no file would repeat for ever.
        if (!closedOne)
        {
            error = kWriteFailed;
            CloseDataFile();
            return;
        }
    }
}

void DiskCacheWriter::Finish(const FileStream& stream, std::string& error)
{
    if (!error.empty())
        return;
    CloseDataFile();
    if (!IsUsable())
    {
        error = kWriteFailed;
        return;
    }
    DownloadCache* cache = DownloadCacheManager::Get().GetCurrentCache();
    cache->GetPath("", true);
    std::vector<std::string> names;
    for (const FileEntry& entry : stream.m_Files)
        names.push_back(entry.name);
    size_t infoBytes = WriteEntryInfo(m_TemporaryFolder, names, GetCacheTimeNow());
    if (infoBytes == 0)
    {
        error = "Couldn't write cache header file.";
        return;
    }
    m_BytesWritten += static_cast<uint32_t>(infoBytes);
    const std::string final = FinalFolder(m_Url, m_Version);
    if (DirectoryExists(final))
    {
        if (!RemovePathRecursively(final))
        {
            error = "Couldn't remove existing cached file.";
            return;
        }
        cache->RemoveEntry(final);
    }
    m_LockFile.Close();
    RemovePathRecursively(JoinPath(m_TemporaryFolder, "__lock"));
    if (!RenameFile(MakeAbsolutePath(m_TemporaryFolder), MakeAbsolutePath(final)))
    {
        error = "Couldn't move cache data into place.";
        return;
    }
    m_TemporaryFolder.clear();
    LogToConsole("%s cached to %s\n", m_Url.c_str(), final.c_str());
    cache->AddEntry(final, m_BytesWritten);
}

void DiskCacheWriter::Abort(std::string& error)
{
    const std::string final = FinalFolder(m_Url, m_Version);
    if (!DirectoryExists(final))
        return;
    if (!RemovePathRecursively(final))
        error = "Couldn't remove existing cached file.";
    else
        DownloadCacheManager::Get().GetCurrentCache()->RemoveEntry(final);
}

// ---- Compressed ----

void CompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t begin, uint64_t end)
{
    Mutex::AutoLock lock(m_Lock);
    m_Files.push_back(FileEntry{name, static_cast<size_t>(end), nullptr, static_cast<size_t>(begin)});
}

void CompressedFileStreamDiskCache::WriteDecompressed(size_t count)
{
    if (m_ProcessedSize == 0)
    {
        m_Writer.CheckSpace(m_TotalSize, m_Error);
        if (!m_Error.empty() || !ReadWebArchiveDirectory(*this, m_OutputBuffer, count))
            return;
    }
    uint64_t left = m_TotalSize - m_ProcessedSize;
    m_Writer.WritePass(*this, m_ProcessedSize, m_OutputBuffer, static_cast<size_t>(std::min<uint64_t>(count, left)),
                       m_Error);
}

void CompressedFileStreamDiskCache::Finish()
{
    m_Writer.Finish(*this, m_Error);
    ReleaseDecoder();
}

void CompressedFileStreamDiskCache::Abort()
{
    m_Writer.Abort(m_Error);
    ReleaseDecoder();
}

// ---- Stored ----

void UncompressedFileStreamDiskCache::AddFile(const std::string& name, uint64_t begin, uint64_t end)
{
    Mutex::AutoLock lock(m_Lock);
    m_Files.push_back(FileEntry{name, static_cast<size_t>(end), nullptr, static_cast<size_t>(begin)});
}

void UncompressedFileStreamDiskCache::Process(const uint8_t* bytes, size_t length)
{
    if (!m_Error.empty() || length == 0 || m_Processed.load() > m_ExpectedSize)
        return;
    if (m_Processed.load() + length > m_ExpectedSize)
    {
        ErrorString(FormatString("Processing more than expected, %d < %d", (int)(m_Processed.load() + length),
                                 (int)m_ExpectedSize));
        m_Error = "Bad file length.";
        return;
    }
    for (size_t at = 0; at < length && m_Error.empty(); at += kPortionSize)
    {
        size_t portion = std::min(kPortionSize, length - at);
        if (!m_DirectoryRead)
        {
            // The directory lies at the start of the data stream, so it must be in the first portion.
            if (!ReadWebArchiveDirectory(*this, bytes + at, portion))
                return;
            m_Writer.CheckSpace(m_ExpectedSize, m_Error);
            if (!m_Error.empty())
                return;
            m_DirectoryRead = true;
        }
        m_Writer.WritePass(*this, m_Processed.load(), bytes + at, portion, m_Error);
        m_Processed.store(m_Processed.load() + portion);
    }
}

void UncompressedFileStreamDiskCache::Finish() { m_Writer.Finish(*this, m_Error); }

// ---- Service table ----

namespace
{
template <class Stream>
std::unique_ptr<FileStream> MakeIfUsable(const std::string& url, int version)
{
    auto stream = std::make_unique<Stream>(url, version);
    if (!stream->IsUsable())
        return nullptr;
    return stream;
}

std::unique_ptr<FileStream> CreateStream(bool compressed, const std::string& cacheName, int version)
{
    return compressed ? MakeIfUsable<CompressedFileStreamDiskCache>(cacheName, version)
                      : MakeIfUsable<UncompressedFileStreamDiskCache>(cacheName, version);
}
} // namespace

void InstallDownloadCacheServices()
{
    static const DiskCacheServices kServices{&CreateStream};
    InstallDiskCacheServices(&kServices);
}
