// Retargeting: a human pose in muscle space turned into the local pose of one avatar's human skeleton —
// each bone's local rotation from its muscles (and the fingers'), the hips placed so that the body's
// centre of mass and orientation land on the pose's root, and the goals brought into the same space.
// Runs per humanoid animator per frame on the caller's records; allocates nothing.
#pragma once

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
namespace skeleton
{
struct Skeleton;
struct SkeletonPose;
}
namespace human
{
struct Human;
struct Hand;
struct HandPose;
struct HumanPose;

// Sets the local rotations of a hand's finger bones from the hand pose's finger muscles.
void ApplyFingerMuscles(const Hand& hand, const skeleton::Skeleton& skeleton, const HandPose& pose,
                        skeleton::SkeletonPose& local);
// The muscles of bones the avatar lacks moved onto their neighbours (neck into head, chest into spine,
// shoulders into upper arms).
void FoldAbsentBoneMuscles(const Human& human, HumanPose& pose);
// One bone's (1-23) muscles into its local rotation; nothing for a bone the avatar lacks.
void ApplyBoneMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local, uint32_t bone);
// Bones 1-23 in order, then the mapped hands' fingers.
void ApplyAllMuscles(const Human& human, const HumanPose& pose, skeleton::SkeletonPose& local);
// The mass-weighted centre of the present bones' mass points, and the body's orientation (up from the hips
// to the shoulders, right across both), from a global pose of the human skeleton.
math::float4 BodyCenterOfMass(const Human& human, const skeleton::SkeletonPose& global);
math::float4 BodyOrientation(const Human& human, const skeleton::SkeletonPose& global);
// The whole step: `working` receives the pose (root and goals scaled and placed by `root`), `local` the
// result, `global` is scratch. With `second`, its goals and, after the hips are placed, its muscles drive
// the limbs.
void HumanPoseToSkeletonPose(const Human& human, const HumanPose& pose, const HumanPose* second,
                             const math::xform& root, HumanPose& working, skeleton::SkeletonPose& local,
                             skeleton::SkeletonPose& global);

} // namespace human
} // namespace kinetra
