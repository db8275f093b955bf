// Creation and release of the animator's run-time records.
#include "Runtime/Kinetra/EvaluationRecords.h"

#include <algorithm>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace kinetra
{

using human::HumanPose;
using skeleton::SkeletonPose;

namespace
{
// Releases one block without running a destructor, so whatever the record owns has to be freed
// before the record itself. Null is skipped here, which lets the destroy functions pass optional
// members straight through. The const_cast lets a pointer to const go back to the allocator.
template <class T>
void Free(T* p, memory::Allocator& allocator)
{
    if (p != nullptr)
        allocator.Deallocate(const_cast<std::remove_const_t<T>*>(p));
}

// A zeroed array of n pointers (null for 0); `ok` turns false when the allocation fails.
template <class T>
T** PointerArray(uint32_t n, memory::Allocator& allocator, bool& ok)
{
    // The entries are nulled before the array is handed out because creation can stop part-way.
    // The destroy functions walk the whole count, so a slot that was never filled has to read as
    // null rather than as a stray pointer.
    T** array = memory::NewArray<T*>(allocator, n);
    // A null array is a failure only when entries were asked for; a count of 0 leaves `ok` as it
    // was.
    if (n != 0 && array == nullptr)
        ok = false;
    if (array != nullptr)
        std::fill_n(array, n, nullptr);
    return array;
}

// A new record when `when`, else null; `ok` turns false when the allocation fails.
template <class T>
T* Optional(bool when, memory::Allocator& allocator, bool& ok)
{
    // A record that isn't wanted is no failure, so `ok` stays untouched. Afterwards a null member
    // with `ok` still true means "not needed by this avatar".
    if (!when)
        return nullptr;
    T* record = memory::New<T>(allocator);
    // Keeping the old value in the expression makes a failure stick: a later success can't turn
    // `ok` back to true. This lets callers chain several allocations and test once at the end.
    ok = ok && record != nullptr;
    return record;
}

// Builds a pose sized for the skeleton, or gives null when there is no skeleton or it has no
// nodes. That null isn't counted as a failure, so users of the pose must expect it. The caller
// owns the result and releases it with FreeSkeletonPose.
SkeletonPose* OptionalPose(const skeleton::Skeleton* skeleton, memory::Allocator& allocator, bool& ok)
{
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return nullptr;
    SkeletonPose* pose = skeleton::BuildSkeletonPose(*skeleton, allocator);
    ok = ok && pose != nullptr;
    return pose;
}

// Unlike Optional, a null result here is always a failure, whatever the constant holds. The call
// is still made when `ok` is already false, so its result must be stored where the destroy
// function will find it.
ValueArray* Values(const ValueArrayConstant& constant, memory::Allocator& allocator, bool& ok)
{
    ValueArray* values = BuildValueArray(constant, allocator);
    ok = ok && values != nullptr;
    return values;
}

// The mask counterpart of Values, built from the same kind of constant so that a mask and an array
// made from one constant describe the same values. Release it with FreeValueMask, not Free.
ValueMask* Mask(const ValueArrayConstant& constant, memory::Allocator& allocator, bool& ok)
{
    ValueMask* mask = BuildValueMask(constant, allocator);
    ok = ok && mask != nullptr;
    return mask;
}

// Follows m_Human only after IsHuman has accepted the avatar. The null given otherwise is what
// OptionalPose takes as "no pose".
const skeleton::Skeleton* HumanSkeleton(const AvatarConstant& avatar)
{
    return IsHuman(&avatar) ? avatar.m_Human->m_Skeleton.Get() : nullptr;
}

// The leaves one state's motion can weigh at once (the set counts two slots per leaf).
uint32_t LeafCapacity(const AnimationSet& set) { return std::max(1u, set.m_MaxBlendCount / 2); }
} // namespace

// The index -1 is the sentinel for "no bone"; index 0 is a real bone and counts as present.
bool HasRootMotionBone(const AvatarConstant& avatar) { return avatar.m_RootMotionBoneIndex != -1; }

// Makes the record without its goto-state array, since the layer count isn't known until a
// controller is bound; CreateGotoStateInfos adds the array then.
AvatarInput* CreateAvatarInput(memory::Allocator& allocator) { return memory::New<AvatarInput>(allocator); }

// Can be called again on the same input when another controller is bound: going from 3 layers to 2
// releases the three records and allocates two fresh ones, so pending requests in the old array
// are lost.
bool CreateGotoStateInfos(AvatarInput& input, uint32_t layerCount, memory::Allocator& allocator)
{
    Free(input.m_GotoStateInfos, allocator);
    input.m_GotoStateInfos = memory::NewArray<GotoStateInfo>(allocator, layerCount);
    // The count follows the pointer, not the request. After a failed allocation the input holds
    // null and 0, so a loop over m_LayerCount does nothing instead of reading through null.
    input.m_LayerCount = input.m_GotoStateInfos == nullptr ? 0 : layerCount;
    return layerCount == 0 || input.m_GotoStateInfos != nullptr;
}

// The array goes first, because its address is held only in the record being released.
void DestroyAvatarInput(AvatarInput* input, memory::Allocator& allocator)
{
    if (input == nullptr)
        return;
    Free(input->m_GotoStateInfos, allocator);
    allocator.Deallocate(input);
}

AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator) { return memory::New<AvatarMemory>(allocator); }

