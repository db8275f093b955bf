// Packed texts: the first byte is the longest text in bytes (255: 4096, the remote calls' limit), the rest a
// bit stream of texts read one after another (at most 64) until one is refused. Each text read must fit the
// limit, hold no zero byte and pack again into exactly the bits it was read from (a prefix code has one form).
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Platform/Peer/StringCompressor.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
std::string Shown(const std::string& text)
{
    std::string shown;
    for (char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '\'')
            shown.push_back(c);
        else
        {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            shown += escape;
        }
    }
    return shown;
}

bool SameBits(const BitStream& packed, const BitStream& input, size_t start, size_t end)
{
    if (packed.GetNumberOfBitsUsed() != end - start)
        return false;
    for (size_t i = 0; i < end - start; ++i)
    {
        const size_t a = i, b = start + i;
        const bool bitA = ((packed.GetData()[a / 8] >> (7 - a % 8)) & 1) != 0;
        const bool bitB = ((input.GetData()[b / 8] >> (7 - b % 8)) & 1) != 0;
        if (bitA != bitB)
            return false;
    }
    return true;
}
} // namespace

std::string FuzzStringCompressor(const uint8_t* data, size_t size)
{
    if (size == 0)
        return kFuzzRefused;
    const size_t maxBytes = data[0] == 255 ? 4096 : data[0];
    BitStream input(data + 1, size - 1);
    std::string summary;
    int count = 0;
    for (; count < 64; ++count)
    {
        const size_t start = input.GetReadOffset();
        std::string text;
        if (!StringCompressor::DecodeString(text, maxBytes, input))
            break;
        if (text.size() > maxBytes || text.find('\0') != std::string::npos)
            return "a text broke the limit or held a zero";
        BitStream packed;
        if (!StringCompressor::EncodeString(text, maxBytes, packed) ||
            !SameBits(packed, input, start, input.GetReadOffset()))
            return "a text packed again differs from its bits";
        summary += (summary.empty() ? "'" : ", '") + Shown(text) + "'";
    }
    if (count == 0)
        return kFuzzRefused;
    return FuzzAccepted(std::to_string(count) + " texts: " + summary + ", " +
                        std::to_string(input.GetNumberOfUnreadBits()) + " bits left");
}

std::vector<FuzzInput> FuzzStringCompressorSeeds()
{
    // "tea" (0 00001100 1000 0011 0010) then "" (0 00000000): 0000 0110 | 0100 0001 | 1001 0000 | 0000 0(000).
    // 100 spaces: 1 and a 24-bit count of 300, then 300 zero bits.
    std::vector<uint8_t> spaces = {255, 0x80, 0x00, 0x96};
    spaces.resize(spaces.size() + 38, 0);
    return {
        {"tea-and-empty", {255, 0x06, 0x41, 0x90, 0x00}, "accepted: 2 texts: 'tea', '', 2 bits left"},
        {"hundred-spaces", spaces, "accepted: 1 texts: '" + std::string(100, ' ') + "', 3 bits left"},
        {"tea-past-two-bytes", {2, 0x06, 0x41, 0x90}, "refused"},
        {"crafted-code-cut-short", {255, 0x01, 0x90}, "refused"},
        {"crafted-count-past-the-end", {255, 0xFF, 0xFF, 0xFF, 0xFF}, "refused"},
    };
}
