// Gradient defaults, key-count repair and the build of the packed evaluation table.
#include "Runtime/Math/Gradient.h"

#include <utility>

// Handles a gradient whose colour and alpha tracks share the m_Keys slots: r, g and b of slot i
// belong to m_ColorTimes[i], its a to m_AlphaTimes[i]. Init sets a white two-key gradient over
// times 0 to 65535, and RepairKeyCounts brings the counts into 2..kMaxKeys. Evaluate16 samples the
// tracks directly, while FromGradient merges both time lists into one sorted table with a packed
// colour per entry. Both expect ascending key times and blend with SpanWeight.
void GradientNEW::Init()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = ColorRGBA32(0, 0, 0, 0);
        m_ColorTimes[i] = 0;
        m_AlphaTimes[i] = 0;
    }
    m_Keys[0] = ColorRGBA32(255, 255, 255, 255);
    m_Keys[1] = ColorRGBA32(255, 255, 255, 255);
    m_ColorTimes[1] = 65535;
    m_AlphaTimes[1] = 65535;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void GradientNEW::RepairKeyCounts()
{
    // With one key the second slot repeats it over the whole range, giving a constant. Only r, g
    // and b are copied, since the slot's a belongs to the alpha track.
    if (m_NumColorKeys < 2)
    {
        m_NumColorKeys = 2;
        m_Keys[1].r = m_Keys[0].r;
        m_Keys[1].g = m_Keys[0].g;
        m_Keys[1].b = m_Keys[0].b;
        m_ColorTimes[0] = 0;
        m_ColorTimes[1] = 65535;
    }
    if (m_NumAlphaKeys < 2)
    {
        m_NumAlphaKeys = 2;
        m_Keys[1].a = m_Keys[0].a;
        m_AlphaTimes[0] = 0;
        m_AlphaTimes[1] = 65535;
    }
    // A damaged file can carry counts above the eight slots; the table build would read past them.
    if (m_NumColorKeys > kMaxKeys)
        m_NumColorKeys = kMaxKeys;
    if (m_NumAlphaKeys > kMaxKeys)
        m_NumAlphaKeys = kMaxKeys;
}

namespace
{
// Weight 0..256 of h inside [t0, t1]; unsigned 32-bit arithmetic, a zero span counts as 1.
uint32_t SpanWeight(uint32_t h, uint32_t t0, uint32_t t1)
{
    uint32_t span = t1 - t0;
    if (span == 0)
        span = 1;
    // Needs t0 <= h <= t1. A difference of 16-bit times still fits after the shift by 16: for 0 to
    // 100 and h = 50, 3276800 / 100 = 32768, and >> 8 gives 128.
    return (((h - t0) << 16) / span) >> 8;
}

uint32_t Clamp(uint32_t v, uint32_t lo, uint32_t hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}
} // namespace

ColorRGBA32 GradientNEW::Evaluate16(float x) const
{
    // NaN counts as 0.
    if (!(x >= 0.0f))
        x = 0.0f;
    const uint32_t time = x > 1.0f ? 65535u : uint32_t(x * 65535.0f + 0.5f);
    const uint32_t nc = m_NumColorKeys < kMaxKeys ? m_NumColorKeys : uint32_t(kMaxKeys);
    const uint32_t na = m_NumAlphaKeys < kMaxKeys ? m_NumAlphaKeys : uint32_t(kMaxKeys);

    ColorRGBA32 result(255, 255, 255, 255);
    if (nc >= 2)
    {
        const uint32_t t = Clamp(time, m_ColorTimes[0], m_ColorTimes[nc - 1]);
        uint32_t i = 1;
        while (i + 1 < nc && m_ColorTimes[i] < t)
            ++i;
        const int f = int(SpanWeight(t, m_ColorTimes[i - 1], m_ColorTimes[i]));
        // Per channel, with arithmetic shifts: the same bits as blending two channels per word.
        auto blend = [f](int k0, int k1) { return uint8_t(k0 + (((k1 - k0) * f) >> 8)); };
        const ColorRGBA32& k0 = m_Keys[i - 1];
        const ColorRGBA32& k1 = m_Keys[i];
        // The alpha blended here with the colour weight survives only when there are fewer than
        // two alpha keys.
        result = ColorRGBA32(blend(k0.r, k1.r), blend(k0.g, k1.g), blend(k0.b, k1.b), blend(k0.a, k1.a));
    }
    if (na >= 2)
    {
        const uint32_t t = Clamp(time, m_AlphaTimes[0], m_AlphaTimes[na - 1]);
        uint32_t j = 1;
        while (j + 1 < na && m_AlphaTimes[j] < t)
            ++j;
        const int f = int(SpanWeight(t, m_AlphaTimes[j - 1], m_AlphaTimes[j]));
        const int a0 = m_Keys[j - 1].a;
        const int a1 = m_Keys[j].a;
        // Adding 255 rounds the drop up, which equals rounding the change down as blend does: 255
        // to 0 at f = 128 gives 255 - 128 = 127.
        result.a = uint8_t(a0 - ((f * (a0 - a1) + 255) >> 8));
    }
    return result;
}

