// Animator controllers played: the bytes are a controller's stored form, read and awoken as a loaded asset
// (the clips it lists are the target's own two clips, in turn), then an animator on a small hierarchy plays
// it for a few frames while its parameters change, as a scene's animator does from its first update on.
// A damaged controller must be refused at load or play safely, never read or write outside its records.
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Transform/Transform.h"
#include "tests/Runtime/Animator/AnimatorAssetBuilders.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
using namespace animator_scene;

// Arm's position over 2 s (clip 0) and over 4 s (clip 1).
GenericBinding ArmPosition() { return {kinetra::HashName("Arm"), 1, 0, 4, 0, 0}; }

AnimationClip* PlayedClip(int which)
{
    const float idle[] = {0, 1, 0, 2, 1, -1, 4, 1, -2};
    const float run[] = {100, 0, 0, 101, 0, 0, 102, 0, 0, 103, 0, 0, 104, 0, 0};
    const std::vector<GenericBinding> bindings = {ArmPosition()};
    return which == 0 ? MakeDenseClip(3, idle, 9, {}, bindings, 2.0f) : MakeDenseClip(3, run, 15, {}, bindings, 4.0f);
}

AnimatorController* NewController()
{
    return static_cast<AnimatorController*>(
        CreateObjectOfClass(AnimatorController::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
}

// The parameters the frames set: those of the locomotion controller the seeds are made from, and a few
// names no controller has.
const uint32_t kNoSuchParameter = kinetra::HashName("Missing");
} // namespace

std::string FuzzAnimatorPlayed(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    AnimatorController* controller = NewController();
    ReadObjectFromVector(*controller, std::vector<uint8_t>(data, data + size), 0);
    const kinetra::ControllerConstant* constant = controller->GetControllerConstant();
    if (constant == nullptr)
    {
        DestroyAllFuzzObjects();
        return kFuzzRefused;
    }
    // The stored clip links name objects of another file: the target's clips take their places.
    AnimationClip* clips[2] = {PlayedClip(0), PlayedClip(1)};
    std::vector<PPtr<AnimationClip>>& list = controller->GetClipList();
    for (size_t i = 0; i < list.size(); ++i)
        list[i] = PPtr<AnimationClip>(clips[i % 2]);
    controller->AwakeAfterLoad(kDidLoadFromDisk);

    GameObject& root = CreateGameObjectWithComponents("Root", {"Transform"});
    GameObject& arm = CreateGameObjectWithComponents("Arm", {"Transform"});
    arm.GetTransform().SetParent(&root.GetTransform());
    auto* animator = static_cast<Animator*>(
        CreateObjectOfClass(Animator::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    animator->m_Controller = PPtr<RuntimeAnimatorController>(controller);
    root.AddComponentInternal(animator);
    animator->AwakeAfterLoad(0);
    const bool initialized = animator->IsInitialized();
    uint32_t state = 0xFFFFFFFFu;
    if (initialized)
    {
        const float steps[] = {0.25f, 0.5f, 0.0f, 1.25f, 0.125f, 2.5f};
        for (int frame = 0; frame < 6; ++frame)
        {
            animator->SetBool(kGo, frame % 2 == 0);
            if (frame == 3)
                animator->SetTrigger(kBack);
            animator->SetBool(kNoSuchParameter, true);
            bool value = false;
            animator->GetParameter(kSpeedParameter, value);
            animator->Update(steps[frame]);
        }
        const kinetra::ControllerMemory* memory = animator->GetControllerMemory();
        if (memory != nullptr && memory->m_StateMachineCount != 0)
            state = memory->m_StateMachineMemory[0]->m_CurrentStateIndex;
    }
    const std::string verdict =
        FuzzAccepted(std::to_string(constant->m_LayerCount) + " layers, " +
                     std::to_string(constant->m_StateMachineCount) + " state machines, " +
                     std::to_string(constant->m_Values.IsNull() ? 0u : constant->m_Values->m_Count) + " parameters, " +
                     (!initialized ? std::string("not played")
                                   : state == 0xFFFFFFFFu ? std::string("played") : "played, in state " + std::to_string(state)));
    DestroyObjectImmediate(&root, true);
    DestroyAllFuzzObjects();
    return verdict;
}

// ---- Seeds ----

namespace
{
// The stored form of a locomotion controller (Idle -> Run on the bool Go, Run -> Idle on the trigger Back,
// the float Speed) listing two clips, after `damage` changed its constant.
template <class Damage>
std::vector<uint8_t> StoredController(Damage damage)
{
    EnsureFuzzEngine();
    AnimationClip* clips[2] = {PlayedClip(0), PlayedClip(1)};
    AnimatorController* controller = MakeLocomotionController(clips, 2);
    controller->SetName("Locomotion");
    damage(*controller->GetOrCreateController(), controller->GetBlobAllocator());
    controller->SetControllerSize(1 << 16);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*controller, bytes, 0);
    DestroyAllFuzzObjects();
    return bytes;
}

kinetra::ValueConstant& Parameter(kinetra::ControllerConstant& c, uint32_t i) { return c.m_Values->m_ValueArray[i]; }
} // namespace

std::vector<FuzzInput> FuzzAnimatorPlayedSeeds()
{
    using kinetra::ControllerConstant;
    using kinetra::memory::Allocator;
    const auto none = [](ControllerConstant&, Allocator&) {};
    return {
        // Go set on frame 0 (Idle -> Run), the trigger Back on frame 3 (Run -> Idle), Go again on frame 4.
        {"controller-played", StoredController(none), "accepted: 1 layers, 1 state machines, 3 parameters, played, in state 1"},
        {"controller-cut-short", [&] {
             std::vector<uint8_t> bytes = StoredController(none);
             bytes.resize(bytes.size() / 2);
             return bytes;
         }(),
         "refused"},
        // The fault the fuzzer found: Go's stored slot far outside the bool values; the first update read
        // outside them, and consuming a trigger of such a slot wrote outside the trigger flags.
        {"crafted-controller-bool-slot-outside-the-bools",
         StoredController([](ControllerConstant& c, Allocator&) { Parameter(c, 0).m_Index = 0x01000000; }), "refused"},
        {"crafted-controller-trigger-slot-outside-the-bools",
         StoredController([](ControllerConstant& c, Allocator&) { Parameter(c, 1).m_Index = 2; }), "refused"},
        {"crafted-controller-float-slot-outside-the-floats",
         StoredController([](ControllerConstant& c, Allocator&) { Parameter(c, 2).m_Index = 1; }), "refused"},
        // Go turned into the float of slot 1 (Back the only bool, of slot 0): the bool condition on it reads
        // no bool (it read the second of one bool) and never passes, so the animator stays in Idle.
        {"crafted-controller-bool-condition-on-a-float",
         StoredController([](ControllerConstant& c, Allocator&) {
             Parameter(c, 0).m_Type = kinetra::kFloatType;
             Parameter(c, 0).m_Index = 1;
             Parameter(c, 1).m_Index = 0;
         }),
         "accepted: 1 layers, 1 state machines, 3 parameters, played, in state 0"},
        // The other fault: a state machine claiming 301,989,888 motion sets for one layer (its runtime
        // arrays took more than 2 GB).
        {"crafted-controller-of-301989888-motion-sets", StoredController([](ControllerConstant& c, Allocator&) {
             c.m_StateMachineArray[0]->m_MotionSetCount = 301989888;
             c.m_StateMachineArray[0]->m_StateConstantCount = 0;
         }),
         "refused"},
    };
}
