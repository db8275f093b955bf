// The human pose's fixed vocabulary (the 24 human bones by name, the muscle each bone axis carries, the
// goals' bone chains) and the pose operations the evaluation combines poses with: reset, copies (masked or
// muscles only), composition and difference, scaling, mirroring, weighted mixes and the masked lerp and
// additive application. They work in place on the caller's records and allocate nothing.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/ClipMuscleConstant.h"

namespace kinetra
{
struct HumanPoseMask;

namespace human
{
constexpr int kHumanBoneCount = 24;

// "Hips" ... "Jaw" for 0-23 (no range check).
const char* HumanBoneNameAt(uint32_t bone);
// The muscle driving a bone's axis (0 x the twist, 1 y, 2 z the main bend), or -1.
int32_t MuscleIndexOfBoneAxis(uint32_t bone, uint32_t axis);
// A goal's (0 left foot, 1 right foot, 2 left hand, 3 right hand) end, top and middle bones.
struct GoalChain
{
    uint32_t end, top, middle;
};
GoalChain GoalChainOf(uint32_t goal);

// Root and goal transforms identity, muscles and finger muscles 0.
void ResetHumanPose(HumanPose& pose);
// The root, goals, muscles and finger muscles; only the muscles and finger muscles when `musclesOnly`.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly);
// What the mask selects, the rest reset.
void CopyHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// a followed by b.
void ComposeHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b);
// a relative to b.
void DiffHumanPoses(HumanPose& destination, const HumanPose& a, const HumanPose& b);
void ScaleHumanPose(HumanPose& destination, const HumanPose& source, float weight);
// Left and right exchanged in place.
void MirrorHumanPose(HumanPose& pose);
// The weighted sum of `count` sources (the destination must not be one of them).
void MixHumanPoses(HumanPose& destination, const HumanPose* const* sources, const float* weights, uint32_t count);
void LerpHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, float weight);
void AccumulateHumanPoseMasked(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask,
                               float weight);

} // namespace human
} // namespace kinetra
