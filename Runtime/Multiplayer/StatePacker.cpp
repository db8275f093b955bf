// The state packer (StatePacker.h). In the state buffers values keep memory form (bool and byte 1 byte,
// Int32 and float 4 bytes little-endian, a view ID 12 bytes: prefix, id, type); on the stream Int32 and
// float are 32 bits big-endian, a bool 1 bit, a view ID its compact encoding.
#include "Runtime/Multiplayer/StatePacker.h"

#include "Platform/Peer/BitStream.h"

#include <cmath>
#include <cstring>

namespace
{
void PutLE32(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}
uint32_t GetLE32(const uint8_t* in)
{
    return uint32_t(in[0]) | (uint32_t(in[1]) << 8) | (uint32_t(in[2]) << 16) | (uint32_t(in[3]) << 24);
}
uint32_t FloatBits(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}
float BitsFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}
} // namespace

StatePacker::StatePacker(BitStream& stream, std::vector<uint8_t>* nextState, const uint8_t* previousState,
                         int32_t previousSize, bool reading)
    : m_Stream(stream), m_Reading(reading), m_PreviousState(previousState),
      m_PreviousSize(previousState != nullptr && previousSize > 0 ? previousSize : 0), m_NextState(nextState)
{
}

StatePacker::StatePacker(BitStream& stream, bool reading) : m_Stream(stream), m_Reading(reading)
{
}

void StatePacker::ReadPrevious(void* out, int32_t width)
{
    uint8_t* bytes = static_cast<uint8_t*>(out);
    std::memset(bytes, 0, static_cast<size_t>(width));
    if (m_PreviousOffset >= 0 && m_PreviousOffset + width <= m_PreviousSize)
        std::memcpy(bytes, m_PreviousState + m_PreviousOffset, static_cast<size_t>(width));
    m_PreviousOffset += width;
}

void StatePacker::StoreNext(const void* in, int32_t width)
{
    size_t end = static_cast<size_t>(m_NextOffset + width);
    if (m_NextState->size() < end)
        m_NextState->resize(end);
    std::memcpy(m_NextState->data() + m_NextOffset, in, static_cast<size_t>(width));
    m_NextOffset += width;
}

// The delta rules shared by byte, Int32, float and view ID. `unchanged` compares the written value with the
// previous one (writing only); `write` puts the value on the stream; `read` takes it, answering false when
// the stream is short.
// Answers the value the next state keeps: when writing an unchanged value, the previous one (so drift is
// measured against what was last sent); otherwise the value written or read.
template <class T, class WriteFn, class ReadFn>
T StatePacker::PackDelta(T& value, bool unchanged, const T& previous, WriteFn write, ReadFn read)
{
    if (!m_Reading)
    {
        if (unchanged)
        {
            m_Stream.Write0();
            return previous;
        }
        m_Stream.Write1();
        write(value);
        m_Changed = true;
        return value;
    }
    bool sent = false;
    if (!m_Stream.ReadBit(sent))
    {
        m_Ok = false;
        value = previous;
        return value;
    }
    if (!sent)
    {
        value = previous;
        return value;
    }
    T arrived = previous;
    if (!read(arrived))
        m_Ok = false;
    value = arrived;
    return value;
}

void StatePacker::PackBool(bool& value)
{
    if (m_NextState == nullptr)
    {
        if (!m_Reading)
        {
            m_Stream.WriteBit(value);
            m_Changed = true;
        }
        else if (bool bit = false; m_Stream.ReadBit(bit))
            value = bit;
        else
            m_Ok = false;
        return;
    }
    uint8_t previous = 0;
    ReadPrevious(&previous, 1);
    if (!m_Reading)
    {
        m_Stream.WriteBit(value);
        if (value != (previous != 0))
            m_Changed = true;
    }
    else if (bool bit = false; m_Stream.ReadBit(bit))
        value = bit;
    else
        m_Ok = false;
    uint8_t stored = value ? 1 : 0;
    StoreNext(&stored, 1);
}

