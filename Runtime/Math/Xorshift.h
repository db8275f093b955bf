// The xorshift generator with 128 bits of state that particles and terrain details draw from: seeded by
// x = s and each next word the previous one times 1812433253 plus 1 (modulo 2^32).
#pragma once

#include <cstdint>

struct Xorshift128
{
    uint32_t x = 0, y = 1, z = 1812433254u, w = 1900727103u; // the state of seed 0

    void Seed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = (w ^ (w >> 19)) ^ (t ^ (t >> 8));
        return w;
    }
};
