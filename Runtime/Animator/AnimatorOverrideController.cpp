// The override controller: its replacement pairs applied to the base's clips, clip set bindings built on
// demand and dropped on change, and its registration.
//
// Rules kept: a base that does not resolve leaves the replacement pairs in place (they used to be emptied until the
// next load); releasing the clip set bindings tells the override's own users; a chain of overrides that loops back
// resolves to no base (at most 32 levels followed).
#include "Runtime/Animator/AnimatorOverrideController.h"

#include "Runtime/Animator/ClipSetBindings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"

namespace
{
void ReleaseOnChange(void* receiver, int, MessageData&)
{
    static_cast<AnimatorOverrideController*>(static_cast<Object*>(receiver))->ReleaseClipSetBindings();
}
} // namespace

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_SetAllocator(label), m_ControllerNode(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    DestroyClipSetBindings(m_ClipSetBindings, m_SetAllocator);
    m_ClipSetBindings = nullptr;
    m_ControllerNode.Clear();
}

void AnimatorOverrideController::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    if (RuntimeAnimatorController* base = m_Controller.Get())
        base->GetUsers().AddNode(m_ControllerNode);
    NotifyUsers(kDidModifyAnimatorController.messageID);
}

const AnimationClipOverride* AnimatorOverrideController::FindPair(const PPtr<AnimationClip>& original) const
{
    for (const AnimationClipOverride& pair : m_Clips)
        if (pair.m_OriginalClip.GetInstanceID() == original.GetInstanceID())
            return &pair;
    return nullptr;
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::AppliedClips(bool forLinks, int depth) const
{
    std::vector<PPtr<AnimationClip>> clips;
    const RuntimeAnimatorController* base = depth < kMaxBaseDepth ? m_Controller.Get() : nullptr;
    if (base == nullptr)
        return clips;
    // A base that is an override applies its own pairs first; the depth stops a chain that loops.
    if (const auto* override = dynamic_cast<const AnimatorOverrideController*>(base))
        clips = override->AppliedClips(false, depth + 1);
    else
        clips = base->GetAnimationClips();
    for (PPtr<AnimationClip>& clip : clips)
        if (const AnimationClipOverride* pair = FindPair(clip))
            if (forLinks || pair->m_OverrideClip.Get() != nullptr)
                clip = pair->m_OverrideClip;
    return clips;
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetAnimationClips() const
{
    return AppliedClips(false, 0);
}

std::vector<PPtr<AnimationClip>> AnimatorOverrideController::GetDependencyClips() const
{
    return AppliedClips(true, 0);
}

const kinetra::ControllerConstant* AnimatorOverrideController::GetControllerConstant() const
{
    const RuntimeAnimatorController* base = m_Controller.Get();
    for (int depth = 1; base != nullptr && depth < kMaxBaseDepth; ++depth)
    {
        const auto* override = dynamic_cast<const AnimatorOverrideController*>(base);
        if (override == nullptr)
            return base->GetControllerConstant();
        base = override->m_Controller.Get();
    }
    return nullptr;
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    const RuntimeAnimatorController* base = m_Controller.Get();
    for (int depth = 1; base != nullptr && depth < kMaxBaseDepth; ++depth)
    {
        const auto* override = dynamic_cast<const AnimatorOverrideController*>(base);
        if (override == nullptr)
            return base->StringFromID(id);
        base = override->m_Controller.Get();
    }
    return std::string();
}

const ClipSetBindings* AnimatorOverrideController::GetClipSetBindings()
{
    if (m_ClipSetBindings == nullptr)
        BuildClipSetBindings();
    return m_ClipSetBindings;
}

void AnimatorOverrideController::BuildClipSetBindings()
{
    ReleaseClipSetBindings();
    const kinetra::ControllerConstant* constant = GetControllerConstant();
    // Without a base the pairs are kept (the system used to empty them, losing the replacements until the
    // next load): nothing is built.
    if (constant == nullptr)
        return;
    RefreshClipDependencies();
    m_ClipSetBindings = CreateClipSetBindings(constant, GetAnimationClips(), m_SetAllocator);
}

void AnimatorOverrideController::ReleaseClipSetBindings()
{
    if (m_ClipSetBindings == nullptr)
        return;
    DestroyClipSetBindings(m_ClipSetBindings, m_SetAllocator);
    m_ClipSetBindings = nullptr;
    // Users that derived records from the released bindings must drop them (the system did not tell them,
    // leaving them with freed bindings). Sent only when something was released, so overrides that use each
    // other stop after one round.
    NotifyUsers(kDidModifyAnimatorController.messageID);
}

void AnimatorOverrideController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kDidModifyAnimatorController, &ReleaseOnChange, 0);
    RegisterMessageHandler(kClassID, kDidModifyMotion, &ReleaseOnChange, 0);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AnimatorOverrideController)
VORNA_REGISTER_CLASS(AnimatorOverrideController, RuntimeAnimatorController, kConcrete,
                     .init = &AnimatorOverrideController::InitializeClass)
