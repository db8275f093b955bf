// The root motion of a sampled clip, a state or a layer (MotionOutput), the clip input a leaf is sampled
// with, and the operations that copy, mix and blend motion records by group and capture a clip's previous
// root and feet. Per-frame: nothing allocates.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
struct ClipMemory;
struct HumanPoseMask;
namespace animation
{
struct ClipMuscleConstant;
}

struct alignas(16) MotionOutput
{
    math::xform m_DX;           // this frame's root displacement
    math::xform m_MotionX;      // the motion (body) transform at the current time
    math::xform m_MotionStartX; // at the clip start
    math::xform m_MotionStopX;  // at the clip stop
    math::xform m_PrevRootX;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX; // target matching
    float m_GravityWeight = 0.0f;
};

// How one leaf's clip is sampled.
struct ClipInput
{
    float m_NormalizedTime = 0.0f;
    float m_PreviousNormalizedTime = 0.0f;
    int32_t m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1.0f;
    bool m_Reverse = false;
    bool m_Mirror = false;
    float m_CycleOffset = 0.0f;
};

// True when the mask selects all sixteen leg muscles (bits 19 to 34).
bool MaskCoversBothLegs(const HumanPoseMask& mask);

// Eight identities and gravity weight 0.
void ResetMotionOutput(MotionOutput& motion);

// The groups: displacement (m_DX, m_GravityWeight) with rootMotion, or human and mask bit 0; motion
// (m_MotionX, start, stop) with rootMotion; previous limbs with human and both legs in the mask; target with
// human and mask bit 0. Each operation touches a group only when its condition holds.
void CopyMotionOutput(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool human,
                      const HumanPoseMask& mask);
// Weighted sum of the sources: translations summed (not divided), rotations summed on one hemisphere with
// the share missing from a weight sum below 1 given to the identity, gravity weight divided by the sum.
void MixMotionOutputs(MotionOutput& destination, const MotionOutput* const* sources, const float* weights,
                      uint32_t count, bool rootMotion, bool human, const HumanPoseMask& mask);
// Moves the destination toward the source by the weight (a copy at 1 or more).
void LerpMotionOutput(MotionOutput& destination, const MotionOutput& source, bool rootMotion, bool human,
                      const HumanPoseMask& mask, float weight);

// The clip's root and two feet at the input's previous time into m_PrevRootX, m_PrevLeftFootX and
// m_PrevRightFootX (raw curve transforms: the root in clip space, the feet relative to it).
void CapturePreviousRootAndFeet(const animation::ClipMuscleConstant& clip, const ClipInput& input,
                                MotionOutput& motion, ClipMemory& memory);

// The clip time of one of the input's normalized times, through the clip's loop flag, its cycle offset and
// the input's, and the reverse flag; n receives the normalized clip position.
float ClipTimeOfInput(const animation::ClipMuscleConstant& clip, const ClipInput& input, float normalizedTime,
                      float* n = nullptr, float* cycles = nullptr);

} // namespace kinetra
