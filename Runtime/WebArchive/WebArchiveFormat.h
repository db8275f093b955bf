// The web archive header ("VornaWeb" LZMA-compressed, "VornaRaw" stored): its record, the incremental
// header parser and the CRC-32 a requester may supply for the contained files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebArchiveHeader
{
    uint32_t formatVersion = 0;
    bool compressed = false;
    std::string firstText;
    std::string secondText;
    uint32_t uninterpretedWord = 0;
    // Byte offset of the data region from the start of the file.
    uint32_t headerSize = 0;
    // 0 when the format version is below 2.
    uint32_t fileSize = 0;
    uint32_t levelsNeeded = 0;
    // (stored first value, level end in the data stream) per level.
    std::vector<std::pair<uint32_t, uint32_t>> levels;
    bool complete = false;
};

enum WebArchiveHeaderResult
{
    kWebArchiveHeaderComplete = 0,
    kWebArchiveHeaderNeedMoreData = 1,
    kWebArchiveHeaderInvalid = 2,
};

// Parses the header from the bytes received so far; reads nothing at or past end.
int ParseWebArchiveHeader(WebArchiveHeader& header, const uint8_t* first, const uint8_t* end);

// One step of the standard CRC-32; a computation starts at 0xFFFFFFFF and ends by complementing.
uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t count);

inline constexpr uint32_t kWebArchiveMemoryBlockSize = 102400;
inline constexpr uint32_t kWebArchiveDirectoryReadLimit = 102400;
inline constexpr uint32_t kLzmaOutputBufferSize = 262144;
inline constexpr uint32_t kLzmaAloneHeaderSize = 13;
