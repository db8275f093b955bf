// Colour values of particle modules: constant, gradient or random between two, and the byte blends.
//
// Rules kept: colours blend per byte with arithmetic shifts, k0 + ((k1 - k0) f >> 8), the same bits as blending two
// channels per 32-bit word.

#include "Runtime/Particles/MinMaxGradient.h"

ColorRGBA32 BlendColorRGBA32(const ColorRGBA32& a, const ColorRGBA32& b, int k)
{
    auto blend = [k](int x, int y) { return uint8_t(x + (((y - x) * k) >> 8)); };
    return ColorRGBA32(blend(a.r, b.r), blend(a.g, b.g), blend(a.b, b.b), blend(a.a, b.a));
}

ColorRGBA32 MinMaxGradient::Evaluate(float t, int k) const
{
    switch (minMaxState)
    {
    case kGradient:
        return maxGradient.Evaluate16(t);
    case kRandomBetweenColors:
        return BlendColorRGBA32(minColor, maxColor, k);
    case kRandomBetweenGradients:
        return BlendColorRGBA32(minGradient.Evaluate16(t), maxGradient.Evaluate16(t), k);
    default:
        return maxColor;
    }
}

void MinMaxGradient::BuildGradientTables(OptimizedGradient tables[2]) const
{
    OptimizedGradient::FromGradient(maxGradient, tables[0]);
    if (minMaxState == kRandomBetweenGradients)
        OptimizedGradient::FromGradient(minGradient, tables[1]);
}
