// Curve evaluation: wrap modes, the segment cache, steps, key insertion and the vector curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/AnimationCurve.h"

namespace
{
// Pins curve results together with the cache state behind them. Evaluate keeps the last segment as
// a cubic with a time window and an index hint, EvaluateClamp has a separate cache, and
// EvaluateWithoutCache gives a reference result. Many tests hold a reference to a cache and read
// it after a call, so the order of calls within a test matters: an earlier call decides whether a
// later one hits or rebuilds. An infinite slope stands for a step, and a window start of +infinity
// stands for an empty cache.
const float kInf = std::numeric_limits<float>::infinity();

AnimationCurve LinearZeroToOne(int post, int pre = kInternalWrapModeClamp)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 0.0f));
    curve.AddKey(Keyframe(1.0f, 1.0f));
    curve.SetPostInfinity(post);
    curve.SetPreInfinity(pre);
    return curve;
}
} // namespace

TEST(AnimationCurveEvaluate, EmptyAndSingleKey)
{
    AnimationCurve empty;
    for (float t : {-5.0f, 0.0f, 3.0f})
        EXPECT_EQ(empty.Evaluate(t), 0.0f);
    // With no keys the range is inverted, first above second, so it contains no time at all.
    const auto range = empty.GetRange();
    EXPECT_EQ(range.first, kInf);
    EXPECT_EQ(range.second, -kInf);
    EXPECT_EQ(empty.EvaluateClamp(1.0f), 0.0f);

    AnimationCurve single;
    single.AddKey(Keyframe(2.0f, 7.5f));
    for (float t : {-100.0f, 2.0f, 2.5f, 1e6f})
        EXPECT_EQ(single.Evaluate(t), 7.5f);
    EXPECT_EQ(single.EvaluateClamp(2.0f), 7.5f);
    EXPECT_EQ(single.EvaluateClamp(9.0f), 7.5f);
}

TEST(AnimationCurveEvaluate, WrapModesTable)
{
    struct Case
    {
        int pre, post;
        float time, value;
    };
    // Keys at 0 and 1 make the period 1. Repeat takes 2.5 to 0.5 and exactly 2.0 back to the
    // start, value 0. Ping-pong folds 1.25 to 0.75. Before the first key, repeat takes -0.75 to
    // 0.25, and ping-pong mirrors -0.25 to 0.25.
    const Case cases[] = {
        {kInternalWrapModeClamp, kInternalWrapModeClamp, 0.5f, 0.5f},
        {kInternalWrapModeClamp, kInternalWrapModeClamp, 2.0f, 1.0f},
        {kInternalWrapModeClamp, kInternalWrapModeClamp, -3.0f, 0.0f},
        {kInternalWrapModeClamp, kInternalWrapModeRepeat, 2.0f, 0.0f},
        {kInternalWrapModeClamp, kInternalWrapModeRepeat, 2.5f, 0.5f},
        {kInternalWrapModeClamp, kInternalWrapModePingPong, 1.25f, 0.84375f},
        {kInternalWrapModeClamp, 7, 2.25f, 0.15625f}, // any other value repeats (value at 0.25)
        {kInternalWrapModeRepeat, kInternalWrapModeClamp, -0.75f, 0.15625f},
        {kInternalWrapModePingPong, kInternalWrapModeClamp, -0.25f, 0.15625f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "pre " << c.pre << " post " << c.post << " t " << c.time);
        // A new curve for each row keeps a window cached under one pair of modes from answering
        // for another.
        AnimationCurve curve = LinearZeroToOne(c.post, c.pre);
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f);
        EXPECT_NEAR(curve.EvaluateWithoutCache(c.time), c.value, 1e-6f);
        // Twice: the second call may come from the cache and must agree.
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-6f);
    }
}

