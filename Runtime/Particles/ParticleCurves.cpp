// Curve values of particle modules: MinMaxCurve and its fast cubic forms, integrals and root solving.
//
// Rules kept: an empty inverse-lerp range maps every value to 0; the cubic solver takes the other cube root where
// the first is 0 (q = 0, r > 0), so a root comes out instead of a NaN.

#include "Runtime/Particles/ParticleCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// The coefficients count time from the segment's own start, not from the curve's.
CubicSegment SegmentOf(const AnimationCurve& curve, int i)
{
    CubicSegment s;
    curve.CalculateSegmentCoefficients(i, s.a, s.b, s.c, s.d);
    return s;
}

CubicSegment Constant(float value)
{
    CubicSegment s;
    s.d = value;
    return s;
}

// A segment turned into its integral's form: (a/4, b/3, c/2, d), evaluated as u (d' + u (c' + ...)).
void ToIntegral(CubicSegment& s)
{
    s.a /= 4.0f;
    s.b /= 3.0f;
    s.c /= 2.0f;
}

// (a/20, b/12, c/6, d/2), evaluated as u^2 (d' + u (c' + ...)).
void ToDoubleIntegral(CubicSegment& s)
{
    s.a /= 20.0f;
    s.b /= 12.0f;
    s.c /= 6.0f;
    s.d /= 2.0f;
}

// Both forms expect coefficients already converted by the matching function above. A constant 2
// stays d = 2 and integrates to 2u; for the double integral d becomes 1 and gives u^2.
float IntegralForm(const CubicSegment& s, float u) { return u * s.Evaluate(u); }
float DoubleIntegralForm(const CubicSegment& s, float u) { return u * u * s.Evaluate(u); }

void Include(CurveValueRange& range, float value)
{
    range.lowest = std::min(range.lowest, value);
    range.highest = std::max(range.highest, value);
}

CurveValueRange Combine(const CurveValueRange& a, const CurveValueRange& b)
{
    return {std::min(a.lowest, b.lowest), std::max(a.highest, b.highest)};
}

// Extremes of an integral over pieces [start, end): at the roots of each piece's own cubic (the
// integral's slope) inside it and at each piece's end. `integral` evaluates the integrated form.
template <class Integral>
void IncludeIntegralExtremes(const CubicSegment& original, float start, float end, const Integral& integral,
                             CurveValueRange& range)
{
    float roots[3];
    // Roots are measured from the piece's start, hence the shift by start. The value at start
    // needs no visit: it is the preceding piece's end, or the 0 the range begins with.
    const int count = SolveCubicRoots(original.a, original.b, original.c, original.d, roots);
    for (int i = 0; i < count; ++i)
        if (roots[i] >= 0.0f && start + roots[i] < end)
            Include(range, integral(start + roots[i]));
    Include(range, integral(end));
}

CurveValueRange DualIntegralRange(DualCubicCurve curve)
{
    CurveValueRange range{0.0f, 0.0f};
    // Integrate overwrites the coefficients, and the search for extremes still needs the original
    // ones as the slope.
    const DualCubicCurve original = curve;
    curve.Integrate();
    auto integral = [&](float t) { return curve.EvaluateIntegral(t); };
    IncludeIntegralExtremes(original.segment0, 0.0f, original.split, integral, range);
    if (original.split < 1.0f)
        IncludeIntegralExtremes(original.segment1, original.split, 1.0f, integral, range);
    return range;
}

CurveValueRange PiecewiseIntegralRange(PiecewiseCubicCurve curve)
{
    CurveValueRange range{0.0f, 0.0f};
    const PiecewiseCubicCurve original = curve;
    curve.Integrate();
    auto integral = [&](float t) { return curve.EvaluateIntegral(t); };
    for (int i = 0; i < original.segmentCount; ++i)
        IncludeIntegralExtremes(original.coefficients[i], original.SegmentStart(i), original.endTimes[i], integral,
                                range);
    return range;
}