void OptimizedGradient::FromGradient(const GradientNEW& gradient, OptimizedGradient& out)
{
    // Counts beyond the slots are never read, whatever the gradient holds.
    const uint32_t nc =
        gradient.m_NumColorKeys < GradientNEW::kMaxKeys ? gradient.m_NumColorKeys : uint32_t(GradientNEW::kMaxKeys);
    const uint32_t na =
        gradient.m_NumAlphaKeys < GradientNEW::kMaxKeys ? gradient.m_NumAlphaKeys : uint32_t(GradientNEW::kMaxKeys);

    uint32_t count = 0;
    // Both tracks contribute their times, so between neighbouring entries neither track has a key
    // and each is one linear piece.
    for (uint32_t i = 0; i < nc; ++i)
        out.times[count++] = gradient.m_ColorTimes[i];
    for (uint32_t i = 0; i < na; ++i)
        out.times[count++] = gradient.m_AlphaTimes[i];

    // Remove duplicates: a later equal entry is replaced by the last entry, which is then compared again.
    for (uint32_t k = 0; k < count; ++k)
    {
        uint32_t a = k + 1;
        while (a < count)
        {
            if (out.times[a] == out.times[k])
            {
                // Times 0, 65535, 0, 30000, 65535 become 0, 65535, 30000, which is why a sort has
                // to follow.
                out.times[a] = out.times[count - 1];
                --count;
            }
            else
            {
                ++a;
            }
        }
    }

    // Exchange-and-step-back sort, ascending.
    uint32_t i = 1;
    while (i < count)
    {
        if (i > 0 && out.times[i - 1] > out.times[i])
        {
            std::swap(out.times[i - 1], out.times[i]);
            // Steps back to compare the smaller value with its new left neighbour; the i > 0 test
            // ends this at the front.
            --i;
        }
        else
        {
            ++i;
        }
    }

    for (uint32_t entry = 0; entry < count; ++entry)
    {
        float hf = float(out.times[entry]) / 65535.0f;
        if (hf < 0.0f)
            hf = 0.0f;
        const uint32_t h = hf > 1.0f ? 65535u : uint32_t(hf * 65535.0f + 0.5f);

        uint32_t r = 255, g = 255, b = 255, alpha = 255;
        if (nc >= 2)
        {
            const uint32_t hc = Clamp(h, gradient.m_ColorTimes[0], gradient.m_ColorTimes[nc - 1]);
            for (uint32_t o = 0; o + 1 < nc; ++o)
            {
                if (hc <= gradient.m_ColorTimes[o + 1])
                {
                    const uint32_t f = SpanWeight(hc, gradient.m_ColorTimes[o], gradient.m_ColorTimes[o + 1]);
                    const uint32_t c0 = gradient.m_Keys[o].AsUInt32();
                    const uint32_t c1 = gradient.m_Keys[o + 1].AsUInt32();
                    // Red and blue share one word, 16 bits apart. A negative difference wraps and
                    // the masks below drop the excess: red 255 to 0 with blue 0 at f = 128 gives
                    // 0x0100007F, so r is 127 and b is 0.
                    const uint32_t rb = (c0 & 0x00FF00FFu) + ((((c1 & 0x00FF00FFu) - (c0 & 0x00FF00FFu)) * f) >> 8);
                    // The difference is taken 8 bits lower, so multiplying by the weight brings it
                    // back into place without a shift.
                    const uint32_t ga =
                        (c0 & 0xFF00FF00u) + (((c1 >> 8) & 0x00FF00FFu) - ((c0 & 0xFF00FF00u) >> 8)) * f;
                    r = rb & 0xFF;
                    b = (rb >> 16) & 0xFF;
                    g = (ga >> 8) & 0xFF;
                    alpha = (ga >> 24) & 0xFF;
                    break;
                }
            }
        }
        if (na >= 2)
        {
            const uint32_t ha = Clamp(h, gradient.m_AlphaTimes[0], gradient.m_AlphaTimes[na - 1]);
            for (uint32_t u = 0; u + 1 < na; ++u)
            {
                if (ha <= gradient.m_AlphaTimes[u + 1])
                {
                    const uint32_t f = SpanWeight(ha, gradient.m_AlphaTimes[u], gradient.m_AlphaTimes[u + 1]);
                    const uint32_t a0 = gradient.m_Keys[u].a;
                    const uint32_t a1 = gradient.m_Keys[u + 1].a;
                    alpha = (a0 + (((a1 - a0) * f) >> 8)) & 0xFF;
                    break;
                }
            }
        }
        out.colors[entry] = r | (g << 8) | (b << 16) | (alpha << 24);
    }

    out.count = count;
    out.rcp[0] = 0;
    for (uint32_t k = 1; k < count; ++k)
    {
        uint32_t span = out.times[k] - out.times[k - 1];
        if (span == 0)
            span = 1;
        // The + 1 makes rcp times span exceed 0x1000000. For a span of 65535 the quotient is 256,
        // and 256 * 65535 falls short of it while 257 * 65535 does not.
        out.rcp[k] = 0x1000000u / span + 1;
    }
}
