/*
 * Turns a seed plus an offset into one repeatable value in [0, 1] and hands out process-wide seed
 * numbers from an atomic counter.
 */
#include "Runtime/Particles/ParticleRandom.h"

#include <atomic>
#include <bit>

float XorshiftRandom::GetFloat()
{
    static const float kScale = std::bit_cast<float>(0x34000001u);
    return float(Get() & 0x7FFFFFu) * kScale;
}

float ParticleRandom01(uint32_t seed, uint32_t offset)
{
    XorshiftRandom random(seed + offset);
    return random.GetFloat();
}

uint32_t GenerateAutoRandomSeed()
{
    static std::atomic<uint32_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}
