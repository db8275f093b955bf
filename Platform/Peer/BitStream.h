// The peer kit's bit stream: bits go most significant first within each byte, 16-, 32- and 64-bit numbers
// go big-endian and unaligned, and every read fails (answers false, leaves its output as it was) when too few
// bits remain. Raw bit fields (WriteBits) keep the memory order of the bytes they are taken from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class BitStream
{
public:
    BitStream() = default;
    // Over outside bytes, always copied: the stream never reads past `byteCount`.
    BitStream(const uint8_t* data, size_t byteCount);

    // Empties the stream (write and read positions 0).
    void Reset();
    // Read position back to the first bit.
    void ResetReadPointer() { m_ReadBit = 0; }
    // Read position to bit `offset` (at most the bits written).
    void SetReadOffset(size_t offset) { m_ReadBit = offset < m_BitCount ? offset : m_BitCount; }
    // Replaces the contents with a copy of `byteCount` bytes, read position 0.
    void SetData(const uint8_t* data, size_t byteCount);

    void WriteBit(bool bit);
    void Write0() { WriteBit(false); }
    void Write1() { WriteBit(true); }
    // `bitCount` bits of `data`: each whole byte in turn, most significant bit first, then (right-aligned)
    // the low bitCount mod 8 bits of the next byte, or (not right-aligned) its high ones.
    void WriteBits(const uint8_t* data, size_t bitCount, bool rightAligned = true);
    void WriteBytes(const void* data, size_t byteCount);
    void WriteUInt8(uint8_t value);
    void WriteUInt16(uint16_t value);
    void WriteUInt32(uint32_t value);
    void WriteUInt64(uint64_t value);
    void WriteInt32(int32_t value) { WriteUInt32(static_cast<uint32_t>(value)); }
    void WriteFloat(float value);
    // Appends the unread bits of another stream.
    void WriteStream(const BitStream& other);

    bool ReadBit(bool& bit);
    bool ReadBits(uint8_t* data, size_t bitCount, bool rightAligned = true);
    bool ReadBytes(void* data, size_t byteCount);
    bool ReadUInt8(uint8_t& value);
    bool ReadUInt16(uint16_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadUInt64(uint64_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadFloat(float& value);
    bool IgnoreBits(size_t bitCount);
    bool IgnoreBytes(size_t byteCount) { return IgnoreBits(byteCount * 8); }

    size_t GetNumberOfBitsUsed() const { return m_BitCount; }
    size_t GetNumberOfBytesUsed() const { return (m_BitCount + 7) / 8; }
    size_t GetNumberOfUnreadBits() const { return m_BitCount - m_ReadBit; }
    size_t GetReadOffset() const { return m_ReadBit; }
    // The written bytes; the last one's unused low bits are 0.
    const uint8_t* GetData() const { return m_Bytes.data(); }

private:
    bool ReadBigEndian(uint64_t& value, unsigned byteCount);
    void WriteBigEndian(uint64_t value, unsigned byteCount);

    std::vector<uint8_t> m_Bytes;
    size_t m_BitCount = 0;
    size_t m_ReadBit = 0;
};
