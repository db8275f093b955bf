// PreloadData: registration and the transfer of the asset list.
#include "Runtime/Resources/PreloadData.h"

#include "Runtime/Settings/SettingsTransfer.h"

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TransferArrayAs(transfer, m_Assets, "m_Assets", "vector", 0, 8);
}

void PreloadData::RegisterClass()
{
    if (GetClassRecord(NamedObject::kClassID) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, NamedObject::kClassID, "PreloadData", sizeof(PreloadData), ProduceObject<PreloadData>,
                    false);
}

void RegisterClass_PreloadData()
{
    RegisterClassCallbacks(PreloadData::kClassID, PreloadData::RegisterClass, nullptr, nullptr, nullptr);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PreloadData)
