// State machine records and the per-frame advance: transition tests, state times, transition progress.
//
// Rules kept: only a transition started in the frame adds its overshoot to the progress; a state without motions has
// duration 0 at any speed (speed 0 with motions: infinite duration, a standing time, no start offset); consumed
// triggers are flagged only when the caller gave the flag array.
#include "Runtime/Kinetra/StateMachine.h"

#include <cmath>
#include <cstring>

#include "Runtime/Kinetra/Allocator.h"

namespace kinetra
{
namespace
{

// Lets the teardown of half-built records pass pointers that were never filled.
template <class T>
void Free(T* pointer, memory::Allocator& allocator)
{
    if (pointer != nullptr)
        allocator.Deallocate(pointer);
}

void FreeLeafList(StateLeafList& list, memory::Allocator& allocator)
{
    Free(list.m_ClipIndex, allocator);
    Free(list.m_Weight, allocator);
    Free(list.m_Reverse, allocator);
    Free(list.m_Mirror, allocator);
    Free(list.m_CycleOffset, allocator);
}

// On failure it returns at once and frees nothing: the caller releases the partial lists through
// FreeLeafLists. That cleanup relies on pointers not yet assigned being null.
bool CreateLeafLists(StateOutput& state, uint32_t motionSets, uint32_t capacity, memory::Allocator& allocator)
{
    if (motionSets == 0)
        return true;
    state.m_LeafLists = memory::NewArray<StateLeafList>(allocator, motionSets);
    if (state.m_LeafLists == nullptr)
        return false;
    // With no capacity the list records exist but have no arrays, so their counts can still be
    // reset.
    if (capacity == 0)
        return true;
    for (uint32_t i = 0; i < motionSets; ++i)
    {
        StateLeafList& list = state.m_LeafLists[i];
        list.m_ClipIndex = memory::NewArray<uint32_t>(allocator, capacity);
        list.m_Weight = memory::NewArray<float>(allocator, capacity);
        list.m_Reverse = memory::NewArray<bool>(allocator, capacity);
        list.m_Mirror = memory::NewArray<bool>(allocator, capacity);
        list.m_CycleOffset = memory::NewArray<float>(allocator, capacity);
        if (list.m_ClipIndex == nullptr || list.m_Weight == nullptr || list.m_Reverse == nullptr ||
            list.m_Mirror == nullptr || list.m_CycleOffset == nullptr)
            return false;
    }
    return true;
}

// The count must be the one the lists were created with. DestroyStateMachineOutput passes the
// count stored in the output.
void FreeLeafLists(StateOutput& state, uint32_t motionSets, memory::Allocator& allocator)
{
    if (state.m_LeafLists == nullptr)
        return;
    for (uint32_t i = 0; i < motionSets; ++i)
        FreeLeafList(state.m_LeafLists[i], allocator);
    allocator.Deallocate(state.m_LeafLists);
}

// Two steps: the motion set picks an entry of the index array, and that entry picks the tree. Null
// means the state has no motion in that set, whether the set is beyond the array or the index is
// negative or out of range. Callers treat it as a set to skip.
const BlendTreeConstant* MotionOf(const StateConstant& state, uint32_t motionSet)
{
    if (motionSet >= state.m_BlendTreeCount)
        return nullptr;
    const int32_t k = state.m_BlendTreeConstantIndexArray[motionSet];
    if (k < 0 || uint32_t(k) >= state.m_BlendTreeConstantCount)
        return nullptr;
    return state.m_BlendTreeConstantArray[k].Get();
}

// Times are normalised: 1 is one full run of the state. The interval from previousTime to time is
// what the exit-time conditions test.
struct TransitionInput
{
    const ValueArray* values;
    float time;
    float previousTime;
    float duration;
};

// Returns whether every condition holds; overshoot keeps the last passing exit-time condition's overshoot.
bool EvaluateTransition(const TransitionConstant& transition, const TransitionInput& input,
                        const ValueArrayConstant* constant, float& overshoot)
{
    overshoot = 0.0f;
    // A transition without conditions does not fire by itself. Without this test the loop below
    // would be skipped and the result would be true.
    if (transition.m_ConditionConstantCount == 0)
        return false;
    for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
    {
        const ConditionConstant& condition = *transition.m_ConditionConstantArray[c];
        bool passed = false;
        const uint32_t mode = condition.m_ConditionMode;
        // Mode 5 tests time and the other modes test a parameter, so it is taken out before the
        // range test below. Modes 0 and above 7 leave passed false and so block the transition.
        if (mode == 5)
        {
            const float exit = condition.m_ExitTime;
            const float t = input.time;
            const float p = input.previousTime;
            // Exit times up to 1 recur in each cycle, so only the fractions of both times are
            // compared. Later ones are compared with the unwrapped times and are crossed once.
            if (exit <= 1.0f)
            {
                const float a = std::fmod(p, 1.0f);
                const float b = std::fmod(t, 1.0f);
                float a2 = a;
                float b2 = b;
                // The interval ran over a cycle end. It is looked at twice, once shifted to the
                // new cycle and once to the old. From 0.9 to 1.1: a = 0.9, b = 0.1, a2 = -0.1, b2
                // = 1.1.
                if (b < a)
                {
                    a2 = a - 1.0f;
                    b2 = b + 1.0f;
                }
                // The crossing lies in the new cycle. In the example an exit time of 0.05 is
                // inside (-0.1, 0.1] and the overshoot is 0.05. The interval is open at its start
                // and closed at its end, so two adjoining frames don't both pass on the same
                // crossing.
                if (a2 < exit && exit <= b)
                {
                    passed = true;
                    overshoot = b - exit;
                }
                else if (a < exit && exit <= b2)
                {
                    passed = true;
                    overshoot = b2 - exit;
                }
            }
            else if (p < exit && exit <= t)
            {
                passed = true;
                overshoot = t - exit;
            }
        }
        else if (mode >= 1 && mode <= 7)
        {
            // The condition names its parameter by id. The record found gives the kind and the
            // index into the value array of that kind.
            const int32_t found = LookupValueById(constant, condition.m_EventID);
            if (found >= 0)
            {
                const ValueConstant& value = constant->m_ValueArray[found];
                const ValueArray& values = *input.values;
                switch (mode)
                {
                // A parameter is read from the array of its own kind only, inside that array: a condition on
                // a parameter of another kind does not pass, as one on a missing parameter does not.
                case 1:
                case 2:
                    if ((value.m_Type == kBoolType || value.m_Type == kTriggerType) && value.m_Index < values.m_BoolCount)
                    {
                        const bool b = values.m_BoolValues[value.m_Index];
                        passed = mode == 1 ? b : !b;
                    }
                    break;
                case 6:
                case 7:
                    if (value.m_Type == kIntType && value.m_Index < values.m_IntCount)
                    {
                        // Integers are compared as floats, so the equality is exact only up to
                        // 2^24 in magnitude.
                        const float v = float(values.m_IntValues[value.m_Index]);
                        passed = mode == 6 ? v == condition.m_EventThreshold : v != condition.m_EventThreshold;
                    }
                    break;
                default: // 3 and 4
                    if ((value.m_Type == kIntType && value.m_Index < values.m_IntCount) ||
                        (value.m_Type == kFloatType && value.m_Index < values.m_FloatCount))
                    {
                        const float v = value.m_Type == kIntType ? float(values.m_IntValues[value.m_Index])
                                                                 : values.m_FloatValues[value.m_Index];
                        passed = mode == 3 ? v > condition.m_EventThreshold : v < condition.m_EventThreshold;
                    }
                    break;
                }
            }
        }
        // All conditions must hold, so the first failure ends the test. overshoot may then already
        // hold a value, which callers use only when the result is true.
        if (!passed)
            return false;
    }
    return true;
}

// Evaluates the state's tree for each motion set, copies the leaves into the output lists and
// returns the blended length of the motions at speed 1. Lists are appended to, so their counts
// must be 0 on entry, as EvaluateState ensures. The tree inputs, outputs and workspaces are shared
// by the current and the next state, so the leaves have to be copied out before the other state
// runs.
float EvaluateStateLeaves(const StateConstant& state, StateOutput& output, StateMachineWorkspace& workspace,
                          const StateMachineInput& input, uint32_t motionSets, const AnimationSet* animationSet)
{
    BlendTreeWorkspaceSet& set = *workspace.m_BlendTreeSet;
    float sum = 0.0f;
    for (uint32_t i = 0; i < motionSets; ++i)
    {
        const BlendTreeConstant* tree = MotionOf(state, i);
        if (tree == nullptr)
            continue;
        BlendTreeInput& treeInput = *set.m_Inputs[i];
        BlendTreeOutput& treeOutput = *set.m_Outputs[i];
        treeInput.m_ValuesConstant = workspace.m_ValuesConstant;
        treeInput.m_Values = input.m_Values;
        const LeafInfoConstant& info = state.m_LeafInfoArray[i];
        EvaluateBlendTree(*tree, treeInput, treeOutput, *set.m_Workspaces[i], animationSet, info.m_IndexOffset);

        StateLeafList& list = output.m_LeafLists[i];
        uint32_t search = 0;
        for (uint32_t l = 0; l < treeOutput.m_LeafCapacity; ++l)
        {
            const BlendTreeLeaf& leaf = treeOutput.m_Leaves[l];
            // This id ends the used leaves; a full output ends at its capacity instead.
            if (leaf.m_ClipID == 0xFFFFFFFFu)
                break;
            // The slot is filled before the clip is looked up but counts only once m_Count is
            // raised. If the lookup fails, the written values lie beyond the count and are
            // ignored.
            const uint32_t at = list.m_Count;
            list.m_Weight[at] = leaf.m_Weight;
            // A comparison of two flags acts as an exclusive or: a reversed leaf in a state of
            // negative speed plays forwards again. Mirroring combines in the same way.
            list.m_Reverse[at] = (state.m_Speed < 0.0f) != leaf.m_Reverse;
            list.m_Mirror[at] = state.m_Mirror != leaf.m_Mirror;
            list.m_CycleOffset[at] = leaf.m_CycleOffset + state.m_CycleOffset;
            // The search resumes behind the last match, so leaves must come in the order of
            // m_IDArray, and a clip used twice gets two entries. With ids {7, 9, 7}, leaves 7 and
            // 7 match positions 0 and 2.
            uint32_t w = search;
            while (w < info.m_Count && info.m_IDArray[w] != leaf.m_ClipID)
                ++w;
            if (w == info.m_Count)
                break; // an unknown clip: neither it nor any later leaf is matched
            list.m_ClipIndex[at] = info.m_IndexOffset + w;
            ++list.m_Count;
            search = w + 1;
        }

        // Later motion sets cover earlier ones, so each set's duration is scaled by what the later
        // sets with a motion leave free. Example: durations 2 and 4 with weights 1 and 0.25 give
        // 0.75 * 2 * 1 + 1 * 4 * 0.25 = 2.5.
        float g = 1.0f;
        for (uint32_t f = motionSets - 1; f > i; --f)
            if (MotionOf(state, f) != nullptr)
                g *= 1.0f - input.m_MotionSetWeights[f];
        sum += g * (treeOutput.m_Duration * input.m_MotionSetWeights[i]);
    }
    return sum;
}

// n floats bit for bit (a handful: compared in place, without a library call).
bool SameBits(const float* a, const float* b, uint32_t n)
{
    // Comparing bits instead of values makes 0 and -0 differ and lets a NaN match an identical
    // NaN, so a hit means the same input. With n = 0 neither pointer is read.
    for (uint32_t i = 0; i < n; ++i)
    {
        uint32_t x, y;
        std::memcpy(&x, a + i, sizeof(x));
        std::memcpy(&y, b + i, sizeof(y));
        if (x != y)
            return false;
    }
    return true;
}

// The current state's leaves of a machine of one motion set: the kept lists when nothing they depend on
// changed, else the trees evaluated and kept.
// Whether the kept leaves are those the current state's trees would give now.
[[gnu::always_inline]] inline bool KeptLeavesHold(const StateConstant& state, const StateOutput& output,
                                                  const StateMachineWorkspace& workspace,
                                                  const StateMachineInput& input, const AnimationSet* animationSet)
{
    const SteadyStateLeaves& kept = workspace.m_Steady;
    const ValueArray& values = *input.m_Values;
    const uint32_t floats = values.m_FloatCount;
    const float* current = floats != 0 ? values.m_FloatValues.Get() : nullptr;
    const float weight = input.m_MotionSetWeights[0];
    const uint32_t* list = output.m_LeafLists[0].m_ClipIndex;
    // The state pointer comes first: an empty record holds null there and fails at once. The float
    // counts are compared before SameBits, so it reads no more floats than the record stored. Of
    // the parameters only the floats are compared; a tree input of another kind would have to be
    // added here and in CurrentStateLeaves.
    return kept.m_State == &state && kept.m_List == list && kept.m_AnimationSet == animationSet &&
           kept.m_ValuesConstant == workspace.m_ValuesConstant && kept.m_FloatCount == floats &&
           std::memcmp(&kept.m_MotionSetWeight, &weight, sizeof(float)) == 0 &&
           std::memcmp(&kept.m_Speed, &state.m_Speed, sizeof(float)) == 0 &&
           std::memcmp(&kept.m_CycleOffset, &state.m_CycleOffset, sizeof(float)) == 0 &&
           kept.m_Mirror == state.m_Mirror && SameBits(kept.m_Floats, current, floats);
}

float CurrentStateLeaves(const StateConstant& state, StateOutput& output, StateMachineWorkspace& workspace,
                         const StateMachineInput& input, const AnimationSet* animationSet)
{
    SteadyStateLeaves& kept = workspace.m_Steady;
    const ValueArray& values = *input.m_Values;
    const uint32_t floats = values.m_FloatCount;
    const float* current = floats != 0 ? values.m_FloatValues.Get() : nullptr;
    const float weight = input.m_MotionSetWeights[0];
    const uint32_t* list = output.m_LeafLists[0].m_ClipIndex;
    if (KeptLeavesHold(state, output, workspace, input, animationSet))
    {
        // EvaluateState has just set the count to 0, but the arrays still hold the leaves of the
        // last evaluation. Restoring the count makes them visible again.
        output.m_LeafLists[0].m_Count = kept.m_LeafCount;
        return kept.m_Leaves;
    }
    const float leaves = EvaluateStateLeaves(state, output, workspace, input, 1, animationSet);
    // The evaluation has overwritten the lists, so the old record no longer describes them. It
    // stays empty if the floats don't fit, and the trees then run each frame.
    kept.m_State = nullptr;
    if (floats <= SteadyStateLeaves::kFloats)
    {
        kept.m_State = &state;
        kept.m_List = list;
        kept.m_AnimationSet = animationSet;
        kept.m_ValuesConstant = workspace.m_ValuesConstant;
        kept.m_FloatCount = floats;
        if (floats != 0)
            std::memcpy(kept.m_Floats, current, sizeof(float) * floats);
        kept.m_MotionSetWeight = weight;
        kept.m_Speed = state.m_Speed;
        kept.m_CycleOffset = state.m_CycleOffset;
        kept.m_Mirror = state.m_Mirror;
        // Kept with the result because the count in the output is reset each frame.
        kept.m_LeafCount = output.m_LeafLists[0].m_Count;
        kept.m_Leaves = leaves;
    }
    return leaves;
}

// Gets the leaves first, since their blended length sets how far the normalised time moves, then
// stores time and duration in the memory fields of the current or the next state. Duration is in
// seconds: leaves of 3 at speed -1.5 last 2. Time runs forwards even at negative speed, because
// the direction is carried by the leaves' reverse flags.
float EvaluateState(const StateConstant& state, const StateMachineInput& input, StateMachineMemory& memory,
                    StateOutput& output, StateMachineWorkspace& workspace, bool isCurrent, uint32_t motionSets,
                    const AnimationSet* animationSet)
{
    for (uint32_t i = 0; i < motionSets; ++i)
        output.m_LeafLists[i].m_Count = 0;
    output.m_IKOnFeet = state.m_IKOnFeet;
    // There is one record of kept leaves, so only the current state of a machine with one motion
    // set uses it. A next state is always evaluated in full.
    const float leaves = isCurrent && motionSets == 1 && workspace.m_KeepSteadyLeaves
                             ? CurrentStateLeaves(state, output, workspace, input, animationSet)
                             : EvaluateStateLeaves(state, output, workspace, input, motionSets, animationSet);
    // A state without motions has duration 0 at every speed (0 / 0 would have none); with motions, speed 0
    // gives an infinite duration and a time that stands still.
    const float duration = leaves == 0.0f ? 0.0f : leaves / std::fabs(state.m_Speed);
    // Avoids dividing by zero: a state without motions advances one unit of normalised time per
    // second.
    const float f = duration == 0.0f ? 1.0f : duration;
    GotoStateInfo& go = *input.m_GotoStateInfo;
    float time;
    float previous;
    // The usual case continues from the stored time. A pending request with a nonzero state id
    // also comes here, because it names a state to move to and is left to EvaluateStateMachine.
    if (!memory.m_ActiveGotoState || go.m_StateID != 0)
    {
        previous = isCurrent ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
        time = previous + input.m_DeltaTime / f;
    }
    else
    {
        // A request with state id 0 places the state being evaluated. Example: start 0.25, offset
        // 0.5 seconds and duration 2 give 0.25 + 0.25 = 0.5; a delta of 0.1 puts the previous time
        // at 0.45.
        time = go.m_NormalizedTime + go.m_TimeOffset / f;
        previous = time - input.m_DeltaTime / f;
        // Cleared so that the request is used once and the next evaluation continues from the
        // stored time.
        memory.m_ActiveGotoState = false;
        go.m_TimeOffset = 0.0f;
    }
    output.m_NormalizedTime = time;
    output.m_PreviousNormalizedTime = previous;
    if (isCurrent)
    {
        // The stored time becomes the previous time of the next frame, so a state must be
        // evaluated once per frame at most.
        memory.m_CurrentStatePreviousTime = time;
        memory.m_CurrentStateDuration = duration;
    }
    else
    {
        memory.m_NextStatePreviousTime = time;
        memory.m_NextStateDuration = duration;
    }
    return duration;
}

bool HasLeaves(const StateOutput& output, uint32_t motionSet) { return output.m_LeafLists[motionSet].m_Count != 0; }

} // namespace

// Returns null if either allocation fails, with nothing left allocated. The machine starts in the
// default state with all automatic weights at 0.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    StateMachineMemory* memory = memory::New<StateMachineMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    if (constant.m_MotionSetCount != 0)
    {
        // Set stores a null offset when the allocation failed, which is why the test can follow
        // it.
        memory->m_MotionSetAutoWeightArray.Set(memory::NewArray<float>(allocator, constant.m_MotionSetCount));
        if (memory->m_MotionSetAutoWeightArray.IsNull())
        {
            allocator.Deallocate(memory);
            return nullptr;
        }
        for (uint32_t i = 0; i < constant.m_MotionSetCount; ++i)
            memory->m_MotionSetAutoWeightArray[i] = 0.0f;
    }
    memory->m_MotionSetCount = constant.m_MotionSetCount;
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    Free(memory->m_MotionSetAutoWeightArray.Get(), allocator);
    allocator.Deallocate(memory);
}

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator)
{
    StateMachineOutput* output = memory::New<StateMachineOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    // The count is stored before the lists are made, because DestroyStateMachineOutput uses it to
    // walk them after a failure.
    output->m_MotionSetCount = constant.m_MotionSetCount;
    output->m_LeafCapacity = leafCapacity;
    if (!CreateLeafLists(output->m_Current, constant.m_MotionSetCount, leafCapacity, allocator) ||
        !CreateLeafLists(output->m_Next, constant.m_MotionSetCount, leafCapacity, allocator))
    {
        DestroyStateMachineOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    FreeLeafLists(output->m_Current, output->m_MotionSetCount, allocator);
    FreeLeafLists(output->m_Next, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}

BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t nodeCapacity,
                                                   uint32_t leafCapacity, memory::Allocator& allocator)
{
    BlendTreeWorkspaceSet* set = memory::New<BlendTreeWorkspaceSet>(allocator);
    // With no motion sets the set is valid but has no arrays, and its count stays at its initial
    // value.
    if (set == nullptr || motionSetCount == 0)
        return set;
    set->m_Inputs = memory::NewArray<BlendTreeInput*>(allocator, motionSetCount);
    set->m_Outputs = memory::NewArray<BlendTreeOutput*>(allocator, motionSetCount);
    set->m_Workspaces = memory::NewArray<BlendTreeWorkspace*>(allocator, motionSetCount);
    bool complete = set->m_Inputs != nullptr && set->m_Outputs != nullptr && set->m_Workspaces != nullptr;
    if (complete)
    {
        // Set only when all three arrays exist, so the destroy function does not index a missing
        // one.
        set->m_Count = motionSetCount;
        // All entries are nulled before the first is created. If creation fails at set 1 of 3, the
        // destroy function then sees null for those not reached.
        for (uint32_t i = 0; i < motionSetCount; ++i)
            set->m_Inputs[i] = nullptr, set->m_Outputs[i] = nullptr, set->m_Workspaces[i] = nullptr;
        for (uint32_t i = 0; i < motionSetCount && complete; ++i)
        {
            set->m_Inputs[i] = CreateBlendTreeInput(allocator);
            set->m_Outputs[i] = CreateBlendTreeOutput(leafCapacity, allocator);
            set->m_Workspaces[i] = CreateBlendTreeWorkspace(nodeCapacity, allocator);
            complete = set->m_Inputs[i] != nullptr && set->m_Outputs[i] != nullptr && set->m_Workspaces[i] != nullptr;
        }
    }
    if (!complete)
    {
        DestroyBlendTreeWorkspaceSet(set, allocator);
        return nullptr;
    }
    return set;
}

// Also used on partly built sets. The elements go first, since their pointers are held in the
// arrays released after them.
void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    for (uint32_t i = 0; i < set->m_Count; ++i)
    {
        DestroyBlendTreeInput(set->m_Inputs[i], allocator);
        DestroyBlendTreeOutput(set->m_Outputs[i], allocator);
        DestroyBlendTreeWorkspace(set->m_Workspaces[i], allocator);
    }
    Free(set->m_Inputs, allocator);
    Free(set->m_Outputs, allocator);
    Free(set->m_Workspaces, allocator);
    allocator.Deallocate(set);
}

StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator)
{
    // The tree workspaces are reused by all states, so they are sized for the largest tree: trees
    // of 3, 7 and 5 nodes give a capacity of 7.
    uint32_t nodeCapacity = 0;
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *constant.m_StateConstantArray[s];
        for (uint32_t i = 0; i < state.m_BlendTreeCount; ++i)
            if (const BlendTreeConstant* tree = MotionOf(state, i))
                nodeCapacity = tree->m_NodeCount > nodeCapacity ? tree->m_NodeCount : nodeCapacity;
    }
    StateMachineWorkspace* workspace = memory::New<StateMachineWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    workspace->m_BlendTreeSet =
        CreateBlendTreeWorkspaceSet(constant.m_MotionSetCount, nodeCapacity, leafCapacity, allocator);
    if (workspace->m_BlendTreeSet == nullptr)
    {
        allocator.Deallocate(workspace);
        return nullptr;
    }
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    DestroyBlendTreeWorkspaceSet(workspace->m_BlendTreeSet, allocator);
    allocator.Deallocate(workspace);
}

// Accepts the hash of the path or of the name. The first state that matches either one wins, so a
// name used twice finds the earlier state. The result 0xFFFFFFFF means there is none.
uint32_t GetStateIndex(const StateMachineConstant& constant, uint32_t id)
{
    for (uint32_t s = 0; s < constant.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *constant.m_StateConstantArray[s];
        if (state.m_PathID == id || state.m_NameID == id)
            return s;
    }
    return 0xFFFFFFFFu;
}

