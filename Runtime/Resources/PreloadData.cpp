// PreloadData: registration and the transfer of the asset list.
#include "Runtime/Resources/PreloadData.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Serialize/SharedTransfers.h"

// Transfers the NamedObject fields first and the asset reference list after them, so the
// serialized order of the two must stay as it is.
template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TransferArrayAs(transfer, m_Assets, "m_Assets", "vector", 0, 8);
}

VORNA_REGISTER_CLASS(PreloadData, NamedObject, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PreloadData)
