// The legacy animation component: its states built from the legacy clips, plays, cross-fades and queued
// plays, the per-frame step, and the module's update lists.
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/Animation/AnimationBlend.h"
#include "Runtime/Animation/RendererAnimationBindings.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Transform/Transform.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kImmediateFadeLength = 0.001f;
const char kQueuedCloneSuffix[] = " - Queued Clone";

AnimationUpdateLists* gUpdateLists = nullptr;

// Renderer event kinds a watched renderer reports.
constexpr int kRendererBecameVisible = 0;
constexpr int kRendererBecameInvisible = 1;
constexpr int kRendererDestroyed = 2;
constexpr int kCullingBasedOnRenderers = 1;
// Added to the touched channels of a component that steps in the fixed time step.
constexpr int kAnimatePhysicsChange = 16;
// Byte 0 holds the enabled flag, bytes 4 to 7 the weight and bytes 8 to 11 the time, both as raw
// floats; bytes 1 to 3 are neither written nor read. The record of state 2 starts at byte 24, with
// its weight at 28 and its time at 32.
constexpr size_t kNetworkRecordSize = 12;

// The network state of the states: one 12-byte record per state.
class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    // Asking for the count builds the states when needed. The two methods below do not build them,
    // so on a component without states they transfer nothing.
    int CountStates(Animation& animation) override { return animation.GetStateCount(); }
    void WriteStates(Animation& animation, uint8_t* buffer, int count) override
    {
        // The caller's buffer must hold 12 bytes for each record up to `count`. When the state
        // list is shorter, the rest of the buffer stays untouched.
        for (int i = 0; i < count && i < static_cast<int>(animation.m_StateList.size()); ++i)
        {
            const AnimationState& state = *animation.m_StateList[static_cast<size_t>(i)];
            uint8_t* record = buffer + kNetworkRecordSize * static_cast<size_t>(i);
            record[0] = state.IsEnabled() ? 1 : 0;
            const float weight = state.GetWeight();
            const float time = static_cast<float>(state.GetTime());
            std::memcpy(record + 4, &weight, sizeof weight);
            std::memcpy(record + 8, &time, sizeof time);
        }
    }
    // Records beyond the state list are ignored.
    void ReadStates(Animation& animation, const uint8_t* buffer, int count) override
    {
        // Records are matched to states by list position alone, with no name in them, so both ends
        // need the same states in the same order.
        for (int i = 0; i < count && i < static_cast<int>(animation.m_StateList.size()); ++i)
        {
            AnimationState& state = *animation.m_StateList[static_cast<size_t>(i)];
            const uint8_t* record = buffer + kNetworkRecordSize * static_cast<size_t>(i);
            float weight = 0.0f, time = 0.0f;
            std::memcpy(&weight, record + 4, sizeof weight);
            std::memcpy(&time, record + 8, sizeof time);
            state.SetEnabled(record[0] != 0);
            state.m_Weight = weight;
            state.SetTime(time);
        }
    }
};
AnimationStateNetworkProvider* gNetworkProvider = nullptr;

// Falls back to 0 while there is no time manager, so states can still be built then.
double CurrentTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

void LogNotFound(const std::string& name)
{
    ErrorString(FormatString("The animation state %s could not be played because it couldn't be found!\nPlease "
                             "attach an animation clip with the name '%s' or call this function only for existing "
                             "animations.",
                             name.c_str(), name.c_str()));
}

void LogNotAttached(const std::string& name)
{
    ErrorString(FormatString("The animation state %s could not be played because it is not attached to the "
                             "animation component!\nYou have to provide an animation state that is attached to the "
                             "same animation component.",
                             name.c_str()));
}

void AnimationClassInit()
{
    SetAnimationStateNotifier(AnimationState::OnClipChanged);
    // The lists must exist before a component can join one: AddToManager leaves the component
    // unlisted while this pointer is null.
    gUpdateLists = new AnimationUpdateLists();
    gNetworkProvider = new AnimationStateNetworkProvider();
    SetIAnimationStateNetworkProvider(gNetworkProvider);
    // Transfer asks only for the second name, so data stored under the first one needs this
    // mapping to reach the field.
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
    RegisterRendererAnimationBindings();
}