template <class Curve>
CurveValueRange SampledDoubleIntegralRange(Curve curve)
{
    // Covers t = 0, where the double integral is 0; the samples then run from 0.05 to 1. A peak
    // between two samples is only approximated.
    CurveValueRange range{0.0f, 0.0f};
    curve.DoubleIntegrate();
    for (int i = 1; i <= 20; ++i)
        Include(range, curve.EvaluateDoubleIntegral(float(i) * 0.05f));
    return range;
}
} // namespace

// ---- DualCubicCurve ----

DualCubicCurve DualCubicCurve::Flat(float value)
{
    DualCubicCurve curve;
    curve.segment0 = Constant(value);
    curve.segment1 = Constant(value);
    return curve;
}

bool DualCubicCurve::IsEligible(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    // A single value holds everywhere, so that key's time does not matter. Two or three keys make
    // at most two segments and have to span 0 to 1.
    if (keys <= 1)
        return true;
    if (keys > 3)
        return false;
    return std::fabs(curve.GetKey(0).time) < 1e-4f && std::fabs(curve.GetKey(keys - 1).time - 1.0f) < 1e-4f;
}

bool DualCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    // Cleared first, so that a refused or empty curve does not keep the segments of the previous
    // build.
    segment0 = CubicSegment();
    segment1 = CubicSegment();
    split = 1.0f;
    if (!IsEligible(curve))
        return false;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        segment0.d = segment1.d = curve.GetKey(0).value * scale;
        return true;
    }
    segment0 = SegmentOf(curve, 0);
    if (keys == 3)
    {
        segment1 = SegmentOf(curve, 1);
        // For keys at 0, 0.4 and 1 the second segment's own time runs from 0 to 0.6.
        split = curve.GetKey(1).time;
    }
    else
    {
        segment1 = segment0;
        split = 1.0f;
    }
    segment0.Scale(scale);
    segment1.Scale(scale);
    return true;
}

void DualCubicCurve::Integrate()
{
    // Converts in place, so this may run only once per build, and afterwards the segments are fit
    // for EvaluateIntegral alone.
    ToIntegral(segment0);
    ToIntegral(segment1);
}

float DualCubicCurve::EvaluateIntegral(float t) const
{
    // Each term is clamped to its segment: with split 0.4, t = 0.7 takes 0.4 of the first and 0.3
    // of the second, while t = 0.3 gives the second no length.
    return IntegralForm(segment0, std::min(t, split)) + IntegralForm(segment1, std::max(t - split, 0.0f));
}

void DualCubicCurve::DoubleIntegrate()
{
    // Taken while the coefficients are still the original ones; after the conversions below it
    // would come out wrong.
    integralAtSplit = segment0.IntegralOver(split);
    ToDoubleIntegral(segment0);
    ToDoubleIntegral(segment1);
}

float DualCubicCurve::EvaluateDoubleIntegral(float t) const
{
    const float after = std::max(t - split, 0.0f);
    // Past the split the first integral continues from integralAtSplit, which adds that value
    // times the time after. A constant 2 with split 0.5 gives 0.5 + 0.25 + 0.25 = 1 at t = 1.
    return integralAtSplit * after + DoubleIntegralForm(segment0, std::min(t, split)) +
           DoubleIntegralForm(segment1, after);
}

// ---- PiecewiseCubicCurve ----

int PiecewiseCubicCurve::SegmentsNeeded(const AnimationCurve& curve)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return 0;
    // Counts the segments between keys, plus a flat one before a first key not at 0 and another
    // after a last key not at 1. Keys at 0.2, 0.6 and 0.9 need 4; keys at 0 and 1 need 1.
    return keys + (curve.GetKey(keys - 1).time != 1.0f ? 1 : 0) - (curve.GetKey(0).time == 0.0f ? 1 : 0);
}

