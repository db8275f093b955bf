// Target matching of a humanoid's frame displacement.
//
// Rules kept: a zero avatar or human scale divides as 0 instead of giving an infinity.
#include "Runtime/Kinetra/TargetMatching.h"

#include <algorithm>

#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{
namespace
{
using math::float4;

// The four helpers taking vectors treat x, y and z alone and write 0 to w, so a caller that needs
// the w lane has to keep it itself.
float4 Mul3(const float4& a, const float4& b) { return float4(a.x * b.x, a.y * b.y, a.z * b.z, 0.0f); }
float4 Scale3(const float4& a, float k) { return float4(a.x * k, a.y * k, a.z * k, 0.0f); }
float4 Sub3(const float4& a, const float4& b) { return float4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f); }
float4 Add3(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f); }
// Component-wise a / b; an axis of zero scale gives 0 rather than an infinity.
float4 Div3(const float4& a, const float4& b)
{
    return float4(b.x != 0.0f ? a.x / b.x : 0.0f, b.y != 0.0f ? a.y / b.y : 0.0f, b.z != 0.0f ? a.z / b.z : 0.0f, 0.0f);
}
} // namespace

// The caller passes the target index less kTargetLeftFoot, so target 4, the left hand, arrives
// here as goal 2.
math::float4 GoalFrameRotation(uint32_t goal)
{
    // The hands' 0.707107 is the stored single-precision constant, not 1 / sqrt(2).
    switch (goal)
    {
    case 0:
    case 1:
        // Unit length, as four squares of 0.25 add up to 1; with w = 0.5 it turns by 120 degrees.
        return float4(0.5f, -0.5f, 0.5f, 0.5f);
    case 2:
        return float4(0.707107f, 0.0f, 0.707107f, 0.0f);
    case 3:
        return float4(0.0f, 0.707107f, 0.0f, 0.707107f);
    default:
        return math::QuaternionIdentity();
    }
}

void EvaluateTargetMatching(TargetMatch& match, const TargetMatchFrame& frame, const math::xform& avatarX,
                            const human::HumanPose* pose, MotionOutput& motion)
{
    // Interrupted by a transition on layer 0 or by another current state.
    if (match.m_StartTime >= 0.0f &&
        (frame.m_InTransition || (frame.m_StateNameID != match.m_StateID && frame.m_StatePathID != match.m_StateID)))
        match.m_Finish = true;
    // The flag is read and cleared before the early returns, so a finish request is used up even
    // by a call that changes no displacement.
    const bool finish = match.m_Finish;
    match.m_Finish = false;
    if (!frame.m_HasControllerMemory || match.m_StartTime < 0.0f)
        return;
    // Without a layer the state counts as one second long and standing at time 0.
    const float t = frame.m_HasLayer ? frame.m_StateTime : 0.0f;
    const float d = frame.m_HasLayer ? frame.m_StateDuration : 1.0f;
    if (t < match.m_StartTime)
        return;
    // Clamped at 0, so a state already past the target time gets the full weight below.
    const float remaining = std::max(frame.m_TargetNormalizedTime - t, 0.0f);
    // The step's share of the time left: a 0.02 s step in a 1 s state with 0.1 left gives 0.2, and
    // the next step, with 0.08 left, gives 0.25.
    float w = remaining == 0.0f ? 1.0f : frame.m_DeltaTime / d / remaining;
    // Written as a negated test so that the NaN of 0 / 0 (no step, zero duration) becomes 0 as
    // well as a negative weight.
    if (!(w >= 0.0f))
        w = 0.0f;
    if (finish)
        w = 1.0f;
    w = std::min(w, 1.0f);

    // This range test keeps index - kTargetLeftFoot within 0-3 for the goal array.
    const int32_t index = frame.m_TargetIndex;
    const bool goal = index >= kTargetLeftFoot && index <= kTargetRightHand;
    math::xform r = motion.m_TargetX;
    if (finish)
    {
        if (index == kTargetRoot)
            r = math::xform();
        else if (index == kTargetBody && pose != nullptr)
            r = pose->m_RootX;
        else if (goal && pose != nullptr)
        {
            r = pose->m_GoalArray[index - kTargetLeftFoot].m_X;
            r.q = math::QuaternionMultiply(r.q, GoalFrameRotation(uint32_t(index - kTargetLeftFoot)));
        }
    }
    else if (goal)
        r.q = math::NormalizeQuaternion(
            math::QuaternionMultiply(motion.m_TargetX.q, GoalFrameRotation(uint32_t(index - kTargetLeftFoot))));

    const float k = frame.m_HumanScale;
    math::xform& dx = motion.m_DX;
    // The avatar as this frame's displacement would leave it.
    const float4 pt = Add3(avatarX.t, skeleton::Rotate(avatarX.q, Scale3(Mul3(avatarX.s, dx.t), k)));
    // Order matters: the target is taken into this frame by undoing translation, rotation and
    // scale in turn.
    const float4 pq = math::NormalizeQuaternion(math::QuaternionMultiply(avatarX.q, dx.q));
    const float4 ps = Mul3(avatarX.s, dx.s);
    // The target in that frame.
    const float4 inverse = math::QuaternionConjugate(pq);
    const float4 p = Div3(skeleton::Rotate(inverse, Sub3(match.m_Position, pt)), ps);
    const float4 q = math::NormalizeQuaternion(math::QuaternionMultiply(inverse, match.m_Rotation));
    // Position and rotation corrections, weighted.
    const float4 e = Scale3(Mul3(Scale3(Sub3(p, r.t), k != 0.0f ? 1.0f / k : 0.0f), match.m_PositionWeights), w);
    // The rotation that takes r.q onto q; q and -q turn alike, so the sign with w >= 0 is chosen
    // to blend along the shorter arc.
    float4 delta = math::NormalizeQuaternion(math::QuaternionMultiply(q, math::QuaternionConjugate(r.q)));
    if (delta.w < 0.0f)
        delta = float4(-delta.x, -delta.y, -delta.z, -delta.w);
    const float rw = match.m_RotationWeight * w;
    // Blends from the identity to delta: rw = 0 gives (0, 0, 0, 1) and rw = 1 gives delta. A 90
    // degree delta at rw = 0.5 becomes 45 degrees once normalized.
    const float4 c = math::NormalizeQuaternion(
        float4(delta.x * rw, delta.y * rw, delta.z * rw, 1.0f + (delta.w - 1.0f) * rw));
    // Add3 clears w, so the displacement's own w is put back afterwards.
    const float tw = dx.t.w;
    // The correction is expressed in the displaced frame, so it is turned by dx.q before dx.q
    // takes its own correction.
    dx.t = Add3(dx.t, skeleton::Rotate(dx.q, Mul3(dx.s, e)));
    dx.t.w = tw;
    dx.q = math::NormalizeQuaternion(math::QuaternionMultiply(dx.q, c));
    if (w >= 1.0f)
    {
        // The negative start time makes later calls return early, so the correction isn't applied
        // again.
        match.m_StartTime = -1.0f;
        match.m_StateID = 0xFFFFFFFFu;
    }
}

} // namespace kinetra
