// Writes web archives in the layout the reader parses ("VornaWeb" with an LZMA-alone data region, or
// "VornaRaw"): test and content support only; the engine itself never writes archives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WebArchiveWriterFile
{
    std::string name;
    std::vector<uint8_t> bytes;
};

struct WebArchiveWriterOptions
{
    bool compressed = true;
    uint32_t formatVersion = 3;
    std::string firstText = "3.x.x";
    std::string secondText = "4.7.0f1";
    uint32_t uninterpretedWord = 0;
    uint32_t levelsNeeded = 1;
    // Level ends in the data stream; empty writes one level that ends with the stream.
    std::vector<uint32_t> levelEnds;
    uint32_t dictionarySize = 1u << 20;
    // Written into the high 4 bytes of the LZMA size field (the reader ignores them).
    uint32_t lzmaSizeHigh = 0;
    // Encoder effort 0..9.
    int compressionLevel = 5;
    // Start of each contained file in the data stream. Serialized files align their fields relative to
    // the data stream's blocks, so the content builder keeps them on 16-byte boundaries.
    uint32_t fileAlignment = 16;
};

struct WebArchiveWriterLayout
{
    uint32_t headerSize = 0;
    uint32_t dataStreamSize = 0;
    // Each file's offset in the data stream, in directory order.
    std::vector<uint32_t> fileOffsets;
};

// The data stream: directory (big-endian count, names with NUL, offset, size) then the contents.
// Each file's contents start at a multiple of alignment in the data stream (1: packed, no gaps).
std::vector<uint8_t> BuildWebArchiveDataStream(const std::vector<WebArchiveWriterFile>& files,
                                               std::vector<uint32_t>* offsets = nullptr, uint32_t alignment = 1);

// LZMA-alone framing: 5 property bytes, the 8-byte little-endian size, the compressed bytes.
std::vector<uint8_t> LzmaCompressAlone(const std::vector<uint8_t>& data, uint32_t dictionarySize, uint32_t sizeHigh = 0,
                                       int level = 5);

std::vector<uint8_t> WriteWebArchive(const std::vector<WebArchiveWriterFile>& files,
                                     const WebArchiveWriterOptions& options = {},
                                     WebArchiveWriterLayout* layout = nullptr);

// The standard CRC-32 of the contents of the files, in directory order (the requester's value).
uint32_t ComputeWebArchiveContentCrc(const std::vector<WebArchiveWriterFile>& files);
