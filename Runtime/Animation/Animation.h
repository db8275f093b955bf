// Animation (ClassID 111, a Behaviour): the legacy animation component. It owns one AnimationState per legacy
// clip of m_Animations, starts, cross-fades and queues them, and steps their times every frame through the
// two AnimationUpdateLists. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class Animation;
class Renderer;

// One node of an update list; the component owns it.
struct AnimationUpdateNode
{
    AnimationUpdateNode* previous = nullptr;
    AnimationUpdateNode* next = nullptr;
    Animation* owner = nullptr;
    bool IsInList() const { return previous != nullptr; }
    void Unlink();
};

// Two intrusive lists of components: the per-frame list and the fixed-step (physics) list.
class AnimationUpdateLists
{
public:
    AnimationUpdateLists();
    ~AnimationUpdateLists();
    AnimationUpdateLists(const AnimationUpdateLists&) = delete;
    AnimationUpdateLists& operator=(const AnimationUpdateLists&) = delete;

    void Append(AnimationUpdateNode& node, bool physics);
    // Steps every component of one list once: a component that leaves during the pass is not visited, one
    // that joins waits for the next pass.
    void Step(bool physics, double now);
    int Count(bool physics) const;

private:
    static void PushBack(AnimationUpdateNode& root, AnimationUpdateNode& node);
    static void UnlinkAll(AnimationUpdateNode& root);
    AnimationUpdateNode m_Update;
    AnimationUpdateNode m_Physics;
};

// Null outside the animation module's class start-up and clean-up.
AnimationUpdateLists* GetAnimationUpdateLists();
// The player loop's two steps: the physics list inside a fixed step, else the update list.
void StepAnimationUpdateLists(bool fixedStep, double now);
// The player loop's hook: the list the time manager's fixed-step flag chooses, at its current time.
void StepLegacyAnimation();

class Animation : public Behaviour
{
public:
    static constexpr int kClassID = 111;
    // Play-mode bit: the play or cross-fade acts on the states of every layer.
    static constexpr int kPlayAllLayers = 4;
    static constexpr int kQueuePlay = 1;
    // States of the fast blend path.
    static constexpr int kBlendSetSize = 32;

    struct QueuedPlay
    {
        int32_t playMode = 0;
        float fadeLength = 0.0f;
        AnimationState* state = nullptr; // a queued clone in m_StateList
    };

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // ---- Script operations; each builds the states first ----
    bool Play(const std::string& name, int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    bool PlayDefaultAnimation(int playMode);
    bool IsPlaying(const std::string& name);
    // Any state enabled, without building the states.
    bool IsAnyPlaying() const;
    int GetStateCount();
    AnimationState* GetStateAtIndex(int index);
    AnimationState* FindStateByName(const std::string& name);
    AnimationState* FindStateByClip(const AnimationClip* clip);
    AnimationState* EnqueueState(AnimationState* state, int queueMode, int playMode, float fadeLength);
    void StartState(AnimationState* state, int playMode, bool dropQueued, float fadeLength);
    void StopAllStates();

    // The per-frame update: steps the enabled states, removes stopped clones, starts queued plays, samples.
    void Step(double now);
    // Collects the states' pending work and samples when a state contributes.
    void Sample();
    // Applies all states to the bound targets without advancing time: rebinds and sorts when pending,
    // blends, then announces the touched transforms.
    void SampleNow();
    // Rebinding is pending while bit 0 is set; sorting while bit 1 is set.
    void SortStates();

    void EnsureStates();
    // Per layer, the longest remaining play time of its enabled states (+inf for looping modes).
    void RemainingPlayTime(int layer, float& allLayers, float& ofLayer) const;
    void AlignLayerTimes(int layer);

    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_IsSeen = false;
    int32_t m_CullingType = 0;
    PPtr<AnimationClip> m_Animation;
    std::vector<PPtr<AnimationClip>> m_Animations;
    std::vector<std::unique_ptr<AnimationState>> m_StateList;
    std::vector<QueuedPlay> m_PlayQueue;
    std::vector<int32_t> m_LinkedLayers;
    int32_t m_PendingWork = 0;
    // Topmost animated transforms and their channels (1 position, 2 rotation, 8 scale): filled by the binding.
    std::vector<Transform*> m_TouchedTransforms;
    int32_t m_TouchedChannels = 0;
    std::vector<BoundCurve> m_CurveTargets;
    AnimationState* m_BlendSet[kBlendSetSize] = {};
    int32_t m_BlendSetCount = 0; // 0 forces the masks to be rebuilt
    // Renderers of the hierarchy whose visibility this component watches (culling type 1).
    std::vector<Renderer*> m_WatchedRenderers;

    // ---- Visibility ----
    void WatchRenderers();
    void UnwatchRenderers();
    void RecomputeVisibility();
    void SetSeen(bool seen);

    static void RegisterClass();

private:
    AnimationState* MakeQueuedClone(AnimationState* state);
    // Play mode 1 (kQueuePlay) queues a clone; any other starts the state at once.
    void PlayState(AnimationState* state, int playMode);
    void ProcessQueue(bool& started);
    bool OwnsState(const AnimationState* state) const;
    // Clears the bindings when a bound target was destroyed or replaced.
    void CheckTargetsAlive();
    void ClearBindings();
    static void OnRendererEvent(void* userData, Object* renderer, int eventKind);

    AnimationUpdateNode m_UpdateLink;
};

void RegisterClass_Animation();

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Animation, "m_Animation", 0x800);
    transfer.Transfer(m_Animations, "m_Animations", 0x800);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", 0x800);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // The two former visibility modes both mean "animate only while seen".
    if (m_CullingType == 2 || m_CullingType == 3)
        m_CullingType = 1;
}
