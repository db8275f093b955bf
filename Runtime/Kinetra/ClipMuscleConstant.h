// The animator's clip constant that an animation clip carries: the muscle clip, its human pose, its
// streamed, dense and constant curve parts and their value binding. A blob: plain structures joined by
// offset pointers, all in the clip's chained allocator, moved through the Kinetra blob transfer.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"
#include "Runtime/Kinetra/OffsetPtr.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{

namespace human
{
constexpr int kLastGoal = 4;
constexpr int kHandDoFCount = 20;
constexpr int kHumanDoFCount = 52;

struct HumanGoal
{
    math::xform m_X;
    float m_WeightT = 0.0f;
    float m_WeightR = 0.0f;

    static const char* TypeName() { return "HumanGoal"; }
    template <class B>
    void Transfer(B& blob);
};

struct HandPose
{
    math::xform m_GrabX;
    float m_DoFArray[kHandDoFCount] = {};
    float m_Override = 0.0f;
    float m_CloseOpen = 0.0f;
    float m_InOut = 0.0f;
    float m_Grab = 0.0f;

    static const char* TypeName() { return "HandPose"; }
    template <class B>
    void Transfer(B& blob);
};

// Every field starts at identity (transforms) or zero.
struct HumanPose
{
    math::xform m_RootX;
    math::float4 m_LookAtPosition;
    math::float4 m_LookAtWeight;
    HumanGoal m_GoalArray[kLastGoal];
    HandPose m_LeftHandPose;
    HandPose m_RightHandPose;
    float m_DoFArray[kHumanDoFCount] = {};

    static const char* TypeName() { return "HumanPose"; }
    template <class B>
    void Transfer(B& blob);
};
} // namespace human

namespace animation
{

struct StreamedClip
{
    uint32_t dataSize = 0;
    OffsetPtr<uint32_t> data; // word layout fixed by the animator that samples it
    uint32_t curveCount = 0;

    static const char* TypeName() { return "StreamedClip"; }
    template <class B>
    void Transfer(B& blob);
};

struct DenseClip
{
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    uint32_t m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;

    static const char* TypeName() { return "DenseClip"; }
    template <class B>
    void Transfer(B& blob);
};

struct ConstantClip
{
    uint32_t dataSize = 0;
    OffsetPtr<float> data;

    static const char* TypeName() { return "ConstantClip"; }
    template <class B>
    void Transfer(B& blob);
};

struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* TypeName() { return "Clip"; }
    template <class B>
    void Transfer(B& blob);
};

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static const char* TypeName() { return "ValueDelta"; }
    template <class B>
    void Transfer(B& blob);
};

constexpr int kClipIndexArrayCount = 134;

// A new constant: default pose, identity transforms, no clip, times 0 to 1, every index -1, and of the
// flags only m_KeepOriginalPositionY set.
struct ClipMuscleConstant
{
    ClipMuscleConstant();

    human::HumanPose m_DeltaPose;
    math::xform m_StartX;
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    math::float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f; // seconds
    float m_StopTime = 1.0f;  // seconds; the clip lasts m_StopTime - m_StartTime
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    int32_t m_IndexArray[kClipIndexArrayCount];
    uint32_t m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    static const char* TypeName() { return "ClipMuscleConstant"; }
    template <class B>
    void Transfer(B& blob);
};

} // namespace animation
} // namespace kinetra
