// The controller constant: the read-only blob of an animator controller. Its layers, the state machines
// they play, the states with their transitions and conditions, the states' blend trees, and the
// parameters with their defaults, all linked by offset pointers inside the controller's allocator.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/OffsetPtr.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{

// A point of a 2D blend space.
struct Vector2f
{
    float x = 0.0f;
    float y = 0.0f;

    static const char* TypeName() { return "Vector2f"; }
    template <class B>
    void Transfer(B& blob);
};

// Bit mask of the humanoid parts a layer drives.
struct HumanPoseMask
{
    uint32_t word0 = 0;
    uint32_t word1 = 0;

    static const char* TypeName() { return "HumanPoseMask"; }
    template <class B>
    void Transfer(B& blob);
};

struct SkeletonMaskElement
{
    uint32_t m_PathHash = 0;
    float m_Weight = 0.0f;

    static const char* TypeName() { return "SkeletonMaskElement"; }
    template <class B>
    void Transfer(B& blob);
};

struct SkeletonMask
{
    uint32_t m_Count = 0;
    OffsetPtr<SkeletonMaskElement> m_Data;

    static const char* TypeName() { return "SkeletonMask"; }
    template <class B>
    void Transfer(B& blob);
};

struct ConditionConstant
{
    uint32_t m_ConditionMode = 1; // 1 if, 2 if not, 3 greater, 4 less, 5 exit time, 6 equals, 7 not equal
    uint32_t m_EventID = 0;
    float m_EventThreshold = 0.0f;
    float m_ExitTime = 0.0f; // normalized time of the source state

