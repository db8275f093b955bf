// NavMeshLayers: defaults, costs and the transfer of the 32 layer records.
#include "Runtime/Navigation/NavMeshLayers.h"

#include <cstdio>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"

namespace
{
constexpr int kNotEditableFlag = 0x10;
}

template <class TransferFunction>
void NavMeshLayerData::Transfer(TransferFunction& transfer)
{
    // Each edit bit that is clear adds the flag to its own field: an editType of 2 marks the name
    // and leaves the cost unmarked.
    transfer.Transfer(name, "name", (editType & 1) ? 0 : kNotEditableFlag);
    transfer.Align();
    transfer.Transfer(cost, "cost", (editType & 2) ? 0 : kNotEditableFlag);
    transfer.Transfer(editType, "editType", 17);
}

// The built-in layers have fixed names. Cost is editable for layers 0 and 2, nothing for layer 1,
// and both name and cost from layer 3 on.
void NavMeshLayers::Reset()
{
    GlobalGameManager::Reset();
    m_Layers[0].name = "Default";
    m_Layers[0].cost = 1.0f;
    m_Layers[0].editType = 2;
    m_Layers[1].name = "Not Walkable";
    m_Layers[1].cost = 1.0f;
    m_Layers[1].editType = 0;
    m_Layers[2].name = "Jump";
    m_Layers[2].cost = 2.0f;
    m_Layers[2].editType = 2;
    for (int i = 3; i < kLayerCount; ++i)
    {
        m_Layers[i].cost = 1.0f;
        m_Layers[i].editType = 3;
    }
}

template <class TransferFunction>
void NavMeshLayers::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    char nodeName[32];
    for (int i = 0; i < kLayerCount; ++i)
    {
        // The node name identifies the record in the stored data, so the numbering must stay as it
        // is. User layers count from 0 again: index 3 is "User Layer 0" and index 31 is "User
        // Layer 28".
        if (i < 3)
            std::snprintf(nodeName, sizeof(nodeName), "Built-in Layer %d", i);
        else
            std::snprintf(nodeName, sizeof(nodeName), "User Layer %d", i - 3);
        transfer.Transfer(m_Layers[i], nodeName);
    }
}

float NavMeshLayers::GetLayerCost(unsigned index) const
{
    // The index is unsigned, so a negative number passed in becomes a huge one and is caught by
    // this one test.
    if (index >= unsigned(kLayerCount))
    {
        LogMessage("Index out of bounds", 0, "", 0, LogModeError, 0);
        return 0.0f;
    }
    return m_Layers[index].cost;
}

VORNA_REGISTER_CLASS(NavMeshLayers, GlobalGameManager, kConcrete)
VORNA_MANAGER_CHECKED_GETTER(NavMeshLayers, kNavMeshLayers)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NavMeshLayers)
