// File streams of web archives: the LZMA and stored memory kinds, the directory read and the CRC check.
//
// Rules kept: memory blocks are allocated as the data reaches them (a damaged size could claim 4 GiB before any of
// it arrives; only the block pointer table is sized from the header); the LZMA dictionary is cut to the data
// stream's size, except the shared 8 MiB buffer, and one above 256 MiB is refused with the header error; a directory
// entry whose end (64-bit) lies past the data stream is a directory error; the stored kind publishes its processed
// size after copying the bytes; bytes past a stored download's declared size fail the stream at once ("Bad file
// length.", after "Processing more than expected, %d < %d"), the processed size staying at what was written (raised
// past it, the main thread listed files whose bytes never arrived); a block that cannot be made fails it the same
// way.
#include "Runtime/WebArchive/FileStream.h"

#include "Runtime/Core/InitCallbacks.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Core/BoundedReader.h"
#include "Runtime/WebArchive/WebArchiveFormat.h"

#include "LzmaDec.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
constexpr size_t kSharedDictionarySize = 8388608;
// The decoder never looks back further than what it has produced, so its dictionary need not exceed the
// data stream; past this size a dictionary is refused (the header's size would drive the allocation).
constexpr uint32_t kMaxLzmaDictionary = 1u << 28;

Mutex gSharedBufferLock;
void* gSharedBuffer = nullptr;
std::atomic<bool> gSharedBufferInUse{false};

void* LzmaAlloc(void*, size_t size)
{
    if (size == kSharedDictionarySize && !gSharedBufferInUse.load())
    {
        Mutex::AutoLock lock(gSharedBufferLock);
        if (!gSharedBufferInUse.load())
        {
            if (gSharedBuffer == nullptr)
                gSharedBuffer = VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(File), kSharedDictionarySize, 16);
            if (gSharedBuffer != nullptr)
            {
                gSharedBufferInUse.store(true);
                return gSharedBuffer;
            }
        }
    }
    return VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(File), size, 16);
}

void LzmaFree(void*, void* block)
{
    if (block == nullptr)
        return;
    if (block == gSharedBuffer)
    {
        gSharedBufferInUse.store(false);
        return;
    }
    VORNA_FREE(VORNA_MEMLABEL(File), block);
}

ISzAlloc gLzmaBufferAllocator = {LzmaAlloc, LzmaFree};

const bool kLzmaAllocatorCallbacks = RegisterInitAndCleanupCallbacks(nullptr, CleanupLzmaBufferAllocator, 0);

const char* const kDirectoryError = "Invalid Vorna Web File (Can't read Directory).";
} // namespace

void CleanupLzmaBufferAllocator()
{
    (void)kLzmaAllocatorCallbacks;
    Mutex::AutoLock lock(gSharedBufferLock);
    if (gSharedBuffer != nullptr && !gSharedBufferInUse.load())
    {
        VORNA_FREE(VORNA_MEMLABEL(File), gSharedBuffer);
        gSharedBuffer = nullptr;
    }
}

struct LzmaDecoderState
{
    CLzmaDec decoder;
};

FileStream::~FileStream() = default;

// ---- Directory and checksum ----

namespace
{
// The directory read; a failure is written to error (the stream's own, or a scratch text for the quiet read,
// so that the worker, which stops at a non-empty error, never sees a transient one).
bool ReadDirectoryInto(FileStream& stream, const uint8_t* bytes, size_t length, std::string& error)
{
    Mutex::AutoLock lock(stream.m_Lock);
    stream.m_Files.clear();
    BoundedReader reader(bytes, bytes != nullptr ? length : 0, true);
    uint32_t count = reader.Read<uint32_t>();
    if (reader.Failed())
    {
        error = kDirectoryError;
        return false;
    }
    for (uint32_t i = 0; i < count; ++i)
    {
        size_t before = reader.GetPosition();
        std::string name = reader.ReadCString();
        bool terminated = !reader.Failed() && reader.GetPosition() == before + name.size() + 1;
        uint32_t offset = reader.Read<uint32_t>();
        uint32_t size = reader.Read<uint32_t>();
        if (!terminated || reader.Failed())
        {
            error = kDirectoryError;
            return false;
        }
        // The end is kept in 64 bits: a wrapped end would make an entry that ends before it begins.
        uint64_t begin = offset;
        uint64_t end = begin + size;
        if (end > stream.GetSize())
        {
            error = kDirectoryError;
            return false;
        }
        stream.AddFile(NormalizePath(name, true), begin, end);
    }
    return true;
}
} // namespace

