// The Animator component: its binding set, class set-up, visibility, update steps and script operations.
//
// Rules kept:
// - Binding: the avatar's constant (or an empty one), run-time records from the animator's own allocator, the clip
//   set bound below the binding root; output values start as the defaults, so a write before any evaluation changes
//   nothing; a failed allocation leaves the animator uninitialized; the controller memory is published last.
// - Updates (`UpdateAnimators`): time step speed x step (unscaled in update mode 2), evaluation as one job per
//   animator (inline without a scheduler), clip events between each clip's previous and current time, then the write
//   pass (jobs), transform changes, bound fields, the recorder frame.
// - Script operations: a parameter a curve drives, a missing one or another type is refused with its code (logged as
//   a warning with the name); a "no time given" play of the current state does nothing; a stored bool slot outside
//   the parameter values is refused as a type mismatch.
// - `m_AvatarX`'s scale is the transform's lossy world scale (read off the rotation-and-scale diagonal it zeroed a
//   turned object's scale, and root motion moved nothing along that axis).
// - Culling mode 1 watches the renderers below; one coming into view brings the animator up to date at once. A
//   destroyed bound target loses its records.
// - Optimized hierarchies: without `m_HasTransformHierarchy` the write job builds the skeleton pose from the values
//   and the main thread places the first-level children. Root motion sends "OnAnimatorMove" to a script that handles
//   it, else to a physics body, else places the transform.
// - Human avatars: per layer the IK pass sends "OnAnimatorIK" and solves and writes again. The script API has no
//   operation that sets IK goals or look-at, so the solve uses the goals the evaluation itself set (the feet).
// - `MatchTarget` is refused on a generic avatar, for a part outside 0-5, and while layer 0 is in a transition
//   ("Target matching needs ..."); another state on layer 0 finishes the match in one evaluation.
#include "Runtime/Animator/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <limits>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AvatarRoot.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/ClipSetBindings.h"
#include "Runtime/Animator/KinetraAnimation.h"
#include "Runtime/Animator/PropertyBinding.h"
#include "Runtime/Animator/SceneBindings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GameObjects/RootMotionData.h"
#include "Runtime/Kinetra/MotionOutput.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/AvatarMemoryCopy.h"
#include "Runtime/Kinetra/AvatarHumanIK.h"
#include "Runtime/Kinetra/AvatarMotion.h"
#include "Runtime/Kinetra/Skeleton.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Kinetra/EvaluationRecords.h"
#include "Runtime/Kinetra/HumanNames.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"
#include "Runtime/Kinetra/StateMachine.h"
#include "Runtime/Kinetra/ValueArray.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

using namespace kinetra;

namespace
{
constexpr int kRendererClassID = 25;
// These two values are compared with the event kind that renderers pass to OnRendererEvent, so
// they must stay equal to what the renderer side sends.
constexpr int kRendererBecameVisible = 0;
constexpr int kRendererBecameInvisible = 1;
// Marks a layer that has no state machine. GotoState leaves quietly on this value, while another
// index past the machine count is logged as an error.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The dispatcher's void pointer is read back as an Object first and only then cast down. Going
// straight to Animator would skip a pointer adjustment between the two types and relies on a
// layout nobody promises.
Animator* AsAnimator(void* receiver) { return static_cast<Animator*>(static_cast<Object*>(receiver)); }

// The integer is the change flag set that CopyTransformIntoAvatar tests: 1 for the place, 2 for
// the rotation, 8 for the scale.
void TransformChangedMessage(void* receiver, int, MessageData& data) { AsAnimator(receiver)->TransformChanged(data.GetInt()); }
void ClearBindingsMessage(void* receiver, int, MessageData&) { AsAnimator(receiver)->ClearBindings(); }
void DidAddComponentMessage(void* receiver, int, MessageData& data)
{
    // The added component travels as an integer in the message data and is turned back into a
    // pointer here. A null one is ignored.
    auto* component = reinterpret_cast<Object*>(static_cast<uintptr_t>(data.data));
    if (component != nullptr)
        AsAnimator(receiver)->OnDidAddComponent(*component);
}

// The state machine a layer runs, or null when the layer has no constant or its index lies outside
// the machine array. The same bound catches kNone, since 0xFFFFFFFF is not below the count. The
// layer itself is not checked, so callers keep it below m_LayerCount.
const StateMachineConstant* MachineOf(const ControllerConstant& controller, uint32_t layer)
{
    const LayerConstant* constant = controller.m_LayerArray[layer].Get();
    if (constant == nullptr || constant->m_StateMachineIndex >= controller.m_StateMachineCount)
        return nullptr;
    return controller.m_StateMachineArray[constant->m_StateMachineIndex].Get();
}
} // namespace

// Both user nodes carry this animator. CreateBindings links them into the avatar's and the
// controller's user lists, and ClearBindings takes them out again.
Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Allocator(label), m_AvatarUser(this), m_ControllerUser(this)
{
}

