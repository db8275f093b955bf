// Header parser and CRC-32 of web archives.
#include "Runtime/WebArchive/WebArchiveFormat.h"

#include "Runtime/Core/BoundedReader.h"

#include <cstring>
#include <mutex>

namespace
{
// A NUL-ended text through the bounded reader; false when no NUL lies before the end.
bool ReadTerminatedText(BoundedReader& reader, std::string& text)
{
    size_t before = reader.GetPosition();
    text = reader.ReadCString();
    return !reader.Failed() && reader.GetPosition() == before + text.size() + 1;
}

bool ReadWord(BoundedReader& reader, uint32_t& value)
{
    value = reader.Read<uint32_t>();
    return !reader.Failed();
}
} // namespace

int ParseWebArchiveHeader(WebArchiveHeader& header, const uint8_t* first, const uint8_t* end)
{
    if (first == nullptr || end <= first)
        return kWebArchiveHeaderNeedMoreData;
    size_t given = static_cast<size_t>(end - first);
    BoundedReader reader(first, given, true);

    std::string signature;
    if (!ReadTerminatedText(reader, signature))
        return kWebArchiveHeaderNeedMoreData;
    if (signature != "VornaWeb" && signature != "VornaRaw")
        return kWebArchiveHeaderInvalid;
    header.compressed = signature == "VornaWeb";

    if (!ReadWord(reader, header.formatVersion) || !ReadTerminatedText(reader, header.firstText) ||
        !ReadTerminatedText(reader, header.secondText) || !ReadWord(reader, header.uninterpretedWord) ||
        !ReadWord(reader, header.headerSize))
        return kWebArchiveHeaderNeedMoreData;
    // Compared in 64 bits: a download past 4 GiB must not wrap the count of bytes given.
    if (static_cast<uint64_t>(header.headerSize) > static_cast<uint64_t>(given))
        return kWebArchiveHeaderNeedMoreData;

    uint32_t levelCount = 0;
    if (!ReadWord(reader, header.levelsNeeded) || !ReadWord(reader, levelCount))
        return kWebArchiveHeaderNeedMoreData;
    if (header.levelsNeeded > levelCount)
        return kWebArchiveHeaderInvalid;
    // The table is sized only once its bytes are known to be there, so a huge count cannot drive the
    // allocation before the data justifies it.
    if (static_cast<uint64_t>(levelCount) * 8 > reader.GetRemaining())
        return kWebArchiveHeaderNeedMoreData;
    header.levels.assign(levelCount, std::make_pair(0u, 0u));
    for (uint32_t i = 0; i < levelCount; ++i)
    {
        if (!ReadWord(reader, header.levels[i].first) || !ReadWord(reader, header.levels[i].second))
            return kWebArchiveHeaderNeedMoreData;
    }
    if (header.formatVersion >= 2)
    {
        if (!ReadWord(reader, header.fileSize))
            return kWebArchiveHeaderNeedMoreData;
    }
    else
        header.fileSize = 0;
    if (header.formatVersion >= 3 && !reader.Skip(4))
        return kWebArchiveHeaderNeedMoreData;
    header.complete = true;
    return kWebArchiveHeaderComplete;
}

namespace
{
uint32_t gCrcTable[256];
std::once_flag gCrcTableOnce;

void BuildCrcTable()
{
    for (uint32_t n = 0; n < 256; ++n)
    {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        gCrcTable[n] = c;
    }
}
} // namespace

uint32_t Crc32Update(uint32_t crc, const uint8_t* bytes, size_t count)
{
    std::call_once(gCrcTableOnce, BuildCrcTable);
    for (size_t i = 0; i < count; ++i)
        crc = gCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
