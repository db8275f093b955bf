// The aligned block header shared by the general heap and the dynamic heap: the UInt32 before a block
// holds size * 2 + padded bit, and when padded the UInt32 before that holds the padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace AlignedBlockHeader
{
// Sizes are kept as size * 2 in a UInt32.
constexpr size_t kMaxBlockSize = 0x7FFFFFFFu;

// Raw bytes needed for a block; 0 when the size cannot be held (the sum is formed in 64 bits).
inline size_t RawSize(size_t size, size_t alignment)
{
    if (size > kMaxBlockSize)
        return 0;
    return size + alignment - 1 + 4;
}

inline size_t PaddingFor(const void* raw, size_t alignment)
{
    const uintptr_t at = reinterpret_cast<uintptr_t>(raw) + 3;
    // Alignments are powers of two in practice: a mask instead of a division on every allocation.
    const size_t remainder = (alignment & (alignment - 1)) == 0 ? at & (alignment - 1) : at % alignment;
    return (alignment - 1) - remainder;
}

inline uint32_t ReadWord(const void* at)
{
    uint32_t value;
    memcpy(&value, at, sizeof(value));
    return value;
}

inline void WriteWord(void* at, uint32_t value) { memcpy(at, &value, sizeof(value)); }

// Lays the header out in raw memory and answers the block.
inline void* Setup(void* raw, size_t size, size_t alignment)
{
    const size_t padding = PaddingFor(raw, alignment);
    char* block = static_cast<char*>(raw) + 4 + padding;
    WriteWord(block - 4, static_cast<uint32_t>(size * 2 + (padding != 0 ? 1 : 0)));
    if (padding != 0)
        WriteWord(block - 8, static_cast<uint32_t>(padding));
    return block;
}

inline size_t GetSize(const void* block) { return ReadWord(static_cast<const char*>(block) - 4) >> 1; }

inline size_t GetPadding(const void* block)
{
    const char* p = static_cast<const char*>(block);
    return (ReadWord(p - 4) & 1) ? ReadWord(p - 8) : 0;
}

inline void* GetRaw(const void* block)
{
    return const_cast<char*>(static_cast<const char*>(block)) - 4 - GetPadding(block);
}
}
