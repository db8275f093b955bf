// Avatar (ClassID 90): the asset that describes the bones an animator drives. It owns the avatar constant
// blob in its own chained allocator, the blob's recorded byte size and the table of strings that names the
// ids used inside the blob. Main thread only (loading thread for the read transfer).
#pragma once

#include <cstdint>

#include "Runtime/Kinetra/Allocator.h"
#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/BlobTransfer.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Utilities/BackRefList.h"

class Avatar : public NamedObject
{
public:
    static constexpr int kClassID = 90;
    // Blocks the chained allocator adds beyond the reserved one.
    static constexpr uint64_t kDefaultBlockSize = 4096;

    Avatar(MemoryLabel label, ObjectCreationMode mode);
    // Tells the users ("OnDidModifyAvatar") before the blob goes.
    ~Avatar() override;

    int VirtualGetClassID() const override { return kClassID; }
    // Tells the users ("OnDidModifyAvatar"), who drop their bindings.
    void AwakeAfterLoad(int awakeMode) override;
    // Rebuilds m_HumanSkeletonIndexArray when it does not fit the human skeleton.
    void CheckConsistency() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    // The avatar constant, or null.
    const kinetra::AvatarConstant* GetAsset() const { return m_Avatar; }
    bool IsHuman() const { return kinetra::IsHuman(m_Avatar); }
    const kinetra::TableOfStrings& GetTOS() const { return m_TOS; }
    uint32_t GetAvatarSize() const { return m_AvatarSize; }
    // Animators that bind this avatar add their node here.
    BackRefList& GetUsers() { return m_Users; }
    const kinetra::memory::ChainedAllocator& GetBlobAllocator() const { return m_Allocator; }

    // For builders and tests: the constant to fill, created (default) in the avatar's allocator when it has
    // none; the allocator it must be built from; the recorded size and the table of strings.
    kinetra::AvatarConstant* GetOrCreateAsset();
    kinetra::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }
    void SetAvatarSize(uint32_t size) { m_AvatarSize = size; }
    kinetra::TableOfStrings& GetTOS() { return m_TOS; }

    static void RegisterClass();

private:
    // With no constant yet: reserves one block of the recorded size (at most `limit` bytes), then
    // allocates a default constant.
    void PrepareConstant(uint64_t limit);
    // Drops the blob: every block of the chained allocator goes.
    void DiscardConstant();

    kinetra::memory::ChainedAllocator m_Allocator{kDefaultBlockSize};
    kinetra::AvatarConstant* m_Avatar = nullptr; // in m_Allocator; null until the first transfer or build
    kinetra::TableOfStrings m_TOS;
    uint32_t m_AvatarSize = 0;
    BackRefList m_Users;
};

void RegisterClass_Avatar();
// Older streams name m_AvatarSkeleton and m_AvatarSkeletonPose m_Skeleton and m_SkeletonPose; the
// animator's class start-up registers these renames for readers that go by field names.
void RegisterAvatarConstantFieldRenames();
