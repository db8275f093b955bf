// The run-time records an animator builds when it binds an avatar and a controller: what it hands an
// evaluation (AvatarInput), what survives from frame to frame (AvatarMemory, ControllerMemory and its
// per-layer BlendingState), what an evaluation leaves (AvatarOutput) and its scratch space (AvatarWorkspace,
// ControllerWorkspace, BlendingSlots, ClipInfo). Every record is sized once, at binding, from the runtime
// allocator; create operations return null when an allocation fails (nothing half-made is kept) and destroy
// operations accept null. One owner thread at a time.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Math.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/OffsetPtr.h"

namespace kinetra
{
namespace memory
{
class Allocator;
}
namespace human
{
struct Human;
struct HumanPose;
}
namespace skeleton
{
struct Skeleton;
struct SkeletonPose;
}
struct AnimationSet;
struct AvatarConstant;
struct ControllerConstant;
struct GotoStateInfo;
struct StateMachineConstant;
struct StateMachineMemory;
struct StateMachineOutput;
struct StateMachineWorkspace;
struct ValueArray;
struct ValueArrayConstant;
struct ValueMask;

// The avatar has a root-motion bone (generic root motion).
bool HasRootMotionBone(const AvatarConstant& avatar);

struct AvatarInput
{
    GotoStateInfo* m_GotoStateInfos = nullptr; // one per controller layer once the controller is bound
    float m_DeltaTime = 0.0f;                  // already multiplied by the animator's speed
    int32_t m_TargetIndex = -1;
    float m_TargetNormalizedTime = 1.0f;
    float m_FeetPivotActive = 1.0f;
    bool m_StabilizeFeet = false;
    bool m_ForceStateTime = false; // carried; no evaluation step reads it
    float m_StateTime = 0.0f;      // carried; no evaluation step reads it
    uint64_t m_BodyFromAllLayers = 0;
    uint32_t m_LayerCount = 0; // entries of m_GotoStateInfos
};

struct alignas(16) AvatarMemory
{
    OffsetPtr<struct ControllerMemory> m_ControllerMemory; // set when the controller is bound
    math::xform m_AvatarX;
    math::xform m_LeftFootX;
    math::xform m_RightFootX;
    math::float4 m_Pivot;
    float m_PivotWeight = 0.5f;
    bool m_FirstEval = true;
    bool m_SkeletonPoseOutputReady = false;
};

struct AvatarOutput
{
    ValueArray* m_Values = nullptr;                  // set when the controller is bound
    skeleton::SkeletonPose* m_SkeletonPose = nullptr; // of the avatar skeleton
    MotionOutput* m_Motion = nullptr;                 // human or root-motion bone
    human::HumanPose* m_BaseHumanPose = nullptr;      // human
    human::HumanPose* m_HumanPose = nullptr;          // human
};

struct ControllerWorkspace;

struct alignas(16) AvatarWorkspace
{
    skeleton::SkeletonPose* m_BodySkeletonPoses[3] = {}; // human: of the human skeleton
    skeleton::SkeletonPose* m_RootMotionPoses[2] = {};   // root-motion bone: of the root-motion skeleton
    human::HumanPose* m_HumanPose = nullptr;             // human: the additive reference pose
    ControllerWorkspace* m_ControllerWorkspace = nullptr;
    math::xform m_AvatarX; // the avatar moved by this frame's displacement
    float m_LeftFootSpeedT = 0.0f;
    float m_LeftFootSpeedQ = 0.0f;
    float m_RightFootSpeedT = 0.0f;
    float m_RightFootSpeedQ = 0.0f;
    bool m_IKOnFeet = false;
};

// The snapshot of one layer's running transition.
struct BlendingState
{
    OffsetPtr<ValueArray> m_DynamicValuesBlending;
    OffsetPtr<ValueMask> m_DynamicValuesBlendingMask;
    OffsetPtr<MotionOutput> m_MotionBlending;        // human or root-motion bone
    OffsetPtr<human::HumanPose> m_HumanPoseBlending; // human
    float m_BlendFactor = 0.0f;
};

struct ControllerMemory
{
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineMemory>> m_StateMachineMemory;
    uint32_t m_LayerCount = 0;
    OffsetPtr<BlendingState> m_InteruptedTransitionsBlendingStateArray; // one per layer
    OffsetPtr<float> m_LayerWeights;                                     // one per layer
    OffsetPtr<ValueArray> m_Values;                                      // the parameters
};

struct ClipInfo
{
    uint32_t m_ClipId = 0xFFFFFFFFu;
    int32_t m_LayerIndex = -1;
    float m_Weight = 0.0f;
    float m_PreviousTime = 0.0f;
    float m_Time = 0.0f;
    bool m_Reverse = false;
};

struct BlendingSlots
{
    ValueArray** m_Values = nullptr;
    MotionOutput** m_Motions = nullptr;          // human or root-motion bone
    human::HumanPose** m_HumanPoses = nullptr;   // human
    float* m_Weights = nullptr;
    uint32_t m_Count = 0;
};

struct ControllerWorkspace
{
    StateMachineWorkspace** m_StateMachineWorkspaces = nullptr;
    StateMachineOutput** m_StateMachineOutputs = nullptr;
    uint32_t m_StateMachineCount = 0;
    float* m_MotionSetWeights = nullptr; // the largest motion set count of the state machines
    uint32_t m_MotionSetWeightCount = 0;
    BlendingSlots* m_BlendingSlots = nullptr;
    OffsetPtr<ValueArray> m_LayerValues;
    OffsetPtr<MotionOutput> m_LayerMotion;        // human or root-motion bone
    OffsetPtr<human::HumanPose> m_LayerHumanPose; // human
    uint32_t m_ClipInfoCount = 0;
    uint32_t m_ClipInfoCapacity = 0; // layers x the animation set's maximum blend count
    ClipInfo* m_ClipInfos = nullptr;
    ValueArray* m_StartValues = nullptr;
    ValueArray* m_StopValues = nullptr;
    ValueMask* m_ClipMask = nullptr;
    ValueMask* m_LayerMask = nullptr;
    ValueMask* m_UntouchedMask = nullptr;
    bool* m_TriggerFlags = nullptr; // one per bool or trigger parameter
    uint32_t m_TriggerFlagCount = 0;
    bool m_IKPass = false;
    bool m_WritePass = false;
    // A controller of one layer playing one leaf of weight 1, in no transition, samples that leaf straight
    // into the output (ControllerEvaluation.cpp); false: every frame takes the general path (tests).
    bool m_SteadyPathAllowed = true;
    // The leaf's clip whose bindings that path checked, against which layer mask, and what it found.
    uint32_t m_SteadyClip = 0xFFFFFFFFu;
    const ValueMask* m_SteadyLimit = nullptr;
    bool m_SteadyLimitFull = false; // the layer mask keeps every value
    bool m_SteadyDense = false;     // every bound curve lies among the clip's dense curves
    bool m_SteadyWide = false;      // and every bound vector reads four of them (BindsWideVectorsOnly)
    bool m_SteadyGathers = false;   // some parameter takes an animated value
    uint32_t m_SteadyFrames = 0;    // frames that path evaluated (read by tests)
    // The controller and memory for which the state machines' steady frame found one machine under one layer
    // on its first motion set, and that machine's records (looked up once, not every frame). The controller's
    // blob and the memory do not change while bound; a workspace of other ones finds them again.
    const ControllerConstant* m_SteadyController = nullptr;
    const ControllerMemory* m_SteadyMemory = nullptr;
    const StateMachineConstant* m_SteadyMachine = nullptr;
    StateMachineMemory* m_SteadyMachineMemory = nullptr;
    ValueArray* m_SteadyParameters = nullptr;
    const ValueArrayConstant* m_SteadyValuesConstant = nullptr;
    bool m_SteadyLayerPlain = false; // that layer overrides (not additive) and the workspace has blending slots
};

// A new avatar constant over the given blobs (any may be null; bone index -1 for none) with its index arrays:
// with a human, the avatar node of each human node and the human node of each avatar node (-1 outside
// the human); else, with a root-motion bone, the avatar node of each root-motion node. Null when an
// allocation fails (nothing is kept). Destroy only what this made: the blobs stay their owner's.
AvatarConstant* CreateAvatarConstant(const skeleton::Skeleton* skeleton, const skeleton::SkeletonPose* pose,
                                     const skeleton::SkeletonPose* defaultPose, const human::Human* human,
                                     const skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const math::xform& rootMotionBoneX, memory::Allocator& allocator);
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);

AvatarInput* CreateAvatarInput(memory::Allocator& allocator);
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator);
// The goto-state records of the bound controller's layers, zeroed; false when the allocation failed.
bool CreateGotoStateInfos(AvatarInput& input, uint32_t layerCount, memory::Allocator& allocator);

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator);
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator);

// hasTransformHierarchy is the animator's: without one, a generic avatar still gets a skeleton pose.
AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator);
void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator);

AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator);
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator);

// values is the evaluation's value constant (what the bound properties are).
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet& set, const ValueArrayConstant& values,
                                         memory::Allocator& allocator);
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator);

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& values,
                                               memory::Allocator& allocator);
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator);

BlendingSlots* CreateBlendingSlots(uint32_t count, const ValueArrayConstant& values, bool hasRootMotionBone,
                                   bool hasHuman, memory::Allocator& allocator);
void DestroyBlendingSlots(BlendingSlots* slots, memory::Allocator& allocator);

} // namespace kinetra