bool ReadWebArchiveDirectory(FileStream& stream, const uint8_t* bytes, size_t length)
{
    return ReadDirectoryInto(stream, bytes, length, stream.m_Error);
}

void ReadFromBlocks(uint8_t* const* blocks, uint64_t begin, uint8_t* out, size_t count)
{
    while (count > 0)
    {
        size_t block = static_cast<size_t>(begin / kWebArchiveMemoryBlockSize);
        size_t offset = static_cast<size_t>(begin % kWebArchiveMemoryBlockSize);
        size_t run = std::min<size_t>(count, kWebArchiveMemoryBlockSize - offset);
        std::memcpy(out, blocks[block] + offset, run);
        out += run;
        begin += run;
        count -= run;
    }
}

void CheckDownloadCrc(FileStream& stream)
{
    if (stream.m_ExpectedCrc == 0)
        return;
    uint32_t crc = 0xFFFFFFFFu;
    Mutex::AutoLock lock(stream.m_Lock);
    for (const FileEntry& entry : stream.m_Files)
    {
        if (entry.blocks == nullptr || entry.begin >= entry.end)
            continue;
        uint64_t position = entry.begin;
        while (position < entry.end)
        {
            size_t block = static_cast<size_t>(position / kWebArchiveMemoryBlockSize);
            size_t offset = static_cast<size_t>(position % kWebArchiveMemoryBlockSize);
            size_t run =
                static_cast<size_t>(std::min<uint64_t>(entry.end - position, kWebArchiveMemoryBlockSize - offset));
            crc = Crc32Update(crc, entry.blocks[block] + offset, run);
            position += run;
        }
    }
    crc = ~crc;
    if (crc != stream.m_ExpectedCrc)
        stream.m_Error =
            FormatString("CRC Mismatch. Provided %x, calculated %x from downloaded data. Will not load AssetBundle",
                         stream.m_ExpectedCrc, crc);
}

namespace
{
// The directory read over block 0 with what has arrived of the first 102400 bytes.
bool ReadDirectoryFromBlocks(FileStream& stream, std::string& error)
{
    uint8_t** blocks = stream.GetBlocks();
    size_t length = static_cast<size_t>(std::min<uint64_t>(stream.GetProcessedSize(), kWebArchiveDirectoryReadLimit));
    return ReadDirectoryInto(stream, blocks != nullptr && blocks[0] != nullptr ? blocks[0] : nullptr,
                             blocks != nullptr ? length : 0, error);
}
} // namespace

bool ReadWebArchiveDirectoryQuiet(FileStream& stream)
{
    if (stream.GetBlocks() == nullptr)
        return true;
    // The error of a directory that has not fully arrived is never stored (rather than stored and cleared).
    std::string quietError;
    return ReadDirectoryFromBlocks(stream, quietError);
}

// ---- Block table ----

MemoryBlockTable::~MemoryBlockTable()
{
    uint8_t** blocks = m_Blocks.load();
    if (blocks == nullptr)
        return;
    for (size_t i = 0; i < m_BlockCount; ++i)
        if (blocks[i] != nullptr)
            VORNA_FREE(VORNA_MEMLABEL(File), blocks[i]);
    VORNA_FREE(VORNA_MEMLABEL(File), blocks);
}

