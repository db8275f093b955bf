// Conversion between 32-bit floats and IEEE 754 binary16 halves through two tables built at start-up.
// HalfToFloat is exact; FloatToHalf rounds to nearest with ties away from zero. Tables are read-only after
// static initialisation and read on any thread without locks.
#pragma once

#include <cstdint>

// Fills both tables; run once by a static initialiser before any image code.
void InitHalfTables();

namespace HalfFloatDetail
{
extern uint32_t g_HalfToFloatBits[65536];
extern uint16_t g_FloatToHalfExponent[512];
} // namespace HalfFloatDetail

inline float HalfToFloat(uint16_t h)
{
    float f;
    __builtin_memcpy(&f, &HalfFloatDetail::g_HalfToFloatBits[h], sizeof f);
    return f;
}

// The cases the exponent table leaves out: half subnormals and underflow, the binade from 32768 to 65504,
// overflow, infinity and NaN.
uint16_t FloatToHalfSlow(uint32_t bits);

inline uint16_t FloatToHalf(float f)
{
    // Both zeros give +0.
    if (f == 0.0f)
        return 0;
    uint32_t b;
    __builtin_memcpy(&b, &f, sizeof b);
    uint32_t base = HalfFloatDetail::g_FloatToHalfExponent[b >> 23];
    if (base != 0)
        return static_cast<uint16_t>(base + (((b & 0x7FFFFFu) + 0x1000u) >> 13));
    return FloatToHalfSlow(b);
}
