// Measures of interleaved stereo samples mixed on the null output, shared by the sound tests.
#pragma once

#include <cmath>
#include <vector>

namespace mixed_samples
{
// Root mean square of the left channel.
inline double LeftRms(const std::vector<float>& out)
{
    double sum = 0.0;
    for (size_t i = 0; i < out.size(); i += 2)
        sum += double(out[i]) * double(out[i]);
    return out.empty() ? 0.0 : std::sqrt(sum / double(out.size() / 2));
}
// Sign changes of the left channel (twice the zero crossings of a tone's periods).
inline int SignChanges(const std::vector<float>& out)
{
    int changes = 0;
    for (size_t i = 2; i < out.size(); i += 2)
        if ((out[i - 2] < 0.0f) != (out[i] < 0.0f))
            ++changes;
    return changes;
}
} // namespace mixed_samples
