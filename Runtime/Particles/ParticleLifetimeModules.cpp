// Colour, size, rotation and texture-sheet modules over a particle's age or speed.
#include "Runtime/Particles/ParticleLifetimeModules.h"

#include <cmath>

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace
{
// Each mask keeps two 8-bit channels with eight empty bits beside them, so one multiplication by
// an 8-bit weight serves both channels.
constexpr uint32_t kLowLanes = 0x00FF00FFu;
constexpr uint32_t kHighLanes = 0xFF00FF00u;
// The two colour modules add different offsets to the seed, so their blends are drawn separately;
// another value here gives every existing seed another blend.
constexpr uint32_t kColorRandomOffset = 0x591BC05Cu;
constexpr uint32_t kColorBySpeedRandomOffset = 0x40EB95E4u;

// min + (max - min) x k / 256 two channels at a time, as the colour modules mix two colours.
uint32_t MixLanes(uint32_t minColor, uint32_t maxColor, int k)
{
    // A k of 0 gives minColor. The weight ends at 255 of 256, so a rising channel stops just
    // short: from 0 to 200, k 128 gives 100 and k 255 gives 199.
    const uint32_t mLo = minColor & kLowLanes, mHi = minColor & kHighLanes;
    const uint32_t lo = (mLo + uint32_t((int32_t((maxColor & kLowLanes) - mLo) * k) >> 8)) & kLowLanes;
    // These channels are moved down eight bits before the product, so the result lands in its own
    // place without a shift back: 0 to 200 with k 128 gives 25600, which is 100 in bits 8 to 15.
    // The mask drops the fraction below.
    const uint32_t hi = (mHi + uint32_t(k) * (((maxColor >> 8) & kLowLanes) - (mHi >> 8))) & kHighLanes;
    return lo | hi;
}

// The gradient colour of one particle by the gradient's mode; tables built once per call.
struct GradientEvaluator
{
    explicit GradientEvaluator(const MinMaxGradient& g) : gradient(g)
    {
        // Evaluate reads the tables in these two modes alone, so the other modes skip the cost of
        // building them.
        if (g.minMaxState == MinMaxGradient::kGradient || g.minMaxState == MinMaxGradient::kRandomBetweenGradients)
            g.BuildGradientTables(tables);
    }
    uint32_t Evaluate(float x, int k) const
    {
        switch (gradient.minMaxState)
        {
        case MinMaxGradient::kGradient:
            return EvaluateGradientTable(tables[0], GradientTime16(x));
        case MinMaxGradient::kRandomBetweenColors:
            return MixLanes(gradient.minColor.AsUInt32(), gradient.maxColor.AsUInt32(), k);
        case MinMaxGradient::kRandomBetweenGradients:
            return MinMaxGradient::EvaluateTwoTables(tables, k, GradientTime16(x));
        default:
            return gradient.maxColor.AsUInt32();
        }
    }
    const MinMaxGradient& gradient;
    OptimizedGradient tables[2];
};

// curve at t with the particle's random blend, times max(v, 0) into sizes or added to angular velocities.
template <class Parameter, class Apply>
void ForEachCurveValue(const MinMaxCurve& curve, uint32_t offset, const ParticleBuffer& buffer, uint64_t first,
                       uint64_t end, Parameter&& parameter, Apply&& apply)
{
    // A constant needs neither the age or speed nor the random blend, so parameter is not called
    // and no generator is seeded.
    if (curve.minMaxState == MinMaxCurve::kConstant)
    {
        for (uint64_t i = first; i < end; ++i)
            apply(i, curve.scalar);
        return;
    }
    for (uint64_t i = first; i < end; ++i)
        apply(i, curve.Evaluate(parameter(i), ParticleRandom01(buffer.randomSeed[i], offset)));
}
} // namespace

float ParticleNormalizedAge(const ParticleBuffer& buffer, uint64_t i)
{
    // lifetime counts down from startLifetime, so the result rises from 0 at birth to 1 at the
    // end: 4 s with 3 s left gives 0.25.
    return (buffer.startLifetime[i] - buffer.lifetime[i]) / buffer.startLifetime[i];
}

float ParticleSpeedParameter(const ParticleBuffer& buffer, uint64_t i, const InverseLerp& map)
{
    const float speed = Magnitude(buffer.velocity[i] + buffer.animatedVelocity[i]);
    // Speeds outside the range take the value at its nearer end: with scale 0.25 and offset -0.5,
    // speed 5 gives 0.75 and speed 10 is held at 1.
    return std::clamp(speed * map.scale + map.offset, 0.0f, 1.0f);
}

int ParticleRandomByte(uint32_t seed, uint32_t offset)
{
    XorshiftRandom random(seed + offset);
    // These are the top eight of the 23 bits that GetFloat uses, so the byte is a coarse form of
    // ParticleRandom01 for the same seed and offset.
    return int((random.Get() >> 15) & 0xFFu);
}

