// Encoding and decoding of the three packed bit vectors.
//
// Rules kept: a packed float vector over no values, or whose range is 0 or not finite, keeps its bit size when asked
// to adjust it.
#include "Runtime/Mesh/PackedBitVector.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/Math/Quaternion.h"

namespace
{
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& data) : m_Data(data) {}
    void Append(uint32_t value, int bits)
    {
        for (int i = 0; i < bits; ++i, ++m_Bit)
            if ((value >> i) & 1u)
                m_Data[m_Bit / 8] |= static_cast<uint8_t>(1u << (m_Bit % 8));
    }

private:
    std::vector<uint8_t>& m_Data;
    uint64_t m_Bit = 0;
};

// Bits past the end of the data read as 0, so a short m_Data can never be read beyond.
class BitReader
{
public:
    BitReader(const std::vector<uint8_t>& data, uint64_t firstBit) : m_Data(data), m_Bit(firstBit) {}
    uint32_t Read(int bits)
    {
        uint64_t value = 0;
        for (int i = 0; i < bits; ++i, ++m_Bit)
        {
            const uint64_t byte = m_Bit / 8;
            if (byte < m_Data.size() && ((m_Data[byte] >> (m_Bit % 8)) & 1u))
                value |= uint64_t(1) << i;
        }
        return static_cast<uint32_t>(value & ((uint64_t(1) << bits) - 1));
    }

private:
    const std::vector<uint8_t>& m_Data;
    uint64_t m_Bit;
};

// ceil(log2(max + 1)): the bit width of the largest value. Computed exactly; single precision gives the
// same for every value below 2^24 and too few bits above, which would lose the top bit of large values.
template <class T>
uint8_t BitSizeOf(const T* values, uint32_t count)
{
    T largest = 0;
    for (uint32_t i = 0; i < count; ++i)
        largest = std::max(largest, values[i]);
    return static_cast<uint8_t>(std::bit_width(static_cast<uint32_t>(largest)));
}

template <class T>
void EncodeInts(PackedIntVector& vector, const T* values, uint32_t count)
{
    vector.m_NumItems = count;
    vector.m_BitSize = count == 0 ? 0 : BitSizeOf(values, count);
    vector.m_Data.assign(PackedBitVectorByteCount(count, vector.m_BitSize), 0);
    BitWriter writer(vector.m_Data);
    for (uint32_t i = 0; i < count; ++i)
        writer.Append(values[i], vector.m_BitSize);
}

template <class T>
void DecodeInts(const PackedIntVector& vector, T* out)
{
    const int bits = std::min<int>(vector.m_BitSize, 32);
    BitReader reader(vector.m_Data, 0);
    for (uint32_t i = 0; i < vector.m_NumItems; ++i)
        out[i] = static_cast<T>(reader.Read(bits));
}

// Truncation of a non-negative float product to an unsigned integer of at most `bits` bits.
uint32_t Quantise(float product, int bits)
{
    const double top = double((uint64_t(1) << bits) - 1);
    const double clamped = product >= 0.0f ? std::min(double(product), top) : 0.0;
    return static_cast<uint32_t>(clamped);
}
} // namespace

void PackedIntVector::PackInts(const uint32_t* values, uint32_t count) { EncodeInts(*this, values, count); }
void PackedIntVector::PackInts16(const uint16_t* values, uint32_t count) { EncodeInts(*this, values, count); }
void PackedIntVector::UnpackInts(uint32_t* out) const { DecodeInts(*this, out); }
void PackedIntVector::UnpackInts16(uint16_t* out) const { DecodeInts(*this, out); }

