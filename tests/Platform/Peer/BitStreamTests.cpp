// The bit stream's bytes, worked out by hand.
#include "Platform/Peer/BitStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
} // namespace

TEST(BitStream, BitsGoMostSignificantFirstAndNumbersBigEndianUnaligned)
{
    BitStream stream;
    stream.Write1();
    stream.Write0();
    stream.Write1();
    stream.WriteUInt16(0x1234);
    // 101 0001 0010 0011 0100 -> 1010 0010 | 0100 0110 | 100(0 0000)
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 19u);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xA2, 0x46, 0x80}));

    bool a = false, b = true, c = false;
    uint16_t value = 0;
    ASSERT_TRUE(stream.ReadBit(a));
    ASSERT_TRUE(stream.ReadBit(b));
    ASSERT_TRUE(stream.ReadBit(c));
    ASSERT_TRUE(stream.ReadUInt16(value));
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    EXPECT_EQ(value, 0x1234);
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
}

TEST(BitStream, NumbersOfEveryWidthAreNetworkOrder)
{
    BitStream stream;
    stream.WriteInt32(1);
    stream.WriteUInt64(0x0102030405060708ull);
    stream.WriteFloat(1.0f);
    stream.WriteInt32(-2);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 0x3F, 0x80, 0, 0,
                                                   0xFF, 0xFF, 0xFF, 0xFE}));
}

TEST(BitStream, RawBitFieldsKeepMemoryOrderRightAligned)
{
    // 15 bits of the value 0x4ABC kept in memory as BC 4A: 1011 1100, then the low 7 bits of 0x4A (1001010).
    const uint8_t memory[2] = {0xBC, 0x4A};
    BitStream stream;
    stream.WriteBits(memory, 15);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0xBC, 0x94}));

    uint8_t back[2] = {0, 0};
    ASSERT_TRUE(stream.ReadBits(back, 15));
    EXPECT_EQ(back[0], 0xBC);
    EXPECT_EQ(back[1], 0x4A);
}

TEST(BitStream, ReadsFailOnShortDataAndChangeNothing)
{
    const uint8_t data[3] = {0x12, 0x34, 0x56};
    BitStream stream(data, sizeof data);
    uint32_t word = 77;
    EXPECT_FALSE(stream.ReadUInt32(word));
    EXPECT_EQ(word, 77u);
    EXPECT_EQ(stream.GetReadOffset(), 0u);
    uint16_t half = 0;
    ASSERT_TRUE(stream.ReadUInt16(half));
    EXPECT_EQ(half, 0x1234);
    uint8_t bits[2] = {9, 9};
    EXPECT_FALSE(stream.ReadBits(bits, 9));
    EXPECT_EQ(bits[0], 9);
    EXPECT_FALSE(stream.IgnoreBits(9));
    EXPECT_TRUE(stream.IgnoreBits(8));
    bool bit = true;
    EXPECT_FALSE(stream.ReadBit(bit));
    EXPECT_TRUE(bit);
}

TEST(BitStream, ResetAndRewind)
{
    BitStream stream;
    stream.WriteUInt8(0xAB);
    uint8_t first = 0, again = 0;
    ASSERT_TRUE(stream.ReadUInt8(first));
    stream.ResetReadPointer();
    ASSERT_TRUE(stream.ReadUInt8(again));
    EXPECT_EQ(first, 0xAB);
    EXPECT_EQ(again, 0xAB);
    stream.Reset();
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    EXPECT_FALSE(stream.ReadUInt8(first));
}
