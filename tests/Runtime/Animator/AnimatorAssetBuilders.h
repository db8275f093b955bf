// Animator assets made in code for tests and benchmarks: generic clips of dense curves sampled once a
// second, and a controller of one layer whose two states (Idle plays clip 0, Run plays clip 1) switch on
// the bool "Go" (Idle -> Run) and the trigger "Back" (Run -> Idle); parameters Go, Back and Speed (float);
// a controller of plain states and bool parameters; avatar skeletons.
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"

namespace animator_scene
{
namespace memory = kinetra::memory;
using kinetra::OffsetPtr;

constexpr uint32_t kIdle = 0, kRun = 1;

// Gives the avatar a skeleton of `count` nodes (ids: the nodes' path hashes below the animator) with one
// pose of `locals` as the skeleton's own and as the default; returns the skeleton.
inline kinetra::skeleton::Skeleton* BuildAvatarSkeleton(Avatar& avatar, uint32_t count, const uint32_t* ids,
                                                       const int32_t* parents, const kinetra::math::xform* locals)
{
    kinetra::AvatarConstant& c = *avatar.GetOrCreateAsset();
    memory::Allocator& a = avatar.GetBlobAllocator();
    auto* skeleton = memory::New<kinetra::skeleton::Skeleton>(a);
    auto* nodes = memory::NewArray<kinetra::skeleton::Node>(a, count);
    auto* nodeIds = memory::NewArray<uint32_t>(a, count);
    auto* x = memory::NewArray<kinetra::math::xform>(a, count);
    for (uint32_t i = 0; i < count; ++i)
    {
        nodes[i].m_ParentId = parents[i];
        nodeIds[i] = ids[i];
        x[i] = locals[i];
    }
    skeleton->m_Count = count;
    skeleton->m_Node.Set(nodes);
    skeleton->m_ID.Set(nodeIds);
    auto* pose = memory::New<kinetra::skeleton::SkeletonPose>(a);
    pose->m_Count = count;
    pose->m_X.Set(x);
    c.m_AvatarSkeleton.Set(skeleton);
    c.m_AvatarSkeletonPose.Set(pose);
    c.m_DefaultPose.Set(pose);
    return skeleton;
}
inline const uint32_t kGo = kinetra::HashName("Go");
inline const uint32_t kBack = kinetra::HashName("Back");
inline const uint32_t kSpeedParameter = kinetra::HashName("Speed");
inline const uint32_t kIdleName = kinetra::HashName("Idle");
inline const uint32_t kRunName = kinetra::HashName("Run");
// States are found by name or by path; the path ids differ from the names.
inline uint32_t PathOf(uint32_t name) { return name ^ 0x5A5A5A5Au; }

// `samples` holds frame after frame of `curves` values; the constant curves follow the dense ones.
template <class Bindings>
AnimationClip* MakeDenseClip(uint32_t curves, const float* samples, size_t sampleCount,
                             std::initializer_list<float> constants, const Bindings& bindings, float length)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    clip->m_AnimationType = AnimationClip::kGeneric;
    kinetra::animation::ClipMuscleConstant* muscle = clip->GetOrCreateMuscleClip();
    clip->m_MuscleClipSize = 4096;
    memory::Allocator& a = clip->GetClipAllocator();
    auto* data = memory::New<kinetra::animation::Clip>(a);
    data->m_DenseClip.m_CurveCount = curves;
    data->m_DenseClip.m_FrameCount = int32_t(sampleCount / curves);
    data->m_DenseClip.m_SampleRate = 1.0f;
    float* dense = memory::NewArray<float>(a, sampleCount);
    std::copy(samples, samples + sampleCount, dense);
    data->m_DenseClip.m_SampleArraySize = uint32_t(sampleCount);
    data->m_DenseClip.m_SampleArray.Set(dense);
    if (constants.size() != 0)
    {
        float* values = memory::NewArray<float>(a, constants.size());
        std::copy(constants.begin(), constants.end(), values);
        data->m_ConstantClip.dataSize = uint32_t(constants.size());
        data->m_ConstantClip.data.Set(values);
    }
    muscle->m_Clip.Set(data);
    muscle->m_StartTime = 0.0f;
    muscle->m_StopTime = length;
    clip->m_ClipBindingConstant.genericBindings.assign(bindings.begin(), bindings.end());
    return clip;
}

inline kinetra::StateConstant* MakeState(memory::Allocator& a, uint32_t name, uint32_t clip)
{
    auto* state = memory::New<kinetra::StateConstant>(a);
    state->m_NameID = name;
    state->m_PathID = PathOf(name);
    state->m_BlendTreeCount = 1;
    int32_t* index = memory::NewArray<int32_t>(a, 1);
    index[0] = 0;
    state->m_BlendTreeConstantIndexArray.Set(index);
    auto* info = memory::NewArray<kinetra::LeafInfoConstant>(a, 1);
    uint32_t* ids = memory::NewArray<uint32_t>(a, 1);
    ids[0] = 0x900 + clip;
    info[0].m_Count = 1;
    info[0].m_IDArray.Set(ids);
    info[0].m_IndexOffset = clip;
    state->m_LeafInfoArray.Set(info);
    auto* leaf = memory::New<kinetra::BlendTreeNodeConstant>(a);
    leaf->m_ClipID = 0x900 + clip;
    leaf->m_Duration = 1.0f;
    auto* tree = memory::New<kinetra::BlendTreeConstant>(a);
    tree->m_NodeCount = 1;
    auto* nodes = memory::NewArray<OffsetPtr<kinetra::BlendTreeNodeConstant>>(a, 1);
    nodes[0].Set(leaf);
    tree->m_NodeArray.Set(nodes);
    state->m_BlendTreeConstantCount = 1;
    auto* trees = memory::NewArray<OffsetPtr<kinetra::BlendTreeConstant>>(a, 1);
    trees[0].Set(tree);
    state->m_BlendTreeConstantArray.Set(trees);
    return state;
}

