// Avatar: its blob transfers, load checks, consistency repair, user notifications and registration.
//
// Rules kept: a read reserves at most what the bytes left can describe, reads the constant through the blob rules
// and then checks every index and count (`CheckAvatarConstant`); a damaged or unallocatable blob is not kept in part
// ("The avatar '<name>' could not be loaded: <reason>.", no constant, size 0, strings empty); a damaged table of
// strings logs and stays empty, a negative entry count refused. `m_HumanSkeletonIndexArray` may have any count on
// load (`CheckConsistency` rebuilds it) but its entries are checked; the handles' parent index is carried, never
// used as an index, so it is not checked.
#include "Runtime/Animator/Avatar.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"

using kinetra::AvatarConstant;
using kinetra::BlobTransfer;

namespace
{
void TellUsers(BackRefList& users)
{
    if (kDidModifyAvatar.messageID >= 0)
        users.SendNativeMessage(kDidModifyAvatar.messageID);
}
} // namespace

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_Users(this, label) {}

Avatar::~Avatar() { TellUsers(m_Users); }

void Avatar::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    TellUsers(m_Users);
}

void Avatar::CheckConsistency()
{
    if (m_Avatar != nullptr && !kinetra::RebuildHumanSkeletonIndexArray(*m_Avatar, m_Allocator))
        ErrorString(std::string("The avatar '") + GetName() + "' could not rebuild its human skeleton index.",
                    GetInstanceID());
}

void Avatar::PrepareConstant(uint64_t limit)
{
    if (m_Avatar != nullptr)
        return;
    m_Allocator.Reserve(std::min<uint64_t>(m_AvatarSize, limit));
    m_Avatar = kinetra::memory::New<AvatarConstant>(m_Allocator);
}

kinetra::AvatarConstant* Avatar::GetOrCreateAsset()
{
    PrepareConstant(UINT64_MAX);
    return m_Avatar;
}

void Avatar::DiscardConstant()
{
    m_Avatar = nullptr;
    m_Allocator.Release();
}

void Avatar::VirtualRedirectTransfer(BinaryWriteTransfer& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    PrepareConstant(UINT64_MAX);
    kinetra::WriteBlobRoot(transfer, m_Allocator, m_Avatar, "m_Avatar");
    kinetra::TransferTableOfStrings(transfer, m_TOS, "m_TOS");
}

void Avatar::VirtualRedirectTransfer(BinaryReadTransfer& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    // The recorded size comes from the file: the one reserved block is kept within what the bytes left can
    // describe (a blob in memory takes at most a few times its serialized size); any shortfall of a sound
    // file is met by further blocks.
    PrepareConstant(transfer.GetCursor().GetRemaining() * 8 + kDefaultBlockSize);
    const std::string error = kinetra::ReadBlobRoot(transfer, m_Allocator, m_Avatar, "m_Avatar",
                                                    [](const AvatarConstant& c) { return kinetra::CheckAvatarConstant(c); });
    if (!error.empty())
    {
        // A damaged or unallocatable blob is not kept in part: the avatar is left without a constant.
        ErrorString(std::string("The avatar '") + GetName() + "' could not be loaded: " + error + ".",
                    GetInstanceID());
        // The recorded size described the refused blob; kept, it would have a later write reserve it.
        DiscardConstant();
        m_AvatarSize = 0;
        m_TOS.clear();
        return;
    }
    if (!kinetra::TransferTableOfStrings(transfer, m_TOS, "m_TOS"))
        ErrorString(std::string("The avatar '") + GetName() + "' has a damaged table of strings.", GetInstanceID());
}

void Avatar::VirtualRedirectTransfer(PPtrRemapTransfer& transfer)
{
    // The blob holds no object references.
    NamedObject::Transfer(transfer);
}

void Avatar::VirtualRedirectTransfer(TypeTreeTransfer& transfer)
{
    transfer.BeginNode("Base", GetClassName(), this, 0);
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    // The tree is described from a default temporary: nothing is reserved or allocated for it.
    BlobTransfer<TypeTreeTransfer> blob(transfer, nullptr);
    AvatarConstant temporary;
    blob.Transfer(temporary, "m_Avatar");
    kinetra::TransferTableOfStrings(transfer, m_TOS, "m_TOS");
    transfer.EndNode();
}

void RegisterAvatarConstantFieldRenames()
{
    RegisterFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

VORNA_REGISTER_CLASS(Avatar, NamedObject, kConcrete)
