// Root motion of a clip leaf for an avatar with a root-motion bone and no human: the frame's displacement
// and the motion transforms from the clip's Motion curves, with the clip's heading, level, keep-original and
// loop-blend settings and the loop's wrap-around.
#pragma once

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
struct ClipInput;
struct ClipMemory;
struct MotionOutput;
namespace animation
{
struct ClipMuscleConstant;
}

// The rotation about y by angle degrees (the half angle clamped just short of a quarter turn).
math::float4 HeadingRotation(float angleDegrees);
// The rotation about y that remains of q: normalize(0, q.y, 0, q.w); the identity when q.y and q.w are 0.
math::float4 Yaw(const math::float4& q);

// Writes m_DX, m_MotionX, m_MotionStartX and m_MotionStopX; m_DX and m_MotionX are identities for a clip
// without a "MotionT.x" curve, whose start and stop are left alone.
void EvaluateGenericClipMotion(const animation::ClipMuscleConstant& clip, const ClipInput& input,
                               MotionOutput& motion, ClipMemory& memory);

} // namespace kinetra
