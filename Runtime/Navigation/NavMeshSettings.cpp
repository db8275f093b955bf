/*
 * Connects a level's navmesh asset with the navigation manager. AwakeAfterLoad resolves the asset,
 * has it build its runtime navmesh and passes the result on, and the destructor has the manager
 * unload. The link setters go through GetRuntimeNavMesh on every call, so they act on the asset
 * referenced at that moment and not on a stored pointer.
 */
#include "Runtime/Navigation/NavMeshSettings.h"

#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

NavMeshSettings::~NavMeshSettings()
{
    // The manager has its own lifetime, ended by CleanupClass, so it is checked for null here.
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->UnloadNavMesh();
}

template <class TransferFunction>
void NavMeshSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.Transfer(m_NavMesh, "m_NavMesh");
}

NavMesh* NavMeshSettings::GetNavMeshAsset() const
{
    // Instance ID 0 is the empty reference and is not looked up. The class check turns a reference
    // to another kind of object into null, so the cast is reached only for a NavMesh.
    Object* object = m_NavMesh.GetInstanceID() != 0 ? PPtrBase::Dereference(m_NavMesh.GetInstanceID()) : nullptr;
    return object && object->IsDerivedFrom(NavMesh::kClassID) ? static_cast<NavMesh*>(object) : nullptr;
}

// Only the reference changes here; the manager is given the new navmesh when AwakeAfterLoad runs.
void NavMeshSettings::SetNavMeshAsset(NavMesh* navMesh) { m_NavMesh = PPtr<NavMesh>(navMesh); }

dtNavMesh* NavMeshSettings::GetRuntimeNavMesh() const
{
    NavMesh* asset = GetNavMeshAsset();
    return asset ? asset->GetNavMesh() : nullptr;
}

void NavMeshSettings::AwakeAfterLoad(int awakeMode)
{
    LevelGameManager::AwakeAfterLoad(awakeMode);
    NavMeshManager* manager = GetNavMeshManager();
    if (NavMesh* asset = GetNavMeshAsset())
    {
        // Has to precede the getters below, which hand over what the build produced. It runs
        // without a manager too.
        asset->BuildRuntime();
        if (manager)
            manager->LoadNavMesh(asset->GetNavMesh(), asset->GetHeightMeshQuery());
        return;
    }
    if (manager)
    {
        manager->UnloadNavMesh();
        manager->LoadNavMesh(nullptr, nullptr);
    }
}

bool NavMeshSettings::SetLinkUserValue(PolyRef reference, int userValue)
{
    dtNavMesh* navMesh = GetRuntimeNavMesh();
    // The status must equal kNavSuccess exactly: success with a detail bit set, such as
    // 0x40000040, returns false.
    return navMesh && navMesh->setOffMeshUserValue(reference, uint32_t(userValue)) == kNavSuccess;
}

void NavMeshSettings::SetLinkCostOverride(PolyRef reference, float cost)
{
    if (dtNavMesh* navMesh = GetRuntimeNavMesh())
        navMesh->setOffMeshCostOverride(reference, cost);
}

void NavMeshSettings::SetLinkActive(PolyRef reference, bool active)
{
    if (dtNavMesh* navMesh = GetRuntimeNavMesh())
        navMesh->setOffMeshActive(reference, active);
}

void NavMeshSettings::InitializeClass() { CreateNavMeshManager(); }

void NavMeshSettings::CleanupClass() { DestroyNavMeshManager(); }

void RegisterNavigationClasses()
{
    RegisterClass_NavMeshLayers();
    RegisterClass_NavMesh();
    RegisterClass_NavMeshAgent();
    RegisterClass_NavMeshSettings();
    RegisterClass_OffMeshLink();
    RegisterClass_NavMeshObstacle();
}

VORNA_MANAGER_CHECKED_GETTER(NavMeshSettings, kNavMeshSettings)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NavMeshSettings)
VORNA_REGISTER_CLASS(NavMeshSettings, LevelGameManager, kConcrete, .init = &NavMeshSettings::InitializeClass,
                     .cleanup = &NavMeshSettings::CleanupClass)
