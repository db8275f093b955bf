// The state machine runtime: advances one state machine of a controller constant by one frame for one
// animator: which state plays, which transition starts, how far it has come and when it ends, and the clips
// of every motion set of the current and the next state with their weights and playback flags.
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/BlendTree.h"
#include "Runtime/Kinetra/ControllerConstant.h"

namespace kinetra
{
namespace memory
{
class Allocator;
}
struct AnimationSet;

// Transition ids: j for the current state's transition j, kAnyStateTransitionBase + j for any-state
// transition j, kGotoTransitionId for one requested by a script.
constexpr uint32_t kAnyStateTransitionBase = 20000;
constexpr uint32_t kGotoTransitionId = 30000;

// Kept per state machine and animator; field names as serialized.
struct StateMachineMemory
{
    uint32_t m_MotionSetCount = 0;
    OffsetPtr<float> m_MotionSetAutoWeightArray; // one per motion set
    uint32_t m_CurrentStateIndex = 0;
    uint32_t m_NextStateIndex = 0;
    uint32_t m_TransitionId = 0;
    float m_CurrentStatePreviousTime = 0.0f; // normalized
    float m_NextStatePreviousTime = 0.0f;
    float m_CurrentStateDuration = 0.0f; // seconds
    float m_NextStateDuration = 0.0f;
    float m_ExitStateDuration = 0.0f; // carried only
    float m_TransitionTime = 0.0f;    // 0 at the start, 1 or more at the end
    float m_TransitionDuration = 0.0f;
    float m_TransitionOffset = 0.0f;
    bool m_InInterruptedTransition = false;
    bool m_InTransition = false;
    bool m_ActiveGotoState = false;
};

// One per layer: a script's jump request, or the start of a transition that has just begun (state id 0).
struct GotoStateInfo
{
    uint32_t m_StateID = 0; // path or name id of the target state
    float m_NormalizedTime = 0.0f;
    float m_TransitionDuration = 0.0f;
    float m_TransitionTime = 0.0f;
    float m_TimeOffset = 0.0f; // seconds added to the destination's start
};

struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ValueArray* m_Values = nullptr;
    const float* m_MotionSetWeights = nullptr; // one per motion set
    GotoStateInfo* m_GotoStateInfo = nullptr;
};

// The clips one state plays in one motion set; every array has the leaf capacity.
struct StateLeafList
{
    uint32_t m_Count = 0;
    uint32_t* m_ClipIndex = nullptr; // among the animation set's clip records
    float* m_Weight = nullptr;
    bool* m_Reverse = nullptr;
    bool* m_Mirror = nullptr;
    float* m_CycleOffset = nullptr;
};

struct StateOutput
{
    StateLeafList* m_LeafLists = nullptr; // one per motion set
    float m_NormalizedTime = 0.0f;
    float m_PreviousNormalizedTime = 0.0f;
    bool m_IKOnFeet = false;
};

struct StateMachineOutput
{
    float m_BlendFactor = 0.0f; // weight of the next state
    StateOutput m_Current;
    StateOutput m_Next;
    uint32_t m_MotionSetCount = 0;
    uint32_t m_LeafCapacity = 0;
};

struct BlendTreeWorkspaceSet
{
    uint32_t m_Count = 0;
    BlendTreeInput** m_Inputs = nullptr;
    BlendTreeOutput** m_Outputs = nullptr;
    BlendTreeWorkspace** m_Workspaces = nullptr;
};

// The current state's leaves as its last evaluation left them in the output's lists, with what they were
// worked out from: a state's blend trees read nothing but the float parameters, the motion set weight and the
// clip lengths, and the lists take the state's speed sign, mirror flag and cycle offset, so while those are
// the same (bit for bit) the lists and the duration are too. Kept for a
// machine of one motion set whose parameters hold at most kFloats floats.
struct SteadyStateLeaves
{
    static constexpr uint32_t kFloats = 8;
    const StateConstant* m_State = nullptr; // null: nothing kept
    const uint32_t* m_List = nullptr;       // the output list they are in (its clip indices)
    const AnimationSet* m_AnimationSet = nullptr;
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    uint32_t m_FloatCount = 0;
    float m_Floats[kFloats] = {};
    float m_MotionSetWeight = 0.0f;
    float m_Speed = 0.0f; // the state's playback fields the lists carry
    float m_CycleOffset = 0.0f;
    bool m_Mirror = false;
    uint32_t m_LeafCount = 0;
    float m_Leaves = 0.0f; // the weighted duration sum of the leaves
};

// For the steady frame of one state: each of its transitions (the any-state ones first, then the state's own)
// with the bool parameter slot of its first condition on a bool or trigger parameter, and the value that fails
// that condition: while the slot holds that value the transition does not pass, without its evaluation.
// Resolved once for the state, the parameter constant and the parameter array they were found in.
struct SteadyTransitionGates
{
    static constexpr uint32_t kTransitions = 8;
    static constexpr uint32_t kNoGate = 0xFFFFFFFFu;
    const StateConstant* m_State = nullptr; // null: nothing resolved
    const ValueArrayConstant* m_ValuesConstant = nullptr;
    const ValueArray* m_Values = nullptr;
    uint32_t m_BoolCount = 0;
    uint32_t m_Slot[kTransitions] = {}; // kNoGate: evaluated every frame
    bool m_Fails[kTransitions] = {};
};

struct StateMachineWorkspace
{
    BlendTreeWorkspaceSet* m_BlendTreeSet = nullptr;
    const ValueArrayConstant* m_ValuesConstant = nullptr; // set by the caller each frame
    bool* m_ConsumedTriggers = nullptr;                   // the caller's, one per bool slot; may be null
    uint32_t m_ConsumedTriggerCount = 0;                  // how many flags m_ConsumedTriggers holds
    bool m_KeepSteadyLeaves = true;                       // false: every frame evaluates the trees (tests)
    SteadyStateLeaves m_Steady;
    SteadyTransitionGates m_Gates;
};

StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);
BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t nodeCapacity,
                                                   uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator);

// The first state whose path id or name id is id, else 0xFFFFFFFF.
uint32_t GetStateIndex(const StateMachineConstant& constant, uint32_t id);
// The transition a transition id names from state (null for a goto or an index outside its array).
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, uint32_t state,
                                                uint32_t transitionId);

// Advances one frame. The leaf capacity of output and workspace must reach the largest number of leaves with
// weight any state's motion can yield.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const AnimationSet* animationSet);

// The frame of EvaluateStateMachine for a machine of one motion set in its current state, in no transition and
// without a pending request, whose kept leaves hold (SteadyStateLeaves) and none of whose transitions' conditions
// pass: the same results (the state's times and duration, its leaf list, the auto weight) without the general
// steps. False, with nothing changed, for any other frame.
bool EvaluateSteadyStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                                StateMachineOutput& output, StateMachineMemory& memory,
                                StateMachineWorkspace& workspace, const AnimationSet* animationSet);

} // namespace kinetra
