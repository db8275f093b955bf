// The Murmur hashes against the published verification values of their reference suite.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Hash.h"

namespace
{
// The reference suite's check: hash the keys {}, {0}, {0,1}, ... {0..254} with seed 256 - length,
// hash the concatenated little-endian results with seed 0, and read the first four bytes.
template <typename HashBytes>
uint32_t VerificationValue(size_t hashBytes, HashBytes hash)
{
    std::vector<uint8_t> key(256, 0);
    std::vector<uint8_t> hashes(hashBytes * 256, 0);
    for (int i = 0; i < 256; ++i)
    {
        // The byte stored in this round lies just behind the hashed length and first counts in the
        // next one. At i = 3 the key is {0, 1, 2}, the seed 253, and the result goes to offset 3 *
        // hashBytes.
        key[i] = static_cast<uint8_t>(i);
        hash(key.data(), static_cast<size_t>(i), static_cast<uint32_t>(256 - i), &hashes[i * hashBytes]);
    }
    std::vector<uint8_t> final(hashBytes, 0);
    // Covers all 256 results, 2048 bytes for an eight-byte hash and 1024 for a four-byte one.
    hash(hashes.data(), hashes.size(), 0, final.data());
    // Assembled by shifts, so the value is the same on any host byte order. An eight-byte hash
    // contributes only its first half.
    return static_cast<uint32_t>(final[0]) | (static_cast<uint32_t>(final[1]) << 8) |
           (static_cast<uint32_t>(final[2]) << 16) | (static_cast<uint32_t>(final[3]) << 24);
}

void StoreLittleEndian(uint64_t value, size_t bytes, uint8_t* out)
{
    // Writes the low byte first whatever the host's order: 0x1234 in two bytes becomes 0x34, 0x12.
    for (size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(Hash, MurmurHash64AMatchesReferenceVerification)
{
    // The size passed must equal the bytes the lambda writes, since it also sets the spacing of
    // the result slots.
    uint32_t value = VerificationValue(8, [](const void* key, size_t length, uint32_t seed, uint8_t* out)
                                       { StoreLittleEndian(MurmurHash64A(key, length, seed), 8, out); });
    EXPECT_EQ(value, 0x1F0D3804u);
}

TEST(Hash, MurmurHash2AMatchesReferenceVerification)
{
    uint32_t value = VerificationValue(4, [](const void* key, size_t length, uint32_t seed, uint8_t* out)
                                       { StoreLittleEndian(MurmurHash2A(key, length, seed), 4, out); });
    EXPECT_EQ(value, 0x7FBD4396u);
}

TEST(Hash, ResultDoesNotDependOnAlignment)
{
    const char text[] = "the quick brown fox jumps over the lazy dog";
    const size_t length = std::strlen(text);
    // The extra 8 bytes leave room for the largest shift, 7.
    std::vector<uint8_t> shifted(length + 8);
    // Offsets 1 to 7 cover each misalignment within an eight-byte word, relative to the start of
    // the buffer.
    for (size_t offset = 1; offset < 8; ++offset)
    {
        std::memcpy(shifted.data() + offset, text, length);
        EXPECT_EQ(MurmurHash64A(shifted.data() + offset, length, 7), MurmurHash64A(text, length, 7));
        EXPECT_EQ(MurmurHash2A(shifted.data() + offset, length, 7), MurmurHash2A(text, length, 7));
    }
}

TEST(Hash, SeedAndLengthChangeTheHash)
{
    const uint8_t zeros[8] = {};
    EXPECT_NE(MurmurHash64A(zeros, 8, 0), MurmurHash64A(zeros, 8, 1));
    EXPECT_NE(MurmurHash2A(zeros, 4, 0), MurmurHash2A(zeros, 4, 1));
    // Zero bytes still change the hash through the length.
    EXPECT_NE(MurmurHash64A(zeros, 3, 0), MurmurHash64A(zeros, 4, 0));
    // Three bytes are all tail for this hash, while four make one whole block, so the two calls
    // also take different paths.
    EXPECT_NE(MurmurHash2A(zeros, 3, 0), MurmurHash2A(zeros, 4, 0));
}
} // namespace
