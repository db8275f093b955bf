// The bit-packed vectors of compressed rotation curves (and of compressed meshes): unsigned integers of a
// common bit width, floats quantised over their range, and rotations in 32 bits each. Values are appended
// least significant bit first; bit k of the stream is bit k % 8 of byte k / 8 of m_Data.
#pragma once

#include <cstdint>
#include <vector>

struct Quaternionf;

// Integer form: m_NumItems values of m_BitSize bits each.
struct IntBitVector
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    // The bit size is the width of the largest value (0 for no values or all zeros).
    void Encode(const uint32_t* values, uint32_t count);
    void Encode(const uint16_t* values, uint32_t count);
    // m_NumItems values; values past the end of m_Data decode as 0.
    void Decode(uint32_t* out) const;
    void Decode(uint16_t* out) const;
};

// Float form: each value quantised to m_BitSize bits over [m_Start, m_Start + m_Range].
struct FloatBitVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    // chunkCount chunks of itemsPerChunk floats, chunk j at byte stride * j from values.
    void Encode(const float* values, uint32_t itemsPerChunk, uint32_t strideBytes, uint32_t chunkCount, int bitSize,
                bool adjustBitSize);
    // chunkCount chunks (-1: m_NumItems / itemsPerChunk), from item firstItem on, into out with the same
    // chunk layout. Values past the end of m_Data decode as m_Start.
    void Decode(float* out, uint32_t itemsPerChunk, uint32_t strideBytes, uint32_t firstItem, int chunkCount) const;
};

// Rotation form: m_NumItems rotations of 32 bits (3 flag bits, then the three smaller components in 9,
// 10 and 10 bits; the largest is rebuilt from them).
struct QuatBitVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    void Encode(const Quaternionf* values, uint32_t count);
    void Decode(Quaternionf* out) const;
};

// Bytes of m_Data for count values of bits bits: (count * bits + 7) / 8.
inline uint64_t PackedBitVectorByteCount(uint64_t count, uint64_t bits) { return (count * bits + 7) / 8; }
