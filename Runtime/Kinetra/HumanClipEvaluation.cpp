// Human clip evaluation.
//
// Rules kept: a target time whole loops ahead carries the target at most 64 loops; a clip's start pose reads 0 for a
// curve past the clip's value deltas.
#include "Runtime/Kinetra/HumanClipEvaluation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/GenericClipMotion.h"
#include "Runtime/Kinetra/HumanPose.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/MuscleClip.h"
#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{

using math::float4;
using math::xform;
using skeleton::Compose;
using skeleton::Relative;

namespace
{
// Keeps the translation and the heading and drops any tilt, so a body transform can serve as a
// motion transform.
xform Flat(xform x)
{
    x.q = Yaw(x.q);
    return x;
}

xform Inverse(const xform& x) { return Relative(x, xform()); }

// Left and right exchanged: x negated, the rotation's y and z negated.
xform MirrorX(xform x)
{
    x.t.x = -x.t.x;
    x.q.y = -x.q.y;
    x.q.z = -x.q.z;
    return x;
}

// The lowest of the body's height and its two feet's (given relative to the body).
float LowestHeight(const xform& body, const xform& left, const xform& right)
{
    // The feet are given relative to the body, so they are composed with it before their heights
    // can be compared with the body's own.
    return std::min({body.t.y, Compose(body, left).t.y, Compose(body, right).t.y});
}
} // namespace

