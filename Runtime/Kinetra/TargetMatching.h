// Target matching: a humanoid's frame displacement bent so that a body part (the root, the body or one of
// the four limb goals) reaches a world position and rotation at a normalized time of the current state.
// Runs inside the animator's evaluation job on records the job owns.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"

namespace kinetra
{
struct MotionOutput;
namespace human
{
struct HumanPose;
}

// The fixed frame rotation of a limb goal (0 left foot, 1 right foot, 2 left hand, 3 right hand); the goal's
// rotation is multiplied by it on the left. Goals outside 0-3 give the identity.
math::float4 GoalFrameRotation(uint32_t goal);

// Target indices: 0 the root, 1 the body, 2-5 the goals of GoalFrameRotation (index - 2).
enum TargetIndex : int32_t
{
    kTargetRoot = 0,
    kTargetBody = 1,
    kTargetLeftFoot = 2,
    kTargetRightFoot = 3,
    kTargetLeftHand = 4,
    kTargetRightHand = 5,
};

// An animator's match request. Inactive while m_StartTime is negative.
struct TargetMatch
{
    float m_StartTime = -1.0f;     // normalized state time from which the match acts
    uint32_t m_StateID = 0xFFFFFFFFu; // name or path id of the state the match belongs to
    math::float4 m_Position;          // world target (w unused)
    math::float4 m_Rotation = math::QuaternionIdentity();
    math::float4 m_PositionWeights = math::float4(1.0f, 1.0f, 1.0f, 0.0f);
    float m_RotationWeight = 0.0f;
    bool m_Finish = false; // complete the match in this evaluation
};

// What the evaluation knows of layer 0 and the frame.
struct TargetMatchFrame
{
    bool m_HasControllerMemory = false;
    bool m_HasLayer = false;        // layer 0 exists and plays a state machine
    bool m_InTransition = false;    // layer 0
    uint32_t m_StateNameID = 0;     // layer 0's current state
    uint32_t m_StatePathID = 0;
    float m_StateTime = 0.0f;       // normalized
    float m_StateDuration = 1.0f;   // seconds
    float m_DeltaTime = 0.0f;       // this evaluation's step
    int32_t m_TargetIndex = kTargetRoot;
    float m_TargetNormalizedTime = 1.0f;
    float m_HumanScale = 1.0f;
};

// Bends motion.m_DX toward the match target (the human case of the root motion of one evaluation, after
// m_TargetX was scaled by the human's scale); clears the finish flag when it was set, and ends the match
// (start time -1, state id -1) once its weight reaches 1. `pose` is the evaluated human pose (may be null:
// the finishing references of the body and the goals then fall back to m_TargetX).
void EvaluateTargetMatching(TargetMatch& match, const TargetMatchFrame& frame, const math::xform& avatarX,
                            const human::HumanPose* pose, MotionOutput& motion);

} // namespace kinetra
