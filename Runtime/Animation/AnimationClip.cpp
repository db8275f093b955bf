// Motion and AnimationClip: users, time range, length, event selection, consistency, release of the
// muscle data and class registration. The transfers are in AnimationClipTransfer.cpp.
//
// Rules kept: `FireEvents` hands each event to `FireAnimationEvent`, which calls the `AnimationEventCall` slot the
// scripting bridge installs; without the bridge nothing fires.
#include "Runtime/Animation/AnimationClip.h"

#include <limits>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Both hooks are process-wide and stay null until they are installed, so each use below tests for
// null first. Installing a second function replaces the first, and passing null switches the hook
// off.
AnimationStateNotifier gAnimationStateNotifier = nullptr;
AnimationEventCall gAnimationEventCall = nullptr;

constexpr float kClipInfinity = std::numeric_limits<float>::infinity();

// Stretches [start, stop] in place, which lets GetTimeRange chain the call over lists of different
// record types. An empty list leaves both bounds as they were.
template <class Curves>
void WidenByCurves(const Curves& curves, float& start, float& stop)
{
    for (const auto& record : curves)
    {
        const std::pair<float, float> range = record.curve.GetRange();
        start = std::min(start, range.first);
        stop = std::max(stop, range.second);
    }
}
} // namespace

void SetAnimationStateNotifier(AnimationStateNotifier notifier) { gAnimationStateNotifier = notifier; }
void SetAnimationEventCall(AnimationEventCall call) { gAnimationEventCall = call; }

// True means that the target could take the event, not that a script ran: with no call installed,
// an active game object still gives true.
bool FireAnimationEvent(AnimationEvent& event, AnimationState* state, Component& target)
{
    GameObject* gameObject = target.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    if (gAnimationEventCall != nullptr)
        gAnimationEventCall(event, state, target);
    return true;
}

// ---- Motion ----

Motion::Motion(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(this, label) {}

Motion::~Motion() { m_Users.Clear(); }

void Motion::NotifyUsers(int messageID)
{
    if (messageID >= 0)
        m_Users.SendNativeMessage(messageID);
}

// ---- State list ----

void AnimationStateList::PushBack(AnimationStateNode& node)
{
    // Unlinking first lets a node that is already in a list be pushed again without its old
    // neighbours still pointing at it. The sentinel's `previous` is the tail, so an empty list
    // needs no special case: both neighbours are then the sentinel.
    Remove(node);
    node.previous = m_Root.previous;
    node.next = &m_Root;
    m_Root.previous->next = &node;
    m_Root.previous = &node;
}

void AnimationStateList::Remove(AnimationStateNode& node)
{
    // Null links mean the node is in no list, so removing it twice does nothing the second time.
    // That is why the links are nulled below.
    if (!node.IsInList())
        return;
    node.previous->next = node.next;
    node.next->previous = node.previous;
    node.previous = node.next = nullptr;
}

void AnimationStateList::UnlinkAll()
{
    for (AnimationStateNode* node = m_Root.next; node != &m_Root;)
    {
        // The successor has to be read before the links are cleared, or the walk would lose its
        // way.
        AnimationStateNode* next = node->next;
        node->previous = node->next = nullptr;
        node = next;
    }
    m_Root.previous = m_Root.next = &m_Root;
}

// ---- AnimationClip ----

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode) : Motion(label, mode) {}

AnimationClip::~AnimationClip()
{
    // The notifier gets the node list while the nodes are still linked. UnlinkAll has to stay
    // behind it, and it leaves nodes that outlive the clip without pointers into it.
    if (gAnimationStateNotifier != nullptr)
        gAnimationStateNotifier(nullptr, m_AnimationStateNodes);
    ReleaseMuscleData();
    NotifyUsers(kDidModifyMotion.messageID);
    m_Events.clear();
    m_PPtrCurves.clear();
    m_FloatCurves.clear();
    m_ScaleCurves.clear();
    m_PositionCurves.clear();
    m_RotationCurves.clear();
    m_AnimationStateNodes.UnlinkAll();
    m_ClipAllocator.Release();
}

