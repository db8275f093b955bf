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

// A clip's import settings for motion transforms (heading offset, level, keep-original and loop-blend
// flags), fixed from its start motion transform reduced to its heading.
struct MotionSettings
{
    math::float4 offset; // rotation put before every motion rotation
    math::float4 shift;  // added to every motion translation
    math::xform start;   // the start motion transform with the settings applied
};
MotionSettings MakeMotionSettings(const animation::ClipMuscleConstant& clip, const math::xform& flatStart);
// A motion transform (other than the start) with the settings applied, loop blending included.
math::xform ApplyMotionSettings(const animation::ClipMuscleConstant& clip, const MotionSettings& settings,
                                const math::xform& x);
// The displacement from p to c (previous and current motion), through the stop e and the start s when the
// looping clip wrapped between the normalized positions; identity when nothing moved.
math::xform MotionDisplacement(bool loop, float previousN, float currentN, bool rawTimesDiffer, const math::xform& p,
                               const math::xform& c, const math::xform& s, const math::xform& e);
// A displacement kept to a turn about y (none with loop-blended orientation) and without the loop-blended
// translation components.
math::xform ConstrainDisplacement(const animation::ClipMuscleConstant& clip, math::xform d);

// Writes m_DX, m_MotionX, m_MotionStartX and m_MotionStopX; m_DX and m_MotionX are identities for a clip
// without a "MotionT.x" curve, whose start and stop are left alone.
void EvaluateGenericClipMotion(const animation::ClipMuscleConstant& clip, const ClipInput& input,
                               MotionOutput& motion, ClipMemory& memory);

} // namespace kinetra