Animator::~Animator()
{
    // The renderers hold callbacks with this object as user data, so they are detached before
    // anything else goes. Otherwise a later renderer event would reach a destroyed animator.
    UnwatchRenderers();
    ClearBindings();
    m_Recorder.Clear();
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

// Sets the serialized defaults. Culling mode 0 makes RefreshVisibility treat the animator as
// visible without watching renderers, and update mode 0 places it in the normal list instead of
// the physics one.
void Animator::Reset()
{
    Behaviour::Reset();
    m_CullingMode = 0;
    m_UpdateMode = 0;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

void Animator::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // Loading may have changed the update mode. With mode 1 and an entry in the normal list only,
    // m_PhysicsListIndex is -1, so the animator is taken out here and UpdateManagerRegistration
    // adds it again below.
    const bool inRightList = m_UpdateMode == 1 ? m_PhysicsListIndex != -1 : m_NormalListIndex != -1;
    if (!inRightList)
        RemoveFromManager();
    // Bindings are rebuilt on each awake, because the avatar, the controller or the hierarchy flag
    // they were made from may have been loaded anew.
    CreateBindings();
    RefreshVisibility();
    UpdateManagerRegistration();
}

void Animator::Deactivate(DeactivateOperation operation)
{
    // An inactive animator keeps neither bindings nor renderer callbacks. CreateBindings refuses
    // to work while the object is inactive, so a stray IsInitialized call cannot bring them back
    // before reactivation.
    Behaviour::Deactivate(operation);
    ClearBindings();
    UnwatchRenderers();
}

void Animator::AddToManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::RemoveFromManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

void Animator::UpdateManagerRegistration()
{
    // Tests the reference's id and not the loaded object: a controller that cannot be resolved yet
    // still registers the animator, and PrepareAndEvaluate simply returns false until binding
    // succeeds.
    const bool wanted = m_Controller.GetInstanceID() != 0 && IsAddedToManager();
    const bool registered = m_NormalListIndex != -1 || m_PhysicsListIndex != -1;
    if (registered && !wanted)
        RemoveFromManager();
    else if (wanted && !registered)
        AddToManager();
}

void Animator::RefreshVisibility()
{
    // An inactive object leaves the watched list and the flag as they are; AwakeAfterLoad calls
    // this again.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The old callbacks go first. The walk below registers on every renderer it finds, so one that
    // was watched already would otherwise be registered twice.
    UnwatchRenderers();
    if (m_CullingMode != 1)
    {
        m_Visible = true;
        return;
    }
    // Culled by renderers: the first renderer of each object below the animator, depth first.
    std::vector<Transform*> pending{gameObject->GetTransformPtr()};
    while (!pending.empty())
    {
        Transform* t = pending.back();
        pending.pop_back();
        if (t == nullptr)
            continue;
        // One renderer per object is watched, the one the component query returns. Further
        // renderers on the same object do not influence visibility.
        if (GameObject* owner = t->GetGameObjectPtr())
            if (auto* renderer = static_cast<Renderer*>(owner->QueryComponentByClassID(kRendererClassID)))
            {
                m_Renderers.push_back(renderer);
                renderer->AddEventCallback(&Animator::OnRendererEvent, this);
            }
        // Children are pushed last to first because the stack pops from its end: for children 0,
        // 1, 2 the pushes are 2, 1, 0 and child 0 is visited next, with its whole subtree before
        // child 1.
        for (int i = t->GetChildrenCount(); i-- > 0;)
            pending.push_back(t->GetChild(i));
    }
    // Without any renderer the animator is never visible; otherwise renderer events keep the flag.
    if (m_Renderers.empty())
        m_Visible = false;
}

void Animator::OnDidAddComponent(Object& component)
{
    // Other components cannot change the watched set. For a renderer the whole walk is repeated
    // instead of appending it, since only one renderer per object may be in the list.
    if (::IsDerivedFrom(component.GetClassID(), kRendererClassID))
        RefreshVisibility();
}

// Removes the callbacks through the stored raw pointers. They are still valid here because
// OnRendererEvent drops a renderer from the list as soon as it announces its destruction.
void Animator::UnwatchRenderers()
{
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEventCallback(&Animator::OnRendererEvent, this);
    m_Renderers.clear();
}

bool Animator::AnyRendererVisible() const
{
    for (const Renderer* renderer : m_Renderers)
        if (renderer->IsVisibleInScene())
            return true;
    return false;
}

// Static, so that it fits the renderer's callback signature; the animator comes back through the
// user data given at registration.
void Animator::OnRendererEvent(void* userData, Object* renderer, int eventKind)
{
    auto* self = static_cast<Animator*>(userData);
    // One visible renderer is enough to show the animator. When one disappears, the others have to
    // be asked, because the animator stays visible while at least one of them is.
    if (eventKind == kRendererBecameVisible)
        self->SetVisible(true);
    else if (eventKind == kRendererBecameInvisible)
        self->SetVisible(self->AnyRendererVisible());
    else if (eventKind == kObjectEventWillDestroy)
    {
        // The dying renderer must leave the list before AnyRendererVisible runs below, or it would
        // be queried during its own destruction. The last entry takes its place, as the list's
        // order has no meaning.
        std::vector<Renderer*>& list = self->m_Renderers;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == renderer)
            {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        self->SetVisible(self->AnyRendererVisible());
    }
}

void Animator::SetVisible(bool visible)
{
    // Only the step from hidden to visible goes further. Repeated visible events and each change
    // to hidden just store the flag.
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    if (wasVisible || !visible)
        return;
    // Coming into view: brought up to date at once (and evaluated when it never was).
    const TimeManager* time = GetTimeManagerPtr();
    // No catch-up while time stands still, while no manager list holds the animator, or when
    // nothing can be bound. IsInitialized stands last because it may build the bindings, which the
    // cheaper tests can spare.
    if (time == nullptr || time->GetDeltaTime() == 0.0f || (m_NormalListIndex == -1 && m_PhysicsListIndex == -1) ||
        !IsInitialized())
        return;
    // The old flag is kept as an argument for the update before the flag itself is set.
    // FinishBoundValues clears it again after a step of nonzero length.
    const bool firstEval = m_AvatarMemory->m_FirstEval;
    m_AvatarMemory->m_FirstEval = true;
    Animator* self = this;
    AnimatorManager::UpdateAnimators(&self, 1, firstEval, true, time->GetDeltaTime(), 0.0f);
}

Avatar* Animator::HasAvatar() const { return m_Avatar.Get(); }

RuntimeAnimatorController* Animator::GetRuntimeAnimatorController() const { return m_Controller.Get(); }

bool Animator::AvatarIsHuman() const
{
    const Avatar* avatar = m_Avatar.Get();
    return avatar != nullptr && avatar->IsHuman();
}

// Binds on demand, which is why it is not const. The result stays null when the object is inactive
// or the records could not be allocated.
const AvatarConstant* Animator::GetAvatarConstant()
{
    if (m_AvatarMemory == nullptr)
        CreateBindings();
    return m_AvatarConstant;
}

// The pose is handed out only after WriteValues has built it for an optimized hierarchy, the one
// place here that sets the ready flag. Before that, the buffer may exist without meaningful
// content.
const skeleton::SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    if (m_AvatarConstant == nullptr || m_AvatarMemory == nullptr || !m_AvatarMemory->m_SkeletonPoseOutputReady ||
        m_AvatarOutput == nullptr)
        return nullptr;
    return m_AvatarOutput->m_SkeletonPose;
}

// Null until BindController has finished, since it publishes this pointer as its last step. Every
// "is it initialized" question comes down to this value.
ControllerMemory* Animator::GetControllerMemory() const
{
    return m_AvatarMemory != nullptr ? m_AvatarMemory->m_ControllerMemory.Get() : nullptr;
}

bool Animator::HasControllerMemory() const { return GetControllerMemory() != nullptr; }

// Binds lazily. Without controller memory each call tries again from the start, so an animator
// lacking a controller repeats the avatar binding on every call.
bool Animator::IsInitialized()
{
    if (HasControllerMemory())
        return true;
    CreateBindings();
    return HasControllerMemory();
}

// ---- Bindings ----

void Animator::CreateBindings()
{
    // Without an active object the existing bindings are left alone; past this test they are
    // always torn down and rebuilt, never patched.
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    const AvatarConstant* constant = nullptr;
    if (Avatar* avatar = m_Avatar.Get())
    {
        constant = avatar->GetAsset();
        avatar->GetUsers().AddNode(m_AvatarUser);
    }
    BindAvatar(constant);
    RuntimeAnimatorController* controller = m_Controller.Get();
    // An animator with an avatar but no controller keeps the avatar records, so GetAvatarConstant
    // works, yet it does not count as initialized.
    if (controller == nullptr || m_AvatarMemory == nullptr)
        return;
    controller->GetUsers().AddNode(m_ControllerUser);
    BindController(*controller);
}

void Animator::BindAvatar(const AvatarConstant* constant)
{
    if (constant == nullptr)
    {
        // No avatar: an empty constant (no skeleton, no human, no root-motion bone) stands in.
        m_OwnedAvatarConstant =
            CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, math::xform(), m_BindingAllocator);
        if (m_OwnedAvatarConstant == nullptr)
            return;
        constant = m_OwnedAvatarConstant;
    }
    // Points either into the avatar asset or at m_OwnedAvatarConstant. Only the second belongs to
    // the animator, and ClearBindings destroys only that one.
    m_AvatarConstant = constant;
    m_AvatarMemory = CreateAvatarMemory(m_BindingAllocator);
    m_AvatarInput = CreateAvatarInput(m_BindingAllocator);
    m_AvatarWorkspace = CreateAvatarWorkspace(*constant, m_BindingAllocator);
    m_AvatarOutput = CreateAvatarOutput(*constant, m_HasTransformHierarchy, m_BindingAllocator);
    // The four records are created first and checked together, so ClearBindings has to cope with
    // any mixture of present and null ones. Callers then need to test only m_AvatarMemory to know
    // that all four exist.
    if (m_AvatarMemory == nullptr || m_AvatarInput == nullptr || m_AvatarWorkspace == nullptr || m_AvatarOutput == nullptr)
    {
        ClearBindings();
        return;
    }
    // Decided once per binding. A motion record must exist as well, because ComputeRootMotion and
    // ApplyRootMotion dereference it after testing just this flag.
    m_HasRootMotion =
        (kinetra::IsHuman(constant) || HasRootMotionBone(*constant)) && m_AvatarOutput->m_Motion != nullptr;
    // Place, rotation and scale together: the first evaluation starts from where the object
    // stands. Changes that arrived before binding were dropped by TransformChanged, so this copy
    // has to be complete.
    CopyTransformIntoAvatar(1 | 2 | 8);
}

namespace
{
Transform* FindBindingRoot(Animator& animator, const AvatarConstant* constant)
{
    // The curves are bound below the transform where the avatar's skeleton is found. The
    // animator's own transform serves when there is no avatar or skeleton to look for, or when the
    // search finds nothing.
    GameObject* gameObject = animator.GetGameObjectPtr();
    Transform* own = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (own == nullptr || constant == nullptr || constant->m_AvatarSkeleton.IsNull() || animator.HasAvatar() == nullptr)
        return own;
    // The optimized search compares the nodes' own name ids, which the avatar must carry for every node.
    if (!animator.m_HasTransformHierarchy && (constant->m_SkeletonNameIDArray.IsNull() ||
                                              constant->m_SkeletonNameIDCount < constant->m_AvatarSkeleton->m_Count))
        return own;
    Transform* found = FindAvatarRoot(*constant->m_AvatarSkeleton, constant->m_SkeletonNameIDArray.Get(), *own,
                                      animator.m_HasTransformHierarchy);
    return found != nullptr ? found : own;
}
} // namespace

