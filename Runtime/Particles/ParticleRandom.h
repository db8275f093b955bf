// Per-particle random values. Nothing random is stored per particle beyond its seed: a module that needs
// a value seeds a fresh xorshift generator with the particle's seed plus an offset of its own, so each
// particle keeps one value per property for its whole life.
#pragma once

#include <cstdint>

class XorshiftRandom
{
public:
    explicit XorshiftRandom(uint32_t seed) { Seed(seed); }

    // x = s, and each next word is the previous one times 1812433253 plus 1 (modulo 2^32).
    void Seed(uint32_t seed)
    {
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = (w ^ (w >> 19)) ^ (t ^ (t >> 8));
        return w;
    }
    // The low 23 bits times the float nearest 1/8388607, so both 0 and 1 are reachable.
    float GetFloat();

    uint32_t x, y, z, w;
};

// A value in [0, 1]: the first float of a generator seeded with seed + offset.
float ParticleRandom01(uint32_t seed, uint32_t offset);

// The next value of a process-wide counter that starts at 1.
uint32_t GenerateAutoRandomSeed();
