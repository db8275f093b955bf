// File streams: take the data region of one web archive as it arrives, decompress it when it is LZMA,
// keep the data stream in 102400-byte blocks, read the directory and check the requester's CRC-32.
#pragma once

#include "Runtime/Threads/Mutex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One contained file: data-stream bytes [begin, end).
struct FileEntry
{
    std::string name;
    size_t end = 0;
    // The stream's block table; null in the cache kinds.
    uint8_t** blocks = nullptr;
    size_t begin = 0;
};

enum FileStreamKind
{
    kCompressedFileStreamMemory = 0,
    kCompressedFileStreamDiskCache = 1,
    kUncompressedFileStreamMemory = 2,
    kUncompressedFileStreamDiskCache = 3,
};

// Process, Finish and Abort run on the owning web archive stream's worker; GetKind, the sizes and the quiet
// directory read also on the main thread. m_Lock guards m_Files.
class FileStream
{
public:
    FileStream() = default;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    virtual void AddFile(const std::string& name, uint64_t begin, uint64_t end) = 0;
    virtual ~FileStream();
    virtual void Finish() = 0;
    virtual void Abort() = 0;
    virtual void Process(const uint8_t* bytes, size_t length) = 0;
    virtual int GetKind() const = 0;
    virtual uint64_t GetSize() const = 0;
    virtual uint64_t GetProcessedSize() const = 0;

    // The block table of the memory kinds (null before the first write and in the cache kinds).
    virtual uint8_t** GetBlocks() const { return nullptr; }

    std::vector<FileEntry> m_Files;
    Mutex m_Lock;
    std::string m_Error;
    uint32_t m_ExpectedCrc = 0;
};

// Reads the directory at the start of the data stream into the stream's file list.
bool ReadWebArchiveDirectory(FileStream& stream, const uint8_t* bytes, size_t length);
// Compares the contents of the listed files with the expected CRC; sets the error on a mismatch.
void CheckDownloadCrc(FileStream& stream);
// Memory kinds: the directory read over what has arrived; a directory not complete yet is no error.
bool ReadWebArchiveDirectoryQuiet(FileStream& stream);

struct LzmaDecoderState;

class CompressedFileStream : public FileStream
{
public:
    CompressedFileStream();
    ~CompressedFileStream() override;

    void Process(const uint8_t* bytes, size_t length) override;
    uint64_t GetSize() const override { return m_TotalSize; }
    uint64_t GetProcessedSize() const override { return m_ProcessedSize; }

    // Takes count bytes from the start of the output buffer.
    virtual void WriteDecompressed(size_t count) = 0;

protected:
    void ReleaseDecoder();

    bool m_DecoderInitialised = false;
    std::unique_ptr<LzmaDecoderState> m_Decoder;
    uint64_t m_TotalSize = 0;
    // Written by the worker, read by the main thread's update.
    std::atomic<uint64_t> m_ProcessedSize{0};
    // kLzmaOutputBufferSize bytes once the LZMA header was read.
    uint8_t* m_OutputBuffer = nullptr;
};

// Shared by the two memory kinds: a table of data-stream blocks.
class MemoryBlockTable
{
public:
    ~MemoryBlockTable();
    void Create(uint64_t dataSize);
    bool Created() const { return m_Blocks.load() != nullptr; }
    // Copies bytes to data-stream position, splitting at block ends; false when a block cannot be made.
    bool Write(uint64_t position, const uint8_t* bytes, size_t count);
    uint8_t** GetBlocks() const { return m_Blocks.load(); }
    size_t GetBlockCount() const { return m_BlockCount; }

private:
    // Published by the worker after the table is made; read by the main thread's directory read.
    std::atomic<uint8_t**> m_Blocks{nullptr};
    size_t m_BlockCount = 0;
};

class CompressedFileStreamMemory : public CompressedFileStream
{
public:
    void AddFile(const std::string& name, uint64_t begin, uint64_t end) override;
    void Finish() override;
    void Abort() override { ReleaseDecoder(); }
    int GetKind() const override { return kCompressedFileStreamMemory; }
    void WriteDecompressed(size_t count) override;
    uint8_t** GetBlocks() const override { return m_Table.GetBlocks(); }

private:
    MemoryBlockTable m_Table;
};

class UncompressedFileStream : public FileStream
{
public:
    void AddFile(const std::string& name, uint64_t begin, uint64_t end) override;
    void Finish() override;
    void Abort() override {}
    void Process(const uint8_t* bytes, size_t length) override;
    int GetKind() const override { return kUncompressedFileStreamMemory; }
    uint64_t GetSize() const override { return m_ExpectedSize; }
    uint64_t GetProcessedSize() const override { return m_ProcessedSize; }
    uint8_t** GetBlocks() const override { return m_Table.GetBlocks(); }

    // Set by the creator to file size - header size (modulo 2^32).
    uint64_t m_ExpectedSize = 0;

private:
    // Written by the worker, read by the main thread's update.
    std::atomic<uint64_t> m_ProcessedSize{0};
    MemoryBlockTable m_Table;
};

// Reads data-stream bytes [begin, begin + count) from a block table into out.
void ReadFromBlocks(uint8_t* const* blocks, uint64_t begin, uint8_t* out, size_t count);

// Frees the shared 8 MiB dictionary buffer of the LZMA allocator (engine shutdown).
void CleanupLzmaBufferAllocator();
