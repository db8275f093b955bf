/*
 * Keeps one global manager whose crowd lives only as long as a navmesh is loaded. LoadNavMesh
 * builds the crowd or points it at the navmesh again, then attaches the registered components; its
 * failure paths all end in UnloadNavMesh, which detaches them before the crowd goes. Each frame
 * the loop hook runs carving first, then link upkeep, then puts agents that were crossing a link
 * back onto it, and only then steps the crowd and writes transforms. The component lists are
 * unordered, and each component holds its own index.
 */
#include "Runtime/Navigation/NavMeshManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Navigation/CarvingState.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManagerHooks.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
NavMeshManager* g_Manager = nullptr;

void NotifyRemoved(const dtNavMesh* navMesh)
{
    if (g_Manager)
        g_Manager->NotifyNavMeshRemoved(navMesh);
}

// Has static lifetime because the hook holder keeps the pointer and does not copy the table.
const NavMeshManagerHooks kHooks = {&NotifyRemoved};

// The agent avoidance sets 1 to 4: sectors, rings and refinement passes.
constexpr uint8_t kAvoidanceSets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};

// Fills the gap with the last element, so removal takes constant time but changes the order.
// Removing position 0 from A, B, C leaves C, B, and C is told 0. When the last element itself
// goes, the size check skips the notice. An index out of range is only reset to -1.
template <class T>
void RemoveAt(std::vector<T*>& list, int& position)
{
    if (position < 0 || size_t(position) >= list.size())
    {
        position = -1;
        return;
    }
    list[size_t(position)] = list.back();
    list.pop_back();
    if (size_t(position) < list.size())
        list[size_t(position)]->SetManagerPosition(position);
    position = -1;
}

// Describes a link in terms that outlast a change of polygon references: tile and baked index for
// a baked link, the user value for a runtime one (bakedIndex -1).
struct LinkRecord
{
    int agent;
    int tile;
    int bakedIndex;
    int userValue;
};
} // namespace

NavMeshManager* GetNavMeshManager() { return g_Manager; }

void CreateNavMeshManager()
{
    if (g_Manager)
        return;
    g_Manager = new NavMeshManager();
    SetNavMeshManagerHooks(&kHooks);
}

void DestroyNavMeshManager()
{
    // The hooks go first, so no removal notice can reach a manager that is being deleted.
    SetNavMeshManagerHooks(nullptr);
    delete g_Manager;
    g_Manager = nullptr;
}

void NavMeshManagerLoopHook()
{
    if (g_Manager)
        g_Manager->Update();
}

NavMeshManager::NavMeshManager() = default;

NavMeshManager::~NavMeshManager()
{
    if (m_Crowd)
    {
        m_Crowd->release();
        navDelete(m_Crowd);
    }
    delete m_Carving;
}

void NavMeshManager::AddAgent(NavMeshAgent* agent, int& position)
{
    position = int(m_Agents.size());
    m_Agents.push_back(agent);
}

void NavMeshManager::RemoveAgent(int& position) { RemoveAt(m_Agents, position); }

void NavMeshManager::AddObstacle(NavMeshObstacle* obstacle, int& position)
{
    position = int(m_Obstacles.size());
    m_Obstacles.push_back(obstacle);
}

void NavMeshManager::RemoveObstacle(int& position) { RemoveAt(m_Obstacles, position); }

void NavMeshManager::AddOffMeshLink(OffMeshLink* link, int& position)
{
    position = int(m_Links.size());
    m_Links.push_back(link);
}

void NavMeshManager::RemoveOffMeshLink(int& position) { RemoveAt(m_Links, position); }

void NavMeshManager::LoadNavMesh(dtNavMesh* navMesh, const dtHeightQuery* heightQuery)
{
    // Made on the first call, even if the navmesh is then refused, and kept across unloads until
    // the destructor.
    if (!m_Carving)
        m_Carving = new CarvingState();
    // The header of slot 0 supplies the walkable radius below, so a navmesh without it is treated
    // as none at all.
    if (!navMesh || navMesh->liveTileCount() == 0 || !navMesh->slotAt(0)->header)
    {
        UnloadNavMesh();
        return;
    }
    // A crowd on another navmesh goes first: its agents' corridors and queued searches point into that
    // navmesh, which the level change is about to free.
    if (m_Crowd && m_NavMesh != navMesh)
        UnloadNavMesh();
    if (!m_Crowd)
    {
        m_Crowd = navNew<NavCrowd>();
        if (!m_Crowd || !m_Crowd->init(4, 100))
        {
            UnloadNavMesh();
            return;
        }
    }
    // The second argument is ten times the walkable radius: 0.5 gives 5.0.
    if (!m_Crowd->setNavMesh(navMesh, navMesh->slotAt(0)->header->walkableRadius * 10.0f))
    {
        UnloadNavMesh();
        return;
    }
    m_NavMesh = navMesh;
    m_Crowd->setHeightQuery(heightQuery);
    // Set 0 stays as the crowd made it; sets 1 to 4 copy it and differ only in sectors, rings and
    // passes.
    const AvoidanceParams base = *m_Crowd->avoidanceParams(0);
    for (int i = 0; i < 4; ++i)
    {
        AvoidanceParams params = base;
        params.sectors = kAvoidanceSets[i][0];
        params.rings = kAvoidanceSets[i][1];
        params.passes = kAvoidanceSets[i][2];
        m_Crowd->setAvoidanceParams(i + 1, params);
    }
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        // An agent still in the crowd here means the same navmesh was loaded again, since a
        // different one has forced an unload above.
        if (m_Agents[i]->IsInCrowd())
            m_Agents[i]->ReattachToCrowd();
        else
            m_Agents[i]->AddToCrowd();
    }
    for (NavMeshObstacle* obstacle : m_Obstacles)
    {
        if (!obstacle->IsInCrowd())
            obstacle->AddToCrowd();
        obstacle->SetCarveRequired();
    }
    for (OffMeshLink* link : m_Links)
        link->MarkDirty();
}

