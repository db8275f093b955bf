// SubstanceArchive: the package bytes, the shared linked data per prototype name, the class callbacks that
// own the procedural system.
#include "Runtime/Substance/SubstanceArchive.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Substance/SubstanceSystem.h"

// Keeps one heap block of linked data per prototype name: SaveLinkedData copies the bytes in,
// GetLinkedData hands out the bare pointer, and the destructor frees the block. Transfer covers
// the base object and the package bytes but not the linked blocks. The class callbacks at the end
// create and destroy the system that the destructor looks up.
SubstanceArchive::SubstanceArchive(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

SubstanceArchive::~SubstanceArchive()
{
    if (SubstanceSystem* system = GetSubstanceSystemInstance())
    {
        // Object creation is unlocked just for RemoveArchive, so the two calls must stay paired
        // around it.
        UnlockObjectCreation();
        system->RemoveArchive(this);
        LockObjectCreation();
    }
    // The map holds raw pointers, so clearing it alone would leak every block.
    for (auto& block : m_LinkedData)
        SubstanceFree(block.second);
    m_LinkedData.clear();
    m_PushedNames.clear();
}

uint8_t* SubstanceArchive::GetLinkedData(const std::string& prototypeName) const
{
    auto found = m_LinkedData.find(prototypeName);
    return found != m_LinkedData.end() ? found->second : nullptr;
}

bool SubstanceArchive::SaveLinkedData(const std::string& prototypeName, const uint8_t* bytes, size_t size)
{
    // The first save wins: a repeated name leaves the stored block alone, so pointers already
    // handed out stay valid.
    if (m_LinkedData.count(prototypeName) != 0)
    {
        WarningString("Trying to save linked substance data to a package that already has it");
        return false;
    }
    auto* block = static_cast<uint8_t*>(SubstanceAllocate(size, 32));
    if (block == nullptr)
    {
        WarningString("Could not allocate memory for a Substance package linked data");
        return false;
    }
    std::memcpy(block, bytes, size);
    m_LinkedData[prototypeName] = block;
    return true;
}

template <class TransferFunction>
void SubstanceArchive::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_PackageData, "m_PackageData", kAlignBytesFlag);
    transfer.Align();
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(SubstanceArchive)

namespace
{
void SubstanceArchivePostInit() { CreateSubstanceSystem(); }
void SubstanceArchiveCleanup() { DestroySubstanceSystem(); }
} // namespace

VORNA_REGISTER_CLASS(SubstanceArchive, NamedObject, kConcrete, .postInit = SubstanceArchivePostInit,
                     .cleanup = SubstanceArchiveCleanup)
