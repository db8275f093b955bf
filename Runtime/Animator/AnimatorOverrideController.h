// AnimatorOverrideController (ClassID 221): plays the state machines of a base controller with some of its
// clips replaced. It forwards the controller queries to the base, applies its replacement pairs to the clip
// list and builds its own clip set bindings on first demand; a change of the base or of a linked clip drops
// them. Main thread only (loading thread for the read transfer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Kinetra/Allocator.h"

// One replacement: the clip to play wherever the base plays the original.
struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

class AnimatorOverrideController : public RuntimeAnimatorController
{
public:
    static constexpr int kClassID = 221;
    // Bases deeper than this (only a chain of overrides that loops reaches it) count as unresolved.
    static constexpr int kMaxBaseDepth = 32;

    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;

    int VirtualGetClassID() const override { return kClassID; }
    // Joins the base's users and tells its own users.
    void AwakeAfterLoad(int awakeMode) override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    // The base's constant, or null when the base does not resolve.
    const kinetra::ControllerConstant* GetControllerConstant() const override;
    // Built on first demand; null when the base does not resolve or has no constant.
    const ClipSetBindings* GetClipSetBindings() override;
    // The base's clips with the replacements applied (an override clip that does not resolve keeps the
    // original).
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override;
    // The base's text for the id, "" without a base.
    std::string StringFromID(uint32_t id) const override;
    // As GetAnimationClips, but a pair puts its override even when it does not resolve (so a pair with no
    // override links nothing).
    std::vector<PPtr<AnimationClip>> GetDependencyClips() const override;

    void BuildClipSetBindings();
    void ReleaseClipSetBindings();

    PPtr<RuntimeAnimatorController> m_Controller;
    std::vector<AnimationClipOverride> m_Clips; // in stored order; the first pair of an original wins

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();
    static void InitializeClass();

private:
    // The base's clip list with this controller's pairs applied; depth counts the overrides above.
    std::vector<PPtr<AnimationClip>> AppliedClips(bool forLinks, int depth) const;
    const AnimationClipOverride* FindPair(const PPtr<AnimationClip>& original) const;

    ClipSetBindings* m_ClipSetBindings = nullptr; // from m_SetAllocator
    kinetra::memory::KinetraAllocator m_SetAllocator;
    BackRefNode m_ControllerNode; // this controller's entry in the base's users
};

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

void RegisterClass_AnimatorOverrideController();
