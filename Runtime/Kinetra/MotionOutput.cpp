// Motion output groups: copies, weighted mixes, blends and the capture of the previous root and feet.
#include "Runtime/Kinetra/MotionOutput.h"

#include <algorithm>

#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/MuscleClip.h"

namespace kinetra
{

using math::float4;
using math::xform;

namespace
{
bool MaskBit(const HumanPoseMask& mask, uint32_t bit)
{
    // Bits 0 to 31 lie in word0 and the later ones in word1: bit 34 is bit 2 of word1.
    return ((bit < 32 ? mask.word0 >> bit : mask.word1 >> (bit - 32)) & 1u) != 0;
}

// Which groups an operation touches.
struct Groups
{
    bool displacement, motion, limbs, target;
};

Groups GroupsOf(bool rootMotion, bool human, const HumanPoseMask& mask)
{
    const bool root = human && MaskBit(mask, 0);
    // Mask bit 0 counts only for a human. With rootMotion off, a human whose bit 0 is set still
    // gets displacement and target, but not motion.
    return {rootMotion || root, rootMotion, human && MaskCoversBothLegs(mask), root};
}

// The transforms of each group, as member pointers.
constexpr xform MotionOutput::*kMotionGroup[3] = {&MotionOutput::m_MotionX, &MotionOutput::m_MotionStartX,
                                                   &MotionOutput::m_MotionStopX};
constexpr xform MotionOutput::*kLimbGroup[3] = {&MotionOutput::m_PrevRootX, &MotionOutput::m_PrevLeftFootX,
                                                 &MotionOutput::m_PrevRightFootX};

// Calls f on every transform of the groups that hold.
template <class F>
void ForGroups(const Groups& g, F f)
{
    // The displacement and target groups hold one transform each and so have no table. A transform
    // added to MotionOutput must be reached from here to be copied, mixed or blended, and must
    // join the list MixMotionOutputs clears.
    if (g.displacement)
        f(&MotionOutput::m_DX);
    if (g.motion)
        for (auto member : kMotionGroup)
            f(member);
    if (g.limbs)
        for (auto member : kLimbGroup)
            f(member);
    if (g.target)
        f(&MotionOutput::m_TargetX);
}
} // namespace

bool MaskCoversBothLegs(const HumanPoseMask& mask)
{
    // One leg takes bits 19 to 26 and the other 27 to 34, so the second runs across both mask
    // words.
    for (uint32_t i = 0; i < 8; ++i)
        if (!MaskBit(mask, 19 + i) || !MaskBit(mask, 27 + i))
            return false;
    return true;
}

void ResetMotionOutput(MotionOutput& motion) { motion = MotionOutput(); }

void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool human,
                      const HumanPoseMask& mask)
{
    const Groups g = GroupsOf(rootMotion, human, mask);
    ForGroups(g, [&](xform MotionOutput::*member) { destination.*member = source.*member; });
    // The gravity weight is a plain float that ForGroups cannot visit, so each operation handles
    // it separately under the displacement condition.
    if (g.displacement)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void MixMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                      uint32_t count, bool rootMotion, bool human, const HumanPoseMask& mask)
{
    // The rotation starts at all zeros, not at the identity, because an identity would enter the
    // weighted sum as an extra source. Scale stays 1, as it is never summed.
    const xform zero(float4(0.0f), float4(0.0f), float4(1.0f));
    // All eight transforms are cleared, whatever the groups, before a source is read. The
    // destination must therefore not be one of the sources.
    for (xform* x : {&destination.m_DX, &destination.m_MotionX, &destination.m_MotionStartX,
                     &destination.m_MotionStopX, &destination.m_PrevRootX, &destination.m_PrevLeftFootX,
                     &destination.m_PrevRightFootX, &destination.m_TargetX})
        *x = zero;
    destination.m_GravityWeight = 0.0f;
    const Groups g = GroupsOf(rootMotion, human, mask);
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        sum += w;
        ForGroups(g,
                  [&](xform MotionOutput::*member)
                  {
                      xform& out = destination.*member;
                      const xform& in = sources[i]->*member;
                      // Weights below a sum of 1 shrink the motion: a single source with t.x = 2
                      // at weight 0.25 leaves 0.5.
                      out.t = out.t + in.t * float4(w);
                      // The first source always adds with plus: the running sum is still zero.
                      const float sign = math::Dot4(out.q, in.q) < 0.0f ? -w : w;
                      out.q = out.q + in.q * float4(sign);
                  });
        if (g.displacement)
            destination.m_GravityWeight += w * sources[i]->m_GravityWeight;
    }
    if (!rootMotion && !human)
        return;
    // The identity's share. One source turned 90 degrees about x at weight 0.25 leaves r = 0.75,
    // and the sum (0.177, 0, 0, 0.927) normalises to about 22 degrees. A sum of 1 or more adds
    // nothing.
    const float r = std::clamp(1.0f - sum, 0.0f, 1.0f);
    ForGroups(g,
              [&](xform MotionOutput::*member)
              {
                  xform& out = destination.*member;
                  out.q = math::NormalizeQuaternion(out.q + float4(0.0f, 0.0f, 0.0f, r));
              });
    // Unlike the translations this is a true average: weights of 0.25 on gravity 1 and on gravity
    // 0 give 0.25 / 0.5 = 0.5. With a zero sum it stays 0.
    if (g.displacement && sum > 0.0f)
        destination.m_GravityWeight /= sum;
}

void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool human,
                      const HumanPoseMask& mask, float weight)
{
    // From 1 upward the source is copied exactly, which avoids extrapolating and the rounding of a
    // blend. A NaN weight also ends here.
    if (!(weight < 1.0f))
    {
        CopyMotionOutput(destination, source, rootMotion, human, mask);
        return;
    }
    const Groups g = GroupsOf(rootMotion, human, mask);
    // xformBlend moves the scale too, whereas MixMotionOutputs leaves it at 1.
    ForGroups(g,
              [&](xform MotionOutput::*member)
              { destination.*member = math::xformBlend(destination.*member, source.*member, float4(weight)); });
    if (g.displacement)
        destination.m_GravityWeight += (source.m_GravityWeight - destination.m_GravityWeight) * weight;
}

float ClipTimeOfInput(const animation::ClipMuscleConstant& clip, const ClipInput& input, float normalizedTime,
                      float* n, float* cycles)
{
    // The two cycle offsets add up, and they shift the clip position only when the clip loops.
    // Looping from 0 to 2 with time 1.25 and offsets totalling 0.5 gives 1.75, fraction 0.75 and
    // clip time 1.5; reversed, 0.25 and 0.5.
    return ComputeClipTime(clip.m_LoopTime, input.m_Reverse, n, cycles, normalizedTime, clip.m_StartTime,
                           clip.m_StopTime, clip.m_CycleOffset + input.m_CycleOffset);
}

void CapturePreviousRootAndFeet(const animation::ClipMuscleConstant& clip, const ClipInput& input,
                                MotionOutput& motion, ClipMemory& memory)
{
    // One time serves all three samples, so the root and the feet belong to the same moment. Goals
    // 0 and 1 are the left and right foot. No mask is consulted here.
    const float time = ClipTimeOfInput(clip, input, input.m_PreviousNormalizedTime);
    motion.m_PrevRootX = EvaluateRootX(clip, memory, time);
    motion.m_PrevLeftFootX = EvaluateGoalX(clip, memory, 0, time);
    motion.m_PrevRightFootX = EvaluateGoalX(clip, memory, 1, time);
}

} // namespace kinetra