void AnimationClip::AwakeAfterLoad(int awakeMode)
{
    Motion::AwakeAfterLoad(awakeMode);
    NotifyUsers(kDidModifyMotion.messageID);
    // The inverted pair marks the range as stale. It is set before the notifier runs, so a state
    // that asks for the range there gets it computed from the loaded keys.
    m_CachedRange = {kClipInfinity, -kClipInfinity};
    if (gAnimationStateNotifier != nullptr)
        gAnimationStateNotifier(this, m_AnimationStateNodes);
}

void AnimationClip::CheckConsistency()
{
    if (m_AnimationType == kLegacy || IsAnimatorMotion())
        return;
    ReleaseMuscleData();
    m_AnimationType = kLegacy;
}

void AnimationClip::ReleaseMuscleData()
{
    // The muscle clip lives in the allocator's blocks, so its pointer must not survive the
    // release. Swapping with an empty vector gives up the storage as well, which clear() does not
    // do.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Release();
    std::vector<GenericBinding>().swap(m_ClipBindingConstant.genericBindings);
    std::vector<int32_t>().swap(m_ClipBindingConstant.pptrCurveMapping);
}

std::pair<float, float> AnimationClip::GetTimeRange()
{
    // Later edits to curves or events are not seen once a range is cached, until AwakeAfterLoad
    // marks it stale again.
    if (m_CachedRange.first != kClipInfinity || m_CachedRange.second != -kClipInfinity)
        return m_CachedRange;
    float start = kClipInfinity;
    float stop = -kClipInfinity;
    WidenByCurves(m_RotationCurves, start, stop);
    WidenByCurves(m_PositionCurves, start, stop);
    WidenByCurves(m_ScaleCurves, start, stop);
    WidenByCurves(m_FloatCurves, start, stop);
    for (const PPtrCurve& record : m_PPtrCurves)
    {
        if (record.curve.empty())
            continue;
        // With keys at 0.5 and 2.0 and a sample rate of 50, this curve widens the range to (0.5,
        // 2.02).
        start = std::min(start, record.curve.front().time);
        // One sample period past the last key: the last reference holds for one frame.
        stop = std::max(stop, record.curve.back().time + 1.0f / m_SampleRate);
    }
    // The events are in ascending time, so the first and last are enough.
    if (!m_Events.empty())
    {
        start = std::min(start, m_Events.front().time);
        stop = std::max(stop, m_Events.back().time);
    }
    if (start == kClipInfinity && stop == -kClipInfinity)
    {
        start = 0.0f;
        stop = 1.0f;
    }
    m_CachedRange = {start, stop};
    return m_CachedRange;
}

float AnimationClip::GetLength()
{
    // The two forms measure differently: a muscle clip from 1.0 to 3.0 has length 2.0, while
    // legacy curves over the same span give 3.0.
    if (m_AnimationType != kLegacy && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetTimeRange().second;
}

void AnimationClip::FireEvents(Component& target, float from, float to)
{
    if (from == to || m_Events.empty())
        return;
    // The call may run script code that changes the event list: the list is walked by index and its
    // size read afresh.
    auto fire = [&](size_t i)
    {
        if (i < m_Events.size())
            FireAnimationEvent(m_Events[i], nullptr, target);
    };
    if (from < to)
    {
        // The loop below takes the interval as (from, to]: an event at 0.5 fires for 0.2 to 0.5
        // and not again for 0.5 to 0.8. By that rule alone an event at 0 would be missed when
        // playback starts there, hence this extra call.
        if (from == 0.0f && m_Events.front().time == 0.0f)
            fire(0);
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (from < m_Events[i].time && m_Events[i].time <= to)
                fire(i);
    }
    else
    {
        // Playback has wrapped, so the tail fires before the head: going from 0.9 to 0.1, an event
        // at 0.95 comes first and one at 0.05 second.
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (m_Events[i].time > from)
                fire(i);
        for (size_t i = 0; i < m_Events.size(); ++i)
            if (m_Events[i].time < to)
                fire(i);
    }
}

namespace
{
void RegisterAnimationClipRenames()
{
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldRename("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}
} // namespace

VORNA_REGISTER_CLASS(Motion, NamedObject, kAbstract)
VORNA_REGISTER_CLASS(AnimationClip, Motion, kConcrete, .onRegister = RegisterAnimationClipRenames)