void Animator::BindController(RuntimeAnimatorController& controller)
{
    const ControllerConstant* constant = controller.GetControllerConstant();
    const ClipSetBindings* clips = controller.GetClipSetBindings();
    // The tests here and on the root come before anything is stored, so a controller that is not
    // ready leaves the animator with its avatar records only and in no half-bound state.
    if (constant == nullptr || clips == nullptr || clips->animationSet == nullptr ||
        clips->animationSet->m_ClipValueConstant == nullptr)
        return;
    const AnimationSet& set = *clips->animationSet;
    Transform* root = FindBindingRoot(*this, m_AvatarConstant);
    if (root == nullptr)
        return;
    m_ControllerConstant = constant;
    m_ClipSet = clips;
    m_BoundController = &controller;
    m_BoundClips.clear();
    m_BoundClipsKept = false;
    if (const std::vector<PPtr<AnimationClip>>* stored = controller.GetStoredAnimationClips())
    {
        m_BoundClips.reserve(stored->size());
        // An unresolved clip is stored as null and not left out: clip ids index this list
        // directly, and a gap would shift all later clips.
        for (const PPtr<AnimationClip>& clip : *stored)
            m_BoundClips.push_back(clip.Get());
        // Stays false when the controller hands out no stored list. MayFireEvents then cannot look
        // at the clips and has to answer "maybe".
        m_BoundClipsKept = true;
    }
    m_SceneBindings = BindScene(*clips, *root, m_AvatarConstant, m_AllowConstantClipSamplingOptimization, m_BindingAllocator,
                                m_HasTransformHierarchy ? kBindHierarchy : kBindSkeletonOnly);
    // Remembers that neither float nor object curves are bound, so FinishBoundValues can skip both
    // writes without looking into the scene bindings each frame.
    m_BindsNoValues = m_SceneBindings != nullptr && m_SceneBindings->floats.empty() && m_SceneBindings->objects.empty();
    {
        GameObject* gameObject = GetGameObjectPtr();
        // When the binding root is the animator's own transform, ApplyRootMotion and
        // GetOwnTransformIfFrameRunsNoCode take it from the scene bindings instead of looking it
        // up.
        m_BoundRootIsOwn = m_SceneBindings != nullptr && gameObject != nullptr && gameObject->GetTransformPtr() == root;
    }
    // The skeleton-only variant places the first-level children; a human avatar's hierarchy gets node slots
    // for the retargeted pose.
    if (!m_HasTransformHierarchy)
        m_TransformBindings = BindTransforms(*root, *m_AvatarConstant, kBindSkeletonOnly);
    else if (kinetra::IsHuman(m_AvatarConstant))
        m_TransformBindings = BindTransforms(*root, *m_AvatarConstant, kBindHierarchy);
    // Each record from here on is created only if the one before it succeeded: without scene
    // bindings there is no controller memory, then no set memory, no workspace and no value array.
    // The single test of m_Values below therefore covers the whole chain.
    const ValueArrayConstant& values = *set.m_ClipValueConstant;
    ControllerMemory* memory = m_SceneBindings != nullptr
                                   ? CreateControllerMemory(*constant, *m_AvatarConstant, set, values, m_BindingAllocator)
                                   : nullptr;
    // Kept in an owning member right away. Until the memory is published, m_AvatarMemory does not
    // know it, and ClearBindings could not free it after a later failure.
    m_OwnedControllerMemory = memory;
    m_SetMemory = memory != nullptr ? CreateAnimationSetMemory(set, m_AllowConstantClipSamplingOptimization, m_BindingAllocator)
                                    : nullptr;
    m_AvatarWorkspace->m_ControllerWorkspace =
        m_SetMemory != nullptr ? CreateControllerWorkspace(*constant, *m_AvatarConstant, set, values, m_BindingAllocator)
                               : nullptr;
    m_AvatarOutput->m_Values =
        m_AvatarWorkspace->m_ControllerWorkspace != nullptr ? BuildValueArray(values, m_BindingAllocator) : nullptr;
    if (m_AvatarOutput->m_Values == nullptr ||
        !CreateGotoStateInfos(*m_AvatarInput, constant->m_LayerCount, m_BindingAllocator))
    {
        ClearBindings();
        return;
    }
    // Holds plain pointers into the records just built and into the controller's data. They are
    // valid for as long as the binding, and ClearBindings resets the whole structure.
    m_Constants = EvaluationConstants();
    m_Constants.m_ValueConstant = &values;
    m_Constants.m_DefaultValues = m_SceneBindings->defaults;
    // An empty list becomes null, which is what WriteValues tests before it builds a skeleton
    // pose.
    m_Constants.m_NodeBindings = m_SceneBindings->nodeBindings.empty() ? nullptr : m_SceneBindings->nodeBindings.data();
    m_Constants.m_Avatar = m_AvatarConstant;
    m_Constants.m_Controller = constant;
    m_Constants.m_AnimationSet = &set;
    // The output starts from the scene's values, so a first write before any evaluation changes nothing.
    AssignValueArray(*m_SceneBindings->defaults, *m_AvatarOutput->m_Values);
    // Only now is the animator initialized.
    m_AvatarMemory->m_ControllerMemory.Set(memory);
}

void Animator::ClearBindings()
{
    // Listeners are called before anything is freed, while the records they may know still exist.
    FireEventCallbacks(3);
    DestroyAnimationSetMemory(m_SetMemory, m_BindingAllocator);
    DestroyScene(m_SceneBindings, m_BindingAllocator);
    DestroyTransforms(m_TransformBindings);
    m_TransformBindings = nullptr;
    // The controller workspace and the value array hang on the avatar workspace and output, so
    // they are freed through those owners before the owners themselves go.
    if (m_AvatarWorkspace != nullptr)
        DestroyControllerWorkspace(m_AvatarWorkspace->m_ControllerWorkspace, m_BindingAllocator);
    if (m_AvatarOutput != nullptr)
        FreeValueArray(m_AvatarOutput->m_Values, m_BindingAllocator);
    if (m_AvatarOutput != nullptr)
        m_AvatarOutput->m_Values = nullptr;
    DestroyAvatarOutput(m_AvatarOutput, m_BindingAllocator);
    DestroyAvatarInput(m_AvatarInput, m_BindingAllocator);
    // Freed through the owning member, not through m_AvatarMemory. After the first playback seek
    // the member is null and the controller memory lies inside the single block freed below.
    DestroyControllerMemory(m_OwnedControllerMemory, m_BindingAllocator);
    // A nonzero size says that m_AvatarMemory is one block from m_Allocator; zero says that it
    // consists of separate records from m_BindingAllocator. Each form has to go back to the
    // allocator it came from.
    if (m_AvatarMemorySize != 0)
    {
        // One block since playback began: it owns everything it reaches.
        if (m_AvatarMemory != nullptr)
            m_Allocator.Deallocate(m_AvatarMemory);
        m_AvatarMemorySize = 0;
    }
    else
        DestroyAvatarMemory(m_AvatarMemory, m_BindingAllocator);
    DestroyAvatarWorkspace(m_AvatarWorkspace, m_BindingAllocator);
    DestroyAvatarConstant(m_OwnedAvatarConstant, m_BindingAllocator);
    m_OwnedAvatarConstant = nullptr;
    m_AvatarConstant = nullptr;
    m_AvatarInput = nullptr;
    m_AvatarMemory = nullptr;
    m_AvatarOutput = nullptr;
    m_AvatarWorkspace = nullptr;
    m_OwnedControllerMemory = nullptr;
    m_SetMemory = nullptr;
    m_ControllerConstant = nullptr;
    m_ClipSet = nullptr;
    m_BoundController = nullptr;
    m_BoundClips.clear();
    m_BoundClipsKept = false;
    m_SceneBindings = nullptr;
    m_BindsNoValues = false;
    m_BoundRootIsOwn = false;
    m_HasRootMotion = false;
    m_Constants = EvaluationConstants();
    // Leaves the user lists of the controller and the avatar, so that neither keeps a link to an
    // animator that no longer uses it.
    m_ControllerUser.Clear();
    m_AvatarUser.Clear();
    // Every record above came from the binding's blocks, which go back at once.
    m_BindingAllocator.Release();
}

void Animator::CopyTransformIntoAvatar(int flags)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* t = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (t != nullptr)
        CopyTransformIntoAvatar(*t, flags);
}

