// The network view component: life cycle, list membership, view IDs, scope and initial-state sets.
#include "Runtime/Multiplayer/NetworkView.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Multiplayer/NetworkManager.h"
#include "Runtime/Transform/Transform.h"

// Passes true where RemoveFromManager passes false. A manager that goes away first calls
// ForgetManager, so the pointer is null here and no dead manager is called.
NetworkView::~NetworkView()
{
    if (m_Manager != nullptr)
        m_Manager->RemoveView(*this, true);
}

// The manager is looked up only while none is cached. A failed lookup is therefore tried again by
// the next caller, and so is one after ForgetManager.
NetworkManager* NetworkView::BindManager()
{
    if (m_Manager == nullptr)
        m_Manager = GetNetworkManager();
    return m_Manager;
}

void NetworkView::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    NetworkManager* manager = BindManager();
    if (manager == nullptr)
        return;
    // Done whether or not the view is enabled; the synced and unsynced lists are filled separately
    // by AddToManager.
    manager->AddToAllViews(*this);
    if ((awakeMode & 1) != 0 && m_ViewID.IsSceneID())
        m_ViewID.SetLevelPrefix(static_cast<uint32_t>(manager->GetLevelPrefix()));
}

void NetworkView::Reset()
{
    Behaviour::Reset();
    // An observed component that still resolves is kept; otherwise the object's own transform is
    // taken, if there is one.
    if (m_Observed.Get() == nullptr)
        if (GameObject* gameObject = GetGameObjectPtr())
            if (Transform* transform = gameObject->GetTransformPtr())
                m_Observed = PPtr<Component>(transform);
}

// Also called by SetStateSynchronization for a view that is already added, to bring it into the
// list for its new mode.
void NetworkView::AddToManager()
{
    NetworkManager* manager = BindManager();
    if (manager == nullptr)
        return;
    if (m_StateSynchronization != kSyncOff)
        manager->AddSyncedView(*this);
    else
        manager->AddUnsyncedView(*this);
}

void NetworkView::RemoveFromManager()
{
    // Uses the cached pointer and not BindManager: a view that was never bound has nothing to
    // remove.
    if (m_Manager != nullptr)
        m_Manager->RemoveView(*this, false);
}

void NetworkView::SetStateSynchronization(int mode)
{
    // Stored first, because AddToManager chooses the list from this field.
    m_StateSynchronization = mode;
    if (IsAddedToManager())
        AddToManager();
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = BindManager();
    if (manager == nullptr)
    {
        // With no manager only the ID is stored; owner and scope stay as they were.
        m_ViewID = viewID;
        return;
    }
    manager->NetLogFull("Assigning a view ID: old view ID '%s', new view ID '%s'\n", m_ViewID.ToString().c_str(),
                        viewID.ToString().c_str());
    // The owner is this peer for its own IDs. Otherwise the server looks up the player's address,
    // and a client, which does not resolve it, zeroes the binary address.
    if (manager->IsViewIDMine(viewID))
        m_Owner = manager->GetOwnAddress();
    else if (manager->IsServer())
        m_Owner = manager->GetPlayerAddress(manager->GetViewIDOwner(viewID));
    else
        m_Owner.binaryAddress = 0;
    // Only added entries become true; existing flags survive. Flags {false, true} with a count of
    // 4 become {false, true, true, true}.
    m_Scope.resize(manager->GetScopeIndexCount(), true);
    m_ViewID = viewID;
}

void NetworkView::SetScope(int scopeIndex, bool inScope)
{
    // Must precede the casts to size_t, which would turn a negative index into a huge one.
    if (scopeIndex < 0)
        return;
    const char* state = inScope ? "in" : "out of";
    if (static_cast<size_t>(scopeIndex) < m_Scope.size())
    {
        m_Scope[static_cast<size_t>(scopeIndex)] = inScope;
        if (m_Manager != nullptr)
            m_Manager->NetLog("Scope index %d is now %s scope for %s", scopeIndex, state, m_ViewID.ToString().c_str());
        return;
    }
    // Indices skipped over are stored as out of scope: with 2 entries and scopeIndex 5, entries 2
    // to 4 become false.
    m_Scope.resize(static_cast<size_t>(scopeIndex) + 1, false);
    m_Scope[static_cast<size_t>(scopeIndex)] = inScope;
    if (m_Manager != nullptr)
        m_Manager->NetLog("New scope index %d is now %s scope for %s", scopeIndex, state, m_ViewID.ToString().c_str());
}

bool NetworkView::CheckScope(int scopeIndex)
{
    if (scopeIndex < 0)
        return false;
    if (static_cast<size_t>(scopeIndex) < m_Scope.size())
        return m_Scope[static_cast<size_t>(scopeIndex)];
    // The query records its answer, so asking about an index past the end grows m_Scope.
    SetScope(scopeIndex, true);
    return true;
}

void NetworkView::SetInitialStateSent(int scopeIndex, bool sent)
{
    if (scopeIndex < 0)
        return;
    if (static_cast<size_t>(scopeIndex) < m_InitialStateSent.size())
    {
        m_InitialStateSent[static_cast<size_t>(scopeIndex)] = sent;
        if (m_Manager != nullptr)
            m_Manager->NetLog("Initial state being sent to index %d", scopeIndex);
        return;
    }
    // Nothing needs storing, since GetInitialStateSent already answers false past the end.
    if (!sent)
        return;
    m_InitialStateSent.resize(static_cast<size_t>(scopeIndex) + 1, false);
    m_InitialStateSent[static_cast<size_t>(scopeIndex)] = true;
}

bool NetworkView::GetInitialStateSent(int scopeIndex) const
{
    return scopeIndex >= 0 && static_cast<size_t>(scopeIndex) < m_InitialStateSent.size()
           && m_InitialStateSent[static_cast<size_t>(scopeIndex)];
}

// Forgets the owner's binary address too, but leaves m_Scope and the view ID alone.
void NetworkView::ClearInitialState()
{
    m_InitialStateSent.clear();
    m_Owner.binaryAddress = 0;
}

VORNA_REGISTER_CLASS(NetworkView, Behaviour, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NetworkView)
