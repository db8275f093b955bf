// The scripts' global pseudo-random generator: one xorshift128 state of four 32-bit words, seeded once
// from the calendar time (the host's wall clock, whole seconds) at its first use, unless a seed is set
// first. Main thread only, not locked.
#pragma once

#include <cstdint>

struct ScriptRandomState
{
    uint32_t x, y, z, w;
};

// x = seed; y, z and w follow as the previous word times 1812433253 plus 1.
void ScriptRandomSetSeed(uint32_t seed);
// The seed last set (the calendar time of the first use until one is).
uint32_t ScriptRandomGetSeed();
ScriptRandomState ScriptRandomGetState();
// One xorshift128 step; the result is the new w.
uint32_t ScriptRandomNext();
// (next & 0x7FFFFF) times the float with bits 0x34000001: 0 to 1, both ends included.
float ScriptRandomValue();
// min + next % (max - min) for min < max (max excluded); min - next % (min - max) for min > max; min
// without a draw when they are equal. The remainder is taken on unsigned 32-bit values.
int32_t ScriptRandomRangeInt(int32_t min, int32_t max);
// e * min + (1 - e) * max with one float draw e.
float ScriptRandomRangeFloat(float min, float max);