    static const char* TypeName() { return "ConditionConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct TransitionConstant
{
    uint32_t m_ConditionConstantCount = 0;
    OffsetPtr<OffsetPtr<ConditionConstant>> m_ConditionConstantArray;
    uint32_t m_DestinationState = 0; // index in the same state machine
    uint32_t m_ID = 0;
    uint32_t m_UserID = 0;
    float m_TransitionDuration = 0.0f; // in normalized time of the source state
    float m_TransitionOffset = 0.0f;   // normalized time at which the destination starts
    bool m_Atomic = true;
    bool m_CanTransitionToSelf = false;

    static const char* TypeName() { return "TransitionConstant"; }
    template <class B>
    void Transfer(B& blob);
};

// The 1D data: one threshold per child, ascending.
struct Blend1dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<float> m_ChildThresholdArray;

    // Stored type trees name the 1D data like the 2D data.
    static const char* TypeName() { return "Blend2dDataConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct MotionNeighborList
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_NeighborArray;

    static const char* TypeName() { return "MotionNeighborList"; }
    template <class B>
    void Transfer(B& blob);
};

// The 2D data of n children; the pair arrays hold n * n entries, the pair (i, j) at i + j * n.
struct Blend2dDataConstant
{
    uint32_t m_ChildCount = 0;
    OffsetPtr<Vector2f> m_ChildPositionArray;
    uint32_t m_ChildMagnitudeCount = 0;
    OffsetPtr<float> m_ChildMagnitudeArray;
    uint32_t m_ChildPairVectorCount = 0;
    OffsetPtr<Vector2f> m_ChildPairVectorArray;
    uint32_t m_ChildPairAvgMagInvCount = 0;
    OffsetPtr<float> m_ChildPairAvgMagInvArray;
    uint32_t m_ChildNeighborListCount = 0;
    OffsetPtr<MotionNeighborList> m_ChildNeighborListArray;

    static const char* TypeName() { return "Blend2dDataConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct BlendTreeNodeConstant
{
    uint32_t m_BlendType = 0; // 0 1D, 1 simple directional, 2 freeform directional, 3 freeform cartesian
    uint32_t m_BlendEventID = 0xFFFFFFFFu;
    uint32_t m_BlendEventYID = 0xFFFFFFFFu;
    uint32_t m_ChildCount = 0;
    OffsetPtr<uint32_t> m_ChildIndices; // positions in the tree's node array, each after this node
    OffsetPtr<Blend1dDataConstant> m_Blend1dData;
    OffsetPtr<Blend2dDataConstant> m_Blend2dData;
    uint32_t m_ClipID = 0xFFFFFFFFu; // 0xFFFFFFFF: an inner node
    uint32_t m_ClipIndex = 0xFFFFFFFFu;
    float m_Duration = 0.0f; // factor on the clip's length; negative plays backwards
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;

    static constexpr int kVersion = 2;
    static const char* TypeName() { return "BlendTreeNodeConstant"; }
    template <class B>
    void Transfer(B& blob);
};

// Node 0 is the root; every child lies after its parent.
struct BlendTreeConstant
{
    uint32_t m_NodeCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeNodeConstant>> m_NodeArray;

    static const char* TypeName() { return "BlendTreeConstant"; }
    template <class B>
    void Transfer(B& blob);
};

// The clips of one motion set's motion, in leaf order, and where they start among the animation set's
// clip records.
struct LeafInfoConstant
{
    uint32_t m_Count = 0;
    OffsetPtr<uint32_t> m_IDArray;
    uint32_t m_IndexOffset = 0;

    static const char* TypeName() { return "LeafInfoConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct StateConstant
{
    uint32_t m_TransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_TransitionConstantArray; // in priority order
    // One count for both per-motion-set arrays (the state machine's motion set count).
    uint32_t m_BlendTreeCount = 0;
    OffsetPtr<int32_t> m_BlendTreeConstantIndexArray; // per motion set, -1 for none
    OffsetPtr<LeafInfoConstant> m_LeafInfoArray;
    uint32_t m_BlendTreeConstantCount = 0;
    OffsetPtr<OffsetPtr<BlendTreeConstant>> m_BlendTreeConstantArray;
    uint32_t m_NameID = 0;
    uint32_t m_PathID = 0;
    uint32_t m_TagID = 0;
    float m_Speed = 1.0f;
    float m_CycleOffset = 0.0f;
    bool m_IKOnFeet = true;
    bool m_Loop = false;
    bool m_Mirror = false;

    static const char* TypeName() { return "StateConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct StateMachineConstant
{
    uint32_t m_StateConstantCount = 0;
    OffsetPtr<OffsetPtr<StateConstant>> m_StateConstantArray;
    uint32_t m_AnyStateTransitionConstantCount = 0;
    OffsetPtr<OffsetPtr<TransitionConstant>> m_AnyStateTransitionConstantArray;
    uint32_t m_DefaultState = 0;
    uint32_t m_MotionSetCount = 0; // 1 plus the layers synchronized to this state machine

    static const char* TypeName() { return "StateMachineConstant"; }
    template <class B>
    void Transfer(B& blob);
};

struct LayerConstant
{
    uint32_t m_StateMachineIndex = 0xFFFFFFFFu;
    uint32_t m_StateMachineMotionSetIndex = 0;
    HumanPoseMask m_BodyMask;
    OffsetPtr<SkeletonMask> m_SkeletonMask;
    uint32_t m_Binding = 0;
    int32_t m_LayerBlendingMode = 0; // 1 additive, anything else overrides
    float m_DefaultWeight = 0.0f;
    bool m_IKPass = true;
    bool m_SyncedLayerAffectsTiming = false;

    static const char* TypeName() { return "LayerConstant"; }
    template <class B>
    void Transfer(B& blob);
};

// The controller's blob root (type-tree version 2 of its asset).
struct alignas(16) ControllerConstant
{
    uint32_t m_LayerCount = 0;
    OffsetPtr<OffsetPtr<LayerConstant>> m_LayerArray;
    uint32_t m_StateMachineCount = 0;
    OffsetPtr<OffsetPtr<StateMachineConstant>> m_StateMachineArray;
    OffsetPtr<ValueArrayConstant> m_Values;
    OffsetPtr<ValueArray> m_DefaultValues;

    static const char* TypeName() { return "ControllerConstant"; }
    template <class B>
    void Transfer(B& blob);
};

// Null when every stored index of a loaded constant lies inside what it indexes, else what is wrong:
// layers' state machines and motion sets, default and destination states, per-motion-set array lengths,
// blend tree indices, child indices (each after its parent) and per-child data sizes of blend nodes.
const char* CheckControllerConstant(const ControllerConstant& constant);

// The field renames older controller streams need.
void RegisterControllerConstantFieldRenames();

} // namespace kinetra
