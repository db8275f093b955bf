// The text packer: a canonical prefix code built once from the code lengths of language 0.
#include "Platform/Peer/StringCompressor.h"

#include <array>
#include <cstring>
#include <vector>

#include "Platform/Peer/BitStream.h"

namespace
{
struct CodeTable
{
    std::array<uint8_t, 256> length{};
    std::array<uint32_t, 256> code{};
    // Decoding: per length, the first code, how many codes have it and where its bytes start in `order`.
    std::array<uint32_t, StringCompressor::kMaxCodeBits + 1> firstCode{};
    std::array<uint32_t, StringCompressor::kMaxCodeBits + 1> count{};
    std::array<uint32_t, StringCompressor::kMaxCodeBits + 1> start{};
    std::vector<uint8_t> order; // byte values by (length, value)
};

void Give(CodeTable& table, const char* bytes, uint8_t length)
{
    for (const char* c = bytes; *c != 0; ++c)
        table.length[static_cast<uint8_t>(*c)] = length;
}

void GiveRange(CodeTable& table, int first, int last, uint8_t length)
{
    for (int b = first; b <= last; ++b)
        table.length[static_cast<size_t>(b)] = length;
}

CodeTable BuildLanguageZero()
{
    CodeTable table;
    // Everything starts as the rarest; the classes below shorten what text uses most. The lengths fill the
    // code space exactly, so every bit pattern decodes to some byte.
    GiveRange(table, 1, 255, 14);
    GiveRange(table, 33, 126, 11); // punctuation and the rarer letters
    GiveRange(table, 0x80, 0xBF, 12); // UTF-8 continuation bytes
    GiveRange(table, 0xC2, 0xEF, 13); // UTF-8 lead bytes of two and three byte forms
    Give(table, " ", 3);
    Give(table, "aeinost", 4);
    Give(table, "cdhlru", 5);
    Give(table, "bfgmpwy.", 6);
    Give(table, "kv,0123456789", 8);
    Give(table, "'-!?\n", 9);
    Give(table, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10);
    Give(table, "\t", 12);
    table.length[0] = 0;

    for (int length = 1; length <= StringCompressor::kMaxCodeBits; ++length)
        for (int b = 1; b < 256; ++b)
            if (table.length[static_cast<size_t>(b)] == length)
                table.order.push_back(static_cast<uint8_t>(b));
    uint32_t code = 0;
    size_t index = 0;
    for (int length = 1; length <= StringCompressor::kMaxCodeBits; ++length)
    {
        table.firstCode[static_cast<size_t>(length)] = code;
        table.start[static_cast<size_t>(length)] = static_cast<uint32_t>(index);
        while (index < table.order.size() && table.length[table.order[index]] == length)
        {
            table.code[table.order[index]] = code++;
            ++table.count[static_cast<size_t>(length)];
            ++index;
        }
        code <<= 1;
    }
    return table;
}

const CodeTable& LanguageZero()
{
    static const CodeTable table = BuildLanguageZero();
    return table;
}

void WriteNumber(BitStream& output, uint32_t value, int bits)
{
    for (int i = bits - 1; i >= 0; --i)
        output.WriteBit(((value >> i) & 1u) != 0);
}

bool ReadNumber(BitStream& input, int bits, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < bits; ++i)
    {
        bool bit = false;
        if (!input.ReadBit(bit))
            return false;
        value = (value << 1) | (bit ? 1u : 0u);
    }
    return true;
}
} // namespace

int StringCompressor::CodeLength(uint8_t byte)
{
    return LanguageZero().length[byte];
}

uint32_t StringCompressor::Code(uint8_t byte)
{
    return LanguageZero().code[byte];
}

bool StringCompressor::EncodeString(const char* text, size_t maxBytes, BitStream& output, int languageId)
{
    if (languageId != 0)
        return false;
    const CodeTable& table = LanguageZero();
    size_t byteCount = 0;
    uint64_t bodyBits = 0;
    if (text != nullptr)
        for (; byteCount < maxBytes && text[byteCount] != 0; ++byteCount)
            bodyBits += table.length[static_cast<uint8_t>(text[byteCount])];
    if (bodyBits > kMaxBodyBits)
        return false;
    if (bodyBits < 256)
    {
        output.WriteBit(false);
        WriteNumber(output, static_cast<uint32_t>(bodyBits), 8);
    }
    else
    {
        output.WriteBit(true);
        WriteNumber(output, static_cast<uint32_t>(bodyBits), 24);
    }
    for (size_t i = 0; i < byteCount; ++i)
    {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        WriteNumber(output, table.code[byte], table.length[byte]);
    }
    return true;
}

bool StringCompressor::EncodeString(const std::string& text, size_t maxBytes, BitStream& output, int languageId)
{
    return EncodeString(text.c_str(), maxBytes, output, languageId);
}

bool StringCompressor::DecodeString(std::string& text, size_t maxBytes, BitStream& input, int languageId)
{
    if (languageId != 0)
        return false;
    const size_t start = input.GetReadOffset();
    bool wide = false;
    uint32_t bodyBits = 0;
    if (!input.ReadBit(wide) || !ReadNumber(input, wide ? 24 : 8, bodyBits) ||
        bodyBits > input.GetNumberOfUnreadBits())
    {
        input.SetReadOffset(start);
        return false;
    }
    const size_t bodyEnd = input.GetReadOffset() + bodyBits;
    // No code is longer than kMaxCodeBits: a body of more bits than that many codes hold is too long for
    // `maxBytes` bytes and is refused before decoding.
    if (static_cast<uint64_t>(bodyBits) > static_cast<uint64_t>(maxBytes) * kMaxCodeBits)
    {
        input.SetReadOffset(bodyEnd);
        return false;
    }
    const CodeTable& table = LanguageZero();
    std::string decoded;
    uint32_t code = 0;
    int length = 0;
    for (uint32_t i = 0; i < bodyBits; ++i)
    {
        bool bit = false;
        input.ReadBit(bit); // within the bits counted above
        code = (code << 1) | (bit ? 1u : 0u);
        ++length;
        const uint32_t offset = code - table.firstCode[static_cast<size_t>(length)];
        if (code >= table.firstCode[static_cast<size_t>(length)] && offset < table.count[static_cast<size_t>(length)])
        {
            if (decoded.size() == maxBytes)
            {
                input.SetReadOffset(bodyEnd);
                return false;
            }
            decoded.push_back(static_cast<char>(table.order[table.start[static_cast<size_t>(length)] + offset]));
            code = 0;
            length = 0;
        }
        else if (length == kMaxCodeBits) // cannot happen with a complete code; kept as a guard
        {
            input.SetReadOffset(bodyEnd);
            return false;
        }
    }
    if (length != 0)
        return false; // a code cut short at the body's end; the read position is at the body's end
    text.swap(decoded);
    return true;
}
