// The 32 easing curves (single precision, each as its row is written), the punch curve, the short-way
// angle interpolation, the Catmull-Rom path spline and the path operations built on it.
#include <cmath>

#include "TweenSupport.h"

using zentu::vm::ZentuMethod;
using namespace tween;

namespace
{

// Turns a progress value into an eased number, a punch offset, an angle or a point on a smooth
// path. The curves depend on their arguments alone; the one lasting state is the set of control
// points a TweenSpline holds. Path calls share one chain: transforms become positions, the
// positions gain a control point at both ends, the progress picks a section, and four neighbouring
// points are blended into the result. Progress is meant to run from 0 to 1, and most formulas do
// not clamp it.
constexpr float kTweenEasePi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTweenEaseTwoPi = 6.2831855f;

float Pow2(float exponent) { return std::pow(2.0f, exponent); }

// BounceOut's factor k at t; the third band's test alone is made in double precision.
float BounceFactor(float t)
{
    // The four bands are parabolas that meet at 1, the moments when the bounce touches the end
    // value. In between, the factor dips to 0.75, then 0.9375, then 0.984375, so the rebounds get
    // smaller.
    if (t < 0.36363637f)
        return 7.5625f * t * t;
    if (t < 0.72727275f)
    {
        const float v = t - 0.54545456f;
        return 7.5625f * v * v + 0.75f;
    }
    if (static_cast<double>(t) < 0.9090909090909091)
    {
        const float v = t - 0.8181818f;
        return 7.5625f * v * v + 0.9375f;
    }
    const float v = t - 0.95454544f;
    return 7.5625f * v * v + 0.984375f;
}
float BounceOut(float start, float d, float t) { return start + d * BounceFactor(t); }

} // namespace

