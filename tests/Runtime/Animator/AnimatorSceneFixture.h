// A scene for animator tests: Root (the animator) with a child Arm and a grandchild Hand carrying a probe
// component with an animatable float; clips of dense curves whose values follow formulas written in the
// tests; a controller of one layer whose states play those clips and switch on parameters.
#pragma once

#include <cmath>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/GameObjectTestSupport.h"

// A component with an animatable float and a count of the set-up calls after field writes.
class AnimatorProbe : public Behaviour
{
public:
    static constexpr int kClassID = 199;
    AnimatorProbe(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Flag, "m_Flag");
        transfer.Align();
    }
    void AwakeAfterLoad(int awakeMode) override
    {
        Behaviour::AwakeAfterLoad(awakeMode);
        if (awakeMode == 16)
            ++writeNotifications;
    }
    float m_Value = 7.0f;
    bool m_Flag = false;
    int writeNotifications = 0;
};

namespace animator_scene
{
namespace memory = kinetra::memory;
using kinetra::OffsetPtr;

// States: Idle plays clip 0, Run plays clip 1. Idle -> Run when "Go" is set; Run -> Idle on "Back".
constexpr uint32_t kIdle = 0, kRun = 1;
inline const uint32_t kGo = kinetra::HashName("Go");
inline const uint32_t kBack = kinetra::HashName("Back");
inline const uint32_t kSpeedParameter = kinetra::HashName("Speed");
inline const uint32_t kIdleName = kinetra::HashName("Idle");
inline const uint32_t kRunName = kinetra::HashName("Run");

inline GenericBinding ArmPosition() { return {kinetra::HashName("Arm"), 1, 0, 4, 0, 0}; }
inline GenericBinding HandValue() { return {kinetra::HashName("Arm/Hand"), kinetra::HashName("m_Value"), 0, 199, 0, 0}; }

class AnimatorSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClassRegistryBuilder builder;
        builder
            .Engine({RegisterClass_GameObject, RegisterClass_Component, RegisterClass_Transform, RegisterClass_Behaviour,
                     RegisterClass_NamedObject, RegisterClass_Motion, RegisterClass_AnimationClip,
                     RegisterClass_RuntimeAnimatorController, RegisterClass_AnimatorController, RegisterClass_Animator})
            .Add<AnimatorProbe, Behaviour>("AnimatorProbe");
        // The message tables too: the animator hears of changed assets through them.
        FinishWithMessageTables(builder);
        root = &CreateGameObjectWithComponents("Root", {"Transform"});
        arm = &AddChild("Arm", *root);
        hand = &AddChild("Hand", *arm);
        probe = static_cast<AnimatorProbe*>(
            CreateObjectOfClass(AnimatorProbe::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        hand->AddComponentInternal(probe);
    }
    void TearDown() override
    {
        DestroyObjectImmediate(root, true);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
        ClassRegistryBuilder::Teardown();
    }

    GameObject& AddChild(const char* name, GameObject& parent)
    {
        GameObject& child = CreateGameObjectWithComponents(name, {"Transform"});
        child.GetTransform().SetParent(&parent.GetTransform());
        return child;
    }

    // A clip of `curves` dense curves sampled once a second: `frames` rows of `curves` values, then the
    // constant curves.
    AnimationClip* Clip(uint32_t curves, std::initializer_list<float> samples, std::initializer_list<float> constants,
                        std::initializer_list<GenericBinding> bindings, float length)
    {
        auto* clip = static_cast<AnimationClip*>(
            CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        objects.push_back(clip);
        clip->m_AnimationType = AnimationClip::kGeneric;
        kinetra::animation::ClipMuscleConstant* muscle = clip->GetOrCreateMuscleClip();
        clip->m_MuscleClipSize = 4096;
        memory::Allocator& a = clip->GetClipAllocator();
        auto* data = memory::New<kinetra::animation::Clip>(a);
        data->m_DenseClip.m_CurveCount = curves;
        data->m_DenseClip.m_FrameCount = int32_t(samples.size() / curves);
        data->m_DenseClip.m_SampleRate = 1.0f;
        float* dense = memory::NewArray<float>(a, samples.size());
        std::copy(samples.begin(), samples.end(), dense);
        data->m_DenseClip.m_SampleArraySize = uint32_t(samples.size());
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
        clip->m_ClipBindingConstant.genericBindings = bindings;
        return clip;
    }

    kinetra::StateConstant* State(memory::Allocator& a, uint32_t name, uint32_t clip)
    {
        auto* state = memory::New<kinetra::StateConstant>(a);
        state->m_NameID = name;
        state->m_PathID = name ^ 0x5A5A5A5Au;
        state->m_Loop = false;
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

    // One transition to `destination` without duration when the bool or trigger `parameter` is set.
    void Transition(memory::Allocator& a, kinetra::StateConstant& from, uint32_t destination, uint32_t parameter)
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

    // Parameters: Go (bool 0), Back (trigger, bool 1), Speed (float 0).
    AnimatorController* Controller(std::initializer_list<AnimationClip*> clips)
    {
        auto* controller = static_cast<AnimatorController*>(
            CreateObjectOfClass(AnimatorController::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        objects.push_back(controller);
        kinetra::ControllerConstant& c = *controller->GetOrCreateController();
        memory::Allocator& a = controller->GetBlobAllocator();
        auto* layer = memory::New<kinetra::LayerConstant>(a);
        layer->m_StateMachineIndex = 0;
        layer->m_DefaultWeight = 1.0f;
        auto* layers = memory::NewArray<OffsetPtr<kinetra::LayerConstant>>(a, 1);
        layers[0].Set(layer);
        c.m_LayerCount = 1;
        c.m_LayerArray.Set(layers);
        auto* machine = memory::New<kinetra::StateMachineConstant>(a);
        machine->m_MotionSetCount = 1;
        machine->m_DefaultState = kIdle;
        kinetra::StateConstant* idle = State(a, kIdleName, 0);
        kinetra::StateConstant* run = State(a, kRunName, 1);
        Transition(a, *idle, kRun, kGo);
        Transition(a, *run, kIdle, kBack);
        auto* states = memory::NewArray<OffsetPtr<kinetra::StateConstant>>(a, 2);
        states[0].Set(idle);
        states[1].Set(run);
        machine->m_StateConstantCount = 2;
        machine->m_StateConstantArray.Set(states);
        auto* machines = memory::NewArray<OffsetPtr<kinetra::StateMachineConstant>>(a, 1);
        machines[0].Set(machine);
        c.m_StateMachineCount = 1;
        c.m_StateMachineArray.Set(machines);
        auto* parameters = memory::New<kinetra::ValueArrayConstant>(a);
        auto* entries = memory::NewArray<kinetra::ValueConstant>(a, 3);
        entries[0] = {kGo, 0, kinetra::kBoolType, 0};
        entries[1] = {kBack, 0, kinetra::kTriggerType, 1};
        entries[2] = {kSpeedParameter, 0, kinetra::kFloatType, 0};
        parameters->m_Count = 3;
        parameters->m_ValueArray.Set(entries);
        c.m_Values.Set(parameters);
        for (AnimationClip* clip : clips)
            controller->GetClipList().push_back(PPtr<AnimationClip>(clip));
        controller->AwakeAfterLoad(0);
        return controller;
    }

    Animator* AddAnimator(GameObject& owner, AnimatorController* controller)
    {
        auto* animator = static_cast<Animator*>(
            CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
        owner.AddComponentInternal(animator);
        animator->AwakeAfterLoad(0);
        return animator;
    }

    // Idle: Arm = (2t, 1, -t), Hand's value 10 + 5t over 2 s. Run: Arm = (100 + t, 0, 0) over 4 s.
    void BuildLocomotion()
    {
        idleClip = Clip(4, {0, 1, 0, 10, 2, 1, -1, 15, 4, 1, -2, 20}, {}, {ArmPosition(), HandValue()}, 2.0f);
        runClip = Clip(3, {100, 0, 0, 101, 0, 0, 102, 0, 0, 103, 0, 0, 104, 0, 0}, {}, {ArmPosition()}, 4.0f);
        controller = Controller({idleClip, runClip});
        animator = AddAnimator(*root, controller);
    }

    GameObject* root = nullptr;
    GameObject* arm = nullptr;
    GameObject* hand = nullptr;
    AnimatorProbe* probe = nullptr;
    AnimationClip* idleClip = nullptr;
    AnimationClip* runClip = nullptr;
    AnimatorController* controller = nullptr;
    Animator* animator = nullptr;
    std::vector<Object*> objects;
};
} // namespace animator_scene