// Copies the flagged parts into the avatar's xform. Flags 11 (1 + 2 + 8) take everything, 3 leaves
// the scale as it was, 8 changes the scale alone. Without avatar memory nothing happens.
void Animator::CopyTransformIntoAvatar(const Transform& t, int flags)
{
    if (m_AvatarMemory == nullptr)
        return;
    math::xform& x = m_AvatarMemory->m_AvatarX;
    // Both bits have to be set for the combined walk; 1 or 2 alone is handled by the branches
    // below.
    if ((flags & 3) == 3)
    {
        // Place and rotation in one walk up the hierarchy; an object at the top is its own world place.
        Vector3f p;
        Quaternionf q;
        if (t.GetParent() == nullptr)
        {
            // Without a parent the local values are the world values, so no walk is needed.
            p = t.GetLocalPosition();
            q = t.GetLocalRotation();
        }
        else
            t.GetPositionAndRotation(p, q);
        x.t = math::float4(p.x, p.y, p.z, 0.0f);
        x.q = math::float4(q.x, q.y, q.z, q.w);
    }
    else if ((flags & 1) != 0)
    {
        const Vector3f p = t.GetPosition();
        x.t = math::float4(p.x, p.y, p.z, 0.0f);
    }
    else if ((flags & 2) != 0)
    {
        const Quaternionf q = t.GetRotation();
        x.q = math::float4(q.x, q.y, q.z, q.w);
    }
    if ((flags & 8) != 0)
    {
        // The world scale without the rotation: the diagonal of the rotation-and-scale matrix would be the
        // scale only for an unturned object (a quarter turn about y gave a zero x scale).
        const Vector3f scale = t.GetWorldScaleLossy();
        x.s = math::float4(scale.x, scale.y, scale.z, 1.0f);
    }
}

void Animator::TransformChanged(int flags)
{
    // Changes before initialization can be ignored, because BindAvatar copies the whole transform
    // itself.
    if (HasControllerMemory())
        CopyTransformIntoAvatar(flags);
}

// ---- Update steps ----

void Animator::PrepareFrame(float timeStep)
{
    // Recording with a negative speed rewinds: at cursor time 5.0, speed -1 and a step of 0.02,
    // the recorder is sought at 4.98 instead of evaluating with a negative step.
    if (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f)
        SetPlaybackTime(m_Recorder.GetCursorTime() + m_Speed * timeStep);
    else
        m_AvatarInput->m_DeltaTime = m_Speed * timeStep;
    // After a seek, only the rest between the recorded frame and the wanted time is evaluated. It
    // is used once and then zeroed, so a playback frame without a new SetPlaybackTime evaluates a
    // step of 0.
    if (m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f))
    {
        m_AvatarInput->m_DeltaTime = m_PlaybackDelta;
        m_PlaybackDelta = 0.0f;
    }
}

void Animator::EvaluateController()
{
    // Reset on each evaluation: without root motion, scripts then read no movement and the
    // identity rotation instead of the last values.
    m_DeltaPosition[0] = m_DeltaPosition[1] = m_DeltaPosition[2] = 0.0f;
    m_DeltaRotation[0] = m_DeltaRotation[1] = m_DeltaRotation[2] = 0.0f;
    m_DeltaRotation[3] = 1.0f;
    // The state machines are advanced before the layers are evaluated, as both work on the same
    // memory and workspace. Root motion comes last because it reads the motion record in the
    // output.
    EvaluateStateMachines(*m_AvatarInput, *m_AvatarMemory, *m_AvatarWorkspace, m_ControllerConstant,
                          m_Constants.m_AnimationSet);
    EvaluateLayers(m_Constants, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace, *m_SetMemory);
    if (m_HasRootMotion)
        ComputeRootMotion();
}

bool Animator::MayFireEvents() const
{
    // False is certain, true means only "maybe": it is also the answer when the clips cannot be
    // looked at cheaply. FirePlayingClipsEvents makes the final decision.
    const ControllerWorkspace* workspace = m_AvatarWorkspace->m_ControllerWorkspace;
    if (!m_FireEvents || workspace->m_ClipInfoCount == 0)
        return false;
    // Every frame of every animator asks, and most clips have no events: while bound, the bound controller
    // is alive (its destruction clears the bindings first) and the reference naming it is that object; when
    // it keeps its list, a look at its clips as bound (no copy, no look-up by id, no user code) tells whether
    // any playing clip has some.
    if (m_BoundClipsKept && m_BoundController != nullptr &&
        m_BoundController->GetInstanceID() == m_Controller.GetInstanceID())
    {
        for (uint32_t i = 0; i < workspace->m_ClipInfoCount; ++i)
        {
            const uint32_t id = workspace->m_ClipInfos[i].m_ClipId;
            // An id past the list counts as a clip without events, like an unresolved one.
            const AnimationClip* clip = id < m_BoundClips.size() ? m_BoundClips[id] : nullptr;
            if (clip != nullptr && clip->HasEvents())
                return true;
        }
        return false;
    }
    return true;
}

bool Animator::FireAnimationEvents() { return MayFireEvents() && FirePlayingClipsEvents(); }

// Looks at all bound clips and not just the playing ones, so the answer holds for a frame that has
// not been evaluated yet. When the clips cannot be seen it answers false.
bool Animator::FiresNoEventsWhateverPlays() const
{
    if (!m_FireEvents)
        return true;
    // MayFireEvents looks only at the kept list's clips (an id past it plays no clip with events).
    if (!m_BoundClipsKept || m_BoundController == nullptr ||
        m_BoundController->GetInstanceID() != m_Controller.GetInstanceID())
        return false;
    for (const AnimationClip* clip : m_BoundClips)
        if (clip != nullptr && clip->HasEvents())
            return false;
    return true;
}

bool Animator::FirePlayingClipsEvents()
{
    const ControllerWorkspace* workspace = m_AvatarWorkspace->m_ControllerWorkspace;
    // Takes the bound controller if the reference still names it, which spares the look-up;
    // otherwise the reference is resolved.
    RuntimeAnimatorController* controller =
        m_BoundController != nullptr && m_BoundController->GetInstanceID() == m_Controller.GetInstanceID()
            ? m_BoundController
            : m_Controller.Get();
    if (controller == nullptr)
        return false;
    // The bound controller's kept list was looked at (some playing clip has events); another's is looked at
    // here. Events run user code, which may change what the controller holds, so they go over a copy of the
    // list.
    if (controller != m_BoundController || !m_BoundClipsKept)
        if (const std::vector<PPtr<AnimationClip>>* stored = controller->GetStoredAnimationClips())
        {
            bool anyEvents = false;
            for (uint32_t i = 0; i < workspace->m_ClipInfoCount && !anyEvents; ++i)
            {
                const uint32_t id = workspace->m_ClipInfos[i].m_ClipId;
                const AnimationClip* clip = id < stored->size() ? (*stored)[id].Get() : nullptr;
                anyEvents = clip != nullptr && clip->HasEvents();
            }
            // Leaves before the list is copied when no playing clip has events. Without a stored
            // list this cannot be told, and the loop below finds out.
            if (!anyEvents)
                return false;
        }
    const std::vector<PPtr<AnimationClip>> clips = controller->GetAnimationClips();
    bool fired = false;
    for (uint32_t i = 0; i < workspace->m_ClipInfoCount; ++i)
    {
        const ClipInfo& info = workspace->m_ClipInfos[i];
        if (info.m_ClipId >= clips.size())
            continue;
        AnimationClip* clip = clips[info.m_ClipId].Get();
        if (clip == nullptr || !clip->HasEvents())
            continue;
        // Set for a playing clip that has events, even if none of them lies in this step's
        // interval. The result thus tells that user code may have run, not that it did.
        fired = true;
        // The earlier time goes first in both directions. A clip played backwards from 0.8 to 0.6
        // has previous time 0.8 and time 0.6, and is asked for the events from 0.6 to 0.8.
        if (info.m_Reverse)
            clip->FireEvents(*this, info.m_Time, info.m_PreviousTime);
        else
            clip->FireEvents(*this, info.m_PreviousTime, info.m_Time);
    }
    return fired;
}

bool Animator::HasRootMotion() const { return m_HasRootMotion; }

