// The peer kit's bit stream (BitStream.h).
#include "Platform/Peer/BitStream.h"

#include <cstring>

// Packs values at any bit position into one byte vector and reads them back. Writers append at
// m_BitCount and readers advance m_ReadBit, so reads have to follow the order and widths of the
// writes. Multi-byte numbers pass through WriteBigEndian and ReadBigEndian, which handle one byte
// at a time through WriteBits and ReadBits. m_ReadBit never passes m_BitCount; the unsigned
// subtraction behind the unread-bit count depends on that.
BitStream::BitStream(const uint8_t* data, size_t byteCount)
{
    SetData(data, byteCount);
}

void BitStream::Reset()
{
    m_Bytes.clear();
    m_BitCount = 0;
    m_ReadBit = 0;
}

void BitStream::SetData(const uint8_t* data, size_t byteCount)
{
    m_Bytes.assign(data, data + byteCount);
    // All copied bytes count as full, so a later write starts a new byte after them.
    m_BitCount = byteCount * 8;
    m_ReadBit = 0;
}

void BitStream::WriteBit(bool bit)
{
    // A byte is added only when the last one is full, and it starts at zero so that only 1 bits
    // need setting. With m_BitCount at 9, the bit goes into byte 1 under mask 0x40.
    if (m_BitCount % 8 == 0)
        m_Bytes.push_back(0);
    if (bit)
        m_Bytes[m_BitCount / 8] |= static_cast<uint8_t>(0x80u >> (m_BitCount % 8));
    ++m_BitCount;
}

void BitStream::WriteBits(const uint8_t* data, size_t bitCount, bool rightAligned)
{
    size_t whole = bitCount / 8;
    for (size_t i = 0; i < whole; ++i)
        for (int b = 7; b >= 0; --b)
            WriteBit((data[i] >> b) & 1u);
    unsigned rest = static_cast<unsigned>(bitCount % 8);
    if (rest == 0)
        return;
    // Fetched only when bits are left over, so a whole number of bytes never touches data[whole].
    uint8_t last = data[whole];
    for (int b = static_cast<int>(rest) - 1; b >= 0; --b)
    {
        // For 3 leftover bits the shifts are 2, 1, 0 when right-aligned and 7, 6, 5 otherwise.
        int shift = rightAligned ? b : b + static_cast<int>(8 - rest);
        WriteBit((last >> shift) & 1u);
    }
}

void BitStream::WriteBytes(const void* data, size_t byteCount)
{
    // On a byte boundary the bytes can be appended as they are; the result matches the bit-by-bit
    // path below.
    if (m_BitCount % 8 == 0)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + byteCount);
        m_BitCount += byteCount * 8;
        return;
    }
    WriteBits(static_cast<const uint8_t*>(data), byteCount * 8);
}

void BitStream::WriteBigEndian(uint64_t value, unsigned byteCount)
{
    // Shifting the value makes the order independent of the host's: 0x1234 in two bytes gives
    // 0x12, then 0x34.
    for (int i = static_cast<int>(byteCount) - 1; i >= 0; --i)
    {
        uint8_t byte = static_cast<uint8_t>(value >> (8 * i));
        WriteBits(&byte, 8);
    }
}

void BitStream::WriteUInt8(uint8_t value) { WriteBigEndian(value, 1); }
void BitStream::WriteUInt16(uint16_t value) { WriteBigEndian(value, 2); }
void BitStream::WriteUInt32(uint32_t value) { WriteBigEndian(value, 4); }
void BitStream::WriteUInt64(uint64_t value) { WriteBigEndian(value, 8); }

void BitStream::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    WriteUInt32(bits);
}

void BitStream::WriteStream(const BitStream& other)
{
    // Starts at the other stream's read position but leaves that position unmoved.
    for (size_t bit = other.m_ReadBit; bit < other.m_BitCount; ++bit)
        WriteBit((other.m_Bytes[bit / 8] >> (7 - bit % 8)) & 1u);
}

bool BitStream::ReadBit(bool& bit)
{
    if (m_ReadBit >= m_BitCount)
        return false;
    bit = (m_Bytes[m_ReadBit / 8] >> (7 - m_ReadBit % 8)) & 1u;
    ++m_ReadBit;
    return true;
}

bool BitStream::ReadBits(uint8_t* data, size_t bitCount, bool rightAligned)
{
    // Checking the whole length first keeps the output and read position untouched on failure, and
    // is why the ReadBit results below can be ignored.
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    size_t whole = bitCount / 8;
    for (size_t i = 0; i < whole; ++i)
    {
        uint8_t byte = 0;
        for (int b = 7; b >= 0; --b)
        {
            bool bit = false;
            ReadBit(bit);
            byte |= static_cast<uint8_t>(bit) << b;
        }
        data[i] = byte;
    }
    unsigned rest = static_cast<unsigned>(bitCount % 8);
    if (rest == 0)
        return true;
    // Unfilled bits of the last output byte become 0: the bits 101 give 0x05 right-aligned and
    // 0xA0 otherwise.
    uint8_t last = 0;
    for (int b = static_cast<int>(rest) - 1; b >= 0; --b)
    {
        bool bit = false;
        ReadBit(bit);
        int shift = rightAligned ? b : b + static_cast<int>(8 - rest);
        last |= static_cast<uint8_t>(bit) << shift;
    }
    data[whole] = last;
    return true;
}

bool BitStream::ReadBytes(void* data, size_t byteCount)
{
    if (byteCount == 0)
        return true;
    return ReadBits(static_cast<uint8_t*>(data), byteCount * 8);
}

bool BitStream::ReadBigEndian(uint64_t& value, unsigned byteCount)
{
    if (GetNumberOfUnreadBits() < byteCount * 8u)
        return false;
    // Built up locally and stored only at the end; the check above guarantees that each byte read
    // succeeds.
    uint64_t result = 0;
    for (unsigned i = 0; i < byteCount; ++i)
    {
        uint8_t byte = 0;
        ReadBits(&byte, 8);
        result = (result << 8) | byte;
    }
    value = result;
    return true;
}

bool BitStream::ReadUInt8(uint8_t& value)
{
    // Needs no initial value, since it is used only after a successful read.
    uint64_t v;
    if (!ReadBigEndian(v, 1))
        return false;
    value = static_cast<uint8_t>(v);
    return true;
}

bool BitStream::ReadUInt16(uint16_t& value)
{
    uint64_t v;
    if (!ReadBigEndian(v, 2))
        return false;
    value = static_cast<uint16_t>(v);
    return true;
}

bool BitStream::ReadUInt32(uint32_t& value)
{
    uint64_t v;
    if (!ReadBigEndian(v, 4))
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

bool BitStream::ReadUInt64(uint64_t& value)
{
    return ReadBigEndian(value, 8);
}

bool BitStream::ReadInt32(int32_t& value)
{
    uint32_t v;
    if (!ReadUInt32(v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool BitStream::ReadFloat(float& value)
{
    uint32_t v;
    if (!ReadUInt32(v))
        return false;
    std::memcpy(&value, &v, 4);
    return true;
}

bool BitStream::IgnoreBits(size_t bitCount)
{
    if (GetNumberOfUnreadBits() < bitCount)
        return false;
    // Skipping exactly to the end is allowed; one bit more fails without moving.
    m_ReadBit += bitCount;
    return true;
}
