// Animator (ClassID 95, base Behaviour): plays a controller asset on its game object, optionally through
// an avatar. It keeps the two asset references and its settings, builds a binding set (the constants, the
// per-animator run-time records, the clip memories and the scene bindings) when first needed, and drops it
// when its assets change or it is deactivated. The AnimatorManager updates it every frame or fixed step;
// scripts set its parameters and request states. Main thread only, except the evaluation jobs, which touch
// only the animator's own records.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animator/AvatarPlayback.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/ControllerEvaluation.h"
#include "Runtime/Kinetra/TargetMatching.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/BackRefList.h"

class AnimationClip;
class Avatar;
class Renderer;
class RuntimeAnimatorController;
class Transform;
struct ClipSetBindings;
struct SceneBindingSet;
struct TransformBindingSet;
namespace kinetra
{
struct AnimationSetMemory;
struct AvatarConstant;
struct AvatarInput;
struct AvatarMemory;
struct AvatarOutput;
struct AvatarWorkspace;
struct ControllerMemory;
namespace skeleton
{
struct SkeletonPose;
}
} // namespace kinetra

// What a script reads of a layer's state (laid out as the managed value type).
struct AnimatorStateInfo
{
    int32_t nameID = 0;
    int32_t pathID = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    int32_t tagID = 0;
    int32_t loop = 0;
};

// Results of the parameter operations.
enum AnimatorParameterResult
{
    kParameterDone = 0,
    kParameterTypeMismatch = 1,
    kParameterMissing = 2,
    kParameterNotInitialized = 3,
    kParameterCurveDriven = 4,
    kParameterPlayback = 5,
};

class Animator : public Behaviour
{
public:
    static constexpr int kClassID = 95;

    enum RecorderMode
    {
        kRecorderNormal = 0,
        kRecorderPlayback = 1,
        kRecorderRecord = 2,
    };

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- Bindings ----
    void CreateBindings();
    void ClearBindings();
    // Builds missing bindings once; true when the avatar memory and its controller memory exist.
    bool IsInitialized();
    Avatar* HasAvatar() const;
    RuntimeAnimatorController* GetRuntimeAnimatorController() const;
    // No avatar needs no look-up.
    bool IsHuman() const { return m_Avatar.GetInstanceID() != 0 && AvatarIsHuman(); }
    const kinetra::AvatarConstant* GetAvatarConstant();
    // The evaluated skeleton pose (global form) once the write pass made it, else null.
    const kinetra::skeleton::SkeletonPose* GetSkeletonPoseOutput() const;
    void TransformChanged(int flags);
    // A renderer added below the animator joins the ones whose visibility it follows.
    void OnDidAddComponent(Object& component);

