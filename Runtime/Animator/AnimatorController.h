// RuntimeAnimatorController (ClassID 93, abstract): what an animator may ask of any controller asset, and
// who uses it and which clips it depends on. AnimatorController (ClassID 91): the controller constant blob
// in its own chained allocator, its table of strings, its clip list, and the animation set built from them
// after a load. Main thread only (loading thread for the read transfer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/BlobTransfer.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/BackRefList.h"

struct ClipSetBindings;

class RuntimeAnimatorController : public NamedObject
{
public:
    static constexpr int kClassID = 93;

    RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode);
    // Tells the users ("OnDidModifyAnimatorController"), then drops both lists.
    ~RuntimeAnimatorController() override;

    int VirtualGetClassID() const override { return kClassID; }

    // Null when the asset holds none.
    virtual const kinetra::ControllerConstant* GetControllerConstant() const = 0;
    // The clip set bindings and the animation set in them; built on first demand by controllers that
    // derive them from others. Null when there is nothing to build from.
    virtual const ClipSetBindings* GetClipSetBindings() = 0;
    const kinetra::AnimationSet* GetAnimationSet();
    virtual std::vector<PPtr<AnimationClip>> GetAnimationClips() const = 0;
    // The list GetAnimationClips copies, when the controller keeps one as it is (no copy for a per-frame
    // reader); null when the list is worked out on each call (override controllers).
    virtual const std::vector<PPtr<AnimationClip>>* GetStoredAnimationClips() const { return nullptr; }
    // The text stored for the id, "" when there is none.
    virtual std::string StringFromID(uint32_t id) const = 0;
    // Re-links the dependency list with the user lists of the clips GetDependencyClips names (loading
    // them); references that give no clip are skipped.
    virtual void RefreshClipDependencies();
    virtual std::vector<PPtr<AnimationClip>> GetDependencyClips() const = 0;

    // Sends the message without data to every user, the last first (nothing when it is not numbered).
    void NotifyUsers(int messageID);
    // Animators and override controllers that use this controller link themselves here.
    BackRefList& GetUsers() { return m_Users; }
    const BackRefList& GetDependencies() const { return m_Dependencies; }

    static void RegisterClass();

private:
    BackRefList m_Users;
    BackRefList m_Dependencies; // mirrored in the user lists of the clips this controller plays
};

class AnimatorController : public RuntimeAnimatorController
{
public:
    static constexpr int kClassID = 91;
    // Blocks the chained allocator adds beyond the reserved one.
    static constexpr uint64_t kDefaultBlockSize = 4096;

    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    // Tells the users while the constant is still valid, then releases the blob and the animation set.
    ~AnimatorController() override;

    int VirtualGetClassID() const override { return kClassID; }
    // Links the clips and builds the animation set, once, when there is a constant.
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override {}
    VORNA_DECLARE_OBJECT_TRANSFERS

    const kinetra::ControllerConstant* GetControllerConstant() const override { return m_Controller; }
    const ClipSetBindings* GetClipSetBindings() override { return m_Bindings; }
    std::vector<PPtr<AnimationClip>> GetAnimationClips() const override { return m_AnimationClips; }
    const std::vector<PPtr<AnimationClip>>* GetStoredAnimationClips() const override { return &m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    std::vector<PPtr<AnimationClip>> GetDependencyClips() const override { return GetAnimationClips(); }

    uint32_t GetControllerSize() const { return m_ControllerSize; }
    const kinetra::TableOfStrings& GetTOS() const { return m_TOS; }
    const kinetra::memory::ChainedAllocator& GetBlobAllocator() const { return m_Allocator; }

    // For builders and tests: the constant to fill, created (default) in the controller's allocator when it
    // has none; the allocator it must be built from; the recorded size, the strings and the clip list.
    kinetra::ControllerConstant* GetOrCreateController();
    kinetra::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    void SetControllerSize(uint32_t size) { m_ControllerSize = size; }
    kinetra::TableOfStrings& GetTOS() { return m_TOS; }
    std::vector<PPtr<AnimationClip>>& GetClipList() { return m_AnimationClips; }

    static void RegisterClass();
    static void InitializeClass();

private:
    // With no constant yet: reserves one block of the recorded size (at most `limit` bytes), then
    // allocates a default constant.
    void PrepareConstant(uint64_t limit);
    // Drops the blob and the animation set: every block of the chained allocator goes.
    void DiscardConstant();

    std::vector<PPtr<AnimationClip>> m_AnimationClips;
    kinetra::memory::ChainedAllocator m_Allocator{kDefaultBlockSize};
    kinetra::ControllerConstant* m_Controller = nullptr; // in m_Allocator; null until loaded or built
    uint32_t m_ControllerSize = 0;
    ClipSetBindings* m_Bindings = nullptr; // in m_Allocator; holds the animation set; null until built
    kinetra::TableOfStrings m_TOS;
};

void RegisterClass_RuntimeAnimatorController();
void RegisterClass_AnimatorController();