// Releases the record alone. The controller memory that m_ControllerMemory points to is not
// touched and needs its own DestroyControllerMemory call.
void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator) { Free(memory, allocator); }

AvatarConstant* CreateAvatarConstant(const skeleton::Skeleton* skeleton, const skeleton::SkeletonPose* pose,
                                     const skeleton::SkeletonPose* defaultPose, const human::Human* human,
                                     const skeleton::Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const math::xform& rootMotionBoneX, memory::Allocator& allocator)
{
    AvatarConstant* constant = memory::New<AvatarConstant>(allocator);
    if (constant == nullptr)
        return nullptr;
    // The const_casts only allow the blobs to be stored; nothing in this function writes through
    // them. The constant keeps pointers rather than copies, so the blobs must outlive it.
    constant->m_AvatarSkeleton.Set(const_cast<skeleton::Skeleton*>(skeleton));
    constant->m_AvatarSkeletonPose.Set(const_cast<skeleton::SkeletonPose*>(pose));
    constant->m_DefaultPose.Set(const_cast<skeleton::SkeletonPose*>(defaultPose));
    constant->m_Human.Set(const_cast<human::Human*>(human));
    constant->m_RootMotionSkeleton.Set(const_cast<skeleton::Skeleton*>(rootMotionSkeleton));
    constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;
    bool ok = true;
    // Gives null for a count of 0 without clearing `ok`, so an empty skeleton isn't mistaken for a
    // failed allocation.
    auto MakeArray = [&](uint32_t count) -> int32_t*
    {
        if (count == 0)
            return nullptr;
        int32_t* array = memory::NewArray<int32_t>(allocator, count);
        ok = ok && array != nullptr;
        return array;
    };
    const skeleton::Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    // The human maps take precedence: a human avatar that also names a root-motion bone gets no
    // root-motion map. With no avatar skeleton there is nothing to map to, and neither branch
    // runs.
    if (humanSkeleton != nullptr && skeleton != nullptr)
    {
        int32_t* map = MakeArray(humanSkeleton->m_Count);
        int32_t* reverse = MakeArray(skeleton->m_Count);
        if (map != nullptr)
            skeleton::MatchBonesById(map, *humanSkeleton, *skeleton);
        // The reverse map is derived from the forward one, so it has to come second. With 3 human
        // nodes mapped to avatar nodes {2, 4, 1} in a 5-node avatar, the reverse is {-1, 2, 0, -1,
        // 1}.
        if (map != nullptr && reverse != nullptr)
            skeleton::InvertBoneMap(reverse, map, *humanSkeleton, *skeleton);
        // Counts are written as 0 wherever the array is null, so count and pointer agree. The
        // arrays are stored even after a failure, because the cleanup below finds them through the
        // constant.
        constant->m_HumanSkeletonIndexCount = map != nullptr ? humanSkeleton->m_Count : 0;
        constant->m_HumanSkeletonIndexArray.Set(map);
        constant->m_HumanSkeletonReverseIndexCount = reverse != nullptr ? skeleton->m_Count : 0;
        constant->m_HumanSkeletonReverseIndexArray.Set(reverse);
    }
    else if (rootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr && skeleton != nullptr)
    {
        int32_t* map = MakeArray(rootMotionSkeleton->m_Count);
        if (map != nullptr)
            skeleton::MatchBonesById(map, *rootMotionSkeleton, *skeleton);
        constant->m_RootMotionSkeletonIndexCount = map != nullptr ? rootMotionSkeleton->m_Count : 0;
        constant->m_RootMotionSkeletonIndexArray.Set(map);
    }
    if (!ok)
    {
        DestroyAvatarConstant(constant, allocator);
        return nullptr;
    }
    return constant;
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // Which arrays exist depends on the branch taken at creation: the human pair or the
    // root-motion one, so at least one of the three is normally null.
    for (int32_t* array : {constant->m_HumanSkeletonIndexArray.Get(), constant->m_HumanSkeletonReverseIndexArray.Get(),
                           constant->m_RootMotionSkeletonIndexArray.Get()})
        if (array != nullptr)
            allocator.Deallocate(array);
    allocator.Deallocate(constant);
}

