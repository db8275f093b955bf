// Bone axis values: a skeleton node's local rotation as three normalised angles about its own axes (scaled
// by its limits so the limit range maps to -1..1), the conversion back, and the realignment of a rotation's
// bone direction. Pure functions over the caller's records.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
namespace skeleton
{
struct Skeleton;
struct SkeletonPose;

// The axis values (w 0) of the node's local rotation.
math::float4 GetBoneAxisValues(const Skeleton& skeleton, const SkeletonPose& local, uint32_t node);
// Sets the node's local rotation from axis values; translation and scale are kept.
void SetBoneAxisValues(const Skeleton& skeleton, SkeletonPose& local, const math::float4& values, uint32_t node);
// Turns `rotation` so that its bone direction (the X axis of its bone-side frame) matches the reference's;
// its twist about the bone axis stays. A node without axes leaves it unchanged.
void AlignBoneDirection(const Skeleton& skeleton, const math::float4& reference, math::float4& rotation, uint32_t node);

} // namespace skeleton
} // namespace kinetra
