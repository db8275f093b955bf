// The bit-packed vectors of compressed meshes and of compressed rotation curves: unsigned integers of a
// common bit width, floats quantised over their range, and rotations in 32 bits each. Values are appended
// least significant bit first; bit k of the stream is bit k % 8 of byte k / 8 of m_Data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Quaternionf;

// Integer form: m_NumItems values of m_BitSize bits each.
struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    // The bit size is the width of the largest value (0 for no values or all zeros).
    void PackInts(const uint32_t* values, uint32_t count);
    void PackInts16(const uint16_t* values, uint32_t count);
    // m_NumItems values; values past the end of m_Data decode as 0.
    void UnpackInts(uint32_t* out) const;
    void UnpackInts16(uint16_t* out) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
    static const char* GetTypeString() { return "PackedBitVector"; }
};

// Float form: each value quantised to m_BitSize bits over [m_Start, m_Start + m_Range].
struct PackedFloatVector
{
    uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    uint8_t m_BitSize = 0;
    std::vector<uint8_t> m_Data;

    // chunkCount chunks of itemsPerChunk floats, chunk j at byte stride * j from values.
    void PackFloats(const float* values, uint32_t itemsPerChunk, uint32_t strideBytes, uint32_t chunkCount, int bitSize,
                bool adjustBitSize);
    // chunkCount chunks (-1: m_NumItems / itemsPerChunk), from item firstItem on, into out with the same
    // chunk layout. Values past the end of m_Data decode as m_Start.
    void UnpackFloats(float* out, uint32_t itemsPerChunk, uint32_t strideBytes, uint32_t firstItem,
                      int chunkCount) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
    static const char* GetTypeString() { return "PackedBitVector"; }
};

// Rotation form: m_NumItems rotations of 32 bits (3 flag bits, then the three smaller components in 9,
// 10 and 10 bits; the largest is rebuilt from them).
struct PackedQuatVector
{
    uint32_t m_NumItems = 0;
    std::vector<uint8_t> m_Data;

    void PackQuats(const Quaternionf* values, uint32_t count);
    void UnpackQuats(Quaternionf* out) const;
};

// Bytes of m_Data for count values of bits bits: (count * bits + 7) / 8.
inline uint64_t PackedBitVectorByteCount(uint64_t count, uint64_t bits) { return (count * bits + 7) / 8; }
// True when m_Data holds exactly the bytes that m_NumItems values of m_BitSize bits need (and the bit
// size is one the forms can hold): what a reader checks before trusting a vector from a file.
inline bool PackedBitVectorSizeMatches(uint32_t numItems, uint32_t bitSize, size_t dataSize)
{
    return bitSize <= 32 && dataSize == PackedBitVectorByteCount(numItems, bitSize);
}
