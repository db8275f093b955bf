// The state packer's bits and delta states, worked out by hand.
#include "Platform/Peer/BitStream.h"
#include "Runtime/Multiplayer/StatePacker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Copies whole bytes, counting a partly filled last one: 34 used bits come back as 5 bytes. The
// expected arrays therefore carry zeros in the unused low bits.
std::vector<uint8_t> Bytes(const BitStream& stream)
{
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}
// 1.0f kept in memory (little-endian).
const std::vector<uint8_t> kOneLE = {0x00, 0x00, 0x80, 0x3F};
} // namespace

TEST(StatePacker, EmptyPreviousStateReadsAsZero)
{
    BitStream stream;
    std::vector<uint8_t> next;
    // With a null previous state of length 0, a delta is taken against zero. Writing 0.0f then
    // costs a single 0 bit, yet its four bytes still go into the next state so that later offsets
    // line up.
    StatePacker packer(stream, &next, nullptr, 0, false);
    float zero = 0.0f;
    packer.PackFloat(zero, 1e-5f);
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
    EXPECT_FALSE(packer.HasChanged());
    float one = 1.0f;
    packer.PackFloat(one, 1e-5f);
    EXPECT_TRUE(packer.HasChanged());
    // 0 | 1 | 0011 1111 1000 0000 0000 0000 0000 0000 -> 0111 1111 | 1100 0000 | 0 | 0 | 00
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 34u);
    // The two flag bits 01 join the top six bits of 0x3F (001111) to give 0x4F. Its last two bits
    // (11) and the top six of 0x80 (100000) give 0xE0. The stream carries the high byte first,
    // while the next state keeps the float as it lies in memory.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x4F, 0xE0, 0x00, 0x00, 0x00}));
    EXPECT_EQ(next, (std::vector<uint8_t>{0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F}));
}

TEST(StatePacker, DriftIsMeasuredAgainstTheLastValueSent)
{
    std::vector<uint8_t> firstNext;
    BitStream first;
    {
        StatePacker packer(first, &firstNext, kOneLE.data(), 4, false);
        float value = 1.009f;
        // The difference of about 0.009 is under the threshold of 0.01, so only the 0 flag is
        // written and the next state keeps 1.0 instead of 1.009.
        packer.PackFloat(value, 0.01f);
        EXPECT_FALSE(packer.HasChanged());
        EXPECT_FLOAT_EQ(value, 1.009f); // the caller's value is only read
    }
    EXPECT_EQ(first.GetNumberOfBitsUsed(), 1u);
    EXPECT_EQ(Bytes(first), (std::vector<uint8_t>{0x00}));
    EXPECT_EQ(firstNext, kOneLE); // still 1.000

    BitStream second;
    std::vector<uint8_t> secondNext;
    // The first call's next state serves as the previous one here. Since it still holds 1.0, 1.011
    // differs by about 0.011 and is sent. Had 1.009 been stored, the step would be only 0.002, and
    // a slow drift could go on unsent.
    StatePacker packer(second, &secondNext, firstNext.data(), 4, false);
    float value = 1.011f;
    packer.PackFloat(value, 0.01f);
    EXPECT_TRUE(packer.HasChanged());
    EXPECT_EQ(second.GetNumberOfBitsUsed(), 33u);
}

TEST(StatePacker, ThresholdZeroSendsAnyDifferenceAndNotTheSameValue)
{
    const std::vector<uint8_t> previous = kOneLE;
    // The neighbouring float differs in its last bit only. NaN compares false with everything, so
    // a plain "difference greater than threshold" check would miss it; it must count as changed.
    for (float value : {1.0f, std::nextafter(1.0f, 2.0f), std::nanf("")})
    {
        BitStream stream;
        std::vector<uint8_t> next;
        StatePacker packer(stream, &next, previous.data(), 4, false);
        packer.PackFloat(value, 0.0f);
        bool same = value == 1.0f;
        EXPECT_EQ(packer.HasChanged(), !same) << value;
        EXPECT_EQ(stream.GetNumberOfBitsUsed(), same ? 1u : 33u) << value;
    }
}

TEST(StatePacker, ABoolAlwaysCostsOneBit)
{
    const std::vector<uint8_t> previous = {1};
    BitStream stream;
    std::vector<uint8_t> next;
    StatePacker packer(stream, &next, previous.data(), 1, false);
    bool value = true;
    packer.PackBool(value);
    EXPECT_FALSE(packer.HasChanged());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u);
    // The bit is the value itself, with no change flag before it: an unchanged true still writes
    // 1, hence 0x80.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x80}));
    EXPECT_EQ(next, previous);
    bool other = false; // no previous byte left: it reads as 0, so false is no change
    packer.PackBool(other);
    EXPECT_FALSE(packer.HasChanged());
    bool flipped = true;
    packer.PackBool(flipped);
    EXPECT_TRUE(packer.HasChanged());
    EXPECT_EQ(next, (std::vector<uint8_t>{1, 0, 1}));
}