float Game_TweenDriver_Ease_Game_EaseKind_Single_Single_Single(int32_t kind_, float start_, float end_, float t_,
                                                               const ZentuMethod*)
{
    const float s = start_;
    const float d = end_ - start_;
    const float t = t_;
    // The case numbers follow the order of the ease names in the driver, from QuadIn at 0 to
    // ElasticInOut at 31. Changing one order without the other would silently swap curves.
    switch (kind_)
    {
    case 0:
        return s + d * t * t;
    case 1:
        return s - d * t * (t - 2.0f);
    case 2:
    {
        // The in-out curves double t and switch formula at the middle, where both halves give s +
        // d / 2. Here t = 0.75 gives u = 1.5 and v = 0.5, which puts the result at 0.875 of the
        // distance.
        const float u = 2.0f * t;
        if (u < 1.0f)
            return s + (d / 2.0f) * u * u;
        const float v = u - 1.0f;
        return s - (d / 2.0f) * (v * (v - 2.0f) - 1.0f);
    }
    case 3:
        return s + d * t * t * t;
    case 4:
    {
        // The out curves shift t so that v runs from -1 to 0 and the power fades away at the end.
        // At t = 0.5 the cube is -0.125, so 0.875 of the distance is covered.
        const float v = t - 1.0f;
        return s + d * (v * v * v + 1.0f);
    }
    case 5:
    {
        const float u = 2.0f * t;
        if (u < 1.0f)
            return s + (d / 2.0f) * u * u * u;
        const float v = u - 2.0f;
        return s + (d / 2.0f) * (v * v * v + 2.0f);
    }
    case 6:
        return s + d * t * t * t * t;
    case 7:
    {
        // An even power loses the sign of v, so the term is subtracted here where the cubic and
        // quintic versions add it.
        const float v = t - 1.0f;
        return s - d * (v * v * v * v - 1.0f);
    }
    case 8:
    {
        const float u = 2.0f * t;
        if (u < 1.0f)
            return s + (d / 2.0f) * u * u * u * u;
        const float v = u - 2.0f;
        return s - (d / 2.0f) * (v * v * v * v - 2.0f);
    }
    case 9:
        return s + d * t * t * t * t * t;
    case 10:
    {
        const float v = t - 1.0f;
        return s + d * (v * v * v * v * v + 1.0f);
    }
    case 11:
    {
        const float u = 2.0f * t;
        if (u < 1.0f)
            return s + (d / 2.0f) * u * u * u * u * u;
        const float v = u - 2.0f;
        return s + (d / 2.0f) * (v * v * v * v * v + 2.0f);
    }
    case 12:
        return s + d - d * std::cos(t * kHalfPi);
    case 13:
        return s + d * std::sin(t * kHalfPi);
    case 14:
        return s - (d / 2.0f) * (std::cos(kTweenEasePi * t) - 1.0f);
    case 15:
        // At t = 0 the power is 2 to the -10, so the curve starts d / 1024 away from the start
        // value and reaches the end exactly at t = 1. ExpoOut has the same small gap at its end
        // instead.
        return s + d * Pow2(10.0f * (t - 1.0f));
    case 16:
        return s + d * (1.0f - Pow2(-10.0f * t));
    case 17:
    {
        const float u = 2.0f * t;
        if (u < 1.0f)
            return s + (d / 2.0f) * Pow2(10.0f * (u - 1.0f));
        return s + (d / 2.0f) * (2.0f - Pow2(-10.0f * (u - 1.0f)));
    }
    case 18:
        // A t above 1 would put a negative number under the root and give a result that is not a
        // number. The driver's Tick finishes an overshooting tween before its values are applied.
        return s - d * (std::sqrt(1.0f - t * t) - 1.0f);
    case 19:
    {
        const float v = t - 1.0f;
        return s + d * std::sqrt(1.0f - v * v);
    }
    case 20:
    {
        const float u = 2.0f * t;
        if (u < 1.0f)
            return s - (d / 2.0f) * (std::sqrt(1.0f - u * u) - 1.0f);
        const float v = u - 2.0f;
        return s + (d / 2.0f) * (std::sqrt(1.0f - v * v) + 1.0f);
    }
    case 21:
        return s + d * Clamp01(t);
    case 22:
    {
        // The clamp also keeps the base of the power, 1 - c, from going negative, which with the
        // exponent 2.2 would not give a number. At c = 1 that power is 0 and the factor is exactly
        // 1.
        const float c = Clamp01(t);
        const float k = (c + std::sin(c * kTweenEasePi * (0.2f + 2.5f * c * c * c)) * std::pow(1.0f - c, 2.2f)) *
                        (1.0f + 1.2f * (1.0f - c));
        return s + d * k;
    }
    case 23:
        // BounceOut played backwards: t is mirrored and the result is taken away from the full
        // distance. The start passed in is 0 so that just the distance is mirrored.
        return s + d - BounceOut(0.0f, d, 1.0f - t);
    case 24:
        return BounceOut(s, d, t);
    case 25:
        // The two halves cover half the distance each, first mirrored and then straight. At t =
        // 0.25 the bounce is read at 0.5, giving 0.765625, so the result is 0.5 * (1 - 0.765625),
        // about 0.117 of the distance.
        if (t < 0.5f)
            return s + 0.5f * (d - BounceOut(0.0f, d, 1.0f - 2.0f * t));
        return s + 0.5f * d + 0.5f * BounceOut(0.0f, d, 2.0f * t - 1.0f);
    case 26:
        // The bracket is negative until t is about 0.63, so the value first moves away from the
        // target: at t = 0.3 it is about 0.08 of the distance behind the start. Callers must
        // accept results outside the range from start to end.
        return s + d * t * t * (2.70158f * t - 1.70158f);
    case 27:
    {
        const float v = t - 1.0f;
        return s + d * (v * v * (2.70158f * v + 1.70158f) + 1.0f);
    }
    case 28:
    {
        const float u = 2.0f * t;
        if (u < 1.0f)
            return s + (d / 2.0f) * u * u * (3.5949094f * u - 2.5949094f);
        const float v = u - 2.0f;
        return s + (d / 2.0f) * (v * v * (3.5949094f * v + 2.5949094f) + 2.0f);
    }
    case 29:
    {
        // Without this test the formula would begin about 0.0005 of the distance off the start. An
        // exact comparison is enough for the driver, as FinishTween sets progress to exactly 0 or
        // 1.
        if (t == 0.0f)
            return s;
        if (t == 1.0f)
            return s + d;
        const float v = t - 1.0f;
        return s + d * Pow2(10.0f * v) * std::sin((v - 0.075f) * (-kTweenEaseTwoPi) / 0.3f);
    }
    case 30:
        if (t == 0.0f)
            return s;
        // The decaying swing is still about 0.0005 of the distance at t = 1, so the end value is
        // returned directly.
        if (t == 1.0f)
            return s + d;
        return s + d + d * Pow2(-10.0f * t) * std::sin((t - 0.075f) * kTweenEaseTwoPi / 0.3f);
    case 31:
    {
        if (t == 0.0f)
            return s;
        const float u = 2.0f * t;
        if (u == 2.0f)
            return s + d;
        // v runs from -1 to 1 and is 0 at the middle, where the growing swing and the fading one
        // both give half the distance.
        const float v = u - 1.0f;
        if (u < 1.0f)
            return s + 0.5f * d * Pow2(10.0f * v) * std::sin((v - 0.075f) * (-kTweenEaseTwoPi) / 0.3f);
        return s + d + 0.5f * d * Pow2(-10.0f * v) * std::sin((v - 0.075f) * kTweenEaseTwoPi / 0.3f);
    }
    default:
        // Punch and anything beyond name no curve; the callers never ask for one.
        zentu::vm::ZentuExceptionRaiseNullReference();
    }
}

