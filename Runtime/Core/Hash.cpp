// MurmurHash64A and MurmurHash2A, reading words byte by byte so any alignment is safe.
#include "Runtime/Core/Hash.h"

namespace
{
inline uint64_t ReadLittleEndian64(const unsigned char* p)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | p[i];
    return value;
}

inline uint32_t ReadLittleEndian32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint32_t kMurmur2M = 0x5bd1e995u;
constexpr int kMurmur2R = 24;

inline void Murmur2Mix(uint32_t& h, uint32_t k)
{
    k *= kMurmur2M;
    k ^= k >> kMurmur2R;
    k *= kMurmur2M;
    h *= kMurmur2M;
    h ^= k;
}
} // namespace

uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    const int r = 47;
    const unsigned char* data = static_cast<const unsigned char*>(key);

    uint64_t h = seed ^ (static_cast<uint64_t>(length) * m);
    size_t words = length / 8;
    for (size_t i = 0; i < words; ++i, data += 8)
    {
        uint64_t k = ReadLittleEndian64(data);
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
    }

    size_t tail = length & 7;
    if (tail != 0)
    {
        for (size_t i = tail; i-- > 0;)
            h ^= static_cast<uint64_t>(data[i]) << (8 * i);
        h *= m;
    }

    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed)
{
    const unsigned char* data = static_cast<const unsigned char*>(key);
    uint32_t h = seed;
    size_t remaining = length;
    while (remaining >= 4)
    {
        Murmur2Mix(h, ReadLittleEndian32(data));
        data += 4;
        remaining -= 4;
    }

    uint32_t t = 0;
    switch (remaining)
    {
    case 3:
        t ^= static_cast<uint32_t>(data[2]) << 16;
        [[fallthrough]];
    case 2:
        t ^= static_cast<uint32_t>(data[1]) << 8;
        [[fallthrough]];
    case 1:
        t ^= data[0];
        break;
    default:
        break;
    }
    Murmur2Mix(h, t);
    Murmur2Mix(h, static_cast<uint32_t>(length));

    h ^= h >> 13;
    h *= kMurmur2M;
    h ^= h >> 15;
    return h;
}