TEST(StatePacker, IntsAndViewIDsWithDelta)
{
    // Previous: Int32 5, a view ID (prefix 0, id 300, allocated).
    const std::vector<uint8_t> previous = {5, 0, 0, 0, 0, 0, 0, 0, 0x2C, 0x01, 0, 0, 0, 0, 0, 0};
    BitStream stream;
    std::vector<uint8_t> next;
    StatePacker packer(stream, &next, previous.data(), static_cast<int32_t>(previous.size()), false);
    int32_t same = 5;
    packer.PackInt(same);
    // 16383 is 0x3FFF, fourteen one bits. The ID takes 16 bits on the wire after its change flag,
    // but 12 bytes in the next state.
    NetworkViewID moved = NetworkViewID::AllocatedID(16383);
    packer.PackViewID(moved);
    EXPECT_TRUE(packer.HasChanged());
    // 0 | 1 | 0 1 1111 1111 11 1111 -> 0101 1111 | 1111 1111 | 11(00 0000)
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 18u);
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0x5F, 0xFF, 0xC0}));
    EXPECT_EQ(next, (std::vector<uint8_t>{5, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0}));
}

TEST(StatePacker, WithoutDeltaEveryWriteCountsAndIntsAreNetworkOrder)
{
    BitStream stream;
    // Without delta states no change flags are written: the Int32 takes exactly 32 bits, and the
    // byte after the bool starts in mid-byte.
    StatePacker packer(stream, false);
    int32_t one = 1;
    packer.PackInt(one);
    EXPECT_TRUE(packer.HasChanged());
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0, 0, 0, 1}));
    bool flag = true;
    uint8_t byte = 0xAB;
    packer.PackBool(flag);
    packer.PackByte(byte);
    // 1 | 1010 1011 -> 1101 0101 | 1(000 0000)
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0, 0, 0, 1, 0xD5, 0x80}));
}

TEST(StatePacker, ReadingAnExhaustedStreamYieldsThePreviousValue)
{
    const std::vector<uint8_t> previous = {0x2A};
    BitStream empty;
    std::vector<uint8_t> next;
    // Reading fails at once, so the value falls back to the previous 0x2A, which is also carried
    // into the next state.
    StatePacker packer(empty, &next, previous.data(), 1, true);
    uint8_t value = 0;
    packer.PackByte(value);
    EXPECT_FALSE(packer.IsOk());
    EXPECT_EQ(value, 0x2A);
    EXPECT_EQ(next, previous);

    BitStream alsoEmpty;
    StatePacker plain(alsoEmpty, true);
    int32_t kept = 77;
    // With no previous state to fall back on, the failed read leaves the caller's variable as it
    // was.
    plain.PackInt(kept);
    EXPECT_FALSE(plain.IsOk());
    EXPECT_EQ(kept, 77);
}

TEST(StatePacker, AReaderWithTheSamePreviousStateRebuildsTheValues)
{
    // Nine bytes: 1.0, 2.0 and one more, too few for a third float.
    const std::vector<uint8_t> previous = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 1};
    Vector3f written(1.0f, 2.5f, 0.0f);
    bool flag = false;
    BitStream stream;
    std::vector<uint8_t> writerNext;
    {
        StatePacker writer(stream, &writerNext, previous.data(), static_cast<int32_t>(previous.size()), false);
        writer.PackVector3(written, 1e-5f);
        writer.PackBool(flag);
    }
    // x unchanged (0), y 2.5 = 0x40200000 sent, z 0 vs missing previous (0): unchanged; flag 0.
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 1u + 33u + 1u + 1u);
    std::vector<uint8_t> readerNext;
    // The starting values differ from all the expected ones, so an untouched variable would show.
    // x must come from the previous state, since the stream holds just its 0 flag, and y from the
    // wire.
    Vector3f read(9.0f, 9.0f, 9.0f);
    bool readFlag = true;
    StatePacker reader(stream, &readerNext, previous.data(), static_cast<int32_t>(previous.size()), true);
    reader.PackVector3(read, 1e-5f);
    reader.PackBool(readFlag);
    EXPECT_TRUE(reader.IsOk());
    EXPECT_EQ(read.x, 1.0f);
    EXPECT_EQ(read.y, 2.5f);
    EXPECT_EQ(read.z, 0.0f);
    EXPECT_FALSE(readFlag);
    // Both sides must end with identical states, because each would be the base of the next delta;
    // a mismatch would make later unchanged flags stand for different values.
    EXPECT_EQ(readerNext, writerNext);
}