void AnimationClassCleanup()
{
    SetAnimationStateNotifier(nullptr);
    // The destructor unlinks the components still listed, and the null pointer afterwards keeps
    // them from joining again.
    delete gUpdateLists;
    gUpdateLists = nullptr;
    // The provider is withdrawn before it is deleted, so the interface is not left with a dangling
    // pointer.
    SetIAnimationStateNetworkProvider(nullptr);
    delete gNetworkProvider;
    gNetworkProvider = nullptr;
    CleanupAnimationBindingTypeTreeCache();
    UnregisterRendererAnimationBindings();
}
} // namespace

// ---- Update lists ----

void AnimationUpdateNode::Unlink()
{
    // A node outside the lists has null links, so unlinking twice is harmless. Clearing both links
    // below is what makes IsInList false again.
    if (!IsInList())
        return;
    previous->next = next;
    next->previous = previous;
    previous = next = nullptr;
}

AnimationUpdateLists::AnimationUpdateLists()
{
    // An empty list is a root linked to itself. Inserting and removing therefore need no null
    // checks at either end.
    m_Update.previous = m_Update.next = &m_Update;
    m_Physics.previous = m_Physics.next = &m_Physics;
}

AnimationUpdateLists::~AnimationUpdateLists()
{
    // The nodes belong to components that may outlive the lists. Left linked, a later Unlink would
    // write into the freed roots.
    UnlinkAll(m_Update);
    UnlinkAll(m_Physics);
}

void AnimationUpdateLists::PushBack(AnimationUpdateNode& root, AnimationUpdateNode& node)
{
    // Leaving the present list first keeps a node from being in two lists at once. A node that is
    // already in this list moves to its back.
    node.Unlink();
    node.previous = root.previous;
    node.next = &root;
    root.previous->next = &node;
    root.previous = &node;
}

void AnimationUpdateLists::UnlinkAll(AnimationUpdateNode& root)
{
    for (AnimationUpdateNode* node = root.next; node != &root;)
    {
        // The successor is read before the links are cleared; afterwards the walk could not go on.
        AnimationUpdateNode* next = node->next;
        node->previous = node->next = nullptr;
        node = next;
    }
    root.previous = root.next = &root;
}

void AnimationUpdateLists::Append(AnimationUpdateNode& node, bool physics) { PushBack(physics ? m_Physics : m_Update, node); }

void AnimationUpdateLists::Step(bool physics, double now)
{
    AnimationUpdateNode& chosen = physics ? m_Physics : m_Update;
    // The splice below needs at least one node. With an empty list the local root would point at
    // `chosen` itself, and the loop would then treat that root, which has no owner, as a
    // component.
    if (chosen.next == &chosen)
        return;
    // The pass moves every node to a local list first, then each back before its component steps.
    AnimationUpdateNode local;
    // Moving the nodes away gives the pass a fixed set of work: whatever is appended to `chosen`
    // meanwhile is not reached by this loop. The loop ends only when the local list is empty, so
    // no node keeps a link to this stack object.
    local.previous = chosen.previous;
    local.next = chosen.next;
    local.next->previous = &local;
    local.previous->next = &local;
    chosen.previous = chosen.next = &chosen;
    while (local.next != &local)
    {
        AnimationUpdateNode* node = local.next;
        PushBack(chosen, *node);
        // The node is not touched after this call and the loop reads `local.next` afresh, so a
        // component may unlink itself or others while it steps.
        node->owner->Step(now);
    }
}

int AnimationUpdateLists::Count(bool physics) const
{
    const AnimationUpdateNode& root = physics ? m_Physics : m_Update;
    int count = 0;
    for (const AnimationUpdateNode* node = root.next; node != &root; node = node->next)
        ++count;
    return count;
}

AnimationUpdateLists* GetAnimationUpdateLists() { return gUpdateLists; }

void StepAnimationUpdateLists(bool fixedStep, double now)
{
    if (gUpdateLists != nullptr)
        gUpdateLists->Step(fixedStep, now);
}

void StepLegacyAnimation()
{
    if (TimeManager* time = GetTimeManagerPtr())
        StepAnimationUpdateLists(time->IsInFixedStep(), time->GetCurTime());
}

