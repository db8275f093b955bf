// Particle curves against curves whose polynomials are worked out by hand: a straight line (Hermite
// slopes equal to the line's), a bump through (0, 0), (0.5, 1), (1, 0) with flat keys (12u^2 - 16u^3 up,
// 1 - 12u^2 + 16u^3 down), and a wave with slope 4 at both ends (8u^3 - 12u^2 + 4u, extremes +-2/(3 sqrt 3)).
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Particles/ParticleCurves.h"

namespace
{
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

AnimationCurve Curve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    for (const Keyframe& k : keys)
        curve.AddKey(k);
    return curve;
}

AnimationCurve Line(float from, float to)
{
    return Curve({Key(0, from, to - from, to - from), Key(1, to, to - from, to - from)});
}
AnimationCurve Bump() { return Curve({Key(0, 0), Key(0.5f, 1), Key(1, 0)}); }
AnimationCurve Wave() { return Curve({Key(0, 0, 4, 4), Key(1, 0, 4, 4)}); }
} // namespace

TEST(MinMaxCurve, DefaultIsOneInConstantAndCurveModes)
{
    MinMaxCurve curve;
    EXPECT_EQ(curve.Evaluate(0.3f, 0.2f), 1.0f);
    curve.minMaxState = MinMaxCurve::kCurve;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.3f, 0.2f), 1.0f); // the slow path over maxCurve
    curve.RebuildFastForms();
    EXPECT_TRUE(curve.fastPathValid);
    for (float t : {0.0f, 0.4f, 1.0f})
    {
        EXPECT_FLOAT_EQ(curve.Evaluate(t, 0.0f), 1.0f);
        EXPECT_FLOAT_EQ(curve.Evaluate(t, 1.0f), 1.0f);
    }
}

TEST(MinMaxCurve, ModesBlendAsSpecified)
{
    MinMaxCurve curve;
    curve.scalar = 2.0f;
    curve.maxCurve = Line(1, 3);
    curve.minCurve = Line(0, 0);
    struct Case
    {
        int16_t mode;
        bool fast;
        float t, r, expected;
    };
    const Case cases[] = {
        {MinMaxCurve::kConstant, false, 0.5f, 0.3f, 2.0f},
        // Between constants only the first keys count: (1 - r) 2 x 0 + r 2 x 1.
        {MinMaxCurve::kRandomBetweenConstants, false, 0.9f, 0.25f, 0.5f},
        // maxCurve at 0.5 is 2, times the scalar 4; r has no effect in curve mode.
        {MinMaxCurve::kCurve, false, 0.5f, 0.0f, 4.0f},
        {MinMaxCurve::kCurve, true, 0.5f, 0.0f, 4.0f},
        {MinMaxCurve::kCurve, true, 0.5f, 1.0f, 4.0f},
        // Between curves: r 4 + (1 - r) 0 at r = 0.25.
        {MinMaxCurve::kRandomBetweenCurves, false, 0.5f, 0.25f, 1.0f},
        {MinMaxCurve::kRandomBetweenCurves, true, 0.5f, 0.25f, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.fast ? " fast" : " slow"));
        curve.minMaxState = c.mode;
        curve.fastPathValid = false;
        if (c.fast)
            curve.RebuildFastForms();
        EXPECT_EQ(curve.fastPathValid, c.fast);
        EXPECT_NEAR(curve.Evaluate(c.t, c.r), c.expected, 1e-5f);
    }
}

TEST(DualCubicCurve, EligibilityAndSplit)
{
    EXPECT_TRUE(DualCubicCurve::IsEligible(AnimationCurve()));
    EXPECT_TRUE(DualCubicCurve::IsEligible(Curve({Key(0.3f, 2)})));
    EXPECT_TRUE(DualCubicCurve::IsEligible(Bump()));
    EXPECT_FALSE(DualCubicCurve::IsEligible(Curve({Key(0.1f, 0), Key(1, 1)})));
    EXPECT_FALSE(DualCubicCurve::IsEligible(Curve({Key(0, 0), Key(0.3f, 1), Key(0.6f, 1), Key(1, 0)})));

    DualCubicCurve fast;
    ASSERT_TRUE(fast.Build(Bump(), 2.0f));
    EXPECT_FLOAT_EQ(fast.split, 0.5f);
    EXPECT_NEAR(fast.Evaluate(0.25f), 1.0f, 1e-5f); // 2 (12/16 - 16/64)
    EXPECT_NEAR(fast.Evaluate(0.5f), 2.0f, 1e-5f);
    EXPECT_NEAR(fast.Evaluate(0.75f), 1.0f, 1e-5f);
    ASSERT_TRUE(fast.Build(Curve({Key(0.3f, 2)}), 3.0f));
    EXPECT_FLOAT_EQ(fast.Evaluate(0.9f), 6.0f);
    EXPECT_FALSE(fast.Build(Curve({Key(0.1f, 5), Key(1, 5)}), 1.0f));
    EXPECT_EQ(fast.Evaluate(0.5f), 0.0f);
}