// One transition to `destination` without duration while the bool or trigger `parameter` is set.
inline void MakeTransition(memory::Allocator& a, kinetra::StateConstant& from, uint32_t destination,
                           uint32_t parameter)
{
    auto* t = memory::New<kinetra::TransitionConstant>(a);
    t->m_DestinationState = destination;
    t->m_TransitionDuration = 0.0f;
    t->m_Atomic = true;
    t->m_ConditionConstantCount = 1;
    auto* conditions = memory::NewArray<OffsetPtr<kinetra::ConditionConstant>>(a, 1);
    auto* condition = memory::New<kinetra::ConditionConstant>(a);
    *condition = {1, parameter, 0.0f, 0.0f};
    conditions[0].Set(condition);
    t->m_ConditionConstantArray.Set(conditions);
    from.m_TransitionConstantCount = 1;
    auto* array = memory::NewArray<OffsetPtr<kinetra::TransitionConstant>>(a, 1);
    array[0].Set(t);
    from.m_TransitionConstantArray.Set(array);
}

// One layer over one state machine of the given states, the first the default.
inline void SetOneLayer(kinetra::ControllerConstant& c, memory::Allocator& a, kinetra::StateConstant* const* states, uint32_t count)
{
    auto* layer = memory::New<kinetra::LayerConstant>(a);
    layer->m_StateMachineIndex = 0;
    layer->m_DefaultWeight = 1.0f;
    auto* layers = memory::NewArray<OffsetPtr<kinetra::LayerConstant>>(a, 1);
    layers[0].Set(layer);
    c.m_LayerCount = 1;
    c.m_LayerArray.Set(layers);
    auto* machine = memory::New<kinetra::StateMachineConstant>(a);
    machine->m_MotionSetCount = 1;
    machine->m_DefaultState = 0;
    auto* stateArray = memory::NewArray<OffsetPtr<kinetra::StateConstant>>(a, count);
    for (uint32_t i = 0; i < count; ++i)
        stateArray[i].Set(states[i]);
    machine->m_StateConstantCount = count;
    machine->m_StateConstantArray.Set(stateArray);
    auto* machines = memory::NewArray<OffsetPtr<kinetra::StateMachineConstant>>(a, 1);
    machines[0].Set(machine);
    c.m_StateMachineCount = 1;
    c.m_StateMachineArray.Set(machines);
}

// A controller of one layer whose states (the first the default; state i plays clip i) have no transitions,
// and whose parameters are bools of the given names; loaded before it is returned.
inline AnimatorController* MakeStateSetController(AnimationClip* const* clips, std::initializer_list<const char*> states,
                                                  std::initializer_list<const char*> bools)
{
    auto* controller = static_cast<AnimatorController*>(
        CreateObjectOfClass(AnimatorController::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    kinetra::ControllerConstant& c = *controller->GetOrCreateController();
    memory::Allocator& a = controller->GetBlobAllocator();
    std::vector<kinetra::StateConstant*> made;
    for (const char* name : states)
    {
        made.push_back(MakeState(a, kinetra::HashName(name), uint32_t(made.size())));
        controller->GetClipList().push_back(PPtr<AnimationClip>(clips[made.size() - 1]));
    }
    SetOneLayer(c, a, made.data(), uint32_t(made.size()));
    auto* parameters = memory::New<kinetra::ValueArrayConstant>(a);
    auto* entries = memory::NewArray<kinetra::ValueConstant>(a, uint32_t(bools.size()));
    uint32_t index = 0;
    for (const char* name : bools)
    {
        entries[index] = {kinetra::HashName(name), 0, kinetra::kBoolType, index};
        ++index;
    }
    parameters->m_Count = uint32_t(bools.size());
    parameters->m_ValueArray.Set(entries);
    c.m_Values.Set(parameters);
    controller->AwakeAfterLoad(0);
    return controller;
}

// Loaded (its clip set bound) before it is returned.
inline AnimatorController* MakeLocomotionController(AnimationClip* const* clips, size_t clipCount)
{
    auto* controller = static_cast<AnimatorController*>(
        CreateObjectOfClass(AnimatorController::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    kinetra::ControllerConstant& c = *controller->GetOrCreateController();
    memory::Allocator& a = controller->GetBlobAllocator();
    kinetra::StateConstant* idle = MakeState(a, kIdleName, 0);
    kinetra::StateConstant* run = MakeState(a, kRunName, 1);
    MakeTransition(a, *idle, kRun, kGo);
    MakeTransition(a, *run, kIdle, kBack);
    kinetra::StateConstant* const states[2] = {idle, run};
    SetOneLayer(c, a, states, 2);
    auto* parameters = memory::New<kinetra::ValueArrayConstant>(a);
    auto* entries = memory::NewArray<kinetra::ValueConstant>(a, 3);
    entries[0] = {kGo, 0, kinetra::kBoolType, 0};
    entries[1] = {kBack, 0, kinetra::kTriggerType, 1};
    entries[2] = {kSpeedParameter, 0, kinetra::kFloatType, 0};
    parameters->m_Count = 3;
    parameters->m_ValueArray.Set(entries);
    c.m_Values.Set(parameters);
    for (size_t i = 0; i < clipCount; ++i)
        controller->GetClipList().push_back(PPtr<AnimationClip>(clips[i]));
    controller->AwakeAfterLoad(0);
    return controller;
}
} // namespace animator_scene
