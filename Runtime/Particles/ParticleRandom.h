// Per-particle random values. Nothing random is stored per particle beyond its seed: a module that needs
// a value seeds a fresh xorshift generator with the particle's seed plus an offset of its own, so each
// particle keeps one value per property for its whole life.
#pragma once

#include <cstdint>

#include "Runtime/Math/Xorshift.h"

class XorshiftRandom : public Xorshift128
{
public:
    explicit XorshiftRandom(uint32_t seed) { Seed(seed); }

    uint32_t Get() { return Next(); }
    // The low 23 bits times the float nearest 1/8388607, so both 0 and 1 are reachable.
    float GetFloat();
};

// A value in [0, 1]: the first float of a generator seeded with seed + offset.
float ParticleRandom01(uint32_t seed, uint32_t offset);

// The next value of a process-wide counter that starts at 1.
uint32_t GenerateAutoRandomSeed();
