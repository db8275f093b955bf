// Sampling a muscle clip: a state's normalized time turned into clip time, the seven curves of the motion,
// root or a goal transform sampled at a time, and a human pose rebuilt from a clip's sampled curve values.
// Stateless; the clip constant is read only.
#pragma once

#include <cmath>
#include <cstdint>

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
struct ClipMemory;
namespace human
{
struct HumanPose;
}
namespace animation
{
struct ClipMuscleConstant;
struct ValueDelta;
} // namespace animation

// The clip time of a normalized time: looped, the fraction of (normalized time + cycle offset), keeping its
// sign; otherwise the normalized time clamped to [0, 1]; reversed, 1 minus that. The result t goes through
// normalized and the whole cycles through cycles (either may be null); returns start + (stop - start) t.
// Inline: every evaluation asks it a few times a clip.
inline float ComputeClipTime(bool loop, bool reverse, float* normalized, float* cycles, float normalizedTime,
                             float startTime, float stopTime, float cycleOffset)
{
    const float shifted = normalizedTime + cycleOffset;
    if (cycles != nullptr)
        *cycles = math::Truncate(shifted);
    float t = loop ? math::Fraction(shifted) : std::fmin(std::fmax(normalizedTime, 0.0f), 1.0f);
    if (reverse)
        t = 1.0f - t;
    if (normalized != nullptr)
        *normalized = t;
    return startTime + (stopTime - startTime) * t;
}

// Curves 0-6, 7-13 and 14 + 7 goal to 20 + 7 goal; a missing translation or rotation component is 0, a
// missing w 1; the rotation normalized, the scale 1.
math::xform EvaluateMotionX(const animation::ClipMuscleConstant& clip, ClipMemory& memory, float time);
math::xform EvaluateRootX(const animation::ClipMuscleConstant& clip, ClipMemory& memory, float time);
math::xform EvaluateGoalX(const animation::ClipMuscleConstant& clip, ClipMemory& memory, uint32_t goal, float time);

bool HasMotionCurves(const animation::ClipMuscleConstant& clip);
// The clip's streamed, dense and constant curves together; 0 without curves.
uint32_t ClipCurveCount(const animation::ClipMuscleConstant& clip);

// The root, the four goals' transforms (their weights and scales left alone) and the body and finger
// muscles from the clip's curve values (curve index -> value); look-at and the other hand fields are not
// written.
void HumanPoseFromClipValues(const animation::ClipMuscleConstant& clip, const float* values, human::HumanPose& pose);
// The same from each curve's start value.
void HumanPoseFromClipStartValues(const animation::ClipMuscleConstant& clip, const animation::ValueDelta* deltas,
                                  human::HumanPose& pose);

} // namespace kinetra
