// NavMeshSettings (ClassID 196, a LevelGameManager at manager slot 21): which NavMesh asset the loaded
// level walks on. Loading a level builds that asset's runtime navmesh and hands it to the navigation
// manager, which starts the crowd; it also reaches the baked off-mesh links of the current navmesh for
// the OffMeshLink components. Its class initialisation creates the navigation manager.
#pragma once

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Navigation/NavMeshTypes.h"
#include "Runtime/Serialize/PPtr.h"

class NavMesh;
class dtNavMesh;

class NavMeshSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = 196;
    NavMeshSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~NavMeshSettings() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override {}
    void AwakeAfterLoad(int awakeMode) override;

    NavMesh* GetNavMeshAsset() const;
    void SetNavMeshAsset(NavMesh* navMesh);
    dtNavMesh* GetRuntimeNavMesh() const;

    // No runtime navmesh: false (or nothing) and no change.
    bool SetLinkUserValue(PolyRef reference, int userValue);
    void SetLinkCostOverride(PolyRef reference, float cost);
    void SetLinkActive(PolyRef reference, bool active);

    static void InitializeClass();
    static void CleanupClass();
    static void RegisterClass();

private:
    PPtr<NavMesh> m_NavMesh;
};

NavMeshSettings* GetNavMeshSettings();
void RegisterClass_NavMeshSettings();
// The navigation module's classes in their order: NavMeshLayers, NavMesh, NavMeshAgent, NavMeshSettings,
// OffMeshLink, NavMeshObstacle.
void RegisterNavigationClasses();