// ---- Animation ----

Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) { m_UpdateLink.owner = this; }

Animation::~Animation()
{
    // The renderers hold this component as callback data, so the callbacks must go before the
    // component does.
    UnwatchRenderers();
    for (auto& state : m_StateList)
        state->Destroy();
    m_StateList.clear();
    m_CurveTargets.clear();
    m_UpdateLink.Unlink();
}

void Animation::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // Callbacks from an earlier load are dropped even when the culling type no longer asks for
    // them.
    UnwatchRenderers();
    if (m_CullingType == kCullingBasedOnRenderers && !m_StateList.empty())
        WatchRenderers();
    const GameObject* gameObject = GetGameObjectPtr();
    // Automatic play needs at least one of these three mode bits and an active game object.
    // kPlayAllLayers is not the queue mode, so the default clip starts at once and stops the
    // states of every layer.
    if (m_PlayAutomatically && (awakeMode & (0x1 | 0x4 | 0x8)) != 0 && gameObject != nullptr && gameObject->IsActive())
        PlayDefaultAnimation(kPlayAllLayers);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    // Operation 1 leaves the states, the queue and the bindings as they are; other operations stop
    // all states and drop the bindings.
    if (static_cast<int>(operation) == 1)
        return;
    StopAllStates();
    if (!m_CurveTargets.empty())
        ClearBindings();
}

void Animation::ClearBindings()
{
    m_CurveTargets.clear();
    m_TouchedTransforms.clear();
    m_BlendSetCount = 0;
    // With the targets gone, the next SampleNow has to bind the curves again before it can blend;
    // this bit makes it do so.
    m_PendingWork |= AnimationState::kPendingRebind;
}

// ---- Visibility ----

void Animation::WatchRenderers()
{
    UnwatchRenderers();
    GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    if (root != nullptr)
    {
        // An explicit stack walks the whole hierarchy depth first, beginning with the component's
        // own object.
        std::vector<Transform*> pending{root};
        while (!pending.empty())
        {
            Transform* transform = pending.back();
            pending.pop_back();
            if (GameObject* owner = transform->GetGameObjectPtr())
                if (auto* renderer = static_cast<Renderer*>(owner->QueryComponentByClassID(Renderer::kClassID)))
                {
                    m_WatchedRenderers.push_back(renderer);
                    renderer->AddEventCallback(&Animation::OnRendererEvent, this);
                }
            // Children are pushed last to first, so they are popped in their sibling order.
            for (int i = transform->GetChildrenCount(); i-- > 0;)
                if (Transform* child = transform->GetChild(i))
                    pending.push_back(child);
        }
    }
    RecomputeVisibility();
}

void Animation::UnwatchRenderers()
{
    for (Renderer* renderer : m_WatchedRenderers)
        renderer->RemoveEventCallback(&Animation::OnRendererEvent, this);
    m_WatchedRenderers.clear();
}

void Animation::RecomputeVisibility()
{
    // With no watched renderers the answer is false, so a component that culls by renderers does
    // not step when its hierarchy has none.
    SetSeen(std::any_of(m_WatchedRenderers.begin(), m_WatchedRenderers.end(),
                        [](const Renderer* r) { return r->IsVisibleInScene(); }));
}

void Animation::OnRendererEvent(void* userData, Object* renderer, int eventKind)
{
    auto* self = static_cast<Animation*>(userData);
    if (eventKind == kRendererBecameVisible)
        self->SetSeen(true);
    else if (eventKind == kRendererBecameInvisible)
        self->RecomputeVisibility();
    else if (eventKind == kRendererDestroyed)
    {
        // The destroyed renderer is replaced by the last entry, as the order does not matter. It
        // must be out of the list before visibility is recomputed, or it would be asked whether it
        // is visible.
        auto& watched = self->m_WatchedRenderers;
        auto found = std::find(watched.begin(), watched.end(), static_cast<Renderer*>(renderer));
        if (found != watched.end())
        {
            *found = watched.back();
            watched.pop_back();
        }
        self->RecomputeVisibility();
    }
}

