// The controller assets: the user and dependency lists, the constant's transfers and load checks, the
// animation set built after a load, and the class registrations.
//
// Rules kept: a damaged constant logs "The animator controller '<name>' could not be loaded: <reason>." and keeps no
// constant, strings or clips; a damaged table of strings logs and stays empty; the reserved block stays within what
// the bytes left can describe. The constants' field renames and the muscle clip curve names are set up by the
// animator class's start-up.
#include "Runtime/Animator/AnimatorController.h"

#include <algorithm>

#include "Runtime/Animator/ClipSetBindings.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Kinetra/MuscleClipCurveNames.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/TypeTree.h"

using kinetra::BlobTransfer;
using kinetra::ControllerConstant;

// ---- RuntimeAnimatorController ----

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Users(this, label), m_Dependencies(this, label)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController()
{
    NotifyUsers(kDidModifyAnimatorController.messageID);
    m_Dependencies.Clear();
    m_Users.Clear();
}

void RuntimeAnimatorController::NotifyUsers(int messageID)
{
    if (messageID >= 0)
        m_Users.SendNativeMessage(messageID);
}

const kinetra::AnimationSet* RuntimeAnimatorController::GetAnimationSet()
{
    const ClipSetBindings* bindings = GetClipSetBindings();
    return bindings == nullptr ? nullptr : bindings->animationSet;
}

void RuntimeAnimatorController::RefreshClipDependencies()
{
    const std::vector<PPtr<AnimationClip>> clips = GetDependencyClips();
    m_Dependencies.Clear();
    m_Dependencies.Reserve(uint32_t(clips.size()));
    for (const PPtr<AnimationClip>& reference : clips)
        if (AnimationClip* clip = reference.Get())
            clip->LinkUserList(m_Dependencies);
}

// ---- AnimatorController ----

namespace
{
void DidModifyMotion(void* receiver, int, MessageData&)
{
    static_cast<RuntimeAnimatorController*>(static_cast<Object*>(receiver))
        ->NotifyUsers(kDidModifyAnimatorController.messageID);
}
} // namespace

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode)
{
}

AnimatorController::~AnimatorController()
{
    // The users drop what they derived from the constant while it is still there.
    NotifyUsers(kDidModifyAnimatorController.messageID);
    m_TOS.clear();
    DiscardConstant();
}


std::string AnimatorController::StringFromID(uint32_t id) const
{
    const auto found = m_TOS.find(id);
    return found == m_TOS.end() ? std::string() : found->second;
}

void AnimatorController::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    if (m_Bindings != nullptr || m_Controller == nullptr)
        return;
    RefreshClipDependencies();
    m_Bindings = CreateClipSetBindings(m_Controller, GetAnimationClips(), m_Allocator);
}

void AnimatorController::PrepareConstant(uint64_t limit)
{
    if (m_Controller != nullptr)
        return;
    m_Allocator.Reserve(std::min<uint64_t>(m_ControllerSize, limit));
    m_Controller = kinetra::memory::New<ControllerConstant>(m_Allocator);
}

ControllerConstant* AnimatorController::GetOrCreateController()
{
    PrepareConstant(UINT64_MAX);
    return m_Controller;
}

void AnimatorController::DiscardConstant()
{
    // The bindings' arrays live in the allocator too; the chained allocator frees only all at once.
    m_Bindings = nullptr;
    m_Controller = nullptr;
    m_Allocator.Release();
}

void AnimatorController::VirtualRedirectTransfer(BinaryWriteTransfer& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    PrepareConstant(UINT64_MAX);
    kinetra::WriteBlobRoot(transfer, m_Allocator, m_Controller, "m_Controller");
    kinetra::TransferTableOfStrings(transfer, m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

void AnimatorController::VirtualRedirectTransfer(BinaryReadTransfer& transfer)
{
    // A set built from what was here before no longer fits: the next awake builds one for what is read.
    m_Bindings = nullptr;
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    // The recorded size comes from the file: the one reserved block is kept within what the bytes left can
    // describe; any shortfall of a sound file is met by further blocks.
    PrepareConstant(transfer.GetCursor().GetRemaining() * 8 + kDefaultBlockSize);
    const std::string error =
        kinetra::ReadBlobRoot(transfer, m_Allocator, m_Controller, "m_Controller",
                              [](const ControllerConstant& c) { return kinetra::CheckControllerConstant(c); });
    if (!error.empty())
    {
        // A damaged or unallocatable blob is not kept in part, and what follows it cannot be found: the
        // controller is left without a constant, strings or clips.
        ErrorString(std::string("The animator controller '") + GetName() + "' could not be loaded: " + error + ".",
                    GetInstanceID());
        DiscardConstant();
        m_ControllerSize = 0;
        m_TOS.clear();
        m_AnimationClips.clear();
        return;
    }
    if (!kinetra::TransferTableOfStrings(transfer, m_TOS, "m_TOS"))
    {
        ErrorString(std::string("The animator controller '") + GetName() + "' has a damaged table of strings.",
                    GetInstanceID());
        m_AnimationClips.clear();
        return;
    }
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
}

void AnimatorController::VirtualRedirectTransfer(PPtrRemapTransfer& transfer)
{
    // The blob holds no object references.
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
}

void AnimatorController::VirtualRedirectTransfer(TypeTreeTransfer& transfer)
{
    transfer.BeginNode("Base", GetClassName(), this, 0);
    transfer.SetVersion(2);
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    // The tree is described from a default temporary: nothing is reserved or allocated for it.
    BlobTransfer<TypeTreeTransfer> blob(transfer, nullptr);
    ControllerConstant temporary;
    blob.Transfer(temporary, "m_Controller");
    kinetra::TransferTableOfStrings(transfer, m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
    transfer.EndNode();
}

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kDidModifyMotion, &DidModifyMotion, 0);
}

VORNA_REGISTER_CLASS(RuntimeAnimatorController, NamedObject, kAbstract)
VORNA_REGISTER_CLASS(AnimatorController, RuntimeAnimatorController, kConcrete,
                     .init = &AnimatorController::InitializeClass)
