// The one clamp of the module's serialized values.
#pragma once

#include <algorithm>
#include <cmath>

// v limited to [low, high]; NaN, which a plain min/max would let through, becomes low.
inline float ClampValue2D(float v, float low, float high)
{
    return std::isnan(v) ? low : std::min(std::max(v, low), high);
}