TEST(DualCubicCurve, IntegralsOfTheBump)
{
    DualCubicCurve fast;
    ASSERT_TRUE(fast.Build(Bump(), 1.0f));
    DualCubicCurve integral = fast;
    integral.Integrate();
    EXPECT_NEAR(integral.EvaluateIntegral(0.5f), 0.25f, 1e-6f); // 4u^3 - 4u^4
    EXPECT_NEAR(integral.EvaluateIntegral(1.0f), 0.5f, 1e-6f);
    DualCubicCurve twice = fast;
    twice.DoubleIntegrate();
    EXPECT_NEAR(twice.integralAtSplit, 0.25f, 1e-6f);
    EXPECT_NEAR(twice.EvaluateDoubleIntegral(0.5f), 0.0375f, 1e-6f); // u^4 - 0.8 u^5
    EXPECT_NEAR(twice.EvaluateDoubleIntegral(1.0f), 0.25f, 1e-6f);   // 0.125 + 0.0375 + 0.0875

    // The line 2t: integral t^2, double integral t^3 / 3.
    ASSERT_TRUE(fast.Build(Line(0, 1), 2.0f));
    integral = fast;
    integral.Integrate();
    EXPECT_NEAR(integral.EvaluateIntegral(0.5f), 0.25f, 1e-6f);
    twice = fast;
    twice.DoubleIntegrate();
    EXPECT_NEAR(twice.EvaluateDoubleIntegral(0.6f), 0.072f, 1e-6f);
}

TEST(PiecewiseCubicCurve, SegmentsNeededDecideEligibility)
{
    AnimationCurve eight;
    for (int i = 0; i < 8; ++i)
        eight.AddKey(Key(float(i) / 7.0f, float(i)));
    EXPECT_EQ(PiecewiseCubicCurve::SegmentsNeeded(eight), 7);
    EXPECT_TRUE(PiecewiseCubicCurve::IsEligible(eight));
    AnimationCurve inner;
    for (int i = 0; i < 8; ++i)
        inner.AddKey(Key(0.2f + 0.1f * float(i), float(i)));
    EXPECT_EQ(PiecewiseCubicCurve::SegmentsNeeded(inner), 9);
    EXPECT_FALSE(PiecewiseCubicCurve::IsEligible(inner));
    PiecewiseCubicCurve pieces;
    EXPECT_FALSE(pieces.Build(inner, 1.0f)); // refused, never written past eight pieces
    EXPECT_EQ(pieces.segmentCount, 1);
    EXPECT_TRUE(PiecewiseCubicCurve::IsEligible(AnimationCurve()));
}