// The order matters. The four motion transforms p, c, s and e (previous, current, start, stop) are
// settled first, because the pose, the previous feet, the target and the displacement are all
// expressed through them. Mirroring comes last and works on the finished results, so everything
// before it is in the clip's own left and right.
void EvaluateHumanClip(const animation::ClipMuscleConstant& clip, const ClipInput& input, const float* values,
                       MotionOutput& motion, human::HumanPose& pose, ClipMemory& memory)
{
    float previousN = 0.0f, currentN = 0.0f, currentCycles = 0.0f;
    const float previousTime = ClipTimeOfInput(clip, input, input.m_PreviousNormalizedTime, &previousN);
    const float currentTime = ClipTimeOfInput(clip, input, input.m_NormalizedTime, &currentN, &currentCycles);
    // A mirrored leaf samples the other side's target and mirrors everything at the end.
    const bool mirror = clip.m_Mirror != input.m_Mirror;
    int32_t targetIndex = std::clamp(input.m_TargetIndex, 0, 5);
    // Indices 2 to 5 stand for goals 0 to 3, and flipping the low bit swaps the sides within a
    // pair: 2 becomes 3, and 5 becomes ((5 - 2) ^ 1) + 2 = 4. Indices 0 and 1 have no side and
    // stay.
    if (mirror && targetIndex >= 2)
        targetIndex = ((targetIndex - 2) ^ 1) + 2;

    HumanPoseFromClipValues(clip, values, pose);
    // The body and goals are copied as sampled, because pose.m_RootX and the goal transforms are
    // overwritten below with motion-relative values while these originals are still needed.
    const xform r = pose.m_RootX;
    xform goals[human::kLastGoal];
    for (int g = 0; g < human::kLastGoal; ++g)
        goals[g] = pose.m_GoalArray[g].m_X;
    // The previous feet are read here before the same motion fields are overwritten with their
    // motion-relative form.
    const xform rp = motion.m_PrevRootX, lp = motion.m_PrevLeftFootX, fp = motion.m_PrevRightFootX;
    // The stop body: the start body carried back by the pose delta.
    const xform stopBody = Compose(clip.m_StartX, Inverse(clip.m_DeltaPose.m_RootX));
    auto deltaGoal = [&](int g) { return clip.m_DeltaPose.m_GoalArray[g].m_X; };

    const bool motionCurves = HasMotionCurves(clip);
    xform p, c, s, e;
    MotionSettings settings{};
    if (motionCurves)
    {
        // Motion curves are taken as they stand: no settings are applied to them, and their
        // displacement is not constrained at the end.
        p = EvaluateMotionX(clip, memory, previousTime);
        c = EvaluateMotionX(clip, memory, currentTime);
        s = clip.m_MotionStartX;
        e = clip.m_MotionStopX;
    }
    else
    {
        p = Flat(rp);
        c = Flat(r);
        s = Flat(clip.m_StartX);
        e = Flat(stopBody);
        // The heights are replaced before the settings are made, because the shift is worked out
        // from the start's height. All four transforms need the same measure, or a change of
        // measure would show up as vertical motion.
        if (clip.m_HeightFromFeet)
        {
            p.t.y = LowestHeight(rp, lp, fp);
            c.t.y = LowestHeight(r, goals[0], goals[1]);
            s.t.y = LowestHeight(clip.m_StartX, clip.m_LeftFootStartX, clip.m_RightFootStartX);
            e.t.y = LowestHeight(stopBody, Compose(clip.m_LeftFootStartX, Inverse(deltaGoal(0))),
                                 Compose(clip.m_RightFootStartX, Inverse(deltaGoal(1))));
        }
        settings = MakeMotionSettings(clip, s);
        p = ApplyMotionSettings(clip, settings, p);
        c = ApplyMotionSettings(clip, settings, c);
        e = ApplyMotionSettings(clip, settings, e);
        // s is replaced last, since MakeMotionSettings has to see the start without the settings.
        s = settings.start;
    }

    // The loop correction spreads the start-to-stop mismatch over the loop.
    const bool loopCorrection = clip.m_LoopTime && clip.m_LoopBlend;
    // This is what takes the body at the stop, seen from the stop motion, to the body at the
    // start, seen from the start motion. Weighted by the loop position it is nothing at 0 and
    // complete at 1, so the end of the loop meets its beginning.
    const xform loopDelta = Relative(Relative(e, stopBody), Relative(s, clip.m_StartX));
    auto k = [&](float n) { return loopCorrection ? math::xformWeight(loopDelta, float4(n)) : xform(); };
    auto goalCorrection = [&](int g, float n)
    { return loopCorrection ? math::xformWeight(deltaGoal(g), float4(n)) : xform(); };

    if (loopCorrection)
    {
        // The correction grows with the loop position: a delta of 0.2 adds 0.05 at a quarter of
        // the loop and the full 0.2 at its end.
        for (int j = 0; j < human::kHumanDoFCount; ++j)
            pose.m_DoFArray[j] += currentN * clip.m_DeltaPose.m_DoFArray[j];
        for (int j = 0; j < human::kHandDoFCount; ++j)
        {
            pose.m_LeftHandPose.m_DoFArray[j] += currentN * clip.m_DeltaPose.m_LeftHandPose.m_DoFArray[j];
            pose.m_RightHandPose.m_DoFArray[j] += currentN * clip.m_DeltaPose.m_RightHandPose.m_DoFArray[j];
        }
    }

    // The body moves into the current motion's frame and then takes the correction. It must be
    // written before the goals, which are composed onto the corrected body.
    pose.m_RootX = Compose(Relative(c, r), k(currentN));
    for (int g = 0; g < human::kLastGoal; ++g)
        pose.m_GoalArray[g].m_X = Compose(pose.m_RootX, Compose(goals[g], goalCorrection(g, currentN)));

    // The previous feet are built like the current goals, but with the previous motion transform
    // and the previous loop position, so that they match the pose of the frame they come from.
    const xform previousBody = Compose(rp, k(previousN));
    motion.m_PrevLeftFootX = Relative(p, Compose(previousBody, Compose(lp, goalCorrection(0, previousN))));
    motion.m_PrevRightFootX = Relative(p, Compose(previousBody, Compose(fp, goalCorrection(1, previousN))));

    // The target.
    const bool atStop = input.m_TargetNormalizedTime == 1.0f;
    float targetN = 1.0f, targetCycles = 0.0f;
    const float targetTime =
        atStop ? clip.m_StopTime : ClipTimeOfInput(clip, input, input.m_TargetNormalizedTime, &targetN, &targetCycles);
    const xform body = atStop ? stopBody : EvaluateRootX(clip, memory, targetTime);
    xform motionTarget;
    if (motionCurves)
        motionTarget = atStop ? clip.m_MotionStopX : EvaluateMotionX(clip, memory, targetTime);
    else
    {
        motionTarget = Flat(body);
        if (clip.m_HeightFromFeet)
            motionTarget.t.y = LowestHeight(body, EvaluateGoalX(clip, memory, 0, targetTime),
                                            EvaluateGoalX(clip, memory, 1, targetTime));
        motionTarget = ApplyMotionSettings(clip, settings, motionTarget);
    }
    xform target = motionTarget;
    if (targetIndex == 1)
        target = Compose(body, k(targetN));
    else if (targetIndex >= 2)
    {
        const int g = targetIndex - 2;
        // The goal is relative to the body, so both get their own correction at the target's loop
        // position, as the pose did at the current one.
        target = Compose(Compose(body, k(targetN)),
                         Compose(EvaluateGoalX(clip, memory, uint32_t(g), targetTime), goalCorrection(g, targetN)));
    }
    if (loopCorrection && !atStop)
    {
        // At most 64 loops are carried (only damaged times ask for more).
        const float ahead = targetCycles - currentCycles;
        // The limit is tested before the conversion to int: 3 cycles ahead give 3 loops, 100 give
        // 64, and a target level with or behind the current time gives 0.
        const int loops = ahead > 64.0f ? 64 : ahead > 0.0f ? int(ahead) : 0;
        if (loops > 0)
        {
            // Whole start-to-stop motions are composed one after another, so a clip that turns
            // also bends the path of the later loops. The target then keeps its place relative to
            // the motion, which has moved on to the carried transform.
            const xform oneLoop = Relative(s, e);
            xform carry = motionTarget;
            for (int i = 0; i < loops; ++i)
                carry = Compose(carry, oneLoop);
            target = Compose(Compose(carry, Inverse(motionTarget)), target);
        }
    }
    motion.m_TargetX = Relative(c, target);

    xform d = MotionDisplacement(clip.m_LoopTime, previousN, currentN,
                                 input.m_NormalizedTime != input.m_PreviousNormalizedTime, p, c, s, e);
    // Without motion curves the displacement comes from the body, so the loop-blend flags and the
    // heading-only rule have to be enforced on it.
    if (!motionCurves)
        d = ConstrainDisplacement(clip, d);
    motion.m_DX = d;
    motion.m_MotionX = c;
    if (!mirror)
        return;
    human::MirrorHumanPose(pose);
    motion.m_DX = MirrorX(motion.m_DX);
    const float4 halfY(0.0f, 1.0f, 0.0f, 0.0f), halfZ(0.0f, 0.0f, 1.0f, 0.0f);
    // The feet trade places before each is reflected. The half turn is multiplied on the right, so
    // it is about the foot's own y axis.
    std::swap(motion.m_PrevLeftFootX, motion.m_PrevRightFootX);
    for (xform* foot : {&motion.m_PrevLeftFootX, &motion.m_PrevRightFootX})
    {
        *foot = MirrorX(*foot);
        foot->q = math::NormalizeQuaternion(math::QuaternionMultiply(foot->q, halfY));
    }
    motion.m_TargetX = MirrorX(motion.m_TargetX);
    // The index was exchanged within its pair above, so 2 and 3 are still the goals treated like
    // the feet, while 4 and 5 take their half turn about z. The motion and body targets are just
    // reflected.
    if (targetIndex == 2 || targetIndex == 3)
        motion.m_TargetX.q = math::NormalizeQuaternion(math::QuaternionMultiply(motion.m_TargetX.q, halfY));
    else if (targetIndex >= 4)
        motion.m_TargetX.q = math::NormalizeQuaternion(math::QuaternionMultiply(motion.m_TargetX.q, halfZ));
}

} // namespace kinetra
