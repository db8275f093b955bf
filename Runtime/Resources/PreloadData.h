// PreloadData (ClassID 150): the assets a level's shared-assets file lists to read before the level.
#pragma once

#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"

class PreloadData : public NamedObject
{
public:
    static constexpr int kClassID = 150;

    PreloadData(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    bool GetClassFlag() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    std::vector<PPtr<Object>> m_Assets;
};

void RegisterClass_PreloadData();