// Splits the id into ranges: below kAnyStateTransitionBase it indexes the state's own list, from
// there up to kGotoTransitionId the any-state list. Null comes back for an index past its list and
// for a goto transition, which has no record. The state index itself is not checked.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& constant, uint32_t state,
                                                uint32_t transitionId)
{
    if (transitionId < kAnyStateTransitionBase)
    {
        const StateConstant& source = *constant.m_StateConstantArray[state];
        return transitionId < source.m_TransitionConstantCount ? source.m_TransitionConstantArray[transitionId].Get()
                                                               : nullptr;
    }
    if (transitionId < kGotoTransitionId)
    {
        const uint32_t j = transitionId - kAnyStateTransitionBase;
        return j < constant.m_AnyStateTransitionConstantCount ? constant.m_AnyStateTransitionConstantArray[j].Get()
                                                              : nullptr;
    }
    return nullptr;
}

// One frame in fixed order: evaluate the current state, take a goto request or else look for a
// passing transition, advance the transition and evaluate the next state, and finish it when its
// progress reaches 1. The order matters because the transition tests need the current state's
// times and the next state's start depends on the transition just chosen.
void EvaluateStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, StateMachineMemory& memory, StateMachineWorkspace& workspace,
                          const AnimationSet* animationSet)
{
    const uint32_t motionSets = constant.m_MotionSetCount;
    // Defaults for the early returns: without a transition the factor stays 0 and the next state
    // has no leaves.
    output.m_BlendFactor = 0.0f;
    for (uint32_t i = 0; i < motionSets; ++i)
        output.m_Current.m_LeafLists[i].m_Count = output.m_Next.m_LeafLists[i].m_Count = 0;
    if (constant.m_StateConstantCount == 0)
    {
        for (uint32_t i = 0; i < motionSets; ++i)
            memory.m_MotionSetAutoWeightArray[i] = 0.0f;
        return;
    }

    // Read once and kept. The end of a transition changes the memory's index, but this frame's
    // lookups are about the state it began with.
    const uint32_t s = memory.m_CurrentStateIndex;
    const float duration = EvaluateState(*constant.m_StateConstantArray[s], input, memory, output.m_Current,
                                         workspace, true, motionSets, animationSet);
    // Taken after EvaluateState, which has just set both times in the output.
    const TransitionInput transitionInput = {input.m_Values, output.m_Current.m_NormalizedTime,
                                             output.m_Current.m_PreviousNormalizedTime, duration};
    // Saved before a new transition can set the flag, since it decides both what may interrupt and
    // whether the new one counts as an interruption.
    const bool wasInTransition = memory.m_InTransition;
    const TransitionConstant* running =
        wasInTransition ? GetTransitionConstant(constant, s, memory.m_TransitionId) : nullptr;

    // A set counts fully when the current state plays something in it. If a transition is running,
    // the values are refined further down.
    for (uint32_t i = 0; i < motionSets; ++i)
        memory.m_MotionSetAutoWeightArray[i] = HasLeaves(output.m_Current, i) ? 1.0f : 0.0f;

    GotoStateInfo& go = *input.m_GotoStateInfo;
    bool started = false;
    // Only the overshoot of a transition started this frame moves a transition on.
    float overshoot = 0.0f;
    bool gotoStarted = false;
    if (memory.m_ActiveGotoState)
    {
        // Requests with state id 0 were already used up by EvaluateState, so a nonzero id is
        // expected here. If no state matches, the request stays pending and the ordinary
        // transitions are tried.
        const uint32_t target = GetStateIndex(constant, go.m_StateID);
        if (target != 0xFFFFFFFFu)
        {
            // Cleared before the next state is evaluated, so that state continues from
            // m_NextStatePreviousTime instead of being placed by the request.
            memory.m_ActiveGotoState = false;
            memory.m_InTransition = true;
            memory.m_NextStateIndex = target;
            memory.m_TransitionId = kGotoTransitionId;
            memory.m_TransitionDuration = go.m_TransitionDuration;
            memory.m_TransitionOffset = go.m_NormalizedTime;
            memory.m_TransitionTime = go.m_TransitionTime;
            // The target begins as far in as the transition is: with progress 0.2 and start 0.5 it
            // stands at 0.7, and EvaluateState then adds this frame's delta.
            memory.m_NextStatePreviousTime = go.m_TransitionTime + go.m_NormalizedTime;
            memory.m_InInterruptedTransition = wasInTransition;
            gotoStarted = true;
        }
    }

    // A running goto transition can be replaced only by another goto request. Ordinary transitions
    // wait until it has ended.
    if (!gotoStarted && !(wasInTransition && memory.m_TransitionId == kGotoTransitionId))
    {
        const StateConstant& current = *constant.m_StateConstantArray[s];
        uint32_t anyLimit = constant.m_AnyStateTransitionConstantCount;
        uint32_t ownLimit = current.m_TransitionConstantCount;
        // While a transition runs, only those with higher priority may interrupt it, and the
        // limits cut both lists down to them. Any-state transitions rank before the state's own,
        // and within a list the lower index ranks higher.
        if (wasInTransition)
        {
            // An atomic transition can't be interrupted, nor can one whose id finds no record.
            if (running == nullptr || running->m_Atomic)
                anyLimit = ownLimit = 0;
            else if (memory.m_TransitionId < kAnyStateTransitionBase)
                ownLimit = memory.m_TransitionId < ownLimit ? memory.m_TransitionId : ownLimit;
            else
            {
                const uint32_t j = memory.m_TransitionId - kAnyStateTransitionBase;
                anyLimit = j < anyLimit ? j : anyLimit;
                ownLimit = 0;
            }
        }
        // Pass 0 takes the any-state list and pass 1 the state's own. The first transition that
        // passes ends both loops.
        for (int pass = 0; pass < 2 && !started; ++pass)
        {
            const uint32_t limit = pass == 0 ? anyLimit : ownLimit;
            for (uint32_t j = 0; j < limit; ++j)
            {
                const TransitionConstant& transition = pass == 0 ? *constant.m_AnyStateTransitionConstantArray[j]
                                                                 : *current.m_TransitionConstantArray[j];
                float passedOvershoot = 0.0f;
                if (!EvaluateTransition(transition, transitionInput, workspace.m_ValuesConstant, passedOvershoot))
                    continue;
                // A transition back to the current state that is not allowed is passed over even
                // though its conditions hold, and the search goes on with the next one.
                if (!transition.m_CanTransitionToSelf && transition.m_DestinationState == s)
                    continue;
                started = true;
                overshoot = passedOvershoot;
                memory.m_InTransition = true;
                // An interruption replaces the next state and restarts the progress. The current
                // state stays the source, so the state being blended in before is dropped.
                memory.m_NextStateIndex = transition.m_DestinationState;
                memory.m_TransitionId = pass == 0 ? j + kAnyStateTransitionBase : j;
                memory.m_TransitionDuration = transition.m_TransitionDuration;
                memory.m_TransitionOffset = transition.m_TransitionOffset;
                memory.m_TransitionTime = 0.0f;
                memory.m_InInterruptedTransition = wasInTransition;
                // Hands the start position to the EvaluateState call for the next state: state id
                // 0 means "place this state", and that call clears the flag. Example: overshoot
                // 0.05 in a state of 2 seconds is 0.1 seconds, which a next state of 4 seconds
                // turns into 0.025 on top of its offset.
                memory.m_ActiveGotoState = true;
                go.m_StateID = 0;
                go.m_NormalizedTime = memory.m_TransitionOffset;
                // An infinite duration (speed 0) gives no start offset rather than 0 * infinity.
                go.m_TimeOffset = std::isfinite(duration) ? overshoot * duration : 0.0f;
                break;
            }
        }
    }

    if (!memory.m_InTransition)
        return;
    // Progress is measured in the current state's normalised time. A transition that started this
    // frame gets only its overshoot, as the rest of the frame lies before the exit point.
    const float advance = started ? 0.0f : input.m_DeltaTime / (duration == 0.0f ? 1.0f : duration);
    // Example: a delta of 0.1 in a state of 2 seconds advances 0.05, and a transition duration of
    // 0.25 makes that 0.2 of the way. A zero duration completes the transition in the same frame.
    const float increment =
        memory.m_TransitionDuration != 0.0f ? (advance + overshoot) / memory.m_TransitionDuration : 1.0f;
    memory.m_TransitionTime += increment;
    // The stored progress may pass 1; only the output is held to 0 to 1.
    output.m_BlendFactor = std::fmin(std::fmax(memory.m_TransitionTime, 0.0f), 1.0f);
    EvaluateState(*constant.m_StateConstantArray[memory.m_NextStateIndex], input, memory, output.m_Next, workspace,
                  false, motionSets, animationSet);
    // A set that only one side plays fades with the transition: with a factor of 0.3 it weighs 0.3
    // if only the next state has leaves and 0.7 if only the current one has. Sets played by both
    // keep 1, and those played by neither keep 0.
    for (uint32_t i = 0; i < motionSets; ++i)
    {
        const bool current = HasLeaves(output.m_Current, i);
        const bool next = HasLeaves(output.m_Next, i);
        if (!current && next)
            memory.m_MotionSetAutoWeightArray[i] = output.m_BlendFactor;
        else if (current && !next)
            memory.m_MotionSetAutoWeightArray[i] = 1.0f - output.m_BlendFactor;
    }
    if (memory.m_TransitionTime < 1.0f)
        return;

    // Must run before the reset below, which clears the id. Triggers are marked as used when the
    // transition ends, not when it starts. A goto transition finds no record and so consumes none.
    if (const TransitionConstant* ended = GetTransitionConstant(constant, s, memory.m_TransitionId))
        for (uint32_t c = 0; c < ended->m_ConditionConstantCount; ++c)
        {
            const ConditionConstant& condition = *ended->m_ConditionConstantArray[c];
            // Only a condition that needs the parameter to be true (mode 1) uses up a trigger.
            if (condition.m_ConditionMode != 1)
                continue;
            const int32_t found = LookupValueById(workspace.m_ValuesConstant, condition.m_EventID);
            if (found >= 0 && workspace.m_ValuesConstant->m_ValueArray[found].m_Type == kTriggerType &&
                workspace.m_ConsumedTriggers != nullptr &&
                workspace.m_ValuesConstant->m_ValueArray[found].m_Index < workspace.m_ConsumedTriggerCount)
                workspace.m_ConsumedTriggers[workspace.m_ValuesConstant->m_ValueArray[found].m_Index] = true;
        }
    // Clears the progress fields and makes the next state the current one, with the time and
    // duration it has reached, so the next frame continues it without a jump. The output is not
    // swapped: m_Current still holds the old state and m_Next the new one, and a factor of 1
    // stands for the new one alone.
    memory.m_InTransition = false;
    memory.m_TransitionTime = 0.0f;
    memory.m_TransitionId = 0;
    memory.m_TransitionDuration = 0.0f;
    memory.m_TransitionOffset = 0.0f;
    memory.m_CurrentStateIndex = memory.m_NextStateIndex;
    memory.m_InInterruptedTransition = false;
    memory.m_CurrentStatePreviousTime = memory.m_NextStatePreviousTime;
    memory.m_CurrentStateDuration = memory.m_NextStateDuration;
    output.m_BlendFactor = 1.0f;
}