AvatarOutput* CreateAvatarOutput(const AvatarConstant& avatar, bool hasTransformHierarchy,
                                 memory::Allocator& allocator)
{
    AvatarOutput* output = memory::New<AvatarOutput>(allocator);
    if (output == nullptr)
        return nullptr;
    bool ok = true;
    const bool human = !avatar.m_Human.IsNull();
    // The pose is left out only for a non-human avatar that has a transform hierarchy. A human
    // avatar gets one in both cases.
    if (!hasTransformHierarchy || human)
        output->m_SkeletonPose = OptionalPose(avatar.m_AvatarSkeleton.Get(), allocator, ok);
    output->m_Motion = Optional<MotionOutput>(human || HasRootMotionBone(avatar), allocator, ok);
    output->m_BaseHumanPose = Optional<HumanPose>(human, allocator, ok);
    output->m_HumanPose = Optional<HumanPose>(human, allocator, ok);
    // Tested once, after every member has been assigned, so the destroy function sees whatever was
    // obtained and skips the rest.
    if (!ok)
    {
        DestroyAvatarOutput(output, allocator);
        return nullptr;
    }
    return output;
}

void DestroyAvatarOutput(AvatarOutput* output, memory::Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The output owns m_Values although CreateAvatarOutput doesn't make it: whoever sets it at
    // binding hands it over and must have used this same allocator.
    FreeValueArray(output->m_Values, allocator);
    skeleton::FreeSkeletonPose(output->m_SkeletonPose, allocator);
    Free(output->m_Motion, allocator);
    Free(output->m_BaseHumanPose, allocator);
    Free(output->m_HumanPose, allocator);
    allocator.Deallocate(output);
}