void MemoryBlockTable::Create(uint64_t dataSize)
{
    size_t count = static_cast<size_t>(dataSize / kWebArchiveMemoryBlockSize + 1);
    uint8_t** blocks = static_cast<uint8_t**>(VORNA_MALLOC(VORNA_MEMLABEL(File), count * sizeof(uint8_t*)));
    if (blocks == nullptr)
        return;
    std::memset(blocks, 0, count * sizeof(uint8_t*));
    m_BlockCount = count;
    m_Blocks.store(blocks);
}

// Blocks are made as the data reaches them rather than all at the first write: the size comes from the
// archive, and a damaged one could otherwise claim gigabytes before a byte of it arrived.
bool MemoryBlockTable::Write(uint64_t position, const uint8_t* bytes, size_t count)
{
    uint8_t** blocks = m_Blocks.load();
    while (count > 0)
    {
        size_t block = static_cast<size_t>(position / kWebArchiveMemoryBlockSize);
        size_t offset = static_cast<size_t>(position % kWebArchiveMemoryBlockSize);
        if (blocks == nullptr || block >= m_BlockCount)
            return false;
        if (blocks[block] == nullptr)
        {
            blocks[block] = static_cast<uint8_t*>(VORNA_MALLOC(VORNA_MEMLABEL(File), kWebArchiveMemoryBlockSize));
            if (blocks[block] == nullptr)
            {
                LogToConsole("Could not allocate small decompress buffer block (size %d)\n",
                             (int)kWebArchiveMemoryBlockSize);
                return false;
            }
        }
        size_t run = std::min<size_t>(count, kWebArchiveMemoryBlockSize - offset);
        std::memcpy(blocks[block] + offset, bytes, run);
        bytes += run;
        position += run;
        count -= run;
    }
    return true;
}

// ---- Compressed ----

CompressedFileStream::CompressedFileStream() = default;

CompressedFileStream::~CompressedFileStream() { ReleaseDecoder(); }

void CompressedFileStream::ReleaseDecoder()
{
    if (m_OutputBuffer != nullptr)
    {
        VORNA_FREE(VORNA_MEMLABEL(File), m_OutputBuffer);
        m_OutputBuffer = nullptr;
    }
    if (m_DecoderInitialised && m_Decoder)
        LzmaDec_Free(&m_Decoder->decoder, &gLzmaBufferAllocator);
    m_Decoder.reset();
    m_DecoderInitialised = false;
}

void CompressedFileStream::Process(const uint8_t* bytes, size_t length)
{
    if (!m_Error.empty())
        return;
    if (!m_DecoderInitialised)
    {
        if (length <= 12)
        {
            m_Error =
                FormatString("Invalid Vorna Web File (LZMA header to short, got %d, needed %d).", (int)length, 13);
            return;
        }
        BoundedReader reader(bytes, length, false);
        uint8_t props[LZMA_PROPS_SIZE];
        reader.ReadBytes(props, sizeof(props));
        // Only the low 4 bytes of the size field count.
        m_TotalSize = reader.Read<uint32_t>();
        reader.Skip(4);

        uint8_t decoderProps[LZMA_PROPS_SIZE];
        std::memcpy(decoderProps, props, sizeof(props));
        uint32_t dictionary =
            uint32_t(props[1]) | uint32_t(props[2]) << 8 | uint32_t(props[3]) << 16 | uint32_t(props[4]) << 24;
        uint32_t needed = static_cast<uint32_t>(std::max<uint64_t>(m_TotalSize, 4096));
        if (dictionary > needed && dictionary != kSharedDictionarySize)
        {
            dictionary = needed;
            for (int i = 0; i < 4; ++i)
                decoderProps[1 + i] = static_cast<uint8_t>(dictionary >> (8 * i));
        }
        m_Decoder = std::make_unique<LzmaDecoderState>();
        LzmaDec_Construct(&m_Decoder->decoder);
        int result = dictionary > kMaxLzmaDictionary
                         ? SZ_ERROR_UNSUPPORTED
                         : LzmaDec_Allocate(&m_Decoder->decoder, decoderProps, LZMA_PROPS_SIZE, &gLzmaBufferAllocator);
        if (result != SZ_OK)
        {
            m_Decoder.reset();
            m_Error = FormatString(
                "Invalid Vorna Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)", result,
                props[0], props[1], props[2], props[3], props[4]);
            return;
        }
        LzmaDec_Init(&m_Decoder->decoder);
        m_OutputBuffer = static_cast<uint8_t*>(VORNA_MALLOC(VORNA_MEMLABEL(File), kLzmaOutputBufferSize));
        m_DecoderInitialised = true;
        bytes += kLzmaAloneHeaderSize;
        length -= kLzmaAloneHeaderSize;
    }

    size_t consumed = 0;
    for (;;)
    {
        size_t room = kLzmaOutputBufferSize;
        ELzmaFinishMode mode = LZMA_FINISH_ANY;
        if (m_ProcessedSize + kLzmaOutputBufferSize > m_TotalSize)
        {
            room = static_cast<size_t>(m_TotalSize - m_ProcessedSize);
            mode = LZMA_FINISH_END;
        }
        SizeT outLength = room;
        SizeT inLength = length - consumed;
        ELzmaStatus status;
        int result = LzmaDec_DecodeToBuf(&m_Decoder->decoder, m_OutputBuffer, &outLength, bytes + consumed, &inLength,
                                         mode, &status);
        if (result != SZ_OK)
        {
            m_Error = "Invalid Vorna Web File (Decompression Failure).";
            return;
        }
        if (outLength == 0)
            return;
        consumed += inLength;
        WriteDecompressed(outLength);
        m_ProcessedSize += outLength;
        if (!m_Error.empty())
            return;
    }
}