void StatePacker::PackByte(uint8_t& value)
{
    auto write = [this](uint8_t v) { m_Stream.WriteUInt8(v); };
    auto read = [this](uint8_t& v) { return m_Stream.ReadUInt8(v); };
    if (m_NextState == nullptr)
    {
        if (!m_Reading)
        {
            write(value);
            m_Changed = true;
        }
        else if (!read(value))
            m_Ok = false;
        return;
    }
    uint8_t previous = 0;
    ReadPrevious(&previous, 1);
    uint8_t stored = PackDelta(value, value == previous, previous, write, read);
    StoreNext(&stored, 1);
}

void StatePacker::PackInt(int32_t& value)
{
    auto write = [this](int32_t v) { m_Stream.WriteInt32(v); };
    auto read = [this](int32_t& v) { return m_Stream.ReadInt32(v); };
    if (m_NextState == nullptr)
    {
        if (!m_Reading)
        {
            write(value);
            m_Changed = true;
        }
        else if (!read(value))
            m_Ok = false;
        return;
    }
    uint8_t bytes[4];
    ReadPrevious(bytes, 4);
    int32_t previous = static_cast<int32_t>(GetLE32(bytes));
    int32_t stored = PackDelta(value, value == previous, previous, write, read);
    PutLE32(bytes, static_cast<uint32_t>(stored));
    StoreNext(bytes, 4);
}

void StatePacker::PackFloat(float& value, float threshold)
{
    auto write = [this](float v) { m_Stream.WriteFloat(v); };
    auto read = [this](float& v) { return m_Stream.ReadFloat(v); };
    if (m_NextState == nullptr)
    {
        if (!m_Reading)
        {
            write(value);
            m_Changed = true;
        }
        else if (!read(value))
            m_Ok = false;
        return;
    }
    uint8_t bytes[4];
    ReadPrevious(bytes, 4);
    float previous = BitsFloat(GetLE32(bytes));
    // A difference that is not a number fails the comparison, so it counts as changed; an equal value is
    // unchanged even with threshold 0.
    bool unchanged = value == previous || std::fabs(value - previous) < threshold;
    float stored = PackDelta(value, unchanged, previous, write, read);
    PutLE32(bytes, FloatBits(stored));
    StoreNext(bytes, 4);
}

void StatePacker::PackVector3(Vector3f& value, float threshold)
{
    PackFloat(value.x, threshold);
    PackFloat(value.y, threshold);
    PackFloat(value.z, threshold);
}

void StatePacker::PackQuaternion(Quaternionf& value, float threshold)
{
    PackFloat(value.x, threshold);
    PackFloat(value.y, threshold);
    PackFloat(value.z, threshold);
    PackFloat(value.w, threshold);
}

void StatePacker::PackViewID(NetworkViewID& value)
{
    auto write = [this](const NetworkViewID& v) {
        if (!v.Serialize(m_Stream))
            m_Ok = false;
    };
    auto read = [this](NetworkViewID& v) { return v.Deserialize(m_Stream); };
    if (m_NextState == nullptr)
    {
        if (!m_Reading)
        {
            write(value);
            m_Changed = true;
        }
        else if (NetworkViewID arrived; read(arrived))
            value = arrived;
        else
            m_Ok = false;
        return;
    }
    uint8_t bytes[12];
    ReadPrevious(bytes, 12);
    NetworkViewID previous(GetLE32(bytes), GetLE32(bytes + 4), GetLE32(bytes + 8));
    NetworkViewID stored = PackDelta(value, value == previous, previous, write, read);
    PutLE32(bytes, stored.GetLevelPrefix());
    PutLE32(bytes + 4, stored.GetIndex());
    PutLE32(bytes + 8, stored.GetType());
    StoreNext(bytes, 12);
}

void StatePacker::PackBytes(uint8_t* data, int32_t length)
{
    if (data == nullptr || length <= 0)
        return;
    if (!m_Reading)
    {
        m_Stream.WriteBytes(data, static_cast<size_t>(length));
        m_Changed = true;
    }
    else if (!m_Stream.ReadBytes(data, static_cast<size_t>(length)))
        m_Ok = false;
}