void Animation::SetSeen(bool seen)
{
    m_IsSeen = seen;
    // AddToManager unlinks and links again, so the earlier membership has to be read first. Only a
    // component that was not listed and now is gets stepped here, which brings its pose up to the
    // current time without waiting for the next pass.
    const bool wasListed = m_UpdateLink.IsInList();
    AddToManager();
    if (!wasListed && m_UpdateLink.IsInList())
        Step(CurrentTime());
}

void Animation::AddToManager()
{
    // Unlinking comes first, so each early return below leaves the component out of both lists.
    // Calling this again after a change of state or of m_AnimatePhysics is enough to put it in the
    // right list.
    m_UpdateLink.Unlink();
    const GameObject* gameObject = GetGameObjectPtr();
    if (gUpdateLists == nullptr || gameObject == nullptr || !gameObject->IsActive() || m_StateList.empty())
        return;
    // Culling type 0 steps whether seen or not; other types step only while seen.
    if (!GetEnabled() || !(m_IsSeen || m_CullingType == 0))
        return;
    gUpdateLists->Append(m_UpdateLink, m_AnimatePhysics);
}

void Animation::RemoveFromManager() { m_UpdateLink.Unlink(); }

void Animation::EnsureStates()
{
    // States are built only while the list is empty, so changing m_Animations later does not alter
    // a list that already has states.
    if (!m_StateList.empty() || m_Animations.empty())
        return;
    m_StateList.reserve(m_Animations.size());
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Get();
        // Empty references and non-legacy clips get no state, so an index into m_StateList need
        // not match one into m_Animations.
        if (clip == nullptr)
            continue;
        if (clip->m_AnimationType != AnimationClip::kLegacy)
        {
            WarningString(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked "
                                       "as Legacy.",
                                       clip->GetName(), GetName()),
                          clip->GetInstanceID());
            continue;
        }
        auto state = std::make_unique<AnimationState>();
        // A clip's own wrap mode wins; 0 means it has none and takes the component's.
        state->Init(clip->GetName(), clip, clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode, false,
                    CurrentTime());
        m_StateList.push_back(std::move(state));
    }
    if (m_CullingType == kCullingBasedOnRenderers)
        WatchRenderers();
    m_PendingWork |= AnimationState::kPendingRebind;
    // AddToManager refuses a component without states, so it has to be called again now that they
    // exist.
    AddToManager();
}

bool Animation::OwnsState(const AnimationState* state) const
{
    // Only addresses are compared, so the argument is not dereferenced, and null is never found.
    return std::any_of(m_StateList.begin(), m_StateList.end(), [&](const auto& s) { return s.get() == state; });
}

int Animation::GetStateCount()
{
    EnsureStates();
    return static_cast<int>(m_StateList.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    EnsureStates();
    return index >= 0 && index < static_cast<int>(m_StateList.size()) ? m_StateList[index].get() : nullptr;
}

AnimationState* Animation::FindStateByName(const std::string& name)
{
    EnsureStates();
    for (auto& state : m_StateList)
        if (state->GetName() == name)
            return state.get();
    return nullptr;
}

AnimationState* Animation::FindStateByClip(const AnimationClip* clip)
{
    EnsureStates();
    for (auto& state : m_StateList)
        if (state->GetClip() == clip)
            return state.get();
    return nullptr;
}

void Animation::PlayState(AnimationState* state, int playMode)
{
    // The mode is compared as a whole value, not as a bit: 1 queues, while 4 starts at once across
    // all layers.
    if (playMode == kQueuePlay)
        EnqueueState(state, 0, 0, 0.0f);
    else
        StartState(state, playMode, true, 0.0f);
}

bool Animation::Play(const std::string& name, int playMode)
{
    AnimationState* state = FindStateByName(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return true;
    }
    PlayState(state, playMode);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    AnimationState* state = FindStateByName(name);
    if (state == nullptr)
    {
        LogNotFound(name);
        return;
    }
    StartState(state, playMode, true, fadeLength);
}

bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation.Get();
    // Having no default clip is a quiet false; a default clip that has no state is also logged.
    if (clip == nullptr)
        return false;
    AnimationState* state = FindStateByClip(clip);
    if (state == nullptr)
    {
        InfoString("Default clip could not be found in attached animations list.");
        return false;
    }
    PlayState(state, playMode);
    return true;
}