    // ---- Script operations (ids are name hashes) ----
    int SetParameter(uint32_t id, bool value);
    int GetParameter(uint32_t id, bool& value);
    int SetBool(uint32_t id, bool value) { return SetParameter(id, value); }
    int SetTrigger(uint32_t id) { return SetParameter(id, true); }
    int ResetTrigger(uint32_t id) { return SetParameter(id, false); }
    // Logs the parameter result's message with the name (codes 1, 2, 4).
    void ReportParameterResult(int code, const char* name) const;
    void GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration,
                   float transitionTime);
    AnimatorStateInfo GetAnimatorStateInfo(int layer, bool current);
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetSpeed() const { return m_Speed; }
    // Both passes of this animator alone, with the given time step.
    using Behaviour::Update;
    void Update(float deltaTime);
    // Target matching (humanoids only; no script operation starts it): from `startNormalizedTime` of the
    // current state of layer 0, bend the root motion so that the target part (kinetra::TargetIndex) reaches
    // the world position and rotation at `targetNormalizedTime` of that state. Refused, with a logged error,
    // without a human avatar, bindings, or a state machine on layer 0, and while layer 0 is in a transition.
    void MatchTarget(const Vector3f& position, const Quaternionf& rotation, int targetIndex,
                     const Vector3f& positionWeights, float rotationWeight, float startNormalizedTime,
                     float targetNormalizedTime);
    // Ends a running match: at once (`completeMatch` false) or by completing it in the next evaluation.
    void InterruptMatchTarget(bool completeMatch);
    bool IsMatchingTarget() const { return m_TargetMatch.m_StartTime >= 0.0f; }
    const kinetra::TargetMatch& GetTargetMatch() const { return m_TargetMatch; }

    // ---- Update steps (the AnimatorManager's) ----
    void PrepareFrame(float timeStep);
    bool HasControllerMemory() const;
    void EvaluateController(); // job: state machines, layers, root motion
    // True when it handed some clip's events over (their receivers may have run code).
    bool FireAnimationEvents();
    void ApplyRootMotion();
    // The same; returns the animator's own transform as it found it (null without one), and sets ranCode
    // when a message or a change notification may have run other code.
    Transform* ApplyRootMotion(bool& ranCode);
    // The avatar has a human or a root-motion bone (its clips move the character as a whole).
    bool HasRootMotion() const;
    // World-space displacement and rotation of the last evaluation (zero and identity without root motion).
    Vector3f GetDeltaPosition() const { return Vector3f(m_DeltaPosition[0], m_DeltaPosition[1], m_DeltaPosition[2]); }
    Quaternionf GetDeltaRotation() const
    {
        return Quaternionf(m_DeltaRotation[0], m_DeltaRotation[1], m_DeltaRotation[2], m_DeltaRotation[3]);
    }
    void SetWritePass(bool on);
    void WriteValues(); // job: evaluated values into the bound transforms, once after SetWritePass
    // The same, the animator's own transform (which the root-motion step writes, not this) given.
    void WriteValues(const Transform* own);
    // Human avatars: the blended human pose turned into the human skeleton pose with the feet IK (job), then,
    // while the IK pass flag is set, the goals solved and the pose retargeted onto the avatar (job).
    void PrepareIK();
    void EvaluateIK();
    void SetIKPass(bool on);
    uint32_t GetControllerLayerCount() const;
    // Layer i takes part in the IK pass.
    bool LayerTakesIKPass(uint32_t layer) const;
    // "OnAnimatorIK" with the layer index, to the scripts that handle it.
    void SendAnimatorIK(int layer);
    void FinishFrame(float timeStep, float deltaTime);
    // FinishFrame calls no script: the bindings hold no bound field or property (only transforms are written).
    bool FinishesWithoutScripts() const { return m_BindsNoValues || BoundValuesCallNoScript(); }
    // When IsInitialized: PrepareFrame with the update mode's step (the unscaled one in mode 2), then
    // EvaluateController, in one call (the manager's, where no worker takes the job), and MayFireEvents
    // while the records are at hand; false when not initialized.
    bool PrepareAndEvaluate(float deltaTime, float unscaledDeltaTime, bool& mayFireEvents);
    // The event pass's first look, which runs no code: false when FireAnimationEvents would fire nothing.
    bool MayFireEvents() const;
    // True when no evaluation of the bindings as they are can give MayFireEvents: events are off, or the
    // bound controller keeps its clip list and none of those clips has an event (whatever state plays).
    bool FiresNoEventsWhateverPlays() const;
    // The own transform (as ApplyRootMotion finds it) when every step of this animator's frame runs no code
    // and reads nothing outside its records and hierarchy, else null: initialized, not human (no IK pass or
    // its messages), FiresNoEventsWhateverPlays, a root-motion step that only copies the object's place (no
    // recorder playback, no "OnAnimatorMove" handler, no root motion applied, no root channel bound), and,
    // unless `last`, FinishesWithoutScripts.
    Transform* GetOwnTransformIfFrameRunsNoCode(bool last);
    // ApplyRootMotion where GetOwnTransformIfFrameRunsNoCode gave `own` and no code ran since: the step that
    // only copies the object's place into the avatar.
    void CopyOwnPlaceIntoAvatar(const Transform& own) { CopyTransformIntoAvatar(own, 1 | 2); }
    // WriteValues(own), then FinishFrame while the game object is active, in one call (the same steps);
    // `marked` false: as if SetWritePass(true) came first (the mark is left clear).
    void WriteAndFinish(const Transform* own, float timeStep, float deltaTime, bool marked);

    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);

    // ---- Recorder ----
    void StartRecording(uint32_t frameCount);
    void StopRecording();
    void StartPlayback();
    void StopPlayback();
    float GetPlaybackTime() const { return m_PlaybackTime; }
    void SetPlaybackTime(float time);
    int GetRecorderMode() const { return m_RecorderMode; }
    const AvatarPlayback& GetRecorder() const { return m_Recorder; }
    // The byte size of the avatar memory once playback made it one block; 0 before.
    size_t GetAvatarMemorySize() const { return m_AvatarMemorySize; }

    // Tests: false makes every frame of this binding take the general evaluation (no kept state leaves, no
    // steady one-leaf path); the bindings are built first, and rebuilt ones allow it again.
    void SetSteadyPathAllowed(bool allowed);
    // The frames the steady one-leaf path evaluated since the bindings were built.
    uint32_t GetSteadyFrameCount() const;

    // Read by tests and the recorder.
    kinetra::AvatarMemory* GetAvatarMemory() const { return m_AvatarMemory; }
    kinetra::ControllerMemory* GetControllerMemory() const;
    const kinetra::AvatarOutput* GetAvatarOutput() const { return m_AvatarOutput; }
    const SceneBindingSet* GetSceneBindings() const { return m_SceneBindings; }

    int32_t m_NormalListIndex = -1;
    int32_t m_PhysicsListIndex = -1;
    bool m_Visible = false;
    int32_t m_CullingMode = 0;
    int32_t m_UpdateMode = 0;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    bool m_ApplyRootMotion = true;
    bool m_FireEvents = true;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
    float m_Speed = 1.0f;
    // This evaluation's root motion (position delta, rotation delta).
    float m_DeltaPosition[3] = {0, 0, 0};
    float m_DeltaRotation[4] = {0, 0, 0, 1};

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

