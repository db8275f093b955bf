// Mathf: float math in managed code. Floor and the integer conversions stay in single precision; the
// trigonometry, Pow, Log and rounding go through double precision. Conversions to int32 saturate.
#include <limits>

#include "ValueSupport.h"

using namespace engine;
using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

// Round half to even, in double precision.
double RoundHalfEven(float f)
{
    // Widening first keeps the later addition of 0.5 from rounding. In single precision 0.49999997
    // + 0.5 becomes 1 and would round up; in double it stays below 1 and floors to 0.
    double d = static_cast<double>(f);
    double integral;
    // Both parts carry the sign of the input, so -2.5 splits into -2 and -0.5. That is why the
    // negative branch compares with -0.5.
    double fraction = std::modf(d, &integral);
    // NaN fails this test and takes the lower branch, where ceil passes it on as NaN.
    if (f >= 0.0f)
    {
        // Exact ties go to the even neighbor: 2.5 stays at 2, 3.5 goes to 4. The cast to int64_t
        // fits because a float that still has a fraction of one half is well below that range.
        if (fraction == 0.5)
            return (static_cast<int64_t>(integral) & 1) ? integral + 1.0 : integral;
        return std::floor(d + 0.5);
    }
    // Ties below zero mirror the positive case: -2.5 gives -2 and -3.5 gives -4.
    if (fraction == -0.5)
        return (static_cast<int64_t>(integral) & 1) ? integral - 1.0 : integral;
    return std::ceil(d - 0.5);
}

// NaN fails both comparisons and is returned as it is.
float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }
// floor, unlike truncation, brings negative input into the range too: with length 360, 370 becomes
// 10 and -30 becomes -30 + 360 = 330. A length of 0 gives NaN.
float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
// Shortest signed turn, above -180 and up to 180. From 350 to 10 the difference -340 wraps to 20;
// from 10 to 350 it wraps to 340 and becomes -20. An exact half turn stays +180.
float DeltaAngle(float current, float target)
{
    float d = Repeat(target - current, 360.0f);
    return d > 180.0f ? d + -360.0f : d;
}

// One step of a critically damped spring. The caller owns the velocity and must pass the same
// variable on each step, as it carries the motion forward. From 0 toward 10 at rest, with
// smoothTime 1 and deltaTime 0.5, omega is 2, decay about 0.368 and temp -10, so the output is
// about 2.63 and the new velocity about 7.37.
float SmoothDamp(float current, float target, float* velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    // The lower bound keeps the division for omega finite when the caller passes 0 or a negative
    // time.
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    // Limits speed by limiting the gap the spring sees. With maxSpeed 10 and smoothTime 0.5 the
    // gap is at most 5, so moving from 0 to 100 is treated as moving to 5 in this step. An
    // infinite maxSpeed leaves the gap untouched.
    change = change < -maxChange ? -maxChange : (change < maxChange ? change : maxChange);
    float adjustedTarget = current - change;
    // Built from the incoming velocity and used for both the output and the new velocity, so it
    // must be computed before *velocity is overwritten.
    float temp = (*velocity + omega * change) * deltaTime;
    float output = adjustedTarget + decay * (change + temp);
    // Compares against the real target, not the limited one. When rising, an output above the
    // target is an overshoot; when falling, one at or below it. In those cases the output is
    // pinned to the target.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        *velocity = (output - target) / deltaTime;
    }
    else
    {
        *velocity = decay * (*velocity - omega * temp);
    }
    return output;
}

// 0 for an empty array; else the first element, replaced from left to right by every element that
// beats the current result. A null array raises NullReferenceException.
template <typename Beats>
float Extreme(ManagedArray* values, Beats beats)
{
    // The null check wraps the argument, so it runs before the length is read.
    uint32_t count = zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(values));
    if (count == 0)
        return 0.0f;
    // Taken after the empty check because element 0 must exist. The rest are then read as
    // consecutive floats.
    const auto* elements = static_cast<const float*>(zentu::vm::ZentuArrayGetElementAddress(values, sizeof(float), 0));
    float result = elements[0];
    // Starts at 1 since element 0 is already the result. With the < and > tests passed in below, a
    // NaN further on is skipped, while a NaN in first place stays.
    for (uint32_t i = 1; i < count; ++i)
        if (beats(elements[i], result))
            result = elements[i];
    return result;
}

} // namespace

