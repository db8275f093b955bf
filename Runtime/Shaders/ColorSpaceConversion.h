// Colour channels between gamma and linear space, as materials and property blocks convert user colours
// when the project's colour space is linear (GetActiveColorSpace() == 1).
#pragma once

#include <cmath>

inline float GammaToLinearSpace(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

// The exponent is 0.41666 as the engine has always used it (not 1/2.4); values above 1 skip the scale.
inline float LinearToGammaSpace(float c)
{
    if (c <= 0.0f)
        return 0.0f;
    if (c <= 0.0031308f)
        return c * 12.92f;
    const float p = std::pow(c, 0.41666f);
    return c <= 1.0f ? 1.055f * p - 0.055f : p;
}
