// The legacy animation component: its states built from the legacy clips, plays, cross-fades and queued
// plays, the per-frame step, and the module's update lists.
#include "Runtime/Animation/Animation.h"

#include <algorithm>
#include <cstring>
#include <limits>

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
    gUpdateLists = new AnimationUpdateLists();
    RegisterFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void AnimationClassCleanup()
{
    SetAnimationStateNotifier(nullptr);
    delete gUpdateLists;
    gUpdateLists = nullptr;
}
} // namespace

// ---- Update lists ----

void AnimationUpdateNode::Unlink()
{
    if (!IsInList())
        return;
    previous->next = next;
    next->previous = previous;
    previous = next = nullptr;
}

AnimationUpdateLists::AnimationUpdateLists()
{
    m_Update.previous = m_Update.next = &m_Update;
    m_Physics.previous = m_Physics.next = &m_Physics;
}

AnimationUpdateLists::~AnimationUpdateLists()
{
    UnlinkAll(m_Update);
    UnlinkAll(m_Physics);
}

void AnimationUpdateLists::PushBack(AnimationUpdateNode& root, AnimationUpdateNode& node)
{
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
    if (chosen.next == &chosen)
        return;
    // The pass moves every node to a local list first, then each back before its component steps.
    AnimationUpdateNode local;
    local.previous = chosen.previous;
    local.next = chosen.next;
    local.next->previous = &local;
    local.previous->next = &local;
    chosen.previous = chosen.next = &chosen;
    while (local.next != &local)
    {
        AnimationUpdateNode* node = local.next;
        PushBack(chosen, *node);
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

// ---- Animation ----

Animation::Animation(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) { m_UpdateLink.owner = this; }

Animation::~Animation()
{
    for (auto& state : m_StateList)
        state->Destroy();
    m_StateList.clear();
    m_UpdateLink.Unlink();
}

void Animation::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    const GameObject* gameObject = GetGameObjectPtr();
    if (m_PlayAutomatically && (awakeMode & (0x1 | 0x4 | 0x8)) != 0 && gameObject != nullptr && gameObject->IsActive())
        PlayDefaultAnimation(kPlayAllLayers);
}

void Animation::Deactivate(DeactivateOperation operation)
{
    Behaviour::Deactivate(operation);
    if (static_cast<int>(operation) == 1)
        return;
    StopAllStates();
    m_PendingWork |= AnimationState::kPendingRebind;
}

void Animation::AddToManager()
{
    m_UpdateLink.Unlink();
    const GameObject* gameObject = GetGameObjectPtr();
    if (gUpdateLists == nullptr || gameObject == nullptr || !gameObject->IsActive() || m_StateList.empty())
        return;
    if (!GetEnabled() || !(m_IsSeen || m_CullingType == 0))
        return;
    gUpdateLists->Append(m_UpdateLink, m_AnimatePhysics);
}

void Animation::RemoveFromManager() { m_UpdateLink.Unlink(); }

void Animation::EnsureStates()
{
    if (!m_StateList.empty() || m_Animations.empty())
        return;
    m_StateList.reserve(m_Animations.size());
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference.Get();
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
        state->Init(clip->GetName(), clip, clip->m_WrapMode != 0 ? clip->m_WrapMode : m_WrapMode, false,
                    CurrentTime());
        m_StateList.push_back(std::move(state));
    }
    m_PendingWork |= AnimationState::kPendingRebind;
    AddToManager();
}

bool Animation::OwnsState(const AnimationState* state) const
{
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
    if (!OwnsState(state))
        return nullptr;
    auto clone = std::make_unique<AnimationState>();
    clone->Init(state->GetName() + kQueuedCloneSuffix, state->GetClip(), state->GetWrapMode(), true, CurrentTime());
    clone->m_ParentName = state->GetName();
    clone->m_Layer = state->GetLayer();
    clone->ShareCurveArray(*state);
    m_StateList.push_back(std::move(clone));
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
    clone->SetFlag(AnimationState::kAutoRemove, true);
    if (queueMode == 0)
        m_PlayQueue.push_back({playMode, fadeLength, clone});
    else
        StartState(clone, playMode, true, fadeLength);
    return clone;
}

void Animation::StartState(AnimationState* target, int playMode, bool dropQueued, float fadeLength)
{
    const bool immediate = !(fadeLength > kImmediateFadeLength);
    const bool allLayers = (playMode & kPlayAllLayers) != 0;
    const int layer = target != nullptr ? target->GetLayer() : 0;
    bool attached = false;
    for (auto& owned : m_StateList)
    {
        AnimationState& q = *owned;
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
    m_PlayQueue.clear();
}

void Animation::RemainingPlayTime(int layer, float& allLayers, float& ofLayer) const
{
    allLayers = 0.0f;
    ofLayer = 0.0f;
    for (const auto& state : m_StateList)
    {
        if (!state->IsEnabled())
            continue;
        const int wrap = state->GetWrapMode();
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
        if (entry.fadeLength < remaining)
        {
            ++i;
            continue;
        }
        StartState(entry.state, entry.playMode, false, entry.fadeLength);
        m_PlayQueue.erase(m_PlayQueue.begin() + static_cast<std::ptrdiff_t>(i));
        layerTime = allTime = -1.0f;
        started = true;
    }
}

void Animation::AlignLayerTimes(int layer)
{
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
    std::sort(m_StateList.begin(), m_StateList.end(),
              [](const auto& a, const auto& b)
              {
                  if (a->GetLayer() != b->GetLayer())
                      return a->GetLayer() > b->GetLayer();
                  return a->GetName() > b->GetName();
              });
    m_PendingWork &= ~AnimationState::kPendingSort;
    m_BlendSetCount = 0;
}

void Animation::Step(double now)
{
    for (int layer : m_LinkedLayers)
        AlignLayerTimes(layer);
    std::vector<AnimationState*> stopped;
    bool needsSample = false;
    for (size_t i = 0; i < m_StateList.size();)
    {
        AnimationState& state = *m_StateList[i];
        if (state.IsEnabled() && state.UpdateTime(*this, now) && !state.HasFlag(AnimationState::kPendingRemoval))
            stopped.push_back(&state);
        if (state.Contributes())
            needsSample = true;
        m_PendingWork |= state.m_PendingBits;
        state.m_PendingBits = 0;
        if (state.HasFlag(AnimationState::kPendingRemoval))
        {
            state.Destroy();
            m_StateList.erase(m_StateList.begin() + static_cast<std::ptrdiff_t>(i));
            m_PendingWork |= AnimationState::kPendingSort;
            m_BlendSetCount = 0;
            continue;
        }
        ++i;
    }
    ProcessQueue(needsSample);
    for (AnimationState* state : stopped)
        state->BeginEndPose();
    if (!stopped.empty())
        needsSample = true;
    if (needsSample && (m_PendingWork & AnimationState::kPendingSort) != 0)
        SortStates();
    for (AnimationState* state : stopped)
        state->EndEndPose();
}

VORNA_REGISTER_CLASS(Animation, Behaviour, kConcrete, .init = AnimationClassInit, .cleanup = AnimationClassCleanup)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Animation)