namespace
{
// Numbers both lists as one, any-state transitions first: with two of them, j = 3 is the state's
// own transition 1. ResolveGates and EvaluateSteadyStateMachine share this numbering, so a slot
// filled by one fits the other.
const TransitionConstant& SteadyTransition(const StateMachineConstant& constant, const StateConstant& state, uint32_t j)
{
    const uint32_t any = constant.m_AnyStateTransitionConstantCount;
    return j < any ? *constant.m_AnyStateTransitionConstantArray[j] : *state.m_TransitionConstantArray[j - any];
}

// The gates of the state's transitions as EvaluateTransition reads their conditions; false when the state has
// more transitions than the record holds.
bool ResolveGates(const StateMachineConstant& constant, const StateConstant& state, const ValueArrayConstant* values,
                  const ValueArray& parameters, SteadyTransitionGates& gates)
{
    // Emptied first, so that a state with too many transitions does not leave an older state's
    // gates looking valid.
    gates.m_State = nullptr;
    const uint32_t count = constant.m_AnyStateTransitionConstantCount + state.m_TransitionConstantCount;
    if (count > SteadyTransitionGates::kTransitions)
        return false;
    for (uint32_t j = 0; j < count; ++j)
    {
        const TransitionConstant& transition = SteadyTransition(constant, state, j);
        // Means that the transition has no condition usable as a gate and must be evaluated in
        // full.
        gates.m_Slot[j] = SteadyTransitionGates::kNoGate;
        for (uint32_t c = 0; c < transition.m_ConditionConstantCount; ++c)
        {
            const ConditionConstant& condition = *transition.m_ConditionConstantArray[c];
            if (condition.m_ConditionMode != 1 && condition.m_ConditionMode != 2)
                continue;
            const int32_t found = LookupValueById(values, condition.m_EventID);
            if (found < 0)
                continue;
            const ValueConstant& value = values->m_ValueArray[found];
            // The same kind and range tests as in EvaluateTransition, so the slot can be read
            // later without checking it again. Only the first usable condition is kept: since all
            // must hold, one failing condition is enough to rule the transition out.
            if ((value.m_Type != kBoolType && value.m_Type != kTriggerType) || value.m_Index >= parameters.m_BoolCount)
                continue;
            gates.m_Slot[j] = value.m_Index;
            gates.m_Fails[j] = condition.m_ConditionMode != 1; // "if" fails on false, "if not" on true
            break;
        }
    }
    // Written last, together with the sources the gates were resolved from. The record holds where
    // to look, not the parameter values, so it stays usable while those values change.
    gates.m_State = &state;
    gates.m_ValuesConstant = values;
    gates.m_Values = &parameters;
    gates.m_BoolCount = parameters.m_BoolCount;
    return true;
}
} // namespace