private:
    // In the evaluation job: the frame's world displacement from the motion output, then the avatar moved.
    void ComputeRootMotion();
    // Layer 0's state and this frame's step as target matching reads them (no logging: runs in the job).
    kinetra::TargetMatchFrame GetTargetMatchFrame() const;
    void BindAvatar(const kinetra::AvatarConstant* constant);
    void BindController(RuntimeAnimatorController& controller);
    void RefreshVisibility();
    void UnwatchRenderers();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* renderer, int eventKind);
    void UpdateManagerRegistration();
    bool ValidateLayer(int layer);
    int32_t FindParameter(uint32_t id) const;
    void CopyTransformIntoAvatar(int flags);
    bool AvatarIsHuman() const;
    // FireAnimationEvents past its first look: the events of the playing clips that have some.
    [[gnu::noinline]] bool FirePlayingClipsEvents();
    bool BoundValuesCallNoScript() const;
    // FinishFrame's bound fields and properties, recording and first-evaluation mark.
    void FinishBoundValues(float timeStep, float deltaTime);
    void CopyTransformIntoAvatar(const Transform& t, int flags);

    // Every frame's passes read the records from here to m_Constants (with the public fields above): they
    // lie together, ahead of the allocators and the target match, in as few cache lines as they fill.
    kinetra::AvatarInput* m_AvatarInput = nullptr;
    kinetra::AvatarMemory* m_AvatarMemory = nullptr;
    kinetra::AvatarOutput* m_AvatarOutput = nullptr;
    kinetra::AvatarWorkspace* m_AvatarWorkspace = nullptr;
    kinetra::AnimationSetMemory* m_SetMemory = nullptr;
    const kinetra::ControllerConstant* m_ControllerConstant = nullptr;
    RuntimeAnimatorController* m_BoundController = nullptr; // the controller of m_ClipSet, while bound
    SceneBindingSet* m_SceneBindings = nullptr;
    TransformBindingSet* m_TransformBindings = nullptr; // without a transform hierarchy
    // The bound controller's stored clips as they resolved when it was bound (null where one did not), by
    // clip id, when it keeps its list: a clip's destruction reaches the animator (through the controller)
    // and clears the bindings first, as it would for the clip records the evaluation reads.
    std::vector<AnimationClip*> m_BoundClips;
    bool m_BoundClipsKept = false;
    // The scene bindings' root is the game object's own transform (the bindings null it when it is
    // destroyed): the root-motion step takes it from there without a look-up.
    bool m_BoundRootIsOwn = false;
    // The scene bindings bind no field and no object reference (their lists are made with them).
    bool m_BindsNoValues = false;
    // The bound avatar moves the character as a whole (a human or a root-motion bone) and its output has the
    // motion record: set when the avatar binds, cleared with the bindings (an avatar or controller change,
    // or the avatar's own change, rebinds).
    bool m_HasRootMotion = false;
    // Beside the records every frame reads (the recorder's own record below is read only while it records).
    int32_t m_RecorderMode = kRecorderNormal;
    float m_PlaybackDelta = 0.0f;
    float m_PlaybackTime = 0.0f;
    kinetra::EvaluationConstants m_Constants;
    const kinetra::AvatarConstant* m_AvatarConstant = nullptr;
    kinetra::AvatarConstant* m_OwnedAvatarConstant = nullptr;
    kinetra::ControllerMemory* m_OwnedControllerMemory = nullptr;
    const ClipSetBindings* m_ClipSet = nullptr;

    kinetra::memory::KinetraAllocator m_Allocator;
    // The binding's records (avatar and controller records, value arrays, masks, clip memories), laid out
    // one after the other in the order they are made, which is near the order an evaluation reads them:
    // a few blocks instead of a heap block each. Released whole when the bindings are cleared.
    static constexpr uint64_t kBindingBlockSize = 16384;
    kinetra::memory::ChainedAllocator m_BindingAllocator{kBindingBlockSize};
    BackRefNode m_AvatarUser;
    BackRefNode m_ControllerUser;

    std::vector<Renderer*> m_Renderers; // whose visibility drives m_Visible (culling mode 1)
    AvatarPlayback m_Recorder;
    // 0 while the avatar memory is the separately built records of the binding (m_OwnedControllerMemory
    // then holds the controller memory); else the byte size of the one relocatable block that playback
    // turned it into (m_AvatarMemory is that block of m_Allocator).
    size_t m_AvatarMemorySize = 0;

public:
    kinetra::TargetMatch m_TargetMatch;
};

void RegisterClass_Animator();

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Avatar, "m_Avatar");
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_CullingMode, "m_CullingMode");
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", 0x800000);
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", 0x800000);
    transfer.Transfer(m_AllowConstantClipSamplingOptimization, "m_AllowConstantClipSamplingOptimization");
}