uint32_t GradientTime16(float x)
{
    if (x < 0.0f)
        return 0;
    if (x > 1.0f)
        return 65535;
    return uint32_t(std::floor(x * 65535.0f + 0.5f));
}

uint32_t EvaluateGradientTable(const OptimizedGradient& table, uint32_t time16)
{
    // This also keeps count - 1 from wrapping and ensures that the keys j - 1 and j below exist.
    if (table.count < 2)
        return 0xFFFFFFFFu;
    const uint32_t last = table.count - 1;
    const uint32_t t = std::clamp(time16, table.times[0], table.times[last]);
    uint32_t j = 1;
    // Finds the first key at or after t, which needs ascending times. With keys 0, 20000 and
    // 65535, t 30000 stops at j 2 and blends keys 1 and 2.
    while (j < last && table.times[j] < t)
        ++j;
    // w is a weight in 1/256 units, as the later shifts by 8 show. The product is taken in 64 bits
    // because it can exceed 32.
    const int32_t w = int32_t((uint64_t(table.rcp[j]) * (t - table.times[j - 1])) >> 16);
    const uint32_t c0 = table.colors[j - 1], c1 = table.colors[j];
    // Both lanes in one word: the product wraps as the lanes need, so it is made unsigned and then read as signed.
    const int32_t lo = int32_t(((c1 & kLowLanes) - (c0 & kLowLanes)) * uint32_t(w)) >> 8;
    const uint32_t red = (c0 + uint32_t(lo)) & 0xFFu;
    // The mask cuts the sign bits that the shift spreads upwards: blue 0 to 255 at w 256 leaves
    // 0xFFFF here, which becomes 255.
    const uint32_t blue = (((c0 & kLowLanes) + uint32_t(lo)) >> 16) & 0xFFu;
    const uint32_t hi = (c0 & kHighLanes) + uint32_t(w) * (((c1 >> 8) & kLowLanes) - ((c0 >> 8) & kLowLanes));
    const uint32_t green = (hi >> 8) & 0xFFu;
    const uint32_t alpha = hi >> 24;
    return red | (green << 8) | (blue << 16) | (alpha << 24);
}

uint32_t MinMaxGradient::EvaluateTwoTables(const OptimizedGradient tables[2], int k, uint32_t time16)
{
    // Table 1 is the low end and table 0 the high end, so k 0 gives the colour of table 1.
    return MixLanes(EvaluateGradientTable(tables[1], time16), EvaluateGradientTable(tables[0], time16), k);
}

ColorRGBA32 MultiplyColorRGBA32(const ColorRGBA32& c, const ColorRGBA32& g)
{
    // Adding 1 to b makes 255 neutral: 200 by 255 stays 200, 200 by 127 gives 100, and 200 by 0
    // gives 0.
    auto mul = [](int a, int b) { return uint8_t((a * (b + 1)) >> 8); };
    return ColorRGBA32(mul(c.r, g.r), mul(c.g, g.g), mul(c.b, g.b), mul(c.a, g.a));
}

void ColorModule::Evaluate(const ParticleBuffer& buffer, ColorRGBA32* colors, uint64_t first, uint64_t end) const
{
    // The gradient is multiplied into what colors already holds, so the caller must fill the array
    // first, as EvaluateRenderData does.
    const GradientEvaluator evaluator(gradient);
    for (uint64_t i = first; i < end; ++i)
    {
        const int k = ParticleRandomByte(buffer.randomSeed[i], kColorRandomOffset);
        const uint32_t g = evaluator.Evaluate(ParticleNormalizedAge(buffer, i), k);
        colors[i] = MultiplyColorRGBA32(colors[i], ColorRGBA32::FromUInt32(g));
    }
}

void ColorBySpeedModule::Evaluate(const ParticleBuffer& buffer, ColorRGBA32* colors, uint64_t first,
                                  uint64_t end) const
{
    const GradientEvaluator evaluator(gradient);
    const InverseLerp map = InverseLerpCoefficients(range.x, range.y);
    for (uint64_t i = first; i < end; ++i)
    {
        const int k = ParticleRandomByte(buffer.randomSeed[i], kColorBySpeedRandomOffset);
        const uint32_t g = evaluator.Evaluate(ParticleSpeedParameter(buffer, i, map), k);
        colors[i] = MultiplyColorRGBA32(colors[i], ColorRGBA32::FromUInt32(g));
    }
}

void SizeModule::Update(const ParticleBuffer& buffer, float* sizes, uint64_t first, uint64_t end) const
{
    // Negative curve values become 0, so a particle vanishes instead of turning inside out.
    ForEachCurveValue(
        curve, kRandomOffset, buffer, first, end, [&](uint64_t i) { return ParticleNormalizedAge(buffer, i); },
        [&](uint64_t i, float v) { sizes[i] *= std::max(v, 0.0f); });
}