// The short path for a frame in which the current state just plays on: the kept leaves are reused
// and only the times move. It returns true when the frame is complete. On false neither output nor
// memory has been changed, so EvaluateStateMachine can run on the same input. At most the gate
// record in the workspace is new.
bool EvaluateSteadyStateMachine(const StateMachineConstant& constant, const StateMachineInput& input,
                                StateMachineOutput& output, StateMachineMemory& memory,
                                StateMachineWorkspace& workspace, const AnimationSet* animationSet)
{
    // The short path stands for one motion set with neither a transition nor a goto request. These
    // tests come first because the code below indexes the lists and the state array without
    // checking.
    if (constant.m_MotionSetCount != 1 || constant.m_StateConstantCount == 0 || memory.m_InTransition ||
        memory.m_ActiveGotoState || !workspace.m_KeepSteadyLeaves || output.m_Current.m_LeafLists == nullptr ||
        output.m_Next.m_LeafLists == nullptr)
        return false;
    const uint32_t s = memory.m_CurrentStateIndex;
    const StateConstant& state = *constant.m_StateConstantArray[s];
    if (!KeptLeavesHold(state, output.m_Current, workspace, input, animationSet))
        return false;
    // EvaluateState's time for the current state (no request pending).
    const SteadyStateLeaves& kept = workspace.m_Steady;
    const float leaves = kept.m_Leaves;
    // Duration and time must be formed exactly as in EvaluateState, or the time would jump when a
    // frame changes from one path to the other.
    const float duration = leaves == 0.0f ? 0.0f : leaves / std::fabs(state.m_Speed);
    const float f = duration == 0.0f ? 1.0f : duration;
    const float previous = memory.m_CurrentStatePreviousTime;
    const float time = previous + input.m_DeltaTime / f;
    // A transition whose conditions pass (taken or not) is the general evaluation's.
    const TransitionInput transitionInput = {input.m_Values, time, previous, duration};
    // A transition whose gate condition fails does not pass; the others are evaluated in full.
    float overshoot = 0.0f;
    const ValueArray& parameters = *input.m_Values;
    SteadyTransitionGates& gates = workspace.m_Gates;
    // The gates are resolved again when the state, the parameter description, the value array or
    // its count of bools differs. If they don't fit the record, gated is false and all transitions
    // are tested in full.
    const bool gated = (gates.m_State == &state && gates.m_ValuesConstant == workspace.m_ValuesConstant &&
                        gates.m_Values == &parameters && gates.m_BoolCount == parameters.m_BoolCount) ||
                       ResolveGates(constant, state, workspace.m_ValuesConstant, parameters, gates);
    const uint32_t transitions = constant.m_AnyStateTransitionConstantCount + state.m_TransitionConstantCount;
    for (uint32_t j = 0; j < transitions; ++j)
    {
        // A cheap way out: one bool read shows that a needed condition fails. A passing gate
        // proves nothing about the other conditions, so the full test follows.
        if (gated && gates.m_Slot[j] != SteadyTransitionGates::kNoGate &&
            parameters.m_BoolValues[gates.m_Slot[j]] == gates.m_Fails[j])
            continue;
        // Even a transition back to the same state ends the short path. Whether it is taken is
        // decided in EvaluateStateMachine, which repeats the tests.
        if (EvaluateTransition(SteadyTransition(constant, state, j), transitionInput, workspace.m_ValuesConstant,
                               overshoot))
            return false;
    }
    // From here on nothing can fail. The writes match what EvaluateStateMachine leaves when no
    // transition starts: factor 0, no next leaves, new times, and weight 1 only if there are
    // leaves.
    output.m_BlendFactor = 0.0f;
    output.m_Next.m_LeafLists[0].m_Count = 0;
    // The arrays still hold the kept leaves, as KeptLeavesHold has confirmed, so only the count
    // has to be set.
    output.m_Current.m_LeafLists[0].m_Count = kept.m_LeafCount;
    output.m_Current.m_IKOnFeet = state.m_IKOnFeet;
    output.m_Current.m_NormalizedTime = time;
    output.m_Current.m_PreviousNormalizedTime = previous;
    memory.m_CurrentStatePreviousTime = time;
    memory.m_CurrentStateDuration = duration;
    memory.m_MotionSetAutoWeightArray[0] = kept.m_LeafCount != 0 ? 1.0f : 0.0f;
    return true;
}

} // namespace kinetra
