// The half-float tables and the slow rounding routine.
#include "Runtime/Textures/HalfFloat.h"

namespace HalfFloatDetail
{
uint32_t g_HalfToFloatBits[65536];
uint16_t g_FloatToHalfExponent[512];
} // namespace HalfFloatDetail

using namespace HalfFloatDetail;

static uint32_t HalfToFloatEntry(uint32_t h)
{
    uint32_t s = h >> 15, e = (h >> 10) & 31, m = h & 0x3FF;
    if (e == 31)
        return (s << 31) | 0x7F800000u | (m << 13);
    if (e != 0)
        return (s << 31) | ((e + 112) << 23) | (m << 13);
    if (m == 0)
        return s << 31;
    // A half subnormal becomes a normal float: m moves left until bit 10 is set, and each shift
    // lowers the exponent by one. For h = 1, k ends at 10 and the exponent field at 103, which is
    // 2^-24.
    int k = 0;
    while ((m & 0x400) == 0)
    {
        m <<= 1;
        ++k;
    }
    return (s << 31) | (static_cast<uint32_t>(1 - k + 112) << 23) | ((m & 0x3FF) << 13);
}

void InitHalfTables()
{
    for (uint32_t h = 0; h < 65536; ++h)
        g_HalfToFloatBits[h] = HalfToFloatEntry(h);
    for (uint32_t i = 0; i < 512; ++i)
    {
        uint32_t e = i & 0xFF;
        uint16_t v = 0;
        // Zero marks the slow path, which works because the smallest exponent stored here is 1.
        // Exponent 142 stays out because rounding there can carry into infinity.
        if (e >= 113 && e <= 141)
            v = static_cast<uint16_t>(((e - 112) << 10) | (i >= 256 ? 0x8000 : 0));
        g_FloatToHalfExponent[i] = v;
    }
}

namespace
{
struct HalfTablesInitialiser
{
    HalfTablesInitialiser() { InitHalfTables(); }
} g_HalfTablesInitialiser;
} // namespace

uint16_t FloatToHalfSlow(uint32_t b)
{
    uint32_t s = (b >> 16) & 0x8000;
    int32_t e = static_cast<int32_t>((b >> 23) & 0xFF) - 112;
    uint32_t m = b & 0x7FFFFF;
    if (e <= 0)
    {
        // Below 2^-10 of the smallest subnormal: +0, without the sign.
        if (e < -10)
            return 0;
        // At e = -10 the shift is 11, so 2^-25 leaves 0x1000 and rounds up to the smallest
        // subnormal.
        m = (m | 0x800000) >> (1 - e);
        if (m & 0x1000)
            m += 0x2000;
        return static_cast<uint16_t>(s | (m >> 13));
    }
    if (e == 143)
        return static_cast<uint16_t>(s | 0x7C00 | (m >> 13));
    if (m & 0x1000)
    {
        m += 0x2000;
        // For 65520, m is 0x7FF000 and e is 30; rounding carries, e becomes 31 and the result is
        // infinity.
        if (m & 0x800000)
        {
            m = 0;
            ++e;
        }
    }
    if (e >= 31)
    {
        // Raise the processor's overflow condition the way a float-to-half overflow would.
        volatile float f = 1e10f;
        // The second squaring already leaves the float range; volatile keeps the multiplications
        // from being folded away.
        for (int i = 0; i < 10; ++i)
            f = f * f;
        return static_cast<uint16_t>(s | 0x7C00);
    }
    return static_cast<uint16_t>(s | (static_cast<uint32_t>(e) << 10) | (m >> 13));
}