bool PiecewiseCubicCurve::Build(const AnimationCurve& curve, float scale)
{
    *this = PiecewiseCubicCurve();
    // A refused or empty curve stays a single piece, so FindSegment still works on it.
    segmentCount = 1;
    endTimes[0] = 1.01f;
    if (!IsEligible(curve))
        return false;
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return true;
    if (keys == 1)
    {
        coefficients[0].d = curve.GetKey(0).value * scale;
        return true;
    }
    int n = 0;
    if (curve.GetKey(0).time != 0.0f)
    {
        coefficients[n] = Constant(curve.GetKey(0).value);
        endTimes[n++] = curve.GetKey(0).time;
    }
    for (int i = 0; i + 1 < keys; ++i)
    {
        coefficients[n] = SegmentOf(curve, i);
        endTimes[n++] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(keys - 1).time != 1.0f)
        coefficients[n++] = Constant(curve.GetKey(keys - 1).value);
    segmentCount = n;
    // The last end lies past 1 so that t = 1, even with a little rounding, still finds a piece:
    // keys at 0.2, 0.6 and 0.9 give ends 0.2, 0.6, 0.9 and 1.01. It also fills the end time that
    // the flat tail above leaves unset.
    endTimes[n - 1] = 1.01f;
    for (int i = 0; i < n; ++i)
        coefficients[i].Scale(scale);
    return true;
}

int PiecewiseCubicCurve::FindSegment(float t) const
{
    // A time equal to an end belongs to the earlier piece; -1 means that t lies past the last end.
    for (int i = 0; i < segmentCount; ++i)
        if (endTimes[i] >= t)
            return i;
    return -1;
}

void PiecewiseCubicCurve::ComputeIntegralOffsets()
{
    integralOffsets[0] = 0.0f;
    // Each offset is the integral from 0 to that piece's start. It needs the original
    // coefficients, so both callers run this before converting them.
    for (int i = 0; i + 1 < segmentCount; ++i)
        integralOffsets[i + 1] = integralOffsets[i] + coefficients[i].IntegralOver(endTimes[i] - SegmentStart(i));
}

void PiecewiseCubicCurve::Integrate()
{
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        ToIntegral(coefficients[i]);
}

float PiecewiseCubicCurve::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    return integralOffsets[i] + IntegralForm(coefficients[i], t - SegmentStart(i));
}

void PiecewiseCubicCurve::DoubleIntegrate()
{
    ComputeIntegralOffsets();
    for (int i = 0; i < segmentCount; ++i)
        ToDoubleIntegral(coefficients[i]);
    doubleIntegralOffsets[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        // Over one piece the double integral grows by the integral so far times the length, plus
        // the piece's own double integral. The latter needs converted coefficients, so this loop
        // follows the conversion.
        const float length = std::max(endTimes[i] - SegmentStart(i), 0.0f);
        doubleIntegralOffsets[i + 1] =
            doubleIntegralOffsets[i] + integralOffsets[i] * length + DoubleIntegralForm(coefficients[i], length);
    }
}

float PiecewiseCubicCurve::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float u = t - SegmentStart(i);
    return doubleIntegralOffsets[i] + integralOffsets[i] * u + DoubleIntegralForm(coefficients[i], u);
}

// ---- roots and ranges ----