void Animator::ComputeRootMotion()
{
    if (!HasRootMotion())
        return;
    MotionOutput& motion = *m_AvatarOutput->m_Motion;
    const math::xform& avatarX = m_AvatarMemory->m_AvatarX;
    const bool human = kinetra::IsHuman(m_AvatarConstant);
    // A human avatar's motion is multiplied by the avatar's human scale to fit its size; other
    // avatars use 1.
    const float k = human ? m_AvatarConstant->m_Human->m_Scale : 1.0f;
    if (human)
    {
        // The target is scaled before target matching, which receives the same motion record and
        // must find it in the avatar's size.
        motion.m_TargetX.t = math::float4(motion.m_TargetX.t.x * k, motion.m_TargetX.t.y * k, motion.m_TargetX.t.z * k,
                                          motion.m_TargetX.t.w);
        kinetra::EvaluateTargetMatching(m_TargetMatch, GetTargetMatchFrame(), avatarX, m_AvatarOutput->m_HumanPose,
                                        motion);
    }
    const math::float4 q = math::NormalizeQuaternion(avatarX.q);
    const math::xform& d = motion.m_DX;
    // The step is scaled along the avatar's own axes and only then turned into world space. With a
    // local step of 0.1 along z, a z scale of 2 and a human scale of 1.5, the object moves 0.3
    // along its own z axis, wherever that points.
    const math::float4 l(d.t.x * avatarX.s.x * k, d.t.y * avatarX.s.y * k, d.t.z * avatarX.s.z * k, 0.0f);
    const math::float4 world = skeleton::Rotate(q, l);
    // Kept relative: unlike the position, the rotation step is normalized but not turned into
    // world space.
    const math::float4 turn = math::NormalizeQuaternion(d.q);
    m_DeltaPosition[0] = world.x;
    m_DeltaPosition[1] = world.y;
    m_DeltaPosition[2] = world.z;
    m_DeltaRotation[0] = turn.x;
    m_DeltaRotation[1] = turn.y;
    m_DeltaRotation[2] = turn.z;
    m_DeltaRotation[3] = turn.w;
    // Runs last because avatarX refers into the memory passed here, and the deltas above are meant
    // to use the rotation and scale from before this call.
    ApplyAvatarMotion(*m_AvatarConstant, *m_AvatarOutput, *m_AvatarMemory);
}

// Gathers what target matching needs to know about layer 0. Whenever something is missing it
// returns early with m_HasLayer not set, which makes MatchTarget refuse.
kinetra::TargetMatchFrame Animator::GetTargetMatchFrame() const
{
    kinetra::TargetMatchFrame frame;
    frame.m_DeltaTime = m_AvatarInput->m_DeltaTime;
    frame.m_TargetIndex = m_AvatarInput->m_TargetIndex;
    frame.m_TargetNormalizedTime = m_AvatarInput->m_TargetNormalizedTime;
    frame.m_HumanScale = kinetra::IsHuman(m_AvatarConstant) ? m_AvatarConstant->m_Human->m_Scale : 1.0f;
    const ControllerMemory* memory = GetControllerMemory();
    frame.m_HasControllerMemory = memory != nullptr;
    if (memory == nullptr || m_ControllerConstant == nullptr || m_ControllerConstant->m_LayerCount == 0)
        return frame;
    const StateMachineConstant* machine = MachineOf(*m_ControllerConstant, 0);
    const uint32_t machineIndex = m_ControllerConstant->m_LayerArray[0]->m_StateMachineIndex;
    if (machine == nullptr || machineIndex >= memory->m_StateMachineCount)
        return frame;
    const StateMachineMemory& state = *memory->m_StateMachineMemory[machineIndex];
    frame.m_HasLayer = true;
    frame.m_InTransition = state.m_InTransition;
    frame.m_StateTime = state.m_CurrentStatePreviousTime;
    frame.m_StateDuration = state.m_CurrentStateDuration;
    // A state index outside the machine leaves the two state ids at their defaults while the layer
    // still counts as present.
    if (state.m_CurrentStateIndex < machine->m_StateConstantCount)
    {
        const StateConstant& current = *machine->m_StateConstantArray[state.m_CurrentStateIndex];
        frame.m_StateNameID = current.m_NameID;
        frame.m_StatePathID = current.m_PathID;
    }
    return frame;
}

void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int targetIndex,
                           const Vector3f& positionWeights, float rotationWeight, float startNormalizedTime,
                           float targetNormalizedTime)
{
    if (!IsInitialized() || !kinetra::IsHuman(m_AvatarConstant))
    {
        ErrorString("Target matching needs an initialized animator with a human avatar.");
        return;
    }
    if (targetIndex < kinetra::kTargetRoot || targetIndex > kinetra::kTargetRightHand)
    {
        ErrorString("Target matching has no target part " + std::to_string(targetIndex) + ".");
        return;
    }
    const kinetra::TargetMatchFrame frame = GetTargetMatchFrame();
    if (!frame.m_HasLayer || frame.m_InTransition)
    {
        ErrorString("Target matching needs layer 0 to play a state, not a transition.");
        return;
    }
    // A running match is replaced; the start time is kept non-negative so the match is active.
    m_TargetMatch.m_StartTime = std::max(startNormalizedTime, 0.0f);
    // Ties the match to the state playing now, by its name id. This is how a later evaluation can
    // tell that another state has taken over.
    m_TargetMatch.m_StateID = frame.m_StateNameID;
    m_TargetMatch.m_Position = math::float4(position.x, position.y, position.z, 0.0f);
    m_TargetMatch.m_Rotation =
        math::NormalizeQuaternion(math::float4(rotation.x, rotation.y, rotation.z, rotation.w));
    m_TargetMatch.m_PositionWeights = math::float4(positionWeights.x, positionWeights.y, positionWeights.z, 0.0f);
    m_TargetMatch.m_RotationWeight = rotationWeight;
    // Clears a finish request that InterruptMatchTarget may have left from an earlier match.
    m_TargetMatch.m_Finish = false;
    // The part and the end time live in the avatar input and not in m_TargetMatch;
    // GetTargetMatchFrame passes them to each evaluation.
    m_AvatarInput->m_TargetIndex = targetIndex;
    m_AvatarInput->m_TargetNormalizedTime = targetNormalizedTime;
}

void Animator::InterruptMatchTarget(bool completeMatch)
{
    if (!IsMatchingTarget())
        return;
    // Completing only raises a flag, and the next evaluation does the rest. Dropping the match
    // takes effect at once: a negative start time means that none is active, which MatchTarget
    // never stores.
    if (completeMatch)
        m_TargetMatch.m_Finish = true;
    else
    {
        m_TargetMatch.m_StartTime = -1.0f;
        m_TargetMatch.m_StateID = 0xFFFFFFFFu;
    }
}

namespace
{
void PlaceAt(Transform& t, const math::xform& x)
{
    // Blended rotations drift from unit length, so the quaternion is normalized before it reaches
    // the transform. The xform's scale is not written.
    const math::float4 q = math::NormalizeQuaternion(x.q);
    t.SetPositionAndRotation(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w));
}
} // namespace

void Animator::ApplyRootMotion()
{
    bool ranCode = false;
    ApplyRootMotion(ranCode);
}

Transform* Animator::ApplyRootMotion(bool& ranCode)
{
    // ranCode tells the caller whether messages or change notifications went out. If so, the
    // returned pointer may be stale, since such code can destroy or re-parent the object.
    ranCode = false;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* t = nullptr;
    if (gameObject != nullptr)
        t = m_BoundRootIsOwn && m_SceneBindings != nullptr && m_SceneBindings->root != nullptr ? m_SceneBindings->root
                                                                                              : gameObject->GetTransformPtr();
    if (t == nullptr || m_SceneBindings == nullptr)
        return t;
    const bool rootMotion = HasRootMotion() && m_ApplyRootMotion;
    // The same condition as in PrepareFrame: the pose comes from a recorded frame. The object is
    // then placed directly, and no move message goes to scripts or physics.
    const bool playback = m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f);
    if (playback)
    {
        ranCode = true; // the placement's change notifications
        if (rootMotion)
            PlaceAt(*t, m_AvatarMemory->m_AvatarX);
        else if (HasRootChannels(*m_SceneBindings))
            WriteRootChannels(*m_SceneBindings, *m_AvatarOutput->m_Values);
        return t;
    }
    // A message or a change notification may run code that moves, re-parents or destroys things: after one
    // the transform is looked up again.
    bool sent = false;
    // A script that handles the move message takes over completely: neither the physics body nor
    // the direct placement below runs, even with root motion switched on.
    if ((gameObject->GetWantedNotifications() & kWantsAnimatorMove) != 0)
    {
        MessageData none;
        gameObject->SendNativeMessage(kAnimatorMove, none);
        sent = true;
    }
    else if (rootMotion)
    {
        sent = true;
        RootMotionData record;
        record.deltaPosition = GetDeltaPosition();
        const math::float4 q = math::NormalizeQuaternion(m_AvatarMemory->m_AvatarX.q);
        record.targetRotation = Quaternionf(q.x, q.y, q.z, q.w);
        record.gravityWeight = m_AvatarOutput->m_Motion->m_GravityWeight;
        MessageData data;
        // The record lives on this stack frame, so a receiver may use it only during the message.
        // It answers through the consumed field.
        data.SetPointer(kMessageDataRootMotion, &record);
        gameObject->SendNativeMessage(kAnimatorMoveBuiltin, data);
        // A physics body that took the motion moves the object itself.
        if (record.consumed == 0)
            PlaceAt(*t, m_AvatarMemory->m_AvatarX);
    }
    else if (HasRootChannels(*m_SceneBindings))
    {
        WriteRootChannels(*m_SceneBindings, *m_AvatarOutput->m_Values);
        sent = true; // its change notification calls the transform's handlers
    }
    // The next evaluation starts where the object now is (a destroyed object leaves nothing to copy).
    ranCode = sent;
    // If no code ran, the pointer in hand is still good. Otherwise the transform is looked up
    // again, and the memory is tested too, because a handler may have cleared the bindings.
    if (!sent)
        CopyTransformIntoAvatar(*t, 1 | 2);
    else if (GetGameObjectPtr() != nullptr && m_AvatarMemory != nullptr)
        CopyTransformIntoAvatar(1 | 2);
    return t;
}