void CompressedFileStreamMemory::WriteDecompressed(size_t count)
{
    if (!m_Table.Created())
        m_Table.Create(m_TotalSize);
    if (!m_Table.Write(m_ProcessedSize, m_OutputBuffer, count) && m_Table.GetBlocks() == nullptr)
        m_Error = "Invalid Vorna Web File (Decompression Failure).";
}

void CompressedFileStreamMemory::AddFile(const std::string& name, uint64_t begin, uint64_t end)
{
    if (m_ProcessedSize < end)
        return;
    Mutex::AutoLock lock(m_Lock);
    m_Files.push_back(FileEntry{name, static_cast<size_t>(end), m_Table.GetBlocks(), static_cast<size_t>(begin)});
}

void CompressedFileStreamMemory::Finish()
{
    if (m_Error.empty() && ReadDirectoryFromBlocks(*this, m_Error))
        CheckDownloadCrc(*this);
    ReleaseDecoder();
}

// ---- Stored ----

void UncompressedFileStream::Process(const uint8_t* bytes, size_t length)
{
    if (!m_Error.empty())
        return;
    if (!m_Table.Created())
        m_Table.Create(m_ExpectedSize);
    uint64_t position = m_ProcessedSize.load();
    uint64_t processed = position + length;
    if (processed > m_ExpectedSize)
    {
        // Bytes past the declared size fail the stream at once, and the processed size stays at what was
        // written: raised past it, the main thread would list files whose bytes never arrived as complete.
        ErrorString(FormatString("Processing more than expected, %d < %d", (int)processed, (int)m_ExpectedSize));
        m_Error = "Bad file length.";
        return;
    }
    // The size is published after the copy, so the main thread's directory read never sees bytes not yet written.
    if (!m_Table.Write(position, bytes, length))
    {
        m_Error = "Bad file length.";
        return;
    }
    m_ProcessedSize.store(processed);
}

void UncompressedFileStream::AddFile(const std::string& name, uint64_t begin, uint64_t end)
{
    if (m_ProcessedSize < end)
        return;
    Mutex::AutoLock lock(m_Lock);
    m_Files.push_back(FileEntry{name, static_cast<size_t>(end), m_Table.GetBlocks(), static_cast<size_t>(begin)});
}

void UncompressedFileStream::Finish()
{
    if (m_Error.empty() && ReadDirectoryFromBlocks(*this, m_Error))
        CheckDownloadCrc(*this);
}
