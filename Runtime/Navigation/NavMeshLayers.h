// NavMeshLayers (ClassID 126, manager slot 15): the names and traversal costs of the 32 navigation
// layers (the area types of polygons and off-mesh links). Main thread.
#pragma once

#include <string>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/TransferFunctions.h"

struct NavMeshLayerData
{
    std::string name;
    float cost = 1.0f;
    int32_t editType = 0; // bit 0: the name may be edited; bit 1: the cost may be edited

    static std::string GetTypeString() { return "NavMeshLayerData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class NavMeshLayers : public GlobalGameManager
{
public:
    static constexpr int kClassID = 126;
    static constexpr int kLayerCount = 32;

    NavMeshLayers(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    void Reset() override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // "Index out of bounds" (an error) and 0 for an index of 32 or more.
    float GetLayerCost(unsigned index) const;
    NavMeshLayerData& GetLayer(int index) { return m_Layers[index]; }

    static void RegisterClass();

private:
    NavMeshLayerData m_Layers[kLayerCount];
};

void RegisterClass_NavMeshLayers();
// The manager of slot 15, or null when it is not loaded.
NavMeshLayers* GetNavMeshLayers();
