// View IDs: text form and compact bit encoding (NetworkViewID.h).
//
// The encoding is a size prefix (0: 16 bits in all; 1 0: 32 bits; 1 1: a reserved 64-bit form that is never
// written), a kind bit (1 allocated, 0 scene), then the payload: short scene = prefix 4 bits, id 10 bits;
// long scene = prefix 15 bits, id 14 bits; short allocated = id 14 bits; long allocated = id 29 bits. Each
// payload field goes out as raw bits of the number's little-endian bytes.
#include "Runtime/Multiplayer/NetworkViewID.h"

#include "Platform/Peer/BitStream.h"

#include <cstdio>

namespace
{
void WriteField(BitStream& stream, uint32_t value, unsigned bits)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    stream.WriteBits(bytes, bits);
}

uint32_t ReadField(BitStream& stream, unsigned bits)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    stream.ReadBits(bytes, bits);
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
}
} // namespace

bool NetworkViewID::IsEncodable() const
{
    if (m_Type == kSceneType)
        return m_ID < kSceneIDLimit && m_LevelPrefix < kLevelPrefixLimit;
    return m_ID < kAllocatedIDLimit;
}

bool NetworkViewID::Serialize(BitStream& stream) const
{
    if (!IsEncodable())
        return false;
    if (m_Type == kSceneType)
    {
        if (m_ID < 1024 && m_LevelPrefix < 16)
        {
            stream.Write0();
            stream.Write0();
            WriteField(stream, m_LevelPrefix, 4);
            WriteField(stream, m_ID, 10);
        }
        else
        {
            stream.Write1();
            stream.Write0();
            stream.Write0();
            WriteField(stream, m_LevelPrefix, 15);
            WriteField(stream, m_ID, 14);
        }
        return true;
    }
    if (m_ID < kSceneIDLimit)
    {
        stream.Write0();
        stream.Write1();
        WriteField(stream, m_ID, 14);
    }
    else
    {
        stream.Write1();
        stream.Write0();
        stream.Write1();
        WriteField(stream, m_ID, 29);
    }
    return true;
}

bool NetworkViewID::Deserialize(BitStream& stream)
{
    *this = NetworkViewID();
    if (stream.GetNumberOfUnreadBits() < 16)
        return false;
    bool bit = false;
    stream.ReadBit(bit);
    unsigned formBits = 16;
    if (bit)
    {
        if (!stream.ReadBit(bit))
            return false;
        formBits = bit ? 64 : 32;
        if (stream.GetNumberOfUnreadBits() < formBits - 2)
            return false;
    }
    bool allocated = false;
    stream.ReadBit(allocated);
    uint32_t type = allocated ? kAllocatedType : kSceneType;
    if (formBits == 64)
    {
        m_Type = type;
        return true;
    }
    uint32_t prefix = 0, id = 0;
    if (formBits == 16 && allocated)
        id = ReadField(stream, 14);
    else if (formBits == 16)
    {
        prefix = ReadField(stream, 4);
        id = ReadField(stream, 10);
    }
    else if (allocated)
        id = ReadField(stream, 29);
    else
    {
        prefix = ReadField(stream, 15);
        id = ReadField(stream, 14);
    }
    *this = NetworkViewID(prefix, id, type);
    return true;
}

std::string NetworkViewID::ToString() const
{
    char text[64];
    if (m_Type == kSceneType)
        std::snprintf(text, sizeof text, "SceneID: %u Level Prefix: %u", m_ID, m_LevelPrefix);
    else
        std::snprintf(text, sizeof text, "AllocatedID: %u", m_ID);
    return text;
}