// Takes radians, like the other trigonometric methods here; the double result is narrowed once at
// the end.
float VornaEngine_Mathf_Sin_Single(float f_, const ZentuMethod*)
{
    return static_cast<float>(std::sin(static_cast<double>(f_)));
}
float VornaEngine_Mathf_Cos_Single(float f_, const ZentuMethod*)
{
    return static_cast<float>(std::cos(static_cast<double>(f_)));
}
// Input outside -1 to 1 gives NaN, for Acos as well. A dot product that rounding pushed slightly
// past 1 should be clamped by the caller.
float VornaEngine_Mathf_Asin_Single(float f_, const ZentuMethod*)
{
    return static_cast<float>(std::asin(static_cast<double>(f_)));
}
float VornaEngine_Mathf_Acos_Single(float f_, const ZentuMethod*)
{
    return static_cast<float>(std::acos(static_cast<double>(f_)));
}
// y comes first. Having both signs lets the result cover the full circle, from -pi to pi, and x
// may be 0.
float VornaEngine_Mathf_Atan2_Single_Single(float y_, float x_, const ZentuMethod*)
{
    return static_cast<float>(std::atan2(static_cast<double>(y_), static_cast<double>(x_)));
}
float VornaEngine_Mathf_Sqrt_Single(float f_, const ZentuMethod*) { return std::sqrt(f_); }
float VornaEngine_Mathf_Abs_Single(float f_, const ZentuMethod*) { return std::fabs(f_); }
int32_t VornaEngine_Mathf_Abs_Int32(int32_t value_, const ZentuMethod*)
{
    // The most negative value wraps to itself.
    return value_ < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(value_)) : value_;
}
// When the comparison fails the second argument wins, so with NaN the order matters: Min(NaN, 1)
// is 1 and Min(1, NaN) is NaN. Max behaves the same way.
float VornaEngine_Mathf_Min_Single_Single(float a_, float b_, const ZentuMethod*) { return a_ < b_ ? a_ : b_; }
float VornaEngine_Mathf_Min_SingleArray(ManagedArray* values_, const ZentuMethod*)
{
    return Extreme(values_, [](float candidate, float result) { return candidate < result; });
}
int32_t VornaEngine_Mathf_Min_Int32_Int32(int32_t a_, int32_t b_, const ZentuMethod*) { return a_ < b_ ? a_ : b_; }
float VornaEngine_Mathf_Max_Single_Single(float a_, float b_, const ZentuMethod*) { return a_ > b_ ? a_ : b_; }
float VornaEngine_Mathf_Max_SingleArray(ManagedArray* values_, const ZentuMethod*)
{
    return Extreme(values_, [](float candidate, float result) { return candidate > result; });
}
int32_t VornaEngine_Mathf_Max_Int32_Int32(int32_t a_, int32_t b_, const ZentuMethod*) { return a_ > b_ ? a_ : b_; }
float VornaEngine_Mathf_Pow_Single_Single(float f_, float p_, const ZentuMethod*)
{
    return static_cast<float>(std::pow(static_cast<double>(f_), static_cast<double>(p_)));
}
// Logarithm of f_ to base p_ as a quotient of natural logarithms: 8 to base 2 gives 3, within
// rounding.
float VornaEngine_Mathf_Log_Single_Single(float f_, float p_, const ZentuMethod*)
{
    double quotient = std::log(static_cast<double>(f_)) / std::log(static_cast<double>(p_));
    // Turns a negative zero into a plain 0: for 1 to base 0.5 the quotient is 0 divided by a
    // negative number, which is -0.
    return quotient == 0.0 ? 0.0f : static_cast<float>(quotient);
}
float VornaEngine_Mathf_Log_Single(float f_, const ZentuMethod*)
{
    return static_cast<float>(std::log(static_cast<double>(f_)));
}
float VornaEngine_Mathf_Floor_Single(float f_, const ZentuMethod*) { return std::floor(f_); }
float VornaEngine_Mathf_Round_Single(float f_, const ZentuMethod*) { return static_cast<float>(RoundHalfEven(f_)); }
// Rounds toward positive infinity before converting, so 1.2 gives 2 and -1.5 gives -1; FloorToInt
// turns -1.5 into -2.
int32_t VornaEngine_Mathf_CeilToInt_Single(float f_, const ZentuMethod*) { return SaturateToInt(std::ceil(f_)); }
int32_t VornaEngine_Mathf_FloorToInt_Single(float f_, const ZentuMethod*) { return SaturateToInt(std::floor(f_)); }
// Shares the tie rule of Round, so 0.5 gives 0 and 1.5 gives 2.
int32_t VornaEngine_Mathf_RoundToInt_Single(float f_, const ZentuMethod*) { return SaturateToInt(RoundHalfEven(f_)); }
// Two-valued: zero counts as positive and returns 1, so this cannot be used to detect zero.
float VornaEngine_Mathf_Sign_Single(float f_, const ZentuMethod*) { return f_ >= 0.0f ? 1.0f : -1.0f; }
// The lower bound is tested first and the bounds are not ordered: with min 10 and max 0, a value
// of 5 returns 10 and 20 returns 0. NaN passes through.
float VornaEngine_Mathf_Clamp_Single_Single_Single(float value_, float min_, float max_, const ZentuMethod*)
{
    return value_ < min_ ? min_ : (value_ > max_ ? max_ : value_);
}
int32_t VornaEngine_Mathf_Clamp_Int32_Int32_Int32(int32_t value_, int32_t min_, int32_t max_, const ZentuMethod*)
{
    return value_ < min_ ? min_ : (value_ > max_ ? max_ : value_);
}
float VornaEngine_Mathf_Clamp01_Single(float value_, const ZentuMethod*) { return Clamp01(value_); }
float VornaEngine_Mathf_Lerp_Single_Single_Single(float from_, float to_, float t_, const ZentuMethod*)
{
    return (to_ - from_) * Clamp01(t_) + from_;
}
// The tolerance scales with the larger magnitude: near 1000 it is about 0.001, so 1000 and
// 1000.0005 match. The tiny floor is needed because the test is strict: two zeros have a tolerance
// of 0, and 0 < 0 would be false. Against 0 the floor alone decides, so 1e-10 and 0 do not match.
bool VornaEngine_Mathf_Approximately_Single_Single(float a_, float b_, const ZentuMethod*)
{
    float largest = std::fabs(a_) > std::fabs(b_) ? std::fabs(a_) : std::fabs(b_);
    float tolerance = 1e-06f * largest;
    return std::fabs(b_ - a_) < (tolerance > 9.403955e-38f ? tolerance : 9.403955e-38f);
}
float VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single(float current_, float target_,
                                                                  float* currentVelocity_, float smoothTime_,
                                                                  const ZentuMethod*)
{
    float deltaTime = VornaEngine::Time::deltaTime();
    // Infinity switches off the speed limit, because the gap then passes the clamp in SmoothDamp
    // unchanged.
    return SmoothDamp(current_, target_, currentVelocity_, smoothTime_, std::numeric_limits<float>::infinity(),
                      deltaTime);
}
float VornaEngine_Mathf_SmoothDamp_Single_Single_SingleRef_Single_Single_Single(float current_, float target_,
                                                                                float* currentVelocity_,
                                                                                float smoothTime_, float maxSpeed_,
                                                                                float deltaTime_, const ZentuMethod*)
{
    return SmoothDamp(current_, target_, currentVelocity_, smoothTime_, maxSpeed_, deltaTime_);
}
// Replaces the target by the equivalent angle nearest to the current one, so the motion takes the
// short way round. From 350 to 10 it damps toward 370; the result is not wrapped back into 0 to
// 360.
float VornaEngine_Mathf_SmoothDampAngle_Single_Single_SingleRef_Single(float current_, float target_,
                                                                       float* currentVelocity_, float smoothTime_,
                                                                       const ZentuMethod*)
{
    float deltaTime = VornaEngine::Time::deltaTime();
    return SmoothDamp(current_, current_ + DeltaAngle(current_, target_), currentVelocity_, smoothTime_,
                      std::numeric_limits<float>::infinity(), deltaTime);
}
float VornaEngine_Mathf_SmoothDampAngle_Single_Single_SingleRef_Single_Single_Single(float current_, float target_,
                                                                                     float* currentVelocity_,
                                                                                     float smoothTime_, float maxSpeed_,
                                                                                     float deltaTime_,
                                                                                     const ZentuMethod*)
{
    return SmoothDamp(current_, current_ + DeltaAngle(current_, target_), currentVelocity_, smoothTime_, maxSpeed_,
                      deltaTime_);
}
float VornaEngine_Mathf_Repeat_Single_Single(float t_, float length_, const ZentuMethod*)
{
    return Repeat(t_, length_);
}
// Gives the position of a value between the ends as 0 through 1, and accepts ends in either order.
// From 10 to 20, 15 gives 0.5; from 20 to 10, 12.5 gives 1 - 2.5 / 10 = 0.75.
float VornaEngine_Mathf_InverseLerp_Single_Single_Single(float from_, float to_, float value_, const ZentuMethod*)
{
    if (from_ < to_)
    {
        if (value_ < from_)
            return 0.0f;
        if (value_ > to_)
            return 1.0f;
        return (value_ - from_) / (to_ - from_);
    }
    if (from_ > to_)
    {
        if (value_ < to_)
            return 1.0f;
        if (value_ > from_)
            return 0.0f;
        return 1.0f - (value_ - to_) / (from_ - to_);
    }
    // Equal ends land here and return 0, which avoids dividing by zero.
    return 0.0f;
}
float VornaEngine_Mathf_DeltaAngle_Single_Single(float current_, float target_, const ZentuMethod*)
{
    return DeltaAngle(current_, target_);
}
