// Parsing of engine version texts into packed numbers, one decimal digit per nibble.
#include "Runtime/Core/VersionNumber.h"

namespace
{
inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

inline uint32_t DigitValue(char c) { return static_cast<uint32_t>(static_cast<unsigned char>(c) - '0'); }

uint32_t ReleaseLetterCode(char letter)
{
    switch (letter)
    {
    case 'a':
    case 'A':
        return 0x4;
    case 'b':
    case 'B':
        return 0x6;
    case 'd':
    case 'D':
        return 0x2;
    case 'f':
    case 'F':
        return 0x8;
    case 'r':
    case 'R':
        return 0x8;
    case 'p':
    case 'P':
        return 0xA;
    default:
        return 0;
    }
}

uint32_t Pack(uint32_t major, uint32_t minor, uint32_t fix, char letter, uint32_t build)
{
    return (((major / 10) % 10) << 28) | ((major % 10) << 24) | ((minor % 10) << 20) | ((fix % 10) << 16) |
           (ReleaseLetterCode(letter) << 12) | (((build / 100) % 10) << 8) | (((build / 10) % 10) << 4) | (build % 10);
}
} // namespace

uint32_t VersionStringToNumber(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;

    const char* p = text;
    uint32_t major = DigitValue(*p++);
    if (IsDecimalDigit(*p))
        major = major * 10 + DigitValue(*p++);

    // Minor, then fix: each is the character after a '.'; a '.' that ends the text ends the parse.
    uint32_t parts[2] = {0, 0};
    for (uint32_t& part : parts)
    {
        if (*p != '.')
            continue;
        if (p[1] == '\0')
            return Pack(major, parts[0], parts[1], 'r', 0);
        part = DigitValue(p[1]);
        p += 2;
    }

    char letter = 'r';
    if (*p != '\0')
        letter = *p++;

    uint32_t build = 0;
    for (int i = 0; i < 3 && IsDecimalDigit(*p); ++i)
        build = build * 10 + DigitValue(*p++);

    return Pack(major, parts[0], parts[1], letter, build);
}
