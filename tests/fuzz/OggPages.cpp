// Ogg pages resealed (OggPages.h).
#include "tests/fuzz/OggPages.h"

void ResealOggPage(std::vector<uint8_t>& bytes, size_t at)
{
    const size_t segments = bytes[at + 26];
    size_t length = 27 + segments;
    for (size_t s = 0; s < segments; ++s)
        length += bytes[at + 27 + s];
    for (int i = 22; i < 26; ++i)
        bytes[at + i] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i)
    {
        crc ^= uint32_t(bytes[at + i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) != 0 ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i)
        bytes[at + 22 + i] = uint8_t(crc >> (8 * i));
}

std::vector<uint8_t> ResealedOggPages(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    for (size_t at = 0; at + 27 <= bytes.size(); ++at)
    {
        if (bytes[at] != 'O' || bytes[at + 1] != 'g' || bytes[at + 2] != 'g' || bytes[at + 3] != 'S')
            continue;
        const size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size())
            break;
        size_t length = 27 + segments;
        for (size_t s = 0; s < segments; ++s)
            length += bytes[at + 27 + s];
        if (at + length > bytes.size())
            break;
        ResealOggPage(bytes, at);
        at += length - 1;
    }
    return bytes;
}
