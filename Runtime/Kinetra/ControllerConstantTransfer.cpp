// Transfer routines of the controller constant's records and of the parameter defaults, instantiated for
// the binary read, binary write and type-tree transfers, and the check of a loaded constant.
//
// Rules kept: a state holding motion-index and leaf arrays of two lengths is refused (the state keeps one count);
// `CheckControllerConstant` checks every stored index the runtime indexes with (state machines, motion sets, default
// and destination states, blend tree indices, children after their parents, blend data sizes, neighbours); bool
// arrays need one byte an element left in the stream.
#include <algorithm>

#include "Runtime/Kinetra/BlobTransfer.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Serialize/TypeTree.h"

namespace kinetra
{

// The type-tree branch is chosen at compile time. For the binary read and write it is discarded
// without being instantiated, so their blob classes need no current node. The flag is combined
// with OR, which keeps the flags already set on the node.
template <class B>
void Vector2f::Transfer(B& blob)
{
    // Stored type trees mark the blend spaces' points.
    if constexpr (B::kTypeTree)
        blob.GetTransfer().GetCurrentNode()->m_MetaFlag |= 0x200000;
    blob.Transfer(x, "x");
    blob.Transfer(y, "y");
}

template <class B>
void HumanPoseMask::Transfer(B& blob)
{
    blob.Transfer(word0, "word0");
    blob.Transfer(word1, "word1");
}

template <class B>
void SkeletonMaskElement::Transfer(B& blob)
{
    blob.Transfer(m_PathHash, "m_PathHash");
    blob.Transfer(m_Weight, "m_Weight");
}

template <class B>
void SkeletonMask::Transfer(B& blob)
{
    // One call carries both members: reading fills m_Count from the stream along with the
    // elements, and writing takes the length from it.
    blob.TransferArray(m_Count, m_Data, "m_Data");
}

template <class B>
void ConditionConstant::Transfer(B& blob)
{
    // All four fields pass whatever the mode is, so the record has one layout for every kind of
    // condition.
    blob.Transfer(m_ConditionMode, "m_ConditionMode");
    blob.Transfer(m_EventID, "m_EventID");
    blob.Transfer(m_EventThreshold, "m_EventThreshold");
    blob.Transfer(m_ExitTime, "m_ExitTime");
}

template <class B>
void TransitionConstant::Transfer(B& blob)
{
    // An array of offset pointers, so each condition is a record of its own and an entry can be
    // null. CheckControllerConstant refuses a transition with such an entry.
    blob.TransferArray(m_ConditionConstantCount, m_ConditionConstantArray, "m_ConditionConstantArray");
    blob.Transfer(m_DestinationState, "m_DestinationState");
    blob.Transfer(m_ID, "m_ID");
    blob.Transfer(m_UserID, "m_UserID");
    blob.Transfer(m_TransitionDuration, "m_TransitionDuration");
    blob.Transfer(m_TransitionOffset, "m_TransitionOffset");
    blob.Transfer(m_Atomic, "m_Atomic");
    blob.Transfer(m_CanTransitionToSelf, "m_CanTransitionToSelf");
    // Realigns after the two bools, so the next record does not start in the middle of a word.
    blob.Align();
}

template <class B>
void Blend1dDataConstant::Transfer(B& blob)
{
    // The count read here belongs to the threshold array. The node keeps its own child count, and
    // CheckBlendTree requires the two to agree.
    blob.TransferArray(m_ChildCount, m_ChildThresholdArray, "m_ChildThresholdArray");
}

template <class B>
void MotionNeighborList::Transfer(B& blob)
{
    blob.TransferArray(m_Count, m_NeighborArray, "m_NeighborArray");
}

template <class B>
void Blend2dDataConstant::Transfer(B& blob)
{
    // Each of the five arrays brings its own count, and nothing here compares them. CheckBlendTree
    // does so for the freeform types: with 3 children it expects 3 positions, 3 magnitudes, 9 pair
    // vectors, 9 inverse magnitudes and 3 neighbour lists.
    blob.TransferArray(m_ChildCount, m_ChildPositionArray, "m_ChildPositionArray");
    blob.TransferArray(m_ChildMagnitudeCount, m_ChildMagnitudeArray, "m_ChildMagnitudeArray");
    blob.TransferArray(m_ChildPairVectorCount, m_ChildPairVectorArray, "m_ChildPairVectorArray");
    blob.TransferArray(m_ChildPairAvgMagInvCount, m_ChildPairAvgMagInvArray, "m_ChildPairAvgMagInvArray");
    blob.TransferArray(m_ChildNeighborListCount, m_ChildNeighborListArray, "m_ChildNeighborListArray");
}

template <class B>
void BlendTreeNodeConstant::Transfer(B& blob)
{
    blob.SetVersion(kVersion);
    blob.Transfer(m_BlendType, "m_BlendType");
    blob.Transfer(m_BlendEventID, "m_BlendEventID");
    blob.Transfer(m_BlendEventYID, "m_BlendEventYID");
    blob.TransferArray(m_ChildCount, m_ChildIndices, "m_ChildIndices");
    // Both data pointers pass whatever the blend type is; CheckBlendTree then looks only at the
    // one the type uses.
    blob.TransferPointer(m_Blend1dData, "m_Blend1dData");
    blob.TransferPointer(m_Blend2dData, "m_Blend2dData");
    blob.Transfer(m_ClipID, "m_ClipID");
    blob.Transfer(m_ClipIndex, "m_ClipIndex");
    blob.Transfer(m_Duration, "m_Duration");
    blob.Transfer(m_CycleOffset, "m_CycleOffset");
    blob.Transfer(m_Mirror, "m_Mirror");
    blob.Align();
}

template <class B>
void BlendTreeConstant::Transfer(B& blob)
{
    blob.TransferArray(m_NodeCount, m_NodeArray, "m_NodeArray");
}

template <class B>
void LeafInfoConstant::Transfer(B& blob)
{
    blob.TransferArray(m_Count, m_IDArray, "m_IDArray");
    blob.Transfer(m_IndexOffset, "m_IndexOffset");
}

template <class B>
void StateConstant::Transfer(B& blob)
{
    blob.TransferArray(m_TransitionConstantCount, m_TransitionConstantArray, "m_TransitionConstantArray");
    // The state keeps one count for both per-motion-set arrays; a stream whose two counts differ is refused.
    blob.TransferArray(m_BlendTreeCount, m_BlendTreeConstantIndexArray, "m_BlendTreeConstantIndexArray");
    // Starts as the shared count, so that writing gives the leaf array its correct length. Reading
    // replaces it with the stream's count, for the comparison below.
    uint32_t leafInfoCount = m_BlendTreeCount;
    blob.TransferArray(leafInfoCount, m_LeafInfoArray, "m_LeafInfoArray");
    // Compares only after a read that has not failed, since after a failure the counts mean
    // nothing and the first error should stand. Index and leaf arrays of 2 and 3 entries are
    // refused here.
    if (blob.IsReading() && !blob.HasFailed() && leafInfoCount != m_BlendTreeCount)
        blob.Fail("a state's motion index and leaf arrays differ in count");
    // This count is independent of the per-motion-set count: the index array picks from these
    // trees, so two sets can share a tree and a set with -1 uses none.
    blob.TransferArray(m_BlendTreeConstantCount, m_BlendTreeConstantArray, "m_BlendTreeConstantArray");
    blob.Transfer(m_NameID, "m_NameID");
    blob.Transfer(m_PathID, "m_PathID");
    blob.Transfer(m_TagID, "m_TagID");
    blob.Transfer(m_Speed, "m_Speed");
    blob.Transfer(m_CycleOffset, "m_CycleOffset");
    blob.Transfer(m_IKOnFeet, "m_IKOnFeet");
    blob.Transfer(m_Loop, "m_Loop");
    blob.Transfer(m_Mirror, "m_Mirror");
    blob.Align();
}

template <class B>
void StateMachineConstant::Transfer(B& blob)
{
    blob.TransferArray(m_StateConstantCount, m_StateConstantArray, "m_StateConstantArray");
    blob.TransferArray(m_AnyStateTransitionConstantCount, m_AnyStateTransitionConstantArray,
                       "m_AnyStateTransitionConstantArray");
    // An index into the state array above. It is only stored here; its range is tested by
    // CheckControllerConstant once the whole constant is loaded.
    blob.Transfer(m_DefaultState, "m_DefaultState");
    blob.Transfer(m_MotionSetCount, "m_MotionSetCount");
}

template <class B>
void LayerConstant::Transfer(B& blob)
{
    blob.Transfer(m_StateMachineIndex, "m_StateMachineIndex");
    blob.Transfer(m_StateMachineMotionSetIndex, "m_StateMachineMotionSetIndex");
    blob.Transfer(m_BodyMask, "m_BodyMask");
    blob.TransferPointer(m_SkeletonMask, "m_SkeletonMask");
    blob.Transfer(m_Binding, "m_Binding");
    // The name, cast included, is what the transfer is given for this field. Tidying it to the
    // plain member name would give the field a different name in the type tree.
    blob.Transfer(m_LayerBlendingMode, "(int&)m_LayerBlendingMode");
    blob.Transfer(m_DefaultWeight, "m_DefaultWeight");
    blob.Transfer(m_IKPass, "m_IKPass");
    blob.Transfer(m_SyncedLayerAffectsTiming, "m_SyncedLayerAffectsTiming");
    blob.Align();
}

template <class B>
void ValueArray::Transfer(B& blob)
{
    blob.TransferArray(m_BoolCount, m_BoolValues, "m_BoolValues");
    // The bools are followed by wider values within the same record, so the alignment comes right
    // after them and not at the end.
    blob.Align();
    blob.TransferArray(m_IntCount, m_IntValues, "m_IntValues");
    blob.TransferArray(m_FloatCount, m_FloatValues, "m_FloatValues");
    blob.TransferArray(m_PositionCount, m_PositionValues, "m_PositionValues");
    blob.TransferArray(m_QuaternionCount, m_QuaternionValues, "m_QuaternionValues");
    blob.TransferArray(m_ScaleCount, m_ScaleValues, "m_ScaleValues");
}

template <class B>
void ControllerConstant::Transfer(B& blob)
{
    blob.TransferArray(m_LayerCount, m_LayerArray, "m_LayerArray");
    blob.TransferArray(m_StateMachineCount, m_StateMachineArray, "m_StateMachineArray");
    // The parameter descriptions and their default values are two separate records, each behind
    // its own pointer. CheckParameterSlots examines the descriptions only.
    blob.TransferPointer(m_Values, "m_Values");
    blob.TransferPointer(m_DefaultValues, "m_DefaultValues");
}

// Each record type needs its line here, because the Transfer templates are defined in this source
// file and other files can only link to the instantiated versions.
KINETRA_INSTANTIATE_BLOB_TRANSFERS(Vector2f)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(HumanPoseMask)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(SkeletonMaskElement)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(SkeletonMask)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(ConditionConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(TransitionConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(Blend1dDataConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(MotionNeighborList)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(Blend2dDataConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(BlendTreeNodeConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(BlendTreeConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(LeafInfoConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(StateConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(StateMachineConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(LayerConstant)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(ValueArray)
KINETRA_INSTANTIATE_BLOB_TRANSFERS(ControllerConstant)

namespace
{

// Returns null for a sound tree, else a message that is a string literal, so the caller never
// frees it. As each child must come after its parent, a walk down the tree always ends and no node
// can be its own descendant.
const char* CheckBlendTree(const BlendTreeConstant& tree)
{
    for (uint32_t k = 0; k < tree.m_NodeCount; ++k)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[k].Get();
        if (node == nullptr)
            return "a blend tree node is missing";
        for (uint32_t l = 0; l < node->m_ChildCount; ++l)
        {
            const uint32_t child = node->m_ChildIndices[l];
            // In a tree of 5 nodes, node 2 may have only 3 and 4 as children: 0, 1 and 2 would
            // lead back or loop, and 5 lies outside. The root at 0 can never be a child.
            if (child <= k || child >= tree.m_NodeCount)
                return "a blend tree child does not lie after its parent inside the tree";
        }
        // A node that plays a clip, or has no children, blends nothing, so its blend data is not
        // examined. Its child indices have already been checked above.
        if (node->m_ClipID != 0xFFFFFFFFu || node->m_ChildCount == 0)
            continue;
        const uint32_t n = node->m_ChildCount;
        if (node->m_BlendType == 0)
        {
            const Blend1dDataConstant* data = node->m_Blend1dData.Get();
            if (data == nullptr || data->m_ChildCount != n)
                return "a 1D blend node has not one threshold per child";
        }
        else if (node->m_BlendType <= 3)
        {
            const Blend2dDataConstant* data = node->m_Blend2dData.Get();
            // Positions are all that type 1 needs; types 2 and 3 must also pass the pair data test
            // below.
            if (data == nullptr || data->m_ChildCount != n)
                return "a 2D blend node has not one position per child";
            // The square is formed in 64 bits. For n = 65536 a 32-bit product would wrap to 0 and
            // accept empty pair arrays; the true 4294967296 matches no 32-bit count.
            if (node->m_BlendType >= 2 &&
                (data->m_ChildMagnitudeCount != n || data->m_ChildPairVectorCount != uint64_t(n) * n ||
                 data->m_ChildPairAvgMagInvCount != uint64_t(n) * n || data->m_ChildNeighborListCount != n))
                return "a freeform blend node's pair data does not fit its children";
            if (node->m_BlendType >= 2)
                for (uint32_t i = 0; i < n; ++i)
                {
                    // Indexing with i relies on the test above, which has established that there
                    // is one neighbour list per child.
                    const MotionNeighborList& list = data->m_ChildNeighborListArray[i];
                    for (uint32_t j = 0; j < list.m_Count; ++j)
                        if (list.m_NeighborArray[j] >= n)
                            return "a blend neighbour index lies outside the node's children";
                }
        }
    }
    return nullptr;
}

// Every parameter's slot lies inside the array of its kind, as the parameter values built from the same
// entries number them (bools and triggers share one array).
const char* CheckParameterSlots(const ValueArrayConstant* values)
{
    // A controller without parameter descriptions has no slots to check and passes.
    if (values == nullptr)
        return nullptr;
    // Two passes are needed: an entry's slot may be numbered by an entry that comes later, so the
    // totals per kind must be complete before any slot is compared.
    uint32_t bools = 0, ints = 0, floats = 0, positions = 0, quaternions = 0, scales = 0;
    for (uint32_t i = 0; i < values->m_Count; ++i)
        switch (values->m_ValueArray[i].m_Type)
        {
        case kBoolType:
        // Bools and triggers raise the same total. Two bools and one trigger give 3, so slots 0 to
        // 2 are valid for either kind.
        case kTriggerType: ++bools; break;
        case kIntType: ++ints; break;
        case kFloatType: ++floats; break;
        case kPositionType: ++positions; break;
        case kQuaternionType: ++quaternions; break;
        case kScaleType: ++scales; break;
        default: break;
        }
    for (uint32_t i = 0; i < values->m_Count; ++i)
    {
        const ValueConstant& value = values->m_ValueArray[i];
        // Stays in force for a type not listed below, whose number of values is unknown. Such an
        // entry passes with any slot except 0xFFFFFFFF.
        uint32_t count = UINT32_MAX;
        switch (value.m_Type)
        {
        case kBoolType:
        case kTriggerType: count = bools; break;
        case kIntType: count = ints; break;
        case kFloatType: count = floats; break;
        case kPositionType: count = positions; break;
        case kQuaternionType: count = quaternions; break;
        case kScaleType: count = scales; break;
        default: break;
        }
        if (value.m_Index >= count)
            return "a parameter's slot lies outside the values of its kind";
    }
    return nullptr;
}

} // namespace

// Goes from the parameters to the layers and then to each state machine with its transitions,
// states and blend trees, and stops at the first error. Each count or pointer is tested before it
// is used to reach further, so keep that order when adding a check. The result is null or a string
// literal.
const char* CheckControllerConstant(const ControllerConstant& constant)
{
    if (const char* error = CheckParameterSlots(constant.m_Values.Get()))
        return error;
    for (uint32_t i = 0; i < constant.m_LayerCount; ++i)
    {
        const LayerConstant* layer = constant.m_LayerArray[i].Get();
        if (layer == nullptr)
            return "a layer is missing";
        // This value marks a layer without a state machine, so there is nothing further to check.
        // It has to be tested before the range check, which would refuse it.
        if (layer->m_StateMachineIndex == 0xFFFFFFFFu)
            continue;
        if (layer->m_StateMachineIndex >= constant.m_StateMachineCount)
            return "a layer plays a state machine that does not exist";
        const StateMachineConstant* machine = constant.m_StateMachineArray[layer->m_StateMachineIndex].Get();
        // A null machine is let through at this point because the loop over all state machines
        // below reports it.
        if (machine != nullptr && layer->m_StateMachineMotionSetIndex >= machine->m_MotionSetCount)
            return "a layer plays a motion set that its state machine does not have";
    }
    for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
    {
        const StateMachineConstant* machine = constant.m_StateMachineArray[m].Get();
        if (machine == nullptr)
            return "a state machine is missing";
        // The main motion set and one per layer synchronized to the machine: never more than the layers.
        if (machine->m_MotionSetCount > std::max<uint32_t>(constant.m_LayerCount, 1u))
            return "a state machine has more motion sets than the controller has layers";
        const uint32_t states = machine->m_StateConstantCount;
        // A machine without states has no default state to look up, so its m_DefaultState is
        // ignored.
        if (states != 0 && machine->m_DefaultState >= states)
            return "a state machine's default state does not exist";
        // Shared by the any-state transitions and those of each state, since both lead to states
        // of this same machine. In a machine without states every destination fails the test, so
        // it cannot hold any transition.
        auto checkTransition = [states](const TransitionConstant* transition) -> const char* {
            if (transition == nullptr)
                return "a transition is missing";
            if (transition->m_DestinationState >= states)
                return "a transition leads to a state that does not exist";
            for (uint32_t c = 0; c < transition->m_ConditionConstantCount; ++c)
                if (transition->m_ConditionConstantArray[c].Get() == nullptr)
                    return "a condition is missing";
            return nullptr;
        };
        for (uint32_t t = 0; t < machine->m_AnyStateTransitionConstantCount; ++t)
            if (const char* error = checkTransition(machine->m_AnyStateTransitionConstantArray[t].Get()))
                return error;
        for (uint32_t s = 0; s < states; ++s)
        {
            const StateConstant* state = machine->m_StateConstantArray[s].Get();
            if (state == nullptr)
                return "a state is missing";
            for (uint32_t t = 0; t < state->m_TransitionConstantCount; ++t)
                if (const char* error = checkTransition(state->m_TransitionConstantArray[t].Get()))
                    return error;
            // A state without motions has empty per-motion-set arrays; one with motions has an entry per set.
            if (state->m_BlendTreeCount != 0 && state->m_BlendTreeCount != machine->m_MotionSetCount)
                return "a state's motions do not match its state machine's motion sets";
            for (uint32_t i = 0; i < state->m_BlendTreeCount; ++i)
            {
                const int32_t k = state->m_BlendTreeConstantIndexArray[i];
                // -1 stands for no motion. With 2 trees the values -1, 0 and 1 pass while -2 and 2
                // are refused. The k >= 0 test keeps -1 out of the unsigned comparison, where it
                // would become 4294967295 and be refused.
                if (k < -1 || (k >= 0 && uint32_t(k) >= state->m_BlendTreeConstantCount))
                    return "a state's motion index lies outside its blend trees";
            }
            for (uint32_t k = 0; k < state->m_BlendTreeConstantCount; ++k)
            {
                const BlendTreeConstant* tree = state->m_BlendTreeConstantArray[k].Get();
                // A null tree is skipped, whereas a missing state, transition or blend tree node
                // is an error. Code that follows a motion index must therefore still allow for a
                // null tree.
                if (tree == nullptr)
                    continue;
                if (const char* error = CheckBlendTree(*tree))
                    return error;
            }
        }
    }
    return nullptr;
}

// Each entry gives the record's type name, the stored name and the current one.
void RegisterControllerConstantFieldRenames()
{
    RegisterFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    // Applies to states only. TransitionConstant has an m_ID of its own that keeps its name, which
    // is why the rename is tied to the type.
    RegisterFieldRename("StateConstant", "m_ID", "m_PathID");
}

} // namespace kinetra
