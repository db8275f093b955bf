// The two-bone limb solver of arms and legs (top, middle and end nodes): an optional stretch of the two
// lower bones when the goal lies nearly out of reach, and the solve that bends the middle joint and turns
// the top so that the end reaches the goal, blended by the goal's weight. Works on the caller's poses.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
namespace skeleton
{
struct Skeleton;
struct SkeletonPose;

// May scale the local translations of middle and end (the global pose is not updated).
void StretchLimb(const Skeleton& skeleton, uint32_t top, uint32_t middle, uint32_t end, const math::float4& goal,
                 float stretch, SkeletonPose& local, SkeletonPose& global);
// Rotates middle and top in the local pose; the globals of top and its ancestors must be valid. The global
// pose is left with intermediate values.
void SolveLimbIK(const Skeleton& skeleton, uint32_t top, uint32_t middle, uint32_t end, const math::float4& goal,
                 SkeletonPose& local, SkeletonPose& global, float weight);

} // namespace skeleton
} // namespace kinetra