// Returns the animator's transform only if its frame can be shown to run no user code, and null in
// every doubtful case. The conditions mirror the branches of ApplyRootMotion, the event step and
// the finishing step; a new place that runs code needs a test here as well.
Transform* Animator::GetOwnTransformIfFrameRunsNoCode(bool last)
{
    // For the last animator the finishing step need not be free of scripts, so that test is
    // dropped when the argument is true.
    if (m_SceneBindings == nullptr || IsHuman() || (HasRootMotion() && m_ApplyRootMotion) ||
        m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f) ||
        !HasControllerMemory() || HasRootChannels(*m_SceneBindings) || (!last && !FinishesWithoutScripts()) ||
        !FiresNoEventsWhateverPlays())
        return nullptr;
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || (gameObject->GetWantedNotifications() & kWantsAnimatorMove) != 0)
        return nullptr;
    return m_BoundRootIsOwn && m_SceneBindings->root != nullptr ? m_SceneBindings->root : gameObject->GetTransformPtr();
}

void Animator::SetWritePass(bool on)
{
    if (ControllerWorkspace* workspace = m_AvatarWorkspace != nullptr ? m_AvatarWorkspace->m_ControllerWorkspace : nullptr)
        workspace->m_WritePass = on;
}

void Animator::WriteValues()
{
    GameObject* gameObject = GetGameObjectPtr();
    WriteValues(gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr);
}

void Animator::WriteValues(const Transform* own)
{
    // The flag is consumed: a second call without a new SetWritePass writes nothing. The IK passes
    // depend on this, as they mark the animator again for each write.
    ControllerWorkspace* workspace = m_AvatarWorkspace->m_ControllerWorkspace;
    if (workspace == nullptr || !workspace->m_WritePass)
        return;
    workspace->m_WritePass = false;
    if (m_HasTransformHierarchy)
    {
        // A human's retargeted pose first (the IK step left it local), then the curves; the animator's own
        // transform is written by the root-motion step of the first pass.
        if (m_TransformBindings != nullptr && m_AvatarOutput->m_SkeletonPose != nullptr &&
            kinetra::IsHuman(m_AvatarConstant))
            WriteSkeleton(*m_TransformBindings, *m_AvatarOutput->m_SkeletonPose);
        WriteTransformChannels(*m_SceneBindings, *m_AvatarOutput->m_Values, own);
        return;
    }
    // An optimized hierarchy: the skeleton pose from the values, placed at the avatar's xform, global.
    const AvatarConstant& avatar = *m_AvatarConstant;
    skeleton::SkeletonPose* pose = m_AvatarOutput->m_SkeletonPose;
    // A pose is built only if the default pose and the output pose have the same node count and
    // the bindings of nodes to values exist; otherwise the previous pose and its ready flag stay
    // untouched.
    if (avatar.m_AvatarSkeleton.IsNull() || avatar.m_AvatarSkeleton->m_Count == 0 || pose == nullptr ||
        avatar.m_AvatarSkeletonPose.IsNull() || avatar.m_AvatarSkeletonPose->m_Count != pose->m_Count ||
        m_Constants.m_NodeBindings == nullptr)
        return;
    const bool human = kinetra::IsHuman(&avatar);
    ValuesToSkeletonPose(*avatar.m_AvatarSkeleton, *avatar.m_AvatarSkeletonPose, *m_AvatarOutput->m_Values,
                         m_Constants.m_NodeBindings, *pose,
                         human ? avatar.m_HumanSkeletonReverseIndexArray.Get() : nullptr, 1);
    // Node 0 gets the avatar's world xform before the conversion below, so that all global node
    // poses come out in world space.
    if (!human)
        pose->m_X[0] = m_AvatarMemory->m_AvatarX;
    skeleton::PoseLocalToGlobal(*avatar.m_AvatarSkeleton, *pose, *pose);
    // From here on FinishFrame may place the first-level children and GetSkeletonPoseOutput hands
    // out the pose.
    m_AvatarMemory->m_SkeletonPoseOutputReady = true;
}

void Animator::PrepareIK()
{
    if (m_AvatarConstant != nullptr && kinetra::IsHuman(m_AvatarConstant) && m_AvatarOutput != nullptr)
        kinetra::PrepareHumanIK(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                                m_ControllerConstant);
}

void Animator::EvaluateIK()
{
    ControllerWorkspace* workspace = m_AvatarWorkspace != nullptr ? m_AvatarWorkspace->m_ControllerWorkspace : nullptr;
    if (workspace == nullptr || !workspace->m_IKPass || m_AvatarConstant == nullptr ||
        !kinetra::IsHuman(m_AvatarConstant))
        return;
    // The solve has to precede the retargeting, which carries the corrected human pose over to the
    // avatar's skeleton, the pose that WriteValues then writes.
    kinetra::EvaluateHumanIK(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory, *m_AvatarWorkspace,
                             m_ControllerConstant);
    kinetra::RetargetHumanToAvatar(*m_AvatarConstant, *m_AvatarInput, *m_AvatarOutput, *m_AvatarMemory,
                                   *m_AvatarWorkspace, m_ControllerConstant);
}

void Animator::SetSteadyPathAllowed(bool allowed)
{
    if (!IsInitialized())
        return;
    ControllerWorkspace* workspace = m_AvatarWorkspace->m_ControllerWorkspace;
    // Stored in the workspace and in each state machine's workspace. Rebuilding the bindings
    // creates new ones, so the setting has to be made again afterwards.
    workspace->m_SteadyPathAllowed = allowed;
    for (uint32_t s = 0; s < workspace->m_StateMachineCount; ++s)
        workspace->m_StateMachineWorkspaces[s]->m_KeepSteadyLeaves = allowed;
}

uint32_t Animator::GetSteadyFrameCount() const
{
    const ControllerWorkspace* workspace = m_AvatarWorkspace != nullptr ? m_AvatarWorkspace->m_ControllerWorkspace : nullptr;
    return workspace != nullptr ? workspace->m_SteadyFrames : 0;
}

void Animator::SetIKPass(bool on)
{
    if (ControllerWorkspace* workspace = m_AvatarWorkspace != nullptr ? m_AvatarWorkspace->m_ControllerWorkspace : nullptr)
        workspace->m_IKPass = on;
}

uint32_t Animator::GetControllerLayerCount() const
{
    return m_ControllerConstant != nullptr ? m_ControllerConstant->m_LayerCount : 0;
}

bool Animator::LayerTakesIKPass(uint32_t layer) const
{
    // The index is tested first, since the array may not be read past the layer count. An unbound
    // animator has a count of 0 and answers false for every layer.
    return layer < GetControllerLayerCount() && !m_ControllerConstant->m_LayerArray[layer].IsNull() &&
           m_ControllerConstant->m_LayerArray[layer]->m_IKPass;
}

void Animator::SendAnimatorIK(int layer)
{
    GameObject* gameObject = GetGameObjectPtr();
    // The message is spared when no component of the object asked for it.
    if (gameObject == nullptr || (gameObject->GetWantedNotifications() & kWantsAnimatorIK) == 0)
        return;
    MessageData data;
    data.SetInt(layer);
    gameObject->SendNativeMessage(kAnimatorIK, data);
}

