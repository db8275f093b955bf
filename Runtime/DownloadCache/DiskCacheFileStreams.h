// File streams that write the contained files of a downloading web archive straight into the download
// cache: into a fresh Temp folder guarded by a locked "__lock" file, moved into the cache at the finish.
#pragma once

#include "Runtime/Files/File.h"
#include "Runtime/WebArchive/FileStream.h"

#include <atomic>
#include <cstdint>
#include <string>

// The temporary folder, its lock and the one contained file open at a time; shared by both kinds.
class DiskCacheWriter
{
public:
    DiskCacheWriter(const std::string& url, int version);
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // False when the temporary folder or its lock could not be made; nothing is written then.
    bool IsUsable() const { return !m_TemporaryFolder.empty() && m_LockFile.IsOpen(); }
    const std::string& GetTemporaryFolder() const { return m_TemporaryFolder; }

    // Makes room in the cache for the whole data stream; sets the error when it cannot.
    void CheckSpace(uint64_t totalSize, std::string& error);
    // Writes data-stream bytes [position, position + length) into the listed files.
    void WritePass(const FileStream& stream, uint64_t position, const uint8_t* bytes, size_t length,
                   std::string& error);
    void Finish(const FileStream& stream, std::string& error);
    void Abort(std::string& error);

private:
    void CloseDataFile();

    File m_DataFile;
    File m_LockFile;
    std::string m_CurrentFileName;
    std::string m_TemporaryFolder;
    std::string m_Url;
    int m_Version;
    uint32_t m_BytesWritten = 0;
};

class CompressedFileStreamDiskCache : public CompressedFileStream
{
public:
    CompressedFileStreamDiskCache(const std::string& url, int version) : m_Writer(url, version) {}
    bool IsUsable() const { return m_Writer.IsUsable(); }
    const std::string& GetTemporaryFolder() const { return m_Writer.GetTemporaryFolder(); }

    void AddFile(const std::string& name, uint64_t begin, uint64_t end) override;
    void Finish() override;
    void Abort() override;
    int GetKind() const override { return kCompressedFileStreamDiskCache; }
    void WriteDecompressed(size_t count) override;

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream
{
public:
    UncompressedFileStreamDiskCache(const std::string& url, int version) : m_Writer(url, version) {}
    bool IsUsable() const { return m_Writer.IsUsable(); }
    const std::string& GetTemporaryFolder() const { return m_Writer.GetTemporaryFolder(); }

    void AddFile(const std::string& name, uint64_t begin, uint64_t end) override;
    void Finish() override;
    void Abort() override { m_Writer.Abort(m_Error); }
    void Process(const uint8_t* bytes, size_t length) override;
    int GetKind() const override { return kUncompressedFileStreamDiskCache; }
    uint64_t GetProcessedSize() const override { return m_Processed.load(); }
    uint8_t** GetBlocks() const override { return nullptr; }

private:
    DiskCacheWriter m_Writer;
    std::atomic<uint64_t> m_Processed{0};
    bool m_DirectoryRead = false;
};

// Installs the download cache's table behind the web archive stream's disk-cache seam.
void InstallDownloadCacheServices();
