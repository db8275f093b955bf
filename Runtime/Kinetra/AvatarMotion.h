// What follows the layer blend for the avatar itself: the root displacement applied to the avatar's
// xform, and the avatar skeleton pose built from the evaluated values (and the default values from a
// pose). The human avatar's feet IK and retargeting are in AvatarHumanIK.h. One animator's records per
// call; allocates nothing.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
struct AvatarConstant;
struct AvatarMemory;
struct AvatarOutput;
struct ValueArray;
namespace skeleton
{
struct Skeleton;
struct SkeletonPose;
} // namespace skeleton

// Moves the memory's m_AvatarX by the output's m_DX (the translation scaled by the human's m_Scale for a
// human): t += q applied to (s x D.t x k), q = normalize(q x D.q), s x= D.s. Only for an avatar with a
// human or a root-motion bone (otherwise there is no displacement).
void ApplyAvatarMotion(const AvatarConstant& avatar, const AvatarOutput& output, AvatarMemory& memory);

// For every node from `firstNode` on (skipping nodes with a human node when `humanReverseIndex` is given):
// t, q and s from the values through the node binding table (three value indices per node, -1 = not
// animated), else from the default pose.
void ValuesToSkeletonPose(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                          const ValueArray& values, const int32_t* nodeBindings, skeleton::SkeletonPose& pose,
                          const int32_t* humanReverseIndex, uint32_t firstNode);
// One node's xform through its three value indices (position, rotation, scale; -1 = not bound): the bound
// components from the values, the others from `fallback`; and the bound components written back.
math::xform NodeFromValues(const ValueArray& values, const int32_t* binding, const math::xform& fallback);
void NodeToValues(ValueArray& values, const int32_t* binding, const math::xform& x);

// The default pose into the values every node's bindings name.
void SkeletonPoseToValues(const skeleton::Skeleton& skeleton, const skeleton::SkeletonPose& defaultPose,
                          const int32_t* nodeBindings, ValueArray& values);

} // namespace kinetra
