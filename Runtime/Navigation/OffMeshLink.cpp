/*
 * Keeps an off-mesh link in the runtime navmesh in one of two ways. A link with a baked polygon
 * reference and no automatic update writes its instance ID, cost and active state to that polygon
 * when it awakes. Any other link is listed with the navigation manager and marked dirty, and
 * UpdatePositions later has Register replace its runtime polygon. m_RuntimeReference is 0 while no
 * such polygon is held, and a negative m_ManagerPosition means the link is not listed.
 */
#include "Runtime/Navigation/OffMeshLink.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
dtNavMesh* RuntimeNavMesh()
{
    // The level's asset comes first; the manager's navmesh serves when the settings or their
    // runtime navmesh are absent.
    NavMeshSettings* settings = GetNavMeshSettings();
    if (dtNavMesh* navMesh = settings ? settings->GetRuntimeNavMesh() : nullptr)
        return navMesh;
    NavMeshManager* manager = GetNavMeshManager();
    return manager ? manager->GetNavMesh() : nullptr;
}

void SetLinkActive(PolyRef reference, bool active)
{
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetLinkActive(reference, active);
}
} // namespace

OffMeshLink::~OffMeshLink() { ClearRuntimeLink(true); }

template <class TransferFunction>
void OffMeshLink::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_NavMeshLayer, "m_NavMeshLayer");
    transfer.Transfer(m_Start, "m_Start");
    transfer.Transfer(m_End, "m_End");
    transfer.Transfer(m_DtPolyRef, "m_DtPolyRef", 1);
    transfer.Transfer(m_CostOverride, "m_CostOverride");
    transfer.Align();
    transfer.Transfer(m_BiDirectional, "m_BiDirectional");
    transfer.Transfer(m_Activated, "m_Activated");
    transfer.Transfer(m_AutoUpdatePositions, "m_AutoUpdatePositions");
}

void OffMeshLink::SetEnds(Transform* start, Transform* end)
{
    // Sets no dirty mark: an existing runtime link follows the new ends through the position check
    // of automatic updates or at the next Register.
    m_Start = PPtr<Transform>(start);
    m_End = PPtr<Transform>(end);
}

Transform* OffMeshLink::Resolve(const PPtr<Transform>& reference) const
{
    Object* object = reference.GetInstanceID() != 0 ? PPtrBase::Dereference(reference.GetInstanceID()) : nullptr;
    return object && object->IsDerivedFrom(Transform::kClassID) ? static_cast<Transform*>(object) : nullptr;
}

void OffMeshLink::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    if (m_DtPolyRef == 0 || m_AutoUpdatePositions)
    {
        // Nothing is created here; the mark makes the next UpdatePositions call Register.
        m_Dirty = true;
        if (m_ManagerPosition < 0)
            if (NavMeshManager* manager = GetNavMeshManager())
                manager->AddOffMeshLink(this, m_ManagerPosition);
        return;
    }
    ClearRuntimeLink(true);
    NavMeshSettings* settings = GetNavMeshSettings();
    // On false the navmesh did not take the reference, so cost and active state are not written
    // either.
    if (!settings || !settings->SetLinkUserValue(m_DtPolyRef, GetInstanceID()))
        return;
    settings->SetLinkCostOverride(m_DtPolyRef, m_CostOverride);
    settings->SetLinkActive(m_DtPolyRef, m_Activated);
}

void OffMeshLink::AddToManager()
{
    if (m_DtPolyRef == 0)
        Register();
    else
        SetLinkActive(m_DtPolyRef, m_Activated);
}

void OffMeshLink::RemoveFromManager()
{
    if (m_DtPolyRef != 0)
        SetLinkActive(m_DtPolyRef, m_Activated);
    ClearRuntimeLink(true);
}

void OffMeshLink::ClearRuntimeLink(bool removeFromManager)
{
    if (removeFromManager && m_ManagerPosition >= 0)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->RemoveOffMeshLink(m_ManagerPosition);
    if (m_RuntimeReference != 0)
    {
        if (dtNavMesh* navMesh = RuntimeNavMesh())
            navMesh->removeRuntimeOffMeshLink(m_RuntimeReference);
        // Cleared even without a navmesh, so that the old reference is not used later and
        // CreateRuntimeLink is free to add a new link.
        m_RuntimeReference = 0;
    }
}

void OffMeshLink::Register()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Leaving before m_Dirty is cleared keeps the request open, so UpdatePositions tries again
    // until the object is active.
    if (!gameObject || !gameObject->IsActive())
        return;
    // The baked polygon is switched off so that it does not serve beside the runtime one. The old
    // runtime link has to go before the new one is made, because CreateRuntimeLink returns early
    // while one exists; passing false keeps the manager entry.
    SetLinkActive(m_DtPolyRef, false);
    ClearRuntimeLink(false);
    CreateRuntimeLink();
    m_Dirty = false;
}

void OffMeshLink::CreateRuntimeLink()
{
    if (m_ManagerPosition < 0)
        if (NavMeshManager* manager = GetNavMeshManager())
            manager->AddOffMeshLink(this, m_ManagerPosition);
    // The listing above comes first, so a link that is not activated or lacks an end is still
    // listed.
    if (m_RuntimeReference != 0 || !m_Activated)
        return;
    Transform* end = Resolve(m_End);
    Transform* start = Resolve(m_Start);
    if (!end || !start || m_NavMeshLayer == 1)
        return;
    dtNavMesh* navMesh = RuntimeNavMesh();
    if (!navMesh)
        return;
    const Vector3f a = start->GetPosition(), b = end->GetPosition();
    m_RuntimeReference =
        navMesh->addRuntimeOffMeshLink(&a.x, &b.x, uint32_t(GetInstanceID()), m_BiDirectional, uint8_t(m_NavMeshLayer));
    if (m_RuntimeReference != 0)
        navMesh->setOffMeshCostOverride(m_RuntimeReference, m_CostOverride);
}

void OffMeshLink::UpdatePositions()
{
    if (m_Dirty)
    {
        Register();
        return;
    }
    if (!m_AutoUpdatePositions)
        return;
    m_Dirty = EndPointsMoved();
    if (m_Dirty)
        Register();
}

bool OffMeshLink::EndPointsMoved() const
{
    Transform* start = Resolve(m_Start);
    Transform* end = Resolve(m_End);
    if (!start || !end)
        return false;
    // Both ends exist but no runtime polygon does, so reporting movement makes UpdatePositions try
    // again.
    if (m_RuntimeReference == 0)
        return true;
    dtNavMesh* navMesh = RuntimeNavMesh();
    if (!navMesh)
        return false;
    const dtRuntimeOffMeshLink* record = navMesh->runtimeLinkOf(m_RuntimeReference);
    if (!record)
        return true;
    const float r2 = record->radius * record->radius;
    const Vector3f a = start->GetPosition(), b = end->GetPosition();
    const Vector3f storedStart(record->pos[0], record->pos[1], record->pos[2]);
    const Vector3f storedEnd(record->pos[3], record->pos[4], record->pos[5]);
    // Each end may drift by less than the link's radius: with 0.5, a move of 0.4 gives 0.16 < 0.25
    // and is ignored, while a move of 0.5 triggers a rebuild. Comparing with the record and not
    // with the last update lets slow drift add up.
    return !(SqrMagnitude(a - storedStart) < r2 && SqrMagnitude(b - storedEnd) < r2);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(OffMeshLink)
VORNA_REGISTER_CLASS(OffMeshLink, Behaviour, kConcrete)