bool Animation::IsPlaying(const std::string& name)
{
    EnsureStates();
    for (auto& state : m_StateList)
    {
        if (!state->IsEnabled())
            continue;
        // A queued clone carries its own suffixed name, so it is matched by its parent's: while
        // "walk - Queued Clone" runs, "walk" counts as playing.
        if (state->GetName() == name || (state->HasFlag(AnimationState::kIsQueuedClone) && state->m_ParentName == name))
            return true;
    }
    return false;
}

bool Animation::IsAnyPlaying() const
{
    return std::any_of(m_StateList.begin(), m_StateList.end(), [](const auto& s) { return s->IsEnabled(); });
}

AnimationState* Animation::MakeQueuedClone(AnimationState* state)
{
    // This check also turns away a null state, so the lines below can dereference it.
    if (!OwnsState(state))
        return nullptr;
    auto clone = std::make_unique<AnimationState>();
    clone->Init(state->GetName() + kQueuedCloneSuffix, state->GetClip(), state->GetWrapMode(), true, CurrentTime());
    clone->m_ParentName = state->GetName();
    clone->m_Layer = state->GetLayer();
    clone->ShareCurveArray(*state);
    m_StateList.push_back(std::move(clone));
    // The clone was appended at the end, out of sort order. It uses the original's curve array, so
    // only a sort is requested and not a rebind.
    m_PendingWork |= AnimationState::kPendingSort;
    return m_StateList.back().get();
}

AnimationState* Animation::EnqueueState(AnimationState* state, int queueMode, int playMode, float fadeLength)
{
    AnimationState* clone = MakeQueuedClone(state);
    if (clone == nullptr)
    {
        LogNotAttached(state != nullptr ? state->GetName() : std::string());
        return nullptr;
    }
    // The flag marks the clone as temporary; such clones would otherwise pile up in m_StateList
    // with each queued play.
    clone->SetFlag(AnimationState::kAutoRemove, true);
    // Mode 0 waits in the queue until ProcessQueue finds its moment; other modes start the clone
    // now and drop the plays queued before it.
    if (queueMode == 0)
        m_PlayQueue.push_back({playMode, fadeLength, clone});
    else
        StartState(clone, playMode, true, fadeLength);
    return clone;
}