void SizeBySpeedModule::Update(const ParticleBuffer& buffer, float* sizes, uint64_t first, uint64_t end) const
{
    const InverseLerp map = InverseLerpCoefficients(range.x, range.y);
    ForEachCurveValue(
        curve, kRandomOffset, buffer, first, end, [&](uint64_t i) { return ParticleSpeedParameter(buffer, i, map); },
        [&](uint64_t i, float v) { sizes[i] *= std::max(v, 0.0f); });
}

void RotationModule::Update(ParticleBuffer& buffer, uint64_t first, uint64_t end) const
{
    // PrepareForUpdate creates the array when a rotation module is enabled; a buffer without it is
    // left alone.
    if (!buffer.HasAngularVelocity())
        return;
    ForEachCurveValue(
        curve, kRandomOffset, buffer, first, end, [&](uint64_t i) { return ParticleNormalizedAge(buffer, i); },
        [&](uint64_t i, float v) { buffer.angularVelocity[i] += v; });
}

void RotationModule::UpdateProcedural(ParticleBuffer& buffer) const
{
    // The integral from 0 to the age of the max form (A) and the min form (B), blended r A + (1 - r) B.
    DualCubicCurve maxDual = curve.maxFast, minDual = curve.minFast;
    PiecewiseCubicCurve maxPiece, minPiece;
    // The fast forms were copied above because Integrate changes a curve in place, and this method
    // must leave the module's own curve as it is.
    const bool dual = curve.fastPathValid;
    if (dual)
    {
        maxDual.Integrate();
        minDual.Integrate();
    }
    else
    {
        curve.BuildPiecewiseCubicCurves(curve.scalar, maxPiece, minPiece);
        maxPiece.Integrate();
        minPiece.Integrate();
    }
    for (uint64_t i = 0; i < buffer.GetCount(); ++i)
    {
        const float t = ParticleNormalizedAge(buffer, i);
        const float a = dual ? maxDual.EvaluateIntegral(t) : maxPiece.EvaluateIntegral(t);
        float v = a;
        if (curve.UsesMinCurve())
        {
            const float b = dual ? minDual.EvaluateIntegral(t) : minPiece.EvaluateIntegral(t);
            // The same offset as in Update, so a replayed particle gets the blend it would have
            // had when stepped.
            const float r = ParticleRandom01(buffer.randomSeed[i], kRandomOffset);
            v = r * a + (1.0f - r) * b;
        }
        // The integral runs over normalised age, so startLifetime turns it into seconds: a
        // constant 90 over half of a 4 s life gives 90 x 0.5 x 4 = 180.
        buffer.rotation[i] += buffer.startLifetime[i] * v;
    }
}

void RotationBySpeedModule::Update(ParticleBuffer& buffer, uint64_t first, uint64_t end) const
{
    // UpdateModules runs this module last, so the speed read here already includes the velocity,
    // force and clamp modules.
    if (!buffer.HasAngularVelocity())
        return;
    const InverseLerp map = InverseLerpCoefficients(range.x, range.y);
    ForEachCurveValue(
        curve, kRandomOffset, buffer, first, end, [&](uint64_t i) { return ParticleSpeedParameter(buffer, i, map); },
        [&](uint64_t i, float v) { buffer.angularVelocity[i] += v; });
}

void UVModule::CheckConsistency()
{
    animationType = std::clamp(animationType, int32_t(kWholeSheet), int32_t(kSingleRow));
    tilesX = std::max(tilesX, 1);
    tilesY = std::max(tilesY, 1);
    cycles = ClampStoredFloat(std::trunc(cycles), 1.0f, 1e9f);
    // Must follow the correction of tilesY: with 0 rows the upper bound would be -1, below the
    // lower one.
    rowIndex = std::clamp(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = ClampStoredFloat(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.RebuildFastForms();
}

void UVModule::Update(const ParticleBuffer& buffer, float* frames, uint64_t first, uint64_t end) const
{
    const float c = cycles;
    // The height of one row as a share of the sheet, 1 / tilesY: 0.25 for 4 by 4 tiles.
    const float h = (1.0f / float(tilesX * tilesY)) * float(tilesX);
    for (uint64_t i = first; i < end; ++i)
    {
        const float t = ParticleNormalizedAge(buffer, i);
        const float v = frameOverTime.Evaluate(t, ParticleRandom01(buffer.randomSeed[i], kCurveRandomOffset));
        // Keeps the fraction of the cycle in progress: 3 cycles at curve value 0.5 give 1.5, so f
        // is 0.5. A whole product wraps to 0, the first frame.
        const float f = c * v - std::floor(c * v);
        if (animationType != kSingleRow)
        {
            frames[i] = f;
            continue;
        }
        // s is where the row starts and f then runs across that row alone: row 2 of 4 starts at
        // 0.5, and f 0.5 gives 0.625. The random row has its own offset, apart from the curve
        // blend.
        const float s =
            randomRow ? std::floor(float(tilesY) * ParticleRandom01(buffer.randomSeed[i], kRowRandomOffset)) * h
                      : std::floor(float(tilesY) * (float(rowIndex) * h)) * h;
        frames[i] = (1.0f - f) * s + f * (s + h);
    }
}
