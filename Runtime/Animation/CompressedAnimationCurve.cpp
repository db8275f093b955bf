// Conversion between a rotation curve and its compressed record, and the record's consistency check.
//
// Rules kept: the integer vector's bit size is the exact width of the largest value (single precision was one bit
// short above 2^24); float vectors take bit sizes 0 to 32 (0 stores nothing, every value decodes as the start); key
// times beyond 2^32 hundredths saturate; a decoded rotation whose small components square to more than 1 gets 0 for
// its largest component instead of NaN; decoding stays within the keys every vector holds.
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationClipRecords.h"

namespace
{
// (time - base) x 100 in single precision, truncated toward zero; negative (or NaN) gives 0 and a product
// beyond the 32-bit range saturates instead of being undefined.
uint32_t Hundredths(float time, float base)
{
    const float product = (time - base) * 100.0f;
    if (!(product > 0.0f))
        return 0;
    if (product >= 4294967296.0f)
        return UINT32_MAX;
    return static_cast<uint32_t>(product);
}

bool SameComponent(float a, float b) { return a == b; } // NaN is never the same
} // namespace

void CompressedAnimationCurve::CompressQuaternionCurve(CompressedAnimationCurve& out, const QuaternionCurve& curve)
{
    const auto& keys = curve.curve.GetKeys();
    const uint32_t n = static_cast<uint32_t>(keys.size());

    float base = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        base = std::min(base, keys[i].time);
    std::vector<uint32_t> deltas(n);
    uint32_t previous = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        const uint32_t q = Hundredths(keys[i].time, base);
        deltas[i] = q - previous;
        previous = q;
    }
    out.m_Times.PackInts(deltas.data(), n);

    std::vector<Quaternionf> values(n);
    for (uint32_t i = 0; i < n; ++i)
        values[i] = keys[i].value;
    out.m_Values.PackQuats(values.data(), n);

    std::vector<float> slopes(uint64_t(n) * 8);
    bool sameSlopes = true;
    for (uint32_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c)
        {
            slopes[uint64_t(i) * 4 + c] = keys[i].inSlope[c];
            slopes[uint64_t(n + i) * 4 + c] = keys[i].outSlope[c];
            sameSlopes = sameSlopes && SameComponent(keys[i].inSlope[c], keys[i].outSlope[c]);
        }
    out.m_Slopes.PackFloats(slopes.data(), 1, 4, sameSlopes ? n * 4 : n * 8, 6, false);

    out.m_PreInfinity = curve.curve.GetPreInfinity();
    out.m_PostInfinity = curve.curve.GetPostInfinity();
    out.m_Path = curve.path;
}

void CompressedAnimationCurve::DecompressQuaternionCurve(const CompressedAnimationCurve& compressed,
                                                         QuaternionCurve& out)
{
    const uint32_t m = compressed.m_Values.m_NumItems;
    const uint32_t slopeCount = compressed.m_Slopes.m_NumItems;
    // A damaged record cannot make the decoder read or write past what the vectors hold.
    const uint32_t n = std::min(compressed.m_Times.m_NumItems, m);

    std::vector<uint32_t> deltas(compressed.m_Times.m_NumItems);
    compressed.m_Times.UnpackInts(deltas.data());
    std::vector<Quaternionf> values(m);
    compressed.m_Values.UnpackQuats(values.data());
    std::vector<float> slopes(slopeCount);
    compressed.m_Slopes.UnpackFloats(slopes.data(), 1, 4, 0, static_cast<int>(slopeCount));
    const bool separateOutSlopes = uint64_t(slopeCount) == uint64_t(m) * 8;
    auto slope = [&](uint64_t index) { return index < slopes.size() ? slopes[index] : 0.0f; };

    std::vector<KeyframeTpl<Quaternionf>> keys(n);
    uint32_t accumulated = 0;
    for (uint32_t i = 0; i < n; ++i)
    {
        accumulated += deltas[i];
        keys[i].time = static_cast<float>(double(accumulated) * 0.01);
        keys[i].value = values[i];
        for (int c = 0; c < 4; ++c)
        {
            keys[i].inSlope[c] = slope(uint64_t(i) * 4 + c);
            keys[i].outSlope[c] = separateOutSlopes ? slope(uint64_t(m + i) * 4 + c) : keys[i].inSlope[c];
        }
    }
    out.curve.GetKeys().Assign(keys.data(), keys.data() + n);
    out.curve.ResetEvaluationCache();
    out.curve.SetPreInfinity(compressed.m_PreInfinity);
    out.curve.SetPostInfinity(compressed.m_PostInfinity);
    out.path = compressed.m_Path;
}

const char* CompressedAnimationCurve::Check() const
{
    if (m_Times.m_BitSize > 32 || m_Slopes.m_BitSize > 32)
        return "a compressed curve has a bit size above 32";
    if (m_Times.m_Data.size() != PackedBitVectorByteCount(m_Times.m_NumItems, m_Times.m_BitSize) ||
        m_Values.m_Data.size() != PackedBitVectorByteCount(m_Values.m_NumItems, 32) ||
        m_Slopes.m_Data.size() != PackedBitVectorByteCount(m_Slopes.m_NumItems, m_Slopes.m_BitSize))
        return "a compressed curve's data size does not match its count";
    if (m_Times.m_NumItems != m_Values.m_NumItems)
        return "a compressed curve has different counts of times and rotations";
    const uint64_t n = m_Values.m_NumItems;
    if (m_Slopes.m_NumItems != n * 4 && m_Slopes.m_NumItems != n * 8)
        return "a compressed curve has neither 4 nor 8 slopes per rotation";
    return nullptr;
}
