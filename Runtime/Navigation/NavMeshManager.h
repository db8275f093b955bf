// NavMeshManager: the one runtime object that owns the crowd built on the current level's navmesh, keeps
// the enabled agent, obstacle and off-mesh link components, and runs navigation once a frame from the
// player loop (after the fixed steps, before the Update behaviours): carving, off-mesh link upkeep, the
// crowd step and the agents' write-back into their transforms. Created by the NavMeshSettings class
// initialisation, destroyed by its clean-up. Main thread only.
#pragma once

#include <vector>

#include "Runtime/Navigation/NavCrowd.h"

class NavMeshAgent;
class NavMeshObstacle;
class OffMeshLink;
class CarvingState;
class dtHeightQuery;

class NavMeshManager
{
public:
    NavMeshManager();
    virtual ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // Add appends and gives the old count as the position; Remove moves the last element into the freed
    // place, tells it its new position and sets the caller's to -1.
    void AddAgent(NavMeshAgent* agent, int& position);
    void RemoveAgent(int& position);
    void AddObstacle(NavMeshObstacle* obstacle, int& position);
    void RemoveObstacle(int& position);
    void AddOffMeshLink(OffMeshLink* link, int& position);
    void RemoveOffMeshLink(int& position);

    void LoadNavMesh(dtNavMesh* navMesh, const dtHeightQuery* heightQuery);
    void UnloadNavMesh();
    void NotifyNavMeshRemoved(const dtNavMesh* navMesh);

    NavCrowd* GetCrowd() const { return m_Crowd; }
    dtNavMeshQuery* GetCrowdQuery() const { return m_Crowd ? m_Crowd->mainQuery() : nullptr; }
    dtNavMesh* GetNavMesh() const { return m_NavMesh; }
    CarvingState* GetCarving() const { return m_Carving; }

    // One frame: the delta time from the TimeManager (0 moves no agent).
    virtual void Update();
    // The same with a given delta time (the frame's steps without the TimeManager).
    void UpdateWithDeltaTime(float dt);

    const std::vector<NavMeshAgent*>& agents() const { return m_Agents; }
    const std::vector<NavMeshObstacle*>& obstacles() const { return m_Obstacles; }
    const std::vector<OffMeshLink*>& links() const { return m_Links; }

private:
    std::vector<NavMeshAgent*> m_Agents;
    std::vector<NavMeshObstacle*> m_Obstacles;
    std::vector<OffMeshLink*> m_Links;
    CarvingState* m_Carving = nullptr;
    NavCrowd* m_Crowd = nullptr;
    dtNavMesh* m_NavMesh = nullptr;
};

// Null before the NavMeshSettings class is initialised and after its clean-up.
NavMeshManager* GetNavMeshManager();
void CreateNavMeshManager();
void DestroyNavMeshManager();
// The player loop's navigation step: the manager's Update when there is one.
void NavMeshManagerLoopHook();
