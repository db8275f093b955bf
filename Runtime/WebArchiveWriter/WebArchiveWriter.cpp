// The web archive writer: header, directory and LZMA-alone data region through the SDK's encoder.
#include "Runtime/WebArchiveWriter/WebArchiveWriter.h"

#include "LzmaEnc.h"

#include <cstdlib>
#include <stdexcept>

namespace
{
// Builds a complete web archive in memory. WriteWebArchive lays out the directory and contents as
// one data stream, compresses it if asked, and puts a header in front whose fields follow the
// order in which ParseWebArchiveHeader reads them. Header and directory numbers are big-endian,
// while the size inside the LZMA framing is little-endian. The content CRC is computed separately
// from the files and is not stored in the archive.
void PutBE32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// The zero byte ends the text for the parser, so a text with a zero inside would be read as ending
// there.
void PutText(std::vector<uint8_t>& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void* WriterAlloc(void*, size_t size) { return std::malloc(size); }
// std::free ignores null, so the block needs no test.
void WriterFree(void*, void* block) { std::free(block); }
ISzAlloc gWriterAllocator = {WriterAlloc, WriterFree};
} // namespace

std::vector<uint8_t> BuildWebArchiveDataStream(const std::vector<WebArchiveWriterFile>& files,
                                               std::vector<uint32_t>* offsets, uint32_t alignment)
{
    // Avoids a division by zero in the rounding below; 1 means packed.
    if (alignment == 0)
        alignment = 1;
    // Rounds up: with alignment 16, 45 becomes (45 + 15) / 16 * 16 = 48. Dividing rather than
    // masking also serves alignments that are not powers of two.
    auto aligned = [alignment](size_t position) { return (position + alignment - 1) / alignment * alignment; };
    // The directory's length must be known before its first entry is written, as offsets count
    // from the start of the stream. One file named "a.txt" takes 4 + 5 + 1 + 8 = 18 bytes, so with
    // alignment 16 its contents start at 32.
    size_t directorySize = 4;
    for (const WebArchiveWriterFile& file : files)
        directorySize += file.name.size() + 1 + 8;
    std::vector<uint8_t> out;
    PutBE32(out, static_cast<uint32_t>(files.size()));
    size_t position = directorySize;
    if (offsets)
        offsets->clear();
    std::vector<size_t> starts;
    for (const WebArchiveWriterFile& file : files)
    {
        position = aligned(position);
        starts.push_back(position);
        PutText(out, file.name);
        PutBE32(out, static_cast<uint32_t>(position));
        PutBE32(out, static_cast<uint32_t>(file.bytes.size()));
        if (offsets)
            offsets->push_back(static_cast<uint32_t>(position));
        position += file.bytes.size();
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        // Fills the gap before each file with zeros. Starts never lie before the end of what is
        // written, so this never cuts anything off.
        out.resize(starts[i], 0);
        out.insert(out.end(), files[i].bytes.begin(), files[i].bytes.end());
    }
    return out;
}

std::vector<uint8_t> LzmaCompressAlone(const std::vector<uint8_t>& data, uint32_t dictionarySize, uint32_t sizeHigh,
                                       int level)
{
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = level;
    props.dictSize = dictionarySize;
    props.numThreads = 1;
    // Room for the 13-byte framing and for data that grows when encoded: 3000 bytes get 13 + 3000
    // + 1000 + 1024 = 5037.
    std::vector<uint8_t> out(13 + data.size() + data.size() / 3 + 1024);
    // Holds the capacity going in and the encoded length coming out. The encoder writes its
    // property bytes at the front of the buffer, and no end mark is requested.
    SizeT destLength = out.size() - 13;
    SizeT propsSize = LZMA_PROPS_SIZE;
    int result = LzmaEncode(out.data() + 13, &destLength, data.data(), data.size(), &props, out.data(), &propsSize, 0,
                            nullptr, &gWriterAllocator, &gWriterAllocator);
    if (result != SZ_OK)
        throw std::runtime_error("LZMA encoding failed");
    uint64_t size = data.size();
    // Lowest byte first: a size of 0x12345 is stored as 45 23 01 00.
    for (int i = 0; i < 4; ++i)
        out[5 + i] = static_cast<uint8_t>(size >> (8 * i));
    for (int i = 0; i < 4; ++i)
        out[9 + i] = static_cast<uint8_t>(sizeHigh >> (8 * i));
    out.resize(13 + destLength);
    return out;
}

std::vector<uint8_t> WriteWebArchive(const std::vector<WebArchiveWriterFile>& files,
                                     const WebArchiveWriterOptions& options, WebArchiveWriterLayout* layout)
{
    std::vector<uint32_t> offsets;
    std::vector<uint8_t> stream = BuildWebArchiveDataStream(files, &offsets, options.fileAlignment);
    std::vector<uint8_t> region = options.compressed ? LzmaCompressAlone(stream, options.dictionarySize,
                                                                         options.lzmaSizeHigh, options.compressionLevel)
                                                     : stream;
    std::vector<uint32_t> levelEnds = options.levelEnds;
    // Level ends count bytes of the uncompressed stream, even when the region is compressed.
    if (levelEnds.empty())
        levelEnds.push_back(static_cast<uint32_t>(stream.size()));

    // Header length: signature, version, texts, word, header size, levels needed and count, the table,
    // then the file size and extra word of the newer versions.
    size_t headerSize =
        9 + 4 + options.firstText.size() + 1 + options.secondText.size() + 1 + 4 + 4 + 4 + 4 + 8 * levelEnds.size();
    if (options.formatVersion >= 2)
        headerSize += 4;
    // With the default options the length is 51 + 4 + 4 = 59. It must match the bytes written
    // below exactly, because the reader skips this many to reach the data.
    if (options.formatVersion >= 3)
        headerSize += 4;

    std::vector<uint8_t> out;
    PutText(out, options.compressed ? "VornaWeb" : "VornaRaw");
    PutBE32(out, options.formatVersion);
    PutText(out, options.firstText);
    PutText(out, options.secondText);
    PutBE32(out, options.uninterpretedWord);
    PutBE32(out, static_cast<uint32_t>(headerSize));
    PutBE32(out, options.levelsNeeded);
    PutBE32(out, static_cast<uint32_t>(levelEnds.size()));
    for (uint32_t end : levelEnds)
    {
        PutBE32(out, 0);
        PutBE32(out, end);
    }
    // Counts the region as stored, so a compressed archive gives its compressed length here.
    if (options.formatVersion >= 2)
        PutBE32(out, static_cast<uint32_t>(headerSize + region.size()));
    if (options.formatVersion >= 3)
        PutBE32(out, 0);
    out.insert(out.end(), region.begin(), region.end());
    if (layout)
    {
        layout->headerSize = static_cast<uint32_t>(headerSize);
        layout->dataStreamSize = static_cast<uint32_t>(stream.size());
        // In a stored archive, headerSize plus an offset is the file's place in the output. In a
        // compressed one the offsets apply only after decoding.
        layout->fileOffsets = offsets;
    }
    return out;
}

// Bit-by-bit form of the calculation in Crc32Update, with the same constant. The value runs on
// from file to file without a restart and leaves out the directory and padding. With no content
// the result is 0, which WebArchiveStream takes as no CRC expected.
uint32_t ComputeWebArchiveContentCrc(const std::vector<WebArchiveWriterFile>& files)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (const WebArchiveWriterFile& file : files)
        for (uint8_t byte : file.bytes)
        {
            crc ^= byte;
            for (int k = 0; k < 8; ++k)
                crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    return ~crc;
}