// Fills one of two pose sets: three poses of the human skeleton for a human avatar, or two of the
// root-motion skeleton for a generic avatar with a root-motion bone. An avatar with neither gets a
// workspace without poses.
AvatarWorkspace* CreateAvatarWorkspace(const AvatarConstant& avatar, memory::Allocator& allocator)
{
    AvatarWorkspace* workspace = memory::New<AvatarWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    bool ok = true;
    if (IsHuman(&avatar))
    {
        // The loop variable is a reference to the pointer, so the assignment lands in the
        // workspace's own slots; a plain copy would leak each pose. Without an avatar skeleton the
        // slots stay null, yet the human pose below is still made.
        if (!avatar.m_AvatarSkeleton.IsNull())
            for (SkeletonPose*& pose : workspace->m_BodySkeletonPoses)
                pose = OptionalPose(HumanSkeleton(avatar), allocator, ok);
        workspace->m_HumanPose = Optional<HumanPose>(true, allocator, ok);
    }
    else if (HasRootMotionBone(avatar))
        for (SkeletonPose*& pose : workspace->m_RootMotionPoses)
            pose = OptionalPose(avatar.m_RootMotionSkeleton.Get(), allocator, ok);
    if (!ok)
    {
        DestroyAvatarWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

// Walks both pose sets, whichever was filled. The workspace in m_ControllerWorkspace isn't
// released here, so it has to be destroyed separately.
void DestroyAvatarWorkspace(AvatarWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (SkeletonPose* pose : workspace->m_BodySkeletonPoses)
        skeleton::FreeSkeletonPose(pose, allocator);
    for (SkeletonPose* pose : workspace->m_RootMotionPoses)
        skeleton::FreeSkeletonPose(pose, allocator);
    Free(workspace->m_HumanPose, allocator);
    allocator.Deallocate(workspace);
}

// Two different value constants are in play: `values` sizes the per-layer transition snapshots,
// while the controller's own m_Values sizes the parameter array.
ControllerMemory* CreateControllerMemory(const ControllerConstant& controller, const AvatarConstant& avatar,
                                         const AnimationSet&, const ValueArrayConstant& values,
                                         memory::Allocator& allocator)
{
    ControllerMemory* memory = memory::New<ControllerMemory>(allocator);
    if (memory == nullptr)
        return nullptr;
    bool ok = true;
    const bool human = IsHuman(&avatar), motion = human || HasRootMotionBone(avatar);
    // Both counts are recorded before the arrays exist, because DestroyControllerMemory uses them
    // as its loop bounds when creation fails half-way.
    memory->m_StateMachineCount = controller.m_StateMachineCount;
    memory->m_LayerCount = controller.m_LayerCount;
    OffsetPtr<StateMachineMemory>* machines =
        memory::NewArray<OffsetPtr<StateMachineMemory>>(allocator, controller.m_StateMachineCount);
    ok = controller.m_StateMachineCount == 0 || machines != nullptr;
    memory->m_StateMachineMemory.Set(machines);
    // Stops at the first machine that can't be created; the `ok` test also keeps `machines` from
    // being indexed when its allocation failed.
    for (uint32_t s = 0; ok && s < controller.m_StateMachineCount; ++s)
    {
        StateMachineMemory* machine = CreateStateMachineMemory(*controller.m_StateMachineArray[s], allocator);
        ok = machine != nullptr;
        machines[s].Set(machine);
    }
    BlendingState* states = memory::NewArray<BlendingState>(allocator, controller.m_LayerCount);
    float* weights = memory::NewArray<float>(allocator, controller.m_LayerCount);
    // Either array may be missing when there are layers. Both are stored below before the result
    // is acted on, so that one succeeding and the other failing leaks nothing.
    ok = ok && (controller.m_LayerCount == 0 || (states != nullptr && weights != nullptr));
    memory->m_InteruptedTransitionsBlendingStateArray.Set(states);
    memory->m_LayerWeights.Set(weights);
    for (uint32_t l = 0; ok && l < controller.m_LayerCount; ++l)
    {
        // Weights start at the layer's default. The four snapshot parts that follow are attempted
        // even if one of them fails, and each is stored, leaving the cleanup to a single place.
        weights[l] = controller.m_LayerArray[l]->m_DefaultWeight;
        states[l].m_DynamicValuesBlending.Set(Values(values, allocator, ok));
        states[l].m_DynamicValuesBlendingMask.Set(Mask(values, allocator, ok));
        states[l].m_MotionBlending.Set(Optional<MotionOutput>(motion, allocator, ok));
        states[l].m_HumanPoseBlending.Set(Optional<HumanPose>(human, allocator, ok));
    }
    if (ok && !controller.m_Values.IsNull())
    {
        ValueArray* parameters = Values(*controller.m_Values, allocator, ok);
        memory->m_Values.Set(parameters);
        // `ok` has to be checked again, since Values may have just returned null and *parameters
        // would be dereferenced. Without default values the array stays as it was built.
        if (ok && !controller.m_DefaultValues.IsNull())
            AssignValueArray(*controller.m_DefaultValues, *parameters);
    }
    if (!ok)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The null test matters because m_LayerCount can be non-zero while the array's allocation
    // failed. The contents of each layer go before the array, which holds the only pointers to
    // them.
    if (BlendingState* states = memory->m_InteruptedTransitionsBlendingStateArray.Get())
        for (uint32_t l = 0; l < memory->m_LayerCount; ++l)
        {
            FreeValueArray(states[l].m_DynamicValuesBlending.Get(), allocator);
            FreeValueMask(states[l].m_DynamicValuesBlendingMask.Get(), allocator);
            Free(states[l].m_MotionBlending.Get(), allocator);
            Free(states[l].m_HumanPoseBlending.Get(), allocator);
        }
    if (OffsetPtr<StateMachineMemory>* machines = memory->m_StateMachineMemory.Get())
        for (uint32_t s = 0; s < memory->m_StateMachineCount; ++s)
            DestroyStateMachineMemory(machines[s].Get(), allocator);
    FreeValueArray(memory->m_Values.Get(), allocator);
    Free(memory->m_LayerWeights.Get(), allocator);
    Free(memory->m_InteruptedTransitionsBlendingStateArray.Get(), allocator);
    Free(memory->m_StateMachineMemory.Get(), allocator);
    allocator.Deallocate(memory);
}

ControllerWorkspace* CreateControllerWorkspace(const ControllerConstant& controller, const AvatarConstant& avatar,
                                               const AnimationSet& set, const ValueArrayConstant& values,
                                               memory::Allocator& allocator)
{
    ControllerWorkspace* workspace = memory::New<ControllerWorkspace>(allocator);
    if (workspace == nullptr)
        return nullptr;
    bool ok = true;
    const bool human = IsHuman(&avatar), rootMotion = HasRootMotionBone(avatar);
    const uint32_t machines = controller.m_StateMachineCount;
    workspace->m_StateMachineCount = machines;
    // Machine s uses entry s of both arrays, the same index as in the controller's
    // m_StateMachineArray.
    workspace->m_StateMachineWorkspaces = PointerArray<StateMachineWorkspace>(machines, allocator, ok);
    workspace->m_StateMachineOutputs = PointerArray<StateMachineOutput>(machines, allocator, ok);
    uint32_t motionSets = 0;
    for (uint32_t s = 0; ok && s < machines; ++s)
    {
        const StateMachineConstant& machine = *controller.m_StateMachineArray[s];
        // Takes the largest count, not the sum: machines with 2, 5 and 3 motion sets give 5
        // weights. The buffer therefore fits any one machine, but not all of them at once.
        motionSets = std::max(motionSets, machine.m_MotionSetCount);
        // The workspace and the output get the same leaf capacity. A maximum blend count of 8
        // gives 4 leaves and 7 gives 3, while 0 or 1 still gives 1.
        workspace->m_StateMachineWorkspaces[s] = CreateStateMachineWorkspace(machine, LeafCapacity(set), allocator);
        workspace->m_StateMachineOutputs[s] = CreateStateMachineOutput(machine, LeafCapacity(set), allocator);
        ok = workspace->m_StateMachineWorkspaces[s] != nullptr && workspace->m_StateMachineOutputs[s] != nullptr;
    }
    workspace->m_MotionSetWeights = memory::NewArray<float>(allocator, motionSets);
    ok = ok && (motionSets == 0 || workspace->m_MotionSetWeights != nullptr);
    if (workspace->m_MotionSetWeights != nullptr)
        std::fill_n(workspace->m_MotionSetWeights, motionSets, 0.0f);
    workspace->m_MotionSetWeightCount = motionSets;
    if (ok)
    {
        // The two adjacent bools are root motion, then human. Swapped they would still compile,
        // but a generic avatar with a root-motion bone would then be given human poses.
        workspace->m_BlendingSlots = CreateBlendingSlots(set.m_MaxBlendCount, values, rootMotion, human, allocator);
        ok = workspace->m_BlendingSlots != nullptr;
    }
    // From here on allocations are attempted even after an earlier failure; since each result is
    // stored in the workspace, the one check at the end covers them all.
    workspace->m_LayerValues.Set(Values(values, allocator, ok));
    workspace->m_LayerMotion.Set(Optional<MotionOutput>(human || rootMotion, allocator, ok));
    workspace->m_LayerHumanPose.Set(Optional<HumanPose>(human, allocator, ok));
    // Room for every layer at the full blend count: 2 layers with a maximum of 6 give 12 entries.
    // This is the capacity only; m_ClipInfoCount tracks the entries in use.
    workspace->m_ClipInfoCapacity = controller.m_LayerCount * set.m_MaxBlendCount;
    workspace->m_ClipInfos = memory::NewArray<ClipInfo>(allocator, workspace->m_ClipInfoCapacity);
    ok = ok && (workspace->m_ClipInfoCapacity == 0 || workspace->m_ClipInfos != nullptr);
    workspace->m_StartValues = Values(values, allocator, ok);
    workspace->m_StopValues = Values(values, allocator, ok);
    workspace->m_ClipMask = Mask(values, allocator, ok);
    workspace->m_LayerMask = Mask(values, allocator, ok);
    workspace->m_UntouchedMask = Mask(values, allocator, ok);
    // Counts the bool and trigger parameters, each comparison adding 0 or 1. Parameters of type
    // float, bool, trigger, int, bool give 3 flags, so a parameter's index can't be used directly
    // as a flag index. A controller without parameters gives 0.
    uint32_t triggers = 0;
    if (const ValueArrayConstant* parameters = controller.m_Values.Get())
        for (uint32_t p = 0; p < parameters->m_Count; ++p)
            triggers += parameters->m_ValueArray[p].m_Type == kBoolType ||
                        parameters->m_ValueArray[p].m_Type == kTriggerType;
    workspace->m_TriggerFlags = memory::NewArray<bool>(allocator, triggers);
    ok = ok && (triggers == 0 || workspace->m_TriggerFlags != nullptr);
    if (workspace->m_TriggerFlags != nullptr)
        std::fill_n(workspace->m_TriggerFlags, triggers, false);
    workspace->m_TriggerFlagCount = triggers;
    if (!ok)
    {
        DestroyControllerWorkspace(workspace, allocator);
        return nullptr;
    }
    return workspace;
}

// Also serves as the cleanup for a half-built workspace, so any member may be null. The m_Steady
// pointers refer to records owned elsewhere and are deliberately not released.
void DestroyControllerWorkspace(ControllerWorkspace* workspace, memory::Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    for (uint32_t s = 0; s < workspace->m_StateMachineCount; ++s)
    {
        // Tested inside the loop because the count is set before either pointer array is
        // allocated, and one can exist without the other.
        if (workspace->m_StateMachineWorkspaces != nullptr)
            DestroyStateMachineWorkspace(workspace->m_StateMachineWorkspaces[s], allocator);
        if (workspace->m_StateMachineOutputs != nullptr)
            DestroyStateMachineOutput(workspace->m_StateMachineOutputs[s], allocator);
    }
    DestroyBlendingSlots(workspace->m_BlendingSlots, allocator);
    FreeValueArray(workspace->m_LayerValues.Get(), allocator);
    Free(workspace->m_LayerMotion.Get(), allocator);
    Free(workspace->m_LayerHumanPose.Get(), allocator);
    Free(workspace->m_ClipInfos, allocator);
    Free(workspace->m_MotionSetWeights, allocator);
    // The pointer arrays go only after the loop above has released what their entries point to.
    Free(workspace->m_StateMachineWorkspaces, allocator);
    Free(workspace->m_StateMachineOutputs, allocator);
    FreeValueArray(workspace->m_StartValues, allocator);
    FreeValueArray(workspace->m_StopValues, allocator);
    for (ValueMask* mask : {workspace->m_ClipMask, workspace->m_LayerMask, workspace->m_UntouchedMask})
        FreeValueMask(mask, allocator);
    Free(workspace->m_TriggerFlags, allocator);
    allocator.Deallocate(workspace);
}

// Builds parallel arrays in which index i across values, motions, human poses and weights makes up
// one slot. A count of 0 still returns a record, with no slots, so a null result means a failed
// allocation and nothing else.
BlendingSlots* CreateBlendingSlots(uint32_t count, const ValueArrayConstant& values, bool hasRootMotionBone,
                                   bool hasHuman, memory::Allocator& allocator)
{
    BlendingSlots* slots = memory::New<BlendingSlots>(allocator);
    if (slots == nullptr)
        return nullptr;
    bool ok = true;
    slots->m_Count = count;
    slots->m_Values = PointerArray<ValueArray>(count, allocator, ok);
    // A null m_Motions or m_HumanPoses means that no slot has that part, so code using the slots
    // tests the array before indexing it.
    if (hasRootMotionBone || hasHuman)
        slots->m_Motions = PointerArray<MotionOutput>(count, allocator, ok);
    if (hasHuman)
        slots->m_HumanPoses = PointerArray<HumanPose>(count, allocator, ok);
    slots->m_Weights = memory::NewArray<float>(allocator, count);
    ok = ok && (count == 0 || slots->m_Weights != nullptr);
    if (slots->m_Weights != nullptr)
        std::fill_n(slots->m_Weights, count, 0.0f);
    // Entered only if every array that was needed exists. The null tests inside therefore tell
    // "not needed" apart, not "failed".
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        slots->m_Values[i] = Values(values, allocator, ok);
        if (slots->m_Motions != nullptr)
            slots->m_Motions[i] = Optional<MotionOutput>(true, allocator, ok);
        if (slots->m_HumanPoses != nullptr)
            slots->m_HumanPoses[i] = Optional<HumanPose>(true, allocator, ok);
    }
    if (!ok)
    {
        DestroyBlendingSlots(slots, allocator);
        return nullptr;
    }
    return slots;
}

void DestroyBlendingSlots(BlendingSlots* slots, memory::Allocator& allocator)
{
    if (slots == nullptr)
        return;
    // Each array is tested separately, since m_Count is set before any of them is allocated and a
    // failure can leave some missing. Slots that were never reached hold the null written by
    // PointerArray.
    for (uint32_t i = 0; i < slots->m_Count; ++i)
    {
        if (slots->m_Values != nullptr)
            FreeValueArray(slots->m_Values[i], allocator);
        if (slots->m_Motions != nullptr)
            Free(slots->m_Motions[i], allocator);
        if (slots->m_HumanPoses != nullptr)
            Free(slots->m_HumanPoses[i], allocator);
    }
    Free(slots->m_Values, allocator);
    Free(slots->m_Motions, allocator);
    Free(slots->m_HumanPoses, allocator);
    Free(slots->m_Weights, allocator);
    allocator.Deallocate(slots);
}

} // namespace kinetra
