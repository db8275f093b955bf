// Human clip evaluation: a humanoid clip leaf's sampled curves turned into a human pose relative to the
// clip's motion transform (with the loop correction), and the frame's displacement, motion transform,
// previous feet and target-matching transform; a leaf whose mirror flag differs from its clip's is mirrored
// (left and right exchanged) after all of it.
#pragma once

namespace kinetra
{
struct ClipInput;
struct ClipMemory;
struct MotionOutput;
namespace human
{
struct HumanPose;
}
namespace animation
{
struct ClipMuscleConstant;
}

// values: the clip's curves sampled at the current clip time. Reads m_PrevRootX, m_PrevLeftFootX and
// m_PrevRightFootX as CapturePreviousRootAndFeet left them; writes m_DX, m_MotionX, the previous feet,
// m_TargetX and the pose (the goals' weights are left alone).
void EvaluateHumanClip(const animation::ClipMuscleConstant& clip, const ClipInput& input, const float* values,
                       MotionOutput& motion, human::HumanPose& pose, ClipMemory& memory);

} // namespace kinetra