TEST(AnimationCurveEvaluate, CacheWindowsAndFastPath)
{
    AnimationCurve curve;
    for (int i = 0; i < 8; ++i)
        curve.AddKey(Keyframe(float(i), float(i * i)));
    // Held by reference, so the checks below see the state after each later call. No finite time
    // reaches a start of +infinity, which is why that value can mark the cache as empty.
    const auto& cache = curve.GetEvaluationCache();
    EXPECT_EQ(cache.time, kInf); // empty after AddKey

    curve.Evaluate(2.5f);
    EXPECT_EQ(cache.index, 2);
    EXPECT_EQ(cache.time, 2.0f);
    EXPECT_EQ(cache.timeEnd, 3.0f);

    // Moving forward one segment uses the hint; the window follows.
    curve.Evaluate(3.2f);
    EXPECT_EQ(cache.index, 3);
    curve.Evaluate(6.9f); // beyond the three-key scan: binary search
    EXPECT_EQ(cache.index, 6);
    curve.Evaluate(5.5f); // backwards
    EXPECT_EQ(cache.index, 5);

    // Clamp before the first key: a constant window starting 1000 s earlier.
    curve.Evaluate(-2.0f);
    // The window is measured from the time asked for, not from the first key: -2 - 1000 = -1002.
    // It ends at the first key, so -500 falls inside it.
    EXPECT_EQ(cache.time, -1002.0f);
    EXPECT_EQ(cache.timeEnd, 0.0f);
    EXPECT_EQ(curve.Evaluate(-500.0f), 0.0f);
    EXPECT_EQ(cache.time, -1002.0f); // hit, not rebuilt

    curve.Evaluate(9.0f);
    // Past the last key the window has no end, so any later time gets the last value, 7 * 7 = 49.
    EXPECT_EQ(cache.time, 7.0f);
    EXPECT_EQ(cache.timeEnd, kInf);
    EXPECT_EQ(curve.Evaluate(1e9f), 49.0f);

    // Repeat shifts the window into the period that holds the time.
    curve.SetPostInfinity(kInternalWrapModeRepeat);
    // The window [7, +infinity) from the clamp calls also covers 9.5, so changing the mode must
    // put it out of use or this would still return 49. With a period of 7, 9.5 maps to 2.5, and
    // segment [2, 3) moves to [9, 10).
    EXPECT_NEAR(curve.Evaluate(7.0f + 2.5f), curve.EvaluateWithoutCache(2.5f), 1e-4f);
    EXPECT_EQ(cache.time, 9.0f);
    EXPECT_EQ(cache.timeEnd, 10.0f);

    // Ping-pong after the keys is never cached.
    curve.SetPostInfinity(kInternalWrapModePingPong);
    curve.Evaluate(8.0f);
    EXPECT_EQ(cache.time, kInf);
    // 8 is 1 past the last key at 7, so it folds back to 6.
    EXPECT_NEAR(curve.Evaluate(8.0f), curve.Evaluate(6.0f), 1e-4f);

    curve.ResetEvaluationCache();
    EXPECT_EQ(cache.index, 0);
    EXPECT_EQ(cache.time, kInf);
}

TEST(AnimationCurveEvaluate, HermiteSegmentAndCachedCubicAgree)
{
    AnimationCurve curve;
    Keyframe a(0.0f, 1.0f);
    a.outSlope = 2.0f;
    Keyframe b(2.0f, -1.0f);
    b.inSlope = -3.0f;
    curve.AddKey(a);
    curve.AddKey(b);
    // The step of 0.125 is exact in binary, so t gathers no error. The end time 2 is left out
    // because the last key is no longer inside the segment.
    for (float t = 0.0f; t < 2.0f; t += 0.125f)
    {
        const float s = t / 2.0f;
        // Slopes are per second while s runs from 0 to 1, so each is multiplied by the length 2: 2
        // becomes 4 and -3 becomes -6. At t = 1 the terms are 0.5 + 0.5 + 0.75 - 0.5 = 1.25.
        const float expected = 1.0f * (2 * s * s * s - 3 * s * s + 1) + 4.0f * (s * s * s - 2 * s * s + s) +
                               -6.0f * (s * s * s - s * s) + -1.0f * (3 * s * s - 2 * s * s * s);
        EXPECT_NEAR(curve.Evaluate(t), expected, 1e-5f);
        EXPECT_NEAR(curve.EvaluateWithoutCache(t), expected, 1e-5f);
        EXPECT_NEAR(curve.EvaluateClamp(t), expected, 1e-5f);
    }
}