void Animation::StartState(AnimationState* target, int playMode, bool dropQueued, float fadeLength)
{
    // Written as a negated comparison so that a NaN length also counts as immediate.
    const bool immediate = !(fadeLength > kImmediateFadeLength);
    const bool allLayers = (playMode & kPlayAllLayers) != 0;
    const int layer = target != nullptr ? target->GetLayer() : 0;
    bool attached = false;
    for (auto& owned : m_StateList)
    {
        AnimationState& q = *owned;
        // Without the all-layers bit, states on layers other than the target's keep playing
        // untouched.
        if (!allLayers && q.GetLayer() != layer)
            continue;
        if (&q == target)
        {
            attached = true;
            q.SetEnabled(true);
            if (immediate)
                q.SetWeightImmediate(1.0f);
            else
                q.FadeTo(1.0f, fadeLength, false);
            q.SetEndFadeLength(fadeLength);
        }
        else if (immediate)
        {
            // States that give way are stopped and set to weight 0 at once, or faded to 0 over the
            // same length as the target fades in.
            q.Stop();
            q.SetWeightImmediate(0.0f);
        }
        else
            q.FadeTo(0.0f, fadeLength, true);
    }
    if (dropQueued)
    {
        for (size_t i = 0; i < m_PlayQueue.size();)
        {
            AnimationState* queued = m_PlayQueue[i].state;
            if (!allLayers && queued->GetLayer() != layer)
            {
                ++i;
                continue;
            }
            // The clone has not played yet, so it is flagged for removal here and the next Step
            // deletes it. Its queue entry is erased at the same time, as it would otherwise point
            // to a deleted state.
            queued->Stop();
            queued->SetFlag(AnimationState::kAutoRemove | AnimationState::kPendingRemoval, true);
            m_PlayQueue.erase(m_PlayQueue.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (!attached)
        LogNotAttached(target != nullptr ? target->GetName() : std::string());
}

void Animation::StopAllStates()
{
    for (auto& state : m_StateList)
        state->Stop();
    // Entries left in the queue would start their clones again on a later step.
    m_PlayQueue.clear();
}

void Animation::RemainingPlayTime(int layer, float& allLayers, float& ofLayer) const
{
    // Both results start at 0 and only grow, so they are never negative, even for a state past its
    // end. With nothing enabled they stay 0, which lets a queued play start right away.
    allLayers = 0.0f;
    ofLayer = 0.0f;
    for (const auto& state : m_StateList)
    {
        if (!state->IsEnabled())
            continue;
        const int wrap = state->GetWrapMode();
        // Only these two modes reach an end: a range ending at 2.0 with the time at 1.5 leaves
        // 0.5. Other modes give infinity, so a play queued behind them waits until they are
        // stopped.
        const float remaining = wrap == kWrapDefault || wrap == kWrapClampStop
                                    ? static_cast<float>(state->GetRange().second - state->GetTime())
                                    : kInfinity;
        allLayers = std::max(allLayers, remaining);
        if (state->GetLayer() == layer)
            ofLayer = std::max(ofLayer, remaining);
    }
}

void Animation::ProcessQueue(bool& started)
{
    // A negative value means not computed yet, which RemainingPlayTime can never return. One call
    // fills both times, and they are kept while entries ask about the same layer.
    float layerTime = -1.0f;
    int cachedLayer = 0;
    float allTime = -1.0f;
    for (size_t i = 0; i < m_PlayQueue.size();)
    {
        QueuedPlay entry = m_PlayQueue[i];
        float remaining;
        if ((entry.playMode & kPlayAllLayers) != 0)
        {
            if (allTime < 0.0f)
            {
                cachedLayer = entry.state->GetLayer();
                RemainingPlayTime(cachedLayer, allTime, layerTime);
            }
            remaining = allTime;
        }
        else
        {
            if (layerTime < 0.0f || cachedLayer != entry.state->GetLayer())
            {
                cachedLayer = entry.state->GetLayer();
                RemainingPlayTime(cachedLayer, allTime, layerTime);
            }
            remaining = layerTime;
        }
        // A play starts once the time left is no longer than its fade, so the fade can overlap the
        // end of the old state. With a fade of 0.3 it waits at 0.5 left and starts at 0.3; with no
        // fade it waits for 0.
        if (entry.fadeLength < remaining)
        {
            ++i;
            continue;
        }
        // The queue must not be dropped here: this loop is walking it, and the entries behind this
        // one still wait for their turn.
        StartState(entry.state, entry.playMode, false, entry.fadeLength);
        m_PlayQueue.erase(m_PlayQueue.begin() + static_cast<std::ptrdiff_t>(i));
        // The state just started changes the time left, so both values are computed anew. A second
        // play queued on the same layer then waits for this one instead of starting together with
        // it.
        layerTime = allTime = -1.0f;
        started = true;
    }
}

void Animation::AlignLayerTimes(int layer)
{
    // Speeds and times are averaged by weight as fractions of each state's range end, then scaled
    // back, so states of different length stay in phase. With equal weights, speed 1 and lengths 2
    // and 4, the average is 0.375 per second: the step speeds become 0.75 and 1.5, and both cover
    // their length in the same time.
    float weights = 0.0f, speeds = 0.0f, times = 0.0f;
    for (auto& state : m_StateList)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float w = std::max(state->GetWeight(), 0.0f);
        const float length = state->GetRange().second;
        weights += w;
        speeds += w * state->GetSpeed() / length;
        times += w * static_cast<float>(state->GetTime()) / length;
    }
    // With next to no weight on the layer there is no meaningful average, and dividing by the sum
    // could give infinite or NaN times.
    if (!(weights > AnimationState::kContributingWeight))
        return;
    for (auto& state : m_StateList)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const float length = state->GetRange().second;
        state->m_StepSpeed = speeds / weights * length;
        state->SetTime((times / weights) * length);
    }
}

void Animation::SortStates()
{
    // Higher layers come first, and within a layer names run in descending order, which makes the
    // order independent of how the states were added.
    std::sort(m_StateList.begin(), m_StateList.end(),
              [](const auto& a, const auto& b)
              {
                  if (a->GetLayer() != b->GetLayer())
                      return a->GetLayer() > b->GetLayer();
                  return a->GetName() > b->GetName();
              });
    m_PendingWork &= ~AnimationState::kPendingSort;
    // The blend set was made for the old order, so it has to be rebuilt.
    m_BlendSetCount = 0;
}

void Animation::Step(double now)
{
    // Linked layers are aligned before times advance, so the step speeds set here are in place
    // when UpdateTime runs.
    for (int layer : m_LinkedLayers)
        AlignLayerTimes(layer);
    std::vector<AnimationState*> stopped;
    bool needsSample = false;
    for (size_t i = 0; i < m_StateList.size();)
    {
        AnimationState& state = *m_StateList[i];
        // UpdateTime reports a state that has just stopped. One flagged for removal is left out,
        // because it is deleted below and the pointer would dangle.
        if (state.IsEnabled() && state.UpdateTime(*this, now) && !state.HasFlag(AnimationState::kPendingRemoval))
            stopped.push_back(&state);
        if (state.Contributes())
            needsSample = true;
        // The state's pending bits are collected before a possible removal, so that its last
        // requests are not lost.
        m_PendingWork |= state.m_PendingBits;
        state.m_PendingBits = 0;
        if (state.HasFlag(AnimationState::kPendingRemoval))
        {
            state.Destroy();
            // The next state moves into this index, so the loop goes on without advancing. The
            // blend set holds raw state pointers and must be rebuilt before it is used again.
            m_StateList.erase(m_StateList.begin() + static_cast<std::ptrdiff_t>(i));
            m_PendingWork |= AnimationState::kPendingSort;
            m_BlendSetCount = 0;
            continue;
        }
        ++i;
    }
    // The queue runs after times have advanced and removed states are gone, so it measures the
    // current time left. It can only turn `needsSample` on, never off.
    ProcessQueue(needsSample);
    // Each state that stopped in this step is put into its end pose for one more sample and
    // released after it. The sample is forced, as the stopped states may be the only reason for
    // it.
    for (AnimationState* state : stopped)
        state->BeginEndPose();
    if (!stopped.empty())
        needsSample = true;
    if (needsSample)
        SampleNow();
    for (AnimationState* state : stopped)
        state->EndEndPose();
}

void Animation::Sample()
{
    bool contributes = false;
    for (auto& state : m_StateList)
    {
        // The bits are gathered from every state, even after one is known to contribute, so
        // SampleNow sees all pending work.
        m_PendingWork |= state->m_PendingBits;
        state->m_PendingBits = 0;
        contributes = contributes || state->Contributes();
    }
    if (contributes)
        SampleNow();
}

void Animation::CheckTargetsAlive()
{
    for (const BoundCurve& bound : m_CurveTargets)
    {
        // The stored address is only compared, never followed, since the object may be gone. A
        // different object now under the same ID counts as a change too.
        if (FindObjectByInstanceID(bound.targetInstanceID) != bound.targetObject)
        {
            ClearBindings();
            // ClearBindings has just emptied the vector this loop walks, so going on would use
            // invalid iterators.
            return;
        }
    }
}

void Animation::SampleNow()
{
    // This check comes first because it can request a rebind, which the next test then carries out
    // in the same call, before blending writes to the targets.
    CheckTargetsAlive();
    if ((m_PendingWork & AnimationState::kPendingRebind) != 0)
        RebindCurves(*this);
    if ((m_PendingWork & AnimationState::kPendingSort) != 0)
        SortStates();
    if (m_CurveTargets.empty())
        return;
    BlendAnimationStates(*this);
    // Position and rotation give 1 + 2 = 3; a component stepped in the fixed step announces 3 + 16
    // = 19.
    const int mask = m_TouchedChannels | (m_AnimatePhysics ? kAnimatePhysicsChange : 0);
    for (Transform* transform : m_TouchedTransforms)
        transform->NotifyChanged(mask);
}

// The two hooks create and delete the update lists and the network provider, so components can
// join a list only between them.
VORNA_REGISTER_CLASS(Animation, Behaviour, kConcrete, .init = AnimationClassInit, .cleanup = AnimationClassCleanup)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Animation)

