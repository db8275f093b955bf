// Game.QuaternionSpline: quaternion logarithm, exponential, slerp and squad in single precision, and the
// sine-ramped easing curve. The small thresholds are compared in double, as the float is widened.
#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using spritemesh::Multiply;
using spritemesh::Quat;
using zentu::vm::ZentuMethod;

namespace
{

constexpr float kPi = 3.1415927f;
constexpr float kTwoOverPi = 0.63661975f;
// How near to equal or opposite two quaternions may be before Slerp leaves the sine weights.
constexpr double kSlerpEpsilon = 0.00001;
constexpr double kSineEpsilon = 0.0001;

float Sin(float f) { return VornaEngine::Mathf::Sin(f); }
float Cos(float f) { return VornaEngine::Mathf::Cos(f); }
float Acos(float f) { return VornaEngine::Mathf::Acos(f); }
float Sqrt(float f) { return VornaEngine::Mathf::Sqrt(f); }
// Strictly above, and false for a value that is not a number.
bool Above(float value, double threshold) { return static_cast<double>(value) > threshold; }

// s0 q1 + s1 q2, component by component.
Quat Blend(float s0, Quat q1, float s1, Quat q2)
{
    return Quat{s0 * q1.x + s1 * q2.x, s0 * q1.y + s1 * q2.y, s0 * q1.z + s1 * q2.z, s0 * q1.w + s1 * q2.w};
}
// (x, y, z) times k, with that w.
Quat AxisTimes(Quat q, float k, float w) { return Quat{q.x * k, q.y * k, q.z * k, w}; }

} // namespace

void Game_QuaternionSpline_ctor(Game::QuaternionSpline* self, const ZentuMethod*) { Call_System_Object_ctor(self); }

float Game_QuaternionSpline_Magnitude_VornaEngine_Quaternion(Quat q_, const ZentuMethod*)
{
    return Sqrt(q_.x * q_.x + q_.y * q_.y + q_.z * q_.z + q_.w * q_.w);
}

// This is the inverse only for a unit quaternion, which is how SquadTangent uses it.
Quat Game_QuaternionSpline_Conjugate_VornaEngine_Quaternion(Quat q_, const ZentuMethod*)
{
    return Quat{-q_.x, -q_.y, -q_.z, q_.w};
}

// For a unit quaternion with half-angle theta, gives the axis times theta and w 0: (1, 0, 0, 0)
// has theta pi/2 and sine 1, so x becomes 1.5708.
Quat Game_QuaternionSpline_Log_VornaEngine_Quaternion(Quat q_, const ZentuMethod*)
{
    // Rounding can push w past 1, where Acos has no answer.
    if (Call_VornaEngine_Mathf_Abs_Single(q_.w) < 1.0f)
    {
        const float theta = Acos(q_.w);
        const float s = Sin(theta);
        if (Above(Call_VornaEngine_Mathf_Abs_Single(s), kSineEpsilon))
            return AxisTimes(q_, theta / s, 0.0f);
    }
    // Near theta 0 the ratio theta / s tends to 1, so x, y and z are kept and the division by a
    // tiny sine is avoided.
    return AxisTimes(q_, 1.0f, 0.0f);
}

// Undoes Log; the w of the input is not read. A zero vector gives factor 1 and cosine 1, the
// identity.
Quat Game_QuaternionSpline_Exp_VornaEngine_Quaternion(Quat q_, const ZentuMethod*)
{
    const float theta = Sqrt(q_.x * q_.x + q_.y * q_.y + q_.z * q_.z);
    const float s = Sin(theta);
    return AxisTimes(q_, Above(Call_VornaEngine_Mathf_Abs_Single(s), kSineEpsilon) ? s / theta : 1.0f, Cos(theta));
}

// A negative dot product is not flipped, so the blend follows the arc between the quaternions as
// given, even when it is the longer way round.
Quat Game_QuaternionSpline_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(Quat q1_, Quat q2_, float t_,
                                                                                      const ZentuMethod*)
{
    const float c = VornaEngine::Quaternion::Dot(q1_, q2_);
    if (Above(1.0f + c, kSlerpEpsilon))
    {
        float s0 = 1.0f - t_;
        float s1 = t_;
        // Nearly equal inputs keep the linear weights, since sinOmega would be close to zero.
        if (Above(1.0f - c, kSlerpEpsilon))
        {
            const float omega = Acos(c);
            const float sinOmega = Sin(omega);
            s0 = Sin((1.0f - t_) * omega) / sinOmega;
            s1 = Sin(t_ * omega) / sinOmega;
        }
        return Blend(s0, q1_, s1, q2_);
    }
    // Opposite quaternions: turn toward one perpendicular to q1 instead.
    const Quat perpendicular{-q1_.y, q1_.x, -q1_.w, q1_.z};
    // Weights of a quarter turn: 1 and 0 at t 0, 0.7071 each at t 0.5.
    const float s0 = Sin((1.0f - t_) * kPi / 2.0f);
    const float s1 = Sin(t_ * kPi / 2.0f);
    return Blend(s0, q1_, s1, perpendicular);
}

Quat Game_QuaternionSpline_Squad_Single_VornaEngine_Quaternion_VornaEngine_Quaternion_VornaEngine_Quaternion_VornaEngine_Quaternion(
    float t_, Quat q1_, Quat q2_, Quat a_, Quat b_, const ZentuMethod*)
{
    const Quat outer = Game::QuaternionSpline::Slerp(q1_, q2_, t_);
    const Quat inner = Game::QuaternionSpline::Slerp(a_, b_, t_);
    // The weight is 0 at both ends and peaks at 0.5 in the middle, so a and b bend the path
    // without moving its ends.
    return Game::QuaternionSpline::Slerp(outer, inner, 2.0f * t_ * (1.0f - t_));
}

// The control point for Squad at current. Neighbours evenly placed on both sides have logarithms
// that cancel, which leaves current itself.
Quat Game_QuaternionSpline_SquadTangent_VornaEngine_Quaternion_VornaEngine_Quaternion_VornaEngine_Quaternion(
    Quat previous_, Quat current_, Quat next_, const ZentuMethod*)
{
    const Quat inverse = Game::QuaternionSpline::Conjugate(current_);
    const Quat l1 = Game::QuaternionSpline::Log(Multiply(inverse, previous_));
    const Quat l2 = Game::QuaternionSpline::Log(Multiply(inverse, next_));
    const Quat v{-(l1.x + l2.x) / 4.0f, -(l1.y + l2.y) / 4.0f, -(l1.z + l2.z) / 4.0f, -0.0f};
    return Multiply(current_, Game::QuaternionSpline::Exp(v));
}

// Speeds up along a sine until k1, runs evenly until k2, then slows down. With k1 0.25 and k2
// 0.75, t 0.5 gives 0.409 / 0.818 = 0.5.
float Game_QuaternionSpline_SineRampEase_Single_Single_Single(float t_, float k1_, float k2_, const ZentuMethod*)
{
    const float d = 2.0f * k1_ / kPi;
    // The value of f at t 1; dividing by it makes the curve end at 1.
    const float total = 2.0f * (1.0f - k2_) / kPi + (d + k2_ - k1_);
    float f;
    if (t_ < k1_)
        f = k1_ * kTwoOverPi * (Sin((t_ / k1_) * kPi / 2.0f - kPi / 2.0f) + 1.0f);
    else if (t_ < k2_)
        f = d + t_ - k1_;
    else
        f = (d + k2_ - k1_) + (1.0f - k2_) * kTwoOverPi * Sin(((t_ - k2_) / (1.0f - k2_)) * kPi / 2.0f);
    return f / total;
}