// Components are detached while the crowd still exists, because obstacles give back their slots
// through it. LoadNavMesh also calls this without a crowd.
void NavMeshManager::UnloadNavMesh()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->RemoveFromCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->RemoveFromCrowd();
    for (OffMeshLink* link : m_Links)
        link->ForgetRuntimeLink();
    if (m_Crowd)
    {
        m_Crowd->release();
        navDelete(m_Crowd);
        m_Crowd = nullptr;
    }
    m_NavMesh = nullptr;
}

void NavMeshManager::NotifyNavMeshRemoved(const dtNavMesh* navMesh)
{
    // Compares with the navmesh the crowd's query really uses, so freeing some other navmesh
    // leaves the crowd alone.
    if (m_Crowd && m_Crowd->mainQuery() && m_Crowd->mainQuery()->store() == navMesh)
        UnloadNavMesh();
}

void NavMeshManager::Update()
{
    TimeManager* time = GetTimeManagerPtr();
    // Without a TimeManager the delta is 0: carving and link upkeep still run, but the crowd
    // stands still.
    UpdateWithDeltaTime(time ? time->GetDeltaTime() : 0.0f);
}

void NavMeshManager::UpdateWithDeltaTime(float dt)
{
    if (!m_Crowd || !GetCrowdQuery() || !m_NavMesh)
        return;
    dtNavMesh* navMesh = m_NavMesh;

    // The agents on off-mesh links, to find their links again after carving and link upkeep.
    std::vector<LinkRecord> records;
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        const PolyRef reference = m_Agents[i]->GetOffMeshLinkReference();
        if (!reference)
            continue;
        // An index of -1 means the link is not a baked one. It can then be found again only by its
        // user value, so with a value of 0 it is not recorded.
        const int baked = navMesh->tileOffMeshIndexOf(reference);
        uint32_t userValue = 0;
        if (baked == -1)
        {
            navMesh->getOffMeshUserValue(reference, &userValue);
            if (userValue == 0)
                continue;
        }
        // The tile index sits just above the polygon bits. With 8 polygon bits and 10 tile bits,
        // 0x512305 shifts to 0x5123, and the mask leaves tile 0x123.
        const int tile = int((reference >> navMesh->polyBits()) & ((1u << navMesh->tileBits()) - 1));
        records.push_back({int(i), tile, baked, baked == -1 ? int(userValue) : 0});
    }

    // When carving reports a change, the runtime links are dropped and the components marked dirty
    // before UpdatePositions runs below, and agents are attached anew to the changed navmesh.
    if (m_Carving && m_Carving->Update(*this))
    {
        navMesh->resetAllRuntimeLinks();
        for (OffMeshLink* link : m_Links)
            link->MarkDirty();
        for (size_t i = 0; i < m_Agents.size(); ++i)
        {
            if (m_Agents[i]->IsInCrowd())
                m_Agents[i]->ReattachToCrowd();
            else
                m_Agents[i]->AddToCrowd();
        }
    }
    for (size_t i = 0; i < m_Links.size(); ++i)
        m_Links[i]->UpdatePositions();

    for (const LinkRecord& record : records)
    {
        if (size_t(record.agent) >= m_Agents.size())
            continue;
        PolyRef reference = 0;
        // The user value serves as an object ID here. The object may be gone by now or be of
        // another class, hence both checks before the cast. If no reference is found, the agent is
        // left as it is.
        Object* object = record.userValue ? PPtrBase::Dereference(record.userValue) : nullptr;
        if (object && object->IsDerivedFrom(OffMeshLink::kClassID))
            reference = static_cast<OffMeshLink*>(object)->GetRuntimeReference();
        else if (record.bakedIndex != -1)
            reference = navMesh->tileOffMeshRefOf(record.tile, record.bakedIndex);
        if (reference)
            m_Agents[size_t(record.agent)]->SetOffMeshLinkReference(reference);
    }

    // A zero step stops only here, after the upkeep, so carving and links stay current while time
    // stands still.
    if (dt == 0.0f)
        return;
    m_Crowd->update(dt);
    // Every agent settles its state before the first transform is written. The loops use indices
    // and read the size anew, so a list that changes during a call invalidates no iterator.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateState();
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->UpdateTransform(dt);
}
