// The humanoid inverse-kinematics passes on a retargeted skeleton pose: the look-at target (spine, chest,
// neck, head and eyes turned toward it), the four limb goals (position by the limb solver with a slight
// stretch, then rotation with the middle bone's twist fixed), and the spread of each limb segment's twist
// onto the bone below it. Work on the caller's poses; allocate nothing.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
namespace skeleton
{
struct SkeletonPose;
}
namespace human
{
struct Human;
struct HumanPose;

// A global bone rotation in the bone's muscle frame, and back.
math::float4 BoneToMuscleFrame(const Human& human, uint32_t node, const math::float4& rotation);
math::float4 MuscleFrameToBone(const Human& human, uint32_t node, const math::float4& rotation);
// The weighted rotation about `pivot` that turns the aim point (the base moved along -axis in `frame` by the
// target's distance) toward the target.
math::float4 AimRotation(const math::float4& pivot, const math::float4& base, const math::float4& frame,
                         const math::float4& axis, const math::float4& target, float weight);
// Sets goal j's end bone to the global rotation r, fixing the middle bone's twist.
void SetGoalBoneRotation(const Human& human, const math::float4& rotation, uint32_t goal,
                         skeleton::SkeletonPose& local, skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);
// The look-at and the goals of the pose; `global` must hold the global pose of `local` on entry.
void SolveLookAtAndGoals(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local,
                         skeleton::SkeletonPose& global, skeleton::SkeletonPose& scratch);
// Keeps the human's twist factor of each arm and leg segment's twist on it and hands the rest to the bone
// below, without changing where any bone points.
void SpreadTwist(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch, uint32_t bone,
                 uint32_t child, float factor);
void SpreadLimbTwists(const Human& human, skeleton::SkeletonPose& local, skeleton::SkeletonPose& scratch);

} // namespace human
} // namespace kinetra
