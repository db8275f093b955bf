// Particle property values: MinMaxCurve (a constant, a curve over the normalised age, or a random blend of
// two of either) with its two fast polynomial forms — DualCubicCurve (at most two cubic pieces, for
// per-particle evaluation and integration) and PiecewiseCubicCurve (up to eight pieces, for integration) —
// the cubic root solver and curve extremes they use, and the inverse-lerp mapping of the speed modules.
#pragma once

#include <cstdint>

#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Math/AnimationCurveTransfer.h"

struct CubicSegment
{
    float a = 0.0f, b = 0.0f, c = 0.0f, d = 0.0f;

    float Evaluate(float u) const { return d + u * (c + u * (b + u * a)); }
    void Scale(float s)
    {
        a *= s;
        b *= s;
        c *= s;
        d *= s;
    }
    // The integral over [0, length] of the unconverted cubic.
    float IntegralOver(float length) const
    {
        return length * (d + length * (c / 2.0f + length * (b / 3.0f + length * a / 4.0f)));
    }
};

// Two cubic pieces: the first up to split, the second from split on (its local time starts at split). All
// coefficients carry the owning curve's scalar.
struct DualCubicCurve
{
    CubicSegment segment0;
    CubicSegment segment1;
    float split = 1.0f;
    float integralAtSplit = 0.0f;

    // A flat curve of the value.
    static DualCubicCurve Flat(float value);

    // 0 or 1 key; or 2 or 3 keys from time 0 to time 1 (each within 1e-4).
    static bool IsEligible(const AnimationCurve& curve);
    // The curve times scale; false (and a zero curve) when it is not eligible.
    bool Build(const AnimationCurve& curve, float scale);
    float Evaluate(float t) const { return t <= split ? segment0.Evaluate(t) : segment1.Evaluate(t - split); }

    // After Integrate, EvaluateIntegral(t) is the integral over [0, t].
    void Integrate();
    float EvaluateIntegral(float t) const;
    // After DoubleIntegrate, EvaluateDoubleIntegral(t) is the integral over [0, t] of the integral.
    void DoubleIntegrate();
    float EvaluateDoubleIntegral(float t) const;
};

// Up to eight cubic pieces; piece i spans (endTimes[i - 1], endTimes[i]] (from 0 for the first), its local
// time measured from its start. The last piece ends at 1.01.
struct PiecewiseCubicCurve
{
    static constexpr int kMaxSegments = 8;

    CubicSegment coefficients[kMaxSegments];
    float integralOffsets[kMaxSegments] = {};
    float doubleIntegralOffsets[kMaxSegments] = {};
    float endTimes[kMaxSegments] = {};
    int32_t segmentCount = 0;

    // The pieces a curve needs: its keys, one more when the last key is not at 1, one fewer when the first
    // is at 0. Eligible when that is at most eight; a curve without keys is eligible.
    static int SegmentsNeeded(const AnimationCurve& curve);
    static bool IsEligible(const AnimationCurve& curve) { return SegmentsNeeded(curve) <= kMaxSegments; }
    // The curve times scale, constant before the first key and after the last; false (and one zero
    // piece) for a curve that is not eligible.
    bool Build(const AnimationCurve& curve, float scale);

    float SegmentStart(int i) const { return i == 0 ? 0.0f : endTimes[i - 1]; }
    // The first piece whose end is at or after t, or -1 past the last.
    int FindSegment(float t) const;

    void Integrate();
    // 1 past the last end time.
    float EvaluateIntegral(float t) const;
    void DoubleIntegrate();
    float EvaluateDoubleIntegral(float t) const;

private:
    // Each piece's integral from 0 to its start, from the unconverted coefficients.
    void ComputeIntegralOffsets();
};

// The real roots of a t^3 + b t^2 + c t + d (a quadratic or linear one when a, then b, is about 0); the
// count, 0 to 3.
int SolveCubicRoots(float a, float b, float c, float d, float roots[3]);

struct CurveValueRange
{
    float lowest;
    float highest;
};

// Widens the range by the curve's extremes: its key values, the values where a piece's slope is 0 inside
// it, and each piece's end value.
void AnimationCurveRange(const AnimationCurve& curve, CurveValueRange& range);

struct InverseLerp
{
    float scale;
    float offset;
};
// value * scale + offset maps [a, b] onto [0, 1]. An empty range (a == b) maps everything to 0, so a curve
// over it gives its first value rather than dividing by zero.
InverseLerp InverseLerpCoefficients(float a, float b);

class MinMaxCurve
{
public:
    enum Mode : int16_t
    {
        kConstant = 0,
        kCurve = 1,
        kRandomBetweenCurves = 2,
        kRandomBetweenConstants = 3,
    };

    // Constant 1: maxCurve flat 1, minCurve flat 0.
    MinMaxCurve();

    // The value at normalised time t with random blend r; modules without a random per particle pass 1.
    float Evaluate(float t, float r = 1.0f) const;

    // Builds the fast forms (maxCurve, and minCurve in the random-between-curves modes, else maxCurve
    // again) times scale; true when both could be built. Callers store the answer in fastPathValid.
    bool BuildDualCubicCurves(float scale);
    // Rebuilds the fast forms with the scalar and records whether they may be used.
    void RebuildFastForms() { fastPathValid = BuildDualCubicCurves(scalar); }

    struct Range
    {
        float lowest, highest, unscaledHighest;
    };
    // (scalar x lowest, scalar x highest, highest) over maxCurve and, in modes 2 and 3, minCurve.
    Range GetRange() const;

    void BuildPiecewiseCubicCurves(float scale, PiecewiseCubicCurve& first, PiecewiseCubicCurve& second) const;
    bool SupportsPiecewiseCubic() const;
    // The lowest and highest value of the integral (double integral) over 0..1; both include 0.
    CurveValueRange GetIntegralRange() const;
    CurveValueRange GetDoubleIntegralRange() const;

    bool UsesMinCurve() const { return minMaxState == kRandomBetweenCurves || minMaxState == kRandomBetweenConstants; }

    // Stored as "scalar", "maxCurve", "minCurve", "minMaxState", then aligned; reading rebuilds the fast
    // forms with the read scalar.
    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if (transfer.IsRemapping())
            return;
        transfer.Transfer(scalar, "scalar");
        TransferAnimationCurve(transfer, maxCurve, "maxCurve");
        TransferAnimationCurve(transfer, minCurve, "minCurve");
        transfer.Transfer(minMaxState, "minMaxState");
        transfer.Align();
        if (transfer.IsReading())
            RebuildFastForms();
    }

    DualCubicCurve maxFast;
    DualCubicCurve minFast;
    float scalar = 1.0f;
    int16_t minMaxState = kConstant;
    bool fastPathValid = false;
    mutable AnimationCurve maxCurve; // mutable: evaluation keeps a cache of the last segment
    mutable AnimationCurve minCurve;
};
