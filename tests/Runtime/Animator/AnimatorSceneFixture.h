// A scene for animator tests: Root (the animator) with a child Arm and a grandchild Hand carrying a probe
// component with an animatable float; clips of dense curves whose values follow formulas written in the
// tests; a controller of one layer whose states play those clips and switch on parameters.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClip.h"
#include "tests/Runtime/Animator/AnimatorAssetBuilders.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Kinetra/NameHash.h"
// The mesh headers before any test file of a batch opens the runtime's namespace (its Vector2f).
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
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
        {
            ++writeNotifications;
            if (onWritten)
                onWritten();
        }
    }
    // Called at each set-up after field writes (where a script's would run), when set.
    std::function<void()> onWritten;
    float m_Value = 7.0f;
    bool m_Flag = false;
    int writeNotifications = 0;
};

namespace animator_scene
{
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
                     RegisterClass_RuntimeAnimatorController, RegisterClass_AnimatorController, RegisterClass_Animator,
                     RegisterClass_Avatar})
            .Add<AnimatorProbe, Behaviour>("AnimatorProbe");
        AddClasses(builder);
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
        for (GameObject* other : otherRoots)
            DestroyObjectImmediate(other, true);
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DeleteObject(*it);
        ClassRegistryBuilder::Teardown();
    }

    // Further classes a test needs.
    virtual void AddClasses(ClassRegistryBuilder& builder) { (void)builder; }

    GameObject& AddChild(const char* name, GameObject& parent)
    {
        GameObject& child = CreateGameObjectWithComponents(name, {"Transform"});
        child.GetTransform().SetParent(&parent.GetTransform());
        return child;
    }

    AnimationClip* Clip(uint32_t curves, std::initializer_list<float> samples, std::initializer_list<float> constants,
                        std::initializer_list<GenericBinding> bindings, float length)
    {
        const std::vector<GenericBinding> list(bindings);
        AnimationClip* clip = MakeDenseClip(curves, samples.begin(), samples.size(), constants, list, length);
        objects.push_back(clip);
        return clip;
    }
    AnimatorController* Controller(std::initializer_list<AnimationClip*> clips)
    {
        AnimatorController* controller = MakeLocomotionController(clips.begin(), clips.size());
        objects.push_back(controller);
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
    // Top-level game objects a test made besides Root, destroyed with it (before the assets above).
    std::vector<GameObject*> otherRoots;
};
} // namespace animator_scene
