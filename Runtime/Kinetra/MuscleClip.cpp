// Muscle clip sampling.
#include "Runtime/Kinetra/MuscleClip.h"

#include <cmath>

#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"

namespace kinetra
{

using animation::ClipMuscleConstant;
using math::float4;
using math::xform;

namespace
{
// The seven curves of one block, through a reader of curve index -> value, with the defaults of missing
// curves: translation and rotation components 0, w 1.
template <class Read>
xform BlockX(const ClipMuscleConstant& clip, uint32_t first, Read read)
{
    float v[7] = {0, 0, 0, 0, 0, 0, 1};
    for (uint32_t k = 0; k < 7; ++k)
    {
        // The index array maps a fixed slot to the clip's own curve number, with -1 for a curve
        // the clip lacks. The seven slots follow one another as translation x, y, z, then rotation
        // x, y, z, w.
        const int32_t index = clip.m_IndexArray[first + k];
        if (index != -1)
            v[k] = read(uint32_t(index));
    }
    xform x;
    x.t = float4(v[0], v[1], v[2], 0.0f);
    // Curves are sampled one by one, so the four values need not have unit length. Four zeros
    // become the identity.
    x.q = math::NormalizeQuaternion(float4(v[3], v[4], v[5], v[6]));
    x.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    return x;
}

xform SampledBlockX(const ClipMuscleConstant& clip, ClipMemory& memory, uint32_t first, float time)
{
    const animation::Clip* curves = clip.m_Clip.Get();
    // Without curve data each mapped slot reads 0. A mapped w is then 0 as well, and the
    // normalisation in BlockX still yields the identity rotation.
    if (curves == nullptr)
        return BlockX(clip, first, [](uint32_t) { return 0.0f; });
    return BlockX(clip, first, [&](uint32_t index) { return EvaluateClipCurve(*curves, time, memory, index); });
}

// The reader alone decides where a curve's value comes from, so sampled values and start values
// share one mapping of slots to pose fields.
template <class Read>
void HumanPoseFrom(const ClipMuscleConstant& clip, human::HumanPose& pose, Read read)
{
    pose.m_RootX = BlockX(clip, kRootCurves, read);
    for (uint32_t g = 0; g < uint32_t(human::kLastGoal); ++g)
    {
        // Each goal takes seven slots: goal 2 begins 14 after kGoalCurves.
        const xform x = BlockX(clip, kGoalCurves + 7 * g, read);
        pose.m_GoalArray[g].m_X.t = x.t;
        pose.m_GoalArray[g].m_X.q = x.q;
    }
    auto muscle = [&](uint32_t curve)
    {
        // A muscle without a curve is written as 0, so the pose keeps no muscle value from an
        // earlier use.
        const int32_t index = clip.m_IndexArray[curve];
        return index == -1 ? 0.0f : read(uint32_t(index));
    };
    for (uint32_t j = 0; j < uint32_t(human::kHumanDoFCount); ++j)
        pose.m_DoFArray[j] = muscle(kMuscleCurves + j);
    for (uint32_t j = 0; j < uint32_t(human::kHandDoFCount); ++j)
    {
        pose.m_LeftHandPose.m_DoFArray[j] = muscle(kLeftFingerCurves + j);
        pose.m_RightHandPose.m_DoFArray[j] = muscle(kRightFingerCurves + j);
    }
}
} // namespace

xform EvaluateMotionX(const ClipMuscleConstant& clip, ClipMemory& memory, float time)
{
    // The time is clip time, as ComputeClipTime returns it, not a normalized time.
    return SampledBlockX(clip, memory, kMotionCurves, time);
}

xform EvaluateRootX(const ClipMuscleConstant& clip, ClipMemory& memory, float time)
{
    return SampledBlockX(clip, memory, kRootCurves, time);
}

xform EvaluateGoalX(const ClipMuscleConstant& clip, ClipMemory& memory, uint32_t goal, float time)
{
    // The goal must be below human::kLastGoal, the bound HumanPoseFrom uses for the same blocks;
    // it is not checked here, and a larger one would address slots past the goals.
    return SampledBlockX(clip, memory, kGoalCurves + 7 * goal, time);
}

bool HasMotionCurves(const ClipMuscleConstant& clip)
{
    // One mapped curve of the seven is enough, for example translation x alone; BlockX fills in
    // the rest.
    for (uint32_t k = 0; k < 7; ++k)
        if (clip.m_IndexArray[kMotionCurves + k] != -1)
            return true;
    return false;
}

uint32_t ClipCurveCount(const ClipMuscleConstant& clip)
{
    const animation::Clip* curves = clip.m_Clip.Get();
    return curves == nullptr ? 0 : GetClipCurveCount(*curves);
}

void HumanPoseFromClipValues(const ClipMuscleConstant& clip, const float* values, human::HumanPose& pose)
{
    // The values are indexed by the clip's curve number, not by slot, so the array must reach the
    // highest index mapped for the pose.
    HumanPoseFrom(clip, pose, [values](uint32_t index) { return values[index]; });
}

void HumanPoseFromClipStartValues(const ClipMuscleConstant& clip, const animation::ValueDelta* deltas,
                                  human::HumanPose& pose)
{
    // A curve past the clip's own deltas (or a clip without any) starts at 0 rather than reading outside them.
    const bool own = deltas == clip.m_ValueArrayDelta.Get();
    const uint32_t count = clip.m_ValueArrayDeltaCount;
    // With a count of 10, curve 10 of the clip's own deltas reads 0. The count says nothing about
    // another array, which the caller must make long enough for each mapped curve. Null deltas
    // give zero muscles and identity rotations.
    HumanPoseFrom(clip, pose, [deltas, own, count](uint32_t index)
                  { return deltas == nullptr || (own && index >= count) ? 0.0f : deltas[index].m_Start; });
}

} // namespace kinetra