float Game_TweenDriver_PunchCurve_Single_Single(float amplitude_, float t_, const ZentuMethod*)
{
    // Both ends are pinned to zero so that a punched value returns exactly to where it started.
    if (t_ == 0.0f || t_ == 1.0f)
        return 0.0f;
    // A sine with a period of 0.3 under a fading power of two. With an amplitude of 10, t = 0.075
    // is the sine's first peak and gives about 5.95; at t = 0.15 it crosses zero and swings the
    // other way.
    return (Pow2(-10.0f * t_) * amplitude_) * std::sin(t_ * 6.2831855f / 0.3f);
}

float Game_TweenDriver_AngleLerp_Single_Single_Single(float start_, float end_, float t_, const ZentuMethod*)
{
    // Differences beyond 180 degrees go the other way round. From 350 to 10 at t = 0.5 the result
    // is 360, and from 10 to 350 it is 0. One turn at most is corrected and the result is not
    // wrapped back, so it can leave the range from 0 to 360.
    const float d = end_ - start_;
    if (d < -180.0f)
        return ((360.0f - start_) + end_) * t_ + start_;
    if (d > 180.0f)
        return start_ - ((360.0f - end_) + start_) * t_;
    return d * t_ + start_;
}

// ---- The spline and the paths.

namespace
{

// The Catmull-Rom point of section i at u, term by term: cubic, square, linear, 2b, then halved.
V3 CatmullRom(V3 a, V3 b, V3 c, V3 d, float u)
{
    const float u2 = u * u;
    const float u3 = u * u2;
    // The curve passes through b at u = 0 and c at u = 1, while a and d just shape its direction
    // there. For evenly spaced values 0, 1, 2, 3 the point at u = 0.5 is 1.5.
    const V3 cubic = Mul(Add(Sub(Add(Mul(a, -1.0f), Mul(b, 3.0f)), Mul(c, 3.0f)), d), u3);
    const V3 square = Mul(Sub(Add(Sub(Mul(a, 2.0f), Mul(b, 5.0f)), Mul(c, 4.0f)), d), u2);
    const V3 linear = Mul(Add(Mul(a, -1.0f), c), u);
    return Mul(Add(Add(Add(cubic, square), linear), Mul(b, 2.0f)), 0.5f);
}

// Four points make one section, so m points give m - 3 of them, all with an equal share of t. With
// 7 points there are 4 sections: t = 0.6 gives 2.4, hence section 2 at u = 0.4.
V3 CurvePoint(ManagedArray* points, float t, int32_t lastSection)
{
    const int32_t m = Length(points);
    const int32_t sections = m - 3;
    int32_t i = static_cast<int32_t>(std::floor(t * static_cast<float>(sections)));
    // At t = 1 the floor gives one section too many, and reading i + 3 would run past the array.
    // The cap keeps the last section, and u then becomes 1, its far end.
    if (lastSection < i)
        i = lastSection;
    const float u = t * static_cast<float>(sections) - static_cast<float>(i);
    return CatmullRom(At<V3>(points, i), At<V3>(points, i + 1), At<V3>(points, i + 2), At<V3>(points, i + 3), u);
}

ManagedArray* CopyPoints(ManagedArray* source)
{
    const int32_t n = Length(source);
    ManagedArray* copy = NewArray(zentu::gen::kType_VornaEngine_Vector3, n);
    for (int32_t i = 0; i < n; ++i)
        At<V3>(copy, i) = At<V3>(source, i);
    return copy;
}

} // namespace

void Game_TweenSpline_ctor_VornaEngine_Vector3Array(Game::TweenSpline* self, ManagedArray* controlPoints_,
                                                    const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    // The copy keeps later changes to the caller's array from bending the spline. The points are
    // used as given, so the extra one at each end must already be included.
    self->points = CopyPoints(controlPoints_);
}

V3 Game_TweenSpline_Interpolate_Single(Game::TweenSpline* self, float t_, const ZentuMethod*)
{
    return CurvePoint(self->points, t_, Length(self->points) - 4);
}