// Keys at 0.25 and 0.75 with value 2: a constant piece before, the keyed piece, a constant piece after that
// ends at 1.01. The integral of 2 is 2t and its double integral t^2.
TEST(PiecewiseCubicCurve, ConstantEndsAndIntegrals)
{
    const AnimationCurve curve = Curve({Key(0.25f, 2), Key(0.75f, 2)});
    PiecewiseCubicCurve pieces;
    ASSERT_TRUE(pieces.Build(curve, 1.0f));
    ASSERT_EQ(pieces.segmentCount, 3);
    EXPECT_FLOAT_EQ(pieces.endTimes[0], 0.25f);
    EXPECT_FLOAT_EQ(pieces.endTimes[1], 0.75f);
    EXPECT_FLOAT_EQ(pieces.endTimes[2], 1.01f);
    PiecewiseCubicCurve integral = pieces;
    integral.Integrate();
    EXPECT_NEAR(integral.EvaluateIntegral(0.5f), 1.0f, 1e-5f);
    EXPECT_NEAR(integral.EvaluateIntegral(1.0f), 2.0f, 1e-5f);
    EXPECT_EQ(integral.EvaluateIntegral(1.5f), 1.0f); // past the last end time
    PiecewiseCubicCurve twice = pieces;
    twice.DoubleIntegrate();
    EXPECT_NEAR(twice.EvaluateDoubleIntegral(0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(twice.EvaluateDoubleIntegral(1.0f), 1.0f, 1e-5f);
}

TEST(SolveCubicRoots, Cases)
{
    float roots[3];
    // (t - 1)(t - 2)(t - 3).
    ASSERT_EQ(SolveCubicRoots(1, -6, 11, -6, roots), 3);
    std::sort(roots, roots + 3);
    EXPECT_NEAR(roots[0], 1.0f, 1e-4f);
    EXPECT_NEAR(roots[1], 2.0f, 1e-4f);
    EXPECT_NEAR(roots[2], 3.0f, 1e-4f);
    ASSERT_EQ(SolveCubicRoots(1, 0, 0, -1, roots), 1);
    EXPECT_NEAR(roots[0], 1.0f, 1e-6f);
    // t^3 + 1: the first cube root tried is 0; the root -1 still comes out, not a division by zero.
    ASSERT_EQ(SolveCubicRoots(1, 0, 0, 1, roots), 1);
    EXPECT_NEAR(roots[0], -1.0f, 1e-6f);
    ASSERT_EQ(SolveCubicRoots(0, 2, 0, -8, roots), 2);
    EXPECT_NEAR(std::fabs(roots[0]), 2.0f, 1e-6f);
    EXPECT_NEAR(roots[0] + roots[1], 0.0f, 1e-6f);
    ASSERT_EQ(SolveCubicRoots(0, 0, 2, -4, roots), 1);
    EXPECT_FLOAT_EQ(roots[0], 2.0f);
    EXPECT_EQ(SolveCubicRoots(0, 0, 0, 3, roots), 0);
    EXPECT_EQ(SolveCubicRoots(0, 1, 0, 1, roots), 0);
}

TEST(MinMaxCurve, RangesOverKeysAndTurningPoints)
{
    CurveValueRange range{INFINITY, -INFINITY};
    AnimationCurveRange(Wave(), range);
    const float extreme = 2.0f / (3.0f * std::sqrt(3.0f));
    EXPECT_NEAR(range.lowest, -extreme, 1e-5f);
    EXPECT_NEAR(range.highest, extreme, 1e-5f);

    MinMaxCurve curve;
    curve.scalar = 2.0f;
    curve.minMaxState = MinMaxCurve::kCurve;
    curve.maxCurve = Bump();
    curve.minCurve = Line(-3, -3);
    MinMaxCurve::Range r = curve.GetRange();
    EXPECT_FLOAT_EQ(r.lowest, 0.0f);
    EXPECT_FLOAT_EQ(r.highest, 2.0f);
    EXPECT_FLOAT_EQ(r.unscaledHighest, 1.0f);
    curve.minMaxState = MinMaxCurve::kRandomBetweenCurves; // the min curve now counts
    r = curve.GetRange();
    EXPECT_FLOAT_EQ(r.lowest, -6.0f);
}

// 2t - 1 integrates to t^2 - t (lowest -1/4 at t = 1/2) and twice to t^3/3 - t^2/2 (-1/6 at t = 1). The
// piecewise form runs on to 1.01, where t^2 - t is 0.0101.
TEST(MinMaxCurve, IntegralRangesAlwaysIncludeZero)
{
    MinMaxCurve curve;
    curve.minMaxState = MinMaxCurve::kCurve;
    curve.maxCurve = Line(-1, 1);
    curve.RebuildFastForms();
    ASSERT_TRUE(curve.fastPathValid);
    CurveValueRange fast = curve.GetIntegralRange();
    EXPECT_NEAR(fast.lowest, -0.25f, 1e-5f);
    EXPECT_NEAR(fast.highest, 0.0f, 1e-6f);
    CurveValueRange twice = curve.GetDoubleIntegralRange();
    EXPECT_NEAR(twice.lowest, -1.0f / 6.0f, 1e-5f);
    EXPECT_EQ(twice.highest, 0.0f);

    curve.fastPathValid = false;
    CurveValueRange pieces = curve.GetIntegralRange();
    EXPECT_NEAR(pieces.lowest, -0.25f, 1e-5f);
    EXPECT_NEAR(pieces.highest, 0.0101f, 1e-5f);

    // A curve that stays positive: the integral's range starts at 0.
    curve.maxCurve = Line(1, 1);
    curve.RebuildFastForms();
    fast = curve.GetIntegralRange();
    EXPECT_EQ(fast.lowest, 0.0f);
    EXPECT_NEAR(fast.highest, 1.0f, 1e-6f);
}

TEST(InverseLerp, MapsTheRangeAndSurvivesAnEmptyOne)
{
    const InverseLerp map = InverseLerpCoefficients(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(2.0f * map.scale + map.offset, 0.0f);
    EXPECT_FLOAT_EQ(6.0f * map.scale + map.offset, 1.0f);
    EXPECT_FLOAT_EQ(5.0f * map.scale + map.offset, 0.75f);
    const InverseLerp empty = InverseLerpCoefficients(3.0f, 3.0f);
    EXPECT_EQ(100.0f * empty.scale + empty.offset, 0.0f);
    EXPECT_TRUE(std::isfinite(empty.scale));
}
