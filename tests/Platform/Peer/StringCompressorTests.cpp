// The text packer's codes and bits, worked out by hand from its code lengths (a canonical code: the codes of
// one length are consecutive in byte order, and each length's first code follows the last shorter one).
#include "Platform/Peer/StringCompressor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"

namespace
{
std::vector<uint8_t> PackedBytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

std::string PackedCode(uint8_t byte)
{
    std::string bits;
    const int length = StringCompressor::CodeLength(byte);
    for (int i = length - 1; i >= 0; --i)
        bits += ((StringCompressor::Code(byte) >> i) & 1u) != 0 ? '1' : '0';
    return bits;
}

void WritePackedBits(BitStream& stream, const std::string& bits)
{
    for (char c : bits)
        stream.WriteBit(c == '1');
}
} // namespace

TEST(StringCompressor, CodesFollowTheLengthClassesInByteOrder)
{
    struct Case
    {
        char byte;
        const char* code;
    };
    // 3 bits: the space; 4: a e i n o s t; 5: c d h l r u; 6: . b f g m p w y; 8: , 0-9 k v;
    // 9: \n ! ' - ?; 10: the capitals.
    const Case cases[] = {
        {' ', "000"},        {'a', "0010"},       {'e', "0011"},       {'s', "0111"},       {'t', "1000"},
        {'c', "10010"},      {'u', "10111"},      {'.', "110000"},     {'b', "110001"},     {'y', "110111"},
        {',', "11100000"},   {'0', "11100001"},   {'9', "11101010"},   {'k', "11101011"},   {'v', "11101100"},
        {'\n', "111011010"}, {'!', "111011011"},  {'?', "111011110"},  {'A', "1110111110"}, {'B', "1110111111"},
        {'C', "1111000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PackedCode(static_cast<uint8_t>(c.byte)), c.code) << "byte " << static_cast<int>(c.byte);
    EXPECT_EQ(PackedCode(0xFF), "11111111111111");
    EXPECT_EQ(StringCompressor::CodeLength(0), 0);
}

TEST(StringCompressor, TheCodeIsCompleteAndPrefixFree)
{
    // The lengths fill the code space exactly (the sum of 2^-length is 1, counted in units of 2^-14), so every
    // bit pattern decodes; no code is the start of another.
    uint32_t units = 0;
    for (int b = 1; b < 256; ++b)
    {
        const int length = StringCompressor::CodeLength(static_cast<uint8_t>(b));
        ASSERT_GE(length, 3);
        ASSERT_LE(length, StringCompressor::kMaxCodeBits);
        units += 1u << (StringCompressor::kMaxCodeBits - length);
    }
    EXPECT_EQ(units, 1u << StringCompressor::kMaxCodeBits);
    for (int a = 1; a < 256; ++a)
        for (int b = 1; b < 256; ++b)
        {
            if (a == b)
                continue;
            const std::string codeA = PackedCode(static_cast<uint8_t>(a));
            const std::string codeB = PackedCode(static_cast<uint8_t>(b));
            ASSERT_NE(codeB.compare(0, codeA.size(), codeA), 0) << a << " starts " << b;
        }
}

TEST(StringCompressor, EncodesTheLengthThenTheCodes)
{
    {
        // "tea": 1000 0011 0010, 12 bits: 0 00001100 then the body -> 0000 0110 | 0100 0001 | 1001 0(000)
        BitStream stream;
        ASSERT_TRUE(StringCompressor::EncodeString("tea", 4096, stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 21u);
        EXPECT_EQ(PackedBytes(stream), (std::vector<uint8_t>{0x06, 0x41, 0x90}));
    }
    {
        // The empty text: a 0 bit and a zero count, nine bits.
        BitStream stream;
        ASSERT_TRUE(StringCompressor::EncodeString("", 4096, stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 9u);
        EXPECT_EQ(PackedBytes(stream), (std::vector<uint8_t>{0x00, 0x00}));
    }
    {
        // 100 spaces: 300 bits, past 255, so a 1 bit and 24 bits of count: 1 | 0000 0000 0000 0001 0010 1100,
        // then 300 zero bits -> 1000 0000 | 0000 0000 | 1001 0110 | 0 ... (325 bits).
        BitStream stream;
        ASSERT_TRUE(StringCompressor::EncodeString(std::string(100, ' '), 4096, stream));
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), 325u);
        const std::vector<uint8_t> bytes = PackedBytes(stream);
        ASSERT_EQ(bytes.size(), 41u);
        EXPECT_EQ(bytes[0], 0x80);
        EXPECT_EQ(bytes[1], 0x00);
        EXPECT_EQ(bytes[2], 0x96);
        for (size_t i = 3; i < bytes.size(); ++i)
            EXPECT_EQ(bytes[i], 0x00);
    }
    {
        // 85 spaces are 255 bits (the short count); 84 spaces and a 't' are 256 (the long one).
        BitStream narrow, wide;
        ASSERT_TRUE(StringCompressor::EncodeString(std::string(85, ' '), 4096, narrow));
        ASSERT_TRUE(StringCompressor::EncodeString(std::string(84, ' ') + "t", 4096, wide));
        EXPECT_EQ(narrow.GetNumberOfBitsUsed(), 9u + 255u);
        EXPECT_EQ(PackedBytes(narrow)[0], 0x7F);
        EXPECT_EQ(wide.GetNumberOfBitsUsed(), 25u + 256u);
        EXPECT_EQ(PackedBytes(wide)[0], 0x80);
        EXPECT_EQ(PackedBytes(wide)[2], 0x80); // 1 | 0000 0000 0000 0001 0000 0000
    }
}

TEST(StringCompressor, EncodingStopsAtAZeroOrTheByteLimitAndKnowsOnlyLanguageZero)
{
    BitStream cut, limited, tea;
    ASSERT_TRUE(StringCompressor::EncodeString(std::string("te\0a", 4), 4096, cut));
    ASSERT_TRUE(StringCompressor::EncodeString("tea", 2, limited));
    ASSERT_TRUE(StringCompressor::EncodeString("te", 4096, tea));
    // "te": 0 00001000 1000 0011 -> 0000 0100 | 0100 0001 | 1(000 0000)
    EXPECT_EQ(PackedBytes(cut), (std::vector<uint8_t>{0x04, 0x41, 0x80}));
    EXPECT_EQ(PackedBytes(limited), PackedBytes(cut));
    EXPECT_EQ(PackedBytes(tea), PackedBytes(cut));

    BitStream other;
    EXPECT_FALSE(StringCompressor::EncodeString("tea", 4096, other, 1));
    EXPECT_EQ(other.GetNumberOfBitsUsed(), 0u);
}

TEST(StringCompressor, DecodesWhatWasWorkedOutAndEveryByteValueRoundTrips)
{
    {
        const uint8_t bits[] = {0x06, 0x41, 0x90};
        BitStream stream(bits, sizeof bits);
        std::string text;
        ASSERT_TRUE(StringCompressor::DecodeString(text, 4096, stream));
        EXPECT_EQ(text, "tea");
        EXPECT_EQ(stream.GetReadOffset(), 21u);
    }
    {
        // Every byte value but zero, twice, with a bit written after it that must still read.
        std::string all;
        for (int round = 0; round < 2; ++round)
            for (int b = 1; b < 256; ++b)
                all.push_back(static_cast<char>(b));
        BitStream stream;
        ASSERT_TRUE(StringCompressor::EncodeString(all, all.size(), stream));
        stream.Write1();
        std::string text;
        ASSERT_TRUE(StringCompressor::DecodeString(text, all.size(), stream));
        EXPECT_EQ(text, all);
        bool after = false;
        ASSERT_TRUE(stream.ReadBit(after));
        EXPECT_TRUE(after);
        EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    }
    {
        // UTF-8 text: "Grüße, 世界" comes back byte for byte.
        const std::string utf8 = "Gr\xC3\xBC\xC3\x9F" "e, \xE4\xB8\x96\xE7\x95\x8C";
        BitStream stream;
        ASSERT_TRUE(StringCompressor::EncodeString(utf8, 4096, stream));
        std::string text;
        ASSERT_TRUE(StringCompressor::DecodeString(text, 4096, stream));
        EXPECT_EQ(text, utf8);
    }
}

TEST(StringCompressor, DamagedInputIsRefusedAndTheStreamStaysReadable)
{
    struct Case
    {
        const char* name;
        std::string bits;   // what the stream holds
        size_t maxBytes;
        size_t offsetAfter; // where a refused read leaves the read position
    };
    const Case cases[] = {
        // A count cut short: the position stays at the start.
        {"count cut short", "00000", 4096, 0},
        {"long count cut short", "1000000000000", 4096, 0},
        // The count names 12 bits, 8 remain.
        {"body past the end", "000001100" "10000011", 4096, 0},
        // 3 bits "001": the start of 'a' (0010), cut short at the body's end; then a 1 bit.
        {"code cut short", "000000011" "001" "1", 4096, 12},
        // "tea" in a text of at most 2 bytes: refused after the body.
        {"too long", "000001100" "100000110010" "1", 2, 21},
        // 15 bits cannot be one code (14 at most): refused for a one-byte text before decoding.
        {"more bits than the limit allows", "000001111" "111111111111111" "1", 1, 24},
    };
    for (const Case& c : cases)
    {
        BitStream stream;
        WritePackedBits(stream, c.bits);
        std::string text = "kept";
        EXPECT_FALSE(StringCompressor::DecodeString(text, c.maxBytes, stream)) << c.name;
        EXPECT_EQ(text, "kept") << c.name;
        EXPECT_EQ(stream.GetReadOffset(), c.offsetAfter) << c.name;
    }

    // An unknown language reads nothing.
    const uint8_t tea[] = {0x06, 0x41, 0x90};
    BitStream stream(tea, sizeof tea);
    std::string text;
    EXPECT_FALSE(StringCompressor::DecodeString(text, 4096, stream, 3));
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    // The limit is the text's bytes: "tea" in exactly 3 reads.
    EXPECT_TRUE(StringCompressor::DecodeString(text, 3, stream));
    EXPECT_EQ(text, "tea");
}