ManagedArray* Game_TweenDriver_BuildControlPoints_VornaEngine_Vector3Array(ManagedArray* path_, const ZentuMethod*)
{
    const int32_t n = Length(path_);
    ManagedArray* c = NewArray(zentu::gen::kType_VornaEngine_Vector3, n + 2);
    for (int32_t i = 0; i < n; ++i)
        At<V3>(c, i + 1) = At<V3>(path_, i);
    // An open path gets an end point mirrored through its first point: values starting 2, 5 gain
    // -1 in front. The far end is extended in the same way, so the path needs at least two points.
    At<V3>(c, 0) = Add(At<V3>(c, 1), Sub(At<V3>(c, 1), At<V3>(c, 2)));
    At<V3>(c, n + 1) = Add(At<V3>(c, n), Sub(At<V3>(c, n), At<V3>(c, n - 1)));
    if (SamePoint(At<V3>(c, 1), At<V3>(c, n)))
    {
        // A closed path: the curve runs on smoothly through the closing point.
        ManagedArray* closed = CopyPoints(c);
        // The added points are taken from the opposite end of the loop. For the path A, B, C, A
        // the control points become C, A, B, C, A, B, so the direction matches where the loop
        // closes.
        At<V3>(closed, 0) = At<V3>(closed, n - 1);
        At<V3>(closed, n + 1) = At<V3>(closed, 2);
        return closed;
    }
    return c;
}

V3 Game_TweenDriver_SplinePoint_VornaEngine_Vector3Array_Single(ManagedArray* controlPoints_, float t_,
                                                                const ZentuMethod*)
{
    return CurvePoint(controlPoints_, t_, Length(controlPoints_) - 3 - 1);
}

float Game_TweenDriver_MeasurePath_VornaEngine_Vector3Array(ManagedArray* path_, const ZentuMethod*)
{
    const int32_t n = Length(path_);
    ManagedArray* c = Game::TweenDriver::BuildControlPoints(path_);
    V3 previous = Game::TweenDriver::SplinePoint(c, 0.0f);
    // Adds up straight lines between samples, 20 for each path point, so 5 points give 100 lines.
    // The total is an approximation that cuts the bends slightly short.
    const int32_t samples = n * 20;
    float total = 0.0f;
    for (int32_t i = 1; i <= samples; ++i)
    {
        const V3 current = Game::TweenDriver::SplinePoint(c, static_cast<float>(i) / static_cast<float>(samples));
        total += Distance(previous, current);
        previous = current;
    }
    return total;
}

V3 Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(ManagedArray* path_, float t_, const ZentuMethod*)
{
    // The control points are rebuilt on each call; code that needs many points of one path can
    // build them once, as MeasurePath does. Equal steps of t cover unequal distances when the path
    // points are unevenly spaced.
    return Game::TweenDriver::SplinePoint(Game::TweenDriver::BuildControlPoints(path_), t_);
}

void Game_TweenDriver_PlaceOnPath_VornaEngine_GameObject_VornaEngine_Vector3Array_Single(GameObject* target_,
                                                                                         ManagedArray* path_, float t_,
                                                                                         const ZentuMethod*)
{
    Transform* transform = TransformOf(zentu::gen::NotNull(target_));
    // Sets the world position, so the path is read in world coordinates whatever the object's
    // parent is.
    transform->set_position(Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(path_, t_));
}

float Game_TweenDriver_MeasurePath_VornaEngine_TransformArray(ManagedArray* path_, const ZentuMethod*)
{
    // The transforms are turned into positions on each call, so waypoints that have moved since
    // count at their new places.
    return Call_Game_TweenDriver_MeasurePath_VornaEngine_Vector3Array(TransformPositions(path_));
}

V3 Game_TweenDriver_PathPointAt_VornaEngine_TransformArray_Single(ManagedArray* path_, float t_, const ZentuMethod*)
{
    return Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(TransformPositions(path_), t_);
}

void Game_TweenDriver_PlaceOnPath_VornaEngine_GameObject_VornaEngine_TransformArray_Single(GameObject* target_,
                                                                                           ManagedArray* path_,
                                                                                           float t_, const ZentuMethod*)
{
    Call_Game_TweenDriver_PlaceOnPath_VornaEngine_GameObject_VornaEngine_Vector3Array_Single(
        target_, TransformPositions(path_), t_);
}

void Game_TweenDriver_PlaceOnPath_VornaEngine_Transform_VornaEngine_Vector3Array_Single(Transform* target_,
                                                                                        ManagedArray* path_, float t_,
                                                                                        const ZentuMethod*)
{
    zentu::gen::NotNull(target_)->set_position(
        Call_Game_TweenDriver_PathPointAt_VornaEngine_Vector3Array_Single(path_, t_));
}

void Game_TweenDriver_PlaceOnPath_VornaEngine_Transform_VornaEngine_TransformArray_Single(Transform* target_,
                                                                                          ManagedArray* path_, float t_,
                                                                                          const ZentuMethod*)
{
    Call_Game_TweenDriver_PlaceOnPath_VornaEngine_Transform_VornaEngine_Vector3Array_Single(
        target_, TransformPositions(path_), t_);
}