inline void Animator::FinishBoundValues(float timeStep, float deltaTime)
{
    if (!m_BindsNoValues && !m_SceneBindings->floats.empty())
        WriteFloatValues(*m_SceneBindings, *m_AvatarOutput->m_Values);
    if (!m_BindsNoValues && !m_SceneBindings->objects.empty())
        WriteObjectValues(*m_SceneBindings, *m_AvatarOutput->m_Values);
    // Only forward recording stores frames; with a negative speed the recorder is being rewound.
    // The frame is taken before the first-evaluation flag is cleared below, so it holds the flag
    // as the evaluation saw it.
    if (m_RecorderMode == kRecorderRecord && m_Speed >= 0.0f)
        m_Recorder.RecordFrame(*m_AvatarMemory, m_Speed * timeStep);
    // A step of length 0 does not count as the first evaluation; the flag stays until time really
    // advances.
    if (deltaTime != 0.0f)
        m_AvatarMemory->m_FirstEval = false;
}

void Animator::FinishFrame(float timeStep, float deltaTime)
{
    if (m_HasTransformHierarchy)
    {
        // WriteValues may run in a job and only stores the values. The change notifications call
        // handlers, so they are sent separately here.
        SendTransformChanges(*m_SceneBindings);
        if (m_TransformBindings != nullptr)
            SendSkeletonChanges(*m_TransformBindings);
    }
    else if (m_TransformBindings != nullptr && m_AvatarMemory->m_SkeletonPoseOutputReady &&
             m_AvatarOutput->m_SkeletonPose != nullptr)
        WriteSkeletonRoots(*m_TransformBindings, *m_AvatarOutput->m_SkeletonPose);
    FinishBoundValues(timeStep, deltaTime);
}

void Animator::WriteAndFinish(const Transform* own, float timeStep, float deltaTime, bool marked)
{
    // With an optimized hierarchy or skeleton bindings the general steps are used. The rest of the
    // method is a shorter route for plain hierarchies.
    if (!m_HasTransformHierarchy || m_TransformBindings != nullptr)
    {
        if (!marked)
            SetWritePass(true);
        WriteValues(own);
        // Looked up again after the write: without an active object, the finishing step is left
        // out.
        const GameObject* gameObject = GetGameObjectPtr();
        if (gameObject != nullptr && gameObject->IsActive())
            FinishFrame(timeStep, deltaTime);
        return;
    }
    // WriteValues and FinishFrame of a transform hierarchy without skeleton bindings.
    ControllerWorkspace* workspace = m_AvatarWorkspace->m_ControllerWorkspace;
    // Unmarked animators write directly, without setting the flag and clearing it again. Marked
    // ones still consume it, so that a later WriteValues does not write a second time.
    if (workspace != nullptr && !marked)
        WriteTransformChannels(*m_SceneBindings, *m_AvatarOutput->m_Values, own);
    else if (workspace != nullptr && workspace->m_WritePass)
    {
        workspace->m_WritePass = false;
        WriteTransformChannels(*m_SceneBindings, *m_AvatarOutput->m_Values, own);
    }
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    SendTransformChanges(*m_SceneBindings);
    FinishBoundValues(timeStep, deltaTime);
}

// True if nothing but transforms is written, or nothing at all. Without scene bindings it answers
// false, the cautious side.
bool Animator::BoundValuesCallNoScript() const
{
    return m_SceneBindings != nullptr && ((m_SceneBindings->floats.empty() && m_SceneBindings->objects.empty()) ||
                                          WritesTransformsOnly(*m_SceneBindings));
}

bool Animator::PrepareAndEvaluate(float deltaTime, float unscaledDeltaTime, bool& mayFireEvents)
{
    if (!IsInitialized())
        return false;
    // Update mode 2 runs on unscaled time. The step has to be in the avatar input before the
    // evaluation reads it. If this method returns false, mayFireEvents keeps the caller's value.
    PrepareFrame(m_UpdateMode == 2 ? unscaledDeltaTime : deltaTime);
    EvaluateController();
    mayFireEvents = MayFireEvents();
    return true;
}

void Animator::Update(float deltaTime)
{
    Animator* self = this;
    AnimatorManager::UpdateAnimators(&self, 1, true, true, deltaTime, 0.0f);
}

// ---- Recorder ----

void Animator::StartRecording(uint32_t frameCount)
{
    m_Recorder.SetFrameCapacity(int32_t(frameCount));
    m_RecorderMode = kRecorderRecord;
}

void Animator::StopRecording()
{
    // Ends only its own mode: called during playback it changes nothing. StopPlayback does the
    // same for recording.
    if (m_RecorderMode == kRecorderRecord)
        m_RecorderMode = kRecorderNormal;
}

void Animator::StartPlayback() { m_RecorderMode = kRecorderPlayback; }

void Animator::StopPlayback()
{
    if (m_RecorderMode == kRecorderPlayback)
        m_RecorderMode = kRecorderNormal;
}

void Animator::SetPlaybackTime(float time)
{
    float frameTime = 0.0f;
    // Seek returns the recorded frame to start from and, in frameTime, that frame's own time, from
    // which the rest to evaluate is computed at the end.
    const AvatarMemory* snapshot = m_Recorder.Seek(time, frameTime);
    // A frame taken from records of another shape (the bindings were rebuilt since) would not fit the
    // workspace and output built for these: it is refused like a missing frame.
    if (snapshot == nullptr || GetControllerMemory() == nullptr || !AvatarPlayback::SameShape(*snapshot, *m_AvatarMemory))
    {
        m_PlaybackDelta = 0.0f;
        m_PlaybackTime = 0.0f;
        return;
    }
    // The animator's memory becomes one block the first time: the separate records give way to their copy.
    if (m_AvatarMemorySize == 0)
    {
        // The copy is made before the separate records are destroyed, so a failed allocation
        // leaves the animator as it was.
        const AvatarMemoryCopy block = CopyAvatarMemory(*m_AvatarMemory, m_Allocator);
        if (block.memory == nullptr)
        {
            m_PlaybackDelta = 0.0f;
            m_PlaybackTime = 0.0f;
            return;
        }
        DestroyControllerMemory(m_OwnedControllerMemory, m_BindingAllocator);
        // The controller memory now lies inside the block. Clearing the owning pointer keeps
        // ClearBindings from freeing it a second time.
        m_OwnedControllerMemory = nullptr;
        DestroyAvatarMemory(m_AvatarMemory, m_BindingAllocator);
        m_AvatarMemory = block.memory;
        m_AvatarMemorySize = block.size;
    }
    m_PlaybackTime = time;
    // The snapshot copied over the block in place; one that does not fit gets a new block.
    memory::InPlaceAllocator inPlace(m_AvatarMemory, m_AvatarMemorySize);
    AvatarMemoryCopy copy = CopyAvatarMemory(*snapshot, inPlace);
    if (copy.memory == nullptr)
    {
        // The old block goes back before the larger one is requested. If that request fails, both
        // the pointer and the size come out empty, which ClearBindings handles.
        m_Allocator.Deallocate(m_AvatarMemory);
        copy = CopyAvatarMemory(*snapshot, m_Allocator);
        m_AvatarMemory = copy.memory;
        m_AvatarMemorySize = copy.size;
        if (copy.memory == nullptr)
        {
            // No memory left: the animator is uninitialized until its bindings are rebuilt.
            m_PlaybackDelta = 0.0f;
            m_PlaybackTime = 0.0f;
            return;
        }
    }
    // The rest is evaluated by the next PrepareFrame: asked for 1.27 with a recorded frame at
    // 1.25, it evaluates a step of 0.02 from that frame.
    m_PlaybackDelta = time - frameTime;
}

// ---- Script operations ----

int32_t Animator::FindParameter(uint32_t id) const
{
    const ValueArrayConstant* values = m_ControllerConstant != nullptr ? m_ControllerConstant->m_Values.Get() : nullptr;
    if (values == nullptr)
        return -1;
    // Returns the position in the controller's list, not the value's slot. In a list of float,
    // bool, bool, the last entry is at position 2, while its m_Index counts within the bool
    // values.
    for (uint32_t i = 0; i < values->m_Count; ++i)
        if (values->m_ValueArray[i].m_ID == id)
            return int32_t(i);
    return -1;
}