int SolveCubicRoots(float a, float b, float c, float d, float roots[3])
{
    // Dividing by a tiny a would blow up the terms below, so such a cubic is solved as a
    // quadratic.
    if (std::fabs(a) >= 1e-4f)
    {
        const double A = a, B = b, C = c, D = d;
        // Substituting x = y - p removes the square term and leaves y^3 + 3q y + 2r = 0. The sign
        // of q^3 + r^2 then decides between the cube-root form and, for three distinct real roots,
        // the cosine form.
        const double p = B / (3.0 * A);
        const double q = C / (3.0 * A) - p * p;
        const double r = D / (2.0 * A) + p * p * p - p * C / (2.0 * A);
        const double discriminant = q * q * q + r * r;
        double x1;
        if (discriminant >= 0.0)
        {
            const double s = std::sqrt(discriminant);
            double w = std::cbrt(s - r);
            // When q is 0 and r positive that cube root is 0; the other one gives the same root without
            // dividing by zero.
            if (w == 0.0)
                w = std::cbrt(-s - r);
            // Both cube roots are 0 only for a triple root, which lies at -p. For x^3 + 1 the
            // second one is used: q = 0, r = 0.5, w = -1 and x = -1.
            x1 = w == 0.0 ? -p : w - p - q / w;
        }
        else
        {
            const double root = std::sqrt(-q * q * q);
            const double m = std::cbrt(root);
            // Rounding can push the ratio just outside -1 to 1, where acos would return NaN. For
            // x^3 - x, theta is a quarter turn and x1 comes out as 1.
            const double theta = std::acos(std::clamp(-r / root, -1.0, 1.0));
            x1 = (m - q / m) * std::cos(theta / 3.0) - p;
        }
        const float first = float(x1);
        roots[0] = first;
        // Dividing the cubic by (x - first) leaves a x^2 + e x + f. For x^3 - x and first = 1 that
        // is x^2 + x, with roots 0 and -1.
        const float e = first * a + b;
        const float f = first * e + c;
        const float quadratic = e * e - 4.0f * a * f;
        if (quadratic < 0.0f)
            return 1;
        // A value of 0 here yields the same root twice, and the count is still 3.
        const float sq = std::sqrt(quadratic);
        roots[1] = (sq - e) / (2.0f * a);
        roots[2] = (-sq - e) / (2.0f * a);
        return 3;
    }
    if (std::fabs(b) < 1e-5f)
    {
        // A constant reports no roots, even when it is zero everywhere.
        if (std::fabs(c) <= 1e-5f)
            return 0;
        roots[0] = -d / c;
        return 1;
    }
    const float discriminant = c * c - 4.0f * b * d;
    if (discriminant < 0.0f)
        return 0;
    const float sq = std::sqrt(discriminant);
    roots[0] = (sq - c) / (2.0f * b);
    roots[1] = (-sq - c) / (2.0f * b);
    return 2;
}

void AnimationCurveRange(const AnimationCurve& curve, CurveValueRange& range)
{
    const int keys = curve.GetKeyCount();
    if (keys == 0)
        return;
    // The loop adds only interior extremes and segment ends, so the first key has to go in here.
    Include(range, curve.GetKey(0).value);
    for (int i = 0; i + 1 < keys; ++i)
    {
        const CubicSegment s = SegmentOf(curve, i);
        const float start = curve.GetKey(i).time;
        const float end = curve.GetKey(i + 1).time;
        // Slope 3a u^2 + 2b u + c.
        const float qa = 3.0f * s.a, qb = 2.0f * s.b, qc = s.c;
        float roots[2];
        int count = 0;
        if (std::fabs(qa) < 1e-5f)
        {
            if (std::fabs(qb) > 1e-5f)
                roots[count++] = -qc / qb;
        }
        else
        {
            const float discriminant = qb * qb - 4.0f * qa * qc;
            if (discriminant >= 0.0f)
            {
                const float sq = std::sqrt(discriminant);
                roots[count++] = (sq - qb) / (2.0f * qa);
                roots[count++] = (-sq - qb) / (2.0f * qa);
            }
        }
        for (int k = 0; k < count; ++k)
            if (roots[k] >= 0.0f && start + roots[k] < end)
                Include(range, s.Evaluate(roots[k]));
        Include(range, s.Evaluate(end - start));
    }
}

InverseLerp InverseLerpCoefficients(float a, float b)
{
    const float length = b - a;
    if (length == 0.0f)
        return {0.0f, 0.0f};
    // A factor and an offset for the value: a = 2 and b = 4 give 0.5 and -1, which map 3 to 0.5.
    return {1.0f / length, -a / length};
}

// ---- MinMaxCurve ----