TEST(AnimationCurveEvaluate, StepsAndShortSegments)
{
    AnimationCurve curve;
    curve.AddKey(Keyframe(-1.0f, 0.0f));
    Keyframe a(0.0f, 3.0f);
    // An infinite slope has no usable cubic, so the segment holds its left value, 3, until just
    // before the next key. The comparisons can be exact because nothing is interpolated.
    a.outSlope = kInf;
    curve.AddKey(a);
    curve.AddKey(Keyframe(1.0f, 5.0f));
    curve.AddKey(Keyframe(2.0f, 7.0f));
    EXPECT_EQ(curve.Evaluate(0.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 3.0f);
    EXPECT_EQ(curve.EvaluateWithoutCache(0.5f), 3.0f);
    EXPECT_EQ(curve.EvaluateClamp(0.5f), 3.0f);
    // The next key's time is not part of the step.
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    EXPECT_GT(curve.Evaluate(1.5f), 5.0f);
    // An infinite in-slope on the right key steps the segment too.
    AnimationCurve arriving;
    arriving.AddKey(Keyframe(0.0f, 1.0f));
    Keyframe b(1.0f, 2.0f);
    b.inSlope = kInf;
    arriving.AddKey(b);
    EXPECT_EQ(arriving.Evaluate(0.75f), 1.0f);

    // Keys 0.00001 apart: the cubic uses a segment length of 0.0001.
    AnimationCurve shortCurve;
    shortCurve.AddKey(Keyframe(0.0f, 0.0f));
    shortCurve.AddKey(Keyframe(0.00001f, 1.0f));
    shortCurve.AddKey(Keyframe(1.0f, 1.0f));
    shortCurve.Evaluate(0.0f);
    const auto& cache = shortCurve.GetEvaluationCache();
    const float dx = 0.0001f;
    // With zero slopes and a rise of 1, the cubic coefficients are -2 / dx^3 and 3 / dx^2. The
    // minimum length affects only these; the window still ends at the real key time.
    EXPECT_FLOAT_EQ(cache.a, -2.0f / (dx * dx * dx));
    EXPECT_FLOAT_EQ(cache.b, 3.0f / (dx * dx));
    EXPECT_EQ(cache.timeEnd, 0.00001f);
}

TEST(AnimationCurveEvaluate, ClampEvaluationAtTheLastKeyUsesTheSegment)
{
    AnimationCurve curve = LinearZeroToOne(kInternalWrapModeRepeat, kInternalWrapModeRepeat);
    EXPECT_EQ(curve.EvaluateClamp(1.0f), 1.0f);
    const auto& clamp = curve.GetClampCache();
    // The search lands on the last key's own (empty) segment, not on the constant window [1, +infinity).
    EXPECT_EQ(clamp.index, 1);
    EXPECT_EQ(clamp.time, 1.0f);
    EXPECT_EQ(clamp.timeEnd, 1.0f);
    // 1.5 is outside the empty window [1, 1], so this call rebuilds it as [1, +infinity). That
    // window would cover 1.0 too, which is why 1.0 is asked for first.
    EXPECT_EQ(curve.EvaluateClamp(1.5f), 1.0f);
    EXPECT_EQ(clamp.time, 1.0f);
    EXPECT_EQ(clamp.timeEnd, kInf);
    EXPECT_EQ(curve.EvaluateClamp(-3.0f), 0.0f);
    EXPECT_EQ(clamp.time, -1003.0f);
    // The wrap modes are ignored; the other cache is untouched.
    EXPECT_EQ(curve.GetEvaluationCache().time, kInf);
}

TEST(AnimationCurveKeys, AddKeyScaleTimeAndWrapTime)
{
    AnimationCurve curve;
    // AddKey returns the index where the key landed and keeps the keys sorted by time, so
    // inserting 2 after 1 and 3 gives index 1.
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 1.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(3.0f, 3.0f)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 2.0f)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(0.0f, 0.0f)), 0);
    // Fills the cache first; otherwise the reset check after the rejected key would pass without
    // any reset. The rejected key does not overwrite either: the loop below still finds value 2 at
    // time 2.
    curve.Evaluate(1.5f);
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 99.0f)), -1);
    EXPECT_EQ(curve.GetEvaluationCache().time, kInf); // reset even when nothing is inserted
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(curve.GetKey(i).time, float(i));
        EXPECT_EQ(curve.GetKey(i).value, float(i));
    }

    Keyframe sloped(4.0f, 4.0f);
    sloped.inSlope = 2.0f;
    sloped.outSlope = -4.0f;
    curve.AddKey(sloped);
    // Stretching time by 2 halves the slopes, since the same rise now takes twice as long. Values
    // stay as they were.
    curve.ScaleTime(2.0f);
    EXPECT_EQ(curve.GetKey(4).time, 8.0f);
    EXPECT_EQ(curve.GetKey(4).inSlope, 1.0f);
    EXPECT_EQ(curve.GetKey(4).outSlope, -2.0f);
    EXPECT_EQ(curve.GetRange().second, 8.0f);

    curve.SetPreInfinity(kInternalWrapModeClamp);
    curve.SetPostInfinity(kInternalWrapModePingPong);
    EXPECT_EQ(curve.WrapTime(-1.0f), 0.0f);
    EXPECT_EQ(curve.WrapTime(3.0f), 3.0f);
    // The keys now span [0, 8], so 10 is 2 past the end: ping-pong folds it to 8 - 2 = 6, and
    // repeat carries it to 0 + 2 = 2.
    EXPECT_EQ(curve.WrapTime(10.0f), 6.0f);
    curve.SetPostInfinity(kInternalWrapModeRepeat);
    EXPECT_EQ(curve.WrapTime(10.0f), 2.0f);
}

