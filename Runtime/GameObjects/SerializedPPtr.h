// Transfer of a tagged object reference as a persistent reference (m_FileID, m_PathID), shared by the
// GameObject's component list and the component's owner link.
#pragma once

#include <cstdint>

#include "Runtime/GameObjects/TaggedObjectPtr.h"
#include "Runtime/Serialize/PPtr.h"

// Transfer option of object cloning: the ownership references are left out.
constexpr uint32_t kTransferSkipOwnerReference = 0x4000;
// Meta flags of the ownership references (also pushed around them by the remapping transfer).
constexpr int32_t kOwnerReferenceMetaFlags = 65601;

// Reading stores the read id tagged; remapping stores a changed id back tagged.
template <class T, class TransferFunction>
void TransferTaggedPPtr(TransferFunction& transfer, TaggedObjectPtr& reference, const char* name, int metaFlags)
{
    const int32_t before = reference.GetInstanceID();
    PPtr<T> stored(before);
    transfer.Transfer(stored, name, metaFlags);
    if (transfer.IsReading() || (transfer.IsRemapping() && stored.GetInstanceID() != before))
        reference = TaggedObjectPtr::FromInstanceID(stored.GetInstanceID());
}