int Animator::SetParameter(uint32_t id, bool value)
{
    // Refused before anything is bound, because the parameter values come from the recorded frame
    // during playback.
    if (m_RecorderMode == kRecorderPlayback || (m_RecorderMode == kRecorderRecord && m_Speed < 0.0f))
        return kParameterPlayback;
    if (!IsInitialized())
        return kParameterNotInitialized;
    const int32_t index = FindParameter(id);
    if (index < 0)
        return kParameterMissing;
    const AnimationSet* set = m_Constants.m_AnimationSet;
    // A source other than -1 means that a clip's curve supplies this value, so evaluation would
    // overwrite what a script sets.
    if (set != nullptr && uint32_t(index) < set->m_ValueCount && set->m_ValueSources[index] != -1)
        return kParameterCurveDriven;
    const ValueConstant& parameter = m_ControllerConstant->m_Values->m_ValueArray[index];
    // Bools and triggers share the bool values, so both are accepted here.
    if (parameter.m_Type != kBoolType && parameter.m_Type != kTriggerType)
        return kParameterTypeMismatch;
    ValueArray& values = *GetControllerMemory()->m_Values;
    if (parameter.m_Index >= values.m_BoolCount)
        return kParameterTypeMismatch;
    values.m_BoolValues[parameter.m_Index] = value;
    return kParameterDone;
}

int Animator::GetParameter(uint32_t id, bool& value)
{
    // The output is false on every failure. Unlike setting, reading is allowed during playback and
    // for curve-driven parameters.
    value = false;
    if (!IsInitialized())
        return kParameterNotInitialized;
    const int32_t index = FindParameter(id);
    if (index < 0)
        return kParameterMissing;
    const ValueConstant& parameter = m_ControllerConstant->m_Values->m_ValueArray[index];
    const ValueArray& values = *GetControllerMemory()->m_Values;
    if ((parameter.m_Type != kBoolType && parameter.m_Type != kTriggerType) || parameter.m_Index >= values.m_BoolCount)
        return kParameterTypeMismatch;
    value = values.m_BoolValues[parameter.m_Index];
    return kParameterDone;
}

void Animator::ReportParameterResult(int code, const char* name) const
{
    const char* format = code == kParameterTypeMismatch ? "Parameter type '%s' does not match."
                         : code == kParameterMissing    ? "Parameter '%s' does not exist."
                         : code == kParameterCurveDriven ? "Parameter '%s' is controlled by a curve."
                                                         : nullptr;
    // The remaining codes, such as success or refusal during playback, have no text and are not
    // logged.
    if (format != nullptr)
        WarningString(FormatString(format, name != nullptr ? name : ""), GetInstanceID());
}

bool Animator::ValidateLayer(int layer)
{
    // An uninitialized animator is refused silently; only a wrong index on an initialized one is
    // logged.
    if (!IsInitialized())
        return false;
    if (layer >= 0 && uint32_t(layer) < m_ControllerConstant->m_LayerCount)
        return true;
    ErrorString("Invalid Layer Index");
    return false;
}

void Animator::GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                         float transitionTime)
{
    // Nothing is switched here. The method checks the request and files it in the avatar input,
    // and the next state machine evaluation carries it out.
    if (!IsInitialized())
        return;
    const ControllerConstant& controller = *m_ControllerConstant;
    if (layer == -1)
    {
        // Id 0 is not searched for; without a layer it goes to layer 0.
        if (stateID == 0)
            layer = 0;
        else
        {
            for (uint32_t l = 0; l < controller.m_LayerCount && layer == -1; ++l)
            {
                const LayerConstant* constant = controller.m_LayerArray[l].Get();
                const StateMachineConstant* machine = MachineOf(controller, l);
                // Layers with a motion set other than 0 follow another layer's state machine and
                // cannot be sent to a state themselves, so the search skips them.
                if (constant == nullptr || constant->m_StateMachineMotionSetIndex != 0 || machine == nullptr)
                    continue;
                for (uint32_t s = 0; s < machine->m_StateConstantCount; ++s)
                {
                    const StateConstant* state = machine->m_StateConstantArray[s].Get();
                    // A caller may give the hash of the bare state name or that of the full path.
                    // The first layer holding either one wins.
                    if (state != nullptr && (state->m_PathID == stateID || state->m_NameID == stateID))
                    {
                        layer = int(l);
                        break;
                    }
                }
            }
            if (layer == -1)
                ErrorString("Animator.GotoState: State could not be found");
        }
    }
    // After a failed search the layer is still -1, and this check ends the call.
    if (!ValidateLayer(layer))
        return;
    const LayerConstant& constant = *controller.m_LayerArray[uint32_t(layer)];
    const uint32_t machine = constant.m_StateMachineIndex;
    if (machine == kNone)
        return;
    if (machine >= controller.m_StateMachineCount)
    {
        ErrorString("Animator.GotoState: Cannot find statemachine");
        return;
    }
    if (constant.m_StateMachineMotionSetIndex != 0)
    {
        ErrorString("Calling Animator.GotoState on Synchronize layer");
        return;
    }
    // Negative infinity stands for "no time given". The state already playing is then left
    // running, and any other starts at 0. An explicit time, 0 included, restarts even the current
    // state.
    if (normalizedTime == -std::numeric_limits<float>::infinity())
    {
        const AnimatorStateInfo current = GetAnimatorStateInfo(layer, true);
        if (int32_t(stateID) == current.nameID || int32_t(stateID) == current.pathID)
            return;
        normalizedTime = 0.0f;
    }
    // The flag tells the state machine to look at the request stored below. It is kept per
    // machine, while the request is kept per layer.
    GetControllerMemory()->m_StateMachineMemory[machine]->m_ActiveGotoState = true;
    GotoStateInfo& info = m_AvatarInput->m_GotoStateInfos[layer];
    info.m_StateID = stateID;
    info.m_NormalizedTime = normalizedTime;
    info.m_TransitionDuration = transitionDuration;
    info.m_TransitionTime = transitionTime;
}

AnimatorStateInfo Animator::GetAnimatorStateInfo(int layer, bool current)
{
    AnimatorStateInfo info;
    // Each failure returns the default record, so callers cannot tell a bad layer from a missing
    // next state by the result alone.
    if (!ValidateLayer(layer))
        return info;
    const LayerConstant& constant = *m_ControllerConstant->m_LayerArray[uint32_t(layer)];
    const StateMachineConstant* machine = MachineOf(*m_ControllerConstant, uint32_t(layer));
    if (machine == nullptr)
        return info;
    const StateMachineMemory& memory = *GetControllerMemory()->m_StateMachineMemory[constant.m_StateMachineIndex];
    // The next state means something only during a transition; outside one its index may be left
    // over.
    if (!current && !memory.m_InTransition)
        return info;
    const uint32_t index = current ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
    if (index >= machine->m_StateConstantCount)
        return info;
    const StateConstant& state = *machine->m_StateConstantArray[index];
    info.nameID = int32_t(state.m_NameID);
    info.pathID = int32_t(state.m_PathID);
    info.normalizedTime = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    info.length = current ? memory.m_CurrentStateDuration : memory.m_NextStateDuration;
    info.tagID = int32_t(state.m_TagID);
    info.loop = state.m_Loop ? 1 : 0;
    return info;
}

// ---- Class set-up ----

void Animator::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &TransformChangedMessage, kMessageDataInt);
    // A changed controller, motion or avatar only clears the bindings. The next evaluation calls
    // IsInitialized, which rebuilds them, so several changes in a row cost one rebuild.
    RegisterMessageHandler(kClassID, kDidModifyAnimatorController, &ClearBindingsMessage, 0);
    RegisterMessageHandler(kClassID, kDidModifyMotion, &ClearBindingsMessage, 0);
    RegisterMessageHandler(kClassID, kDidModifyAvatar, &ClearBindingsMessage, 0);
    RegisterMessageHandler(kClassID, kDidAddComponent, &DidAddComponentMessage, 2);
    CreateAnimatorManager();
    InstallKinetraAnimation();
    RegisterControllerConstantFieldRenames();
    RegisterAvatarConstantFieldRenames();
    BuildMuscleClipCurveNames();
    human::BuildHumanNameLists();
}

void Animator::CleanupClass()
{
    // Animators may outlive the manager, which is why each use of GetAnimatorManager in this class
    // tests for null.
    DestroyAnimatorManager();
    RemoveKinetraAnimation();
    ReleaseFieldBindingTables();
    human::ReleaseHumanNameLists();
}

VORNA_REGISTER_CLASS(Animator, Behaviour, kConcrete, .init = &Animator::InitializeClass, .cleanup = &Animator::CleanupClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Animator)