TEST(AnimationCurveKeys, KeysAtOneTimeDoNotProduceNaN)
{
    // All keys at the same time: the repeat and ping-pong period is zero.
    AnimationCurve curve;
    // Pushed straight into the key array because AddKey refuses a second key at the same time. A
    // remainder by the zero period would be NaN, so wrapping has to fall back to the shared time,
    // 1.
    curve.GetKeys().push_back(Keyframe(1.0f, 4.0f));
    curve.GetKeys().push_back(Keyframe(1.0f, 4.0f));
    curve.SetPreInfinity(kInternalWrapModeRepeat);
    curve.SetPostInfinity(kInternalWrapModePingPong);
    EXPECT_EQ(curve.Evaluate(0.0f), 4.0f);
    EXPECT_EQ(curve.Evaluate(5.0f), 4.0f);
    EXPECT_EQ(curve.WrapTime(5.0f), 1.0f);
}

TEST(AnimationCurveVec3, PerComponentSteps)
{
    AnimationCurveVec3 curve;
    KeyframeTpl<Vector3f> a(0.0f, Vector3f(0, 10, 0));
    a.outSlope = Vector3f(0, kInf, 0);
    curve.AddKey(a);
    curve.AddKey(KeyframeTpl<Vector3f>(1.0f, Vector3f(1, 20, 2)));
    // Only y has an infinite slope, so only y holds its left value of 10. x and z still
    // interpolate and reach their halfway points, 0.5 and 1.
    const Vector3f v = curve.EvaluateClamp(0.5f);
    EXPECT_NEAR(v.x, 0.5f, 1e-6f);
    EXPECT_EQ(v.y, 10.0f);
    EXPECT_NEAR(v.z, 1.0f, 1e-6f);
    const Vector3f after = curve.EvaluateClamp(3.0f);
    EXPECT_EQ(after.y, 20.0f);
    EXPECT_EQ(curve.GetRange().second, 1.0f);
}

TEST(AnimationCurveQuat, AnyInfiniteComponentHoldsAllAndNoRenormalisation)
{
    AnimationCurveQuat curve;
    KeyframeTpl<Quaternionf> a(0.0f, Quaternionf(0, 0, 0, 1));
    KeyframeTpl<Quaternionf> b(1.0f, Quaternionf(1, 0, 0, 0));
    curve.AddKey(a);
    curve.AddKey(b);
    // The four components are blended as plain numbers, so a caller that needs a unit rotation
    // must normalise the result.
    const Quaternionf mid = curve.EvaluateClamp(0.5f);
    EXPECT_NEAR(mid.x, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.w, 0.5f, 1e-6f); // length 0.707: not renormalised

    AnimationCurveQuat stepped;
    // This holds four slopes, not a rotation. Only z is infinite, yet x and w must also stay at
    // the left key; stepping z alone would give 0.5 for both.
    a.outSlope = Quaternionf(0, 0, kInf, 0);
    stepped.AddKey(a);
    stepped.AddKey(b);
    EXPECT_EQ(stepped.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));
    // A default key has zero slopes, not identity slopes.
    EXPECT_EQ(KeyframeTpl<Quaternionf>().inSlope.w, 0.0f);
}
