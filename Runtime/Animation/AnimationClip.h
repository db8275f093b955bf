// Motion (ClassID 207), the abstract base of what a controller plays, and AnimationClip (ClassID 74): the
// asset of keyframed curves, events and, for the animator, a muscle clip in the clip's own chained
// allocator. The clip samples nothing; it owns its data, answers its time range and length, picks the
// events an interval passes and tells its users when it is loaded and destroyed. Main thread only
// (loading thread for the read transfer).
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Animation/AnimationClipRecords.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Utilities/BackRefList.h"

class Component;
struct CompressedAnimationCurve;

class Motion : public NamedObject
{
public:
    static constexpr int kClassID = 207;

    Motion(MemoryLabel label, ObjectCreationMode mode);
    // Detaches every user entry.
    ~Motion() override;

    int VirtualGetClassID() const override { return kClassID; }
    // Links the caller's list and the users both ways.
    virtual void LinkUserList(BackRefList& list) { m_Users.AddMutual(list); }
    // Sends the message to the owner of every user entry, last first (nothing when it is not numbered).
    void NotifyUsers(int messageID);
    BackRefList& GetUsers() { return m_Users; }

    static void RegisterClass();

private:
    BackRefList m_Users;
};

// One node per legacy animation state that plays a clip; the nodes belong to the states.
struct AnimationStateNode
{
    AnimationStateNode* previous = nullptr;
    AnimationStateNode* next = nullptr;
    AnimationState* state = nullptr;
    bool IsInList() const { return previous != nullptr; }
};

// An intrusive circular list with a sentinel; empty when the sentinel points at itself.
class AnimationStateList
{
public:
    AnimationStateList() { m_Root.previous = m_Root.next = &m_Root; }
    AnimationStateList(const AnimationStateList&) = delete;
    AnimationStateList& operator=(const AnimationStateList&) = delete;
    ~AnimationStateList() { UnlinkAll(); }

    void PushBack(AnimationStateNode& node);
    static void Remove(AnimationStateNode& node);
    // Clears every node's links and leaves the list empty.
    void UnlinkAll();
    bool empty() const { return m_Root.next == &m_Root; }
    AnimationStateNode* begin() const { return m_Root.next; }
    const AnimationStateNode* end() const { return &m_Root; }

private:
    AnimationStateNode m_Root;
};

class AnimationClip;
// Tells the legacy states of a clip (null while the clip is destroyed) that it was loaded or is going.
using AnimationStateNotifier = void (*)(AnimationClip* clip, AnimationStateList& states);
void SetAnimationStateNotifier(AnimationStateNotifier notifier);

// Fires one event of a clip on the scripts of the target's game object; installed by the events' owner.
using AnimationEventCall = void (*)(AnimationEvent& event, AnimationState* state, Component& target);
void SetAnimationEventCall(AnimationEventCall call);
// Calls one event on the scripts of the target's game object through the installed call, with the firing
// state (null for the animator). False only when the game object is missing or inactive.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& target);

class AnimationClip : public Motion
{
public:
    static constexpr int kClassID = 74;
    static constexpr uint64_t kClipBlockSize = 4096;
    enum AnimationType
    {
        kLegacy = 1,
        kGeneric = 2,
        kHumanoid = 3,
    };

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    int VirtualGetClassID() const override { return kClassID; }
    // Tells the users ("OnDidModifyMotion"), marks the time range stale, tells the legacy states.
    void AwakeAfterLoad(int awakeMode) override;
    // An animation type outside 1 to 3 makes the clip a legacy clip without muscle data.
    void CheckConsistency() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    // (start, stop) over every key and event; (0, 1) when there is none; cached until the next load.
    std::pair<float, float> GetTimeRange();
    // Seconds: the muscle clip's stop - start for an animator clip, else the stop of the range.
    float GetLength();
    bool HasEvents() const { return !m_Events.empty(); }
    // Fires the events that the interval [from, to] passes over (wrapping back when from > to).
    // Callers test HasEvents first.
    void FireEvents(Component& target, float from, float to);
    // The muscle clip when it is set and has a recorded size, else null.
    const kinetra::animation::ClipMuscleConstant* GetLoadedMuscleClip() const
    {
        return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
    }
    bool IsAnimatorMotion() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }
    // Drops the muscle clip (every block of the chained allocator) and the binding constant.
    void ReleaseMuscleData();

    void CompressRotationCurves(AnimationVector<CompressedAnimationCurve>& out);
    void DecompressRotationCurves(const AnimationVector<CompressedAnimationCurve>& curves);

    // Read directly by the legacy animation code, and filled by builders and tests.
    AnimationVector<QuaternionCurve> m_RotationCurves;
    AnimationVector<Vector3Curve> m_PositionCurves;
    AnimationVector<Vector3Curve> m_ScaleCurves;
    AnimationVector<FloatCurve> m_FloatCurves;
    AnimationVector<PPtrCurve> m_PPtrCurves;
    AnimationVector<AnimationEvent> m_Events; // ascending time
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0; // 0: the Animation component's own wrap mode applies
    int32_t m_AnimationType = kLegacy;
    uint32_t m_MuscleClipSize = 0; // bytes the muscle clip needs; reserved as one block before a read
    AnimationClipBindingConstant m_ClipBindingConstant;
    AABB m_Bounds;

    kinetra::animation::ClipMuscleConstant* GetMuscleClip() { return m_MuscleClip; }
    // For builders and tests: the muscle clip, created as a transfer would when there is none.
    kinetra::animation::ClipMuscleConstant* GetOrCreateMuscleClip();
    kinetra::memory::ChainedAllocator& GetClipAllocator() { return m_ClipAllocator; }
    AnimationStateList& GetAnimationStateNodes() { return m_AnimationStateNodes; }

    static void RegisterClass();

private:
    // Reserves the recorded size (at most `limit` bytes) and makes a default muscle clip when there is none.
    void PrepareMuscleClip(uint64_t limit);
    // After a refused read: the clip keeps nothing of what it read.
    void DiscardLoadedData();

    kinetra::memory::ChainedAllocator m_ClipAllocator{kClipBlockSize};
    AnimationStateList m_AnimationStateNodes;
    kinetra::animation::ClipMuscleConstant* m_MuscleClip = nullptr; // in m_ClipAllocator
    std::pair<float, float> m_CachedRange{0.0f, 0.0f};              // (+inf, -inf) when stale
};

void RegisterClass_Motion();
void RegisterClass_AnimationClip();