MinMaxCurve::MinMaxCurve() : maxFast(DualCubicCurve::Flat(1.0f)), minFast(DualCubicCurve::Flat(0.0f))
{
    maxCurve.AddKey(Keyframe(0.0f, 1.0f));
    maxCurve.AddKey(Keyframe(1.0f, 1.0f));
    minCurve.AddKey(Keyframe(0.0f, 0.0f));
    minCurve.AddKey(Keyframe(1.0f, 0.0f));
}

float MinMaxCurve::Evaluate(float t, float r) const
{
    switch (minMaxState)
    {
    case kRandomBetweenConstants:
    {
        // Only the first key of each curve matters in this mode, and a curve without keys counts
        // as 0. Low 0.5, high 1, scalar 4 and r = 0.25 give 1.5 + 1 = 2.5.
        const float low = minCurve.GetKeyCount() > 0 ? minCurve.GetKey(0).value : 0.0f;
        const float high = maxCurve.GetKeyCount() > 0 ? maxCurve.GetKey(0).value : 0.0f;
        return (1.0f - r) * scalar * low + r * scalar * high;
    }
    case kConstant:
        return scalar;
    default:
        break;
    }
    // The fast curves carry the scale given to BuildDualCubicCurves, so scalar is not applied
    // again. Built from a single curve, both are equal and r has no effect.
    if (fastPathValid)
        return (1.0f - r) * minFast.Evaluate(t) + r * maxFast.Evaluate(t);
    float v = maxCurve.Evaluate(t) * scalar;
    if (minMaxState == kRandomBetweenCurves)
        v = r * v + (1.0f - r) * minCurve.Evaluate(t) * scalar;
    return v;
}

bool MinMaxCurve::BuildDualCubicCurves(float scale)
{
    // Both are built before the results are combined, so a refused maximum does not leave the
    // minimum out of date.
    const bool builtMax = maxFast.Build(maxCurve, scale);
    const bool builtMin = minFast.Build(UsesMinCurve() ? minCurve : maxCurve, scale);
    return builtMax && builtMin;
}

MinMaxCurve::Range MinMaxCurve::GetRange() const
{
    // The inverted infinities let the first value included set both ends.
    CurveValueRange range{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    AnimationCurveRange(maxCurve, range);
    if (UsesMinCurve())
        AnimationCurveRange(minCurve, range);
    return {scalar * range.lowest, scalar * range.highest, range.highest};
}

void MinMaxCurve::BuildPiecewiseCubicCurves(float scale, PiecewiseCubicCurve& first, PiecewiseCubicCurve& second) const
{
    // The results of Build are dropped here; SupportsPiecewiseCubic tells beforehand whether the
    // curves will be accepted.
    first.Build(maxCurve, scale);
    second.Build(UsesMinCurve() ? minCurve : maxCurve, scale);
}

bool MinMaxCurve::SupportsPiecewiseCubic() const
{
    return PiecewiseCubicCurve::IsEligible(maxCurve) && (!UsesMinCurve() || PiecewiseCubicCurve::IsEligible(minCurve));
}

CurveValueRange MinMaxCurve::GetIntegralRange() const
{
    // The range helpers take their curves by value, so the conversion leaves the stored fast
    // curves intact.
    if (fastPathValid)
        return Combine(DualIntegralRange(maxFast), DualIntegralRange(minFast));
    PiecewiseCubicCurve first, second;
    BuildPiecewiseCubicCurves(scalar, first, second);
    return Combine(PiecewiseIntegralRange(first), PiecewiseIntegralRange(second));
}

// Unlike GetIntegralRange this goes by samples on both paths, so the result is close to the true
// range but not a strict bound.
CurveValueRange MinMaxCurve::GetDoubleIntegralRange() const
{
    if (fastPathValid)
        return Combine(SampledDoubleIntegralRange(maxFast), SampledDoubleIntegralRange(minFast));
    PiecewiseCubicCurve first, second;
    BuildPiecewiseCubicCurves(scalar, first, second);
    return Combine(SampledDoubleIntegralRange(first), SampledDoubleIntegralRange(second));
}