void PackedFloatVector::PackFloats(const float* values, uint32_t itemsPerChunk, uint32_t strideBytes, uint32_t chunkCount,
                            int bitSize, bool adjustBitSize)
{
    auto at = [&](uint32_t chunk, uint32_t item)
    {
        return reinterpret_cast<const float*>(reinterpret_cast<const uint8_t*>(values) +
                                              uint64_t(strideBytes) * chunk)[item];
    };
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (uint32_t j = 0; j < chunkCount; ++j)
        for (uint32_t i = 0; i < itemsPerChunk; ++i)
        {
            const float v = at(j, i);
            if (v < low)
                low = v;
            if (v > high)
                high = v;
        }
    m_Range = high - low;
    m_Start = low;
    if (itemsPerChunk == 0 || chunkCount == 0)
        m_Range = m_Start = 0.0f;
    // A range of 0 (or one that is not finite, from infinite or NaN values) keeps the bit size: log2 of
    // it has no integer value.
    if (adjustBitSize && m_Range > 0.0f && std::isfinite(m_Range))
        bitSize += static_cast<int>(std::ceil(std::log2(m_Range)));
    // Sizes outside 1 to 31 have no defined encoding; 0 bits stores nothing (every value decodes as the
    // start) and 32 bits quantises in double so the top value cannot overflow.
    bitSize = std::clamp(bitSize, 0, 32);
    m_BitSize = static_cast<uint8_t>(bitSize);
    m_NumItems = itemsPerChunk * chunkCount;
    m_Data.assign(PackedBitVectorByteCount(m_NumItems, m_BitSize), 0);
    const float scale = 1.0f / m_Range;
    const float steps = static_cast<float>(double((uint64_t(1) << bitSize) - 1));
    BitWriter writer(m_Data);
    for (uint32_t j = 0; j < chunkCount; ++j)
        for (uint32_t i = 0; i < itemsPerChunk; ++i)
        {
            // A range of 0 encodes every value as 0; NaN clamps to 0.
            float t = m_Range == 0.0f ? 0.0f : (at(j, i) - m_Start) * scale;
            t = t >= 0.0f ? (t <= 1.0f ? t : 1.0f) : 0.0f;
            writer.Append(Quantise(steps * t, bitSize), bitSize);
        }
}

void PackedFloatVector::UnpackFloats(float* out, uint32_t itemsPerChunk, uint32_t strideBytes, uint32_t firstItem,
                            int chunkCount) const
{
    const int bits = std::min<int>(m_BitSize, 32);
    const uint32_t chunks =
        chunkCount < 0 ? (itemsPerChunk == 0 ? 0 : m_NumItems / itemsPerChunk) : static_cast<uint32_t>(chunkCount);
    BitReader reader(m_Data, uint64_t(firstItem) * bits);
    const float divisor = (1.0f / m_Range) * static_cast<float>(double((uint64_t(1) << bits) - 1));
    for (uint32_t j = 0; j < chunks; ++j)
    {
        float* chunk = reinterpret_cast<float*>(reinterpret_cast<uint8_t*>(out) + uint64_t(strideBytes) * j);
        for (uint32_t i = 0; i < itemsPerChunk; ++i)
        {
            const uint32_t q = reader.Read(bits);
            chunk[i] = bits == 0 ? m_Start : static_cast<float>(q) / divisor + m_Start;
        }
    }
}

void PackedQuatVector::PackQuats(const Quaternionf* values, uint32_t count)
{
    m_NumItems = count;
    m_Data.assign(uint64_t(count) * 4, 0);
    BitWriter writer(m_Data);
    for (uint32_t n = 0; n < count; ++n)
    {
        const Quaternionf& q = values[n];
        int largest = 0;
        for (int i = 1; i < 4; ++i)
            if (std::fabs(q[i]) > std::fabs(q[largest]))
                largest = i;
        const uint32_t flags = uint32_t(largest) | (q[largest] < 0.0f ? 4u : 0u);
        writer.Append(flags, 3);
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const int bits = i == (largest + 1) % 4 ? 9 : 10;
            float t = (q[i] + 1.0f) * 0.5f;
            t = t >= 0.0f ? (t <= 1.0f ? t : 1.0f) : 0.0f;
            writer.Append(Quantise(static_cast<float>((1u << bits) - 1) * t, bits), bits);
        }
    }
}

void PackedQuatVector::UnpackQuats(Quaternionf* out) const
{
    BitReader reader(m_Data, 0);
    for (uint32_t n = 0; n < m_NumItems; ++n)
    {
        const uint32_t flags = reader.Read(3);
        const int largest = static_cast<int>(flags & 3u);
        Quaternionf q(0.0f, 0.0f, 0.0f, 0.0f);
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            if (i == largest)
                continue;
            const int bits = i == (largest + 1) % 4 ? 9 : 10;
            const uint32_t v = reader.Read(bits);
            q[i] = static_cast<float>(double(v) / (double((1u << bits) - 1) * 0.5) - 1.0);
            sum += q[i] * q[i];
        }
        // Damaged bits can make the three components' squares exceed 1: the largest is then 0, not NaN.
        const float w = std::sqrt(std::max(0.0f, 1.0f - sum));
        q[largest] = (flags & 4u) ? -w : w;
        out[n] = q;
    }
}
